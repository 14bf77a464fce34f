#pragma once
// Input and output terms of atoms.
//
// A term belongs to one atom and sits in one of its slots, addressed by (port type,
// index). An input term has at most one source output term; an output term keeps the
// input terms it drives in a list in the order they were connected (the raw order). The
// list runs through the input terms' links (CDB_ATOM_ITERM_LINK, kept beside the terms
// by number): the output term keeps the first, each link the next (0 after the last)
// and the one before (the first keeps the last), so connecting and disconnecting cost
// O(1) and walking allocates nothing.
// Terms are created and destroyed through their atom (cdb_atom_node.h). They live in the
// atom store in fixed chunks and have numbers (from 1, their place there) that
// CDB_ATOM_TERMS turns back into terms in constant time without a lock; an input term
// names its source by number, and its atom by id. Port types, usages and indexes take
// 16 bits each. An input term holds its slot, and its index only when the port map of
// its atom's type does not put (port type, index) at that slot: the slot then gives
// the index. An output term holds its index, and its slot only when the port map does
// not put (port type, index) at that slot. Attributes few terms have (an input term's
// delay chain, global type, connect state and usage, an output term's usage, instance
// name and a fan-out count past 2^24 - 2) live in side tables of the atom store keyed
// by term number; a flag bit of the term (or its count field) says whether it has an
// entry there.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "cdb/cdb_atom_routing.h"
#include "cdb/cdb_pll_enums.h"
#include "cdb/cdb_traverse.h"
#include "dsym/dsym_enums.h"
#include "ktl/ktl_bits.h"
#include "ksym/ksym.h"

class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class HDB_INSTANCE_NAME;
template <bool READ_ONLY>
struct CDB_ATOM_FANOUT_RANGE;
template <bool READ_ONLY>
class CDB_ATOM_FANOUT_ITERATOR;

class CDB_ATOM_ITERM {
 public:
  CDB_ATOM_ITERM(CDB_ATOM_ITERM const&) = delete;
  CDB_ATOM_ITERM& operator=(CDB_ATOM_ITERM const&) = delete;

  // Defined after CDB_ATOM_NODE (cdb_atom_node.h), whose chunk table it reads.
  inline CDB_ATOM_NODE* get_atom() const;
  // Its atom's id (CDB_ATOM_NODE::get_id), read without the atom.
  std::uint32_t get_atom_id() const { return m_atom_id; }
  DB_INPUT_PORT_TYPE get_port_type() const { return static_cast<DB_INPUT_PORT_TYPE>(m_port_type); }
  // Defined after CDB_ATOM_NODE; callers that hold the term's atom pass it.
  inline unsigned short get_port_index() const;
  inline unsigned short get_port_index(CDB_ATOM_NODE const& atom) const;
  // The term's slot among its atom's input slots.
  unsigned get_slot() const { return slot_field() != SLOT_HELD ? slot_field() : held_place().slot; }
  KSYM get_port_symbol() const;

  // The port type the term is used as; its own port type unless set otherwise (a usage
  // of its own is rare, so it sits in the side table).
  bool is_used_as(DB_INPUT_PORT_TYPE port) const { return get_any_usage_as() == port; }
  DB_INPUT_PORT_TYPE get_any_usage_as() const {
    return has_rare() ? own_usage() : static_cast<DB_INPUT_PORT_TYPE>(m_port_type);
  }
  KSYM get_any_usage_as_symbol() const;
  void set_usage_as(DB_INPUT_PORT_TYPE port);
  void clear_usage_as() { set_usage_as(get_port_type()); }

