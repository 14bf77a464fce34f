// The DSP facade: the effective family of a device and the clear type of a DSP block.
#include <gtest/gtest.h>

#include "cdb/cdb_atom_netlist.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_unified_util_sys.h"
#include "internal_error_catcher.h"

namespace {

TEST(CutMacUnifiedUtil, DevicesWithTheDspOfThePreviousFamilyUseFamily52) {
  EXPECT_EQ(CUT_MAC_UNIFIED_UTIL::get_effective_family(DEV_FAMILY_KESTRAMO, DEV_DEVICE_INVALID), DEV_FAMILY_KESTRAMO);
  // KES-K5 has device trait 39.
  EXPECT_EQ(CUT_MAC_UNIFIED_UTIL::get_effective_family(DEV_FAMILY_KESTRAMO, DEV_DEVICE_KES_K5),
            DEV_FAMILY_WYVREL);
  EXPECT_EQ(CUT_MAC_UNIFIED_UTIL::get_effective_family(DEV_FAMILY_KESTRAMO, DEV_DEVICE_KES_K3),
            DEV_FAMILY_KESTRAMO);
}

TEST(CutMacUnifiedUtil, ClearTypeByFamily) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* dsp = netlist.create_node(CDB_ATOM_WYVREL_MAC_ENUM);
  EXPECT_EQ(CUT_MAC_UNIFIED_UTIL(DEV_FAMILY_WYVREL).get_clear_type(dsp), CDB_MAC_CLEAR_TYPE_NONE);
  ASSERT_TRUE(cut_get_cga()->set_enum_data(dsp, CGA_ENUM_CLEAR_TYPE, CDB_MAC_CLEAR_TYPE_SCLR));
  EXPECT_EQ(CUT_MAC_UNIFIED_UTIL(DEV_FAMILY_WYVREL).get_clear_type(dsp), CDB_MAC_CLEAR_TYPE_SCLR);
  EXPECT_EQ(CUT_MAC_UNIFIED_UTIL(DEV_FAMILY_KESTRAMO).get_clear_type(dsp), CDB_MAC_CLEAR_TYPE_SCLR);
  for (DEV_FAMILY_ENUM family : {DEV_FAMILY_DUSKAVEL, DEV_FAMILY_INVALID}) {
    CUT_MAC_UNIFIED_UTIL const facade(family);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.get_clear_type(dsp)), "The DSP on this family do not support this function");
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UNIFIED_UTIL(DEV_FAMILY_WYVREL).get_clear_type(nullptr)),
            "(atom_mac == nullptr) ^ (sgate_mac == nullptr)");
}

}  // namespace
