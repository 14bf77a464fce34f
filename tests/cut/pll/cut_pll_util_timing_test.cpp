/*
 * Checks the arithmetic that turns a PLL's counter record into periods, frequencies, phase shifts
 * and loop figures, and the lookups in the device's tables. A test edits `record` through `loop()`
 * and `set_counter()`, publishes it with `store()`, then queries by atom; without the `store()`
 * the query still sees the previous record. CutPllDeviceTables adds a current device whose tables
 * can be edited, while the tests on the plain fixture show what happens when none is loaded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_pll_util_sys.h"
#include "dev/dev_die_info.h"
#include "pll_fixture.h"

namespace {

using U = CUT_PLL_UTIL;
// Passed as the input period, this is a marker and not a time: it asks for the stored period of
// the primary input clock.
constexpr int PRIMARY = U::PRIMARY_INPUT_PERIOD;

// Reference clocks of 800 and 1200 ps, the second primary; M and N as each test sets them.
class CutPllTiming : public ::testing::Test, public PLL_FIXTURE {
 protected:
  // The base constructors have already run, so `pll` exists. Primary clock 1 is a zero-based index
  // into the two periods and selects 1200.
  CutPllTiming() {
    EXPECT_TRUE(cut_get_cga()->set_int_vec_data(pll, CGA_INT_VEC_INCLK_INPUT_PERIOD, std::vector<int>{800, 1200}));
    EXPECT_TRUE(U::set_primary_clock(pll, 1));
  }
  // Changes the in-memory record only; the caller still has to call `store()`.
  void loop(int n, int m) {
    record.scalars().n = n;
    record.scalars().m = m;
  }
  int period(unsigned short index, int input) const { return U::get_real_output_clock_period(pll, CLK, index, input); }
  // The modulo of an output: its period with N, M and the input period 1.
  int modulo(DB_OUTPUT_PORT_TYPE port, unsigned short index) {
    // With N, M and the input period all 1, the period formula leaves just the output's divider.
    // The call overwrites the test's N and M, and its `store()` also publishes any counters set
    // since the last one.
    loop(1, 1);
    store();
    return U::get_real_output_clock_period(pll, port, index, 1);
  }
};

TEST_F(CutPllTiming, CounterChainModulo) {
  set_counter(C0, 1, 2, 2);
  // The last argument chains C1 to the counter before it, C0, so the dividers multiply: (3 + 2) x
  // (2 + 2) = 20.
  set_counter(C1, 1, 3, 2, true);
  set_counter(C2, 0, 7, 7);
  record.set_clk_counter(CLK, 0, C0);
  record.set_clk_counter(CLK, 1, C1);
  record.set_clk_counter(CLK, 2, C2);
  record.set_clk_counter(DB_OPORT_PLL_SCLKOUT, 0, C1);
  record.scalars().dpa_divider = 6;
  EXPECT_EQ(modulo(CLK, 0), 4);
  EXPECT_EQ(modulo(CLK, 1), 20) << "through the cascade";
  EXPECT_EQ(modulo(CLK, 2), 1) << "a bypassed counter divides by nothing";
  EXPECT_EQ(modulo(CLK, 3), 1) << "an output without a counter";
  // SCLKOUT 0 was given C1 above, yet its divider is 1 and not 20: the counter is not applied to
  // this port.
  EXPECT_EQ(modulo(DB_OPORT_PLL_SCLKOUT, 0), 1);
  EXPECT_EQ(modulo(DB_OPORT_PLL_DPA_CLOCK, 0), 6);
  // L0 is the first counter in the cascade, so it has no predecessor to chain to and following the
  // chain is an error.
  set_counter(CDB_PLL_COUNTER_TYPE_L0, 1, 1, 1, true);
  record.set_clk_counter(CLK, 4, CDB_PLL_COUNTER_TYPE_L0);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(modulo(CLK, 4)), "count_type != CDB_PLL_COUNTER_TYPE_INVALID");
}

// Both outputs share N = 2 and M = 5 and differ only in their counters. C0 divides by 4, giving
// 10000 x 2 x 4 / 5 = 16000, and C1 divides by 3, giving 12000.
TEST_F(CutPllTiming, RealOutputPeriodIsInputTimesNTimesTheModuloOverM) {
  loop(2, 5);
  set_counter(C0, 1, 2, 2);
  set_counter(C1, 1, 2, 1);
  record.set_clk_counter(CLK, 0, C0);
  record.set_clk_counter(CLK, 1, C1);
  store();
  EXPECT_EQ(period(0, 10000), 16000);
  EXPECT_EQ(period(1, 10000), 12000);
  EXPECT_EQ(period(0, PRIMARY), 1200 * 2 * 4 / 5);
  EXPECT_EQ(U::get_real_output_clock_period_big_time(pll, CLK, 0, 10000), BIG_TIME(16000, ACF_TIME_UNIT_NONE));
  // 1001 x 2 x 3 / 5 is 1201.2, which an integer period cannot hold. The big-time variant keeps
  // the fraction.
  EXPECT_EQ(U::get_real_output_clock_period_big_time(pll, CLK, 1, 1001), BIG_TIME(1001 * 2 * 3, 0) / 5)
      << "exact, not truncated";
}

TEST_F(CutPllTiming, TheStoredRecordIsACopy) {
  loop(2, 4);
  set_counter(C0, 1, 3, 2);
  set_counter(C2, 0, 7, 7);
  record.set_clk_counter(CLK, 0, C0);
  record.set_clk_counter(CLK, 2, C2);
  store();
  // Zeroing M after the store would make the next query fail if the atom still referred to this
  // record. The query instead uses the stored 4: 1000 x 2 x 5 / 4 = 2500.
  record.scalars().m = 0;
  EXPECT_EQ(period(0, 1000), 2500);
  CDB_ATOM_PLL_INTERNAL_PARAMETERS read;
  ASSERT_TRUE(cut_get_cga()->get_object_data(pll, CGA_OBJECT_INTERNAL_PARAMETERS, &read));
  EXPECT_EQ(read.get_m(), 4);
  // Output 1 was never given a counter, so the loop also covers the unassigned state.
  for (unsigned short output = 0; output < 3; ++output)
    EXPECT_EQ(read.get_clk_counter(CLK, output), record.get_clk_counter(CLK, output));
  EXPECT_EQ(read.get_clk_counter(CLK, 2), C2);
  // Reading the object into a different type is refused with false and not converted.
  CGA_BYTES_OBJECT bytes;
  EXPECT_FALSE(cut_get_cga()->get_object_data(pll, CGA_OBJECT_INTERNAL_PARAMETERS, &bytes));
}

// Nothing is stored here, so the atom's record is an empty one with M = 0. M is the divisor of
// these formulas, hence the check before dividing.
TEST_F(CutPllTiming, AnEmptyRecordHasNoLoopMultiplier) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(period(0, 1000)), "loop_multiplier != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_nominal_vco_period(pll, 1000)), "loop_multiplier != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_real_output_clock_period(nullptr, CLK, 0, 1)), "pll != 0");
}

TEST_F(CutPllTiming, LongChainsNoLongerOverflowThePeriod) {
  // The product before dividing is 4,000,000,000,000, far beyond 32 bits, though the result fits
  // easily. The arithmetic must stay wide until after the division by M.
  loop(2000, 1000000);
  set_counter(C0, 1, 500, 500);
  record.set_clk_counter(CLK, 0, C0);
  store();
  EXPECT_EQ(period(0, 2000000), 4000000) << "2000 x 2000000 x 1000 / 1000000";
  // Now the result itself is too large: 2,000,000,000 x 2 / 1 is above the int limit of
  // 2,147,483,647. That raises an error instead of wrapping to a wrong period.
  loop(2, 1);
  store();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(period(0, 2000000000)), "period out of range");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_nominal_vco_period(pll, 2000000000)), "period out of range");
  loop(100000, 10000);
  store();
  EXPECT_EQ(U::get_nominal_vco_period(pll, 100000), 1000000);
}

// The VCO period is the input period times N over M, rounded to the nearest whole number with
// halves going up, so 5 / 2 gives 3.
TEST_F(CutPllTiming, NominalVcoPeriodRoundsHalvesUp) {
  struct CASE {
    int input, n, m, vco_period;
  };
  CASE const cases[] = {
      {10000, 1, 3, 3333},  // 3333.33
      {10001, 1, 6, 1667},  // 1666.83
      {5, 1, 2, 3},         // 2.5
      {10000, 2, 4, 5000},
  };
  for (CASE const& c : cases) {
    loop(c.n, c.m);
    store();
    EXPECT_EQ(U::get_nominal_vco_period(pll, c.input), c.vco_period) << c.input << " " << c.m;
  }
  // The record still holds the last case, N = 2 and M = 4. The pair comes back as 4 and 2, not
  // reduced to 2 and 1.
  int multiplier = 0, divider = 0;
  U::get_nominal_vco_frequency_multiplier_divider(pll, &multiplier, &divider);
  EXPECT_EQ(multiplier, 4);
  EXPECT_EQ(divider, 2);
  EXPECT_EQ(U::get_nominal_vco_frequency(pll, 10000), BIG_FREQUENCY(10000) * 4 / 2);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_nominal_vco_frequency(pll, 0)), "input_frequency.is_valid()");
}

TEST_F(CutPllTiming, PrimaryPeriodStandsInOnlyForItsMarker) {
  loop(2, 1);
  store();
  struct CASE {
    int input, pfd_period;
  };
  // With N = 2, just the marker is replaced, giving 1200 x 2 = 2400. Zero and negative inputs are
  // multiplied as they are, so they do not fall back on the primary clock.
  CASE const cases[] = {{PRIMARY, 2400}, {0, 0}, {-100, -200}, {700, 1400}};
  for (CASE const& c : cases) EXPECT_EQ(U::get_nominal_pfd_period(pll, c.input), c.pfd_period) << c.input;
}

// The shift has a coarse part in whole VCO periods, 2 - 1 = 1, and a fine part in eighths of one,
// 4. That makes 1.5 VCO periods; C0 divides by 2, so the output period is 2 of them and the shift
// is 1.5 / 2 = 3/4 of a cycle, or 270 degrees.
TEST_F(CutPllTiming, PhaseShiftOfAnOutput) {
  loop(1, 2);
  set_counter(C0, 1, 1, 1);
  record.counter(C0).ph = 4;
  record.counter(C0).initial = 2;
  record.scalars().m_initial = 1;
  record.set_clk_counter(CLK, 0, C0);
  store();
  int fine = 0, coarse = 0;
  U::get_real_output_clock_phase_shift_settings(pll, CLK, 0, &fine, &coarse);
  EXPECT_EQ(fine, 4);
  EXPECT_EQ(coarse, 1);
  EXPECT_DOUBLE_EQ(U::get_real_output_clock_phase_shift_in_degrees(pll, CLK, 0), 270.0);
  BIG_FRACTION shift;
  EXPECT_TRUE(U::get_pll_output_counter_phase_shift(pll, CLK, 0, shift));
  EXPECT_EQ(shift, BIG_FRACTION(3, 4));
  // VCO period 800 / 2 = 400: 400 x 1 + 400 x 4 / 8.
  EXPECT_EQ(U::get_real_output_clock_phase_shift(pll, CLK, 0, 800), 600);

  // The M counter's own phase is subtracted from the output's: fine becomes 4 - 1 = 3 and coarse 2
  // - 2 = 0.
  record.counter(M).ph = 1;
  record.scalars().m_initial = 2;
  store();
  U::get_real_output_clock_phase_shift_settings(pll, CLK, 0, &fine, &coarse);
  EXPECT_EQ(fine, 3) << "relative to M";
  EXPECT_EQ(coarse, 0);
  // The mode lives on the atom and not in the record, so no `store()` is needed. M's phase now
  // drops out, and both parts return to 4 and 1 although M's values are unchanged.
  U::set_pll_mode(pll, CUT_PLL_MODE_EXTERNAL_FEEDBACK);
  U::get_real_output_clock_phase_shift_settings(pll, CLK, 0, &fine, &coarse);
  EXPECT_EQ(fine, 4) << "external feedback keeps the counter's own phase";
  EXPECT_EQ(coarse, 1);
  // Output 1 has no counter. The period query treats that as dividing by 1, but a phase without a
  // counter is an error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_real_output_clock_phase_shift_settings(pll, CLK, 1, &fine, &coarse)),
            "counter != CDB_PLL_COUNTER_TYPE_INVALID");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_real_output_clock_phase_shift_settings(pll, CLK, 0, nullptr, &coarse)),
            "fine_vco_phase_count != 0");
}

// The record is passed in directly, so nothing needs to be stored first.
TEST_F(CutPllTiming, LoopDividerIsMTimesThePostScale) {
  record.scalars().m = 5;
  record.scalars().vco_post_scale = 2;
  EXPECT_EQ(U::get_loop_divider(pll, &record), 10);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_loop_divider(pll, nullptr)), "ip != 0");
}

// The current device's PLL element, whose tables a test may change for the device's life.
class CutPllDeviceTables : public CutPllTiming {
 protected:
  // Looked up on every call, and usable only while a device is loaded. The element belongs to the
  // device, so edits through this reference are what the utility's table lookups read.
  DEV_ELEMENT_DESC& element() {
    return *DMGR_UTILITY::get_current_device()->get_basic_info()->get_element_by_enum(DEV_ELEMENT_PLL);
  }
  // SPE constants for the PLL's own type (-1 here), each given x 1000.
  void spe_constants(std::vector<int> const& constants) {
    // Constant i goes to the i-th of the consecutive table ids. The FAST row is a decoy that shows
    // the row is picked by type. Ids beyond the given list keep their earlier contents.
    for (std::size_t i = 0; i < constants.size(); ++i)
      element().set_2d_int_data(DEV_ELEMENT_2D_INT_PLL_SPE_CONSTANT_1 + static_cast<int>(i),
                                {{CDB_PLL_TYPE_FAST, 1}, {CDB_PLL_TYPE_INVALID, constants[i]}});
  }
  CURRENT_DEVICE device;
};

TEST_F(CutPllDeviceTables, SpeVariationNeedsTheLoopAboveTheFirstConstant) {
  loop(1, 8);
  record.scalars().vco_post_scale = 1;
  record.scalars().charge_pump_current = 2;
  store();
  // Starting at 7 shows that a false answer also resets both outputs to 0.
  int pull_in = 7, push_out = 7;
  EXPECT_FALSE(U::get_spe_variation(pll, &pull_in, &push_out, 1000)) << "no constants for the PLL's type";
  EXPECT_EQ(pull_in + push_out, 0);

  // The loop figure is M times the post scale over the charge pump current, 8 x 1 / 2 = 4. The
  // first constant is 4000 / 1000 = 4, and being equal to it is not enough.
  spe_constants({4000, 1000, 0, 500, 2000, 0, 250});
  EXPECT_FALSE(U::get_spe_variation(pll, &pull_in, &push_out, 1000)) << "8 / 2 is not above 4";
  EXPECT_EQ(pull_in + push_out, 0);

  // With the limit lowered to 3 the figure of 4 passes. Constants two to four then give the
  // push-out and five to seven the pull-in, each with its own factor and offset.
  spe_constants({3000, 1000, 0, 500, 2000, 0, 250});
  EXPECT_TRUE(U::get_spe_variation(pll, &pull_in, &push_out, 1000));
  EXPECT_EQ(push_out, 5) << "4 x 1 + 0.5, rounded";
  EXPECT_EQ(pull_in, 8) << "4 x 2 + 0.25, rounded";

  spe_constants({3000, 1000, 1});  // the VCO's frequency counts too: 1e12 / 125 ps = 8e9 Hz
  EXPECT_TRUE(U::get_spe_variation(pll, &pull_in, &push_out, 1000));
  // The offset of 0.5 is still the fourth constant from the previous call, since this one replaced
  // just the first three.
  EXPECT_EQ(push_out, 8000005) << "4 x 1 + 8e9 x 0.001 + 0.5, rounded";
}

TEST_F(CutPllTiming, SpeConstantsNeedADevice) {
  loop(1, 1);
  store();
  int pull_in = 0, push_out = 0;
  // This fixture loads no device, and the constants have no default to fall back on. The null
  // check below comes first, since it reports the pointer and not the device.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_spe_variation(pll, &pull_in, &push_out, 1000)),
            "device not loaded but trying to get SPE constants");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_spe_variation(pll, nullptr, &push_out, 1000)), "spe_pull_in != 0");
}

TEST_F(CutPllDeviceTables, BitSettingsReadTheTypesRow) {
  // The device's charge-pump currents: 5, 10, 15, 20, 30, 40, 60, 80.
  struct CASE {
    int bit_setting;
    CDB_PLL_TYPE_ENUM type;
    int value;
  };
  // A bit setting is an index into the row. Below zero it is taken as the first entry, so -3 gives
  // 5, but past the end it gives -1. Types without a row give -1 too, while ENHANCED below is an
  // error.
  CASE const cases[] = {
      {-3, CDB_PLL_TYPE_FAST, 5}, {0, CDB_PLL_TYPE_GPLL, 5},  {7, CDB_PLL_TYPE_MPLL, 80},
      {8, CDB_PLL_TYPE_FAST, -1}, {1, CDB_PLL_TYPE_AUTO, -1}, {1, CDB_PLL_TYPE_INVALID, -1},
  };
  for (CASE const& c : cases)
    EXPECT_EQ(U::get_charge_pump_current_value_from_bit_setting(c.bit_setting, c.type), c.value) << c.bit_setting;
  EXPECT_EQ(U::get_loop_filter_r_value_from_bit_setting(1, CDB_PLL_TYPE_FAST), 2000);
  EXPECT_EQ(U::get_loop_filter_c_value_from_bit_setting(3, CDB_PLL_TYPE_FAST), 20);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_charge_pump_current_value_from_bit_setting(1, CDB_PLL_TYPE_ENHANCED)),
            "Unexpected family");

  int const currents = DEV_ELEMENT_2D_INT_PLL_CHARGE_PUMP_CURRENTS;
  // The reverse lookup wants an exact match: 30 is entry 4, and 31 gives -1 instead of the nearest
  // entry.
  EXPECT_EQ(U::get_bit_setting_for_charge_pump_or_loop_filter_value(30, currents, CDB_PLL_TYPE_FAST), 4);
  EXPECT_EQ(U::get_bit_setting_for_charge_pump_or_loop_filter_value(31, currents, CDB_PLL_TYPE_FAST), -1);
  EXPECT_EQ(U::get_bit_setting_for_charge_pump_or_loop_filter_value(30, currents, CDB_PLL_TYPE_AUTO), -1);

  // This replaces the currents for the rest of the test, so the lookups that need the real table
  // come before it. A row without even a type and a table without rows fail the same check.
  element().set_2d_int_data(currents, DEV_2D_INT{std::vector<int>{}});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_charge_pump_current_value_from_bit_setting(1, CDB_PLL_TYPE_FAST)),
            "array_iter != array_end_iter");
  element().set_2d_int_data(currents, DEV_2D_INT{});
  EXPECT_EQ(
      INTERNAL_ERROR_TEXT(U::get_bit_setting_for_charge_pump_or_loop_filter_value(5, currents, CDB_PLL_TYPE_FAST)),
      "array_iter != array_end_iter")
      << "a table without rows";
}

// Without a device these lookups answer -1, where `get_spe_variation` raises an error.
TEST(CutPllUtil, BitSettingsWithoutADeviceAreUnknown) {
  EXPECT_EQ(U::get_charge_pump_current_value_from_bit_setting(1, CDB_PLL_TYPE_FAST), -1);
  EXPECT_EQ(U::get_bit_setting_for_charge_pump_or_loop_filter_value(5, DEV_ELEMENT_2D_INT_PLL_CHARGE_PUMP_CURRENTS,
                                                                    CDB_PLL_TYPE_FAST),
            -1);
}

TEST(CutPllUtil, HighSpeedVcoIsRequiredOnlyWhereAllowed) {
  EXPECT_FALSE(U::is_high_speed_vco_allowed());
  {
    // Forcing alone has no effect until allowing is on as well. Both overrides end with this
    // block, which the last check depends on: there only the allowance is set, and the result is
    // false.
    CFG_TEST_VALUE const force("pll_force_high_speed_vco", "on");
    EXPECT_FALSE(U::is_high_speed_vco_required(nullptr));
    CFG_TEST_VALUE const allow("pll_allow_high_speed_vco", "on");
    EXPECT_TRUE(U::is_high_speed_vco_allowed());
    EXPECT_TRUE(U::is_high_speed_vco_required(nullptr));
  }
  CFG_TEST_VALUE const allow("pll_allow_high_speed_vco", "on");
  EXPECT_FALSE(U::is_high_speed_vco_required(nullptr));
}

}  // namespace
