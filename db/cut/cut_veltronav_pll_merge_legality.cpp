/*
 * Decides whether a vector of IOPLL, reference-clock-input or clock-buffer atoms is alike enough
 * to merge. The is_valid_for_compare overloads say which parameters and ports the comparison of
 * CUT_COMPARE_ATOMS should cover, and are_atoms_equivalent_custom applies the rules that plain
 * equality can't express. Those rules lean on the cut_are_* functions, which hold each atom's
 * driver against that of atoms[0]. Where equivalent drivers suffice, the driving atoms go back to
 * the comparator, so one check can walk upstream through the clock network. A per-thread list of
 * the vectors in progress ends that walk on a cycle.
 */
#include <algorithm>
#include <iterator>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_acf_assignment_util_sys.h"
#include "cut_atom_util_sys.h"
#include "cut_msgr_sys.h"
#include "cut_msgs.h"
#include "cut_signal_sys.h"
#include "cut_veltronav_pll_merge_legality_sys.h"
#include "kerr/kerr_internal_error.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// Run for its side effect during static initialization: the comma expression makes the call and
// then yields 0 for the constant.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

using ATOMS = std::vector<CDB_ATOM_NODE*>;

// The IOPLL inputs the custom stage judges: left out of the same-source and
// partition-source checks of IOPLLs and reference-clock inputs.
constexpr DB_INPUT_PORT_TYPE l_custom_iopll_inputs[] = {
    DB_IPORT_IOPLL_RESET,          DB_IPORT_PLL_REFCLK,      DB_IPORT_14261, DB_IPORT_IOPLL_FBCLK,
    DB_IPORT_IOPLL_FBCLK_EXTERNAL, DB_IPORT_IOPLL_REFCLK_IN, DB_IPORT_14280};

// The compensation mode of IOPLLs that skip the full comparison.
constexpr int l_mode_without_full_compare = 8;

// Both ends count: 372 lies in the range 369 to 372, and 373 does not.
bool in_range(int id, int first, int last) { return id >= first && id <= last; }

// A null terminal counts as unconnected, so the result of iterm_of can be passed straight in.
bool is_connected(CDB_ATOM_ITERM const* iterm) { return iterm && iterm->is_connected(false); }
// Dereferences the terminal unchecked, so callers must have ruled out null first.
CDB_ATOM_OTERM* source_of(CDB_ATOM_ITERM const* iterm) { return iterm->get_source(CDB_TRAVERSE::FLATTEN); }
CDB_ATOM_NODE* source_atom_of(CDB_ATOM_ITERM const* iterm) {
  CDB_ATOM_OTERM* const source = source_of(iterm);
  return source ? source->get_atom() : nullptr;
}

// A null atom is an internal error, but the terminal returned may be null; the callers here put it
// through is_connected before they use it.
CDB_ATOM_ITERM* iterm_of(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned short index) {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  return atom->get_input_term_by_type(port, index);
}

// An unreadable type is an internal error, not a default, since a guessed type could let unlike
// buffers merge.
CDB_CLKBUF_CLOCK_TYPE_ENUM clock_type_of(CDB_ATOM_NODE const* clkbuf) {
  int type = 0;
  if (!cga_current_interface()->get_enum_data(clkbuf, CGA_ENUM_CLOCK_TYPE, &type))
    KINTERNAL_ERROR("Unable to get clock type for a CLKBUF");
  return static_cast<CDB_CLKBUF_CLOCK_TYPE_ENUM>(type);
}

// PERIPHERY is tested first and so beats the wildcard: PERIPHERY with AUTO fails, and so does
// PERIPHERY with PERIPHERY. Otherwise AUTO goes with any type, and two fixed types must be the
// same.
bool clock_types_compatible(CDB_CLKBUF_CLOCK_TYPE_ENUM a, CDB_CLKBUF_CLOCK_TYPE_ENUM b) {
  if (a == CDB_CLKBUF_CLOCK_TYPE_PERIPHERY_CLOCK || b == CDB_CLKBUF_CLOCK_TYPE_PERIPHERY_CLOCK) return false;
  return a == CDB_CLKBUF_CLOCK_TYPE_AUTO || b == CDB_CLKBUF_CLOCK_TYPE_AUTO || a == b;
}

