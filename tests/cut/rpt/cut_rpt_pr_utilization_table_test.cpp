// The partial-reconfiguration utilisation table: its rows and labels, the regions'
// columns with and without their sub-blocks against what their areas offer, and the
// entry over a design's netlist.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cmp/cmp_facade.h"
#include "current_device.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_entity_utilization_tables.h"
#include "cut_rpt_entity_utilization_tables_pr.h"
#include "dev/dev_device.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "rdb/rdb_text.h"
#include "temp_dir.h"
#include "test_compilation.h"
#include "utilization_table_fixture.h"

namespace {

using ROW = std::vector<std::string>;
using TEXTS = std::vector<ROW>;

// The row of the table whose first cell is the label, in the include section (the
// first) or the exclude section (the second).
ROW row_of(RDB_TABLE_OBJECT const* table, std::string const& label, bool exclude = false) {
  // Many labels stand once in each section, so the exclude row is the second match. A label found
  // in one section only is looked up without the flag; asking for its second match gives the empty
  // row, as an unknown label does, and the comparison then fails with readable texts.
  bool seen = false;
  for (ROW const& row : table->get_texts())
    if (!row.empty() && row.front() == label) {
      if (!exclude || seen) return row;
      seen = true;
    }
  return {};
}

// An availability row of a region, by element kind.
struct AVAILABILITY {
  // Indexed by element kind and sized to reach DEV_ELEMENT_MAC_B, so the other three kinds must
  // number below it. Kinds not set here offer 0.
  AVAILABILITY(int labs, int memory_blocks, int dsp_blocks, int dsp_blocks_b) : row(DEV_ELEMENT_MAC_B + 1, 0) {
    row[DEV_ELEMENT_LAB] = labs;
    row[DEV_ELEMENT_MEDIUM_EAB] = memory_blocks;
    row[DEV_ELEMENT_MAC] = dsp_blocks;
    row[DEV_ELEMENT_MAC_B] = dsp_blocks_b;
  }
  // The filler gets a bare pointer to these values, so the object has to live until the call is
  // over.
  std::vector<int> row;
};

// One row of a filler's grid per shown column, so it must be asked while the test's SHOWN_COLUMNS
// is in force.
int shown_count() {
  int count = 0;
  for (USAGE::USAGE_AND_NAME const& column : USAGE::m_usage_and_names_array) count += column.used;
  return count;
}

// The cells a grid filler gives the region of that column, a text per shown column.
template <class FILL>
ROW column_of(FILL fill, int column = 0) {
  // A filler writes at its region's own index, so the grid needs column + 1 columns even though
  // only the last is read back.
  KTL_2D_ARRAY<std::string> grid(shown_count(), column + 1, "");
  fill(grid);
  ROW cells;
  for (int r = 0; r < grid.num_rows(); ++r) cells.push_back(grid(r, column));
  return cells;
}

// Runs the include filler directly, without the table around it, so a test can choose the
// availability numbers instead of taking them from a device.
ROW include_cells(HIERARCHY& h, REGION const& region, AVAILABILITY const& available,
                  CUT_RPT_REPORT_MODE mode = CUT_RPT_REPORT_MODE_ALMS_NEEDED) {
  return column_of([&](KTL_2D_ARRAY<std::string>& grid) {
    generate_resource_usage(&h.manager, region, grid, 0, mode, available.row.data());
  });
}

TEST(CutRptPrTable, WithoutRegionsEveryRowKeepsItsLabelAndPlace) {
  SHOWN_COLUMNS const shown({USAGE::CUT_ALMS_FINAL, USAGE::CUT_M20KS, USAGE::CUT_DSP_BLOCKS_FINAL});
  HIERARCHY h;
  h.enter({});
  RDB_TABLE_OBJECT const* table = h.table({});
  ASSERT_NE(table, nullptr);
  // Rows differ in length: the spacer rows have no cell at all, and the path row may hold several
  // cells for one region.
  EXPECT_TRUE(table->get_uneven_rows());
  ROW const resources = {"    [A] ALMs used in final placement", "M20Ks", "    [A] DSP Blocks used in final placement"};
  TEXTS expected = {{"Statistic"}, {"Hierarchical Path"}, {}, {"Boundary Ports"}, {"    Input Ports"},
                    {"    Output Ports"}, {}, {"Include Partial Reconfigurable Sub-blocks"}};
  for (std::string const& label : resources) expected.push_back({label});
  // The total is flush left in the include section and indented in the exclude section, so these
  // two labels differ while the five below them repeat.
  for (char const* label : {"Total Preserved Core Logic", "    Preserved Dedicated Logic Registers",
                            "    Preserved Combinational ALUTs", "    Preserved M20Ks",
                            "    Preserved ALMs used for memory", "    Preserved DSP Blocks"})
    expected.push_back({label});
  expected.push_back({});
  expected.push_back({"Exclude Partial Reconfigurable Sub-blocks"});
  for (std::string const& label : resources) expected.push_back({label});
  for (char const* label : {"    Total Preserved Core Logic", "    Preserved Dedicated Logic Registers",
                            "    Preserved Combinational ALUTs", "    Preserved M20Ks",
                            "    Preserved ALMs used for memory", "    Preserved DSP Blocks"})
    expected.push_back({label});
  EXPECT_EQ(table->get_texts(), expected);
}

TEST(CutRptPrTable, EachEntityNameTakesACellOfTheHierarchicalPathRow) {
  SHOWN_COLUMNS const shown({USAGE::CUT_M20KS});
  HIERARCHY h;
  h.enter({"top|a"});
  REGION first = h.region("pr_a", {"top|a"});
  // Three names, the middle one empty, fill three cells, and the empty one is written as a bare
  // bar. The second region's path therefore lands in the fifth cell and not under its own heading.
  first.m_entity_names = {"top|a", "", "top|b"};
  REGION const second = h.region("pr_c", {"top|c"});
  RDB_TABLE_OBJECT const* table = h.table({first, second});
  TEXTS const texts = table->get_texts();
  EXPECT_EQ(texts[0], (ROW{"Statistic", "pr_a", "pr_c"}));
  EXPECT_EQ(texts[1], (ROW{"Hierarchical Path", "top|a", "|", "top|b", "top|c"}));
  // A section heading gets an empty cell for each region, so its row is as long as the statistic
  // rows.
  EXPECT_EQ(row_of(table, "Include Partial Reconfigurable Sub-blocks"),
            (ROW{"Include Partial Reconfigurable Sub-blocks", "", ""}));
  EXPECT_EQ(row_of(table, "Boundary Ports"), (ROW{"Boundary Ports", "0", "0"})) << "regions without netlists";
}

// The table skips an instance the hierarchy does not know; a filler called directly with such a
// root raises an internal error instead.
TEST(CutRptPrTable, ARegionOfUnknownInstancesCountsNothingAgainstItsRectangles) {
  CURRENT_DEVICE const device;
  SHOWN_COLUMNS const shown({USAGE::CUT_M20KS, USAGE::CUT_DSP_BLOCKS_FINAL});
  HIERARCHY h;
  h.enter({"top|known"});
  h.total("top|known")[USAGE::CUT_M20KS] = 3;
  REGION whole_area = h.region("whole_area", {"top|unknown"});
  // Larger than the device, so it should offer as much as the device has; the negative rectangle
  // further down touches no element.
  whole_area.m_rectangles = {{0, 0, 100000, 100000}};
  REGION empty_area = h.region("empty_area", {"top|unknown", "top|known"});
  empty_area.m_rectangles = {{-10, -10, -5, -5}};
  RDB_TABLE_OBJECT const* table = h.table({whole_area, empty_area});
  int const blocks = CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_MEDIUM_EAB);
  int const dsps = CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_MAC);
  // Without these checks a device lacking such blocks would make both regions offer nothing, and
  // the comparison would no longer tell them apart.
  ASSERT_GT(blocks, 0);
  ASSERT_GT(dsps, 0);
  // With nothing on offer, the M20K count stands alone, while the DSP row keeps its form and reads
  // 0 / 0.
  EXPECT_EQ(row_of(table, "M20Ks"), (ROW{"M20Ks", create_usage_text(0, blocks), "3"}))
      << "the empty area offers nothing; the known instance still counts";
  EXPECT_EQ(row_of(table, "    [A] DSP Blocks used in final placement", true),
            (ROW{"    [A] DSP Blocks used in final placement", create_usage_text(0, dsps), "0 / 0"}));
}

