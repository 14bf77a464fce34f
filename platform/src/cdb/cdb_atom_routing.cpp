#include "cdb/cdb_atom_routing.h"

#include <algorithm>
#include <cstring>

namespace {

// Where an empty routing points: a set routing has an address even without elements.
std::uint32_t g_no_elements[1];

}  // namespace

CDB_ATOM_ROUTING CDB_ATOM_ROUTING_STORE::get(std::uint32_t slot) const {
  if (slot == 0) return {};
  ROUTE const& route = m_routes[slot - 1];
  return {route.elements, route.size};
}

std::uint32_t* CDB_ATOM_ROUTING_STORE::take(std::uint32_t words) {
  if (words == 0) return g_no_elements;
  if (words > m_chunk_left) {
    std::uint32_t const size = std::max(words, CHUNK_WORDS);
    m_dead_words += m_chunk_left;  // the tail of the chunk left behind
    m_chunks.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(size));
    m_chunk_next = m_chunks.back().get();
    m_chunk_left = size;
  }
  std::uint32_t* const start = m_chunk_next;
  m_chunk_next += words;
  m_chunk_left -= words;
  return start;
}

std::uint32_t CDB_ATOM_ROUTING_STORE::set(std::uint32_t slot, std::span<std::uint32_t const> elements) {
  auto const size = static_cast<std::uint32_t>(elements.size());
  if (slot == 0) {
    if (m_free_slots.empty()) {
      m_routes.push_back(ROUTE{g_no_elements, 0, 0});
      slot = static_cast<std::uint32_t>(m_routes.size());
    } else {
      slot = m_free_slots.back();
      m_free_slots.pop_back();
    }
  }
  ROUTE& route = m_routes[slot - 1];
  if (size > route.capacity) {
    m_dead_words += route.capacity;
    m_live_words += size - route.capacity;
    route.elements = take(size);
    route.capacity = size;
  }
  if (size) std::memcpy(route.elements, elements.data(), size * sizeof(std::uint32_t));
  route.size = size;
  compact_if_sparse();
  return slot;
}

void CDB_ATOM_ROUTING_STORE::clear(std::uint32_t slot) {
  ROUTE& route = m_routes[slot - 1];
  m_live_words -= route.capacity;
  m_dead_words += route.capacity;
  route = ROUTE{g_no_elements, 0, 0};
  m_free_slots.push_back(slot);
  compact_if_sparse();
}

void CDB_ATOM_ROUTING_STORE::compact_if_sparse() {
  if (m_dead_words <= CHUNK_WORDS || m_dead_words <= m_live_words) return;
  std::vector<std::unique_ptr<std::uint32_t[]>> old = std::move(m_chunks);
  m_chunks.clear();
  m_chunk_left = 0;
  m_dead_words = m_live_words = 0;
  for (ROUTE& route : m_routes) {
    if (route.capacity == 0) continue;
    std::uint32_t* const moved = take(route.size);
    if (route.size) std::memcpy(moved, route.elements, route.size * sizeof(std::uint32_t));
    route.elements = moved;
    route.capacity = route.size;
    m_live_words += route.size;
  }
}
