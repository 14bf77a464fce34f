// Differential pairs: recording a pair, finding a partner and the positive side, and
// building a missing complement pin with its name, pad, output buffer and wiring.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_io_terms.h"
#include "cut_cga_util_sys.h"
#include "cut_msgs.h"
#include "cut_util_sys.h"
#include "dev/dev_family_manager.h"
#include "dsym/dsym.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

using namespace cut_atom_io_terms;

// Namespace-scope objects in one file are initialised in the order they are defined, so this one
// is constructed before the call on the next line runs.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call during static initialisation; the int itself is just a zero
// that gives the call somewhere to run.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Each port constant is seen from the atom that owns the term: PAD_FROM_OBUF is an input of the
// pad, while PAD_TO_IBUF is an output of it.
constexpr DB_INPUT_PORT_TYPE IBUF_POS_IN = DB_IPORT_IBUF_DATAIN;
constexpr DB_INPUT_PORT_TYPE IBUF_NEG_IN = DB_NDATA;
constexpr DB_INPUT_PORT_TYPE PAD_FROM_OBUF = DB_IPORT_PAD_DATAIN;
constexpr DB_OUTPUT_PORT_TYPE PAD_TO_IBUF = DB_OPORT_PAD_DATAOUT;
// Terms of a pin of the older layout.
constexpr DB_INPUT_PORT_TYPE PIN_DATA_IN = DB_DATA_IN;
constexpr DB_OUTPUT_PORT_TYPE PIN_PAD_OUT = DB_OPORT_PIN_PAD_OUT;
constexpr DB_OUTPUT_PORT_TYPE PIN_DIFF_OUT = DB_OPORT_PIN_DIFF_OUT;
constexpr DB_INPUT_PORT_TYPE PIN_DIFF_IN = DB_IPORT_PIN_DIFF_IN;
constexpr DB_OUTPUT_PORT_TYPE PIN_COMB_OUT = DB_COMB_OUT;
constexpr DB_OUTPUT_PORT_TYPE PIN_REG_OUT = DB_REG_OUT;

// Set together on every name that create_complement_pad_instance_name returns, whether the name
// was made or reused.
constexpr std::uint32_t COMPLEMENT_NAME_FLAGS =
    HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED | HDB_INSTANCE_NAME_FLAG_COMPLEMENT_PIN;
// Tells a name clash with a real pin of the design, which is reported as a message, from one that
// counts as an internal error.
constexpr std::uint32_t ENTERED_OR_DISCOVERED =
    HDB_INSTANCE_NAME_FLAG_USER_ENTERED | HDB_INSTANCE_NAME_FLAG_CMP_DISCOVERED;
constexpr char const* COMPLEMENT_SUFFIX = "(n)";

bool is_input_side(CDB_ATOM_NODE const* atom) { return atom->is_input() || atom->is_bidir(); }
bool is_output_side(CDB_ATOM_NODE const* atom) { return atom->is_output() || atom->is_bidir(); }

// A bidirectional atom satisfies both helpers, so that case has to be tested before the single
// directions.
CUT_ATOM_IO::IO_MODE_ENUM direction_of(CDB_ATOM_NODE const* pad) {
  bool const input = is_input_side(pad);
  bool const output = is_output_side(pad);
  if (input && output) return CUT_ATOM_IO::IO_MODE_BIDIR;
  if (input) return CUT_ATOM_IO::IO_MODE_INPUT;
  if (output) return CUT_ATOM_IO::IO_MODE_OUTPUT;
  KINTERNAL_ERROR("Unknown pin direction");
}

// The name comes from the primary output term, not from the atom, so an atom without such a term
// gives null and callers must check.
HDB_INSTANCE_NAME* primary_oterm_name(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_OTERM const* oterm = atom->get_primary_oterm();
  return oterm ? oterm->get_instance_name() : nullptr;
}

// The name a new name goes beside: the parent, or for a top-level name the table's
// root (which the design's paths leave out); null only for a root.
HDB_INSTANCE_NAME* parent_beside(HDB_INSTANCE_NAME const* name) {
  // A null name gives null as well, so the callers test the result instead of the argument.
  if (!name || name->is_root()) return nullptr;
  HDB_INSTANCE_NAME* parent = name->get_parent();
  return parent ? parent : name->get_table()->get_root();
}

// The pin name whose assignments a complement shares.
HDB_INSTANCE_NAME* pin_name_of(CDB_ATOM_NODE const* pin) {
  return pin->is_io_pad() ? CUT_ATOM_IO::get_user_pin_iname(pin) : pin->get_instance_name();
}

// Reuses a term that is already there, so calling it twice for one port does not add a second
// term.
CDB_ATOM_ITERM* input_of(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) {
  CDB_ATOM_ITERM* iterm = atom->get_input_term_by_type(port);
  return iterm ? iterm : atom->create_input_term(port);
}

