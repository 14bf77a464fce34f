#pragma once
// The contents of a memory as an initialisation file gives them: `depth` words of
// `width` bits, every word zero unless the file sets it. Words are stored
// densely, so an image takes width × depth bits.
#include <cstdint>
#include <string>
#include <vector>

class U2B2_MEMORY_IMAGE {
 public:
  using CHUNK = std::uint64_t;
  static constexpr unsigned CHUNK_BITS = 64;
  // The largest image the readers accept, in bits (64 MiB of contents).
  static constexpr std::uint64_t MAX_BITS = std::uint64_t{1} << 29;

  U2B2_MEMORY_IMAGE() = default;
  // All words zero; width and depth must be positive and width × depth at most MAX_BITS.
  U2B2_MEMORY_IMAGE(unsigned width, std::uint32_t depth);

  unsigned get_width() const { return m_width; }
  std::uint32_t get_depth() const { return m_depth; }
  // 64-bit chunks of a word's value as set_word takes it: bit i is bit i % 64 of chunk i / 64.
  unsigned chunks_per_word() const { return (m_width + CHUNK_BITS - 1) / CHUNK_BITS; }

  // Replaces the word at the address (inside the image) by the value's low `width` bits.
  void set_word(std::uint32_t address, CHUNK const* value);
  // False for a bit or address outside the image.
  bool get_bit(std::uint32_t address, unsigned bit) const;
  // The word as hexadecimal digits, most significant first, ceil(width / 4) of them.
  std::string word_as_hex(std::uint32_t address) const;

  friend bool operator==(U2B2_MEMORY_IMAGE const&, U2B2_MEMORY_IMAGE const&) = default;

 private:
  unsigned m_width = 0;
  std::uint32_t m_depth = 0;
  std::vector<CHUNK> m_bits;  // the words back to back, word a from bit a × width
};

// The most bits a file's image may take before it is checked against the memories
// that use it; readers refuse a larger file before they allocate anything.
struct U2B2_MEMORY_BOUND {
  std::uint64_t bits = UINT64_MAX;
};
