#include "gen/gen_util.h"


#include <cstring>
#include <filesystem>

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

std::string gen_get_install_prefix() {
  std::error_code ec;
  auto const program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return program.parent_path().parent_path().string();
}

std::string gen_get_tcl_internal_fullpath() {
  return gen_get_install_prefix() + "/share/korvane/common/tcl/internal";
}

std::string gen_get_tcl_apps_fullpath() {
  return gen_get_install_prefix() + "/share/korvane/common/tcl/apps";
}
