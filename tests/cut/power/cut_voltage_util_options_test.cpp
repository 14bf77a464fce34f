// The user's voltage options and rail voltages as tables, from the device's tables and
// the settings.
#include <gtest/gtest.h>

#include "acf/acf_manager.h"
#include "cut_voltage_util_sys.h"
#include "internal_error_catcher.h"
#include "ktl_hash_sys.h"
#include "power_fixture.h"
#include "temp_dir.h"

namespace {

using power_fixture::POWER_TEST;
using OPTIONS = KTL_HASH<DEV_VOLTAGE_OPTION_TYPE_ENUM, DEV_VOLTAGE_OPTION_ENUM>;
using RAILS = KTL_HASH<DEV_POWER_TYPE_NAME_ENUM, DEV_POWER_SUPPLY_ENUM>;
using VOLTAGES = KTL_HASH<DEV_POWER_TYPE_NAME_ENUM, DEV_VOLTAGE_ENUM>;

class CutVoltageTables : public POWER_TEST {
 protected:
  // The package information is handed out as const, and the cast lets a test replace its tables.
  // The basic information needs no cast.
  static DEV_PKG_INFO* pkg() { return const_cast<DEV_PKG_INFO*>(device()->get_pkg_info()); }
  static DEV_BASIC_INFO* basic() { return device()->get_basic_info(); }
};

TEST_F(CutVoltageTables, AnOptionSettingNamingAKnownOptionWins) {
  // A row holds an option type followed by its default option; a row with the type alone has no
  // default to give.
  pkg()->set_2d_int_data(DEV_PKG_2D_INT_VOLTAGE_OPTIONS,
                         {{DEV_VOLTAGE_OPTION_TYPE_CORE_RAIL_OPTION, DEV_VOLTAGE_OPTION_STANDARD},
                          {DEV_VOLTAGE_OPTION_TYPE_PERIPHERY_RAIL_OPTION, DEV_VOLTAGE_OPTION_LOW},
                          {DEV_VOLTAGE_OPTION_TYPE_TRANSCEIVER_RAIL_OPTION},  // too short: skipped
                          {DEV_VOLTAGE_OPTION_TYPE_AUXILIARY_RAIL_OPTION, DEV_VOLTAGE_OPTION_LOW}});
  set(ACF_VARIABLE_POWER_PERIPHERY_RAIL_OPTION, "High");
  set(ACF_VARIABLE_POWER_CORE_RAIL_OPTION, "Turbo");  // no such option: the default stays
  OPTIONS options;
  // An entry for a type that the table does not list, put in beforehand to show that reading adds
  // to the caller's table without emptying it.
  options[DEV_VOLTAGE_OPTION_TYPE_CONFIGURATION_RAIL_OPTION] = DEV_VOLTAGE_OPTION_SMART;
  EXPECT_TRUE(CUT_VOLTAGE_UTIL::read_voltage_options_from_acf(facade(), &options));
  // Core, periphery and auxiliary come from the table and configuration was there before; the
  // short transceiver row adds nothing.
  EXPECT_EQ(options.size(), 4u);
  EXPECT_EQ(options[DEV_VOLTAGE_OPTION_TYPE_PERIPHERY_RAIL_OPTION], DEV_VOLTAGE_OPTION_HIGH);
  EXPECT_EQ(options[DEV_VOLTAGE_OPTION_TYPE_CORE_RAIL_OPTION], DEV_VOLTAGE_OPTION_STANDARD);
  EXPECT_EQ(options[DEV_VOLTAGE_OPTION_TYPE_AUXILIARY_RAIL_OPTION], DEV_VOLTAGE_OPTION_LOW);
  EXPECT_EQ(options[DEV_VOLTAGE_OPTION_TYPE_CONFIGURATION_RAIL_OPTION], DEV_VOLTAGE_OPTION_SMART) << "kept";

  // END is one past the last valid type, so it must trip the range check instead of becoming a
  // key.
  pkg()->set_2d_int_data(DEV_PKG_2D_INT_VOLTAGE_OPTIONS, {{DEV_VOLTAGE_OPTION_TYPE_END, 0}});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::read_voltage_options_from_acf(facade(), &options)),
            "DEV_VOLTAGE_OPTION_TYPE_BEGIN <= voltage_option_type && voltage_option_type < DEV_VOLTAGE_OPTION_TYPE_END");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::read_voltage_options_from_acf(nullptr, &options)), "facade != 0");
}

