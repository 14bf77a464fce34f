/*
 * Builds the constant table of PLL settings from cal_pll_settings.def and checks its layout and
 * rules at compile time. Each row ties a setting to its block, value kind, parameter id, entry
 * point name and the rule for its legal values. Callers take the whole table or one block's rows
 * as a span into it. The remaining functions use a row to describe a write as source text or to
 * carry it out on an atom.
 */
#include "cal/cal_pll_settings.h"

#include <algorithm>

#include "cga/cga_interface.h"
#include "kerr/kerr_internal_error.h"

namespace {

constexpr CAL_PLL_RULE counter_rule(CAL_PLL_RULE_KIND kind, CAL_PLL_COUNTER counter) {
  return {.kind = kind, .counter = counter};
}

// A list with no values or more than MAX_FIXED stops the build. Slots beyond those given are zero,
// so fixed_count is what tells a listed 0 from an empty slot.
template <class... VALUES>
constexpr CAL_PLL_RULE fixed_rule(bool picoseconds, VALUES... values) {
  static_assert(sizeof...(values) >= 1 && sizeof...(values) <= CAL_PLL_RULE::MAX_FIXED);
  return {.kind = CAL_PLL_RULE_KIND::FIXED,
          .fixed = {static_cast<int>(values)...},
          .fixed_count = static_cast<std::uint8_t>(sizeof...(values)),
          .picoseconds = picoseconds};
}

// A row's rule column is pasted onto CAL_PLL_RULE_, so HIGH(M) in the list becomes
// CAL_PLL_RULE_HIGH(M), a HIGH rule on counter M. A new rule kind needs a macro here.
#define CAL_PLL_RULE_HIGH(c) counter_rule(CAL_PLL_RULE_KIND::HIGH, CAL_PLL_COUNTER::c)
#define CAL_PLL_RULE_LOW(c) counter_rule(CAL_PLL_RULE_KIND::LOW, CAL_PLL_COUNTER::c)
#define CAL_PLL_RULE_DIV(c) counter_rule(CAL_PLL_RULE_KIND::DIV, CAL_PLL_COUNTER::c)
#define CAL_PLL_RULE_BYPASS(c) counter_rule(CAL_PLL_RULE_KIND::BYPASS, CAL_PLL_COUNTER::c)
#define CAL_PLL_RULE_ODD_DUTY(c) counter_rule(CAL_PLL_RULE_KIND::ODD_DUTY, CAL_PLL_COUNTER::c)
#define CAL_PLL_RULE_PRST(c) counter_rule(CAL_PLL_RULE_KIND::PRST, CAL_PLL_COUNTER::c)
#define CAL_PLL_RULE_PH_MUX_PRST(c) counter_rule(CAL_PLL_RULE_KIND::PH_MUX_PRST, CAL_PLL_COUNTER::c)
#define CAL_PLL_RULE_OUT_EN(c) counter_rule(CAL_PLL_RULE_KIND::OUT_EN, CAL_PLL_COUNTER::c)
#define CAL_PLL_RULE_FIXED(...) fixed_rule(false, __VA_ARGS__)
#define CAL_PLL_RULE_FIXED_PS(...) fixed_rule(true, __VA_ARGS__)
#define CAL_PLL_RULE_NONE CAL_PLL_RULE{}

// These strings must spell the function names that the CAL_PLL_DEFINE macros form in
// cal_pll_calculator.cpp, because calls are counted under them.
#define CAL_PLL_ENTRY_POINT_IOPLL(setting) "cal_get_iopll_pll_" #setting "_duskavel_pll_config_legal_values"
#define CAL_PLL_ENTRY_POINT_CMU_FPLL(setting) "cal_get_cmu_fpll_" #setting "_duskavel_pll_config_legal_values"
#define CAL_PLL_ENTRY_POINT_CMU_FPLL_REFCLK_SELECT(setting) \
  "cal_get_cmu_fpll_refclk_select_" #setting "_duskavel_pll_config_legal_values"

// Row order is shared with the index enum and the call table in cal_pll_calculator.cpp, which
// expand the same list.
constexpr CAL_PLL_SETTING SETTINGS[] = {
#define CAL_PLL_SETTING_ROW(block, kind, parameter_text, setting, list, atom_type, parameter, rule)     \
  {CAL_PLL_BLOCK::block, CGA_KIND_##kind, #parameter_text, #setting, CAL_PLL_ENTRY_POINT_##block(setting), \
   #list, CDB_ATOM_##atom_type##_ENUM, CGA_##kind##_##parameter, CAL_PLL_RULE_##rule},
#include "cal_pll_settings.def"
};

constexpr bool blocks_in_order() {
  return std::ranges::is_sorted(SETTINGS, {}, &CAL_PLL_SETTING::block);
}
// cal_pll_settings_of depends on this: it returns one contiguous run, so a block split in two
// would lose its later rows.
static_assert(blocks_in_order(), "cal_pll_settings.def lists each block's rows together, in block order");

// A time row takes exact times or none, and only a time row takes times; a row without an
// atom takes no rule that reads one.
constexpr bool rule_fits(CAL_PLL_SETTING const& row) {
  bool const fixed_or_none = row.rule.kind == CAL_PLL_RULE_KIND::FIXED || row.rule.kind == CAL_PLL_RULE_KIND::NONE;
  if (row.kind == CGA_KIND_TIME) return row.rule.picoseconds || row.rule.kind == CAL_PLL_RULE_KIND::NONE;
  if (row.rule.picoseconds) return false;
  return row.block != CAL_PLL_BLOCK::CMU_FPLL_REFCLK_SELECT || fixed_or_none;
}
static_assert(std::all_of(std::begin(SETTINGS), std::end(SETTINGS), rule_fits),
              "a cal_pll_settings.def rule does not fit its row");

}  // namespace

std::span<CAL_PLL_SETTING const> cal_pll_settings() { return SETTINGS; }

// The span runs from the block's first row to the first row of another block. A block without rows
// gives an empty span at the table's end.
std::span<CAL_PLL_SETTING const> cal_pll_settings_of(CAL_PLL_BLOCK block) {
  auto const of_block = [block](CAL_PLL_SETTING const& row) { return row.block == block; };
  auto const first = std::ranges::find_if(SETTINGS, of_block);
  auto const last = std::find_if_not(first, std::end(SETTINGS), of_block);
  return {first, last};
}

char const* cal_pll_block_atom_name(CAL_PLL_BLOCK block) {
  switch (block) {
    case CAL_PLL_BLOCK::IOPLL: return "iopll_atom_node";
    case CAL_PLL_BLOCK::CMU_FPLL: return "cmu_fpll_atom_node";
    case CAL_PLL_BLOCK::CMU_FPLL_REFCLK_SELECT: return "cmu_fpll_refclk_select_atom_node";
  }
  KINTERNAL_ERROR("unknown PLL block");
}

// Produces a set call as text, with the block's atom variable, the parameter and the first element
// of the setting's legal values list as arguments. It only formats; nothing is written to an atom.
std::string cal_pll_setting_write_text(CAL_PLL_SETTING const& row) {
  std::string text = "cga_current_interface()->set_";
  text.append(cga_kind_name(row.kind)).append("_data(").append(cal_pll_block_atom_name(row.block)).append(", ");
  text.append(row.parameter_text).append(", *").append(row.list_name).append("_legal_values.begin())");
  return text;
}

// The int is converted to the row's kind, so any nonzero value is true for a BOOL row. A TIME row
// returns false without touching the store; otherwise the result is the store's own.
bool cal_pll_write_setting(CDB_ATOM_NODE* atom, CAL_PLL_SETTING const& row, int value) {
  CGA_INTERFACE* const store = cga_current_interface();
  switch (row.kind) {
    case CGA_KIND_BOOL: return store->set_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(row.param_id), value != 0);
    case CGA_KIND_INT: return store->set_int_data(atom, static_cast<CGA_INT_DATA_ENUM>(row.param_id), value);
    case CGA_KIND_ENUM: return store->set_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(row.param_id), value);
    default: return false;
  }
}
