#pragma once
// Atoms: device-primitive instances of the atom netlist.
//
// Every atom has a process-wide numeric id (from 1), an atom type and what the
// catalogue says of it (basic type, WYSIWYG type, kind, predicates, port map,
// parameters), atom bits, node flags, a hidden mark, a location, an instance name and
// its input and output terms. Terms sit in two slot sequences: an atom whose type has
// a port map gets one slot per port bit in map order when it is made, so its terms
// never move; terms of ports outside the map follow in the order they were made.
// Atoms are made by CDB_ATOM_FACTORY or CDB_ATOM_NETLIST::create_node and belong to
// their netlist.
//
// Ids and invalidation:
// - Ids are dense: every live atom's id is below CDB_ATOM_NODE::s_next_id, so a table
//   of s_next_id entries indexes every atom. Id 0 is never an atom's. The largest id
//   is 2^32 - 2, so s_next_id stays a 32-bit count.
// - Destroying an atom frees its id, which a later atom may get; a pointer or a bare
//   id of the destroyed atom is then stale. A CDB_ATOM_HANDLE keeps the generation
//   beside the id, and CDB_ATOM_FACTORY::get_atom refuses it once the atom is gone.
// - Atoms never move: a pointer to an atom, and to a term, stays valid until that atom
//   (that term) is destroyed. Terms of an atom are destroyed with it or by
//   delete_input_term / delete_output_term.
// - Connecting, disconnecting and adding terms change only the atoms and terms named;
//   walks of other atoms stay valid. Changing a fan-out list invalidates fan-out
//   iterators over that list; adding or removing atoms invalidates atom iterators over
//   that netlist.
// - CDB_ATOM_FACTORY::get_atom_by_id, get_atom and s_next_id may be read by any thread
//   at any time without a lock, also while another thread creates or destroys atoms.
//   Reading an atom needs only that no thread changes or destroys that atom meanwhile.
// - An atom holds its instance name by number and does not own it: the names' owner
//   (the design's namespace or the test that made them) must outlive the atoms.
#include <atomic>
#include <bit>
#include <cstdint>
#include <iosfwd>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "cdb/cdb_atom_term.h"
#include "cdb/cdb_delay_value.h"
#include "cdb/cdb_ram_slice_info.h"
#include "cga/cga_interface.h"
#include "cdb/cdb_traverse.h"
#include "dsym/dsym_enums.h"
#include "hdb/hdb_instance_name.h"
#include "ksym/ksym.h"
#include "ktl/ktl_bits.h"
#include "wys/wys_catalogue.h"

class CDB_ATOM_NETLIST;
class CDB_CHIP_DB_ENTRY;
class CDB_ATOM_BLACKBOX;
class CDB_ATOM_BOUNDARY_PORT;
class CDB_ATOM_DEFINITION;
class CDB_ATOM_DYNAMIC;
class CDB_ATOM_VISITOR;
// A place in the design's hierarchy to make new atoms under. Atoms carry their place in
// their instance names, so no object of this kind exists: callers that take one accept
// only null.
class CDB_ATOM_HIERARCHY;
class CDB_LUTMASK;
struct CDB_ATOM_ITERM_RANGE;
struct CDB_ATOM_OTERM_RANGE;

// A named enumerated parameter of a pure dynamic atom: its name (CGA_PARAM_NAMESPACE)
// and value (CGA_ENUM_DATA_VALUE_NAMESPACE).
struct CDB_NAMED_ENUM_PARAMETER {
  KSYM name;
  KSYM value;
};

// A term's place on its atom: its port type (an input or output port type) and index,
// and its slot when the caller has it from CDB_ATOM_NODE::port_map_slot (else FIND).
struct CDB_ATOM_TERM_PLACE {
  static constexpr std::uint16_t FIND = UINT16_MAX;
  std::uint16_t port = 0;
  std::uint16_t index = 0;
  std::uint16_t slot = FIND;
};

// A device element of the catalogue, by its element number; 0 is no element.
struct CDB_DEVICE_ELEMENT {
  std::int32_t number = 0;
  bool is_none() const { return number == 0; }
  bool operator==(CDB_DEVICE_ELEMENT const&) const = default;
};

// An atom id with the generation of the atom that had it when the handle was taken.
struct CDB_ATOM_HANDLE {
  std::uint32_t id = 0;
  std::uint32_t generation = 0;
  bool operator==(CDB_ATOM_HANDLE const&) const = default;
};

class CDB_ATOM_NODE {
 public:
  // One past the largest atom id handed out so far (ids start at 1; freed ids below it
  // are handed out again first).
  static std::atomic<std::uint32_t> s_next_id;
  // What get_port_map_index answers for a port the atom's type does not have.
  static constexpr unsigned NO_PORT = 65535;

  CDB_ATOM_NODE(CDB_ATOM_NODE const&) = delete;
  CDB_ATOM_NODE& operator=(CDB_ATOM_NODE const&) = delete;

  std::uint32_t get_id() const { return m_id; }
  CDB_ATOM_HANDLE get_handle() const;
  CDB_ATOM_TYPE get_atom_type() const { return get_type_info().type; }
  // The atom type's name for debug output.
  char const* get_atom_type_debug_string() const;
  CDB_ATOM_BASIC_TYPE get_basic_type() const { return get_type_info().basic_type; }
  CDB_WYSIWYG_TYPE get_wysiwyg_type() const { return get_type_info().wysiwyg; }
  int get_device_family() const { return get_type_info().family; }
  WYS_ATOM_TYPE_INFO const& get_type_info() const { return *s_type_infos[m_type].load(std::memory_order_relaxed); }

