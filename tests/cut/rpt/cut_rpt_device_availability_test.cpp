// What the current device offers: element counts, user pins, transceiver channels,
// bonded banks and the blocks inside placement regions.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "gen/gen_profile.h"

namespace {

using BOXES = std::vector<KTL::BBOX<2, int>>;

// Dereferences the current device's pointer, so a CURRENT_DEVICE has to be alive when this,
// give_element or use_pads runs. The test that destroys the device uses none of the three.
DEV_DEVICE& device() { return *DMGR_UTILITY::get_current_device(); }

// Gives the device the element with only the items given.
void give_element(DEV_ELEMENT_ENUM element, std::optional<int> available, std::optional<int> fallback = {},
                  std::optional<int> bits = {}) {
  // An item that is not passed stays unset in the description, which is not the same as 0: with a
  // fallback of 8, an available count of 0 yields 8, but an unset available count yields 0.
  DEV_ELEMENT_DESC desc(element);
  if (available) desc.set_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT, *available);
  if (fallback) desc.set_int_data(DEV_ELEMENT_INT_FALLBACK_COUNT, *fallback);
  if (bits) desc.set_int_data(DEV_ELEMENT_INT_BITS_PER_BLOCK, *bits);
  // Adding an element again makes the new description the one that counts. The case loop on the
  // UFM and the change of the IOPLL count from 4 to 9 depend on it.
  device().get_basic_info()->add_element(desc);
}

// Pads with the booleans set as listed (true) and nothing else.
DEV_PAD pad_with(std::vector<int> const& set_bools, std::vector<std::pair<int, int>> const& ints = {}) {
  // Booleans that are not listed stay unset instead of false. The transceiver test relies on this
  // difference for the pad without a clock item.
  DEV_PAD pad;
  for (int item : set_bools) pad.set_bool_data(item, true);
  for (auto const& [item, value] : ints) pad.set_int_data(item, value);
  return pad;
}

// Replaces the whole pad list, so the part's own pads add nothing and the expected counts follow
// from the test's pads alone.
void use_pads(std::vector<DEV_PAD> pads) { device().get_pad_info()->pads() = std::move(pads); }

TEST(CutRptAvailability, AnElementCountsItsAvailableOrItsFallbackCount) {
  CURRENT_DEVICE const current;
  struct CASE {
    char const* name;
    std::optional<int> available;
    std::optional<int> fallback;
    int expected;
  } const cases[] = {
      {"available only", 5, {}, 5},
      {"available 0, fallback 8", 0, 8, 8},
      {"available 3 wins over the fallback", 3, 8, 3},
      {"available 0 without fallback", 0, {}, 0},
      {"no available count, fallback 8", {}, 8, 0},
  };
  // The fallback steps in for an available count that is present and 0, and for nothing else: {0,
  // 8} gives 8, {3, 8} gives 3, and an unset count with fallback 8 gives 0. Both query functions
  // must agree on this.
  for (CASE const& c : cases) {
    give_element(DEV_ELEMENT_UFM, c.available, c.fallback);
    EXPECT_EQ(CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_UFM), c.expected) << c.name;
    EXPECT_EQ(CUT_RPT_UTILITY::get_element_available(DEV_ELEMENT_UFM), c.expected) << c.name;
  }
  EXPECT_EQ(CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_MACROCELL), 0) << "an element the device lacks";
}

