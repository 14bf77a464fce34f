// Operating conditions: the core voltage and junction-temperature range read from the
// settings or the part's defaults, checked against the part, kept in the chip entry,
// and the family of the migration part.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_chip_db_entry.h"
#include "cmp/cmp_facade.h"
#include "cut_debug_output.h"
#include "cut_operating_conditions_sys.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"
#include "test_compilation.h"

namespace {

// Grade-1 parts: low 0 C, high 85 C or 100 C (default 100 C). Duskavel chooses its core
// voltage by part (0.9 V or 0.95 V); Ombrisk 10 GX also allows derating.
DEV_PART_ENUM const k_duskavel = DEV_PART_DUS_M962_U484_C6;
// Used for the range from -40 C to 100 C, which this part accepts and k_duskavel refuses.
DEV_PART_ENUM const k_ombrisk = DEV_PART_OMB_X2_F780_C6;

// Keeps a compilation whose facade carries the part and the settings. Tests choose a part, add
// settings, and then let a conditions object read them, so changes made between two reads take
// effect in the second.
class CutOperatingConditions : public testing::Test {
 protected:
  CMP_FACADE* facade() { return &m_compilation.facade(); }
  HDB_SECTION* section() {
    return facade()->get_revision_namespace()->get_top_section()->add_section(HDB_SECTION_TYPE_OPERATING_CONDITIONS,
                                                                              "");
  }
  // A failed assertion here leaves only this function, not the test that called it.
  void set(ACF_VARIABLE_TYPE_ENUM variable, char const* value) {
    ASSERT_NE(section()->get_assignments().add_assignment(variable, value), nullptr);
  }
  // What reading the settings prints, with its answer checked.
  std::string read(CUT_OPERATING_CONDITIONS& conditions, bool quiet, bool expected) {
    // The answer is checked inside the capture, so one call covers both the verdict and the
    // printed text.
    return stdout_of([&] { EXPECT_EQ(conditions.read_and_verify_operating_conditions_from_acf(quiet), expected); });
  }
  static void expect_values(CUT_OPERATING_CONDITIONS const& conditions, int core_mv, int low, int high) {
    EXPECT_EQ(conditions.get_nominal_core_voltage(), core_mv);
    EXPECT_EQ(conditions.get_min_junction_temperature(), low);
    EXPECT_EQ(conditions.get_max_junction_temperature(), high);
  }

