#pragma once
// Silicon revisions of devices, rows of cdb_silicon_revs.def.
enum CDB_SILICON_REV_ENUM : int {
  // No revision (all bits set).
  CDB_SILICON_REV_NONE = -1,
#define CDB_SILICON_REV_ROW(number, NAME) CDB_SILICON_REV_##NAME = number,
#include "cdb_silicon_revs.def"
};