// Whether the name-carrying output of the atom has the merge-blocking assignment on.
bool is_merge_blocked(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_OTERM* const name_term = atom->get_primary_oterm();
  if (!name_term) return false;
  CUT_ACF_ASSIGNMENT_UTIL::FOUND<bool> found;
  CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_BLOCK_MERGE_FROM, true, {}, name_term, &found);
  // If several assignments are found, the first one decides; if none is found, merging is not
  // blocked.
  return !found.empty() && found.front().second;
}

// The source vectors whose comparison is in progress on this thread. The comparison of
// source atoms follows the netlist back; in a clock network with a cycle it meets a
// vector it is already comparing, which then answers false instead of recursing.
thread_local std::vector<ATOMS> t_sources_in_progress;

// Two vectors are the same entry only if they hold the same pointers in the same order, so {P, Q}
// and {Q, P} are tracked apart. If comparing {P, Q} leads back upstream to {P, Q}, the inner call
// returns false and the recursion ends there.
bool are_source_atoms_equivalent(CUT_COMPARE_ATOMS const& comparator, ATOMS& sources) {
  if (std::find(t_sources_in_progress.begin(), t_sources_in_progress.end(), sources) != t_sources_in_progress.end())
    return false;
  // The list keeps its own copy and the comparator gets the caller's vector. Nested calls push
  // onto the list and may reallocate it, which would invalidate a reference to one of its
  // elements.
  t_sources_in_progress.push_back(sources);
  // Removes the entry on each way out, exceptions included. Nested calls have popped theirs by
  // then, so the last element is the one pushed by this call.
  struct POP {
    ~POP() { t_sources_in_progress.pop_back(); }
  } const pop;
  return comparator.are_atoms_equivalent(sources, CUT_COMPARE_CHECK_ALL, nullptr);
}

// Preconditions of several cut_are_all_* functions. An empty vector is an internal error there,
// whereas the compare methods of the class answer true for it.
void check_comparator_and_atoms(CUT_COMPARE_ATOMS const* comparator, ATOMS const& atoms) {
  if (!comparator) KINTERNAL_ERROR("comparator != NULL");
  if (atoms.empty()) KINTERNAL_ERROR("!atom_node_vec.empty()");
}

// The custom stage of IOPLLs: no merge-blocking assignment and merging permitted, the
// full comparison unless skipped, then the reference-clock, input 14272 and LVDS rules.
bool are_iopll_atoms_equivalent(CUT_VELTRONAV_PLL_MERGE_LEGALITY const& self, ATOMS& atoms, CUT_MSGR* msgr,
                                bool refclk_input_needs_exact_source) {
  bool const blocked = is_merge_blocked(atoms[0]);
  bool const permitted = self.check_if_merging_is_permitted(atoms);
  // A refusal ends the stage here, before any difference is looked for or reported.
  if (blocked || !permitted) return false;
  bool result = true;
  int mode = 0;
  bool const mode_read = cga_current_interface()->get_enum_data(atoms[0], CGA_ENUM_COMPENSATION_MODE, &mode);
  // A mode that can't be read skips the full comparison too; the reference-clock rules further
  // down still apply.
  if (mode_read && mode != l_mode_without_full_compare && !cfg_is_on("cut_d10_bootstrap_compare")) {
    // Every stage runs, so a collector receives every difference.
    result = self.are_params_equivalent(atoms, CUT_COMPARE_CHECK_ALL, msgr) && result;
    // The call stands to the left of &&, so it runs even after an earlier stage has failed; with
    // the operands swapped it would be skipped. From the reference clock on, the result comes
    // first and the first failure stops the checks.
    result = self.are_ports_equivalent(atoms, CUT_COMPARE_CHECK_SAME_SOURCE, msgr) && result;
    result = self.are_ports_equivalent(atoms, CUT_COMPARE_CHECK_CONSISTENT_SOURCE, msgr) && result;
    result = self.are_ports_equivalent(atoms, CUT_COMPARE_CHECK_PARTITION_SOURCE, msgr) && result;
    result = self.are_kic_boundries_equivalent(atoms, msgr) && result;
    // is_valid_for_compare takes the reset input out of the same-source and partition-source
    // checks, so its driver is compared here, by exact output terminal and inversion.
    result = cut_are_all_sources_the_exact_same(atoms, DB_IPORT_IOPLL_RESET, 0) && result;
  }
  // The reference clocks may come from different atoms if the comparator finds those equivalent,
  // so this step can lead one level further upstream.
  result = result && cut_are_all_iopll_refclk_sources_equivalent(DB_IPORT_PLL_REFCLK, &self, atoms);
  // With the flag set, the inputs must share one driving output terminal; without it, separate but
  // equivalent drivers will do.
  result = result && (refclk_input_needs_exact_source
                          ? cut_are_all_sources_the_exact_same(atoms, DB_IPORT_IOPLL_REFCLK_IN, 0)
                          : cut_are_all_primary_sources_the_exact_same(&self, atoms, DB_IPORT_IOPLL_REFCLK_IN));
  // With this switch on, a single atom that feeds an LVDS clock tree is enough to refuse the whole
  // vector.
  if (cfg_is_on("cut_disable_iopll_merging_for_lvds"))
    result = result && !self.check_if_iopll_drives_lvds_clk_tree(atoms);
  return result;
}

}  // namespace