// Without rectangles a region is the whole device and is bounded by the larger DSP kind, the 40 of
// 24 and 40. With a rectangle the two kinds of its row are added, 24 + 6 = 30. Percentages are
// cut, not rounded: 3 / 40 is 7.5 and prints as 7.
TEST(CutRptPrTable, TheWholeDeviceBoundsTheDspRowsByTheLargerKindAnAreaByBoth) {
  CURRENT_DEVICE const device;
  SHOWN_COLUMNS const shown({USAGE::CUT_DSP_BLOCKS});
  give_element(DEV_ELEMENT_MAC, 24);
  give_element(DEV_ELEMENT_MAC_B, 40);
  HIERARCHY h;
  h.enter({"top|p"});
  h.total("top|p")[USAGE::CUT_DSP_BLOCKS] = 3;
  REGION const whole_device = h.region("whole", {"top|p"});
  REGION area = whole_device;
  // Having a rectangle is what counts here; the numbers come from the availability row and not
  // from its corners.
  area.m_rectangles = {{0, 0, 10, 10}};
  AVAILABILITY const in_area(0, 0, 24, 6);
  EXPECT_EQ(include_cells(h, whole_device, in_area), ROW{"3 / 40 ( 7 % )"}) << "the row is not read";
  EXPECT_EQ(include_cells(h, area, in_area), ROW{"3 / 30 ( 10 % )"});
}

