#pragma once
// Location texts of a part's settings ("PIN_A3") turned into device locations.
#include <string_view>

#include "dev/dev_enums.h"
#include "dloc/dloc_location.h"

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

 private:
  DEV_PART_ENUM m_part;
};

// The translator of the part's location texts.
inline DLOC_TRANSLATOR dloc_get_translator(DEV_PART_ENUM part) { return DLOC_TRANSLATOR(part); }
