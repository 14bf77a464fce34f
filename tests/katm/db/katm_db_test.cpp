// Opening the compiled design before back-annotation and memory updates, through
// the built program on copies of the sample project.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "run_program.h"

namespace fs = std::filesystem;

namespace {

// Runs the built program on a temporary copy of the sample project and checks its exit status, its
// output and the files it leaves. Each test gets its own copy, so it may delete, cut or rewrite
// files freely. The program starts in that directory, which is why expected messages hold relative
// paths. Later fixtures build on this one: one renames the revision so that it differs from the
// project, and two more break that project's files or its compiled design, case by case.
class SampleProject : public testing::Test {
 protected:
  TEMP_DIR dir;
  // Built from dir, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  fs::path settings = dir.path() / "sample.ksf";

  void SetUp() override {
    fs::copy(fs::path(KORVANE_SOURCE_DIR) / "examples/sample", dir.path(),
             fs::copy_options::recursive);
  }
  // Puts the project name ahead of the options, so callers pass options only. Each entry of env is
  // a NAME=value text for the program's environment.
  PROGRAM_RESULT cdb(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), "sample");
    return run_program(korvane_cdb_path(), args, dir.path(), env);
  }
  // Replaces the whole settings file. The unnamed stream is closed at the end of the statement, so
  // the text is on disk before the program is started.
  void write_settings(std::string const& text) { std::ofstream(settings) << text; }
  // Runs the text as the script of `korvane_cdb -t`.
  PROGRAM_RESULT run_script(std::string const& text) {
    // No project is named on the command line, so a script has to load its design itself. The
    // script file lies in the project directory, and relative names in the script start there.
    std::ofstream(dir.path() / "script.tcl") << text;
    return run_program(korvane_cdb_path(), {"-t", "script.tcl"}, dir.path());
  }
  std::string read(fs::path const& path) { return read_file_text(path); }
};

// One pair of settings with the exit status it must give. The line is searched for anywhere in the
// output, so a fragment such as "Info (39024)" is enough.
struct DEVICE_CASE {
  std::string family;
  std::string device;
  int status;
  std::string line;
};

class DeviceSettings : public SampleProject, public testing::WithParamInterface<DEVICE_CASE> {};

TEST_P(DeviceSettings, AreCheckedAgainstTheCompiledDesign) {
  auto const& c = GetParam();
  // Only the settings change; the compiled design stays that of the sample. This is how the two
  // come to disagree.
  write_settings("FAMILY = \"" + c.family + "\"\nDEVICE = \"" + c.device + "\"\n");
  auto const result = cdb({"--update_mif"});
  EXPECT_EQ(result.status, c.status) << result.output;
  EXPECT_NE(result.output.find(c.line), std::string::npos) << result.output;
}

// The design was compiled for Duskavel, so another family fails even with an automatic device, and
// a device name that is no part fails on its own error. Lower-case "auto" is accepted like "AUTO",
// and so is the exact part the design was compiled for.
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
  // Without the database a run that opened the design would fail, as the next test shows. Status 0
  // therefore proves that it was not opened.
  fs::remove_all(dir.path() / "db");
  // This option sets a flag but asks for no action, so the run ends with a warning and still
  // succeeds.
  auto const result = cdb({"--read_settings_files=off"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Critical Warning (16579)"), std::string::npos);
}

TEST_F(SampleProject, ADesignNeverCompiledIsReported) {
  fs::remove_all(dir.path() / "db");
  auto const result = cdb({"--update_mif"});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.output.find("Error (39003): Run Analysis and Synthesis with revision sample "
                               "first\n"),
            std::string::npos)
      << result.output;
}

