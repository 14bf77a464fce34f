// Atom parameter listing: the generated lists of the RAM blocks and of the high-bandwidth
// memory controller, which nothing reaches: their counts, rows at stated places, the direct
// hdbid read and how each stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "generated_lists_fixture.h"

namespace {

using namespace generated_lists;
using CutParameterGeneratedRamHbmListsTest = LISTS_FIXTURE;

char const* const WYVREL_RAM = "auto_visit_atom_wyvrel_ram";
char const* const FREYAMO_RAM = "auto_visit_atom_freyamo_ram";
char const* const KESTRAMO_RAM = "auto_visit_atom_kestramo_ram";
char const* const WYVREL_HBMC = "auto_visit_atom_wyvrel_hbmc";
// The three members that share row names; the memory controller is left out because its rows have
// names and ids of their own.
char const* const RAM_MEMBERS[] = {WYVREL_RAM, FREYAMO_RAM, KESTRAMO_RAM};

// An internal error as reported: module, source file without its extension, and text.
struct REPORTED_ERROR {
  std::string module;
  std::string file;
  std::string text;
};

// The error handler is a plain function and can capture nothing, so it hands its findings to
// `reported_error` through this variable.
REPORTED_ERROR g_reported;
// Stores the report, then throws, so that the code that failed does not go on. The line number is
// ignored, which keeps the expectations independent of where in a file the condition stands.
void record_and_throw(char const* module, char const* file, int, std::string const& text) {
  std::string const path = file;
  std::size_t const dot = path.rfind('.');
  // A dot counts as the start of an extension only if no slash follows it: "a/b.cpp" becomes
  // "a/b", while "a.d/b" stays whole because its last dot belongs to a directory.
  bool const has_extension = dot != std::string::npos && path.find('/', dot) == std::string::npos;
  g_reported = {module, has_extension ? path.substr(0, dot) : path, text};
  throw INTERNAL_ERROR_SEEN(module, text);
}

// Runs the callable with `record_and_throw` installed and returns what it stored. Unlike
// INTERNAL_ERROR_TEXT, whose result is used only as a text, this also gives the module and source
// file.
template <class RUN>
REPORTED_ERROR reported_error(RUN const& run) {
  // Clears the last report, so a run that raises no error returns three empty strings and not the
  // findings of an earlier case.
  g_reported = {};
  MSG_INTERNAL_ERROR_HANDLER const previous = msg_set_internal_error_handler(&record_and_throw);
  try {
    run();
  } catch (INTERNAL_ERROR_SEEN const&) {
  }
  // Puts back the handler that was active before, which the other checks of the fixture may depend
  // on.
  msg_set_internal_error_handler(previous);
  return g_reported;
}

// The recording store with one bit vector in place of every bit-vector answer.
class FIXED_BITS_STORE : public RECORDING_STORE {
 public:
  // Takes the vector by value and moves it into the member, so the caller's own vector is left
  // alone.
  explicit FIXED_BITS_STORE(KTL_BOOL_VECTOR bits) : m_bits(std::move(bits)) {}
  using RECORDING_STORE::get_bitvec_data;
  // Only the answer is replaced. The base class is still called, so the read is recorded and a
  // refusal set on the store still holds.
  bool get_bitvec_data(CDB_ATOM_NODE const* atom, CGA_BITVEC_DATA_ENUM id, KTL_BOOL_VECTOR* value) const override {
    // On a refusal the function returns before the assignment, so the fixed bits are not written
    // for a read that failed.
    if (!RECORDING_STORE::get_bitvec_data(atom, id, value)) return false;
    *value = m_bits;
    return true;
  }

