#pragma once
// Bump-pointer memory pool of the lite hash containers.
//
// Memory is handed out zero-filled in multiples of 8 bytes from blocks whose size
// starts at a per-owner value and doubles every KTL_MEM_POOL::PERIOD blocks up to
// KTL_MEM_POOL::MAX_BLOCK_SIZE; a request of at least the next block size gets a
// block of its own, as does an unwritten request (allocate_unwritten), whose block is
// left as the large-table allocator gives it. Pieces are never given back one by one:
// the pool frees all its blocks when it is destroyed.
#include <algorithm>
#include <climits>
#include <limits>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include "mem/mem_large_allocator.h"
#include "msg/msg_internal_error.h"

// The size class of a block request of n bytes (ktl_mem_pool_size_classes.def).
template <class T>
constexpr T mem_optimal_pool_allocation_size(T n) {
  struct SIZE_CLASS {
    std::uint64_t bound;
    std::uint64_t granularity;
  };
  constexpr SIZE_CLASS classes[] = {
#define KTL_POOL_SIZE_CLASS(bound, granularity) {bound, granularity},
#include "ktl_mem_pool_size_classes.def"
  };
  auto const request = static_cast<std::uint64_t>(n);
  for (SIZE_CLASS const& c : classes) {
    if (request > c.bound) continue;
    if (c.granularity == 0) return static_cast<T>(c.bound);
    std::uint64_t const rounded = (request + c.granularity - 1) / c.granularity * c.granularity;
    return rounded <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? static_cast<T>(rounded) : n;
  }
  return n;
}

// One block of a pool: its buffer follows the header in one allocation.
struct KTL_MEM_BLOCK {
  KTL_MEM_BLOCK* next;
  char* buffer;
  char* free_ptr;
  unsigned free_bytes;
  bool large;  // allocated by mem_large_allocate, left unwritten

  unsigned size() const { return static_cast<unsigned>(free_ptr - buffer) + free_bytes; }
};

class KTL_MEM_POOL {
 public:
  static constexpr unsigned PERIOD = 4;
  static constexpr unsigned MAX_BLOCK_SIZE = 4096;
  // A block with more free bytes than this stays near the front of the list.
  static constexpr unsigned KEEP_THRESHOLD = 7;

  explicit KTL_MEM_POOL(unsigned first_block_size) : m_next_block_size(first_block_size) {}
  ~KTL_MEM_POOL() {
    for (KTL_MEM_BLOCK* block = m_first; block != nullptr;) {
      KTL_MEM_BLOCK* next = block->next;
      if (block->large)
        mem_large_deallocate(block, sizeof(KTL_MEM_BLOCK) + block->size());
      else
        std::free(block);
      block = next;
    }
  }
  KTL_MEM_POOL(KTL_MEM_POOL const&) = delete;
  KTL_MEM_POOL& operator=(KTL_MEM_POOL const&) = delete;

  // Zero-filled memory of n bytes rounded up to a multiple of 8, aligned to 8.
  void* allocate(unsigned n) {
    KASSERT(n <= UINT_MAX - 7);
    n = (n + 7) & ~7u;
    if (m_first != nullptr && m_first->free_bytes >= n) return take(m_first, n);
    if (m_first != nullptr && m_first->next != nullptr && m_first->next->free_bytes >= n) {
      return take_from_second(n);
    }
    KTL_MEM_BLOCK* block = n >= m_next_block_size ? create_block_of_size(n) : create_standard_block();
    void* piece = take(block, n);
    place_new_block(block);
    return piece;
  }

  // A block of its own with room for `bytes` more (as much as one block holds), put in
  // front so that what is asked for next comes from it: for an owner that knows what it will take.
  void reserve(std::uint64_t bytes) {
    std::uint64_t const most = UINT_MAX - sizeof(KTL_MEM_BLOCK) - 7;
    auto const n = static_cast<unsigned>((std::min(bytes, most) + 7) & ~std::uint64_t{7});
    if (n == 0 || (m_first != nullptr && m_first->free_bytes >= n)) return;
    place_new_block(create_block_of_size(n));
  }

