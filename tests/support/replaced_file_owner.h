#pragma once
// Test helper: what a replacing writer makes of a set-user-id, set-group-id file's owner,
// group and mode, replaced as root (who keeps all three) and as an unprivileged user (who
// keeps what it may and drops the set-id bits of what it cannot), the writer running in
// a forked child under that user, in a directory everyone may write.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "temp_dir.h"

// Runs the body as the user, with the group as its only one, in a forked child; true
// when the body answered true.
inline bool run_as_user(uid_t uid, gid_t gid, std::function<bool()> const& body) {
  pid_t const child = ::fork();
  if (child == 0) {
    bool const done = ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0 && body();
    ::_exit(done ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Lets everyone write every directory and file under the directory, itself included.
inline void open_to_everyone(std::filesystem::path const& dir) {
  namespace fs = std::filesystem;
  fs::permissions(dir, fs::perms::all);
  for (auto const& entry : fs::recursive_directory_iterator(dir))
    fs::permissions(entry.path(), entry.is_directory() ? fs::perms::all : static_cast<fs::perms>(0666));
}

// `make_file` makes, in the directory it is given, the file `replace` then replaces (given
// its path, answering whether it did); each case gives the file an owner, a group and mode
// 6777 first (another user may write it), runs `replace` as its writer and checks what the file is after.
inline void expect_replacing_keeps_the_owner_or_drops_set_id(
    std::function<std::string(std::filesystem::path const&)> const& make_file,
    std::function<bool(std::string const&)> const& replace) {
  if (::geteuid() != 0) GTEST_SKIP() << "setting a file's owner and another user's writing take root";
  uid_t const nobody = 65534;
  struct CASE {
    char const* what;
    uid_t writer;
    uid_t owner;
    gid_t group;
    mode_t mode_after;
    uid_t owner_after;
    gid_t group_after;
  };
  CASE const cases[] = {
      {"root replaces another's file", 0, 1234, 4321, 06777, 1234, 4321},
      {"a user replaces another's file", nobody, 1234, 4321, 0777, nobody, nobody},
      {"a user replaces its file of a group not its own", nobody, nobody, 4321, 04777, nobody, nobody},
      {"a user replaces its own file", nobody, nobody, nobody, 06777, nobody, nobody},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    TEMP_DIR dir;
    std::string const path = make_file(dir.path());
    std::string const before = read_file_text(path);
    open_to_everyone(dir.path());
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), 06777), 0);
    ASSERT_TRUE(run_as_user(c.writer, c.writer, [&] { return replace(path); }));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(read_file_text(path), before);
    EXPECT_EQ(after.st_mode & 07777, c.mode_after);
    EXPECT_EQ(after.st_uid, c.owner_after);
    EXPECT_EQ(after.st_gid, c.group_after);
  }
}