  // The driving output term. LOCAL and RAW give the source in the term's own netlist;
  // FLATTEN and NESTED follow it through black-box boundaries to the leaf driver (null
  // when a boundary on the way is not driven).
  CDB_ATOM_OTERM* get_source(CDB_TRAVERSE mode = CDB_TRAVERSE::LOCAL) const;
  CDB_ATOM_OTERM* get_source_flatten_w_virtual() const { return get_source(CDB_TRAVERSE::FLATTEN); }
  // The id of the raw source (CDB_ATOM_OTERM::get_id); 0 for none.
  std::uint32_t get_source_id() const { return m_source; }
  // Driven by a source or tied to a constant. Unless raw, a hidden source does not count.
  bool is_connected(bool raw) const;
  // The next input term in the fan-out walk of the driver in that mode (see
  // CDB_ATOM_OTERM::get_first_fanout); null at the end.
  CDB_ATOM_ITERM* get_next_fanout(CDB_TRAVERSE mode) const;
  CDB_ATOM_ITERM* get_next_raw_fanout() const;
  void disconnect_from_source();
  // Disconnects and records the connect state the caller passes (the databases' code of
  // how the input is left: 1 for output-enable and termination-control inputs, 2 for
  // data inputs); ties and flags stay.
  void disconnect_from_source(int connect_state);
  // The connect state of the last such disconnection; 0 when none was recorded.
  int get_connect_state() const { return has_rare() ? rare().connect_state : 0; }
  // Connects the term to the source: source->insert_fanout(this).
  void insert_fanin(CDB_ATOM_OTERM* source);
  // Makes the term carry what the other term carries: its source (or constant tie),
  // inversion, delay chain, global type, hidden and special marks. Its own atom, port,
  // index and usage stay.
  void initialize_clone(CDB_ATOM_ITERM const& other);

  // Constant ties: a tied term without a source is VCC, or GND when it is inverted.
  void set_vcc();
  void set_gnd();
  void clear_constant() { set_flag(FLAG_CONSTANT, false); }
  bool is_tied_to_constant() const { return m_bits & FLAG_CONSTANT; }
  bool is_vcc_or_gnd() const { return is_tied_to_constant() && m_source == 0; }
  bool is_logical_vcc() const { return is_vcc_or_gnd() && !is_inverted(); }
  bool is_logical_gnd() const { return is_vcc_or_gnd() && is_inverted(); }

  bool is_inverted() const { return m_bits & FLAG_INVERTED; }
  void set_invert(bool inverted) { set_flag(FLAG_INVERTED, inverted); }
  void invert() { m_bits ^= FLAG_INVERTED; }
  void clear_invert() { set_invert(false); }
  // Whether an equation reads the term's signal inverted: its inversion flag, flipped
  // for an active-low port of its atom when `with_port_polarity` is set.
  bool invert_for_eqn(bool with_port_polarity) const;

  // Records a new port type (or index) of the term. Its slot stays: its atom's
  // replace_input_term_by_type puts it where that port is found.
  void set_port_type(DB_INPUT_PORT_TYPE port);
  void set_port_index(unsigned short index);

  // The delay chain the term uses: one (type, index) pair; type 0 is none.
  bool use_delay_chain(int type) const { return type != 0 && has_rare() && rare().delay_chain_type == type; }
  int get_delay_chain_index(int type) const { return use_delay_chain(type) ? rare().delay_chain_index : -1; }
  void set_delay_chain(int type, int index);
  void clear_delay_chain();
  // The delay chain the user asked for, kept beside the one the fitter gave: one
  // (type, index) pair; type 0 is none.
  bool has_user_delay_chain(int type) const { return type != 0 && has_rare() && rare().user_delay_chain_type == type; }
  int get_user_delay_chain_index(int type) const { return has_user_delay_chain(type) ? rare().user_delay_chain_index : -1; }
  int get_user_delay_chain_type() const { return has_rare() ? rare().user_delay_chain_type : 0; }
  void set_user_delay_chain(int type, int index);
  void clear_user_delay_chain();
  // Whether a delay chain of that type, the user's or the fitter's, feeds the term.
  bool is_connected_to_delay_chain(int type) const { return use_delay_chain(type) || has_user_delay_chain(type); }
  // The virtual mark: the term stands for a signal no device resource carries.
  bool is_virtual() const { return has_rare() && rare().is_virtual; }
  void set_virtual(bool is_virtual);

  // The global-routing type (CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM), a 5-bit signed field; 0 is none.
  CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM get_global_type() const {
    return CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM(has_rare() ? rare().global_type : 0);
  }
  void set_global_type(int type);

  bool is_hidden() const { return m_bits & FLAG_HIDDEN; }
  void set_hidden(bool hidden) { set_flag(FLAG_HIDDEN, hidden); }
  bool is_special_asm_iterm() const { return m_bits & FLAG_SPECIAL_ASM; }
  // A term of a black box or of a port atom, which may continue across a boundary.
  bool is_on_hierarchy_boundary() const { return m_bits & FLAG_BOUNDARY; }
  void set_special_asm_iterm(bool special) { set_flag(FLAG_SPECIAL_ASM, special); }

