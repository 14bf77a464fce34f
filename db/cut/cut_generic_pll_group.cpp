// The PLL group: construction and clean-up, the atom maps, and the members that move
// ports, parameters and assignments from generic PLLs onto family atoms.
#include "cut_generic_pll_group.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>

#include "brevant_fmt_sys.h"
#include "cal/cal_pll_calculator.h"
#include "cal/cal_pll_frequency.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb/cdb_dfp_result.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_acf_assignment_util_sys.h"
#include "cut_atom_legality_sys.h"
#include "cut_msgs.h"
#include "cut_util_sys.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_assignment.h"
#include "hdb/hdb_create_asgn_info.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option.h"
#include "hdb/hdb_option_target.h"
#include "hdb/hdb_section.h"
#include "kcu/kcu_chip_entry.h"
#include "khd/khd_db_entries.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "wys/dbs_translator.h"
#include "wys/wys_info.h"

namespace {

constexpr MSG_D_LEVEL TRACE_LEVEL = 3;
constexpr int PHYS_IMPL = 1;
// The failed writes' texts; the two-id forms name the call as the one-id forms do.
char const* const INT_WRITE = "cga_current_interface()->set_int_data(family_pll_atom_node, data_enum, data)";
char const* const TIME_WRITE = "cga_current_interface()->set_time_data(family_pll_atom_node, data_enum, data)";
// The option lookup's processing flags for the generic atom's own options.
constexpr int OPTION_PROCESSING_FLAGS = 4;

bool tracing() { return msg_vdebug_is_enabled(TRACE_LEVEL); }

// This overload does not test the level itself; the template below does. The text goes through
// "%s", so a percent sign in a path or name is not taken as a format.
void trace(std::string const& line) { msg_vdebug_impl(TRACE_LEVEL, "%s", line.c_str()); }

// Formatting is skipped when tracing is off, but the caller's arguments are still evaluated.
// Blocks with many name lookups therefore test tracing() first.
template <class... ARGS>
void trace(char const* format, ARGS const&... args) {
  if (tracing()) trace(BREVANT::fmt_sprintf(format, args...));
}

char const* type_name(CDB_ATOM_NODE const* atom) { return DBS_TRANSLATOR::get_debug_string_name(atom->get_atom_type()); }

// The atom's port number of an output port counted among its outputs, or NO_PORT.
unsigned output_port_number(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  // The port map numbers the input ports first, so their count is taken off: with 5 input ports,
  // map index 7 is output port 2. NO_PORT is passed through unchanged, because the subtraction
  // would turn it into an ordinary-looking number.
  unsigned const index = atom->get_port_map_index(port);
  return index == CDB_ATOM_NODE::NO_PORT ? index : index - atom->get_type_info().num_input_ports;
}
unsigned ordered_output_count(CDB_ATOM_NODE const* atom) { return atom->get_type_info().num_output_ports; }
unsigned ordered_input_count(CDB_ATOM_NODE const* atom) { return atom->get_type_info().num_input_ports; }

// The term at the place, made when there is none.
CDB_ATOM_ITERM* input_term_at(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, std::uint16_t index) {
  CDB_ATOM_ITERM* term = atom->get_input_term_by_type(port, index);
  return term ? term : atom->create_input_term(port, index);
}
CDB_ATOM_OTERM* output_term_at(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, std::uint16_t index) {
  CDB_ATOM_OTERM* term = atom->get_output_term_by_type(port, index);
  return term ? term : atom->create_output_term(port, index);
}

// The source lines of one of the master's inputs, `connected` in the term form's sense.
void trace_source(CDB_ATOM_ITERM const* term, bool connected, char const* role) {
  // The source and its atom are used without a null test, so `connected` has to come from
  // is_port_connected on the same term. That form answers false for inputs tied to VCC or GND,
  // which are therefore traced as N/A.
  if (connected) {
    CDB_ATOM_OTERM const* source = term->get_source(CDB_TRAVERSE::FLATTEN);
    CDB_ATOM_NODE const* source_atom = source->get_atom();
    trace("\t\t%s_source_atom_node = %s", role, source_atom->get_string_hpath());
    trace("\t\t%s_source_atom_type = %s", role, type_name(source_atom));
    trace("\t\t%s_source_port_type = %s", role, DBS_TRANSLATOR::get_debug_string_name(source->get_port_type()));
    trace("\t\t%s_source_literal_index = %d", role, static_cast<int>(source->get_port_index()));
  } else {
    trace("\t\t%s_source_atom_node = N/A", role);
  }
  trace("");
}

// The lines both move_port forms begin with.
void trace_move_port(CDB_ATOM_NODE const* generic_pll_atom_node, char const* generic_pll_port_type,
                     std::uint16_t generic_pll_unordered_index, CDB_ATOM_NODE const* family_pll_atom_node,
                     char const* family_pll_port_type) {
  // The callers run this under tracing(), because the names below are looked up before trace tests
  // the level.
  trace("CUT_GENERIC_PLL_GROUP::move_port...");
  trace("\tgeneric_pll_atom_type = %s", type_name(generic_pll_atom_node));
  trace("\tgeneric_pll_atom_node = %s", generic_pll_atom_node->get_string_hpath());
  trace("\tgeneric_pll_port_type = %s", generic_pll_port_type);
  trace("\tgeneric_pll_unordered_index = %d", static_cast<int>(generic_pll_unordered_index));
  trace("\tfamily_pll_atom_type = %s", type_name(family_pll_atom_node));
  trace("\tfamily_pll_atom_node = %s", family_pll_atom_node->get_string_hpath());
  trace("\tfamily_pll_port_type = %s", family_pll_port_type);
}

// Both results are stored before they are joined, so the reference frequency is converted even
// when the output frequency already answered false.
bool fix_group_frequencies(CDB_ATOM_NODE* atom) {
  bool const output_ok = cut_generic_pll_group_fix_frequency_units(atom, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, ACF_TIME_UNIT_MHZ);
  bool const reference_ok =
      cut_generic_pll_group_fix_frequency_units(atom, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, ACF_TIME_UNIT_MHZ);
  return output_ok && reference_ok;
}

// Answers the entry at the index among those that share the key. With two atoms under a key, 0 and
// 1 give an atom and 2 gives null, so a caller can count up from 0 until it gets null.
template <class MAP, class KEY>
CDB_ATOM_NODE* entry_of(MAP const& map, KEY key, unsigned index) {
  auto const [first, last] = map.equal_range(key);
  if (static_cast<unsigned long>(std::distance(first, last)) <= index) return nullptr;
  return std::next(first, index)->second;
}

// Null means "no such entry" and is passed on. An atom of another type would mean that the maps
// were filled the wrong way round, so it stops the program instead of reaching the caller.
CDB_ATOM_NODE* checked_generic(CDB_ATOM_NODE* result) {
  if (!result) return nullptr;
  KASSERT(result->get_atom_type() == CDB_ATOM_VELTRONAV_PLL_ENUM);
  return result;
}
// The mirror of checked_generic: a generic PLL found where a family atom belongs is an assertion
// failure, while null is an ordinary answer.
CDB_ATOM_NODE* checked_family(CDB_ATOM_NODE* result) {
  if (!result) return nullptr;
  KASSERT(result->get_atom_type() != CDB_ATOM_VELTRONAV_PLL_ENUM);
  return result;
}

// Shared precondition of copy_parameter and of the input form of move_port: two atoms that exist
// and are not the same one.
void check_move_atoms(CDB_ATOM_NODE const* generic_pll_atom_node, CDB_ATOM_NODE const* family_pll_atom_node) {
  KASSERT(generic_pll_atom_node != NULL);
  KASSERT(family_pll_atom_node != NULL);
  KASSERT(generic_pll_atom_node != family_pll_atom_node);
}

// The parameter store's reads and writes by kind.
bool read_value(CGA_INTERFACE* store, CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM id, int* value) {
  // The type of the id picks the overload, which lets copy_parameter be written once. A new kind
  // of parameter needs both a read_value and a write_value whose value type matches the VALUE
  // passed to copy_parameter.
  return store->get_int_data(atom, id, value);
}
bool read_value(CGA_INTERFACE* store, CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM id, CGA_TIME_VALUE* value) {
  return store->get_time_data(atom, id, value);
}
bool read_value(CGA_INTERFACE* store, CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id, bool* value) {
  return store->get_bool_data(atom, id, value);
}
bool read_value(CGA_INTERFACE* store, CDB_ATOM_NODE const* atom, CGA_STRING_DATA_ENUM id, std::string* value) {
  return store->get_string_data(atom, id, value);
}
bool write_value(CGA_INTERFACE* store, CDB_ATOM_NODE* atom, CGA_INT_DATA_ENUM id, int value) {
  return store->set_int_data(atom, id, value);
}
bool write_value(CGA_INTERFACE* store, CDB_ATOM_NODE* atom, CGA_TIME_DATA_ENUM id, CGA_TIME_VALUE const& value) {
  return store->set_time_data(atom, id, value);
}
bool write_value(CGA_INTERFACE* store, CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM id, bool value) {
  return store->set_bool_data(atom, id, value);
}
bool write_value(CGA_INTERFACE* store, CDB_ATOM_NODE* atom, CGA_STRING_DATA_ENUM id, std::string const& value) {
  return store->set_string_data(atom, id, value);
}

// Reads the generic atom's parameter and writes it to the family atom; a refusal is the
// internal error of the failed call.
template <class VALUE, class ID>
void copy_parameter(CDB_ATOM_NODE* generic_pll_atom_node, ID generic_pll_data_enum,
                    CDB_ATOM_NODE* family_pll_atom_node, ID family_pll_data_enum, char const* read_call,
                    char const* write_call) {
  // Although the callers are named move_parameter, the value is copied and the generic atom keeps
  // its own. Nothing is written when the read fails, as the read is tested first.
  check_move_atoms(generic_pll_atom_node, family_pll_atom_node);
  CGA_INTERFACE* store = cga_current_interface();
  VALUE data{};
  if (!read_value(store, generic_pll_atom_node, generic_pll_data_enum, &data)) KINTERNAL_ERROR(read_call);
  if (!write_value(store, family_pll_atom_node, family_pll_data_enum, data)) KINTERNAL_ERROR(write_call);
}

// When several assignments are found, the first one wins. With none, the answer is false and
// *value is left as the caller set it.
template <class VALUE>
bool first_assignment(ACF_VARIABLE_TYPE_ENUM variable, CDB_ATOM_OTERM* oterm, VALUE* value) {
  CUT_ACF_ASSIGNMENT_UTIL::FOUND<VALUE> found;
  if (!CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(variable, true, {}, oterm, &found) || found.empty()) return false;
  *value = found.front().second;
  return true;
}

// An existing instance section is reused and one is added when the lookup finds none, so repeated
// moves collect their assignments in the same section.
HDB_SECTION* instance_section(HDB_SOURCE_COMPONENT* component) {
  HDB_SECTION* top = component->get_top_section();
  HDB_SECTION* section = top->find_section(HDB_SECTION_TYPE_INSTANCE, "");
  return section ? section : top->add_section(HDB_SECTION_TYPE_INSTANCE, "");
}

// The adjustment: the atoms it works on, the most recently processed first.
constexpr std::size_t ADJUSTMENT_SLOT_COUNT = 18;
using ADJUSTMENT_SLOTS = std::array<CDB_ATOM_NODE*, ADJUSTMENT_SLOT_COUNT>;
constexpr std::int64_t MAX_MULTIPLIER = 512;
constexpr MSG_D_LEVEL UNIT_FIX_LEVEL = 2;

// Relies on the time units lying together from FS to S in the enumeration. A frequency unit such
// as MHz must stay outside that range, since cut_generic_pll_group_fix_frequency_units uses this
// test to tell a period from a frequency.
bool is_period_unit(BIG_TIME::TIME_UNIT unit) { return unit >= ACF_TIME_UNIT_FS && unit <= ACF_TIME_UNIT_S; }

// The value written in the unit at its finest precision and read back.
BIG_TIME in_unit(BIG_TIME const& value, BIG_TIME::TIME_UNIT unit) {
  // Going through text rounds the value to what the unit can print, so the result may differ
  // slightly from the input. Callers that need an exact multiple have to check it after this step.
  return BIG_TIME(value.to_string(unit, BIG_TIME::get_max_precision_for(unit), true), true);
}

BIG_TIME magnitude(BIG_TIME const& value) { return value < BIG_TIME(0, ACF_TIME_UNIT_NONE) ? -value : value; }

BIG_TIME frequency_of(CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM id) {
  CGA_TIME_VALUE stored;
  // An atom without the parameter is an internal error, so callers get a real stored value and
  // need not handle a missing one.
  if (!cga_current_interface()->get_time_data(atom, id, &stored)) KINTERNAL_ERROR("found_data");
  return BIG_TIME(stored);
}

// The whole divider nearest to value / frequency, halves up.
std::int64_t nearest_divider(BIG_TIME const& value, BIG_TIME const& frequency) {
  // Adding half the frequency before the division turns truncation into rounding: 1050 / 300 is
  // 3.5 and gives 4, while 1000 / 300 gives 3. The frequency must be above zero, which both
  // callers test. The answer can be 0, for example for 100 / 300.
  return (value + frequency / std::int64_t{2}) / frequency;
}

// Gives each atom the calculator's first legal output frequency, offering it the atoms
// processed before it; answers the slots after the last atom.
ADJUSTMENT_SLOTS set_legal_output_frequencies(std::vector<CDB_ATOM_NODE*> const& atoms) {
  ADJUSTMENT_SLOTS slots{};
  std::vector<BIG_TIME> values;
  for (CDB_ATOM_NODE* pll_atom : atoms) {
    KASSERT(pll_atom != NULL);
    // Moves the atoms one place back to free slot 0; after A, B and C the slots hold C, B, A and
    // then nulls. The copy runs from the back because the ranges overlap. With more than 18 atoms,
    // the one processed first drops off the end.
    std::copy_backward(slots.begin(), slots.end() - 1, slots.end());
    slots[0] = pll_atom;
    // Cleared for each atom so that values.front() cannot be left over from the one before.
    values.clear();
    cal_get_output_clock_frequency_generic_pll_legal_values(
        CAL_PLL_OUTPUT_FREQUENCY_MODE, slots[0], slots[1], slots[2], slots[3], slots[4], slots[5], slots[6], slots[7],
        slots[8], slots[9], slots[10], slots[11], slots[12], slots[13], slots[14], slots[15], slots[16], slots[17],
        &values);
    // With no legal value the atom keeps the frequency it had. A new value is stored at once, so
    // the atom already carries it when it is offered along with the next one.
    if (!values.empty())
      cga_current_interface()->set_time_data(pll_atom, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, values.front().to_cga_time_value());
  }
  return slots;
}

// The summed error of the outputs at multiplier M; none when an output gives M up.
std::optional<BIG_TIME> multiplier_error(ADJUSTMENT_SLOTS const& slots, std::size_t count, BIG_TIME const& vco) {
  // Sums, over the outputs, how far the nearest whole divider misses the wanted frequency. With a
  // VCO of 1000 and an output of 300, the divider is 3, the result is about 333, and the error
  // grows by about 33.
  BIG_TIME const zero(0, ACF_TIME_UNIT_NONE);
  BIG_TIME error = zero;
  for (std::size_t j = 0; j < count; ++j) {
    BIG_TIME const frequency = frequency_of(slots[j], CGA_TIME_OUTPUT_CLOCK_FREQUENCY);
    // This does not depend on the multiplier, so one output at or below zero gives up every
    // multiplier and best_multiplier answers 0.
    if (frequency <= zero) return std::nullopt;
    std::int64_t const divider = nearest_divider(vco, frequency);
    // Happens when the VCO is below half the wanted frequency; it also keeps the next line from
    // dividing by zero.
    if (divider < 1) return std::nullopt;
    error = error + magnitude(vco / divider - frequency);
  }
  return error;
}

// The multiplier from 1 to 512 with the smallest error, the smaller on a tie; 0 when
// every one was given up.
std::int64_t best_multiplier(ADJUSTMENT_SLOTS const& slots, std::size_t count, BIG_TIME const& reference) {
  BIG_TIME best_error(std::numeric_limits<std::int64_t>::max(), ACF_TIME_UNIT_NONE);
  std::int64_t best = 0;
  for (std::int64_t multiplier = 1; multiplier <= MAX_MULTIPLIER; ++multiplier) {
    std::optional<BIG_TIME> const error = multiplier_error(slots, count, reference * multiplier);
    // The strict comparison is what keeps the smaller multiplier on a tie. For one output at twice
    // the reference, the multipliers 2 and 4 both have no error, and 2 stays.
    if (error && *error < best_error) {
      best_error = *error;
      best = multiplier;
    }
  }
  return best;
}

std::int64_t divider_of(CDB_ATOM_NODE const* atom, BIG_TIME const& vco) {
  BIG_TIME const frequency = frequency_of(atom, CGA_TIME_OUTPUT_CLOCK_FREQUENCY);
  // An output without a usable frequency answers 1, which leaves the least common multiple
  // unchanged. For the multiplier that best_multiplier chose, the other dividers are at least 1,
  // because it gives up any multiplier with a smaller one.
  return frequency <= BIG_TIME(0, ACF_TIME_UNIT_NONE) ? 1 : nearest_divider(vco, frequency);
}

// The least common multiple of the first `count` dividers; none when it would overflow.
std::optional<std::int64_t> least_common_multiple(std::array<std::int64_t, ADJUSTMENT_SLOT_COUNT> const& dividers,
                                                  std::size_t count) {
  // The first divider is read without looking at count, so there must be at least one. The
  // dividers must also be above zero, as the steps below divide by values derived from them.
  std::int64_t multiple = dividers[0];
  for (std::size_t i = 1; i < count; ++i) {
    std::int64_t const gcd = std::gcd(multiple, dividers[i]);
    if (dividers[i] % gcd != 0) KINTERNAL_ERROR("a[i] % gcd == 0");
    // Only the part of the divider that is not yet in the multiple is multiplied in: for 4 and 6
    // the gcd is 2, the factor is 3, and the multiple becomes 12.
    std::int64_t const factor = dividers[i] / gcd;
    // The limit is divided by the factor before multiplying, since a signed product that
    // overflowed could no longer be tested.
    if (multiple > std::numeric_limits<std::int64_t>::max() / factor) return std::nullopt;
    multiple *= factor;
  }
  return multiple;
}

// The reference rounded to the nearest multiple of `multiple` hertz, halves up; whole
// hertz are counted, so a multiple of 1 drops the fraction of a hertz.
BIG_TIME rounded_to_multiple(BIG_TIME const& reference, std::int64_t multiple) {
  BIG_TIME const step(multiple, ACF_TIME_UNIT_HZ);
  BIG_TIME const half(multiple / 2, ACF_TIME_UNIT_HZ);
  // The quotient is a whole number of steps. For 100 MHz and a multiple of 12, (100000000 + 6) /
  // 12 gives 8333333 steps, which is 99999996 Hz.
  return step * ((reference + half) / step);
}

}  // namespace

