// The IOPLL group: collects the output counters of the generic PLLs on one feedback
// clock and moves their parameters, assignments and ports onto one IOPLL atom.
#include "cut_duskavel_iopll_group.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "brevant_fmt_sys.h"
#include "cal/pll_generic_pll_converter.h"
#include "cdb/cdb_pll_enums.h"
#include "cfg/cfg.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_msgs.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

// Debug level that has to be enabled before move_output_clocks builds and prints the old-to-new
// name of each output clock.
constexpr MSG_D_LEVEL NAME_MAPPING_LEVEL = 2;
// Bounds the loop in move_parameters and the index into COUNTER_PARAMETER_IDS. With the converter
// switched off, it is also the largest group that create_nodes accepts.
constexpr std::size_t MAX_OUTPUT_COUNTERS = 9;

// Whether the PLL calculator's converter configures the IOPLL; read anew on every call.
bool use_generic_pll_converter() { return cfg_is_on("cut_use_generic_pll_converter", true); }

// The parameters one output counter takes from its generic PLL.
struct COUNTER_PARAMETERS {
  // Each field is the IOPLL-side id, different for each counter. The generic PLL side uses the
  // same five ids whichever counter is being filled.
  CGA_TIME_DATA_ENUM output_clock_frequency;
  CGA_TIME_DATA_ENUM phase_shift;
  CGA_INT_DATA_ENUM duty_cycle;
  CGA_STRING_DATA_ENUM clock_name;
  CGA_BOOL_DATA_ENUM clock_name_global;
};

// Row k belongs to output counter k, so the order of the rows in the .def file is significant. The
// macro pastes the CGA type prefix onto each name, so the .def file lists bare names.
constexpr COUNTER_PARAMETERS COUNTER_PARAMETER_IDS[] = {
#define CUT_IOPLL_COUNTER_PARAMETERS(frequency, phase, duty, name, global) \
  {CGA_TIME_##frequency, CGA_TIME_##phase, CGA_INT_##duty, CGA_STRING_##name, CGA_BOOL_##global},
#include "cut_iopll_counter_parameters.def"
};
// A row added to or removed from the .def file without changing MAX_OUTPUT_COUNTERS stops the
// build here, which keeps COUNTER_PARAMETER_IDS[k] in range for each k below the limit.
static_assert(std::size(COUNTER_PARAMETER_IDS) == MAX_OUTPUT_COUNTERS);

// The IOPLL's compensation_mode for each compensation-mode assignment value.
struct COMPENSATION_MODE {
  // Key of the row. mapped_compensation_mode takes the first match, so a second row with the same
  // key would have no effect.
  ACF_ENUM_VALUE_ENUM assignment;
  int compensation_mode;
};
constexpr COMPENSATION_MODE COMPENSATION_MODES[] = {
    {ACF_ENUM_VALUE_NORMAL, 1},
    {ACF_ENUM_VALUE_DIRECT, 0},
    {ACF_ENUM_VALUE_EXTERNAL_FEEDBACK, 6},
    {ACF_ENUM_VALUE_ZERO_DELAY_BUFFER, 5},
    {ACF_ENUM_VALUE_SOURCE_SYNCHRONOUS, 7},
    {ACF_ENUM_VALUE_LVDS, 4},
};

// The IOPLL inputs tied to VCC, in the order they are made.
constexpr DB_INPUT_PORT_TYPE VCC_TIED_INPUTS[] = {DB_IPORT_14262, DB_IPORT_14263, DB_IPORT_14264, DB_IPORT_14274,
                                                  DB_IPORT_761,   DB_IPORT_2231,  DB_IPORT_14281};

// Scans the table from the top: ACF_ENUM_VALUE_NORMAL gives 1 and ACF_ENUM_VALUE_LVDS gives 4. A
// new assignment value needs a row here before a design can use it.
int mapped_compensation_mode(ACF_ENUM_VALUE_ENUM assignment) {
  auto const* found = std::find_if(std::begin(COMPENSATION_MODES), std::end(COMPENSATION_MODES),
                                   [&](COMPENSATION_MODE const& row) { return row.assignment == assignment; });
  // A value without a row is an internal error; found would otherwise point one past the table
  // when it is read below.
  if (found == std::end(COMPENSATION_MODES)) KINTERNAL_ERROR("Unsupported PLL compensation mode.");
  return found->compensation_mode;
}

// The compensation-mode assignment of the atom's instance name, when it has one.
std::optional<ACF_ENUM_VALUE_ENUM> compensation_mode_assignment(CDB_ATOM_NODE const* atom) {
  // The lookup goes by instance name, so the answer for the IOPLL depends on move_parameters
  // having moved the assignment to it already.
  auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_ENUM>::get_single_option(atom->get_instance_name(),
                                                                             ACF_VARIABLE_PLL_COMPENSATION_MODE, true);
  if (!option) return std::nullopt;
  return option->get_value();
}

// Returns a string by value. Callers that pass c_str() to a print call rely on the temporary
// living until the end of that full expression.
std::string short_hpath(CDB_ATOM_NODE const* atom, HDB_HPATH_FORMAT_TYPE format) {
  return atom->get_instance_name()->get_short_hpath(format);
}

// Takes ownership of the message, so callers must not use the pointer afterwards. Null is accepted
// and posts nothing.
void post_and_delete(MSG_POST* msg) {
  std::unique_ptr<MSG_POST> const owned(msg);
  if (owned) owned->post();
}

}  // namespace

