#pragma once
// How the floating-point DSP checks name what they report and how they report it:
// every message carries the checked atom as its one location.
#include <string>

#include "cut_fp_mac_util_sys.h"

class MSG_POST;

std::string fp_mac_atom_name(CDB_ATOM_NODE const* atom);
std::string fp_mac_input_port_name(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
std::string fp_mac_output_port_name(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);
std::string fp_mac_param_name(CGA_ENUM_DATA_ENUM param);
std::string fp_mac_param_name(CGA_BOOL_DATA_ENUM param);
std::string fp_mac_mode_name(CDB_MAC_MODE_ENUM mode);

// A register parameter read as a clock selection; a refused read is none.
int fp_mac_read_clock(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param);
bool fp_mac_read_bool(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM param);

// Locates the error at the atom, sends it through the utility's error routine and
// deletes it; answers false.
bool fp_mac_report_error(CUT_FP_MAC_UTIL const& util, CDB_ATOM_NODE const* atom, MSG_E* error);
// Locates the message at the atom and posts it at once, whatever the don't-post flag.
void fp_mac_post(CDB_ATOM_NODE const* atom, MSG_POST* message);
