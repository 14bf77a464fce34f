// The locations of logic atoms for the reports. The clustering store, the placer's flag
// and the overuse-adjusted copy belong to the process: the tests that make an adjusted
// copy come after those that load a placed netlist without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_debug_output.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_utility_sys.h"
#include "cut_rpt_whitespace_tracker_sys.h"
#include "dev/dev_die_info.h"
#include "internal_error_catcher.h"
#include "numbered_name.h"
#include "rpt_logic_fixture.h"
#include "stdout_capture.h"

using rpt_logic_fixture::k_vlrg_mark;
using rpt_logic_fixture::LOGIC;
using rpt_logic_fixture::site_in_lab_at_4_5;

namespace {

// The cluster is unsigned and 64 bits wide, so that a place packed into one number or a widened
// negative cluster compares exactly.
struct LOCATION {
  unsigned long long cluster;
  int sub_location;
  bool operator==(LOCATION const&) const = default;
};
std::ostream& operator<<(std::ostream& out, LOCATION const& at) {
  return out << "(" << at.cluster << ", " << at.sub_location << ")";
}

// The atom's location, or (0, -1) when it has none.
LOCATION location_of(CUT_RPT_ATOM_LOCATIONS const& store, CDB_ATOM_NODE const* atom) {
  // The starting values are those of k_none, so an atom without a location reads the same whether
  // the lookup writes them or leaves its arguments alone.
  LOCATION at{0, -1};
  store.get_location_of_atom_for_reporting(atom, at.cluster, at.sub_location);
  return at;
}
constexpr LOCATION k_none{0, -1};

bool contains(std::string const& output, std::string const& line) { return output.find(line) != std::string::npos; }

// One more than the largest atom id of the netlist: its stores' record count.
unsigned max_atom_id(CDB_ATOM_NETLIST const* netlist) {
  unsigned largest = 0;
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) largest = std::max(largest, atom->get_id());
  return largest + 1;
}

// Returned by reference, so a value set through it changes the current device's own data. The
// tests here that set the fragment count put 4 back when they are done.
DEV_BASIC_INFO& current_basic_info() { return *DMGR_UTILITY::get_current_device()->get_basic_info(); }

TEST(CutRptAtomLocations, AStoreWithoutRecordsAnswersNoLookup) {
  LOGIC logic;
  CDB_ATOM_NODE* lut = logic.lut(2);
  CUT_RPT_ATOM_LOCATIONS store(nullptr);
  unsigned long long cluster = 0;
  int sub_location = 0;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(store.get_location_of_atom_for_reporting(lut, cluster, sub_location)),
            "!m_atom_locations_have_not_been_set");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(store.does_location_of_atom_exist(lut)), "!m_atom_locations_have_not_been_set");
  // Having a netlist makes no difference: a store answers lookups after its records have been
  // stored, loaded or estimated, not from construction.
  CUT_RPT_ATOM_LOCATIONS with_netlist(logic.top());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(with_netlist.does_location_of_atom_exist(lut)), "!m_atom_locations_have_not_been_set");

  // The estimate and the placed netlist need a netlist to walk.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(store.generate_fake_locations_for_estimation(false)), "m_netlist != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(store.get_locations_from_placed_netlist()), "m_netlist != NULL");
}

TEST(CutRptAtomLocations, StoredBlockLocationsByAtomId) {
  LOGIC logic;
  CDB_ATOM_NODE* a = logic.lut(2);
  CDB_ATOM_NODE* b = logic.lut(3);
  CUT_RPT_ATOM_LOCATIONS store(nullptr);
  // Zero blocks still count as records that were set. The two lookups then differ for an id beyond
  // the records: the reporting one answers with no location, the existence one raises an internal
  // error.
  store.store_locations_from_vpr(0, nullptr);
  EXPECT_EQ(location_of(store, a), k_none) << "beyond the one invalid record";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(store.does_location_of_atom_exist(a)), "atom_id >=0 && atom_id < m_max_atom_id");

  int const a_id = static_cast<int>(a->get_id()), b_id = static_cast<int>(b->get_id());
  // Atom a is listed twice, and the entry with id -1 is passed over. Cluster -2 is sign-extended
  // to 64 bits, giving 2^64 - 2.
  CUT_RPT_BLOCK_LOCATION_FROM_VPR const blocks[] = {{a_id, 7, 3}, {-1, 99, 99}, {b_id, -2, 1}, {a_id, 9, 1}};
  store.store_locations_from_vpr(4, blocks);
  EXPECT_EQ(location_of(store, a), (LOCATION{9, 1})) << "the later entry wins";
  EXPECT_EQ(location_of(store, b), (LOCATION{0xFFFFFFFFFFFFFFFEull, 1})) << "widened with sign";
  EXPECT_TRUE(store.does_location_of_atom_exist(b));
  EXPECT_FALSE(store.is_placement_faked());
  EXPECT_FALSE(store.is_placement_based_on_real_locations());

  // Unlike the -1 above, which is skipped, an id of -3 stops the store with an error.
  CUT_RPT_BLOCK_LOCATION_FROM_VPR const negative[] = {{-3, 1, 1}};
  EXPECT_EQ(INTERNAL_ERROR_TEXT(store.store_locations_from_vpr(1, negative)), "atom_id >= 0");
}

