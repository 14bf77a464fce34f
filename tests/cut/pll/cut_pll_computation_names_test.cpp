/*
 * Checks the free helper functions behind the PLL computation: unit conversions, parameter name
 * tables, text formatting and small queries on atoms. The first groups call pure functions with
 * literal values, while the atom group works on the PLL that its fixture builds. Bad arguments are
 * expected to raise an internal error whose text is the failed condition, not to return a fallback
 * value.
 */
#include "cut_pll_computation_names.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cga/cga_interface.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"
#include "pll_fixture.h"
#include "wys/wys_info.h"

namespace {

TEST(CutPllConversions, DegreesAndDelaysRoundHalfAwayFromZero) {
  struct CASE {
    double degrees;
    int period, delay;
  };
  // 45 / 360 * 1000 gives 125. The 0.18 cases land on exactly half a unit, 0.18 / 360 * 1000 =
  // 0.5, and go to 1 and -1, so the sign does not change the size of the result.
  CASE const cases[] = {{45.0, 1000, 125}, {-45.0, 1000, -125}, {0.18, 1000, 1}, {-0.18, 1000, -1}, {0.0, 1000, 0}};
  for (CASE const& c : cases) EXPECT_EQ(cut_convert_degrees_to_delay(c.degrees, c.period), c.delay) << c.degrees;
  // 1 / 720 * 360 is 0.5 and rounds to 1; 1 / 1000 * 360 is 0.36 and rounds to 0.
  EXPECT_EQ(cut_convert_delay_to_int_degrees(1, 720), 1);
  EXPECT_EQ(cut_convert_delay_to_int_degrees(-1, 720), -1);
  EXPECT_EQ(cut_convert_delay_to_int_degrees(1, 1000), 0);
  EXPECT_DOUBLE_EQ(cut_convert_delay_to_degrees(250, 1000), 90.0);
}

// Periods are in picoseconds and frequencies in MHz, so one is 1000000 divided by the other. For 3
// MHz that is 333333.33, returned as 333333. Zero is refused because it would be the divisor.
TEST(CutPllConversions, FrequenciesAndPeriods) {
  EXPECT_DOUBLE_EQ(cut_convert_period_to_freq(1000), 1000.0);
  EXPECT_EQ(cut_convert_freq_to_period(100), 10000);
  EXPECT_EQ(cut_convert_freq_to_period(3), 333333);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_convert_period_to_freq(0)), "period > 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_convert_freq_to_period(0)), "freq > 0");
}

// The number is divided by 100 and the percent sign is optional on input. Output has two decimals,
// a space and the sign, so 0.005 becomes "0.50 %".
TEST(CutPllConversions, PercentTexts) {
  EXPECT_DOUBLE_EQ(cut_convert_percent_string_to_double("0.5 %"), 0.005);
  EXPECT_DOUBLE_EQ(cut_convert_percent_string_to_double("12"), 0.12);
  EXPECT_EQ(cut_convert_percent_double_to_string(0.005), "0.50 %");
  EXPECT_EQ(cut_convert_percent_double_to_string(0.125), "12.50 %");
}

