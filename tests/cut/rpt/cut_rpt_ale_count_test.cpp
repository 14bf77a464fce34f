// ALM (ALE) and LAB counts from atom locations. Without a device an ALM has four
// fragments: sub-location 0 is the top LUT, 1 its register, 2 the bottom LUT, 3 its
// register; ALM index = sub-location / 4.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_cga_util_sys.h"
#include "cut_debug_output.h"
#include "cut_rpt_ale_count_sys.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_utility_sys.h"
#include "cut_vlrg_util_sys.h"
#include "dbcm/dbcm_bundle.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "rpt_logic_fixture.h"
#include "stdout_capture.h"
#include "cut_atom_message_name.h"
#include "test_compilation.h"

using rpt_logic_fixture::k_lab_mark;
using rpt_logic_fixture::k_vlrg_mark;
using rpt_logic_fixture::LOGIC;

namespace {

using COUNTS = std::map<std::string, int>;

// The counters that are not 0, by name.
COUNTS counts_of(CUT_RPT_ALE_COUNT const& c) {
  // A counter left out of this table is invisible to the tests that compare texts, so a new
  // counter needs an entry here. The list m_misplaced_atoms is checked on its own.
  COUNTS const all = {{"ale", c.m_ale_count},
                      {"half", c.m_half_ale_count},
                      {"lut_only", c.m_lut_only_half_ales},
                      {"lm_only", c.m_logic_module_half_ales},
                      {"lut_ff", c.m_lut_ff_half_ales},
                      {"lm_ff", c.m_logic_module_ff_half_ales},
                      {"ff_only", c.m_ff_only_half_ales},
                      {"logic_lab", c.m_logic_lab_count},
                      {"mlab", c.m_mlab_lab_count},
                      {"logic_ale", c.m_logic_ale_count},
                      {"lutram_ale", c.m_lutram_ale_count},
                      {"logic_half", c.m_logic_half_ales},
                      {"lutram_half", c.m_lutram_half_ales},
                      {"lutram_lut_only", c.m_lutram_lut_only_half_ales},
                      {"lutram_lut_ff", c.m_lutram_lut_ff_half_ales},
                      {"lutram_ff_only", c.m_lutram_ff_only_half_ales},
                      {"wide_lone", c.m_wide_lut_lone_half_ales},
                      {"primary", c.m_primary_register_count},
                      {"secondary", c.m_secondary_register_count},
                      {"bypassed", c.m_bypassed_register_count},
                      {"latch", c.m_latch_register_count},
                      {"lm", c.m_logic_module_count}};
  // Dropping zeros lets an expected list name just the counters it wants set and still be strict:
  // a counter that should have stayed 0 turns up as an extra entry, and the texts differ.
  COUNTS set;
  for (auto const& [name, value] : all)
    if (value != 0) set[name] = value;
  return set;
}

// The map iterates in name order, so equal maps give equal text however they were written down,
// and a failed comparison prints the counters by name. With no counter set the text is empty.
std::string text_of(COUNTS const& counts) {
  std::string text;
  for (auto const& [name, value] : counts) text.append(name).append("=").append(std::to_string(value)).append(" ");
  return text;
}

struct PLACED {
  CDB_ATOM_NODE* atom;
  int cluster;
  int sub_location;
};

// The store's records must reach every atom of the netlist, and an atom made later may
// take an id an earlier test freed below the others: the last record is for the id the
// next new atom takes, which no atom has.
void store_placed(CUT_RPT_ATOM_LOCATIONS& store, std::vector<PLACED> const& placed) {
  std::vector<CUT_RPT_BLOCK_LOCATION_FROM_VPR> blocks;
  for (PLACED const& p : placed) blocks.push_back({static_cast<int>(p.atom->get_id()), p.cluster, p.sub_location});
  blocks.push_back({static_cast<int>(CDB_ATOM_NODE::s_next_id.load()), 0, 0});
  store.store_locations_from_vpr(static_cast<int>(blocks.size()), blocks.data());
}

// The counts of the placed atoms of the fixture's netlist through the entry point.
CUT_RPT_ALE_COUNT count_placed(LOGIC& logic, std::vector<PLACED> placed, HDB_NAMESPACE* design = nullptr) {
  CUT_RPT_ATOM_LOCATIONS store(nullptr);
  store_placed(store, placed);
  CUT_RPT_ALE_COUNT count;
  // An atom of the netlist that the list leaves out has no valid location and adds nothing, which
  // is what lets many cases share one netlist.
  count.update_ale_counts_from_placement(logic.top(), &store, DEV_FAMILY_WYVREL, design);
  return count;
}

// The counts of the listed atoms in the list's order, the first one whatever it is.
CUT_RPT_ALE_COUNT count_listed(std::vector<PLACED> const& placed) {
  CUT_RPT_ATOM_LOCATIONS store(nullptr);
  store_placed(store, placed);
  std::vector<CDB_ATOM_NODE*> list;
  for (PLACED const& p : placed) list.push_back(p.atom);
  CUT_RPT_ALE_COUNT count;
  count.count_physical_ales(nullptr, &store, &list);
  return count;
}

// The address width decides how much the cell takes: in the cases below, a width of 6 fills both
// halves of its ALM and a width of 4 takes one.
CDB_ATOM_NODE* lutram(LOGIC& logic, unsigned width) {
  CDB_ATOM_NODE* ram = logic.atom(CDB_ATOM_WYVREL_LUTRAM_ENUM);
  cut_get_cga()->set_uint_data(ram, CGA_UINT_ADDRESS_WIDTH, width);
  return ram;
}

// Driving a register from the sum output is what makes the cell arithmetic. That register carries
// no mark and gets no place, so it stays out of the counts. Alone in its half, such a cell counts
// under wide_lone with 3 inputs, while a lone plain LUT of 2 inputs does not.
CDB_ATOM_NODE* arithmetic_lut(LOGIC& logic, unsigned inputs) {
  CDB_ATOM_NODE* cell = logic.lut(inputs);
  LOGIC::feed_from(cell, DB_SUM_OUT, logic.ff());
  return cell;
}

TEST(CutRptAleCount, WhatEachHalfHolds) {
  // With this setting off the bypassed count comes from the atoms alone; a chip configuration
  // present in the process could otherwise add to it.
  CFG_TEST_VALUE const no_configuration("cut_update_bypassed_reg_count", "off");
  LOGIC logic;
  CDB_ATOM_NODE* six = logic.lut(6);
  CDB_ATOM_NODE* two = logic.lut(2);
  CDB_ATOM_NODE* another_two = logic.lut(2);
  CDB_ATOM_NODE* arith = arithmetic_lut(logic, 3);
  CDB_ATOM_NODE* reg = logic.ff(k_lab_mark);
  CDB_ATOM_NODE* wide_ram = lutram(logic, 6);
  CDB_ATOM_NODE* narrow_ram = lutram(logic, 4);
  CDB_ATOM_NODE* module = logic.atom(CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM);
  // Sub-locations 0 and 1 are the top half of ALM 0, 2 and 3 its bottom half, and 4 starts ALM 1.
  // In the case with a logic module, the LUT at 0 and the register at 1 share a half (lut_ff 1)
  // and the module at 4 opens a second ALM, so ale and half are both 2 while logic_lab stays 1.
  // The lutram counters are parts of the totals: a LUT-RAM with a register raises both lut_ff and
  // lutram_lut_ff.
  struct CASE {
    char const* what;
    std::vector<PLACED> placed;
    COUNTS expected;
  } const cases[] = {
      {"a 6-input LUT alone in the top half",
       {{six, 1, 0}},
       {{"ale", 1}, {"half", 1}, {"lut_only", 1}, {"wide_lone", 1}, {"logic_half", 1}, {"logic_ale", 1},
        {"logic_lab", 1}}},
      {"an arithmetic LUT alone in the bottom half",
       {{arith, 1, 2}},
       {{"ale", 1}, {"half", 1}, {"lut_only", 1}, {"wide_lone", 1}, {"logic_half", 1}, {"logic_ale", 1},
        {"logic_lab", 1}}},
      {"a 6-input LUT with a LUT in the other half",
       {{six, 1, 0}, {two, 1, 2}},
       {{"ale", 1}, {"half", 2}, {"lut_only", 2}, {"logic_half", 2}, {"logic_ale", 1}, {"logic_lab", 1}}},
      {"a LUT-RAM of width 6 with the bottom empty takes the whole ALM",
       {{wide_ram, 1, 0}},
       {{"ale", 1}, {"half", 2}, {"lut_only", 2}, {"lutram_half", 2}, {"lutram_lut_only", 2}, {"lutram_ale", 1},
        {"mlab", 1}}},
      {"a LUT-RAM of width 4 with a register",
       {{narrow_ram, 1, 0}, {reg, 1, 1}},
       {{"ale", 1}, {"half", 1}, {"lut_ff", 1}, {"lutram_half", 1}, {"lutram_lut_ff", 1}, {"lutram_ale", 1},
        {"mlab", 1}, {"primary", 1}}},
      {"a register alone at a top register position",
       {{reg, 1, 1}},
       {{"ale", 1}, {"half", 1}, {"ff_only", 1}, {"logic_half", 1}, {"logic_ale", 1}, {"logic_lab", 1},
        {"primary", 1}}},
      {"a LUT and its register, and a logic module in the next ALM",
       {{two, 1, 0}, {reg, 1, 1}, {module, 1, 4}},
       {{"ale", 2}, {"half", 2}, {"lut_ff", 1}, {"lm_only", 1}, {"logic_half", 2}, {"logic_ale", 2},
        {"logic_lab", 1}, {"primary", 1}, {"lm", 1}}},
      {"LUTs in two LABs, listed out of order",
       {{two, 9, 4}, {another_two, 3, 0}},
       {{"ale", 2}, {"half", 2}, {"lut_only", 2}, {"logic_half", 2}, {"logic_ale", 2}, {"logic_lab", 2}}},
  };
  for (CASE const& c : cases) {
    CUT_RPT_ALE_COUNT const count = count_placed(logic, c.placed);
    EXPECT_EQ(text_of(counts_of(count)), text_of(c.expected)) << c.what;
  }
}

// Six fragments make halves of three: a LUT at 0 and registers at 1 and 2. Both registers fall in
// the top half, giving half 1 and ff_only 1, with one counted as primary and the other as
// secondary. With four fragments, sub-location 2 would be the bottom LUT instead.
TEST(CutRptAleCount, TwoRegistersInOneHalfCountASecondary) {
  // The fragment count is read from the current device, so one must exist before the count can be
  // set to 6.
  CURRENT_DEVICE const device;
  DMGR_UTILITY::get_current_device()->get_basic_info()->set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, 6);
  CFG_TEST_VALUE const no_configuration("cut_update_bypassed_reg_count", "off");
  LOGIC logic;
  CDB_ATOM_NODE* first = logic.ff(k_lab_mark);
  CDB_ATOM_NODE* second = logic.ff(k_lab_mark);
  CUT_RPT_ALE_COUNT const count = count_placed(logic, {{first, 1, 1}, {second, 1, 2}});
  EXPECT_EQ(text_of(counts_of(count)), text_of({{"ale", 1}, {"half", 1}, {"ff_only", 1}, {"logic_half", 1},
                                                {"logic_ale", 1}, {"logic_lab", 1}, {"primary", 1},
                                                {"secondary", 1}}));
}

