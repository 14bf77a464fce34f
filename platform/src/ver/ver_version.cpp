#include "ver/ver_version.h"

#include <iterator>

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
