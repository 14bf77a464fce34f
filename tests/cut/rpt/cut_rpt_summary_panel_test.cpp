// The summary kinds and stage states, usage texts, the device-model status rows, the
// virtual-pin warning and the summary's gauge set.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "cut_rpt_summary_panel.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_part_manager.h"
#include "internal_error_catcher.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "rdb/rdb_text.h"
#include "stdout_capture.h"

namespace {

using SUMMARY = std::unique_ptr<RDB_SUMMARY_TABLE_OBJECT>;

// The unique_ptr owns the created table, so each test frees its own summary when it ends and no
// rows or gauges carry over to the next test.
SUMMARY fitter_summary() { return SUMMARY(rdb_create_summary_object("Fitter Summary")); }

// Looks the row up by its heading in column 0 and returns the text of column 1. The marker for a
// missing row keeps it apart from a row whose text is empty, a difference the virtual-pin test
// relies on.
std::string value_of(RDB_SUMMARY_TABLE_OBJECT const* summary, std::string const& key) {
  RDB_TABLE_CELLS const* row = RDB_TABLE_OBJECT::find_row(summary, key);
  return row ? row->at(1)->get_string() : "<no row>";
}

DEV_PART_ENUM part(char const* name) { return DEV_PART_MANAGER::get_part_enum_by_string(name); }

TEST(CutSummaryKinds, LabelsNamesAndDebugLines) {
  struct CASE {
    CUT_SUMMARY_TYPE type;
    char const* label;
    char const* name;
    char const* debug_line;
  } const cases[] = {
      {CUT_SUMMARY_FLOW, "Flow", "Flow Summary", "Summary Type is SUMMARY_FLOW"},
      {CUT_SUMMARY_FIT, "Fitter", "Fitter Summary", "Summary Type is SUMMARY_FIT"},
      {CUT_SUMMARY_POW, "Power Analyzer", "Power Analyzer Summary", "Summary Type is SUMMARY_POW"},
      {CUT_SUMMARY_GENERATE_PEV_FILE, "Power Estimate File Generator", "Power Estimate File Generator Summary",
       "Summary Type is SUMMARY_GENERATE_PEV_FILE"},
      {CUT_SUMMARY_TRQ, "Timing Analyzer", "Summary", "Summary Type is SUMMARY_TRQ"},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(cut_summary_stage_label(c.type), c.label);
    EXPECT_EQ(cut_summary_panel_name(c.type), c.name);
    EXPECT_EQ(cut_summary_type_debug_line(c.type), c.debug_line);
  }
  // The cast lets the loop pass numbers that belong to none of the kinds in the table above. A new
  // kind that takes one of these numbers must be moved out of this list and into the table.
  for (int unsupported : {2, 4, 7, -1})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_summary_panel_name(CUT_SUMMARY_TYPE(unsupported))), "unsupported type")
        << unsupported;
}

TEST(CutSummaryKinds, StageStatesAndTheirTexts) {
  EXPECT_EQ(cut_processing_status_text(CUT_PROCESSING_IN_PROGRESS), "In progress");
  EXPECT_EQ(cut_processing_status_text(CUT_PROCESSING_SUCCESSFUL), "Successful");
  EXPECT_EQ(cut_processing_status_text(CUT_PROCESSING_FAILED), "Failed");
  EXPECT_EQ(cut_processing_status_text(CUT_PROCESSING_ANALYZED), "Analyzed");
  // The number 4 lies outside the four states checked above, so it must reach the error branch and
  // not yield a text.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_processing_status_text(CUT_PROCESSING_STATUS(4))), "Invalid Status");
  // OFF is 1 and ON is 0, the reverse of what a bool converts to. Casting a flag straight to this
  // enumeration would therefore swap the two meanings.
  EXPECT_EQ(static_cast<int>(CUT_RPT_SUMMARY_PANEL_DETAILS::DISPLAY_UNTESTED_LINES::OFF), 1);
  EXPECT_EQ(static_cast<int>(CUT_RPT_SUMMARY_PANEL_DETAILS::DISPLAY_UNTESTED_LINES::ON), 0);
}

TEST(CutUsageText, NumbersWithThousandsSeparators) {
  // The rows sit on both sides of each grouping boundary. With -123456 the digit count is a
  // multiple of three, so a comma must not follow the sign. The smallest int is written as a
  // subtraction because 2147483648 does not fit an int, and its magnitude cannot be had by
  // negating it as an int.
  struct CASE {
    int number;
    char const* text;
  } const cases[] = {{0, "0"},       {999, "999"},         {1000, "1,000"},   {1234567, "1,234,567"},
                     {-5, "-5"},     {-1234, "-1,234"},    {-123456, "-123,456"}, {100000, "100,000"},
                     {2147483647, "2,147,483,647"}, {-2147483647 - 1, "-2,147,483,648"}};
  for (CASE const& c : cases) EXPECT_EQ(cut_add_commas_to_number(c.number), c.text) << c.number;
}

