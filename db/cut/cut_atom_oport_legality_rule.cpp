// Output-port legality rules: the fan-out of the bits of one output port.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_atom_legality_impl_sys.h"
#include "cut_atom_legality_rule_msgs.h"
#include "cut_atom_legality_rule_names.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_util_sys.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"

namespace {
// Fan-out tests and walks here share one traversal mode, so the limit check and the walk that
// follows see the same fan-outs.
constexpr CDB_TRAVERSE k_flatten = CDB_TRAVERSE::FLATTEN;
}

void CUT_ATOM_OPORT_LEGALITY_RULE::check_port_type(DB_OUTPUT_PORT_TYPE port_type) {
  // The largest enumerator stands for no particular port, and a rule has to name a real one.
  KASSERT(port_type != dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>());
}

// The result packs two bit indexes: the first in the low 16 bits, the last, inclusive, in the high
// 16. For example, 0x00030001 means bits 1, 2 and 3. If the first exceeds the last, the callers'
// loops process nothing.
std::uint32_t CUT_ATOM_OPORT_LEGALITY_RULE::get_range_to_process(CDB_ATOM_NODE* atom) const {
  return cut_rule_range_to_process(atom->get_wysiwyg_type(), m_port_type, m_range);
}

// Follows a chain of pass-through atoms to the input term that the rule should judge. Without the
// traversal option the fan-out is judged as it stands.
CDB_ATOM_ITERM* CUT_ATOM_OPORT_LEGALITY_RULE::get_fanout_to_consider(CDB_ATOM_ITERM* fanout) const {
  CDB_ATOM_ITERM* candidate_iterm = fanout;
  KASSERT(candidate_iterm != 0);
  if (!(m_traversal_options & CUT_ATOM_THROUGH_PASS_THROUGH_ATOMS)) return candidate_iterm;
  // The pass-through atoms passed: a ring of them ends at the first one met again.
  std::unordered_set<CDB_ATOM_NODE const*> passed;
  while (true) {
    CDB_ATOM_NODE* const pass = candidate_iterm->get_atom();
    // insert() reports false for an atom already passed, which ends the walk on a ring that would
    // otherwise loop forever.
    if (!pass || pass->get_basic_type() != CDB_ATOM_PASS_THROUGH_ENUM || !passed.insert(pass).second) {
      return candidate_iterm;
    }
    KASSERT(candidate_iterm->get_port_type() == DB_DATA_IN);
    CDB_ATOM_OTERM const* const out = pass->get_output_term_by_type(DB_DATA_OUT, 0);
    // A pass-through atom with no fan-out or with several is itself the destination. If it feeds
    // two sinks, its own input term is returned, and its own type is compared with the required
    // one.
    if (!out || !out->has_fanout_exactly(1, k_flatten)) return candidate_iterm;
    candidate_iterm = out->get_first_fanout(k_flatten);
  }
}

// Checks one bit's fan-out count alone; what the bit drives is left to walk_fanouts_legal().
bool CUT_ATOM_OPORT_LEGALITY_RULE::evaluate_oterms(CDB_ATOM_OTERM* oterm) const {
  // A missing term and a term without fan-out are the same case, illegal just when
  // MUST_HAVE_FANOUT is set. The return here means the lines below see a connected term.
  if (!oterm || !oterm->has_fanout(k_flatten)) return !(m_flags & MUST_HAVE_FANOUT);
  if (m_flags & MUST_NOT_BE_CONNECTED) return false;
  // The limit itself is allowed: with a limit of 1, one fan-out passes and two fail. The cast to
  // unsigned is reached just when has_limit() holds.
  return !has_limit() || !oterm->has_fanout_greater_than(static_cast<unsigned>(m_max_total_fanout), k_flatten);
}

