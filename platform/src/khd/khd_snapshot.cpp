/*
 * Translates snapshot numbers to names and back by scanning one table generated from
 * khd_snapshots.def; a miss gives an empty name or 0, and validity is simply having a non-empty
 * name.
 */
#include "khd/khd_snapshot.h"

namespace {

struct SNAPSHOT_ROW {
  KHD_SNAPSHOT number;
  char const* name;
};

constexpr SNAPSHOT_ROW l_snapshots[] = {
#define KHD_SNAPSHOT(number, NAME, name) {number, name},
#include "khd_snapshots.def"
};

}  // namespace

bool khd_is_valid_snapshot(KHD_SNAPSHOT snapshot) { return *khd_snapshot_name(snapshot) != '\0'; }

char const* khd_snapshot_name(KHD_SNAPSHOT snapshot) {
  for (auto const& row : l_snapshots)
    if (row.number == snapshot) return row.name;
  return "";
}

KHD_SNAPSHOT khd_snapshot_by_name(std::string_view name) {
  for (auto const& row : l_snapshots)
    if (name == row.name) return row.number;
  return 0;
}
