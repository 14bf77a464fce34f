// Input-port legality rules: how the bits of one input port are driven.
#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_set>

#include "cdb/cdb_atom_node.h"
#include "cut_atom_legality_impl_sys.h"
#include "cut_atom_legality_rule_msgs.h"
#include "cut_atom_legality_rule_names.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_util_sys.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"

CUT_ATOM_IPORT_LEGALITY_RULE::CUT_ATOM_IPORT_LEGALITY_RULE(DB_INPUT_PORT_TYPE port_type, unsigned flags,
                                                           MSG_POST_TYPE msg_type, CUT_ATOM_PORT_INDEX_RANGE range)
    : CUT_ATOM_IPORT_LEGALITY_RULE(port_type) {
  add_flags(flags);
  set_msg_type(msg_type);
  set_index_range(range);
}

void CUT_ATOM_IPORT_LEGALITY_RULE::check_port_type(DB_INPUT_PORT_TYPE port_type) {
  KASSERT(port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
}

std::uint32_t CUT_ATOM_IPORT_LEGALITY_RULE::get_range_to_process(CDB_ATOM_NODE* atom) const {
  return cut_rule_range_to_process(atom->get_wysiwyg_type(), m_port_type, m_range);
}

CDB_ATOM_OTERM* CUT_ATOM_IPORT_LEGALITY_RULE::get_source(CDB_ATOM_ITERM* iterm) const {
  KASSERT(iterm != 0);
  CDB_ATOM_OTERM* source = iterm->get_source(CDB_TRAVERSE::FLATTEN);
  if (!(m_traversal_options & CUT_ATOM_THROUGH_PASS_THROUGH_ATOMS)) return source;
  // The pass-through atoms passed: a ring of them ends at the first one met again.
  std::unordered_set<CDB_ATOM_NODE const*> passed;
  while (source) {
    CDB_ATOM_NODE* const pass = source->get_atom();
    if (!pass || pass->get_basic_type() != CDB_ATOM_PASS_THROUGH_ENUM || !passed.insert(pass).second) return source;
    CDB_ATOM_OTERM const* const direct_source_oterm = source;
    KASSERT(direct_source_oterm->get_port_type() == DB_DATA_OUT);
    CDB_ATOM_ITERM const* const input = pass->get_input_term_by_type(DB_DATA_IN, 0);
    if (!input || !input->is_connected(false)) return source;
    CDB_ATOM_OTERM* const further = input->get_source(CDB_TRAVERSE::FLATTEN);
    if (!further) return source;
    source = further;
  }
  return source;
}

CUT_ATOM_IPORT_LEGALITY_RULE::BIT_STATE CUT_ATOM_IPORT_LEGALITY_RULE::get_bit_state(CDB_ATOM_NODE* atom,
                                                                                   unsigned index,
                                                                                   FIRST_SOURCE& first,
                                                                                   CDB_ATOM_OTERM*& source) const {
  source = nullptr;
  CDB_ATOM_ITERM* const iterm = atom->get_input_term_by_type(m_port_type, static_cast<unsigned short>(index));
  if (!iterm || !iterm->is_connected(false)) {
    return m_flags & MUST_BE_CONNECTED ? BIT_STATE::UNCONNECTED : BIT_STATE::LEGAL;
  }
  source = get_source(iterm);
  if (!source) return m_flags & MUST_NOT_BE_CONSTANT ? BIT_STATE::CONSTANT : BIT_STATE::LEGAL;
  CDB_ATOM_NODE* const src_atom = source->get_atom();
  KASSERT(src_atom != 0);
  if (src_atom->is_boundary_port() || src_atom->is_blackbox()) return BIT_STATE::LEGAL;
  if (!first.atom) first = {src_atom, index};
  bool const any_type = m_req_src_atom_type == dsym_get_max_cdb_atom_basic_type();
  bool const any_port = m_req_src_port_type == dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>();
  if (m_flags & MUST_NOT_BE_DRIVEN) return BIT_STATE::DRIVEN;
  if (!any_type && src_atom->get_basic_type() != m_req_src_atom_type) return BIT_STATE::WRONG_SOURCE_TYPE;
  if (!any_port && source->get_port_type() != m_req_src_port_type) return BIT_STATE::WRONG_SOURCE_PORT;
  if (!(m_flags & ANY_SOURCE_INDEX) && !any_port && source->get_port_index() != index) {
    return BIT_STATE::WRONG_SOURCE_INDEX;
  }
  if (!(m_flags & ANY_SOURCE_ATOM) && !any_type && src_atom != first.atom) return BIT_STATE::OTHER_SOURCE_ATOM;
  return BIT_STATE::LEGAL;
}

bool CUT_ATOM_IPORT_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  std::uint32_t const range = get_range_to_process(atom);
  FIRST_SOURCE first;
  CDB_ATOM_OTERM* source = nullptr;
  for (unsigned index = range & 0xFFFF; index <= range >> 16; ++index) {
    if (get_bit_state(atom, index, first, source) != BIT_STATE::LEGAL) return false;
  }
  return true;
}

