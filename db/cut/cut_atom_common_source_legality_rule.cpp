// Common-source legality rules: several connections that must meet in one atom.
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cut_atom_legality_impl_sys.h"
#include "cut_atom_legality_rule_msgs.h"
#include "cut_atom_legality_rule_names.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_util_sys.h"
#include "cut_lcell_util_sys.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"

namespace {
constexpr CDB_TRAVERSE k_flatten = CDB_TRAVERSE::FLATTEN;

// The term driving bit `index` of the atom's port; null when none does.
CDB_ATOM_OTERM* bit_source(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned index) {
  // An atom may have no input term at this index at all, which is treated the same as a term
  // without a source. Callers pass indexes below the port size, so the narrowing is meant for
  // small values only.
  CDB_ATOM_ITERM* const iterm = atom->get_input_term_by_type(port, static_cast<unsigned short>(index));
  return iterm ? iterm->get_source(k_flatten) : nullptr;
}

// The source term's port name with its index, by the port its atom uses it as.
std::string source_port_name(CDB_ATOM_OTERM const* source) {
  return CUT_ATOM_UTIL::get_port_name(source->get_atom()->get_wysiwyg_type(), source->get_any_usage_as(),
                                      source->get_port_index());
}
}

// Appends to two parallel vectors: entry i of m_ignore_gnd belongs to entry i of m_port_types, so
// both must grow together. The highest enumerator is refused because it serves as the "no port
// type" value.
void CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE::add_port_type_to_check(
    DB_INPUT_PORT_TYPE port_type, bool ignore_gnd) {
  check_not_processed();
  KASSERT(port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
  m_port_types.push_back(port_type);
  m_ignore_gnd.push_back(ignore_gnd);
}

// Walks the driven bits of the listed ports in the order they were added and stops at the first
// one whose source atom is not that of the first driven bit. Suppose port A has bits 0 and 1
// driven by atom X and port B has bit 0 driven by Y: first is A[0], differing is B[0], and the
// result is true. With no driven bit, or just one, the result is false. differing is written only
// on true.
bool CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE::find_difference(CDB_ATOM_NODE* atom,
                                                                                    bool use_gnd_flags,
                                                                                    DRIVEN_BIT& first,
                                                                                    DRIVEN_BIT& differing) const {
  CDB_WYSIWYG_TYPE const wys = atom->get_wysiwyg_type();
  CDB_ATOM_NODE* common = nullptr;
  for (std::size_t port = 0; port < m_port_types.size(); ++port) {
    DB_INPUT_PORT_TYPE const type = m_port_types[port];
    // When use_gnd_flags is false the per-port ground flags have no effect, and a ground source is
    // compared like the others.
    bool const skip_gnd = use_gnd_flags && m_ignore_gnd[port];
    unsigned const size = CUT_ATOM_UTIL::get_port_size(wys, type);
    for (unsigned index = 0; index < size; ++index) {
      CDB_ATOM_OTERM* const source = bit_source(atom, type, index);
      if (!source || (skip_gnd && CUT_LCELL_UTIL::oterm_is_comb_gnd(source))) continue;
      CDB_ATOM_NODE* const src_atom = source->get_atom();
      KASSERT(src_atom != 0);
      DRIVEN_BIT const bit{type, index, source};
      // The comparison is by atom and not by output term, so two different outputs of one atom
      // still count as a common source.
      if (!common) {
        common = src_atom;
        first = bit;
      } else if (src_atom != common) {
        differing = bit;
        return true;
      }
    }
  }
  return false;
}

// The two bits are needed only to satisfy the call; construct_msg runs the search again to name
// them.
bool CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  DRIVEN_BIT first{};
  DRIVEN_BIT differing{};
  return !find_difference(atom, true, first, differing);
}

