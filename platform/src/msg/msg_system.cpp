#include "msg/msg_system.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "cfg/cfg.h"
#include "ktl/ktl_ascii.h"
#include "msg/msg_short_of_memory.h"

bool msg_initialized = false;

namespace {

std::mutex l_output_mutex;
std::atomic<int> l_error_count{0};
unsigned long l_stack_size = 0;

struct MESSAGE_FILE {
  std::string path;
  std::FILE* out = nullptr;
  std::string refused_path;  // the last path that could not be opened, warned about once
};
MESSAGE_FILE& message_file() {
  static MESSAGE_FILE file;
  return file;
}

int count_errors(MSG_POST const& msg) {
  int count = msg.get_type() == MSG_POST_ERROR ? 1 : 0;
  for (auto const& sub : msg.get_sub_msgs()) count += count_errors(*sub);
  return count;
}

void write_console(MSG_POST const& msg, int depth) {
  if (msg.is_null() || msg.is_suppressed()) return;
  std::string line(static_cast<std::size_t>(depth) * 4, ' ');
  line += msg_type_name(msg.get_effective_type());
  if (msg.get_id() != 0) line += " (" + std::to_string(msg.get_id()) + ")";
  line += ": ";
  line += msg.get_msg_text();
  line += '\n';
  std::fputs(line.c_str(), stdout);
  for (auto const& sub : msg.get_sub_msgs()) write_console(*sub, depth + 1);
}

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 if there is none.
std::size_t utf8_sequence_length(std::string_view text) {
  auto const byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char const lead = byte(0);
  std::size_t const length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4                     ? 4
                                                                                : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  if (length == 3 && ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F))) return 0;
  if (length == 4 && ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F))) return 0;
  return length;
}

// The text as JSON can hold it: a byte that is no part of a UTF-8 character stands
// for the character of that code (the file writes it as \u00XX).
std::string json_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    std::size_t const length = utf8_sequence_length(text);
    if (length > 0) {
      out.append(text.substr(0, length));
    } else {
      auto const c = static_cast<unsigned char>(text[0]);
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    text.remove_prefix(length > 0 ? length : 1);
  }
  return out;
}

nlohmann::ordered_json as_json(MSG_POST const& msg) {
  nlohmann::ordered_json entry;
  entry["type"] = static_cast<int>(msg.get_effective_type());
  entry["id"] = msg.get_id();
  entry["key"] = json_text(msg.get_key());
  entry["text"] = json_text(msg.get_msg_text());
  entry["level"] = msg.get_severity_level();
  auto& subs = entry["sub"] = nlohmann::ordered_json::array();
  for (auto const& sub : msg.get_sub_msgs())
    if (!sub->is_null() && !sub->is_suppressed()) subs.push_back(as_json(*sub));
  return entry;
}

// Debug levels per module, from the INI value "debug_msg_modules", read on first
// use. Readers take no lock and make no string: each reload publishes a new table,
// and the tables replaced stay alive for readers still holding one.
struct DEBUG_LEVELS {
  std::vector<std::pair<std::string, int>> modules;  // a module's first entry counts
};

class DEBUG_SETTINGS {
 public:
  static DEBUG_SETTINGS& get() {
    static DEBUG_SETTINGS settings;
    return settings;
  }
  void reload() {
    std::lock_guard lock(m_writer);
    m_tables.push_back(std::make_unique<DEBUG_LEVELS const>(parsed(cfg_get_value("debug_msg_modules"))));
    m_current.store(m_tables.back().get(), std::memory_order_release);
  }
  bool is_on(std::string_view module, MSG_D_LEVEL level) const {
    for (auto const& [name, on_to] : m_current.load(std::memory_order_acquire)->modules)
      if (ktl_ascii_equal_ignoring_case(name, module)) return level <= on_to;
    return false;
  }
  bool any() const { return !m_current.load(std::memory_order_acquire)->modules.empty(); }

 private:
  DEBUG_SETTINGS() { reload(); }

  // "KATM:2, CUT" (a module without ":N" is on to level 2); a later entry of a
  // module replaces an earlier one.
  static DEBUG_LEVELS parsed(std::string const& list) {
    DEBUG_LEVELS levels;
    std::size_t at = 0;
    while (at < list.size()) {
      auto end = list.find_first_of(", ", at);
      if (end == std::string::npos) end = list.size();
      std::string item = list.substr(at, end - at);
      at = end + 1;
      if (item.empty()) continue;
      int level = 2;
      if (auto const colon = item.find(':'); colon != std::string::npos) {
        level = std::atoi(item.c_str() + colon + 1);
        item.resize(colon);
      }
      auto const same = [&](auto const& entry) { return ktl_ascii_equal_ignoring_case(entry.first, item); };
      if (auto const it = std::find_if(levels.modules.begin(), levels.modules.end(), same); it != levels.modules.end())
        it->second = level;
      else
        levels.modules.emplace_back(std::move(item), level);
    }
    return levels;
  }

  std::mutex m_writer;
  std::vector<std::unique_ptr<DEBUG_LEVELS const>> m_tables;
  std::atomic<DEBUG_LEVELS const*> m_current{nullptr};
};

