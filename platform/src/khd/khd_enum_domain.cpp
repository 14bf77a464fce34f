/*
 * Tests whether a number is a value of the enumeration tied to a parameter id. A table built from
 * two .def lists maps each id to an instance of is_value_of, which asks the enumeration's
 * translator or, where specialised, a switch over its enumerators.
 */
#include "khd_enum_domain.h"

#include <unordered_map>

#include "cdb/cdb_pll_enums.h"
#include "cdb/cdb_ram_enums.h"
#include "cdb/cdb_silicon_rev.h"
#include "dsym/cdb_dsp_enums.h"
#include "dsym/cdb_hssi_enums.h"
#include "dsym/cdb_ram_feed_through_enums.h"
#include "dsym/dsym.h"

namespace {

template <class E>
bool is_value_of(int value) {
  return ktl_get_translator<E>().is_valid(static_cast<E>(value));
}

template <>
bool is_value_of<CDB_SILICON_REV_ENUM>(int value) {
  switch (value) {
    case CDB_SILICON_REV_NONE:
// Each row of the .def becomes a case label, so a revision added there is accepted here too.
#define CDB_SILICON_REV_ROW(number, NAME) case CDB_SILICON_REV_##NAME:
#include "cdb_silicon_revs.def"
      return true;
    default:
      return false;
  }
}

template <>
bool is_value_of<CDB_RAM_BLOCK_TYPE_ENUM>(int value) {
  switch (value) {
    case CDB_RAM_BLOCK_TYPE_SMALL:
    case CDB_RAM_BLOCK_TYPE_MEDIUM:
    case CDB_RAM_BLOCK_TYPE_LARGE:
    case CDB_RAM_BLOCK_TYPE_AUTO:
      return true;
    default:
      return false;
  }
}

using DOMAIN_TEST = bool (*)(int value);

std::unordered_map<int, DOMAIN_TEST> const& domains() {
  // Built on the first call and never destroyed, so it stays usable while other statics are being
  // torn down.
  static auto const& tests = *new std::unordered_map<int, DOMAIN_TEST>{
#define CGA_ENUM_PARAM_TYPE_ROW(id, enumeration) {id, &is_value_of<enumeration>},
#include "cga_enum_param_type.def"
#define KHD_ENUM_PARAM_DOMAIN_ROW(id, enumeration) {id, &is_value_of<enumeration>},
#include "khd_enum_param_domain.def"
  };
  return tests;
}

}  // namespace

bool khd_enum_value_is_in_domain(CGA_ENUM_DATA_ENUM id, int value) {
  // Tested before the lookup, so 0 passes even where the enumeration has no such enumerator.
  if (value == 0) return true;
  auto const found = domains().find(id);
  return found == domains().end() || found->second(value);
}
