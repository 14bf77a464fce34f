/*
 * Queries, creates and rewires clock buffer atoms, and turns the global routing found in a netlist
 * into named assignments. The queries read parameters and follow terms to their sources.
 * remap_inclks_and_clkselects plans the wiring of each select line from a record of the old
 * signals, and only when the whole plan holds does it rewire the lines and then renumber the clock
 * inputs. Back-annotation starts at work, gathers the destinations of each output, sorts them by
 * global type and passes its assignments and warnings to the callback.
 */
#include "cut_clkbuf_util_sys.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_clkbuf_util.h"
#include "cut_lcell_util_sys.h"
#include "cut_signal_sys.h"
#include "dev/dev_device.h"
#include "dloc/dloc_translator.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_location_option.h"
#include "ktl_enum_type_sys.h"
#include "mem/mem_initializer.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"
#include "wys/wys_info.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr int PORT_MAP_IMPLEMENTATION = 1;
constexpr CDB_TRAVERSE FLATTEN = CDB_TRAVERSE::FLATTEN;
// The delay chain a clock input of a buffer is taken off when it is made.
constexpr int CLOCK_INPUT_DELAY_CHAIN = 8;
// Pads of dedicated clock pins of transceivers.
constexpr int PAD_DEDICATED_CLOCK = DEV_PAD_BOOL_IS_DEDICATED_CLOCK;
constexpr int PAD_TRANSCEIVER[] = {DEV_PAD_BOOL_IS_HSSI_TX, DEV_PAD_BOOL_IS_HSSI_RX};
// feeds_pma_refclk_select compares port types by value against these two bounds, so it relies on
// the enumerators between them being the select inputs.
constexpr DB_INPUT_PORT_TYPE FIRST_PMA_REFCLK_SELECT_IN = DB_IPORT_PMA_REFCLK_SELECT_IN0;
constexpr DB_INPUT_PORT_TYPE LAST_PMA_REFCLK_SELECT_IN = DB_IPORT_PMA_REFCLK_SELECT_IN10;

// The clock types with a global type of their own, both ways; clock type 0 takes the
// global type of what the buffer drives, global types 0 and 3 the caller's default.
struct CLOCK_AND_GLOBAL_TYPE {
  CDB_CLKBUF_CLOCK_TYPE_ENUM clock_type;
  CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM global_type;
};
// Searched in both directions, first match winning, so a value may appear only once in its column.
// The non-global row serves just the way from clock type to global type, since
// convert_from_iterm_global_type returns the default before it searches.
constexpr CLOCK_AND_GLOBAL_TYPE CLOCK_AND_GLOBAL_TYPES[] = {
    {CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK, CDB_ATOM_ITERM_GLOBAL_TYPE_GLOBAL_CLOCK},
    {CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK, CDB_ATOM_ITERM_GLOBAL_TYPE_REGIONAL_CLOCK},
    {CDB_CLKBUF_CLOCK_TYPE_NON_GLOBAL_CLOCK, CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK},
    {CDB_CLKBUF_CLOCK_TYPE_PERIPHERY_CLOCK, CDB_ATOM_ITERM_GLOBAL_TYPE_PERIPHERY_CLOCK},
    {CDB_CLKBUF_CLOCK_TYPE_SECTOR_CLOCK, CDB_ATOM_ITERM_GLOBAL_TYPE_SECTOR_CLOCK},
    {CDB_CLKBUF_CLOCK_TYPE_ROW_CLOCK, CDB_ATOM_ITERM_GLOBAL_TYPE_ROW_CLOCK},
};

// Outputs of device elements that reach the core only on a clock of one type.
struct REQUIRED_CORE_CLOCK {
  DEV_ELEMENT_ENUM element;
  DB_OUTPUT_PORT_TYPE port;
  CDB_CLKBUF_CLOCK_TYPE_ENUM clock_type;
};
// AUTO in this table is a real requirement, distinct from the CDB_CLKBUF_CLOCK_TYPE_INVALID that
// the look-up returns for an output without one.
constexpr REQUIRED_CORE_CLOCK REQUIRED_CORE_CLOCKS[] = {
    {DEV_ELEMENT_CORE_CLOCK_SOURCE_3390, DB_OPORT_4436, CDB_CLKBUF_CLOCK_TYPE_AUTO},
    {DEV_ELEMENT_SECTOR_CLOCK_SOURCE_65, DB_OPORT_15, CDB_CLKBUF_CLOCK_TYPE_SECTOR_CLOCK},
    {DEV_ELEMENT_SECTOR_CLOCK_SOURCE_1120, DB_OPORT_4641, CDB_CLKBUF_CLOCK_TYPE_SECTOR_CLOCK},
    {DEV_ELEMENT_SECTOR_CLOCK_SOURCE_1538, DB_OPORT_14845, CDB_CLKBUF_CLOCK_TYPE_SECTOR_CLOCK},
    {DEV_ELEMENT_CORE_CLOCK_SOURCE_3379, DB_OPORT_6237, CDB_CLKBUF_CLOCK_TYPE_AUTO},
};
// The hard processor's blocks whose two clock outputs reach the core on clock type 0.
constexpr DEV_ELEMENT_ENUM HPS_CLOCK_BLOCKS[] = {DEV_ELEMENT_HPS_3342, DEV_ELEMENT_HPS_3350, DEV_ELEMENT_HPS_3355,
                                                 DEV_ELEMENT_HPS_3358, DEV_ELEMENT_HPS_3360, DEV_ELEMENT_HPS_3365};
constexpr DB_OUTPUT_PORT_TYPE HPS_CLOCK_OUTS[] = {DB_OPORT_24783, DB_OPORT_PLL_SCLKOUT};

bool same_element(DEV_ELEMENT_ENUM a, DEV_ELEMENT_ENUM b) {
  // Compares the low 16 bits, the width to which the look-up by output term cuts the atom's
  // element number.
  return static_cast<std::uint16_t>(a) == static_cast<std::uint16_t>(b);
}

// A read of an enumerated parameter: the fallback when the store refuses, with `read`
// set to whether it answered.
template <class E>
E read_parameter(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id, E fallback, bool* read = nullptr) {
  // The wrapper starts out holding the fallback, so a refused read that writes nothing returns it;
  // callers that must tell the two apart pass `read`.
  KTL_ENUM_TYPE<E> value(fallback);
  bool const answered = cga_current_interface()->get_enum_data(atom, id, &value);
  if (read) *read = answered;
  return value.get_value();
}

bool write_parameter(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) {
  return cga_current_interface()->set_enum_data(atom, id, value);
}

void check_clkbuf(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  if (!atom->is_clkbuf()) KINTERNAL_ERROR("atom->is_clkbuf()");
}

CDB_WYSIWYG_PORT_MAP port_map(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return WYS_INFO::get_input_port_map_value(atom->get_wysiwyg_type(), port, PORT_MAP_IMPLEMENTATION);
}

int port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  CDB_WYSIWYG_PORT_MAP const map = port_map(atom, port);
  // A type whose map answers for a different port counts as having width 0, so the loops over its
  // lines or inputs do not run. checked_port_width treats the same case as an error.
  return map.port_type_index == port ? map.size : 0;
}

void leave_delay_chain(CDB_ATOM_ITERM* term) {
  if (term->use_delay_chain(CLOCK_INPUT_DELAY_CHAIN)) term->clear_delay_chain();
}

// Leaves the term neither driven nor tied.
void remove_fanin(CDB_ATOM_ITERM* term) {
  term->disconnect_from_source();
  term->clear_constant();
}

bool is_tied(CDB_ATOM_ITERM const& term) { return term.is_vcc_or_gnd(); }
bool is_unconnected(CDB_ATOM_ITERM const* term) { return !term || !term->is_connected(false); }

// Whether the input is really used: the atom has the port and a term there driven by a signal.
bool cut_clkbuf_is_port_used(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port_type, unsigned short index) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  if (port_type == dsym_get_max_enum<DB_INPUT_PORT_TYPE>())
    KINTERNAL_ERROR("port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
  // The port is checked before the term is asked for, and a tied term counts as unused, so
  // get_num_inclks_used counts real signals alone.
  if (!atom->implements(port_type)) return false;
  CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(port_type, index);
  return !is_unconnected(term) && !is_tied(*term);
}

bool enable_is_at_work(CDB_ATOM_NODE const* clkbuf) {
  CDB_ATOM_ITERM const* enable = clkbuf->get_input_term_by_type(DB_CLKBUF_ENABLE, 0);
  // A missing, unconnected or high enable leaves the clock running, so it is not at work. An
  // enable tied low does count, unless the register mode is always enabled.
  if (is_unconnected(enable) || enable->is_logical_vcc()) return false;
  return CUT_CLKBUF_UTIL::get_ena_register_mode(clkbuf) != CDB_CLKBUF_REGISTER_MODE_ALWAYS_ENABLED;
}

bool some_select_line_set(CDB_ATOM_NODE const* clkbuf) {
  if (!clkbuf->implements(DB_CLOCK_SELECT)) return false;
  int const lines = CUT_CLKBUF_UTIL::get_max_num_clkselects(clkbuf);
  for (int line = 0; line < lines; ++line) {
    CDB_ATOM_ITERM const* term = clkbuf->get_input_term_by_type(DB_CLOCK_SELECT, static_cast<unsigned short>(line));
    // An unconnected line reads as 0, the same as one tied to ground. Only a line that can be 1,
    // through a signal or a tie to VCC, can steer the buffer away from clock input 0.
    if (!is_unconnected(term) && !term->is_logical_gnd()) return true;
  }
  return false;
}

