/*
 * Checks the arguments before a memcpy and returns an error code in place of copying when they do
 * not fit.
 */
#include "mem/mem_safe_copy.h"

#include <cerrno>
#include <cstring>

namespace {

bool overlap(void const* a, void const* b, rsize_t count) {
  auto const x = reinterpret_cast<std::uintptr_t>(a);
  auto const y = reinterpret_cast<std::uintptr_t>(b);
  // Regions that only touch do not overlap: a distance of 8 with a count of 8 passes.
  return x < y ? y - x < count : x - y < count;
}

}  // namespace

errno_t memcpy_s(void* dest, rsize_t dest_size, void const* src, rsize_t count) {
  // Without a usable destination and size there is nothing that could be cleared, so this returns
  // first.
  if (!dest || dest_size > RSIZE_MAX) return EINVAL;
  errno_t refused = 0;
  if (!src) refused = EINVAL;
  else if (count > RSIZE_MAX || count > dest_size) refused = ERANGE;
  else if (overlap(dest, src, count)) refused = EINVAL;
  if (refused) {
    // A refused copy zeroes the whole destination, not just count bytes.
    std::memset(dest, 0, dest_size);
    return refused;
  }
  if (count) std::memcpy(dest, src, count);
  return 0;
}
