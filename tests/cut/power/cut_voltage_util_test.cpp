// The voltage utility: conversions, the element and supply queries, the user's rail
// voltages read from the settings and checked against the device, the one-pass check
// of every rail, the core-voltage choice and the effective voltage of a rail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_chip_db_entry.h"
#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "cut_voltage_util_sys.h"
#include "hdb/hdb_option.h"
#include "internal_error_catcher.h"
#include "power_fixture.h"

namespace {

using power_fixture::POWER_TEST;

// Expected as the whole captured output, so a conversion of a fake voltage has to print it exactly
// once and nothing else.
std::string const k_fake_line = "Debug (CUT): DEV_VOLTAGE_FAKE* passed into function. Assigning voltage of 0.0V.\n";

// Ends in a newline, so the messages of several rails can be joined in the order they are posted.
// For a user setting, the value is the text as it was typed, not the millivolts read from it.
std::string invalid_value(char const* value, char const* rail) {
  return std::string("Error (21191): Supply voltage value ") + value + " set to the '" + rail +
         "' power rail is illegal for the selected device.\n";
}

TEST(CutVoltageConversions, VoltagesConvertToVoltsAndMillivolts) {
  struct CASE {
    DEV_VOLTAGE_ENUM voltage;
    bool converts;
    double volts;
    int millivolts;
  } const cases[] = {
      {DEV_VOLTAGE_1_2V, true, 1.2, 1200}, {DEV_VOLTAGE_0_9V, true, 0.9, 900},
      {DEV_VOLTAGE_NONE, false, 0, 0},  // "None" names no volts
      {DEV_VOLTAGE_FAKE1, true, 0.0, 0},   {DEV_VOLTAGE_FAKE2, true, 0.0, 0},
  };
  CUT_DEBUG_OUTPUT const debug;
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.voltage);
    bool const fake = c.voltage == DEV_VOLTAGE_FAKE1 || c.voltage == DEV_VOLTAGE_FAKE2;
    // Both outputs start at -1, which no converting case expects, so a match proves that the call
    // wrote them.
    double volts = -1;
    int millivolts = -1;
    // The return value is checked inside the capture, so one call yields both the verdict and the
    // printed text.
    EXPECT_EQ(
        stdout_of([&] { EXPECT_EQ(CUT_VOLTAGE_UTIL::get_real_voltage_from_dev_enum(c.voltage, &volts), c.converts); }),
        fake ? k_fake_line : "");
    EXPECT_EQ(stdout_of([&] {
                EXPECT_EQ(CUT_VOLTAGE_UTIL::get_int_voltage_from_dev_enum(c.voltage, &millivolts), c.converts);
              }),
              fake ? k_fake_line : "");
    // When nothing converts, only the millivolts are held to staying unwritten. What the call
    // leaves in volts is not checked.
    if (c.converts) {
      EXPECT_DOUBLE_EQ(volts, c.volts);
      EXPECT_EQ(millivolts, c.millivolts);
    } else {
      EXPECT_EQ(millivolts, -1) << "not written when the text names no volts";
    }
  }
  EXPECT_DOUBLE_EQ(CUT_VOLTAGE_UTIL::get_real_voltage_from_int(950), 0.95);
  EXPECT_EQ(CUT_VOLTAGE_UTIL::get_voltage_enum(1200), DEV_VOLTAGE_1_2V);
}

TEST(CutVoltageConversions, ValuesOutsideTheTableAndNullOutputsAreInternalErrors) {
  // Both ends are exclusive, so the two named limits are themselves rejected, one by each
  // conversion below. The text is that of the failed condition, so rewording the condition in the
  // utility breaks these expectations.
  std::string const range = "(voltage_enum > DEV_VOLTAGE_INVALID) && (voltage_enum < DEV_VOLTAGE_GENERIC)";
  double volts = 0;
  int millivolts = 0;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::get_real_voltage_from_dev_enum(DEV_VOLTAGE_INVALID, &volts)), range);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::get_int_voltage_from_dev_enum(DEV_VOLTAGE_GENERIC, &millivolts)),
            range);
  // The voltage is a good one here, so the range condition passes and the null pointer is what
  // fails.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::get_int_voltage_from_dev_enum(DEV_VOLTAGE_1_2V, nullptr)),
            "voltage_ptr != NULL");
}

