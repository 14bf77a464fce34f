/*
 * Implements atoms: their types, terms, rarely set properties, LUT masks and the black boxes that
 * hold child netlists. A term is found by port type and index: a port in the type's port map gives
 * its slot by arithmetic, and terms outside the map sit in slots after it, found by a scan or a
 * hash index. Creating, moving and deleting terms therefore have to update slots, index and
 * primary mark in a fixed order. Properties that few atoms set go through CDB_ATOM_STORE, and
 * masks through the current CGA interface. Black boxes pair each port's outside term with a port
 * atom inside.
 */
#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "cdb/cdb_atom_visitor.h"
#include "cdb/cdb_constraints_mgr.h"
#include "cdb_atom_store.h"
#include "cga/cga_interface.h"
#include "dsym/dsym.h"
#include "hdb/hdb_instance_name.h"
#include "lutmask/cdb_lutmask.h"
#include "msg/msg_internal_error.h"
#include "wys/dbs_translator.h"

namespace {

// Terms outside the port map are found by a scan until there are this many.
constexpr std::uint32_t INDEX_THRESHOLD = 16;

// The slot of the term at (port, index) among slots [first, count) of `term_at`; count
// when there is none.
template <class TERM_AT>
unsigned scan_slots(TERM_AT term_at, unsigned first, unsigned count, int port, unsigned index) {
  // Empty slots read as null and are passed over. Returning count for a miss lets callers test the
  // result with slot < count.
  for (unsigned slot = first; slot < count; ++slot) {
    auto const* term = term_at(slot);
    if (term && term->get_port_type() == port && term->get_port_index() == index) return slot;
  }
  return count;
}

auto iterm_at(CDB_ATOM_NODE const* atom) {
  return [atom](unsigned slot) { return atom->get_iterm_slot(slot); };
}

auto oterm_at(CDB_ATOM_NODE const* atom) {
  return [atom](unsigned slot) { return atom->get_oterm_slot(slot); };
}

// The second argument is never read; its type alone picks the overload, so that the move_term
// template can turn a slot's number into a term of its own kind.
CDB_ATOM_ITERM* term_of(std::uint32_t number, CDB_ATOM_ITERM*) { return CDB_ATOM_TERMS::iterm(number); }
CDB_ATOM_OTERM* term_of(std::uint32_t number, CDB_ATOM_OTERM*) { return CDB_ATOM_TERMS::oterm(number); }

// An atom type's own catalogue entry has the number type + 1; other entries (further
// primitives) are numbered from above the types on, kept in a map with a cache of
// recent ones read without the lock: a cache word holds an entry's address << 16 | its
// number (user addresses take 48 bits).
#define CDB_ATOM_TYPE_BOUND(bound) constexpr unsigned ATOM_TYPE_BOUND = bound;
#include "cdb_atom_type.def"
// Guards g_further_numbers and the handing out of new numbers; the cache below is read and written
// outside it.
std::mutex g_type_number_mutex;
std::unordered_map<WYS_ATOM_TYPE_INFO const*, std::uint16_t> g_further_numbers;
constexpr unsigned TYPE_CACHE_SIZE = 256;
std::atomic<std::uint64_t> g_type_cache[TYPE_CACHE_SIZE];

// The caller must hold g_type_number_mutex. Numbers start at 1. With a bound of 100, the own entry
// of type 7 gets 8, and the first two further entries get 101 and 102.
std::uint16_t number_type_locked(WYS_ATOM_TYPE_INFO const& info, std::atomic<WYS_ATOM_TYPE_INFO const*>* table,
                                 unsigned limit) {
  auto const type = static_cast<unsigned>(info.type);
  // The addresses are compared because a further primitive may carry the same type as a catalogue
  // entry and still be a different entry, which needs its own number.
  if (type < ATOM_TYPE_BOUND && &wys_atom_type_info(info.type) == &info) {
    table[type + 1].store(&info, std::memory_order_relaxed);
    return static_cast<std::uint16_t>(type + 1);
  }
  // Worked out before the insertion, which makes the map larger. If the entry is known already,
  // this value is dropped and the stored number is answered.
  std::size_t const next = ATOM_TYPE_BOUND + 1 + g_further_numbers.size();
  auto const [it, fresh] = g_further_numbers.try_emplace(&info, static_cast<std::uint16_t>(next));
  if (fresh) {
    // Must come before the store below, which would otherwise write past the end of the table.
    if (next >= limit) KINTERNAL_ERROR("The atoms use too many catalogue entries");
    table[next].store(&info, std::memory_order_relaxed);
  }
  return it->second;
}

}  // namespace

std::atomic<WYS_ATOM_TYPE_INFO const*> CDB_ATOM_NODE::s_type_infos[CDB_ATOM_NODE::TYPE_NUMBERS];
std::atomic<std::uint16_t const*> CDB_ATOM_NODE::s_slot_indexes[CDB_ATOM_NODE::TYPE_NUMBERS];

// Each port's slots as find_input_port finds its row. Whichever thread gets there first
// makes the table; never freed, like the catalogue.
std::uint16_t const* CDB_ATOM_NODE::make_slot_indexes(std::uint16_t type) {
  WYS_ATOM_TYPE_INFO const& info = *s_type_infos[type].load(std::memory_order_relaxed);
  // The array starts zeroed, so a slot that no row covers reads as index 0. It has at least one
  // element even for a type without input slots.
  auto* const made = new std::uint16_t[std::max(info.input_slots, 1u)]();
  for (CDB_WYSIWYG_PORT_MAP const& port : info.input_ports()) {
    // The row is looked up again by port type, so the table follows the row that term lookups use
    // even if a type is listed twice. Example: a row with first slot 4 and size 3 writes 0, 1, 2
    // into slots 4, 5, 6. Slots beyond input_slots are left out.
    CDB_WYSIWYG_PORT_MAP const* row = info.find_input_port(port.port_type_index);
    for (int index = 0; index < row->size && row->first_slot + index < info.input_slots; ++index)
      made[row->first_slot + index] = static_cast<std::uint16_t>(index);
  }
  std::uint16_t const* earlier = nullptr;
  // Publishes the filled table in one step. A thread that loses the race deletes its own copy and
  // uses the winner's, so callers share one table per type.
  if (s_slot_indexes[type].compare_exchange_strong(earlier, made, std::memory_order_acq_rel)) return made;
  delete[] made;
  return earlier;
}

