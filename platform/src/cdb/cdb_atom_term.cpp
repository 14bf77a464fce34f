/*
 * Connects the input and output terms of atoms and keeps their attributes compact. The fan-outs of
 * an output term form a linked list that starts at m_first and is addressed by input term number;
 * connecting and disconnecting from either end goes through insert_fanout and unlink. Values that
 * don't fit a term's own bits, or that differ from what its port implies, go to CDB_ATOM_STORE,
 * and a flag or a reserved field value in the term tells when to look there, so both sides must
 * change together. Traversals take a mode that selects the direct links or a walk by
 * CDB_ATOM_FANOUT_ITERATOR.
 */
#include <string>

#include "cdb_atom_store.h"
#include "cdb_atom_netlist_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "dsym/dsym.h"
#include "hdb/hdb_instance_name.h"
#include "msg/msg_internal_error.h"

// Terms keep port types and usages in 16 bits.
#define DB_INPUT_PORT_TYPE_BOUND(bound) static_assert((bound) <= UINT16_MAX);
#include "db_input_port_type.def"
// A bound above 65535 stops the build. The setters below cast port types to uint16_t with no check
// at run time, so they rely on this.
#define DB_OUTPUT_PORT_TYPE_BOUND(bound) static_assert((bound) <= UINT16_MAX);
#include "db_output_port_type.def"

KSYM CDB_ATOM_ITERM::get_port_symbol() const { return dsym_enum_to_symbol(get_port_type()); }

KSYM CDB_ATOM_ITERM::get_any_usage_as_symbol() const { return dsym_enum_to_symbol(get_any_usage_as()); }

// LOCAL and RAW return the direct driver. In other modes, a driver that has an equivalent input
// term across a hierarchy boundary is replaced by the source of that term, until a driver without
// an equivalent is reached. A boundary term with no source ends the walk with null.
CDB_ATOM_OTERM* CDB_ATOM_ITERM::get_source(CDB_TRAVERSE mode) const {
  if (mode == CDB_TRAVERSE::LOCAL || mode == CDB_TRAVERSE::RAW) return source();
  CDB_ATOM_OTERM* driver = source();
  while (driver) {
    CDB_ATOM_ITERM const* boundary = cdb_hier_get_equivalent_iterm(driver);
    if (!boundary) return driver;
    driver = boundary->source();
  }
  return nullptr;
}

std::atomic<bool> CDB_ATOM_OTERM::s_any_hidden{false};

CDB_ATOM_ITERM* CDB_ATOM_ITERM::get_next_fanout(CDB_TRAVERSE mode) const {
  if (mode == CDB_TRAVERSE::RAW) return get_next_raw_fanout();
  // The iterator starts on this term and is moved one step, so the mode's rules decide which term
  // counts as next. The const_cast is there because the iterator hands out non-const terms.
  CDB_ATOM_FANOUT_ITERATOR<false> walk = CDB_ATOM_FANOUT_ITERATOR<false>::at(const_cast<CDB_ATOM_ITERM*>(this), mode);
  walk.incr();
  return *walk;
}

void CDB_ATOM_ITERM::disconnect_from_source() {
  if (m_source) source()->unlink(this, number());
}

// The state must fit one byte, 0 to 255, and is checked before the link is touched. It is recorded
// even when the term had no source.
void CDB_ATOM_ITERM::disconnect_from_source(int connect_state) {
  if (connect_state < 0 || connect_state > UINT8_MAX) KINTERNAL_ERROR("Connect state " + std::to_string(connect_state) + " is out of range");
  disconnect_from_source();
  change_rare([&](RARE& rare) { rare.connect_state = static_cast<std::uint8_t>(connect_state); });
}

// Links and rare values are both keyed by this number. It depends on the atom and the slot but not
// on port type or index, so set_port_type and set_port_index, which keep the slot, leave those
// entries reachable.
std::uint32_t CDB_ATOM_ITERM::number() const {
  return CDB_ATOM_STORE::slot_number(get_atom(), CDB_ATOM_STORE::INPUTS, get_slot());
}

