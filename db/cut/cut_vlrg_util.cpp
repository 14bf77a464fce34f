/*
 * Answers questions about single netlist atoms: whether a flip-flop is bypassed, how a RAM is
 * clocked, and whether RAM and DSP ports are registered; it also turns don't-touch reasons into
 * text. The queries read the atom through its terms, the CGA interface or the RAM and MAC helpers,
 * and keep no results here. The bypass flag is the one thing written, by enable_ff and disable_ff.
 * The broader RAM and DSP questions are built from the port-level helpers in the unnamed
 * namespace, so a change to one of those shifts several answers at once.
 */
#include "cut_vlrg_util_sys.h"

#include <iterator>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_node_sys.h"
#include "cga/cga_interface.h"
#include "cut_atom_util_sys.h"
#include "cut_fp_mac_unified_util_sys.h"
#include "cut_mac_unified_util_sys.h"
#include "cut_ram_util_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression exists for its call, which runs during static initialization; the stored 0
// carries no information. Statics in one file initialize in order of declaration, so this runs
// after l_mem_initializer.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr CDB_TRAVERSE k_flatten = CDB_TRAVERSE::FLATTEN;

void require_ff(CDB_ATOM_NODE const* atom) {
  KASSERT(atom != NULL);
  KASSERT(atom->is_ff());
}

bool set_bypass(CDB_ATOM_NODE* atom, bool bypassed) {
  require_ff(atom);
  return cga_current_interface()->set_bool_data(atom, CGA_BOOL_FF_IS_BYPASSED, bypassed);
}

bool has_source(CDB_ATOM_ITERM const* iterm) { return iterm->get_source(k_flatten) != nullptr; }

// The SDM kinds, in the order they are asked.
constexpr bool (CDB_ATOM_NODE::*k_sdm_predicates[])() const = {
    &CDB_ATOM_NODE::is_sdm_aux_iossm,     &CDB_ATOM_NODE::is_sdm_axi_fpga2sdm,  &CDB_ATOM_NODE::is_sdm_axi_sdm2fpga,
    &CDB_ATOM_NODE::is_sdm_dftblock,      &CDB_ATOM_NODE::is_sdm_fpga_core_rst, &CDB_ATOM_NODE::is_sdm_gpio_in,
    &CDB_ATOM_NODE::is_sdm_gpio_intr,     &CDB_ATOM_NODE::is_sdm_gpio_intr_out, &CDB_ATOM_NODE::is_sdm_gpio_out,
    &CDB_ATOM_NODE::is_sdm_jtagblock,     &CDB_ATOM_NODE::is_sdm_jtag_ela,      &CDB_ATOM_NODE::is_sdm_chip_id,
    &CDB_ATOM_NODE::is_sdm_config_status, &CDB_ATOM_NODE::is_sdm_crc_error,     &CDB_ATOM_NODE::is_sdm_key_vault,
    &CDB_ATOM_NODE::is_sdm_mbox_int,      &CDB_ATOM_NODE::is_sdm_oscillator,    &CDB_ATOM_NODE::is_sdm_remote_update,
    &CDB_ATOM_NODE::is_sdm_temp_sense,    &CDB_ATOM_NODE::is_sdm_user_reset,    &CDB_ATOM_NODE::is_sdm_voltage_sense,
};

// Connected, and so asked about its value.
CDB_ATOM_ITERM const* connected_bit0(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(port, 0);
  // A missing term and an unconnected one both come back as null, so callers need one test before
  // asking for the value.
  return iterm && iterm->is_connected(false) ? iterm : nullptr;
}

// The clock's source; null for a clock that is missing, tied or undriven.
CDB_ATOM_OTERM const* clock_source(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  CDB_ATOM_ITERM const* clock = atom->get_input_term_by_type(port, 0);
  return clock && !clock->is_vcc_or_gnd() ? clock->get_source(k_flatten) : nullptr;
}