// Rewrites a stored frequency in the wanted unit. The result does not report failure: false says
// that a period was turned into a frequency, so rounding may have upset the ratios between the
// PLLs. A missing parameter is an internal error.
bool cut_generic_pll_group_fix_frequency_units(CDB_ATOM_NODE* atom, CGA_TIME_DATA_ENUM id, BIG_TIME::TIME_UNIT unit) {
  CGA_INTERFACE* store = cga_current_interface();
  CGA_TIME_VALUE stored;
  if (!store->get_time_data(atom, id, &stored)) KINTERNAL_ERROR("found_parameter");
  BIG_TIME const old_value(stored);
  // Zero has no meaningful conversion and is left alone. A value already in the unit also returns
  // here, so a second call on the same atom changes nothing.
  if (old_value == BIG_TIME(0, ACF_TIME_UNIT_NONE) || old_value.get_unit() == unit) return true;
  BIG_TIME const new_value = in_unit(old_value, unit);
  if (msg_vdebug_is_enabled(UNIT_FIX_LEVEL)) {
    msg_vdebug_impl(UNIT_FIX_LEVEL, "%s",
                    BREVANT::fmt_sprintf("Changed frequency from \"%s\" to \"%s\".", old_value.to_string(2),
                                         new_value.to_string(2))
                        .c_str());
  }
  store->set_time_data(atom, id, new_value.to_cga_time_value());
  // A value stored in nanoseconds and rewritten in MHz answers false, while one going from kHz to
  // MHz answers true. In collect_group a false starts adjust_refclk_and_output_frequencies.
  return !is_period_unit(old_value.get_unit()) || is_period_unit(unit);
}

