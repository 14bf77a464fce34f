// The region utilisation table: its labels and cells per region, the placement rows,
// the ports and connections rows, and the entry over a design's netlist.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cmp/cmp_facade.h"
#include "current_device.h"
#include "cut_debug_output.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_entity_utilization_tables_pr.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "rdb/rdb_text.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "test_compilation.h"
#include "utilization_table_fixture.h"

namespace {

using ROW = std::vector<std::string>;
using TEXTS = std::vector<ROW>;

// Gives the first row that begins with the label. Empty rows are passed over because tables use
// them as separators, and front() on an empty row is undefined. No match gives an empty row, so a
// comparison with ROW{} asserts that the label is absent.
ROW row_of(RDB_TABLE_OBJECT const* table, std::string const& label) {
  for (ROW const& row : table->get_texts())
    if (!row.empty() && row.front() == label) return row;
  return {};
}

// Sets the name and a borrowed netlist pointer, which may be null. The record has no root
// instances and no rectangles, which is enough for the port, connection and placement rows.
REGION region_of(std::string const& name, CDB_ATOM_NETLIST* netlist) {
  REGION region;
  region.m_region_name = name;
  region.m_netlist = netlist;
  return region;
}

TEXTS ports_rows(std::vector<REGION> const& regions) {
  RDB_TABLE_OBJECT table("ports");
  // The rows differ in length: a blank separator, a heading alone, and labels followed by one
  // count per region.
  table.set_uneven_rows(true);
  generate_ports_rows(table, regions);
  return table.get_texts();
}

TEST(CutRptRegionPorts, WithoutRegionsTheFourRowsStayWithoutCounts) {
  EXPECT_EQ(ports_rows({}), (TEXTS{{}, {"Partition Ports"}, {"    -- Input Ports"}, {"    -- Output Ports"}}));
}

// Three inputs and the port that is both make 4 inputs. That port is not counted again as an
// output, so 2 outputs remain. The two ports of the black box belong to the box and add nothing.
TEST(CutRptRegionPorts, EachPortCountsOnceInputFirstAndNotInsideItsBlackBoxes) {
  CDB_ATOM_NETLIST netlist;
  for (int i = 0; i < 3; ++i) port(netlist, true, false);
  for (int i = 0; i < 2; ++i) port(netlist, false, true);
  port(netlist, true, true);
  CDB_ATOM_BLACKBOX* box = netlist.create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox();
  box->create_input_port(DB_DATA_IN);
  box->create_output_port(DB_DATA_OUT);
  CDB_ATOM_NETLIST empty;
  TEXTS const rows = ports_rows({region_of("a", &netlist), region_of("b", &empty)});
  EXPECT_EQ(rows[2], (ROW{"    -- Input Ports", "4", "0"}));
  EXPECT_EQ(rows[3], (ROW{"    -- Output Ports", "2", "0"}));

  CUT_PARTITION_SUB_BLOCKS sub_blocks;
  CUT_PARTITION_COUNTERS counters;
  // The statistics count in another way than the rows above: the port that goes both ways is in
  // both directions' counters, so 4 and 3 add up to 7 although there are 6 ports.
  generate_partition_statistics({region_of("a", &netlist)}, sub_blocks, counters);
  EXPECT_EQ(counters[&netlist]["bp_count"], 6);
  EXPECT_EQ(counters[&netlist]["iport_count"], 4);
  EXPECT_EQ(counters[&netlist]["oport_count"], 3);
}

// Here the netlist is the box's child, so the box's boundary ports are the region's own. The plain
// input and the bidirectional one make 2 inputs, and the two indexes of the output type make 2
// outputs.
TEST(CutRptRegionPorts, PortAtomsOfABoxAnswerTheirDirectionFromTheirView) {
  CDB_ATOM_NETLIST top;
  CDB_ATOM_BLACKBOX* box = top.create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox();
  box->create_input_port(DB_DATA_A);
  box->create_input_port(DB_DATA_B)->create_input_term(CDB_ATOM_BOUNDARY_PORT::INSIDE_INPUT_PORT);  // bidirectional
  box->create_output_port(DB_DATA_OUT);
  box->create_output_port(DB_DATA_OUT, 1);
  TEXTS const rows = ports_rows({region_of("child", box->get_child_netlist())});
  EXPECT_EQ(rows[2], (ROW{"    -- Input Ports", "2"}));
  EXPECT_EQ(rows[3], (ROW{"    -- Output Ports", "2"}));
}

// Two regions, each a black box's child netlist below the top; connections cross
// between them through box ports.
struct TWO_REGIONS {
  // The builder n is declared below but is already constructed when this body runs. The loop goes
  // by reference to the pointers, because it has to fill the array, which has no values before.
  TWO_REGIONS() {
    for (CDB_ATOM_BLACKBOX*& box : boxes) box = n.top()->create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox();
    boxes[0]->create_child_netlist();
    boxes[1]->create_child_netlist();
  }
  CDB_ATOM_NETLIST* inside(int r) const { return boxes[r]->get_child_netlist(); }
  // A negative number picks the top netlist, which places an atom outside both regions.
  CDB_ATOM_NODE* atom(int r, CDB_ATOM_TYPE type) { return (r < 0 ? n.top() : inside(r))->create_node(type); }
  // The source's output drives the sink's input through the boxes' ports.
  void cross(CDB_ATOM_OTERM* source, int from, CDB_ATOM_ITERM* sink, int to) {
    // Both ports of a crossing share one index, and the counter then moves on, so a further
    // crossing between the same boxes gets ports of its own. Tests that create ports by hand use
    // 99 to keep clear of these.
    unsigned short const index = next_index++;
    CDB_ATOM_BOUNDARY_PORT* out = boxes[from]->create_output_port(DB_DATA_OUT, index);
    CDB_ATOM_BOUNDARY_PORT* in = boxes[to]->create_input_port(DB_DATA_IN, index);
    // The path takes three connections, because each box port has a side facing in and a side
    // facing out: source to the first port inside its box, port to port at the top, then the
    // second port to the sink inside the other box.
    NETLIST_BUILDER::connect(source, out->get_inside_iterm());
    NETLIST_BUILDER::connect(out->get_box_oterm(), in->get_box_iterm());
    NETLIST_BUILDER::connect(in->get_inside_oterm(), sink);
  }
  std::vector<REGION> regions() { return {region_of("r0", inside(0)), region_of("r1", inside(1))}; }
  TEXTS rows(std::vector<REGION> const& regions) {
    RDB_TABLE_OBJECT table("connections");
    table.set_uneven_rows(true);
    generate_connections_rows(&table, n.top(), regions);
    return table.get_texts();
  }
  TEXTS rows() { return rows(regions()); }

