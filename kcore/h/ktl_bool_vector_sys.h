#pragma once
// Bit vectors.
//
// KTL_BOOL_VECTOR keeps bit i in 32-bit word i / 32 at position i % 32; every bit
// at or beyond the size is zero, so whole words compare and combine directly.
// KTL_BOOL_VECTOR_LITE keeps up to 64 bits in one inline word and more in an array.
// Bit indexes beyond the size are outside the contract of get and set.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "msg/msg_internal_error.h"

class KTL_BOOL_VECTOR {
 public:
  using WORD = std::uint32_t;
  static constexpr unsigned WORD_BITS = 32;

  KTL_BOOL_VECTOR() = default;
  explicit KTL_BOOL_VECTOR(unsigned size, bool value = false) { resize(size, value); }
  ~KTL_BOOL_VECTOR() { delete[] m_words; }
  KTL_BOOL_VECTOR(KTL_BOOL_VECTOR const& other)
      : m_words(other.m_size != 0 ? new WORD[words_for(other.m_size)] : nullptr),
        m_size(other.m_size),
        m_capacity(words_for(other.m_size)) {
    std::copy_n(other.m_words, m_capacity, m_words);
  }
  KTL_BOOL_VECTOR(KTL_BOOL_VECTOR&& other) noexcept
      : m_words(std::exchange(other.m_words, nullptr)),
        m_size(std::exchange(other.m_size, 0)),
        m_capacity(std::exchange(other.m_capacity, 0)) {}
  KTL_BOOL_VECTOR& operator=(KTL_BOOL_VECTOR other) noexcept {
    swap(other);
    return *this;
  }
  void swap(KTL_BOOL_VECTOR& other) noexcept {
    std::swap(m_words, other.m_words);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
  }

  // Frees the words; size and capacity become 0.
  void clear() {
    delete[] m_words;
    m_words = nullptr;
    m_size = 0;
    m_capacity = 0;
  }

  // Sets bits first to last, both included, to the value.
  void assign(unsigned first, unsigned last, bool value) {
    KASSERT(first <= last && last < m_size);
    WORD const fill = value ? ~WORD{0} : WORD{0};
    if (first == 0 && last == m_size - 1) {
      std::fill_n(m_words, words_for(m_size), fill);
      if (value) m_words[last / WORD_BITS] &= low_mask(last % WORD_BITS);
      return;
    }
    unsigned const first_word = first / WORD_BITS;
    unsigned const last_word = last / WORD_BITS;
    WORD const first_mask = ~WORD{0} << (first % WORD_BITS);
    WORD const last_mask = low_mask(last % WORD_BITS);
    if (first_word == last_word) {
      set_masked(first_word, first_mask & last_mask, value);
      return;
    }
    set_masked(first_word, first_mask, value);
    std::fill(m_words + first_word + 1, m_words + last_word, fill);
    set_masked(last_word, last_mask, value);
  }

  // Changes the size to n; bits dropped are cleared and new bits take the value.
  void resize(unsigned n, bool value = false) {
    if (n < m_size) assign(n, m_size - 1, false);
    if (std::uint64_t{n} > std::uint64_t{WORD_BITS} * m_capacity) reallocate(words_for(n));
    unsigned const old_size = m_size;
    m_size = n;
    if (n > old_size && value) assign(old_size, n - 1, true);
  }

  // "0" and "1" per bit, the highest bit first.
  std::string to_string() const {
    std::string text(m_size, '0');
    for (unsigned i = 0; i < m_size; ++i) {
      if (get(i)) text[m_size - 1 - i] = '1';
    }
    return text;
  }

  bool get(unsigned i) const { return (m_words[i / WORD_BITS] >> (i % WORD_BITS)) & 1u; }
  bool operator[](unsigned i) const { return get(i); }
  void set(unsigned i, bool value = true) { set_masked(i / WORD_BITS, WORD{1} << (i % WORD_BITS), value); }

  unsigned size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  // Allocated words.
  unsigned capacity() const { return m_capacity; }
  // Words that hold the bits below the size.
  unsigned word_count() const { return words_for(m_size); }
  WORD const* words() const { return m_words; }
  WORD word(unsigned index) const { return m_words[index]; }

  unsigned count() const {
    unsigned total = 0;
    for (unsigned w = 0; w < word_count(); ++w) total += static_cast<unsigned>(__builtin_popcount(m_words[w]));
    return total;
  }
  bool any() const { return std::any_of(m_words, m_words + word_count(), [](WORD w) { return w != 0; }); }
  bool none() const { return !any(); }