TEST(CutUsageText, UsedOfAvailableWithAPercentage) {
  // With nothing available there is no division: the text is the bare count, or N/A when just the
  // percentage is wanted. Otherwise the percentage is rounded to a whole number, as 1234567 of
  // 2000000 is 61.7 and prints 62. A use above zero but below one percent prints "< 1 %", so that
  // it does not look like no use; exactly 10 of 1000 prints 1. Values above 100 are not capped.
  struct CASE {
    int used, available;
    bool percent_only;
    char const* text;
  } const cases[] = {
      {0, 0, false, "0"},
      {1234, 0, false, "1,234"},
      {7, 0, true, "N/A"},
      {0, 10, false, "0 / 10 ( 0 % )"},
      {1, 1000, false, "1 / 1,000 ( < 1 % )"},
      {1234567, 2000000, false, "1,234,567 / 2,000,000 ( 62 % )"},
      {5, 10, true, "50 %"},
      {1, 1000, true, "< 1 %"},
      {0, 1000, true, "0 %"},
      {10, 1000, false, "10 / 1,000 ( 1 % )"},
      {3, 2, false, "3 / 2 ( 150 % )"},
  };
  for (CASE const& c : cases)
    EXPECT_EQ(cut_create_usage_text(c.used, c.available, c.percent_only), c.text) << c.used << " " << c.available;
}

TEST(CutVirtualPinWarning, ManyVirtualPinsWarnOfTheAlmsTheyTake) {
  SUMMARY const summary = fitter_summary();
  // 1000 is the smallest count that warns, as the call with 999 further down shows. The ALM figure
  // is 501 here, one more than half of the 1000 pins, and 501 of 50000 prints as 1 %.
  append_warnings_when_virtual_pin_count_is_large(summary.get(), 1000, 50000);
  EXPECT_EQ(value_of(summary.get(), RDB_LOGIC_UTILIZATION_WARNING),
            "A large number of ALMs contain virtual pins and count towards logic utilization");
  EXPECT_EQ(value_of(summary.get(), RDB_NUM_ALMS_CONTAINING_VPINS), "501 / 50,000 ( 1 % )");

  // Below the threshold, rows left by an earlier call are blanked but stay in the table. Hence
  // both values read as empty text, not as the missing-row marker, and the row count is still 2.
  append_warnings_when_virtual_pin_count_is_large(summary.get(), 999, 50000);
  EXPECT_EQ(value_of(summary.get(), RDB_LOGIC_UTILIZATION_WARNING), "");
  EXPECT_EQ(value_of(summary.get(), RDB_NUM_ALMS_CONTAINING_VPINS), "");
  EXPECT_EQ(summary->get_row_count(), 2u);

  // On a summary without the two rows, a low pin count adds nothing. Neither does a large count
  // when the number of available ALMs is 0.
  SUMMARY const fresh = fitter_summary();
  append_warnings_when_virtual_pin_count_is_large(fresh.get(), 999, 50000);
  append_warnings_when_virtual_pin_count_is_large(fresh.get(), 5000, 0);
  EXPECT_EQ(fresh->get_row_count(), 0u) << "missing rows are not added";
  {
    // The inner block limits the lifetime of the setting object to this one call. The pin and ALM
    // counts are large enough to warn, so the empty table is due to the setting alone.
    CFG_TEST_VALUE const hidden("cut_rpt_hide_virtual_io", "on");
    append_warnings_when_virtual_pin_count_is_large(fresh.get(), 5000, 50000);
    EXPECT_EQ(fresh->get_row_count(), 0u) << "hidden virtual pins";
  }
  // Null is refused on both sides of the threshold, so the summary is checked whether or not there
  // is something to warn about.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(append_warnings_when_virtual_pin_count_is_large(nullptr, 999, 1)), "summary != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(append_warnings_when_virtual_pin_count_is_large(nullptr, 1000, 1)), "summary != 0");
}

// Returns null for an empty slot. The gauge set itself is dereferenced here, so call this after a
// first gauge has been stored; a new summary has no set yet.
RDB_GAUGES_DATA_ELEMENT const* gauge(RDB_SUMMARY_TABLE_OBJECT const& summary, int slot) {
  return summary.get_gauges()->get_data_at(slot);
}

