#include "cdb/cdb_atom_routing.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "msg/msg_internal_error.h"

namespace {

// Where an empty routing points: a set routing has an address even without elements.
unsigned char g_no_elements[8];

template <class WORD>
void or_into(unsigned char* at, std::uint64_t bits) {
  WORD word;
  std::memcpy(&word, at, sizeof word);
  word |= static_cast<WORD>(bits);
  std::memcpy(at, &word, sizeof word);
}

// ORs the elements into the fields from `index` on, which are zero: gathered in a word
// and written 32 bits at a time. Answers the OR of the elements: when one is wider than
// a field, it spilled into the fields after it.
std::uint32_t or_fields(unsigned char* bytes, std::uint64_t index, unsigned width,
                        std::span<std::uint32_t const> elements) {
  std::uint64_t const bit = index * width;
  unsigned char* at = bytes + (bit >> 3);
  unsigned used = bit & 7;
  std::uint64_t gathered = 0;
  std::uint32_t any = 0;
  for (std::uint32_t const element : elements) {
    any |= element;
    gathered |= std::uint64_t{element} << used;
    used += width;
    if (used >= 32) {
      or_into<std::uint32_t>(at, gathered);
      at += 4;
      gathered >>= 32;
      used -= 32;
    }
  }
  or_into<std::uint64_t>(at, gathered);
  return any;
}

void clear_fields(unsigned char* bytes, std::uint64_t index, unsigned width, std::uint32_t count) {
  std::uint64_t const field_mask = (std::uint64_t{1} << width) - 1;
  for (std::uint64_t bit = index * width; count > 0; --count, bit += width) {
    std::uint64_t word;
    std::memcpy(&word, bytes + (bit >> 3), sizeof word);
    word &= ~(field_mask << (bit & 7));
    std::memcpy(bytes + (bit >> 3), &word, sizeof word);
  }
}

// The bits of the largest element, one at least.
unsigned width_for(std::span<std::uint32_t const> elements) {
  std::uint32_t any = 0;
  for (std::uint32_t const element : elements) any |= element;
  return std::max(1u, static_cast<unsigned>(std::bit_width(any)));
}

}  // namespace

inline std::uint32_t CDB_ATOM_ROUTING_STORE::size_of(std::uint32_t slot) const {
  std::uint8_t const size = block_of(slot).sizes[index_of(slot)];
  return size < LONG ? size : long_size(slot);
}

std::uint32_t CDB_ATOM_ROUTING_STORE::long_size(std::uint32_t slot) const {
  auto const found = m_long_sizes.find(slot);
  KASSERT(found != m_long_sizes.end());
  return found->second;
}

CDB_ATOM_ROUTING CDB_ATOM_ROUTING_STORE::get(std::uint32_t slot) const {
  if (slot == 0) return {};
  std::uint32_t const size = size_of(slot);
  if (size == 0) return {g_no_elements, 0, 0, m_width};
  std::uint32_t const first = block_of(slot).firsts[index_of(slot)];
  return {chunk_of(first), index_in_chunk(first), size, m_width};
}

// Inline, as is new_slot: set binds them in this file rather than through the shared
// library's symbol table. A chunk has 8 bytes past its last field for the words that
// read and write its fields.
[[gnu::always_inline]] inline std::uint32_t CDB_ATOM_ROUTING_STORE::take(std::uint32_t fields) {
  if (fields == 0) return 0;
  if (fields > m_chunk_left) {
    std::size_t const chunks = (std::size_t{fields} + CHUNK_FIELDS - 1) / CHUNK_FIELDS;
    if (m_chunk_at.size() + chunks > (std::size_t{1} << (32 - CHUNK_BITS)))
      KINTERNAL_ERROR("The routing of a netlist has too many elements");
    m_dead_fields += m_chunk_left;  // the tail of the chunk left behind
    std::size_t const chunk_bytes = std::size_t{CHUNK_FIELDS} * m_width / 8;
    m_chunks.push_back(std::make_unique<unsigned char[]>(chunks * chunk_bytes + 8));
    m_next_field = std::uint64_t{m_chunk_at.size()} << CHUNK_BITS;
    for (std::size_t c = 0; c < chunks; ++c) m_chunk_at.push_back(m_chunks.back().get() + c * chunk_bytes);
    m_chunk_left = static_cast<std::uint32_t>(chunks * CHUNK_FIELDS);
  }
  auto const first = static_cast<std::uint32_t>(m_next_field);
  m_next_field += fields;
  m_chunk_left -= fields;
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
    if (m_routes > 0) m_blocks.back().firsts.reserve(BLOCK_ROUTES), m_blocks.back().sizes.reserve(BLOCK_ROUTES);
  }
  m_blocks.back().firsts.push_back(0);
  m_blocks.back().sizes.push_back(0);
  return ++m_routes;
}

