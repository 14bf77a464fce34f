// The stage and flow summaries: which rows a summary gets, found or filed anew in its
// folder, with the resources the device offers and the netlist uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "child_process.h"
#include "current_device.h"
#include "cut_debug_output.h"
#include "cut_library_directory.h"
#include "cut_ram_util_sys.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_logic_utilization_sys.h"
#include "cut_rpt_summary_panel.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "gen/gen_profile.h"
#include "gen/gen_util.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "rdb/rdb_text.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "test_compilation.h"
#include "thr/thr_drl.h"
#include "ver/ver_version.h"

namespace {

using DETAILS = CUT_RPT_SUMMARY_PANEL_DETAILS;
using DISPLAY = DETAILS::DISPLAY_UNTESTED_LINES;

char const k_date[] = "Wed Dec 30 12:00:00 2026";
char const k_version[] = "26.1.0 Build 100";

// The date and version hooks fixed, the report empty, the placer's flag clear.
class FIXED_REPORT_STATE {
 public:
  FIXED_REPORT_STATE() {
    gen_set_current_date_and_time_for_test(k_date);
    ver_set_full_version_for_reports_for_test(k_version);
    ver_set_beta_for_test(false);
    rdb_clear_report();
    CUT_RPT_ATOM_LOCATIONS::unset_placer_stored_block_locations();
  }
  ~FIXED_REPORT_STATE() {
    gen_set_current_date_and_time_for_test(std::nullopt);
    ver_set_full_version_for_reports_for_test(std::nullopt);
    ver_set_beta_for_test(std::nullopt);
    rdb_clear_report();
  }
};

// A compilation of a Wyvrel part without a current device.
class Summaries : public testing::Test {
 protected:
  Summaries() {
    m_compilation.facade().set_family(DEV_FAMILY_WYVREL);
    m_compilation.facade().set_part(DEV_PART_WYV_A5_F484_C6);
  }
  CMP_FACADE& facade() { return m_compilation.facade(); }
  CDB_ATOM_NETLIST* netlist() { return m_compilation.netlist(); }
  NETLIST_BUILDER& build() { return m_builder; }

  RDB_FOLDER_OBJECT& folder(std::string const& name) {
    if (RDB_OBJECT* found = rdb_get_report().find_object(name)) return static_cast<RDB_FOLDER_OBJECT&>(*found);
    auto* made = new RDB_FOLDER_OBJECT(name);
    rdb_get_report().add_object(made);
    return *made;
  }
  RDB_SUMMARY_TABLE_OBJECT* write(CUT_SUMMARY_TYPE type, CDB_ATOM_NETLIST* netlist,
                                  CUT_PROCESSING_STATUS status = CUT_PROCESSING_SUCCESSFUL) {
    CUT_RPT_UTILITY::update_summary(folder("Stage"), type, &facade(), netlist, status, CUT_RPT_REPORT_MODE_ALMS_NEEDED,
                                    nullptr);
    return rdb_find_summary_by_name(cut_summary_panel_name(type), folder("Stage"));
  }

 private:
  FIXED_REPORT_STATE m_state;
  TEST_COMPILATION m_compilation;
  NETLIST_BUILDER m_builder{m_compilation.netlist(), m_compilation.names()};
};

// What a child process sets up: the fixed report state and a compilation of the Wyvrel
// part with that part's device current.
struct CHILD_COMPILATION {
  CHILD_COMPILATION() {
    compilation.facade().set_family(DEV_FAMILY_WYVREL);
    compilation.facade().set_part(DEV_PART_WYV_A5_F484_C6);
  }
  RDB_SUMMARY_TABLE_OBJECT* write_fitter(RDB_FOLDER_OBJECT& folder) {
    CUT_RPT_UTILITY::update_summary(folder, CUT_SUMMARY_FIT, &compilation.facade(), compilation.netlist(),
                                    CUT_PROCESSING_SUCCESSFUL, CUT_RPT_REPORT_MODE_ALMS_NEEDED, nullptr);
    return rdb_find_summary_by_name("Fitter Summary", folder);
  }
  FIXED_REPORT_STATE state;
  TEST_COMPILATION compilation;
  CURRENT_DEVICE device;
  NETLIST_BUILDER build{compilation.netlist(), compilation.names()};
};

std::vector<std::string> keys_of(RDB_SUMMARY_TABLE_OBJECT const* summary) {
  std::vector<std::string> keys;
  for (std::vector<std::string> const& row : summary->get_texts()) keys.push_back(row.at(0));
  return keys;
}

std::string value_of(RDB_SUMMARY_TABLE_OBJECT const* summary, std::string const& key) {
  RDB_TABLE_CELLS const* row = RDB_TABLE_OBJECT::find_row(summary, key);
  return row ? row->at(1)->get_string() : "<no row>";
}

RDB_GAUGES_DATA_ELEMENT const* gauge_of(RDB_SUMMARY_TABLE_OBJECT const* summary, std::string const& name) {
  if (!summary->get_gauges()) return nullptr;
  for (int slot = 0; slot < RDB_MAX_GAUGES; ++slot)
    if (RDB_GAUGES_DATA_ELEMENT const* g = summary->get_gauges()->get_data_at(slot); g && g->get_name() == name)
      return g;
  return nullptr;
}

void give_element(DEV_ELEMENT_ENUM element, int available, int bits_per_block = 0) {
  DEV_ELEMENT_DESC desc(element);
  desc.set_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT, available);
  if (bits_per_block) desc.set_int_data(DEV_ELEMENT_INT_BITS_PER_BLOCK, bits_per_block);
  DMGR_UTILITY::get_current_device()->get_basic_info()->add_element(desc);
}

