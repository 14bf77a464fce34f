// Composite legality rules: a port checked against a list of alternatives.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_legality_impl_sys.h"
#include "cut_atom_legality_rule_msgs.h"
#include "cut_atom_legality_rule_names.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_util_sys.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "wys/wys_info.h"

namespace {
constexpr CDB_TRAVERSE k_flatten = CDB_TRAVERSE::FLATTEN;
// Marks a range without a fixed upper bit. It has to be replaced by the port's last index before
// it is used as a bit number.
constexpr unsigned short k_open_end = CUT_ATOM_ALL_PORT_INDEXES.second;

// The highest enumerator of each type means "none", so neither may enter a list of legal sources.
// check_legal_destination holds the same rule for destinations.
void check_legal_source(CDB_ATOM_BASIC_TYPE src_atom_type, DB_OUTPUT_PORT_TYPE src_port_type) {
  KASSERT(src_atom_type != dsym_get_max_cdb_atom_basic_type());
  KASSERT(src_port_type != dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>());
}

void check_legal_destination(CDB_ATOM_BASIC_TYPE dest_atom_type, DB_INPUT_PORT_TYPE dest_port_type) {
  KASSERT(dest_atom_type != dsym_get_max_cdb_atom_basic_type());
  KASSERT(dest_port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
}

// "Input port i of a <primitive> primitive is a valid destination ...", one per listed
// destination the family has a primitive for.
void add_valid_destination_sub_msgs(
    std::vector<std::pair<CDB_ATOM_BASIC_TYPE, DB_INPUT_PORT_TYPE>> const& destinations, DEV_FAMILY_ENUM family,
    std::string const& port, CDB_ATOM_NODE* atom, MSG_POST* msg) {
  for (auto const& [type, dest_port] : destinations) {
    CDB_WYSIWYG_TYPE wys{};
    // wys is meaningful only when the lookup succeeds; a type without a primitive in this family
    // is left out of the advice.
    if (!cut_rule_required_wysiwyg_type(type, family, wys)) continue;
    MSG_POST* const sub = MSG_CUT_LEGALITY_RULE::I::CUT_COMPOSITE_OPORT_LEGALITY_RULE_VALID_DESTINATION(
        CUT_ATOM_UTIL::get_base_port_name(wys, dest_port), WYS_INFO::get_wysiwyg_string_name(wys, family), port,
        atom->get_string_hpath());
    cdb_add_msg_location(sub, atom, false);
    msg->add_sub_msg(sub);
  }
}

// "Output port <q> of atom ... is driving the <p> input port of atom ...", with the
// destination's location.
template <class BUILDER>
MSG_POST* driving_sub_msg(BUILDER build, std::string const& port, CDB_ATOM_NODE* atom, CDB_ATOM_ITERM* fanout,
                          DEV_FAMILY_ENUM family) {
  // Reads the fan-out's atom without a test, so callers must first drop fan-outs that have none.
  CDB_ATOM_NODE* const dest = fanout->get_atom();
  MSG_POST* const sub =
      build(port, atom->get_string_hpath(),
            CUT_ATOM_UTIL::get_base_port_name(dest->get_wysiwyg_type(), fanout->get_port_type()),
            dest->get_string_hpath(), cut_rule_primitive_name(dest, family));
  cdb_add_msg_location(sub, dest, false);
  return sub;
}

// The main message on the atom's output port, with the atom's location.
template <class BUILDER>
MSG_POST* oport_main_msg(BUILDER build, std::string const& port, CDB_ATOM_NODE* atom, DEV_FAMILY_ENUM family) {
  MSG_POST* const msg = build(port, atom->get_string_hpath(), cut_rule_primitive_name(atom, family));
  cdb_add_msg_location(msg, atom, false);
  return msg;
}

}  // namespace

// The composite owns its children from add_child_rule on. A rule must therefore be allocated with
// new, belong to one composite and be added only once, or it would be deleted twice.
CUT_ATOM_COMPOSITE_LEGALITY_RULE::~CUT_ATOM_COMPOSITE_LEGALITY_RULE() {
  for (CUT_ATOM_LEGALITY_RULE* child : m_child_rules) delete child;
}

void CUT_ATOM_COMPOSITE_LEGALITY_RULE::add_child_rule(CUT_ATOM_LEGALITY_RULE* rule) {
  KASSERT(rule != 0);
  make_child(rule);
  m_child_rules.push_back(rule);
}

// Turns pass and fail counts into a verdict by m_kind. With three rules of which two pass,
// ANY_CHILD_PASSES is true, NO_CHILD_FAILS is false because one failed, and ODD_NUMBER_PASS is
// false because 2 is even. The callers count one group of rules at a time, over the whole atom or
// over a single fan-out.
bool CUT_ATOM_COMPOSITE_LEGALITY_RULE::evaluate_composite_fn(unsigned long passed, unsigned long failed) const {
  switch (m_kind) {
    case ANY_CHILD_PASSES:
      return passed > 0;
    case NO_CHILD_FAILS:
      return failed == 0;
    case ODD_NUMBER_PASS:
      return passed % 2 == 1;
    default:
      KINTERNAL_ERROR("Unexpected rule type");
  }
}

bool CUT_ATOM_COMPOSITE_LEGALITY_RULE::evaluate_other_rules(std::vector<CUT_ATOM_LEGALITY_RULE*> const& rules,
                                                            CDB_ATOM_NODE* atom) const {
  KASSERT(atom);
  // An empty group must not decide the result: with zero passes ANY_CHILD_PASSES would be false
  // and would fail an atom whose children are all in the other group.
  if (rules.empty()) return true;
  unsigned long passed = 0;
  // No early exit, since the odd-count kind needs the full number of passes.
  for (CUT_ATOM_LEGALITY_RULE const* rule : rules) passed += rule->evaluate(atom) ? 1 : 0;
  return evaluate_composite_fn(passed, rules.size() - passed);
}

// Splits the children in two because output-port rules are judged fan-out by fan-out and the
// others on the whole atom. Take ANY_CHILD_PASSES with two rules and an output driving two
// destinations, each accepted by a different rule: counted per fan-out, each destination has one
// pass and the output is legal, though neither rule accepts both.
void CUT_ATOM_COMPOSITE_LEGALITY_RULE::categorize_rules(std::vector<CUT_ATOM_OPORT_LEGALITY_RULE*>& oport_rules,
                                                        std::vector<CUT_ATOM_LEGALITY_RULE*>& other_rules) const {
  // With this setting on, no child is treated as an output-port rule, so each one goes through its
  // own evaluate on the whole atom.
  bool const broken = cfg_is_on("use_broken_composite_legality", false);
  for (CUT_ATOM_LEGALITY_RULE* child : m_child_rules) {
    auto* const oport_rule = broken ? nullptr : dynamic_cast<CUT_ATOM_OPORT_LEGALITY_RULE*>(child);
    if (oport_rule)
      oport_rules.push_back(oport_rule);
    else
      other_rules.push_back(child);
  }
}

// Judges the two groups separately and requires both to pass. m_kind applies within a group;
// between the groups the link is a plain AND, whatever the kind. A composite without children is
// an internal error and not a pass.
bool CUT_ATOM_COMPOSITE_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  if (m_child_rules.empty()) KINTERNAL_ERROR("Composite rules must have at least one child rule");
  std::vector<CUT_ATOM_OPORT_LEGALITY_RULE*> oport_rules;
  std::vector<CUT_ATOM_LEGALITY_RULE*> other_rules;
  categorize_rules(oport_rules, other_rules);
  bool const others_legal = evaluate_other_rules(other_rules, atom);
  bool const oports_legal = evaluate_oport_rules(oport_rules, atom);
  return others_legal && oports_legal;
}