TEST(CutRptAtomLocations, ThePlacedNetlistGivesPlaceBlocksYAboveX) {
  CURRENT_DEVICE const device;
  LOGIC logic;
  CDB_ATOM_NODE* lut = logic.lut(2);
  CDB_ATOM_NODE* reg = logic.ff();
  CDB_ATOM_NODE* unplaced = logic.lut(2);
  CDB_ATOM_NODE* vlrg = logic.ff(k_vlrg_mark);
  DYGR_DIE_INFO const& die = *device.device().get_die_info();
  // The sites are picked by fragment number within the LAB at x 4, y 5. The load packs that place
  // into one cluster number with y in the upper 32 bits, so the cluster is 5 * 2^32 + 4 and the
  // fragment becomes the sub-location.
  lut->set_location(DEV_ELEMENT_LCELL, static_cast<int>(site_in_lab_at_4_5(die, 4)));
  reg->set_location(DEV_ELEMENT_FF, static_cast<int>(site_in_lab_at_4_5(die, 5)));
  vlrg->set_location(DEV_ELEMENT_FF, static_cast<int>(site_in_lab_at_4_5(die, 6)));

  CUT_RPT_ATOM_LOCATIONS store(logic.top());
  store.get_locations_from_placed_netlist();
  EXPECT_TRUE(store.is_placement_based_on_real_locations());
  EXPECT_EQ(location_of(store, lut), (LOCATION{5ull * (1ull << 32) + 4, 4}));
  EXPECT_EQ(location_of(store, reg), (LOCATION{5ull * (1ull << 32) + 4, 5}));
  // This atom has no site at all; the next one has a site, and its VLRG mark keeps it out.
  EXPECT_FALSE(store.does_location_of_atom_exist(unplaced));
  EXPECT_FALSE(store.does_location_of_atom_exist(vlrg));

  // The place information is a singleton. With no active implementation the load stops on its
  // check, and the last line of the test activates one again for the tests that follow.
  DYGR_PLACE_INFO_SINGLETON_MANAGER::get().clear_active_implementation();
  CUT_RPT_ATOM_LOCATIONS unread(logic.top());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(unread.get_locations_from_placed_netlist()), "m_active.is_valid()");
  DYGR_PLACE_INFO_SINGLETON_MANAGER::get().set_active_implementation(DYGR_PLACE_INFO_SINGLETON_MANAGER::PDB);
}

// The load finds the largest atom id in its own walk: the records end there though the
// atom of that id is not the last one walked.
TEST(CutRptAtomLocations, ThePlacedNetlistsRecordsEndAtItsLargestAtomId) {
  CURRENT_DEVICE const device;
  LOGIC logic;
  CDB_ATOM_NODE* a = logic.lut(2);
  CDB_ATOM_NODE* b = logic.lut(3);
  CDB_ATOM_NODE* largest = a->get_id() > b->get_id() ? a : b;
  CDB_ATOM_NODE* smaller = largest == a ? b : a;
  // Removing the atom and adding it again moves it to the end of the netlist, so a load that took
  // the last atom's id for the largest would make too few records.
  logic.top()->remove_node(smaller);
  logic.top()->add_node(smaller);
  ASSERT_EQ(logic.top()->get_last_atom(), smaller);
  DYGR_DIE_INFO const& die = *device.device().get_die_info();
  largest->set_location(DEV_ELEMENT_LCELL, static_cast<int>(site_in_lab_at_4_5(die, 2)));
  smaller->set_location(DEV_ELEMENT_LCELL, static_cast<int>(site_in_lab_at_4_5(die, 0)));

  CUT_RPT_ATOM_LOCATIONS store(logic.top());
  store.get_locations_from_placed_netlist();
  EXPECT_EQ(location_of(store, largest), (LOCATION{5ull * (1ull << 32) + 4, 2}));
  EXPECT_EQ(location_of(store, smaller), (LOCATION{5ull * (1ull << 32) + 4, 0}));
  LOGIC other;
  // A new atom need not get an id above the earlier ones, so atoms are made until one lies past
  // the records of the first netlist.
  CDB_ATOM_NODE* beyond = other.lut(2);
  while (beyond->get_id() < max_atom_id(logic.top())) beyond = other.lut(2);
  EXPECT_EQ(location_of(store, beyond), k_none);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(store.does_location_of_atom_exist(beyond)), "atom_id >=0 && atom_id < m_max_atom_id");
}