TEST(CutVoltageQueries, NeedACurrentDevice) {
  // This test has no fixture, and the current device is shared by the whole program, so one left
  // over from another test must go first.
  DMGR_UTILITY::destroy_device();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::get_power_regions_of_power_supply(DEV_POWER_SUPPLY_VCCL)), "device");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::get_valid_voltages_of_power_supply(DEV_POWER_SUPPLY_VCCL)),
            "current_device");
  // The migration queries ask the catalogue alone.
  EXPECT_TRUE(
      CUT_VOLTAGE_UTIL::power_supply_is_valid_for_migration_device(DEV_PART_DUS_M953_U484_X6, DEV_POWER_SUPPLY_VCCET));
  EXPECT_EQ(CUT_VOLTAGE_UTIL::get_voltage_for_migration_device(DEV_PART_DUS_M953_U484_X6, DEV_POWER_SUPPLY_VCCET,
                                                               DEV_POWER_REGION_LEFT, 0),
            1100);
}

class CutVoltageElements : public POWER_TEST {
 protected:
  // The id belongs to the current device and is looked up again on each call, so a device has to
  // be current.
  unsigned channel() const {
    return device()->get_die_info()->get_place_info()->get_gid_of_site(DEV_ELEMENT_HSSI_CHANNEL, 0);
  }
  // Each row is a pair of supply and region. A region of -1 means that the element has none of its
  // own for that supply, which leaves the choice to its kind.
  void set_rows(DEV_2D_INT rows) {
    device()->get_die_info()->get_gid_info_database()->set_2d_int_data(channel(), DEV_GID_2D_INT_POWER_SUPPLY_REGIONS,
                                                                       std::move(rows));
  }
};

TEST_F(CutVoltageElements, AnElementsOwnRegionWinsOverItsKinds) {
  // A supply made from a bare number. It gets two rows below but is missing from the element's
  // list of supplies, which separates the two queries.
  DEV_POWER_SUPPLY_ENUM const unnamed = DEV_POWER_SUPPLY_ENUM(5);
  // A transceiver channel's kind takes VCCER from the right and VCCET from the left.
  EXPECT_EQ(CUT_VOLTAGE_UTIL::get_power_region_of_element(channel(), DEV_POWER_SUPPLY_VCCER), DEV_POWER_REGION_RIGHT);
  set_rows({{unnamed, DEV_POWER_REGION_TOP},
            {DEV_POWER_SUPPLY_VCCER, -1},
            {DEV_POWER_SUPPLY_VCCET, DEV_POWER_REGION_MAIN},
            {unnamed, DEV_POWER_REGION_BOTTOM}});
  struct CASE {
    DEV_POWER_SUPPLY_ENUM supply;
    DEV_POWER_REGION_ENUM region;
  } const cases[] = {
      {unnamed, DEV_POWER_REGION_TOP},                   // the first row naming the supply decides
      {DEV_POWER_SUPPLY_VCCER, DEV_POWER_REGION_RIGHT},  // -1: the kind's region
      {DEV_POWER_SUPPLY_VCCET, DEV_POWER_REGION_MAIN},   // region 0 is the element's own
      {DEV_POWER_SUPPLY_VCCEHT, DEV_POWER_REGION_LEFT},  // no row: the kind's region
  };
  for (CASE const& c : cases)
    EXPECT_EQ(CUT_VOLTAGE_UTIL::get_power_region_of_element(channel(), c.supply), c.region) << c.supply;
  // Rows do not decide which supplies are listed: VCCEHT has no row and is there, while the
  // unnamed supply has two and is not. The comparison also fixes the order.
  EXPECT_EQ(
      CUT_VOLTAGE_UTIL::get_power_supplies_of_element(channel()),
      (std::vector<DEV_POWER_SUPPLY_ENUM>{DEV_POWER_SUPPLY_VCCET, DEV_POWER_SUPPLY_VCCER, DEV_POWER_SUPPLY_VCCEHT}));
  // The two queries treat an illegal id differently: the list comes back empty, while asking for a
  // region is an internal error.
  EXPECT_EQ(CUT_VOLTAGE_UTIL::get_power_supplies_of_element(DEV_ILLEGAL_GLOBAL_ID),
            std::vector<DEV_POWER_SUPPLY_ENUM>{});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::get_power_region_of_element(DEV_ILLEGAL_GLOBAL_ID, unnamed)),
            "elem_desc");
}

