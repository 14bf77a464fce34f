#include "mem/mem_heap.h"

#include <malloc.h>

void mem_fix_heap_thresholds() {
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(MEM_HEAP_MAP_THRESHOLD));
  ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(MEM_HEAP_TRIM_THRESHOLD));
  ::mallopt(M_TOP_PAD, static_cast<int>(MEM_HEAP_TOP_PAD));
}

void mem_release_free_heap() { ::malloc_trim(0); }

namespace {

int const l_fixed = (mem_fix_heap_thresholds(), 0);

}  // namespace
