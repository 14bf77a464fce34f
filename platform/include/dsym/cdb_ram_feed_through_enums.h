#pragma once
// What a read of one RAM port returns while the other port writes the same address: the
// values of the mixed-port feed-through mode (parameter-store enum 29), with the
// translator that names them for users in the primitive words' texts.
#include "ktl/ktl_enum_translator.h"

enum CDB_RAM_FEED_THROUGH_MODE_ENUM : unsigned {
  CDB_RAM_FEED_THROUGH_MODE_OLD_DATA = 0,
  CDB_RAM_FEED_THROUGH_MODE_NEW_DATA = 1,
  CDB_RAM_FEED_THROUGH_MODE_DONT_CARE = 2,
  // Don't care, within what the block's hardware allows.
  CDB_RAM_FEED_THROUGH_MODE_CONSTRAINED_DONT_CARE = 3,
  // Port A reads new data, port B old data.
  CDB_RAM_FEED_THROUGH_MODE_NEW_A_OLD_B = 4,
};
template <>
KTL_ENUM_TRANSLATOR<CDB_RAM_FEED_THROUGH_MODE_ENUM> const& ktl_get_translator<CDB_RAM_FEED_THROUGH_MODE_ENUM>();
