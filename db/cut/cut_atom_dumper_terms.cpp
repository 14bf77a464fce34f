// The text dumper's term listings of an atom: its inputs with what drives them and its
// outputs with their fan-out, and in test mode their lines in the term lists.
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_pll_enums.h"
#include "cdb_atom_node_sys.h"
#include "cut_atom_dumper_impl.h"
#include "cut_atom_message_name.h"
#include "cut_atom_util_sys.h"
#include "cut_msgs.h"
#include "cut_util_sys.h"
#include "dsym/dsym.h"
#include "hdb/hdb_instance_name.h"
#include "ktl/ktl_enum_translator.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"

namespace {

// The delay-chain type the input listing reports.
constexpr int l_listed_delay_chain = CDB_PIN_DELAY_CHAIN_LAST;

// A null atom is stopped here as an internal error, before either listing dereferences it to walk
// its terms.
void check_listed(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
}

// Gives the same fallback to atoms and terms, in the dump and in the term lists, so a missing
// instance name is never dereferenced.
std::string path_of(HDB_INSTANCE_NAME const* name) { return name ? name->get_short_hpath() : "NO NAME"; }

// A black box's term is named by the port atom that stands for it. A design file may
// keep a box term without one (its port gone): it is named by its port type, with a
// warning.
CDB_ATOM_BOUNDARY_PORT const* box_port(CDB_ATOM_NODE const& atom, auto const* term) {
  // Callers test is_blackbox() first, so a null here means the atom contradicts its own type and
  // is an internal error, unlike a missing port atom, which only warns.
  CDB_ATOM_BLACKBOX const* box = atom.as_blackbox();
  if (!box) KINTERNAL_ERROR("blackbox");
  CDB_ATOM_BOUNDARY_PORT const* port = box->get_port_atom(term);
  if (!port) {
    std::unique_ptr<MSG_W> const warning(MSG_CUT::W::CUT_DUMP_BOX_TERM_WITHOUT_PORT(
        cut_atom_message_name(&atom), dsym_enum_to_string(term->get_port_type())));
    warning->post();
  }
  // Null is a valid result: both callers then fall through to the static name for the term's port
  // type.
  return port;
}

std::string input_port_name(CDB_ATOM_NODE const& atom, CDB_ATOM_ITERM const& iterm) {
  if (atom.is_blackbox())
    if (CDB_ATOM_BOUNDARY_PORT const* port = box_port(atom, &iterm)) return port->get_port_name();
  return CDB_ATOM_NODE::static_get_input_port_string(atom.get_atom_type(), iterm.get_port_type());
}

std::string output_port_name(CDB_ATOM_NODE const& atom, CDB_ATOM_OTERM const& oterm) {
  // Tested before the black box case, so a dynamic atom is named by its port symbol without a port
  // atom lookup or its warning.
  if (atom.is_dynamic()) return oterm.get_port_symbol().cname();
  if (atom.is_blackbox())
    if (CDB_ATOM_BOUNDARY_PORT const* port = box_port(atom, &oterm)) return port->get_port_name();
  return CDB_ATOM_NODE::static_get_output_port_string(atom.get_atom_type(), oterm.get_port_type());
}

// Only the term lists of a netlist dump (open while it runs) get lines, and only for
// logic cells, registers and pins.
bool writes_test_lines(std::FILE* file, CDB_ATOM_NODE const& atom) {
  return file && (atom.is_lcell_comb() || atom.is_ff() || atom.is_pin());
}

// The tests run from strongest to weakest: a user's chain hides the physical one. User index 3
// with physical index 5 gives "CONNECTED,USER,3"; without the user's it gives "CONNECTED,PHYS,5";
// with neither, "CONNECTED,NONE".
std::string delay_chain_text(CDB_ATOM_ITERM const& iterm) {
  if (!iterm.is_connected_to_delay_chain(l_listed_delay_chain)) return "UNCONNECTED";
  if (iterm.has_user_delay_chain(l_listed_delay_chain))
    return "CONNECTED,USER," + std::to_string(iterm.get_user_delay_chain_index(l_listed_delay_chain));
  if (iterm.use_delay_chain(l_listed_delay_chain))
    return "CONNECTED,PHYS," + std::to_string(iterm.get_delay_chain_index(l_listed_delay_chain));
  return "CONNECTED,NONE";
}

char const* global_type_name(CDB_ATOM_ITERM const& iterm) {
  char const* name = ktl_get_translator<CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM>().get_debug_string(iterm.get_global_type());
  // The result goes straight into a stream, which must not be given a null char pointer, so an
  // untranslated type prints as nothing.
  return name ? name : "";
}

// " (Pin)", " (Reg. Mcell)" or " (Comb. Mcell)" and the source atom's id.
std::string mcell_source_marks(CDB_ATOM_ITERM const& iterm) {
  CDB_ATOM_OTERM const* source = iterm.get_source_flatten_w_virtual();
  if (!source) KINTERNAL_ERROR("oterm != 0");
  CDB_ATOM_NODE const* atom = source->get_atom();
  // The pin test comes first, so a pin's registered output is still marked as a pin. A registered
  // output of non-pin atom 42 gives " (Reg. Mcell) (ID: 42)".
  char const* kind = atom->is_pin() ? " (Pin)" : source->is_registered() ? " (Reg. Mcell)" : " (Comb. Mcell)";
  return kind + std::string(" (ID: ") + std::to_string(atom->get_id()) + ")";
}

}  // namespace

