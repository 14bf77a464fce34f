/*
 * Checks the table that ties each PLL register setting to its parameter, kind, atom type and
 * block. The tests compare the table with three independent sources: a naming rule rebuilt here,
 * the parameter lists of the atom types, and fixed lists of ids in writing order. The last tests
 * take single rows by parameter text and follow them into the generated write statement and into a
 * real write that is read back from the store. Order matters throughout, since the rows of a block
 * are expected in the order in which they are written.
 */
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
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "wys/wys_catalogue.h"

namespace {

CAL_PLL_SETTING const& row_of(std::string_view parameter_text) {
  std::span<CAL_PLL_SETTING const> const rows = cal_pll_settings();
  auto const row = std::ranges::find(rows, parameter_text, &CAL_PLL_SETTING::parameter_text);
  EXPECT_NE(row, rows.end()) << parameter_text;
  return *row;
}

std::string upper(std::string text) {
  std::ranges::transform(text, text.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again and the loop ends.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The setting name of a calculator by the naming rule: the words after IOPLL_, in lower
// case, with the counters and dividers spelled out and a leading pll_ dropped.
std::string setting_by_naming_rule(std::string_view parameter_text) {
  // The 7 is the length of "_IOPLL_", so the text must contain that part; only I/O PLL rows are
  // passed in. CGA_INT_IOPLL_C_CNT_7_LO_DIV becomes c_cnt_7_lo_div, then c_counter_7_lo_div and
  // finally c_counter_7_low.
  std::string setting(parameter_text.substr(parameter_text.find("_IOPLL_") + 7));
  std::ranges::transform(setting, setting.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
  for (auto const& [from, to] : std::array<std::pair<std::string_view, std::string_view>, 5>{
           {{"c_cnt_", "c_counter_"}, {"m_cnt_", "m_counter_"}, {"n_cnt_", "n_counter_"}, {"hi_div", "high"},
            {"lo_div", "low"}}}) {
    replace_all(setting, from, to);
  }
  // Only a leading pll_ goes: CGA_BOOL_IOPLL_PLL_CTRL_OVERRIDE_SETTING ends as
  // ctrl_override_setting.
  return setting.starts_with("pll_") ? setting.substr(4) : setting;
}

TEST(CalPllSettings, IopllRowsComeInWritingOrderWithTheirKinds) {
  std::span<CAL_PLL_SETTING const> const rows = cal_pll_settings_of(CAL_PLL_BLOCK::IOPLL);
  // Fatal, because front() and back() below need a span that is not empty.
  ASSERT_EQ(rows.size(), 125u);
  EXPECT_STREQ(rows.front().parameter_text, "CGA_ENUM_IOPLL_FBCLK_MUX_1");
  EXPECT_STREQ(rows.back().parameter_text, "CGA_BOOL_IOPLL_PLL_CTRL_OVERRIDE_SETTING");
  // Equal data pointers mean that the I/O PLL rows are a view of the start of the full table, not
  // a copy.
  EXPECT_EQ(rows.data(), cal_pll_settings().data());
  auto const count_of = [&](CGA_KIND kind) { return std::ranges::count(rows, kind, &CAL_PLL_SETTING::kind); };
  // 66 + 45 + 14 = 125, so these three kinds account for every row and the block has no time
  // parameter.
  EXPECT_EQ(count_of(CGA_KIND_BOOL), 66);
  EXPECT_EQ(count_of(CGA_KIND_INT), 45);
  EXPECT_EQ(count_of(CGA_KIND_ENUM), 14);
  std::set<std::string_view> parameters;
  for (CAL_PLL_SETTING const& row : rows) {
    EXPECT_TRUE(parameters.insert(row.parameter_text).second) << row.parameter_text;
  }
}

TEST(CalPllSettings, IopllSettingNamesFollowTheNamingRuleButThree) {
  // Collecting the exceptions in a set checks both directions: a new mismatch fails, and so does
  // an exception that begins to follow the rule. Two of them can be traced here: CP_COMP yields
  // cp_comp, not cp_compensation, and POWERDOWN_MODE yields powerdown_mode, not mode.
  std::set<std::string> differing;
  for (CAL_PLL_SETTING const& row : cal_pll_settings_of(CAL_PLL_BLOCK::IOPLL)) {
    if (setting_by_naming_rule(row.parameter_text) != row.setting) differing.insert(row.setting);
  }
  EXPECT_EQ(differing, (std::set<std::string>{"cp_compensation", "mode", "self_reset"}));
}

TEST(CalPllSettings, EachParameterIsOnItsAtomTypeWithItsKind) {
  for (CAL_PLL_SETTING const& row : cal_pll_settings()) {
    // The kind is part of the parameter text, so an integer row must start with CGA_INT_. A row
    // whose kind disagrees with its text fails here, before the lookup by kind.
    EXPECT_TRUE(std::string_view(row.parameter_text).starts_with("CGA_" + upper(cga_kind_name(row.kind)) + "_"))
        << row.parameter_text;
    CGA_PARAM_DEF const* const param = wys_atom_type_info(row.atom_type).find_param(row.kind, row.param_id);
    // Fatal, since the name is read through this pointer below.
    ASSERT_NE(param, nullptr) << row.parameter_text;
    // The I/O PLL lists each setting as "pll_" + its setting, the power-down mode by its
    // full name; the CMU fractional PLL and its select by the setting itself.
    std::string expected = row.setting;
    if (row.block == CAL_PLL_BLOCK::IOPLL) {
      expected = row.setting == std::string_view("mode") ? "pll_powerdown_mode" : "pll_" + expected;
    }
    EXPECT_EQ(param->name, expected) << row.parameter_text;
  }
}

TEST(CalPllSettings, CmuAndSelectRowsCarryTheirParametersInWritingOrder) {
  // The ids are listed in writing order and compared by position, so swapping two rows fails even
  // when the set of ids stays the same.
  constexpr std::array SELECT_IDS{56693, 56690, 1153, 1151, 56694, 56691, 56692, 1152, 56695, 631};
  constexpr std::array CMU_IDS{56670, 137, 56652, 138,  614,   624,  621,   56653, 56646, 56661, 130,   56668,
                               1150,  56656, 1135, 622, 56644, 56645, 1144, 1130, 136,   626,   625,   1146,
                               1132,  618, 1133, 615,  1139,  611,   56655, 1131, 612,   56666, 623,   616,
                               56660, 1136, 1129, 617, 56657, 56667, 131,  139,  133,   1148,  128,   140,
                               619,   518, 620,  56671, 134,  127,   129,  56651, 627,   132,   628,   1137,
                               56643, 56659, 1147, 56669, 613, 1134,  1145, 135,   56654};
  struct CASE {
    CAL_PLL_BLOCK block;
    std::span<int const> ids;
    char const* first;
    char const* last;
  };
  for (CASE const& c : std::initializer_list<CASE>{
           {CAL_PLL_BLOCK::CMU_FPLL, CMU_IDS, "CGA_ENUM_CMU_FPLL_M_CNT_IN_SRC", "CGA_ENUM_CMU_FPLL_IQCLK_SEL"},
           {CAL_PLL_BLOCK::CMU_FPLL_REFCLK_SELECT, SELECT_IDS, "CGA_ENUM_CMU_FPLL_PLL_SW_REFCLK_SRC",
            "CGA_INT_CMU_FPLL_CLK_SW_DLY"}}) {
    std::span<CAL_PLL_SETTING const> const rows = cal_pll_settings_of(c.block);
    // The loop below indexes the id list with the row number, so the sizes must agree before it
    // runs.
    ASSERT_EQ(rows.size(), c.ids.size());
    EXPECT_STREQ(rows.front().parameter_text, c.first);
    EXPECT_STREQ(rows.back().parameter_text, c.last);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].param_id, c.ids[i]) << rows[i].parameter_text;
  }
  // 125 I/O PLL rows, 69 of the CMU fractional PLL and 10 of its select make 204, so no row
  // belongs to another block.
  EXPECT_EQ(cal_pll_settings().size(), 204u);
}

TEST(CalPllSettings, CmuAtomTypesListTheFrequenciesAndTheSelection) {
  WYS_ATOM_TYPE_INFO const& cmu = wys_atom_type_info(CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM);
  // These parameters are looked up on the atom type itself, because a setting row is not what puts
  // them there.
  for (int const id : {8, 74, 75, 76, 77, 78, 79, 80, 81, 82}) {
    EXPECT_NE(cmu.find_param(CGA_KIND_TIME, id), nullptr) << id;
  }
  for (int const id : {519, 520, 521, 522}) EXPECT_NE(cmu.find_param(CGA_KIND_INT, id), nullptr) << id;
  CGA_PARAM_DEF const* const selection =
      wys_atom_type_info(CDB_ATOM_DUSKAVEL_CMU_FPLL_REFCLK_SELECT_ENUM).find_param(CGA_KIND_ENUM, 2010);
  ASSERT_NE(selection, nullptr);
  EXPECT_STREQ(selection->name, "refclk_select0");
  EXPECT_EQ(CGA_ENUM_CMU_FPLL_REFCLK_SELECT0, 2010);
  // A name the I/O PLL already gives an id of the kind is an alias by the parameter text.
  EXPECT_EQ(CGA_ENUM_CMU_FPLL_M_CNT_IN_SRC, 56670);
  // The two M counter sources have similar names but different ids, so one must not stand in for
  // the other when a row is written.
  EXPECT_EQ(CGA_ENUM_PLL_M_COUNTER_IN_SRC, 56510);
  EXPECT_EQ(CGA_TIME_CMU_FPLL_M_CNT_FINE_DLY, 137);
}

TEST(CalPllSettings, WriteTextNamesTheParameterAndItsList) {
  struct CASE {
    char const* parameter;
    char const* text;
  };
  // The cases cover the four kinds of setter and all three atom variables. The list name cannot
  // always be built from the setting: the I/O PLL row M_CNT_IN_SRC has the setting
  // m_counter_in_src, yet its list keeps m_cnt, while the CMU row of the same ending spells out
  // counter.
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
           {"CGA_ENUM_CMU_FPLL_M_CNT_IN_SRC",
            "cga_current_interface()->set_enum_data(cmu_fpll_atom_node, CGA_ENUM_CMU_FPLL_M_CNT_IN_SRC, "
            "*pll_m_counter_in_src_legal_values.begin())"},
           {"CGA_TIME_CMU_FPLL_REF_BUF_DLY",
            "cga_current_interface()->set_time_data(cmu_fpll_atom_node, CGA_TIME_CMU_FPLL_REF_BUF_DLY, "
            "*pll_ref_buf_dly_legal_values.begin())"},
           {"CGA_INT_CMU_FPLL_CLK_SW_DLY",
            "cga_current_interface()->set_int_data(cmu_fpll_refclk_select_atom_node, CGA_INT_CMU_FPLL_CLK_SW_DLY, "
            "*pll_clk_sw_dly_legal_values.begin())"},
       }) {
    EXPECT_EQ(cal_pll_setting_write_text(row_of(c.parameter)), c.text);
  }
}

