/*
 * Checks the settings of a DSP atom and provides the port queries that the common utility forwards
 * to. The constructor fills the port-to-clock and port-to-width tables of the base class. is_legal
 * runs the base check and then groups of rules on mode, pipeline clocks, scan chain, negate,
 * registers and conflicting ports, stopping at the first group that fails. Within the scan-chain,
 * register and port-conflict groups every rule still runs, so several errors can come from one
 * group. The static port queries keep no state and work from the terms alone.
 */
#include <cstdint>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_node_sys.h"
#include "cfg/cfg.h"
#include "cut_cga_util_sys.h"
#include "cut_dsp_port_bits.h"
#include "cut_dsp_port_tests.h"
#include "cut_dsp_port_tests_sys.h"
#include "cut_dsp_port_widths.h"
#include "cut_mac_basic_util_sys.h"
#include "cut_mac_basic_util_tables.h"
#include "cut_mac_msg_util.h"
#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "msg/msg_internal_error.h"

namespace {

// These ports are walked twice: with register index 1 for the pipeline rule and with index 0 for
// the register settings.
constexpr DB_INPUT_PORT_TYPE k_control_ports[] = {DB_IPORT_SUB, DB_IPORT_NEGATE, DB_IPORT_ACCUMULATE,
                                                  DB_IPORT_LOADCONST};

unsigned used_width(CDB_ATOM_ITERM const* iterm) {
  return iterm ? CUT_MAC_DU_BASIC_UTIL::get_port_width(iterm->get_atom(), iterm->get_port_type()) : 0;
}

// Bit 0's term only identifies the port; the -1 asks about every used bit, so a connection on a
// higher used bit counts as well.
bool bit0_connected(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return CUT_MAC_DU_BASIC_UTIL::port_is_connected(atom->get_input_term_by_type(port, 0), -1);
}

// A pre-adder's second operand registers on the clock of its first.
bool preadder_operands_share_clock(CUT_MAC_DU_BASIC_UTIL const& util, CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM source,
                                   CGA_ENUM_DATA_ENUM clock, CGA_ENUM_DATA_ENUM first_clock) {
  using cut_dsp_checks::read_enum;
  // Passes when the operand does not come from the pre-adder or both clock parameters hold the
  // same value. Only the parameter values are compared; whether the operands are registered is not
  // asked.
  if (read_enum(atom, source) != CDB_MAC_OP_SRC_PREADDER || read_enum(atom, clock) == read_enum(atom, first_clock))
    return true;
  std::string const param = std::string("\"") + cga_get_param_name(CGA_KIND_ENUM, clock) + "\"";
  std::string const condition =
      std::string("set with the same value as \"") + cga_get_param_name(CGA_KIND_ENUM, first_clock) + "\"";
  return cut_mac_report_unlocated_error(
      util, MSG_CUT::E::MAC_BAD_PARAM_W_COND(cut_mac_atom_name(atom), param, condition, "the preadder is enabled"));
}

}  // namespace

// Built from the same clock table that the constructor copies into the object, so the clear
// groupings and the port lookup describe the same clocks.
std::vector<std::vector<CGA_ENUM_DATA_ENUM>> const CUT_MAC_DU_BASIC_UTIL::s_clear_to_clk_groupings =
    cut_mac_clear_groupings(cut_mac_du_iport_clk_tbl(), cut_mac_du_clear1_clocks());

CUT_MAC_DU_BASIC_UTIL::CUT_MAC_DU_BASIC_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod,
                                             bool debug_dump)
    : CUT_MAC_BASIC_UTIL(std::move(param_mod), debug_dump) {
  // Only the input clock table is specific to this class; the other four come from the shared
  // filler.
  m_iport_to_clk_param_tbl = cut_mac_du_iport_clk_tbl();
  cut_mac_fill_shared_tables(m_oport_to_wys_width_param_tbl, m_oport_to_clk_param_tbl, m_iport_to_width_param_tbl,
                             m_oport_to_width_param_tbl);
}

unsigned CUT_MAC_DU_BASIC_UTIL::get_num_of_mult_elements(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  return count_mult_elements_18x18(atom, sgate);
}

double CUT_MAC_DU_BASIC_UTIL::get_usage_estimation(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  get_basic_mode(atom, sgate);
  // An atom at any other sub-location adds nothing, so the estimate is carried by sub-location 0
  // alone.
  if (get_mode_sub_location(atom, sgate) != 0) return 0.0;
  return estimate_usage_18x18(atom, sgate);
}

bool CUT_MAC_DU_BASIC_UTIL::is_clear_bit_used(CDB_ATOM_NODE const* atom, unsigned short clear_bit) const {
  return any_clock_set(atom, clear_bit, s_clear_to_clk_groupings);
}

