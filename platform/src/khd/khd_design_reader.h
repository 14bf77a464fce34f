#pragma once
// The design-file reader, private to khd. Its parts live in one file each: records
// (khd_design_reader.cpp), the netlist's lines (khd_design_reader_lines.cpp), atom
// records decoded ahead (khd_design_reader_decode.cpp, scanned first in
// khd_design_reader_scan.cpp), values (khd_design_reader_values.cpp), atoms and their
// terms (khd_design_reader_atoms.cpp) and fan-out (khd_design_reader_fanout.cpp).
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include <simdjson.h>
#include <tbb/task_group.h>

#include "cdb/cdb_atom_bulk_build.h"
#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "dsym/dsym.h"
#include "khd/khd_design_file.h"
#include "khd/khd_file_io.h"
#include "khd_design_constraints.h"
#include "khd_design_format.h"
#include "ksym_sys.h"
#include "ktl_dense_hash_sys.h"
#include "mem/mem_large_allocator.h"

class CDB_ATOM_ITERM_ORDER;

namespace khd_reader {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

// A connection read, made once every atom exists: the input it names, then, once
// found, that input term in its place (unless the loads are ordered, which places the
// terms instead). Its atom record (for messages) is found from its place in the list,
// its output term from the run it is in.
struct FANOUT_REF {
  std::uint32_t target;
  std::uint16_t port;
  std::uint16_t index;
  bool operator==(FANOUT_REF const&) const = default;
};
union PENDING_FANOUT {
  PENDING_FANOUT() = default;
  PENDING_FANOUT(FANOUT_REF r) : ref(r) {}  // NOLINT: the fan-outs of a record go in as read
  FANOUT_REF ref;
  CDB_ATOM_ITERM* iterm;
};
static_assert(sizeof(PENDING_FANOUT) == 8);
// The runs of fan-outs, one an output term read, in file order: each run's output term
// (its number, CDB_ATOM_TERMS) and a bit a fan-out, set where a run starts. A run goes
// from its start up to the next run's.
class FANOUT_RUNS {
 public:
  // Runs are taken a block at a time.
  static constexpr std::size_t BLOCK = std::size_t{1} << 12;
  void reserve(std::size_t runs, std::size_t fanouts) {
    m_oterms.reserve(runs);
    m_starts.reserve((fanouts + 63) / 64);
  }
  std::size_t size() const { return m_oterms.size(); }
  bool ends_with(std::uint32_t oterm) const { return !m_oterms.empty() && m_oterms.back() == oterm; }
  // A run of the output term starting at fan-out `first`, after every run kept.
  void add(std::uint32_t oterm, std::size_t first) {
    m_oterms.push_back(oterm);
    if (first / 64 >= m_starts.size()) m_starts.resize(first / 64 + 1, 0);
    m_starts[first / 64] |= std::uint64_t{1} << (first % 64);
  }
  std::uint32_t oterm(std::size_t run) const { return m_oterms[run]; }
  // The starts of the runs after the one starting at `start`, one a call, then `count`
  // (the fan-outs') once past the last.
  class NEXT_STARTS {
   public:
    NEXT_STARTS(FANOUT_RUNS const& runs, std::size_t start, std::size_t count)
        : m_words(runs.m_starts), m_word(start / 64), m_bits(m_words[m_word] & (~std::uint64_t{1} << (start % 64))),
          m_count(count) {}
    std::size_t next() {
      while (m_bits == 0) {
        if (++m_word >= m_words.size()) return m_count;
        m_bits = m_words[m_word];
      }
      std::size_t const at = m_word * 64 + static_cast<std::size_t>(std::countr_zero(m_bits));
      m_bits &= m_bits - 1;
      return at;
    }

   private:
    std::span<std::uint64_t const> m_words;
    std::size_t m_word;
    std::uint64_t m_bits;
    std::size_t m_count;
  };
  // The run the fan-out is in (one of the runs'); reads the bits up to it.
  std::size_t run_of(std::size_t fanout) const {
    std::size_t const words = std::min(fanout / 64, m_starts.size());
    std::size_t starts = 0;
    for (std::size_t word = 0; word < words; ++word) starts += static_cast<std::size_t>(std::popcount(m_starts[word]));
    if (words < m_starts.size()) {
      std::uint64_t const upto = fanout % 64 == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << (fanout % 64)) - 1;
      starts += static_cast<std::size_t>(std::popcount(m_starts[words] & upto));
    }
    return starts - 1;
  }
  // The start of the first run of each block of BLOCK runs.
  std::vector<std::size_t> block_starts() const {
    std::vector<std::size_t> starts;
    std::size_t run = 0;
    for (std::size_t word = 0; word < m_starts.size(); ++word)
      for (std::uint64_t bits = m_starts[word]; bits != 0; bits &= bits - 1, ++run)
        if (run % BLOCK == 0) starts.push_back(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    return starts;
  }

 private:
  std::vector<std::uint32_t, MEM_LARGE_ALLOCATOR<std::uint32_t>> m_oterms;
  std::vector<std::uint64_t, MEM_LARGE_ALLOCATOR<std::uint64_t>> m_starts;
};
// The fan-outs counted by chunk of their list (CHUNK of them in file order a chunk, so
// that 16 bits tell a chunk's fan-outs apart) and by bucket of target atoms (ATOMS file
// ids a bucket), for grouping them by target a round of buckets at a time.
struct FANOUT_BUCKETS {
  static constexpr std::size_t ATOMS = std::size_t{1} << 12;
  static constexpr std::size_t CHUNK = std::size_t{1} << 16;
  // The most fan-outs a round lists while the pending fan-outs are kept, unless one
  // bucket holds more.
  static constexpr std::size_t ROUND = std::size_t{1} << 20;
  std::size_t chunks = 0, buckets = 0;
  std::size_t round = ROUND;  // the most fan-outs a round lists
  std::vector<std::uint32_t> counts;  // by chunk, then bucket