bool uses_ecc(CDB_ATOM_NODE const* atom) {
  // ECC on either port is enough; a RAM using it on port B alone counts too.
  return CUT_RAM_UTIL::ram_mode_is(atom, CDB_RAM_PORT_A, CDB_RAM_USE_ECC) ||
         CUT_RAM_UTIL::ram_mode_is(atom, CDB_RAM_PORT_B, CDB_RAM_USE_ECC);
}

bool is_registered_or_ecc_status(CDB_ATOM_OTERM const* oterm) {
  // The ECC status output is let through even without a register. Both the whole-RAM and the
  // single-port check use this helper, so they agree on that exception.
  return oterm->is_registered() || oterm->is_used_as(DB_ECCSTATUS);
}

// The DSP kinds the register questions are asked of; tensor blocks are not.
bool is_fixed_or_floating_dsp(CDB_ATOM_NODE const* atom) {
  // The is_dsp_prime test comes first and wins even if the atom also answers to is_mac or
  // is_fp_mac. is_a_mac is wider and does accept these blocks.
  return !atom->is_dsp_prime() && (atom->is_mac() || atom->is_fp_mac());
}

bool is_dsp_data_input(CDB_ATOM_ITERM const* iterm) {
  DB_INPUT_PORT_TYPE const port = iterm->get_port_type();
  // Clear, chain-in, DB_IPORT_8 and clock terms are excluded, so is_dsp_input_port_unregistered
  // answers false for them whatever their registers are.
  return port != DB_IPORT_CLEAR && port != DB_IPORT_8 && port != DB_IPORT_CHAININ &&
         !CUT_ATOM_UTIL::is_iterm_clock(iterm);
}

bool fp_mac_sufficiently_registered(CDB_ATOM_NODE const* atom) {
  CUT_FP_MAC_UNIFIED_UTIL const facade(false, DEV_FAMILY_INVALID);
  for (CGA_ENUM_DATA_ENUM param : facade.get_timing_critical_register_clock_params(atom)) {
    // A parameter passes if its register is clocked or if the input it governs is constant. The
    // first one that meets neither condition decides the answer, and an atom with no
    // timing-critical parameters passes.
    if (!facade.is_clock_param_registered(atom, param) && !facade.is_clock_param_input_constant(atom, param))
      return false;
  }
  return true;
}

using REASON = CUT_VLRG_DONT_TOUCH_REASONS::TYPE;
struct REASON_TEXTS {
  char const* type_name;
  char const* user_text;
};
// Indexed directly by the reason's number. The macro drops value and name, so the position in the
// .def list is what counts: entries must stand in numeric order from 0 without gaps, or a reason
// would get another one's texts.
constexpr REASON_TEXTS l_reasons[] = {
#define CUT_VLRG_DONT_TOUCH_REASON(value, name, type_name, user_text) {type_name, user_text},
#include "cut_vlrg_dont_touch_reasons.def"
};
constexpr int k_reason_count = static_cast<int>(std::size(l_reasons));

// Guards each lookup by number into l_reasons; negative numbers and those past the last entry are
// refused.
bool is_reason(REASON type) { return type >= 0 && type < k_reason_count; }
}  // namespace

bool CUT_VLRG_UTIL::is_ff_bypassed(CDB_ATOM_NODE const* atom) {
  require_ff(atom);
  bool bypassed = false;
  // When the interface has no value to give, the call returns false and the flip-flop counts as
  // enabled, not bypassed.
  return cga_current_interface()->get_bool_data(atom, CGA_BOOL_FF_IS_BYPASSED, &bypassed) && bypassed;
}

bool CUT_VLRG_UTIL::is_ff_enabled(CDB_ATOM_NODE const* atom) { return !is_ff_bypassed(atom); }
bool CUT_VLRG_UTIL::enable_ff(CDB_ATOM_NODE* atom) { return set_bypass(atom, false); }
bool CUT_VLRG_UTIL::disable_ff(CDB_ATOM_NODE* atom) { return set_bypass(atom, true); }

bool CUT_VLRG_UTIL::is_ff_atom_a_simple_ff(CDB_ATOM_NODE const* ff_node) {
  KASSERT(ff_node);
  for (CDB_ATOM_ITERM const* iterm : ff_node->iterms()) {
    // Inputs without a source are ignored, so an unused clear or enable does not disqualify the
    // flip-flop. One driven input other than data or clock does.
    if (has_source(iterm) && !iterm->is_used_as(DB_DATA_IN) && !iterm->is_used_as(DB_CLOCK)) return false;
  }
  return true;
}