// Creates the term without looking for an existing one. Call it on a fresh atom or after a lookup
// has returned null, as the connecting methods do.
CDB_ATOM_OTERM* named_output(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, HDB_INSTANCE_NAME* name) {
  CDB_ATOM_OTERM* oterm = atom->create_output_term(port);
  oterm->set_instance_name(name);
  return oterm;
}

// A null term passes through as null, so a lookup by port can be handed straight in; source_atom
// relies on this too.
CDB_ATOM_OTERM* flat_source(CDB_ATOM_ITERM const* iterm) {
  return iterm ? iterm->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
}

CDB_ATOM_NODE* source_atom(CDB_ATOM_ITERM const* iterm) {
  CDB_ATOM_OTERM const* source = flat_source(iterm);
  return source ? source->get_atom() : nullptr;
}

// Initialised, named and put in the netlist of the atom it complements.
void add_beside(CDB_ATOM_NODE* atom, CDB_ATOM_NODE const* model, HDB_INSTANCE_NAME* name) {
  atom->post_create();
  atom->set_instance_name(name);
  // The netlist is taken from the model, so the model must already belong to one.
  CDB_ATOM_NETLIST* netlist = model->get_parent_netlist();
  KASSERT(netlist != nullptr);
  netlist->add_node(atom, false);
}

// A null list means that the caller does not want to know which atoms were made.
void append(std::vector<CDB_ATOM_NODE*>* created, CDB_ATOM_NODE* atom) {
  if (created) created->push_back(atom);
}

// A copy of an output enable: the same inversion, and the same constant or source.
void copy_output_enable(CDB_ATOM_ITERM const* from, CDB_ATOM_ITERM* to) {
  to->set_invert(from->is_inverted());
  if (is_tied(from)) {
    // The constant follows from the inversion alone. An inverted enable gets ground and a plain
    // one gets power, so after its own inversion the copy reads 1 in both cases.
    if (from->is_inverted()) {
      to->set_gnd();
    } else {
      to->set_vcc();
    }
    // A tied enable has no driver to share, so it must not reach the source check below.
    return;
  }
  CDB_ATOM_OTERM* oterm_feeding_oe = flat_source(from);
  if (!(oterm_feeding_oe != NULL)) KINTERNAL_ERROR("oterm_feeding_oe != NULL");
  // The new term joins the fanout of the existing driver, so both buffers follow one enable signal
  // and no logic is duplicated.
  oterm_feeding_oe->insert_fanout(to);
}

// "<unit>(n)" beside the buffer's pin name, or a unique synthesized name when that is taken.
HDB_INSTANCE_NAME* complement_obuf_name(CDB_ATOM_NODE const* obuf) {
  HDB_INSTANCE_NAME* pin_name = primary_oterm_name(obuf);
  KASSERT(pin_name != nullptr);
  // The suffix is added whatever side the new buffer serves: a unit "a" gives "a(n)" even when the
  // complement is the positive one.
  std::string const unit = std::string(pin_name->get_unit_name()) + COMPLEMENT_SUFFIX;
  HDB_INSTANCE_NAME* parent = parent_beside(pin_name);
  if (!(NULL != parent)) KINTERNAL_ERROR("NULL != parent");
  // A taken name is no error for a buffer, in contrast to negative_pin_name, which has to refuse
  // or stop when an atom already bears the pin name.
  if (parent->find_in_children(unit)) {
    return HDB_INSTANCE_NAME::create_unique_synthesized_name(pin_name, COMPLEMENT_SUFFIX);
  }
  HDB_NAME_MGR const* mgr = hdb_get_current_name_mgr();
  if (!(NULL != mgr)) KINTERNAL_ERROR("NULL != mgr");
  HDB_NAMESPACE const* cap = mgr->get_cap();
  if (!(NULL != cap)) KINTERNAL_ERROR("NULL != cap");
  return HDB_INSTANCE_NAME::create_name(parent, unit, HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED, HDB_NAME_SCOPE_ORDINARY,
                                        cap->get_source_components(), false);
}