 private:
  KTL_BOOL_VECTOR m_bits;
};

// Turns "uint 479" into "uint"; used to tell which kind of row a record came from.
std::string kind_of_read(std::string const& read) { return read.substr(0, read.find(' ')); }

// Checks three things for each row: its kind is counted, its record has the type belonging to that
// kind, and its kind does not come before a kind already passed.
TEST_F(CutParameterGeneratedRamHbmListsTest, EachMemberReadsItsRowsByKindInKindBlocks) {
  struct COUNTS {
    char const* member;
    std::map<std::string, int> rows;
    // Equals the sum of the row counts, for example 2 + 17 + 1 + 1 + 25 = 46, and is compared with
    // records and reads separately.
    std::size_t total;
  };
  COUNTS const cases[] = {
      {WYVREL_RAM, {{"enum", 9}, {"uint", 20}}, 29},
      {FREYAMO_RAM, {{"bitvec", 1}, {"enum", 13}, {"hdbid", 1}, {"string", 1}, {"uint", 20}}, 36},
      {KESTRAMO_RAM, {{"bitvec", 2}, {"enum", 17}, {"hdbid", 1}, {"string", 1}, {"uint", 25}}, 46},
      {WYVREL_HBMC, {{"enum", 778}, {"uint", 2012}}, 2790},
  };
  // The order in which the kind blocks must follow one another. A member may lack some kinds, but
  // may not change their order.
  std::vector<std::string> const kind_order{"bitvec", "enum", "hdbid", "string", "uint"};
  for (COUNTS const& c : cases) {
    SCOPED_TRACE(c.member);
    run(c.member);
    // These two assertions make one index valid for both vectors in the loop below.
    ASSERT_EQ(records.size(), c.total);
    ASSERT_EQ(store.reads.size(), c.total);
    std::map<std::string, int> rows;
    // Moves forward only and is not reset between rows; this is what makes the order check work.
    std::size_t block = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
      std::string const kind = kind_of_read(store.reads[i]);
      ++rows[kind];
      EXPECT_EQ(records[i].get_type(), record_type(kind)) << records[i].get_name();
      while (block < kind_order.size() && kind_order[block] != kind) ++block;
      // A missing kind is simply stepped over, as from "enum" straight to "uint". A kind that
      // returns after its block is not found again: an "enum" after a "uint" drives the index to
      // the end, and this row and all later ones of the member are reported.
      EXPECT_LT(block, kind_order.size()) << "out of its kind block: " << store.reads[i];
    }
    EXPECT_EQ(rows, c.rows);
  }
}

// The places count from 1 and mark the borders of the kind blocks. In the second member 1 bit
// vector and 13 enumerations come first, so its hdbid row stands at 15; the controller's 778
// enumerations put its first uint at 779.
TEST_F(CutParameterGeneratedRamHbmListsTest, RowsStandAtTheirPlaces) {
  PLACED_READ const facts[] = {
      {WYVREL_RAM, 1, {"enum", 244, "clk0_input_clock_enable"}},
      {WYVREL_RAM, 9, {"enum", 210, "bist_ena"}},
      {WYVREL_RAM, 10, {"uint", 461, "port_a_address_width"}},
      {WYVREL_RAM, 14, {"uint", 468, "port_a_first_bit_number"}},
      {WYVREL_RAM, 15, {"uint", 479, "port_b_first_bit_number"}},
      {WYVREL_RAM, 16, {"uint", 469, "port_a_last_address"}},
      {WYVREL_RAM, 22, {"uint", 463, "port_a_byte_enable_mask_width"}},
      {WYVREL_RAM, 29, {"uint", 477, "port_b_data_width_mode"}},
      {FREYAMO_RAM, 1, {"bitvec", 0, "content"}},
      {FREYAMO_RAM, 2, {"enum", 329, "clk0_core_clock_enable"}},
      {FREYAMO_RAM, 15, {"hdbid", 5, "logical_name_id"}},
      {FREYAMO_RAM, 16, {"string", 18, "init_file"}},
      {FREYAMO_RAM, 23, {"uint", 468, "port_a_first_bit_number"}},
      {FREYAMO_RAM, 31, {"uint", 479, "port_b_first_bit_number"}},
      {FREYAMO_RAM, 36, {"uint", 477, "port_b_data_width_mode"}},
      {KESTRAMO_RAM, 1, {"bitvec", 0, "content"}},
      {KESTRAMO_RAM, 2, {"bitvec", 7, "unoc_beats_value"}},
      {KESTRAMO_RAM, 19, {"enum", 208, "enable_unoc_place_contiguous"}},
      {KESTRAMO_RAM, 20, {"hdbid", 5, "logical_name_id"}},
      {KESTRAMO_RAM, 21, {"string", 18, "init_file"}},
      {KESTRAMO_RAM, 46, {"uint", 486, "unoc_index_within_group"}},
      {WYVREL_HBMC, 1, {"enum", 628, "silicon_rev"}},
      {WYVREL_HBMC, 7, {"enum", 634, "hbmc_2xtop_cha_chb_inst_calib_mmr_inst0_u_a_cfg_hbmc_pc0_scr_en"}},
      {WYVREL_HBMC, 98, {"enum", 725, "hbmc_2xtop_cha_chb_inst_calib_mmr_inst0_u_va_cfg_hbmc_modes"}},
      {WYVREL_HBMC, 99, {"enum", 727, "hbmc_2xtop_cha_chb_inst_calib_mmr_inst1_u_a_cfg_hbmc_pc0_scr_en"}},
      {WYVREL_HBMC, 191, {"enum", 820, "hbmc_2xtop_cha_chb_inst_hbmc_cfgdec_cfgdecbeadbus_a_cfg_dec_type0"}},
      {WYVREL_HBMC, 200, {"enum", 829, "hbmc_2xtop_chc_chd_inst_calib_mmr_inst0_u_a_cfg_hbmc_pc0_scr_en"}},
      {WYVREL_HBMC, 778, {"enum", 1413, "hbmc_2xtop_chg_chh_inst_hbmc_cfgdec_cfgdecbeadbus_a_cfg_hbmc_timemod"}},
      {WYVREL_HBMC, 779, {"uint", 490, "hbmc_2xtop_cha_chb_inst_calib_mmr_inst0_u_a_cfg_hbmc_pc0_scr_seedsel"}},
      {WYVREL_HBMC, 1025, {"uint", 736, "hbmc_2xtop_cha_chb_inst_calib_mmr_inst1_u_a_cfg_hbmc_pc0_scr_seedsel"}},
      {WYVREL_HBMC, 1271, {"uint", 982, "hbmc_2xtop_cha_chb_inst_hbmc_cfgdec_cfgdecbeadbus_cfg_dec_addr0"}},
      {WYVREL_HBMC, 2790, {"uint", 2501, "hbmc_2xtop_chg_chh_inst_hbmc_cfgdec_cfgdecbeadbus_cfg_dec_sync_dly"}},
  };
  expect_placed_reads(facts);
}

