/*
 * Writes a 64-bit value in lower-case hexadecimal, padded on the left to the width that a short
 * format text gives.
 */
#include "gen/big_64.h"

#include <charconv>
#include <cstring>

namespace {

struct WIDTH {
  char pad = ' ';
  std::size_t width = 0;
};

// The pad character and width of a format, false for a format that is no width.
bool read_width(char const* format, WIDTH* width) {
  if (!format) return false;
  char const* end = format + std::strlen(format);
  // The leading zero picks the pad and is also read as part of the number: "08" means zeros to
  // width 8, so 0x1f becomes "0000001f".
  if (*format == '0') width->pad = '0';
  if (format == end) return true;
  auto const [stop, error] = std::from_chars(format, end, width->width);
  return error == std::errc() && stop == end;
}

}  // namespace

bool big_64_to_string(std::uint64_t value, char const* format, int radix, std::string* text) {
  WIDTH width;
  if (radix != BIG_64_RADIX_HEXADECIMAL || !text || !read_width(format, &width)) return false;
  char digits[16];
  char const* end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
  std::size_t const length = static_cast<std::size_t>(end - digits);
  // A value longer than the width is not cut.
  text->assign(width.width > length ? width.width - length : 0, width.pad);
  text->append(digits, length);
  return true;
}
