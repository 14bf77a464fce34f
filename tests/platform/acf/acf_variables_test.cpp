/*
 * Checks the tables that describe settings variables and their enumeration values, the parser for
 * times, frequencies and data rates, and the checks made when a setting is given a value. Most
 * tests walk a table of cases and trace the case's text or number, so a failure names its row. The
 * later tests go from the lookup functions up to the assignment container and the settings file
 * parser, which have to refuse a value with the same message. Nearly all expectations rest on
 * shared static tables, but the value list test swaps one variable's list for its own duration.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "acf/acf_settings_file.h"
#include "acf_value_list_scope.h"
#include "acf/big_time.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_asgn_container.h"

namespace {

// Ties each variable's number to its name and value type, so renumbering or retyping one shows up
// here. Numbers without a variable, such as 408 right after FAMILY at 407, a negative one or one
// far past the end, have to give an empty name and ACF_VALUE_NONE instead of reading outside the
// table.
TEST(AcfVariables, NumbersNamesAndValueTypes) {
  struct CASE {
    int variable;
    char const* name;
    ACF_VALUE_TYPE_ENUM type;
  } const cases[] = {
      {407, "FAMILY", ACF_VALUE_STRING},
      {761, "DEVICE", ACF_VALUE_STRING},
      {1023, "ROUTING_BACK_ANNOTATION_MODE", ACF_VALUE_STRING},
      {206, "VIRTUAL_PIN", ACF_VALUE_BOOL},
      {731, "PLL_SCAN_RECONFIG_COUNTER_REMAP_LCELL", ACF_VALUE_INT},
      {745, "PLL_TYPE", ACF_VALUE_ENUM},
      {719, "PLL_COMPENSATE", ACF_VALUE_BOOL},
      {726, "PLL_IGNORE_MIGRATION_DEVICES", ACF_VALUE_BOOL},
      {727, "PRESERVE_PLL_COUNTER_ORDER", ACF_VALUE_BOOL},
      {728, "PLL_FORCE_OUTPUT_COUNTER", ACF_VALUE_ENUM},
      {732, "PLL_SCAN_CHAIN_MIF_FILE", ACF_VALUE_STRING},
      {744, "PLL_CALCULATOR_OPTION", ACF_VALUE_BOOL},
      {0, "", ACF_VALUE_NONE},
      {408, "", ACF_VALUE_NONE},
      {-1, "", ACF_VALUE_NONE},
      {1000000, "", ACF_VALUE_NONE},
  };
  for (CASE const& c : cases) {
    auto const variable = ACF_VARIABLE_TYPE_ENUM(c.variable);
    SCOPED_TRACE(c.variable);
    EXPECT_STREQ(acf_variable_type_to_string(variable), c.name);
    EXPECT_EQ(acf_get_value_type(variable), c.type);
    // Validity has no column of its own: a number is valid exactly when its row has a value type.
    EXPECT_EQ(acf_is_valid_variable(variable), c.type != ACF_VALUE_NONE);
  }
  EXPECT_EQ(ACF_VARIABLE_FAMILY, 407);
  EXPECT_EQ(ACF_VARIABLE_DEVICE, 761);
}

TEST(AcfVariables, NameLookupIgnoresCase) {
  EXPECT_EQ(acf_string_to_variable_type_enum("family"), ACF_VARIABLE_FAMILY);
  EXPECT_EQ(acf_string_to_variable_type_enum("Device"), ACF_VARIABLE_DEVICE);
  // Case is ignored but blanks are not trimmed, so a trailing space makes the name unknown.
  EXPECT_EQ(acf_string_to_variable_type_enum("FAMILY "), ACF_VARIABLE_NONE);
  EXPECT_EQ(acf_string_to_variable_type_enum(""), ACF_VARIABLE_NONE);
  EXPECT_EQ(acf_string_to_variable_type_enum("NO_SUCH_SETTING"), ACF_VARIABLE_NONE);
}

// A variable may be limited to certain families. FAMILY itself has no such limit for the family
// tried here, while a number that is no variable includes not even the family that the restricted
// variable accepts.
TEST(AcfVariables, FamilyRestrictedVariables) {
  EXPECT_TRUE(acf_variable_includes_family(ACF_VARIABLE_TXRX_BTI_MITIGATION, DEV_FAMILY_WYVREL));
  EXPECT_FALSE(acf_variable_includes_family(ACF_VARIABLE_TXRX_BTI_MITIGATION, DEV_FAMILY_DUSKAVEL));
  EXPECT_TRUE(acf_variable_includes_family(ACF_VARIABLE_FAMILY, DEV_FAMILY_DUSKAVEL));
  EXPECT_FALSE(acf_variable_includes_family(ACF_VARIABLE_TYPE_ENUM(408), DEV_FAMILY_WYVREL));
}

// Names map to fixed numbers and back, with lookup ignoring case. An unknown text gives
// ACF_ENUM_VALUE_INVALID, and a number without a value, such as 1, gives an empty string and not a
// null pointer.
TEST(AcfVariables, EnumerationValues) {
  EXPECT_EQ(acf_string_to_enum_type_enum("auto"), 57);
  EXPECT_EQ(acf_string_to_enum_type_enum("DONT_TOUCH"), 96);
  EXPECT_EQ(acf_string_to_enum_type_enum("no such value"), ACF_ENUM_VALUE_INVALID);
  EXPECT_STREQ(acf_enum_type_to_string(ACF_ENUM_VALUE_ENUM(57)), "AUTO");
  EXPECT_STREQ(acf_enum_type_to_string(ACF_ENUM_VALUE_ENUM(1)), "");
}

// The forcing values of PLL_FORCE_OUTPUT_COUNTER name the ten counters C0 to C9 in order.
TEST(AcfVariables, PllForcedCounterValues) {
  // Each value has two spellings: name is the settings text and user the short one shown to
  // people.
  struct CASE {
    ACF_ENUM_VALUE_ENUM value;
    int number;
    char const* name;
    char const* user;
  };
  CASE const cases[] = {
      {ACF_ENUM_VALUE_PLL_COUNTER_C0, 147, "PLL_COUNTER_C0", "C0"},
      {ACF_ENUM_VALUE_PLL_COUNTER_C7, 154, "PLL_COUNTER_C7", "C7"},
      {ACF_ENUM_VALUE_PLL_COUNTER_C8, 155, "PLL_COUNTER_C8", "C8"},
      {ACF_ENUM_VALUE_PLL_COUNTER_C9, 156, "PLL_COUNTER_C9", "C9"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value, c.number);
    EXPECT_STREQ(acf_enum_type_to_string(c.value), c.name);
    // Builds a mixed-case text such as "pll_counter_C7", so this also checks that the lookup
    // ignores case.
    EXPECT_EQ(acf_string_to_enum_type_enum(std::string("pll_counter_") + c.user), c.value);
    EXPECT_EQ(acf_user_string_to_enum_type(c.user), c.value);
  }
  // The table above samples four counters; this walk from 147 to 156 also covers C1 to C6 and
  // fails if a number in the range has no name.
  for (int number = ACF_ENUM_VALUE_PLL_COUNTER_C0; number <= ACF_ENUM_VALUE_PLL_COUNTER_C9; ++number)
    EXPECT_STRNE(acf_enum_type_to_string(ACF_ENUM_VALUE_ENUM(number)), "") << number;
}

TEST(AcfVariables, EnumerationValuesByUserString) {
  struct CASE {
    char const* text;
    ACF_ENUM_VALUE_ENUM value;
  };
  // User strings also match without regard to case, but the whole text has to match: "As input" is
  // just the beginning of a longer value and is refused.
  CASE const cases[] = {
      {"As input tri-stated", ACF_ENUM_VALUE_AS_INPUT_TRI_STATED},
      {"AS INPUT TRI-STATED", ACF_ENUM_VALUE_AS_INPUT_TRI_STATED},
      {"as_input_tri_stated", ACF_ENUM_VALUE_AS_INPUT_TRI_STATED},  // the settings text reads too
      {"Don't touch", ACF_ENUM_VALUE_DONT_TOUCH},
      {"As input", ACF_ENUM_VALUE_INVALID},
      {"", ACF_ENUM_VALUE_INVALID},
  };
  for (CASE const& c : cases) EXPECT_EQ(acf_user_string_to_enum_type(c.text), c.value) << c.text;
  EXPECT_EQ(ACF_ENUM_VALUE_AS_INPUT_TRI_STATED, 11);
  EXPECT_STREQ(acf_enum_type_to_user_string(ACF_ENUM_VALUE_AS_INPUT_TRI_STATED), "As input tri-stated");
  EXPECT_STREQ(acf_enum_type_to_user_string(ACF_ENUM_VALUE_INVALID), "");
}

// A text is a number and an optional unit, with blanks around it and any letter case allowed;
// without a unit it counts as nanoseconds, so "3" is 3000 ps. A frequency converts to its period:
// 250 MHz gives 1,000,000 / 250 = 4000 ps, and 0 Hz gives 0 instead of a division by zero. Halves
// round away from zero, so 2.5 ps becomes 3.
TEST(BigTime, TextsReadAsTimesAndFrequencies) {
  struct CASE {
    char const* text;
    ACF_TIME_UNIT_ENUM unit;
    int delay;  // picoseconds
  };
  CASE const cases[] = {
      {"10 ns", ACF_TIME_UNIT_NS, 10000},   {"2.5ps", ACF_TIME_UNIT_PS, 3},
      {" 1.5 NS ", ACF_TIME_UNIT_NS, 1500}, {"3", ACF_TIME_UNIT_NS, 3000},
      {"250 MHz", ACF_TIME_UNIT_MHZ, 4000}, {"1 GHz", ACF_TIME_UNIT_GHZ, 1000},
      {"0 Hz", ACF_TIME_UNIT_HZ, 0},        {"-20 ps", ACF_TIME_UNIT_PS, -20},
      {"5 s", ACF_TIME_UNIT_S, BIG_TIME::NO_DELAY},  // beyond 32 bits of picoseconds
      {"ns", ACF_TIME_UNIT_NONE, BIG_TIME::NO_DELAY}, {"10 parsecs", ACF_TIME_UNIT_NONE, BIG_TIME::NO_DELAY},
      {"", ACF_TIME_UNIT_NONE, BIG_TIME::NO_DELAY},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.text);
    BIG_TIME const time(c.text);
    EXPECT_EQ(time.get_unit(), c.unit);
    // Valid and convertible are different things: "5 s" is a valid time, yet its 5,000,000,000,000
    // ps don't fit the delay, so it converts to NO_DELAY.
    EXPECT_EQ(time.is_valid(), c.unit != ACF_TIME_UNIT_NONE);
    EXPECT_EQ(time.convert_to_tsm_delay(), c.delay);
  }
  EXPECT_TRUE(BIG_TIME("1 kHz").is_frequency());
  EXPECT_FALSE(BIG_TIME("1 us").is_frequency());
  EXPECT_EQ(BIG_TIME("1.25 us").to_string(), "1.25 us");
}

// The amount and unit pass through as they were written, 100 and MHz, not scaled to a base unit.
// Built back from that pair, the value still converts to the 10,000 ps period of 100 MHz.
TEST(BigTime, MapsOntoTheParameterStoresTimeValues) {
  BIG_TIME const time("100 MHz");
  CGA_TIME_VALUE const value = time.to_cga_time_value();
  EXPECT_EQ(value, (CGA_TIME_VALUE{100, ACF_TIME_UNIT_MHZ}));
  EXPECT_EQ(BIG_TIME(value).convert_to_tsm_delay(), 10000);
}

TEST(BigTime, DataRatesReadPrintAndCompare) {
  BIG_TIME const rate("6500 Mbps");
  EXPECT_EQ(rate.get_unit(), ACF_TIME_UNIT_MBPS);
  EXPECT_EQ(rate.get_amount(), 6500);
  EXPECT_EQ(rate.convert_to_tsm_delay(), BIG_TIME::NO_DELAY) << "a data rate is no delay";
  EXPECT_EQ(rate.to_string_without_unit(ACF_TIME_UNIT_BPS, 2), "6500000000.00");

  // A clock of 3125 MHz, printed in MHz, read back as a rate in Mbps and doubled.
  std::string const clock = BIG_TIME("3125 MHz").to_string_without_unit(ACF_TIME_UNIT_MHZ, 2);
  EXPECT_EQ(clock, "3125.00");
  BIG_TIME read;
  // The text is a bare number, so the unit passed in decides what it means: "3125.00" becomes 3125
  // Mbps, and doubling gives 6250 Mbps. The last argument would also let the text bring its own
  // unit.
  ASSERT_TRUE(read.set_time(clock, ACF_TIME_UNIT_MBPS, true));
  BIG_TIME const doubled = read * 2;
  EXPECT_EQ(doubled.get_unit(), ACF_TIME_UNIT_MBPS);
  EXPECT_EQ(doubled.get_amount(), 6250);
  EXPECT_EQ(doubled.to_string(2), "6250.00 Mbps");
  EXPECT_TRUE(doubled < BIG_TIME("6250.01 Mbps"));
  EXPECT_FALSE(BIG_TIME("6250.01 Mbps") < doubled);
  EXPECT_FALSE(doubled < BIG_TIME("6250 Mbps")) << "equal values";
  EXPECT_TRUE(BIG_TIME("6249 Mbps") < BIG_TIME("6250000000 bps")) << "sizes compare across units";
  EXPECT_TRUE(BIG_TIME("1 MHz") < BIG_TIME("2000 kHz")) << "frequencies compare by hertz";
  EXPECT_EQ(BIG_TIME("1 ns").to_string_without_unit(ACF_TIME_UNIT_MBPS, 2), "") << "a time is no rate";
}

// A bare number takes the unit passed in. With unit_in_text false, a text that names a unit is
// refused outright, not read with its unit ignored.
TEST(BigTime, SetTimeTakesAUnitWrittenInTheTextOnlyWhenAllowed) {
  struct CASE {
    char const* text;
    bool unit_in_text;
    bool read;
    ACF_TIME_UNIT_ENUM unit;
    double amount;
  } const cases[] = {
      {"11300", true, true, ACF_TIME_UNIT_MBPS, 11300},   {" 12.5 ", false, true, ACF_TIME_UNIT_MBPS, 12.5},
      {"250 MHz", true, true, ACF_TIME_UNIT_MHZ, 250},    {"250 MHz", false, false, ACF_TIME_UNIT_NS, 1},
      {"10 parsecs", true, false, ACF_TIME_UNIT_NS, 1}, {"", true, false, ACF_TIME_UNIT_NS, 1},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts from a known value so that a failed read can be seen to leave 1 ns untouched.
    BIG_TIME time("1 ns");
    EXPECT_EQ(time.set_time(c.text, ACF_TIME_UNIT_MBPS, c.unit_in_text), c.read);
    EXPECT_EQ(time.get_unit(), c.unit) << "a text that does not read leaves the value";
    EXPECT_EQ(time.get_amount(), c.amount);
  }
}

// Each type reports through its own output: booleans, integers and enumerations through number,
// doubles through real. The other output is expected to be 0, and times and strings leave both at
// 0. An unknown enumeration text such as SOMETHING_NEW is accepted with number 0, but an empty one
// is refused. The integer 99999999999 is refused although the output has 64 bits, so the accepted
// range is narrower than the type.
TEST(AcfVariables, ValuesAreCheckedByType) {
  struct CASE {
    ACF_VALUE_TYPE_ENUM type;
    char const* text;
    bool valid;
    std::int64_t number;
    double real;
  } const cases[] = {
      {ACF_VALUE_BOOL, "ON", true, 1, 0},
      {ACF_VALUE_BOOL, "off", true, 0, 0},
      {ACF_VALUE_BOOL, "true", true, 1, 0},
      {ACF_VALUE_BOOL, "FALSE", true, 0, 0},
      {ACF_VALUE_BOOL, "yes", false, 0, 0},
      {ACF_VALUE_BOOL, "", false, 0, 0},
      {ACF_VALUE_INT, "12", true, 12, 0},
      {ACF_VALUE_INT, "-3", true, -3, 0},
      {ACF_VALUE_INT, "+4", true, 4, 0},
      {ACF_VALUE_INT, "1.5", false, 0, 0},
      {ACF_VALUE_INT, "99999999999", false, 0, 0},
      {ACF_VALUE_INT, "", false, 0, 0},
      {ACF_VALUE_INT, "+", false, 0, 0},
      {ACF_VALUE_DOUBLE, "1.5", true, 0, 1.5},
      {ACF_VALUE_DOUBLE, "1e3", true, 0, 1000},
      {ACF_VALUE_DOUBLE, "abc", false, 0, 0},
      {ACF_VALUE_DOUBLE, "inf", false, 0, 0},
      {ACF_VALUE_DOUBLE, " 1", false, 0, 0},
      {ACF_VALUE_ENUM, "Auto", true, 57, 0},
      {ACF_VALUE_ENUM, "SOMETHING_NEW", true, 0, 0},
      {ACF_VALUE_ENUM, "", false, 0, 0},
      {ACF_VALUE_TIME, "10 ns", true, 0, 0},
      {ACF_VALUE_FREQUENCY, "", false, 0, 0},
      {ACF_VALUE_STRING, "", true, 0, 0},
      {ACF_VALUE_NONE, "x", false, 0, 0},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " '" + c.text + "'");
    std::int64_t number = 0;
    double real = 0;
    std::string why;
    // Fatal on purpose of the branch below: which outputs are worth comparing depends on this
    // result, so a wrong one ends the test at once.
    ASSERT_EQ(acf_parse_value(c.type, c.text, &number, &real, &why), c.valid);
    if (c.valid) {
      EXPECT_EQ(number, c.number);
      EXPECT_EQ(real, c.real);
    } else {
      // A refusal has to come with a reason, which callers can put into their error message.
      EXPECT_NE(why, "");
    }
  }
}

}  // namespace

namespace {

// The list is compared in order, not as a set. An empty list means no restriction rather than no
// values: PLL_TYPE has none and still takes LVDS, while the compensation mode refuses AUTO because
// its list lacks it.
TEST(AcfVariables, TheCompensationModeTakesItsSixValues) {
  std::span<ACF_ENUM_VALUE_ENUM const> const values = acf_get_variable_values(ACF_VARIABLE_PLL_COMPENSATION_MODE);
  EXPECT_EQ(std::vector<ACF_ENUM_VALUE_ENUM>(values.begin(), values.end()),
            (std::vector<ACF_ENUM_VALUE_ENUM>{ACF_ENUM_VALUE_NORMAL, ACF_ENUM_VALUE_DIRECT,
                                              ACF_ENUM_VALUE_EXTERNAL_FEEDBACK, ACF_ENUM_VALUE_ZERO_DELAY_BUFFER,
                                              ACF_ENUM_VALUE_SOURCE_SYNCHRONOUS, ACF_ENUM_VALUE_LVDS}));
  EXPECT_EQ(ACF_ENUM_VALUE_NORMAL, 99);
  EXPECT_EQ(ACF_ENUM_VALUE_LVDS, 167);
  EXPECT_FALSE(acf_variable_takes_value(ACF_VARIABLE_PLL_COMPENSATION_MODE, ACF_ENUM_VALUE_AUTO));
  EXPECT_TRUE(acf_get_variable_values(ACF_VARIABLE_PLL_TYPE).empty());
  EXPECT_TRUE(acf_variable_takes_value(ACF_VARIABLE_PLL_TYPE, ACF_ENUM_VALUE_LVDS));
}

TEST(AcfVariables, AVariableWithAValueListRefusesOtherValuesWhereverTheyAreGiven) {
  // Narrows the list to two values while this object lives, so EXTERNAL_FEEDBACK, normally
  // allowed, is refused. It has to outlast every check below.
  VALUE_LIST_SCOPE const only(ACF_VARIABLE_PLL_COMPENSATION_MODE, {ACF_ENUM_VALUE_NORMAL, ACF_ENUM_VALUE_DIRECT});
  char const* const refused =
      "value \"EXTERNAL_FEEDBACK\" of PLL_COMPENSATION_MODE: expected one of NORMAL, DIRECT";
  HDB_ASGN_CONTAINER settings;
  std::string error;
  EXPECT_EQ(settings.add_assignment(ACF_VARIABLE_PLL_COMPENSATION_MODE, "EXTERNAL_FEEDBACK", "pll", {}, &error),
            nullptr);
  EXPECT_EQ(error, refused);
  // A refused assignment returns null and leaves nothing behind in the container.
  EXPECT_TRUE(settings.empty());

  HDB_OPTION* normal = settings.add_assignment(ACF_VARIABLE_PLL_COMPENSATION_MODE, "normal", "pll", {}, &error);
  ASSERT_NE(normal, nullptr) << error;
  EXPECT_EQ(normal->get_enum_value(), ACF_ENUM_VALUE_NORMAL);
  // Changing an existing option goes through the same check, and a refused change keeps the old
  // value, NORMAL here.
  EXPECT_FALSE(settings.set_value(normal, "EXTERNAL_FEEDBACK", &error));
  EXPECT_EQ(error, refused);
  EXPECT_EQ(normal->get_enum_value(), ACF_ENUM_VALUE_NORMAL);

  ACF_SETTINGS_FILE file;
  EXPECT_FALSE(file.parse("PLL_TYPE = AUTO\nPLL_COMPENSATION_MODE = EXTERNAL_FEEDBACK -to pll\n", "f.ksf", &error));
  EXPECT_EQ(error, std::string("f.ksf:2: ") + refused);

  // A variable without a list takes every value, as before.
  EXPECT_NE(settings.add_assignment(ACF_VARIABLE_PLL_TYPE, "EXTERNAL_FEEDBACK", "pll"), nullptr);
  EXPECT_NE(settings.add_assignment(ACF_VARIABLE_PLL_TYPE, "SOMETHING_NEW", "pll"), nullptr);
}

// The user string has a blank where the settings text has an underscore, so this assignment
// succeeds just when the container accepts both spellings.
TEST(AcfVariables, AnEnumerationValueReadsByItsUserStringToo) {
  HDB_ASGN_CONTAINER settings;
  std::string error;
  HDB_OPTION* made =
      settings.add_assignment(ACF_VARIABLE_PLL_COMPENSATION_MODE, "External feedback", "pll", {}, &error);
  ASSERT_NE(made, nullptr) << error;
  EXPECT_EQ(made->get_enum_value(), ACF_ENUM_VALUE_EXTERNAL_FEEDBACK);
}

}  // namespace
