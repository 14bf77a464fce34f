// The PLL calculator's views: synthesis of the internal view from the clocks asked
// for, the external properties of an internal view, and its scan-chain image.
#include <gtest/gtest.h>

#include "pllc/pllc_pll_manager.h"
#include "temp_dir.h"
#include "u2b2/u2b2_memory_file.h"

namespace {
PLLC_PLL_QUERY enhanced_query() {
  PLLC_PLL_QUERY query;
  query.set_type(CDB_PLL_TYPE_ENHANCED);
  query.set_family("Duskavel");
  query.set_part("DUS-D6-F1152-I7");
  return query;
}

struct ENHANCED_PLL {
  explicit ENHANCED_PLL(int taps) : pll(taps, 10) { EXPECT_TRUE(manager.init_pll(&pll, enhanced_query(), true)); }
  // Members are built in this order and destroyed in reverse. The manager must come first because
  // the constructor uses it to initialise pll, whose info then points at a description the manager
  // keeps; it has to outlive the PLL.
  PLLC_PLL_MANAGER manager;
  PLLC_PLL pll;
};

// Asks for one output whose frequency is the input's times multiply_by over divide_by. Periods are
// in picoseconds, so an input of 10000 is 100 MHz and a ratio of 2 to 1 asks for 200 MHz.
PLLC_PLL_PROP one_clock(int input_period, int multiply_by, int divide_by) {
  PLLC_PLL_PROP prop(1);
  prop.m_primary_input_period = input_period;
  prop.m_taps[0].multiply_by = multiply_by;
  prop.m_taps[0].divide_by = divide_by;
  return prop;
}

// Joins count one-bit words into a text in image order. at() throws past the end, so an image that
// is too short fails the test instead of being read out of bounds.
std::string bits_of(std::vector<std::string> const& words, std::size_t first, std::size_t count) {
  std::string bits;
  for (std::size_t i = first; i < first + count; ++i) bits += words.at(i);
  return bits;
}
}  // namespace

TEST(PllcPllSynthesis, MeetsARatioWithinTheDescriptionsRanges) {
  ENHANCED_PLL p(1);
  PLLC_PLL_PROP const prop = one_clock(10000, 2, 1);
  ASSERT_TRUE(p.pll.synthesize(&prop, CDB_PLL_BANDWIDTH_AUTO)) << p.pll.get_error_string();
  EXPECT_EQ(p.pll.get_error_type(), PLLC_PLL::ERROR_NONE);
  PLLC_PLL_BASIC_INFO const& d = *p.pll.m_info.get_basic_info();
  // The search may settle on different counters that give the same ratio, so the test checks
  // ranges and relations instead of fixed M, N and C values.
  EXPECT_GE(p.pll.m_m, d.m_counter_min);
  EXPECT_LE(p.pll.m_m, d.m_counter_max);
  EXPECT_GE(p.pll.m_n, 1);
  EXPECT_LE(p.pll.m_n, d.n_counter_max);
  // The VCO runs at the input frequency times M / N, so its period is the input's times N / M.
  // With M = 4 and N = 1, for example, 10000 ps becomes 2500 ps. The allowed range depends on the
  // post scale chosen.
  double const vco = 10000.0 * p.pll.m_n / p.pll.m_m;
  EXPECT_GE(vco, p.pll.m_info.timing_info().get_vco_min_period(p.pll.m_vco_post_scale));
  EXPECT_LE(vco, p.pll.m_info.timing_info().get_vco_max_period(p.pll.m_vco_post_scale));
  PLLC_PLL::TAP const& tap = p.pll.m_taps[0];
  EXPECT_EQ(tap.count, tap.high + tap.low);
  EXPECT_LE(tap.high, d.output_counter_high_low_max);
  // The output ratio is M / (N x count) and has to equal 2 / 1. Cross-multiplying keeps the check
  // in integers, free of rounding: M x 1 = N x count x 2.
  EXPECT_EQ(p.pll.m_m * 1, p.pll.m_n * tap.count * 2);
  EXPECT_EQ(p.pll.m_charge_pump_current, d.charge_pump_current_default);

  // The way back: a fresh prop is given just the input period, so the ratio it reports must come
  // from the counters. It has to be reduced to 2 / 1 whatever counters were chosen.
  PLLC_PLL_PROP back(1);
  back.m_primary_input_period = 10000;
  back.set_properties_from_internals(&p.pll);
  EXPECT_EQ(back.m_taps[0].multiply_by, 2);
  EXPECT_EQ(back.m_taps[0].divide_by, 1);
  EXPECT_EQ(back.m_bandwidth, d.nominal_bandwidth);
}

