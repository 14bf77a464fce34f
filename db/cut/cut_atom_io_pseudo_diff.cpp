// Pseudo-differential outputs: building the atom that drives two single-ended output
// buffers from a true-differential buffer (split), for a pad without complement
// (create) or from the older splitter form (convert); moving the output enables and
// termination controls onto it; and the walks between the atom, its buffers and pads.
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_io_terms.h"
#include "cut_atom_util_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_msgs.h"
#include "dev/dev_device.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_pad.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

using namespace cut_atom_io_terms;

// Connect states recorded when an input leaves its source.
constexpr int DATA_DISCONNECT = 2;
// Passed when an output enable or termination control is moved; data inputs pass the state above.
constexpr int CONTROL_DISCONNECT = 1;

constexpr DB_INPUT_PORT_TYPE PAD_FROM_OBUF = DB_IPORT_PAD_DATAIN;
constexpr DB_OUTPUT_PORT_TYPE PAD_TO_IBUF = DB_OPORT_PAD_DATAOUT;
constexpr DB_INPUT_PORT_TYPE PSEUDO_DIFF_OE_IN = DB_IPORT_PSEUDO_DIFF_OE;
constexpr DB_INPUT_PORT_TYPE DTC_IN = DB_DYNAMIC_TERMINATION_CONTROL_IN;

// Atoms whose parameters and terms are defined by name: their pseudo-differential
// outputs take the linked form.
bool is_dynamic_atom(CDB_ATOM_NODE const* atom) { return atom->is_pure_dynamic(); }

// A driven input is tied to no constant.
void drive(CDB_ATOM_OTERM* oterm, CDB_ATOM_ITERM* iterm) {
  // The constant goes first, so the input does not hold a constant and a driver together.
  iterm->clear_constant();
  oterm->insert_fanout(iterm);
}

// The input joins the fan-out of what drives `driven`, across hierarchy.
void join_source_of(CDB_ATOM_ITERM const* driven, CDB_ATOM_ITERM* iterm, char const* missing_text) {
  CDB_ATOM_OTERM* source = driven->get_source(CDB_TRAVERSE::FLATTEN);
  // Callers have already found the input to be driven, so a missing source means an inconsistent
  // netlist.
  if (!source) KINTERNAL_ERROR(missing_text);
  drive(source, iterm);
}

// The input leaves its source (or constant) and is driven by the output instead.
void redrive(CDB_ATOM_OTERM* oterm, CDB_ATOM_ITERM* iterm, int connect_state) {
  // Leaving the old source comes first, or the input would be in two fan-outs. Afterwards the old
  // signal can no longer be reached from this input, so callers copy it to the atom beforehand.
  iterm->disconnect_from_source(connect_state);
  drive(oterm, iterm);
}

// The buffer's data signal becomes the atom's input: a constant is copied, a driven
// input's source drives the atom's input too; the inversion moves to the atom's input
// and stays on the buffer's when `keep_inversion`.
void transfer_data(CDB_ATOM_ITERM* from, CDB_ATOM_ITERM* to, bool keep_inversion) {
  // An input that is neither tied nor driven transfers nothing, and the atom's input stays as it
  // was.
  if (is_tied(from)) {
    tie_like(from, to);
    if (!keep_inversion) from->clear_invert();
  } else if (is_driven(from)) {
    if (from->is_inverted()) {
      to->set_invert(true);
      // When the buffer is about to be fed by the atom, an inversion left here would be applied a
      // second time after the one on the atom's input.
      if (!keep_inversion) from->clear_invert();
    }
    join_source_of(from, to, "oterm_feeding_orig_buf != NULL");
  }
}

// The marks of a term that carry no connection.
void copy_term_marks(CDB_ATOM_ITERM const* from, CDB_ATOM_ITERM* to) {
  to->set_hidden(from->is_hidden());
  to->set_special_asm_iterm(from->is_special_asm_iterm());
}

// Run after copy_term_marks, so that the marks move with the signal and do not stay on both terms.
void clear_term_marks(CDB_ATOM_ITERM* iterm) {
  iterm->set_hidden(false);
  iterm->set_special_asm_iterm(false);
}

// Reusing a present term keeps a repeated move from adding a second input of the same type.
CDB_ATOM_ITERM* input_or_new(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) {
  CDB_ATOM_ITERM* iterm = atom->get_input_term_by_type(port);
  return iterm ? iterm : atom->create_input_term(port);
}

// The atom's output, made and named with the suffix below the atom's name when missing.
CDB_ATOM_OTERM* output_or_new(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, char const* suffix) {
  // An existing output keeps its name; the unique name below is made for a new term.
  if (CDB_ATOM_OTERM* oterm = atom->get_output_term_by_type(port)) return oterm;
  CDB_ATOM_OTERM* oterm = atom->create_output_term(port);
  oterm->set_instance_name(HDB_INSTANCE_NAME::create_unique_synthesized_name(atom->get_instance_name(), suffix));
  return oterm;
}

// A control input made on a buffer without one, tied to what the port reads unconnected.
CDB_ATOM_ITERM* new_default_control(CDB_ATOM_NODE* obuf, DB_INPUT_PORT_TYPE port, bool check_map,
                                    char const* map_text) {
  // The check comes before the creation, so a buffer whose port map lacks the port raises an error
  // before a term is made for it.
  if (check_map && obuf->get_port_map_index(port) == CDB_ATOM_NODE::NO_PORT) KINTERNAL_ERROR(map_text);
  CDB_ATOM_ITERM* iterm = obuf->create_input_term(port);
  // Tying the input to the port's own default keeps the buffer behaving as it did with the port
  // unconnected, and gives the move methods a connected term that they can re-drive.
  if (obuf->port_defaults_to_vcc(port)) {
    iterm->set_vcc();
  } else {
    iterm->set_gnd();
  }
  return iterm;
}