  // Internal error unless the term's atom may be changed.
  void check_is_modifiable_or_die() const;
  // The same check unless the INI switch "cdb_skip_atom_is_modifiable_check_in_header"
  // is on (h/cdb_atom_node_sys.h).
  void check_is_modifiable_or_die_header() const;

 private:
  friend class CDB_ATOM_OTERM;
  friend class CDB_ATOM_NODE;
  friend class CDB_ATOM_BLACKBOX;
  friend class CDB_ATOM_STORE;
  friend class CDB_ATOM_BULK_LINKER;
  friend class CDB_ATOM_ITERM_ORDER;
  template <bool>
  friend class CDB_ATOM_FANOUT_ITERATOR;
  CDB_ATOM_ITERM() = default;

  // The attributes few input terms have, kept in the store's side table.
  struct RARE {
    std::uint8_t delay_chain_type = 0;
    std::int16_t delay_chain_index = -1;
    std::int8_t global_type = 0;
    std::uint8_t connect_state = 0;
    std::int32_t usage = -1;  // the port type the term is used as; -1: its own
    std::uint8_t user_delay_chain_type = 0;
    std::int16_t user_delay_chain_index = -1;
    bool is_virtual = false;
    bool operator==(RARE const&) const = default;
  };

  // A term's slot and index where its record does not give them, in the store's table
  // of places by term address (the loads' renumbering moves the entries with the terms).
  struct PLACE {
    std::uint16_t slot = 0;
    std::uint16_t index = 0;
  };

  // m_bits holds the flags below SLOT_SHIFT and the slot above (SLOT_HELD for a slot
  // past it, which the table of places then holds).
  enum : std::uint16_t {
    FLAG_HIDDEN = 1,
    FLAG_INVERTED = 2,
    FLAG_CONSTANT = 4,
    FLAG_SPECIAL_ASM = 8,
    FLAG_BOUNDARY = 16,
    FLAG_RARE = 32,   // the term has an entry in the side table
    FLAG_PLACE = 64,  // the table of places holds its index (and slot): the record does not give them
    FLAGS = 127,
  };
  static constexpr unsigned SLOT_SHIFT = 7;
  static constexpr unsigned SLOT_HELD = 0xFFFFu >> SLOT_SHIFT;
  void set_flag(std::uint16_t flag, bool on) { m_bits = static_cast<std::uint16_t>(on ? m_bits | flag : m_bits & ~flag); }
  unsigned slot_field() const { return m_bits >> SLOT_SHIFT; }
  bool has_place_entry() const { return m_bits & FLAG_PLACE; }
  PLACE held_place() const;
  // Records the term's slot, port type and index, holding in the table of places what
  // the port map of the atom's type does not give.
  void set_place(CDB_ATOM_NODE const& atom, unsigned port, unsigned index, unsigned slot);
  // The record of a new term of a place of its atom's port map below SLOT_HELD.
  void set_mapped_slot(unsigned slot) {
    m_bits = static_cast<std::uint16_t>((m_bits & FLAGS & ~FLAG_PLACE) | slot << SLOT_SHIFT);
  }
  CDB_ATOM_OTERM* source() const;
  // The term's number: its atom's slot holds it (callers that know it pass it on).
  std::uint32_t number() const;
  bool has_rare() const { return m_bits & FLAG_RARE; }
  bool has_side_entries() const { return m_bits & (FLAG_RARE | FLAG_PLACE); }
  DB_INPUT_PORT_TYPE own_usage() const;
  // Gives the term a new port type; the port type it is used as stays.
  void retype(DB_INPUT_PORT_TYPE port);
  // The term's entry in the side table, or the defaults without one.
  RARE rare() const;
  // Applies the change to the term's attributes: an entry that ends as the defaults goes.
  template <class CHANGE>
  void change_rare(CHANGE change);

  std::uint32_t m_atom_id = 0;  // 0 while the term is free
  union {
    std::uint32_t m_source = 0;  // the driving output term's number; 0 is none
    std::uint32_t m_next_free;   // while the term is free: the next free term's number
    std::uint32_t m_place;       // while CDB_ATOM_ITERM_ORDER numbers it: its place + 1; 0 is none
  };
  std::uint16_t m_port_type = 0;
  std::uint16_t m_bits = 0;
};