TEST(PllcPllSynthesis, PhaseAndDutyCycleAsked) {
  ENHANCED_PLL p(1);
  PLLC_PLL_PROP prop = one_clock(10000, 1, 1);
  prop.m_taps[0].phase_degrees = 90;
  prop.m_taps[0].duty_cycle = 25;
  ASSERT_TRUE(p.pll.synthesize(&prop, CDB_PLL_BANDWIDTH_LOW));
  // A low bandwidth takes 5, the smallest current in the description's list, where the automatic
  // choice above takes the default.
  EXPECT_EQ(p.pll.m_charge_pump_current, 5);
  PLLC_PLL_PROP back(1);
  back.m_primary_input_period = 10000;
  back.set_properties_from_internals(&p.pll);
  EXPECT_EQ(back.m_taps[0].multiply_by, 1);
  EXPECT_EQ(back.m_taps[0].divide_by, 1);
  EXPECT_DOUBLE_EQ(back.m_taps[0].phase_degrees, 90.0);
  // The duty cycle is reported as whole percent, cut off and not rounded, as this integer division
  // does.
  EXPECT_EQ(back.m_taps[0].duty_cycle, 100 * p.pll.m_taps[0].high / p.pll.m_taps[0].count);
  // The high time can only be a whole number of counts, so 25 percent may be missed by up to one
  // count's share. With a count of 10, for example, the tolerance is 10 percent.
  EXPECT_NEAR(back.m_taps[0].duty_cycle, 25, 100.0 / p.pll.m_taps[0].count);
}

TEST(PllcPllSynthesis, FailuresNameTheirErrorType) {
  ENHANCED_PLL p(1);
  // Kept to show that a failed synthesis leaves the PLL's counters as they were.
  int const m_before = p.pll.m_m;
  // A ratio of 1 / 100000 would turn 100 MHz into 1 kHz, further down than the counters can
  // divide.
  PLLC_PLL_PROP const unreachable = one_clock(10000, 1, 100000);
  EXPECT_FALSE(p.pll.synthesize(&unreachable, CDB_PLL_BANDWIDTH_AUTO));
  EXPECT_EQ(p.pll.get_error_type(), PLLC_PLL::ERROR_RATIO_NOT_MET);
  // Copied now, because the next failure puts its own text in place of this one.
  std::string const ratio_text = p.pll.get_error_string();
  EXPECT_FALSE(ratio_text.empty());
  EXPECT_EQ(p.pll.m_m, m_before);

  PLLC_PLL_PROP delayed = one_clock(10000, 2, 1);
  // One more than the largest delay, on a ratio that was met in an earlier test, so the delay is
  // the one thing that can't be met.
  delayed.m_taps[0].time_delay = p.pll.m_info.get_basic_info()->time_delay_max + 1;
  EXPECT_FALSE(p.pll.synthesize(&delayed, CDB_PLL_BANDWIDTH_AUTO));
  EXPECT_EQ(p.pll.get_error_type(), PLLC_PLL::ERROR_DELAY_NOT_MET);
  EXPECT_NE(p.pll.get_error_string(), ratio_text);
}