std::vector<std::string> const k_header_keys = {"Fitter Status", "Korvane Version", RDB_REVISION_NAME,
                                                RDB_TOP_LEVEL_ENTITY_NAME, RDB_FAMILY};

TEST_F(Summaries, InProgressWritesTheHeaderRowsAlone) {
  CURRENT_DEVICE const device;
  build().atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "lut");
  RDB_SUMMARY_TABLE_OBJECT const* summary = write(CUT_SUMMARY_FIT, netlist(), CUT_PROCESSING_IN_PROGRESS);
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(keys_of(summary), k_header_keys);
  EXPECT_EQ(value_of(summary, "Fitter Status"), std::string("In progress - ") + k_date);
  EXPECT_EQ(value_of(summary, "Korvane Version"), k_version);
  EXPECT_EQ(value_of(summary, RDB_FAMILY), "Wyvrel");
  EXPECT_EQ(summary->get_gauges(), nullptr);

  ver_set_beta_for_test(true);
  write(CUT_SUMMARY_FIT, netlist(), CUT_PROCESSING_IN_PROGRESS);
  EXPECT_EQ(value_of(summary, "Korvane Version"), std::string("(Beta) ") + k_version);
}

TEST_F(Summaries, WithoutANetlistTheDeviceRowsFollow) {
  CURRENT_DEVICE const device;
  CUT_DEBUG_OUTPUT const debug;
  unsigned const profiled = GEN_PROFILE_BINS::get_bin("CUT", "CUT_RPT_UTILITY::update_summary").count;
  RDB_SUMMARY_TABLE_OBJECT* summary = nullptr;
  std::string const output = stdout_of([&] { summary = write(CUT_SUMMARY_FIT, nullptr); });
  EXPECT_EQ(GEN_PROFILE_BINS::get_bin("CUT", "CUT_RPT_UTILITY::update_summary").count, profiled + 1);
  EXPECT_EQ(GEN_PROFILE_BINS::get_open_count(), 0u);
  EXPECT_NE(output.find("Updating fields on (Fitter Summary) panel"), std::string::npos) << output;
  std::vector<std::string> expected = k_header_keys;
  expected.insert(expected.end(), {RDB_DEVICE, RDB_TIMING_MODELS, RDB_POWER_MODELS, RDB_DEVICE_STATUS});
  EXPECT_EQ(keys_of(summary), expected);
  EXPECT_EQ(value_of(summary, "Fitter Status"), std::string("Successful - ") + k_date);
}

