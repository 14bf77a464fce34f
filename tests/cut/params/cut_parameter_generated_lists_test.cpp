// Atom parameter listing: the generated lists, every member against its data file in
// db/cut/param_lists, and the dispatched types through the family wrappers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_astr.h"
#include "cut_parameter_generated_lists.h"
#include "cut_parameter_util.h"
#include "cut_util_sys.h"
#include "fio/fio_file.h"
#include "hdb/big_time.h"
#include "internal_error_catcher.h"
#include "ktl_bool_vector_sys.h"
#include "recording_store.h"
#include "wys/wys_info.h"

namespace {

using PARAM = CUT_ATOM_PARAMETER;

// The data files, read here as the test's own account of what each member must do.
struct DATA_ROW {
  std::string kind;
  int id;
  std::string name;
};

struct DATA_MEMBER {
  std::string member;
  int atom_type;
  std::string group;
  std::vector<DATA_ROW> rows;
};

// The fields of each row after the header.
std::vector<std::vector<std::string>> tsv_rows(std::string const& path) {
  std::string text, error;
  EXPECT_TRUE(fio_read_file(path, text, &error)) << path << ": " << error;
  std::vector<std::vector<std::string>> rows;
  std::size_t start = text.find('\n') + 1;
  for (std::size_t end; start != 0 && start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    std::vector<std::string>& fields = rows.emplace_back();
    std::string const line = text.substr(start, end - start);
    for (std::size_t from = 0, tab;; from = tab + 1) {
      tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab - from));
      if (tab == std::string::npos) break;
    }
  }
  return rows;
}

std::vector<DATA_MEMBER> read_data_members() {
  std::string const dir = std::string(KORVANE_SOURCE_DIR) + "/db/cut/param_lists/";
  std::vector<DATA_MEMBER> members;
  for (std::vector<std::string> const& index : tsv_rows(dir + "INDEX.tsv")) {
    DATA_MEMBER& member = members.emplace_back();
    member.member = index.at(0);
    member.atom_type = index.at(1).empty() ? 0 : std::stoi(index.at(1));
    member.group = index.at(4);
    for (std::vector<std::string> const& row : tsv_rows(dir + member.member + ".tsv"))
      member.rows.push_back({row.at(1), std::stoi(row.at(2)), row.at(3)});
  }
  return members;
}

std::vector<DATA_MEMBER> const& data_members() {
  static std::vector<DATA_MEMBER> const members = read_data_members();
  return members;
}

DATA_MEMBER const& data_member(std::string const& member) {
  auto const& members = data_members();
  auto const found = std::find_if(members.begin(), members.end(), [&](auto const& m) { return m.member == member; });
  EXPECT_NE(found, members.end()) << member;
  return *found;
}

std::string read_text(std::string const& kind, int id) { return RECORDING_STORE::read_text(kind, id); }

std::vector<std::string> data_reads(DATA_MEMBER const& member) {
  std::vector<std::string> reads;
  for (DATA_ROW const& row : member.rows) reads.push_back(read_text(row.kind, row.id));
  return reads;
}

std::vector<std::string> data_names(DATA_MEMBER const& member) {
  std::vector<std::string> names;
  for (DATA_ROW const& row : member.rows) names.push_back(row.name);
  return names;
}

// The record type each kind's read appends.
PARAM::VALUE_TYPE record_type(std::string const& kind) {
  if (kind == "bitvec") return PARAM::BIT_VECTOR;
  if (kind == "int" || kind == "uint" || kind == "hdbid") return PARAM::INTEGER;
  return PARAM::STRING;
}

std::vector<PARAM::VALUE_TYPE> data_types(DATA_MEMBER const& member) {
  std::vector<PARAM::VALUE_TYPE> types;
  for (DATA_ROW const& row : member.rows) types.push_back(record_type(row.kind));
  return types;
}

