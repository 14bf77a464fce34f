/*
 * Checks how FIO_PATH builds and splits paths, which names pass as plain file names, which
 * leftover temporaries are removed and how an extension maps to a file type. Two families of
 * setters, such as change_directory() and cd(), fill the same directory, base name and extension,
 * which fullpath() and filename() then put together. The path tests work on text alone, while the
 * temporaries test needs real files and real process ids.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "fio/fio_path.h"
#include "temp_dir.h"

namespace {

TEST(FioPath, BuildsPathsFromParts) {
  FIO_PATH script;
  script.change_directory("/opt/k/share/korvane/common/tcl/internal");
  script.set_base_name("katm_export_block");
  // The extension is chosen by kind number: 56 gives "tcl" here, and 147 gives "eqn" in a later
  // test.
  script.set_extension(56, -1);
  EXPECT_EQ(script.fullpath(), "/opt/k/share/korvane/common/tcl/internal/katm_export_block.tcl");
  // With no directory set, no separator may be put in front, or the name would become "/top".
  FIO_PATH bare;
  bare.set_base_name("top");
  EXPECT_EQ(bare.fullpath(), "top");
}

TEST(FioPath, SplitsAndJoins) {
  FIO_PATH const path("/work/proj/top.ksf");
  EXPECT_EQ(path.get_directory(), "/work/proj");
  EXPECT_EQ(path.get_base_name(), "top");
  EXPECT_EQ(path.get_extension(), "ksf");
  EXPECT_EQ(FIO_PATH::join("/work/proj", "out.rcf"), "/work/proj/out.rcf");
  EXPECT_EQ(FIO_PATH::join("/work/proj/", "out.rcf"), "/work/proj/out.rcf");
  // An absolute second part replaces the first instead of being appended to it.
  EXPECT_EQ(FIO_PATH::join("/work/proj", "/tmp/out.rcf"), "/tmp/out.rcf");
  EXPECT_EQ(FIO_PATH::join("", "out.rcf"), "out.rcf");
}

TEST(FioPath, TheWritersNamesSetAndReadTheSameParts) {
  FIO_PATH text;
  text.cd("/work/out");
  text.base("top");
  text.base(text.base() + ".map");
  text.set_extension(147, -1);
  EXPECT_EQ(text.fullpath(), "/work/out/top.map.eqn");
  FIO_PATH html = text;
  // The whole name "top.map.eqn" becomes the base, so the next extension is added after ".eqn" and
  // does not replace it.
  html.base(text.filename());
  html.extension(fio_extension_of_kind(2), "");
  EXPECT_EQ(html.fullpath(), "/work/out/top.map.eqn.htm");
  EXPECT_EQ(std::string(html), html.fullpath());
  html.extension("tar", "gz");
  EXPECT_EQ(html.filename(), "top.map.eqn.tar.gz");
}

TEST(FioPath, TheFullDirectoryAgreesWithTheFullPath) {
  char buffer[4096];
  std::string const cwd = ::getcwd(buffer, sizeof buffer);
  struct CASE {
    char const* directory;
    std::string full;
  };
  // A trailing slash is dropped except for the root, and a relative or empty directory is resolved
  // against the working directory.
  for (CASE const& c : {CASE{"/work/out", "/work/out"}, {"/work/out/", "/work/out"}, {"/", "/"}, {"out", cwd + "/out"},
                        {"", cwd}}) {
    FIO_PATH path;
    path.cd(c.directory);
    path.base("top");
    EXPECT_EQ(path.full_directory(), c.full) << c.directory;
    // For "out" both sides come to cwd + "/out/top"; for an absolute directory the empty left part
    // leaves fullpath() as it is.
    EXPECT_EQ(FIO_PATH::join(path.full_directory(), path.filename()),
              FIO_PATH::join(c.directory[0] == '/' ? "" : cwd, path.fullpath()))
        << c.directory;
  }
}

TEST(FioPlainFileName, RefusesNamesThatLeaveTheDirectory) {
  // Dots are refused only as the whole name "." or "..", so "..x" passes.
  for (char const* name : {"rev", "r.1", "top_a_b", "..x", "a b"}) EXPECT_TRUE(fio_is_plain_file_name(name)) << name;
  for (char const* name : {"", ".", "..", "../x", "../../outside/x", "/abs", "a/b", "line\nend"})
    EXPECT_FALSE(fio_is_plain_file_name(name)) << name;
}

TEST(FioStaleTemporaries, OnlyThoseOfEndedWritersAreRemoved) {
  TEMP_DIR dir;
  std::string const dead = std::to_string(ended_process_id());
  // The parent process is still running during the test, so its id stands for a live writer.
  std::string const alive = std::to_string(::getppid());
  for (std::string const& name : {std::string("s.ksf"), "s.ksf.tmp." + dead, "s.ksf.tmp." + dead + ".3", "s.ksf.tmp." + alive,
                                  "s.ksf.tmp." + alive + ".1", "s.ksf.tmp.x" + dead, "t.ksf.tmp." + dead})
    dir.write(name, "x");
  fio_remove_stale_temporaries(dir.file("s.ksf"));
  std::vector<std::string> left;
  for (auto const& entry : std::filesystem::directory_iterator(dir.path())) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  // Only "s.ksf.tmp." followed by the dead id, with or without ".3", goes: "x" before the id
  // breaks the pattern, and t.ksf is another file.
  std::vector<std::string> expected{"s.ksf", "s.ksf.tmp." + alive, "s.ksf.tmp." + alive + ".1",
                                    "s.ksf.tmp.x" + dead, "t.ksf.tmp." + dead};
  // Directory iteration has no defined order, so both lists are sorted before they are compared.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

}  // namespace

TEST(FioFileType, ByExtensionIgnoringCase) {
  struct CASE {
    char const* path;
    // A bare "mif" has no dot, and the leading dot of "/p/.mif" starts a name, not an extension.
    int type;
  } const cases[] = {{"/p/scan.mif", FIO_FILE_TYPE_MIF}, {"scan.MIF", FIO_FILE_TYPE_MIF}, {"d.x/scan.hex", FIO_FILE_TYPE_HEX},
                     {"scan.txt", 0},                   {"mif", 0},                    {"/p/.mif", 0}};
  for (CASE const& c : cases) EXPECT_EQ(fio_get_file_type(c.path), c.type) << c.path;
}
