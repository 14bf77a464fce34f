#pragma once
// The die of a device: a grid of place blocks, each with a global id (GID), an
// element and a location; pads take the GIDs 0 to pads-1. The block hierarchy
// (pad, I/O site, bank, transceiver tile) and the routing elements belong to it.
// A die's data are loaded by kind (DEV_DIE_INFO_KIND) before use.
#include <array>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dev/dev_data.h"
#include "dev/dev_enums.h"

// Coordinates of a location, by DEV_LOCATION_ENUM. A logic site's Z and FRAGMENT are
// its fragment position in its LAB; other locations have no FRAGMENT.
enum DEV_LOCATION_ENUM : int {
  DEV_LOCATION_ELEMENT = 0,
  DEV_LOCATION_X = 13,
  DEV_LOCATION_Y = 14,
  DEV_LOCATION_Z = 15,
  DEV_LOCATION_FRAGMENT = 17,
  DEV_LOCATION_MAX = 18
};

class DEV_LOCATION {
 public:
  static constexpr unsigned BAD_LOCATION_VALUE = ~0u;
  DEV_LOCATION() { m_values.fill(BAD_LOCATION_VALUE); }
  DEV_LOCATION(DEV_ELEMENT_ENUM element, unsigned x, unsigned y, unsigned z);
  unsigned operator[](DEV_LOCATION_ENUM coordinate) const { return m_values[coordinate]; }
  void set(DEV_LOCATION_ENUM coordinate, unsigned value) { m_values[coordinate] = value; }
  bool is_valid() const { return m_values[DEV_LOCATION_X] != BAD_LOCATION_VALUE; }
  // "X3_Y5_N1"; "" for a bad location.
  std::string to_string() const;
  bool operator==(DEV_LOCATION const&) const = default;

 private:
  std::array<unsigned, DEV_LOCATION_MAX> m_values;
};

// What the device has of one element: DEV_ELEMENT_* items (name, description,
// marketing name, count).
class DEV_ELEMENT_DESC : public DEV_DATA {
 public:
  explicit DEV_ELEMENT_DESC(DEV_ELEMENT_ENUM element) : m_element(element) {}
  DEV_ELEMENT_ENUM get_element_enum() const { return m_element; }

 private:
  DEV_ELEMENT_ENUM m_element;
};

// Kinds of die data, loaded one at a time.
enum DEV_DIE_INFO_KIND : int {
  DEV_DIE_INFO_PLACE = 1,
  DEV_DIE_INFO_ROUTE = 2,
  DEV_DIE_INFO_PADS = 4
};

// A place block of the die.
class DYGR_PLACE_BLOCK_PDB {
 public:
  DYGR_PLACE_BLOCK_PDB(DEV_LOCATION location, unsigned parent) : m_location(location), m_parent(parent) {}
  DEV_ELEMENT_ENUM get_element_enum() const {
    return DEV_ELEMENT_ENUM(m_location[DEV_LOCATION_ELEMENT]);
  }
  DEV_LOCATION const& get_location() const { return m_location; }
  // DEV_ILLEGAL_GLOBAL_ID for a top-level block.
  unsigned get_parent_gid() const { return m_parent; }
  // What the block is built as: the catalogue's dies build every block the one way.
  DEV_PHYS_IMPL_ENUM get_physical_implementation() const { return DEV_PHYS_IMPL_DEFAULT; }

 private:
  DEV_LOCATION m_location;
  unsigned m_parent;
};

// The same place block seen through the other place-info implementation.
class DYGR_PLACE_BLOCK_UDM {
 public:
  explicit DYGR_PLACE_BLOCK_UDM(DYGR_PLACE_BLOCK_PDB const& block) : m_block(block) {}
  DEV_ELEMENT_ENUM get_element_enum() const { return m_block.get_element_enum(); }
  DEV_LOCATION const& get_location() const { return m_block.get_location(); }
  DEV_PHYS_IMPL_ENUM get_physical_implementation() const { return m_block.get_physical_implementation(); }
  // The block's coordinates, read through the active implementation: the internal
  // error "m_active.is_valid()" when none is active, "Unhandled" for one not known here.
  int get_x() const { return coordinate(DEV_LOCATION_X); }
  int get_y() const { return coordinate(DEV_LOCATION_Y); }
  int get_z() const { return coordinate(DEV_LOCATION_Z); }

