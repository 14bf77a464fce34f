#include "msg/msg_short_of_memory.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "msg/msg_post.h"
#include "msg/msg_system.h"

namespace {

std::atomic<bool> l_ending{false};
std::atomic<bool> l_main_returned{false};
thread_local bool t_ending = false;
std::terminate_handler l_previous_terminate = nullptr;

// Another thread ends the run: this one waits for the process to end with it.
[[noreturn]] void wait_for_the_end() {
  for (;;) ::pause();
}

void write_out(std::string_view text) {
  while (!text.empty()) {
    ssize_t const written = ::write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// A thread pool's own words for a thread it could not start (the task scheduler's).
bool names_a_thread_not_started(std::string_view what) { return what.starts_with("pthread_create"); }

void end_on_terminate() {
  if (l_ending.load()) {
    // Thrown while the run ends: by the thread ending it, which has said what it could.
    if (t_ending) std::_Exit(1);
    wait_for_the_end();
  }
  if (std::exception_ptr const thrown = std::current_exception()) {
    std::string const what = msg_shortage_of(thrown);
    if (!what.empty()) msg_end_run_short_of_memory(what);
  }
  if (l_previous_terminate) l_previous_terminate();
  std::abort();
}

// Posts the message, once in the run.
void say_run_ends_short_of_memory(std::string const& what) {
  if (l_ending.exchange(true)) {
    if (t_ending) std::_Exit(1);
    wait_for_the_end();
  }
  t_ending = true;
  std::string_view const prefix = "The run ends: there is not enough memory for ";
  // Before the message system is set up the line goes out as it is, as it does when the
  // message system cannot have what it takes; so it does after the program's main, when
  // the process's exit flushes stdout unlocked and would print a line put there twice.
  bool posted = false;
  if (msg_initialized && !l_main_returned) {
    try {
      msg_post_plain_error(std::string(prefix) + what);
      posted = true;
    } catch (...) {
    }
  }
  if (!posted) {
    std::fflush(stdout);
    write_out("Error: ");
    write_out(prefix);
    write_out(what);
    write_out("\n");
  }
  std::fflush(stdout);
}

}  // namespace

void msg_end_run_short_of_memory(std::string const& what) {
  say_run_ends_short_of_memory(what);
  try {
    msg_set_message_file("");
  } catch (...) {
  }
  std::_Exit(1);
}

void msg_end_run_if_any_shortage(std::string const& what) {
  if (!what.empty()) msg_end_run_short_of_memory(what);
}

std::string msg_shortage_of(std::exception_ptr const& thrown) {
  try {
    std::rethrow_exception(thrown);
  } catch (std::bad_alloc const&) {
    return "it";
  } catch (std::system_error const& e) {
    if (e.code() == std::errc::resource_unavailable_try_again || e.code() == std::errc::not_enough_memory)
      return std::string("a new thread (") + e.what() + ")";
  } catch (std::runtime_error const& e) {
    if (names_a_thread_not_started(e.what())) return std::string("a new thread of the thread pool (") + e.what() + ")";
  } catch (...) {
  }
  return {};
}

void msg_end_run_if_short_of_memory(std::string const& what) {
  std::string const shortage = msg_shortage_of(std::current_exception());
  if (shortage.empty()) return;
  msg_end_run_short_of_memory(shortage == "it" ? what : shortage);
}

void msg_forget_run_end() {
  t_ending = false;
  l_ending = false;
}

void msg_note_main_returned(bool returned) { l_main_returned = returned; }

// Installed before the libraries' static objects are made, so that a shortage while they
// are ends the run as any other does.
[[gnu::constructor(101)]] static void end_run_short_of_memory_on_terminate_from_the_start() {
  msg_end_run_short_of_memory_on_terminate();
}

void msg_end_run_short_of_memory_on_terminate() {
  std::terminate_handler const previous = std::set_terminate(&end_on_terminate);
  if (previous != &end_on_terminate) l_previous_terminate = previous;
}
