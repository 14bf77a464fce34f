// Fan-out of the design file: connections read, then made once every atom exists.
#include "khd_design_reader.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <atomic>
#include <functional>
#include <memory>

#include "cdb/cdb_atom_bulk_link.h"
#include "mem/mem_heap.h"
#include "msg/msg_internal_error.h"

namespace khd_reader {

bool DESIGN_READER::fanout(element e, CDB_ATOM_OTERM& term) {
  array targets;
  if (!list(e, "fanout", targets)) return false;
  for (element t : targets) {
    array list;
    DB_INPUT_PORT_TYPE port{};
    std::int64_t target = 0, index = 0;
    if (t.get_array().get(list) || list.size() != 3) return fail_atom("a fan-out is [atom, input port type, index]");
    ITEMS const parts(list);
    if (!integer(parts.at[0], "a fan-out's atom", 1, std::numeric_limits<std::uint32_t>::max(), target) ||
        !port_name(parts.at[1], "a fan-out's port type", port) ||
        !integer(parts.at[2], "a fan-out's index", 0, 65535, index))
      return false;
    add_fanout(term, FANOUT_REF{static_cast<std::uint32_t>(target), static_cast<std::uint16_t>(port),
                                static_cast<std::uint16_t>(index)});
  }
  return true;
}

// A term's fan-outs are read together, so a run starts where the term changes.
void DESIGN_READER::add_fanout(CDB_ATOM_OTERM const& term, FANOUT_REF ref) {
  if (m_fanout_runs.empty() || m_fanout_runs.back().oterm != term.get_id())
    m_fanout_runs.push_back(FANOUT_RUN{term.get_id(), static_cast<std::uint32_t>(m_fanouts.size())});
  m_fanouts.push_back(PENDING_FANOUT{ref});
}

FANOUT_REF DESIGN_READER::ref_of(CDB_ATOM_ITERM const& iterm) const {
  auto const atom = std::find(m_atoms.begin(), m_atoms.end(), iterm.get_atom());
  return FANOUT_REF{static_cast<std::uint32_t>(atom - m_atoms.begin()), static_cast<std::uint16_t>(iterm.get_port_type()),
                    iterm.get_port_index()};
}

// The file id of the atom whose output term a fan-out leaves: its run's term names it.
// Only a fault asks, so the atom is looked for among all.
std::uint32_t DESIGN_READER::driver_of(std::size_t fanout) const {
  auto const run = std::upper_bound(m_fanout_runs.begin(), m_fanout_runs.end(), fanout,
                                    [](std::size_t i, FANOUT_RUN const& r) { return i < r.first; });
  KASSERT(run != m_fanout_runs.begin());
  CDB_ATOM_NODE const* const atom = CDB_ATOM_TERMS::oterm(std::prev(run)->oterm)->get_atom();
  return static_cast<std::uint32_t>(std::find(m_atoms.begin(), m_atoms.end(), atom) - m_atoms.begin());
}

bool DESIGN_READER::fail_fanout(std::size_t fanout, std::string const& what) {
  FANOUT_REF const& f = m_fanouts[fanout].ref;
  m_atom_id = driver_of(fanout);
  m_line = m_atom_lines[m_atom_id];
  std::string const input = std::string(dsym_enum_to_string(static_cast<DB_INPUT_PORT_TYPE>(f.port))) + "[" +
                            std::to_string(f.index) + "] of atom " + std::to_string(f.target);
  if (what == "missing atom")
    return fail_atom(std::string("an output drives atom ") + std::to_string(f.target) + ", which the design does not have");
  if (what == "missing input") return fail_atom("an output drives input " + input + ", which that atom does not have");
  return fail_atom("input " + input + " " + what);
}

namespace {

// The first of several faults found on several threads.
void lower(std::atomic<std::size_t>& first, std::size_t found) {
  for (std::size_t seen = first.load(); found < seen && !first.compare_exchange_weak(seen, found);) {
  }
}

// Whether two fan-outs of a group (all to one atom, in file order) drive one input; if
// so, marks in `driven` each whose input an earlier fan-out of the group drives too. An
// atom's input terms lie side by side, so each marks a bit of a word first, and only
// when two mark the same bit are they compared.
bool find_repeats(PENDING_FANOUT const* fanouts, std::uint32_t const* group, std::size_t size, std::vector<bool>& driven) {
  std::uint64_t marked = 0;
  bool shared = false;
  for (std::size_t k = 0; k < size; ++k) {
    auto const place = reinterpret_cast<std::uintptr_t>(fanouts[group[k]].iterm) / sizeof(CDB_ATOM_ITERM);
    std::uint64_t const bit = std::uint64_t{1} << (place & 63);
    shared |= (marked & bit) != 0;
    marked |= bit;
  }
  if (!shared) return false;
  driven.assign(size, false);
  constexpr std::size_t FEW = 16;
  if (size <= FEW) {
    for (std::size_t k = 1; k < size; ++k)
      for (std::size_t j = 0; j < k && !driven[k]; ++j) driven[k] = fanouts[group[j]].iterm == fanouts[group[k]].iterm;
    return true;
  }
  std::vector<std::pair<CDB_ATOM_ITERM*, std::size_t>> by_term(size);
  for (std::size_t k = 0; k < size; ++k) by_term[k] = {fanouts[group[k]].iterm, k};
  std::sort(by_term.begin(), by_term.end());
  for (std::size_t k = 1; k < size; ++k) driven[by_term[k].second] = by_term[k].first == by_term[k - 1].first;
  return true;
}

}  // namespace

// Finds the input term of each fan-out, atom by atom (which follows memory), on several
// threads where the thread limit allows. Answers the first fan-out in file order whose
// term is missing, and the first whose term is driven already or tied to a constant
// (twice its place, plus one when tied); the count (twice it) when there is none. A
// fan-out whose term is found holds it from then on, and the term takes the fan-out's
// place in the order when there is one.
std::pair<std::size_t, std::size_t> DESIGN_READER::resolve_targets(std::vector<std::uint32_t> const& start,
                                                                   std::span<std::uint32_t const> by_target,
                                                                   CDB_ATOM_ITERM_ORDER const* order) {
  std::size_t const count = by_target.size();
  std::atomic<std::size_t> first_missing = count, first_conflict = 2 * count;
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, start.size() - 1, 1 << 12), [&](tbb::blocked_range<std::size_t> const& atoms) {
    std::size_t missing = count, conflict = 2 * count;
    std::vector<bool> repeated;
    // The records are visited out of their order, so the ones a few steps ahead are fetched early.
    constexpr std::size_t AHEAD = 8;
    std::size_t const end = start[atoms.end()];
    for (std::size_t atom = atoms.begin(); atom < atoms.end(); ++atom) {
      std::uint32_t const* group = by_target.data() + start[atom];
      std::size_t const size = start[atom + 1] - start[atom];
      if (size == 0) continue;
      // The last group holds the fan-outs to atoms the design does not have, in file order.
      if (atom == m_atoms.size()) {
        missing = std::min<std::size_t>(missing, group[0]);
        continue;
      }
      CDB_ATOM_NODE::ITERM_FINDER const target(*m_atoms[atom]);
      bool all_found = true;
      for (std::size_t k = 0; k < size; ++k) {
        if (start[atom] + k + AHEAD < end) __builtin_prefetch(&m_fanouts[group[k + AHEAD]], 1);
        PENDING_FANOUT& f = m_fanouts[group[k]];
        CDB_ATOM_ITERM* const iterm = target.find(f.ref.port, f.ref.index);
        if (!iterm) {
          missing = std::min<std::size_t>(missing, group[k]), all_found = false;
          continue;
        }
        f.iterm = iterm;
        if (order) CDB_ATOM_ITERM_ORDER::place(*iterm, group[k]);
        if (iterm->get_source(CDB_TRAVERSE::RAW)) conflict = std::min<std::size_t>(conflict, 2 * group[k]);
        else if (iterm->is_tied_to_constant()) conflict = std::min<std::size_t>(conflict, 2 * group[k] + 1);
      }
      // A term driven by two of the group is driven twice, tied or not.
      if (!all_found || size < 2 || !find_repeats(m_fanouts.data(), group, size, repeated)) continue;
      for (std::size_t k = 0; k < size; ++k)
        if (repeated[k]) conflict = std::min<std::size_t>(conflict, 2 * group[k]);
    }
    lower(first_missing, missing);
    lower(first_conflict, conflict);
  });
  return {first_missing.load(), first_conflict.load()};
}