  TEST_COMPILATION m_compilation;
};

std::string default_info(char const* what, char const* value) {
  return std::string("Info (21076): ") + what + " operating condition is not set. Assuming a default value of '" +
         value + "'.\n";
}

TEST_F(CutOperatingConditions, UnsetSettingsTakeThePartsDefaultsAndSurviveTheChipEntry) {
  facade()->set_part(k_duskavel);
  section();  // the settings exist, none is set
  CUT_OPERATING_CONDITIONS conditions(facade());
  // A value of -1 means that nothing has been read, or that the last read failed.
  expect_values(conditions, -1, -1, -1);
  // The messages come in a fixed order: core voltage, high temperature, low temperature. The
  // comparison is on the whole text, so that order counts.
  EXPECT_EQ(read(conditions, false, true), default_info("Core supply voltage", "0.9V") +
                                               default_info("High junction temperature", "100") +
                                               default_info("Low junction temperature", "0"));
  expect_values(conditions, 900, 0, 100);
  EXPECT_EQ(DMGR_UTILITY::get_current_device(), nullptr) << "the device made for the call is gone";
  // Quiet drops the information messages but does not change the answer.
  EXPECT_EQ(read(conditions, true, true), "");

  std::string const debug = stdout_of([&] {
    // Debug output is switched on only around the store, so the captured text holds that step's
    // lines alone.
    CUT_DEBUG_OUTPUT const on;
    EXPECT_TRUE(conditions.store_operating_conditions_in_chip_entry());
  });
  EXPECT_EQ(debug,
            "Debug (CUT): Setting operating conditions in CHIP_ENTRY.\n"
            "Debug (CUT): Nominal core voltage is 900 mV\n"
            "Debug (CUT): Min junction temperature is 0 C\n"
            "Debug (CUT): Max junction temperature is 100 C\n");
  // A fresh object on the same facade has no values of its own, so what it reports must have come
  // through the chip entry.
  CUT_OPERATING_CONDITIONS again(facade());
  EXPECT_TRUE(again.read_operating_conditions_from_chip_entry());
  expect_values(again, 900, 0, 100);
}

TEST_F(CutOperatingConditions, TheUsersValuesAreReportedAndKept) {
  facade()->set_part(k_duskavel);
  // A current device is made beforehand so that the last check can show that reading does not
  // remove a device it did not create.
  ASSERT_TRUE(DMGR_UTILITY::create_device(k_duskavel));
  set(ACF_VARIABLE_CORE_SUPPLY_VOLTAGE, "0.95V");
  set(ACF_VARIABLE_MIN_JUNCTION_TEMPERATURE, "0");
  CUT_OPERATING_CONDITIONS conditions(facade());
  // The rails that follow the core voltage are checked against the user's.
  EXPECT_EQ(read(conditions, true, false),
            "Error (16717): Supply voltage 0.90V set to the 'VCCL (core logic)' power rail is illegal with respect to "
            "core voltage 0.95V. Change the supply voltage to a legal value. Refer to the Pin Connection Guidelines "
            "for the target device family for legal values.\n"
            "Error (16717): Supply voltage 0.90V set to the 'VCCA_PLL' power rail is illegal with respect to core "
            "voltage 0.95V. Change the supply voltage to a legal value. Refer to the Pin Connection Guidelines for "
            "the target device family for legal values.\n");
  // The core voltage itself was legal, but the failed rail check keeps even that from being
  // stored.
  expect_values(conditions, -1, -1, -1);
  // The rail voltages go into the revision's own assignments, not into the operating-conditions
  // section that set uses. The value 950 is in millivolts and matches the core's 0.95V, which
  // clears both errors.
  HDB_ASGN_CONTAINER& settings = facade()->get_revision_namespace()->get_assignments();
  ASSERT_NE(settings.add_assignment(ACF_VARIABLE_POWER_VCCL_USER_VOLTAGE, "950"), nullptr);
  ASSERT_NE(settings.add_assignment(ACF_VARIABLE_POWER_VCCA_PLL_USER_VOLTAGE, "950"), nullptr);
  // Values the user set are reported with message 21077 and the unset high temperature with 21076,
  // so one read can mix the two.
  EXPECT_EQ(read(conditions, false, true), "Info (21077): Core supply voltage is 0.95V\n" +
                                               default_info("High junction temperature", "100") +
                                               "Info (21077): Low junction temperature is 0 degrees C\n");
  expect_values(conditions, 950, 0, 100);
  EXPECT_NE(DMGR_UTILITY::get_current_device(), nullptr) << "a current device is left alone";
}

TEST_F(CutOperatingConditions, ACoreVoltageTheSettingsDoNotNameFails) {
  facade()->set_part(k_duskavel);
  set(ACF_VARIABLE_CORE_SUPPLY_VOLTAGE, "0.77V");
  CUT_OPERATING_CONDITIONS conditions(facade());
  EXPECT_EQ(read(conditions, false, false),
            "Error (21075): The core supply voltage value of '0.77V' is illegal for the currently selected part.\n");
  // Quiet hides this error, yet the answer is still false. The rail errors in the test above were
  // printed in spite of quiet.
  EXPECT_EQ(read(conditions, true, false), "");
  expect_values(conditions, -1, -1, -1);
  // The device made for the call is gone after a failed read too.
  EXPECT_EQ(DMGR_UTILITY::get_current_device(), nullptr);
}

TEST_F(CutOperatingConditions, ARangeOutsideThePartsFailsUnlessTheFamilyDerates) {
  set(ACF_VARIABLE_MIN_JUNCTION_TEMPERATURE, "-40");
  set(ACF_VARIABLE_MAX_JUNCTION_TEMPERATURE, "100");
  // The object is made before the part is set, which works because the part is looked up when the
  // settings are read.
  CUT_OPERATING_CONDITIONS conditions(facade());
  facade()->set_part(k_duskavel);
  // The high end of 100 C is allowed; the low end of -40 C alone makes the whole range illegal.
  // The core voltage message comes first because voltage is handled before temperature.
  EXPECT_EQ(read(conditions, false, false),
            default_info("Core supply voltage", "0.9V") +
                "Warning (13194):  Invalid value for low junction temperature. Valid values: 0 C.\n"
                "Error (21075): The junction temperature range value of '[-40 C, 100 C]' is illegal for the "
                "currently selected part.\n");
  EXPECT_EQ(read(conditions, true, false), "");
  expect_values(conditions, -1, -1, -1);

  // Same object and same settings; only the part changes, and the range is now accepted and stored
  // as given.
  facade()->set_part(k_ombrisk);
  EXPECT_EQ(read(conditions, true, true), "");
  expect_values(conditions, 900, -40, 100);
}

TEST_F(CutOperatingConditions, APartOutsideTheCatalogueClearsTheValues) {
  facade()->set_part(k_duskavel);
  CUT_OPERATING_CONDITIONS conditions(facade());
  // This read succeeds and fills the values, so the -1 results below show that they were cleared
  // and not merely never set.
  EXPECT_EQ(read(conditions, true, true), "");
  facade()->set_part(DEV_PART_INVALID);
  // The read fails without a message although quiet is off.
  EXPECT_EQ(read(conditions, false, false), "");
  expect_values(conditions, -1, -1, -1);
  // Construction with a null facade goes through; the error is raised when the settings are read.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_OPERATING_CONDITIONS(nullptr).read_and_verify_operating_conditions_from_acf(true)),
            "m_facade");
}

TEST_F(CutOperatingConditions, TheMigrationPartNamesItsFamily) {
  CUT_OPERATING_CONDITIONS conditions(facade());
  DEV_PART_ENUM part = DEV_PART_INVALID;
  // No migration device is set yet, so there is no family to name.
  EXPECT_EQ(conditions.get_technology_migration_device_family(&part), DEV_FAMILY_INVALID);
  HDB_ASGN_CONTAINER& chip = facade()->get_revision_namespace()->get_chip()->get_assignments();
  ASSERT_NE(chip.add_assignment(ACF_VARIABLE_MIGRATION_DEVICE, "NO-SUCH-PART"), nullptr);
  // A name that matches no part gives the same answer as no setting, and the output part stays
  // invalid.
  EXPECT_EQ(conditions.get_technology_migration_device_family(&part), DEV_FAMILY_INVALID);
  EXPECT_EQ(part, DEV_PART_INVALID);
  // The later assignment takes the place of the unknown name. The call then gives the family as
  // its result and the part through the pointer.
  ASSERT_NE(chip.add_assignment(ACF_VARIABLE_MIGRATION_DEVICE, "KGX-G2-F780-C6"), nullptr);
  EXPECT_EQ(conditions.get_technology_migration_device_family(&part), DEV_FAMILY_KESTRAMO_GX);
  EXPECT_EQ(part, DEV_PART_KGX_G2_F780_C6);
}

}  // namespace