// evaluate_oport_rules walks the bits of the first rule's range on behalf of all the rules, which
// is correct only if they agree on it. The list must not be empty, since front() is read before
// the loop; the caller returns early in that case.
void CUT_ATOM_COMPOSITE_LEGALITY_RULE::sanity_check_atom_port_range(
    std::vector<CUT_ATOM_OPORT_LEGALITY_RULE*> const& rules, CDB_ATOM_NODE* atom) const {
  std::uint32_t const range = rules.front()->get_range_to_process(atom);
  for (CUT_ATOM_OPORT_LEGALITY_RULE const* rule : rules) {
    if (rule->get_range_to_process(atom) != range)
      KINTERNAL_ERROR("Port range assumption for CUT_ATOM_OPORT_LEGALITY_RULE is violated");
  }
}

// For each bit in the range, and for each destination of that bit, counts how many rules accept
// the connection and lets evaluate_composite_fn decide. The first negative verdict ends the
// search. The port type comes from the first rule alone.
bool CUT_ATOM_COMPOSITE_LEGALITY_RULE::evaluate_oport_rules(std::vector<CUT_ATOM_OPORT_LEGALITY_RULE*> const& rules,
                                                            CDB_ATOM_NODE* atom) const {
  KASSERT(atom);
  if (rules.empty()) return true;
  CUT_ATOM_OPORT_LEGALITY_RULE const* const first = rules.front();
  std::uint32_t const range = first->get_range_to_process(atom);
  sanity_check_atom_port_range(rules, atom);
  bool result = true;
  // The range packs the first bit in the low 16 bits and the last in the high 16, both inclusive:
  // 0x00030001 covers bits 1, 2 and 3.
  for (unsigned index = range & 0xFFFF; result && index <= range >> 16; ++index) {
    CDB_ATOM_OTERM* const oterm = atom->get_output_term_by_type(first->get_port_type(),
                                                                static_cast<unsigned short>(index));
    // Called even when the atom has no term at this index, so the first rule decides whether a
    // missing output is acceptable. The null test comes after it for that reason, and a bit
    // without fan-outs keeps this verdict.
    result = first->evaluate_oterms(oterm);
    if (!oterm || !result) continue;
    // Starts null again for each bit and is handed to every rule for each of that bit's fan-outs.
    CDB_ATOM_NODE* first_dest = nullptr;
    for (CDB_ATOM_ITERM* fanout : oterm->fanout(k_flatten)) {
      // A fan-out without an atom counts neither as a pass nor as a failure.
      if (!fanout->get_atom()) continue;
      unsigned long passed = 0;
      for (CUT_ATOM_OPORT_LEGALITY_RULE const* rule : rules)
        passed += rule->evaluate_fanouts(oterm, fanout, first_dest) ? 1 : 0;
      result = evaluate_composite_fn(passed, rules.size() - passed);
      if (!result) break;
    }
  }
  return result;
}