// Shared precondition of the two move methods. The order of the buffers matters, because the
// positive buffer's control becomes the atom's.
void check_move_arguments(CDB_ATOM_NODE const* pseudo_diff_out, CDB_ATOM_NODE const* pos_obuf,
                          CDB_ATOM_NODE const* neg_obuf) {
  KASSERT(pseudo_diff_out->is_pseudo_diff_out());
  KASSERT(pos_obuf->is_io_obuf());
  KASSERT(neg_obuf->is_io_obuf());
}

// The atom's control input takes the positive buffer's control: its constant, or its
// source with the inversion both buffers' controls must share. A negative control that
// is missing or tied (a new buffer's default) has no inversion to compare.
void take_control(CDB_ATOM_ITERM const* pos_control, CDB_ATOM_ITERM const* neg_control, CDB_ATOM_ITERM* atom_control,
                  char const* missing_text, char const* inverted_text, char const* plain_text) {
  // A tied positive control settles the atom's input, and the negative control is not examined in
  // that case.
  if (is_tied(pos_control)) {
    tie_like(pos_control, atom_control);
    return;
  }
  if (!is_driven(pos_control)) return;
  join_source_of(pos_control, atom_control, missing_text);
  bool const inverted = pos_control->is_inverted();
  // One atom input replaces both controls, so it can carry a single inversion. If the positive
  // control is inverted and a driven negative one is plain, no setting serves both. The text
  // chosen states the polarity expected of the negative control.
  if (is_driven(neg_control) && neg_control->is_inverted() != inverted) {
    KINTERNAL_ERROR(inverted ? inverted_text : plain_text);
  }
  atom_control->set_invert(inverted);
}

void post_at(MSG_POST* msg, std::initializer_list<CDB_ATOM_NODE const*> atoms) {
  for (CDB_ATOM_NODE const* atom : atoms) cdb_add_msg_location(msg, atom, false);
  msg_post(msg, nullptr);
}

DEV_DEVICE const* current_device() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  KASSERT(NULL != device);
  return device;
}

// The older splitter form is converted only for standards whose descriptor marks them
// differential and not true-differential.
bool standard_takes_pseudo_diff_out(CDB_ATOM_NODE const* pad) {
  DEV_PAD_INFO const* pad_info = current_device()->get_pad_info();
  KASSERT(NULL != pad_info);
  DEV_IO_STANDARD_DESC const* iostd_desc =
      pad_info->get_default_desc_for_io_standard(CUT_ATOM_IO::get_atom_io_std_using_cga(pad));
  KASSERT(NULL != iostd_desc);
  return iostd_desc->get_bool_data(DEV_IO_STANDARD_DESC_BOOL_IS_DIFFERENTIAL) &&
         !iostd_desc->get_bool_data(DEV_IO_STANDARD_DESC_BOOL_TRUE_DIFFERENTIAL_OUTPUT);
}

// A single-ended output buffer: a pad on its positive output and none on its negative.
CDB_ATOM_NODE* single_ended_pad(CDB_ATOM_NODE const* obuf) {
  // A null buffer, a buffer that also drives a negative pad and a buffer without a pad all give
  // null, so callers need one test.
  if (!obuf || !obuf->is_io_obuf() || CUT_ATOM_IO::get_pad_from_buffer(obuf, false)) return nullptr;
  return CUT_ATOM_IO::get_pad_from_buffer(obuf, true);
}

// The first output buffer the output drives through its data input, across hierarchy.
CDB_ATOM_NODE* obuf_fed_by(CDB_ATOM_OTERM const* oterm) {
  if (!oterm) return nullptr;
  for (CDB_ATOM_ITERM const* fanout : oterm->fanout(CDB_TRAVERSE::FLATTEN)) {
    // Other loads on the output are passed over, so they do not hide the buffer.
    if (fanout->is_used_as(OBUF_DATA_IN) && fanout->get_atom()->is_io_obuf()) return fanout->get_atom();
  }
  return nullptr;
}

// A true-differential buffer behind a pseudo-differential pad is split unless its
// output enable is in use and the device cannot give the negative side one.
void split_true_diff_buffer(CUT_ATOM_IO& io, MEM_SEGMENT* segment, CDB_ATOM_NODE const* pad,
                            CDB_ATOM_NODE* other_pad, CDB_ATOM_NODE* buf, bool* oe_ok,
                            std::vector<CDB_ATOM_NODE*>* created) {
  std::string const pin = pin_path(pad);
  std::string const other_pin = pin_path(other_pad);
  DEV_BASIC_INFO const* basic_info = current_device()->get_basic_info();
  KASSERT(NULL != basic_info);
  // The device capability matters when the enable is driven. The test comes before the split, so a
  // refusal leaves the netlist as it was.
  if (is_driven(buf->get_input_term_by_type(OBUF_OE_IN)) &&
      !basic_info->get_bool_data(DEV_BASIC_BOOL_SPLIT_DIFF_OBUF_WITH_USED_OE)) {
    post_at(MSG_CUT::E::CUT_PSEUDO_DIFF_OBUF_OE_USED_CANT_SPLIT_DIFF_OBUF(pin), {pad});
    // The caller returns the other pad after a refusal as well, so this flag tells the two
    // outcomes apart. Nothing here sets it to true; whoever passes it has to initialise it.
    set_flag(oe_ok, false);
    return;
  }
  io.split_diff_output_buff_into_pseudo_diff_output_config(segment, buf, other_pad, created);
  post_at(MSG_CUT::W::CUT_SPLIT_DIFF_BUFFER_INTO_SIGNAL_SPLITTER(pin, other_pin), {pad, other_pad});
}

