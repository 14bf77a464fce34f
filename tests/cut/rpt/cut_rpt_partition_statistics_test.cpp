// Partition statistics: ports and core atoms by kind per partition netlist, the
// sub-blocks found below its black boxes, and the preserved shares as cell texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_store.h"
#include "cut_rpt_entity_utilization_tables_pr.h"
#include "utilization_table_fixture.h"
#include "wys/wys_catalogue.h"

namespace {

using ROWS = CUT_PARTITION_ROWS;

// The twelve preserved rows, include rows first.
std::vector<std::string> const k_preserved_rows = {
    "preserv_all_include_row",    "preserv_ff_include_row",     "preserv_comb_include_row",
    "preserv_m20k_include_row",   "preserv_lutram_include_row", "preserv_dsp_include_row",
    "preserv_all_exclude_row",    "preserv_ff_exclude_row",     "preserv_comb_exclude_row",
    "preserv_m20k_exclude_row",   "preserv_lutram_exclude_row", "preserv_dsp_exclude_row"};

// The atoms stay unconnected and unnamed, as the statistics sort them by kind alone.
void add(CDB_ATOM_NETLIST& netlist, CDB_ATOM_TYPE type, int count) {
  for (int i = 0; i < count; ++i) netlist.create_node(type);
}

// The child netlist of a new black box of the netlist.
CDB_ATOM_NETLIST* sub_block(CDB_ATOM_NETLIST& netlist) {
  // The box is a node of the given netlist, which is how the statistics come from a partition to
  // the netlist below it.
  return netlist.create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox()->create_child_netlist();
}

// Only the netlist is set: these statistics need neither the region's area nor its instances.
REGION region_of(CDB_ATOM_NETLIST* netlist) {
  REGION region;
  region.m_netlist = netlist;
  return region;
}

// Both passes over the regions, as the table runs them, into rows labelled by their keys.
struct STATISTICS {
  // The order matters. The rows must exist with their label before the second pass, which appends
  // one text per region to each. The first pass fills the sub-blocks and counters that the second
  // one reads.
  explicit STATISTICS(std::vector<REGION> const& regions) {
    for (char const* key : {"bp_row", "iport_row", "oport_row"}) rows[key] = {key};
    for (std::string const& key : k_preserved_rows) rows[key] = {key};
    generate_partition_statistics(regions, sub_blocks, counters);
    collect_partition_statistics(regions, sub_blocks, counters, rows);
  }
  // Region i's text of the row.
  std::string const& cell(std::string const& row, std::size_t i) const { return rows.at(row).at(i + 1); }
  // Like the counters, keyed by netlist pointer: two regions of one netlist share an entry, and
  // the netlists have to outlive this object.
  CUT_PARTITION_SUB_BLOCKS sub_blocks;
  CUT_PARTITION_COUNTERS counters;
  ROWS rows;
};

// The boundary count does not depend on direction: a port that is both adds to all three rows, and
// one that is neither still counts as a boundary port.
TEST(CutRptPartitionStatistics, EachPortCountsOnceAndInAndOutAsItsTestsAnswer) {
  struct CASE {
    bool input, output;
    char const* expected_bp_in_out;
  } const cases[] = {{true, true, "1 1 1"}, {true, false, "1 1 0"}, {false, true, "1 0 1"}, {false, false, "1 0 0"}};
  for (CASE const& c : cases) {
    CDB_ATOM_NETLIST netlist;
    port(netlist, c.input, c.output);
    STATISTICS const s({region_of(&netlist)});
    EXPECT_EQ(s.cell("bp_row", 0) + " " + s.cell("iport_row", 0) + " " + s.cell("oport_row", 0), c.expected_bp_in_out)
        << c.input << c.output;
  }
}

TEST(CutRptPartitionStatistics, APartitionOfPortsOnlyShowsItsPortsAndNoShares) {
  CDB_ATOM_NETLIST top;
  CDB_ATOM_BLACKBOX* box = top.create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox();
  box->create_input_port(DB_DATA_IN);
  box->create_output_port(DB_DATA_OUT);
  // The child netlist came into being with the ports; nothing here creates it separately. It
  // already holds their two atoms when the third port is added.
  CDB_ATOM_NETLIST* partition = box->get_child_netlist();
  port(*partition, true, false);
  STATISTICS const s({region_of(partition)});
  EXPECT_EQ(s.cell("bp_row", 0), "3") << "the box's port atoms are ports too";
  EXPECT_EQ(s.cell("iport_row", 0), "2") << "the box's input port and the input port atom";
  EXPECT_EQ(s.cell("oport_row", 0), "1") << "the box's output port";
  // Without core atoms there is nothing to divide by, and the text is a dash, which keeps it apart
  // from a true share of 0.00%.
  for (std::string const& row : k_preserved_rows) EXPECT_EQ(s.cell(row, 0), "-") << row;
}

// A box's boundary ports count by their own direction, as the region table's port rows do.
TEST(CutRptPartitionStatistics, BoundaryPortsCountByTheirOwnDirection) {
  CDB_ATOM_NETLIST top;
  CDB_ATOM_BLACKBOX* box = top.create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox();
  // Different numbers of inputs and outputs, so that swapped directions would show; together they
  // give the 6 boundary ports.
  for (unsigned short bit = 0; bit < 4; ++bit) box->create_input_port(DB_DATA_IN, bit);
  for (unsigned short bit = 0; bit < 2; ++bit) box->create_output_port(DB_DATA_OUT, bit);
  STATISTICS const s({region_of(box->get_child_netlist())});
  EXPECT_EQ(s.cell("bp_row", 0) + " " + s.cell("iport_row", 0) + " " + s.cell("oport_row", 0), "6 4 2");
}

// Each atom counts in one kind only, so the kinds add up to the core atoms: 3 registers, 3 logic
// cells, 1 RAM block, 4 LUT-RAMs and 3 DSP atoms make 14.
TEST(CutRptPartitionStatistics, CountersOfEveryKindFirstMatchDeciding) {
  CDB_ATOM_NETLIST netlist;
  add(netlist, CDB_ATOM_WYVREL_FF_ENUM, 2);
  add(netlist, CDB_ATOM_WYVREL_LCELL_COMB_ENUM, 3);
  add(netlist, CDB_ATOM_WYVREL_RAM_ENUM, 1);
  add(netlist, CDB_ATOM_WYVREL_LUTRAM_ENUM, 4);  // a RAM too, counted as a LUT-RAM
  add(netlist, CDB_ATOM_WYVREL_MAC_ENUM, 1);
  add(netlist, CDB_ATOM_WYVREL_FP_MAC_ENUM, 1);
  add(netlist, CDB_ATOM_WYVREL_DSP_PRIME_ENUM, 1);
  add(netlist, CDB_ATOM_WYVREL_IO_PAD_ENUM, 1);  // no core logic
  // Answers to three kinds at once and goes to the registers, 2 + 1 = 3, while logic cells stay at
  // 3 and RAM blocks at 1. Reordering the tests in the code would move it.
  atom_of_own_type(netlist, {CDB_PRED_is_ff, CDB_PRED_is_lcell_comb, CDB_PRED_is_ram});
  netlist.create_node(CDB_ATOM_HIER_BLACKBOX_ENUM);  // without a child netlist: nothing
  STATISTICS const s({region_of(&netlist)});
  std::map<std::string, int> const expected = {
      {"bp_count", 0},   {"iport_count", 0}, {"oport_count", 0},      {"core_atoms", 14}, {"m20k_atoms", 1},
      {"dsp_atoms", 3},  {"lutram_atoms", 4}, {"lcell_comb_atoms", 3}, {"ff_atoms", 3}};
  // The whole map is compared, so a kind without atoms must be present with 0 and not be left out.
  EXPECT_EQ(s.counters.at(&netlist), expected);
  EXPECT_TRUE(s.sub_blocks.at(&netlist).empty());
}

// Two atoms of every kind give each row something to divide by. Without sub-blocks the include and
// exclude rows have to agree.
TEST(CutRptPartitionStatistics, APreservedPartitionIsWhollyPreservedInEachKindItHas) {
  for (bool preserved : {true, false}) {
    CDB_ATOM_NETLIST netlist;
    for (CDB_ATOM_TYPE type : {CDB_ATOM_WYVREL_FF_ENUM, CDB_ATOM_WYVREL_LCELL_COMB_ENUM, CDB_ATOM_WYVREL_RAM_ENUM,
                               CDB_ATOM_WYVREL_LUTRAM_ENUM, CDB_ATOM_WYVREL_MAC_ENUM})
      add(netlist, type, 2);
    // A partition that is not modifiable is a preserved one.
    netlist.set_modifiable(!preserved);
    STATISTICS const s({region_of(&netlist)});
    for (std::string const& row : k_preserved_rows) EXPECT_EQ(s.cell(row, 0), preserved ? "100.00%" : "0.00%") << row;
  }
}

// A modifiable partition of 10 logic cells whose black box holds a preserved partition
// of 30 registers.
struct PARENT_AND_SUB_BLOCK {
  PARENT_AND_SUB_BLOCK() : sub(sub_block(parent)) {
    add(parent, CDB_ATOM_WYVREL_LCELL_COMB_ENUM, 10);
    add(*sub, CDB_ATOM_WYVREL_FF_ENUM, 30);
    sub->set_modifiable(false);
  }
  // Declared before sub, since members are built in this order and the initialiser of sub already
  // creates a box in it.
  CDB_ATOM_NETLIST parent;
  CDB_ATOM_NETLIST* sub;
};

// For the parent, include gives 30 / (10 + 30) = 75% and exclude 0 / 10 = 0%. It has no registers
// of its own, so their include share is 30 / 30 and their exclude share a dash. The sub-block's
// column is the same in both sections, as it holds no further box.
TEST(CutRptPartitionStatistics, ASubBlocksPreservedAtomsCountInTheIncludeShareOnly) {
  PARENT_AND_SUB_BLOCK design;
  STATISTICS const s({region_of(&design.parent), region_of(design.sub)});
  struct CASE {
    char const* row;
    char const* parent;
    char const* sub;
  } const cases[] = {
      {"preserv_all_include_row", "75.00%", "100.00%"}, {"preserv_all_exclude_row", "0.00%", "100.00%"},
      {"preserv_ff_include_row", "100.00%", "100.00%"}, {"preserv_ff_exclude_row", "-", "100.00%"},
      {"preserv_comb_include_row", "0.00%", "-"},       {"preserv_comb_exclude_row", "0.00%", "-"},
      {"preserv_dsp_include_row", "-", "-"},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(s.cell(c.row, 0), c.parent) << c.row;
    EXPECT_EQ(s.cell(c.row, 1), c.sub) << c.row;
  }
  EXPECT_EQ(s.sub_blocks.at(&design.parent), std::vector<CDB_ATOM_NETLIST*>{design.sub});
}

// The sub-block's 30 registers are left out of the total as well as of the preserved part:
// otherwise the register share would be a percentage and not a dash.
TEST(CutRptPartitionStatistics, ASubBlockThatIsNoRegionAddsNothing) {
  PARENT_AND_SUB_BLOCK design;
  STATISTICS const s({region_of(&design.parent)});
  EXPECT_EQ(s.cell("preserv_all_include_row", 0), "0.00%");
  EXPECT_EQ(s.cell("preserv_ff_include_row", 0), "-");
}

TEST(CutRptPartitionStatistics, SharesArePrintedToTwoPlacesFromSinglePrecision) {
  CDB_ATOM_NETLIST parent;
  CDB_ATOM_NETLIST* sub = sub_block(parent);
  // One modifiable register beside two preserved ones below it: 2 / 3.
  add(parent, CDB_ATOM_WYVREL_FF_ENUM, 1);
  add(*sub, CDB_ATOM_WYVREL_FF_ENUM, 2);
  sub->set_modifiable(false);
  STATISTICS const s({region_of(&parent), region_of(sub)});
  EXPECT_EQ(s.cell("preserv_ff_include_row", 0), "66.67%");
}

TEST(CutRptPartitionStatistics, SubBlocksAreListedOnceInTheOrderMet) {
  CDB_ATOM_NETLIST parent;
  CDB_ATOM_NETLIST* first = sub_block(parent);
  // Stays empty, so it can change the list of sub-blocks but no share.
  CDB_ATOM_NETLIST* second = sub_block(parent);
  add(*first, CDB_ATOM_WYVREL_FF_ENUM, 1);
  first->set_modifiable(false);
  // The parent listed twice is walked twice: its second walk lists nothing new, and
  // both columns show the same figures.
  STATISTICS const s({region_of(&parent), region_of(second), region_of(&parent), region_of(first)});
  // The order is that of the boxes in the parent, although the regions name the second one first.
  EXPECT_EQ(s.sub_blocks.at(&parent), (std::vector<CDB_ATOM_NETLIST*>{first, second}));
  EXPECT_EQ(s.cell("preserv_ff_include_row", 0), "100.00%") << "the first sub-block counted once";
  EXPECT_EQ(s.cell("preserv_ff_include_row", 2), "100.00%");
  EXPECT_EQ(s.rows.at("bp_row").size(), 1u + 4u) << "one text per region after the label";
}

TEST(CutRptPartitionStatistics, ARegionWithoutANetlistIsAnEmptyPartition) {
  PARENT_AND_SUB_BLOCK design;
  // The region without a netlist comes first, to show that it still takes its column and does not
  // shift the parent's texts into its place.
  STATISTICS const s({region_of(nullptr), region_of(&design.parent)});
  EXPECT_EQ(s.cell("bp_row", 0), "0");
  EXPECT_EQ(s.cell("oport_row", 0), "0");
  for (std::string const& row : k_preserved_rows) EXPECT_EQ(s.cell(row, 0), "-") << row;
  // The null pointer must not become a key, or regions without a netlist would share counters
  // under it.
  EXPECT_EQ(s.counters.count(nullptr), 0u);
  EXPECT_EQ(s.sub_blocks.count(nullptr), 0u);
  EXPECT_EQ(s.cell("preserv_all_include_row", 1), "0.00%");
}

}  // namespace