CUT_VELTRONAV_PLL_MERGE_LEGALITY::CUT_VELTRONAV_PLL_MERGE_LEGALITY()
    : CUT_COMPARE_ATOMS("veltronav_pll_merge_legality_debug_msg", "veltronav_pll_merge_legality_enable_output_csv",
                        "veltronav_pll_merge_legality_enable_ktl_profiler", "VELTRONAV_PLL",
                        "veltronav_pll_merge_legality", nullptr) {
  debug_output_csv(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, "merge_legality_iopll.csv");
  debug_output_csv(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "merge_legality_du_clkbuf.csv");
}

CUT_VELTRONAV_PLL_MERGE_LEGALITY::~CUT_VELTRONAV_PLL_MERGE_LEGALITY() = default;

bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::is_valid_for_compare(CDB_ATOM_TYPE, CGA_BOOL_DATA_ENUM) const { return true; }

// Id 1 is left out for every atom type. The clock type of a clock buffer is left to
// compare_clkbuf_clock_type, which lets AUTO match a fixed type; a test for equality would reject
// such a pair.
bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::is_valid_for_compare(CDB_ATOM_TYPE type, CGA_ENUM_DATA_ENUM id) const {
  if (id == 1) return false;
  return !(type == CDB_ATOM_DUSKAVEL_CLKBUF_ENUM && id == CGA_ENUM_CLOCK_TYPE);
}

bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::is_valid_for_compare(CDB_ATOM_TYPE, CGA_HDBID_DATA_ENUM id) const {
  return id != 0;
}

// Leaves out ids 369 to 372 for every atom type; 368 and 373 are compared.
bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::is_valid_for_compare(CDB_ATOM_TYPE, CGA_INT_DATA_ENUM id) const {
  return !in_range(id, 369, 372);
}

// Leaves out ids 0 to 3, so 4 is the lowest one above the gap to be compared.
bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::is_valid_for_compare(CDB_ATOM_TYPE, CGA_POINTER_DATA_ENUM id) const {
  return !in_range(id, 0, 3);
}

// Leaves out ids 2 to 5, while 0, 1 and 6 are compared.
bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::is_valid_for_compare(CDB_ATOM_TYPE, CGA_UINT_DATA_ENUM id) const {
  return !in_range(id, 2, 5);
}

bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::is_valid_for_compare(CDB_ATOM_TYPE, CGA_TIME_DATA_ENUM) const { return true; }

// The answer depends on atom type, port and kind of check, not on the port index. The
// consistent-source check covers every port; the exclusions below hold for the same-source and
// partition-source checks, and another kind of check is an internal error.
bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::is_valid_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port, unsigned short,
                                                            CUT_COMPARE_CHECK_TYPE check) const {
  if (check == CUT_COMPARE_CHECK_CONSISTENT_SOURCE) return true;
  if (check != CUT_COMPARE_CHECK_SAME_SOURCE && check != CUT_COMPARE_CHECK_PARTITION_SOURCE)
    KINTERNAL_ERROR("Invalid CUT_COMPARE_CHECK_TYPE");
  if (type == CDB_ATOM_DUSKAVEL_IOPLL_ENUM || type == CDB_ATOM_DUSKAVEL_REFCLK_INPUT_ENUM)
    return std::find(std::begin(l_custom_iopll_inputs), std::end(l_custom_iopll_inputs), port) ==
           std::end(l_custom_iopll_inputs);
  // The clock input is left to the custom stage, where buffers may hang on different IOPLLs as
  // long as those are equivalent.
  if (type == CDB_ATOM_DUSKAVEL_CLKBUF_ENUM) return port != DB_IN_CLK;
  return true;
}