// Input terms are made with their atoms, so the loads of one output term lie far apart.
// Numbered again in linking order, a walk over the fan-outs in netlist order reads them
// in memory order. Finding the loads gives each its place (the term is at hand then).
// Constraint records and child netlists hold input terms by address, so designs with
// either keep the numbers they were built with; null then.
std::unique_ptr<CDB_ATOM_ITERM_ORDER> DESIGN_READER::loads_order() const {
  if (m_child_netlists || m_constraints_begun || m_fanouts.empty()) return nullptr;
  auto order = std::make_unique<CDB_ATOM_ITERM_ORDER>(m_atoms, [](std::size_t count, std::function<void(std::size_t, std::size_t)> const& body) {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 1 << 12),
                      [&](tbb::blocked_range<std::size_t> const& part) { body(part.begin(), part.end()); });
  });
  return order->is_usable() ? std::move(order) : nullptr;
}

// Links each output term's fan-outs in the stored order, output terms spread over
// several threads. Without child netlists every connection stays in the top netlist,
// and the atoms need not be read. The loads are the order's terms when there is one.
void DESIGN_READER::link_fanouts(CDB_ATOM_ITERM_ORDER const* order, std::size_t count) {
  std::size_t const runs = m_fanout_runs.size();
  bool const within = !m_child_netlists;
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, runs, 1 << 12), [&](tbb::blocked_range<std::size_t> const& part) {
    CDB_ATOM_BULK_LINKER linker;
    std::size_t const end = part.end() < runs ? m_fanout_runs[part.end()].first : count;
    std::size_t i = m_fanout_runs[part.begin()].first;
    constexpr std::size_t AHEAD = 16;
    for (std::size_t run = part.begin(); run < part.end(); ++run) {
      CDB_ATOM_OTERM& oterm = *CDB_ATOM_TERMS::oterm(m_fanout_runs[run].oterm);
      std::size_t const run_end = run + 1 < runs ? m_fanout_runs[run + 1].first : count;
      if (order) {
        linker.append_places(oterm, *order, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(run_end));
        i = run_end;
        continue;
      }
      for (; i < run_end; ++i) {
        // The terms ahead, and the atoms of those a little less far ahead, whose
        // netlists count the connection.
        if (i + AHEAD < end) __builtin_prefetch(m_fanouts[i + AHEAD].iterm, 1);
        if (within) {
          linker.append_within(oterm, *m_fanouts[i].iterm);
          continue;
        }
        if (i + AHEAD / 2 < end) m_fanouts[i + AHEAD / 2].iterm->get_atom()->prefetch_netlist();
        linker.append(oterm, *m_fanouts[i].iterm);
      }
    }
  });
}