TEST_F(Summaries, StageAndFlowSummariesShareStatusAndAleCount) {
  CURRENT_DEVICE const device;
  build().atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "lut");
  CUT_RPT_UTILITY report(&facade());
  CUT_DEBUG_OUTPUT const debug;
  std::string const output = stdout_of([&] {
    report.update_summaries(folder("Flow"), folder("Fitter"), CUT_SUMMARY_FIT, CUT_PROCESSING_FAILED,
                            CUT_RPT_REPORT_MODE_ALMS_NEEDED, true);
  });
  RDB_SUMMARY_TABLE_OBJECT const* stage = rdb_find_summary_by_name("Fitter Summary", folder("Fitter"));
  RDB_SUMMARY_TABLE_OBJECT const* flow = rdb_find_summary_by_name("Flow Summary", folder("Flow"));
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(flow, nullptr);
  EXPECT_LT(output.find("Summary Type is SUMMARY_FIT"), output.find("Summary Type is SUMMARY_FLOW")) << output;
  EXPECT_EQ(value_of(stage, "Fitter Status"), std::string("Failed - ") + k_date);
  EXPECT_EQ(value_of(flow, "Flow Status"), std::string("Flow Failed - ") + k_date);
  EXPECT_EQ(value_of(stage, RDB_TOTAL_PINS), value_of(flow, RDB_TOTAL_PINS));

  EXPECT_EQ(INTERNAL_ERROR_TEXT(report.update_summaries(folder("Flow"), folder("Fitter"), CUT_SUMMARY_FLOW,
                                                        CUT_PROCESSING_SUCCESSFUL, CUT_RPT_REPORT_MODE_ALMS_NEEDED,
                                                        false)),
            "summary_type != CUT_SUMMARY_FLOW");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(report.update_summaries(folder("Flow"), folder("Fitter"), CUT_SUMMARY_TYPE(2),
                                                        CUT_PROCESSING_SUCCESSFUL, CUT_RPT_REPORT_MODE_ALMS_NEEDED,
                                                        false)),
            "unsupported type");
}

TEST_F(Summaries, AFacadeIsNeededForTheUntestedLines) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(DETAILS::update_summary(folder("Stage"), CUT_SUMMARY_FIT, DEV_FAMILY_WYVREL,
                                                        DEV_FAMILY_WYVREL, DEV_PART_WYV_A5_F484_C6, "top", nullptr,
                                                        DISPLAY::ON, nullptr, nullptr, CUT_PROCESSING_SUCCESSFUL,
                                                        CUT_RPT_REPORT_MODE_ALMS_NEEDED, nullptr)),
            "display_untested == DISPLAY_UNTESTED_LINES::OFF || facade_for_alm_reporting != nullptr");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::update_summary(folder("Stage"), CUT_SUMMARY_FIT, nullptr, nullptr,
                                                                CUT_PROCESSING_SUCCESSFUL,
                                                                CUT_RPT_REPORT_MODE_ALMS_NEEDED, nullptr)),
            "facade != nullptr");
  EXPECT_EQ(rdb_find_summary_by_name("Fitter Summary", folder("Stage")), nullptr);
}

TEST_F(Summaries, ASecondCallFindsTheSummaryAndUpdatesItInPlace) {
  CURRENT_DEVICE const device;
  CDB_ATOM_NODE* pin = build().atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pin");
  (void)pin;
  CUT_DEBUG_OUTPUT const debug;
  std::string first = stdout_of([&] { write(CUT_SUMMARY_FIT, netlist()); });
  EXPECT_NE(first.find("Couldn't find Fitter Summary, so creating (Fitter Summary) panel."), std::string::npos)
      << first;
  RDB_SUMMARY_TABLE_OBJECT* summary = rdb_find_summary_by_name("Fitter Summary", folder("Stage"));
  std::vector<std::string> const rows = keys_of(summary);
  RDB_GAUGES_DATA_ELEMENT* pins = const_cast<RDB_GAUGES_DATA_ELEMENT*>(gauge_of(summary, RDB_TOTAL_PINS));
  ASSERT_NE(pins, nullptr);
  int const maximum = pins->get_maximum();
  pins->set_maximum(maximum + 5);  // a stored maximum the new one does not exceed

  std::string second = stdout_of([&] { write(CUT_SUMMARY_FIT, netlist(), CUT_PROCESSING_FAILED); });
  EXPECT_NE(second.find("Found (Fitter Summary) panel."), std::string::npos) << second;
  EXPECT_EQ(folder("Stage").get_objects().size(), 1u);
  EXPECT_EQ(keys_of(summary), rows);
  EXPECT_EQ(value_of(summary, "Fitter Status"), std::string("Failed - ") + k_date);
  EXPECT_EQ(gauge_of(summary, RDB_TOTAL_PINS), pins);
  EXPECT_EQ(pins->get_maximum(), maximum + 5) << "same value, no larger maximum: kept";
}