 private:
  int coordinate(DEV_LOCATION_ENUM which) const;
  DYGR_PLACE_BLOCK_PDB const& m_block;
};

// Which place-info implementation is active: PDB unless a test selects UDM (or none).
// Both answer over the same blocks; callers read a block through the active one.
class DYGR_PLACE_INFO_SINGLETON_MANAGER {
 public:
  enum IMPLEMENTATION : int { PDB = 0, UDM = 1 };
  static DYGR_PLACE_INFO_SINGLETON_MANAGER& get();
  IMPLEMENTATION get_active_implementation() const { return m_active; }
  bool has_active_implementation() const { return m_has_active; }
  // Test hooks: select an implementation, or leave none active.
  void set_active_implementation(IMPLEMENTATION active) { m_active = active, m_has_active = true; }
  void clear_active_implementation() { m_has_active = false; }

 private:
  DYGR_PLACE_INFO_SINGLETON_MANAGER() = default;
  IMPLEMENTATION m_active = PDB;
  bool m_has_active = true;
};

class DYGR_PLACE_INFO;

// Parents and top-level blocks of place blocks.
class DYGR_PLACE_BLOCK_HIERARCHY_INFO {
 public:
  explicit DYGR_PLACE_BLOCK_HIERARCHY_INFO(DYGR_PLACE_INFO const& place) : m_place(place) {}
  // DEV_ILLEGAL_GLOBAL_ID for a top-level block or an unknown GID.
  unsigned get_parent_gid(unsigned gid) const;
  // The block itself when it has no parent; DEV_ILLEGAL_GLOBAL_ID for an unknown GID.
  unsigned get_top_level_block_gid(unsigned gid) const;
  // The nearest block of the element kind at or above the block (the block itself or
  // an ancestor): a pad's I/O site or bank. DEV_ILLEGAL_GLOBAL_ID when there is none.
  unsigned get_block_gid_of_element(unsigned gid, DEV_ELEMENT_ENUM element) const;
  // The block directly containing the block; null for a top-level block or an unknown GID.
  DYGR_PLACE_BLOCK_PDB const* get_parent_block(unsigned gid) const;

 private:
  DYGR_PLACE_INFO const& m_place;
};

class DYGR_PLACE_INFO {
 public:
  DYGR_PLACE_INFO() : m_hierarchy(*this) {}
  DYGR_PLACE_INFO(DYGR_PLACE_INFO const&) = delete;
  DYGR_PLACE_INFO& operator=(DYGR_PLACE_INFO const&) = delete;

  unsigned get_block_count() const { return static_cast<unsigned>(m_blocks.size()); }
  // Null for an unknown GID.
  DYGR_PLACE_BLOCK_PDB const* get_block(unsigned gid) const;
  // DEV_ELEMENT_INVALID for an unknown GID.
  DEV_ELEMENT_ENUM get_element_enum(unsigned gid) const;
  // DEV_ILLEGAL_GLOBAL_ID when no block is there. The first lookup of an element orders
  // its blocks by location, so later ones take logarithmic time.
  unsigned find_gid(DEV_LOCATION const& location) const;
  // The GID of the element's site of that index (an atom's location index);
  // DEV_ILLEGAL_GLOBAL_ID beyond the element's sites.
  unsigned get_gid_of_site(DEV_ELEMENT_ENUM element, unsigned index) const;
  // The GIDs of the element's blocks in GID order (a site index of the element is
  // an index into this list).
  std::vector<unsigned> const& get_gids_of(DEV_ELEMENT_ENUM element) const;
  DYGR_PLACE_BLOCK_HIERARCHY_INFO const& get_hierarchy_info() const { return m_hierarchy; }
  // The grid's size; blocks beyond it (banks, tiles, NoC initiators above the top
  // row) have locations of their own.
  int get_columns() const { return m_columns; }
  int get_rows() const { return m_rows; }

  void add_block(DEV_LOCATION location, unsigned parent);
  void set_size(int columns, int rows) { m_columns = columns, m_rows = rows; }

