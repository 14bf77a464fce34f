// The reusable legality checks of the floating-point DSP block and their error routine.
// Every message carries the checked atom as its one location; errors pass through
// process_error_msg, warnings are posted at once.
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_dsp_port_tests.h"
#include "cut_fp_mac_report.h"
#include "cut_fp_mac_util_sys.h"
#include "cut_mac_msg_util.h"
#include "cut_msgs.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

// Lets callers pass on the result of a terminal lookup directly: a terminal that does not exist
// counts as unconnected.
bool is_connected(CDB_ATOM_ITERM const* iterm) { return iterm && iterm->is_connected(false); }

// A DSP block at the other end of a chain connection.
bool is_dsp_block(CDB_ATOM_NODE const* atom) {
  // Both DSP atom types are accepted, so a chain may link a floating-point block with one of the
  // other type.
  return atom->get_basic_type() == CDB_ATOM_MAC_ENUM || atom->get_basic_type() == CDB_ATOM_FP_MAC_ENUM;
}

// The chain-in bit comes from the chain-out of another DSP block.
bool chain_in_bit_is_good(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE chain_in, DB_OUTPUT_PORT_TYPE chain_out,
                          unsigned short bit) {
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(chain_in, bit);
  // A constant has no chain-out behind it, so a tied bit fails just like an open one.
  if (!is_connected(iterm) || iterm->is_vcc_or_gnd()) return false;
  CDB_ATOM_OTERM const* source = iterm->get_source(CDB_TRAVERSE::FLATTEN);
  // The source is tested for null first, since its atom is read next. The bit index is not
  // compared here; chain_out_bit_is_good does that from the driving side.
  return source && is_dsp_block(source->get_atom()) && source->is_used_as(chain_out);
}

// Every fan-out of the chain-out bit is the same bit of the chain-in of one DSP block.
bool chain_out_bit_is_good(CDB_ATOM_OTERM const* oterm, DB_INPUT_PORT_TYPE chain_in) {
  // The first sink fixes the block that all later fan-outs of this bit must belong to.
  CDB_ATOM_NODE const* target = nullptr;
  for (CDB_ATOM_ITERM const* fanout : oterm->fanout(CDB_TRAVERSE::FLATTEN)) {
    CDB_ATOM_NODE const* sink = fanout->get_atom();
    if (!is_dsp_block(sink) || !fanout->is_used_as(chain_in)) return false;
    // Bits may not be shifted or swapped: chain-out bit 5 has to arrive at chain-in bit 5.
    if (fanout->get_port_index() != oterm->get_port_index()) return false;
    if (target && sink != target) return false;
    target = sink;
  }
  return true;
}

}  // namespace

// Here the don't-post flag takes effect: the same error is either posted or logged, so a check can
// run without posting its errors.
void CUT_FP_MAC_UTIL::process_error_msg(MSG_E* error) const {
  cut_mac_post_or_log_error(error, m_dont_post_error_messages);
}

// The width must match exactly. With 32 required, both 31 and 33 are errors, and the message gives
// the required width before the found one.
bool CUT_FP_MAC_UTIL::full_input_legality(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, unsigned width) const {
  unsigned const found = get_port_width(atom, port);
  if (found == width) return true;
  return cut_mac_report_error(*this, atom,
                      MSG_CUT::E::CUT_FP_MAC_FULL_PORTS_WIDTH(cut_mac_atom_name(atom), cut_mac_input_port_name(atom, port),
                                                             static_cast<int>(width), static_cast<int>(found)));
}

bool CUT_FP_MAC_UTIL::unconnect_input_legality(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                               unsigned short width) const {
  // The first connected bit ends the check, so a fully wired port gives one message rather than
  // one per bit. A width of 0 checks nothing and passes.
  for (unsigned short bit = 0; bit < width; ++bit) {
    if (!is_connected(atom->get_input_term_by_type(port, bit))) continue;
    return cut_mac_report_error(*this, atom,
                        MSG_CUT::E::CUT_FP_MAC_INVALID_PORT_IN_MODE(cut_mac_atom_name(atom), cut_mac_input_port_name(atom, port),
                                                                   fp_mac_mode_name(get_fp_mode(atom))));
  }
  return true;
}

