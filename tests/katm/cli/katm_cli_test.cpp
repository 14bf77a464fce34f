// The built program, run as a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include <unistd.h>

#include "replaced_file_owner.h"
#include "run_program.h"

namespace {

// The program runs in the temporary directory, so the relative project names, scripts and message
// files of the tests below all resolve there.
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
    // A bare find would let a longer option stand in for a shorter one: "  --rcf" also matches the
    // start of "  --rcf_for_kic", where the next character is '_' and the check fails. At the very
    // end of the output the index equals the string's size, which std::string defines as a null
    // character, so that fails too.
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
  // The two block options carry a value so that the missing project is the only thing wrong with
  // each command line.
  for (char const* option : {"--export_design", "--import_design", "--convert_partition",
                             "--export_block=b", "--import_block=b", "--back_annotate"}) {
    auto const result = cdb({option}, dir);
    EXPECT_EQ(result.status, 2) << option;
    // The whole output is compared, not searched, so a script that had started and printed a line
    // would fail the test.
    EXPECT_EQ(result.output,
              "Error (39005): Specify a project for Compiler Database Interface (korvane_cdb)\n")
        << option;
  }
}

// A Tcl shell that loads the libraries gets an answer at once: the design package
// runs only in the program's own interpreter, and libatomkit holds no package.
TEST(KorvaneCdb, ATclShellLoadingTheLibrariesGetsAClearErrorAtOnce) {
  struct CASE {
    std::string load;
    std::string error;
  };
  std::string const lib = KORVANE_LIB_DIR;
  // The first load names its package; the second leaves Tcl to derive one from the file name. Tcl
  // drops the "lib" prefix, takes the letters that follow and capitalises the first, so
  // libatomkit.so gives "Atomkit" and Tcl looks for Atomkit_Init. The error must name that missing
  // function.
  CASE const cases[] = {
      {"load " + lib + "/libkplatform.so Kdesign",
       "the package ::korvane::design runs only in the interpreter of korvane_cdb (korvane_cdb -t "
       "script.tcl), not in a Tcl shell"},
      {"load " + lib + "/libatomkit.so", "Atomkit_Init"},
  };
  // Leak checking is off because a leak report at the shell's exit would change its status, which
  // must be 0 below.
  std::vector<std::string> env{"ASAN_OPTIONS=detect_leaks=0"};
  // An instrumented library needs the sanitizer runtime loaded first, and tclsh is not linked with
  // it, so the runtime is preloaded. The macro is a string literal: its first character is zero
  // when it is empty, and then no LD_PRELOAD is set.
  if (*KORVANE_SANITIZER_PRELOAD) env.push_back(std::string("LD_PRELOAD=") + KORVANE_SANITIZER_PRELOAD);
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.load);
    TEMP_DIR dir;
    // Tcl's catch turns the failed load into the return code 1 and keeps its text in message, so
    // the shell itself still ends with 0. The stream is a temporary, destroyed at the end of this
    // statement, which puts the script on disk before the shell starts.
    std::ofstream(dir.path() / "load.tcl") << "puts \"CODE [catch {" << c.load << "} message]\"\nputs $message\n";
    // A shell still running after 60 seconds is ended by timeout, so a load that never returns
    // becomes a failed status instead of a stalled suite.
    auto const result =
        run_program("/usr/bin/timeout", {"60", "/usr/bin/tclsh8.6", "load.tcl"}, dir.path(), env);
    EXPECT_EQ(result.status, 0) << "124 is a hang\n" << result.output;
    EXPECT_NE(result.output.find("CODE 1\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(c.error), std::string::npos) << result.output;
  }
}

TEST(KorvaneCdb, NeedsTheLibraryAtLoadTime) {
  TEMP_DIR dir;
  // The dynamic section names the libraries the loader must find before main runs; one opened
  // later by dlopen would not be listed. The expected text ends in a dot after ".so", so the entry
  // must carry a version suffix.
  auto const result = run_program("/usr/bin/readelf", {"-d", korvane_cdb_path()}, dir.path());
  EXPECT_NE(result.output.find("(NEEDED)             Shared library: [libatomkit.so."),
            std::string::npos)
      << result.output;
}