bool CUT_VLRG_UTIL::is_vlrg_ff_atom_driving_lutram(CDB_ATOM_NODE const* atom, bool require_vlrg_mark) {
  KASSERT(atom);
  if (!atom->is_ff()) return false;
  if (require_vlrg_mark && !CUT_ATOM_UTIL::is_vlrg_marked_reg(atom)) return false;
  CDB_ATOM_OTERM const* output = atom->get_output_term_by_type(DB_REG_OUT, 0);
  // Exactly one fanout is established here because get_only_fanout_or_die below depends on it. A
  // register feeding a LUTRAM and something else as well is therefore refused.
  if (!output || !output->has_fanout_exactly(1, k_flatten)) return false;
  CDB_ATOM_ITERM const* driving_iterm = output->get_only_fanout_or_die(k_flatten);
  KASSERT(driving_iterm);
  CDB_ATOM_NODE const* driving_node = driving_iterm->get_atom();
  KASSERT(driving_node);
  return driving_node->get_atom_type() == CDB_ATOM_WYVREL_LUTRAM_ENUM;
}

bool CUT_VLRG_UTIL::is_a_sdm(CDB_ATOM_NODE const* atom) {
  KASSERT(atom != 0);
  for (auto predicate : k_sdm_predicates)
    if ((atom->*predicate)()) return true;
  return false;
}

bool CUT_VLRG_UTIL::is_a_mac(CDB_ATOM_NODE const* atom) {
  return atom->is_mac() || atom->is_fp_mac() || atom->is_dsp_prime();
}

bool CUT_VLRG_UTIL::is_lutram_intrinsic_rom(CDB_ATOM_NODE const* atom) {
  KASSERT(atom->is_lutram());
  bool rom = true;
  // Without a connected enable the LUTRAM counts as a ROM. A connected enable makes it one when
  // tied to ground, and a grounded second input makes it one regardless of the enable. So a driven
  // enable with an unconnected second input gives false, and the same enable with a grounded
  // second input gives true.
  if (CDB_ATOM_ITERM const* enable = connected_bit0(atom, DB_IPORT_CLOCK_ENABLE0)) rom = enable->is_logical_gnd();
  CDB_ATOM_ITERM const* second = connected_bit0(atom, DB_IPORT_173);
  if (second && second->is_logical_gnd()) rom = true;
  return rom;
}

bool CUT_VLRG_UTIL::is_dual_clock_ram(CDB_ATOM_NODE const* atom) {
  KASSERT(atom->is_ram() || atom->is_lutram());
  if (!atom->implements(DB_CLOCK0) || !atom->implements(DB_CLOCK1)) return false;
  CDB_ATOM_OTERM const* clock0 = clock_source(atom, DB_CLOCK0);
  CDB_ATOM_OTERM const* clock1 = clock_source(atom, DB_CLOCK1);
  // Two clock ports fed by the same source are one clock. A tied or undriven clock has a null
  // source, so it also gives false.
  return clock0 && clock1 && clock0 != clock1;
}

bool CUT_VLRG_UTIL::is_ram_with_unpipelined_ecc(CDB_ATOM_NODE const* atom) {
  KASSERT(atom != 0);
  if (!atom->is_ram() || !uses_ecc(atom)) return false;
  // Reached only for a RAM that uses ECC; without ECC the pipeline setting has no bearing on the
  // answer.
  return CUT_RAM_UTIL::get_ecc_pipeline_stage_enabled(atom) == CDB_ECC_PIPELINE_STAGE_ENABLED_FALSE;
}

bool CUT_VLRG_UTIL::has_all_oterms_registered(CDB_ATOM_NODE const* atom) {
  KASSERT(atom != 0);
  KASSERT(atom->is_ram());
  for (CDB_ATOM_OTERM const* oterm : atom->oterms()) {
    // Outputs that drive nothing are skipped, so a RAM with no used outputs counts as fully
    // registered.
    if (oterm->has_fanout(k_flatten) && !is_registered_or_ecc_status(oterm)) return false;
  }
  return true;
}

