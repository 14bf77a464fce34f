// The checks of the basic DSP utility that every family runs first, the checks families
// 15, 52 and 54 share, and the error routine. Errors pass through process_error_msg,
// warnings are posted at once; the messages of the first checks, and the warnings, are
// located at the checked atom.
#include <set>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_node_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_dsp_port_widths.h"
#include "cut_mac_basic_util_sys.h"
#include "cut_mac_basic_util_tables.h"
#include "cut_mac_msg_util.h"
#include "cut_msgs.h"
#include "msg/msg_internal_error.h"
#include "cga/cga_interface.h"

namespace {

int stored_enum_value(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id) {
  int value = 0;
  if (id != CUT_MAC_NO_CGA_ENUM) cut_get_cga()->get_enum_data(atom, id, &value);
  return value;
}

// The register settings (1 to 4: clocks or clock enables 0 to 3) the atom's stage-0
// register parameters use, and which sides' registers are in use. A register behind
// SCANOUT belongs to the input side.
struct REGISTER_USE {
  std::set<int> settings;
  bool inputs = false;
  bool outputs = false;
};

REGISTER_USE register_use(CDB_ATOM_NODE const* atom, CUT_MAC_CLK_PARAM_TYPE type,
                          std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> const& inputs,
                          std::vector<CUT_MAC_OPORT_TO_CLK_PARAM_ELEMENT> const& outputs) {
  REGISTER_USE use;
  for (CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT const& row : inputs) {
    int const setting = stored_enum_value(atom, row.cga_clk_param[0]);
    if (!cut_mac_register_in_use(type, setting)) continue;
    use.settings.insert(setting);
    use.inputs = true;
  }
  for (CUT_MAC_OPORT_TO_CLK_PARAM_ELEMENT const& row : outputs) {
    int const setting = stored_enum_value(atom, row.cga_clk_param);
    if (!cut_mac_register_in_use(type, setting)) continue;
    use.settings.insert(setting);
    (row.port == DB_OPORT_SCANOUT ? use.inputs : use.outputs) = true;
  }
  return use;
}

// The lowest setting in use that names no clock (or clock enable) 0 to 3; 0 when none.
int first_unnamed_setting(REGISTER_USE const& use) {
  for (int setting : use.settings)
    if (setting < 1 || setting > 4) return setting;
  return 0;
}

// The first pipeline-stage setting outside the enumeration of the parameter type (which
// the family checks cannot read); 0 when every one is inside it.
int first_pipeline_setting_beyond_enumeration(CDB_ATOM_NODE const* atom, CUT_MAC_CLK_PARAM_TYPE type,
                                              std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> const& inputs) {
  int const last = type == CUT_MAC_CLK_PARAM_TYPE_CLOCK ? int{CDB_MAC_CLK_UNCLOCKED} : int{CDB_MAC_CLKEN_UNREGISTERED};
  for (CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT const& row : inputs)
    for (std::size_t stage = 1; stage < std::size(row.cga_clk_param); ++stage)
      if (int const setting = stored_enum_value(atom, row.cga_clk_param[stage]); setting < 0 || setting > last)
        return setting;
  return 0;
}

bool is_fixed_point_18x18_mode(CDB_MAC_MODE_ENUM mode) {
  switch (mode) {
    case CDB_MAC_MODE_M18X18_FULL:
    case CDB_MAC_MODE_M18X18_PLUS36:
    case CDB_MAC_MODE_M18X18_SYSTOLIC:
    case CDB_MAC_MODE_M18X18_SUMOF2:
    case CDB_MAC_MODE_M27X27:
      return true;
    default:
      return false;
  }
}

unsigned short clock_index(int setting) {
  if (setting < 1 || setting > 4) KINTERNAL_ERROR("unhandled clock");
  return static_cast<unsigned short>(setting - 1);
}

// The allowed width of a row: its fixed width, or the parameter's value (0 when the
// store refuses the read).
template <class ROW>
unsigned allowed_width(CDB_ATOM_NODE const* atom, ROW const& row) {
  if (row.width_param == CGA_UINT_DATA_MAX) return row.width;
  unsigned value = 0;
  if (!cut_get_cga()->get_uint_data(atom, row.width_param, &value)) return 0;
  return value;
}

// The first row whose port has more counted terms than it allows.
template <class ROW, class COUNT>
ROW const* first_too_wide(CDB_ATOM_NODE const* atom, std::vector<ROW> const& table, COUNT count) {
  CUT_DSP_PORT_WIDTHS const widths(atom);
  for (ROW const& row : table) {
    unsigned const terms = count(atom, row.port);
    if (terms != 0 && allowed_width(atom, row) < terms) return &row;
  }
  return nullptr;
}

// The error for a register setting that selects bit (setting - 1) of the block's clock
// (or clock-enable) port, which it does not have.
bool report_missing_register_port(CUT_MAC_BASIC_UTIL const& util, CUT_MAC_CLK_PARAM_TYPE type,
                                  CDB_ATOM_NODE const* atom, int setting) {
  DB_INPUT_PORT_TYPE const port = type == CUT_MAC_CLK_PARAM_TYPE_CLKEN ? DB_IPORT_8 : DB_CLOCK;
  return cut_mac_report_error(util, atom,
                              MSG_CUT::E::CUT_MAC_REG_PORT_OFFSET_MUST_BE_CONNECTED(
                                  cut_mac_atom_name(atom), cut_mac_input_port_name(atom, port), setting - 1));
}

}  // namespace

