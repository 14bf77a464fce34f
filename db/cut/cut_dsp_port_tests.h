#pragma once
// What the DSP utilities' legality checks share besides the port tests and the
// reporting helpers of cut_mac_msg_util.h: the enumerated-parameter read.
#include "cga/cga_kind.h"

class CDB_ATOM_NODE;

namespace cut_dsp_checks {

// An enumerated parameter of the atom; a refused read gives 0.
int read_enum(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param);

}  // namespace cut_dsp_checks
