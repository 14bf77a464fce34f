// Atom parameter listing: the generated list of the k2677a transceiver tile, which the
// dispatch does not reach, run inside a listing on the recording store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_definition.h"
#include "generated_lists_fixture.h"

namespace {

using namespace generated_lists;
using CutParameterK2677aListTest = LISTS_FIXTURE;

// Runs one generated listing member on a recording store and compares the records and reads it
// leaves with fixed expectations. Helpers turn each record's name and read text into a kind, an id
// and a block, and fold consecutive equals into runs, so that order and grouping can be compared
// as whole vectors. Record i belongs to read i, and the helpers rely on that pairing. The later
// tests refuse single reads to see where a run stops, and list an atom through the dispatch to
// show that the member stays unused there.
char const* const MEMBER = "auto_visit_atom_wyvrel_hssi_k2677a";
// Places and ids are tied by fixed offsets: a bit vector at place p has id 22044 + p, an
// enumeration before silicon_rev id 33043 + p. Place 121 is thus id 22165 and place 11300 id
// 44343.
constexpr std::size_t BIT_VECTORS = 4951;
// Made up of 4951 bit vectors, 13821 enumerations with consecutive ids, the enumeration 628 and
// two strings.
constexpr std::size_t RECORDS = 18775;

// One read the store was asked, from its "kind id" text.
struct READ {
  std::string kind;
  int id;
};

// Splits at the first space, so "enum 628" becomes kind "enum" and id 628. The text must hold a
// space followed by a number, or the conversion throws.
READ read_of(std::string const& text) {
  std::size_t const space = text.find(' ');
  return {text.substr(0, space), std::stoi(text.substr(space + 1))};
}

// The block a name belongs to: its instance name without the instance's index, the 400G
// block's lphy and hard IP as one block of their own, and "" for the tile's own names.
std::string block_of(std::string const& name) {
  // The first double underscore ends the instance name; single underscores belong to it.
  std::size_t const end = name.find("__");
  // Names such as topology, silicon_rev and bcm_settings_prefix have no instance part.
  if (end == std::string::npos) return "";
  // Must come before the general rule below, which would cut these names to "u_e400g_top" and
  // merge them with the block's other names.
  for (char const* sub : {"u_e400g_top__u_gdr_e400g_lphy__", "u_e400g_top__u_gdr_e4hip_top__"})
    if (name.starts_with(sub)) return "u_e400g_top lphy and hard IP";
  // Searches backwards from the character before the double underscore for one that is not a
  // digit, and keeps the name up to it. "u_ux_quad_0__f_top_refclk_hz" gives "u_ux_quad_", while
  // "u_tessik_quad__refclk1_freq" has no index to drop and gives "u_tessik_quad".
  return name.substr(0, name.find_last_not_of("0123456789", end - 1) + 1);
}

// A stretch of consecutive records of one kind and one block.
struct RUN {
  std::string kind;
  std::string block;
  std::size_t records;
  // Only the ends of the stretch are kept. For consecutive ids the count equals last minus first
  // plus one: 22045 to 22164 is 120 records.
  int first_id;
  int last_id;
  // Compares all five members; the comparison of whole run vectors in the test needs it.
  bool operator==(RUN const&) const = default;
};

// Lets a failed comparison print runs in readable form.
std::ostream& operator<<(std::ostream& out, RUN const& run) {
  return out << run.kind << " " << run.block << " " << run.records << ": " << run.first_id << " to " << run.last_id;
}

// Starts a new run whenever the kind or the block changes from the record before. A block that is
// left and entered again therefore gives two runs, so a comparison with the expected list also
// proves that blocks are not interleaved.
std::vector<RUN> runs_of(std::vector<PARAM> const& records, std::vector<std::string> const& reads) {
  std::vector<RUN> runs;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Throws if there are fewer reads than records, since a record without its read cannot be
    // placed in a run.
    READ const read = read_of(reads.at(i));
    std::string const block = block_of(records[i].get_name());
    if (runs.empty() || runs.back().kind != read.kind || runs.back().block != block) {
      // Starts at zero because the increment below counts this record too. The last id is likewise
      // overwritten at once, so a run of one record has equal first and last ids.
      runs.push_back({read.kind, block, 0, read.id, read.id});
    }
    ++runs.back().records;
    runs.back().last_id = read.id;
  }
  return runs;
}