TEST_F(Summaries, PowerTimingAndEstimateSummariesCarryNoResourceRows) {
  CURRENT_DEVICE const device;
  build().atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "lut");
  std::vector<std::string> const with_models = {"Korvane Version", RDB_REVISION_NAME, RDB_TOP_LEVEL_ENTITY_NAME,
                                                RDB_FAMILY,        RDB_DEVICE,        RDB_TIMING_MODELS,
                                                RDB_POWER_MODELS,  RDB_DEVICE_STATUS};
  std::vector<std::string> const device_only = {"Korvane Version", RDB_REVISION_NAME, RDB_TOP_LEVEL_ENTITY_NAME,
                                                RDB_FAMILY, RDB_DEVICE};
  struct CASE {
    CUT_SUMMARY_TYPE type;
    std::vector<std::string> const& rows;
  } const cases[] = {{CUT_SUMMARY_POW, with_models},
                     {CUT_SUMMARY_GENERATE_PEV_FILE, device_only},
                     {CUT_SUMMARY_TRQ, device_only}};
  for (CASE const& c : cases) {
    std::vector<std::string> keys = keys_of(write(c.type, netlist()));
    keys.erase(keys.begin());  // the status row
    EXPECT_EQ(keys, c.rows) << c.type;
  }
}

// Without a device, and no typical device of the family, every kind gets the pin rows.
TEST_F(Summaries, WithoutAnyDeviceEveryKindGetsThePinRows) {
  facade().set_family(DEV_FAMILY_INVALID);
  build().atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pin");
  CUT_DEBUG_OUTPUT const debug;
  for (CUT_SUMMARY_TYPE type : {CUT_SUMMARY_FIT, CUT_SUMMARY_POW, CUT_SUMMARY_GENERATE_PEV_FILE, CUT_SUMMARY_TRQ}) {
    RDB_SUMMARY_TABLE_OBJECT* summary = nullptr;
    std::string const output = stdout_of([&] { summary = write(type, netlist()); });
    EXPECT_NE(output.find("Unable to create typical device for"), std::string::npos) << output;
    EXPECT_EQ(value_of(summary, RDB_TOTAL_PINS), "1") << type;
    EXPECT_EQ(value_of(summary, RDB_TOTAL_BLOCK_RAMS), "<no row>") << type;
  }
  EXPECT_EQ(DMGR_UTILITY::get_current_device(), nullptr);
}

// RAM atoms of that many bits behind their port-A outputs.
void add_ram_bits(NETLIST_BUILDER& n, int bits) {
  CDB_ATOM_NODE* ram = n.atom(CDB_ATOM_WYVREL_RAM_ENUM, "ram");
  CUT_RAM_UTIL::set_slice_info(ram, NETLIST_BUILDER::out(ram, DB_PORT_A_DATA_OUT, 0),
                               CDB_RAM_SLICE_INFO(nullptr, 0, 0, bits - 1));
}

// Without a device of the caller's, the bits are a count before packing that may exceed
// what the blocks offer; the typical device is current only while the summary is made.
TEST_F(Summaries, MemoryBitsBeyondTheTypicalDevicesAreAPrePackingCount) {
  ASSERT_TRUE(DMGR_UTILITY::create_typical_device(DEV_FAMILY_WYVREL));
  int const typical_bits = CUT_RPT_UTILITY::get_ram_bits_available();
  DMGR_UTILITY::destroy_device();
  ASSERT_GT(typical_bits, 0);
  add_ram_bits(build(), 2 * typical_bits);
  CUT_DEBUG_OUTPUT const debug;
  RDB_SUMMARY_TABLE_OBJECT* summary = nullptr;
  std::string const output = stdout_of([&] { summary = write(CUT_SUMMARY_FIT, netlist()); });
  EXPECT_NE(output.find("Created typical device for Wyvrel."), std::string::npos) << output;
  EXPECT_EQ(DMGR_UTILITY::get_current_device(), nullptr) << "destroyed after the summary";
  EXPECT_EQ(value_of(summary, RDB_TOTAL_BLOCK_MEMORY_BITS),
            cut_create_usage_text(2 * typical_bits, typical_bits, false) + " " + RDB_PRE_PACKED_COUNT);
  ASSERT_NE(gauge_of(summary, RDB_TOTAL_BLOCK_MEMORY_BITS), nullptr);
  EXPECT_EQ(gauge_of(summary, RDB_TOTAL_BLOCK_MEMORY_BITS)->get_maximum(), 2 * typical_bits);
  EXPECT_NE(value_of(summary, RDB_TOTAL_BLOCK_RAMS), "<no row>") << "the typical device serves the block rows";
}