MSG_POST* CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE::construct_msg(
    CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const {
  DRIVEN_BIT first{};
  DRIVEN_BIT differing{};
  // The search runs without the ground flags, so the pair it names may include a ground source.
  // Null is returned when the driven bits all share one atom, so callers must be ready for no
  // message.
  if (!find_difference(atom, false, first, differing)) return nullptr;
  CDB_WYSIWYG_TYPE const wys = atom->get_wysiwyg_type();
  auto const bit_name = [wys](DRIVEN_BIT const& bit) { return CUT_ATOM_UTIL::get_port_name(wys, bit.port, bit.index); };
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_IPORTS_MUST_BE_DRIVEN_BY_THE_SAME_SOURCE(
      bit_name(first), bit_name(differing), atom->get_string_hpath(),
      cut_rule_primitive_name(atom, legality_impl->get_family()));
  cdb_add_msg_location(msg, atom, false);
  for (DRIVEN_BIT const& bit : {first, differing}) {
    CDB_ATOM_NODE* const src_atom = bit.source->get_atom();
    cdb_add_msg_location(msg, src_atom, false);
    msg->add_sub_msg(MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_DRIVEN_BY_SOURCE(
        bit_name(bit),
        source_port_name(bit.source), src_atom->get_string_hpath()));
  }
  return msg;
}

// Each call adds one entry spread over three parallel vectors, which evaluate and construct_msg
// read by the same index. One atom may be entered several times with different ports.
void CUT_ATOMS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE::add_atom_and_port_type_to_check(
    CDB_ATOM_NODE* dst_atom, DB_INPUT_PORT_TYPE port_type, bool ignore_gnd) {
  check_not_processed();
  KASSERT(dst_atom);
  KASSERT(port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
  m_atoms.push_back(dst_atom);
  m_port_types.push_back(port_type);
  m_ignore_gnd.push_back(ignore_gnd);
}

// The atom passed in is not used: the atoms to check are those in the entries, and one common
// source is required across all of them, not one for each entry. Bits without a source are
// skipped, so a set with no driven bit passes.
bool CUT_ATOMS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE::evaluate(CDB_ATOM_NODE*) const {
  // The highest basic type stands for "no required type", and construct_msg tests the same value
  // to choose its message.
  bool const any_type = m_req_src_atom_type == dsym_get_max_cdb_atom_basic_type();
  CDB_ATOM_NODE* common = nullptr;
  for (std::size_t entry = 0; entry < m_atoms.size(); ++entry) {
    CDB_ATOM_NODE* const dst = m_atoms[entry];
    unsigned const size = CUT_ATOM_UTIL::get_port_size(dst->get_wysiwyg_type(), m_port_types[entry]);
    for (unsigned index = 0; index < size; ++index) {
      CDB_ATOM_OTERM* const source = bit_source(dst, m_port_types[entry], index);
      if (!source || (m_ignore_gnd[entry] && CUT_LCELL_UTIL::oterm_is_comb_gnd(source))) continue;
      CDB_ATOM_NODE* const src_atom = source->get_atom();
      KASSERT(src_atom != 0);
      // Setting common before the test lets the first driven bit pass the atom comparison while
      // its type is still checked. One source atom of the wrong type therefore fails the rule even
      // when it drives everything.
      if (!common) common = src_atom;
      if (src_atom != common || (!any_type && src_atom->get_basic_type() != m_req_src_atom_type)) return false;
    }
  }
  return true;
}

MSG_POST* CUT_ATOMS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE::construct_msg(
    CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const {
  DEV_FAMILY_ENUM const family = legality_impl->get_family();
  MSG_POST* const msg =
      m_req_src_atom_type == dsym_get_max_cdb_atom_basic_type()
          ? MSG_CUT_LEGALITY_RULE::E::CUT_ATOMS_IPORTS_MUST_BE_DRIVEN_BY_THE_SAME_SOURCE_NO_TYPE()
          : MSG_CUT_LEGALITY_RULE::E::CUT_ATOMS_IPORTS_MUST_BE_DRIVEN_BY_THE_SAME_SOURCE(
                cut_rule_required_primitive_name(m_req_src_atom_type, family));
  cdb_add_msg_location(msg, atom, false);
  for (std::size_t entry = 0; entry < m_atoms.size(); ++entry) {
    CDB_ATOM_NODE* const dst = m_atoms[entry];
    CDB_WYSIWYG_TYPE const wys = dst->get_wysiwyg_type();
    DB_INPUT_PORT_TYPE const port = m_port_types[entry];
    // Restarts for each entry, so a source shared by two entries is reported under both.
    CDB_ATOM_NODE const* previous = nullptr;
    unsigned const size = CUT_ATOM_UTIL::get_port_size(wys, port);
    for (unsigned index = 0; index < size; ++index) {
      CDB_ATOM_OTERM* const source = bit_source(dst, port, index);
      if (!source) continue;
      CDB_ATOM_NODE* const src_atom = source->get_atom();
      KASSERT(src_atom != 0);
      // Folds a run of bits from the same atom into one sub-message. Bits driven by X, X, Y, X
      // give three, for bits 0, 2 and 3. An undriven bit does not end a run, because it is skipped
      // before this test.
      if (src_atom == previous) continue;
      previous = src_atom;
      cdb_add_msg_location(msg, src_atom, false);
      msg->add_sub_msg(MSG_CUT_LEGALITY_RULE::I::CUT_ATOM_IPORT_DRIVEN_BY_SOURCE(
          CUT_ATOM_UTIL::get_port_name(wys, port, index), cut_rule_primitive_name(dst, family), dst->get_string_hpath(),
          source_port_name(source), cut_rule_primitive_name(src_atom, family), src_atom->get_string_hpath()));
    }
  }
  return msg;
}

// The map holds one flag per port type, so adding a type again replaces its earlier ground flag.
void CUT_ATOM_PORTS_MUST_BE_CONNECTED_TO_COMMON_ATOM_LEGALITY_RULE::add_iport_type_to_check(
    DB_INPUT_PORT_TYPE port_type, bool ignore_gnd) {
  check_not_processed();
  KASSERT(dsym_get_max_enum<DB_INPUT_PORT_TYPE>() != port_type);
  m_iport_types[port_type] = ignore_gnd;
}

void CUT_ATOM_PORTS_MUST_BE_CONNECTED_TO_COMMON_ATOM_LEGALITY_RULE::add_oport_type_to_check(
    DB_OUTPUT_PORT_TYPE port_type) {
  check_not_processed();
  KASSERT(dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>() != port_type);
  m_oport_types.insert(port_type);
}

// Filters an input term down to a source the rule cares about. Null covers an unlisted port, an
// undriven term and, when the flags are in use, a ground source on a port marked to ignore it;
// callers skip the term in each case.
CDB_ATOM_OTERM* CUT_ATOM_PORTS_MUST_BE_CONNECTED_TO_COMMON_ATOM_LEGALITY_RULE::listed_source(
    CDB_ATOM_ITERM* iterm, bool use_gnd_flags) const {
  auto const listed = m_iport_types.find(iterm->get_port_type());
  if (listed == m_iport_types.end()) return nullptr;
  CDB_ATOM_OTERM* const source = iterm->get_source(k_flatten);
  if (!source || (use_gnd_flags && listed->second && CUT_LCELL_UTIL::oterm_is_comb_gnd(source))) return nullptr;
  CDB_ATOM_NODE const* const src_atom = source->get_atom();
  KASSERT(src_atom);
  return source;
}

// Looks at the first fan-out alone, so further destinations of the same output play no part in
// this rule. The port is matched by how the term is used.
CDB_ATOM_ITERM* CUT_ATOM_PORTS_MUST_BE_CONNECTED_TO_COMMON_ATOM_LEGALITY_RULE::listed_first_fanout(
    CDB_ATOM_OTERM* oterm) const {
  if (!m_oport_types.contains(oterm->get_any_usage_as())) return nullptr;
  CDB_ATOM_ITERM* const fanout = oterm->get_first_fanout(k_flatten);
  if (!fanout) return nullptr;
  CDB_ATOM_NODE const* const dest_atom = fanout->get_atom();
  KASSERT(dest_atom);
  return fanout;
}

bool CUT_ATOM_PORTS_MUST_BE_CONNECTED_TO_COMMON_ATOM_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  CDB_ATOM_NODE* common = nullptr;
  // Remembers the first atom it is given and accepts it, then accepts only that same atom. Both
  // loops below share the one variable, so the atom driving the listed inputs must also be the one
  // the listed outputs lead to: an input from X with an output to X passes, an output to Y fails.
  auto const meets = [&common](CDB_ATOM_NODE* other) {
    if (!common) common = other;
    return other == common;
  };
  for (CDB_ATOM_ITERM* iterm : atom->iterms()) {
    CDB_ATOM_OTERM const* const source = listed_source(iterm, true);
    if (source && !meets(source->get_atom())) return false;
  }
  for (CDB_ATOM_OTERM* oterm : atom->oterms()) {
    CDB_ATOM_ITERM const* const fanout = listed_first_fanout(oterm);
    if (fanout && !meets(fanout->get_atom())) return false;
  }
  return true;
}

MSG_POST* CUT_ATOM_PORTS_MUST_BE_CONNECTED_TO_COMMON_ATOM_LEGALITY_RULE::construct_msg(
    CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const {
  DEV_FAMILY_ENUM const family = legality_impl->get_family();
  CDB_WYSIWYG_TYPE const wys = atom->get_wysiwyg_type();
  std::string const name = atom->get_string_hpath();
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_PORTS_MUST_BE_CONNECTED_TO_COMMON_ATOM();
  cdb_add_msg_location(msg, atom, false);
  for (CDB_ATOM_ITERM* iterm : atom->iterms()) {
    // Ground sources are listed here even on ports marked to ignore them, because the flags are
    // turned off for the message. Every listed connection is described, not just those that
    // differ.
    CDB_ATOM_OTERM const* const source = listed_source(iterm, false);
    if (!source) continue;
    CDB_ATOM_NODE* const src_atom = source->get_atom();
    cdb_add_msg_location(msg, src_atom, false);
    msg->add_sub_msg(MSG_CUT_LEGALITY_RULE::I::CUT_ATOM_IPORT_DRIVEN_BY_SOURCE(
        CUT_ATOM_UTIL::get_port_name(wys, iterm->get_port_type(), iterm->get_port_index()),
        cut_rule_primitive_name(atom, family), name, source_port_name(source), cut_rule_primitive_name(src_atom, family),
        src_atom->get_string_hpath()));
  }
  for (CDB_ATOM_OTERM* oterm : atom->oterms()) {
    CDB_ATOM_ITERM const* const fanout = listed_first_fanout(oterm);
    if (!fanout) continue;
    CDB_ATOM_NODE* const dest = fanout->get_atom();
    cdb_add_msg_location(msg, dest, false);
    msg->add_sub_msg(MSG_CUT_LEGALITY_RULE::I::CUT_OPORT_IS_DRIVING(
        CUT_ATOM_UTIL::get_port_name(wys, oterm->get_port_type(), oterm->get_port_index()), name,
        CUT_ATOM_UTIL::get_port_name(dest->get_wysiwyg_type(), fanout->get_port_type(), fanout->get_port_index()),
        dest->get_string_hpath(), cut_rule_primitive_name(dest, family)));
  }
  return msg;
}