TEST(CutGauges, TheFirstGaugeMakesTheSet) {
  SUMMARY const summary = fitter_summary();
  ASSERT_EQ(summary->get_gauges(), nullptr);
  // The two strings are the name to look for and the name to store. The maximum comes before the
  // value in cut_create_gauge_element, whereas cut_create_usage_text takes the used count first,
  // so the two are easily swapped when both are called for one row.
  cut_replace_gauge_summary_element(summary.get(), "Total pins", "Total pins", cut_create_gauge_element("Total pins", 100, 12));
  ASSERT_NE(summary->get_gauges(), nullptr);
  EXPECT_EQ(summary->get_gauges()->get_name(), "Testing Gauges");
  EXPECT_EQ(summary->get_gauges()->get_slot_count(), RDB_MAX_GAUGES);
  RDB_GAUGES_DATA_ELEMENT const* stored = gauge(*summary, 0);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->get_name(), "Total pins");
  EXPECT_FALSE(stored->get_first_flag());
  EXPECT_EQ(stored->get_minimum(), 0);
  EXPECT_EQ(stored->get_maximum(), 100);
  EXPECT_EQ(stored->get_value(), 12);
  EXPECT_FALSE(stored->get_second_flag());
}

TEST(CutGauges, AGaugeOfEitherNameIsUpdatedInPlace) {
  // A second gauge changes the stored figures when its maximum is larger or its value differs. A
  // smaller maximum with the same value leaves 100 and 12 in place, though the name still changes.
  struct CASE {
    char const* name;
    int maximum, value;
    int stored_maximum, stored_value;
  } const cases[] = {
      {"a larger maximum", 200, 12, 200, 12},
      {"another value", 100, 30, 100, 30},
      {"a smaller maximum, the same value", 50, 12, 100, 12},
      {"neither", 100, 12, 100, 12},
  };
  for (CASE const& c : cases) {
    SUMMARY const summary = fitter_summary();
    // The first call stores the gauge as "pins"; the second finds it under that name and renames
    // it. Slot 1 staying empty proves that the gauge was updated and not added again.
    cut_replace_gauge_summary_element(summary.get(), "pins", "pins", cut_create_gauge_element("pins", 100, 12));
    cut_replace_gauge_summary_element(summary.get(), "pins", "Total pins",
                                      cut_create_gauge_element("Total pins", c.maximum, c.value));
    RDB_GAUGES_DATA_ELEMENT const* stored = gauge(*summary, 0);
    EXPECT_EQ(stored->get_name(), "Total pins") << c.name;
    EXPECT_EQ(stored->get_maximum(), c.stored_maximum) << c.name;
    EXPECT_EQ(stored->get_value(), c.stored_value) << c.name;
    EXPECT_EQ(gauge(*summary, 1), nullptr) << c.name;
  }
  SUMMARY const renamed = fitter_summary();
  cut_replace_gauge_summary_element(renamed.get(), "old", "old", cut_create_gauge_element("old", 10, 1));
  // Nothing is called "unknown", so the search must fall back to the new name "old" and reuse slot
  // 0. The stored name stays "old", so it is not taken from the element, which is called "x".
  cut_replace_gauge_summary_element(renamed.get(), "unknown", "old", cut_create_gauge_element("x", 10, 1));
  EXPECT_EQ(gauge(*renamed, 0)->get_name(), "old") << "found by its new name";
  EXPECT_EQ(gauge(*renamed, 1), nullptr);
}

TEST(CutGauges, AFullSetDropsTheNewGauge) {
  SUMMARY const summary = fitter_summary();
  for (int i = 0; i < RDB_MAX_GAUGES; ++i) {
    std::string const name = fmt::format("gauge {}", i);
    cut_replace_gauge_summary_element(summary.get(), name, name, cut_create_gauge_element(name, 10, i));
  }
  // Emptying a slot in the middle of a full set shows that a new gauge goes into the first hole
  // and not behind the last gauge.
  summary->get_gauges()->set_data_at(3, nullptr);
  cut_replace_gauge_summary_element(summary.get(), "late", "late", cut_create_gauge_element("late", 10, 1));
  EXPECT_EQ(gauge(*summary, 3)->get_name(), "late") << "the first empty slot";
  // An empty error text means that no internal error was raised: when the slots are full, the new
  // gauge is dropped without one. The text row for the same heading is still written below, since
  // rows do not depend on the gauge slots.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_replace_gauge_summary_element(summary.get(), "dropped", "dropped",
                                                                  cut_create_gauge_element("dropped", 10, 1))),
            "");
  rdb_set_summary_data(summary.get(), "dropped", cut_create_usage_text(1, 10, false));
  EXPECT_EQ(value_of(summary.get(), "dropped"), "1 / 10 ( 10 % )");
  for (int i = 0; i < RDB_MAX_GAUGES; ++i) EXPECT_NE(gauge(*summary, i)->get_name(), "dropped");
}

