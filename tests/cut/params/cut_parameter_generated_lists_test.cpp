// Atom parameter listing: the generated lists, every member against its data file in
// db/cut/param_lists, and the dispatched types through the family wrappers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "generated_lists_fixture.h"

namespace {

using namespace generated_lists;
using CutParameterGeneratedListsTest = LISTS_FIXTURE;

// The dispatch's list rows: the type and the generated list its wrapper runs.
struct WRAPPED_LIST {
  // Two routes to one list: the test calls the dispatch with the type and compares what it lists
  // with the data file found under the member's name.
  CDB_ATOM_TYPE type;
  char const* member;
};
// Each list row of the included file expands to one entry, with the member's name joined from
// string pieces: the family wyvrel and the atom lsm would give "auto_visit_atom_wyvrel_lsm". A row
// added there lands here by itself, and the count of 63 below then has to follow.
WRAPPED_LIST const WRAPPED_LISTS[] = {
#define CUT_PARAMETER_VISIT_LIST(type, family, atom) {type, "auto_visit_atom_" #family "_" #atom},
#include "cut_parameter_util_visits.def"
};

// What each group of the data brings: members, empty members and rows by kind.
struct GROUP_COUNTS {
  // Members count lists and rows count their entries, so a member without rows adds to members and
  // empty but to no kind. A kind that a group lacks must be left out of rows, since an entry of
  // zero would make the maps unequal.
  int members;
  int empty;
  std::map<std::string, int> rows;
};
// The members add up to 384. The rows of unreferenced-7 are those of the k2677b tile: 5072 + 14398
// + 2 = 19472.
std::map<std::string, GROUP_COUNTS> const EXPECTED_GROUPS = {
    {"reached",
     {72, 4, {{"bitvec", 2766}, {"bool", 636}, {"enum", 2437}, {"int", 223}, {"string", 80}, {"time", 106}, {"uint", 108}}}},
    {"unreferenced-1", {218, 100, {{"bitvec", 3294}, {"bool", 18}, {"enum", 13990}, {"string", 20}, {"time", 2}}}},
    {"unreferenced-2",
     {86, 0, {{"bitvec", 4435}, {"bool", 301}, {"enum", 7082}, {"int", 191}, {"string", 31}, {"time", 145}, {"uint", 37}}}},
    {"unreferenced-3", {4, 0, {{"bitvec", 3}, {"enum", 817}, {"hdbid", 2}, {"string", 2}, {"uint", 2077}}}},
    {"unreferenced-4", {1, 0, {{"bitvec", 3917}, {"enum", 13740}, {"string", 1}}}},
    {"unreferenced-5", {1, 0, {{"bitvec", 10909}, {"enum", 7199}}}},
    {"unreferenced-6", {1, 0, {{"bitvec", 4951}, {"enum", 13822}, {"string", 2}}}},
    {"unreferenced-7", {1, 0, {{"bitvec", 5072}, {"enum", 14398}, {"string", 2}}}},
};

// Summed from the table, so the expected total follows when a group's number is changed.
std::size_t expected_members() {
  std::size_t members = 0;
  for (auto const& [group, counts] : EXPECTED_GROUPS) members += counts.members;
  return members;
}

TEST_F(CutParameterGeneratedListsTest, EveryMemberAppendsOneRecordPerRowOfItsFileAfterTheListsRecords) {
  std::span<CUT_PARAMETER_GENERATED_LIST const> const lists = cut_parameter_util_generated_lists();
  // The loop walks both sequences with one index, so unequal lengths must stop the test here. The
  // checks on member, type and group then show that both have the same order.
  ASSERT_EQ(lists.size(), data_members().size());
  EXPECT_EQ(lists.size(), expected_members());
  PARAM const earlier("earlier_record", "kept");
  int empty_vectors = 0;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    DATA_MEMBER const& member = data_members()[i];
    SCOPED_TRACE(member.member);
    EXPECT_EQ(lists[i].member, member.member);
    EXPECT_EQ(lists[i].atom_type, member.atom_type);
    EXPECT_EQ(lists[i].group, member.group);
    ASSERT_EQ(lists[i].rows, member.rows.size());
    // Puts the list back to one known record for each member, so the member's own records begin at
    // index 1 and the record in front can be checked for changes.
    records.assign(1, earlier);
    store.reads.clear();
    CDB_ATOM_NODE* atom = atom_for(lists[i]);
    CUT_PARAMETER_LISTING_PROBE::run(lister, records, lists[i], atom);
    EXPECT_EQ(CUT_PARAMETER_LISTING_PROBE::list_of(lister), nullptr);
    ASSERT_EQ(records.size(), 1 + member.rows.size());
    EXPECT_EQ(records[0].get_name(), "earlier_record");
    EXPECT_EQ(records[0].get_string_value(), "kept");
    // The helper returns a number that is summed over the members, and the check after the loop
    // wants it above zero, so that the case it counts has really occurred in the data.
    empty_vectors += expect_records_of_rows(records, 1, member);
    EXPECT_EQ(store.reads, data_reads(member));

    // The second run uses the same lister and keeps the records, so the rows appear twice behind
    // the earlier one: a member of 3 rows gives 1 + 2 * 3 = 7 records. Only the reads are cleared,
    // as they are compared for this run alone.
    store.reads.clear();
    CUT_PARAMETER_LISTING_PROBE::run(lister, records, lists[i], atom);
    ASSERT_EQ(records.size(), 1 + 2 * member.rows.size());
    expect_records_of_rows(records, 1 + member.rows.size(), member);
    EXPECT_EQ(store.reads, data_reads(member));
  }
  EXPECT_GT(empty_vectors, 0);
}