unsigned CUT_MAC_DU_BASIC_UTIL::get_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return CUT_DSP_PORT_WIDTHS::connected_inputs(atom, port);
}

unsigned CUT_MAC_DU_BASIC_UTIL::get_port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return CUT_DSP_PORT_TESTS::get_port_width(atom, port);
}

bool CUT_MAC_DU_BASIC_UTIL::port_is_constant(CDB_ATOM_ITERM const* iterm, int bit) {
  return cut_dsp_port_bits::every_connected_bit(iterm, used_width(iterm), bit,
                                                [](CDB_ATOM_ITERM const* term) { return term->is_vcc_or_gnd(); });
}

bool CUT_MAC_DU_BASIC_UTIL::port_is_connected(CDB_ATOM_ITERM const* iterm, int bit) {
  return cut_dsp_port_bits::any_connected_bit(iterm, used_width(iterm), bit);
}

bool CUT_MAC_DU_BASIC_UTIL::port_is_connected(CDB_ATOM_OTERM const* oterm, int bit) {
  return CUT_DSP_PORT_TESTS::port_is_connected(oterm, bit);
}

bool CUT_MAC_DU_BASIC_UTIL::is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  if (sgate) KINTERNAL_ERROR("Unhandled");
  // The order decides what the user sees: after a failing group the later ones do not run, and
  // neither do the register warnings they would give.
  return CUT_MAC_BASIC_UTIL::is_legal(atom, nullptr) && is_supported_mode(atom) &&
         is_pipeline_ctrl_signal_reg_valid(atom) && is_legal_chain_and_scanchain(atom) &&
         is_negate_used_and_supported(atom) && is_register_settings_valid(atom) && is_port_used_simultaneously(atom);
}

bool CUT_MAC_DU_BASIC_UTIL::is_supported_mode(CDB_ATOM_NODE* atom) { return is_supported_basic_mode(atom); }

bool CUT_MAC_DU_BASIC_UTIL::is_pipeline_ctrl_signal_reg_valid(CDB_ATOM_NODE* atom) {
  auto const clock = [&](DB_INPUT_PORT_TYPE port) {
    return static_cast<std::uint16_t>(get_input_port_clock_value(atom, nullptr, port, 1));
  };
  // AY's clock at register index 1 is the reference every registered control port must match.
  std::uint16_t const data_clock = clock(DB_IPORT_AY);
  bool shared = true;
  for (DB_INPUT_PORT_TYPE port : k_control_ports) {
    // The warning has no effect on the verdict. It is also why the loop does not stop at a
    // mismatch: the remaining ports still need their warnings.
    warn_register_of_undriven_port(atom, port, 1);
    // A port without this register is ignored. With AY on clock 0, SUB registered on clock 1 and
    // NEGATE on clock 0, SUB alone clears the flag, and one error covers the whole atom.
    if (is_input_port_registered(atom, nullptr, port, 1) && clock(port) != data_clock) shared = false;
  }
  if (shared) return true;
  return cut_mac_report_unlocated_error(*this, MSG_CUT::E::CUT_MAC_PIPELINE_CLOCK_ILLEGAL(cut_mac_atom_name(atom)));
}

// Each rule posts unless its skip key is on; all three run.
bool CUT_MAC_DU_BASIC_UTIL::is_legal_chain_and_scanchain(CDB_ATOM_NODE* atom) {
  CDB_ATOM_ITERM const* scan_in = atom->get_input_term_by_type(DB_IPORT_SCANIN, 0);
  CDB_ATOM_OTERM const* scan_in_source = scan_in ? scan_in->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  CDB_ATOM_OTERM const* scan_out = atom->get_output_term_by_type(DB_OPORT_SCANOUT, 0);
  CDB_ATOM_ITERM const* scan_out_sink = scan_out ? scan_out->get_first_fanout(CDB_TRAVERSE::FLATTEN) : nullptr;
  bool const uses_scan_in = cut_cga_get_bool_data(atom, CGA_BOOL_AY_USE_SCAN_IN, true);
  bool const plus36 = get_basic_mode(atom, nullptr) == CDB_MAC_MODE_M18X18_PLUS36;

  // A scan-in tied to a constant counts as not driven.
  bool const scan_in_driven = port_is_connected(scan_in, -1) && !port_is_constant(scan_in, -1);
  // The source must be the SCANOUT of a different atom; an atom feeding its own scan-in is not a
  // chain.
  bool const fed_by_chain =
      scan_in_source && scan_in_source->get_port_type() == DB_OPORT_SCANOUT && scan_in_source->get_atom() != atom;
  // Only the first fan-out of scan-out bit 0 is judged, and it too must belong to another atom.
  bool const feeds_chain =
      scan_out_sink && scan_out_sink->get_atom() != atom && scan_out_sink->get_port_type() == DB_IPORT_SCANIN;
  std::string const name = cut_mac_atom_name(atom);
  bool legal = true;
  // A rule that holds, or whose skip key is on, leaves legal untouched, so it cannot undo an
  // earlier failure. The message is passed as a function and built only when it is posted.
  auto const rule = [&](bool broken, char const* skip_key, MSG_E* (*message)(std::string const&)) {
    if (broken && !cfg_is_on(skip_key, false)) legal = cut_mac_report_error(*this, atom, message(name));
  };
  rule(uses_scan_in && !plus36 && !scan_in_driven, "cut_skip_legality_dsp_leg_du_1",
       MSG_CUT::E::MAC_SCANIN_NOT_CONNECT_SCANOUT);
  // Stricter than the rule before it: a scan-in driven by ordinary logic passes the first and
  // breaks this one. Each has its own key, so either can be switched off alone.
  rule(uses_scan_in && !plus36 && !fed_by_chain, "cut_skip_legality_dsp_leg_du_2",
       MSG_CUT::E::MAC_SCANIN_NOT_CONNECT_SCANOUT);
  // An unconnected scan-out passes; one that is connected must lead into another atom's SCANIN,
  // except in plus36 mode.
  rule(!feeds_chain && port_is_connected(scan_out, -1) && !plus36, "cut_skip_legality_dsp_leg_du_3",
       MSG_CUT::E::MAC_SCANOUT_NOT_CONNECT_SCANIN);
  return legal;
}

