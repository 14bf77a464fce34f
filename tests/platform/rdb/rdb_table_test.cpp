/*
 * Checks that report tables and folders keep their rows, cell types and order, both in memory and
 * through their text form. Several tests start from the table built by pin_table, write it with
 * rdb_to_text, read it with rdb_from_text and cast the result to its concrete class before looking
 * inside. Others feed in malformed text or unfit rows and compare the exact error message. The
 * last test works on the process-wide report and current folder, so it clears the report before
 * and after itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "rdb/rdb_text.h"

namespace {

using TEXTS = std::vector<std::vector<std::string>>;

// A pin table: a text column, an integer column and a decimal column.
std::unique_ptr<RDB_TABLE_OBJECT> pin_table() {
  std::unique_ptr<RDB_TABLE_OBJECT> table(rdb_create_table("Pin Checks"));
  // Columns count from 0. Column 0 is left at its default, which the text form prints as string.
  // The types are set before any data row goes in, since add_row checks cells against them.
  table->set_column_type(1, RDB_COLUMN_INT);
  table->set_column_type(2, RDB_COLUMN_DOUBLE);
  // The first row is the heading and may be text in every column, even above numbers. The same
  // kind of all-text row is refused once a heading exists, as RowsMustFitTheTable shows.
  table->add_row(rdb_create_row({"Pin Name", "Loads", "Delay (ns)"}));
  for (auto const& [name, loads, delay] : {std::tuple{"clk", 12, 0.25}, std::tuple{"data_in[10]", 3, 11.5}}) {
    // Cells stand in column order and their kinds must match the column types. The 2 is the number
    // of decimals, so 11.5 prints as 11.50.
    auto* row = new RDB_TABLE_ROW{new RDB_TABLE_STRING_ELEMENT(name), new RDB_TABLE_INT_ELEMENT(loads),
                                  new RDB_TABLE_DOUBLE_ELEMENT(delay, 2)};
    table->add_row(row);
  }
  table->set_footer("Two pins checked");
  return table;
}

TEST(RdbTable, TextFormLinesUpItsColumns) {
  // Each column is as wide as its widest cell, plus a blank on either side: data_in[10] has 11
  // characters, giving 13 dashes, and Loads has 5, giving 7. Text is set to the left and numbers
  // to the right.
  EXPECT_EQ(rdb_to_text(*pin_table()),
            "Table: Pin Checks\n"
            "Types: string int double\n"
            "+-------------+-------+------------+\n"
            "| Pin Name    | Loads | Delay (ns) |\n"
            "+-------------+-------+------------+\n"
            "| clk         |    12 |       0.25 |\n"
            "| data_in[10] |     3 |      11.50 |\n"
            "+-------------+-------+------------+\n"
            "Footer: Two pins checked\n");
}

TEST(RdbTable, WrittenAndReadBackGivesTheSameRows) {
  std::unique_ptr<RDB_TABLE_OBJECT> table = pin_table();
  table->add_mixed_row(new RDB_TABLE_ROW);  // a blank row
  // The first cell holds what the text form could misread: outer blanks that look like padding,
  // the bar that parts cells, a backslash, and a newline that would end the row.
  auto* awkward = new RDB_TABLE_ROW{new RDB_TABLE_STRING_ELEMENT(" a|b\\c\nd "), new RDB_TABLE_INT_ELEMENT(-7),
                                    new RDB_TABLE_DOUBLE_ELEMENT(-1, 0)};
  table->add_row(awkward);
  std::string error;
  std::unique_ptr<RDB_OBJECT> back = rdb_from_text(rdb_to_text(*table), &error);
  ASSERT_NE(back, nullptr) << error;
  auto const* read = dynamic_cast<RDB_TABLE_OBJECT const*>(back.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->get_name(), "Pin Checks");
  EXPECT_EQ(read->get_footer(), "Two pins checked");
  EXPECT_EQ(read->get_texts(), table->get_texts());
  // Row 4 follows the heading at 0, the two pins at 1 and 2, and the blank row at 3. With zero
  // decimals, -1 has no point.
  EXPECT_EQ(read->get_texts()[4], (std::vector<std::string>{" a|b\\c\nd ", "-7", "-1"}));
  // The cast succeeds only if the reader rebuilt a typed cell from the Types line instead of
  // keeping plain text.
  auto const* loads = dynamic_cast<RDB_TABLE_INT_ELEMENT const*>(read->get_cell(1, 1));
  ASSERT_NE(loads, nullptr);
  EXPECT_EQ(loads->get_int(), 12);
  auto const* delay = dynamic_cast<RDB_TABLE_DOUBLE_ELEMENT const*>(read->get_cell(2, 2));
  ASSERT_NE(delay, nullptr);
  EXPECT_DOUBLE_EQ(delay->get_double(), 11.5);
  // The Types line says only double, so the count of decimals has to come from the digits written,
  // here 11.50.
  EXPECT_EQ(delay->get_decimals(), 2);
  EXPECT_EQ(rdb_to_text(*read), rdb_to_text(*table));
}

TEST(RdbTable, FoldersNestAndKeepTheirOrder) {
  RDB_FOLDER_OBJECT top("Fitter");
  auto* sub = new RDB_FOLDER_OBJECT("Resource Section");
  top.add_object(sub);
  // The folder takes the table over, so the unique_ptr must let go of it. The raw pointer stays
  // usable while top lives.
  RDB_TABLE_OBJECT* table = pin_table().release();
  sub->add_object(table);
  RDB_TABLE_OBJECT* hidden = rdb_create_table("Not Written");
  // The flag affects writing only: the table is still found in the folder below, but it is absent
  // from the text.
  hidden->set_write_to_ascii(false);
  top.add_object(hidden);
  top.add_object(rdb_create_table("Empty"));
  // With true the outermost folder is dropped from the path.
  EXPECT_EQ(table->get_path(false), "Fitter||Resource Section||Pin Checks");
  EXPECT_EQ(table->get_path(true), "Resource Section||Pin Checks");
  EXPECT_TRUE(rdb_object_exists_in_folder(&top, "Not Written"));
  // The lookup covers a folder's direct objects only; this table lies one level down, in sub.
  EXPECT_FALSE(rdb_object_exists_in_folder(&top, "Pin Checks"));

  std::string error;
  std::unique_ptr<RDB_OBJECT> back = rdb_from_text(rdb_to_text(top), &error);
  ASSERT_NE(back, nullptr) << error;
  auto const* folder = dynamic_cast<RDB_FOLDER_OBJECT const*>(back.get());
  ASSERT_NE(folder, nullptr);
  // Stops the test here on a wrong size, because the lines below index both entries.
  ASSERT_EQ(folder->get_objects().size(), 2u);  // the table not written is left out
  EXPECT_EQ(folder->get_objects()[1]->get_name(), "Empty");
  auto const* read_sub = dynamic_cast<RDB_FOLDER_OBJECT const*>(folder->get_objects()[0].get());
  ASSERT_NE(read_sub, nullptr);
  auto const* read_table = dynamic_cast<RDB_TABLE_OBJECT const*>(read_sub->find_object("Pin Checks"));
  ASSERT_NE(read_table, nullptr);
  EXPECT_EQ(read_table->get_texts(), table->get_texts());
}

TEST(RdbTable, MalformedTextIsRefusedWithItsLine) {
  struct CASE {
    char const* text;
    char const* error;
  };
  std::vector<CASE> const cases = {
      {"Chart: x\n", "line 1: a table, summary or folder expected"},
      {"Table: x\nTypes: string colour\n", "line 2: unknown column type colour"},
      {"Table: x\nTypes: string int\n+--+--+\n| a | b |\n+--+--+\n| c | 1x |\n+--+--+\n",
       "line 6: cell 2 is not of type int"},
      {"Table: x\nTypes: string\n+--+\n| a |\n+--+\n| b | c |\n+--+\n", "line 6: the row has 2 cells"},
      {"Table: x\nTypes: string\n+--+\n| a |\n+--+\n| b |\n", "line 6: closing border expected"},
      {"Folder: f\nTable: x\nTypes:\n", "line 3: \"End folder\" expected"},
      {"Table: \nTypes:\n+\n\n+\n+", "line 4: a row is its cells between bars"},
      {"Table: x\nTypes: string\n+--+\n| a |\n+--+\n| b\n", "line 6: a row is its cells between bars"},
  };
  for (CASE const& c : cases) {
    std::string error;
    EXPECT_EQ(rdb_from_text(c.text, &error), nullptr) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// The writer closes a table of its heading alone at the heading's border; inside a
// folder the next object follows.
TEST(RdbTable, ATableOfItsHeadingAloneReadsBackAsWritten) {
  std::unique_ptr<RDB_TABLE_OBJECT> named(rdb_create_table("Pins"));
  named->add_row(rdb_create_row("Pin", "Count"));
  std::unique_ptr<RDB_TABLE_OBJECT> blank(rdb_create_table("Blank"));
  blank->add_mixed_row(new RDB_TABLE_ROW);
  RDB_FOLDER_OBJECT folder("Fitter");
  RDB_TABLE_OBJECT* first = rdb_create_table("First");
  // Another table follows this one, so the reader must stop at the heading's border and not take
  // the next title for a data row.
  first->add_row(rdb_create_row("Only", "Heading"));
  folder.add_object(first);
  folder.add_object(rdb_create_table("Next"));
  // A braced list needs one common element type, hence the casts to the base class.
  for (RDB_OBJECT const* object : {static_cast<RDB_OBJECT const*>(named.get()), static_cast<RDB_OBJECT const*>(blank.get()),
                                   static_cast<RDB_OBJECT const*>(&folder)}) {
    std::string const text = rdb_to_text(*object);
    std::string error;
    std::unique_ptr<RDB_OBJECT> back = rdb_from_text(text, &error);
    ASSERT_NE(back, nullptr) << text << error;
    EXPECT_EQ(rdb_to_text(*back), text);
  }
}

TEST(RdbTable, RowsMustFitTheTable) {
  std::unique_ptr<RDB_TABLE_OBJECT> table = pin_table();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table->add_row(rdb_create_row("a", "b"))),
            "Error: Column count of the inserted row is different from the table defined value.");
  // Here the cell number counts from 0: "b" falls in the integer column.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table->add_row(rdb_create_row({"a", "b", "c"}))),
            "Cell 1 of the inserted row does not match its column's type");
  table->add_mixed_row(rdb_create_row({"a", "b", "c"}));  // mixed rows keep their kinds
  // Heading, two pins and the mixed row make 4, so the two refused rows left nothing behind.
  EXPECT_EQ(table->get_row_count(), 4u);
  table->set_writable(false);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table->add_row(new RDB_TABLE_ROW)), "is_writable()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RDB_TABLE_INT_ELEMENT(1).set_string("one")), "Not a whole number: one");
}

TEST(RdbTable, HeadingAtTheTopAndRowLookup) {
  std::unique_ptr<RDB_TABLE_OBJECT> table(rdb_create_table("Warnings"));
  table->add_row(rdb_create_row("p1", "Missing I/O standard"));
  // Passing true puts the row at the top, so a heading can be added after the data.
  table->add_row(rdb_create_row("Pin Name", "Reason"), true);
  EXPECT_EQ(table->get_texts(), (TEXTS{{"Pin Name", "Reason"}, {"p1", "Missing I/O standard"}}));
  // The index counts the heading as row 0, so the first data row is 1.
  EXPECT_EQ(table->find_row("p1"), 1);
  EXPECT_EQ(table->find_row("Pin Name"), -1);  // the heading is no row of data
}

TEST(RdbTable, StringElementsAndInstanceCells) {
  RDB_TABLE_STRING_ELEMENT const cell("text");
  EXPECT_EQ(cell.get_string(), "text");
  EXPECT_EQ(cell.get_type(), RDB_COLUMN_STRING);
  HDB_NAME_TABLE names;
  HDB_INSTANCE_NAME* iname = names.get_root()->create_child("top")->create_child("pin");
  std::unique_ptr<RDB_TABLE_ELEMENT> by_path(rdb_create_table_element_from_iname(iname));
  // The path joins the names with a bar and leaves out the root.
  EXPECT_EQ(by_path->get_string(), "top|pin");
  // A given name replaces the path as the cell's text, while the cell still refers to the
  // instance.
  std::unique_ptr<RDB_TABLE_ELEMENT> named(rdb_create_table_element_from_iname(iname, "pin"));
  EXPECT_EQ(named->get_string(), "pin");
  EXPECT_EQ(dynamic_cast<RDB_TABLE_INAME_ELEMENT&>(*named).get_iname(), iname);
  EXPECT_EQ(rdb_create_table_element_from_iname(nullptr), nullptr);
  EXPECT_STRNE(RDB_SCLEAR, RDB_CLR);
}

TEST(RdbReport, PanelsGoToTheCurrentFolder) {
  rdb_clear_report();
  EXPECT_EQ(rdb_get_current_folder(), &rdb_get_report());
  auto* fitter = new RDB_FOLDER_OBJECT("Fitter");
  rdb_get_report().add_object(fitter);
  rdb_set_current_folder(fitter);
  rdb_get_current_folder()->add_object(rdb_create_table("I/O Assignment Warnings"));
  EXPECT_TRUE(rdb_object_exists_in_folder(fitter, "I/O Assignment Warnings"));
  // Null selects the report itself again, so the current folder no longer points at fitter when
  // the report is cleared.
  rdb_set_current_folder(nullptr);
  EXPECT_EQ(rdb_get_current_folder(), &rdb_get_report());
  rdb_clear_report();
  EXPECT_TRUE(rdb_get_report().get_objects().empty());
}

}  // namespace