static_assert(sizeof(CDB_ATOM_ITERM) == 12);

// An input term's place in its source's fan-out list, by the term's number: the numbers
// of the next input term (0 after the last) and of the one before (the first keeps the
// last's). Both are 0 while the term has no source.
struct CDB_ATOM_ITERM_LINK {
  std::uint32_t next = 0;
  std::uint32_t prev = 0;
};

class CDB_ATOM_OTERM {
 public:
  CDB_ATOM_OTERM(CDB_ATOM_OTERM const&) = delete;
  CDB_ATOM_OTERM& operator=(CDB_ATOM_OTERM const&) = delete;

  // Defined after CDB_ATOM_NODE (cdb_atom_node.h), whose chunk table it reads.
  inline CDB_ATOM_NODE* get_atom() const;
  // Its atom's id, read from the term alone.
  std::uint32_t get_atom_id() const { return m_atom_id; }
  // The term's process-wide id (from 1), its number: unique among live output terms; a
  // destroyed term's id goes to a later term. Not kept across a save and a load.
  inline std::uint32_t get_id() const;
  DB_OUTPUT_PORT_TYPE get_port_type() const { return static_cast<DB_OUTPUT_PORT_TYPE>(m_port_type); }
  unsigned short get_port_index() const { return m_index; }
  // The term's slot among its atom's output slots.
  unsigned get_slot() const;
  KSYM get_port_symbol() const;

  // The port type the term is used as; its own port type unless set otherwise (kept in
  // the store's side table, as few terms have one). A new port type leaves it as it is.
  bool is_used_as(DB_OUTPUT_PORT_TYPE port) const { return get_any_usage_as() == port; }
  DB_OUTPUT_PORT_TYPE get_any_usage_as() const {
    return m_bits & FLAG_USAGE ? own_usage() : static_cast<DB_OUTPUT_PORT_TYPE>(m_port_type);
  }
  KSYM get_any_usage_as_symbol() const;
  void set_usage_as(DB_OUTPUT_PORT_TYPE port);
  void clear_usage_as() { set_usage_as(get_port_type()); }

  // The raw fan-out list: every driven input term in connection order.
  CDB_ATOM_ITERM* get_first_raw_fanout() const;
  CDB_ATOM_ITERM* end_raw_iterm_fanout() const { return nullptr; }
  unsigned get_number_of_raw_fanouts() const {
    std::uint32_t const count = m_bits & COUNT_MASK;
    return count != COUNT_HELD ? count : held_fanout_count();
  }
  // Fan-outs in the term's own list; unless raw, hidden ones do not count.
  unsigned get_number_of_local_fanouts(bool raw) const;

  // The first fan-out of the walk in that mode (see CDB_ATOM_FANOUT_ITERATOR); null
  // when there is none.
  CDB_ATOM_ITERM* get_first_fanout(CDB_TRAVERSE mode) const;
  bool has_fanout(CDB_TRAVERSE mode) const { return get_first_fanout(mode) != nullptr; }
  unsigned count_fanouts(CDB_TRAVERSE mode) const;
  int count_flatten_fanouts() const { return static_cast<int>(count_fanouts(CDB_TRAVERSE::FLATTEN)); }
  bool has_fanout_exactly(unsigned count, CDB_TRAVERSE mode) const;
  bool has_fanout_greater_than(unsigned count, CDB_TRAVERSE mode) const;
  // The one fan-out in that mode; none or more than one is an internal error.
  CDB_ATOM_ITERM* get_only_fanout_or_die(CDB_TRAVERSE mode) const;

  // The walk in that mode as a range (h/cdb_atom_oterm_sys.h).
  CDB_ATOM_FANOUT_RANGE<false> fanout(CDB_TRAVERSE mode);
  CDB_ATOM_FANOUT_RANGE<true> fanout(CDB_TRAVERSE mode) const;
  CDB_ATOM_FANOUT_RANGE<false> fanout_flatten_w_virtual();