// Classifies one destination. first_dest is in and out: the caller starts it at null and passes
// the same pointer for successive bits, so the outcome depends on the order of calls.
CUT_ATOM_OPORT_LEGALITY_RULE::DEST_STATE CUT_ATOM_OPORT_LEGALITY_RULE::get_dest_state(CDB_ATOM_ITERM* fanout,
                                                                                    CDB_ATOM_NODE*& first_dest) const {
  CDB_ATOM_NODE* const dest = fanout->get_atom();
  // This comes before first_dest is recorded, so a boundary port or black box never becomes the
  // atom the other bits are compared with.
  if (dest->is_boundary_port() || dest->is_blackbox()) return DEST_STATE::EXEMPT;
  // Recorded before the type checks, so a destination of the wrong type can also become the
  // reference.
  if (!first_dest) first_dest = dest;
  // The largest enumerator of the atom or port type means that the rule does not restrict it.
  bool const any_type = m_req_dest_atom_type == dsym_get_max_cdb_atom_basic_type();
  if (!any_type && dest->get_basic_type() != m_req_dest_atom_type) return DEST_STATE::WRONG_ATOM_TYPE;
  bool const any_port = m_req_dest_port_type == dsym_get_max_enum<DB_INPUT_PORT_TYPE>();
  if (!any_port && fanout->get_port_type() != m_req_dest_port_type) return DEST_STATE::WRONG_PORT_TYPE;
  // With a limit of 1 the bits of the port must share one destination atom. If bit 0 drives atom A
  // and bit 1 drives atom B of the same type, bit 1 gets OTHER_DEST_ATOM. ANY_DEST_ATOM lifts
  // this, and a rule without a required atom type does not apply it.
  if (m_max_total_fanout == 1 && !(m_flags & ANY_DEST_ATOM) && !any_type && dest != first_dest)
    return DEST_STATE::OTHER_DEST_ATOM;
  return DEST_STATE::LEGAL;
}

// Judges a single fan-out. The caller owns first_dest and must keep it between calls for the
// comparison across bits to work.
bool CUT_ATOM_OPORT_LEGALITY_RULE::evaluate_fanouts(CDB_ATOM_OTERM* oterm, CDB_ATOM_ITERM* fanout,
                                                    CDB_ATOM_NODE*& first_dest) const {
  KASSERT(oterm != 0);
  CDB_ATOM_ITERM* const fanout_iterm = fanout;
  KASSERT(fanout_iterm != 0);
  DEST_STATE const state = get_dest_state(get_fanout_to_consider(fanout_iterm), first_dest);
  return state == DEST_STATE::LEGAL || state == DEST_STATE::EXEMPT;
}

// Two readings of the same walk: under MUST_DRIVE one legal destination is enough, otherwise one
// illegal destination fails the bit.
bool CUT_ATOM_OPORT_LEGALITY_RULE::walk_fanouts_legal(CDB_ATOM_OTERM* oterm, CDB_ATOM_NODE*& first_dest) const {
  bool const must_drive = m_flags & MUST_DRIVE;
  bool met_legal = false;
  bool met_illegal = false;
  for (CDB_ATOM_ITERM* fanout : oterm->fanout(k_flatten)) {
    // A fan-out without an atom is neither legal nor illegal and must be skipped, since
    // get_dest_state() dereferences the atom.
    if (!fanout->get_atom()) continue;
    DEST_STATE const state = get_dest_state(get_fanout_to_consider(fanout), first_dest);
    if (state == DEST_STATE::LEGAL) {
      met_legal = true;
      // The answer is settled, so later wrong destinations do not matter.
      if (must_drive) break;
    } else if (state != DEST_STATE::EXEMPT) {
      met_illegal = true;
    }
  }
  // A legal and a wrong-type fan-out together pass under MUST_DRIVE and fail without it. If the
  // fan-outs are all exempt it is the other way round: MUST_DRIVE fails, as nothing legal was met,
  // and the plain rule passes.
  return must_drive ? met_legal : !met_illegal;
}

bool CUT_ATOM_OPORT_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  std::uint32_t const range = get_range_to_process(atom);
  // Declared outside the loop so that it lasts over the bits, which is what makes the same-atom
  // check span the whole port.
  CDB_ATOM_NODE* first_dest = nullptr;
  // The index is wider than 16 bits on purpose of the bound: with a last bit of 0xFFFF it reaches
  // 0x10000 and stops, where an unsigned short would wrap to 0.
  for (unsigned index = range & 0xFFFF; index <= range >> 16; ++index) {
    CDB_ATOM_OTERM* const oterm = atom->get_output_term_by_type(m_port_type, static_cast<unsigned short>(index));
    if (!evaluate_oterms(oterm)) return false;
    // A bit may pass evaluate_oterms() with no term or no fan-out, so both are tested before the
    // walk dereferences the term.
    if (oterm && oterm->has_fanout(k_flatten) && !walk_fanouts_legal(oterm, first_dest)) return false;
  }
  return true;
}

