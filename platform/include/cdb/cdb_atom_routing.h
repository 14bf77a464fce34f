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
  static constexpr std::uint32_t CHUNK_WORDS = 16384;
  struct ROUTE {
    std::uint32_t* elements;
    std::uint32_t size;
    std::uint32_t capacity;
  };
  std::uint32_t* take(std::uint32_t words);
  // Copies every routing into fresh chunks once most stored words are dead.
  void compact_if_sparse();

  std::vector<ROUTE> m_routes;  // by slot - 1
  std::vector<std::uint32_t> m_free_slots;
  std::vector<std::unique_ptr<std::uint32_t[]>> m_chunks;
  std::uint32_t* m_chunk_next = nullptr;
  std::uint32_t m_chunk_left = 0;
  std::uint64_t m_live_words = 0;  // capacity of the routes in use
  std::uint64_t m_dead_words = 0;  // taken from chunks and no longer any route's
};