// Picks one multiplier and a divider per output, then nudges the reference clock so that the
// dividers divide it exactly. The outputs are rewritten to match, so after a full run the PLLs
// share one reference and their outputs are exact ratios of it.
void CUT_GENERIC_PLL_GROUP::adjust_refclk_and_output_frequencies() {
  std::vector<CDB_ATOM_NODE*> generic_pll_atom_list = m_other_generic_pll_atom_nodes;
  // The master goes in last, which puts it into slot 0 of the result, so its reference frequency
  // is the one that the whole group is fitted to.
  if (m_master_generic_pll_atom_node) generic_pll_atom_list.push_back(m_master_generic_pll_atom_node);
  if (generic_pll_atom_list.empty()) KINTERNAL_ERROR("!(generic_pll_atom_list.empty())");
  ADJUSTMENT_SLOTS const slots = set_legal_output_frequencies(generic_pll_atom_list);
  // The slots hold at most 18 atoms; in a larger group, those processed first are left out of the
  // adjustment below.
  std::size_t const count = std::min(generic_pll_atom_list.size(), slots.size());
  BIG_TIME const reference = frequency_of(slots[0], CGA_TIME_REFERENCE_CLOCK_FREQUENCY);
  std::int64_t const multiplier = best_multiplier(slots, count, reference);
  // From here on, each early return leaves the reference clock unchanged. The legal output
  // frequencies that set_legal_output_frequencies stored are kept.
  if (multiplier == 0) return;
  std::array<std::int64_t, ADJUSTMENT_SLOT_COUNT> dividers{};
  for (std::size_t j = 0; j < count; ++j) dividers[j] = divider_of(slots[j], reference * multiplier);
  std::optional<std::int64_t> const multiple = least_common_multiple(dividers, count);
  if (!multiple) return;
  // A reference that is a multiple of every divider in whole hertz can be divided by each without
  // a remainder. The result is put back into the reference's own unit, which may round it again.
  BIG_TIME const new_reference = in_unit(rounded_to_multiple(reference, *multiple), reference.get_unit());
  // Gives up when the reference would move by more than a thousandth of itself: at 100 MHz, a
  // shift of 100 kHz is still accepted and a larger one is not.
  if (reference < magnitude(reference - new_reference) * std::int64_t{1000}) return;
  for (std::size_t j = 0; j < count; ++j) {
    if (!slots[j] || dividers[j] <= 0) continue;
    CGA_INTERFACE* store = cga_current_interface();
    store->set_time_data(slots[j], CGA_TIME_REFERENCE_CLOCK_FREQUENCY, new_reference.to_cga_time_value());
    // Confirms that the change of unit did not spoil the multiple. The output written below
    // depends on this division having no remainder.
    if (new_reference % BIG_TIME(dividers[j], ACF_TIME_UNIT_NONE) != BIG_TIME(0, ACF_TIME_UNIT_NONE))
      KINTERNAL_ERROR("new_refclk_frequency % cur_b == 0");
    // Dividing before multiplying keeps the steps whole. With a reference of 99999996 Hz, divider
    // 12 and multiplier 6, the quotient is 8333333 Hz and the output 49999998 Hz.
    store->set_time_data(slots[j], CGA_TIME_OUTPUT_CLOCK_FREQUENCY,
                         (new_reference / dividers[j] * multiplier).to_cga_time_value());
  }
}

// Collects the group that the given PLL belongs to, without changing any connection yet. When the
// atom is not legal, has no feedback clock or has no master, the constructor returns early with no
// master set and nothing queued for removal, and the caller still goes on to main.
CUT_GENERIC_PLL_GROUP::CUT_GENERIC_PLL_GROUP(CDB_ATOM_NODE* generic_pll_atom_node) {
  DEV_DEVICE const* current_device = DMGR_UTILITY::get_current_device();
  KASSERT(current_device != NULL);
  DEV_BASIC_INFO const* basic_info = current_device->get_basic_info();
  KASSERT(basic_info != NULL);
  KCU_FACADE_UTIL const* facade_util = KCU_FACADE_UTIL::get_instance();
  KASSERT(facade_util != NULL);
  CMP_FACADE const* facade = facade_util->get_facade();
  KASSERT(facade != NULL);
  HDB_NAMESPACE* design_namespace = facade->get_design_namespace();
  CDB_DB_ENTRIES* db_entries = CDB_CMP_ENTRY::get_db_entries(design_namespace);
  KASSERT(db_entries != NULL);
  KASSERT(generic_pll_atom_node != NULL);
  KASSERT(generic_pll_atom_node->get_atom_type() == CDB_ATOM_VELTRONAV_PLL_ENUM);

  m_atom_legality = std::make_unique<CUT_ATOM_LEGALITY>(
      basic_info->get_family_enum(), cut_get_drc_detail_message_limit_from_global_namespace(design_namespace));
  m_atom_legality->set_always_post_warnings(false);
  m_chip_db_entry = db_entries->get_chip_db_entry();
  trace("CUT_GENERIC_PLL_GROUP::CUT_GENERIC_PLL_GROUP...");

  // Legality comes first because the steps below follow the feedback net and rewrite frequency
  // parameters, which should not start on an atom that has already been rejected.
  if (!m_atom_legality->check_atom(generic_pll_atom_node, RBCGEN_FLOW_TYPE_MAPPER)) return;
  if (!is_port_connected(generic_pll_atom_node, DB_IPORT_FBCLK, 0)) {
    post_port_not_connected("fbclk", generic_pll_atom_node);
    return;
  }
  CDB_ATOM_OTERM* feedback_source =
      generic_pll_atom_node->get_input_term_by_type(DB_IPORT_FBCLK, 0)->get_source(CDB_TRAVERSE::FLATTEN);
  // The trace reads the master without a null test, so it runs only after collect_group has found
  // one.
  if (!collect_group(feedback_source, generic_pll_atom_node)) return;
  debug_master_inputs();
}