TEST(CutRptAtomLocations, ThePlacedNetlistNeedsACurrentDevice) {
  LOGIC logic;
  logic.lut(2);
  CUT_RPT_ATOM_LOCATIONS store(logic.top());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(store.get_locations_from_placed_netlist()), "dev_device != 0");
}

TEST(CutRptAtomLocations, ClusteredLocationsBringRegisterKindsInLineWithTheirFragment) {
  CURRENT_DEVICE const device;
  // The cases count on four fragments: even sub-locations are LUT positions and odd ones register
  // positions.
  ASSERT_EQ(current_basic_info().get_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM), 4);
  LOGIC logic;
  constexpr int lab = CDB_REGISTER_KIND_LOGIC_CELL, lut = CDB_REGISTER_KIND_LUT;
  struct CASE {
    int kind, sub_location, kind_after;
  } const cases[] = {
      {lab, 2, lut}, {lab, 6, lut}, {lut, 1, lab}, {lut, 3, lab}, {lab, 1, lab}, {lut, 2, lut},
  };
  std::vector<CDB_ATOM_NODE*> regs;
  std::vector<CUT_RPT_BLOCK_LOCATION_FROM_VPR> blocks;
  for (CASE const& c : cases) {
    regs.push_back(logic.ff(nullptr, c.kind));
    blocks.push_back({static_cast<int>(regs.back()->get_id()), 11, c.sub_location});
  }
  // It sits at a LUT fragment like the first case, but its mark keeps it from getting a location
  // and from having its kind changed.
  CDB_ATOM_NODE* vlrg = logic.ff(k_vlrg_mark, CDB_REGISTER_KIND_LOGIC_CELL);
  blocks.push_back({static_cast<int>(vlrg->get_id()), 11, 2});
  CDB_ATOM_NODE* unstored = logic.lut(3);

  // The clustering store is static, so blocks are stored without an object and read by a store
  // made afterwards. With both flags true it reports the pre-checker as the source and not all
  // elements as stored; with both false, at the end of the test, the answers are the reverse.
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(static_cast<int>(blocks.size()), blocks.data(), true, true);
  EXPECT_TRUE(CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations());
  EXPECT_TRUE(CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations_come_from_pre_checker());
  EXPECT_FALSE(CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations_of_all_elements());
  CUT_RPT_ATOM_LOCATIONS store(logic.top());
  // Loading writes to the netlist as well: a register of the logic cell kind at fragment 2 is
  // changed to the LUT kind, and one of the LUT kind at fragment 1 to the logic cell kind.
  store.get_locations_from_clustered_netlist();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(location_of(store, regs[i]), (LOCATION{11, cases[i].sub_location})) << i;
    EXPECT_EQ(regs[i]->get_register_kind(), cases[i].kind_after) << i;
  }
  EXPECT_FALSE(store.does_location_of_atom_exist(vlrg));
  EXPECT_EQ(vlrg->get_register_kind(), CDB_REGISTER_KIND_LOGIC_CELL);
  EXPECT_FALSE(store.does_location_of_atom_exist(unstored));
  EXPECT_FALSE(store.is_placement_based_on_real_locations());

  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, false, false);
  EXPECT_FALSE(CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations_come_from_pre_checker());
  EXPECT_TRUE(CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations_of_all_elements());
}

