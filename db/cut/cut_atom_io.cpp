/*
 * Finds what surrounds an I/O pin, such as its buffers, boundary port, complement pad and device
 * pad, and gathers the names under which its settings may be stored. The buffer lookups fetch a
 * port, check that it is connected and take the atom at its far end across the flattened
 * hierarchy, noting through neg whether the negative side was used. The name collection at the end
 * builds on them: it first gathers the pad's sub-blocks and complement, then turns those atoms
 * into names. Broken preconditions raise an internal error or assertion, while a neighbour that is
 * not there is reported as null.
 */
#include "cut_atom_io_sys.h"

#include <string>
#include <string_view>

#include "acf/acf_variables.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_terms.h"
#include "cut_atom_pellor_io.h"
#include "cut_atom_util_sys.h"
#include "cut_io_property_symbols.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_pad.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

using namespace cut_atom_io_terms;

MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the initialisation for its side effect and stores 0. Dynamic
// initialisation within one translation unit follows the order of definition, so this line has to
// stay above l_io_property_symbols if the symbols are to be built after it.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
CUT_IO_PROPERTY_SYMBOLS const l_io_property_symbols;

// Ports of the atoms of a pin.
constexpr DB_INPUT_PORT_TYPE IBUF_POS_IN = DB_IPORT_IBUF_DATAIN;
// The data input that a pad feeds decides its polarity: get_input_buffer() reports neg for a pad
// arriving on this port, and get_pad_from_buffer() reads this port when asked for the negative
// pad.
constexpr DB_INPUT_PORT_TYPE IBUF_NEG_IN = DB_NDATA;
// The PAD_ ports are named from the pad's side: FROM is an input of the pad, TO an output.
constexpr DB_INPUT_PORT_TYPE PAD_FROM_OBUF = DB_IPORT_PAD_DATAIN;
constexpr DB_OUTPUT_PORT_TYPE PAD_TO_IBUF = DB_OPORT_PAD_DATAOUT;
constexpr DB_INPUT_PORT_TYPE PAD_FROM_BP = DB_IPORT_PAD_BP_IN;
constexpr DB_OUTPUT_PORT_TYPE PAD_TO_BP = DB_OPORT_PAD_BP_OUT;
constexpr DB_INPUT_PORT_TYPE BP_DATA_IN = CDB_ATOM_BOUNDARY_PORT::INSIDE_INPUT_PORT;
constexpr DB_OUTPUT_PORT_TYPE BP_DATA_OUT = CDB_ATOM_BOUNDARY_PORT::INSIDE_OUTPUT_PORT;
// Outputs of one type a reference-clock input atom may use.
constexpr unsigned short REFCLK_OUTPUT_INDEXES = 4;

CDB_ATOM_OTERM* primary_oterm(CDB_ATOM_NODE const* atom) { return atom ? atom->get_primary_oterm() : nullptr; }

// The pad on the far side of the chosen buffer from this pad, when a complement is
// looked for at all.
CDB_ATOM_NODE* complement_pad(CDB_ATOM_NODE* pad, bool via_ibuf, bool via_obuf, bool via_pd) {
  bool neg = false;
  CDB_ATOM_NODE* buffer = nullptr;
  if (via_ibuf) {
    // The input buffer takes precedence. With via_ibuf set the other two flags are ignored, even
    // when the pad turns out to have no input buffer.
    buffer = CUT_ATOM_IO::get_input_buffer(pad, &neg);
  } else if (via_obuf || via_pd) {
    CDB_ATOM_NODE* obuf = CUT_ATOM_IO::get_output_buffer(pad, &neg);
    bool pd_neg = false;
    // This lookup starts from the output buffer, so it needs obuf first. The polarity goes to
    // pd_neg so that neg still describes obuf if nothing is found here.
    CDB_ATOM_NODE* pseudo_diff = via_pd && obuf ? CUT_ATOM_IO::get_pseudo_diff_output_from_obuf(obuf, &pd_neg) : nullptr;
    if (pseudo_diff) {
      buffer = pseudo_diff;
      neg = pd_neg;
    } else if (via_obuf) {
      // Fallback to the plain output buffer. With via_pd alone it is skipped, buffer stays null
      // and no complement is reported.
      buffer = obuf;
    }
  }
  // The second parameter means positive, so passing neg asks for the opposite side. For example, a
  // pad on the negative input of an input buffer has neg true and gets the positive pad back.
  return buffer ? CUT_ATOM_IO::get_pad_from_buffer(buffer, neg) : nullptr;
}