// The first load on the feedback net that qualifies decides the answer, so the order of the
// fan-out matters. Null means that no load names a master, and collect_group turns that into the
// error about fboutclk.
CDB_ATOM_NODE* CUT_GENERIC_PLL_GROUP::find_master(CDB_ATOM_OTERM* feedback_source,
                                                  CDB_ATOM_NODE* generic_pll_atom_node) const {
  for (CDB_ATOM_ITERM* fanout : feedback_source->fanout(CDB_TRAVERSE::FLATTEN)) {
    CDB_ATOM_NODE* atom = fanout->get_atom();
    // A generic PLL whose own feedback output drives nothing merely listens to the net, so it
    // cannot be the master.
    if (atom->get_atom_type() == CDB_ATOM_VELTRONAV_PLL_ENUM && !is_port_connected(atom, DB_OPORT_PLL_FBOUTCLK, 0))
      continue;
    // With a transceiver interface on the net, the PLL that the group was built from is taken as
    // the master itself.
    if (atom->is_hssi_tx_pld_pcs_interface()) return generic_pll_atom_node;
    // The atom may be of any type here, so implements is asked before the port is looked up.
    if (atom->implements(DB_OPORT_PLL_FBOUTCLK) && is_port_connected(atom, DB_OPORT_PLL_FBOUTCLK, 0)) return atom;
  }
  return nullptr;
}

// The error that a port the conversion needs is not connected, naming the generic PLL by
// its path to the root (an atom of a design file may have no name).
void CUT_GENERIC_PLL_GROUP::post_port_not_connected(char const* port, CDB_ATOM_NODE const* generic_pll_atom_node) {
  std::string path;
  if (HDB_INSTANCE_NAME const* instance_name = generic_pll_atom_node->get_instance_name())
    instance_name->get_hpath_to_root(&path);
  else
    path = generic_pll_atom_node->get_string_hpath();
  std::unique_ptr<MSG_POST> const msg(MSG_CUT::E::CUT_PORT_NOT_CONNECTED(port, path.c_str()));
  msg->post();
}

// Finds the master and the other generic PLLs on the feedback net and fixes their
// frequency units; false, with the error posted, when there is no master.
bool CUT_GENERIC_PLL_GROUP::collect_group(CDB_ATOM_OTERM* feedback_source, CDB_ATOM_NODE* generic_pll_atom_node) {
  CDB_ATOM_NODE* master = find_master(feedback_source, generic_pll_atom_node);
  if (!master) {
    post_port_not_connected("fboutclk", generic_pll_atom_node);
    return false;
  }
  m_master_generic_pll_atom_node = master;
  // Queued, not destroyed: the later steps still read ports, parameters and names from the generic
  // PLLs. The destructor does the removal.
  m_nodes_to_remove.push_back(master);
  bool units_ok = fix_group_frequencies(master);
  for (CDB_ATOM_ITERM* fanout : feedback_source->fanout(CDB_TRAVERSE::FLATTEN)) {
    CDB_ATOM_NODE* atom = fanout->get_atom();
    if (!atom || atom == master || atom->get_atom_type() != CDB_ATOM_VELTRONAV_PLL_ENUM) continue;
    // A PLL whose other inputs the feedback net drives too is met more than once.
    if (std::find(m_other_generic_pll_atom_nodes.begin(), m_other_generic_pll_atom_nodes.end(), atom) !=
        m_other_generic_pll_atom_nodes.end())
      continue;
    m_other_generic_pll_atom_nodes.push_back(atom);
    m_nodes_to_remove.push_back(atom);
    // The call stands to the left of && so that this PLL is converted even when an earlier one
    // answered false. The other order would skip it and leave the group in mixed units.
    units_ok = fix_group_frequencies(atom) && units_ok;
  }
  // Covers the PLL that the group was built from. If it was already met above, its frequencies are
  // in MHz or zero by now and the call changes nothing.
  units_ok = fix_group_frequencies(generic_pll_atom_node) && units_ok;
  // Waits until every PLL has been converted, because the adjustment compares the frequencies of
  // the whole group.
  if (!units_ok) adjust_refclk_and_output_frequencies();
  return true;
}

void CUT_GENERIC_PLL_GROUP::debug_master_inputs() const {
  if (!tracing()) return;
  trace("\tmaster_generic_pll_atom_node = %s", m_master_generic_pll_atom_node->get_string_hpath());
  struct INPUT {
    DB_INPUT_PORT_TYPE port;
    char const* role;
  };
  for (INPUT const input : {INPUT{DB_IPORT_PLL_REFCLK, "refclk"}, INPUT{DB_IPORT_PLL_RST, "rst"},
                            INPUT{DB_IPORT_FBCLK, "fbclk"}}) {
    CDB_ATOM_ITERM const* term = m_master_generic_pll_atom_node->get_input_term_by_type(input.port, 0);
    trace_source(term, is_port_connected(term), input.role);
  }
}

CUT_GENERIC_PLL_GROUP::~CUT_GENERIC_PLL_GROUP() {
  trace("CUT_GENERIC_PLL_GROUP::~CUT_GENERIC_PLL_GROUP...");
  for (CDB_ATOM_NODE* atom : m_nodes_to_remove) {
    trace("\tRemoving node from netlist: %s", atom->get_string_hpath());
    // The floorplan's entry is cleared while the atom still exists, since the call takes the atom
    // itself. A design without a floorplan result skips this.
    if (CDB_DFP_RESULT* floorplan = m_chip_db_entry->get_dfp_result()) floorplan->clear_atom_llr_id(atom);
    m_chip_db_entry->get_atom_netlist()->destroy_node(atom);
  }
}

// Runs the conversion in a fixed order. create_nodes comes first because the steps after it need
// the family atoms, and a null from it ends the conversion before anything is moved. The generic
// PLLs are still in the netlist throughout, as they go away with the group.
CDB_ATOM_NODE* CUT_GENERIC_PLL_GROUP::main() {
  CDB_ATOM_NODE* family_atom_node = create_nodes();
  if (!family_atom_node) return nullptr;
  move_parameters();
  move_ports();
  connect_ports();
  set_parameters();
  return family_atom_node;
}

// Records a pair in both directions. create_node calls this for every atom it makes, so one
// generic PLL can have several family atoms, and the lookups take an index to choose among them.
void CUT_GENERIC_PLL_GROUP::update_atom_maps(CDB_ATOM_NODE* generic_pll_atom_node, CDB_ATOM_NODE* family_atom_node) {
  trace("CUT_GENERIC_PLL_GROUP::update_atom_maps...");
  KASSERT(generic_pll_atom_node != NULL);
  KASSERT(family_atom_node != NULL);
  KASSERT(generic_pll_atom_node->get_atom_type() == CDB_ATOM_VELTRONAV_PLL_ENUM);
  CDB_ATOM_TYPE const family_type = family_atom_node->get_atom_type();
  CDB_ATOM_BASIC_TYPE const family_basic_type = cdb_get_atom_basic_type(family_type);
  // The keys are crossed: the generic PLL is filed under the family atom's id, and the family atom
  // under the generic PLL's id. Each lookup starts from the atom in hand and finds its
  // counterpart.
  m_generic_pll_atom_node_by_id.emplace(family_atom_node->get_id(), generic_pll_atom_node);
  m_family_atom_node_by_id.emplace(generic_pll_atom_node->get_id(), family_atom_node);
  // The four type maps all use the family atom's type as key, for the generic PLLs too. Asking for
  // a generic PLL by the IOPLL type therefore gives the PLL which that IOPLL was made from.
  m_family_atom_node_by_basic_type.emplace(family_basic_type, family_atom_node);
  m_generic_pll_atom_node_by_basic_type.emplace(family_basic_type, generic_pll_atom_node);
  m_family_atom_node_by_type.emplace(family_type, family_atom_node);
  m_generic_pll_atom_node_by_type.emplace(family_type, generic_pll_atom_node);
}

// Puts the atom on the list that the destructor works through. The atom stays in the netlist until
// then, so pointers to it remain usable for the rest of the conversion.
void CUT_GENERIC_PLL_GROUP::delete_node(CDB_ATOM_NODE* atom_node) {
  KASSERT(atom_node != NULL);
  // Destroying an atom twice would free a live id's slot.
  if (std::find(m_nodes_to_remove.begin(), m_nodes_to_remove.end(), atom_node) != m_nodes_to_remove.end()) return;
  m_nodes_to_remove.push_back(atom_node);
}

CDB_ATOM_NODE* CUT_GENERIC_PLL_GROUP::get_generic_pll_atom_node(CDB_ATOM_BASIC_TYPE atom_basic_type,
                                                                unsigned index) const {
  // The key is the type of the family atom, not of the PLL being asked for, so the plain PLL type
  // is refused here.
  KASSERT(atom_basic_type != CDB_ATOM_PLL_ENUM);
  return checked_generic(entry_of(m_generic_pll_atom_node_by_basic_type, atom_basic_type, index));
}

CDB_ATOM_NODE* CUT_GENERIC_PLL_GROUP::get_generic_pll_atom_node(CDB_ATOM_TYPE atom_type, unsigned index) const {
  KASSERT(atom_type != CDB_ATOM_VELTRONAV_PLL_ENUM);
  return checked_generic(entry_of(m_generic_pll_atom_node_by_type, atom_type, index));
}

// The id is that of the family atom. An id that was never recorded answers null.
CDB_ATOM_NODE* CUT_GENERIC_PLL_GROUP::get_generic_pll_atom_node(unsigned family_atom_id, unsigned index) const {
  return checked_generic(entry_of(m_generic_pll_atom_node_by_id, family_atom_id, index));
}