// "<user pin>(n)" beside the pad's name: made, or reused while no atom bears it. The
// user pin's last name is taken, so that a pin inside the hierarchy does not repeat
// its path below its own parent.
HDB_INSTANCE_NAME* negative_pin_name(CDB_ATOM_NODE const* pad, HDB_INSTANCE_NAME* pin_name) {
  std::string const candidate = std::string(CUT_ATOM_IO::get_user_pin_iname(pad)->get_unit_name()) + COMPLEMENT_SUFFIX;
  HDB_INSTANCE_NAME* parent = parent_beside(pin_name);
  if (!parent) KINTERNAL_ERROR("parent");
  HDB_INSTANCE_NAME* existing = parent->find_in_children(candidate, HDB_NAME_SCOPE_ORDINARY);
  // There are three outcomes: an absent name is made, a name without an atom is reused, and a name
  // borne by an atom ends in a message or an internal error.
  if (!existing) {
    HDB_NAMESPACE const* ns = pin_name->get_table()->get_namespace();
    if (!(ns != nullptr)) KINTERNAL_ERROR("m_namespace != nullptr");
    HDB_INSTANCE_NAME* made =
        HDB_INSTANCE_NAME::create_name(parent, candidate, HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED,
                                       HDB_NAME_SCOPE_ORDINARY, ns->get_source_components(), false);
    if (!(made != NULL)) KINTERNAL_ERROR("lvds_complement_io_name != NULL");
    return made;
  }
  // The name may exist without an atom behind it; then it is free to be used for the complement.
  if (!CUT_UTIL::find_atom_by_instance_name(pad->get_parent_netlist(), existing)) return existing;
  if (existing->check_flag(ENTERED_OR_DISCOVERED)) {
    msg_post(MSG_CUT::E::CUT_USR_DEFINE_COMPLEMENT_PIN(candidate), nullptr);
    // This is the one path that returns null. The callers pass the null on and build no
    // complement.
    return nullptr;
  }
  KINTERNAL_ERROR("Negative pin already exists: " + candidate + ", but USER_ENTERED and CMP_DISCOVERED is not set");
}

// The link ports of a positive and a negative output buffer, when the catalogue names them.
std::optional<DB_OUTPUT_PORT_TYPE> posbuf_out_port() {
  // The port is looked up by its text at run time, so a catalogue without it gives an empty
  // optional, and connect_pos_and_neg_buf then leaves the buffers unlinked.
  return dsym_string_to_enum<DB_OUTPUT_PORT_TYPE>("DB_OPORT_POSBUF_OUT");
}
std::optional<DB_INPUT_PORT_TYPE> negbuf_in_port() {
  return dsym_string_to_enum<DB_INPUT_PORT_TYPE>("DB_IPORT_NEGBUF_IN");
}

// Chooses between the two layouts: pads with buffers as atoms of their own, or the older single
// pin atom.
bool separate_pad_atoms(DEV_FAMILY_ENUM family) {
  return DEV_FAMILY_MANAGER::test_trait_of(family, DEV_FAMILY_TRAIT_HAS_IO_PAD_ATOMS);
}

// The buffer that decides whether a pad is the positive one: its output buffer,
// else its input buffer; a pin of the older layout decides for itself.
CDB_ATOM_NODE* deciding_buffer(CDB_ATOM_NODE* atom, bool separate) {
  if (!separate) return atom;
  if (is_output_side(atom)) return source_atom(atom->get_input_term_by_type(PAD_FROM_OBUF));
  if (atom->is_input()) return atom_of(first_flat_fanout(atom->get_output_term_by_type(PAD_TO_IBUF)));
  // Reached by an atom that is neither input, output nor bidirectional.
  KINTERNAL_ERROR("Invalid I/O buffer connectivity");
}

// An input pad is positive when it drives the positive input of a buffer that has both.
bool is_positive_input_pad(CDB_ATOM_NODE const* pad, CDB_ATOM_NODE const* ibuf) {
  CDB_ATOM_ITERM const* neg_in = ibuf->get_input_term_by_type(IBUF_NEG_IN);
  CDB_ATOM_ITERM const* pos_in = ibuf->get_input_term_by_type(IBUF_POS_IN);
  // Both inputs must be connected. A buffer fed through just one of them is single-ended, and its
  // pad is not the positive half of a pair.
  if (!cut_is_connected(neg_in) || !cut_is_connected(pos_in)) return false;
  CDB_ATOM_OTERM const* pad_oterm = flat_source(pos_in);
  if (!(pad_oterm != NULL)) KINTERNAL_ERROR("pad_oterm != NULL");
  // The pad on the negative input fails here, because the positive input then leads back to its
  // partner.
  return pad_oterm->get_atom() == pad;
}

// An output pad is positive when its buffer is the one on a pseudo-differential atom's positive output.
bool is_positive_output_pad(CDB_ATOM_NODE const* obuf) {
  CDB_ATOM_ITERM const* data_in = obuf->get_input_term_by_type(OBUF_DATA_IN);
  // A buffer without data is treated as broken connectivity and stops, whereas a buffer fed by an
  // ordinary atom merely answers false below.
  if (!cut_is_connected(data_in)) KINTERNAL_ERROR("Invalid I/O buffer connectivity");
  CDB_ATOM_NODE const* source = source_atom(data_in);
  if (!source || !source->is_pseudo_diff_out()) return false;
  // The positive output is followed forward and the atom found is compared with this buffer; the
  // buffer on the negative output therefore gets false.
  return atom_of(first_flat_fanout(source->get_output_term_by_type(POS_OUT))) == obuf;
}

