/*
 * Keeps the ordered list of atoms in a netlist, the count of connections that cross its border and
 * the routing of its output terms. Atoms name their netlist by number, with 0 for none, and a
 * shared directory maps the numbers to netlists. Atoms enter through add_node and leave through
 * unlink, which both adjust list, count and external links together. The atoms live in the one
 * CDB_ATOM_STORE, so removing an atom keeps it alive, while destroying it goes through the store.
 * Netlists nest through the black box that owns them, and lookups climb that chain.
 */
#include <ostream>
#include <mutex>
#include <utility>
#include <vector>

#include "cdb_atom_netlist_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cdb_atom_store.h"
#include "cdb/cdb_chip_db_entry.h"
#include "dev/dev_dstr.h"
#include "dev/dev_part_manager.h"
#include "cdb/cdb_constraints_mgr.h"
#include "hdb/hdb_namespace.h"
#include "ktl/ktl_number_pool.h"
#include "msg/msg_internal_error.h"

std::atomic<CDB_ATOM_NETLIST*> CDB_ATOM_NODE::s_netlists[CDB_ATOM_NODE::NETLIST_NUMBERS];

namespace {

// The numbers of CDB_ATOM_NODE::s_netlists, which the callers may name. Never destroyed:
// netlists may go at any point of the process's exit.
KTL_NUMBER_POOL<CDB_ATOM_NETLIST>& netlist_numbers(std::span<std::atomic<CDB_ATOM_NETLIST*>> directory) {
  static auto& numbers = *new KTL_NUMBER_POOL<CDB_ATOM_NETLIST>(directory);
  return numbers;
}

}  // namespace

// A pool answer of 0 means no number was left; it cannot be used, since 0 in an atom's m_netlist
// says that the atom is in no netlist.
std::uint32_t CDB_ATOM_NETLIST::take_number(CDB_ATOM_NETLIST* netlist) {
  std::uint32_t const number = netlist_numbers(CDB_ATOM_NODE::s_netlists).take(netlist);
  if (number == 0) KINTERNAL_ERROR("Too many atom netlists");
  return number;
}

void CDB_ATOM_NETLIST::free_number(std::uint32_t number) {
  netlist_numbers(CDB_ATOM_NODE::s_netlists).give_back(number);
}

CDB_ATOM_NETLIST::CDB_ATOM_NETLIST() : m_number(take_number(this)) {}

CDB_ATOM_NETLIST::~CDB_ATOM_NETLIST() {
  // The number is given back last because the atoms still name the netlist by it while they are
  // destroyed. The closed form of destruction is used only when no connection leads out of the
  // netlist. The loop then takes what is left from the head, and ends only because destroying an
  // atom also moves m_first on.
  CDB_ATOM_STORE& store = CDB_ATOM_STORE::instance();
  if (m_external_links == 0) store.destroy_closed(this);
  while (m_first) store.destroy(m_first);
  free_number(m_number);
}

// A connection between two netlists counts once in each of them, one within a single netlist in
// neither. An end passed as null is skipped.
void CDB_ATOM_NETLIST::count_link(CDB_ATOM_NETLIST* driver, CDB_ATOM_NETLIST* load, int delta) {
  if (driver == load) return;
  if (driver) driver->m_external_links += delta;
  if (load) load->m_external_links += delta;
}

// A connection to another atom turns from external to internal when that atom is in
// this netlist, else the other way round; connections within the atom stay as they are.
void CDB_ATOM_NETLIST::count_links_of(CDB_ATOM_NODE* atom, int joining) {
  if (!atom->m_slots) return;  // no terms (a new atom)
  // Example: an atom joins with two connections to members and one to an outside atom. The two
  // were external until now and give -1 each, the third gives +1, so the count changes by -1.
  // Leaving with joining = -1 reverses exactly this.
  auto count = [&](CDB_ATOM_NODE const* other) {
    if (other != atom) m_external_links += other->m_netlist == m_number ? -joining : joining;
  };
  for (unsigned slot = 0; slot < atom->m_num_iterms; ++slot)
    if (CDB_ATOM_ITERM const* term = atom->get_iterm_slot(slot))
      if (CDB_ATOM_OTERM const* source = term->get_source(CDB_TRAVERSE::RAW)) count(source->get_atom());
  for (unsigned slot = 0; slot < atom->m_num_oterms; ++slot)
    if (CDB_ATOM_OTERM const* term = atom->get_oterm_slot(slot))
      for (CDB_ATOM_ITERM const* load : term->fanout(CDB_TRAVERSE::RAW)) count(load->get_atom());
}