// Records of the run by their places (counted from 1), with the reads they were made from.
PLACED_READ const STATED_RECORDS[] = {
    {MEMBER, 1, {"bitvec", 22045, "u_aibadapt_wrap_0__gdr_aibadapter__adapt_avmm__dfd_cntr_inc_value"}},
    {MEMBER, 120, {"bitvec", 22164, "u_aibadapt_wrap_9__gdr_aibadapter__aib_tx_user_clk_hz"}},
    {MEMBER, 121, {"bitvec", 22165, "u_tessik_quad__tk0_tx_line_rate"}},
    {MEMBER, 276, {"bitvec", 22320, "u_tessik_quad__tk_tx_usr_data_ln3_3"}},
    {MEMBER, 277, {"bitvec", 22321, "u_tessik_quad__refclk1_freq"}},
    {MEMBER, 287, {"bitvec", 22331, "u_ctrl__mailbox_out_outgoing_attr"}},
    {MEMBER, 340, {"bitvec", 22384, "u_ctrl__ssm_mmem_ext_ctrl_attr"}},
    {MEMBER, 2995, {"bitvec", 25039, "u_pcie_ss__u_ctop__ub_core16__vsec_next_offset"}},
    {MEMBER, 2996, {"bitvec", 25040, "u_pcie_ss__u_ctop__ub_core4_0__cvp_jtag0"}},
    {MEMBER, 3939, {"bitvec", 25983, "u_ux_quad_0__f_top_refclk_hz"}},
    {MEMBER, 3940, {"bitvec", 25984, "u_ux_quad_0__flux_top__ux0_synth_lc_0_f_ref_hz"}},
    {MEMBER, 3941, {"bitvec", 25985, "u_ux_quad_0__top_f_fastest_reconfig_refclk_hz"}},
    {MEMBER, 4951, {"bitvec", 26995, "u_ux_quad_3__ux3_txeq_pre_tap_2"}},
    {MEMBER, 4952, {"enum", 37995, "tessik_es_limit"}},
    {MEMBER, 4953, {"enum", 37996, "force_sup_mode_to_usermode_for_all"}},
    {MEMBER, 4960, {"enum", 38003, "topology"}},
    {MEMBER, 6425, {"enum", 39468, "u_tessik_quad__tessik_es_limit"}},
    {MEMBER, 6426, {"enum", 39469, "u_tessik_quad__tk0_an_mode"}},
    {MEMBER, 6663, {"enum", 39706, "u_tessik_quad__tk_speed_grade"}},
    {MEMBER, 6664, {"enum", 39707, "u_tessik_quad__channel_type"}},
    {MEMBER, 6672, {"enum", 39715, "u_ctrl__dts_ctrl_f_en_attr"}},
    {MEMBER, 6727, {"enum", 39770, "u_ctrl__u_aibaux__redundancy_en"}},
    {MEMBER, 6897, {"enum", 39940, "u_e200g_top__e200g_150g_1_xcvr_type"}},
    {MEMBER, 6898, {"enum", 39941, "u_e200g_top__e200g_200g_aib2_rx_st_clk_en"}},
    {MEMBER, 7884, {"enum", 40927, "u_e200g_top__sup_mode"}},
    {MEMBER, 7885, {"enum", 40928, "u_e200g_top__topo_supports_tessik"}},
    {MEMBER, 7886, {"enum", 40929, "u_e200g_top__topo_supports_pcie"}},
    {MEMBER, 10760, {"enum", 43803, "u_e400g_top__e400g_50g_7_xcvr_type"}},
    {MEMBER, 10761, {"enum", 43804, "u_e400g_top__e400g_tk0_duplex_mode"}},
    {MEMBER, 10792, {"enum", 43835, "u_e400g_top__e400g_tk3_txrx_line_encoding_type"}},
    {MEMBER, 10793, {"enum", 43836, "u_e400g_top__e400g_ptp0_aib2_div2_clk"}},
    {MEMBER, 11283, {"enum", 44326, "u_e400g_top__map_ux1"}},
    {MEMBER, 11284, {"enum", 44327, "u_e400g_top__map_ux10"}},
    {MEMBER, 11290, {"enum", 44333, "u_e400g_top__map_ux2"}},
    {MEMBER, 11299, {"enum", 44342, "u_e400g_top__sup_mode"}},
    {MEMBER, 11300, {"enum", 44343, "u_e400g_top__topo_supports_tessik"}},
    {MEMBER, 11301, {"enum", 44344, "u_e400g_top__topo_supports_pcie"}},
    {MEMBER, 11304, {"enum", 44347,
     "u_e400g_top__u_gdr_e400g_lphy__gdr_lphy_e100g_reg_ch0__gdr_lphy_e25g_reg_base_s0__tk_tx_rtrn_clk_sel"}},
    {MEMBER, 11305, {"enum", 44348,
     "u_e400g_top__u_gdr_e400g_lphy__gdr_lphy_e100g_reg_ch0__gdr_lphy_e25g_reg_base_s0__error_correction_bypass"}},
    {MEMBER, 11321, {"enum", 44364,
     "u_e400g_top__u_gdr_e400g_lphy__gdr_lphy_e100g_reg_ch0__gdr_lphy_e25g_reg_base_s1__tk_tx_rtrn_clk_sel"}},
    {MEMBER, 11334, {"enum", 44377,
     "u_e400g_top__u_gdr_e400g_lphy__gdr_lphy_e100g_reg_ch0__gdr_lphy_e25g_reg_base_s2__tk_tx_rtrn_clk_sel"}},
    {MEMBER, 11347, {"enum", 44390,
     "u_e400g_top__u_gdr_e400g_lphy__gdr_lphy_e100g_reg_ch0__gdr_lphy_e25g_reg_base_s3__tk_tx_rtrn_clk_sel"}},
    {MEMBER, 18772, {"enum", 51815, "u_ux_quad_3__ux_speed_grade"}},
    {MEMBER, 18773, {"enum", 628, "silicon_rev"}},
    {MEMBER, 18774, {"string", 65, "bcm_settings_file_pathname"}},
    {MEMBER, 18775, {"string", 66, "bcm_settings_prefix"}},
};