// The complement buffer's name in the older naming: derived from the existing buffer's.
HDB_INSTANCE_NAME* obuf_name_after(CDB_ATOM_NODE const* orig_obuf_atom) {
  HDB_NAME_MGR const* mgr = hdb_get_current_name_mgr();
  KASSERT(NULL != mgr);
  KASSERT(NULL != mgr->get_cap());
  HDB_INSTANCE_NAME* orig_obuf_atom_iname = orig_obuf_atom->get_instance_name();
  KASSERT(orig_obuf_atom_iname != 0);
  msg_vdebug_impl(2, "orig_obuf_atom %d's name is %s", static_cast<int>(orig_obuf_atom->get_id()),
                  orig_obuf_atom_iname->get_short_hpath().c_str());
  HDB_INSTANCE_NAME* new_obuf_inst_name =
      HDB_INSTANCE_NAME::create_synthesized_name(orig_obuf_atom_iname, "obuf", false, true, nullptr);
  KASSERT(new_obuf_inst_name != 0);
  new_obuf_inst_name->add_flags(HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED);
  return new_obuf_inst_name;
}

// A new complement buffer with its data input and positive output.
struct NEW_OBUF {
  CDB_ATOM_NODE* atom;
  CDB_ATOM_ITERM* data_in;
  CDB_ATOM_OTERM* pos_out;
};

// Wiring is left to the caller: the data input still needs the atom's negative output, and the
// positive output needs a pad. `created` must not be null, because the buffer is appended without
// a test.
NEW_OBUF new_complement_buffer(CUT_ATOM_IO& io, CDB_ATOM_NODE* obuf, MEM_SEGMENT* segment, HDB_INSTANCE_NAME* name,
                               std::vector<CDB_ATOM_NODE*>* created) {
  CDB_ATOM_NODE* new_obuf_atom = io.create_complement_obuf(obuf, segment, name);
  KASSERT(NULL != new_obuf_atom);
  created->push_back(new_obuf_atom);
  CDB_ATOM_ITERM* new_obuf_iterm = new_obuf_atom->get_input_term_by_type(OBUF_DATA_IN);
  KASSERT(NULL != new_obuf_iterm);
  CDB_ATOM_OTERM* new_obuf_oterm = new_obuf_atom->get_output_term_by_type(POS_OUT);
  KASSERT(NULL != new_obuf_oterm);
  return {new_obuf_atom, new_obuf_iterm, new_obuf_oterm};
}

// A new pseudo-differential atom beside the buffer with the terminals the rewiring
// needs; output 114 only in the full form.
struct NEW_PSEUDO_DIFF {
  CDB_ATOM_NODE* atom;
  CDB_ATOM_ITERM* data_in;
  CDB_ATOM_OTERM* pos_out;
  CDB_ATOM_OTERM* neg_out;
};

NEW_PSEUDO_DIFF new_pseudo_diff(CUT_ATOM_IO const& io, CDB_ATOM_NODE* obuf, MEM_SEGMENT* segment, bool full_form,
                                std::vector<CDB_ATOM_NODE*>* created) {
  CDB_ATOM_NODE* new_pseudo_diff_atom = io.create_new_pseudo_diff_atom(obuf, segment);
  KASSERT(NULL != new_pseudo_diff_atom);
  created->push_back(new_pseudo_diff_atom);
  CDB_ATOM_ITERM* new_pseudo_diff_iterm = new_pseudo_diff_atom->get_input_term_by_type(PSEUDO_DIFF_DATA_IN);
  KASSERT(NULL != new_pseudo_diff_iterm);
  CDB_ATOM_OTERM* new_pseudo_diff_pos_oterm = new_pseudo_diff_atom->get_output_term_by_type(POS_OUT);
  // The positive output is required in the full form alone, since create_new_pseudo_diff_atom
  // leaves it out for a dynamic buffer. Outside the full form the returned field can be null and
  // must not be driven.
  if (full_form) KASSERT(NULL != new_pseudo_diff_pos_oterm);
  CDB_ATOM_OTERM* new_pseudo_diff_neg_oterm = new_pseudo_diff_atom->get_output_term_by_type(NEG_OUT);
  KASSERT(NULL != new_pseudo_diff_neg_oterm);
  return {new_pseudo_diff_atom, new_pseudo_diff_iterm, new_pseudo_diff_pos_oterm, new_pseudo_diff_neg_oterm};
}

// The data input of the older splitter form's other buffer: driven by the same source
// with the other inversion, a single-ended buffer of an unpaired pad, and a pair with
// `obuf` that passes the connectivity check.
CDB_ATOM_ITERM* older_splitter_partner(CUT_ATOM_IO const& io, CDB_ATOM_NODE* obuf, CDB_ATOM_OTERM* source,
                                       bool inverted) {
  for (CDB_ATOM_ITERM* fanout : source->fanout(CDB_TRAVERSE::FLATTEN)) {
    CDB_ATOM_NODE* other = fanout->get_atom();
    // The starting buffer is itself in this fan-out, so it has to be skipped along with loads that
    // are not output buffers.
    if (!fanout->is_used_as(OBUF_DATA_IN) || other == obuf || !other->is_io_obuf()) continue;
    // The halves of a pair have opposite inversions: for an inverted buffer a plain input
    // qualifies, and the reverse.
    if (fanout->is_inverted() == inverted) continue;
    // The candidate's own pad is asked first: the connectivity check needs one.
    CDB_ATOM_NODE* candidate_pad = single_ended_pad(other);
    if (!candidate_pad || io.is_hssi_pos(candidate_pad) || io.is_hssi_neg(candidate_pad)) continue;
    // The positive buffer, the one with the plain data input, is passed first. When `obuf` is
    // inverted, `other` therefore takes the first place.
    if (io.check_connectivity_for_pseudo_diff_out(nullptr, inverted ? other : obuf, inverted ? obuf : other, false)) {
      return fanout;
    }
  }
  return nullptr;
}

}  // namespace

