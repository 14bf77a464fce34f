/*
 * Exercises CUT_DU_HSSI_PMA_UTIL, which derives supply rails, power modes, data rates and
 * permitted voltages for transceiver atoms and stores some of them in the atoms' parameters. Most
 * tests select a device, build atoms in a CHANNELS netlist, call the utility and read parameters
 * back through the global CGA interface. A buffer finds its PLL, clock block or pad through the
 * channel clusters, so these must be registered before a rate or a pad's assignment is asked for.
 * The later tests chain the steps: rate, protocol, speed grade and link go to a rule file, and the
 * power modes it answers become voltages.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_debug_output.h"
#include "cut_du_hssi_pma_util_sys.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/cdb_hssi_enums.h"
#include "hdb/hdb_option.h"
#include "internal_error_catcher.h"
#include "pma_fixture.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "numbered_name.h"

namespace {

using pma_fixture::CHANNELS;
using pma_fixture::written;

// The integer parameter's value; -1 when it was never written.
int written_int(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM id) {
  int value = -1;
  // The written flag is asked first, so that -1 reports an absent value and not whatever a read
  // would deliver. The rails read through this helper are positive millivolts, which keeps -1 free
  // for that use.
  if (!cga_current_interface()->is_written(atom, CGA_KIND_INT, id)) return -1;
  cga_current_interface()->get_int_data(atom, id, &value);
  return value;
}

// The bit vector's bits, bit 0 first; empty when it was never written.
std::string written_bits(CDB_ATOM_NODE const* atom, CGA_BITVEC_DATA_ENUM id) {
  KTL_BOOL_VECTOR bits;
  if (!cga_current_interface()->is_written(atom, CGA_KIND_BITVEC, id)) return "";
  cga_current_interface()->get_bitvec_data(atom, id, &bits);
  std::string text;
  for (unsigned i = 0; i < bits.size(); ++i) text += bits.get(i) ? '1' : '0';
  return text;
}

// The 12-bit text of a voltage, bit 0 first.
std::string rail_bits(unsigned millivolts) {
  std::string text;
  // Bit i is shifted to the bottom and tested, so the lowest bit comes first. For example 900 is
  // 512 + 256 + 128 + 4, which sets bits 2, 7, 8 and 9 and gives "001000011100". Bits above 11 are
  // dropped, so the text is exact only below 4096.
  for (unsigned i = 0; i < 12; ++i) text += (millivolts >> i) & 1u ? '1' : '0';
  return text;
}

// Works on the supply description of the current device, so a device must be selected before the
// call. The order of the list matters, because the tests expect a power mode to be the position of
// its voltage. A failed ASSERT leaves this helper only; the calling test runs on with the failure
// recorded.
void set_valid_voltages(DEV_POWER_SUPPLY_ENUM supply, std::vector<int> const& millivolts) {
  DEV_POWER_SUPPLY_DESC* desc =
      DMGR_UTILITY::get_current_device()->get_power_supply_info()->get_power_supply_desc(supply);
  ASSERT_NE(desc, nullptr);
  desc->set_vec_int_data(DEV_POWER_SUPPLY_DESC_VEC_INT_VALID_VOLTAGES, millivolts);
}

// The text carries its own unit, so one helper serves both clock frequencies in MHz and data rates
// in Mbps.
void set_time(CDB_ATOM_NODE* atom, CGA_TIME_DATA_ENUM id, char const* text) {
  ASSERT_TRUE(cga_current_interface()->set_time_data(atom, id, BIG_TIME(text).to_cga_time_value()));
}

void set_enum(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) {
  ASSERT_TRUE(cga_current_interface()->set_enum_data(atom, id, value));
}

TEST(CutDuHssiPmaPower, SupplyRailsOfBuffersAndPlls) {
  CURRENT_DEVICE const device("DUS-M941-U484-I6");
  CHANNELS net;
  CDB_ATOM_NODE* rx = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "rx");
  CDB_ATOM_NODE* tx = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "tx");
  CDB_ATOM_NODE* lc = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_LC_PLL_ENUM, "lc");
  CDB_ATOM_NODE* cdr = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM, "cdr");
  // Rails are set without looking at channels, so this test gets by with no cluster utility.
  CUT_DU_HSSI_PMA_UTIL const util(nullptr);

  // The rows run in order on shared atoms and are not independent. The last one names a supply
  // that writes nothing and finds the 1030 stored by the row before it; placed ahead of that row,
  // it would read -1.
  struct CASE {
    DEV_POWER_SUPPLY_ENUM supply;
    CDB_ATOM_NODE* atom;
    CGA_INT_DATA_ENUM param;
    int expected;  // -1: left alone
  } const cases[] = {
      {DEV_POWER_SUPPLY_VCCET, tx, CGA_INT_PM_POWER_RAIL_ET, 1030},
      {DEV_POWER_SUPPLY_VCCET, lc, CGA_INT_PM_POWER_RAIL_ET, 1030},
      {DEV_POWER_SUPPLY_VCCET, rx, CGA_INT_PM_POWER_RAIL_ET, -1},
      {DEV_POWER_SUPPLY_VCCER, rx, CGA_INT_PM_POWER_RAIL_ER, 1030},
      {DEV_POWER_SUPPLY_VCCER, tx, CGA_INT_PM_POWER_RAIL_ER, -1},
      {DEV_POWER_SUPPLY_VCCEHT, rx, CGA_INT_PM_POWER_RAIL_EHT, 1030},
      {DEV_POWER_SUPPLY_VCCEHT, tx, CGA_INT_PM_POWER_RAIL_EHT, 1030},
      {DEV_POWER_SUPPLY_VCCEH, tx, CGA_INT_PM_POWER_RAIL_EHT, 1030},  // the VCCEHT row's value stays
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(std::to_string(c.supply) + " " + c.atom->get_instance_name()->get_short_hpath());
    // The call answers true even for a rail the atom does not have. The return value therefore
    // does not tell whether anything was written, and the parameter is read back to find out.
    EXPECT_TRUE(util.set_power_supply_voltage_param_for_hssi_atom(c.atom, c.supply, 1030));
    EXPECT_EQ(written_int(c.atom, c.param), c.expected);
  }
  EXPECT_TRUE(util.set_vccet_param_for_hssi_atom(cdr, 900));  // a CDR PLL has no VCCET rail
  EXPECT_EQ(written_int(cdr, CGA_INT_PM_POWER_RAIL_ET), -1);

  // A locked atom keeps a value already stored; another value is the internal error.
  rx->set_modifiable(false);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_vccer_param_for_hssi_atom(rx, 1030)), "");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_vccer_param_for_hssi_atom(rx, 900)),
            "Unable to set CGA_INT_PM_POWER_RAIL_ER parameter in KHD mode");
  // The refused 900 leaves the value stored by the table above.
  EXPECT_EQ(written_int(rx, CGA_INT_PM_POWER_RAIL_ER), 1030);
  // Both rails of tx hold 1030 from the table, so 900 is a change in each case and each setter
  // raises the error that names its own parameter.
  tx->set_modifiable(false);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_vccet_param_for_hssi_atom(tx, 900)),
            "Unable to set CGA_INT_PM_POWER_RAIL_ET parameter in KHD mode");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_vcceht_param_for_hssi_atom(tx, 900)),
            "Unable to set CGA_INT_PM_POWER_RAIL_EHT parameter in KHD mode");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_power_supply_voltage_param_for_hssi_atom(nullptr, DEV_POWER_SUPPLY_VCCET, 900)),
            "atom != NULL");
}

// In the list {900, 1030, 1100} a voltage of 1100 gives mode 2 and 1030 gives mode 1. An unlisted
// voltage or the other supply stores nothing, although the call still returns true.
TEST(CutDuHssiPmaPower, PowerModeIsTheVoltagesIndexOnDuskavelGenerationDevices) {
  for (char const* part : {"DUS-M941-U484-I6", "OMB-X2-F780-C6"}) {
    SCOPED_TRACE(part);
    CURRENT_DEVICE const device(part);
    set_valid_voltages(DEV_POWER_SUPPLY_VCCER, {900, 1030, 1100});
    // Both supplies get the same list, so when the VCCET call below is ignored, the supply is the
    // reason and not an unlisted voltage.
    set_valid_voltages(DEV_POWER_SUPPLY_VCCET, {900, 1030, 1100});
    CHANNELS net;
    CDB_ATOM_NODE* cdr = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM, "cdr");
    CDB_ATOM_NODE* rx = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "rx");
    CDB_ATOM_NODE* other = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM, "other");
    CUT_DU_HSSI_PMA_UTIL const util(nullptr);
    EXPECT_TRUE(util.set_power_mode_param_for_hssi_atom(cdr, DEV_POWER_SUPPLY_VCCER, 1100));
    EXPECT_TRUE(util.set_power_mode_param_for_hssi_atom(rx, DEV_POWER_SUPPLY_VCCER, 1030));
    EXPECT_TRUE(util.set_power_mode_param_for_hssi_atom(other, DEV_POWER_SUPPLY_VCCER, 1200));  // not listed
    EXPECT_TRUE(util.set_power_mode_param_for_hssi_atom(other, DEV_POWER_SUPPLY_VCCET, 900));   // VCCER only
    EXPECT_EQ(written(cdr, CGA_ENUM_POWER_MODE), 2);
    EXPECT_EQ(written(rx, CGA_ENUM_POWER_MODE), 1);
    EXPECT_EQ(written(other, CGA_ENUM_POWER_MODE), -1);

    other->set_modifiable(false);
    // 900 is listed at index 0, so a write would show up as 0 instead of -1. The locked atom is
    // skipped quietly here, whereas the rail setters raise an error when a locked atom would have
    // to change.
    EXPECT_TRUE(util.set_abstract_power_mode_param_for_hssi_atom(other, DEV_POWER_SUPPLY_VCCER, 900));
    EXPECT_EQ(written(other, CGA_ENUM_POWER_MODE), -1);
    // The fourth entry makes 1200 a listed voltage at index 3. No power mode belongs to that
    // index, so being listed is not enough and the call ends in an error.
    set_valid_voltages(DEV_POWER_SUPPLY_VCCER, {900, 1030, 1100, 1200});
    EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_abstract_power_mode_param_for_hssi_atom(cdr, DEV_POWER_SUPPLY_VCCER, 1200)),
              "Unknown power mode");
    EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_power_rail_for_hssi_atom(cdr, DEV_POWER_SUPPLY_VCCER, 900)),
              "family_enum == DEV_FAMILY_WYVREL");
  }
  // The device object of the loop has gone out of scope, which leaves no current device. The
  // general setter then does nothing, while the abstract one insists on a known family.
  CHANNELS net;
  CDB_ATOM_NODE* cdr = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM, "cdr");
  CUT_DU_HSSI_PMA_UTIL const util(nullptr);
  EXPECT_TRUE(util.set_power_mode_param_for_hssi_atom(cdr, DEV_POWER_SUPPLY_VCCER, 900));  // no device: nothing
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_abstract_power_mode_param_for_hssi_atom(cdr, DEV_POWER_SUPPLY_VCCER, 900)),
            "family_enum == DEV_FAMILY_DUSKAVEL || family_enum == DEV_FAMILY_OMBRISK10GX || family_enum == "
            "DEV_FAMILY_WYVREL");
}

// Members are initialised in the order they are declared, so the device is current before the
// first atom is created. The constructor body runs after all of them and can therefore reach the
// supply descriptions of that device.
class CutDuHssiPmaWyvrel : public testing::Test {
 protected:
  CutDuHssiPmaWyvrel() {
    // 4096 has to be listed, because an unlisted voltage is skipped without an error and the width
    // check would not be reached. It is 2 to the power 12, the first value that needs a thirteenth
    // bit.
    set_valid_voltages(DEV_POWER_SUPPLY_VCCET, {900, 1030, 4096});
    set_valid_voltages(DEV_POWER_SUPPLY_VCCER, {900, 1030});
  }

  CURRENT_DEVICE const device{"WYV-A5-F484-C6"};
  CHANNELS net;
  CDB_ATOM_NODE* tx = net.atom(CDB_ATOM_WYVREL_HSSI_PX_PMA_TX_BUF_ENUM, "tx");
  CDB_ATOM_NODE* rx = net.atom(CDB_ATOM_WYVREL_HSSI_PX_PMA_RX_BUF_ENUM, "rx");
  CDB_ATOM_NODE* lc = net.atom(CDB_ATOM_WYVREL_HSSI_PX_PMA_LC_PLL_ENUM, "lc");
  CDB_ATOM_NODE* fpll = net.atom(CDB_ATOM_WYVREL_CMU_FPLL_ENUM, "fpll");
  CDB_ATOM_NODE* cdr = net.atom(CDB_ATOM_WYVREL_HSSI_PMA_CDR_PLL_ENUM, "cdr");
  CUT_DU_HSSI_PMA_UTIL const util{nullptr};
};

// On this family the general setter stores the millivolts themselves as a bit vector, not their
// position in the list. Each kind of atom that has a rail keeps it in a parameter of its own.
TEST_F(CutDuHssiPmaWyvrel, PowerModeIsTheVoltageInThePowerRail) {
  EXPECT_TRUE(util.set_power_mode_param_for_hssi_atom(tx, DEV_POWER_SUPPLY_VCCET, 900));
  EXPECT_EQ(written_bits(tx, CGA_BITVEC_PM_PX_TX_PATH_POWER_RAIL_ET), rail_bits(0x384));
  EXPECT_TRUE(util.set_power_mode_param_for_hssi_atom(lc, DEV_POWER_SUPPLY_VCCET, 1030));
  EXPECT_EQ(written_bits(lc, CGA_BITVEC_PM_LC_PLL_POWER_RAIL_ET), "011000000010");  // bits 1, 2 and 10
  EXPECT_TRUE(util.set_power_mode_param_for_hssi_atom(fpll, DEV_POWER_SUPPLY_VCCET, 900));
  EXPECT_EQ(written_bits(fpll, CGA_BITVEC_CMU_FPLL_POWER_RAIL_ET), rail_bits(900));
  EXPECT_TRUE(util.set_power_mode_param_for_hssi_atom(rx, DEV_POWER_SUPPLY_VCCER, 1030));
  EXPECT_EQ(written_bits(rx, CGA_BITVEC_PM_PX_RX_PATH_POWER_RAIL_ER), rail_bits(1030));
  // Not listed, another supply's rail, or a kind without a rail: nothing.
  EXPECT_TRUE(util.set_power_rail_for_hssi_atom(lc, DEV_POWER_SUPPLY_VCCET, 950));
  EXPECT_TRUE(util.set_power_rail_for_hssi_atom(tx, DEV_POWER_SUPPLY_VCCER, 900));
  EXPECT_TRUE(util.set_power_mode_param_for_hssi_atom(cdr, DEV_POWER_SUPPLY_VCCET, 900));
  EXPECT_EQ(written_bits(lc, CGA_BITVEC_PM_LC_PLL_POWER_RAIL_ET), "011000000010");
  EXPECT_EQ(written_bits(tx, CGA_BITVEC_PM_PX_TX_PATH_POWER_RAIL_ET), rail_bits(0x384));
  EXPECT_EQ(written(cdr, CGA_ENUM_PM_CDR_PLL_POWER_MODE), -1);
}

TEST_F(CutDuHssiPmaWyvrel, AVoltageBeyondTwelveBitsIsRefused) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_power_rail_for_hssi_atom(tx, DEV_POWER_SUPPLY_VCCET, 4096)),
            "Voltage 4096 mV does not fit the 12-bit power rail");
  // The check comes before the write: the rail is still unwritten. Cut to its low twelve bits,
  // 4096 would have been stored as zero.
  EXPECT_EQ(written_bits(tx, CGA_BITVEC_PM_PX_TX_PATH_POWER_RAIL_ET), "");
}

// The abstract setter stores the position in the list of valid voltages, so 1030 becomes 1 and 900
// becomes 0. The receive buffer takes the mode in two parameters, and both are checked.
TEST_F(CutDuHssiPmaWyvrel, AbstractPowerModesByKind) {
  EXPECT_TRUE(util.set_abstract_power_mode_param_for_hssi_atom(cdr, DEV_POWER_SUPPLY_VCCET, 1030));
  EXPECT_TRUE(util.set_abstract_power_mode_param_for_hssi_atom(rx, DEV_POWER_SUPPLY_VCCER, 1030));
  EXPECT_TRUE(util.set_abstract_power_mode_param_for_hssi_atom(tx, DEV_POWER_SUPPLY_VCCET, 900));
  EXPECT_EQ(written(cdr, CGA_ENUM_PM_CDR_PLL_POWER_MODE), 1);
  EXPECT_EQ(written(rx, CGA_ENUM_PM_PX_RX_PATH_POWER_MODE), 1);
  EXPECT_EQ(written(rx, CGA_ENUM_PM_RX_BUF_POWER_MODE), 1);
  EXPECT_EQ(written(tx, CGA_ENUM_PM_PX_TX_PATH_POWER_MODE), 0);
  struct CASE {
    CDB_ATOM_TYPE type;
    CGA_ENUM_DATA_ENUM param;
  } const cases[] = {
      {CDB_ATOM_WYVREL_CMU_FPLL_ENUM, CGA_ENUM_CMU_FPLL_POWER_MODE},
      {CDB_ATOM_WYVREL_HSSI_PX_PMA_LC_PLL_ENUM, CGA_ENUM_PM_LC_PLL_POWER_MODE},
      {CDB_ATOM_WYVREL_HSSI_PX_PMA_RX_DFE_ENUM, CGA_ENUM_PM_RX_DFE_POWER_MODE},
      {CDB_ATOM_WYVREL_HSSI_PMA_RX_ODI_ENUM, CGA_ENUM_PM_RX_ODI_POWER_MODE},
      {CDB_ATOM_WYVREL_HSSI_PMA_RX_SD_ENUM, CGA_ENUM_PM_RX_SD_POWER_MODE},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.type);
    CDB_ATOM_NODE* atom = net.atom(c.type, numbered("atom", c.type));
    // This call is not the one that fills the parameter checked below. On this family it goes to
    // the rail, if the kind has one, and the abstract call stores the mode.
    EXPECT_TRUE(util.set_power_mode_param_for_hssi_atom(atom, DEV_POWER_SUPPLY_VCCET, 1030));
    EXPECT_TRUE(util.set_abstract_power_mode_param_for_hssi_atom(atom, DEV_POWER_SUPPLY_VCCET, 1030));
    EXPECT_EQ(written(atom, c.param), 1);
  }
}

// Each text is split at the equals sign, trimmed and put in lower case, so "  Pre  =  Tap 1  "
// becomes pre with the value "tap 1". The first value of a name wins: a repeated 25 is accepted
// silently, while 30 brings the warning. The texts "x=1", "novalue" and "=5" give no entry, but
// "emph=" gives one with an empty value.
TEST(CutDuHssiPmaAssignments, TransceiverParameterAssignmentsParsedPerAtom) {
  CHANNELS net;
  CDB_ATOM_NODE* rx = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "rx");
  CDB_ATOM_NODE* quiet = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "quiet");
  for (char const* value : {"vod = 25", "VOD=25", "vod=30", "x=1", "  Pre  =  Tap 1  ", "emph=", "novalue", "=5"})
    net.assign(ACF_VARIABLE_HSSI_PARAMETER, value, "rx");
  CUT_DU_HSSI_PMA_UTIL const util(nullptr);
  // The quiet atom starts with an old entry and has no assignment. Finding its map empty
  // afterwards shows that a call replaces what was stored for the atom and does not add to it.
  CUT_DU_HSSI_PMA_UTIL::XCVR_PARAM_ASSIGNMENTS assignments{{quiet, {{"old", "entry"}}}};
  std::string const out = stdout_of([&] {
    util.get_xcvr_param_assignment(rx, assignments);
    util.get_xcvr_param_assignment(quiet, assignments);
  });
  EXPECT_EQ(assignments[rx], (std::map<std::string, std::string>{{"vod", "25"}, {"pre", "tap 1"}, {"emph", ""}}));
  EXPECT_TRUE(assignments[quiet].empty());
  EXPECT_EQ(out,
            "Critical Warning (18814): Parameter assignment \"vod\" is found with multiple values on \"rx\". Using value "
            "\"25\" and ignoring \"30\".\n");
  CUT_DU_HSSI_PMA_UTIL::STRING_OPTIONS options;
  util.get_multi_string_options(rx, ACF_VARIABLE_HSSI_PARAMETER, options);
  // The raw options come back for all eight texts, including those the parser made no entry for,
  // and each of them carries the matched flag by now.
  ASSERT_EQ(options.size(), 8u);
  for (auto const* option : options) EXPECT_TRUE(option->test_flag(HDB_ASSIGNMENT::FLAG_MATCHED));

  // The primary output term's options come first; the list is appended to.
  CDB_ATOM_NODE* cell = net.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "cell");
  net.named_output(cell, DB_COMB_OUT, "cell_out");
  net.assign(ACF_VARIABLE_HSSI_PARAMETER, "own=1", "cell");
  net.assign(ACF_VARIABLE_HSSI_PARAMETER, "term=2", "cell_out");
  util.get_multi_string_options(cell, ACF_VARIABLE_HSSI_PARAMETER, options);
  // The eight options of rx are still at the front, so the two found for the cell land at indexes
  // 8 and 9.
  ASSERT_EQ(options.size(), 10u);
  EXPECT_EQ(options[8]->get_value_text(), "term=2");
  EXPECT_EQ(options[9]->get_value_text(), "own=1");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_xcvr_param_assignment(nullptr, assignments)), "atom");
}

// The atom's own assignment is preferred, and the pad is reached through the channel cluster only
// when there is none. For the receive link rx has nothing of its own, so the pad's SR is found;
// for the transmit link both have one and MR wins over the pad's LR. An atom with neither an
// assignment nor a cluster gets null.
TEST(CutDuHssiPmaAssignments, AnAssignmentOfTheAtomElseOfItsPad) {
  CHANNELS net;
  CHANNELS::PIN pin = net.input("rx_pad");
  CDB_ATOM_NODE* rx = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "rx");
  CDB_ATOM_NODE* lonely = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "lonely");
  net.clusters.cluster(HINF_CLUSTER_TYPE_RX_CHANNEL, {rx, pin.buffer});
  net.assign(ACF_VARIABLE_XCVR_RX_LINK, "SR", "rx_pad");
  net.assign(ACF_VARIABLE_XCVR_TX_LINK, "MR", "rx");
  net.assign(ACF_VARIABLE_XCVR_TX_LINK, "LR", "rx_pad");
  CUT_DU_HSSI_PMA_UTIL const util(&net.clusters);
  HDB_OPTION const* from_pad = util.get_xcvr_ksf_assignment(rx, ACF_VARIABLE_XCVR_RX_LINK);
  HDB_OPTION const* own = util.get_xcvr_ksf_assignment(rx, ACF_VARIABLE_XCVR_TX_LINK);
  ASSERT_NE(from_pad, nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(from_pad->get_value_text(), "SR");
  EXPECT_EQ(own->get_value_text(), "MR");
  EXPECT_EQ(util.get_xcvr_ksf_assignment(lonely, ACF_VARIABLE_XCVR_RX_LINK), nullptr);
}

// A receive channel (buffer, CDR PLL, receive PMA) and a transmit channel (buffer and
// its clock generation block) of a Duskavel device.
class CutDuHssiPmaRates : public testing::Test {
 protected:
  CutDuHssiPmaRates() {
    net.clusters.cluster(HINF_CLUSTER_TYPE_RX_CHANNEL, {rx, cdr, rx_pma});
    net.clusters.cluster(HINF_CLUSTER_TYPE_TX_CHANNEL, {tx, cgb});
    // The PLL stores a clock and not a rate. Two bits are counted for each cycle, so 5156.25 MHz
    // stands for 10312.50 Mbps. The clock generation block below stores its rate directly.
    set_time(cdr, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, "5156.25 MHz");
    set_time(cgb, CGA_TIME_PM_CGB_DATARATE, "6250 Mbps");
  }

  CURRENT_DEVICE const device{"DUS-M941-U484-I6"};
  CHANNELS net;
  CDB_ATOM_NODE* rx = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "rx");
  CDB_ATOM_NODE* cdr = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM, "cdr", DEV_ELEMENT_HSSI_PMA_CDR_PLL);
  // The element kind makes this atom the receive PMA of the channel; by its type it is only a
  // logic cell.
  CDB_ATOM_NODE* rx_pma = net.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "rx_pma", DEV_ELEMENT_HSSI_PMA_RX_DESER);
  CDB_ATOM_NODE* tx = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "tx", DEV_ELEMENT_HSSI_PMA_TX_BUF);
  CDB_ATOM_NODE* cgb = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_CGB_ENUM, "cgb", DEV_ELEMENT_HSSI_PMA_TX_CGB);
  // Built before the constructor body registers the clusters. This works because the utility is
  // handed the address of the cluster object and looks channels up when it is called. As net is
  // declared earlier, it also outlives the utility.
  CUT_DU_HSSI_PMA_UTIL const util{&net.clusters};
};

// The tier grows with the data rate: up to and including 11300 Mbps it is 0, up to and including
// 17400 Mbps it is 1, and above that 2. Several values sit on a limit or just beside it, so a
// change in how the limits are compared would show.
TEST_F(CutDuHssiPmaRates, PllRatesAndTiers) {
  CDB_ATOM_NODE* lc = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_LC_PLL_ENUM, "lc");
  CDB_ATOM_NODE* fpll = net.atom(CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM, "fpll");
  CDB_ATOM_NODE* mcgb = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CGB_MASTER_ENUM, "mcgb");
  set_time(fpll, CGA_TIME_CMU_FPLL_DATARATE, "11300.004 Mbps");  // normalised to 11300.00: tier 0
  // A hundredth above the limit survives the rounding to two decimals, so this rate is already
  // tier 2, unlike the 0.004 dropped from the rate before it.
  set_time(mcgb, CGA_TIME_PM_CGB_MASTER_DATARATE, "17400.01 Mbps");
  EXPECT_EQ(util.get_data_rate_from_hssi_pll(fpll).to_string(2), "11300.00 Mbps");
  EXPECT_EQ(util.allow_low_power_vccer_vccet_for_hssi_atom(fpll), 0u);
  EXPECT_EQ(util.get_data_rate_from_hssi_mcgb(mcgb).to_string(2), "17400.01 Mbps");
  EXPECT_EQ(util.allow_low_power_vccer_vccet_for_hssi_atom(mcgb), 2u);
  EXPECT_TRUE(util.solve_power_mode(mcgb).empty());

  // The limit is taken when a utility is constructed. The fixture's util predates this setting and
  // keeps 17400, while the one built next uses 18000, so 17500 Mbps is tier 2 for the first and
  // tier 1 for the second. Building that second utility ahead of the setting would lose the
  // difference.
  CFG_TEST_VALUE const medium("max_data_rate_for_du_medium_power", "18000");
  CUT_DU_HSSI_PMA_UTIL const higher(nullptr);
  struct CASE {
    char const* frequency;
    char const* rate;
    unsigned tier;
    unsigned tier_below_18000;
  } const cases[] = {
      {"3125 MHz", "6250.00 Mbps", 0, 0},
      {"5650 MHz", "11300.00 Mbps", 0, 0},
      {"8700 MHz", "17400.00 Mbps", 1, 1},
      {"8750 MHz", "17500.00 Mbps", 2, 1},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.frequency);
    set_time(lc, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, c.frequency);
    EXPECT_EQ(util.get_data_rate_from_hssi_pll(lc).to_string(2), c.rate);
    EXPECT_EQ(util.allow_low_power_vccer_vccet_for_hssi_atom(lc), c.tier);
    EXPECT_EQ(higher.allow_low_power_vccer_vccet_for_hssi_atom(lc), c.tier_below_18000);
  }
  // The last row left the PLL at 17500 Mbps, which is tier 2, and still all three modes are
  // listed. The tier does not shorten this list.
  EXPECT_EQ(util.solve_power_mode(lc), (std::vector<std::string>{"LOW_POWER", "MID_POWER", "HIGH_PERF"}));

  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_data_rate_from_hssi_mcgb(lc)), "basic_type == CDB_ATOM_HSSI_PMA_CGB_MASTER_ENUM");
  // Only the first condition of a longer check text is compared; 34 characters reach just past its
  // closing bracket.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_data_rate_from_hssi_pll(rx)).substr(0, 34), "(basic_type == CDB_ATOM_PLL_ENUM) ");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_data_rate_from_hssi_buffer(lc)),
            "(basic_type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM) || (basic_type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.allow_low_power_vccer_vccet_for_hssi_atom(rx_pma)), "Unsupported HSSI atom type");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_data_rate_from_hssi_pll(nullptr)), "atom != NULL");
}

// A receive buffer takes twice the clock of the CDR PLL in its channel, so 5156.25 MHz gives
// 10312.50 Mbps. A transmit buffer takes the rate of its clock generation block unchanged.
TEST_F(CutDuHssiPmaRates, BufferRatesFromTheirChannels) {
  EXPECT_EQ(util.get_data_rate_from_hssi_buffer(rx).to_string(2), "10312.50 Mbps");
  EXPECT_EQ(util.get_data_rate_from_hssi_buffer(tx).to_string(2), "6250.00 Mbps");
  EXPECT_EQ(util.allow_low_power_vccer_vccet_for_hssi_atom(tx), 0u);

  // The CDR PLL of the other element kind; a channel without a receive PMA; no channel.
  CDB_ATOM_NODE* older = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "older");
  CDB_ATOM_NODE* older_cdr = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM, "older_cdr", DEV_ELEMENT_HSSI_CDR_PLL);
  CDB_ATOM_NODE* older_pma = net.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "older_pma", DEV_ELEMENT_HSSI_PMA_RX_DESER);
  set_time(older_cdr, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, "1250 MHz");
  net.clusters.cluster(HINF_CLUSTER_TYPE_RX_CHANNEL, {older, older_cdr, older_pma});
  CDB_ATOM_NODE* pmaless = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "pmaless");
  net.clusters.cluster(HINF_CLUSTER_TYPE_RX_CHANNEL,
                       {pmaless, net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM, "lone_cdr", DEV_ELEMENT_HSSI_PMA_CDR_PLL)});
  CDB_ATOM_NODE* alone = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "alone");
  EXPECT_EQ(util.get_data_rate_from_hssi_buffer(older).to_string(2), "2500.00 Mbps");
  EXPECT_EQ(util.get_data_rate_from_hssi_buffer(pmaless).to_string(2), "0.00 Mbps");
  // A buffer outside any channel is no error: its rate is zero. The same holds for a utility built
  // without clusters, so a caller has to reckon with zero as an answer.
  EXPECT_EQ(util.get_data_rate_from_hssi_buffer(alone).to_string(2), "0.00 Mbps");
  CUT_DU_HSSI_PMA_UTIL const without(nullptr);
  EXPECT_EQ(without.get_data_rate_from_hssi_buffer(rx).to_string(2), "0.00 Mbps");

  // The clock generation block still holds 6250 Mbps, but idle support on the buffer overrides it
  // and the rate becomes zero.
  ASSERT_TRUE(cga_current_interface()->set_bool_data(tx, CGA_BOOL_ENABLE_IDLE_TX_CHANNEL_SUPPORT, true));
  EXPECT_EQ(util.get_data_rate_from_hssi_buffer(tx).to_string(2), "0.00 Mbps");
  // This fixture names no rule file, and asking the solver without one ends in an error. The three
  // modes of an idle channel are therefore given without the solver.
  EXPECT_EQ(util.solve_power_mode(tx), (std::vector<std::string>{"LOW_POWER", "MID_POWER", "HIGH_PERF"}));
}

TEST_F(CutDuHssiPmaRates, DebugLinesNameTheRates) {
  CFG_TEST_VALUE const debug("cut_du_hssi_pma_util_debug", "on");
  CUT_DEBUG_OUTPUT const lines;
  // A separate utility is built once the debug setting is on, since the fixture's was made before
  // it. The PLL is reported ahead of the buffer, whose rate is derived from it.
  CUT_DU_HSSI_PMA_UTIL const talking(&net.clusters);
  std::string const out = stdout_of([&] { talking.get_data_rate_from_hssi_buffer(rx); });
  EXPECT_NE(out.find("Debug (CUT): ^^^^^ Data Rate for cdr is 10312.50 Mbps\n"
                     "Debug (CUT): ^^^^^ Data Rate for rx is 10312.50 Mbps\n"),
            std::string::npos)
      << out;
}

// Every rule whose condition holds contributes one answer, and a rule without a condition holds
// for any input. A receive buffer at 10312500000 bits per second with e2, basic_rx and sr meets
// all three power_mode rules. It meets just the first channel rule, as the second asks for lr;
// with lr both channel rules hold and the question gets two answers.
char const RULES[] = R"(ruleset s3_default
devices DUS-M941
block pm_rx_path
text prot_mode speed_grade link power_mode xcdr_deser.xcdr.requires_gt_capable_channel
int datarate_bps
rule power_mode = high_perf
rule power_mode = low_power if datarate_bps <= 11300000000 and speed_grade = e2
rule power_mode = high_perf if prot_mode = basic_rx and link = sr
rule xcdr_deser.xcdr.requires_gt_capable_channel = TRUE if datarate_bps > 10000000000
rule xcdr_deser.xcdr.requires_gt_capable_channel = TRUE if datarate_bps > 10000000000 and link = lr
end
block pm_tx_path
text prot_mode speed_grade link power_mode
int datarate_bps
rule power_mode = MID_POWER if prot_mode = pcie_gen3_tx and link = lr and datarate_bps = 6250000000
end
)";

class CutDuHssiPmaSolver : public CutDuHssiPmaRates {
 protected:
  CutDuHssiPmaSolver() {
    dir.write("pma.rules", RULES);
    set_enum(rx, CGA_ENUM_PM_SPEED_GRADE, CDB_PM_SPEED_GRADE_E2);
    set_enum(rx, CGA_ENUM_LINK_RX, CDB_PM_RX_LINK_SR);
    set_enum(rx, CGA_ENUM_XRX_PATH_PROT_MODE, CDB_PM_RX_PATH_PROT_MODE_BASIC_RX);
    set_enum(tx, CGA_ENUM_XTX_PATH_PROT_MODE, CDB_PM_TX_PATH_PROT_MODE_PCIE_GEN3_TX);
  }

  TEMP_DIR dir;
  // The path comes from dir, which must therefore be declared first. The setting is in place
  // before the constructor body writes the file and after the base class has built util; both are
  // fine because the rules are loaded by a solve call.
  CFG_TEST_VALUE const rules{"constra_rules_file", dir.file("pma.rules")};
  CUT_DEBUG_OUTPUT const lines;
};

TEST_F(CutDuHssiPmaSolver, ABuffersPowerModesInTheSolversOrder) {
  std::vector<std::string> modes;
  std::string const out = stdout_of([&] { modes = util.solve_pma_buf_power_mode(rx); });
  // The result keeps the order of the rules and their duplicates, whereas the debug text names
  // each mode once. That text also shows the rate in bits per second, so 10312.50 Mbps appears as
  // 10312500000.00.
  EXPECT_EQ(modes, (std::vector<std::string>{"high_perf", "low_power", "high_perf"}));
  EXPECT_EQ(out,
            "Debug (CUT): PMA RBC Solver: prot_mode: basic_rx, speed_grade: e2, link: sr, data_rate: "
            "10312500000.00, solver_result: high_perf,low_power\n");
  // Solving for the buffer also writes to another atom, the CDR PLL of its channel. A single TRUE
  // from the rules marks it as needing a GT-capable channel.
  EXPECT_EQ(written(cdr, CGA_ENUM_REQUIRES_GT_CAPABLE_CHANNEL), CDB_PM_CDR_REQUIRES_GT_CAPABLE_CHANNEL_TRUE);

  // Two answers to the channel question: not GT-capable.
  set_enum(rx, CGA_ENUM_LINK_RX, CDB_PM_RX_LINK_LR);
  stdout_of([&] { modes = util.solve_pma_buf_power_mode(rx); });
  // The third power_mode rule asks for sr, so with lr the second high_perf is gone.
  EXPECT_EQ(modes, (std::vector<std::string>{"high_perf", "low_power"}));
  EXPECT_EQ(written(cdr, CGA_ENUM_REQUIRES_GT_CAPABLE_CHANNEL), CDB_PM_CDR_REQUIRES_GT_CAPABLE_CHANNEL_FALSE);
}

TEST_F(CutDuHssiPmaSolver, WithoutANetlistUtilityTheRateIsZeroAndThePllUntouched) {
  CUT_DU_HSSI_PMA_UTIL const without(nullptr);
  std::vector<std::string> modes;
  std::string const out = stdout_of([&] { modes = without.solve_pma_buf_power_mode(rx); });
  // The modes match those found at the real rate, because zero also meets the limit of the
  // low_power rule. The PLL stays unwritten, as there are no clusters through which to reach it.
  EXPECT_EQ(modes, (std::vector<std::string>{"high_perf", "low_power", "high_perf"}));
  EXPECT_NE(out.find("data_rate: 0.00, solver_result: high_perf,low_power\n"), std::string::npos) << out;
  EXPECT_EQ(written(cdr, CGA_ENUM_REQUIRES_GT_CAPABLE_CHANNEL), -1);
}

// The single transmit rule needs link lr, yet the fixture sets no link on tx. The call succeeds
// because solve_power_mode stores a link before it asks the rules; asked in the other order, the
// rule would have no lr to match.
TEST_F(CutDuHssiPmaSolver, ATransmitBufferAsksItsOwnBlockAfterItsLinkIsSet) {
  std::vector<std::string> modes;
  std::string const out = stdout_of([&] { modes = util.solve_power_mode(tx); });  // no pad: link "lr"
  EXPECT_EQ(modes, (std::vector<std::string>{"MID_POWER"}));
  EXPECT_EQ(out,
            "Debug (CUT): PMA RBC Solver: prot_mode: pcie_gen3_tx, speed_grade: e1, link: lr, data_rate: "
            "6250000000.00, solver_result: MID_POWER\n");
  // The single rule asks for pcie_gen3_tx, so nothing matches now. No match gives an empty list,
  // not the full set of three modes that an idle channel gets.
  set_enum(tx, CGA_ENUM_XTX_PATH_PROT_MODE, CDB_PM_TX_PATH_PROT_MODE_BASIC_TX);
  stdout_of([&] { modes = util.solve_power_mode(tx); });
  EXPECT_TRUE(modes.empty());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.solve_pma_buf_power_mode(cdr)),
            "basic_type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM || basic_type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM");
}

// Uses the fixture that sets no rule file, so the first call has nothing to load. The second file
// does load for this device but holds only the receive block, while a transmit buffer asks for
// pm_tx_path.
TEST_F(CutDuHssiPmaRates, RulesThatDoNotLoadOrLackTheBlockAreAnInternalError) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.solve_pma_buf_power_mode(rx)), "RBC load failed");
  TEMP_DIR dir;
  dir.write("rx_only.rules", "ruleset s3_default\ndevices DUS-M941\nblock pm_rx_path\ntext power_mode\nend\n");
  CFG_TEST_VALUE const rules("constra_rules_file", dir.file("rx_only.rules"));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.solve_pma_buf_power_mode(tx)), "RBC block pm_tx_path not found");
}


// A receive channel with its pad, a master clock generation block, and a solver whose
// receive block answers "mid_power" and "LOW_POWER".
class CutDuHssiPmaVoltages : public testing::Test {
 protected:
  CutDuHssiPmaVoltages() {
    net.clusters.cluster(HINF_CLUSTER_TYPE_RX_CHANNEL, {rx, pin.buffer});
    // Only the file is made here. A test that wants the solver has to name it in
    // constra_rules_file itself.
    dir.write("pma.rules",
              "ruleset s3_default\ndevices DUS-M941\nblock pm_rx_path\n"
              "text prot_mode speed_grade link power_mode xcdr_deser.xcdr.requires_gt_capable_channel\n"
              "int datarate_bps\nrule power_mode = mid_power\nrule power_mode = LOW_POWER\nend\n");
  }

  // An input pin whose pad's output term is named, as the assignment lookup needs.
  CHANNELS::PIN named_input(std::string const& name) {
    CHANNELS::PIN made = net.input(name);
    net.named_output(made.pad, DB_OPORT_PAD_DATAOUT, name + "_out");
    return made;
  }

  // The voltages chosen for the atom; `result` takes the answer.
  std::vector<DEV_VOLTAGE_ENUM> chosen(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply, bool& result,
                                       DEV_VOLTAGE_ENUM* rejected = nullptr) {
    // The list starts empty, so whatever comes back was put there by this call. The data rate that
    // the utility also delivers is dropped.
    std::vector<DEV_VOLTAGE_ENUM> voltages;
    BIG_TIME rate;
    result = util.get_power_supply_voltage_for_hssi_atom(atom, supply, voltages, rate, rejected);
    return voltages;
  }

  CURRENT_DEVICE const device{"DUS-M941-U484-I6"};
  CHANNELS net;
  // named_input adds to net, so net has to stay declared above this member.
  CHANNELS::PIN pin = named_input("rx_pad");
  CDB_ATOM_NODE* rx = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "rx");
  CDB_ATOM_NODE* mcgb = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CGB_MASTER_ENUM, "mcgb");
  TEMP_DIR dir;
  CUT_DU_HSSI_PMA_UTIL const util{&net.clusters};
  // The default is asked of the selected part, so the expected lists do not fix its value. It
  // needs both the device and util, which are declared earlier.
  DEV_VOLTAGE_ENUM const low = util.get_default_voltage_for_current_part(DEV_POWER_SUPPLY_VCCER, DEV_POWER_REGION_LEFT);
};

// Without an assignment the tier of the data rate decides. At 6250 Mbps, tier 0, the part's
// default, 0.95 V and 1.1 V are all offered; at 17500 Mbps, tier 2, only 1.1 V is left.
TEST_F(CutDuHssiPmaVoltages, MasterCgbByDataRateTierAndAssignment) {
  using V = std::vector<DEV_VOLTAGE_ENUM>;
  bool result = false;
  set_time(mcgb, CGA_TIME_PM_CGB_MASTER_DATARATE, "6250 Mbps");
  EXPECT_EQ(chosen(mcgb, DEV_POWER_SUPPLY_VCCER, result), (V{low, DEV_VOLTAGE_0_95V, DEV_VOLTAGE_1_1V}));
  EXPECT_TRUE(result);
  set_time(mcgb, CGA_TIME_PM_CGB_MASTER_DATARATE, "17500 Mbps");
  EXPECT_EQ(chosen(mcgb, DEV_POWER_SUPPLY_VCCET, result), (V{DEV_VOLTAGE_1_1V}));

  // An accepted assignment becomes the only entry. 12000 Mbps lies between 11300 and 17400 and is
  // tier 1, where 0.9 V is refused and the list holds 0.95 V instead. At 17500 Mbps 0.95 V is
  // refused too, but there the list stays empty. Each refusal returns false and hands back the
  // refused voltage.
  struct CASE {
    char const* value;
    char const* rate;
    V expected;
    bool result;
    DEV_VOLTAGE_ENUM rejected;
  } const cases[] = {
      {"XCVR_0_95V", "17500 Mbps", {}, false, DEV_VOLTAGE_0_95V},
      {"XCVR_1_1V", "12000 Mbps", {DEV_VOLTAGE_1_1V}, true, DEV_VOLTAGE_INVALID},
      {"XCVR_0_9V", "12000 Mbps", {DEV_VOLTAGE_0_95V}, false, DEV_VOLTAGE_0_9V},
      {"XCVR_0_9V", "6250 Mbps", {DEV_VOLTAGE_0_9V}, true, DEV_VOLTAGE_INVALID},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " " + c.rate);
    // Each row gets an atom of its own. Assignments go by name and XCVR_0_9V occurs in two rows,
    // so the name is made of both the value and the rate.
    CDB_ATOM_NODE* cgb = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CGB_MASTER_ENUM, std::string("cgb_") + c.value + c.rate);
    net.assign(ACF_VARIABLE_XCVR_VCCR_VCCT_VOLTAGE, c.value, cgb->get_instance_name()->get_short_hpath());
    set_time(cgb, CGA_TIME_PM_CGB_MASTER_DATARATE, c.rate);
    DEV_VOLTAGE_ENUM rejected = DEV_VOLTAGE_INVALID;
    EXPECT_EQ(chosen(cgb, DEV_POWER_SUPPLY_VCCER, result, &rejected), c.expected);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(rejected, c.rejected);
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(chosen(mcgb, DEV_POWER_SUPPLY_VCCEHT, result)), "Unsupported power type");
}

TEST_F(CutDuHssiPmaVoltages, BufferFromTheSolverOrItsKnownRail) {
  CFG_TEST_VALUE const rules("constra_rules_file", dir.file("pma.rules"));
  bool result = false;
  std::vector<DEV_VOLTAGE_ENUM> voltages;
  stdout_of([&] { voltages = chosen(rx, DEV_POWER_SUPPLY_VCCER, result); });
  // The rules answer mid_power before LOW_POWER and in different letter case, yet the default
  // voltage comes ahead of 0.95 V. Neither the case nor the order of the answers shows in the
  // list.
  EXPECT_EQ(voltages, (std::vector<DEV_VOLTAGE_ENUM>{low, DEV_VOLTAGE_0_95V}));
  EXPECT_TRUE(result);

  // A rail the device knows is the one voltage, without the solver.
  CDB_ATOM_NODE* railed = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "railed");
  ASSERT_TRUE(cga_current_interface()->set_int_data(railed, CGA_INT_PM_POWER_RAIL_ER, 1100));
  // Asking the solver now would end in a load error. The call succeeds, which shows that the
  // stored rail of 1100 settles the voltage by itself.
  CFG_TEST_VALUE const no_rules("constra_rules_file", dir.file("missing.rules"));
  stdout_of([&] { voltages = chosen(railed, DEV_POWER_SUPPLY_VCCER, result); });
  EXPECT_EQ(voltages, (std::vector<DEV_VOLTAGE_ENUM>{DEV_VOLTAGE_1_1V}));
  EXPECT_TRUE(result);
}

TEST_F(CutDuHssiPmaVoltages, AMissingAssignmentIsReportedOncePerBuffer) {
  CFG_TEST_VALUE const rules("constra_rules_file", dir.file("pma.rules"));
  CDB_ATOM_NODE* inserted = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "inserted");
  // The name is what sets this atom apart. Like the reported buffer it has a cluster and a named
  // pad and lacks an assignment, yet no message is expected for it.
  inserted->set_instance_name(hdb_get_current_namespace()->get_name_table()->create_path("top|u|FITTER_INSERTED_rx"));
  CHANNELS::PIN other = named_input("other_pad");
  net.clusters.cluster(HINF_CLUSTER_TYPE_RX_CHANNEL, {inserted, other.buffer});
  // The set of reported buffers lives as long as the process: a buffer of its own.
  CDB_ATOM_NODE* reported = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "reported");
  CHANNELS::PIN reported_pad = named_input("reported_pad");
  net.clusters.cluster(HINF_CLUSTER_TYPE_RX_CHANNEL, {reported, reported_pad.buffer});
  bool result = false;
  std::string const out = stdout_of([&] {
    chosen(reported, DEV_POWER_SUPPLY_VCCER, result);
    chosen(reported, DEV_POWER_SUPPLY_VCCET, result);
    chosen(inserted, DEV_POWER_SUPPLY_VCCER, result);
  });
  // Three calls give a single message. The second one on the same buffer is silent although it
  // asks about another supply, and the text names the pad and not the buffer.
  EXPECT_EQ(out,
            "Info (19022): A default voltage has been automatically assigned to \"reported_pad\". Refer to .pin report for "
            "more information. If this value is not valid, use the KSF assignment \"set_instance_assignment -name "
            "XCVR_VCCR_VCCT_VOLTAGE -to <to> -entity <entity name> <value>\" to specify the desired voltage. \n");

  // VCCEH leaves the list as it is.
  std::vector<DEV_VOLTAGE_ENUM> voltages{DEV_VOLTAGE_0_9V};
  BIG_TIME rate;
  EXPECT_TRUE(util.get_power_supply_voltage_for_hssi_atom(rx, DEV_POWER_SUPPLY_VCCEH, voltages, rate, nullptr));
  EXPECT_EQ(voltages, (std::vector<DEV_VOLTAGE_ENUM>{DEV_VOLTAGE_0_9V}));
}

TEST_F(CutDuHssiPmaVoltages, AnAssignmentOnThePinNarrowsOrIsRejected) {
  CFG_TEST_VALUE const rules("constra_rules_file", dir.file("pma.rules"));
  bool result = false;
  DEV_VOLTAGE_ENUM rejected = DEV_VOLTAGE_INVALID;
  net.assign(ACF_VARIABLE_XCVR_VCCR_VCCT_VOLTAGE, "XCVR_0_95V", "rx_pad");
  std::vector<DEV_VOLTAGE_ENUM> voltages;
  stdout_of([&] { voltages = chosen(rx, DEV_POWER_SUPPLY_VCCER, result, &rejected); });
  // The solver offers the default and 0.95 V. The voltage assigned to the pin is one of them, so
  // the list shrinks to it.
  EXPECT_EQ(voltages, (std::vector<DEV_VOLTAGE_ENUM>{DEV_VOLTAGE_0_95V}));
  EXPECT_TRUE(result);
  net.assign(ACF_VARIABLE_XCVR_VCCR_VCCT_VOLTAGE, "XCVR_1_1V", "rx");  // the buffer's own comes first
  stdout_of([&] { voltages = chosen(rx, DEV_POWER_SUPPLY_VCCER, result, &rejected); });
  // 1.1 V is not among the two the solver offers, so the list stays whole and the refusal shows
  // only in the result and in rejected. The pin's 0.95 V is still assigned but is not used as a
  // fallback.
  EXPECT_EQ(voltages, (std::vector<DEV_VOLTAGE_ENUM>{low, DEV_VOLTAGE_0_95V}));
  EXPECT_FALSE(result);
  EXPECT_EQ(rejected, DEV_VOLTAGE_1_1V);
}

}  // namespace
