#pragma once
// The bucket of a hash in the lite hash containers: its remainder by the bucket count.
#include <cstdint>

namespace KTL_HASH_LITE_DETAIL {
// The remainder of a 32-bit number by a fixed divisor, from one multiplication by the
// divisor's 64-bit reciprocal rather than a division: exact for every number and divisor.
class KTL_REMAINDER {
 public:
  explicit KTL_REMAINDER(unsigned divisor) : m_reciprocal(UINT64_MAX / divisor + 1), m_divisor(divisor) {}
  unsigned operator()(unsigned n) const {
    std::uint64_t const fraction = m_reciprocal * n;
    return static_cast<unsigned>((static_cast<unsigned __int128>(fraction) * m_divisor) >> 64);
  }

 private:
  std::uint64_t m_reciprocal;
  unsigned m_divisor;
};
}  // namespace KTL_HASH_LITE_DETAIL
