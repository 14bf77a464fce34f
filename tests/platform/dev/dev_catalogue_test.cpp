/*
 * Pins down the static catalogue of families, devices, parts and enumeration names by comparing
 * chosen rows with literal values, and sweeps the tables to check that rows refer to each other
 * consistently. Text becomes an enumerator through the dstr functions, and an enumerator becomes
 * facts through the static members of DEV_FAMILY_MANAGER and DEV_PART_MANAGER. The fixture tests
 * cover DMGR_UTILITY, which holds one current device for the whole process: create_device or
 * create_typical_device selects a part, get_current_device hands out the device, and
 * destroy_device clears it. A change to a table row therefore usually needs the matching literal
 * changed here.
 */
#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"

namespace {

// The name functions must return a string even for numbers that are no family, since EXPECT_STREQ
// treats a null pointer as different from any text.
TEST(DevFamilyManager, FamiliesHaveTheirNamesAndBaseFamilies) {
  struct CASE {
    int family;
    char const* name;
    char const* user_name;
    // Also serves as the validity flag, because 0 marks a number that is no family. A family
    // without a parent is its own base, as 52 is, while Kestramo TX (67) rests on 29.
    int base;
  } const cases[] = {
      {52, "Wyvrel", "Wyvrel", 52},
      {29, "Kestramo", "Kestramo", 29},
      {67, "KestramoTX", "Kestramo TX", 29},
      {15, "Ombrisk10GX", "Ombrisk 10 GX", 15},
      {0, "", "", 0},
      {99, "", "", 0},
      {DEV_FAMILY_GENERIC, "", "", 0},
  };
  for (CASE const& c : cases) {
    // The cast lets a row hold a plain number, so values that are no valid family can be passed as
    // well.
    auto const family = DEV_FAMILY_ENUM(c.family);
    SCOPED_TRACE(c.family);
    EXPECT_STREQ(DEV_FAMILY_MANAGER::get_name(family), c.name);
    EXPECT_STREQ(DEV_FAMILY_MANAGER::get_user_string_name(family), c.user_name);
    EXPECT_STREQ(dstr_get_user_string(family), c.user_name);
    EXPECT_EQ(DEV_FAMILY_MANAGER::get_base_family_enum(family), c.base);
    EXPECT_EQ(DEV_FAMILY_MANAGER::is_valid_family(family), c.base != 0);
  }
}

// Matching ignores case but nothing else: the trailing blank in "Wyvrel " and the enumerator's own
// spelling both miss. Both kinds of name work, so "KestramoTX" and "kestramo tx" give the same
// family.
TEST(DevFamilyManager, FamilyByNameOrUserNameIgnoringCase) {
  struct CASE {
    char const* text;
    DEV_FAMILY_ENUM family;
  } const cases[] = {
      {"Wyvrel", DEV_FAMILY_WYVREL},       {"WYVREL", DEV_FAMILY_WYVREL},
      {"kestramo tx", DEV_FAMILY_KESTRAMO_TX}, {"KestramoTX", DEV_FAMILY_KESTRAMO_TX},
      {"Ombrisk 10 GX", DEV_FAMILY_OMBRISK10GX}, {"", DEV_FAMILY_INVALID},
      {"Wyvrel ", DEV_FAMILY_INVALID},     {"DEV_FAMILY_WYVREL", DEV_FAMILY_INVALID},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(dstr_get_dev_family_enum_by_string(c.text), c.family);
    // A miss is reported as DEV_FAMILY_INVALID, and the exists function has to agree with the
    // lookup on each text.
    EXPECT_EQ(dstr_exists_dev_family_enum_by_string(c.text), c.family != DEV_FAMILY_INVALID);
  }
}

// Trait numbers are not limited to the enumerators, so the test must answer false for numbers
// beyond either end, such as 5000 and -1, and for a family without a row.
TEST(DevFamilyManager, TraitsComeFromTheTable) {
  EXPECT_TRUE(DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_WYVREL, DEV_FAMILY_TRAIT_HAS_RCF_SUPPORT));
  EXPECT_TRUE(DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_WYVREL, 121));
  EXPECT_FALSE(DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_FREYAMO, DEV_FAMILY_TRAIT_HAS_RCF_SUPPORT));
  EXPECT_FALSE(DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_WYVREL, 5000));
  EXPECT_FALSE(DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_WYVREL, -1));
  EXPECT_FALSE(DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_INVALID, DEV_FAMILY_TRAIT_HAS_RCF_SUPPORT));
  DEV_FAMILY_MANAGER const manager;  // usable through an object as well
  EXPECT_TRUE(manager.test_trait_of(DEV_FAMILY_DUSKAVEL, DEV_FAMILY_TRAIT_HAS_CGA_SUPPORT));
}