std::uint16_t CDB_ATOM_NODE::type_number(WYS_ATOM_TYPE_INFO const& info) {
  static_assert(ATOM_TYPE_BOUND < TYPE_NUMBERS);
  auto const address = reinterpret_cast<std::uintptr_t>(&info);
  // Two entries may share a cache word; the later one overwrites the earlier, which costs a locked
  // lookup next time but never gives a wrong number, since the address is compared.
  std::atomic<std::uint64_t>& cached = g_type_cache[(address >> 4) % TYPE_CACHE_SIZE];
  std::uint64_t const word = cached.load(std::memory_order_acquire);
  // Address and number travel in one word, so a reader cannot see one without the other. Example:
  // number 12 for address 0x1000 is stored as 0x1000000C; shifting right by 16 gives 0x1000 again,
  // and the cast keeps 12.
  if (word >> 16 == address) return static_cast<std::uint16_t>(word);
  std::uint16_t number;
  {
    std::lock_guard lock(g_type_number_mutex);
    number = number_type_locked(info, s_type_infos, TYPE_NUMBERS);
  }
  cached.store(std::uint64_t{address} << 16 | number, std::memory_order_release);
  return number;
}

char const* CDB_ATOM_NODE::get_atom_type_debug_string() const {
  return DBS_TRANSLATOR::get_debug_string_name(get_atom_type());
}

CDB_ATOM_BLACKBOX* CDB_ATOM_NODE::as_blackbox() { return is_blackbox() ? static_cast<CDB_ATOM_BLACKBOX*>(this) : nullptr; }
CDB_ATOM_BLACKBOX const* CDB_ATOM_NODE::as_blackbox() const {
  return is_blackbox() ? static_cast<CDB_ATOM_BLACKBOX const*>(this) : nullptr;
}
CDB_ATOM_BOUNDARY_PORT* CDB_ATOM_NODE::as_boundary_port() {
  return is_boundary_port() ? static_cast<CDB_ATOM_BOUNDARY_PORT*>(this) : nullptr;
}
CDB_ATOM_BOUNDARY_PORT const* CDB_ATOM_NODE::as_boundary_port() const {
  return is_boundary_port() ? static_cast<CDB_ATOM_BOUNDARY_PORT const*>(this) : nullptr;
}
CDB_ATOM_DYNAMIC* CDB_ATOM_NODE::as_dynamic() { return is_dynamic() ? static_cast<CDB_ATOM_DYNAMIC*>(this) : nullptr; }
CDB_ATOM_DYNAMIC const* CDB_ATOM_NODE::as_dynamic() const {
  return is_dynamic() ? static_cast<CDB_ATOM_DYNAMIC const*>(this) : nullptr;
}

bool CDB_ATOM_NODE::test_predicate(CDB_ATOM_PREDICATE predicate) const {
  // Some predicates are kept as a bit in the atom itself and can differ between atoms of one type.
  // A negative bit number means the answer belongs to the type and comes from its catalogue entry.
  int const bit = cdb_predicate_bit(predicate);
  if (bit >= 0) return test_bit(static_cast<CDB_ATOM_BITS_ENUM>(bit));
  return get_type_info().predicates.test(predicate);
}

void CDB_ATOM_NODE::set_bit(CDB_ATOM_BITS_ENUM bit, bool value) {
  // Legality depends on the atom's type and is checked even when the bit is being cleared.
  if (!bit_is_legal(bit)) {
    KINTERNAL_ERROR(std::string("Atom bit ") + dsym_enum_to_string(bit) + " is not legal for " + get_type_info().enum_name);
  }
  std::uint64_t const mask = std::uint64_t{1} << bit;
  m_bits = value ? m_bits | mask : m_bits & ~mask;
}

bool CDB_ATOM_NODE::is_modifiable() const {
  // The atom's own lock and the netlist's both forbid changes. An atom outside a netlist depends
  // on its lock alone.
  return !(m_state & STATE_LOCKED) && (!m_netlist || get_parent_netlist()->is_modifiable());
}

void CDB_ATOM_NODE::set_device_element(CDB_DEVICE_ELEMENT element) {
  // The second argument says whether the new value is the default. The store may answer null, and
  // then nothing is written. The setters below follow the same pattern.
  if (auto* impl = CDB_ATOM_STORE::implementation_to_write(this, element.is_none())) impl->element = element.number;
}
void CDB_ATOM_NODE::set_register_kind(int kind) {
  if (auto* impl = CDB_ATOM_STORE::implementation_to_write(this, kind == 0)) impl->register_kind = kind;
}
void CDB_ATOM_NODE::set_physical_implementation(int implementation) {
  if (auto* impl = CDB_ATOM_STORE::implementation_to_write(this, implementation == 0)) impl->physical = implementation;
}
void CDB_ATOM_NODE::set_type_sym(KSYM symbol) {
  if (auto* impl = CDB_ATOM_STORE::implementation_to_write(this, symbol.is_null())) impl->type_sym = symbol;
}
void CDB_ATOM_NODE::set_mode_sym(KSYM symbol) {
  if (auto* impl = CDB_ATOM_STORE::implementation_to_write(this, symbol.is_null())) impl->mode_sym = symbol;
}

double CDB_ATOM_NODE::get_placement_x() const { return CDB_ATOM_STORE::placement(this).placement_x; }
double CDB_ATOM_NODE::get_placement_y() const { return CDB_ATOM_STORE::placement(this).placement_y; }
void CDB_ATOM_NODE::set_placement_coordinates(double x, double y) {
  // Only a pair with both coordinates negative counts as the default; a pair such as (-1, 5) is
  // passed on as a value to keep.
  if (auto* place = CDB_ATOM_STORE::placement_to_write(this, x < 0 && y < 0)) place->placement_x = x, place->placement_y = y;
}

bool CDB_ATOM_NODE::has_pci_diode() const { return CDB_ATOM_STORE::placement(this).pci_diode; }
void CDB_ATOM_NODE::set_pci_diode(bool on) {
  if (auto* place = CDB_ATOM_STORE::placement_to_write(this, !on)) place->pci_diode = on;
}

DB_DELAY_VALUE_TYPE CDB_ATOM_NODE::get_delay_value(int chain_type) const {
  // Asking for a chain type outside the range is harmless and answers off, whereas setting one is
  // an internal error. The array starts at the first chain type, so that constant is subtracted
  // from the index.
  if (chain_type < CDB_PIN_DELAY_CHAIN_FIRST || chain_type > CDB_PIN_DELAY_CHAIN_LAST) return DB_DELAY_VALUE_OFF;
  return DB_DELAY_VALUE_TYPE(CDB_ATOM_STORE::placement(this).delay_values[chain_type - CDB_PIN_DELAY_CHAIN_FIRST]);
}
void CDB_ATOM_NODE::set_delay_value(int chain_type, DB_DELAY_VALUE_TYPE value) {
  if (chain_type < CDB_PIN_DELAY_CHAIN_FIRST || chain_type > CDB_PIN_DELAY_CHAIN_LAST)
    KINTERNAL_ERROR("Delay-chain type " + std::to_string(chain_type) + " has no delay value");
  if (value < DB_DELAY_VALUE_OFF || value > DB_DELAY_VALUE_MEDIUM) KINTERNAL_ERROR("Illegal delay value");
  if (auto* place = CDB_ATOM_STORE::placement_to_write(this, value == DB_DELAY_VALUE_OFF))
    place->delay_values[chain_type - CDB_PIN_DELAY_CHAIN_FIRST] = static_cast<std::uint8_t>(value);
}