// This order decides the counter numbers. Digits compare as characters, not as numbers: of the
// names "pll10" and "pll2", "pll10" comes first and becomes counter 0, since '1' is below '2'. Two
// records with equal names count as the same element, which is how collect_output_counter detects
// a duplicate.
bool CUT_IOPLL_OUTPUT_COUNTER_GROUP_LESS::operator()(CUT_IOPLL_OUTPUT_COUNTER_GROUP const& left,
                                                     CUT_IOPLL_OUTPUT_COUNTER_GROUP const& right) const {
  // char_traits<char> compares bytes as unsigned char, the shorter first on a common prefix.
  return std::string_view(left.name) < std::string_view(right.name);
}

// Finds the members by walking from the master's feedback input back to its source and then over
// that source's whole fan-out. The later steps read the two containers filled here and never
// search the netlist for members again.
CUT_DUSKAVEL_IOPLL_GROUP::CUT_DUSKAVEL_IOPLL_GROUP(CDB_ATOM_NODE* generic_pll_atom_node)
    : CUT_GENERIC_PLL_GROUP(generic_pll_atom_node) {
  trace_step("CUT_DUSKAVEL_IOPLL_GROUP::CUT_DUSKAVEL_IOPLL_GROUP()...");
  // Without a master the containers stay empty, and create_nodes returns null on the same
  // condition.
  if (!m_master_generic_pll_atom_node) return;
  CUT_IOPLL_OUTPUT_COUNTER_GROUP record;
  // The master must have an FBCLK input with a source, because both are dereferenced here.
  CDB_ATOM_OTERM* feedback_source =
      m_master_generic_pll_atom_node->get_input_term_by_type(DB_IPORT_FBCLK, 0)->get_source(CDB_TRAVERSE::FLATTEN);
  for (CDB_ATOM_ITERM* fanout : feedback_source->fanout(CDB_TRAVERSE::FLATTEN))
    collect_output_counter(fanout->get_atom(), &record);
  // When no output clock is used, one record with an empty name is inserted below. A group with a
  // master therefore has at least counter 0, and the later loops need no special case for it.
  if (!m_output_counter_groups.empty()) return;
  // The walk's last atom stands for the group only when it is a generic PLL.
  if (!record.generic_pll_atom_node || record.generic_pll_atom_node->get_atom_type() != CDB_ATOM_VELTRONAV_PLL_ENUM)
    record.generic_pll_atom_node = m_master_generic_pll_atom_node;
  m_output_counter_groups.insert(record);
}

