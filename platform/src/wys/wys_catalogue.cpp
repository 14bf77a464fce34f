/*
 * Turns the row tables of the .def files into one entry per atom type or further primitive, and
 * answers lookups by type, WYSIWYG number, family and word. Indexes worked out when compiling tell
 * which rows belong to a key; ENTRY_MAKER gathers those rows into an entry, and CATALOGUE
 * publishes it through an atomic pointer on first request. A further primitive's entry starts as a
 * copy of its atom type's, so making one may first make the other. Published entries are const and
 * are never freed, so references to them can be kept.
 */
#include "wys/wys_catalogue.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "dsym/dsym.h"
#include "msg/msg_internal_error.h"

namespace {

// Predicate p is bit p % 64 of word p / 64: number 70 sets bit 6 of words[1].
constexpr CDB_PREDICATE_SET predicate(CDB_ATOM_PREDICATE p) {
  CDB_PREDICATE_SET set;
  set.words[p / 64] = std::uint64_t{1} << (p % 64);
  return set;
}
constexpr CDB_PREDICATE_SET operator|(CDB_PREDICATE_SET a, CDB_PREDICATE_SET const& b) { return a |= b; }

// Indexed directly by the enumerator in cdb_predicate_bit, so the row at position n must be the
// one for the predicate of value n.
constexpr int PREDICATE_BITS[] = {
#define CDB_ATOM_PREDICATE_ROW(name, bit) bit,
#include "cdb_atom_predicate.def"
};

struct BASIC_ROW {
  int number;
  std::uint64_t legal_bits;
  CDB_PREDICATE_SET predicates;
};
// The list macros put a | before each item, so a list needs something to start from: bits 3 and 5
// expand to 0 | 8 | 32, which is 40, and an empty list leaves plain 0 or the empty set.
constexpr BASIC_ROW BASIC_ROWS[] = {
#define CDB_PRED(name) | predicate(CDB_PRED_##name)
#define CDB_BIT(bit) | (std::uint64_t{1} << (bit))
#define CDB_ATOM_BASIC_TYPE_ROW(number, name, bits, preds) {number, 0 bits, CDB_PREDICATE_SET{} preds},
#include "cdb_atom_basic_type.def"
};

struct TYPE_ROW {
  int number;
  char const* enum_name;
  char const* word;
  int wysiwyg;
  int basic;
  CDB_ATOM_KIND kind;
  int family;
  char const* element;
  CDB_PREDICATE_SET predicates;
};
constexpr TYPE_ROW TYPE_ROWS[] = {
#define CDB_PRED(name) | predicate(CDB_PRED_##name)
#define CDB_ATOM_TYPE_ROW(number, name, word, wysiwyg, basic, kind, family, element, preds) \
  {number, #name, word, wysiwyg, basic, kind, family, element, CDB_PREDICATE_SET{} preds},
#include "cdb_atom_type.def"
};

struct WYSIWYG_ROW {
  int number;
  char const* enum_name;
  int atom_type;
  char const* word;
};
constexpr WYSIWYG_ROW WYSIWYG_ROWS[] = {
#define CDB_WYSIWYG_TYPE_ROW(number, name, atom_type, word) {number, #name, atom_type, word},
#include "cdb_wysiwyg_type.def"
};

enum PORT_DIRECTION { DIR_IN, DIR_OUT };
// One port of a primitive. `size` is the number of slots it takes, and rows of one primitive must
// list inputs before outputs, as add_ports asserts.
struct PORT_ROW {
  int wysiwyg;
  PORT_DIRECTION direction;
  int port_type;
  int size;
  char const* name;
  WYS_PORT_POLARITY polarity;
  WYS_PORT_DEFAULT unconnected;
};
constexpr PORT_ROW PORT_ROWS[] = {
#define WYS_PORT_MAP_ROW(wysiwyg, dir, port, size, name, polarity, unconnected) \
  {wysiwyg, DIR_##dir, port, size, name, WYS_##polarity, WYS_##unconnected},
#include "wys_port_map.def"
};

struct PARAM_ROW {
  int atom_type;
  CGA_KIND kind;
  int id;
  char const* name;
};
constexpr PARAM_ROW PARAM_ROWS[] = {
#define CDB_ATOM_PARAM_ROW(atom_type, kind, id, name) {atom_type, CGA_KIND_##kind, id, name},
#include "cdb_atom_param.def"
};


// Where each key's rows lie in a table, worked out when compiling: `rows` lists the
// table's row numbers by key, in table order within a key, and the rows of key k are
// rows[first[k]] to rows[first[k + 1]]. An entry is then made from its own rows, never
// reading the whole table.
template <std::size_t N, std::size_t KEYS>
struct ROWS_BY_KEY {
  // One element more than there are keys, so that the last key too finds its end at first[k + 1].
  std::array<std::uint16_t, KEYS + 1> first{};
  std::array<std::uint16_t, N> rows{};
};

// A counting sort. For keys {2, 0, 2} and KEYS = 3, counting gives first = {0, 1, 0, 2}, the
// running sum turns it into {0, 1, 1, 3}, and rows becomes {1, 0, 2}: key 0 has row 1, key 1 has
// none, key 2 has rows 0 and 2.
template <std::size_t KEYS, class ROW, std::size_t N>
constexpr ROWS_BY_KEY<N, KEYS> rows_by_key(ROW const (&table)[N], auto key_of) {
  // Row numbers and running counts are both held in 16 bits.
  static_assert(N < UINT16_MAX);
  ROWS_BY_KEY<N, KEYS> index;
  for (ROW const& row : table) ++index.first[static_cast<std::size_t>(key_of(row)) + 1];
  for (std::size_t k = 0; k < KEYS; ++k) index.first[k + 1] += index.first[k];
  // Filling moves each key's position forward, so it works on a copy and leaves the starts in
  // `first` intact.
  std::array<std::uint16_t, KEYS + 1> next = index.first;
  for (std::size_t i = 0; i < N; ++i) index.rows[next[static_cast<std::size_t>(key_of(table[i]))]++] = static_cast<std::uint16_t>(i);
  return index;
}

// The rows of one key, in table order.
template <class ROW>
class KEYED_ROWS {
 public:
  struct ITERATOR {
    ROW const* table;
    std::uint16_t const* at;
    ROW const& operator*() const { return table[*at]; }
    ITERATOR& operator++() { return ++at, *this; }
    bool operator==(ITERATOR const&) const = default;
  };
  KEYED_ROWS(ROW const* table, std::span<std::uint16_t const> numbers) : m_table(table), m_numbers(numbers) {}
  ITERATOR begin() const { return {m_table, m_numbers.data()}; }
  ITERATOR end() const { return {m_table, m_numbers.data() + m_numbers.size()}; }
  std::size_t size() const { return m_numbers.size(); }
  bool empty() const { return m_numbers.empty(); }
  // Needs at least one row; add_type_row asserts that before calling it.
  ROW const& front() const { return m_table[m_numbers.front()]; }

 private:
  ROW const* m_table;
  std::span<std::uint16_t const> m_numbers;
};

// A key beyond the index gives an empty range instead of a read past `first`. This is the ordinary
// case for an atom type numbered above the largest one that has parameters.
template <class ROW, std::size_t N, std::size_t KEYS>
KEYED_ROWS<ROW> rows_of(ROW const (&table)[N], ROWS_BY_KEY<N, KEYS> const& index, int key) {
  std::span<std::uint16_t const> numbers;
  if (key >= 0 && static_cast<std::size_t>(key) < KEYS)
    numbers = std::span(index.rows).subspan(index.first[key], index.first[key + 1] - index.first[key]);
  return {table, numbers};
}

// Starts from 0, so the result is usable as an array bound only for tables whose keys are not
// negative.
template <class ROW, std::size_t N>
constexpr int largest(ROW const (&table)[N], auto key_of) {
  int most = 0;
  for (ROW const& row : table) most = std::max(most, key_of(row));
  return most;
}

constexpr auto atom_type_of = [](auto const& row) { return row.atom_type; };
constexpr auto wysiwyg_of = [](auto const& row) { return row.wysiwyg; };
constexpr auto number_of = [](auto const& row) { return row.number; };
constexpr auto l_params = rows_by_key<largest(PARAM_ROWS, atom_type_of) + 1>(PARAM_ROWS, atom_type_of);
constexpr auto l_ports = rows_by_key<largest(PORT_ROWS, wysiwyg_of) + 1>(PORT_ROWS, wysiwyg_of);
constexpr auto l_types = rows_by_key<largest(TYPE_ROWS, number_of) + 1>(TYPE_ROWS, number_of);
constexpr auto l_basics = rows_by_key<largest(BASIC_ROWS, number_of) + 1>(BASIC_ROWS, number_of);

// Kind in the top 8 bits, id in the low 24: kind 2 with id 5 gives 0x02000005. An id outside 0 to
// 2^24 - 1 would spill into the kind, so callers check the range before they come here.
std::uint32_t param_key(CGA_KIND kind, int id) { return (std::uint32_t{kind} << 24) | static_cast<std::uint32_t>(id); }

// The first entry of a sorted index whose key is not below `key`.
template <class INDEX, class KEY>
auto key_position(INDEX& index, KEY key) {
  return std::lower_bound(index.begin(), index.end(), key, [](auto const& entry, KEY k) { return entry.first < k; });
}

template <class KEY, class VALUE>
VALUE const* find_sorted(std::vector<std::pair<KEY, VALUE>> const& index, KEY key) {
  auto found = key_position(index, key);
  // For a missing key the position is that of the next larger one, or the end, hence both tests.
  return found != index.end() && found->first == key ? &found->second : nullptr;
}

// Inserts a new kind at the position where the search ended, which keeps ids_by_kind sorted for
// find_sorted. The reference holds until the next kind is inserted.
std::vector<int>& ids_of_kind(WYS_ATOM_TYPE_INFO& info, CGA_KIND kind) {
  auto at = key_position(info.ids_by_kind, kind);
  if (at == info.ids_by_kind.end() || at->first != kind) at = info.ids_by_kind.emplace(at, kind, std::vector<int>{});
  return at->second;
}

// An entry made from its rows: the header of its type row, the port rows of its
// primitive, the parameter rows of its type.
class ENTRY_MAKER {
 public:
  // The type row goes first because it supplies has_row and the primitive number that add_ports
  // needs; the port indexes are sorted once the ports are in. A number without a row still gets an
  // entry, with the maximum basic type and no ports.
  static WYS_ATOM_TYPE_INFO* type(int number) {
    auto* info = new WYS_ATOM_TYPE_INFO;
    info->type = static_cast<CDB_ATOM_TYPE>(number);
    info->basic_type = dsym_get_max_cdb_atom_basic_type();
    info->wysiwyg = static_cast<CDB_WYSIWYG_TYPE>(number);
    for (TYPE_ROW const& row : rows_of(TYPE_ROWS, l_types, number)) add_type_row(*info, row);
    // Without a row, `wysiwyg` is merely the atom type's own number and could pick up the ports of
    // an unrelated primitive.
    if (info->has_row) add_ports(*info, info->wysiwyg);
    add_params(*info, number);
    sort_port_index(*info);
    return info;
  }

  // A further primitive: its atom type's entry, with its own ports where it has them.
  static WYS_ATOM_TYPE_INFO* further(WYSIWYG_ROW const& row, WYS_ATOM_TYPE_INFO const& type) {
    // The copy brings along the type's parameters, predicates, family and ports; what follows
    // replaces just what differs.
    auto* info = new WYS_ATOM_TYPE_INFO(type);
    info->wysiwyg = static_cast<CDB_WYSIWYG_TYPE>(row.number);
    info->word = row.word;
    // The ports are collected in a blank entry, since add_ports appends: run on the copy, it would
    // add to the type's ports and trip the check that inputs precede outputs.
    WYS_ATOM_TYPE_INFO own;
    add_ports(own, info->wysiwyg);
    // With no port rows of its own, the primitive keeps the copied ports together with their
    // indexes and tables, which already match.
    if (!own.has_port_map()) return info;
    info->port_map = std::move(own.port_map);
    info->num_input_ports = own.num_input_ports;
    info->num_output_ports = own.num_output_ports;
    info->input_slots = own.input_slots;
    info->output_slots = own.output_slots;
    info->input_index = std::move(own.input_index);
    info->output_index = std::move(own.output_index);
    // The copied hash tables still describe the type's ports and have to be rebuilt from the new
    // indexes.
    sort_port_index(*info);
    return info;
  }

 private:
  static void add_type_row(WYS_ATOM_TYPE_INFO& info, TYPE_ROW const& row) {
    // Two rows with the same type number would both land here; the second trips this.
    KASSERT(!info.has_row);
    info.has_row = true;
    info.enum_name = row.enum_name;
    info.word = row.word;
    info.wysiwyg = static_cast<CDB_WYSIWYG_TYPE>(row.wysiwyg);
    info.basic_type = static_cast<CDB_ATOM_BASIC_TYPE>(row.basic);
    info.kind = row.kind;
    info.family = row.family;
    info.element = row.element;
    info.predicates = row.predicates;
    auto const basics = rows_of(BASIC_ROWS, l_basics, row.basic);
    KASSERT(!basics.empty());
    // A type has its own predicates plus those of its basic type, whereas the legal bits come from
    // the basic type alone.
    info.predicates |= basics.front().predicates;
    info.legal_bits = basics.front().legal_bits;
  }

  // Slots are numbered separately for each direction. Inputs of sizes 1 and 4 get first slots 0
  // and 1 and leave input_slots at 5; the first output then starts again at slot 0.
  static void add_ports(WYS_ATOM_TYPE_INFO& info, int wysiwyg) {
    auto const rows = rows_of(PORT_ROWS, l_ports, wysiwyg);
    info.port_map.reserve(rows.size());
    for (PORT_ROW const& row : rows) {
      CDB_WYSIWYG_PORT_MAP port{row.name, row.port_type, row.size, row.polarity, row.unconnected, 0};
      if (row.direction == DIR_IN) {
        KASSERT(info.num_output_ports == 0);  // inputs come first
        port.first_slot = info.input_slots;
        info.input_slots += static_cast<unsigned>(row.size);
        info.input_index.emplace_back(row.port_type, info.num_input_ports++);
      } else {
        port.first_slot = info.output_slots;
        info.output_slots += static_cast<unsigned>(row.size);
        // The index holds positions in port_map, where outputs follow the inputs: after 3 inputs
        // the first output is position 3. An input arriving later would shift that, which is why
        // the order is asserted.
        info.output_index.emplace_back(row.port_type, info.num_input_ports + info.num_output_ports++);
      }
      info.port_map.push_back(port);
    }
  }

  static void add_params(WYS_ATOM_TYPE_INFO& info, int number) {
    auto const rows = rows_of(PARAM_ROWS, l_params, number);
    info.params.reserve(rows.size());
    info.param_index.reserve(rows.size());
    for (PARAM_ROW const& row : rows) {
      KASSERT(row.id >= 0 && row.id < cga_kind_id_count(row.kind));
      // Taken before the push_back, so the size is the position the new parameter is about to get.
      info.param_index.emplace_back(param_key(row.kind, row.id), static_cast<std::uint32_t>(info.params.size()));
      info.params.push_back(CGA_PARAM_DEF{row.kind, row.id, row.name});
      ids_of_kind(info, row.kind).push_back(row.id);
    }
    // Sorted by key for find_sorted, and so that a parameter listed twice ends up as two
    // neighbours, which is all adjacent_find can detect.
    std::sort(info.param_index.begin(), info.param_index.end());
    auto duplicate = std::adjacent_find(info.param_index.begin(), info.param_index.end(),
                                        [](auto const& a, auto const& b) { return a.first == b.first; });
    if (duplicate != info.param_index.end()) {
      KINTERNAL_ERROR(std::string("Atom type ") + info.enum_name + " lists a parameter twice");
    }
    for (auto& entry : info.ids_by_kind) std::sort(entry.second.begin(), entry.second.end());
  }

  static void sort_port_index(WYS_ATOM_TYPE_INFO& info) {
    // Ports of equal type are ordered by position, so port_table enters the earlier one first. The
    // tables must be made after the sort.
    std::sort(info.input_index.begin(), info.input_index.end());
    std::sort(info.output_index.begin(), info.output_index.end());
    info.input_table = port_table(info.input_index);
    info.output_table = port_table(info.output_index);
  }

  static std::vector<std::uint16_t> port_table(std::vector<std::pair<int, std::uint32_t>> const& index) {
    if (index.empty()) return {};
    KASSERT(index.back().second < UINT16_MAX);
    // Open addressing with linear probing. At least twice as many slots as ports leaves empty
    // ones, so the probe below ends; the power of two lets a mask pick the slot. For 5 ports,
    // bit_ceil(10) gives 16 slots.
    std::vector<std::uint16_t> table(std::bit_ceil(2 * index.size()), 0);
    for (auto const& [port, row] : index) {
      std::size_t slot = WYS_ATOM_TYPE_INFO::port_hash(port) & (table.size() - 1);
      while (table[slot]) slot = (slot + 1) & (table.size() - 1);
      // Stored plus one, because 0 marks an empty slot: a stored 1 means position 0.
      table[slot] = static_cast<std::uint16_t>(row + 1);
    }
    return table;
  }
};

// Entries are made on first use, each from its own rows: a load reads the entries of
// the few types its design has, not the tables of them all.
class CATALOGUE {
 public:
  // Never destroyed: atoms of netlists held until exit read their type rows while the
  // process's statics are torn down.
  static CATALOGUE const& instance() {
    static CATALOGUE const* const catalogue = new CATALOGUE;
    return *catalogue;
  }

  WYS_ATOM_TYPE_INFO const& type(int number) const {
    if (number < 0 || number >= static_cast<int>(m_count)) {
      // The maximum enumerator is itself out of range here, so a "not found" result from a
      // translation is not a valid argument.
      KINTERNAL_ERROR("Atom type " + std::to_string(number) + " is outside the atom type enumeration");
    }
    return made(m_types[static_cast<std::size_t>(number)], [number] { return ENTRY_MAKER::type(number); });
  }

  WYS_ATOM_TYPE_INFO const* by_wysiwyg(int wysiwyg) const {
    auto const found = key_position(m_by_wysiwyg, wysiwyg);
    if (found == m_by_wysiwyg.end() || found->first != wysiwyg) return nullptr;
    // The sign tells the two sorts of primitive apart. Zero or more is an atom type number; row 0
    // of WYSIWYG_ROWS is stored as -1 and row 3 as -4, and ~ restores the row. Plain negation
    // would leave row 0 looking like a type.
    int const at = found->second;
    if (at >= 0) return &type(at);
    WYSIWYG_ROW const& row = WYSIWYG_ROWS[~at];
    return &made(m_further[~at], [this, &row] { return ENTRY_MAKER::further(row, type(row.atom_type)); });
  }

  std::vector<CDB_ATOM_TYPE> const& catalogued() const { return m_catalogued; }

 private:
  // The primitives by number: a type row's as its type's number, a further one's as the
  // complement of its row.
  CATALOGUE()
      : m_count(static_cast<std::size_t>(dsym_get_max_cdb_atom_type())),
        m_types(std::make_unique<std::atomic<WYS_ATOM_TYPE_INFO const*>[]>(m_count)) {
    for (TYPE_ROW const& row : TYPE_ROWS) {
      KASSERT(row.number >= 0 && static_cast<std::size_t>(row.number) < m_count);
      m_by_wysiwyg.emplace_back(row.wysiwyg, row.number);
      m_catalogued.push_back(static_cast<CDB_ATOM_TYPE>(row.number));
    }
    for (std::size_t i = 0; i < std::size(WYSIWYG_ROWS); ++i) {
      // A further primitive's entry is copied from its atom type's, so that type must have a row
      // to copy.
      KASSERT(!rows_of(TYPE_ROWS, l_types, WYSIWYG_ROWS[i].atom_type).empty());
      m_by_wysiwyg.emplace_back(WYSIWYG_ROWS[i].number, ~static_cast<int>(i));
    }
    std::sort(m_by_wysiwyg.begin(), m_by_wysiwyg.end());
    // With a number listed twice, the search would stop at the first entry and the other could
    // never be reached.
    KASSERT(std::adjacent_find(m_by_wysiwyg.begin(), m_by_wysiwyg.end(),
                               [](auto const& a, auto const& b) { return a.first == b.first; }) == m_by_wysiwyg.end());
  }

  template <class MAKE>
  WYS_ATOM_TYPE_INFO const& made(std::atomic<WYS_ATOM_TYPE_INFO const*>& entry, MAKE make) const {
    // The acquire pairs with the release store below: a thread that sees the pointer also sees the
    // finished entry, and takes no lock.
    if (WYS_ATOM_TYPE_INFO const* info = entry.load(std::memory_order_acquire)) return *info;
    std::lock_guard lock(m_making);
    // Looked at again under the lock, as another thread may have made the entry in the meantime.
    // Making it twice would leave callers with two different addresses for one type.
    if (!entry.load(std::memory_order_relaxed)) entry.store(make(), std::memory_order_release);
    return *entry.load(std::memory_order_relaxed);
  }

  std::size_t m_count;
  std::unique_ptr<std::atomic<WYS_ATOM_TYPE_INFO const*>[]> m_types;
  // Null until made, and mutable because const lookups fill it in. Its positions are those of
  // WYSIWYG_ROWS.
  mutable std::atomic<WYS_ATOM_TYPE_INFO const*> m_further[std::size(WYSIWYG_ROWS)] = {};
  std::vector<std::pair<int, int>> m_by_wysiwyg;  // sorted by wysiwyg number
  std::vector<CDB_ATOM_TYPE> m_catalogued;
  // A further primitive's entry is made while its type's is: the lock is taken again.
  mutable std::recursive_mutex m_making;
};

}  // namespace

int cdb_predicate_bit(CDB_ATOM_PREDICATE predicate) { return PREDICATE_BITS[predicate]; }

CGA_PARAM_DEF const* WYS_ATOM_TYPE_INFO::find_param(CGA_KIND kind, int id) const {
  // Keeps the id from running into the kind's bits: kind 2 with id 2^24 would otherwise give the
  // key of kind 3 with id 0.
  if (id < 0 || id >= (1 << 24)) return nullptr;
  std::uint32_t const* index = find_sorted(param_index, param_key(kind, id));
  return index ? &params[*index] : nullptr;
}

// A kind the type has no parameters of gives a shared empty list, so callers need no null check.
// The ids come in ascending order.
std::vector<int> const& WYS_ATOM_TYPE_INFO::ids_of(CGA_KIND kind) const {
  static std::vector<int> const* const none = new std::vector<int>;  // outlives the statics, as the catalogue does
  std::vector<int> const* ids = find_sorted(ids_by_kind, kind);
  return ids ? *ids : *none;
}

WYS_ATOM_TYPE_INFO const& wys_atom_type_info(CDB_ATOM_TYPE type) { return CATALOGUE::instance().type(type); }

WYS_ATOM_TYPE_INFO const* wys_atom_type_info_by_wysiwyg(CDB_WYSIWYG_TYPE type) {
  return CATALOGUE::instance().by_wysiwyg(type);
}

std::span<CDB_ATOM_TYPE const> wys_catalogued_atom_types() { return CATALOGUE::instance().catalogued(); }

// The first catalogued type of each family and basic type, found from the type rows.
WYS_ATOM_TYPE_INFO const* wys_atom_type_info_by_family(int family, CDB_ATOM_BASIC_TYPE basic_type) {
  // Family 3 with basic type 7 gives 0x0000000300000007. The casts to 32 bits stop a negative
  // basic type from being sign-extended over the family's half.
  auto const key = [](int f, int basic) { return std::uint64_t{static_cast<std::uint32_t>(f)} << 32 | static_cast<std::uint32_t>(basic); };
  static std::unordered_map<std::uint64_t, int> const index = [&] {
    std::unordered_map<std::uint64_t, int> first_of;
    // emplace leaves an existing key alone, which is what makes the first row of a pair win.
    for (TYPE_ROW const& row : TYPE_ROWS) first_of.emplace(key(row.family, row.basic), row.number);
    return first_of;
  }();
  auto const found = index.find(key(family, basic_type));
  return found == index.end() ? nullptr : &CATALOGUE::instance().type(found->second);
}

std::span<CDB_WYSIWYG_TYPE const> wys_further_wysiwyg_types() {
  static std::vector<CDB_WYSIWYG_TYPE> const types = [] {
    std::vector<CDB_WYSIWYG_TYPE> out;
    for (WYSIWYG_ROW const& row : WYSIWYG_ROWS) out.push_back(static_cast<CDB_WYSIWYG_TYPE>(row.number));
    return out;
  }();
  return types;
}

std::span<WYS_PRIMITIVE_WORD const> wys_primitive_words() {
  // Rows with an empty word are left out. `further` records which numbering `number` belongs to:
  // atom types when false, WYSIWYG types when true.
  static std::vector<WYS_PRIMITIVE_WORD> const words = [] {
    std::vector<WYS_PRIMITIVE_WORD> out;
    for (TYPE_ROW const& row : TYPE_ROWS)
      if (*row.word) out.push_back({row.word, false, row.number});
    for (WYSIWYG_ROW const& row : WYSIWYG_ROWS)
      if (*row.word) out.push_back({row.word, true, row.number});
    return out;
  }();
  return words;
}

WYS_ATOM_TYPE_INFO const& wys_primitive_info(WYS_PRIMITIVE_WORD const& primitive) {
  if (!primitive.further) return CATALOGUE::instance().type(primitive.number);
  // Dereferenced without a test because the constructor enters the number of each WYSIWYG_ROWS
  // row, so records from wys_primitive_words are always found.
  return *CATALOGUE::instance().by_wysiwyg(primitive.number);
}

// One for every kind: the second part of a two-part value (a LUT mask's input count, a
// time's unit) shares its entry's key word.
std::uint32_t cga_kind_words(CGA_KIND) { return 1; }