bool enable_powers_up_high(CDB_ATOM_NODE const* clkbuf) {
  bool read = false;
  auto const mode = read_parameter(clkbuf, CGA_ENUM_ENA_REGISTER_POWER_UP, CDB_ATOM_REGISTER_POWER_UP_MODE_LOW, &read);
  return read && mode != CDB_ATOM_REGISTER_POWER_UP_MODE_LOW;
}

bool bit(unsigned value, int position) { return (value >> position) & 1u; }

// Line i, driven by a signal, against the earlier lines driven by the same signal: each
// must take the same bit of k, or the other one when exactly one of the two is inverted.
bool agrees_with_earlier_lines(CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const& line, int i, unsigned k) {
  CDB_ATOM_OTERM const* source = line.get_source(FLATTEN);
  for (int j = 0; j < i; ++j) {
    CDB_ATOM_ITERM const* earlier = atom->get_input_term_by_type(DB_CLOCK_SELECT, static_cast<unsigned short>(j));
    if (!earlier || earlier->get_source(FLATTEN) != source) continue;
    bool const same_inversion = earlier->is_inverted() == line.is_inverted();
    if ((bit(k, i) == bit(k, j)) != same_inversion) return false;
  }
  return true;
}

bool line_can_take_bit(CDB_ATOM_NODE const* atom, int i, unsigned k) {
  CDB_ATOM_ITERM const* line = atom->get_input_term_by_type(DB_CLOCK_SELECT, static_cast<unsigned short>(i));
  bool const b = bit(k, i);
  if (is_unconnected(line)) return !b;
  if (line->is_logical_vcc()) return b;
  if (line->is_logical_gnd()) return !b;
  return agrees_with_earlier_lines(atom, *line, i, k);
}

bool drives_something(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_OTERM const* out = atom->get_primary_oterm();
  return out && out->has_fanout(FLATTEN);
}

bool is_pma_refclk_select_mux(CDB_ATOM_NODE const* atom) {
  return atom->is_hssi_pma_lc_refclk_select_mux() || atom->is_hssi_pma_cdr_refclk_select_mux();
}

bool feeds_pma_refclk_select(CDB_ATOM_OTERM const* oterm) {
  for (CDB_ATOM_ITERM const* sink : oterm->fanout(FLATTEN)) {
    DB_INPUT_PORT_TYPE const usage = sink->get_any_usage_as();
    if (is_pma_refclk_select_mux(sink->get_atom()) && usage >= FIRST_PMA_REFCLK_SELECT_IN &&
        usage <= LAST_PMA_REFCLK_SELECT_IN)
      return true;
  }
  return false;
}

// The validity test comes first so that get_bool_data is asked only for items the pad has; an item
// it lacks counts as not set.
bool is_set(DEV_PAD const& pad, int item) { return pad.is_valid_bool_enum(item) && pad.get_bool_data(item); }

bool is_transceiver_dedicated_clock(DEV_PAD const& pad) {
  return is_set(pad, PAD_DEDICATED_CLOCK) && (is_set(pad, PAD_TRANSCEIVER[0]) || is_set(pad, PAD_TRANSCEIVER[1]));
}

// The pad of the pin location assigned to the name; null without one.
DEV_PAD const* assigned_pad(DEV_DEVICE const& device, HDB_INSTANCE_NAME const* name) {
  // Goes from name to pad in steps: location assignment, its text, the translated location, the
  // site's global id, the pad. A step that finds nothing ends in null. Where a location has
  // several elements or indexes, the first of each is used.
  HDB_LOCATION_OPTION::OPTION const* option = HDB_LOCATION_OPTION::get_option(name, true);
  if (!option) return nullptr;
  std::string const text = HDB_LOCATION_OPTION::create_asgn_string(option->get_value());
  DLOC_LOCATION location;
  // The emptiness tests protect the two front() calls below, which are undefined on empty
  // containers.
  if (dloc_get_translator(device.get_basic_info()->get_part_enum()).translate(text, &location) != DLOC_TRANSLATE_OK ||
      location.m_elements.empty() || location.m_indexes.empty())
    return nullptr;
  auto const element = DEV_ELEMENT_ENUM(location.m_elements.front());
  if (!device.get_basic_info()->get_element_by_enum(element)) return nullptr;
  unsigned const gid = device.get_die_info()->get_place_info()->get_gid_of_site(
      element, static_cast<unsigned>(location.m_indexes.front()));
  return device.get_pad_info()->get_pad_by_global_id(gid);
}

// Whether an input of the buffer comes from a pad placed on a transceiver's dedicated clock pin.
bool fed_from_transceiver_clock_pin(CDB_ATOM_NODE const* ibuf) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return false;
  for (CDB_ATOM_ITERM const* term : ibuf->citerms()) {
    CDB_ATOM_OTERM const* source = term->get_source(FLATTEN);
    // Undriven inputs are skipped, but a source atom without a name is an internal error, since
    // the pad can be found only by name.
    if (!source) continue;
    HDB_INSTANCE_NAME const* ipad_name = source->get_atom()->get_instance_name();
    if (!ipad_name) KINTERNAL_ERROR("ipad_name");
    DEV_PAD const* pad = assigned_pad(*device, ipad_name);
    if (pad && is_transceiver_dedicated_clock(*pad)) return true;
  }
  return false;
}

}  // namespace

CDB_CLKBUF_CLOCK_TYPE_ENUM CUT_CLKBUF_UTIL::get_clock_type(CDB_ATOM_NODE const* clkbuf_atom) {
  if (!clkbuf_atom) KINTERNAL_ERROR("clkbuf_atom != 0");
  if (!clkbuf_atom->is_clkbuf()) KINTERNAL_ERROR("clkbuf_atom->is_clkbuf()");
  // Reports INVALID when the read is refused, unlike find_global_type_for_clkbuf and
  // is_test_clkbuf, which then assume AUTO.
  return read_parameter(clkbuf_atom, CGA_ENUM_CLOCK_TYPE, CDB_CLKBUF_CLOCK_TYPE_INVALID);
}

void CUT_CLKBUF_UTIL::set_clock_type(CDB_ATOM_NODE* clkbuf_atom, CDB_CLKBUF_CLOCK_TYPE_ENUM clock_type) {
  if (!clkbuf_atom || !clkbuf_atom->is_clkbuf()) KINTERNAL_ERROR("clkbuf_atom != 0 && clkbuf_atom->is_clkbuf()");
  if (clock_type == CDB_CLKBUF_CLOCK_TYPE_INVALID) KINTERNAL_ERROR("clock_type != CDB_CLKBUF_CLOCK_TYPE_INVALID");
  // An atom that may not be modified is only compared: asking for the type it already has passes,
  // another type is an internal error. A refused read counts as AUTO in that comparison.
  if (clkbuf_atom->is_modifiable()) {
    write_parameter(clkbuf_atom, CGA_ENUM_CLOCK_TYPE, clock_type);
    return;
  }
  auto const curr_clock_type = read_parameter(clkbuf_atom, CGA_ENUM_CLOCK_TYPE, CDB_CLKBUF_CLOCK_TYPE_AUTO);
  if (curr_clock_type != clock_type) KINTERNAL_ERROR("curr_clock_type == clock_type");
}

CDB_CLKBUF_REGISTER_MODE_ENUM CUT_CLKBUF_UTIL::get_ena_register_mode(CDB_ATOM_NODE const* atom) {
  check_clkbuf(atom);
  return read_parameter(atom, CGA_ENUM_ENA_REGISTER_MODE, CDB_CLKBUF_REGISTER_MODE_FALLING_EDGE);
}

void CUT_CLKBUF_UTIL::set_ena_register_mode(CDB_ATOM_NODE* atom, CDB_CLKBUF_REGISTER_MODE_ENUM mode) {
  check_clkbuf(atom);
  write_parameter(atom, CGA_ENUM_ENA_REGISTER_MODE, mode);
}

CDB_ATOM_REGISTER_POWER_UP_MODE_ENUM CUT_CLKBUF_UTIL::get_ena_register_power_up(CDB_ATOM_NODE const* atom) {
  check_clkbuf(atom);
  return read_parameter(atom, CGA_ENUM_ENA_REGISTER_POWER_UP, CDB_ATOM_REGISTER_POWER_UP_MODE_LOW);
}

void CUT_CLKBUF_UTIL::set_ena_register_power_up(CDB_ATOM_NODE* atom, CDB_ATOM_REGISTER_POWER_UP_MODE_ENUM mode) {
  check_clkbuf(atom);
  // A refused write is accepted for LOW because the getter reports LOW for an atom that refuses
  // the read, so the caller sees the state it asked for. Any other mode would be lost silently,
  // hence the error.
  if (!write_parameter(atom, CGA_ENUM_ENA_REGISTER_POWER_UP, mode) && mode != CDB_ATOM_REGISTER_POWER_UP_MODE_LOW)
    KINTERNAL_ERROR("CLKBUF atom does not support setting the power up state of the enable registers");
}

int CUT_CLKBUF_UTIL::get_max_num_inclks(CDB_ATOM_NODE const* atom) { return port_width(atom, DB_IN_CLK); }

int CUT_CLKBUF_UTIL::get_max_num_clkselects(CDB_ATOM_NODE const* atom) { return port_width(atom, DB_CLOCK_SELECT); }

int CUT_CLKBUF_UTIL::get_num_inclks_used(CDB_ATOM_NODE const* clkbuf) {
  if (!clkbuf || !clkbuf->is_clkbuf()) KINTERNAL_ERROR("clkbuf != 0 && clkbuf->is_clkbuf()");
  // Gaps do not matter: with signals on inputs 0 and 3 and the others tied or open, the count is
  // 2.
  int const inclks = get_max_num_inclks(clkbuf);
  int used = 0;
  for (int index = 0; index < inclks; ++index)
    used += cut_clkbuf_is_port_used(clkbuf, DB_IN_CLK, static_cast<unsigned short>(index));
  return used;
}

