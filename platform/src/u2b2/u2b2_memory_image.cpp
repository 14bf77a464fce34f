/*
 * Stores a memory as words packed without gaps into 64-bit chunks: bit b of word a lies at
 * position a × width + b, counted from the lowest bit of the first chunk. The constructor zeroes
 * the bits, set_word() replaces a whole word, and reading goes bit by bit.
 */
#include "u2b2/u2b2_memory_image.h"

#include <algorithm>

#include "msg/msg_internal_error.h"

U2B2_MEMORY_IMAGE::U2B2_MEMORY_IMAGE(unsigned width, std::uint32_t depth) : m_width(width), m_depth(depth) {
  KASSERT(width > 0 && depth > 0);
  KASSERT(std::uint64_t{width} * depth <= MAX_BITS);
  m_bits.assign((std::uint64_t{width} * depth + CHUNK_BITS - 1) / CHUNK_BITS, 0);
}

void U2B2_MEMORY_IMAGE::set_word(std::uint32_t address, CHUNK const* value) {
  KASSERT(address < m_depth);
  std::uint64_t offset = std::uint64_t{address} * m_width;
  for (unsigned done = 0; done < m_width; done += CHUNK_BITS, offset += CHUNK_BITS) {
    unsigned const count = std::min(CHUNK_BITS, m_width - done);
    // Shifting by the full chunk size is undefined, so a full chunk gets its mask separately.
    CHUNK const mask = count == CHUNK_BITS ? ~CHUNK{0} : (CHUNK{1} << count) - 1;
    CHUNK const bits = value[done / CHUNK_BITS] & mask;
    std::size_t const index = offset / CHUNK_BITS;
    unsigned const shift = offset % CHUNK_BITS;
    m_bits[index] = (m_bits[index] & ~(mask << shift)) | (bits << shift);
    // Width 10 at address 6 starts at bit 60: the low 4 bits stay in this chunk and the upper 6 go
    // to the next.
    if (shift + count > CHUNK_BITS) {
      unsigned const spill = CHUNK_BITS - shift;
      m_bits[index + 1] = (m_bits[index + 1] & ~(mask >> spill)) | (bits >> spill);
    }
  }
}

bool U2B2_MEMORY_IMAGE::get_bit(std::uint32_t address, unsigned bit) const {
  // word_as_hex() relies on this when the width is no multiple of 4.
  if (address >= m_depth || bit >= m_width) return false;
  std::uint64_t const offset = std::uint64_t{address} * m_width + bit;
  return (m_bits[offset / CHUNK_BITS] >> (offset % CHUNK_BITS)) & 1u;
}

std::string U2B2_MEMORY_IMAGE::word_as_hex(std::uint32_t address) const {
  static char const* const digits = "0123456789ABCDEF";
  unsigned const count = (m_width + 3) / 4;
  std::string text(count, '0');
  for (unsigned d = 0; d < count; ++d) {
    unsigned nibble = 0;
    for (unsigned b = 0; b < 4; ++b) nibble |= unsigned{get_bit(address, 4 * d + b)} << b;
    text[count - 1 - d] = digits[nibble];
  }
  return text;
}