  static std::size_t chunks_for(std::size_t count) { return std::max<std::size_t>(1, (count + CHUNK - 1) / CHUNK); }
  static std::pair<std::size_t, std::size_t> fanouts_of(std::size_t chunk, std::size_t count) {
    return {std::min(count, chunk * CHUNK), std::min(count, (chunk + 1) * CHUNK)};
  }
  std::size_t fanouts_in(std::size_t bucket) const {
    std::size_t n = 0;
    for (std::size_t c = 0; c < chunks; ++c) n += counts[c * buckets + bucket];
    return n;
  }
  // The most fan-outs any round lists.
  std::size_t largest_round() const {
    std::size_t largest = 0;
    for (std::size_t low = 0, high = 0; low < buckets; low = high) {
      high = round_end(low);
      std::size_t held = 0;
      for (std::size_t b = low; b < high; ++b) held += fanouts_in(b);
      largest = std::max(largest, held);
    }
    return largest;
  }
  // The end of the round that starts at bucket `low`.
  std::size_t round_end(std::size_t low) const {
    std::size_t high = low + 1;
    for (std::size_t held = fanouts_in(low); high < buckets; ++high) {
      held += fanouts_in(high);
      if (held > round) break;
    }
    return high;
  }
};
// A fan-out listed by bucket of target atoms: its place in its chunk, its target (the
// bucket's atom) and the input it names, copied while the list is read in order, so
// that grouping and finding the terms read only the bucket's own list. A bucket's list
// holds each chunk's fan-outs in turn.
struct LISTED_FANOUT {
  std::uint16_t offset;
  std::uint16_t atom;
  std::uint16_t port;
  std::uint16_t index;
};
static_assert(sizeof(LISTED_FANOUT) == 8);
// Growing the list leaves its entries unwritten: the threads listing a round write each
// once, so its pages are first touched on those threads, not zeroed on the caller's.
template <class T>
struct UNWRITTEN_ALLOCATOR : MEM_LARGE_ALLOCATOR<T> {
  using MEM_LARGE_ALLOCATOR<T>::MEM_LARGE_ALLOCATOR;
  template <class U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
};
using FANOUT_LIST = std::vector<LISTED_FANOUT, UNWRITTEN_ALLOCATOR<LISTED_FANOUT>>;
// The count of fan-outs to the atoms before each atom: each entry is written once, as
// its bucket is looked up.
using LOADS_BEFORE = std::vector<std::uint32_t, UNWRITTEN_ALLOCATOR<std::uint32_t>>;
// Lists the fan-outs to the buckets [low, high) in `listed`, bucket by bucket, each in
// file order; answers where each bucket's list starts, and its end last. Without an
// order of the loads a fan-out found in an earlier round holds its term where its
// reference was: `held` marks those (a bit a fan-out; null when none can be). When
// `spent`, the pages of each chunk of fan-outs go back to the system once it is listed.
std::vector<std::size_t> list_fanout_round(std::span<PENDING_FANOUT const> fanouts, std::uint64_t const* held,
                                           FANOUT_BUCKETS const& buckets, std::size_t atoms, std::size_t low,
                                           std::size_t high, FANOUT_LIST& listed, bool spent = false);
// A fan-out of a bucket grouped by target: its place in the list and its input.
struct GROUPED_FANOUT {
  std::uint32_t fanout;
  std::uint16_t port;
  std::uint16_t index;
};
// The fan-outs a bucket of target atoms holds, grouped by target atom, each group in
// file order: group k (the bucket's k-th atom) is by_target[end[k - 1]] up to end[k]
// (from 0 for the first).
struct BUCKET_GROUPS {
  std::vector<std::uint32_t> end;
  std::vector<GROUPED_FANOUT> by_target;
};
// Groups bucket b's fan-outs (`listed`, as list_fanout_round lists them) by target atom
// among the bucket's `atoms`: a counting sort, which stays in the cache.
void group_bucket(std::span<LISTED_FANOUT const> listed, FANOUT_BUCKETS const& buckets, std::size_t b,
                  std::size_t atoms, BUCKET_GROUPS& groups);
// The first fault of a kind found in file order: its key (the fan-out's place; for a
// term driven twice or tied, twice it, plus one when tied), the input the fan-out
// names and, for a term driven twice or tied, that term.
struct FANOUT_FAULT {
  std::size_t key = std::numeric_limits<std::size_t>::max();
  FANOUT_REF ref{};
  CDB_ATOM_ITERM const* term = nullptr;
  bool is_found() const { return key != std::numeric_limits<std::size_t>::max(); }
  void lower(FANOUT_FAULT const& other) {
    if (other.key < key) *this = other;
  }
};
// A thread's room for looking up buckets, and the first faults it found (as
// DESIGN_READER::resolve_targets answers them).
struct BUCKET_SCRATCH {
  FANOUT_FAULT missing, conflict;
  BUCKET_GROUPS groups;
  std::vector<bool> repeated;
  std::vector<CDB_ATOM_ITERM*> found;  // a group's input terms
  std::uint64_t* held = nullptr;  // without an order: a bit a fan-out, set once it holds its term
};
#define DB_INPUT_PORT_TYPE_BOUND(bound) static_assert((bound) <= std::numeric_limits<std::uint16_t>::max());
#include "db_input_port_type.def"

// A member that may be absent.
struct FIELD {
  element e;
  bool set = false;
  bool is_valid() const { return set; }
};

// The members of an atom record, looked up once.
struct ATOM_FIELDS {
  FIELD atom, type, in_box, box_input, box_output, name, child, flags, hidden, locked, bits, location,
      implementation, marks, params, named_params, in, out;
};

constexpr int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The first elements of a short list (indexing a list walks it from the start).
struct ITEMS {
  static constexpr std::size_t MOST = 4;
  element at[MOST];
  ITEMS() = default;
  explicit ITEMS(array list) {
    std::size_t i = 0;
    for (element e : list) {
      if (i == MOST) break;
      at[i++] = e;
    }
  }
};

// Port types by name: the named rows of a port-type table in a flat hash table, made
// once and only read after, so threads share it. Other texts (port numbers) are
// looked up by their enumeration.
template <class E>
class PORT_NAMES {
 public:
  static PORT_NAMES const& table();
  // The port type, or the enumeration's bound (none()) for a text that names none.
  E find(std::string_view name) const;
  E none() const { return m_none; }