// Commas separate the entries, a colon introduces the region an entry is for, and a bar separates
// two alternative names. An entry for the region asked for wins over an unqualified one wherever
// it stands, and the region's name matches in either case.
TEST(CutVoltageAssignmentLists, TheRegionsEntryOrTheLastUnqualifiedOneNamesTheSetting) {
  struct CASE {
    char const* list;
    DEV_POWER_REGION_ENUM region;
    // Takes the name after the bar instead of the one before it. With "A|B:MAIN" and the main
    // region, false gives A and true gives B; if nothing follows the bar, the result is no
    // variable.
    bool second;
    ACF_VARIABLE_TYPE_ENUM variable;
  } const cases[] = {
      {"POWER_VCCET_USER_VOLTAGE:LEFT,POWER_VCCER_USER_VOLTAGE:RIGHT", DEV_POWER_REGION_RIGHT, false,
       ACF_VARIABLE_POWER_VCCER_USER_VOLTAGE},
      {"POWER_VCCET_USER_VOLTAGE:left", DEV_POWER_REGION_LEFT, false, ACF_VARIABLE_POWER_VCCET_USER_VOLTAGE},
      {"POWER_VCCET_USER_VOLTAGE:LEFT", DEV_POWER_REGION_RIGHT, false, ACF_VARIABLE_NONE},
      // An unqualified entry stands for every region: its own name, not the first entry's.
      {"POWER_VCCET_USER_VOLTAGE:LEFT,POWER_VCCER_USER_VOLTAGE", DEV_POWER_REGION_RIGHT, false,
       ACF_VARIABLE_POWER_VCCER_USER_VOLTAGE},
      {"POWER_VCCER_USER_VOLTAGE,POWER_VCCET_USER_VOLTAGE:LEFT", DEV_POWER_REGION_LEFT, false,
       ACF_VARIABLE_POWER_VCCET_USER_VOLTAGE},
      {",,POWER_VCCL_USER_VOLTAGE,,", DEV_POWER_REGION_MAIN, false, ACF_VARIABLE_POWER_VCCL_USER_VOLTAGE},
      {"POWER_VCCL_USER_VOLTAGE|CORE_SUPPLY_VOLTAGE", DEV_POWER_REGION_MAIN, false,
       ACF_VARIABLE_POWER_VCCL_USER_VOLTAGE},
      {"POWER_VCCL_USER_VOLTAGE|CORE_SUPPLY_VOLTAGE:MAIN", DEV_POWER_REGION_MAIN, true,
       ACF_VARIABLE_CORE_SUPPLY_VOLTAGE},
      {"POWER_VCCL_USER_VOLTAGE|", DEV_POWER_REGION_MAIN, true, ACF_VARIABLE_NONE},
      {"POWER_VCCL_USER_VOLTAGE:NOWHERE", DEV_POWER_REGION_MAIN, false, ACF_VARIABLE_NONE},
  };
  for (CASE const& c : cases)
    EXPECT_EQ(CUT_VOLTAGE_UTIL::parse_acf_variables(c.list, c.region, c.second), c.variable) << c.list;
  // Empty entries are skipped, so a list of commas alone has no entry left. That is an internal
  // error, unlike a list whose entries merely do not match.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::parse_acf_variables(",,", DEV_POWER_REGION_MAIN, false)),
            "acfs.size() > 0");
  // These two lengths pin the limit from both sides: 254 characters fail the condition and 253
  // pass, so the buffer size is 255. The longer list is refused, not cut short.
  EXPECT_EQ(
      INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::parse_acf_variables(std::string(254, 'A'), DEV_POWER_REGION_MAIN, false)),
      "acf_list.size() < buf_size - 1");
  EXPECT_EQ(CUT_VOLTAGE_UTIL::parse_acf_variables(std::string(253, 'A'), DEV_POWER_REGION_MAIN, false),
            ACF_VARIABLE_NONE);
}