inline void CDB_ATOM_ROUTING_STORE::record(std::uint32_t slot, std::uint32_t first, std::uint32_t size) {
  BLOCK& block = block_of(slot);
  std::uint32_t const index = index_of(slot);
  if (size >= LONG) [[unlikely]]
    m_long_sizes[slot] = size;
  else if (block.sizes[index] == LONG) [[unlikely]]
    m_long_sizes.erase(slot);
  block.firsts[index] = first;
  block.sizes[index] = static_cast<std::uint8_t>(std::min<std::uint32_t>(size, LONG));
}

// A routing that outgrows its room goes to fresh fields, which are zero. An element wider
// than the fields widens them, and the routing is stored again: fresh fields it spilled
// into go with the old chunks.
std::uint32_t CDB_ATOM_ROUTING_STORE::set(std::uint32_t slot, std::span<std::uint32_t const> elements) {
  if (elements.size() >= UINT32_MAX) KINTERNAL_ERROR("A routing has too many elements");
  if (slot == 0) slot = new_slot();
  std::uint32_t const had = size_of(slot);
  auto const needs = static_cast<std::uint32_t>(elements.size());
  if (needs > had) {
    std::uint32_t const first = take(needs);
    if (or_fields(chunk_of(first), index_in_chunk(first), m_width, elements) > m_field_max) [[unlikely]]
      return set_wider(slot, elements);
    m_dead_fields += had;
    m_live_fields += needs - had;
    record(slot, first, needs);
  } else {
    if (wider_than_fields(elements)) [[unlikely]]
      return set_wider(slot, elements);
    std::uint32_t const first = block_of(slot).firsts[index_of(slot)];
    m_dead_fields += had - needs;
    m_live_fields -= had - needs;
    if (needs > 0) {
      clear_fields(chunk_of(first), index_in_chunk(first), m_width, needs);
      or_fields(chunk_of(first), index_in_chunk(first), m_width, elements);
    }
    record(slot, first, needs);
  }
  compact_if_sparse();
  return slot;
}

std::uint32_t CDB_ATOM_ROUTING_STORE::set_wider(std::uint32_t slot, std::span<std::uint32_t const> elements) {
  repack(width_for(elements));
  return set(slot, elements);
}

void CDB_ATOM_ROUTING_STORE::clear(std::uint32_t slot) {
  std::uint32_t const had = size_of(slot);
  m_live_fields -= had;
  m_dead_fields += had;
  record(slot, 0, 0);
  m_free_slots.push_back(slot);
  compact_if_sparse();
}

void CDB_ATOM_ROUTING_STORE::repack(unsigned width) {
  std::vector<std::unique_ptr<unsigned char[]>> const old_chunks = std::move(m_chunks);
  std::vector<unsigned char*> const old_at = std::move(m_chunk_at);
  unsigned const old_width = std::exchange(m_width, width);
  m_field_max = static_cast<std::uint32_t>((std::uint64_t{1} << width) - 1);
  m_chunks.clear();
  m_chunk_at.clear();
  m_chunk_left = 0;
  m_dead_fields = m_live_fields = 0;
  std::vector<std::uint32_t> elements;
  for (std::uint32_t slot = 1; slot <= m_routes; ++slot) {
    std::uint32_t const size = size_of(slot);
    if (size == 0) continue;
    std::uint32_t const first = block_of(slot).firsts[index_of(slot)];
    unsigned char const* const from = old_at[first >> CHUNK_BITS];
    elements.resize(size);
    for (std::uint32_t i = 0; i < size; ++i)
      elements[i] = CDB_ATOM_ROUTING::field(from, std::uint64_t{index_in_chunk(first)} + i, old_width);
    std::uint32_t const moved = take(size);
    record(slot, moved, size);
    or_fields(chunk_of(moved), index_in_chunk(moved), width, elements);
    m_live_fields += size;
  }
}
