// The built program, run as a user runs it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "run_program.h"

namespace {

PROGRAM_RESULT cdb(std::vector<std::string> const& args, TEMP_DIR const& dir) {
  return run_program(korvane_cdb_path(), args, dir.path());
}

TEST(KorvaneCdb, HelpListsEveryOptionOfTheTool) {
  TEMP_DIR dir;
  auto const result = cdb({"--help"}, dir);
  EXPECT_EQ(result.status, 0);
  for (char const* name :
       {"back_annotate", "bypass_project_open_failure", "compare_fit_to_asm", "convert_partition",
        "export_design", "export_partition", "export_block", "export_pr_static_block",
        "exclude_core_blocks", "extract_metadata", "import_design", "import_partition",
        "import_block", "modular_output", "name_obfuscation", "rcf", "rcf_for_kic",
        "read_settings_files", "split_demo", "update_mif", "write_atom_file", "write_hdbx_file",
        "write_placement_constraint", "write_routing_constraint", "write_settings_files",
        "write_verilog_file"}) {
    std::string const option = std::string("  --") + name;
    auto const at = result.output.find(option);
    ASSERT_NE(at, std::string::npos) << name;
    char const after = result.output[at + option.size()];
    EXPECT_TRUE(after == '\n' || after == '=' || after == ' ') << name;
  }
  EXPECT_EQ(result.output.find("app_description"), std::string::npos);
}

TEST(KorvaneCdb, HelpListsTheLegalDemotionTypes) {
  TEMP_DIR dir;
  auto const result = cdb({"--help"}, dir);
  EXPECT_NE(result.output.find("  --back_annotate=<demotion type>\n"
                               "      Demotion types: pin_device, lc, routing, io (all but "
                               "pin_device need the INI\n"
                               "      switch vantor_allow_all_back_annotation)."),
            std::string::npos)
      << result.output;
}

// A hand-off that needs a project refuses to run its script without one.
TEST(KorvaneCdb, HandOffsWithoutAProjectRunNoScript) {
  TEMP_DIR dir;
  for (char const* option : {"--export_design", "--import_design", "--convert_partition",
                             "--export_block=b", "--import_block=b", "--back_annotate"}) {
    auto const result = cdb({option}, dir);
    EXPECT_EQ(result.status, 1) << option;
    EXPECT_EQ(result.output,
              "Error (39005): Specify a project for Compiler Database Interface (korvane_cdb)\n")
        << option;
  }
}

TEST(KorvaneCdb, NeedsTheLibraryAtLoadTime) {
  TEMP_DIR dir;
  auto const result = run_program("/usr/bin/readelf", {"-d", korvane_cdb_path()}, dir.path());
  EXPECT_NE(result.output.find("(NEEDED)             Shared library: [libatomkit.so."),
            std::string::npos)
      << result.output;
}

struct CASE {
  std::vector<std::string> args;
  int status;
  std::string line;
};

class CommandLine : public testing::TestWithParam<CASE> {};

TEST_P(CommandLine, PostsTheExpectedMessageAndStatus) {
  TEMP_DIR dir;
  auto const result = cdb(GetParam().args, dir);
  EXPECT_EQ(result.status, GetParam().status) << result.output;
  EXPECT_NE(result.output.find(GetParam().line + "\n"), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        CASE{{"proj"}, 1, "Error (39100): You must specify an option or an action to perform."},
        CASE{{"--update_mif"}, 1,
             "Error (39005): Specify a project for Compiler Database Interface (korvane_cdb)"},
        CASE{{"proj", "--read_settings_files=off"}, 0,
             "Critical Warning (16579): This option is not supported in Korvane Solen Vantor "
             "Edition (VE) software"},
        CASE{{"proj", "--read_settings_files", "OFF"}, 0,
             "Critical Warning (16579): This option is not supported in Korvane Solen Vantor "
             "Edition (VE) software"},
        CASE{{"bad$name", "--update_mif"}, 1,
             "Error (39004): Project name \"bad$name\" specified for Compiler Database Interface "
             "(korvane_cdb) contains invalid characters"},
        CASE{{"proj", "--rev=r*v", "--update_mif"}, 1,
             "Error (39006): Revision \"r*v\" specified for Compiler Database Interface "
             "(korvane_cdb) --rev option contains invalid characters"},
        CASE{{"proj", "--no_such_option"}, 2,
             "Error: Unknown option \"--no_such_option\". Run korvane_cdb --help for the list of "
             "options."},
        CASE{{"proj", "--write_atom_file"}, 2, "Error: Option --write_atom_file needs a value"},
        CASE{{"proj", "--split_demo=maybe"}, 2,
             "Error: Option --split_demo takes the value on or off, not \"maybe\""},
        CASE{{"one", "two", "--update_mif"}, 2,
             "Error: Unexpected argument \"two\": only one project can be given"}));

TEST(KorvaneCdb, RecordsPostedMessagesInTheRunsMessageFile) {
  TEMP_DIR dir;
  ASSERT_EQ(cdb({"proj"}, dir).status, 1);
  std::ifstream in(dir.path() / "proj.cdb.kmsg");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  auto const entry = nlohmann::json::parse(line);
  EXPECT_EQ(entry["type"], 0);
  EXPECT_EQ(entry["id"], 39100);
  EXPECT_EQ(entry["key"], "EKATM_NO_OPTION_SPECIFIED");
  EXPECT_EQ(entry["text"], "You must specify an option or an action to perform.");
  EXPECT_FALSE(std::getline(in, line));
}

}  // namespace
