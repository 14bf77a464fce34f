// Linking input terms in bulk, no lock while linking; and numbering the loads again in
// linking order first.
#include "cdb/cdb_atom_bulk_link.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <numeric>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_store.h"
#include "mem/mem_large_allocator.h"
#include "msg/msg_internal_error.h"

CDB_ATOM_ITERM& CDB_ATOM_ITERM_ORDER::NUMBERING::term(std::uint32_t place) const {
  return *CDB_ATOM_TERMS::iterm((*this)(place));
}

// A run of numbers goes a row of terms at a time.
template <class BODY, class FETCH>
void CDB_ATOM_ITERM_ORDER::NUMBERING::each(std::uint32_t from, std::uint32_t to, BODY const& body, FETCH const& ahead) const {
  for (std::uint32_t at = from; at < to;) {
    std::uint32_t const number = (*this)(at);
    std::uint32_t const row = sorted ? 1 : std::min(to - at, CDB_ATOM_TERMS::terms_in_row(number));
    CDB_ATOM_ITERM* const terms = CDB_ATOM_TERMS::iterm(number);
    for (std::uint32_t k = 0; k < row; ++k) {
      if (k + AHEAD < row) ahead(terms[k + AHEAD]);
      body(at + k, terms[k]);
    }
    at += row;
  }
}

void CDB_ATOM_BULK_LINKER::append_within(CDB_ATOM_OTERM& source, CDB_ATOM_ITERM& load) {
  KASSERT(load.m_source == 0);
  source.append(load, load.number());
}

// append_within for each, with the list's last number held here: each link is written
// once, and the first's takes the last's number at the end.
void CDB_ATOM_BULK_LINKER::append_places(CDB_ATOM_OTERM& source, CDB_ATOM_ITERM_ORDER const& order, std::uint32_t first,
                                         std::uint32_t last) {
  if (first == last) return;
  std::uint32_t const id = source.get_id();
  std::uint32_t previous = source.m_first ? CDB_ATOM_TERMS::link(source.m_first).prev : 0;
  CDB_ATOM_ITERM_ORDER::NUMBERING const numbers = order.numbering();
  numbers.each(first, last, [&](std::uint32_t place, CDB_ATOM_ITERM& load) {
    KASSERT(load.m_source == 0);
    std::uint32_t const number = numbers(place);
    if (previous) CDB_ATOM_TERMS::link(previous).next = number;
    else source.m_first = number;
    load.m_source = id;
    CDB_ATOM_TERMS::link(number).prev = previous;
    previous = number;
  });
  CDB_ATOM_TERMS::link(source.m_first).prev = previous;
  source.add_fanouts(static_cast<std::uint32_t>(last - first));
}

void CDB_ATOM_BULK_LINKER::append(CDB_ATOM_OTERM& source, CDB_ATOM_ITERM& load) {
  append_within(source, load);
  CDB_ATOM_NETLIST* const driver = source.get_atom()->get_parent_netlist();
  CDB_ATOM_NETLIST* const loaded = load.get_atom()->get_parent_netlist();
  if (driver == loaded) return;
  // Netlists are shared between threads here, so their counts are counted atomically.
  if (driver) std::atomic_ref(driver->m_external_links).fetch_add(1, std::memory_order_relaxed);
  if (loaded) std::atomic_ref(loaded->m_external_links).fetch_add(1, std::memory_order_relaxed);
}

namespace {

template <class BODY>
void for_each_input(std::span<CDB_ATOM_NODE* const> atoms, std::size_t first, std::size_t last, BODY const& body) {
  for (std::size_t a = first; a < last; ++a)
    if (atoms[a])
      for (std::uint32_t& number : CDB_ATOM_STORE::input_numbers(atoms[a]))
        if (number) body(number);
}

}  // namespace

struct CDB_ATOM_ITERM_ORDER::SURVEY {
  std::uint32_t low = UINT32_MAX;
  std::uint32_t high = 0;
  std::uint32_t count = 0;
  bool usable = true;
  void add(SURVEY const& other) {
    low = std::min(low, other.low);
    high = std::max(high, other.high);
    count += other.count;
    usable = usable && other.usable;
  }
};

