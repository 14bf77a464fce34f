#pragma once
// The contents of a memory as an initialisation file gives them: `depth` words of
// `width` bits, every word zero unless the file sets it.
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
  // 64-bit chunks per word; bit i of a word is bit i % 64 of chunk i / 64.
  unsigned chunks_per_word() const { return m_chunks; }

  CHUNK* word(std::uint32_t address) { return m_data.data() + std::size_t{address} * m_chunks; }
  CHUNK const* word(std::uint32_t address) const {
    return m_data.data() + std::size_t{address} * m_chunks;
  }
  // False for a bit or address outside the image.
  bool get_bit(std::uint32_t address, unsigned bit) const;
  // The word as hexadecimal digits, most significant first, ceil(width / 4) of them.
  std::string word_as_hex(std::uint32_t address) const;

  friend bool operator==(U2B2_MEMORY_IMAGE const&, U2B2_MEMORY_IMAGE const&) = default;

 private:
  unsigned m_width = 0;
  std::uint32_t m_depth = 0;
  unsigned m_chunks = 0;
  std::vector<CHUNK> m_data;
};
