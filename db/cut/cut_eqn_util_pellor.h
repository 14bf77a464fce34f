#pragma once
// Logic-cell equations of the Pellor style: four 4-LUTs chosen by datae and dataf,
// datag in place of datac in one half in extended mode, an adder with carry in and
// shared arithmetic. The visitor's members are declared in CUT_EQN_UTIL_IMPL; these are
// the cell structure and the builders that need no visitor.
#include <vector>

#include "cdb/cdb_eqn_info.h"
#include "cut_export_sys.h"
#include "lutmask/cdb_lutmask.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;

// The cells and input terms of one logic cell (cut_eqn_comb_inputs.def), with a "GND"
// and a "VCC" cell. The term pointers are not owned; null where the atom has no term.
struct CUT_INTERNAL_API CUT_EQN_COMB_CELL_STRUCT {
#define CUT_EQN_COMB_INPUT(cell, term, port, unconnected, letter) CDB_EQN_CELL cell;
#include "cut_eqn_comb_inputs.def"
  CDB_EQN_CELL gnd{"GND"};
  CDB_EQN_CELL vcc{"VCC"};
#define CUT_EQN_COMB_INPUT(cell, term, port, unconnected, letter) CDB_ATOM_ITERM* term = nullptr;
#include "cut_eqn_comb_inputs.def"
};

// Reduces a 4-input mask over dataa to datad to the inputs it depends on (depends_on[0]
// to [3]) and lists their cells and marks.
CUT_INTERNAL_API void setup_4lut_arrays(CDB_LUTMASK& mask, std::vector<CDB_EQN_CELL*>& operands,
                                        std::vector<bool>& inverted, std::vector<bool>& global, bool* depends_on,
                                        CUT_EQN_COMB_CELL_STRUCT& cells);
// "( " A " ) + ( " B " )", then " ) + ( " cin when cin is connected, closed by " )": A is
// the first 4-LUT over dataa to datad, B sharein in shared arithmetic, else the
// complement of the second 4-LUT over dataa, datab, datac, dataf.
CUT_INTERNAL_API void cut_create_adder_eqn(CDB_EQN_INFO* eq, CDB_LUTMASK a, CDB_LUTMASK b,
                                           CUT_EQN_COMB_CELL_STRUCT& cells, CDB_ATOM_NODE* atom);
// The shared-arithmetic function over dataa to datad.
CUT_INTERNAL_API void cut_create_share_eqn(CDB_EQN_INFO* eq, CDB_LUTMASK share, CUT_EQN_COMB_CELL_STRUCT& cells,
                                           CDB_ATOM_NODE* atom);