void CUT_MAC_BASIC_UTIL::process_error_msg(MSG_E* error) const {
  cut_mac_post_or_log_error(error, m_dont_post_error_messages);
}

bool CUT_MAC_BASIC_UTIL::is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  if (sgate) KINTERNAL_ERROR("Unhandled");
  // A pipeline setting beyond the enumeration selects a clock (or enable) bit the block
  // does not have; the family checks read every stage.
  if (int const unnamed = first_pipeline_setting_beyond_enumeration(atom, m_clk_param_type, m_iport_to_clk_param_tbl))
    return report_missing_register_port(*this, m_clk_param_type, atom, unnamed);
  return mac_internal_register_check(atom, nullptr) && input_ports_to_parameters_check(atom);
}

// The register parameters are read as stored enumerations, whatever the family's
// register parameter type.
bool CUT_MAC_BASIC_UTIL::mac_internal_register_check(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  if (sgate) KINTERNAL_ERROR("Unhandled");
  REGISTER_USE const use = register_use(atom, m_clk_param_type, m_iport_to_clk_param_tbl, m_oport_to_clk_param_tbl);
  if (int const unnamed = first_unnamed_setting(use)) return report_missing_register_port(*this, m_clk_param_type, atom, unnamed);
  std::set<unsigned short> indexes;
  for (int setting : use.settings) indexes.insert(clock_index(setting));

  bool result = true;
  if (use.inputs) {
    result = is_mac_clr_port_connected(atom, 0);
    if (result && use.outputs) result = is_mac_clr_port_connected(atom, 1);
  } else if (use.outputs) {
    result = is_mac_clr_port_connected(atom, 1);
  }

  std::string const name = cut_mac_atom_name(atom);
  for (unsigned short index : indexes) {
    if (!result) break;
    CDB_ATOM_ITERM const* clock = atom->get_input_term_by_type(DB_CLOCK, index);
    if (!cdb_is_connected(clock, false)) {
      result = cut_mac_report_error(*this, atom,
                                    MSG_CUT::E::CUT_MAC_REG_PORT_OFFSET_MUST_BE_CONNECTED(
                                        name, cut_mac_input_port_name(atom, DB_CLOCK), index));
    } else if (clock->is_vcc_or_gnd()) {
      cut_mac_report_error(*this, atom,
                           MSG_CUT::E::CUT_MAC_PORT_CLOCK_IS_CONSTANT(name, cut_mac_input_port_name(atom, DB_CLOCK),
                                                                       index));
    }
    CDB_ATOM_ITERM const* enable = atom->get_input_term_by_type(DB_IPORT_8, index);
    if (!cdb_is_connected(enable, false)) {
      return cut_mac_report_error(*this, atom,
                                  MSG_CUT::E::CUT_MAC_REG_PORT_OFFSET_MUST_BE_CONNECTED(
                                      name, cut_mac_input_port_name(atom, DB_IPORT_8), index));
    }
    if (enable->is_logical_gnd()) {
      cut_mac_post_warning(atom, MSG_CUT::W::CUT_MAC_PORT_CLOCK_ENABLE_IS_GND(
                                     atom->get_instance_name(), name, cut_mac_input_port_name(atom, DB_IPORT_8), index));
    }
  }
  return result;
}

bool CUT_MAC_BASIC_UTIL::is_mac_clr_port_connected(CDB_ATOM_NODE* atom, unsigned short index) {
  return cut_mac_clear_port_check(*this, atom, DB_IPORT_CLEAR, index);
}

