// Atom parameter listing: the generated list of the k2665a transceiver tile, which nothing
// reaches, run inside a listing: its reads and their ids, its reading order, where its
// records stand, which blocks and cores it covers, and how a refused read ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generated_lists_fixture.h"

namespace {

using namespace generated_lists;
using CutParameterGeneratedK2665aListTest = LISTS_FIXTURE;

// Runs one generated listing member against a recording store and checks the outcome from two
// sides: the texts of the reads the store was asked, and the records the listing appended. The two
// are parallel, so read i produced record i, and most tests assert both sizes before indexing
// either. The first tests fix counts, ids and places; the middle ones derive order, blocks and
// cores from the names. The last tests refuse a read or leave out the list or the atom, to pin
// where a run stops and what it leaves behind.
char const MEMBER[] = "auto_visit_atom_wyvrel_hssi_k2665a";
// Bit vectors fill places 1 to 10909 and enumerations places 10910 to 18108. The ids follow from
// the place: a bit vector at place p has id 11135 + p, so place 271 is id 11406. An enumeration
// other than the last has id 19887 + p, so place 12288 is id 32175.
constexpr std::size_t BITVEC_READS = 10909;
constexpr std::size_t ENUM_READS = 7199;
constexpr std::size_t READS = BITVEC_READS + ENUM_READS;
constexpr int FIRST_BITVEC_ID = 11136;
constexpr int FIRST_ENUM_ID = 30797;
// Kept in byte order, which is also the order the cores are read in. Users append "_" to each name
// before matching it as a prefix.
char const* const CORES[] = {"core16", "core4_0", "core4_1", "core8"};

// Takes the half-open range from first up to but not including last. The index is unchecked, so
// last must not exceed the number of records; callers assert the size first.
std::vector<std::string> names_in(std::vector<PARAM> const& records, std::size_t first, std::size_t last) {
  std::vector<std::string> names;
  for (std::size_t i = first; i < last; ++i) names.push_back(records[i].get_name());
  return names;
}

// Records at their places (counted from 1): the read made, the name listed.
PLACED_READ const FACTS[] = {
    {MEMBER, 1, {"bitvec", 11136, "u_wraib_top_u_wraibadapt_wrap_ch0_powermode_freq_hz"}},
    {MEMBER, 2, {"bitvec", 11137, "u_wraib_top_u_wraibadapt_wrap_ch10_powermode_freq_hz"}},
    {MEMBER, 12, {"bitvec", 11147, "u_wraib_top_u_wraibadapt_wrap_ch1_powermode_freq_hz"}},
    {MEMBER, 104, {"bitvec", 11239, "u_wrpcie_top_powermode_freq_hz"}},
    {MEMBER, 105, {"bitvec", 11240, "u_wrpcie_top_u_core16_cfg_dbi_pf0_table_size"}},
    {MEMBER, 270, {"bitvec", 11405, "u_wrpcie_top_u_core16_gpio_irq"}},
    {MEMBER, 271, {"bitvec", 11406, "u_wrpcie_top_u_core16_tarnex_marker"}},
    {MEMBER, 272, {"bitvec", 11407, "u_wrpcie_top_u_core16_irq_misc_ctrl"}},
    {MEMBER, 4151, {"bitvec", 15286, "u_wrpcie_top_u_core16_scratch_pad0_31_1"}},
    {MEMBER, 4152, {"bitvec", 15287, "u_wrpcie_top_u_core16_test_in_high"}},
    {MEMBER, 4352, {"bitvec", 15487, "u_wrpcie_top_u_core4_0_gpio_irq"}},
    {MEMBER, 4353, {"bitvec", 15488, "u_wrpcie_top_u_core4_0_tarnex_marker"}},
    {MEMBER, 4354, {"bitvec", 15489, "u_wrpcie_top_u_core4_0_irq_misc_ctrl"}},
    {MEMBER, 5111, {"bitvec", 16246, "u_wrpcie_top_u_core4_0_scratch_pad0_31_1"}},
    {MEMBER, 5112, {"bitvec", 16247, "u_wrpcie_top_u_core4_0_test_in_high"}},
    {MEMBER, 5305, {"bitvec", 16440, "u_wrpcie_top_u_core4_1_gpio_irq"}},
    {MEMBER, 5306, {"bitvec", 16441, "u_wrpcie_top_u_core4_1_tarnex_marker"}},
    {MEMBER, 5307, {"bitvec", 16442, "u_wrpcie_top_u_core4_1_irq_misc_ctrl"}},
    {MEMBER, 6064, {"bitvec", 17199, "u_wrpcie_top_u_core4_1_scratch_pad0_31_1"}},
    {MEMBER, 6065, {"bitvec", 17200, "u_wrpcie_top_u_core4_1_test_in_high"}},
    {MEMBER, 6258, {"bitvec", 17393, "u_wrpcie_top_u_core8_gpio_irq"}},
    {MEMBER, 6259, {"bitvec", 17394, "u_wrpcie_top_u_core8_tarnex_marker"}},
    {MEMBER, 6260, {"bitvec", 17395, "u_wrpcie_top_u_core8_irq_misc_ctrl"}},
    {MEMBER, 10139, {"bitvec", 21274, "u_wrpcie_top_u_core8_scratch_pad0_31_1"}},
    {MEMBER, 10140, {"bitvec", 21275, "u_wrpcie_top_u_core8_test_in_high"}},
    {MEMBER, 299, {"bitvec", 11434, "u_wrpcie_top_u_core16_pf0_aux_clk_freq"}},
    {MEMBER, 4381, {"bitvec", 15516, "u_wrpcie_top_u_core4_0_pf0_aux_clk_freq"}},
    {MEMBER, 623, {"bitvec", 11758, "u_wrpcie_top_u_core16_pf0_port_logic_misc_control_1_off_addr_byte0"}},
    {MEMBER, 1202, {"bitvec", 12337, "u_wrpcie_top_u_core16_pf1_pf0_port_logic_misc_control_1_off_addr_byte0"}},
    {MEMBER, 6077, {"bitvec", 17212, "u_wrpcie_top_u_core4_1_virtual_pf1_sriov_num_vf_non_ari"}},
    {MEMBER, 6078, {"bitvec", 17213, "u_wrpcie_top_u_core4_1_virtual_pf2_sriov_num_vf_ari"}},
    {MEMBER, 10909, {"bitvec", 22044, "u_wrvzl_top_u_vzl_core_u_vzlphy_agent_whr_ttlmon_ctr_maxbin_limit"}},
    {MEMBER, 10910, {"enum", 30797, "bti_protected"}},
    {MEMBER, 12288, {"enum", 32175, "u_wrpcie_top_u_core16_cvp_enable"}},
    {MEMBER, 12376, {"enum", 32263, "u_wrpcie_top_u_core16_pf0_bar0_mem_io"}},
    {MEMBER, 14091, {"enum", 33978, "u_wrpcie_top_u_core4_0_pf0_bar0_mem_io"}},
    {MEMBER, 15277, {"enum", 35164, "u_wrpcie_top_u_core8_cvp_data_encrypted"}},
    {MEMBER, 15278, {"enum", 35165, "u_wrpcie_top_u_core8_cvp_hard_reset_bypass"}},
    {MEMBER, 18107, {"enum", 37994, "u_wrvzl_top_u_vzl_core_u_vzlphy_agent_whr_ue_int_txfifo_ovrwr"}},
    {MEMBER, 18108, {"enum", 628, "silicon_rev"}},
};

// The size assertions come before the loop because it indexes both vectors up to READS. Testing
// the kind by position proves that no enumeration read is mixed in among the bit vectors and no
// bit vector follows them.
TEST_F(CutParameterGeneratedK2665aListTest, OneRunMakesItsBitVectorReadsThenItsEnumerationReadsAndNothingElse) {
  run(MEMBER);
  ASSERT_EQ(store.reads.size(), READS);
  ASSERT_EQ(records.size(), READS);
  for (std::size_t i = 0; i < READS; ++i) {
    bool const bitvec = i < BITVEC_READS;
    ASSERT_TRUE(store.reads[i].starts_with(bitvec ? "bitvec " : "enum ")) << i << ": " << store.reads[i];
    ASSERT_EQ(records[i].get_type(), bitvec ? PARAM::BIT_VECTOR : PARAM::STRING) << i;
  }
  // A set drops duplicates, so a size equal to READS means that no read was made twice. The same
  // check on the names below shows that no two records share one.
  EXPECT_EQ(std::set<std::string>(store.reads.begin(), store.reads.end()).size(), READS);
  std::vector<std::string> const listed = names(records);
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), READS);
}

