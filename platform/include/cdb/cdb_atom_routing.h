#pragma once
// Routing of output terms: each routed term's elements in order, kept by its netlist.
//
// A netlist keeps the elements of all its routed terms in large chunks and one small
// record per routed term, so millions of routed signals cost a few words each and no
// allocation of their own. A routing view stays valid until the routing of that
// netlist changes.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The routing elements of an output term in order; false when the term has none (a
// term may be given an empty routing).
class CDB_ATOM_ROUTING {
 public:
  CDB_ATOM_ROUTING() = default;
  CDB_ATOM_ROUTING(std::uint32_t const* elements, std::uint32_t size) : m_elements(elements, size), m_set(true) {}

  explicit operator bool() const { return m_set; }
  std::size_t size() const { return m_elements.size(); }
  bool empty() const { return m_elements.empty(); }
  std::uint32_t operator[](std::size_t i) const { return m_elements[i]; }
  auto begin() const { return m_elements.begin(); }
  auto end() const { return m_elements.end(); }
  std::vector<std::uint32_t> to_vector() const { return {m_elements.begin(), m_elements.end()}; }

 private:
  std::span<std::uint32_t const> m_elements;
  bool m_set = false;
};

// The routing records of one netlist, by slot (from 1; 0 is none).
class CDB_ATOM_ROUTING_STORE {
 public:
  CDB_ATOM_ROUTING get(std::uint32_t slot) const;
  // Stores the elements in the slot, or in a new one when it is 0, and answers it.
  std::uint32_t set(std::uint32_t slot, std::span<std::uint32_t const> elements);
  // Frees the slot for the next routing.
  void clear(std::uint32_t slot);
  // Element words the chunks hold, in use or not.
  std::uint64_t words_held() const { return m_live_words + m_dead_words + m_chunk_left; }

 private:
  // Elements lie in chunks of CHUNK_WORDS words, numbered on from one chunk to the next;
  // a routing larger than a chunk takes several chunks made as one.
  static constexpr unsigned CHUNK_BITS = 14;
  static constexpr std::uint32_t CHUNK_WORDS = 1u << CHUNK_BITS;
  // Records lie in blocks of BLOCK_ROUTES (the first grows up to that), so a netlist
  // with millions of routings holds hardly more records than it has routings.
  static constexpr unsigned BLOCK_BITS = 12;
  static constexpr std::uint32_t BLOCK_ROUTES = 1u << BLOCK_BITS;
  // A block's routings: the number of each one's first word and its size, which is also
  // the room it has (a larger routing moves, a smaller one leaves the rest dead). A
  // size of LONG or more reads LONG here and is held in the first word, before the
  // elements.
  static constexpr std::uint8_t LONG = UINT8_MAX;
  struct BLOCK {
    std::vector<std::uint32_t> words;
    std::vector<std::uint8_t> sizes;
  };
  // A routing's block and its index there.
  BLOCK const& block_of(std::uint32_t slot) const { return m_blocks[(slot - 1) >> BLOCK_BITS]; }
  BLOCK& block_of(std::uint32_t slot) { return m_blocks[(slot - 1) >> BLOCK_BITS]; }
  static std::uint32_t index_of(std::uint32_t slot) { return (slot - 1) & (BLOCK_ROUTES - 1); }
  // The words a routing of `size` elements takes.
  static std::uint32_t words_for(std::uint32_t size) { return size < LONG ? size : size + 1; }
  // The words the routing of a block's index takes.
  std::uint32_t words_at(BLOCK const& block, std::uint32_t index) const {
    std::uint8_t const size = block.sizes[index];
    return size < LONG ? size : *at(block.words[index]) + 1;
  }
  std::uint32_t* at(std::uint32_t word) const { return m_chunk_at[word >> CHUNK_BITS] + (word & (CHUNK_WORDS - 1)); }
  // Writes the elements into the words from `word` on and records them at the index.
  void write(BLOCK& block, std::uint32_t index, std::uint32_t word, std::span<std::uint32_t const> elements);
  std::uint32_t new_slot();
  // The number of the first of `words` fresh element words.
  std::uint32_t take(std::uint32_t words);
  // Copies every routing into fresh chunks once most stored words are dead.
  void compact_if_sparse() {
    if (m_dead_words > CHUNK_WORDS && m_dead_words > m_live_words) compact();
  }
  void compact();

  std::vector<BLOCK> m_blocks;  // by (slot - 1) / BLOCK_ROUTES
  std::uint32_t m_routes = 0;                // slots handed out
  std::vector<std::uint32_t> m_free_slots;
  std::vector<std::unique_ptr<std::uint32_t[]>> m_chunks;
  std::vector<std::uint32_t*> m_chunk_at;  // the words of chunk number n
  std::uint64_t m_next_word = 0;
  std::uint32_t m_chunk_left = 0;
  std::uint64_t m_live_words = 0;  // the words of the routes in use
  std::uint64_t m_dead_words = 0;  // taken from chunks and no longer any route's
};
