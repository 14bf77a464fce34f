#pragma once
// Fan-out links: one node for each driven input term, in the list of its source output
// term. Nodes live in the atom store in fixed chunks and are named by a 32-bit number
// (0 is none). Connections made one after another (a design being loaded) take
// consecutive nodes, and the nodes of a netlist destroyed whole go back in list order,
// so walking the fan-outs of consecutive output terms reads memory in order. A node
// keeps its input term with the term's hidden and boundary marks in the pointer's low
// bits, so a walk tests them without reading the term.
#include <atomic>
#include <cstdint>

class CDB_ATOM_ITERM;
class CDB_ATOM_STORE;

struct CDB_ATOM_LINK {
  static constexpr std::uintptr_t HIDDEN = 1, BOUNDARY = 2, MARKS = HIDDEN | BOUNDARY;

  std::uintptr_t term_and_marks;
  std::uint32_t next;  // 0 ends the list (on the free list: the next free node)
  std::uint32_t prev;  // the node before; the first node's is the last node

  CDB_ATOM_ITERM* term() const { return reinterpret_cast<CDB_ATOM_ITERM*>(term_and_marks & ~MARKS); }
  bool is_hidden() const { return term_and_marks & HIDDEN; }
  bool is_on_boundary() const { return term_and_marks & BOUNDARY; }
};
static_assert(sizeof(CDB_ATOM_LINK) == 16);

class CDB_ATOM_LINKS {
 public:
  // The node of a number the store handed out (any thread, no lock).
  static CDB_ATOM_LINK& at(std::uint32_t link) {
    return s_chunks[link >> CHUNK_BITS].load(std::memory_order_acquire)[link & (CHUNK_SIZE - 1)];
  }
  // The input term of a node, or null for none.
  static CDB_ATOM_ITERM* term_of(std::uint32_t link) { return link ? at(link).term() : nullptr; }

 private:
  friend class CDB_ATOM_STORE;
  static constexpr unsigned CHUNK_BITS = 16;
  static constexpr unsigned CHUNK_SIZE = 1u << CHUNK_BITS;
  static std::atomic<CDB_ATOM_LINK*> s_chunks[1u << (32 - CHUNK_BITS)];
};
