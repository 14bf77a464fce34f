// Divider information of I/O PLLs and CMU fractional PLLs read from their parameters.
#include "cut_ffpll_info_sys.h"

#include <gtest/gtest.h>

#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "current_device.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "rbc/rbc_device_utility.h"

namespace {

class FfpllInfo : public testing::Test {
 protected:
  CDB_ATOM_NODE* iopll() { return m_build.atom(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, "iopll"); }
  CDB_ATOM_NODE* cmu_fpll() { return m_build.atom(CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM, "fpll"); }

  // ASSERT macros need a void function and leave only that function, so after a failed write the
  // test goes on with the failure noted. The id is a plain int so that enumerators and entries of
  // the id tables can both be passed.
  static void set_int(CDB_ATOM_NODE* atom, int id, int value) {
    ASSERT_TRUE(cga_current_interface()->set_int_data(atom, static_cast<CGA_INT_DATA_ENUM>(id), value));
  }
  static void set_bool(CDB_ATOM_NODE* atom, int id, bool value) {
    ASSERT_TRUE(cga_current_interface()->set_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(id), value));
  }
  // Splits each divider into a high and a low count that add up to it, the odd one going to high:
  // 10 becomes 5 and 5, 5 would become 3 and 2.
  static void set_iopll_m_n(CDB_ATOM_NODE* atom, int m, int n) {
    // Bypass has to be off, or the divider reads as 1 whatever the counts are.
    set_bool(atom, CGA_BOOL_PLL_M_COUNTER_BYPASS_EN, false);
    set_int(atom, CGA_INT_PLL_M_COUNTER_HIGH, m - m / 2);
    set_int(atom, CGA_INT_PLL_M_COUNTER_LOW, m / 2);
    set_bool(atom, CGA_BOOL_PLL_N_COUNTER_BYPASS_EN, false);
    set_int(atom, CGA_INT_PLL_N_COUNTER_HIGH, n - n / 2);
    set_int(atom, CGA_INT_PLL_N_COUNTER_LOW, n / 2);
  }
  // I/O PLL counter i: bypass, high, low, even duty.
  static void set_iopll_counter(CDB_ATOM_NODE* atom, int i, bool bypass, int high, int low, bool even_duty) {
    // The bool table holds two ids per counter and the int table four, so counter 4 uses bools 8
    // and 9 and ints 16 and 17. The other two ints, both phase presets, are left alone here.
    set_bool(atom, CUT_FFPLL_INFO::cga_iopll_bool_enums[2 * i], bypass);
    set_bool(atom, CUT_FFPLL_INFO::cga_iopll_bool_enums[2 * i + 1], even_duty);
    set_int(atom, CUT_FFPLL_INFO::cga_iopll_int_enums[4 * i], high);
    set_int(atom, CUT_FFPLL_INFO::cga_iopll_int_enums[4 * i + 1], low);
  }

  NETLIST_BUILDER m_build;
};

