/*
 * Sets up PLL infos and whole PLLs from descriptions expanded out of pllc_pll_descriptions.def. A
 * query's configuration type selects a description id and its family text a DEV_FAMILY_ENUM; both
 * must resolve before anything is written. One constant set of descriptions is shared by the
 * process, while each manager copies the basic part per family and id and hands out pointers to
 * its copy. init_pll_info and init_pll both go through fill_info, and init_pll then puts the PLL's
 * own settings to their defaults.
 */
#include "pllc/pllc_pll_manager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <utility>

#include "dev/dev_family_manager.h"

namespace {
std::atomic<bool> g_read_failing{false};

struct TYPE_ROW {
  int config_type;
  int description;
};
constexpr TYPE_ROW TYPE_ROWS[] = {
#define PLLC_PLL_DESCRIPTION_OF_TYPE(config_type, description) {config_type, description},
#include "pllc_pll_descriptions.def"
};

// Highest description id plus one, so that each id can index an array of this size: rows with ids
// 0, 2 and 1 give 3. It is constexpr because it serves as a std::array size.
constexpr int description_count() {
  int count = 0;
  for (TYPE_ROW const& row : TYPE_ROWS) count = std::max(count, row.description + 1);
  return count;
}

// A description as the database holds it: the same for every family.
struct STORED_DESCRIPTION {
  PLLC_PLL_BASIC_INFO basic;
  std::array<int, 10> periods{};
  PLLC_PLL_TIMING_INFO timing;
};

// Each entry of the .def file expands to an if on the id, so one call runs through them all in
// file order and keeps those of its own description. Order within the .def therefore matters where
// one entry builds on another.
void fill_description(int id, STORED_DESCRIPTION& d) {
  PLLC_PLL_BASIC_INFO& b = d.basic;
#define PLLC_PLL_DESC_VALUE(description, field, value) \
  if (id == (description)) b.field = value;
#define PLLC_PLL_DESC_LIST(description, field, ...) \
  if (id == (description)) b.field = {__VA_ARGS__};
#define PLLC_PLL_DESC_PERIODS(description, ...) \
  if (id == (description)) d.periods = {__VA_ARGS__};
#define PLLC_PLL_DESC_TIMING(description, post_scale, vco_min, vco_max, vco_center, vco_gain, ss_vco_max) \
  if (id == (description)) d.timing.add({post_scale, vco_min, vco_max, vco_center, vco_gain, ss_vco_max});
// bandwidth_settings_table_size has to be set by an earlier entry, since the table is sized from
// it here. Repeating the resize changes nothing, and at() throws for a loop divider not below that
// size.
#define PLLC_PLL_DESC_BANDWIDTH_SETTING(description, loop_divider, ...)          \
  if (id == (description)) {                                                     \
    b.bandwidth_settings_table.resize(static_cast<std::size_t>(b.bandwidth_settings_table_size)); \
    b.bandwidth_settings_table.at(loop_divider).push_back({__VA_ARGS__});       \
  }
#define PLLC_PLL_DESC_RECONFIG(description, type, flags) \
  if (id == (description)) b.reconfig_infos.push_back({static_cast<PLL_RECONFIG_TYPE_ENUM>(type), {}, flags, {}, {}});
// The three list macros append to back(), the layout added last, so they must follow the
// PLLC_PLL_DESC_RECONFIG entry they belong to.
#define PLLC_PLL_DESC_RECONFIG_COUNTERS(description, ...) \
  if (id == (description)) for (int c : {__VA_ARGS__}) b.reconfig_infos.back().counter_order.push_back(static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(c));
#define PLLC_PLL_DESC_RECONFIG_PARAMETERS(description, ...) \
  if (id == (description)) for (int p : {__VA_ARGS__}) b.reconfig_infos.back().parameter_order.push_back(static_cast<CDB_PLL_PARAMETER_TYPE_ENUM>(p));
#define PLLC_PLL_DESC_RECONFIG_COUNTER_PARAMETERS(description, ...)       \
  if (id == (description))                                                \
    for (int q : {__VA_ARGS__})                                           \
      b.reconfig_infos.back().counter_parameter_order.push_back(static_cast<CDB_PLL_COUNTER_PARAMETER_TYPE_ENUM>(q));
#include "pllc_pll_descriptions.def"
}

std::array<STORED_DESCRIPTION, description_count()> const& stored_descriptions() {
  // A function-local static is built once, on the first call, even with several threads calling.
  // It stays const; callers that need a changeable description get a manager's copy.
  static std::array<STORED_DESCRIPTION, description_count()> const descriptions = [] {
    std::array<STORED_DESCRIPTION, description_count()> made{};
    for (int id = 0; id < description_count(); ++id) fill_description(id, made[static_cast<std::size_t>(id)]);
    return made;
  }();
  return descriptions;
}

// -1 for a configuration type without description.
int description_of_type(int config_type) {
  for (TYPE_ROW const& row : TYPE_ROWS)
    if (row.config_type == config_type) return row.description;
  return -1;
}

// DEV_FAMILY_INVALID for a text that names no family supporting the PLL computation.
DEV_FAMILY_ENUM family_of_text(char const* text) {
  if (text == nullptr) return DEV_FAMILY_INVALID;
  DEV_FAMILY_ENUM const family = DEV_FAMILY_MANAGER::get_family_enum_by_string(text);
  if (family == DEV_FAMILY_INVALID ||
      !DEV_FAMILY_MANAGER::test_trait_of(family, DEV_FAMILY_TRAIT_SUPPORTS_PLL_COMPUTATION))
    return DEV_FAMILY_INVALID;
  return family;
}
}  // namespace