bool CDB_ATOM_NODE::has_registered_oterm() const {
  for (unsigned slot = 0; slot < m_num_oterms; ++slot)
    if (CDB_ATOM_OTERM const* term = get_oterm_slot(slot); term && term->is_registered()) return true;
  return false;
}

std::string CDB_ATOM_NODE::get_string_hpath() const {
  HDB_INSTANCE_NAME const* const name = get_instance_name();
  return name ? name->get_hierarchy_path() : std::string();
}

CDB_CHIP_DB_ENTRY* CDB_ATOM_NODE::get_chip_db_entry() const {
  CDB_ATOM_NETLIST const* netlist = get_parent_netlist();
  return netlist ? netlist->get_chip_entry() : nullptr;
}

bool CDB_ATOM_NODE::is_instance_name_unique() const {
  // The test covers this atom only: its name must be shared with none of its own output terms.
  // Names are compared by pointer, and an atom without a name answers false.
  HDB_INSTANCE_NAME const* const name = get_instance_name();
  if (!name) return false;
  for (unsigned slot = 0; slot < m_num_oterms; ++slot)
    if (CDB_ATOM_OTERM const* term = get_oterm_slot(slot); term && term->get_instance_name() == name) return false;
  return true;
}

unsigned CDB_ATOM_NODE::find_iterm_slot(int port, unsigned index) const {
  // A port with first slot 8 and size 4 puts index 2 in slot 10 without looking at any term, so
  // the slot answered may be empty. Index 5 lies beyond the row and is sought among the slots
  // after the map.
  if (CDB_WYSIWYG_PORT_MAP const* row = get_type_info().find_input_port(port)) {
    if (index < static_cast<unsigned>(row->size)) return row->first_slot + index;
  }
  if (EXTENSION const* extension = ext(); extension && !extension->iterm_index.empty()) {
    // Once the index is in use a miss is final and no scan follows. The miss is reported as
    // m_num_iterms, just as the scan does.
    auto found = extension->iterm_index.find(CDB_ATOM_STORE::term_key(port, index));
    return found == extension->iterm_index.end() ? m_num_iterms : found->second;
  }
  return scan_slots(iterm_at(this), get_type_info().input_slots, m_num_iterms, port, index);
}

unsigned CDB_ATOM_NODE::find_oterm_slot(int port, unsigned index) const {
  if (CDB_WYSIWYG_PORT_MAP const* row = get_type_info().find_output_port(port)) {
    if (index < static_cast<unsigned>(row->size)) return row->first_slot + index;
  }
  if (EXTENSION const* extension = ext(); extension && !extension->oterm_index.empty()) {
    auto found = extension->oterm_index.find(CDB_ATOM_STORE::term_key(port, index));
    return found == extension->oterm_index.end() ? m_num_oterms : found->second;
  }
  return scan_slots(oterm_at(this), get_type_info().output_slots, m_num_oterms, port, index);
}

CDB_ATOM_ITERM* CDB_ATOM_NODE::get_input_term_off_map(DB_INPUT_PORT_TYPE port, unsigned short index) const {
  // A miss gives a slot equal to the count, which must not be read; a mapped slot without a term
  // gives null through get_iterm_slot.
  unsigned const slot = find_iterm_slot(port, index);
  return slot < m_num_iterms ? get_iterm_slot(slot) : nullptr;
}

CDB_ATOM_OTERM* CDB_ATOM_NODE::get_output_term_off_map(DB_OUTPUT_PORT_TYPE port, unsigned short index) const {
  unsigned const slot = find_oterm_slot(port, index);
  return slot < m_num_oterms ? get_oterm_slot(slot) : nullptr;
}

// Answers a table indexed by port type whose words pack a port's width above its first slot, so
// that finding a mapped term takes one read. An empty span means there is no table for this entry,
// and the finder has to go another way.
std::span<std::uint32_t const> CDB_ATOM_NODE::ITERM_FINDER::places_of(WYS_ATOM_TYPE_INFO const& info) {
  struct TYPE_PLACES {
    WYS_ATOM_TYPE_INFO const* info;
    std::vector<std::uint32_t> places;
  };
  // A place is found as find_input_port finds its row; one that does not fit stays 0.
  auto places_of_type = [](WYS_ATOM_TYPE_INFO const& type) {
    std::vector<std::uint32_t> places;
    for (CDB_WYSIWYG_PORT_MAP const& port : type.input_ports()) {
      CDB_WYSIWYG_PORT_MAP const* row = type.find_input_port(port.port_type_index);
      // A negative port type cannot index the table, and a first slot beyond the mask would spill
      // into the width bits. Such ports get no place; for the others the width is clamped to 0
      // through 65535.
      if (port.port_type_index < 0 || row->first_slot > FIRST_SLOT_MASK) continue;
      auto const width = static_cast<std::uint32_t>(std::clamp(row->size, 0, int{UINT16_MAX}));
      // Growing fills the gap with zeros, so port types the atom type lacks read as width 0.
      if (places.size() <= static_cast<unsigned>(port.port_type_index)) places.resize(port.port_type_index + 1u);
      places[port.port_type_index] = width << WIDTH_SHIFT | row->first_slot;
    }
    return places;
  };
  // A type's table spans the numbers of its port types (tens of kB for some), and a
  // design uses few of the catalogue's types: each is built when first asked for, by
  // whichever thread gets there first. Never freed, like the catalogue.
  using TABLE = std::atomic<TYPE_PLACES const*>;
  static std::span<TABLE> const tables = [] {
    auto const count = static_cast<std::size_t>(dsym_get_max_cdb_atom_type());
    return std::span<TABLE>(new TABLE[count](), count);
  }();
  auto const build = [&](TABLE& slot, CDB_ATOM_TYPE type) __attribute__((noinline)) -> TYPE_PLACES const* {
    WYS_ATOM_TYPE_INFO const& catalogued = wys_atom_type_info(type);
    auto* const made = new TYPE_PLACES{&catalogued, places_of_type(catalogued)};
    TYPE_PLACES const* earlier = nullptr;
    // Threads may build the same table at once. The first exchange wins, and the others delete
    // theirs and take the table already there.
    if (slot.compare_exchange_strong(earlier, made, std::memory_order_acq_rel)) return made;
    delete made;
    return earlier;
  };
  auto const type = static_cast<std::size_t>(info.type);
  if (type >= tables.size()) return {};
  TYPE_PLACES const* table = tables[type].load(std::memory_order_acquire);
  if (!table) [[unlikely]] table = build(tables[type], info.type);
  // The table describes the type's own catalogue entry. Another entry with the same type number
  // may lay out its ports differently, so it gets none.
  if (table->info != &info) return {};
  return table->places;
}

