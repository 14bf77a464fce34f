#include <gtest/gtest.h>

#include <initializer_list>
#include <list>
#include <string>
#include <vector>

#include "cal/cal_call_counts.h"
#include "cal/cal_pll_calculator.h"
#include "cga/cga_interface.h"
#include "netlist_builder.h"

namespace {

void set_time(CDB_ATOM_NODE* atom, CGA_TIME_DATA_ENUM id, double amount, int unit) {
  ASSERT_TRUE(cga_current_interface()->set_time_data(atom, id, CGA_TIME_VALUE{amount, unit}));
}

// Reference 100 MHz, VCO 600 MHz, output 0 at 100 MHz and output 1 at 25 MHz.
CDB_ATOM_NODE* two_output_iopll(NETLIST_BUILDER& build) {
  CDB_ATOM_NODE* const iopll = build.atom(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, "iopll");
  set_time(iopll, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, 100, ACF_TIME_UNIT_MHZ);
  set_time(iopll, CGA_TIME_VCO_FREQUENCY, 600, ACF_TIME_UNIT_MHZ);
  set_time(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_0, 100, ACF_TIME_UNIT_MHZ);
  set_time(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_1, 25, ACF_TIME_UNIT_MHZ);
  return iopll;
}

template <class VALUE>
using CALCULATOR = void (*)(int, CDB_ATOM_NODE const*, std::list<VALUE>*);

template <class VALUE>
std::list<VALUE> legal_values(CALCULATOR<VALUE> calculator, CDB_ATOM_NODE const* atom,
                              int mode = CAL_PLL_REGISTER_MODE) {
  std::list<VALUE> values;
  calculator(mode, atom, &values);
  return values;
}

using INTS = std::list<int>;
using BOOLS = std::list<bool>;

TEST(CalPllCalculator, CountersDivideTheVcoAndUnusedCountersGiveNothing) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE const* const iopll = two_output_iopll(build);
  struct CASE {
    CALCULATOR<int> calculator;
    INTS expected;
  };
  for (CASE const& c : std::initializer_list<CASE>{
           {cal_get_iopll_pll_c_counter_0_high_duskavel_pll_config_legal_values, {3}},
           {cal_get_iopll_pll_c_counter_0_low_duskavel_pll_config_legal_values, {3}},
           {cal_get_iopll_pll_c_counter_1_high_duskavel_pll_config_legal_values, {12}},
           {cal_get_iopll_pll_c_counter_1_low_duskavel_pll_config_legal_values, {12}},
           {cal_get_iopll_pll_m_counter_high_duskavel_pll_config_legal_values, {3}},
           {cal_get_iopll_pll_m_counter_low_duskavel_pll_config_legal_values, {3}},
           {cal_get_iopll_pll_n_counter_high_duskavel_pll_config_legal_values, {1}},
           {cal_get_iopll_pll_n_counter_low_duskavel_pll_config_legal_values, {0}},
           {cal_get_iopll_pll_c_counter_0_prst_duskavel_pll_config_legal_values, {1}},
           {cal_get_iopll_pll_c_counter_0_ph_mux_prst_duskavel_pll_config_legal_values, {0}},
           {cal_get_iopll_pll_c_counter_2_high_duskavel_pll_config_legal_values, {}},
           {cal_get_iopll_pll_c_counter_2_prst_duskavel_pll_config_legal_values, {}},
       }) {
    EXPECT_EQ(legal_values(c.calculator, iopll), c.expected);
  }
  struct BOOL_CASE {
    CALCULATOR<bool> calculator;
    BOOLS expected;
  };
  for (BOOL_CASE const& c : std::initializer_list<BOOL_CASE>{
           {cal_get_iopll_pll_c_counter_0_bypass_en_duskavel_pll_config_legal_values, {false}},
           {cal_get_iopll_pll_n_counter_bypass_en_duskavel_pll_config_legal_values, {true}},
           {cal_get_iopll_pll_c0_out_en_duskavel_pll_config_legal_values, {true}},
           {cal_get_iopll_pll_c1_out_en_duskavel_pll_config_legal_values, {true}},
           {cal_get_iopll_pll_c2_out_en_duskavel_pll_config_legal_values, {false}},
           {cal_get_iopll_pll_c_counter_0_even_duty_en_duskavel_pll_config_legal_values, {false}},
           {cal_get_iopll_pll_c_counter_2_even_duty_en_duskavel_pll_config_legal_values, {}},
       }) {
    EXPECT_EQ(legal_values(c.calculator, iopll), c.expected);
  }
}