// Ids are computed from the position alone, so a skipped, repeated or swapped read fails at the
// first index it shifts.
TEST_F(CutParameterGeneratedK2665aListTest, IdsCountUpOnePerReadInEachRunAndTheLastReadIsId628) {
  run(MEMBER);
  ASSERT_EQ(store.reads.size(), READS);
  for (std::size_t i = 0; i < BITVEC_READS; ++i)
    ASSERT_EQ(store.reads[i], read_text("bitvec", FIRST_BITVEC_ID + static_cast<int>(i))) << i;
  // Stops one short of the end: 7198 enumerations run from 30797 to 37994, and the last read, 628,
  // lies outside that sequence and is checked on its own.
  for (std::size_t i = 0; i + 1 < ENUM_READS; ++i)
    ASSERT_EQ(store.reads[BITVEC_READS + i], read_text("enum", FIRST_ENUM_ID + static_cast<int>(i))) << i;
  EXPECT_EQ(store.reads.back(), read_text("enum", 628));
}

TEST_F(CutParameterGeneratedK2665aListTest, RecordsStandAtTheirPlacesWithTheStoresValues) {
  ASSERT_EQ(run(MEMBER).size(), READS);
  expect_placed_reads(FACTS);
  // The store answers ch10's bit vector with no bits: its record holds the empty text.
  EXPECT_EQ(RECORDING_STORE::bitvec_of(11137).size(), 0u);
  // Index 1 is place 2 of the table, the record made from bit vector 11137.
  EXPECT_EQ(records[1].get_string_value(), "");
}

