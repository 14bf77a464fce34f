// The CMU fractional PLL group: collects the output counters of the generic PLLs on one
// feedback clock, moves their parameters, assignments and ports onto one CMU fractional
// PLL atom fed by a reference-clock select atom, and writes both atoms' register settings.
#include "cut_duskavel_cmu_fpll_group.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_pll_enums.h"
#include "cdb_atom_oterm_sys.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

// create_nodes and set_cmu_pll_vco_clock_frequency raise an error above this limit, while
// parameter_source and move_parameters clamp to it.
constexpr std::size_t MAX_OUTPUT_COUNTERS = 4;

// The parameters one output counter takes from its generic PLL; the CMU atom's counters
// are the IOPLL's first four.
struct COUNTER_PARAMETERS {
  // These are ids of parameters on the destination atom, not values. The ids read from the generic
  // PLL are the same for every counter.
  CGA_TIME_DATA_ENUM output_clock_frequency;
  CGA_TIME_DATA_ENUM phase_shift;
  CGA_INT_DATA_ENUM duty_cycle;
};

// Each entry of the included .def file expands to one row through the macro, which drops the name
// and global arguments. Row order matters, since the row number is the counter index used in
// move_parameters.
constexpr COUNTER_PARAMETERS ALL_COUNTER_PARAMETER_IDS[] = {
#define CUT_IOPLL_COUNTER_PARAMETERS(frequency, phase, duty, name, global) \
  {CGA_TIME_##frequency, CGA_TIME_##phase, CGA_INT_##duty},
#include "cut_iopll_counter_parameters.def"
};
// A longer table is fine, as the extra rows are not read; a shorter one would let move_parameters
// index past its end.
static_assert(std::size(ALL_COUNTER_PARAMETER_IDS) >= MAX_OUTPUT_COUNTERS);

// Null gives false, so the constructor can pass last_visited even when the walk visited nothing.
bool is_generic_pll(CDB_ATOM_NODE const* atom) { return atom && atom->get_atom_type() == CDB_ATOM_VELTRONAV_PLL_ENUM; }

}  // namespace

// Membership is settled here, and the later steps depend on it: the order in which the walk finds
// counters becomes their index on the CMU atom, for parameters and output ports alike.
// create_nodes must then run before the move, connect and set steps, which look up the new atoms.
CUT_DUSKAVEL_CMU_FPLL_GROUP::CUT_DUSKAVEL_CMU_FPLL_GROUP(CDB_ATOM_NODE* generic_pll_atom_node)
    : CUT_GENERIC_PLL_GROUP(generic_pll_atom_node) {
  trace_step("CUT_DUSKAVEL_CMU_FPLL_GROUP::CUT_DUSKAVEL_CMU_FPLL_GROUP()...");
  if (!m_master_generic_pll_atom_node) return;
  // The search goes up from the master's feedback input to its driver, then down that driver's
  // fanout, which reaches the other PLLs on the same feedback clock.
  CDB_ATOM_OTERM* feedback_source =
      m_master_generic_pll_atom_node->get_input_term_by_type(DB_IPORT_FBCLK, 0)->get_source(CDB_TRAVERSE::FLATTEN);
  CDB_ATOM_NODE* last_visited = nullptr;
  for (CDB_ATOM_ITERM* fanout : feedback_source->fanout(CDB_TRAVERSE::FLATTEN)) {
    // This records every atom visited, not just PLLs, which is why the fallback below tests the
    // type again.
    last_visited = fanout->get_atom();
    collect_member(last_visited);
  }
  if (!m_output_counters.empty()) return;
  // A group whose outputs drive nothing keeps one counter: the walk's last atom when it
  // is a generic PLL, else the master.
  m_output_counters.push_back(is_generic_pll(last_visited) ? last_visited : m_master_generic_pll_atom_node);
}

void CUT_DUSKAVEL_CMU_FPLL_GROUP::collect_member(CDB_ATOM_NODE* atom) {
  trace_feedback_fanout(atom);
  if (!is_generic_pll(atom)) return;
  CDB_ATOM_OTERM* locked = atom->get_output_term_by_type(DB_OPORT_LOCKED, 0);
  // The locked output is collected before the output clock is examined, so a PLL whose clock
  // drives nothing can still contribute its locked signal. The two lists may therefore differ in
  // length and members.
  if (locked && locked->has_fanout(CDB_TRAVERSE::FLATTEN)) m_locked_oterms.push_back(locked);
  CDB_ATOM_OTERM* outclk = atom->get_output_term_by_type(DB_OPORT_PLL_OUTCLK, 0);
  if (!outclk || !outclk->has_fanout(CDB_TRAVERSE::FLATTEN)) return;
  // Fanout alone is not enough: the PLL becomes a counter only when the trace of its output clock
  // returns a count above zero.
  if (trace_output_clock_fanout(outclk) > 0) m_output_counters.push_back(atom);
}

