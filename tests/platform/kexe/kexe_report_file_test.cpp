// The report file a run of the executable framework leaves beside the project.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kexe/kexe_framework.h"
#include "msg/msg_system.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "rdb/rdb_text.h"
#include "replaced_file_owner.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A program whose one stage files a summary in the report when asked to.
class REPORTING_FRAMEWORK : public KEXE_FRAMEWORK {
 public:
  REPORTING_FRAMEWORK() : KEXE_FRAMEWORK(FSTR_EXECUTABLE_NONE, false) {}
  // Reports success whether or not it files anything, so the status of a run doesn't depend on
  // files_summary.
  bool execute() override {
    if (!files_summary) return true;
    RDB_SUMMARY_TABLE_OBJECT* summary = rdb_create_summary_object("Fitter Summary");
    rdb_set_summary_data(summary, RDB_TOTAL_PINS, "2 / 10 ( 20 % )");
    rdb_get_report().add_object(summary);
    return true;
  }
  bool files_summary = true;
};

// Each test gets a temporary directory of its own, and run() starts the framework's standard main
// in it. The report and the error count belong to the whole process, so they outlive a run: tests
// can inspect the report afterwards, but it has to be cleared between tests.
class KexeReportFile : public testing::Test {
 protected:
  // Clears what tests outside this fixture may have left in the same process.
  void SetUp() override {
    rdb_clear_report();
    msg_reset_error_count();
  }
  // Runs before m_dir is destroyed, so the message file is changed while the directory still
  // exists.
  void TearDown() override {
    msg_set_message_file("");
    msg_reset_error_count();
    rdb_clear_report();
  }
  // The driver keeps pointing at its last framework: each run gets a fresh one that
  // lives as long as the process.
  static REPORTING_FRAMEWORK& new_framework() {
    // Holding pointers keeps the frameworks at fixed addresses when the vector grows, so
    // references handed out earlier stay valid.
    static std::vector<std::unique_ptr<REPORTING_FRAMEWORK>> frameworks;
    return *frameworks.emplace_back(std::make_unique<REPORTING_FRAMEWORK>());
  }
  // Runs the program with the given words as its arguments and returns its exit status. The
  // current directory is the test's own for the duration of the call, so a project named proj puts
  // its files there.
  int run(std::vector<std::string> words, bool files_summary = true) {
    CURRENT_DIRECTORY in(m_dir.path());
    REPORTING_FRAMEWORK& framework = new_framework();
    framework.files_summary = files_summary;
    // The program's name takes the place of argv[0], so callers pass only the real arguments.
    words.insert(words.begin(), "reporting_program");
    std::vector<char*> argv;
    // The pointers lead into the strings held by words, so words must not change from here until
    // the main function has returned.
    for (auto& word : words) argv.push_back(word.data());
    // The list of option tables ends with a null pointer.
    KEXE_OPTION_DEFINITION const* tables[] = {kexe_get_tcl_options(), kexe_get_common_options(), nullptr};
    int const status = kexe_standard_main(&framework, tables, static_cast<int>(argv.size()), argv.data());
    msg_set_message_file("");
    return status;
  }
  // The name follows from the project word, so it only fits runs given proj.
  fs::path report_path() const { return m_dir.path() / "proj.korvane.rpt"; }
  // A directory is listed in no particular order; a set allows comparing with the exact names
  // expected and so also shows files that should not be there.
  std::set<std::string> file_names() const {
    std::set<std::string> names;
    for (auto const& entry : fs::directory_iterator(m_dir.path())) names.insert(entry.path().filename().string());
    return names;
  }

  TEMP_DIR m_dir;
};

TEST_F(KexeReportFile, HoldsTheReportsTextForm) {
  EXPECT_EQ(run({"proj"}), 0);
  // The report is still in memory after the run, so the expected text is made from the very object
  // the run filed.
  RDB_SUMMARY_TABLE_OBJECT const* summary = rdb_find_summary_by_name("Fitter Summary", rdb_get_report());
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(read_file_text(report_path()), "Folder: Report\n" + rdb_to_text(*summary) + "End folder\n");
  EXPECT_TRUE(fs::exists(m_dir.path() / "proj.korvane.kmsg"));
}

