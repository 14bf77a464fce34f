#include "cal/cal_pll_calculator.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <list>
#include <optional>
#include <vector>

#include "cal/cal_call_counts.h"
#include "cal/cal_pll_frequency.h"
#include "cga/cga_interface.h"
#include "kerr/kerr_internal_error.h"

namespace {

constexpr int PHASE_STEPS = 8;  // phase taps per VCO period

constexpr CGA_TIME_DATA_ENUM IOPLL_PHASE_SHIFT[] = {
    CGA_TIME_PHASE_SHIFT_0_2, CGA_TIME_PHASE_SHIFT_1_2, CGA_TIME_PHASE_SHIFT_2_2,
    CGA_TIME_PHASE_SHIFT_3_2, CGA_TIME_PHASE_SHIFT_4_2, CGA_TIME_PHASE_SHIFT_5_2,
    CGA_TIME_PHASE_SHIFT_6_2, CGA_TIME_PHASE_SHIFT_7_2, CGA_TIME_PHASE_SHIFT_8_2};

// A counter as the rules see it: its divider (0 when unused) and its phase in steps.
struct COUNTER_STATE {
  std::int64_t divider = 0;
  std::int64_t phase_steps = 0;
  bool used() const { return divider > 0; }
};

std::int64_t divider_of(std::int64_t vco_hertz, std::optional<std::int64_t> counter_hertz) {
  if (!counter_hertz || vco_hertz % *counter_hertz != 0) return 0;
  std::int64_t const divider = vco_hertz / *counter_hertz;
  return divider <= CAL_PLL_MAX_DIVIDER ? divider : 0;
}

std::int64_t phase_steps_of(CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM id, std::int64_t vco_hertz) {
  std::optional<BIG_TIME> const phase = cal_pll_time_of(atom, id);
  if (!phase || phase->is_frequency()) return 0;
  return std::llround(phase->get_picoseconds() * 1e-12 * static_cast<double>(vco_hertz) * PHASE_STEPS);
}

COUNTER_STATE counter_state(CDB_ATOM_NODE const* atom, CAL_PLL_COUNTER counter) {
  if (counter == CAL_PLL_COUNTER::N) return {.divider = 1};
  std::optional<std::int64_t> const vco = cal_pll_hertz_of(atom, CGA_TIME_VCO_FREQUENCY);
  if (!vco) return {};
  if (counter == CAL_PLL_COUNTER::M) {
    return {.divider = divider_of(*vco, cal_pll_hertz_of(atom, CGA_TIME_REFERENCE_CLOCK_FREQUENCY))};
  }
  auto const index = static_cast<std::size_t>(counter);
  COUNTER_STATE state{.divider = divider_of(*vco, cal_pll_hertz_of(atom, CAL_PLL_IOPLL_OUTPUT_FREQUENCY[index]))};
  if (state.used()) state.phase_steps = phase_steps_of(atom, IOPLL_PHASE_SHIFT[index], *vco);
  return state;
}

std::optional<std::int64_t> counter_value(CAL_PLL_RULE_KIND kind, COUNTER_STATE const& state) {
  std::int64_t const d = state.divider;
  switch (kind) {
    case CAL_PLL_RULE_KIND::HIGH: return (d + 1) / 2;
    case CAL_PLL_RULE_KIND::LOW: return d - (d + 1) / 2;
    case CAL_PLL_RULE_KIND::DIV: return d;
    case CAL_PLL_RULE_KIND::BYPASS: return d == 1;
    case CAL_PLL_RULE_KIND::ODD_DUTY: return d % 2 == 1 && d > 1;
    case CAL_PLL_RULE_KIND::PRST: return state.phase_steps / PHASE_STEPS + 1;
    case CAL_PLL_RULE_KIND::PH_MUX_PRST: return state.phase_steps % PHASE_STEPS;
    default: return std::nullopt;
  }
}

template <class VALUE>
void answer_legal_values(std::size_t row_index, int mode, CDB_ATOM_NODE const* atom, std::list<VALUE>* values) {
  CAL_PLL_SETTING const& row = cal_pll_settings()[row_index];
  cal_count_call(row.entry_point);
  if (mode != CAL_PLL_REGISTER_MODE || atom == nullptr || values == nullptr) return;
  for (int const value : cal_pll_rule_values(row.rule, atom)) values->push_back(static_cast<VALUE>(value));
}

enum ROW_INDEX : std::size_t {
#define CAL_PLL_SETTING_ROW(block, kind, parameter_text, setting, list, atom_type, parameter, rule) ROW_##block##_##setting,
#include "cal_pll_settings.def"
};

}  // namespace

std::vector<int> cal_pll_rule_values(CAL_PLL_RULE const& rule, CDB_ATOM_NODE const* atom) {
  switch (rule.kind) {
    case CAL_PLL_RULE_KIND::FIXED: return {rule.fixed_values().begin(), rule.fixed_values().end()};
    case CAL_PLL_RULE_KIND::NONE: return {};
    case CAL_PLL_RULE_KIND::OUT_EN: return {counter_state(atom, rule.counter).used()};
    default: break;
  }
  COUNTER_STATE const state = counter_state(atom, rule.counter);
  if (!state.used()) return {};
  return {static_cast<int>(*counter_value(rule.kind, state))};
}

#define CAL_PLL_DEFINE_IOPLL(kind, setting)                                                                  \
  void cal_get_iopll_pll_##setting##_duskavel_pll_config_legal_values(int mode, CDB_ATOM_NODE const* iopll, \
                                                                        std::list<CAL_PLL_VALUE_##kind>* values) { \
    answer_legal_values(ROW_IOPLL_##setting, mode, iopll, values);                                          \
  }
#define CAL_PLL_SETTING_ROW(block, kind, parameter_text, setting, list, atom_type, parameter, rule) \
  CAL_PLL_DEFINE_##block(kind, setting)
#include "cal_pll_settings.def"

namespace {

// Calls an entry point and answers its values as ints, for the table walks.
template <class VALUE, void (*ENTRY_POINT)(int, CDB_ATOM_NODE const*, std::list<VALUE>*)>
std::vector<int> call_as_ints(int mode, CDB_ATOM_NODE const* atom) {
  std::list<VALUE> values;
  ENTRY_POINT(mode, atom, &values);
  return {values.begin(), values.end()};
}

using ENTRY_POINT_CALL = std::vector<int> (*)(int mode, CDB_ATOM_NODE const* atom);

#define CAL_PLL_CALL_IOPLL(kind, setting) \
  &call_as_ints<CAL_PLL_VALUE_##kind, cal_get_iopll_pll_##setting##_duskavel_pll_config_legal_values>
constexpr ENTRY_POINT_CALL ENTRY_POINT_CALLS[] = {
#define CAL_PLL_SETTING_ROW(block, kind, parameter_text, setting, list, atom_type, parameter, rule) \
  CAL_PLL_CALL_##block(kind, setting),
#include "cal_pll_settings.def"
};

}  // namespace

std::vector<int> cal_pll_call_entry_point(CAL_PLL_SETTING const& row, int mode, CDB_ATOM_NODE const* atom) {
  auto const index = static_cast<std::size_t>(&row - cal_pll_settings().data());
  KASSERT(index < std::size(ENTRY_POINT_CALLS));
  return ENTRY_POINT_CALLS[index](mode, atom);
}