// A snapshot list that cannot be read is its own fault, not a design never compiled.
TEST_F(SampleProject, ASnapshotListThatIsNoFileIsSaidToBeSo) {
  fs::path const list = dir.path() / "db/sample.snapshots";
  // The make function is called inside the loop, once the previous case's entry is gone, since
  // each case creates something under the same name.
  struct CASE {
    char const* what;
    std::function<void()> make;
    char const* fault;
  };
  CASE const cases[] = {
      {"named pipe", [&] { ASSERT_EQ(::mkfifo(list.c_str(), 0644), 0); }, "db/sample.snapshots: not a regular file\n"},
      {"directory", [&] { fs::create_directory(list); }, "db/sample.snapshots: is a directory\n"},
      {"device", [&] { fs::create_symlink("/dev/zero", list); }, "db/sample.snapshots: not a regular file\n"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // For the symbolic link this removes the link itself and not the device it points to.
    fs::remove_all(list);
    c.make();
    // Opening a named pipe for reading waits until someone writes to it. The program has to check
    // the kind of file first, or this run would hang instead of failing.
    auto const result = cdb({"--update_mif"});
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find(c.fault), std::string::npos) << result.output;
    // 39003 is the error for a design that was never compiled; here it would send the user after
    // the wrong cause.
    EXPECT_EQ(result.output.find("39003"), std::string::npos) << result.output;
  }
}

// The run's message file is written only when it is a regular file of its own.
TEST_F(SampleProject, AMessageFileThatIsANamedPipeOrALinkIsNotWritten) {
  fs::path const messages = dir.path() / "sample.cdb.kmsg";
  fs::path const outside = dir.path() / "outside.txt";
  std::ofstream(outside) << "kept\n";
  // The pipe has no reader, so a program that simply opened it for writing would wait forever.
  ASSERT_EQ(::mkfifo(messages.c_str(), 0644), 0);
  auto const piped = cdb({"--update_mif"});
  // Trouble with the message file is reported but does not fail the run: the memory update itself
  // went through.
  EXPECT_EQ(piped.status, 0) << piped.output;
  EXPECT_NE(piped.output.find("Cannot write the message file \"sample.cdb.kmsg\": it is a named pipe"),
            std::string::npos)
      << piped.output;
  // The pipe must go first, because a link can't be created under a name that is taken.
  fs::remove(messages);
  fs::create_symlink(outside, messages);
  auto const linked = cdb({"--update_mif"});
  EXPECT_EQ(linked.status, 0) << linked.output;
  // Writing through the link would have replaced this text, so finding it unchanged shows that the
  // link was not followed.
  EXPECT_EQ(read(outside), "kept\n");
}

TEST_F(SampleProject, AnUnreadableDesignGivesAClearError) {
  fs::path design;
  // Finds the design by its extension, so the test does not depend on its name. The assertion
  // below stops the test if there was none, before an empty path is used.
  for (auto const& entry : fs::directory_iterator(dir.path() / "db"))
    if (entry.path().extension() == ".kdb") design = entry.path();
  ASSERT_FALSE(design.empty());
  // The text must be read before the next line opens the file, because opening with trunc empties
  // it.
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
  // The second run must leave the file byte for byte as it was: a location already written is
  // neither repeated nor moved.
  EXPECT_EQ(read(settings), annotated);
}

TEST_F(SampleProject, OtherDemotionTypesAreRefusedInThisEdition) {
  std::string const before = read(settings);
  // A known type that this edition does not offer is only a critical warning with status 0, and
  // nothing is written.
  auto const lc = cdb({"--back_annotate=lc"});
  EXPECT_EQ(lc.status, 0);
  EXPECT_NE(lc.output.find("Critical Warning (18414): Only the the pin_device back annotation "
                           "mode is supported in the Korvane Solen Vantor Edition (VE) software\n"),
            std::string::npos)
      << lc.output;
  // Demotion types are matched by exact case, unlike the on and off values of other options. The
  // upper-case name is unknown and ends the run with status 1.
  auto const upper = cdb({"--back_annotate=PIN_DEVICE"});
  EXPECT_EQ(upper.status, 1);
  EXPECT_NE(upper.output.find("Error (39011): Demotion type PIN_DEVICE specified"),
            std::string::npos);
  EXPECT_EQ(read(settings), before);
}

