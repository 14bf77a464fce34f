/*
 * Pins the power-supply, voltage, name and temperature answers that the device data gives for a
 * few chosen parts. The fixture tests create one current device and query its power-supply
 * description through static DEV_VOLTAGE_INFO calls, which take that description as an argument.
 * Other tests build a description straight from a part, pass a part enumerator, or need no part at
 * all. The current device is global state behind DMGR_UTILITY, so a test that creates one also
 * destroys it. Expected values sit in local CASE tables where several inputs share the same
 * checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dev/dev_dstr.h"
#include "dev/dev_operating_conditions.h"
#include "dev/dev_part_manager.h"
#include "dev/dev_voltage_info.h"
#include "dmgr/dmgr_utility.h"

namespace {

using MILLIVOLTS = std::vector<int>;
using REGIONS = std::vector<DEV_POWER_REGION_ENUM>;

// Some tests edit the current device's data in place, so a device is created and destroyed around
// each test instead of being shared by the suite.
class DevPowerData : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so the accessors below are not used
  // after a failed creation. TearDown still runs in that case.
  void SetUp() override { ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_DUS_D4_F484_C6)); }
  void TearDown() override { DMGR_UTILITY::destroy_device(); }
  static DEV_DEVICE* device() { return DMGR_UTILITY::get_current_device(); }
  // Dereferences the current device without a check, relying on SetUp having succeeded. The
  // pointer is fetched anew on each call, and it is mutable so that tests can edit the
  // description.
  static DEV_POWER_SUPPLY_INFO* info() { return device()->get_power_supply_info(); }
};

TEST_F(DevPowerData, SuppliesAnswerRegionsValidAndDefaultVoltages) {
  // One row per supply. An empty region list also means that the supply is expected to be invalid,
  // and -1 is the answer when there is no default voltage. For example, VCCET is listed for LEFT
  // and RIGHT, and its default is asked for LEFT, giving 950.
  struct CASE {
    DEV_POWER_SUPPLY_ENUM supply;
    REGIONS regions;
    MILLIVOLTS valid;
    int default_of_first_region;
  } const cases[] = {
      {DEV_POWER_SUPPLY_VCCL, {DEV_POWER_REGION_MAIN}, {900, 950}, 900},
      {DEV_POWER_SUPPLY_VCC_CORE, {DEV_POWER_REGION_MAIN}, {900, 950}, 900},
      {DEV_POWER_SUPPLY_VCCP, {DEV_POWER_REGION_MAIN}, {900, 950}, -1},  // a region without a default
      {DEV_POWER_SUPPLY_VCCET, {DEV_POWER_REGION_LEFT, DEV_POWER_REGION_RIGHT}, {900, 950, 1100}, 950},
      {DEV_POWER_SUPPLY_VCCEHT, {DEV_POWER_REGION_LEFT, DEV_POWER_REGION_RIGHT}, {1800}, 1800},
      {DEV_POWER_SUPPLY_VCCA_PLL, {DEV_POWER_REGION_MAIN}, {900, 950}, 900},
      {DEV_POWER_SUPPLY_VCCIO_SECONDARY, {}, {}, -1},  // a supply the device does not have
  };
  ASSERT_TRUE(info()->is_initialized());
  for (CASE const& c : cases) {
    SCOPED_TRACE(dstr_get_debug_string(c.supply));
    // Validity is derived from the row: VCCP has a region and is valid although it has no default,
    // while VCCIO_SECONDARY has none and is not.
    EXPECT_EQ(DEV_VOLTAGE_INFO::power_supply_is_valid(info(), c.supply), !c.regions.empty());
    // Vector equality compares order too, so LEFT has to come before RIGHT, and the voltages below
    // have to come in ascending order.
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_regions_of_power_supply(info(), c.supply), c.regions);
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(info(), c.supply), c.valid);
    // Calling front() on an empty vector is undefined, so the supply without regions is asked
    // about MAIN instead and must answer -1.
    DEV_POWER_REGION_ENUM const first = c.regions.empty() ? DEV_POWER_REGION_MAIN : c.regions.front();
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_voltage(info(), c.supply, first), c.default_of_first_region);
  }
  // Region validity belongs to the supply: MAIN exists for other supplies here, but VCCET is only
  // in LEFT and RIGHT. Asking for its voltage in MAIN gives -1, not a value from another region.
  EXPECT_FALSE(DEV_VOLTAGE_INFO::power_region_is_valid(info(), DEV_POWER_SUPPLY_VCCET, DEV_POWER_REGION_MAIN));
  EXPECT_TRUE(DEV_VOLTAGE_INFO::power_region_is_valid(info(), DEV_POWER_SUPPLY_VCCET, DEV_POWER_REGION_RIGHT));
  EXPECT_EQ(DEV_VOLTAGE_INFO::get_voltage(info(), DEV_POWER_SUPPLY_VCCET, DEV_POWER_REGION_MAIN), -1);
  // A null description is an accepted input and gives an empty list.
  EXPECT_EQ(DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(nullptr, DEV_POWER_SUPPLY_VCCET), MILLIVOLTS{});
}

TEST_F(DevPowerData, DescriptionsHoldAssignmentListsAndOptions) {
  DEV_POWER_SUPPLY_DESC const* vccet = info()->get_power_supply_desc(DEV_POWER_SUPPLY_VCCET);
  ASSERT_NE(vccet, nullptr);
  // The list holds one name:region entry per region of the supply, joined by commas, in the same
  // LEFT, RIGHT order as the region query.
  EXPECT_EQ(vccet->get_string_data(DEV_POWER_SUPPLY_DESC_STRING_ASSIGNMENT_LIST),
            "POWER_VCCET_USER_VOLTAGE:LEFT,POWER_VCCET_USER_VOLTAGE:RIGHT");
  EXPECT_EQ(vccet->get_string_data(DEV_POWER_SUPPLY_DESC_STRING_OPTION_SETTING), "POWER_TRANSCEIVER_RAIL_OPTION");
  // One row holds the three options. The parentheses around the braced value are needed because
  // the preprocessor would otherwise split the macro arguments at its commas.
  EXPECT_EQ(vccet->get_2d_int_data(DEV_POWER_SUPPLY_DESC_2D_INT_VOLTAGE_OPTIONS),
            (DEV_2D_INT{{DEV_VOLTAGE_OPTION_STANDARD, DEV_VOLTAGE_OPTION_LOW, DEV_VOLTAGE_OPTION_HIGH}}));
  DEV_POWER_SUPPLY_DESC const* core = info()->get_power_supply_desc(DEV_POWER_SUPPLY_VCC_CORE);
  ASSERT_NE(core, nullptr);
  // An optional table is probed with is_valid_2d_int_enum before reading; the core supply has no
  // voltage options.
  EXPECT_FALSE(core->is_valid_2d_int_enum(DEV_POWER_SUPPLY_DESC_2D_INT_VOLTAGE_OPTIONS));
  EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_supply_user_string(info(), DEV_POWER_SUPPLY_VCCIO_CONFIG),
            "VCCIO (configuration I/O)");
  // An unnamed supply falls back to its number as text here, whereas dstr_get_debug_string gives
  // an empty string for an unnamed one such as 500.
  EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_supply_user_string(info(), DEV_POWER_SUPPLY_ENUM(700)), "700");
}

TEST_F(DevPowerData, ATestsChangedValidListIsWhatTheQueriesAnswer) {
  DEV_POWER_SUPPLY_DESC* vccer = info()->get_power_supply_desc(DEV_POWER_SUPPLY_VCCER);
  ASSERT_NE(vccer, nullptr);
  // Writes into the live description. The new list replaces the old one, so the query answers 1030
  // alone, with no refresh step between.
  vccer->set_vec_int_data(DEV_POWER_SUPPLY_DESC_VEC_INT_VALID_VOLTAGES, {1030});
  EXPECT_EQ(DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(info(), DEV_POWER_SUPPLY_VCCER), MILLIVOLTS{1030});

  // A supply added by a test is valid from then on.
  DEV_POWER_SUPPLY_DESC& added = info()->add_power_supply(DEV_POWER_SUPPLY_VCCIO_SECONDARY);
  // The row pairs a region with its default in millivolts, so the query for TOP finds 1200.
  // Filling the returned reference after the add is enough, because it refers to the entry held by
  // the description.
  added.set_2d_int_data(DEV_POWER_SUPPLY_DESC_2D_INT_REGION_VOLTAGES, {{DEV_POWER_REGION_TOP, 1200}});
  EXPECT_TRUE(DEV_VOLTAGE_INFO::power_supply_is_valid(info(), DEV_POWER_SUPPLY_VCCIO_SECONDARY));
  EXPECT_EQ(DEV_VOLTAGE_INFO::get_voltage(info(), DEV_POWER_SUPPLY_VCCIO_SECONDARY, DEV_POWER_REGION_TOP), 1200);
}

TEST_F(DevPowerData, ElementKindsNeedSuppliesInRegions) {
  DEV_BASIC_INFO const* basic = device()->get_basic_info();
  // The order is part of the expectation: VCC_CORE first, then VCCL.
  EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_supplies_of_element(basic, DEV_ELEMENT_LAB),
            (std::vector<DEV_POWER_SUPPLY_ENUM>{DEV_POWER_SUPPLY_VCC_CORE, DEV_POWER_SUPPLY_VCCL}));
  EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_region_of_element(basic, DEV_ELEMENT_LAB, DEV_POWER_SUPPLY_VCCL),
            DEV_POWER_REGION_MAIN);
  // An element kind with no listed supplies answers an empty list.
  EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_supplies_of_element(basic, DEV_ELEMENT_IO_BANK),
            std::vector<DEV_POWER_SUPPLY_ENUM>{});
  // The die resolves an element id (a block's GID) to its kind's description.
  DYGR_DIE_INFO const* die = device()->get_die_info();
  // The id belongs to one particular LAB, the one at site 0, while the description looked up with
  // it is that of the kind.
  unsigned const lab = die->get_place_info()->get_gid_of_site(DEV_ELEMENT_LAB, 0);
  ASSERT_NE(die->get_element_desc(lab), nullptr);
  EXPECT_EQ(die->get_element_desc(lab)->get_element_enum(), DEV_ELEMENT_LAB);
  // An illegal id gives null, so callers must test the result before asking for its element kind.
  EXPECT_EQ(die->get_element_desc(DEV_ILLEGAL_GLOBAL_ID), nullptr);
  // Has to run before the write below: the table is absent for this block until something sets it.
  EXPECT_FALSE(die->get_gid_info_database()->is_2d_int_data_valid(lab, DEV_GID_2D_INT_POWER_SUPPLY_REGIONS));
  // Goes through device() again because die points to const. The read through die afterwards sees
  // the row, so both paths reach the same database.
  device()->get_die_info()->get_gid_info_database()->set_2d_int_data(lab, DEV_GID_2D_INT_POWER_SUPPLY_REGIONS,
                                                                       {{DEV_POWER_SUPPLY_VCCL, -1}});
  EXPECT_EQ(die->get_gid_info_database()->get_2d_int_data(lab, DEV_GID_2D_INT_POWER_SUPPLY_REGIONS),
            (DEV_2D_INT{{DEV_POWER_SUPPLY_VCCL, -1}}));
}

// Uses another suite name because gtest does not allow TEST and TEST_F in the same suite. No
// current device is created; both descriptions are built from their parts.
TEST(DevPowerDataOfDevices, DeviceRowsReplaceTheirFamilysForTheirSupplies) {
  DEV_POWER_SUPPLY_INFO const family(DEV_PART_DUS_M930_U484_C1);
  DEV_POWER_SUPPLY_INFO const own(DEV_PART_DUS_M953_U484_X6);
  EXPECT_EQ(DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(&family, DEV_POWER_SUPPLY_VCCET),
            (MILLIVOLTS{900, 950, 1100}));
  // A device's own rows replace the family's for that supply as a whole, without merging. VCCET
  // goes from 900, 950, 1100 to 950, 1100 and is left with the LEFT region, while VCCER, which has
  // no row of its own, keeps the family's three voltages.
  EXPECT_EQ(DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(&own, DEV_POWER_SUPPLY_VCCET), (MILLIVOLTS{950, 1100}));
  EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_regions_of_power_supply(&own, DEV_POWER_SUPPLY_VCCET),
            REGIONS{DEV_POWER_REGION_LEFT});
  EXPECT_EQ(DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(&own, DEV_POWER_SUPPLY_VCCER),
            (MILLIVOLTS{900, 950, 1100}));  // the family's
  // A migration target answers from the catalogue, whatever the current device.
  EXPECT_EQ(DEV_VOLTAGE_INFO::get_voltage_for_migration_device(DEV_PART_DUS_M953_U484_X6, DEV_POWER_SUPPLY_VCCET,
                                                              DEV_POWER_REGION_LEFT, 3),
            1100);
  EXPECT_TRUE(DEV_VOLTAGE_INFO::power_supply_is_valid_for_migration_device(DEV_PART_OMB_X2_F780_C6,
                                                                          DEV_POWER_SUPPLY_VCCA_PLL));
  EXPECT_FALSE(DEV_VOLTAGE_INFO::power_supply_is_valid_for_migration_device(DEV_PART_WYV_A5_F484_C6,
                                                                           DEV_POWER_SUPPLY_VCCA_PLL));
  // An invalid part is answered with false, even for the core supply.
  EXPECT_FALSE(DEV_VOLTAGE_INFO::power_supply_is_valid_for_migration_device(DEV_PART_INVALID, DEV_POWER_SUPPLY_VCC_CORE));
}

TEST_F(DevPowerData, InformationKnowsItsPartAndATestMayLeaveItUninitialised) {
  EXPECT_EQ(info()->get_part(), DEV_PART_DUS_D4_F484_C6);
  EXPECT_TRUE(info()->is_initialized());
  // Clears the initialised flag and leaves the supply list empty, but the part is kept. A
  // default-constructed description differs in that its part is DEV_PART_INVALID.
  info()->set_uninitialized_for_test();
  EXPECT_FALSE(info()->is_initialized());
  EXPECT_TRUE(info()->get_power_supplies().empty());
  EXPECT_EQ(info()->get_part(), DEV_PART_DUS_D4_F484_C6);
  EXPECT_EQ(DEV_POWER_SUPPLY_INFO().get_part(), DEV_PART_INVALID);
}

TEST(DevPowerDataOfDevices, PackageTablesNameTheirRails) {
  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_DUS_D4_F484_C6));
  DEV_PKG_INFO const* pkg = DMGR_UTILITY::get_current_device()->get_pkg_info();
  DEV_2D_INT const& rails = pkg->get_2d_int_data(DEV_PKG_2D_INT_SUPPLY_VOLTAGES);
  // Fatal on purpose, since the lines below index into the table.
  ASSERT_GE(rails.size(), 3u);
  // A row is supply, rail name, voltage. The voltage is an enumerator, not millivolts as in the
  // power-supply description.
  EXPECT_EQ(rails[0], (std::vector<int>{DEV_POWER_SUPPLY_VCCIO, DEV_POWER_TYPE_NAME_VCCIO, DEV_VOLTAGE_1_8V}));
  EXPECT_EQ(rails[1], (std::vector<int>{DEV_POWER_SUPPLY_VCC, DEV_POWER_TYPE_NAME_VCC, DEV_VOLTAGE_0_9V}));
  EXPECT_EQ(pkg->get_int_data(DEV_PKG_INT_CORE_RAIL_SUPPLY), DEV_POWER_SUPPLY_VCC_CORE);
  EXPECT_EQ(pkg->get_2d_int_data(DEV_PKG_2D_INT_VOLTAGE_OPTIONS),
            (DEV_2D_INT{{DEV_VOLTAGE_OPTION_TYPE_CORE_RAIL_OPTION, DEV_VOLTAGE_OPTION_STANDARD},
                        {DEV_VOLTAGE_OPTION_TYPE_TRANSCEIVER_RAIL_OPTION, DEV_VOLTAGE_OPTION_STANDARD}}));
  // A family without power data has the bank supplies alone, and no core rail.
  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_KES_K3_F484_C7));
  // The package pointer must be fetched again, because the old one came from the previous device.
  // The rails reference is not used from here on for the same reason.
  pkg = DMGR_UTILITY::get_current_device()->get_pkg_info();
  EXPECT_EQ(pkg->get_2d_int_data(DEV_PKG_2D_INT_SUPPLY_VOLTAGES).size(), 2u);
  EXPECT_FALSE(pkg->is_valid_int_enum(DEV_PKG_INT_CORE_RAIL_SUPPLY));
  // The description object still exists for such a family; it simply lists no supplies.
  EXPECT_TRUE(DMGR_UTILITY::get_current_device()->get_power_supply_info()->get_power_supplies().empty());
  // There is no fixture here, so the test does its own cleanup.
  DMGR_UTILITY::destroy_device();
}

TEST(DevVoltages, MillivoltsAndNamesGiveTheirVoltage) {
  // The match is exact, with no rounding: 950 gives DEV_VOLTAGE_0_95V, but 960 gives
  // DEV_VOLTAGE_INVALID.
  struct CASE {
    int millivolts;
    DEV_VOLTAGE_ENUM voltage;
  } const cases[] = {
      {950, DEV_VOLTAGE_0_95V}, {900, DEV_VOLTAGE_0_9V}, {960, DEV_VOLTAGE_INVALID},
      {0, DEV_VOLTAGE_INVALID},  // none, several and the fake voltages have no value
      {-900, DEV_VOLTAGE_INVALID},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.millivolts);
    EXPECT_EQ(DEV_VOLTAGE_INFO::voltage_mv_to_enum(c.millivolts), c.voltage);
    // Both classes offer this conversion and must agree on each row.
    EXPECT_EQ(DEV_OPERATING_CONDITIONS::voltage_mv_to_enum(c.millivolts), c.voltage);
    EXPECT_EQ(DEV_VOLTAGE_INFO::voltage_mv_has_enum(c.millivolts), c.voltage != DEV_VOLTAGE_INVALID);
  }
  // Pins the enumerator's number, so inserting a value ahead of it shows up here.
  EXPECT_EQ(DEV_VOLTAGE_0_95V, 30);
  // A dot or an underscore may separate the digits, and the V may be in either case.
  for (char const* name : {"0.95V", "0_95v", "0_95V"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(dstr_exists_dev_voltage_enum_by_string(name));
    EXPECT_EQ(dstr_get_dev_voltage_enum_by_string(name), DEV_VOLTAGE_0_95V);
  }
  // A bare millivolt number is not a voltage name, nor is GENERIC, although an enumerator carries
  // that name.
  for (char const* name : {"950", "0.96V", "", "GENERIC"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(dstr_exists_dev_voltage_enum_by_string(name));
    EXPECT_EQ(dstr_get_dev_voltage_enum_by_string(name), DEV_VOLTAGE_INVALID);
  }
  EXPECT_EQ(DEV_OPERATING_CONDITIONS::voltage_enum_to_mv(DEV_VOLTAGE_0_95V), 950);
  EXPECT_TRUE(dstr_is_valid_dev_voltage_enum(DEV_VOLTAGE_FAKE2));
  // A fake voltage is in range but has no millivolts. It does not survive a round trip: FAKE1
  // gives 0, and 0 gives DEV_VOLTAGE_INVALID.
  EXPECT_EQ(dstr_get_voltage_millivolts(DEV_VOLTAGE_FAKE1), 0);
  EXPECT_FALSE(dstr_is_valid_dev_voltage_enum(DEV_VOLTAGE_GENERIC));
}

// Each power enumeration: its range, a named value both ways, an unnamed value.
TEST(DevEnumNames, PowerSuppliesRegionsOptionsAndRailNames) {
  // Valid means within the range 0 to 772, not named: 500 passes the range test yet has an empty
  // debug string.
  EXPECT_TRUE(dstr_is_valid_dev_power_supply_enum(0));
  EXPECT_TRUE(dstr_is_valid_dev_power_supply_enum(772));
  EXPECT_FALSE(dstr_is_valid_dev_power_supply_enum(773));
  EXPECT_FALSE(dstr_is_valid_dev_power_supply_enum(-1));
  EXPECT_STREQ(dstr_get_debug_string(DEV_POWER_SUPPLY_VCCET), "VCCET");
  EXPECT_STREQ(dstr_get_user_string(DEV_POWER_SUPPLY_VCC_CORE), "VCC (core)");
  EXPECT_STREQ(dstr_get_debug_string(DEV_POWER_SUPPLY_ENUM(500)), "");
  // Lookup ignores case and accepts the debug name as well as the user string, so "vccer" and "VCC
  // (core)" both resolve.
  EXPECT_EQ(dstr_get_dev_power_supply_enum_by_string("vccer"), DEV_POWER_SUPPLY_VCCER);
  EXPECT_EQ(dstr_get_dev_power_supply_enum_by_string("VCC (core)"), DEV_POWER_SUPPLY_VCC_CORE);
  EXPECT_EQ(dstr_get_dev_power_supply_enum_by_string("VCCL"), DEV_POWER_SUPPLY_VCCL);
  // Failure is reported as the END enumerator, and the exists function tells the same thing as a
  // bool.
  EXPECT_EQ(dstr_get_dev_power_supply_enum_by_string("no such"), DEV_POWER_SUPPLY_END);
  EXPECT_FALSE(dstr_exists_dev_power_supply_enum_by_string("no such"));

  EXPECT_TRUE(dstr_is_valid_dev_power_region_enum(158));
  EXPECT_FALSE(dstr_is_valid_dev_power_region_enum(159));
  EXPECT_EQ(dstr_get_dev_power_region_enum_by_string("left"), DEV_POWER_REGION_LEFT);
  EXPECT_EQ(DEV_POWER_REGION_RIGHT, 2);
  EXPECT_STREQ(dstr_get_debug_string(DEV_POWER_REGION_LEFT), "LEFT");
  EXPECT_FALSE(dstr_exists_dev_power_region_enum_by_string("MIDDLE"));

  EXPECT_TRUE(dstr_is_valid_dev_voltage_option_type_enum(4));
  EXPECT_FALSE(dstr_is_valid_dev_voltage_option_type_enum(5));
  EXPECT_STREQ(dstr_get_debug_string(DEV_VOLTAGE_OPTION_TYPE_TRANSCEIVER_RAIL_OPTION), "TRANSCEIVER_RAIL_OPTION");
  EXPECT_FALSE(dstr_is_valid_dev_voltage_option_enum(4));
  EXPECT_EQ(dstr_get_dev_voltage_option_enum_by_string("high"), DEV_VOLTAGE_OPTION_HIGH);
  // Digits are not taken as an enumerator's number, so "1" fails even though 1 is within the
  // range.
  EXPECT_EQ(dstr_get_dev_voltage_option_enum_by_string("1"), DEV_VOLTAGE_OPTION_END);

  EXPECT_TRUE(dstr_is_valid_dev_power_type_name_enum(751));
  EXPECT_FALSE(dstr_is_valid_dev_power_type_name_enum(752));
  EXPECT_STREQ(dstr_get_debug_string(DEV_POWER_TYPE_NAME_VCCET), "VCCET");
  EXPECT_EQ(dstr_get_dev_power_type_name_enum_by_string("vcc_core"), DEV_POWER_TYPE_NAME_VCC_CORE);
  EXPECT_STREQ(dstr_get_user_string(DEV_POWER_TYPE_NAME_ENUM(600)), "");
}

TEST(DevOperatingConditions, CoreVoltagesAndTemperaturesOfParts) {
  // Defaults are stored facts that cannot be worked out from the lists. D4 and M944 default to
  // their highest maximum, but D6 offers 100 and 110 and defaults to 100. An invalid part answers
  // 0 for both defaults, which is also D4's real minimum, so the empty lists are what tell the two
  // apart.
  struct CASE {
    DEV_PART_ENUM part;
    bool selectable_core;
    DEV_VOLTAGE_ENUM default_voltage;
    std::vector<int> min_list, max_list;
    int default_min, default_max;
  } const cases[] = {
      {DEV_PART_DUS_D4_F484_C6, true, DEV_VOLTAGE_0_9V, {0}, {85, 100}, 0, 100},
      {DEV_PART_DUS_D6_F1152_I7, true, DEV_VOLTAGE_0_9V, {-40, 0}, {100, 110}, -40, 100},  // the family's own
      {DEV_PART_WYV_A5_F780_I7, false, DEV_VOLTAGE_0_9V, {-40, 0}, {100}, -40, 100},
      {DEV_PART_DUS_M944_U484_E12, true, DEV_VOLTAGE_0_9V, {0}, {100, 125}, 0, 125},
      {DEV_PART_DUS_M953_U484_X6, true, DEV_VOLTAGE_0_9V, {-40}, {125}, -40, 125},
      {DEV_PART_WYV_M845_U484_M12, false, DEV_VOLTAGE_0_9V, {-55}, {125}, -55, 125},
      {DEV_PART_INVALID, false, DEV_VOLTAGE_INVALID, {}, {}, 0, 0},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(DEV_OPERATING_CONDITIONS::has_selectable_core_voltage(c.part), c.selectable_core);
    EXPECT_EQ(DEV_OPERATING_CONDITIONS::get_default_voltage(c.part), c.default_voltage);
    EXPECT_EQ(DEV_OPERATING_CONDITIONS::get_min_temp_list(c.part), c.min_list);
    EXPECT_EQ(DEV_OPERATING_CONDITIONS::get_max_temp_list(c.part), c.max_list);
    EXPECT_EQ(DEV_OPERATING_CONDITIONS::get_default_min_temp(c.part), c.default_min);
    EXPECT_EQ(DEV_OPERATING_CONDITIONS::get_default_max_temp(c.part), c.default_max);
    // More than one choice at either end is enough: D4 has one minimum but two maximums and is
    // selectable, while M953 has one of each and is not.
    EXPECT_EQ(DEV_OPERATING_CONDITIONS::has_selectable_temperature_range(c.part),
              c.min_list.size() > 1 || c.max_list.size() > 1);
  }
  DEV_PART_ENUM const part = DEV_PART_DUS_D6_F1152_I7;
  EXPECT_TRUE(DEV_OPERATING_CONDITIONS::test_voltage_of(part, DEV_VOLTAGE_0_95V));
  EXPECT_FALSE(DEV_OPERATING_CONDITIONS::test_voltage_of(part, DEV_VOLTAGE_1_0V));
  // This part has no selectable core voltage, so 0.95 V is refused although D6 accepts it.
  EXPECT_FALSE(DEV_OPERATING_CONDITIONS::test_voltage_of(DEV_PART_WYV_A5_F484_C6, DEV_VOLTAGE_0_95V));
  EXPECT_TRUE(DEV_OPERATING_CONDITIONS::test_temp_range_of(part, -40, 110));
  // The limits are tested for membership in the lists, not as an interval: 105 lies between the
  // permitted 100 and 110 and is still refused.
  EXPECT_FALSE(DEV_OPERATING_CONDITIONS::test_temp_range_of(part, -40, 105));
  EXPECT_FALSE(DEV_OPERATING_CONDITIONS::test_min_temp_of(part, -55));
  EXPECT_TRUE(DEV_OPERATING_CONDITIONS::test_max_temp_of(part, 110));
}

TEST(DevOperatingConditions, TemperatureTexts) {
  // The whole text must be a decimal integer. Surrounding blanks and a leading sign are accepted,
  // but a trailing unit, an exponent or a number too large for a 32-bit int gives BAD_TEMPERATURE.
  struct CASE {
    char const* text;
    int celsius;
  } const cases[] = {
      {"-40", -40}, {"100", 100}, {" 85 ", 85}, {"+25", 25}, {"0", 0},
      {"", DEV_OPERATING_CONDITIONS::BAD_TEMPERATURE}, {"100C", DEV_OPERATING_CONDITIONS::BAD_TEMPERATURE},
      {"1e2", DEV_OPERATING_CONDITIONS::BAD_TEMPERATURE}, {"99999999999", DEV_OPERATING_CONDITIONS::BAD_TEMPERATURE},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DEV_OPERATING_CONDITIONS::temperature_str_to_int(c.text), c.celsius);
  }
  // The text carries no unit, so it can be fed back to temperature_str_to_int, which refuses
  // "100C".
  EXPECT_EQ(DEV_OPERATING_CONDITIONS::temperature_int_to_str(-40), "-40");
  EXPECT_EQ(DEV_OPERATING_CONDITIONS::temperature_int_to_str(125), "125");
}

}  // namespace
