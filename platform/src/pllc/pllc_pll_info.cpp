/*
 * Answers lookups on a PLL's description and its VCO timing. The timing getters share find, a
 * linear search by post scale, and fall back to PLLC_UNSET_PERIOD, or 0 for the gain, when no
 * entry matches. The PLLC_PLL_INFO getters read through m_basic_info and answer 0 or false while
 * it is null.
 */
#include "pllc/pllc_pll_info.h"

// Finds the smallest power of two not below v: 5 and 8 both give 3, and 1 or less gives 0. The
// bound of 31 keeps the shift within int, so a v above 2^30 gives 31.
int pllc_ceil_log2(int v) {
  int bits = 0;
  while (bits < 31 && (1 << bits) < v) ++bits;
  return bits;
}

PLLC_PLL_RECONFIG_INFO const* PLLC_PLL_BASIC_INFO::find_reconfig_info(PLL_RECONFIG_TYPE_ENUM type) const {
  for (PLLC_PLL_RECONFIG_INFO const& info : reconfig_infos)
    if (info.type == type) return &info;
  return nullptr;
}

PLLC_PLL_TIMING_INFO::ENTRY const* PLLC_PLL_TIMING_INFO::find(int post_scale) const {
  for (ENTRY const& entry : m_entries)
    if (entry.post_scale == post_scale) return &entry;
  return nullptr;
}

int PLLC_PLL_TIMING_INFO::get_vco_min_period(int post_scale) const {
  ENTRY const* entry = find(post_scale);
  return entry ? entry->vco_min_period : PLLC_UNSET_PERIOD;
}

int PLLC_PLL_TIMING_INFO::get_vco_max_period(int post_scale) const {
  ENTRY const* entry = find(post_scale);
  return entry ? entry->vco_max_period : PLLC_UNSET_PERIOD;
}

int PLLC_PLL_TIMING_INFO::get_vco_center_period(int post_scale) const {
  ENTRY const* entry = find(post_scale);
  return entry ? entry->vco_center_period : PLLC_UNSET_PERIOD;
}

double PLLC_PLL_TIMING_INFO::get_vco_gain(int post_scale) const {
  ENTRY const* entry = find(post_scale);
  return entry ? entry->vco_gain : 0;
}

int PLLC_PLL_TIMING_INFO::get_ss_vco_max_period(int post_scale) const {
  ENTRY const* entry = find(post_scale);
  return entry ? entry->ss_vco_max_period : PLLC_UNSET_PERIOD;
}

int PLLC_PLL_INFO::get_number_of_output_counters() const {
  return m_basic_info ? m_basic_info->number_of_output_counters : 0;
}

bool PLLC_PLL_INFO::get_use_bandwidth_settings_table() const {
  return m_basic_info && m_basic_info->use_bandwidth_settings_table;
}

bool PLLC_PLL_INFO::is_bandwidth_settings_table_valid() const {
  // The first call also rules out a null m_basic_info, and a size of 0 or less is refused before
  // the cast to an unsigned type.
  return get_use_bandwidth_settings_table() && m_basic_info->bandwidth_settings_table_size > 0 &&
         m_basic_info->bandwidth_settings_table.size() ==
             static_cast<std::size_t>(m_basic_info->bandwidth_settings_table_size);
}
