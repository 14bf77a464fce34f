/*
 * Runs the steps that correct a PLL atom's settings before use, from compensate clock and counter
 * modes to PLL type and default loop values. A test puts its inputs into the fake queries, the
 * device limits or the atom, calls a step on `impl`, and reads the result back from the fake, the
 * atom or the record. The fake holds writes in optionals such as `written_type`, so an empty one
 * means that the step wrote nothing, and loops reset it before each call. Where a step reports its
 * change, it runs under a stdout capture and the text is compared as well.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "pll_check_fixture.h"
#include "pll_fake_queries.h"
#include "stdout_capture.h"

namespace {

// The base class is built before the member `fake`, so `impl` exists by the time install() takes
// it. Googletest makes a new object for each test, so loads and fake answers do not carry over.
class CutPllFixups : public ::testing::Test, public PLL_CHECK_FIXTURE {
 protected:
  // `fanouts` registers clocked by clock output `index`.
  void load(unsigned short index, int fanouts = 1) {
    for (int i = 0; i < fanouts; ++i) connect(out(pll, CLK, index), in(atom(CDB_ATOM_WYVREL_FF_ENUM, "reg"), DB_CLOCK));
  }
  // Returns what the step prints, so an empty string means that it reported no change.
  std::string fix_compensate_clock() {
    return stdout_of([&] { impl.fix_compensate_clock(pll); });
  }

  PLL_FAKE_QUERIES& fake = PLL_FAKE_QUERIES::install(impl);
};

TEST_F(CutPllFixups, APllInFeedbackOrNoCompensationModeKeepsItsClock) {
  fake.compensate_clock = CDB_PLL_CLOCK_TYPE_CLK3;
  // Output 3 has no load here, which in normal mode would make the step give up CLK3. In these two
  // modes it must leave the clock alone and print nothing.
  for (CUT_PLL_MODE_ENUM mode : {CUT_PLL_MODE_EXTERNAL_FEEDBACK, CUT_PLL_MODE_NO_COMPENSATION}) {
    CUT_PLL_UTIL::set_pll_mode(pll, mode);
    EXPECT_EQ(fix_compensate_clock(), "") << mode;
    EXPECT_EQ(fake.compensate_clock, CDB_PLL_CLOCK_TYPE_CLK3) << mode;
  }
  // A register has no CDB_ATOM_BITS_20, so there is no mode to read from it. The assertion makes
  // sure of that first; the call must then return with the clock untouched.
  CDB_ATOM_NODE* without_mode_bits = atom(CDB_ATOM_WYVREL_FF_ENUM, "reg");
  ASSERT_FALSE(without_mode_bits->bit_is_legal(CDB_ATOM_BITS_20));
  impl.fix_compensate_clock(without_mode_bits);
  EXPECT_EQ(fake.compensate_clock, CDB_PLL_CLOCK_TYPE_CLK3);
}

TEST_F(CutPllFixups, AnUnusedCompensateClockMovesToTheOutputWithMostFanOuts) {
  fake.compensate_clock = CDB_PLL_CLOCK_TYPE_CLK3;
  // A single load is enough to keep the chosen clock.
  load(3);
  EXPECT_EQ(fix_compensate_clock(), "");
  EXPECT_EQ(fake.compensate_clock, CDB_PLL_CLOCK_TYPE_CLK3) << "output 3 is connected";

  // Output 3 of the first netlist is loaded by now, so the move needs a second netlist in which
  // CLK3 drives nothing.
  PLL_CHECK_FIXTURE other;
  PLL_FAKE_QUERIES& answers = PLL_FAKE_QUERIES::install(other.impl);
  answers.compensate_clock = CDB_PLL_CLOCK_TYPE_CLK3;
  // Output 2 gets its five registers before output 1. The result clk1 therefore shows that a tie
  // of 5 to 5 is settled by index and not by the order of connection.
  for (unsigned short index : {2, 1})
    for (int i = 0; i < 5; ++i)
      connect(out(other.pll, CLK, index), in(other.atom(CDB_ATOM_WYVREL_FF_ENUM, "reg"), DB_CLOCK));
  std::string const posted = stdout_of([&] { other.impl.fix_compensate_clock(other.pll); });
  EXPECT_EQ(answers.compensate_clock, CDB_PLL_CLOCK_TYPE_CLK1) << "a tie keeps the lower index";
  EXPECT_EQ(occurrences(posted, "Compensate clock of PLL \"pll\" has been set to clk1"), 1) << posted;
}

TEST_F(CutPllFixups, APllWithoutACompensatableOutputTurnsToNoCompensation) {
  for (CDB_PLL_CLOCK_TYPE_ENUM clock : {CDB_PLL_CLOCK_TYPE_CLK3, CDB_PLL_CLOCK_TYPE_LVDS_CLK}) {
    // The mode has to be set again for each clock: the round before left it at no compensation, in
    // which the step keeps the clock as it is.
    CUT_PLL_UTIL::set_pll_mode(pll, CUT_PLL_MODE_NORMAL);
    fake.compensate_clock = clock;
    std::string const posted = fix_compensate_clock();
    EXPECT_EQ(CUT_PLL_UTIL::get_pll_mode(pll), CUT_PLL_MODE_NO_COMPENSATION) << clock;
    EXPECT_EQ(fake.compensate_clock, CDB_PLL_CLOCK_TYPE_INVALID) << clock;
    EXPECT_EQ(occurrences(posted, "Changed operation mode of PLL \"pll\" to No Compensation"), 1) << posted;
  }
}

TEST_F(CutPllFixups, ACompensateClockBeyondTheOutputsIsAnInternalError) {
  // An index past the clock outputs stops with an internal error, unlike an unloaded output, which
  // is replaced or turns compensation off.
  fake.compensate_clock = CDB_PLL_CLOCK_TYPE_CLK6;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.fix_compensate_clock(pll)), "comp_clk_index < max_num_clk_index");
}

TEST_F(CutPllFixups, TheEvenCounterModeSwitchSetsModeAndClearsValueOnUsedOutputs) {
  CFG_TEST_VALUE const mode("pll_comp_force_even_counter_mode", "on");
  load(0);
  load(2);
  // The value flag starts as true on all three outputs, though output 1 has no load. Only so can a
  // cleared flag on 0 and 2 be told from one never set, and the untouched flag on 1 be seen.
  for (unsigned short index : {0, 1, 2}) fake.user_external.set_clk_use_even_counter_value(CLK, index, true);
  impl.process_even_counter_ini(pll);
  // Ends the test if nothing was written, since the next line dereferences the optional.
  ASSERT_TRUE(fake.written_user_external.has_value());
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS const& written = *fake.written_user_external;
  for (unsigned short index : {0, 2}) {
    EXPECT_TRUE(written.get_clk_use_even_counter_mode(CLK, index)) << index;
    EXPECT_FALSE(written.get_clk_use_even_counter_value(CLK, index)) << index;
  }
  EXPECT_TRUE(written.get_clk_use_even_counter_value(CLK, 1)) << "an unused output keeps its flag";
}

TEST_F(CutPllFixups, VcoControlTurnsManualOnlyWithBothVcoFactors) {
  struct CASE {
    int multiply_by, divide_by;
    bool written;
  };
  // A factor of zero counts as not given: 0/2 and 3/0 leave the record unwritten, and 3/2 turns
  // the control to manual.
  for (CASE const c : {CASE{0, 2, false}, CASE{3, 0, false}, CASE{3, 2, true}}) {
    fake.written_user_external.reset();
    fake.user_external.scalars().vco_multiply_by = c.multiply_by;
    fake.user_external.scalars().vco_divide_by = c.divide_by;
    impl.fix_vco_frequency_control_enum(pll);
    ASSERT_EQ(fake.written_user_external.has_value(), c.written) << c.multiply_by << "/" << c.divide_by;
    if (c.written) {
      EXPECT_EQ(fake.written_user_external->get_vco_frequency_control(), CDB_PLL_VCO_FREQUENCY_CONTROL_MANUAL_FREQUENCY);
    }
  }
}

TEST_F(CutPllFixups, OnlyAnAutoPllChangesItsType) {
  fake.type = CDB_PLL_TYPE_AUTO;
  // Asking an AUTO PLL for AUTO is accepted but writes nothing.
  impl.change_pll_type(pll, CDB_PLL_TYPE_AUTO);
  EXPECT_FALSE(fake.written_type.has_value());
  impl.change_pll_type(pll, CDB_PLL_TYPE_FAST);
  EXPECT_EQ(fake.written_type, CDB_PLL_TYPE_FAST);
  fake.type = CDB_PLL_TYPE_ENHANCED;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.change_pll_type(pll, CDB_PLL_TYPE_AUTO)),
            "trying to change PLL type of non-AUTO type PLL");
  // The stored type is still ENHANCED, yet the error names the invalid argument, so the argument
  // is tested before the stored type.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.change_pll_type(pll, CDB_PLL_TYPE_INVALID)), "pll_type != CDB_PLL_TYPE_INVALID");
}

TEST_F(CutPllFixups, AnAutoPllTakesTheTypeOfItsUse) {
  struct CASE {
    bool enhanced, hssi;
    std::optional<CDB_PLL_TYPE_ENUM> written;
  };
  // With both uses present, enhanced wins over hssi; with neither, the PLL stays AUTO and nothing
  // is written.
  CASE const cases[] = {{true, true, CDB_PLL_TYPE_ENHANCED}, {false, true, CDB_PLL_TYPE_FAST}, {false, false, {}}};
  fake.type = CDB_PLL_TYPE_AUTO;
  for (CASE const& c : cases) {
    fake.written_type.reset();
    fake.enhanced = c.enhanced;
    fake.hssi = c.hssi;
    impl.fix_pll_type(pll);
    EXPECT_EQ(fake.written_type, c.written) << c.enhanced << c.hssi;
  }
  fake.type = CDB_PLL_TYPE_FAST;
  fake.written_type.reset();
  impl.fix_pll_type(pll);
  EXPECT_FALSE(fake.written_type.has_value()) << "a concrete type stays";
}

TEST_F(CutPllFixups, TheAtomTakesTheDevicesLockMultipliers) {
  limits.valid_lock_multiplier = 5;
  limits.invalid_lock_multiplier = 9;
  // The valid multiplier differs from the device's (3 against 5) while the invalid one already
  // equals it (9), so only the lock message may appear.
  ASSERT_TRUE(CUT_PLL_UTIL::set_valid_lock_multiplier(pll, 3));
  ASSERT_TRUE(CUT_PLL_UTIL::set_invalid_lock_multiplier(pll, 9));
  std::string const posted = stdout_of([&] { impl.fix_valid_invalid_lock_multiplier(pll, &config); });
  EXPECT_EQ(CUT_PLL_UTIL::get_valid_lock_multiplier(pll), 5);
  EXPECT_EQ(occurrences(posted, "Changing lock parameter of PLL \"pll\" from 3 to 5 half clock cycles"), 1) << posted;
  EXPECT_EQ(occurrences(posted, "unlock parameter"), 0) << posted;
}

TEST_F(CutPllFixups, SimulationDelaysAreTheDevicesPfdAndVcoLimits) {
  impl.fix_sim_delay_params(pll, &config);
  // The expected periods are read from the config instead of being spelled out, so they follow the
  // fixture's device data.
  EXPECT_EQ(CUT_PLL_UTIL::get_min_pfd_period(pll), config.m_info.pfd_min_period);
  EXPECT_EQ(CUT_PLL_UTIL::get_max_pfd_period(pll), config.m_info.pfd_max_period);
  PLLC_PLL_TIMING_INFO const& timing = config.m_info.timing_info();
  EXPECT_EQ(CUT_PLL_UTIL::get_min_vco_period(pll), timing.get_vco_min_period(1));
  EXPECT_EQ(CUT_PLL_UTIL::get_max_vco_period(pll), timing.get_vco_max_period(1));
  EXPECT_EQ(CUT_PLL_UTIL::get_center_vco_period(pll), timing.get_vco_center_period(1));
}

TEST_F(CutPllFixups, DefaultsFillOnlyTheUnsetInternalValues) {
  CUT_DEBUG_OUTPUT const debug;
  limits.use_bandwidth_settings_table = false;
  limits.default_lock_high = 7;
  limits.dpa_divider_values.clear();
  legal_loop();
  record.scalars().lock_window_ui = 2;
  // -1 marks a value as unset, so lock_high takes the default 7, while lock_low keeps its 5. The
  // emptied divider list above leaves 0 as the default for dpa_divider.
  record.scalars().lock_high = -1;
  record.scalars().lock_low = 5;
  std::string const lines = stdout_of([&] { impl.set_default_internal_params(&record, pll, &config); });
  EXPECT_EQ(record.get_lock_high(), 7);
  EXPECT_EQ(record.get_lock_low(), 5);
  EXPECT_EQ(record.get_dpa_divider(), 0);
  // The whole output is compared, so a default applied to any further value would show up as an
  // extra line.
  EXPECT_EQ(lines,
            "Debug (CUT): Setting default lock_high of 7 since not specified\n"
            "Debug (CUT): Setting default dpa_divider of 0 since not specified\n");
}

}  // namespace