CDB_ATOM_NODE::ITERM_FINDER::ITERM_FINDER(CDB_ATOM_NODE const& atom)
    : m_atom(atom),
      m_map(atom.m_slot_map),
      m_run(CDB_ATOM_SLOTS::run(atom.m_slots)),
      m_count(atom.m_num_iterms),
      m_total(atom.num_slots()) {
  // Keeping the bare pointer is fine because the tables are never freed. With an empty span
  // m_ports is 0, so no port type counts as having a place.
  std::span<std::uint32_t const> const places = places_of(atom.get_type_info());
  m_places = places.data();
  m_ports = static_cast<unsigned>(places.size());
}

namespace {

template <class TERM_AT>
void index_overflow(std::unordered_map<std::uint64_t, std::uint32_t>& index, TERM_AT term_at, unsigned first,
                    unsigned count) {
  // Builds the index once, when the overflow reaches the threshold. With 20 mapped slots, a count
  // of 35 leaves 15 slots and the scan goes on; at 36 the index is built. Empty slots count
  // towards the threshold too. Count must not be below first, or the unsigned difference wraps.
  if (!index.empty() || count - first < INDEX_THRESHOLD) return;
  for (unsigned slot = first; slot < count; ++slot) {
    if (auto const* term = term_at(slot)) {
      index.emplace(CDB_ATOM_STORE::term_key(term->get_port_type(), term->get_port_index()), slot);
    }
  }
}

}  // namespace

unsigned CDB_ATOM_NODE::slot_for_new_iterm(int port, unsigned index) {
  // A mapped port answers its fixed slot even when that is empty, so a slot below input_slots is
  // taken as it stands. Otherwise the term is new to the overflow and a slot is appended. A second
  // term with the same port and index is an internal error.
  unsigned const found = find_iterm_slot(port, index);
  if (found < m_num_iterms && get_iterm_slot(found)) {
    KINTERNAL_ERROR(std::string("The input term ") + dsym_enum_to_string(static_cast<DB_INPUT_PORT_TYPE>(port)) +
                    "[" + std::to_string(index) + "] exists already");
  }
  if (found < get_type_info().input_slots) return found;
  return CDB_ATOM_STORE::instance().add_slot(this, CDB_ATOM_STORE::INPUTS);
}

unsigned CDB_ATOM_NODE::slot_for_new_oterm(int port, unsigned index) {
  unsigned const found = find_oterm_slot(port, index);
  if (found < m_num_oterms && get_oterm_slot(found)) {
    KINTERNAL_ERROR(std::string("The output term ") + dsym_enum_to_string(static_cast<DB_OUTPUT_PORT_TYPE>(port)) +
                    "[" + std::to_string(index) + "] exists already");
  }
  if (found < get_type_info().output_slots) return found;
  return CDB_ATOM_STORE::instance().add_slot(this, CDB_ATOM_STORE::OUTPUTS);
}

CDB_ATOM_ITERM* CDB_ATOM_NODE::create_input_term(DB_INPUT_PORT_TYPE port, unsigned short index) {
  unsigned const slot = slot_for_new_iterm(port, index);
  CDB_ATOM_STORE& store = CDB_ATOM_STORE::instance();
  std::uint32_t number = 0;
  CDB_ATOM_ITERM* term = store.new_iterm(this, port, index, slot, &number);
  // The term must be in its slot before the index is touched, because building the index reads the
  // terms back from the slots.
  store.set_slot(this, CDB_ATOM_STORE::INPUTS, slot, number);
  if (slot >= get_type_info().input_slots) {
    CDB_ATOM_NODE::EXTENSION& ext = CDB_ATOM_STORE::extension(this);
    // An index in use gets just the new entry. If there is none yet, the next call may build it,
    // and then it takes in the new term along with the others. Mapped terms never enter it, as
    // their slots are computed.
    if (!ext.iterm_index.empty()) ext.iterm_index.emplace(CDB_ATOM_STORE::term_key(port, index), slot);
    index_overflow(ext.iterm_index, iterm_at(this), get_type_info().input_slots, m_num_iterms);
  }
  return term;
}

CDB_ATOM_OTERM* CDB_ATOM_NODE::create_output_term(DB_OUTPUT_PORT_TYPE port, unsigned short index) {
  unsigned const slot = slot_for_new_oterm(port, index);
  CDB_ATOM_STORE& store = CDB_ATOM_STORE::instance();
  CDB_ATOM_OTERM* term = store.new_oterm(this, port, index, slot);
  // An output term's id serves as its number in the slot, so the store need not hand back a
  // separate number as it does for input terms.
  store.set_slot(this, CDB_ATOM_STORE::OUTPUTS, slot, term->get_id());
  if (slot >= get_type_info().output_slots) {
    CDB_ATOM_NODE::EXTENSION& ext = CDB_ATOM_STORE::extension(this);
    if (!ext.oterm_index.empty()) ext.oterm_index.emplace(CDB_ATOM_STORE::term_key(port, index), slot);
    index_overflow(ext.oterm_index, oterm_at(this), get_type_info().output_slots, m_num_oterms);
  }
  return term;
}

void CDB_ATOM_NODE::create_terms(std::span<CDB_ATOM_TERM_PLACE const> inputs,
                                 std::span<CDB_ATOM_TERM_PLACE const> outputs, CDB_ATOM_ITERM** made_inputs,
                                 CDB_ATOM_OTERM** made_outputs) {
  // The store may make all the terms at once. If it answers false, they are made one at a time,
  // which relies on none having been made yet: a repeated port and index is an internal error. The
  // result arrays need one entry for each place, in the same order.
  if (CDB_ATOM_STORE::instance().create_mapped_terms(this, inputs, outputs, made_inputs, made_outputs)) return;
  for (std::size_t i = 0; i < inputs.size(); ++i)
    made_inputs[i] = create_input_term(static_cast<DB_INPUT_PORT_TYPE>(inputs[i].port), inputs[i].index);
  for (std::size_t i = 0; i < outputs.size(); ++i)
    made_outputs[i] = create_output_term(static_cast<DB_OUTPUT_PORT_TYPE>(outputs[i].port), outputs[i].index);
}

namespace {

// Moves the term into slot target, the term there (if any) into the term's old slot; each
// is placed again with the port type and index it had. Answers the term that was at target.
template <class TERM>
TERM* move_term(CDB_ATOM_NODE* atom, CDB_ATOM_STORE::SIDE side, TERM* term, unsigned target) {
  unsigned const from = term->get_slot();
  // The target's number is read before either slot is written. Example: term 7 in slot 2 moves to
  // slot 5, which holds term 9; slot 5 becomes 7 and slot 2 becomes 9. If slot 5 was empty, slot 2
  // ends up as 0.
  std::uint32_t const other_number = CDB_ATOM_STORE::slot_number(atom, side, target);
  TERM* const other = term_of(other_number, term);
  if (from == target) return other;
  CDB_ATOM_STORE& store = CDB_ATOM_STORE::instance();
  store.set_slot(atom, side, target, CDB_ATOM_STORE::slot_number(atom, side, from));
  store.set_slot(atom, side, from, other_number);
  CDB_ATOM_STORE::place_term(*atom, *term, target);
  if (other) CDB_ATOM_STORE::place_term(*atom, *other, from);
  return other;
}

}  // namespace