// The store's value of a row in its kind's text form, or as the listed integer.
std::string expected_text(DATA_ROW const& row) {
  if (row.kind == "bitvec") {
    KTL_BOOL_VECTOR const bits = RECORDING_STORE::bitvec_of(row.id);
    std::string text;
    for (unsigned i = bits.size(); i-- > 0;) text += bits.get(i) ? '1' : '0';
    return text;
  }
  if (row.kind == "bool") return RECORDING_STORE::bool_of(row.id) ? WYS_TRUE : WYS_FALSE;
  if (row.kind == "string") return RECORDING_STORE::string_of(row.id);
  if (row.kind == "time") return cut_parameter_time_text(BIG_TIME(RECORDING_STORE::time_of(row.id)));
  std::string text;
  astr_get_enum_data_user_string(static_cast<CGA_ENUM_DATA_ENUM>(row.id), RECORDING_STORE::enum_of(row.id), &text);
  return text;
}

int expected_integer(DATA_ROW const& row) {
  if (row.kind == "int") return RECORDING_STORE::int_of(row.id);
  return static_cast<int>(row.kind == "uint" ? RECORDING_STORE::uint_of(row.id) : RECORDING_STORE::hdbid_of(row.id));
}

std::vector<std::string> names(std::vector<PARAM> const& records) {
  std::vector<std::string> names;
  for (PARAM const& record : records) names.push_back(record.get_name());
  return names;
}

std::vector<PARAM::VALUE_TYPE> types(std::vector<PARAM> const& records) {
  std::vector<PARAM::VALUE_TYPE> types;
  for (PARAM const& record : records) types.push_back(record.get_type());
  return types;
}

// The dispatch's list rows: the type and the generated list its wrapper runs.
struct WRAPPED_LIST {
  CDB_ATOM_TYPE type;
  char const* member;
};
WRAPPED_LIST const WRAPPED_LISTS[] = {
#define CUT_PARAMETER_VISIT_LIST(type, family, atom) {type, "auto_visit_atom_" #family "_" #atom},
#include "cut_parameter_util_visits.def"
};

// What each group of the data brings: members, empty members and rows by kind.
struct GROUP_COUNTS {
  int members;
  int empty;
  std::map<std::string, int> rows;
};
std::map<std::string, GROUP_COUNTS> const EXPECTED_GROUPS = {
    {"reached",
     {72, 4, {{"bitvec", 2766}, {"bool", 636}, {"enum", 2437}, {"int", 223}, {"string", 80}, {"time", 106}, {"uint", 108}}}},
    {"unreferenced-1", {104, 100, {{"bool", 6}}}},
};

struct CutParameterGeneratedListsTest : testing::Test {
  CUT_UTIL context{DEV_FAMILY_WYVREL, nullptr};
  CUT_PARAMETER_UTIL_IMPL lister{&context};
  CUT_PARAMETER_UTIL facade{&context};
  CDB_ATOM_NETLIST netlist;
  RECORDING_STORE store;
  std::vector<PARAM> records;

  // Lists a fresh atom of the type through the facade, as a caller does.
  std::vector<PARAM> const& listed(CDB_ATOM_TYPE type) {
    records.clear();
    store.reads.clear();
    facade.get_parameter_list(netlist.create_node(type), &records, false, false);
    return records;
  }
  // Runs one generated member through the tests' table into the list as it stands.
  CUT_PARAMETER_GENERATED_LIST const& seam_entry(std::string const& member) {
    auto const lists = cut_parameter_util_generated_lists();
    auto const found = std::find_if(lists.begin(), lists.end(), [&](auto const& l) { return l.member == member; });
    EXPECT_NE(found, lists.end()) << member;
    return *found;
  }
  CDB_ATOM_NODE* atom_for(CUT_PARAMETER_GENERATED_LIST const& list) {
    return netlist.create_node(list.atom_type ? static_cast<CDB_ATOM_TYPE>(list.atom_type) : CDB_ATOM_WYVREL_CPA_ENUM);
  }
  std::vector<PARAM> const& run(CUT_PARAMETER_GENERATED_LIST const& list) {
    records.clear();
    store.reads.clear();
    CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, atom_for(list));
    return records;
  }
  std::vector<PARAM> const& run(std::string const& member) { return run(seam_entry(member)); }
  void expect_lists_its_file(DATA_MEMBER const& member);
};

