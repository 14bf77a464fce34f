// Atom parameter listing: the k2645a transceiver tile's generated list, run inside a
// listing on the recording store. Its kind blocks, the fixed order of its blocks and
// instances, its ids, and the rows that stand where a sorted list would not put them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "generated_lists_fixture.h"

namespace {

using namespace generated_lists;
using CutParameterK2645aListTest = LISTS_FIXTURE;

char const* const TILE = "auto_visit_atom_wyvrel_hssi_k2645a_atom";

// The listed rows as the store saw them: each record's name beside its read.
std::vector<DATA_ROW> listed_rows(std::vector<PARAM> const& records, std::vector<std::string> const& reads) {
  EXPECT_EQ(records.size(), reads.size());
  std::vector<DATA_ROW> rows;
  for (std::size_t i = 0; i < records.size() && i < reads.size(); ++i) {
    std::size_t const space = reads[i].find(' ');
    rows.push_back({reads[i].substr(0, space), std::stoi(reads[i].substr(space + 1)), records[i].get_name()});
  }
  return rows;
}

std::map<std::string, std::size_t> places_by_name(std::vector<DATA_ROW> const& rows) {
  std::map<std::string, std::size_t> places;
  for (std::size_t i = 0; i < rows.size(); ++i) places.emplace(rows[i].name, i);
  return places;
}

// Consecutive equal labels folded into (label, count).
using RUNS = std::vector<std::pair<std::string, int>>;
template <class LABEL>
RUNS runs_of(std::vector<DATA_ROW> const& rows, LABEL const& label) {
  RUNS runs;
  for (DATA_ROW const& row : rows) {
    std::string const text = label(row);
    if (text.empty()) continue;
    if (runs.empty() || runs.back().first != text) runs.emplace_back(text, 0);
    ++runs.back().second;
  }
  return runs;
}

// The decimal index that follows `prefix` at the start of a name, up to its '_'; "" if none.
std::string index_after(std::string const& name, std::string const& prefix) {
  if (!name.starts_with(prefix)) return "";
  std::size_t const end = name.find('_', prefix.size());
  return end == std::string::npos ? "" : name.substr(prefix.size(), end - prefix.size());
}

std::vector<DATA_ROW> of_kind(std::vector<DATA_ROW> const& rows, std::string const& kind) {
  std::vector<DATA_ROW> kept;
  for (DATA_ROW const& row : rows)
    if (row.kind == kind) kept.push_back(row);
  return kept;
}

// One complete run of the tile's list.
std::vector<DATA_ROW> tile_rows(LISTS_FIXTURE& fixture) {
  fixture.run(TILE);
  return listed_rows(fixture.records, fixture.store.reads);
}

TEST_F(CutParameterK2645aListTest, ACompleteRunListsEveryRowOnceInThreeKindBlocks) {
  run(TILE);
  ASSERT_EQ(records.size(), 17658u);
  std::vector<DATA_ROW> const rows = listed_rows(records, store.reads);
  EXPECT_EQ(places_by_name(rows).size(), 17658u);
  EXPECT_EQ(runs_of(rows, [](DATA_ROW const& row) { return row.kind; }),
            (RUNS{{"bitvec", 3917}, {"enum", 13740}, {"string", 1}}));
  std::vector<PARAM::VALUE_TYPE> const listed = types(records);
  EXPECT_EQ(std::count(listed.begin(), listed.begin() + 3917, PARAM::BIT_VECTOR), 3917);
  EXPECT_EQ(std::count(listed.begin() + 3917, listed.end(), PARAM::STRING), 13741);
}

// The block a name's prefix places it in; the tile's own rows have no prefix.
std::string block_of(DATA_ROW const& row) {
  static std::pair<char const*, char const*> const BLOCKS[] = {
      {"u_p3aibadapt_wrap_", "AIB wraps"},
      {"u_p3xcvrctrl_", "tile control"},
      {"u_p3xcvrtile_u_p3xcvr_refclk_", "reference clock"},
      {"u_p3xcvrtile_u_p3xcvr_top_", "transceiver lanes"},
      {"u_px3iopads_", "I/O pads"},
      {"u_ehip_top_", "Ethernet tops"},
      {"u_rsfec_top_", "RS-FEC tops"},
  };
  for (auto const& [prefix, block] : BLOCKS)
    if (row.name.starts_with(prefix)) return block;
  return "tile";
}

TEST_F(CutParameterK2645aListTest, TheBlocksStandWholeInTheirFixedOrderInEachKind) {
  std::vector<DATA_ROW> const rows = tile_rows(*this);
  EXPECT_EQ(runs_of(of_kind(rows, "bitvec"), block_of),
            (RUNS{{"AIB wraps", 672},
                  {"tile control", 1},
                  {"reference clock", 24},
                  {"transceiver lanes", 1656},
                  {"I/O pads", 18},
                  {"Ethernet tops", 1372},
                  {"RS-FEC tops", 174}}));
  EXPECT_EQ(runs_of(of_kind(rows, "enum"), block_of),
            (RUNS{{"tile", 2},
                  {"AIB wraps", 7248},
                  {"tile control", 47},
                  {"reference clock", 49},
                  {"transceiver lanes", 4224},
                  {"I/O pads", 73},
                  {"Ethernet tops", 1760},
                  {"RS-FEC tops", 336},
                  {"tile", 1}}));
}

TEST_F(CutParameterK2645aListTest, IdsRunOnInRowOrderWithinEachKind) {
  std::vector<DATA_ROW> const rows = tile_rows(*this);
  ASSERT_EQ(rows.size(), 17658u);
  auto const first_break = [&](std::size_t from, std::size_t to, int first_id) {
    for (std::size_t i = from; i < to; ++i)
      if (rows[i].id != first_id + static_cast<int>(i - from)) return i;
    return to;
  };
  EXPECT_EQ(first_break(0, 3917, 7219), 3917u);
  EXPECT_EQ(first_break(3917, 17656, 17058), 17656u);
  EXPECT_EQ(rows[17655].id, 30796);
}

// Instances of each numbered block in the order they stand in a kind, one run each.
std::string instance_of(DATA_ROW const& row) {
  std::string const wrap = index_after(row.name, "u_p3aibadapt_wrap_");
  if (!wrap.empty()) {
    bool const logic = row.name.starts_with("u_p3aibadapt_wrap_" + wrap + "_p3aibadapt_");
    return "wrap " + wrap + (logic ? " logic" : " I/O");
  }
  std::string const mux = index_after(row.name, "u_p3xcvrtile_u_p3xcvr_refclk_u_p3xcvr_refclk_mux_");
  if (!mux.empty()) return "mux " + mux;
  std::string const top = index_after(row.name, "u_p3xcvrtile_u_p3xcvr_top_");
  if (!top.empty())
    return "top " + top + " lane " + index_after(row.name, "u_p3xcvrtile_u_p3xcvr_top_" + top + "_u_p3xcvr_");
  std::string const ehip = index_after(row.name, "u_ehip_top_");
  if (!ehip.empty()) return "ethernet " + ehip;
  std::string const rsfec = index_after(row.name, "u_rsfec_top_");
  return rsfec.empty() ? "" : "rs-fec " + rsfec;
}

TEST_F(CutParameterK2645aListTest, InstancesStandInTheByteOrderOfTheirIndices) {
  std::vector<std::string> const of_24 = {"0",  "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "1",
                                          "20", "21", "22", "23", "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9"};
  std::vector<std::string> const of_12 = {"0", "10", "11", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  std::vector<std::string> expected;
  for (std::string const& wrap : of_24) {
    expected.push_back("wrap " + wrap + " logic");
    expected.push_back("wrap " + wrap + " I/O");
  }
  for (std::string const& mux : of_24) expected.push_back("mux " + mux);
  for (std::string const& top : of_12) {
    expected.push_back("top " + top + " lane 0");
    expected.push_back("top " + top + " lane 1");
  }
  for (char const* ehip : {"0", "1", "2", "3"}) expected.push_back(std::string("ethernet ") + ehip);
  for (char const* rsfec : {"0", "1", "2", "3", "4", "5"}) expected.push_back(std::string("rs-fec ") + rsfec);

  for (char const* kind : {"bitvec", "enum"}) {
    SCOPED_TRACE(kind);
    RUNS const runs = runs_of(of_kind(tile_rows(*this), kind), instance_of);
    std::vector<std::string> instances;
    for (auto const& run : runs) instances.push_back(run.first);
    EXPECT_EQ(instances, expected);
  }
}

// Stated rows: kind, id, name, and where stated their place among all rows.
constexpr int ANY_PLACE = -1;
struct STATED_ROW {
  int place;
  char const* kind;
  int id;
  char const* name;
};
STATED_ROW const STATED_ROWS[] = {
    {0, "bitvec", 7219, "u_p3aibadapt_wrap_0_p3aibadapt_adapt_avmm_avmm1_rdfifo_empty"},
    {22, "bitvec", 7241, "u_p3aibadapt_wrap_0_xaibpx3_top_wrp_xaibpx3_top_xavmm1_avmm_clk_hz"},
    {671, "bitvec", 7890, "u_p3aibadapt_wrap_9_xaibpx3_top_wrp_xaibpx3_top_xtxdatapath_tx_tx_transfer_clk_freq_hz"},
    {697, "bitvec", 7916, "u_p3xcvrtile_u_p3xcvr_top_0_u_p3xcvr_0_cfg_dcc_csr_dft_msel"},
    {2352, "bitvec", 9571, "u_p3xcvrtile_u_p3xcvr_top_9_u_p3xcvr_1_xcvr_spare_ctrl1"},
    {2371, "bitvec", 9590, "u_ehip_top_0_u_ehip_core_am_encoding40g_0"},
    {3742, "bitvec", 10961, "u_ehip_top_3_u_ehiplane_5_xus_timer_window"},
    {3916, "bitvec", 11135, "u_rsfec_top_5_u_wrap_spare_bits"},
    {3917, "enum", 17058, "is_active"},
    {3918, "enum", 17059, "is_present"},
    {4085, "enum", 17226, "u_p3aibadapt_wrap_0_xaibpx3_top_wrp_xaibpx3_top_xavmm1_aib_datasel_gr0"},
    {11166, "enum", 24307, "u_p3aibadapt_wrap_9_xaibpx3_top_wrp_xaibpx3_top_xtxdatapath_tx_sup_mode"},
    {11263, "enum", 24404, "u_p3xcvrtile_u_p3xcvr_top_0_u_p3xcvr_0_an_mode"},
    {15486, "enum", 28627, "u_p3xcvrtile_u_p3xcvr_top_9_u_p3xcvr_1_txfifo_wr_full"},
    {15560, "enum", 28701, "u_ehip_top_0_u_ehip_core_check_random_idles"},
    {17319, "enum", 30460, "u_ehip_top_3_u_ehiplane_5_use_testbus"},
    {17655, "enum", 30796, "u_rsfec_top_5_u_wrap_tx_data_source_sel3"},
    {17656, "enum", 628, "silicon_rev"},
    {17657, "string", 64, "reconfig_settings"},
    // AIB wraps: wrap 1 at place 11 and wrap 2 at place 16 of the wraps' order.
    {ANY_PLACE, "bitvec", 7527, "u_p3aibadapt_wrap_1_p3aibadapt_adapt_avmm_avmm1_rdfifo_empty"},
    {ANY_PLACE, "enum", 20382, "u_p3aibadapt_wrap_1_p3aibadapt_adapt_avmm_avmm1_avmm_clk_dcg_en"},
    {ANY_PLACE, "bitvec", 7549, "u_p3aibadapt_wrap_1_xaibpx3_top_wrp_xaibpx3_top_xavmm1_avmm_clk_hz"},
    {ANY_PLACE, "enum", 20683, "u_p3aibadapt_wrap_1_xaibpx3_top_wrp_xaibpx3_top_xtxdatapath_tx_sup_mode"},
    {ANY_PLACE, "bitvec", 7667, "u_p3aibadapt_wrap_2_p3aibadapt_adapt_avmm_avmm1_rdfifo_empty"},
    {ANY_PLACE, "enum", 21892, "u_p3aibadapt_wrap_2_p3aibadapt_adapt_avmm_avmm1_avmm_clk_dcg_en"},
    {ANY_PLACE, "bitvec", 7661, "u_p3aibadapt_wrap_23_xaibpx3_top_wrp_xaibpx3_top_xavmm1_avmm_clk_hz"},
    {ANY_PLACE, "enum", 17274, "u_p3aibadapt_wrap_0_xaibpx3_top_wrp_xaibpx3_top_xrxdatapath_rx_aib_rx_dcc_byp"},
    {ANY_PLACE, "enum", 17275,
     "u_p3aibadapt_wrap_0_xaibpx3_top_wrp_xaibpx3_top_xrxdatapath_rx_aib_rx_dcc_byp_iocsr_unused"},
    {ANY_PLACE, "enum", 17353,
     "u_p3aibadapt_wrap_0_xaibpx3_top_wrp_xaibpx3_top_xtxdatapath_tx_aib_red_txferclkout_shiften"},
    // Tile control: four fields under both of its prefixes, and its one bit vector.
    {ANY_PLACE, "bitvec", 7891, "u_p3xcvrctrl_ssm_clock_hz_attr"},
    {ANY_PLACE, "enum", 24308, "u_p3xcvrctrl_op_mode"},
    {ANY_PLACE, "enum", 24310, "u_p3xcvrctrl_powermode_ac"},
    {ANY_PLACE, "enum", 24311, "u_p3xcvrctrl_powermode_dc"},
    {ANY_PLACE, "enum", 24312, "u_p3xcvrctrl_sup_mode"},
    {ANY_PLACE, "enum", 24350, "u_p3xcvrctrl_u_aibpx3aux_top_wrp_op_mode"},
    {ANY_PLACE, "enum", 24351, "u_p3xcvrctrl_u_aibpx3aux_top_wrp_powermode_ac"},
    {ANY_PLACE, "enum", 24352, "u_p3xcvrctrl_u_aibpx3aux_top_wrp_powermode_dc"},
    {ANY_PLACE, "enum", 24354, "u_p3xcvrctrl_u_aibpx3aux_top_wrp_sup_mode"},
    // Reference clock and lanes.
    {ANY_PLACE, "enum", 24355, "u_p3xcvrtile_u_p3xcvr_refclk_powermode_dc_xcvr_refclk"},
    {ANY_PLACE, "bitvec", 7903, "u_p3xcvrtile_u_p3xcvr_refclk_u_p3xcvr_refclk_mux_1_refclk0_sel"},
    {ANY_PLACE, "enum", 24403, "u_p3xcvrtile_u_p3xcvr_refclk_u_p3xcvr_refclk_mux_9_topology"},
    {ANY_PLACE, "bitvec", 8054, "u_p3xcvrtile_u_p3xcvr_top_10_u_p3xcvr_0_cfg_dcc_csr_dft_msel"},
    {ANY_PLACE, "enum", 24756, "u_p3xcvrtile_u_p3xcvr_top_10_u_p3xcvr_0_an_mode"},
    {ANY_PLACE, "enum", 25459, "u_p3xcvrtile_u_p3xcvr_top_11_u_p3xcvr_1_txfifo_wr_full"},
    {ANY_PLACE, "bitvec", 8330, "u_p3xcvrtile_u_p3xcvr_top_1_u_p3xcvr_0_cfg_dcc_csr_dft_msel"},
    {ANY_PLACE, "enum", 25460, "u_p3xcvrtile_u_p3xcvr_top_1_u_p3xcvr_0_an_mode"},
    {ANY_PLACE, "bitvec", 8467, "u_p3xcvrtile_u_p3xcvr_top_1_u_p3xcvr_1_xcvr_spare_ctrl1"},
    {ANY_PLACE, "bitvec", 7955, "u_p3xcvrtile_u_p3xcvr_top_0_u_p3xcvr_0_set_bvxt_misc"},
    // I/O pads: the PECL wrappers before the LVPECL channels.
    {ANY_PLACE, "bitvec", 9580, "u_px3iopads_px3iopads_pecl_wrapper_8_input_freq"},
    {ANY_PLACE, "bitvec", 9581, "u_px3iopads_lvpecl_ch0_clk_hz"},
    {ANY_PLACE, "enum", 28681, "u_px3iopads_px3iopads_pecl_wrapper_8_use_as_bti_clock"},
    {ANY_PLACE, "enum", 28682, "u_px3iopads_powermode_ac_lvpecl_ch0"},
    {ANY_PLACE, "enum", 28700, "u_px3iopads_powermode_dc_misc"},
    // Ethernet tops.
    {ANY_PLACE, "enum", 28702, "u_ehip_top_0_u_ehip_core_pexo_type"},
    {ANY_PLACE, "enum", 30399, "u_ehip_top_3_u_ehiplane_5_pexo_type"},
    {ANY_PLACE, "enum", 28772, "u_ehip_top_0_u_ehiplane_0_enable_tandrimiv"},
    {ANY_PLACE, "enum", 30407, "u_ehip_top_3_u_ehiplane_5_enable_tandrimiv"},
    {ANY_PLACE, "bitvec", 9933, "u_ehip_top_1_u_ehip_core_am_encoding40g_0"},
    {ANY_PLACE, "enum", 30021, "u_ehip_top_3_u_ehip_core_check_random_idles"},
    // RS-FEC tops.
    {ANY_PLACE, "bitvec", 10962, "u_rsfec_top_0_adpt0_clk_hz"},
    {ANY_PLACE, "enum", 30461, "u_rsfec_top_0_powermode_ac_chn0"},
};

TEST_F(CutParameterK2645aListTest, StatedRowsAreReadWithTheirIdsAtTheirPlaces) {
  std::vector<DATA_ROW> const rows = tile_rows(*this);
  std::map<std::string, std::size_t> const places = places_by_name(rows);
  for (STATED_ROW const& stated : STATED_ROWS) {
    SCOPED_TRACE(stated.name);
    auto const found = places.find(stated.name);
    ASSERT_NE(found, places.end());
    DATA_ROW const& row = rows[found->second];
    EXPECT_EQ(row.kind, stated.kind);
    EXPECT_EQ(row.id, stated.id);
    if (stated.place != ANY_PLACE) {
      EXPECT_EQ(found->second, static_cast<std::size_t>(stated.place));
    }
  }
}

// Rows that directly follow one another although a sorted or numbered order would part them.
std::pair<char const*, char const*> const NEIGHBOURS[] = {
    {"u_p3aibadapt_wrap_0_p3aibadapt_pma_aib_tx_clk_hz",
     "u_p3aibadapt_wrap_0_xaibpx3_top_wrp_xaibpx3_top_xavmm1_avmm_clk_hz"},
    {"u_p3aibadapt_wrap_0_p3aibadapt_adapt_rxchnl_internal_clk1_sel",
     "u_p3aibadapt_wrap_0_p3aibadapt_adapt_rxchnl_internal_clk1_sel0"},
    {"u_p3aibadapt_wrap_0_xaibpx3_top_wrp_xaibpx3_top_xrxdatapath_rx_aib_rx_dcc_byp",
     "u_p3aibadapt_wrap_0_xaibpx3_top_wrp_xaibpx3_top_xrxdatapath_rx_aib_rx_dcc_byp_iocsr_unused"},
    {"u_p3aibadapt_wrap_19_xaibpx3_top_wrp_xaibpx3_top_xtxdatapath_tx_tx_transfer_clk_freq_hz",
     "u_p3aibadapt_wrap_1_p3aibadapt_adapt_avmm_avmm1_rdfifo_empty"},
    {"u_p3aibadapt_wrap_19_xaibpx3_top_wrp_xaibpx3_top_xtxdatapath_tx_sup_mode",
     "u_p3aibadapt_wrap_1_p3aibadapt_adapt_avmm_avmm1_avmm_clk_dcg_en"},
    {"u_p3aibadapt_wrap_9_xaibpx3_top_wrp_xaibpx3_top_xtxdatapath_tx_tx_transfer_clk_freq_hz",
     "u_p3xcvrctrl_ssm_clock_hz_attr"},
    {"u_p3aibadapt_wrap_9_xaibpx3_top_wrp_xaibpx3_top_xtxdatapath_tx_sup_mode", "u_p3xcvrctrl_op_mode"},
    {"u_p3xcvrctrl_u_aibpx3aux_top_wrp_sup_mode", "u_p3xcvrtile_u_p3xcvr_refclk_powermode_dc_xcvr_refclk"},
    {"u_p3xcvrtile_u_p3xcvr_refclk_u_p3xcvr_refclk_mux_9_refclk0_sel",
     "u_p3xcvrtile_u_p3xcvr_top_0_u_p3xcvr_0_cfg_dcc_csr_dft_msel"},
    {"u_p3xcvrtile_u_p3xcvr_refclk_u_p3xcvr_refclk_mux_9_topology", "u_p3xcvrtile_u_p3xcvr_top_0_u_p3xcvr_0_an_mode"},
    {"u_p3xcvrtile_u_p3xcvr_top_11_u_p3xcvr_1_txfifo_wr_full", "u_p3xcvrtile_u_p3xcvr_top_1_u_p3xcvr_0_an_mode"},
    {"u_p3xcvrtile_u_p3xcvr_top_9_u_p3xcvr_1_txfifo_wr_full", "u_px3iopads_px3iopads_pecl_wrapper_0_enable_3p3v"},
    {"u_px3iopads_px3iopads_pecl_wrapper_8_input_freq", "u_px3iopads_lvpecl_ch0_clk_hz"},
    {"u_px3iopads_px3iopads_pecl_wrapper_8_use_as_bti_clock", "u_px3iopads_powermode_ac_lvpecl_ch0"},
    {"u_px3iopads_lvpecl_ch8_clk_hz", "u_ehip_top_0_u_ehip_core_am_encoding40g_0"},
    {"u_px3iopads_powermode_dc_misc", "u_ehip_top_0_u_ehip_core_check_random_idles"},
    {"u_ehip_top_0_u_ehip_core_xus_timer_window", "u_ehip_top_0_u_ehiplane_0_am_encoding40g_0"},
    {"u_ehip_top_0_u_ehip_core_use_testbus", "u_ehip_top_0_u_ehiplane_0_check_random_idles"},
    {"u_ehip_top_0_u_ehip_core_enable_rx_stats_snapshot", "u_ehip_top_0_u_ehip_core_enable_tx_stats_snapshot"},
    {"u_ehip_top_0_u_ehiplane_5_use_testbus", "u_ehip_top_1_u_ehip_core_check_random_idles"},
    {"u_ehip_top_3_u_ehiplane_5_xus_timer_window", "u_rsfec_top_0_adpt0_clk_hz"},
    {"u_ehip_top_3_u_ehiplane_5_use_testbus", "u_rsfec_top_0_powermode_ac_chn0"},
    {"u_rsfec_top_5_u_wrap_tx_data_source_sel3", "silicon_rev"},
};

TEST_F(CutParameterK2645aListTest, StatedNeighboursFollowOneAnotherDirectly) {
  std::map<std::string, std::size_t> const places = places_by_name(tile_rows(*this));
  for (auto const& [before, after] : NEIGHBOURS) {
    SCOPED_TRACE(before);
    ASSERT_TRUE(places.count(before));
    ASSERT_TRUE(places.count(after));
    EXPECT_EQ(places.at(after), places.at(before) + 1) << after;
  }
}

TEST_F(CutParameterK2645aListTest, EverySubInstanceOfTheEthernetTopsReadsPexoTypeSecond) {
  std::vector<DATA_ROW> const enums = of_kind(tile_rows(*this), "enum");
  for (char top = '0'; top <= '3'; ++top) {
    std::string const prefix = std::string("u_ehip_top_") + top + "_";
    for (std::string const sub : {"u_ehip_core_", "u_ehiplane_0_", "u_ehiplane_1_", "u_ehiplane_2_", "u_ehiplane_3_",
                                  "u_ehiplane_4_", "u_ehiplane_5_"}) {
      SCOPED_TRACE(prefix + sub);
      std::vector<std::string> fields;
      for (DATA_ROW const& row : enums)
        if (row.name.starts_with(prefix + sub)) fields.push_back(row.name.substr(prefix.size() + sub.size()));
      bool const core = sub == "u_ehip_core_";
      ASSERT_EQ(fields.size(), core ? 62u : 63u);
      EXPECT_EQ(fields[0], "check_random_idles");
      EXPECT_EQ(fields[1], "pexo_type");
      EXPECT_EQ(std::count(fields.begin(), fields.end(), "enable_tandrimiv"), core ? 0 : 1);
      if (!core) {
        EXPECT_EQ(fields[9], "enable_tandrimiv");
      }
    }
  }
}

TEST_F(CutParameterK2645aListTest, EachRsFecFieldsIdGrowsByTheTopsFieldCountFromTopToTop) {
  std::vector<DATA_ROW> const rows = tile_rows(*this);
  std::map<std::string, std::size_t> const places = places_by_name(rows);
  std::map<std::string, int> const step = {{"bitvec", 29}, {"enum", 56}};
  int compared = 0;
  for (DATA_ROW const& row : rows) {
    std::string const top = index_after(row.name, "u_rsfec_top_");
    if (top.empty() || top == "5") continue;
    std::string const field = row.name.substr(std::string("u_rsfec_top_0_").size());
    std::string const next = "u_rsfec_top_" + std::to_string(std::stoi(top) + 1) + "_" + field;
    SCOPED_TRACE(next);
    ASSERT_TRUE(places.count(next));
    DATA_ROW const& next_row = rows[places.at(next)];
    EXPECT_EQ(next_row.kind, row.kind);
    EXPECT_EQ(next_row.id - row.id, step.at(row.kind));
    ++compared;
  }
  EXPECT_EQ(compared, 5 * (29 + 56));
}

TEST_F(CutParameterK2645aListTest, ARefusedReadStopsTheListAtItsRow) {
  struct CASE {
    char const* refused;
    char const* error;
    std::size_t appended;
  };
  CASE const cases[] = {
      {"bitvec 11135", "::cga_current_interface()->get_bitvec_data(atom, cga_enum_name, &bitvec_value)", 3916},
      {"string 64", "::cga_current_interface()->get_string_data(atom, cga_enum_name, &str_value)", 17657},
  };
  CUT_PARAMETER_GENERATED_LIST const& tile = seam_entry(TILE);
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.refused);
    records.clear();
    store.reads.clear();
    store.refused = c.refused;
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PARAMETER_LISTING_PROBE::run(lister, records, tile, atom_for(tile))), c.error);
    EXPECT_EQ(records.size(), c.appended);
    ASSERT_EQ(store.reads.size(), c.appended + 1);
    EXPECT_EQ(store.reads.back(), c.refused);
    EXPECT_EQ(CUT_PARAMETER_LISTING_PROBE::list_of(lister), nullptr);
  }
}

}  // namespace
