// The visitor core's port presence checks: a port connected where it must not be, or
// unconnected where it must be, and the atoms an output feeds through one kind of input.
#include <memory>
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_atom_legality_impl.h"
#include "cut_msgs.h"
#include "cut_util_sys.h"
#include "dsym/dsym.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "wys/wys_info.h"

namespace {

// The port widths of the port presence checks are those of physical implementation 1.
constexpr int PORT_MAP_PHYS_IMPL = 1;

// Tests whether one bit of an atom's port is connected and posts a message when that is not what
// the caller asked for. A single-bit check fetches the terminal by port type and index, returns
// silently when it is fine, and otherwise has the local helpers build the atom and port names for
// the message. The bus checks repeat the single-bit one from start up to but not including end,
// and may stop early on the visitor's m_is_legal. A separate free function walks an output's
// fan-out and collects the atoms it feeds.
CDB_ATOM_OTERM* primary_oterm_of(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_OTERM* oterm = atom->get_primary_oterm();
  if (!oterm) KINTERNAL_ERROR("oterm != NULL");
  return oterm;
}

// An output term's name; a term without a name of its own carries its atom's.
std::string oterm_name(CDB_ATOM_OTERM const* oterm) {
  std::string name = oterm->get_string_hpath();
  return name.empty() ? oterm->get_atom()->get_string_hpath() : name;
}

// A missing terminal has no name to give, so the atom's primary output stands in for it. An HSSI
// reference clock divider goes by its primary output whichever output was checked.
std::string output_check_name(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm) {
  if (!oterm || atom->is_hssi_refclk_divider()) return oterm_name(primary_oterm_of(atom));
  return oterm_name(oterm);
}

// Bits of a port the atom's port map lists are named by the port alone.
std::string input_port_name(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE type, unsigned short index,
                            bool with_bit) {
  std::string name = CDB_ATOM_NODE::static_get_input_port_string(atom->get_atom_type(), type);
  // For index 3 the name ends in [3], but only when the caller asks for the bit and the atom's
  // port map has no entry for the type.
  if (with_bit && atom->get_port_map_index(type) == CDB_ATOM_NODE::NO_PORT) {
    name += '[';
    name += std::to_string(index);
    name += ']';
  }
  return name;
}

std::string output_port_name(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE type) {
  return CDB_ATOM_NODE::static_get_output_port_string(atom->get_atom_type(), type);
}

// The constant has to match the port's own default: VCC on a port that defaults to ground still
// counts as a real connection.
bool is_tied_to_default_level(CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const* iterm, DB_INPUT_PORT_TYPE type) {
  return (iterm->is_logical_vcc() && atom->port_defaults_to_vcc(type)) ||
         (iterm->is_logical_gnd() && atom->port_defaults_to_gnd(type));
}

bool is_connected_input(CDB_ATOM_ITERM const* iterm) { return iterm && iterm->is_connected(false); }

bool is_connected_output(CDB_ATOM_OTERM const* oterm) { return cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN); }

// The width comes from the atom's primitive type, not from its terminals, so a bus check also
// visits bits for which the atom returns no terminal.
unsigned short input_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE type) {
  return static_cast<unsigned short>(
      WYS_INFO::get_input_port_map_value(atom->get_wysiwyg_type(), type, PORT_MAP_PHYS_IMPL).size);
}

unsigned short output_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE type) {
  return static_cast<unsigned short>(
      WYS_INFO::get_output_port_map_value(atom->get_wysiwyg_type(), type, PORT_MAP_PHYS_IMPL).size);
}

// Takes ownership of the warning. The location has to be added before post, and the message is
// deleted when the function returns.
void post_warning(MSG_POST* warning, CDB_ATOM_NODE const* atom) {
  std::unique_ptr<MSG_POST> const owned(warning);
  cdb_add_msg_location(warning, atom, false);
  warning->post();
}

}  // namespace