// Pins the layout that the index arithmetic in the other tests relies on.
TEST_F(FfpllInfo, IdTablesNameTheCounterParameters) {
  EXPECT_EQ(CUT_FFPLL_INFO::cga_iopll_int_enums[0], CGA_INT_PLL_C_COUNTER_0_HIGH);
  EXPECT_EQ(CUT_FFPLL_INFO::cga_iopll_int_enums[1], CGA_INT_PLL_C_COUNTER_0_LOW);
  EXPECT_EQ(CUT_FFPLL_INFO::cga_iopll_int_enums[2], CGA_INT_PLL_C_COUNTER_0_PH_MUX_PRST);
  EXPECT_EQ(CUT_FFPLL_INFO::cga_iopll_int_enums[3], CGA_INT_PLL_C_COUNTER_0_PRST);
  // The last entry of counter 8, at 4 * 8 + 3.
  EXPECT_EQ(CUT_FFPLL_INFO::cga_iopll_int_enums[35], CGA_INT_PLL_C_COUNTER_8_PRST);
  // The slot at 4 * 9 + 3 belongs to no counter and holds 0, so having an entry in the table does
  // not make an index valid.
  EXPECT_EQ(CUT_FFPLL_INFO::cga_iopll_int_enums[39], 0);
  EXPECT_EQ(CUT_FFPLL_INFO::cga_iopll_bool_enums[16], CGA_BOOL_PLL_C_COUNTER_8_BYPASS_EN);
  EXPECT_EQ(CUT_FFPLL_INFO::cga_iopll_bool_enums[17], CGA_BOOL_PLL_C_COUNTER_8_EVEN_DUTY_EN);
  // Three ids per counter here: divider, phase mux preset, preset. Counter 3 ends at 3 * 3 + 2 =
  // 11.
  EXPECT_EQ(CUT_FFPLL_INFO::cga_cmu_fpll_int_enums[0], CGA_INT_PLL_C_COUNTER_0);
  EXPECT_EQ(CUT_FFPLL_INFO::cga_cmu_fpll_int_enums[1], CGA_INT_CMU_FPLL_C_CNT_0_PH_MUX_PRST);
  EXPECT_EQ(CUT_FFPLL_INFO::cga_cmu_fpll_int_enums[11], CGA_INT_CMU_FPLL_C_CNT_3_PRST);
}

TEST_F(FfpllInfo, MDividerOfAnIoPllInBypassIsOne) {
  CDB_ATOM_NODE* pll = iopll();
  set_iopll_m_n(pll, 10, 2);
  int m = 0;
  ASSERT_TRUE(CUT_FFPLL_INFO::get_fractional_pll_m_divider(pll, &m));
  EXPECT_EQ(m, 10);
  // The counts 5 and 5 stay in place; the bypass alone turns the answer from 10 into 1.
  set_bool(pll, CGA_BOOL_PLL_M_COUNTER_BYPASS_EN, true);
  ASSERT_TRUE(CUT_FFPLL_INFO::get_fractional_pll_m_divider(pll, &m));
  EXPECT_EQ(m, 1);
  int n = 0;
  // N has its own bypass, so it is still 1 + 1 = 2 with M bypassed.
  ASSERT_TRUE(CUT_FFPLL_INFO::get_fractional_pll_n_divider(pll, &n));
  EXPECT_EQ(n, 2);
}

TEST_F(FfpllInfo, CmuFpllHasAnMButNoN) {
  CDB_ATOM_NODE* pll = cmu_fpll();
  // A CMU fractional PLL keeps M in a single parameter, not in a high and a low count.
  set_int(pll, CGA_INT_PLL_M_COUNTER, 40);
  int m = 0, n = 7;
  ASSERT_TRUE(CUT_FFPLL_INFO::get_fractional_pll_m_divider(pll, &m));
  EXPECT_EQ(m, 40);
  EXPECT_FALSE(CUT_FFPLL_INFO::get_fractional_pll_n_divider(pll, &n));
  // A false answer leaves the output as it was, which the seeds 7 and -1 make visible.
  EXPECT_EQ(n, 7);
  double fref = -1;
  // Both limits are computed from N as well as M, so without an N there is no answer.
  EXPECT_FALSE(CUT_FFPLL_INFO::get_fractional_pll_min_fref_within_limits(pll, &fref, 600, 10, 0));
  EXPECT_FALSE(CUT_FFPLL_INFO::get_fractional_pll_max_fref_within_limits(pll, &fref, 1600, 325, 0));
  EXPECT_EQ(fref, -1);
}

TEST_F(FfpllInfo, OtherAtomsAnswerFalse) {
  CDB_ATOM_NODE* other = m_build.atom(CDB_ATOM_VELTRONAV_PLL_ENUM, "pll");
  // Odd starting values, to show that no refused call writes its output.
  int value = 5;
  unsigned int steps = 5;
  double duty = 5;
  EXPECT_FALSE(CUT_FFPLL_INFO::get_fractional_pll_m_divider(other, &value));
  EXPECT_FALSE(CUT_FFPLL_INFO::get_pll_output_counter_c_divider(other, &value, 0));
  EXPECT_FALSE(CUT_FFPLL_INFO::get_pll_output_counter_duty_cycle(other, &duty, 0));
  EXPECT_FALSE(CUT_FFPLL_INFO::get_pll_output_counter_phase_steps_per_cycle(other, &steps, 0));
  EXPECT_FALSE(CUT_FFPLL_INFO::get_pll_output_counter_phase_shift(other, &duty, 0));
  EXPECT_EQ(value, 5);
  EXPECT_EQ(steps, 5u);
  EXPECT_EQ(duty, 5);
}