TEST_F(SampleProject, ReadOnlySettingsAreRefusedByTheirModeBits) {
  std::string const before = read(settings);
  // The program has to look at the mode bits and not merely try to open the file: a superuser can
  // write to a file of mode 0444, and the test must give the same result then.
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
  // The switch reaches the program through a settings file named in its environment. Without it,
  // types other than pin_device are refused, as tested above.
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
  // The unqualified calls work only because of the namespace import. The design must be loaded
  // before update_mif, which works on the design in memory.
  auto const result = run_script(
      "package require ::korvane::database_manager\n"
      "namespace import ::korvane::database_manager::*\n"
      "::korvane::load_design sample\n"
      "puts \"compatible [is_database_compatible db/sample.db_info]\"\n"
      "update_mif\n");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("compatible 1\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("    Info (39025): Processed Memory Initialization File "
                               "sample_ram.mif\n"),
            std::string::npos)
      << result.output;
}

// The import flow's check of a revision's design export, as a script calls it.
TEST_F(SampleProject, TheImportCheckAnswersWhetherTheExportFitsTheProject) {
  // The script runs the same check four times and changes the files in between: no export yet, a
  // fresh export, settings that name another device, and an export of version 9. catch turns an
  // error into code 1 with its message and a success into code 0 with the result, so each check
  // prints exactly one line.
  auto const result = run_script(
      "package require ::korvane::database_manager\n"
         "proc check {} {\n"
         "  set code [catch {::korvane::database_manager::check_netlist_for_import_database "
         "-revision sample sample} result]\n"
         "  puts \"$code <$result>\"\n"
         "}\n"
         "check\n"
         "load {} Kdesign\n"
         "::korvane::design::export_design -project sample\n"
         "check\n"
         "set out [open sample.ksf w]\n"
         "puts $out {DEVICE = \"DUS-D6-F1152-I7\"}\n"
         "close $out\n"
         "check\n"
         "set out [open sample.kexp w]\n"
         "puts $out {{\"format\": \"korvane design export\", \"version\": 9}}\n"
         "close $out\n"
         "check\n");
  EXPECT_EQ(result.status, 0) << result.output;
  // The whole output is compared, so the export in the middle must print nothing of its own.
  EXPECT_EQ(result.output,
            "1 <Revision sample has no design export file: ./sample.kexp not found>\n"
            "0 <1>\n"
            "1 <./sample.kexp holds a design for device DUS-D4-F484-C6, but revision sample is set "
            "to device DUS-D6-F1152-I7>\n"
            "1 <./sample.kexp: only version 1 export files can be read>\n");
}

// An export file cut short is called truncated, at the line where it ends: inside its
// header, right after it, or inside a line of its design.
TEST_F(SampleProject, TheImportCheckCallsAnExportCutShortTruncatedAtTheLineWhereItEnds) {
  ASSERT_EQ(cdb({"--export_design"}).status, 0);
  std::string const whole = read(dir.path() / "sample.kexp");
  std::size_t const header = whole.find('\n') + 1;
  std::size_t const third_line = whole.find('\n', header) + 1;
  struct CASE {
    std::size_t bytes;
    std::string answer;
  } const cases[] = {
      {header / 2, "1 <./sample.kexp:1: the file ends inside its header line: it is truncated>\n"},
      {header, "1 <./sample.kexp:2: the file ends before its \"end\" record: it is truncated>\n"},
      {third_line + 5, "1 <./sample.kexp:3:5: malformed JSON: A string is opened, but never closed. (the file ends "
                       "inside this line: it is truncated)>\n"},
  };
  for (CASE const& c : cases) {
    // Each cut is taken from the full text kept in memory, so the cases don't depend on one
    // another.
    std::ofstream(dir.path() / "sample.kexp", std::ios::binary) << whole.substr(0, c.bytes);
    auto const result = run_script(
        "package require ::korvane::database_manager\n"
        "set code [catch {::korvane::database_manager::check_netlist_for_import_database -revision sample sample} "
        "result]\n"
        "puts \"$code <$result>\"\n");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, c.answer) << c.bytes;
  }
}

