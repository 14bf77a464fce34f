// The assignments table: its heading, the rows of a namespace's settings in collection
// order, the kinds it leaves out, the entity cell and its debug lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_rpt_assignment_sys.h"
#include "hdb/hdb_assignment.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_section.h"
#include "msg/msg_system.h"
#include "rdb/rdb_table.h"
#include "rdb/rdb_text.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

using ROW = std::vector<std::string>;

ROW const k_heading = {"Assignment Name", "Value", "Entity", "From", "To"};

// The table's rows below the heading (the heading is added first).
std::vector<ROW> content_rows(HDB_NAMESPACE& ns) {
  RDB_TABLE_OBJECT table("Assignments");
  CUT_RPT_ASSIGNMENT::set_table_header(table);
  CUT_RPT_ASSIGNMENT::set_table_contents(table, ns);
  std::vector<ROW> rows = table.get_texts();
  // The heading is checked in each test that reads rows, so removing the first row cannot silently
  // drop a real one.
  EXPECT_EQ(rows.front(), k_heading);
  rows.erase(rows.begin());
  return rows;
}

// The section hangs below the component's own top section, so its assignments belong to that
// component when the table looks for an owner.
HDB_SECTION* instance_section(HDB_SOURCE_COMPONENT* component) {
  return component->get_top_section()->add_section(HDB_SECTION_TYPE_INSTANCE, "");
}

TEST(CutRptAssignment, ANamespaceWithoutAssignmentsGivesTheHeadingRowOnly) {
  HDB_NAMESPACE ns("rev");
  RDB_TABLE_OBJECT table("Assignments");
  CUT_RPT_ASSIGNMENT::set_table_header(table);
  CUT_RPT_ASSIGNMENT::set_table_contents(table, ns);
  EXPECT_EQ(table.get_texts(), std::vector<ROW>{k_heading});
}