TEST_F(FfpllInfo, ReferenceFrequencyWithinLimits) {
  CDB_ATOM_NODE* pll = iopll();
  // With M = 10 and N = 2 the VCO runs at fref * 10 / 2 and the phase detector at fref / 2;
  // solving both for fref gives the products in the comments below.
  set_iopll_m_n(pll, 10, 2);
  double fref = 0;
  // The larger of 600 MHz * 2 / 10 and 10 MHz * 2.
  ASSERT_TRUE(CUT_FFPLL_INFO::get_fractional_pll_min_fref_within_limits(pll, &fref, 600, 10, 0));
  // Limits go in as MHz and the answer comes out in Hz: the larger of 120 and 20 MHz is 120e6.
  EXPECT_DOUBLE_EQ(fref, 120e6);
  // The smaller of 1600 MHz * 2 / 10 and 325 MHz * 2.
  ASSERT_TRUE(CUT_FFPLL_INFO::get_fractional_pll_max_fref_within_limits(pll, &fref, 1600, 325, 0));
  // The smaller of 320 and 650 MHz.
  EXPECT_DOUBLE_EQ(fref, 320e6);
  // -2147483647 is the value that marks an illegal delay. Passing it as a limit is an internal
  // error, not a false answer; this call trips the VCO limit's check and the next one the phase
  // detector limit's.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_FFPLL_INFO::get_fractional_pll_min_fref_within_limits(pll, &fref, -2147483647, 10, 0)),
            "min_fvco_in_mhz != CDB_ILLEGAL_TSM_DELAY");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_FFPLL_INFO::get_fractional_pll_max_fref_within_limits(pll, &fref, 1600, -2147483647, 0)),
            "max_integer_fpfd_in_mhz != CDB_ILLEGAL_TSM_DELAY");
}

TEST_F(FfpllInfo, ReferenceFrequencyFromTheDeviceLimits) {
  CDB_ATOM_NODE* pll = iopll();
  set_iopll_m_n(pll, 10, 2);
  double fref = -1;
  // Takes away any device already current, since without one there are no limits to read and the
  // answer must be false.
  DMGR_UTILITY::destroy_device();
  EXPECT_FALSE(CUT_FFPLL_INFO::get_fractional_pll_min_fref(pll, &fref));

  CURRENT_DEVICE device("DUS-D6-F1152-I7");
  // The I/O PLL limits of the family: VCO 600 to 1600 MHz, integer PFD 10 to 325 MHz.
  ASSERT_TRUE(CUT_FFPLL_INFO::get_fractional_pll_min_fref(pll, &fref));
  // The same results as with the limits passed by hand, so the device's limits go through the same
  // arithmetic.
  EXPECT_DOUBLE_EQ(fref, 120e6);
  ASSERT_TRUE(CUT_FFPLL_INFO::get_fractional_pll_max_fref(pll, &fref));
  EXPECT_DOUBLE_EQ(fref, 320e6);
}

TEST_F(FfpllInfo, FailingDeviceLimitsAnswerFalse) {
  CDB_ATOM_NODE* pll = iopll();
  set_iopll_m_n(pll, 10, 2);
  CURRENT_DEVICE device("DUS-D6-F1152-I7");
  // This switch outlives the test unless it is reset. The checks in between are EXPECTs, which
  // carry on after a failure, so the reset is reached.
  pll_set_device_limits_failing_for_test(true);
  double fref = -1;
  EXPECT_FALSE(CUT_FFPLL_INFO::get_fractional_pll_min_fref(pll, &fref));
  EXPECT_FALSE(CUT_FFPLL_INFO::get_fractional_pll_max_fref(pll, &fref));
  pll_set_device_limits_failing_for_test(false);
  EXPECT_EQ(fref, -1);
}

