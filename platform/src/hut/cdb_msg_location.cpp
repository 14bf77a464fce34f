#include "hut/cdb_msg_location.h"

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "hut/hut_util.h"
#include "msg/msg_internal_error.h"

void cdb_add_msg_location(MSG_POST* msg, CDB_ATOM_NODE const* atom, bool unique) {
  KASSERT(msg != nullptr);
  KASSERT(atom != nullptr);
  if (unique && msg->has_gen_location_node(MSG_GEN_LOC_NODE::NETLIST_NODE_KIND, atom->get_id())) return;
  HUT_UTIL::add_node_location_to_msg(msg, atom->get_instance_name(), atom->get_id());
}

void cdb_add_msg_location(MSG_POST* msg, CDB_ATOM_OTERM const* oterm, bool unique) {
  KASSERT(oterm != nullptr);
  cdb_add_msg_location(msg, oterm->get_atom(), unique);
}