 private:
  using KEY = khd_format::NAME_KEY;
  struct SLOT {
    KEY key{std::string_view()};
    std::string_view name;
    E value{};
  };
  explicit PORT_NAMES(std::vector<std::pair<E, std::string_view>> const& rows);

  std::vector<SLOT> m_slots;
  std::size_t m_mask = 0;
  E m_none = dsym_get_max_enum<E>();
};

template <>
PORT_NAMES<DB_INPUT_PORT_TYPE> const& PORT_NAMES<DB_INPUT_PORT_TYPE>::table();
template <>
PORT_NAMES<DB_OUTPUT_PORT_TYPE> const& PORT_NAMES<DB_OUTPUT_PORT_TYPE>::table();

template <class E>
inline E PORT_NAMES<E>::find(std::string_view name) const {
  if (!name.empty()) {
    KEY const key(name);
    for (std::size_t slot = key.hash() & m_mask; !m_slots[slot].name.empty(); slot = (slot + 1) & m_mask)
      if (key.names(m_slots[slot].key, m_slots[slot].name, name)) return m_slots[slot].value;
  }
  return dsym_string_to_enum<E>(name).value_or(m_none);
}

// Atom records decoded ahead of building, on any thread: what a well-formed record of
// the common shape holds, checked as the reader checks it, so that building needs
// neither its JSON nor any of its messages but those that depend on what is built.
// A record of another shape, or with a fault, is built from its text.
struct DECODED_TERM {
  // Attributes given (SET_*) and the values of the flags among them (the same bits).
  enum : std::uint16_t {
    SET_USAGE = 1, SET_INVERTED = 2, SET_CONSTANT = 4, SET_DELAY_CHAIN = 8, SET_GLOBAL = 16, SET_HIDDEN = 32,
    SET_SPECIAL = 64, SET_NAME_ID = 128, SET_PRIMARY = 256, SET_OBSERVABLE = 512, SET_ROUTING = 1024, SET_FANOUT = 2048
  };
  std::uint16_t port = 0;
  std::uint16_t index = 0;
  std::uint16_t usage = 0;
  std::uint16_t set = 0;
  std::uint16_t flags = 0;
  std::int16_t delay_chain_index = -1;
  std::uint8_t delay_chain_type = 0;
  std::int8_t global = 0;
  std::uint16_t slot = CDB_ATOM_TERM_PLACE::FIND;  // in its atom type's port map (place_terms)
  std::uint32_t name_id = 0;
  // An output's fan-outs and routing elements, in the batch.
  std::uint32_t first_fanout = 0, fanouts = 0;
  std::uint32_t first_routing = 0, routing = 0;
  bool operator==(DECODED_TERM const&) const = default;
};

struct DECODED_PARAM {
  CGA_PARAM_DEF const* def = nullptr;
  std::uint64_t value = 0;       // a number, a flag, an enumerated value or a mask
  std::uint32_t text = 0;        // the key, then a text value, in the batch's texts
  std::uint16_t key_size = 0;
  std::uint16_t lut_inputs = 0;
  std::uint32_t text_size = 0;
  bool operator==(DECODED_PARAM const&) const = default;
};

struct DECODED_ATOM {
  WYS_ATOM_TYPE_INFO const* primitive = nullptr;
  std::uint32_t id = 0;
  std::uint32_t name = 0;  // in the batch's texts
  std::uint32_t name_size = 0;
  // The path's parent part, before its last separator (empty for a name at the top), and
  // the hashes of that part and of the short name after it (hash_names).
  std::uint32_t parent_size = 0;
  std::uint64_t parent_hash = 0, short_name_hash = 0;
  bool named = false;
  bool located = false;
  bool locked = false;
  std::int8_t hidden = -1;  // not given
  std::int32_t location_element = 0;
  std::int32_t location_index = 0;
  std::int32_t register_kind = 0;  // not given
  std::uint32_t first_param = 0, params = 0;
  std::uint32_t first_iterm = 0, iterms = 0;
  std::uint32_t first_oterm = 0, oterms = 0;
  bool operator==(DECODED_ATOM const&) const = default;
};

// A non-blank line of a batch.
struct DECODED_LINE {
  std::string_view text;    // without its line end
  std::size_t next = 0;     // where the text after it starts
  std::uint32_t number = 0; // within the batch, from 1
  bool complete = true;     // it ends with a line end
  bool decoded = false;     // an atom record in `atoms`; otherwise built from its text
  std::uint32_t atom = 0;
  bool operator==(DECODED_LINE const&) const = default;
};

// A run of the netlist's lines, cut at line ends, and what decoding made of them.
struct LINE_BATCH {
  std::size_t begin = 0, end = 0;
  std::uint32_t lines = 0;  // blank ones included
  std::vector<DECODED_LINE> records;
  std::vector<DECODED_ATOM> atoms;
  std::vector<DECODED_PARAM> params;
  std::vector<DECODED_TERM> terms;
  std::vector<FANOUT_REF> fanouts;
  std::vector<std::uint32_t> routing;
  std::string texts;
  // Building: the terms made for the decoded terms (by their place in `terms`), and the
  // decoded atoms built, of which the first `finished` are finished too.
  std::vector<CDB_ATOM_ITERM*> made_iterms;
  std::vector<CDB_ATOM_OTERM*> made_oterms;
  std::uint32_t built = 0, finished = 0;
  // Built in bulk (builds_in_bulk): what was taken in file order for its atoms (`taken`
  // of them, the first `complete` with their parameters and terms, a fault stopping the
  // rest), by atom and by decoded term; then the atoms made on another thread, and the
  // parameter at which the store refused one, if it did.
  static constexpr std::uint32_t NONE = ~std::uint32_t{0};
  bool bulk = false;
  std::uint32_t first_line = 0;  // the netlist's lines before the batch's
  std::uint32_t taken = 0, complete = 0;
  std::vector<std::uint32_t> ids;
  std::vector<HDB_INSTANCE_NAME*> names;
  std::vector<std::uint64_t*> param_runs;
  std::vector<std::uint32_t*> slot_runs;
  std::vector<std::uint32_t> term_numbers;
  std::vector<CDB_ATOM_NODE*> made;
  std::uint32_t refused_param = NONE;
  bool made_all = false;  // set by the making thread once `made` is chained (std::atomic_ref)
  // Decoding: claimed by the one thread that decodes it, then decoded (std::atomic_ref).
  bool claimed = false, decoded = false;
  // What the task decoding or making it threw (a shortage, mostly), for the building
  // thread to meet in file order; decoding stops at line `lines`, making at the last
  // atom in `made`.
  std::exception_ptr fault;