TEST_F(CutParameterGeneratedListsTest, EachGroupHoldsItsMembersAndRowsByKind) {
  std::map<std::string, GROUP_COUNTS> groups;
  for (CUT_PARAMETER_GENERATED_LIST const& list : cut_parameter_util_generated_lists()) {
    // operator[] creates a group with zero counts on its first member.
    GROUP_COUNTS& counts = groups[list.group];
    ++counts.members;
    // The comparison adds 1 for a list without rows and 0 otherwise.
    counts.empty += list.rows == 0;
    for (DATA_ROW const& row : data_member(list.member).rows) ++counts.rows[row.kind];
  }
  // Equal sizes, together with each counted group being found in the table, mean that both hold
  // the same groups. The lookup below has to come before at(), which throws for an unknown key.
  ASSERT_EQ(groups.size(), EXPECTED_GROUPS.size());
  for (auto const& [group, counts] : groups) {
    SCOPED_TRACE(group);
    ASSERT_TRUE(EXPECTED_GROUPS.count(group));
    GROUP_COUNTS const& expected = EXPECTED_GROUPS.at(group);
    EXPECT_EQ(counts.members, expected.members);
    EXPECT_EQ(counts.empty, expected.empty);
    EXPECT_EQ(counts.rows, expected.rows);
  }
}

TEST_F(CutParameterGeneratedListsTest, EachWrappedTypeListsItsGeneratedListThroughTheDispatch) {
  EXPECT_EQ(std::size(WRAPPED_LISTS), 63u);
  // Collects the types that list nothing. An empty list passes the comparison with an empty file,
  // so the set is checked by name at the end, lest a type lose its rows unnoticed on both sides.
  std::set<CDB_ATOM_TYPE> empty;
  for (WRAPPED_LIST const& wrapped : WRAPPED_LISTS) {
    DATA_MEMBER const& member = data_member(wrapped.member);
    SCOPED_TRACE(member.member);
    EXPECT_EQ(member.atom_type, wrapped.type);
    // Goes in by the atom type, as a caller of the dispatch does, and not by the member, so a type
    // wired to another member's list fails the comparison with this file.
    listed(wrapped.type);
    expect_lists_its_file(member);
    if (records.empty()) empty.insert(wrapped.type);
  }
  EXPECT_EQ(empty, (std::set<CDB_ATOM_TYPE>{CDB_ATOM_WYVREL_CLK_DIVIDER_ENUM, CDB_ATOM_WYVREL_LSM_SOFT_LOGIC_RESET_ENUM,
                                            CDB_ATOM_WYVREL_SDM_GPIO_INTR_OUT_ENUM, CDB_ATOM_WYVREL_SDM_MBOX_INT_ENUM}));
}