CDB_ATOM_NODE* CUT_GENERIC_PLL_GROUP::get_generic_pll_atom_node(CDB_ATOM_NODE const* family_atom_node,
                                                                unsigned index) const {
  if (!family_atom_node) return nullptr;
  // Catches a generic PLL passed by mistake, whose id would otherwise be looked up among the
  // family ids.
  KASSERT(family_atom_node->get_atom_type() != CDB_ATOM_VELTRONAV_PLL_ENUM);
  return get_generic_pll_atom_node(family_atom_node->get_id(), index);
}

CDB_ATOM_NODE* CUT_GENERIC_PLL_GROUP::get_family_atom_node(CDB_ATOM_BASIC_TYPE atom_basic_type, unsigned index) const {
  KASSERT(atom_basic_type != CDB_ATOM_PLL_ENUM);
  return checked_family(entry_of(m_family_atom_node_by_basic_type, atom_basic_type, index));
}

// Steps through the family atoms of one type, such as several counters, with the index counting up
// until the answer is null.
CDB_ATOM_NODE* CUT_GENERIC_PLL_GROUP::get_family_atom_node(CDB_ATOM_TYPE atom_type, unsigned index) const {
  KASSERT(atom_type != CDB_ATOM_VELTRONAV_PLL_ENUM);
  return checked_family(entry_of(m_family_atom_node_by_type, atom_type, index));
}

// The id is that of the generic PLL, the reverse of the lookup by id in get_generic_pll_atom_node.
CDB_ATOM_NODE* CUT_GENERIC_PLL_GROUP::get_family_atom_node(unsigned generic_atom_id, unsigned index) const {
  return checked_family(entry_of(m_family_atom_node_by_id, generic_atom_id, index));
}

CDB_ATOM_NODE* CUT_GENERIC_PLL_GROUP::get_family_atom_node(CDB_ATOM_NODE const* generic_pll_atom_node,
                                                           unsigned index) const {
  if (!generic_pll_atom_node) return nullptr;
  return get_family_atom_node(generic_pll_atom_node->get_id(), index);
}

unsigned CUT_GENERIC_PLL_GROUP::get_port_size(CDB_ATOM_NODE const* atom_node, DB_INPUT_PORT_TYPE port_type) {
  KASSERT(atom_node != NULL);
  // The size comes from the port map of the atom's WYSIWYG type. It is the width of the port as
  // defined, not the number of terms that this atom has.
  return WYS_INFO::get_input_port_map_value(atom_node->get_wysiwyg_type(), port_type, PHYS_IMPL).size;
}

unsigned CUT_GENERIC_PLL_GROUP::get_port_size(CDB_ATOM_NODE const* atom_node, DB_OUTPUT_PORT_TYPE port_type) {
  KASSERT(atom_node != NULL);
  return WYS_INFO::get_output_port_map_value(atom_node->get_wysiwyg_type(), port_type, PHYS_IMPL).size;
}

bool CUT_GENERIC_PLL_GROUP::is_port_connected(CDB_ATOM_NODE const* atom_node, DB_INPUT_PORT_TYPE port_type,
                                              std::uint16_t index) {
  CDB_ATOM_ITERM const* term = atom_node->get_input_term_by_type(port_type, index);
  if (!term) return false;
  // An input tied to VCC or GND counts as connected in this form. The form that takes a term
  // answers false for the same input, so the two are not interchangeable.
  if (term->is_vcc_or_gnd()) return true;
  // The driver is looked up through the hierarchy, and it must belong to an atom; a net that ends
  // without one counts as unconnected.
  CDB_ATOM_OTERM const* source = term->is_connected(false) ? term->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  return source && source->get_atom();
}

// Answers whether a real driver feeds the input, so constants are ruled out before the question
// goes to the form by atom and port. trace_source depends on this to be able to use the source.
bool CUT_GENERIC_PLL_GROUP::is_port_connected(CDB_ATOM_ITERM const* iterm) {
  if (!iterm || iterm->is_vcc_or_gnd()) return false;
  return is_port_connected(iterm->get_atom(), iterm->get_port_type(), iterm->get_port_index());
}

bool CUT_GENERIC_PLL_GROUP::is_port_connected(CDB_ATOM_OTERM const* oterm) {
  if (!oterm) return false;
  return is_port_connected(oterm->get_atom(), oterm->get_port_type(), oterm->get_port_index());
}

bool CUT_GENERIC_PLL_GROUP::is_port_connected(CDB_ATOM_NODE const* atom_node, DB_OUTPUT_PORT_TYPE port_type,
                                              std::uint16_t index) {
  CDB_ATOM_OTERM const* term = atom_node->get_output_term_by_type(port_type, index);
  // An output counts as connected when it reaches at least one load through the hierarchy. A term
  // that exists but drives nothing answers false.
  return term && term->has_fanout(CDB_TRAVERSE::FLATTEN);
}

bool CUT_GENERIC_PLL_GROUP::is_port_connected_to_type(CDB_ATOM_OTERM const* oterm, CDB_ATOM_BASIC_TYPE basic_type) {
  if (!oterm) return false;
  // One load of the basic type is enough, whatever else the output drives; a null term or an
  // output without loads answers false.
  bool found = false;
  for (CDB_ATOM_ITERM const* fanout : oterm->fanout(CDB_TRAVERSE::FLATTEN))
    found = found || cdb_get_atom_basic_type(fanout->get_atom()->get_atom_type()) == basic_type;
  return found;
}

// For a parameter that has the same id on both atoms. The read's text is passed in so that an
// internal error names the call that failed.
void CUT_GENERIC_PLL_GROUP::move_parameter(CDB_ATOM_NODE* generic_pll_atom_node, CDB_ATOM_NODE* family_pll_atom_node,
                                           CGA_INT_DATA_ENUM data_enum) {
  copy_parameter<int>(generic_pll_atom_node, data_enum, family_pll_atom_node, data_enum,
                      "cga_current_interface()->get_int_data(generic_pll_atom_node, data_enum, &data)", INT_WRITE);
}

// For a parameter that the family atom knows under another id; the value itself is carried over
// unchanged.
void CUT_GENERIC_PLL_GROUP::move_parameter(CDB_ATOM_NODE* generic_pll_atom_node,
                                           CGA_INT_DATA_ENUM generic_pll_data_enum, CDB_ATOM_NODE* family_pll_atom_node,
                                           CGA_INT_DATA_ENUM family_pll_data_enum) {
  copy_parameter<int>(generic_pll_atom_node, generic_pll_data_enum, family_pll_atom_node, family_pll_data_enum,
                      "cga_current_interface()->get_int_data(generic_pll_atom_node, generic_pll_data_enum, &data)",
                      INT_WRITE);
}

void CUT_GENERIC_PLL_GROUP::move_parameter(CDB_ATOM_NODE* generic_pll_atom_node, CDB_ATOM_NODE* family_pll_atom_node,
                                           CGA_TIME_DATA_ENUM data_enum) {
  copy_parameter<CGA_TIME_VALUE>(generic_pll_atom_node, data_enum, family_pll_atom_node, data_enum,
                                 "cga_current_interface()->get_time_data(generic_pll_atom_node, data_enum, &data)",
                                 TIME_WRITE);
}

void CUT_GENERIC_PLL_GROUP::move_parameter(CDB_ATOM_NODE* generic_pll_atom_node,
                                           CGA_TIME_DATA_ENUM generic_pll_data_enum,
                                           CDB_ATOM_NODE* family_pll_atom_node,
                                           CGA_TIME_DATA_ENUM family_pll_data_enum) {
  copy_parameter<CGA_TIME_VALUE>(
      generic_pll_atom_node, generic_pll_data_enum, family_pll_atom_node, family_pll_data_enum,
      "cga_current_interface()->get_time_data(generic_pll_atom_node, generic_pll_data_enum, &data)", TIME_WRITE);
}

void CUT_GENERIC_PLL_GROUP::move_parameter(CDB_ATOM_NODE* generic_pll_atom_node, CDB_ATOM_NODE* family_pll_atom_node,
                                           CGA_BOOL_DATA_ENUM data_enum) {
  // Unlike the int and time forms, this one goes through the two-id form, so a failed read is
  // reported with that form's text.
  move_parameter(generic_pll_atom_node, data_enum, family_pll_atom_node, data_enum);
}

void CUT_GENERIC_PLL_GROUP::move_parameter(CDB_ATOM_NODE* generic_pll_atom_node,
                                           CGA_BOOL_DATA_ENUM generic_pll_data_enum,
                                           CDB_ATOM_NODE* family_pll_atom_node,
                                           CGA_BOOL_DATA_ENUM family_pll_data_enum) {
  copy_parameter<bool>(generic_pll_atom_node, generic_pll_data_enum, family_pll_atom_node, family_pll_data_enum,
                       "cga_current_interface()->get_bool_data(generic_pll_atom_node, generic_pll_data_enum, &data)",
                       "cga_current_interface()->set_bool_data(family_pll_atom_node, data_enum, data)");
}

