#pragma once
// Formatting into a string that never throws for a bad format or argument: on
// failure the result names the format and renders every argument on its own line.
#include <fmt/format.h>
#include <fmt/printf.h>

#include <cstring>
#include <string>
#include <string_view>

namespace BREVANT {

inline bool fmt_sprintf_helper(std::string& out, fmt::string_view format, fmt::printf_args args) {
  try {
    std::string text = fmt::vsprintf(format, args);
    out = std::move(text);
    return true;
  } catch (...) {
    out = "(unprintable)";
    return false;
  }
}

inline bool fmt_format_helper(std::string& out, fmt::string_view format, fmt::format_args args) {
  try {
    std::string text = fmt::vformat(format, args);
    out = std::move(text);
    return true;
  } catch (...) {
    out = "(unprintable)";
    return false;
  }
}

inline void fmt_args_error(std::string& out, fmt::string_view format, unsigned long count,
                           fmt::format_args args) {
  out = fmt::format("ERROR: args not compatible with format string\nformat: {}\n",
                    std::string_view(format.data(), format.size()));
  for (unsigned long i = 0; i < count; ++i) {
    out += fmt::format("arg[{}]: ", i);
    std::string const one = fmt::sprintf("{%d}\n", i);
    try {
      out += fmt::vformat(one, args);
    } catch (...) {
      out += "(unprintable)\n";
    }
  }
}

// printf style.
template <typename FORMAT, typename... ARGS>
std::string fmt_sprintf(FORMAT const& format, ARGS const&... args) {
  std::string result;
  fmt::string_view const view(format, std::strlen(format));
  if (fmt_sprintf_helper(result, view, fmt::make_printf_args(args...))) return result;
  fmt_args_error(result, view, sizeof...(ARGS), fmt::make_format_args(args...));
  return result;
}

// Brace style; the format is checked against the argument types when built.
template <typename... ARGS>
std::string fmt_format_checked(fmt::format_string<ARGS...> format, ARGS&&... args) {
  std::string result;
  fmt::string_view const view = format;
  auto const packed = fmt::make_format_args(args...);
  if (fmt_format_helper(result, view, packed)) return result;
  fmt_args_error(result, view, sizeof...(ARGS), packed);
  return result;
}

}  // namespace BREVANT
