#pragma once
// The legacy DSP ports that CUT_MAC_UTIL names and the catalogue gives no row: the
// scan-in ports of the two multiplier data inputs, their scan-out ports, and the
// output without width.
#include "dsym/dsym_enums.h"

inline constexpr auto CUT_MAC_SCAN_IN_A = static_cast<DB_INPUT_PORT_TYPE>(275);
inline constexpr auto CUT_MAC_SCAN_IN_B = static_cast<DB_INPUT_PORT_TYPE>(276);
inline constexpr auto CUT_MAC_SCAN_OUT_A = static_cast<DB_OUTPUT_PORT_TYPE>(106);
inline constexpr auto CUT_MAC_SCAN_OUT_B = static_cast<DB_OUTPUT_PORT_TYPE>(107);
inline constexpr auto CUT_MAC_UNSIZED_OUTPUT = static_cast<DB_OUTPUT_PORT_TYPE>(491);
