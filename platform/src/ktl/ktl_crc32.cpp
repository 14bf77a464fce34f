/*
 * Computes zlib's CRC-32 of a buffer in pieces, because zlib takes the length as a uInt, which can
 * be narrower than size_t; an empty buffer gives 0.
 */
#include "ktl/ktl_crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

std::uint32_t ktl_crc32(char const* data, std::size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  auto const* bytes = reinterpret_cast<Bytef const*>(data);
  while (size > 0) {
    auto const chunk = static_cast<uInt>(std::min<std::size_t>(size, std::numeric_limits<uInt>::max()));
    crc = crc32(crc, bytes, chunk);
    bytes += chunk;
    size -= chunk;
  }
  return static_cast<std::uint32_t>(crc);
}
