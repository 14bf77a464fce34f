/*
 * Turns half-ALM counts into the whole-ALM figures of a logic utilization summary. The helpers
 * first estimate how many half ALMs a denser packing could win back; collect_counts then converts
 * the used and the unavailable halves and combines both with that estimate into the ALMs needed.
 * Figures are converted one by one, so the parts need not add up to the converted total. The
 * difference is booked both in the used or unavailable total and in the recoverable figure, so
 * that it cancels out of the needed figure.
 */
#include "cut_rpt_logic_utilization_sys.h"

#include <algorithm>

#include "cfg/cfg.h"
#include "cut_rpt_ale_count_sys.h"
#include "cut_rpt_ale_util.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_utility_sys.h"
#include "mem/mem_initializer.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The recoverable half ALMs and the counts they come from.
struct RECOVERABLE {
  int post_fit;           // P
  int post_greedy;        // G
  int by_placement;       // R1
  int by_clustering;      // R2
  int total;              // R
};

// Takes the first source that applies: the post-fit count itself for a real partition or for
// pre-checker locations, else the count from the saved clustering locations. Only a figure of at
// least 1 is accepted. Otherwise the greedy ALUT and FF count plus the wide LUTs' lone halves
// stands in, or the post-fit count, which makes the placement share 0.
int post_greedy_count(CUT_RPT_ALE_COUNT const& ac, CUT_ALE_UTILIZATION_STATISTICS const& st, int post_fit) {
  int greedy = 0;
  if (st.netlist_is_real_partition && post_fit != -1)
    greedy = post_fit;
  else if (CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations_come_from_pre_checker())
    greedy = post_fit;
  else
    greedy = st.total_post_greedy_count_from_netlist_using_saved_clustering_locations;
  if (greedy >= 1) return greedy;
  // Without post-greedy figures (none handed over: -1) nothing is known to be
  // recoverable by placement.
  int const alut_ffs = cut_rpt_greedy_stats.get_alut_ff_count();
  return alut_ffs < 0 ? post_fit : ac.m_wide_lut_lone_half_ales + alut_ffs;
}

// by_placement may be negative, when the greedy count is above the post-fit count; only the sum is
// held at 0. Post-fit 100, post-greedy 110 and 4 by clustering give -10 + 4, so total is 0 while
// the debug lines still show -10.
RECOVERABLE recoverable_of(CUT_RPT_ALE_COUNT const& ac, CUT_ALE_UTILIZATION_STATISTICS const& st) {
  RECOVERABLE r{};
  r.post_fit = ac.m_wide_lut_lone_half_ales + ac.m_logic_half_ales;
  r.post_greedy = post_greedy_count(ac, st, r.post_fit);
  r.by_placement = r.post_fit > 0 ? r.post_fit - r.post_greedy : 0;
  r.by_clustering = st.recoverable_by_clustering;
  r.total = std::max(0, r.by_placement + r.by_clustering);
  return r;
}

void write_debug_lines(CUT_RPT_ALE_COUNT const& ac, RECOVERABLE const& r) {
  msg_vdebug_impl(2, "new reporting stats:");
  msg_vdebug_impl(2, "half-ale recoverable due to clust total: %d", r.by_clustering);
  msg_vdebug_impl(2, "post-fit basic: %d", ac.m_logic_half_ales);
  msg_vdebug_impl(2, "post-fit 5-7: %d", ac.m_wide_lut_lone_half_ales);
  msg_vdebug_impl(2, "post fit logic count: %d ", r.post_fit);
  msg_vdebug_impl(2, "post greedy logic count: %d ", r.post_greedy);
  msg_vdebug_impl(2, "half-ale recoverable due to place total: %d", r.by_placement);
  msg_vdebug_impl(2, "half-ale recoverable: %d", r.total);
}
}  // namespace

CUT_RPT_LOGIC_UTILIZATION::CUT_RPT_LOGIC_UTILIZATION()
    : m_alms_used(0),
      m_alms_lut_ff(0),
      m_logic_module_ff_halves(0),
      m_alms_lut_only(0),
      m_logic_module_only_halves(0),
      m_alms_ff_only(0),
      m_alms_in_mlabs(0),
      m_alms_unavailable(0),
      m_alms_other_whitespace_6(0),
      m_alms_other_whitespace_4(0),
      m_alms_other_whitespace_3(0),
      m_alms_virtual_io(0),
      m_alms_recoverable(0),
      m_alms_needed(0) {}