// A design whose value memory cannot hold ends the run as the README says, naming the
// value, the file and the line; the design (made at run time) gains a PLL of 2^24 - 1
// rows of no cells, 32 MB of text.
TEST_F(SampleProject, ADesignValueMemoryCannotHoldEndsTheRunNamingItsLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory takes more room than the limit";
#endif
  fs::path const design = dir.path() / "db/sample.final.kdb";
  std::string text = read(design);
  // Searches from the back, as the end record is the last one. Its opening text is 8 characters
  // long, so the count of atoms starts at end + 8, and stoul stops at the closing brace.
  std::size_t const end = text.rfind("{\"end\": ");
  std::size_t const atoms = std::stoul(text.substr(end + 8));
  std::size_t const rows = (std::size_t{1} << 24) - 1;
  // The new atom takes the next number, and its first row is already written here as "[0". With 20
  // atoms it would be atom 21, and the end record would say 21 as well.
  std::string pll = "{\"atom\": " + std::to_string(atoms + 1) + ", \"type\": \"veltronav_pll\", \"params\": " +
                    "{\"counter_settings\": [" + std::to_string(rows) + ", [0";
  // Every further row adds the two characters ",0", so about 2 * rows characters are reserved at
  // once and the string is not copied again and again while it grows.
  pll.reserve(2 * rows + 100);
  // Starts at 1 because row 0 is already in the text; together that makes one 0 for each row.
  for (std::size_t row = 1; row < rows; ++row) pll += ",0";
  pll += "], []]}}\n{\"end\": " + std::to_string(atoms + 1) + "}\n";
  // The new atom takes the place of the end record, so its line is the number of newlines before
  // that record plus one. This is the line the error has to name.
  std::size_t const line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n')) + 1;
  // This must come before the header is changed: a count that gains a digit, such as 99 to 100,
  // would shift the text and make end point to the wrong place.
  text.replace(end, std::string::npos, pll);
  std::string const count = "\"atoms\": " + std::to_string(atoms) + ",";
  // The header states the count too. It has to agree with the new end record, so that memory is
  // the only thing left to fail.
  text.replace(text.find(count), count.size(), "\"atoms\": " + std::to_string(atoms + 1) + ",");
  std::ofstream(design, std::ios::binary) << text;
  // The limit is set in a shell, so it binds the program and not the test. ulimit counts in units
  // of 1024 bytes, which makes 1048576 equal to 1 GiB. The path given after the command text
  // becomes $0, and exec puts the program in the shell's place, so the status is the program's
  // own.
  PROGRAM_RESULT const run = run_program(
      "/bin/sh", {"-c", "ulimit -v 1048576 && exec \"$0\" sample --back_annotate=pin_device", korvane_cdb_path()},
      dir.path());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(run.output.starts_with("Error: The run ends: there is not enough memory for the ")) << run.output;
  EXPECT_NE(run.output.find(" (./db/sample.final.kdb:" + std::to_string(line) + ")\n"), std::string::npos)
      << run.output;
}

// A script that loads one design after another updates each; what the first
// update recorded is of a design no longer in memory.
TEST_F(SampleProject, ScriptsUpdateTheMemoriesOfEachDesignTheyLoad) {
  // The second project lies below the first, so its messages carry the prefix copy/ and can be
  // told apart from those of the first.
  fs::copy(fs::path(KORVANE_SOURCE_DIR) / "examples/sample", dir.path() / "copy",
           fs::copy_options::recursive);
  auto const result = run_script(
      "package require ::korvane::database_manager\n"
      "::korvane::load_design sample\n"
      "::korvane::database_manager::update_mif\n"
      "::korvane::load_design copy/sample\n"
      "::korvane::database_manager::update_mif\n");
  EXPECT_EQ(result.status, 0) << result.output;
  // Comparing the whole output also catches a file of the first design being listed again, or the
  // second design's file being left out as already done.
  EXPECT_EQ(result.output,
            "Info (39024): Processed the following Memory Initialization File(s)\n"
            "    Info (39025): Processed Memory Initialization File sample_ram.mif\n"
            "Info (39024): Processed the following Memory Initialization File(s)\n"
            "    Info (39025): Processed Memory Initialization File copy/sample_ram.mif\n");
}

