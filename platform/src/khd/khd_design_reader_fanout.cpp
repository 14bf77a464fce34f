// Fan-out of the design file: connections read, then made once every atom exists.
#include "khd_design_reader.h"

#include <sys/mman.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <unordered_map>
#include <vector>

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
    if (t.get_array().get(list) || khd_format::list_size(list) != 3) return fail_atom("a fan-out is [atom, input port type, index]");
    ITEMS const parts(list);
    if (!integer(parts.at[0], "a fan-out's atom", 1, std::numeric_limits<std::uint32_t>::max(), target) ||
        !port_name(parts.at[1], "a fan-out's port type", port) ||
        !integer(parts.at[2], "a fan-out's index", 0, 65535, index))
      return false;
    FANOUT_REF const ref{static_cast<std::uint32_t>(target), static_cast<std::uint16_t>(port), static_cast<std::uint16_t>(index)};
    add_fanouts(term, std::span(&ref, 1));
  }
  return true;
}

// A term's fan-outs are read together, so a run starts where the term changes.
void DESIGN_READER::add_fanouts(CDB_ATOM_OTERM const& term, std::span<FANOUT_REF const> refs) {
  if (refs.empty()) return;
  if (!m_fanout_runs.ends_with(term.get_id())) m_fanout_runs.add(term.get_id(), m_fanouts.size());
  m_fanouts.insert(m_fanouts.end(), refs.begin(), refs.end());
}

FANOUT_REF DESIGN_READER::ref_of(CDB_ATOM_ITERM const& iterm) const {
  auto const atom = std::find(m_atoms.begin(), m_atoms.end(), iterm.get_atom());
  return FANOUT_REF{static_cast<std::uint32_t>(atom - m_atoms.begin()), static_cast<std::uint16_t>(iterm.get_port_type()),
                    iterm.get_port_index()};
}

// The file id of the atom whose output term a fan-out leaves: its run's term names it.
// Only a fault asks, so the run and the atom are looked for among all.
std::uint32_t DESIGN_READER::driver_of(std::size_t fanout) const {
  CDB_ATOM_NODE const* const atom = CDB_ATOM_TERMS::oterm(m_fanout_runs.oterm(m_fanout_runs.run_of(fanout)))->get_atom();
  return static_cast<std::uint32_t>(std::find(m_atoms.begin(), m_atoms.end(), atom) - m_atoms.begin());
}

