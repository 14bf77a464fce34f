// The parameter lister's members for Duskavel atoms.
#include "cut_parameter_util.h"

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_parameter_util_mac.h"
#include "cut_parameter_util_lutram.h"
#include "cut_parameter_util_ram.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the init call while this file's globals are set up and then yields 0,
// so the int serves only to get the call made.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

}  // namespace

// The family's wrappers of its generated lists.
#define CUT_PARAMETER_WRAPPERS_duskavel CUT_PARAMETER_WRAPPER
#include "cut_parameter_util_wrappers.inc"

// RAM blocks.

namespace {

using enum CUT_RAM_PORT_B_ROW;
// Unlike Freyamo's rows, these include the address clear and read-during-write, and the data-in,
// write, read and byte enable clocks use the WHEN_REGISTERED rows.
constexpr CUT_RAM_PORT_B_ROW DUSKAVEL_RAM_PORT_B_ROWS[] = {
    DEPTH_AND_WIDTH, DATA_IN_CLOCK_WHEN_REGISTERED, ADDRESS_CLOCK, ADDRESS_CLEAR,
    WRITE_ENABLE_CLOCK_WHEN_REGISTERED, READ_ENABLE_CLOCK_WHEN_REGISTERED, BYTE_ENABLE_CLOCK_WHEN_REGISTERED,
    DATA_OUT_CLOCK, DATA_OUT_CLEAR, GEOMETRY, BYTE_ENABLE, READ_DURING_WRITE};

CUT_RAM_LISTING_STYLE const DUSKAVEL_RAM_STYLE{
    .single_port_mode = true,
    .quad_port_mode = false,
    .medium_block_word = WYS_DUSKAVEL_RAM_BLOCK,
    .feed_through_by_port_b_flags_only = true,
    .placeholder_clocks = true,
    .address_clears = true,
    .data_out_clears = CUT_RAM_CLEAR_WORDS::CLEAR0_OR_CLEAR1,
    .second_address_widths = false,
    .read_during_write = CUT_RAM_READ_DURING_WRITE::BOTH_PORTS,
    .port_b_rows = DUSKAVEL_RAM_PORT_B_ROWS,
    .clock_enables = CUT_RAM_CLOCK_ENABLES::SIX_WHEN_VALUED,
    .untested_reads = {},
    .micro_noc = false,
};

}  // namespace

void CUT_PARAMETER_UTIL_IMPL::visit_atom_duskavel_ram(CDB_ATOM_DYNAMIC* atom) { visit_atom_duskavel_ram_common(atom); }

// Takes the plain node type, so a caller without a CDB_ATOM_DYNAMIC can get the same list; what
// sets the family apart is all in the style table.
void CUT_PARAMETER_UTIL_IMPL::visit_atom_duskavel_ram_common(CDB_ATOM_NODE* atom) {
  static CFG_READ_ONCE_SWITCH const s_m20k_allow_use_of_bist_feature("m20k_allow_use_of_bist_feature", false);
  list_ram_block(atom, DUSKAVEL_RAM_STYLE, s_m20k_allow_use_of_bist_feature);
}

// The registers: no latch mark.
void CUT_PARAMETER_UTIL_IMPL::visit_atom_duskavel_ff(CDB_ATOM_DYNAMIC* atom) { list_register(atom, true, false); }

// LUT-RAM blocks.

void CUT_PARAMETER_UTIL_IMPL::visit_atom_duskavel_lutram(CDB_ATOM_DYNAMIC* atom) {
  static CFG_READ_ONCE_SWITCH const s_dump_ram_mif("cut_dump_ram_mif", false);
  // The generated list has to exist first, because the correction erases and replaces records in
  // it.
  auto_visit_atom_duskavel_lutram(atom);
  // Taken from the first atom to arrive and reused for later ones, which holds because the names
  // depend on the atom type alone.
  static CUT_LUTRAM_RECORD_NAMES const s_names = cut_lutram_record_names(atom);
  // With false, a block whose only clear flag is the sclear one gets no clear record from the
  // correction.
  correct_lutram_list(atom, s_names, false, s_dump_ram_mif);
}

// Fixed-point DSP blocks.

void CUT_PARAMETER_UTIL_IMPL::visit_atom_duskavel_mac(CDB_ATOM_DYNAMIC* atom) {
  auto_visit_atom_duskavel_mac(atom);
  static std::vector<std::string> const s_widths = cut_parameter_type_names(atom, CUT_MAC_ZERO_DROPPED_WIDTHS);
  // Runs after the generated lister, since it can only remove: a listed width of 0 goes, one of 18
  // stays.
  drop_zero_widths(s_widths);
}