MSG_POST* CUT_ATOM_IPORT_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                      CDB_ATOM_NODE* atom) const {
  std::string const port = CUT_ATOM_UTIL::get_base_port_name(atom->get_wysiwyg_type(), m_port_type);
  std::string const primitive = cut_rule_primitive_name(atom, legality_impl->get_family());
  MSG_POST* msg = nullptr;
  if (m_msg_type == MSG_POST_ERROR)
    msg = MSG_CUT_LEGALITY_RULE::E::CUT_IPORT_LEGALITY_RULE_VIOLATED_E(port, atom->get_string_hpath(), primitive);
  else if (m_msg_type == MSG_POST_WARNING)
    msg = MSG_CUT_LEGALITY_RULE::W::CUT_IPORT_LEGALITY_RULE_VIOLATED_W(port, atom->get_string_hpath(), primitive);
  else
    KINTERNAL_ERROR("Unexpected message type");
  cdb_add_msg_location(msg, atom, false);
  add_sub_msgs(legality_impl, atom, msg);
  return msg;
}

void CUT_ATOM_IPORT_LEGALITY_RULE::add_sub_msgs(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom,
                                                MSG_POST* msg) const {
  KASSERT(msg != 0);
  std::uint32_t const range = get_range_to_process(atom);
  FIRST_SOURCE first;
  CDB_ATOM_OTERM* source = nullptr;
  for (unsigned index = range & 0xFFFF; index <= range >> 16; ++index) {
    BIT_STATE const state = get_bit_state(atom, index, first, source);
    if (state == BIT_STATE::LEGAL) continue;
    msg->add_sub_msg(build_bit_msg(legality_impl, atom, index, state, source, first));
  }
}

MSG_POST* CUT_ATOM_IPORT_LEGALITY_RULE::build_bit_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom,
                                                      unsigned index, BIT_STATE state, CDB_ATOM_OTERM* source,
                                                      FIRST_SOURCE const& first) const {
  CDB_WYSIWYG_TYPE const wys = atom->get_wysiwyg_type();
  std::string const bit = CUT_ATOM_UTIL::get_port_name(wys, m_port_type, index);
  if (state == BIT_STATE::UNCONNECTED) return MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_MUST_BE_CONNECTED(bit);
  if (state == BIT_STATE::CONSTANT) return MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_MUST_NOT_BE_CONSTANT(bit);
  DEV_FAMILY_ENUM const family = legality_impl->get_family();
  CDB_ATOM_NODE* const src_atom = source->get_atom();
  std::string const src_name = src_atom->get_string_hpath();
  MSG_POST* sub = nullptr;
  if (state == BIT_STATE::DRIVEN) {
    sub = MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_MUST_BE_DISCONNECTED(bit, src_name);
  } else if (state == BIT_STATE::WRONG_SOURCE_TYPE) {
    sub = MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_CONNECTED_TO_INCORRECT_ATOM_TYPE(
        bit, src_name, cut_rule_primitive_name(src_atom, family),
        cut_rule_required_primitive_name(m_req_src_atom_type, family));
  } else if (state == BIT_STATE::OTHER_SOURCE_ATOM) {
    sub = MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_CONNECTED_TO_DIFFERENT_SOURCE_ATOMS(
        bit, src_name, CUT_ATOM_UTIL::get_port_name(wys, m_port_type, first.index), first.atom->get_string_hpath());
  } else {
    // The required port is named on the required primitive, or on the source's own
    // when any source type will do.
    CDB_WYSIWYG_TYPE required_wys = src_atom->get_wysiwyg_type();
    cut_rule_required_wysiwyg_type(m_req_src_atom_type, family, required_wys);
    std::string const src_port =
        CUT_ATOM_UTIL::get_port_name(src_atom->get_wysiwyg_type(), source->get_port_type(), source->get_port_index());
    sub = MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_CONNECTED_TO_INCORRECT_OPORT_TYPE(
        bit, src_port, src_name, cut_rule_port_name_at(required_wys, m_req_src_port_type, index));
  }
  cdb_add_msg_location(sub, src_atom, false);
  return sub;
}

