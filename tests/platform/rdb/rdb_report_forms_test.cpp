// Summary panels with gauges, location and instance-group cells, tables of uneven
// rows and tables kept out of the text report: in memory, as text and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "address_room.h"
#include "child_process.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "rdb/rdb_text.h"
#include "temp_dir.h"

namespace {

using TEXTS = std::vector<std::vector<std::string>>;

std::string const EXPECTED_FORMS = std::string(KORVANE_TEST_DATA) + "/rdb/report_forms.txt";

// Two lines on purpose, so that the tests also cover how a note's second line is indented and read
// back.
std::string const NOTE =
    "This panel is turned off to save disk space.\nTo view it here, turn its report option on.";

// Casts to the wanted report type. On a wrong type or a null object it records a failure and
// returns a static empty object, so the test can go on without following a null pointer. OBJECT
// must be constructible from a name.
template <class OBJECT>
OBJECT const& as(RDB_OBJECT const* object) {
  auto const* typed = dynamic_cast<OBJECT const*>(object);
  EXPECT_NE(typed, nullptr) << (object ? object->get_name() : std::string("(none)"));
  static OBJECT const none("");
  return typed ? *typed : none;
}

// Takes an object through its text form and back. When the reader refuses the text, its error
// becomes the failure message and the result is null, which as() turns into an empty object.
std::unique_ptr<RDB_OBJECT> read_back(RDB_OBJECT const& object) {
  std::string error;
  std::unique_ptr<RDB_OBJECT> back = rdb_from_text(rdb_to_text(object), &error);
  EXPECT_NE(back, nullptr) << error;
  return back;
}

std::string repeated(std::string_view text, std::size_t count) {
  std::string out;
  // Reserved up front because one test repeats a text ten million times, where growing step by
  // step would cost needless copies.
  out.reserve(text.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += text;
  return out;
}

// The fields of every filled slot, "slot:name=value(min..max)flag,flag", in slot order.
std::vector<std::string> gauge_texts(RDB_GAUGES_OBJECT const* gauges) {
  std::vector<std::string> texts;
  // A summary without gauges gives an empty list, so two summaries can be compared without a null
  // check.
  if (!gauges) return texts;
  for (int slot = 0; slot < gauges->get_slot_count(); ++slot)
    if (RDB_GAUGES_DATA_ELEMENT const* gauge = gauges->get_data_at(slot))
      texts.push_back(std::to_string(slot) + ":" + gauge->get_name() + "=" + std::to_string(gauge->get_value()) + "(" +
                      std::to_string(gauge->get_minimum()) + ".." + std::to_string(gauge->get_maximum()) + ")" +
                      (gauge->get_first_flag() ? "1" : "0") + "," + (gauge->get_second_flag() ? "1" : "0"));
  return texts;
}

// The caller owns the result until it hands it to a folder or a unique_ptr.
RDB_SUMMARY_TABLE_OBJECT* fitter_summary() {
  RDB_SUMMARY_TABLE_OBJECT* summary = rdb_create_summary_object("Fitter Summary");
  rdb_set_summary_data(summary, std::string(RDB_FITTER) + " " + RDB_STATUS, "Successful - Wed Dec 30 09:00:00 2026");
  rdb_set_summary_data(summary, RDB_TOTAL_PINS, "12 / 100 ( 12 % )");
  rdb_set_summary_data(summary, RDB_TOTAL_PLLS, "0 / 4 ( 0 % )");
  // Slot 1 stays empty between two filled ones, so a reader that packed the gauges together would
  // be caught. The second gauge has a negative minimum and both flags set, to cover signs and
  // flags.
  auto* gauges = new RDB_GAUGES_OBJECT("Testing Gauges", RDB_MAX_GAUGES);
  gauges->set_data_at(0, new RDB_GAUGES_DATA_ELEMENT(RDB_TOTAL_PINS, false, 0, 100, 12, false));
  gauges->set_data_at(2, new RDB_GAUGES_DATA_ELEMENT(RDB_TOTAL_PLLS, true, -1, 4, 0, true));
  // From here the summary owns the gauge set, and the set owns the elements put in its slots.
  summary->set_gauges(gauges);
  summary->set_footer("Pins and PLLs as placed");
  return summary;
}

// A heading of 4 cells and rows of 6, 2 and no cells.
RDB_TABLE_OBJECT* uneven_table() {
  RDB_TABLE_OBJECT* table = rdb_create_table("Region Connections");
  // Must be set before the rows are added, because an ordinary table refuses a row whose length
  // differs from its first.
  table->set_uneven_rows(true);
  table->add_row(rdb_create_row({"Region", "root", "a", "b"}));
  // The last cell contains the character that separates cells in the text, so it reads back as one
  // cell only if the writer escapes it.
  table->add_row(rdb_create_row({"Ports", "1", "22", "333", "4444", "x|y"}));
  // The cell starts with an indent, which has to survive the padding the text form puts around
  // cells.
  table->add_row(rdb_create_row({std::string(RDB_TAB) + "-- a", "7"}));
  table->add_row(new RDB_TABLE_ROW);
  return table;
}

RDB_TABLE_OBJECT* noted_table() {
  RDB_TABLE_OBJECT* table = rdb_create_table(RDB_ENTITY_RESOURCE_UTILIZATION);
  table->add_row(rdb_create_row(RDB_COMPILATION_HIERARCHY_NODE, RDB_LIBRARY_NAME));
  table->add_row(rdb_create_row("|top|", "work"));
  table->set_footer("Never shown");
  // Rows and footer are given before the note, so tests can show that the note is written in their
  // place. The call also turns writing to the text report off.
  table->set_not_ascii_writable(NOTE);
  return table;
}

std::unique_ptr<RDB_FOLDER_OBJECT> fitter_folder() {
  auto folder = std::make_unique<RDB_FOLDER_OBJECT>("Fitter");
  folder->add_object(fitter_summary());
  folder->add_object(uneven_table());
  folder->add_object(noted_table());
  RDB_TABLE_OBJECT* unnoted = rdb_create_table("Left Out");
  // Kept out without a note, this table leaves no trace in the text: the folder holds four
  // objects, of which three are written.
  unnoted->set_write_to_ascii(false);
  folder->add_object(unnoted);
  return folder;
}

TEST(RdbSummary, SettingAKeyAgainKeepsItsRowAndPlace) {
  RDB_FOLDER_OBJECT folder("Flow");
  RDB_SUMMARY_TABLE_OBJECT* summary = rdb_create_summary_object("Fitter Summary");
  // A new summary belongs to no folder; the caller has to add it.
  EXPECT_EQ(summary->get_parent(), nullptr);
  folder.add_object(summary);
  rdb_set_summary_data(summary, RDB_TOTAL_PINS, "1 / 10");
  rdb_set_summary_data(summary, RDB_TOTAL_PLLS, "0 / 2");
  // Setting a key that exists changes the value in its row, so Total pins stays first instead of
  // moving behind Total PLLs.
  rdb_set_summary_data(summary, RDB_TOTAL_PINS, "2 / 10");
  EXPECT_EQ(summary->get_texts(), (TEXTS{{"Total pins", "2 / 10"}, {"Total PLLs", "0 / 2"}}));

  rdb_replace_summary_data(summary, RDB_TOTAL_PINS, RDB_TOTAL_VIRTUAL_PINS, "3");
  // The key to be replaced isn't in the table, so the new one is appended as a last row. The
  // replacement above found its key and took over that row.
  rdb_replace_summary_data(summary, RDB_TOTAL_LOGIC_USAGE, RDB_LOGIC_UTILIZATION_IN_ALMS, "5 / 50");
  EXPECT_EQ(summary->get_texts(), (TEXTS{{"Total virtual pins", "3"},
                                         {"Total PLLs", "0 / 2"},
                                         {"Logic utilization (in ALMs)", "5 / 50"}}));
}

TEST(RdbSummary, FoundByNameAndKeyWithoutAHeading) {
  RDB_FOLDER_OBJECT folder("Flow");
  folder.add_object(rdb_create_table("Fitter Resource Usage"));
  RDB_SUMMARY_TABLE_OBJECT* summary = rdb_create_summary_object("Fitter Summary");
  folder.add_object(summary);
  rdb_set_summary_data(summary, RDB_REVISION_NAME, "top");
  rdb_set_summary_data(summary, RDB_FAMILY, "Family A");

  EXPECT_EQ(rdb_find_summary_by_name("Fitter Summary", folder), summary);
  // An object of this name exists, but it is a plain table, and the search answers summaries only.
  EXPECT_EQ(rdb_find_summary_by_name("Fitter Resource Usage", folder), nullptr);
  EXPECT_EQ(rdb_find_summary_by_name("Flow Summary", folder), nullptr);

  // The static form answers the row's cells, the member form below its index. A summary has no
  // heading, so the first row must be found like the others, at index 0.
  RDB_TABLE_CELLS const* first = RDB_TABLE_OBJECT::find_row(summary, RDB_REVISION_NAME);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->at(1)->get_string(), "top");
  EXPECT_EQ(summary->find_row(RDB_REVISION_NAME), 0);
  EXPECT_EQ(RDB_TABLE_OBJECT::find_row(summary, RDB_DEVICE), nullptr);
}

TEST(RdbGauges, SlotsHoldTheirElementsAndRefuseOutOfRange) {
  RDB_GAUGES_OBJECT gauges("Testing Gauges", RDB_MAX_GAUGES);
  EXPECT_EQ(gauges.get_slot_count(), RDB_MAX_GAUGES);
  // An empty slot within range answers null, while an index out of range is an internal error.
  EXPECT_EQ(gauges.get_data_at(RDB_MAX_GAUGES - 1), nullptr);
  gauges.set_data_at(1, new RDB_GAUGES_DATA_ELEMENT("Total pins", false, 0, 10, 1, false));
  gauges.set_data_at(1, new RDB_GAUGES_DATA_ELEMENT("Total pins", false, 0, 10, 2, false));  // frees the first
  EXPECT_EQ(gauges.get_data_at(1)->get_value(), 2);
  // Setting null empties the slot again.
  gauges.set_data_at(1, nullptr);
  EXPECT_EQ(gauges.get_data_at(1), nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(gauges.set_data_at(RDB_MAX_GAUGES, nullptr)),
            "Gauge slot " + std::to_string(RDB_MAX_GAUGES) + " out of range 0 to " + std::to_string(RDB_MAX_GAUGES - 1));
  EXPECT_NE(INTERNAL_ERROR_TEXT(gauges.get_data_at(-1)), "");

  RDB_GAUGES_DATA_ELEMENT gauge("a", false, 0, 1, 0, false);
  gauge.set_name("b");
  gauge.set_first_flag(true);
  gauge.set_minimum(-3);
  gauge.set_maximum(30);
  gauge.set_value(7);
  gauge.set_second_flag(true);
  RDB_GAUGES_OBJECT one("x", 1);
  one.set_data_at(0, new RDB_GAUGES_DATA_ELEMENT(gauge));
  // Reads as slot 0, name b, value 7, range -3 to 30 and both flags set, so the copy in the slot
  // has taken over each field changed by a setter.
  EXPECT_EQ(gauge_texts(&one), (std::vector<std::string>{"0:b=7(-3..30)1,1"}));
}

TEST(RdbGauges, WrittenOnePerFilledSlotAndReadBackIntoTheirSlots) {
  std::unique_ptr<RDB_SUMMARY_TABLE_OBJECT> summary(fitter_summary());
  // No gauge set exists until one is given. The temporary owner frees the summary at the end of
  // the statement.
  EXPECT_EQ(std::unique_ptr<RDB_SUMMARY_TABLE_OBJECT>(rdb_create_summary_object("x"))->get_gauges(), nullptr);
  std::string const text = rdb_to_text(*summary);
  // The slot number is part of each line and slot 1 has none, which is how the gaps survive the
  // text form.
  EXPECT_NE(text.find("\nGauges: Testing Gauges\n"
                      "Gauge 0: Total pins = 12 (0 to 100) false false\n"
                      "Gauge 2: Total PLLs = 0 (-1 to 4) true true\n"),
            std::string::npos)
      << text;

  std::unique_ptr<RDB_OBJECT> back = read_back(*summary);
  auto const& read = as<RDB_SUMMARY_TABLE_OBJECT>(back.get());
  ASSERT_NE(read.get_gauges(), nullptr);
  EXPECT_EQ(read.get_gauges()->get_name(), "Testing Gauges");
  // The text doesn't state how many slots there are; a set read back has the maximum number again.
  EXPECT_EQ(read.get_gauges()->get_slot_count(), RDB_MAX_GAUGES);
  EXPECT_EQ(read.get_gauges()->get_data_at(1), nullptr);
  EXPECT_EQ(gauge_texts(read.get_gauges()), gauge_texts(summary->get_gauges()));
  EXPECT_EQ(read.get_texts(), summary->get_texts());
  EXPECT_EQ(read.get_footer(), summary->get_footer());

  summary->set_gauges(new RDB_GAUGES_OBJECT("Other", 2));  // frees the first set
  EXPECT_EQ(summary->get_gauges()->get_name(), "Other");
}

TEST(RdbTableRows, UnevenRowsKeepTheirLengthsThroughText) {
  std::unique_ptr<RDB_TABLE_OBJECT> table(uneven_table());
  EXPECT_TRUE(table->get_uneven_rows());
  // The types line has one entry for each cell of the longest row, six here, though the heading
  // has four cells.
  EXPECT_NE(rdb_to_text(*table).find("\nTypes: string string string string string string\nRows: uneven\n"),
            std::string::npos);
  std::unique_ptr<RDB_OBJECT> back = read_back(*table);
  auto const& read = as<RDB_TABLE_OBJECT>(back.get());
  EXPECT_TRUE(read.get_uneven_rows());
  EXPECT_EQ(read.get_texts(), table->get_texts());
  EXPECT_EQ(read.get_row(1).size(), 6u);
  // A row without cells stays a row and is not dropped on the way.
  EXPECT_EQ(read.get_row(3).size(), 0u);

  // Cell types are not kept per row in an uneven table, so a number cell is refused when it is
  // added.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table->add_row(new RDB_TABLE_ROW{new RDB_TABLE_INT_ELEMENT(1)})),
            "A table of uneven rows takes text cells only");
  std::unique_ptr<RDB_TABLE_OBJECT> even(rdb_create_table("I/O Warnings"));
  even->add_row(rdb_create_row({"Pin", "Reason", "Fix", "Note"}));
  // The first row fixed the table at four columns, and this one has two.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(even->add_row(rdb_create_row("p1", "short"))),
            "Error: Column count of the inserted row is different from the table defined value.");
}

