#pragma once
// An exact fraction of two signed 64-bit integers, kept reduced with a positive
// denominator. A zero denominator and a result beyond 64 bits are internal errors.
#include <cstdint>

class BIG_FRACTION {
 public:
  BIG_FRACTION() = default;
  BIG_FRACTION(std::int64_t numerator, std::int64_t denominator = 1);

  BIG_FRACTION& operator=(std::int64_t value) { return *this = BIG_FRACTION(value); }
  BIG_FRACTION& operator+=(BIG_FRACTION const& other);
  BIG_FRACTION& operator/=(BIG_FRACTION const& other);
  BIG_FRACTION& operator/=(std::int64_t divisor) { return *this /= BIG_FRACTION(divisor); }

  std::int64_t get_numerator() const { return m_numerator; }
  std::int64_t get_denominator() const { return m_denominator; }
  double get_value() const { return static_cast<double>(m_numerator) / static_cast<double>(m_denominator); }
  bool operator==(BIG_FRACTION const&) const = default;

 private:
  std::int64_t m_numerator = 0;
  std::int64_t m_denominator = 1;
};
