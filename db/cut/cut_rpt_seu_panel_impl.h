#pragma once
// The SEU panel code's own helpers, for its tests.
#include <string>

// The report text of a FIT value: "<1" for a value below 1 other than 0 (unless the INI
// switch "cut_seu_use_real_numbers" is on), else the value rounded half away from zero
// as a signed 32-bit integer (a value beyond that range the nearest one, NaN "0").
std::string value_converter(double value);