class CutVoltageSettings : public POWER_TEST {
 protected:
  // The status of the rail's check, with the voltage read and what was printed.
  struct CHECK {
    // In these tests 2 stands for a voltage that was accepted or for nothing to check, and 1 for a
    // voltage that was rejected.
    int status;
    int millivolts;
    std::string output;
  };
  CHECK check(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region = DEV_POWER_REGION_MAIN) {
    // No test expects a status of 0, and the voltage starts at 0 rather than -1, so a -1 in the
    // result must have been written by the call.
    CHECK result{0, 0, {}};
    result.output = stdout_of([&] {
      result.status =
          CUT_VOLTAGE_UTIL::is_acf_voltage_value_valid(facade(), device(), supply, region, result.millivolts);
    });
    return result;
  }
};

TEST_F(CutVoltageSettings, UserValuesAreCheckedAgainstTheAllowedVoltages) {
  allow(DEV_POWER_SUPPLY_VCCL, {850, 900});
  // Digits are read as decimal millivolts, so 0850 is 850 and passes, and 0.9V is converted by its
  // name to 900. The last two rows both give -1 but differ in status: a number that is too large
  // is rejected, while text that names no voltage is let through. The voltage alone therefore does
  // not tell a caller which happened.
  struct CASE {
    char const* value;
    int status;
    int millivolts;
    bool posts;
  } const cases[] = {
      {"900", 2, 900, false},         {"0850", 2, 850, false}, {"0.9V", 2, 900, false},  // a voltage name
      {"875", 1, 875, true},          {"", 1, 0, true},                                  // no digits read as 0 mV
      {"99999999999", 1, -1, true},                                                      // too large to be a voltage
      {"nine hundred", 2, -1, false},  // names no voltage: nothing to check
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.value);
    // Removes the value of the previous case, so that each case is read from a single assignment.
    settings()->get_assignments().clear();
    set(ACF_VARIABLE_POWER_VCCL_USER_VOLTAGE, c.value);
    CHECK const got = check(DEV_POWER_SUPPLY_VCCL);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.millivolts, c.millivolts);
    // The message quotes the setting unchanged, so the empty value leaves two spaces in a row.
    EXPECT_EQ(got.output, c.posts ? invalid_value(c.value, "VCCL (core logic)") : "");
  }
}

TEST_F(CutVoltageSettings, NothingToCheckWithoutASettingAndWithTheSkipSwitch) {
  CHECK got = check(DEV_POWER_SUPPLY_VCCL);
  EXPECT_EQ(got.status, 2);
  EXPECT_EQ(got.millivolts, -1);
  set(ACF_VARIABLE_POWER_VCCL_USER_VOLTAGE, "875");
  {
    // Holds for this block only. The setting is still read, which gives the 875, but it is not
    // judged and nothing is posted.
    CFG_TEST_VALUE const skip("cut_skip_acf_voltage_validity_check", "on");
    got = check(DEV_POWER_SUPPLY_VCCL);
    EXPECT_EQ(got.status, 2);
    EXPECT_EQ(got.millivolts, 875);
    EXPECT_EQ(got.output, "");
  }
  EXPECT_EQ(check(DEV_POWER_SUPPLY_VCCL).status, 1) << "the switch is read on every use";
  EXPECT_EQ(CUT_VOLTAGE_UTIL::is_acf_voltage_value_valid(nullptr, device(), DEV_POWER_SUPPLY_VCCL,
                                                         DEV_POWER_REGION_MAIN, got.millivolts),
            2)
      << "no facade, no settings";
  // A supply that the device does not describe is an internal error, not one more case of nothing
  // to check.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::is_acf_voltage_value_valid(
                facade(), device(), DEV_POWER_SUPPLY_VCCIO_SECONDARY, DEV_POWER_REGION_MAIN, got.millivolts)),
            "power_supply_desc");
}