TEST_F(Summaries, MemoryBitsOfARealDeviceAreShownAgainstItsBlocks) {
  CURRENT_DEVICE const device;
  give_element(DEV_ELEMENT_MEDIUM_EAB, 1, 1000);
  add_ram_bits(build(), 2000);
  RDB_SUMMARY_TABLE_OBJECT const* summary = write(CUT_SUMMARY_FIT, netlist());
  EXPECT_EQ(value_of(summary, RDB_TOTAL_BLOCK_MEMORY_BITS), "2,000 / 1,000 ( 200 % )");
  EXPECT_EQ(gauge_of(summary, RDB_TOTAL_BLOCK_MEMORY_BITS)->get_maximum(), 1000);
  EXPECT_EQ(gauge_of(summary, RDB_TOTAL_BLOCK_MEMORY_BITS)->get_value(), 2000);
}

TEST_F(Summaries, ReceiversAreShownEvenWhenNoneIsOffered) {
  CURRENT_DEVICE const device;
  give_element(DEV_ELEMENT_GXB_RECEIVER, 0);
  give_element(DEV_ELEMENT_GXB_TRANSMITTER, 0);
  RDB_SUMMARY_TABLE_OBJECT const* summary = write(CUT_SUMMARY_FIT, netlist());
  EXPECT_EQ(value_of(summary, RDB_TOTAL_GXB_RXS), "0");
  EXPECT_EQ(value_of(summary, RDB_TOTAL_GXB_TXS), "<no row>");
}

TEST_F(Summaries, EthernetChannelsAreAQuarterOfTheTransceiverChannels) {
  CURRENT_DEVICE const device;
  CFG_TEST_VALUE const unbonded("cut_report_bonded_hssi_channels", "off");
  give_element(DEV_ELEMENT_RK_HSSI_ELANE_MAC_1CH, 0);
  for (auto [channels, expected] : {std::pair{8, "0 / 2 ( 0 % )"}, std::pair{3, "<no row>"}}) {
    rdb_clear_report();
    give_element(DEV_ELEMENT_IPFLUXTOP_UXTOP_WRAP, channels);
    RDB_SUMMARY_TABLE_OBJECT const* summary = write(CUT_SUMMARY_FIT, netlist());
    EXPECT_EQ(value_of(summary, "Total HSSI Ethernet Channels"), expected) << channels;
    EXPECT_EQ(value_of(summary, "Total VTS Transceiver Channels"), "0 / " + std::to_string(channels) + " ( 0 % )");
  }
}

TEST_F(Summaries, TheRegisterRowIsNamedByTheFamilysRegisters) {
  CURRENT_DEVICE const device;
  build().atom(CDB_ATOM_WYVREL_FF_ENUM, "r")->set_register_kind(CDB_REGISTER_KIND_LOGIC_CELL);
  RDB_SUMMARY_TABLE_OBJECT const* summary = write(CUT_SUMMARY_FIT, netlist());
  EXPECT_EQ(value_of(summary, RDB_TOTAL_REGISTERS), "1") << "Wyvrel has no VLRG registers";
  EXPECT_EQ(value_of(summary, RDB_TOTAL_DEDICATED_LOGIC_REGISTERS), "<no row>");
}

CUT_RPT_LOGIC_UTILIZATION needing(int needed, int used) {
  CUT_RPT_LOGIC_UTILIZATION figures;
  figures.m_alms_needed = needed;
  figures.m_alms_used = used;
  return figures;
}

TEST(CutSummaryLogicRow, CappedAtTheCapacityUnlessTheStageFailed) {
  struct CASE {
    bool failed;
    CUT_RPT_REPORT_MODE mode;
    int capacity;
    char const* text;
  } const cases[] = {
      {false, CUT_RPT_REPORT_MODE_ALMS_NEEDED, 10000, "10,000 / 10,000 ( 100 % )"},
      {true, CUT_RPT_REPORT_MODE_ALMS_NEEDED, 10000, "12,000 / 10,000 ( 120 % )"},
      {false, CUT_RPT_REPORT_MODE_ALMS_USED, 10000, "9,000 / 10,000 ( 90 % )"},
      {false, CUT_RPT_REPORT_MODE_ALMS_NEEDED, 0, "N/A"},
  };
  for (CASE const& c : cases) {
    std::unique_ptr<RDB_SUMMARY_TABLE_OBJECT> summary(rdb_create_summary_object("Fitter Summary"));
    DETAILS::create_logic_utilization_text(summary.get(), needing(12000, 9000), c.capacity, c.failed, false, c.mode);
    EXPECT_EQ(value_of(summary.get(), RDB_LOGIC_UTILIZATION_IN_ALMS), c.text) << c.failed << " " << c.mode;
    EXPECT_EQ(summary->get_gauges(), nullptr);
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(DETAILS::create_logic_utilization_text(nullptr, needing(1, 1), 1, false, false,
                                                                       CUT_RPT_REPORT_MODE_ALMS_NEEDED)),
            "summary != 0");
}

