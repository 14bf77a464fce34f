// Legality of differential outputs and inputs: a pin pair on one true-differential
// buffer, or a pseudo-differential atom driving two single-ended output buffers. A
// check stops at its first failing rule and, when asked to post, posts that rule's
// error message located at the atoms it names.
#include <initializer_list>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_io_terms.h"
#include "cut_msgs.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_pad.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

using namespace cut_atom_io_terms;

// Decides whether the pads, buffers and I/O standards of a differential pair fit together. A
// true-differential buffer is judged by its own two pads and the flags of their standard. A
// pseudo-differential atom is first traced to its two output buffers, then connectivity is checked
// (pads, directions, input buffers, output enables) and last the standard. Later checks rely on
// what earlier ones established, so the order of the && chains matters. Rule violations return
// false, while structures that should not occur at all raise an assertion or internal error.
constexpr DB_INPUT_PORT_TYPE PSEUDO_DIFF_OE_IN = DB_IPORT_PSEUDO_DIFF_OE;
// The reservation kind of pins the user reserved.
constexpr int USER_RESERVED = 1;

// Builds the message only when it is posted.
template <class MAKE>
bool illegal(bool post, MAKE make, std::initializer_list<CDB_ATOM_NODE const*> locations) {
  // Both paths return false, so a check can finish with "return illegal(...)". The lambda runs
  // before this function returns, which is why the callers may capture their locals by reference.
  if (!post) return false;
  MSG_POST* msg = make();
  for (CDB_ATOM_NODE const* atom : locations) cdb_add_msg_location(msg, atom, false);
  msg_post(msg, nullptr);
  return false;
}

std::string short_name(CDB_ATOM_NODE const* atom) {
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  // An atom without an instance name gives an empty string, so a message can still be built for
  // it.
  return name ? name->get_short_hpath() : std::string();
}

std::string input_port_name(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  // Needs only the atom type and the port, so a message can name a port even where the atom has no
  // terminal for it.
  return CDB_ATOM_NODE::static_get_input_port_string(atom->get_atom_type(), port);
}

std::string output_port_name(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return CDB_ATOM_NODE::static_get_output_port_string(atom->get_atom_type(), port);
}

DEV_IO_STANDARD_ENUM standard_of(CDB_ATOM_NODE const* pad) { return CUT_ATOM_IO::get_atom_io_std_using_cga(pad); }

std::string standard_name(DEV_IO_STANDARD_ENUM standard) { return dstr_get_user_string(standard); }

DEV_PAD_INFO const* current_pad_info() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  // A missing device becomes a null pad info, so both cases end in the one assertion below.
  DEV_PAD_INFO const* pad_info = device ? device->get_pad_info() : nullptr;
  KASSERT(NULL != pad_info);
  return pad_info;
}

// The standard's descriptor booleans; a missing descriptor has none set.
struct STANDARD_FLAGS {
  DEV_IO_STANDARD_DESC const* desc;
  // Because a missing descriptor reads as all false, rules that require a flag fail for it and
  // rules that forbid one pass.
  bool operator[](int item) const { return desc && desc->get_bool_data(item); }
};

STANDARD_FLAGS flags_of(DEV_PAD_INFO const* pad_info, DEV_IO_STANDARD_ENUM standard) {
  return {pad_info->get_default_desc_for_io_standard(standard)};
}

// The two pads of a pair share their standard.
bool same_standards(CDB_ATOM_NODE const* pos_pad, CDB_ATOM_NODE const* neg_pad, bool post) {
  DEV_IO_STANDARD_ENUM const standard = standard_of(pos_pad);
  DEV_IO_STANDARD_ENUM const neg_standard = standard_of(neg_pad);
  // Callers that go on to read the flags of the positive pad's standard depend on this equality:
  // afterwards that one descriptor speaks for both pads.
  if (standard == neg_standard) return true;
  return illegal(post,
                 [&] {
                   return MSG_CUT::E::CUT_DIFFERENT_IOSTD_ON_DIFFERENTIAL_PAIR(
                       pin_path(pos_pad), pin_path(neg_pad), standard_name(standard), standard_name(neg_standard));
                 },
                 {pos_pad, neg_pad});
}