// The maps live across all three members, so a name that reads one id in one RAM and another id in
// the next is caught, as is one id listed under two names.
TEST_F(CutParameterGeneratedRamHbmListsTest, TheRamMembersGiveEachNameOneReadAndEachReadOneName) {
  std::map<std::string, std::string> read_of_name;
  std::map<std::string, std::string> name_of_read;
  for (char const* member : RAM_MEMBERS) {
    run(member);
    ASSERT_EQ(records.size(), store.reads.size()) << member;
    for (std::size_t i = 0; i < records.size(); ++i) {
      std::string const& name = records[i].get_name();
      // `emplace` leaves an existing entry unchanged and returns it, so the comparison is with the
      // first read seen for this name. For a new name it compares the read with itself and passes.
      EXPECT_EQ(read_of_name.emplace(name, store.reads[i]).first->second, store.reads[i]) << member << ": " << name;
      EXPECT_EQ(name_of_read.emplace(store.reads[i], name).first->second, name) << member << ": " << store.reads[i];
    }
  }
  // The three members list 29 + 36 + 46 = 111 rows, but they share so many that just 50 different
  // names remain.
  EXPECT_EQ(read_of_name.size(), 50u);
}

// This row is read by the member itself and not through one of the shared readers, so its
// conversion to an integer is checked here separately.
TEST_F(CutParameterGeneratedRamHbmListsTest, TheDirectHdbidReadListsTheStoresBitsAsAnInteger) {
  struct CASE {
    char const* member;
    // One less than the place in the table of rows: 14 here is place 15 there.
    std::size_t place;  // counted from 0
  };
  for (CASE const c : {CASE{FREYAMO_RAM, 14}, CASE{KESTRAMO_RAM, 19}}) {
    SCOPED_TRACE(c.member);
    // One value that fits an int and one that does not. 2147483649 is 2^31 + 1, whose bits as a
    // signed int are -2^31 + 1 = -2147483647.
    for (unsigned const value : {7u, 2147483649u}) {
      store.hdbid_value = value;
      run(c.member);
      ASSERT_GT(records.size(), c.place);
      EXPECT_EQ(records[c.place].get_name(), "logical_name_id");
      EXPECT_EQ(records[c.place].get_type(), PARAM::INTEGER);
      EXPECT_EQ(records[c.place].get_int_value(), value == 7u ? 7 : -2147483647);
      // One store read for the row, and no reader's record beside the direct one.
      EXPECT_EQ(std::count(store.reads.begin(), store.reads.end(), "hdbid 5"), 1);
      // With exactly one such read in the list, its index must also be that of the record, so read
      // and record belong to the same row.
      EXPECT_EQ(store.reads[c.place], "hdbid 5");
      EXPECT_EQ(records.size(), store.reads.size());
    }
  }
}