TEST_F(CutVoltageSettings, RegionsReadTheirOwnSettingAndTheCoreItsSection) {
  allow(DEV_POWER_SUPPLY_VCCER, {900});
  set(ACF_VARIABLE_POWER_VCCER_USER_VOLTAGE, "900");
  // The setting is tied to the right region, where VCCER is supplied. Asking for the main region
  // finds no setting and does not fall back on this one.
  EXPECT_EQ(check(DEV_POWER_SUPPLY_VCCER, DEV_POWER_REGION_RIGHT).millivolts, 900);
  EXPECT_EQ(check(DEV_POWER_SUPPLY_VCCER, DEV_POWER_REGION_MAIN).millivolts, -1) << "no entry for the region";

  // The core voltage set among the global settings is not the one read.
  ASSERT_NE(settings()->get_assignments().add_assignment(ACF_VARIABLE_CORE_SUPPLY_VOLTAGE, "0.95V"), nullptr);
  EXPECT_EQ(check(DEV_POWER_SUPPLY_VCC_CORE).millivolts, -1);
  set(ACF_VARIABLE_CORE_SUPPLY_VOLTAGE, "0.9V");
  // The 0.95V among the global settings is still present, so reading 900 also shows that it does
  // not compete with the value in the section.
  CHECK const core = check(DEV_POWER_SUPPLY_VCC_CORE);
  EXPECT_EQ(core.status, 2);
  EXPECT_EQ(core.millivolts, 900);
}

TEST_F(CutVoltageSettings, TheConfigurationIoLevelIsTheChipEntrys) {
  CHECK got = check(DEV_POWER_SUPPLY_VCCIO_CONFIG);
  EXPECT_EQ(got.status, 2) << "none set";
  EXPECT_EQ(got.millivolts, -1);
  // This rail takes its voltage from the chip entry and not from an assignment, so the tests
  // change it there instead of calling set().
  chip()->set_configuration_vccio_level(DEV_VOLTAGE_1_2V);
  got = check(DEV_POWER_SUPPLY_VCCIO_CONFIG);
  EXPECT_EQ(got.status, 2);
  EXPECT_EQ(got.millivolts, 1200);
  chip()->set_configuration_vccio_level(DEV_VOLTAGE_0_9V);
  got = check(DEV_POWER_SUPPLY_VCCIO_CONFIG);
  EXPECT_EQ(got.status, 1);
  // The level is stored as a voltage and not as typed text, so the message shows the voltage's
  // name.
  EXPECT_EQ(got.output, invalid_value("0.9V", "VCCIO (configuration I/O)"));
  int millivolts = 0;
  // Without a facade the other rails report nothing to check. This one needs the facade and raises
  // an internal error instead.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::is_acf_voltage_value_valid(
                nullptr, device(), DEV_POWER_SUPPLY_VCCIO_CONFIG, DEV_POWER_REGION_MAIN, millivolts)),
            "facade != nullptr");
}

class CutVoltageAllRails : public CutVoltageSettings {
 protected:
  // Checks the verdict inside the capture and returns the messages of all rails as one string, so
  // both their number and their order count.
  std::string verify(bool expected, int core_mv) {
    return stdout_of([&] {
      EXPECT_EQ(CUT_VOLTAGE_UTIL::verify_acf_voltage_values_valid_for_supported_power_supplies(facade(), core_mv),
                expected);
    });
  }
};