bool CUT_CLKBUF_UTIL::is_pure_clkbuf(CDB_ATOM_NODE const* clkbuf) {
  if (!clkbuf) KINTERNAL_ERROR("clkbuf != 0");
  // The is_clkbuf test comes first because some of the helpers after it raise an internal error
  // for other atoms; a non-buffer is simply not pure. The count of 1 together with input 0 in use
  // rules out a buffer that passes on some other input.
  return clkbuf->is_clkbuf() && !enable_is_at_work(clkbuf) && !some_select_line_set(clkbuf) &&
         get_num_inclks_used(clkbuf) == 1 && cut_clkbuf_is_port_used(clkbuf, DB_IN_CLK, 0) &&
         !enable_powers_up_high(clkbuf);
}

bool CUT_CLKBUF_UTIL::check_if_inclk_is_selectable(CDB_ATOM_NODE* atom, unsigned k) {
  if (!atom || !(atom->is_clkbuf() || atom->is_clkselect()))
    KINTERNAL_ERROR("atom != NULL && (atom->is_clkbuf() || atom->is_clkselect())");
  CDB_WYSIWYG_PORT_MAP const select = port_map(atom, DB_CLOCK_SELECT);
  if (select.port_type_index != DB_CLOCK_SELECT) KINTERNAL_ERROR("port_map.port_type_index == DB_CLOCK_SELECT");
  for (int line = 0; line < select.size; ++line)
    if (!line_can_take_bit(atom, line, k)) return false;
  return true;
}

unsigned CUT_CLKBUF_UTIL::find_selectable_inclks(CDB_ATOM_NODE* atom) {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  CDB_WYSIWYG_PORT_MAP const inclks = port_map(atom, DB_IN_CLK);
  if (inclks.port_type_index != DB_IN_CLK) KINTERNAL_ERROR("port_map.port_type_index == DB_IN_CLK");
  unsigned selectable = 0;
  for (int k = 0; k < inclks.size; ++k)
    if (check_if_inclk_is_selectable(atom, static_cast<unsigned>(k))) selectable |= 1u << k;
  return selectable;
}

bool CUT_CLKBUF_UTIL::does_clkbuf_use_clkselect(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom!=0");
  if (!atom->is_clkbuf() || !atom->implements(DB_CLOCK_SELECT)) return false;
  // With no line set the buffer is fixed on clock input 0. If that input has a connection the
  // buffer is a plain one; if not, it is still reported as using its select.
  if (some_select_line_set(atom)) return true;
  return is_unconnected(atom->get_input_term_by_type(DB_IN_CLK, 0));
}

CDB_ATOM_NODE* CUT_CLKBUF_UTIL::find_clkselect_atom(CDB_ATOM_NODE* atom) {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  // Three shapes are covered: a separate clock select atom answers for itself, a buffer with
  // select lines answers for itself when they are in use, and a buffer without them is traced
  // through its single clock input to a clock select driving it.
  if (!atom->is_clkbuf()) return atom->is_clkselect() ? atom : nullptr;
  if (atom->implements(DB_CLOCK_SELECT)) return does_clkbuf_use_clkselect(atom) ? atom : nullptr;
  if (get_max_num_inclks(atom) != 1) KINTERNAL_ERROR("CUT_CLKBUF_UTIL::get_max_num_inclks(atom) == 1");
  CDB_ATOM_ITERM const* inclk = atom->get_input_term_by_type(DB_IN_CLK, 0);
  CDB_ATOM_OTERM const* source = inclk ? inclk->get_source(FLATTEN) : nullptr;
  if (!source || !source->is_used_as(DB_CLOCK_OUT) || !source->get_atom()->is_clkselect()) return nullptr;
  return source->get_atom();
}

bool CUT_CLKBUF_UTIL::cut_can_extclk_output_use_enable(CDB_ATOM_NODE const* clkbuf) {
  check_clkbuf(clkbuf);
  // A clock buffer type not listed is an internal error, so a new type has to be added to one of
  // the two groups.
  switch (clkbuf->get_wysiwyg_type()) {
    case CDB_DUSKAVEL_CLKBUF_10335_ENUM:
    case CDB_DUSKAVEL_CLKBUF_10509_ENUM:
      return true;
    case CDB_DUSKAVEL_CLKBUF_10000_ENUM:
    case CDB_DUSKAVEL_CLKBUF_10371_ENUM:
    case CDB_DUSKAVEL_CLKBUF_10418_ENUM:
    case CDB_DUSKAVEL_CLKBUF_10461_ENUM:
    case CDB_DUSKAVEL_CLKBUF_10481_ENUM:
      return false;
    default:
      KINTERNAL_ERROR("Unexpected CDB_WYSIWYG_TYPE enum.");
  }
}

bool CUT_CLKBUF_UTIL::is_pll_clock_feedback_clkbuf(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  if (!atom->is_clkbuf()) return false;
  CDB_ATOM_ITERM const* inclk = atom->get_input_term_by_type(DB_IN_CLK, 0);
  CDB_ATOM_OTERM const* source = inclk ? inclk->get_source(FLATTEN) : nullptr;
  return source && source->is_used_as(DB_OPORT_PLL_FEEDBACK_OUT) && source->get_atom()->is_pll();
}

CDB_CLKBUF_CLOCK_TYPE_ENUM CUT_CLKBUF_UTIL::convert_from_iterm_global_type(
    CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM global_type, CDB_CLKBUF_CLOCK_TYPE_ENUM default_type) {
  if (global_type == CDB_ATOM_ITERM_GLOBAL_TYPE_NONE || global_type == CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK)
    return default_type;
  for (CLOCK_AND_GLOBAL_TYPE const& row : CLOCK_AND_GLOBAL_TYPES)
    if (row.global_type == global_type) return row.clock_type;
  KINTERNAL_ERROR("Unknown global type");
}

CDB_CLKBUF_CLOCK_TYPE_ENUM CUT_CLKBUF_UTIL::find_clock_type_for_gid(unsigned gid) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) KINTERNAL_ERROR("device");
  switch (device->get_die_info()->get_place_info()->get_element_enum(gid)) {
    case DEV_ELEMENT_PLL:
    case DEV_ELEMENT_GCLK_BUFFER:
    case DEV_ELEMENT_GCLK_SELECT:
    case DEV_ELEMENT_GCLK_CONTROL:
    case DEV_ELEMENT_GCLK_ENABLE:
      return CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK;
    case DEV_ELEMENT_RCLK_BUFFER:
    case DEV_ELEMENT_RCLK_SELECT:
    case DEV_ELEMENT_RCLK_CONTROL:
    case DEV_ELEMENT_LAB:
      return CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK;
    case DEV_ELEMENT_LOCAL_CLOCK_BUFFER:
      return CDB_CLKBUF_CLOCK_TYPE_NON_GLOBAL_CLOCK;
    case DEV_ELEMENT_SCLK_BUFFER:
      return CDB_CLKBUF_CLOCK_TYPE_SECTOR_CLOCK;
    case DEV_ELEMENT_TEST_CLOCK_BUFFER:
      return CDB_CLKBUF_CLOCK_TYPE_TEST_CLOCK;
    default:
      KINTERNAL_ERROR("Unknown CLKBUF physical implementation");
  }
}

CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM CUT_CLKBUF_UTIL::find_global_type_for_clkbuf(CDB_ATOM_NODE* clkbuf) {
  check_clkbuf(clkbuf);
  auto const clock_type = read_parameter(clkbuf, CGA_ENUM_CLOCK_TYPE, CDB_CLKBUF_CLOCK_TYPE_AUTO);
  // For AUTO the first fan-out's global type stands for the whole buffer; later fan-outs are not
  // compared. A buffer that drives nothing is reported as non-global.
  if (clock_type == CDB_CLKBUF_CLOCK_TYPE_AUTO) {
    CDB_ATOM_OTERM const* out = clkbuf->get_primary_oterm();
    CDB_ATOM_ITERM const* first = out ? out->get_first_fanout(FLATTEN) : nullptr;
    return first ? first->get_global_type() : CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK;
  }
  for (CLOCK_AND_GLOBAL_TYPE const& row : CLOCK_AND_GLOBAL_TYPES)
    if (row.clock_type == clock_type) return row.global_type;
  KINTERNAL_ERROR("Unknown global type");
}

bool CUT_CLKBUF_UTIL::need_to_set_global_on_iterm(CDB_ATOM_ITERM const* iterm) {
  KASSERT(iterm != nullptr);
  CDB_ATOM_NODE const* atom = iterm->get_atom();
  // A buffer's clock input is judged by whether the buffer drives anything, whatever global type
  // is set on the term itself.
  if (atom->is_clkbuf() && iterm->is_used_as(DB_IN_CLK)) return drives_something(atom);
  switch (iterm->get_global_type()) {
    case CDB_ATOM_ITERM_GLOBAL_TYPE_NONE:
    case CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK:
    case CDB_ATOM_ITERM_GLOBAL_TYPE_4:
    case CDB_ATOM_ITERM_GLOBAL_TYPE_8:
      return false;
    default:
      return true;
  }
}

