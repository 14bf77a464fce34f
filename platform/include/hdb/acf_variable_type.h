#pragma once
// Settings variables are numbers; their names and value types are in the
// settings-variable catalogue. A 32-bit enumeration so callers pass numbers as is.
enum ACF_VARIABLE_TYPE_ENUM : int { ACF_VARIABLE_NONE = 0 };
