// The parameter lister's members for Wyvrel atoms.
#include "cut_parameter_util.h"

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_parameter_util_mac.h"
#include "cut_parameter_util_lutram.h"
#include "cut_parameter_util_ram.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {

// Gives the lister's entry points for Wyvrel atoms, each of which hands its atom to a shared
// routine with this family's settings. RAM blocks go through list_ram_block with a style built
// once for the program. The sequencer, LUT-RAM and DSP members first run their generated visit and
// only then drop or correct records, so that order must stay. Switches and name tables sit in
// function-local statics, set on the first call and reused afterwards.
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

}  // namespace

// The family's wrappers of its generated lists.
#define CUT_PARAMETER_WRAPPERS_wyvrel CUT_PARAMETER_WRAPPER
#include "cut_parameter_util_wrappers.inc"

// RAM blocks.

namespace {

// The style below views this array, so it must outlive the style; its order is the order of the
// closing reads.
constexpr CUT_RAM_UNTESTED_READ WYVREL_RAM_UNTESTED_READS[] = {
    {CGA_ENUM_ENABLE_ECC_ENCODER_BYPASS, WYS_PARAM_ENABLE_ECC_ENCODER_BYPASS},
    {CGA_ENUM_ENABLE_FORCE_TO_ZERO, WYS_PARAM_ENABLE_FORCE_TO_ZERO},
    {CGA_ENUM_ENABLE_COHERENT_READ, WYS_PARAM_ENABLE_COHERENT_READ},
};

CUT_RAM_LISTING_STYLE const WYVREL_RAM_STYLE = cut_ram_wyvrel_listing_style(WYVREL_RAM_UNTESTED_READS, false);

}  // namespace

void CUT_PARAMETER_UTIL_IMPL::visit_atom_wyvrel_ram(CDB_ATOM_DYNAMIC* atom) { visit_atom_wyvrel_ram_common(atom); }

void CUT_PARAMETER_UTIL_IMPL::visit_atom_wyvrel_ram_common(CDB_ATOM_NODE* atom) {
  static CFG_READ_ONCE_SWITCH const s_m20k_allow_use_of_bist_feature("m20k_allow_use_of_bist_feature", false);
  list_ram_block(atom, WYVREL_RAM_STYLE, s_m20k_allow_use_of_bist_feature);
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_wyvrel_ff(CDB_ATOM_DYNAMIC* atom) { list_register(atom, true, true); }

// The register feedbacks alone.
void CUT_PARAMETER_UTIL_IMPL::visit_atom_wyvrel_logic_module(CDB_ATOM_DYNAMIC* atom) { list_logic_module(atom, 2); }

// The switch is read once, on the first sequencer listed.
void CUT_PARAMETER_UTIL_IMPL::visit_atom_wyvrel_iossm(CDB_ATOM_DYNAMIC* atom) {
  auto_visit_atom_wyvrel_iossm(atom);
  static CFG_READ_ONCE_SWITCH const fw_contents_kept("iossm_emable_fw_contents_param", false);
  drop_fw_contents(fw_contents_kept.is_on());
}

// LUT-RAM blocks.

void CUT_PARAMETER_UTIL_IMPL::visit_atom_wyvrel_lutram(CDB_ATOM_DYNAMIC* atom) {
  static CFG_READ_ONCE_SWITCH const s_dump_ram_mif("cut_dump_ram_mif", false);
  auto_visit_atom_wyvrel_lutram(atom);
  // The names are worked out from the first LUT-RAM atom seen and serve every later one, so they
  // must not depend on the single atom.
  static CUT_LUTRAM_RECORD_NAMES const s_names = cut_lutram_record_names(atom);
  correct_lutram_list(atom, s_names, true, s_dump_ram_mif);
}

// Fixed-point DSP blocks.

void CUT_PARAMETER_UTIL_IMPL::visit_atom_wyvrel_mac(CDB_ATOM_DYNAMIC* atom) {
  auto_visit_atom_wyvrel_mac(atom);
  // As with the LUT-RAM names, the first DSP atom settles these width names for all that follow.
  static std::vector<std::string> const s_widths = cut_parameter_type_names(atom, CUT_MAC_ZERO_DROPPED_WIDTHS);
  drop_zero_widths(s_widths);
}