// Each key is paired with its own constant, so a row that slipped by one in a table shows up as a
// wrong name.
TEST(CutPllNames, TablesHoldThePrimitiveTablesNames) {
  EXPECT_STREQ(cut_get_counter_param_name(CDB_PLL_COUNTER_TYPE_L0, CUT_PLL_COUNTER_PARAM_HIGH_NAMES),
               WYS_ZEM_PLL_L0_HIGH);
  EXPECT_STREQ(cut_get_counter_param_name(CDB_PLL_COUNTER_TYPE_E3, CUT_PLL_COUNTER_PARAM_LOW_NAMES),
               WYS_ZEM_PLL_E3_LOW);
  EXPECT_STREQ(cut_get_counter_param_name(CDB_PLL_COUNTER_TYPE_C9, CUT_PLL_COUNTER_PARAM_INITIAL_NAMES),
               WYS_BEL_PLL_C9_INITIAL);
  EXPECT_STREQ(cut_get_counter_param_name(CDB_PLL_COUNTER_TYPE_C0, CUT_PLL_COUNTER_PARAM_PH_NAMES), "c0_ph");
  EXPECT_STREQ(cut_get_counter_param_name(CDB_PLL_COUNTER_TYPE_E3, CUT_PLL_COUNTER_PARAM_TIME_DELAY_NAMES),
               WYS_ZEM_PLL_E3_TIME_DELAY);
  EXPECT_STREQ(cut_get_clock_use_even_counter_mode_param_name(CDB_PLL_CLOCK_TYPE_CLK9),
               WYS_PLL_CLK9_USE_EVEN_COUNTER_MODE);
  EXPECT_STREQ(cut_get_clock_use_even_counter_value_param_name(CDB_PLL_CLOCK_TYPE_EXTCLK3),
               WYS_PLL_EXTCLK3_USE_EVEN_COUNTER_VALUE);
}

// The keys are valid enum values that the given table does not cover, such as a time delay for C0.
// A null table fails on a different condition, before the search for a name.
TEST(CutPllNames, KeysOutsideATableAreInternalErrors) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_counter_param_name(CDB_PLL_COUNTER_TYPE_M, CUT_PLL_COUNTER_PARAM_HIGH_NAMES)),
            "name != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                cut_get_counter_param_name(CDB_PLL_COUNTER_TYPE_C0, CUT_PLL_COUNTER_PARAM_TIME_DELAY_NAMES)),
            "name != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_clock_use_even_counter_mode_param_name(CDB_PLL_CLOCK_TYPE_GLOBAL_CLK)),
            "name != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_counter_param_name(CDB_PLL_COUNTER_TYPE_L0, nullptr)),
            "counter_param_names != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_clock_param_name(CDB_PLL_CLOCK_TYPE_CLK0, nullptr)),
            "clock_param_names != 0");
}

TEST(CutPllTexts, ValueListsAndScaledTexts) {
  int const values[] = {3, 5};
  std::ostringstream dumped;
  // The separator follows the last value too, and a count of 0 writes nothing at all, not even the
  // heading.
  cut_dump_array_values(dumped, values, 2);
  EXPECT_EQ(dumped.str(), "(2 values): 3, 5, ");
  std::ostringstream empty;
  cut_dump_array_values(empty, values, 0);
  EXPECT_EQ(empty.str(), "");
  EXPECT_EQ(cut_value_array_index(values, 2, 5), 1);
  // A value that is not found gives the count, here 2, so callers must compare the index with the
  // count before using it. A null array is accepted as long as the count is 0.
  EXPECT_EQ(cut_value_array_index(values, 2, 4), 2);
  EXPECT_EQ(cut_value_array_index(nullptr, 0, 4), 0);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_value_array_index(nullptr, 2, 4)), "int_array != 0");
  EXPECT_TRUE(cut_is_value_exist(3, values, 2));
  // The 5 is in the array but past the count of 1, so it must not be seen.
  EXPECT_FALSE(cut_is_value_exist(5, values, 1));
  // A divider of 1 keeps the integer form; 1500 / 1000 is printed with six decimals.
  EXPECT_EQ(cut_get_scaled_str(1500, 1000), "1.500000");
  EXPECT_EQ(cut_get_scaled_str(1500, 1), "1500");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_scaled_str(1, 0)), "divider != 0");
  EXPECT_STREQ(cut_get_bool_string(true), "yes");
  EXPECT_STREQ(cut_get_bool_string(false), "no");
}

class CutPllAtomHelpers : public ::testing::Test, public PLL_FIXTURE {};

