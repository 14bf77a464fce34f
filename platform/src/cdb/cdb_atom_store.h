#pragma once
// The process-wide storage of atoms and terms (private to the netlist library).
//
// Atoms live in fixed-size chunks indexed by id through a table of chunks
// (CDB_ATOM_NODE::s_chunks), so an id finds its atom in constant time, atoms never move
// and ids reach 2^32 - 2. Each slot
// has an atomic state word beside it (generation << 1 | live): lookups read only that
// word and the directory, never the atom, so they need no lock. A destroyed atom's id
// goes on a free list and is handed out again with the next generation. Terms come
// from chunked pools with free lists (CDB_ATOM_TERMS); a term's number is its place in
// its pool; the attributes few terms have sit in side tables by term number, which a
// mutex of their own guards (a leaf: no other lock is taken while holding it). Term
// slot runs (CDB_ATOM_SLOTS, both sides of an atom in one) and parameter words come from a
// pool of runs of 8-byte words in size classes, cut from one reserved range of words so
// that an atom names its slot run by a 32-bit number. Allocation and release take one mutex;
// outside a scope, runs of the exact sizes pass through a per-thread magazine that takes
// it once for many runs. A thread in a CDB_ATOM_BUILD_SCOPE holds the mutex for the
// scope's life, and its operations do not take it. Chunks are cut from large mapped blocks, which the system may back with
// huge pages, but for output terms': those are places in a reserved range of their own, so
// that a term's address gives its number. usage() counts them.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <shared_mutex>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"

struct CDB_ATOM_NODE::EXTENSION {
  // Where the placer put it, and a pin's settings (what the atom is implemented as is
  // kept in pages of its own: CDB_ATOM_NODE::IMPLEMENTATION).
  struct PLACEMENT {
    double placement_x = -1;
    double placement_y = -1;
    bool pci_diode = false;
    std::array<std::uint8_t, CDB_PIN_DELAY_CHAIN_LAST - CDB_PIN_DELAY_CHAIN_FIRST + 1> delay_values{};
  };
  PLACEMENT placement;
  std::uint32_t primary_oterm_slot = CDB_ATOM_NODE::NO_SLOT;  // set_primary_oterm's
  // Black box: its child netlist (owned) and the port atom of each box term by slot.
  CDB_ATOM_NETLIST* child = nullptr;
  std::vector<CDB_ATOM_BOUNDARY_PORT*> input_ports;
  std::vector<CDB_ATOM_BOUNDARY_PORT*> output_ports;
  // Port atom: the box term it stands for.
  CDB_ATOM_ITERM* box_iterm = nullptr;
  CDB_ATOM_OTERM* box_oterm = nullptr;
  // Slots of terms outside the port map by (port, index), once there are many.
  std::unordered_map<std::uint64_t, std::uint32_t> iterm_index;
  std::unordered_map<std::uint64_t, std::uint32_t> oterm_index;
  // Pure dynamic atom: its enumerated parameters in the order set, and their places by
  // name once there are many.
  std::vector<CDB_NAMED_ENUM_PARAMETER> named_enums;
  std::unordered_map<KSYM, std::uint32_t> named_enum_index;
};

class CDB_ATOM_STORE {
 public:
  static CDB_ATOM_STORE& instance();

  CDB_ATOM_NODE* create(CDB_ATOM_TYPE type);
  // An atom made as the primitive of that catalogue entry.
  CDB_ATOM_NODE* create(WYS_ATOM_TYPE_INFO const& info);
  void destroy(CDB_ATOM_NODE* atom);
  // Destroys every atom of a netlist none of whose connections leaves it: its terms
  // are freed without cutting their connections one by one.
  void destroy_closed(CDB_ATOM_NETLIST* netlist);
  CDB_ATOM_NODE* by_id(std::uint32_t id) const;
  CDB_ATOM_NODE* by_handle(CDB_ATOM_HANDLE handle) const;
  // The generation of a live atom's id.
  std::uint32_t generation_of(CDB_ATOM_NODE const* atom) const;
  CDB_ATOM_STORE_USAGE usage() const;
  void reserve(std::size_t atoms, std::size_t iterms, std::size_t oterms);