bool DESIGN_READER::fail_fanout(std::size_t fanout, FANOUT_REF const& f, std::string const& what) {
  m_atom_id = driver_of(fanout);
  m_line = m_atom_lines.line_of(m_atom_id);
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

// Whether two of a group's input terms (all of one atom, in file order) are one; if so,
// marks in `driven` each term an earlier one of the group is too. An atom's input terms
// lie side by side, three 4-byte words apart, so each marks the bit of its address in
// words (64 terms in a row mark 64 bits), and only when two mark the same bit are they
// compared.
bool find_repeats(CDB_ATOM_ITERM* const* terms, std::size_t size, std::vector<bool>& driven) {
  static_assert(sizeof(CDB_ATOM_ITERM) == 3 * alignof(CDB_ATOM_ITERM) && alignof(CDB_ATOM_ITERM) == 4);
  std::uint64_t marked = 0;
  bool shared = false;
  for (std::size_t k = 0; k < size; ++k) {
    auto const place = reinterpret_cast<std::uintptr_t>(terms[k]) / alignof(CDB_ATOM_ITERM);
    std::uint64_t const bit = std::uint64_t{1} << (place & 63);
    shared |= (marked & bit) != 0;
    marked |= bit;
  }
  if (!shared) return false;
  driven.assign(size, false);
  constexpr std::size_t FEW = 16;
  if (size <= FEW) {
    for (std::size_t k = 1; k < size; ++k)
      for (std::size_t j = 0; j < k && !driven[k]; ++j) driven[k] = terms[j] == terms[k];
    return true;
  }
  std::vector<std::pair<CDB_ATOM_ITERM*, std::size_t>> by_term(size);
  for (std::size_t k = 0; k < size; ++k) by_term[k] = {terms[k], k};
  std::sort(by_term.begin(), by_term.end());
  for (std::size_t k = 1; k < size; ++k) driven[by_term[k].second] = by_term[k].first == by_term[k - 1].first;
  return true;
}

// A pending, listed or grouped fan-out's input is its word's high half, on a processor
// that puts the low half first: one is made from another by writing the low half.
constexpr bool LOW_HALF_FIRST = std::endian::native == std::endian::little;
static_assert(offsetof(FANOUT_REF, port) == 4 && offsetof(LISTED_FANOUT, port) == 4 && offsetof(GROUPED_FANOUT, port) == 4);

LISTED_FANOUT listed_of(FANOUT_REF const& ref, std::uint16_t offset, std::uint16_t atom) {
  if constexpr (!LOW_HALF_FIRST) return LISTED_FANOUT{offset, atom, ref.port, ref.index};
  auto const word = std::bit_cast<std::uint64_t>(ref);
  return std::bit_cast<LISTED_FANOUT>(word >> 32 << 32 | std::uint64_t{atom} << 16 | offset);
}

GROUPED_FANOUT grouped_of(LISTED_FANOUT const& listed, std::uint32_t fanout) {
  if constexpr (!LOW_HALF_FIRST) return GROUPED_FANOUT{fanout, listed.port, listed.index};
  auto const word = std::bit_cast<std::uint64_t>(listed);
  return std::bit_cast<GROUPED_FANOUT>(word >> 32 << 32 | fanout);
}

// Lists the round's fan-outs of the chunk [from, to); HOLDING: some fan-outs may hold
// their term.
template <bool HOLDING>
void list_chunk(PENDING_FANOUT const* in, std::uint64_t const* held, std::size_t from, std::size_t to,
                std::uint32_t low_target, std::uint32_t targets, std::uint32_t* place, LISTED_FANOUT* out) {
  for (std::size_t i = from; i < to; ++i) {
    if (HOLDING && (held[i / 64] >> (i % 64) & 1)) continue;
    if (std::uint32_t const offset = in[i].ref.target - low_target; offset < targets)
      out[place[offset / FANOUT_BUCKETS::ATOMS]++] =
          listed_of(in[i].ref, static_cast<std::uint16_t>(i - from), static_cast<std::uint16_t>(offset % FANOUT_BUCKETS::ATOMS));
  }
}

// Applies the advice to the whole pages of [begin, end); answers where those pages end
// (begin when there are none).
void const* advise_pages(void const* begin, void const* end, int advice) {
  static auto const page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  auto const first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
  auto const last = reinterpret_cast<std::uintptr_t>(end) & ~(page - 1);
  if (first >= last) return begin;
  ::madvise(reinterpret_cast<void*>(first), last - first, advice);
  return reinterpret_cast<void const*>(last);
}

// Gives back the pages of a list read once, in order, as the reading passes them: a
// call a megabyte or so.
class SPENT_PAGES {
 public:
  explicit SPENT_PAGES(void const* begin) : m_kept(static_cast<std::byte const*>(begin)) {}
  void read_up_to(void const* end, bool last = false) {
    auto const* const at = static_cast<std::byte const*>(end);
    if (last || at - m_kept >= STEP) m_kept = static_cast<std::byte const*>(advise_pages(m_kept, at, MADV_DONTNEED));
  }

 private:
  static constexpr std::ptrdiff_t STEP = std::ptrdiff_t{1} << 20;
  std::byte const* m_kept;
};

// Counts the fan-outs [from, to) by bucket of target atoms; answers the first to an atom
// past `atoms` (`to` when there is none).
std::size_t count_chunk(PENDING_FANOUT const* in, std::size_t from, std::size_t to, std::size_t atoms,
                        std::uint32_t* counts) {
  std::size_t missing = to;
  for (std::size_t i = from; i < to; ++i) {
    std::uint32_t const target = in[i].ref.target;
    if (target < atoms) ++counts[target / FANOUT_BUCKETS::ATOMS];
    else missing = std::min(missing, i);
  }
  return missing;
}

void mark_held(std::uint64_t* held, std::size_t i) {
  std::atomic_ref(held[i / 64]).fetch_or(std::uint64_t{1} << (i % 64), std::memory_order_relaxed);
}

}  // namespace

