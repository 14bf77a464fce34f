#pragma once
// The fan-out iterator: the input terms an output term drives, in every traverse mode.
//
// LOCAL walks the term's own list, skipping hidden fan-outs, and yields boundary input
// terms without crossing them. FLATTEN crosses every boundary input term (one whose
// cdb_hier_get_equivalent_oterm is an output term) into the fan-outs of that output
// term and does not yield the boundary term itself. NESTED crosses like FLATTEN and
// yields each boundary term after the fan-outs reached through it. RAW walks the raw
// list as stored. The order is the raw order, depth first. Outside RAW, a hidden output
// term has no fan-outs; the hidden mark of an entered equivalent output term is not
// consulted.
#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "cdb/cdb_atom_node.h"
#include "cdb_walk_stack_sys.h"
#include "msg/msg_internal_error.h"

template <bool READ_ONLY = false>
class CDB_ATOM_FANOUT_ITERATOR {
 public:
  using OTERM = std::conditional_t<READ_ONLY, CDB_ATOM_OTERM const, CDB_ATOM_OTERM>;
  using ITERM = std::conditional_t<READ_ONLY, CDB_ATOM_ITERM const, CDB_ATOM_ITERM>;
  struct RANGE {
    ITERM* it;     // the current fan-out; null when the list is exhausted
    OTERM* oterm;  // the output term whose raw list holds it
    std::uint32_t number = 0;  // the current fan-out's number; 0 when there is none
  };

  // The end of any walk.
  CDB_ATOM_FANOUT_ITERATOR() = default;

  CDB_ATOM_FANOUT_ITERATOR(OTERM* oterm, CDB_TRAVERSE mode) : m_current{nullptr, oterm}, m_mode(mode) {
    if (mode != CDB_TRAVERSE::RAW && oterm->is_hidden()) return;
    m_current = start_of(oterm);
    traverse();
    validate();
  }

  // A walk standing on one fan-out, as the walk that starts at the outermost driver of
  // its list would stand there (outside LOCAL and RAW the lists it was reached through
  // are on the stack).
  static CDB_ATOM_FANOUT_ITERATOR at(ITERM* iterm, CDB_TRAVERSE mode) {
    CDB_ATOM_FANOUT_ITERATOR walk;
    walk.m_mode = mode;
    walk.m_current = RANGE{iterm, iterm->get_source(CDB_TRAVERSE::RAW), iterm->number()};
    if (mode == CDB_TRAVERSE::LOCAL || mode == CDB_TRAVERSE::RAW) return walk;
    for (OTERM* list = walk.m_current.oterm; list;) {
      ITERM* boundary = cdb_hier_get_equivalent_iterm(list);
      if (!boundary || !boundary->get_source(CDB_TRAVERSE::RAW)) break;
      walk.m_stack.push_back(RANGE{boundary, boundary->get_source(CDB_TRAVERSE::RAW), boundary->number()});
      list = walk.m_stack.back().oterm;
    }
    std::reverse(walk.m_stack.begin(), walk.m_stack.end());
    return walk;
  }

  ITERM* operator*() const { return m_current.it; }
  CDB_ATOM_FANOUT_ITERATOR& operator++() {
    incr();
    return *this;
  }
  friend bool operator==(CDB_ATOM_FANOUT_ITERATOR const& a, CDB_ATOM_FANOUT_ITERATOR const& b) {
    return a.m_current.it == b.m_current.it;
  }

  // The next entry of the current raw list, then traverse and validate.
  void incr() {
    step();
    traverse();
    validate();
  }

  // Enters boundary input terms (outside LOCAL and RAW) and returns from exhausted lists.
  void traverse() {
    if (m_mode == CDB_TRAVERSE::LOCAL || m_mode == CDB_TRAVERSE::RAW) return;
    if (m_current.it == nullptr) {
      if (m_stack.empty()) return;
      m_current = m_stack.back();
      m_stack.pop_back();
      check_position();
      return;
    }
    for (;;) {
      if (!m_current.it->is_on_hierarchy_boundary()) return;
      OTERM* equivalent = cdb_hier_get_equivalent_oterm(m_current.it);
      if (!equivalent || !equivalent->m_first) return;
      m_stack.push_back(m_current);
      m_current = start_of(equivalent);
      check_position();
    }
  }

  // Skips what the mode does not yield.
  void validate() {
    for (;;) {
      if (m_current.it == nullptr && m_stack.empty()) return;
      if (m_mode == CDB_TRAVERSE::RAW) return;
      ITERM* const load = m_current.it;
      bool const skip = load->is_hidden() || (m_mode == CDB_TRAVERSE::FLATTEN && load->is_on_hierarchy_boundary() &&
                                              cdb_hier_get_equivalent_oterm(load));
      if (!skip) return;
      step();
      traverse();
    }
  }

  RANGE const& current() const { return m_current; }
  std::size_t depth() const { return m_stack.size(); }
  // Whether the walk's stack outgrew its inline room (it allocated).
  bool stack_on_heap() const { return m_stack.on_heap(); }
  CDB_TRAVERSE mode() const { return m_mode; }

 private:
  static RANGE start_of(OTERM* oterm) { return RANGE{oterm->get_first_raw_fanout(), oterm, oterm->m_first}; }
  // The next term of the current list (none after its last or a term without a source).
  void step() {
    if (!m_current.it) return;
    m_current.number = CDB_ATOM_TERMS::link(m_current.number).next;
    m_current.it = CDB_ATOM_TERMS::iterm(m_current.number);
  }
  void check_position() const {
    if (m_current.it == m_current.oterm->end_raw_iterm_fanout()) {
      KINTERNAL_ERROR("m_current.it != m_current.oterm->end_raw_iterm_fanout()");
    }
  }

  RANGE m_current{nullptr, nullptr};
  CDB_WALK_STACK<RANGE> m_stack;
  CDB_TRAVERSE m_mode = CDB_TRAVERSE::FLATTEN;
};

CDB_ATOM_FANOUT_ITERATOR(CDB_ATOM_OTERM const*, CDB_TRAVERSE) -> CDB_ATOM_FANOUT_ITERATOR<true>;
CDB_ATOM_FANOUT_ITERATOR(CDB_ATOM_OTERM*, CDB_TRAVERSE) -> CDB_ATOM_FANOUT_ITERATOR<false>;

template <bool READ_ONLY>
struct CDB_ATOM_FANOUT_RANGE {
  CDB_ATOM_FANOUT_ITERATOR<READ_ONLY> first;
  CDB_ATOM_FANOUT_ITERATOR<READ_ONLY> second;
  CDB_ATOM_FANOUT_ITERATOR<READ_ONLY> begin() const { return first; }
  CDB_ATOM_FANOUT_ITERATOR<READ_ONLY> end() const { return second; }
};

inline CDB_ATOM_FANOUT_RANGE<false> CDB_ATOM_OTERM::fanout(CDB_TRAVERSE mode) {
  return {CDB_ATOM_FANOUT_ITERATOR<false>(this, mode), CDB_ATOM_FANOUT_ITERATOR<false>()};
}

inline CDB_ATOM_FANOUT_RANGE<true> CDB_ATOM_OTERM::fanout(CDB_TRAVERSE mode) const {
  return {CDB_ATOM_FANOUT_ITERATOR<true>(this, mode), CDB_ATOM_FANOUT_ITERATOR<true>()};
}