  // Bitwise combinations of vectors of the same size.
  KTL_BOOL_VECTOR& operator|=(KTL_BOOL_VECTOR const& other) {
    return combine(other, [](WORD a, WORD b) { return a | b; });
  }
  KTL_BOOL_VECTOR& operator&=(KTL_BOOL_VECTOR const& other) {
    return combine(other, [](WORD a, WORD b) { return a & b; });
  }
  // Clears the bits that are set in the other vector.
  KTL_BOOL_VECTOR& subtract(KTL_BOOL_VECTOR const& other) {
    return combine(other, [](WORD a, WORD b) { return a & ~b; });
  }
  bool intersects(KTL_BOOL_VECTOR const& other) const {
    KASSERT(m_size == other.m_size);
    for (unsigned w = 0; w < word_count(); ++w) {
      if ((m_words[w] & other.m_words[w]) != 0) return true;
    }
    return false;
  }

  friend bool operator==(KTL_BOOL_VECTOR const& a, KTL_BOOL_VECTOR const& b) {
    return a.m_size == b.m_size && std::equal(a.m_words, a.m_words + a.word_count(), b.m_words);
  }

 private:
  static unsigned words_for(unsigned bits) { return static_cast<unsigned>((std::uint64_t{bits} + WORD_BITS - 1) / WORD_BITS); }
  // Bits 0 to top of a word.
  static WORD low_mask(unsigned top) { return ~WORD{0} >> (WORD_BITS - 1 - top); }

  void set_masked(unsigned word, WORD mask, bool value) {
    if (value) {
      m_words[word] |= mask;
    } else {
      m_words[word] &= ~mask;
    }
  }

  // Exactly `words` zero-filled words, the old ones copied in.
  void reallocate(unsigned words) {
    WORD* fresh = new WORD[words]();
    std::copy_n(m_words, m_capacity, fresh);
    delete[] std::exchange(m_words, fresh);
    m_capacity = words;
  }

  template <class OP>
  KTL_BOOL_VECTOR& combine(KTL_BOOL_VECTOR const& other, OP op) {
    KASSERT(m_size == other.m_size);
    for (unsigned w = 0; w < word_count(); ++w) m_words[w] = op(m_words[w], other.m_words[w]);
    return *this;
  }

  WORD* m_words = nullptr;
  unsigned m_size = 0;
  unsigned m_capacity = 0;
};

class KTL_BOOL_VECTOR_LITE {
 public:
  static constexpr unsigned INLINE_BITS = 64;

  explicit KTL_BOOL_VECTOR_LITE(unsigned size = 0, bool value = false) : m_size(size) {
    std::uint64_t const fill = value ? ~std::uint64_t{0} : 0;
    if (is_inline()) {
      m_bits.word = size == 0 ? 0 : fill >> (INLINE_BITS - size);
      return;
    }
    m_bits.words = new std::uint64_t[word_count()];
    std::fill_n(m_bits.words, word_count(), fill);
    if (value && size % INLINE_BITS != 0) m_bits.words[word_count() - 1] = fill >> (INLINE_BITS - size % INLINE_BITS);
  }
  ~KTL_BOOL_VECTOR_LITE() {
    if (!is_inline()) delete[] m_bits.words;
  }
  KTL_BOOL_VECTOR_LITE(KTL_BOOL_VECTOR_LITE const& other) : m_size(other.m_size), m_bits(other.m_bits) {
    if (is_inline()) return;
    m_bits.words = new std::uint64_t[word_count()];
    std::copy_n(other.m_bits.words, word_count(), m_bits.words);
  }
  KTL_BOOL_VECTOR_LITE(KTL_BOOL_VECTOR_LITE&& other) noexcept
      : m_size(std::exchange(other.m_size, 0)), m_bits(std::exchange(other.m_bits, BITS{})) {}
  KTL_BOOL_VECTOR_LITE& operator=(KTL_BOOL_VECTOR_LITE other) noexcept {
    std::swap(m_size, other.m_size);
    std::swap(m_bits, other.m_bits);
    return *this;
  }

  void _set(unsigned i, bool value) {
    std::uint64_t& word = is_inline() ? m_bits.word : m_bits.words[i / INLINE_BITS];
    std::uint64_t const mask = std::uint64_t{1} << (i % INLINE_BITS);
    word = value ? (word | mask) : (word & ~mask);
  }
  bool get(unsigned i) const {
    std::uint64_t const word = is_inline() ? m_bits.word : m_bits.words[i / INLINE_BITS];
    return (word >> (i % INLINE_BITS)) & 1u;
  }
  unsigned size() const { return m_size; }
  // Up to 64 bits live in the object itself.
  bool is_inline() const { return m_size <= INLINE_BITS; }

 private:
  union BITS {
    std::uint64_t word = 0;
    std::uint64_t* words;
  };

  unsigned word_count() const { return (m_size + INLINE_BITS - 1) / INLINE_BITS; }

  unsigned m_size;
  BITS m_bits;
};