// LAB 1 holds a LUT-RAM in ALM 0 and a LUT in ALM 1 (4 / 4), so its last ALM makes it a logic LAB.
// LAB 2 has them the other way round and counts as an MLAB. The ALMs keep their own kind whatever
// the LAB becomes, hence two of each.
TEST(CutRptAleCount, TheLastAlmOfALabDecidesItsKind) {
  CFG_TEST_VALUE const no_configuration("cut_update_bypassed_reg_count", "off");
  LOGIC logic;
  CDB_ATOM_NODE* ram_first = lutram(logic, 4);
  CDB_ATOM_NODE* lut_last = logic.lut(2);
  CDB_ATOM_NODE* lut_first = logic.lut(2);
  CDB_ATOM_NODE* ram_last = lutram(logic, 4);
  CUT_RPT_ALE_COUNT const count =
      count_placed(logic, {{ram_first, 1, 0}, {lut_last, 1, 4}, {lut_first, 2, 0}, {ram_last, 2, 4}});
  EXPECT_EQ(count.m_logic_lab_count, 1);
  EXPECT_EQ(count.m_mlab_lab_count, 1);
  EXPECT_EQ(count.m_lutram_ale_count, 2);
  EXPECT_EQ(count.m_logic_ale_count, 2);
}

TEST(CutRptAleCount, OnlyTheFirstAtomInOrderIsCountedWhateverItIs) {
  CFG_TEST_VALUE const no_configuration("cut_update_bypassed_reg_count", "off");
  LOGIC logic;
  auto virtual_io_lut = [&] {
    CDB_ATOM_NODE* cell = logic.lut(2);
    cell->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
    return cell;
  };
  // disable_ff must report success, or the register would be an ordinary one and its case would
  // prove nothing.
  auto bypassed_register = [&] {
    CDB_ATOM_NODE* r = logic.ff(k_lab_mark);
    EXPECT_TRUE(CUT_VLRG_UTIL::disable_ff(r));
    return r;
  };
  CDB_ATOM_NODE* lut = logic.lut(2);
  struct CASE {
    char const* what;
    CDB_ATOM_NODE* first;
    CDB_ATOM_NODE* later;
    int sub_location;  // of both, in LABs 1 and 2
    COUNTS expected;
  } const cases[] = {
      {"virtual-I/O LUTs", virtual_io_lut(), virtual_io_lut(), 0,
       {{"ale", 1}, {"half", 1}, {"lut_only", 1}, {"logic_half", 1}, {"logic_ale", 1}, {"logic_lab", 1}}},
      {"bypassed registers", bypassed_register(), bypassed_register(), 1,
       {{"ale", 1}, {"half", 1}, {"ff_only", 1}, {"logic_half", 1}, {"logic_ale", 1}, {"logic_lab", 1},
        {"primary", 1}, {"bypassed", 1}}},
  };
  // The two atoms sit in different LABs, so counting the later one as well would give ale 2 and
  // logic_lab 2. The expected 1 shows that it was skipped.
  for (CASE const& c : cases) {
    // Listed later first: the order is the locations'.
    CUT_RPT_ALE_COUNT const count = count_listed({{c.later, 2, c.sub_location}, {c.first, 1, c.sub_location}});
    EXPECT_EQ(text_of(counts_of(count)), text_of(c.expected)) << c.what;
  }
  // A VLRG-marked register later is skipped; first it is recorded, a register at a
  // register's place whatever its mark.
  CDB_ATOM_NODE* vlrg = logic.ff(k_vlrg_mark);
  EXPECT_EQ(count_listed({{lut, 1, 0}, {vlrg, 1, 1}}).m_primary_register_count, 0);
  EXPECT_EQ(count_listed({{lut, 2, 0}, {vlrg, 1, 1}}).m_misplaced_atoms, std::vector<CDB_ATOM_NODE const*>{});
  // The sorter's data pointer is static and the stores of the calls above are gone by now, so it
  // has to be null again.
  EXPECT_EQ(CUT_ALE_COUNT_ATOM_SORTER::m_data, nullptr) << "set only while the order is made";
}