// Kestramo TX answers false although its base family Kestramo answers true: a trait belongs to the
// family's own row and is not inherited from the base.
TEST(DevFamilyManager, BusWidthCheckTraitOnTheFamiliesThatCheck) {
  struct CASE {
    DEV_FAMILY_ENUM family;
    bool checks;
  };
  for (CASE const c : {CASE{DEV_FAMILY_OMBRISK10GX, true}, CASE{DEV_FAMILY_KESTRAMO, true}, CASE{DEV_FAMILY_FREYAMO, true},
                       CASE{DEV_FAMILY_WYVREL, true}, CASE{DEV_FAMILY_DUSKAVEL, true},
                       CASE{DEV_FAMILY_KESTRAMO_LX, false}, CASE{DEV_FAMILY_KESTRAMO_GX, false},
                       CASE{DEV_FAMILY_KESTRAMO_TX, false}}) {
    SCOPED_TRACE(c.family);
    EXPECT_EQ(DEV_FAMILY_MANAGER::test_trait_of(c.family, DEV_FAMILY_TRAIT_CHECKS_WYSIWYG_BUS_WIDTH), c.checks);
  }
}

// Computing PLLs and writing the scan chain file are separate traits. Ombrisk 10 GX has both,
// Wyvrel and Duskavel only the first, and no row has the second without the first.
TEST(DevFamilyManager, PllTraitsOnTheFamiliesThatComputePlls) {
  struct CASE {
    DEV_FAMILY_ENUM family;
    bool computes;
    bool writes_scan_chain_file;
  };
  for (CASE const c : {CASE{DEV_FAMILY_OMBRISK10GX, true, true}, CASE{DEV_FAMILY_WYVREL, true, false},
                       CASE{DEV_FAMILY_DUSKAVEL, true, false}, CASE{DEV_FAMILY_KESTRAMO, false, false},
                       CASE{DEV_FAMILY_FREYAMO, false, false}, CASE{DEV_FAMILY_KESTRAMO_TX, false, false}}) {
    SCOPED_TRACE(c.family);
    EXPECT_EQ(DEV_FAMILY_MANAGER::test_trait_of(c.family, DEV_FAMILY_TRAIT_SUPPORTS_PLL_COMPUTATION), c.computes);
    EXPECT_EQ(DEV_FAMILY_MANAGER::test_trait_of(c.family, DEV_FAMILY_TRAIT_WRITES_PLL_SCAN_CHAIN_FILE),
              c.writes_scan_chain_file);
  }
}

// Every row refers to rows that exist: a typo in a table shows here.
TEST(DevCatalogue, TablesAreConsistent) {
  // With no families the loops below would run zero times and the test would pass without checking
  // anything.
  ASSERT_FALSE(DEV_FAMILY_MANAGER::get_all_families().empty());
  for (DEV_FAMILY_ENUM family : DEV_FAMILY_MANAGER::get_all_families()) {
    SCOPED_TRACE(DEV_FAMILY_MANAGER::get_name(family));
    // A family may be its own base, but whatever it names must be a valid family too.
    EXPECT_TRUE(DEV_FAMILY_MANAGER::is_valid_family(DEV_FAMILY_MANAGER::get_base_family_enum(family)));
    // Families the transceiver utilities only name in their family checks have no parts.
    if (!DEV_FAMILY_MANAGER::get_parts_of(family).empty()) {
      EXPECT_NE(DEV_FAMILY_MANAGER::get_typical_part(family), DEV_PART_INVALID);
    }
    for (DEV_PART_ENUM part : DEV_FAMILY_MANAGER::get_parts_of(family)) {
      // Traces nest, so a failure in this loop reports the family as well as the part.
      SCOPED_TRACE(DEV_PART_MANAGER::get_user_string_name(part));
      DEV_DEVICE_ENUM const device = DEV_PART_MANAGER::get_device_of(part);
      EXPECT_TRUE(DEV_PART_MANAGER::is_valid_device(device));
      // Closes the circle: the family that lists the part must be the one the part itself reports.
      EXPECT_EQ(DEV_PART_MANAGER::get_family_of(part), family);
      EXPECT_GT(DEV_PART_MANAGER::get_pin_count(DEV_PART_MANAGER::get_package_of(part)), 0);
      DEV_DEVICE_ENUM const base = DEV_PART_MANAGER::get_base_device_of(device);
      // DEV_DEVICE_INVALID is a permitted answer for a device with no base recorded, such as
      // WYV_A7; any other answer must be a device of the table.
      EXPECT_TRUE(base == DEV_DEVICE_INVALID || DEV_PART_MANAGER::is_valid_device(base));
      // Reading the name back would fail for one of two parts that shared a user name, since the
      // lookup returns a single part.
      EXPECT_EQ(dstr_get_dev_part_enum_by_string(DEV_PART_MANAGER::get_user_string_name(part)), part);
    }
  }
}