// The enum's bound stands for "no mode". Setting each legal bit first makes it visible if the call
// clears a bit outside the four; the expected mask is taken before the call for the same reason. A
// real mode must then leave exactly its own bit set among them.
TEST_F(CutPllAtomHelpers, SetModeWithTheBoundOnlyClearsTheFourModeBits) {
  CDB_ATOM_BITS_ENUM const mode_bits[] = {CDB_ATOM_BITS_18, CDB_ATOM_BITS_20, CDB_ATOM_BITS_21, CDB_ATOM_BITS_45};
  CDB_ATOM_BITS_ENUM const none = dsym_get_max_enum<CDB_ATOM_BITS_ENUM>();
  for (int b = 0; b < none; ++b)
    if (pll->bit_is_legal(static_cast<CDB_ATOM_BITS_ENUM>(b))) pll->set_bit(static_cast<CDB_ATOM_BITS_ENUM>(b));
  std::uint64_t const others = pll->get_bits() & ~((1ull << 18) | (1ull << 20) | (1ull << 21) | (1ull << 45));
  cut_pll_set_mode(pll, none);
  EXPECT_EQ(pll->get_bits(), others);
  cut_pll_set_mode(pll, CDB_ATOM_BITS_20);
  for (CDB_ATOM_BITS_ENUM bit : mode_bits) EXPECT_EQ(pll->test_bit(bit), bit == CDB_ATOM_BITS_20) << bit;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_pll_set_mode(nullptr, none)), "pll_atom != 0");
}

TEST_F(CutPllAtomHelpers, NamesAndTypeTexts) {
  EXPECT_EQ(cut_get_pll_atom_name(pll), "pll");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_pll_atom_name(nullptr)), "atom != 0");
  ASSERT_TRUE(cga_current_interface()->set_enum_data(pll, CGA_ENUM_ATOM_TYPE, CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM));
  std::string text;
  cut_get_atom_type_user_string(pll, text);
  EXPECT_EQ(text, "wyvrel_logical_pll");
  // This atom has no atom type data, so the query fails and the helper raises an error instead of
  // leaving the old text in place.
  CDB_ATOM_NODE* lcell = atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "lcell");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_atom_type_user_string(lcell, text)),
            "cga_current_interface()->get_enum_data(atom, CGA_ENUM_ATOM_TYPE, &atom_type)");
}

// A PLL without enable ports must give false, not an error. The destination is a plain logic cell,
// so the connection on the enable output is what decides here.
TEST_F(CutPllAtomHelpers, APllWithSeparateEnablesFeedsASerdesThroughOne) {
  EXPECT_FALSE(cut_is_pll_feeding_serdes(one_output_pll())) << "no enable outputs";
  EXPECT_FALSE(cut_is_pll_feeding_serdes(pll));
  CDB_ATOM_NODE* serdes = atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "serdes");
  connect(out(pll, DB_OPORT_PLL_ENABLE0), in(serdes, DB_DATA_A));
  EXPECT_TRUE(cut_is_pll_feeding_serdes(pll));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_is_pll_feeding_serdes(nullptr)), "pll_atom != 0");
}

TEST_F(CutPllAtomHelpers, UserVcoValuesOfAPllWithoutRecords) {
  // Starting from -1 proves that the call wrote the zeros.
  int mult = -1, div = -1;
  cut_pll_get_user_specified_vco_mult_div(pll, &mult, &div);
  EXPECT_EQ(mult, 0) << "the shared empty external record";
  EXPECT_EQ(div, 0);
}

TEST(CutPllNames, ReconfigurationParameterNames) {
  EXPECT_STREQ(CUT_PLL_RECONFIG_PARAM_PHASE_NAME, "Phase Step Control");
  EXPECT_STREQ(CUT_PLL_RECONFIG_PARAM_LOOP_FILTER_C_NAME, "Loop Filter Capacitance");
  EXPECT_STREQ(CUT_PLL_RECONFIG_PARAM_DELAY_NAME, "Delay");
}

}  // namespace
