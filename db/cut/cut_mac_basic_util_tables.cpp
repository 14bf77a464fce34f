/*
 * Builds the port, clock and width tables of the basic DSP utilities from the rows of one .def
 * file. Each table function defines the row macro it wants and then includes the .def inside a
 * braced initializer, so each row written with that macro becomes one element, in the order of the
 * .def. The input clock tables and the lists for clear bit 1 are returned by value, and
 * cut_mac_clear_groupings combines one of each into a two-entry grouping. The fill functions
 * assign into vectors that the caller owns.
 */
#include "cut_mac_basic_util_tables.h"

#include <algorithm>

// The position inside each braced triple is the register stage. register_use reads
// cga_clk_param[0] as the input register, while the pipeline check starts at stage 1, so
// reordering the columns would move a setting to another stage.
std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> cut_mac_du_iport_clk_tbl() {
  return {
#define CUT_MAC_DU_ICLK(port, w0, w1, w2, c0, c1, c2) {port, {w0, w1, w2}, {c0, c1, c2}},
#include "cut_mac_basic_util_tables.def"
  };
}

std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> cut_mac_wy_iport_clk_tbl() {
  return {
#define CUT_MAC_WY_ICLK(port, w0, w1, w2, c0, c1, c2) {port, {w0, w1, w2}, {c0, c1, c2}},
#include "cut_mac_basic_util_tables.def"
  };
}

std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> cut_mac_ke_iport_clk_tbl() {
  return {
#define CUT_MAC_KE_ICLK(port, w0, w1, w2, c0, c1, c2) {port, {w0, w1, w2}, {c0, c1, c2}},
#include "cut_mac_basic_util_tables.def"
  };
}

std::vector<CGA_ENUM_DATA_ENUM> cut_mac_du_clear1_clocks() {
  return {
#define CUT_MAC_DU_CLEAR1(clock) clock,
#include "cut_mac_basic_util_tables.def"
  };
}

std::vector<CGA_ENUM_DATA_ENUM> cut_mac_wy_clear1_clocks() {
  return {
#define CUT_MAC_WY_CLEAR1(clock) clock,
#include "cut_mac_basic_util_tables.def"
  };
}

std::vector<CGA_ENUM_DATA_ENUM> cut_mac_ke_clear1_clkens() {
  return {
#define CUT_MAC_KE_CLEAR1(param) param,
#include "cut_mac_basic_util_tables.def"
  };
}

std::vector<std::vector<CGA_ENUM_DATA_ENUM>> cut_mac_clear_groupings(
    std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> const& iport_clk_tbl,
    std::vector<CGA_ENUM_DATA_ENUM> clear1_clocks) {
  std::vector<CGA_ENUM_DATA_ENUM> input_clocks;
  // Ports may share a stage-0 parameter, so only its first appearance is kept: rows with A, B, A
  // give {A, B}. The linear search keeps table order, which a set would lose.
  for (CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT const& row : iport_clk_tbl)
    if (std::ranges::find(input_clocks, row.cga_clk_param[0]) == input_clocks.end())
      input_clocks.push_back(row.cga_clk_param[0]);
  // The outer index is the clear bit. The second list is passed on as given, without removing
  // duplicates.
  return {std::move(input_clocks), std::move(clear1_clocks)};
}

// Assignment replaces whatever the vectors held, so filling them twice does not double the rows.
void cut_mac_fill_shared_tables(std::vector<CUT_MAC_OPORT_TO_WYS_WIDTH_PARAM_ELEMENT>& oport_wys_width,
                                std::vector<CUT_MAC_OPORT_TO_CLK_PARAM_ELEMENT>& oport_clk,
                                std::vector<CUT_MAC_IPORT_TO_CGA_WIDTH_PARAM_ELEMENT>& iport_width,
                                std::vector<CUT_MAC_OPORT_TO_CGA_WIDTH_PARAM_ELEMENT>& oport_width) {
  oport_wys_width = {
#define CUT_MAC_OWYS_WIDTH(port, param, width) {port, param, width},
#include "cut_mac_basic_util_tables.def"
  };
  oport_clk = {
#define CUT_MAC_OCLK(port, wys, cga) {port, wys, cga},
#include "cut_mac_basic_util_tables.def"
  };
  // The width column counts only where param is CGA_UINT_DATA_MAX; otherwise allowed_width reads
  // the limit from the atom's parameter.
  iport_width = {
#define CUT_MAC_IWIDTH(port, param, width) {port, param, width},
#include "cut_mac_basic_util_tables.def"
  };
  oport_width = {
#define CUT_MAC_OWIDTH(port, param, width) {port, param, width},
#include "cut_mac_basic_util_tables.def"
  };
}

// Takes its arguments in the same order as cut_mac_fill_shared_tables.
void cut_mac_fill_ke_tables(std::vector<CUT_MAC_OPORT_TO_WYS_WIDTH_PARAM_ELEMENT>& oport_wys_width,
                            std::vector<CUT_MAC_OPORT_TO_CLK_PARAM_ELEMENT>& oport_clk,
                            std::vector<CUT_MAC_IPORT_TO_CGA_WIDTH_PARAM_ELEMENT>& iport_width,
                            std::vector<CUT_MAC_OPORT_TO_CGA_WIDTH_PARAM_ELEMENT>& oport_width) {
  oport_wys_width = {
#define CUT_MAC_KE_OWYS_WIDTH(port, param, width) {port, param, width},
#include "cut_mac_basic_util_tables.def"
  };
  oport_clk = {
#define CUT_MAC_KE_OCLK(port, wys, cga) {port, wys, cga},
#include "cut_mac_basic_util_tables.def"
  };
  iport_width = {
#define CUT_MAC_KE_IWIDTH(port, param, width) {port, param, width},
#include "cut_mac_basic_util_tables.def"
  };
  oport_width = {
#define CUT_MAC_KE_OWIDTH(port, param, width) {port, param, width},
#include "cut_mac_basic_util_tables.def"
  };
}