// Folders nest up to a depth the reader keeps to (its stack would not hold any depth);
// deeper ones are refused at the folder past it.
TEST(RdbTableRows, FoldersNestedPastTheReadersDepthAreRefused) {
  struct CASE {
    std::size_t depth;
    std::string error;
  } const cases[] = {{512, ""}, {513, "line 513: folders nest deeper than 512 levels"}, {50000, "line 513: folders nest deeper than 512 levels"}};
  for (CASE const& c : cases) {
    std::string error;
    auto const read = rdb_from_text(repeated("Folder: f\n", c.depth) + repeated("End folder\n", c.depth), &error);
    EXPECT_EQ(read == nullptr, !c.error.empty()) << c.depth;
    EXPECT_EQ(error, c.error) << c.depth;
  }
}

// Under an address-space limit a row of more cells than memory holds is refused with
// its line; nothing escapes the reader.
void read_a_row_past_the_memory_limit() {
  std::string const text = "Table: x\nTypes:\nRows: uneven\n+--+\n" + repeated("|a", 10000000) + "|\n+--+\n";
  // Set after the text is built and on top of what is in use, so that the text itself fits. 384
  // MiB over ten million cells is about 40 bytes a cell, which the row must outgrow for the test
  // to pass.
  limit_address_room_to(address_room_in_use() + (std::size_t{384} << 20));
  std::string error;
  EXPECT_EQ(rdb_from_text(text, &error), nullptr);
  EXPECT_EQ(error, "line 5: there is not enough memory for the report");
}
// The initialiser runs before main, so the body is registered by the time tests start. The name
// must be the one passed to expect_limited_child_passes below.
testing::Environment* const l_row_past_memory = register_child_process_body("rdb_row_past_memory", &read_a_row_past_the_memory_limit);