// Inputs and bidirectional pads take a signal from the pad.
bool is_input_pad(CDB_ATOM_NODE const* pad) { return pad->is_input() || pad->is_bidir(); }

// The pad on the buffer's positive side. In a pseudo-differential pair each half has its own
// single-ended buffer, so the "negative" pad is also the positive pad of its buffer. The caller's
// text becomes the error message if there is none.
CDB_ATOM_NODE* positive_pad(CDB_ATOM_NODE const* buffer, char const* missing_text) {
  CDB_ATOM_NODE* pad = CUT_ATOM_IO::get_pad_from_buffer(buffer, true);
  if (!pad) KINTERNAL_ERROR(missing_text);
  return pad;
}

CDB_ATOM_NODE const* source_atom_of(CDB_ATOM_ITERM const* iterm) {
  // An open input and a connected one without a source both give null.
  CDB_ATOM_OTERM const* source = cut_is_connected(iterm) ? iterm->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  return source ? source->get_atom() : nullptr;
}

}  // namespace

bool CUT_ATOM_IO::check_legality_for_true_diff(CDB_ATOM_NODE const* buf, bool post) const {
  KASSERT(NULL != buf);
  KASSERT(buf->is_io_obuf() || buf->is_io_ibuf());
  DEV_PAD_INFO const* pad_info = current_pad_info();
  CDB_ATOM_NODE const* pos_pad = get_pad_from_buffer(buf, true);
  KASSERT(NULL != pos_pad);
  // Null here means that the buffer is used single-ended, which is judged separately below.
  CDB_ATOM_NODE const* neg_pad = get_pad_from_buffer(buf, false);
  DEV_IO_STANDARD_ENUM const standard = standard_of(pos_pad);
  STANDARD_FLAGS const flags = flags_of(pad_info, standard);
  bool const output = buf->is_io_obuf();
  if (!neg_pad) {
    // The flags that demand a second pin depend on the direction. A standard with only
    // IS_DIFFERENTIAL set passes for a lone output pin but fails for a lone input pin. A standard
    // without a descriptor needs no complement in either direction.
    bool const needs_complement =
        output ? flags[DEV_IO_STANDARD_DESC_BOOL_TRUE_DIFFERENTIAL_OUTPUT] ||
                     flags[DEV_IO_STANDARD_DESC_BOOL_NO_DIFFERENTIAL_OUTPUT_BUFFER]
               : flags[DEV_IO_STANDARD_DESC_BOOL_IS_DIFFERENTIAL] || flags[DEV_IO_STANDARD_DESC_BOOL_NO_DIFFERENTIAL_INPUT_BUFFER];
    if (!needs_complement) return true;
    return illegal(
        post, [&] { return MSG_CUT::E::CUT_DIFFERENT_IOSTD_WITH_NO_COMPLEMENT_PIN(pin_path(pos_pad), standard_name(standard)); },
        {pos_pad});
  }
  // Has to precede the flag tests, since the flags were read for the positive pad's standard
  // alone.
  if (!same_standards(pos_pad, neg_pad, post)) return false;
  // With both pins present an output needs the true-differential flag set and the no-buffer flag
  // clear. A standard without a descriptor fails here, although it passes with a single pin.
  if (output && !(flags[DEV_IO_STANDARD_DESC_BOOL_TRUE_DIFFERENTIAL_OUTPUT] &&
                   !flags[DEV_IO_STANDARD_DESC_BOOL_NO_DIFFERENTIAL_OUTPUT_BUFFER])) {
    return illegal(post,
                   [&] {
                     return MSG_CUT::E::CUT_TRUE_DIFFERENTIAL_OUTPUT_BUFFER_WITH_INCOMPATIBLE_IOSTD(
                         pin_path(pos_pad), pin_path(neg_pad), buf->get_string_hpath(), standard_name(standard));
                   },
                   {pos_pad, neg_pad});
  }
  // Inputs are judged by IS_DIFFERENTIAL, not by the true-differential output flag, so a standard
  // may be legal on an input pair and illegal on an output pair.
  if (!output && !(flags[DEV_IO_STANDARD_DESC_BOOL_IS_DIFFERENTIAL] &&
                   !flags[DEV_IO_STANDARD_DESC_BOOL_NO_DIFFERENTIAL_INPUT_BUFFER])) {
    return illegal(post,
                   [&] {
                     return MSG_CUT::E::CUT_TRUE_DIFFERENTIAL_INPUT_BUFFER_WITH_INCOMPATIBLE_IOSTD(
                         pin_path(pos_pad), pin_path(neg_pad), buf->get_string_hpath(), standard_name(standard));
                   },
                   {pos_pad, neg_pad});
  }
  return true;
}

