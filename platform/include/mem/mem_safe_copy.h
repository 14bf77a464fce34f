#pragma once
// The bounds-checked copy of the C library's optional bounds-checking interfaces,
// which the C library here does not provide: memcpy_s(dest, dest size, src, count).
// A refused copy answers non-zero and, when dest and its size are usable, clears dest.
#include <cstddef>
#include <cstdint>

using errno_t = int;
using rsize_t = std::size_t;

#ifndef RSIZE_MAX
#define RSIZE_MAX (SIZE_MAX >> 1)
#endif

// 0 on success. Refused: a null dest or src, a size or count above RSIZE_MAX, a
// count above the dest size, or overlapping buffers.
errno_t memcpy_s(void* dest, rsize_t dest_size, void const* src, rsize_t count);