// A placement a design file may hold: a LUT at a register's place and a register at a
// LUT's are left out of the count, each named in a warning once the count ends.
TEST(CutRptAleCount, AtomsWhosePlacesCannotHoldThemAreLeftOutAndNamed) {
  CFG_TEST_VALUE const no_configuration("cut_update_bypassed_reg_count", "off");
  LOGIC logic;
  // The LUT at 0 is well placed and gives the one counted ALM. Sub-location 1 is a register
  // position and 0 a LUT position, so the other two atoms are misplaced; LAB 2 then holds no
  // counted atom and adds no ALM.
  CDB_ATOM_NODE* lut = logic.lut(2);
  CDB_ATOM_NODE* lut_at_register = logic.lut(2);
  CDB_ATOM_NODE* register_at_lut = logic.ff(k_lab_mark);
  CUT_RPT_ALE_COUNT count;
  std::string const posted = stdout_of(
      [&] { count = count_placed(logic, {{lut, 1, 0}, {lut_at_register, 1, 1}, {register_at_lut, 2, 0}}); });
  EXPECT_EQ(count.m_ale_count, 1);
  EXPECT_EQ(count.m_primary_register_count, 0);
  EXPECT_EQ(count.m_misplaced_atoms, std::vector<CDB_ATOM_NODE const*>{}) << "warned of and cleared";
  for (CDB_ATOM_NODE const* atom : {lut_at_register, register_at_lut})
    EXPECT_NE(posted.find("Warning (25139): Atom \"" + cut_atom_message_name(atom) + "\" is placed where"),
              std::string::npos)
        << posted;
}