TEST(CutRptAtomLocations, ThePlacerFlagFollowsThePlacer) {
  EXPECT_FALSE(CUT_RPT_ATOM_LOCATIONS::did_placer_store_block_locations());
  CUT_RPT_ATOM_LOCATIONS::set_placer_stored_block_locations();
  EXPECT_TRUE(CUT_RPT_ATOM_LOCATIONS::did_placer_store_block_locations());
  // The flag is static and has to be unset again, or later tests would see a placer that stored
  // locations.
  CUT_RPT_ATOM_LOCATIONS::unset_placer_stored_block_locations();
  EXPECT_FALSE(CUT_RPT_ATOM_LOCATIONS::did_placer_store_block_locations());
}

// ---------------------------------------------------------------- the estimate

TEST(CutRptAtomLocations, TheEstimateOfAnEmptyNetlistUsesNoLab) {
  CDB_ATOM_NETLIST netlist;
  CUT_RPT_ATOM_LOCATIONS store(&netlist);
  store.generate_fake_locations_for_estimation(false);
  EXPECT_TRUE(store.is_placement_faked());
  // The estimate reports its size through the global greedy statistics, so an empty netlist must
  // give zeros there and not leave the figures of an earlier estimate.
  EXPECT_EQ(cut_rpt_greedy_stats.get_lab_count(), 0);
  EXPECT_EQ(cut_rpt_greedy_stats.get_alut_ff_count(), 0);
}

TEST(CutRptAtomLocations, TheEstimateOfOneLutUsesOneLab) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* lut = n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "lut");
  {
    CUT_RPT_ATOM_LOCATIONS store(n.top());
    store.generate_fake_locations_for_estimation(false);
    EXPECT_EQ(location_of(store, lut), (LOCATION{0, 0}));
    EXPECT_EQ(cut_rpt_greedy_stats.get_lab_count(), 1);
    // The figure is half the fragments of a LAB plus half of those used. One LUT uses a half ALM
    // of two fragments: 32 / 2 + 2 / 2 = 17 here, and 40 / 2 + 2 / 2 = 21 with the device below.
    EXPECT_EQ(cut_rpt_greedy_stats.get_alut_ff_count(), 17) << "32 fragments per LAB without a device";
  }
  CURRENT_DEVICE const device;
  CUT_RPT_ATOM_LOCATIONS store(n.top());
  store.generate_fake_locations_for_estimation(false);
  EXPECT_EQ(cut_rpt_greedy_stats.get_lab_count(), 1);
  EXPECT_EQ(cut_rpt_greedy_stats.get_alut_ff_count(), 21) << "10 ALMs of 4 fragments";
  // Three fragments cannot be split into two equal halves; the estimate accepts 2, 4 and 6.
  current_basic_info().set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, 3);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(store.generate_fake_locations_for_estimation(false)),
            "fragments_per_ale == 2 || fragments_per_ale == 4 || fragments_per_ale == 6");
  current_basic_info().set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, 4);
}

TEST(CutRptAtomLocations, ALutPairsWithTheFirstRegisterItDrives) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* lut = n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "lut");
  CDB_ATOM_NODE* first = n.atom(CDB_ATOM_WYVREL_FF_ENUM, "first");
  CDB_ATOM_NODE* second = n.atom(CDB_ATOM_WYVREL_FF_ENUM, "second");
  CDB_ATOM_NODE* other_kind = n.atom(CDB_ATOM_WYVREL_FF_ENUM, "other_kind");
  for (CDB_ATOM_NODE* r : {first, second}) {
    r->set_register_kind(CDB_REGISTER_KIND_LOGIC_CELL);
    LOGIC::feed(lut, r);
  }
  other_kind->set_register_kind(CDB_REGISTER_KIND_LUT);
  NETLIST_BUILDER::in(other_kind, DB_IPORT_32);  // not nimble: it has a synchronous-data input
  CUT_RPT_ATOM_LOCATIONS store(n.top());
  CUT_DEBUG_OUTPUT const debug;
  // The counts in the line are those left after pairing: the first register has gone with the LUT
  // and the third is not nimble, which leaves one nimble register and no nimble LUT.
  std::string const output = stdout_of([&] { store.generate_fake_locations_for_estimation(false); });
  EXPECT_TRUE(contains(output, "cut_rpt_atom_locations - fake_placement Nimble FFs 1 Nimble LUTs 0 Nimble atoms 1 "
                               "6 LUTs 0"))
      << output;
  EXPECT_EQ(location_of(store, lut), (LOCATION{0, 0}));
  EXPECT_EQ(location_of(store, first), (LOCATION{0, 1}));
  EXPECT_EQ(location_of(store, second), (LOCATION{0, 3})) << "alone in the next half ALM, at its register slot";
  // The register that is not nimble takes the record count as its cluster number, clear of the LAB
  // numbered 0, and adds nothing to the LAB count below.
  EXPECT_EQ(location_of(store, other_kind), (LOCATION{max_atom_id(n.top()), 1})) << "a cluster of its own";
  EXPECT_EQ(cut_rpt_greedy_stats.get_lab_count(), 1);
  EXPECT_EQ(cut_rpt_greedy_stats.get_alut_ff_count(), 32 / 2 + 4 / 2);
}