// A pin of the older layout is positive when its differential output feeds an input 77.
bool is_positive_older_pin(CDB_ATOM_NODE const* pin) {
  CDB_ATOM_OTERM const* diff_out = pin->get_output_term_by_type(PIN_DIFF_OUT);
  if (!cut_is_connected(diff_out)) return false;
  // One matching fanout is enough, so the loop ends at the first.
  for (CDB_ATOM_ITERM const* fanout : diff_out->fanout(CDB_TRAVERSE::FLATTEN)) {
    if (!(fanout->get_atom() != NULL)) KINTERNAL_ERROR("dqsn_atom != NULL");
    if (fanout->is_used_as(PIN_DIFF_IN)) return true;
  }
  return false;
}

}  // namespace

// Both pointers are checked before anything is written, so a null argument cannot leave a
// half-recorded pair. The link is set in both directions, which lets a search start from either
// atom.
void CUT_ATOM_IO::define_differential_pair(CDB_ATOM_NODE* pos_io_atom, CDB_ATOM_NODE* neg_io_atom) {
  if (!(NULL != pos_io_atom)) KINTERNAL_ERROR("NULL != pos_io_atom");
  if (!(NULL != neg_io_atom)) KINTERNAL_ERROR("NULL != neg_io_atom");
  set_hssi_pos(pos_io_atom, true);
  set_hssi_neg(neg_io_atom, true);
  set_complement_io(neg_io_atom, pos_io_atom);
  set_complement_io(pos_io_atom, neg_io_atom);
}

// Works on names alone and touches no atom. The map holds a single entry that leads from the
// original name to the new one.
void CUT_ATOM_IO::copy_assignments_to_complement_pin(HDB_INSTANCE_NAME* original_name, HDB_INSTANCE_NAME* new_name) {
  HDB_NAME_MGR const* mgr = hdb_get_current_name_mgr();
  if (!(mgr != NULL)) KINTERNAL_ERROR("mgr != NULL");
  if (!(original_name != NULL && new_name != NULL)) KINTERNAL_ERROR("original_name != NULL && new_name != NULL");
  HDB_NAMESPACE* cap_inst = mgr->get_cap_inst();
  if (!(cap_inst != NULL)) KINTERNAL_ERROR("cap_inst != NULL");
  std::multimap<HDB_INSTANCE_NAME*, HDB_INSTANCE_NAME*> const names{{original_name, new_name}};
  cap_inst->mk_options_for_duplicated_names(names, nullptr);
}

// The complement takes the opposite polarity. For a positive pad with user pin "a" the name is
// "a(n)"; for a negative pad a name is synthesized from the pad's own without a suffix. Null comes
// back when the user already has a pin called "a(n)", so callers ask for the name before they
// create any atom.
HDB_INSTANCE_NAME* CUT_ATOM_IO::create_complement_pad_instance_name(CDB_ATOM_NODE const* pad, bool pad_is_negative) {
  HDB_INSTANCE_NAME* pin_name = primary_oterm_name(pad);
  KASSERT(pin_name != nullptr);
  HDB_INSTANCE_NAME* name = nullptr;
  if (pad_is_negative) {
    name = HDB_INSTANCE_NAME::create_synthesized_name(pin_name, "", true, true, nullptr);
    if (!(name != NULL)) KINTERNAL_ERROR("lvds_complement_io_name != NULL");
  } else {
    name = negative_pin_name(pad, pin_name);
    if (!name) return nullptr;
  }
  // The flags are read, extended and written back, so those that a reused name already carries are
  // kept.
  HDB_INSTANCE_NAME_FLAG flags = name->get_flags();
  flags.set_flag(COMPLEMENT_NAME_FLAGS);
  // The direction is that of the existing pad, which the new one will share; a bidirectional pad
  // sets both flags.
  if (is_input_side(pad)) flags.set_input_pin();
  if (is_output_side(pad)) flags.set_output_pin();
  name->set_flags(flags);
  return name;
}