HDB_INSTANCE_NAME* oterm_name(CDB_ATOM_OTERM const* oterm) { return oterm ? oterm->get_instance_name() : nullptr; }

// Adds each atom's output name, then its own name if that is a different object. The comparison
// covers one atom at a time, so a name shared by two atoms is added twice. An atom with neither
// name adds nothing.
void collect_plain(std::vector<CDB_ATOM_NODE*> const& atoms, std::vector<HDB_INSTANCE_NAME*>* names) {
  for (CDB_ATOM_NODE const* atom : atoms) {
    HDB_INSTANCE_NAME* own = atom->get_instance_name();
    if (HDB_INSTANCE_NAME* output = oterm_name(primary_oterm(atom))) {
      names->push_back(output);
      if (own && own != output) names->push_back(own);
    } else if (own) {
      names->push_back(own);
    }
  }
}

// Names of the hierarchy boundaries between a pad and its input buffer and beyond.
void collect_input_path(CDB_ATOM_NODE const* pad, std::vector<HDB_INSTANCE_NAME*>* names) {
  CDB_ATOM_OTERM const* oterm = primary_oterm(pad);
  // The path is followed only while it is unambiguous: no local fan-out, or two of them, ends the
  // walk and keeps the names found so far.
  while (oterm && oterm->has_fanout_exactly(1, CDB_TRAVERSE::LOCAL)) {
    CDB_ATOM_ITERM const* fanout = oterm->get_first_fanout(CDB_TRAVERSE::LOCAL);
    CDB_ATOM_NODE const* atom = fanout->get_atom();
    if (atom->is_blackbox()) {
      // A black box is treated as a hierarchy boundary. The walk goes on from the equivalent
      // terminal on the other side, whose atom supplies the recorded name, and stops if there is
      // none.
      oterm = cdb_hier_get_equivalent_oterm(fanout);
      if (!oterm) return;
      names->push_back(oterm->get_atom()->get_instance_name());
    } else if (atom->is_io_ibuf()) {
      // The buffer adds no name of its own here; it is only passed through to reach boundaries
      // behind it.
      oterm = primary_oterm(atom);
    } else {
      return;
    }
  }
}

// Names of the hierarchy boundaries between a pad and its output buffer and beyond.
void collect_output_path(CDB_ATOM_NODE const* pad, std::vector<HDB_INSTANCE_NAME*>* names) {
  // Goes against the signal flow, from the pad's input back to each source. An input terminal has
  // a single source, so the fan-out test of collect_input_path() has no counterpart here.
  CDB_ATOM_ITERM const* iterm = pad->get_input_term_by_type(PAD_FROM_OBUF);
  while (iterm) {
    CDB_ATOM_OTERM const* source = iterm->get_source(CDB_TRAVERSE::LOCAL);
    CDB_ATOM_NODE const* atom = source ? source->get_atom() : nullptr;
    if (!atom) return;
    if (atom->is_blackbox()) {
      iterm = cdb_hier_get_equivalent_iterm(source);
      if (!iterm) return;
      names->push_back(iterm->get_atom()->get_instance_name());
    } else if (atom->is_io_obuf()) {
      iterm = atom->get_input_term_by_type(OBUF_DATA_IN);
    } else {
      return;
    }
  }
}

// The order of the result is fixed: the pin's output name, the boundary names, the output names of
// the atoms, then their differing own names. Duplicates are kept. When atoms also holds the pin,
// its output name is added here and again by the first loop.
void collect_boundary_aware(CDB_ATOM_NODE const* pin, std::vector<CDB_ATOM_NODE*> const& atoms,
                            std::vector<HDB_INSTANCE_NAME*>* names) {
  if (HDB_INSTANCE_NAME* output = oterm_name(primary_oterm(pin))) names->push_back(output);
  if (pin->is_io_pad()) {
    collect_input_path(pin, names);
    collect_output_path(pin, names);
  }
  for (CDB_ATOM_NODE const* atom : atoms) {
    if (HDB_INSTANCE_NAME* output = oterm_name(primary_oterm(atom))) names->push_back(output);
  }
  // This is a separate pass so that the output names of all atoms come before any own name. An
  // atom without an output terminal still contributes its own name here.
  for (CDB_ATOM_NODE const* atom : atoms) {
    HDB_INSTANCE_NAME* own = atom->get_instance_name();
    CDB_ATOM_OTERM const* oterm = primary_oterm(atom);
    if (own && (!oterm || oterm->get_instance_name() != own)) names->push_back(own);
  }
}