CDB_ATOM_ITERM::PLACE CDB_ATOM_ITERM::held_place() const { return CDB_ATOM_STORE::instance().iterm_place(this); }

// Records port, index and slot. The slot goes into m_bits if it is below SLOT_HELD; otherwise the
// field holds SLOT_HELD as a marker. A store entry is needed when the slot is too large for the
// field or when the port map gives another slot for this port and index. For example, if the map
// gives slot 4 but the term sits in slot 6, FLAG_PLACE is set and the pair (6, index) is stored.
void CDB_ATOM_ITERM::set_place(CDB_ATOM_NODE const& atom, unsigned port, unsigned index, unsigned slot) {
  // Must be read before m_bits is overwritten below, or an old entry that is no longer needed
  // would stay in the store.
  bool const had_entry = has_place_entry();
  bool const mapped = CDB_ATOM_NODE::port_map_slot(atom.get_type_info(), true, static_cast<int>(port), index) == slot;
  unsigned const field = slot < SLOT_HELD ? slot : SLOT_HELD;
  bool const held = !mapped || field == SLOT_HELD;
  m_port_type = static_cast<std::uint16_t>(port);
  m_bits = static_cast<std::uint16_t>((m_bits & FLAGS & ~FLAG_PLACE) | (held ? FLAG_PLACE : 0) | field << SLOT_SHIFT);
  if (!had_entry && !has_place_entry()) return;
  PLACE const place{static_cast<std::uint16_t>(slot), static_cast<std::uint16_t>(index)};
  CDB_ATOM_STORE::instance().set_iterm_place(this, held ? &place : nullptr);
}

CDB_ATOM_ITERM::RARE CDB_ATOM_ITERM::rare() const {
  return has_rare() ? CDB_ATOM_STORE::instance().iterm_rare(number()) : RARE{};
}

// Applies a change to a copy of the rare values and writes it back. A result equal to RARE{}
// clears FLAG_RARE, and if there was no entry either, the store isn't touched. New setters should
// go through here so that the flag and the entry stay in step.
template <class CHANGE>
void CDB_ATOM_ITERM::change_rare(CHANGE change) {
  RARE value = rare();
  change(value);
  bool const kept = value != RARE{};
  if (!kept && !has_rare()) return;
  CDB_ATOM_STORE::instance().set_iterm_rare(number(), value);
  set_flag(FLAG_RARE, kept);
}

// A negative stored usage means that the term has no usage of its own and follows its port type.
DB_INPUT_PORT_TYPE CDB_ATOM_ITERM::own_usage() const {
  std::int32_t const usage = rare().usage;
  return static_cast<DB_INPUT_PORT_TYPE>(usage < 0 ? m_port_type : usage);
}

void CDB_ATOM_ITERM::set_usage_as(DB_INPUT_PORT_TYPE port) {
  change_rare([&](RARE& rare) { rare.usage = port == m_port_type ? -1 : static_cast<std::int32_t>(port); });
}

void CDB_ATOM_ITERM::insert_fanin(CDB_ATOM_OTERM* source) {
  KASSERT(source != nullptr);
  source->insert_fanout(this);
}

// Takes over the other term's connection, flags and rare values, but keeps its own place and
// usage. Disconnecting first also covers the case where both terms share a source, which
// insert_fanout would otherwise reject.
void CDB_ATOM_ITERM::initialize_clone(CDB_ATOM_ITERM const& other) {
  disconnect_from_source();
  // These bits describe this term itself: its slot, its place entry and whether it has a rare
  // entry. FLAG_RARE in particular must not be copied, since change_rare reads it below to decide
  // whether this term has an entry to load.
  constexpr std::uint16_t OWN = FLAG_BOUNDARY | FLAG_RARE | FLAG_PLACE | static_cast<std::uint16_t>(~FLAGS);
  m_bits = static_cast<std::uint16_t>((m_bits & OWN) | (other.m_bits & ~OWN));
  RARE copied = other.rare();
  change_rare([&](RARE& rare) { copied.usage = rare.usage, rare = copied; });
  if (other.m_source) other.source()->insert_fanout(this);
}