// The records a run appended from `first` on: each named as its row, of its kind's value
// type, holding the store's value; answers the zero-width bit vectors among them.
int expect_records_of_rows(std::vector<PARAM> const& records, std::size_t first, DATA_MEMBER const& member) {
  int empty_vectors = 0;
  for (std::size_t i = 0; i < member.rows.size(); ++i) {
    DATA_ROW const& row = member.rows[i];
    PARAM const& record = records.at(first + i);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(record.get_name(), row.name);
    EXPECT_EQ(record.get_type(), record_type(row.kind));
    if (record.get_type() != record_type(row.kind)) continue;
    if (record.get_type() == PARAM::INTEGER) {
      EXPECT_EQ(record.get_int_value(), expected_integer(row));
    } else {
      EXPECT_EQ(record.get_string_value(), expected_text(row));
    }
    empty_vectors += row.kind == "bitvec" && RECORDING_STORE::bitvec_of(row.id).size() == 0;
  }
  return empty_vectors;
}

void CutParameterGeneratedListsTest::expect_lists_its_file(DATA_MEMBER const& member) {
  EXPECT_EQ(store.reads, data_reads(member));
  EXPECT_EQ(names(records), data_names(member));
  EXPECT_EQ(types(records), data_types(member));
  if (records.size() == member.rows.size()) expect_records_of_rows(records, 0, member);
}

TEST_F(CutParameterGeneratedListsTest, EveryMemberAppendsOneRecordPerRowOfItsFileAfterTheListsRecords) {
  std::span<CUT_PARAMETER_GENERATED_LIST const> const lists = cut_parameter_util_generated_lists();
  ASSERT_EQ(lists.size(), data_members().size());
  EXPECT_EQ(lists.size(), 176u);
  PARAM const earlier("earlier_record", "kept");
  int empty_vectors = 0;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    DATA_MEMBER const& member = data_members()[i];
    SCOPED_TRACE(member.member);
    EXPECT_EQ(lists[i].member, member.member);
    EXPECT_EQ(lists[i].atom_type, member.atom_type);
    EXPECT_EQ(lists[i].group, member.group);
    ASSERT_EQ(lists[i].rows, member.rows.size());
    records.assign(1, earlier);
    store.reads.clear();
    CDB_ATOM_NODE* atom = atom_for(lists[i]);
    CUT_PARAMETER_LISTING_PROBE::run(lister, records, lists[i], atom);
    EXPECT_EQ(CUT_PARAMETER_LISTING_PROBE::list_of(lister), nullptr);
    ASSERT_EQ(records.size(), 1 + member.rows.size());
    EXPECT_EQ(records[0].get_name(), "earlier_record");
    EXPECT_EQ(records[0].get_string_value(), "kept");
    empty_vectors += expect_records_of_rows(records, 1, member);
    EXPECT_EQ(store.reads, data_reads(member));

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
    GROUP_COUNTS& counts = groups[list.group];
    ++counts.members;
    counts.empty += list.rows == 0;
    for (DATA_ROW const& row : data_member(list.member).rows) ++counts.rows[row.kind];
  }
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
  std::set<CDB_ATOM_TYPE> empty;
  for (WRAPPED_LIST const& wrapped : WRAPPED_LISTS) {
    DATA_MEMBER const& member = data_member(wrapped.member);
    SCOPED_TRACE(member.member);
    EXPECT_EQ(member.atom_type, wrapped.type);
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
  CASE const cases[] = {
      {CDB_ATOM_WYVREL_CLK_SELECT_ENUM, "enum 57428", "mode", PARAM::STRING},
      {CDB_ATOM_DUSKAVEL_CLKSELECT_ENUM, "enum 228", "test_cff", PARAM::STRING},
      {CDB_ATOM_WYVREL_SDM_OSCILLATOR_ENUM, "int 597", "sim_clkout_period_ps", PARAM::INTEGER},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(listed(c.type).size(), 1u);
    EXPECT_EQ(store.reads, std::vector<std::string>{c.read});
    EXPECT_EQ(records[0].get_name(), c.name);
    EXPECT_EQ(records[0].get_type(), c.record_type);
  }
}

