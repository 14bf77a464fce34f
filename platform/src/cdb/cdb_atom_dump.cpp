// The text dump of one atom, for debug output and test failures.
#include <ostream>
#include <sstream>

#include "cdb/cdb_atom_node.h"
#include "dsym/dsym.h"

namespace {

// The atom must not be null: its id and path are read unchecked.
void write_atom_ref(std::ostream& out, CDB_ATOM_NODE const* atom) {
  out << atom->get_id() << " \"" << atom->get_string_hpath() << '"';
}

void write_iterm(std::ostream& out, CDB_ATOM_ITERM const& term) {
  out << "  in " << dsym_enum_to_string(term.get_port_type()) << '[' << term.get_port_index() << ']';
  // The raw source goes first, and a constant is looked at only when there is none. A term with
  // neither prints just its port.
  if (CDB_ATOM_OTERM const* source = term.get_source(CDB_TRAVERSE::RAW)) {
    out << " <- ";
    write_atom_ref(out, source->get_atom());
    out << ' ' << dsym_enum_to_string(source->get_port_type()) << '[' << source->get_port_index() << ']';
  } else if (term.is_tied_to_constant()) {
    out << (term.is_logical_vcc() ? " vcc" : " gnd");
  }
  // A constant is already printed as vcc or gnd, so the inversion mark is kept for other terms.
  if (term.is_inverted() && !term.is_vcc_or_gnd()) out << " inverted";
  if (term.get_any_usage_as() != term.get_port_type()) out << " as " << dsym_enum_to_string(term.get_any_usage_as());
  out << '\n';
}

void write_oterm(std::ostream& out, CDB_ATOM_OTERM const& term, bool primary) {
  out << "  out " << dsym_enum_to_string(term.get_port_type()) << '[' << term.get_port_index() << "] id "
      << term.get_id();
  if (primary) out << " primary";
  char const* separator = " ->";
  // The arrow goes before the first load and a comma before each later one: loads on atoms 7 and 9
  // give " -> 7 P[0], 9 P[1]" for a port P. Without loads there is no arrow.
  for (CDB_ATOM_ITERM const* sink = term.get_first_raw_fanout(); sink; sink = sink->get_next_raw_fanout()) {
    out << separator << ' ' << sink->get_atom()->get_id() << ' ' << dsym_enum_to_string(sink->get_port_type())
        << '[' << sink->get_port_index() << ']';
    separator = ",";
  }
  out << '\n';
}

}  // namespace

void CDB_ATOM_NODE::dump(std::ostream& out) const {
  out << "atom ";
  write_atom_ref(out, this);
  out << ' ' << get_type_info().enum_name << (is_wysiwyg() ? " (WYSIWYG)" : "") << '\n';
  for (unsigned slot = 0; slot < m_num_iterms; ++slot) {
    // Empty slots are skipped without a line.
    if (CDB_ATOM_ITERM const* term = get_iterm_slot(slot)) write_iterm(out, *term);
  }
  CDB_ATOM_OTERM const* primary = get_primary_oterm();
  for (unsigned slot = 0; slot < m_num_oterms; ++slot) {
    // The primary output is recognised by address; if it is null, no line gets the mark, as the
    // terms compared are not null.
    if (CDB_ATOM_OTERM const* term = get_oterm_slot(slot)) write_oterm(out, *term, term == primary);
  }
}

std::string CDB_ATOM_NODE::dump() const {
  std::ostringstream out;
  dump(out);
  return out.str();
}
