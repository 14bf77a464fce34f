// The clock-source comparison of the LUT-RAM checks.
#include "cut_clock_sources.h"

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cga/cga_interface.h"
#include "cut_cga_util_sys.h"
#include "dev/dev_enums.h"
#include "msg_helpers_sys.h"

namespace {

CDB_ATOM_OTERM* source_of(CDB_ATOM_ITERM const* term) { return term->get_source(CDB_TRAVERSE::FLATTEN); }

// Returns false so that a caller can write `condition || differ(reason)`: the reason goes out just
// when the condition fails, and the expression is then the answer.
bool differ(char const* reason) {
  msg_vdebug_impl(2, "%s", reason);
  return false;
}

// The clock input of a clock buffer (71) or of a sector-level clock gate (3622).
CDB_ATOM_ITERM const* buffer_input(CDB_ATOM_NODE const* buffer, DB_INPUT_PORT_TYPE port) {
  return buffer->get_input_term_by_type(port, 0);
}

CDB_ATOM_OTERM* source_or_null(CDB_ATOM_ITERM const* term) { return term ? source_of(term) : nullptr; }

// The two buffers' clock inputs have the same source and polarity.
bool inputs_match(CDB_ATOM_ITERM const* x, CDB_ATOM_ITERM const* y) {
  // Two absent terms match, since both sources are null and both polarities count as false. An
  // absent term also matches a present one that is not inverted and has no source.
  return source_or_null(x) == source_or_null(y) && (x && x->is_inverted()) == (y && y->is_inverted());
}

// A buffer's clock input is fed by the other terminal's source with that terminal's polarity.
bool buffer_fed_by(CDB_ATOM_NODE const* buffer, CDB_ATOM_OTERM const* source, CDB_ATOM_ITERM const* term) {
  CDB_ATOM_ITERM const* input = buffer_input(buffer, DB_IN_CLK);
  return source_or_null(input) == source && input && input->is_inverted() == term->is_inverted();
}

}  // namespace

bool cut_is_sector_level_clock_gate_atom(CDB_ATOM_NODE const* atom) {
  if (atom->get_device_element().number != DEV_ELEMENT_SECTOR_CLOCK_GATE) return false;
  int enable_type = 0;
  cut_get_cga()->get_enum_data(atom, CGA_ENUM_ENABLE_TYPE, &enable_type);
  return enable_type == 0;
}

bool cut_clock_sources_are_the_same(CDB_ATOM_ITERM const* a, CDB_ATOM_ITERM const* b) {
  if (!a || !b)
    return differ("*** If either clock iterm is not connected, obviously they are not having same clock source");
  CDB_ATOM_OTERM* const sa = source_of(a);
  CDB_ATOM_OTERM* const sb = source_of(b);
  bool const same_polarity = a->is_inverted() == b->is_inverted();
  // One source for both settles the answer: the polarities must agree, except that two null
  // sources match whatever their polarity.
  if (sa == sb) return same_polarity || !sa || differ("***Same direct source, different polarity");
  // Tested before the look through buffers, so from here on the two terminals have the same
  // polarity and buffer_fed_by may compare the buffer's input with either of them.
  if (!same_polarity) return differ("***Different direct source, different polarity");
  // Past this line both sources exist, so their atoms can be asked.
  if (!sa || !sb) return differ("***One const source, one non-const source");
  CDB_ATOM_NODE const* const atom_a = sa->get_atom();
  CDB_ATOM_NODE const* const atom_b = sb->get_atom();
  bool const buffer_a = atom_a->is_clkbuf();
  bool const buffer_b = atom_b->is_clkbuf();
  if (buffer_a && buffer_b)
    return inputs_match(buffer_input(atom_a, DB_IN_CLK), buffer_input(atom_b, DB_IN_CLK)) ||
           differ("***Both clkbufs, different clkbuf source or polarity");
  if (buffer_a) return buffer_fed_by(atom_a, sb, b) || differ("***Different clkbuf source and direct source");
  if (buffer_b) return buffer_fed_by(atom_b, sa, a) || differ("***Different clkbuf source and direct source");
  // Reached when neither atom is a clock buffer. Two gates match by their own clock inputs; a gate
  // against another kind of atom falls through to the last line as different.
  if (cut_is_sector_level_clock_gate_atom(atom_a) && cut_is_sector_level_clock_gate_atom(atom_b))
    return inputs_match(buffer_input(atom_a, DB_IPORT_3622), buffer_input(atom_b, DB_IPORT_3622)) ||
           differ("***Both slclkgate, different clkbuf source or polarity");
  return differ("***Different non-clkbuf sources");
}