// Meant for an atom that evaluate() has refused: the header message names port, atom and
// primitive, and add_sub_msgs() then finds the reasons by going over the bits again.
MSG_POST* CUT_ATOM_OPORT_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                      CDB_ATOM_NODE* atom) const {
  std::string const port = CUT_ATOM_UTIL::get_base_port_name(atom->get_wysiwyg_type(), m_port_type);
  std::string const primitive = cut_rule_primitive_name(atom, legality_impl->get_family());
  MSG_POST* msg = nullptr;
  // Errors and warnings are the two types with a message; another type is an internal error, since
  // msg would stay null.
  if (m_msg_type == MSG_POST_ERROR)
    msg = MSG_CUT_LEGALITY_RULE::E::CUT_OPORT_LEGALITY_RULE_VIOLATED_E(port, atom->get_string_hpath(), primitive);
  else if (m_msg_type == MSG_POST_WARNING)
    msg = MSG_CUT_LEGALITY_RULE::W::CUT_OPORT_LEGALITY_RULE_VIOLATED_W(port, atom->get_string_hpath(), primitive);
  else
    KINTERNAL_ERROR("Unexpected message type");
  cdb_add_msg_location(msg, atom, false);
  add_sub_msgs(legality_impl, atom, msg);
  return msg;
}

// State that lasts over the bits of one message. first_dest and first_dest_bit belong together:
// the bit is stored when first_dest changes from null.
struct CUT_ATOM_OPORT_LEGALITY_RULE::MSG_CONTEXT {
  DEV_FAMILY_ENUM family;
  std::string required_primitive;  // R
  std::string required_port;       // D, of the bit at hand
  CDB_ATOM_NODE* first_dest = nullptr;
  std::string first_dest_bit;  // the port name of the bit that met first_dest
};

// Repeats the checks of evaluate() in the same bit order but does not stop at the first failure,
// so one message can explain several bits. A change to the legality checks has to be made in both
// places.
void CUT_ATOM_OPORT_LEGALITY_RULE::add_sub_msgs(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom,
                                                MSG_POST* msg) const {
  KASSERT(msg != 0);
  MSG_CONTEXT context{legality_impl->get_family(), {}, {}, nullptr, {}};
  context.required_primitive = cut_rule_required_primitive_name(m_req_dest_atom_type, context.family);
  CDB_WYSIWYG_TYPE required_wys{};
  // A port name needs a specific port type and a primitive type to look it up in; required_wys is
  // used just when both are at hand.
  bool const has_required_port = m_req_dest_port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>() &&
                                 cut_rule_required_wysiwyg_type(m_req_dest_atom_type, context.family, required_wys);
  CDB_WYSIWYG_TYPE const wys = atom->get_wysiwyg_type();
  std::uint32_t const range = get_range_to_process(atom);
  for (unsigned index = range & 0xFFFF; index <= range >> 16; ++index) {
    std::string const bit = CUT_ATOM_UTIL::get_port_name(wys, m_port_type, index);
    // The name is built for the same index as the output bit, so bit 2 is reported against bit 2
    // of the required port. An empty string means no particular port is required.
    context.required_port =
        has_required_port ? cut_rule_port_name_at(required_wys, m_req_dest_port_type, index) : std::string();
    CDB_ATOM_OTERM* const oterm = atom->get_output_term_by_type(m_port_type, static_cast<unsigned short>(index));
    // The branches keep the order of evaluate_oterms(): no fan-out, forbidden connection, too many
    // fan-outs. What remains has an acceptable count, so the fault must lie in the destinations.
    if (!oterm || !oterm->has_fanout(k_flatten)) {
      if (m_flags & MUST_HAVE_FANOUT) msg->add_sub_msg(MSG_CUT_LEGALITY_RULE::I::CUT_OPORT_MUST_HAVE_FANOUT(bit));
    } else if (m_flags & MUST_NOT_BE_CONNECTED) {
      msg->add_sub_msg(MSG_CUT_LEGALITY_RULE::I::CUT_OPORT_MUST_BE_DISCONNECTED(bit));
    } else if (has_limit() && oterm->has_fanout_greater_than(static_cast<unsigned>(m_max_total_fanout), k_flatten)) {
      // A limit of 1 has its own wording; other limits report the actual count beside the allowed
      // one.
      msg->add_sub_msg(m_max_total_fanout == 1 ? MSG_CUT_LEGALITY_RULE::I::CUT_OPORT_MUST_DRIVE_EXACTLY_ONE_FANOUT(bit)
                                               : MSG_CUT_LEGALITY_RULE::I::CUT_OPORT_HAS_TOO_MANY_FANOUTS(
                                                     bit, oterm->count_flatten_fanouts(), m_max_total_fanout));
    } else {
      add_fanout_sub_msgs(context, oterm, bit, msg);
    }
  }
}