TEST(CutSummaryLogicRow, AnOldUsageRowIsRenamedInPlaceAndKeptWhenAsked) {
  std::unique_ptr<RDB_SUMMARY_TABLE_OBJECT> summary(rdb_create_summary_object("Fitter Summary"));
  rdb_set_summary_data(summary.get(), RDB_FAMILY, "Wyvrel");
  rdb_set_summary_data(summary.get(), RDB_TOTAL_LOGIC_USAGE, "old");
  rdb_set_summary_data(summary.get(), RDB_TOTAL_PINS, "1");
  DETAILS::create_logic_utilization_text(summary.get(), needing(5, 5), 10, false, true,
                                         CUT_RPT_REPORT_MODE_ALMS_NEEDED);
  EXPECT_EQ(value_of(summary.get(), RDB_TOTAL_LOGIC_USAGE), "old") << "kept";
  DETAILS::create_logic_utilization_text(summary.get(), needing(5, 5), 10, false, false,
                                         CUT_RPT_REPORT_MODE_ALMS_NEEDED);
  EXPECT_EQ(keys_of(summary.get()),
            (std::vector<std::string>{RDB_FAMILY, RDB_LOGIC_UTILIZATION_IN_ALMS, RDB_TOTAL_PINS}));
  EXPECT_EQ(value_of(summary.get(), RDB_LOGIC_UTILIZATION_IN_ALMS), "5 / 10 ( 50 % )");
  DETAILS::create_logic_utilization_text(summary.get(), needing(7, 7), 10, false, true,
                                         CUT_RPT_REPORT_MODE_ALMS_NEEDED);
  EXPECT_EQ(value_of(summary.get(), RDB_LOGIC_UTILIZATION_IN_ALMS), "5 / 10 ( 50 % )") << "kept";
}

// The clustering store is the process's and cannot be emptied again: the writer's logic
// row is shown in a child, first with the placer's locations alone, then with both.
int const l_logic_row_child = (register_child_process_body("summary_logic_row", [] {
                                 CHILD_COMPILATION child;
                                 RDB_FOLDER_OBJECT folder("Fitter");
                                 auto write = [&] { return child.write_fitter(folder); };
                                 EXPECT_EQ(value_of(write(), RDB_LOGIC_UTILIZATION_IN_ALMS), "<no row>")
                                     << "no locations, no logic row";
                                 CUT_RPT_ATOM_LOCATIONS::set_placer_stored_block_locations();
                                 rdb_set_summary_data(write(), RDB_LOGIC_UTILIZATION_IN_ALMS, "kept");
                                 EXPECT_EQ(value_of(write(), RDB_LOGIC_UTILIZATION_IN_ALMS), "kept");
                                 CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, false, false);
                                 EXPECT_NE(value_of(write(), RDB_LOGIC_UTILIZATION_IN_ALMS), "kept");
                                 std::printf("logic row: %s\n",
                                             value_of(write(), RDB_LOGIC_UTILIZATION_IN_ALMS).c_str());
                               }),
                               0);

TEST(CutSummaryLogicRow, TheWritersRowFollowsTheLocationSources) {
  PROGRAM_RESULT const result = run_child_process("summary_logic_row");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("logic row: "), std::string::npos) << result.output;
}

