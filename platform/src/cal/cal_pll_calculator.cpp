/*
 * Answers which values each PLL setting may legally take, given the frequencies and phases stored
 * on an atom. Macros expand cal_pll_settings.def into one public entry point per row, and these
 * all lead to answer_legal_values, which counts the call and asks the installed answerer first,
 * then the row's rule. A rule reduces the atom to a counter's divider and phase and derives the
 * value from those. A second expansion of the same list gives a table of function pointers,
 * through which a caller holding a settings row can call its entry point.
 */
#include "cal/cal_pll_calculator.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <list>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "cal/cal_call_counts.h"
#include "cal/cal_pll_frequency.h"
#include "cga/cga_interface.h"
#include "kerr/kerr_internal_error.h"

namespace {

constexpr int PHASE_STEPS = 8;  // phase taps per VCO period

// Indexed by the output counter's enum value, in step with CAL_PLL_IOPLL_OUTPUT_FREQUENCY, so both
// arrays must keep the same counter order.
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

// Only an exact divider counts: a 1200 MHz VCO and a 300 MHz counter give 4, while 1000 MHz and
// 300 MHz leave a remainder and give 0, the mark of an unused counter. A divider above
// CAL_PLL_MAX_DIVIDER gives 0 too. The frequency must not be zero, which holds because
// cal_pll_hertz_of returns positive values only.
std::int64_t divider_of(std::int64_t vco_hertz, std::optional<std::int64_t> counter_hertz) {
  if (!counter_hertz || vco_hertz % *counter_hertz != 0) return 0;
  std::int64_t const divider = vco_hertz / *counter_hertz;
  return divider <= CAL_PLL_MAX_DIVIDER ? divider : 0;
}

// Turns the stored shift into eighths of a VCO period, rounded to the nearest: 250 ps at 1 GHz is
// a quarter period, so 2 steps. An absent shift, or one held as a frequency, counts as no shift.
std::int64_t phase_steps_of(CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM id, std::int64_t vco_hertz) {
  std::optional<BIG_TIME> const phase = cal_pll_time_of(atom, id);
  if (!phase || phase->is_frequency()) return 0;
  return std::llround(phase->get_picoseconds() * 1e-12 * static_cast<double>(vco_hertz) * PHASE_STEPS);
}

// A phase within one output period, which a negative shift (or one of a period or more)
// is equivalent to: so the preset stays from 1 to d and the tap from 0 to 7.
std::int64_t output_phase_steps(std::int64_t steps, COUNTER_STATE const& state) {
  // The remainder keeps the sign of steps in C++, hence the added period and second remainder.
  // With divider 4 the period is 32 steps, so -3 becomes 29, which counter_value splits into
  // preset 29 / 8 + 1 = 4 and tap 29 % 8 = 5. The divider must not be 0.
  std::int64_t const period = state.divider * PHASE_STEPS;
  return (steps % period + period) % period;
}

// N is taken as dividing by 1 whatever the atom holds, so it needs no VCO frequency. M divides the
// VCO down to the reference clock and the other counters divide it down to their output clocks;
// without a usable VCO frequency these are all unused. Only output counters carry a phase.
COUNTER_STATE counter_state(CDB_ATOM_NODE const* atom, CAL_PLL_COUNTER counter) {
  if (counter == CAL_PLL_COUNTER::N) return {.divider = 1};
  std::optional<std::int64_t> const vco = cal_pll_hertz_of(atom, CGA_TIME_VCO_FREQUENCY);
  if (!vco) return {};
  if (counter == CAL_PLL_COUNTER::M) {
    return {.divider = divider_of(*vco, cal_pll_hertz_of(atom, CGA_TIME_REFERENCE_CLOCK_FREQUENCY))};
  }
  auto const index = static_cast<std::size_t>(counter);
  COUNTER_STATE state{.divider = divider_of(*vco, cal_pll_hertz_of(atom, CAL_PLL_IOPLL_OUTPUT_FREQUENCY[index]))};
  // An unused counter would make the phase period zero, so its phase is left at 0.
  if (state.used()) state.phase_steps = output_phase_steps(phase_steps_of(atom, IOPLL_PHASE_SHIFT[index], *vco), state);
  return state;
}

// Expects a used counter, with d at least 1. An odd divider gives its extra cycle to the high
// part: d = 5 splits into high 3 and low 2, with ODD_DUTY 1. For d = 1 the split is 1 and 0,
// BYPASS is 1 and ODD_DUTY stays 0.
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

// Rules work in plain ints; for a time setting the int is a number of picoseconds.
template <class VALUE>
VALUE value_of(int value) {
  if constexpr (std::is_same_v<VALUE, BIG_TIME>) {
    return BIG_TIME(value, ACF_TIME_UNIT_PS);
  } else {
    return static_cast<VALUE>(value);
  }
}

CAL_PLL_ANSWERER& installed_answerer() {
  static CAL_PLL_ANSWERER answerer;
  return answerer;
}

// An answerer declines a row by returning nullopt, and the rule then decides. An empty vector is
// an answer in itself: no value is legal.
std::vector<int> row_values(CAL_PLL_SETTING const& row, CDB_ATOM_NODE const* atom) {
  if (CAL_PLL_ANSWERER const& answerer = installed_answerer()) {
    if (std::optional<std::vector<int>> answer = answerer(row, atom)) return *std::move(answer);
  }
  return cal_pll_rule_values(row.rule, atom);
}

template <class VALUE>
void answer_legal_values(std::size_t row_index, int mode, CDB_ATOM_NODE const* atom, std::list<VALUE>* values) {
  CAL_PLL_SETTING const& row = cal_pll_settings()[row_index];
  // Counted before the arguments are checked, so a call with another mode or a null list is logged
  // as well.
  cal_count_call(row.entry_point);
  // The reference clock select entry points have no atom parameter and pass null, which must not
  // be taken for a missing atom.
  bool const takes_atom = row.block != CAL_PLL_BLOCK::CMU_FPLL_REFCLK_SELECT;
  if (mode != CAL_PLL_REGISTER_MODE || (takes_atom && atom == nullptr) || values == nullptr) return;
  // Values are appended; whatever the caller's list already holds stays in front.
  for (int const value : row_values(row, atom)) values->push_back(value_of<VALUE>(value));
}

// Built from the same rows in the same order as the settings table, so each enumerator is its
// row's index in cal_pll_settings().
enum ROW_INDEX : std::size_t {
#define CAL_PLL_SETTING_ROW(block, kind, parameter_text, setting, list, atom_type, parameter, rule) ROW_##block##_##setting,
#include "cal_pll_settings.def"
};

}  // namespace

