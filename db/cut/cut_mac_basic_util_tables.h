#pragma once
// The port tables and clear-bit groupings of the basic DSP utilities of families 15/54, 52
// and 28/29/42/44/67, read from cut_mac_basic_util_tables.def.
#include <vector>

#include "cut_mac_basic_util_sys.h"

// Whether a register setting of the family's parameter type selects a register: neither
// "none" nor the unregistered value (unclocked, or unregistered for clock enables).
bool cut_mac_register_in_use(CUT_MAC_CLK_PARAM_TYPE type, int value);

std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> cut_mac_du_iport_clk_tbl();
std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> cut_mac_wy_iport_clk_tbl();
std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> cut_mac_ke_iport_clk_tbl();
// The register parameters behind clear bit 1, in order.
std::vector<CGA_ENUM_DATA_ENUM> cut_mac_du_clear1_clocks();
std::vector<CGA_ENUM_DATA_ENUM> cut_mac_wy_clear1_clocks();
std::vector<CGA_ENUM_DATA_ENUM> cut_mac_ke_clear1_clkens();

// Clear bit 0: the distinct stage-0 clocks of the input table in table order; clear bit 1:
// the given clocks.
std::vector<std::vector<CGA_ENUM_DATA_ENUM>> cut_mac_clear_groupings(
    std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> const& iport_clk_tbl,
    std::vector<CGA_ENUM_DATA_ENUM> clear1_clocks);

// The four tables families 15/54 and 52 share.
void cut_mac_fill_shared_tables(std::vector<CUT_MAC_OPORT_TO_WYS_WIDTH_PARAM_ELEMENT>& oport_wys_width,
                                std::vector<CUT_MAC_OPORT_TO_CLK_PARAM_ELEMENT>& oport_clk,
                                std::vector<CUT_MAC_IPORT_TO_CGA_WIDTH_PARAM_ELEMENT>& iport_width,
                                std::vector<CUT_MAC_OPORT_TO_CGA_WIDTH_PARAM_ELEMENT>& oport_width);
// The same four tables of families 28, 29, 42, 44 and 67.
void cut_mac_fill_ke_tables(std::vector<CUT_MAC_OPORT_TO_WYS_WIDTH_PARAM_ELEMENT>& oport_wys_width,
                            std::vector<CUT_MAC_OPORT_TO_CLK_PARAM_ELEMENT>& oport_clk,
                            std::vector<CUT_MAC_IPORT_TO_CGA_WIDTH_PARAM_ELEMENT>& iport_width,
                            std::vector<CUT_MAC_OPORT_TO_CGA_WIDTH_PARAM_ELEMENT>& oport_width);
