// What the resource reports read of a device: element kinds and their counts, the
// basic items of the LABs, logic sites, pad and pin items, traits and part statuses.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dev/cut_dev_resource_util.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "dev/dev_site_locator.h"
#include "dev/vlrg_util.h"
#include "internal_error_catcher.h"

namespace {

// Gives null for a kind the device does not list, so the tests compare the result with nullptr
// when they ask whether a kind is present, before they read its counts.
DEV_ELEMENT_DESC const* element(DEV_DEVICE const& device, DEV_ELEMENT_ENUM kind) {
  return device.get_basic_info()->get_element_by_enum(kind);
}

// Counts the placed LAB blocks rather than asking the LAB element description, so the two can be
// checked against each other. The cast lets the result compare with the int items without mixing
// signs.
int labs_of(DEV_DEVICE const& device) {
  return static_cast<int>(device.get_die_info()->get_place_info()->get_gids_of(DEV_ELEMENT_LAB).size());
}

TEST(DevReportElements, WyvA5CountsLabsAlmsAndRamBits) {
  DEV_DEVICE const device(DEV_PART_WYV_A5_F484_C6);
  DEV_BASIC_INFO const& info = *device.get_basic_info();
  int const labs = labs_of(device);
  // A die without LABs would let the products below compare zero with zero, so the test stops
  // here.
  ASSERT_GT(labs, 0);
  ASSERT_NE(element(device, DEV_ELEMENT_LAB), nullptr);
  EXPECT_EQ(element(device, DEV_ELEMENT_LAB)->get_int_data(DEV_ELEMENT_INT_COUNT), labs);
  EXPECT_EQ(element(device, DEV_ELEMENT_LAB)->get_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT), labs);
  ASSERT_NE(element(device, DEV_ELEMENT_ALM), nullptr);
  // Ten ALMs per LAB and two registers per ALM: 100 LABs must list 1000 available ALMs and 2000
  // available FFs. The same ratios are read as basic items further down, and the two must change
  // together.
  EXPECT_EQ(element(device, DEV_ELEMENT_ALM)->get_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT), labs * 10);
  EXPECT_EQ(element(device, DEV_ELEMENT_FF)->get_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT), labs * 10 * 2);
  EXPECT_EQ(element(device, DEV_ELEMENT_MEDIUM_EAB)->get_int_data(DEV_ELEMENT_INT_BITS_PER_BLOCK), 20480);
  // An item that a description lacks is told by is_valid_int_enum, which keeps "not listed" apart
  // from a count of zero. The LAB description has neither of these two.
  EXPECT_FALSE(element(device, DEV_ELEMENT_LAB)->is_valid_int_enum(DEV_ELEMENT_INT_BITS_PER_BLOCK));
  EXPECT_FALSE(element(device, DEV_ELEMENT_LAB)->is_valid_int_enum(DEV_ELEMENT_INT_FALLBACK_COUNT));

  // Items are plain int keys into the basic information. Ten ALMs of four fragments make 40
  // fragments per LAB, the factor that turns a logic site's index into a LAB and a fragment.
  struct ITEM {
    int item, value;
  } const items[] = {{DEV_BASIC_INT_ALMS_PER_LAB, 10},
                     {DEV_BASIC_INT_FRAGMENTS_PER_ALM, 4},
                     {DEV_BASIC_INT_REGISTERS_PER_ALM, 2},
                     {DEV_BASIC_INT_SUB_LOCATION_COORDINATE, DEV_LOCATION_Z}};
  for (ITEM const& c : items) {
    EXPECT_TRUE(info.is_valid_int_enum(c.item)) << c.item;
    EXPECT_EQ(info.get_int_data(c.item), c.value) << c.item;
  }
  EXPECT_FALSE(info.is_valid_int_enum(DEV_BASIC_INFO_INT_HLE_USAGE_CONSTANT_FOR_REPORTING));
  EXPECT_FALSE(info.is_valid_int_enum(DEV_BASIC_INFO_INT_HLE_USAGE_MULTIPLIER_FOR_REPORTING));
}

