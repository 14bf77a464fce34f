#include "gen/gen_util.h"


#include <cstring>
#include <filesystem>
#include <mutex>

#include "ktl/ktl_ascii.h"

int gen_strcmp(char const* a, char const* b) { return std::strcmp(a ? a : "", b ? b : ""); }
int gen_stricmp(char const* a, char const* b) { return ktl_ascii_compare_ignoring_case(a ? a : "", b ? b : ""); }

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
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
      out += text[i] == 'n' ? '\n' : text[i];
    } else {
      out += text[i];
    }
  }
  return out;
}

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