CDB_ATOM_NODE* CUT_DUSKAVEL_CMU_FPLL_GROUP::create_nodes() {
  trace_step("CUT_DUSKAVEL_CMU_FPLL_GROUP::create_nodes()...");
  if (!m_master_generic_pll_atom_node) return nullptr;
  // Refused before any atom is made: the CMU atom has no output for a fifth counter.
  if (m_output_counters.size() > MAX_OUTPUT_COUNTERS) KINTERNAL_ERROR("The API only support 4 PLL output counters");
  // Both atoms are created from the master. Only the CMU atom is returned; later steps get the
  // select atom through its accessor.
  CDB_ATOM_NODE* cmu = create_node(m_master_generic_pll_atom_node, CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM);
  create_node(m_master_generic_pll_atom_node, CDB_ATOM_DUSKAVEL_CMU_FPLL_REFCLK_SELECT_ENUM);
  return cmu;
}

CDB_ATOM_NODE* CUT_DUSKAVEL_CMU_FPLL_GROUP::cmu_fpll_atom_node() const {
  return get_family_atom_node(CDB_ATOM_CMU_FPLL_ENUM, 0);
}

CDB_ATOM_NODE* CUT_DUSKAVEL_CMU_FPLL_GROUP::cmu_fpll_refclk_select_atom_node() const {
  return get_family_atom_node(CDB_ATOM_DUSKAVEL_CMU_FPLL_REFCLK_SELECT_ENUM, 0);
}

// Picks the last counter that fits: with three counters it returns index 2, and with six, min(6,
// 4) - 1 gives index 3. The empty case is handled first because subtracting 1 from an unsigned
// zero would wrap to a huge index.
CDB_ATOM_NODE* CUT_DUSKAVEL_CMU_FPLL_GROUP::parameter_source() const {
  if (m_output_counters.empty()) return m_master_generic_pll_atom_node;
  return m_output_counters[std::min(m_output_counters.size(), MAX_OUTPUT_COUNTERS) - 1];
}

void CUT_DUSKAVEL_CMU_FPLL_GROUP::move_parameters() {
  trace_step("CUT_DUSKAVEL_CMU_FPLL_GROUP::move_parameters()...");
  CDB_ATOM_NODE* cmu = cmu_fpll_atom_node();
  CDB_ATOM_NODE* master = get_generic_pll_atom_node(static_cast<CDB_ATOM_NODE const*>(cmu), 0);
  // The reference frequency comes from the master alone, whereas the output settings below come
  // from each counter's own PLL.
  move_parameter(master, cmu, CGA_TIME_REFERENCE_CLOCK_FREQUENCY);
  std::size_t const handled = std::min(m_output_counters.size(), MAX_OUTPUT_COUNTERS);
  for (std::size_t i = 0; i < handled; ++i) {
    CDB_ATOM_NODE* generic_pll_atom_node = m_output_counters[i];
    KASSERT(generic_pll_atom_node != NULL);
    COUNTER_PARAMETERS const& ids = ALL_COUNTER_PARAMETER_IDS[i];
    // The source id stays fixed while the destination id changes with the row, so the second
    // counter's output frequency lands in the parameter named by row 1.
    move_parameter(generic_pll_atom_node, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, cmu, ids.output_clock_frequency);
    move_parameter(generic_pll_atom_node, CGA_TIME_PHASE_SHIFT, cmu, ids.phase_shift);
    move_parameter(generic_pll_atom_node, CGA_INT_DUTY_CYCLE, cmu, ids.duty_cycle);
  }
  // The CMU atom takes one compensation mode and one feedback option, so both are read from a
  // single PLL rather than from each counter.
  CDB_ATOM_NODE* generic_pll_atom_node = parameter_source();
  move_assignment(generic_pll_atom_node, cmu, ACF_VARIABLE_PLL_COMPENSATION_MODE);
  move_assignment(generic_pll_atom_node, cmu, ACF_VARIABLE_PLL_FEEDBACK_OPTION);
}

void CUT_DUSKAVEL_CMU_FPLL_GROUP::move_ports() {
  trace_step("CUT_DUSKAVEL_CMU_FPLL_GROUP::move_ports()...");
  CDB_ATOM_NODE* cmu = cmu_fpll_atom_node();
  CDB_ATOM_NODE* select = cmu_fpll_refclk_select_atom_node();
  CDB_ATOM_NODE* master = get_generic_pll_atom_node(static_cast<CDB_ATOM_NODE const*>(cmu), 0);
  // The reference clock goes to the select atom, not to the CMU atom; connect_ports later joins
  // the select atom's output to the CMU atom's reference input.
  move_port(master, DB_IPORT_PLL_REFCLK, 0, select, DB_IPORT_PLL_REFCLK, 0);
  move_port(master, DB_IPORT_PLL_RST, 0, cmu, DB_IPORT_IOPLL_RESET, 0);
  move_port(master, DB_IPORT_FBCLK, 0, cmu, DB_IPORT_IOPLL_FBCLK, 0);
  move_port(master, DB_OPORT_PLL_FBOUTCLK, 0, cmu, DB_OPORT_IOPLL_FBOUT, 0);
  // The result is kept so that the warning about a missing locked port is posted after the output
  // clocks have moved.
  bool const locked_moved = move_locked_ports(master, m_locked_oterms, cmu, DB_OPORT_IOPLL_LOCKED);
  std::uint16_t index = 0;
  // Output numbers follow the same list order as the rows in move_parameters, so counter i keeps
  // its clock port and its settings together. This loop has no clamp and relies on create_nodes
  // having refused more than four counters.
  for (CDB_ATOM_NODE* counter : m_output_counters)
    move_port(counter, DB_OPORT_PLL_OUTCLK, 0, cmu, DB_OPORT_PLL_OUTCLK, index++);
  if (!locked_moved) post_locked_missing_warning(master);
}