  // The atom's kind and its views.
  CDB_ATOM_KIND get_kind() const { return static_cast<CDB_ATOM_KIND>(m_state >> KIND_SHIFT); }
  bool is_dynamic() const { return get_kind() == CDB_ATOM_KIND_DYNAMIC; }
  bool is_blackbox() const { return get_kind() == CDB_ATOM_KIND_BLACKBOX; }
  bool is_boundary_port() const { return get_kind() == CDB_ATOM_KIND_BOUNDARY_PORT; }
  CDB_ATOM_BLACKBOX* as_blackbox();
  CDB_ATOM_BLACKBOX const* as_blackbox() const;
  CDB_ATOM_BOUNDARY_PORT* as_boundary_port();
  CDB_ATOM_BOUNDARY_PORT const* as_boundary_port() const;
  CDB_ATOM_DYNAMIC* as_dynamic();
  CDB_ATOM_DYNAMIC const* as_dynamic() const;

  // Type predicates (cdb_atom_predicate.def).
  bool test_predicate(CDB_ATOM_PREDICATE predicate) const;
  // Each named predicate reads its type's set, or its atom bit, inline.
#define CDB_ATOM_PREDICATE_ROW(name, bit)                                                               \
  bool name() const {                                                                                   \
    if constexpr ((bit) >= 0) return test_bit(static_cast<CDB_ATOM_BITS_ENUM>(bit));                  \
    else return get_type_info().predicates.test(CDB_PRED_##name);                                     \
  }
#include "cdb_atom_predicate.def"

  // Atom bits: a bit the atom's type does not allow reads as clear; setting one is an
  // internal error.
  bool bit_is_legal(CDB_ATOM_BITS_ENUM bit) const {
    return bit >= 0 && bit < CDB_ATOM_BITS_ENUM_BOUND && ((get_type_info().legal_bits >> bit) & 1u);
  }
  bool test_bit(CDB_ATOM_BITS_ENUM bit) const { return bit_is_legal(bit) && ((m_bits >> bit) & 1u); }
  void set_bit(CDB_ATOM_BITS_ENUM bit, bool value = true);
  void clear_bit(CDB_ATOM_BITS_ENUM bit) { set_bit(bit, false); }
  std::uint64_t get_bits() const { return m_bits; }

  // Node flags.
  enum NODE_FLAG : std::uint8_t {
    FLAG_USER_LCELL = 0x01,
    FLAG_USER_INSERTED = 0x02,
    FLAG_POWERS_UP = 0x04,
    FLAG_WIREPEEK_SINK = 0x08,
    FLAG_WYSIWYG = 0x10,  // the user instantiated the atom as a device primitive
    FLAG_LCELL_WRAPPER = 0x20,  // its equation is written inside "LCELL(" ... ")"
    FLAG_VIRTUAL = 0x40,  // it stands for a signal no device pin or resource carries
  };
  std::uint8_t get_node_flags() const { return m_flags; }
  void set_node_flags(std::uint8_t flags) { m_flags = flags; }
  bool is_user_lcell() const { return m_flags & FLAG_USER_LCELL; }
  void set_user_lcell(bool on) { set_node_flag(FLAG_USER_LCELL, on); }
  bool is_user_inserted() const { return m_flags & FLAG_USER_INSERTED; }
  void set_user_inserted(bool on) { set_node_flag(FLAG_USER_INSERTED, on); }
  bool powers_up() const { return m_flags & FLAG_POWERS_UP; }
  void set_powers_up(bool on) { set_node_flag(FLAG_POWERS_UP, on); }
  bool is_wirepeek_sink() const { return m_flags & FLAG_WIREPEEK_SINK; }
  void set_wirepeek_sink(bool on) { set_node_flag(FLAG_WIREPEEK_SINK, on); }
  bool is_wysiwyg() const { return m_flags & FLAG_WYSIWYG; }
  void set_wysiwyg(bool on) { set_node_flag(FLAG_WYSIWYG, on); }
  bool wants_lcell_wrapper() const { return m_flags & FLAG_LCELL_WRAPPER; }
  void set_lcell_wrapper(bool on) { set_node_flag(FLAG_LCELL_WRAPPER, on); }
  bool is_virtual() const { return m_flags & FLAG_VIRTUAL; }
  void set_virtual(bool on) { set_node_flag(FLAG_VIRTUAL, on); }

  // The mark that CDB_ATOM_NETLIST::remove_flagged_nodes acts on.
  bool is_flagged_for_removal() const { return m_state & STATE_REMOVE; }
  void set_flagged_for_removal(bool on) { set_state(STATE_REMOVE, on); }

  bool is_hidden() const { return m_state & STATE_HIDDEN; }
  void set_hidden(bool hidden) { set_state(STATE_HIDDEN, hidden); }
  // False when the atom itself is locked or its netlist is not modifiable.
  bool is_modifiable() const;
  void set_modifiable(bool modifiable) { set_state(STATE_LOCKED, !modifiable); }

  // Placement: a device element kind and an index; unplaced is element 0 and index -1.
  int get_location_element() const { return m_location_element; }
  int get_location_index() const { return m_location_index; }
  void set_location(int element, int index) { m_location_element = element, m_location_index = index; }
  void unplace() { set_location(0, -1); }
  bool is_placed() const { return m_location_index != -1; }

  // What the atom is implemented as, set by the code that maps it onto the device
  // (none, 0 or null, until set): the device element, the register kind (registers
  // only), the physical implementation, and for registers of a modal block the type
  // symbol (ATOM_REGISTER_TYPE_NAMESPACE, "FF") and the mode symbol
  // (ATOM_REGISTER_MODE_NAMESPACE: "LAB", "MLAB", "LUT_FF", "HLE", "VLRG").
  // The reads are inline: report passes ask them of every register.
  CDB_DEVICE_ELEMENT get_device_element() const { return {implementation().element}; }
  void set_device_element(CDB_DEVICE_ELEMENT element);
  int get_register_kind() const { return implementation().register_kind; }
  void set_register_kind(int kind);
  int get_physical_implementation() const { return implementation().physical; }
  void set_physical_implementation(int implementation);
  KSYM get_type_sym() const { return implementation().type_sym; }
  void set_type_sym(KSYM symbol);
  KSYM get_mode_sym() const { return implementation().mode_sym; }
  void set_mode_sym(KSYM symbol);

  // Where the placer put the atom on the die, negative until set.
  double get_placement_x() const;
  double get_placement_y() const;
  void set_placement_coordinates(double x, double y);
  // A pin's settings: its PCI clamp diode, and the delay value of each delay-chain type
  // from CDB_PIN_DELAY_CHAIN_FIRST to CDB_PIN_DELAY_CHAIN_LAST (OFF until set; another
  // type reads OFF, and writing one is an internal error).
  bool has_pci_diode() const;
  void set_pci_diode(bool on);
  DB_DELAY_VALUE_TYPE get_delay_value(int chain_type) const;
  void set_delay_value(int chain_type, DB_DELAY_VALUE_TYPE value);

  // Per input port (a symbol of DB_INPUT_PORT_TYPE_NAMESPACE, as a term's usage reads),
  // from the basic type's rows of cdb_port_absorb.def: whether the port inverts its
  // input itself, whether an unconnected port reads VCC (the port map's default, or
  // the table's), and whether the port takes either constant without a driver.
  bool has_programmable_invert(KSYM port) const;
  bool has_unconnected_vcc(KSYM port) const;
  bool has_programmable_constant(KSYM port) const;

  HDB_INSTANCE_NAME* get_instance_name() const { return HDB_INSTANCE_NAME::from_number(m_name); }
  void set_instance_name(HDB_INSTANCE_NAME* name) { m_name = name ? name->get_number() : 0; }
  // The path of the atom's instance name; "" without one.
  std::string get_string_hpath() const;
  // Whether the atom's instance name names only the atom: no output term of it
  // carries the same name. False without a name.
  bool is_instance_name_unique() const;
  // Whether an output term of the atom is registered (CDB_ATOM_OTERM::is_registered).
  bool has_registered_oterm() const;

  CDB_ATOM_NETLIST* get_parent_netlist() const { return s_netlists[m_netlist].load(std::memory_order_relaxed); }
  // The chip entry of the atom's top netlist; null outside a netlist or an entry.
  CDB_CHIP_DB_ENTRY* get_chip_db_entry() const;
  CDB_ATOM_NODE* get_next_in_netlist() const { return m_next ? at_id(m_next) : nullptr; }
  CDB_ATOM_NODE* get_prev_in_netlist() const { return m_prev ? at_id(m_prev) : nullptr; }

  // Term slots; a slot may be empty (null).
  unsigned get_num_iterm_slots() const { return m_num_iterms; }
  unsigned get_num_oterm_slots() const { return m_num_oterms; }
  CDB_ATOM_ITERM* get_iterm_slot(unsigned slot) const {
    return CDB_ATOM_TERMS::iterm(CDB_ATOM_SLOTS::number(m_slot_map, CDB_ATOM_SLOTS::run(m_slots), num_slots(), slot));
  }
  CDB_ATOM_OTERM* get_oterm_slot(unsigned slot) const {
    return CDB_ATOM_TERMS::oterm(
        CDB_ATOM_SLOTS::number(m_slot_map, CDB_ATOM_SLOTS::run(m_slots), num_slots(), m_num_iterms + slot));
  }
  // Asks the processor to fetch the slot run now: walks over atoms call it on an atom
  // ahead, so reading its terms does not wait on memory. A run of a few terms may
  // cross into the next cache line.
  void prefetch_slots() const {
    if (!m_slots) return;
    std::uint32_t const* const run = CDB_ATOM_SLOTS::run(m_slots);
    __builtin_prefetch(run);
    __builtin_prefetch(run + 7);
  }
  // The same for the atom's netlist number: connecting many terms reads it for each.
  void prefetch_netlist() const { __builtin_prefetch(&m_netlist); }
  CDB_ATOM_ITERM_RANGE iterms() const;
  // The numbers of the atom's input terms (CDB_ATOM_TERMS::iterm), in slot order; an
  // atom of many slots lists its empty ones as 0.
  std::span<std::uint32_t const> iterm_numbers() const {
    return CDB_ATOM_SLOTS::entries(m_slot_map, CDB_ATOM_SLOTS::run(m_slots), num_slots(), 0, m_num_iterms);
  }
  CDB_ATOM_OTERM_RANGE oterms() const;
  CDB_ATOM_ITERM_RANGE citerms() const;
  CDB_ATOM_OTERM_RANGE coterms() const;

  // The term at (port type, index), or null.
  // A place of the type's port map is found inline: report passes ask a few places of
  // every atom.
  CDB_ATOM_ITERM* get_input_term_by_type(DB_INPUT_PORT_TYPE port, unsigned short index = 0) const {
    CDB_WYSIWYG_PORT_MAP const* row = get_type_info().find_input_port(port);
    if (!row || index >= static_cast<unsigned>(row->size)) return get_input_term_off_map(port, index);
    unsigned const slot = row->first_slot + index;
    return slot < m_num_iterms ? get_iterm_slot(slot) : nullptr;
  }
  CDB_ATOM_OTERM* get_output_term_by_type(DB_OUTPUT_PORT_TYPE port, unsigned short index = 0) const {
    CDB_WYSIWYG_PORT_MAP const* row = get_type_info().find_output_port(port);
    if (!row || index >= static_cast<unsigned>(row->size)) return get_output_term_off_map(port, index);
    unsigned const slot = row->first_slot + index;
    return slot < m_num_oterms ? get_oterm_slot(slot) : nullptr;
  }
  // Finds input terms of one atom as get_input_term_by_type does, for many lookups in
  // a row: a place of the port map is read from a table by port type, and the atom's
  // slot run straight; other places go the general way. The atom must not change
  // its terms meanwhile.
  class ITERM_FINDER {
   public:
    explicit ITERM_FINDER(CDB_ATOM_NODE const& atom);
    CDB_ATOM_ITERM* find(int port, unsigned short index) const {
      std::uint32_t const place = static_cast<unsigned>(port) < m_ports ? m_places[port] : 0;
      if (index >= place >> WIDTH_SHIFT)
        return m_atom.get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(port), index);
      unsigned const slot = (place & FIRST_SLOT_MASK) + index;
      return slot < m_count ? CDB_ATOM_TERMS::iterm(CDB_ATOM_SLOTS::number(m_map, m_run, m_total, slot)) : nullptr;
    }

   private:
    // A place is the port's width << WIDTH_SHIFT | its first slot; 0 outside the map.
    static constexpr unsigned WIDTH_SHIFT = 16;
    static constexpr std::uint32_t FIRST_SLOT_MASK = (1u << WIDTH_SHIFT) - 1;
    // The places of the input port types of atoms of that type, built once.
    static std::span<std::uint32_t const> places_of(WYS_ATOM_TYPE_INFO const& info);
    CDB_ATOM_NODE const& m_atom;
    std::uint32_t const* m_places = nullptr;
    unsigned m_ports = 0;
    // The atom's input slots, held here so that writes elsewhere do not read them again.
    std::uint32_t m_map;
    std::uint32_t const* m_run;
    unsigned m_count;
    unsigned m_total;  // the atom's slots of both sides
  };
  // Calls visit(slot, term) for each input term in slot order, as a walk over the
  // slots with get_iterm_slot would, reading the slot run straight: for passes that read
  // every input term of many atoms. The atom must not change its terms meanwhile.
  template <class VISIT>
  void for_each_iterm_slot(VISIT&& visit) const {
    if (num_slots() > CDB_ATOM_SLOTS::MAP_BITS) {
      for (unsigned slot = 0; slot < m_num_iterms; ++slot)
        if (CDB_ATOM_ITERM* term = get_iterm_slot(slot)) visit(slot, term);
      return;
    }
    // The inputs' places come first, so the k-th filled one holds the run's k-th number.
    std::uint32_t const* const run = CDB_ATOM_SLOTS::run(m_slots);
    std::uint32_t filled = m_slot_map & static_cast<std::uint32_t>((std::uint64_t{1} << m_num_iterms) - 1);
    for (unsigned k = 0; filled != 0; ++k, filled &= filled - 1) {
      if (CDB_ATOM_ITERM* term = CDB_ATOM_TERMS::iterm(run[k])) visit(static_cast<unsigned>(std::countr_zero(filled)), term);
    }
  }
  // The same for the output terms.
  template <class VISIT>
  void for_each_oterm_slot(VISIT&& visit) const {
    if (num_slots() > CDB_ATOM_SLOTS::MAP_BITS) {
      for (unsigned slot = 0; slot < m_num_oterms; ++slot)
        if (CDB_ATOM_OTERM* term = get_oterm_slot(slot)) visit(slot, term);
      return;
    }
    // The outputs' places follow the inputs'; their numbers follow the inputs' filled ones.
    std::uint32_t const inputs = static_cast<std::uint32_t>((std::uint64_t{1} << m_num_iterms) - 1);
    std::uint32_t const* const run = CDB_ATOM_SLOTS::run(m_slots) + ktl_popcount32(m_slot_map & inputs);
    std::uint32_t filled = m_slot_map & ~inputs;
    for (unsigned k = 0; filled != 0; ++k, filled &= filled - 1) {
      if (CDB_ATOM_OTERM* term = CDB_ATOM_TERMS::oterm(run[k]))
        visit(static_cast<unsigned>(std::countr_zero(filled)) - m_num_iterms, term);
    }
  }
  // Makes the term at (port type, index); one that exists is an internal error. The
  // term starts unconnected, used as its own port type.
  CDB_ATOM_ITERM* create_input_term(DB_INPUT_PORT_TYPE port, unsigned short index = 0);
  CDB_ATOM_OTERM* create_output_term(DB_OUTPUT_PORT_TYPE port, unsigned short index = 0);
  // The slot of (port type, index) in the port map of atoms of that type, inputs or
  // outputs; CDB_ATOM_TERM_PLACE::FIND when the map has no such place.
  static std::uint16_t port_map_slot(WYS_ATOM_TYPE_INFO const& info, bool input, int port, unsigned index) {
    CDB_WYSIWYG_PORT_MAP const* row = input ? info.find_input_port(port) : info.find_output_port(port);
    return row && index < static_cast<unsigned>(row->size) ? static_cast<std::uint16_t>(row->first_slot + index)
                                                           : CDB_ATOM_TERM_PLACE::FIND;
  }
  // Makes the input terms and then the output terms of these places, in the order
  // listed, as create_input_term and create_output_term would one by one, and puts them
  // in `made_inputs` and `made_outputs`; the slot arrays are written once a side.
  void create_terms(std::span<CDB_ATOM_TERM_PLACE const> inputs, std::span<CDB_ATOM_TERM_PLACE const> outputs,
                    CDB_ATOM_ITERM** made_inputs, CDB_ATOM_OTERM** made_outputs);
  // Puts the term (one of the atom's) where (port, index) is found and gives it that
  // port type and index; a term found there takes the term's old slot. Its connections
  // stay. Terms of black boxes and port atoms do not move (internal error).
  void replace_input_term_by_type(CDB_ATOM_ITERM* term, DB_INPUT_PORT_TYPE port, unsigned short index = 0);
  void replace_output_term_by_type(CDB_ATOM_OTERM* term, DB_OUTPUT_PORT_TYPE port, unsigned short index = 0);
  // Disconnects and destroys the term, leaving its slot empty. The term of a black box
  // also takes the port atom that stands for it.
  void delete_input_term(CDB_ATOM_ITERM* term);
  void delete_output_term(CDB_ATOM_OTERM* term);
  unsigned get_number_of_fanin() const;
  unsigned get_number_of_fanout() const;