// The two instances are added: ALMs 6.25 * 2 = 12.5 of 40 LABs * 10 = 400, and registers 12 * 2 =
// 24 of 400 * 2 = 800. LUT registers include the unavailable ones, (1.5 + 2.5) * 2 = 8. The 8
// final DSP blocks split into 7 needed and 1 recoverable. Depth is the one figure not added.
TEST(CutRptPrTable, CellsFollowTheirColumnsRules) {
  CURRENT_DEVICE const device;  // 10 ALMs a LAB, 2 registers an ALM
  SHOWN_COLUMNS const shown({USAGE::CUT_ALUTS, USAGE::CUT_ALMS_FINAL, USAGE::CUT_ALMS_FOR_MEMORY, USAGE::CUT_LUT_REGS,
                             USAGE::CUT_DEDICATED_LOGIC_REGS, USAGE::CUT_M20KS, USAGE::CUT_DSP_BLOCKS_NEEDED,
                             USAGE::CUT_DSP_BLOCKS_RECOVERABLE, USAGE::CUT_MAX_DEPTH});
  HIERARCHY h;
  h.enter({"top|a", "top|b"});
  for (char const* root : {"top|a", "top|b"}) {
    USAGE& t = h.total(root);
    t[USAGE::CUT_CLASSIC_COMB_ALUTS] = 2.5f;
    t[USAGE::CUT_ALMS_FINAL] = 6.25f;
    t[USAGE::CUT_ALMS_FOR_MEMORY] = 0.75f;
    t[USAGE::CUT_LUT_REGS] = 1.5f;
    t[USAGE::CUT_UNAVAILABLE_LUT_REG_ALUTS] = 2.5f;
    t[USAGE::CUT_DEDICATED_LOGIC_REGS] = 12;
    t[USAGE::CUT_M20KS] = 5;
    t[USAGE::CUT_PACKED_M4KS] = 1.5f;
    t[USAGE::CUT_DSP_BLOCKS_FINAL] = 4;
    t[USAGE::CUT_DSP_BLOCKS_RECOVERABLE] = 1.5f;
  }
  // Different depths, so that the larger, 7, can be told from the sum, 11.
  h.total("top|a")[USAGE::CUT_MAX_DEPTH] = 7;
  h.total("top|b")[USAGE::CUT_MAX_DEPTH] = 4;
  REGION region = h.region("pr", {"top|a", "top|b"});
  region.m_rectangles = {{0, 0, 1, 1}};
  EXPECT_EQ(include_cells(h, region, AVAILABILITY(40, 20, 10, 0)),
            (ROW{"5", "12.5 / 400 ( 3 % )", "1.5", "8", "24 / 800 ( 3 % )", "9 / 20 ( 45 % )", "7 / 10 ( 70 % )",
                 "1 / 10 ( 10 % )", "7"}));
}