TEST_F(FfpllInfo, IoPllDutyCycle) {
  // Counts are doubled so that even duty can take half a period off the high part: 3 high and 2
  // low give 2 * 3 = 6 of 10, with even duty 6 - 1 = 5 of 10. The fraction is not reduced. A
  // bypassed counter answers 1 of 2 and ignores its counts.
  struct CASE {
    bool bypass, even_duty;
    int high, low, numerator, denominator;
  } const cases[] = {
      {false, true, 3, 2, 5, 10},
      {false, false, 3, 2, 6, 10},
      {true, false, 3, 2, 1, 2},
  };
  CDB_ATOM_NODE* pll = iopll();
  for (CASE const& c : cases) {
    set_iopll_counter(pll, 4, c.bypass, c.high, c.low, c.even_duty);
    int numerator = 0, denominator = 0;
    ASSERT_TRUE(CUT_FFPLL_INFO::get_pll_output_counter_duty_cycle(pll, &numerator, &denominator, 4));
    EXPECT_EQ(numerator, c.numerator);
    EXPECT_EQ(denominator, c.denominator);
    double duty = 0;
    // The double overload is the quotient of the two integers, 0.6 for 6 of 10.
    ASSERT_TRUE(CUT_FFPLL_INFO::get_pll_output_counter_duty_cycle(pll, &duty, 4));
    EXPECT_DOUBLE_EQ(duty, double(c.numerator) / c.denominator);
  }
}

TEST_F(FfpllInfo, PhaseStepsPerCycle) {
  CDB_ATOM_NODE* io = iopll();
  // High 2 and low 2 divide by 4, at eight phase steps per division: 4 * 8 = 32.
  set_iopll_counter(io, 2, false, 2, 2, false);
  unsigned int steps = 0;
  ASSERT_TRUE(CUT_FFPLL_INFO::get_pll_output_counter_phase_steps_per_cycle(io, &steps, 2));
  EXPECT_EQ(steps, 32u);

  CDB_ATOM_NODE* cmu = cmu_fpll();
  // Entry 3 is the divider of counter 1. A CMU counter has four phase steps per division, so 4 * 4
  // = 16.
  set_int(cmu, CUT_FFPLL_INFO::cga_cmu_fpll_int_enums[3], 4);
  ASSERT_TRUE(CUT_FFPLL_INFO::get_pll_output_counter_phase_steps_per_cycle(cmu, &steps, 1));
  EXPECT_EQ(steps, 16u);
  int division = 0;
  ASSERT_TRUE(CUT_FFPLL_INFO::get_pll_output_counter_c_divider(cmu, &division, 1));
  EXPECT_EQ(division, 4);
  int numerator = 0, denominator = 0;
  ASSERT_TRUE(CUT_FFPLL_INFO::get_pll_output_counter_duty_cycle(cmu, &numerator, &denominator, 1));
  // Checks only that the duty is one half, whichever fraction expresses it.
  EXPECT_EQ(numerator * 2, denominator);

  // A divider of 0 is an internal error, unlike a wrong atom type, which answers false.
  set_int(cmu, CUT_FFPLL_INFO::cga_cmu_fpll_int_enums[3], 0);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_FFPLL_INFO::get_pll_output_counter_phase_steps_per_cycle(cmu, &steps, 1)),
            "c_divider >= 1");
}