// Walks the fan-outs as walk_fanouts_legal() does, but keeps going past illegal ones to name each,
// except under MUST_DRIVE with several fan-outs.
void CUT_ATOM_OPORT_LEGALITY_RULE::add_fanout_sub_msgs(MSG_CONTEXT& context, CDB_ATOM_OTERM* oterm,
                                                       std::string const& bit, MSG_POST* msg) const {
  bool const must_drive = m_flags & MUST_DRIVE;
  bool const single = oterm->has_fanout_exactly(1, k_flatten);
  bool met_legal = false;
  bool met_illegal = false;
  bool explained = false;  // this bit added a sub-message
  for (CDB_ATOM_ITERM* fanout : oterm->fanout(k_flatten)) {
    if (!fanout->get_atom()) continue;
    CDB_ATOM_ITERM* const dest_iterm = get_fanout_to_consider(fanout);
    // Taken before the call, because get_dest_state() may fill first_dest. Comparing before and
    // after shows whether this bit supplied the reference.
    bool const first_met = !context.first_dest;
    DEST_STATE const state = get_dest_state(dest_iterm, context.first_dest);
    if (first_met && context.first_dest) context.first_dest_bit = bit;
    if (state == DEST_STATE::LEGAL) {
      met_legal = true;
      // A legal destination satisfies the bit, and the test after the loop then adds no general
      // explanation.
      if (must_drive) break;
      continue;
    }
    if (state == DEST_STATE::EXEMPT) continue;
    met_illegal = true;
    // The atom named is the one reached through any pass-through atoms, not necessarily the direct
    // fan-out.
    CDB_ATOM_NODE* const dest = dest_iterm->get_atom();
    std::string const dest_name = dest->get_string_hpath();
    MSG_POST* sub = nullptr;
    if (state == DEST_STATE::OTHER_DEST_ATOM) {
      // This state arises just with a limit of 1, and add_sub_msgs() has already diverted bits
      // over the limit, so a bit that gets here has exactly one fan-out.
      if (!single) KINTERNAL_ERROR("oterm->has_fanout_exactly(1)");
      sub = MSG_CUT_LEGALITY_RULE::I::CUT_OPORT_CONNECTED_TO_DIFFERENT_DEST_ATOMS(
          bit, dest_name, context.first_dest_bit, context.first_dest->get_string_hpath());
    } else if (must_drive && !single) {
      // With several fan-outs no single one is at fault, since any of them could have been the
      // legal one. The general message at the end covers the bit.
      continue;
    } else if (state == DEST_STATE::WRONG_ATOM_TYPE) {
      sub = MSG_CUT_LEGALITY_RULE::I::CUT_OPORT_CONNECTED_TO_INCORRECT_ATOM_TYPE(
          bit, dest_name, cut_rule_primitive_name(dest, context.family), context.required_primitive);
    } else {
      // The remaining state is WRONG_PORT_TYPE: the atom type is right, so the message contrasts
      // the port reached with the one required.
      sub = MSG_CUT_LEGALITY_RULE::I::CUT_OPORT_CONNECTED_TO_INCORRECT_IPORT_TYPE(
          bit, CUT_ATOM_UTIL::get_port_name(dest->get_wysiwyg_type(), dest_iterm->get_port_type(),
                                            dest_iterm->get_port_index()),
          dest_name, context.required_port);
    }
    cdb_add_msg_location(sub, dest, false);
    msg->add_sub_msg(sub);
    explained = true;
  }
  if (!must_drive) {
    // Without MUST_DRIVE each illegal fan-out adds a sub-message above, so an empty list here
    // means that a state went unreported.
    if (met_illegal && msg->get_sub_msgs().empty()) KINTERNAL_ERROR("msg->begin_submsg() != msg->end_submsg()");
    return;
  }
  // A must-drive bit without a legal destination is explained by its single wrong
  // destination, or else by what it should drive: it has several destinations, or
  // only boundary ports and black boxes, which no sub-message names.
  if (met_legal || explained) return;
  // The general messages have to name a required primitive, so a must-drive rule without one
  // cannot be explained.
  if (context.required_primitive.empty()) KINTERNAL_ERROR("Unexpected failure");
  // For example, a bit with three wrong destinations gets this one message instead of three. The
  // port is mentioned when the rule requires a particular one.
  msg->add_sub_msg(context.required_port.empty()
                       ? MSG_CUT_LEGALITY_RULE::I::CUT_OPORT_CONNECTED_TO_INCORRECT_ATOM_TYPE_GENERIC(
                             bit, context.required_primitive)
                       : MSG_CUT_LEGALITY_RULE::I::CUT_OPORT_CONNECTED_TO_INCORRECT_IPORT_TYPE_GENERIC(
                             bit, context.required_port, context.required_primitive));
}

