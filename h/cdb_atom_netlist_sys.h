#pragma once
// The atom iterator: the atoms of a netlist in every traverse mode.
//
// LOCAL yields the atoms of the one netlist, hidden ones skipped, black boxes as atoms.
// FLATTEN descends through black boxes into their child netlists and yields leaf atoms:
// a black box whose child netlist has atoms is not yielded, nor is a port atom inside a
// child netlist (ports of the netlist the walk began with are). NESTED descends the same
// way and also yields each black box after the contents of its child netlist, and the
// port atoms. RAW yields every entry of the one netlist as stored, hidden ones included.
// Hidden atoms are skipped in every mode but RAW; a hidden black box is still entered.
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cdb_walk_stack_sys.h"
#include "msg/msg_internal_error.h"

// The end position of a netlist's atom list.
inline CDB_ATOM_NODE* get_atom_iterator_end(CDB_ATOM_NETLIST const*) { return nullptr; }

template <bool READ_ONLY = false>
class CDB_ATOM_ITERATOR {
 public:
  using NETLIST = std::conditional_t<READ_ONLY, CDB_ATOM_NETLIST const, CDB_ATOM_NETLIST>;
  using ATOM = std::conditional_t<READ_ONLY, CDB_ATOM_NODE const, CDB_ATOM_NODE>;
  // A single-pass walk yielding atom pointers, so that iterator adaptors can sit on it.
  using iterator_category = std::input_iterator_tag;
  using value_type = ATOM*;
  using difference_type = std::ptrdiff_t;
  using pointer = ATOM* const*;
  using reference = ATOM*;
  struct RANGE {
    ATOM* it;          // the position in the atom list (the end position when done)
    NETLIST* netlist;  // the netlist whose list it belongs to
  };

  // Placed at the netlist's first entry and validated. The alternate-list flag is kept
  // for callers; the netlist has one atom list, which both settings walk.
  CDB_ATOM_ITERATOR(NETLIST* netlist, CDB_TRAVERSE mode, bool alternate = false)
      : m_current{netlist->get_first_atom(), netlist}, m_mode(mode), m_alternate(alternate) {
    validate();
  }

  // The end position of the netlist, with an empty stack.
  static CDB_ATOM_ITERATOR end_of(NETLIST* netlist) {
    CDB_ATOM_ITERATOR end(netlist);
    return end;
  }

  ATOM* operator*() const { return m_current.it; }
  CDB_ATOM_ITERATOR& operator++() {
    m_current.it = m_current.it->get_next_in_netlist();
    if (ATOM* ahead = m_current.it ? m_current.it->get_next_in_netlist() : nullptr) {
      if ((ahead = ahead->get_next_in_netlist())) ahead->prefetch_slots();
    }
    validate();
    return *this;
  }
  friend bool operator==(CDB_ATOM_ITERATOR const& a, CDB_ATOM_ITERATOR const& b) {
    return a.m_current.it == b.m_current.it;
  }

  // Enters black boxes with non-empty child netlists (FLATTEN and NESTED), nested
  // ones one inside the other, and returns from a finished child netlist onto the black
  // box it was entered through, without entering it again.
  void traverse() {
    if (m_mode == CDB_TRAVERSE::LOCAL || m_mode == CDB_TRAVERSE::RAW) return;
    if (m_current.it == get_atom_iterator_end(m_current.netlist)) {
      if (!m_stack.empty()) pop();
      return;
    }
    for (;;) {
      ATOM* atom = m_current.it;
      if (!atom) KINTERNAL_ERROR("atom");
      if (!atom->is_blackbox()) return;
      NETLIST* child = atom->as_blackbox()->get_child_netlist();
      if (!child || child->size() == 0 || child->get_first_atom() == get_atom_iterator_end(child)) return;
      m_stack.push_back(m_current);
      m_current = RANGE{child->get_first_atom(), child};
    }
  }

  // Traverses, then moves past what the mode does not yield.
  void validate() {
    traverse();
    for (;;) {
      if (m_mode == CDB_TRAVERSE::RAW) return;
      if (m_current.it == get_atom_iterator_end(m_current.netlist) && m_stack.empty()) return;
      if (!yields(m_current.it)) {
        m_current.it = m_current.it->get_next_in_netlist();
        traverse();
        continue;
      }
      return;
    }
  }

  RANGE const& current() const { return m_current; }
  std::size_t depth() const { return m_stack.size(); }
  // Whether the walk's stack outgrew its inline room (it allocated).
  bool stack_on_heap() const { return m_stack.on_heap(); }
  CDB_TRAVERSE mode() const { return m_mode; }

 private:
  explicit CDB_ATOM_ITERATOR(NETLIST* netlist)
      : m_current{get_atom_iterator_end(netlist), netlist}, m_mode(CDB_TRAVERSE::FLATTEN) {}

  bool yields(ATOM* atom) const {
    if (atom->is_hidden()) return false;
    if (m_mode != CDB_TRAVERSE::FLATTEN) return true;
    if (atom->is_blackbox()) {
      NETLIST* child = atom->as_blackbox()->get_child_netlist();
      return !child || child->size() == 0;
    }
    return !(atom->is_port() && !m_stack.empty());
  }

  void pop() {
    if (!(m_current.it == get_atom_iterator_end(m_current.netlist))) {
      KINTERNAL_ERROR("m_current.it == get_atom_iterator_end(m_current.netlist)");
    }
    if (m_stack.empty()) KINTERNAL_ERROR("!m_stack.empty()");
    m_current = m_stack.back();
    m_stack.pop_back();
    if (m_current.it == get_atom_iterator_end(m_current.netlist)) {
      KINTERNAL_ERROR("m_current.it != get_atom_iterator_end(m_current.netlist)");
    }
  }

  RANGE m_current;
  CDB_WALK_STACK<RANGE> m_stack;
  CDB_TRAVERSE m_mode;
  bool m_alternate = false;
};

CDB_ATOM_ITERATOR(CDB_ATOM_NETLIST const*, CDB_TRAVERSE, bool) -> CDB_ATOM_ITERATOR<true>;
CDB_ATOM_ITERATOR(CDB_ATOM_NETLIST*, CDB_TRAVERSE, bool) -> CDB_ATOM_ITERATOR<false>;
CDB_ATOM_ITERATOR(CDB_ATOM_NETLIST const*, CDB_TRAVERSE) -> CDB_ATOM_ITERATOR<true>;
CDB_ATOM_ITERATOR(CDB_ATOM_NETLIST*, CDB_TRAVERSE) -> CDB_ATOM_ITERATOR<false>;

template <bool READ_ONLY>
struct CDB_ATOM_ITERATOR_RANGE {
  CDB_ATOM_ITERATOR<READ_ONLY> first;
  CDB_ATOM_ITERATOR<READ_ONLY> second;
  CDB_ATOM_ITERATOR<READ_ONLY> begin() const { return first; }
  CDB_ATOM_ITERATOR<READ_ONLY> end() const { return second; }
};

inline CDB_ATOM_ITERATOR_RANGE<false> CDB_ATOM_NETLIST::nodes(CDB_TRAVERSE mode) {
  return {CDB_ATOM_ITERATOR<false>(this, mode), CDB_ATOM_ITERATOR<false>::end_of(this)};
}

inline CDB_ATOM_ITERATOR_RANGE<true> CDB_ATOM_NETLIST::nodes(CDB_TRAVERSE mode) const {
  return {CDB_ATOM_ITERATOR<true>(this, mode), CDB_ATOM_ITERATOR<true>::end_of(this)};
}
