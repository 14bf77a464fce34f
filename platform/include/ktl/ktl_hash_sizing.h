#pragma once
// Bucket counts of the hash containers.
//
// The chained maps divide the key's hash by the bucket count, so counts are
// primes: identity-hashed integers and pointers then spread over all buckets.

// The smallest prime above n (60 gives 61); the largest 32-bit prime when none
// fits in 32 bits. Growth saturates there as well.
unsigned ktl_hash_lite_get_next_prime(unsigned n);

// The bucket count that follows a lite container's current count n: the smallest
// prime not below one and a half times n (61 gives 97).
unsigned ktl_hash_lite_50_percent_increase_size(unsigned n);

// The bucket count for a map that wants n buckets: the smallest prime not below
// one and a half times n (65 gives 97).
unsigned ktl_hash_50_percent_increase_size(unsigned n);
