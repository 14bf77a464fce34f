#pragma once
// Zero-filled allocation: new (MEM_ALLOC_ZERO) T gives an object whose storage was
// cleared before construction. Release it with plain delete.
#include <cstddef>
#include <cstring>
#include <new>

struct MEM_ALLOC_ZERO_TAG {};
inline constexpr MEM_ALLOC_ZERO_TAG MEM_ALLOC_ZERO{};

inline void* operator new(std::size_t size, MEM_ALLOC_ZERO_TAG) {
  void* memory = ::operator new(size);
  std::memset(memory, 0, size);
  return memory;
}

// Called only when a constructor throws during a zero-filled new.
inline void operator delete(void* memory, MEM_ALLOC_ZERO_TAG) noexcept { ::operator delete(memory); }
