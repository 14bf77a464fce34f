#include "wys/wys_catalogue.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <string>
#include <unordered_map>

#include "dsym/dsym.h"
#include "msg/msg_internal_error.h"

namespace {

constexpr CDB_PREDICATE_SET predicate(CDB_ATOM_PREDICATE p) {
  CDB_PREDICATE_SET set;
  set.words[p / 64] = std::uint64_t{1} << (p % 64);
  return set;
}
constexpr CDB_PREDICATE_SET operator|(CDB_PREDICATE_SET a, CDB_PREDICATE_SET const& b) { return a |= b; }

constexpr int PREDICATE_BITS[] = {
#define CDB_ATOM_PREDICATE_ROW(name, bit) bit,
#include "cdb_atom_predicate.def"
};

struct BASIC_ROW {
  int number;
  std::uint64_t legal_bits;
  CDB_PREDICATE_SET predicates;
};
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


std::uint32_t param_key(CGA_KIND kind, int id) { return (std::uint32_t{kind} << 24) | static_cast<std::uint32_t>(id); }

// The first entry of a sorted index whose key is not below `key`.
template <class INDEX, class KEY>
auto key_position(INDEX& index, KEY key) {
  return std::lower_bound(index.begin(), index.end(), key, [](auto const& entry, KEY k) { return entry.first < k; });
}

template <class KEY, class VALUE>
VALUE const* find_sorted(std::vector<std::pair<KEY, VALUE>> const& index, KEY key) {
  auto found = key_position(index, key);
  return found != index.end() && found->first == key ? &found->second : nullptr;
}

std::vector<int>& ids_of_kind(WYS_ATOM_TYPE_INFO& info, CGA_KIND kind) {
  auto at = key_position(info.ids_by_kind, kind);
  if (at == info.ids_by_kind.end() || at->first != kind) at = info.ids_by_kind.emplace(at, kind, std::vector<int>{});
  return at->second;
}

class CATALOGUE {
 public:
  // Never destroyed: atoms of netlists held until exit read their type rows while the
  // process's statics are torn down.
  static CATALOGUE const& instance() {
    static CATALOGUE const* const catalogue = new CATALOGUE;
    return *catalogue;
  }

  WYS_ATOM_TYPE_INFO const& type(int number) const {
    if (number < 0 || number >= static_cast<int>(m_types.size())) {
      KINTERNAL_ERROR("Atom type " + std::to_string(number) + " is outside the atom type enumeration");
    }
    return m_types[static_cast<std::size_t>(number)];
  }

  WYS_ATOM_TYPE_INFO const* by_wysiwyg(int wysiwyg) const {
    auto found = m_by_wysiwyg.find(wysiwyg);
    return found == m_by_wysiwyg.end() ? nullptr : found->second;
  }

  std::vector<CDB_ATOM_TYPE> const& catalogued() const { return m_catalogued; }

 private:
  CATALOGUE() : m_types(static_cast<std::size_t>(dsym_get_max_cdb_atom_type())) {
    for (std::size_t i = 0; i < m_types.size(); ++i) {
      m_types[i].type = static_cast<CDB_ATOM_TYPE>(i);
      m_types[i].basic_type = dsym_get_max_cdb_atom_basic_type();
      m_types[i].wysiwyg = static_cast<CDB_WYSIWYG_TYPE>(i);
    }
    add_type_rows();
    add_wysiwyg_rows();
    add_port_rows();
    add_param_rows();
    complete_wysiwyg_rows();
    for (WYS_ATOM_TYPE_INFO& info : m_types) sort_port_index(info), release_spare_room(info);
    for (WYS_ATOM_TYPE_INFO& info : m_variants) sort_port_index(info);
  }

  // The lists grew a row at a time; the catalogue keeps them for good. (Further
  // primitives' entries are copies, which have no spare room.)
  static void release_spare_room(WYS_ATOM_TYPE_INFO& info) {
    info.port_map.shrink_to_fit();
    info.params.shrink_to_fit();
    info.input_index.shrink_to_fit();
    info.output_index.shrink_to_fit();
    info.param_index.shrink_to_fit();
    info.ids_by_kind.shrink_to_fit();
    for (auto& entry : info.ids_by_kind) entry.second.shrink_to_fit();
  }