TEST_F(CutParameterGeneratedListsTest, SharedAndNeighbouringListsKeepTheirOrder) {
  std::vector<std::string> const ddio{"use_clkn", "async_mode", "sync_mode"};
  for (CDB_ATOM_TYPE type : {CDB_ATOM_DUSKAVEL_DDIO_IN_ENUM, CDB_ATOM_WYVREL_DDIO_IN_ENUM, CDB_ATOM_KESTRAMO_DDIO_IN_ENUM})
    EXPECT_EQ(names(listed(type)), ddio) << type;
  std::vector<std::string> const refclk = names(listed(CDB_ATOM_WYVREL_REFCLK_INPUT_ENUM));
  EXPECT_EQ(refclk.size(), 31u);
  EXPECT_EQ(refclk.back(), "silicon_rev");
  EXPECT_EQ(names(listed(CDB_ATOM_DUSKAVEL_REFCLK_INPUT_ENUM)), refclk);
  EXPECT_EQ(names(listed(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM)).back(), "reference_clock_frequency");
  EXPECT_EQ(names(listed(CDB_ATOM_DUSKAVEL_IOPLL_ENUM)).back(), "user_base_address");
}

// The record at a name's place, or records.size() without it.
std::size_t place(std::vector<std::string> const& names, char const* name) {
  return std::find(names.begin(), names.end(), name) - names.begin();
}

TEST_F(CutParameterGeneratedListsTest, ThePhaseAlignmentBlockAndTheTileControllerDifferInTwoRecords) {
  std::vector<std::string> const cpa = names(listed(CDB_ATOM_WYVREL_CPA_ENUM));
  std::vector<std::string> const tile = names(listed(CDB_ATOM_WYVREL_TILE_CTRL_ENUM));
  EXPECT_EQ(cpa.size(), 301u);
  EXPECT_EQ(tile.size(), 301u);
  EXPECT_EQ(place(tile, "hmc_self_rfsh_dqstrk_en"), place(tile, "hmc_seq_scg_en") + 1);
  EXPECT_EQ(place(tile, "pa_sim_mode"), tile.size());
  EXPECT_EQ(place(cpa, "pa_sim_mode"), place(cpa, "pa_feedback_divider_c1") + 1);
  EXPECT_EQ(place(cpa, "silicon_rev"), place(cpa, "pa_sim_mode") + 1);
}

TEST_F(CutParameterGeneratedListsTest, RecordsOfTheLongListsStandAtTheirPlaces) {
  std::vector<std::string> const hbmc = names(listed(CDB_ATOM_KESTRAMO_KE8_30_HBMC_ENUM));
  ASSERT_EQ(hbmc.size(), 2798u);
  EXPECT_EQ(std::vector<std::string>(hbmc.begin() + 2012, hbmc.begin() + 2018),
            (std::vector<std::string>{"silicon_rev", "u_a_ptr_rst_n_phy", "u_a_ptr_en_phy", "u_va_hbmc_mode",
                                      "powermode_dc", "powermode_ac"}));
  EXPECT_EQ(hbmc.back(), "hbmc_2xtop_chg_chh_inst_hbmc_cfgdec_cfgdecbeadbus_a_cfg_hbmc_timemod");
  std::vector<std::string> const esram = names(listed(CDB_ATOM_KESTRAMO_ESRAM_ENUM));
  ASSERT_GE(esram.size(), 33u);
  EXPECT_EQ(esram[1], "ch0_bank10_shutdown");
  EXPECT_EQ(esram[32], "ch1_bank0_shutdown");
  EXPECT_EQ(esram.back(), "silicon_rev");
  std::vector<std::string> const uibssm = names(listed(CDB_ATOM_WYVREL_UIBSSM_ENUM));
  ASSERT_GE(uibssm.size(), 18u);
  EXPECT_EQ(uibssm[17], "powermode_ac");
}

