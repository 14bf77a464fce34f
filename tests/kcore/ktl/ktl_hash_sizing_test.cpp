/*
 * Runs a table of arguments and expected answers through the three functions that choose prime
 * bucket counts, with one test body calling each through a function pointer.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ktl/ktl_hash_sizing.h"

namespace {

// No larger prime fits into 32 bits, so the answers stop here where the search or the increase
// would overflow.
constexpr unsigned LARGEST_32_BIT_PRIME = 4294967291u;

struct SIZING_CASE {
  unsigned (*function)(unsigned);
  char const* name;
  unsigned argument;
  unsigned expected;
};

class KtlHashSizing : public testing::TestWithParam<SIZING_CASE> {};

TEST_P(KtlHashSizing, AnswersPrimeBucketCounts) {
  SIZING_CASE const& c = GetParam();
  EXPECT_EQ(c.function(c.argument), c.expected) << c.name << "(" << c.argument << ")";
}

// The next prime is strictly above its argument, so 61 gives 67, except at the top of the range.
// The lite increase takes half as much again and then the next prime: 61 becomes 91 and then 97.
// For 3000000000 that would be 4500000000, past 32 bits, so the largest prime is answered.
INSTANTIATE_TEST_SUITE_P(
    Cases, KtlHashSizing,
    testing::Values(SIZING_CASE{ktl_hash_lite_get_next_prime, "next_prime", 60, 61},
                    SIZING_CASE{ktl_hash_lite_get_next_prime, "next_prime", 61, 67},
                    SIZING_CASE{ktl_hash_lite_get_next_prime, "next_prime", 0, 2},
                    SIZING_CASE{ktl_hash_lite_get_next_prime, "next_prime", UINT_MAX, LARGEST_32_BIT_PRIME},
                    SIZING_CASE{ktl_hash_lite_50_percent_increase_size, "lite_increase", 61, 97},
                    SIZING_CASE{ktl_hash_lite_50_percent_increase_size, "lite_increase", 97, 149},
                    SIZING_CASE{ktl_hash_lite_50_percent_increase_size, "lite_increase", 0, 2},
                    SIZING_CASE{ktl_hash_lite_50_percent_increase_size, "lite_increase", 3000000000u,
                                LARGEST_32_BIT_PRIME},
                    SIZING_CASE{ktl_hash_50_percent_increase_size, "increase", 65, 97},
                    SIZING_CASE{ktl_hash_50_percent_increase_size, "increase", 120, 181}));

}  // namespace