  // The primary output term: the one that carries the atom's name for settings and
  // messages. The term set as primary while it exists; else the first output term (in
  // slot order) with an instance name; else the first output term; null without any.
  CDB_ATOM_OTERM* get_primary_oterm() const;
  // Makes the term (one of the atom's) the primary one; null goes back to the rule above.
  void set_primary_oterm(CDB_ATOM_OTERM* term);
  // The slot of the term set as primary, or NO_SLOT when none is set.
  static constexpr std::uint32_t NO_SLOT = UINT32_MAX;
  std::uint32_t get_primary_oterm_slot() const;

  // Ports of the atom's type: the port-map row index, or NO_PORT.
  unsigned get_port_map_index(DB_INPUT_PORT_TYPE port) const;
  unsigned get_port_map_index(DB_OUTPUT_PORT_TYPE port) const;
  // Whether the atom has the port: from the port map, or, for a type without one,
  // whether it has a term of that port type.
  bool implements(DB_INPUT_PORT_TYPE port) const;
  bool implements(DB_OUTPUT_PORT_TYPE port) const;
  // Whether the output is buried: a block RAM's register outputs 117 to 126, which
  // show what its input registers hold and leave the block on no routing.
  bool is_buried_port(DB_OUTPUT_PORT_TYPE port) const;
  // Polarity and the reading of an unconnected input, from the port map (active high,
  // no default for a port outside it).
  bool is_active_high(DB_INPUT_PORT_TYPE port) const;
  bool port_defaults_to_vcc(DB_INPUT_PORT_TYPE port) const;
  bool port_defaults_to_gnd(DB_INPUT_PORT_TYPE port) const;
  // The primitive's name of a port of an atom type; the port type's name outside the map.
  static char const* static_get_input_port_string(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port);
  static char const* static_get_output_port_string(CDB_ATOM_TYPE type, DB_OUTPUT_PORT_TYPE port);