  // A new term of the atom in that slot, with its number (an output term's is its id).
  CDB_ATOM_ITERM* new_iterm(CDB_ATOM_NODE* atom, int port, unsigned index, unsigned slot, std::uint32_t* number);
  CDB_ATOM_OTERM* new_oterm(CDB_ATOM_NODE* atom, int port, unsigned index, unsigned slot);
  // Terms at places of the atom's port map, made at once with the slot run written
  // once; false, with nothing made, when a place is outside the port map, its slot is
  // filled or two places share one (the caller then makes them one by one).
  bool create_mapped_terms(CDB_ATOM_NODE* atom, std::span<CDB_ATOM_TERM_PLACE const> inputs,
                           std::span<CDB_ATOM_TERM_PLACE const> outputs, CDB_ATOM_ITERM** made_inputs,
                           CDB_ATOM_OTERM** made_outputs);
  void free_iterm(std::uint32_t number);
  void free_oterm(CDB_ATOM_OTERM* term);
  // The side tables: an input term's rare attributes and an output term's instance name
  // by term number. Writing the defaults (or null) drops the entry.
  CDB_ATOM_ITERM::RARE iterm_rare(std::uint32_t number) const;
  void set_iterm_rare(std::uint32_t number, CDB_ATOM_ITERM::RARE const& rare);
  // An input term's slot and index its record does not hold; null drops the entry.
  CDB_ATOM_ITERM::PLACE iterm_place(CDB_ATOM_ITERM const* term) const;
  void set_iterm_place(CDB_ATOM_ITERM const* term, CDB_ATOM_ITERM::PLACE const* place);
  HDB_INSTANCE_NAME* oterm_name(std::uint32_t number) const;
  void set_oterm_name(std::uint32_t number, HDB_INSTANCE_NAME* name);
  std::uint32_t oterm_name_id(std::uint32_t number) const;
  void set_oterm_name_id(std::uint32_t number, std::uint32_t id);
  // An output term's usage of its own; `own` false drops the entry.
  std::uint16_t oterm_usage(std::uint32_t number) const;
  void set_oterm_usage(std::uint32_t number, std::uint16_t usage, bool own);
  // An output term's slot its port map does not give, and its fan-out count from
  // CDB_ATOM_OTERM::COUNT_HELD on; `held` false (a count of 0) drops the entry.
  std::uint16_t oterm_slot(std::uint32_t number) const;
  void set_oterm_slot(std::uint32_t number, std::uint16_t slot, bool held);
  // An output term's marks (CDB_ATOM_OTERM::MARK); 0 drops the entry. Few terms have
  // any, so until the first is set neither a read nor a term's freeing looks them up.
  std::uint8_t oterm_marks(std::uint32_t number) const {
    return m_any_oterm_marks.load(std::memory_order_acquire) ? held_oterm_marks(number) : 0;
  }
  void set_oterm_marks(std::uint32_t number, std::uint8_t marks);
  std::uint32_t oterm_fanouts(std::uint32_t number) const;
  void set_oterm_fanouts(std::uint32_t number, std::uint32_t count);
  // Slot arrays, one side of an atom's slot run: puts a term number (0: none) in a
  // slot, and appends an empty slot, answering its slot. Either may move the run.
  enum SIDE : unsigned char { INPUTS, OUTPUTS };
  void set_slot(CDB_ATOM_NODE* atom, SIDE side, unsigned slot, std::uint32_t number);
  unsigned add_slot(CDB_ATOM_NODE* atom, SIDE side);
  // The term number in a slot of that side (0: none).
  static std::uint32_t slot_number(CDB_ATOM_NODE const* atom, SIDE side, unsigned slot) {
    return CDB_ATOM_SLOTS::number(atom->m_slot_map, CDB_ATOM_SLOTS::run(atom->m_slots), atom->num_slots(),
                                  place_of(atom, side, slot));
  }
  // The numbers the atom's slot run holds for that side (empty slots hold 0).
  static std::span<std::uint32_t const> side_numbers(CDB_ATOM_NODE const* atom, SIDE side) {
    unsigned const first = side == INPUTS ? 0 : atom->m_num_iterms;
    unsigned const end = side == INPUTS ? atom->m_num_iterms : atom->num_slots();
    return CDB_ATOM_SLOTS::entries(atom->m_slot_map, CDB_ATOM_SLOTS::run(atom->m_slots), atom->num_slots(), first,
                                   end);
  }
  // The numbers of the atom's filled input slots, to write (empty slots hold 0).
  static std::span<std::uint32_t> input_numbers(CDB_ATOM_NODE* atom) {
    std::span<std::uint32_t const> const entries = side_numbers(atom, INPUTS);
    std::uint32_t* const run = CDB_ATOM_SLOTS::run(atom->m_slots);
    return {run + (entries.data() - run), entries.size()};
  }

