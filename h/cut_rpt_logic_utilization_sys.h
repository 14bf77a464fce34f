#pragma once
// CUT_RPT_LOGIC_UTILIZATION: the logic figures of the stage summary in whole ALMs (used,
// recoverable by denser packing, unavailable to logic, needed), made from an ALE count
// and the netlist's whitespace statistics, both counted in half ALMs.
#include <cstdint>

#include "cut_export_sys.h"

class CUT_RPT_ALE_COUNT;

// The netlist's whitespace statistics, in half ALMs.
struct CUT_ALE_UTILIZATION_STATISTICS {
  std::int32_t half_ales_needed = 0;
  std::int32_t half_ales_unavailable = 0;
  std::int32_t mlab_unused_half_ales = 0;
  std::int32_t whitespace_total = 0;  // the nine rounded whitespace amounts below
  std::int32_t eight_lut_whitespace = 0;
  std::int32_t seven_lut_whitespace = 0;
  std::int32_t six_lut_whitespace = 0;
  std::int32_t other_whitespace_1 = 0;
  std::int32_t other_whitespace_2 = 0;
  std::int32_t other_whitespace_4 = 0;
  std::int32_t other_whitespace_3 = 0;
  std::int32_t virtual_io_count = 0;
  std::int32_t other_whitespace_6 = 0;
  std::int32_t spare_count = 0;
  std::int32_t recoverable_half_ales = 0;  // by placement plus by clustering
  std::int32_t recoverable_by_placement = 0;
  std::int32_t recoverable_by_clustering = 0;
  bool netlist_is_real_partition = false;
  // The saved clustering's count, -1 when there is none.
  std::int32_t total_post_greedy_count_from_netlist_using_saved_clustering_locations = -1;
};

class CUT_EXPORT CUT_RPT_LOGIC_UTILIZATION {
 public:
  CUT_RPT_LOGIC_UTILIZATION();
  ~CUT_RPT_LOGIC_UTILIZATION();

  // Half ALMs to ALMs: (n + 1) / 2, truncating toward zero.
  int half_ALE_to_ALE(int n) const { return (n + 1) / 2; }
  // Fills every figure from the count and the statistics. INI "logic_util_debug_msgs"
  // (read on each call) writes the recoverable figures as debug lines.
  void collect_counts(CUT_RPT_ALE_COUNT const& ale_count, CUT_ALE_UTILIZATION_STATISTICS const& stats);

  std::int32_t m_alms_used;  // with the rounding excess of the parts below
  std::int32_t m_alms_lut_ff;
  std::int32_t m_logic_module_ff_halves;
  std::int32_t m_alms_lut_only;  // with the halves lost beside lone wide LUTs
  std::int32_t m_logic_module_only_halves;
  std::int32_t m_alms_ff_only;
  std::int32_t m_alms_in_mlabs;
  std::int32_t m_alms_unavailable;  // with the rounding excess of the whitespace parts
  std::int32_t m_alms_other_whitespace_6;
  std::int32_t m_alms_other_whitespace_4;
  std::int32_t m_alms_other_whitespace_3;
  std::int32_t m_alms_virtual_io;
  std::int32_t m_alms_recoverable;
  std::int32_t m_alms_needed;  // used - recoverable + unavailable
};