// Checks both sizes first, so a wrong total is reported as such before the single places are
// compared.
TEST_F(CutParameterK2677aListTest, TheStatedRecordsStandAtTheirPlacesWithTheirReadsAndTypes) {
  run(MEMBER);
  ASSERT_EQ(records.size(), RECORDS);
  ASSERT_EQ(store.reads.size(), RECORDS);
  expect_placed_reads(STATED_RECORDS);
}

TEST_F(CutParameterK2677aListTest, ARunKeepsTheListsRecordsAndAppendsBitVectorsThenTexts) {
  PARAM const earlier("earlier_record", "kept");
  // A record already in the vector shows that a run appends and does not clear or overwrite what
  // the caller passed in.
  records.assign(1, earlier);
  CUT_PARAMETER_LISTING_PROBE::run(lister, records, seam_entry(MEMBER),
                                   netlist.create_node(CDB_ATOM_WYVREL_HSSI_K2677A_ENUM));
  ASSERT_EQ(records.size(), 1 + RECORDS);
  EXPECT_EQ(records[0].get_name(), "earlier_record");
  EXPECT_EQ(records[0].get_string_value(), "kept");
  std::vector<PARAM::VALUE_TYPE> expected(BIT_VECTORS, PARAM::BIT_VECTOR);
  // Growing the vector fills only the new places, so 4951 bit-vector types are followed by 13824
  // string types. Enumerations and strings are both listed as text and cannot be told apart by
  // type here.
  expected.resize(RECORDS, PARAM::STRING);
  // Skips the earlier record, which is not part of the run.
  EXPECT_EQ(types(std::vector<PARAM>(records.begin() + 1, records.end())), expected);
}