// Pairs are found in netlist order however far apart the atoms are: a register made
// before or after its LUT shares its half ALM, and a later register of a paired LUT is
// placed alone.
TEST(CutRptAtomLocations, PairsHoldAcrossALongNetlist) {
  NETLIST_BUILDER n;
  std::vector<std::pair<CDB_ATOM_NODE*, CDB_ATOM_NODE*>> pairs;  // (LUT, register)
  for (int i = 0; i < 40; ++i) {
    // Odd pairs make the register before its LUT and even ones after it, so both netlist orders
    // occur.
    CDB_ATOM_NODE* reg = i % 2 ? n.atom(CDB_ATOM_WYVREL_FF_ENUM, numbered("r", i)) : nullptr;
    CDB_ATOM_NODE* lut = n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, numbered("l", i));
    if (!reg) reg = n.atom(CDB_ATOM_WYVREL_FF_ENUM, numbered("r", i));
    reg->set_register_kind(CDB_REGISTER_KIND_LOGIC_CELL);
    LOGIC::feed(lut, reg);
    pairs.emplace_back(lut, reg);
  }
  CDB_ATOM_NODE* late = n.atom(CDB_ATOM_WYVREL_FF_ENUM, "late");
  late->set_register_kind(CDB_REGISTER_KIND_LOGIC_CELL);
  LOGIC::feed(pairs.front().first, late);
  CUT_RPT_ATOM_LOCATIONS store(n.top());
  store.generate_fake_locations_for_estimation(false);
  for (auto const& [lut, reg] : pairs) {
    LOCATION const at = location_of(store, lut);
    EXPECT_EQ(location_of(store, reg), (LOCATION{at.cluster, at.sub_location + 1})) << reg->get_string_hpath();
  }
  // The 40 pairs fill LABs 0 and 1 and eight halves of LAB 2. The next half starts at fragment 8 *
  // 2 = 16, and a register alone takes the register slot of its half, 17.
  EXPECT_EQ(location_of(store, late), (LOCATION{2, 17})) << "after 40 halves, 16 a LAB: a half of its own";
}

TEST(CutRptAtomLocations, LutramsFillTheirOwnClusters) {
  NETLIST_BUILDER n;
  std::vector<CDB_ATOM_NODE*> rams;
  for (int i = 0; i < 17; ++i) rams.push_back(n.atom(CDB_ATOM_WYVREL_LUTRAM_ENUM, "ram" + std::to_string(i)));
  CUT_RPT_ATOM_LOCATIONS store(n.top());
  store.generate_fake_locations_for_estimation(false);
  // The number of the first LUT-RAM cluster is read and not assumed; what counts is that the next
  // one follows it.
  unsigned long long const first_cluster = location_of(store, rams[0]).cluster;
  // Each LUT-RAM takes a half of two fragments: the 16th starts at 15 * 2 = 30 and fills the
  // cluster, so the 17th opens the next.
  EXPECT_EQ(location_of(store, rams[15]), (LOCATION{first_cluster, 30}));
  EXPECT_EQ(location_of(store, rams[16]), (LOCATION{first_cluster + 1, 0})) << "32 fragments per LAB";
  EXPECT_EQ(cut_rpt_greedy_stats.get_lab_count(), 0) << "LUT-RAMs take no logic LAB";
}

