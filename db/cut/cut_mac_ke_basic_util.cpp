/*
 * Answers size, clear-usage and legality queries about a MAC atom. The constructor loads this
 * family's port tables into the members of the base class. The size queries choose by
 * get_basic_mode and leave the modes they don't name to shared 18x18 helpers.
 */
#include "cut_mac_basic_util_sys.h"
#include "cut_mac_basic_util_tables.h"
#include "msg/msg_internal_error.h"

// Filled by function calls during static initialization, so the tables behind those calls must not
// depend on a static object that may be built later.
std::vector<std::vector<CGA_ENUM_DATA_ENUM>> const CUT_MAC_KE_BASIC_UTIL::s_clear_to_clk_groupings =
    cut_mac_clear_groupings(cut_mac_ke_iport_clk_tbl(), cut_mac_ke_clear1_clkens());

CUT_MAC_KE_BASIC_UTIL::CUT_MAC_KE_BASIC_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod,
                                             bool debug_dump)
    : CUT_MAC_BASIC_UTIL(std::move(param_mod), debug_dump) {
  m_clk_param_type = CUT_MAC_CLK_PARAM_TYPE_CLKEN;
  m_iport_to_clk_param_tbl = cut_mac_ke_iport_clk_tbl();
  cut_mac_fill_ke_tables(m_oport_to_wys_width_param_tbl, m_oport_to_clk_param_tbl, m_iport_to_width_param_tbl,
                         m_oport_to_width_param_tbl);
}

unsigned CUT_MAC_KE_BASIC_UTIL::get_num_of_mult_elements(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  switch (get_basic_mode(atom, sgate)) {
    case CDB_MAC_MODE_M9X9_SUMOF4:
    case CDB_MAC_MODE_COMPLEX_MULT:
      return 4;
    case CDB_MAC_MODE_M9X9_SUMOF6:
      return 6;
    default:
      return count_mult_elements_18x18(atom, sgate);
  }
}

// The named modes count as a whole block; an 18x18 mode may come out differently, through the
// helper.
double CUT_MAC_KE_BASIC_UTIL::get_usage_estimation(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  switch (get_basic_mode(atom, sgate)) {
    case CDB_MAC_MODE_M9X9_SUMOF4:
    case CDB_MAC_MODE_M9X9_SUMOF6:
    case CDB_MAC_MODE_COMPLEX_MULT:
      return 1.0;
    default:
      return estimate_usage_18x18(atom, sgate);
  }
}

bool CUT_MAC_KE_BASIC_UTIL::is_clear_bit_used(CDB_ATOM_NODE const* atom, unsigned short clear_bit) const {
  return any_clock_set(atom, clear_bit, s_clear_to_clk_groupings);
}

bool CUT_MAC_KE_BASIC_UTIL::is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  // Only plain atoms are supported here, hence the literal nullptr passed on below.
  if (sgate) KINTERNAL_ERROR("Unhandled");
  return CUT_MAC_BASIC_UTIL::is_legal(atom, nullptr);
}