TEST(CutRptAvailability, SumsOverElementKinds) {
  CURRENT_DEVICE const current;
  give_element(DEV_ELEMENT_LE_COMB, 100);
  give_element(DEV_ELEMENT_MACROCELL, {}, 40);  // no available count: adds nothing
  EXPECT_EQ(CUT_RPT_UTILITY::get_logic_elements_available(), 100);

  give_element(DEV_ELEMENT_EAB, 2, {}, 4096);
  give_element(DEV_ELEMENT_ESB, 3);  // no bits per block
  give_element(DEV_ELEMENT_SMALL_EAB, {}, 9, 640);
  give_element(DEV_ELEMENT_MEDIUM_EAB, 10, {}, 10240);
  give_element(DEV_ELEMENT_LARGE_EAB, 0, {}, 1);
  // The sum is 8192 + 102400 = 110592. The ESB lacks its bits, the small EAB has a fallback of 9
  // but no available count, and the large EAB has 0 available, so these three add nothing.
  EXPECT_EQ(CUT_RPT_UTILITY::get_ram_bits_available(), 2 * 4096 + 10 * 10240);

  give_element(DEV_ELEMENT_UFM, 0, 6);  // the UFM count takes no fallback
  EXPECT_EQ(CUT_RPT_UTILITY::get_ufm_blocks_available(), 0);
  give_element(DEV_ELEMENT_GXB_RECEIVER, 2);
  give_element(DEV_ELEMENT_GXB_RX_PCS, 3);
  give_element(DEV_ELEMENT_GXB_TRANSMITTER, 5);
  give_element(DEV_ELEMENT_GXB_TX_PCS, 7);
  give_element(DEV_ELEMENT_DLL, 4);
  give_element(DEV_ELEMENT_MAC_ELEMENT, 0, 12);
  // Receivers and their PCS blocks are added up, 2 + 3, and the transmitters below likewise, 5 +
  // 7. Distinct numbers make a swapped or dropped kind show in the sum.
  EXPECT_EQ(CUT_RPT_UTILITY::get_gxb_rxs_available(), 5);
  EXPECT_EQ(CUT_RPT_UTILITY::get_gxb_txs_available(), 12);
  EXPECT_EQ(CUT_RPT_UTILITY::get_dlls_available(), 4);
  // Unlike the UFM block count above, this one takes the fallback: 0 available with fallback 12
  // gives 12.
  EXPECT_EQ(CUT_RPT_UTILITY::get_dsp_mac_elements_available(), 12);
}

TEST(CutRptAvailability, NothingIsAvailableWithoutADevice) {
  DMGR_UTILITY::destroy_device();
  // With the option on, the channel queries are also asked to look at bonded pads, so that path
  // has to cope with the absent device too.
  CFG_TEST_VALUE const bonded("cut_report_bonded_hssi_channels", "on");
  // These functions take no arguments and return int, so one loop can check them. The queries that
  // need an element or a region follow separately.
  int (*const counts[])() = {&CUT_RPT_UTILITY::get_logic_elements_available,
                             &CUT_RPT_UTILITY::get_ram_bits_available,
                             &CUT_RPT_UTILITY::get_ufm_blocks_available,
                             &CUT_RPT_UTILITY::get_user_pins_available,
                             &CUT_RPT_UTILITY::get_gxb_rxs_available,
                             &CUT_RPT_UTILITY::get_gxb_txs_available,
                             &CUT_RPT_UTILITY::get_dlls_available,
                             &CUT_RPT_UTILITY::get_dsp_mac_elements_available,
                             &CUT_RPT_UTILITY::get_vv_rx_pma_available,
                             &CUT_RPT_UTILITY::get_vv_tx_pma_available,
                             &CUT_RPT_UTILITY::count_num_bonded_banks};
  for (int (*count)() : counts) EXPECT_EQ(count(), 0);
  EXPECT_EQ(CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_LAB), 0);
  EXPECT_EQ(CUT_RPT_UTILITY::get_user_hssi_channels_available(DEV_ELEMENT_HSSI_PMA_RX_DESER), 0);
  EXPECT_EQ(CUT_RPT_UTILITY::get_dev_elements_available_in_region(DEV_ELEMENT_LAB, {{0, 0, 100, 100}}), 0);
  CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS region;
  region.m_rectangles = {{0, 0, 100, 100}};
  KTL_2D_ARRAY<int> const counts_by_region =
      CUT_RPT_UTILITY::get_dev_elements_available_for_regions({region}, {DEV_ELEMENT_LAB});
  // Without a device the array still has its full shape: a row per region and a column for each
  // enum value from 0 to the maximum, hence the + 1. Callers can index it by element without
  // checking for a device first.
  EXPECT_EQ(counts_by_region.num_rows(), 1);
  EXPECT_EQ(counts_by_region.num_cols(), static_cast<int>(dsym_get_max_dev_element_enum()) + 1);
  EXPECT_EQ(counts_by_region(0, DEV_ELEMENT_LAB), 0);
}