// The creation defaults' refusal, naming the family.
[[noreturn]] void refuse_creation(char const* kind, DEV_FAMILY_ENUM family) {
  KINTERNAL_ERROR(std::string(kind) + " atom can be created only on " + dstr_get_user_string(family) +
                  " or later families");
}

// The validity test must come first, so that an item not valid for this pad reads as false instead
// of reaching get_bool_data().
bool pad_bool(DEV_PAD const* pad, int item) { return pad->is_valid_bool_enum(item) && pad->get_bool_data(item); }

DEV_PAD const* device_pad_of_pin(CDB_ATOM_NODE const* io) {
  if (!(io != NULL && io->is_pin())) KINTERNAL_ERROR("io != NULL && io->is_pin()");
  DEV_PAD const* pad = CUT_ATOM_IO::get_pad_from_io_node(io);
  if (!(pad != NULL)) KINTERNAL_ERROR("pad != NULL");
  return pad;
}

// The farthest boundary port upward from the pad's input from a port.
CDB_ATOM_NODE* outer_port_upward(CDB_ATOM_NODE const* pad) {
  CDB_ATOM_NODE* port = nullptr;
  CDB_ATOM_ITERM const* iterm = pad->get_input_term_by_type(PAD_FROM_BP);
  // Each port met overwrites the previous one, so the last, farthest one is returned. A missing
  // source or a missing equivalent terminal ends the loop, because a null iterm makes source null.
  while (CDB_ATOM_OTERM const* source = iterm ? iterm->get_source(CDB_TRAVERSE::LOCAL) : nullptr) {
    if (source->get_atom()->is_port()) port = source->get_atom();
    iterm = cdb_hier_get_equivalent_iterm(source);
  }
  return port;
}

// The farthest boundary port downward from the pad's output to a port; the walk
// allows one local fan-out per step.
CDB_ATOM_NODE* outer_port_downward(CDB_ATOM_NODE const* pad) {
  CDB_ATOM_NODE* port = nullptr;
  CDB_ATOM_OTERM const* oterm = pad->get_output_term_by_type(PAD_TO_BP);
  while (CDB_ATOM_ITERM const* dst_iterm = oterm ? oterm->get_first_fanout(CDB_TRAVERSE::LOCAL) : nullptr) {
    // With several local fan-outs the first would be an arbitrary choice of port, so a second one
    // is an internal error.
    if (dst_iterm->get_next_fanout(CDB_TRAVERSE::LOCAL)) {
      KINTERNAL_ERROR("!dst_iterm->get_next_fanout(CDB_TRAVERSE::LOCAL)");
    }
    if (dst_iterm->get_atom()->is_port()) port = dst_iterm->get_atom();
    oterm = cdb_hier_get_equivalent_oterm(dst_iterm);
  }
  return port;
}

// An output of the type and index with a connected first flat fan-out that has an atom.
CDB_ATOM_NODE* atom_fed_by(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port, unsigned short index) {
  CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(port, index);
  if (!cut_is_connected(oterm)) return nullptr;
  CDB_ATOM_ITERM const* fanout = first_flat_fanout(oterm);
  return fanout && cut_is_connected(fanout) ? fanout->get_atom() : nullptr;
}

using BOOL_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>;

}  // namespace

// Any mode other than input and bidirectional maps to the output bit, so a newly added mode would
// be treated as output until it gets its own case.
CDB_ATOM_BITS_ENUM cut_io_direction_bit(CUT_ATOM_IO::IO_MODE_ENUM mode) {
  switch (mode) {
    case CUT_ATOM_IO::IO_MODE_INPUT: return CDB_ATOM_BITS_INPUT;
    case CUT_ATOM_IO::IO_MODE_BIDIR: return CDB_ATOM_BITS_BIDIR;
    default: return CDB_ATOM_BITS_OUTPUT;
  }
}