bool CUT_ATOM_IO::check_legality_for_pseudo_diff_out(CDB_ATOM_NODE const* pseudo_diff_out, bool post) const {
  KASSERT(NULL != pseudo_diff_out);
  KASSERT(pseudo_diff_out->is_pseudo_diff_out());
  // The positive side is tried first, so if both outputs lack a buffer the message names the
  // positive port.
  for (bool const negative : {false, true}) {
    if (get_obuf_from_pseudo_diff_atom(pseudo_diff_out, negative)) continue;
    DB_OUTPUT_PORT_TYPE const port = negative ? NEG_OUT : POS_OUT;
    return illegal(post,
                   [&] {
                     return MSG_CUT::E::CUT_PSEUDO_DIFF_PORT_IS_NOT_CONNECTED_TO_OBUF(
                         output_port_name(pseudo_diff_out, port), pseudo_diff_out->get_string_hpath());
                   },
                   {pseudo_diff_out});
  }
  // Both lookups succeeded in the loop above, so the overload gets two buffers that are not null,
  // as its connectivity check asserts.
  return check_legality_for_pseudo_diff_out(pseudo_diff_out, get_obuf_from_pseudo_diff_atom(pseudo_diff_out, false),
                                            get_obuf_from_pseudo_diff_atom(pseudo_diff_out, true), post);
}

bool CUT_ATOM_IO::check_legality_for_pseudo_diff_out(CDB_ATOM_NODE const* pseudo_diff_out, CDB_ATOM_NODE const* pos_obuf,
                                                     CDB_ATOM_NODE const* neg_obuf, bool post) const {
  // Connectivity comes first; the standards are compared only for a pair whose wiring has been
  // accepted.
  if (!check_connectivity_for_pseudo_diff_out(pseudo_diff_out, pos_obuf, neg_obuf, post)) return false;
  CDB_ATOM_NODE const* pos_pad = positive_pad(pos_obuf, "NULL != pos_pad");
  CDB_ATOM_NODE const* neg_pad = positive_pad(neg_obuf, "NULL != neg_pad");
  return check_iostd_for_pseudo_diff_out(pseudo_diff_out, pos_pad, neg_pad, post);
}

bool CUT_ATOM_IO::check_connectivity_for_pseudo_diff_out(CDB_ATOM_NODE const* pseudo_diff_out,
                                                         CDB_ATOM_NODE const* pos_obuf, CDB_ATOM_NODE const* neg_obuf,
                                                         bool post) const {
  KASSERT(NULL != pos_obuf);
  KASSERT(pos_obuf->is_io_obuf());
  KASSERT(NULL != neg_obuf);
  KASSERT(neg_obuf->is_io_obuf());
  CDB_ATOM_NODE const* pos_pad = positive_pad(pos_obuf, "NULL != pos_pad");
  CDB_ATOM_NODE const* neg_pad = positive_pad(neg_obuf, "NULL != neg_pad");
  // The order carries meaning: the input-buffer check assumes that both pads have the same
  // direction, which the check before it has established. Short-circuiting also means that at most
  // one message is posted per call.
  return check_obuf_for_pseudo_diff_out(pos_obuf, post) && check_obuf_for_pseudo_diff_out(neg_obuf, post) &&
         check_pin_direction_for_pseudo_diff_out(pos_pad, neg_pad, post) &&
         check_ibuf_for_pseudo_diff_out(pos_pad, neg_pad, post) &&
         check_oe_connection_for_pseudo_diff_out(pseudo_diff_out, pos_obuf, neg_obuf, post);
}

