/*
 * Checks the translator of the RAM flags in both directions, from flag to user and debug text and
 * from user text back to flag. The table mixes operation modes, whose two texts differ, with flags
 * that use the enumerator for both.
 */
#include <gtest/gtest.h>

#include "cdb/cdb_ram_enums.h"

namespace {

TEST(RamFlagNames, OperationModesHaveTheirUserTextsAndOtherFlagsTheirEnumerators) {
  KTL_ENUM_TRANSLATOR<CDB_RAM_FLAG_ENUM> const& names = ktl_get_translator<CDB_RAM_FLAG_ENUM>();
  struct CASE {
    CDB_RAM_FLAG_ENUM flag;
    char const* user;
    char const* debug;
  };
  for (CASE const& c : {CASE{CDB_RAM_ROM, "rom", "CDB_RAM_ROM"},
                        CASE{CDB_RAM_DUAL_PORT, "simple_dual_port", "CDB_RAM_DUAL_PORT"},
                        CASE{CDB_RAM_SINGLE_PORT, "single_port", "CDB_RAM_SINGLE_PORT"},
                        CASE{CDB_RAM_BIDIR_DUAL_PORT, "bidir_dual_port", "CDB_RAM_BIDIR_DUAL_PORT"},
                        CASE{CDB_RAM_QUAD_PORT, "quad_port", "CDB_RAM_QUAD_PORT"},
                        CASE{CDB_RAM_REG_DATA_OUT, "CDB_RAM_REG_DATA_OUT", "CDB_RAM_REG_DATA_OUT"},
                        CASE{CDB_RAM_FLAG_92, "CDB_RAM_FLAG_92", "CDB_RAM_FLAG_92"}}) {
    SCOPED_TRACE(c.debug);
    EXPECT_STREQ(names.get_user_string(c.flag), c.user);
    EXPECT_STREQ(names.get_debug_string(c.flag), c.debug);
    // UNKNOWN is none of the tabled flags, so the lookup has to overwrite it.
    CDB_RAM_FLAG_ENUM back = CDB_RAM_FLAG_UNKNOWN;
    EXPECT_TRUE(names.get_value(c.user, &back));
    EXPECT_EQ(back, c.flag);
  }
  // The row count must equal COUNT, so a new flag needs its own row; COUNT and UNKNOWN themselves
  // have none.
  EXPECT_EQ(names.rows().size(), static_cast<std::size_t>(CDB_RAM_FLAG_COUNT));
  EXPECT_FALSE(names.is_valid(CDB_RAM_FLAG_COUNT));
  EXPECT_EQ(names.get_user_string(CDB_RAM_FLAG_UNKNOWN), nullptr);
}

}  // namespace