// Opens the message file for writing from its start without waiting on a named pipe
// or following a link; answers null and the reason when it is no regular file.
std::FILE* open_message_file(std::string const& path, std::string& problem) {
  int const fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    problem = errno == ELOOP    ? "it is a symbolic link"
              : errno == ENXIO  ? "it is a named pipe"
              : errno == EISDIR ? "it is a directory"
                                : std::strerror(errno);
    return nullptr;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ::ftruncate(fd, 0) != 0) {
    problem = S_ISFIFO(status.st_mode) ? "it is a named pipe" : "it is not a regular file";
    ::close(fd);
    return nullptr;
  }
  std::FILE* out = ::fdopen(fd, "w");
  if (!out) {
    problem = std::strerror(errno);
    ::close(fd);
  }
  return out;
}

void write_debug_line(char const* module, std::string const& text) {
  std::lock_guard lock(l_output_mutex);
  std::fprintf(stdout, "Debug (%s): %s\n", module, text.c_str());
}

}  // namespace

void msg_initialize() { msg_initialized = true; }

void msg_set_message_file(std::string const& path) {
  std::string problem;
  bool warned_before = false;
  {
    std::lock_guard lock(l_output_mutex);
    auto& file = message_file();
    if (file.out) std::fclose(file.out);
    file.out = path.empty() ? nullptr : open_message_file(path, problem);
    file.path = file.out ? path : std::string();
    warned_before = !problem.empty() && file.refused_path == path;
    file.refused_path = problem.empty() ? std::string() : path;
  }
  if (problem.empty() || warned_before) return;
  MSG_W warning;
  warning.set_text("Cannot write the message file \"" + path + "\": " + problem + "; the run goes on without it", {});
  warning.post();
}

std::string const& msg_get_message_file() { return message_file().path; }

int msg_error_count() { return l_error_count.load(); }
void msg_reset_error_count() { l_error_count = 0; }

void msg_post_to_console(MSG_POST const& msg) {
  if (msg.is_null() || msg.is_suppressed()) return;
  l_error_count += count_errors(msg);
  std::lock_guard lock(l_output_mutex);
  // The message file's line is made first: where memory runs out it is the message's
  // one failure, before anything is printed, so a caller may print the message instead.
  auto& file = message_file();
  std::string const line = file.out ? as_json(msg).dump(-1, ' ', true) + '\n' : std::string();
  write_console(msg, 0);
  std::fflush(stdout);
  if (file.out) {
    std::fwrite(line.data(), 1, line.size(), file.out);
    std::fflush(file.out);
  }
}

bool msg_debug_is_on(char const* module, MSG_D_LEVEL level) {
  return DEBUG_SETTINGS::get().is_on(module ? std::string_view(module) : std::string_view(), level);
}
bool msg_debug_any_module_on() { return DEBUG_SETTINGS::get().any(); }
void msg_reload_debug_settings() { DEBUG_SETTINGS::get().reload(); }

void msg_local_vdebug(char const* module, MSG_D_LEVEL level, char const* format, va_list args) {
  if (!msg_debug_is_on(module, level)) return;
  write_debug_line(module, msg_vformat(format, args));
}

void msg_local_vdebug_no_checking_impl(char const* module, char const* format, ...) {
  va_list args;
  va_start(args, format);
  write_debug_line(module, msg_vformat(format, args));
  va_end(args);
}

void msg_set_stack_size(unsigned long bytes) { l_stack_size = bytes; }

namespace {
struct MAIN_CALL {
  MSG_EXE_MAIN_FN fn;
  int argc;
  char** argv;
  int result;
};
// What escapes the program's main (the standard library's out of memory, a thread that
// could not be started, a stream's failure) ends the run with an error and status 1, not
// an abort. A shortage ends it as msg_end_run_short_of_memory does, at once: the exit's
// destructors would meet a thread pool left half started.
void* run_main(void* data) {
  auto* call = static_cast<MAIN_CALL*>(data);
  try {
    call->result = call->fn(call->argc, call->argv);
  } catch (std::exception const& e) {
    if (std::string const what = msg_shortage_of(std::current_exception()); !what.empty())
      msg_end_run_short_of_memory(what);
    msg_post_plain_error(std::string("The run ends: ") + e.what());
    call->result = 1;
  }
  return nullptr;
}
}  // namespace

int msg_exe_main(int argc, char** argv, MSG_EXE_MAIN_FN main_fn) {
  msg_end_run_short_of_memory_on_terminate();
  msg_note_main_returned(false);
  msg_initialize();
  MAIN_CALL call{main_fn, argc, argv, 1};
  // The program's main runs on a thread with the requested stack size.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  if (l_stack_size) pthread_attr_setstacksize(&attr, l_stack_size);
  pthread_t thread;
  if (pthread_create(&thread, &attr, &run_main, &call) == 0)
    pthread_join(thread, nullptr);
  else
    run_main(&call);
  pthread_attr_destroy(&attr);
  msg_note_main_returned(true);
  std::fflush(stdout);
  msg_set_message_file("");
  msg_forget_run_end();
  return call.result;
}
