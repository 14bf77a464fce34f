/*
 * Runs the atomic file writer and the file reader against a real temporary directory. Writes go
 * either through khd_write_file_atomically in one call or through a KHD_ATOMIC_FILE that is
 * opened, appended to and committed. Tests then look at the text and often at the directory
 * listing too, since a leftover temporary file would not show in the text. The reader tests
 * compare the loaded text, the zeros after it and the whole wording of the errors.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>

#include "khd/khd_file_io.h"
#include "khd_test_support.h"
#include "replaced_file_owner.h"

namespace {

// Sorted because directory_iterator gives entries in no set order, while the tests compare the
// whole list or pick a name by position.
std::vector<std::string> names_in(std::string const& directory) {
  std::vector<std::string> names;
  for (auto const& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// SIGKILL cannot be caught, so no destructor or exit handler runs and the temporary file stays as
// it was.
void kill_before_rename(std::string const&, std::string const&) { ::raise(SIGKILL); }

TEST(AtomicFile, ReplacesTheFileKeepingItsModeAndLeavesNoTemporaryFile) {
  TEMP_DIR dir;
  std::string const path = dir.file("design.kdb");
  khd_test_write(path, "old\n");
  ::chmod(path.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(khd_write_file_atomically(path, "new\n", &error)) << error;
  EXPECT_EQ(khd_test_read(path), "new\n");
  struct stat status{};
  ::stat(path.c_str(), &status);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"design.kdb"});
}

TEST(AtomicFile, KeepsTheOwnerOrDropsTheSetIdBits) {
  expect_replacing_keeps_the_owner_or_drops_set_id(
      [](std::filesystem::path const& dir) {
        std::string const path = (dir / "design.kdb").string();
        khd_test_write(path, "old\n");
        return path;
      },
      [](std::string const& path) { return khd_write_file_atomically(path, "new\n", nullptr); });
}

TEST(AtomicFile, StreamsLargeTextInPieces) {
  TEMP_DIR dir;
  std::string const path = dir.file("large.kdb");
  KHD_ATOMIC_FILE file(path);
  std::string error;
  ASSERT_TRUE(file.open(&error)) << error;
  std::string const line(1000, 'x');
  for (int i = 0; i < 3000; ++i) file.append(line), file.append('\n');
  ASSERT_TRUE(file.commit(&error)) << error;
  EXPECT_EQ(std::filesystem::file_size(path), 3000u * 1001u);
}

// Short pieces are buffered and long ones written as they come: the file keeps their order.
TEST(AtomicFile, PiecesShortAndLongKeepTheirOrder) {
  TEMP_DIR dir;
  std::string const path = dir.file("mixed.kdb");
  khd_test_write(path, "old\n");
  KHD_ATOMIC_FILE file(path);
  std::string error;
  ASSERT_TRUE(file.open(&error)) << error;
  std::string expected;
  for (std::size_t const size : {10u, 100000u, 5u, 70000u, 2000000u, 1u, 65536u, 3u}) {
    // The letter comes from the bytes written so far, which gives the eight pieces eight different
    // letters: a at 0, k after 10, o after 100010. Two pieces swapped would therefore change the
    // text.
    std::string const piece(size, static_cast<char>('a' + expected.size() % 26));
    file.append(piece);
    expected += piece;
  }
  ASSERT_TRUE(file.commit(&error)) << error;
  EXPECT_TRUE(khd_test_read(path) == expected);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"mixed.kdb"});
}

TEST(AtomicFile, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TEMP_DIR dir;
  std::string error;
  // The name is taken by a directory, so the rename fails after the text is written.
  std::filesystem::create_directory(dir.file("taken"));
  // Shows afterwards that the directory kept its content; a file cannot be renamed over a
  // directory, empty or not.
  khd_test_write(dir.file("taken/inside"), "kept");
  EXPECT_FALSE(khd_write_file_atomically(dir.file("taken"), "new", &error));
  EXPECT_NE(error.find(dir.file("taken") + ": cannot rename"), std::string::npos) << error;
  EXPECT_EQ(khd_test_read(dir.file("taken/inside")), "kept");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"taken"});

  EXPECT_FALSE(khd_write_file_atomically(dir.file("missing/design.kdb"), "new", &error));
  EXPECT_NE(error.find("missing/design.kdb: cannot create a temporary file"), std::string::npos) << error;
}

TEST(AtomicFile, AbandonedWriteRemovesItsTemporaryFile) {
  TEMP_DIR dir;
  {
    // The inner block ends without a commit, so the destructor has to remove the temporary file
    // before the directory is checked.
    KHD_ATOMIC_FILE file(dir.file("design.kdb"));
    ASSERT_TRUE(file.open(nullptr));
    file.append("half a design");
    EXPECT_TRUE(std::filesystem::exists(file.get_temporary_path()));
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(AtomicFileDeathTest, KilledBetweenTemporaryFileAndRenameLeavesTheOldFile) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into this test's directory
  TEMP_DIR dir;
  std::string const path = dir.file("design.kdb");
  khd_test_write(path, "old design\n");
  // The hook is set inside the statement, which runs in the forked child, so the parent's own
  // writes are left without it.
  EXPECT_EXIT(
      {
        khd_set_before_rename_hook(&kill_before_rename);
        khd_write_file_atomically(path, "new design\n", nullptr);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(khd_test_read(path), "old design\n");
  // The new text was complete on disk beside the file when the writer died.
  std::vector<std::string> names = names_in(dir.path());
  // The temporary name begins with the target's, so it sorts second; the count is asserted first
  // because names[1] would otherwise be out of range.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(khd_test_read(dir.file(names[1])), "new design\n");
}

// Sizes around page ends: the padding falls in the file's last page or in the page
// mapped after it. Text the reader released reads the same again.
TEST(FileBuffer, ReadsTheWholeFileFollowedByZeroPadding) {
  // With 4096-byte pages, 4032 leaves 64 bytes free in the last page, 4033 leaves 63, 4096 none,
  // and 12289 puts one byte on a fourth page.
  for (std::size_t size : {0u, 3u, 4096u - 64u, 4096u - 63u, 4096u, 3u * 4096u + 1u}) {
    SCOPED_TRACE(size);
    TEMP_DIR dir;
    std::string text(size, 'x');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
    khd_test_write(dir.file("f"), text);
    KHD_FILE_BUFFER buffer;
    std::string error;
    ASSERT_TRUE(buffer.read(dir.file("f"), &error)) << error;
    EXPECT_EQ(buffer.view(), text);
    for (std::size_t i = 0; i < KHD_FILE_BUFFER::PADDING; ++i) EXPECT_EQ(buffer.data()[size + i], '\0');
    buffer.release_before(size);
    EXPECT_EQ(buffer.view(), text);
  }
}

TEST(AtomicFile, ASaveRemovesTheTemporaryOfAKilledWriter) {
  TEMP_DIR dir;
  // The process id in the name belongs to a process that has ended, which is what lets the save
  // take the file as abandoned.
  std::string const stale = dir.file("d.kdb.tmp." + std::to_string(ended_process_id()) + ".0");
  khd_test_write(stale, "partial");
  ASSERT_TRUE(khd_write_file_atomically(dir.file("d.kdb"), "new", nullptr));
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"d.kdb"});
}

// Opening a pipe for reading normally blocks until a writer opens it, and none does here, so a
// reader that waited would hang this test.
TEST(FileBuffer, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
  TEMP_DIR dir;
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  KHD_FILE_BUFFER buffer;
  std::string error;
  EXPECT_FALSE(buffer.read(dir.file("pipe"), &error));
  EXPECT_EQ(error, dir.file("pipe") + ": not a regular file");
}

TEST(FileBuffer, UnreadableFileIsNamedWithTheReason) {
  TEMP_DIR dir;
  KHD_FILE_BUFFER buffer;
  std::string error;
  EXPECT_FALSE(buffer.read(dir.file("none"), &error));
  EXPECT_EQ(error, dir.file("none") + ": No such file or directory");
  EXPECT_FALSE(buffer.read(dir.path(), &error));
  EXPECT_EQ(error, dir.path().string() + ": is a directory");
}

}  // namespace