 private:
  // One element's blocks by (x, y, z, GID), for find_gid; remade when blocks were added.
  struct LOCATION_INDEX {
    std::size_t blocks = 0;  // how many of the element's blocks it holds
    std::vector<std::array<unsigned, 4>> entries;
  };
  LOCATION_INDEX const& location_index(DEV_ELEMENT_ENUM element) const;

  std::vector<DYGR_PLACE_BLOCK_PDB> m_blocks;
  std::vector<std::pair<DEV_ELEMENT_ENUM, std::vector<unsigned>>> m_by_element;
  DYGR_PLACE_BLOCK_HIERARCHY_INFO m_hierarchy;
  mutable std::mutex m_index_lock;
  mutable std::map<DEV_ELEMENT_ENUM, LOCATION_INDEX> m_location_index;
  int m_columns = 0;
  int m_rows = 0;
};

// Top-level graphs a fan-out edge of the routing graph lies in: the die model's edges
// lie in the fabric graph; edges set by tests carry the kinds they are given.
enum DYGR_TOP_LEVEL_GRAPH_ENUM : int {
  DYGR_TOP_LEVEL_GRAPH_NONE = -1,  // no such edge
  DYGR_TOP_LEVEL_GRAPH_FABRIC = 3
};

// A fan-out edge: the routing element driven (a full id) and the edge's graph.
struct DYGR_ROUTE_FANOUT {
  unsigned id;
  int graph;
};

// The fan-outs of one routing element, as DYGR_ROUTE_INFO::get_route_element gives
// them; valid while the routing graph is not changed.
class DYGR_ROUTE_ELEMENT_UDM_TG {
 public:
  int get_fanout_size() const { return static_cast<int>(m_count); }
  // The full id of the k-th fan-out (0 <= k < get_fanout_size()).
  unsigned get_fanout_incl_purely_redundant_edges(int k) const { return fanout(k).id; }
  DYGR_ROUTE_FANOUT const& fanout(int k) const { return m_set ? m_set[k] : m_model; }

 private:
  friend class DYGR_ROUTE_INFO;
  DYGR_ROUTE_FANOUT const* m_set = nullptr;
  unsigned m_count = 0;
  DYGR_ROUTE_FANOUT m_model{DEV_ILLEGAL_GLOBAL_ID, DYGR_TOP_LEVEL_GRAPH_NONE};
};