void CDB_ATOM_NODE::check_movable(void const* term_atom) const {
  if (term_atom != this) KINTERNAL_ERROR("term && term->get_atom() == this");
  // A black box finds its port atoms by the slot of the outside term, so a term that changed its
  // slot would lead to the wrong port atom.
  if (is_blackbox() || is_boundary_port()) KINTERNAL_ERROR("Terms of black boxes and port atoms keep their slots");
}

void CDB_ATOM_NODE::replace_input_term_by_type(CDB_ATOM_ITERM* term, DB_INPUT_PORT_TYPE port, unsigned short index) {
  // The term object is relabelled and moved instead of being made anew. A term already in the
  // target slot changes places with it and keeps its own port and index. A null term fails the
  // check here, before it is used.
  check_movable(term ? term->get_atom() : nullptr);
  term->retype(port);
  term->set_port_index(index);
  unsigned target = find_iterm_slot(port, index);
  if (target >= m_num_iterms) target = CDB_ATOM_STORE::instance().add_slot(this, CDB_ATOM_STORE::INPUTS);
  move_term(this, CDB_ATOM_STORE::INPUTS, term, target);
}

void CDB_ATOM_NODE::replace_output_term_by_type(CDB_ATOM_OTERM* term, DB_OUTPUT_PORT_TYPE port, unsigned short index) {
  check_movable(term ? term->get_atom() : nullptr);
  term->retype(port);
  term->reindex(index);
  // Done before the search, because entries made so far were keyed by the port and index the term
  // had until now.
  CDB_ATOM_STORE::forget_term_index(this);
  unsigned target = find_oterm_slot(port, index);
  if (target >= m_num_oterms) target = CDB_ATOM_STORE::instance().add_slot(this, CDB_ATOM_STORE::OUTPUTS);
  // Must be read before the move, which gives the term a new slot; the primary mark below is
  // worked out from the old one.
  std::uint32_t const from = term->get_slot();
  CDB_ATOM_OTERM const* other = move_term(this, CDB_ATOM_STORE::OUTPUTS, term, target);
  // The primary mark follows its term.
  std::uint32_t const primary = get_primary_oterm_slot();
  // Example: if the mark is on slot 2 and its term moves to slot 5, the mark becomes 5. If the
  // mark was on slot 5, that term now sits in slot 2 and the mark goes there. A mark on an empty
  // slot is cleared.
  if (primary == from)
    set_primary_oterm_slot(target);
  else if (primary == target)
    set_primary_oterm_slot(other ? from : NO_SLOT);
}

void CDB_ATOM_NODE::delete_input_term(CDB_ATOM_ITERM* term) {
  if (!term || term->get_atom() != this) KINTERNAL_ERROR("term && term->get_atom() == this");
  if (is_blackbox()) {
    // The port atom inside goes first, while the outside term it stands for still exists and its
    // slot still leads to it.
    if (CDB_ATOM_BOUNDARY_PORT* port = as_blackbox()->get_port_atom(term)) CDB_ATOM_FACTORY::destroy_node(port);
  }
  term->disconnect_from_source();
  CDB_CONSTRAINTS_MGR::forget(term);
  if (EXTENSION* extension = ext())
    extension->iterm_index.erase(CDB_ATOM_STORE::term_key(term->get_port_type(), term->get_port_index()));
  CDB_ATOM_STORE& store = CDB_ATOM_STORE::instance();
  unsigned const slot = term->get_slot();
  // Read before the slot is zeroed, since the slot is where an input term's number is looked up
  // and freeing needs it.
  std::uint32_t const number = CDB_ATOM_STORE::slot_number(this, CDB_ATOM_STORE::INPUTS, slot);
  store.set_slot(this, CDB_ATOM_STORE::INPUTS, slot, 0);
  store.free_iterm(number);
}

void CDB_ATOM_NODE::delete_output_term(CDB_ATOM_OTERM* term) {
  if (!term || term->get_atom() != this) KINTERNAL_ERROR("term && term->get_atom() == this");
  if (is_blackbox()) {
    if (CDB_ATOM_BOUNDARY_PORT* port = as_blackbox()->get_port_atom(term)) CDB_ATOM_FACTORY::destroy_node(port);
  }
  term->disconnect_all_fanouts();
  term->clear_routing();
  CDB_CONSTRAINTS_MGR::forget(term);
  if (EXTENSION* extension = ext())
    extension->oterm_index.erase(CDB_ATOM_STORE::term_key(term->get_port_type(), term->get_port_index()));
  unsigned const slot = term->get_slot();
  // A mark left on the slot would pass to whatever term is put there next.
  if (get_primary_oterm_slot() == slot) set_primary_oterm_slot(NO_SLOT);
  CDB_ATOM_STORE& store = CDB_ATOM_STORE::instance();
  store.set_slot(this, CDB_ATOM_STORE::OUTPUTS, slot, 0);
  store.free_oterm(term);
}

CDB_ATOM_OTERM* CDB_ATOM_NODE::get_primary_oterm() const {
  // An explicit mark wins. Without one, the first output term with an instance name is chosen,
  // then the first term of all, and null if the atom has no output terms.
  if (std::uint32_t const primary = get_primary_oterm_slot(); primary != NO_SLOT) return get_oterm_slot(primary);
  CDB_ATOM_OTERM* first = nullptr;
  for (unsigned slot = 0; slot < m_num_oterms; ++slot) {
    CDB_ATOM_OTERM* term = get_oterm_slot(slot);
    if (term && term->get_instance_name()) return term;
    if (!first) first = term;
  }
  return first;
}

// True only for an explicit mark; a term that get_primary_oterm merely falls back on does not
// count.
bool CDB_ATOM_OTERM::is_set_as_primary() const { return get_atom()->get_primary_oterm_slot() == get_slot(); }

void CDB_ATOM_NODE::set_primary_oterm(CDB_ATOM_OTERM* term) {
  if (term && term->get_atom() != this) KINTERNAL_ERROR("term == nullptr || term->get_atom() == this");
  set_primary_oterm_slot(term ? term->get_slot() : NO_SLOT);
}

std::uint32_t CDB_ATOM_NODE::get_primary_oterm_slot() const {
  EXTENSION const* extension = ext();
  return extension ? extension->primary_oterm_slot : NO_SLOT;
}

void CDB_ATOM_NODE::set_primary_oterm_slot(std::uint32_t slot) {
  // Clearing the mark on an atom without an extension changes nothing, so no extension is made for
  // it.
  if (slot != NO_SLOT || ext()) CDB_ATOM_STORE::extension(this).primary_oterm_slot = slot;
}

