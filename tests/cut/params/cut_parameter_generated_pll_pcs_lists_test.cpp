// Atom parameter listing: the generated lists of the flip-flop, I/O, hard-block, PLL,
// transceiver PCS and PMA, PCI Express and transceiver-tile members that nothing reaches:
// records at their stated places, the store's view of them, and how a run stops.
#include <gtest/gtest.h>

#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "generated_lists_fixture.h"

namespace {

using namespace generated_lists;
using CutParameterGeneratedPllPcsListsTest = LISTS_FIXTURE;

// A recording store, installed over the fixture's, that throws std::bad_alloc once it has
// recorded the read of one chosen int id.
class THROWING_STORE : public RECORDING_STORE {
 public:
  // The id is held as a plain int and compared with the enumeration id of each int read; other
  // kinds of read are answered as the base class answers them.
  explicit THROWING_STORE(int thrown_int) : m_thrown_int(thrown_int) {}

  using RECORDING_STORE::get_int_data;
  // The base class answers first, so the read is already recorded when the exception leaves. A
  // throw placed before that call would leave the chosen id out of `reads`, and the count of 192
  // expected for the PLL would come out as 191.
  bool get_int_data(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM id, int* value) const override {
    bool const answered = RECORDING_STORE::get_int_data(atom, id, value);
    if (id == m_thrown_int) throw std::bad_alloc();
    return answered;
  }

