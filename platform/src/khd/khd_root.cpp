/*
 * Keeps one process-wide registry of designs, each created the first time its name is asked for
 * and bound to the facade set at that moment. Changing or clearing the facade drops the designs,
 * since they were built with the old pointer. A namespace is traced back to its partition state by
 * walking the designs' top partitions, and the entry lookup at the end relies on that walk.
 */
#include "khd/khd_root.h"

#include "cmp/cmp_facade.h"
#include "hdb/hdb_option.h"

KHD_ROOT* KHD_ROOT::get() {
  // Never destroyed: loaded designs hold atoms whose store must outlive them.
  static KHD_ROOT* const root = new KHD_ROOT;
  return root;
}

bool KHD_ROOT::set_facade(CMP_FACADE* facade) {
  // Drop before reassigning, because drop_designs compares against the old m_facade's revision
  // namespace. Setting the same facade again keeps the designs.
  if (facade != m_facade) drop_designs();
  m_facade = facade;
  return facade != nullptr;
}

bool KHD_ROOT::has_design(std::string_view name) const { return m_designs.find(name) != m_designs.end(); }

KHD_DESIGN* KHD_ROOT::get_design(std::string_view name) {
  // Without a facade nothing is created, not even an empty map entry.
  if (m_facade == nullptr) return nullptr;
  auto found = m_designs.find(name);
  if (found == m_designs.end())
    found = m_designs.emplace(std::string(name), std::make_unique<KHD_DESIGN>(m_facade, std::string(name))).first;
  return found->second.get();
}

void KHD_ROOT::reset() {
  drop_designs();
  m_facade = nullptr;
}

void KHD_ROOT::drop_designs() {
  // The facade is still alive here; neither it nor the process may keep a namespace
  // that goes now.
  for (auto const& [name, design] : m_designs) {
    KHD_PARTITION_STATE* state = design->get_top_partition()->get_current_state();
    if (state == nullptr) continue;
    if (hdb_get_current_namespace() == state->get_namespace()) hdb_set_current_namespace(nullptr);
    if (m_facade != nullptr && m_facade->get_revision_namespace() == state->get_namespace())
      m_facade->set_revision_namespace(nullptr, false);
  }
  m_designs.clear();
}

KHD_PARTITION_STATE* KHD_ROOT::find_state(HDB_NAMESPACE const* name_space) const {
  if (name_space == nullptr) return nullptr;
  for (auto const& [name, design] : m_designs)
    if (KHD_PARTITION_STATE* state = design->get_top_partition()->get_current_state())
      if (state->get_namespace() == name_space) return state;
  return nullptr;
}

CDB_DB_ENTRIES* CDB_CMP_ENTRY::get_db_entries(HDB_NAMESPACE const* name_space) {
  KHD_PARTITION_STATE* state = KHD_ROOT::get()->find_state(name_space);
  return state ? state->get_db_entries() : nullptr;
}