void group_bucket(std::span<LISTED_FANOUT const> listed, FANOUT_BUCKETS const& buckets, std::size_t b,
                  std::size_t atoms, BUCKET_GROUPS& groups) {
  static_assert(FANOUT_BUCKETS::ATOMS <= std::numeric_limits<std::uint16_t>::max() + std::size_t{1});
  static_assert(FANOUT_BUCKETS::CHUNK <= std::numeric_limits<std::uint16_t>::max() + std::size_t{1});
  groups.end.assign(atoms + 1, 0);
  for (LISTED_FANOUT const& f : listed) ++groups.end[f.atom + 1];
  for (std::size_t a = 1; a <= atoms; ++a) groups.end[a] += groups.end[a - 1];
  groups.by_target.resize(listed.size());
  LISTED_FANOUT const* f = listed.data();
  for (std::size_t c = 0; c < buckets.chunks; ++c) {
    auto const base = static_cast<std::uint32_t>(c * FANOUT_BUCKETS::CHUNK);
    for (LISTED_FANOUT const* const end = f + buckets.counts[c * buckets.buckets + b]; f < end; ++f)
      groups.by_target[groups.end[f->atom]++] = grouped_of(*f, base + f->offset);
  }
  groups.end.pop_back();
}

// Finds the input terms of one atom's fan-outs (`group`, in file order), lowering the
// scratch's first faults as resolve_targets answers them. A term found takes its
// fan-out's place in the order when there is one; else the fan-out holds it.
void DESIGN_READER::resolve_group(std::uint32_t target, std::span<GROUPED_FANOUT const> group,
                                  CDB_ATOM_ITERM_ORDER const* order, BUCKET_SCRATCH& scratch) {
  CDB_ATOM_NODE::ITERM_FINDER const finder(*m_atoms[target]);
  if (scratch.found.size() < group.size()) scratch.found.resize(group.size());
  CDB_ATOM_ITERM** const found = scratch.found.data();
  FANOUT_FAULT& conflict = scratch.conflict;
  bool all_found = true;
  for (std::size_t k = 0; k < group.size(); ++k) {
    std::uint32_t const i = group[k].fanout;
    CDB_ATOM_ITERM* const iterm = found[k] = finder.find(group[k].port, group[k].index);
    if (!iterm) {
      scratch.missing.lower({i, FANOUT_REF{target, group[k].port, group[k].index}, nullptr}), all_found = false;
      continue;
    }
    // An order is only made over input terms without a source.
    if (order) CDB_ATOM_ITERM_ORDER::place(*iterm, i);
    else {
      m_fanouts[i].iterm = iterm;
      mark_held(scratch.held, i);
    }
    if (!order && iterm->get_source(CDB_TRAVERSE::RAW)) conflict.lower({2 * std::size_t{i}, {}, iterm});
    else if (iterm->is_tied_to_constant()) conflict.lower({2 * std::size_t{i} + 1, {}, iterm});
  }
  // A term driven by two of the group is driven twice, tied or not.
  if (!all_found || group.size() < 2 || !find_repeats(found, group.size(), scratch.repeated)) return;
  for (std::size_t k = 0; k < group.size(); ++k)
    if (scratch.repeated[k]) conflict.lower({2 * std::size_t{group[k].fanout}, {}, found[k]});
}

