#pragma once
// Test helper: what a statement prints on stdout (where posted messages go), and how
// often a text occurs in it.
#include <gtest/gtest.h>

#include <string>

template <class STATEMENT>
std::string stdout_of(STATEMENT statement) {
  testing::internal::CaptureStdout();
  statement();
  return testing::internal::GetCapturedStdout();
}

inline int occurrences(std::string const& text, std::string const& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}