  // A text dump: a line "atom <id> "<path>" <atom type>", then one line per input term
  // (port[index], its source atom, port and index, or its constant, inversion and
  // usage) and per output term (port[index], id, primary mark, fan-outs in raw order).
  void dump(std::ostream& out) const;
  std::string dump() const;

  // Calls the visitor's operation for the atom's kind.
  void accept(CDB_ATOM_VISITOR& visitor);
  // Nothing to do after creation; kept for callers that run it on every new atom.
  void post_create() {}

  // LUT masks of logic cells, kept as the cell's LUT-mask parameters (main: 6 inputs,
  // adder: 5, share: 4). A type without them is an internal error. In the physical
  // cell the adder's sub-LUTs A0 (bits 0-15) and A1 (bits 16-31) are the main mask's
  // F0 (bits 0-15) and F2 (bits 32-47), and the share mask is F2: read as the adder
  // function (true), the adder mask and the share mask derive from the main mask;
  // get_adder_lutmask(false) answers the adder-mask parameter as stored.
  // set_carry_lutmask writes that parameter and F0 and F2 of the main mask. The flags
  // of the setters are accepted for callers and select nothing.
  std::uint64_t get_lutmask() const;
  std::uint64_t get_adder_lutmask(bool as_adder_function) const;
  std::uint64_t get_share_lutmask() const;
  bool set_lutmask(CDB_LUTMASK const& mask, bool flag);
  bool set_carry_lutmask(CDB_LUTMASK const& mask, bool flag);
  // The main mask's value as a mask of the given mask's input count (its value is not
  // read): narrower counts keep the part of the table where the removed inputs are 0.
  std::uint64_t get_lutmask(CDB_LUTMASK mask) const;