TEST(DevReportElements, EveryDeviceWithLabsListsItsAlmsAndEveryCountIsReadable) {
  for (DEV_FAMILY_ENUM family : DEV_FAMILY_MANAGER::get_all_families())
    for (DEV_PART_ENUM part : DEV_FAMILY_MANAGER::get_parts_of(family)) {
      // Names the part in any failure of this pass. It stands inside the loop body so that the
      // name is dropped before the next part is built.
      SCOPED_TRACE(DEV_PART_MANAGER::get_user_string_name(part));
      DEV_DEVICE const device(part);
      DEV_BASIC_INFO const& info = *device.get_basic_info();
      // The rule runs one way: LABs require an ALM description, while a device without LABs may
      // have one or not.
      if (labs_of(device) > 0) {
        EXPECT_NE(element(device, DEV_ELEMENT_ALM), nullptr);
      }
      for (DEV_ELEMENT_ENUM kind : info.get_element_enums()) {
        DEV_ELEMENT_DESC const& desc = *info.get_element_by_enum(kind);
        // COUNT is optional, so it is asked for first. Where it is listed, the available count
        // must equal it, which means that no freshly built device holds blocks back.
        if (desc.is_valid_int_enum(DEV_ELEMENT_INT_COUNT)) {
          EXPECT_EQ(desc.get_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT), desc.get_int_data(DEV_ELEMENT_INT_COUNT))
              << dstr_get_debug_string(kind);
        }
      }
    }
}

TEST(DevReportElements, AddingADescriptionOfAListedElementReplacesIt) {
  // Not const, because the test edits the device's own basic information. Each test builds its own
  // device, so the edit stays here.
  DEV_DEVICE device(DEV_PART_WYV_A5_F484_C6);
  DEV_BASIC_INFO& info = *device.get_basic_info();
  std::size_t const kinds = info.get_element_enums().size();
  // COUNT is left unset in the new description. The device's own description of this kind may list
  // one, and the validity check below would find it if add_element merged items instead of
  // replacing the description whole.
  DEV_ELEMENT_DESC desc(DEV_ELEMENT_MEDIUM_EAB);
  desc.set_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT, 0);
  desc.set_int_data(DEV_ELEMENT_INT_FALLBACK_COUNT, 8);
  info.add_element(desc);
  EXPECT_EQ(info.get_element_enums().size(), kinds);
  EXPECT_EQ(info.get_element_by_enum(DEV_ELEMENT_MEDIUM_EAB)->get_int_data(DEV_ELEMENT_INT_FALLBACK_COUNT), 8);
  EXPECT_FALSE(info.get_element_by_enum(DEV_ELEMENT_MEDIUM_EAB)->is_valid_int_enum(DEV_ELEMENT_INT_COUNT));
  // This part does not list HBMC yet, so the same call now appends: the number of kinds grows by
  // one, where the replacement above left it unchanged.
  info.add_element(DEV_ELEMENT_DESC(DEV_ELEMENT_HBMC));
  EXPECT_EQ(info.get_element_enums().size(), kinds + 1);
  EXPECT_NE(info.get_element_by_enum(DEV_ELEMENT_HBMC), nullptr);
}