  NETLIST_BUILDER n;
  CDB_ATOM_BLACKBOX* boxes[2];
  unsigned short next_index = 0;
};

// The count rows of a connections table by label, the external rows by region name.
ROW counts_of(TEXTS const& rows, std::string const& label) {
  // The label is cut off, leaving one count per region. A label that is not found gives an empty
  // row, which differs from a row of zeros, so a misspelt label fails the comparison.
  for (ROW const& row : rows)
    if (!row.empty() && row.front() == label) return ROW(row.begin() + 1, row.end());
  return {};
}

TEST(CutRptRegionConnections, WithoutRegionsTheTwelveFixedRowsAreAppended) {
  TWO_REGIONS t;
  // The rows under External Connections are one per region, so without regions the heading comes
  // last and the fixed rows are left alone.
  EXPECT_EQ(t.rows({}), (TEXTS{{},
                               {"Connections"},
                               {"    -- Input Connections"},
                               {"    -- Registered Input Connections"},
                               {"    -- Output Connections"},
                               {"    -- Registered Output Connections"},
                               {},
                               {"Internal Connections"},
                               {"    -- Total Connections"},
                               {"    -- Registered Connections"},
                               {},
                               {"External Connections"}}));
}

TEST(CutRptRegionConnections, AConnectionInsideARegionCountsInItsTotalsOnly) {
  TWO_REGIONS t;
  CDB_ATOM_NODE* ff = t.atom(0, CDB_ATOM_WYVREL_FF_ENUM);
  CDB_ATOM_NODE* lut = t.atom(0, CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  // The two cells form a loop of two connections. One of them starts at the register's output and
  // the other at the logic cell's, and one is expected as registered. Neither leaves the region,
  // so the input, output and external rows stay at zero.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(ff, DB_REG_OUT), NETLIST_BUILDER::in(lut, DB_DATA_A));
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(lut, DB_COMB_OUT), NETLIST_BUILDER::in(ff, DB_DATA_IN));
  TEXTS const rows = t.rows();
  EXPECT_EQ(counts_of(rows, "    -- Total Connections"), (ROW{"2", "0"}));
  EXPECT_EQ(counts_of(rows, "    -- Registered Connections"), (ROW{"1", "0"}));
  for (char const* label : {"    -- Input Connections", "    -- Registered Input Connections",
                            "    -- Output Connections", "    -- Registered Output Connections", "    -- r0",
                            "    -- r1"})
    EXPECT_EQ(counts_of(rows, label), (ROW{"0", "0"})) << label;
}

TEST(CutRptRegionConnections, AConnectionBetweenRegionsCountsOnBothSides) {
  TWO_REGIONS t;
  CDB_ATOM_NODE* source = t.atom(0, CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_NODE* sink = t.atom(1, CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  t.cross(NETLIST_BUILDER::out(source, DB_COMB_OUT), 0, NETLIST_BUILDER::in(sink, DB_DATA_A), 1);
  TEXTS const rows = t.rows();
  // The single crossing is counted once for each region: r0, which holds the source, has it in the
  // input row, and r1, which holds the sink, in the output row. Both have it in their totals.
  EXPECT_EQ(counts_of(rows, "    -- Input Connections"), (ROW{"1", "0"}));
  EXPECT_EQ(counts_of(rows, "    -- Output Connections"), (ROW{"0", "1"}));
  EXPECT_EQ(counts_of(rows, "    -- Total Connections"), (ROW{"1", "1"}));
  EXPECT_EQ(counts_of(rows, "    -- Registered Connections"), (ROW{"0", "0"}));
  // In an external row the label names the region at the other end and the column the region being
  // counted. The row of r0 therefore has its 1 in the column of r1, and the other way round.
  EXPECT_EQ(counts_of(rows, "    -- r0"), (ROW{"0", "1"}));
  EXPECT_EQ(counts_of(rows, "    -- r1"), (ROW{"1", "0"}));
}

TEST(CutRptRegionConnections, SourcesOutsideTheRegionsAreInternalAndSinksOutsideAreNotCounted) {
  TWO_REGIONS t;
  CDB_ATOM_NODE* outside = t.atom(-1, CDB_ATOM_WYVREL_FF_ENUM);
  CDB_ATOM_NODE* sink = t.atom(1, CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_BOUNDARY_PORT* in = t.boxes[1]->create_input_port(DB_DATA_IN, 99);
  // A register at the top drives a cell in r1 through one box port. The connection is in the
  // totals of r1 and counts as registered, but its source lies in no region, so the output row
  // stays at zero.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(outside, DB_REG_OUT), in->get_box_iterm());
  NETLIST_BUILDER::connect(in->get_inside_oterm(), NETLIST_BUILDER::in(sink, DB_DATA_A));
  CDB_ATOM_NODE* outside_sink = t.atom(-1, CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_NODE* source = t.atom(0, CDB_ATOM_WYVREL_FF_ENUM);
  CDB_ATOM_BOUNDARY_PORT* out = t.boxes[0]->create_output_port(DB_DATA_OUT, 99);
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, DB_REG_OUT), out->get_inside_iterm());
  // The other direction: a register in r0 drives a cell at the top. With the sink outside the
  // regions nothing is counted, and r0 keeps a total of 0.
  NETLIST_BUILDER::connect(out->get_box_oterm(), NETLIST_BUILDER::in(outside_sink, DB_DATA_A));
  TEXTS const rows = t.rows();
  EXPECT_EQ(counts_of(rows, "    -- Total Connections"), (ROW{"0", "1"}));
  EXPECT_EQ(counts_of(rows, "    -- Registered Connections"), (ROW{"0", "1"}));
  EXPECT_EQ(counts_of(rows, "    -- Output Connections"), (ROW{"0", "0"}));
}

TEST(CutRptRegionConnections, ASinkRegistersAnEnteringConnectionUnlessAnUnregisteredOutputDependsOnIt) {
  // In the first case the entering connection and the one from the registered output both count as
  // registered, giving 2. In the second the entering one no longer does, and the additional
  // connection from the plain output is not registered either, so 1 remains.
  struct CASE {
    bool unregistered_output_with_fanout;
    char const* registered_at_sink;
    char const* registered;  // the entering connection and the reader's from the registered output
  } const cases[] = {{false, "1", "2"}, {true, "0", "1"}};
  for (CASE const& c : cases) {
    TWO_REGIONS t;
    CDB_ATOM_NODE* source = t.atom(0, CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
    CDB_ATOM_NODE* sink = t.atom(1, CDB_ATOM_WYVREL_RAM_ENUM);
    CDB_ATOM_NODE* reader = t.atom(1, CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
    t.cross(NETLIST_BUILDER::out(source, DB_COMB_OUT), 0, NETLIST_BUILDER::in(sink, DB_DATA_IN), 1);
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(sink, DB_REG_OUT), NETLIST_BUILDER::in(reader, DB_DATA_A));
    // The plain output is created in both cases and connected in just one. It is a reader on the
    // output, not the output's presence, that changes how the entering connection counts.
    CDB_ATOM_OTERM* plain = NETLIST_BUILDER::out(sink, DB_DATA_OUT);
    if (c.unregistered_output_with_fanout) NETLIST_BUILDER::connect(plain, NETLIST_BUILDER::in(reader, DB_DATA_B));
    TEXTS const rows = t.rows();
    EXPECT_EQ(counts_of(rows, "    -- Registered Output Connections"), (ROW{"0", c.registered_at_sink}));
    EXPECT_EQ(counts_of(rows, "    -- Registered Connections"), (ROW{"0", c.registered}));
    EXPECT_EQ(counts_of(rows, "    -- Registered Input Connections"), (ROW{"0", "0"}));
  }
}

TEST(CutRptRegionConnections, TwoRecordsOfOneNetlistChargeTheLaterOne) {
  TWO_REGIONS t;
  CDB_ATOM_NODE* a = t.atom(0, CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_NODE* b = t.atom(0, CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(a, DB_COMB_OUT), NETLIST_BUILDER::in(b, DB_DATA_A));
  // Both records point to the same netlist, so a connection in it could belong to either. The
  // later record takes it, and it stays internal: the external row of the first shows zeros.
  TEXTS const rows = t.rows({region_of("first", t.inside(0)), region_of("second", t.inside(0))});
  EXPECT_EQ(counts_of(rows, "    -- Total Connections"), (ROW{"0", "1"}));
  EXPECT_EQ(counts_of(rows, "    -- first"), (ROW{"0", "0"}));
}

TEST(CutRptRegionTable, TheHeaderNamesTheRegionsAndAnUnknownRegionCountsNothing) {
  // Limits the table to the listed columns while it is in scope, so the test need not know the
  // other statistics. It has to be made before the table.
  SHOWN_COLUMNS const shown({USAGE::CUT_ALUTS});
  HIERARCHY h;
  h.enter({"top|a"});
  // The value is stored under one column and read back under another: the CUT_ALUTS row gets its 7
  // from CUT_CLASSIC_COMB_ALUTS.
  h.total("top|a")[USAGE::CUT_CLASSIC_COMB_ALUTS] = 7;
  // The second region's instance was never entered in the hierarchy. It must still have its
  // column, filled with 0, so that the cells stay lined up with the header.
  RDB_TABLE_OBJECT const* table = h.region_table({h.region("ra", {"top|a"}), h.region("rb", {"top|unknown"})});
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->get_uneven_rows());
  EXPECT_EQ(table->get_texts()[0], (ROW{"Statistic", "ra", "rb"}));
  EXPECT_EQ(row_of(table, USAGE::m_usage_and_names_array[USAGE::CUT_ALUTS].name),
            (ROW{USAGE::m_usage_and_names_array[USAGE::CUT_ALUTS].name, "7", "0"}));
  EXPECT_EQ(row_of(table, "Partition Ports"), ROW{}) << "no region has a netlist";
}

TEST(CutRptRegionTable, RegionsAreDescribedByTheirRectanglesWithADebugLineEach) {
  REGION two = region_of("two", nullptr);
  // A rectangle is given as left, bottom, right and top numbers and written as two corners: {1, 1,
  // 10, 20} becomes "(1, 1) to (10, 20)". Several are joined by a semicolon, and a region without
  // any is shown as a dash.
  two.m_rectangles = {{1, 1, 10, 20}, {30, 1, 40, 20}};
  REGION const none = region_of("none", nullptr);
  EXPECT_EQ(CUT_RPT_UTILITY::generate_region_description(two), "(1, 1) to (10, 20); (30, 1) to (40, 20)");
  EXPECT_EQ(CUT_RPT_UTILITY::generate_region_description(none), "-");
  RDB_TABLE_OBJECT table("placement");
  table.set_uneven_rows(true);
  // Has to be in scope while the rows are generated, since the expected lines are debug output.
  CUT_DEBUG_OUTPUT const debug;
  std::string const output =
      stdout_of([&] { CUT_RPT_UTILITY::generate_region_placement_rows(&table, {two, none}); });
  EXPECT_EQ(table.get_texts(), (TEXTS{{}, {"Region Placement", "(1, 1) to (10, 20); (30, 1) to (40, 20)", "-"}}));
  EXPECT_NE(output.find("Adding Zonemark placement region '(1, 1) to (10, 20); (30, 1) to (40, 20)' to partition "
                        "'two'."),
            std::string::npos);
  EXPECT_NE(output.find("Adding Zonemark placement region '-' to partition 'none'."), std::string::npos);
}

TEST(CutRptRegionTable, TheWholeDeviceBoundsTheLargerDspKindAndRegistersFollowTheLabs) {
  CURRENT_DEVICE const device;
  SHOWN_COLUMNS const shown({USAGE::CUT_DSP_BLOCKS_FINAL, USAGE::CUT_DEDICATED_LOGIC_REGS});
  // The two kinds of DSP element are not added up: the larger number, 8, is the limit, so 4 used
  // blocks are 50 %. For the registers the limit is 10 LABs times 10 ALMs times 2, which is 200,
  // and 40 of them are 20 %.
  give_element(DEV_ELEMENT_MAC, 8);
  give_element(DEV_ELEMENT_MAC_B, 5);
  give_element(DEV_ELEMENT_LAB, 10);  // of 10 ALMs with 2 registers each
  HIERARCHY h;
  h.enter({"top|a"});
  h.total("top|a")[USAGE::CUT_DSP_BLOCKS_FINAL] = 4;
  h.total("top|a")[USAGE::CUT_DEDICATED_LOGIC_REGS] = 40;
  RDB_TABLE_OBJECT const* table = h.region_table({h.region("whole", {"top|a"})});
  TEXTS const texts = table->get_texts();
  ASSERT_GE(texts.size(), 3u);
  // The register row comes before the DSP row although the columns were listed the other way
  // round: the table has its own order of rows.
  EXPECT_EQ(texts[1].at(1), "40 / 200 ( 20 % )");
  EXPECT_EQ(texts[2].at(1), "4 / 8 ( 50 % )");
}

TEST(CutRptRegionTable, InModeOneTheAlmEstimatesAreNotShownAndCarryANoteRow) {
  SHOWN_COLUMNS const shown({USAGE::CUT_ALMS_NEEDED, USAGE::CUT_ALMS_RECOVERABLE, USAGE::CUT_ALMS_UNAVAILABLE});
  HIERARCHY h;
  h.enter({"top|a"});
  // The two values differ so that the test can tell which one the mode uses: the first row must
  // show the 12 and not the 3.
  h.total("top|a")[USAGE::CUT_ALMS_FINAL] = 12;
  h.total("top|a")[USAGE::CUT_ALMS_NEEDED] = 3;
  RDB_TABLE_OBJECT const* table = h.region_table({h.region("r", {"top|a"})}, nullptr, CUT_RPT_REPORT_MODE_ALMS_USED);
  TEXTS const texts = table->get_texts();
  // The note is indented by two tabs and sits in the label cell. Each statistic that is not shown
  // is followed by such a row, which is why the second one is at index 4 and not 3.
  std::string note = std::string(RDB_TAB) + RDB_TAB + RDB_BBIC_REPORT_SECTION_NOT_SHOWN;
  ASSERT_GE(texts.size(), 6u);
  EXPECT_EQ(texts[1].at(1), "12.0") << "final-placement ALMs against no device";
  EXPECT_EQ(texts[2].at(1), RDB_NOT_APPLICABLE);
  EXPECT_EQ(texts[3], (ROW{note, " ", " "}));
  EXPECT_EQ(texts[4].at(1), RDB_NOT_APPLICABLE);
  EXPECT_EQ(texts[5], (ROW{note, " ", " "}));
}

TEST(CutRptRegionTable, ThePartitionStatisticsTableWritesThePreservedShare) {
  SHOWN_COLUMNS const shown({USAGE::CUT_ALMS_FINAL});
  // The share is written in one of three ways. 50 of 200 gives 25 %. With nothing preserved and no
  // root region, both numbers are zero and no percentage is formed. With 30 preserved but no root
  // total to divide by, the amount stands alone; the line break in the expected text makes sure
  // that nothing follows it.
  struct CASE {
    float root_alms, preserved_alms;
    bool with_root;
    char const* expected;
  } const cases[] = {{200, 50, true, "total ALM preserved percentage is 50.0 / 200.0 ( 25 % )"},
                     {0, 0, false, "total ALM preserved percentage is 0.0 / 0.0"},
                     {0, 30, false, "total ALM preserved percentage is 30.0\n"}};
  for (CASE const& c : cases) {
    HIERARCHY h;
    h.enter({"top", "top|p"});
    h.total("top")[USAGE::CUT_ALMS_FINAL] = c.root_alms;
    h.total("top|p")[USAGE::CUT_ALMS_FINAL] = c.preserved_alms;
    std::vector<REGION> regions;
    // The region named "|" supplies the total for the whole design. It goes in first, so that
    // back() below is the preserved region whether or not the root is present.
    if (c.with_root) regions.push_back(h.region("|", {"top"}));
    regions.push_back(h.region("kept", {"top|p"}));
    regions.back().m_count_as_preserved = true;
    CUT_DEBUG_OUTPUT const debug;
    std::string const output = stdout_of([&] { h.region_table(regions, nullptr, CUT_RPT_REPORT_MODE_ALMS_NEEDED,
                                                              "Fitter Partition Statistics"); });
    EXPECT_NE(output.find(c.expected), std::string::npos) << output;
    // The same regions under the default title, with debug output still on: the line belongs to
    // the partition statistics table and must not appear for others.
    std::string const other = stdout_of([&] { h.region_table(regions); });
    EXPECT_EQ(other.find("total ALM preserved"), std::string::npos);
  }
}

TEST(CutRptRegionTable, PortsAndConnectionsOnlyWhenEveryRecordHasANetlist) {
  SHOWN_COLUMNS const shown({});
  HIERARCHY h;
  h.enter({});
  CDB_ATOM_NETLIST netlist;
  // One record without a netlist is enough to drop both groups of rows for the whole table, even
  // for the region that has one.
  RDB_TABLE_OBJECT const* table = h.region_table({region_of("a", &netlist), region_of("b", nullptr)}, &netlist);
  EXPECT_EQ(row_of(table, "Partition Ports"), ROW{});
  EXPECT_EQ(row_of(table, "Connections"), ROW{});
  // With no records, the condition that each has a netlist holds trivially, so both groups appear,
  // though without counts.
  table = h.region_table({}, &netlist);
  TEXTS const texts = table->get_texts();
  // The sum is the header, two placement rows, four port rows and twelve connection rows. The
  // placement and port groups each begin with a blank row, which is why their headings are at 2
  // and 4.
  ASSERT_EQ(texts.size(), 1u + 2u + 4u + 12u);
  EXPECT_EQ(texts[0], ROW{"Statistic"});
  EXPECT_EQ(texts[2], ROW{"Region Placement"});
  EXPECT_EQ(texts[4], ROW{"Partition Ports"});
  EXPECT_EQ(texts.back(), ROW{"External Connections"});
}

TEST(CutRptRegionTable, WithoutADesignNetlistThereIsNoTable) {
  CMP_FACADE facade{"/nonexistent/chip", ""};
  CUT_RPT_UTILITY report(&facade);
  // The answer is null and not an empty table, so a caller has to test the pointer before filing
  // the table in a report.
  EXPECT_EQ(report.collect_region_utilization_table_fractional("R", {}, false, false, CUT_RPT_REPORT_MODE_ALMS_NEEDED),
            nullptr);
}

// A design of two regions: top|a with two logic cells and a register, and top|b with
// a register; a registered connection runs from a to b, a plain one from b to a.
struct REGION_DESIGN {
  // The builder takes its netlist and names from the compilation, so compilation must stay
  // declared before n.
  REGION_DESIGN() : compilation(DEV_FAMILY_WYVREL), n(compilation.netlist(), compilation.names()) {
    compilation.facade().set_family(DEV_FAMILY_WYVREL);
    for (int r = 0; r < 2; ++r) {
      // The boxes and the atoms inside them are given paths because the statistics are found by
      // instance name, while ports and connections are found through the netlists.
      boxes[r] = n.at_path(compilation.netlist()->create_node(CDB_ATOM_HIER_BLACKBOX_ENUM), r ? "top|b" : "top|a")
                     ->as_blackbox();
      boxes[r]->create_child_netlist();
    }
    CDB_ATOM_NETLIST* a = boxes[0]->get_child_netlist();
    CDB_ATOM_NETLIST* b = boxes[1]->get_child_netlist();
    CDB_ATOM_NODE* l0 = n.at_path(a->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), "top|a|l0");
    CDB_ATOM_NODE* l1 = n.at_path(a->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), "top|a|l1");
    CDB_ATOM_NODE* ra = n.at_path(a->create_node(CDB_ATOM_WYVREL_FF_ENUM), "top|a|r");
    CDB_ATOM_NODE* rb = n.at_path(b->create_node(CDB_ATOM_WYVREL_FF_ENUM), "top|b|r");
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(l0, DB_COMB_OUT), NETLIST_BUILDER::in(l1, DB_DATA_A));
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(l1, DB_COMB_OUT), NETLIST_BUILDER::in(ra, DB_DATA_IN));
    cross(NETLIST_BUILDER::out(ra, DB_REG_OUT), 0, NETLIST_BUILDER::in(rb, DB_DATA_IN), 1, 0);
    cross(NETLIST_BUILDER::out(rb, DB_REG_OUT), 1, NETLIST_BUILDER::in(l0, DB_DATA_A), 0, 1);
  }
  // The caller chooses the index here, and it must not repeat one already used for the same
  // direction of the same box. The two calls above pass 0 and 1.
  void cross(CDB_ATOM_OTERM* source, int from, CDB_ATOM_ITERM* sink, int to, unsigned short index) {
    CDB_ATOM_BOUNDARY_PORT* out = boxes[from]->create_output_port(DB_DATA_OUT, index);
    CDB_ATOM_BOUNDARY_PORT* in = boxes[to]->create_input_port(DB_DATA_IN, index);
    NETLIST_BUILDER::connect(source, out->get_inside_iterm());
    NETLIST_BUILDER::connect(out->get_box_oterm(), in->get_box_iterm());
    NETLIST_BUILDER::connect(in->get_inside_oterm(), sink);
  }
  std::vector<REGION> regions() {
    std::vector<REGION> regions(2);
    for (int r = 0; r < 2; ++r) {
      regions[r].m_region_name = r ? "region_b" : "region_a";
      regions[r].m_netlist = boxes[r]->get_child_netlist();
      // The region is tied to the design twice: by its child netlist for the ports and
      // connections, and by its root instance for the usage figures.
      regions[r].populate_from_hdb_instance_names({compilation.names()->create_path(r ? "top|b" : "top|a")});
    }
    // Just the first region gets a rectangle, so the placement row of the written table covers
    // both a described region and one without a place.
    regions[0].m_rectangles = {{0, 0, 9, 9}};
    return regions;
  }
  TEST_COMPILATION compilation;
  NETLIST_BUILDER n;
  CDB_ATOM_BLACKBOX* boxes[2];
};