TEST_F(FfpllInfo, IoPllPhaseShift) {
  CDB_ATOM_NODE* pll = iopll();
  // Divides by 5, so a cycle has 5 * 8 = 40 steps. The preset counts from 1, giving (2 - 1) * 8 +
  // 3 = 11 steps of shift.
  set_iopll_counter(pll, 0, false, 3, 2, false);
  set_int(pll, CGA_INT_PLL_C_COUNTER_0_PRST, 2);
  set_int(pll, CGA_INT_PLL_C_COUNTER_0_PH_MUX_PRST, 3);
  BIG_FRACTION shift;
  ASSERT_TRUE(CUT_FFPLL_INFO::get_pll_output_counter_phase_shift(pll, shift, 0));
  EXPECT_EQ(shift, BIG_FRACTION(11, 40));
  double value = 0;
  ASSERT_TRUE(CUT_FFPLL_INFO::get_pll_output_counter_phase_shift(pll, &value, 0));
  EXPECT_DOUBLE_EQ(value, 11.0 / 40);

  // 536870911 less one, times eight, is 4294967280 and no longer fits an int, so the calculation
  // stops instead of wrapping.
  set_int(pll, CGA_INT_PLL_C_COUNTER_0_PRST, 2147483647 / 4);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_FFPLL_INFO::get_pll_output_counter_phase_shift(pll, shift, 0)), "!overflow");
}

TEST_F(FfpllInfo, CmuFpllPhaseShift) {
  CDB_ATOM_NODE* pll = cmu_fpll();
  // Entries 6, 7 and 8 belong to counter 2: divider 2, phase mux preset 1, preset 3.
  set_int(pll, CUT_FFPLL_INFO::cga_cmu_fpll_int_enums[6], 2);
  set_int(pll, CUT_FFPLL_INFO::cga_cmu_fpll_int_enums[7], 1);
  set_int(pll, CUT_FFPLL_INFO::cga_cmu_fpll_int_enums[8], 3);
  BIG_FRACTION shift;
  ASSERT_TRUE(CUT_FFPLL_INFO::get_pll_output_counter_phase_shift(pll, shift, 2));
  // (3 - 1) * 4 + 1 steps of 4 * 2.
  EXPECT_EQ(shift, BIG_FRACTION(9, 8));
}

// The id tables end after the last counter: an index beyond it must not read past them.
TEST_F(FfpllInfo, OutputIndexOutsideTheCountersAnswersFalse) {
  CDB_ATOM_NODE* io = iopll();
  // The last valid counters, 8 and 3, are set up first so that their success marks the edge of the
  // range.
  set_iopll_counter(io, 8, false, 2, 2, false);
  CDB_ATOM_NODE* cmu = cmu_fpll();
  set_int(cmu, CUT_FFPLL_INFO::cga_cmu_fpll_int_enums[9], 4);
  int c = 0;
  EXPECT_TRUE(CUT_FFPLL_INFO::get_pll_output_counter_c_divider(io, &c, 8));
  EXPECT_TRUE(CUT_FFPLL_INFO::get_pll_output_counter_c_divider(cmu, &c, 3));
  // Index 9 of an I/O PLL would still land on int entries 36 to 39, so the limit has to be the
  // number of counters and not the length of that table.
  struct CASE {
    CDB_ATOM_NODE* atom;
    int index;
  } const cases[] = {{io, 9}, {io, 10}, {io, -1}, {cmu, 4}, {cmu, 100}};
  for (CASE const& k : cases) {
    int value = -5, numerator = -5, denominator = -5;
    unsigned int steps = 7;
    BIG_FRACTION shift(3, 7);
    EXPECT_FALSE(CUT_FFPLL_INFO::get_pll_output_counter_c_divider(k.atom, &value, k.index)) << k.index;
    EXPECT_FALSE(CUT_FFPLL_INFO::get_pll_output_counter_duty_cycle(k.atom, &numerator, &denominator, k.index));
    EXPECT_FALSE(CUT_FFPLL_INFO::get_pll_output_counter_phase_steps_per_cycle(k.atom, &steps, k.index));
    EXPECT_FALSE(CUT_FFPLL_INFO::get_pll_output_counter_phase_shift(k.atom, shift, k.index));
    EXPECT_EQ(value, -5);
    EXPECT_EQ(steps, 7u);
    EXPECT_EQ(shift, BIG_FRACTION(3, 7));
  }
  // A negative index is treated by atom type: an internal error for a CMU fractional PLL, a plain
  // false for an I/O PLL as in the cases above.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_FFPLL_INFO::get_pll_output_counter_c_divider(cmu, &c, -1)), "output_index >= 0");
}

}  // namespace
