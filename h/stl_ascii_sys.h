#pragma once
// Case-blind comparison of byte strings: only A to Z are mapped (to a to z); other
// bytes, those above 127 included, compare as unsigned values. A null string is
// smaller than any other and equal to another null string.
inline int stl_ascii_stricmp(char const* a, char const* b) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  auto lower = [](char c) {
    auto const byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : static_cast<int>(byte);
  };
  for (;; ++a, ++b) {
    int const diff = lower(*a) - lower(*b);
    if (diff != 0 || *a == '\0') return diff;
  }
}