// Follows one part from its text to its recorded facts. The lower-case text shows that part names
// match ignoring case, while the user string comes back in the table's own spelling.
TEST(DevPartManager, PartsByNameWithTheirFacts) {
  DEV_PART_ENUM const part = dstr_get_dev_part_enum_by_string("wyv-a5-f780-i7");
  // Everything after this is read from the part found, so a failed lookup ends the test here.
  ASSERT_EQ(part, DEV_PART_WYV_A5_F780_I7);
  EXPECT_STREQ(dstr_get_user_string(part), "WYV-A5-F780-I7");
  EXPECT_STREQ(dstr_get_debug_string(part), "DEV_PART_WYV_A5_F780_I7");
  EXPECT_EQ(DEV_PART_MANAGER::get_family_of(part), DEV_FAMILY_WYVREL);
  EXPECT_EQ(DEV_PART_MANAGER::get_device_of(part), DEV_DEVICE_WYV_A5);
  // The name function is overloaded: given a package instead of a part, it returns the package's
  // name.
  EXPECT_STREQ(DEV_PART_MANAGER::get_user_string_name(DEV_PART_MANAGER::get_package_of(part)), "F780");
  EXPECT_EQ(DEV_PART_MANAGER::get_speed_of(part), 7);
  EXPECT_EQ(DEV_PART_MANAGER::get_temperature_grade_of(part), DEV_TEMPERATURE_INDUSTRIAL);
  EXPECT_TRUE(DEV_PART_MANAGER::test_part_trait_of(part, DEV_PART_TRAIT_EXTENDED_TEMPERATURE));
  EXPECT_FALSE(DEV_PART_MANAGER::test_part_trait_of(part, DEV_PART_TRAIT_NOT_USER_SELECTABLE));
  EXPECT_TRUE(DEV_PART_MANAGER::test_part_trait_of(DEV_PART_WYV_A7_F780_C5, 16));
  // The one Wyvrel part with trait 32 and the commercial grade.
  EXPECT_TRUE(DEV_PART_MANAGER::test_part_trait_of(DEV_PART_WYV_A7_F1152_C6, DEV_PART_TRAIT_EXTENDED_TEMPERATURE));
  // Trait and grade are separate facts. This part has the extended temperature trait and yet is of
  // the commercial grade, so neither may be derived from the other.
  EXPECT_EQ(DEV_PART_MANAGER::get_temperature_grade_of(DEV_PART_WYV_A7_F1152_C6), DEV_TEMPERATURE_COMMERCIAL);

  // A device name alone, such as "WYV-A5", is not a part name: the lookup does not complete it to
  // one of the device's parts.
  for (char const* unknown : {"", "AUTO", "NOTAPART", "WYV-A5"}) {
    SCOPED_TRACE(unknown);
    EXPECT_FALSE(dstr_exists_dev_part_enum_by_string(unknown));
    EXPECT_EQ(dstr_get_dev_part_enum_by_string(unknown), DEV_PART_INVALID);
  }
  // Values that are no part give the invalid family or device, so the device of a failed lookup is
  // DEV_DEVICE_INVALID and needs no check in between.
  EXPECT_EQ(DEV_PART_MANAGER::get_family_of(DEV_PART_GENERIC), DEV_FAMILY_INVALID);
  EXPECT_EQ(DEV_PART_MANAGER::get_device_of(DEV_PART_INVALID), DEV_DEVICE_INVALID);
  EXPECT_STREQ(dstr_get_user_string(DEV_PART_GENERIC), "");
}

