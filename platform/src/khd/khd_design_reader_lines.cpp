// The netlist's lines: each cut, parsed and built in file order, so the atoms, the
// fan-out order and the messages follow the file. A line is parsed by the thread that
// builds it, into a document its cache still holds: handing lines to other threads to
// parse ahead was measured slower, since building then reads every document from
// another core's cache, and parsing is a small share of the load.
#include "khd_design_reader.h"

namespace khd_reader {

// The next non-blank line from where cutting stands, parsed; false at the text's end.
// The text of a line stays readable behind it (the next lines or the buffer's zero
// padding), as the parser needs.
bool DESIGN_READER::cut(PARSED_LINE& line) {
  while (m_cut < m_text.size()) {
    std::size_t const end = m_text.find('\n', m_cut);
    std::size_t const stop = end == std::string_view::npos ? m_text.size() : end;
    line.text = m_text.substr(m_cut, stop - m_cut);
    line.complete = end != std::string_view::npos;
    line.next = m_cut = line.complete ? end + 1 : m_text.size();
    line.number = ++m_cut_line;
    if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
    if (line.text.find_first_not_of(" \t") == std::string_view::npos) continue;
    line.error = m_parser.parse(line.text.data(), line.text.size(), false).get(line.value);
    return true;
  }
  return false;
}

void DESIGN_READER::build(PARSED_LINE const& line) {
  m_line = line.number;
  m_position = line.next;
  m_line_complete = line.complete;
  release_read_text();
  object record;
  std::string_view kind;
  m_netlist_ok = (line.error ? malformed(line.text, line.error) : as_record(line.value, record, kind)) &&
                 netlist_record(record, kind);
  m_netlist_done = !m_netlist_ok || m_ended;
}

// Atom records, then constraint records, then the end record and nothing after it.
bool DESIGN_READER::netlist_record(object record, std::string_view kind) {
  if (kind == khd_member::ATOM && !m_constraints_begun) return atom(record);
  if (kind == khd_member::CONSTRAINTS) {
    m_constraints_begun = true;
    std::string reason;
    return khd_format::read_constraint_record(record, m_state->get_atom_netlist(), m_atoms, reason) || fail(reason);
  }
  if (kind != khd_member::END) return fail("expected an \"atom\" or \"end\" record, found \"" + std::string(kind) + "\"");
  m_ended = true;
  return end(record);
}

bool DESIGN_READER::netlist_lines() {
  m_cut = m_position;
  m_cut_line = m_line;
  PARSED_LINE line;
  while (!m_netlist_done && cut(line)) build(line);
  if (!m_netlist_ok) return false;
  if (m_ended) return true;
  m_position = m_cut;
  m_line = m_cut_line;
  return truncated();
}

}  // namespace khd_reader
