// Input pins that drive nothing after synthesis: their removal and their warning.
#include <list>
#include <memory>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_netlist_sys.h"
#include "cdb_atom_node_sys.h"
#include "cut_msgs.h"
#include "cut_post_syn_util_sys.h"
#include "hdb/hdb_instance_name.h"
#include "hut/hut_util.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

bool is_input_pin(CDB_ATOM_NODE const* atom) { return atom->is_pin() && atom->test_bit(CDB_ATOM_BITS_INPUT); }

}  // namespace

bool cut_atom_has_fanout(CDB_ATOM_NODE const* atom) {
  for (CDB_ATOM_OTERM const* oterm : atom->oterms()) {
    if (oterm->has_fanout(CDB_TRAVERSE::FLATTEN)) return true;
  }
  return false;
}

// Found first and removed afterwards, so that no atom goes while the walk is on it.
void cut_remove_unused_pins(CDB_ATOM_NETLIST* atom_netlist) {
  if (!atom_netlist) KINTERNAL_ERROR("atom_netlist != 0");
  std::list<CDB_ATOM_NODE*> unused;
  for (CDB_ATOM_NODE* atom : atom_netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (atom && is_input_pin(atom) && !cut_atom_has_fanout(atom)) unused.push_back(atom);
  }
  msg_vdebug_impl(2, "CUT removed %zu unused pins from this design", unused.size());
  for (CDB_ATOM_NODE* atom : unused) {
    if (!atom) KINTERNAL_ERROR("atom != 0");
    if (!is_input_pin(atom)) KINTERNAL_ERROR("atom->is_pin() && atom->test_bit(CDB_ATOM_BITS_INPUT)");
    atom->get_parent_netlist()->destroy_node(atom);
  }
}

// Without an instance the warning names no pin and has no location.
void cut_add_unnecessary_pin_warning(std::list<MSG_POST*>* warnings, HDB_INSTANCE_NAME* instance) {
  std::string const path = instance ? instance->get_short_hpath(HDB_HPATH_FORMAT_FULL) : std::string();
  std::unique_ptr<MSG_POST> warning(MSG_CUT::W::CUT_UNNECESSARY_INPUT_PIN(instance, path));
  if (warning->is_suppressed()) {
    msg_vdebug_impl(2, "message id %u suppressed", warning->get_id());
    return;
  }
  if (instance) HUT_UTIL::add_iname_location_to_msg(warning.get(), instance, false);
  warnings->push_back(warning.release());
}