TEST(CutRptAssignment, SomeKindsAreNeverListed) {
  struct CASE {
    ACF_VARIABLE_TYPE_ENUM kind;
    bool listed;
  };
  // The two listed kinds are the control: the same value and target give a row for them and none
  // for the others. The target lands in the To column, and Entity stays empty because the
  // assignment sits on the namespace itself.
  for (CASE const& c : {CASE{ACF_VARIABLE_DESIGN_NOTE, false}, CASE{ACF_VARIABLE_PARTITION_IMPORT_FILE, false},
                        CASE{ACF_VARIABLE_SEARCH_PATH, true}, CASE{ACF_VARIABLE_PARTITION_HIERARCHY, true}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    HDB_NAMESPACE ns("rev");
    HDB_OPTION* assignment = ns.get_assignments().add_assignment(c.kind, "v", "top|a");
    ASSERT_NE(assignment, nullptr);
    std::vector<ROW> const expected =
        c.listed ? std::vector<ROW>{{assignment->get_name(), "v", "", "", "top|a"}} : std::vector<ROW>{};
    EXPECT_EQ(content_rows(ns), expected);
  }
}

TEST(CutRptAssignment, TheEntityCellNamesAVisibleOwningComponentOnly) {
  HDB_NAMESPACE ns("rev");
  ns.get_assignments().add_assignment(ACF_VARIABLE_SEARCH_PATH, "chip");
  ns.get_top_section()
      ->add_section(HDB_SECTION_TYPE_INSTANCE, "")
      ->get_assignments()
      .add_assignment(ACF_VARIABLE_SEARCH_PATH, "chip section", "top|a");
  // The third argument of add_assignment fills the To cell and the fourth the From cell, so the
  // columns come out the other way round: the arguments top|b, top|s are listed as top|s, top|b.
  instance_section(ns.add_source_component("shown"))
      ->get_assignments()
      .add_assignment(ACF_VARIABLE_SEARCH_PATH, "shown", "top|b", "top|s");
  HDB_SOURCE_COMPONENT* hidden = ns.add_source_component("hidden");
  // A hidden name empties the Entity cell and nothing else; the assignment is still listed.
  hidden->set_name_hidden(true);
  instance_section(hidden)->get_assignments().add_assignment(ACF_VARIABLE_SEARCH_PATH, "hidden", "top|c");

  EXPECT_EQ(content_rows(ns), (std::vector<ROW>{{"SEARCH_PATH", "chip", "", "", ""},
                                                {"SEARCH_PATH", "chip section", "", "", "top|a"},
                                                {"SEARCH_PATH", "shown", "shown", "top|s", "top|b"},
                                                {"SEARCH_PATH", "hidden", "", "", "top|c"}}));
}

// The component's assignment is made first and its name sorts first: it still comes last.
TEST(CutRptAssignment, CollectingReplacesTheListAndPutsComponentsAfterSections) {
  HDB_NAMESPACE ns("rev");
  HDB_OPTION* of_component = instance_section(ns.add_source_component("a_component"))
                                 ->get_assignments()
                                 .add_assignment(ACF_VARIABLE_DESIGN_NOTE, "a", "top|a");
  HDB_OPTION* in_section = ns.get_top_section()
                               ->add_section(HDB_SECTION_TYPE_INSTANCE, "")
                               ->get_assignments()
                               .add_assignment(ACF_VARIABLE_SEARCH_PATH, "z", "top|z");
  HDB_OPTION* on_chip = ns.get_assignments().add_assignment(ACF_VARIABLE_PARTITION_HIERARCHY, "y");

  // The list starts with two real entries: appending would give five, replacing gives three. The
  // component's entry is a design note and is collected all the same, so leaving kinds out is the
  // work of set_table_contents, not of this call.
  std::vector<HDB_ASSIGNMENT*> collected{in_section, of_component};
  CUT_RPT_ASSIGNMENT::collect_assignments(ns, collected);
  EXPECT_EQ(collected, (std::vector<HDB_ASSIGNMENT*>{on_chip, in_section, of_component}));
}

TEST(CutRptAssignment, DebugLinesAreOfLevelThree) {
  std::string const lines[] = {"Debug (CUT): Collect all assignments from HDB_NS SECTIONS\n",
                               "Debug (CUT): Collect all assignments from HDB_NS SOURCE_COMPONENTS\n",
                               "Debug (CUT): set_table_header\n"};
  for (char const* modules : {"CUT:3", "CUT:2"}) {
    SCOPED_TRACE(modules);
    msg_initialize();
    std::string output;
    {
      CFG_TEST_VALUE const debug("debug_msg_modules", modules);
      // The setting takes effect when the debug settings are reloaded, so changing the value needs
      // a reload, and so does the end of its scope below; otherwise the level would carry over
      // into the next pass.
      msg_reload_debug_settings();
      HDB_NAMESPACE ns("rev");
      RDB_TABLE_OBJECT table("Assignments");
      output = stdout_of([&] {
        // An empty namespace is enough, since the collecting lines are printed whether or not
        // anything is found.
        std::vector<HDB_ASSIGNMENT*> collected;
        CUT_RPT_ASSIGNMENT::collect_assignments(ns, collected);
        CUT_RPT_ASSIGNMENT::set_table_header(table);
      });
    }
    msg_reload_debug_settings();
    bool const on = std::string(modules) == "CUT:3";
    EXPECT_EQ(output, on ? lines[0] + lines[1] + lines[2] : std::string());
  }
}

// The caller files the table in the report's current folder; the report's text shows it.
TEST(CutRptAssignment, TheTableFiledInTheReportReadsAsTheCheckedInText) {
  HDB_NAMESPACE ns("rev");
  ns.get_assignments().add_assignment(ACF_VARIABLE_SEARCH_PATH, "/lib/ip");
  // Six assignments are made in this test and this one is left out, so the filed table has five
  // rows below its heading.
  ns.get_assignments().add_assignment(ACF_VARIABLE_DESIGN_NOTE, "left out");
  ns.get_top_section()
      ->add_section(HDB_SECTION_TYPE_INSTANCE, "")
      ->get_assignments()
      .add_assignment(ACF_VARIABLE_PARTITION_HIERARCHY, "pr_a", "top|pr_a");
  instance_section(ns.add_source_component("top"))
      ->get_assignments()
      .add_assignment(ACF_VARIABLE_SEARCH_PATH, "ip", "top|u|q", "top|clk");
  instance_section(ns.add_source_component("sub"))
      ->get_assignments()
      .add_assignment(ACF_VARIABLE_PARTITION_HIERARCHY, "pr_b", "top|sub");
  HDB_SOURCE_COMPONENT* hidden = ns.add_source_component("ip_core");
  hidden->set_name_hidden(true);
  instance_section(hidden)->get_assignments().add_assignment(ACF_VARIABLE_SEARCH_PATH, "/ip/core", "top|ip");

  // The report is shared by the process. It is cleared first so that the text holds this table
  // alone, and again once the text is written, so that later tests do not find the table in it.
  rdb_clear_report();
  RDB_TABLE_OBJECT* table = rdb_create_table("Assignments");
  CUT_RPT_ASSIGNMENT::set_table_header(*table);
  CUT_RPT_ASSIGNMENT::set_table_contents(*table, ns);
  // Creating the table does not file it; it has to be added to the current folder before the text
  // is written.
  rdb_get_current_folder()->add_object(table);
  std::ostringstream text;
  rdb_write_text(text, rdb_get_report());
  rdb_clear_report();
  EXPECT_EQ(text.str(), read_file_text(KORVANE_TEST_DATA "/rdb/assignments_table.txt"));
}

}  // namespace