void CUT_ATOM_DUMPER_OLD_IMPL::dump_atom_ports(std::ostream& out, CDB_ATOM_NODE const* atom) const {
  dump_atom_inputs(out, atom);
  dump_atom_outputs(out, atom);
  out << "\n";
}

void CUT_ATOM_DUMPER_OLD_IMPL::dump_atom_inputs(std::ostream& out, CDB_ATOM_NODE const* atom) const {
  check_listed(atom);
  out << "\tINPUTS (Driven By):\n";
  unsigned index = 0;
  // The index counts each term, connected or not; dump_dependencies numbers terms the same way, so
  // its lines can be matched to this listing.
  for (CDB_ATOM_ITERM const* iterm : atom->iterms()) dump_input(out, *atom, *iterm, index++);
}

void CUT_ATOM_DUMPER_OLD_IMPL::dump_input(std::ostream& out, CDB_ATOM_NODE const& atom, CDB_ATOM_ITERM const& iterm,
                                          unsigned index) const {
  std::string const port = input_port_name(atom, iterm);
  out << "\t\t" << index << ": [" << port << "]\t";
  std::string listed;  // the driver as the term list names it
  if (!iterm.is_connected(true)) {
    out << "DISCONNECTED";
    listed = "--discon--";
  } else {
    // A constant's driver is not looked up, since source_name raises an internal error when the
    // source it needs is missing; dump_connected_input prints VCC or GND without reading the empty
    // text.
    std::string const source = iterm.is_vcc_or_gnd() ? std::string() : source_name(iterm);
    dump_connected_input(out, atom, iterm, source);
    listed = iterm.is_vcc_or_gnd() ? "--const--" : source;
  }
  if (iterm.is_virtual()) out << "\t(VIRTUAL)";
  out << "\n";
  // The term list holds less than the dump: a driver printed as "!(x)" is listed as plain "x", and
  // VCC and GND both become "--const--".
  if (writes_test_lines(test_file_i, atom))
    std::fprintf(test_file_i, "%s  %i  %s  %s\n", path_of(atom.get_instance_name()).c_str(), static_cast<int>(index),
                 port.c_str(), listed.c_str());
}

void CUT_ATOM_DUMPER_OLD_IMPL::dump_connected_input(std::ostream& out, CDB_ATOM_NODE const& atom,
                                                    CDB_ATOM_ITERM const& iterm, std::string const& source) const {
  // "~ " marks an input whose usage the atom does not implement; black boxes are never asked. Both
  // marks are two characters wide, which keeps the names aligned.
  bool const accepted = atom.is_blackbox() || atom.implements(iterm.get_any_usage_as());
  out << (accepted ? "  " : "~ ");
  bool const constant = iterm.is_vcc_or_gnd();
  // A constant term is read as VCC unless inverted, so its inversion shows as GND and not as
  // "!(VCC)".
  if (constant) out << (iterm.is_inverted() ? "GND" : "VCC");
  else if (iterm.is_inverted()) out << "!(" << source << ")";
  else out << source;
  out << "\tLIT INDEX " << iterm.get_port_index(atom) << "\tGLOBAL:" << global_type_name(iterm)
      << "\tDELAY_CHAIN:" << delay_chain_text(iterm);
  if (m_options.dump_with_vlrg) {
    // The flattened source may be missing here and the mark is then left out, whereas
    // mcell_source_marks treats the same lack as an internal error.
    CDB_ATOM_OTERM const* flat = iterm.get_source_flatten_w_virtual();
    if (flat && CUT_ATOM_UTIL::is_vlrg_marked_reg(flat->get_atom())) out << " -- VLRG driven";
  }
  // There is no util when the dumper was made without a chip entry, so this mark needs the null
  // test.
  if (util() && util()->is_special_iterm_for_asm(&iterm)) out << " -- Special";
  if (!constant && iterm.is_used_as(DB_IPORT_MCELL_SOURCE)) out << mcell_source_marks(iterm);
}