// Hands back the answerer it replaces, so the caller can reinstall it later.
CAL_PLL_ANSWERER cal_pll_set_answerer(CAL_PLL_ANSWERER answerer) {
  return std::exchange(installed_answerer(), std::move(answerer));
}

std::vector<int> cal_pll_rule_values(CAL_PLL_RULE const& rule, CDB_ATOM_NODE const* atom) {
  switch (rule.kind) {
    case CAL_PLL_RULE_KIND::FIXED: return {rule.fixed_values().begin(), rule.fixed_values().end()};
    case CAL_PLL_RULE_KIND::NONE: return {};
    // An unused counter has a legal value here, 0 for disabled, so this case must come before the
    // test below that gives unused counters no values.
    case CAL_PLL_RULE_KIND::OUT_EN: return {counter_state(atom, rule.counter).used()};
    default: break;
  }
  COUNTER_STATE const state = counter_state(atom, rule.counter);
  if (!state.used()) return {};
  // A kind without a case in counter_value would yield an empty optional here, so a new kind needs
  // a case there or a return above.
  return {static_cast<int>(*counter_value(rule.kind, state))};
}

#define CAL_PLL_DEFINE_IOPLL(kind, setting)                                                                  \
  void cal_get_iopll_pll_##setting##_duskavel_pll_config_legal_values(int mode, CDB_ATOM_NODE const* iopll, \
                                                                        std::list<CAL_PLL_VALUE_##kind>* values) { \
    answer_legal_values(ROW_IOPLL_##setting, mode, iopll, values);                                          \
  }
#define CAL_PLL_DEFINE_CMU_FPLL(kind, setting)                                                                \
  void cal_get_cmu_fpll_##setting##_duskavel_pll_config_legal_values(int mode, CDB_ATOM_NODE const* cmu,      \
                                                                       std::list<CAL_PLL_VALUE_##kind>* values) { \
    answer_legal_values(ROW_CMU_FPLL_##setting, mode, cmu, values);                                          \
  }
#define CAL_PLL_DEFINE_CMU_FPLL_REFCLK_SELECT(kind, setting)                                         \
  void cal_get_cmu_fpll_refclk_select_##setting##_duskavel_pll_config_legal_values(                \
      int mode, std::list<CAL_PLL_VALUE_##kind>* values) {                                         \
    answer_legal_values(ROW_CMU_FPLL_REFCLK_SELECT_##setting, mode, nullptr, values);              \
  }
#define CAL_PLL_SETTING_ROW(block, kind, parameter_text, setting, list, atom_type, parameter, rule) \
  CAL_PLL_DEFINE_##block(kind, setting)