// Counts the fan-outs by chunk of the list and bucket of target atoms, on several
// threads; answers the first fan-out to an atom the design does not have.
FANOUT_FAULT DESIGN_READER::count_buckets(FANOUT_BUCKETS& buckets) const {
  std::size_t const count = m_fanouts.size(), atoms = m_atoms.size();
  buckets.buckets = (atoms + FANOUT_BUCKETS::ATOMS - 1) / FANOUT_BUCKETS::ATOMS;
  buckets.chunks = FANOUT_BUCKETS::chunks_for(count);
  buckets.counts.assign(buckets.chunks * buckets.buckets, 0);
  std::atomic<std::size_t> first_missing = count;
  tbb::parallel_for(std::size_t{0}, buckets.chunks, [&](std::size_t chunk) {
    auto const [low, high] = buckets.fanouts_of(chunk, count);
    std::size_t const missing =
        count_chunk(m_fanouts.data(), low, high, atoms, buckets.counts.data() + chunk * buckets.buckets);
    if (missing < high) lower(first_missing, missing);
  });
  FANOUT_FAULT missing;
  if (first_missing < count) missing = FANOUT_FAULT{first_missing, m_fanouts[first_missing].ref, nullptr};
  return missing;
}

std::vector<std::size_t> list_fanout_round(std::span<PENDING_FANOUT const> fanouts, std::uint64_t const* held,
                                           FANOUT_BUCKETS const& buckets, std::size_t atoms, std::size_t low,
                                           std::size_t high, FANOUT_LIST& listed, bool spent) {
  std::size_t const width = high - low;
  std::vector<std::uint32_t> next(buckets.chunks * width);  // by chunk, then bucket
  std::vector<std::size_t> first(width + 1, 0);
  std::size_t at = 0;
  for (std::size_t b = 0; b < width; ++b) {
    first[b] = at;
    for (std::size_t c = 0; c < buckets.chunks; ++c)
      next[c * width + b] = static_cast<std::uint32_t>(at), at += buckets.counts[c * buckets.buckets + low + b];
  }
  first[width] = at;
  listed.resize(at);
  // The round's targets are `reach` atoms from `bottom` on: one compare of the difference tells.
  auto const bottom = static_cast<std::uint32_t>(low * FANOUT_BUCKETS::ATOMS);
  auto const reach = static_cast<std::uint32_t>(std::min(atoms, high * FANOUT_BUCKETS::ATOMS) - bottom);
  // A bucket's list holds the chunks' parts in turn: the threads take neighbouring
  // chunks a step at a time, so that the pages they write in each bucket are few and
  // filled soon.
  std::size_t const step = usable_threads();
  for (std::size_t begin = 0; begin < buckets.chunks; begin += step)
    tbb::parallel_for(begin, std::min(begin + step, buckets.chunks), [&](std::size_t chunk) {
      auto const [from, to] = buckets.fanouts_of(chunk, fanouts.size());
      std::uint32_t* const place = next.data() + chunk * width;
      if (held) list_chunk<true>(fanouts.data(), held, from, to, bottom, reach, place, listed.data());
      else list_chunk<false>(fanouts.data(), held, from, to, bottom, reach, place, listed.data());
      if (spent) advise_pages(fanouts.data() + from, fanouts.data() + to, MADV_DONTNEED);
    });
  return first;
}

