// Debug files: written as the message file is, a refused one warned of once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "gen/gen_debug_file.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

std::string text_of(std::string const& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GenDebugFile, WritesAndAppendsARegularFile) {
  TEMP_DIR const dir;
  std::string const path = dir.file("dump.txt");
  std::ofstream(path) << "old contents";
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(gen_write_debug_file(path, "one\n")); }), "");
  std::FILE* file = gen_open_debug_file(path, true);
  ASSERT_NE(file, nullptr);
  std::fputs("two\n", file);
  std::fclose(file);
  EXPECT_EQ(text_of(path), "one\ntwo\n");
}

// A link out of the project is not followed, a named pipe not waited on, a directory not
// written: one warning names the file and why, however often the writer tries.
TEST(GenDebugFile, WhatIsNoRegularFileIsWarnedOfOnceAndLeftAlone) {
  TEMP_DIR const dir;
  std::string const outside = dir.file("outside.txt");
  std::ofstream(outside) << "precious";
  struct CASE {
    char const* name;
    std::function<void(std::string const&)> make;
    char const* reason;
  } const cases[] = {
      {"link", [&](std::string const& p) { ASSERT_EQ(::symlink(outside.c_str(), p.c_str()), 0); },
       "it is a symbolic link"},
      {"pipe", [](std::string const& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "it is a named pipe"},
      {"directory", [](std::string const& p) { std::filesystem::create_directory(p); }, "it is a directory"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    std::string const path = dir.file(c.name);
    c.make(path);
    std::string const out = stdout_of([&] {
      EXPECT_FALSE(gen_write_debug_file(path, "dump"));
      EXPECT_EQ(gen_open_debug_file(path, true), nullptr);
    });
    EXPECT_EQ(occurrences(out, "Cannot write the debug file \"" + path + "\": " + c.reason +
                                   "; the run goes on without it"),
              1)
        << out;
  }
  EXPECT_EQ(text_of(outside), "precious");
}

}  // namespace