// Routing elements (wires): DYGR_ROUTE_INFO::WIRES_PER_BLOCK per place block,
// numbered by block and wire, so a routing element's place block is known. Block
// ports are wires of their block: a RAM block's "unoc_virtual_clk" (port type 1) is
// its wire 0, fed on a micro-NoC die by the same wire of the block above it, up
// to the column's NoC initiator. Wire ids may carry bit 31, which names no element: a
// full id's element is its low 31 bits. Lookups take no lock; the graph is safe for
// concurrent reads while no test hook changes it.
//
// Each wire has an element kind and an index. The wires of a LAB block are, by wire
// number, of kinds LAB_LINE (279), LEIM (281), LOCAL_INTERCONNECT (43), H2 (271), H4
// (273), V2 (292), V4 (294) and LAB_INPUT_MUX (282); those of every other block H3
// (272), H6 (274), H10 (276), H24 (278), V3 (293), V12 (298), V14 (299) and V16 (300).
// A wire's index is its block's GID modulo 160, so the die has LAB_INPUT_MUX wires of
// indexes on both sides of 80 (those below 80 are LEIM inputs).
class DYGR_ROUTE_INFO {
 public:
  static constexpr unsigned WIRES_PER_BLOCK = 8;
  static constexpr unsigned WIRE_INDEX_MASK = 0x7FFFFFFF;
  static constexpr int BLOCK_INPUT_PORT = 1;
  explicit DYGR_ROUTE_INFO(DYGR_PLACE_INFO const& place) : m_place(place) {}
  unsigned get_element_count() const { return m_place.get_block_count() * WIRES_PER_BLOCK; }
  // The number of routing elements of the kind.
  unsigned get_element_count(DEV_ELEMENT_ENUM kind) const;
  // The kind and index of the element of a full wire id; DEV_ELEMENT_INVALID and -1
  // for an unknown element.
  DEV_ELEMENT_ENUM get_element_kind(unsigned full_id) const;
  int get_element_index(unsigned full_id) const;
  // Gives the element of a full wire id another kind and index than the die model's.
  void set_element_kind(unsigned full_id, DEV_ELEMENT_ENUM kind, int index);
  bool is_valid_element(unsigned id) const { return id < get_element_count(); }
  // The place block a routing element belongs to; DEV_ILLEGAL_GLOBAL_ID for an unknown id.
  unsigned get_blc_place_block_gid(unsigned id) const;
  // "R_X3_Y5_N0_W2" style; "" for an unknown id.
  std::string get_element_name(unsigned id) const;
  // The routing element of a block's port; DEV_ILLEGAL_GLOBAL_ID when the block has
  // no such port.
  unsigned get_block_icd_port_gid(unsigned gid, int port_type, std::string_view port_name) const;
  // The routing elements driving one, in order (empty for none).
  std::vector<unsigned> get_fanins(unsigned id) const;
  // Gives a routing element other fan-ins than the die model's, for routing shapes the
  // model does not make (tests of tracing code).
  void set_fanins(unsigned id, std::vector<unsigned> fanins) { m_fanins_set[id] = std::move(fanins); }
  // The fan-outs of the element of a full wire id (none for an unknown element).
  DYGR_ROUTE_ELEMENT_UDM_TG get_route_element(unsigned full_id) const;
  // The graph of the edge from one full wire id to another; `element` other than
  // DEV_ELEMENT_INVALID asks only about edges into a block of that element.
  // DYGR_TOP_LEVEL_GRAPH_NONE when there is no such edge.
  int get_top_level_graph_from_edge(unsigned from, unsigned to, DEV_ELEMENT_ENUM element) const;
  // Gives the element of a full wire id other fan-outs than the die model's, with
  // their graphs, for routing shapes the model does not make (tests of routers).
  void set_fanouts(unsigned full_id, std::vector<DYGR_ROUTE_FANOUT> fanouts) {
    m_fanouts_set[full_id & WIRE_INDEX_MASK] = std::move(fanouts);
  }

 private:
  std::vector<unsigned> get_model_fanins(unsigned id) const;
  unsigned get_model_fanout(unsigned id) const;

  DYGR_PLACE_INFO const& m_place;
  std::map<unsigned, std::vector<unsigned>> m_fanins_set;
  std::map<unsigned, std::vector<DYGR_ROUTE_FANOUT>> m_fanouts_set;
  std::map<unsigned, std::pair<DEV_ELEMENT_ENUM, int>> m_kinds_set;
  DEV_ELEMENT_ENUM get_model_kind(unsigned id) const;
};

class DEV_DIE_INFO {
 public:
  virtual ~DEV_DIE_INFO() = default;
  // Loads the die data of a kind from the installation (`path` names another one;
  // only the default, empty path is modelled). False for an unknown kind, another
  // path or a device whose die is not in the catalogue.
  bool load(int kind, std::string_view path);
  bool is_loaded(int kind) const;
  // Whether the GID names a block of the die that the device uses.
  bool is_global_id_enabled(unsigned gid) const;

 protected:
  explicit DEV_DIE_INFO(DYGR_PLACE_INFO const& place) : m_place_ref(place) {}

 private:
  DYGR_PLACE_INFO const& m_place_ref;
  int m_loaded = 0;
};

// Data of the die's elements by element id (a place block's GID): typed items per id,
// DEV_GID_* (table 0: the element's (supply, region) rows, -1 for no region).
class DYGR_GID_INFO_DATABASE {
 public:
  bool is_2d_int_data_valid(unsigned id, int item) const {
    auto const it = m_data.find(id);
    return it != m_data.end() && it->second.is_valid_2d_int_enum(item);
  }
  // Empty when not valid.
  DEV_2D_INT const& get_2d_int_data(unsigned id, int item) const {
    static DEV_2D_INT const none;
    auto const it = m_data.find(id);
    return it == m_data.end() ? none : it->second.get_2d_int_data(item);
  }
  void set_2d_int_data(unsigned id, int item, DEV_2D_INT value) { m_data[id].set_2d_int_data(item, std::move(value)); }

 private:
  std::map<unsigned, DEV_DATA> m_data;
};

class DEV_BASIC_INFO;