// Makes the atom with its terms, name, assignments and pair records, but connects no buffer; that
// is left to the caller.
CDB_ATOM_NODE* CUT_ATOM_IO::create_complement_pad(CDB_ATOM_NODE* pad, MEM_SEGMENT* segment, HDB_INSTANCE_NAME* name,
                                                  bool new_is_positive) {
  IO_MODE_ENUM const direction = direction_of(pad);
  CDB_ATOM_NODE* complement = create_io_atom(segment, direction, m_family);
  add_beside(complement, pad, name);
  bool const input = direction != IO_MODE_OUTPUT;
  bool const output = direction != IO_MODE_INPUT;
  DB_OUTPUT_PORT_TYPE last_out = PAD_TO_IBUF;
  // The atom that was just created shows which layout applies, and so which ports it needs.
  if (complement->is_io_pad()) {
    if (output) complement->create_input_term(PAD_FROM_OBUF);
  } else {
    static CFG_READ_ONCE_SWITCH const regcomb_out("fsac_lvds_create_regcomb_out", false);
    // Both extra outputs get the same name as the pin itself.
    if (input && regcomb_out.is_on()) {
      named_output(complement, PIN_COMB_OUT, name);
      named_output(complement, PIN_REG_OUT, name);
    }
    if (output) complement->create_input_term(PIN_DATA_IN);
    last_out = PIN_PAD_OUT;
  }
  // This output is made for an output-only pad too. The name lookup for a pad goes through an
  // output term, and legalize_splitter_missing_complement_pad insists that the term exists.
  named_output(complement, last_out, name);
  copy_assignments_to_complement_pin(pin_name_of(pad), name);
  // The new atom alone gets a polarity flag here; the existing pad keeps whatever flags it had.
  if (new_is_positive) {
    set_hssi_pos(complement, true);
  } else {
    set_hssi_neg(complement, true);
  }
  set_complement_io(complement, pad);
  set_complement_io(pad, complement);
  return complement;
}

// A null name asks for one derived from the buffer's own. The new buffer comes back with its data
// input and output unconnected; the enable is the one thing wired here.
CDB_ATOM_NODE* CUT_ATOM_IO::create_complement_obuf(CDB_ATOM_NODE* obuf, MEM_SEGMENT* segment, HDB_INSTANCE_NAME* name) {
  HDB_INSTANCE_NAME* new_obuf_inst_name = name ? name : complement_obuf_name(obuf);
  if (!(NULL != new_obuf_inst_name)) KINTERNAL_ERROR("NULL != new_obuf_inst_name");
  CDB_ATOM_NODE* new_obuf = create_obuf_atom(segment, m_family);
  add_beside(new_obuf, obuf, new_obuf_inst_name);
  new_obuf->create_input_term(OBUF_DATA_IN);
  named_output(new_obuf, POS_OUT, new_obuf_inst_name);
  CDB_ATOM_ITERM const* oe = obuf->get_input_term_by_type(OBUF_OE_IN);
  // The enable term is created just when the original has a connected one, so a buffer without an
  // enable gets a complement without one.
  if (cut_is_connected(oe)) copy_output_enable(oe, new_obuf->create_input_term(OBUF_OE_IN));
  return new_obuf;
}

// Here a single buffer serves both pads: the complement hangs on the output of the pad's buffer
// that the pad does not use, and no second buffer is made.
void CUT_ATOM_IO::connect_lvds_complement_pin_to_output_buffer(MEM_SEGMENT*, CDB_ATOM_NODE* pad,
                                                               CDB_ATOM_NODE* complement, bool complement_is_negative) {
  CDB_ATOM_NODE* obuf = get_output_buffer(pad);
  // A pad without an output buffer is left as it is, without an error.
  if (!obuf) return;
  if (!obuf->is_io_obuf()) KINTERNAL_ERROR("obuf->is_io_obuf()");
  DB_OUTPUT_PORT_TYPE const side = complement_is_negative ? NEG_OUT : POS_OUT;
  CDB_ATOM_OTERM* oterm = obuf->get_output_term_by_type(side);
  // An existing output keeps its name. A new positive one takes the buffer's name unchanged, while
  // a new negative one gets a name synthesized from it with "(n)".
  if (!oterm) {
    HDB_INSTANCE_NAME* obuf_oterm_name = obuf->get_instance_name();
    if (complement_is_negative) {
      obuf_oterm_name =
          HDB_INSTANCE_NAME::create_synthesized_name(obuf_oterm_name, COMPLEMENT_SUFFIX, true, true, nullptr);
    }
    if (!(NULL != obuf_oterm_name)) KINTERNAL_ERROR("NULL != obuf_oterm_name");
    oterm = named_output(obuf, side, obuf_oterm_name);
  }
  oterm->insert_fanout(input_of(complement, PAD_FROM_OBUF));
}

// The signal runs the other way than for outputs: the complement drives the free input of the
// buffer that the pad already feeds.
void CUT_ATOM_IO::connect_lvds_complement_pin_to_input_buffer(MEM_SEGMENT*, CDB_ATOM_NODE* pad,
                                                              CDB_ATOM_NODE* complement, bool complement_is_negative) {
  CDB_ATOM_NODE* ibuf = get_input_buffer(pad);
  if (!ibuf) return;
  if (!ibuf->is_io_ibuf()) KINTERNAL_ERROR("ibuf->is_io_ibuf()");
  CDB_ATOM_ITERM* iterm = input_of(ibuf, complement_is_negative ? IBUF_NEG_IN : IBUF_POS_IN);
  CDB_ATOM_OTERM* pad_out = complement->get_output_term_by_type(PAD_TO_IBUF);
  (pad_out ? pad_out : complement->create_output_term(PAD_TO_IBUF))->insert_fanout(iterm);
}

