// Configuring a PLL for a target type: the trial computation, the usage check, the
// summary of a computation and the user-assignment step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "cut_msgs.h"
#include "cut_pll_computation_util_sys.h"
#include "dev/dev_family_manager.h"
#include "msg/msg_system.h"
#include "pll_check_fixture.h"
#include "pll_fake_queries.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

// Joins the gtest fixture with the shared PLL one, which supplies the pll, impl and msgr that the
// tests use without declaring them. The base classes are built before the constructor body, so
// msg_initialize() runs after that setup.
class PllTargetType : public testing::Test, public PLL_CHECK_FIXTURE {
 protected:
  PllTargetType() { msg_initialize(); }
  // Nests a stdout capture inside a stderr capture and returns the stdout text followed by the
  // stderr text. The order between the two streams is lost, so callers can only search the result
  // for fragments.
  std::string both_of(std::function<void()> const& statement) {
    testing::internal::CaptureStderr();
    std::string const out = stdout_of(statement);
    return out + testing::internal::GetCapturedStderr();
  }
};

TEST_F(PllTargetType, TargetMustBeAConcreteTypeBeforeAnyFixUp) {
  PLL_FAKE_QUERIES& fake = PLL_FAKE_QUERIES::install(impl);
  fake.type = CDB_PLL_TYPE_AUTO;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.can_be_configured_as(pll, CDB_PLL_TYPE_AUTO)), "target_type != CDB_PLL_TYPE_AUTO");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.can_be_configured_as(pll, CDB_PLL_TYPE_INVALID)),
            "target_type != CDB_PLL_TYPE_INVALID");
  // An empty written_type shows that the rejection came before any type was written to the PLL.
  EXPECT_FALSE(fake.written_type.has_value());
}

TEST_F(PllTargetType, TrialComputationWritesOnlyToTheDebugChannel) {
  CUT_PLL_COMPUTATION_UTIL facade(DEV_FAMILY_WYVREL);
  std::string const quiet = stdout_of([&] { EXPECT_FALSE(facade.can_be_configured_as(pll, CDB_PLL_TYPE_ENHANCED)); });
  EXPECT_EQ(quiet.find("Error"), std::string::npos) << quiet;
  // Debug output stays on from here to the end of the test, so the quiet run has to come first.
  CUT_DEBUG_OUTPUT debug;
  std::string const out = both_of([&] { EXPECT_FALSE(facade.can_be_configured_as(pll, CDB_PLL_TYPE_FAST)); });
  EXPECT_NE(out.find("PLL_COMP"), std::string::npos) << out;
  EXPECT_NE(out.find("Can't implement PLL \"pll\" as"), std::string::npos) << out;
}

TEST_F(PllTargetType, UsageAgainstTheTargetType) {
  PLL_FAKE_QUERIES& fake = PLL_FAKE_QUERIES::install(impl);
  // One row is one PLL: its current type, how it is used, the target asked about, and the expected
  // answer with its number of messages. A use that conflicts only with the target is refused
  // silently, as for FAST with hssi asked about as ENHANCED. A use that conflicts with the current
  // type costs one error whatever the target, as for ENHANCED with hssi.
  struct CASE {
    CDB_PLL_TYPE_ENUM current;
    bool hssi, enhanced;
    CDB_PLL_TYPE_ENUM target;
    bool answer;
    int errors;
  } const cases[] = {
      {CDB_PLL_TYPE_AUTO, true, true, CDB_PLL_TYPE_ENHANCED, true, 0},
      {CDB_PLL_TYPE_AUTO, false, false, CDB_PLL_TYPE_FAST, true, 0},
      {CDB_PLL_TYPE_FAST, true, false, CDB_PLL_TYPE_FAST, true, 0},
      {CDB_PLL_TYPE_FAST, true, false, CDB_PLL_TYPE_ENHANCED, false, 0},
      {CDB_PLL_TYPE_ENHANCED, true, false, CDB_PLL_TYPE_ENHANCED, false, 1},
      {CDB_PLL_TYPE_ENHANCED, true, false, CDB_PLL_TYPE_FAST, false, 1},
      {CDB_PLL_TYPE_ENHANCED, false, true, CDB_PLL_TYPE_ENHANCED, true, 0},
  };
  for (CASE const& c : cases) {
    fake.type = c.current;
    fake.hssi = c.hssi;
    fake.enhanced = c.enhanced;
    EXPECT_EQ(impl.can_be_used_as_type(pll, c.target, &msgr), c.answer) << c.current << " as " << c.target;
    // The last three rows expect 1, 1 and 0 messages, which holds only if texts() returns what the
    // current row posted and not the messages of earlier rows.
    std::vector<std::string> const found = texts();
    EXPECT_EQ(static_cast<int>(found.size()), c.errors) << c.current << " as " << c.target;
    if (c.errors) {
      EXPECT_NE(found[0].find("Can't implement PLL \"pll\" of type"), std::string::npos) << found[0];
    }
  }
}