// Groups bucket b's fan-outs (`listed`) by atom and finds their input terms; notes each
// atom's count of fan-outs in loads_before, after the atom.
void DESIGN_READER::resolve_bucket(FANOUT_BUCKETS const& buckets, std::size_t b, std::span<LISTED_FANOUT const> listed,
                                   CDB_ATOM_ITERM_ORDER const* order, LOADS_BEFORE& loads_before,
                                   BUCKET_SCRATCH& scratch) {
  std::size_t const first_atom = b * FANOUT_BUCKETS::ATOMS, size = std::min(FANOUT_BUCKETS::ATOMS, m_atoms.size() - first_atom);
  BUCKET_GROUPS& groups = scratch.groups;
  group_bucket(listed, buckets, b, size, groups);
  // The atoms ahead, then their slot runs; without an order, the fan-outs ahead that
  // will hold their terms.
  constexpr std::size_t ATOMS_AHEAD = 8, SLOTS_AHEAD = 4, FANOUTS_AHEAD = 16;
  CDB_ATOM_NODE* const* const atoms = m_atoms.data() + first_atom;
  for (std::size_t a = 0, begin = 0, ahead = 0; a < size; begin = groups.end[a++]) {
    if (a + ATOMS_AHEAD < size) __builtin_prefetch(atoms[a + ATOMS_AHEAD]);
    if (a + SLOTS_AHEAD < size && atoms[a + SLOTS_AHEAD]) atoms[a + SLOTS_AHEAD]->prefetch_slots();
    std::size_t const fanouts_until = std::min<std::size_t>(groups.end[a] + FANOUTS_AHEAD, listed.size());
    for (; !order && ahead < fanouts_until; ++ahead) __builtin_prefetch(&m_fanouts[groups.by_target[ahead].fanout], 1);
    loads_before[first_atom + a + 1] = groups.end[a] - static_cast<std::uint32_t>(begin);
    if (groups.end[a] > begin)
      resolve_group(static_cast<std::uint32_t>(first_atom + a),
                    std::span(groups.by_target).subspan(begin, groups.end[a] - begin), order, scratch);
  }
}

// Finds the input term of each fan-out, atom by atom (which follows memory), on several
// threads where the thread limit allows. The fan-outs are listed by bucket of target
// atoms a round of buckets at a time and grouped by atom a bucket at a time. Without an
// order of the loads the pending fan-outs are kept (those found hold their terms), and
// a round lists at most FANOUT_BUCKETS::ROUND of them; with one they are not read once
// listed, so one round lists them all, giving back their pages as it lists them and its
// own as it finds the terms. Answers the first fan-out in file order whose atom or term
// is missing, and the first whose term is driven already or tied to a constant. A term
// found takes its fan-out's place in the order when there is one; else the fan-out
// holds it from then on. loads_before[a] is the count of fan-outs to atoms before a.
std::pair<FANOUT_FAULT, FANOUT_FAULT> DESIGN_READER::resolve_targets(LOADS_BEFORE& loads_before,
                                                                     CDB_ATOM_ITERM_ORDER const* order) {
  std::size_t const count = m_fanouts.size();
  bool const spent = order != nullptr;
  FANOUT_BUCKETS buckets;
  if (spent) buckets.round = std::numeric_limits<std::size_t>::max();
  FANOUT_FAULT missing = count_buckets(buckets), conflict;
  loads_before.resize(m_atoms.size() + 1);
  loads_before[0] = 0;
  FANOUT_LIST listed;
  listed.reserve(buckets.largest_round());  // grown once, never copied
  // Read once, the list is given back page by page: small pages, touched as written.
  if (spent) advise_pages(listed.data(), listed.data() + listed.capacity(), MADV_NOHUGEPAGE);
  std::vector<std::uint64_t> held(order ? 0 : (count + 63) / 64);
  std::mutex first_faults;
  for (std::size_t low = 0; low < buckets.buckets;) {
    std::size_t const high = buckets.round_end(low);
    std::vector<std::size_t> const first =
        list_fanout_round(m_fanouts, order ? nullptr : held.data(), buckets, m_atoms.size(), low, high, listed, spent);
    tbb::parallel_for(tbb::blocked_range<std::size_t>(low, high, 1), [&](tbb::blocked_range<std::size_t> const& part) {
      BUCKET_SCRATCH scratch;
      scratch.held = held.data();
      SPENT_PAGES read(listed.data() + first[part.begin() - low]);
      for (std::size_t b = part.begin(); b < part.end(); ++b) {
        resolve_bucket(buckets, b, std::span(listed).subspan(first[b - low], first[b - low + 1] - first[b - low]), order,
                       loads_before, scratch);
        if (spent) read.read_up_to(listed.data() + first[b - low + 1], b + 1 == part.end());
      }
      std::lock_guard const lock(first_faults);
      missing.lower(scratch.missing);
      conflict.lower(scratch.conflict);
    });
    low = high;
  }
  std::partial_sum(loads_before.begin(), loads_before.end(), loads_before.begin());
  return {missing, conflict};
}

