// Location texts of a part turn into the sites of the pads their pins are bonded to.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dloc/dloc_translator.h"
#include "numbered_name.h"

namespace {

// The pad at the site the location names, found as a caller finds it: the element's
// site of the index, then the pad of that global id.
DEV_PAD const* pad_at(DEV_DEVICE const& device, DLOC_LOCATION const& location) {
  // Without exactly one element and one index there is nothing to look up. The null result then
  // fails the comparison with a real pad, and no empty vector is indexed.
  if (location.m_elements.size() != 1 || location.m_indexes.size() != 1) return nullptr;
  unsigned const gid = device.get_die_info()->get_place_info()->get_gid_of_site(
      DEV_ELEMENT_ENUM(location.m_elements[0]), static_cast<unsigned>(location.m_indexes[0]));
  return device.get_pad_info()->get_pad_by_global_id(gid);
}

TEST(DlocTranslator, APinNamesTheIoPadItIsBondedTo) {
  DEV_PART_ENUM const part = DEV_PART_DUS_D6_F1152_I7;
  DEV_DEVICE const device(part);
  std::string const pin = DEV_PART_MANAGER::get_pad_pin_name(part, 5);
  // An empty name would mean a pad without a pin, and substr(4) below would throw on it.
  ASSERT_NE(pin, "");
  DLOC_TRANSLATOR const translator = dloc_get_translator(part);
  EXPECT_EQ(translator.get_part(), part);
  // The second spelling replaces the first four characters, so PIN_A1 would become pin_A1: the
  // prefix is accepted in lower case too.
  for (std::string const& text : {pin, "pin_" + pin.substr(4)}) {
    SCOPED_TRACE(text);
    DLOC_LOCATION location;
    ASSERT_EQ(translator.translate(text, &location), DLOC_TRANSLATE_OK);
    EXPECT_EQ(location.m_elements, std::vector<int>{DEV_ELEMENT_IO_PAD});
    EXPECT_EQ(location.m_indexes, std::vector<int>{5});
    // Comparing pad pointers closes the circle: pad 5 gives a pin, the pin a location, and the
    // location must lead back to pad 5.
    EXPECT_EQ(pad_at(device, location), device.get_pad_info()->get_pad(5));
  }
}

TEST(DlocTranslator, OtherTextsNameNoLocationAndLeaveItAlone) {
  DLOC_TRANSLATOR const translator = dloc_get_translator(DEV_PART_DUS_D6_F1152_I7);
  DLOC_LOCATION location;
  // The location starts with values of its own, so that a translation which clears it before
  // failing would be noticed as well as one that fills it.
  location.m_elements = {DEV_ELEMENT_LAB};
  location.m_indexes = {3};
  DLOC_LOCATION const before = location;
  for (char const* text : {"X1_Y1", "PIN_ZZ99", "PIN_A8", "A1", ""}) {
    SCOPED_TRACE(text);
    EXPECT_NE(translator.translate(text, &location), DLOC_TRANSLATE_OK);
    EXPECT_EQ(location, before);
  }
}

TEST(DlocTranslator, ATransceiverPinNamesItsTransceiverPad) {
  DEV_PART_ENUM const part = DEV_PART_KGX_G2_F780_C6;
  DEV_DEVICE const device(part);
  DEV_PAD_INFO const& pads = *device.get_pad_info();
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  int checked = 0;
  for (int pad = 0; pad < pads.get_pad_count(); ++pad) {
    std::string const pin = DEV_PART_MANAGER::get_pad_pin_name(part, pad);
    // Pads without a pin have no text to translate, and pads whose site is another element are
    // skipped. The pad's global id tells which element its site is.
    if (pin.empty() || place.get_element_enum(pads.get_pad(pad)->get_int_data(DEV_PAD_INT_GLOBAL_ID)) !=
                           DEV_ELEMENT_HSSI_PAD)
      continue;
    SCOPED_TRACE(pin);
    DLOC_LOCATION location;
    ASSERT_EQ(dloc_get_translator(part).translate(pin, &location), DLOC_TRANSLATE_OK);
    EXPECT_EQ(location.m_elements, std::vector<int>{DEV_ELEMENT_HSSI_PAD});
    EXPECT_EQ(pad_at(device, location), pads.get_pad(pad));
    ++checked;
  }
  // Fails if every pad was skipped, since the loop would then have proved nothing.
  EXPECT_GT(checked, 0);
}

TEST(DlocTranslator, ALocationTextNamesTheSiteWithItsSublocation) {
  DEV_PART_ENUM const part = DEV_PART_DUS_D6_F1152_I7;
  DEV_DEVICE const device(part);
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  std::size_t const labs = place.get_gids_of(DEV_ELEMENT_LAB).size();
  // With more than two LABs the indexes 0, labs / 2 and labs - 1 are three different sites; for 3
  // LABs they are 0, 1 and 2.
  ASSERT_GT(labs, 2u);
  DLOC_TRANSLATOR const translator = dloc_get_translator(part);
  for (std::size_t index : {std::size_t{0}, labs / 2, labs - 1}) {
    // The expected text comes from the placement data: the index among the LABs gives a global id,
    // that gives the block, and the block its location.
    DEV_LOCATION const& site = place.get_block(place.get_gid_of_site(DEV_ELEMENT_LAB, index))->get_location();
    std::string text;
    ASSERT_TRUE(translator.get_location_string(DEV_ELEMENT_LAB, static_cast<int>(index), &text, 0, 0));
    EXPECT_EQ(text, "LAB_" + site.to_string());
    // The number after _N is captured to show that the sublocation is the Z coordinate of the
    // site, whatever to_string() does with it.
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, std::regex(R"(_X\d+_Y\d+_N(\d+))"))) << text;
    EXPECT_EQ(std::stoul(match[1].str()), site[DEV_LOCATION_Z]);
  }
  std::string text = "unchanged";
  // labs is one past the last valid index. This call, the negative index and the invalid part must
  // each return false and leave the text as it was.
  EXPECT_FALSE(translator.get_location_string(DEV_ELEMENT_LAB, static_cast<int>(labs), &text, 0, 0));
  EXPECT_FALSE(translator.get_location_string(DEV_ELEMENT_LAB, -1, &text, 0, 0));
  EXPECT_FALSE(dloc_get_translator(DEV_PART_INVALID).get_location_string(DEV_ELEMENT_LAB, 0, &text, 0, 0));
  EXPECT_EQ(text, "unchanged");
  // The pin texts translate as before.
  DLOC_LOCATION location;
  EXPECT_EQ(translator.translate(DEV_PART_MANAGER::get_pad_pin_name(part, 5), &location), DLOC_TRANSLATE_OK);
}

