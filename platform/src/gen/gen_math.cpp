/*
 * Multiplies and adds integers, reporting overflow through a flag instead of undefined behaviour.
 */
#include "gen/gen_math.h"

namespace {

// On overflow the result is the wrapped value, so 65536 * 65536 as int gives 0. The flag is set
// but not cleared, so callers start it at false and can chain calls.
template <typename INTEGER>
INTEGER product(INTEGER a, INTEGER b, bool* overflow) {
  INTEGER result = 0;
  if (__builtin_mul_overflow(a, b, &result)) *overflow = true;
  return result;
}

template <typename INTEGER>
INTEGER sum(INTEGER a, INTEGER b, bool* overflow) {
  INTEGER result = 0;
  if (__builtin_add_overflow(a, b, &result)) *overflow = true;
  return result;
}

}  // namespace

int GEN_MATH::multiply_of(int a, int b, bool* overflow) {
  return product(a, b, overflow);
}

std::int64_t GEN_MATH::multiply_of(std::int64_t a, std::int64_t b, bool* overflow) {
  return product(a, b, overflow);
}

int GEN_MATH::add_of(int a, int b, bool* overflow) {
  return sum(a, b, overflow);
}

std::int64_t GEN_MATH::add_of(std::int64_t a, std::int64_t b, bool* overflow) {
  return sum(a, b, overflow);
}