CDB_ATOM_ITERM_ORDER::CDB_ATOM_ITERM_ORDER(std::span<CDB_ATOM_NODE* const> atoms, CDB_PARALLEL_RANGES parallel,
                                           std::uint32_t least_part)
    : m_atoms(atoms),
      m_parallel(std::move(parallel)),
      m_least_part(std::max(least_part, 1u)),
      m_first_rank(blocks() + 1, 0) {
  SURVEY survey;
  std::mutex merging;
  m_parallel(blocks(), [&](std::size_t first, std::size_t last) {
    SURVEY part;
    for (std::size_t b = first; b < last; ++b) {
      auto const [low, high] = atoms_of(b);
      std::uint32_t const before = part.count;
      for_each_input(m_atoms, low, high, [&](std::uint32_t number) {
        part.low = std::min(part.low, number);
        part.high = std::max(part.high, number);
        ++part.count;
        if (CDB_ATOM_TERMS::iterm(number)->m_source) part.usable = false;
      });
      m_first_rank[b + 1] = part.count - before;
    }
    std::lock_guard const lock(merging);
    survey.add(part);
  });
  m_usable = survey.usable && survey.count > 0;
  if (!m_usable) return;
  m_low = survey.low;
  m_count = survey.count;
  if (survey.high - survey.low + 1 != survey.count) {  // numbers are distinct: a run unless there are gaps
    m_sorted.reserve(m_count);
    for_each_input(m_atoms, 0, m_atoms.size(), [&](std::uint32_t number) { m_sorted.push_back(number); });
    std::sort(m_sorted.begin(), m_sorted.end());
  }
}

// Places given and not applied go: the terms are left without a source.
void CDB_ATOM_ITERM_ORDER::clear_places() {
  m_parallel(m_atoms.size(), [&](std::size_t first, std::size_t last) {
    for_each_input(m_atoms, first, last, [](std::uint32_t number) { CDB_ATOM_TERMS::iterm(number)->m_place = 0; });
  });
}

CDB_ATOM_ITERM_ORDER::~CDB_ATOM_ITERM_ORDER() {
  if (m_usable && !m_applied) clear_places();
}

std::pair<std::size_t, std::size_t> CDB_ATOM_ITERM_ORDER::atoms_of(std::size_t block) const {
  return {block * ATOMS_A_BLOCK, std::min(m_atoms.size(), (block + 1) * ATOMS_A_BLOCK)};
}

// Each block's first place: the loads come first, then each block's terms not placed.
void CDB_ATOM_ITERM_ORDER::count_loads(std::span<std::uint32_t const> loads_before) {
  KASSERT(m_usable && loads_before.size() == m_atoms.size() + 1 && loads_before.back() <= m_count);
  m_first_rank[0] = loads_before.back();
  for (std::size_t b = 0; b + 1 < m_first_rank.size(); ++b) {
    auto const [low, high] = atoms_of(b);
    m_first_rank[b + 1] += m_first_rank[b] - (loads_before[high] - loads_before[low]);
  }
  KASSERT(m_first_rank.back() == m_count);
}

CDB_ATOM_ITERM* CDB_ATOM_ITERM_ORDER::at(std::uint32_t rank) const { return &numbering().term(rank); }

// The copy is of a term at its place, so without a source. Only stores follow the term's
// load: a load of bytes just stored waits for the stores before it, which here miss the
// cache.
void CDB_ATOM_ITERM_ORDER::take(CDB_ATOM_ITERM const& term, std::byte* slot) {
  constexpr std::uint32_t NO_SOURCE = 0;
  std::memcpy(slot, static_cast<void const*>(&term), sizeof(CDB_ATOM_ITERM));
  std::memcpy(slot + offsetof(CDB_ATOM_ITERM, m_source), &NO_SOURCE, sizeof NO_SOURCE);
}

