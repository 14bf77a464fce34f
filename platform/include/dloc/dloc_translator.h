#pragma once
// Location texts of a part's settings ("PIN_A3") turned into device locations.
#include <memory>
#include <string>
#include <string_view>

#include "dev/dev_enums.h"
#include "dloc/dloc_location.h"

class DEV_DEVICE;

// What DLOC_TRANSLATOR::translate answers.
enum DLOC_TRANSLATE_RESULT : int {
  DLOC_TRANSLATE_OK = 0,
  DLOC_TRANSLATE_UNKNOWN_LOCATION = 1  // the text names no location of the part
};

class DLOC_TRANSLATOR {
 public:
  explicit DLOC_TRANSLATOR(DEV_PART_ENUM part) : m_part(part) {}
  DEV_PART_ENUM get_part() const { return m_part; }

  // Replaces `location` with the location the text names: "PIN_<name>" (ignoring case),
  // a pin of the part's package bonded to a pad, is the pad's element (I/O or
  // transceiver pad) with the pad's index among the die's pads of that element.
  // DLOC_TRANSLATE_OK on success; any other text answers DLOC_TRANSLATE_UNKNOWN_LOCATION
  // and leaves `location` as it was.
  int translate(std::string_view text, DLOC_LOCATION* location) const;

  // The text of an atom's location, the element's site of that index on the part's die:
  // the element's word, '_' and the site's DEV_LOCATION::to_string() ("LAB_X3_Y5_N1", N
  // the sublocation; a logic site's N is its fragment position, DYGR_DIE_INFO::
  // get_site_location). False, leaving `text` alone, for a site the die has not. The last
  // two arguments are accepted for callers, who pass 0.
  bool get_location_string(DEV_ELEMENT_ENUM element, int index, std::string* text, int, int) const;

  // Test hook: the part's site of the element and index has this text from now on (any
  // text, a site the die has not included); clear_location_strings forgets them all.
  static void set_location_string(DEV_PART_ENUM part, DEV_ELEMENT_ENUM element, int index, std::string text);
  static void clear_location_strings();

 private:
  DEV_PART_ENUM m_part;
  // The part's device, made on the first location query and shared by copies.
  mutable std::shared_ptr<DEV_DEVICE const> m_device;
};

// An I/O site's location text without its "_N<number>" part ("IOC_X0_Y3_N2" gives
// "IOC_X0_Y3"); any other text as it is.
std::string dloc_extract_ioc_name_from_location_string(std::string_view text);
// The name of the package pin ("PIN_A3") bonded to the pad whose location text on the
// part's die this is (the translator's text of an I/O or transceiver pad site); the text
// itself for any other text or a pad not bonded in the part's package.
std::string dloc_extract_pin_name_from_location_string(std::string_view text, DEV_PART_ENUM part);

// The translator of the part's location texts.
inline DLOC_TRANSLATOR dloc_get_translator(DEV_PART_ENUM part) { return DLOC_TRANSLATOR(part); }