TEST_F(CutParameterGeneratedListsTest, TheDuskavelIoLaneReadsItsBitVectorsInTheListsOrder) {
  listed(CDB_ATOM_DUSKAVEL_IO_12_LANE_ENUM);
  std::vector<std::string> bitvec_reads;
  std::copy_if(store.reads.begin(), store.reads.end(), std::back_inserter(bitvec_reads),
               [](std::string const& read) { return read.starts_with("bitvec "); });
  std::vector<std::string> expected;
  auto const add = [&](int first, int last) {
    for (int id = first; id <= last; ++id) expected.push_back(read_text("bitvec", id));
  };
  add(29932, 29945);
  for (int id : {29549, 29550, 29544, 29548, 29546, 29547}) add(id, id);
  add(29946, 29949);
  add(29545, 29545);
  EXPECT_EQ(bitvec_reads, expected);
}

TEST_F(CutParameterGeneratedListsTest, AUintOfAllBitsListsMinusOne) {
  store.uint_value = 4294967295u;
  listed(CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().get_name(), "user_base_address");
  EXPECT_EQ(records.back().get_type(), PARAM::INTEGER);
  EXPECT_EQ(records.back().get_int_value(), -1);
}

TEST_F(CutParameterGeneratedListsTest, ARefusedIntStopsTheListingAfterTheRecordsBeforeIt) {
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
  throw INTERNAL_ERROR_SEEN(module, text);
}

TEST_F(CutParameterGeneratedListsTest, AnHdbidRowIsReadDirectlyAndARefusalNamesTheGeneratedFile) {
  CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_KESTRAMO_RAM_ENUM);
  auto const read = [&] {
    CUT_PARAMETER_LISTING_PROBE::read_hdbid(lister, records, atom, CGA_HDBID_LOGICAL_NAME_ID, "logical_name_id");
  };
  for (unsigned const value : {4294967294u, 2147483648u, 7u}) {
    store.hdbid_value = value;
    records.clear();
    read();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].get_name(), "logical_name_id");
    EXPECT_EQ(records[0].get_type(), PARAM::INTEGER);
    EXPECT_EQ(static_cast<unsigned>(records[0].get_int_value()), value);
  }
  EXPECT_EQ(store.reads, std::vector<std::string>(3, "hdbid 5"));

  store.refused = "hdbid 5";
  records.clear();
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
      bool const value = RECORDING_STORE::bool_of(std::stoi(c.reads[i].substr(5)));
      EXPECT_EQ(records[i].get_type(), PARAM::STRING);
      EXPECT_EQ(records[i].get_string_value(), value ? WYS_TRUE : WYS_FALSE);
    }
  }
  // The store's answers differ among these reads, so both texts are listed.
  EXPECT_NE(RECORDING_STORE::bool_of(25), RECORDING_STORE::bool_of(33));
}

TEST_F(CutParameterGeneratedListsTest, TheTwoClockTreeMembersListEqualRecordsOfEqualData) {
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
    EXPECT_EQ(INTERNAL_ERROR_TEXT((lister.*list.visit)(atom_for(list))), "");
    EXPECT_EQ(INTERNAL_ERROR_TEXT((lister.*list.visit)(nullptr)), "");
    EXPECT_TRUE(store.reads.empty());
  }
}

TEST_F(CutParameterGeneratedListsTest, AMemberStopsAtItsReadersGuardsAndAtARefusedRead) {
  CUT_PARAMETER_GENERATED_LIST const& list = seam_entry("auto_visit_atom_duskavel_io_obuf");
  CDB_ATOM_NODE* atom = atom_for(list);
  EXPECT_EQ(INTERNAL_ERROR_TEXT((lister.*list.visit)(atom)), "this->m_param_list != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, nullptr)), "atom != NULL");
  EXPECT_TRUE(store.reads.empty());
  EXPECT_TRUE(records.empty());

  store.refused = "bool 33";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, atom)),
            "::cga_current_interface()->get_bool_data(atom, cga_enum_name, &bool_value)");
  EXPECT_EQ(names(records), std::vector<std::string>{"open_drain_output"});
  EXPECT_EQ(store.reads, (std::vector<std::string>{"bool 25", "bool 33"}));
  EXPECT_EQ(CUT_PARAMETER_LISTING_PROBE::list_of(lister), nullptr);
}

}  // namespace
