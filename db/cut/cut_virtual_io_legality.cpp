// The legality check after a conversion: the new logic cells and the atoms next to
// them, each once, through the legality front end.
#include <unordered_set>
#include <vector>

#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_legality_sys.h"
#include "cut_virtual_io_util_impl.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

// Asks the legality front end about one atom under the mapper flow. A refused atom that is not
// WYSIWYG raises the caller's flag, which is not lowered again here, so one flag can serve a whole
// run.
bool CUT_VIRTUAL_IO_UTIL_IMPL::virtual_check_node(CDB_ATOM_NODE* atom, CUT_ATOM_LEGALITY* legality, bool* non_wysiwyg) {
  bool const ok = legality->check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER);
  if (!ok && !atom->is_wysiwyg()) *non_wysiwyg = true;
  return ok;
}

bool CUT_VIRTUAL_IO_UTIL_IMPL::legality_check_atom_netlist(CDB_ATOM_NETLIST*, HDB_NAMESPACE* ns) {
  bool const strict = cfg_is_on("cut_vio_strict_legality_check", false);
  CUT_ATOM_LEGALITY legality(m_family, cut_get_drc_detail_message_limit_from_global_namespace(ns));
  msg_vdebug_impl(2, "Legality Virtual Atoms in the netlist.");
  std::vector<CDB_ATOM_NODE*> atoms;
  // The swap empties m_virtual_pins, so a second call with no new cells examines nothing and
  // answers true.
  atoms.swap(m_virtual_pins);

  std::unordered_set<CDB_ATOM_NODE*> visited;
  bool legal = true;
  bool non_wysiwyg = false;
  auto examine = [&](CDB_ATOM_NODE* atom) {
    // An atom next to two cells is reached twice, but the insert succeeds once. A failure does not
    // end the walk.
    if (visited.insert(atom).second && !virtual_check_node(atom, &legality, &non_wysiwyg)) legal = false;
  };
  for (CDB_ATOM_NODE* atom : atoms) {
    if (!atom) KINTERNAL_ERROR("atom");
    examine(atom);
    for (CDB_ATOM_ITERM* iterm : atom->iterms())
      if (CDB_ATOM_OTERM* source = iterm->get_source(CDB_TRAVERSE::FLATTEN)) examine(source->get_atom());
    for (CDB_ATOM_OTERM* oterm : atom->oterms())
      for (CDB_ATOM_ITERM* fanout : oterm->fanout(CDB_TRAVERSE::FLATTEN)) examine(fanout->get_atom());
  }
  // An illegal WYSIWYG atom just makes the answer false, whatever the strict setting says.
  if (strict && non_wysiwyg) KINTERNAL_ERROR("Illegal Non-WYSIWYG Atom(s) found.");
  return legal;
}