// Works on a copy of the bit-vector names and takes out the one exception of each core. What
// remains must be sorted, so any further name out of order fails the final check.
TEST_F(CutParameterGeneratedK2665aListTest, TheReadingOrderIsByteOrderSaveEachCoresTarnexMarker) {
  run(MEMBER);
  ASSERT_EQ(records.size(), READS);
  std::vector<std::string> bitvecs = names_in(records, 0, BITVEC_READS);
  for (char const* core : CORES) {
    std::string const prefix = std::string("u_wrpcie_top_u_") + core + "_";
    // The search yields the length of the list when a name is absent, which is why the next line
    // compares the result with the size before using it as an index.
    std::size_t const marker = place(bitvecs, (prefix + "tarnex_marker").c_str());
    ASSERT_LT(marker, bitvecs.size()) << core;
    EXPECT_EQ(bitvecs[marker - 1], prefix + "gpio_irq");
    EXPECT_EQ(bitvecs[marker + 1], prefix + "irq_misc_ctrl");
    // Erasing shifts the later names down by one. Positions are therefore looked up again by name
    // after this and for each core, not carried over.
    bitvecs.erase(bitvecs.begin() + static_cast<std::ptrdiff_t>(marker));
    // Byte order would have put it between these two.
    std::size_t const pad = place(bitvecs, (prefix + "scratch_pad0_31_1").c_str());
    // One comparison covers two cases: the name was not found, or it is the last one and has no
    // successor to look at.
    ASSERT_LT(pad + 1, bitvecs.size()) << core;
    EXPECT_EQ(bitvecs[pad + 1], prefix + "test_in_high");
    // Shows that the marker's sorted place really is the gap between these neighbours: "scratch"
    // sorts before "tarnex", and "tarnex" before "test" because 'a' is less than 'e'.
    EXPECT_LT(bitvecs[pad], prefix + "tarnex_marker");
    EXPECT_LT(prefix + "tarnex_marker", bitvecs[pad + 1]);
  }
  EXPECT_TRUE(std::is_sorted(bitvecs.begin(), bitvecs.end()));

  // Leaves out the last record, silicon_rev, which would break the sorted order.
  std::vector<std::string> const enums = names_in(records, BITVEC_READS, READS - 1);
  EXPECT_TRUE(std::is_sorted(enums.begin(), enums.end()));
  EXPECT_EQ(place(enums, "silicon_rev"), enums.size());
  EXPECT_EQ(enums[place(enums, "powerdown_mode") + 1], "sim_mode");
  // The left side is made a std::string so that the characters are compared; two bare literals
  // would compare their addresses. With "sil" before "sim", silicon_rev would sort between the two
  // names found adjacent above.
  EXPECT_LT(std::string("powerdown_mode"), "silicon_rev");
  EXPECT_LT(std::string("silicon_rev"), "sim_mode");
}

