// The version file of a compiled database and the software's versions.
#include "dbm/dbm_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "run_program.h"
#include "ver/ver_version.h"

namespace {

int current() { return ver_get_current_version_index_number(); }
// Builds a string from the returned pointer, so it needs a version that has a name; the first test
// below makes sure of that for the current one.
std::string current_name() { return ver_get_version_name(current()); }

TEST(VerVersion, TheCurrentVersionIsTheNewestKnown) {
  ASSERT_NE(ver_get_version_name(current()), nullptr);
  // Numbering starts at 1, and a number just outside either end of the known versions gets a null
  // name, not an error.
  EXPECT_EQ(ver_get_version_name(current() + 1), nullptr);
  EXPECT_EQ(ver_get_version_name(0), nullptr);
  EXPECT_STREQ(ver_get_version_name(1), "1.0");
}

TEST(DbmInfo, WrittenFileIsConsistentAndCurrent) {
  TEMP_DIR dir;
  std::string const path = DBM_INFO::get_version_file_path(dir.path().string(), "rev");
  EXPECT_EQ(path, (dir.path() / "db" / "rev.db_info").string());
  // The test has not made the db directory, so the writer has to create it along with the file.
  ASSERT_TRUE(DBM_INFO::write_version_file(path, current()));
  EXPECT_TRUE(DBM_INFO::is_version_consistent(path.c_str(), false, true));
  EXPECT_EQ(DBM_INFO::get_version_index(path.c_str()), current());
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  // A number without a version name cannot be written: the file has to hold the name as well as
  // the index.
  EXPECT_FALSE(DBM_INFO::write_version_file(path, current() + 1));
}

// A link or a named pipe where an earlier writer put its temporary is left alone.
TEST(DbmInfo, WritingNeverGoesThroughWhatLiesAtTheOldTemporaryName) {
  TEMP_DIR dir;
  std::string const path = DBM_INFO::get_version_file_path(dir.path().string(), "rev");
  std::filesystem::create_directories(dir.path() / "db");
  std::string const outside = dir.file("outside.txt");
  std::ofstream(outside) << "kept\n";
  // Opening this name for writing would follow the link and overwrite outside.txt, which the check
  // on its text would show.
  std::filesystem::create_symlink(outside, path + ".tmp");
  ASSERT_TRUE(DBM_INFO::write_version_file(path, current()));
  std::filesystem::remove(path + ".tmp");
  // Opening a named pipe for writing waits until somebody reads from it, so a writer that used
  // this name would hang here.
  ASSERT_EQ(::mkfifo((path + ".tmp").c_str(), 0644), 0);
  ASSERT_TRUE(DBM_INFO::write_version_file(path, current()));
  EXPECT_EQ(read_file_text(outside), "kept\n");
  // symlink_status looks at the path itself. The plain status would follow a link and accept one
  // that leads to a regular file.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
  EXPECT_EQ(DBM_INFO::get_version_index(path.c_str()), current());
}

// A file's text with the two answers expected for it. The index is -1 where none can be read, and
// it is judged apart from consistency: a file may be inconsistent and still give its index.
struct VERSION_FILE {
  std::string text;
  bool consistent;
  int index;
};

// GoogleTest finds this by its name and parameter type. Printing the text as a quoted string keeps
// its line breaks escaped, so a failing case stays on one line.
void PrintTo(VERSION_FILE const& c, std::ostream* os) { *os << testing::PrintToString(c.text); }

class DbmVersionFile : public testing::TestWithParam<VERSION_FILE> {};

TEST_P(DbmVersionFile, ConsistencyAndIndex) {
  TEMP_DIR dir;
  std::string const path = (dir.path() / "v.db_info").string();
  std::ofstream(path) << GetParam().text;
  EXPECT_EQ(DBM_INFO::is_version_consistent(path.c_str(), false, false), GetParam().consistent);
  EXPECT_EQ(DBM_INFO::get_version_index(path.c_str()), GetParam().index);
}

// Comment lines, blank lines, spaces, a carriage return and either order of the fields are
// accepted. Index and name must both be there, once, and agree: the current index beside 1.0 is
// inconsistent, yet the index is still given. So it is with 99, which has no known name, and with
// an extra or repeated field. A value of 3x is not read as 3 but gives -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbmVersionFile,
    testing::Values(VERSION_FILE{"version_index = " + std::to_string(current()) +
                                     "\nversion = " + current_name() + "\n",
                                 true, current()},
                    VERSION_FILE{"# older\n\n  version = 1.0\r\nversion_index=1\n", true, 1},
                    VERSION_FILE{
                        "version_index = " + std::to_string(current()) + "\nversion = 1.0\n", false,
                        current()},
                    VERSION_FILE{"version_index = 99\nversion = 99.0\n", false, 99},
                    VERSION_FILE{"version_index = 3x\nversion = 2.0\n", false, -1},
                    VERSION_FILE{"version_index = 1\n", false, 1},
                    VERSION_FILE{"version = 1.0\n", false, -1},
                    VERSION_FILE{"version_index = 1\nversion = 1.0\nextra = 1\n", false, 1},
                    VERSION_FILE{"version_index = 1\nversion_index = 1\nversion = 1.0\n", false, 1},
                    VERSION_FILE{"1\n", false, -1}, VERSION_FILE{"", false, -1}));

TEST(DbmInfo, OlderVersionIsConsistentButNotCurrent) {
  TEMP_DIR dir;
  std::string const path = (dir.path() / "old.db_info").string();
  ASSERT_TRUE(DBM_INFO::write_version_file(path, 1));
  // With both flags false, any known version whose index and name agree will do, so a file of
  // version 1.0 passes.
  EXPECT_TRUE(DBM_INFO::is_version_consistent(path.c_str(), false, false));
  testing::internal::CaptureStdout();
  // With both flags true the same file is turned down, and the reason goes to standard output as
  // one warning.
  EXPECT_FALSE(DBM_INFO::is_version_consistent(path.c_str(), true, true));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: Database version file \"" + path +
                "\": written by version 1.0, not the current " + current_name() + "\n");
}

TEST(DbmInfo, MissingFileIsInconsistentWithoutAnIndex) {
  EXPECT_FALSE(DBM_INFO::is_version_consistent("/nonexistent/x.db_info", false, false));
  // A null path is answered like a missing file, not dereferenced.
  EXPECT_FALSE(DBM_INFO::is_version_consistent(nullptr, false, false));
  EXPECT_EQ(DBM_INFO::get_version_index("/nonexistent/x.db_info"), -1);
}

}  // namespace
