#pragma once
// An exact frequency made from a clock period in picoseconds: 10^12 / period Hz.
#include <cstdint>

#include "hdb/big_time.h"

class BIG_FREQUENCY {
 public:
  // An invalid frequency; so is the frequency of a period of 0.
  BIG_FREQUENCY() = default;
  explicit BIG_FREQUENCY(std::int64_t period_ps);

  bool is_valid() const { return m_hertz.is_valid(); }
  double get_hertz() const { return m_hertz.get_amount(); }
  // The frequency as a value in Hz.
  BIG_TIME const& get_value() const { return m_hertz; }

  BIG_FREQUENCY operator*(std::int64_t factor) const { return BIG_FREQUENCY(m_hertz * factor); }
  BIG_FREQUENCY operator/(std::int64_t divisor) const { return BIG_FREQUENCY(m_hertz / divisor); }
  bool operator==(BIG_FREQUENCY const& other) const { return m_hertz == other.m_hertz; }
  bool operator!=(BIG_FREQUENCY const& other) const { return m_hertz != other.m_hertz; }

 private:
  explicit BIG_FREQUENCY(BIG_TIME const& hertz) : m_hertz(hertz) {}

  BIG_TIME m_hertz;
};