TEST(CutSummaryStats, FlagsOfTheDeviceAndKind) {
  CURRENT_DEVICE const device;
  DEV_DEVICE const* current = DMGR_UTILITY::get_current_device();
  // The part's PLL tables give it the general PLL element.
  EXPECT_EQ(DETAILS::get_stats_to_report(current, CUT_SUMMARY_FIT, DEV_FAMILY_WYVREL).to_string(),
            "ALE MEMORY RAM_COUNT MACS PLLS PINS GXB_RX_CH GXB_TX_CH VV_STYLE_PLLS");
  for (CUT_SUMMARY_TYPE type : {CUT_SUMMARY_POW, CUT_SUMMARY_GENERATE_PEV_FILE, CUT_SUMMARY_TRQ})
    EXPECT_EQ(DETAILS::get_stats_to_report(current, type, DEV_FAMILY_WYVREL).to_string(),
              "GXB_RX_CH GXB_TX_CH VV_STYLE_PLLS")
        << type;
  EXPECT_EQ(DETAILS::get_stats_to_report(nullptr, CUT_SUMMARY_FIT, DEV_FAMILY_WYVREL).to_string(), "PINS");

  give_element(DEV_ELEMENT_HBMC, 1);
  give_element(DEV_ELEMENT_ESRAM, 1);
  DETAILS::CUT_RPT_SUMMARY_RPT_STATS const wyvrel = DETAILS::get_stats_to_report(current, CUT_SUMMARY_FIT, DEV_FAMILY_WYVREL);
  EXPECT_TRUE(wyvrel.UIB);
  EXPECT_TRUE(wyvrel.ESRAM);
  EXPECT_EQ(wyvrel.to_string(), "ALE MEMORY RAM_COUNT MACS PLLS PINS GXB_RX_CH GXB_TX_CH VV_STYLE_PLLS")
      << "flags without labels";
  DETAILS::CUT_RPT_SUMMARY_RPT_STATS const freyamo = DETAILS::get_stats_to_report(current, CUT_SUMMARY_FIT, DEV_FAMILY_FREYAMO);
  EXPECT_FALSE(freyamo.UIB);
  EXPECT_TRUE(freyamo.ESRAM);
  EXPECT_FALSE(freyamo.GXB_RX_CH || freyamo.GXB_TX_CH || freyamo.VV_STYLE_PLLS);
  // A family without rules of its own: only the rows every family has (the writer warns).
  DETAILS::CUT_RPT_SUMMARY_RPT_STATS const none = DETAILS::get_stats_to_report(current, CUT_SUMMARY_FIT, DEV_FAMILY_INVALID);
  EXPECT_FALSE(none.UIB || none.ESRAM || none.PLLS || none.GXB_RX_CH || none.VV_RX_PMA);
  EXPECT_TRUE(none.PINS);
}

// The block-memory estimate library, loaded once per process: each case in a child.
void write_block_rams_row(char const* search_directory) {
  CHILD_COMPILATION child;
  // 32 x 2^9 + 16 x 2^10 bits: two blocks of 20480 bits.
  for (auto [width, address_width] : {std::pair{32u, 9u}, std::pair{16u, 10u}}) {
    CDB_ATOM_NODE* ram = child.build.atom(CDB_ATOM_WYVREL_RAM_ENUM, "ram" + std::to_string(width));
    EXPECT_TRUE(cga_current_interface()->set_uint_data(ram, CGA_UINT_DATA_WIDTH, width));
    EXPECT_TRUE(cga_current_interface()->set_uint_data(ram, CGA_UINT_ADDRESS_WIDTH, address_width));
  }
  if (search_directory) thr_drl_set_search_directory(search_directory);
  RDB_FOLDER_OBJECT folder("Fitter");
  std::printf("block RAMs: %s\n", value_of(child.write_fitter(folder), RDB_TOTAL_BLOCK_RAMS).c_str());
  std::printf("loaded: %d\n", thr_drl_is_loaded("comp_ruvex.dll"));
}

std::string const l_empty_dir = (std::filesystem::temp_directory_path() / "korvane-summary-no-ruvex").string();
std::string const l_probe_dir = (std::filesystem::temp_directory_path() / "korvane-summary-probe-ruvex").string();

int const l_estimate_children =
    (register_child_process_body("summary_estimate_beside_the_library", [] { write_block_rams_row(nullptr); }),
     register_child_process_body("summary_estimate_missing", [] { write_block_rams_row(l_empty_dir.c_str()); }),
     register_child_process_body("summary_estimate_without_entry", [] { write_block_rams_row(l_probe_dir.c_str()); }),
     0);

PROGRAM_RESULT run_with_directory(char const* child, std::string const& directory) {
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  PROGRAM_RESULT result = run_child_process(child);
  std::filesystem::remove_all(directory);
  return result;
}

TEST(CutSummaryBlockRamEstimate, TheLibraryBesideLibatomkitCountsTheBlocks) {
  PROGRAM_RESULT const result = run_child_process("summary_estimate_beside_the_library");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("block RAMs: 2 / "), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("loaded: 1"), std::string::npos) << result.output << "the first load is kept";
}