// The terms not placed take the places after the loads, in atom order; each atom's slots
// take the numbers of their terms' places, and the side tables' entries follow them (all
// taken out, then put back).
void CDB_ATOM_ITERM_ORDER::place_the_rest() {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> renamed;  // old and new numbers of terms with side entries
  std::mutex renaming;
  NUMBERING const numbers = numbering();
  m_parallel(blocks(), [&](std::size_t first, std::size_t last) {
    for (std::size_t b = first; b < last; ++b) {
      auto const [low, high] = atoms_of(b);
      std::uint32_t rank = m_first_rank[b];
      for_each_input(m_atoms, low, high, [&, numbers](std::uint32_t& number) {
        CDB_ATOM_ITERM& term = *CDB_ATOM_TERMS::iterm(number);
        if (term.m_place == 0) term.m_place = ++rank;
        std::uint32_t const place = term.m_place - 1;
        std::uint32_t const now = numbers(place);
        if (term.has_side_entries()) {
          std::lock_guard const lock(renaming);
          renamed.emplace_back(number, now);
        }
        number = now;
      });
    }
  });
  move_side_entries(renamed);
}

// The terms are at their old numbers still; the table of places is by term, so by number too.
void CDB_ATOM_ITERM_ORDER::move_side_entries(std::vector<std::pair<std::uint32_t, std::uint32_t>> const& renamed) {
  CDB_ATOM_STORE& store = CDB_ATOM_STORE::instance();
  std::vector<std::pair<std::uint32_t, CDB_ATOM_ITERM::RARE>> rares;
  std::vector<std::pair<std::uint32_t, CDB_ATOM_ITERM::PLACE>> places;
  for (auto const& [old, now] : renamed) {
    CDB_ATOM_ITERM const* const term = CDB_ATOM_TERMS::iterm(old);
    if (term->has_rare()) rares.emplace_back(now, store.iterm_rare(old)), store.set_iterm_rare(old, {});
    if (term->has_place_entry()) places.emplace_back(now, store.iterm_place(term)), store.set_iterm_place(term, nullptr);
  }
  for (auto const& [now, rare] : rares) store.set_iterm_rare(now, rare);
  for (auto const& [now, place] : places) store.set_iterm_place(CDB_ATOM_TERMS::iterm(now), &place);
}

// Copies the terms whose place to go is in [low, high) to `moved`, and moves the terms
// left in places of [low, high) to the places they leave at and above `high` (as many
// of either are left). Those places are listed first; each thread then moves its terms
// left to the next ones listed, which no other thread reads or writes. The places
// below `low` hold their terms already.
void CDB_ATOM_ITERM_ORDER::take_out_part(std::byte* moved, std::uint32_t low, std::uint32_t high) {
  NUMBERING const numbers = numbering();
  auto const take_in_part = [moved, low, high](CDB_ATOM_ITERM const& term) {
    std::uint32_t const place = term.m_place - 1;
    if (place >= high) return false;
    take(term, moved + std::size_t{place - low} * sizeof(CDB_ATOM_ITERM));
    return true;
  };
  auto const fetch_in_part = [moved, low, high](CDB_ATOM_ITERM const& term) {
    if (std::uint32_t const place = term.m_place - 1; place < high)
      __builtin_prefetch(moved + std::size_t{place - low} * sizeof(CDB_ATOM_ITERM), 1);
  };
  std::size_t const bytes = std::size_t{std::min(high - low, m_count - high)} * sizeof(std::uint32_t);
  auto* const holes = static_cast<std::uint32_t*>(mem_large_allocate(bytes));
  std::uint32_t const taken = gather(
      high, m_count, take_in_part, [holes](std::uint32_t slot, std::uint32_t place) { holes[slot] = place; },
      fetch_in_part);
  std::uint32_t const left = gather(
      low, high, [take_in_part](CDB_ATOM_ITERM const& term) { return !take_in_part(term); },
      [holes, taken, numbers](std::uint32_t slot, std::uint32_t place) {
        if (slot + NUMBERING::AHEAD < taken) __builtin_prefetch(&numbers.term(holes[slot + NUMBERING::AHEAD]), 1);
        std::memcpy(static_cast<void*>(&numbers.term(holes[slot])), static_cast<void const*>(&numbers.term(place)),
                    sizeof(CDB_ATOM_ITERM));
      },
      fetch_in_part);
  KASSERT(taken == left);
  mem_large_deallocate(holes, bytes);
}

