/*
 * Tests the reading, replacing and appending of files against real files in a temporary directory.
 * Readers must refuse what is not a regular file or is too large, and leave the caller's text as
 * it was. Writers must replace or extend a file without following links or waiting on pipes. Large
 * sizes come from sparse files made with truncate, so they take next to no disk space. The
 * shortage of memory is brought about in a child process, because it uses up that process's
 * memory.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>

#include "fio/fio_file.h"
#include "fio/fio_ostream.h"
#include "replaced_file_owner.h"
#include "temp_dir.h"

namespace {

TEST(FioReadFile, ReadsARegularFileWhole) {
  TEMP_DIR dir;
  std::string const path = dir.file("a.txt");
  // The length is given because the text holds a null byte, at which a plain C string would end: 4
  // bytes for the first line, 1 for the null and 3 for "two".
  std::ofstream(path, std::ios::binary) << std::string("one\n\0two", 8);
  std::string text, error;
  ASSERT_TRUE(fio_read_file(path, text, &error)) << error;
  EXPECT_EQ(text, std::string("one\n\0two", 8));
}

// What is not a regular file is refused without waiting on it; a read error is an error.
TEST(FioReadFile, RefusesWhatIsNoRegularFileAndReportsReadErrors) {
  TEMP_DIR dir;
  std::string const fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  struct CASE {
    std::string path;
    char const* error;
  };
  // Opening a pipe without a writer would block, and /dev/zero never ends, so both must be turned
  // away by their kind. /proc/self/mem counts as a regular file, but a read at its start fails,
  // which brings out the read error.
  CASE const cases[] = {
      {fifo, "not a regular file"},
      {dir.path().string(), "it is a directory"},
      {"/dev/zero", "not a regular file"},
      {dir.file("absent"), "No such file or directory"},
      {"/proc/self/mem", "Input/output error"},
  };
  for (CASE const& c : cases) {
    std::string text = "unchanged", error;
    EXPECT_FALSE(fio_read_file(c.path, text, &error)) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
    EXPECT_EQ(text, "unchanged");
  }
}

TEST(FioReadFile, RefusesAFileLargerThanTheProcessCanHoldBeforeReadingIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer ends the process on an allocation this large";
#endif
  TEMP_DIR dir;
  std::string const path = dir.file("huge");
  std::ofstream(path).close();
  // 1 << 42 is 4398046511104, the size named in the message. The file is one long hole, so the
  // refusal can rest on its size alone.
  ASSERT_EQ(::truncate(path.c_str(), std::int64_t{1} << 42), 0);
  std::string text, error;
  EXPECT_FALSE(fio_read_file(path, text, &error));
  EXPECT_EQ(error, "it is too large to read (4398046511104 bytes)");
}

// Under an address-space limit with the process's memory used up, a small file (one the
// process could hold) is a shortage: std::bad_alloc, not a refusal. A file larger than the
// limit is refused as too large, as it would be with memory to spare.
int read_under_a_limit_with_memory_used_up(std::string const& small, std::string const& larger_than_the_limit) {
  std::size_t used = 0;
  // The first number in statm is the size of the address space in pages, so it is multiplied by
  // the page size. The limit is set 64 MiB above that.
  std::ifstream("/proc/self/statm") >> used;
  struct rlimit limit {};
  ::getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = used * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + (std::size_t{64} << 20);
  if (::setrlimit(RLIMIT_AS, &limit) != 0) return 10;
  std::string text, error;
  if (fio_read_file(larger_than_the_limit, text, &error) || !error.starts_with("it is too large to read (")) return 11;
  // Memory used up but for a few small blocks, which the reader's words may take: the
  // file's bytes cannot be had.
  void* taken = nullptr;  // a chain through the blocks kept, so that none is elided
  // Blocks above 1024 bytes are chained to taken and stay allocated; the smaller ones are chained
  // to given_back and freed again.
  void* given_back = nullptr;
  // Sizes halve from 1 MiB down to 16 bytes, and each is allocated until malloc fails. Smaller
  // sizes thus fill the gaps that larger ones could not use, and 16 bytes still hold the chain's
  // pointer.
  for (std::size_t size = std::size_t{1} << 20; size >= 16; size /= 2)
    for (void* block = std::malloc(size); block != nullptr; block = std::malloc(size)) {
      void*& chain = size > 1024 ? taken : given_back;
      *static_cast<void**>(block) = chain;
      chain = block;
    }
  if (taken == nullptr) return 13;
  while (given_back != nullptr) {
    // The link lies inside the block itself, so it has to be read before the block is freed.
    void* const next = *static_cast<void**>(given_back);
    std::free(given_back);
    given_back = next;
  }
  try {
    fio_read_small_file(small, text, &error);
  } catch (std::bad_alloc const&) {
    return 0;
  }
  return 12;
}

TEST(FioReadFileDeathTest, AFileTheProcessCouldHoldIsAShortageOfMemoryNotTooLarge) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer ends the process on an allocation that fails";
#endif
  TEMP_DIR dir;
  std::string const small = dir.file("small"), large = dir.file("large");
  std::ofstream(small) << std::string(std::size_t{64} << 10, 'x');
  std::ofstream(large).close();
  ASSERT_EQ(::truncate(large.c_str(), std::int64_t{1} << 36), 0);
  // In this style the child runs the test program afresh and does not just fork from a process
  // that may have threads. The limit and the used-up memory stay in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // std::_Exit skips the exit handlers and static destructors, which would otherwise run with
  // hardly any memory left.
  EXPECT_EXIT(std::_Exit(read_under_a_limit_with_memory_used_up(small, large)), ::testing::ExitedWithCode(0), "");
}

// A small file's reader takes up to its most bytes and refuses a larger file from its
// size alone (a 5 GB sparse file is refused at once, under the sanitizers too).
TEST(FioReadSmallFile, TakesUpToItsMostBytesAndRefusesALargerSizeBeforeAllocating) {
  TEMP_DIR dir;
  struct CASE {
    std::int64_t size;
    std::size_t most;
    char const* error;  // empty when the file is read
  };
  // 10 bytes against a most of 10 is still read and 11 is refused, so the bound is inclusive. The
  // last case uses the default bound, 67108864 bytes or 64 MiB.
  CASE const cases[] = {
      {10, 10, ""},
      {11, 10, "it is too large to read (11 bytes): no such file holds more than 10"},
      {std::int64_t{5} << 30, FIO_SMALL_FILE_MOST,
       "it is too large to read (5368709120 bytes): no such file holds more than 67108864"},
  };
  for (CASE const& c : cases) {
    std::string const path = dir.file("small");
    // The cases share one path. Opening it empties the file, and truncate then gives it its new
    // size, so nothing remains of the case before.
    std::ofstream(path).close();
    ASSERT_EQ(::truncate(path.c_str(), c.size), 0);
    std::string text = "unchanged", error;
    EXPECT_EQ(fio_read_small_file(path, text, &error, c.most), !*c.error) << c.size;
    EXPECT_EQ(error, c.error);
    // Bytes added by truncate read as zeros, so a file read in full is a string of that many null
    // characters.
    EXPECT_EQ(text, *c.error ? "unchanged" : std::string(static_cast<std::size_t>(c.size), '\0'));
  }
}

// A file that says nothing of its size (as files of /proc do) is read up to the most.
TEST(FioReadSmallFile, RefusesAFileThatGrowsPastItsMostWhileRead) {
  std::string text, error;
  EXPECT_TRUE(fio_read_small_file("/proc/self/status", text, &error)) << error;
  // The bound has to act during the read, as the size reported beforehand does not exceed it. That
  // is why the message differs from the one for a size known to be too large.
  EXPECT_FALSE(fio_read_small_file("/proc/self/status", text, &error, 16));
  EXPECT_EQ(error, "it grew past 16 bytes while read");
}

TEST(FioWriteFileAtomically, ReplacesTheFileKeepingItsModeAndRemovesStaleTemporaries) {
  TEMP_DIR dir;
  std::string const path = dir.file("v.txt");
  std::ofstream(path) << "old\n";
  // 0640 is neither what a usual umask gives a new file nor a typical private temporary's mode, so
  // a mode that was not carried over shows.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // A temporary of a writer that died (no process has so large an id).
  std::string const stale = path + ".tmp.999999999";
  std::ofstream(stale) << "half";
  std::string error;
  ASSERT_TRUE(fio_write_file_atomically(path, "new\n", &error)) << error;
  EXPECT_EQ(read_file_text(path), "new\n");
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
  EXPECT_FALSE(std::filesystem::exists(stale));
  // Only v.txt may remain: the stale temporary is gone, and the writer's own has not been left
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// Both replacing writers: the whole text at once, and the stream.
TEST(FioReplacingWriters, KeepTheOwnerOrDropTheSetIdBits) {
  std::function<bool(std::string const&)> const writers[] = {
      [](std::string const& path) { return fio_write_file_atomically(path, "new\n"); },
      [](std::string const& path) {
        FIO_OFSTREAM out(path, 0, FIO_OFSTREAM::MODE::REPLACE);
        out << "new\n";
        // The result is that of close(), so an error that shows up only when the stream is
        // finished counts as a failed write.
        return out.close();
      },
  };
  for (auto const& write : writers) {
    // The helper is given two functions: one that puts an old file into a directory and returns
    // its path, and one that replaces the file at that path.
    expect_replacing_keeps_the_owner_or_drops_set_id(
        [](std::filesystem::path const& dir) {
          std::string const path = (dir / "v.txt").string();
          std::ofstream(path) << "old\n";
          return path;
        },
        write);
  }
}

// Whatever lies at a temporary's fixed name is left alone: a link is not followed, a
// named pipe not waited on.
TEST(FioWriteFileAtomically, NeverWritesThroughWhatLiesBesideTheFile) {
  TEMP_DIR dir;
  std::string const outside = dir.file("outside.txt");
  std::ofstream(outside) << "kept\n";
  std::string const path = dir.file("v.txt");
  struct CASE {
    char const* what;
    // Returns void because a fatal assertion such as ASSERT_EQ, used for the pipe, can only stand
    // in a function without a result.
    std::function<void(std::string const&)> make;
  };
  CASE const cases[] = {
      {"link", [&](std::string const& p) { std::filesystem::create_symlink(outside, p); }},
      {"named pipe", [](std::string const& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // Both the plain temporary name and the one with this process's id are occupied before the
    // write, so the writer has to manage without either.
    for (std::string const& name : {path + ".tmp", path + ".tmp." + std::to_string(::getpid())}) {
      // Clears what the previous case put there. remove() deletes a link and not its target, and
      // it is no error if the name does not exist.
      std::filesystem::remove(name);
      c.make(name);
    }
    std::string error;
    ASSERT_TRUE(fio_write_file_atomically(path, c.what, &error)) << error;
    EXPECT_EQ(read_file_text(path), c.what);
    // symlink_status does not follow links, so a link that had ended up at the path would be seen
    // as one.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    EXPECT_EQ(read_file_text(outside), "kept\n");
  }
}

TEST(FioWriteFileAtomically, AFailureLeavesTheFileAsItWas) {
  TEMP_DIR dir;
  std::string error;
  // The missing parent directory makes the very first step fail, the creation of the temporary
  // file beside the target.
  EXPECT_FALSE(fio_write_file_atomically(dir.file("no/such/dir/v.txt"), "x", &error));
  EXPECT_NE(error.find("cannot create a temporary file beside it: No such file or directory"), std::string::npos)
      << error;
}

TEST(FioFileSystem, WritesAndReadsRegularFiles) {
  TEMP_DIR dir;
  std::string const path = dir.file("dump.txt");
  std::ofstream(path) << "old contents\n";
  std::FILE* out = FIO_FILE_SYSTEM::fopen(path, "w");
  ASSERT_NE(out, nullptr);
  std::fputs("new\n", out);
  EXPECT_EQ(FIO_FILE_SYSTEM::fclose(out), 0);
  std::FILE* more = FIO_FILE_SYSTEM::fopen(path, "a");
  ASSERT_NE(more, nullptr);
  std::fputs("more\n", more);
  FIO_FILE_SYSTEM::fclose(more);
  EXPECT_EQ(read_file_text(path), "new\nmore\n");
  std::FILE* in = FIO_FILE_SYSTEM::fopen(path, "r");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(std::fgetc(in), 'n');
  FIO_FILE_SYSTEM::fclose(in);
  // A null stream gives EOF here, whereas passing null to std::fclose is undefined.
  EXPECT_EQ(FIO_FILE_SYSTEM::fclose(nullptr), EOF);
  // A mode that is none of r, w and a is answered with null.
  EXPECT_EQ(FIO_FILE_SYSTEM::fopen(path, "x"), nullptr);
}

TEST(FioFileSystem, RefusesLinksPipesAndDirectoriesLeavingThemAlone) {
  TEMP_DIR dir;
  std::string const outside = dir.file("outside.txt");
  std::ofstream(outside) << "kept\n";
  std::filesystem::create_symlink(outside, dir.file("link"));
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
  // The name "." leads to the temporary directory itself. A plain open of the pipe for reading or
  // writing would wait for the other end, so a missing check would show as a hang.
  for (char const* name : {"link", "pipe", "."})
    for (char const* mode : {"r", "w", "a"}) EXPECT_EQ(FIO_FILE_SYSTEM::fopen(dir.file(name), mode), nullptr) << name << mode;
  // Mode w through the link would have emptied this file, so its text shows that the link was not
  // followed.
  EXPECT_EQ(read_file_text(outside), "kept\n");
}

TEST(FioAppendFile, MakesTheFileThenAppendsEachTextWhole) {
  TEMP_DIR dir;
  std::string const path = dir.file("dump.txt");
  std::string error;
  ASSERT_TRUE(fio_append_file(path, "first\n", &error)) << error;
  ASSERT_TRUE(fio_append_file(path, "second\n", &error)) << error;
  EXPECT_EQ(read_file_text(path), "first\nsecond\n");
}

TEST(FioAppendFile, RefusesLinksPipesAndDirectoriesLeavingThemAlone) {
  TEMP_DIR dir;
  std::string const outside = dir.file("outside.txt");
  std::ofstream(outside) << "kept\n";
  std::filesystem::create_symlink(outside, dir.file("link"));
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
  struct CASE {
    char const* name;
    char const* reason;
  };
  CASE const cases[] = {{"link", "it is a symbolic link"}, {"pipe", "it is a named pipe"}, {".", "it is a directory"}};
  for (CASE const& c : cases) {
    std::string error;
    EXPECT_FALSE(fio_append_file(dir.file(c.name), "x", &error)) << c.name;
    // The message starts with the full path, then names the failed step and then the reason, so it
    // can be shown to a user as it is.
    EXPECT_EQ(error, dir.file(c.name) + ": cannot open it: " + c.reason);
  }
  EXPECT_EQ(read_file_text(outside), "kept\n");
}

TEST(FioFileSystem, CreatesDirectoriesAndTellsWhatExists) {
  TEMP_DIR dir;
  std::string const deep = dir.file("a/b/c");
  EXPECT_FALSE(FIO_FILE_SYSTEM::exists(deep));
  EXPECT_TRUE(FIO_FILE_SYSTEM::create(deep));
  // Asking again for a directory that already exists succeeds, also with a slash at the end.
  EXPECT_TRUE(FIO_FILE_SYSTEM::create(deep + "/"));
  EXPECT_TRUE(FIO_FILE_SYSTEM::exists(deep));
  std::filesystem::create_symlink(dir.file("nowhere"), dir.file("dangling"));
  // A link counts as existing even when its target does not, so the link itself is examined.
  EXPECT_TRUE(FIO_FILE_SYSTEM::exists(dir.file("dangling")));
  std::ofstream(dir.file("plain")) << "x";
  // A plain file in the place of the directory is a failure, although the path exists. An empty
  // path fails as well.
  EXPECT_FALSE(FIO_FILE_SYSTEM::create(dir.file("plain")));
  EXPECT_FALSE(FIO_FILE_SYSTEM::create(""));
}

}  // namespace