TEST_F(CutParameterGeneratedListsTest, TheOneRecordListsOfClockSelectsAndTheOscillator) {
  struct CASE {
    CDB_ATOM_TYPE type;
    char const* read;
    char const* name;
    PARAM::VALUE_TYPE record_type;
  };
  // An enumeration is listed as a STRING record holding its text, while an int keeps its number in
  // an INTEGER record.
  CASE const cases[] = {
      {CDB_ATOM_WYVREL_CLK_SELECT_ENUM, "enum 57428", "mode", PARAM::STRING},
      {CDB_ATOM_DUSKAVEL_CLKSELECT_ENUM, "enum 228", "test_cff", PARAM::STRING},
      {CDB_ATOM_WYVREL_SDM_OSCILLATOR_ENUM, "int 597", "sim_clkout_period_ps", PARAM::INTEGER},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops the test for an empty list, because records[0] is read below.
    ASSERT_EQ(listed(c.type).size(), 1u);
    EXPECT_EQ(store.reads, std::vector<std::string>{c.read});
    EXPECT_EQ(records[0].get_name(), c.name);
    EXPECT_EQ(records[0].get_type(), c.record_type);
  }
}

TEST_F(CutParameterGeneratedListsTest, SharedAndNeighbouringListsKeepTheirOrder) {
  // Not in alphabetical order: use_clkn comes first. The three families have to agree on the names
  // and on this order.
  std::vector<std::string> const ddio{"use_clkn", "async_mode", "sync_mode"};
  for (CDB_ATOM_TYPE type : {CDB_ATOM_DUSKAVEL_DDIO_IN_ENUM, CDB_ATOM_WYVREL_DDIO_IN_ENUM, CDB_ATOM_KESTRAMO_DDIO_IN_ENUM})
    EXPECT_EQ(names(listed(type)), ddio) << type;
  std::vector<std::string> const refclk = names(listed(CDB_ATOM_WYVREL_REFCLK_INPUT_ENUM));
  EXPECT_EQ(refclk.size(), 31u);
  EXPECT_EQ(refclk.back(), "silicon_rev");
  // Comparing the whole vectors covers all 31 names and their order, not just the last one.
  EXPECT_EQ(names(listed(CDB_ATOM_DUSKAVEL_REFCLK_INPUT_ENUM)), refclk);
  EXPECT_EQ(names(listed(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM)).back(), "reference_clock_frequency");
  EXPECT_EQ(names(listed(CDB_ATOM_DUSKAVEL_IOPLL_ENUM)).back(), "user_base_address");
}

TEST_F(CutParameterGeneratedListsTest, ThePhaseAlignmentBlockAndTheTileControllerDifferInTwoRecords) {
  std::vector<std::string> const cpa = names(listed(CDB_ATOM_WYVREL_CPA_ENUM));
  std::vector<std::string> const tile = names(listed(CDB_ATOM_WYVREL_TILE_CTRL_ENUM));
  // Equal lengths do not make equal lists: the phase alignment block has pa_sim_mode, which the
  // tile controller lacks, and the tile controller has hmc_self_rfsh_dqstrk_en behind
  // hmc_seq_scg_en.
  EXPECT_EQ(cpa.size(), 301u);
  EXPECT_EQ(tile.size(), 301u);
  EXPECT_EQ(place(tile, "hmc_self_rfsh_dqstrk_en"), place(tile, "hmc_seq_scg_en") + 1);
  // place gives the size of the vector for a name it does not find, so this states that the name
  // is absent.
  EXPECT_EQ(place(tile, "pa_sim_mode"), tile.size());
  EXPECT_EQ(place(cpa, "pa_sim_mode"), place(cpa, "pa_feedback_divider_c1") + 1);
  EXPECT_EQ(place(cpa, "silicon_rev"), place(cpa, "pa_sim_mode") + 1);
}

