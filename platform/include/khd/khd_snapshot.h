#pragma once
// Snapshots of a compiled design: the compilation stages whose results the design
// database keeps (khd_snapshots.def). A revision's design lists the snapshots it
// has, oldest first; the last is the latest.
#include <string_view>

using KHD_SNAPSHOT = int;

#define KHD_SNAPSHOT(number, NAME, name) inline constexpr KHD_SNAPSHOT KHD_SNAPSHOT_##NAME = number;
#include "khd_snapshots.def"

// Stand-ins for a snapshot: the latest one the design has, and the one that is
// current (whatever was loaded last).
inline constexpr KHD_SNAPSHOT KHD_SNAPSHOT_LATEST = -1;
inline constexpr KHD_SNAPSHOT KHD_SNAPSHOT_UNSPECIFIED = -2;

bool khd_is_valid_snapshot(KHD_SNAPSHOT snapshot);
// The snapshot's name in files ("final"); "" for one not in the catalogue.
char const* khd_snapshot_name(KHD_SNAPSHOT snapshot);
// The snapshot of a name (exact case); 0 for none.
KHD_SNAPSHOT khd_snapshot_by_name(std::string_view name);
