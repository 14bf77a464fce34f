// The virtual-pin facade: per-family construction and the driver's messages.
#include "cut_virtual_io_util_sys.h"

#include <gtest/gtest.h>

#include <string>

#include "cfg_test_value.h"
#include "stdout_capture.h"
#include "cut_virtual_io_util_impl.h"
#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"
#include "vio_fixture.h"

namespace {

using vio_fixture::DESIGN;

TEST(VirtualIoUtil, FamiliesChooseTheirFlags) {
  struct CASE {
    DEV_FAMILY_ENUM family;
    bool virtual_pins;
  };
  // Set before the loop so that it covers every construction and query in it. With the switch on,
  // only the FREYAMO row, the one whose virtual_pins is false, expects is_force_register() to
  // answer true.
  CFG_TEST_VALUE const force("cut_virtual_pin_force_register", "on");
  CASE const cases[] = {{DEV_FAMILY_OMBRISK10GX, true}, {DEV_FAMILY_DUSKAVEL, true}, {DEV_FAMILY_KESTRAMO_GX, true},
                        {DEV_FAMILY_WYVREL, true},      {DEV_FAMILY_FREYAMO, false}};
  for (CASE const& c : cases) {
    CUT_VIRTUAL_IO_UTIL_IMPL impl(c.family);
    EXPECT_EQ(impl.family_supports_virtual_pins(), c.virtual_pins) << c.family;
    EXPECT_EQ(impl.is_multi_atom_io(), c.virtual_pins) << c.family;
    EXPECT_EQ(impl.is_new_family_lcell(), c.virtual_pins) << c.family;
    // The INI switch forces registers only outside the virtual-pin families.
    EXPECT_EQ(impl.is_force_register(), !c.virtual_pins) << c.family;
  }
  EXPECT_EQ(CDB_LUTMASK::max_num_inputs, 6u);
}

TEST(VirtualIoUtil, ADesignWithoutAssignmentsPostsNothing) {
  DESIGN design;
  design.output_pin("q");
  CUT_VIRTUAL_IO_UTIL facade(DEV_FAMILY_WYVREL);
  // Starts at -1 so that the expected 0 has to come from the call. The pin gives the netlist atoms
  // to look at, but no assign() was made for them.
  int count = -1;
  std::string const out = stdout_of(
      [&] { count = facade.create_virtual_ios(DEV_FAMILY_WYVREL, design.netlist(), design.ns(), nullptr, nullptr); });
  EXPECT_EQ(out, "");
  EXPECT_EQ(count, 0);
}

TEST(VirtualIoUtil, ANamespaceIsRequired) {
  DESIGN design;
  CUT_VIRTUAL_IO_UTIL facade(DEV_FAMILY_WYVREL);
  // The test above also passes null for the last two arguments and posts nothing, so the null
  // namespace is the only thing left here to raise the error.
  EXPECT_EQ(
      INTERNAL_ERROR_TEXT(facade.create_virtual_ios(DEV_FAMILY_WYVREL, design.netlist(), nullptr, nullptr, nullptr)),
            "cap!=0");
}

}  // namespace
