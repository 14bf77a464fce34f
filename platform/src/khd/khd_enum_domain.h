#pragma once
// The values a design file's enumerated parameter may hold: those of its enumeration, for
// a parameter that names one (cga_enum_param_type.def, khd_enum_param_domain.def); any
// value for the others. 0, the value of a parameter never set, is always held.
#include "cga/cga_kind.h"

bool khd_enum_value_is_in_domain(CGA_ENUM_DATA_ENUM id, int value);