// Finds the buffer by following the atom's wiring, so it gives a useful answer once the data
// outputs, or the link between the buffers, are connected. Null means that no output buffer was
// reached on that side.
CDB_ATOM_NODE* CUT_ATOM_IO::get_obuf_from_pseudo_diff_atom(CDB_ATOM_NODE const* pseudo_diff_out, bool negative) {
  KASSERT(NULL != pseudo_diff_out);
  KASSERT(pseudo_diff_out->is_pseudo_diff_out());
  DB_INPUT_PORT_TYPE const link_in = negbuf_link_in();
  CDB_ATOM_OTERM const* pos_out = pseudo_diff_out->get_output_term_by_type(POS_OUT);
  CDB_ATOM_OTERM const* neg_out = pseudo_diff_out->get_output_term_by_type(NEG_OUT);
  // The negative output feeds the negative buffer's data input in both forms, so one walk serves
  // them.
  if (negative) return obuf_fed_by(neg_out);
  // The presence of the positive output selects the form. If it exists but reaches no buffer, the
  // result is null and the link is not tried.
  if (pos_out) return obuf_fed_by(pos_out);
  // Linked form: the positive buffer drives the negative buffer's link input.
  CDB_ATOM_NODE* neg_obuf = cut_is_connected(neg_out) ? atom_of(first_flat_fanout(neg_out)) : nullptr;
  if (!neg_obuf) return nullptr;
  // The atom has no output towards the positive buffer here, so the walk goes forward to the
  // negative buffer and back along its link input.
  return CUT_ATOM_UTIL::get_atom_via_atom_iterm(neg_obuf, link_in, 0, false, nullptr, CDB_TRAVERSE::FLATTEN);
}

// Accepts a buffer or a pad, finds the counterpart of either, and then answers from the pad's
// settings and the buffer's outputs. Atoms of other types give false.
bool CUT_ATOM_IO::is_pseudo_differential_output_buffer_of_polarity(CDB_ATOM_NODE const* atom, bool positive) {
  CDB_ATOM_NODE const* obuf = atom;
  CDB_ATOM_NODE const* pad_atom = atom;
  if (atom->is_io_obuf()) {
    CDB_ATOM_OTERM const* buffer_out_oterm = atom->get_output_term_by_type(POS_OUT);
    KASSERT(buffer_out_oterm != NULL);
    // The pad is taken as the first fan-out below, so a second load would make that choice
    // ambiguous.
    if (!buffer_out_oterm->has_fanout_exactly(1, CDB_TRAVERSE::FLATTEN)) {
      KINTERNAL_ERROR("buffer_out_oterm->has_fanout_exactly(1)");
    }
    pad_atom = first_flat_fanout(buffer_out_oterm)->get_atom();
    KASSERT(pad_atom->is_io_pad());
  } else if (atom->is_io_pad()) {
    CDB_ATOM_ITERM const* from_obuf = atom->get_input_term_by_type(PAD_FROM_OBUF);
    CDB_ATOM_OTERM const* source = is_driven(from_obuf) ? from_obuf->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
    // A pad that has no driver, or that hangs on a buffer's negative output, is reported as
    // neither polarity.
    if (!source || !source->is_used_as(POS_OUT)) return false;
    CDB_ATOM_NODE const* obuf_atom = source->get_atom();
    KASSERT(obuf_atom->is_io_obuf());
    obuf = obuf_atom;
  } else {
    return false;
  }
  if (!positive) return cut_cga_get_bool_data(pad_atom, CGA_BOOL_HSSI_NEG, true);
  // A connected negative output means that this buffer drives the complement side itself, so it is
  // not the positive half of a pseudo-differential pair.
  if (cut_is_connected(obuf->get_output_term_by_type(NEG_OUT))) return false;
  return cut_cga_get_bool_data(pad_atom, CGA_BOOL_HSSI_POS, true);
}

// Walks from the pad to its buffer, to the atom, and out through the atom's opposite side to the
// partner's pad. `stop` separates two kinds of null: false means that no atom was found and other
// forms may be tried, true means that an atom exists but its partner is unusable.
CDB_ATOM_NODE* CUT_ATOM_IO::get_complement_pad_connected_to_pseudo_diff_atom(CDB_ATOM_NODE const* pad_atom,
                                                                              bool* pad_is_negative, bool* stop) {
  KASSERT(pad_atom->is_io_pad());
  set_flag(pad_is_negative, false);
  set_flag(stop, false);
  bool on_negative_side = false;
  CDB_ATOM_NODE* obuf = get_output_buffer(pad_atom, &on_negative_side);
  if (!obuf || on_negative_side) return nullptr;
  KASSERT(obuf->is_io_obuf());
  // A pad on the negative output makes this a true-differential buffer, which is handled by
  // splitting it and not by this walk.
  if (get_pad_from_buffer(obuf, false)) return nullptr;
  bool negative = false;
  CDB_ATOM_NODE* pseudo_diff_out = get_pseudo_diff_output_from_obuf(obuf, &negative);
  set_flag(pad_is_negative, negative);
  if (!pseudo_diff_out) return nullptr;
  CDB_ATOM_NODE* other = get_obuf_from_pseudo_diff_atom(pseudo_diff_out, !negative);
  // If both sides lead back to the same buffer, the pad would become its own complement, so that
  // case counts as no partner.
  CDB_ATOM_NODE* partner = other != obuf ? single_ended_pad(other) : nullptr;
  if (!partner) set_flag(stop, true);
  return partner;
}