// What a related-location lookup asks for a site.
enum DEV_RELATED_LOCATION_ENUM : int {
  // The block keeping a RAM block's unique id: the RAM block itself.
  DEV_RELATED_LOCATION_RAM_UID = 5
};

class DYGR_DIE_INFO : public DEV_DIE_INFO {
 public:
  DYGR_DIE_INFO() : DEV_DIE_INFO(m_place), m_route(m_place) {}
  // The GID related to the RAM site of that index (an atom's location index) by the
  // selector; DEV_ILLEGAL_GLOBAL_ID for another selector or an index beyond the sites.
  unsigned get_related_location(int index, int selector) const;
  DYGR_PLACE_INFO const* get_place_info() const { return &m_place; }
  // Null while a test withholds it.
  DYGR_ROUTE_INFO const* get_route_info() const { return m_route_withheld ? nullptr : &m_route; }
  // Test hook: the die answers no routing information while withheld.
  void set_route_info_withheld(bool withheld) { m_route_withheld = withheld; }
  // Logic sites: LUTs and LUT-RAMs are placed at element LCELL, registers at element FF,
  // sites without blocks of their own. A logic site's index is its LAB's ordinal among
  // the LABs times the fragments of a LAB, plus its fragment position; a LAB has
  // ALMS_PER_LAB x FRAGMENTS_PER_ALM fragments (basic items 24 and 32, read at each
  // call). 0 without basic information or either item.
  unsigned get_fragments_per_lab() const;
  // The LAB holding the site: a LAB site itself, or a logic site's LAB;
  // DEV_ILLEGAL_GLOBAL_ID for another element or an index beyond the sites.
  unsigned get_lab_gid_of_site(DEV_ELEMENT_ENUM element, unsigned index) const;
  // The location of the element's site of that index (an atom's location): its block's,
  // or for a logic site its LAB's x and y with the fragment position as Z and FRAGMENT.
  // An invalid location beyond the sites.
  DEV_LOCATION get_site_location(DEV_ELEMENT_ENUM element, unsigned index) const;
  DYGR_PLACE_INFO& place() { return m_place; }
  DYGR_ROUTE_INFO& route() { return m_route; }
  // The description of the element kind of the element id (a place block's GID) in
  // the device's basic information; null for an unknown id or a die of no device.
  DEV_ELEMENT_DESC const* get_element_desc(unsigned id) const;
  void set_basic_info(DEV_BASIC_INFO const* info) { m_basic_info = info; }
  DYGR_GID_INFO_DATABASE const* get_gid_info_database() const { return &m_gid_info; }
  DYGR_GID_INFO_DATABASE* get_gid_info_database() { return &m_gid_info; }

  // Location names, the form DLOC_TRANSLATOR::get_location_string gives a site: the
  // element's word, '_' and the site's DEV_LOCATION::to_string() ("LAB_X3_Y5_N1").
  // The description of the element of the site the name gives, with `location` (when
  // given) set to the site's location; null, leaving `location` alone, for a text that
  // names no site of the die (coordinates in decimal without leading zeros). The last
  // argument is accepted for callers, who pass 0.
  DEV_ELEMENT_DESC const* parse_location_name(std::string_view text, DEV_LOCATION* location, int) const;
  // The location number of a site of the element (its index among the element's
  // sites, an atom's location index; a logic site's from its LAB and fragment, as
  // get_site_location gives it); -1 when the die has no such site of the element.
  int get_location_index(DEV_LOCATION const& location, DEV_ELEMENT_DESC const* element) const;
  // The block of the element's site of that index (an atom's location index): for a
  // logic cell or register site, its logic array block; null beyond the element's sites.
  DYGR_PLACE_BLOCK_PDB const* get_site_block(DEV_ELEMENT_ENUM element, int index) const;
  // The name of the element's site of that index; false, leaving `text` alone, for a
  // site the die has not.
  bool get_location_name(DEV_ELEMENT_ENUM element, int index, std::string* text) const;

 private:
  DYGR_PLACE_INFO m_place;
  DYGR_ROUTE_INFO m_route;
  DYGR_GID_INFO_DATABASE m_gid_info;
  DEV_BASIC_INFO const* m_basic_info = nullptr;
  bool m_route_withheld = false;
};
