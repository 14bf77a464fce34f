#include "cdb/cdb_atom_routing.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Routing records go in groups of 16 slots.
constexpr std::uint32_t GROUP_SLOTS = 16;

// The sizes of the group of the slot at `index` of a block's sizes.
std::uint8_t const* group_sizes(std::uint8_t const* sizes, std::uint32_t index) {
  return sizes + (index & ~(GROUP_SLOTS - 1));
}

// The sum of the first `count` of a group's sizes.
std::uint32_t sum_sizes(std::uint8_t const* sizes, std::uint32_t count) {
#if defined(__SSE2__)
  // From `16 - count` on: `count` bytes of ones, then zeros.
  alignas(32) static constexpr std::uint8_t KEEP[2 * GROUP_SLOTS] = {
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  __m128i const line = _mm_loadu_si128(reinterpret_cast<__m128i const*>(sizes));
  __m128i const keep = _mm_loadu_si128(reinterpret_cast<__m128i const*>(KEEP + GROUP_SLOTS - count));
  __m128i const sums = _mm_sad_epu8(_mm_and_si128(line, keep), _mm_setzero_si128());
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
#else
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < count; ++i) sum += sizes[i];
  return sum;
#endif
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

inline std::uint32_t CDB_ATOM_ROUTING_STORE::first_of(std::uint32_t slot) const {
  static_assert(GROUP == GROUP_SLOTS);
  BLOCK const& block = block_of(slot);
  std::uint32_t const index = index_of(slot);
  std::uint32_t const base = block.bases[index >> GROUP_BITS];
  if (base == LOOSE) [[unlikely]]
    return m_loose_firsts.find(group_of(slot))->second[index % GROUP];
  return base + sum_sizes(group_sizes(block.sizes.data(), index), index % GROUP);
}

CDB_ATOM_ROUTING CDB_ATOM_ROUTING_STORE::get(std::uint32_t slot) const {
  if (slot == 0) return {};
  std::uint32_t const size = size_of(slot);
  if (size == 0) return {g_no_elements, 0, 0, m_width};
  std::uint32_t const first = first_of(slot);
  return {chunk_of(first), index_in_chunk(first), size, m_width};
}

CDB_ATOM_ROUTING_STORE::GROUP_FIRSTS CDB_ATOM_ROUTING_STORE::firsts_of_group(std::uint32_t group) const {
  GROUP_FIRSTS firsts{};
  for (std::uint32_t at = 0, slot = group * GROUP + 1; at < GROUP && slot <= m_routes; ++at, ++slot)
    if (size_of(slot) != 0) firsts[at] = first_of(slot);
  return firsts;
}

void CDB_ATOM_ROUTING_STORE::store_group(std::uint32_t group, GROUP_FIRSTS const& firsts) {
  std::uint32_t const slot = group * GROUP + 1;
  BLOCK& block = block_of(slot);
  std::uint8_t const* const sizes = group_sizes(block.sizes.data(), index_of(slot));
  std::optional<std::uint32_t> base;
  std::uint32_t end = 0;
  bool packed = true;
  for (std::uint32_t at = 0; at < GROUP && packed; ++at) {
    if (sizes[at] == 0) continue;
    if (!base) base = end = firsts[at];
    packed = sizes[at] != LONG && firsts[at] == end;
    end += sizes[at];
  }
  std::uint32_t& group_base = block.bases[index_of(slot) >> GROUP_BITS];
  if (packed) {
    group_base = base.value_or(0);
    m_loose_firsts.erase(group);
  } else {
    group_base = LOOSE;
    m_loose_firsts[group] = firsts;
  }
}

// Inline, as is new_slot: set binds them in this file rather than through the shared
// library's symbol table. A chunk has 8 bytes past its last field for the words that
// read and write its fields.
[[gnu::always_inline]] inline std::uint32_t CDB_ATOM_ROUTING_STORE::take(std::uint32_t fields) {
  if (fields == 0) return 0;
  if (fields > m_chunk_left) {
    std::size_t const chunks = (std::size_t{fields} + CHUNK_FIELDS - 1) / CHUNK_FIELDS;
    if (m_chunk_at.size() + chunks >= (std::size_t{1} << (32 - CHUNK_BITS)))  // fields stay below LOOSE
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
    if (m_routes > 0) m_blocks.back().bases.reserve(BLOCK_ROUTES / GROUP), m_blocks.back().sizes.reserve(BLOCK_ROUTES);
  }
  if (m_routes % GROUP == 0) {
    BLOCK& block = m_blocks.back();
    block.bases.push_back(0);
    block.sizes.resize(block.sizes.size() + GROUP);
  }
  return ++m_routes;
}

inline void CDB_ATOM_ROUTING_STORE::set_size(std::uint32_t slot, std::uint32_t size) {
  std::uint8_t& byte = block_of(slot).sizes[index_of(slot)];
  if (size >= LONG) [[unlikely]]
    m_long_sizes[slot] = size;
  else if (byte == LONG) [[unlikely]]
    m_long_sizes.erase(slot);
  byte = static_cast<std::uint8_t>(std::min<std::uint32_t>(size, LONG));
}

// A packed group keeps a routing that stays where it was at the same size, or one that
// starts where the routings before it end (the group's first one starts anywhere) and
// has none with elements after it.
inline void CDB_ATOM_ROUTING_STORE::record(std::uint32_t slot, std::uint32_t first, std::uint32_t size) {
  BLOCK& block = block_of(slot);
  std::uint32_t const index = index_of(slot);
  std::uint32_t const at = index % GROUP;
  std::uint32_t& base = block.bases[index >> GROUP_BITS];
  if (base != LOOSE) [[likely]] {
    std::uint8_t const* const sizes = group_sizes(block.sizes.data(), index);
    std::uint32_t const before = sum_sizes(sizes, at);
    std::uint32_t const had = sizes[at];
    bool const in_place = size == had;  // set keeps a routing of the same size where it was
    // The slot handed out last has no slot after it yet.
    bool const last = size < LONG && (slot == m_routes || sum_sizes(sizes, GROUP) == before + had);
    if (in_place || (last && (size == 0 || before == 0 || first == base + before))) {
      if (size != 0 && before == 0) base = first;
      set_size(slot, size);
      return;
    }
    GROUP_FIRSTS const firsts = firsts_of_group(group_of(slot));
    base = LOOSE;
    m_loose_firsts[group_of(slot)] = firsts;
  }
  m_loose_firsts[group_of(slot)][at] = first;
  set_size(slot, size);
}

// A repack for loose groups waits for at least that many more than it leaves, so each
// costs the edits that loosened them little.
inline void CDB_ATOM_ROUTING_STORE::compact_if_sparse() {
  constexpr std::size_t FEWEST_LOOSENED = 1024;
  bool const dead = m_dead_fields > CHUNK_FIELDS && m_dead_fields > m_live_fields;
  std::size_t const loose = m_loose_firsts.size();
  bool const loosened = loose > 2 * m_loose_after_repack + FEWEST_LOOSENED && loose * 2 * GROUP > m_routes;
  if (dead || loosened) [[unlikely]]
    repack(m_width);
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
    std::uint32_t const first = needs > 0 ? first_of(slot) : 0;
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

// Group by group: the old first fields are read before the group's records change.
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
  for (std::uint32_t group = 0; group * GROUP < m_routes; ++group) {
    GROUP_FIRSTS const old_firsts = firsts_of_group(group);
    GROUP_FIRSTS moved{};
    for (std::uint32_t at = 0, slot = group * GROUP + 1; at < GROUP && slot <= m_routes; ++at, ++slot) {
      std::uint32_t const size = size_of(slot);
      if (size == 0) continue;
      std::uint32_t const first = old_firsts[at];
      unsigned char const* const from = old_at[first >> CHUNK_BITS];
      elements.resize(size);
      for (std::uint32_t i = 0; i < size; ++i)
        elements[i] = CDB_ATOM_ROUTING::field(from, std::uint64_t{index_in_chunk(first)} + i, old_width);
      moved[at] = take(size);
      or_fields(chunk_of(moved[at]), index_in_chunk(moved[at]), width, elements);
      m_live_fields += size;
    }
    store_group(group, moved);
  }
  m_loose_after_repack = m_loose_firsts.size();
}