  // n bytes (rounded up to a multiple of 8) of a block of their own, left unwritten and,
  // when large, on huge pages: for an owner that writes every byte before reading it.
  void* allocate_unwritten(unsigned n) {
    KASSERT(n <= UINT_MAX - sizeof(KTL_MEM_BLOCK) - 7);
    n = (n + 7) & ~7u;
    std::size_t const bytes = sizeof(KTL_MEM_BLOCK) + n;
    auto* block = static_cast<KTL_MEM_BLOCK*>(mem_large_allocate(bytes));
    *block = {nullptr, reinterpret_cast<char*>(block + 1), reinterpret_cast<char*>(block + 1), n, true};
    void* piece = take(block, n);
    place_new_block(block);
    return piece;
  }

  KTL_MEM_BLOCK const* first_block() const { return m_first; }
  KTL_MEM_BLOCK const* last_block() const { return m_last; }
  unsigned next_block_size() const { return m_next_block_size; }
  unsigned countdown() const { return m_countdown; }

  // A block of n zero-filled bytes, all free, linked to nothing.
  static KTL_MEM_BLOCK* create_block_of_size(unsigned n) {
    void* memory = std::calloc(1, sizeof(KTL_MEM_BLOCK) + n);
    if (memory == nullptr) throw std::bad_alloc();
    auto* block = static_cast<KTL_MEM_BLOCK*>(memory);
    block->next = nullptr;
    block->buffer = reinterpret_cast<char*>(block + 1);
    block->free_ptr = block->buffer;
    block->free_bytes = n;
    block->large = false;
    return block;
  }

 private:
  static_assert(sizeof(KTL_MEM_BLOCK) % 8 == 0);

  static void* take(KTL_MEM_BLOCK* block, unsigned n) {
    char* piece = block->free_ptr;
    block->free_ptr += n;
    block->free_bytes -= n;
    return piece;
  }

  // The second block has room: it moves to the front and the old first is re-linked.
  void* take_from_second(unsigned n) {
    KTL_MEM_BLOCK* old_first = m_first;
    m_first = old_first->next;
    void* piece = take(m_first, n);
    reposition_block(old_first);
    return piece;
  }

  KTL_MEM_BLOCK* create_standard_block() {
    KTL_MEM_BLOCK* block = create_block_of_size(mem_optimal_pool_allocation_size(m_next_block_size));
    if (--m_countdown == 0) {
      m_countdown = PERIOD;
      if (m_next_block_size < MAX_BLOCK_SIZE) m_next_block_size = std::min(m_next_block_size * 2, MAX_BLOCK_SIZE);
    }
    return block;
  }

  void place_new_block(KTL_MEM_BLOCK* block) {
    if (block->free_bytes <= KEEP_THRESHOLD || m_first == nullptr) {
      append(block);
      return;
    }
    KTL_MEM_BLOCK* old_first = m_first;
    block->next = old_first->next;
    m_first = block;
    if (m_last == old_first) m_last = block;
    reposition_block(old_first);
  }

  // Re-links a block taken off the front: blocks behind the first stay in
  // non-increasing order of free space, nearly full ones go to the end.
  void reposition_block(KTL_MEM_BLOCK* block) {
    block->next = nullptr;
    if (block->free_bytes <= KEEP_THRESHOLD || m_first == nullptr) {
      append(block);
      return;
    }
    KTL_MEM_BLOCK* before = m_first;
    while (before->next != nullptr && before->next->free_bytes > block->free_bytes) before = before->next;
    block->next = before->next;
    before->next = block;
    if (m_last == before) m_last = block;
  }

  void append(KTL_MEM_BLOCK* block) {
    block->next = nullptr;
    if (m_last == nullptr) {
      m_first = block;
    } else {
      m_last->next = block;
    }
    m_last = block;
  }

  unsigned m_countdown = PERIOD;
  unsigned m_next_block_size;
  KTL_MEM_BLOCK* m_first = nullptr;
  KTL_MEM_BLOCK* m_last = nullptr;
};
