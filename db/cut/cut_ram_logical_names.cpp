/*
 * Groups the RAM atoms of a netlist by logical name and looks up the atom names behind one. The
 * first load walks the flattened netlist, takes each key from get_logical_name and fills a shared
 * map; later loads only add a user. Lookups belong between a load and its matching destroy,
 * because the last destroy frees the lists.
 */
#include "cut_ram_logical_names.h"

#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_netlist_sys.h"
#include "cga/cga_interface.h"
#include "cut_ram_util_sys.h"
#include "hdb/hdb_namespace.h"
#include "msg/msg_internal_error.h"

std::map<HDB_INSTANCE_NAME*, CUT_RAM_LOGICAL_NAME_UTIL_IMPL::NAME_LIST*> CUT_RAM_LOGICAL_NAME_UTIL_IMPL::s_map;
unsigned CUT_RAM_LOGICAL_NAME_UTIL_IMPL::s_user_count = 0;
bool CUT_RAM_LOGICAL_NAME_UTIL_IMPL::s_initialized = false;

namespace {
// Frees the lists when the library unloads with users left.
struct MAP_RELEASE {
  // Defined after s_map in this file, so it is destroyed first and the map still exists while the
  // loop runs.
  ~MAP_RELEASE() {
    while (CUT_RAM_LOGICAL_NAME_UTIL_IMPL::get_user_count() != 0) CUT_RAM_LOGICAL_NAME_UTIL_IMPL::destroy_logical_name_map();
  }
} const l_map_release;
}  // namespace

HDB_INSTANCE_NAME* CUT_RAM_UTIL::get_logical_name(CDB_ATOM_NODE const* atom) {
  unsigned id = 0;
  if (!cga_current_interface()->get_hdbid_data(atom, CGA_HDBID_LOGICAL_NAME_ID, &id)) return nullptr;
  CDB_ATOM_NETLIST const* netlist = atom->get_parent_netlist();
  if (netlist == nullptr) return HDB_NAME_MGR::get_iname(id);
  HDB_NAMESPACE const* design = netlist->get_namespace();
  if (design == nullptr) KINTERNAL_ERROR("m_namespace != nullptr");
  return design->get_name_table()->get(id);
}

std::string* CUT_RAM_UTIL::get_logical_name_str(CDB_ATOM_NODE const* atom, std::string* name) {
  if (name == nullptr) KINTERNAL_ERROR("Name string cannot be null");
  if (HDB_INSTANCE_NAME const* logical_name = get_logical_name(atom))
    logical_name->get_short_hpath(name, HDB_HPATH_FORMAT_FULL);
  else
    name->clear();
  return name;
}

void CUT_RAM_UTIL::load_logical_name_map(CDB_ATOM_NETLIST* netlist) {
  CUT_RAM_LOGICAL_NAME_UTIL_IMPL::load_logical_name_map(netlist);
}

void CUT_RAM_UTIL::destroy_logical_name_map() { CUT_RAM_LOGICAL_NAME_UTIL_IMPL::destroy_logical_name_map(); }

void CUT_RAM_UTIL::get_atom_names_by_logical_name(HDB_INSTANCE_NAME* logical_name,
                                                  std::list<HDB_INSTANCE_NAME*>** names) {
  CUT_RAM_LOGICAL_NAME_UTIL_IMPL::get_atom_names_by_logical_name(logical_name, names);
}

void CUT_RAM_LOGICAL_NAME_UTIL_IMPL::load_logical_name_map(CDB_ATOM_NETLIST* netlist) {
  // The map is built once: a later load does not read its netlist. Two loads need two destroys,
  // the count going 1, 2, 1, 0.
  if (s_initialized) {
    ++s_user_count;
    return;
  }
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    KASSERT(atom != 0);
    if (!atom->is_ram()) continue;
    HDB_INSTANCE_NAME* logical_name = CUT_RAM_UTIL::get_logical_name(atom);
    if (logical_name == nullptr) continue;
    // The list is allocated only for a new key, so slices of one logical RAM share one list.
    auto [entry, inserted] = s_map.try_emplace(logical_name, nullptr);
    if (inserted) entry->second = new NAME_LIST;
    NAME_LIST* name_list = entry->second;
    KASSERT(name_list);
    name_list->push_back(atom->get_instance_name());
  }
  s_initialized = true;
  ++s_user_count;
}

void CUT_RAM_LOGICAL_NAME_UTIL_IMPL::destroy_logical_name_map() {
  if (s_user_count == 0) return;
  if (--s_user_count != 0) return;
  for (auto& [name, list] : s_map) delete list;
  s_map.clear();
  s_initialized = false;
}

void CUT_RAM_LOGICAL_NAME_UTIL_IMPL::get_atom_names_by_logical_name(HDB_INSTANCE_NAME* logical_name,
                                                                    NAME_LIST** names) {
  // Without a map or a match, *names keeps its old value, so the caller must preset it. The list
  // handed out stays the map's and must not be deleted.
  if (!s_initialized) return;
  auto const entry = s_map.find(logical_name);
  if (entry != s_map.end()) *names = entry->second;
}