CUT_ATOM_MUST_BE_DRIVEN_BY_COMPOSITE_LEGALITY_RULE::CUT_ATOM_MUST_BE_DRIVEN_BY_COMPOSITE_LEGALITY_RULE(
    DB_INPUT_PORT_TYPE port_type, unsigned traversal_options, unsigned flags)
    : m_port_type(port_type), m_traversal_options(traversal_options), m_flags(flags) {
  // The release has to come before the assertion, which fails for the same value; placed after it,
  // the call could be missed.
  if (m_port_type == dsym_get_max_enum<DB_INPUT_PORT_TYPE>()) release_from_processing();
  KASSERT(m_port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
}

// Records the source twice: as a pair for the "valid source" lines of the message, and as a child
// rule that does the checking. The index range goes to the child in full, while m_msg_range only
// steers which bits the message describes.
void CUT_ATOM_MUST_BE_DRIVEN_BY_COMPOSITE_LEGALITY_RULE::add_legal_source(CDB_ATOM_BASIC_TYPE src_atom_type,
                                                                          DB_OUTPUT_PORT_TYPE src_port_type,
                                                                          CUT_ATOM_PORT_INDEX_RANGE range) {
  check_legal_source(src_atom_type, src_port_type);
  m_legal_sources.emplace_back(src_atom_type, src_port_type);
  CUT_ATOM_IPORT_LEGALITY_RULE* const child =
      m_flags & OPTIONAL_CONNECTION
          ? new CUT_ATOM_IPORT_CAN_BE_DRIVEN_BY_LEGALITY_RULE(m_port_type, src_atom_type, src_port_type, 0, m_flags,
                                                              range)
          : new CUT_ATOM_IPORT_MUST_BE_DRIVEN_BY_LEGALITY_RULE(m_port_type, src_atom_type, src_port_type, 0, m_flags,
                                                               range);
  child->set_traversal_options(m_traversal_options);
  add_child_rule(child);
  if (range.second == k_open_end) return;
  // While m_msg_range is still open-ended, the first closed range replaces it whole.
  if (m_msg_range.second == k_open_end) {
    m_msg_range = range;
  } else {
    m_msg_range.first = std::min(m_msg_range.first, range.first);
    m_msg_range.second = std::min(m_msg_range.second, range.second);
  }
}

// The port's name with the bits the message describes: "p[end:start]" for several,
// "p[start]" for one bit other than 0, "p" for bit 0.
std::string CUT_ATOM_MUST_BE_DRIVEN_BY_COMPOSITE_LEGALITY_RULE::get_port_text(CDB_ATOM_NODE* atom) const {
  CDB_WYSIWYG_TYPE const wys = atom->get_wysiwyg_type();
  std::string const port = CUT_ATOM_UTIL::get_base_port_name(wys, m_port_type);
  unsigned const start = m_msg_range.first;
  // An open end becomes the port's last bit: a 4-bit port with start 0 gives end 3 and the text
  // "p[3:0]". A closed range 2 to 2 gives "p[2]".
  unsigned const end =
      m_msg_range.second == k_open_end ? CUT_ATOM_UTIL::get_port_size(wys, m_port_type) - 1 : m_msg_range.second;
  if (end == 0) return port;
  if (end > start) return port + "[" + std::to_string(end) + ":" + std::to_string(start) + "]";
  return port + "[" + std::to_string(start) + "]";
}

// Builds the message in three parts: the port that broke the rule, the present state of each bit
// in the message range, and the sources that would have been accepted. It does not evaluate the
// children again, so bits that are legal are described too.
MSG_POST* CUT_ATOM_MUST_BE_DRIVEN_BY_COMPOSITE_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                                           CDB_ATOM_NODE* atom) const {
  DEV_FAMILY_ENUM const family = legality_impl->get_family();
  CDB_WYSIWYG_TYPE const wys = atom->get_wysiwyg_type();
  std::string const name = atom->get_string_hpath();
  std::string const port_text = get_port_text(atom);
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_COMPOSITE_IPORT_LEGALITY_RULE_VIOLATED(
      port_text, name, cut_rule_primitive_name(atom, family));
  cdb_add_msg_location(msg, atom, false);
  // Clips the range to the port, so an end past the last bit does not ask for names or terms that
  // do not exist.
  unsigned const last = std::min<unsigned>(m_msg_range.second, CUT_ATOM_UTIL::get_port_size(wys, m_port_type) - 1);
  for (unsigned index = m_msg_range.first; index <= last; ++index) {
    std::string const bit = CUT_ATOM_UTIL::get_port_name(wys, m_port_type, index);
    CDB_ATOM_ITERM* const iterm = atom->get_input_term_by_type(m_port_type, static_cast<unsigned short>(index));
    // A missing term, an unconnected one and one without a source all end up null and are reported
    // as not connected.
    CDB_ATOM_OTERM* const source = iterm && iterm->is_connected(false) ? iterm->get_source(k_flatten) : nullptr;
    MSG_POST* sub = nullptr;
    if (!source) {
      sub = MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_IS_NOT_CONNECTED(bit, name);
    } else {
      CDB_ATOM_NODE* const src_atom = source->get_atom();
      sub = MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_IS_DRIVEN_BY(
          bit, name, CUT_ATOM_UTIL::get_base_port_name(src_atom->get_wysiwyg_type(), source->get_any_usage_as()),
          src_atom->get_string_hpath(), cut_rule_primitive_name(src_atom, family));
    }
    cdb_add_msg_location(sub, atom, false);
    msg->add_sub_msg(sub);
  }
  for (auto const& [type, src_port] : m_legal_sources) {
    CDB_WYSIWYG_TYPE src_wys{};
    if (!cut_rule_required_wysiwyg_type(type, family, src_wys)) {
      // The skipped source leaves only this debug line; the user's message simply lacks it.
      if (msg_debug_is_on(KMODULE_NAME, 2)) {
        msg_vdebug_impl(2,
                        "Warning: CUT_ATOM_MUST_BE_DRIVEN_BY_COMPOSITE_LEGALITY_RULE --> couldn't lookup WYSIWYG type "
                        "for CDB_ATOM_BASIC_TYPE ID=%d\n",
                        static_cast<int>(type));
      }
      continue;
    }
    MSG_POST* const sub = MSG_CUT_LEGALITY_RULE::I::CUT_COMPOSITE_IPORT_LEGALITY_RULE_VALID_SOURCE(
        CUT_ATOM_UTIL::get_base_port_name(src_wys, src_port), WYS_INFO::get_wysiwyg_string_name(src_wys, family),
        port_text, name);
    cdb_add_msg_location(sub, atom, false);
    msg->add_sub_msg(sub);
  }
  return msg;
}