// In this mode the row labelled as needed carries the final count, 5 and not 3, and the
// recoverable and unavailable rows say that they do not apply.
TEST(CutRptPrTable, ModeOneShowsTheFinalAlmsAndNoEstimates) {
  SHOWN_COLUMNS const shown({USAGE::CUT_ALMS_NEEDED, USAGE::CUT_ALMS_FINAL, USAGE::CUT_ALMS_RECOVERABLE,
                             USAGE::CUT_ALMS_UNAVAILABLE});
  HIERARCHY h;
  h.enter({"top|p"});
  h.total("top|p")[USAGE::CUT_ALMS_NEEDED] = 3;
  h.total("top|p")[USAGE::CUT_ALMS_FINAL] = 5;
  h.total("top|p")[USAGE::CUT_ALMS_RECOVERABLE] = 1;
  RDB_TABLE_OBJECT const* table = h.table({h.region("pr", {"top|p"})}, CUT_RPT_REPORT_MODE_ALMS_USED);
  std::string const recoverable = std::string("    ") + RDB_LU_ALM_RECOVERABLE;
  std::string const unavailable = std::string("    ") + RDB_LU_ALM_UNAVAILABLE;
  // The note is part of the label after a line break, so a lookup has to include it. The two
  // sections carry different notes, which makes each label unique and lets row_of find the exclude
  // rows without its flag.
  std::string const include_note = std::string("\n") + RDB_BBIC_REPORT_SECTION_NOT_SHOWN;
  std::string const exclude_note = "\n--Resource count not available due to fast preservation";
  EXPECT_EQ(row_of(table, RDB_LU_ALM_NEEDED), (ROW{RDB_LU_ALM_NEEDED, "5.0"}));
  EXPECT_EQ(row_of(table, recoverable + include_note), (ROW{recoverable + include_note, RDB_NOT_APPLICABLE}));
  EXPECT_EQ(row_of(table, unavailable + include_note), (ROW{unavailable + include_note, RDB_NOT_APPLICABLE}));
  EXPECT_EQ(row_of(table, recoverable + exclude_note), (ROW{recoverable + exclude_note, RDB_NOT_APPLICABLE}));
  EXPECT_EQ(row_of(table, unavailable + exclude_note), (ROW{unavailable + exclude_note, RDB_NOT_APPLICABLE}));

  // The same counts in the default mode: the needed row shows its own count again, and the
  // recoverable label has no note.
  RDB_TABLE_OBJECT const* mode_0 = h.table({h.region("pr", {"top|p"})});
  EXPECT_EQ(row_of(mode_0, RDB_LU_ALM_NEEDED), (ROW{RDB_LU_ALM_NEEDED, "3.0"}));
  EXPECT_EQ(row_of(mode_0, recoverable), (ROW{recoverable, "1.0"}));
}

// A partition whose black box holds the netlist of a second partition: the parent's
// region at top|p, the sub-block's at its two instances top|p|s and top|q.
struct PARENT_AND_SUB_BLOCK : HIERARCHY {
  // The base and the parent netlist are complete when this body runs, so a box can be created in
  // the parent here.
  PARENT_AND_SUB_BLOCK() {
    sub = parent.create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox()->create_child_netlist();
    enter({"top|p", "top|p|s", "top|q"});
  }
  // The parent is region 0 and the sub-block region 1. The fillers' column numbers and the rows of
  // the availability array follow this order.
  std::vector<REGION> regions() { return {region("parent", {"top|p"}, &parent), region("sub", {"top|p|s", "top|q"}, sub)}; }
  CDB_ATOM_NETLIST parent;
  CDB_ATOM_NETLIST* sub;
};