TEST_F(KexeReportFile, ReplacesAnOldReportWhole) {
  m_dir.write("proj.korvane.rpt", "an old report, longer than the new one will be\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
  EXPECT_EQ(run({"proj"}), 0);
  // Compares the whole file, so anything left over from the old content would fail.
  EXPECT_EQ(read_file_text(report_path()), rdb_to_text(rdb_get_report()));
}

// Fills the report directly, without a run, because the helper does the writing itself. It takes
// two functions: the first makes the old file in a given directory and returns its path, the
// second replaces the file at that path.
TEST_F(KexeReportFile, AReplacedReportKeepsItsOwnerOrDropsTheSetIdBits) {
  RDB_SUMMARY_TABLE_OBJECT* summary = rdb_create_summary_object("Fitter Summary");
  rdb_set_summary_data(summary, RDB_TOTAL_PINS, "2 / 10 ( 20 % )");
  rdb_get_report().add_object(summary);
  expect_replacing_keeps_the_owner_or_drops_set_id(
      [](fs::path const& dir) {
        std::string const path = (dir / "proj.korvane.rpt").string();
        std::ofstream(path) << "old\n";
        return path;
      },
      [](std::string const& path) { return rdb_write_report_file(path, nullptr); });
}

// The first run has a project but an empty report, the second has a report but no project. The
// object count after the second proves that there was something to write, so the missing file is
// due to the missing project.
TEST_F(KexeReportFile, NoneWhenNothingIsFiledOrThereIsNoMessageFile) {
  EXPECT_EQ(run({"proj"}, false), 0);
  EXPECT_EQ(file_names(), std::set<std::string>{"proj.korvane.kmsg"});
  EXPECT_EQ(run({}), 0);  // files a summary, but without a project there is no message file
  EXPECT_EQ(rdb_get_report().get_objects().size(), 1u);
  EXPECT_EQ(file_names(), std::set<std::string>{"proj.korvane.kmsg"});
}

// Something other than a regular file that stands at the report's path before the run. what also
// becomes the end of the test's name, so it may hold only letters, digits and underscores; problem
// is how the warning goes on after "it is".
struct PLANTED {
  char const* what;
  void (*plant)(fs::path const& path, fs::path const& dir);
  char const* problem;
};

// GoogleTest calls this to print a parameter; without it the bytes of the struct would be shown.
void PrintTo(PLANTED const& c, std::ostream* os) { *os << c.what; }

class KexeReportFileLeavesAlone : public KexeReportFile, public testing::WithParamInterface<PLANTED> {};

// The run must still succeed, warn on standard output and leave the planted entry as it was.
TEST_P(KexeReportFileLeavesAlone, WhatIsNoRegularFileWithAWarning) {
  fs::path const path = report_path();
  GetParam().plant(path, m_dir.path());
  // symlink_status looks at the link itself, where status would follow it and report the regular
  // file behind it.
  fs::file_type const planted = fs::symlink_status(path).type();
  // Starts at a value that can't pass, so a run that never set it would fail the check.
  int status = -1;
  std::string const out = stdout_of([&] { status = run({"proj"}); });
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("Cannot write the report file \"proj.korvane.rpt\": it is " + std::string(GetParam().problem)),
            std::string::npos)
      << out;
  EXPECT_EQ(fs::symlink_status(path).type(), planted);
  // An unchanged link is not enough: writing through it would keep the link but replace the text
  // of its target.
  if (planted == fs::file_type::symlink) {
    EXPECT_EQ(read_file_text(m_dir.path() / "target"), "the link's target\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Planted, KexeReportFileLeavesAlone,
    testing::Values(PLANTED{"directory", [](fs::path const& path, fs::path const&) { fs::create_directory(path); },
                            "a directory"},
                    PLANTED{"link",
                            [](fs::path const& path, fs::path const& dir) {
                              std::ofstream(dir / "target") << "the link's target\n";
                              fs::create_symlink(dir / "target", path);
                            },
                            "a symbolic link"},
                    PLANTED{"pipe", [](fs::path const& path, fs::path const&) { ::mkfifo(path.c_str(), 0600); },
                            "a named pipe"}),
    [](testing::TestParamInfo<PLANTED> const& info) { return std::string(info.param.what); });

}  // namespace
