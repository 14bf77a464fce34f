#include "cdb/cdb_atom_routing.h"

#include <cstring>

#include "msg/msg_internal_error.h"

namespace {

// Where an empty routing points: a set routing has an address even without elements.
std::uint32_t g_no_elements[1];

}  // namespace

CDB_ATOM_ROUTING CDB_ATOM_ROUTING_STORE::get(std::uint32_t slot) const {
  if (slot == 0) return {};
  BLOCK const& block = block_of(slot);
  std::uint32_t const index = index_of(slot);
  std::uint8_t const size = block.sizes[index];
  std::uint32_t const word = block.words[index];
  if (size == LONG) return {at(word) + 1, *at(word)};
  return {size ? at(word) : g_no_elements, size};
}

// Inline, as is new_slot: set binds them in this file rather than through the shared
// library's symbol table.
[[gnu::always_inline]] inline std::uint32_t CDB_ATOM_ROUTING_STORE::take(std::uint32_t words) {
  if (words == 0) return 0;
  if (words > m_chunk_left) {
    std::size_t const chunks = (std::size_t{words} + CHUNK_WORDS - 1) / CHUNK_WORDS;
    if (m_chunk_at.size() + chunks > (std::size_t{1} << (32 - CHUNK_BITS)))
      KINTERNAL_ERROR("The routing of a netlist has too many elements");
    m_dead_words += m_chunk_left;  // the tail of the chunk left behind
    m_chunks.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(chunks * CHUNK_WORDS));
    m_next_word = std::uint64_t{m_chunk_at.size()} << CHUNK_BITS;
    for (std::size_t c = 0; c < chunks; ++c) m_chunk_at.push_back(m_chunks.back().get() + c * CHUNK_WORDS);
    m_chunk_left = static_cast<std::uint32_t>(chunks * CHUNK_WORDS);
  }
  auto const first = static_cast<std::uint32_t>(m_next_word);
  m_next_word += words;
  m_chunk_left -= words;
  return first;
}

inline std::uint32_t CDB_ATOM_ROUTING_STORE::new_slot() {
  if (!m_free_slots.empty()) {
    std::uint32_t const slot = m_free_slots.back();
    m_free_slots.pop_back();
    return slot;
  }
  if (m_routes == UINT32_MAX) KINTERNAL_ERROR("The routing of a netlist has too many routed terms");
  if (m_routes % BLOCK_ROUTES == 0) {
    m_blocks.emplace_back();
    if (m_routes > 0) m_blocks.back().words.reserve(BLOCK_ROUTES), m_blocks.back().sizes.reserve(BLOCK_ROUTES);
  }
  m_blocks.back().words.push_back(0);
  m_blocks.back().sizes.push_back(0);
  return ++m_routes;
}

void CDB_ATOM_ROUTING_STORE::write(BLOCK& block, std::uint32_t index, std::uint32_t word,
                                   std::span<std::uint32_t const> elements) {
  auto const size = static_cast<std::uint32_t>(elements.size());
  block.words[index] = word;
  block.sizes[index] = static_cast<std::uint8_t>(size < LONG ? size : LONG);
  if (size == 0) return;
  std::uint32_t* to = at(word);
  if (size >= LONG) *to++ = size;
  std::memmove(to, elements.data(), size * sizeof(std::uint32_t));
}

std::uint32_t CDB_ATOM_ROUTING_STORE::set(std::uint32_t slot, std::span<std::uint32_t const> elements) {
  if (elements.size() >= UINT32_MAX) KINTERNAL_ERROR("A routing has too many elements");
  if (slot == 0) slot = new_slot();
  BLOCK& block = block_of(slot);
  std::uint32_t const index = index_of(slot);
  std::uint32_t const had = words_at(block, index);
  std::uint32_t const needs = words_for(static_cast<std::uint32_t>(elements.size()));
  std::uint32_t word = block.words[index];
  if (needs > had) {
    m_dead_words += had;
    m_live_words += needs - had;
    word = take(needs);
  } else {
    m_dead_words += had - needs;
    m_live_words -= had - needs;
  }
  write(block, index, word, elements);
  compact_if_sparse();
  return slot;
}

void CDB_ATOM_ROUTING_STORE::clear(std::uint32_t slot) {
  BLOCK& block = block_of(slot);
  std::uint32_t const index = index_of(slot);
  std::uint32_t const had = words_at(block, index);
  m_live_words -= had;
  m_dead_words += had;
  write(block, index, 0, {});
  m_free_slots.push_back(slot);
  compact_if_sparse();
}

void CDB_ATOM_ROUTING_STORE::compact() {
  std::vector<std::unique_ptr<std::uint32_t[]>> const old_chunks = std::move(m_chunks);
  std::vector<std::uint32_t*> const old_at = std::move(m_chunk_at);
  m_chunks.clear();
  m_chunk_at.clear();
  m_chunk_left = 0;
  m_dead_words = m_live_words = 0;
  for (BLOCK& block : m_blocks) {
    for (std::uint32_t index = 0; index < block.words.size(); ++index) {
      std::uint8_t const size = block.sizes[index];
      if (size == 0) continue;
      std::uint32_t const word = block.words[index];
      std::uint32_t const* const from = old_at[word >> CHUNK_BITS] + (word & (CHUNK_WORDS - 1));
      std::uint32_t const words = size < LONG ? size : *from + 1;
      block.words[index] = take(words);
      std::memcpy(at(block.words[index]), from, words * sizeof(std::uint32_t));
      m_live_words += words;
    }
  }
}