TEST(DlocTranslator, ALogicSiteTextCarriesItsFragmentPosition) {
  DEV_PART_ENUM const part = DEV_PART_DUS_D6_F1152_I7;
  DEV_DEVICE const device(part);
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  DEV_LOCATION const& second_lab = place.get_block(place.get_gid_of_site(DEV_ELEMENT_LAB, 1))->get_location();
  std::string text;
  // Index 63 is 1 * 40 + 23: with 40 positions to a LAB it falls in LAB 1 at position 23. The text
  // therefore takes X and Y from the second LAB and ends in _N23.
  ASSERT_TRUE(dloc_get_translator(part).get_location_string(DEV_ELEMENT_FF, 40 + 23, &text, 0, 0));
  EXPECT_EQ(text, numbered("FF_X", second_lab[DEV_LOCATION_X]) + "_Y" +
                      std::to_string(second_lab[DEV_LOCATION_Y]) + "_N23");
  ASSERT_TRUE(dloc_get_translator(part).get_location_string(DEV_ELEMENT_LCELL, 1, &text, 0, 0));
  EXPECT_TRUE(text.starts_with("LCELL_X")) << text;
  EXPECT_TRUE(text.ends_with("_N1")) << text;
}

TEST(DlocLocationNames, AnIoSiteTextWithoutItsSublocation) {
  struct CASE {
    char const* text;
    char const* name;
  } const cases[] = {
      {"IOC_X0_Y3_N2", "IOC_X0_Y3"}, {"ioc_x12_y30_N117", "ioc_x12_y30"}, {"IOC_X0_Y3", "IOC_X0_Y3"},
      {"IOC_X0_Y3_N", "IOC_X0_Y3_N"}, {"IOC_X0_Y3_N2a", "IOC_X0_Y3_N2a"}, {"", ""},
  };
  // Only a final _N followed by nothing but digits is cut off. A bare _N or _N2a leaves the text
  // whole, and the case of the letters is kept.
  for (CASE const& c : cases) EXPECT_EQ(dloc_extract_ioc_name_from_location_string(c.text), c.name) << c.text;
}