  std::string_view text_at(std::uint32_t at, std::uint32_t size) const { return {texts.data() + at, size}; }
  // Makes a part of the text cut anywhere the lines that start in it.
  void find_lines(std::string_view text);
  void clear();
  bool operator==(LINE_BATCH const&) const = default;
};

// The threads the reader may use.
std::size_t usable_threads();

// What the body throws, null when it returns.
template <class BODY>
std::exception_ptr thrown_by(BODY&& body) noexcept {
  try {
    body();
    return nullptr;
  } catch (...) {
    return std::current_exception();
  }
}

// The first exception thrown on any thread where no batch carries it (by a task that
// takes for or finishes batches, sizes the tables or gives back text, or by the building
// thread itself), kept for the building thread, which stops and reports it.
class TASK_FAULTS {
 public:
  void keep(std::exception_ptr thrown) noexcept {
    if (!thrown || m_claimed.exchange(true, std::memory_order_acq_rel)) return;
    m_first = std::move(thrown);
    m_kept.store(true, std::memory_order_release);
  }
  bool happened() const { return m_kept.load(std::memory_order_acquire); }
  // Once happened().
  std::exception_ptr const& first() const { return m_first; }

 private:
  std::atomic<bool> m_claimed{false};
  std::atomic<bool> m_kept{false};
  std::exception_ptr m_first;
};

// Whether every record of the batch is a decoded atom that CDB_ATOM_BULK_BUILD makes:
// of a plain type, made as its decoded primitive, its terms at distinct places of its
// port map. Such a batch's atoms may be made on another thread.
bool builds_in_bulk(LINE_BATCH const& batch);

// Cuts a batch's text into lines and decodes its atom records; one a thread.
class LINE_DECODER {
 public:
  // The ways a line is decoded: its text scanned directly (the writer's shape of record),
  // else parsed as a JSON document. One way alone is for comparing them.
  enum WAYS { SCAN_THEN_PARSE, PARSE_ONLY, SCAN_ONLY };
  // The parameter keys of the atom types met: a small table by the type's entry, with a
  // map behind it for a type whose place another holds.
  struct PARAM_KEY_CACHE {
    static constexpr std::size_t PLACES = 64;
    struct PLACE {
      WYS_ATOM_TYPE_INFO const* info = nullptr;
      khd_format::PARAM_KEYS const* keys = nullptr;
    };
    PLACE& place_of(WYS_ATOM_TYPE_INFO const* info) {
      constexpr int PLACE_BITS = 6;
      static_assert(PLACES == std::size_t{1} << PLACE_BITS);
      return places[(reinterpret_cast<std::uintptr_t>(info) * 0x9E3779B97F4A7C15u) >> (64 - PLACE_BITS)];
    }
    PLACE places[PLACES];
    std::unordered_map<WYS_ATOM_TYPE_INFO const*, khd_format::PARAM_KEYS const*> others;
  };
  // The input lists last scanned for an atom type, by the type's entry: their texts and
  // the terms they decoded to, which the same text decodes to again (atoms of a type
  // mostly list one of a few sets of inputs).
  struct INPUT_LISTS {
    static constexpr int PLACE_BITS = 4;
    static constexpr unsigned WAYS = 2;
    struct LIST {
      WYS_ATOM_TYPE_INFO const* type = nullptr;
      std::string text;
      std::vector<DECODED_TERM> terms;
    };
    struct PLACE {
      LIST lists[WAYS];
      unsigned last = 0;  // the list last taken or kept, tried first
    };
    PLACE& place_of(WYS_ATOM_TYPE_INFO const* type) {
      return places[(reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15u) >> (64 - PLACE_BITS)];
    }
    PLACE places[std::size_t{1} << PLACE_BITS];
  };
  // Port names of up to 16 bytes as scanned, by a hash of their bytes: each place holds the
  // name last found there and its port type (lists name few ports, again and again).
  struct PORT_MEMO {
    static constexpr int PLACE_BITS = 6;
    struct PLACE {
      std::uint64_t head = 0, tail = 0;  // the name's bytes, zero-filled to 16
      std::uint32_t size = ~std::uint32_t{0};
      std::uint16_t port = 0;
    };
    PLACE& place_of(std::uint64_t head, std::uint64_t tail) {
      constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15u;
      return places[((head ^ (tail * MIX)) * MIX) >> (64 - PLACE_BITS)];
    }
    PLACE places[std::size_t{1} << PLACE_BITS];
  };
  // Atom type names of up to 32 bytes as scanned, by a hash of their bytes: each place holds
  // the name last found there and its type's entry (a netlist names few types).
  struct TYPE_MEMO {
    static constexpr int PLACE_BITS = 4;
    static constexpr std::size_t WORDS = 4, MOST = 8 * WORDS;
    using NAME = std::array<std::uint64_t, WORDS>;  // the name's bytes, zero-filled
    struct PLACE {
      NAME name{};
      std::uint32_t size = ~std::uint32_t{0};
      WYS_ATOM_TYPE_INFO const* primitive = nullptr;
    };
    PLACE& place_of(NAME const& name) {
      constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15u;
      std::uint64_t const mixed = ((name[1] * MIX) ^ name[0] ^ (name[2] << 1) ^ (name[3] << 2)) * MIX;
      return places[mixed >> (64 - PLACE_BITS)];
    }
    PLACE places[std::size_t{1} << PLACE_BITS];
  };
  // What the scanner keeps from line to line.
  struct SCAN_MEMOS {
    PORT_NAMES<DB_INPUT_PORT_TYPE> const* inputs = &PORT_NAMES<DB_INPUT_PORT_TYPE>::table();
    PORT_NAMES<DB_OUTPUT_PORT_TYPE> const* outputs = &PORT_NAMES<DB_OUTPUT_PORT_TYPE>::table();
    INPUT_LISTS input_lists;
    PORT_MEMO input_ports, output_ports;
    TYPE_MEMO types;
  };
  // `bulk`: batches are marked for building in bulk (builds_in_bulk).
  explicit LINE_DECODER(WAYS ways = SCAN_THEN_PARSE, bool bulk = false) : m_ways(ways), m_bulk(bulk) {}
  void decode(std::string_view text, LINE_BATCH& batch);