// Two inversions cancel: an inverted term on an active-low port gives false, while an inverted
// term on an active-high port gives true. Without port polarity the result is just is_inverted().
bool CDB_ATOM_ITERM::invert_for_eqn(bool with_port_polarity) const {
  bool const active_low = with_port_polarity && !get_atom()->is_active_high(get_port_type());
  return is_inverted() != active_low;
}

// Changes the port but keeps slot, index and usage. The usage is read first because a term without
// its own usage follows the port. With port 3 and stored usage -1, a change to port 7 reads 3, and
// set_usage_as then stores 3 because it differs from 7. The atom's term index isn't dropped here;
// set_port_type does that.
void CDB_ATOM_ITERM::retype(DB_INPUT_PORT_TYPE port) {
  DB_INPUT_PORT_TYPE const usage = get_any_usage_as();
  CDB_ATOM_NODE const& atom = *get_atom();
  set_place(atom, port, get_port_index(atom), get_slot());
  set_usage_as(usage);
}

void CDB_ATOM_ITERM::set_port_type(DB_INPUT_PORT_TYPE port) {
  retype(port);
  CDB_ATOM_STORE::forget_term_index(get_atom());
}

void CDB_ATOM_ITERM::set_port_index(unsigned short index) {
  CDB_ATOM_NODE* const atom = get_atom();
  set_place(*atom, m_port_type, index, get_slot());
  CDB_ATOM_STORE::forget_term_index(atom);
}

// The slot is normally computed from port type and index, and comes from the store only when
// FLAG_PLACE says that the port map would give a different one.
unsigned CDB_ATOM_OTERM::get_slot() const {
  if (m_bits & FLAG_PLACE) [[unlikely]]
    return CDB_ATOM_STORE::instance().oterm_slot(get_id());
  return CDB_ATOM_NODE::port_map_slot(get_atom()->get_type_info(), false, m_port_type, m_index);
}

// Expects m_port_type and m_index to hold their new values already, and slot to be the real one.
// The store gets an entry if the map disagrees with slot, and a former entry is released once they
// agree again.
void CDB_ATOM_OTERM::place(CDB_ATOM_NODE const& atom, unsigned slot) {
  bool const held = CDB_ATOM_NODE::port_map_slot(atom.get_type_info(), false, m_port_type, m_index) != slot;
  if (!held && !(m_bits & FLAG_PLACE)) return;
  CDB_ATOM_STORE::instance().set_oterm_slot(get_id(), static_cast<std::uint16_t>(slot), held);
  set_flag(FLAG_PLACE, held);
}

void CDB_ATOM_OTERM::retype(DB_OUTPUT_PORT_TYPE port) {
  DB_OUTPUT_PORT_TYPE const usage = get_any_usage_as();
  // Has to come before the port type changes, since get_slot may compute the slot from it. The
  // same holds for the index in reindex.
  unsigned const slot = get_slot();
  m_port_type = static_cast<std::uint16_t>(port);
  place(*get_atom(), slot);
  set_usage_as(usage);
}

void CDB_ATOM_OTERM::reindex(unsigned short index) {
  unsigned const slot = get_slot();
  m_index = index;
  place(*get_atom(), slot);
}

std::uint32_t CDB_ATOM_OTERM::held_fanout_count() const { return CDB_ATOM_STORE::instance().oterm_fanouts(get_id()); }

