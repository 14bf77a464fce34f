/*
 * Checks an atom's data ports against their widths and answers questions about a port's width,
 * connections and constants. The legality path walks the basic utility's input table, compares
 * each configured width with the natural width from the pre-adder utility, looks for floating
 * bits, and only then walks the output table. What the error report returns becomes the verdict of
 * the failing check. The static predicates share no state: each starts from one term and goes back
 * to its atom and port type to reach the port's other bits.
 */
#include "cut_mac_common_util.h"

#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_dsp_port_bits.h"
#include "cut_dsp_port_tests_sys.h"
#include "cut_mac_msg_util.h"
#include "cut_mac_preadder_util_sys.h"
#include "msg/msg_internal_error.h"

namespace {

// A null term has width 0; otherwise the term's own atom and port type select the port to measure,
// so a term of any bit gives the same answer.
unsigned used_width(CDB_ATOM_ITERM const* iterm) {
  return iterm ? CUT_MAC_COMMON_UTIL::get_port_width(iterm->get_atom(), iterm->get_port_type()) : 0;
}

// The checks share their signature with synthesis gates but handle atoms alone, which is why the
// calls after this guard pass nullptr for the gate.
void atoms_only(CDB_SGATE_NODE const* sgate) {
  if (sgate) KINTERNAL_ERROR("Unhandled");
}

// Null when there is no term or the term has no source, which bits_share_atom treats as a mismatch
// for bits above 0.
CDB_ATOM_NODE const* source_atom(CDB_ATOM_ITERM const* iterm) {
  CDB_ATOM_OTERM const* source = iterm ? iterm->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  return source ? source->get_atom() : nullptr;
}

// Judges a bit by its first fan-out alone; further fan-outs to other atoms are not looked at.
CDB_ATOM_NODE const* first_fanout_atom(CDB_ATOM_OTERM const* oterm) {
  CDB_ATOM_ITERM const* fanout = oterm ? oterm->get_first_fanout(CDB_TRAVERSE::FLATTEN) : nullptr;
  return fanout ? fanout->get_atom() : nullptr;
}

// Bits 1 to width - 1 of the port have the atom of bit 0; bit 0 without one matches none.
template <class TERM_OF, class ATOM_OF>
bool bits_share_atom(unsigned width, TERM_OF term_of, ATOM_OF atom_of) {
  // With fewer than two bits there is nothing to compare, so the port passes before bit 0 is even
  // looked up.
  if (width < 2) return true;
  CDB_ATOM_NODE const* reference = atom_of(term_of(0));
  for (unsigned bit = 1; bit < width; ++bit) {
    CDB_ATOM_NODE const* atom = atom_of(term_of(static_cast<unsigned short>(bit)));
    // The null test is needed because two bits without an atom would otherwise compare equal. With
    // width 3 and atoms A, A, B the loop passes bit 1 and returns false at bit 2.
    if (!atom || atom != reference) return false;
  }
  return true;
}

}  // namespace

CUT_MAC_COMMON_UTIL::CUT_MAC_COMMON_UTIL(CUT_MAC_UTIL_CLASS_GEN const& gen)
    : m_preadder_util(gen.get_preadder_util_obj()),
      m_basic_util(gen.get_basic_util_obj()),
      m_debug_dump(gen.is_debug_dump()) {}

CUT_MAC_COMMON_UTIL::~CUT_MAC_COMMON_UTIL() {
  // The explicit resets fix the order; left to the language, members go in reverse of their
  // declaration and the basic utility would be destroyed first.
  m_preadder_util.reset();
  m_basic_util.reset();
}

bool CUT_MAC_COMMON_UTIL::is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  atoms_only(sgate);
  return input_port_check(atom, nullptr) && output_port_check(atom, nullptr);
}

void CUT_MAC_COMMON_UTIL::process_error_msg(MSG_E* error) const { get_basic_util()->process_error_msg(error); }

bool CUT_MAC_COMMON_UTIL::input_port_check(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  atoms_only(sgate);
  std::vector<CUT_MAC_IPORT_TO_CGA_WIDTH_PARAM_ELEMENT> const table = m_basic_util->get_iport_to_wdith_param_tbl();
  bool legal = true;
  for (std::size_t i = 0; legal && i < table.size(); ++i) {
    DB_INPUT_PORT_TYPE const port = table[i].port;
    unsigned const natural = m_preadder_util->get_input_port_natural_width(atom, nullptr, port);
    // A natural width of 0 takes the port out of the check. This comes before the parameter test,
    // so a row without a width parameter is an internal error only when its port has a natural
    // width.
    if (natural == 0) continue;
    if (table[i].width_param == CGA_UINT_DATA_MAX)
      KINTERNAL_ERROR("(m_basic_util->get_iport_to_wdith_param_tbl())[i].width_param != CGA_UINT_DATA_MAX");
    unsigned const width = m_basic_util->get_input_port_width(atom, nullptr, port);
    // Equality passes: a natural width of 18 accepts a configured 18, while 19 is reported and the
    // floating-bit check is skipped for that port.
    if (natural < width) {
      legal = cut_mac_report_error(*get_basic_util(), atom,
                                   MSG_CUT::E::CUT_MAC_INPUT_LARGER_THAN_NATURAL_WIDTH(
                                       cut_mac_atom_name(atom), cut_mac_input_port_name(atom, port),
                                       static_cast<int>(width), static_cast<int>(natural)));
      continue;
    }
    // Reached only when the width fits, so the bits tested all lie within the natural width.
    legal = no_floating_bit(atom, port, width);
  }
  return legal;
}

