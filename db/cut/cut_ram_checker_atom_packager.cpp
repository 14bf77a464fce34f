// The RAM packer's records of RAM atoms, and the comparisons of two RAM atoms' inputs.
#include "cut_ram_checker_atom_packager_sys.h"

#include <algorithm>
#include <cstddef>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_node_sys.h"
#include "cut_ram_util_sys.h"
#include "cut_signal_sys.h"
#include "cut_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_family_manager.h"

namespace {

using SIGNALS = std::vector<CUT_SIGNAL>;
using PAIRS = std::vector<CUT_SIGNAL_PAIR>;

// Finds a signal equal to the one held.
struct CUT_COMPARE_CUT_SIGNAL_PREDICATE {
  // Held by reference, so the predicate must not outlive the signal; append_unless_present uses it
  // within a single expression.
  CUT_SIGNAL const& signal;
  bool operator()(CUT_SIGNAL const& other) const { return signal.is_equal_to(other); }
};

// Finds a (clock, clock enable) pair equal to the one held, signal by signal.
struct CUT_COMPARE_CUT_SIG_PAIR_PREDICATE {
  CUT_SIGNAL_PAIR const& pair;
  bool operator()(CUT_SIGNAL_PAIR const& other) const {
    // Both halves count: one clock with two different enables makes two pairs.
    return pair.first().is_equal_to(other.first()) && pair.second().is_equal_to(other.second());
  }
};

// Searches the list from the front and keeps the order of first appearance. The lists stay short,
// as two atoms bring at most four pairs and four clears.
template <class LIST, class PREDICATE>
void append_unless_present(LIST& list, typename LIST::value_type const& value) {
  if (std::find_if(list.begin(), list.end(), PREDICATE{value}) == list.end()) list.push_back(value);
}

// Decides which ports are the clears. collect_control_signals and build_port_types both ask it, so
// that they agree on the ports for a family.
bool has_aclr_and_sclr(DEV_FAMILY_ENUM family) {
  return DEV_FAMILY_MANAGER::test_trait_of(family, DEV_FAMILY_TRAIT_RAM_HAS_ACLR_AND_SCLR);
}

bool is_listed(std::vector<DB_INPUT_PORT_TYPE> const& types, DB_INPUT_PORT_TYPE type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The clocks with their enables, by position, and the clears of a RAM atom. The lists
// only grow, so that two atoms collected into the same lists give the pair's distinct
// signals.
struct CONTROL_SIGNALS {
  SIGNALS clears;
  // Only pairs whose clock is connected, and not special to the assembler check, get in here.
  PAIRS distinct_pairs;
};

// The index is the clock position, 0 or 1, and must mean the same in both tables: each clock is
// paired with the enable at its own index.
constexpr DB_INPUT_PORT_TYPE POSITION_CLOCKS[] = {DB_CLOCK0, DB_CLOCK1};
constexpr DB_INPUT_PORT_TYPE POSITION_ENABLES[] = {DB_IPORT_CLOCK_ENABLE0, DB_IPORT_CLOCK_ENABLE1};

// Adds one atom's signals to lists that may already hold another's. `positions` grows by exactly
// two entries per call, whatever is connected, so callers can index it by clock position.
// `clock_count` may be null when the number is not wanted.
void collect_control_signals(DEV_FAMILY_ENUM family, CUT_UTIL const& util, CDB_ATOM_NODE const* atom,
                             CONTROL_SIGNALS& signals, PAIRS& positions, std::uint32_t* clock_count) {
  for (std::size_t position = 0; position < 2; ++position) {
    CDB_ATOM_ITERM const* clock = atom->get_input_term_by_type(POSITION_CLOCKS[position]);
    CUT_SIGNAL_PAIR const pair(clock, atom->get_input_term_by_type(POSITION_ENABLES[position]));
    if (cdb_is_connected(clock) && !util.is_special_iterm_for_asm(clock)) {
      // Counted before duplicates are dropped: an atom with the same clock and enable at both
      // positions has 2 clocks but adds one distinct pair.
      if (clock_count) ++*clock_count;
      append_unless_present<PAIRS, CUT_COMPARE_CUT_SIG_PAIR_PREDICATE>(signals.distinct_pairs, pair);
    }
    // Outside the test on purpose of indexing: skipping an unconnected clock 0 would put clock 1's
    // pair at index 0.
    positions.push_back(pair);
  }
  bool const aclr_sclr = has_aclr_and_sclr(family);
  for (DB_INPUT_PORT_TYPE port : {aclr_sclr ? DB_IPORT_CLEAR : DB_IPORT_39, aclr_sclr ? DB_IPORT_SCLR : DB_IPORT_40}) {
    CDB_ATOM_ITERM const* clear = atom->get_input_term_by_type(port);
    // Clears tied to a constant are left out, so num_clears counts real signals only.
    if (!cdb_is_connected(clear) || clear->is_logical_vcc() || clear->is_logical_gnd()) continue;
    append_unless_present<SIGNALS, CUT_COMPARE_CUT_SIGNAL_PREDICATE>(signals.clears, CUT_SIGNAL(clear));
  }
}

// The position pairs alone.
PAIRS position_pairs(DEV_FAMILY_ENUM family, CUT_UTIL const& util, CDB_ATOM_NODE const* atom) {
  // Collected only because the shared routine fills it; the result is dropped.
  CONTROL_SIGNALS unused;
  PAIRS positions;
  collect_control_signals(family, util, atom, unused, positions, nullptr);
  return positions;
}

// The counterpart carries the same signal: same source, delay chain and inversion.
bool same_input(CDB_ATOM_ITERM const* term, CDB_ATOM_ITERM const* counterpart) {
  constexpr int CHAIN = CUT_SIGNAL_DELAY_CHAIN_TYPE;
  // The connection is tested first, so an unconnected counterpart ends the comparison before its
  // source is read. Inversion counts, because one source used plain on one atom and inverted on
  // the other is not the same signal.
  return cdb_is_connected(counterpart) && term->get_source(CDB_TRAVERSE::LOCAL) == counterpart->get_source() &&
         term->use_delay_chain(CHAIN) == counterpart->use_delay_chain(CHAIN) &&
         term->get_delay_chain_index(CHAIN) == counterpart->get_delay_chain_index(CHAIN) &&
         term->is_inverted() == counterpart->is_inverted();
}

// Looks in one direction only: inputs that `other` has and `atom` lacks go unnoticed, so
// all_inputs_match calls it both ways.
bool inputs_found_on(CDB_ATOM_NODE const* atom, CDB_ATOM_NODE const* other,
                     std::vector<DB_INPUT_PORT_TYPE> const& types, bool exclude) {
  for (CDB_ATOM_ITERM const* term : atom->iterms()) {
    // `exclude` turns the list round. With the data-in types and true, a term on DB_IPORT_83 is
    // skipped and one on DB_CLOCK0 is compared; with false, only listed types are compared.
    if (!cdb_is_connected(term) || is_listed(types, term->get_port_type()) == exclude) continue;
    // The counterpart is looked up by port type and index, so the same signals in another order on
    // a bus do not match.
    if (!same_input(term, other->get_input_term_by_type(term->get_port_type(), term->get_port_index()))) return false;
  }
  return true;
}

bool same_pair(CUT_SIGNAL_PAIR const& a, CUT_SIGNAL_PAIR const& b) { return CUT_COMPARE_CUT_SIG_PAIR_PREDICATE{a}(b); }

bool port_a_has(CDB_ATOM_NODE const* atom, CDB_RAM_FLAG_ENUM flag) {
  return CUT_RAM_UTIL::ram_mode_is(atom, CDB_RAM_PORT_A, flag);
}

}  // namespace

// With only a family there is no device data to ask, so address stalls are not tracked. The family
// must be set before build_port_types, which reads its traits.
CUT_RAM_CHECKER_ATOM_PACKAGER::CUT_RAM_CHECKER_ATOM_PACKAGER(DEV_FAMILY_ENUM family)
    : family(family), track_address_stall(false) {
  build_port_types();
}

// A null `info` gives a value-initialized family and no stall tracking. Otherwise stalls are
// tracked only if the device data has a valid entry for the built-in stall and that entry is
// false; validity is tested before the value is read.
CUT_RAM_CHECKER_ATOM_PACKAGER::CUT_RAM_CHECKER_ATOM_PACKAGER(DEV_BASIC_INFO* info)
    : family(info ? info->get_family_enum() : DEV_FAMILY_ENUM{}),
      track_address_stall(info && info->is_valid_bool_enum(DEV_BASIC_BOOL_RAM_ADDRESS_STALL_BUILT_IN) &&
                          !info->get_bool_data(DEV_BASIC_BOOL_RAM_ADDRESS_STALL_BUILT_IN)) {
  build_port_types();
}

// Builds the two lists that the comparisons use: the data-in types serve as an exclusion list, the
// control types as an inclusion list.
void CUT_RAM_CHECKER_ATOM_PACKAGER::build_port_types() {
  datain_port_types = {DB_IPORT_83, DB_IPORT_95, DB_IPORT_173, DB_IPORT_174};
  control_port_types = {DB_CLOCK0, DB_CLOCK1};
  // The same choice of clears as in collect_control_signals. Clock enables 2 and 3 are compared
  // only for families without the trait.
  if (has_aclr_and_sclr(family)) {
    control_port_types.insert(control_port_types.end(), {DB_IPORT_CLEAR, DB_IPORT_SCLR});
  } else {
    control_port_types.insert(control_port_types.end(),
                              {DB_IPORT_39, DB_IPORT_40, DB_IPORT_CLOCK_ENABLE2, DB_IPORT_CLOCK_ENABLE3});
  }
  control_port_types.insert(control_port_types.end(), {DB_IPORT_CLOCK_ENABLE0, DB_IPORT_CLOCK_ENABLE1});
}

bool CUT_RAM_CHECKER_ATOM_PACKAGER::package_atom_data(CDB_ATOM_NODE* atom, CUT_RAM_PACKING_CHECKER_SLICE_INFO* slice) {
  // An atom that is no RAM is refused before the slice is touched, so the slice keeps its former
  // contents.
  if (!atom->is_ram()) return false;
  // The slice keeps pointers to the atom and, further down, to its terms, so they must live as
  // long as these are used.
  slice->atom = atom;
  slice->node_id = atom->get_id();
  for (CDB_RAM_PORT_ENUM port : {CDB_RAM_PORT_A, CDB_RAM_PORT_B}) {
    slice->set_ram_mode(CUT_RAM_UTIL::get_ram_mode(atom, port), port);
    slice->set_first_address(CUT_RAM_UTIL::get_first_address(atom, port), port);
    slice->set_last_address(CUT_RAM_UTIL::get_last_address(atom, port), port);
    slice->set_address_width(CUT_RAM_UTIL::get_address_width(atom, port), port);
    slice->set_byte_ena_mask_width(CUT_RAM_UTIL::get_byte_enable_mask_width(atom, port), port);
    slice->set_data_width(CUT_RAM_UTIL::get_data_width(atom, port), port);
    slice->set_logical_width(CUT_RAM_UTIL::get_logical_width(atom, port), port);
    slice->set_logical_depth(CUT_RAM_UTIL::get_logical_depth(atom, port), port);
    // Without tracking, the slice's stall fields are not written at all.
    if (track_address_stall) {
      DB_INPUT_PORT_TYPE const stall = port == CDB_RAM_PORT_A ? DB_IPORT_94 : DB_IPORT_106;
      slice->set_address_stall(cdb_is_connected(atom->get_input_term_by_type(stall)), port);
    }
  }
  slice->set_block_type(CUT_RAM_UTIL::get_block_type(atom));
  slice->set_mixed_port_feed_through_mode(CUT_RAM_UTIL::get_mixed_port_feed_through_mode(atom));
  // Every connected input except data-in goes into this list, addresses included and not just
  // clocks and clears.
  std::vector<CDB_ATOM_ITERM*> control_terms;
  for (CDB_ATOM_ITERM* term : atom->iterms())
    if (cdb_is_connected(term) && !is_listed(datain_port_types, term->get_port_type())) control_terms.push_back(term);
  slice->set_iterms(control_terms);
  slice->set_intrinsic_rom(CUT_RAM_UTIL::is_intrinsic_rom(atom));
  return true;
}

bool CUT_RAM_CHECKER_ATOM_PACKAGER::package_atom_control_signal_data(CDB_ATOM_NODE* first, CDB_ATOM_NODE* second,
                                                                     CUT_RAM_PACKING_CHECKER_CONTROL_SIGNAL_INFO* info) {
  // Both atoms are tested before `info` is written, so a refusal leaves it unchanged.
  if (!first->is_ram() || !second->is_ram()) return false;
  info->node_id_1 = first->get_id();
  info->node_id_2 = second->get_id();
  CUT_UTIL const util(family, nullptr);
  CONTROL_SIGNALS signals;
  PAIRS first_positions, second_positions;
  std::uint32_t first_clocks = 0, second_clocks = 0;
  // Both calls fill the same `signals`, which makes its sizes the distinct counts over the two
  // atoms, while the clocks are counted apart. If the first atom uses (c0, e0) and (c1, e1) and
  // the second only (c0, e0), there are 2 pairs, with 2 clocks and 1 clock.
  collect_control_signals(family, util, first, signals, first_positions, &first_clocks);
  collect_control_signals(family, util, second, signals, second_positions, &second_clocks);
  info->num_clock_enable_pairs = static_cast<std::uint32_t>(signals.distinct_pairs.size());
  info->num_clears = static_cast<std::uint32_t>(signals.clears.size());
  info->num_clocks_1 = first_clocks;
  info->num_clocks_2 = second_clocks;
  // The two flags differ in reach: the first compares everything but data-in, the second only the
  // clocks, clears and enables in control_port_types.
  info->non_datain_inputs_match = all_inputs_match(first, second, datain_port_types, true);
  info->control_inputs_match = all_inputs_match(first, second, control_port_types, false);
  return true;
}

bool CUT_RAM_CHECKER_ATOM_PACKAGER::all_inputs_match(CDB_ATOM_NODE const* first, CDB_ATOM_NODE const* second,
                                                     std::vector<DB_INPUT_PORT_TYPE> const& types, bool exclude) const {
  // Both directions are needed. If only the second atom has a clear, the first search finds
  // nothing wrong and the second one answers false.
  return inputs_found_on(first, second, types, exclude) && inputs_found_on(second, first, types, exclude);
}

bool CUT_RAM_CHECKER_ATOM_PACKAGER::all_non_datain_iterms_match(CDB_ATOM_NODE const* first,
                                                                CDB_ATOM_NODE const* second) const {
  // Gives the same answer as non_datain_inputs_match, but does not check that the atoms are RAMs.
  return all_inputs_match(first, second, datain_port_types, true);
}

// Two atoms may differ in a clock-enable bypass flag unless both register that side of port A on
// the same clock and enable pair. The address side and the output side are judged separately.
bool CUT_RAM_CHECKER_ATOM_PACKAGER::is_ce_bypass_flag_legal_in_packed_mode(CDB_ATOM_NODE const* first,
                                                                           CDB_ATOM_NODE const* second,
                                                                           DEV_ELEMENT_ENUM element) {
  // This element is exempt, whatever the flags say.
  if (element == DEV_ELEMENT_LARGE_EAB) return true;
  CUT_UTIL const util(family, nullptr);
  // The pairs by position are needed here, not the distinct ones, because the mode flags name a
  // clock by its position.
  PAIRS const first_positions = position_pairs(family, util, first);
  PAIRS const second_positions = position_pairs(family, util, second);
  // Turns a mode flag into an index: 1 when the atom uses clock 1 for that side, else 0. Both are
  // valid, as position_pairs answers two entries.
  auto const position = [](CDB_ATOM_NODE const* atom, CDB_RAM_FLAG_ENUM on_clock1) {
    return port_a_has(atom, on_clock1) ? 1 : 0;
  };
  // Positions may differ between the atoms: if the first uses clock 1 and the second clock 0, the
  // pairs still match when they carry equal signals, and the input bypass flags must then agree.
  if (port_a_has(first, CDB_RAM_REG_ADDRESS) && port_a_has(second, CDB_RAM_REG_ADDRESS) &&
      same_pair(first_positions[position(first, CDB_RAM_INPUT_CLOCK1)],
                second_positions[position(second, CDB_RAM_INPUT_CLOCK1)]) &&
      port_a_has(first, CDB_RAM_INPUT_CE_BYPASS) != port_a_has(second, CDB_RAM_INPUT_CE_BYPASS))
    return false;
  // The output side is the last test, so its result can be answered directly.
  if (port_a_has(first, CDB_RAM_REG_DATA_OUT) && port_a_has(second, CDB_RAM_REG_DATA_OUT) &&
      same_pair(first_positions[position(first, CDB_RAM_OUTPUT_CLOCK1)],
                second_positions[position(second, CDB_RAM_OUTPUT_CLOCK1)]))
    return port_a_has(first, CDB_RAM_OUTPUT_CE_BYPASS) == port_a_has(second, CDB_RAM_OUTPUT_CE_BYPASS);
  // Reached when the outputs do not share a registered clock pair; their bypass flags are then
  // free to differ.
  return true;
}
