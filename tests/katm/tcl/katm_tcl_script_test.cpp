// The database-manager package used from scripts run by korvane_cdb -t.
#include <gtest/gtest.h>

#include <fstream>

#include "dbm/dbm_info.h"
#include "run_program.h"
#include "ver/ver_version.h"

namespace {

std::string const KMSG = std::string(KORVANE_TEST_DATA) + "/kmsg/m.kmsg";
std::string const UNKNOWN_TYPE_KMSG = std::string(KORVANE_TEST_DATA) + "/kmsg/unknown_type.kmsg";

// Runs the script body after the package is loaded and its commands imported.
PROGRAM_RESULT run_script(TEMP_DIR const& dir, std::string const& body,
                          std::vector<std::string> args = {}) {
  // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
  // and closed before the program starts. The two paths stand in braces, which keeps Tcl from
  // splitting them at spaces or substituting in them.
  std::ofstream(dir.path() / "script.tcl")
      << "package require ::korvane::database_manager\n"
         "namespace import ::korvane::database_manager::*\n"
         "set kmsg {"
      << KMSG << "}\nset unknown_type {" << UNKNOWN_TYPE_KMSG << "}\n"
      << body << "\n";
  // The script name has to come first: the words after it are the script's own and arrive in
  // $argv.
  args.insert(args.begin(), {"-t", "script.tcl"});
  return run_program(korvane_cdb_path(), args, dir.path());
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty string is found at every
// position and the loop would not end.
std::string replace_all(std::string text, std::string const& from, std::string const& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(KatmTclScript, ScriptGetsItsWordsAndItsExitStatus) {
  TEMP_DIR dir;
  // $argv is a Tcl list, so the word with a space prints in braces as {b c} and still counts as
  // one of the two words. The script's exit code becomes the status of the process.
  auto const result = run_script(dir, "puts \"ARGS $argc <$argv>\"\nexit 3", {"a", "b c"});
  EXPECT_EQ(result.output, "ARGS 2 <a {b c}>\n");
  EXPECT_EQ(result.status, 3);

  auto const missing = run_program(korvane_cdb_path(), {"-t", "nosuch.tcl"}, dir.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output, "Error: Tcl script \"nosuch.tcl\" does not exist\n");
}

// A script's error is posted as an error once: the command's own "ERROR: " that
// starts a line of its result is not repeated after "Error: ".
TEST(KatmTclScript, AnUncaughtCommandErrorIsPostedWithOnePrefix) {
  TEMP_DIR dir;
  auto const result = run_script(dir, "update_mif");
  EXPECT_EQ(result.status, 1);
  // Searching backwards from position 0 can match at the start alone, so this is a "starts with"
  // test and leaves open what follows. The command's result has two lines that each begin with
  // "ERROR: "; the posted text has one "Error: " in front of the first and nothing in front of the
  // second.
  EXPECT_EQ(result.output.rfind("Error: No design is loaded: load one with ::korvane::load_design first.\n"
                                "The update of memory-initialisation files failed.\n",
                                0),
            0u)
      << result.output;
  EXPECT_EQ(result.output.find("ERROR: "), std::string::npos) << result.output;
  // Tcl's stack trace, which contains "while executing", must not reach the user.
  EXPECT_EQ(result.output.find("while executing"), std::string::npos) << result.output;
}

// The counts stand in the order info, extra_info, warning, critical_warning, error, as the cases
// that filter by type show.
struct COUNT_CASE {
  char const* options;
  char const* counts;
};

// GoogleTest finds this function by its name and prints the parameter with it. Without it a
// failing case would be shown as the raw bytes of two pointers.
void PrintTo(COUNT_CASE const& c, std::ostream* os) { *os << c.options; }

class ReadMessageFileCounts : public testing::TestWithParam<COUNT_CASE> {};

TEST_P(ReadMessageFileCounts, AnswersTheFiveCountsAndPostsNothing) {
  TEMP_DIR dir;
  // $kmsg is set by the lines that run_script puts in front of the body.
  auto const result = run_script(
      dir, std::string("puts \"COUNTS [read_message_file ") + GetParam().options + " $kmsg]\"");
  // The whole output is compared, so a single posted message would fail the case. The status stays
  // 0 even when the error count is 1, because counting an error does not post it.
  EXPECT_EQ(result.output, std::string("COUNTS ") + GetParam().counts + "\n");
  EXPECT_EQ(result.status, 0);
}

// Type names and help ids match in either case, and an empty type list filters nothing. Both
// filters must accept a message: type warning with the id of an info message gives five zeros.
// Dropping banners lowers the info count from 4 to 1, also when the banners' ids are asked for by
// name. Options may be shortened while they stay unambiguous: -help_i can only mean -help_ids.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadMessageFileCounts,
    testing::Values(
        COUNT_CASE{"-get_message_count", "4 1 1 1 1"},
        COUNT_CASE{"-get_message_count -disable_all_banners", "1 1 1 1 1"},
        COUNT_CASE{"-get_message_count -types {Info ERROR}", "4 0 0 0 1"},
        COUNT_CASE{"-get_message_count -types critical_warning", "0 0 0 1 0"},
        COUNT_CASE{"-get_message_count -types {EXTRA_INFO warning}", "0 1 1 0 0"},
        COUNT_CASE{"-get_message_count -types {}", "4 1 1 1 1"},
        COUNT_CASE{"-get_message_count -help_ids {ikatm_mifs_processed WKATM_INCOMPATIBLE_WITH_KHD "
                   "IKEXE_SEPARATOR}",
                   "2 0 1 0 0"},
        COUNT_CASE{"-get_message_count -disable_all_banners -help_ids {IKATM_MIFS_PROCESSED "
                   "IKEXE_SEPARATOR ikexe_error_count}",
                   "1 0 0 0 0"},
        COUNT_CASE{"-get_message_count -types warning -help_ids IKATM_MIFS_PROCESSED", "0 0 0 0 0"},
        COUNT_CASE{"-g -d -t Info", "1 0 0 0 0"},
        COUNT_CASE{"-get_message -help_i IKEXE_ERROR_COUNT", "1 0 0 0 0"}));

TEST(KatmTclScript, ReadMessageFilePostsTheCountedMessagesAgain) {
  TEMP_DIR dir;
  auto result = run_script(dir,
                           "puts \"COUNTS [read_message_file -disable_all_banners -types {info "
                           "warning critical_warning} $kmsg]\"");
  // Two Info lines are posted but the info count is 1, because the indented message belongs to the
  // one above it and is not counted by itself. The counts come last since the command posts the
  // messages before it returns and puts prints its answer.
  EXPECT_EQ(result.output,
            "Info (20031): Processed the following memory initialization files\n"
            "    Info (20032): Processed memory contents from ram.mif\n"
            "Warning (16579): This option is not supported in Korvane Solen Vantor Edition (VE) "
            "software\n"
            "Critical Warning (16580): Memory initialization file missing.mif not found\n"
            "COUNTS 1 0 1 1 0\n");
  EXPECT_EQ(result.status, 0);

  // An error posted again is an error of this run.
  result = run_script(dir, "puts \"COUNTS [read_message_file -types error $kmsg]\"");
  EXPECT_EQ(
      result.output,
      "Error (39100): You must specify an option or an action to perform.\nCOUNTS 0 0 0 0 1\n");
  // The script itself ends normally; the posted error alone turns the status into 1. With
  // -get_message_count the same file leaves it at 0.
  EXPECT_EQ(result.status, 1);
}

TEST(KatmTclScript, ReadMessageFileReadsTheMessageFileOfARun) {
  TEMP_DIR dir;
  dir.write("proj.kpf", "REVISION = \"proj\"\n");
  // This run has to fail with one error and leave proj.cdb.kmsg behind, which the script then
  // reads. If it does not end with status 1 the assertion stops the test, as the counts below
  // would mean nothing.
  ASSERT_EQ(run_program(korvane_cdb_path(), {"proj"}, dir.path()).status, 1);
  auto const result = run_script(dir, "puts [read_message_file -get_message_count proj.cdb.kmsg]");
  EXPECT_EQ(result.output, "0 0 0 0 1\n");
}

// The call is pasted between the braces of a Tcl catch, so its braces must balance. A brace behind
// a backslash does not count there, which is why the malformed lists write \{ inside quotes: when
// the call runs, "Info \{" becomes the text Info { and fails as a list.
struct ERROR_CASE {
  char const* call;
  char const* message;  // %U stands for the unknown-type fixture's path
};

void PrintTo(ERROR_CASE const& c, std::ostream* os) { *os << c.call; }

class PackageErrors : public testing::TestWithParam<ERROR_CASE> {};

TEST_P(PackageErrors, FailWithTheExactTextAndPostNothing) {
  TEMP_DIR dir;
  // catch turns the error into the value 1 and stores the text in message. The error is then no
  // longer uncaught, so nothing is posted and the script ends with status 0.
  auto const result = run_script(
      dir, std::string("puts \"CODE [catch {") + GetParam().call + "} message] <$message>\"");
  // The table holds plain literals, while the path is a string object, so the marker is replaced
  // here.
  EXPECT_EQ(result.output,
            "CODE 1 <" + replace_all(GetParam().message, "%U", UNKNOWN_TYPE_KMSG) + ">\n");
  EXPECT_EQ(result.status, 0);
}

// The argument must be a string literal, because the pieces are joined as adjacent literals. Two
// uses with "\n" between them thus form one message of two lines.
#define ILLEGAL_TYPE(name)                            \
  "ERROR: Illegal message type: " name                \
  ". Specify \"info\", \"extra_info\", \"warning\", " \
  "\"critical_warning\", or \"error\"."
// The file argument is a literal too, either a name or the %U marker.
#define READ_FAILED(file)                                                                          \
  "ERROR: The .kmsg file doesn't exist, isn't readable, or contains an incompatible format: " file \
  ". Specify a legal .kmsg file."

// Types are checked before the file is opened: the case with nofile.kmsg complains about bogus and
// other and says nothing of the file. Each illegal type gets its own line and the legal Info
// between them gets none. A malformed list shows Tcl's own text, without "ERROR: ". For update_mif
// the reason comes first and the command's general failure second.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackageErrors,
    testing::Values(
        ERROR_CASE{"read_message_file -types {Info bogus} $kmsg", ILLEGAL_TYPE("bogus")},
        ERROR_CASE{"read_message_file -types {bogus Info other} nofile.kmsg",
                   ILLEGAL_TYPE("bogus") "\n" ILLEGAL_TYPE("other")},
        ERROR_CASE{"read_message_file -get_message_count nofile.kmsg", READ_FAILED("nofile.kmsg")},
        ERROR_CASE{"read_message_file -get_message_count $unknown_type", READ_FAILED("%U")},
        ERROR_CASE{"read_message_file -types \"Info \\{\" $kmsg", "unmatched open brace in list"},
        ERROR_CASE{"read_message_file -help_ids \"\\{x\" $kmsg", "unmatched open brace in list"},
        ERROR_CASE{"read_message_file -he $kmsg",
                   "ERROR: Ambiguous option \"-he\" for command read_message_file: it abbreviates "
                   "-help_ids, "
                   "-help."},
        ERROR_CASE{"read_message_file -types",
                   "ERROR: Option -types of command read_message_file needs a value."},
        ERROR_CASE{"read_message_file", "ERROR: Command read_message_file needs <file.kmsg>."},
        ERROR_CASE{"check_netlist_for_import_database proj",
                   "ERROR: Command check_netlist_for_import_database needs -revision <value>."},
        ERROR_CASE{"check_netlist_for_import_database -project p -revision r",
                   "ERROR: Unknown option \"-project\" for command "
                   "check_netlist_for_import_database. Legal "
                   "options: -revision, -h, -help, -long_help."},
        ERROR_CASE{"check_netlist_for_import_database -revision r p",
                   "Project p does not exist: ./p.kpf not found"},
        ERROR_CASE{"update_mif",
                   "ERROR: No design is loaded: load one with ::korvane::load_design first.\n"
                   "ERROR: The update of memory-initialisation files failed."},
        ERROR_CASE{"::korvane::load_design", "ERROR: Command load_design needs <project>."},
        ERROR_CASE{"is_database_compatible", "ERROR: Command is_database_compatible needs <file.db_info>."},
        ERROR_CASE{"is_database_compatible nosuch.db_info",
                   "ERROR: The database information file nosuch.db_info does not exist."}));

// [pwd] is the script's working directory, which run_script sets to dir. On Linux a directory can
// be opened for reading and only the read fails, so a check of the open alone would not catch this
// case.
TEST(KatmTclScript, ADirectoryIsNoMessageFile) {
  TEMP_DIR dir;
  auto const result =
      run_script(dir, "catch {read_message_file -get_message_count [pwd]} m\nputs $m");
  EXPECT_EQ(result.output,
            "ERROR: The .kmsg file doesn't exist, isn't readable, or contains an incompatible "
            "format: " +
                dir.path().string() + ". Specify a legal .kmsg file.\n");
}

// The script defines the procedure that the command calls, and so sees what it receives: revision
// first, then project, though the project may come last on the command line. The braces keep [exit
// 7] and $x as plain text. If the command evaluated its values again, the first would end the
// process with status 7 and the second would print 5. The quote and the space in the second call
// would break a command pasted together as text.
TEST(KatmTclScript, CheckNetlistHandsItsValuesOverExactlyAsGiven) {
  TEMP_DIR dir;
  auto const result =
      run_script(dir,
                 "proc _internal_check_netlist_for_import_database_internal_ {revision project} {\n"
                 "  puts \"REV<$revision> PRJ<$project>\"\n"
                 "  return checked\n"
                 "}\n"
                 "set x 5\n"
                 "puts \"RES<[check_netlist_for_import_database -revision {[exit 7]} {$x}]>\"\n"
                 "puts \"RES<[check_netlist_for_import_database -rev {a\"b} {c d}]>\"\n");
  EXPECT_EQ(result.output,
            "REV<[exit 7]> PRJ<$x>\nRES<checked>\nREV<a\"b> PRJ<c d>\nRES<checked>\n");
  EXPECT_EQ(result.status, 0);
}

TEST(KatmTclScript, IsDatabaseCompatibleOnlyForTheCurrentVersion) {
  TEMP_DIR dir;
  ASSERT_TRUE(DBM_INFO::write_version_file((dir.path() / "current.db_info").string(),
                                           ver_get_current_version_index_number()));
  // This file is written properly but carries index 1, so the index decides its answer.
  ASSERT_TRUE(DBM_INFO::write_version_file((dir.path() / "older.db_info").string(), 1));
  // The index is the current one but the version text does not belong to it, so a matching index
  // alone is not enough for the answer 1.
  std::ofstream(dir.path() / "garbled.db_info")
      << "version_index = " << ver_get_current_version_index_number() << "\nversion = 0.0\n";
  // The expr shows that the answer works as a number: 1 + 1 gives the final 2.
  auto const result =
      run_script(dir,
                 "set answers {}\n"
                 "foreach f {current older garbled} {\n"
                 "  lappend answers [is_database_compatible $f.db_info]\n"
                 "}\n"
                 "puts \"$answers [expr {[is_database_compatible current.db_info] + 1}]\"");
  EXPECT_EQ(result.output, "1 0 0 2\n");
  EXPECT_EQ(result.status, 0);
}

TEST(KatmTclScript, HelpShowsTheUsageAndAnswersNothing) {
  TEMP_DIR dir;
  auto const result = run_script(
      dir, "puts \"R<[is_database_compatible -h]>\"\nputs \"R<[read_message_file -h]>\"");
  // The usage goes to the output while the command's result stays empty, hence R<> after each
  // usage line.
  EXPECT_EQ(result.output,
            "Usage: is_database_compatible [-h | -help | -long_help] <file.db_info>\nR<>\n"
            "Usage: read_message_file [-h | -help | -long_help] [-disable_all_banners] "
            "[-get_message_count] "
            "[-help_ids <value>] [-types <value>] <file.kmsg>\nR<>\n");
}

TEST(KatmTclScript, LoadingThePackageFailsWhenItsRegistrationFails) {
  TEMP_DIR dir;
  std::ofstream(dir.path() / "conflict.tcl")
      << "package provide ::korvane::database_manager 0.5\n"
         "puts \"CODE [catch {load {} Dbm} message] <$message>\"\n";
  // run_script is not used here, because its first line would load the package before the conflict
  // is set up. The script claims version 0.5, and load with an empty file name takes the package
  // Dbm that is already linked into the program. Its registration as 1.0 then clashes with 0.5,
  // and the error has to come out of load.
  auto const result = run_program(korvane_cdb_path(), {"-t", "conflict.tcl"}, dir.path());
  EXPECT_EQ(result.output,
            "CODE 1 <conflicting versions provided for package \"::korvane::database_manager\": "
            "0.5, then 1.0>\n");
}

}  // namespace