// A big atom takes a whole ALM of six fragments; a small one half of it.
TEST(CutRptAtomLocations, SixFragmentAlmsHoldTwoLutsOrOneBigAtom) {
  CURRENT_DEVICE const device;
  current_basic_info().set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, 6);
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* small = n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "small");
  CDB_ATOM_NODE* big = n.atom(CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM, "big");
  CDB_ATOM_NODE* after = n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "after");
  CUT_RPT_ATOM_LOCATIONS store(n.top());
  store.generate_fake_locations_for_estimation(false);
  EXPECT_EQ(location_of(store, small), (LOCATION{0, 0}));
  // The small LUT leaves fragments 3 to 5 free, but the big atom needs a whole ALM and starts at
  // the next one, 6. It ends at 11, so the last LUT gets 12.
  EXPECT_EQ(location_of(store, big), (LOCATION{0, 6}));
  EXPECT_EQ(location_of(store, after), (LOCATION{0, 12}));
  EXPECT_EQ(cut_rpt_greedy_stats.get_lab_count(), 1);
  // Each division rounds down by itself: 30 + 1 + 6 = 37.
  EXPECT_EQ(cut_rpt_greedy_stats.get_alut_ff_count(), 60 / 2 + 3 / 2 + 12 / 2);
  current_basic_info().set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, 4);
}

TEST(CutRptAtomLocations, TheEstimateRegistersItsWhitespaceAccounts) {
  LOGIC logic;
  std::vector<CDB_ATOM_NODE*> six, nimble;
  // Of the five nimble registers made below, three pair with 6-input LUTs and two are left, beside
  // two nimble LUTs. The 0.25 on each of the four 6-input LUTs adds up to 1, and so does the 1 / 7
  // on each of the seven nimble atoms.
  for (int i = 0; i < 4; ++i) six.push_back(logic.lut(6));
  CDB_ATOM_NODE* seven = logic.lut(7);
  CDB_ATOM_NODE* eight = logic.lut(8);
  for (int i = 0; i < 2; ++i) nimble.push_back(logic.lut(2));
  for (int i = 0; i < 5; ++i) nimble.push_back(logic.ff(nullptr, CDB_REGISTER_KIND_LOGIC_CELL));
  CUT_RPT_ATOM_LOCATIONS store(logic.top());
  CUT_DEBUG_OUTPUT const debug;
  // The other tests pass false; passing true is what leaves the whitespace records in the global
  // tracker, where they are read below.
  std::string const output = stdout_of([&] { store.generate_fake_locations_for_estimation(true); });
  for (char const* line : {"fake_placement Nimble FFs 5 Nimble LUTs 2 Nimble atoms 7 6 LUTs 4\n",
                           "Paired 3 nimble DFFs with 6 LUTs. 2 nimble DFFs left\n",
                           "Distributed 0.25 heuristic whitespace to all 6 LUTs\n",
                           "1 LUT-FF pairs are deemed recoverable with aggressive register packing\n",
                           "Distributing 0.142857 recoverable per nimble atom\n"})
    EXPECT_TRUE(contains(output, std::string("Debug (CUT): cut_rpt_atom_locations - ") + line)) << line << output;

  int const records = cut_rpt_whitespace_tracker.get_num_whitespace_records();
  auto const* live = cut_rpt_whitespace_tracker.get_live_whitespace_records();
  ASSERT_NE(live, nullptr) << "kept live";
  // There is one record for each id up to the largest, whether or not this netlist has an atom of
  // that id, so a record can be found by atom id.
  ASSERT_EQ(records, static_cast<int>(max_atom_id(logic.top())));
  for (int i = 0; i < records; ++i) {
    EXPECT_EQ(live[i].atom_id, i);
    EXPECT_EQ(live[i].clustering_difficulty, 3);
  }
  for (CDB_ATOM_NODE* lut : six) EXPECT_FLOAT_EQ(live[lut->get_id()].six_lut_whitespace, 0.25f);
  EXPECT_FLOAT_EQ(live[seven->get_id()].seven_lut_whitespace, 1.0f);
  EXPECT_FLOAT_EQ(live[eight->get_id()].eight_lut_whitespace, 1.0f);
  for (CDB_ATOM_NODE* atom : nimble) EXPECT_FLOAT_EQ(live[atom->get_id()].regpack_recoverable, 1.0f / 7);
  // The accounts are kept apart: a 6-input LUT gets no share of the recoverable pairs, and a
  // 7-input LUT none of the 6-input whitespace.
  EXPECT_FLOAT_EQ(live[six[0]->get_id()].regpack_recoverable, 0.0f);
  EXPECT_FLOAT_EQ(live[seven->get_id()].six_lut_whitespace, 0.0f);
}

// ---------------------------------------------------------------- the overuse adjustment