bool CUT_ATOM_IO::check_obuf_for_pseudo_diff_out(CDB_ATOM_NODE const* obuf, bool post) {
  // An output buffer that has a negative pad already drives a pin pair by itself, so it cannot
  // serve as one half of a pseudo-differential pair.
  if (!get_pad_from_buffer(obuf, false)) return true;
  return illegal(
      post,
      [&] { return MSG_CUT::E::CUT_TRUE_DIFFERENTIAL_OUTPUT_CONNECT_TO_SIGNAL_SPLITTER(pin_path(obuf)); },
      {obuf});
}

bool CUT_ATOM_IO::check_pin_direction_for_pseudo_diff_out(CDB_ATOM_NODE const* pos_pad, CDB_ATOM_NODE const* neg_pad,
                                                          bool post) {
  // Compares only whether each pad can receive. Two outputs or two bidirectional pads agree, while
  // a bidirectional pad paired with a plain output does not.
  if (is_input_pad(pos_pad) == is_input_pad(neg_pad)) return true;
  return illegal(
      post,
      [&] { return MSG_CUT::E::CUT_PSEUDO_DIFF_PAIR_DO_NOT_HAVE_SAME_PIN_DIRECTION(pin_path(pos_pad), pin_path(neg_pad)); },
      {pos_pad, neg_pad});
}

bool CUT_ATOM_IO::check_ibuf_for_pseudo_diff_out(CDB_ATOM_NODE const* pos_pad, CDB_ATOM_NODE const* neg_pad, bool post) {
  // A pair that only drives has no input path that could disagree with the output path.
  if (!is_input_pad(pos_pad)) return true;
  // The direction check has already made the two pads equal in this respect, so a mismatch here
  // means that the calls were made out of order.
  if (!is_input_pad(neg_pad)) KINTERNAL_ERROR("neg_pad->is_input()");
  auto const different_complements = [post](CDB_ATOM_NODE const* pad) {
    return illegal(
        post, [&] { return MSG_CUT::E::CUT_DIFFERENT_COMPLEMENT_PINS_FROM_INPUT_AND_OUTPUT_PATH(pin_path(pad)); }, {pad});
  };
  CDB_ATOM_NODE const* pos_ibuf = get_input_buffer(pos_pad);
  if (!pos_ibuf || !pos_ibuf->is_io_ibuf()) KINTERNAL_ERROR("pos_ibuf->is_io_ibuf()");
  CDB_ATOM_NODE const* complement_via_pos_ibuf = get_pad_from_buffer(pos_ibuf, false);
  // A single-ended input buffer has no complement and is fine. If there is one, it must be the pad
  // that the output path uses as the negative half; otherwise the two paths pair the pins
  // differently.
  if (complement_via_pos_ibuf && complement_via_pos_ibuf != neg_pad) return different_complements(pos_pad);
  bool neg_on_negative_input = false;
  CDB_ATOM_NODE const* neg_ibuf = get_input_buffer(neg_pad, &neg_on_negative_input);
  if (!neg_ibuf || !neg_ibuf->is_io_ibuf()) KINTERNAL_ERROR("neg_ibuf->is_io_ibuf()");
  // When the negative pad sits on a positive input, there is no opposite pad to compare, and the
  // pair is accepted.
  if (!neg_on_negative_input) return true;
  CDB_ATOM_NODE const* complement_pad_via_neg_ibuf = get_pad_from_buffer(neg_ibuf, true);
  KASSERT(NULL != complement_pad_via_neg_ibuf);
  // Seen from the negative pad, the buffer's positive side must lead back to pos_pad. A failure is
  // reported at the negative pad, unlike the one above.
  return complement_pad_via_neg_ibuf == pos_pad || different_complements(neg_pad);
}