  // Connects the input term at the end of the list; it leaves any other source first.
  // A constant-tie mark of the term stays: a tied term with a source is driven by it.
  void insert_fanout(CDB_ATOM_ITERM* iterm);
  // Moves every fan-out of the other term to the end of this term's list, in order.
  void adopt_fanouts(CDB_ATOM_OTERM* other);
  void disconnect_all_fanouts();
  // Drops one fan-out: the input term, which this term must drive, is disconnected with
  // the connect state (CDB_ATOM_ITERM::disconnect_from_source).
  void delete_fanout(CDB_ATOM_ITERM* iterm, int connect_state);

  // As for input terms: a new port type or index, placed by replace_output_term_by_type.
  void set_port_type(DB_OUTPUT_PORT_TYPE port);
  void set_port_index(unsigned short index);

  HDB_INSTANCE_NAME* get_instance_name() const { return m_bits & FLAG_NAMED ? named_instance() : nullptr; }
  void set_instance_name(HDB_INSTANCE_NAME* name);
  // The id of the term's instance name in its design's name numbering; 0 is none.
  std::uint32_t get_instance_name_id() const { return m_bits & FLAG_NAME_ID ? instance_name_id() : 0; }
  void set_instance_name_id(std::uint32_t id);
  // The path of the term's instance name; "" without one.
  std::string get_string_hpath() const;

  // The output of a register: a flip-flop's output, or any term used as DB_REG_OUT.
  bool is_registered() const;

  bool is_hidden() const { return m_bits & FLAG_HIDDEN; }
  void set_hidden(bool hidden) {
    if (hidden) s_any_hidden.store(true, std::memory_order_relaxed);
    set_flag(FLAG_HIDDEN, hidden);
  }
  // Whether an output term of the process was ever hidden. Set before the term's flag and
  // never cleared, so a thread that may read a hidden term's flag sees it set: until then
  // an input term's connection needs no look at its source.
  static bool any_hidden() { return s_any_hidden.load(std::memory_order_relaxed); }
  // The signal is inverted on its way out of the atom.
  bool is_inverted() const { return m_bits & FLAG_INVERTED; }
  void set_invert(bool inverted) { set_flag(FLAG_INVERTED, inverted); }
  void clear_invert() { set_invert(false); }
  bool is_on_hierarchy_boundary() const { return m_bits & FLAG_BOUNDARY; }
  // The observable mark: the term was made so that tools can watch an internal signal
  // of its atom. Saved with the design.
  bool is_observable() const { return m_bits & FLAG_OBSERVABLE; }
  void set_observable(bool observable) { set_flag(FLAG_OBSERVABLE, observable); }
  // The virtual mark (as an input term's), and the registered-inversion mark: the
  // register behind the term holds its signal inverted. Both saved with the design.
  bool is_virtual() const { return marks() & MARK_VIRTUAL; }
  void set_virtual(bool is_virtual) { set_mark(MARK_VIRTUAL, is_virtual); }
  bool has_registered_inversion() const { return marks() & MARK_REGISTERED_INVERSION; }
  void set_registered_inversion(bool inverted) { set_mark(MARK_REGISTERED_INVERSION, inverted); }
  // Whether the signal runs on a global network: a term it drives has a global type.
  bool is_global() const;
  // The leaf of the term's instance name; for a term without one, its atom's leaf name
  // when it is the atom's primary term, else that leaf, '~', the port's name and, past
  // index 0, the index in brackets ("r~regout[1]"). An atom without a name shows as
  // "atom<id>".
  std::string get_very_short_string_name() const;
  // Whether the term was set as its atom's primary output term
  // (CDB_ATOM_NODE::set_primary_oterm), not merely chosen by default.
  bool is_set_as_primary() const;

  // The routing of the signal: its routing elements in order (cdb_atom_routing.h). Only
  // a term of an atom in a netlist has routing; false when none was set.
  CDB_ATOM_ROUTING get_routing() const;
  void set_routing(std::span<std::uint32_t const> elements);
  void set_routing(std::initializer_list<std::uint32_t> elements) { set_routing({elements.begin(), elements.size()}); }
  void clear_routing();

  void check_is_modifiable_or_die() const;
  void check_is_modifiable_or_die_header() const;