CUT_ATOM_OPORT_MUST_NOT_BE_CONNECTED_LEGALITY_RULE::CUT_ATOM_OPORT_MUST_NOT_BE_CONNECTED_LEGALITY_RULE(
    DB_OUTPUT_PORT_TYPE port_type, MSG_POST_TYPE msg_type, CUT_ATOM_PORT_INDEX_RANGE range)
    : CUT_ATOM_OPORT_LEGALITY_RULE(port_type) {
  // A bit passes when its term is missing or has no fan-out; what it would drive is never
  // examined.
  add_flags(MUST_NOT_BE_CONNECTED);
  set_msg_type(msg_type);
  set_index_range(range);
}

CUT_ATOM_OPORT_MUST_HAVE_FANOUT_LEGALITY_RULE::CUT_ATOM_OPORT_MUST_HAVE_FANOUT_LEGALITY_RULE(
    DB_OUTPUT_PORT_TYPE port_type, MSG_POST_TYPE msg_type, CUT_ATOM_PORT_INDEX_RANGE range)
    : CUT_ATOM_OPORT_LEGALITY_RULE(port_type) {
  // No destination is set here, so this class by itself asks that each bit in the range drives
  // something.
  add_flags(MUST_HAVE_FANOUT);
  set_msg_type(msg_type);
  set_index_range(range);
}

CUT_ATOM_OPORT_CAN_ONLY_DRIVE_LEGALITY_RULE::CUT_ATOM_OPORT_CAN_ONLY_DRIVE_LEGALITY_RULE(
    DB_OUTPUT_PORT_TYPE port_type, CDB_ATOM_BASIC_TYPE dest_atom_type, DB_INPUT_PORT_TYPE dest_port_type,
    unsigned traversal_options, CUT_ATOM_PORT_INDEX_RANGE range)
    : CUT_ATOM_OPORT_LEGALITY_RULE(port_type) {
  // This local hides the member of the same name, so the assertion tests the argument. The member
  // itself is set by the next call.
  CDB_ATOM_BASIC_TYPE const m_req_dest_atom_type = dest_atom_type;
  KASSERT(m_req_dest_atom_type != dsym_get_max_cdb_atom_basic_type());
  // The atom type must be specific, but the port type may be the largest enumerator, which accepts
  // any input port of that atom type.
  set_required_destination(dest_atom_type, dest_port_type);
  set_traversal_options(traversal_options);
  set_index_range(range);
}

