#include "dsym/cdb_ram_feed_through_enums.h"

namespace {

using ROW = KTL_ENUM_TRANSLATOR<CDB_RAM_FEED_THROUGH_MODE_ENUM>::ROW;
constexpr ROW FEED_THROUGH_ROWS[] = {
    {CDB_RAM_FEED_THROUGH_MODE_OLD_DATA, "CDB_RAM_FEED_THROUGH_MODE_OLD_DATA", "old_data"},
    {CDB_RAM_FEED_THROUGH_MODE_NEW_DATA, "CDB_RAM_FEED_THROUGH_MODE_NEW_DATA", "new_data"},
    {CDB_RAM_FEED_THROUGH_MODE_DONT_CARE, "CDB_RAM_FEED_THROUGH_MODE_DONT_CARE", "any_data"},
    {CDB_RAM_FEED_THROUGH_MODE_CONSTRAINED_DONT_CARE, "CDB_RAM_FEED_THROUGH_MODE_CONSTRAINED_DONT_CARE",
     "constrained_any_data"},
    {CDB_RAM_FEED_THROUGH_MODE_NEW_A_OLD_B, "CDB_RAM_FEED_THROUGH_MODE_NEW_A_OLD_B", "new_a_old_b"},
};

}  // namespace

// Made on first use and never destroyed: messages name values while the statics go.
template <>
KTL_ENUM_TRANSLATOR<CDB_RAM_FEED_THROUGH_MODE_ENUM> const& ktl_get_translator<CDB_RAM_FEED_THROUGH_MODE_ENUM>() {
  static KTL_ENUM_TRANSLATOR<CDB_RAM_FEED_THROUGH_MODE_ENUM> const* const translator =
      new KTL_ENUM_TRANSLATOR<CDB_RAM_FEED_THROUGH_MODE_ENUM>(FEED_THROUGH_ROWS);
  return *translator;
}