TEST_F(CutVoltageAllRails, EveryBadRailPostsItsMessage) {
  EXPECT_EQ(verify(true, 900), "") << "the defaults suit a 900 mV core";
  set(ACF_VARIABLE_POWER_VCCP_USER_VOLTAGE, "800");
  set(ACF_VARIABLE_POWER_VCCEH_USER_VOLTAGE, "1700");
  // The first bad rail does not end the pass: the message for VCCP is followed by the one for
  // VCCEH.
  EXPECT_EQ(verify(false, 900), invalid_value("800", "VCCP") + invalid_value("1700", "VCCEH"));
  // A supply of two regions is checked in each.
  set(ACF_VARIABLE_POWER_VCCEH_USER_VOLTAGE, "1800");
  set(ACF_VARIABLE_POWER_VCCP_USER_VOLTAGE, "900");
  set(ACF_VARIABLE_POWER_VCCER_USER_VOLTAGE, "800");
  // The message does not name the region, so the left and right checks of VCCER post identical
  // lines. The later values of VCCP and VCCEH are legal, which keeps those rails silent.
  EXPECT_EQ(verify(false, 900), invalid_value("800", "VCCER") + invalid_value("800", "VCCER"));
}

TEST_F(CutVoltageAllRails, RailsAreCheckedAgainstTheCoreVoltage) {
  // The same 900 mV defaults pass with a 900 mV core in the test above, so it is the 950 mV core
  // that makes them illegal. Here the message gives volts with two decimals, unlike the message
  // for a value that is not allowed at all.
  std::string const vccl =
      "Error (16717): Supply voltage 0.90V set to the 'VCCL (core logic)' power rail is illegal with respect to core "
      "voltage 0.95V. Change the supply voltage to a legal value. Refer to the Pin Connection Guidelines for the "
      "target device family for legal values.\n";
  std::string const pll =
      "Error (16717): Supply voltage 0.90V set to the 'VCCA_PLL' power rail is illegal with respect to core "
      "voltage 0.95V. Change the supply voltage to a legal value. Refer to the Pin Connection Guidelines for the "
      "target device family for legal values.\n";
  // VCCP has neither a user voltage nor a default, and is never compared.
  EXPECT_EQ(verify(false, 950), vccl + pll) << "the defaults";
  set(ACF_VARIABLE_POWER_VCCL_USER_VOLTAGE, "950");
  set(ACF_VARIABLE_POWER_VCCA_PLL_USER_VOLTAGE, "950");
  // Raising these two rails to the core's 950 mV is enough; the remaining rails can stay at their
  // defaults.
  EXPECT_EQ(verify(true, 950), "");
}

TEST_F(CutVoltageAllRails, MakesTheFacadesDeviceWhenNoneIsCurrent) {
  // The fixture's constructor made a device current. From here on device() returns null, so only
  // helpers that go through the facade can be used.
  DMGR_UTILITY::destroy_device();
  set(ACF_VARIABLE_POWER_VCCP_USER_VOLTAGE, "800");
  EXPECT_EQ(verify(false, 900), invalid_value("800", "VCCP"));
  // The device made for the check is not left behind as the current one.
  EXPECT_EQ(DMGR_UTILITY::get_current_device(), nullptr);
  EXPECT_EQ(
      INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::verify_acf_voltage_values_valid_for_supported_power_supplies(nullptr, 900)),
      "facade != NULL");
}

TEST_F(CutVoltageSettings, TheCoreVoltageChoiceIsThePartsToAllow) {
  // The quiet flag holds back the message for a legal voltage. An illegal one prints nothing even
  // when quiet is false, so the caller learns of it from the return value alone.
  struct CASE {
    DEV_VOLTAGE_ENUM voltage;
    bool quiet;
    bool valid;
    char const* output;
  } const cases[] = {
      {DEV_VOLTAGE_0_9V, false, true, "Info (21077): Core supply voltage is 0.9V\n"},
      {DEV_VOLTAGE_0_95V, true, true, ""},
      {DEV_VOLTAGE_1_2V, false, false, ""},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(stdout_of([&] {
                EXPECT_EQ(
                    CUT_VOLTAGE_UTIL::verify_core_supply_voltage_operating_condition(facade(), c.voltage, c.quiet),
                    c.valid);
              }),
              c.output);
  }
  {
    CFG_TEST_VALUE const skip("cut_skip_acf_voltage_validity_check", "on");
    // With the switch on, the 1.2V refused above is accepted, and the message about the core
    // voltage is left out too.
    EXPECT_EQ(stdout_of([&] {
                EXPECT_TRUE(CUT_VOLTAGE_UTIL::verify_core_supply_voltage_operating_condition(facade(), DEV_VOLTAGE_1_2V,
                                                                                             false));
              }),
              "");
  }
  // Has to come last, because the facade has no usable part afterwards. The same 0.9V that was
  // legal for the real part is now refused.
  facade()->set_part(DEV_PART_INVALID);
  EXPECT_FALSE(CUT_VOLTAGE_UTIL::verify_core_supply_voltage_operating_condition(facade(), DEV_VOLTAGE_0_9V, false));
}