  // Whether the function at an output term of the atom depends on the input port. A
  // logic cell answers from the function behind the output, derived from the main
  // mask: the main mask at the combinational output (data a to f); the adder function
  // at the sum and carry outputs (A0 over data a, b, c, d, A1 over a, b, c, f, and the
  // carry and share inputs); the share function at the share output (data a to d).
  // Any other atom depends on every input term it has.
  bool does_oterm_depend_on_iport(CDB_ATOM_OTERM const* oterm, DB_INPUT_PORT_TYPE port,
                                  unsigned short index = 0) const;

  // The atom's parameter values (for the parameter store): a run of words holding the
  // parameters written so far, null before the first; cga_store.cpp gives its layout.
  std::uint64_t* param_words() { return param_run(); }
  std::uint64_t const* param_words() const { return param_run(); }
  // The value words of a parameter of the atom's type as stored, or null when it was
  // never written (it then reads as its kind's empty value).
  std::uint64_t const* find_param_value_words(CGA_PARAM_DEF const& def) const;
  // Makes room, before the first parameter is written, for `count` parameters taking
  // `value_words` words in all (cga_kind_words), so writing them moves no run.
  void reserve_params(std::uint32_t count, std::uint32_t value_words);
  // Writes a parameter, as the platform store's setter of its kind writes it, given its
  // entry in the atom's type's list rather than its kind and id (the value's type is the
  // kind's: int for an enumerated value, unsigned for an HDB id). False, writing nothing,
  // when `def` is not in the atom's type's list.
  bool write_param(CGA_PARAM_DEF const& def, bool value);
  bool write_param(CGA_PARAM_DEF const& def, int value);
  bool write_param(CGA_PARAM_DEF const& def, unsigned value);
  bool write_param(CGA_PARAM_DEF const& def, std::uint64_t value);
  bool write_param(CGA_PARAM_DEF const& def, CDB_LUTMASK const& value);
  bool write_param(CGA_PARAM_DEF const& def, std::string const& value);
  // Once the atom's parameters are written: when they are all of plain kinds (no value
  // held outside the words), lets the atom hold one run with other atoms holding the
  // same words. A later write gives the atom a run of its own again.
  void share_params();

 protected:
  CDB_ATOM_NODE() = default;
  ~CDB_ATOM_NODE() = default;

 private:
  friend class CDB_ATOM_STORE;
  friend class CDB_ATOM_NETLIST;
  friend class CDB_ATOM_ITERM;
  friend class CDB_ATOM_OTERM;
  friend class CDB_ATOM_BLACKBOX;
  friend class CDB_ATOM_BOUNDARY_PORT;
  friend class CDB_ATOM_DYNAMIC;
  friend struct CGA_PARAM_RUNS;