TEST(CutRptPrTable, ASubBlocksCountsAndAreaAreTakenOffTheCountsNeverBelowZero) {
  SHOWN_COLUMNS const shown({USAGE::CUT_M20KS, USAGE::CUT_DSP_BLOCKS_FINAL, USAGE::CUT_MAX_DEPTH});
  PARENT_AND_SUB_BLOCK h;
  h.total("top|p") [USAGE::CUT_M20KS] = 4;
  h.total("top|p")[USAGE::CUT_DSP_BLOCKS_FINAL] = 3;
  h.total("top|p")[USAGE::CUT_MAX_DEPTH] = 5;
  // The same counts at both instances, so a sum over the two is twice the count of one. The
  // instance at top|q lies outside the parent's path, yet its counts are taken off the parent's as
  // well.
  for (char const* root : {"top|p|s", "top|q"}) {
    h.total(root)[USAGE::CUT_M20KS] = 1;
    h.total(root)[USAGE::CUT_DSP_BLOCKS_FINAL] = 2;
    h.total(root)[USAGE::CUT_MAX_DEPTH] = 2;
  }
  std::vector<REGION> regions = h.regions();
  for (REGION& region : regions) region.m_rectangles = {{0, 0, 1, 1}};
  // One row per region and one column per element kind: the exclude filler needs the sub-block's
  // row as well, to take its area off the parent's.
  KTL_2D_ARRAY<int> available(2, DEV_ELEMENT_MAC_B + 1, 0);
  available(0, DEV_ELEMENT_MEDIUM_EAB) = 10;
  available(1, DEV_ELEMENT_MEDIUM_EAB) = 4;
  available(0, DEV_ELEMENT_MAC) = 3;
  available(1, DEV_ELEMENT_MAC) = 4;
  CUT_PARTITION_SUB_BLOCKS sub_blocks;
  CUT_PARTITION_COUNTERS counters;
  // Has to run first: it fills the map in which the exclude filler looks up the sub-blocks of a
  // region's netlist. Its counters are not used further here.
  generate_partition_statistics(regions, sub_blocks, counters);
  ROW const cells = column_of([&](KTL_2D_ARRAY<std::string>& grid) {
    generate_resource_usage_exclude_PR_sub_block(&h.manager, regions, regions[0], sub_blocks, grid, 0,
                                                 CUT_RPT_REPORT_MODE_ALMS_NEEDED, available);
  });
  // 4 - 2 of 10 - 4 blocks; 3 - 4 is none, of 3 - 4 DSP blocks (the sub-block's area
  // taken off once); depth 5 - 2 - 2.
  EXPECT_EQ(cells, (ROW{"2 / 6 ( 33 % )", "0 / -1 ( 0 % )", "1"}));
  // Region 1 writes into column 1, hence the 1 handed to column_of, which makes the grid two
  // columns wide.
  ROW const sub_cells = column_of(
      [&](KTL_2D_ARRAY<std::string>& grid) {
        generate_resource_usage_exclude_PR_sub_block(&h.manager, regions, regions[1], sub_blocks, grid, 1,
                                                     CUT_RPT_REPORT_MODE_ALMS_NEEDED, available);
      },
      1);
  // Counts of the two instances are added, 1 + 1 = 2 of 4 and 2 + 2 = 4 of 4, while the depth is
  // the larger of 2 and 2.
  EXPECT_EQ(sub_cells, (ROW{"2 / 4 ( 50 % )", "4 / 4 ( 100 % )", "2"})) << "without sub-blocks of its own";
}

TEST(CutRptPrTable, AFillersRootTheManagerDoesNotKnowIsAnInternalError) {
  SHOWN_COLUMNS const shown({USAGE::CUT_M20KS});
  HIERARCHY h;
  h.enter({});
  REGION const region = h.region("pr", {"top|unknown"});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(include_cells(h, region, AVAILABILITY(0, 0, 0, 0))), "curr_node != nullptr");
}

// The same four kinds that AVAILABILITY sets; a kind missing from the filter would have no figure
// to set a count against. The set has no order, so only membership is compared.
TEST(CutRptPrTable, TheElementKindsOfTheRegions) {
  EXPECT_EQ(utilization_element_filter(), (std::unordered_set<DEV_ELEMENT_ENUM>{
                                              DEV_ELEMENT_LAB, DEV_ELEMENT_MEDIUM_EAB, DEV_ELEMENT_MAC, DEV_ELEMENT_MAC_B}));
}

// A missing netlist is answered with a null pointer and not with an internal error, so a caller
// has to test the result before filing it.
TEST(CutRptPrTable, WithoutADesignNetlistThereIsNoTable) {
  CMP_FACADE facade{"/nonexistent/chip", ""};
  CUT_RPT_UTILITY report(&facade);
  EXPECT_EQ(report.collect_partial_reconfiguration_utilization_table_fractional("PR", {}, false, false,
                                                                                CUT_RPT_REPORT_MODE_ALMS_NEEDED),
            nullptr);
}