// Counts below COUNT_HELD live in m_bits; from COUNT_HELD upwards the field holds that marker and
// the store has the number. On falling from COUNT_HELD to COUNT_HELD - 1, the store is reset to 0
// and the field takes the count again.
void CDB_ATOM_OTERM::set_fanout_count(std::uint32_t count) {
  bool const held = count >= COUNT_HELD;
  if (held || (m_bits & COUNT_MASK) == COUNT_HELD) CDB_ATOM_STORE::instance().set_oterm_fanouts(get_id(), held ? count : 0);
  m_bits = (m_bits & ~COUNT_MASK) | (held ? COUNT_HELD : count);
}

void CDB_ATOM_OTERM::set_port_type(DB_OUTPUT_PORT_TYPE port) {
  retype(port);
  CDB_ATOM_STORE::forget_term_index(get_atom());
}

DB_OUTPUT_PORT_TYPE CDB_ATOM_OTERM::own_usage() const {
  return static_cast<DB_OUTPUT_PORT_TYPE>(CDB_ATOM_STORE::instance().oterm_usage(get_id()));
}

// A usage equal to the port type needs no entry, so it only clears an earlier one. The comparison
// uses the current m_port_type, which is why retype calls this after the change.
void CDB_ATOM_OTERM::set_usage_as(DB_OUTPUT_PORT_TYPE port) {
  bool const own = port != m_port_type;
  if (!own && !(m_bits & FLAG_USAGE)) return;
  CDB_ATOM_STORE::instance().set_oterm_usage(get_id(), own ? static_cast<std::uint16_t>(port) : 0, own);
  set_flag(FLAG_USAGE, own);
}

void CDB_ATOM_OTERM::set_port_index(unsigned short index) {
  reindex(index);
  CDB_ATOM_STORE::forget_term_index(get_atom());
}

void CDB_ATOM_OTERM::delete_fanout(CDB_ATOM_ITERM* iterm, int connect_state) {
  if (!iterm || iterm->m_source != get_id()) KINTERNAL_ERROR("iterm && iterm->get_source() == this");
  iterm->disconnect_from_source(connect_state);
}

// A constant is a term with no source and FLAG_CONSTANT set; FLAG_INVERTED tells the two values
// apart, clear for VCC and set for GND.
void CDB_ATOM_ITERM::set_vcc() {
  disconnect_from_source();
  m_bits = static_cast<std::uint16_t>((m_bits | FLAG_CONSTANT) & ~FLAG_INVERTED);
}

void CDB_ATOM_ITERM::set_gnd() {
  disconnect_from_source();
  m_bits |= FLAG_CONSTANT | FLAG_INVERTED;
}

namespace {
// Type 0 is refused because the clear methods use it for no delay chain. Index -1 is accepted
// along with a valid type. The upper limits are those of the uint8_t and int16_t fields that the
// values are cast to.
void check_delay_chain(int type, int index) {
  if (type <= 0 || type > 255) KINTERNAL_ERROR("Delay-chain type " + std::to_string(type) + " is out of range");
  if (index < -1 || index > INT16_MAX) KINTERNAL_ERROR("Delay-chain index " + std::to_string(index) + " is out of range");
}
}  // namespace

void CDB_ATOM_ITERM::set_user_delay_chain(int type, int index) {
  check_delay_chain(type, index);
  change_rare([&](RARE& rare) {
    rare.user_delay_chain_type = static_cast<std::uint8_t>(type);
    rare.user_delay_chain_index = static_cast<std::int16_t>(index);
  });
}

void CDB_ATOM_ITERM::clear_user_delay_chain() {
  change_rare([](RARE& rare) { rare.user_delay_chain_type = 0, rare.user_delay_chain_index = -1; });
}

void CDB_ATOM_ITERM::set_virtual(bool is_virtual) {
  change_rare([&](RARE& rare) { rare.is_virtual = is_virtual; });
}

void CDB_ATOM_ITERM::set_delay_chain(int type, int index) {
  check_delay_chain(type, index);
  change_rare([&](RARE& rare) {
    rare.delay_chain_type = static_cast<std::uint8_t>(type);
    rare.delay_chain_index = static_cast<std::int16_t>(index);
  });
}