  // A further primitive starts with its own port rows only; the rest of its entry is
  // its atom type's, copied once that is complete.
  void add_wysiwyg_rows() {
    for (WYSIWYG_ROW const& row : WYSIWYG_ROWS) {
      KASSERT(m_types.at(static_cast<std::size_t>(row.atom_type)).has_row);
      WYS_ATOM_TYPE_INFO& info = m_variants.emplace_back();
      info.wysiwyg = static_cast<CDB_WYSIWYG_TYPE>(row.number);
      KASSERT(m_by_wysiwyg.emplace(row.number, &info).second);
    }
  }

  void complete_wysiwyg_rows() {
    for (std::size_t i = 0; i < m_variants.size(); ++i) {
      WYSIWYG_ROW const& row = WYSIWYG_ROWS[i];
      WYS_ATOM_TYPE_INFO own_ports = std::move(m_variants[i]);
      WYS_ATOM_TYPE_INFO& info = m_variants[i] = m_types[static_cast<std::size_t>(row.atom_type)];
      info.wysiwyg = static_cast<CDB_WYSIWYG_TYPE>(row.number);
      info.word = row.word;
      if (!own_ports.has_port_map()) continue;
      info.port_map = std::move(own_ports.port_map);
      info.num_input_ports = own_ports.num_input_ports;
      info.num_output_ports = own_ports.num_output_ports;
      info.input_slots = own_ports.input_slots;
      info.output_slots = own_ports.output_slots;
      info.input_index = std::move(own_ports.input_index);
      info.output_index = std::move(own_ports.output_index);
    }
  }

  static void sort_port_index(WYS_ATOM_TYPE_INFO& info) {
    std::sort(info.input_index.begin(), info.input_index.end());
    std::sort(info.output_index.begin(), info.output_index.end());
    info.input_table = port_table(info.input_index);
    info.output_table = port_table(info.output_index);
  }

  static std::vector<std::uint16_t> port_table(std::vector<std::pair<int, std::uint32_t>> const& index) {
    if (index.empty()) return {};
    KASSERT(index.back().second < UINT16_MAX);
    std::vector<std::uint16_t> table(std::bit_ceil(2 * index.size()), 0);
    for (auto const& [port, row] : index) {
      std::size_t slot = WYS_ATOM_TYPE_INFO::port_hash(port) & (table.size() - 1);
      while (table[slot]) slot = (slot + 1) & (table.size() - 1);
      table[slot] = static_cast<std::uint16_t>(row + 1);
    }
    return table;
  }

  void add_type_rows() {
    std::unordered_map<int, BASIC_ROW const*> basics;
    for (BASIC_ROW const& row : BASIC_ROWS) basics.emplace(row.number, &row);
    for (TYPE_ROW const& row : TYPE_ROWS) {
      WYS_ATOM_TYPE_INFO& info = m_types.at(static_cast<std::size_t>(row.number));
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
      auto basic = basics.find(row.basic);
      KASSERT(basic != basics.end());
      info.predicates |= basic->second->predicates;
      info.legal_bits = basic->second->legal_bits;
      KASSERT(m_by_wysiwyg.emplace(row.wysiwyg, &info).second);
      m_catalogued.push_back(info.type);
    }
  }

