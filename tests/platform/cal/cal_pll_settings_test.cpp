#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "cal/cal_pll_settings.h"
#include "wys/wys_catalogue.h"

namespace {

CAL_PLL_SETTING const& iopll_row(std::string_view parameter_text) {
  std::span<CAL_PLL_SETTING const> const rows = cal_pll_settings_of(CAL_PLL_BLOCK::IOPLL);
  auto const row = std::ranges::find(rows, parameter_text, &CAL_PLL_SETTING::parameter_text);
  EXPECT_NE(row, rows.end()) << parameter_text;
  return *row;
}

std::string upper(std::string text) {
  std::ranges::transform(text, text.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The setting name of a calculator by the naming rule: the words after IOPLL_, in lower
// case, with the counters and dividers spelled out and a leading pll_ dropped.
std::string setting_by_naming_rule(std::string_view parameter_text) {
  std::string setting(parameter_text.substr(parameter_text.find("_IOPLL_") + 7));
  std::ranges::transform(setting, setting.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
  for (auto const& [from, to] : std::array<std::pair<std::string_view, std::string_view>, 5>{
           {{"c_cnt_", "c_counter_"}, {"m_cnt_", "m_counter_"}, {"n_cnt_", "n_counter_"}, {"hi_div", "high"},
            {"lo_div", "low"}}}) {
    replace_all(setting, from, to);
  }
  return setting.starts_with("pll_") ? setting.substr(4) : setting;
}

TEST(CalPllSettings, IopllRowsComeInWritingOrderWithTheirKinds) {
  std::span<CAL_PLL_SETTING const> const rows = cal_pll_settings_of(CAL_PLL_BLOCK::IOPLL);
  ASSERT_EQ(rows.size(), 125u);
  EXPECT_STREQ(rows.front().parameter_text, "CGA_ENUM_IOPLL_FBCLK_MUX_1");
  EXPECT_STREQ(rows.back().parameter_text, "CGA_BOOL_IOPLL_PLL_CTRL_OVERRIDE_SETTING");
  EXPECT_EQ(rows.data(), cal_pll_settings().data());
  auto const count_of = [&](CGA_KIND kind) { return std::ranges::count(rows, kind, &CAL_PLL_SETTING::kind); };
  EXPECT_EQ(count_of(CGA_KIND_BOOL), 66);
  EXPECT_EQ(count_of(CGA_KIND_INT), 45);
  EXPECT_EQ(count_of(CGA_KIND_ENUM), 14);
  std::set<std::string_view> parameters;
  for (CAL_PLL_SETTING const& row : rows) {
    EXPECT_TRUE(parameters.insert(row.parameter_text).second) << row.parameter_text;
  }
}

TEST(CalPllSettings, IopllSettingNamesFollowTheNamingRuleButThree) {
  std::set<std::string> differing;
  for (CAL_PLL_SETTING const& row : cal_pll_settings_of(CAL_PLL_BLOCK::IOPLL)) {
    if (setting_by_naming_rule(row.parameter_text) != row.setting) differing.insert(row.setting);
  }
  EXPECT_EQ(differing, (std::set<std::string>{"cp_compensation", "mode", "self_reset"}));
}

TEST(CalPllSettings, EachParameterIsOnItsAtomTypeWithItsKind) {
  for (CAL_PLL_SETTING const& row : cal_pll_settings()) {
    EXPECT_TRUE(std::string_view(row.parameter_text).starts_with("CGA_" + upper(cga_kind_name(row.kind)) + "_"))
        << row.parameter_text;
    CGA_PARAM_DEF const* const param = wys_atom_type_info(row.atom_type).find_param(row.kind, row.param_id);
    ASSERT_NE(param, nullptr) << row.parameter_text;
    if (row.block == CAL_PLL_BLOCK::IOPLL) {
      // The I/O PLL lists each setting as "pll_" + its setting; the power-down mode
      // by its full name.
      std::string const expected = row.setting == std::string_view("mode") ? "pll_powerdown_mode"
                                                                            : std::string("pll_") + row.setting;
      EXPECT_EQ(param->name, expected) << row.parameter_text;
    }
  }
}

TEST(CalPllSettings, WriteTextNamesTheParameterAndItsList) {
  struct CASE {
    char const* parameter;
    char const* text;
  };
  for (CASE const& c : std::initializer_list<CASE>{
           {"CGA_INT_IOPLL_C_CNT_7_LO_DIV",
            "cga_current_interface()->set_int_data(iopll_atom_node, CGA_INT_IOPLL_C_CNT_7_LO_DIV, "
            "*pll_c_counter_7_low_legal_values.begin())"},
           {"CGA_ENUM_IOPLL_M_CNT_IN_SRC",
            "cga_current_interface()->set_enum_data(iopll_atom_node, CGA_ENUM_IOPLL_M_CNT_IN_SRC, "
            "*pll_m_cnt_in_src_legal_values.begin())"},
           {"CGA_BOOL_IOPLL_POWERDOWN_MODE",
            "cga_current_interface()->set_bool_data(iopll_atom_node, CGA_BOOL_IOPLL_POWERDOWN_MODE, "
            "*pll_mode_legal_values.begin())"},
       }) {
    EXPECT_EQ(cal_pll_setting_write_text(iopll_row(c.parameter), "iopll_atom_node"), c.text);
  }
}

}  // namespace
