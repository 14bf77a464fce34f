#pragma once
// Ports and term tests shared by the I/O utility's sources: what makes an input
// driven, flat fan-outs, the checks of a pad argument and the optional flag out-parameters.
#include <string>

#include "cdb/cdb_atom_node.h"
#include "dev/dev_pad.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_post.h"
#include "dsym/dsym.h"
#include "msg/msg_internal_error.h"

namespace cut_atom_io_terms {

// Ports of the atoms of a pin.
constexpr DB_INPUT_PORT_TYPE OBUF_DATA_IN = DB_IPORT_OBUF_DATAIN;
constexpr DB_INPUT_PORT_TYPE OBUF_OE_IN = DB_OUTPUT_ENABLE;
constexpr DB_INPUT_PORT_TYPE PSEUDO_DIFF_DATA_IN = DB_IPORT_IBUF_DATAIN;
// The data input of registers, DDIO atoms and delay chains, and their data output.
constexpr DB_INPUT_PORT_TYPE DATA_IN = DB_DATA_IN;
constexpr DB_OUTPUT_PORT_TYPE DATA_OUT = DB_DATA_OUT;
// The outputs of an input buffer (towards the core) and of a pseudo-differential atom.
constexpr DB_OUTPUT_PORT_TYPE POS_OUT = DB_OPORT_BUF_DATAOUT;
constexpr DB_OUTPUT_PORT_TYPE NEG_OUT = DB_OPORT_BUF_DATAOUT_BAR;

// The link between the two output buffers of a linked pseudo-differential output, by
// name: the positive buffer's output and the negative buffer's input.
inline DB_OUTPUT_PORT_TYPE posbuf_link_out() {
  static auto const port = dsym_string_to_enum<DB_OUTPUT_PORT_TYPE>("DB_OPORT_POSBUF_OUT");
  if (!port) KINTERNAL_ERROR("Unknown port DB_OPORT_POSBUF_OUT");
  return *port;
}
inline DB_INPUT_PORT_TYPE negbuf_link_in() {
  static auto const port = dsym_string_to_enum<DB_INPUT_PORT_TYPE>("DB_IPORT_NEGBUF_IN");
  if (!port) KINTERNAL_ERROR("Unknown port DB_IPORT_NEGBUF_IN");
  return *port;
}

inline bool is_tied(CDB_ATOM_ITERM const* iterm) { return iterm->is_vcc_or_gnd(); }

// Connected and not tied to a constant without a driving net.
inline bool is_driven(CDB_ATOM_ITERM const* iterm) { return iterm && iterm->is_connected(false) && !is_tied(iterm); }

inline CDB_ATOM_ITERM* first_flat_fanout(CDB_ATOM_OTERM const* oterm) {
  return oterm ? oterm->get_first_fanout(CDB_TRAVERSE::FLATTEN) : nullptr;
}

inline CDB_ATOM_NODE* atom_of(CDB_ATOM_ITERM const* iterm) { return iterm ? iterm->get_atom() : nullptr; }

// A pin of the older layout gets the operation's own text; any other non-pad the
// generic one.
inline void check_new_style_pad(CDB_ATOM_NODE const* pad, char const* old_style_text) {
  if (pad && pad->is_pin() && !pad->is_io_pad()) KINTERNAL_ERROR(old_style_text);
  if (!(pad != 0 && pad->is_io_pad())) KINTERNAL_ERROR("pad != 0 && pad->is_io_pad()");
}

// A pin's name: that of the atom's primary output term.
inline HDB_INSTANCE_NAME* pin_name(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_OTERM const* oterm = atom->get_primary_oterm();
  return oterm ? oterm->get_instance_name() : nullptr;
}
inline std::string pin_path(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_OTERM const* oterm = atom->get_primary_oterm();
  return oterm ? oterm->get_string_hpath() : std::string();
}

// Ties the input to the constant that `constant` stands for.
// A pad's location text for messages: its name, or empty.
inline std::string location_of(DEV_PAD const* pad) {
  return pad->is_valid_string_enum(DEV_PAD_STRING_NAME) ? pad->get_string_data(DEV_PAD_STRING_NAME) : std::string();
}

// Posts the message located on the atom and frees it.
inline void post_on(MSG_POST* msg, CDB_ATOM_NODE const* atom) {
  cdb_add_msg_location(msg, atom, false);
  msg->post();
  delete msg;
}

inline void tie_like(CDB_ATOM_ITERM const* constant, CDB_ATOM_ITERM* iterm) {
  if (constant->is_inverted()) {
    iterm->set_gnd();
  } else {
    iterm->set_vcc();
  }
}

inline void set_flag(bool* flag, bool value) {
  if (flag) *flag = value;
}

}  // namespace cut_atom_io_terms