// Null counts as unconnected in both overloads, so the result of a terminal lookup can be passed
// in without a test.
bool cut_is_connected(CDB_ATOM_ITERM const* iterm) { return iterm && iterm->is_connected(false); }

bool cut_is_connected(CDB_ATOM_OTERM const* oterm) { return oterm && cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN); }

CUT_ATOM_IO::~CUT_ATOM_IO() = default;

// Only the family is used, for the message. refuse_creation() does not return, which is why this
// function and the next two have no return statement.
CDB_ATOM_NODE* CUT_ATOM_IO::create_pad_atom(MEM_SEGMENT*, IO_MODE_ENUM, DEV_FAMILY_ENUM family) {
  refuse_creation("PAD", family);
}

CDB_ATOM_NODE* CUT_ATOM_IO::create_ibuf_atom(MEM_SEGMENT*, DEV_FAMILY_ENUM family) { refuse_creation("IBUF", family); }

CDB_ATOM_NODE* CUT_ATOM_IO::create_obuf_atom(MEM_SEGMENT*, DEV_FAMILY_ENUM family) { refuse_creation("OBUF", family); }

bool CUT_ATOM_IO::is_rup_or_rdown_pin(CDB_ATOM_NODE const* io) const {
  DEV_PAD const* pad = device_pad_of_pin(io);
  // Three conditions must hold together: the pad is an RUP or RDN pad, the OCT type is neither off
  // nor differential, and the atom carries the RUP/RDN bit. The pad test comes first and spares
  // ordinary pins the rest.
  if (!pad_bool(pad, DEV_PAD_BOOL_IS_RUP) && !pad_bool(pad, DEV_PAD_BOOL_IS_RDN)) return false;
  DEV_OCT_IMPEDANCE_MATCHING_ENUM const oct = get_oct_type(io);
  if (oct == DEV_OCT_IMPEDANCE_MATCHING_OFF || oct == DEV_OCT_IMPEDANCE_MATCHING_DIFFERENTIAL) return false;
  // bit_is_legal() guards test_bit(), so an atom on which this bit is not legal simply gives
  // false.
  return io->bit_is_legal(CDB_ATOM_BITS_RUP_RDN_PIN) && io->test_bit(CDB_ATOM_BITS_RUP_RDN_PIN);
}

bool CUT_ATOM_IO::is_vio(CDB_ATOM_NODE const* io) const {
  DEV_PAD const* pad = device_pad_of_pin(io);
  return pad_bool(pad, DEV_PAD_BOOL_IS_VIO) || pad_bool(pad, DEV_PAD_BOOL_IS_VIO_SHARED);
}

// Returns the group number assigned to the pin's instance name, or -1 when there is no such
// assignment. A caller cannot tell a missing assignment from one whose value is -1.
int CUT_ATOM_IO::get_output_enable_group_id(CDB_ATOM_NODE* pad_atom) const {
  if (!(pad_atom != NULL && pad_atom->is_pin())) KINTERNAL_ERROR("pad_atom != NULL && pad_atom->is_pin()");
  HDB_INSTANCE_NAME const* iname = pad_atom->get_instance_name();
  if (!(iname != NULL)) KINTERNAL_ERROR("iname != NULL");
  auto const* group = HDB_DERIVED_OPTION<ACF_VALUE_INT>::get_single_option(iname, ACF_VARIABLE_OUTPUT_ENABLE_GROUP, true);
  return group ? group->get_value() : -1;
}

// This predicate and the three after it differ only in the reserved type they hand to
// is_reserved_as().
bool CUT_ATOM_IO::is_programming_io_atom(CDB_ATOM_NODE const* atom) const {
  return is_reserved_as(atom, CDB_IO_RESERVED_TYPE_PROGRAMMING);
}

bool CUT_ATOM_IO::is_jtag_io_atom(CDB_ATOM_NODE const* atom) const { return is_reserved_as(atom, CDB_IO_RESERVED_TYPE_JTAG); }

bool CUT_ATOM_IO::is_gxb_reserved_io_atom(CDB_ATOM_NODE const* atom) const {
  return is_reserved_as(atom, CDB_IO_RESERVED_TYPE_GXB);
}

bool CUT_ATOM_IO::is_adc_reserved_io_atom(CDB_ATOM_NODE const* atom) const {
  return is_reserved_as(atom, CDB_IO_RESERVED_TYPE_ADC);
}