  void add_port_rows() {
    for (PORT_ROW const& row : PORT_ROWS) {
      auto owner = m_by_wysiwyg.find(row.wysiwyg);
      KASSERT(owner != m_by_wysiwyg.end());
      WYS_ATOM_TYPE_INFO& info = *owner->second;
      CDB_WYSIWYG_PORT_MAP port{row.name, row.port_type, row.size, row.polarity, row.unconnected, 0};
      if (row.direction == DIR_IN) {
        KASSERT(info.num_output_ports == 0);  // inputs come first
        port.first_slot = info.input_slots;
        info.input_slots += static_cast<unsigned>(row.size);
        info.input_index.emplace_back(row.port_type, info.num_input_ports++);
      } else {
        port.first_slot = info.output_slots;
        info.output_slots += static_cast<unsigned>(row.size);
        info.output_index.emplace_back(row.port_type, info.num_input_ports + info.num_output_ports++);
      }
      info.port_map.push_back(port);
    }
  }

  void add_param_rows() {
    for (PARAM_ROW const& row : PARAM_ROWS) {
      WYS_ATOM_TYPE_INFO& info = m_types.at(static_cast<std::size_t>(row.atom_type));
      KASSERT(row.id >= 0 && row.id < cga_kind_id_count(row.kind));
      info.param_index.emplace_back(param_key(row.kind, row.id), static_cast<std::uint32_t>(info.params.size()));
      info.params.push_back(CGA_PARAM_DEF{row.kind, row.id, row.name});
      ids_of_kind(info, row.kind).push_back(row.id);
    }
    for (WYS_ATOM_TYPE_INFO& info : m_types) {
      std::sort(info.param_index.begin(), info.param_index.end());
      auto duplicate = std::adjacent_find(info.param_index.begin(), info.param_index.end(),
                                          [](auto const& a, auto const& b) { return a.first == b.first; });
      if (duplicate != info.param_index.end()) {
        KINTERNAL_ERROR(std::string("Atom type ") + info.enum_name + " lists a parameter twice");
      }
      for (auto& entry : info.ids_by_kind) std::sort(entry.second.begin(), entry.second.end());
    }
  }

  std::vector<WYS_ATOM_TYPE_INFO> m_types;
  std::deque<WYS_ATOM_TYPE_INFO> m_variants;
  std::unordered_map<int, WYS_ATOM_TYPE_INFO*> m_by_wysiwyg;
  std::vector<CDB_ATOM_TYPE> m_catalogued;
};

}  // namespace

int cdb_predicate_bit(CDB_ATOM_PREDICATE predicate) { return PREDICATE_BITS[predicate]; }

CGA_PARAM_DEF const* WYS_ATOM_TYPE_INFO::find_param(CGA_KIND kind, int id) const {
  if (id < 0 || id >= (1 << 24)) return nullptr;
  std::uint32_t const* index = find_sorted(param_index, param_key(kind, id));
  return index ? &params[*index] : nullptr;
}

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

WYS_ATOM_TYPE_INFO const* wys_atom_type_info_by_family(int family, CDB_ATOM_BASIC_TYPE basic_type) {
  auto const key = [](int f, int basic) { return std::uint64_t{static_cast<std::uint32_t>(f)} << 32 | static_cast<std::uint32_t>(basic); };
  static std::unordered_map<std::uint64_t, WYS_ATOM_TYPE_INFO const*> const index = [&] {
    std::unordered_map<std::uint64_t, WYS_ATOM_TYPE_INFO const*> first_of;
    for (CDB_ATOM_TYPE type : wys_catalogued_atom_types()) {
      WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(type);
      first_of.emplace(key(info.family, info.basic_type), &info);
    }
    return first_of;
  }();
  auto const found = index.find(key(family, basic_type));
  return found == index.end() ? nullptr : found->second;
}

std::span<CDB_WYSIWYG_TYPE const> wys_further_wysiwyg_types() {
  static std::vector<CDB_WYSIWYG_TYPE> const types = [] {
    std::vector<CDB_WYSIWYG_TYPE> out;
    for (WYSIWYG_ROW const& row : WYSIWYG_ROWS) out.push_back(static_cast<CDB_WYSIWYG_TYPE>(row.number));
    return out;
  }();
  return types;
}

// One for every kind: the second part of a two-part value (a LUT mask's input count, a
// time's unit) shares its entry's key word.
std::uint32_t cga_kind_words(CGA_KIND) { return 1; }