// Adds to the error text the module and the source file, which show whether the member itself or a
// shared reader raised the error.
TEST_F(CutParameterGeneratedRamHbmListsTest, ARefusedReadStopsTheMemberKeepingTheRecordsBeforeIt) {
  struct CASE {
    char const* member;
    char const* refused;
    char const* text;
    char const* file;
    // The count of rows before the refused one: uint 479 stands at place 15 of its member, so 14
    // records are kept.
    std::size_t kept;
  };
  // This text names the id itself, while the ones below name a reader's parameter, as the hdbid
  // condition is written out in the member.
  char const* const hdbid = "::cga_current_interface()->get_hdbid_data(atom, CGA_HDBID_LOGICAL_NAME_ID, &hdbid_value)";
  char const* const string = "::cga_current_interface()->get_string_data(atom, cga_enum_name, &str_value)";
  char const* const uint = "::cga_current_interface()->get_uint_data(atom, uint_enum, &uint_value)";
  char const* const bitvec = "::cga_current_interface()->get_bitvec_data(atom, cga_enum_name, &bitvec_value)";
  // Both are given without an extension, the form in which `record_and_throw` stores a file.
  char const* const generated = "h/atmgen/cut_parameter_util_impl_auto";
  char const* const readers = "db/cut/cut_parameter_util";
  CASE const cases[] = {
      {FREYAMO_RAM, "hdbid 5", hdbid, generated, 14},   {KESTRAMO_RAM, "hdbid 5", hdbid, generated, 19},
      {FREYAMO_RAM, "string 18", string, readers, 15},  {KESTRAMO_RAM, "string 18", string, readers, 20},
      {KESTRAMO_RAM, "bitvec 7", bitvec, readers, 1},   {WYVREL_RAM, "uint 479", uint, readers, 14},
      {WYVREL_HBMC, "uint 490", uint, readers, 778},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.member << ", " << c.refused);
    CUT_PARAMETER_GENERATED_LIST const& list = seam_entry(c.member);
    // The expected names come from the data table and not from an earlier run, so a fault common
    // to both runs cannot hide.
    std::vector<std::string> const all_names = data_names(data_member(c.member));
    // The member is run below through the probe and not through `run`, and it appends, so
    // leftovers of the case before must be removed here.
    records.clear();
    store.reads.clear();
    store.refused = c.refused;
    REPORTED_ERROR const error =
        reported_error([&] { CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, atom_for(list)); });
    EXPECT_EQ(error.text, c.text);
    EXPECT_EQ(error.module, "CUT");
    EXPECT_EQ(error.file, c.file);
    // Keeps `begin() + c.kept` within the vector on the next line.
    ASSERT_LE(c.kept, all_names.size());
    // Compares all the names kept, not just the last, so a lost or doubled record before the
    // refusal is seen.
    EXPECT_EQ(names(records), std::vector<std::string>(all_names.begin(), all_names.begin() + c.kept));
    // The refused read is recorded as well, hence one more read than records.
    ASSERT_EQ(store.reads.size(), c.kept + 1);
    EXPECT_EQ(store.reads.back(), c.refused);
    EXPECT_EQ(CUT_PARAMETER_LISTING_PROBE::list_of(lister), nullptr);
  }
}

// A refused enumeration does not stop the member: all 29 rows are listed, and the first carries
// the text of value 0.
TEST_F(CutParameterGeneratedRamHbmListsTest, ARefusedEnumerationReadListsTheTextOfValueZero) {
  store.refused = "enum 244";
  run(WYVREL_RAM);
  ASSERT_EQ(records.size(), 29u);
  std::string zero_text;
  astr_get_enum_data_user_string(CGA_ENUM_CLK0_INPUT_CLOCK_ENABLE, 0, &zero_text);
  EXPECT_EQ(records[0].get_name(), "clk0_input_clock_enable");
  EXPECT_EQ(records[0].get_type(), PARAM::STRING);
  EXPECT_EQ(records[0].get_string_value(), zero_text);
  // The store's usual answer for this id is not 0, so the case does differ from an ordinary read
  // that happens to answer 0.
  EXPECT_NE(RECORDING_STORE::enum_of(CGA_ENUM_CLK0_INPUT_CLOCK_ENABLE), 0);
}