void CUT_GENERIC_PLL_GROUP::move_parameter(CDB_ATOM_NODE* generic_pll_atom_node, CDB_ATOM_NODE* family_pll_atom_node,
                                           CGA_STRING_DATA_ENUM data_enum) {
  move_parameter(generic_pll_atom_node, data_enum, family_pll_atom_node, data_enum);
}

void CUT_GENERIC_PLL_GROUP::move_parameter(CDB_ATOM_NODE* generic_pll_atom_node,
                                           CGA_STRING_DATA_ENUM generic_pll_data_enum,
                                           CDB_ATOM_NODE* family_pll_atom_node,
                                           CGA_STRING_DATA_ENUM family_pll_data_enum) {
  copy_parameter<std::string>(
      generic_pll_atom_node, generic_pll_data_enum, family_pll_atom_node, family_pll_data_enum,
      "cga_current_interface()->get_string_data(generic_pll_atom_node, generic_pll_data_enum, &data)",
      "cga_current_interface()->set_string_data(family_pll_atom_node, family_pll_data_enum, data)");
}

// Copies the option from the generic atom's instance name to the family atom's, and leaves the
// original in place. A missing atom, name or option means that there is nothing to copy and is not
// an error.
void CUT_GENERIC_PLL_GROUP::duplicate_option_on_atom_name(CDB_ATOM_NODE const* generic_pll_atom_node,
                                                          CDB_ATOM_NODE const* family_pll_atom_node,
                                                          ACF_VARIABLE_TYPE_ENUM variable) {
  if (!generic_pll_atom_node || !family_pll_atom_node) return;
  HDB_INSTANCE_NAME const* generic_name = generic_pll_atom_node->get_instance_name();
  if (!generic_name) return;
  HDB_OPTION const* option = HDB_OPTION::get_option(generic_name, variable, true, OPTION_PROCESSING_FLAGS);
  HDB_INSTANCE_NAME* family_name = family_pll_atom_node->get_instance_name();
  if (!option || !family_name) return;
  HDB_OPTION_TARGET::duplicate_option(option, family_name);
}

// Turns an assignment into the text that a new assignment is created from, so a boolean that is on
// becomes "true". Booleans and enumerations are handled; a variable of another kind is an internal
// error. False means that the output has no such assignment.
bool CUT_GENERIC_PLL_GROUP::get_acf_value_as_string(ACF_VARIABLE_TYPE_ENUM variable, CDB_ATOM_OTERM* oterm,
                                                    std::string* value) {
  switch (acf_get_value_type(variable)) {
    case ACF_VALUE_BOOL: {
      bool on = false;
      if (!first_assignment(variable, oterm, &on)) return false;
      *value = on ? "true" : "false";
      return true;
    }
    case ACF_VALUE_ENUM: {
      ACF_ENUM_VALUE_ENUM chosen{};
      if (!first_assignment(variable, oterm, &chosen)) return false;
      *value = acf_enum_type_to_user_string(chosen);
      return true;
    }
    default:
      KINTERNAL_ERROR("Unable to migrate assignment to family specific PLL");
  }
  return false;
}

// Looks for the assignment on the outputs of the generic PLL and creates it anew on the family
// atom's instance. Each connected output with a value is handled on its own, and an output without
// one is passed over.
void CUT_GENERIC_PLL_GROUP::move_assignment(CDB_ATOM_NODE* generic_pll_atom_node, CDB_ATOM_NODE* family_pll_atom_node,
                                            ACF_VARIABLE_TYPE_ENUM variable) {
  if (cfg_is_on("cut_generic_pll_conversion_skip_move_assignments", false)) return;
  for (CDB_ATOM_OTERM* oterm : generic_pll_atom_node->oterms()) {
    std::string value;
    // The connection is tested first, so the assignment of an output that drives nothing is not
    // looked up or carried over.
    if (!cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN) || !get_acf_value_as_string(variable, oterm, &value)) continue;
    trace("Move assignment %s = %s ...", acf_variable_type_to_string(variable), value);
    trace("\tfrom generic_pll_atom_node = %s", generic_pll_atom_node->get_string_hpath());
    trace("\tto family_pll_atom_node = %s", family_pll_atom_node->get_string_hpath());
    HDB_INSTANCE_NAME* iname = family_pll_atom_node->get_instance_name();
    KASSERT(iname != 0);
    CMP_FACADE const* cmp = KCU_FACADE_UTIL::get_instance()->get_facade();
    KASSERT(cmp != 0);
    HDB_NAMESPACE* cap = cmp->get_design_namespace();
    KASSERT(cap != 0);
    HDB_INSTANCE_NAME* top_level_entity_name = cap->get_rooted_at();
    KASSERT(top_level_entity_name != 0);
    HDB_SOURCE_COMPONENT* top_level_src_comp = top_level_entity_name->get_source_component();
    KASSERT(top_level_src_comp != 0);
    // The record goes into the top-level component, so the family atom is named by its hierarchy
    // path there.
    HDB_CREATE_ASGN_INFO const info{HDB_SECTION_TYPE_INSTANCE, variable, value, iname->get_hierarchy_path()};
    HDB_SECTION* section = instance_section(top_level_src_comp);
    KASSERT(section != 0);
    HDB_OPTION* created_asgn = HDB_SECTION::create_assignment(section, info);
    KASSERT(created_asgn != 0);
    // Marks the assignment as made by the tool, which tells it apart from those that the user
    // wrote.
    created_asgn->set_flag(HDB_ASSIGNMENT::FLAG_GENERATED);
    // The section holds the assignment as a record; this step ties it to the family atom's
    // instance as an option.
    HDB_OPTION* generated_option = HDB_OPTION_TARGET::create_option(created_asgn, iname);
    KASSERT(generated_option != 0);
  }
}

// Makes the family atom, names it below the generic PLL, places it in the same location and
// records the pair. The generic PLL must have an instance name, since the new name is derived from
// it.
CDB_ATOM_NODE* CUT_GENERIC_PLL_GROUP::create_node(CDB_ATOM_NODE* generic_pll_atom_node, CDB_ATOM_TYPE atom_type) {
  trace("CUT_GENERIC_PLL_GROUP::create_node...");
  KASSERT(generic_pll_atom_node->get_atom_type() == CDB_ATOM_VELTRONAV_PLL_ENUM);
  KASSERT(generic_pll_atom_node->get_instance_name() != NULL);
  CDB_ATOM_NETLIST* atom_netlist = m_chip_db_entry->get_atom_netlist();
  KASSERT(atom_netlist != NULL);

  HDB_INSTANCE_NAME* parent = generic_pll_atom_node->get_instance_name();
  std::string const atom_user_string_name = DBS_TRANSLATOR::get_user_string_name(atom_type);
  HDB_INSTANCE_NAME* instance_name = HDB_INSTANCE_NAME::find_synthesized_name(parent, atom_user_string_name, false);
  trace("\tgeneric_pll_atom_node->get_instance_name()->get_short_hpath().c_str() = %s",
        parent->get_short_hpath(HDB_HPATH_FORMAT_FULL));
  trace("\tatom_user_string_name.c_str() = %s", atom_user_string_name);
  // There are three cases. A name that an atom already bears is replaced by a unique one, as for a
  // second atom of the same type under one PLL. A name that exists without an atom is reused as it
  // is. With no such name yet, it is created below.
  if (instance_name && CUT_UTIL::find_atom_by_instance_name(atom_netlist, instance_name)) {
    instance_name = HDB_INSTANCE_NAME::create_unique_synthesized_name(parent, atom_user_string_name);
    KASSERT(instance_name != NULL);
    trace("\tHDB_INSTANCE_NAME::create_unique_synthesized_name = %s", instance_name->get_short_hpath());
  } else if (!instance_name) {
    instance_name = HDB_INSTANCE_NAME::create_synthesized_name(parent, atom_user_string_name, false, true, nullptr);
    KASSERT(instance_name != NULL);
    trace("\tHDB_INSTANCE_NAME::create_synthesized_name = %s", instance_name->get_short_hpath());
  }

  CDB_ATOM_NODE* family_atom_node = CDB_ATOM_FACTORY::create_node(atom_type, false);
  family_atom_node->post_create();
  // The name is set before the atom joins the netlist, so the netlist never holds it nameless.
  family_atom_node->set_instance_name(instance_name);
  atom_netlist->add_node(family_atom_node, false);
  // Takes over the generic PLL's location, so a placement made for that PLL still applies to its
  // replacement.
  family_atom_node->set_location(generic_pll_atom_node->get_location_element(),
                                 generic_pll_atom_node->get_location_index());
  // Without this the lookups by id and type would not find the new atom in the steps that follow
  // create_nodes.
  update_atom_maps(generic_pll_atom_node, family_atom_node);
  return family_atom_node;
}