TEST(CutRptAvailability, UserPinsAreBondedUserPadsButConfigurationOnlyPins) {
  CURRENT_DEVICE const current;
  DEV_PKG_INFO& pkg = *device().get_pkg_info();
  ASSERT_GE(pkg.get_pin_count(), 2);
  // The pads below refer to these pins by index through DEV_PAD_INT_PACKAGE_PIN. Pin 0 rules its
  // pad out, while pin 1, an index of -1 and an unset index leave the pad in the count.
  pkg.pins()[0].set_bool_data(DEV_PIN_BOOL_IS_CONFIGURATION_ONLY, true);
  pkg.pins()[1].set_bool_data(DEV_PIN_BOOL_IS_CONFIGURATION_ONLY, false);
  int const bonded = DEV_PAD_BOOL_IS_BONDED;
  use_pads({
      pad_with({bonded, DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO}),                                       // counts
      pad_with({bonded, DEV_PAD_BOOL_IS_HSSI_TX}),                                                  // counts
      pad_with({bonded, DEV_PAD_BOOL_IS_HSSI_RX}, {{DEV_PAD_INT_PACKAGE_PIN, -1}}),                 // counts
      pad_with({bonded, DEV_PAD_BOOL_IS_DEDICATED_CLOCK_INPUT}, {{DEV_PAD_INT_PACKAGE_PIN, 1}}),    // counts
      pad_with({bonded, DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO}, {{DEV_PAD_INT_PACKAGE_PIN, 0}}),       // configuration only
      pad_with({DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO}),                                               // not bonded
      pad_with({bonded, DEV_PAD_BOOL_IS_HSSI_DATA}),                                                // no user kind
  });
  EXPECT_EQ(CUT_RPT_UTILITY::get_user_pins_available(), 4);

  DEV_DEVICE_ENUM const die = device().get_basic_info()->get_device_enum();
  // The trait is set through the part manager for the die, not on the device object, so it is set
  // back below. The EXPECT between the two does not end the test, so the reset is reached even if
  // the count is wrong.
  DEV_PART_MANAGER::set_device_trait_of(die, DEV_DEVICE_TRAIT_HAS_NO_USER_PINS, true);
  EXPECT_EQ(CUT_RPT_UTILITY::get_user_pins_available(), 0);
  DEV_PART_MANAGER::set_device_trait_of(die, DEV_DEVICE_TRAIT_HAS_NO_USER_PINS, false);
}

TEST(CutRptAvailability, TransceiverChannelsAreLimitedByBondedDataPadsUnlessSwitchedOff) {
  CURRENT_DEVICE const current;
  int const bonded = DEV_PAD_BOOL_IS_BONDED;
  DEV_PAD channel = pad_with({bonded, DEV_PAD_BOOL_IS_HSSI_TX, DEV_PAD_BOOL_IS_HSSI_DATA}, {{DEV_PAD_INT_GLOBAL_ID, 0}});
  // The clock boolean must be present and false for a pad to count. The pad without_clock_item
  // matches this one in everything else, yet it is left out of the expected 3.
  channel.set_bool_data(DEV_PAD_BOOL_IS_DEDICATED_CLOCK, false);
  DEV_PAD clock = channel;
  clock.set_bool_data(DEV_PAD_BOOL_IS_DEDICATED_CLOCK, true);
  DEV_PAD receiver = channel;
  receiver.set_bool_data(DEV_PAD_BOOL_IS_HSSI_TX, false);
  DEV_PAD unbonded = channel;
  unbonded.set_bool_data(bonded, false);
  DEV_PAD without_clock_item = pad_with({bonded, DEV_PAD_BOOL_IS_HSSI_TX, DEV_PAD_BOOL_IS_HSSI_DATA},
                                        {{DEV_PAD_INT_GLOBAL_ID, 0}});
  // Three of the seven pads count, although they share global ID 0. The others each miss one
  // condition: a clock, no transmitter, not bonded, or no clock item.
  use_pads({channel, channel, channel, clock, receiver, unbonded, without_clock_item});
  give_element(DEV_ELEMENT_HSSI_PMA_RX_DESER, 6);
  give_element(DEV_ELEMENT_HSSI_PX_PMA_RX_DESER, 2);
  give_element(DEV_ELEMENT_HSSI_PMA_TX_SER, 0, 5);
  {
    CFG_TEST_VALUE const on("cut_report_bonded_hssi_channels", "on");
    // Receiver channels are limited by the same bonded transmitter pads: 6 elements against 3 pads
    // give 3. The next kind has 2 elements, below the limit, and keeps them.
    EXPECT_EQ(CUT_RPT_UTILITY::get_user_hssi_channels_available(DEV_ELEMENT_HSSI_PMA_RX_DESER), 3);
    EXPECT_EQ(CUT_RPT_UTILITY::get_user_hssi_channels_available(DEV_ELEMENT_HSSI_PX_PMA_RX_DESER), 2);
    // The limit applies to each kind before the sum: min(6, 3) + min(2, 3) = 5. Limiting the sum
    // instead would give 3.
    EXPECT_EQ(CUT_RPT_UTILITY::get_vv_rx_pma_available(), 3 + 2);
    // The fallback is taken before the limit: 0 available becomes 5, which the 3 pads cut to 3.
    // With the option off the 5 remains.
    EXPECT_EQ(CUT_RPT_UTILITY::get_vv_tx_pma_available(), 3);
  }
  CFG_TEST_VALUE const off("cut_report_bonded_hssi_channels", "off");
  EXPECT_EQ(CUT_RPT_UTILITY::get_user_hssi_channels_available(DEV_ELEMENT_HSSI_PMA_RX_DESER), 6);
  EXPECT_EQ(CUT_RPT_UTILITY::get_vv_rx_pma_available(), 6 + 2);
  EXPECT_EQ(CUT_RPT_UTILITY::get_vv_tx_pma_available(), 5);
}