// The element names the resource reports look up land on the numbers they count.
TEST(DevReportElements, ReportNamesLandOnTheCountedNumbers) {
  // Lower-case and upper-case names both occur, as the lookup does not depend on case. The last
  // three names have no number of their own and fall back to DEV_ELEMENT_GENERIC.
  struct CASE {
    char const* name;
    int number;
  } const cases[] = {
      {"mac", 264}, {"FF", 12}, {"dsp_prime", 3558}, {"HSSI_PMA_RX_DESER", 3375}, {"HSSI_PMA_CDR_PLL", 3492},
      {"LE_COMB", 7}, {"FP_MAC", 1329}, {"IOPLL", 1381}, {"CMU_FPLL", 3338}, {"IO_AUX", 1549},
      {"HSSI_PMA_AUX", 3372}, {"HSSI_PMA_TX_SER", 3378}, {"HSSI_PX_PMA_RX_DESER", 3473},
      {"HSSI_PX_PMA_TX_SER", 3476}, {"ESRAM", 2873}, {"HPS_INTERFACE_CLOCKS_RESETS", 3341},
      {"HSSI_K2677A", DEV_ELEMENT_HSSI_K2677A}, {"LUTRAM", DEV_ELEMENT_LUTRAM},
      {"CLKBURSTBLOCK", DEV_ELEMENT_GENERIC}, {"HSSI_RX_PMA", DEV_ELEMENT_GENERIC}, {"TENSOR_DSP", DEV_ELEMENT_GENERIC},
  };
  for (CASE const& c : cases) EXPECT_EQ(int(dstr_get_dev_element_enum_by_string(c.name)), c.number) << c.name;
  // "mac" was found above in lower case, but the name given back is in capitals.
  EXPECT_STREQ(dstr_get_debug_string(DEV_ELEMENT_MAC), "MAC");
  EXPECT_EQ(int(dsym_get_max_dev_element_enum()), 4095);
  // The generic kind is also the highest number, 4095. A name that resolves below it has therefore
  // found a kind of its own, which the loop below relies on.
  EXPECT_EQ(dsym_get_max_dev_element_enum(), dsym_get_generic_dev_element_enum());

  // Collects the numbers of the ten names. Two names landing on one number would leave nine
  // entries and fail the size check, even though each name passed its own checks.
  std::set<int> named;
  for (char const* name : {"HBMC", "KEICA_CORE", "IPFLUXTOP_UXTOP_WRAP", "RK_HSSI_ELANE_MAC_1CH", "RK_HSSI_PCIE_CTL",
                           "SOC_HPS", "HSSI_K2677A", "HSSI_K2678A", "HSSI_K9989A", "HSSI_K1100A"}) {
    DEV_ELEMENT_ENUM const kind = dstr_get_dev_element_enum_by_string(name);
    EXPECT_LT(kind, DEV_ELEMENT_GENERIC) << name;
    EXPECT_STREQ(dstr_get_debug_string(kind), name);
    named.insert(kind);
  }
  EXPECT_EQ(named.size(), 10u);
}