// The primary output is fetched before the choice is made, so an atom without one is an internal
// error even when its own path would be used. Here a reference clock divider goes by its atom
// path, unlike in output_check_name.
std::string CUT_ATOM_LEGALITY_VISITOR_CORE::input_check_atom_name(CDB_ATOM_NODE const* atom, bool name_by_output) const {
  CDB_ATOM_OTERM const* primary = primary_oterm_of(atom);
  if (name_by_output && !atom->is_hssi_refclk_divider()) return oterm_name(primary);
  return atom->get_string_hpath();
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::check_extra_input_port(CDB_ATOM_NODE* atom, char const* reason, DB_INPUT_PORT_TYPE type,
                                                    unsigned short index, bool name_bus_bit, bool is_error,
                                                    bool name_by_output, bool allow_default_constant) {
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(type, index);
  if (!is_connected_input(iterm)) return;
  // With allow_default_constant, a terminal tied to the level the port defaults to is treated like
  // an unconnected one.
  if (allow_default_constant && is_tied_to_default_level(atom, iterm, type)) return;
  std::string const name = input_check_atom_name(atom, name_by_output);
  std::string const port = input_port_name(atom, type, index, name_bus_bit);
  if (is_error) {
    report_error(MSG_CUT::E::CUT_ATOM_PORT_CANNOT_BE_CONNECTED(name, port, reason), atom);
  } else {
    post_warning(MSG_CUT::W::CUT_ATOM_PORT_SHOULD_NOT_BE_CONNECTED(name, port, reason), atom);
  }
}

// With per_bit, messages name the bit and the loop goes on after an error; without it, they name
// the port alone, so one error is enough. Ties to the default level are accepted for each bit.
void CUT_ATOM_LEGALITY_VISITOR_CORE::check_extra_bus_input_port(CDB_ATOM_NODE* atom, char const* reason,
                                                        DB_INPUT_PORT_TYPE type, unsigned short end,
                                                        unsigned short start, bool per_bit, bool is_error,
                                                        bool name_by_output) {
  // An end of 0 stands for the full port width: start 2 on a port 8 wide checks bits 2 to 7.
  if (end == 0) end = input_width(atom, type);
  for (unsigned short i = start; i < end; ++i) {
    check_extra_input_port(atom, reason, type, i, per_bit, is_error, name_by_output, true);
    // m_is_legal belongs to the visitor and not to this loop, so an error left by an earlier check
    // also ends it after one bit.
    if (!per_bit && !m_is_legal) return;
  }
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::check_required_input_port(CDB_ATOM_NODE* atom, char const* reason,
                                                       DB_INPUT_PORT_TYPE type, unsigned short index,
                                                       bool name_by_output, bool constant_is_unconnected) {
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(type, index);
  // The null test inside is_connected_input comes first, so the terminal is only dereferenced when
  // it exists. With constant_is_unconnected, a terminal tied to VCC or ground fails just as an
  // open one does.
  if (is_connected_input(iterm) && !(constant_is_unconnected && iterm->is_vcc_or_gnd())) return;
  report_error(MSG_CUT::E::CUT_ATOM_PORT_MUST_BE_CONNECTED(CUT_UTIL::get_marketing_name(atom),
                                                           input_check_atom_name(atom, name_by_output),
                                                           input_port_name(atom, type, index, true), reason),
               atom);
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::check_required_bus_input_port(CDB_ATOM_NODE* atom, char const* reason,
                                                           DB_INPUT_PORT_TYPE type, unsigned short end,
                                                           unsigned short start, bool per_bit,
                                                           bool constant_is_unconnected) {
  // As in the extra-port form, 0 selects the full width; a start at or beyond end checks nothing.
  if (end == 0) end = input_width(atom, type);
  for (unsigned short i = start; i < end; ++i) {
    check_required_input_port(atom, reason, type, i, per_bit, constant_is_unconnected);
    if (!per_bit && !m_is_legal) return;
  }
}

// The message names the port without a bit, so the failing index does not show in it.
void CUT_ATOM_LEGALITY_VISITOR_CORE::check_extra_output_port(CDB_ATOM_NODE* atom, char const* reason,
                                                     DB_OUTPUT_PORT_TYPE type, unsigned short index) {
  CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(type, index);
  if (!is_connected_output(oterm)) return;
  report_error(MSG_CUT::E::CUT_ATOM_PORT_CANNOT_BE_CONNECTED(output_check_name(atom, oterm),
                                                             output_port_name(atom, type), reason),
               atom);
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::check_extra_bus_output_port(CDB_ATOM_NODE* atom, char const* reason,
                                                         DB_OUTPUT_PORT_TYPE type, unsigned short end,
                                                         unsigned short start) {
  // Both bounds must be 0 to select the full width. Unlike in the input forms, a nonzero start
  // with an end of 0 leaves an empty range.
  if (end == 0 && start == 0) end = output_width(atom, type);
  for (unsigned short i = start; i < end; ++i) {
    check_extra_output_port(atom, reason, type, i);
    // Further bits would repeat the same port name, so the loop ends once the visitor is illegal.
    if (!m_is_legal) return;
  }
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::check_required_output_port(CDB_ATOM_NODE* atom, char const* reason,
                                                        DB_OUTPUT_PORT_TYPE type, unsigned short index) {
  CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(type, index);
  if (is_connected_output(oterm)) return;
  // The terminal may be null here, in which case output_check_name falls back to the primary
  // output.
  report_error(MSG_CUT::E::CUT_ATOM_PORT_MUST_BE_CONNECTED(CUT_UTIL::get_marketing_name(atom),
                                                           output_check_name(atom, oterm),
                                                           output_port_name(atom, type), reason),
               atom);
}

// The milder form of check_required_output_port: it posts a warning itself and does not go through
// report_error, and it makes no exception for reference clock dividers when choosing the name.
void CUT_ATOM_LEGALITY_VISITOR_CORE::check_warn_required_output_port(CDB_ATOM_NODE* atom, char const* reason,
                                                             DB_OUTPUT_PORT_TYPE type, unsigned short index) {
  CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(type, index);
  if (is_connected_output(oterm)) return;
  std::string const name = oterm_name(oterm ? oterm : primary_oterm_of(atom));
  std::unique_ptr<MSG_POST> const warning(
      MSG_CUT::W::CUT_ATOM_PORT_SHOULD_BE_CONNECTED(name, output_port_name(atom, type), reason));
  // The message points at the output terminal when there is one and at the whole atom otherwise,
  // which is why post_warning, which takes only an atom, is not used.
  if (oterm) {
    cdb_add_msg_location(warning.get(), oterm, false);
  } else {
    cdb_add_msg_location(warning.get(), atom, false);
  }
  warning->post();
}

// Appends to atom_vec without clearing it. An atom fed through two matching inputs is added twice,
// so a caller that needs distinct atoms must remove duplicates.
void get_atoms_via_atom_oterm_iterm_type(CDB_ATOM_NODE* start_atom, DB_OUTPUT_PORT_TYPE oport,
                                         DB_INPUT_PORT_TYPE iport, CDB_ATOM_BASIC_TYPE basic_type,
                                         std::vector<CDB_ATOM_NODE*>* atom_vec, unsigned short index) {
  if (!start_atom) KINTERNAL_ERROR("start_atom != NULL");
  if (!atom_vec) KINTERNAL_ERROR("atom_vec != NULL");
  // An atom without this output port is not an error; the vector is left as it was.
  if (!start_atom->implements(oport)) return;
  CDB_ATOM_OTERM* oterm = start_atom->get_output_term_by_type(oport, index);
  if (!is_connected_output(oterm)) return;
  // The maximum basic type acts as a wildcard that accepts atoms of every basic type.
  bool const any_basic_type = basic_type == dsym_get_max_cdb_atom_basic_type();
  for (CDB_ATOM_ITERM* fanout : oterm->fanout(CDB_TRAVERSE::FLATTEN)) {
    if (!fanout->is_connected(false) || !fanout->is_used_as(iport)) continue;
    CDB_ATOM_NODE* atom = fanout->get_atom();
    if (!atom) KINTERNAL_ERROR("atom != NULL");
    if (any_basic_type || atom->get_basic_type() == basic_type) atom_vec->push_back(atom);
  }
}