// Handles one side per call, so a bidirectional pair needs a call for each side.
void CUT_ATOM_IO::connect_lvds_complement_pin_to_io_buffer(MEM_SEGMENT* segment, CDB_ATOM_NODE* pad,
                                                           CDB_ATOM_NODE* complement, bool input_side,
                                                           bool complement_is_negative) {
  if (input_side) {
    connect_lvds_complement_pin_to_input_buffer(segment, pad, complement, complement_is_negative);
  } else {
    connect_lvds_complement_pin_to_output_buffer(segment, pad, complement, complement_is_negative);
  }
}

void CUT_ATOM_IO::connect_pos_and_neg_buf(CDB_ATOM_NODE* pos_obuf, CDB_ATOM_NODE* neg_obuf) {
  if (!pos_obuf->is_io_obuf()) KINTERNAL_ERROR("pos_obuf->is_io_obuf()");
  if (!neg_obuf->is_io_obuf()) KINTERNAL_ERROR("neg_obuf->is_io_obuf()");
  std::optional<DB_OUTPUT_PORT_TYPE> const link_out = posbuf_out_port();
  std::optional<DB_INPUT_PORT_TYPE> const link_in = negbuf_in_port();
  // The link is optional. If the catalogue lacks either port, or either buffer does not implement
  // its own, nothing is connected. The optionals must be tested first, since the later tests
  // dereference them.
  if (!link_out || !link_in || !pos_obuf->implements(*link_out) || !neg_obuf->implements(*link_in)) return;
  CDB_ATOM_OTERM* out = pos_obuf->get_output_term_by_type(*link_out);
  // An output that is already there is reused, so the name is synthesized once.
  if (!out) {
    out = named_output(pos_obuf, *link_out,
                       HDB_INSTANCE_NAME::create_unique_synthesized_name(pos_obuf->get_instance_name(), "_posbuf_out"));
  }
  out->insert_fanout(input_of(neg_obuf, *link_in));
}

// Needs an atom already flagged as positive or negative. It picks the name, then builds either the
// pseudo-differential structure or a plain pad, and last joins the input buffer. Returns null when
// the name is refused or the pseudo-differential step gives nothing.
CDB_ATOM_NODE* CUT_ATOM_IO::create_lvds_complement_atom(MEM_SEGMENT* segment, CDB_ATOM_NODE* lvds_io_atom,
                                                        bool plain_only, std::vector<CDB_ATOM_NODE*>* created) {
  // The negative flag is looked at first and decides if both are set.
  bool const is_neg = is_hssi_neg(lvds_io_atom);
  if (!is_neg && !is_hssi_pos(lvds_io_atom)) KINTERNAL_ERROR("is_hssi_pos(lvds_io_atom)");
  HDB_INSTANCE_NAME* name = create_complement_pad_instance_name(lvds_io_atom, is_neg);
  // Nothing has been added to the netlist yet, so giving up here leaves it unchanged.
  if (!name) return nullptr;
  bool const output = is_output_side(lvds_io_atom);
  CDB_ATOM_NODE* complement = nullptr;
  if (!plain_only && output) {
    complement = create_and_connect_pseudo_diff_atom_and_buffer(segment, name, lvds_io_atom, created);
    if (!complement) return nullptr;
  } else {
    // The polarity flips: is_neg is passed as new_is_positive, and !is_neg further down as
    // complement_is_negative. For a positive atom is_neg is false, so the new pad is flagged
    // negative and joins the negative side of the buffers.
    complement = create_complement_pad(lvds_io_atom, segment, name, is_neg);
    if (!(NULL != complement)) KINTERNAL_ERROR("NULL != lvds_complement_io_atom");
    append(created, complement);
    if (output) connect_lvds_complement_pin_to_output_buffer(segment, lvds_io_atom, complement, !is_neg);
  }
  // Not an alternative to the branches above: a bidirectional pad comes through here as well,
  // after its output side is done.
  if (lvds_io_atom->is_io_pad() && is_input_side(lvds_io_atom)) {
    connect_lvds_complement_pin_to_input_buffer(segment, lvds_io_atom, complement, !is_neg);
  }
  return complement;
}

