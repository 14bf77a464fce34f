/*
 * Creates output terms marked observable on an atom, each with a name synthesized under the atom's
 * own. One entry point sends a visitor to the atom, the other builds a numbered name and passes it
 * to the shared helper. A port that already has a term is left untouched, so repeating a creation
 * call is harmless.
 */
#include "cut_observable_util_sys.h"

#include <string>

#include "brevant_fmt_sys.h"
#include "cdb_atom_node_sys.h"
#include "hdb/hdb_instance_name.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

void cut_create_simple_observable_oterm(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE type, unsigned short index,
                                        char const* name) {
  if (atom->get_output_term_by_type(type, index)) return;
  CDB_ATOM_OTERM* oterm = atom->create_output_term(type, index);
  KASSERT(oterm != 0);
  oterm->check_is_modifiable_or_die_header();
  // An unnamed atom has nothing to synthesize the name under.
  HDB_INSTANCE_NAME* base = atom->get_instance_name();
  HDB_INSTANCE_NAME* iname =
      base ? HDB_INSTANCE_NAME::create_synthesized_name(base, std::string(name), false, true, nullptr) : nullptr;
  KASSERT(iname != 0);
  // The flags are read, changed and written back whole, so that those set when the name was
  // created survive.
  HDB_INSTANCE_NAME_FLAG flags = iname->get_flags();
  flags.set_type(HDB_INSTANCE_NAME_FLAG::TYPE_OBSERVABLE);
  iname->set_flags(flags);
  oterm->set_instance_name(iname);
  oterm->check_is_modifiable_or_die_header();
  oterm->set_observable(true);
}

}  // namespace

void cut_create_bus_style_observable_oterm(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE type, unsigned short index,
                                           char const* prefix) {
  if (atom->get_output_term_by_type(type, index)) return;
  // The index follows the prefix directly: prefix "out" and index 3 give "out3".
  std::string const name = BREVANT::fmt_sprintf("%s%d", prefix, index);
  cut_create_simple_observable_oterm(atom, type, index, name.c_str());
}

void cut_add_observable_oterms(CDB_ATOM_NODE* atom) {
  KASSERT(atom != NULL);
  CUT_OBSERVABLE_UTIL visitor;
  atom->accept(visitor);
}
