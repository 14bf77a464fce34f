#pragma once
// How messages name an atom.
#include <string>

#include "cdb/cdb_atom_node.h"
#include "hdb/hdb_instance_name.h"

// The atom's hierarchy path; for an atom without an instance name (a design file may
// lack it) "atom" and its id, as its terms' very short names show it.
inline std::string cut_atom_message_name(CDB_ATOM_NODE const* atom) {
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  return name ? name->get_short_hpath() : "atom" + std::to_string(atom->get_id());
}