CDB_CLKBUF_CLOCK_TYPE_ENUM CUT_CLKBUF_UTIL::get_oterm_required_core_clock_type(DEV_ELEMENT_ENUM element,
                                                                               DB_OUTPUT_PORT_TYPE port) {
  for (REQUIRED_CORE_CLOCK const& row : REQUIRED_CORE_CLOCKS)
    if (same_element(row.element, element) && row.port == port) return row.clock_type;
  // Each block pairs with each of the two outputs, so these need no rows in REQUIRED_CORE_CLOCKS.
  for (DEV_ELEMENT_ENUM const hps : HPS_CLOCK_BLOCKS) {
    if (!same_element(hps, element)) continue;
    for (DB_OUTPUT_PORT_TYPE const out : HPS_CLOCK_OUTS)
      if (out == port) return CDB_CLKBUF_CLOCK_TYPE_AUTO;
  }
  return CDB_CLKBUF_CLOCK_TYPE_INVALID;
}

CDB_CLKBUF_CLOCK_TYPE_ENUM CUT_CLKBUF_UTIL::get_oterm_required_core_clock_type(CDB_ATOM_OTERM const* oterm) {
  auto const element = static_cast<std::uint16_t>(oterm->get_atom()->get_device_element().number);
  return get_oterm_required_core_clock_type(DEV_ELEMENT_ENUM(element), oterm->get_any_usage_as());
}

bool CUT_CLKBUF_UTIL::oterm_must_not_use_core_routing(CDB_ATOM_OTERM const* oterm) {
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  // Clock buffer outputs and outputs with a required core clock type are barred from core routing
  // whatever they drive. An input buffer's data output is barred only if its pad is on a
  // transceiver clock pin or it drives a reference clock select.
  if (atom->is_clkbuf()) return true;
  if (get_oterm_required_core_clock_type(oterm) != CDB_CLKBUF_CLOCK_TYPE_INVALID) return true;
  if (!atom->is_io_ibuf() || !oterm->is_used_as(DB_OPORT_BUF_DATAOUT)) return false;
  return fed_from_transceiver_clock_pin(atom) || feeds_pma_refclk_select(oterm);
}

CDB_ATOM_NODE* CUT_CLKBUF_UTIL::create_clkbuf_atom(MEM_SEGMENT*, CDB_CLKBUF_CLOCK_TYPE_ENUM clock_type,
                                                   DEV_FAMILY_ENUM family) {
  CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(family, CDB_ATOM_CLKBUF_ENUM, false, true);
  if (atom) write_parameter(atom, CGA_ENUM_CLOCK_TYPE, clock_type);
  return atom;
}

CDB_ATOM_OTERM* CUT_CLKBUF_UTIL::create_oterm_on_clkbuf_atom(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port) {
  // An existing term is returned as it is, so repeated calls do not make a second term for the
  // port.
  CDB_ATOM_OTERM* term = atom->get_output_term_by_type(port, 0);
  return term ? term : atom->create_output_term(port, 0);
}

CDB_ATOM_ITERM* CUT_CLKBUF_UTIL::create_iterm_on_clkbuf_atom(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port,
                                                             unsigned short index) {
  CDB_ATOM_ITERM* term = atom->get_input_term_by_type(port, index);
  if (!term) term = atom->create_input_term(port, index);
  // Done for an existing clock input as well as a new one, so neither comes back on that delay
  // chain.
  if (port == DB_IN_CLK) leave_delay_chain(term);
  return term;
}

// --- Clock-input and select-line remapping ---

std::uint64_t cut_clkbuf_find_lut_mask_for_inverted_input(unsigned rows, unsigned input, std::uint64_t mask) {
  // Swaps each pair of rows that differ only in the given input, so the table gives the same
  // output when fed the opposite level there. With 4 rows, input 0 and mask 0010 in binary, row 1
  // moves to row 0 and the result is 0001. Masks hold 64 rows, so further ones are cut off.
  rows = std::min(rows, 64u);
  std::uint64_t result = 0;
  for (unsigned r = 0; r < rows; ++r) {
    unsigned const moved = r ^ (1u << input);
    if (moved < 64) result |= ((mask >> r) & 1u) << moved;
  }
  return result;
}

// Keeps the rows where the input has the given level and packs them together, which halves the
// table and moves the higher inputs down one place. With 4 rows, input 1 fixed at 1 and mask 1010
// in binary, rows 2 and 3 stay, holding 0 and 1, and the result is 10.
std::uint64_t cut_clkbuf_find_lut_mask_for_constant_input(unsigned rows, unsigned input, std::uint64_t mask,
                                                          bool value) {
  rows = std::min(rows, 64u);
  std::uint64_t result = 0;
  unsigned packed = 0;
  for (unsigned r = 0; r < rows; ++r)
    if (bit(r, static_cast<int>(input)) == value) result |= ((mask >> r) & 1u) << packed++;
  return result;
}

CDB_ATOM_ITERM* cut_clkbuf_create_unordered_iterm(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE type, int index) {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  auto const port_index = static_cast<unsigned short>(index);
  CDB_ATOM_ITERM* term = atom->get_input_term_by_type(type, port_index);
  return term ? term : atom->create_input_term(type, port_index);
}

void cut_clkbuf_insert_iterm_fanin(CDB_ATOM_ITERM* iterm, CUT_SIGNAL const* signal, bool invert) {
  if (!iterm || !signal) KINTERNAL_ERROR("iterm != NULL && source_signal != NULL");
  // The old driver or tie is removed and the global type reset first, so a constant line ends with
  // no global type and just a driven one takes over that of the signal.
  remove_fanin(iterm);
  iterm->set_global_type(CDB_ATOM_ITERM_GLOBAL_TYPE_NONE);
  // Two inversions cancel: an inverted signal wired with invert set ends up plain, and one wired
  // without it ends up inverted.
  bool const same_inversion = signal->is_inverted() == invert;
  if (!signal->is_connected()) {
    invert ? iterm->set_vcc() : iterm->set_gnd();
  } else if (!signal->get_source_oterm()) {
    // A connected signal without a source is a constant, 1 unless it is inverted. An inverted one
    // wired with invert set is therefore VCC again.
    same_inversion ? iterm->set_vcc() : iterm->set_gnd();
  } else {
    // The signal recorded the netlist's own term, which the caller may change.
    iterm->insert_fanin(const_cast<CDB_ATOM_OTERM*>(signal->get_source_oterm()));
    iterm->set_global_type(signal->get_global_type());
    iterm->set_invert(!same_inversion);
  }
}

namespace {

// One remapping as it stands before anything changes: the mapping (new index by old
// index, negative or past its end for an input not mapped), N clock inputs, S select
// lines and the signals of the old select lines.
struct CLOCK_REMAP {
  CDB_ATOM_NODE* atom;
  std::vector<int> const& mapping;
  int inclks;
  int lines;
  bool inversion_allowed;
  // Taken before any line is rewired. Two lines that trade places would otherwise read each
  // other's new driver.
  std::vector<CUT_SIGNAL> signals;