// Source records by atom id, for the atoms given with their locations.
std::vector<CUT_RPT_ATOM_LOCATION> records_for(CDB_ATOM_NETLIST const* netlist,
                                               std::vector<std::pair<CDB_ATOM_NODE*, LOCATION>> const& placed) {
  // Ids without an atom in the list keep a default record; the true in the third member marks the
  // others as having a location.
  std::vector<CUT_RPT_ATOM_LOCATION> records(max_atom_id(netlist), CUT_RPT_ATOM_LOCATION{});
  for (auto const& [atom, at] : placed) records[atom->get_id()] = {at.cluster, at.sub_location, true};
  return records;
}

// One repacking case: where two LUTs and two registers start, and where the registers should be
// afterwards. The first number in last_line counts the registers moved beside a LUT, the second
// those moved beside another register.
struct OVERUSE_CASE {
  char const* name;
  int fragments_per_ale, max_moves;
  LOCATION lut_a, lut_b, ff_a, ff_b;
  LOCATION ff_a_after, ff_b_after;
  char const* last_line;
};

// A register alone in its half ALM is moved to a half where a LUT is alone. In the third case the
// LUT at (3, 2) shares its half with the register at (3, 3), so just the other register moves, to
// (1, 1). In the last case the LUTs at 0 and 1 share one half of three fragments and neither is
// lonely, so one register goes beside the other instead: from (3, 1) to (4, 2).
TEST(CutRptAtomLocations, LonelyRegistersMoveBesideLonelyLuts) {
  CURRENT_DEVICE const device;
  OVERUSE_CASE const cases[] = {
      {"two moves allowed", 4, 2, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {1, 1}, {2, 1},
       "Logic Reporting: I packed lonely FFs 2 and 0 (out of 2)"},
      {"no move allowed still moves one", 4, 0, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {1, 1}, {4, 0},
       "Logic Reporting: I packed lonely FFs 1 and 0"},
      {"a LUT with a register beside it is not lonely", 4, 5, {1, 0}, {3, 2}, {3, 3}, {4, 0}, {3, 3}, {1, 1},
       "Logic Reporting: I packed lonely FFs 1 and 0 (out of 5)"},
      {"no register beside a register of four fragments", 4, 5, {1, 0}, {1, 1}, {3, 0}, {4, 0}, {3, 0}, {4, 0},
       "Logic Reporting: I packed lonely FFs 0 and 0 (out of 5)"},
      {"a register beside a register of six fragments", 6, 5, {1, 0}, {1, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 1},
       "Logic Reporting: I packed lonely FFs 0 and 1 (out of 5)"},
  };
  for (OVERUSE_CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    // This is set before the adjustment runs, since the fragment count decides which sub-locations
    // share a half.
    current_basic_info().set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, c.fragments_per_ale);
    LOGIC logic;
    CDB_ATOM_NODE* lut_a = logic.lut(2);
    CDB_ATOM_NODE* lut_b = logic.lut(2);
    CDB_ATOM_NODE* ff_a = logic.ff(nullptr, CDB_REGISTER_KIND_LOGIC_CELL);
    CDB_ATOM_NODE* ff_b = logic.ff(nullptr, CDB_REGISTER_KIND_LOGIC_CELL);
    std::vector<CUT_RPT_ATOM_LOCATION> source =
        records_for(logic.top(), {{lut_a, c.lut_a}, {lut_b, c.lut_b}, {ff_a, c.ff_a}, {ff_b, c.ff_b}});
    CUT_RPT_ATOM_LOCATIONS store(nullptr);
    CUT_DEBUG_OUTPUT const debug;
    std::string const output = stdout_of([&] {
      store.store_locations_from_adjust_placement_to_reduce_overuse(logic.top(), c.max_moves, source.data(),
                                                                    static_cast<int>(source.size()));
    });
    EXPECT_TRUE(store.is_placement_based_on_real_locations());
    EXPECT_EQ(location_of(store, ff_a), c.ff_a_after);
    EXPECT_EQ(location_of(store, ff_b), c.ff_b_after);
    EXPECT_EQ(location_of(store, lut_a), c.lut_a) << "LUTs stay";
    EXPECT_TRUE(contains(output, std::string("Debug (CUT): ") + c.last_line + "\n")) << output;
    EXPECT_FALSE(contains(output, "I found")) << "only with the packing debug switch";
  }
  current_basic_info().set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, 4);
}