// In byte order a digit sorts before '_', so "ch10_" comes before "ch1_". That puts 10 to 19
// between 0 and 1, and 20 to 23 between 1 and 2. Place 12 of the table, channel 1, agrees: it
// follows channel 0 and ten others.
TEST_F(CutParameterGeneratedK2665aListTest, ChannelsAndCoresAreReadInByteOrderNotInNumericOrder) {
  run(MEMBER);
  std::string const wrap = "u_wraib_top_u_wraibadapt_wrap_ch";
  std::vector<int> channels;
  for (std::size_t i = 0; i < BITVEC_READS; ++i) {
    std::string const name = records[i].get_name();
    // Both ends of the name are tested so that each channel gives one entry. The conversion to a
    // number then stops at the '_' after the digits.
    if (name.starts_with(wrap) && name.ends_with("_powermode_freq_hz"))
      channels.push_back(std::stoi(name.substr(wrap.size())));
  }
  std::vector<int> expected{0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1, 20, 21, 22, 23, 2};
  for (int ch = 3; ch <= 9; ++ch) expected.push_back(ch);
  EXPECT_EQ(channels, expected);

  // Both pairs need the same type for the braced list to be deduced, hence the explicit
  // std::size_t on the zero.
  for (auto const& [first, last] : {std::pair{std::size_t{0}, BITVEC_READS}, std::pair{BITVEC_READS, READS}}) {
    std::vector<std::string> cores;
    for (std::size_t i = first; i < last; ++i) {
      std::string const name = records[i].get_name();
      for (char const* core : CORES) {
        if (!name.starts_with(std::string("u_wrpcie_top_u_") + core + "_")) continue;
        // Adds a core only when it differs from the one before. A core whose names were split by
        // another core's would appear twice and fail the comparison.
        if (cores.empty() || cores.back() != core) cores.push_back(core);
      }
    }
    EXPECT_EQ(cores, (std::vector<std::string>{"core16", "core4_0", "core4_1", "core8"})) << first;
  }
}

// Each block's names, by kind: how many and the first id; they are read as one run of
// consecutive ids. The PCI Express cores are such runs inside their block's run.
struct BLOCK {
  char const* prefix;
  int bitvecs;
  int first_bitvec;
  int enums;
  int first_enum;
};
// The bit-vector counts add up to 10908; the one left over is the PCI Express block's own id
// 11239. The enumeration counts add up to 7176, and the other 23 are ten tile-level names, twelve
// of the PCI Express block's own and silicon_rev. Where two rows adjoin, first id plus count gives
// the next first id: 11240 + 4082 = 15322.
BLOCK const BLOCKS[] = {
    {"u_wraib_top_", 98, 11136, 1332, 30807},
    {"u_wriopads_", 5, 11234, 8, 32139},
    {"u_wrpcie_top_u_core16_", 4082, 11240, 1716, 32152},
    {"u_wrpcie_top_u_core4_0_", 953, 15322, 637, 33868},
    {"u_wrpcie_top_u_core4_1_", 953, 16275, 637, 34505},
    {"u_wrpcie_top_u_core8_", 4082, 17228, 1715, 35142},
    {"u_wrphy_top_", 526, 21310, 441, 36864},
    {"u_wrtilectrl_", 1, 21836, 55, 37305},
    {"u_wrvzl_top_", 208, 21837, 635, 37360},
};