unsigned CDB_ATOM_NODE::get_number_of_fanin() const {
  unsigned count = 0;
  for (unsigned slot = 0; slot < m_num_iterms; ++slot) count += cdb_is_connected(get_iterm_slot(slot), false) ? 1 : 0;
  return count;
}

unsigned CDB_ATOM_NODE::get_number_of_fanout() const {
  unsigned count = 0;
  for (unsigned slot = 0; slot < m_num_oterms; ++slot) {
    if (CDB_ATOM_OTERM const* term = get_oterm_slot(slot)) count += term->get_number_of_raw_fanouts();
  }
  return count;
}

unsigned CDB_ATOM_NODE::get_port_map_index(DB_INPUT_PORT_TYPE port) const {
  CDB_WYSIWYG_PORT_MAP const* row = get_type_info().find_input_port(port);
  // Input and output rows lie in the same port_map, so both overloads number rows from its start
  // and their results can be compared with each other.
  return row ? static_cast<unsigned>(row - get_type_info().port_map.data()) : NO_PORT;
}

unsigned CDB_ATOM_NODE::get_port_map_index(DB_OUTPUT_PORT_TYPE port) const {
  CDB_WYSIWYG_PORT_MAP const* row = get_type_info().find_output_port(port);
  return row ? static_cast<unsigned>(row - get_type_info().port_map.data()) : NO_PORT;
}

bool CDB_ATOM_NODE::implements(DB_INPUT_PORT_TYPE port) const {
  // With a port map the type decides, whether or not a term exists yet. Without one, only ports
  // for which the atom has a term now count.
  if (get_type_info().has_port_map()) return get_port_map_index(port) != NO_PORT;
  for (unsigned slot = 0; slot < m_num_iterms; ++slot) {
    if (CDB_ATOM_ITERM const* term = get_iterm_slot(slot); term && term->get_port_type() == port) return true;
  }
  return false;
}

bool CDB_ATOM_NODE::implements(DB_OUTPUT_PORT_TYPE port) const {
  if (get_type_info().has_port_map()) return get_port_map_index(port) != NO_PORT;
  for (unsigned slot = 0; slot < m_num_oterms; ++slot) {
    if (CDB_ATOM_OTERM const* term = get_oterm_slot(slot); term && term->get_port_type() == port) return true;
  }
  return false;
}

bool CDB_ATOM_NODE::is_buried_port(DB_OUTPUT_PORT_TYPE port) const {
  return get_basic_type() == CDB_ATOM_RAM_ENUM && port >= DB_OPORT_117 && port <= DB_OPORT_126;
}

bool CDB_ATOM_NODE::is_active_high(DB_INPUT_PORT_TYPE port) const {
  CDB_WYSIWYG_PORT_MAP const* row = get_type_info().find_input_port(port);
  // A port without a row counts as active high. The two default queries below answer false for
  // such a port.
  return !row || row->polarity == WYS_ACTIVE_HIGH;
}

bool CDB_ATOM_NODE::port_defaults_to_vcc(DB_INPUT_PORT_TYPE port) const {
  CDB_WYSIWYG_PORT_MAP const* row = get_type_info().find_input_port(port);
  return row && row->unconnected == WYS_DEFAULT_VCC;
}

bool CDB_ATOM_NODE::port_defaults_to_gnd(DB_INPUT_PORT_TYPE port) const {
  CDB_WYSIWYG_PORT_MAP const* row = get_type_info().find_input_port(port);
  return row && row->unconnected == WYS_DEFAULT_GND;
}

char const* CDB_ATOM_NODE::static_get_input_port_string(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port) {
  CDB_WYSIWYG_PORT_MAP const* row = wys_atom_type_info(type).find_input_port(port);
  // Ports outside the type's map are named by their enumerator.
  return row ? row->port_name : dsym_enum_to_string(port);
}

char const* CDB_ATOM_NODE::static_get_output_port_string(CDB_ATOM_TYPE type, DB_OUTPUT_PORT_TYPE port) {
  CDB_WYSIWYG_PORT_MAP const* row = wys_atom_type_info(type).find_output_port(port);
  return row ? row->port_name : dsym_enum_to_string(port);
}

void CDB_ATOM_NODE::accept(CDB_ATOM_VISITOR& visitor) {
  // The kind is tested once here, so the as_ conversions in each case cannot answer null.
  switch (get_kind()) {
    case CDB_ATOM_KIND_BLACKBOX:
      visitor.visit_atom_blackbox(as_blackbox());
      return;
    case CDB_ATOM_KIND_BOUNDARY_PORT:
      visitor.visit_atom_boundary_port(as_boundary_port());
      return;
    case CDB_ATOM_KIND_DYNAMIC:
      visitor.visit_atom_dynamic(as_dynamic());
      return;
    case CDB_ATOM_KIND_NODE:
      visitor.default_visit(this);
      return;
  }
}

// A visitor that does not override this treats dynamic atoms like plain ones.
void CDB_ATOM_VISITOR::visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom) { default_visit(atom); }

namespace {

CDB_LUTMASK read_lutmask(CDB_ATOM_NODE const* atom, CGA_LUTMASK_DATA_ENUM id) {
  CDB_LUTMASK mask;
  // For the callers a missing mask is an internal error; code that can do without one asks the
  // interface directly, as set_carry_lutmask does.
  if (!cga_current_interface()->get_lutmask_data(atom, id, &mask)) {
    KINTERNAL_ERROR(std::string("The atom type ") + atom->get_type_info().enum_name + " has no LUT mask " +
                    cga_get_param_name(CGA_KIND_LUTMASK, id));
  }
  return mask;
}

}  // namespace

std::uint64_t CDB_ATOM_NODE::get_lutmask() const { return read_lutmask(this, CGA_LUTMASK_LUT_MASK).get_value(); }

namespace {

// One 4-input table has 16 entries, so a 64-bit main mask holds four of them: F0 in bits 0 to 15,
// up to F3 in bits 48 to 63.
constexpr std::uint64_t SUB_LUT = 0xFFFF;

// The adder's sub-LUTs A0 and A1 are the main mask's F0 and F2.
std::uint64_t adder_of_main(std::uint64_t main) { return (main & SUB_LUT) | ((main >> 32) & SUB_LUT) << 16; }

std::uint64_t main_with_adder(std::uint64_t main, std::uint64_t adder) {
  // Clears F0 and F2 and keeps F1 and F3. Example: main 0x1111222233334444 with adder 0xBBBBAAAA
  // gives 0x1111BBBB3333AAAA, and adder_of_main reads 0xBBBBAAAA back from it.
  std::uint64_t const kept = main & ~(SUB_LUT | SUB_LUT << 32);
  return kept | (adder & SUB_LUT) | ((adder >> 16) & SUB_LUT) << 32;
}

}  // namespace

