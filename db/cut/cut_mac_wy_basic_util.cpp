/*
 * Supplies the MAC basics for this family: clock and width tables, multiplier counts, and the
 * legality of mode, control registers and port connections. The constructor fills tables inherited
 * from the base class, while the clear groupings are a static shared by the instances. is_legal
 * chains its checks with &&, so a failure hides the messages of the checks after it. Errors go out
 * through the cut_mac_report helpers, whose return value becomes the verdict.
 */
#include <memory>
#include <string>

#include "cdb/cdb_sgate.h"
#include "cfg/cfg.h"
#include "cut_cga_util_sys.h"
#include "cut_dsp_port_tests.h"
#include "cut_mac_basic_util_sys.h"
#include "cut_mac_basic_util_tables.h"
#include "cut_mac_msg_util.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

// Built once during static initialisation. is_clear_bit_used passes it on with the clear bit to
// find the clock parameters that belong to that bit.
std::vector<std::vector<CGA_ENUM_DATA_ENUM>> const CUT_MAC_WY_BASIC_UTIL::s_clear_to_clk_groupings =
    cut_mac_clear_groupings(cut_mac_wy_iport_clk_tbl(), cut_mac_wy_clear1_clocks());

CUT_MAC_WY_BASIC_UTIL::CUT_MAC_WY_BASIC_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod,
                                             bool debug_dump)
    : CUT_MAC_BASIC_UTIL(std::move(param_mod), debug_dump) {
  // param_mod has been moved into the base by now, so the body must not use it.
  m_iport_to_clk_param_tbl = cut_mac_wy_iport_clk_tbl();
  cut_mac_fill_shared_tables(m_oport_to_wys_width_param_tbl, m_oport_to_clk_param_tbl, m_iport_to_width_param_tbl,
                             m_oport_to_width_param_tbl);
}

unsigned CUT_MAC_WY_BASIC_UTIL::get_num_of_mult_elements(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  return count_mult_elements_18x18(atom, sgate);
}

double CUT_MAC_WY_BASIC_UTIL::get_usage_estimation(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  return estimate_usage_18x18(atom, sgate);
}

bool CUT_MAC_WY_BASIC_UTIL::is_clear_bit_used(CDB_ATOM_NODE const* atom, unsigned short clear_bit) const {
  return any_clock_set(atom, clear_bit, s_clear_to_clk_groupings);
}

// One coefficient-fed multiplier is enough: MAX from COEF with MBX from a port still gives true.
bool CUT_MAC_WY_BASIC_UTIL::is_coefficient_mode(CDB_ATOM_NODE* atom) {
  return cut_dsp_checks::read_enum(atom, CGA_ENUM_OPERAND_SOURCE_MAX) == CDB_MAC_OP_SRC_COEF ||
         cut_dsp_checks::read_enum(atom, CGA_ENUM_OPERAND_SOURCE_MBX) == CDB_MAC_OP_SRC_COEF;
}

// A register counts as used when a clock is set in the group of clear bit 0 or of clear bit 1.
bool CUT_MAC_WY_BASIC_UTIL::is_internal_register_used(CDB_ATOM_NODE* atom) {
  return is_clear_bit_used(atom, 0) || is_clear_bit_used(atom, 1);
}

bool CUT_MAC_WY_BASIC_UTIL::is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  if (sgate) KINTERNAL_ERROR("Unhandled");
  return CUT_MAC_BASIC_UTIL::is_legal(atom, nullptr) && is_supported_mode(atom) &&
         is_pipeline_ctrl_signal_reg_valid(atom) && is_register_settings_valid(atom) && is_port_connections_valid(atom);
}