TEST(CalPllCalculator, PhaseIsCountedInEighthsOfTheVcoPeriod) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE* const iopll = two_output_iopll(build);
  // 600 MHz: a period of 1666.67 ps, a step of 208.33 ps; 2600 ps is 12.48 steps.
  set_time(iopll, CGA_TIME_PHASE_SHIFT_1_2, 2600, ACF_TIME_UNIT_PS);
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_1_prst_duskavel_pll_config_legal_values, iopll), INTS{2});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_1_ph_mux_prst_duskavel_pll_config_legal_values, iopll),
            INTS{4});
}

TEST(CalPllCalculator, AnOddDividerAboveOneHasOddDutyAndAFractionOfAHertzNoCounter) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE* const iopll = two_output_iopll(build);
  set_time(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_2, 200, ACF_TIME_UNIT_MHZ);
  set_time(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_3, 100.0000005, ACF_TIME_UNIT_MHZ);
  set_time(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_4, 1, ACF_TIME_UNIT_MHZ);  // a divider of 600
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_2_even_duty_en_duskavel_pll_config_legal_values, iopll),
            BOOLS{true});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_2_high_duskavel_pll_config_legal_values, iopll), INTS{2});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_2_low_duskavel_pll_config_legal_values, iopll), INTS{1});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c3_out_en_duskavel_pll_config_legal_values, iopll), BOOLS{false});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c4_out_en_duskavel_pll_config_legal_values, iopll), BOOLS{false});
}

TEST(CalPllCalculator, FixedRowsGiveTheirValuesInOrderAndNoneNothing) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE const* const iopll = two_output_iopll(build);
  EXPECT_EQ(legal_values(cal_get_iopll_pll_fbclk_mux_1_duskavel_pll_config_legal_values, iopll), (INTS{0, 1}));
  EXPECT_EQ(legal_values(cal_get_iopll_pll_extclk_1_enable_duskavel_pll_config_legal_values, iopll),
            (BOOLS{false, true}));
  EXPECT_EQ(legal_values(cal_get_iopll_pll_dft_plniotri_override_duskavel_pll_config_legal_values, iopll), BOOLS{});
}

TEST(CalPllCalculator, OnlyTheRegisterModeAnswersAndEveryCallIsLogged) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE const* const iopll = two_output_iopll(build);
  cal_reset_call_counts();
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_0_high_duskavel_pll_config_legal_values, iopll, 2), INTS{});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_fbclk_mux_1_duskavel_pll_config_legal_values, iopll, 2), INTS{});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_0_high_duskavel_pll_config_legal_values, iopll), INTS{3});
  EXPECT_EQ(cal_get_call_count("cal_get_iopll_pll_c_counter_0_high_duskavel_pll_config_legal_values"), 2);
  EXPECT_EQ(cal_get_call_count("cal_get_iopll_pll_clk_sw_dly_duskavel_pll_config_legal_values"), 0);
  EXPECT_EQ(cal_get_call_log(), (std::vector<std::string>{
                                    "cal_get_iopll_pll_c_counter_0_high_duskavel_pll_config_legal_values",
                                    "cal_get_iopll_pll_fbclk_mux_1_duskavel_pll_config_legal_values",
                                    "cal_get_iopll_pll_c_counter_0_high_duskavel_pll_config_legal_values"}));
  cal_reset_call_counts();
  EXPECT_TRUE(cal_get_call_log().empty());
  EXPECT_EQ(cal_get_call_count("cal_get_iopll_pll_c_counter_0_high_duskavel_pll_config_legal_values"), 0);
}

}  // namespace
