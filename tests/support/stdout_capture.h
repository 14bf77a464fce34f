#pragma once
// Test helper: what a statement prints on stdout (where posted messages go), and how
// often a text occurs in it.
#include <gtest/gtest.h>

#include <string>

// The capture ends also when the statement unwinds (a caught internal error).
template <class STATEMENT>
std::string stdout_of(STATEMENT statement) {
  struct CAPTURE {
    CAPTURE() { testing::internal::CaptureStdout(); }
    ~CAPTURE() {
      if (open) testing::internal::GetCapturedStdout();
    }
    bool open = true;
  } capture;
  statement();
  capture.open = false;
  return testing::internal::GetCapturedStdout();
}

inline int occurrences(std::string const& text, std::string const& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}
