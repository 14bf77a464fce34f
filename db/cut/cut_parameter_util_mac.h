#pragma once
// The port widths a fixed-point DSP block's listing drops when 0, by the parameter types
// that name them, in the order they are compared.
#include <span>
#include <string>
#include <vector>

#include "wys/wys_info.h"

class CDB_ATOM_NODE;

// The primitive table's names of the parameter types for the atom's WYSIWYG type, which
// its atom type fixes: a member takes them once.
std::vector<std::string> cut_parameter_type_names(CDB_ATOM_NODE const* atom, std::span<WYS_PARAM_TYPE const> types);

// Duskavel and Wyvrel: the six inputs, then result A, result B and scan-out.
inline constexpr WYS_PARAM_TYPE CUT_MAC_ZERO_DROPPED_WIDTHS[] = {
    WYS_PARAM_AX_WIDTH,       WYS_PARAM_AY_SCAN_IN_WIDTH, WYS_PARAM_AZ_WIDTH,
    WYS_PARAM_BX_WIDTH,       WYS_PARAM_BY_WIDTH,         WYS_PARAM_BZ_WIDTH,
    WYS_PARAM_RESULT_A_WIDTH, WYS_PARAM_RESULT_B_WIDTH,   WYS_PARAM_SCAN_OUT_WIDTH};

// Kestramo: those, the chain input and output, and the inputs CX to FY.
inline constexpr WYS_PARAM_TYPE CUT_KESTRAMO_MAC_ZERO_DROPPED_WIDTHS[] = {
    WYS_PARAM_AX_WIDTH,       WYS_PARAM_AY_SCAN_IN_WIDTH, WYS_PARAM_AZ_WIDTH,
    WYS_PARAM_BX_WIDTH,       WYS_PARAM_BY_WIDTH,         WYS_PARAM_BZ_WIDTH,
    WYS_PARAM_RESULT_A_WIDTH, WYS_PARAM_RESULT_B_WIDTH,   WYS_PARAM_SCAN_OUT_WIDTH,
    WYS_PARAM_CHAIN_INOUT_WIDTH,
    WYS_PARAM_CX_WIDTH,       WYS_PARAM_CY_WIDTH,         WYS_PARAM_DX_WIDTH,
    WYS_PARAM_DY_WIDTH,       WYS_PARAM_EX_WIDTH,         WYS_PARAM_EY_WIDTH,
    WYS_PARAM_FX_WIDTH,       WYS_PARAM_FY_WIDTH};
