#include "u2b2/u2b2_memory_image.h"

#include "msg/msg_internal_error.h"

U2B2_MEMORY_IMAGE::U2B2_MEMORY_IMAGE(unsigned width, std::uint32_t depth)
    : m_width(width), m_depth(depth), m_chunks((width + CHUNK_BITS - 1) / CHUNK_BITS) {
  KASSERT(width > 0 && depth > 0);
  KASSERT(std::uint64_t{width} * depth <= MAX_BITS);
  m_data.assign(std::size_t{m_chunks} * depth, 0);
}

bool U2B2_MEMORY_IMAGE::get_bit(std::uint32_t address, unsigned bit) const {
  if (address >= m_depth || bit >= m_width) return false;
  return (word(address)[bit / CHUNK_BITS] >> (bit % CHUNK_BITS)) & 1u;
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