// Bit vectors 22045 on, enumerations 37995 on and then 628, strings 65 and 66.
TEST_F(CutParameterK2677aListTest, EachKindsIdsFollowTheVisitingOrderWithoutAGap) {
  // Builds the complete list of reads and compares it in one step, so an extra, absent, repeated
  // or misplaced read of whatever kind fails.
  run(MEMBER);
  std::vector<std::string> expected;
  for (int id = 22045; id <= 26995; ++id) expected.push_back(read_text("bitvec", id));
  for (int id = 37995; id <= 51815; ++id) expected.push_back(read_text("enum", id));
  expected.push_back(read_text("enum", 628));
  for (int id : {65, 66}) expected.push_back(read_text("string", id));
  EXPECT_EQ(store.reads, expected);
}

TEST_F(CutParameterK2677aListTest, TheBlocksComeInTheirFixedOrderEachOneRunOfIds) {
  run(MEMBER);
  // The tile's own names have an empty block and appear in three rows: nine enumerations ahead of
  // the blocks, silicon_rev after them, and the two strings. The last two stay separate because
  // their kinds differ. The bit-vector counts add up to 4951, and the enumeration counts without
  // silicon_rev to 13821.
  std::vector<RUN> const expected = {
      {"bitvec", "u_aibadapt_wrap_", 120, 22045, 22164},
      {"bitvec", "u_tessik_quad", 166, 22165, 22330},
      {"bitvec", "u_ctrl", 54, 22331, 22384},
      {"bitvec", "u_e200g_top", 415, 22385, 22799},
      {"bitvec", "u_e400g_top", 1343, 22800, 24142},
      {"bitvec", "u_e400g_top lphy and hard IP", 320, 24143, 24462},
      {"bitvec", "u_pcie_ss", 1517, 24463, 25979},
      {"bitvec", "u_ux_quad_", 1016, 25980, 26995},
      {"enum", "", 9, 37995, 38003},
      {"enum", "u_aibadapt_wrap_", 1464, 38004, 39467},
      {"enum", "u_tessik_quad", 247, 39468, 39714},
      {"enum", "u_ctrl", 56, 39715, 39770},
      {"enum", "u_e200g_top", 1542, 39771, 41312},
      {"enum", "u_e400g_top", 3034, 41313, 44346},
      {"enum", "u_e400g_top lphy and hard IP", 1409, 44347, 45755},
      {"enum", "u_pcie_ss", 1928, 45756, 47683},
      {"enum", "u_ux_quad_", 4132, 47684, 51815},
      {"enum", "", 1, 628, 628},
      {"string", "", 2, 65, 66},
  };
  EXPECT_EQ(runs_of(records, store.reads), expected);
}

// The wrap indices in visiting order, each once for each stretch of its names.
std::vector<int> wrap_order(std::vector<PARAM> const& records, PARAM::VALUE_TYPE type, std::vector<int>* names_each) {
  std::string const prefix = "u_aibadapt_wrap_";
  std::vector<int> order;
  for (PARAM const& record : records) {
    std::string const& name = record.get_name();
    if (record.get_type() != type || !name.starts_with(prefix)) continue;
    // The conversion stops at the first character that is not a digit, so "10__gdr_aibadapter"
    // gives 10.
    int const index = std::stoi(name.substr(prefix.size()));
    // Compares with the previous index only: a wrap that came back after another one would be
    // listed a second time and upset the expected order.
    if (order.empty() || order.back() != index) {
      order.push_back(index);
      // Opens a counter for the new stretch, which the increment below raises for this name and
      // those that follow. Counters are appended to the caller's vector without clearing it, so
      // the caller must pass an empty one.
      names_each->push_back(0);
    }
    ++names_each->back();
  }
  return order;
}