  // With the mapping {2, -1}, old input 0 becomes 2, while input 1 and any input from 2 on count
  // as not mapped.
  int new_index(int i) const { return i < static_cast<int>(mapping.size()) ? mapping[i] : -1; }
  bool is_mapped(int i) const { return new_index(i) >= 0; }
  bool new_bit(int i, int line) const { return bit(static_cast<unsigned>(new_index(i)), line); }
};

// What one new select line is wired to: a constant, an old line (perhaps inverted) or
// a new table of `inputs` inputs (the old lines with a source, in line order).
struct SELECT_LINE_WIRING {
  enum KIND { TIE_GND, TIE_VCC, OLD_LINE, TABLE };
  KIND kind = TIE_GND;
  int old_line = -1;
  bool inverted = false;
  std::uint64_t mask = 0;
  unsigned inputs = 0;
  // Lets the caller insist on a list for new cells as soon as a table is planned, even when the
  // table shrinks to a constant and no cell is made.
  bool from_table = false;  // a table's, also when it computes a constant
};

// Whether each mapped input's new index is a distinct clock input.
bool new_indexes_are_distinct_inputs(CLOCK_REMAP const& remap) {
  std::vector<bool> taken(static_cast<std::size_t>(remap.inclks), false);
  for (int i = 0; i < remap.inclks; ++i) {
    if (!remap.is_mapped(i)) continue;
    int const index = remap.new_index(i);
    // With 4 clock inputs, {1, 1} fails because two old inputs would share index 1, and {4}
    // because the index is past the last input. Testing the range first also keeps the access to
    // taken within bounds.
    if (index >= remap.inclks || taken[static_cast<std::size_t>(index)]) return false;
    taken[static_cast<std::size_t>(index)] = true;
  }
  return true;
}

enum class BIT_RELATION { SAME, OPPOSITE, MIXED };

// How bit `old_line` of the old index relates to bit `new_line` of the new index over
// the mapped inputs (SAME when none is mapped).
BIT_RELATION relate_bits(CLOCK_REMAP const& remap, int old_line, int new_line) {
  // With the mapping {0, 2, 1, 3}, bit 0 of the old index runs 0, 1, 0, 1 and bit 1 of the new one
  // does the same, so the relation is SAME. With {1, 0}, bit 0 is flipped for both inputs, which
  // is OPPOSITE.
  bool same = true, opposite = true;
  for (int i = 0; i < remap.inclks; ++i) {
    if (!remap.is_mapped(i)) continue;
    bool const equal = bit(static_cast<unsigned>(i), old_line) == remap.new_bit(i, new_line);
    same = same && equal;
    opposite = opposite && !equal;
  }
  return same ? BIT_RELATION::SAME : opposite ? BIT_RELATION::OPPOSITE : BIT_RELATION::MIXED;
}

// The old line that new line b can take, plain or inverted; false when none fits.
bool find_old_line(CLOCK_REMAP const& remap, int b, SELECT_LINE_WIRING* wiring) {
  for (int k = 0; k < remap.lines; ++k) {
    BIT_RELATION const relation = relate_bits(remap, k, b);
    // An inverted line fits only if the atom can invert its select inputs; without that, the same
    // mapping may need a table. The lowest old line that fits is taken.
    if (relation == BIT_RELATION::MIXED || (relation == BIT_RELATION::OPPOSITE && !remap.inversion_allowed)) continue;
    wiring->kind = SELECT_LINE_WIRING::OLD_LINE;
    wiring->old_line = k;
    wiring->inverted = relation == BIT_RELATION::OPPOSITE;
    return true;
  }
  return false;
}

// The table computing new line b from the old lines: its mask over the old lines, each
// inverted line's source taken plain, and the lines without a source fixed to their
// level and removed. Without inputs left it is the constant it computes.
SELECT_LINE_WIRING plan_table(CLOCK_REMAP const& remap, int b) {
  std::uint64_t mask = 0;
  for (int i = 0; i < remap.inclks && i < 64; ++i)
    if (remap.is_mapped(i) && remap.new_bit(i, b)) mask |= std::uint64_t{1} << i;
  auto const rows = static_cast<unsigned>(remap.inclks);
  // Inversions are folded into the mask because insert_table connects the sources without them.
  // This has to precede the removal of constant inputs, while input numbers still equal line
  // numbers.
  for (int s = 0; s < remap.lines; ++s) {
    CUT_SIGNAL const& signal = remap.signals[static_cast<std::size_t>(s)];
    if (signal.get_source_oterm() && signal.is_inverted())
      mask = cut_clkbuf_find_lut_mask_for_inverted_input(rows, static_cast<unsigned>(s), mask);
  }
  unsigned inputs = static_cast<unsigned>(remap.lines);
  int removed = 0;
  for (int s = 0; s < remap.lines; ++s) {
    CUT_SIGNAL const& signal = remap.signals[static_cast<std::size_t>(s)];
    if (signal.get_source_oterm()) continue;
    bool const level = signal.is_connected() && !signal.is_inverted();
    // The shift is avoided from 32 inputs on, where it would be undefined; 64 rows is all the mask
    // can hold.
    unsigned const table_rows = inputs >= 32 ? 64u : 1u << inputs;
    mask = cut_clkbuf_find_lut_mask_for_constant_input(table_rows, static_cast<unsigned>(s - removed), mask, level);
    --inputs;
    ++removed;
  }
  SELECT_LINE_WIRING wiring;
  wiring.from_table = true;
  wiring.mask = mask;
  wiring.inputs = inputs;
  // With no inputs left the mask has one row, and its value is the constant.
  wiring.kind = inputs > 0 ? SELECT_LINE_WIRING::TABLE
                : mask != 0 ? SELECT_LINE_WIRING::TIE_VCC
                            : SELECT_LINE_WIRING::TIE_GND;
  return wiring;
}

// Whether a cell of the current device's family can compute a table of that many inputs.
bool family_can_make_table(unsigned inputs) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return false;
  DEV_FAMILY_ENUM const family = device->get_basic_info()->get_family_enum();
  return CUT_LCELL_UTIL::family_is_supported(family) && CUT_LCELL_UTIL::lcell_comb_atom_type(family) &&
         inputs <= CUT_LCELL_UTIL::max_lutmask_inputs(family);
}

// The wiring of new line b; false when the line cannot be made. A table the tables'
// receivers are not given for, or that no cell of the family can compute, cannot be.
bool plan_select_line(CLOCK_REMAP const& remap, int b, bool tables_allowed, SELECT_LINE_WIRING* wiring) {
  bool any_clear = false, any_set = false;
  for (int i = 0; i < remap.inclks; ++i) {
    if (!remap.is_mapped(i)) continue;
    (remap.new_bit(i, b) ? any_set : any_clear) = true;
  }
  // With no input mapped, nothing says what the line should be, so the remapping is turned down.
  if (!any_clear && !any_set) return false;
  if (!any_set || !any_clear) {
    wiring->kind = any_set ? SELECT_LINE_WIRING::TIE_VCC : SELECT_LINE_WIRING::TIE_GND;
    return true;
  }
  if (find_old_line(remap, b, wiring)) return true;
  // insert_table takes the cell family from the current device, so a table cannot be planned
  // without one.
  if (!tables_allowed || !DMGR_UTILITY::get_current_device()) return false;
  *wiring = plan_table(remap, b);
  return wiring->kind != SELECT_LINE_WIRING::TABLE || family_can_make_table(wiring->inputs);
}

// The name of a new table of the atom: its synthesized name of the empty text, or,
// when an earlier table already has that name, a free one.
HDB_INSTANCE_NAME* new_table_name(CDB_ATOM_NODE const* atom) {
  bool created = false;
  HDB_INSTANCE_NAME* name = HDB_INSTANCE_NAME::create_synthesized_name(atom->get_instance_name(), "", true, true, &created);
  return created ? name : HDB_INSTANCE_NAME::create_unique_synthesized_name(atom->get_instance_name(), "");
}

// A new table cell driving the line, its data inputs on the old lines' sources.
CDB_ATOM_NODE* insert_table(CLOCK_REMAP const& remap, CDB_ATOM_ITERM* line, SELECT_LINE_WIRING const& wiring) {
  // The line is stripped before the cell drives it. The mask already yields the final value, so an
  // inversion left on the line would flip it.
  leave_delay_chain(line);
  line->clear_invert();
  remove_fanin(line);
  DEV_FAMILY_ENUM const family = DMGR_UTILITY::get_current_device()->get_basic_info()->get_family_enum();
  CDB_ATOM_NODE* table = CUT_LCELL_UTIL::create_specified_lcell_atom(family, new_table_name(remap.atom), nullptr,
                                                                     wiring.inputs, wiring.mask, true, line);
  int input = DB_DATA_A;
  // The data inputs are filled in the order of the old lines, skipping those without a source,
  // which is the numbering plan_table left in the mask. Counting up from DB_DATA_A relies on the
  // data port enumerators following one another.
  for (CUT_SIGNAL const& signal : remap.signals) {
    if (!signal.get_source_oterm()) continue;
    CDB_ATOM_ITERM* data = table->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(input));
    if (!data) KINTERNAL_ERROR("clkselect_lut_iterm != NULL");
    data->insert_fanin(const_cast<CDB_ATOM_OTERM*>(signal.get_source_oterm()));
    ++input;
    if (input >= static_cast<int>(dsym_get_max_enum<DB_INPUT_PORT_TYPE>()))
      KINTERNAL_ERROR("clkselect_lut_input < static_cast<int>(dsym_get_max_enum<DB_INPUT_PORT_TYPE>())");
  }
  return table;
}

void wire_select_line(CLOCK_REMAP const& remap, int b, SELECT_LINE_WIRING const& wiring,
                      std::list<CDB_ATOM_NODE*>* inserted_lcells) {
  CDB_ATOM_ITERM* line = cut_clkbuf_create_unordered_iterm(remap.atom, DB_CLOCK_SELECT, b);
  switch (wiring.kind) {
    case SELECT_LINE_WIRING::TIE_GND:
    case SELECT_LINE_WIRING::TIE_VCC:
      wiring.kind == SELECT_LINE_WIRING::TIE_VCC ? line->set_vcc() : line->set_gnd();
      line->set_global_type(CDB_ATOM_ITERM_GLOBAL_TYPE_NONE);
      return;
    case SELECT_LINE_WIRING::OLD_LINE:
      // Reads the recorded signal, since the old line's own term may already have been rewired for
      // a lower line number.
      cut_clkbuf_insert_iterm_fanin(line, &remap.signals[static_cast<std::size_t>(wiring.old_line)], wiring.inverted);
      return;
    case SELECT_LINE_WIRING::TABLE:
      inserted_lcells->push_back(insert_table(remap, line, wiring));
      return;
  }
}

// Each mapped clock input takes its new index; every other one with a term the lowest
// index still free, and leaves its driver.
void renumber_inclks(CLOCK_REMAP const& remap) {
  // The terms are collected by old index before any is moved, because a look-up by index after the
  // first move could find a different term.
  std::vector<CDB_ATOM_ITERM*> terms(static_cast<std::size_t>(remap.inclks));
  for (int i = 0; i < remap.inclks; ++i)
    terms[static_cast<std::size_t>(i)] = remap.atom->get_input_term_by_type(DB_IN_CLK, static_cast<unsigned short>(i));
  std::vector<bool> used(static_cast<std::size_t>(remap.inclks), false);
  for (int i = 0; i < remap.inclks; ++i) {
    CDB_ATOM_ITERM* term = terms[static_cast<std::size_t>(i)];
    if (!term || !remap.is_mapped(i)) continue;
    int const index = remap.new_index(i);
    remap.atom->replace_input_term_by_type(term, DB_IN_CLK, static_cast<unsigned short>(index));
    used[static_cast<std::size_t>(index)] = true;
  }
  // With 4 inputs that all have terms and the mapping {2}, input 0 goes to 2 and inputs 1, 2 and 3
  // go to 0, 1 and 3. Mapped inputs are placed in the earlier loop so that these leftovers cannot
  // take their places.
  for (int i = 0; i < remap.inclks; ++i) {
    CDB_ATOM_ITERM* term = terms[static_cast<std::size_t>(i)];
    if (!term || remap.is_mapped(i)) continue;
    auto const free = std::find(used.begin(), used.end(), false);
    if (free == used.end()) KINTERNAL_ERROR("found_unused_inclk_index");
    *free = true;
    remap.atom->replace_input_term_by_type(term, DB_IN_CLK, static_cast<unsigned short>(free - used.begin()));
    remove_fanin(term);
  }
}

