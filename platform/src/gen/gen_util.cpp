/*
 * Collects small text helpers, the places of the running program and its installed files, and the
 * current date as text. The install paths are derived from the program's own file. The module name
 * and the date can each be replaced for tests, and each replacement has its own mutex.
 */
#include "gen/gen_util.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "kerr/kerr_internal_error.h"
#include "ktl/ktl_ascii.h"

// A null text compares as an empty one.
int gen_strcmp(char const* a, char const* b) { return std::strcmp(a ? a : "", b ? b : ""); }
int gen_stricmp(char const* a, char const* b) { return ktl_ascii_compare_ignoring_case(a ? a : "", b ? b : ""); }

// Puts text on one line that gen_unescape_line() can read back; with ";" as extra, "a;b" becomes
// "a\;b". The extra characters must not include 'n', because "\n" reads back as a line break.
std::string gen_escape_line(std::string_view text, std::string_view extra) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\\' || extra.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string gen_unescape_line(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
      out += text[i] == 'n' ? '\n' : text[i];
    } else {
      out += text[i];
    }
  }
  return out;
}

// Changes ASCII letters alone, whatever the locale.
void gen_toupper(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

namespace {

std::filesystem::path own_program_file() {
  std::error_code ec;
  auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : program;
}

std::mutex& module_name_lock() {
  static std::mutex lock;
  return lock;
}

std::string& module_name_for_test() {
  static std::string name;
  return name;
}

}  // namespace

// A replacement name with a slash is returned as it stands; a bare name is placed in the program's
// directory. The result is empty if the program's link cannot be read and no name is set.
std::string gen_get_module_filename() {
  std::string name;
  {
    std::lock_guard const hold(module_name_lock());
    name = module_name_for_test();
  }
  std::filesystem::path const program = own_program_file();
  if (name.empty()) return program.string();
  if (name.find('/') != std::string::npos) return name;
  return (program.parent_path() / name).string();
}

std::string gen_get_module_path() { return std::filesystem::path(gen_get_module_filename()).parent_path().string(); }

void gen_set_module_filename_for_test(std::string name) {
  std::lock_guard const hold(module_name_lock());
  module_name_for_test() = std::move(name);
}

// Goes two levels up from the program, so "/opt/k/bin/tool" gives "/opt/k". The name set for tests
// has no effect here.
std::string gen_get_install_prefix() {
  std::filesystem::path const program = own_program_file();
  return program.empty() ? std::string() : program.parent_path().parent_path().string();
}

std::string gen_get_tcl_internal_fullpath() {
  return gen_get_install_prefix() + "/share/korvane/common/tcl/internal";
}

std::string gen_get_tcl_apps_fullpath() {
  return gen_get_install_prefix() + "/share/korvane/common/tcl/apps";
}

std::string gen_itoa(long long value, int base) {
  KASSERT(base >= 2 && base <= 36);
  // Digits of the magnitude, taken unsigned so that the most negative value has one.
  unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
  std::string digits;
  // Digits come lowest first and are put in front: 255 in base 16 gives "f", then "ff". The loop
  // runs at least once, so 0 gives "0".
  do {
    digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % base]);
    magnitude /= base;
  } while (magnitude != 0);
  return value < 0 ? "-" + digits : digits;
}

namespace {

std::mutex g_fixed_date_lock;
std::optional<std::string> g_fixed_date;

}  // namespace

// The names come from fixed tables, so the text does not vary with the locale; the time is local.
std::string gen_get_current_date_and_time() {
  {
    std::lock_guard const hold(g_fixed_date_lock);
    if (g_fixed_date) return *g_fixed_date;
  }
  static constexpr char const* DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr char const* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t const now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[96];
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d", DAYS[local.tm_wday], MONTHS[local.tm_mon],
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
  return text;
}

// An empty optional brings the real clock back.
void gen_set_current_date_and_time_for_test(std::optional<std::string> text) {
  std::lock_guard const hold(g_fixed_date_lock);
  g_fixed_date = std::move(text);
}
