// The register check of the Kestramo family: a bypassed register cannot use its
// asynchronous clear.
#include <memory>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_atom_legality_impl.h"
#include "cut_cga_util_sys.h"
#include "cut_msgs.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_kestramo_ff(CDB_ATOM_DYNAMIC* atom) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  // An unreadable bypass flag counts as clear.
  if (!cut_cga_get_bool_data(atom, CGA_BOOL_FF_IS_BYPASSED, true)) return;
  CDB_ATOM_ITERM const* clear = atom->get_input_term_by_type(DB_IPORT_CLEAR);
  if (!clear || !clear->get_source(CDB_TRAVERSE::LOCAL)) return;
  // This message names the register by its path and carries no location.
  std::unique_ptr<MSG_POST> const error(MSG_CUT::E::BYPASS_REGISTER_WITH_ACLR(atom->get_string_hpath()));
  process_error_msg(error.get());
  m_is_legal = false;
}