// The atom's location index serves as the global pad id, so the pin must already be placed. No
// device, no pad information or no matching pad is an internal error, so callers never receive
// null.
DEV_PAD const* CUT_ATOM_IO::get_pad_from_io_node(CDB_ATOM_NODE const* io) {
  if (!(io != NULL && io->is_pin())) KINTERNAL_ERROR("io != NULL && io->is_pin()");
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!(device != 0)) KINTERNAL_ERROR("device != 0");
  DEV_PAD_INFO const* pad_info = device->get_pad_info();
  if (!(pad_info != 0)) KINTERNAL_ERROR("pad_info != 0");
  DEV_PAD const* pad = pad_info->get_pad_by_global_id(static_cast<unsigned>(io->get_location_index()));
  if (!(pad != NULL)) KINTERNAL_ERROR("pad != NULL");
  return pad;
}

// The side feeding the pad is searched first, and the side the pad drives only if no port was
// found there. A pad with ports on both sides therefore reports the first. Null means that the pad
// has no boundary port.
CDB_ATOM_NODE* CUT_ATOM_IO::get_bp_from_io_pad(CDB_ATOM_NODE const* pad) {
  if (!pad) KINTERNAL_ERROR("pad");
  if (!pad->is_io_pad()) KINTERNAL_ERROR("pad->is_io_pad()");
  if (CDB_ATOM_NODE* port = outer_port_upward(pad)) return port;
  return outer_port_downward(pad);
}

// Only the first flat fan-out of the port is examined. If that is something other than a pad the
// answer is null, even if a later fan-out is one.
CDB_ATOM_NODE* CUT_ATOM_IO::get_input_pad_from_bp(CDB_ATOM_NODE const* bp) {
  CDB_ATOM_ITERM const* fanout = first_flat_fanout(bp->get_output_term_by_type(BP_DATA_OUT));
  if (!fanout) return nullptr;
  CDB_ATOM_NODE* dest_node = fanout->get_atom();
  if (!dest_node) KINTERNAL_ERROR("dest_node");
  return dest_node->is_io_pad() ? dest_node : nullptr;
}

// Mirror of get_input_pad_from_bp(): follows the port's inside input to its single source and
// accepts it only if it is a pad.
CDB_ATOM_NODE* CUT_ATOM_IO::get_output_pad_from_bp(CDB_ATOM_NODE const* bp) {
  CDB_ATOM_ITERM const* data_in = bp->get_input_term_by_type(BP_DATA_IN);
  CDB_ATOM_OTERM const* source = data_in ? data_in->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  if (!source) return nullptr;
  CDB_ATOM_NODE* source_node = source->get_atom();
  if (!source_node) KINTERNAL_ERROR("source_node");
  return source_node->is_io_pad() ? source_node : nullptr;
}

// The boundary port's name is preferred, and the pad's own name is used when no port exists. An
// atom without a name is an internal error, so get_user_pin_name() can use the result directly.
HDB_INSTANCE_NAME* CUT_ATOM_IO::get_user_pin_iname(CDB_ATOM_NODE const* pad) {
  CDB_ATOM_NODE const* port = get_bp_from_io_pad(pad);
  HDB_INSTANCE_NAME* iname = (port ? port : pad)->get_instance_name();
  if (!iname) KINTERNAL_ERROR("iname");
  return iname;
}

std::string CUT_ATOM_IO::get_user_pin_name(CDB_ATOM_NODE const* pad) { return get_user_pin_iname(pad)->get_short_hpath(); }