int checked_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, char const* failure) {
  CDB_WYSIWYG_PORT_MAP const map = port_map(atom, port);
  if (map.port_type_index != port) KINTERNAL_ERROR(failure);
  return map.size;
}

std::vector<CUT_SIGNAL> record_select_signals(CDB_ATOM_NODE const* atom, int lines) {
  std::vector<CUT_SIGNAL> signals(static_cast<std::size_t>(std::max(lines, 0)));
  for (int s = 0; s < lines; ++s)
    if (CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(DB_CLOCK_SELECT, static_cast<unsigned short>(s)))
      signals[static_cast<std::size_t>(s)].initialize_from_iterm(term);
  return signals;
}

}  // namespace

bool CUT_CLKBUF_UTIL::remap_inclks_and_clkselects(CDB_ATOM_NODE* atom, std::vector<int> const& new_inclk_mappings,
                                                  int* lut_count, std::list<CDB_ATOM_NODE*>* inserted_lcells,
                                                  bool modify) {
  if (!atom || !(atom->is_clkbuf() || atom->is_clkselect()))
    KINTERNAL_ERROR("atom != NULL && (atom->is_clkbuf() || atom->is_clkselect())");
  if (lut_count) *lut_count = 0;
  if (inserted_lcells) inserted_lcells->clear();
  int const max_inclks = checked_port_width(atom, DB_IN_CLK, "port_map.port_type_index == DB_IN_CLK");
  int const lines = checked_port_width(atom, DB_CLOCK_SELECT, "port_map.port_type_index == DB_CLOCK_SELECT");
  // The mapping may be shorter than the port, with the rest counting as not mapped, but not
  // longer.
  if (static_cast<int>(new_inclk_mappings.size()) > max_inclks)
    KINTERNAL_ERROR("MEM_STATIC_CAST(int, new_inclk_mappings.size()) <= max_inclks");
  CLOCK_REMAP const remap{atom, new_inclk_mappings, max_inclks, lines,
                          atom->has_programmable_invert(dsym_enum_to_symbol(DB_CLOCK_SELECT)),
                          record_select_signals(atom, lines)};

  // The whole remapping is decided before anything changes.
  bool result = (lines <= 0 || max_inclks > 0) && new_indexes_are_distinct_inputs(remap);
  std::vector<SELECT_LINE_WIRING> wirings(static_cast<std::size_t>(std::max(lines, 0)));
  // Asking for the count or the list is how a caller accepts new cells. Without either, a line
  // that needs a table makes the remapping fail.
  bool const tables_allowed = lut_count || inserted_lcells;
  for (int b = 0; result && b < lines; ++b) {
    SELECT_LINE_WIRING& wiring = wirings[static_cast<std::size_t>(b)];
    result = plan_select_line(remap, b, tables_allowed, &wiring);
    // Counts just the tables that need a cell, not those that shrank to a constant. Planning ends
    // at the first line that cannot be made, so the count is complete only on success.
    if (result && wiring.kind == SELECT_LINE_WIRING::TABLE && lut_count) ++*lut_count;
  }
  // A caller that cannot be sure of the mapping asks with modify false first; with modify true an
  // impossible mapping is an internal error.
  if (modify && !result) KINTERNAL_ERROR("!modify || result");
  if (!modify || !result) return result;

  bool const makes_tables = std::any_of(wirings.begin(), wirings.end(), [&](SELECT_LINE_WIRING const& w) {
    return w.from_table;
  });
  if (makes_tables && !inserted_lcells) KINTERNAL_ERROR("inserted_lcells != NULL");
  for (int b = 0; b < lines; ++b) wire_select_line(remap, b, wirings[static_cast<std::size_t>(b)], inserted_lcells);
  renumber_inclks(remap);
  return true;
}

// --- Back-annotation of global signals ---

namespace {

using BACK_ANNOTATION = CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_IMPL;

bool is_reliable(HDB_INSTANCE_NAME const* name) {
  // Reliable means the name carries the user design flag; a missing name counts as unreliable.
  return name && name->check_flag(HDB_INSTANCE_NAME_FLAG_FROM_USER_DESIGN);
}

bool is_clkbuf_inclk(CDB_ATOM_ITERM const* iterm) {
  return iterm->get_atom()->is_clkbuf() && iterm->is_used_as(DB_IN_CLK);
}

// The outputs of a PLL that follow its input 182 rather than its clock.
bool is_pll_scan_output(CDB_ATOM_OTERM const* oterm) {
  return oterm->is_used_as(DB_OPORT_PLL_SCAN_254) || oterm->is_used_as(DB_OPORT_PLL_SCAN_261) ||
         oterm->is_used_as(DB_OPORT_PLL_SCAN_487);
}

// Router-created wires and input buffers' data inputs only pass the signal on.
bool passes_signal_on(CDB_ATOM_ITERM const* iterm) {
  CDB_ATOM_NODE const* atom = iterm->get_atom();
  return CUT_LCELL_UTIL::atom_is_router_created_wire(atom) ||
         (atom->is_io_ibuf() && iterm->is_used_as(DB_IPORT_IBUF_DATAIN));
}

// The output that continues the signal past such a term, or null.
CDB_ATOM_OTERM* pass_through_output(CDB_ATOM_ITERM const* iterm) {
  CDB_ATOM_NODE const* atom = iterm->get_atom();
  // Relies on passes_signal_on having accepted the term: an atom that is not an input buffer is
  // then a router-created wire.
  return atom->get_output_term_by_type(atom->is_io_ibuf() ? DB_OPORT_BUF_DATAOUT : DB_COMB_OUT, 0);
}

void collect_fanouts(BACK_ANNOTATION::ITERMS* list, CDB_ATOM_OTERM* oterm,
                     std::unordered_set<CDB_ATOM_NODE const*>* passed) {
  for (CDB_ATOM_ITERM* fanout : oterm->fanout(FLATTEN)) {
    if (!passes_signal_on(fanout)) {
      list->push_back(fanout);
      continue;
    }
    // Marking the atom before going on ends a loop of passing atoms, and also keeps an atom
    // reached twice from listing its destinations twice.
    if (!passed->insert(fanout->get_atom()).second) continue;  // a ring closes here
    if (CDB_ATOM_OTERM* next = pass_through_output(fanout)) collect_fanouts(list, next, passed);
  }
}

template <class VISIT>
void for_each_dependent_oterm(CDB_ATOM_ITERM* iterm, VISIT&& visit) {
  for (CDB_ATOM_OTERM* oterm : iterm->get_atom()->oterms())
    if (BACK_ANNOTATION::does_oterm_depend_on_iterm(oterm, iterm)) visit(oterm);
}

void check_iterm(CDB_ATOM_ITERM const* iterm) {
  if (!iterm) KINTERNAL_ERROR("iterm != NULL");
}

void check_oterm(CDB_ATOM_OTERM const* oterm) {
  if (!oterm) KINTERNAL_ERROR("oterm != NULL");
}

// The number of the outputs that pass the test.
template <class TEST>
unsigned long count_oterms(BACK_ANNOTATION::OTERMS const& oterms, TEST test) {
  unsigned long count = 0;
  for (CDB_ATOM_OTERM const* oterm : oterms) {
    check_oterm(oterm);
    count += test(oterm);
  }
  return count;
}

// The global type of a non-clock-buffer destination; 0 is counted as 3.
CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM destination_type(CDB_ATOM_ITERM const* iterm) {
  CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM const type = iterm->get_global_type();
  // The type is used as an index into the per-type lists, so one out of range has to stop here.
  if (type < 0 || type >= CDB_ATOM_ITERM_GLOBAL_TYPE_END)
    KINTERNAL_ERROR("global_type >= 0 && global_type < CDB_ATOM_ITERM_GLOBAL_TYPE_END");
  return type == CDB_ATOM_ITERM_GLOBAL_TYPE_NONE ? CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK : type;
}

// The source of the term as the ambiguity test sees it: through a clock buffer's
// output to its clock input's source; an input buffer's data output also stands for
// the source of the buffer's data input (the second answer).
std::pair<CDB_ATOM_OTERM*, CDB_ATOM_OTERM*> sources_seen(CDB_ATOM_ITERM const* iterm) {
  CDB_ATOM_OTERM* source = iterm->get_source(FLATTEN);
  if (!source) return {nullptr, nullptr};
  // The buffer is seen through first, so what is then compared is the source of its clock input.
  // If that source is an input buffer's output, both that output and the buffer's own driver are
  // reported, and a match with either one counts.
  if (source->get_atom()->is_clkbuf() && source->is_used_as(DB_CLOCK_OUT))
    source = BACK_ANNOTATION::get_clkbuf_inclk_source_for_back_annotation(source->get_atom());
  if (!source || !source->get_atom()->is_io_ibuf() || !source->is_used_as(DB_OPORT_BUF_DATAOUT))
    return {source, nullptr};
  CDB_ATOM_ITERM const* data_in = source->get_atom()->get_input_term_by_type(DB_IPORT_IBUF_DATAIN, 0);
  return {source, data_in ? data_in->get_source(FLATTEN) : nullptr};
}

}  // namespace

bool CUT_OTERM_BY_PLACE::operator()(CDB_ATOM_OTERM const* a, CDB_ATOM_OTERM const* b) const {
  // Orders by ids and port numbers instead of addresses, so iteration over a set sorted this way
  // does not depend on where atoms were allocated.
  return std::make_tuple(a->get_atom()->get_id(), a->get_port_type(), a->get_port_index()) <
         std::make_tuple(b->get_atom()->get_id(), b->get_port_type(), b->get_port_index());
}