// Returns a named atom in the buffer's netlist with its data terms still unconnected. Enable and
// termination terms are added later by the move methods, for atoms that implement them.
CDB_ATOM_NODE* CUT_ATOM_IO::create_new_pseudo_diff_atom(CDB_ATOM_NODE* obuf, MEM_SEGMENT*) const {
  CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(DEV_FAMILY_MANAGER::get_base_family_enum(m_family),
                                                      CDB_ATOM_PSEUDO_DIFF_OUT_ENUM, false, true);
  if (!atom) return nullptr;
  HDB_INSTANCE_NAME* base = pin_name(obuf);
  HDB_INSTANCE_NAME* new_pseudo_diff_inst_name =
      base ? HDB_INSTANCE_NAME::create_synthesized_name(base, "_pseudo_diff", false, true, nullptr) : nullptr;
  KASSERT(new_pseudo_diff_inst_name != 0);
  new_pseudo_diff_inst_name->add_flags(HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED);
  atom->set_instance_name(new_pseudo_diff_inst_name);
  atom->post_create();
  obuf->get_parent_netlist()->add_node(atom, false);
  atom->create_input_term(PSEUDO_DIFF_DATA_IN);
  // A dynamic buffer keeps its own data source, so its atom gets no positive output. Otherwise the
  // positive output shares the atom's name, while the negative one gets a unique name derived from
  // it.
  if (!is_dynamic_atom(obuf)) atom->create_output_term(POS_OUT)->set_instance_name(new_pseudo_diff_inst_name);
  HDB_INSTANCE_NAME* pseudo_diff_neg_oterm_inst_name =
      HDB_INSTANCE_NAME::create_unique_synthesized_name(new_pseudo_diff_inst_name, "outn");
  KASSERT(pseudo_diff_neg_oterm_inst_name != 0);
  atom->create_output_term(NEG_OUT)->set_instance_name(pseudo_diff_neg_oterm_inst_name);
  return atom;
}

// Inserts the atom between the enable source and the buffers: the atom's input takes over the
// positive buffer's signal, then the buffers' enables are driven from the atom's outputs. A
// dynamic atom has no positive enable output, so the positive buffer keeps its enable connection.
// An atom that does not implement the enable input changes nothing.
void CUT_ATOM_IO::move_oe_connection_from_obuf_to_pseudo_diff_out(CDB_ATOM_NODE* pseudo_diff_out, CDB_ATOM_NODE* pos_obuf,
                                                                   CDB_ATOM_NODE* neg_obuf) {
  check_move_arguments(pseudo_diff_out, pos_obuf, neg_obuf);
  if (!pseudo_diff_out->implements(PSEUDO_DIFF_OE_IN)) return;
  bool const dynamic_atom = is_dynamic_atom(pseudo_diff_out);
  if (!dynamic_atom) KASSERT(pseudo_diff_out->implements(::DB_OE_OUT));
  KASSERT(pseudo_diff_out->implements(::DB_OEB_OUT));
  CDB_ATOM_ITERM* atom_oe = input_or_new(pseudo_diff_out, PSEUDO_DIFF_OE_IN);
  CDB_ATOM_OTERM* oe_pos = dynamic_atom ? nullptr : output_or_new(pseudo_diff_out, DB_OE_OUT, "_oe_pos");
  CDB_ATOM_OTERM* oe_neg = output_or_new(pseudo_diff_out, DB_OEB_OUT, "_oe_neg");
  char const* const map_text = "port_map.port_type_index == ::DB_OUTPUT_ENABLE";
  CDB_ATOM_ITERM* pos_obuf_oe = pos_obuf->get_input_term_by_type(OBUF_OE_IN);
  // A non-dynamic buffer without an enable gets one tied to its default, so there is a term to
  // re-drive. A dynamic buffer may go without.
  if (!pos_obuf_oe && !is_dynamic_atom(pos_obuf)) pos_obuf_oe = new_default_control(pos_obuf, OBUF_OE_IN, false, map_text);
  CDB_ATOM_ITERM* neg_obuf_oe = neg_obuf->get_input_term_by_type(OBUF_OE_IN);
  if (!neg_obuf_oe && !is_dynamic_atom(neg_obuf)) neg_obuf_oe = new_default_control(neg_obuf, OBUF_OE_IN, true, map_text);
  if (!is_dynamic_atom(pos_obuf)) KASSERT(::cdb_is_connected(pos_obuf_oe));
  if (!is_dynamic_atom(neg_obuf)) KASSERT(::cdb_is_connected(neg_obuf_oe));
  // This has to precede the re-drives below, which cut the buffers off from the signal that is
  // read here.
  if (pos_obuf_oe) {
    take_control(pos_obuf_oe, neg_obuf_oe, atom_oe, "NULL != oterm_feeding_oe", "neg_obuf_oe->is_inverted()",
                 "!neg_obuf_oe->is_inverted()");
  }
  if (oe_pos && pos_obuf_oe) redrive(oe_pos, pos_obuf_oe, CONTROL_DISCONNECT);
  // An unconnected enable on a dynamic negative buffer stays unconnected; driving it would put an
  // unused enable into use.
  if (neg_obuf_oe && (!is_dynamic_atom(neg_obuf) || cut_is_connected(neg_obuf_oe))) {
    redrive(oe_neg, neg_obuf_oe, CONTROL_DISCONNECT);
  }
}