TEST_F(CutVoltageTables, TheCoreRailTakesTheCoreSupplyVoltageSetting) {
  set(ACF_VARIABLE_CORE_SUPPLY_VOLTAGE, "0.95V");
  set(ACF_VARIABLE_POWER_VCC_CORE_USER_VOLTAGE, "1.2V");  // not the core rail's setting
  set(ACF_VARIABLE_POWER_VCCL_USER_VOLTAGE, "0.95V");
  set(ACF_VARIABLE_POWER_VCCP_USER_VOLTAGE, "950");  // millivolts name no voltage
  VOLTAGES voltages;
  EXPECT_TRUE(CUT_VOLTAGE_UTIL::read_voltages_from_acf(facade(), &voltages));
  // The core rail reads 0.95V from the core supply setting; the 1.2V given under its own rail
  // setting has no effect.
  EXPECT_EQ(voltages[DEV_POWER_TYPE_NAME_VCC_CORE], DEV_VOLTAGE_0_95V);
  EXPECT_EQ(voltages[DEV_POWER_TYPE_NAME_VCCL], DEV_VOLTAGE_0_95V);
  // The text "950" is not recognized as a voltage here, so the default of 0.9V stays. The VCCL
  // setting above is written as "0.95V" and is taken.
  EXPECT_EQ(voltages[DEV_POWER_TYPE_NAME_VCCP], DEV_VOLTAGE_0_9V);
  EXPECT_EQ(voltages[DEV_POWER_TYPE_NAME_VCCET], DEV_VOLTAGE_0_95V) << "the default";
}

TEST_F(CutVoltageTables, RailRowsMapNamesToSupplies) {
  // A row holds the supply, the rail's name and its default voltage. Two rows share the name VCCL,
  // to show which of them is kept.
  pkg()->set_2d_int_data(DEV_PKG_2D_INT_SUPPLY_VOLTAGES,
                         {{DEV_POWER_SUPPLY_VCCL, DEV_POWER_TYPE_NAME_VCCL, DEV_VOLTAGE_0_9V},
                          {DEV_POWER_SUPPLY_VCCET, DEV_POWER_TYPE_NAME_VCCET},  // no voltage: mapped only
                          {DEV_POWER_SUPPLY_VCCER, DEV_POWER_TYPE_NAME_VCCL, DEV_VOLTAGE_0_95V}});
  RAILS rails;
  EXPECT_TRUE(CUT_VOLTAGE_UTIL::get_user_to_debug_voltage_rail_mapping(&rails));
  EXPECT_EQ(rails.size(), 2u);
  EXPECT_EQ(rails[DEV_POWER_TYPE_NAME_VCCL], DEV_POWER_SUPPLY_VCCER) << "a later row wins";
  EXPECT_EQ(rails[DEV_POWER_TYPE_NAME_VCCET], DEV_POWER_SUPPLY_VCCET);
  VOLTAGES voltages;
  EXPECT_TRUE(CUT_VOLTAGE_UTIL::read_voltages_from_acf(facade(), &voltages));
  // The VCCET row maps a name to a supply but carries no voltage, so it counts in the rail table
  // and not in this one.
  EXPECT_EQ(voltages.size(), 1u);
  // The later row wins here as well: 0.95V replaces the 0.9V of the first VCCL row.
  EXPECT_EQ(voltages[DEV_POWER_TYPE_NAME_VCCL], DEV_VOLTAGE_0_95V);
}

TEST_F(CutVoltageTables, TheBasicInformationStandsInForAPackageWithoutTables) {
  // The old device goes before the new one is created, and the lines below then work on the new
  // part's tables.
  DMGR_UTILITY::destroy_device();
  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_KGX_G2_F780_C6));  // a family without power tables
  OPTIONS options;
  RAILS rails;
  VOLTAGES voltages;
  // Neither the package nor the basic information has an options table at this point, and the call
  // reports that by returning false.
  EXPECT_FALSE(CUT_VOLTAGE_UTIL::read_voltage_options_from_acf(facade(), &options));
  basic()->set_2d_int_data(DEV_BASIC_2D_INT_VOLTAGE_OPTIONS,
                           {{DEV_VOLTAGE_OPTION_TYPE_CORE_RAIL_OPTION, DEV_VOLTAGE_OPTION_HIGH}});
  EXPECT_TRUE(CUT_VOLTAGE_UTIL::read_voltage_options_from_acf(facade(), &options));
  EXPECT_EQ(options[DEV_VOLTAGE_OPTION_TYPE_CORE_RAIL_OPTION], DEV_VOLTAGE_OPTION_HIGH);

  // The package's power-rail table is there: the basic information's is not read.
  basic()->set_2d_int_data(DEV_BASIC_2D_INT_SUPPLY_VOLTAGES,
                           {{DEV_POWER_SUPPLY_VCCER, DEV_POWER_TYPE_NAME_VCCL, DEV_VOLTAGE_0_95V}});
  EXPECT_TRUE(CUT_VOLTAGE_UTIL::get_user_to_debug_voltage_rail_mapping(&rails));
  // The two tables are not merged: a name found only in the basic information stays out as long as
  // the package has a table of its own.
  EXPECT_EQ(rails.find(DEV_POWER_TYPE_NAME_VCCL), rails.end());
  EXPECT_TRUE(CUT_VOLTAGE_UTIL::read_voltages_from_acf(facade(), &voltages));
  EXPECT_EQ(voltages.find(DEV_POWER_TYPE_NAME_VCCL), voltages.end());
}