// Input terms are made with their atoms, so the loads of one output term lie far apart.
// Numbered again in linking order, a walk over the fan-outs in netlist order reads them
// in memory order. Finding the loads gives each its place (the term is at hand then).
// Constraint records and child netlists hold input terms by address, so designs with
// either keep the numbers they were built with; null then.
std::unique_ptr<CDB_ATOM_ITERM_ORDER> DESIGN_READER::loads_order() const {
  if (m_child_netlists || m_constraints_begun || m_fanouts.empty()) return nullptr;
  // The ranges count blocks of atoms as well as terms: parts of a 64th of the range
  // (of 1024 to 4096) keep the threads busy on a small design, not woken for a tiny one.
  auto order = std::make_unique<CDB_ATOM_ITERM_ORDER>(m_atoms, [](std::size_t count, std::function<void(std::size_t, std::size_t)> const& body) {
    std::size_t const grain = std::clamp<std::size_t>(count / 64, 1024, std::size_t{1} << 12);
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, grain),
                      [&](tbb::blocked_range<std::size_t> const& part) { body(part.begin(), part.end()); });
  });
  return order->is_usable() ? std::move(order) : nullptr;
}

// Links each output term's fan-outs in the stored order, output terms spread over
// several threads. Without child netlists every connection stays in the top netlist,
// and the atoms need not be read. The loads are the order's terms when there is one.
void DESIGN_READER::link_fanouts(CDB_ATOM_ITERM_ORDER const* order, std::size_t count) {
  std::vector<std::size_t> const block_starts = m_fanout_runs.block_starts();
  std::size_t const runs = m_fanout_runs.size();
  bool const within = !m_child_netlists;
  tbb::parallel_for(std::size_t{0}, block_starts.size(), [&](std::size_t block) {
    CDB_ATOM_BULK_LINKER linker;
    std::size_t const end = block + 1 < block_starts.size() ? block_starts[block + 1] : count;
    std::size_t i = block_starts[block];
    FANOUT_RUNS::NEXT_STARTS next_starts(m_fanout_runs, i, count);
    constexpr std::size_t AHEAD = 16;
    for (std::size_t run = block * FANOUT_RUNS::BLOCK; run < std::min(runs, (block + 1) * FANOUT_RUNS::BLOCK); ++run) {
      CDB_ATOM_OTERM& oterm = *CDB_ATOM_TERMS::oterm(m_fanout_runs.oterm(run));
      std::size_t const run_end = next_starts.next();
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
bool DESIGN_READER::connect() {
  // The decoding's batches go back to the system on another thread while the loads are
  // found (some 2 ms of a 100k-atom load; handing it on costs a tiny design more than it
  // saves): the tables below are mapped apart from the heap, and the terms move once it
  // is done.
  constexpr std::size_t RELEASED_ALONGSIDE = std::size_t{1} << 16;  // fan-outs
  tbb::task_group releasing;
  if (m_fanouts.size() < RELEASED_ALONGSIDE) mem_release_free_heap();
  else releasing.run(mem_release_free_heap);
  std::size_t const count = m_fanouts.size();
  std::unique_ptr<CDB_ATOM_ITERM_ORDER> const order = loads_order();
  LOADS_BEFORE loads_before;
  auto const [missing, conflict] = resolve_targets(loads_before, order.get());
  releasing.wait();
  if (missing.is_found())
    return fail_fanout(missing.key, missing.ref, missing.ref.target >= m_atoms.size() ? "missing atom" : "missing input");
  if (conflict.is_found())
    return fail_fanout(conflict.key / 2, ref_of(*conflict.term),
                       conflict.key % 2 ? "is tied to a constant and driven" : "is driven twice");
  if (order) order->count_loads(loads_before);
  LOADS_BEFORE().swap(loads_before);
  if (!m_child_netlists) m_atom_lines.release();  // no fault is left to place
  // The load of fan-out i is the order's term i: the pending fan-outs go before the
  // terms move. Handing the freed tables back to the system before the link nodes are
  // made keeps the load's peak down.
  if (order) decltype(m_fanouts)().swap(m_fanouts);
  mem_release_free_heap();
  if (order) order->apply();
  link_fanouts(order.get(), count);
  if (!m_child_netlists) return true;
  bool const ok = check_boundary_loops();
  m_atom_lines.release();
  return ok;
}

namespace {
// The boundary input terms of an atom: a box's inputs that a port atom stands for, and
// the inside input of a port atom that stands for a box output.
template <class VISIT>
void for_each_boundary_iterm(CDB_ATOM_NODE const& atom, VISIT visit) {
  if (CDB_ATOM_BLACKBOX const* box = atom.as_blackbox()) {
    for (CDB_ATOM_ITERM const* iterm : atom.citerms())
      if (box->get_port_atom(iterm)) visit(*iterm);
  } else if (CDB_ATOM_BOUNDARY_PORT const* port = atom.as_boundary_port(); port && port->get_box_oterm()) {
    if (CDB_ATOM_ITERM const* inside = port->get_inside_iterm()) visit(*inside);
  }
}

// The boundary term the flattened source walk reaches next from this one: the boundary
// on the other side of its driver; null at a leaf driver or no driver.
CDB_ATOM_ITERM const* next_boundary(CDB_ATOM_ITERM const& boundary) {
  CDB_ATOM_OTERM const* driver = boundary.get_source(CDB_TRAVERSE::RAW);
  return driver ? cdb_hier_get_equivalent_iterm(driver) : nullptr;
}
}  // namespace

// Each boundary term leads to at most one next, so the walks form chains that end or
// run into a loop; each term is walked once.
bool DESIGN_READER::check_boundary_loops() {
  enum : std::uint8_t { WALKING = 1, DONE = 2 };
  std::unordered_map<CDB_ATOM_ITERM const*, std::uint8_t> state;
  std::vector<CDB_ATOM_ITERM const*> path;
  for (CDB_ATOM_NODE const* atom : m_atoms) {
    if (!atom) continue;
    bool ok = true;
    for_each_boundary_iterm(*atom, [&](CDB_ATOM_ITERM const& start) {
      for (CDB_ATOM_ITERM const* t = &start; ok && t; t = next_boundary(*t)) {
        std::uint8_t& seen = state[t];
        if (seen == WALKING) ok = fail_boundary_loop(*t);
        if (seen != 0) break;
        seen = WALKING;
        path.push_back(t);
      }
      for (CDB_ATOM_ITERM const* t : path) state[t] = DONE;
      path.clear();
    });
    if (!ok) return false;
  }
  return true;
}

bool DESIGN_READER::fail_boundary_loop(CDB_ATOM_ITERM const& boundary) {
  CDB_ATOM_NODE const* driver = boundary.get_source(CDB_TRAVERSE::RAW)->get_atom();
  m_atom_id = static_cast<std::uint32_t>(std::find(m_atoms.begin(), m_atoms.end(), driver) - m_atoms.begin());
  m_line = m_atom_lines.line_of(m_atom_id);
  FANOUT_REF const input = ref_of(boundary);
  return fail_atom("an output drives input " + std::string(dsym_enum_to_string(static_cast<DB_INPUT_PORT_TYPE>(input.port))) +
                   "[" + std::to_string(input.index) + "] of atom " + std::to_string(input.target) +
                   ", which drives that output again through hierarchy ports: a loop without a driver");
}

}  // namespace khd_reader