// A logic site's index: LAB ordinal x (ALMs per LAB x fragments per ALM) + fragment.
TEST(DevLogicSites, ARegisterSiteLiesInItsLabAtItsFragment) {
  DEV_DEVICE device(DEV_PART_DUS_D4_F484_C6);
  ASSERT_EQ(device.get_basic_info()->get_base_family_enum(), DEV_FAMILY_DUSKAVEL);
  DYGR_DIE_INFO const& die = *device.get_die_info();
  DYGR_PLACE_INFO const& place = *die.get_place_info();
  // Finds a LAB's location from its ordinal through the place information, without
  // get_site_location, so the expected coordinates do not come from the method under test. The
  // location is returned by value.
  auto const lab = [&](unsigned ordinal) {
    return place.get_block(place.get_gid_of_site(DEV_ELEMENT_LAB, ordinal))->get_location();
  };
  auto const labs = static_cast<unsigned>(labs_of(device));
  // Obtained before the loop changes the fragments per ALM, so its answers must follow the
  // device's current item and not the value it had at this point.
  std::shared_ptr<VLRG::UTIL> const vlrg = VLRG::UTIL::obtain(&device);
  // Each row is index / fragments per LAB and the remainder. At 4 fragments per ALM a LAB has 40
  // sites: 23 is LAB 0 fragment 23, and 40 is LAB 1 fragment 0. At 6 it has 60: 59 is still LAB 0,
  // and 61 is LAB 1 fragment 1. The last row is the last site of the die.
  struct CASE {
    int fragments_per_alm;
    DEV_ELEMENT_ENUM element;
    unsigned index, lab, fragment;
  } const cases[] = {
      {4, DEV_ELEMENT_FF, 23, 0, 23},    {4, DEV_ELEMENT_LCELL, 39, 0, 39}, {4, DEV_ELEMENT_FF, 40, 1, 0},
      {6, DEV_ELEMENT_FF, 23, 0, 23},    {6, DEV_ELEMENT_FF, 59, 0, 59},    {6, DEV_ELEMENT_LCELL, 61, 1, 1},
      {4, DEV_ELEMENT_FF, labs * 40 - 1, labs - 1, 39},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fragments_per_alm << " fragments, site " << c.index);
    // Must precede the queries of the case: the die works out fragments per LAB from this item
    // when it is asked, 10 x 4 = 40 or 10 x 6 = 60.
    device.get_basic_info()->set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, c.fragments_per_alm);
    EXPECT_EQ(die.get_fragments_per_lab(), 10u * c.fragments_per_alm);
    DEV_LOCATION const at = die.get_site_location(c.element, c.index);
    // Stops before the coordinates are read, since an invalid location has none worth comparing.
    ASSERT_TRUE(at.is_valid());
    EXPECT_EQ(at[DEV_LOCATION_ELEMENT], c.element);
    EXPECT_EQ(at[DEV_LOCATION_X], lab(c.lab)[DEV_LOCATION_X]);
    EXPECT_EQ(at[DEV_LOCATION_Y], lab(c.lab)[DEV_LOCATION_Y]);
    // A logic site takes X and Y from its LAB, while both Z and FRAGMENT hold the fragment.
    EXPECT_EQ(at[DEV_LOCATION_Z], c.fragment);
    EXPECT_EQ(at[DEV_LOCATION_FRAGMENT], c.fragment);
    EXPECT_TRUE(VLRG::UTIL::is_lab_vlrg(c.element, c.index, &die));
    // Two overloads must agree: one takes an element with its site index, the other a LAB ordinal.
    // The kind is the LAB's row modulo 4, so every register site of a LAB in row 6 has kind 2.
    EXPECT_EQ(vlrg->get_lab_vlrg_type(c.element, c.index), vlrg->get_lab_vlrg_type(c.lab)) << "its LAB's kind";
    EXPECT_EQ(vlrg->get_lab_vlrg_type(c.element, c.index), static_cast<int>(lab(c.lab)[DEV_LOCATION_Y] % 4));
  }
  // The bound labs * 40 below is the first index beyond the sites only at 4 fragments per ALM.
  // Setting the item here keeps that true whatever case is put last in the table.
  device.get_basic_info()->set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, 4);
  for (DEV_ELEMENT_ENUM element : {DEV_ELEMENT_FF, DEV_ELEMENT_LCELL}) {
    EXPECT_FALSE(die.get_site_location(element, labs * 40).is_valid()) << "beyond the sites";
    EXPECT_FALSE(VLRG::UTIL::is_lab_vlrg(element, labs * 40, &die));
    EXPECT_EQ(vlrg->get_lab_vlrg_type(element, labs * 40), VLRG::LAB_VLRG_TYPE_NONE);
  }
  // A null die and an element that is no part of a LAB both answer false. For DEV_ELEMENT_LAB the
  // index is a LAB ordinal, so its limit is labs and not labs * 40.
  EXPECT_FALSE(VLRG::UTIL::is_lab_vlrg(DEV_ELEMENT_FF, 0, nullptr));
  EXPECT_FALSE(VLRG::UTIL::is_lab_vlrg(DEV_ELEMENT_MEDIUM_EAB, 0, &die));
  EXPECT_TRUE(VLRG::UTIL::is_lab_vlrg(DEV_ELEMENT_LAB, labs - 1, &die));
  EXPECT_FALSE(VLRG::UTIL::is_lab_vlrg(DEV_ELEMENT_LAB, labs, &die));
}