TEST_F(CutParameterK2677aListTest, TheAdapterWrapsComeInTheByteOrderOfTheirIndicesInBothKinds) {
  run(MEMBER);
  // '0' sorts before '_', so "wrap_10__" precedes "wrap_1__": 10 to 19 stand between 0 and 1, and
  // 20 to 23 between 1 and 2.
  std::vector<int> const expected = {0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1, 20, 21, 22, 23, 2, 3, 4, 5, 6, 7, 8, 9};
  // With 24 wraps, 5 names each make the block's 120 bit vectors and 61 names each its 1464
  // enumerations.
  for (auto [type, names_per_wrap] : {std::pair{PARAM::BIT_VECTOR, 5}, std::pair{PARAM::STRING, 61}}) {
    SCOPED_TRACE(type);
    std::vector<int> names_each;
    EXPECT_EQ(wrap_order(records, type, &names_each), expected);
    EXPECT_EQ(names_each, std::vector<int>(expected.size(), names_per_wrap));
  }
}

// Within one block and kind every name follows the one before in byte order, except where
// an order exception moved a name or a run of names ahead.
TEST_F(CutParameterK2677aListTest, WithinABlockNamesStandInByteOrderSaveTheMovedOnes) {
  run(MEMBER);
  std::string const lphy_ch0 = "u_e400g_top__u_gdr_e400g_lphy__gdr_lphy_e100g_reg_ch0__gdr_lphy_e25g_reg_base_s";
  // Each pair holds the name before a step back and the name after it, in visiting order. A whole
  // run of moved names gives one pair, at its end: the names from tk0_an_mode to tk_speed_grade
  // stand ahead of channel_type, and only that last step goes backwards.
  std::vector<std::pair<std::string, std::string>> expected = {
      {"u_tessik_quad__tk_tx_usr_data_ln3_3", "u_tessik_quad__refclk1_freq"},
      {"tessik_es_limit", "force_sup_mode_to_usermode_for_all"},
      {"u_tessik_quad__tk_speed_grade", "u_tessik_quad__channel_type"},
      {"u_e200g_top__topo_supports_tessik", "u_e200g_top__topo_supports_pcie"},
      {"u_e400g_top__e400g_tk3_txrx_line_encoding_type", "u_e400g_top__e400g_ptp0_aib2_div2_clk"},
      {"u_e400g_top__topo_supports_tessik", "u_e400g_top__topo_supports_pcie"},
  };
  // The slice is a character so that it can be appended to the prefix as a digit. The four pairs
  // go last because the lphy names are read after the others listed here.
  for (char slice : {'0', '1', '2', '3'}) {
    expected.emplace_back(lphy_ch0 + slice + "__tk_tx_rtrn_clk_sel", lphy_ch0 + slice + "__error_correction_bypass");
  }
  std::vector<std::pair<std::string, std::string>> out_of_order;
  for (std::size_t i = 1; i < records.size(); ++i) {
    std::string const& before = records[i - 1].get_name();
    std::string const& name = records[i].get_name();
    bool const same_kind = read_of(store.reads[i - 1]).kind == read_of(store.reads[i]).kind;
    // Only neighbours of the same kind and block are compared, since a new block may well start
    // with a smaller name: u_ctrl follows u_tessik_quad. Indexed instances count as one block, so
    // the step from one wrap or quad to the next is checked as well.
    bool const same_run = same_kind && block_of(before) == block_of(name);
    if (same_run && name < before) out_of_order.emplace_back(before, name);
  }
  EXPECT_EQ(out_of_order, expected);
}

// A refused bit-vector or string read stops the run at its record; the records before
// it stay.
struct REFUSAL {
  char const* read;
  // The place of the refused read less one: "bitvec 22165" is at place 121 and leaves 120 records.
  std::size_t records_left;
  // The text of the condition that failed, which differs between bit-vector and string reads.
  char const* error;
  char const* last_name;
};

