// The family rules tying VCCL and VCCA_PLL to the core voltage.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "current_device.h"
#include "cut_extra_voltage_validation_rules_sys.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"

namespace {

// One rail voltage set against one core voltage, both in millivolts, with the expected verdict.
struct RAIL {
  DEV_POWER_SUPPLY_ENUM supply;
  DEV_POWER_REGION_ENUM region;
  int voltage_mv;
  int core_voltage_mv;
  bool valid;
};

// In the main region VCCL has to equal the core voltage, so 800 against 850 fails. VCCA_PLL goes
// with the core at 950 but needs 900 when the core is at 800. The last three rows repeat
// mismatches on another region or supply, where they pass.
RAIL const k_rails[] = {
    {DEV_POWER_SUPPLY_VCCL, DEV_POWER_REGION_MAIN, 850, 850, true},
    {DEV_POWER_SUPPLY_VCCL, DEV_POWER_REGION_MAIN, 800, 850, false},
    {DEV_POWER_SUPPLY_VCCA_PLL, DEV_POWER_REGION_MAIN, 950, 950, true},
    {DEV_POWER_SUPPLY_VCCA_PLL, DEV_POWER_REGION_MAIN, 900, 950, false},
    {DEV_POWER_SUPPLY_VCCA_PLL, DEV_POWER_REGION_MAIN, 900, 800, true},
    {DEV_POWER_SUPPLY_VCCA_PLL, DEV_POWER_REGION_MAIN, 950, 800, false},
    {DEV_POWER_SUPPLY_VCCA_PLL, DEV_POWER_REGION_LEFT, 950, 800, true},  // only region 0 is bound
    {DEV_POWER_SUPPLY_VCCL, DEV_POWER_REGION_RIGHT, 800, 850, true},
    {DEV_POWER_SUPPLY_VCCER, DEV_POWER_REGION_MAIN, 800, 850, true},
};

// The voltages come in as text already formatted, such as 0.80V for 800 mV, because the message
// shows volts with two decimals.
std::string wrt_core(char const* voltage, char const* rail, char const* core) {
  return fmt::format("Error (16717): Supply voltage {} set to the '{}' power rail is illegal with respect to core "
                     "voltage {}. Change the supply voltage to a legal value. Refer to the Pin Connection Guidelines "
                     "for the target device family for legal values.\n",
                     voltage, rail, core);
}

TEST(CutExtraVoltageRules, TheRuleTableHoldsOnAnyDevice) {
  CURRENT_DEVICE const wyvrel;
  for (RAIL const& r : k_rails)
    EXPECT_EQ(stdout_of([&] {
                // This check only returns a verdict: the captured output must be empty for the bad
                // rows too. A failure of the inner expectation is printed into the capture, so it
                // shows up in the outer comparison as well.
                EXPECT_EQ(CUT_EXTRA_VOLTAGE_VALIDATION_RULES::is_duskavel_voltage_valid_wrt_core_voltage(
                              r.supply, r.region, r.voltage_mv, r.core_voltage_mv),
                          r.valid)
                    << r.supply << " " << r.voltage_mv << " " << r.core_voltage_mv;
              }),
              "");
}

TEST(CutExtraVoltageRules, DuskavelFamiliesPostEachBadRail) {
  // Both parts must follow the same table. The device is made anew for each part and lasts for one
  // pass of the loop.
  for (char const* part : {"DUS-D4-F484-C6", "OMB-X2-F780-C6"}) {
    CURRENT_DEVICE const device(part);
    for (RAIL const& r : k_rails) {
      std::string const output = stdout_of([&] {
        EXPECT_EQ(CUT_EXTRA_VOLTAGE_VALIDATION_RULES::is_voltage_valid_wrt_core_voltage(
                      r.supply, "rail", r.region, r.voltage_mv, r.core_voltage_mv),
                  r.valid);
      });
      // A message must appear exactly when the verdict is false, so a silent refusal fails here,
      // and so does a complaint about a good rail.
      EXPECT_EQ(output.empty(), r.valid) << part << " " << r.supply << " " << r.voltage_mv;
    }
  }
  // The loop above checks only whether something is printed; this checks the wording, with the
  // caller's rail name inside the quotes.
  CURRENT_DEVICE const duskavel("DUS-D4-F484-C6");
  EXPECT_EQ(stdout_of([] {
              CUT_EXTRA_VOLTAGE_VALIDATION_RULES::is_voltage_valid_wrt_core_voltage(
                  DEV_POWER_SUPPLY_VCCL, "VCCL (core logic)", DEV_POWER_REGION_MAIN, 800, 850);
            }),
            wrt_core("0.80V", "VCCL (core logic)", "0.85V"));
}

TEST(CutExtraVoltageRules, OtherFamiliesAreNeverBound) {
  CURRENT_DEVICE const wyvrel;
  EXPECT_EQ(stdout_of([] {
              // The same 800 against 850 is refused on a Duskavel part, so the pass here comes
              // from the family and not from the values.
              EXPECT_TRUE(CUT_EXTRA_VOLTAGE_VALIDATION_RULES::is_voltage_valid_wrt_core_voltage(
                  DEV_POWER_SUPPLY_VCCL, "VCCL", DEV_POWER_REGION_MAIN, 800, 850));
            }),
            "");
  // The family is taken from the current device, so without one the call ends in an internal error
  // instead of passing the rail.
  DMGR_UTILITY::destroy_device();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_EXTRA_VOLTAGE_VALIDATION_RULES::is_voltage_valid_wrt_core_voltage(
                DEV_POWER_SUPPLY_VCCL, "VCCL", DEV_POWER_REGION_MAIN, 800, 850)),
            "device");
}

}  // namespace