TEST(DevLogicSites, OtherSitesAreTheirBlocksAndNoItemsMeanNoLogicSites) {
  DEV_DEVICE device(DEV_PART_DUS_D4_F484_C6);
  DYGR_DIE_INFO const& die = *device.get_die_info();
  DYGR_PLACE_INFO const& place = *die.get_place_info();
  for (DEV_ELEMENT_ENUM element : {DEV_ELEMENT_LAB, DEV_ELEMENT_MEDIUM_EAB, DEV_ELEMENT_IO_PAD}) {
    SCOPED_TRACE(dstr_get_debug_string(element));
    EXPECT_EQ(die.get_site_location(element, 1), place.get_block(place.get_gid_of_site(element, 1))->get_location());
    // A block site has no fragment. That one coordinate holds the bad value while the location as
    // a whole matches the block's.
    EXPECT_EQ(die.get_site_location(element, 1)[DEV_LOCATION_FRAGMENT], DEV_LOCATION::BAD_LOCATION_VALUE);
    // The number of blocks is also the first index past the last site, as sites count from zero.
    auto const sites = static_cast<unsigned>(place.get_gids_of(element).size());
    EXPECT_FALSE(die.get_site_location(element, sites).is_valid());
  }
  // With no ALMs per LAB there are no fragments to divide an index by. The die must then answer
  // even index 0 with an invalid location and the illegal gid.
  device.get_basic_info()->set_int_data(DEV_BASIC_INT_ALMS_PER_LAB, 0);
  EXPECT_EQ(die.get_fragments_per_lab(), 0u);
  EXPECT_FALSE(die.get_site_location(DEV_ELEMENT_FF, 0).is_valid());
  EXPECT_EQ(die.get_lab_gid_of_site(DEV_ELEMENT_FF, 0), DEV_ILLEGAL_GLOBAL_ID);
}

TEST(DevPlaceBlocks, CoordinatesReadThroughTheActiveImplementation) {
  DEV_DEVICE const device(DEV_PART_WYV_A5_F484_C6);
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  // The manager is one object for the whole process. The implementation it holds decides how every
  // DYGR_PLACE_BLOCK_UDM reads its coordinates, so a change made here outlives the test.
  DYGR_PLACE_INFO_SINGLETON_MANAGER& manager = DYGR_PLACE_INFO_SINGLETON_MANAGER::get();
  std::vector<unsigned> const& labs = place.get_gids_of(DEV_ELEMENT_LAB);
  for (auto implementation : {DYGR_PLACE_INFO_SINGLETON_MANAGER::PDB, DYGR_PLACE_INFO_SINGLETON_MANAGER::UDM}) {
    manager.set_active_implementation(implementation);
    // The first and the last LAB of the list stand for the rest; both implementations must give
    // the coordinates stored in the block.
    for (unsigned gid : {labs.front(), labs.back()}) {
      DEV_LOCATION const& at = place.get_block(gid)->get_location();
      DYGR_PLACE_BLOCK_UDM const block(*place.get_block(gid));
      EXPECT_EQ(block.get_x(), static_cast<int>(at[DEV_LOCATION_X])) << implementation;
      EXPECT_EQ(block.get_y(), static_cast<int>(at[DEV_LOCATION_Y])) << implementation;
      EXPECT_EQ(block.get_z(), static_cast<int>(at[DEV_LOCATION_Z])) << implementation;
    }
  }
  // Built while an implementation is still active. The reads below fail because the wrapper
  // consults the manager at each call, not when it is constructed.
  DYGR_PLACE_BLOCK_UDM const block(*place.get_block(labs.front()));
  manager.clear_active_implementation();
  EXPECT_FALSE(manager.has_active_implementation());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(block.get_x()), "m_active.is_valid()");
  // The value 2 gets past the check that something is active, but matches no implementation that
  // the read handles, so a different error is raised than after clearing.
  manager.set_active_implementation(static_cast<DYGR_PLACE_INFO_SINGLETON_MANAGER::IMPLEMENTATION>(2));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(block.get_y()), "Unhandled");
  // Leaves a valid implementation active. Without this, a later coordinate read in the same
  // process would raise an internal error.
  manager.set_active_implementation(DYGR_PLACE_INFO_SINGLETON_MANAGER::PDB);
}