// One command line, the exit status it must give and one line it must print. The line is held
// without its newline, which the test adds.
struct CASE {
  std::vector<std::string> args;
  int status;
  std::string line;
};

class CommandLine : public testing::TestWithParam<CASE> {};

char const NO_PROJECT[] = "Error (39005): Specify a project for Compiler Database Interface (korvane_cdb)";
char const NOT_SUPPORTED[] =
    "Critical Warning (16579): This option is not supported in Korvane Solen Vantor Edition (VE) software";

TEST_P(CommandLine, PostsTheExpectedMessageAndStatus) {
  TEMP_DIR dir;
  auto const result = cdb(GetParam().args, dir);
  EXPECT_EQ(result.status, GetParam().status) << result.output;
  // The added newline ties the match to the end of a printed line, so a message that goes on after
  // the expected text fails. The start is not tied, and other lines may stand around it.
  EXPECT_NE(result.output.find(GetParam().line + "\n"), std::string::npos) << result.output;
}

// In these rows status 2 goes with a missing project or a malformed command line, 1 with a name
// holding invalid characters or a project given with nothing to do, and 0 with the
// unsupported-option warning. An on/off option takes its value after '=' or as the next word, in
// capitals too: "--read_settings_files OFF" is accepted. --export_block takes only the '=' form,
// so in "--export_block mem" the word counts as a second project.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        CASE{{"proj"}, 1, "Error (39100): You must specify an option or an action to perform."},
        CASE{{"--update_mif"}, 2, NO_PROJECT},
        CASE{{}, 2, NO_PROJECT},
        CASE{{"proj", "--rev=proj"}, 0, NOT_SUPPORTED},
        CASE{{"proj", "--export_design", "--import_design"}, 2,
             "Error: The options hand the run to two scripts, katm_export_design.tcl and "
             "katm_import_design.tcl: give one action per run"},
        CASE{{"proj", "--export_block="}, 2, "Error: --export_block needs a block: --export_block=B"},
        CASE{{"proj", "--import_block"}, 2, "Error: --import_block needs a block: --import_block=B"},
        CASE{{"proj", "--import_partition="}, 2,
             "Error: --import_partition needs a block: --import_partition=B"},
        CASE{{"proj", "--name_obfuscation"}, 2, "Error: --name_obfuscation needs a block: --export_block=B"},
        CASE{{"proj", "--exclude_core_blocks", "--export_partition="}, 2,
             "Error: --exclude_core_blocks needs a block: --export_block=B"},
        CASE{{"proj", "--read_settings_files=off"}, 0, NOT_SUPPORTED},
        CASE{{"proj", "--read_settings_files", "OFF"}, 0, NOT_SUPPORTED},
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
        CASE{{"proj", "--update_mif=off"}, 2, "Error: Option --update_mif takes no value"},
        CASE{{"proj", "--export_design=x"}, 2, "Error: Option --export_design takes no value"},
        CASE{{"one", "two", "--update_mif"}, 2,
             "Error: Unexpected argument \"two\": only one project can be given"},
        CASE{{"-t"}, 2, "Error: Option -t needs a value"},
        CASE{{"proj", "--rev"}, 2, "Error: Option --rev needs a value"},
        CASE{{"proj", "--rev="}, 2, "Error: Option --rev needs a value"},
        CASE{{"proj", "--export_block", "mem"}, 2,
             "Error: Unexpected argument \"mem\": only one project can be given (--export_block=mem "
             "gives it to --export_block)"}));