// Handles one fan-out atom. The caller passes the same record each time, and the set stores a copy
// of it, so overwriting the record for the next atom leaves earlier counters untouched.
void CUT_DUSKAVEL_IOPLL_GROUP::collect_output_counter(CDB_ATOM_NODE* atom, CUT_IOPLL_OUTPUT_COUNTER_GROUP* record) {
  trace_feedback_fanout(atom);
  CDB_ATOM_OTERM* outclk = nullptr;
  if (atom->get_atom_type() == CDB_ATOM_VELTRONAV_PLL_ENUM) {
    CDB_ATOM_OTERM* locked = atom->get_output_term_by_type(DB_OPORT_LOCKED, 0);
    // Locked outputs are gathered before the output clock is tested, so a PLL whose locked signal
    // is used but whose clock is not still contributes here.
    if (locked && locked->has_fanout(CDB_TRAVERSE::FLATTEN)) m_locked_oterms.push_back(locked);
    outclk = atom->get_output_term_by_type(DB_OPORT_PLL_OUTCLK, 0);
  }
  // Set before the early return below, so that after the walk the constructor can see the last
  // atom even if it became no counter.
  record->generic_pll_atom_node = atom;
  record->dll_output_groups.clear();
  record->dll_output_atoms.clear();
  // Covers three cases at once: an atom that is not a generic PLL, a PLL without the output term,
  // and a PLL whose output clock drives nothing.
  if (!outclk || !outclk->has_fanout(CDB_TRAVERSE::FLATTEN)) return;
  trace_output_clock_fanout(outclk);
  record->name = outclk->get_string_hpath();
  // insert reports false when a record with the same path is already in the set. Dropping it
  // silently would lose a counter, so it is an internal error.
  if (!m_output_counter_groups.insert(*record).second)
    KINTERNAL_ERROR(BREVANT::fmt_sprintf("Could not insert generic PLL %s", record->name).c_str());
}