void BACK_ANNOTATION::add_single_point_assignment(std::string const& name, TYPE global_type) {
  m_callback->add_single_point_assignment(name, global_type);
}

void BACK_ANNOTATION::add_point_to_point_assignment(std::string const& source_name,
                                                    std::string const& destination_name, TYPE global_type) {
  m_callback->add_point_to_point_assignment(source_name, destination_name, global_type);
}

void BACK_ANNOTATION::find_oterm_fanouts(ITERMS* iterm_list, CDB_ATOM_OTERM* oterm) {
  if (!iterm_list || !oterm) KINTERNAL_ERROR("iterm_list != NULL && oterm != NULL");
  // Appends to the list without clearing it; the record of passed atoms starts afresh with each
  // call.
  std::unordered_set<CDB_ATOM_NODE const*> passed;
  collect_fanouts(iterm_list, oterm, &passed);
}

CDB_ATOM_OTERM* BACK_ANNOTATION::get_clkbuf_inclk_source_for_back_annotation(CDB_ATOM_NODE* clkbuf) {
  check_clkbuf(clkbuf);
  CDB_WYSIWYG_PORT_MAP const inclks = port_map(clkbuf, DB_IN_CLK);
  if (inclks.port_type_index != DB_IN_CLK) KINTERNAL_ERROR("port_map.port_type_index == DB_IN_CLK");
  // The first driven clock input in index order stands for the buffer, even if others are driven;
  // inputs without a source are passed over.
  for (int index = 0; index < inclks.size; ++index) {
    CDB_ATOM_ITERM const* inclk = clkbuf->get_input_term_by_type(DB_IN_CLK, static_cast<unsigned short>(index));
    if (CDB_ATOM_OTERM* source = inclk ? inclk->get_source(FLATTEN) : nullptr) return source;
  }
  return nullptr;
}

bool BACK_ANNOTATION::does_oterm_depend_on_iterm(CDB_ATOM_OTERM* oterm, CDB_ATOM_ITERM* iterm) {
  if (!oterm || !iterm) KINTERNAL_ERROR("oterm != NULL && iterm != NULL");
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  if (atom != iterm->get_atom()) KINTERNAL_ERROR("atom == iterm->get_my_node()");
  // The atom's own dependency answer is only narrowed for PLLs. There the clock input counts for
  // outputs other than the scan ones and input 182 for the scan ones alone, unless the setting
  // restores the plain answer.
  bool const depends = atom->does_oterm_depend_on_iport(oterm, iterm->get_port_type(), iterm->get_port_index());
  if (!atom->is_pll() || cfg_is_on("allow_pre_91sp2_pll_global_asgn", false)) return depends;
  if (iterm->is_used_as(DB_CLOCK)) return depends && !is_pll_scan_output(oterm);
  if (iterm->is_used_as(DB_IPORT_182)) return depends && is_pll_scan_output(oterm);
  return depends;
}

CDB_ATOM_OTERM* BACK_ANNOTATION::find_any_oterm_depends_on_iterm(CDB_ATOM_ITERM* iterm) {
  check_iterm(iterm);
  CDB_ATOM_OTERM* synthesized = nullptr;
  for (CDB_ATOM_OTERM* oterm : iterm->get_atom()->oterms()) {
    if (!does_oterm_depend_on_iterm(oterm, iterm)) continue;
    // A name from the user's design ends the search; otherwise the first dependent output found is
    // returned, or null if none depends on the term.
    if (is_reliable(oterm->get_instance_name())) return oterm;
    if (!synthesized) synthesized = oterm;
  }
  return synthesized;
}

void BACK_ANNOTATION::find_ram_oterms_from_iterm_for_back_annotation(OTERM_SET* oterms, CDB_ATOM_ITERM* iterm) {
  check_iterm(iterm);
  if (!iterm->get_atom()->is_ram()) KINTERNAL_ERROR("atom->is_ram()");
  // All dependent outputs are taken, where find_any_oterm_depends_on_iterm settles for one.
  for_each_dependent_oterm(iterm, [&](CDB_ATOM_OTERM* oterm) { oterms->insert(oterm); });
}

void BACK_ANNOTATION::find_io_oterms_from_iterm_for_back_annotation(OTERM_SET* oterms, CDB_ATOM_ITERM* iterm) {
  check_iterm(iterm);
  if (!iterm->get_atom()->is_pin()) KINTERNAL_ERROR("atom->is_pin()");
  for_each_dependent_oterm(iterm, [&](CDB_ATOM_OTERM* oterm) { oterms->insert(oterm); });
}

void BACK_ANNOTATION::find_oterms_from_iterms_for_back_annotation(OTERMS* oterms, ITERMS const& iterms) {
  if (!oterms) KINTERNAL_ERROR("oterms != NULL");
  // The set drops outputs reached through several inputs and fixes the order in which they are
  // appended. What oterms held before stays.
  OTERM_SET found;
  for (CDB_ATOM_ITERM* iterm : iterms) {
    check_iterm(iterm);
    CDB_ATOM_NODE const* atom = iterm->get_atom();
    if (atom->is_ram()) {
      find_ram_oterms_from_iterm_for_back_annotation(&found, iterm);
    } else if (atom->is_pin()) {
      find_io_oterms_from_iterm_for_back_annotation(&found, iterm);
    } else if (CDB_ATOM_OTERM* oterm = find_any_oterm_depends_on_iterm(iterm)) {
      found.insert(oterm);
    }
  }
  oterms->insert(oterms->end(), found.begin(), found.end());
}

unsigned long BACK_ANNOTATION::find_number_of_synthesized_names(OTERMS const& oterms) {
  return count_oterms(oterms, [](CDB_ATOM_OTERM const* oterm) {
    HDB_INSTANCE_NAME const* instance_name = oterm->get_instance_name();
    if (!instance_name) KINTERNAL_ERROR("instance_name != NULL");
    return !is_reliable(instance_name);
  });
}

unsigned long BACK_ANNOTATION::find_number_of_lcell_comb_outputs(OTERMS const& oterms) {
  return count_oterms(oterms, [](CDB_ATOM_OTERM const* oterm) {
    CDB_ATOM_NODE const* atom = oterm->get_atom();
    if (!atom) KINTERNAL_ERROR("atom != NULL");
    return !oterm->is_registered() && atom->is_lcell_comb();
  });
}

bool BACK_ANNOTATION::has_non_clkbuf_inclk_fanout(ITERMS const& iterms) {
  return std::any_of(iterms.begin(), iterms.end(), [](CDB_ATOM_ITERM const* iterm) { return !is_clkbuf_inclk(iterm); });
}

bool BACK_ANNOTATION::is_source_name_unreliable(CDB_ATOM_OTERM const* oterm) {
  // A registered output, or one of another kind of atom, is accepted by name even when the name is
  // not from the user's design.
  return oterm->get_atom()->is_lcell_comb() && !oterm->is_registered() && !is_reliable(oterm->get_instance_name());
}

bool BACK_ANNOTATION::is_gnd_or_vcc_clkbuf_inclk(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  if (!atom->is_clkbuf()) return false;
  // A source on one clock input is enough to make the answer false; a buffer without any clock
  // input terms counts as fed by constants.
  for (CDB_ATOM_ITERM const* iterm : atom->citerms())
    if (iterm->is_used_as(DB_IN_CLK) && iterm->get_source(FLATTEN)) return false;
  return true;
}

bool BACK_ANNOTATION::is_test_clkbuf(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  return atom->is_clkbuf() &&
         read_parameter(atom, CGA_ENUM_CLOCK_TYPE, CDB_CLKBUF_CLOCK_TYPE_AUTO) == CDB_CLKBUF_CLOCK_TYPE_TEST_CLOCK;
}

void BACK_ANNOTATION::sort_array(int number_of_global_types, TYPE* types, unsigned long const* counts) {
  // Sorts the types in place by ascending count, leaving the largest last. The counts are indexed
  // by type value, not by position: with types {2, 5, 6} and counts 4, 1 and 3 for them, the
  // result is {5, 6, 2}.
  if (number_of_global_types < 0 || number_of_global_types >= CDB_ATOM_ITERM_GLOBAL_TYPE_MAX)
    KINTERNAL_ERROR("number_of_global_types >= 0 && number_of_global_types < CDB_ATOM_ITERM_GLOBAL_TYPE_MAX");
  for (int i = 0; i + 1 < number_of_global_types; ++i)
    for (int j = i + 1; j < number_of_global_types; ++j)
      if (counts[types[j]] < counts[types[i]]) std::swap(types[i], types[j]);
}

// An assignment names the destination output, not the input the signal enters by. If the source
// reaches several inputs behind that output and one of them has another global type, the names
// cannot tell them apart, and the callback is warned.
void BACK_ANNOTATION::warn_if_back_annotate_point_to_point_assignment_ambiguous(CDB_ATOM_OTERM* source, int n,
                                                                                TYPE const* types,
                                                                                OTERMS const* destinations) {
  std::unordered_set<CDB_ATOM_OTERM const*> examined;
  for (int i = 0; i < n; ++i) {
    TYPE const type = types[i];
    for (CDB_ATOM_OTERM* destination : destinations[type]) {
      // Each output is examined once, under the first type that lists it.
      if (!examined.insert(destination).second) continue;
      CDB_ATOM_NODE const* atom = destination->get_atom();
      for (CDB_ATOM_ITERM* iterm : atom->iterms()) {
        if (!does_oterm_depend_on_iterm(destination, iterm)) continue;
        auto const [seen, alternative] = sources_seen(iterm);
        if (seen != source && alternative != source) continue;
        // A buffer's clock input is left out because its type comes from the buffer, not from the
        // term.
        if (atom->is_clkbuf() && iterm->is_used_as(DB_IN_CLK)) continue;
        TYPE const iterm_type = iterm->get_global_type();
        bool const equivalent = iterm_type == CDB_ATOM_ITERM_GLOBAL_TYPE_NONE &&
                                type == CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK;
        if (iterm_type != type && !equivalent) m_callback->warn_point_to_point_assignment_ambiguous(source, destination);
      }
    }
  }
}