 private:
  friend class CDB_ATOM_ITERM;
  friend class CDB_ATOM_NODE;
  friend class CDB_ATOM_BLACKBOX;
  friend class CDB_ATOM_STORE;
  friend class CDB_ATOM_BULK_LINKER;
  friend class CDB_ATOM_NETLIST;
  friend struct CDB_ATOM_OTERM_TEST_ACCESS;
  template <bool>
  friend class CDB_ATOM_FANOUT_ITERATOR;
  CDB_ATOM_OTERM() = default;

  // m_bits holds the fan-out count below COUNT_BITS (COUNT_HELD for a count past it,
  // which the store's side table then holds) and the flags above.
  // FLAG_USAGE, FLAG_NAMED, FLAG_NAME_ID: the term has a usage of its own, an instance
  // name, or a name id, in the store's side tables. FLAG_PLACE: the store's table of
  // slots holds its slot, as the port map of its atom's type does not put (port type,
  // index) there.
  static constexpr unsigned COUNT_BITS = 24;
  static constexpr std::uint32_t COUNT_MASK = (std::uint32_t{1} << COUNT_BITS) - 1;
  static constexpr std::uint32_t COUNT_HELD = COUNT_MASK;
  enum : std::uint32_t {
    FLAG_HIDDEN = 1u << COUNT_BITS,
    FLAG_USAGE = 2u << COUNT_BITS,
    FLAG_BOUNDARY = 4u << COUNT_BITS,
    FLAG_OBSERVABLE = 8u << COUNT_BITS,
    FLAG_INVERTED = 16u << COUNT_BITS,
    FLAG_NAMED = 32u << COUNT_BITS,
    FLAG_NAME_ID = 64u << COUNT_BITS,
    FLAG_PLACE = 128u << COUNT_BITS,
  };
  void set_flag(std::uint32_t flag, bool on) { m_bits = on ? m_bits | flag : m_bits & ~flag; }
  static std::atomic<bool> s_any_hidden;
  // Marks few terms carry, in a side table of the store (CDB_ATOM_STORE::oterm_marks).
  enum MARK : std::uint8_t { MARK_VIRTUAL = 1, MARK_REGISTERED_INVERSION = 2 };
  std::uint8_t marks() const;
  void set_mark(MARK mark, bool on);
  std::uint32_t held_fanout_count() const;
  // Counts fan-outs added or one removed; a count from COUNT_HELD on goes to the side table.
  void add_fanouts(std::uint32_t added) {
    std::uint32_t const count = m_bits & COUNT_MASK;
    if (added < COUNT_HELD - count) [[likely]]
      m_bits += added;
    else
      set_fanout_count(get_number_of_raw_fanouts() + added);
  }
  void remove_fanout() {
    if ((m_bits & COUNT_MASK) != COUNT_HELD) [[likely]]
      --m_bits;
    else
      set_fanout_count(held_fanout_count() - 1);
  }
  void set_fanout_count(std::uint32_t count);
  // Records the term's slot, holding it in the table of slots unless the port map of the
  // atom's type puts the term's (port type, index) there.
  void place(CDB_ATOM_NODE const& atom, unsigned slot);
  // Gives the term a new index; its slot stays.
  void reindex(unsigned short index);
  // Puts the input term of that number, which has no source, at the end of the list.
  inline void append(CDB_ATOM_ITERM& load, std::uint32_t number);
  void unlink(CDB_ATOM_ITERM* iterm, std::uint32_t number);
  HDB_INSTANCE_NAME* named_instance() const;
  std::uint32_t instance_name_id() const;
  DB_OUTPUT_PORT_TYPE own_usage() const;
  // Gives the term a new port type; the port type it is used as stays.
  void retype(DB_OUTPUT_PORT_TYPE port);

  union {
    std::uint32_t m_atom_id = 0;
    std::uint32_t m_next_free;  // while the term is free: the next free term's id; 0 is none
  };
  std::uint32_t m_first = 0;  // the number of the first input term of the fan-out list; 0 for none
  std::uint32_t m_bits = 0;          // the fan-out count and the flags
  std::uint32_t m_routing_slot = 0;  // in its netlist's routing, from 1; 0 is none
  std::uint16_t m_port_type = 0;
  std::uint16_t m_index = 0;
};

static_assert(sizeof(CDB_ATOM_OTERM) == 20);