  // STATE_EXTENDED: the atom has an extension in the store's table of them. The bits
  // from KIND_SHIFT up hold the atom's kind.
  enum STATE : std::uint8_t {
    STATE_HIDDEN = 0x01,
    STATE_LOCKED = 0x02,
    STATE_INPUT_PORT = 0x04,
    STATE_REMOVE = 0x08,
    STATE_EXTENDED = 0x10,
  };
  static constexpr unsigned KIND_SHIFT = 5;
  static_assert(CDB_ATOM_KIND_BOUNDARY_PORT < 1u << (8 - KIND_SHIFT));
  // Catalogue entries of atoms by number (from 1; 0 is none), so that an atom holds
  // its entry in 16 bits. Numbers are handed out as entries are first used.
  static constexpr unsigned TYPE_NUMBERS = 1u << 16;
  static std::atomic<WYS_ATOM_TYPE_INFO const*> s_type_infos[TYPE_NUMBERS];
  static std::uint16_t type_number(WYS_ATOM_TYPE_INFO const& info);
  // By type number, the index in its port of each input slot of the port map: an input
  // term at its port map's place reads its index here. Made when first read.
  static std::atomic<std::uint16_t const*> s_slot_indexes[TYPE_NUMBERS];
  static std::uint16_t const* make_slot_indexes(std::uint16_t type);
  std::uint16_t const* slot_indexes() const {
    std::uint16_t const* indexes = s_slot_indexes[m_type].load(std::memory_order_acquire);
    return indexes ? indexes : make_slot_indexes(m_type);
  }
  // Netlists by number (from 1; 0 is none), so that an atom names its netlist in 32
  // bits. A netlist takes its number when made and frees it when destroyed
  // (CDB_ATOM_NETLIST); entry 0 stays null.
  static constexpr unsigned NETLIST_NUMBERS = 1u << 22;
  static std::atomic<CDB_ATOM_NETLIST*> s_netlists[NETLIST_NUMBERS];
  // Gives a new atom its catalogue entry and kind; the entry of its own type numbered
  // already is read straight from the table.
  void set_type(WYS_ATOM_TYPE_INFO const& info) {
    unsigned const own = static_cast<unsigned>(info.type) + 1;
    m_type = own < TYPE_NUMBERS && s_type_infos[own].load(std::memory_order_relaxed) == &info ? static_cast<std::uint16_t>(own) : type_number(info);
    m_state = static_cast<std::uint8_t>((m_state & ((1u << KIND_SHIFT) - 1)) | info.kind << KIND_SHIFT);
  }
  void set_node_flag(std::uint8_t flag, bool on) {
    m_flags = static_cast<std::uint8_t>(on ? m_flags | flag : m_flags & ~flag);
  }
  void set_state(std::uint8_t flag, bool on) {
    m_state = static_cast<std::uint8_t>(on ? m_state | flag : m_state & ~flag);
  }
  unsigned find_iterm_slot(int port, unsigned index) const;
  unsigned find_oterm_slot(int port, unsigned index) const;
  // get_input_term_by_type and get_output_term_by_type for a place outside the port map.
  CDB_ATOM_ITERM* get_input_term_off_map(DB_INPUT_PORT_TYPE port, unsigned short index) const;
  CDB_ATOM_OTERM* get_output_term_off_map(DB_OUTPUT_PORT_TYPE port, unsigned short index) const;
  unsigned slot_for_new_iterm(int port, unsigned index);
  unsigned slot_for_new_oterm(int port, unsigned index);
  void check_movable(void const* term_atom) const;

  // The atom of an id handed out and not freed since, without a check: the netlist
  // links name atoms by id. Atoms lie in chunks of CHUNK_SIZE slots; the store fills in
  // the table of chunks before an id of a chunk is handed out. Chunks are small (about
  // 240 KB) so that the last, partly used one weighs little in a small design.
  static constexpr unsigned CHUNK_BITS = 12;
  static constexpr unsigned CHUNK_SIZE = 1u << CHUNK_BITS;
  static std::atomic<unsigned char*> s_chunks[1u << (32 - CHUNK_BITS)];
  static CDB_ATOM_NODE* at_id(std::uint32_t id) {
    unsigned char* chunk = s_chunks[id >> CHUNK_BITS].load(std::memory_order_acquire);
    return std::launder(reinterpret_cast<CDB_ATOM_NODE*>(chunk + (id & (CHUNK_SIZE - 1)) * sizeof(CDB_ATOM_NODE)));
  }
  // What the atom is implemented as (get_device_element and the others), kept by id
  // beside the atoms: a page of CHUNK_SIZE records for each chunk of ids, made when an
  // atom of the chunk first gets one and kept, so that a walk in id order reads them in
  // memory order. All zero is none: the record of an atom without one, and of a chunk
  // without a page. The store makes the pages and clears a destroyed atom's record;
  // reads take no lock.
  struct IMPLEMENTATION {
    std::int32_t element;
    std::int32_t register_kind;
    std::int32_t physical;
    KSYM type_sym;
    KSYM mode_sym;
  };
  struct IMPLEMENTATION_PAGE {
    IMPLEMENTATION records[CHUNK_SIZE];
  };
  static constexpr IMPLEMENTATION NO_IMPLEMENTATION{};
  static std::atomic<IMPLEMENTATION_PAGE*> s_implementation_pages[1u << (32 - CHUNK_BITS)];
  IMPLEMENTATION const& implementation() const {
    IMPLEMENTATION_PAGE const* page = s_implementation_pages[m_id >> CHUNK_BITS].load(std::memory_order_acquire);
    return page ? page->records[m_id & (CHUNK_SIZE - 1)] : NO_IMPLEMENTATION;
  }

  void set_next(CDB_ATOM_NODE const* atom) { m_next = atom ? atom->m_id : 0; }
  void set_prev(CDB_ATOM_NODE const* atom) { m_prev = atom ? atom->m_id : 0; }