// Runs body(place, term) for the places of [from, to), on several threads (ahead as
// NUMBERING::each has it).
template <class BODY, class FETCH>
void CDB_ATOM_ITERM_ORDER::for_places(std::uint32_t from, std::uint32_t to, BODY const& body, FETCH const& ahead) const {
  m_parallel(to - from, [&](std::size_t first, std::size_t last) {
    // A copy of its own, which the terms written cannot alias, stays in registers.
    BODY const each = body;
    numbering().each(static_cast<std::uint32_t>(from + first), static_cast<std::uint32_t>(from + last), each, ahead);
  });
}

// Runs pick(term) for the terms of places [from, to), on several threads, and then
// hand(slot, place) for each place picked, the places picked taking slots from 0 on;
// answers their count. Each thread takes slots a batch at a time, with one atomic add.
// `ahead` as NUMBERING::each has it.
template <class PICK, class HAND, class FETCH>
std::uint32_t CDB_ATOM_ITERM_ORDER::gather(std::uint32_t from, std::uint32_t to, PICK const& pick, HAND const& hand,
                                           FETCH const& ahead) const {
  std::atomic<std::uint32_t> slots = 0;
  m_parallel(to - from, [&](std::size_t first, std::size_t last) {
    PICK const picks = pick;
    constexpr std::uint32_t BATCH = 64;
    std::uint32_t batch[BATCH];
    std::uint32_t size = 0;
    auto const hand_over = [&] {
      std::uint32_t const slot = slots.fetch_add(size, std::memory_order_relaxed);
      for (std::uint32_t k = 0; k < size; ++k) hand(slot + k, batch[k]);
      size = 0;
    };
    numbering().each(static_cast<std::uint32_t>(from + first), static_cast<std::uint32_t>(from + last),
                     [&](std::uint32_t at, CDB_ATOM_ITERM& term) {
                       if (!picks(term)) return;
                       batch[size++] = at;
                       if (size == BATCH) hand_over();
                     },
                     ahead);
    hand_over();
  });
  return slots.load();
}

// Copies the terms of places at and above `low`, which go there too, to `moved`.
void CDB_ATOM_ITERM_ORDER::take_out_last_part(std::byte* moved, std::uint32_t low) {
  for_places(
      low, m_count,
      [moved, low](std::uint32_t, CDB_ATOM_ITERM& term) {
        take(term, moved + std::size_t{term.m_place - 1 - low} * sizeof(CDB_ATOM_ITERM));
      },
      [moved, low](CDB_ATOM_ITERM const& term) {
        __builtin_prefetch(moved + std::size_t{term.m_place - 1 - low} * sizeof(CDB_ATOM_ITERM), 1);
      });
}

// Puts the terms of places [low, high) from `moved` in their places.
void CDB_ATOM_ITERM_ORDER::put_back(std::byte const* moved, std::uint32_t low, std::uint32_t high) {
  for_places(low, high, [moved, low](std::uint32_t at, CDB_ATOM_ITERM& term) {
    std::memcpy(static_cast<void*>(&term), moved + std::size_t{at - low} * sizeof(CDB_ATOM_ITERM), sizeof(CDB_ATOM_ITERM));
  });
}

// The terms move through a buffer of a part of them, which keeps a large design's load
// peak down: a part's terms are taken out, the others left in its places go to the
// holes above, and the part is put back; the last part's terms all go within it. A
// small design's terms move in one part, with no scattered moves to the holes.
void CDB_ATOM_ITERM_ORDER::apply() {
  KASSERT(m_usable);
  std::uint32_t const part = std::max((m_count + PARTS - 1) / PARTS, std::min(m_count, m_least_part));
  std::size_t const bytes = std::size_t{part} * sizeof(CDB_ATOM_ITERM);
  auto* const moved = static_cast<std::byte*>(mem_large_allocate(bytes));
  place_the_rest();
  std::uint32_t low = 0;
  for (; m_count - low > part; low += part) {
    take_out_part(moved, low, low + part);
    put_back(moved, low, low + part);
  }
  take_out_last_part(moved, low);
  put_back(moved, low, m_count);
  mem_large_deallocate(moved, bytes);
  m_applied = true;
}