TEST(DevPads, BondedIoPadsAreMarkedAndThePadInformationCountsItsBanks) {
  DEV_DEVICE const device(DEV_PART_WYV_A5_F484_C6);
  DEV_PAD_INFO const& pads = *device.get_pad_info();
  DEV_PKG_INFO const& pkg = *device.get_pkg_info();
  auto const& names = pads.get_vec_string_data(DEV_PAD_INFO_VEC_STRING_IOBANK_NAMES);
  EXPECT_EQ(pads.get_int_data(DEV_PAD_INFO_INT_IO_BANK_COUNT), static_cast<int>(names.size()));
  int bonded = 0, dual_purpose = 0, user_io = 0;
  for (int id = 0; id < pads.get_pad_count(); ++id) {
    DEV_PAD const& pad = *pads.get_pad(id);
    int const pin = pad.get_int_data(DEV_PAD_INT_PACKAGE_PIN);
    // A negative package pin marks a pad that is not bonded. None is skipped on this part, which
    // the comparison of bonded with the pad count confirms after the loop.
    if (pin < 0) continue;
    ++bonded;
    EXPECT_TRUE(pad.get_bool_data(DEV_PAD_BOOL_IS_BONDED)) << id;
    EXPECT_TRUE(pad.get_bool_data(DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO)) << id;
    EXPECT_TRUE(pad.get_bool_data(DEV_PAD_BOOL_IS_IN_BONDED_BANK)) << id;
    EXPECT_FALSE(pad.is_valid_bool_enum(DEV_PAD_BOOL_IS_DEDICATED_CLOCK_INPUT)) << id;
    // This item belongs to the package pin while the others belong to the pad, so the loop checks
    // that the two sources agree.
    bool const config_only = pkg.get_pin_bool_data(static_cast<unsigned>(pin), DEV_PIN_BOOL_IS_CONFIGURATION_ONLY);
    // An ordinary I/O pad must not sit on a configuration-only pin. Only dual-purpose pads go on
    // to the checks below.
    if (!pad.get_bool_data(DEV_PAD_BOOL_IS_DUAL_PURPOSE_CONFIGURATION)) {
      EXPECT_FALSE(config_only) << id;
      continue;
    }
    ++dual_purpose;
    EXPECT_EQ(pad.get_int_data(DEV_PAD_INT_IO_BANK_ID), 0) << id;
    bool const usable = pad.get_bool_data(DEV_PAD_BOOL_IS_USER_IO_WHEN_DUAL_PURPOSE);
    user_io += usable;
    // A dual-purpose pad is either usable as user I/O or on a configuration-only pin, exactly one
    // of the two. With 4 such pads and 2 usable, the other 2 are on configuration-only pins.
    EXPECT_NE(usable, config_only) << id;
  }
  EXPECT_EQ(bonded, pads.get_pad_count());
  EXPECT_EQ(dual_purpose, 4);
  EXPECT_EQ(user_io, 2);
  EXPECT_EQ(CUT_DEV_RESOURCE_UTIL::get_user_io_bank_name(&pads, 0), names.front());
  // size() is the first index past the bank names. It, a negative index and null pad information
  // must all get the same answer instead of a bank's name.
  EXPECT_EQ(CUT_DEV_RESOURCE_UTIL::get_user_io_bank_name(&pads, static_cast<int>(names.size())), "");
  EXPECT_EQ(CUT_DEV_RESOURCE_UTIL::get_user_io_bank_name(&pads, -1), "");
  EXPECT_EQ(CUT_DEV_RESOURCE_UTIL::get_user_io_bank_name(nullptr, 0), "");
}