// The manager's own copies of the descriptions by (family, description), made on
// first use, so that what a caller changes through an answer stays with this manager.
struct PLLC_PLL_MANAGER::DESCRIPTIONS {
  std::map<std::pair<DEV_FAMILY_ENUM, int>, PLLC_PLL_BASIC_INFO> by_family;
  PLLC_PLL_BASIC_INFO* get(DEV_FAMILY_ENUM family, int id) {
    // try_emplace leaves an existing entry alone, so the stored values are copied in just once and
    // later changes by callers survive. Map nodes do not move, so pointers given out earlier stay
    // valid as other families are added. The id must already be known to be valid.
    auto const [at, made] = by_family.try_emplace({family, id});
    if (made) at->second = stored_descriptions()[static_cast<std::size_t>(id)].basic;
    return &at->second;
  }
};

PLLC_PLL_MANAGER::PLLC_PLL_MANAGER() : m_descriptions(std::make_unique<DESCRIPTIONS>()) {}
// Defaulted here rather than in the class, because the unique_ptr can delete DESCRIPTIONS only
// where that type is complete.
PLLC_PLL_MANAGER::~PLLC_PLL_MANAGER() = default;

// The argument is ignored; the result depends on the flag below, which is shared by all managers
// of the process.
bool PLLC_PLL_MANAGER::read(std::string const&) { return !g_read_failing.load(); }

void PLLC_PLL_MANAGER::set_read_failing_for_test(bool failing) { g_read_failing = failing; }

bool PLLC_PLL_MANAGER::init_pll_info(PLLC_PLL_INFO* info, PLLC_PLL_QUERY const& query, bool include_migration_parts) {
  // Counted before any check, so refused queries count too. init_pll calls fill_info directly and
  // leaves this counter alone.
  ++m_init_pll_info_calls;
  return fill_info(info, query, include_migration_parts);
}

bool PLLC_PLL_MANAGER::fill_info(PLLC_PLL_INFO* info, PLLC_PLL_QUERY const& query, bool include_migration_parts) {
  int const id = description_of_type(query.get_type());
  DEV_FAMILY_ENUM const family = family_of_text(query.get_family());
  // All refusals come before the first write to info, so a false result leaves the caller's object
  // as it was.
  if (info == nullptr || id < 0 || family == DEV_FAMILY_INVALID) return false;
  for (int i = 0; include_migration_parts && i < query.get_number_of_migration_parts(); ++i) {
    char const* migration_family = nullptr;
    query.get_migration_part_info(i, &migration_family, nullptr, nullptr);
    // One migration part with an unknown or unsupported family refuses the whole query. Parts are
    // looked at only when include_migration_parts is set.
    if (family_of_text(migration_family) == DEV_FAMILY_INVALID) return false;
  }
  STORED_DESCRIPTION const& stored = stored_descriptions()[static_cast<std::size_t>(id)];
  *info = PLLC_PLL_INFO{};
  // The info points at this manager's copy of the description, so it must not be used after the
  // manager is gone.
  info->set_basic_info(m_descriptions->get(family, id));
  info->timing_info() = stored.timing;
  // The order of these ten pointers must match the order of the numbers in PLLC_PLL_DESC_PERIODS,
  // as the loop below pairs them by index alone.
  std::array<int*, 10> const limits{&info->input_min_period,  &info->input_max_period,
                                    &info->output_min_period, &info->output_max_period,
                                    &info->external_output_min_period, &info->external_output_max_period,
                                    &info->pfd_min_period,    &info->pfd_max_period,
                                    &info->ss_spread_min_period, &info->ss_spread_max_period};
  for (std::size_t i = 0; i < limits.size(); ++i) *limits[i] = stored.periods[i];
  return true;
}

bool PLLC_PLL_MANAGER::init_pll(PLLC_PLL* pll, PLLC_PLL_QUERY const& query, bool include_migration_parts) {
  if (pll == nullptr || !fill_info(&pll->m_info, query, include_migration_parts)) return false;
  // Not null here, since fill_info has just set it.
  PLLC_PLL_BASIC_INFO const& d = *pll->m_info.get_basic_info();
  // A counter of 1 divides by nothing, which the scan chain writes as a bypassed counter.
  pll->m_m = pll->m_n = pll->m_m_initial = pll->m_vco_post_scale = 1;
  pll->m_m2 = pll->m_n2 = pll->m_ss = 0;
  pll->m_n_time_delay = pll->m_m_time_delay = pll->m_m_phase_tap = 0;
  pll->m_charge_pump_current = d.charge_pump_current_default;
  pll->m_loop_filter_r = d.loop_filter_resistor_default;
  pll->m_loop_filter_c = d.loop_filter_capacitor_default;
  pll->m_lock_window_ui = d.default_lock_window;
  pll->m_lock_high = d.default_lock_high;
  pll->m_lock_low = d.default_lock_low;
  // front() on an empty vector is undefined, hence the test.
  pll->m_dpa_divider = d.dpa_divider_values.empty() ? 0 : d.dpa_divider_values.front();
  for (PLLC_PLL::TAP& tap : pll->m_taps) tap = PLLC_PLL::TAP{};
  return true;
}

// Gives the same changeable copy that fill_info hands out, so an edit made through it shows in
// every info of this manager for that family and description.
PLLC_PLL_BASIC_INFO* PLLC_PLL_MANAGER::description_for_test(char const* family, CDB_PLL_TYPE_ENUM config_type) {
  int const id = description_of_type(config_type);
  DEV_FAMILY_ENUM const f = family_of_text(family);
  return id < 0 || f == DEV_FAMILY_INVALID ? nullptr : m_descriptions->get(f, id);
}