TEST_F(CutParameterGeneratedListsTest, RecordsOfTheLongListsStandAtTheirPlaces) {
  std::vector<std::string> const hbmc = names(listed(CDB_ATOM_KESTRAMO_KE8_30_HBMC_ENUM));
  // The size is asserted first, because the iterators below must lie within the vector.
  ASSERT_EQ(hbmc.size(), 2798u);
  // The end of the range is excluded, so these are the six names at indexes 2012 to 2017, which
  // are the 2013th to 2018th records.
  EXPECT_EQ(std::vector<std::string>(hbmc.begin() + 2012, hbmc.begin() + 2018),
            (std::vector<std::string>{"silicon_rev", "u_a_ptr_rst_n_phy", "u_a_ptr_en_phy", "u_va_hbmc_mode",
                                      "powermode_dc", "powermode_ac"}));
  EXPECT_EQ(hbmc.back(), "hbmc_2xtop_chg_chh_inst_hbmc_cfgdec_cfgdecbeadbus_a_cfg_hbmc_timemod");
  std::vector<std::string> const esram = names(listed(CDB_ATOM_KESTRAMO_ESRAM_ENUM));
  ASSERT_GE(esram.size(), 33u);
  // Index 1 already holds bank 10, so the banks are not listed by their numbers.
  EXPECT_EQ(esram[1], "ch0_bank10_shutdown");
  EXPECT_EQ(esram[32], "ch1_bank0_shutdown");
  EXPECT_EQ(esram.back(), "silicon_rev");
  std::vector<std::string> const uibssm = names(listed(CDB_ATOM_WYVREL_UIBSSM_ENUM));
  ASSERT_GE(uibssm.size(), 18u);
  EXPECT_EQ(uibssm[17], "powermode_ac");
}

TEST_F(CutParameterGeneratedListsTest, TheDuskavelIoLaneReadsItsBitVectorsInTheListsOrder) {
  listed(CDB_ATOM_DUSKAVEL_IO_12_LANE_ENUM);
  // The lane's list also holds other kinds. Filtering keeps the bit vectors in their order but
  // says nothing about what stands between them.
  std::vector<std::string> bitvec_reads;
  std::copy_if(store.reads.begin(), store.reads.end(), std::back_inserter(bitvec_reads),
               [](std::string const& read) { return read.starts_with("bitvec "); });
  std::vector<std::string> expected;
  // Both ends are included, so add(29932, 29945) gives 14 ids and add(id, id) gives one.
  auto const add = [&](int first, int last) {
    for (int id = first; id <= last; ++id) expected.push_back(read_text("bitvec", id));
  };
  add(29932, 29945);
  // These ids are lower than the ones around them and do not rise, so the order has to be spelled
  // out. With 14, 6, 4 and 1 ids the list makes 25 bit vector reads.
  for (int id : {29549, 29550, 29544, 29548, 29546, 29547}) add(id, id);
  add(29946, 29949);
  add(29545, 29545);
  EXPECT_EQ(bitvec_reads, expected);
}

TEST_F(CutParameterGeneratedListsTest, AUintOfAllBitsListsMinusOne) {
  // The largest 32-bit unsigned value. The record holds a signed int, in which the same 32 bits
  // read as -1.
  store.uint_value = 4294967295u;
  listed(CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().get_name(), "user_base_address");
  EXPECT_EQ(records.back().get_type(), PARAM::INTEGER);
  EXPECT_EQ(records.back().get_int_value(), -1);
}

TEST_F(CutParameterGeneratedListsTest, ARefusedIntStopsTheListingAfterTheRecordsBeforeIt) {
  // Refuses the second read of the list. The bool before it has already made its record, so one
  // record stays while the store has noted two reads.
  store.refused = "int 419";
  std::string const error = INTERNAL_ERROR_TEXT(
      facade.get_parameter_list(netlist.create_node(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM), &records, false, false));
  EXPECT_EQ(error, "::cga_current_interface()->get_int_data(atom, int_enum, &int_value)");
  EXPECT_EQ(names(records), std::vector<std::string>{"use_core_refclk"});
  EXPECT_EQ(store.reads, (std::vector<std::string>{"bool 647", "int 419"}));
}

