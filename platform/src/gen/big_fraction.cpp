/*
 * Implements exact fractions of 64-bit integers, kept in lowest terms with a positive denominator.
 * The operators cross-multiply in 128 bits and pass the result to reduced(), which shortens it
 * before testing whether it fits. The constructor sets up the same form for values given directly.
 */
#include "gen/big_fraction.h"

#include <limits>
#include <numeric>

#include "kerr/kerr_internal_error.h"

namespace {

using INT128 = __int128;

// The reduced fraction; a zero denominator or a part beyond 64 bits is an internal error.
BIG_FRACTION reduced(INT128 numerator, INT128 denominator) {
  if (denominator == 0) KINTERNAL_ERROR("BIG_FRACTION denominator 0");
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  INT128 a = numerator < 0 ? -numerator : numerator;
  INT128 b = denominator;
  // Euclid's algorithm leaves the greatest common divisor in a. For 1/6 + 1/3 the input is 9/18, a
  // ends as 9 and the result is 1/2; a zero numerator ends as 0/1.
  while (b != 0) {
    INT128 const rest = a % b;
    a = b;
    b = rest;
  }
  numerator /= a;
  denominator /= a;
  constexpr INT128 low = std::numeric_limits<std::int64_t>::min();
  constexpr INT128 high = std::numeric_limits<std::int64_t>::max();
  if (numerator < low || numerator > high || denominator > high) KINTERNAL_ERROR("BIG_FRACTION beyond 64 bits");
  return BIG_FRACTION(static_cast<std::int64_t>(numerator), static_cast<std::int64_t>(denominator));
}

}  // namespace

BIG_FRACTION::BIG_FRACTION(std::int64_t numerator, std::int64_t denominator) {
  if (denominator == 0) KINTERNAL_ERROR("BIG_FRACTION denominator 0");
  std::int64_t const divisor = std::gcd(numerator, denominator);
  m_numerator = numerator / divisor;
  m_denominator = denominator / divisor;
  if (m_denominator < 0) {
    // The smallest 64-bit value has no positive counterpart, so its sign cannot be turned.
    if (m_numerator == std::numeric_limits<std::int64_t>::min() ||
        m_denominator == std::numeric_limits<std::int64_t>::min())
      KINTERNAL_ERROR("BIG_FRACTION beyond 64 bits");
    m_numerator = -m_numerator;
    m_denominator = -m_denominator;
  }
}

BIG_FRACTION& BIG_FRACTION::operator+=(BIG_FRACTION const& other) {
  return *this = reduced(INT128(m_numerator) * other.m_denominator + INT128(other.m_numerator) * m_denominator,
                         INT128(m_denominator) * other.m_denominator);
}

// Dividing by zero makes the denominator 0, which reduced() reports.
BIG_FRACTION& BIG_FRACTION::operator/=(BIG_FRACTION const& other) {
  return *this = reduced(INT128(m_numerator) * other.m_denominator, INT128(m_denominator) * other.m_numerator);
}