bool CUT_MAC_COMMON_UTIL::no_floating_bit(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned width) const {
  bool none = true;
  // The loop goes on after a floating bit so that each one is named: width 4 with bits 1 and 3
  // unconnected gives two reports. A later connected bit does not restore the result.
  for (unsigned bit = 0; bit < width; ++bit) {
    if (cdb_is_connected(atom->get_input_term_by_type(port, static_cast<unsigned short>(bit)), false)) continue;
    none = cut_mac_report_error(*get_basic_util(), atom,
                                MSG_CUT::E::CUT_MAC_DATA_IN_FLOATING_BIT(cut_mac_atom_name(atom),
                                                                         cut_mac_input_port_name(atom, port),
                                                                         static_cast<int>(bit)));
  }
  return none;
}

bool CUT_MAC_COMMON_UTIL::output_port_check(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  atoms_only(sgate);
  for (CUT_MAC_OPORT_TO_CGA_WIDTH_PARAM_ELEMENT const& row : m_basic_util->get_oport_to_wdith_param_tbl()) {
    // Here a row without a width parameter is simply skipped, whereas the input check treats it as
    // an internal error once the port has a natural width.
    if (row.width_param == CGA_UINT_DATA_MAX) continue;
    unsigned const width = m_basic_util->get_output_port_width(atom, nullptr, row.port);
    // A missing output term is an internal inconsistency, not a message to the user, so this check
    // has no false result.
    for (unsigned bit = 0; bit < width; ++bit)
      if (!atom->get_output_term_by_type(row.port, static_cast<unsigned short>(bit))) KINTERNAL_ERROR("oterm != 0");
  }
  return true;
}

unsigned CUT_MAC_COMMON_UTIL::get_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return CUT_MAC_DU_BASIC_UTIL::get_port_width(atom, port);
}

unsigned CUT_MAC_COMMON_UTIL::get_port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return CUT_DSP_PORT_TESTS::get_port_width(atom, port);
}

unsigned CUT_MAC_COMMON_UTIL::get_port_number_of_fanout(CDB_ATOM_OTERM const* oterm) {
  return static_cast<unsigned>(CUT_DSP_PORT_TESTS::get_port_number_of_fanout(oterm));
}

bool CUT_MAC_COMMON_UTIL::port_is_connected(CDB_ATOM_ITERM const* iterm, int bit) {
  return CUT_MAC_DU_BASIC_UTIL::port_is_connected(iterm, bit);
}

bool CUT_MAC_COMMON_UTIL::port_is_connected(CDB_ATOM_OTERM const* oterm, int bit) {
  return CUT_DSP_PORT_TESTS::port_is_connected(oterm, bit);
}

bool CUT_MAC_COMMON_UTIL::port_is_vcc(CDB_ATOM_ITERM const* iterm, int bit) {
  return cut_dsp_port_bits::every_connected_bit(iterm, used_width(iterm), bit,
                                                [](CDB_ATOM_ITERM const* term) { return term->is_logical_vcc(); });
}

bool CUT_MAC_COMMON_UTIL::port_is_gnd(CDB_ATOM_ITERM const* iterm, int bit) {
  return cut_dsp_port_bits::every_connected_bit(iterm, used_width(iterm), bit,
                                                [](CDB_ATOM_ITERM const* term) { return term->is_logical_gnd(); });
}

bool CUT_MAC_COMMON_UTIL::port_is_constant(CDB_ATOM_ITERM const* iterm, int bit) {
  return CUT_MAC_DU_BASIC_UTIL::port_is_constant(iterm, bit);
}

bool CUT_MAC_COMMON_UTIL::port_terms_connect_single_atom(CDB_ATOM_ITERM const* iterm) {
  // A null term fails, while a real term on a port with fewer than two used bits passes.
  if (!iterm) return false;
  CDB_ATOM_NODE const* atom = iterm->get_atom();
  DB_INPUT_PORT_TYPE const port = iterm->get_port_type();
  return bits_share_atom(
      used_width(iterm), [&](unsigned short bit) { return atom->get_input_term_by_type(port, bit); }, source_atom);
}

bool CUT_MAC_COMMON_UTIL::port_terms_connect_single_atom(CDB_ATOM_OTERM const* oterm) {
  if (!oterm) return false;
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  // The port is taken from the term's usage, and the same value must serve both the width and the
  // lookup of each bit.
  DB_OUTPUT_PORT_TYPE const port = oterm->get_any_usage_as();
  return bits_share_atom(
      get_port_width(atom, port), [&](unsigned short bit) { return atom->get_output_term_by_type(port, bit); },
      first_fanout_atom);
}
