#include "mem/mem_heap.h"

#include <malloc.h>

#include <mutex>
#include <vector>

void mem_fix_heap_thresholds() {
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(MEM_HEAP_MAP_THRESHOLD));
  ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(MEM_HEAP_TRIM_THRESHOLD));
  ::mallopt(M_TOP_PAD, static_cast<int>(MEM_HEAP_TOP_PAD));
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
  ::malloc_trim(0);
}

void mem_add_heap_release(void (*release)()) {
  std::lock_guard lock(releases().mutex);
  releases().list.push_back(release);
}

namespace {

int const l_fixed = (mem_fix_heap_thresholds(), 0);

}  // namespace