  void set_primary_oterm_slot(std::uint32_t slot);
  // The slots of both sides, which the slot run's layout follows.
  std::uint32_t num_slots() const { return std::uint32_t{m_num_iterms} + m_num_oterms; }
  // The slot run by address, null for none, and its setter.
  std::uint32_t* slot_run() const { return CDB_ATOM_SLOTS::run_or_null(m_slots); }
  void set_slot_run(std::uint32_t* run) { m_slots = CDB_ATOM_SLOTS::number_of(run); }
  // The parameter run by address, null for none, and its setter: runs of both kinds are
  // numbered by their first word in the store's word range.
  std::uint64_t* param_run() const {
    return reinterpret_cast<std::uint64_t*>(CDB_ATOM_SLOTS::run_or_null(m_params));
  }
  void set_param_run(std::uint64_t* run) { m_params = CDB_ATOM_SLOTS::number_of(run); }

  // The generation of the id is the store's (its slot's state word), and the primary
  // output term's slot is kept in the extension: few atoms have one set. What walks read
  // (kind, next atom, slots) comes first: in 56-byte records, the first 24 bytes of
  // three records in four lie in one cache line.
  std::uint32_t m_id = 0;
  std::uint16_t m_type = 0;  // the catalogue entry's number in s_type_infos
  std::uint8_t m_flags = 0;
  std::uint8_t m_state = 0;
  // The neighbours in the netlist's list by id; 0 is none.
  std::uint32_t m_next = 0;
  // The input and output slots in one run of the store (CDB_ATOM_SLOTS) by its number
  // (0: none), with the bitmap of the filled slots here up to CDB_ATOM_SLOTS::MAP_BITS
  // slots in all (else 0); no run means no terms, up to CDB_ATOM_SLOTS::MAP_LIMIT slots
  // in all.
  std::uint32_t m_slots = 0;
  static constexpr std::uint32_t MAX_SLOTS = UINT16_MAX;  // on each side
  std::uint16_t m_num_iterms = 0;
  std::uint16_t m_num_oterms = 0;
  std::uint32_t m_slot_map = 0;
  std::uint32_t m_netlist = 0;  // the netlist's number in s_netlists
  std::uint32_t m_prev = 0;
  std::int32_t m_location_element = 0;
  std::int32_t m_location_index = -1;
  std::uint64_t m_bits = 0;
  std::uint32_t m_name = 0;    // the instance name's number (HDB_INSTANCE_NAME::get_number), 0: none
  std::uint32_t m_params = 0;  // the parameter run's first word in the store's word range, 0: none

  // Data few atoms have, kept by the store by atom id: where it was placed and a pin's
  // settings, the primary output term set, a black box's child netlist and ports, a port atom's
  // box term, the term index of an atom with many terms outside its port map, and a
  // pure dynamic atom's named parameters. Null without one.
  struct EXTENSION;
  EXTENSION* ext() const { return m_state & STATE_EXTENDED ? find_ext() : nullptr; }
  EXTENSION* find_ext() const;
};

static_assert(sizeof(CDB_ATOM_NODE) == 56, "an atom record takes 56 bytes");

inline CDB_ATOM_NODE* CDB_ATOM_ITERM::get_atom() const { return m_atom_id ? CDB_ATOM_NODE::at_id(m_atom_id) : nullptr; }
inline CDB_ATOM_NODE* CDB_ATOM_OTERM::get_atom() const { return CDB_ATOM_NODE::at_id(m_atom_id); }

// Without an entry in the table of places, the term is at its port map's place, whose
// slot gives the index.
inline unsigned short CDB_ATOM_ITERM::get_port_index(CDB_ATOM_NODE const& atom) const {
  if (m_bits & FLAG_PLACE) [[unlikely]]
    return held_place().index;
  return atom.slot_indexes()[slot_field()];
}
inline unsigned short CDB_ATOM_ITERM::get_port_index() const { return get_port_index(*get_atom()); }

// An atom of a dynamically defined primitive.
class CDB_ATOM_DYNAMIC : public CDB_ATOM_NODE {
 public:
  // The primitive word of the atom's type ("wyvrel_lcell_comb").
  char const* get_atom_type_name() const { return get_type_info().word; }
  // The parameter of that name in the type's parameter list, or null.
  CGA_PARAM_DEF const* find_param(char const* name) const;
  // The same by the name's symbol (CGA_PARAM_NAMESPACE).
  CGA_PARAM_DEF const* find_param(KSYM name) const;
  // The parameters the atom is read and written by here (cdb/cdb_atom_definition.h).
  CDB_ATOM_DEFINITION get_definition() const;

  // Named parameters through the current parameter store. A read gives the kind's
  // empty value when the type has no parameter of that name and kind or the store
  // refuses; a write then answers false. Enumerated values are symbols of
  // CGA_ENUM_DATA_VALUE_NAMESPACE.
#define X(name, enumeration, type)                               \
  type get_##name##_parameter_value(KSYM param) const;           \
  bool set_##name##_parameter_value(KSYM param, type const& value);
  CGA_VALUE_KINDS(X)
#undef X
  // A pure dynamic atom (is_pure_dynamic) keeps its enumerated parameters by name: any
  // parameter name takes any value symbol, and an unset one reads as the null symbol.
  // Other atoms read and write the enumerated parameter of that name of their type.
  KSYM get_enum_parameter_value(KSYM param) const;
  bool set_enum_parameter_value(KSYM param, KSYM value);
  // The named enumerated parameters a pure dynamic atom holds, in the order first set.
  std::span<CDB_NAMED_ENUM_PARAMETER const> get_named_enum_parameters() const;
  // One element of a named slice-information parameter: the count (0 without the
  // parameter), the element (empty outside the vector) and a write that grows the
  // vector to reach the index.
  unsigned long size_of_slice_info_parameter_values(KSYM param) const;
  CDB_RAM_SLICE_INFO get_slice_info_parameter_value(KSYM param, unsigned long index) const;
  bool set_slice_info_parameter_value(KSYM param, unsigned long index, CDB_RAM_SLICE_INFO const& value);

 private:
  friend class CDB_ATOM_STORE;
  CDB_ATOM_DYNAMIC() = default;
  bool set_named_enum(KSYM param, KSYM value);
};