void CDB_ATOM_ITERM::clear_delay_chain() {
  change_rare([](RARE& rare) { rare.delay_chain_type = 0, rare.delay_chain_index = -1; });
}

// Accepts the signed 5-bit range, -16 to 15. Zero means not global, as is_global tests for a
// non-zero value.
void CDB_ATOM_ITERM::set_global_type(int type) {
  if (type < -16 || type > 15) KINTERNAL_ERROR("Global type " + std::to_string(type) + " does not fit 5 bits");
  change_rare([&](RARE& rare) { rare.global_type = static_cast<std::int8_t>(type); });
}

void CDB_ATOM_ITERM::check_is_modifiable_or_die() const {
  if (!get_atom()->is_modifiable()) KINTERNAL_ERROR("get_atom()->is_modifiable()");
}

KSYM CDB_ATOM_OTERM::get_port_symbol() const { return dsym_enum_to_symbol(get_port_type()); }

KSYM CDB_ATOM_OTERM::get_any_usage_as_symbol() const { return dsym_enum_to_symbol(get_any_usage_as()); }

// The raw number is available directly, while the other count walks the whole list to leave out
// hidden terms, so its cost grows with the fan-out.
unsigned CDB_ATOM_OTERM::get_number_of_local_fanouts(bool raw) const {
  if (raw) return get_number_of_raw_fanouts();
  unsigned count = 0;
  for (std::uint32_t number = m_first; number; number = CDB_ATOM_TERMS::link(number).next)
    count += CDB_ATOM_TERMS::iterm(number)->is_hidden() ? 0 : 1;
  return count;
}

CDB_ATOM_ITERM* CDB_ATOM_OTERM::get_first_fanout(CDB_TRAVERSE mode) const {
  return *CDB_ATOM_FANOUT_ITERATOR<false>(const_cast<CDB_ATOM_OTERM*>(this), mode);
}

unsigned CDB_ATOM_OTERM::count_fanouts(CDB_TRAVERSE mode) const {
  unsigned count = 0;
  for (CDB_ATOM_FANOUT_ITERATOR<true> it(this, mode); *it; it.incr()) ++count;
  return count;
}

// Stops at the first term beyond count, so asking for exactly 2 on a net with 1000 fan-outs visits
// 3 of them. A count of 0 is true for a net with no fan-outs in this mode.
bool CDB_ATOM_OTERM::has_fanout_exactly(unsigned count, CDB_TRAVERSE mode) const {
  unsigned seen = 0;
  for (CDB_ATOM_FANOUT_ITERATOR<true> it(this, mode); *it; it.incr()) {
    if (++seen > count) return false;
  }
  return seen == count;
}

bool CDB_ATOM_OTERM::has_fanout_greater_than(unsigned count, CDB_TRAVERSE mode) const {
  unsigned seen = 0;
  for (CDB_ATOM_FANOUT_ITERATOR<true> it(this, mode); *it; it.incr()) {
    if (++seen > count) return true;
  }
  return false;
}

CDB_ATOM_ITERM* CDB_ATOM_OTERM::get_only_fanout_or_die(CDB_TRAVERSE mode) const {
  CDB_ATOM_FANOUT_ITERATOR<false> it(const_cast<CDB_ATOM_OTERM*>(this), mode);
  CDB_ATOM_ITERM* only = *it;
  if (!only) KINTERNAL_ERROR("The output term has no fan-out");
  it.incr();
  if (*it) KINTERNAL_ERROR("The output term has more than one fan-out");
  return only;
}