 private:
  int m_thrown_int;
};

// These five names key rows in the tables below and also serve as arguments to `run` and
// `seam_entry`, so a change of spelling here changes every use at once.
char const* const DUSKAVEL_FF = "auto_visit_atom_duskavel_ff";
char const* const IOPLL = "auto_visit_atom_wyvrel_iopll";
char const* const TILE = "auto_visit_atom_wyvrel_hssi_k2678a";
char const* const X16_PCIE = "auto_visit_atom_wyvrel_hssi_x16_pcie";
char const* const GEN3_X8 = "auto_visit_atom_duskavel_hssi_gen3_x8_pcie_hip";

// The reads members make at their places, and the records they append there.
PLACED_READ const PLACED_READS[] = {
    {DUSKAVEL_FF, 1, {"bool", 13, "datain_promoted_to_adatasdata"}},
    {DUSKAVEL_FF, 2, {"bool", 240, "power_up_dont_care"}},
    {DUSKAVEL_FF, 3, {"bool", 5, "ff_is_bypassed"}},
    {DUSKAVEL_FF, 4, {"enum", 72, "phys_mode"}},
    {DUSKAVEL_FF, 5, {"enum", 73, "pulse_width"}},
    {DUSKAVEL_FF, 6, {"int", 118, "ale_offset"}},
    {DUSKAVEL_FF, 7, {"int", 119, "tborrow"}},
    {"auto_visit_atom_kestramo_ff", 7, {"bool", 655, "is_latch_ena_inverted"}},
    {"auto_visit_atom_wyvrel_sdm_fpga_core_rst", 1, {"int", 596, "bitpos"}},
    {"auto_visit_atom_duskavel_crcblock", 4, {"uint", 50, "oscillator_divider"}},
    {"auto_visit_atom_duskavel_crcblock", 9, {"uint", 434, "n_edcrc_colums"}},
    {IOPLL, 1, {"bool", 1023, "pll_clk_loss_sw_en"}},
    {IOPLL, 111, {"enum", 56497, "pll_vco_freq_band_0"}},
    {IOPLL, 113, {"enum", 1652, "prot_mode"}},
    {IOPLL, 115, {"enum", 1654, "silicon_rev"}},
    {IOPLL, 169, {"int", 519, "duty_cycle_0"}},
    {IOPLL, 231, {"string", 51, "clock_name_0"}},
    {IOPLL, 291, {"time", 122, "output_clock_frequency_8"}},
    {"auto_visit_atom_duskavel_cmu_fpll", 99, {"enum", 628, "silicon_rev"}},
    {"auto_visit_atom_duskavel_cmu_fpll", 187, {"int", 628, "pll_n_counter"}},
    {"auto_visit_atom_veltronav_pll", 5, {"time", 8, "reference_clock_frequency"}},
    {"auto_visit_atom_veltronav_pll", 6, {"time", 5, "output_clock_frequency"}},
    {"auto_visit_atom_veltronav_pll", 7, {"time", 7, "phase_shift"}},
    {"auto_visit_atom_wyvrel_hssi_xcvr", 245, {"enum", 628, "silicon_rev"}},
    {"auto_visit_atom_wyvrel_hssi_k9989a", 1, {"bitvec", 29427, "aib_adapt_0_powermode_freq_hz_clk"}},
    {"auto_visit_atom_wyvrel_hssi_k9989a", 2, {"bitvec", 29428, "aib_adapt_10_powermode_freq_hz_clk"}},
    {"auto_visit_atom_wyvrel_hssi_k9989a", 3, {"bitvec", 29429, "aib_adapt_11_powermode_freq_hz_clk"}},
    {"auto_visit_atom_wyvrel_hssi_k9989b", 1, {"bitvec", 29485, "aib_adapt_0_powermode_freq_hz_clk"}},
    {"auto_visit_atom_wyvrel_hssi_k9989b", 2, {"bitvec", 29486, "aib_adapt_10_powermode_freq_hz_clk"}},
    {"auto_visit_atom_wyvrel_hssi_k9989b", 3, {"bitvec", 29487, "aib_adapt_11_powermode_freq_hz_clk"}},
    {"auto_visit_atom_duskavel_hssi_10g_rx_pcs", 27, {"enum", 2243, "dec_64b66b_rxsm_bypass"}},
    {"auto_visit_atom_duskavel_hssi_10g_rx_pcs", 28, {"enum", 2242, "dec64b66b_clken"}},
    {X16_PCIE, 1, {"bitvec", 6141, "cfg_dbi_pf0_table_size"}},
    {X16_PCIE, 333, {"bitvec", 6473, "pf0_reserved_19_addr"}},
    {X16_PCIE, 334, {"bitvec", 6474, "pf0_reserved_1_addr"}},
    {X16_PCIE, 648, {"bitvec", 6788, "pf0_vc_next_offset"}},
    {X16_PCIE, 649, {"bitvec", 6789, "pf1_aer_cap_aer_ext_cap_hdr_off_addr_byte2"}},
    {X16_PCIE, 1015, {"bitvec", 7155, "vsec_next_offset"}},
    {X16_PCIE, 1016, {"enum", 16378, "adp_bypass"}},
    {X16_PCIE, 1291, {"enum", 16653, "pf0_vf_forward_user_vsec"}},
    {X16_PCIE, 1292, {"enum", 16654, "pf1_ats_capabilities_ctrl_reg_rsvdp_7"}},
    {X16_PCIE, 1510, {"enum", 16872, "vsec_legacy_interr_mask_en"}},
    {X16_PCIE, 1511, {"enum", 628, "silicon_rev"}},
    {GEN3_X8, 1, {"bitvec", 29576, "hip_ac_pwr_clk_freq_in_hz"}},
    {GEN3_X8, 66, {"bitvec", 29641, "gen3_coeff_1_reqber"}},
    {GEN3_X8, 67, {"bitvec", 29642, "gen3_coeff_10"}},
    {GEN3_X8, 126, {"bitvec", 29701, "gen3_coeff_19_reqber"}},
    {GEN3_X8, 127, {"bitvec", 29702, "gen3_coeff_2"}},
    {GEN3_X8, 290, {"bitvec", 29865, "hip_ac_pwr_uw_per_mhz"}},
    {GEN3_X8, 291, {"enum", 628, "silicon_rev"}},
    {GEN3_X8, 292, {"enum", 56700, "acknack_set"}},
    {GEN3_X8, 574, {"enum", 56982, "eco_fb332688_dis"}},
    {TILE, 1, {"bitvec", 27127, "u_aib_top_u_rnr_aib_cmn_u_rnr_hrc_top_async_direct_rx_sel"}},
    {TILE, 403, {"bitvec", 27529, "u_pcie_top_rnr_pcie_par_p0_inst_rnr_pcie_cfgtop_inst_dfdmux_ctrl1_k_xbar0_sel_attr"}},
    {TILE, 1240, {"bitvec", 28366, "u_pcie_top_rnr_pcie_par_p0_inst_rnr_pcie_ip16_inst_virtual_pf7_user_vsec_offset"}},
    {TILE, 2300, {"bitvec", 29426,
     "u_pcie_top_rnr_pcie_par_p2_inst_rnr_pcie_ip4_inst_virtio_8_k_pf0_virtio_offset_cfg2_notify_off_multiplier_attr"}},
    {TILE, 2301, {"enum", 52402, "active_lane_octet0"}},
    {TILE, 2306, {"enum", 37999, "is_cvp_enable"}},
    {TILE, 2307, {"enum", 52407, "pcie_capable"}},
    {TILE, 2317, {"enum", 38001, "powerdown_mode"}},
    {TILE, 2318, {"enum", 52417, "sup_mode"}},
    {TILE, 2320, {"enum", 38003, "topology"}},
    {TILE, 2321, {"enum", 52419, "true_independent_support_mode"}},
    {TILE, 2324, {"enum", 52422, "u_aib_top_u_aibadapt_wrap_0_rnr_aibadapter_adapter_avmm_avmm_testbus_sel"}},
    {TILE, 2353, {"enum", 52451, "u_aib_top_u_aibadapt_wrap_10_rnr_aibadapter_adapter_avmm_avmm_testbus_sel"}},
    {TILE, 2643, {"enum", 52741, "u_aib_top_u_aibadapt_wrap_1_rnr_aibadapter_adapter_avmm_avmm_testbus_sel"}},
    {TILE, 2991, {"enum", 53089, "u_aib_top_u_aibadapt_wrap_9_rnr_aibadapter_adapter_avmm_avmm_testbus_sel"}},
    {TILE, 3019, {"enum", 53117,
     "u_aib_top_u_aibadapt_wrap_9_rnr_aibchl_top_wrp_xrnr_aibchl_top_xtxdatapath_tx_dft_hssitestip_dll_dcc_en"}},
    {TILE, 3040, {"enum", 39763, "u_ctrl_powerdown_mode"}},
    {TILE, 3041, {"enum", 53138, "u_zal_top_cxl_op_mode"}},
    {TILE, 5752, {"enum", 628, "silicon_rev"}},
};

// Places count from 1. The I/O PLL shows how they follow from the run lengths: 110 bools, 58 enums
// and 62 ints fill places 1 to 230, so its first string stands at 231 and its last time, the end
// of the list, at 291.
TEST_F(CutParameterGeneratedPllPcsListsTest, EachStatedRecordStandsAtItsPlaceWithItsRead) {
  expect_placed_reads(PLACED_READS);
}

// How many records a member appends, run after run of one kind, in the runs' order.
struct KIND_RUNS {
  // The member's name as the generated lists spell it; it is passed to `run` and also labels a
  // failure.
  char const* member;
  // Pairs of kind and count. Order matters, and the same kind may appear twice if a member returns
  // to it, which a map of totals could not show.
  std::vector<std::pair<std::string, std::size_t>> runs;
};

// Folds the recorded reads into runs of equal kind. Reads "bool 13", "bool 240", "enum 72" give
// {bool, 2}, {enum, 1}; a further "bool 5" would open a third run instead of raising the first
// count. No reads give no runs.
std::vector<std::pair<std::string, std::size_t>> kind_runs(std::vector<std::string> const& reads) {
  std::vector<std::pair<std::string, std::size_t>> runs;
  for (std::string const& read : reads) {
    // A read is recorded as its kind, a space and the id, so the text before the first space is
    // the kind.
    std::string const kind = read.substr(0, read.find(' '));
    // A new run starts at 0 because the increment below counts the current read in both cases. The
    // empty check must come first, since `back()` needs an element.
    if (runs.empty() || runs.back().first != kind) runs.emplace_back(kind, 0);
    ++runs.back().second;
  }
  return runs;
}

// Compares whole run lists, so a row moved into the middle of another kind's block fails even when
// the totals per kind stay right.
TEST_F(CutParameterGeneratedPllPcsListsTest, MembersAppendTheirRunsOfEachKind) {
  KIND_RUNS const cases[] = {
      {DUSKAVEL_FF, {{"bool", 3}, {"enum", 2}, {"int", 2}}},
      {"auto_visit_atom_wyvrel_ff", {{"bool", 6}, {"enum", 2}, {"int", 2}}},
      {"auto_visit_atom_kestramo_ff", {{"bool", 7}, {"enum", 2}, {"int", 2}}},
      {"auto_visit_atom_wyvrel_sdm_fpga_core_rst", {{"int", 1}}},
      {IOPLL, {{"bool", 110}, {"enum", 58}, {"int", 62}, {"string", 9}, {"time", 52}}},
      {"auto_visit_atom_wyvrel_hssi_xcvr", {{"bitvec", 63}, {"enum", 183}}},
      {"auto_visit_atom_wyvrel_hssi_k9989a", {{"bitvec", 58}, {"enum", 165}}},
      {"auto_visit_atom_wyvrel_hssi_k9989b", {{"bitvec", 58}, {"enum", 173}}},
      {X16_PCIE, {{"bitvec", 1015}, {"enum", 496}}},
      {GEN3_X8, {{"bitvec", 290}, {"enum", 284}}},
      {TILE, {{"bitvec", 2300}, {"enum", 3452}}},
  };
  // Each comparison takes `store.reads` as the reads of this member alone, so it relies on `run`
  // starting from an empty record of reads.
  for (KIND_RUNS const& c : cases) {
    SCOPED_TRACE(c.member);
    std::vector<PARAM> const& listed = run(c.member);
    EXPECT_EQ(kind_runs(store.reads), c.runs);
    // One read stands behind each record: a row that read twice, or appended without reading,
    // would make the two sizes differ.
    EXPECT_EQ(listed.size(), store.reads.size());
  }
  // The member with a single row is run once more to check the record's type too, as the loop
  // above looks only at counts and kinds.
  std::vector<PARAM> const& sdm = run("auto_visit_atom_wyvrel_sdm_fpga_core_rst");
  ASSERT_EQ(sdm.size(), 1u);
  EXPECT_EQ(sdm[0].get_type(), PARAM::INTEGER);
}

// The table of placed reads pins only the two ends of this stretch; here every place between them
// is checked, so a swapped pair inside it is found as well.
TEST_F(CutParameterGeneratedPllPcsListsTest, TheTilesFirstPciExpressInstanceReadsConsecutiveBitVectorIds) {
  run(TILE);
  // Must be an assertion that ends the test, because the loop indexes `reads` up to 1239 without a
  // check of its own.
  ASSERT_EQ(store.reads.size(), 5752u);
  // Place 403 reads id 27529 and each further place the next id, so place 1240 reads 27529 + 1240
  // - 403 = 28366. Both ends are included, 838 reads in all.
  for (int place = 403; place <= 1240; ++place) {
    // Places count from 1 and the vector from 0, hence `place - 1`. The assertion stops at the
    // first mismatch, as one missing row would shift all the later ones and report each of them.
    ASSERT_EQ(store.reads[place - 1], read_text("bitvec", 27529 + place - 403)) << place;
  }
}

// Comparing the full vector of names checks count and order together. The order is neither
// alphabetical nor one with `silicon_rev` at an end, so sorting the rows would break it.
TEST_F(CutParameterGeneratedPllPcsListsTest, TheAvmmInterfaceAppendsItsSevenRecordsInTableOrder) {
  EXPECT_EQ(names(run("auto_visit_atom_duskavel_hssi_avmm_if")),
            (std::vector<std::string>{"cal_reserved", "silicon_rev", "calibration_en", "arbiter_ctrl", "cal_done",
                                      "hip_cal_en", "calibration_type"}));
}

TEST_F(CutParameterGeneratedPllPcsListsTest, TheCrcBlockReadsItsUintsInTableOrderAndListsAllBitsAsMinusOne) {
  run("auto_visit_atom_duskavel_crcblock");
  // Guards the iterator arithmetic on the next line, which skips the three reads that come before
  // the uints.
  ASSERT_EQ(store.reads.size(), 9u);
  std::vector<std::string> const uint_reads(store.reads.begin() + 3, store.reads.end());
  // The ids do not rise steadily: 435 comes before 432. The expected order is that of the table's
  // rows, not of the ids.
  EXPECT_EQ(uint_reads, (std::vector<std::string>{"uint 50", "uint 321", "uint 435", "uint 432", "uint 433", "uint 434"}));

  // Sets the answer to uint reads for the second run. 4294967295 has all 32 bits set, and the same
  // bits taken as a signed int are -1.
  store.uint_value = 4294967295u;
  std::vector<PARAM> const& all_bits = run("auto_visit_atom_duskavel_crcblock");
  ASSERT_EQ(all_bits.size(), 9u);
  // Index 3 is place 4, the first uint row. The record's type is INTEGER, so an unsigned value
  // above the int range shows up as a negative number.
  EXPECT_EQ(all_bits[3].get_name(), "oscillator_divider");
  EXPECT_EQ(all_bits[3].get_type(), PARAM::INTEGER);
  EXPECT_EQ(all_bits[3].get_int_value(), -1);
}

// A refused read stops a member with its reader's text after the records before it.
struct REFUSAL {
  char const* member;
  // Written like a recorded read, kind then id, so that it can be given to the store and compared
  // with its last read.
  char const* refused;
  // The text of the condition that failed inside the reader, so it depends on the kind read and
  // not on the member.
  char const* error;
  // Also the index, from 0, of the refused row: with 191 records before it, the refused PLL read
  // is the 192nd.
  std::size_t appended;
  char const* last;  // the last record appended, if any
};

TEST_F(CutParameterGeneratedPllPcsListsTest, ARefusedReadStopsTheMemberAfterTheRecordsBeforeIt) {
  // Shared by the int cases; the text has to match the reader's own condition character for
  // character, spaces included.
  char const* const INT_TEXT = "::cga_current_interface()->get_int_data(atom, int_enum, &int_value)";
  REFUSAL const cases[] = {
      {IOPLL, "int 558", INT_TEXT, 191, "pll_c_counter_0_low"},
      {"auto_visit_atom_wyvrel_uib_io_phy", "int 599", INT_TEXT, 5, "ufip2cptrdly"},
      {"auto_visit_atom_wyvrel_dib_dibssm", "int 523", INT_TEXT, 1, "silicon_rev"},
      {TILE, "bitvec 27127", "::cga_current_interface()->get_bitvec_data(atom, cga_enum_name, &bitvec_value)", 0,
       nullptr},
  };
  for (REFUSAL const& c : cases) {
    SCOPED_TRACE(c.member);
    // Replaces the refusal of the case before, so a single read is refused in each pass.
    store.refused = c.refused;
    EXPECT_EQ(INTERNAL_ERROR_TEXT(run(c.member)), c.error);
    // Ends the test on a wrong count, because `records.back()` below needs at least one record
    // whenever the case names a last one.
    ASSERT_EQ(records.size(), c.appended);
    // The tile's very first read is refused, so nothing is appended and there is no last record to
    // look at.
    if (c.last) {
      EXPECT_EQ(records.back().get_name(), c.last);
    }
    // The store records a read before refusing it, hence one read more than records. It also shows
    // that the member made no further read after the refusal.
    EXPECT_EQ(store.reads.size(), c.appended + 1);
    EXPECT_EQ(store.reads.back(), c.refused);
    // The lister must let go of the caller's list even when a member stops early; a pointer left
    // behind would still refer to that list in later calls.
    EXPECT_EQ(CUT_PARAMETER_LISTING_PROBE::list_of(lister), nullptr);
  }
}

// Unlike the other kinds tried above, a refused enumeration is no error: its row is still appended
// and the rows after it keep their places, so both sizes stay at 5752.
TEST_F(CutParameterGeneratedPllPcsListsTest, ARefusedEnumerationIsListedAndTheMemberGoesOn) {
  store.refused = "enum 52402";
  std::vector<PARAM> const& tile = run(TILE);
  ASSERT_EQ(tile.size(), 5752u);
  EXPECT_EQ(store.reads.size(), 5752u);
  // Index 2300 is place 2301, the first row after the 2300 bit vectors.
  EXPECT_EQ(tile[2300].get_name(), "active_lane_octet0");
  EXPECT_EQ(tile[2300].get_type(), PARAM::STRING);
  std::string value_zero;
  // The expected text is asked for at run time as the text of value 0 of this id, so the test does
  // not depend on its wording.
  astr_get_enum_data_user_string(static_cast<CGA_ENUM_DATA_ENUM>(52402), 0, &value_zero);
  EXPECT_EQ(tile[2300].get_string_value(), value_zero);
}

// The member is run through the probe so that a null atom can be passed. The empty reads show that
// the atom is checked before the store is asked for anything.
TEST_F(CutParameterGeneratedPllPcsListsTest, ANullAtomStopsTheWyvrelFlipFlopBeforeAnyRead) {
  CUT_PARAMETER_GENERATED_LIST const& list = seam_entry("auto_visit_atom_wyvrel_ff");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, nullptr)), "atom != NULL");
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(store.reads.empty());
}