void CUT_DUSKAVEL_CMU_FPLL_GROUP::connect_ports() {
  trace_step("CUT_DUSKAVEL_CMU_FPLL_GROUP::connect_ports()...");
  connect_port(cmu_fpll_refclk_select_atom_node(), DB_OPORT_PLL_OUTCLK, 0, cmu_fpll_atom_node(), DB_IPORT_PLL_REFCLK,
               0);
}

void CUT_DUSKAVEL_CMU_FPLL_GROUP::set_parameters() {
  // The locals share the accessors' names, so this-> is needed to reach the functions from within
  // their own initialisers.
  CDB_ATOM_NODE* cmu_fpll_atom_node = this->cmu_fpll_atom_node();
  CDB_ATOM_NODE* cmu_fpll_refclk_select_atom_node = this->cmu_fpll_refclk_select_atom_node();
  CDB_ATOM_NODE* master = get_generic_pll_atom_node(static_cast<CDB_ATOM_NODE const*>(cmu_fpll_atom_node), 0);
  trace_step("CUT_DUSKAVEL_CMU_FPLL_GROUP::set_parameters()...");
  CGA_INTERFACE* store = cga_current_interface();
  // A false result from set_enum_data is treated as an internal error, and the message repeats the
  // failed call so the rejected setting can be identified.
  if (!store->set_enum_data(cmu_fpll_refclk_select_atom_node, CGA_ENUM_CMU_FPLL_PLL_CLKIN_0_SRC,
                            CDB_CMU_FPLL_PLL_CLKIN_0_SRC_PLL_CLKIN_0_SRC_LVPECL)) {
    KINTERNAL_ERROR(
        "cga_current_interface()->set_enum_data(cmu_fpll_refclk_select_atom_node, CGA_ENUM_CMU_FPLL_PLL_CLKIN_0_SRC, "
        "CDB_CMU_FPLL_PLL_CLKIN_0_SRC_PLL_CLKIN_0_SRC_LVPECL)");
  }
  if (!store->set_enum_data(cmu_fpll_refclk_select_atom_node, CGA_ENUM_CMU_FPLL_REFCLK_SELECT0,
                            CDB_REFCLK_SELECT_LVPECL)) {
    KINTERNAL_ERROR(
        "cga_current_interface()->set_enum_data(cmu_fpll_refclk_select_atom_node, CGA_ENUM_CMU_FPLL_REFCLK_SELECT0, "
        "CDB_REFCLK_SELECT_LVPECL)");
  }
  set_cmu_pll_vco_clock_frequency(master, cmu_fpll_atom_node);
  set_cmu_pll_refclk_select_parameters(cmu_fpll_refclk_select_atom_node);
  set_cmu_pll_parameters(cmu_fpll_atom_node);
}

void CUT_DUSKAVEL_CMU_FPLL_GROUP::set_cmu_pll_vco_clock_frequency(CDB_ATOM_NODE* master_generic_pll_atom_node,
                                                                  CDB_ATOM_NODE* cmu_fpll_atom_node) {
  if (m_output_counters.size() > MAX_OUTPUT_COUNTERS) KINTERNAL_ERROR("The API only support 4 PLL output counters");
  KASSERT(master_generic_pll_atom_node != NULL);
  // A vector of plain pointers does not convert to a vector of pointers to const, so a new one is
  // built from the range. Only the pointers are copied, not the PLL atoms. The final string is the
  // call text for error reporting.
  set_vco_clock_frequency(master_generic_pll_atom_node,
                          std::vector<CDB_ATOM_NODE const*>(m_output_counters.begin(), m_output_counters.end()),
                          cmu_fpll_atom_node,
                          "cga_current_interface()->set_time_data(cmu_fpll_atom_node, CGA_TIME_VCO_FREQUENCY, "
                          "*time_legal_values.begin())");
}

// This and set_cmu_pll_parameters share write_register_settings; the block value selects which
// settings apply, so it must match the kind of atom passed.
void CUT_DUSKAVEL_CMU_FPLL_GROUP::set_cmu_pll_refclk_select_parameters(CDB_ATOM_NODE* cmu_fpll_refclk_select_atom_node) {
  write_register_settings(CAL_PLL_BLOCK::CMU_FPLL_REFCLK_SELECT, cmu_fpll_refclk_select_atom_node);
}

void CUT_DUSKAVEL_CMU_FPLL_GROUP::set_cmu_pll_parameters(CDB_ATOM_NODE* cmu_fpll_atom_node) {
  write_register_settings(CAL_PLL_BLOCK::CMU_FPLL, cmu_fpll_atom_node);
}
