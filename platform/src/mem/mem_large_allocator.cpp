#include "mem/mem_large_allocator.h"

#include <sys/mman.h>

#include <new>

namespace {

constexpr std::size_t HUGE_PAGE = MEM_HUGE_PAGE_BYTES;

std::size_t huge_pages_for(std::size_t bytes) { return (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE; }

}  // namespace

std::size_t mem_large_capacity(std::size_t bytes) { return bytes < HUGE_PAGE ? bytes : huge_pages_for(bytes); }

void* mem_large_allocate(std::size_t bytes) {
  if (bytes < HUGE_PAGE) return ::operator new(bytes);
  std::size_t const size = huge_pages_for(bytes);
  void* const block = ::operator new(size, std::align_val_t{HUGE_PAGE});
  ::madvise(block, size, MADV_HUGEPAGE);
  return block;
}

void mem_large_deallocate(void* block, std::size_t bytes) noexcept {
  if (bytes < HUGE_PAGE) return ::operator delete(block);
  ::operator delete(block, std::align_val_t{HUGE_PAGE});
}