 private:
  // The atom record of the writer's shape at `at` (the text readable up to `end`), added
  // to the batch: where it ends, or null (khd_design_reader_scan.cpp). What a record not
  // taken added is the caller's to drop.
  char const* scan(char const* at, char const* end, LINE_BATCH& batch);
  // False for a record left to its text, with the batch as it was.
  bool parse(std::string_view text, LINE_BATCH& batch);
  bool atom(object record, LINE_BATCH& batch);
  bool members(object record, LINE_BATCH& batch);
  bool params(element e, WYS_ATOM_TYPE_INFO const& info, LINE_BATCH& batch, DECODED_ATOM& atom);
  bool iterm(element e, LINE_BATCH& batch);
  bool oterm(element e, LINE_BATCH& batch);
  static bool routing(element e, LINE_BATCH& batch, DECODED_TERM& term);
  static bool fanout(element e, LINE_BATCH& batch, DECODED_TERM& term);

  WAYS m_ways;
  bool m_bulk;
  simdjson::dom::parser m_parser;
  PARAM_KEY_CACHE m_param_keys;
  SCAN_MEMOS m_memos;
  std::vector<std::uint32_t> m_keys;  // a long term list's ports and indexes, sorted
};

// Names that are parents of others, by their paths below the root; a path is found by
// its hash (HDB_NAME_TABLE::hash_text), then compared.
class PARENT_NAMES {
 public:
  // Null when the path is not known.
  // Parents found lately are tried first, by their hash modulo RECENT.
  HDB_INSTANCE_NAME* find(std::string_view path, std::uint64_t hash) const {
    std::uint32_t& recent = m_recent[hash % RECENT];
    if (recent != NONE && m_parents[recent].hash == hash && m_parents[recent].path == path)
      return m_parents[recent].name;
    auto const first = m_first.find(hash);
    if (first == m_first.end()) return nullptr;
    for (std::uint32_t i = first->second; i != NONE; i = m_parents[i].next)
      if (m_parents[i].path == path) return m_parents[recent = i].name;
    return nullptr;
  }
  // The name at the path, made (with any missing level) when not known.
  HDB_INSTANCE_NAME* find_or_make(HDB_NAME_TABLE& names, std::string_view path, std::uint64_t hash);

 private:
  static constexpr std::uint32_t NONE = ~std::uint32_t{0};
  struct PARENT {
    std::string path;  // a copy: the parser's texts last one line
    HDB_INSTANCE_NAME* name;
    std::uint32_t next;  // another path of the same hash, or NONE
    std::uint64_t hash;
  };
  KTL::DENSE_HASH<std::uint64_t, std::uint32_t> m_first;  // the first parent of each hash
  std::vector<PARENT> m_parents;
  static constexpr std::size_t RECENT = 1024;
  // Indexes into m_parents, NONE when empty; found on the building thread only.
  mutable std::array<std::uint32_t, RECENT> m_recent = make_recent();
  static constexpr std::array<std::uint32_t, RECENT> make_recent() {
    std::array<std::uint32_t, RECENT> recent{};
    recent.fill(NONE);
    return recent;
  }
};

// The line of each atom record, by file id (from 1), for placing a fault found after the
// atoms are read: a byte an atom, its line's step from the atom before; a block's first
// line, and a step that does not fit a byte, are kept whole.
class ATOM_LINES {
 public:
  void reserve(std::size_t atoms) {
    m_steps.reserve(atoms);
    m_firsts.reserve(atoms / BLOCK + 1);
  }
  // The line of the next file id.
  void add(std::uint32_t line);
  std::uint32_t line_of(std::uint32_t atom) const;
  void release() { *this = ATOM_LINES(); }

