#pragma once
// How a caller with threads lends them to a bulk operation.
#include <cstddef>
#include <functional>

// Runs body(first, last) over parts of [0, count), possibly on several threads at once.
using KTL_PARALLEL_RANGES =
    std::function<void(std::size_t count, std::function<void(std::size_t, std::size_t)> const& body)>;

// The ranges of a caller without threads: the whole of [0, count) at once.
inline void ktl_run_in_one_range(std::size_t count, std::function<void(std::size_t, std::size_t)> const& body) {
  if (count != 0) body(0, count);
}