bool CUT_ATOM_IO::check_oe_connection_for_pseudo_diff_out(CDB_ATOM_NODE const* pseudo_diff_out,
                                                          CDB_ATOM_NODE const* pos_obuf, CDB_ATOM_NODE const* neg_obuf,
                                                          bool post) const {
  // If the atom has an enable input, it must drive the enables of both buffers itself. Otherwise,
  // and also when no atom is given, each buffer has its own enable and the rules further down
  // apply.
  if (pseudo_diff_out && pseudo_diff_out->implements(PSEUDO_DIFF_OE_IN)) {
    KASSERT(pseudo_diff_out->implements(::DB_OE_OUT));
    KASSERT(pseudo_diff_out->implements(::DB_OEB_OUT));
    // The positive buffer has to be fed from DB_OE_OUT and the negative one from DB_OEB_OUT. The
    // missing-enable test then looks at the atom's single enable input, so checking it with the
    // positive pad is enough.
    return check_oe_connection_from_pseudo_diff_out_to_obuf(pseudo_diff_out, pos_obuf, DB_OE_OUT, post) &&
           check_oe_connection_from_pseudo_diff_out_to_obuf(pseudo_diff_out, neg_obuf, DB_OEB_OUT, post) &&
           check_oe_polarity_for_pseudo_diff_out(pos_obuf, neg_obuf, post) &&
           check_missing_oe_for_pseudo_diff_bidir(positive_pad(pos_obuf, "NULL != pos_pad"), pseudo_diff_out,
                                                  PSEUDO_DIFF_OE_IN, post);
  }
  CDB_ATOM_NODE* pos_pad = positive_pad(pos_obuf, "NULL != pos_pad");
  CDB_ATOM_NODE* neg_pad = positive_pad(neg_obuf, "NULL != neg_pad");
  int const pos_group = get_output_enable_group_id(pos_pad);
  int const neg_group = get_output_enable_group_id(neg_pad);
  // The value -1 stands for a pad without a group and matches anything: groups 2 and -1 pass, 2
  // and 2 pass, 2 and 3 are refused.
  if (pos_group != -1 && neg_group != -1 && pos_group != neg_group) {
    return illegal(post,
                   [&] {
                     return MSG_CUT::E::CUT_PSEUDO_DIFF_PAD_HAVE_DIFFERENT_OE_GROUP(pin_path(pos_pad), pin_path(neg_pad),
                                                                                    pos_group, neg_group);
                   },
                   {pos_pad, neg_pad});
  }
  // Here the enables are separate, so the missing-enable test runs for each pad with its own
  // buffer.
  return check_oe_polarity_for_pseudo_diff_out(pos_obuf, neg_obuf, post) &&
         check_missing_oe_for_pseudo_diff_bidir(pos_pad, pos_obuf, OBUF_OE_IN, post) &&
         check_missing_oe_for_pseudo_diff_bidir(neg_pad, neg_obuf, OBUF_OE_IN, post);
}

bool CUT_ATOM_IO::check_oe_connection_from_pseudo_diff_out_to_obuf(CDB_ATOM_NODE const* pseudo_diff_out,
                                                                   CDB_ATOM_NODE const* obuf, DB_OUTPUT_PORT_TYPE port,
                                                                   bool post) {
  CDB_ATOM_ITERM const* obuf_oe = obuf->get_input_term_by_type(OBUF_OE_IN);
  if (cut_is_connected(obuf_oe)) {
    CDB_ATOM_OTERM const* source = obuf_oe->get_source(CDB_TRAVERSE::FLATTEN);
    // Coming from the right atom is not enough; the signal must also leave it through the expected
    // port, or swapped enables would pass.
    if (source && source->get_atom() == pseudo_diff_out && source->is_used_as(port) &&
        pseudo_diff_out->is_pseudo_diff_out()) {
      return true;
    }
  } else if (pseudo_diff_out->implements(PSEUDO_DIFF_OE_IN) &&
             !cut_is_connected(pseudo_diff_out->get_input_term_by_type(PSEUDO_DIFF_OE_IN))) {
    // An open buffer enable is legal if the atom's own enable input is open too, since there is
    // then no enable signal to pass on. If only the buffer side is open, control falls through to
    // the error.
    return true;
  }
  return illegal(post,
                 [&] {
                   return MSG_CUT::E::CUT_OBUF_OE_PORT_IS_NOT_CONNECTED_TO_PSEUDO_DIFF(
                       input_port_name(obuf, OBUF_OE_IN), short_name(obuf), output_port_name(pseudo_diff_out, port),
                       short_name(pseudo_diff_out));
                 },
                 {obuf, pseudo_diff_out});
}

