#pragma once
// Clock buffers of the atom netlist: their three parameters, their clock inputs and
// select lines (the select lines form the binary number of the selected clock input),
// the clock-select atom that steers one, the conversions between clock types and the
// global types of input terms, the outputs that must stay off core routing, and the
// making of buffers and their terms. A clock buffer is an atom whose is_clkbuf() holds.
// Every failed precondition is an internal error.
#include <list>
#include <vector>

#include "cdb/cdb_pll_enums.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;
class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;
class MEM_SEGMENT;

class CUT_EXPORT CUT_CLKBUF_UTIL {
 public:
  CUT_CLKBUF_UTIL() = delete;

  // The parameters "clock_type", "ena_register_mode" and "ena_register_power_up". A
  // read the store refuses gives -1, 1 and 0. A buffer that is not modifiable keeps its
  // clock type: setting the one it has is accepted, another one is an internal error.
  // A refused power-up mode other than 0 is an internal error.
  static CDB_CLKBUF_CLOCK_TYPE_ENUM get_clock_type(CDB_ATOM_NODE const* clkbuf_atom);
  static void set_clock_type(CDB_ATOM_NODE* clkbuf_atom, CDB_CLKBUF_CLOCK_TYPE_ENUM clock_type);
  static CDB_CLKBUF_REGISTER_MODE_ENUM get_ena_register_mode(CDB_ATOM_NODE const* atom);
  static void set_ena_register_mode(CDB_ATOM_NODE* atom, CDB_CLKBUF_REGISTER_MODE_ENUM mode);
  static CDB_ATOM_REGISTER_POWER_UP_MODE_ENUM get_ena_register_power_up(CDB_ATOM_NODE const* atom);
  static void set_ena_register_power_up(CDB_ATOM_NODE* atom, CDB_ATOM_REGISTER_POWER_UP_MODE_ENUM mode);

  // The widths of the clock inputs and of the select lines in the atom's port map; 0
  // when its primitive has no such port.
  static int get_max_num_inclks(CDB_ATOM_NODE const* atom);
  static int get_max_num_clkselects(CDB_ATOM_NODE const* atom);
  // The clock inputs driven by a signal (neither unconnected nor tied to a constant).
  static int get_num_inclks_used(CDB_ATOM_NODE const* clkbuf);
  // Whether the buffer only passes clock input 0 through: no enable at work, no select
  // line set, clock input 0 its only used clock, and an enable that powers up low.
  static bool is_pure_clkbuf(CDB_ATOM_NODE const* clkbuf);

  // Whether some setting of the select lines of a clock buffer or clock select selects
  // clock input k: lines tied to a constant fix their bit, lines driven by one signal
  // agree (or disagree when one of them is inverted).
  static bool check_if_inclk_is_selectable(CDB_ATOM_NODE* atom, unsigned k);
  // Bit k set for every selectable clock input k.
  static unsigned find_selectable_inclks(CDB_ATOM_NODE* atom);
  // Whether the buffer's select lines steer it: a line driven other than by GND, or,
  // with every line at GND, an unconnected clock input 0.
  static bool does_clkbuf_use_clkselect(CDB_ATOM_NODE const* atom);
  // The clock-select atom that steers the atom: a buffer with select lines is its own
  // (when it uses them); a one-input buffer's is the clock select feeding it at its
  // clock output; a clock select is its own. Null when there is none.
  static CDB_ATOM_NODE* find_clkselect_atom(CDB_ATOM_NODE* atom);
  // Whether the buffer's primitive lets an external clock output use the enable.
  static bool cut_can_extclk_output_use_enable(CDB_ATOM_NODE const* clkbuf);
  // Whether the buffer's clock input 0 comes from a PLL's feedback output.
  static bool is_pll_clock_feedback_clkbuf(CDB_ATOM_NODE const* atom);

  // Clock types and global types: the clock type of a global type (types 0 and 3 give
  // the default), the clock type of a device resource by its global id, and the global
  // type a buffer gives what it drives (clock type 0 takes that of its first fan-out).
  static CDB_CLKBUF_CLOCK_TYPE_ENUM convert_from_iterm_global_type(CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM global_type,
                                                                   CDB_CLKBUF_CLOCK_TYPE_ENUM default_type);
  static CDB_CLKBUF_CLOCK_TYPE_ENUM find_clock_type_for_gid(unsigned gid);
  static CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM find_global_type_for_clkbuf(CDB_ATOM_NODE* clkbuf);
  // Whether the term's global type needs setting: a buffer's clock input when the buffer
  // drives something, any other term unless its global type is 0, 3, 4 or 8.
  static bool need_to_set_global_on_iterm(CDB_ATOM_ITERM const* iterm);

  // The clock type an output of a device element must reach the core on; -1 for none.
  static CDB_CLKBUF_CLOCK_TYPE_ENUM get_oterm_required_core_clock_type(DEV_ELEMENT_ENUM element,
                                                                       DB_OUTPUT_PORT_TYPE port);
  static CDB_CLKBUF_CLOCK_TYPE_ENUM get_oterm_required_core_clock_type(CDB_ATOM_OTERM const* oterm);
  // Whether the output must be routed on dedicated clock resources: a buffer's output,
  // an output with a required core clock type, an input buffer's data output from a
  // transceiver pin of a dedicated clock pad, or an output feeding the reference-clock
  // inputs of a transceiver PMA reference-clock select multiplexer.
  static bool oterm_must_not_use_core_routing(CDB_ATOM_OTERM const* oterm);

  // A new clock buffer of the family with the clock type; the segment is not used.
  static CDB_ATOM_NODE* create_clkbuf_atom(MEM_SEGMENT* segment, CDB_CLKBUF_CLOCK_TYPE_ENUM clock_type,
                                           DEV_FAMILY_ENUM family);
  // The atom's term at (port, index), made when it has none. A clock input leaves its
  // delay chain.
  static CDB_ATOM_OTERM* create_oterm_on_clkbuf_atom(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port);
  static CDB_ATOM_ITERM* create_iterm_on_clkbuf_atom(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port,
                                                     unsigned short index);

  // Renumbers the clock inputs of a clock buffer or clock select, keeping what every
  // setting of the select logic selects: `new_inclk_mappings` gives the new index of
  // each old clock input (negative, or past its end: not mapped). Each new select line
  // takes a constant, an old line's signal (inverted where the select port inverts)
  // or a new look-up table over the old lines; clock inputs not mapped move to the
  // lowest free indexes and lose their drivers. Answers whether that is possible: not
  // when no input is mapped, when new indexes repeat or lie past the clock inputs, or
  // when a table is needed and neither `lut_count` nor `inserted_lcells` is given (or
  // there is no current device, or its family's cells have too few inputs). The whole
  // remapping is decided before anything changes; only with `modify` is it done, and
  // then an impossible one is an internal error with the netlist untouched.
  // `lut_count` receives the number of tables it takes, `inserted_lcells` the table
  // cells made, which are in no netlist and which the caller places.
  static bool remap_inclks_and_clkselects(CDB_ATOM_NODE* atom, std::vector<int> const& new_inclk_mappings,
                                          int* lut_count, std::list<CDB_ATOM_NODE*>* inserted_lcells, bool modify);
};
