#pragma once
// Integer arithmetic that reports an overflow instead of wrapping.
#include <cstdint>

struct GEN_MATH {
  // The product or the sum (wrapped when it does not fit); `*overflow` is set to true
  // when it does not fit and left as it was otherwise, so one flag can watch a chain.
  static int multiply_of(int a, int b, bool* overflow);
  static std::int64_t multiply_of(std::int64_t a, std::int64_t b, bool* overflow);
  static int add_of(int a, int b, bool* overflow);
  static std::int64_t add_of(std::int64_t a, std::int64_t b, bool* overflow);
};