// Works like the enable move, but without a dynamic exception: both termination outputs are made
// and both buffers are re-driven. The positive buffer decides whether there is anything to move,
// even if the negative one has a termination input.
void CUT_ATOM_IO::move_dtc_connection_from_obuf_to_pseudo_diff_out(CDB_ATOM_NODE* pseudo_diff_out,
                                                                    CDB_ATOM_NODE* pos_obuf, CDB_ATOM_NODE* neg_obuf) {
  check_move_arguments(pseudo_diff_out, pos_obuf, neg_obuf);
  CDB_ATOM_ITERM* pos_obuf_dtc = pos_obuf->implements(DTC_IN) ? pos_obuf->get_input_term_by_type(DTC_IN) : nullptr;
  if (!pos_obuf_dtc) {
    msg_vdebug_impl(2, "No DTC connection to move on %s", pos_obuf->get_string_hpath().c_str());
    return;
  }
  // Without the port on the atom, the buffers keep their existing termination connections.
  if (!pseudo_diff_out->implements(DTC_IN)) return;
  KASSERT(pseudo_diff_out->implements(::DB_OPORT_DTC));
  KASSERT(pseudo_diff_out->implements(::DB_OPORT_DTCBAR));
  CDB_ATOM_ITERM* atom_dtc = input_or_new(pseudo_diff_out, DTC_IN);
  CDB_ATOM_OTERM* dtc_pos = output_or_new(pseudo_diff_out, DB_OPORT_DTC, "_dtc_pos");
  CDB_ATOM_OTERM* dtc_neg = output_or_new(pseudo_diff_out, DB_OPORT_DTCBAR, "_dtc_neg");
  CDB_ATOM_ITERM* neg_obuf_dtc = neg_obuf->get_input_term_by_type(DTC_IN);
  // The atom's second output needs an input to drive, so a missing one is created. It is tied to
  // its default, which exempts it from the inversion comparison in take_control.
  if (!neg_obuf_dtc) {
    neg_obuf_dtc = new_default_control(neg_obuf, DTC_IN, true, "port_map.port_type_index == ::DB_DYNAMIC_TERMINATION_CONTROL_IN");
  }
  KASSERT(::cdb_is_connected(pos_obuf_dtc));
  KASSERT(::cdb_is_connected(neg_obuf_dtc));
  take_control(pos_obuf_dtc, neg_obuf_dtc, atom_dtc, "NULL != oterm_feeding_dtc", "neg_obuf_dtc->is_inverted()",
               "!neg_obuf_dtc->is_inverted()");
  redrive(dtc_pos, pos_obuf_dtc, CONTROL_DISCONNECT);
  redrive(dtc_neg, neg_obuf_dtc, CONTROL_DISCONNECT);
}

// Replaces the inversions on both buffers' enables with a single one on the atom's input. The
// buffers are found through the data wiring, so that has to be in place. Every condition is tested
// before the first change, so the three terms change together or not at all.
void CUT_ATOM_IO::move_oe_inverter_to_pseudo_diff_atom(CDB_ATOM_NODE* pseudo_diff_out) {
  if (!pseudo_diff_out || !pseudo_diff_out->implements(PSEUDO_DIFF_OE_IN)) return;
  KASSERT(pseudo_diff_out->implements(::DB_OE_OUT));
  KASSERT(pseudo_diff_out->implements(::DB_OEB_OUT));
  CDB_ATOM_ITERM* atom_oe = pseudo_diff_out->get_input_term_by_type(PSEUDO_DIFF_OE_IN);
  CDB_ATOM_NODE* pos_obuf = get_obuf_from_pseudo_diff_atom(pseudo_diff_out, false);
  CDB_ATOM_NODE* neg_obuf = get_obuf_from_pseudo_diff_atom(pseudo_diff_out, true);
  CDB_ATOM_ITERM* pos_oe = pos_obuf ? pos_obuf->get_input_term_by_type(OBUF_OE_IN) : nullptr;
  CDB_ATOM_ITERM* neg_oe = neg_obuf ? neg_obuf->get_input_term_by_type(OBUF_OE_IN) : nullptr;
  if (!atom_oe || !pos_oe || !neg_oe || is_tied(atom_oe) || is_tied(pos_oe) || is_tied(neg_oe)) return;
  // With both buffer enables inverted and the atom's plain, the signal is inverted once on each
  // path, and it still is after the move. A single inverted buffer cannot be expressed by the
  // shared input, so that case is left alone.
  if (!pos_oe->is_inverted() || !neg_oe->is_inverted() || atom_oe->is_inverted()) return;
  pos_oe->clear_invert();
  neg_oe->clear_invert();
  atom_oe->set_invert(true);
}

// Turns one buffer with two outputs into two single-ended buffers fed through a new atom. The
// existing buffer stays as the positive side, and the new one takes over what hung on the negative
// output.
void CUT_ATOM_IO::split_diff_output_buff_into_pseudo_diff_output_config(MEM_SEGMENT* segment,
                                                                         CDB_ATOM_NODE* orig_obuf_atom, CDB_ATOM_NODE*,
                                                                         std::vector<CDB_ATOM_NODE*>* created) {
  KASSERT(orig_obuf_atom->is_io_obuf());
  auto const [new_obuf_atom, new_obuf_iterm, new_obuf_oterm] =
      new_complement_buffer(*this, orig_obuf_atom, segment, nullptr, created);
  CDB_ATOM_ITERM* orig_obuf_iterm = orig_obuf_atom->get_input_term_by_type(OBUF_DATA_IN);
  KASSERT(NULL != orig_obuf_iterm);
  CDB_ATOM_OTERM* orig_obuf_neg_oterm = orig_obuf_atom->get_output_term_by_type(NEG_OUT);
  KASSERT(orig_obuf_neg_oterm);
  // The negative pad goes to the new buffer's positive output. With its own negative output empty,
  // the existing buffer then counts as single-ended in later walks.
  new_obuf_oterm->adopt_fanouts(orig_obuf_neg_oterm);

  bool const linked = is_device_ke_phase2();
  NEW_PSEUDO_DIFF const made = new_pseudo_diff(*this, orig_obuf_atom, segment, !linked, created);

  // In the linked form the existing buffer keeps its data, inversion included.
  transfer_data(orig_obuf_iterm, made.data_in, linked);
  // Must follow transfer_data, which reads the user's signal from this same input. In the linked
  // form the buffer stays on that signal and the atom's input is a second load.
  if (!linked) redrive(made.pos_out, orig_obuf_iterm, DATA_DISCONNECT);
  drive(made.neg_out, new_obuf_iterm);
  // Without this link get_obuf_from_pseudo_diff_atom could not reach the positive buffer, because
  // the atom has no output towards it.
  if (linked) connect_pos_and_neg_buf(orig_obuf_atom, new_obuf_atom);
  move_oe_connection_from_obuf_to_pseudo_diff_out(made.atom, orig_obuf_atom, new_obuf_atom);
}