void BACK_ANNOTATION::add_single_point_assignment_for_clkbufs(ITERMS const& iterms, TYPE global_type) {
  for (CDB_ATOM_ITERM const* iterm : iterms) {
    check_iterm(iterm);
    CDB_ATOM_OTERM const* oterm = iterm->get_atom()->get_primary_oterm();
    check_oterm(oterm);
    add_single_point_assignment(oterm->get_string_hpath(), global_type);
  }
}

void BACK_ANNOTATION::add_point_to_point_assignment_for_destinations(std::string const& source_name,
                                                                    OTERMS const& oterms, TYPE global_type) {
  for (CDB_ATOM_OTERM const* oterm : oterms) {
    check_oterm(oterm);
    add_point_to_point_assignment(source_name, oterm->get_string_hpath(), global_type);
  }
}

void BACK_ANNOTATION::work(CDB_ATOM_NODE* atom) {
  static CFG_READ_ONCE_SWITCH const always_point_to_point("cut_back_annotate_global_signal_always_use_point_to_point",
                                                          false);
  bool const point_to_point = always_point_to_point.is_on();
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  // These atoms sit in the path of a signal rather than at its start. Clock buffers, input buffers
  // and router-created wires are dealt with from the source's side, in find_oterm_fanouts and
  // classify.
  if (atom->is_clkbuf() || atom->is_io_ibuf() || atom->is_io_obuf() ||
      CUT_LCELL_UTIL::atom_is_router_created_wire(atom)) {
    work_on_non_source(atom);
    return;
  }
  for (CDB_ATOM_OTERM* oterm : atom->oterms()) work_on_oterm(oterm, point_to_point);
}

// A clock buffer fed only by constants keeps its own global type on its output.
void BACK_ANNOTATION::work_on_non_source(CDB_ATOM_NODE* atom) {
  // find_global_type_for_clkbuf has no global type for a test clock and would raise an internal
  // error, so test clock buffers are turned away first.
  if (!is_gnd_or_vcc_clkbuf_inclk(atom) || is_test_clkbuf(atom)) return;
  if (CDB_ATOM_OTERM const* oterm = atom->get_primary_oterm())
    add_single_point_assignment(oterm->get_string_hpath(), CUT_CLKBUF_UTIL::find_global_type_for_clkbuf(atom));
}

// The destinations by global type: a clock buffer's clock input under the buffer's
// type, standing for the buffer's own destinations when the buffer's name is
// synthesized; any other input under its own type.
void BACK_ANNOTATION::classify(ITERMS const& fanouts, TYPE_LISTS* lists) {
  for (CDB_ATOM_ITERM* iterm : fanouts) {
    check_iterm(iterm);
    if (!is_clkbuf_inclk(iterm)) {
      (*lists)[destination_type(iterm)].push_back(iterm);
      continue;
    }
    CDB_ATOM_NODE* clkbuf = iterm->get_atom();
    // The buffer's type is filed for all it drives, so destinations taken over from a buffer with
    // a synthesized name are listed under that type, not under their own.
    TYPE const global_type = CUT_CLKBUF_UTIL::find_global_type_for_clkbuf(clkbuf);
    if (global_type < 0 || global_type >= CDB_ATOM_ITERM_GLOBAL_TYPE_END)
      KINTERNAL_ERROR("global_type < CDB_ATOM_ITERM_GLOBAL_TYPE_END");
    CDB_ATOM_OTERM* clkbuf_oterm = clkbuf->get_primary_oterm();
    if (!clkbuf_oterm) KINTERNAL_ERROR("clkbuf_oterm != NULL");
    HDB_INSTANCE_NAME const* clkbuf_instance_name = clkbuf_oterm->get_instance_name();
    if (!clkbuf_instance_name) KINTERNAL_ERROR("clkbuf_instance_name != NULL");
    ITERMS& list = (*lists)[global_type];
    if (is_reliable(clkbuf_instance_name)) {
      list.push_back(iterm);
      continue;
    }
    ITERMS clkbuf_fanouts;
    find_oterm_fanouts(&clkbuf_fanouts, clkbuf_oterm);
    for (CDB_ATOM_ITERM* clkbuf_fanout : clkbuf_fanouts) {
      if (!clkbuf_fanout) KINTERNAL_ERROR("clkbuf_fanout != NULL");
      list.push_back(clkbuf_fanout);
    }
  }
}

void BACK_ANNOTATION::work_on_oterm(CDB_ATOM_OTERM* oterm, bool always_point_to_point) {
  ITERMS fanouts;
  find_oterm_fanouts(&fanouts, oterm);
  // One fan-out that needs global routing is enough to go on; an output without any gets no
  // assignment.
  bool const needs_global = std::any_of(fanouts.begin(), fanouts.end(), [](CDB_ATOM_ITERM const* iterm) {
    check_iterm(iterm);
    return CUT_CLKBUF_UTIL::need_to_set_global_on_iterm(iterm);
  });
  if (!needs_global) return;
  TYPE_LISTS lists;
  classify(fanouts, &lists);
  TYPE types[TYPES];
  int n = 0;
  // Packs the used types into the first n places, in ascending order of type; lists stays indexed
  // by type.
  for (int type = 0; type < TYPES; ++type)
    if (!lists[type].empty()) types[n++] = TYPE(type);
  if (n == 0) KINTERNAL_ERROR("number_of_used_global_types > 0");
  if (n == 1 && !always_point_to_point)
    assign_one_type(oterm, types[0], lists[types[0]]);
  else
    assign_types(oterm, n, types, lists, always_point_to_point);
}

// One type: on the source's name, unless that name is synthesized and every
// destination is a clock buffer, whose outputs then carry it.
void BACK_ANNOTATION::assign_one_type(CDB_ATOM_OTERM* oterm, TYPE type, ITERMS const& list) {
  if (is_source_name_unreliable(oterm) && !has_non_clkbuf_inclk_fanout(list)) {
    add_single_point_assignment_for_clkbufs(list, type);
    return;
  }
  // The warning does not stop the assignment: a destination other than a clock buffer needs it, so
  // the doubtful name is used all the same.
  if (is_source_name_unreliable(oterm)) m_callback->warn_source_name_unreliable(oterm);
  add_single_point_assignment(oterm->get_string_hpath(), type);
}

// Several types: the dominant one (most destinations, then most synthesized names, then
// most combinational outputs) on the source's name, the others point-to-point.
void BACK_ANNOTATION::assign_types(CDB_ATOM_OTERM* oterm, int n, TYPE* types, TYPE_LISTS const& lists,
                                   bool always_point_to_point) {
  OTERMS destinations[TYPES];
  for (int type = 0; type < TYPES; ++type) find_oterms_from_iterms_for_back_annotation(&destinations[type], lists[type]);
  unsigned long counts[TYPES];
  for (int type = 0; type < TYPES; ++type) counts[type] = destinations[type].size();
  // Each sort reorders the result of the one before, so the last, by combinational outputs, has
  // the strongest say, and the earlier orders show only where its counts are equal. The type left
  // at types[n - 1] becomes the dominant one.
  sort_array(n, types, counts);
  for (int type = 0; type < TYPES; ++type) counts[type] = find_number_of_synthesized_names(destinations[type]);
  sort_array(n, types, counts);
  for (int type = 0; type < TYPES; ++type) counts[type] = find_number_of_lcell_comb_outputs(destinations[type]);
  sort_array(n, types, counts);
  warn_if_back_annotate_point_to_point_assignment_ambiguous(oterm, n, types, destinations);

  // The dominant type is left out because a single-point assignment on the source covers it,
  // unless point-to-point is asked for throughout.
  int const point_to_point_types = always_point_to_point ? n : n - 1;
  bool const unreliable = is_source_name_unreliable(oterm);
  // Covers only the types before the dominant one. If all their destinations are clock buffers,
  // those buffers can carry the assignments and the source's doubtful name stays unused.
  bool const name_needed = std::any_of(types, types + n - 1, [&](TYPE type) {
    return has_non_clkbuf_inclk_fanout(lists[type]);
  });
  if (unreliable && !name_needed) {
    for (int i = 0; i + 1 < n; ++i) add_single_point_assignment_for_clkbufs(lists[types[i]], types[i]);
    return;
  }
  if (unreliable) m_callback->warn_source_name_unreliable(oterm);
  std::string const source_name = oterm->get_string_hpath();
  for (int i = 0; i < point_to_point_types; ++i)
    add_point_to_point_assignment_for_destinations(source_name, destinations[types[i]], types[i]);
  if (!always_point_to_point) add_single_point_assignment(source_name, types[n - 1]);
}

// The callback is handed to the implementation, which calls it during work, so it has to stay
// alive until the last work call.
CUT_BACK_ANNOTATE_GLOBAL_SIGNAL::CUT_BACK_ANNOTATE_GLOBAL_SIGNAL(
    CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_ASSIGNMENT_INTERFACE* callback)
    : m_impl(new CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_IMPL(callback)) {}

CUT_BACK_ANNOTATE_GLOBAL_SIGNAL::~CUT_BACK_ANNOTATE_GLOBAL_SIGNAL() { delete m_impl; }

void CUT_BACK_ANNOTATE_GLOBAL_SIGNAL::work(CDB_ATOM_NODE* atom) { m_impl->work(atom); }