CUT_ATOM_OPORT_MUST_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE::CUT_ATOM_OPORT_MUST_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE(
    DB_OUTPUT_PORT_TYPE port_type, unsigned traversal_options, CUT_ATOM_PORT_INDEX_RANGE range)
    : m_port_type(port_type), m_traversal_options(traversal_options), m_range(range) {
  // Same order as in the input-port composite: release first, then the assertion that fails for
  // this value.
  if (m_port_type == dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>()) release_from_processing();
  KASSERT(m_port_type != dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>());
}

// Every destination becomes a child with the same port type and index range. That keeps the ranges
// equal, as sanity_check_atom_port_range demands of children handled as output-port rules. The
// fan-out limit is copied from the member at this call, so it should be set before destinations
// are added.
void CUT_ATOM_OPORT_MUST_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE::add_legal_destination(CDB_ATOM_BASIC_TYPE dest_atom_type,
                                                                                   DB_INPUT_PORT_TYPE dest_port_type) {
  check_legal_destination(dest_atom_type, dest_port_type);
  m_legal_destinations.emplace_back(dest_atom_type, dest_port_type);
  auto* const child = new CUT_ATOM_OPORT_MUST_ONLY_DRIVE_LEGALITY_RULE(m_port_type, dest_atom_type, dest_port_type);
  child->set_traversal_options(m_traversal_options);
  child->set_max_total_fanout(m_max_total_fanout);
  child->set_index_range(m_range);
  add_child_rule(child);
}