// Terms by number, read without a lock by any thread: input terms in the store's term
// chunks, output terms in one reserved range where a term's place is its number.
class CDB_ATOM_TERMS {
 public:
  // The term of a number the store handed out; 0 gives null.
  static CDB_ATOM_ITERM* iterm(std::uint32_t number) { return at(s_iterm_chunks, number); }
  static CDB_ATOM_OTERM* oterm(std::uint32_t number) { return number ? s_oterms + number : nullptr; }
  // How many terms from the number on lie one after another in memory (the rest of its
  // chunk), for walks over a run of numbers.
  static std::uint32_t terms_in_row(std::uint32_t number) { return CHUNK_SIZE - (number & (CHUNK_SIZE - 1)); }
  // The fan-out link of an input term's number: one reserved range for every number,
  // whose pages the system backs only once linking writes them.
  static CDB_ATOM_ITERM_LINK& link(std::uint32_t number) { return s_links[number]; }

 private:
  friend class CDB_ATOM_STORE;
  friend class CDB_ATOM_OTERM;
  static constexpr unsigned CHUNK_BITS = 12;
  static constexpr unsigned CHUNK_SIZE = 1u << CHUNK_BITS;
  static constexpr unsigned CHUNKS = 1u << (32 - CHUNK_BITS);
  // Output terms' numbers stop below 2^30: their range then takes 24 GB of address room.
  static constexpr unsigned OTERM_CHUNKS = 1u << (30 - CHUNK_BITS);
  template <class TERM>
  static TERM* at(std::atomic<TERM*> const* chunks, std::uint32_t number) {
    // Number 0 is the first chunk's first place, which is never handed out.
    return number ? chunks[number >> CHUNK_BITS].load(std::memory_order_acquire) + (number & (CHUNK_SIZE - 1)) : nullptr;
  }
  static std::atomic<CDB_ATOM_ITERM*> s_iterm_chunks[CHUNKS];
  static CDB_ATOM_OTERM* s_oterms;       // set before the store makes its first term
  static CDB_ATOM_ITERM_LINK* s_links;  // likewise
};

inline std::uint32_t CDB_ATOM_OTERM::get_id() const {
  return static_cast<std::uint32_t>(this - CDB_ATOM_TERMS::s_oterms);
}

inline CDB_ATOM_OTERM* CDB_ATOM_ITERM::source() const { return CDB_ATOM_TERMS::oterm(m_source); }

inline bool CDB_ATOM_ITERM::is_connected(bool raw) const {
  return (m_source && (raw || !CDB_ATOM_OTERM::any_hidden() || !source()->is_hidden())) || is_vcc_or_gnd();
}

inline CDB_ATOM_ITERM* CDB_ATOM_ITERM::get_next_raw_fanout() const {
  return m_source ? CDB_ATOM_TERMS::iterm(CDB_ATOM_TERMS::link(number()).next) : nullptr;
}

inline CDB_ATOM_ITERM* CDB_ATOM_OTERM::get_first_raw_fanout() const { return CDB_ATOM_TERMS::iterm(m_first); }

// The last term's next and the first's one before take the load's number.
inline void CDB_ATOM_OTERM::append(CDB_ATOM_ITERM& load, std::uint32_t number) {
  if (m_first) {
    CDB_ATOM_ITERM_LINK& first = CDB_ATOM_TERMS::link(m_first);
    CDB_ATOM_TERMS::link(number).prev = first.prev;
    CDB_ATOM_TERMS::link(first.prev).next = number;
    first.prev = number;
  } else {
    m_first = number;
    CDB_ATOM_TERMS::link(number).prev = number;
  }
  load.m_source = get_id();
  add_fanouts(1);
}

// An atom's term slots, as term numbers in one run of the atom store (0 is an empty
// slot). A slot's place counts the input slots first, then the output slots. Up to
// MAP_LIMIT slots in all, a bitmap of the filled places (MAP_BITS to a word) tells
// where the numbers of the filled places sit, in place order: a place's number is at
// the rank of its bit, so the run grows with the terms, not with the port maps, and no
// run means no terms. Up to MAP_BITS slots the bitmap is a word of the atom and the run
// holds only the numbers; past that the run holds the bitmap first. Over MAP_LIMIT
// slots, the run holds a number for every place.
//
// An atom names its run by number: the run's first word in the store's range of 8-byte
// words, which starts at s_words. The range's first FIRST_WORD words are zero and never
// handed out, so that run 0 (none) reads as an empty bitmap.
class CDB_ATOM_SLOTS {
 public:
  static constexpr std::uint32_t MAP_LIMIT = 512;
  static constexpr unsigned MAP_BITS = 32;
  static constexpr std::uint32_t FIRST_WORD = 64;