std::uint64_t CDB_ATOM_NODE::get_adder_lutmask(bool as_adder_function) const {
  // With the flag set, the adder's function is cut out of the main mask; otherwise the separately
  // stored adder mask is read, which is an internal error for a type that has none.
  if (as_adder_function) return adder_of_main(get_lutmask());
  return read_lutmask(this, CGA_LUTMASK_ADDER_LUT_MASK).get_value();
}

// Bits 32 to 47, which is the sub-LUT F2 of the main mask.
std::uint64_t CDB_ATOM_NODE::get_share_lutmask() const { return (get_lutmask() >> 32) & SUB_LUT; }

bool CDB_ATOM_NODE::set_lutmask(CDB_LUTMASK const& mask, bool) {
  return cga_current_interface()->set_lutmask_data(this, CGA_LUTMASK_LUT_MASK, mask);
}

bool CDB_ATOM_NODE::set_carry_lutmask(CDB_LUTMASK const& mask, bool) {
  CGA_INTERFACE& store = *cga_current_interface();
  if (!store.set_lutmask_data(this, CGA_LUTMASK_ADDER_LUT_MASK, mask)) return false;
  CDB_LUTMASK main;
  if (!store.get_lutmask_data(this, CGA_LUTMASK_LUT_MASK, &main)) return true;
  // The main mask is updated as well, so that both ways of reading the adder function agree. An
  // atom type without a main mask is done after the first write and still answers true.
  return store.set_lutmask_data(this, CGA_LUTMASK_LUT_MASK, CDB_LUTMASK(6, main_with_adder(main.get_value(), mask.get_value())));
}

std::uint64_t CDB_ATOM_NODE::get_lutmask(CDB_LUTMASK mask) const {
  CDB_LUTMASK main = read_lutmask(this, CGA_LUTMASK_LUT_MASK);
  // Only the number of inputs is taken from the argument; its value plays no part.
  main.set_num_inputs(mask.get_num_inputs());
  return main.get_value();
}

namespace {

// The LUT input that a data port is, or -1.
int data_input_number(DB_INPUT_PORT_TYPE port) {
  // Data ports must be consecutive enumerators: A gives 0 and H gives 7. A result may exceed the
  // mask's inputs, so mask_depends_on checks the range.
  return port >= DB_DATA_A && port <= DB_DATA_H ? port - DB_DATA_A : -1;
}

bool mask_depends_on(CDB_LUTMASK const& mask, int input) {
  // The range is tested first, so -1 for a port that is no data input, or input 6 of a 6-input
  // mask, answers false without reaching depends_on.
  return input >= 0 && static_cast<unsigned>(input) < mask.get_num_inputs() && mask.depends_on(input);
}

// The input of a 4-input sub-LUT read over data a, b, c and the given fourth data input, or -1.
int sub_lut_input(DB_INPUT_PORT_TYPE port, DB_INPUT_PORT_TYPE fourth) {
  // The fourth input is tested before the general numbering. For A1, whose fourth input is data f,
  // f gives 3 although it is data port 5, and d gives -1 because it does not feed that sub-LUT.
  if (port == fourth) return 3;
  int const input = data_input_number(port);
  return input < 3 ? input : -1;
}

bool sub_lut_depends_on(std::uint64_t sub_lut, DB_INPUT_PORT_TYPE fourth, DB_INPUT_PORT_TYPE port) {
  return mask_depends_on(CDB_LUTMASK(4, sub_lut & SUB_LUT), sub_lut_input(port, fourth));
}

// The adder's operands: A0 over data a, b, c, d; A1 over data a, b, c, f.
bool adder_depends_on(std::uint64_t adder, DB_INPUT_PORT_TYPE port) {
  return sub_lut_depends_on(adder, DB_DATA_D, port) || sub_lut_depends_on(adder >> 16, DB_DATA_F, port);
}

}  // namespace

bool CDB_ATOM_NODE::does_oterm_depend_on_iport(CDB_ATOM_OTERM const* oterm, DB_INPUT_PORT_TYPE port,
                                               unsigned short index) const {
  KASSERT(oterm != nullptr && oterm->get_atom() == this);
  // For atoms other than combinational cells the function is not examined: an output is taken to
  // depend on each input term that exists.
  if (!is_lcell_comb()) return get_input_term_by_type(port, index) != nullptr;
  if (index != 0) return false;
  if (oterm->is_used_as(DB_COMB_OUT)) return mask_depends_on(read_lutmask(this, CGA_LUTMASK_LUT_MASK), data_input_number(port));
  // Carry in and share in count as inputs of the sum and carry whatever the masks hold; the data
  // inputs count only if one of the adder's sub-LUTs depends on them.
  if (oterm->is_used_as(DB_SUM_OUT) || oterm->is_used_as(DB_CARRY_OUT))
    return port == DB_CARRY_IN || port == DB_SHARE_IN || adder_depends_on(get_adder_lutmask(true), port);
  if (oterm->is_used_as(DB_SHARE_OUT)) return sub_lut_depends_on(get_share_lutmask(), DB_DATA_D, port);
  return false;
}

CGA_PARAM_DEF const* CDB_ATOM_DYNAMIC::find_param(char const* name) const {
  if (!name) return nullptr;
  for (CGA_PARAM_DEF const& def : get_type_info().params) {
    // Compares the text rather than the pointers, so the name may come from a buffer. The match is
    // exact and the first one wins.
    if (std::string_view(def.name) == name) return &def;
  }
  return nullptr;
}

// The black-box methods read ext() without a null test, so the extension has to be there before
// they are called.
CDB_ATOM_NETLIST* CDB_ATOM_BLACKBOX::get_child_netlist() const { return ext()->child; }

CDB_ATOM_NETLIST* CDB_ATOM_BLACKBOX::create_child_netlist() {
  EXTENSION& extension = *ext();
  if (extension.child) KINTERNAL_ERROR("The black box has a child netlist already");
  extension.child = new CDB_ATOM_NETLIST();
  // The owner is what makes the child nested: get_parent_netlist climbs through it, and so do the
  // lookups by id and of the chip entry.
  extension.child->m_owner = this;
  return extension.child;
}

namespace {

void remember_port(std::vector<CDB_ATOM_BOUNDARY_PORT*>& ports, CDB_ATOM_BOUNDARY_PORT* port, unsigned slot) {
  // The list is indexed by the slot of the box's term, with null for slots without a port atom. A
  // first port in slot 3 makes it four entries long.
  if (ports.size() <= slot) ports.resize(slot + 1, nullptr);
  ports[slot] = port;
}

}  // namespace