// Explains bit 0 only: its fan-out limit and every destination it drives.
MSG_POST* CUT_ATOM_OPORT_MUST_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                                               CDB_ATOM_NODE* atom) const {
  DEV_FAMILY_ENUM const family = legality_impl->get_family();
  std::string const port = CUT_ATOM_UTIL::get_base_port_name(atom->get_wysiwyg_type(), m_port_type);
  MSG_POST* const msg = oport_main_msg(MSG_CUT_LEGALITY_RULE::E::CUT_COMPOSITE_OPORT_LEGALITY_RULE_VIOLATED, port, atom, family);
  CDB_ATOM_OTERM* const oterm = atom->get_output_term_by_type(m_port_type, 0);
  // An unconnected output skips both the limit and the list of destinations, but the valid
  // destinations are still added at the end.
  if (oterm && cdb_is_connected(oterm, k_flatten)) {
    // The limit is reported in addition to the destinations below, so one message can show both
    // reasons.
    if (oterm->has_fanout_greater_than(static_cast<unsigned>(m_max_total_fanout), k_flatten)) {
      MSG_POST* const sub = MSG_CUT_LEGALITY_RULE::I::CUT_ATOM_FANOUT_RESTRICTION(port, m_max_total_fanout);
      cdb_add_msg_location(sub, atom, false);
      msg->add_sub_msg(sub);
    }
    for (CDB_ATOM_ITERM* fanout : oterm->fanout(k_flatten)) {
      if (!fanout->get_atom() || !cdb_is_connected(fanout)) continue;
      msg->add_sub_msg(driving_sub_msg(MSG_CUT_LEGALITY_RULE::I::CUT_OPORT_IS_DRIVING, port, atom, fanout, family));
    }
  }
  add_valid_destination_sub_msgs(m_legal_destinations, family, port, atom, msg);
  return msg;
}

CUT_ATOM_OPORT_CAN_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE::CUT_ATOM_OPORT_CAN_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE(
    DB_OUTPUT_PORT_TYPE port_type, unsigned traversal_options, CUT_ATOM_PORT_INDEX_RANGE range)
    : m_port_type(port_type), m_traversal_options(traversal_options), m_range(range) {
  if (m_port_type == dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>()) release_from_processing();
  KASSERT(m_port_type != dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>());
}

// Unlike the must-only-drive composite, no child rule is created here: the list of pairs is itself
// what my_evaluate checks against.
void CUT_ATOM_OPORT_CAN_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE::add_legal_destination(CDB_ATOM_BASIC_TYPE dest_atom_type,
                                                                                  DB_INPUT_PORT_TYPE dest_port_type) {
  check_legal_destination(dest_atom_type, dest_port_type);
  m_legal_destinations.emplace_back(dest_atom_type, dest_port_type);
}

// Gives the packed form that the loops below take apart, first bit in the low half and last bit in
// the high half.
std::uint32_t CUT_ATOM_OPORT_CAN_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE::get_range_to_process(CDB_ATOM_NODE* atom) const {
  return cut_rule_range_to_process(atom->get_wysiwyg_type(), m_port_type, m_range);
}

