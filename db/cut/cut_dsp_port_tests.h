#pragma once
// What the DSP utilities' legality checks share besides the port tests: the
// enumerated-parameter read and the error routine.
#include "cga/cga_kind.h"

class CDB_ATOM_NODE;
class MSG_E;

namespace cut_dsp_checks {

// An enumerated parameter of the atom; a refused read gives 0.
int read_enum(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param);

// Posts the error, or with `dont_post` only writes it as a level-2 debug line. The
// caller keeps the message; a null one is an internal error.
void post_or_debug(MSG_E* error, bool dont_post);

}  // namespace cut_dsp_checks
