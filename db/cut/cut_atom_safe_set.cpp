/*
 * Writes an atom's integer or enum setting through the current CGA interface, unless the value is
 * already there or the atom is not modifiable. Both setters pass a read and a write callback to
 * safe_set, which holds the order of checks. True does not prove that a write took place, since a
 * refused one also returns true; false means the read or the write failed.
 */
#include "cut_atom_safe_set_sys.h"

#include <string>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_msgs.h"
#include "hdb/hdb_instance_name.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

std::string short_hpath(CDB_ATOM_NODE const* node) {
  HDB_INSTANCE_NAME const* name = node->get_instance_name();
  return name ? name->get_short_hpath(HDB_HPATH_FORMAT_FULL) : std::string();
}

// Writes the value unless the atom holds it already or may not be written.
template <class READ, class WRITE>
bool safe_set(CDB_ATOM_NODE* node, int value, bool warn, READ read_current, WRITE write) {
  KASSERT(node);
  int current = 0;
  if (!read_current(&current)) return false;
  // Compared before the modifiable test, so setting an unchanged value on a locked atom posts no
  // warning.
  if (current == value) return true;
  if (CUT_ATOM_SAFE_SET::cannot_set(node, warn)) return true;
  return write();
}

}  // namespace

bool CUT_ATOM_SAFE_SET::cannot_set(CDB_ATOM_NODE* node, bool warn) {
  KASSERT(node);
  if (node->is_modifiable()) return false;
  if (!warn) return true;
  if (!cfg_is_on("atom_safe_set_always_print_warning", true)) return true;
  msg_post(MSG_CUT::W::CUT_SAFE_SET_FOUND_OLD_DATA(short_hpath(node)), nullptr);
  return true;
}

bool CUT_ATOM_SAFE_SET::safe_set_int_data(CDB_ATOM_NODE* node, CGA_INT_DATA_ENUM id, int value, bool warn) {
  CGA_INTERFACE* store = cga_current_interface();
  return safe_set(
      node, value, warn, [&](int* current) { return store->get_int_data(node, id, current); },
      [&] { return store->set_int_data(node, id, value); });
}

bool CUT_ATOM_SAFE_SET::safe_set_enum_data(CDB_ATOM_NODE* node, CGA_ENUM_DATA_ENUM id, int value, bool warn) {
  CGA_INTERFACE* store = cga_current_interface();
  return safe_set(
      node, value, warn,
      [&](int* current) {
        KTL_ENUM_BASE holder(0);
        // A failed read leaves current untouched and ends safe_set before the write.
        if (!store->get_enum_data(node, id, &holder)) return false;
        *current = holder.get_int_value();
        return true;
      },
      [&] { return store->set_enum_data(node, id, value); });
}
