#pragma once
// Equations of the Pellor style. Logic cells: four 4-LUTs chosen by datae and dataf,
// datag in place of datac in one half in extended mode, an adder with carry in and
// shared arithmetic. Registers: "DFFEAS(" with nine argument positions. I/O pads and
// buffers, and the control and bus sub-equations the RAM equations share. The visitor's
// members are declared in CUT_EQN_UTIL_IMPL; these are the cell structures and the
// builders that need no visitor.
#include <string>
#include <vector>

#include "cdb/cdb_eqn_info.h"
#include "cut_export_sys.h"
#include "lutmask/cdb_lutmask.h"

#include "dsym/dsym_enums.h"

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

// The cells and input terms of one register (cut_eqn_ff_inputs.def), with a "GND" and a
// "VCC" cell. The term pointers are not owned; null where the atom has no term.
struct CUT_INTERNAL_API CUT_EQN_FF_CELL_STRUCT {
#define CUT_EQN_FF_INPUT(cell, term, port, letter) CDB_EQN_CELL cell;
#include "cut_eqn_ff_inputs.def"
  CDB_EQN_CELL gnd{"GND"};
  CDB_EQN_CELL vcc{"VCC"};
#define CUT_EQN_FF_INPUT(cell, term, port, letter) CDB_ATOM_ITERM* term = nullptr;
#include "cut_eqn_ff_inputs.def"
};

// Wraps the data cell `d` into a register: `out`, whose text names it, becomes a
// reference to the sub-equation "DFFE(" d ", " clk ", " clr ", " slot4 ", " ena ")"
// ("DFFEA(" with ", " slot6 ", " slot7 before the ")" when either is given). A null or
// VCC clr, slot4 or ena leaves its position empty, a null slot6 or slot7 too. Without a
// clock, or with the data "GND" and no slot4, `out` becomes a copy of `d`.
CUT_INTERNAL_API void cut_eqn_gen_reg(CDB_EQN_CELL* out, CDB_EQN_CELL* d, CDB_EQN_CELL* clk, CDB_EQN_CELL* ena,
                                      CDB_EQN_CELL* clr, CDB_EQN_CELL* slot4, CDB_EQN_CELL* slot6,
                                      CDB_EQN_CELL* slot7);
// Whether the cell is a text cell reading "VCC"; false for null.
CUT_INTERNAL_API bool cut_eqn_cell_is_vcc(CDB_EQN_CELL* cell);
// Whether the cell is a text cell reading "GND"; true for null.
CUT_INTERNAL_API bool cut_eqn_cell_is_gnd(CDB_EQN_CELL* cell);

// Appends "." port name "(" operand ")" for each connected input of the listed ports
// the atom implements, "[" index "]" after the name of a wide port's bits. The list
// ends with the port enumeration's bound.
CUT_INTERNAL_API void cut_eqn_generate_input_port_names(DB_INPUT_PORT_TYPE* input_port_types, CDB_ATOM_NODE* atom,
                                                        CDB_EQN_INFO* eq);
// Appends to `parent` a reference to a sub-equation holding the terminal's operand (its
// constant, or its driver), named by the cell's text; the cell becomes that reference.
// A missing terminal, or one neither connected nor constant, empties the cell's text
// and appends nothing.
CUT_INTERNAL_API void cut_eqn_generate_zem_ec_control(CDB_ATOM_ITERM* iterm, CDB_EQN_INFO* parent,
                                                      CDB_EQN_CELL* cell);
// Appends to `parent` a reference named `name` to the bus of the port's `width` bits,
// "BUS(" the operands ")" (one bit alone without "BUS("); when `registered`, wrapped by
// cut_eqn_gen_reg into a register named `name` + "_reg" over the clock, enable and
// clear named by `clk`, `ena` and `clr` (none where the name is empty). Nothing for a
// width below 1 or an unconnected bit 0.
CUT_INTERNAL_API void cut_eqn_generate_zem_ec_input_bus(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, int width,
                                                        CDB_EQN_INFO* parent, std::string& name, bool registered,
                                                        std::string& clk, std::string& ena, std::string& clr);