TEST(CutRptAvailability, BondedBanksAreAtMostTheIoPlls) {
  CURRENT_DEVICE const current;
  int const bonded = DEV_PAD_BOOL_IS_BONDED;
  std::vector<DEV_PAD> pads;
  // Two pads in each of banks 0 to 4 make ten pads but five banks, so a count of pads instead of
  // distinct banks would show.
  for (int bank = 0; bank < 5; ++bank)
    for (int i = 0; i < 2; ++i)
      pads.push_back(pad_with({bonded, DEV_PAD_BOOL_IS_IN_BONDED_BANK}, {{DEV_PAD_INT_IO_BANK_ID, bank}}));
  pads.push_back(pad_with({DEV_PAD_BOOL_IS_IN_BONDED_BANK}, {{DEV_PAD_INT_IO_BANK_ID, 7}}));  // not bonded
  pads.push_back(pad_with({bonded}, {{DEV_PAD_INT_IO_BANK_ID, 8}}));                          // no bonded bank
  pads.push_back(pad_with({bonded, DEV_PAD_BOOL_IS_IN_BONDED_BANK}));                         // no bank
  use_pads(pads);
  give_element(DEV_ELEMENT_IOPLL, 4);
  // Five bonded banks against 4 IO PLLs give 4. With 9 PLLs below, the banks are the smaller
  // number and the result is 5.
  EXPECT_EQ(CUT_RPT_UTILITY::count_num_bonded_banks(), 4);
  give_element(DEV_ELEMENT_IOPLL, 9);
  EXPECT_EQ(CUT_RPT_UTILITY::count_num_bonded_banks(), 5);
}

// The LAB blocks' places of the current device.
std::vector<std::pair<int, int>> lab_places() {
  // The expected region counts are worked out from the device's own placement data, so the tests
  // need no fixed LAB numbers for the part.
  DYGR_PLACE_INFO const& place = *device().get_die_info()->get_place_info();
  std::vector<std::pair<int, int>> places;
  for (unsigned gid : place.get_gids_of(DEV_ELEMENT_LAB)) {
    DEV_LOCATION const& at = place.get_block(gid)->get_location();
    places.emplace_back(static_cast<int>(at[DEV_LOCATION_X]), static_cast<int>(at[DEV_LOCATION_Y]));
  }
  return places;
}

int labs_inside(std::vector<std::pair<int, int>> const& places, KTL::BBOX<2, int> const& box) {
  int count = 0;
  // contains() yields a bool, which adds 1 for a block inside the box and 0 for one outside.
  for (auto const& [x, y] : places) count += box.contains(x, y);
  return count;
}