// Picks the rule by the type of the first atom alone, so the vector should hold atoms of one type.
// An empty vector passes, and so does a type that has no rule here.
bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::are_atoms_equivalent_custom(ATOMS& atoms, CUT_MSGR* msgr) const {
  // Read once, at the first call; changing the switch later has no effect on this function.
  static bool const s_refclk_input_needs_exact_source = cfg_is_on("cut_disable_refclk_input_merge_with_pll");
  if (atoms.empty()) return true;
  CDB_ATOM_NODE* const atom = atoms[0];
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  if (atom->is_iopll()) return are_iopll_atoms_equivalent(*this, atoms, msgr, s_refclk_input_needs_exact_source);
  if (atom->is_refclk_input()) return cut_are_all_sources_the_exact_same(atoms, DB_IPORT_REFCLK_INPUT_IN, 0);
  if (atom->is_clkbuf()) {
    // The first failure ends the chain, so the drivers are followed upstream only once the clock
    // types and the kind of driver agree.
    return compare_clkbuf_clock_type(atoms, msgr) && compare_clkbuf_inclk(atoms, msgr) &&
           cut_are_all_clkbuf_inclk_sources_equivalent(this, atoms);
  }
  return true;
}

// Atoms of other types are permitted without a look at the flag. For this type the read must
// succeed and the flag must be true, so an unreadable flag refuses the merge.
bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::check_if_merging_is_permitted(CDB_ATOM_NODE* atom) const {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  if (atom->get_atom_type() != CDB_ATOM_WYVREL_IOPLL_ENUM) return true;
  bool permitted = false;
  return cga_current_interface()->get_bool_data(atom, CGA_BOOL_MERGING_PERMITTED, &permitted) && permitted;
}

bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::check_if_merging_is_permitted(ATOMS const& atoms) const {
  // A lone atom has nothing to merge with, so its flag is not read.
  if (atoms.size() < 2) return true;
  return std::all_of(atoms.begin(), atoms.end(),
                     [&](CDB_ATOM_NODE* atom) { return check_if_merging_is_permitted(atom); });
}

bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::check_if_iopll_drives_lvds_clk_tree(ATOMS& atoms) const {
  ATOMS trees;
  return std::any_of(atoms.begin(), atoms.end(), [&](CDB_ATOM_NODE* atom) {
    // The vector is reused for all atoms and emptied first, so the test below sees the trees found
    // for this atom alone.
    trees.clear();
    CUT_ATOM_UTIL::get_atoms_via_atom_oterm_iterm_type(atom, DB_OPORT_IOPLL_LVDS_CLKOUT, DB_IPORT_LVDS_CLOCK_TREE_IN,
                                                       CDB_ATOM_LVDS_CLOCK_TREE_ENUM, &trees, CDB_TRAVERSE::FLATTEN);
    return std::any_of(trees.begin(), trees.end(),
                       [](CDB_ATOM_NODE* tree) { return tree && tree->is_lvds_clock_tree(); });
  });
}

// Holds each later buffer against the first one, so a single buffer passes whatever its type,
// PERIPHERY included.
bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::compare_clkbuf_clock_type(ATOMS const& atoms, CUT_MSGR* msgr) const {
  if (atoms.empty()) return true;
  CDB_CLKBUF_CLOCK_TYPE_ENUM const type0 = clock_type_of(atoms[0]);
  bool result = true;
  for (std::size_t b = 1; b < atoms.size(); ++b) {
    if (clock_types_compatible(type0, clock_type_of(atoms[b]))) continue;
    result = false;
    if (!msgr) return false;
  }
  return result;
}

