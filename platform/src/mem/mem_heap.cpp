#include "mem/mem_heap.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "mem/mem_large_allocator.h"

namespace {

// Each heap of a thread other than the main one reserves 64 MB of address room, and a
// thread takes one of its own while there are fewer than eight a processor: under an
// address-space limit the heaps are as many as there are whole gigabytes in it (at least
// one), so that they take at most a sixteenth of it.
void limit_heaps_to_address_room() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  ::mallopt(M_ARENA_MAX, static_cast<int>(std::max<rlim_t>(limit.rlim_cur >> 30, 1)));
}

}  // namespace

void mem_fix_heap_thresholds() {
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(MEM_HEAP_MAP_THRESHOLD));
  ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(MEM_HEAP_TRIM_THRESHOLD));
  ::mallopt(M_TOP_PAD, static_cast<int>(MEM_HEAP_TOP_PAD));
  limit_heaps_to_address_room();
}

namespace {

// Never destroyed: a release may be asked for while the process's statics go.
struct RELEASES {
  std::mutex mutex;
  std::vector<void (*)()> list;
};

RELEASES& releases() {
  static RELEASES* const made = new RELEASES;
  return *made;
}

}  // namespace

void mem_release_free_heap() {
  {
    std::lock_guard lock(releases().mutex);
    for (void (*release)() : releases().list) release();
  }
  mem_large_release_free();
  ::malloc_trim(0);
}

void mem_add_heap_release(void (*release)()) {
  std::lock_guard lock(releases().mutex);
  releases().list.push_back(release);
}

namespace {

int const l_fixed = (mem_fix_heap_thresholds(), 0);

}  // namespace
