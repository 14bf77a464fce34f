#pragma once
// How the DSP utilities report: the names their messages print, errors posted or, in
// don't-post mode, only written as the debug line "atom check failure: <text>", and
// every message located at its atom and deleted after use.
#include <cstdarg>
#include <memory>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_msgs.h"
#include "dsym/dsym_enums.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_post.h"

class CDB_SGATE_NODE;
class CDB_SGATE_WYSIWYG_GENERIC;

// Exactly one node, and a gate is a WYSIWYG gate, as the pre-adder and chain-out
// utilities ask: the gate's parameters, null for an atom; anything else is an internal
// error.
CDB_SGATE_WYSIWYG_GENERIC const* cut_mac_checked_node(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate);

// The hierarchy path of the atom's instance name.
std::string cut_mac_atom_name(CDB_ATOM_NODE const* atom);
// The port's name for the atom's type.
std::string cut_mac_input_port_name(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
std::string cut_mac_output_port_name(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);

// A DSP utility's debug line: written into the project's file of that name when the INI
// switch "dump_mac_unified_util" (read once) or the utility's debug flag is on. The
// utility's first line empties the file and sets *started.
void cut_mac_vdump_debug_file(char const* file_name, bool debug_dump, bool* started, char const* format,
                              va_list args);

// A null error is an internal error; the caller keeps ownership.
void cut_mac_post_or_log_error(MSG_E* error, bool dont_post);
// Locates the warning at the atom, posts and deletes it, whatever the posting mode.
void cut_mac_post_warning(CDB_ATOM_NODE const* atom, MSG_W* warning);

// Hands the error to the utility's process_error_msg, located at the atom or not, and
// deletes it. Answers false, the verdict of a failed check.
template <class UTIL>
bool cut_mac_report_unlocated_error(UTIL const& util, MSG_E* error) {
  std::unique_ptr<MSG_E> const owned(error);
  util.process_error_msg(error);
  return false;
}

template <class UTIL>
bool cut_mac_report_error(UTIL const& util, CDB_ATOM_NODE const* atom, MSG_E* error) {
  std::unique_ptr<MSG_E> owned(error);
  cdb_add_msg_location(error, atom, false);
  return cut_mac_report_unlocated_error(util, owned.release());
}

// A used register's clear port must be connected; one tied to VCC only warns.
template <class UTIL>
bool cut_mac_clear_port_check(UTIL const& util, CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE clear_port,
                              unsigned short index) {
  CDB_ATOM_ITERM const* clear = atom->get_input_term_by_type(clear_port, index);
  std::string const port_name = cut_mac_input_port_name(atom, clear_port);
  if (!cdb_is_connected(clear, false)) {
    return cut_mac_report_error(util, atom,
                                MSG_CUT::E::CUT_MAC_REG_PORT_OFFSET_MUST_BE_CONNECTED(cut_mac_atom_name(atom),
                                                                                      port_name, index));
  }
  if (clear->is_logical_vcc())
    cut_mac_post_warning(atom, MSG_CUT::W::CUT_MAC_PORT_CLEAR_IS_VCC(cut_mac_atom_name(atom), port_name, index));
  return true;
}
