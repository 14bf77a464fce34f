// What ends a thread ends the run: as a shortage of memory where it is one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "msg/msg_short_of_memory.h"

namespace {

struct ENDED {
  int status;  // the exit status, or -signal
  std::string output;
};

// Runs the body on a thread of a forked child with the handler installed.
ENDED end_of_a_thread_throwing(std::function<void()> const& body) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  pid_t const child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    msg_end_run_short_of_memory_on_terminate();
    std::thread(body).join();
    ::_exit(0);
  }
  ::close(fds[1]);
  ENDED ended{0, {}};
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) ended.output.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return ended;
}

TEST(MsgShortOfMemory, AThreadThatCannotBeHadOrMemoryEndsTheRunWithOneMessage) {
  struct CASE {
    char const* what;
    std::function<void()> body;
    std::string line;
  };
  CASE const cases[] = {
      {"a thread pool's thread", [] { throw std::runtime_error("pthread_create has failed: Resource temporarily unavailable"); },
       "a new thread of the thread pool (pthread_create has failed: Resource temporarily unavailable)"},
      {"a thread", [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread"); },
       "a new thread (thread: Resource temporarily unavailable)"},
      {"memory", [] { throw std::bad_alloc(); }, "it"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    ENDED const ended = end_of_a_thread_throwing(c.body);
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.output, "Error: The run ends: there is not enough memory for " + c.line + "\n");
  }
}

TEST(MsgShortOfMemory, AnyOtherExceptionEndsTheProcessAsBefore) {
  ENDED const ended = end_of_a_thread_throwing([] { throw std::logic_error("a fault"); });
  EXPECT_EQ(ended.status, -SIGABRT);
  EXPECT_NE(ended.output.find("a fault"), std::string::npos) << ended.output;
}

// A thread that comes to end the run while another ends it waits: the run says it once.
TEST(MsgShortOfMemory, TwoThreadsEndingTheRunSayItOnce) {
  ENDED const ended = end_of_a_thread_throwing([] {
    std::thread other([] { msg_end_run_short_of_memory("the other"); });
    msg_end_run_short_of_memory("this");
  });
  EXPECT_EQ(ended.status, 1);
  EXPECT_TRUE(ended.output == "Error: The run ends: there is not enough memory for this\n" ||
              ended.output == "Error: The run ends: there is not enough memory for the other\n")
      << ended.output;
}

}  // namespace
