/*
 * Checks that a RAM slice gives the path of its logical RAM as text and compares equal only for
 * the same instance.
 */
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_ram_slice_info.h"

namespace {

TEST(RamSliceInfo, NamesTheLogicalRamByIdentity) {
  HDB_NAME_TABLE names;
  HDB_INSTANCE_NAME* ram = names.get_root()->create_child("top")->create_child("ram");
  // Also called "ram" but a different instance, so equality can't rest on the last name alone.
  HDB_INSTANCE_NAME* twin = names.get_root()->create_child("ram");
  CDB_RAM_SLICE_INFO const slice(ram, 3, 16, 31);
  std::string text = "stale";
  slice.get_logical_name_str(&text);
  EXPECT_EQ(text, "top|ram");
  EXPECT_EQ(slice, CDB_RAM_SLICE_INFO(ram, 3, 16, 31));
  EXPECT_FALSE(slice == CDB_RAM_SLICE_INFO(twin, 3, 16, 31));
  CDB_RAM_SLICE_INFO blank;
  // The text still holds "top|ram", so a blank slice must clear it.
  blank.get_logical_name_str(&text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(blank.get_last_address(), 0u);
}

}  // namespace
