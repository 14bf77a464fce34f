#pragma once
// Iterators over the terms of one atom: the non-empty slots of its input-term or
// output-term sequence, in slot order.
#include <cstddef>
#include <iterator>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"

class CDB_ATOM_VALID_ITERM_ITER {
 public:
  // An input iterator for the standard algorithms.
  using iterator_category = std::input_iterator_tag;
  using value_type = CDB_ATOM_ITERM*;
  using difference_type = std::ptrdiff_t;
  using pointer = CDB_ATOM_ITERM* const*;
  using reference = CDB_ATOM_ITERM*;

  // begin: the first non-empty slot (the slot count when all are empty); else the end.
  CDB_ATOM_VALID_ITERM_ITER(CDB_ATOM_NODE const* atom, bool begin)
      : m_atom(atom), m_index(begin ? 0 : atom->get_num_iterm_slots()) {
    skip_empty();
  }
  CDB_ATOM_ITERM* operator*() const { return m_atom->get_iterm_slot(m_index); }
  CDB_ATOM_VALID_ITERM_ITER& operator++() {
    ++m_index;
    skip_empty();
    return *this;
  }
  friend bool operator==(CDB_ATOM_VALID_ITERM_ITER const& a, CDB_ATOM_VALID_ITERM_ITER const& b) {
    return a.m_index == b.m_index;
  }
  unsigned index() const { return m_index; }

 private:
  void skip_empty() {
    while (m_index < m_atom->get_num_iterm_slots() && !m_atom->get_iterm_slot(m_index)) ++m_index;
  }
  CDB_ATOM_NODE const* m_atom;
  unsigned m_index;
};

class CDB_ATOM_VALID_OTERM_ITER {
 public:
  // An input iterator for the standard algorithms.
  using iterator_category = std::input_iterator_tag;
  using value_type = CDB_ATOM_OTERM*;
  using difference_type = std::ptrdiff_t;
  using pointer = CDB_ATOM_OTERM* const*;
  using reference = CDB_ATOM_OTERM*;

  CDB_ATOM_VALID_OTERM_ITER(CDB_ATOM_NODE const* atom, bool begin)
      : m_atom(atom), m_index(begin ? 0 : atom->get_num_oterm_slots()) {
    skip_empty();
  }
  CDB_ATOM_OTERM* operator*() const { return m_atom->get_oterm_slot(m_index); }
  CDB_ATOM_VALID_OTERM_ITER& operator++() {
    ++m_index;
    skip_empty();
    return *this;
  }
  friend bool operator==(CDB_ATOM_VALID_OTERM_ITER const& a, CDB_ATOM_VALID_OTERM_ITER const& b) {
    return a.m_index == b.m_index;
  }
  unsigned index() const { return m_index; }

 private:
  void skip_empty() {
    while (m_index < m_atom->get_num_oterm_slots() && !m_atom->get_oterm_slot(m_index)) ++m_index;
  }
  CDB_ATOM_NODE const* m_atom;
  unsigned m_index;
};

struct CDB_ATOM_ITERM_RANGE {
  CDB_ATOM_NODE const* atom;
  CDB_ATOM_VALID_ITERM_ITER begin() const { return CDB_ATOM_VALID_ITERM_ITER(atom, true); }
  CDB_ATOM_VALID_ITERM_ITER end() const { return CDB_ATOM_VALID_ITERM_ITER(atom, false); }
};

struct CDB_ATOM_OTERM_RANGE {
  CDB_ATOM_NODE const* atom;
  CDB_ATOM_VALID_OTERM_ITER begin() const { return CDB_ATOM_VALID_OTERM_ITER(atom, true); }
  CDB_ATOM_VALID_OTERM_ITER end() const { return CDB_ATOM_VALID_OTERM_ITER(atom, false); }
};

inline CDB_ATOM_ITERM_RANGE CDB_ATOM_NODE::iterms() const { return {this}; }
inline CDB_ATOM_OTERM_RANGE CDB_ATOM_NODE::oterms() const { return {this}; }
inline CDB_ATOM_ITERM_RANGE CDB_ATOM_NODE::citerms() const { return {this}; }
inline CDB_ATOM_OTERM_RANGE CDB_ATOM_NODE::coterms() const { return {this}; }

// The header forms of the terminal check: skipped while the INI switch
// "cdb_skip_atom_is_modifiable_check_in_header" (default off) is on, read once per
// process for each kind of terminal.
inline void CDB_ATOM_ITERM::check_is_modifiable_or_die_header() const {
  static CFG_READ_ONCE_SWITCH const skip("cdb_skip_atom_is_modifiable_check_in_header", false);
  if (!skip.is_on()) check_is_modifiable_or_die();
}

inline void CDB_ATOM_OTERM::check_is_modifiable_or_die_header() const {
  static CFG_READ_ONCE_SWITCH const skip("cdb_skip_atom_is_modifiable_check_in_header", false);
  if (!skip.is_on()) check_is_modifiable_or_die();
}
