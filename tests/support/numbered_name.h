#pragma once
// Test names made of a stem and a number ("c7"). Built by appending: g++ 12 warns
// falsely (-Wrestrict, -Wstringop-overflow) on a literal + std::string that it inlines.
#include <string>

inline std::string numbered(char const* stem, long long number) {
  std::string name(stem);
  name += std::to_string(number);
  return name;
}