// Both modules get cluster 1 and sub-location 0. An ordering that treated equal keys as one entry
// would lose an atom and give a module count of 1; the ALM they share still counts once.
TEST(CutRptAleCount, AtomsOfOneKeyAreAllKept) {
  CFG_TEST_VALUE const no_configuration("cut_update_bypassed_reg_count", "off");
  LOGIC logic;
  CDB_ATOM_NODE* a = logic.atom(CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM);
  CDB_ATOM_NODE* b = logic.atom(CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM);
  CUT_RPT_ALE_COUNT const count = count_placed(logic, {{a, 1, 0}, {b, 1, 0}});
  EXPECT_EQ(count.m_logic_module_count, 2);
  EXPECT_EQ(count.m_ale_count, 1);
}

TEST(CutRptAleCount, ConfiguredWireRegistersCountAsBypassed) {
  LOGIC logic;
  CDB_ATOM_NODE* reg = logic.ff(k_lab_mark);
  EXPECT_EQ(count_placed(logic, {{reg, 1, 1}}).m_bypassed_register_count, 0) << "no configuration";
  DBCM_CHIP* chip = DBCM_DB_MANAGER::create_instance()->get_chip(0);
  // Of the three instances of one name, two are set to the wire mode and one is on. The placed
  // register is not bypassed itself, so the 2 expected below comes from the configuration.
  chip->add_instance("cw_la_le_reg_ble2")->set_setting("powermode_dc", "POWERUP_DC_WIRE");
  chip->add_instance("cw_la_le_reg_ble2")->set_setting("powermode_dc", "POWERUP_DC_WIRE");
  chip->add_instance("cw_la_le_reg_ble2")->set_setting("powermode_dc", "POWERUP_DC_ON");
  EXPECT_EQ(count_placed(logic, {{reg, 1, 1}}).m_bypassed_register_count, 2);
  {
    // The chip still holds its two wire instances here; the setting alone brings the count back to
    // 0.
    CFG_TEST_VALUE const off("cut_update_bypassed_reg_count", "off");
    EXPECT_EQ(count_placed(logic, {{reg, 1, 1}}).m_bypassed_register_count, 0);
  }
  // The manager is one instance for the process, so leaving it would let these instances reach the
  // bypassed counts of later tests.
  DBCM_DB_MANAGER::destroy_instance();
}