 private:
  static constexpr std::size_t BLOCK = 256;
  static constexpr std::uint8_t WHOLE = UINT8_MAX;
  std::vector<std::uint8_t> m_steps;  // by file id - 1
  std::vector<std::uint32_t> m_firsts;  // by block
  std::vector<std::pair<std::uint32_t, std::uint32_t>> m_whole;  // (file id - 1, line), in id order
  std::uint32_t m_last = 0;
};

// Whether an atom type's entry is a further primitive of its type (made by its wysiwyg
// type), remembered by entry: a design uses few entries, again and again.
class PRIMITIVE_KINDS {
 public:
  bool is_further(WYS_ATOM_TYPE_INFO const& primitive);

 private:
  static constexpr int PLACE_BITS = 5;
  struct PLACE {
    WYS_ATOM_TYPE_INFO const* primitive = nullptr;
    bool further = false;
  };
  std::array<PLACE, std::size_t{1} << PLACE_BITS> m_places{};
};

class DESIGN_READER {
 public:
  // Members written by different threads are this far apart: a pair of cache lines, as
  // the processor fetches them.
  static constexpr std::size_t APART = 128;

  DESIGN_READER(KHD_FILE_BUFFER const& buffer, std::string const& file_name, std::string const& project_directory,
                KHD_LOAD_SETTINGS const& settings)
      : m_buffer(buffer), m_text(buffer.view()), m_file(file_name), m_project(project_directory), m_settings(settings),
        m_store(cga_current_interface()), m_platform_store(m_store == cga_atom_store()) {
    m_line = settings.lines_before;
  }

  std::unique_ptr<KHD_PARTITION_STATE> read(std::string* error);
  // What a refusal for want of memory names (empty for any other outcome).
  std::string const& short_of_memory() const { return m_short_of_memory; }

 private:
  // Lines and records.
  bool next_record(object& record, std::string_view& kind);
  bool parse_line(std::string_view line, element& value);
  bool malformed(std::string_view line, simdjson::error_code error);
  bool as_record(element value, object& record, std::string_view& kind);
  void release_read_text();
  bool truncated();
  // The netlist's lines: cut in batches and built in file order, decoded in between on
  // several threads (and with several, the atoms of plain batches made on them too).
  bool netlist_lines();
  // Sizes the netlist's tables from its record's counts (with several threads, while
  // the first batches are decoded).
  void reserve_tables();
  bool netlist_lines_in_turn();
  bool netlist_end();
  bool cut(LINE_BATCH& batch, bool to_line_end);
  bool build_decoded(LINE_BATCH const& batch);
  // A batch built in bulk or, once the batches before it are made, in turn.
  void build_batch(LINE_BATCH& batch);
  void build(LINE_BATCH& batch);
  // Each record of the batch in file order, as the reader's current line, until a fault
  // or the end record.
  template <class RECORD>
  void each_record(LINE_BATCH& batch, RECORD const& record);
  bool build_line(LINE_BATCH& batch, DECODED_LINE const& line);
  // Building in bulk: in file order, what build_atom does but taking from the store and
  // making the atoms; then, in file order on another thread, taking from the store; then
  // making the atoms on any thread. join_bulk waits for them, appends them to the
  // netlist in file order and reports a parameter the store refused.
  void check_batch(LINE_BATCH& batch);
  bool check_atom(LINE_BATCH& batch, DECODED_ATOM const& atom);
  void take_in_turn();
  void take_atoms(LINE_BATCH& batch);
  void take_term_numbers(LINE_BATCH& batch, std::span<DECODED_ATOM const> atoms, std::uint32_t DECODED_ATOM::*first,
                         std::uint32_t DECODED_ATOM::*count, void (*take)(std::span<std::uint32_t>));
  void make_atoms(LINE_BATCH& batch) const;
  // Appends the batches made, in file order: all of them, or those of the groups before
  // the group just checked, which were handed out to make a group ago.
  void join_bulk();
  void join_earlier_bulk();
  void append_bulk(std::size_t count);
  void refused_in_bulk(LINE_BATCH& batch);
  void give_back_unmade(LINE_BATCH const& batch) const;
  // Finishing the decoded atoms built: their terms' attributes, routing and fan-outs.
  // With several threads, a group of batches is finished on another thread while the
  // next is built; a record built from its text waits until all before it are finished.
  void finish_atoms(LINE_BATCH& batch);
  void finish_atom(LINE_BATCH const& batch, DECODED_ATOM const& atom);
  void finish_later(bool later) { m_finish_later = later; }
  void settle_finishing();
  // Hands the batches of the groups before the group just checked to finishing.
  void finish_earlier();
  HDB_INSTANCE_NAME* prefetch_name(LINE_BATCH const& batch, DECODED_LINE const& line) const;
  bool netlist_record(object record, std::string_view kind);
  bool expect(std::string_view kind, object& record);
  bool fail(std::string const& what);
  bool fail_short_of_memory(std::string const& what);
  // Refuses the current line for a shortage a task or the building thread met (any other
  // exception is thrown on, once every task has ended).
  bool fail_short_of(std::exception_ptr const& thrown);
  // Whether a fault no batch carries happened: building stops.
  bool faulted();
  bool fail_atom(std::string const& what) { return fail(std::string("atom ") + std::to_string(m_atom_id) + ": " + what); }
  bool unknown_member(std::string_view record, std::string_view member) {
    return fail(std::string(record) + " record: unknown member \"" + std::string(member) + "\"");
  }