CDB_ATOM_BOUNDARY_PORT* CDB_ATOM_BLACKBOX::create_input_port(DB_INPUT_PORT_TYPE port, unsigned short index) {
  // The outside term comes first, since the port atom needs both its address and its slot. The
  // child netlist is made with the first port if the box has none yet.
  CDB_ATOM_ITERM* box_term = create_input_term(port, index);
  CDB_ATOM_NETLIST* child = get_child_netlist() ? get_child_netlist() : create_child_netlist();
  CDB_ATOM_BOUNDARY_PORT* atom = child->create_node(CDB_ATOM_HIER_BOUNDARY_PORT_ENUM)->as_boundary_port();
  atom->set_state(STATE_INPUT_PORT, true);
  atom->ext()->box_iterm = box_term;
  // The direction turns round at the border: a signal entering the box leaves the port atom
  // through an output term and so can drive the atoms inside.
  atom->create_output_term(CDB_ATOM_BOUNDARY_PORT::INSIDE_OUTPUT_PORT, 0);
  remember_port(ext()->input_ports, atom, box_term->get_slot());
  return atom;
}

CDB_ATOM_BOUNDARY_PORT* CDB_ATOM_BLACKBOX::create_output_port(DB_OUTPUT_PORT_TYPE port, unsigned short index) {
  CDB_ATOM_OTERM* box_term = create_output_term(port, index);
  CDB_ATOM_NETLIST* child = get_child_netlist() ? get_child_netlist() : create_child_netlist();
  CDB_ATOM_BOUNDARY_PORT* atom = child->create_node(CDB_ATOM_HIER_BOUNDARY_PORT_ENUM)->as_boundary_port();
  atom->ext()->box_oterm = box_term;
  // Counterpart of the input side: the atoms inside drive this input term, and the signal goes on
  // from the box's output term. The input-port state stays unset, which is how is_input_port tells
  // the two apart.
  atom->create_input_term(CDB_ATOM_BOUNDARY_PORT::INSIDE_INPUT_PORT, 0);
  remember_port(ext()->output_ports, atom, box_term->get_slot());
  return atom;
}

CDB_ATOM_BOUNDARY_PORT* CDB_ATOM_BLACKBOX::get_port_atom(CDB_ATOM_ITERM const* box_term) const {
  // A null term or one of another atom gives null; its slot number would mean nothing in this
  // box's lists.
  if (!box_term || box_term->get_atom() != this) return nullptr;
  std::vector<CDB_ATOM_BOUNDARY_PORT*> const& ports = ext()->input_ports;
  unsigned const slot = box_term->get_slot();
  return slot < ports.size() ? ports[slot] : nullptr;
}

CDB_ATOM_BOUNDARY_PORT* CDB_ATOM_BLACKBOX::get_port_atom(CDB_ATOM_OTERM const* box_term) const {
  if (!box_term || box_term->get_atom() != this) return nullptr;
  std::vector<CDB_ATOM_BOUNDARY_PORT*> const& ports = ext()->output_ports;
  unsigned const slot = box_term->get_slot();
  return slot < ports.size() ? ports[slot] : nullptr;
}

unsigned CDB_ATOM_BLACKBOX::num_ports() const {
  unsigned count = 0;
  EXTENSION const& extension = *ext();
  // The lists have null gaps for slots without a port, so their sizes cannot serve as the count.
  for (CDB_ATOM_BOUNDARY_PORT* port : extension.input_ports) count += port ? 1 : 0;
  for (CDB_ATOM_BOUNDARY_PORT* port : extension.output_ports) count += port ? 1 : 0;
  return count;
}

std::vector<CDB_ATOM_BOUNDARY_PORT*> CDB_ATOM_BLACKBOX::get_ports() const {
  std::vector<CDB_ATOM_BOUNDARY_PORT*> ports;
  EXTENSION const& extension = *ext();
  ports.reserve(extension.input_ports.size() + extension.output_ports.size());
  // Input ports come first, then output ports, each in slot order with the gaps left out.
  for (auto const* list : {&extension.input_ports, &extension.output_ports})
    for (CDB_ATOM_BOUNDARY_PORT* port : *list)
      if (port) ports.push_back(port);
  return ports;
}

char const* CDB_ATOM_BOUNDARY_PORT::get_port_name() const {
  // The port's own instance name comes first, then the name that the box's type gives the outside
  // term, and last an empty string, never null.
  if (HDB_INSTANCE_NAME const* name = get_instance_name()) return name->get_short_name();
  EXTENSION const* extension = ext();
  if (extension && extension->box_iterm)
    return static_get_input_port_string(extension->box_iterm->get_atom()->get_atom_type(),
                                        extension->box_iterm->get_port_type());
  if (extension && extension->box_oterm)
    return static_get_output_port_string(extension->box_oterm->get_atom()->get_atom_type(),
                                         extension->box_oterm->get_port_type());
  return "";
}

CDB_ATOM_BLACKBOX* CDB_ATOM_BOUNDARY_PORT::get_blackbox() const {
  EXTENSION const& extension = *ext();
  // Only one of the two outside terms is set when a port is created, depending on its direction,
  // and the box is whatever atom owns that term.
  CDB_ATOM_NODE* box = extension.box_iterm   ? extension.box_iterm->get_atom()
                       : extension.box_oterm ? extension.box_oterm->get_atom()
                                             : nullptr;
  return box ? box->as_blackbox() : nullptr;
}

bool CDB_ATOM_BOUNDARY_PORT::is_input_port() const { return m_state & STATE_INPUT_PORT; }

CDB_ATOM_ITERM* CDB_ATOM_BOUNDARY_PORT::get_box_iterm() const { return ext()->box_iterm; }

CDB_ATOM_OTERM* CDB_ATOM_BOUNDARY_PORT::get_box_oterm() const { return ext()->box_oterm; }

CDB_ATOM_OTERM* cdb_hier_get_equivalent_oterm(CDB_ATOM_ITERM const* iterm) {
  // Steps across the border of a box. From a box's input term it leads to the output term inside;
  // from the input term inside an output port it leads to the box's output term. Terms elsewhere,
  // and box terms without a port atom, give null.
  if (!iterm->is_on_hierarchy_boundary()) return nullptr;
  CDB_ATOM_NODE const* atom = iterm->get_atom();
  if (CDB_ATOM_BLACKBOX const* box = atom->as_blackbox()) {
    CDB_ATOM_BOUNDARY_PORT const* port = box->get_port_atom(iterm);
    return port ? port->get_inside_oterm() : nullptr;
  }
  if (CDB_ATOM_BOUNDARY_PORT const* port = atom->as_boundary_port()) return port->get_box_oterm();
  return nullptr;
}

CDB_ATOM_ITERM* cdb_hier_get_equivalent_iterm(CDB_ATOM_OTERM const* oterm) {
  // The same step against the signal: a box's output term leads to the input term inside that
  // feeds it, and the output term inside an input port leads back to the box's input term.
  if (!oterm->is_on_hierarchy_boundary()) return nullptr;
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  if (CDB_ATOM_BLACKBOX const* box = atom->as_blackbox()) {
    CDB_ATOM_BOUNDARY_PORT const* port = box->get_port_atom(oterm);
    return port ? port->get_inside_iterm() : nullptr;
  }
  if (CDB_ATOM_BOUNDARY_PORT const* port = atom->as_boundary_port()) return port->get_box_iterm();
  return nullptr;
}
