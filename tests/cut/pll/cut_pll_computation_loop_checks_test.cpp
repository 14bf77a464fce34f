/*
 * Runs the PLL loop and user-versus-real checks against hand-set limits and records, and compares
 * the messages they leave with exact texts. A test changes a limit or record field, calls a helper
 * that runs the check, then reads texts(), which hands over the messages gathered since its
 * previous call and leaves none behind. The checks return true in these tests even when they
 * report something, so the texts carry the verdict. Failed preconditions show up as the text of
 * the condition that did not hold.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "internal_error_catcher.h"
#include "pll_check_fixture.h"
#include "stdout_capture.h"

namespace {

using TEXTS = std::vector<std::string>;

std::string const NOT_OPTIMAL =
    "Can't achieve optimal bandwidth value for PLL \"pll\" with the current set of internal parameters";
std::string const HIGH_VARIATION = "PLL \"pll\" has settings that may result in high compensation variability";

// A bandwidth settings table of one entry for loop divider 8 (M 8, no post-scale
// division), and defaults that no entry holds.
class CutPllLoopChecks : public ::testing::Test, public PLL_CHECK_FIXTURE {
 protected:
  // Nine slots make index 8 the last valid one. Both ratio constants start at DBL_MAX, which no
  // finite ratio exceeds, so variability messages stay away until a test lowers a constant.
  CutPllLoopChecks() {
    legal_loop();
    limits.charge_pump_current_default = 7;
    limits.loop_filter_resistor_default = 7000;
    limits.loop_filter_capacitor_default = 77;
    limits.bandwidth_settings_table_size = 9;
    limits.bandwidth_settings_table.assign(9, {});
    limits.spe_ratio_constant_x = DBL_MAX;
    limits.spe_lock_fail_ratio_constant = DBL_MAX;
  }
  // Creates the entry on first use, so a test that never calls this runs with an empty slot 8 and
  // gets no match. Later calls return the same entry, and changes made through the reference add
  // up within a test.
  PLLC_PLL_BANDWIDTH_SETTING& entry() {
    auto& list = limits.bandwidth_settings_table[8];
    if (list.empty()) list.push_back({20, 2000, 10, 0, 0, 0, 0, 0, 0, 0});
    return list.front();
  }
  struct SETTING {
    bool found;
    int cp, r, c;
  };
  // Stores the record before the call, so a test may edit it between lookups. The
  // value-initialised result leaves the three numbers at 0 if the call does not write them.
  SETTING lookup() {
    store();
    SETTING s{};
    s.found = impl.get_optimal_bandwidth_table_setting(pll, &record, &config, &s.cp, &s.r, &s.c);
    return s;
  }
  bool feasible() {
    store();
    return impl.check_loop_parameters_feasibility(pll, &record, &config, &msgr);
  }
};

// An n_counter of 2 spoils the match. The zeroed current and capacitor then take the defaults 7
// and 77, while the resistor, which is not zero in the record, keeps its 2000 instead of the
// default 7000. The missing match is a message, not a failed check.
TEST_F(CutPllLoopChecks, WithoutAMatchingEntryTheDefaultsAreHandedOut) {
  entry().n_counter = 2;
  record.scalars().charge_pump_current = 0;
  record.scalars().loop_filter_c = 0;
  SETTING const s = lookup();
  EXPECT_FALSE(s.found);
  EXPECT_EQ(s.cp, 7);
  EXPECT_EQ(s.r, 2000) << "the record's own";
  EXPECT_EQ(s.c, 77);
  EXPECT_TRUE(feasible());
  EXPECT_EQ(texts(), TEXTS{NOT_OPTIMAL});
  // The table has slots 0 to 8, so 20 has to be turned down before it is used as an index.
  record.scalars().m = 20;  // beyond the table
  EXPECT_FALSE(lookup().found);
  // The null record is caught ahead of the null outputs, which are legal by themselves.
  EXPECT_EQ(
      INTERNAL_ERROR_TEXT(impl.get_optimal_bandwidth_table_setting(pll, nullptr, &config, nullptr, nullptr, nullptr)),
      "ip != 0");
  limits.use_bandwidth_settings_table = false;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(lookup()), "pll_config->m_info.get_use_bandwidth_settings_table()");
}

// A capacitor of -1 in the entry matches any value in the record. Since -1 is no usable
// capacitance, the result comes from elsewhere: 77 from the defaults when the record holds 0, and
// the record's own 15 otherwise.
TEST_F(CutPllLoopChecks, AnyCapacitorMatchesButIsNeverHandedOut) {
  entry().loop_filter_c = -1;
  record.scalars().charge_pump_current = 0;
  record.scalars().loop_filter_c = 0;
  SETTING s = lookup();
  EXPECT_TRUE(s.found);
  EXPECT_EQ(s.cp, 20) << "the entry's";
  EXPECT_EQ(s.c, 77) << "the default, not -1";
  record.scalars().loop_filter_c = 15;
  s = lookup();
  EXPECT_TRUE(s.found);
  EXPECT_EQ(s.c, 15);
  // A caller that wants just the yes or no may pass null for the three outputs.
  EXPECT_TRUE(impl.get_optimal_bandwidth_table_setting(pll, &record, &config, nullptr, nullptr, nullptr));
}

// A minimum of 10004 still accepts the period of 10000 and 10005 does not; a maximum of 9996
// accepts it and 9995 does not. A bound of 0 means no bound, otherwise the maximum of 0 in the
// first case would reject the period. Both bounds are rewritten in each round because the entry is
// shared.
TEST_F(CutPllLoopChecks, PeriodBoundsMatchWithinFourPicoseconds) {
  int const pfd = 10000;  // the input period times N
  struct CASE {
    int min, max;
    bool found;
  };
  CASE const cases[] = {{pfd + 4, 0, true}, {pfd + 5, 0, false}, {0, pfd - 4, true}, {0, pfd - 5, false}};
  for (CASE const& c : cases) {
    entry().pfd_min_period = c.min;
    entry().pfd_max_period = c.max;
    EXPECT_EQ(lookup().found, c.found) << c.min << " " << c.max;
  }
}

// A tap count of 0 in the entry puts no condition on the PLL, 1 equals the count of a PLL without
// used outputs, and 2 differs from it.
TEST_F(CutPllLoopChecks, APllWithoutUsedOutputsHasOneTap) {
  for (int taps : {0, 1, 2}) {
    entry().tap_count = taps;
    EXPECT_EQ(lookup().found, taps < 2) << taps;
  }
}

TEST_F(CutPllLoopChecks, StaticPhaseErrorRatio) {
  // Called for its side effect: with a matching entry in place, the message about optimal
  // bandwidth stays out of the expected texts.
  entry();
  double const ratio = 8.0 / 20;  // loop divider over charge-pump current
  limits.spe_ratio_constant_x = ratio;
  EXPECT_TRUE(feasible());
  EXPECT_EQ(texts(), TEXTS{}) << "equal is no variation";
  // The ratio is 8 / 20 = 0.4, so a constant of 0.3 is exceeded, whereas the equal constant before
  // it was not.
  limits.spe_ratio_constant_x = 0.3;
  EXPECT_TRUE(feasible());
  EXPECT_EQ(texts(), TEXTS{HIGH_VARIATION});
  // The limit stays at 0.3 from here on, so the silence at 0.5 shows that the configuration's
  // value wins over it.
  config.m_info.spe_ratio_constant_x = 0.5;  // the configuration's override
  EXPECT_TRUE(feasible());
  EXPECT_EQ(texts(), TEXTS{});
  config.m_info.spe_ratio_constant_x = 0.3;
  {
    // The braces end the setting's life before the next check, which expects the ordinary wording
    // again.
    CFG_TEST_VALUE const military("pll_force_military_temp_device", "on");
    EXPECT_TRUE(feasible());
    EXPECT_EQ(texts(), TEXTS{"PLL \"pll\" has settings that can result in high compensation variability when "
                             "operating in a military temperature range"});
  }
  // 0.4 exceeds 0.35 too, but the lock message needs a connected lock output as well, which
  // follows below.
  limits.spe_lock_fail_ratio_constant = 0.35;
  EXPECT_TRUE(feasible());
  EXPECT_EQ(texts(), TEXTS{HIGH_VARIATION}) << "the lock output is not connected";
  connect(out(pll, DB_OPORT_LOCKED), in(atom(CDB_ATOM_WYVREL_FF_ENUM, "lock"), DB_DATA_IN));
  EXPECT_TRUE(feasible());
  EXPECT_EQ(texts(), (TEXTS{HIGH_VARIATION,
                            "PLL \"pll\" has settings that may cause the lock circuit to fail due "
                            "to high compensation variability."}));
  // A zero current would be the divisor of the ratio, so both ratio messages have to drop out
  // although the constants are still low.
  record.scalars().charge_pump_current = 0;
  EXPECT_TRUE(feasible());
  EXPECT_EQ(texts(), TEXTS{}) << "no current, no ratio";
}

TEST_F(CutPllLoopChecks, WithBandwidthChecksOffFindingsAreDebugLines) {
  CFG_TEST_VALUE const skip("cut_pll_skip_bandwidth_checks", "on");
  // Built after the setting is in force; the fixture's own impl was constructed before it. Slot 8
  // is left empty on purpose, which provokes the finding that should move from the messages to
  // standard output.
  CUT_PLL_COMPUTATION_UTIL_IMPL quiet{DEV_FAMILY_WYVREL};
  CUT_DEBUG_OUTPUT const debug;
  store();
  std::string const printed =
      stdout_of([&] { EXPECT_TRUE(quiet.check_loop_parameters_feasibility(pll, &record, &config, &msgr)); });
  EXPECT_EQ(texts(), TEXTS{});
  EXPECT_NE(printed.find("DBG"), std::string::npos) << printed;
  EXPECT_NE(printed.find(NOT_OPTIMAL), std::string::npos) << printed;
}

// Output clock 0 on counter C0 (2 + 2, so 40000 ps with the 10000-ps input) feeds a
// register; the user's and the real external records are the test's.
class CutPllUserVersusReal : public ::testing::Test, public PLL_CHECK_FIXTURE {
 protected:
  // The 2 + 2 counter divides by 4, which turns 10000 ps into 40000 ps. The register makes the
  // output a used one, and the name is what the messages quote. Both external records start with
  // the same 1/1 factors, so a test sees just the difference it introduces.
  CutPllUserVersusReal() {
    legal_loop();
    record.scalars().m = 1;
    set_counter(C0, 1, 2, 2);
    record.counter(C0).is_used = true;
    record.set_clk_counter(CLK, 0, C0);
    store();
    named(out(pll, CLK), "pll_clk0");
    connect(out(pll, CLK), in(atom(CDB_ATOM_WYVREL_FF_ENUM, "reg"), DB_CLOCK));
    for (auto* r : {&user, &real}) {
      r->set_clk_multiply_by(CLK, 0, 1);
      r->set_clk_divide_by(CLK, 0, 1);
    }
  }
  bool compare() { return impl.check_user_params_versus_real_params(pll, &user, &real, &config, &msgr); }
  // The values are passed with their units, as the wording of these differs between parameters.
  static std::string differs(char const* parameter, std::string const& requested, std::string const& achieved) {
    return "Can't achieve requested value " + requested + " for clock output pll_clk0 of parameter " + parameter +
           " -- achieved value of " + achieved;
  }
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS user, real;
};

// A duty cycle of 51 against 50 passes and 52 is reported. The phase is 1000 / 40000 * 360 = 9
// degrees: a tolerance of 9.0 includes it, 8.9 does not. Phase comes before duty cycle in the
// messages.
TEST_F(CutPllUserVersusReal, DutyCycleAndPhaseTolerances) {
  real.set_clk_duty_cycle(CLK, 0, 51);
  real.set_clk_phase_shift(CLK, 0, 1000);  // 9 degrees of 40000 ps
  limits.phase_absolute_tolerance = 9.0;
  EXPECT_TRUE(compare());
  EXPECT_EQ(texts(), TEXTS{});
  real.set_clk_duty_cycle(CLK, 0, 52);
  limits.phase_absolute_tolerance = 8.9;
  EXPECT_TRUE(compare());
  EXPECT_EQ(texts(),
            (TEXTS{differs("phase shift", "0.0 degrees", "9.0 degrees"), differs("duty cycle", "50%", "52%")}));
  EXPECT_TRUE(impl.check_user_params_versus_real_params(pll, &config, &msgr));
  EXPECT_EQ(texts(), TEXTS{}) << "the atom's own records are the same";
  EXPECT_TRUE(CUT_PLL_UTIL::set_user_specified_as_advanced(pll, true));
  EXPECT_TRUE(compare());
  EXPECT_EQ(texts(), TEXTS{}) << "advanced parameters are not compared";
}

TEST_F(CutPllUserVersusReal, FactorsAndTimeDelays) {
  user.set_clk_multiply_by(CLK, 0, 2);
  real.set_clk_multiply_by(CLK, 0, 4);
  // 4/2 equals 2/1, so the factors draw no message and the delay stands alone.
  real.set_clk_divide_by(CLK, 0, 2);  // the same ratio
  real.set_clk_time_delay(CLK, 0, 250);
  EXPECT_TRUE(compare());
  EXPECT_EQ(texts(), TEXTS{differs("time delay", "0 ps", "250 ps")});
  real.set_clk_multiply_by(CLK, 0, 3);
  real.set_clk_divide_by(CLK, 0, 1);
  // The delay of 250 ps is still in the record; a maximum of 0 turns its comparison off.
  limits.time_delay_max = 0;
  EXPECT_TRUE(compare());
  EXPECT_EQ(texts(), (TEXTS{differs("multiplication factor", "multiplication of 2", "multiplication of 3")}));
  // With equal multipliers, 2/3 against 2/1 is blamed on the division factor.
  real.set_clk_multiply_by(CLK, 0, 2);
  real.set_clk_divide_by(CLK, 0, 3);
  EXPECT_TRUE(compare());
  EXPECT_EQ(texts(), (TEXTS{differs("division factor", "division of 1", "division of 3")}));
  real.set_clk_divide_by(CLK, 0, 0);
  EXPECT_TRUE(compare()) << "a ratio over 0 is not compared";
  EXPECT_EQ(texts(), TEXTS{});
}

// Counts of 3 high and 2 low are unequal and add up to 5, so neither even control is met. In
// bypass the counts do not matter and nothing is reported. Mode is reported before value.
TEST_F(CutPllUserVersusReal, EvenCounterControls) {
  real.set_clk_use_even_counter_value(CLK, 0, true);
  set_counter(C0, 0, 3, 2);
  record.counter(C0).is_used = true;
  store();
  EXPECT_TRUE(compare());
  EXPECT_EQ(texts(), TEXTS{}) << "a bypassed counter";
  set_counter(C0, 1, 3, 2);
  store();
  real.set_clk_use_even_counter_mode(CLK, 0, true);
  EXPECT_TRUE(compare());
  std::string const unsatisfied =
      "PLL clock output pll_clk0 was implemented with  counter that uses odd counter mode "
      "or value --  ";
  EXPECT_EQ(texts(), (TEXTS{unsatisfied + "clk0_use_even_counter_mode parameter is not satisfied",
                            unsatisfied + "clk0_use_even_counter_value parameter is not satisfied"}));
}

// These bandwidths are periods in picoseconds: 1100000 is about 0.909 MHz and passes, 1600000 is
// 1000000 / 1600000 = 0.625 MHz and is reported. The message converts both to MHz.
TEST_F(CutPllUserVersusReal, NumericBandwidthWithinTheRelativeTolerance) {
  user.scalars().bandwidth_type = CDB_PLL_BANDWIDTH_NUMERIC;
  user.scalars().bandwidth = 1000000;  // 1 MHz
  real.scalars().bandwidth = 1100000;
  limits.use_bandwidth_settings_table = false;
  EXPECT_TRUE(impl.check_bandwidth_satisfied(pll, &user, &real, &config, &msgr));
  EXPECT_EQ(texts(), TEXTS{});
  real.scalars().bandwidth = 1600000;
  EXPECT_TRUE(impl.check_bandwidth_satisfied(pll, &user, &real, &config, &msgr));
  EXPECT_EQ(texts(), TEXTS{"Can't achieve requested bandwidth of 1.000 MHz for PLL \"pll\" -- achieved bandwidth of "
                           "0.625 MHz"});
  user.scalars().bandwidth = 0;
  EXPECT_TRUE(impl.check_bandwidth_satisfied(pll, &user, &real, &config, &msgr));
  EXPECT_EQ(texts(), TEXTS{}) << "no requested bandwidth to compare with";
}

// The limits and f_bandwidth are in Hz, while the range ends are periods in picoseconds, so the
// low end gives the higher frequency. Messages pile up over three calls: 0.6 MHz is too high for
// the low type, the medium type accepts it and adds nothing, and then the range reaches 2.5 MHz,
// above the 2.0 MHz limit.
TEST_F(CutPllUserVersusReal, BandwidthTypeRanges) {
  limits.bandwidth_low = 500000;
  limits.bandwidth_high = 2000000;
  real.scalars().f_bandwidth = 600000;
  EXPECT_TRUE(impl.check_bandwidth_satisfied(pll, &user, &real, &config, &msgr));
  user.scalars().bandwidth_type = CDB_PLL_BANDWIDTH_MEDIUM;
  EXPECT_TRUE(impl.check_bandwidth_satisfied(pll, &user, &real, &config, &msgr));
  limits.is_bandwidth_given_as_range = true;
  real.scalars().bandwidth_range_low = 400000;   // 2.5 MHz
  real.scalars().bandwidth_range_high = 800000;  // 1.25 MHz
  EXPECT_TRUE(impl.check_bandwidth_satisfied(pll, &user, &real, &config, &msgr));
  std::string const type = "Can't achieve requested ";
  EXPECT_EQ(texts(), (TEXTS{type + "low bandwidth type; current PLL requires a bandwidth value of less than 0.500 Mhz "
                                   "-- achieved bandwidth of 0.600 Mhz",
                            type + "medium bandwidth type; current PLL requires a bandwidth value of between 0.500 "
                                   "Mhz and 2.000 Mhz -- achieved bandwidth of 1.25 MHz to 2.50 MHz"}));
}

// A step of 102 ps against 100 ps is tolerated and 103 ps is reported. The text is checked at its
// start and for the achieved value, which leaves the parameter name between them open.
TEST_F(CutPllUserVersusReal, VcoPhaseShiftStep) {
  user.scalars().vco_frequency_control = CDB_PLL_VCO_FREQUENCY_CONTROL_MANUAL_PHASE;
  user.scalars().vco_phase_shift_step = 100;
  real.scalars().vco_phase_shift_step = 102;
  EXPECT_TRUE(compare());
  EXPECT_EQ(texts(), TEXTS{});
  real.scalars().vco_phase_shift_step = 103;
  EXPECT_TRUE(compare());
  TEXTS const found = texts();
  // An ASSERT, because found[0] must not be read from an empty list.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].rfind("Can't achieve requested value 100.00 ps of parameter ", 0), 0u) << found[0];
  EXPECT_NE(found[0].find(" -- achieved value of 103.00 ps"), std::string::npos) << found[0];
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_spread_spectrum_satisfied(nullptr, &config, &msgr)), "pll_atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_spread_spectrum_satisfied(pll, nullptr, &msgr)), "pll_config != 0");
  EXPECT_TRUE(impl.check_spread_spectrum_satisfied(pll, &config, &msgr));
}

}  // namespace
