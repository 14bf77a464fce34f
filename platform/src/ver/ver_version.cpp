#include "ver/ver_version.h"

#include <iterator>
#include <string>

namespace {
struct VERSION {
  int index;
  char const* name;
};
constexpr VERSION l_versions[] = {
#define VER_VERSION(index, name) {index, name},
#include "ver/ver_versions.def"
};
}  // namespace

int ver_get_current_version_index_number() { return std::end(l_versions)[-1].index; }

char const* ver_get_version_name(int index) {
  for (auto const& version : l_versions)
    if (version.index == index) return version.name;
  return nullptr;
}

namespace {
constexpr char const* l_program = "Korvane back end";
// The version of this software is the name of the database version it writes.
std::string const& full_version(bool with_platform) {
  static std::string const plain = std::string(l_program) + " version " +
                                   ver_get_version_name(ver_get_current_version_index_number());
  static std::string const with = plain + " for Linux x86-64";
  return with_platform ? with : plain;
}
}  // namespace

char const* ver_get_full_version_for_reports(bool with_platform) { return full_version(with_platform).c_str(); }

char const* ver_get_copyright_string() {
  return "Copyright (C) the Korvane project's contributors. Made available under the terms of its licence.";
}