  // The run of a number, pointing at zero words for none; and with null for none.
  static std::uint32_t* run(std::uint32_t number) { return reinterpret_cast<std::uint32_t*>(s_words + number); }
  static std::uint32_t* run_or_null(std::uint32_t number) { return number ? run(number) : nullptr; }
  // The number of a run taken from the range (of null: 0).
  static std::uint32_t number_of(void const* run) {
    return run ? static_cast<std::uint32_t>(static_cast<std::uint64_t const*>(run) - s_words) : 0;
  }

  static bool is_mapped(std::uint32_t total) { return total <= MAP_LIMIT; }
  // The number at a place of an atom of `total` slots, with the atom's bitmap word.
  static std::uint32_t number(std::uint32_t map, std::uint32_t const* run, std::uint32_t total, unsigned place) {
    if (total <= MAP_BITS) {
      std::uint32_t const bit = std::uint32_t{1} << place;
      return map & bit ? run[ktl_popcount32(map & (bit - 1))] : 0;
    }
    if (!is_mapped(total)) return run[place];
    if (!run) return 0;
    std::uint32_t const word = run[place / MAP_BITS];
    std::uint32_t const bit = std::uint32_t{1} << (place % MAP_BITS);
    return word & bit ? run[run_map_words(total) + filled_before(run, place)] : 0;
  }
  // The numbers the run holds for places [first, end): those of the filled places, or
  // one for every place over MAP_LIMIT slots (where empty slots hold 0).
  static std::span<std::uint32_t const> entries(std::uint32_t map, std::uint32_t const* run, std::uint32_t total,
                                                unsigned first, unsigned end) {
    if (total <= MAP_BITS) {
      unsigned const before = ktl_popcount32(map & ones_below(first));
      return {run + before, ktl_popcount32(map & ones_below(end)) - before};
    }
    if (!is_mapped(total)) return {run + first, end - first};
    if (!run) return {};
    unsigned const before = filled_before(run, first);
    return {run + run_map_words(total) + before, filled_before(run, end) - before};
  }
  // The 8-byte words the run takes.
  static std::uint32_t words(std::uint32_t map, std::uint32_t const* run, std::uint32_t total) {
    if (total <= MAP_BITS) return (ktl_popcount32(map) + 1) / 2;
    if (!is_mapped(total)) return (total + 1) / 2;
    return run ? (run_map_words(total) + filled_before(run, total) + 1) / 2 : 0;
  }

 private:
  friend class CDB_ATOM_STORE;
  // The bitmap words at the run's start: none while the atom holds the bitmap.
  static unsigned run_map_words(std::uint32_t total) {
    return total <= MAP_BITS ? 0 : (total + MAP_BITS - 1) / MAP_BITS;
  }
  static std::uint32_t ones_below(unsigned place) {
    return place < MAP_BITS ? (std::uint32_t{1} << place) - 1 : ~std::uint32_t{0};
  }
  // The filled places before `place` in a bitmap.
  static unsigned filled_before(std::uint32_t const* map, unsigned place) {
    unsigned count = 0;
    for (unsigned w = 0; w < place / MAP_BITS; ++w) count += ktl_popcount32(map[w]);
    if (unsigned const rest = place % MAP_BITS) count += ktl_popcount32(map[place / MAP_BITS] << (MAP_BITS - rest));
    return count;
  }
  // The start of the store's range of words (set once, before any atom is made).
  static std::uint64_t* s_words;
};

// Whether a possibly null input term is connected (is_connected(raw)).
bool cdb_is_connected(CDB_ATOM_ITERM const* iterm, bool raw = false);
// Whether a possibly null output term drives at least one input in that mode.
bool cdb_is_connected(CDB_ATOM_OTERM const* oterm, CDB_TRAVERSE mode = CDB_TRAVERSE::FLATTEN);

// CDB_ATOM_ITERM::get_atom.
#include "cdb/cdb_atom_node.h"