// Each of the two preconditions is broken alone: first a valid atom with no list set, then a list
// with a null atom.
TEST_F(CutParameterGeneratedRamHbmListsTest, WithoutAListOrAnAtomEachMemberStopsAtItsFirstRow) {
  for (char const* member : {WYVREL_RAM, FREYAMO_RAM, KESTRAMO_RAM, WYVREL_HBMC}) {
    SCOPED_TRACE(member);
    CUT_PARAMETER_GENERATED_LIST const& list = seam_entry(member);
    records.clear();
    store.reads.clear();
    // Calls the member directly through its pointer, without the probe that sets the list, so the
    // lister's list pointer is still null.
    EXPECT_EQ(INTERNAL_ERROR_TEXT((lister.*list.visit)(atom_for(list))), "this->m_param_list != NULL");
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, nullptr)), "atom != NULL");
    // Checked after both calls: neither failure reached the store, and neither left a record.
    EXPECT_TRUE(store.reads.empty());
    EXPECT_TRUE(records.empty());
  }
}

TEST_F(CutParameterGeneratedRamHbmListsTest, BitVectorsOfNoBitsAndOfOneBitListTheirText) {
  // The store's own answer for bit vectors 0 and 7 has no bits.
  run(KESTRAMO_RAM);
  ASSERT_GE(records.size(), 2u);
  // Makes sure the input is what the case needs; if the store's answer for these ids gained bits,
  // the empty texts expected below would no longer fit.
  EXPECT_EQ(RECORDING_STORE::bitvec_of(0).size(), 0u);
  EXPECT_EQ(RECORDING_STORE::bitvec_of(7).size(), 0u);
  for (std::size_t i : {0u, 1u}) {
    // An empty vector still yields a record of its own type with an empty text; the row is not
    // dropped.
    EXPECT_EQ(records[i].get_type(), PARAM::BIT_VECTOR);
    EXPECT_EQ(records[i].get_string_value(), "");
  }
  for (bool const bit : {false, true}) {
    // Built inside the loop, so each pass has its own store, which answers while it exists and
    // goes away before the next bit is tried.
    FIXED_BITS_STORE const one_bit(KTL_BOOL_VECTOR(1, bit));
    for (char const* member : {FREYAMO_RAM, KESTRAMO_RAM}) {
      run(member);
      ASSERT_FALSE(records.empty());
      EXPECT_EQ(records[0].get_name(), "content");
      // One bit gives one character, so the text's length follows the vector's size and a single
      // false bit differs from no bits at all.
      EXPECT_EQ(records[0].get_string_value(), bit ? "1" : "0") << member;
    }
  }
}

TEST_F(CutParameterGeneratedRamHbmListsTest, AUintOfTheTopBitAloneListsTheLeastInteger) {
  // 2147483648 is 2^31, the top bit alone; as a signed 32-bit int the same bits are the smallest
  // value, which has no positive counterpart.
  store.uint_value = 2147483648u;
  for (char const* member : RAM_MEMBERS) {
    run(member);
    int uint_records = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
      // Records and reads run in step, so the read at the same index tells the kind of the record.
      if (kind_of_read(store.reads[i]) != "uint") continue;
      ++uint_records;
      EXPECT_EQ(records[i].get_int_value(), INT_MIN) << member << ": " << records[i].get_name();
    }
    // Keeps the check from passing without having looked at any row; the smallest uint count among
    // these members is 20.
    EXPECT_GE(uint_records, 20) << member;
  }
}

