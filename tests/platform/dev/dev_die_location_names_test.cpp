// Location names of a die's sites read back into the sites' elements and numbers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dev/dev_device.h"
#include "dev/dev_die_info.h"
#include "dloc/dloc_translator.h"
#include "numbered_name.h"

namespace {

// The tests below take LAB and MEDIUM_EAB sites from this part's die, so a replacement has to have
// both.
constexpr DEV_PART_ENUM kPart = DEV_PART_DUS_D6_F1152_I7;

TEST(DieLocationNames, EveryNameTheDieGivesASiteParsesBackToThatSite) {
  DEV_DEVICE const device(kPart);
  DYGR_DIE_INFO const& die = *device.get_die_info();
  DYGR_PLACE_INFO const& place = *die.get_place_info();
  DLOC_TRANSLATOR const translator = dloc_get_translator(kPart);
  std::map<DEV_ELEMENT_ENUM, int> sites_seen;
  int parsed = 0;
  for (unsigned gid = 0; gid < place.get_block_count(); ++gid) {
    DYGR_PLACE_BLOCK_PDB const& block = *place.get_block(gid);
    // Sites are numbered per element in the order of global ids, so the count of blocks met so far
    // is the index: the third LAB met gets 2. The map starts an element not seen before at 0.
    int const index = sites_seen[block.get_element_enum()]++;
    std::string name;
    if (!translator.get_location_string(block.get_element_enum(), index, &name, 0, 0)) continue;
    DEV_LOCATION location;
    DEV_ELEMENT_DESC const* desc = die.parse_location_name(name, &location, 0);
    ASSERT_NE(desc, nullptr) << name;
    EXPECT_EQ(desc->get_element_enum(), block.get_element_enum()) << name;
    EXPECT_EQ(location, block.get_location()) << name;
    EXPECT_EQ(die.get_location_index(location, desc), index) << name;
    ++parsed;
  }
  EXPECT_GT(sites_seen.size(), 3u);
  // Equal only if no block was skipped above for lack of a name, so a silent skip still fails the
  // test.
  EXPECT_EQ(parsed, static_cast<int>(place.get_block_count()));
}

// Logic cells and registers are fragments of a logic array block, with no block of
// their own: their names read back to their sites all the same, and their block is the LAB.
TEST(DieLocationNames, LogicSitesParseBackToTheirSitesInTheirLab) {
  DEV_DEVICE const device(kPart);
  DYGR_DIE_INFO const& die = *device.get_die_info();
  int const per_lab = static_cast<int>(die.get_fragments_per_lab());
  ASSERT_GT(per_lab, 1);
  // The indices are the first and last site of LAB 0, the first of LAB 1 and one inside LAB 3.
  // With 20 fragments per LAB they are 0, 19, 20 and 62, and 62 / 20 gives 3.
  for (DEV_ELEMENT_ENUM const element : {DEV_ELEMENT_LCELL, DEV_ELEMENT_FF})
    for (int const index : {0, per_lab - 1, per_lab, 3 * per_lab + 2}) {
      std::string name;
      ASSERT_TRUE(die.get_location_name(element, index, &name)) << index;
      DEV_LOCATION location;
      DEV_ELEMENT_DESC const* desc = die.parse_location_name(name, &location, 0);
      ASSERT_NE(desc, nullptr) << name;
      EXPECT_EQ(desc->get_element_enum(), element) << name;
      EXPECT_EQ(location, die.get_site_location(element, static_cast<unsigned>(index))) << name;
      EXPECT_EQ(die.get_location_index(location, desc), index) << name;
      EXPECT_EQ(die.get_site_block(element, index), die.get_site_block(DEV_ELEMENT_LAB, index / per_lab)) << name;
    }
  std::string past_the_fragments;
  ASSERT_TRUE(die.get_location_name(DEV_ELEMENT_LCELL, 0, &past_the_fragments));
  // Puts the first fragment number past the end after the last "_N", keeping the rest: with 20
  // fragments per LAB, a name ending in _N0 becomes one ending in _N20.
  past_the_fragments.replace(past_the_fragments.rfind("_N") + 2, std::string::npos, std::to_string(per_lab));
  EXPECT_EQ(die.parse_location_name(past_the_fragments, nullptr, 0), nullptr) << past_the_fragments;
}

TEST(DieLocationNames, TextsThatNameNoSiteParseToNull) {
  DEV_DEVICE const device(kPart);
  DYGR_DIE_INFO const& die = *device.get_die_info();
  DYGR_PLACE_INFO const& place = *die.get_place_info();
  DEV_LOCATION const lab = place.get_block(place.get_gid_of_site(DEV_ELEMENT_LAB, 0))->get_location();
  std::string const at = numbered("_X", lab[DEV_LOCATION_X]) + numbered("_Y", lab[DEV_LOCATION_Y]) +
                         numbered("_N", lab[DEV_LOCATION_Z]);
  // Shows first that these coordinates are good, so the refusals below come from what each text
  // adds or alters. The location may be null when only the answer matters.
  ASSERT_NE(die.parse_location_name("LAB" + at, nullptr, 0), nullptr);
  EXPECT_NE(die.parse_location_name("lab" + at, nullptr, 0), nullptr) << "element words match ignoring case";
  // Numbers must be plain digits without a sign or a leading zero. 4294967296 is 2 to the power of
  // 32, which would wrap to 0 in 32 bits and pass for X0 if overflow went unnoticed.
  for (std::string const& text : std::vector<std::string>{"NO_SUCH", "", "LAB", at, "NO_SUCH" + at, "LAB" + at + " ", "LAB" + at + "_N0", "MEDIUM_EAB" + at,
        "LAB_X999999_Y0_N0", "LAB_X4294967296_Y0_N0", "LAB_X-1_Y0_N0", "LAB_X+1_Y0_N0", "LAB_X_Y0_N0",
        "LAB_X01_Y0_N0", "LAB_Y0_X0_N0", "LAB_X0_Y0"}) {
    DEV_LOCATION location;
    EXPECT_EQ(die.parse_location_name(text, &location, 0), nullptr) << text;
    // A refused text must not leave a partly filled location, such as the X and Y of a name that
    // fails later on.
    EXPECT_FALSE(location.is_valid()) << text;
  }
}

// An index counts among the sites of one element, so the same location gives 1 with the LAB
// description and -1 with the RAM one. The miss is -1 because 0 is a real index.
TEST(DieLocationNames, ALocationNumbersOnlyAmongItsOwnElementsSites) {
  DEV_DEVICE const device(kPart);
  DYGR_DIE_INFO const& die = *device.get_die_info();
  DYGR_PLACE_INFO const& place = *die.get_place_info();
  DEV_LOCATION const lab = place.get_block(place.get_gid_of_site(DEV_ELEMENT_LAB, 1))->get_location();
  DEV_ELEMENT_DESC const* lab_desc = die.get_element_desc(place.get_gid_of_site(DEV_ELEMENT_LAB, 1));
  DEV_ELEMENT_DESC const* ram_desc = die.get_element_desc(place.get_gid_of_site(DEV_ELEMENT_MEDIUM_EAB, 0));
  ASSERT_NE(lab_desc, nullptr);
  ASSERT_NE(ram_desc, nullptr);
  EXPECT_EQ(die.get_location_index(lab, lab_desc), 1);
  EXPECT_EQ(die.get_location_index(lab, ram_desc), -1);
  EXPECT_EQ(die.get_location_index(lab, nullptr), -1);
  EXPECT_EQ(die.get_location_index(DEV_LOCATION(DEV_ELEMENT_LAB, 999999, 0, 0), lab_desc), -1);
}

}  // namespace