int CUT_ATOM_IO::get_io_reserved_pin_type(CDB_ATOM_NODE const* atom) {
  if (!atom || !(atom->is_pin() || atom->is_io_pad())) {
    KINTERNAL_ERROR("get_io_reserved_pin_type() can only be called on I/O or IO Pad atoms");
  }
  int kind = CDB_IO_RESERVED_TYPE_NONE;
  // A failed lookup means that no reservation is recorded, and the caller gets NONE whatever kind
  // holds by then.
  return cga_current_interface()->get_enum_data(atom, CGA_ENUM_IO_RESERVED_TYPE, &kind) ? kind
                                                                                        : CDB_IO_RESERVED_TYPE_NONE;
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_atom_via_atom_oterm(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  // implements() is asked before the terminal is fetched, so atoms lacking this port give null.
  // Beyond that only the first flat fan-out is considered.
  if (!atom || !atom->implements(port)) return nullptr;
  CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(port);
  if (!cut_is_connected(oterm)) return nullptr;
  CDB_ATOM_ITERM const* fanout = first_flat_fanout(oterm);
  return is_driven(fanout) ? fanout->get_atom() : nullptr;
}

CDB_ATOM_ITERM* CUT_ATOM_IO::get_datain_iterm_of_output_or_bidir_atom(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!(atom->is_output() || atom->is_bidir())) KINTERNAL_ERROR("atom->is_output() || atom->is_bidir()");
  // A pin atom that is not a pad has the data input itself. For a pad it sits on the separate
  // output buffer, so a pad without such a buffer yields null.
  if (!atom->is_io_pad()) return atom->get_input_term_by_type(DATA_IN);
  CDB_ATOM_NODE const* obuf = get_output_buffer(atom);
  return obuf ? obuf->get_input_term_by_type(OBUF_DATA_IN) : nullptr;
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_ref_clock_atom_up_or_down(CDB_ATOM_NODE const* ref_clk_atom, DB_OUTPUT_PORT_TYPE port) {
  if (!(ref_clk_atom && (ref_clk_atom->get_atom_type() == CDB_ATOM_WYVREL_REFCLK_INPUT_ENUM ||
                         ref_clk_atom->get_atom_type() == CDB_ATOM_KESTRAMO_REFCLK_INPUT_ENUM))) {
    KINTERNAL_ERROR(
        "ref_clk_atom && ( ref_clk_atom->get_atom_type() == CDB_ATOM_WYVREL_REFCLK_INPUT_ENUM || "
        "ref_clk_atom->get_atom_type() == CDB_ATOM_KESTRAMO_REFCLK_INPUT_ENUM )");
  }
  // The lowest connected index wins. With indexes 0 and 1 unconnected and 2 and 3 connected, the
  // atom fed by index 2 is returned.
  for (unsigned short index = 0; index < REFCLK_OUTPUT_INDEXES; ++index) {
    if (CDB_ATOM_NODE* atom = atom_fed_by(ref_clk_atom, port, index)) return atom;
  }
  return nullptr;
}

bool CUT_ATOM_IO::is_ddio_clock_port_from_dqsbus(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE) {
  if (!atom || !atom->is_ddio_in()) KINTERNAL_ERROR("is_ddio_clock_port_from_dqsbus() is called on a non DDIO_IN atom");
  return false;
}

bool CUT_ATOM_IO::is_io_or_reg_fast_register_ksf(CDB_ATOM_NODE const* atom_to_check, ACF_VARIABLE_TYPE_ENUM variable) {
  if (!(atom_to_check != 0)) KINTERNAL_ERROR("atom_to_check != 0");
  CDB_ATOM_OTERM const* atom_output = atom_to_check->get_primary_oterm();
  if (!(atom_output != 0)) KINTERNAL_ERROR("atom_output != 0");
  HDB_INSTANCE_NAME const* reg_iname = atom_to_check->get_instance_name();
  if (!(reg_iname != 0)) KINTERNAL_ERROR("reg_iname != 0");
  HDB_INSTANCE_NAME const* reg_pref_oterm_name = atom_output->get_instance_name();
  if (!(reg_pref_oterm_name != 0)) KINTERNAL_ERROR("reg_pref_oterm_name != 0");
  BOOL_OPTION const* own = BOOL_OPTION::get_single_option(reg_iname, variable, false);
  BOOL_OPTION const* of_output = BOOL_OPTION::get_single_option(reg_pref_oterm_name, variable, false);
  // Either name may carry the setting and one true value is enough. An explicit false on the
  // instance name does not override a true on the output name.
  if (own && own->get_value()) return true;
  return of_output && of_output->get_value();
}

// The object is allocated with new and belongs to the caller, who has to delete it.
CUT_ATOM_IO* CUT_ATOM_IO::create_util(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family, bool) {
  return new CUT_ATOM_PELLOR_IO(segment, family);
}

bool CUT_ATOM_IO::is_available(DEV_FAMILY_ENUM) { return true; }

// Reports the output buffer driving the pad; neg tells whether it does so from its negative
// output. On a null result neg is not written, so callers should initialise it.
CDB_ATOM_NODE* CUT_ATOM_IO::get_output_buffer(CDB_ATOM_NODE const* pad, bool* neg) {
  check_new_style_pad(pad, "get_output_buffer() can only be used on new style IO starting from Pellor and beyond.");
  CDB_ATOM_ITERM const* from_obuf = pad->get_input_term_by_type(PAD_FROM_OBUF);
  if (!is_driven(from_obuf)) return nullptr;
  CDB_ATOM_OTERM const* source = from_obuf->get_source(CDB_TRAVERSE::FLATTEN);
  if (!source || !source->get_atom()->is_io_obuf()) return nullptr;
  set_flag(neg, source->is_used_as(NEG_OUT));
  return source->get_atom();
}

// Same contract as get_output_buffer(), but towards the input buffer the pad feeds. Only the first
// flat fan-out is tried, and neg is left alone on a null result.
CDB_ATOM_NODE* CUT_ATOM_IO::get_input_buffer(CDB_ATOM_NODE const* pad, bool* neg) {
  check_new_style_pad(pad, "get_input_buffer() can only be used on new style IO starting from Pellor and beyond.");
  CDB_ATOM_OTERM const* to_ibuf = pad->get_output_term_by_type(PAD_TO_IBUF);
  if (!cdb_is_connected(to_ibuf, CDB_TRAVERSE::FLATTEN)) return nullptr;
  CDB_ATOM_ITERM const* fanout = first_flat_fanout(to_ibuf);
  CDB_ATOM_NODE* ibuf = atom_of(fanout);
  if (!ibuf || !ibuf->is_io_ibuf()) return nullptr;
  set_flag(neg, fanout->is_used_as(IBUF_NEG_IN));
  return ibuf;
}

// The inverse of the two buffer lookups. Note that the flag has the opposite sense to their neg:
// true selects the positive side.
CDB_ATOM_NODE* CUT_ATOM_IO::get_pad_from_buffer(CDB_ATOM_NODE const* buffer, bool positive) {
  if (!buffer || !(buffer->is_io_ibuf() || buffer->is_io_obuf() || buffer->is_pseudo_diff_out())) {
    KINTERNAL_ERROR("get_pad_from_buffer() can't be used on pre-Pellor device families or non-buffer atom");
  }
  DB_OUTPUT_PORT_TYPE const side_out = positive ? POS_OUT : NEG_OUT;
  if (buffer->is_pseudo_diff_out()) {
    CDB_ATOM_OTERM const* out = buffer->get_output_term_by_type(side_out);
    if (CDB_ATOM_ITERM const* fanout = cdb_is_connected(out, CDB_TRAVERSE::FLATTEN) ? first_flat_fanout(out) : nullptr) {
      buffer = fanout->get_atom();
      if (!buffer) return nullptr;
    }
  }
  CDB_ATOM_NODE* pad = nullptr;
  if (buffer->is_io_ibuf()) {
    CDB_ATOM_ITERM const* in = buffer->get_input_term_by_type(positive ? IBUF_POS_IN : IBUF_NEG_IN);
    if (!is_driven(in)) return nullptr;
    CDB_ATOM_OTERM const* source = in->get_source(CDB_TRAVERSE::FLATTEN);
    pad = source ? source->get_atom() : nullptr;
  } else if (buffer->is_io_obuf()) {
    CDB_ATOM_OTERM const* out = buffer->get_output_term_by_type(side_out);
    if (!cdb_is_connected(out, CDB_TRAVERSE::FLATTEN)) return nullptr;
    pad = atom_of(first_flat_fanout(out));
  }
  // The far end may be some other atom, such as internal logic, so it is returned only if it
  // really is a pad.
  return pad && pad->is_io_pad() ? pad : nullptr;
}

// Tries two forms. Either the splitter drives this buffer's data input directly, or the buffer is
// linked to a partner buffer whose data input is driven by the splitter.
CDB_ATOM_NODE* CUT_ATOM_IO::get_pseudo_diff_output_from_obuf(CDB_ATOM_NODE const* obuf, bool* neg) {
  KASSERT(NULL != obuf);
  KASSERT(obuf->is_io_obuf());
  CDB_ATOM_ITERM const* data_in = obuf->get_input_term_by_type(OBUF_DATA_IN);
  if (!data_in) return nullptr;
  if (is_driven(data_in)) {
    CDB_ATOM_OTERM const* src_oterm = data_in->get_source(CDB_TRAVERSE::FLATTEN);
    KASSERT(NULL != src_oterm);
    CDB_ATOM_NODE* source_atom = src_oterm->get_atom();
    if (source_atom->is_pseudo_diff_out()) {
      DB_OUTPUT_PORT_TYPE const port = src_oterm->get_port_type();
      // In the direct form the splitter output used tells the polarity: NEG_OUT sets neg, POS_OUT
      // clears it, and any other port is an internal error.
      if (port != POS_OUT && port != NEG_OUT) KINTERNAL_ERROR("unexpected connection between signal splitter and output buffer");
      set_flag(neg, port == NEG_OUT);
      return source_atom;
    }
  }
  if (!obuf->is_pure_dynamic()) return nullptr;
  // The positive buffer of the linked form: the atom drives its one linked partner.
  std::vector<CDB_ATOM_NODE*> partners;
  CUT_ATOM_UTIL::get_atoms_via_atom_oterm_iterm_type(obuf, posbuf_link_out(), negbuf_link_in(), CDB_ATOM_IO_OBUF_ENUM,
                                                      &partners, 0, false, CDB_TRAVERSE::FLATTEN);
  // The link must be unambiguous; with no partner, or more than one, the answer is null.
  if (partners.size() != 1) return nullptr;
  CDB_ATOM_ITERM const* partner_in = partners.front()->get_input_term_by_type(OBUF_DATA_IN);
  CDB_ATOM_OTERM const* source = is_driven(partner_in) ? partner_in->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  if (!source || !source->get_atom()->is_pseudo_diff_out()) return nullptr;
  // Only the positive buffer drives the link output, so a buffer that got this far is the positive
  // one.
  set_flag(neg, false);
  return source->get_atom();
}

// Runs each pad lookup in turn and appends what it finds. Pass clear as false to keep the entries
// already in the vector.
void CUT_ATOM_IO::get_io_pad_atoms_all_existing_sub_blocks_non_const(CDB_ATOM_NODE* atom,
                                                                    std::vector<CDB_ATOM_NODE*>* atom_vec, bool clear) {
  KASSERT(atom != NULL);
  KASSERT(atom->is_io_pad());
  KASSERT(atom_vec != NULL);
  if (clear) atom_vec->clear();
  using LOOKUP = CDB_ATOM_NODE* (*)(CDB_ATOM_NODE const*, bool*);
  for (LOOKUP lookup : {LOOKUP{&get_input_buffer}, LOOKUP{&get_output_buffer}, LOOKUP{&get_ddio_in_from_pad},
                        LOOKUP{&get_ddio_out_from_pad}, LOOKUP{&get_ddio_oe_from_pad}}) {
    bool neg = false;
    CDB_ATOM_NODE* found = lookup(atom, &neg);
    // An atom reached through its negative side is left out. neg is reset in each round so that
    // one lookup's answer cannot leak into the next.
    if (found && !neg) atom_vec->push_back(found);
  }
}

void CUT_ATOM_IO::collect_all_inames_for_io_assignments_reading(CDB_ATOM_NODE* atom,
                                                                 std::vector<HDB_INSTANCE_NAME*>* iname_vec,
                                                                 bool via_ibuf, bool via_obuf, bool via_pd) {
  static CFG_READ_ONCE_SWITCH const boundary_aware("kic_aware_io_asgns", true);
  KASSERT(atom != NULL);
  KASSERT(iname_vec != NULL);
  // Earlier contents of the caller's vector are always dropped.
  iname_vec->clear();
  // The pin comes first, which puts its names ahead of those of its sub-blocks and complement. A
  // pin that is not a pad contributes only itself.
  std::vector<CDB_ATOM_NODE*> atoms{atom};
  if (atom->is_io_pad()) {
    // Clearing here would remove the pad that was just put in front, hence the false.
    get_io_pad_atoms_all_existing_sub_blocks_non_const(atom, &atoms, false);
    if (CDB_ATOM_NODE* complement = complement_pad(atom, via_ibuf, via_obuf, via_pd)) atoms.push_back(complement);
  }
  if (boundary_aware.is_on()) {
    collect_boundary_aware(atom, atoms, iname_vec);
  } else {
    collect_plain(atoms, iname_vec);
  }
}