CUT_ATOM_IPORT_MUST_NOT_BE_CONNECTED_LEGALITY_RULE::CUT_ATOM_IPORT_MUST_NOT_BE_CONNECTED_LEGALITY_RULE(
    DB_INPUT_PORT_TYPE port_type, MSG_POST_TYPE msg_type, CUT_ATOM_PORT_INDEX_RANGE range)
    : CUT_ATOM_IPORT_LEGALITY_RULE(port_type, MUST_NOT_BE_DRIVEN | MUST_NOT_BE_CONSTANT, msg_type, range) {}

CUT_ATOM_IPORT_MUST_BE_DRIVEN_LEGALITY_RULE::CUT_ATOM_IPORT_MUST_BE_DRIVEN_LEGALITY_RULE(
    DB_INPUT_PORT_TYPE port_type, MSG_POST_TYPE msg_type, CUT_ATOM_PORT_INDEX_RANGE range)
    : CUT_ATOM_IPORT_LEGALITY_RULE(port_type, MUST_BE_CONNECTED | MUST_NOT_BE_CONSTANT, msg_type, range) {}

CUT_ATOM_IPORT_MUST_NOT_BE_DRIVEN_LEGALITY_RULE::CUT_ATOM_IPORT_MUST_NOT_BE_DRIVEN_LEGALITY_RULE(
    DB_INPUT_PORT_TYPE port_type, MSG_POST_TYPE msg_type, CUT_ATOM_PORT_INDEX_RANGE range)
    : CUT_ATOM_IPORT_LEGALITY_RULE(port_type, MUST_NOT_BE_DRIVEN, msg_type, range) {}

CUT_ATOM_IPORT_CAN_BE_DRIVEN_BY_LEGALITY_RULE::CUT_ATOM_IPORT_CAN_BE_DRIVEN_BY_LEGALITY_RULE(
    DB_INPUT_PORT_TYPE port_type, CDB_ATOM_BASIC_TYPE src_atom_type, DB_OUTPUT_PORT_TYPE src_port_type,
    unsigned traversal_options, unsigned extra_flags, CUT_ATOM_PORT_INDEX_RANGE range)
    : CUT_ATOM_IPORT_LEGALITY_RULE(port_type) {
  CDB_ATOM_BASIC_TYPE const m_req_src_atom_type = src_atom_type;
  KASSERT(m_req_src_atom_type != dsym_get_max_cdb_atom_basic_type());
  set_required_source(src_atom_type, src_port_type);
  set_traversal_options(traversal_options);
  add_flags(extra_flags);
  set_index_range(range);
}

