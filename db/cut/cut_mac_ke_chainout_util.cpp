/*
 * Tells which modes can feed the chainout adder and whether systolic DSPs need packed input
 * registers.
 */
#include "cut_mac_chainout_util_sys.h"

#include "cfg/cfg.h"

namespace {
// The values of the packing setting's cache.
constexpr std::uint32_t PACKING_OFF = 1;
constexpr std::uint32_t PACKING_ON = 2;
}  // namespace

bool CUT_MAC_KE_CHAINOUT_UTIL::can_feed_chainout_adder(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  CDB_MAC_MODE_ENUM const mode = mode_of(atom, sgate);
  return is_chain_adder_mode(mode) || is_one_of(mode, {CDB_MAC_MODE_M9X9_SUMOF4, CDB_MAC_MODE_M9X9_SUMOF6});
}

bool CUT_MAC_KE_CHAINOUT_UTIL::systolic_mode_dsps_require_packed_input_registers() {
  // Zero means the setting has not been read yet, so both cached answers must stay nonzero. Later
  // configuration changes are not picked up.
  if (m_systolic_packing_setting == 0) {
    bool const on = cfg_is_on("cut_ke_systolic_dsps_must_have_all_inputs_packed", false);
    m_systolic_packing_setting = on ? PACKING_ON : PACKING_OFF;
  }
  return m_systolic_packing_setting == PACKING_ON;
}