TEST(CutRptRegionTable, TheTableAStageFilesReadsAsCheckedIn) {
  // The block locations are reached through static functions and so do not belong to this design.
  // They are cleared first, because locations stored earlier could otherwise enter the figures.
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, false, false);
  CUT_RPT_ATOM_LOCATIONS::unset_placer_stored_block_locations();
  SHOWN_COLUMNS const from_none({});  // the family's column rules alone choose the columns
  REGION_DESIGN design;
  CUT_RPT_UTILITY report(&design.compilation.facade());
  // The report is shared by the whole process. It is emptied before the table is added, so that
  // the text written holds nothing else, and again at the end for the tests that follow.
  rdb_clear_report();
  RDB_TABLE_OBJECT* table = report.collect_region_utilization_table_fractional(
      "Region Utilization", design.regions(), false, false, CUT_RPT_REPORT_MODE_ALMS_NEEDED);
  ASSERT_NE(table, nullptr);
  rdb_get_current_folder()->add_object(table);
  std::ostringstream text;
  rdb_write_text(text, rdb_get_report());
  // The whole text is compared, so a change to a label, a column rule or the layout of the table
  // also needs a change to the checked-in file.
  EXPECT_EQ(text.str(), read_file_text(std::string(KORVANE_TEST_DATA) + "/rpt/region_utilization_table.txt"));
  rdb_clear_report();
}

}  // namespace