// Wires an output of one atom to an input of another, creating either term when it is missing and
// replacing a driver that the input already had. A null atom on either side makes the call do
// nothing.
void CUT_GENERIC_PLL_GROUP::connect_port(CDB_ATOM_NODE* source_atom_node, DB_OUTPUT_PORT_TYPE output_port_type,
                                         std::uint16_t output_unordered_index, CDB_ATOM_NODE* target_atom_node,
                                         DB_INPUT_PORT_TYPE input_port_type, std::uint16_t input_unordered_index) {
  if (!source_atom_node || !target_atom_node) return;
  // The leading :: is needed because the variable of the same name is already in scope in its own
  // initialiser and would hide the function.
  unsigned const output_port_number = ::output_port_number(source_atom_node, output_port_type);
  if (tracing()) {
    trace("CUT_GENERIC_PLL_GROUP::connect_port...");
    trace("\tsource_atom_type = %s", type_name(source_atom_node));
    trace("\tsource_atom_node = %s", source_atom_node->get_string_hpath());
    trace("\toutput_port_type = %s", DBS_TRANSLATOR::get_debug_string_name(output_port_type));
    trace("\toutput_unordered_index = %d", static_cast<int>(output_unordered_index));
    trace("\toutput_port_number = %d", static_cast<int>(output_port_number));
    trace("\tordered_output_count = %d", static_cast<int>(ordered_output_count(source_atom_node)));
    trace("\ttarget_atom_type = %s", type_name(target_atom_node));
    trace("\ttarget_atom_node = %s", target_atom_node->get_string_hpath());
    trace("\tinput_port_type = %s", DBS_TRANSLATOR::get_debug_string_name(input_port_type));
    trace("\tinput_unordered_index = %d", static_cast<int>(input_unordered_index));
    trace("\tinput_port_number = %d", static_cast<int>(target_atom_node->get_port_map_index(input_port_type)));
    trace("\tordered_input_count = %d", static_cast<int>(ordered_input_count(target_atom_node)));
  }
  // Makes sure that the input term exists for the lookup further down. A port that counts as
  // connected has its term already.
  if (!is_port_connected(target_atom_node, input_port_type, input_unordered_index))
    input_term_at(target_atom_node, input_port_type, input_unordered_index);

  CDB_ATOM_OTERM* source_atom_oterm = source_atom_node->get_output_term_by_type(output_port_type, output_unordered_index);
  if (!source_atom_oterm || !source_atom_oterm->has_fanout(CDB_TRAVERSE::FLATTEN)) {
    source_atom_oterm = output_term_at(source_atom_node, output_port_type, output_unordered_index);
    // An unconnected term the source had already keeps its name.
    if (!source_atom_oterm->get_instance_name()) {
      std::string text = std::string("_") + DBS_TRANSLATOR::get_debug_string_name(output_port_type);
      // The index is added when the port number is not below the count of output ports. With 4
      // output ports, number 2 gives the bare port name, while 4 gives the name followed by the
      // index.
      if (output_port_number >= ordered_output_count(source_atom_node)) text += std::to_string(output_unordered_index);
      source_atom_oterm->set_instance_name(HDB_INSTANCE_NAME::create_synthesized_name(
          source_atom_node->get_instance_name(), text, false, true, nullptr));
    }
  }

  CDB_ATOM_ITERM* target_atom_iterm = target_atom_node->get_input_term_by_type(input_port_type, input_unordered_index);
  KASSERT(target_atom_iterm != NULL);
  // The old driver, or a tie to VCC or GND, is taken off first, so that the input does not end up
  // with two sources.
  if (is_port_connected(target_atom_node, input_port_type, input_unordered_index))
    target_atom_iterm->disconnect_from_source();
  KASSERT(source_atom_oterm != NULL);
  target_atom_iterm->insert_fanin(source_atom_oterm);
  // Both ends are checked through the hierarchy, as the raw link alone does not prove that the
  // driver reaches the load.
  if (!is_port_connected(source_atom_node, output_port_type, output_unordered_index))
    KINTERNAL_ERROR("is_port_connected(source_atom_node, output_port_type, output_unordered_index)");
  if (!is_port_connected(target_atom_node, input_port_type, input_unordered_index))
    KINTERNAL_ERROR("is_port_connected(target_atom_node, input_port_type, input_unordered_index)");
}

// Hands the loads of a generic PLL output over to a family atom's output. False means that there
// was nothing to move. Several generic outputs may be moved onto one family port, whose term then
// gathers all their loads; move_locked_ports relies on this.
bool CUT_GENERIC_PLL_GROUP::move_port(CDB_ATOM_NODE* generic_pll_atom_node, DB_OUTPUT_PORT_TYPE generic_pll_port_type,
                                      std::uint16_t generic_pll_unordered_index, CDB_ATOM_NODE* family_pll_atom_node,
                                      DB_OUTPUT_PORT_TYPE family_pll_port_type,
                                      std::uint16_t family_pll_unordered_index) {
  // A missing generic PLL is accepted and answers true, so callers need not test for it; the
  // family atom is not looked at in that case.
  if (!generic_pll_atom_node) return true;
  KASSERT(family_pll_atom_node != NULL);
  KASSERT(generic_pll_atom_node != family_pll_atom_node);
  if (tracing()) {
    trace_move_port(generic_pll_atom_node, DBS_TRANSLATOR::get_debug_string_name(generic_pll_port_type),
                    generic_pll_unordered_index, family_pll_atom_node,
                    DBS_TRANSLATOR::get_debug_string_name(family_pll_port_type));
    trace("\tfamily_pll_unordered_index = %d", static_cast<int>(family_pll_unordered_index));
    trace("\tfamily_pll_output_port_number = %d",
          static_cast<int>(output_port_number(family_pll_atom_node, family_pll_port_type)));
    trace("\tfamily_pll_ordered_output_count = %d", static_cast<int>(ordered_output_count(family_pll_atom_node)));
  }
  CDB_ATOM_OTERM* generic_pll_atom_oterm =
      generic_pll_atom_node->get_output_term_by_type(generic_pll_port_type, generic_pll_unordered_index);
  bool const generic_has_fanout = generic_pll_atom_oterm && generic_pll_atom_oterm->has_fanout(CDB_TRAVERSE::FLATTEN);
  // An output counter gets its output term even when the generic output drives nothing. Any other
  // family atom in that position gets no term, and the call answers false.
  bool const create_unconnected_oterm =
      family_pll_atom_node->is_pll_output_counter() && generic_pll_atom_oterm && !generic_has_fanout;
  if (!create_unconnected_oterm && !generic_has_fanout) return false;
  if (!generic_pll_atom_oterm) KINTERNAL_ERROR("Could not get generic PLL oterm");

  CDB_ATOM_OTERM* family_pll_atom_oterm =
      family_pll_atom_node->get_output_term_by_type(family_pll_port_type, family_pll_unordered_index);
  // The term takes the generic output's name when it is made here. One that exists already keeps
  // its own, so with several moves onto one port the first move sets the name.
  if (!family_pll_atom_oterm) {
    family_pll_atom_oterm = family_pll_atom_node->create_output_term(family_pll_port_type, family_pll_unordered_index);
    KASSERT(family_pll_atom_oterm != NULL);
    family_pll_atom_oterm->set_instance_name(generic_pll_atom_oterm->get_instance_name());
  }
  family_pll_atom_oterm->adopt_fanouts(generic_pll_atom_oterm);
  // A fan-out into a boundary port that drives nothing further still counts as moved.
  bool const has_bp_fanout = family_pll_atom_oterm->get_number_of_raw_fanouts() > 0;
  // An output made without loads is exempt, since there is nothing for it to be connected to.
  KASSERT(create_unconnected_oterm || has_bp_fanout ||
          is_port_connected(family_pll_atom_node, family_pll_port_type, family_pll_unordered_index));
  return true;
}

