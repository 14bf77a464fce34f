// Atom parameter listing: the generated lists of the first unreached block beyond the
// empty and small ones (core, I/O, test, synthesis and transceiver blocks, the PCI
// Express core and the multi-channel adapter subsystem), run inside a listing on the
// recording store: reads that stand at fixed places, the block's totals, lists that
// equal one another, and refused reads.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "generated_lists_fixture.h"

namespace {

using namespace generated_lists;
using CutParameterGeneratedCoreIoListsTest = LISTS_FIXTURE;

std::string text_of_enum_value(int id, int value) {
  std::string text;
  astr_get_enum_data_user_string(static_cast<CGA_ENUM_DATA_ENUM>(id), value, &text);
  return text;
}

// Reads whose place the lists fix: orders that neither names nor ids give, the kind
// boundaries, and the ends of the long lists.
PLACED_READ const PLACED_READS[] = {
    {"auto_visit_atom_syn_comb", 1, {"enum", 236, "comb_type"}},
    {"auto_visit_atom_wyvrel_io_obuf", 3, {"bool", 257, "shift_series_termination_control"}},
    {"auto_visit_atom_wyvrel_io_obuf", 5, {"enum", 257, "buffer_usage"}},
    {"auto_visit_atom_kestramo_logic_module", 1, {"enum", 296, "propagate_tie_off"}},
    {"auto_visit_atom_kestramo_logic_module", 2, {"enum", 297, "pin_invert"}},
    {"auto_visit_atom_kestramo_logic_module", 3, {"enum", 292, "dont_touch"}},
    {"auto_visit_atom_kestramo_logic_module", 4, {"enum", 295, "pin_ctrl"}},
    {"auto_visit_atom_wyvrel_te_test_atom", 1, {"enum", 628, "silicon_rev"}},
    {"auto_visit_atom_wyvrel_te_test_atom", 2, {"string", 60, "ip_type"}},
    {"auto_visit_atom_wyvrel_te_test_atom", 3, {"string", 61, "config_fname"}},
    {"auto_visit_atom_wyvrel_hssi_k2767a", 21, {"enum", 55869, "fb_1"}},
    {"auto_visit_atom_wyvrel_hssi_k2767a", 22, {"enum", 55870, "fb_channel_0_fb_ch_ddc_count"}},
    {"auto_visit_atom_wyvrel_hssi_k2767a", 185, {"enum", 56033, "tx_samp_rate"}},
    {"auto_visit_atom_wyvrel_hssi_k2767a", 186, {"enum", 628, "silicon_rev"}},
    {"auto_visit_atom_duskavel_hssi_pma_adaptation", 1, {"enum", 628, "silicon_rev"}},
    {"auto_visit_atom_duskavel_hssi_pma_adaptation", 115, {"enum", 15922, "adp_ctle_load"}},
    {"auto_visit_atom_duskavel_hssi_pma_adaptation", 116, {"time", 145, "datarate"}},
    {"auto_visit_atom_wyvrel_hssi_avmm1_if", 37, {"enum", 628, "silicon_rev"}},
    {"auto_visit_atom_wyvrel_hssi_avmm1_if", 38, {"enum", 3016, "calibration_type"}},
    {"auto_visit_atom_wyvrel_aux_master", 4, {"bitvec", 2272, "xdprio_extra_csr"}},
    {"auto_visit_atom_wyvrel_aux_master", 5, {"enum", 628, "silicon_rev"}},
    {"auto_visit_atom_wyvrel_aux_master", 36, {"enum", 1848, "xdprio_dprio_cvp_mdio_dis"}},
    {"auto_visit_atom_wyvrel_hssi_px2_ehip_core", 1, {"bitvec", 2715, "am_encoding40g_0"}},
    {"auto_visit_atom_wyvrel_hssi_px2_ehip_core", 51, {"enum", 3354, "check_random_idles"}},
    {"auto_visit_atom_wyvrel_hssi_px2_ehip_core", 52, {"enum", 3355, "pexo_type"}},
    {"auto_visit_atom_wyvrel_hssi_px2_ehip_core", 54, {"enum", 3357, "disable_link_fault_rf"}},
    {"auto_visit_atom_wyvrel_hssi_px2_ehip_core", 55, {"enum", 3358, "p2_ehip_pcs_if_duplex_mode"}},
    {"auto_visit_atom_wyvrel_hssi_px2_ehip_core", 134, {"enum", 628, "silicon_rev"}},
    {"auto_visit_atom_wyvrel_hssi_ehip_core", 1, {"bitvec", 4638, "am_encoding40g_0"}},
    {"auto_visit_atom_wyvrel_hssi_ehip_core", 50, {"enum", 5165, "check_random_idles"}},
    {"auto_visit_atom_wyvrel_hssi_ehip_core", 51, {"enum", 5166, "pexo_type"}},
    {"auto_visit_atom_wyvrel_hssi_ehip_lane", 1, {"bitvec", 4687, "am_encoding40g_0"}},
    {"auto_visit_atom_wyvrel_hssi_ehip_lane", 50, {"enum", 5227, "check_random_idles"}},
    {"auto_visit_atom_wyvrel_hssi_ehip_lane", 51, {"enum", 5228, "pexo_type"}},
    {"auto_visit_atom_wyvrel_hssi_ehip_lane", 58, {"enum", 5235, "enable_rx_stats_snapshot"}},
    {"auto_visit_atom_wyvrel_hssi_ehip_lane", 59, {"enum", 5236, "enable_strandlinkiv"}},
    {"auto_visit_atom_wyvrel_hssi_gen3_tx_pcs", 1, {"bitvec", 4737, "tx_bitslip"}},
    {"auto_visit_atom_wyvrel_hssi_gen3_tx_pcs", 2, {"enum", 5307, "mode"}},
    {"auto_visit_atom_wyvrel_hssi_gen3_tx_pcs", 3, {"enum", 5308, "reverse_lpbk"}},
    {"auto_visit_atom_wyvrel_hssi_gen3_tx_pcs", 4, {"enum", 5309, "sup_mode"}},
    {"auto_visit_atom_wyvrel_hssi_gen3_tx_pcs", 5, {"enum", 5310, "tx_gbox_byp"}},
    {"auto_visit_atom_wyvrel_hssi_gen3_tx_pcs", 6, {"enum", 628, "silicon_rev"}},
    {"auto_visit_atom_wyvrel_hssi_gen3_tx_pcs", 7, {"string", 64, "reconfig_settings"}},
    {"auto_visit_atom_wyvrel_hssi_px2_pma_tx_buf", 1, {"bitvec", 4539, "pm_px2_tx_path_clock_divider_ratio"}},
    {"auto_visit_atom_wyvrel_hssi_px2_pma_tx_buf", 2, {"bitvec", 4540, "datarate_bps"}},
    // The PCI Express core: byte order of the names, so numbers sort as text.
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 1, {"bitvec", 2765, "cfg_dbi_pf0_table_size"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 65, {"bitvec", 2829, "pf0_bar0_start"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 77, {"bitvec", 2841, "pf0_dbi_reserved_1"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 78, {"bitvec", 2842, "pf0_dbi_reserved_10"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 87, {"bitvec", 2851, "pf0_dbi_reserved_19"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 88, {"bitvec", 2852, "pf0_dbi_reserved_2"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 407,
     {"bitvec", 3171, "pf0_spcie_cap_lane_equalization_control01_reg_addr_byte0"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 410,
     {"bitvec", 3174, "pf0_spcie_cap_lane_equalization_control01_reg_addr_byte3"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 411,
     {"bitvec", 3175, "pf0_spcie_cap_lane_equalization_control1011_reg_addr_byte0"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 414,
     {"bitvec", 3178, "pf0_spcie_cap_lane_equalization_control1011_reg_addr_byte3"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 415,
     {"bitvec", 3179, "pf0_spcie_cap_lane_equalization_control1213_reg_addr_byte0"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 1313, {"bitvec", 4077, "pf3_bar5_start"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 1632, {"bitvec", 4396, "vsec_next_offset"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 1633, {"enum", 3438, "adp_bypass"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 2412, {"enum", 4217, "vsec_legacy_interr_mask_en"}},
    {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", 2413, {"enum", 628, "silicon_rev"}},
    // The adapter subsystem: its blocks in byte order of their paths ("_" after the
    // digits), channel 1 between channels 19 and 20, and the one name of each channel's
    // second sub-block that stands after its neighbour.
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 1,
     {"bitvec", 4740, "dibss_wrp_u0_1_u11_0_xdibss_cfgdeccalbus_top_a_cfg_dbase_addr"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 342,
     {"bitvec", 5081, "dibss_wrp_u0_2_u9_0_xdib_phy_tx_wrap_b3_cfg_latency"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 343,
     {"bitvec", 5082, "x0_u10_0_xaibwy_top_xtxdatapath_tx_aib_hssi_tx_transfer_clk_hz"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 1278,
     {"bitvec", 6017, "x0_u9_2_hdpldadapt_pld_tx_clk2_rowclk_hz"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 1279, {"enum", 5349, "dibss_wrp_u0_0_u0_0_powermode_ac"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 6794, {"enum", 10864, "x0_u19_2_hdpldadapt_speed_grade"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 6795, {"enum", 10865, "x0_u1_0_aibaux_actreden"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 6812, {"enum", 10882, "x0_u1_0_sup_mode"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 6813,
     {"enum", 10883, "x0_u20_0_xaibwy_top_xavmm1_aib_datasel_gr0"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 8911,
     {"enum", 12981, "x0_u2_0_xaibwy_top_xrxdatapath_rx_aib_dllstr_align_dy_ctl_static"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 8912,
     {"enum", 12982, "x0_u2_0_xaibwy_top_xrxdatapath_rx_aib_dllstr_align_dy_ctlsel"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 9012,
     {"enum", 13082, "x0_u2_2_hdpldadapt_hdpldadapt_avmm_avmm1_gate_dis"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 9013,
     {"enum", 13083, "x0_u2_2_hdpldadapt_hdpldadapt_avmm_avmm1_duhssi_calibratio_feature_en"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 11628, {"enum", 15698, "x0_u9_2_hdpldadapt_speed_grade"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 11629, {"enum", 628, "silicon_rev"}},
    {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", 11630, {"string", 64, "reconfig_settings"}},
};

TEST_F(CutParameterGeneratedCoreIoListsTest, EachPlacedReadIsMadeAndListedAtItsPlace) {
  expect_placed_reads(PLACED_READS);
}

// The kinds of a run's reads in order, each with the number of its consecutive reads.
std::vector<std::pair<std::string, int>> kind_runs(std::vector<std::string> const& reads) {
  std::vector<std::pair<std::string, int>> runs;
  for (std::string const& read : reads) {
    std::string const kind = read.substr(0, read.find(' '));
    if (runs.empty() || runs.back().first != kind) runs.emplace_back(kind, 0);
    ++runs.back().second;
  }
  return runs;
}

TEST_F(CutParameterGeneratedCoreIoListsTest, TheLongListsMakeTheirReadsKindByKind) {
  using RUNS = std::vector<std::pair<std::string, int>>;
  struct CASE {
    char const* member;
    RUNS runs;
  };
  CASE const cases[] = {
      {"auto_visit_atom_syn_comb", {{"enum", 1}}},
      {"auto_visit_atom_wyvrel_hssi_k2767a", {{"enum", 186}}},
      {"auto_visit_atom_duskavel_hssi_pma_adaptation", {{"enum", 115}, {"time", 1}}},
      {"auto_visit_atom_wyvrel_hssi_avmm1_if", {{"bitvec", 1}, {"enum", 37}}},
      {"auto_visit_atom_wyvrel_aux_master", {{"bitvec", 4}, {"enum", 32}}},
      {"auto_visit_atom_wyvrel_hssi_px2_ehip_core", {{"bitvec", 49}, {"enum", 85}}},
      {"auto_visit_atom_wyvrel_hssi_ehip_lane", {{"bitvec", 49}, {"enum", 64}}},
      {"auto_visit_atom_wyvrel_hssi_px2_phip2_core", {{"bitvec", 1632}, {"enum", 781}}},
      {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", {{"bitvec", 1278}, {"enum", 10351}, {"string", 1}}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.member);
    run(c.member);
    EXPECT_EQ(kind_runs(store.reads), c.runs);
    EXPECT_EQ(records.size(), store.reads.size());
  }
}

TEST_F(CutParameterGeneratedCoreIoListsTest, InEverySecondSubBlockTheCalibrationEnableFollowsTheGateDisable) {
  std::vector<std::string> const listed = names(run("auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom"));
  for (int channel = 2; channel <= 25; ++channel) {
    std::string const avmm1 = "x0_u" + std::to_string(channel) + "_2_hdpldadapt_hdpldadapt_avmm_avmm1_";
    SCOPED_TRACE(avmm1);
    std::size_t const gate = place(listed, (avmm1 + "gate_dis").c_str());
    ASSERT_LT(gate + 2, listed.size());
    EXPECT_EQ(listed[gate + 1], avmm1 + "duhssi_calibratio_feature_en");
    EXPECT_EQ(listed[gate + 2], avmm1 + "osc_clk_scg_en");
    EXPECT_EQ(store.reads[gate + 1], read_text("enum", std::stoi(store.reads[gate].substr(5)) + 1));
  }
}

// Counted over the block's member files, which the generated lists follow row by row.
TEST_F(CutParameterGeneratedCoreIoListsTest, TheBlocksFilesHoldItsReadsAndItsTwoSharedRows) {
  int members = 0, reads = 0, silicon_rev = 0, reconfig_settings = 0;
  for (DATA_MEMBER const& member : data_members()) {
    if (member.group != "unreferenced-1") continue;
    ++members;
    reads += static_cast<int>(member.rows.size());
    for (DATA_ROW const& row : member.rows) {
      silicon_rev += row.kind == "enum" && row.id == 628 && row.name == "silicon_rev";
      reconfig_settings += row.kind == "string" && row.id == 64 && row.name == "reconfig_settings";
    }
  }
  EXPECT_EQ(members, 218);
  EXPECT_EQ(reads, 17324);
  EXPECT_EQ(silicon_rev, 98);
  EXPECT_EQ(reconfig_settings, 14);
}

TEST_F(CutParameterGeneratedCoreIoListsTest, ListsOfEqualDataAppendEqualRecordsOnTheirOwnAtoms) {
  std::vector<std::vector<char const*>> const equal = {
      {"auto_visit_atom_wyvrel_te_test_atom", "auto_visit_atom_duskavel_te_test_atom",
       "auto_visit_atom_kestramo_te_test_atom"},
      {"auto_visit_atom_wyvrel_ddio_oe", "auto_visit_atom_duskavel_ddio_oe"},
      {"auto_visit_atom_wyvrel_hssi_8g_tx_pcs", "auto_visit_atom_duskavel_hssi_8g_tx_pcs"},
      {"auto_visit_atom_wyvrel_hssi_common_pld_pcs_interface",
       "auto_visit_atom_duskavel_hssi_common_pld_pcs_interface"},
      {"auto_visit_atom_wyvrel_hssi_fifo_rx_pcs", "auto_visit_atom_duskavel_hssi_fifo_rx_pcs"},
      {"auto_visit_atom_wyvrel_hssi_fifo_tx_pcs", "auto_visit_atom_duskavel_hssi_fifo_tx_pcs"},
      {"auto_visit_atom_wyvrel_hssi_krfec_tx_pcs", "auto_visit_atom_duskavel_hssi_krfec_tx_pcs"},
      {"auto_visit_atom_wyvrel_termination_s2p_logic", "auto_visit_atom_duskavel_termination_s2p_logic"},
  };
  for (std::vector<char const*> const& lists : equal) {
    std::vector<PARAM> const first = run(lists[0]);
    std::vector<std::string> const first_reads = store.reads;
    ASSERT_FALSE(first.empty()) << lists[0];
    for (std::size_t i = 1; i < lists.size(); ++i) {
      SCOPED_TRACE(lists[i]);
      run(lists[i]);
      EXPECT_EQ(store.reads, first_reads);
      ASSERT_EQ(records.size(), first.size());
      for (std::size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(records[k].get_name(), first[k].get_name());
        EXPECT_EQ(records[k].get_type(), first[k].get_type());
        EXPECT_EQ(records[k].get_string_value(), first[k].get_string_value());
      }
    }
  }
}

TEST_F(CutParameterGeneratedCoreIoListsTest, TheThirteenSingleReadListsListTheSiliconRevisionAlone) {
  char const* const members[] = {
      "auto_visit_atom_wyvrel_cmu_fpll_pld_adapt",
      "auto_visit_atom_wyvrel_cmu_fpll_refclk_select_pld_adapt",
      "auto_visit_atom_wyvrel_hssi_aib_ssm",
      "auto_visit_atom_wyvrel_hssi_ehip_core_pld_adapt",
      "auto_visit_atom_wyvrel_hssi_generic_pld_adapt",
      "auto_visit_atom_wyvrel_hssi_pma_cdr_pll_pld_adapt",
      "auto_visit_atom_wyvrel_hssi_pma_cdr_refclk_select_mux_pld_adapt",
      "auto_visit_atom_wyvrel_hssi_pma_cgb_master_pld_adapt",
      "auto_visit_atom_wyvrel_hssi_pma_lc_refclk_select_mux_pld_adapt",
      "auto_visit_atom_wyvrel_hssi_px2_ehip_pcs_interface",
      "auto_visit_atom_wyvrel_hssi_px_pma_lc_pll_pld_adapt",
      "auto_visit_atom_wyvrel_hssi_px_refclk_divider_pld_adapt",
      "auto_visit_atom_wyvrel_hssi_rsfec_pld_adapt",
  };
  for (char const* member : members) {
    SCOPED_TRACE(member);
    run(member);
    EXPECT_EQ(store.reads, std::vector<std::string>{"enum 628"});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].get_name(), "silicon_rev");
    EXPECT_EQ(records[0].get_type(), PARAM::STRING);
    EXPECT_EQ(records[0].get_string_value(), expected_text({"enum", 628, "silicon_rev"}));
  }
}

// A refused enumeration is listed as the shared reader gives it, the text of value 0,
// and the list goes on; any other refused kind ends the listing at that read.
TEST_F(CutParameterGeneratedCoreIoListsTest, ARefusedEnumerationIsListedAsValueZeroAndTheListGoesOn) {
  std::string const unread = text_of_enum_value(628, 0);
  EXPECT_NE(unread, expected_text({"enum", 628, "silicon_rev"}));
  store.refused = "enum 628";
  for (char const* member : {"auto_visit_atom_wyvrel_hssi_aib_ssm", "auto_visit_atom_duskavel_hssi_pma_adaptation"}) {
    SCOPED_TRACE(member);
    CUT_PARAMETER_GENERATED_LIST const& list = seam_entry(member);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(run(list)), "");
    ASSERT_EQ(records.size(), list.rows);
    EXPECT_EQ(store.reads.size(), list.rows);
    EXPECT_EQ(records[0].get_name(), "silicon_rev");
    EXPECT_EQ(records[0].get_string_value(), unread);
    EXPECT_EQ(names(records), data_names(data_member(member)));
  }
}

TEST_F(CutParameterGeneratedCoreIoListsTest, ARefusedTimeOrBitVectorEndsTheListAfterTheRecordsBeforeIt) {
  struct CASE {
    char const* member;
    char const* refused;
    char const* error;
    std::size_t records;
  };
  CASE const cases[] = {
      {"auto_visit_atom_duskavel_hssi_pma_adaptation", "time 145",
       "::cga_current_interface()->get_time_data(atom, cga_enum_name, &time)", 115},
      {"auto_visit_atom_wyvrel_hssi_maib_ss_lib_atom", "bitvec 6017",
       "::cga_current_interface()->get_bitvec_data(atom, cga_enum_name, &bitvec_value)", 1277},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.member);
    store.refused = c.refused;
    EXPECT_EQ(INTERNAL_ERROR_TEXT(run(c.member)), c.error);
    EXPECT_EQ(records.size(), c.records);
    ASSERT_EQ(store.reads.size(), c.records + 1);
    EXPECT_EQ(store.reads.back(), c.refused);
    EXPECT_EQ(CUT_PARAMETER_LISTING_PROBE::list_of(lister), nullptr);
  }
}

}  // namespace
