/*
 * Checks which frequencies the calculators accept for a generic PLL, both through the entry points
 * that read atoms and through the helpers that work in whole hertz. Small helpers build an atom
 * holding one frequency and hide the long run of null arguments, so a test only names a mode and
 * its atoms. The values expected follow from the VCO range, 600 to 1600 MHz in the atom tests. Two
 * pieces of state outlive a test: the call log, which is reset before use, and the switch that
 * makes the device limits fail, which must be turned off again.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <limits>
#include <list>
#include <string>
#include <vector>

#include "cal/cal_call_counts.h"
#include "cal/cal_pll_frequency.h"
#include "cga/cga_interface.h"
#include "netlist_builder.h"
#include "rbc/rbc_device_utility.h"
#include "numbered_name.h"

namespace {

// The counter is static, so names stay distinct even when one test builds several atoms. EXPECT is
// used because a fatal ASSERT cannot appear in a function that returns a value.
CDB_ATOM_NODE* generic_pll(NETLIST_BUILDER& build, CGA_TIME_DATA_ENUM id, double megahertz) {
  static int count = 0;
  CDB_ATOM_NODE* const atom = build.atom(CDB_ATOM_VELTRONAV_PLL_ENUM, numbered("pll_", ++count));
  EXPECT_TRUE(cga_current_interface()->set_time_data(atom, id, CGA_TIME_VALUE{megahertz, ACF_TIME_UNIT_MHZ}));
  return atom;
}

// Only the mode and this one atom are given; every other input is null, so the answer cannot come
// from anything else.
std::vector<BIG_TIME> legal_output_frequencies(int mode, CDB_ATOM_NODE const* atom) {
  std::vector<BIG_TIME> values;
  cal_get_output_clock_frequency_generic_pll_legal_values(mode, atom, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                          &values);
  return values;
}

// The master carries the reference frequency and each counter one output frequency. A null counter
// stands for an output that is not there.
std::list<BIG_TIME> legal_vco_frequencies(int mode, CDB_ATOM_NODE const* master, CDB_ATOM_NODE const* counter_0,
                                          CDB_ATOM_NODE const* counter_1) {
  std::list<BIG_TIME> values;
  cal_get_pll_output_clock_frequency_generic_pll_legal_values(
      mode, master, nullptr, counter_0, nullptr, counter_1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values);
  return values;
}

BIG_TIME mhz(double amount) { return BIG_TIME(amount, ACF_TIME_UNIT_MHZ); }

TEST(CalPllFrequency, OutputFrequencyIsKeptWithinTheCountersRange) {
  NETLIST_BUILDER build;
  struct CASE {
    double megahertz;
    std::vector<BIG_TIME> expected;
  };
  // The bounds follow from the VCO range: 2000 is lowered to the top, 1600, and 1 is raised to 600
  // / 512 = 1.171875. Zero and negative requests give no answer instead of the lower bound.
  // 12.0000005 MHz is 12,000,000.5 Hz, which is not a whole number of hertz, so it has no answer
  // either.
  for (CASE const& c : std::initializer_list<CASE>{
           {30, {mhz(30)}}, {2000, {mhz(1600)}}, {1, {mhz(1.171875)}}, {0, {}}, {-5, {}}, {12.0000005, {}}}) {
    CDB_ATOM_NODE const* const atom = generic_pll(build, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, c.megahertz);
    EXPECT_EQ(legal_output_frequencies(CAL_PLL_OUTPUT_FREQUENCY_MODE, atom), c.expected) << c.megahertz;
  }
  // The same 30 MHz is answered in the output frequency mode above, so the empty result here comes
  // from the mode alone.
  CDB_ATOM_NODE const* const atom = generic_pll(build, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, 30);
  EXPECT_TRUE(legal_output_frequencies(CAL_PLL_VCO_MODE, atom).empty());
  CDB_ATOM_NODE const* const unset = build.atom(CDB_ATOM_VELTRONAV_PLL_ENUM, "unset");
  EXPECT_TRUE(legal_output_frequencies(CAL_PLL_OUTPUT_FREQUENCY_MODE, unset).empty());
}

TEST(CalPllFrequency, VcoIsEveryMultipleOfTheFrequenciesWithinTheRange) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE const* const master = generic_pll(build, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, 100);
  // The least common multiple of 100, 100 and 25 is 100 MHz, so the candidates run 600, 700 and so
  // on up to 1600. Both ends of the range count, which makes 11, and the lowest comes first.
  std::list<BIG_TIME> const vco = legal_vco_frequencies(
      CAL_PLL_VCO_MODE, master, generic_pll(build, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, 100),
      generic_pll(build, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, 25));
  ASSERT_EQ(vco.size(), 11u);
  EXPECT_EQ(vco.front(), mhz(600));
  EXPECT_EQ(*std::next(vco.begin()), mhz(700));
  EXPECT_EQ(vco.back(), mhz(1600));

  // 100, 7 and 11 first meet at 7700 MHz, far above the 1600 MHz limit.
  EXPECT_TRUE(legal_vco_frequencies(CAL_PLL_VCO_MODE, master, generic_pll(build, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, 7),
                                    generic_pll(build, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, 11))
                  .empty());
  // A counter without a positive frequency does not constrain the VCO.
  EXPECT_EQ(legal_vco_frequencies(CAL_PLL_VCO_MODE, master, generic_pll(build, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, 0),
                                  nullptr)
                .size(),
            11u);
  // 33.3333333 MHz is 33,333,333.3 Hz. Unlike a zero frequency, which is passed over, a positive
  // one that is not whole hertz rules out every VCO.
  EXPECT_TRUE(legal_vco_frequencies(CAL_PLL_VCO_MODE, master,
                                    generic_pll(build, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, 33.3333333), nullptr)
                  .empty());
  EXPECT_TRUE(legal_vco_frequencies(CAL_PLL_OUTPUT_FREQUENCY_MODE, master, nullptr, nullptr).empty());
}

// Frequencies of a hertz would make every hertz of the range a candidate: the answer
// holds the lowest ones only. A multiple beyond 64 bits is none within the range.
TEST(CalPllFrequency, VcoCandidatesAreBoundedAndTheMultipleNeverOverflows) {
  CAL_PLL_VCO_RANGE const range{600'000'000, 1'600'000'000};
  std::vector<std::int64_t> const hertz = cal_pll_vco_candidates(std::vector<std::int64_t>{1, 1}, range);
  ASSERT_EQ(hertz.size(), CAL_PLL_MOST_VCO_CANDIDATES);
  EXPECT_EQ(hertz.front(), 600'000'000);
  EXPECT_EQ(hertz.back(), 600'000'000 + std::int64_t{CAL_PLL_MOST_VCO_CANDIDATES} - 1);
  // The third argument replaces the default cap on the number of candidates, and the lowest one is
  // kept.
  EXPECT_EQ(cal_pll_vco_candidates(std::vector<std::int64_t>{1}, range, 1), std::vector<std::int64_t>{600'000'000});
  // The first two alone multiply to about 1.8e19, past the signed 64-bit maximum of about 9.2e18.
  // The range starts at 0, so the empty answer also shows that zero itself is not offered as a
  // multiple.
  std::int64_t const big_primes[] = {4'294'967'291, 4'294'967'279, 4'294'967'231};
  CAL_PLL_VCO_RANGE const everything{0, std::numeric_limits<std::int64_t>::max()};
  EXPECT_TRUE(cal_pll_vco_candidates(big_primes, everything).empty());
  // With no positive frequency in the list there is nothing to take multiples of, so the answer is
  // empty and not the whole range.
  EXPECT_TRUE(cal_pll_vco_candidates(std::vector<std::int64_t>{0}, range).empty());
}

TEST(CalPllFrequency, TheVcoRangeIsTheDevicesIoPllLimits) {
  struct CASE {
    DEV_FAMILY_ENUM family;
    std::int64_t min_hertz, max_hertz;
  };
  for (CASE const& c : std::initializer_list<CASE>{{DEV_FAMILY_DUSKAVEL, 600'000'000, 1'600'000'000},
                                                   {DEV_FAMILY_OMBRISK10GX, 600'000'000, 1'600'000'000},
                                                   {DEV_FAMILY_WYVREL, 600'000'000, 1'300'000'000}}) {
    std::optional<CAL_PLL_VCO_RANGE> const range = cal_pll_vco_range(c.family);
    ASSERT_TRUE(range.has_value()) << c.family;
    EXPECT_EQ(range->min_hertz, c.min_hertz) << c.family;
    EXPECT_EQ(range->max_hertz, c.max_hertz) << c.family;
  }

  // Without the device's limits there is no range, and so no frequency to answer.
  NETLIST_BUILDER build;
  CDB_ATOM_NODE const* const master = generic_pll(build, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, 100);
  CDB_ATOM_NODE const* const output = generic_pll(build, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, 30);
  // The switch is global. The checks up to the reset are EXPECTs, which carry on after a failure,
  // so the limits are always restored for later tests.
  pll_set_device_limits_failing_for_test(true);
  EXPECT_FALSE(cal_pll_vco_range(DEV_FAMILY_DUSKAVEL).has_value());
  EXPECT_TRUE(legal_vco_frequencies(CAL_PLL_VCO_MODE, master, output, nullptr).empty());
  EXPECT_TRUE(legal_output_frequencies(CAL_PLL_OUTPUT_FREQUENCY_MODE, output).empty());
  pll_set_device_limits_failing_for_test(false);
  // 100 and 30 meet at 300 MHz, which gives 600, 900, 1200 and 1500. It also shows that the
  // earlier failure was not remembered.
  EXPECT_EQ(legal_vco_frequencies(CAL_PLL_VCO_MODE, master, output, nullptr).size(), 4u);
}

TEST(CalPllFrequency, EachCallIsCounted) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE const* const master = generic_pll(build, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, 100);
  cal_reset_call_counts();
  // Neither call has a frequency to answer: this one uses the wrong mode and the next an atom
  // without an output frequency. Both must still be logged, in call order.
  legal_vco_frequencies(CAL_PLL_OUTPUT_FREQUENCY_MODE, master, nullptr, nullptr);
  legal_output_frequencies(CAL_PLL_OUTPUT_FREQUENCY_MODE, master);
  EXPECT_EQ(cal_get_call_log(), (std::vector<std::string>{"cal_get_pll_output_clock_frequency_generic_pll_legal_values",
                                                          "cal_get_output_clock_frequency_generic_pll_legal_values"}));
}

}  // namespace