// Atom type and port type must match in the same entry. With (A, p) and (B, q) listed, a fan-out
// into port q of an A atom is illegal. The fan-out must have an atom, which my_evaluate tests
// first.
bool CUT_ATOM_OPORT_CAN_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE::is_legal_destination(CDB_ATOM_ITERM const* fanout) const {
  std::pair const dest{fanout->get_atom()->get_basic_type(), fanout->get_port_type()};
  return std::find(m_legal_destinations.begin(), m_legal_destinations.end(), dest) != m_legal_destinations.end();
}

// Collects the atom behind each illegal fan-out, so one atom appears as often as it is wrongly
// driven. The vector must be empty on entry, because evaluate takes an empty result to mean legal.
// If no destination was ever added, each fan-out that has an atom is illegal.
void CUT_ATOM_OPORT_CAN_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE::my_evaluate(
    CDB_ATOM_NODE* atom, std::vector<CDB_ATOM_NODE*>& illegal_atoms) const {
  std::vector<CDB_ATOM_NODE*> const& illegal_atom_vec = illegal_atoms;
  KASSERT(illegal_atom_vec.empty());
  std::uint32_t const range = get_range_to_process(atom);
  for (unsigned index = range & 0xFFFF; index <= range >> 16; ++index) {
    CDB_ATOM_OTERM* const oterm = atom->get_output_term_by_type(m_port_type, static_cast<unsigned short>(index));
    // A missing or unloaded output has nothing to judge, so it never makes the atom illegal.
    if (!oterm || !oterm->has_fanout(k_flatten)) continue;
    for (CDB_ATOM_ITERM* fanout : oterm->fanout(k_flatten)) {
      if (fanout->get_atom() && !is_legal_destination(fanout)) illegal_atoms.push_back(fanout->get_atom());
    }
  }
}

// Goes through every bit without stopping at the first offender, as the collection is shared with
// construct_msg.
bool CUT_ATOM_OPORT_CAN_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  std::vector<CDB_ATOM_NODE*> illegal_atoms;
  my_evaluate(atom, illegal_atoms);
  return illegal_atoms.empty();
}

// Meant for an atom that evaluate has rejected: it repeats the collection and asserts that
// something was found. Calling it for a legal atom breaks that assertion.
MSG_POST* CUT_ATOM_OPORT_CAN_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                                              CDB_ATOM_NODE* atom) const {
  std::vector<CDB_ATOM_NODE*> illegal_atom_vec;
  my_evaluate(atom, illegal_atom_vec);
  KASSERT(!illegal_atom_vec.empty());
  // The set drops the repeats my_evaluate may leave and makes the test for each fan-out below
  // cheap.
  std::unordered_set<CDB_ATOM_NODE const*> const illegal(illegal_atom_vec.begin(), illegal_atom_vec.end());
  DEV_FAMILY_ENUM const family = legality_impl->get_family();
  std::string const port = CUT_ATOM_UTIL::get_base_port_name(atom->get_wysiwyg_type(), m_port_type);
  MSG_POST* const msg = oport_main_msg(MSG_CUT_LEGALITY_RULE::E::CUT_COMPOSITE_OPORT_LEGALITY_RULE_VIOLATED_2, port, atom, family);
  std::uint32_t const range = get_range_to_process(atom);
  // Walks the same bits as my_evaluate, since the collected atoms no longer tell which bit or
  // input port they were reached through. The port text is the base name, so the bit number is not
  // part of these lines.
  for (unsigned index = range & 0xFFFF; index <= range >> 16; ++index) {
    CDB_ATOM_OTERM* const oterm = atom->get_output_term_by_type(m_port_type, static_cast<unsigned short>(index));
    if (!oterm || !oterm->has_fanout(k_flatten)) continue;
    for (CDB_ATOM_ITERM* fanout : oterm->fanout(k_flatten)) {
      CDB_ATOM_NODE* const dest = fanout->get_atom();
      if (!dest || !illegal.contains(dest)) continue;
      msg->add_sub_msg(
          driving_sub_msg(MSG_CUT_LEGALITY_RULE::E::CUT_OPORT_IS_DRIVING_ERROR, port, atom, fanout, family));
    }
  }
  // Closes with the accepted destinations, so the reader sees the wrong connections first and the
  // permitted ones after them.
  add_valid_destination_sub_msgs(m_legal_destinations, family, port, atom, msg);
  return msg;
}
