/*
 * Tests the frequency rules for a PLL: input clocks, lock range, PFD frequency against bandwidth,
 * spread spectrum and output clocks. Limits are held as periods in picoseconds but messages print
 * MHz, so a minimum period appears as a maximum frequency. The base fixture starts from a legal
 * loop with a wide lock range, and a test then narrows one limit or changes one value to cross it.
 * A check returns false for errors but true for warnings, so the return value and the messages are
 * compared separately. Reading the messages also empties the list, which lets one test make
 * several calls in a row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "internal_error_catcher.h"
#include "pll_check_fixture.h"
#include "stdout_capture.h"

namespace {

using TEXTS = std::vector<std::string>;

// The text for lock periods of 20000 to 10000 ps. The maximum period of 10000 ps gives the minimum
// frequency of 100 MHz, and the minimum period of 20000 ps gives the maximum of 50 MHz.
std::string const INVALID_LOCK_RANGE =
    "Minimum frequency 100.00 MHz is greater than maximum frequency 50.00 MHz -- cannot lock PLL \"pll\" when minimum "
    "frequency range is greater than maximum frequency range";

// The calculator's input limits are 1000 to 200000 ps (1000 to 5 MHz).
class CutPllFrequencyChecks : public ::testing::Test, public PLL_CHECK_FIXTURE {
 protected:
  // The lock range reaches beyond the input limits on both sides, so a test about those limits
  // gets no lock warning unless it narrows the range itself.
  CutPllFrequencyChecks() {
    legal_loop();
    lock_range(500, 500000);
  }
  void lock_range(int min, int max) {
    EXPECT_TRUE(CUT_PLL_UTIL::set_min_lock_period(pll, min));
    EXPECT_TRUE(CUT_PLL_UTIL::set_max_lock_period(pll, max));
  }
  void period(int index, int value) { EXPECT_TRUE(CUT_PLL_UTIL::set_inclk_input_period(pll, index, value)); }
  bool inputs() { return impl.check_input_frequency(pll, &config, &msgr); }
  // Takes the lower frequency first, which belongs to the longer lock period.
  static std::string outside_lock(char const* from, char const* to) {
    return std::string("Input frequency of PLL \"pll\" must be in the frequency range of ") + from + " to " + to +
           " for locking";
  }
  // External parameters handed to the checks by pointer; tests fill in only the values that their
  // check reads.
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS ep;
};

TEST_F(CutPllFrequencyChecks, InputPeriodLimitsAreInclusive) {
  struct CASE {
    int period;
    std::string error;
  };
  // Both limits pass and one picosecond beyond fails. 999 ps is 1001.00 MHz; 200001 ps is just
  // under 5 MHz but is rounded to 5.00 MHz, so the message shows the same number as the limit.
  CASE const cases[] = {{1000, ""}, {999, "1001.00 MHz"}, {200000, ""}, {200001, "5.00 MHz"}};
  for (CASE const& c : cases) {
    period(0, c.period);
    EXPECT_EQ(inputs(), c.error.empty()) << c.period;
    // Built for the legal periods too, but compared only when an error is expected.
    TEXTS const expected{"inclk0 input frequency of " + c.error +
                         " for Wyvrel PLL \"pll\" must be in the frequency range of 5.00 MHz to 1000.00 MHz"};
    EXPECT_EQ(texts(), c.error.empty() ? TEXTS{} : expected) << c.period;
  }
  // A period of zero is no user error with a message but a broken precondition, so it ends in an
  // internal error.
  period(0, 0);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(inputs()),
            "Input period is zero or negative. Something wrong in sgate legality checking! \natom name: pll \ninclk "
            "index: 0");
}

TEST_F(CutPllFrequencyChecks, TheLockRangeHasFivePicosecondsOfTolerance) {
  lock_range(10000, 20000);
  // The range of 10000 to 20000 ps is stretched by 5 ps at both ends: 9995 and 20005 still pass,
  // while 9994 and 20006 are the first to be warned about.
  for (int p : {9995, 20005}) {
    period(0, p);
    EXPECT_TRUE(inputs());
    EXPECT_EQ(texts(), TEXTS{}) << p;
  }
  for (int p : {9994, 20006}) {
    period(0, p);
    EXPECT_TRUE(inputs()) << "a warning";
    EXPECT_EQ(texts(), TEXTS{outside_lock("50.00 MHz", "100.00 MHz")}) << p;
  }
}

TEST_F(CutPllFrequencyChecks, AnInvertedLockRangeIsReportedOnceAndAlone) {
  lock_range(20000, 10000);
  // 5000 and 40000 ps would each be outside a lock range of 10000 to 20000 ps. With the ends
  // swapped, the per-input warnings must give way to a single message about the range.
  period(0, 5000);
  input(1, 40000);
  EXPECT_TRUE(inputs());
  EXPECT_EQ(texts(), TEXTS{INVALID_LOCK_RANGE});
}

TEST_F(CutPllFrequencyChecks, TheInputLimitAdjustmentWidensTheLockRange) {
  lock_range(10000, 20000);
  // Raised so that 400000 ps passes the input limit, which is an error, and only the lock range is
  // left to complain.
  config.m_info.input_max_period = 600000;
  period(0, 400000);
  EXPECT_TRUE(inputs());
  EXPECT_EQ(texts(), TEXTS{outside_lock("50.00 MHz", "100.00 MHz")}) << "outside the atom's lock range";
  // The same input that has just been warned about passes once this switch is on, without
  // rebuilding `impl`.
  CFG_TEST_VALUE const adjust("pll_fin_limit_adjust", "on");
  {
    // The inner block keeps debug output on for this one call only.
    CUT_DEBUG_OUTPUT const debug;
    std::string const printed = stdout_of([&] { EXPECT_TRUE(inputs()); });
    EXPECT_NE(printed.find("At cut_pll_computation_util: max_lock_period, pll_min_bypass = 1"), std::string::npos)
        << printed;
  }
  EXPECT_EQ(texts(), TEXTS{});
  // The widened range has an end too: 500000 ps is the 2.00 MHz in the message, and 500006 ps lies
  // just past the 5 ps of tolerance. The 100 MHz end is not moved.
  period(0, 500006);
  EXPECT_TRUE(inputs());
  EXPECT_EQ(texts(), TEXTS{outside_lock("2.00 MHz", "100.00 MHz")});
}

// A bandwidth of 1 MHz and a multiplier of 5: PFD frequencies below 5 MHz are warned about.
class CutPllPfdChecks : public CutPllFrequencyChecks {
 protected:
  // 5 MHz corresponds to a PFD period of 200000 ps. N is 1 in the legal loop, so the PFD period
  // equals the input period and inputs longer than that are warned about.
  CutPllPfdChecks() {
    limits.is_pfd_bandwidth_rule_applied = true;
    limits.bandwidth_pfd_min_frequency_multiplier = 5;
    ep.scalars().f_bandwidth = 1000000;
  }
  static std::string low_pfd(char const* pfd, int input) {
    return std::string("PLL PFD frequency of ") + pfd + " MHz for inclk[" + std::to_string(input) +
           "] is less than minimum required PFD frequency of 5.000 MHz, which is 5 times the bandwidth value -- PFD "
           "frequency value must be at least 5 times the bandwidth value to ensure optimal PLL performance";
  }
};

TEST_F(CutPllPfdChecks, InputsWithThePrimaryPeriodAreCheckedOnce) {
  // 400000 ps gives 2.500 MHz. Input 1 has the same period at first, so a second message would
  // only repeat the finding for input 0.
  period(0, 400000);
  input(1, 400000);
  EXPECT_TRUE(impl.check_pfd_freq_for_bandwidth(pll, &config, &record, &ep, &msgr));
  EXPECT_EQ(texts(), TEXTS{low_pfd("2.500", 0)});
  // 250000 ps gives 4.000 MHz, still below 5 but no longer the primary period, so input 1 now gets
  // its own message.
  period(1, 250000);
  EXPECT_TRUE(impl.check_pfd_freq_for_bandwidth(pll, &config, &record, &ep, &msgr));
  EXPECT_EQ(texts(), (TEXTS{low_pfd("2.500", 0), low_pfd("4.000", 1)}));
  limits.is_pfd_bandwidth_rule_applied = false;
  EXPECT_TRUE(impl.check_pfd_freq_for_bandwidth(pll, &config, &record, &ep, &msgr));
  EXPECT_EQ(texts(), TEXTS{});
}

TEST_F(CutPllPfdChecks, TheGatedLockCounterAgainstItsRecommendedValue) {
  EXPECT_TRUE(CUT_PLL_UTIL::set_bool_data(pll, CGA_BOOL_GATE_LOCK_SIGNAL, true));
  // 100 MHz PFD frequency over a 1 MHz bandwidth: 10000.
  EXPECT_TRUE(CUT_PLL_UTIL::set_int_data(pll, CGA_INT_GLOCKED_COUNTER, 10000));
  EXPECT_TRUE(impl.check_gate_lock_counter(pll, &config, &record, &ep, &msgr));
  EXPECT_EQ(texts(), TEXTS{});
  // The recommended value itself is enough; one less brings the warning, which still returns true.
  EXPECT_TRUE(CUT_PLL_UTIL::set_int_data(pll, CGA_INT_GLOCKED_COUNTER, 9999));
  EXPECT_TRUE(impl.check_gate_lock_counter(pll, &config, &record, &ep, &msgr));
  EXPECT_EQ(texts(), TEXTS{"PLL \"pll\" has the gated lock counter value set to 9999 which is less than the "
                           "recommended value of 10000 (when inclk[0] has input frequency specified as 100.00 MHz)"});
  // The counter is still at 9999, so the silence comes from the zero bandwidth: without it no
  // recommended value can be worked out.
  ep.scalars().f_bandwidth = 0;
  EXPECT_TRUE(impl.check_gate_lock_counter(pll, &config, &record, &ep, &msgr));
  EXPECT_EQ(texts(), TEXTS{}) << "no bandwidth to recommend by";
  // N of 0 makes the PFD period 0, which is a broken precondition. The bandwidth is put back as
  // well, since with 0 there is no recommendation to calculate.
  record.scalars().n = 0;
  ep.scalars().f_bandwidth = 1000000;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_gate_lock_counter(pll, &config, &record, &ep, &msgr)), "period > 0");
}

TEST_F(CutPllPfdChecks, WithBandwidthChecksOffPfdPoleAndZeroAreDebugLines) {
  CFG_TEST_VALUE const skip("cut_pll_skip_bandwidth_checks", "on");
  // Built after the switch is set, because the switch is taken over at construction: `impl`, built
  // earlier, still posts its messages at the end of this test.
  CUT_PLL_COMPUTATION_UTIL_IMPL quiet{DEV_FAMILY_WYVREL};
  period(0, 400000);
  limits.use_bandwidth_settings_table = false;
  // The pole at 0.5 MHz lies below the 1 MHz bandwidth and the zero at 2 MHz above it, so both
  // orderings are broken at once.
  ep.scalars().f_pole = 500000;
  ep.scalars().f_zero = 2000000;
  CUT_DEBUG_OUTPUT const debug;
  std::string const printed = stdout_of([&] {
    EXPECT_TRUE(quiet.check_pfd_freq_for_bandwidth(pll, &config, &record, &ep, &msgr));
    EXPECT_TRUE(quiet.check_bandwidth(pll, &ep, &config, &msgr));
  });
  EXPECT_EQ(texts(), TEXTS{});
  for (std::string const& text :
       {low_pfd("2.500", 0), std::string("Pole frequency 0.500000 MHz is smaller than the loop bandwidth 1.000000 MHz"),
        std::string("Zero frequency 2.000000 MHz is greater than the loop bandwidth 1.000000 MHz")})
    EXPECT_NE(printed.find(text), std::string::npos) << text << "\n" << printed;
  // Counts the debug lines, so that a fourth finding could not slip in beside the three looked for
  // above.
  EXPECT_EQ(occurrences(printed, "DBG"), 3) << printed;
  EXPECT_TRUE(impl.check_bandwidth(pll, &ep, &config, &msgr));
  // Two and not three: check_bandwidth() covers the pole and the zero, while the PFD rule belongs
  // to the other check.
  EXPECT_EQ(texts().size(), 2u) << "with bandwidth checks on";
}

TEST_F(CutPllFrequencyChecks, DownSpreadAgainstItsMaximum) {
  record.scalars().ss = 1;
  // The check receives no record, only the atom, so a change of `ss` has to be stored before it
  // can be seen.
  store();
  // The limit is a fraction and the atom's value a percentage in text form: 0.005 equals "0.5",
  // which is still allowed, while "0.6" exceeds it.
  limits.ss_down_spread_max = 0.005;
  ep.scalars().down_spread = "0.5";
  EXPECT_TRUE(impl.check_spread_spectrum(pll, &ep, &config, &msgr));
  EXPECT_EQ(texts(), TEXTS{});
  ep.scalars().down_spread = "0.6";
  EXPECT_TRUE(impl.check_spread_spectrum(pll, &ep, &config, &msgr));
  TEXTS const found = texts();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].rfind("Down spread value 0.6% is greater than 0.50 %", 0), 0u) << found[0];
  record.scalars().ss = 0;
  store();
  // The spread is still 0.6 here, so the check is silent because `ss` is 0 and not because the
  // value is legal.
  EXPECT_TRUE(impl.check_spread_spectrum(pll, &ep, &config, &msgr));
  EXPECT_EQ(texts(), TEXTS{}) << "without spread spectrum";
}

TEST_F(CutPllFrequencyChecks, GenericAndExternalChecksRunTheirLists) {
  period(0, 999);
  // The input period of 999 ps breaks an error limit, so the list as a whole returns false.
  EXPECT_FALSE(impl.check_generic_parameters(pll, &config, &msgr));
  EXPECT_EQ(texts().size(), 1u);
  limits.use_bandwidth_settings_table = false;
  // Only the bandwidth is set, which leaves the pole below it. That is a warning, so this list
  // returns true despite its message.
  ep.scalars().f_bandwidth = 1000000;
  EXPECT_TRUE(impl.check_external_parameters(pll, &ep, &config, &msgr));
  EXPECT_EQ(texts().size(), 1u) << "a pole below the bandwidth";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_generic_parameters(nullptr, &config, &msgr)), "pll_atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_generic_parameters(pll, nullptr, &msgr)), "pll_config != 0");
}

TEST_F(CutPllFrequencyChecks, TheVcoRateNeedsTheUsersMultiplicationAndDivision) {
  EXPECT_TRUE(impl.check_lvds_datarate(pll, &config, &msgr));
  EXPECT_EQ(texts(), TEXTS{});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_lvds_datarate(nullptr, &config, &msgr)), "pll_atom != 0");
}

// Output clock 0 (10000 ps, 100 MHz) feeds a register, a clock buffer whose pad is a
// dedicated clock output pin, and two output pins.
class CutPllOutputFrequency : public CutPllFrequencyChecks {
 protected:
  // The input period of 10000 ps times 1/1 stays at 100 MHz. Allowed periods from 20000 ps give at
  // most 50 MHz, so the clock breaks both sets of limits from the start, and a test can make it
  // legal by lowering the minimum periods.
  CutPllOutputFrequency() {
    ep.set_clk_multiply_by(CLK, 0, 1);
    ep.set_clk_divide_by(CLK, 0, 1);
    named(out(pll, CLK), "pll_clk0");
    connect(out(pll, CLK), in(atom(CDB_ATOM_WYVREL_FF_ENUM, "reg"), DB_CLOCK));
    CDB_ATOM_NODE* buffer = atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "clkbuf");
    // The clock type makes the buffer's pad count as a dedicated output pin rather than as an
    // ordinary one.
    EXPECT_TRUE(
        cga_current_interface()->set_enum_data(buffer, CGA_ENUM_CLOCK_TYPE, CDB_CLKBUF_CLOCK_TYPE_NON_GLOBAL_CLOCK));
    connect(out(pll, CLK), in(buffer, DB_IN_CLK));
    obuf_pad(out(buffer, CLK), "dedicated");
    obuf_pad(out(pll, CLK), "pin1");
    obuf_pad(out(pll, CLK), "pin2");
    // 20000 to 1000000 ps, below 100 MHz, for the core and the dedicated pin.
    for (int* limit : {&config.m_info.output_min_period, &config.m_info.external_output_min_period}) *limit = 20000;
    for (int* limit : {&config.m_info.output_max_period, &config.m_info.external_output_max_period}) *limit = 1000000;
  }
  // Builds the path source, output buffer, pad. With `output` false the pad does not get its
  // output bit, which breaks a precondition of the output check on purpose.
  void obuf_pad(CDB_ATOM_OTERM* source, char const* pad_name, bool output = true) {
    CDB_ATOM_NODE* obuf = atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, "obuf");
    connect(source, in(obuf, DB_IPORT_OBUF_DATAIN));
    CDB_ATOM_NODE* pad = atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, pad_name);
    if (output) pad->set_bit(CDB_ATOM_BITS_OUTPUT);
    connect(out(obuf, DB_OPORT_BUF_DATAOUT), in(pad, DB_DATA_IN));
  }
  bool check(bool flag) { return impl.check_output_frequency(pll, &ep, &config, &msgr, flag); }
  static std::string illegal(char const* destination) {
    return std::string("PLL clock output pll_clk0 feeding ") + destination +
           " has illegal output frequency of 100.0 MHz that must be in the range of 1.0 MHz to 50.0 MHz";
  }
};

TEST_F(CutPllOutputFrequency, EveryDestinationKindHasItsLimits) {
  EXPECT_FALSE(check(false));
  std::vector<FINDING> const found = findings();
  // Four loads but two findings: the register stands for the core, the buffered pad for the
  // dedicated pin, and pin1 and pin2 have no limit to break.
  ASSERT_EQ(found.size(), 2u) << "output pins have no limits";
  EXPECT_EQ(found[0].text, illegal("the core"));
  EXPECT_EQ(found[1].text, illegal("dedicated clock output pin dedicated"));
  for (FINDING const& f : found) EXPECT_EQ(f.type, MSG_POST_ERROR);
  // 5000 ps allows up to 200 MHz, so 100 MHz becomes legal for both destinations.
  config.m_info.output_min_period = 5000;
  config.m_info.external_output_min_period = 5000;
  EXPECT_TRUE(check(false));
  EXPECT_EQ(texts(), TEXTS{});
}

TEST_F(CutPllOutputFrequency, TheFlagAndTheSwitchSoftenTheError) {
  EXPECT_TRUE(check(true));
  for (FINDING const& f : findings()) {
    EXPECT_EQ(f.type, MSG_POST_WARNING);
    EXPECT_EQ(f.level, 1);
  }
  // This switch works on an `impl` that already exists, so it is read at the time of the check,
  // unlike the one for bandwidth checks.
  CFG_TEST_VALUE const disabled("cut_disable_pll_output_freq_check", "on");
  EXPECT_TRUE(check(false));
  std::vector<FINDING> const found = findings();
  ASSERT_EQ(found.size(), 2u);
  for (FINDING const& f : found) EXPECT_EQ(f.type, MSG_POST_WARNING);
}

TEST_F(CutPllOutputFrequency, OneSidedLimitsAndBrokenPreconditions) {
  CDB_ATOM_OTERM const* clock = out(pll, CLK);
  // The arguments after the name are the clock's period, then the minimum and maximum period. A
  // 10000 ps clock against a minimum of 20000 ps must be "less than 50.0 MHz"; against a maximum
  // of 5000 ps it must be "greater than 200.0 MHz". With both unset, every frequency passes.
  EXPECT_FALSE(impl.check_oterm_frequency_range(clock, "the core", 10000, 20000, PLLC_UNSET_PERIOD, &msgr, false));
  EXPECT_FALSE(impl.check_oterm_frequency_range(clock, "the core", 10000, PLLC_UNSET_PERIOD, 5000, &msgr, false));
  EXPECT_TRUE(
      impl.check_oterm_frequency_range(clock, "the core", 10000, PLLC_UNSET_PERIOD, PLLC_UNSET_PERIOD, &msgr, false));
  std::string const start =
      "PLL clock output pll_clk0 feeding the core has illegal output frequency of 100.0 MHz that "
      "must be ";
  EXPECT_EQ(texts(), (TEXTS{start + "less than 50.0 MHz", start + "greater than 200.0 MHz"}));
  // Output 1 drives nothing, and the range check may only be called for a connected output.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_oterm_frequency_range(out(pll, CLK, 1), "the core", 1, 1, 1, &msgr, false)),
            "::cdb_is_connected(oterm)");
  obuf_pad(out(pll, CLK), "not_output", false);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(check(false)), "pad_node->is_output()") << "pins are visited too";
  // The bad pad is still attached, yet the factor is reported, so the output frequency is worked
  // out before the destinations are visited.
  ep.set_clk_multiply_by(CLK, 0, 0);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(check(false)), "freq_mult > 0");
}

}  // namespace
