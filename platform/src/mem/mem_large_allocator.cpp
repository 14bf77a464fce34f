#include "mem/mem_large_allocator.h"

#include <sys/mman.h>
#include <tbb/scalable_allocator.h>

#include <new>

// Large tables come from oneTBB's scalable allocator, which keeps freed blocks of sizes
// asked for again (below 64 MB) for the next requests: passes that build and drop big
// tables reuse pages the kernel has cleared once instead of faulting in fresh ones (some
// microseconds a small page). The address-checking builds take them from operator new,
// so that the checker sees them.
#if defined(__SANITIZE_ADDRESS__)
#define MEM_ADDRESS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MEM_ADDRESS_CHECKED 1
#endif
#endif

namespace {

constexpr std::size_t HUGE_PAGE = MEM_HUGE_PAGE_BYTES;

#ifdef MEM_ADDRESS_CHECKED
void* allocate_block(std::size_t bytes) { return ::operator new(bytes); }
void* allocate_aligned_block(std::size_t bytes) { return ::operator new(bytes, std::align_val_t{HUGE_PAGE}); }
void free_block(void* block) { ::operator delete(block); }
void free_aligned_block(void* block) { ::operator delete(block, std::align_val_t{HUGE_PAGE}); }
void release_cached_blocks() {}
#else
void* checked(void* block) {
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
void* allocate_block(std::size_t bytes) { return checked(scalable_malloc(bytes == 0 ? 1 : bytes)); }
void* allocate_aligned_block(std::size_t bytes) { return checked(scalable_aligned_malloc(bytes, HUGE_PAGE)); }
void free_block(void* block) { scalable_free(block); }
void free_aligned_block(void* block) { scalable_aligned_free(block); }
void release_cached_blocks() { scalable_allocation_command(TBBMALLOC_CLEAN_ALL_BUFFERS, nullptr); }
#endif

std::size_t huge_pages_for(std::size_t bytes) { return (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE; }

}  // namespace

std::size_t mem_large_capacity(std::size_t bytes) { return bytes < HUGE_PAGE ? bytes : huge_pages_for(bytes); }

void* mem_large_allocate(std::size_t bytes) {
  if (bytes < HUGE_PAGE) return allocate_block(bytes);
  std::size_t const size = huge_pages_for(bytes);
  void* const block = allocate_aligned_block(size);
  ::madvise(block, size, MADV_HUGEPAGE);
  return block;
}

void mem_large_deallocate(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes < HUGE_PAGE) return free_block(block);
  free_aligned_block(block);
}

void mem_large_release_free() { release_cached_blocks(); }
