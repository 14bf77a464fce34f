/*
 * Exercises the checks on single PLL parameter values (a range with a step, a list, a bit setting)
 * and then the check of a whole record that is built on them. The fixture begins with a legal
 * record, so a test spoils a few values or limits and compares the exact messages with the ones it
 * expects. Reading them with texts() also empties the collector, so an expectation covers only the
 * messages posted since the previous read. Mistakes of the caller, such as a null name, are
 * expected as internal errors and not as messages.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "cut_pll_computation_names.h"
#include "internal_error_catcher.h"
#include "ktl/ktl_enum_translator.h"
#include "pll_check_fixture.h"
#include "wys/wys_info.h"

namespace {

using TEXTS = std::vector<std::string>;

// Gives the start that the range messages share; the value and the reason follow it, as in "4 --
// only value 5 is legal". Messages about a list of several values start with "Primitive" and the
// type text instead, so they are spelled out in their tests.
std::string prefix(char const* param) {
  return std::string("PLL \"pll\" has parameter ") + param + " with illegal value ";
}

class CutPllValueChecks : public ::testing::Test, public PLL_CHECK_FIXTURE {
 protected:
  CutPllValueChecks() {
    legal_loop();
    // The loop's feasibility is tested on its own.
    limits.use_bandwidth_settings_table = false;
    // With both limits at the largest double, the warning about compensation variability stays out
    // of the exact message lists below. ALegalRecordPassesEveryRow lowers the first one to 0.1 to
    // bring it back.
    limits.spe_ratio_constant_x = DBL_MAX;
    limits.spe_lock_fail_ratio_constant = DBL_MAX;
  }
  // Both helpers work on the fixture's own pll, record and config, so a test changes those members
  // and simply calls again. Messages about loop feasibility and cascade inputs are expected
  // through internal(), while single rows are tested through ranges().
  bool ranges() { return impl.check_internal_parameter_ranges(pll, &record, &config, &msgr); }
  bool internal() { return impl.check_internal_parameters(pll, &record, &config, &msgr); }
  // Asks the library for the type's wording, so the expected messages do not depend on how a type
  // is spelled.
  std::string type_text() {
    std::string text;
    cut_get_atom_type_user_string(pll, text);
    return text;
  }
};

TEST_F(CutPllValueChecks, RangesStepsAndSingleValues) {
  struct CASE {
    int value, min, max, step;
    std::string finding;  // empty when legal
  };
  std::string const m = prefix("m");
  // Equal bounds select the "only value" wording. Otherwise the bounds are tested before the step,
  // and one finding is given at most: -1 is both below 0 and off the step of 250, yet only the
  // range is reported. 600 lies inside the range but leaves 100 over after two steps.
  CASE const cases[] = {
      {5, 5, 5, 1, ""},
      {4, 5, 5, 1, m + "4 -- only value 5 is legal"},
      {6, 5, 5, 1, m + "6 -- only value 5 is legal"},
      {500, 0, 3000, 250, ""},
      {600, 0, 3000, 250, m + "600 -- value must be an increment of 250"},
      {3250, 0, 3000, 250, m + "3250 -- value must be between 0 and 3000"},
      {-1, 0, 3000, 250, m + "-1 -- value must be between 0 and 3000"},
      {7, 0, 3000, 0, ""},  // a step of 0 imposes none
  };
  for (CASE const& c : cases) {
    bool const legal = impl.check_value_in_range(&msgr, pll, "m", c.value, c.min, c.max, c.step);
    EXPECT_EQ(legal, c.finding.empty()) << c.value;
    EXPECT_EQ(texts(), c.finding.empty() ? TEXTS{} : TEXTS{c.finding}) << c.value;
  }
  // A missing atom, a missing name and reversed bounds (3 to 2) are errors of the caller, so they
  // raise an internal error instead of a message to the user.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_value_in_range(&msgr, nullptr, "m", 1, 1, 2, 1)), "atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_value_in_range(&msgr, pll, nullptr, 1, 1, 2, 1)), "param_name != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_value_in_range(&msgr, pll, "m", 1, 3, 2, 1)), "min_value <= max_value");
}

TEST_F(CutPllValueChecks, ListsAreWrittenScaledWithTheirAlternatives) {
  int const three[] = {1000, 2000, 4000};
  // The last argument scales the text only. With 1000, the value 1500 is compared as it is and
  // printed as 1.500000, and the alternatives are divided in the same way; with 1 they are printed
  // as whole numbers.
  EXPECT_TRUE(impl.check_value_in_list(&msgr, pll, "r", 2000, three, 3, 1000));
  EXPECT_FALSE(impl.check_value_in_list(&msgr, pll, "r", 1500, three, 3, 1000));
  // The count decides how much of the array is legal: 2 leaves 1000 and 2000, and 1 leaves 1000
  // alone. A single legal value gives one message with other wording and no second line of
  // alternatives.
  EXPECT_FALSE(impl.check_value_in_list(&msgr, pll, "r", 3, three, 2, 1));
  EXPECT_FALSE(impl.check_value_in_list(&msgr, pll, "r", 3, three, 1, 1));
  std::string const primitive = "Primitive " + type_text() + " \"pll\" has parameter r with illegal value ";
  EXPECT_EQ(texts(),
            (TEXTS{primitive + "1.500000 -- value must be one of the 3 legal values",
                   "  Parameter r has legal values of 1.000000, 2.000000 or 4.000000",
                   primitive + "3 -- value must be one of the 2 legal values",
                   "  Parameter r has legal values of 1000 or 2000",
                   type_text() + " \"pll\" has parameter r with illegal value 3 -- only value 1000 is legal"}));
  // A count of 0 restricts nothing, so 3 passes without a message.
  EXPECT_TRUE(impl.check_value_in_list(&msgr, pll, "r", 3, three, 0, 1)) << "an empty list";
  EXPECT_EQ(texts(), TEXTS{});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_value_in_list(&msgr, pll, nullptr, 1, three, 3, 1)), "param_name != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_value_in_list(&msgr, pll, "r", 1, nullptr, 3, 1)), "int_array != 0");
}

TEST_F(CutPllValueChecks, BitSettingsAreTheIndexesWithEntriesAboveZero) {
  // The legal values are the positions 1 and 3, not the stored 5 and 7. Value 0 is refused because
  // its entry is 0, and 5 because it lies past the four entries.
  int const two[] = {0, 5, 0, 7};
  EXPECT_TRUE(impl.check_value_has_legal_bit_setting(&msgr, pll, "cp", 1, two, 4, 0));
  EXPECT_TRUE(impl.check_value_has_legal_bit_setting(&msgr, pll, "cp", 3, two, 4, 0));
  EXPECT_FALSE(impl.check_value_has_legal_bit_setting(&msgr, pll, "cp", 0, two, 4, 0));
  EXPECT_FALSE(impl.check_value_has_legal_bit_setting(&msgr, pll, "cp", 5, two, 4, 0));
  int const one[] = {0, 4, 0};
  EXPECT_FALSE(impl.check_value_has_legal_bit_setting(&msgr, pll, "cp", 2, one, 3, 0));
  std::string const several =
      "PLL \"pll\" has parameter cp with an illegal value -- value must be one of the 2 legal values";
  EXPECT_EQ(texts(), (TEXTS{several, "  Parameter cp has legal values of 1 or 3", several,
                            "  Parameter cp has legal values of 1 or 3",
                            "PLL \"pll\" has parameter cp with an illegal value -- only value 1 is legal"}));
  // If no entry is above zero, no value could ever be legal. The table is then at fault rather
  // than the value, hence an internal error for both positions and also for a table of length 0.
  int const none[] = {0, 0};
  for (int value : {0, 1})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_value_has_legal_bit_setting(&msgr, pll, "cp", value, none, 2, 0)),
              "There is no legal bit setting for \"cp\" parameter");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_value_has_legal_bit_setting(&msgr, pll, "cp", 0, none, 0, 0)),
            "There is no legal bit setting for \"cp\" parameter");
}

TEST_F(CutPllValueChecks, ALegalRecordPassesEveryRow) {
  EXPECT_TRUE(internal());
  EXPECT_EQ(texts(), TEXTS{});
  // An empty list leaves the current unrestricted, just as a count of 0 does in
  // check_value_in_list.
  limits.charge_pump_current_values.clear();
  record.scalars().charge_pump_current = 3;
  EXPECT_TRUE(ranges()) << "a description without the list";
  EXPECT_EQ(texts(), TEXTS{});
  // The low limit brings the warning, yet the answer stays true. A caller cannot take true to mean
  // that nothing was posted.
  limits.spe_ratio_constant_x = 0.1;
  EXPECT_TRUE(internal()) << "the loop's feasibility only warns";
  EXPECT_EQ(texts(), TEXTS{"PLL \"pll\" has settings that may result in high compensation variability"});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_internal_parameter_ranges(pll, nullptr, &config, &msgr)), "ip != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.check_internal_parameter_ranges(pll, &record, nullptr, &msgr)), "pll_config != 0");
}

TEST_F(CutPllValueChecks, LegalMValuesReplaceTheRange) {
  record.scalars().m = 200;
  EXPECT_FALSE(ranges());
  EXPECT_EQ(texts(), TEXTS{prefix(WYS_TAVETH_PLL_M) + "200 -- value must be between 1 and 160"});
  // Once filled, the list takes over from the bounds: 13 lies between 1 and 160 but is neither 12
  // nor 14, so it is refused with the list wording and its line of alternatives.
  limits.legal_m_values = {12, 14};
  record.scalars().m = 13;
  EXPECT_FALSE(ranges()) << "inside the range, not in the list";
  EXPECT_EQ(texts(), (TEXTS{"Primitive " + type_text() + " \"pll\" has parameter " + WYS_TAVETH_PLL_M +
                                " with illegal value 13 -- value must be one of the 2 legal values",
                            std::string("  Parameter ") + WYS_TAVETH_PLL_M + " has legal values of 12 or 14"}));
}

TEST_F(CutPllValueChecks, WithoutSpreadSpectrumItsCountersAreNotChecked) {
  record.scalars().m2 = 0;
  record.scalars().n2 = 1;
  for (int ss : {0, 3}) {
    // Even the value 3 of ss itself draws no message, nor do the m2 and n2 set above.
    record.scalars().ss = ss;  // the PLL supports no spread spectrum
    EXPECT_TRUE(internal()) << ss;
    EXPECT_EQ(texts(), TEXTS{}) << ss;
  }
}

TEST_F(CutPllValueChecks, ABypassedCounterIsTestedOnlyForPhaseTapAndTimeDelay) {
  // Mode 0 bypasses the counter, so its high and low counts of 0 are accepted although a dividing
  // counter needs 1 to 256.
  set_counter(C1, 0, 0, 0);
  record.counter(C1).is_used = true;
  EXPECT_TRUE(ranges());
  record.counter(C1).ph = 8;
  record.counter(C1).time_delay = 300;
  EXPECT_FALSE(ranges());
  EXPECT_EQ(texts(), (TEXTS{prefix(cut_get_counter_param_name(C1, CUT_PLL_COUNTER_PARAM_PH_NAMES)) +
                                "8 -- value must be between 0 and 7",
                            prefix("C1 time delay") + "300 -- value must be an increment of 250"}));
  // Mode 1 divides, so the counts matter again: high 0 and the initial value 0 are both below 1,
  // while low 3 passes. Phase tap and delay go back to 0 to keep their findings out of the list.
  set_counter(C1, 1, 0, 3);
  record.counter(C1).ph = 0;
  record.counter(C1).time_delay = 0;
  EXPECT_FALSE(ranges());
  EXPECT_EQ(texts(), (TEXTS{prefix(cut_get_counter_param_name(C1, CUT_PLL_COUNTER_PARAM_HIGH_NAMES)) +
                                "0 -- value must be between 1 and 256",
                            prefix(cut_get_counter_param_name(C1, CUT_PLL_COUNTER_PARAM_INITIAL_NAMES)) +
                                "0 -- value must be between 1 and 8"}));
}

TEST_F(CutPllValueChecks, CountersBeyondTheNameTablesAreNamedByTheirText) {
  auto const k0 = CDB_PLL_COUNTER_TYPE_K0;
  // Names here are the counter's text and a word, such as "K0 high", where C1 takes its high,
  // initial and phase names from cut_get_counter_param_name. The exact list also fixes the order
  // of the rows: high, low, initial, phase tap, time delay.
  set_counter(k0, 1, 0, 0);
  record.counter(k0).is_used = true;
  record.counter(k0).initial = 9;
  record.counter(k0).ph = 8;
  record.counter(k0).time_delay = 100;
  EXPECT_FALSE(ranges());
  EXPECT_EQ(texts(), (TEXTS{prefix("K0 high") + "0 -- value must be between 1 and 256",
                            prefix("K0 low") + "0 -- value must be between 1 and 256",
                            prefix("K0 initial") + "9 -- value must be between 1 and 8",
                            prefix("K0 ph") + "8 -- value must be between 0 and 7",
                            prefix("K0 time delay") + "100 -- value must be an increment of 250"}));
}

TEST_F(CutPllValueChecks, ACascadeInputOnTheFirstOutputCounter) {
  CDB_PLL_COUNTER_TYPE_ENUM const first = CUT_PLL_UTIL::get_first_output_counter(pll);
  // The last argument gives the counter a cascade input. Nothing can cascade into the first output
  // counter, so only this one is reported and C1 is not.
  set_counter(first, 0, 0, 0, true);
  record.counter(first).is_used = true;
  set_counter(C1, 0, 0, 0, true);
  record.counter(C1).is_used = true;  // cascades, but is not the first
  std::string const text = ktl_get_translator<CDB_PLL_COUNTER_TYPE_ENUM>().get_user_string(first);
  std::string const first_message = "PLL \"pll\" has counter " + text +
                                    " that uses cascade input, but no other counter cascades into counter " + text;
  EXPECT_FALSE(internal());
  EXPECT_EQ(texts(), TEXTS{first_message});
  // A phase tap of 1 is within 0 to 7 but not allowed together with a cascade input. The first
  // finding is still there, so the check goes on after a failure.
  record.counter(first).ph = 1;
  EXPECT_FALSE(internal());
  EXPECT_EQ(texts(), (TEXTS{first_message, "VCO phase tap parameter " + text + " ph must be 0 when counter " + text +
                                               " uses cascade input for PLL \"pll\""}));
}

}  // namespace