// The entry point counts the netlist as it is now, whatever the object held before.
TEST(CutRptAleCount, ASecondCountOfTheSameObjectStartsAfresh) {
  CFG_TEST_VALUE const no_configuration("cut_update_bypassed_reg_count", "off");
  LOGIC logic;
  std::vector<PLACED> const placed = {{logic.lut(4), 0, 0}, {logic.ff(k_lab_mark), 0, 1}, {logic.lut(2), 1, 0}};
  CUT_RPT_ATOM_LOCATIONS store(nullptr);
  store_placed(store, placed);
  CUT_RPT_ALE_COUNT count;
  count.update_ale_counts_from_placement(logic.top(), &store, DEV_FAMILY_WYVREL, nullptr);
  std::string const once = text_of(counts_of(count));
  // Without this, two empty counts would compare equal and the test would pass on nothing.
  ASSERT_NE(once, "");
  count.update_ale_counts_from_placement(logic.top(), &store, DEV_FAMILY_WYVREL, nullptr);
  EXPECT_EQ(text_of(counts_of(count)), once);
}

TEST(CutRptAleCount, NoCountedAtomAndRefusedInputs) {
  LOGIC logic;
  logic.ff();  // a register without a mark, which no count takes in
  CUT_RPT_ALE_COUNT count;
  count.m_ale_count = 4;
  count.m_latch_register_count = 2;
  CUT_RPT_ATOM_LOCATIONS store(nullptr);
  // Zero blocks still mark the store as set. A lookup in a store that was never filled raises an
  // internal error instead of answering that there is no location.
  store.store_locations_from_vpr(0, nullptr);
  // The family is reduced to its base before the check: this one passes though the checked list
  // does not contain it by name, and the next one is refused.
  count.update_ale_counts_from_placement(logic.top(), &store, DEV_FAMILY_KESTRAMO_GX, nullptr);
  EXPECT_EQ(text_of(counts_of(count)), "") << "cleared";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(count.update_ale_counts_from_placement(logic.top(), &store, DEV_FAMILY_PELLOR, nullptr)),
            "base_family == DEV_FAMILY_WYVREL || base_family == DEV_FAMILY_KESTRAMO || base_family == "
            "DEV_FAMILY_DUSKAVEL || base_family == DEV_FAMILY_OMBRISK10GX || base_family == DEV_FAMILY_FREYAMO");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(count.update_ale_counts_from_placement(nullptr, &store, DEV_FAMILY_DUSKAVEL, nullptr)),
            "atom_netlist != NULL");
  // An empty list is refused rather than taken as nothing to count, even with a netlist given. A
  // netlist without countable atoms, as above, is allowed and just clears the counters.
  std::vector<CDB_ATOM_NODE*> const none;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(count.count_physical_ales(logic.top(), &store, &none)), "!lcell_list->empty()");
}

