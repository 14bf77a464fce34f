#include "cdb/cdb_atom_node.h"
#include "cut_mac_basic_util.h"
#include "cut_mac_basic_util_tables.h"

std::vector<std::vector<CGA_ENUM_DATA_ENUM>> const CUT_MAC_DU_BASIC_UTIL::s_clear_to_clk_groupings =
    cut_mac_clear_groupings(cut_mac_du_iport_clk_tbl(), cut_mac_du_clear1_clocks());

CUT_MAC_DU_BASIC_UTIL::CUT_MAC_DU_BASIC_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod,
                                             bool debug_dump)
    : CUT_MAC_BASIC_UTIL(std::move(param_mod), debug_dump) {
  m_iport_to_clk_param_tbl = cut_mac_du_iport_clk_tbl();
  cut_mac_fill_shared_tables(m_oport_to_wys_width_param_tbl, m_oport_to_clk_param_tbl, m_iport_to_width_param_tbl,
                             m_oport_to_width_param_tbl);
}

unsigned CUT_MAC_DU_BASIC_UTIL::get_num_of_mult_elements(CDB_ATOM_NODE const* atom,
                                                         CDB_SGATE_NODE const* sgate) const {
  return count_mult_elements_18x18(atom, sgate);
}

double CUT_MAC_DU_BASIC_UTIL::get_usage_estimation(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  get_basic_mode(atom, sgate);
  if (get_mode_sub_location(atom, sgate) != 0) return 0.0;
  return estimate_usage_18x18(atom, sgate);
}

bool CUT_MAC_DU_BASIC_UTIL::is_clear_bit_used(CDB_ATOM_NODE const* atom, unsigned short clear_bit) const {
  return any_clock_set(atom, clear_bit, s_clear_to_clk_groupings);
}
