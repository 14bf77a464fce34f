#pragma once
// Test helper: the process's address room (as `ulimit -v` limits it).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstddef>
#include <fstream>
#include <string>

#include "child_process.h"

// The address room the process has mapped (its VmSize): under the sanitizers their
// shadow memory is most of it, which a limit must leave them.
inline std::size_t address_room_in_use() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmSize:")) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

inline void limit_address_room_to(std::size_t bytes) {
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &limit), 0);
  limit.rlim_cur = bytes;
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
}

// Runs a child process body that limits its own room and expects it to pass; skipped
// under the address sanitizer, which ends the process where an allocation fails.
inline void expect_limited_child_passes(std::string const& name) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer ends the process where an allocation fails";
#endif
  PROGRAM_RESULT const run = run_child_process(name);
  EXPECT_EQ(run.status, 0) << run.output;
}