TEST(CutStatusRows, DeviceTimingPowerAndDeviceStatus) {
  SUMMARY const summary = fitter_summary();
  // The whole table is compared, so the order of the four rows is checked as well as their texts.
  CUT_RPT_UTILITY::set_summary_panel_timing_power_device_status(summary.get(), part("DVX-X1-F484-C6"),
                                                                DEV_FAMILY_WYVREL, CUT_SUMMARY_FIT);
  EXPECT_EQ(summary->get_texts(), (std::vector<std::vector<std::string>>{{"Device", "DVX-X1-F484-C6"},
                                                                         {"Timing Models", "Initial"},
                                                                         {"Power Models", "Initial"},
                                                                         {"Device Status", "Preliminary"}}));
  // For these two kinds just the device row is written, and the timing, power and status rows are
  // left out.
  for (CUT_SUMMARY_TYPE type : {CUT_SUMMARY_GENERATE_PEV_FILE, CUT_SUMMARY_TRQ}) {
    SUMMARY const device_only = fitter_summary();
    CUT_RPT_UTILITY::set_summary_panel_timing_power_device_status(device_only.get(), part("WYV-A5-F484-C6"),
                                                                  DEV_FAMILY_WYVREL, type);
    EXPECT_EQ(device_only->get_row_count(), 1u) << type;
    EXPECT_EQ(value_of(device_only.get(), RDB_DEVICE), "WYV-A5-F484-C6");
  }
  // Both placeholder part values are refused, even for a summary that already holds its rows from
  // the call above.
  for (DEV_PART_ENUM no_part : {DEV_PART_INVALID, DEV_PART_GENERIC})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::set_summary_panel_timing_power_device_status(
                  summary.get(), no_part, DEV_FAMILY_WYVREL, CUT_SUMMARY_FIT)),
              "part_enum != DEV_PART_INVALID && part_enum != DEV_PART_GENERIC");
}

TEST(CutStatusRows, APartWithoutPowerModelStatus) {
  DEV_PART_ENUM const without = part("FER-E1-F256-C8");
  // The rest of the test depends on this part having no power model status. If the part data
  // changes, the test stops here and does not fail later for an unclear reason.
  ASSERT_EQ(DEV_PART_MANAGER::get_power_model_status(without), DEV_POWER_MODEL_STATUS_INVALID);
  SUMMARY const summary = fitter_summary();
  // The family passed in, not the part, decides the outcome: the same part is an internal error
  // for this family, and for the other family below it is reported as preliminary with a debug
  // line.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::set_summary_panel_timing_power_device_status(
                summary.get(), without, DEV_FAMILY_WYVREL, CUT_SUMMARY_FIT)),
            "power_status != DEV_POWER_MODEL_STATUS_INVALID")
      << "a family that requires one";
  CUT_DEBUG_OUTPUT const debug;
  std::string const output = stdout_of([&] {
    CUT_RPT_UTILITY::set_summary_panel_timing_power_device_status(summary.get(), without, DEV_FAMILY_FERMOLD,
                                                                  CUT_SUMMARY_FIT);
  });
  EXPECT_NE(output.find("This part does not have a power model status enum. Assuming preliminary."),
            std::string::npos)
      << output;
  EXPECT_EQ(value_of(summary.get(), RDB_POWER_MODELS), "Preliminary");
}

// A file that cannot be opened gives an empty string, so a missing reference file shows up as a
// failed comparison with the non-empty table.
std::string checked_in(char const* name) {
  std::ifstream in(fmt::format("{}/rdb/{}", KORVANE_TEST_DATA, name));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CutSummaryText, StatusRowsWarningAndGaugesAsText) {
  SUMMARY const summary = fitter_summary();
  CUT_RPT_UTILITY::set_summary_panel_timing_power_device_status(summary.get(), part("WYV-A5-F484-C6"),
                                                                DEV_FAMILY_WYVREL, CUT_SUMMARY_FIT);
  append_warnings_when_virtual_pin_count_is_large(summary.get(), 1000, 50000);
  struct ROW {
    char const* heading;
    int used, available;
  } const rows[] = {{"Total pins", 12, 1234}, {"Total block memory bits", 1234567, 2000000}};
  for (ROW const& row : rows) {
    // Each heading gets a gauge and a text row, from the same two numbers in opposite order. The
    // reference file fixes the resulting text, so a change in row order or number format needs
    // that file updated too.
    cut_replace_gauge_summary_element(summary.get(), row.heading, row.heading,
                                      cut_create_gauge_element(row.heading, row.available, row.used));
    rdb_set_summary_data(summary.get(), row.heading, cut_create_usage_text(row.used, row.available, false));
  }
  EXPECT_EQ(rdb_to_text(*summary), checked_in("fitter_summary_status_rows.txt"));
}

}  // namespace