bool CUT_MAC_DU_BASIC_UTIL::is_negate_used_and_supported(CDB_ATOM_NODE* atom) {
  // Tested first, so with the key on no current device is needed and the internal errors below
  // cannot occur.
  if (cfg_is_on("skip_negate_port_legality_check", false)) return true;
  // A negate port tied to ground counts as unused and is accepted on every device.
  bool const used = is_used_not_gnd(atom, DB_IPORT_NEGATE);
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) KINTERNAL_ERROR("dev_device != NULL");
  DEV_BASIC_INFO const* info = device->get_basic_info();
  if (!info) KINTERNAL_ERROR("dev_basic_info != NULL");
  DEV_DEVICE_ENUM const number = info->get_device_enum();
  // The device number is validated before its trait is looked up, and the || order keeps it so. An
  // error needs all three: negate in use, a valid device, and the trait that rules negate out.
  if (!used || !DEV_PART_MANAGER::is_valid_device(number) ||
      !DEV_PART_MANAGER::test_device_trait_of(number, DEV_DEVICE_TRAIT_NO_DSP_NEGATE))
    return true;
  return cut_mac_report_unlocated_error(*this, MSG_CUT::E::CUT_MAC_NEGATE_NOT_SUPPORT(cut_mac_atom_name(atom)));
}

bool CUT_MAC_DU_BASIC_UTIL::is_register_settings_valid(CDB_ATOM_NODE* atom) {
  bool legal = is_accumulator_output_registered(atom);
  // &= does not short-circuit, so both pre-adders are checked and reported even after the
  // accumulator rule has failed.
  legal &= preadder_operands_share_clock(*this, atom, CGA_ENUM_OPERAND_SOURCE_MAY, CGA_ENUM_AZ_CLOCK,
                                         CGA_ENUM_AY_SCAN_IN_CLOCK);
  legal &=
      preadder_operands_share_clock(*this, atom, CGA_ENUM_OPERAND_SOURCE_MBY, CGA_ENUM_BZ_CLOCK, CGA_ENUM_BY_CLOCK);
  for (DB_INPUT_PORT_TYPE port : k_control_ports) warn_register_of_undriven_port(atom, port, 0);
  return legal;
}

bool CUT_MAC_DU_BASIC_UTIL::is_port_used_simultaneously(CDB_ATOM_NODE* atom) {
  std::string const name = cut_mac_atom_name(atom);
  bool legal = true;
  auto const rule = [&](DB_INPUT_PORT_TYPE data, DB_INPUT_PORT_TYPE select, char const* skip_key, char const* data_name,
                        char const* select_name) {
    // A conflict needs both ports connected: ax alone or coefsela alone passes. The early return
    // leaves legal as it was, so a clean second pair does not hide an error in the first.
    if (!bit0_connected(atom, data) || !bit0_connected(atom, select) || cfg_is_on(skip_key, false)) return;
    legal = cut_mac_report_error(*this, atom, MSG_CUT::E::CUT_PORT_SIMULTANEOUS(name, data_name, select_name));
  };
  rule(DB_IPORT_AX, DB_IPORT_COEFSELA, "cut_skip_legality_dsp_leg_du_4", "ax", "coefsela");
  rule(DB_IPORT_BX, DB_IPORT_COEFSELB, "cut_skip_legality_dsp_leg_du_5", "bx", "coefselb");
  return legal;
}