// Builds the missing half for a pad with a single output buffer and appends the new pad, buffer
// and atom to `created` in that order. Returns the new pad, or null when the data signal comes
// from another netlist.
CDB_ATOM_NODE* CUT_ATOM_IO::create_and_connect_pseudo_diff_atom_and_buffer(MEM_SEGMENT* segment,
                                                                            HDB_INSTANCE_NAME* comp_name,
                                                                            CDB_ATOM_NODE* pad,
                                                                            std::vector<CDB_ATOM_NODE*>* created) {
  static CFG_READ_ONCE_SWITCH const skip_fanout_check("skip_netlist_fanout_check", false);
  static CFG_READ_ONCE_SWITCH const old_name("fsac_lvds_mgr_create_old_name", false);
  CDB_ATOM_NODE* orig_obuf_atom = get_output_buffer(pad);
  if (!orig_obuf_atom || !orig_obuf_atom->is_io_obuf()) KINTERNAL_ERROR("orig_obuf_atom->is_io_obuf()");
  CDB_ATOM_ITERM* orig_obuf_iterm = orig_obuf_atom->get_input_term_by_type(OBUF_DATA_IN);
  KASSERT(orig_obuf_iterm != NULL);
  // Tested before anything is created, so the null return leaves the netlist unchanged. The atom
  // joins the buffer's netlist and takes over its source, which therefore has to be in the same
  // one. A tied input has no source to compare.
  if (!skip_fanout_check.is_on() && is_driven(orig_obuf_iterm)) {
    CDB_ATOM_OTERM const* source = orig_obuf_iterm->get_source(CDB_TRAVERSE::FLATTEN);
    if (source && source->get_atom()->get_parent_netlist() != orig_obuf_atom->get_parent_netlist()) {
      msg_post(MSG_CUT::E::CUT_FANOUT_BETWEEN_DIFF_NETLIST(orig_obuf_atom->get_string_hpath(),
                                                           source->get_atom()->get_string_hpath()),
               nullptr);
      return nullptr;
    }
  }
  bool const dynamic_pad = is_dynamic_atom(pad);

  CDB_ATOM_NODE* new_comp_pad_atom = create_complement_pad(pad, segment, comp_name, false);
  KASSERT(NULL != new_comp_pad_atom);
  created->push_back(new_comp_pad_atom);
  CDB_ATOM_ITERM* new_pad_iterm = new_comp_pad_atom->get_input_term_by_type(PAD_FROM_OBUF);
  KASSERT(NULL != new_pad_iterm);
  CDB_ATOM_OTERM* new_pad_oterm = new_comp_pad_atom->get_output_term_by_type(PAD_TO_IBUF);
  KASSERT(NULL != new_pad_oterm);

  HDB_INSTANCE_NAME* new_obuf_inst_name = old_name.is_on() ? obuf_name_after(orig_obuf_atom) : nullptr;
  auto const [new_obuf_atom, new_obuf_iterm, new_obuf_oterm] =
      new_complement_buffer(*this, orig_obuf_atom, segment, new_obuf_inst_name, created);
  drive(new_obuf_oterm, new_pad_iterm);

  NEW_PSEUDO_DIFF const made = new_pseudo_diff(*this, orig_obuf_atom, segment, !dynamic_pad, created);

  // The marks are copied before the buffer's are cleared. With a dynamic pad they stay on both
  // terms, as the buffer keeps its data connection too.
  copy_term_marks(orig_obuf_iterm, made.data_in);
  if (!dynamic_pad) clear_term_marks(orig_obuf_iterm);
  // For an inverted input driven by S, the full form ends with S inverted into the atom and the
  // atom's positive output plain into the buffer. With a dynamic pad S drives both inputs, and
  // both are inverted.
  transfer_data(orig_obuf_iterm, made.data_in, dynamic_pad);
  if (!dynamic_pad) redrive(made.pos_out, orig_obuf_iterm, DATA_DISCONNECT);
  drive(made.neg_out, new_obuf_iterm);
  move_oe_connection_from_obuf_to_pseudo_diff_out(made.atom, orig_obuf_atom, new_obuf_atom);
  move_dtc_connection_from_obuf_to_pseudo_diff_out(made.atom, orig_obuf_atom, new_obuf_atom);
  if (is_dynamic_atom(orig_obuf_atom)) connect_pos_and_neg_buf(orig_obuf_atom, new_obuf_atom);
  return new_comp_pad_atom;
}