// The ids the store was asked for the records whose names begin with the prefix, in
// reading order.
std::vector<int> ids_of(LISTS_FIXTURE const& fixture, std::size_t first, std::size_t last, std::string_view prefix) {
  std::vector<int> ids;
  // Pairs each record with the read at the same index, so the caller must have checked that both
  // vectors reach last.
  for (std::size_t i = first; i < last; ++i) {
    std::string const& read = fixture.store.reads[i];
    // The id is the number after the space: "bitvec 11240" gives 11240.
    if (fixture.records[i].get_name().starts_with(prefix)) ids.push_back(std::stoi(read.substr(read.find(' ') + 1)));
  }
  return ids;
}

// Gives count consecutive ids from first on: 32147 and 5 give 32147 to 32151. A count of zero
// gives an empty vector; a negative one is not allowed, since it becomes the vector's size.
std::vector<int> id_run(int first, int count) {
  std::vector<int> ids(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) ids[static_cast<std::size_t>(i)] = first + i;
  return ids;
}

// Whole id vectors are compared, so one check per block and kind catches a gap, a change of order
// and a name of the block that stands somewhere else.
TEST_F(CutParameterGeneratedK2665aListTest, EachBlockIsOneRunOfIdsPerKind) {
  run(MEMBER);
  ASSERT_EQ(records.size(), READS);
  ASSERT_EQ(store.reads.size(), READS);
  for (BLOCK const& block : BLOCKS) {
    SCOPED_TRACE(block.prefix);
    EXPECT_EQ(ids_of(*this, 0, BITVEC_READS, block.prefix), id_run(block.first_bitvec, block.bitvecs));
    EXPECT_EQ(ids_of(*this, BITVEC_READS, READS - 1, block.prefix), id_run(block.first_enum, block.enums));
  }
  // The PCI Express block's own names stand around its cores.
  EXPECT_EQ(ids_of(*this, 0, BITVEC_READS, "u_wrpcie_top_"), id_run(11239, 10071));
  // Five ids stand before the cores, 32147 to 32151, and seven after them, 36857 to 36863.
  // Together with the 4705 ids of the four cores they make the 4717 expected below.
  std::vector<int> outside = id_run(32147, 5);
  for (int id : id_run(36857, 7)) outside.push_back(id);
  std::vector<int> block_enums = ids_of(*this, BITVEC_READS, READS - 1, "u_wrpcie_top_");
  EXPECT_EQ(block_enums, id_run(32147, 4717));
  // Removes the ids of the four cores, from core16's first to core8's last, leaving the block's
  // own names.
  std::erase_if(block_enums, [](int id) { return id >= 32152 && id <= 36856; });
  EXPECT_EQ(block_enums, outside);
  // Every bit vector has a block prefix; of the enumerations, the ten tile-level names
  // before every block's and the closing silicon_rev have none.
  EXPECT_EQ(ids_of(*this, 0, BITVEC_READS, "u_"), id_run(FIRST_BITVEC_ID, static_cast<int>(BITVEC_READS)));
  EXPECT_EQ(ids_of(*this, BITVEC_READS, READS - 1, "u_"), id_run(30807, 7188));
}

// The part right after the core prefix names the function: pf0 to pf7.
std::set<char> functions_of(std::vector<PARAM> const& records, std::string const& core) {
  std::string const prefix = "u_wrpcie_top_u_" + core + "_pf";
  std::set<char> functions;
  for (PARAM const& record : records) {
    std::string const name = record.get_name();
    // The length test guards the index that follows it. Requiring '_' after one character accepts
    // "pf0_" and takes '0'. A later "pf0" in "pf1_pf0_port_logic" is not looked at, and
    // "virtual_pf1" does not match because "pf" must directly follow the core.
    if (name.starts_with(prefix) && name.size() > prefix.size() + 1 && name[prefix.size() + 1] == '_')
      functions.insert(name[prefix.size()]);
  }
  return functions;
}