// Atoms drawn at random places: clusters 0 to `clusters` - 4 and three negative ones; a
// LUT position, or a register one.
std::vector<PLACED> draw_placement(LOGIC& logic, int atoms, int clusters) {
  // The seed is fixed and the generator's sequence is laid down by the C++ standard, so each run
  // draws the same placement.
  std::mt19937 random(7);
  std::vector<PLACED> placed;
  for (int i = 0; i < atoms; ++i) {
    // With 43 clusters the remainder is 0 to 42 and the cluster -3 to 39. The sub-locations 0 to 7
    // drawn next span two ALMs of four fragments.
    int const cluster = static_cast<int>(random() % static_cast<unsigned>(clusters)) - 3;
    int const sub_location = static_cast<int>(random() % 8);
    // Odd sub-locations are register positions and even ones LUT positions, so no drawn atom is
    // misplaced. About one LUT position in eight gets a LUT-RAM of width 4 to 6, the others a LUT
    // of 1 to 6 inputs.
    CDB_ATOM_NODE* atom = sub_location % 2 ? logic.ff(k_lab_mark)
                          : random() % 8 == 0 ? lutram(logic, 4 + static_cast<unsigned>(random() % 3))
                                              : logic.lut(1 + static_cast<unsigned>(random() % 6));
    placed.push_back({atom, cluster, sub_location});
  }
  return placed;
}

