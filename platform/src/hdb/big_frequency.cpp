/*
 * Divides 10^12 by a period in picoseconds to get hertz, so 1000 ps gives 10^9 Hz; a zero period
 * skips the division.
 */
#include "hdb/big_frequency.h"

BIG_FREQUENCY::BIG_FREQUENCY(std::int64_t period_ps) {
  if (period_ps != 0) m_hertz = BIG_TIME(std::int64_t{1'000'000'000'000}, ACF_TIME_UNIT_HZ) / period_ps;
}
