/*
 * Holds checks that several floating-point DSP utilities share, as free functions over a utility
 * and an atom. Each reads the mode or parameters it needs, picks the rule that applies, and leaves
 * the test and its message to the utility's legality methods or to cut_mac_report_error. The clock
 * check works in two passes: it first marks the clocks and clears that the caller's register table
 * uses, then tests each marked one.
 */
#include "cut_fp_mac_family_checks.h"

#include <array>

#include "cdb/cdb_atom_node.h"
#include "cut_cga_util_sys.h"
#include "cut_fp_mac_report.h"
#include "cut_msgs.h"
#include "msg/msg_internal_error.h"

namespace {
constexpr unsigned short FP_MAC_WIDTH = 32;
// Clock selections 1 to 3 stand for CLK[0] to CLK[2] with ENA[0] to ENA[2].
constexpr int CLOCK_COUNT = 3;
// A register's clear field indexes a table of this size, so it must be 0 or 1.
constexpr unsigned short CLEAR_COUNT = 2;

bool is_mode(CDB_ATOM_NODE const* atom, CUT_FP_MAC_UTIL const& util, CDB_MAC_MODE_ENUM mode) {
  return util.get_fp_mode(atom) == mode;
}

// True means that the clear passes: it is missing, unconnected, tied to a constant or has a clear
// type. The pointer is tested first because the later tests dereference it.
bool clear_needs_type(CUT_FP_MAC_UTIL const& util, CDB_ATOM_NODE const* atom, unsigned short clear) {
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(DB_IPORT_CLEAR, clear);
  if (!iterm || !iterm->is_connected(false) || iterm->is_vcc_or_gnd()) return true;
  int clear_type = CDB_MAC_CLEAR_TYPE_NONE;
  cut_get_cga()->get_enum_data(atom, CGA_ENUM_CLEAR_TYPE, &clear_type);
  if (clear_type != CDB_MAC_CLEAR_TYPE_NONE) return true;
  return cut_mac_report_error(util, atom, MSG_CUT::E::CUT_FP_MAC_CLEAR_TYPE_IS_NONE(cut_mac_atom_name(atom), clear));
}
}  // namespace

bool fp_mac_input_data_check(CUT_FP_MAC_UTIL const& util, CDB_ATOM_NODE const* atom) {
  CDB_MAC_MODE_ENUM const mode = util.get_fp_mode(atom);
  bool const chain_in = util.is_enable_chain(atom);
  bool const ax_unused = mode == CDB_MAC_MODE_SP_MULT || mode == CDB_MAC_MODE_SP_MULT_ACC ||
                         (mode == CDB_MAC_MODE_SP_MULT_ADD && chain_in);
  // Each port's answer is stored before the && at the end, so a bad AX does not keep AY and AZ
  // from being checked.
  bool const ax_ok = ax_unused ? util.unconnect_input_legality(atom, DB_IPORT_AX, FP_MAC_WIDTH)
                               : util.full_input_legality(atom, DB_IPORT_AX, FP_MAC_WIDTH);
  bool const ay_ok = util.full_input_legality(atom, DB_IPORT_AY, FP_MAC_WIDTH);
  bool const az_ok = mode == CDB_MAC_MODE_SP_ADD ? util.unconnect_input_legality(atom, DB_IPORT_AZ, FP_MAC_WIDTH)
                                                 : util.full_input_legality(atom, DB_IPORT_AZ, FP_MAC_WIDTH);
  return ax_ok && ay_ok && az_ok;
}

bool fp_mac_chain_port_check(CUT_FP_MAC_UTIL const& util, CDB_ATOM_NODE const* atom) {
  return util.chain_connection_legality(atom, DB_IPORT_CHAININ, DB_OPORT_CHAINOUT, FP_MAC_WIDTH,
                                        util.is_enable_chain(atom));
}

bool fp_mac_accum_port_check(CUT_FP_MAC_UTIL const& util, CDB_ATOM_NODE const* atom) {
  if (is_mode(atom, util, CDB_MAC_MODE_SP_MULT_ACC)) return true;
  return util.acc_port_must_gnd_legality(atom, DB_IPORT_ACCUMULATE);
}

bool fp_mac_adder_settings_check(CUT_FP_MAC_UTIL const& util, CDB_ATOM_NODE const* atom) {
  if (!is_mode(atom, util, CDB_MAC_MODE_SP_MULT) || !fp_mac_read_bool(atom, CGA_BOOL_ADDER_SUBTRACT)) return true;
  return cut_mac_report_error(
      util, atom,
      MSG_CUT::E::CUT_FP_MAC_PARAMETER_MUST_NOT_BE(cut_mac_atom_name(atom), fp_mac_param_name(CGA_BOOL_ADDER_SUBTRACT),
                                                   "TRUE", fp_mac_mode_name(CDB_MAC_MODE_SP_MULT)));
}

bool fp_mac_clock_port_check(CUT_FP_MAC_UTIL const& util, CDB_ATOM_NODE const* atom,
                             std::span<FP_MAC_CLOCKED_REGISTER const> registers, bool check_clear_type,
                             char const* source_file) {
  // Marking before testing means that a clock shared by several registers is tested once. A
  // register with clock selection 2 and clear 1 marks clock_used[1] and clear_used[1], which leads
  // to one test of CLK[1] with its enable and one of CLR[1].
  std::array<bool, CLOCK_COUNT> clock_used{};
  std::array<bool, CLEAR_COUNT> clear_used{};
  for (FP_MAC_CLOCKED_REGISTER const& reg : registers) {
    int const clock = fp_mac_read_clock(atom, reg.param);
    // A register without a clock marks neither table, so a clear is tested only if a clocked
    // register depends on it.
    if (clock == CDB_MAC_CLK_NONE) continue;
    if (clock < CDB_MAC_CLK_NONE || clock > CLOCK_COUNT) {
      ::msg_internal_error(KMODULE_NAME, source_file, __LINE__,
                           "clock_setting == clock_list[clock_setting_index].clock_enum");
    }
    // Selections count from 1, while the table and the port bits count from 0.
    clock_used[clock - 1] = true;
    clear_used[reg.clear] = true;
  }
  bool legal = true;
  for (int clock = 0; clock < CLOCK_COUNT; ++clock) {
    if (clock_used[clock])
      legal &= util.register_ports_legality(atom, DB_CLOCK, DB_IPORT_8, static_cast<unsigned short>(clock));
  }
  for (unsigned short clear = 0; clear < CLEAR_COUNT; ++clear) {
    if (!clear_used[clear]) continue;
    legal &= util.register_aclr_legality(atom, DB_IPORT_CLEAR, clear);
    if (check_clear_type) legal &= clear_needs_type(util, atom, clear);
  }
  return legal;
}