TEST(CutRptAvailability, RegionsCountTheBlocksInsideTheirRectangles) {
  CURRENT_DEVICE const current("WYV-A5-F484-C6");
  std::vector<std::pair<int, int>> const places = lab_places();
  ASSERT_FALSE(places.empty());
  auto const [x0, y0] = places.front();
  // Both corners are the same location. The expected count of 1 further down therefore also shows
  // that a rectangle includes its borders.
  KTL::BBOX<2, int> const first_lab{x0, y0, x0, y0};
  KTL::BBOX<2, int> const part{0, 0, x0 + 2, y0 + 3};
  KTL::BBOX<2, int> const overlapping{x0, y0, x0 + 4, y0 + 3};
  int const in_part = labs_inside(places, part);
  // These checks keep the comparison meaningful: the part must hold at least two LABs, but not the
  // whole device, or a wrong region filter could still give the right number.
  ASSERT_GT(in_part, 1);
  ASSERT_LT(in_part, static_cast<int>(places.size()));
  int in_both = 0;
  // Counts the union of the two rectangles. The assertion after it demands that the union is
  // smaller than the sum of both counts, which holds only if at least one LAB lies in both.
  for (auto const& [x, y] : places) in_both += part.contains(x, y) || overlapping.contains(x, y);
  ASSERT_LT(in_both, in_part + labs_inside(places, overlapping)) << "the rectangles share LABs";

  CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS one, two, none, whole;
  one.m_rectangles = {part};
  two.m_rectangles = {part, overlapping};
  whole.m_rectangles = {{0, 0, 100000, 100000}};
  std::unordered_set<DEV_ELEMENT_ENUM> const kinds{DEV_ELEMENT_LAB};
  // Rows follow the order of the regions passed in, here one, two, none and whole as rows 0 to 3.
  // Columns are indexed by the element enum.
  KTL_2D_ARRAY<int> counts = CUT_RPT_UTILITY::get_dev_elements_available_for_regions({one, two, none, whole}, kinds);
  EXPECT_EQ(counts(0, DEV_ELEMENT_LAB), in_part);
  EXPECT_EQ(counts(1, DEV_ELEMENT_LAB), in_both) << "a LAB inside both rectangles counts once";
  EXPECT_EQ(counts(2, DEV_ELEMENT_LAB), 0) << "a region without rectangles";
  EXPECT_EQ(counts(3, DEV_ELEMENT_LAB), static_cast<int>(places.size()));
  EXPECT_EQ(counts(0, DEV_ELEMENT_IO_PAD), 0) << "a kind not asked for";

  EXPECT_EQ(CUT_RPT_UTILITY::get_dev_elements_available_in_region(DEV_ELEMENT_LAB, {first_lab}), 1);
  EXPECT_EQ(CUT_RPT_UTILITY::get_dev_elements_available_in_region(DEV_ELEMENT_LAB, {part, overlapping}), in_both);
  EXPECT_EQ(CUT_RPT_UTILITY::get_dev_elements_available_in_region(DEV_ELEMENT_LAB, {}), 0);

  // Redescribes the LAB with 2 available. Both regions hold at least two LABs by the assertions
  // above, so the limit brings both counts to exactly 2.
  give_element(DEV_ELEMENT_LAB, 2);
  counts = CUT_RPT_UTILITY::get_dev_elements_available_for_regions({one, whole}, kinds);
  EXPECT_EQ(counts(0, DEV_ELEMENT_LAB), 2) << "never more than the device offers";
  EXPECT_EQ(counts(1, DEV_ELEMENT_LAB), 2);
}

TEST(CutRptAvailability, RegionQueriesRunInTheirProfilingScopes) {
  CURRENT_DEVICE const current;
  // Starting from empty bins ties the counts of 1 below to the two calls here. Those calls have no
  // rectangles and no regions, so the scope must be entered even when there is nothing to count.
  GEN_PROFILE_BINS::clear_bins();
  CUT_RPT_UTILITY::get_dev_elements_available_in_region(DEV_ELEMENT_LAB, {});
  CUT_RPT_UTILITY::get_dev_elements_available_for_regions({}, {DEV_ELEMENT_LAB});
  EXPECT_EQ(GEN_PROFILE_BINS::get_bin("CUT", "get_dev_elements_available_in_region").count, 1u);
  EXPECT_EQ(GEN_PROFILE_BINS::get_bin("CUT", "get_dev_elements_available_for_regions").count, 1u);
}

}  // namespace