bool CUT_VLRG_UTIL::is_unregistered_ram_node(CDB_ATOM_NODE const* atom) {
  KASSERT(atom != nullptr);
  if (!atom->is_ram()) return false;
  // Registered outputs are not enough when ECC runs without its pipeline stage: such a RAM still
  // counts as unregistered. The is_ram test above must come first, since has_all_oterms_registered
  // asserts it.
  return !has_all_oterms_registered(atom) || is_ram_with_unpipelined_ecc(atom);
}

bool CUT_VLRG_UTIL::is_ram_output_port_unregistered(CDB_ATOM_OTERM const* oterm) {
  KASSERT(oterm);
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  // An output with no atom, on something other than a RAM, or without fanout is not reported as
  // unregistered.
  if (!atom || !atom->is_ram() || !oterm->has_fanout(k_flatten)) return false;
  return !is_registered_or_ecc_status(oterm);
}

bool CUT_VLRG_UTIL::is_dsp_input_port_unregistered(CDB_ATOM_ITERM const* iterm) {
  KASSERT(iterm != nullptr);
  CDB_ATOM_NODE const* atom = iterm->get_atom();
  KASSERT(atom != nullptr);
  // False here means the question does not apply, not that the port has a register.
  if (!is_fixed_or_floating_dsp(atom) || !is_dsp_data_input(iterm)) return false;
  if (atom->is_fp_mac())
    return !CUT_FP_MAC_UNIFIED_UTIL(false, DEV_FAMILY_INVALID).is_port_registered(atom, iterm->get_port_type(), 0);
  return !CUT_MAC_UNIFIED_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE>{})
              .is_input_port_registered(atom, iterm->get_port_type());
}

bool CUT_VLRG_UTIL::is_dsp_output_port_unregistered(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  KASSERT(atom != nullptr);
  if (!is_fixed_or_floating_dsp(atom)) return false;
  // Floating-point blocks are asked first and leave here, so the fixed-point helper below sees
  // just the remaining MAC atoms.
  if (atom->is_fp_mac()) return !CUT_FP_MAC_UNIFIED_UTIL(false, DEV_FAMILY_INVALID).is_port_registered(atom, port);
  return !CUT_MAC_UNIFIED_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE>{}).is_output_port_registered(atom,
                                                                                                           port);
}

bool CUT_VLRG_UTIL::is_dsp_not_sufficiently_registered(CDB_ATOM_NODE const* atom) {
  KASSERT(atom != nullptr);
  if (!is_fixed_or_floating_dsp(atom)) return false;
  if (atom->is_fp_mac()) return !fp_mac_sufficiently_registered(atom);
  // Fixed-point blocks must be fully registered, while floating-point ones are judged by their
  // timing-critical parameters alone.
  return !CUT_MAC_UNIFIED_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE>{}).is_fully_registered(atom);
}

std::string CUT_VLRG_DONT_TOUCH_REASONS::get_type_string(TYPE type) {
  return is_reason(type) ? l_reasons[type].type_name : "<UNKNOWN RTM_DONT_TOUCH>";
}

std::string CUT_VLRG_DONT_TOUCH_REASONS::get_user_str(TYPE type) {
  return is_reason(type) ? l_reasons[type].user_text : "";
}

// Bits 60 to 63 stand for no reason: a set of only those is "NONE" too.
std::string CUT_VLRG_DONT_TOUCH_REASONS::get_string() const {
  std::string text;
  for (int reason = 0; reason < k_reason_count; ++reason) {
    // The shift binds tighter than the mask, so this tests the single bit numbered reason. With
    // bits 0 and 2 set, the result is the type names of entries 0 and 2, in that order, with one
    // space between them.
    if (!(m_mask >> reason & 1)) continue;
    if (!text.empty()) text += ' ';
    text += l_reasons[reason].type_name;
  }
  return text.empty() ? "NONE" : text;
}