// Moves the term here from any source it had. It must be unlinked before the append, because a
// term has one link record and unlink needs the old neighbours from it. Inserting a term that is
// already on this net is an error, not a no-op.
void CDB_ATOM_OTERM::insert_fanout(CDB_ATOM_ITERM* iterm) {
  KASSERT(iterm != nullptr);
  if (iterm->m_source == get_id()) KINTERNAL_ERROR("The input term is already a fan-out of this output term");
  iterm->disconnect_from_source();
  append(*iterm, iterm->number());
  // Adds one link between the two atoms' netlists; unlink subtracts it again. A connection changed
  // by another path would leave these counts wrong.
  CDB_ATOM_NETLIST::count_link(get_atom()->get_parent_netlist(), iterm->get_atom()->get_parent_netlist(), 1);
}

// The term before (none for the first: the list then starts after it) takes the term
// after as its next; the term after (the first when the term was last) takes the term
// before.
void CDB_ATOM_OTERM::unlink(CDB_ATOM_ITERM* iterm, std::uint32_t number) {
  CDB_ATOM_ITERM_LINK& link = CDB_ATOM_TERMS::link(number);
  if (m_first == number) m_first = link.next;
  else CDB_ATOM_TERMS::link(link.prev).next = link.next;
  // The first term's prev holds the last term, while the last term's next is 0. With the list 5,
  // 8, 9, removing 9 sets the prev of 5 to 8, the new last; removing 5 instead makes 8 the first
  // and gives it prev 9. If the list is now empty there is nothing to update.
  if (m_first) CDB_ATOM_TERMS::link(link.next ? link.next : m_first).prev = link.prev;
  // Cleared only after both neighbours have been updated, since link is a reference to the record
  // they were read from.
  link = {};
  iterm->m_source = 0;
  remove_fanout();
  CDB_ATOM_NETLIST::count_link(get_atom()->get_parent_netlist(), iterm->get_atom()->get_parent_netlist(), -1);
}

// Each insert_fanout unlinks the term from the other list, which moves its m_first on until it is
// empty. Adopting from itself returns early, as insert_fanout would report its own fan-outs as
// duplicates.
void CDB_ATOM_OTERM::adopt_fanouts(CDB_ATOM_OTERM* other) {
  KASSERT(other != nullptr);
  if (other == this) return;
  while (other->m_first) insert_fanout(other->get_first_raw_fanout());
}

// Passes m_first as the number, so it needn't be derived from the term again. The loop ends
// because unlink advances m_first each time.
void CDB_ATOM_OTERM::disconnect_all_fanouts() {
  while (m_first) unlink(get_first_raw_fanout(), m_first);
}

HDB_INSTANCE_NAME* CDB_ATOM_OTERM::named_instance() const { return CDB_ATOM_STORE::instance().oterm_name(get_id()); }

// Null removes the name. FLAG_NAMED avoids a call to the store when there was no name to remove;
// set_instance_name_id does the same with id 0 and its own flag.
void CDB_ATOM_OTERM::set_instance_name(HDB_INSTANCE_NAME* name) {
  if (!name && !(m_bits & FLAG_NAMED)) return;
  CDB_ATOM_STORE::instance().set_oterm_name(get_id(), name);
  set_flag(FLAG_NAMED, name != nullptr);
}

std::uint32_t CDB_ATOM_OTERM::instance_name_id() const { return CDB_ATOM_STORE::instance().oterm_name_id(get_id()); }

void CDB_ATOM_OTERM::set_instance_name_id(std::uint32_t id) {
  if (!id && !(m_bits & FLAG_NAME_ID)) return;
  CDB_ATOM_STORE::instance().set_oterm_name_id(get_id(), id);
  set_flag(FLAG_NAME_ID, id != 0);
}

std::string CDB_ATOM_OTERM::get_string_hpath() const {
  HDB_INSTANCE_NAME const* name = get_instance_name();
  return name ? name->get_hierarchy_path() : std::string();
}

bool CDB_ATOM_OTERM::is_registered() const { return is_used_as(DB_REG_OUT) || get_atom()->is_ff(); }