std::string text_of(std::filesystem::path const& path) {
  // Binary mode and stream-buffer iterators keep every byte, white space included. A file that
  // cannot be opened gives an empty string, not an error, so callers have to notice that
  // themselves.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The indented lines of the README's code block that ends just before (or starts just
// after) the line holding `marker`, without their indentation.
std::vector<std::string> readme_block(std::string const& marker, bool after) {
  std::vector<std::string> lines;
  std::istringstream in(text_of(std::filesystem::path(KORVANE_SOURCE_DIR) / "README.md"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Only the first line holding the marker counts. Without one the block comes back empty, which
  // the caller's assertions on its size turn into a failure.
  auto at = std::find_if(lines.begin(), lines.end(), [&](std::string const& l) { return l.find(marker) != std::string::npos; });
  if (at == lines.end()) return {};
  std::vector<std::string> block;
  // Empty lines count as code here, so neither the gap between the marker and the block nor a gap
  // inside the block ends the walk. Two blocks with only empty lines between them would therefore
  // be read as one.
  auto const code = [](std::string const& l) { return l.empty() || l.starts_with("    "); };
  if (after) {
    for (auto it = at + 1; it != lines.end() && code(*it); ++it) block.push_back(*it);
  } else {
    // Walks upwards from the marker and inserts at the front, which keeps the lines in file order.
    // The test against begin() comes first because the line looked at is the one before the
    // iterator.
    for (auto it = at; it != lines.begin() && code(*(it - 1)); --it) block.insert(block.begin(), *(it - 1));
  }
  // The empty lines go before the indentation is cut; those that remain start with four spaces, so
  // erase(0, 4) removes nothing else.
  std::erase_if(block, [](std::string const& l) { return l.empty(); });
  for (std::string& l : block) l.erase(0, 4);
  return block;
}

TEST(Readme, TheScriptExampleRunsAsWrittenOnTheSample) {
  TEMP_DIR dir;
  std::filesystem::copy(std::filesystem::path(KORVANE_SOURCE_DIR) / "examples/sample", dir.path(),
                        std::filesystem::copy_options::recursive);
  std::vector<std::string> const commands = readme_block("where example.tcl holds:", false);
  std::vector<std::string> const script = readme_block("where example.tcl holds:", true);
  // A reworded README would give empty or merged blocks. Without these checks an empty command
  // list would run nothing, and an empty script would still be written and run.
  ASSERT_EQ(commands.size(), 2u);
  ASSERT_FALSE(script.empty());
  std::ofstream out(dir.path() / "example.tcl");
  for (std::string const& line : script) out << line << "\n";
  // The stream lives to the end of the test, so without this close the script's text could still
  // be in its buffer when the program reads the file.
  out.close();

  PROGRAM_RESULT last;
  for (std::string const& command : commands) {
    // The command is split at white space with no shell in between, so quotes or variables in the
    // README's commands would reach the program as they stand. The first word is only checked;
    // cdb() supplies the path of the built program.
    std::istringstream words(command);
    std::string program;
    words >> program;
    ASSERT_EQ(program, "korvane_cdb");
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    last = cdb(args, dir);
    ASSERT_EQ(last.status, 0) << command << "\n" << last.output;
  }
  // Output of the last command only. The leading newline makes the first "1" a whole line, so a
  // longer number ending in 1 does not match.
  EXPECT_NE(last.output.find("\n1\n1\n1 0 0 0 0\n"), std::string::npos) << last.output;
}

// The compiled ROM holds the words of the sample's own memory file, so updating it
// from the unedited file changes none of them.
TEST(BundledSample, ItsRomHoldsTheWordsOfItsOwnMemoryFile) {
  TEMP_DIR dir;
  std::filesystem::copy(std::filesystem::path(KORVANE_SOURCE_DIR) / "examples/sample", dir.path(),
                        std::filesystem::copy_options::recursive);
  // Reads the design from disk at each call, so the second call sees what the update saved.
  auto const rom_content = [&] {
    std::string const design = text_of(dir.path() / "db/sample.final.kdb");
    // The inner search finds the ROM's name and the outer one starts from there, which skips the
    // content of atoms listed earlier. If either text is missing, the position is npos and substr
    // throws, so the test fails instead of comparing two empty strings.
    auto const at = design.find("\"content\": ", design.find("\"name\": \"rom|mlab\""));
    return design.substr(at, design.find('}', at) - at);
  };
  std::string const compiled = rom_content();
  ASSERT_EQ(cdb({"sample", "--update_mif"}, dir).status, 0);
  EXPECT_EQ(rom_content(), compiled);
}

std::filesystem::path copy_of_the_sample(std::filesystem::path const& dir) {
  // The copy goes into a subdirectory, which leaves the given directory as a parent with
  // permissions of its own; cdb_in_unwritable_project() relies on that.
  std::filesystem::path const project = dir / "sample";
  std::filesystem::copy(std::filesystem::path(KORVANE_SOURCE_DIR) / "examples/sample", project,
                        std::filesystem::copy_options::recursive);
  return project;
}

std::filesystem::path copy_of_the_sample(TEMP_DIR const& dir) { return copy_of_the_sample(dir.path()); }

// Counts occurrences that do not overlap: "aa" is found once in "aaa", because the search resumes
// after the whole match. The part must not be empty, since the search moves on by its length.
std::size_t count_of(std::string const& text, std::string const& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Runs the program as user 65534 when the tests run as root, else as the tests' user.
PROGRAM_RESULT cdb_as_unprivileged_user(std::vector<std::string> const& args, std::filesystem::path const& dir) {
  if (::geteuid() != 0) return run_program(korvane_cdb_path(), args, dir);
  // Clearing the groups matters because the process would otherwise keep root's supplementary
  // groups and the access they give. The "--" ends setpriv's own options, so those in args go to
  // the program.
  std::vector<std::string> words{"--reuid=65534", "--regid=65534", "--clear-groups", "--", korvane_cdb_path()};
  words.insert(words.end(), args.begin(), args.end());
  return run_program("/usr/bin/setpriv", words, dir);
}

// Runs the program in the project whose directories (the project's and db/) deny
// writing: as an unprivileged user when the tests run as root, whom no mode bit stops.
PROGRAM_RESULT cdb_in_unwritable_project(std::vector<std::string> const& args,
                                         std::filesystem::path const& project) {
  namespace fs = std::filesystem;
  // Reading and searching stay allowed, so the program can enter the directories and open files.
  // Creating, renaming or removing an entry needs write permission on the directory, so a save
  // through a temporary file fails. The modes of the files themselves are left alone.
  fs::perms const read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  // The other user must be able to pass through the parent to reach the project. The owner keeps
  // write permission there because only the project and its db directory are meant to refuse it.
  fs::permissions(project.parent_path(), read_only | fs::perms::owner_write);
  fs::permissions(project / "db", read_only);
  fs::permissions(project, read_only);
  PROGRAM_RESULT const result = cdb_as_unprivileged_user(args, project);
  // The owner gets write permission back once the run is over; without it an ordinary user could
  // not delete the files of the copy afterwards.
  fs::permissions(project, fs::perms::owner_write, fs::perm_options::add);
  fs::permissions(project / "db", fs::perms::owner_write, fs::perm_options::add);
  return result;
}

struct UNSAVED_CASE {
  std::vector<std::string> args;
  std::string failure;  // the line that says what could not be saved
  std::string success;  // what the run would post had it saved
};

class UnwritableProject : public testing::TestWithParam<UNSAVED_CASE> {};

// A run that cannot save what it did posts no success, names the user's file (never
// its temporary) and warns once that the message file cannot be written.
TEST_P(UnwritableProject, PostsTheFailureAndNoSuccess) {
  TEMP_DIR dir;
  std::filesystem::path const project = copy_of_the_sample(dir);
  PROGRAM_RESULT const result = cdb_in_unwritable_project(GetParam().args, project);
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find(GetParam().failure), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find(GetParam().success), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find(".tmp"), std::string::npos) << result.output;
  EXPECT_EQ(count_of(result.output, "Cannot write the message file"), 1u) << result.output;
  // Compared with the source the project was copied from, so a settings file that was truncated or
  // partly rewritten before the failure shows up here.
  EXPECT_EQ(read_file_text(project / "sample.ksf"), read_file_text(std::filesystem::path(KORVANE_SOURCE_DIR) /
                                                                   "examples/sample/sample.ksf"));
}

// The two back-annotation rows take different routes. With a type the program reports the failure
// under its own number, 39081; the bare option is one of the hand-offs to a script, which words
// the failure differently. That expected text stops after the colon, so the reason that follows is
// not checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableProject,
    testing::Values(UNSAVED_CASE{{"sample", "--back_annotate=pin_device"},
                                 "Error (39081): Can't write file ./sample.ksf\n",
                                 "Successfully back-annotated"},
                    UNSAVED_CASE{{"sample", "--update_mif"}, "Error: Can't save the updated design",
                                 "Processed Memory Initialization File"},
                    UNSAVED_CASE{{"sample", "--back_annotate"}, "cannot write ./sample.ksf: ",
                                 "Back-annotated the pin locations"}));

// The settings file back-annotation rewrites stays its owner's, or loses its set-id bits.
TEST(KorvaneCdb, BackAnnotationKeepsTheSettingsFilesOwnerOrDropsTheSetIdBits) {
  expect_replacing_keeps_the_owner_or_drops_set_id(
      [](std::filesystem::path const& dir) { return (copy_of_the_sample(dir) / "sample.ksf").string(); },
      [](std::string const& path) {
        // Only the path of the settings file is passed in, so the project directory to run in is
        // taken back from it.
        std::filesystem::path const project = std::filesystem::path(path).parent_path();
        return run_program(korvane_cdb_path(), {"sample", "--back_annotate=pin_device"}, project).status == 0;
      });
}

// Every file under the directory by its path and bytes, but the run's message file.
std::map<std::string, std::string> files_under(std::filesystem::path const& dir) {
  // The map is ordered by path, so two snapshots compare equal whatever order the directory was
  // walked in. A file added, removed or altered between them makes them differ, which also catches
  // a temporary left behind.
  std::map<std::string, std::string> files;
  for (auto const& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() != ".kmsg")
      files[entry.path().string()] = read_file_text(entry.path());
  return files;
}

// An import, or the script's back-annotation, over read-only settings is refused as a
// typed back-annotation is, whoever runs it (a rename over the file needs no right to
// write it), changing neither the settings nor the design.
TEST(KorvaneCdb, AnImportOrBackAnnotationOverReadOnlySettingsIsRefusedChangingNothing) {
  for (auto const& [action, unprivileged] : {std::pair{"import_design", false}, std::pair{"import_design", true},
                                             std::pair{"back_annotate", false}, std::pair{"back_annotate", true}}) {
    SCOPED_TRACE(std::string(action) + (unprivileged ? ", an unprivileged user" : ", the tests' user"));
    TEMP_DIR dir;
    std::filesystem::path const project = copy_of_the_sample(dir);
    // The export comes first, while the settings are still writable, so that the import has an
    // exported design to read and its refusal can only be about the settings.
    ASSERT_EQ(run_program(korvane_cdb_path(), {"sample", "--export_design"}, project).status, 0);
    open_to_everyone(dir.path());
    // This follows open_to_everyone() so that the settings file ends at 0444 whatever modes that
    // call set. Root can write to such a file all the same, so a run as root is refused only if
    // the program looks at the mode itself.
    ASSERT_EQ(::chmod((project / "sample.ksf").c_str(), 0444), 0);
    // Taken after the export and the mode changes, so any difference found later comes from the
    // refused run.
    std::map<std::string, std::string> const before = files_under(project);
    std::vector<std::string> const run{"sample", std::string("--") + action};
    PROGRAM_RESULT const result =
        unprivileged ? cdb_as_unprivileged_user(run, project) : run_program(korvane_cdb_path(), run, project);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_EQ(result.output, std::string("Error (39013): Can't run Compiler Database Interface with the --") + action +
                                 " option when the project setting files are read-only\n");
    EXPECT_EQ(files_under(project), before);
  }
}

// A settings line that is no setting is kept, with one warning naming the file and
// the line however often the run reads the file.
TEST(KorvaneCdb, WarnsOfASettingsLineThatIsNoSettingAndKeepsIt) {
  TEMP_DIR dir;
  std::filesystem::path const project = copy_of_the_sample(dir);
  // The second line has an equals sign but no valid name before it, so merely finding '=' must not
  // make a line a setting. Its bytes outside ASCII also show whether the rewrite keeps text it
  // cannot interpret.
  std::string const odd_lines = "this is not a setting\n\x01\xfe\x80\x7f=?\xff\n";
  std::ofstream(project / "sample.ksf", std::ios::app | std::ios::binary) << odd_lines;
  PROGRAM_RESULT const result = run_program(korvane_cdb_path(), {"sample", "--back_annotate=pin_device"}, project);
  ASSERT_EQ(result.status, 0) << result.output;
  // The sample's settings file has three lines, so the two appended ones are numbers 4 and 5. Each
  // warning must appear exactly once; a second reading of the file that warned again would make
  // the count 2.
  for (char const* line : {"4", "5"}) {
    std::string const warning = std::string("Warning: ./sample.ksf:") + line +
                                ": the line is no setting (NAME = value) and is kept as it is\n";
    EXPECT_EQ(count_of(result.output, warning), 1u) << warning << result.output;
  }
  std::string const settings = read_file_text(project / "sample.ksf");
  // Both lines are searched for as one string, so they must keep their order and stay together.
  // The LOCATION check goes with it, because a file that was never rewritten would pass this one
  // alone.
  EXPECT_NE(settings.find(odd_lines), std::string::npos) << settings;
  EXPECT_NE(settings.find("LOCATION = "), std::string::npos) << settings;
}

// A -t run after a project writes the project's message file, and the script finds the
// project; one without a project writes none.
TEST(KorvaneCdb, AScriptRunWritesTheMessageFileOfTheProjectBeforeIt) {
  TEMP_DIR dir;
  dir.write("proj.kpf", "REVISION = \"proj\"\n");
  // The angle brackets make an empty value visible: with no project the script prints "<> <>".
  dir.write("show.tcl", "puts \"<$::korvane::project> <$::korvane::revision>\"\n");
  PROGRAM_RESULT const with_project = cdb({"proj", "--rev=proj", "-t", "show.tcl"}, dir);
  EXPECT_EQ(with_project.status, 0) << with_project.output;
  EXPECT_EQ(with_project.output, "<proj> <proj>\n");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "proj.cdb.kmsg"));

  // The first run left this file, so it has to go before the second; otherwise its presence at the
  // end would say nothing about the run without a project.
  std::filesystem::remove(dir.path() / "proj.cdb.kmsg");
  PROGRAM_RESULT const without = cdb({"-t", "show.tcl"}, dir);
  EXPECT_EQ(without.output, "<> <>\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "proj.cdb.kmsg"));
}

TEST(KorvaneCdb, RecordsPostedMessagesInTheRunsMessageFile) {
  TEMP_DIR dir;
  dir.write("proj.kpf", "REVISION = \"proj\"\n");
  // A project with no action is the shortest way to one posted message; its status and text are
  // those of the first row of the CommandLine cases.
  ASSERT_EQ(cdb({"proj"}, dir).status, 1);
  std::ifstream in(dir.path() / "proj.cdb.kmsg");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  // Each message is one JSON object on a line of its own, so a single line can be parsed alone.
  // Malformed text makes parse throw, which fails the test.
  auto const entry = nlohmann::json::parse(line);
  EXPECT_EQ(entry["type"], 0);
  EXPECT_EQ(entry["id"], 39100);
  EXPECT_EQ(entry["key"], "EKATM_NO_OPTION_SPECIFIED");
  EXPECT_EQ(entry["text"], "You must specify an option or an action to perform.");
  // A second line must not exist: the run posted one message, so the file holds one record.
  EXPECT_FALSE(std::getline(in, line));
}

}  // namespace