// Whether the flag exists and what it holds are two questions: DUS-D6 has it and holds false,
// while WYV-A5 and DUS-D4 do not have it. WYV-A7 does have it, so the answer goes by device and
// not by family.
TEST(DevBasicInfo, RamFittedDataInputsFlagPerDevice) {
  struct CASE {
    DEV_PART_ENUM part;
    bool valid;
    bool value;
  };
  for (CASE const c : {CASE{DEV_PART_WYV_A7_F780_C5, true, true}, CASE{DEV_PART_KES_K5_F780_I6, true, true},
                       CASE{DEV_PART_DUS_D6_F1152_I7, true, false}, CASE{DEV_PART_WYV_A5_F484_C6, false, false},
                       CASE{DEV_PART_DUS_D4_F484_C6, false, false}}) {
    SCOPED_TRACE(c.part);
    DEV_BASIC_INFO const info(c.part);
    EXPECT_EQ(info.is_valid_bool_enum(DEV_BASIC_BOOL_RAM_FITTED_DATA_INPUTS_MAY_DIFFER), c.valid);
    // The value is compared only where the flag is valid; what a read gives for the other parts is
    // left open.
    if (c.valid) {
      EXPECT_EQ(info.get_bool_data(DEV_BASIC_BOOL_RAM_FITTED_DATA_INPUTS_MAY_DIFFER), c.value);
    }
  }
}

// Device, part and path decide together. WYV_A7 is refused with a part that is not installed but
// accepted with DEV_PART_INVALID, which asks for any part of the device. The first row's device
// and part are refused under "/elsewhere".
TEST(DevPartManager, DeviceIsInstalled) {
  struct CASE {
    DEV_DEVICE_ENUM device;
    DEV_PART_ENUM part;
    char const* path;
    bool installed;
  } const cases[] = {
      {DEV_DEVICE_WYV_A5, DEV_PART_WYV_A5_F484_C6, "", true},
      {DEV_DEVICE_WYV_A7, DEV_PART_WYV_A7_F1152_C6, "", false},  // part not installed
      {DEV_DEVICE_WYV_A7, DEV_PART_WYV_A5_F484_C6, "", false},   // part of another device
      {DEV_DEVICE_WYV_A7, DEV_PART_INVALID, "", true},           // another part of it is
      {DEV_DEVICE_WYV_A5, DEV_PART_WYV_A5_F484_C6, "/elsewhere", false},
      {DEV_DEVICE_INVALID, DEV_PART_INVALID, "", false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(std::to_string(c.device) + "/" + std::to_string(c.part) + c.path);
    EXPECT_EQ(DEV_PART_MANAGER::device_is_installed(c.device, c.part, c.path), c.installed);
  }
}

TEST(DevPartManager, DeviceTraitsAndBaseDevices) {
  EXPECT_TRUE(DEV_PART_MANAGER::test_device_trait_of(DEV_DEVICE_KES_K5,
                                                     DEV_DEVICE_TRAIT_USES_DSP_FROM_PREVIOUS_FAMILY));
  EXPECT_FALSE(DEV_PART_MANAGER::test_device_trait_of(DEV_DEVICE_KES_K3, 39));
  // WYV_B7 is derived from WYV_A7, which has no base recorded and answers DEV_DEVICE_INVALID
  // rather than itself.
  EXPECT_EQ(DEV_PART_MANAGER::get_base_device_of(DEV_DEVICE_WYV_B7), DEV_DEVICE_WYV_A7);
  EXPECT_EQ(DEV_PART_MANAGER::get_base_device_of(DEV_DEVICE_WYV_A7), DEV_DEVICE_INVALID);
  EXPECT_EQ(DEV_PART_MANAGER::get_family_of(DEV_DEVICE_KTX_T4), DEV_FAMILY_KESTRAMO_TX);
  // Debug strings of devices and families carry the enumerator's full spelling, unlike those of
  // elements and I/O standards, which leave out the prefix.
  EXPECT_STREQ(dstr_get_debug_string(DEV_DEVICE_KTX_T4), "DEV_DEVICE_KTX_T4");
  EXPECT_STREQ(dstr_get_debug_string(DEV_FAMILY_KESTRAMO_TX), "DEV_FAMILY_KESTRAMO_TX");
}

TEST(DevPartManager, NegateTraitAndFermoldFamiliesHaveTheirRows) {
  EXPECT_TRUE(DEV_PART_MANAGER::test_device_trait_of(DEV_DEVICE_DUS_D6, DEV_DEVICE_TRAIT_NO_DSP_NEGATE));
  EXPECT_FALSE(DEV_PART_MANAGER::test_device_trait_of(DEV_DEVICE_DUS_D4, DEV_DEVICE_TRAIT_NO_DSP_NEGATE));
  struct CASE {
    DEV_PART_ENUM part;
    DEV_FAMILY_ENUM family;
    char const* name;
  };
  for (CASE const& c : {CASE{DEV_PART_FER_E1_F256_C8, DEV_FAMILY_FERMOLD, "Fermold"},
                        CASE{DEV_PART_FER_E2_F256_C8, DEV_FAMILY_FERMOLD_II, "Fermold II"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DEV_PART_MANAGER::get_family_of(c.part), c.family);
    EXPECT_STREQ(DEV_FAMILY_MANAGER::get_name(c.family), c.name);
    // "Fermold" is the beginning of "Fermold II", so the lookup has to compare whole names to keep
    // the two families apart.
    EXPECT_EQ(dstr_get_dev_family_enum_by_string(c.name), c.family);
    EXPECT_FALSE(DEV_FAMILY_MANAGER::test_trait_of(c.family, 115)) << "no chain-out support";
  }
}

// Clears the current device on both sides of each test, because DMGR_UTILITY keeps it in static
// state that would otherwise pass from one test to the next. The call in SetUp also requires
// destroy_device to work when there is no device.
class DmgrUtility : public ::testing::Test {
 protected:
  void SetUp() override { DMGR_UTILITY::destroy_device(); }
  void TearDown() override { DMGR_UTILITY::destroy_device(); }
};

TEST_F(DmgrUtility, CreateDeviceMakesThePartCurrent) {
  // Holds only because SetUp has cleared the device; a device left by an earlier test would fail
  // here.
  EXPECT_EQ(DMGR_UTILITY::get_current_device(), nullptr);
  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_KES_K5_F780_I6));
  DEV_BASIC_INFO const* info = DMGR_UTILITY::get_current_device()->get_basic_info();
  EXPECT_EQ(info->get_part_enum(), DEV_PART_KES_K5_F780_I6);
  EXPECT_EQ(info->get_device_enum(), DEV_DEVICE_KES_K5);
  EXPECT_EQ(info->get_family_enum(), DEV_FAMILY_KESTRAMO);
  // Kestramo is its own base family, so both family questions give the same answer for this part.
  EXPECT_EQ(info->get_base_family_enum(), DEV_FAMILY_KESTRAMO);
  EXPECT_EQ(info->get_package_enum(), DEV_PACKAGE_F780);
  EXPECT_EQ(info->get_speed_grade(), 6);
}

