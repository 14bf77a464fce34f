#pragma once
// Connecting many input terms on several threads at once (a design being loaded). Each
// thread links through a linker of its own, without a lock: a list runs through its
// input terms' links, so linking writes only the terms and their links; the caller
// gives each output term's fan-outs to one linker, in the order its list keeps.
//
// Before linking, CDB_ATOM_ITERM_ORDER may number the loads again in the order they
// are linked, so that a walk over the fan-outs of output terms in that order reads the
// input terms in memory order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_term.h"
#include "ktl_parallel_ranges_sys.h"

class CDB_ATOM_ITERM_ORDER;

class CDB_ATOM_BULK_LINKER {
 public:
  CDB_ATOM_BULK_LINKER() = default;
  CDB_ATOM_BULK_LINKER(CDB_ATOM_BULK_LINKER const&) = delete;
  CDB_ATOM_BULK_LINKER& operator=(CDB_ATOM_BULK_LINKER const&) = delete;

  // Links the input term, which has no source, at the end of the output term's list:
  // what source.insert_fanout(&load) does, without the lock. No other thread may link to
  // the same output term or input term meanwhile.
  void append(CDB_ATOM_OTERM& source, CDB_ATOM_ITERM& load);
  // The same for terms the caller knows to be of atoms of one netlist: no connection
  // leaves a netlist, so neither atom is read.
  void append_within(CDB_ATOM_OTERM& source, CDB_ATOM_ITERM& load);
  // append_within for the order's terms at places [first, last), in place order.
  void append_places(CDB_ATOM_OTERM& source, CDB_ATOM_ITERM_ORDER const& order, std::uint32_t first, std::uint32_t last);
};

// The ranges a caller lends its threads through, as kcore's bulk operations take them.
using CDB_PARALLEL_RANGES = KTL_PARALLEL_RANGES;

// Numbers the input terms of a set of atoms again, among the numbers they hold: the
// loads given places take them in place order, the other terms follow in atom order.
// Only terms nothing else points at may move: the atoms' input terms must have no
// source, and no pointer to one may be kept across apply().
class CDB_ATOM_ITERM_ORDER {
 public:
  // The terms move a part at a time, half of them but at least this many: the fewer the
  // parts, the fewer the passes over them, the more the buffer holds. A buffer of half
  // the terms is smaller than their fan-out links, which are written after the move.
  static constexpr std::uint32_t LEAST_PART = std::uint32_t{1} << 20;
  // Surveys the atoms' input terms (null atoms are skipped); nothing changes unless
  // usable.
  CDB_ATOM_ITERM_ORDER(std::span<CDB_ATOM_NODE* const> atoms, CDB_PARALLEL_RANGES parallel,
                       std::uint32_t least_part = LEAST_PART);
  ~CDB_ATOM_ITERM_ORDER();
  CDB_ATOM_ITERM_ORDER(CDB_ATOM_ITERM_ORDER const&) = delete;
  CDB_ATOM_ITERM_ORDER& operator=(CDB_ATOM_ITERM_ORDER const&) = delete;

  // Whether every input term of the atoms is free to move.
  bool is_usable() const { return m_usable; }
  // Gives one of the atoms' input terms the place `rank`. The loads take places 0 to
  // their count less one, each once; any thread, a term once. Until apply() (or the
  // order's end) the term keeps the place where its source goes, and is not to be read
  // as connected.
  static void place(CDB_ATOM_ITERM& load, std::uint32_t rank) { load.m_place = rank + 1; }
  // Once the places are given: loads_before[a] is the count of loads among the input
  // terms of the atoms before atom a, for a from 0 to the atom count.
  void count_loads(std::span<std::uint32_t const> loads_before);
  // Moves every term to its place.
  void apply();
  // The term at a place, once applied.
  CDB_ATOM_ITERM* at(std::uint32_t rank) const;

 private:
  friend class CDB_ATOM_BULK_LINKER;
  struct SURVEY;
  // The number of each place, held by value so that loops keep it in registers.
  struct NUMBERING {
    std::uint32_t low;
    std::uint32_t const* sorted;  // null when the numbers are one run from low
    std::uint32_t operator()(std::uint32_t place) const { return sorted ? sorted[place] : low + place; }
    CDB_ATOM_ITERM& term(std::uint32_t place) const;
    // Runs body(place, term) for the places of [from, to) in order, and ahead(term) for
    // the term AHEAD places on in the same row, so that it can fetch what body will need.
    static constexpr std::uint32_t AHEAD = 8;
    struct NOTHING_AHEAD {
      void operator()(CDB_ATOM_ITERM const&) const {}
    };
    template <class BODY, class FETCH = NOTHING_AHEAD>
    void each(std::uint32_t from, std::uint32_t to, BODY const& body, FETCH const& ahead = {}) const;
  };
  NUMBERING numbering() const { return {m_low, m_sorted.empty() ? nullptr : m_sorted.data()}; }
  void clear_places();
  // Atoms go in blocks, each block's terms not placed taking places in a run.
  static constexpr std::size_t ATOMS_A_BLOCK = 16;
  std::size_t blocks() const { return (m_atoms.size() + ATOMS_A_BLOCK - 1) / ATOMS_A_BLOCK; }
  std::pair<std::size_t, std::size_t> atoms_of(std::size_t block) const;
  void place_the_rest();
  static void move_side_entries(std::vector<std::pair<std::uint32_t, std::uint32_t>> const& renamed);
  static constexpr std::uint32_t PARTS = 2;
  void take_out_part(std::byte* moved, std::uint32_t low, std::uint32_t high);
  template <class BODY, class FETCH = NUMBERING::NOTHING_AHEAD>
  void for_places(std::uint32_t from, std::uint32_t to, BODY const& body, FETCH const& ahead = {}) const;
  template <class PICK, class HAND, class FETCH>
  std::uint32_t gather(std::uint32_t from, std::uint32_t to, PICK const& pick, HAND const& hand, FETCH const& ahead) const;
  // Copies the term to its slot of the buffer.
  static void take(CDB_ATOM_ITERM const& term, std::byte* slot);
  void take_out_last_part(std::byte* moved, std::uint32_t low);
  void put_back(std::byte const* moved, std::uint32_t low, std::uint32_t high);

  std::span<CDB_ATOM_NODE* const> m_atoms;
  CDB_PARALLEL_RANGES m_parallel;
  std::uint32_t m_low = 0;
  std::uint32_t m_count = 0;
  std::uint32_t m_least_part;
  std::vector<std::uint32_t> m_sorted;  // the numbers in order, when they are not one run
  std::vector<std::uint32_t> m_first_rank;  // by block: its terms' count, then (count_loads) its first place
  bool m_usable = false;
  bool m_applied = false;
};
