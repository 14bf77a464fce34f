// Opening the compiled design before back-annotation and memory updates, through
// the built program on copies of the sample project.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_program.h"

namespace fs = std::filesystem;

namespace {

class SampleProject : public testing::Test {
 protected:
  TEMP_DIR dir;
  fs::path settings = dir.path() / "sample.ksf";

  void SetUp() override {
    fs::copy(fs::path(KORVANE_SOURCE_DIR) / "examples/sample", dir.path(),
             fs::copy_options::recursive);
  }
  PROGRAM_RESULT cdb(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), "sample");
    return run_program(korvane_cdb_path(), args, dir.path(), env);
  }
  void write_settings(std::string const& text) { std::ofstream(settings) << text; }
  std::string read(fs::path const& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

struct DEVICE_CASE {
  std::string family;
  std::string device;
  int status;
  std::string line;
};

class DeviceSettings : public SampleProject, public testing::WithParamInterface<DEVICE_CASE> {};

TEST_P(DeviceSettings, AreCheckedAgainstTheCompiledDesign) {
  auto const& c = GetParam();
  write_settings("FAMILY = \"" + c.family + "\"\nDEVICE = \"" + c.device + "\"\n");
  auto const result = cdb({"--update_mif"});
  EXPECT_EQ(result.status, c.status) << result.output;
  EXPECT_NE(result.output.find(c.line), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceSettings,
    testing::Values(
        DEVICE_CASE{"Kestramo GX", "AUTO", 1,
                    "Error (39009): Run Analysis and Synthesis (korvane_map) with device family "
                    "Kestramo GX specified for --family option before running Compiler Database "
                    "Interface (korvane_cdb)\n"},
        DEVICE_CASE{"Duskavel", "NOTAPART", 1,
                    "Error (39010): Device name NOTAPART specified for Analysis and Synthesis "
                    "(korvane_map) --part option is invalid\n"},
        DEVICE_CASE{"Duskavel", "auto", 0, "Info (39024): Processed the following Memory"},
        DEVICE_CASE{"Duskavel", "DUS-D4-F484-C6", 0, "Info (39024)"}));

TEST_F(SampleProject, NoActionOpensNothing) {
  fs::remove_all(dir.path() / "db");
  auto const result = cdb({"--read_settings_files=off"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Critical Warning (16579)"), std::string::npos);
}

TEST_F(SampleProject, ADesignNeverCompiledIsReported) {
  fs::remove_all(dir.path() / "db");
  auto const result = cdb({"--update_mif"});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.output.find("Error (39003): Run Analysis and Synthesis with the revision "
                               "sample given to --rev first"),
            std::string::npos)
      << result.output;
}

TEST_F(SampleProject, AnUnreadableDesignGivesAClearError) {
  fs::path design;
  for (auto const& entry : fs::directory_iterator(dir.path() / "db"))
    if (entry.path().extension() == ".kdb") design = entry.path();
  ASSERT_FALSE(design.empty());
  std::string const text = read(design);
  std::ofstream(design, std::ios::trunc) << text.substr(0, text.size() / 2);
  auto const result = cdb({"--back_annotate=pin_device"});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.output.find(design.filename().string()), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Internal Error"), std::string::npos) << result.output;
}

TEST_F(SampleProject, PinBackAnnotationWritesLocationsOnceAndForAll) {
  auto const first = cdb({"--back_annotate=pin_device"});
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("Info (39020): Successfully back-annotated assignments using "
                              "demotion type pin_device\n"),
            std::string::npos);
  std::string const annotated = read(settings);
  EXPECT_NE(annotated.find("LOCATION = \"PIN_"), std::string::npos) << annotated;
  EXPECT_EQ(cdb({"--back_annotate=pin_device"}).status, 0);
  EXPECT_EQ(read(settings), annotated);
}

TEST_F(SampleProject, OtherDemotionTypesAreRefusedInThisEdition) {
  std::string const before = read(settings);
  auto const lc = cdb({"--back_annotate=lc"});
  EXPECT_EQ(lc.status, 0);
  EXPECT_NE(lc.output.find("Critical Warning (18414): Only the the pin_device back annotation "
                           "mode is supported in the Korvane Solen Vantor Edition (VE) software\n"),
            std::string::npos)
      << lc.output;
  auto const upper = cdb({"--back_annotate=PIN_DEVICE"});
  EXPECT_EQ(upper.status, 1);
  EXPECT_NE(upper.output.find("Error (39011): Demotion type PIN_DEVICE specified"),
            std::string::npos);
  EXPECT_EQ(read(settings), before);
}

TEST_F(SampleProject, ReadOnlySettingsAreRefusedByTheirModeBits) {
  std::string const before = read(settings);
  chmod(settings.c_str(), 0444);
  auto const result = cdb({"--back_annotate=pin_device"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("Error (39013): Can't run Compiler Database Interface with the "
                               "--back_annotate option when the project setting files are "
                               "read-only\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(read(settings), before);
}

// Under the switch, a constraints file name alone asks for a routing run.
TEST_F(SampleProject, RoutingRunWritesTheConstraintsFileBesideTheProject) {
  std::ofstream(dir.path() / "on.ini") << "vantor_allow_all_back_annotation = on\n";
  auto const routed =
      cdb({"--rcf=out.rcf"}, {"KORVANE_INI=" + (dir.path() / "on.ini").string()});
  EXPECT_EQ(routed.status, 0) << routed.output;
  EXPECT_TRUE(fs::exists(dir.path() / "out.rcf")) << routed.output;
  EXPECT_NE(routed.output.find("Info (39014): Generated Routing Constraints File out.rcf\n"),
            std::string::npos)
      << routed.output;
}

}  // namespace

namespace {

TEST_F(SampleProject, ScriptsLoadTheDesignAndUpdateItsMemories) {
  std::ofstream(dir.path() / "update.tcl")
      << "package require ::korvane::database_manager\n"
         "namespace import ::korvane::database_manager::*\n"
         "::korvane::load_design sample\n"
         "puts \"compatible [is_database_compatible db/sample.db_info]\"\n"
         "update_mif\n";
  auto const result = run_program(korvane_cdb_path(), {"-t", "update.tcl"}, dir.path());
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("compatible 1\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("    Info (39025): Processed Memory Initialization File "
                               "sample_ram.mif\n"),
            std::string::npos)
      << result.output;
}

TEST_F(SampleProject, ScriptLoadOfAMissingProjectFails) {
  std::ofstream(dir.path() / "load.tcl") << "::korvane::load_design nowhere/none\n";
  auto const result = run_program(korvane_cdb_path(), {"-t", "load.tcl"}, dir.path());
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.output.find("Can't open project nowhere/none"), std::string::npos)
      << result.output;
}

}  // namespace

namespace {

TEST_F(SampleProject, AScriptHandOffEndsTheRunWithTheScriptsResult) {
  auto const result = cdb({"--export_block=rom", "--rev=sample"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(fs::exists(dir.path() / "rom.kblk")) << result.output;
  EXPECT_EQ(result.output.find("16579"), std::string::npos) << result.output;
}

}  // namespace

namespace {

// The sample recompiled, as far as its files say, for a family without routing
// constraints files.
void move_to_family_without_rcf(fs::path const& dir) {
  for (fs::path const file : {dir / "db/sample.final.kdb", dir / "sample.ksf"}) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    for (auto [from, to] : {std::pair{std::string("\"Duskavel\""), std::string("\"Freyamo\"")},
                            std::pair{std::string("DUS-D4-F484-C6"), std::string("FRE-F1-U484-C7")}})
      for (auto at = content.find(from); at != std::string::npos; at = content.find(from, at))
        content.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << content;
  }
}

TEST_F(SampleProject, RoutingOnAFamilyWithoutConstraintsFilesWarnsAndStillSaves) {
  move_to_family_without_rcf(dir.path());
  std::ofstream(dir.path() / "on.ini") << "vantor_allow_all_back_annotation = on\n";
  auto const result = cdb({"--back_annotate=routing", "--rcf=out.rcf"},
                          {"KORVANE_INI=" + (dir.path() / "on.ini").string()});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Warning (39012): Can't generate Routing Constraints File -- "
                               "Compiler Database Interface (korvane_cdb) --back_annotate=routing "
                               "option is not supported for Freyamo device family."),
            std::string::npos)
      << result.output;
  EXPECT_FALSE(fs::exists(dir.path() / "out.rcf"));
  EXPECT_NE(read(settings).find("LOCATION = \"PIN_A1\" -to \"clk\""), std::string::npos);
}

TEST_F(SampleProject, AnUnsupportedFamilySettingIsReported) {
  write_settings("FAMILY = \"Nonesuch\"\nDEVICE = \"AUTO\"\n");
  auto const result = cdb({"--update_mif"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("Error (39009): Run Analysis and Synthesis (korvane_map) with "
                               "device family Nonesuch specified"),
            std::string::npos)
      << result.output;
}

}  // namespace