// For a pad whose buffer is fed by a pseudo-differential atom with no pad on its other output. The
// method adds a second buffer and a pad there, so each pad ends up with its own output buffer. The
// connectivity is checked in full before anything is created.
CDB_ATOM_NODE* CUT_ATOM_IO::legalize_splitter_missing_complement_pad(MEM_SEGMENT* segment, CDB_ATOM_NODE* pad,
                                                                     bool pad_is_negative,
                                                                     std::vector<CDB_ATOM_NODE*>* created) {
  bool pad_on_neg_oterm = false;
  CDB_ATOM_NODE* obuf = get_output_buffer(pad, &pad_on_neg_oterm);
  if (!(NULL != obuf)) KINTERNAL_ERROR("NULL != obuf");
  // The pad must sit on the positive output of its buffer; a pad on the negative output would mean
  // that one buffer drives the pair itself.
  if (!(!pad_on_neg_oterm)) KINTERNAL_ERROR("!pad_on_neg_oterm");
  bool is_neg_on_splitter = false;
  CDB_ATOM_NODE* pseudo_diff_atom = get_pseudo_diff_output_from_obuf(obuf, &is_neg_on_splitter);
  if (!(NULL != pseudo_diff_atom)) KINTERNAL_ERROR("NULL != pseudo_diff_atom");
  // The recorded polarity has to agree with the wiring, or the new pad would be put on the output
  // already in use.
  if (!(is_neg_on_splitter == pad_is_negative)) KINTERNAL_ERROR("is_neg_on_splitter == is_pad_neg");
  // The opposite output is taken: a negative pad leaves the positive one for its complement. The
  // term must exist already, as it is not created here.
  CDB_ATOM_OTERM* comp_oterm = pseudo_diff_atom->get_output_term_by_type(pad_is_negative ? POS_OUT : NEG_OUT);
  if (!(comp_oterm != NULL)) KINTERNAL_ERROR("comp_oterm != NULL");

  HDB_INSTANCE_NAME* name = create_complement_pad_instance_name(pad, pad_is_negative);
  if (!name) return nullptr;
  CDB_ATOM_NODE* complement_pad_atom = create_complement_pad(pad, segment, name, pad_is_negative);
  if (!(NULL != complement_pad_atom)) KINTERNAL_ERROR("NULL != complement_pad_atom");
  append(created, complement_pad_atom);
  // create_complement_pad makes this input for pads with an output direction, so an input pad
  // would stop here.
  CDB_ATOM_ITERM* complement_pad_iterm = complement_pad_atom->get_input_term_by_type(PAD_FROM_OBUF);
  if (!(NULL != complement_pad_iterm)) KINTERNAL_ERROR("NULL != complement_pad_iterm");
  if (!(NULL != complement_pad_atom->get_output_term_by_type(PAD_TO_IBUF))) {
    KINTERNAL_ERROR("NULL != complement_pad_oterm");
  }

  CDB_ATOM_NODE* comp_obuf = create_complement_obuf(obuf, segment, nullptr);
  if (!(NULL != comp_obuf)) KINTERNAL_ERROR("NULL != comp_obuf");
  append(created, comp_obuf);
  CDB_ATOM_ITERM* complement_obuf_iterm = comp_obuf->get_input_term_by_type(OBUF_DATA_IN);
  if (!(NULL != complement_obuf_iterm)) KINTERNAL_ERROR("NULL != complement_obuf_iterm");
  // The positive output is used even when the new pad is the negative one, because the polarity
  // already comes from the output of the pseudo-differential atom.
  CDB_ATOM_OTERM* complement_obuf_oterm = comp_obuf->get_output_term_by_type(POS_OUT);
  if (!(NULL != complement_obuf_oterm)) KINTERNAL_ERROR("NULL != complement_obuf_oterm");

  // These two connections complete the path from the free output through the new buffer to the new
  // pad.
  complement_obuf_oterm->insert_fanout(complement_pad_iterm);
  comp_oterm->insert_fanout(complement_obuf_iterm);
  // The input side is not doubled: both pads of a bidirectional pair share the existing input
  // buffer, the new one on its other input.
  if (pad->is_bidir()) connect_lvds_complement_pin_to_input_buffer(segment, pad, complement_pad_atom, !pad_is_negative);
  return complement_pad_atom;
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_complement_pad_atom_if_exists(CDB_ATOM_NODE const* pad_atom, bool* neg) {
  if (!(pad_atom && pad_atom->is_io_pad())) KINTERNAL_ERROR("pad_atom->is_io_pad()");
  // The flag stored on the pad decides which buffer to search through; without it the output
  // buffer is used.
  bool const via_ibuf = cut_cga_get_bool_data(pad_atom, CGA_BOOL_COMPLEMENT_VIA_IBUF, false);
  bool on_neg = false;
  CDB_ATOM_NODE* buf = via_ibuf ? get_input_buffer(pad_atom, &on_neg) : get_output_buffer(pad_atom, &on_neg);
  if (!buf) return nullptr;
  if (via_ibuf && !buf->is_io_ibuf()) KINTERNAL_ERROR("buf->is_io_ibuf()");
  if (!via_ibuf && !buf->is_io_obuf()) KINTERNAL_ERROR("buf->is_io_obuf()");
  // Reports the side of the pad that was passed in, not of the pad returned. When no buffer is
  // found, neg is not written.
  set_flag(neg, on_neg);
  return get_pad_from_buffer(buf, on_neg);
}

// Accepts a buffer or a pad. A buffer is first followed forward to its pad; from the pad the
// stored id leads to the partner, and the partner's input leads back to its buffer. Other atoms
// give null, as do pads with no recorded partner.
CDB_ATOM_NODE* CUT_ATOM_IO::get_output_buffer_from_complement_io(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  CDB_ATOM_NODE const* pad = nullptr;
  if (atom->is_io_obuf()) {
    CDB_ATOM_OTERM const* buffer_out_oterm = atom->get_output_term_by_type(POS_OUT);
    if (!(buffer_out_oterm != NULL)) KINTERNAL_ERROR("buffer_out_oterm != NULL");
    // With exactly one fanout, the first one found below is certain to be the buffer's pad.
    if (!buffer_out_oterm->has_fanout_exactly(1, CDB_TRAVERSE::FLATTEN)) {
      KINTERNAL_ERROR("buffer_out_oterm->has_fanout_exactly(1)");
    }
    pad = atom_of(first_flat_fanout(buffer_out_oterm));
  } else if (atom->is_io_pad()) {
    pad = atom;
  }
  if (!pad) return nullptr;
  int id = -1;
  // A negative id means no partner, while 0 is a usable id.
  if (!cga_current_interface()->get_int_data(pad, CGA_INT_COMPLEMENT_IO, &id) || id < 0) return nullptr;
  CDB_ATOM_NETLIST const* netlist = pad->get_parent_netlist();
  // The id is looked up in the netlist of the pad, so both halves of the pair have to be in the
  // same one.
  CDB_ATOM_NODE const* partner = netlist ? netlist->get_atom_by_id(static_cast<std::uint32_t>(id)) : nullptr;
  CDB_ATOM_NODE* complement_obuf_atom = partner ? source_atom(partner->get_input_term_by_type(PAD_FROM_OBUF)) : nullptr;
  // A partner with no driver, such as an input pad, gives null; a driver that is not an output
  // buffer is an internal error.
  if (!complement_obuf_atom) return nullptr;
  if (!complement_obuf_atom->is_io_obuf()) KINTERNAL_ERROR("complement_obuf_atom->is_io_obuf()");
  return complement_obuf_atom;
}

bool CUT_ATOM_IO::is_differential_pos_pad(CDB_ATOM_NODE* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!(atom->is_pin() || atom->is_io_pad())) KINTERNAL_ERROR("atom->is_pin() || atom->is_io_pad()");
  bool const separate = separate_pad_atoms(m_family);
  // Found before the differential test, so broken connectivity stops the run for single-ended pads
  // too.
  CDB_ATOM_NODE const* buffer = deciding_buffer(atom, separate);
  if (!is_differental_pin(atom)) return false;
  // Only pads carry the pair flags.
  if (atom->is_io_pad() && is_hssi_pos(atom)) return true;
  if (!separate) return is_positive_older_pin(atom);
  // A pad that is neither flagged nor connected to a buffer has nothing to show that it is
  // positive.
  if (!buffer) return false;
  if (atom->is_input() || atom->is_bidir()) return buffer->is_io_ibuf() && is_positive_input_pad(atom, buffer);
  return is_positive_output_pad(buffer);
}