TEST_F(CutParameterGeneratedPllPcsListsTest, AnExceptionOfTheStorePassesToTheCallerAndKeepsTheRecordsBefore) {
  CUT_PARAMETER_GENERATED_LIST const& list = seam_entry(IOPLL);
  // From here on reads go to this store, so they are looked up in `throwing.reads` and not in the
  // fixture's `store.reads`.
  THROWING_STORE const throwing(558);
  // A record already in the list shows that a member appends to what it is given and does not
  // clear it first.
  records.assign(1, PARAM("earlier_record", "kept"));
  EXPECT_THROW(CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, atom_for(list)), std::bad_alloc);
  // The list is released on the way out of a foreign exception too, not only after an internal
  // error.
  EXPECT_EQ(CUT_PARAMETER_LISTING_PROBE::list_of(lister), nullptr);
  // The earlier record plus the 191 rows before int 558, the same number that a refusal of that
  // read leaves.
  ASSERT_EQ(records.size(), 1u + 191u);
  EXPECT_EQ(records.front().get_name(), "earlier_record");
  EXPECT_EQ(records.back().get_name(), "pll_c_counter_0_low");
  // 191 answered reads and the one that threw, which was recorded before the exception.
  ASSERT_EQ(throwing.reads.size(), 192u);
  EXPECT_EQ(throwing.reads.back(), "int 558");
}