TEST_F(CutParameterGeneratedK2665aListTest, TheX16AndX8CoresCarryEightFunctionsAndOnlyTheX16CoreTheCvpEnable) {
  run(MEMBER);
  std::vector<std::string> const listed = names(records);
  std::set<char> const eight{'0', '1', '2', '3', '4', '5', '6', '7'};
  for (char const* core : CORES) {
    SCOPED_TRACE(core);
    bool const full = std::string_view(core) == "core16" || std::string_view(core) == "core8";
    EXPECT_EQ(functions_of(records, core), full ? eight : std::set<char>{'0'});
    std::string const cvp = std::string("u_wrpcie_top_u_") + core + "_cvp_enable";
    // Compares two truth values: the name is found exactly when the core is core16. For core8 the
    // table above shows cvp_data_encrypted directly followed by cvp_hard_reset_bypass, with no
    // cvp_enable between them.
    EXPECT_EQ(place(listed, cvp.c_str()) < listed.size(), std::string_view(core) == "core16");
  }
}

// Id 11406 is read at place 271, so 270 records remain. The store still notes the refused read,
// which makes 271 reads.
TEST_F(CutParameterGeneratedK2665aListTest, ARefusedBitVectorStopsTheMemberAfterTheRecordsBeforeIt) {
  CUT_PARAMETER_GENERATED_LIST const& list = seam_entry(MEMBER);
  store.refused = "bitvec 11406";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, atom_for(list))),
            "::cga_current_interface()->get_bitvec_data(atom, cga_enum_name, &bitvec_value)");
  ASSERT_EQ(records.size(), 270u);
  EXPECT_EQ(records.back().get_name(), "u_wrpcie_top_u_core16_gpio_irq");
  EXPECT_EQ(store.reads.size(), 271u);
  EXPECT_EQ(store.reads.back(), "bitvec 11406");
  // The lister must not keep its pointer to the records after a run that ended in an error.
  EXPECT_EQ(CUT_PARAMETER_LISTING_PROBE::list_of(lister), nullptr);
}

TEST_F(CutParameterGeneratedK2665aListTest, ARefusedEnumerationStillAppendsItsRecordAndTheRunGoesOn) {
  std::string answered, unread;
  astr_get_enum_data_user_string(static_cast<CGA_ENUM_DATA_ENUM>(FIRST_ENUM_ID), RECORDING_STORE::enum_of(FIRST_ENUM_ID), &answered);
  astr_get_enum_data_user_string(static_cast<CGA_ENUM_DATA_ENUM>(FIRST_ENUM_ID), 0, &unread);
  // Needed for the test to mean anything: if the normal answer and value 0 had the same text, the
  // later comparison could not tell a refused read from an answered one.
  ASSERT_NE(answered, unread);
  store.refused = read_text("enum", FIRST_ENUM_ID);
  // Empty error text means the refusal raised no internal error, in contrast to a refused bit
  // vector.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(run(MEMBER)), "");
  ASSERT_EQ(records.size(), READS);
  EXPECT_EQ(store.reads.size(), READS);
  EXPECT_EQ(records[BITVEC_READS].get_name(), "bti_protected");
  EXPECT_EQ(records[BITVEC_READS].get_type(), PARAM::STRING);
  EXPECT_EQ(records[BITVEC_READS].get_string_value(), unread);
  EXPECT_EQ(records.back().get_name(), "silicon_rev");
}

TEST_F(CutParameterGeneratedK2665aListTest, WithoutAListingOrWithoutAnAtomTheFirstReadStopsIt) {
  CUT_PARAMETER_GENERATED_LIST const& list = seam_entry(MEMBER);
  // Calls the member directly through its pointer, without the probe that supplies the list, so
  // the check on the list fails even though the atom is valid. The next line supplies the list and
  // leaves out the atom.
  EXPECT_EQ(INTERNAL_ERROR_TEXT((lister.*list.visit)(atom_for(list))), "this->m_param_list != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, nullptr)), "atom != NULL");
  // Both checks fail before the store is asked for anything.
  EXPECT_TRUE(store.reads.empty());
  EXPECT_TRUE(records.empty());
}

}  // namespace
