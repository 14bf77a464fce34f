#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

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

}  // namespace