TEST_F(CutVoltageTables, ASuppliesOptionIsItsFirstAllowedWithoutAChoice) {
  // The answer is -1 when the supply's description lists no options, which callers have to tell
  // apart from a real option.
  EXPECT_EQ(CUT_VOLTAGE_UTIL::get_voltage_option(DEV_POWER_SUPPLY_VCCL), -1) << "no options table";
  desc(DEV_POWER_SUPPLY_VCCL)
      ->set_2d_int_data(DEV_POWER_SUPPLY_DESC_2D_INT_VOLTAGE_OPTIONS, {{DEV_VOLTAGE_OPTION_LOW, DEV_VOLTAGE_OPTION_HIGH}});
  // With two options allowed and none chosen, the first in the row is the answer.
  EXPECT_EQ(CUT_VOLTAGE_UTIL::get_voltage_option(DEV_POWER_SUPPLY_VCCL), DEV_VOLTAGE_OPTION_LOW);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::get_voltage_option(DEV_POWER_SUPPLY_END)),
            "power_supply >= DEV_POWER_SUPPLY_BEGIN && power_supply < DEV_POWER_SUPPLY_END");
  // Both calls below need a current device, and each stops with its own internal error when there
  // is none.
  DMGR_UTILITY::destroy_device();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::get_voltage_option(DEV_POWER_SUPPLY_VCCL)), "device");
  VOLTAGES voltages;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_VOLTAGE_UTIL::read_voltages_from_acf(facade(), &voltages)), "dev_device != NULL");
}

// The option setting a supply's description names, read from the open project's settings.
class CutVoltageOptionSetting : public CutVoltageTables {
 protected:
  // get_voltage_option takes no facade, so the setting must come from an open project. The check
  // is an EXPECT because a fatal assertion cannot be used in a constructor.
  CutVoltageOptionSetting() {
    EXPECT_TRUE(manager().open_project(m_dir.path().string(), "proj", "", true, false, false, true, false, false))
        << manager().get_last_error();
    // The first row is the list a choice is checked against. Smart stands only in the second row,
    // so choosing it must not succeed.
    desc(DEV_POWER_SUPPLY_VCCL)
        ->set_2d_int_data(DEV_POWER_SUPPLY_DESC_2D_INT_VOLTAGE_OPTIONS,
                          {{DEV_VOLTAGE_OPTION_LOW, DEV_VOLTAGE_OPTION_HIGH}, {DEV_VOLTAGE_OPTION_SMART}});
  }
  // The project is closed in the body, before the temporary directory member is destroyed, so the
  // directory is still there while it closes.
  ~CutVoltageOptionSetting() override { manager().close_project(); }

  static ACF_MANAGER& manager() { return *ACF_MANAGER::get_acf_manager(); }
  // A null value removes the setting.
  static void choose(ACF_VARIABLE_TYPE_ENUM variable, char const* value) {
    // The change is made under the write lock. If the lock is not obtained, the function returns
    // here without touching the settings.
    ASSERT_TRUE(manager().write_lock(false));
    ACF_MGR_INPUT_PARAMETERS parameters;
    parameters.set_variable_type(variable);
    if (value) {
      // A failure here is not fatal, so control still reaches the unlock below and the next case
      // can take the lock.
      EXPECT_TRUE(manager().set_value(parameters, value)) << manager().get_last_error();
    } else {
      manager().remove_assignments(parameters);
    }
    manager().write_unlock(true);
  }

 private:
  TEMP_DIR m_dir;
};

TEST_F(CutVoltageOptionSetting, TheSettingChoosesAnAllowedOption) {
  struct CASE {
    char const* what;
    char const* setting;  // the description's setting name; null for none
    char const* value;    // null: left unset
    int option;
  } const cases[] = {
      {"an allowed option", "POWER_CORE_RAIL_OPTION", "High", DEV_VOLTAGE_OPTION_HIGH},
      {"unset", "POWER_CORE_RAIL_OPTION", nullptr, DEV_VOLTAGE_OPTION_LOW},
      {"an option outside the first row", "POWER_CORE_RAIL_OPTION", "Smart", DEV_VOLTAGE_OPTION_LOW},
      {"no such option", "POWER_CORE_RAIL_OPTION", "Turbo", DEV_VOLTAGE_OPTION_LOW},
      {"no setting of that name", "POWER_NO_SUCH_OPTION", "High", DEV_VOLTAGE_OPTION_LOW},
      {"no setting named", nullptr, "High", DEV_VOLTAGE_OPTION_LOW},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.setting) desc(DEV_POWER_SUPPLY_VCCL)->set_string_data(DEV_POWER_SUPPLY_DESC_STRING_OPTION_SETTING, c.setting);
    // The value is written or removed in every pass, so a choice from the case before cannot leak
    // into this one.
    choose(ACF_VARIABLE_POWER_CORE_RAIL_OPTION, c.value);
    // High is in the first row and is taken. Smart is a real option outside that row and Turbo is
    // no option at all, and both fall back to Low, the row's first entry.
    EXPECT_EQ(CUT_VOLTAGE_UTIL::get_voltage_option(DEV_POWER_SUPPLY_VCCL), c.option);
  }
  // Checked after the fallback cases too, so the lookup must release its lock on those paths as
  // well as when a choice is taken.
  EXPECT_FALSE(manager().is_read_locked()) << "the read lock is released";
}

}  // namespace