// The emulation messages carry no location.
bool CUT_MAC_WY_BASIC_UTIL::is_supported_mode(CDB_ATOM_NODE* atom) {
  bool legal = is_supported_basic_mode(atom);
  // Without the prototype switch the basic mode check is the whole answer, and the two emulation
  // limits are not looked at.
  if (!cfg_is_on("legality_check_for_asic_prototype", false)) return legal;
  std::string const name = cut_mac_atom_name(atom);
  // This switch defaults to on, so the emulation findings are posted as warnings and leave the
  // basic verdict unchanged. Turning it off sends the same two findings down the error path below.
  if (cfg_is_on("downgrade_emulation_legality_to_warning", true)) {
    if (is_internal_register_used(atom))
      msg_post(MSG_CUT::W::WARNING_MAC_EMULATION_INTERNAL_REGISTER_NOT_SUPPORTED(name), nullptr);
    if (is_coefficient_mode(atom))
      msg_post(MSG_CUT::W::WARNING_MAC_EMULATION_COEFFICIENT_MODE_NOT_SUPPORTED(name), nullptr);
    return legal;
  }
  if (is_internal_register_used(atom))
    legal = cut_mac_report_unlocated_error(*this, MSG_CUT::E::MAC_EMULATION_INTERNAL_REGISTER_NOT_SUPPORTED(name));
  if (is_coefficient_mode(atom))
    legal = cut_mac_report_unlocated_error(*this, MSG_CUT::E::MAC_EMULATION_COEFFICIENT_MODE_NOT_SUPPORTED(name));
  return legal;
}

bool CUT_MAC_WY_BASIC_UTIL::is_pipeline_ctrl_signal_reg_valid(CDB_ATOM_NODE* atom) {
  constexpr DB_INPUT_PORT_TYPE ports[] = {DB_IPORT_ACCUMULATE, DB_IPORT_LOADCONST};
  for (DB_INPUT_PORT_TYPE port : ports) {
    // These calls come ahead of the clock comparison and do not touch the verdict.
    warn_register_of_undriven_port(atom, port, 1);
    warn_register_of_undriven_port(atom, port, 2);
  }
  std::string const name = cut_mac_atom_name(atom);
  bool legal = true;
  for (short stage : {short{1}, short{2}}) {
    // The AY clock of the same stage is the reference. If AY uses value 2 in stage 1 and a
    // registered ACCUMULATE uses 3, the stage 1 error is reported; an unregistered control port is
    // skipped.
    int const data_clock = get_input_port_clock_value(atom, nullptr, DB_IPORT_AY, stage);
    for (DB_INPUT_PORT_TYPE port : ports) {
      if (!is_input_port_registered(atom, nullptr, port, stage) ||
          get_input_port_clock_value(atom, nullptr, port, stage) == data_clock)
        continue;
      legal = cut_mac_report_unlocated_error(*this, stage == 1
                                                        ? MSG_CUT::E::CUT_MAC_WY_STAGE_1_PIPELINE_CLOCK_ILLEGAL(name)
                                                        : MSG_CUT::E::CUT_MAC_WY_STAGE_2_PIPELINE_CLOCK_ILLEGAL(name));
    }
  }
  return legal;
}

bool CUT_MAC_WY_BASIC_UTIL::is_register_settings_valid(CDB_ATOM_NODE* atom) {
  return is_accumulator_output_registered(atom);
}

bool CUT_MAC_WY_BASIC_UTIL::is_port_connections_valid(CDB_ATOM_NODE* atom) {
  // With this switch on, the two DFX ports may be connected freely.
  if (cfg_is_on("cut_enable_mac_dfx_ports", false)) return true;
  bool legal = true;
  for (DB_INPUT_PORT_TYPE port : {DB_IPORT_DFXLFSRENA, DB_IPORT_DFXMISRENA}) {
    // A port tied to GND passes as unused. The loop goes on after an error, so both ports can be
    // reported in one run.
    if (!is_used_not_gnd(atom, port)) continue;
    legal = cut_mac_report_error(
        *this, atom,
        MSG_CUT::E::MAC_INTERNAL_PORT_CONNECTED(cut_mac_atom_name(atom), cut_mac_input_port_name(atom, port)));
  }
  return legal;
}