// The atoms ordered by (cluster as unsigned, sub-location), those of one place in their order.
std::vector<PLACED> in_placement_order(std::vector<PLACED> placed) {
  std::stable_sort(placed.begin(), placed.end(), [](PLACED const& a, PLACED const& b) {
    auto const key = [](PLACED const& p) {
      // Widening through long long keeps the sign, so cluster -3 becomes 2^64 - 3 and sorts after
      // the non-negative clusters, as it does with the store's unsigned clusters.
      return std::pair(static_cast<unsigned long long>(static_cast<long long>(p.cluster)), p.sub_location);
    };
    return key(a) < key(b);
  });
  return placed;
}

// The count orders the listed atoms itself, atoms of one place in the list's order: a
// long list (read in parts on several threads) drawn in any order counts as the same
// atoms listed in that order already; so does one longer than several of the chunks it
// orders side by side, with many atoms to a place, whose atoms of one place keep the
// list's order across chunks.
TEST(CutRptAleCount, AnyListOrderCountsAsTheListInPlacementOrder) {
  CFG_TEST_VALUE const no_configuration("cut_update_bypassed_reg_count", "off");
  struct CASE {
    int atoms;
    int clusters;
  };
  // 43 clusters of 8 sub-locations give 344 places, about 35 atoms to each; 2003 clusters give
  // 16024 places, about 19 atoms to each.
  for (CASE const c : {CASE{12000, 43}, CASE{300000, 2003}}) {
    SCOPED_TRACE(c.atoms);
    LOGIC logic;
    std::vector<PLACED> const placed = draw_placement(logic, c.atoms, c.clusters);
    COUNTS const drawn = counts_of(count_listed(placed));
    EXPECT_EQ(text_of(drawn), text_of(counts_of(count_listed(in_placement_order(placed)))));
    // With two ALMs to a cluster, 86 and 4006 are expected. at() throws if the counter is missing,
    // which is how a count of 0 would show.
    EXPECT_EQ(drawn.at("ale"), c.clusters * 2) << "both ALMs of every cluster used";
  }
}

TEST(CutRptAleCount, ANoFitTakesTheClusterersLabCount) {
  TEST_COMPILATION const compilation(DEV_FAMILY_WYVREL);
  CFG_TEST_VALUE const no_configuration("cut_update_bypassed_reg_count", "off");
  // The fixture builds into the compilation's own netlist, because the adjustment applies when the
  // counted netlist is the one of the chip entry.
  LOGIC logic(compilation.netlist(), compilation.names());
  CDB_ATOM_NODE* a = logic.lut(2);
  CDB_ATOM_NODE* b = logic.lut(2);
  HDB_NAMESPACE* design = compilation.netlist()->get_namespace();
  ASSERT_NE(design, nullptr);
  ASSERT_GT(CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_LAB), 2);
  // The clusterer's LAB count is taken when the design is a no-fit, the fit is not done and that
  // count is higher than the one from the placement, which is 2 here. So 5 replaces 2 in the first
  // case; the next two fail one condition each, and in the last a count of 1 does not lower the 2.
  struct CASE {
    bool no_fit, fit_done;
    int greedy_labs;
    int expected;
  } const cases[] = {{true, false, 5, 5}, {true, true, 5, 2}, {false, false, 5, 2}, {true, false, 1, 2}};
  CUT_DEBUG_OUTPUT const debug;
  for (CASE const& c : cases) {
    design->set_compile_status(3, c.no_fit);
    design->set_compile_status(4, c.fit_done);
    cut_rpt_greedy_stats.set_post_greedy_ale_stats(c.greedy_labs, -1);
    int labs = 0;
    std::string const output = stdout_of([&] { labs = count_placed(logic, {{a, 1, 0}, {b, 2, 0}}, design).m_logic_lab_count; });
    EXPECT_EQ(labs, c.expected) << c.no_fit << c.fit_done << c.greedy_labs;
    // The two debug lines belong to a raised count, so their presence is tied to the expected
    // value.
    bool const fixed = c.expected == 5;
    EXPECT_EQ(output.find("Debug (CUT): WARNING: I am increasing the LAB count to try and make the no-fit make sense. "
                          "You must have virtual IO blocks?\n") != std::string::npos,
              fixed)
        << output;
    EXPECT_EQ(output.find("Debug (CUT): \tOriginal logic LAB count: 2, Fixed logic LAB count: 5\n") != std::string::npos,
              fixed)
        << output;
  }
  // Another netlist than the chip entry's is left as counted.
  LOGIC other;
  CDB_ATOM_NODE* c = other.lut(2);
  design->set_compile_status(3, true);
  design->set_compile_status(4, false);
  EXPECT_EQ(count_placed(other, {{c, 1, 0}}, design).m_logic_lab_count, 1);
  // The greedy statistics are shared by the process; this takes the test's value out of them
  // again.
  cut_rpt_greedy_stats.set_post_greedy_ale_stats(-1, -1);
}