// Reads by kind of the group's members: the three large ones and all the others.
TEST_F(CutParameterGeneratedPllPcsListsTest, TheGroupsReadsSplitIntoTheThreeLargeMembersAndTheRest) {
  // Names the members counted apart; every other member of the group falls into the second map.
  std::set<std::string> const large{X16_PCIE, GEN3_X8, TILE};
  std::map<std::string, int> large_reads, other_reads;
  int members = 0;
  for (DATA_MEMBER const& member : data_members()) {
    // The data table also holds other groups, whose rows must not enter these totals.
    if (member.group != "unreferenced-2") continue;
    ++members;
    // The conditional picks one of the two maps by reference, and the increment then acts on that
    // map's entry for the kind; an entry seen for the first time starts at 0.
    for (DATA_ROW const& row : member.rows) ++(large.count(member.member) ? large_reads : other_reads)[row.kind];
  }
  // Includes the three large members, which leaves 83 for the second map.
  EXPECT_EQ(members, 86);
  // The sums agree with the runs checked earlier: 1015 + 290 + 2300 = 3605 bit vectors and 496 +
  // 284 + 3452 = 4232 enumerations. A kind without rows has no entry, so equality also rules out
  // any third kind here.
  EXPECT_EQ(large_reads, (std::map<std::string, int>{{"bitvec", 3605}, {"enum", 4232}}));
  EXPECT_EQ(other_reads, (std::map<std::string, int>{{"bitvec", 830},
                                                     {"bool", 301},
                                                     {"enum", 2850},
                                                     {"int", 191},
                                                     {"string", 31},
                                                     {"time", 145},
                                                     {"uint", 37}}));
}

}  // namespace