// Compares the clock inputs with that of the first buffer. The answer is the same with and without
// a collector; the collector only makes the loop go on, so that it can report each buffer that
// differs.
bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::compare_clkbuf_inclk(ATOMS const& atoms, CUT_MSGR* msgr) const {
  if (atoms.empty()) return true;
  CUT_SIGNAL signal0;
  CDB_ATOM_ITERM* const iterm0 = find_signal_for_clkbuf_inclk(&signal0, atoms[0]);
  bool const pll0 = check_if_output_counter_drives_iterm(iterm0);
  MSG_POST* error = nullptr;
  bool result = true;
  for (std::size_t b = 1; b < atoms.size(); ++b) {
    CUT_SIGNAL signal;
    CDB_ATOM_ITERM* const iterm = find_signal_for_clkbuf_inclk(&signal, atoms[b]);
    // Either both inputs are driven by an IOPLL or neither is. For IOPLLs that is enough here:
    // buffers on PLL A and PLL B match, and cut_are_all_clkbuf_inclk_sources_equivalent settles
    // later whether A and B are equivalent. Other drivers must give equal signals. A PLL against
    // an ordinary pin fails on the first half.
    bool const match = pll0 == check_if_output_counter_drives_iterm(iterm) && (pll0 || signal0.is_equal_to(signal));
    if (match) continue;
    result = false;
    if (!msgr) return false;
    // Made at the first mismatch, with the first buffer's source as the line to compare against.
    // If the second and third of three buffers differ from it, the error ends up with three
    // sub-messages.
    if (!error) {
      error = MSG_CUT::E::COMPARE_ATOMS_PORT_SAME_SOURCE_ERROR(
          CDB_ATOM_NODE::static_get_input_port_string(atoms[0]->get_atom_type(), DB_IN_CLK));
      error->add_sub_msg(create_port_source_info_msg(atoms[0], iterm0));
    }
    error->add_sub_msg(create_port_source_info_msg(atoms[b], iterm));
  }
  if (error) msgr->add(error);
  return result;
}

// Fills the caller's signal, which must not be null, and returns the terminal as well, because the
// IOPLL test and the message both need it.
CDB_ATOM_ITERM* CUT_VELTRONAV_PLL_MERGE_LEGALITY::find_signal_for_clkbuf_inclk(CUT_SIGNAL* signal,
                                                                               CDB_ATOM_NODE const* atom) const {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  CDB_ATOM_ITERM* const iterm = atom->get_input_term_by_type(DB_IN_CLK, 0);
  signal->initialize_from_iterm(iterm);
  return iterm;
}

// Looks at the type of the driving atom, not at which of its outputs is used. A missing terminal,
// or one without a source, counts as not driven by a PLL.
bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::check_if_output_counter_drives_iterm(CDB_ATOM_ITERM const* iterm) const {
  if (!iterm) return false;
  CDB_ATOM_NODE const* const source = source_atom_of(iterm);
  return source && source->is_iopll();
}

MSG_I* CUT_VELTRONAV_PLL_MERGE_LEGALITY::create_port_source_info_msg(CDB_ATOM_NODE* atom,
                                                                     CDB_ATOM_ITERM const* iterm) const {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  std::string source;
  find_iterm_source_and_string(&source, iterm);
  MSG_I* const info = MSG_CUT::I::COMPARE_ATOMS_PORT_SOURCE_INFO(atom->get_string_hpath(), source);
  // The locations are those of the buffer itself, not of the atom that drives it.
  CUT_MSGR::add_locations(info, atom);
  return info;
}

// There are two signs of a side clock: the terminal is marked as a periphery clock, or it sits on
// a clock buffer of type PERIPHERY. The mark is tried first and settles the matter alone.
bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::check_if_destination_is_side_clock(CDB_ATOM_ITERM* iterm) const {
  if (!iterm) KINTERNAL_ERROR("iterm != NULL");
  if (iterm->get_global_type() == CDB_ATOM_ITERM_GLOBAL_TYPE_PERIPHERY_CLOCK) return true;
  CDB_ATOM_NODE const* const atom = iterm->get_atom();
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  return atom->is_clkbuf() && clock_type_of(atom) == CDB_CLKBUF_CLOCK_TYPE_PERIPHERY_CLOCK;
}

bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::check_if_output_counter_drives_side_clock(CDB_ATOM_NODE* atom) const {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  CDB_ATOM_OTERM* const output = atom->get_output_term_by_type(DB_OPORT_4436, 0);
  // An atom without this output answers true, while one whose output has no fanout answers false.
  if (!output) return true;
  for (CDB_ATOM_ITERM* destination : output->fanout(CDB_TRAVERSE::FLATTEN))
    if (check_if_destination_is_side_clock(destination)) return true;
  return false;
}

