// Scripts in the executable framework: the script arguments, where scripts are
// looked up, and how the driver runs "-t" scripts and hand-off scripts.
#include "kexe/kexe_tcl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "cfg/cfg.h"
#include "gen/gen_util.h"
#include "kexe/kexe_framework.h"
#include "kexe/kexe_framework_impl.h"
#include "msg/msg_system.h"
#include "run_program.h"
#include "tcl_fixture.h"

namespace {

void write_file(std::filesystem::path const& path, std::string const& text) {
  // An output stream does not create directories, so the parents come first. The stream below is a
  // temporary, closed at the end of its statement, so the script can be sourced right after the
  // call.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

std::string seen() {
  char const* value = Tcl_GetVar(test_interp(), "seen", TCL_GLOBAL_ONLY);
  // Tcl returns null for a variable that is not set, and a string cannot be built from null. The
  // copy also keeps the value from changing with the variable.
  return value ? value : "";
}

// Runs the statements with the working directory changed, restoring it after.
class IN_DIRECTORY {
 public:
  // The old directory is saved before the change. If the change throws, no object exists, so no
  // destructor runs and the working directory is still the old one.
  explicit IN_DIRECTORY(std::filesystem::path const& dir)
      : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~IN_DIRECTORY() { std::filesystem::current_path(m_previous); }

 private:
  std::filesystem::path m_previous;
};

// The list command quotes its elements, so the recorded text shows where one word ends and the
// next begins: the words a and "b c" come out as {a {b c}}.
constexpr char const RECORD_ARGV[] = "set ::seen [list $argv0 $argc $argv]\n";

TEST(KexeTclArgs, WordsStayInTheOrderAppended) {
  // The argument list belongs to the whole process and may hold words from an earlier test.
  kexe_tcl_clear_args_list();
  for (char const* word : {"--project", "p", "-c", "r", "--block_name"})
    kexe_tcl_add_to_args_list(word);
  EXPECT_EQ(kexe_tcl_get_args_list(),
            (std::vector<std::string>{"--project", "p", "-c", "r", "--block_name"}));
  kexe_tcl_clear_args_list();
  EXPECT_TRUE(kexe_tcl_get_args_list().empty());
}

TEST(KexeTclSource, ScriptSeesTheArgumentsAsItsArgv) {
  TEMP_DIR dir;
  std::string const script = (dir.path() / "probe.tcl").string();
  write_file(script, RECORD_ARGV);
  kexe_tcl_clear_args_list();
  for (char const* word : {"--project", "my proj", "-c", "[r]"}) kexe_tcl_add_to_args_list(word);
  // Nonzero means the script ran without an error, the reverse of Tcl's own TCL_OK, which is 0.
  EXPECT_NE(kexe_tcl_source_tcl_script_bypass_incompatible_args_check(script.c_str()), 0);
  // The script path becomes argv0 and is not counted in argc. "my proj" and [r] arrive as one word
  // apiece; the braces are list quoting, and [r] was not run as a command.
  EXPECT_EQ(seen(), script + " 4 {--project {my proj} -c {[r]}}");
  kexe_tcl_clear_args_list();
}

TEST(KexeTclSource, MissingOrFailingScriptsAnswerZeroAndPostTheError) {
  TEMP_DIR dir;
  std::string const missing = (dir.path() / "absent.tcl").string();
  std::string const failing = (dir.path() / "failing.tcl").string();
  // The error is raised inside a procedure, so that Tcl has a traceback that could leak into the
  // output.
  write_file(failing, "proc explode {} {error boom}\nexplode\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(kexe_tcl_source_tcl_script_bypass_incompatible_args_check(missing.c_str()), 0);
  EXPECT_EQ(kexe_tcl_source_tcl_script_bypass_incompatible_args_check(failing.c_str()), 0);
  std::string const output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("Error: Tcl script \"" + missing + "\" does not exist\n"),
            std::string::npos)
      << output;
  // The message alone: the traceback would show the script's internal paths.
  EXPECT_NE(output.find("Error: boom\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("while executing"), std::string::npos) << output;

  cfg_set_value("debug_msg_modules", "BTCL:2");
  // The changed setting is taken up by this call, so it follows both the setting here and the
  // unsetting below; otherwise debug output would stay on for later tests.
  msg_reload_debug_settings();
  testing::internal::CaptureStdout();
  EXPECT_EQ(kexe_tcl_source_tcl_script_bypass_incompatible_args_check(failing.c_str()), 0);
  std::string const debug = testing::internal::GetCapturedStdout();
  cfg_unset_value("debug_msg_modules");
  msg_reload_debug_settings();
  // With debug output for BTCL at level 2, the same failure does show the traceback.
  EXPECT_NE(debug.find("Debug (BTCL): Tcl script " + failing + " failed:\nboom\n    while executing\n\"error boom\""),
            std::string::npos)
      << debug;
}

// A regular expression Tcl cannot compile for want of memory ends the run as a shortage,
// not as the script's error.
TEST(KexeTclSourceDeathTest, ARegularExpressionShortOfMemoryEndsTheRunAsAShortage) {
  TEMP_DIR dir;
  std::string const script = (dir.path() / "regexp.tcl").string();
  // Nothing runs out of memory here: the script raises the error itself, with the message and the
  // error code that Tcl's regexp gives, as the third argument of error.
  write_file(script,
             "error \"couldn't compile regular expression pattern: out of memory\" {} {REGEXP REG_ESPACE {out of memory}}\n");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // If sourcing came back to its caller, the child would leave with status 0 and without the
  // message, and the expected status 1 would fail the test.
  EXPECT_EXIT(
      {
        ::dup2(STDERR_FILENO, STDOUT_FILENO);  // the message, where the death test reads
        kexe_tcl_source_tcl_script_bypass_incompatible_args_check(script.c_str());
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(1), "Error: The run ends: there is not enough memory for the Tcl script .*regexp.tcl\n$");
}

TEST(KexeTclSource, RelativePathsLieUnderTheInstalledShareDirectoryNeverTheWorkingOne) {
  // The probe is written into the real share directory, which other test processes may use at the
  // same time; the process number keeps their names apart.
  std::string const relative = "probe-" + std::to_string(getpid()) + "/where.tcl";
  auto const installed =
      std::filesystem::path(gen_get_install_prefix()) / "share/korvane" / relative;
  // No file has been written yet, so the full path is put together from the name alone, without
  // asking whether the script exists.
  EXPECT_EQ(kexe_tcl_get_script_fullpath(relative.c_str()), installed.string());
  EXPECT_EQ(kexe_tcl_get_script_fullpath("/abs/x.tcl"), "/abs/x.tcl");

  TEMP_DIR cwd;
  write_file(installed, "set ::seen installed\n");
  // Two decoys, one at the relative path itself and one under a share directory of the same shape,
  // both below the working directory. Sourcing either would leave another value in seen.
  write_file(cwd.path() / relative, "set ::seen working_directory\n");
  write_file(cwd.path() / "share/korvane" / relative, "set ::seen working_directory\n");
  {
    // The inner block brings the old working directory back before the temporary directory is
    // removed.
    IN_DIRECTORY in(cwd.path());
    EXPECT_EQ(kexe_tcl_get_script_fullpath(relative.c_str()), installed.string());
    EXPECT_NE(kexe_tcl_source_tcl_script_bypass_incompatible_args_check(relative.c_str()), 0);
  }
  // The share directory outlives the test, so the probe directory is deleted here.
  std::filesystem::remove_all(installed.parent_path());
  EXPECT_EQ(seen(), "installed");
}

// A program of the framework whose options hand the run to a script.
class PROBE_FRAMEWORK : public KEXE_FRAMEWORK {
 public:
  PROBE_FRAMEWORK() : KEXE_FRAMEWORK(FSTR_EXECUTABLE_NONE, false) {}
  bool execute() override {
    executed = true;
    return true;
  }
  // Tells whether the driver got as far as the program's own work; it has to stay false when a
  // script takes over the run.
  bool executed = false;
};

// The option handlers are plain functions with a fixed signature, so a test passes them the script
// path through this variable, set before run().
std::string l_handoff_script;
// While the driver is still reading options, sourcing does not run the script at once but notes it
// for later. The nonzero answer then means that the hand-off was accepted, and the word added here
// is in the list when the script starts.
bool hand_off(ACF_VARIABLE_TYPE_ENUM, char const*) {
  kexe_tcl_add_to_args_list("--from_option");
  return kexe_tcl_source_tcl_script_bypass_incompatible_args_check(l_handoff_script.c_str()) != 0;
}
// Goes through the checking call, which turns down a run that names a project; hand_off uses the
// call that skips this check.
bool hand_off_plain(ACF_VARIABLE_TYPE_ENUM, char const*) {
  return kexe_tcl_source_tcl_script(l_handoff_script.c_str()) != 0;
}
// Adds a word without naming a script, to show that handlers placed after a hand-off still count.
bool add_word(ACF_VARIABLE_TYPE_ENUM, char const*) {
  kexe_tcl_add_to_args_list("--added_later");
  return true;
}
std::string l_other_script;
bool hand_off_other(ACF_VARIABLE_TYPE_ENUM, char const*) {
  return kexe_tcl_source_tcl_script_bypass_incompatible_args_check(l_other_script.c_str()) != 0;
}
std::string l_refusing_option;
// Keeps a copy of the option word, because it is empty again once the run is over. Refusing
// through the framework before returning false is what separates status 2 from the status 1 of
// fail() below.
bool refuse(ACF_VARIABLE_TYPE_ENUM, char const*) {
  l_refusing_option = kexe_get_option_word();
  kexe_get_framework()->refuse_command_line();
  return false;
}
bool fail(ACF_VARIABLE_TYPE_ENUM, char const*) { return false; }
// The handlers above under their option names, all without an argument. The empty last row ends
// the table, which is passed on without a size.
KEXE_OPTION_DEFINITION const l_options[] = {
    {ACF_VARIABLE_NONE, "refuse", nullptr, nullptr, nullptr, KEXE_ARG_NONE, 0, &refuse, "REFUSE", "probe.hlp",
     {0, 0}, nullptr, nullptr},
    {ACF_VARIABLE_NONE, "fail", nullptr, nullptr, nullptr, KEXE_ARG_NONE, 0, &fail, "FAIL", "probe.hlp",
     {0, 0}, nullptr, nullptr},
    {ACF_VARIABLE_NONE,
     "hand_off",
     nullptr,
     nullptr,
     nullptr,
     KEXE_ARG_NONE,
     0,
     &hand_off,
     "HAND_OFF",
     "probe.hlp",
     {0, 0},
     nullptr,
     nullptr},
    {ACF_VARIABLE_NONE,
     "hand_off_plain",
     nullptr,
     nullptr,
     nullptr,
     KEXE_ARG_NONE,
     0,
     &hand_off_plain,
     "HAND_OFF_PLAIN",
     "probe.hlp",
     {0, 0},
     nullptr,
     nullptr},
    {ACF_VARIABLE_NONE, "add_word", nullptr, nullptr, nullptr, KEXE_ARG_NONE, 0, &add_word, "ADD_WORD", "probe.hlp",
     {0, 0}, nullptr, nullptr},
    {ACF_VARIABLE_NONE, "hand_off_other", nullptr, nullptr, nullptr, KEXE_ARG_NONE, 0, &hand_off_other,
     "HAND_OFF_OTHER", "probe.hlp", {0, 0}, nullptr, nullptr},
    {},
};

// Runs the real driver inside a temporary directory with the options of this program, and leaves
// the result to be read from the status, the variable seen and the framework's executed flag.
class KexeDriver : public testing::Test {
 protected:
  KexeDriver() : m_framework(*new_framework()) {}
  // The driver keeps pointing at its last framework: each run gets a fresh one
  // that lives as long as the process.
  static PROBE_FRAMEWORK* new_framework() {
    // The vector holds pointers, so when it grows the frameworks themselves do not move and the
    // references taken earlier stay valid.
    static std::vector<std::unique_ptr<PROBE_FRAMEWORK>> frameworks;
    return frameworks.emplace_back(std::make_unique<PROBE_FRAMEWORK>()).get();
  }
  // The argument list, the Tcl variable and the error count are shared by all tests of the
  // process, so they are cleared before the driver starts. An old value in seen would pass for a
  // script that never ran.
  void SetUp() override {
    kexe_tcl_clear_args_list();
    Tcl_SetVar(test_interp(), "seen", "", TCL_GLOBAL_ONLY);
    msg_reset_error_count();
  }
  // The driver may change the message file, and a failing run leaves errors counted; neither may
  // carry over into the next test.
  void TearDown() override {
    msg_set_message_file("");
    msg_reset_error_count();
    kexe_tcl_clear_args_list();
  }
  // Takes the words by value because the driver wants writable characters. The program name goes
  // in first and the pointers are collected after it: inserting moves the strings, and pointers
  // taken earlier could dangle.
  int run(std::vector<std::string> words) {
    IN_DIRECTORY in(m_dir.path());
    words.insert(words.begin(), "probe_program");
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    // The option tables are searched together, and the null pointer ends the list of them.
    KEXE_OPTION_DEFINITION const* tables[] = {kexe_get_tcl_options(), kexe_get_common_options(),
                                              l_options, nullptr};
    return kexe_standard_main(&m_framework, tables, static_cast<int>(argv.size()), argv.data());
  }
  // Writing under a name that is already there replaces the script, which lets one test try a
  // second text at the same path.
  std::string script(std::string const& name, std::string const& text) {
    auto const path = m_dir.path() / name;
    write_file(path, text);
    return path.string();
  }
  TEMP_DIR m_dir;
  PROBE_FRAMEWORK& m_framework;
};

TEST_F(KexeDriver, RunsTheDashTScriptWithTheWordsAfterIt) {
  std::string const path = script("user.tcl", RECORD_ARGV);
  // Once -t has its script, the remaining words belong to the script. Even --hand_off, an option
  // of this program, is passed on as the third word and its handler does not run.
  EXPECT_EQ(run({"-t", path, "a", "b c", "--hand_off"}), 0);
  EXPECT_EQ(seen(), path + " 3 {a {b c} --hand_off}");
  EXPECT_FALSE(m_framework.executed);
}

TEST_F(KexeDriver, AFailingDashTScriptFailsTheRun) {
  std::string const path = script("user.tcl", "error {no luck}\n");
  testing::internal::CaptureStdout();
  // The script's error becomes the exit status 1 as well as a message.
  EXPECT_EQ(run({"-t", path}), 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Error: no luck\n"), std::string::npos);
}

TEST_F(KexeDriver, AHandOffEndsTheRunWithTheScriptsResult) {
  l_handoff_script = script("handoff.tcl", RECORD_ARGV);
  EXPECT_EQ(run({"--hand_off"}), 0);
  // One argument, the word the handler added. A list with one plain element prints without braces.
  EXPECT_EQ(seen(), l_handoff_script + " 1 --from_option");
  EXPECT_FALSE(m_framework.executed);

  l_handoff_script = script("handoff.tcl", "error refused\n");
  testing::internal::CaptureStdout();
  // The project on the command line does not stand in the way here, since hand_off bypasses that
  // check. The status 1 comes from the script's own error.
  EXPECT_EQ(run({"proj", "--hand_off"}), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(m_framework.executed);
}

// The script runs once every handler has run, with the words of all of them.
TEST_F(KexeDriver, AHandOffSeesTheWordsOfLaterOptionsToo) {
  l_handoff_script = script("handoff.tcl", RECORD_ARGV);
  // If the script ran inside the first handler, it would see one word instead of two.
  EXPECT_EQ(run({"--hand_off", "--add_word"}), 0);
  EXPECT_EQ(seen(), l_handoff_script + " 2 {--from_option --added_later}");
}

// A handler that fails ends the run as failed (1); one that refuses the command line
// as malformed (2), and it knows the option as the user typed it.
TEST_F(KexeDriver, AHandlerThatRefusesTheCommandLineEndsTheRunWithStatus2) {
  EXPECT_EQ(run({"--fail"}), 1);
  EXPECT_FALSE(m_framework.executed);
  EXPECT_EQ(run({"-refuse"}), 2);
  // Typed with one dash, the option is still reported with two.
  EXPECT_EQ(l_refusing_option, "--refuse");
  EXPECT_EQ(kexe_get_option_word(), "");
  EXPECT_FALSE(m_framework.executed);
}

TEST_F(KexeDriver, HandOffsToTwoScriptsRunNeither) {
  l_handoff_script = script("handoff.tcl", RECORD_ARGV);
  l_other_script = script("other.tcl", RECORD_ARGV);
  testing::internal::CaptureStdout();
  // Both handlers accept their hand-off, and the clash is found before any script starts, so seen
  // stays empty. It counts as a malformed command line, hence 2 and not 1.
  EXPECT_EQ(run({"--hand_off", "--hand_off_other"}), 2);
  std::string const output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("Error: The options hand the run to two scripts, handoff.tcl and other.tcl: give one "
                        "action per run\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(seen(), "");
  EXPECT_FALSE(m_framework.executed);
}

TEST_F(KexeDriver, PlainSourcingRefusesARunThatNamesAProject) {
  l_handoff_script = script("plain.tcl", RECORD_ARGV);
  testing::internal::CaptureStdout();
  // The word proj is taken as the project. The handler's sourcing call is refused, which ends the
  // run as failed, not as malformed.
  EXPECT_EQ(run({"proj", "--hand_off_plain"}), 1);
  std::string const output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("Error: The Tcl script \"" + l_handoff_script +
                        "\" does not take the project \"proj\" given on the command line\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(seen(), "");
}

TEST_F(KexeDriver, PlainSourcingRunsWithoutAProject) {
  l_handoff_script = script("plain.tcl", RECORD_ARGV);
  EXPECT_EQ(run({"--hand_off_plain"}), 0);
  // An argc of 0 and an empty list, for this handler adds no words of its own.
  EXPECT_EQ(seen(), l_handoff_script + " 0 {}");
}

}  // namespace
