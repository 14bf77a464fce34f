#include "cdb/cdb_atom_routing.h"

#include <cstring>

#include "msg/msg_internal_error.h"

namespace {

// Where an empty routing points: a set routing has an address even without elements.
std::uint32_t g_no_elements[1];

}  // namespace

CDB_ATOM_ROUTING CDB_ATOM_ROUTING_STORE::get(std::uint32_t slot) const {
  if (slot == 0) return {};
  ROUTE const& r = route(slot);
  return {r.size ? at(r.word) : g_no_elements, r.size};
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
    if (m_routes > 0) m_blocks.back().reserve(BLOCK_ROUTES);
  }
  m_blocks.back().push_back(ROUTE{0, 0});
  return ++m_routes;
}

std::uint32_t CDB_ATOM_ROUTING_STORE::set(std::uint32_t slot, std::span<std::uint32_t const> elements) {
  auto const size = static_cast<std::uint32_t>(elements.size());
  if (slot == 0) slot = new_slot();
  ROUTE& r = route(slot);
  if (size > r.size) {
    m_dead_words += r.size;
    m_live_words += size - r.size;
    r.word = take(size);
  } else {
    m_dead_words += r.size - size;
    m_live_words -= r.size - size;
  }
  r.size = size;
  if (size) std::memmove(at(r.word), elements.data(), size * sizeof(std::uint32_t));
  compact_if_sparse();
  return slot;
}

void CDB_ATOM_ROUTING_STORE::clear(std::uint32_t slot) {
  ROUTE& r = route(slot);
  m_live_words -= r.size;
  m_dead_words += r.size;
  r = ROUTE{0, 0};
  m_free_slots.push_back(slot);
  compact_if_sparse();
}

void CDB_ATOM_ROUTING_STORE::compact_if_sparse() {
  if (m_dead_words <= CHUNK_WORDS || m_dead_words <= m_live_words) return;
  std::vector<std::unique_ptr<std::uint32_t[]>> const old_chunks = std::move(m_chunks);
  std::vector<std::uint32_t*> const old_at = std::move(m_chunk_at);
  m_chunks.clear();
  m_chunk_at.clear();
  m_chunk_left = 0;
  m_dead_words = m_live_words = 0;
  for (std::vector<ROUTE>& block : m_blocks) {
    for (ROUTE& r : block) {
      if (r.size == 0) continue;
      std::uint32_t const* const from = old_at[r.word >> CHUNK_BITS] + (r.word & (CHUNK_WORDS - 1));
      r.word = take(r.size);
      std::memcpy(at(r.word), from, r.size * sizeof(std::uint32_t));
      m_live_words += r.size;
    }
  }
}