TEST(CutRptAleCount, LogicOveruseOfAPlacement) {
  CUT_RPT_ALE_COUNT count;
  // The lutram fields are parts of the totals next to them. Taken off, they leave 4 halves with a
  // LUT and a register, 2 with a LUT only and 2 with a register only.
  count.m_lut_ff_half_ales = 5, count.m_lutram_lut_ff_half_ales = 1;
  count.m_lut_only_half_ales = 4, count.m_lutram_lut_only_half_ales = 2;
  count.m_ff_only_half_ales = 3, count.m_lutram_ff_only_half_ales = 1;
  count.m_wide_lut_lone_half_ales = 1;
  count.m_mlab_lab_count = 1;
  int needed = -7, available = -7;
  {
    CURRENT_DEVICE const own_base("FRE-M620-F256-C16");
    int const labs = CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_LAB);
    int const alms_per_lab = own_base.device().get_basic_info()->get_int_data(DEV_BASIC_INT_ALMS_PER_LAB);
    ASSERT_GT(labs, 1);
    EXPECT_TRUE(count.count_placement_logic_overuse(&needed, &available));
    // The wide LUT alone in its half is added once more on top of its LUT-only half: 4 + 2 + 1 + 2
    // = 9 halves.
    EXPECT_EQ(needed, 4 + 2 + 1 + 2);
    // The one MLAB is taken off the device's LABs, and each remaining ALM offers two halves.
    EXPECT_EQ(available, alms_per_lab * (labs - 1) * 2);
    {
      CFG_TEST_VALUE const fake("cut_rpt_fake_overuse", "on");
      EXPECT_TRUE(count.count_placement_logic_overuse(&needed, &available));
      EXPECT_EQ(available, 0) << "needed below 1000";
    }
    CFG_TEST_VALUE const disabled("cut_rpt_disable_overuse_fix", "on");
    EXPECT_FALSE(count.count_placement_logic_overuse(&needed, &available));
    EXPECT_EQ(needed, 0);
    EXPECT_EQ(available, 0);
  }
  {
    CURRENT_DEVICE const no_base;
    // Presetting both to -7 shows that the call writes the zeros itself even when it returns
    // false.
    needed = available = -7;
    EXPECT_FALSE(count.count_placement_logic_overuse(&needed, &available));
    EXPECT_EQ(needed, 0);
    EXPECT_EQ(available, 0);
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(count.count_placement_logic_overuse(&needed, &available)), "dev_device != 0");
}

}  // namespace