// The connected bits of every port are counted in one walk over the atom's terms.
bool CUT_MAC_BASIC_UTIL::input_ports_to_parameters_check(CDB_ATOM_NODE* atom) {
  if (m_iport_to_width_param_tbl.empty()) return true;
  CUT_MAC_IPORT_TO_CGA_WIDTH_PARAM_ELEMENT const* row =
      first_too_wide(atom, m_iport_to_width_param_tbl, CUT_DSP_PORT_WIDTHS::connected_inputs);
  if (!row) return true;
  return cut_mac_report_error(*this, atom,
                              MSG_CUT::E::CUT_ATOM_BEL_BAD_INPUT_WIDTH(cut_mac_input_port_name(atom, row->port),
                                                                       cut_mac_atom_name(atom),
                                                                       static_cast<int>(allowed_width(atom, *row))));
}

// Output terms count whether or not they drive anything.
bool CUT_MAC_BASIC_UTIL::output_ports_to_parameters_check(CDB_ATOM_NODE* atom) {
  if (m_oport_to_width_param_tbl.empty()) return true;
  CUT_MAC_OPORT_TO_CGA_WIDTH_PARAM_ELEMENT const* row =
      first_too_wide(atom, m_oport_to_width_param_tbl, CUT_DSP_PORT_WIDTHS::output_terms);
  if (!row) return true;
  return cut_mac_report_error(*this, atom,
                              MSG_CUT::E::CUT_ATOM_BEL_BAD_OUTPUT_WIDTH(cut_mac_atom_name(atom),
                                                                        cut_mac_output_port_name(atom, row->port),
                                                                        static_cast<int>(allowed_width(atom, *row))));
}

bool CUT_MAC_BASIC_UTIL::is_driven_by_signal(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(port, 0);
  return term && term->is_connected(false) && !term->is_vcc_or_gnd();
}

bool CUT_MAC_BASIC_UTIL::is_used_not_gnd(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(port, 0);
  return term && term->is_connected(false) && !term->is_logical_gnd();
}

// Mode 0 and any mode these blocks have no multipliers for (another family's, a
// floating-point one) fail here, before a later check counts the block's multipliers.
bool CUT_MAC_BASIC_UTIL::is_supported_basic_mode(CDB_ATOM_NODE* atom) {
  CDB_MAC_MODE_ENUM const mode = get_basic_mode(atom, nullptr);
  if (!is_fixed_point_18x18_mode(mode))
    return cut_mac_report_unlocated_error(*this, MSG_CUT::E::CUT_MAC_UNSUPPORTED_MODE(cut_mac_atom_name(atom)));
  bool const delayed_scan_out = cut_cga_get_bool_data(atom, CGA_BOOL_DELAY_SCAN_OUT_AY, true) ||
                                cut_cga_get_bool_data(atom, CGA_BOOL_DELAY_SCAN_OUT_BY, true);
  if (mode != CDB_MAC_MODE_M27X27 || !delayed_scan_out) return true;
  return cut_mac_report_unlocated_error(*this,
                              MSG_CUT::E::CUT_MAC_UNSUPPORTED_PARAM("DELAY_SCAN_OUT_AY or DELAY_SCAN_OUT_BY", "TRUE",
                                                                    cut_mac_atom_name(atom)));
}

bool CUT_MAC_BASIC_UTIL::is_accumulator_output_registered(CDB_ATOM_NODE* atom) {
  if (!is_used_not_gnd(atom, DB_IPORT_ACCUMULATE)) return true;
  CGA_INTERFACE const* store = cut_get_cga();
  if (!store->is_written(atom, CGA_KIND_ENUM, CGA_ENUM_OUTPUT_CLOCK) ||
      stored_enum_value(atom, CGA_ENUM_OUTPUT_CLOCK) != CDB_MAC_CLK_NONE)
    return true;
  return cut_mac_report_unlocated_error(*this, MSG_CUT::E::MAC_ACC_NO_OUTPUT_CLOCK(cut_mac_atom_name(atom)));
}

void CUT_MAC_BASIC_UTIL::warn_register_of_undriven_port(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port,
                                                        short stage) const {
  if (is_driven_by_signal(atom, port) || !is_input_port_registered(atom, nullptr, port, stage)) return;
  char const* param = cga_get_param_name(CGA_KIND_ENUM, get_enum_data_for_port_clock(port, stage));
  cut_mac_post_warning(atom, MSG_CUT::W::CUT_MAC_PIPELINE_CLOCK_NOT_SUPPORT(cut_mac_atom_name(atom), param,
                                                                           cut_mac_input_port_name(atom, port)));
}
