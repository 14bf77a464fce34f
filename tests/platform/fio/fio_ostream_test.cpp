#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fio/fio_ostream.h"
#include "temp_dir.h"

namespace {

TEST(FioOfstream, ReplacesTheFileWithWhatIsWrittenAndClosesIt) {
  TEMP_DIR dir;
  std::string const path = dir.file("out.txt");
  dir.write("out.txt", "an older and longer text\n");
  {
    FIO_OFSTREAM out(path);
    ASSERT_TRUE(out.is_open());
    out << "line " << 1 << '\n' << std::string(70000, 'x');
    EXPECT_TRUE(out.good());
  }
  EXPECT_EQ(dir.read("out.txt"), "line 1\n" + std::string(70000, 'x'));
  FIO_OFSTREAM again(path);
  again << "short";
  EXPECT_TRUE(again.close());
  EXPECT_FALSE(again.is_open());
  EXPECT_FALSE(again.close());
  EXPECT_EQ(dir.read("out.txt"), "short");
}

// What FIO_FILE_SYSTEM refuses leaves the stream bad, and writes go nowhere.
TEST(FioOfstream, WhatIsNoRegularFileLeavesTheStreamBad) {
  TEMP_DIR dir;
  std::filesystem::create_directory(dir.file("directory"));
  std::filesystem::create_symlink(dir.file("target"), dir.file("link"));
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
  for (char const* name : {"directory", "link", "pipe", "missing/file"}) {
    FIO_OFSTREAM out(dir.file(name));
    EXPECT_FALSE(out.is_open()) << name;
    out << "text";
    EXPECT_TRUE(out.bad()) << name;
    EXPECT_FALSE(out.close()) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("target")));
}

using MODE = FIO_OFSTREAM::MODE;

// The names in the directory but the given ones: what a writer left beside its file.
std::vector<std::string> others_in(TEMP_DIR const& dir, std::vector<std::string> const& known) {
  std::vector<std::string> names;
  for (auto const& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string const name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) names.push_back(name);
  }
  return names;
}

// Until close() the old file stays whole; close() puts the new text in its place with
// the old file's mode bits and leaves nothing beside it.
TEST(FioOfstreamReplace, TheOldFileStaysUntilCloseRenamesTheNewOneOverIt) {
  TEMP_DIR dir;
  std::string const path = dir.file("out.txt");
  dir.write("out.txt", "old\n");
  ::chmod(path.c_str(), 0640);
  FIO_OFSTREAM out(path, 16, MODE::REPLACE);
  ASSERT_TRUE(out.is_open());
  out << "new " << std::string(70000, 'x');
  out.flush();
  EXPECT_EQ(dir.read("out.txt"), "old\n");
  EXPECT_TRUE(out.close());
  EXPECT_EQ(dir.read("out.txt"), "new " + std::string(70000, 'x'));
  struct stat written {};
  ASSERT_EQ(::stat(path.c_str(), &written), 0);
  EXPECT_EQ(written.st_mode & 07777, 0640u);
  EXPECT_EQ(others_in(dir, {"out.txt"}), std::vector<std::string>{});

  FIO_OFSTREAM fresh(dir.file("new.txt"), 0, MODE::REPLACE);
  fresh << "made";
  EXPECT_TRUE(fresh.close());
  EXPECT_EQ(dir.read("new.txt"), "made");
}

// A writer that fails, or stops before close(), leaves the old file and no temporary.
TEST(FioOfstreamReplace, AFailedOrUnfinishedWriteLeavesTheOldFile) {
  struct CASE {
    char const* what;
    void (*write)(FIO_OFSTREAM& out);
  } const cases[] = {
      {"not closed", [](FIO_OFSTREAM& out) { out << "part"; }},
      {"a failed write", [](FIO_OFSTREAM& out) {
         out << "part";
         out.setstate(std::ios::failbit);
         EXPECT_FALSE(out.close());
       }},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    TEMP_DIR dir;
    dir.write("out.txt", "old\n");
    {
      FIO_OFSTREAM out(dir.file("out.txt"), 0, MODE::REPLACE);
      ASSERT_TRUE(out.is_open());
      c.write(out);
    }
    EXPECT_EQ(dir.read("out.txt"), "old\n");
    EXPECT_EQ(others_in(dir, {"out.txt"}), std::vector<std::string>{});
  }
}

// What the in-place stream refuses at the path, the replacing one refuses too, leaving
// it as it is and nothing beside it.
TEST(FioOfstreamReplace, WhatIsNoWritableRegularFileIsLeftAlone) {
  struct CASE {
    char const* what;
    void (*make)(TEMP_DIR const& dir, std::string const& path);
  } const cases[] = {
      {"directory", [](TEMP_DIR const&, std::string const& p) { std::filesystem::create_directory(p); }},
      {"link", [](TEMP_DIR const& dir, std::string const& p) { std::filesystem::create_symlink(dir.file("target"), p); }},
      {"pipe", [](TEMP_DIR const&, std::string const& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    TEMP_DIR dir;
    std::string const path = dir.file("out.txt");
    c.make(dir, path);
    auto const kind = std::filesystem::symlink_status(path).type();
    FIO_OFSTREAM out(path, 0, MODE::REPLACE);
    EXPECT_FALSE(out.is_open());
    out << "text";
    EXPECT_TRUE(out.bad());
    EXPECT_FALSE(out.close());
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind);
    EXPECT_FALSE(std::filesystem::exists(dir.file("target")));
    EXPECT_EQ(others_in(dir, {"out.txt"}), std::vector<std::string>{});
  }
  FIO_OFSTREAM nowhere("/nonexistent-directory/out.txt", 0, MODE::REPLACE);
  EXPECT_FALSE(nowhere.is_open());
}

}  // namespace