TEST(DevPads, TransceiverDataPadsAndUnbondedBanks) {
  DEV_DEVICE const device(DEV_PART_KGX_G2_F780_C6);
  int transceiver = 0;
  for (DEV_PAD const& pad : device.get_pad_info()->pads()) {
    // Validity and value are checked apart: other pads lack the dedicated clock item altogether,
    // while transceiver data pads have it and it is false. A reader has to ask for validity first
    // to tell these two cases apart.
    if (!pad.get_bool_data(DEV_PAD_BOOL_IS_HSSI_DATA)) {
      EXPECT_FALSE(pad.is_valid_bool_enum(DEV_PAD_BOOL_IS_DEDICATED_CLOCK));
      continue;
    }
    ++transceiver;
    EXPECT_TRUE(pad.get_bool_data(DEV_PAD_BOOL_IS_HSSI_TX) || pad.get_bool_data(DEV_PAD_BOOL_IS_HSSI_RX));
    EXPECT_TRUE(pad.is_valid_bool_enum(DEV_PAD_BOOL_IS_DEDICATED_CLOCK));
    EXPECT_FALSE(pad.get_bool_data(DEV_PAD_BOOL_IS_DEDICATED_CLOCK));
    EXPECT_FALSE(pad.is_valid_bool_enum(DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO));
  }
  // A package without transceiver pads would pass the loop without reaching its checks.
  EXPECT_GT(transceiver, 0);

  // The smaller package leaves the last transceiver banks without a bonded pad.
  DEV_DEVICE const smaller(DEV_PART_KTX_T4_F484_C5);
  // Each pad puts its bank into one of two sets. A bank found in both would have pads that
  // disagree on whether it is bonded.
  std::set<int> banks_unbonded, banks_marked;
  for (DEV_PAD const& pad : smaller.get_pad_info()->pads()) {
    int const bank = pad.get_int_data(DEV_PAD_INT_IO_BANK_ID);
    if (pad.get_bool_data(DEV_PAD_BOOL_IS_IN_BONDED_BANK)) banks_marked.insert(bank);
    else banks_unbonded.insert(bank);
    // An unbonded pad has no IS_BONDED item at all, rather than one that is false.
    if (pad.get_int_data(DEV_PAD_INT_PACKAGE_PIN) < 0) {
      EXPECT_FALSE(pad.is_valid_bool_enum(DEV_PAD_BOOL_IS_BONDED));
    }
  }
  EXPECT_FALSE(banks_unbonded.empty());
  for (int bank : banks_unbonded) EXPECT_EQ(banks_marked.count(bank), 0u) << "a bank is marked whole";
}

TEST(DevTraits, NoUserPinsPowerModelStatusAndNewerDatabaseSupport) {
  // Device traits are kept by the part manager and not by a DEV_DEVICE, so the change below
  // reaches every later reader in the process and is undone before the test goes on.
  DEV_DEVICE_ENUM const device = DEV_PART_MANAGER::get_device_of(DEV_PART_WYV_A5_F484_C6);
  EXPECT_FALSE(DEV_PART_MANAGER::test_device_trait_of(device, DEV_DEVICE_TRAIT_HAS_NO_USER_PINS));
  DEV_PART_MANAGER::set_device_trait_of(device, DEV_DEVICE_TRAIT_HAS_NO_USER_PINS, true);
  // Set by name and read by number, which pins the trait's value to 41.
  EXPECT_TRUE(DEV_PART_MANAGER::test_device_trait_of(device, 41));
  DEV_PART_MANAGER::set_device_trait_of(device, DEV_DEVICE_TRAIT_HAS_NO_USER_PINS, false);
  EXPECT_FALSE(DEV_PART_MANAGER::test_device_trait_of(device, 41));

  EXPECT_TRUE(DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_WYVREL, 68));
  for (DEV_FAMILY_ENUM family : DEV_FAMILY_MANAGER::get_all_families()) {
    // Lists the family numbers that have the support. Every other family in the sweep must answer
    // false, so a new family with support needs its number added here.
    bool const newer = family == 15 || family == 29 || family == 44 || family == 52 || family == 54;
    EXPECT_EQ(DEV_FAMILY_MANAGER::has_new_ddb_support(family), newer) << family;
  }
  EXPECT_FALSE(DEV_FAMILY_MANAGER::has_new_ddb_support(DEV_FAMILY_PELLOR));
}