// The device made current is built when first asked for: threads asking at once share
// one, and a device made current after it replaces it.
TEST_F(DmgrUtility, ADeviceMadeCurrentIsBuiltOnceForThreadsAskingAtOnce) {
  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_KES_K5_F780_I6));
  constexpr int THREADS = 8;
  // Each thread writes only its own element, so the array needs no lock, and the joins make the
  // writes visible to the checks that follow.
  DEV_DEVICE const* seen[THREADS] = {};
  std::barrier start(THREADS);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&, t] {
      // Holds each thread until all eight have arrived, so that their first calls overlap. Without
      // it an early thread could have the device built before the others start.
      start.arrive_and_wait();
      seen[t] = DMGR_UTILITY::get_current_device();
    });
  // All threads are joined before the first check, since a failed ASSERT returns from the test,
  // and destroying a thread that is still joinable terminates the program.
  for (std::thread& thread : threads) thread.join();
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0]->get_basic_info()->get_part_enum(), DEV_PART_KES_K5_F780_I6);
  // Null was ruled out above, so equal pointers mean one shared device and not eight failed calls.
  for (DEV_DEVICE const* device : seen) EXPECT_EQ(device, seen[0]);
  // Replacing the device takes no destroy_device in between. The part read back shows that the
  // device built for the threads is no longer the one handed out.
  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_DUS_D4_F484_C6));
  EXPECT_EQ(DMGR_UTILITY::get_current_device()->get_basic_info()->get_part_enum(), DEV_PART_DUS_D4_F484_C6);
  EXPECT_EQ(DMGR_UTILITY::get_current_device(), DMGR_UTILITY::get_current_device());
}

TEST_F(DmgrUtility, RefusedCreationsLeaveTheCurrentDevice) {
  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_DUS_D4_F484_C6));
  DEV_DEVICE const* before = DMGR_UTILITY::get_current_device();
  // Refused for want of an installation, although the part itself is in the tables; the refusals
  // after it are for values that are no real part or family.
  EXPECT_FALSE(DMGR_UTILITY::create_device(DEV_PART_WYV_A7_F1152_C6));  // not installed
  EXPECT_FALSE(DMGR_UTILITY::create_device(DEV_PART_GENERIC));
  EXPECT_FALSE(DMGR_UTILITY::create_device(DEV_PART_INVALID));
  EXPECT_FALSE(DMGR_UTILITY::create_typical_device(DEV_FAMILY_GENERIC));
  EXPECT_FALSE(DMGR_UTILITY::create_typical_device(DEV_FAMILY_INVALID));
  // Comparing addresses also catches a refusal that put another device for the same part in place.
  EXPECT_EQ(DMGR_UTILITY::get_current_device(), before);
}