  // What CDB_ATOM_BULK_BUILD takes in order, and makes with on any thread.
  void take_ids(std::span<std::uint32_t> ids);
  void take_iterms(std::span<std::uint32_t> numbers);
  void take_oterms(std::span<std::uint32_t> numbers);
  void give_back(std::span<std::uint32_t const> ids, std::span<std::uint32_t const> iterms,
                 std::span<std::uint32_t const> oterms);
  CDB_ATOM_NODE* atom_at(std::uint32_t id) const;
  CDB_ATOM_NODE* make_taken(WYS_ATOM_TYPE_INFO const& info, std::uint32_t id, std::uint64_t* params);
  void make_taken_terms(CDB_ATOM_NODE* atom, std::span<CDB_ATOM_TERM_PLACE const> inputs,
                        std::span<CDB_ATOM_TERM_PLACE const> outputs, std::uint32_t const* input_numbers,
                        std::uint32_t const* output_numbers, std::uint32_t* run, CDB_ATOM_ITERM** made_inputs,
                        CDB_ATOM_OTERM** made_outputs);
  // The words of the slot run of a new atom of `slots` slots given `terms` terms at
  // places of its port map.
  static std::uint32_t mapped_run_words(std::uint32_t slots, std::uint32_t terms);
  static void chain(CDB_ATOM_NETLIST& netlist, std::span<CDB_ATOM_NODE* const> atoms);
  static void append(CDB_ATOM_NETLIST& netlist, std::span<CDB_ATOM_NODE* const> atoms);

  // A zeroed run of at least `count` words and the capacity it has; and its release.
  void* alloc_words(std::uint32_t count, std::uint32_t* capacity);
  void free_words(void* run, std::uint32_t capacity);
  // A thread's spare word runs (alloc_words, free_words), and handing them all back.
  struct MAGAZINE;
  void empty_magazine(MAGAZINE& magazine);
  // The capacity of the run that alloc_words gives for `count` words.
  static std::uint32_t capacity_for(std::uint32_t count);
  // An atom's parameter run: word 0 holds the words in use (low half, word 0 included)
  // and the run's capacity (high half). grow_params makes room for `words` in all and
  // answers the run, which may have moved.
  static std::uint32_t param_run_used(std::uint64_t const* run) { return static_cast<std::uint32_t>(run[0]); }
  static std::uint32_t param_run_capacity(std::uint64_t const* run) { return static_cast<std::uint32_t>(run[0] >> 32); }
  std::uint64_t* grow_params(CDB_ATOM_NODE* atom, std::uint32_t words);

