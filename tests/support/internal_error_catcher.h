#pragma once
// Test helper: turns internal errors into a C++ exception carrying the text, so a
// test can assert that an operation reports exactly the expected internal error.
#include <stdexcept>
#include <string>

#include "msg/msg_internal_error.h"

struct INTERNAL_ERROR_SEEN : std::runtime_error {
  std::string module;
  INTERNAL_ERROR_SEEN(char const* mod, std::string const& text)
      : std::runtime_error(text), module(mod) {}
};

class INTERNAL_ERROR_CATCHER {
 public:
  INTERNAL_ERROR_CATCHER() : m_previous(msg_set_internal_error_handler(&throw_it)) {}
  ~INTERNAL_ERROR_CATCHER() { msg_set_internal_error_handler(m_previous); }
  INTERNAL_ERROR_CATCHER(INTERNAL_ERROR_CATCHER const&) = delete;
  INTERNAL_ERROR_CATCHER& operator=(INTERNAL_ERROR_CATCHER const&) = delete;

 private:
  static void throw_it(char const* module, char const* file, int line, std::string const& text) {
    throw INTERNAL_ERROR_SEEN(module, text);
  }
  MSG_INTERNAL_ERROR_HANDLER m_previous;
};

// Runs the statement and answers the internal-error text it raised ("" if none).
#define INTERNAL_ERROR_TEXT(stmt)                     \
  ([&]() -> std::string {                             \
    INTERNAL_ERROR_CATCHER catcher_;                  \
    try {                                             \
      stmt;                                           \
    } catch (INTERNAL_ERROR_SEEN const& e_) {         \
      return e_.what();                               \
    }                                                 \
    return std::string();                             \
  }())