// A missing terminal is legal, because nothing can then drive the accumulate input.
bool CUT_FP_MAC_UTIL::acc_port_must_gnd_legality(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const {
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(port, 0);
  // A ground tie without a driver is GND; a tie counts as a connection here, so the
  // tie alone decides.
  if (!iterm || iterm->is_logical_gnd()) return true;
  return cut_mac_report_error(*this, atom, MSG_CUT::E::CUT_FP_MAC_INVALID_ACC(cut_mac_atom_name(atom)));
}

bool CUT_FP_MAC_UTIL::register_ports_legality(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE clock_port,
                                              DB_INPUT_PORT_TYPE enable_port, unsigned short index) const {
  // Later steps overwrite this only when they report an error, so a good enable cannot hide a bad
  // clock. Clock and enable are judged separately, and one call can report both.
  bool legal = true;
  CDB_ATOM_ITERM const* clock = atom->get_input_term_by_type(clock_port, index);
  if (!is_connected(clock)) {
    legal = cut_mac_report_error(*this, atom,
                         MSG_CUT::E::CUT_MAC_REG_PORT_OFFSET_MUST_BE_CONNECTED(
                             cut_mac_atom_name(atom), cut_mac_input_port_name(atom, clock_port), index));
  } else if (clock->is_vcc_or_gnd()) {
    // A constant clock draws a warning and leaves the verdict alone, while an unconnected one is
    // an error.
    cut_mac_post_warning(atom, MSG_CUT::W::CUT_MAC_PORT_CLOCK_IS_CONSTANT(cut_mac_atom_name(atom), cut_mac_input_port_name(atom, clock_port),
                                                                  index));
  }
  CDB_ATOM_ITERM const* enable = atom->get_input_term_by_type(enable_port, index);
  if (!is_connected(enable)) {
    legal = cut_mac_report_error(*this, atom,
                         MSG_CUT::E::CUT_MAC_REG_PORT_OFFSET_MUST_BE_CONNECTED(
                             cut_mac_atom_name(atom), cut_mac_input_port_name(atom, enable_port), index));
  } else if (enable->is_logical_gnd()) {
    // Only GND is worth a warning here, as it keeps the registers from ever loading; an enable at
    // VCC simply leaves them always enabled.
    cut_mac_post_warning(atom, MSG_CUT::W::CUT_MAC_PORT_CLOCK_ENABLE_IS_GND(
                           atom->get_instance_name(), cut_mac_atom_name(atom), cut_mac_input_port_name(atom, enable_port), index));
  }
  return legal;
}

bool CUT_FP_MAC_UTIL::register_aclr_legality(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE clear_port,
                                             unsigned short index) const {
  return cut_mac_clear_port_check(*this, atom, clear_port, index);
}

// Equal settings pass, including two unused registers. Clocks 1 and 2 always clash, while clock 1
// against an unused register passes only with allow_unused.
bool CUT_FP_MAC_UTIL::same_clock_setting_legality(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM first,
                                                  CGA_ENUM_DATA_ENUM second, bool allow_unused) const {
  int const first_clock = fp_mac_read_clock(atom, first);
  int const second_clock = fp_mac_read_clock(atom, second);
  if (first_clock == second_clock) return true;
  if (allow_unused && (first_clock == CDB_MAC_CLK_NONE || second_clock == CDB_MAC_CLK_NONE)) return true;
  return cut_mac_report_error(*this, atom,
                      MSG_CUT::E::CUT_FP_MAC_CLOCK_MUST_SAME(cut_mac_atom_name(atom), fp_mac_param_name(first), fp_mac_param_name(second)));
}

// Returns nothing because a leftover clock is only a warning and cannot make the atom illegal.
void CUT_FP_MAC_UTIL::unregister_clock_legality(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) const {
  if (fp_mac_read_clock(atom, param) == CDB_MAC_CLK_NONE) return;
  cut_mac_post_warning(atom, MSG_CUT::W::CUT_FP_MAC_CLOCK_NOT_NONE(cut_mac_atom_name(atom), fp_mac_param_name(param)));
}

// Judges the chain in both directions over the given width. Without check_chain_in only the
// outgoing side counts, which suits an atom that does not take its chain input.
bool CUT_FP_MAC_UTIL::chain_connection_legality(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE chain_in,
                                                DB_OUTPUT_PORT_TYPE chain_out, unsigned width,
                                                bool check_chain_in) const {
  if (width == 0) return true;
  bool chain_in_good = true;
  bool chain_out_good = true;
  // Counts the chain-out bits in use, so that a partly used chain-out can be told from an unused
  // one.
  unsigned bits_with_fanout = 0;
  for (unsigned bit = 0; bit < width && chain_in_good; ++bit) {
    auto const index = static_cast<unsigned short>(bit);
    if (check_chain_in) chain_in_good = chain_in_bit_is_good(atom, chain_in, chain_out, index);
    CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(chain_out, index);
    // An unused bit is not wrong in itself; the count below the loop decides whether leaving it
    // open is allowed.
    if (!cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN)) continue;
    ++bits_with_fanout;
    // After the first bad bit the fan-outs are no longer walked, but the bits in use are still
    // counted.
    if (chain_out_good) chain_out_good = chain_out_bit_is_good(oterm, chain_in);
  }
  bool legal = true;
  if (check_chain_in && !chain_in_good) {
    legal = cut_mac_report_error(*this, atom,
                         MSG_CUT::E::CUT_FP_MAC_INVALID_CHAININ(cut_mac_atom_name(atom), cut_mac_input_port_name(atom, chain_in)));
  }
  // The chain-out is used as a whole or not at all. For a width of 32, a count of 0 or 32 is
  // accepted and a count of 20 is an error.
  if (!chain_out_good || (bits_with_fanout != 0 && bits_with_fanout != width)) {
    legal = cut_mac_report_error(*this, atom,
                         MSG_CUT::E::CUT_FP_MAC_INVALID_CHAINOUT(cut_mac_atom_name(atom), cut_mac_output_port_name(atom, chain_out)));
  }
  return legal;
}