TEST(CutSummaryBlockRamEstimate, AMissingLibraryIsAnErrorAndTheSummaryGoesOn) {
  PROGRAM_RESULT const result = run_with_directory("summary_estimate_missing", l_empty_dir);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("cannot find libcomp_ruvex.so in " + l_empty_dir), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("block RAMs: 0 / "), std::string::npos) << result.output;
}

TEST(CutSummaryBlockRamEstimate, ALibraryWithoutTheEntryIsTheLoadersError) {
  std::filesystem::remove_all(l_probe_dir);
  std::filesystem::create_directories(l_probe_dir);
  std::filesystem::copy_file(KORVANE_LIB_DIR "/libdrl_probe.so", l_probe_dir + "/libcomp_ruvex.so");
  PROGRAM_RESULT const result = run_child_process("summary_estimate_without_entry");
  std::filesystem::remove_all(l_probe_dir);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("ruvex_wrapper_sys_get_meab_estimate"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("block RAMs: 0 / "), std::string::npos) << result.output;
}

}  // namespace

namespace {

char const k_expected_summaries[] = KORVANE_TEST_DATA "/rpt/stage_and_flow_summaries.txt";

// A small clustered design: LUTs and registers in one LAB, pins, a RAM and a PLL.
void build_fixture_design(NETLIST_BUILDER& n) {
  std::vector<CUT_RPT_BLOCK_LOCATION_FROM_VPR> blocks;
  for (int i = 0; i < 3; ++i) {
    CDB_ATOM_NODE* lut = n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "lut" + std::to_string(i));
    CDB_ATOM_NODE* ff = n.atom(CDB_ATOM_WYVREL_FF_ENUM, "ff" + std::to_string(i));
    ff->set_register_kind(CDB_REGISTER_KIND_LOGIC_CELL);
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(lut, DB_COMB_OUT), NETLIST_BUILDER::in(ff, DB_DATA_IN));
    blocks.push_back({static_cast<std::int32_t>(lut->get_id()), 0, 4 * i});
    blocks.push_back({static_cast<std::int32_t>(ff->get_id()), 0, 4 * i + 1});
  }
  for (int i = 0; i < 4; ++i) n.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pin" + std::to_string(i));
  add_ram_bits(n, 1536);
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(static_cast<int>(blocks.size()), blocks.data(), false,
                                                          false);
}

int const l_fixture_child = (register_child_process_body("summary_fixture_text", [] {
                               CHILD_COMPILATION child;
                               build_fixture_design(child.build);
                               auto* flow = new RDB_FOLDER_OBJECT("Flow");
                               auto* fitter = new RDB_FOLDER_OBJECT("Fitter");
                               rdb_get_report().add_object(flow);
                               rdb_get_report().add_object(fitter);
                               CUT_RPT_UTILITY report(&child.compilation.facade());
                               report.update_summaries(*flow, *fitter, CUT_SUMMARY_FIT, CUT_PROCESSING_SUCCESSFUL,
                                                       CUT_RPT_REPORT_MODE_ALMS_NEEDED, true);
                               std::ostringstream text;
                               rdb_write_text(text, rdb_get_report());
                               EXPECT_EQ(text.str(), read_file_text(k_expected_summaries)) << "written:\n"
                                                                                          << text.str();
                               std::string error;
                               std::unique_ptr<RDB_OBJECT> const back = rdb_from_text(text.str(), &error);
                               ASSERT_NE(back, nullptr) << error;
                               EXPECT_EQ(rdb_to_text(*back), text.str());
                             }),
                             0);

TEST(CutSummaryText, TheFitterAndFlowSummariesOfAFixtureDesign) {
  PROGRAM_RESULT const result = run_child_process("summary_fixture_text");
  EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace

namespace {

// The loader looks beside the code of libatomkit (here the test program) unless the host
// chose a directory.
TEST(CutLibraryDirectory, TheLoaderLooksBesideTheLibraryUnlessTold) {
  EXPECT_EQ(std::filesystem::path(cut_library_directory()), std::filesystem::canonical(KORVANE_BIN_DIR));
  std::string const saved = thr_drl_get_search_directory();
  thr_drl_set_search_directory("");
  cut_default_loader_search_directory();
  EXPECT_EQ(thr_drl_get_search_directory(), cut_library_directory());
  thr_drl_set_search_directory("/elsewhere");
  cut_default_loader_search_directory();
  EXPECT_EQ(thr_drl_get_search_directory(), "/elsewhere");
  thr_drl_set_search_directory(saved);
}

}  // namespace