  // Value helpers: each fails with the member's name in the reason.
  bool text(element e, std::string_view what, std::string_view& value);
  // A text the design keeps as a symbol, whose text ends at a NUL: none may be in it.
  bool symbol_text(element e, std::string_view what, std::string_view& value);
  bool integer(element e, std::string_view what, std::int64_t low, std::int64_t high, std::int64_t& value);
  bool unsigned64(element e, std::string_view what, std::uint64_t& value);
  bool real(element e, std::string_view what, double& value);
  bool is_true(element e, std::string_view what, bool& value);
  bool list(element e, std::string_view what, array& value);
  bool tuple(element e, std::size_t count, std::string const& shape, array& value);
  bool port_name(element e, std::string_view what, DB_INPUT_PORT_TYPE& port);
  bool port_name(element e, std::string_view what, DB_OUTPUT_PORT_TYPE& port);
  bool bits(element e, std::string_view what, KTL_BOOL_VECTOR& value);
  // A value of a parameter kind (khd_value_json.h gives the shapes).
  bool decode(element e, std::string const& what, bool& value);
  bool decode(element e, std::string const& what, int& value);
  bool decode(element e, std::string const& what, unsigned& value);
  bool decode(element e, std::string const& what, std::uint64_t& value);
  bool decode(element e, std::string const& what, std::string& value);
  bool decode(element e, std::string const& what, KTL_BOOL_VECTOR& value);
  bool decode(element e, std::string const& what, CDB_LUTMASK& value);
  bool decode(element e, std::string const& what, CGA_TIME_VALUE& value);
  bool decode(element e, std::string const& what, CGA_INT_ROWS& value);
  template <class MAKE>
  bool within_memory(std::string const& what, MAKE&& make);
  bool decode(element e, std::string const& what, CDB_RAM_SLICE_INFO& value);
  template <class T>
  bool decode(element e, std::string const& what, std::vector<T>& values);

  // Records.
  bool header();
  bool name_space(object record);
  bool assignment(object record);
  bool source_file(object record);
  bool instance_name(object record);
  bool resolve_partners();
  bool chip(object record);
  bool chip_families_fit_part(CDB_CHIP_DB_ENTRY const& chip);
  static bool is_operating_condition(std::string_view key);
  bool operating_condition(CDB_CHIP_DB_ENTRY& chip, std::string_view key, element value);
  bool supply_voltages(CDB_SUPPLY_VOLTAGE_TABLE& table, element value);
  bool netlist(object record);
  bool atom(object record);
  bool end(object record);
  bool after_end();

  // Atoms.
  bool atom_fields(object record, ATOM_FIELDS& fields);
  // Checks the number an atom record gives against its place in the file.
  bool start_atom(std::uint64_t id) { return (id == m_atom_id && m_atom_id <= m_atom_count) || atom_out_of_place(id); }
  bool atom_out_of_place(std::uint64_t id);
  CDB_ATOM_NODE* new_atom(WYS_ATOM_TYPE_INFO const& primitive, CDB_ATOM_NETLIST& netlist);
  bool add_iterm(CDB_ATOM_NODE& node, DB_INPUT_PORT_TYPE port, unsigned short index, CDB_ATOM_ITERM*& term);
  bool add_oterm(CDB_ATOM_NODE& node, DB_OUTPUT_PORT_TYPE port, unsigned short index, CDB_ATOM_OTERM*& term);
  bool refused(std::string_view key) { return fail_atom("parameter " + std::string(key) + ": the parameter store refused the value"); }
  // Decoded atom records.
  bool build_atom(LINE_BATCH& batch, DECODED_ATOM const& atom);
  void build_terms(LINE_BATCH& batch, DECODED_ATOM const& atom, CDB_ATOM_NODE& node);
  void reserve_params(CDB_ATOM_NODE& node, LINE_BATCH const& batch, DECODED_ATOM const& atom);
  bool set_param(CDB_ATOM_NODE& node, LINE_BATCH const& batch, DECODED_PARAM const& param);
  // False when the store refused the value.
  bool write_param(CDB_ATOM_NODE& node, LINE_BATCH const& batch, DECODED_PARAM const& param) const;
  void set_iterm(DECODED_TERM const& decoded, CDB_ATOM_ITERM& term);
  void set_oterm(LINE_BATCH const& batch, DECODED_TERM const& decoded, CDB_ATOM_OTERM& term);
  bool create_atom(ATOM_FIELDS const& fields, CDB_ATOM_NODE*& atom);
  bool atom_properties(ATOM_FIELDS const& fields, CDB_ATOM_NODE& atom);
  bool name_atom(CDB_ATOM_NODE& atom, HDB_INSTANCE_NAME* name);
  // The name for the atom being read, which no atom before it may have.
  bool claim_name(HDB_INSTANCE_NAME* name) {
    std::uint32_t const id = name->get_id();
    if (id >= m_name_owners.size() || m_name_owners[id] != 0) return claim_owned_name(name, id);
    m_name_owners[id] = m_atom_id;
    return true;
  }
  bool claim_owned_name(HDB_INSTANCE_NAME* name, std::uint32_t id);
  bool name_taken(HDB_INSTANCE_NAME const* name, std::uint32_t owner);
  bool params(element e, CDB_ATOM_NODE& atom);
  bool named_params(element e, CDB_ATOM_NODE& atom);
  bool implementation(element e, CDB_ATOM_NODE& atom);
  bool marks(element e, CDB_ATOM_NODE& atom);
  bool placement(element e, CDB_ATOM_NODE& atom);
  bool delay_values(element e, CDB_ATOM_NODE& atom);
  bool delay_chain(element e, std::string const& what, int& type, int& index);
  bool param(element e, std::string_view key, CGA_PARAM_DEF const& def, CDB_ATOM_NODE& atom);
  bool iterms(element e, CDB_ATOM_NODE& atom);
  bool oterms(element e, CDB_ATOM_NODE& atom);
  bool term_header(element e, std::string_view what, ITEMS& parts, FIELD& attributes);
  bool iterm_attributes(element e, CDB_ATOM_ITERM& term);
  bool oterm_attributes(element e, CDB_ATOM_OTERM& term);
  bool fanout(element e, CDB_ATOM_OTERM& term);
  bool connect();
  // Keeps fan-outs of the term, read in the term's record.
  void add_fanouts(CDB_ATOM_OTERM const& term, std::span<FANOUT_REF const> refs);
  FANOUT_FAULT count_buckets(FANOUT_BUCKETS& buckets) const;
  void resolve_group(std::uint32_t target, std::span<GROUPED_FANOUT const> group, CDB_ATOM_ITERM_ORDER const* order,
                     BUCKET_SCRATCH& scratch);
  void resolve_bucket(FANOUT_BUCKETS const& buckets, std::size_t b, std::span<LISTED_FANOUT const> listed,
                      CDB_ATOM_ITERM_ORDER const* order, LOADS_BEFORE& loads_before, BUCKET_SCRATCH& scratch);
  std::pair<FANOUT_FAULT, FANOUT_FAULT> resolve_targets(LOADS_BEFORE& loads_before, CDB_ATOM_ITERM_ORDER const* order);
  std::unique_ptr<CDB_ATOM_ITERM_ORDER> loads_order() const;
  void link_fanouts(CDB_ATOM_ITERM_ORDER const* order, std::size_t count);
  // The input a found input term is, as the file names it (for messages).
  FANOUT_REF ref_of(CDB_ATOM_ITERM const& iterm) const;
  std::uint32_t driver_of(std::size_t fanout) const;
  bool fail_fanout(std::size_t fanout, FANOUT_REF const& ref, std::string const& what);
  // Refuses a boundary term that drives itself through ports and boxes: the walk to its
  // leaf driver would never end.
  bool check_boundary_loops();
  bool fail_boundary_loop(CDB_ATOM_ITERM const& boundary);
  bool name_of(std::string_view path, HDB_INSTANCE_NAME*& name);
  // A decoded atom's name: its path was checked and hashed in decoding.
  HDB_INSTANCE_NAME* name_of(LINE_BATCH const& batch, DECODED_ATOM const& atom);

