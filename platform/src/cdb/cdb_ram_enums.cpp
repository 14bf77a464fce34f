/*
 * Builds the shared translator for RAM flags from one .def file, read once for the names and once
 * for the user texts.
 */
#include "cdb/cdb_ram_enums.h"

#include <vector>

namespace {

using ROW = KTL_ENUM_TRANSLATOR<CDB_RAM_FLAG_ENUM>::ROW;

std::vector<ROW> flag_rows() {
  std::vector<ROW> rows = {
#define CDB_RAM_FLAG_ROW(number, name) {name, #name, nullptr},
#include "cdb_ram_flags.def"
  };
  struct USER_NAME {
    unsigned flag;
    char const* text;
  };
  constexpr USER_NAME USER_NAMES[] = {
#define CDB_RAM_FLAG_USER_NAME(number, text) {number, text},
#include "cdb_ram_flags.def"
  };
  // Joined by value: a flag with no user text keeps its null user_name, and a text whose number
  // matches no flag is dropped.
  for (USER_NAME const& name : USER_NAMES)
    for (ROW& row : rows)
      if (row.value == name.flag) row.user_name = name.text;
  return rows;
}

}  // namespace

// Made on first use and never destroyed: messages name flags while the statics go.
template <>
KTL_ENUM_TRANSLATOR<CDB_RAM_FLAG_ENUM> const& ktl_get_translator<CDB_RAM_FLAG_ENUM>() {
  static std::vector<ROW> const* const rows = new std::vector<ROW>(flag_rows());
  static KTL_ENUM_TRANSLATOR<CDB_RAM_FLAG_ENUM> const* const translator =
      new KTL_ENUM_TRANSLATOR<CDB_RAM_FLAG_ENUM>(*rows);
  return *translator;
}
