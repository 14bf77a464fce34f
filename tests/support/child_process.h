#pragma once
// Test helper: a body that must run in a fresh process of the test program (for
// state a process reads once), registered under a name and run by
// run_child_process(name) in a child started with KORVANE_TEST_CHILD=name. The
// child runs the body before any test, then exits; the body is no test of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "run_program.h"

class CHILD_PROCESS_BODY : public testing::Environment {
 public:
  CHILD_PROCESS_BODY(std::string name, std::function<void()> body) : m_name(std::move(name)), m_body(std::move(body)) {}
  void SetUp() override {
    char const* wanted = std::getenv("KORVANE_TEST_CHILD");
    if (wanted == nullptr || m_name != wanted) return;
    m_body();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(testing::Test::HasFailure() ? 1 : 0);
  }

 private:
  std::string m_name;
  std::function<void()> m_body;
};

inline testing::Environment* register_child_process_body(std::string name, std::function<void()> body) {
  return testing::AddGlobalTestEnvironment(new CHILD_PROCESS_BODY(std::move(name), std::move(body)));
}

inline PROGRAM_RESULT run_child_process(std::string const& name) {
  return run_program("/proc/self/exe", {}, std::filesystem::current_path(), {"KORVANE_TEST_CHILD=" + name});
}