TEST_F(DmgrUtility, TypicalDeviceIsTheFamilysFirstInstalledPart) {
  struct CASE {
    DEV_FAMILY_ENUM family;
    DEV_PART_ENUM part;
  } const cases[] = {
      {DEV_FAMILY_WYVREL, DEV_PART_WYV_A5_F484_C6},
      {DEV_FAMILY_KESTRAMO_TX, DEV_PART_KTX_T4_F1152_C5},
      {DEV_FAMILY_DUSKAVEL, DEV_PART_DUS_D4_F484_C6},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(DEV_FAMILY_MANAGER::get_name(c.family));
    // A failure has to stop here: a refused creation leaves the earlier device current, so the
    // checks below would read the previous row's part.
    ASSERT_TRUE(DMGR_UTILITY::create_typical_device(c.family));
    DEV_BASIC_INFO const* info = DMGR_UTILITY::get_current_device()->get_basic_info();
    EXPECT_EQ(info->get_part_enum(), c.part);
    EXPECT_EQ(info->get_family_enum(), c.family);
  }
  // The device is built on demand, so this also shows that asking again after destroy_device does
  // not bring the last part back.
  DMGR_UTILITY::destroy_device();
  EXPECT_EQ(DMGR_UTILITY::get_current_device(), nullptr);
}

// An element the device lacks comes back as null. WYV_B7 differs here from WYV_A7, its base
// device, so elements must not be assumed equal along the base relation.
TEST_F(DmgrUtility, OnlyTheTensorVariantHasTensorDspBlocks) {
  struct CASE {
    DEV_PART_ENUM part;
    bool tensor;
  };
  for (CASE const& c : {CASE{DEV_PART_WYV_B7_F1152_I6, true}, CASE{DEV_PART_WYV_A7_F780_C5, false},
                        CASE{DEV_PART_WYV_A5_F484_C6, false}}) {
    SCOPED_TRACE(DEV_PART_MANAGER::get_user_string_name(c.part));
    ASSERT_TRUE(DMGR_UTILITY::create_device(c.part));
    DEV_BASIC_INFO const* info = DMGR_UTILITY::get_current_device()->get_basic_info();
    EXPECT_EQ(info->get_element_by_enum(DEV_ELEMENT_DSP_PRIME) != nullptr, c.tensor);
    // The MAC element is expected in every row, which shows that a null answer above is about that
    // element and not about a lookup that finds nothing.
    EXPECT_NE(info->get_element_by_enum(DEV_ELEMENT_MAC), nullptr);
  }
}

}  // namespace

