#pragma once
// An allocator for large tables read out of order (hash tables, lists visited by
// another order): a block of a huge page or more is aligned to huge pages and asked to
// sit on them, so scattered reads do not spend their time walking page tables.
#include <cstddef>

// The huge page the allocator aligns large blocks to.
inline constexpr std::size_t MEM_HUGE_PAGE_BYTES = std::size_t{2} << 20;

void* mem_large_allocate(std::size_t bytes);
// The bytes a block of that size takes: up to whole huge pages for a large one, which
// its owner may as well use.
std::size_t mem_large_capacity(std::size_t bytes);
void mem_large_deallocate(void* block, std::size_t bytes) noexcept;

template <class T>
struct MEM_LARGE_ALLOCATOR {
  using value_type = T;
  MEM_LARGE_ALLOCATOR() = default;
  template <class U>
  MEM_LARGE_ALLOCATOR(MEM_LARGE_ALLOCATOR<U> const&) noexcept {}
  T* allocate(std::size_t count) { return static_cast<T*>(mem_large_allocate(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) noexcept { mem_large_deallocate(block, count * sizeof(T)); }
  friend bool operator==(MEM_LARGE_ALLOCATOR const&, MEM_LARGE_ALLOCATOR const&) { return true; }
};
