#include "kerr/kerr_internal_error.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
void default_handler(char const* module, char const* file, int line, std::string const& text) {
  std::fprintf(stderr, "Internal Error: Sub-system: %s, File: %s, Line: %d\n%s\n", module, file,
               line, text.c_str());
  std::fflush(stderr);
}
std::atomic<MSG_INTERNAL_ERROR_HANDLER> l_handler{&default_handler};
}  // namespace

void msg_internal_error(char const* module, char const* file, int line, std::string const& text) {
  l_handler.load()(module, file, line, text);
  std::fflush(stdout);
  std::_Exit(MSG_INTERNAL_ERROR_EXIT_STATUS);
}

MSG_INTERNAL_ERROR_HANDLER msg_set_internal_error_handler(MSG_INTERNAL_ERROR_HANDLER handler) {
  return l_handler.exchange(handler ? handler : &default_handler);
}