unsigned CDB_ATOM_NETLIST::size(CDB_TRAVERSE mode) const {
  unsigned count = 0;
  for (CDB_ATOM_NODE const* atom : nodes(mode)) {
    (void)atom;
    ++count;
  }
  return count;
}

CDB_ATOM_NODE* CDB_ATOM_NETLIST::create_node(CDB_ATOM_TYPE type) {
  CDB_ATOM_NODE* atom = CDB_ATOM_STORE::instance().create(type);
  add_node(atom);
  return atom;
}

CDB_ATOM_NODE* CDB_ATOM_NETLIST::create_node(WYS_ATOM_TYPE_INFO const& info) {
  CDB_ATOM_NODE* atom = CDB_ATOM_STORE::instance().create(info);
  add_node(atom);
  return atom;
}

CDB_ATOM_NODE* CDB_ATOM_NETLIST::create_node(CDB_WYSIWYG_TYPE type) {
  CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(type);
  add_node(atom);
  return atom;
}

// Appends at the tail, so the list keeps the order of adding. An atom that belongs to another
// netlist has to be removed from there first.
void CDB_ATOM_NETLIST::add_node(CDB_ATOM_NODE* atom, bool) {
  if (!atom) KINTERNAL_ERROR("atom != nullptr");
  if (atom->m_netlist) KINTERNAL_ERROR("The atom is in a netlist already");
  atom->m_netlist = m_number;
  count_links_of(atom, 1);
  atom->set_prev(m_last);
  atom->set_next(nullptr);
  if (m_last) {
    m_last->set_next(atom);
  } else {
    m_first = atom;
  }
  m_last = atom;
  ++m_count;
}

void CDB_ATOM_NETLIST::unlink(CDB_ATOM_NODE* atom) {
  // Routing is cleared while the atom is still a member, because a term's routing slot is an index
  // into this netlist's own table and would point at foreign data in another one.
  CDB_CONSTRAINTS_MGR::forget(atom);
  for (unsigned slot = 0; slot < atom->get_num_oterm_slots(); ++slot) {
    if (CDB_ATOM_OTERM* term = atom->get_oterm_slot(slot)) clear_routing(term);
  }
  CDB_ATOM_NODE* const prev = atom->get_prev_in_netlist();
  CDB_ATOM_NODE* const next = atom->get_next_in_netlist();
  if (prev) {
    prev->set_next(next);
  } else {
    m_first = next;
  }
  if (next) {
    next->set_prev(prev);
  } else {
    m_last = prev;
  }
  atom->set_prev(nullptr);
  atom->set_next(nullptr);
  count_links_of(atom, -1);
  atom->m_netlist = 0;
  --m_count;
}

void CDB_ATOM_NETLIST::remove_node(CDB_ATOM_NODE* atom) {
  if (!atom || atom->m_netlist != m_number) KINTERNAL_ERROR("atom && atom->get_parent_netlist() == this");
  unlink(atom);
}

unsigned CDB_ATOM_NETLIST::remove_flagged_nodes() {
  unsigned removed = 0;
  for (CDB_ATOM_NODE* atom = m_first; atom;) {
    // The successor is read first, since unlinking sets the atom's next pointer to null. The flag
    // is cleared too, so that the atom can join a netlist again without being swept out by the
    // next call.
    CDB_ATOM_NODE* next = atom->get_next_in_netlist();
    if (atom->is_flagged_for_removal()) {
      atom->set_flagged_for_removal(false);
      remove_node(atom);
      ++removed;
    }
    atom = next;
  }
  return removed;
}

void CDB_ATOM_NETLIST::destroy_node(CDB_ATOM_NODE* atom) {
  if (!atom || atom->m_netlist != m_number) KINTERNAL_ERROR("atom && atom->get_parent_netlist() == this");
  CDB_ATOM_STORE::instance().destroy(atom);
}