bool CUT_ATOM_IO::check_oe_polarity_for_pseudo_diff_out(CDB_ATOM_NODE const* pos_obuf, CDB_ATOM_NODE const* neg_obuf,
                                                        bool post) {
  CDB_ATOM_ITERM const* pos_oe = pos_obuf->get_input_term_by_type(OBUF_OE_IN);
  CDB_ATOM_ITERM const* neg_oe = neg_obuf->get_input_term_by_type(OBUF_OE_IN);
  // Only a pair with both terminals can disagree. Inverting both enables is as good as inverting
  // neither; inverting just one would enable the two halves at opposite levels.
  if (!pos_oe || !neg_oe || pos_oe->is_inverted() == neg_oe->is_inverted()) return true;
  CDB_ATOM_NODE const* pos_pad = positive_pad(pos_obuf, "NULL != pos_pad");
  CDB_ATOM_NODE const* neg_pad = positive_pad(neg_obuf, "NULL != neg_pad");
  return illegal(post,
                 [&] {
                   return MSG_CUT::E::CUT_POSTIVE_NEGATIVE_OE_DO_NOT_HAVE_SAME_INVERSION(pin_path(pos_pad),
                                                                                         pin_path(neg_pad));
                 },
                 {pos_pad, neg_pad});
}

bool CUT_ATOM_IO::check_missing_oe_for_pseudo_diff_bidir(CDB_ATOM_NODE const* pad, CDB_ATOM_NODE const* node,
                                                         DB_INPUT_PORT_TYPE port, bool post) const {
  static CFG_READ_ONCE_SWITCH const check_user_reserved("pseudo_diff_bidir_oe_check_enable_for_user_reserved_io", false);
  KASSERT(pad->is_io_pad());
  // Applies to pads that can receive; a plain output may do without an output enable.
  if (!is_input_pad(pad)) return true;
  CDB_ATOM_ITERM const* oe = node->get_input_term_by_type(port);
  // A connected enable must also lead to something real: either an atom drives it or it is tied to
  // logical ground. A connection with no source falls through to the next tests.
  if (cut_is_connected(oe) && (source_atom_of(oe) || oe->is_logical_gnd())) return true;
  // Pins reserved by the user are exempt from this rule unless the switch, off by default, is
  // turned on.
  if (is_reserved_as(pad, USER_RESERVED) && !check_user_reserved.is_on()) return true;
  return illegal(post,
                 [&] {
                   // The node may be a buffer or the pseudo-differential atom, and one without a
                   // primary output gives an empty path in the message.
                   return MSG_CUT::E::CUT_OE_ABSENT_FOR_PSEUDO_DIFF_BIDIR_PIN(
                       pin_path(pad), input_port_name(node, port), node->get_primary_oterm()
                                                                     ? node->get_primary_oterm()->get_string_hpath()
                                                                     : std::string());
                 },
                 {pad});
}

bool CUT_ATOM_IO::check_iostd_for_pseudo_diff_out(CDB_ATOM_NODE const* pseudo_diff_out, CDB_ATOM_NODE const* pos_pad,
                                                  CDB_ATOM_NODE const* neg_pad, bool post) const {
  // Once the standards agree, the flags of the positive pad's standard hold for both pads.
  if (!same_standards(pos_pad, neg_pad, post)) return false;
  DEV_IO_STANDARD_ENUM const standard = standard_of(pos_pad);
  STANDARD_FLAGS const flags = flags_of(current_pad_info(), standard);
  // One flag must be set and three must be clear. A true-differential standard is therefore
  // refused here even though it is differential, and a standard without a descriptor fails on the
  // first flag.
  if (flags[DEV_IO_STANDARD_DESC_BOOL_IS_DIFFERENTIAL] && !flags[DEV_IO_STANDARD_DESC_BOOL_NO_PSEUDO_DIFFERENTIAL_OUTPUT] &&
      !flags[DEV_IO_STANDARD_DESC_BOOL_TRUE_DIFFERENTIAL_OUTPUT] &&
      !flags[DEV_IO_STANDARD_DESC_BOOL_NO_DIFFERENTIAL_OUTPUT_BUFFER]) {
    return true;
  }
  return illegal(post,
                 [&] {
                   return MSG_CUT::E::CUT_PSEUDO_DIFF_OUT_WITH_INCOMPATIBLE_IOSTD(pin_path(pos_pad), pin_path(neg_pad),
                                                                                  pseudo_diff_out->get_string_hpath(),
                                                                                  standard_name(standard));
                 },
                 {pos_pad, neg_pad});
}