// The HBM controller's rows: its enumeration ids run on from 628 skipping two ids of each
// channel-pair group, its uint ids from 490 without a gap.
TEST_F(CutParameterGeneratedRamHbmListsTest, TheHbmControllerReadsItsIdsInRunsAndSkipsTwoOfEachGroup) {
  run(WYVREL_HBMC);
  // Four pairs, each 195 above the one before: 726 and 819, then 921 and 1014, and so on. Place 98
  // of the member reads 725 and place 99 reads 727, which shows the first gap.
  std::set<int> const skipped{726, 819, 921, 1014, 1116, 1209, 1311, 1404};
  std::vector<std::string> expected;
  // 628 to 1413 are 786 ids; without the 8 skipped ones 778 remain. The 2012 uint ids that follow
  // make 2790 reads.
  for (int id = 628; id <= 1413; ++id) {
    if (!skipped.count(id)) expected.push_back(read_text("enum", id));
  }
  for (int id = 490; id <= 2501; ++id) expected.push_back(read_text("uint", id));
  EXPECT_EQ(store.reads, expected);
  // `place` gives the size of the list when it does not find the read, so equality means that the
  // skipped id is not read anywhere.
  for (int id : skipped) EXPECT_EQ(place(store.reads, read_text("enum", id).c_str()), store.reads.size()) << id;
  std::vector<std::string> const listed = names(records);
  // A set drops duplicates, so a size of 2790 means that no name is listed twice.
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), 2790u);
}

// The names after the first six: per channel-pair group in order, both calibration instances
// with one field list, then the decoder's fields; the same lists in all four groups.
std::vector<std::string> fields_after(std::vector<std::string> const& listed, std::size_t& next, std::size_t count,
                                      std::string const& prefix) {
  std::vector<std::string> fields;
  // Takes up to `count` names from `next` on and leaves `next` behind the last one taken, ready
  // for the following call. A list that ends early gives a shorter result, which the caller's
  // comparison then reports.
  for (std::size_t end = next + count; next < end && next < listed.size(); ++next) {
    // `next + 1` prints the place counted from 1, as in the tables of placed rows.
    EXPECT_TRUE(listed[next].starts_with(prefix)) << next + 1 << ": " << listed[next];
    fields.push_back(listed[next].substr(prefix.size()));
  }
  return fields;
}

// With the prefix of group and instance cut off, the remaining field names must be equal, so one
// changed field in a single group is found without spelling out 2784 names.
TEST_F(CutParameterGeneratedRamHbmListsTest, TheHbmControllerGroupsRepeatOneFieldListPerBlock) {
  std::vector<std::string> const listed = names(run(WYVREL_HBMC));
  ASSERT_EQ(listed.size(), 2790u);
  EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 6),
            (std::vector<std::string>{"silicon_rev", "u_a_ptr_rst_n_phy", "u_a_ptr_en_phy", "u_va_hbmc_mode",
                                      "powermode_dc", "powermode_ac"}));
  struct BLOCK {
    // Fields of one calibration instance; each group has two such instances, so this number counts
    // twice per group.
    std::size_t calib;
    std::size_t decoder;
  };
  std::size_t next = 6;
  // The first block holds the enumerations, the second the uints. 4 groups of 2 * 92 + 9 names
  // make 772, which with the first six gives 778; 4 groups of 2 * 246 + 11 make 2012.
  for (BLOCK const block : {BLOCK{92, 9}, BLOCK{246, 11}}) {
    // Declared per block, as enumerations and uints have different fields. The first list met
    // becomes the reference for the rest of the block.
    std::optional<std::vector<std::string>> calib_fields, decoder_fields;
    for (char const* group : {"cha_chb", "chc_chd", "che_chf", "chg_chh"}) {
      SCOPED_TRACE(testing::Message() << group << ", " << block.calib << " fields");
      std::string const prefix = std::string("hbmc_2xtop_") + group + "_inst_";
      for (char const* instance : {"calib_mmr_inst0_", "calib_mmr_inst1_"}) {
        std::vector<std::string> const fields = fields_after(listed, next, block.calib, prefix + instance);
        // Filled by the first instance of the first group; the other seven lists of the block are
        // compared with it, so both instances must agree as well.
        if (!calib_fields) calib_fields = fields;
        EXPECT_EQ(fields, *calib_fields);
      }
      std::vector<std::string> const fields =
          fields_after(listed, next, block.decoder, prefix + "hbmc_cfgdec_cfgdecbeadbus_");
      if (!decoder_fields) decoder_fields = fields;
      EXPECT_EQ(fields, *decoder_fields);
    }
  }
  // All names must be used up: rows left over at the end would otherwise go unnoticed, since the
  // loops take only the counts stated above.
  EXPECT_EQ(next, listed.size());
}

}  // namespace
