/*
 * Checks how a CUT_UTIL object is put together for a device family, along with state that lives
 * outside such objects: the atom modification manager pointer, interned symbols, the module
 * registration and the assembler's LUT input count. The first tests build an object per case and
 * ask it for its I/O and logic element utilities. The CutUtilLoad tests do no setup of their own,
 * so they rely on that work having happened before they run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amm/amm_atom_mod_manager.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_le_sys.h"
#include "cut_atom_pellor_io.h"
#include "cut_util_sys.h"
#include "dev/dev_family_manager.h"
#include "ksym/ksym.h"
#include "lutmask/cdb_lutmask.h"
#include "mem/mem_initializer.h"
#include "mem/mem_segment.h"

namespace {

TEST(CutUtil, NullSegmentGivesTheDefaultSegmentAndAnyOtherIsPassedOn) {
  CUT_UTIL with_default(DEV_FAMILY_WYVREL, nullptr);
  EXPECT_EQ(with_default.get_cut_io()->get_segment(), MEM_SEGMENT::get_default_segment());
  // Declared before the utility that refers to it, so the segment is destroyed after it.
  MEM_SEGMENT segment("mine");
  CUT_UTIL with_own(DEV_FAMILY_WYVREL, &segment);
  EXPECT_EQ(with_own.get_cut_io()->get_segment(), &segment);
}

TEST(CutUtil, UtilitiesAreMadeForTheBaseFamily) {
  struct CASE {
    DEV_FAMILY_ENUM family;
    DEV_FAMILY_ENUM base;
  };
  // Two variants lead to one common base, while a family that is its own base is kept as it is.
  for (CASE const& c : {CASE{DEV_FAMILY_KESTRAMO_GX, DEV_FAMILY_KESTRAMO}, CASE{DEV_FAMILY_KESTRAMO_TX, DEV_FAMILY_KESTRAMO},
                        CASE{DEV_FAMILY_DUSKAVEL, DEV_FAMILY_DUSKAVEL}}) {
    CUT_UTIL util(c.family, nullptr);
    EXPECT_EQ(util.get_cut_io()->get_family(), c.base) << c.family;
  }
}

TEST(CutUtil, EveryFamilyHasAnIoUtilityAndNoLeUtility) {
  for (DEV_FAMILY_ENUM family : DEV_FAMILY_MANAGER::get_all_families()) {
    CUT_UTIL util(family, nullptr);
    EXPECT_EQ(util.get_cut_le(), nullptr) << family;
    // The cast gives null for a missing utility as well as for one of another type, so one check
    // covers both.
    EXPECT_NE(dynamic_cast<CUT_ATOM_PELLOR_IO*>(util.get_cut_io()), nullptr) << family;
  }
}

class NO_OP_MANAGER : public AMM_ATOM_MOD_MANAGER {
 public:
  bool are_partition_assignments_consistent(std::vector<CDB_ATOM_NODE*> const&, bool) const override { return true; }
};

TEST(CutUtil, AtomModManagerStaysAsLastSet) {
  EXPECT_EQ(CUT_UTIL::get_atom_mod_manager(), nullptr);
  NO_OP_MANAGER first, second;
  CUT_UTIL::set_atom_mod_manager(&first);
  EXPECT_EQ(CUT_UTIL::get_atom_mod_manager(), &first);
  {
    CUT_UTIL context(DEV_FAMILY_WYVREL, nullptr);  // contexts neither read nor reset it
  }
  EXPECT_EQ(CUT_UTIL::get_atom_mod_manager(), &first);
  CUT_UTIL::set_atom_mod_manager(&second);
  EXPECT_EQ(CUT_UTIL::get_atom_mod_manager(), &second);
  // The pointer is static and would otherwise refer to a local after the test. Clearing it also
  // restores the null that the first check expects when the test is repeated.
  CUT_UTIL::set_atom_mod_manager(nullptr);
  EXPECT_EQ(CUT_UTIL::get_atom_mod_manager(), nullptr);
  EXPECT_TRUE(second.get_attributes().empty());
}

TEST(CutUtilLoad, IoPropertySymbolsAreInterned) {
  KSYM const properties = KSYM::get_namespace_symbol("Properties");
  ASSERT_FALSE(properties.is_null());
  for (char const* member : {"adc_noise_tolerant_non_user", "adc_pin_type", "lvds_rx_fvid_factor", "lvds_tx_tj_nor"}) {
    EXPECT_FALSE(KSYM::get(properties, member).is_null()) << member;
  }
  struct CASE {
    char const* name_space;
    std::vector<char const*> symbols;
  };
  std::vector<CASE> const cases = {
      {"adc_noise_tolerant_non_user", {"user_pin_type", "non_user_pin_type"}},
      {"adc_pin_coupling_factor", {"io_std_internal_name", "current_strength", "termination", "property"}},
      {"lvds_ii_and_ti_rise", {"io_std", "drive_strength", "termination", "slew_rate", "property"}},
      {"lvds_max_ssn_total", {"property", "iobank"}},
  };
  for (CASE const& c : cases) {
    // Each property member also names a namespace of its own, which holds the symbols of its
    // fields.
    KSYM const name_space = KSYM::get_namespace_symbol(c.name_space);
    ASSERT_FALSE(name_space.is_null()) << c.name_space;
    for (char const* symbol : c.symbols) EXPECT_FALSE(KSYM::get(name_space, symbol).is_null()) << c.name_space << "::" << symbol;
  }
  // Interned in the member's own namespace only.
  EXPECT_TRUE(KSYM::get(KSYM::get_namespace_symbol("adc_pin_type"), "user_pin_type").is_null());
}

TEST(CutUtilLoad, ModuleIsRegisteredAndLeInputsFollowTheMaskWidth) {
  EXPECT_GT(mem_module_registration_count("CUT"), 0);
  EXPECT_EQ(CUT_ATOM_LE::s_assembler_lut_inputs, CDB_LUTMASK::max_num_inputs);
}

}  // namespace