// A design of two partitions: top|p, modifiable, of four logic cells and two
// registers, whose black box top|p|s holds the preserved sub-block of three registers,
// a RAM block and two ports; each partition's region has an area of its own.
struct PR_DESIGN {
  // The builder works on the compilation's netlist and names, so the compilation has to be built
  // before it.
  PR_DESIGN() : compilation(DEV_FAMILY_WYVREL), n(compilation.netlist(), compilation.names()) {
    compilation.facade().set_family(DEV_FAMILY_WYVREL);
    CDB_ATOM_BLACKBOX* p_box = n.at_path(compilation.netlist()->create_node(CDB_ATOM_HIER_BLACKBOX_ENUM), "top|p")->as_blackbox();
    parent = p_box->create_child_netlist();
    for (char const* path : {"top|p|l0", "top|p|l1", "top|p|l2", "top|p|l3"})
      n.at_path(parent->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), path);
    for (char const* path : {"top|p|r0", "top|p|r1"}) n.at_path(parent->create_node(CDB_ATOM_WYVREL_FF_ENUM), path);
    CDB_ATOM_BLACKBOX* s_box = n.at_path(parent->create_node(CDB_ATOM_HIER_BLACKBOX_ENUM), "top|p|s")->as_blackbox();
    // The ports bring the child netlist with them, so it is fetched below and not created; the
    // parent's box has no ports and creates its own.
    s_box->create_input_port(DB_DATA_IN);
    s_box->create_output_port(DB_DATA_OUT);
    sub = s_box->get_child_netlist();
    for (char const* path : {"top|p|s|r0", "top|p|s|r1", "top|p|s|r2"})
      n.at_path(sub->create_node(CDB_ATOM_WYVREL_FF_ENUM), path);
    n.at_path(sub->create_node(CDB_ATOM_WYVREL_RAM_ENUM), "top|p|s|ram");
    // This makes the sub-block the preserved partition, so the parent's include shares take in its
    // atoms while the exclude shares leave them out.
    sub->set_modifiable(false);
  }
  std::vector<REGION> regions() {
    REGION p, s;
    p.m_region_name = "pr_parent";
    p.m_netlist = parent;
    p.populate_from_hdb_instance_names({compilation.names()->create_path("top|p")});
    p.m_rectangles = {{0, 0, 20, 20}};
    s.m_region_name = "pr_sub";
    s.m_netlist = sub;
    s.populate_from_hdb_instance_names({compilation.names()->create_path("top|p|s")});
    // Lies within the parent's 20 by 20 rectangle, as a sub-block's area is taken off its parent's
    // in the exclude section.
    s.m_rectangles = {{0, 0, 10, 10}};
    return {p, s};
  }
  // Declared ahead of the builder because members are built in this order and the builder's
  // initialiser already uses it.
  TEST_COMPILATION compilation;
  NETLIST_BUILDER n;
  CDB_ATOM_NETLIST* parent;
  CDB_ATOM_NETLIST* sub;
};

TEST(CutRptPrTable, TheTableAStageFilesReadsAsCheckedIn) {
  // The clusterer stored no locations and the placer none: the table does not hang on
  // what earlier tests of the process left in the stores.
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, false, false);
  CUT_RPT_ATOM_LOCATIONS::unset_placer_stored_block_locations();
  SHOWN_COLUMNS const from_none({});  // the family's column rules alone choose the columns
  PR_DESIGN design;
  CUT_RPT_UTILITY report(&design.compilation.facade());
  // The report is shared by the process and written out whole below, so a table left by an earlier
  // test would appear in the text.
  rdb_clear_report();
  RDB_TABLE_OBJECT* table = report.collect_partial_reconfiguration_utilization_table_fractional(
      "Partial Reconfiguration Utilization", design.regions(), false, false, CUT_RPT_REPORT_MODE_ALMS_NEEDED);
  ASSERT_NE(table, nullptr);
  // The call only returns the table; it has to be filed in the current folder to be part of the
  // report that is written.
  rdb_get_current_folder()->add_object(table);
  std::ostringstream text;
  rdb_write_text(text, rdb_get_report());
  // The whole text is compared, so a change of label, spacing, column choice or figure shows here
  // and needs the checked-in file to change with it.
  EXPECT_EQ(text.str(), read_file_text(std::string(KORVANE_TEST_DATA) + "/rpt/pr_utilization_table.txt"));
  // Leaves no table behind for later tests that write out the report.
  rdb_clear_report();
}

}  // namespace
