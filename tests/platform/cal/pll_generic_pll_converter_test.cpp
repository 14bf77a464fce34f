/*
 * Checks the converter that picks a VCO frequency for an I/O PLL atom and then fills in its
 * registers. The main test converts one atom and compares every register with what the calculators
 * answer for a twin atom with the same frequencies. The others cover the ways to get no result: an
 * unsupported family or atom type, frequencies with no common VCO, and missing device limits. The
 * call log and the switch for failing limits are shared beyond a single test, so they are reset
 * around their use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cal/cal_call_counts.h"
#include "cal/cal_pll_calculator.h"
#include "cal/cal_pll_settings.h"
#include "cal/pll_generic_pll_converter.h"
#include "cga/cga_interface.h"
#include "netlist_builder.h"
#include "rbc/rbc_device_utility.h"

namespace {

// Returns void because a fatal ASSERT needs that. A failure leaves this helper but not the calling
// test.
void set_megahertz(CDB_ATOM_NODE* atom, CGA_TIME_DATA_ENUM id, double megahertz) {
  ASSERT_TRUE(cga_current_interface()->set_time_data(atom, id, CGA_TIME_VALUE{megahertz, ACF_TIME_UNIT_MHZ}));
}

// Reference 100 MHz, output 0 at 100 MHz and output 1 at 25 MHz.
CDB_ATOM_NODE* two_output_iopll(NETLIST_BUILDER& build, char const* name) {
  CDB_ATOM_NODE* const iopll = build.atom(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, name);
  set_megahertz(iopll, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, 100);
  set_megahertz(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_0, 100);
  set_megahertz(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_1, 25);
  return iopll;
}

// A register value as the store reads it, -1 when it cannot be read.
int register_value(CDB_ATOM_NODE const* atom, CAL_PLL_SETTING const& row) {
  CGA_INTERFACE const* const store = cga_current_interface();
  bool flag = false;
  int value = -1;
  switch (row.kind) {
    case CGA_KIND_BOOL:
      return store->get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(row.param_id), &flag) ? flag : -1;
    case CGA_KIND_INT: return store->get_int_data(atom, static_cast<CGA_INT_DATA_ENUM>(row.param_id), &value) ? value : -1;
    // Everything that is neither a flag nor an integer is read as an enumeration. That suits the
    // I/O PLL rows, which hold only these three kinds.
    default: return store->get_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(row.param_id), &value) ? value : -1;
  }
}

TEST(PllGenericPllConverter, ServesTheIopllOfTwoFamiliesOnly) {
  EXPECT_NE(PLL_GENERIC_PLL_CONVERTER::create(DEV_FAMILY_DUSKAVEL, CDB_ATOM_DUSKAVEL_IOPLL_ENUM, DEV_SPEED_INVALID),
            nullptr);
  // The second family uses the same atom type as the first; the family below is refused with that
  // very type, so both arguments take part in the choice.
  EXPECT_NE(PLL_GENERIC_PLL_CONVERTER::create(DEV_FAMILY_OMBRISK10GX, CDB_ATOM_DUSKAVEL_IOPLL_ENUM, DEV_SPEED_INVALID),
            nullptr);
  EXPECT_EQ(PLL_GENERIC_PLL_CONVERTER::create(DEV_FAMILY_WYVREL, CDB_ATOM_DUSKAVEL_IOPLL_ENUM, DEV_SPEED_INVALID),
            nullptr);
  EXPECT_EQ(PLL_GENERIC_PLL_CONVERTER::create(DEV_FAMILY_DUSKAVEL, CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM, DEV_SPEED_INVALID),
            nullptr);
}

TEST(PllGenericPllConverter, WritesTheVcoThenEveryRegisterAsTheCalculatorsAnswer) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE* const converted = two_output_iopll(build, "converted");
  CDB_ATOM_NODE* const by_rows = two_output_iopll(build, "by_rows");
  CDB_ATOM_NODE* const master = build.atom(CDB_ATOM_VELTRONAV_PLL_ENUM, "master");
  auto const converter =
      PLL_GENERIC_PLL_CONVERTER::create(DEV_FAMILY_DUSKAVEL, CDB_ATOM_DUSKAVEL_IOPLL_ENUM, DEV_SPEED_INVALID);
  cal_reset_call_counts();
  ASSERT_TRUE(converter->convert(master, converted));
  // The conversion appears as a single entry, so the calculations inside it are not logged as
  // calls of the calculator entry points.
  EXPECT_EQ(cal_get_call_log(), std::vector<std::string>{"PLL_GENERIC_PLL_CONVERTER::convert"});

  CGA_TIME_VALUE vco;
  ASSERT_TRUE(cga_current_interface()->get_time_data(converted, CGA_TIME_VCO_FREQUENCY, &vco));
  // 100, 100 and 25 MHz share the multiples of 100, and 600 is the lowest within the range.
  EXPECT_EQ(BIG_TIME(vco), BIG_TIME(600, ACF_TIME_UNIT_MHZ));

  // The same VCO on the other atom, then its rows asked of the calculators one by one:
  // each register holds the first value its calculator gives, or else is untouched.
  set_megahertz(by_rows, CGA_TIME_VCO_FREQUENCY, 600);
  // Nothing is written to by_rows in this loop, so its registers stay as they were set up and
  // serve as the expected value wherever a calculator has no answer.
  for (CAL_PLL_SETTING const& row : cal_pll_settings_of(CAL_PLL_BLOCK::IOPLL)) {
    std::vector<int> const values = cal_pll_call_entry_point(row, CAL_PLL_REGISTER_MODE, by_rows);
    int const expected = values.empty() ? register_value(by_rows, row) : values.front();
    EXPECT_EQ(register_value(converted, row), expected) << row.parameter_text;
  }
  EXPECT_EQ(cal_get_call_count("PLL_GENERIC_PLL_CONVERTER::convert"), 1);
  // This one call comes from the loop above, not from the conversion.
  EXPECT_EQ(cal_get_call_count("cal_get_iopll_pll_c_counter_1_high_duskavel_pll_config_legal_values"), 1);
  int written = 0;
  ASSERT_TRUE(cga_current_interface()->get_int_data(converted, CGA_INT_PLL_C_COUNTER_1_HIGH, &written));
  // 600 / 25 = 24 is the divider of output 1, and its high half is 12.
  EXPECT_EQ(written, 12);
}

TEST(PllGenericPllConverter, WritesNothingWithoutAVco) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE* const iopll = two_output_iopll(build, "iopll");
  // With the 100 MHz reference, 7 and 11 first meet at 7700 MHz, which is above the range.
  set_megahertz(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_0, 7);
  set_megahertz(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_1, 11);
  auto const converter =
      PLL_GENERIC_PLL_CONVERTER::create(DEV_FAMILY_DUSKAVEL, CDB_ATOM_DUSKAVEL_IOPLL_ENUM, DEV_SPEED_INVALID);
  EXPECT_FALSE(converter->convert(nullptr, iopll));
  CGA_TIME_VALUE vco;
  bool enabled = false;
  // A VCO that is absent, invalid or zero counts as not written, so the check does not depend on
  // how the store reports an unset value.
  EXPECT_FALSE(cga_current_interface()->get_time_data(iopll, CGA_TIME_VCO_FREQUENCY, &vco) &&
               BIG_TIME(vco).is_valid() && BIG_TIME(vco) != BIG_TIME(0, ACF_TIME_UNIT_MHZ));
  EXPECT_FALSE(cga_current_interface()->get_bool_data(iopll, CGA_BOOL_PLL_ENABLE, &enabled) && enabled);
}

TEST(PllGenericPllConverter, FindsNoVcoWithoutTheDevicesLimits) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE* const iopll = two_output_iopll(build, "iopll");
  auto const converter =
      PLL_GENERIC_PLL_CONVERTER::create(DEV_FAMILY_OMBRISK10GX, CDB_ATOM_DUSKAVEL_IOPLL_ENUM, DEV_SPEED_INVALID);
  // The converter already exists when the limits start to fail, so the failure has to show in
  // convert itself.
  pll_set_device_limits_failing_for_test(true);
  EXPECT_FALSE(converter->convert(nullptr, iopll));
  pll_set_device_limits_failing_for_test(false);
  // The same converter and atom succeed once the limits are back, so a failed conversion leaves
  // nothing behind that blocks the next one.
  EXPECT_TRUE(converter->convert(nullptr, iopll));
}

}  // namespace