TEST_F(CutParameterK2677aListTest, ARefusedReadAtRecordKLeavesTheRecordsBeforeIt) {
  REFUSAL const refusals[] = {
      {"bitvec 22165", 120, "::cga_current_interface()->get_bitvec_data(atom, cga_enum_name, &bitvec_value)",
       "u_aibadapt_wrap_9__gdr_aibadapter__aib_tx_user_clk_hz"},
      {"string 65", 18773, "::cga_current_interface()->get_string_data(atom, cga_enum_name, &str_value)",
       "silicon_rev"},
  };
  for (REFUSAL const& refusal : refusals) {
    SCOPED_TRACE(refusal.read);
    // A run appends, so records and reads of the previous case must be cleared or the counts of
    // the second would include those of the first.
    records.clear();
    store.reads.clear();
    store.refused = refusal.read;
    CUT_PARAMETER_GENERATED_LIST const& list = seam_entry(MEMBER);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, atom_for(list))),
              refusal.error);
    ASSERT_EQ(records.size(), refusal.records_left);
    EXPECT_EQ(records.back().get_name(), refusal.last_name);
    // One more than the records, because the store notes the refused read although no record comes
    // of it.
    ASSERT_EQ(store.reads.size(), refusal.records_left + 1);
    EXPECT_EQ(store.reads.back(), refusal.read);
    // After the error the lister no longer points to the records.
    EXPECT_EQ(CUT_PARAMETER_LISTING_PROBE::list_of(lister), nullptr);
  }
}

// The shared reader lists a refused enumeration with the text of value 0 and goes on.
TEST_F(CutParameterK2677aListTest, ARefusedEnumerationReadStillAppendsItsRecordAndTheRunGoesOn) {
  // This id stands at place 11300, in the middle of the enumerations, so thousands of reads still
  // have to follow it.
  store.refused = "enum 44343";
  run(MEMBER);
  ASSERT_EQ(records.size(), RECORDS);
  EXPECT_EQ(store.reads.size(), RECORDS);
  // Turns the place, counted from 1, into an index.
  PARAM const& refused = records.at(11300 - 1);
  EXPECT_EQ(refused.get_name(), "u_e400g_top__topo_supports_tessik");
  EXPECT_EQ(refused.get_type(), PARAM::STRING);
  std::string value_0;
  astr_get_enum_data_user_string(static_cast<CGA_ENUM_DATA_ENUM>(44343), 0, &value_0);
  EXPECT_EQ(refused.get_string_value(), value_0);
  // The last string is present, so the run reached its end after the refusal.
  EXPECT_EQ(records.back().get_name(), "bcm_settings_prefix");
}

// The dispatch has no entry for the tile's type: its atoms take the generic listing by
// their definitions, and the member is not run.
TEST_F(CutParameterK2677aListTest, TheDispatchListsATileAtomByItsDefinitionsNotByTheMember) {
  EXPECT_EQ(seam_entry(MEMBER).atom_type, 0);
  CDB_ATOM_NODE* tile = netlist.create_node(CDB_ATOM_WYVREL_HSSI_K2677A_ENUM);
  // The lines below dereference this pointer, so the test must end here if it is null.
  ASSERT_NE(tile->as_dynamic(), nullptr);
  std::vector<std::string> by_definition;
  // Builds the expected names in the order of the definitions. A definition that yields no record
  // is skipped and must be absent from the listing too.
  for (CDB_ATOM_DEFINITION_PARAM const& definition : tile->as_dynamic()->get_definition().get_param_definitions())
    if (std::optional<PARAM> const record = cut_parameter_of_definition(*tile->as_dynamic(), definition))
      by_definition.push_back(record->get_name());
  // Drops reads noted so far, so that the search at the end sees only those made by the listing
  // itself.
  store.reads.clear();
  facade.get_parameter_list(tile, &records, false, false);
  EXPECT_EQ(names(records), by_definition);
  EXPECT_NE(records.size(), RECORDS);
  // Bit vector 22045 is the first read the member makes. Its absence shows that the member was not
  // even started, which the differing record count alone would not prove.
  EXPECT_EQ(std::find(store.reads.begin(), store.reads.end(), read_text("bitvec", 22045)), store.reads.end());
}

}  // namespace