// Connects the output terms to the input terms they drive, in the stored order. Input
// terms are looked up in atom order and then linked in file order, so the lists keep
// their order; faults are the first in file order, as if connecting one by one.
// A counting sort. Each of several threads takes a range of groups and reads every
// fan-out, so each group keeps file order without a table of counts a thread.
std::unique_ptr<std::uint32_t[]> DESIGN_READER::group_by_target(std::vector<std::uint32_t>& start) const {
  std::size_t const count = m_fanouts.size();
  std::size_t const groups = m_atoms.size() + 1;
  std::size_t const parts = std::max<std::size_t>(1, std::min(usable_threads(), count >> 12));
  auto group_of = [&](std::uint32_t i) { return std::min<std::size_t>(m_fanouts[i].ref.target, groups - 1); };
  auto first_group = [&](std::size_t part) { return groups * part / parts; };
  start.assign(groups + 1, 0);
  tbb::parallel_for(std::size_t{0}, parts, [&](std::size_t part) {
    std::size_t const low = first_group(part), high = first_group(part + 1);
    for (std::uint32_t i = 0; i < count; ++i)
      if (std::size_t const g = group_of(i); g >= low && g < high) ++start[g + 1];
  });
  for (std::size_t g = 1; g < start.size(); ++g) start[g] += start[g - 1];
  // Left uninitialised: each fan-out's place is written once below.
  auto by_target = std::make_unique_for_overwrite<std::uint32_t[]>(count);
  tbb::parallel_for(std::size_t{0}, parts, [&](std::size_t part) {
    std::size_t const low = first_group(part), high = first_group(part + 1);
    std::vector<std::uint32_t> next(start.begin() + low, start.begin() + high);
    for (std::uint32_t i = 0; i < count; ++i)
      if (std::size_t const g = group_of(i); g >= low && g < high) by_target[next[g - low]++] = i;
  });
  return by_target;
}

bool DESIGN_READER::connect() {
  mem_release_free_heap();  // the decoding's batches, before the tables below
  std::size_t const count = m_fanouts.size();
  std::vector<std::uint32_t> start;
  std::unique_ptr<std::uint32_t[]> by_target = group_by_target(start);
  std::unique_ptr<CDB_ATOM_ITERM_ORDER> const order = loads_order();
  auto const [first_missing, first_conflict] = resolve_targets(start, {by_target.get(), count}, order.get());
  if (first_missing < count)
    return fail_fanout(first_missing, m_fanouts[first_missing].ref.target >= m_atoms.size() ? "missing atom" : "missing input");
  if (first_conflict < 2 * count) {
    std::size_t const i = first_conflict / 2;
    m_fanouts[i].ref = ref_of(*m_fanouts[i].iterm);
    return fail_fanout(i, first_conflict % 2 ? "is tied to a constant and driven" : "is driven twice");
  }
  if (order) order->count_loads(std::span(start).first(m_atoms.size() + 1));
  by_target.reset();
  std::vector<std::uint32_t>().swap(start);
  // The load of fan-out i is the order's term i: the pending fan-outs go before the
  // terms move. Handing the freed tables back to the system before the link nodes are
  // made keeps the load's peak down.
  if (order) decltype(m_fanouts)().swap(m_fanouts);
  mem_release_free_heap();
  if (order) order->apply();
  link_fanouts(order.get(), count);
  return true;
}

}  // namespace khd_reader