TEST_F(PllTargetType, NoConfigurationClearsTheFlagAndFails) {
  PLL_FAKE_QUERIES& fake = PLL_FAKE_QUERIES::install(impl);
  // The value 9 is accepted as a configuration type, so the failure comes from finding no
  // configuration for it and not from the type check.
  auto const no_description = static_cast<CDB_PLL_TYPE_ENUM>(9);
  fake.type = no_description;
  // Starts as true so that the false expected below can only have been written by the call.
  bool found = true;
  EXPECT_FALSE(impl.calculate_real_parameters_for_target_type(pll, no_description, &msgr, &found));
  EXPECT_FALSE(found);
  std::vector<FINDING> const summary = findings();
  ASSERT_FALSE(summary.empty());
  EXPECT_EQ(summary[0].type, MSG_POST_TYPE(0));
  EXPECT_NE(summary[0].text.find("Can't implement PLL \"pll\" as"), std::string::npos) << summary[0].text;
}

// With 1440 steps to a full turn, one degree is 4 steps. So 2 steps are 0.5 degrees and round to
// 1, -2 steps round to -1, 1 step is 0.25 and gives 0, and 360 steps give 90.
TEST_F(PllTargetType, PhaseInDegreesRoundsHalfAwayFromZero) {
  EXPECT_EQ(cut_pll_phase_in_degrees(2, 1440), 1);
  EXPECT_EQ(cut_pll_phase_in_degrees(-2, 1440), -1);
  EXPECT_EQ(cut_pll_phase_in_degrees(1, 1440), 0);
  EXPECT_EQ(cut_pll_phase_in_degrees(360, 1440), 90);
}

TEST_F(PllTargetType, UserAssignmentsOnlyForPlls) {
  CUT_PLL_COMPUTATION_UTIL facade(DEV_FAMILY_WYVREL);
  CDB_ATOM_NODE* ff = atom(CDB_ATOM_WYVREL_FF_ENUM, "ff");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.process_user_asg(ff, nullptr)), "This atom is not a pll !");
}

// Without trait 127 and without scan reconfiguration, only the INI switches ask for the file.
TEST_F(PllTargetType, FinalStepWritesTheScanChainFileOnlyWhenAlwaysAndNotSkipped) {
  // Guards the premise of the table below: a family with this trait would stop the test here.
  ASSERT_FALSE(DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_WYVREL, DEV_FAMILY_TRAIT_WRITES_PLL_SCAN_CHAIN_FILE));
  // Has to run before the fake queries are installed, because they are what gives the PLL a known
  // type.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.do_final_configuration_processing(pll, nullptr)), "Unknown PLL type");
  PLL_FAKE_QUERIES::install(impl).type = CDB_PLL_TYPE_ENHANCED;
  CDB_ATOM_OTERM* clk = out(pll, CLK);
  clk->set_instance_name(names().get_root()->create_child("c0"));
  pll->set_primary_oterm(clk);
  struct CASE {
    char const* always;
    char const* skip;
    bool written;
  } const cases[] = {{"on", "off", true}, {"off", "off", false}, {"on", "on", false}, {"off", "on", false}};
  for (CASE const& c : cases) {
    // A fresh directory for each row keeps the file written by the first row from being found by
    // the later ones. It is declared before in_dir, so it is destroyed after it.
    TEMP_DIR dir;
    CURRENT_DIRECTORY in_dir(dir.path());
    CFG_TEST_VALUE const always("pll_always_write_scan_mif_file", c.always);
    CFG_TEST_VALUE const skip("pll_skip_write_scan_mif_file", c.skip);
    stdout_of([&] { impl.do_final_configuration_processing(pll, nullptr); });
    EXPECT_EQ(std::filesystem::exists(dir.path() / "pll_c0.mif"), c.written) << c.always << " " << c.skip;
  }
}

}  // namespace
