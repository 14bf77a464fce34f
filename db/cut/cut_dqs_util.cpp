/*
 * Recognizes DQ capture registers, finds the DLL behind a DQS atom, and traces a wire or inverter
 * LUT back to its real source. The trace goes from LUT to LUT through find_relevant_source until
 * it meets an atom that is not a routing wire LUT.
 */
#include "cut_dqs_util_sys.h"

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_lcell_util_sys.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_derived_option.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

// The deepest chain of wire or inverter LUTs the walk back follows.
int const CUT_DQS_MAX_RECURSION_DEPTH = 10;

constexpr DB_INPUT_PORT_TYPE DQS_DLL_DELAY_CTRL_IN{271};
constexpr DB_OUTPUT_PORT_TYPE DLL_DELAY_CTRL_OUT{255};
constexpr DB_INPUT_PORT_TYPE LUT_DATA_INPUTS[] = {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D};

// An input tied to a constant is connected but has no driver of interest, so it counts as not
// driven.
bool is_driven(CDB_ATOM_ITERM const* iterm) { return iterm && iterm->is_connected(false) && !iterm->is_vcc_or_gnd(); }

// *src_oterm becomes the source of the one data input a to d that the LUT's output
// passes on (null for a tied input or none); a second such input is an internal error.
void find_relevant_source(CDB_ATOM_NODE const* lut, CDB_ATOM_OTERM const* out, CDB_ATOM_OTERM** src_oterm) {
  // Kept apart from *src_oterm because a tied input is counted here yet leaves the source null; a
  // second relevant input is then still noticed.
  bool found = false;
  for (DB_INPUT_PORT_TYPE const port : LUT_DATA_INPUTS) {
    CDB_ATOM_ITERM const* in = lut->get_input_term_by_type(port);
    if (!in || !in->is_connected(false) || !lut->does_oterm_depend_on_iport(out, port)) continue;
    if (found) KINTERNAL_ERROR("!found_relevant_iterm");
    found = true;
    if (in->is_vcc_or_gnd()) continue;
    *src_oterm = in->get_source(CDB_TRAVERSE::FLATTEN);
    if (!*src_oterm) KINTERNAL_ERROR("*src_oterm != 0");
  }
}

}  // namespace

// The option is looked up on the name of the register output, not of the atom. Its presence
// decides; its value is not read.
bool CUT_DQS_UTIL::is_dq_capture_register(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  if (!atom->is_ff()) return false;
  CDB_ATOM_OTERM const* out = atom->get_output_term_by_type(DB_REG_OUT);
  HDB_INSTANCE_NAME const* atom_iname = out ? out->get_instance_name() : nullptr;
  if (!atom_iname) KINTERNAL_ERROR("atom_iname != 0");
  return HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(atom_iname, ACF_VARIABLE_DQ_CAPTURE_REGISTER, true) !=
         nullptr;
}

bool CUT_DQS_UTIL::is_dq_capture_emulation_register(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  return false;
}

CDB_ATOM_NODE* CUT_DQS_UTIL::get_dll_for_dqs(CDB_ATOM_NODE const* dqs) {
  if (!dqs->implements(DQS_DLL_DELAY_CTRL_IN)) return nullptr;
  CDB_ATOM_ITERM const* in = dqs->get_input_term_by_type(DQS_DLL_DELAY_CTRL_IN);
  if (!is_driven(in)) return nullptr;
  CDB_ATOM_OTERM const* source = in->get_source(CDB_TRAVERSE::FLATTEN);
  // A source that drives the input through some other output than the DLL delay control gives
  // null.
  return source && source->is_used_as(DLL_DELAY_CTRL_OUT) ? source->get_atom() : nullptr;
}

int CUT_DQS_UTIL::get_dll_input_port_width(CDB_ATOM_NODE const*, DB_INPUT_PORT_TYPE) { return 0; }

CDB_ATOM_NODE* CUT_DQS_UTIL::dqs_get_source_atom_of_wire_lut(CDB_ATOM_NODE* wire_lut, CDB_ATOM_OTERM** src_oterm) {
  return cut_dqs_get_source_atom_of_wire_lut(wire_lut, src_oterm, 0);
}

// On success *src_oterm is the output that feeds the last LUT, and the returned atom owns it. A
// null result leaves *src_oterm null too, since it is cleared on every pass.
CDB_ATOM_NODE* cut_dqs_get_source_atom_of_wire_lut(CDB_ATOM_NODE* wire_lut, CDB_ATOM_OTERM** src_oterm, int depth) {
  for (;; ++depth) {
    if (!wire_lut) KINTERNAL_ERROR("wire_lut != 0");
    if (!CUT_LCELL_UTIL::atom_is_wire_lut(wire_lut) && !CUT_LCELL_UTIL::atom_is_inverter_lut(wire_lut)) {
      KINTERNAL_ERROR("CUT_LCELL_UTIL::atom_is_wire_lut(wire_lut) || CUT_LCELL_UTIL::atom_is_inverter_lut(wire_lut)");
    }
    if (!src_oterm) KINTERNAL_ERROR("src_oterm != 0");
    *src_oterm = nullptr;
    // Starting from depth 0, LUTs at depths 0 to 10 are examined, 11 in total; a twelfth ends the
    // walk, which also stops loops of LUTs.
    if (depth > CUT_DQS_MAX_RECURSION_DEPTH) {
      msg_vdebug_impl(
          2, "%s",
          BREVANT::fmt_sprintf("Bailing out of cut_dqs_get_source_atom_of_wire_lut() -- DQS Recursion depth is: %d", depth)
              .c_str());
      return nullptr;
    }
    CDB_ATOM_OTERM const* comb_out_oterm = wire_lut->get_output_term_by_type(DB_COMB_OUT);
    if (!comb_out_oterm) KINTERNAL_ERROR("comb_out_oterm != 0");
    find_relevant_source(wire_lut, comb_out_oterm, src_oterm);
    if (!*src_oterm) return nullptr;
    CDB_ATOM_NODE* source = (*src_oterm)->get_atom();
    if (!CUT_LCELL_UTIL::atom_is_wire_lut_used_for_routing(source)) return source;
    wire_lut = source;
  }
}
