#pragma once
// The block-memory estimate library that the stage summary loads at run time
// ("comp_ruvex.dll", the file libcomp_ruvex.so beside libatomkit) when a netlist has no
// RAM blocks placed yet.
//
// The estimate: the number of medium RAM blocks that the netlist's block-RAM bits fill,
// ceil(B / b). B is the sum over the RAM atoms of a flattening walk (LUT-RAMs are not
// counted: they live in logic) of data width (UINT parameter 38) x 2^address width
// (UINT parameter 128), an unreadable parameter counting 0; b is the bits of one block,
// item DEV_ELEMENT_INT_BITS_PER_BLOCK of the device's medium RAM block element. The
// estimate is 0 without a device, netlist or such an element, when b is not positive
// or B is 0, and stops at the largest int.
#include <string>

class CDB_ATOM_NETLIST;
class DEV_BASIC_INFO;

extern "C" __attribute__((visibility("default"))) int ruvex_wrapper_sys_get_meab_estimate(
    DEV_BASIC_INFO const* basic_info, CDB_ATOM_NETLIST const* netlist, std::string const& revision);
