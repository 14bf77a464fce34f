#pragma once
// Test helper: runs a program in a directory and collects its output and status.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

struct PROGRAM_RESULT {
  int status = -1;     // exit status, or -1 when the program did not exit normally
  std::string output;  // stdout and stderr together, in order
};

inline PROGRAM_RESULT run_program(std::string const& program, std::vector<std::string> const& args,
                                  std::filesystem::path const& dir = std::filesystem::current_path(),
                                  std::vector<std::string> const& env = {}) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t const pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (chdir(dir.c_str()) != 0) _exit(127);
    for (auto const& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto const& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  PROGRAM_RESULT result;
  std::array<char, 4096> buffer;
  for (ssize_t n; (n = read(fds[0], buffer.data(), buffer.size())) > 0;)
    result.output.append(buffer.data(), static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The built korvane_cdb.
inline std::string korvane_cdb_path() {
  std::string path = KORVANE_BIN_DIR;
  path.append("/korvane_cdb");
  return path;
}

