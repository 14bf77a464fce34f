#pragma once
// What the floating-point DSP checks add to the DSP reporting helpers of
// cut_mac_msg_util.h: parameter and mode names, register reads, and messages posted at
// once whatever the don't-post flag, every one located at the checked atom.
#include <string>

#include "cut_fp_mac_util_sys.h"
#include "cut_mac_msg_util.h"

class MSG_POST;

std::string fp_mac_param_name(CGA_ENUM_DATA_ENUM param);
std::string fp_mac_param_name(CGA_BOOL_DATA_ENUM param);
std::string fp_mac_mode_name(CDB_MAC_MODE_ENUM mode);

// A register parameter read as a clock selection; a refused read is none.
int fp_mac_read_clock(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param);
bool fp_mac_read_bool(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM param);

// Locates the message at the atom and posts it at once, whatever the don't-post flag.
void fp_mac_post(CDB_ATOM_NODE const* atom, MSG_POST* message);