CUT_ATOM_IPORT_MUST_BE_DRIVEN_BY_LEGALITY_RULE::CUT_ATOM_IPORT_MUST_BE_DRIVEN_BY_LEGALITY_RULE(
    DB_INPUT_PORT_TYPE port_type, CDB_ATOM_BASIC_TYPE src_atom_type, DB_OUTPUT_PORT_TYPE src_port_type,
    unsigned traversal_options, unsigned extra_flags, CUT_ATOM_PORT_INDEX_RANGE range)
    : CUT_ATOM_IPORT_CAN_BE_DRIVEN_BY_LEGALITY_RULE(port_type, src_atom_type, src_port_type, traversal_options,
                                                    extra_flags, range) {
  add_flags(MUST_BE_CONNECTED | MUST_NOT_BE_CONSTANT);
}

namespace {

// Whether a connection with those inversions meets the condition, and the reason the
// message gives when it does not.
struct INVERSION_CONDITION {
  bool (*holds)(bool source, bool destination);
  char const* reason;
};
INVERSION_CONDITION const k_inversion_conditions[] = {
    {nullptr, nullptr},
    {[](bool s, bool) { return !s; }, "the source must not be inverted"},
    {[](bool, bool d) { return !d; }, "the destination must not be inverted"},
    {[](bool s, bool) { return s; }, "the source must be inverted"},
    {[](bool, bool d) { return d; }, "the destination must be inverted"},
    {[](bool s, bool d) { return !s && !d; }, "neither the source nor the destination can be inverted"},
    {[](bool s, bool d) { return s == d; }, "the source inversion state must match the destination's inversion state"},
    {[](bool s, bool d) { return s != d; },
     "the source inversion state be the opposite of the destination's inversion state"},
};

INVERSION_CONDITION const& inversion_condition(unsigned conditions) {
  if (conditions == 0 || conditions >= std::size(k_inversion_conditions))
    KINTERNAL_ERROR("Unexpected inversion conditions");
  return k_inversion_conditions[conditions];
}

}  // namespace

CUT_ATOM_INVERSION_LEGALITY_RULE::CUT_ATOM_INVERSION_LEGALITY_RULE(DB_INPUT_PORT_TYPE port_type, CONDITIONS conditions,
                                                                   unsigned traversal_options,
                                                                   CUT_ATOM_PORT_INDEX_RANGE range)
    : CUT_ATOM_IPORT_LEGALITY_RULE(port_type), m_conditions(conditions) {
  KASSERT(m_conditions != NO_CONDITIONS);
  set_traversal_options(traversal_options);
  set_index_range(range);
}

bool CUT_ATOM_INVERSION_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  INVERSION_CONDITION const& condition = inversion_condition(m_conditions);
  std::uint32_t const range = get_range_to_process(atom);
  for (unsigned index = range & 0xFFFF; index <= range >> 16; ++index) {
    CDB_ATOM_ITERM* const iterm = atom->get_input_term_by_type(get_port_type(), static_cast<unsigned short>(index));
    CDB_ATOM_OTERM const* const source = iterm ? get_source(iterm) : nullptr;
    if (source && !condition.holds(source->is_inverted(), iterm->is_inverted())) return false;
  }
  return true;
}

MSG_POST* CUT_ATOM_INVERSION_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                          CDB_ATOM_NODE* atom) const {
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_INVERSION_LEGALITY_RULE_VIOLATED(
      CUT_ATOM_UTIL::get_base_port_name(atom->get_wysiwyg_type(), get_port_type()), atom->get_string_hpath(),
      cut_rule_primitive_name(atom, legality_impl->get_family()), inversion_condition(m_conditions).reason);
  cdb_add_msg_location(msg, atom, false);
  return msg;
}

MSG_POST* CUT_ATOM_IPORT_NOT_SUPPORTED_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                                    CDB_ATOM_NODE* atom) const {
  DEV_FAMILY_ENUM const family = legality_impl->get_family();
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_PORT_NOT_SUPPORTED_ERROR(
      atom->get_string_hpath(), cut_rule_primitive_name(atom, family), "input",
      CUT_ATOM_UTIL::get_base_port_name(atom->get_wysiwyg_type(), get_port_type()), cut_rule_family_name(family));
  KASSERT(msg != 0);
  return msg;
}