bool CUT_VELTRONAV_PLL_MERGE_LEGALITY::check_if_any_output_counter_drives_side_clock(ATOMS const& atoms) const {
  return std::any_of(atoms.begin(), atoms.end(),
                     [&](CDB_ATOM_NODE* atom) { return check_if_output_counter_drives_side_clock(atom); });
}

// Null stands for three cases: no terminal, an unconnected one, and one without a source.
CDB_ATOM_NODE* cut_get_iterm_source_atom(CDB_ATOM_ITERM* iterm) {
  return is_connected(iterm) ? source_atom_of(iterm) : nullptr;
}

// Looks at the first fanout only; null means that there is no output or that it drives nothing.
CDB_ATOM_NODE* cut_get_oterm_destination_atom(CDB_ATOM_OTERM* oterm) {
  CDB_ATOM_ITERM* const first = oterm ? oterm->get_first_fanout(CDB_TRAVERSE::FLATTEN) : nullptr;
  return first ? first->get_atom() : nullptr;
}

// An open input matches only another open input. Connected ones must share the very output
// terminal and the inversion, so two outputs of the same PLL count as different sources.
bool cut_are_iterms_sources_the_exact_same(CDB_ATOM_ITERM* a, CDB_ATOM_ITERM* b) {
  if (!is_connected(a)) return !is_connected(b);
  return is_connected(b) && source_of(a) == source_of(b) && a->is_inverted() == b->is_inverted();
}

// The first atom is the reference and is also tested against itself, so a single atom passes. An
// empty vector has no reference and is an internal error.
bool cut_are_all_sources_the_exact_same(ATOMS& atoms, DB_INPUT_PORT_TYPE port, unsigned short index) {
  if (atoms.empty()) KINTERNAL_ERROR("!atom_node_vec.empty()");
  CDB_ATOM_ITERM* const reference = iterm_of(atoms[0], port, index);
  return std::all_of(atoms.begin(), atoms.end(), [&](CDB_ATOM_NODE* atom) {
    return cut_are_iterms_sources_the_exact_same(reference, iterm_of(atom, port, index));
  });
}

// Compares one pair of inputs, which may be different ports, and accepts distinct drivers.
// Connection, inversion, presence of a source and usage of the driving output are checked first,
// so the recursive comparison runs only for pairs that agree in all of them.
bool cut_are_sources_equivalent(CUT_COMPARE_ATOMS const* comparator, CDB_ATOM_NODE* atom_a, DB_INPUT_PORT_TYPE port_a,
                                unsigned short index_a, CDB_ATOM_NODE* atom_b, DB_INPUT_PORT_TYPE port_b,
                                unsigned short index_b) {
  if (!comparator) KINTERNAL_ERROR("comparator != NULL");
  CDB_ATOM_ITERM* const a = iterm_of(atom_a, port_a, index_a);
  CDB_ATOM_ITERM* const b = iterm_of(atom_b, port_b, index_b);
  if (!is_connected(a) || !is_connected(b)) return !is_connected(a) && !is_connected(b);
  if (a->is_inverted() != b->is_inverted()) return false;
  CDB_ATOM_NODE* const source_a = source_atom_of(a);
  CDB_ATOM_NODE* const source_b = source_atom_of(b);
  if (!source_a || !source_b) return !source_a && !source_b;
  // Both source atoms are known to be non-null, so neither source_of call can return null here.
  if (source_of(a)->get_any_usage_as() != source_of(b)->get_any_usage_as()) return false;
  ATOMS sources{source_a, source_b};
  return are_source_atoms_equivalent(*comparator, sources);
}

// Equivalent drivers are enough, despite the name: each atom is paired with atoms[0] and judged by
// cut_are_sources_equivalent, so two separate driver atoms pass if the comparator accepts them.
bool cut_are_all_primary_sources_the_exact_same(CUT_COMPARE_ATOMS const* comparator, ATOMS& atoms,
                                                DB_INPUT_PORT_TYPE port) {
  if (atoms.empty()) KINTERNAL_ERROR("!atom_node_vec.empty()");
  return std::all_of(atoms.begin(), atoms.end(), [&](CDB_ATOM_NODE* atom) {
    if (!atom) KINTERNAL_ERROR("atom != NULL");
    return cut_are_sources_equivalent(comparator, atoms[0], port, 0, atom, port, 0);
  });
}