  // Records that the term, of that atom, now sits in `slot`, keeping its port type and
  // index.
  static void place_term(CDB_ATOM_NODE const& atom, CDB_ATOM_ITERM& term, unsigned slot) {
    term.set_place(atom, term.m_port_type, term.get_port_index(atom), slot);
  }
  static void place_term(CDB_ATOM_NODE const& atom, CDB_ATOM_OTERM& term, unsigned slot) { term.place(atom, slot); }
  static std::uint64_t term_key(int port, unsigned index) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(port)) << 16) | index;
  }
  static CDB_ATOM_NODE::EXTENSION& extension(CDB_ATOM_NODE* atom);
  // The extension of an atom whose STATE_EXTENDED is set.
  CDB_ATOM_NODE::EXTENSION* find_extension(std::uint32_t id) const;
  // The atom's placement and pin settings, or all none without an extension.
  static CDB_ATOM_NODE::EXTENSION::PLACEMENT const& placement(CDB_ATOM_NODE const* atom);
  // The atom's placement to write to, made with its extension; null when the value to
  // write is none and the atom has no extension (there is nothing to change).
  static CDB_ATOM_NODE::EXTENSION::PLACEMENT* placement_to_write(CDB_ATOM_NODE* atom, bool none) {
    return none && !atom->ext() ? nullptr : &extension(atom).placement;
  }
  // The atom's implementation record to write to, its id chunk's page made when missing;
  // null when the value to write is none and the chunk has no page (the record reads
  // none already).
  static CDB_ATOM_NODE::IMPLEMENTATION* implementation_to_write(CDB_ATOM_NODE* atom, bool none);

  // The scope of CDB_ATOM_BUILD_SCOPE: the first on a thread takes the store's mutexes,
  // the last gives them back.
  void enter_scope();
  void leave_scope();
  // Drops the atom's index of terms outside its port map (after a term's port or slot
  // changed); finding such terms scans the slots until the next term made rebuilds it.
  static void forget_term_index(CDB_ATOM_NODE* atom) {
    if (CDB_ATOM_NODE::EXTENSION* ext = atom->ext()) ext->iterm_index.clear(), ext->oterm_index.clear();
  }

 private:
  CDB_ATOM_STORE();
  struct ATOM_CHUNK;
  class LOCK;
  ATOM_CHUNK* chunk_of(std::uint32_t id) const;
  static void reserve_links();
  // Makes the links of the first terms numbers usable.
  void commit_links_locked(std::size_t terms);
  static void reserve_oterms();
  // Makes the places of the first terms output term numbers usable.
  void commit_oterms_locked(std::size_t terms);
  // The slot of an id handed out so far, with its state word; null for other ids.
  CDB_ATOM_NODE* slot_of(std::uint32_t id, std::uint32_t* state) const;
  ATOM_CHUNK* make_chunk_locked(std::uint32_t id);
  std::uint32_t take_id_locked();
  CDB_ATOM_NODE* construct(void* slot, CDB_ATOM_KIND kind);
  CDB_ATOM_NODE* construct_at(ATOM_CHUNK* chunk, std::uint32_t id, WYS_ATOM_TYPE_INFO const& info);
  // A new atom's id counted: above every id handed out, and live.
  void note_id_taken_locked(std::uint32_t id);
  void* alloc_words_locked(std::uint32_t count, std::uint32_t* capacity);
  void free_words_locked(void* run, std::uint32_t capacity);
  // Fresh words cut from the range in address order, zero; and making the range usable
  // up to `bytes` from its start, a huge page at a time.
  std::uint64_t* take_words_locked(std::size_t count);
  void ready_words_locked();
  void commit_words_locked(std::size_t bytes);
  void refill(MAGAZINE& magazine, unsigned cls);
  void release_terms(CDB_ATOM_NODE* atom);
  void free_terms_locked(CDB_ATOM_NODE* atom, bool inputs);
  std::uint8_t held_oterm_marks(std::uint32_t number) const;
  bool free_iterms_in_number_order(CDB_ATOM_NETLIST* netlist);
  void free_linked_iterm_locked(std::uint32_t number);
  void release_extension(CDB_ATOM_NODE* atom);
  // Sets a destroyed atom's implementation record back to none, for the next atom of its id.
  static void clear_implementation(CDB_ATOM_NODE const* atom);
  void delete_extension_locked(CDB_ATOM_NODE* atom);
  void release_locked(CDB_ATOM_NODE* atom);
  // Drops what the side tables hold for a term being freed; most have nothing there.
  void drop_side_entries(CDB_ATOM_ITERM* term, std::uint32_t number) {
    if (term->has_place_entry()) {
      set_iterm_place(term, nullptr);
      term->set_mapped_slot(0);
    }
    if (!term->has_rare()) return;
    set_iterm_rare(number, {});
    term->set_flag(CDB_ATOM_ITERM::FLAG_RARE, false);
  }
  void drop_side_entries(CDB_ATOM_OTERM* term) {
    std::uint32_t const bits = term->m_bits;
    if (bits & CDB_ATOM_OTERM::FLAG_NAMED) set_oterm_name(term->get_id(), nullptr);
    if (bits & CDB_ATOM_OTERM::FLAG_NAME_ID) set_oterm_name_id(term->get_id(), 0);
    if (bits & CDB_ATOM_OTERM::FLAG_USAGE) set_oterm_usage(term->get_id(), 0, false);
    if (bits & CDB_ATOM_OTERM::FLAG_PLACE) set_oterm_slot(term->get_id(), 0, false);
    if ((bits & CDB_ATOM_OTERM::COUNT_MASK) == CDB_ATOM_OTERM::COUNT_HELD) set_oterm_fanouts(term->get_id(), 0);
    if (m_any_oterm_marks.load(std::memory_order_relaxed)) set_oterm_marks(term->get_id(), 0);
    constexpr std::uint32_t SIDE_FLAGS = CDB_ATOM_OTERM::FLAG_NAMED | CDB_ATOM_OTERM::FLAG_NAME_ID |
                                         CDB_ATOM_OTERM::FLAG_USAGE | CDB_ATOM_OTERM::FLAG_PLACE;
    term->m_bits = bits & ~SIDE_FLAGS;
    if ((bits & CDB_ATOM_OTERM::COUNT_MASK) == CDB_ATOM_OTERM::COUNT_HELD) term->m_bits &= ~CDB_ATOM_OTERM::COUNT_MASK;
  }
  // Store memory, never given back (the store lives as long as the process).
  void* take_locked(std::size_t bytes);
  void start_block_locked(std::size_t bytes);
  // Has the populating threads back the store past what is taken and the `bytes` after it.
  void populate_ahead_locked(std::size_t bytes);
  static void populate_to(char* block, std::size_t& populated, std::size_t end);
  // Gives back what was backed ahead and not taken (a load's end).
  void give_back_untaken();
  // Makes `bytes` of room to be taken next, backed ahead of the caller.
  void make_room_locked(std::size_t bytes);
  template <class TERM>
  TERM* make_terms_locked(std::uint32_t chunk);
  // A term's number from its side's free list, else one never handed out, making a
  // chunk when the last is full.
  template <class TERM>
  std::uint32_t take_term_locked(std::uint32_t& free, std::uint32_t& chunk_count, unsigned& used);
  // A slot array run of `words` words (none for 0), and its release.
  std::uint32_t* alloc_slots_locked(std::uint32_t words);
  void free_slots_locked(std::uint32_t* run, std::uint32_t words);
  // A slot's place in the run's order: the input slots, then the output slots.
  static unsigned place_of(CDB_ATOM_NODE const* atom, SIDE side, unsigned slot) {
    return side == INPUTS ? slot : atom->m_num_iterms + slot;
  }
  static std::uint32_t slot_count(CDB_ATOM_NODE const* atom, SIDE side) {
    return side == INPUTS ? atom->m_num_iterms : atom->m_num_oterms;
  }
  static std::uint32_t slot_run_words(CDB_ATOM_NODE const* atom) {
    return CDB_ATOM_SLOTS::words(atom->m_slot_map, atom->slot_run(), atom->num_slots());
  }
  // The slots of an atom of up to MAP_LIMIT slots as a buffer to change: the bitmap
  // (zero past the atom's slots) and the numbers of the filled places.
  struct SLOT_MAP {
    static constexpr unsigned MOST_WORDS = CDB_ATOM_SLOTS::MAP_LIMIT / CDB_ATOM_SLOTS::MAP_BITS;
    std::uint32_t bits[MOST_WORDS] = {};
    std::uint32_t numbers[CDB_ATOM_SLOTS::MAP_LIMIT];
    std::uint32_t filled = 0;
  };
  static void read_map(CDB_ATOM_NODE const* atom, SLOT_MAP& map);
  // Makes the atom's run hold `map` for those slot counts; no run when no place is filled.
  void write_map_locked(CDB_ATOM_NODE* atom, SLOT_MAP const& map, std::uint32_t inputs, std::uint32_t outputs);
  // Gives the atom's slots a number each, for those slot counts: one slot more than it
  // has, the empty one at place `empty`.
  void write_full_locked(CDB_ATOM_NODE* atom, std::uint32_t inputs, std::uint32_t outputs, unsigned empty);
  void set_mapped_slot_locked(CDB_ATOM_NODE* atom, unsigned place, std::uint32_t number);
  CDB_ATOM_ITERM* new_iterm_locked(CDB_ATOM_NODE* atom, int port, unsigned index, unsigned slot, std::uint32_t* number);
  CDB_ATOM_OTERM* new_oterm_locked(CDB_ATOM_NODE* atom, int port, unsigned index, unsigned slot);
  static bool mapped_places_for(CDB_ATOM_NODE const* atom, SIDE side, std::span<CDB_ATOM_TERM_PLACE const> places,
                                SLOT_MAP const& map, std::uint32_t* taken, std::uint32_t* made);
  // Puts numbers at empty places of the map of `total` slots.
  static void merge_into_map(SLOT_MAP& map, std::uint32_t total, std::uint32_t const* places,
                             std::uint32_t const* numbers, std::size_t count);
  // A term's number, and the term made in its place.
  std::uint32_t take_iterm_locked();
  std::uint32_t take_oterm_locked();
  static CDB_ATOM_ITERM* make_iterm(std::uint32_t number, CDB_ATOM_NODE* atom, int port, unsigned index, unsigned slot);
  static CDB_ATOM_OTERM* make_oterm(std::uint32_t number, CDB_ATOM_NODE* atom, int port, unsigned index, unsigned slot);
  // An input term at a slot of its atom's port map below CDB_ATOM_ITERM::SLOT_HELD.
  static CDB_ATOM_ITERM* make_mapped_iterm(std::uint32_t number, CDB_ATOM_NODE* atom, int port, unsigned slot);
  template <class TERM>
  static TERM* new_term(TERM* place, CDB_ATOM_NODE* atom, int port, unsigned index, unsigned slot);
  // Marks a term of a black box or a port atom as on the hierarchy boundary.
  template <class TERM>
  static void mark_if_boundary(TERM& term, CDB_ATOM_NODE const& atom);
  // A term's port type, index and slot; the mapped form takes a place of the port map of
  // the term's atom's type, below CDB_ATOM_ITERM::SLOT_HELD for an input term.
  static void record_place(CDB_ATOM_ITERM& term, CDB_ATOM_NODE const& atom, int port, unsigned index, unsigned slot);
  static void record_place(CDB_ATOM_OTERM& term, CDB_ATOM_NODE const& atom, int port, unsigned index, unsigned slot);
  static void record_mapped_place(CDB_ATOM_ITERM& term, int port, unsigned index, unsigned slot);
  static void record_mapped_place(CDB_ATOM_OTERM& term, int port, unsigned index, unsigned slot);
  // Term numbers as calls of take_term_locked would give them: the first of a row, or 0
  // with each in `numbers`.
  template <class TERM>
  std::uint32_t take_terms_locked(std::uint32_t& free, std::uint32_t& chunk_count, unsigned& used,
                                  std::span<std::uint32_t> numbers);
  template <class TERM>
  static TERM* term_at(std::uint32_t number) {
    if constexpr (std::is_same_v<TERM, CDB_ATOM_ITERM>) return CDB_ATOM_TERMS::iterm(number);
    else return CDB_ATOM_TERMS::oterm(number);
  }
  // A new atom's terms of one side, at the places (inputs, then outputs) with the numbers
  // take_terms_locked gave.
  template <class TERM>
  static void write_fresh_terms(CDB_ATOM_NODE const* atom, std::span<CDB_ATOM_TERM_PLACE const> terms,
                                std::uint32_t const* places, std::uint32_t first, std::uint32_t* numbers,
                                TERM** made);
  // The place of the term of a number.
  static CDB_ATOM_ITERM* term_place(CDB_ATOM_ITERM const&, std::uint32_t number);
  static CDB_ATOM_OTERM* term_place(CDB_ATOM_OTERM const&, std::uint32_t number);
  // The slot given, or found in the side's port map.
  static unsigned map_slot_of(CDB_ATOM_NODE const* atom, SIDE side, CDB_ATOM_TERM_PLACE const& place) {
    if (place.slot != CDB_ATOM_TERM_PLACE::FIND) return place.slot;
    return side == INPUTS ? atom->find_iterm_slot(place.port, place.index) : atom->find_oterm_slot(place.port, place.index);
  }
  void make_placed_terms_locked(CDB_ATOM_NODE* atom, std::span<CDB_ATOM_TERM_PLACE const> inputs,
                                std::span<CDB_ATOM_TERM_PLACE const> outputs, std::uint32_t const* places,
                                std::uint32_t* numbers, CDB_ATOM_ITERM** made_inputs, CDB_ATOM_OTERM** made_outputs);
  // Terms at places of the port map of an atom that has terms (create_mapped_terms),
  // up to MAPPED_MOST a side.
  static constexpr std::size_t MAPPED_MOST = 32;
  bool add_mapped_terms(CDB_ATOM_NODE* atom, std::span<CDB_ATOM_TERM_PLACE const> inputs,
                        std::span<CDB_ATOM_TERM_PLACE const> outputs, CDB_ATOM_ITERM** made_inputs,
                        CDB_ATOM_OTERM** made_outputs);
  // Terms of an atom with no term yet, of up to FRESH_MOST slots.
  static constexpr unsigned FRESH_MOST = 64;
  static_assert(FRESH_MOST <= CDB_ATOM_ITERM::SLOT_HELD, "a fresh atom's input slots fit in its terms' records");
  bool create_fresh_terms(CDB_ATOM_NODE* atom, std::span<CDB_ATOM_TERM_PLACE const> inputs,
                          std::span<CDB_ATOM_TERM_PLACE const> outputs, CDB_ATOM_ITERM** made_inputs,
                          CDB_ATOM_OTERM** made_outputs);
  // The places of a new atom's terms and their bitmap (0 when one is not free), and
  // whether the places come in rising order.
  struct FRESH_PLACES {
    std::uint64_t filled = 0;
    bool rising = true;
  };
  static FRESH_PLACES fresh_places(CDB_ATOM_NODE const* atom, std::span<CDB_ATOM_TERM_PLACE const> inputs,
                                   std::span<CDB_ATOM_TERM_PLACE const> outputs, std::uint32_t* places);
  static void fill_fresh_run(CDB_ATOM_NODE* atom, FRESH_PLACES const& fresh, std::uint32_t const* places,
                             std::uint32_t const* numbers, std::size_t count, std::uint32_t* run);
  // Writes the map's bitmap and numbers into `run` (the atom's own or a new one).
  static void fill_run(CDB_ATOM_NODE* atom, SLOT_MAP const& map, std::uint32_t* run, unsigned map_words);

  static constexpr unsigned ATOM_CHUNK_SIZE = CDB_ATOM_NODE::CHUNK_SIZE;
  static constexpr unsigned TERM_CHUNK_SIZE = CDB_ATOM_TERMS::CHUNK_SIZE;
  static constexpr std::size_t OTERM_RANGE = sizeof(CDB_ATOM_OTERM) * TERM_CHUNK_SIZE * CDB_ATOM_TERMS::OTERM_CHUNKS;
  static constexpr unsigned WORD_CLASSES = 58;  // runs of 1 to 2^31 words (see word_class)
  static constexpr std::size_t RANGE_WORDS = std::size_t{1} << 32;  // what a 32-bit number reaches

  struct alignas(CDB_ATOM_NODE) ATOM_SLOT {
    unsigned char bytes[sizeof(CDB_ATOM_NODE)];
  };
  struct ATOM_CHUNK {
    ATOM_SLOT slots[ATOM_CHUNK_SIZE];
    std::atomic<std::uint32_t> state[ATOM_CHUNK_SIZE] = {};
  };

  mutable std::mutex m_mutex;
  std::vector<ATOM_CHUNK*> m_atom_storage;
  std::vector<std::uint32_t> m_free_ids;
  std::uint32_t m_live_atoms = 0;

  std::uint32_t m_iterm_chunks = 0;  // chunks of TERM_CHUNK_SIZE terms made
  std::size_t m_links_committed = 0;  // bytes of the link range made usable
  std::uint32_t m_oterm_chunks = 0;
  std::size_t m_oterms_committed = 0;  // bytes of the output term range made usable
  std::uint32_t m_free_iterms = 0;
  std::uint32_t m_free_oterms = 0;
  unsigned m_iterms_used_in_chunk = TERM_CHUNK_SIZE;
  unsigned m_oterms_used_in_chunk = TERM_CHUNK_SIZE;

  // Extensions by atom id: a page of ATOM_CHUNK_SIZE entries for each chunk of ids, made
  // when an atom of that chunk first gets one, and kept. Lookups read two atomic words and
  // take no lock; making and dropping an extension take a mutex of its own (a leaf, like
  // the side mutex).
  struct EXTENSION_PAGE {
    std::atomic<CDB_ATOM_NODE::EXTENSION*> entries[ATOM_CHUNK_SIZE] = {};
  };
  static std::atomic<EXTENSION_PAGE*> s_extension_pages[1u << (32 - CDB_ATOM_NODE::CHUNK_BITS)];
  std::mutex m_ext_mutex;

  mutable std::shared_mutex m_side_mutex;
  std::unordered_map<std::uint32_t, CDB_ATOM_ITERM::RARE> m_iterm_rare;
  std::unordered_map<CDB_ATOM_ITERM const*, CDB_ATOM_ITERM::PLACE> m_iterm_places;
  std::unordered_map<std::uint32_t, HDB_INSTANCE_NAME*> m_oterm_names;
  std::unordered_map<std::uint32_t, std::uint32_t> m_oterm_name_ids;
  std::unordered_map<std::uint32_t, std::uint16_t> m_oterm_usages;
  std::unordered_map<std::uint32_t, std::uint8_t> m_oterm_marks;
  std::atomic<bool> m_any_oterm_marks{false};  // set with the first mark, never cleared
  std::unordered_map<std::uint32_t, std::uint16_t> m_oterm_slots;
  std::unordered_map<std::uint32_t, std::uint32_t> m_oterm_fanouts;

  std::size_t m_words_used = CDB_ATOM_SLOTS::FIRST_WORD;  // taken from the range
  std::size_t m_words_committed = 0;  // bytes from the range's start, readable and writable
  std::size_t m_words_populated = 0;  // bytes asked to be backed
  std::size_t m_words_ready = 0;  // words that may be taken before the range needs a look
  void* m_free_runs[WORD_CLASSES] = {};

  char* m_block = nullptr;  // mapped, not from the heap
  std::size_t m_block_used = 0;
  std::size_t m_block_size = 0;
  std::size_t m_populated = 0;  // the bytes of the block asked to be backed
  char* m_next_block = nullptr;  // mapped ahead once the current one is nearly taken
  std::size_t m_next_populated = 0;
  bool m_bulk = false;  // built in bulk: populated ahead
};

// Frees the parameter values an atom holds outside its parameter words, and lets go of a
// shared run (the atom then holds none).
void cga_release_atom_values(CDB_ATOM_NODE* atom);