// In the older form one source drives two buffers, one of them through an inverted data input. The
// partner buffer is searched for in the source's fan-out, and a new atom then takes over the
// complementing. Returns the partner's pad; where no matching pair is found, the result is null
// and nothing has been changed.
CDB_ATOM_NODE* CUT_ATOM_IO::convert_old_style_signal_splitter_into_pseudo_diff_atom(
    MEM_SEGMENT* segment, CDB_ATOM_NODE const* pad_atom, bool* pad_is_negative, std::vector<CDB_ATOM_NODE*>* created) {
  KASSERT(pad_atom->is_io_pad());
  set_flag(pad_is_negative, false);
  bool on_negative_side = false;
  CDB_ATOM_NODE* obuf = get_output_buffer(pad_atom, &on_negative_side);
  if (!obuf || on_negative_side) return nullptr;
  KASSERT(obuf->is_io_obuf());
  if (get_pad_from_buffer(obuf, false)) return nullptr;
  CDB_ATOM_ITERM* obuf_iterm = obuf->get_input_term_by_type(OBUF_DATA_IN);
  KASSERT(NULL != obuf_iterm);
  bool const inverted = obuf_iterm->is_inverted();
  // The inverted buffer is the negative half, so the polarity is known before a partner is found.
  // The flag is therefore written even when the result is null.
  set_flag(pad_is_negative, inverted);
  // A tied input has no source whose fan-out could reveal a partner.
  if (!is_driven(obuf_iterm)) return nullptr;
  CDB_ATOM_OTERM* src_oterm = obuf_iterm->get_source(CDB_TRAVERSE::FLATTEN);
  KASSERT(src_oterm != NULL);

  CDB_ATOM_ITERM* comp_obuf_iterm = older_splitter_partner(*this, obuf, src_oterm, inverted);
  if (!comp_obuf_iterm) return nullptr;
  // Not null here: older_splitter_partner accepts a buffer after finding a pad on its positive
  // output.
  CDB_ATOM_NODE* comp_pad = get_pad_from_buffer(comp_obuf_iterm->get_atom(), true);

  bool const linked = is_device_ke_phase2();
  NEW_PSEUDO_DIFF const made = new_pseudo_diff(*this, obuf, segment, !linked, created);
  if (inverted) {
    KASSERT(!comp_obuf_iterm->is_inverted());
    // The complement now comes from the atom's negative output. An inversion left on the buffer
    // would undo it and make both pads carry the same signal.
    obuf_iterm->clear_invert();
  } else {
    KASSERT(comp_obuf_iterm->is_inverted());
    comp_obuf_iterm->clear_invert();
  }

  // The non-inverted buffer is the positive one. It keeps its data in the linked form,
  // where it drives the link to the negative buffer.
  CDB_ATOM_NODE* comp_obuf = comp_obuf_iterm->get_atom();
  // The roles follow the inversion and not the pad the call started from. For a plain buffer A and
  // an inverted buffer B, A becomes positive and B negative from either pad.
  CDB_ATOM_NODE* pos_obuf = inverted ? comp_obuf : obuf;
  CDB_ATOM_NODE* neg_obuf = inverted ? obuf : comp_obuf;
  CDB_ATOM_ITERM* pos_iterm = inverted ? comp_obuf_iterm : obuf_iterm;
  CDB_ATOM_ITERM* neg_iterm = inverted ? obuf_iterm : comp_obuf_iterm;
  // The source was saved in src_oterm earlier, because it cannot be reached from these inputs once
  // they are disconnected.
  if (!linked) pos_iterm->disconnect_from_source(DATA_DISCONNECT);
  neg_iterm->disconnect_from_source(DATA_DISCONNECT);
  // In the full form the atom's input replaces the pair's two loads on the source. In the linked
  // form the source drives the atom and the positive buffer.
  drive(src_oterm, made.data_in);
  if (!linked) drive(made.pos_out, pos_iterm);
  drive(made.neg_out, neg_iterm);
  if (linked) connect_pos_and_neg_buf(pos_obuf, neg_obuf);
  // The buffers go in by role, since the atom's enable is taken from the positive one.
  move_oe_connection_from_obuf_to_pseudo_diff_out(made.atom, pos_obuf, neg_obuf);
  return comp_pad;
}

// Tries the forms in order: a buffer that drives both pads is split, an existing atom is followed
// to its partner, and an older splitter is converted. The query can therefore change the netlist,
// and atoms made on the way are appended to `created`. Null means that no complement was found.
CDB_ATOM_NODE* CUT_ATOM_IO::get_complement_pad_atom_for_pseudo_diff_output_if_exists(
    MEM_SEGMENT* segment, CDB_ATOM_NODE const* pad_atom, bool* pad_is_negative, bool* oe_ok, bool* stop,
    std::vector<CDB_ATOM_NODE*>* created) {
  KASSERT(pad_atom->is_io_pad());
  bool negative = false;
  CDB_ATOM_NODE* buf = get_output_buffer(pad_atom, &negative);
  if (!buf) return nullptr;
  set_flag(pad_is_negative, negative);
  KASSERT(buf->is_io_obuf());
  // The second argument selects the positive output, so passing `negative` asks for the opposite
  // side: a pad on the negative output asks for the positive pad, and the reverse.
  if (CDB_ATOM_NODE* other_pad = get_pad_from_buffer(buf, negative)) {
    split_true_diff_buffer(*this, segment, pad_atom, other_pad, buf, oe_ok, created);
    return other_pad;
  }
  // The remaining forms start from a buffer's positive output, so a pad on the negative output
  // ends here.
  if (negative) return nullptr;
  if (CDB_ATOM_NODE* partner = get_complement_pad_connected_to_pseudo_diff_atom(pad_atom, pad_is_negative, stop)) {
    return partner;
  }
  // An atom is already in place but has no usable partner, so the buffer must not go on to be
  // converted as an older splitter.
  if (stop && *stop) return nullptr;
  // Tested after the walk through an existing atom, so a pair already wired that way is returned
  // whatever its standard; the conversion alone depends on it.
  if (!standard_takes_pseudo_diff_out(pad_atom)) return nullptr;
  return convert_old_style_signal_splitter_into_pseudo_diff_atom(segment, pad_atom, pad_is_negative, created);
}