CDB_ATOM_NODE* CUT_DUSKAVEL_IOPLL_GROUP::create_nodes() {
  trace_step("CUT_DUSKAVEL_IOPLL_GROUP::create_nodes()...");
  if (!m_master_generic_pll_atom_node) return nullptr;
  // Without the converter the register settings cover nine counters: refuse more before
  // any atom is made or any output clock moved.
  if (!use_generic_pll_converter() && m_output_counter_groups.size() > MAX_OUTPUT_COUNTERS)
    KINTERNAL_ERROR("The API only support 9 PLL output counters");
  // The other steps fetch the atom made here through iopll_atom_node, so they can run only after
  // this one.
  return create_node(m_master_generic_pll_atom_node, CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
}

// Asks for the atom by CDB_ATOM_IOPLL_ENUM, although create_nodes makes it as
// CDB_ATOM_DUSKAVEL_IOPLL_ENUM.
CDB_ATOM_NODE* CUT_DUSKAVEL_IOPLL_GROUP::iopll_atom_node() const {
  return get_family_atom_node(CDB_ATOM_IOPLL_ENUM, 0);
}

CDB_ATOM_NODE* CUT_DUSKAVEL_IOPLL_GROUP::parameter_source() const {
  // Also keeps handled at 1 or more, so handled - 1 below cannot wrap around.
  if (m_output_counter_groups.empty()) return m_master_generic_pll_atom_node;
  // With 3 counters this picks the third record. With 11, possible when the converter is on,
  // handled is 9 and the ninth record is picked, the last one the loop in move_parameters reaches.
  std::size_t const handled = std::min(m_output_counter_groups.size(), MAX_OUTPUT_COUNTERS);
  return std::next(m_output_counter_groups.begin(), static_cast<std::ptrdiff_t>(handled - 1))->generic_pll_atom_node;
}

// Must run before move_ports, which chooses the feedback ports from the compensation-mode
// assignment moved here.
void CUT_DUSKAVEL_IOPLL_GROUP::move_parameters() {
  trace_step("CUT_DUSKAVEL_IOPLL_GROUP::move_parameters()...");
  CDB_ATOM_NODE* iopll = iopll_atom_node();
  CDB_ATOM_NODE* master = get_generic_pll_atom_node(static_cast<CDB_ATOM_NODE const*>(iopll), 0);
  // The IOPLL takes a single reference frequency, and it comes from the master rather than from
  // the counters.
  move_parameter(master, iopll, CGA_TIME_REFERENCE_CLOCK_FREQUENCY);
  auto record = m_output_counter_groups.begin();
  // Stops at the ninth counter or at the end of the set, whichever comes first. Walking the set in
  // order keeps k equal to the port index that move_output_clocks gives the same record.
  for (std::size_t k = 0; k < MAX_OUTPUT_COUNTERS && record != m_output_counter_groups.end(); ++k, ++record) {
    CDB_ATOM_NODE* generic_pll_atom_node = record->generic_pll_atom_node;
    KASSERT(generic_pll_atom_node != NULL);
    COUNTER_PARAMETERS const& ids = COUNTER_PARAMETER_IDS[k];
    move_parameter(generic_pll_atom_node, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, iopll, ids.output_clock_frequency);
    move_parameter(generic_pll_atom_node, CGA_TIME_PHASE_SHIFT, iopll, ids.phase_shift);
    move_parameter(generic_pll_atom_node, CGA_INT_DUTY_CYCLE, iopll, ids.duty_cycle);
    move_parameter(generic_pll_atom_node, CGA_STRING_CLOCK_NAME, iopll, ids.clock_name);
    move_parameter(generic_pll_atom_node, CGA_BOOL_CLOCK_NAME_GLOBAL, iopll, ids.clock_name_global);
  }
  // The group-wide settings come from this one PLL, which need not be the master.
  CDB_ATOM_NODE* generic_pll_atom_node = parameter_source();
  move_assignment(generic_pll_atom_node, iopll, ACF_VARIABLE_PLL_FEEDBACK_OPTION);
  move_assignment(generic_pll_atom_node, iopll, ACF_VARIABLE_PLL_COMPENSATION_MODE);
  // Reads the assignment back from the IOPLL, so it has to follow the move above. Without an
  // assignment, the IOPLL's compensation mode is not written here.
  if (std::optional<ACF_ENUM_VALUE_ENUM> const mode = compensation_mode_assignment(iopll))
    cga_current_interface()->set_enum_data(iopll, CGA_ENUM_COMPENSATION_MODE, mapped_compensation_mode(*mode));
  bool uses_fractional_vco_multiplier = false;
  // A failed read is an internal error rather than being taken as false, since that could hide a
  // fractional PLL from the message below.
  if (!cga_current_interface()->get_bool_data(generic_pll_atom_node, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER,
                                              &uses_fractional_vco_multiplier)) {
    KINTERNAL_ERROR(
        "::cga_current_interface()->get_bool_data(generic_pll_atom_node, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, "
        "&uses_fractional_vco_multiplier)");
  }
  if (!uses_fractional_vco_multiplier) return;
  DEV_FAMILY_ENUM const family = DMGR_UTILITY::get_current_device()->get_basic_info()->get_family_enum();
  // The flag was read from the PLL chosen by parameter_source, but the message names the master.
  post_and_delete(MSG_CUT::E::CUT_GENERIC_PLL_DU_FRACTIONAL_MODE(short_hpath(master, HDB_HPATH_FORMAT_FULL),
                                                                 dstr_get_user_string(family)));
}

// Reference clock, reset and feedback come from the master, locked outputs from the gathered list,
// and output clocks from each counter's own PLL.
void CUT_DUSKAVEL_IOPLL_GROUP::move_ports() {
  trace_step("CUT_DUSKAVEL_IOPLL_GROUP::move_ports()...");
  CDB_ATOM_NODE* iopll = iopll_atom_node();
  CDB_ATOM_NODE* master = get_generic_pll_atom_node(static_cast<CDB_ATOM_NODE const*>(iopll), 0);
  move_port(master, DB_IPORT_PLL_REFCLK, 0, iopll, DB_IPORT_PLL_REFCLK, 0);
  move_port(master, DB_IPORT_PLL_RST, 0, iopll, DB_IPORT_IOPLL_RESET, 0);
  move_feedback_ports(master, iopll);
  // The result is kept until the output clocks have moved, and the warning is posted only if no
  // locked port was moved.
  bool const locked_moved = move_locked_ports(master, m_locked_oterms, iopll, DB_OPORT_IOPLL_LOCKED);
  move_output_clocks(iopll);
  if (!locked_moved) post_locked_missing_warning(master);
  for (DB_INPUT_PORT_TYPE const type : VCC_TIED_INPUTS) create_new_port(iopll, type, 0, 1);
}

// The feedback loop moves to the IOPLL's pair of ports for its arrangement: through an
// output buffer, external feedback, or the internal loop; a direct loop keeps none.
void CUT_DUSKAVEL_IOPLL_GROUP::move_feedback_ports(CDB_ATOM_NODE* master, CDB_ATOM_NODE* iopll) const {
  // Ports for the internal loop, used when neither the buffer test nor a mode below selects
  // something else.
  DB_INPUT_PORT_TYPE feedback_input = DB_IPORT_IOPLL_FBCLK;
  DB_OUTPUT_PORT_TYPE feedback_output = DB_OPORT_IOPLL_FBOUT;
  // May be empty. An empty optional equals neither mode tested below, so an IOPLL without the
  // assignment keeps the internal-loop ports.
  std::optional<ACF_ENUM_VALUE_ENUM> const mode = compensation_mode_assignment(iopll);
  // Tested first, so an output buffer in the loop wins over the assignment: even in direct mode
  // the feedback ports are then moved. The test looks at the master's output and therefore has to
  // come before that port moves.
  if (is_port_connected_to_type(master->get_output_term_by_type(DB_OPORT_PLL_FBOUTCLK, 0), CDB_ATOM_IO_OBUF_ENUM)) {
    feedback_input = DB_IPORT_IOPLL_FBCLK_OUTPUT_BUFFER;
    feedback_output = DB_OPORT_IOPLL_FBOUT_OUTPUT_BUFFER;
  } else if (mode == ACF_ENUM_VALUE_EXTERNAL_FEEDBACK) {
    feedback_input = DB_IPORT_IOPLL_FBCLK_EXTERNAL;
    feedback_output = DB_OPORT_IOPLL_FBOUT_EXTERNAL;
  } else if (mode == ACF_ENUM_VALUE_DIRECT) {
    return;
  }
  move_port(master, DB_IPORT_FBCLK, 0, iopll, feedback_input, 0);
  move_port(master, DB_OPORT_PLL_FBOUTCLK, 0, iopll, feedback_output, 0);
}

// The index counts records in set order, so a clock lands on the port whose parameters came from
// the same PLL. Unlike move_parameters, this loop runs over the whole set.
void CUT_DUSKAVEL_IOPLL_GROUP::move_output_clocks(CDB_ATOM_NODE* iopll) const {
  std::uint16_t index = 0;
  for (CUT_IOPLL_OUTPUT_COUNTER_GROUP const& record : m_output_counter_groups) {
    move_port(record.generic_pll_atom_node, DB_OPORT_PLL_OUTCLK, 0, iopll, DB_OPORT_PLL_OUTCLK, index);
    // The paths are built only when the level is enabled, which spares the string work in a normal
    // run.
    if (msg_vdebug_is_enabled(NAME_MAPPING_LEVEL)) {
      msg_vdebug_impl(NAME_MAPPING_LEVEL, "SGATE -> ATOM PLL name mapping: %s~IOPLL|outclk %s|outclk[%d]",
                      short_hpath(record.generic_pll_atom_node, HDB_HPATH_FORMAT_LEAF).c_str(),
                      short_hpath(iopll, HDB_HPATH_FORMAT_LEAF).c_str(), static_cast<int>(index));
    }
    ++index;
  }
}

// Only traces: the ports of this group are moved and tied in move_ports.
void CUT_DUSKAVEL_IOPLL_GROUP::connect_ports() { trace_step("CUT_DUSKAVEL_IOPLL_GROUP::connect_ports()..."); }

void CUT_DUSKAVEL_IOPLL_GROUP::set_parameters() {
  CDB_ATOM_NODE* iopll_atom_node = this->iopll_atom_node();
  CDB_ATOM_NODE* master = get_generic_pll_atom_node(static_cast<CDB_ATOM_NODE const*>(iopll_atom_node), 0);
  trace_step("CUT_DUSKAVEL_IOPLL_GROUP::set_parameters()...");
  // Done ahead of the choice below, so the clock input source is set for both ways of configuring
  // the IOPLL.
  if (!cga_current_interface()->set_enum_data(iopll_atom_node, CGA_ENUM_PLL_CLKIN_0_SRC,
                                              CDB_IOPLL_PLL_CLKIN_0_SRC_PLL_CLKIN_0_SRC_IOCLKIN_0)) {
    KINTERNAL_ERROR(
        "cga_current_interface()->set_enum_data(iopll_atom_node, CGA_ENUM_IOPLL_PLL_CLKIN_0_SRC, "
        "CDB_IOPLL_PLL_CLKIN_0_SRC_PLL_CLKIN_0_SRC_IOCLKIN_0)");
  }
  // The two ways exclude each other: either the converter writes the configuration, or the VCO
  // frequency and then the register settings are written here.
  if (use_generic_pll_converter()) {
    convert_with_calculator(master, iopll_atom_node);
    return;
  }
  set_iopll_vco_clock_frequency(master, iopll_atom_node);
  set_iopll_parameters(iopll_atom_node);
}

// The calculator's converter writes the whole configuration; its answer is not needed.
void CUT_DUSKAVEL_IOPLL_GROUP::convert_with_calculator(CDB_ATOM_NODE const* master, CDB_ATOM_NODE* iopll) {
  DEV_BASIC_INFO const* basic_info = DMGR_UTILITY::get_current_device()->get_basic_info();
  // The converter is created for a family, an atom type and a speed grade; the last comes from the
  // part of the current device.
  DEV_SPEED_ENUM const speed = DEV_PART_MANAGER::get_marketing_speed_of(basic_info->get_part_enum(), false);
  std::shared_ptr<PLL_GENERIC_PLL_CONVERTER> const converter =
      PLL_GENERIC_PLL_CONVERTER::create(basic_info->get_family_enum(), CDB_ATOM_DUSKAVEL_IOPLL_ENUM, speed);
  KASSERT(converter != NULL);
  converter->convert(master, iopll);
}

// The asserts guard the write: the settings written are those of the IOPLL block and fit only this
// atom type.
void CUT_DUSKAVEL_IOPLL_GROUP::set_iopll_parameters(CDB_ATOM_NODE* iopll_atom_node) {
  KASSERT(iopll_atom_node != NULL);
  KASSERT(iopll_atom_node->get_atom_type() == CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  write_register_settings(CAL_PLL_BLOCK::IOPLL, iopll_atom_node);
}

void CUT_DUSKAVEL_IOPLL_GROUP::set_iopll_vco_clock_frequency(CDB_ATOM_NODE* master_generic_pll_atom_node,
                                                             CDB_ATOM_NODE* iopll_atom_node) {
  // create_nodes tests this limit only if the converter is off at that moment. The option is read
  // again in set_parameters, so the test here also holds if the setting changed in between.
  if (m_output_counter_groups.size() > MAX_OUTPUT_COUNTERS)
    KINTERNAL_ERROR("The API only support 9 PLL output counters");
  KASSERT(master_generic_pll_atom_node != NULL);
  // Filled in set order, so entry k is output counter k.
  std::vector<CDB_ATOM_NODE const*> counters;
  for (CUT_IOPLL_OUTPUT_COUNTER_GROUP const& record : m_output_counter_groups)
    counters.push_back(record.generic_pll_atom_node);
  set_vco_clock_frequency(master_generic_pll_atom_node, counters, iopll_atom_node,
                          "cga_current_interface()->set_time_data(iopll_atom_node, CGA_TIME_VCO_FREQUENCY, "
                          "*time_legal_values.begin())");
}

void CUT_DUSKAVEL_IOPLL_GROUP::create_new_port(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE type, std::uint16_t index,
                                               int value) {
  CDB_ATOM_ITERM* term = atom->get_input_term_by_type(type, index);
  // A term already present at this type and index is reused, so calling twice for the same place
  // makes no second term.
  if (!term) term = atom->create_input_term(type, index);
  term->set_usage_as(type);
  term->set_port_type(type);
  term->check_is_modifiable_or_die_header();
  term->set_port_index(index);
  // Any value other than 1 ties the input to GND, so 0 and 2 have the same effect.
  if (value == 1)
    term->set_vcc();
  else
    term->set_gnd();
}