  simdjson::dom::parser m_parser;
  KHD_FILE_BUFFER const& m_buffer;
  std::string_view m_text;
  std::size_t m_position = 0;
  std::size_t m_released = 0;  // text before this went back to the system
  std::uint32_t m_line = 0;
  std::uint64_t m_records = 0;
  std::vector<std::pair<HDB_INSTANCE_NAME*, std::string>> m_partners;
  bool m_line_complete = true;  // the current line ends with a line end
  // The netlist's lines: where cutting has got to, and how building stands.
  std::size_t m_cut = 0;
  std::uint64_t m_iterm_count = 0, m_oterm_count = 0, m_name_count = 0;  // as the netlist record gives them
  std::uint32_t m_built_lines = 0;  // lines of the batches built, blank ones included
  bool m_netlist_done = false;  // the end record, or a fault, is reached
  bool m_netlist_ok = true;
  bool m_constraints_begun = false;
  bool m_ended = false;
  // Read by every thread, so on lines the calling thread does not write for each record.
  alignas(APART) std::string const& m_file;
  std::string const& m_project;
  KHD_LOAD_SETTINGS const& m_settings;
  CGA_INTERFACE* m_store;
  bool m_platform_store;  // m_store is the platform's, which takes a parameter's entry
  std::string m_error;
  std::string m_short_of_memory;

  std::unique_ptr<KHD_PARTITION_STATE> m_state;
  KHD_SNAPSHOT m_snapshot = 0;
  std::uint64_t m_atom_count = 0;
  alignas(APART) std::uint32_t m_atom_id = 0;  // of the atom record being read
  // With several threads, the atoms' tables are written by the thread taking for bulk
  // batches, the fan-outs by the finishing thread and the members after them by the
  // calling thread: each set on cache lines of its own, so that no thread's writes
  // stall another's.
  alignas(APART) std::vector<CDB_ATOM_NODE*> m_atoms{nullptr};  // by file id
  std::vector<CDB_ATOM_NODE*> m_locked;
  std::vector<std::uint32_t> m_numbers;  // term numbers taken for a batch built in bulk
  alignas(APART) std::vector<PENDING_FANOUT, MEM_LARGE_ALLOCATOR<PENDING_FANOUT>> m_fanouts;  // read in target order
  FANOUT_RUNS m_fanout_runs;
  alignas(APART) bool m_child_netlists = false;  // whether the design has netlists below the top one
  ATOM_LINES m_atom_lines;
  std::vector<std::uint32_t> m_name_owners;  // the file id of the atom of each instance name id
  PARENT_NAMES m_parents;
  HDB_INSTANCE_NAME* m_known_parent = nullptr;  // of the decoded atom being built, when found ahead
  PRIMITIVE_KINDS m_primitives;
  std::unordered_map<WYS_ATOM_TYPE_INFO const*, khd_format::PARAM_KEYS const*> m_param_keys;
  // The decoded atom's term places (build_terms).
  std::vector<CDB_ATOM_TERM_PLACE> m_places;
  // Finishing: whether it trails building, the batches built and not yet handed to it
  // (in file order), and the finishing of those handed to it.
  bool m_finish_later = false;
  std::vector<LINE_BATCH*> m_unfinished;
  tbb::task_group m_finishing;
  tbb::task_group m_releasing;  // of read text, while finishing trails building
  // The batches being built in bulk, in file order, and their making. Of those and of
  // the batches unfinished, the first m_*_earlier are of the groups before the group
  // being checked; a store's refusal is reported once, the first in file order.
  std::vector<LINE_BATCH*> m_bulk;
  tbb::task_group m_building;
  std::size_t m_bulk_earlier = 0;
  std::size_t m_unfinished_earlier = 0;
  bool m_bulk_refused = false;
  // The batches checked, those before m_took taken for, and whether a task is taking.
  std::mutex m_taking_mutex;
  std::vector<LINE_BATCH*> m_to_take;
  std::size_t m_took = 0;
  bool m_taking = false;
  mutable TASK_FAULTS m_faults;
};

}  // namespace khd_reader
