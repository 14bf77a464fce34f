#pragma once
// How the process's heap gives memory back: its thresholds, fixed when the platform
// library is loaded, and a release of the free pages between blocks in use.
//
// By default the C library raises its thresholds each time a large block it mapped on
// its own is freed: later large blocks then come from the heap, and the heaps of
// threads other than the main one keep their free tops up to twice that size for
// good. A loader whose worker threads each build and free large tables would then keep
// every worker's peak resident after the load, growing as more workers join. With the
// thresholds fixed, large blocks are always mapped on their own and every heap gives
// its free top back, so loads and destroys in one process stay at the memory of one.
// No heap keeps free room on its top either (the default keeps 128 kB in each thread's
// heap, which a design load's decoding threads would each hold after the load).
// Under an address-space limit the threads share as many heaps as the limit has whole
// gigabytes (each heap reserves 64 MB of address room).
#include <cstddef>

inline constexpr std::size_t MEM_HEAP_MAP_THRESHOLD = std::size_t{128} << 10;
inline constexpr std::size_t MEM_HEAP_TRIM_THRESHOLD = std::size_t{128} << 10;
inline constexpr std::size_t MEM_HEAP_TOP_PAD = 0;

// Fixes the thresholds and the top room; the load-time initialiser calls it, and calling it again is harmless.
void mem_fix_heap_thresholds();
// Gives the system back every free page of every thread's heap, also those between
// blocks in use, and the blocks the large-table allocator keeps for reuse. For the end
// of work that freed much on many threads (a design load's scratch tables), whose holes
// the next small blocks would otherwise keep resident.
void mem_release_free_heap();
// Has mem_release_free_heap also run `release`: for an allocator above this layer that
// backs pages ahead of its takers, to give back those nothing took.
void mem_add_heap_release(void (*release)());