// Debug names take precedence over eco names, and those over paths. With debug names, a raw source
// n_12 whose flattened source is n_7 prints as "n_7[ LOCAL = n_12]"; when the two are the same
// term, or there is no flattened one, just "n_12".
std::string CUT_ATOM_DUMPER_OLD_IMPL::source_name(CDB_ATOM_ITERM const& iterm) const {
  CDB_ATOM_OTERM const* local = iterm.get_source(CDB_TRAVERSE::RAW);
  CDB_ATOM_OTERM const* flat = iterm.get_source_flatten_w_virtual();
  if (m_options.use_debug_name) {
    if (!local) KINTERNAL_ERROR("oterm != 0");
    if (!flat || flat == local) return get_debug_name(*local);
    return get_debug_name(*flat) + "[ LOCAL = " + get_debug_name(*local) + "]";
  }
  if (m_options.use_eco_debug_name) {
    if (!flat) KINTERNAL_ERROR("oterm != 0");
    return get_eco_debug_name(*flat);
  }
  if (!local) KINTERNAL_ERROR("oterm != 0");
  // The flattened driver is used only if the option is on and one exists; otherwise the raw source
  // gives the path.
  CDB_ATOM_OTERM const* named = m_options.traverse_through_blackboxes_for_iterms && flat ? flat : local;
  return path_of(named->get_instance_name());
}

// Keeps the precedence of source_name, so that an output carries the same style of name here as
// where it drives an input.
std::string CUT_ATOM_DUMPER_OLD_IMPL::oterm_name(CDB_ATOM_OTERM const& oterm) const {
  if (m_options.use_debug_name) return get_debug_name(oterm);
  if (m_options.use_eco_debug_name) return get_eco_debug_name(oterm);
  return path_of(oterm.get_instance_name());
}

void CUT_ATOM_DUMPER_OLD_IMPL::dump_atom_outputs(std::ostream& out, CDB_ATOM_NODE const* atom) const {
  check_listed(atom);
  out << "\tOUTPUTS (Int. Connections):\n";
  bool const local_only = dump_atom_netlist_local_only();
  std::string const atom_path = path_of(atom->get_instance_name());
  unsigned index = 0;
  for (CDB_ATOM_OTERM const* oterm : atom->oterms()) {
    std::string const name = oterm_name(*oterm);
    // In local-only mode the flattened count is not even computed; the local count on the same
    // line is printed either way.
    std::string const fanouts = local_only ? "N/A" : std::to_string(oterm->count_fanouts(CDB_TRAVERSE::FLATTEN));
    out << "\t\t" << index << ": [" << output_port_name(*atom, *oterm) << "]\t" << name << "\tLIT INDEX "
        << oterm->get_port_index() << " FANOUTS " << fanouts << " (LOCAL FANOUTS "
        << oterm->get_number_of_local_fanouts(true) << ")";
    if (oterm->is_registered()) out << " REGED" << (oterm->has_registered_inversion() ? " INV" : " POS");
    if (oterm->is_virtual()) out << "\t(VIRTUAL)";
    out << "\n";
    // Runs after the output's line has ended, so the dependency lines stand indented beneath the
    // output they belong to.
    if (m_options.dump_dependency && atom->is_lcell_comb()) dump_dependencies(out, *atom, *oterm);
    if (writes_test_lines(test_file_o, *atom))
      std::fprintf(test_file_o, "%s  %i  %s\n", atom_path.c_str(), static_cast<int>(index), name.c_str());
    ++index;
  }
}

void CUT_ATOM_DUMPER_OLD_IMPL::dump_dependencies(std::ostream& out, CDB_ATOM_NODE const& atom,
                                                 CDB_ATOM_OTERM const& oterm) const {
  unsigned index = 0;
  for (CDB_ATOM_ITERM const* iterm : atom.iterms()) {
    if (iterm->is_connected(true) &&
        atom.does_oterm_depend_on_iport(&oterm, iterm->get_port_type(), iterm->get_port_index(atom)))
      out << "\t\t\tDepends on Iterm " << index << "\n";
    // Advances past skipped terms too: if inputs 0 and 2 matter and 1 is disconnected, the lines
    // name 0 and 2, as in the input listing.
    ++index;
  }
}