TEST(PllcPllProperties, RatiosPhasesAndLockPeriodsFromTheInternalView) {
  ENHANCED_PLL p(2);
  PLLC_PLL& pll = p.pll;
  pll.m_m = 4;
  pll.m_n = 1;
  // Tap 0 divides by 2 + 2 = 4, so its ratio is 4 / (1 x 4) = 1 and its duty cycle 2 / 4 = 50
  // percent.
  pll.m_taps[0] = {.high = 2, .low = 2, .bypass = false};
  // Tap 1 is fed by the cascade-only tap 2: 4 / (1 x 3 x 2).
  pll.m_taps_count = 3;
  pll.m_taps[1] = {.high = 2, .low = 1, .odd = true, .bypass = false, .initial = 2, .phase_tap = 4, .cascade_source = 2};
  pll.m_taps[2] = {.high = 1, .low = 1, .bypass = false};
  // The initialisers above set high and low but not count. This call adds them up, and it must
  // come before the properties are derived, since the ratios depend on the counts.
  pll.set_output_counts_from_high_low();
  EXPECT_EQ(pll.m_taps[0].count, 4);
  EXPECT_EQ(pll.m_taps[2].count, 2);

  // The prop has two taps against the PLL's three: the cascade-only tap is no external clock and
  // shows only through the division it adds to tap 1.
  PLLC_PLL_PROP prop(2);
  prop.m_primary_input_period = 10000;
  prop.set_properties_from_internals(&pll);
  EXPECT_EQ(prop.m_taps[0].multiply_by, 1);
  EXPECT_EQ(prop.m_taps[0].divide_by, 1);
  EXPECT_EQ(prop.m_taps[0].duty_cycle, 50);
  EXPECT_EQ(prop.m_taps[1].multiply_by, 2);
  EXPECT_EQ(prop.m_taps[1].divide_by, 3);
  // Phase tap 4 is 4 x 45 = 180 degrees of a VCO period, and an initial count of 2 adds one whole
  // period of 360. The output lasts 3 x 2 = 6 VCO periods, so 540 / 6 = 90 degrees.
  EXPECT_DOUBLE_EQ(prop.m_taps[1].phase_degrees, (4 * 45.0 + 360.0) / 6);
  // High 2 of the tap's own count of 3 is 66.7 percent, cut to 66. Neither the odd flag nor the
  // cascade source changes this figure.
  EXPECT_EQ(prop.m_taps[1].duty_cycle, 66);
  EXPECT_EQ(prop.m_vco_multiply_by, 4);
  EXPECT_EQ(prop.m_vco_divide_by, 1);
  // The PFD (input x N) stays within 3077 to 200000 ps.
  EXPECT_EQ(prop.m_min_lock_period, 3077);
  // With N = 1 the input period is the PFD period, so the lock range has the PFD's own bounds.
  EXPECT_EQ(prop.m_max_lock_period, 200000);
}

TEST(PllcPllScanChain, ImageLaidOutByTheEnhancedLayout) {
  ENHANCED_PLL p(1);
  PLLC_PLL_PROP const prop = one_clock(10000, 2, 1);
  ASSERT_TRUE(p.pll.synthesize(&prop, CDB_PLL_BANDWIDTH_AUTO));
  MIO_FILE file(true);
  PLLC_PLL_QUERY const query = enhanced_query();
  ASSERT_TRUE(p.pll.create_scan_chain_mif_file(&file, "pll_c0", PLLC_MIF_FILE_TYPE, &query, true));
  // The base name is given without an extension, and the image adds the one of its file type.
  EXPECT_EQ(file.get_file_name(), "pll_c0.mif");
  EXPECT_EQ(file.get_word_size(), 1);
  // Loop fields 3 x 2, phases of M, C1 and C0 3 x 2; M 8 + 1, N 7 + 1; C0 and C1 (8 + 1) x 2 each.
  std::vector<std::string> const& bits = file.get_data_words();
  // The total is 6 + 6 + 9 + 8 + 18 + 18 = 65. The offsets used below are running sums of the same
  // parts: M at 12, N at 21, C0 at 29, C1 at 47.
  ASSERT_EQ(bits.size(), 65u);
  EXPECT_EQ(file.get_number_of_words(), 65);
  // Setting 2 is binary 10, which reads 01 here because the lowest bit goes out first.
  EXPECT_EQ(bits_of(bits, 0, 2), "01");  // charge pump 20 uA: setting 2
  EXPECT_EQ(file.get_data_comments()[0], "-- Charge Pump Current = 2 (2 bits) (20 uA)");
  // A field's comment stands at its first word, and the field's other words have an empty one.
  EXPECT_EQ(file.get_data_comments()[1], "");
  EXPECT_EQ(file.get_data_comments()[6], "-- Counter M: Phase Step Control = 0 (2 bits)");
  // Among the phase fields the output counters run backwards, C1 at 8 before C0, whereas their
  // count fields run C0 before C1.
  EXPECT_EQ(file.get_data_comments()[8], "-- Counter C1: Phase Step Control = 0 (2 bits)");
  std::string m_field;
  for (int bit = 0; bit < 8; ++bit) m_field += ((p.pll.m_m >> bit) & 1) ? "1" : "0";
  EXPECT_EQ(bits_of(bits, 12, 8), m_field);
  EXPECT_EQ(bits_of(bits, 20, 1), "0");          // M not bypassed
  EXPECT_EQ(bits_of(bits, 21, 8), "00000001");  // N = 1: nominal 0, bypass 1
  EXPECT_EQ(file.get_data_comments()[29], "-- Counter C0: High Count = " + std::to_string(p.pll.m_taps[0].high) + " (8 bits)");
  // Eight bits of high count, a bypass bit of 1, eight bits of low count and a last bit of 0.
  EXPECT_EQ(bits_of(bits, 47, 18), "000000001000000000");  // C1 unused: bypassed

  MIO_FILE other(true);
  // A file type outside the known ones is refused. The null query is not the cause, since the next
  // test creates an image with one.
  EXPECT_FALSE(p.pll.create_scan_chain_mif_file(&other, "x", PLLC_MIF_FILE_TYPE + 1, nullptr, false));
}