TEST(CutRptAtomLocations, WireLutsAndRouterMadeRegistersAreNotRepacked) {
  CURRENT_DEVICE const device;
  LOGIC logic;
  // Each of the three is alone in its own cluster and would be movable or a target by place. They
  // are passed over for what they are: a LUT used as a wire, a register the router made, and a
  // register of the LUT kind.
  CDB_ATOM_NODE* wire = logic.wire_lut();
  CDB_ATOM_NODE* router_made = logic.ff(nullptr, CDB_REGISTER_KIND_LOGIC_CELL);
  router_made->set_bit(CDB_ATOM_BITS_ROUTER_CREATED);
  CDB_ATOM_NODE* lut_reg = logic.ff(nullptr, CDB_REGISTER_KIND_LUT);
  std::vector<CUT_RPT_ATOM_LOCATION> source =
      records_for(logic.top(), {{wire, {1, 0}}, {router_made, {2, 0}}, {lut_reg, {3, 0}}});
  CUT_RPT_ATOM_LOCATIONS store(nullptr);
  // This switch prints the found counts, which the test needs: a register that stays for want of a
  // lonely LUT would look the same by its location.
  CFG_TEST_VALUE const packing_debug("cut_rpt_fake_packing_debug", "on");
  CUT_DEBUG_OUTPUT const debug;
  std::string const output = stdout_of([&] {
    store.store_locations_from_adjust_placement_to_reduce_overuse(logic.top(), 5, source.data(),
                                                                  static_cast<int>(source.size()));
  });
  EXPECT_TRUE(contains(output, "Logic Reporting: I found 0 lonely LUTs and 0 lonely FFs")) << output;
  EXPECT_EQ(location_of(store, router_made), (LOCATION{2, 0}));
}

TEST(CutRptAtomLocations, NoAdjustedCopyBelowFourFragments) {
  CURRENT_DEVICE const device;
  current_basic_info().set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, 2);
  LOGIC logic;
  CDB_ATOM_NODE* lut = logic.lut(2);
  CUT_RPT_ATOM_LOCATIONS store(logic.top());
  store.get_locations_from_placed_netlist();
  store.adjust_placement_to_reduce_overuse(logic.top(), 5);
  // The device is back at four fragments before the load, so that what the load meets is the
  // absence of a copy and not a fragment count of 2.
  current_basic_info().set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, 4);
  CUT_RPT_ATOM_LOCATIONS later(logic.top());
  CUT_DEBUG_OUTPUT const debug;
  EXPECT_FALSE(contains(stdout_of([&] { later.get_locations_from_placed_netlist(); }), "fix up"));
  EXPECT_FALSE(later.does_location_of_atom_exist(lut));
}

// Comes last: the adjusted copy stays for the process.
TEST(CutRptAtomLocations, LoadsUseTheAdjustedCopyWhenItFits) {
  CURRENT_DEVICE const device;
  LOGIC logic;
  CDB_ATOM_NODE* lut = logic.lut(2);
  CDB_ATOM_NODE* reg = logic.ff(nullptr, CDB_REGISTER_KIND_LOGIC_CELL);
  // The copy has a record for every atom of the netlist: its largest id comes first.
  std::vector<CUT_RPT_BLOCK_LOCATION_FROM_VPR> const blocks = {{static_cast<int>(max_atom_id(logic.top())) - 1, 9, 0},
                                                               {static_cast<int>(lut->get_id()), 1, 0},
                                                               {static_cast<int>(reg->get_id()), 2, 0}};
  // The LUT or the register may own the largest id itself; its own entry comes later in the list
  // and replaces (9, 0).
  CUT_RPT_ATOM_LOCATIONS placed(logic.top());
  placed.store_locations_from_vpr(3, blocks.data());
  // This reads the store's records and leaves the adjusted copy with the process. In the copy the
  // register from (2, 0), alone in its half, sits beside the lone LUT at (1, 1).
  placed.adjust_placement_to_reduce_overuse(logic.top(), 5);
  EXPECT_EQ(location_of(placed, reg), (LOCATION{2, 0})) << "the store itself is not changed";

  CUT_RPT_ATOM_LOCATIONS later(logic.top());
  CUT_DEBUG_OUTPUT const debug;
  // Neither atom was given a site, so the locations this load finds come from the adjusted copy
  // and not from the netlist.
  std::string const output = stdout_of([&] { later.get_locations_from_placed_netlist(); });
  EXPECT_TRUE(contains(output, "Logic Reporting: Used fix up virtual locations for this report panel!")) << output;
  EXPECT_TRUE(later.is_placement_based_on_real_locations());
  EXPECT_EQ(location_of(later, reg), (LOCATION{1, 1}));
  EXPECT_EQ(location_of(later, lut), (LOCATION{1, 0}));
}

}  // namespace