TEST(DevPartStatuses, ModelStatusesOfParts) {
  DEV_PART_ENUM const wyvrel = DEV_PART_WYV_A5_F484_C6;
  EXPECT_STRNE(DEV_PART_MANAGER::get_timing_model_status_of(wyvrel), "");
  EXPECT_STRNE(DEV_PART_MANAGER::get_device_model_status_of(wyvrel), "");
  EXPECT_STRNE(dstr_get_user_string(DEV_PART_MANAGER::get_power_model_status(wyvrel)), "");
  EXPECT_STREQ(dstr_get_user_string(DEV_POWER_MODEL_STATUS_PRELIMINARY), "Preliminary");
  EXPECT_EQ(int(DEV_POWER_MODEL_STATUS_PRELIMINARY), 4);
  EXPECT_STREQ(dstr_get_user_string(DEV_POWER_MODEL_STATUS_INVALID), "");
  // An invalid part gets the INVALID status instead of an error, so callers can test for that one
  // value.
  EXPECT_EQ(DEV_PART_MANAGER::get_power_model_status(DEV_PART_INVALID), DEV_POWER_MODEL_STATUS_INVALID);
  EXPECT_STREQ(DEV_PART_MANAGER::get_timing_model_status_of(DEV_PART_GENERIC), "");

  // Counts the parts without a power model status over all families. Such a part is accepted only
  // if its family does not require a status, and exactly one is expected, so adding another
  // changes the total below.
  int without = 0;
  for (DEV_FAMILY_ENUM family : DEV_FAMILY_MANAGER::get_all_families())
    for (DEV_PART_ENUM part : DEV_FAMILY_MANAGER::get_parts_of(family)) {
      SCOPED_TRACE(DEV_PART_MANAGER::get_user_string_name(part));
      EXPECT_STRNE(DEV_PART_MANAGER::get_timing_model_status_of(part), "");
      EXPECT_STRNE(DEV_PART_MANAGER::get_device_model_status_of(part), "");
      if (DEV_PART_MANAGER::get_power_model_status(part) != DEV_POWER_MODEL_STATUS_INVALID) continue;
      ++without;
      EXPECT_FALSE(DEV_FAMILY_MANAGER::test_trait_of(family, DEV_FAMILY_TRAIT_REQUIRES_POWER_MODEL_STATUS));
    }
  EXPECT_EQ(without, 1);
}

// Compares two predicates over all families. A family supported for its periphery alone would make
// them differ.
TEST(VlrgFamilies, CoreOrPeripheryFamiliesAreTheCoreFamilies) {
  for (DEV_FAMILY_ENUM family : DEV_FAMILY_MANAGER::get_all_families())
    EXPECT_EQ(VLRG::is_core_or_periphery_vlrg_support_family(family), VLRG::is_core_vlrg_support_family(family))
        << family;
}

// A locator answers as the die for every kind of site, met in any order: logic sites
// at 4 and 6 fragments per ALM, block sites of elements sharing the locator's place for
// their sites (IO_PAD and IO_BANK, LAB and H6 ...), an element without sites, and
// indices beyond the sites.
TEST(DevLogicSites, ALocatorAnswersAsTheDie) {
  DEV_DEVICE device(DEV_PART_DUS_D4_F484_C6);
  DYGR_DIE_INFO const& die = *device.get_die_info();
  auto const labs = static_cast<unsigned>(labs_of(device));
  // Neighbouring entries switch between logic sites and block sites, so anything the locator keeps
  // from one call is put to the test by the next.
  DEV_ELEMENT_ENUM const elements[] = {DEV_ELEMENT_LCELL, DEV_ELEMENT_IO_PAD, DEV_ELEMENT_FF,      DEV_ELEMENT_LAB,
                                       DEV_ELEMENT_IO_BANK, DEV_ELEMENT_MEDIUM_EAB, DEV_ELEMENT_H6, DEV_ELEMENT_GENERIC};
  for (int fragments_per_alm : {4, 6}) {
    device.get_basic_info()->set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, fragments_per_alm);
    // Built after the item is set, with a new locator for each setting, so none is carried over
    // from 40 to 60 fragments per LAB.
    DYGR_SITE_LOCATOR locator(die);
    int valid = 0;
    // The range passes the last logic site at both settings. The step of 7 shares no factor with
    // 40 or 60, so the visited fragments shift from LAB to LAB instead of repeating.
    for (unsigned index = 0; index < labs * 60 + 30; index += 7)
      for (DEV_ELEMENT_ENUM element : elements) {
        DEV_LOCATION const expected = die.get_site_location(element, index);
        ASSERT_EQ(locator.get_site_location(element, index), expected)
            << dstr_get_debug_string(element) << " " << index << ", " << fragments_per_alm << " fragments";
        valid += expected.is_valid();
      }
    // Shows that the comparisons were not mostly between invalid locations. With 100 LABs at 4
    // fragments, 572 indices below 4000 are visited for both LCELL and FF, giving 1144 valid sites
    // against a bound of 857.
    EXPECT_GT(valid, static_cast<int>(labs * 60 / 7)) << "the logic sites at least";
  }
  device.get_basic_info()->set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, 4);
}

}  // namespace
