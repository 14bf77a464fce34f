#pragma once
// Checks that the first two floating-point DSP families share, written with the base
// utility's reusable checks: data inputs, chain, accumulate input, adder and the
// clock, enable and clear ports of the used registers. Each reports its violations
// through the utility and answers whether the atom passes.
#include <span>

#include "cut_fp_mac_util_sys.h"

// A register of the block: its clock parameter and the clear (CLR bit) that resets it.
struct FP_MAC_CLOCKED_REGISTER {
  CGA_ENUM_DATA_ENUM param;
  unsigned short clear;
};

// AX unused in modes 16 and 19 and in mode 18 with chain-in, else 32 bits; AY 32 bits;
// AZ unused in mode 17, else 32 bits.
bool fp_mac_input_data_check(CUT_FP_MAC_UTIL const& util, CDB_ATOM_NODE const* atom);
// CHAININ and CHAINOUT, 32 bits; chain-in looked at only when enabled.
bool fp_mac_chain_port_check(CUT_FP_MAC_UTIL const& util, CDB_ATOM_NODE const* atom);
// ACCUMULATE at GND outside mode 19.
bool fp_mac_accum_port_check(CUT_FP_MAC_UTIL const& util, CDB_ATOM_NODE const* atom);
// `adder_subtract` not on in mode 16.
bool fp_mac_adder_settings_check(CUT_FP_MAC_UTIL const& util, CDB_ATOM_NODE const* atom);

// The clock and enable of every clock the registers use, then the clear of every used
// clear group; with check_clear_type a connected clear that is not tied to a constant
// needs a clear type as well. A clock selection outside clocks 0 to 2 is an internal
// error of source_file.
bool fp_mac_clock_port_check(CUT_FP_MAC_UTIL const& util, CDB_ATOM_NODE const* atom,
                             std::span<FP_MAC_CLOCKED_REGISTER const> registers, bool check_clear_type,
                             char const* source_file);

// The second family's thirteen registers, in the order its checks read them.
std::span<FP_MAC_CLOCKED_REGISTER const> fp_mac_wy_registers();