TEST_F(CutVoltageSettings, TheCompiledVoltageWinsThenTheUsersThenTheDefault) {
  // A reference into the chip entry, so each later set() is seen by the next query without being
  // stored back.
  CDB_SUPPLY_VOLTAGE_TABLE& compiled = chip()->get_power_supply_voltages();
  auto voltage = [&](unsigned index = 0) {
    return CUT_VOLTAGE_UTIL::get_voltage(facade(), DEV_POWER_SUPPLY_VCCL, DEV_POWER_REGION_MAIN, index);
  };
  EXPECT_EQ(voltage(), 900) << "the default";
  set(ACF_VARIABLE_POWER_VCCL_USER_VOLTAGE, "950");
  EXPECT_EQ(voltage(), 950) << "no cell for the rail";
  // Creates the rail's cell, but -1 in it counts as no compiled voltage, so the user's 950 still
  // applies. An index past the end of the cell is treated the same way.
  compiled.set(DEV_POWER_SUPPLY_VCCL, DEV_POWER_REGION_MAIN, 0, -1);
  EXPECT_EQ(voltage(), 950) << "not set";
  EXPECT_EQ(voltage(3), 950) << "beyond the cell";
  compiled.set(DEV_POWER_SUPPLY_VCCL, DEV_POWER_REGION_MAIN, 0, 0);
  // Zero is a real compiled voltage, not a missing one, and so it wins over the user's 950.
  EXPECT_EQ(voltage(), 0);

  // Without a facade, the current namespace's chip entry; without one, no chip entry.
  EXPECT_EQ(CUT_VOLTAGE_UTIL::get_voltage(nullptr, DEV_POWER_SUPPLY_VCCL, DEV_POWER_REGION_MAIN, 0), 900);
  // Makes the chip entry reachable without a facade, so the compiled 0 is found again where the
  // default of 900 was returned just before.
  hdb_set_current_namespace(settings());
  EXPECT_EQ(CUT_VOLTAGE_UTIL::get_voltage(nullptr, DEV_POWER_SUPPLY_VCCL, DEV_POWER_REGION_MAIN, 0), 0);
  // The current namespace is shared by the whole program, so it is cleared before the compilation
  // that it belongs to goes away.
  hdb_set_current_namespace(nullptr);
}

TEST_F(CutVoltageSettings, AnInvalidUserVoltageGivesTheDefault) {
  set(ACF_VARIABLE_POWER_VCCL_USER_VOLTAGE, "875");
  // The lookup runs the validity check on the user's value, so a mere query can post an error. It
  // then returns the default and not the rejected 875.
  EXPECT_EQ(stdout_of([&] {
              EXPECT_EQ(CUT_VOLTAGE_UTIL::get_voltage(facade(), DEV_POWER_SUPPLY_VCCL, DEV_POWER_REGION_MAIN, 0), 900);
            }),
            invalid_value("875", "VCCL (core logic)"));
  // Both ranges exclude their end value. The first call has a valid region and the second a valid
  // supply, so each reaches its own condition.
  EXPECT_EQ(
      INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::get_voltage(facade(), DEV_POWER_SUPPLY_END, DEV_POWER_REGION_MAIN, 0)),
      "power_supply >= DEV_POWER_SUPPLY_BEGIN && power_supply < DEV_POWER_SUPPLY_END");
  EXPECT_EQ(
      INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::get_voltage(facade(), DEV_POWER_SUPPLY_VCCL, DEV_POWER_REGION_END, 0)),
      "power_region >= DEV_POWER_REGION_BEGIN && power_region < DEV_POWER_REGION_END");
}

}  // namespace