CDB_ATOM_NODE* CDB_ATOM_NETLIST::get_atom_by_id(std::uint32_t id) const {
  // The id is looked up in the whole store, then the climb through the parents checks that the
  // atom lies in this netlist or in one nested below it. An atom in no netlist gives null.
  CDB_ATOM_NODE* atom = CDB_ATOM_STORE::instance().by_id(id);
  for (CDB_ATOM_NETLIST const* netlist = atom ? atom->get_parent_netlist() : nullptr; netlist;
       netlist = netlist->get_parent_netlist()) {
    if (netlist == this) return atom;
  }
  return nullptr;
}

void CDB_ATOM_NETLIST::reserve(std::size_t atoms, std::size_t iterms, std::size_t oterms) {
  CDB_ATOM_STORE::instance().reserve(atoms, iterms, oterms);
}

CDB_ATOM_NETLIST* CDB_ATOM_NETLIST::get_parent_netlist() const {
  return m_owner ? m_owner->get_parent_netlist() : nullptr;
}

CDB_CHIP_DB_ENTRY* CDB_ATOM_NETLIST::get_chip_entry() const {
  // Only the topmost netlist's entry is answered; entries of nested netlists are not looked at.
  CDB_ATOM_NETLIST const* top = this;
  while (CDB_ATOM_NETLIST const* parent = top->get_parent_netlist()) top = parent;
  return top->m_chip_entry;
}

CDB_ATOM_ROUTING CDB_ATOM_NETLIST::get_routing(CDB_ATOM_OTERM const* oterm) const {
  return m_routing.get(oterm->m_routing_slot);
}

void CDB_ATOM_NETLIST::set_routing(CDB_ATOM_OTERM* oterm, std::span<std::uint32_t const> elements) {
  if (!oterm || oterm->get_atom()->get_parent_netlist() != this) {
    KINTERNAL_ERROR("oterm && oterm->get_atom()->get_parent_netlist() == this");
  }
  // The table gets the term's present slot, 0 if it has none, and answers the slot to keep from
  // now on.
  oterm->m_routing_slot = m_routing.set(oterm->m_routing_slot, elements);
}

void CDB_ATOM_NETLIST::clear_routing(CDB_ATOM_OTERM* oterm) {
  if (oterm->m_routing_slot == 0) return;
  m_routing.clear(std::exchange(oterm->m_routing_slot, 0));
}

HDB_CHIP* CDB_CHIP_DB_ENTRY::get_chip() const {
  if (m_chip) return m_chip;
  HDB_NAMESPACE* ns = hdb_get_current_namespace();
  return ns ? ns->get_chip() : nullptr;
}

DEV_FAMILY_ENUM CDB_CHIP_DB_ENTRY_INTERNAL_FAMILY_VIEW::get_internal_family_enum() const {
  // The family of the part comes first; the family chosen by the user serves only when the part
  // yields none.
  if (!m_entry) return DEV_FAMILY_INVALID;
  DEV_FAMILY_ENUM const family = DEV_PART_MANAGER::get_family_of(static_cast<DEV_PART_ENUM>(m_entry->get_part_enum()));
  return family != DEV_FAMILY_INVALID ? family : static_cast<DEV_FAMILY_ENUM>(m_entry->get_user_family_enum());
}

HDB_NAMESPACE& CDB_ATOM_NETLIST::get_namespace_checked() const {
  KASSERT(m_namespace != nullptr);
  return *m_namespace;
}

void CDB_CHIP_DB_ENTRY::dump_chip_device_options(std::ostream& out) const {
  DEV_FAMILY_ENUM const family = CDB_CHIP_DB_ENTRY_INTERNAL_FAMILY_VIEW(this).get_internal_family_enum();
  out << "\tFamily: " << dstr_get_debug_string(family) << "\n"
      << "\tPart: " << dstr_get_debug_string(static_cast<DEV_PART_ENUM>(m_part)) << "\n"
      << "\tDevice: " << (m_device_name.empty() ? "(none)" : m_device_name) << "\n";
}
