#pragma once
// The primitive catalogue: what each atom type is, which ports it has and which
// parameters it defines, each entry made on first use from its rows of the catalogue
// tables (cdb_atom_type.def, cdb_atom_basic_type.def, wys_port_map.def,
// cdb_atom_param.def) and kept for good.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "cga/cga_kind.h"
#include "dsym/dsym_enums.h"

// How an atom of a type is represented in the netlist.
enum CDB_ATOM_KIND : std::uint8_t {
  CDB_ATOM_KIND_NODE,           // an ordinary atom
  CDB_ATOM_KIND_DYNAMIC,        // an atom of a dynamically defined primitive
  CDB_ATOM_KIND_BLACKBOX,       // a hierarchy atom that holds a child netlist
  CDB_ATOM_KIND_BOUNDARY_PORT,  // a port atom of a child netlist
};

// The type predicates of atoms (cdb_atom_predicate.def).
enum CDB_ATOM_PREDICATE : std::uint8_t {
#define CDB_ATOM_PREDICATE_ROW(name, bit) CDB_PRED_##name,
#include "cdb_atom_predicate.def"
  CDB_PRED_COUNT
};

struct CDB_PREDICATE_SET {
  static constexpr int k_words = (CDB_PRED_COUNT + 63) / 64;
  std::uint64_t words[k_words] = {};
  constexpr bool test(CDB_ATOM_PREDICATE p) const { return (words[p / 64] >> (p % 64)) & 1u; }
  constexpr CDB_PREDICATE_SET& operator|=(CDB_PREDICATE_SET const& o) {
    for (int i = 0; i < k_words; ++i) words[i] |= o.words[i];
    return *this;
  }
};

// The atom bit that a predicate reads instead of its type (-1: it reads the type).
int cdb_predicate_bit(CDB_ATOM_PREDICATE predicate);

enum WYS_PORT_POLARITY : std::uint8_t { WYS_ACTIVE_HIGH, WYS_ACTIVE_LOW };
enum WYS_PORT_DEFAULT : std::uint8_t { WYS_DEFAULT_NONE, WYS_DEFAULT_VCC, WYS_DEFAULT_GND };

// One port of a primitive's port map.
struct CDB_WYSIWYG_PORT_MAP {
  char const* port_name = "";
  int port_type_index = 0;  // the port type (an input or an output port type)
  int size = 0;             // width in bits
  WYS_PORT_POLARITY polarity = WYS_ACTIVE_HIGH;
  WYS_PORT_DEFAULT unconnected = WYS_DEFAULT_NONE;
  std::uint32_t first_slot = 0;  // the term slot of bit 0 among the atom's slots of its direction
};

// Everything the catalogue knows about one atom type. Types without a row get a
// default entry: basic type at its bound, ordinary kind, no ports, no parameters.
struct WYS_ATOM_TYPE_INFO {
  CDB_ATOM_TYPE type{};
  bool has_row = false;
  char const* enum_name = "";
  char const* word = "";
  CDB_WYSIWYG_TYPE wysiwyg{};
  CDB_ATOM_BASIC_TYPE basic_type{};
  CDB_ATOM_KIND kind = CDB_ATOM_KIND_NODE;
  int family = 0;
  char const* element = "";
  CDB_PREDICATE_SET predicates;
  std::uint64_t legal_bits = 0;

  // Port map: inputs first, then outputs.
  std::vector<CDB_WYSIWYG_PORT_MAP> port_map;
  unsigned num_input_ports = 0;
  unsigned num_output_ports = 0;
  unsigned input_slots = 0;
  unsigned output_slots = 0;
  bool has_port_map() const { return !port_map.empty(); }
  // The port-map row of a port type, or null; inline, as loads look up every term.
  CDB_WYSIWYG_PORT_MAP const* find_input_port(int port_type) const { return find_port(input_table, port_type); }
  CDB_WYSIWYG_PORT_MAP const* find_output_port(int port_type) const { return find_port(output_table, port_type); }
  std::span<CDB_WYSIWYG_PORT_MAP const> input_ports() const { return {port_map.data(), num_input_ports}; }
  std::span<CDB_WYSIWYG_PORT_MAP const> output_ports() const {
    return {port_map.data() + num_input_ports, num_output_ports};
  }

  // Parameters in the order the type lists them.
  std::vector<CGA_PARAM_DEF> params;
  CGA_PARAM_DEF const* find_param(CGA_KIND kind, int id) const;
  // The ids of one kind, ascending (empty for a kind the type has none of).
  std::vector<int> const& ids_of(CGA_KIND kind) const;

  // Lookup indexes, sorted by key; the ports' also as open-addressing tables of port-map
  // rows + 1 (0 is empty), a power of two in size and at most half full.
  std::vector<std::pair<int, std::uint32_t>> input_index;
  std::vector<std::pair<int, std::uint32_t>> output_index;
  std::vector<std::uint16_t> input_table;
  std::vector<std::uint16_t> output_table;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> param_index;
  // The ids of each kind the type has, by kind: an entry holds few kinds of the many.
  std::vector<std::pair<CGA_KIND, std::vector<int>>> ids_by_kind;

  // The home slot of a port type in input_table and output_table.
  static std::size_t port_hash(int port_type) { return static_cast<std::uint32_t>(port_type) * 0x9E3779B1u >> 16; }
  CDB_WYSIWYG_PORT_MAP const* find_port(std::vector<std::uint16_t> const& table, int port_type) const;
};

inline CDB_WYSIWYG_PORT_MAP const* WYS_ATOM_TYPE_INFO::find_port(std::vector<std::uint16_t> const& table,
                                                                 int port_type) const {
  if (table.empty()) return nullptr;
  std::size_t const mask = table.size() - 1;
  for (std::size_t slot = port_hash(port_type) & mask;; slot = (slot + 1) & mask) {
    if (table[slot] == 0) return nullptr;
    CDB_WYSIWYG_PORT_MAP const& row = port_map[table[slot] - 1u];
    if (row.port_type_index == port_type) return &row;
  }
}

// The entry of an atom type; a type outside the enumeration is an internal error.
WYS_ATOM_TYPE_INFO const& wys_atom_type_info(CDB_ATOM_TYPE type);
// The entry whose WYSIWYG type this is, or null.
WYS_ATOM_TYPE_INFO const* wys_atom_type_info_by_wysiwyg(CDB_WYSIWYG_TYPE type);
// The entry of the lowest catalogued atom type of that base family and basic type, or null.
WYS_ATOM_TYPE_INFO const* wys_atom_type_info_by_family(int family, CDB_ATOM_BASIC_TYPE basic_type);
// The atom types that have rows, ascending.
std::span<CDB_ATOM_TYPE const> wys_catalogued_atom_types();
// The further primitives of atom types (cdb_wysiwyg_type.def), in table order.
std::span<CDB_WYSIWYG_TYPE const> wys_further_wysiwyg_types();

// A catalogued primitive's word, and what finds its entry: its atom type, or for a
// further primitive its WYSIWYG type.
struct WYS_PRIMITIVE_WORD {
  char const* word;
  bool further;
  int number;
};
// The words of the catalogued types, then of the further primitives, those without a
// word left out; read from the rows, without making the entries.
std::span<WYS_PRIMITIVE_WORD const> wys_primitive_words();
WYS_ATOM_TYPE_INFO const& wys_primitive_info(WYS_PRIMITIVE_WORD const& primitive);

// Parameter words a value of the kind takes in an atom.
std::uint32_t cga_kind_words(CGA_KIND kind);
