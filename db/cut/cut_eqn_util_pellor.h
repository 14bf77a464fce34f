#pragma once
// Equations of the Pellor style. Logic cells: four 4-LUTs chosen by datae and dataf,
// datag in place of datac in one half in extended mode, an adder with carry in and
// shared arithmetic. Registers: "DFFEAS(" with nine argument positions. I/O pads and
// buffers, and the control and bus sub-equations the RAM equations share. LUT-RAMs:
// "MLAB_CELL(" over the write and read buses. What the families' RAM-block equations
// share: their output names, controls and output register. The visitor's
// members are declared in CUT_EQN_UTIL_IMPL; these are the cell structures and the
// builders that need no visitor.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cdb/cdb_eqn_info.h"
#include "cdb/cdb_ram_enums.h"
#include "cut_export_sys.h"
#include "lutmask/cdb_lutmask.h"

#include "dsym/dsym_enums.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;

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

// Appends the equation of a LUT-RAM's read-data bit: the "MLAB_CELL(" reference (by
// name alone after bit 0), wrapped in the output register when flag 9 is set, and
// "[" index "]" on a port wider than one bit.
CUT_INTERNAL_API void cut_generate_hram_eqn_common(CDB_ATOM_OTERM* oterm, CDB_EQN_INFO* eq);
// A text cell holding a sub-equation reference's name; a copy of any other cell.
CUT_INTERNAL_API CDB_EQN_CELL cut_eqn_get_collapsed_eqn_cell(CDB_EQN_CELL* cell);

// What the RAM-block equations of the families share.
// Whether a RAM block's output term gets an equation: port A or B data out, ECC status.
CUT_INTERNAL_API bool cut_eqn_is_ram_equation_output(CDB_ATOM_OTERM const* oterm);
// The port a RAM output reads: port A for port A data out, else port B.
CUT_INTERNAL_API CDB_RAM_PORT_ENUM cut_eqn_ram_read_port(DB_OUTPUT_PORT_TYPE usage);
// base + "_PORT_A_data_out", "_PORT_B_data_out" or "_PORT_B_ecc_status" by the usage.
CUT_INTERNAL_API std::string cut_eqn_ram_output_name(std::string const& base, DB_OUTPUT_PORT_TYPE usage);
// The clock and clock-enable names of a RAM block (enables empty when unconnected).
struct CUT_INTERNAL_API CUT_EQN_RAM_CLOCKS {
  std::string clock0, clock1, enable0, enable1;
};
// Appends to `eqn` the reference to the "MEMORY(" argument list, named by the base and
// the usage of `oterm` (cut_eqn_ram_output_name), wrapped in the output register when
// flag 9 is set on the read port (clock 1 by flag 27 with enable 1 by flag 76, else
// clock 0 with enable 0 by flag 75 on port B; the clear named `clear` unless empty),
// then "[" the port index of `oterm` "]".
CUT_INTERNAL_API void cut_eqn_push_ram_output(CDB_ATOM_OTERM const* oterm, CDB_EQN_INFO* eqn,
                                              std::unique_ptr<CDB_EQN_INFO> args, std::string const& base,
                                              CUT_EQN_RAM_CLOCKS const& clocks, std::string const& clear);
// The name base + suffix when the term is connected, else "".
CUT_INTERNAL_API std::string cut_eqn_connected_name(CDB_ATOM_ITERM const* term, std::string const& base,
                                                    char const* suffix);
// A control input of a RAM block's "MEMORY(": its port and name suffix; clocks and
// clears are named also when unconnected, enables only when connected.
struct CUT_INTERNAL_API CUT_EQN_RAM_CONTROL {
  DB_INPUT_PORT_TYPE port;
  char const* suffix;
  bool named_when_unconnected;
};
// The controls of one RAM block at index 0, with their names and cells, in the order given.
struct CUT_INTERNAL_API CUT_EQN_RAM_CONTROLS {
  CUT_EQN_RAM_CONTROLS(CDB_ATOM_NODE* atom, std::string const& base, std::span<CUT_EQN_RAM_CONTROL const> controls);
  // Appends each control's sub-equation, ", " between two and ")" after the last.
  void push_back_to(CDB_EQN_INFO* args);
  std::vector<CDB_ATOM_ITERM*> terms;
  std::vector<std::string> names;
  std::vector<CDB_EQN_CELL> cells;
};
// The very short name of the atom's output term used as `oterm` is, at index 0.
CUT_INTERNAL_API std::string cut_eqn_ram_base_name(CDB_ATOM_OTERM const* oterm);
