#pragma once
// Case-blind comparison of byte strings: only A to Z are mapped (to a to z); other
// bytes, those above 127 included, compare as unsigned values. A null string is
// smaller than any other and equal to another null string.
#include "ktl/ktl_ascii.h"

inline int stl_ascii_stricmp(char const* a, char const* b) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  return ktl_ascii_compare_ignoring_case(a, b);
}