// Each value is written through a table row and read back through the parameter's own enumerator,
// so a row with a wrong id or kind would leave the expected parameter without the value.
TEST(CalPllSettings, AWriteGoesToTheRowsParameterByItsKind) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* iopll = netlist.create_node(CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  CGA_INTERFACE const* store = cga_current_interface();
  ASSERT_TRUE(cal_pll_write_setting(iopll, row_of("CGA_BOOL_IOPLL_PLL_CP_COMP"), 1));
  bool flag = false;
  EXPECT_TRUE(store->get_bool_data(iopll, CGA_BOOL_PLL_CP_COMPENSATION, &flag) && flag);
  ASSERT_TRUE(cal_pll_write_setting(iopll, row_of("CGA_INT_IOPLL_C_CNT_7_LO_DIV"), 9));
  // The variable starts at 0, is expected to be 9 and then 1, so a value left from the step before
  // cannot satisfy a check.
  int value = 0;
  EXPECT_TRUE(store->get_int_data(iopll, CGA_INT_PLL_C_COUNTER_7_LOW, &value));
  EXPECT_EQ(value, 9);
  ASSERT_TRUE(cal_pll_write_setting(iopll, row_of("CGA_ENUM_IOPLL_FBCLK_MUX_1"), 1));
  EXPECT_TRUE(store->get_enum_data(iopll, CGA_ENUM_PLL_FBCLK_MUX_1, &value));
  EXPECT_EQ(value, 1);
  // This atom type does not list the parameter. The write has to report that by returning false,
  // with the same row and value that succeeded on the I/O PLL.
  CDB_ATOM_NODE* other = netlist.create_node(CDB_ATOM_VELTRONAV_PLL_ENUM);
  EXPECT_FALSE(cal_pll_write_setting(other, row_of("CGA_INT_IOPLL_C_CNT_7_LO_DIV"), 9)) << "not its parameter";
}

}  // namespace