// Collects one driver per atom and has them compared in a single call, not pair by pair.
bool cut_are_all_sources_equivalent(CUT_COMPARE_ATOMS const* comparator, ATOMS& atoms, DB_INPUT_PORT_TYPE port,
                                    unsigned short index) {
  check_comparator_and_atoms(comparator, atoms);
  CDB_ATOM_ITERM* const reference = iterm_of(atoms[0], port, index);
  CDB_ATOM_NODE* const reference_source = is_connected(reference) ? source_atom_of(reference) : nullptr;
  // Without a driver on the first atom there is nothing to give the comparator, so the exact test
  // asks the other atoms to be undriven in the same way.
  if (!reference_source) return cut_are_all_sources_the_exact_same(atoms, port, index);
  ATOMS sources;
  sources.reserve(atoms.size());
  for (CDB_ATOM_NODE* atom : atoms) {
    CDB_ATOM_ITERM* const iterm = iterm_of(atom, port, index);
    CDB_ATOM_NODE* const source = is_connected(iterm) ? source_atom_of(iterm) : nullptr;
    // A non-null source implies a non-null terminal, so is_inverted can be called. The types must
    // agree because the custom stage picks its rule from the first atom and would apply it to a
    // mixed vector as a whole.
    if (!source || iterm->is_inverted() != reference->is_inverted() ||
        source->get_atom_type() != reference_source->get_atom_type())
      return false;
    // A shared driver is added once per atom: two buffers on PLL A give {A, A}.
    sources.push_back(source);
  }
  return are_source_atoms_equivalent(*comparator, sources);
}

bool cut_are_all_iopll_refclk_sources_equivalent(DB_INPUT_PORT_TYPE port, CUT_COMPARE_ATOMS const* comparator,
                                                 ATOMS& atoms) {
  check_comparator_and_atoms(comparator, atoms);
  if (cut_get_iterm_source_atom(iterm_of(atoms[0], port, 0)))
    return cut_are_all_sources_equivalent(comparator, atoms, port, 0);
  return cut_are_all_sources_the_exact_same(atoms, port, 0);
}

bool cut_are_all_clkbuf_inclk_sources_equivalent(CUT_COMPARE_ATOMS const* comparator, ATOMS& atoms) {
  check_comparator_and_atoms(comparator, atoms);
  CDB_ATOM_NODE const* const source = cut_get_iterm_source_atom(iterm_of(atoms[0], DB_IN_CLK, 0));
  // An IOPLL driver opens the way upstream, so buffers on separate PLLs can merge if the PLLs are
  // equivalent. With another driver, or none, the inputs must match exactly.
  if (source && source->is_iopll()) return cut_are_all_sources_equivalent(comparator, atoms, DB_IN_CLK, 0);
  return cut_are_all_sources_the_exact_same(atoms, DB_IN_CLK, 0);
}

// The comparator must be non-null but takes no further part: the drivers have to be identical, and
// nothing upstream is compared.
bool cut_are_all_fpll_refclk_sources_equivalent(CUT_COMPARE_ATOMS const* comparator, ATOMS& atoms) {
  check_comparator_and_atoms(comparator, atoms);
  return cut_are_all_sources_the_exact_same(atoms, DB_IPORT_REFCLK_DIVIDER_REFCLK_IN, 0);
}

bool cut_are_all_fpll_reconfig_sources_equivalent(CUT_COMPARE_ATOMS const* comparator, ATOMS& atoms) {
  check_comparator_and_atoms(comparator, atoms);
  return cut_are_all_sources_the_exact_same(atoms, DB_IPORT_FPLL_RECONFIG, 0);
}

// Requires the outputs to lead to the very same atom, judged by the first fanout of each. The
// comparator is only checked for null. Atoms whose outputs all drive nothing agree, since each
// destination is then null.
bool cut_are_all_iopll_destination_output_equivalent(DB_OUTPUT_PORT_TYPE port, CUT_COMPARE_ATOMS const* comparator,
                                                     ATOMS& atoms) {
  check_comparator_and_atoms(comparator, atoms);
  auto const destination = [port](CDB_ATOM_NODE* atom) {
    if (!atom) KINTERNAL_ERROR("atom != NULL");
    return cut_get_oterm_destination_atom(atom->get_output_term_by_type(port, 0));
  };
  CDB_ATOM_NODE* const reference = destination(atoms[0]);
  return std::all_of(atoms.begin(), atoms.end(), [&](CDB_ATOM_NODE* atom) { return destination(atom) == reference; });
}