CUT_RPT_LOGIC_UTILIZATION::~CUT_RPT_LOGIC_UTILIZATION() = default;

void CUT_RPT_LOGIC_UTILIZATION::collect_counts(CUT_RPT_ALE_COUNT const& ac, CUT_ALE_UTILIZATION_STATISTICS const& st) {
  // The used halves by class, without the LUT-RAM LABs' shares.
  int const lut_ff = ac.m_lut_ff_half_ales - ac.m_lutram_lut_ff_half_ales;
  m_alms_lut_ff = half_ALE_to_ALE(lut_ff);
  m_logic_module_ff_halves = ac.m_logic_module_ff_half_ales;
  int const lut_only = ac.m_lut_only_half_ales - ac.m_lutram_lut_only_half_ales + ac.m_wide_lut_lone_half_ales;
  m_alms_lut_only = half_ALE_to_ALE(lut_only);
  m_logic_module_only_halves = ac.m_logic_module_half_ales;
  int const ff_only = ac.m_ff_only_half_ales - ac.m_lutram_ff_only_half_ales;
  m_alms_ff_only = half_ALE_to_ALE(ff_only);

  CUT_RPT_ALE_UTIL::ALE_ARCH_INFO const arch = CUT_RPT_ALE_UTIL(true).get_ale_size(false);
  m_alms_in_mlabs = arch.ales_per_lab * ac.m_mlab_lab_count;
  // MLABs enter as whole LABs with every half they have, filled or not. That is why the LUT-RAM
  // shares were taken off the three classes above: left in, they would be counted twice.
  int const used_halves = lut_ff + lut_only + ff_only + ac.m_logic_module_ff_half_ales + ac.m_logic_module_half_ales +
                          arch.half_ales_per_lab * ac.m_mlab_lab_count;
  m_alms_used = half_ALE_to_ALE(used_halves);
  int const used_excess = m_alms_lut_ff + m_alms_lut_only + m_logic_module_only_halves + m_logic_module_ff_halves +
                          m_alms_ff_only + m_alms_in_mlabs - m_alms_used;

  m_alms_other_whitespace_6 = half_ALE_to_ALE(st.other_whitespace_6);
  m_alms_other_whitespace_4 = half_ALE_to_ALE(st.other_whitespace_4);
  m_alms_other_whitespace_3 = half_ALE_to_ALE(st.other_whitespace_3);
  m_alms_virtual_io = half_ALE_to_ALE(st.virtual_io_count);
  // Summed in halves and converted once, so this total is closer to the truth than the four
  // converted parts, whose surplus over it is worked out next.
  int const unavailable_halves = st.other_whitespace_6 + st.other_whitespace_4 + st.other_whitespace_3 + st.virtual_io_count;
  m_alms_unavailable = half_ALE_to_ALE(unavailable_halves);
  int const unavailable_excess = m_alms_other_whitespace_6 + m_alms_other_whitespace_4 + m_alms_other_whitespace_3 +
                                 m_alms_virtual_io - m_alms_unavailable;

  RECOVERABLE const recoverable = recoverable_of(ac, st);
  if (cfg_is_on("logic_util_debug_msgs", false)) write_debug_lines(ac, recoverable);

  // If the parts add up to 12 ALMs against a total of 10, used becomes 12 and recoverable grows by
  // 2, which leaves needed where it was. Both excesses must be worked out before the totals are
  // raised below, or they would come out as 0.
  m_alms_recoverable = used_excess + unavailable_excess + half_ALE_to_ALE(recoverable.total);
  m_alms_used += used_excess;
  m_alms_unavailable += unavailable_excess;
  m_alms_needed = m_alms_used - m_alms_recoverable + m_alms_unavailable;

  // The figures are rounded part by part: bring the needed figure within one ALM of the
  // exact total's rounding.
  int const exact_needed = half_ALE_to_ALE(used_halves - recoverable.total + unavailable_halves);
  // Only the recoverable figure moves, by one ALM at most; used and unavailable stay as they are,
  // and needed is then derived again so that the three figures still agree.
  if (exact_needed < m_alms_needed)
    ++m_alms_recoverable;
  else if (exact_needed > m_alms_needed)
    --m_alms_recoverable;
  m_alms_needed = m_alms_used - m_alms_recoverable + m_alms_unavailable;
}