TEST(PllcPllScanChain, WrittenFileMatchesItsImageUntilACounterChanges) {
  TEMP_DIR dir;
  ENHANCED_PLL p(1);
  PLLC_PLL_PROP const prop = one_clock(10000, 2, 1);
  ASSERT_TRUE(p.pll.synthesize(&prop, CDB_PLL_BANDWIDTH_AUTO));
  std::string const base = dir.file("pll_c0");
  ASSERT_TRUE(p.pll.generate_scan_chain_mif_file(base, PLLC_MIF_FILE_TYPE, enhanced_query(), false));

  U2B2_MEMORY_IMAGE image;
  U2B2_READ_ERROR error;
  // The file is read by the memory-file reader as well as by MIO_FILE below, so it must be valid
  // for both. 65 is the image's length in bits, one per word.
  ASSERT_TRUE(u2b2_read_memory_file(base + ".mif", image, error)) << error.describe();
  EXPECT_EQ(image.get_depth(), 65u);

  MIO_FILE existing(true);
  existing.set_file_name(base + ".mif");
  ASSERT_TRUE(existing.read_file(0, 0));
  MIO_FILE expected(true);
  ASSERT_TRUE(p.pll.create_scan_chain_mif_file(&expected, base, PLLC_MIF_FILE_TYPE, nullptr, false));
  // Data words alone are compared; comments and headers may differ.
  EXPECT_EQ(existing.get_data_words(), expected.get_data_words());

  // The image is made afresh from the PLL's current counters at each call, so one step on one
  // counter is enough to make the file on disk stale.
  p.pll.m_taps[0].low += 1;
  MIO_FILE changed(true);
  ASSERT_TRUE(p.pll.create_scan_chain_mif_file(&changed, base, PLLC_MIF_FILE_TYPE, nullptr, false));
  EXPECT_NE(existing.get_data_words(), changed.get_data_words());
}

TEST(PllcPllScanChain, NothingWithoutReconfiguration) {
  PLLC_PLL_MANAGER manager;
  PLLC_PLL pll(1, 4);
  PLLC_PLL_QUERY query = enhanced_query();
  query.set_type(CDB_PLL_TYPE_FAST);
  // Initialising succeeds for this type; the refusal that follows comes from its lack of a scan
  // chain.
  ASSERT_TRUE(manager.init_pll(&pll, query, true));
  MIO_FILE file(true);
  EXPECT_FALSE(pll.create_scan_chain_mif_file(&file, "x", PLLC_MIF_FILE_TYPE, nullptr, false));
  // A PLL that no manager has initialised has no description to take a layout from, and is refused
  // as well.
  PLLC_PLL uninitialised(1, 4);
  EXPECT_FALSE(uninitialised.create_scan_chain_mif_file(&file, "x", PLLC_MIF_FILE_TYPE, nullptr, false));
}