// Answers false in one case: both enables come from the same atom and just one of them is
// inverted, so that one buffer would drive while the other is off. Everything that cannot be
// compared counts as a match.
bool CUT_ATOM_IO::check_oe_to_have_same_inversion(CDB_ATOM_NODE const* obuf, CDB_ATOM_NODE const* comp_obuf) const {
  if (!(NULL != obuf)) KINTERNAL_ERROR("NULL != obuf");
  if (!obuf->is_io_obuf()) KINTERNAL_ERROR("obuf->is_io_obuf()");
  if (!(NULL != comp_obuf)) KINTERNAL_ERROR("NULL != comp_obuf");
  if (!comp_obuf->is_io_obuf()) KINTERNAL_ERROR("comp_obuf->is_io_obuf()");
  CDB_ATOM_ITERM const* oe = obuf->get_input_term_by_type(OBUF_OE_IN);
  CDB_ATOM_ITERM const* comp_oe = comp_obuf->get_input_term_by_type(OBUF_OE_IN);
  if (!cut_is_connected(oe) || !cut_is_connected(comp_oe)) return true;
  CDB_ATOM_NODE const* source = source_atom(oe);
  // Enables without a source, or from different atoms, are not judged here and pass.
  if (!source || source != source_atom(comp_oe)) return true;
  return oe->is_inverted() == comp_oe->is_inverted();
}