TEST(RdbTableRows, ARowOfMoreCellsThanMemoryHoldsIsRefusedWithItsLine) {
  // The limit holds for a whole process, so the body runs in a child and the other tests keep
  // their memory.
  expect_limited_child_passes("rdb_row_past_memory");
}

TEST(RdbTableRows, MalformedUnevenAndSummaryTextIsRefusedWithItsLine) {
  struct CASE {
    std::string text;
    std::string error;
  };
  // The first slot number out of range, taken from the constant so that the case still fits if the
  // number of slots changes.
  std::string const past_the_slots = std::to_string(RDB_MAX_GAUGES);
  // Errors name the line, counted from 1, where reading stopped. A summary row needs two cells, so
  // three are refused; a missing border is reported at the last line there is; and 99999999999
  // does not fit a 32-bit int, so the gauge counts as misspelt.
  std::vector<CASE> const cases = {
      {"Table: x\nTypes: string int\nRows: uneven\n", "line 3: a table of uneven rows has text columns only"},
      {"Table: x\nTypes: string string\n+--+\n|\n+--+\n", "line 4: the row has 0 cells"},
      {"Summary: s\n+--+\n| a | b | c |\n+--+\n", "line 3: the row has 3 cells"},
      {"Summary: s\n+--+\n| a | b |\n", "line 3: closing border expected"},
      {"Summary: s\nGauges: g\nGauge 1x: a = 1 (0 to 2) false false\n", "line 3: a gauge's slot expected"},
      {"Summary: s\nGauges: g\nGauge " + past_the_slots + ": a = 1 (0 to 2) false false\n",
       "line 3: gauge slot " + past_the_slots + " is not below " + past_the_slots},
      {"Summary: s\nGauges: g\nGauge 0: a = 1 (0 to 2) false false\nGauge 0: b = 1 (0 to 2) false false\n",
       "line 4: gauge slot 0 twice"},
      {"Summary: s\nGauges: g\nGauge 0: a = 1 (0 to 2) false maybe\n",
       "line 3: a gauge ends in \"(<minimum> to <maximum>) <flag> <flag>\""},
      {"Summary: s\nGauges: g\nGauge 0: a = 1 (0 to 99999999999) true false\n",
       "line 3: a gauge reads \"<name> = <value> (<minimum> to <maximum>)\""},
      {"Summary: s\nGauges: g\nGauge 0: a 1 (0 to 2) true false\n",
       "line 3: a gauge reads \"<name> = <value> (<minimum> to <maximum>)\""},
  };
  for (CASE const& c : cases) {
    std::string error;
    EXPECT_EQ(rdb_from_text(c.text, &error), nullptr) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(RdbNotAscii, AFolderShowsTheNoteInPlaceOfTheRows) {
  RDB_FOLDER_OBJECT folder("Synthesis");
  RDB_TABLE_OBJECT* table = noted_table();
  // The folder now owns the table. The plain pointer stays usable as long as the folder lives.
  folder.add_object(table);
  EXPECT_FALSE(table->get_write_to_ascii());
  EXPECT_EQ(table->get_not_ascii_note(), NOTE);
  std::string const text = rdb_to_text(folder);
  // Types, rows and footer are all absent. The note's second line is indented by six blanks, the
  // width of its label.
  EXPECT_EQ(text,
            "Folder: Synthesis\n"
            "Table: Resource Utilization by Entity\n"
            "Note: This panel is turned off to save disk space.\n"
            "      To view it here, turn its report option on.\n"
            "End folder\n");

  std::unique_ptr<RDB_OBJECT> back = read_back(folder);
  auto const& read = as<RDB_FOLDER_OBJECT>(back.get());
  auto const& read_table = as<RDB_TABLE_OBJECT>(read.find_object(RDB_ENTITY_RESOURCE_UTILIZATION));
  EXPECT_FALSE(read_table.get_write_to_ascii());
  EXPECT_EQ(read_table.get_not_ascii_note(), NOTE);
  // The rows are lost in the text form by design: a table read back has the note but nothing to
  // show if writing were turned on.
  EXPECT_EQ(read_table.get_row_count(), 0u);

  // Turning writing back on drops the note, and the rows, which were kept in memory throughout,
  // appear again. The bars of |top| are escaped because a bare one would end the cell.
  table->set_write_to_ascii(true);
  EXPECT_EQ(table->get_not_ascii_note(), "");
  EXPECT_NE(rdb_to_text(folder).find("| \\|top\\| "), std::string::npos);
}

// Only a folder's object may stand as a note (the report's own object is written whole),
// and a note holds text (the writer leaves out an object kept out without one).
TEST(RdbNotAscii, ANoteAtTheTopOrWithoutTextIsRefused) {
  struct CASE {
    std::string text;
    std::string error;
  } const cases[] = {
      {"Table: t\nNote: hello\n", "line 2: a note stands for a folder's object only"},
      {"Summary: s\nNote: hello\n", "line 2: a note stands for a folder's object only"},
      {"Folder: f\nNote: hello\n", "line 2: a note stands for a folder's object only"},
      {"Folder: f\nTable: t\nNote: \nEnd folder\n", "line 3: the note is empty"},
  };
  for (CASE const& c : cases) {
    std::string error;
    EXPECT_EQ(rdb_from_text(c.text, &error), nullptr) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Each line of a note is a line of the text, and the note reads back whole: empty
// lines, lines that start with blanks and a line feed at the end included.
TEST(RdbNotAscii, ANoteOfSeveralLinesReadsBackWhole) {
  struct CASE {
    std::string note;
    std::string lines;
  } const cases[] = {
      {"one", "Note: one\n"},
      {"one\n\nthree", "Note: one\n      \n      three\n"},
      {"one\n  two", "Note: one\n        two\n"},
      {"one\n", "Note: one\n      \n"},
  };
  for (CASE const& c : cases) {
    RDB_FOLDER_OBJECT folder("Synthesis");
    RDB_TABLE_OBJECT* table = rdb_create_table("Hidden");
    table->set_not_ascii_writable(c.note);
    folder.add_object(table);
    EXPECT_EQ(rdb_to_text(folder), "Folder: Synthesis\nTable: Hidden\n" + c.lines + "End folder\n") << c.note;
    std::unique_ptr<RDB_OBJECT> back = read_back(folder);
    auto const& read = as<RDB_FOLDER_OBJECT>(back.get());
    EXPECT_EQ(as<RDB_TABLE_OBJECT>(read.find_object("Hidden")).get_not_ascii_note(), c.note);
  }
}

TEST(RdbCells, LocationAndGroupCellsAreTextCells) {
  RDB_TABLE_LOCATION_SCHEMA_ELEMENT const located("top_entity", MSG_TEXT_LOCATION_SCHEMA("top.v", 12, 0));
  EXPECT_EQ(located.get_string(), "top_entity");
  EXPECT_EQ(located.get_location().get_line(), 12);
  EXPECT_EQ(located.get_location().get_unmodified_source().get_string(), "top.v");
  // The clone comes back as the base type but must keep its location, so the next line casts it
  // down again to look.
  std::unique_ptr<RDB_TABLE_ELEMENT> copy = located.clone();
  EXPECT_EQ(dynamic_cast<RDB_TABLE_LOCATION_SCHEMA_ELEMENT&>(*copy).get_location().get_line(), 12);

  HDB_NAME_TABLE names;
  HDB_INSTANCE_NAME* top = names.get_root()->create_child("top");
  std::vector<HDB_INSTANCE_NAME const*> const group{top->create_child("a"), top->create_child("b")};
  // With a group of names the text is made from their full paths, joined by a comma and a blank.
  std::unique_ptr<RDB_TABLE_ELEMENT> by_paths(rdb_create_table_element_from_iname_vector(group, ""));
  EXPECT_EQ(by_paths->get_string(), "top|a, top|b");
  EXPECT_EQ(dynamic_cast<RDB_TABLE_INAME_GROUP_ELEMENT&>(*by_paths).get_inames(), group);
  // An empty group has no paths to join, so the text passed along becomes the cell, leading blanks
  // included.
  std::unique_ptr<RDB_TABLE_ELEMENT> empty(rdb_create_table_element_from_iname_vector({}, "    -- root"));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->get_string(), "    -- root");

  std::unique_ptr<RDB_TABLE_OBJECT> table(rdb_create_table("Entities"));
  table->add_row(rdb_create_row("Node", "Entity"));
  // Unlike the heading, this row mixes cell classes. The raw row takes the cells over, hence the
  // releases; located is a local object and goes in as a clone.
  table->add_mixed_row(new RDB_TABLE_ROW{by_paths.release(), located.clone().release()});
  std::unique_ptr<RDB_OBJECT> back = read_back(*table);
  // Compares texts alone.
  EXPECT_EQ(as<RDB_TABLE_OBJECT>(back.get()).get_texts(),
            (TEXTS{{"Node", "Entity"}, {"top|a, top|b", "top_entity"}}));
}

TEST(RdbReportForms, AFolderOfEachFormMatchesTheCheckedInTextAndReadsBack) {
  std::unique_ptr<RDB_FOLDER_OBJECT> folder = fitter_folder();
  std::string const text = rdb_to_text(*folder);
  // The text must match the checked-in file byte for byte, so a deliberate change of the format
  // needs that file changed with it.
  EXPECT_EQ(text, read_file_text(EXPECTED_FORMS));

  std::unique_ptr<RDB_OBJECT> back = read_back(*folder);
  auto const& read = as<RDB_FOLDER_OBJECT>(back.get());
  ASSERT_EQ(read.get_objects().size(), 3u);  // the table without a note stays left out
  // Objects come back in the order they were added, which lets the checks pair them by index.
  auto const& summary = as<RDB_SUMMARY_TABLE_OBJECT>(read.get_objects()[0].get());
  auto const& original = as<RDB_SUMMARY_TABLE_OBJECT>(folder->get_objects()[0].get());
  EXPECT_EQ(summary.get_texts(), original.get_texts());
  EXPECT_EQ(summary.get_footer(), original.get_footer());
  EXPECT_EQ(gauge_texts(summary.get_gauges()), gauge_texts(original.get_gauges()));
  auto const& uneven = as<RDB_TABLE_OBJECT>(read.get_objects()[1].get());
  EXPECT_EQ(uneven.get_texts(), as<RDB_TABLE_OBJECT>(folder->get_objects()[1].get()).get_texts());
  auto const& noted = as<RDB_TABLE_OBJECT>(read.get_objects()[2].get());
  EXPECT_EQ(noted.get_not_ascii_note(), NOTE);
  // Writing what was read gives the same text again. This holds for the noted table too, although
  // its rows are gone, since it is written as its note.
  EXPECT_EQ(rdb_to_text(read), text);
}

}  // namespace