TEST_F(CutParameterGeneratedListsTest, TheHbmControllerMakesOneReadAndOneRecordPerEntry) {
  listed(CDB_ATOM_KESTRAMO_KE8_30_HBMC_ENUM);
  EXPECT_EQ(store.reads.size(), 2798u);
  EXPECT_EQ(records.size(), 2798u);
}

// The hdbid rows of later lists are read from the store directly: the 32 bits as an
// INTEGER, a refusal an internal error of the generated members' file.
std::string g_error_file;
void catch_with_file(char const* module, char const* file, int, std::string const& text) {
  g_error_file = file;
  // Throwing leaves the reader at the point of the error, so nothing after the refused read runs
  // and no record is appended.
  throw INTERNAL_ERROR_SEEN(module, text);
}

TEST_F(CutParameterGeneratedListsTest, AnHdbidRowIsReadDirectlyAndARefusalNamesTheGeneratedFile) {
  CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_KESTRAMO_RAM_ENUM);
  // Reads the row through the probe without a generated list around it, so the test controls the
  // atom, the id and the name itself.
  auto const read = [&] {
    CUT_PARAMETER_LISTING_PROBE::read_hdbid(lister, records, atom, CGA_HDBID_LOGICAL_NAME_ID, "logical_name_id");
  };
  // The first two values do not fit a signed int: 2147483648 is listed as -2147483648. Converting
  // back to unsigned gives the value again, which shows that all 32 bits are kept; 7 is the plain
  // case.
  for (unsigned const value : {4294967294u, 2147483648u, 7u}) {
    store.hdbid_value = value;
    records.clear();
    read();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].get_name(), "logical_name_id");
    EXPECT_EQ(records[0].get_type(), PARAM::INTEGER);
    EXPECT_EQ(static_cast<unsigned>(records[0].get_int_value()), value);
  }
  // The reads are not cleared between the passes, so the three values leave three equal texts.
  EXPECT_EQ(store.reads, std::vector<std::string>(3, "hdbid 5"));

  store.refused = "hdbid 5";
  records.clear();
  // The handler belongs to the whole process, so the previous one is kept and put back before the
  // checks; later tests would otherwise end up in this function.
  MSG_INTERNAL_ERROR_HANDLER const previous = msg_set_internal_error_handler(&catch_with_file);
  std::string error;
  try {
    read();
  } catch (INTERNAL_ERROR_SEEN const& seen) {
    error = seen.what();
    EXPECT_EQ(seen.module, "CUT");
  }
  msg_set_internal_error_handler(previous);
  EXPECT_EQ(error, "::cga_current_interface()->get_hdbid_data(atom, CGA_HDBID_LOGICAL_NAME_ID, &hdbid_value)");
  EXPECT_EQ(g_error_file, "h/atmgen/cut_parameter_util_impl_auto");
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(CUT_PARAMETER_LISTING_PROBE::list_of(lister), nullptr);
}

// The small members nothing reaches: their reads and records.
TEST_F(CutParameterGeneratedListsTest, TheSmallUnreachedMembersListTheirBools) {
  struct CASE {
    char const* member;
    std::vector<std::string> reads;
    std::vector<std::string> names;
  };
  // In each case reads[i] and names[i] belong to the same record, which the loop below relies on
  // when it works out the expected value from the read.
  CASE const cases[] = {
      {"auto_visit_atom_duskavel_io_obuf",
       {"bool 25", "bool 33", "bool 257"},
       {"open_drain_output", "bus_hold", "shift_series_termination_control"}},
      {"auto_visit_atom_kestramo_pseudo_diff_out", {"bool 557"}, {"feedthrough"}},
      {"auto_visit_atom_wyvrel_lvds_clock_tree", {"bool 1111"}, {"clock_export_compatible"}},
      {"auto_visit_atom_duskavel_lvds_clock_tree", {"bool 1111"}, {"clock_export_compatible"}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.member);
    run(c.member);
    EXPECT_EQ(store.reads, c.reads);
    EXPECT_EQ(names(records), c.names);
    for (std::size_t i = 0; i < records.size(); ++i) {
      // Position 5 is just behind "bool ", so "bool 257" gives 257, and the store's rule for that
      // id gives the expected answer.
      bool const value = RECORDING_STORE::bool_of(std::stoi(c.reads[i].substr(5)));
      EXPECT_EQ(records[i].get_type(), PARAM::STRING);
      EXPECT_EQ(records[i].get_string_value(), value ? WYS_TRUE : WYS_FALSE);
    }
  }
  // The store's answers differ among these reads, so both texts are listed.
  EXPECT_NE(RECORDING_STORE::bool_of(25), RECORDING_STORE::bool_of(33));
}

