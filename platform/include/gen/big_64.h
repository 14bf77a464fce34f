#pragma once
// Texts of 64-bit values in a radix, padded to a width.
#include <cstdint>
#include <string>

// The radixes big_64_to_string writes.
enum BIG_64_RADIX : int {
  BIG_64_RADIX_HEXADECIMAL = 4,  // lower-case digits
};

// The value in the radix, right-aligned in the width `format` gives ("16", or "016" to
// pad with zeros instead of blanks; a longer value is not cut). False, the text left
// alone, for a radix without a row above or a format that is no width.
bool big_64_to_string(std::uint64_t value, char const* format, int radix, std::string* text);