std::uint8_t CDB_ATOM_OTERM::marks() const { return CDB_ATOM_STORE::instance().oterm_marks(get_id()); }

// Changes one mark and keeps the others. The store is written only if the resulting byte differs.
void CDB_ATOM_OTERM::set_mark(MARK mark, bool on) {
  std::uint8_t const now = marks();
  std::uint8_t const next = static_cast<std::uint8_t>(on ? now | mark : now & ~mark);
  if (next != now) CDB_ATOM_STORE::instance().set_oterm_marks(get_id(), next);
}

// One load with a non-zero global type is enough. The walk is raw, so hidden loads count too.
bool CDB_ATOM_OTERM::is_global() const {
  for (CDB_ATOM_ITERM const* load = get_first_raw_fanout(); load; load = load->get_next_raw_fanout())
    if (load->get_global_type() != 0) return true;
  return false;
}

// Prefers the term's own name, then the atom's name if this is its primary output. Other terms get
// the atom's leaf name, or "atom" and its id, followed by the port and a non-zero index. Port
// symbol X at index 3 of an unnamed atom with id 12 gives atom12~X[3]; at index 0 it gives
// atom12~X.
std::string CDB_ATOM_OTERM::get_very_short_string_name() const {
  if (HDB_INSTANCE_NAME const* own = get_instance_name()) return own->get_short_hpath(HDB_HPATH_FORMAT_LEAF);
  CDB_ATOM_NODE const* atom = get_atom();
  HDB_INSTANCE_NAME const* atom_name = atom->get_instance_name();
  if (atom_name && atom->get_primary_oterm() == this) return atom_name->get_short_hpath(HDB_HPATH_FORMAT_LEAF);
  // Appended piece by piece, without temporaries.
  std::string leaf = atom_name ? atom_name->get_short_hpath(HDB_HPATH_FORMAT_LEAF) : "atom";
  if (!atom_name) leaf.append(std::to_string(atom->get_id()));
  leaf.append("~").append(get_port_symbol().view());
  if (m_index != 0) leaf.append("[").append(std::to_string(m_index)).append("]");
  return leaf;
}

// A routing slot of 0 means no routing. That case, and an atom outside a netlist, give an empty
// CDB_ATOM_ROUTING.
CDB_ATOM_ROUTING CDB_ATOM_OTERM::get_routing() const {
  CDB_ATOM_NETLIST const* netlist = get_atom()->get_parent_netlist();
  return m_routing_slot != 0 && netlist ? netlist->get_routing(this) : CDB_ATOM_ROUTING();
}

// Routing is kept by the netlist, so an atom without one is an error here, whereas clear_routing
// then does nothing.
void CDB_ATOM_OTERM::set_routing(std::span<std::uint32_t const> elements) {
  CDB_ATOM_NETLIST* netlist = get_atom()->get_parent_netlist();
  if (!netlist) KINTERNAL_ERROR("Routing needs the atom to be in a netlist");
  netlist->set_routing(this, elements);
}

void CDB_ATOM_OTERM::clear_routing() {
  if (CDB_ATOM_NETLIST* netlist = get_atom()->get_parent_netlist()) netlist->clear_routing(this);
}

void CDB_ATOM_OTERM::check_is_modifiable_or_die() const {
  if (!get_atom()->is_modifiable()) KINTERNAL_ERROR("get_atom()->is_modifiable()");
}

CDB_ATOM_FANOUT_RANGE<false> CDB_ATOM_OTERM::fanout_flatten_w_virtual() { return fanout(CDB_TRAVERSE::FLATTEN); }

// Null counts as not connected, so callers needn't test for it first; the overload for output
// terms does the same.
bool cdb_is_connected(CDB_ATOM_ITERM const* iterm, bool raw) { return iterm && iterm->is_connected(raw); }

bool cdb_is_connected(CDB_ATOM_OTERM const* oterm, CDB_TRAVERSE mode) { return oterm && oterm->has_fanout(mode); }
