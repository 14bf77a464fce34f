// Reports on logic cells: the error for outputs that depend on unconnected LUT inputs,
// and the debug text of what the logic-cell predicates say about an atom.
#include <string>
#include <utility>
#include <vector>

#include "cdb_atom_node_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_msgs.h"
#include "dsym/dsym.h"
#include "hut/cdb_msg_location.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

// Produces text about logic cells for users and for debugging. The error path asks, for each
// output, which data inputs it depends on, keeps those that are not connected, and posts one
// message per affected output. The debug path prints the answers of the CUT_LCELL_UTIL predicates
// line by line, adding constant tests and output masks where the atom type allows them.
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Port order here fixes the order of the names in the error message.
constexpr DB_INPUT_PORT_TYPE lcell_data_ports[] = {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D,
                                                   DB_DATA_E, DB_DATA_F, DB_DATA_G, DB_DATA_H};

void append_joined(std::string& list, char const* name) {
  // The separator goes in front of each name but the first, so the list never ends in a comma and
  // an empty list stays empty, which callers use as a test.
  if (!list.empty()) list += ", ";
  list += name;
}

// The data inputs the output depends on that are missing or unconnected, joined.
std::string unconnected_dependencies(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm) {
  std::string names;
  for (DB_INPUT_PORT_TYPE port : lcell_data_ports) {
    // An unconnected input that does not influence this output is left out, so unused inputs cause
    // no error.
    if (!atom->does_oterm_depend_on_iport(oterm, port, 0)) continue;
    CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(port, 0);
    // A port with no term at all is reported just like a term that is not connected.
    if (!iterm || !iterm->is_connected(true)) append_joined(names, dsym_enum_to_string<DB_INPUT_PORT_TYPE>(port, 1));
  }
  return names;
}

std::string connected_inputs(CDB_ATOM_NODE const* atom) {
  std::string names;
  // Goes through all input terms of the atom, not just the data ports, so other connected ports
  // are listed as well.
  for (CDB_ATOM_ITERM const* iterm : atom->iterms()) {
    if (iterm->is_connected(false)) {
      append_joined(names, dsym_enum_to_string<DB_INPUT_PORT_TYPE>(iterm->get_port_type(), 1));
    }
  }
  // The list goes into a message, so an empty one is spelled out as a word.
  return names.empty() ? "none" : names;
}

// The newline is part of the answer and ends the line that the caller began with a label.
char const* yes_no(bool answer) { return answer ? "true\n" : "false\n"; }

// The mask line of an output of the cell when the output drives something.
void append_mask_line(std::string& text, CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port, char const* label) {
  CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(port, 0);
  // An output that drives nothing gets no line, so a missing line in the text means unused, not
  // zero.
  if (!cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN)) return;
  std::uint64_t const value = CUT_LCELL_UTIL::get_lutmask_at_oterm(oterm).get_value();
  text += label;
  // Formatted at the largest input count, whatever the cell's own width, so masks of different
  // outputs can be compared digit by digit.
  text += CDB_LUTMASK::get_string_value(value, CDB_LUTMASK::max_num_inputs);
  text += "\n";
}

void append_lcell_lines(std::string& text, CDB_ATOM_NODE const* atom) {
  if (CDB_ATOM_OTERM const* comb = atom->get_output_term_by_type(DB_COMB_OUT, 0)) {
    text += "CUT_LCELL_UTIL::oterm_is_comb_vcc    = ";
    text += yes_no(CUT_LCELL_UTIL::oterm_is_comb_vcc(comb));
    text += "CUT_LCELL_UTIL::oterm_is_comb_gnd    = ";
    text += yes_no(CUT_LCELL_UTIL::oterm_is_comb_gnd(comb));
  }
  CDB_WYSIWYG_TYPE const type = atom->get_wysiwyg_type();
  // Other cell types stop after the constant tests; the masks per output are asked for only on
  // these two types.
  if (type != CDB_WYVREL_LCELL_COMB_ENUM && type != CDB_DUSKAVEL_LCELL_COMB_ENUM) return;
  append_mask_line(text, atom, DB_COMB_OUT, "CUT_LCELL_UTIL::get_lutmask_at_oterm  (combout) = ");
  append_mask_line(text, atom, DB_SUM_OUT, "CUT_LCELL_UTIL::get_lutmask_at_oterm   (sumout) = ");
  append_mask_line(text, atom, DB_CARRY_OUT, "CUT_LCELL_UTIL::get_lutmask_at_oterm     (cout) = ");
  append_mask_line(text, atom, DB_SHARE_OUT, "CUT_LCELL_UTIL::get_lutmask_at_oterm (shareout) = ");
}

}  // namespace

void CUT_LCELL_UTIL::post_lutmask_unconnected_input_error_msg(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom != nullptr");
  // Outputs in the atom's term order, each with its unconnected dependencies.
  std::vector<std::pair<CDB_ATOM_OTERM const*, std::string>> affected;
  // All outputs are examined before anything is posted. If an output depends on three inputs and
  // two are unconnected, its entry holds those two names joined by a comma.
  for (CDB_ATOM_OTERM const* oterm : atom->oterms()) {
    std::string names = unconnected_dependencies(atom, oterm);
    if (!names.empty()) affected.emplace_back(oterm, std::move(names));
  }
  // A cell with no such dependency posts nothing, and the path and the connected list below are
  // not built.
  if (affected.empty()) return;
  std::string const connected = connected_inputs(atom);
  std::string const hpath = atom->get_string_hpath();
  // The path and the connected list describe the whole cell, so they are computed once and
  // repeated in each output's message.
  for (auto const& [oterm, names] : affected) {
    char const* output = dsym_enum_to_string<DB_OUTPUT_PORT_TYPE>(oterm->get_port_type(), 1);
    MSG_POST* msg = MSG_CUT::E::LUTMASK_DEPENDING_ON_UNCONNECTED_ITERMS(hpath, output, names, connected);
    // The location has to be attached before the message is posted on the next line.
    cdb_add_msg_location(msg, atom, false);
    msg_post(msg, nullptr);
  }
}

std::string CUT_LCELL_UTIL::debug_output(CDB_ATOM_NODE* atom) {
  if (!atom) KINTERNAL_ERROR("atom!=0");
  std::string text = "========  CUT_LCELL_UTIL Results  ========================\n";
  bool const is_lcell = atom_is_lcell_or_lcell_comb(atom);
  text += "CUT_LCELL_UTIL::atom_is_lcell_or_lcell_comb   = ";
  text += yes_no(is_lcell);
  text += "CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell = ";
  text += yes_no(atom_is_arithmetic_mode_lcell(atom));
  text += "CUT_LCELL_UTIL::atom_is_lcell_in_carry_chain  = ";
  text += yes_no(atom_is_lcell_in_carry_chain(atom));
  text += "CUT_LCELL_UTIL::atom_is_wire_lut     = ";
  text += yes_no(atom_is_wire_lut(atom));
  text += "CUT_LCELL_UTIL::atom_is_inverter_lut = ";
  text += yes_no(atom_is_inverter_lut(atom));
  // The predicates above are asked for any atom, but the lines on outputs and masks apply to logic
  // cells only.
  if (is_lcell) append_lcell_lines(text, atom);
  text += "==========================================================\n\n";
  return text;
}