#include "cal_pll_settings.def"

namespace {

// The table walk's calls: each entry point's list, then its values as the walk answers
// them.
template <class VALUE, void (*ENTRY_POINT)(int, CDB_ATOM_NODE const*, std::list<VALUE>*)>
std::list<VALUE> call_with_atom(int mode, CDB_ATOM_NODE const* atom) {
  std::list<VALUE> values;
  ENTRY_POINT(mode, atom, &values);
  return values;
}

template <class VALUE, void (*ENTRY_POINT)(int, std::list<VALUE>*)>
std::list<VALUE> call_without_atom(int mode, CDB_ATOM_NODE const*) {
  std::list<VALUE> values;
  ENTRY_POINT(mode, &values);
  return values;
}

template <class VALUE, std::list<VALUE> (*CALL)(int, CDB_ATOM_NODE const*)>
std::vector<int> as_ints(int mode, CDB_ATOM_NODE const* atom) {
  std::list<VALUE> const values = CALL(mode, atom);
  return {values.begin(), values.end()};
}

template <std::list<BIG_TIME> (*CALL)(int, CDB_ATOM_NODE const*)>
std::vector<BIG_TIME> as_times(int mode, CDB_ATOM_NODE const* atom) {
  std::list<BIG_TIME> const values = CALL(mode, atom);
  return {values.begin(), values.end()};
}

// One of the two pointers is set and the other is null, according to the row's kind: times for a
// TIME row, ints for the rest.
struct ENTRY_POINT_CALL {
  std::vector<int> (*ints)(int mode, CDB_ATOM_NODE const* atom);
  std::vector<BIG_TIME> (*times)(int mode, CDB_ATOM_NODE const* atom);
};

#define CAL_PLL_CALL_IOPLL(kind, setting) \
  call_with_atom<CAL_PLL_VALUE_##kind, cal_get_iopll_pll_##setting##_duskavel_pll_config_legal_values>
#define CAL_PLL_CALL_CMU_FPLL(kind, setting) \
  call_with_atom<CAL_PLL_VALUE_##kind, cal_get_cmu_fpll_##setting##_duskavel_pll_config_legal_values>
#define CAL_PLL_CALL_CMU_FPLL_REFCLK_SELECT(kind, setting) \
  call_without_atom<CAL_PLL_VALUE_##kind, cal_get_cmu_fpll_refclk_select_##setting##_duskavel_pll_config_legal_values>
// Variadic because the argument expands to a template name with its own argument list, whose comma
// the preprocessor takes as a separator.
#define CAL_PLL_WALK_BOOL(...) {&as_ints<bool, __VA_ARGS__>, nullptr}
#define CAL_PLL_WALK_INT(...) {&as_ints<int, __VA_ARGS__>, nullptr}
// Enum entry points fill a list of int, so they share the int conversion.
#define CAL_PLL_WALK_ENUM(...) {&as_ints<int, __VA_ARGS__>, nullptr}
#define CAL_PLL_WALK_TIME(...) {nullptr, &as_times<__VA_ARGS__>}
constexpr ENTRY_POINT_CALL ENTRY_POINT_CALLS[] = {
#define CAL_PLL_SETTING_ROW(block, kind, parameter_text, setting, list, atom_type, parameter, rule) \
  CAL_PLL_WALK_##kind(CAL_PLL_CALL_##block(kind, setting)),
#include "cal_pll_settings.def"
};

ENTRY_POINT_CALL const& entry_point_call(CAL_PLL_SETTING const& row) {
  // The index comes from the row's address, so the row must be a reference into cal_pll_settings()
  // itself; a copy of a row has no place in the table.
  auto const index = static_cast<std::size_t>(&row - cal_pll_settings().data());
  KASSERT(index < std::size(ENTRY_POINT_CALLS));
  return ENTRY_POINT_CALLS[index];
}

}  // namespace

// For BOOL, INT and ENUM rows; a TIME row fails the assertion and belongs to
// cal_pll_call_time_entry_point.
std::vector<int> cal_pll_call_entry_point(CAL_PLL_SETTING const& row, int mode, CDB_ATOM_NODE const* atom) {
  ENTRY_POINT_CALL const& call = entry_point_call(row);
  KASSERT(call.ints != nullptr);
  return call.ints(mode, atom);
}

std::vector<BIG_TIME> cal_pll_call_time_entry_point(CAL_PLL_SETTING const& row, int mode,
                                                    CDB_ATOM_NODE const* atom) {
  ENTRY_POINT_CALL const& call = entry_point_call(row);
  KASSERT(call.times != nullptr);
  return call.times(mode, atom);
}
