/*
 * Checks what is derived from a device or its family: pad terminations, programming mode settings,
 * I/O rates, calibration needs and pin voltages. The rate and calibration tests work on one
 * current device that DMGR_UTILITY holds for the process. create_device replaces it, and the
 * timing root and the calibration data are then read from it. Each of these tests must end with
 * destroy_device, because the calibration test starts by expecting no current device.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "hdb/acf_variables.h"
#include "cdb/cdb_chip_db_entry.h"
#include "dev/cut_dev_resource_util.h"
#include "dev/dev_dstr.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hinf/hinf_device_data.h"

namespace {

DEV_PART_ENUM part_named(char const* name) { return DEV_PART_MANAGER::get_part_enum_by_string(name); }

// The first pad of the device that is (or is not) a transceiver pad.
DEV_PAD const* first_pad(DEV_DEVICE const& device, bool transceiver) {
  // Only the TX item is compared, so asking for false means "not a transmit pad". The result is
  // null when no pad matches, and callers have to check it.
  DEV_PAD_INFO const& pads = *device.get_pad_info();
  for (int id = 0; id < pads.get_pad_count(); ++id)
    if (pads.get_pad(id)->get_bool_data(DEV_PAD_BOOL_IS_HSSI_TX) == transceiver) return pads.get_pad(id);
  return nullptr;
}

TEST(CutDevResourceUtil, TerminationsByPadKindAndFamily) {
  DEV_DEVICE const device(part_named("KGX-G2-F780-C6"));
  // The family is passed apart from the pad, and both decide the answer. The same pad supports the
  // dynamic series setting for DEV_FAMILY_KESTRAMO_GX but not for DEV_FAMILY_FREYAMO.
  struct CASE {
    char const* pad_kind;
    DEV_FAMILY_ENUM family;
    bool transceiver;
    DEV_OCT_IMPEDANCE_MATCHING_ENUM setting;
    bool supported;
  } const cases[] = {
      {"gpio", DEV_FAMILY_KESTRAMO_GX, false, DEV_OCT_IMPEDANCE_MATCHING_SERIES_50_OHMS_WITH_CALIBRATION, true},
      {"gpio", DEV_FAMILY_KESTRAMO_GX, false, DEV_OCT_IMPEDANCE_MATCHING_OFF, true},
      {"gpio", DEV_FAMILY_KESTRAMO_GX, false, DEV_OCT_IMPEDANCE_MATCHING_GXB_100_OHMS, false},
      {"gpio", DEV_FAMILY_KESTRAMO_GX, false, DEV_OCT_IMPEDANCE_MATCHING_DYNAMIC_SERIES, true},
      {"gpio", DEV_FAMILY_FREYAMO, false, DEV_OCT_IMPEDANCE_MATCHING_DYNAMIC_SERIES, false},
      {"gpio", DEV_FAMILY_KESTRAMO_GX, false, DEV_OCT_IMPEDANCE_MATCHING_INVALID, false},
      {"transceiver", DEV_FAMILY_KESTRAMO_GX, true, DEV_OCT_IMPEDANCE_MATCHING_GXB_100_OHMS, true},
      {"transceiver", DEV_FAMILY_KESTRAMO_GX, true, DEV_OCT_IMPEDANCE_MATCHING_OFF, true},
      {"transceiver", DEV_FAMILY_KESTRAMO_GX, true, DEV_OCT_IMPEDANCE_MATCHING_PARALLEL_50_OHM_WITH_CALIBRATION, false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(std::string(c.pad_kind) + " " + dstr_get_debug_string(c.setting));
    DEV_PAD const* pad = first_pad(device, c.transceiver);
    ASSERT_NE(pad, nullptr);
    // One flag per setting, indexed by the enum value, so the array must have
    // DEV_OCT_IMPEDANCE_MATCHING_MAX entries. It starts all false again for each case.
    bool supported[DEV_OCT_IMPEDANCE_MATCHING_MAX] = {};
    ASSERT_TRUE(CUT_DEV_RESOURCE_UTIL::find_oct_supported(c.family, pad, supported));
    EXPECT_EQ(supported[c.setting], c.supported);
  }
  bool untouched[DEV_OCT_IMPEDANCE_MATCHING_MAX] = {};
  // A flag raised beforehand shows whether a failing call clears or overwrites the array.
  untouched[1] = true;
  EXPECT_FALSE(CUT_DEV_RESOURCE_UTIL::find_oct_supported(DEV_FAMILY_KESTRAMO_GX, nullptr, untouched));
  EXPECT_FALSE(CUT_DEV_RESOURCE_UTIL::find_oct_supported(DEV_FAMILY_GENERIC, first_pad(device, false), untouched));
  EXPECT_TRUE(untouched[1]) << "a failed call leaves the flags alone";
}

TEST(CutDevResourceUtil, ProgrammingModesHaveSettingsValues) {
  EXPECT_STREQ(acf_enum_type_to_string(ACF_ENUM_VALUE_ENUM(
                   CUT_DEV_RESOURCE_UTIL::pgm_mode_to_acf_value(CDB_MGR_PROGRAMMING_MODE_ACTIVE_SERIAL))),
               "ACTIVE_SERIAL");
  EXPECT_STREQ(acf_enum_type_to_user_string(ACF_ENUM_VALUE_ENUM(
                   CUT_DEV_RESOURCE_UTIL::pgm_mode_to_acf_value(CDB_MGR_PROGRAMMING_MODE_ACTIVE_SERIAL))),
               "Active serial");
  EXPECT_STREQ(acf_enum_type_to_string(ACF_ENUM_VALUE_ENUM(
                   CUT_DEV_RESOURCE_UTIL::pgm_mode_to_acf_value(CDB_MGR_PROGRAMMING_MODE_JTAG))),
               "JTAG");
  // The invalid mode maps to 0 rather than to a setting's value.
  EXPECT_EQ(CUT_DEV_RESOURCE_UTIL::pgm_mode_to_acf_value(CDB_MGR_PROGRAMMING_MODE_INVALID), 0);
}

DTM_KEY_PATH io_rate_path(bool input, int standard_key, DTM_NODE_ENUM pad) {
  // The order of the twelve keys is the order of lookup. Slot 3 holds the pad and slot 4 the I/O
  // kind that belongs to it: DTM_HIO with DTM_HPAD, otherwise DTM_VIO.
  return {input ? DTM_MAX_IO_RATE_INPUT : DTM_MAX_IO_RATE_OUTPUT, standard_key, DTM_IO_STANDARD, pad,
          pad == DTM_HPAD ? DTM_HIO : DTM_VIO, DTM_DEFAULT_LOAD, DTM_DEFAULT_SLEW, 0, 0, 0, 0, 0};
}

TEST(DmgrTimingModel, MaximumIoRatesByFamilyStandardAndPad) {
  ASSERT_TRUE(DMGR_UTILITY::create_device(part_named("WYV-A5-F484-C6")));
  DTM_NODE const* wyvrel = DMGR_UTILITY::retrieve_dtm_root_node(false);
  ASSERT_NE(wyvrel, nullptr);
  EXPECT_EQ(wyvrel->get_value(io_rate_path(true, 300, DTM_HPAD)), 200);
  EXPECT_EQ(wyvrel->get_value(io_rate_path(false, 308, DTM_VPAD)), 1000);
  EXPECT_EQ(wyvrel->get_value(io_rate_path(true, 0, DTM_HPAD)), 0) << "no standard";
  EXPECT_EQ(wyvrel->get_value(io_rate_path(true, 999, DTM_HPAD)), 0) << "a key the model lacks";
  // Every key has to fit. Replacing slot 4 pairs a DTM_HPAD pad with DTM_VIO, and the path that
  // gave 200 above now gives 0, the same answer as for an unknown standard.
  DTM_KEY_PATH mixed = io_rate_path(true, 300, DTM_HPAD);
  mixed[4] = DTM_VIO;
  EXPECT_EQ(wyvrel->get_value(mixed), 0);

  // Replaces the current device, so the root is retrieved again instead of using the earlier
  // pointer. The same path gives 100 here and 200 on the first part.
  ASSERT_TRUE(DMGR_UTILITY::create_device(part_named("FRE-F1-U484-C7")));
  EXPECT_EQ(DMGR_UTILITY::retrieve_dtm_root_node(false)->get_value(io_rate_path(true, 300, DTM_HPAD)), 100)
      << "the family's scale";
  DMGR_UTILITY::destroy_device();
  EXPECT_EQ(DMGR_UTILITY::retrieve_dtm_root_node(false), nullptr);
}

TEST(HinfDeviceData, TransceiverElementsNeedCalibration) {
  EXPECT_EQ(hinf_device_data_create_from_current_device(true), nullptr) << "no current device";
  struct CASE {
    char const* part;
    std::set<DEV_ELEMENT_ENUM> calibrated;
  } const cases[] = {
      {"KGX-G2-F780-C6", {DEV_ELEMENT_HSSI_BANK, DEV_ELEMENT_HSSI_CHANNEL}},
      {"WYV-A5-F484-C6", {}},
  };
  for (CASE const& c : cases) {
    ASSERT_TRUE(DMGR_UTILITY::create_device(part_named(c.part)));
    // The destroy function is the deleter, so the data is released at the end of each pass, before
    // the next device replaces the current one.
    std::unique_ptr<HINF_DEVICE_DATA, void (*)(HINF_DEVICE_DATA*)> data(
        hinf_device_data_create_from_current_device(true), hinf_device_data_destroy);
    ASSERT_NE(data, nullptr);
    std::set<DEV_ELEMENT_ENUM> elements;
    data->get_elements_requiring_calibration(elements);
    EXPECT_EQ(elements, c.calibrated) << c.part;
  }
  DMGR_UTILITY::destroy_device();
  EXPECT_TRUE(hinf_is_hssi_tile(DEV_ELEMENT_HSSI_CHANNEL));
  EXPECT_FALSE(hinf_is_hssi_tile(DEV_ELEMENT_MEDIUM_EAB));
}

TEST(CdbChipDbEntry, VoltagesAtPins) {
  CDB_CHIP_DB_ENTRY chip;
  EXPECT_EQ(chip.get_voltage_at_pin(3), DEV_VOLTAGE_NONE);
  chip.set_voltage_at_pin(3, DEV_VOLTAGE_1_8V);
  // Setting pin 3 leaves its neighbour without a voltage.
  EXPECT_EQ(chip.get_voltage_at_pin(3), DEV_VOLTAGE_1_8V);
  EXPECT_EQ(chip.get_voltage_at_pin(4), DEV_VOLTAGE_NONE);
}

}  // namespace