// A hierarchy atom: its child netlist holds the atoms inside, and for each of its terms
// a port atom that stands for it there.
class CDB_ATOM_BLACKBOX : public CDB_ATOM_NODE {
 public:
  CDB_ATOM_NETLIST* get_child_netlist() const;
  // Makes the box's empty child netlist, owned by the box; a second one is an
  // internal error.
  CDB_ATOM_NETLIST* create_child_netlist();
  // Makes a term of the box and, in the child netlist (made when missing), the port
  // atom that stands for it: an input of the box continues inside as the port atom's
  // output term; an output of the box is driven from inside through the port atom's
  // input term.
  CDB_ATOM_BOUNDARY_PORT* create_input_port(DB_INPUT_PORT_TYPE port, unsigned short index = 0);
  CDB_ATOM_BOUNDARY_PORT* create_output_port(DB_OUTPUT_PORT_TYPE port, unsigned short index = 0);
  // The port atom that stands for a term of the box, or null.
  CDB_ATOM_BOUNDARY_PORT* get_port_atom(CDB_ATOM_ITERM const* box_term) const;
  CDB_ATOM_BOUNDARY_PORT* get_port_atom(CDB_ATOM_OTERM const* box_term) const;
  unsigned num_ports() const;
  // The port atoms: those of the box's inputs in box-term slot order, then those of its
  // outputs.
  std::vector<CDB_ATOM_BOUNDARY_PORT*> get_ports() const;

 private:
  friend class CDB_ATOM_STORE;
  CDB_ATOM_BLACKBOX() = default;
};

// A port atom of a child netlist: the inside of one term of its black box.
class CDB_ATOM_BOUNDARY_PORT : public CDB_ATOM_NODE {
 public:
  // The port types of the port atom's own term.
  static constexpr DB_OUTPUT_PORT_TYPE INSIDE_OUTPUT_PORT = DB_DATA_OUT;
  static constexpr DB_INPUT_PORT_TYPE INSIDE_INPUT_PORT = DB_DATA_IN;

  CDB_ATOM_BLACKBOX* get_blackbox() const;
  // True when the port stands for an input of the box.
  bool is_input_port() const;
  // A port of a box input that the inside drives too, through a data input term
  // (INSIDE_INPUT_PORT) of the port atom's own, is bidirectional.
  bool is_bidir() const { return is_input_port() && get_input_term_by_type(INSIDE_INPUT_PORT) != nullptr; }
  // A port the outside drives: one of a box input, a bidirectional one too. The port
  // atom's type holds no direction bits, so the view answers from the port itself.
  bool is_input() const { return is_input_port(); }
  // A port the inside drives: one of a box output, or a bidirectional one. A port atom
  // of no box is an output port.
  bool is_output() const { return !is_input_port() || is_bidir(); }
  // The port's name: the port atom's short instance name, else the name of the box
  // term's port type. Never null.
  char const* get_port_name() const;
  // The box term it stands for (the other one is null).
  CDB_ATOM_ITERM* get_box_iterm() const;
  CDB_ATOM_OTERM* get_box_oterm() const;
  // Its own term inside the child netlist.
  CDB_ATOM_OTERM* get_inside_oterm() const { return is_input_port() ? get_oterm_slot(0) : nullptr; }
  CDB_ATOM_ITERM* get_inside_iterm() const { return is_input_port() ? nullptr : get_iterm_slot(0); }

 private:
  friend class CDB_ATOM_STORE;
  CDB_ATOM_BOUNDARY_PORT() = default;
};

// The store's size: live atoms, atom slots made, and bytes it holds for atoms and terms.
struct CDB_ATOM_STORE_USAGE {
  std::uint64_t live_atoms = 0;
  std::uint64_t atom_slots = 0;
  std::uint64_t bytes = 0;
  std::uint64_t side_entries = 0;  // terms with entries in the store's side tables
  std::uint64_t place_entries = 0;  // input terms whose slot or index the table of places holds
};

// Makes and destroys atoms outside any netlist and finds atoms by id.
class CDB_ATOM_FACTORY {
 public:
  // A new atom of the type, in no netlist; the kind of object follows the catalogue.
  static CDB_ATOM_NODE* create_node(CDB_ATOM_TYPE type, bool = false);
  // An atom made as that primitive; a WYSIWYG type without a catalogue entry is an
  // internal error.
  static CDB_ATOM_NODE* create_node(CDB_WYSIWYG_TYPE type);
  // An atom of the lowest catalogued atom type of that base family and basic type; null
  // when the catalogue has none. The flags are accepted for callers and select nothing.
  static CDB_ATOM_NODE* create_node(int family, CDB_ATOM_BASIC_TYPE basic_type, bool = false, bool = false);
  // Destroys an atom: it leaves its netlist, its connections are cut and its terms,
  // parameter values and (for a black box) child netlist go with it.
  static void destroy_node(CDB_ATOM_NODE* atom);
  // The live atom of an id, or null.
  static CDB_ATOM_NODE* get_atom_by_id(std::uint32_t id);
  // The atom of the handle while it lives; null once it was destroyed (also when its
  // id went to another atom since).
  static CDB_ATOM_NODE* get_atom(CDB_ATOM_HANDLE handle);
  // What the store holds now, for callers that watch its growth.
  static CDB_ATOM_STORE_USAGE get_store_usage();
  // Makes room for that many more atoms, input terms and output terms.
  static void reserve(std::size_t atoms, std::size_t iterms, std::size_t oterms);
};

// The basic type of an atom type (its catalogue row's).
inline CDB_ATOM_BASIC_TYPE cdb_get_atom_basic_type(CDB_ATOM_TYPE type) { return wys_atom_type_info(type).basic_type; }

// The equivalent output term on the other side of a hierarchy boundary: for an input of
// a black box, the output term of its port atom inside; for the input term of a port
// atom that stands for a box output, that box output. Null for any other term.
CDB_ATOM_OTERM* cdb_hier_get_equivalent_oterm(CDB_ATOM_ITERM const* iterm);
// The reverse: the boundary input term whose equivalent output term this is, or null.
CDB_ATOM_ITERM* cdb_hier_get_equivalent_iterm(CDB_ATOM_OTERM const* oterm);