TEST_F(CutParameterGeneratedListsTest, TheTwoClockTreeMembersListEqualRecordsOfEqualData) {
  // Copied by value, so the first result stays intact while the second run fills the fixture's
  // records. Both members read bool 1111, and the store's answer depends on the id, so the records
  // must agree.
  std::vector<PARAM> const wyvrel = run("auto_visit_atom_wyvrel_lvds_clock_tree");
  std::vector<PARAM> const duskavel = run("auto_visit_atom_duskavel_lvds_clock_tree");
  ASSERT_EQ(wyvrel.size(), 1u);
  ASSERT_EQ(duskavel.size(), 1u);
  EXPECT_EQ(duskavel[0].get_name(), wyvrel[0].get_name());
  EXPECT_EQ(duskavel[0].get_type(), wyvrel[0].get_type());
  EXPECT_EQ(duskavel[0].get_string_value(), wyvrel[0].get_string_value());
}

TEST_F(CutParameterGeneratedListsTest, AnEmptyMemberAsksNothingInsideAListingOrWithoutOne) {
  for (char const* member : {"auto_visit_atom_syn_lut", "auto_visit_atom_wyvrel_sdm_vsblock"}) {
    SCOPED_TRACE(member);
    CUT_PARAMETER_GENERATED_LIST const& list = seam_entry(member);
    EXPECT_EQ(list.rows, 0u);
    records.assign(1, PARAM("earlier_record", "kept"));
    store.reads.clear();
    CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, atom_for(list));
    EXPECT_EQ(names(records), std::vector<std::string>{"earlier_record"});
    // Called through the pointer to member with no listing begun, and then with a null atom as
    // well. A member without rows makes no read and so reaches none of the reader's guards; the
    // next test shows those guards for a member that has rows.
    EXPECT_EQ(INTERNAL_ERROR_TEXT((lister.*list.visit)(atom_for(list))), "");
    EXPECT_EQ(INTERNAL_ERROR_TEXT((lister.*list.visit)(nullptr)), "");
    EXPECT_TRUE(store.reads.empty());
  }
}

TEST_F(CutParameterGeneratedListsTest, AMemberStopsAtItsReadersGuardsAndAtARefusedRead) {
  CUT_PARAMETER_GENERATED_LIST const& list = seam_entry("auto_visit_atom_duskavel_io_obuf");
  CDB_ATOM_NODE* atom = atom_for(list);
  // The atom is valid but no listing has begun, so the guard on the list is the one that stops the
  // read.
  EXPECT_EQ(INTERNAL_ERROR_TEXT((lister.*list.visit)(atom)), "this->m_param_list != NULL");
  // Here the listing has begun and the atom is null, so the other guard stops it. Both act before
  // the store is asked, which is why no read is noted.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, nullptr)), "atom != NULL");
  EXPECT_TRUE(store.reads.empty());
  EXPECT_TRUE(records.empty());

  // The second of the member's three reads. The first has made its record, and bool 257 is no
  // longer asked for.
  store.refused = "bool 33";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, atom)),
            "::cga_current_interface()->get_bool_data(atom, cga_enum_name, &bool_value)");
  EXPECT_EQ(names(records), std::vector<std::string>{"open_drain_output"});
  EXPECT_EQ(store.reads, (std::vector<std::string>{"bool 25", "bool 33"}));
  EXPECT_EQ(CUT_PARAMETER_LISTING_PROBE::list_of(lister), nullptr);
}

}  // namespace