namespace {

// The fixture is still in scope, because the unnamed namespaces of one translation unit are the
// same namespace. WYV_B7 has no PLL element although its base device WYV_A7 has one.
TEST_F(DmgrUtility, PllElementOnTheDevicesWithPllTables) {
  struct CASE {
    DEV_PART_ENUM part;
    bool has_pll;
  };
  for (CASE const& c : {CASE{DEV_PART_WYV_A5_F484_C6, true}, CASE{DEV_PART_WYV_A7_F780_C5, true},
                        CASE{DEV_PART_DUS_D4_F484_C6, true}, CASE{DEV_PART_DUS_D6_F1152_I7, true},
                        CASE{DEV_PART_WYV_B7_F1152_I6, false}, CASE{DEV_PART_KES_K3_F484_C7, false}}) {
    SCOPED_TRACE(DEV_PART_MANAGER::get_user_string_name(c.part));
    ASSERT_TRUE(DMGR_UTILITY::create_device(c.part));
    DEV_BASIC_INFO const* info = DMGR_UTILITY::get_current_device()->get_basic_info();
    DEV_ELEMENT_DESC const* pll = info->get_element_by_enum(DEV_ELEMENT_PLL);
    // After this check a null pointer is known to be the expected answer, so the next line may
    // skip the row without hiding a failure.
    ASSERT_EQ(pll != nullptr, c.has_pll);
    if (!pll) continue;
    EXPECT_EQ(pll->get_string_data(DEV_ELEMENT_STRING_NAME), "PLL");
    for (int table : {DEV_ELEMENT_2D_INT_PLL_CHARGE_PUMP_CURRENTS, DEV_ELEMENT_2D_INT_PLL_LOOP_FILTER_RESISTANCES,
                      DEV_ELEMENT_2D_INT_PLL_LOOP_FILTER_CAPACITANCES}) {
      ASSERT_TRUE(pll->is_valid_2d_int_enum(table)) << table;
      // Keeps the [0] in the next check from reading an empty table.
      ASSERT_FALSE(pll->get_2d_int_data(table).empty()) << table;
      EXPECT_GT(pll->get_2d_int_data(table)[0].size(), 1u) << "values by bit setting";
    }
    // Each SPE table has a row per PLL type: the type, then the constant x 1000.
    for (int table = DEV_ELEMENT_2D_INT_PLL_SPE_CONSTANT_1; table <= DEV_ELEMENT_2D_INT_PLL_SPE_CONSTANT_7; ++table) {
      // Counting from the first constant to the last works only while the enumerators between them
      // stay consecutive.
      ASSERT_TRUE(pll->is_valid_2d_int_enum(table)) << table;
      // Entries are whole numbers, so fractions survive only through the factor: a constant of
      // 0.125 is held as 125.
      for (std::vector<int> const& row : pll->get_2d_int_data(table)) EXPECT_EQ(row.size(), 2u) << table;
    }
    EXPECT_FALSE(pll->is_valid_2d_int_enum(DEV_ELEMENT_2D_INT_PAD_ROWS));
  }
}

// Replacing one table must show in later reads of the current device and leave the element's other
// tables valid.
TEST_F(DmgrUtility, APllTableChangedByATestReadsAsChanged) {
  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_DUS_D6_F1152_I7));
  DEV_ELEMENT_DESC* pll = DMGR_UTILITY::get_current_device()->get_basic_info()->get_element_by_enum(DEV_ELEMENT_PLL);
  ASSERT_NE(pll, nullptr);
  ASSERT_TRUE(pll->is_valid_2d_int_enum(DEV_ELEMENT_2D_INT_PLL_CHARGE_PUMP_CURRENTS));
  pll->set_2d_int_data(DEV_ELEMENT_2D_INT_PLL_CHARGE_PUMP_CURRENTS, {{3, 6, 9}});
  // std::as_const makes this read go through const access to the info, the way a plain reader
  // would, and not through the access that gave out the writable element.
  DEV_ELEMENT_DESC const* read =
      std::as_const(*DMGR_UTILITY::get_current_device()->get_basic_info()).get_element_by_enum(DEV_ELEMENT_PLL);
  // The parentheses around the expected value are needed: the preprocessor does not group by
  // braces, so the commas in {3, 6, 9} would otherwise split it into several macro arguments.
  EXPECT_EQ(read->get_2d_int_data(DEV_ELEMENT_2D_INT_PLL_CHARGE_PUMP_CURRENTS), (DEV_2D_INT{{3, 6, 9}}));
  EXPECT_TRUE(read->is_valid_2d_int_enum(DEV_ELEMENT_2D_INT_PLL_LOOP_FILTER_RESISTANCES)) << "the others stay";
}