TEST(DlocLocationNames, ABondedPadsTextNamesItsPin) {
  DEV_PART_ENUM const part = DEV_PART_KTX_T4_F484_C5;
  DEV_DEVICE const device(part);
  DEV_PAD_INFO const& pads = *device.get_pad_info();
  DLOC_TRANSLATOR const translator = dloc_get_translator(part);
  int bonded = 0, unbonded = 0;
  // Two low pad ids and the last one, chosen so that both outcomes occur: pads with a pin and a
  // pad without one.
  for (int id : {0, 5, pads.get_pad_count() - 1}) {
    DEV_ELEMENT_ENUM element = DEV_ELEMENT_INVALID;
    unsigned index = 0;
    // The pad's id is turned into an element and an index, the form get_location_string takes, so
    // the pin lookup is tried on a text the translator itself made.
    ASSERT_TRUE(DEV_PART_MANAGER::get_pad_site(part, id, &element, &index));
    std::string text;
    ASSERT_TRUE(translator.get_location_string(element, static_cast<int>(index), &text, 0, 0));
    std::string const pin = DEV_PART_MANAGER::get_pad_pin_name(part, id);
    SCOPED_TRACE(text);
    // A pad without a pin has no name to return, so its location text comes back unchanged.
    EXPECT_EQ(dloc_extract_pin_name_from_location_string(text, part), pin.empty() ? text : pin);
    (pin.empty() ? unbonded : bonded) += 1;
  }
  EXPECT_EQ(bonded, 2);
  EXPECT_EQ(unbonded, 1) << "the last transceiver pad has no ball in this package";
  // Another element, a place with no pad, a missing sublocation, a pin name, an extra suffix and
  // an empty text are all returned as given, not as an empty string.
  for (char const* other : {"LAB_X1_Y2_N0", "IO_PAD_X99_Y99_N0", "IO_PAD_X1_Y2", "PIN_A1", "IO_PAD_X1_Y2_N0_W3", ""})
    EXPECT_EQ(dloc_extract_pin_name_from_location_string(other, part), other);
  EXPECT_EQ(dloc_extract_pin_name_from_location_string("IO_PAD_X0_Y0_N0", DEV_PART_INVALID), "IO_PAD_X0_Y0_N0");
}

// A test gives a site a text of its own, as the other location forms look.
TEST(DlocTranslator, ATestHookGivesASiteItsOwnText) {
  DEV_PART_ENUM const part = DEV_PART_DUS_D6_F1152_I7;
  DLOC_TRANSLATOR const translator = dloc_get_translator(part);
  std::string before;
  ASSERT_TRUE(translator.get_location_string(DEV_ELEMENT_IO_PAD, 3, &before, 0, 0));
  // The translator was made before this call and still returns the new text below, so the texts
  // set here are not held in a single translator object.
  DLOC_TRANSLATOR::set_location_string(part, DEV_ELEMENT_IO_PAD, 3, "IOC_X9_Y9_N1");
  DLOC_TRANSLATOR::set_location_string(part, DEV_ELEMENT_IO_PAD, 4, "iopad_X1Y2");
  std::string text;
  ASSERT_TRUE(translator.get_location_string(DEV_ELEMENT_IO_PAD, 3, &text, 0, 0));
  EXPECT_EQ(dloc_extract_ioc_name_from_location_string(text), "IOC_X9_Y9");
  ASSERT_TRUE(dloc_get_translator(part).get_location_string(DEV_ELEMENT_IO_PAD, 4, &text, 0, 0));
  EXPECT_EQ(text, "iopad_X1Y2");
  // The same element and index in another part show that the part belongs to the key.
  ASSERT_TRUE(dloc_get_translator(DEV_PART_DUS_D4_F484_C6).get_location_string(DEV_ELEMENT_IO_PAD, 4, &text, 0, 0));
  EXPECT_NE(text, "iopad_X1Y2") << "another part keeps its text";
  // The set texts would otherwise outlast this test and reach later ones that use the same part.
  // Once they are cleared, the site's former text is back.
  DLOC_TRANSLATOR::clear_location_strings();
  ASSERT_TRUE(translator.get_location_string(DEV_ELEMENT_IO_PAD, 3, &text, 0, 0));
  EXPECT_EQ(text, before);
}

}  // namespace
