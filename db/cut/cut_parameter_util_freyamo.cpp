// The parameter lister's members for Freyamo atoms.
#include "cut_parameter_util.h"

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_parameter_util_lutram.h"
#include "cut_parameter_util_ram.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
// Run for its side effect during the setup of this file's globals; the stored 0 carries no
// information.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

}  // namespace

// RAM blocks.

namespace {

using enum CUT_RAM_PORT_B_ROW;
// There is no address clear or read-during-write row here, and the clock rows are the plain ones,
// not the WHEN_REGISTERED kind that Duskavel uses for its input and enable clocks.
constexpr CUT_RAM_PORT_B_ROW FREYAMO_RAM_PORT_B_ROWS[] = {
    DEPTH_AND_WIDTH, ADDRESS_CLOCK, DATA_OUT_CLOCK, DATA_IN_CLOCK, READ_ENABLE_CLOCK,
    WRITE_ENABLE_CLOCK, BYTE_ENABLE_CLOCK, DATA_OUT_CLEAR, GEOMETRY, BYTE_ENABLE};
// Each entry pairs the store's enum id with the parameter type it belongs to, so the two halves of
// a row must be changed together. The style turns address_clears off and names both ports' address
// clears here instead.
constexpr CUT_RAM_UNTESTED_READ FREYAMO_RAM_UNTESTED_READS[] = {
    {CGA_ENUM_PORT_A_ADDRESS_CLEAR, WYS_PARAM_PORT_A_ADDRESS_CLEAR},
    {CGA_ENUM_PORT_B_ADDRESS_CLEAR, WYS_PARAM_PORT_B_ADDRESS_CLEAR},
    {CGA_ENUM_CLK0_CORE_CLOCK_ENABLE, WYS_PARAM_CLK0_CORE_CLOCK_ENABLE},
    {CGA_ENUM_CLK1_CORE_CLOCK_ENABLE, WYS_PARAM_CLK1_CORE_CLOCK_ENABLE},
};

// The initializers must keep the order in which the struct declares its fields. The two tables
// above are only named here, so a new row goes into the table and not into the style.
CUT_RAM_LISTING_STYLE const FREYAMO_RAM_STYLE{
    .single_port_mode = true,
    .quad_port_mode = false,
    .medium_block_word = WYS_WYVREL_RAM_BLOCK,
    .feed_through_by_port_b_flags_only = false,
    .placeholder_clocks = false,
    .address_clears = false,
    .data_out_clears = CUT_RAM_CLEAR_WORDS::NUMBERED_SYNC_OR_ASYNC,
    .second_address_widths = false,
    .read_during_write = CUT_RAM_READ_DURING_WRITE::PORT_A_NEW_OR_DONT_CARE,
    .port_b_rows = FREYAMO_RAM_PORT_B_ROWS,
    .clock_enables = CUT_RAM_CLOCK_ENABLES::FOUR_WITH_ENA2_AND_ENA3,
    .untested_reads = FREYAMO_RAM_UNTESTED_READS,
    .micro_noc = false,
};

}  // namespace

void CUT_PARAMETER_UTIL_IMPL::visit_atom_freyamo_ram(CDB_ATOM_DYNAMIC* atom) { visit_atom_freyamo_ram_common(atom); }

void CUT_PARAMETER_UTIL_IMPL::visit_atom_freyamo_ram_common(CDB_ATOM_NODE* atom) {
  static CFG_READ_ONCE_SWITCH const s_m20k_allow_use_of_bist_feature("m20k_allow_use_of_bist_feature", false);
  list_ram_block(atom, FREYAMO_RAM_STYLE, s_m20k_allow_use_of_bist_feature);
}

// LUT-RAM blocks.

void CUT_PARAMETER_UTIL_IMPL::visit_atom_freyamo_lutram(CDB_ATOM_DYNAMIC* atom) {
  static CFG_READ_ONCE_SWITCH const s_dump_ram_mif("cut_dump_ram_mif", false);
  auto_visit_atom_freyamo_lutram(atom);
  // Filled once, from the first Freyamo LUT-RAM visited; the atom type fixes the names, so later
  // atoms can share them.
  static CUT_LUTRAM_RECORD_NAMES const s_names = cut_lutram_record_names(atom);
  // True makes the correction look at the sclear flag too, which Duskavel's call leaves out.
  correct_lutram_list(atom, s_names, true, s_dump_ram_mif);
}
