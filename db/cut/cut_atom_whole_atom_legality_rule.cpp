// Legality rules on a whole atom: it must drive something, or it is not supported.
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cut_atom_legality_impl.h"
#include "cut_atom_legality_rule_msgs.h"
#include "cut_atom_legality_rule_names.h"
#include "cut_atom_legality_rule_sys.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"

bool CUT_ATOM_MUST_HAVE_FANOUT_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  KASSERT(atom);
  for (CDB_ATOM_OTERM const* oterm : atom->oterms()) {
    if (cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN)) return true;
  }
  return false;
}

MSG_POST* CUT_ATOM_MUST_HAVE_FANOUT_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                                 CDB_ATOM_NODE* atom) const {
  std::string const primitive = cut_rule_primitive_name(atom, legality_impl->get_family());
  MSG_POST* msg = nullptr;
  if (m_msg_type == MSG_POST_ERROR)
    msg = MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_NO_FANOUT_ERROR(primitive, atom->get_string_hpath());
  else if (m_msg_type == MSG_POST_WARNING)
    msg = MSG_CUT_LEGALITY_RULE::W::CUT_ATOM_NO_FANOUT_WARN(primitive, atom->get_string_hpath());
  else
    KINTERNAL_ERROR("Unexpected message type");
  cdb_add_msg_location(msg, atom, false);
  return msg;
}

MSG_POST* CUT_ATOM_NOT_SUPPORTED_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                              CDB_ATOM_NODE* atom) const {
  DEV_FAMILY_ENUM const family = legality_impl->get_family();
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_NOT_SUPPORTED_ERROR(
      atom->get_string_hpath(), cut_rule_primitive_name(atom, family), cut_rule_family_name(family));
  KASSERT(msg != 0);
  return msg;
}
