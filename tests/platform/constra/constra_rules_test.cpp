/*
 * Rule texts are written to a temporary file, loaded into a rule space for one device and one rule
 * set, and solved through instances of a block. Data goes from the file to the space, from there
 * to an instance whose variables are set, and finally to the list of answers from the rules that
 * hold. Loading failures come back as a null space with an error text, while refused operations on
 * an instance return false and report to its callback. The tests share one rules text and one
 * loading helper, so a change to either affects most expectations here.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "constra/constra_rules.h"
#include "dev/dev_part_manager.h"
#include "temp_dir.h"

namespace {

// Both rule sets list DUS-D4 and define pm_rx_path, so a wrong choice of rule set would show as
// LOW_POWER alone. DUS-D6 is listed only in the first set, which a later test uses for a device
// that the second set does not cover.
char const RULES[] = R"(# PMA power modes
ruleset s3_default
devices DUS-D4 DUS-D6
block pm_rx_path
text prot_mode speed_grade link power_mode xcdr_deser.xcdr.requires_gt_capable_channel
int datarate_bps
rule power_mode = HIGH_PERF
rule power_mode = MID_POWER if datarate_bps <= 17400000000 and link != long_reach
rule power_mode = LOW_POWER if datarate_bps <= 11300000000 and prot_mode = basic_rx and speed_grade = e2
rule power_mode = MID_POWER if prot_mode = pcie_gen3_rx
rule xcdr_deser.xcdr.requires_gt_capable_channel = TRUE if datarate_bps > 28100000000
end
block pm_tx_path
text power_mode
rule power_mode = HIGH_PERF
end

ruleset other
devices DUS-D4
block pm_rx_path
text power_mode
rule power_mode = LOW_POWER
end
)";

DEV_DEVICE_ENUM device(char const* name) { return DEV_PART_MANAGER::get_device_enum_by_string(name); }

// The order of the members matters: path is initialised from dir, so dir has to be declared first.
// The constructor body writes under the same name that path was built from.
struct RULES_FILE {
  TEMP_DIR dir;
  std::string path = dir.file("pma.rules");
  explicit RULES_FILE(std::string const& text = RULES) { dir.write("pma.rules", text); }
};

std::unique_ptr<CONSTRA::VAR_SPACE> load(std::vector<std::string> const& files, char const* dev = "DUS-D4",
                                         std::string* error = nullptr) {
  return CONSTRA::load_rbc_rules_definitions_for_device(device(dev), nullptr, files, "s3_default", error);
}

TEST(ConstraRules, ABufferSolvesIntoThePowerModesOfTheRulesThatHoldInFileOrder) {
  RULES_FILE const file;
  CFG_TEST_VALUE const key("constra_rules_file", file.path);
  std::unique_ptr<CONSTRA::VAR_SPACE> const space = load({""});  // the INI key's file
  ASSERT_NE(space, nullptr);
  // At 10312500000 both rate limits hold, so basic_rx, e2 and sr give all three modes. Speed grade
  // e3 drops LOW_POWER and long_reach drops MID_POWER. The rate 17400000001 is one above the
  // higher limit and leaves only the unconditional rule. In the pcie_gen3_rx case MID_POWER comes
  // once from the rate rule and once from the protocol rule.
  struct CASE {
    char const* prot_mode;
    char const* speed_grade;
    char const* link;
    std::uint64_t datarate_bps;
    std::vector<std::string> power_modes;
  } const cases[] = {
      {"basic_rx", "e2", "sr", 10312500000, {"HIGH_PERF", "MID_POWER", "LOW_POWER"}},
      {"basic_rx", "e3", "sr", 10312500000, {"HIGH_PERF", "MID_POWER"}},
      {"basic_rx", "e2", "long_reach", 10312500000, {"HIGH_PERF", "LOW_POWER"}},
      {"basic_rx", "e2", "sr", 17400000001, {"HIGH_PERF"}},
      {"pcie_gen3_rx", "e2", "sr", 8000000000, {"HIGH_PERF", "MID_POWER", "MID_POWER"}},  // duplicates kept
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(std::string(c.prot_mode) + " " + c.speed_grade + " " + c.link + " " + std::to_string(c.datarate_bps));
    // A new instance for each case keeps variables set by one case from deciding the next.
    std::unique_ptr<CONSTRA::INSTANCE> const rx = space->create_instance("pm_rx_path", {});
    ASSERT_NE(rx, nullptr);
    EXPECT_TRUE(rx->set_string_var("prot_mode", c.prot_mode));
    EXPECT_TRUE(rx->set_string_var("speed_grade", c.speed_grade));
    EXPECT_TRUE(rx->set_string_var("link", c.link));
    // The third case field does not fit in 32 bits: 10312500000 is above 4294967295, so the
    // variable is set with a width of 64.
    EXPECT_TRUE(rx->set_int_var("datarate_bps", 64, c.datarate_bps));
    // Solving appends to the list. If it cleared the list first, the erase below would remove a
    // real mode and the comparison would fail.
    std::vector<std::string> modes{"kept"};
    ASSERT_TRUE(rx->solve_var("power_mode", modes));
    modes.erase(modes.begin());
    EXPECT_EQ(modes, c.power_modes);
  }
}

TEST(ConstraRules, ConditionsOnUnsetVariablesDoNotHold) {
  RULES_FILE const file;
  std::unique_ptr<CONSTRA::VAR_SPACE> const space = load({file.path});
  ASSERT_NE(space, nullptr);
  std::unique_ptr<CONSTRA::INSTANCE> const rx = space->create_instance("pm_rx_path", {});
  std::vector<std::string> answers;
  // Solving a known variable succeeds even when no rule holds; an empty list is an answer, while
  // false means that the request was refused.
  ASSERT_TRUE(rx->solve_var("xcdr_deser.xcdr.requires_gt_capable_channel", answers));
  EXPECT_TRUE(answers.empty());
  ASSERT_TRUE(rx->solve_var("power_mode", answers));
  EXPECT_EQ(answers, std::vector<std::string>{"HIGH_PERF"});
}

TEST(ConstraRules, RefusedOperationsTellTheCallback) {
  RULES_FILE const file;
  std::unique_ptr<CONSTRA::VAR_SPACE> const space = load({file.path});
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->create_instance("pm_pcs_path", {}), nullptr);
  std::vector<std::string> reasons;
  // The lambda keeps a reference to the list, so the list is declared before the instance and is
  // destroyed after it.
  std::unique_ptr<CONSTRA::INSTANCE> const rx =
      space->create_instance("pm_rx_path", [&](std::string const& reason) { reasons.push_back(reason); });
  std::vector<std::string> answers;
  EXPECT_FALSE(rx->set_string_var("datarate_bps", "1"));
  EXPECT_FALSE(rx->set_int_var("link", 64, 1));
  EXPECT_FALSE(rx->set_int_var("datarate_bps", 65, 1));
  EXPECT_FALSE(rx->solve_var("datarate_bps", answers));
  EXPECT_FALSE(rx->set_string_var("unknown", "x"));
  // Each of the five refusals reports exactly once: a text for an integer, an integer for a text,
  // a width of 65, solving an integer, and an unknown name.
  EXPECT_EQ(reasons.size(), 5u);
  EXPECT_FALSE(space->create_instance("pm_rx_path", {})->set_string_var("unknown", "x")) << "no callback to call";
}

TEST(ConstraRules, DevicesWithoutRulesAndBadFilesGiveNoRuleSpace) {
  RULES_FILE const file;
  std::string error;
  EXPECT_EQ(load({file.path}, "WYV-A5", &error), nullptr);
  EXPECT_EQ(error, "no rule set \"s3_default\" for device WYV-A5");
  EXPECT_NE(load({file.path}, "DUS-D6"), nullptr);
  // The rule set exists but does not list DUS-D6, which gives null just as a device without any
  // rules does.
  EXPECT_EQ(CONSTRA::load_rbc_rules_definitions_for_device(device("DUS-D6"), nullptr, {file.path}, "other"), nullptr);
  EXPECT_EQ(load({""}, "DUS-D4", &error), nullptr) << "no INI key";
  EXPECT_EQ(error, "no rules file: INI constra_rules_file is not set");
  EXPECT_EQ(load({file.dir.file("missing.rules")}, "DUS-D4", &error), nullptr);

  // The reason is appended to the path, giving "path:4: ..." with lines counted from 1; a missing
  // end has no line number. Several texts lack a devices line, yet the syntax error is what gets
  // reported, so it takes precedence over the search for a matching device.
  struct CASE {
    char const* text;
    char const* reason;
  } const bad[] = {
      {"block b\nend\n", ":1: \"block\" outside a rule set"},
      {"ruleset s3_default\ndevices NOPE-1\n", ":2: unknown device \"NOPE-1\""},
      {"ruleset s3_default\nblock b\ntext t\nrule t = x if t < y\nend\n", ":4: texts compare with = and != only"},
      {"ruleset s3_default\nblock b\nint n\ntext t\nrule t = x if n > -1\nend\n", ":5: \"-1\" is no unsigned number"},
      {"ruleset s3_default\nblock b\ntext t\nrule t = x if t = y or t = z\nend\n", ":4: malformed condition"},
      {"ruleset s3_default\nblock b\ntext t\n", ": block \"b\" has no end"},
  };
  for (CASE const& c : bad) {
    SCOPED_TRACE(c.text);
    RULES_FILE const broken(c.text);
    EXPECT_EQ(load({broken.path}, "DUS-D4", &error), nullptr);
    EXPECT_EQ(error, broken.path + c.reason);
  }
}

// A named pipe or a directory given as the rules file (by a caller or the INI key) is
// refused at once, not waited on.
TEST(ConstraRules, ARulesFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
  TEMP_DIR const dir;
  std::string const fifo = dir.file("pipe.rules");
  // Opening a pipe for reading normally blocks until a writer opens it, and no writer exists here,
  // so a plain open would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (std::string const& path : {fifo, dir.path().string()}) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_EQ(load({path}, "DUS-D4", &error), nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the system-dependent end of the message open.
    EXPECT_EQ(error.rfind("cannot read the rules file \"" + path + "\": ", 0), 0u) << error;
    CFG_TEST_VALUE const key("constra_rules_file", path);
    EXPECT_EQ(load({""}, "DUS-D4", &error), nullptr);
  }
}

}  // namespace