CUT_ATOM_OPORT_MUST_ONLY_DRIVE_LEGALITY_RULE::CUT_ATOM_OPORT_MUST_ONLY_DRIVE_LEGALITY_RULE(
    DB_OUTPUT_PORT_TYPE port_type, CDB_ATOM_BASIC_TYPE dest_atom_type, DB_INPUT_PORT_TYPE dest_port_type,
    unsigned traversal_options, CUT_ATOM_PORT_INDEX_RANGE range)
    : CUT_ATOM_OPORT_CAN_ONLY_DRIVE_LEGALITY_RULE(port_type, dest_atom_type, dest_port_type, traversal_options, range) {
  // The one difference from the base rule: an unconnected bit, which the base lets pass, becomes
  // illegal.
  add_flags(MUST_HAVE_FANOUT);
}

CUT_ATOM_OPORT_MUST_ONLY_DRIVE_WITH_FANOUT_LIMIT_LEGALITY_RULE::
    CUT_ATOM_OPORT_MUST_ONLY_DRIVE_WITH_FANOUT_LIMIT_LEGALITY_RULE(
    DB_OUTPUT_PORT_TYPE port_type, CDB_ATOM_BASIC_TYPE dest_atom_type, DB_INPUT_PORT_TYPE dest_port_type,
    int max_total_fanout, unsigned traversal_options, CUT_ATOM_PORT_INDEX_RANGE range)
    : CUT_ATOM_OPORT_MUST_ONLY_DRIVE_LEGALITY_RULE(port_type, dest_atom_type, dest_port_type, traversal_options,
                                                   range) {
  // A limit below 1 would contradict the inherited MUST_HAVE_FANOUT, as no bit could meet both.
  KASSERT(max_total_fanout >= 1);
  set_max_total_fanout(max_total_fanout);
}

// The limit of 1 does more than cap the count: it also switches on the same-atom check in
// get_dest_state(). Four bits each driving one input of a single atom pass, while a bit going to a
// second atom fails.
CUT_ATOM_OPORT_MUST_EXCLUSIVELY_DRIVE_LEGALITY_RULE::CUT_ATOM_OPORT_MUST_EXCLUSIVELY_DRIVE_LEGALITY_RULE(
    DB_OUTPUT_PORT_TYPE port_type, CDB_ATOM_BASIC_TYPE dest_atom_type, DB_INPUT_PORT_TYPE dest_port_type,
    unsigned traversal_options, CUT_ATOM_PORT_INDEX_RANGE range)
    : CUT_ATOM_OPORT_MUST_ONLY_DRIVE_WITH_FANOUT_LIMIT_LEGALITY_RULE(port_type, dest_atom_type, dest_port_type, 1,
                                                                     traversal_options, range) {}

CUT_ATOM_OPORT_MUST_DRIVE_LEGALITY_RULE::CUT_ATOM_OPORT_MUST_DRIVE_LEGALITY_RULE(DB_OUTPUT_PORT_TYPE port_type,
                                                                                 CDB_ATOM_BASIC_TYPE dest_atom_type,
                                                                                 DB_INPUT_PORT_TYPE dest_port_type,
                                                                                 unsigned traversal_options,
                                                                                 CUT_ATOM_PORT_INDEX_RANGE range)
    : CUT_ATOM_OPORT_MUST_ONLY_DRIVE_LEGALITY_RULE(port_type, dest_atom_type, dest_port_type, traversal_options,
                                                   range) {
  // This relaxes the inherited rule: other destinations are tolerated once one is legal.
  // MUST_HAVE_FANOUT still applies, so an unconnected bit fails.
  add_flags(MUST_DRIVE);
}

// Replaces the base message completely: it is an error whatever message type the rule carries, and
// it adds no sub-messages, because the port as a whole is at issue and not what its bits drive.
MSG_POST* CUT_ATOM_OPORT_NOT_SUPPORTED_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                                    CDB_ATOM_NODE* atom) const {
  DEV_FAMILY_ENUM const family = legality_impl->get_family();
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_PORT_NOT_SUPPORTED_ERROR(
      atom->get_string_hpath(), cut_rule_primitive_name(atom, family), "output",
      CUT_ATOM_UTIL::get_base_port_name(atom->get_wysiwyg_type(), get_port_type()), cut_rule_family_name(family));
  KASSERT(msg != 0);
  return msg;
}