// Gives a family atom's input the same driver or constant as the generic PLL's input. The generic
// input is read and not detached, so one input can be moved to several family atoms. False means
// that the generic input was not connected.
bool CUT_GENERIC_PLL_GROUP::move_port(CDB_ATOM_NODE* generic_pll_atom_node, DB_INPUT_PORT_TYPE generic_pll_port_type,
                                      std::uint16_t generic_pll_unordered_index, CDB_ATOM_NODE* family_pll_atom_node,
                                      DB_INPUT_PORT_TYPE family_pll_port_type,
                                      std::uint16_t family_pll_unordered_index) {
  check_move_atoms(generic_pll_atom_node, family_pll_atom_node);
  if (tracing()) {
    trace_move_port(generic_pll_atom_node, DBS_TRANSLATOR::get_debug_string_name(generic_pll_port_type),
                    generic_pll_unordered_index, family_pll_atom_node,
                    DBS_TRANSLATOR::get_debug_string_name(family_pll_port_type));
    trace("\tfamily_pll_input_port_number = %d",
          static_cast<int>(family_pll_atom_node->get_port_map_index(family_pll_port_type)));
    trace("\tfamily_pll_ordered_input_count = %d", static_cast<int>(ordered_input_count(family_pll_atom_node)));
  }
  CDB_ATOM_ITERM* family_pll_atom_iterm =
      family_pll_atom_node->get_input_term_by_type(family_pll_port_type, family_pll_unordered_index);
  // The target must still be free, because the clone below would replace whatever is connected
  // there.
  if (family_pll_atom_iterm) KASSERT(!cdb_is_connected(family_pll_atom_iterm));
  CDB_ATOM_ITERM const* generic_pll_atom_iterm =
      generic_pll_atom_node->get_input_term_by_type(generic_pll_port_type, generic_pll_unordered_index);
  if (!generic_pll_atom_iterm || !generic_pll_atom_iterm->is_connected(false)) return false;

  family_pll_atom_iterm = input_term_at(family_pll_atom_node, family_pll_port_type, family_pll_unordered_index);
  // The clone brings the generic port's type and usage with it. The lines after it must therefore
  // follow in this order, clearing the usage first and then setting the family port's.
  family_pll_atom_iterm->initialize_clone(*generic_pll_atom_iterm);
  family_pll_atom_iterm->clear_usage_as();
  family_pll_atom_iterm->set_usage_as(family_pll_port_type);
  family_pll_atom_iterm->set_port_type(family_pll_port_type);
  // A constant has no driving term to insert, so the level is set on the input directly.
  if (generic_pll_atom_iterm->is_vcc_or_gnd()) {
    if (generic_pll_atom_iterm->is_logical_gnd())
      family_pll_atom_iterm->set_gnd();
    else
      family_pll_atom_iterm->set_vcc();
  } else {
    // The clone already has the generic term's own source, which is the driver within a netlist.
    CDB_ATOM_OTERM* source = generic_pll_atom_iterm->get_source(CDB_TRAVERSE::FLATTEN);
    // Adds the driver when the flattened source is not the one that the clone already has, as
    // happens when the net crosses a hierarchy boundary. Without the comparison, the same source
    // would be inserted twice.
    if (source && family_pll_atom_iterm->get_source(CDB_TRAVERSE::RAW) != source)
      family_pll_atom_iterm->insert_fanin(source);
  }
  if (!is_port_connected(family_pll_atom_node, family_pll_port_type, family_pll_unordered_index))
    KINTERNAL_ERROR("is_port_connected(family_pll_atom_node, family_pll_port_type, family_pll_unordered_index)");
  return true;
}

void CUT_GENERIC_PLL_GROUP::trace_step(char const* line) {
  // The line is passed through "%s", so the caller's text is printed as it stands.
  if (tracing()) msg_vdebug_impl(TRACE_LEVEL, "%s", line);
}

void CUT_GENERIC_PLL_GROUP::trace_feedback_fanout(CDB_ATOM_NODE const* atom) {
  trace("\t\t(*generic_pll_fbclk_iterm_iter)_atom_node = %s", atom->get_string_hpath());
  trace("\t\t(*generic_pll_fbclk_iterm_iter)_atom_type = %s", type_name(atom));
}

// Traces the loads of an output clock and counts them. The count is returned whether or not
// tracing is on, so callers may depend on it. The output must not be null, as its path is read
// even without tracing.
std::size_t CUT_GENERIC_PLL_GROUP::trace_output_clock_fanout(CDB_ATOM_OTERM* outclk) {
  trace("\tgeneric_pll_atom_node = %s", outclk->get_string_hpath());
  std::size_t destinations = 0;
  for (CDB_ATOM_ITERM* dest : outclk->fanout(CDB_TRAVERSE::FLATTEN)) {
    // Counted before the tracing test, which skips the rest of the loop body when tracing is off.
    ++destinations;
    if (!tracing()) continue;
    CDB_ATOM_NODE const* dest_atom = dest->get_atom();
    trace("\t\tgeneric_pll_outclk_oterm_dest_atom_node = %s", dest_atom->get_string_hpath());
    trace("\t\tgeneric_pll_outclk_oterm_dest_atom_type = %s", type_name(dest_atom));
    trace("\t\tgeneric_pll_outclk_oterm_dest_iterm_port_type = %s",
          DBS_TRANSLATOR::get_debug_string_name(dest->get_port_type()));
    trace("\t\tgeneric_pll_outclk_oterm_dest_iterm_literal_index = %d", static_cast<int>(dest->get_port_index()));
  }
  return destinations;
}

// Joins the locked outputs of the master and the other PLLs on one family output, index 0 of the
// port. True means that at least one of them was moved.
bool CUT_GENERIC_PLL_GROUP::move_locked_ports(CDB_ATOM_NODE* master, std::list<CDB_ATOM_OTERM*> const& locked_oterms,
                                              CDB_ATOM_NODE* family_pll_atom_node,
                                              DB_OUTPUT_PORT_TYPE family_pll_port_type) {
  // The master goes first, so a family term made here takes the name of the master's locked
  // output.
  bool moved = move_port(master, DB_OPORT_LOCKED, 0, family_pll_atom_node, family_pll_port_type, 0);
  for (CDB_ATOM_OTERM* locked : locked_oterms) {
    CDB_ATOM_NODE* generic_pll = locked->get_atom();
    KASSERT(generic_pll != NULL);
    // The move stands to the left of || so that it runs for every PLL; the other way round, the
    // first success would stop the rest from being moved.
    moved = move_port(generic_pll, DB_OPORT_LOCKED, 0, family_pll_atom_node, family_pll_port_type, 0) || moved;
  }
  return moved;
}

// The message names the locked and feedback outputs as the generic PLL type spells them. The
// master must have an instance name, as its path is read without a test.
void CUT_GENERIC_PLL_GROUP::post_locked_missing_warning(CDB_ATOM_NODE const* master) {
  CDB_ATOM_TYPE const type = master->get_atom_type();
  std::unique_ptr<MSG_POST> const warning(MSG_CUT::W::CUT_GENERIC_PLL_LOCKED_MISSING(
      CDB_ATOM_NODE::static_get_output_port_string(type, DB_OPORT_LOCKED),
      CDB_ATOM_NODE::static_get_output_port_string(type, DB_OPORT_PLL_FBOUTCLK),
      master->get_instance_name()->get_short_hpath(HDB_HPATH_FORMAT_FULL)));
  if (warning) warning->post();
}

// Stores on the family atom the first VCO frequency that the calculator finds legal for the master
// and its counters. A refused write is an internal error with the caller's text, because the
// caller knows which step it was in.
void CUT_GENERIC_PLL_GROUP::set_vco_clock_frequency(CDB_ATOM_NODE const* master,
                                                    std::span<CDB_ATOM_NODE const* const> counters,
                                                    CDB_ATOM_NODE* family_pll_atom_node, char const* refused_write_text) {
  constexpr std::size_t MAX_COUNTERS = 9;
  // Has to stand before the copy, which would otherwise run past the nine slots. With three
  // counters, slots 0 to 2 are filled and the other six stay null.
  KASSERT(counters.size() <= MAX_COUNTERS);
  std::array<CDB_ATOM_NODE const*, MAX_COUNTERS> slots{};
  std::copy(counters.begin(), counters.end(), slots.begin());
  std::list<BIG_TIME> time_legal_values;
  cal_get_pll_output_clock_frequency_generic_pll_legal_values(
      CAL_PLL_VCO_MODE, master, nullptr, slots[0], slots[1], slots[2], slots[3], slots[4], slots[5], slots[6], slots[7],
      slots[8], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &time_legal_values);
  // The error is posted and the function returns without a result, so the VCO frequency keeps its
  // old value and the caller carries on.
  if (time_legal_values.empty()) {
    // No VCO frequency within the family's range is a multiple of every frequency.
    std::unique_ptr<MSG_POST> const msg(MSG_CUT::E::CUT_ZEM_PLL_CANNOT_ACHIEVE_RATIO(master->get_string_hpath()));
    msg->post();
    return;
  }
  if (!cga_current_interface()->set_time_data(family_pll_atom_node, CGA_TIME_VCO_FREQUENCY,
                                              time_legal_values.begin()->to_cga_time_value())) {
    KINTERNAL_ERROR(refused_write_text);
  }
}

// Works through the block's settings table, asking the calculator for the legal values of each row
// and storing the first. The atom already holds the earlier settings when a later row is computed,
// so the order of the rows can matter.
void CUT_GENERIC_PLL_GROUP::write_register_settings(CAL_PLL_BLOCK block, CDB_ATOM_NODE* atom) {
  for (CAL_PLL_SETTING const& row : cal_pll_settings_of(block)) {
    bool written = true;
    // Times have their own value type, calculator call and store call; the other kinds are carried
    // as int and told apart by the row when they are written.
    if (row.kind == CGA_KIND_TIME) {
      std::vector<BIG_TIME> const times = cal_pll_call_time_entry_point(row, CAL_PLL_REGISTER_MODE, atom);
      // An empty list counts as written: the setting keeps its value and no error is raised. Only
      // a write that the store refuses ends in the internal error below.
      written = times.empty() || cga_current_interface()->set_time_data(
                                     atom, static_cast<CGA_TIME_DATA_ENUM>(row.param_id), times.front().to_cga_time_value());
    } else {
      std::vector<int> const values = cal_pll_call_entry_point(row, CAL_PLL_REGISTER_MODE, atom);
      written = values.empty() || cal_pll_write_setting(atom, row, values.front());
    }
    if (!written) KINTERNAL_ERROR(cal_pll_setting_write_text(row).c_str());
  }
}