// These grades belong to the part and not to its device: the X6 and I1 parts of DUS_M953 differ in
// speed (6 and 1), in transceiver grade (1 and 5) and in variant (12 and 16).
TEST(DevPartManager, GradesOfParts) {
  struct CASE {
    DEV_PART_ENUM part;
    int speed;
    DEV_TEMPERATURE_ENUM temperature;
    // Stays 0 for a part without transceiver grades and for DEV_PART_INVALID, so 0 is no grade of
    // its own.
    int hssi_speed_grade;
    int family_variant;
  } const cases[] = {
      {DEV_PART_DUS_M953_U484_X6, 6, DEV_TEMPERATURE_EXTENDED_INDUSTRIAL, 1, 12},
      {DEV_PART_WYV_M793_U484_E6, 6, DEV_TEMPERATURE_EXTENDED, 2, 3},
      {DEV_PART_WYV_M844_U484_I1, 1, DEV_TEMPERATURE_INDUSTRIAL, 3, 4},
      {DEV_PART_WYV_M845_U484_M12, 12, DEV_TEMPERATURE_MILITARY, 4, 14},
      {DEV_PART_DUS_M953_U484_I1, 1, DEV_TEMPERATURE_INDUSTRIAL, 5, 16},
      {DEV_PART_DUS_M944_U484_E12, 12, DEV_TEMPERATURE_EXTENDED, 0, 0},  // no transceiver grades
      {DEV_PART_INVALID, 0, DEV_TEMPERATURE_INVALID, 0, 0},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(DEV_PART_MANAGER::get_speed_of(c.part), c.speed);
    EXPECT_EQ(DEV_PART_MANAGER::get_marketing_speed_of(c.part, false), c.speed);
    // The flag makes no difference for these parts: with it or without it, the marketing speed
    // equals the plain speed.
    EXPECT_EQ(DEV_PART_MANAGER::get_marketing_speed_of(c.part, true), c.speed);
    EXPECT_EQ(DEV_PART_MANAGER::get_temperature_grade_of(c.part), c.temperature);
    EXPECT_EQ(DEV_PART_MANAGER::get_hssi_speed_grade_of(c.part), c.hssi_speed_grade);
    EXPECT_EQ(DEV_PART_MANAGER::get_family_variant_of(c.part), c.family_variant);
  }
  EXPECT_EQ(DEV_PART_MANAGER::get_marketing_speed_of(DEV_PART_DUS_C2_U484_I21, false), DEV_SPEED_21);
  EXPECT_STREQ(dstr_get_user_string(DEV_SPEED_12), "Speed grade 12");
  // 13 lies between the grades 12 and 21 but is none itself, so a speed grade cannot be validated
  // by a range check.
  EXPECT_STREQ(dstr_get_user_string(DEV_SPEED_ENUM(13)), "");
  // Every part's speed grade is one of the enumeration's.
  for (DEV_FAMILY_ENUM family : DEV_FAMILY_MANAGER::get_all_families())
    for (DEV_PART_ENUM part : DEV_FAMILY_MANAGER::get_parts_of(family))
      EXPECT_STRNE(dstr_get_user_string(DEV_PART_MANAGER::get_marketing_speed_of(part, false)), "")
          << DEV_PART_MANAGER::get_user_string_name(part);
}

// A base can be the device itself (DUS_M930), another device (DUS_M963 rests on DUS_M962) or
// DEV_DEVICE_INVALID (DUS_C1). Code that follows bases must therefore stop at a device that names
// itself, or it would never end.
TEST(DevPartManager, DevicesOfTheirOwnBaseAndDerivedOnes) {
  struct CASE {
    DEV_DEVICE_ENUM device;
    DEV_FAMILY_ENUM family;
    DEV_DEVICE_ENUM base;
  } const cases[] = {
      {DEV_DEVICE_DUS_M930, DEV_FAMILY_DUSKAVEL, DEV_DEVICE_DUS_M930},
      {DEV_DEVICE_DUS_M962, DEV_FAMILY_DUSKAVEL, DEV_DEVICE_DUS_M962},
      {DEV_DEVICE_DUS_M963, DEV_FAMILY_DUSKAVEL, DEV_DEVICE_DUS_M962},
      {DEV_DEVICE_DUS_C1, DEV_FAMILY_DUSKAVEL, DEV_DEVICE_INVALID},
      {DEV_DEVICE_WYV_M844, DEV_FAMILY_WYVREL, DEV_DEVICE_WYV_M844},
      {DEV_DEVICE_WYV_M845, DEV_FAMILY_WYVREL, DEV_DEVICE_WYV_M844},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(dstr_get_user_string(c.device));
    EXPECT_EQ(DEV_PART_MANAGER::get_family_of(c.device), c.family);
    EXPECT_EQ(DEV_PART_MANAGER::get_base_device_of(c.device), c.base);
  }
  // The numeric values are fixed as well, so an enumerator inserted ahead of these that shifts
  // them fails here.
  EXPECT_EQ(DEV_DEVICE_DUS_C1, 183);
  EXPECT_EQ(DEV_DEVICE_DUS_C4, 186);
}

// Checks each number and name in both directions. LVDS (56) and DIFF_LVDS (115) are separate
// standards, as are HCSL (72) and DIFF_HCSL (114), so names must match as a whole.
TEST(DevEnumNames, IoStandardsOfTransceiverClockInputsAndMemories) {
  struct CASE {
    int number;
    char const* debug_name;
  } const cases[] = {
      {40, "SSTL15"}, {56, "LVDS"}, {72, "HCSL"}, {73, "CML"},
      {112, "CURRENT_MODE_LOGIC"}, {113, "DIFF_LVPECL"}, {114, "DIFF_HCSL"}, {115, "DIFF_LVDS"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_TRUE(dstr_is_valid_dev_io_standard_enum(c.number));
    EXPECT_STREQ(dstr_get_debug_string(DEV_IO_STANDARD_ENUM(c.number)), c.debug_name);
    EXPECT_EQ(dstr_get_dev_io_standard_enum_by_string(c.debug_name), c.number);
  }
}

}  // namespace
