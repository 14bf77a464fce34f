/*
 * Chooses prime hash table sizes, either the next prime above n or the first prime from one and a
 * half times n upward, capped at the largest 32-bit prime.
 */
#include "ktl/ktl_hash_sizing.h"

#include <cstdint>

namespace {

constexpr std::uint64_t LARGEST_32_BIT_PRIME = 4294967291u;

bool is_prime(std::uint64_t n) {
  if (n < 4) return n >= 2;
  if (n % 2 == 0 || n % 3 == 0) return false;
  // Primes above 3 are one off a multiple of 6, so testing d and d + 2 covers 5, 7, 11, 13 and so
  // on.
  for (std::uint64_t d = 5; d * d <= n; d += 6) {
    if (n % d == 0 || n % (d + 2) == 0) return false;
  }
  return true;
}

unsigned first_prime_at_least(std::uint64_t n) {
  if (n > LARGEST_32_BIT_PRIME) return static_cast<unsigned>(LARGEST_32_BIT_PRIME);
  std::uint64_t candidate = n;
  while (!is_prime(candidate)) ++candidate;
  return static_cast<unsigned>(candidate);
}

unsigned one_and_a_half_prime(unsigned n) {
  // Widened first so the sum cannot wrap; 10 gives 15 and then 17.
  return first_prime_at_least(std::uint64_t{n} + n / 2);
}

}  // namespace

unsigned ktl_hash_lite_get_next_prime(unsigned n) { return first_prime_at_least(std::uint64_t{n} + 1); }

unsigned ktl_hash_lite_50_percent_increase_size(unsigned n) { return one_and_a_half_prime(n); }

unsigned ktl_hash_50_percent_increase_size(unsigned n) { return one_and_a_half_prime(n); }