TEST_F(SampleProject, ScriptLoadOfAMissingProjectFails) {
  auto const result = run_script("::korvane::load_design nowhere/none\n");
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.output.find("Can't open project nowhere/none"), std::string::npos)
      << result.output;
}

}  // namespace

namespace {

TEST_F(SampleProject, AScriptHandOffEndsTheRunWithTheScriptsResult) {
  // The export is carried out by a script the program hands over to. The file shows that the
  // script ran, and 16579, the warning for a run without an action, must not appear.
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
  // Both files have to change together: if the settings and the compiled design named different
  // devices, the run would stop at that check and never reach routing.
  for (fs::path const& file : {dir / "db/sample.final.kdb", dir / "sample.ksf"}) {
    std::string content = read_file_text(file);
    // The family is matched with its quotes, so only a complete value is replaced. The part name
    // has none, so it is found inside longer text too. Neither new name contains the old one, so
    // searching again from the same place comes to an end.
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
  // The missing support costs only the constraints file. The run still succeeds and saves the pin
  // locations, which the last check looks for in the settings.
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
  // A family name the program does not know gets the same error as a known family the design was
  // not compiled for.
  write_settings("FAMILY = \"Nonesuch\"\nDEVICE = \"AUTO\"\n");
  auto const result = cdb({"--update_mif"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("Error (39009): Run Analysis and Synthesis (korvane_map) with "
                               "device family Nonesuch specified"),
            std::string::npos)
      << result.output;
}

}  // namespace

namespace {

// The sample as a project P whose one revision R has another name than the project.
class RenamedProject : public SampleProject {
 protected:
  // The base class is built before this member, so dir already exists here. The file gets this
  // name only in SetUp.
  fs::path design = dir.path() / "db/R.final.kdb";

  void SetUp() override {
    // The base copy has to come first, since everything below renames or edits the copied files.
    SampleProject::SetUp();
    fs::remove(dir.path() / "sample.kpf");
    dir.write("P.kpf", "REVISION = \"R\"\n");
    // From here on the inherited settings path names a file that is gone; tests of this fixture
    // use R.ksf instead.
    fs::rename(settings, dir.path() / "R.ksf");
    for (char const* kind : {"db_info", "snapshots", "final.kdb"})
      fs::rename(dir.path() / "db" / (std::string("sample.") + kind),
                 dir.path() / "db" / (std::string("R.") + kind));
    // The compiled design also holds the revision's name inside its text, so renaming the files
    // alone would leave the two at odds.
    edit_design("\"namespace\": \"sample\"", "\"namespace\": \"R\"");
  }
  // Unlike cdb(), this adds no project name: the caller gives it as the first argument, which lets
  // tests name other projects.
  PROGRAM_RESULT run(std::vector<std::string> const& args) const {
    return run_program(korvane_cdb_path(), args, dir.path());
  }
  // Rewrites the design with every `old` replaced by `now`.
  void edit_design(std::string const& old, std::string const& now) {
    std::string content = read(design);
    // The search goes on after the inserted text, so a replacement that contains the old text
    // can't loop forever. If the old text is not found, the design is written back unchanged.
    for (auto at = content.find(old); at != std::string::npos; at = content.find(old, at + now.size()))
      content.replace(at, old.size(), now);
    std::ofstream(design, std::ios::trunc) << content;
  }
};

TEST_F(RenamedProject, WithoutRevisionTheProjectsFirstListedRevisionIsUsed) {
  // The second revision has no files at all, so choosing it would fail. The comment line must be
  // skipped when the first one is looked for.
  dir.write("P.kpf", "# revisions\nREVISION = \"R\"\nREVISION = \"other\"\n");
  auto const annotated = run({"P", "--back_annotate=pin_device"});
  EXPECT_EQ(annotated.status, 0) << annotated.output;
  EXPECT_NE(annotated.output.find("Info (39020)"), std::string::npos) << annotated.output;
  EXPECT_NE(dir.read("R.ksf").find("LOCATION = \"PIN_"), std::string::npos);

  auto const updated = run({"P", "--update_mif"});
  EXPECT_EQ(updated.status, 0) << updated.output;
  EXPECT_NE(updated.output.find("Info (39024)"), std::string::npos) << updated.output;

  auto const loaded = run_script("::korvane::load_design P\nputs loaded\n");
  EXPECT_EQ(loaded.status, 0) << loaded.output;
  EXPECT_NE(loaded.output.find("loaded\n"), std::string::npos) << loaded.output;
}

TEST_F(RenamedProject, ADesignNeverCompiledIsReportedWithoutSpeakingOfRev) {
  fs::remove_all(dir.path() / "db");
  // R was taken from the project file and not from the command line, so advice about --rev would
  // refer to something the user never typed.
  auto const result = run({"P", "--back_annotate=pin_device"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("Error (39003): Run Analysis and Synthesis with revision R first\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("--rev"), std::string::npos) << result.output;
}

// Each case breaks the project's files; both actions refuse it with an error that
// names the file and the fault, and write nothing.
struct OPEN_CASE {
  char const* what;
  std::vector<std::string> args;  // before the action
  char const* kpf;                // the project file's text; null for none
  char const* settings;           // R.ksf's text; null for a directory in its place
  std::vector<std::string> lines;  // what the error must say
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace. Failures
// then show the case's description and not the raw bytes of the struct.
void PrintTo(OPEN_CASE const& c, std::ostream* os) { *os << c.what; }

class BrokenProject : public RenamedProject, public testing::WithParamInterface<OPEN_CASE> {};

TEST_P(BrokenProject, IsAnErrorNamingTheFileAndNothingIsWritten) {
  auto const& c = GetParam();
  if (c.kpf)
    dir.write("P.kpf", c.kpf);
  else
    fs::remove(dir.path() / "P.kpf");
  if (c.settings) {
    dir.write("R.ksf", c.settings);
  } else {
    fs::remove(dir.path() / "R.ksf");
    fs::create_directory(dir.path() / "R.ksf");
  }
  // Read after the files are broken and before either run, so both actions are held to the same
  // text.
  std::string const before = read(design);
  for (char const* action : {"--update_mif", "--back_annotate=pin_device"}) {
    SCOPED_TRACE(action);
    // A fresh copy for each pass, since the action is added at the end and must not pile up.
    std::vector<std::string> args = c.args;
    args.emplace_back(action);
    auto const result = run(args);
    EXPECT_EQ(result.status, 1) << result.output;
    for (auto const& line : c.lines) EXPECT_NE(result.output.find(line), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("39016"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Internal Error"), std::string::npos) << result.output;
    EXPECT_EQ(read(design), before);
  }
  // With a directory in place of the file there is no text to compare.
  if (c.settings) {
    EXPECT_EQ(dir.read("R.ksf"), c.settings);
  }
}

// Sound settings that fit the compiled design, so that in the cases using them the project file is
// the only fault.
char const* const SETTINGS = "FAMILY = \"Duskavel\"\nDEVICE = \"DUS-D4-F484-C6\"\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenProject,
    testing::Values(
        OPEN_CASE{"missing project file",
                  {"Q", "--rev=R"},
                  "REVISION = \"R\"\n",
                  SETTINGS,
                  {"Error: Can't open project Q: ./Q.kpf: project file not found\n"}},
        OPEN_CASE{"malformed project file",
                  {"P"},
                  "REVISION = \"R\n",
                  SETTINGS,
                  {"Error: Can't open project P: ./P.kpf:1: "}},
        OPEN_CASE{"settings file that is a directory",
                  {"P"},
                  "REVISION = \"R\"\n",
                  nullptr,
                  {"Error: Can't open project P: cannot read ./R.ksf: it is a directory\n"}},
        OPEN_CASE{"settings file with an injected line",
                  {"P", "--rev=R"},
                  "REVISION = \"R\"\n",
                  "FAMILY = \"Duskavel\"\nLOCATION = \"PIN_A1\" -to \"clk\nDEVICE = AUTO\"\n",
                  {"Error: Can't open project P: ./R.ksf:2: "}}));

// What a design file written by hand may lack: its chip's device, its family.
struct DESIGN_CASE {
  char const* what;
  char const* old;
  char const* now;
  char const* fault;
};

void PrintTo(DESIGN_CASE const& c, std::ostream* os) { *os << c.what; }

class IncompleteDesign : public RenamedProject, public testing::WithParamInterface<DESIGN_CASE> {};

TEST_P(IncompleteDesign, IsAnErrorNamingTheDesignFile) {
  // One edit serves both actions, because a refused run leaves the design as it is.
  edit_design(GetParam().old, GetParam().now);
  for (char const* action : {"--update_mif", "--back_annotate=pin_device"}) {
    SCOPED_TRACE(action);
    auto const result = run({"P", action});
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find(std::string("Error: ./db/R.final.kdb: ") + GetParam().fault + "\n"),
              std::string::npos)
        << result.output;
    // The incomplete design must be caught as an ordinary error while it is being opened, before
    // later code relies on the family or device and trips an internal check.
    EXPECT_EQ(result.output.find("Internal Error"), std::string::npos) << result.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncompleteDesign,
    testing::Values(DESIGN_CASE{"no family", "{\"assignment\": \"FAMILY\", \"value\": \"Duskavel\"}\n", "",
                                "the compiled design holds no FAMILY assignment"},
                    DESIGN_CASE{"empty chip name", "{\"chip\": \"DUS-D4-F484-C6\"", "{\"chip\": \"\"",
                                "the compiled design names no device"}));

TEST_F(RenamedProject, AnotherPartOfTheCompiledFamilyIsNamedInTheError) {
  // This is a real part of the right family, so the checks of the family and of the part's name
  // both pass. Only comparing it with the compiled device finds the difference.
  dir.write("R.ksf", "FAMILY = \"Duskavel\"\nDEVICE = \"DUS-D6-F1152-I7\"\n");
  std::string const before = read(design);
  auto const result = run({"P", "--update_mif"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("Error: The settings name device DUS-D6-F1152-I7, but the design was "
                               "compiled for device DUS-D4-F484-C6"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(read(design), before);
}

TEST_F(RenamedProject, MessageFilesFollowTheProjectNameThatWasAccepted) {
  // The extension is dropped before the message file is named, so P.kpf and P lead to the same
  // file.
  auto const with_extension = run({"P.kpf", "--rev=R", "--update_mif"});
  EXPECT_EQ(with_extension.status, 0) << with_extension.output;
  EXPECT_TRUE(fs::exists(dir.path() / "P.cdb.kmsg"));
  EXPECT_FALSE(fs::exists(dir.path() / "P.kpf.cdb.kmsg"));

  // A name of valid form whose project does not exist leaves no message file behind.
  auto const absent = run({"Q", "--update_mif"});
  EXPECT_EQ(absent.status, 1);
  EXPECT_FALSE(fs::exists(dir.path() / "Q.cdb.kmsg"));

  // This name is refused for its form, so no file may be created under it.
  auto const rejected = run({"a|b", "--update_mif"});
  EXPECT_EQ(rejected.status, 1);
  EXPECT_NE(rejected.output.find("Error (39004)"), std::string::npos) << rejected.output;
  EXPECT_FALSE(fs::exists(dir.path() / "a|b.cdb.kmsg"));
}

}  // namespace
