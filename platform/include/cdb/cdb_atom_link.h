#pragma once
// Fan-out links: one node for each driven input term, in the list of its source output
// term. Nodes live in the atom store in fixed chunks and are named by a 32-bit number
// (0 is none). Connections made one after another (a design being loaded) take
// consecutive nodes, and the nodes of a netlist destroyed whole go back in list order,
// so walking the fan-outs of consecutive output terms reads memory in order. A node
// keeps its input term's number with the term's hidden and boundary marks in its low
// bits, so a walk tests them without reading the term.
//
// A list is a circle: the output term keeps its last node, whose next is the first, and
// each input term keeps the node before its own (0 for the first), so appending and
// unlinking any node cost O(1) with one 32-bit link a node.
#include <atomic>
#include <cstdint>

class CDB_ATOM_ITERM;
class CDB_ATOM_STORE;

struct CDB_ATOM_LINK {
  static constexpr unsigned MARK_BITS = 2;
  static constexpr std::uint32_t HIDDEN = 1, BOUNDARY = 2;
  // The largest input term number a node can keep.
  static constexpr std::uint32_t MAX_TERM = (std::uint32_t{1} << (32 - MARK_BITS)) - 1;

  std::uint32_t term_and_marks;
  std::uint32_t next;  // the next node of the circle (on the free list: the next free node, 0 ends it)

  std::uint32_t term() const { return term_and_marks >> MARK_BITS; }
  bool is_hidden() const { return term_and_marks & HIDDEN; }
  bool is_on_boundary() const { return term_and_marks & BOUNDARY; }
};
static_assert(sizeof(CDB_ATOM_LINK) == 8);

class CDB_ATOM_LINKS {
 public:
  // The node of a number the store handed out (any thread, no lock).
  static CDB_ATOM_LINK& at(std::uint32_t link) {
    return s_chunks[link >> CHUNK_BITS].load(std::memory_order_acquire)[link & (CHUNK_SIZE - 1)];
  }
  // The input term of a node, or null for none (cdb_atom_term.h).
  static CDB_ATOM_ITERM* term_of(std::uint32_t link);

 private:
  friend class CDB_ATOM_STORE;
  static constexpr unsigned CHUNK_BITS = 14;  // 128 KB chunks
  static constexpr unsigned CHUNK_SIZE = 1u << CHUNK_BITS;
  static std::atomic<CDB_ATOM_LINK*> s_chunks[1u << (32 - CHUNK_BITS)];
};
