#pragma once
// An allocator for large tables read out of order (hash tables, lists visited by
// another order): a block of a huge page or more is aligned to huge pages and asked to
// sit on them, so scattered reads do not spend their time walking page tables. Freed
// blocks of sizes asked for again are kept for the next requests until
// mem_large_release_free (which mem_release_free_heap runs) gives them back.
#include <cstddef>
#include <type_traits>
#include <utility>

// The huge page the allocator aligns large blocks to.
inline constexpr std::size_t MEM_HUGE_PAGE_BYTES = std::size_t{2} << 20;

void* mem_large_allocate(std::size_t bytes);
// The bytes a block of that size takes: up to whole huge pages for a large one, which
// its owner may as well use.
std::size_t mem_large_capacity(std::size_t bytes);
void mem_large_deallocate(void* block, std::size_t bytes) noexcept;
// Gives the system back the freed blocks kept for reuse.
void mem_large_release_free();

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

// An array of `size` records left unwritten, through mem_large_allocate: for passes that
// write every record before reading it, so that no time goes on clearing a large table.
template <class T>
class MEM_LARGE_ARRAY {
  static_assert(std::is_trivially_destructible_v<T>, "the records are never destroyed one by one");

 public:
  explicit MEM_LARGE_ARRAY(std::size_t size)
      : m_size(size), m_data(static_cast<T*>(mem_large_allocate(size * sizeof(T)))) {}
  ~MEM_LARGE_ARRAY() { mem_large_deallocate(m_data, m_size * sizeof(T)); }
  MEM_LARGE_ARRAY(MEM_LARGE_ARRAY&& other) noexcept
      : m_size(std::exchange(other.m_size, 0)), m_data(std::exchange(other.m_data, nullptr)) {}
  MEM_LARGE_ARRAY(MEM_LARGE_ARRAY const&) = delete;
  MEM_LARGE_ARRAY& operator=(MEM_LARGE_ARRAY const&) = delete;
  MEM_LARGE_ARRAY& operator=(MEM_LARGE_ARRAY&&) = delete;

  void swap(MEM_LARGE_ARRAY& other) noexcept {
    std::swap(m_size, other.m_size);
    std::swap(m_data, other.m_data);
  }
  T& operator[](std::size_t i) { return m_data[i]; }
  T const& operator[](std::size_t i) const { return m_data[i]; }
  T* data() const { return m_data; }
  T const& front() const { return m_data[0]; }
  T const* begin() const { return m_data; }
  T const* end() const { return m_data + m_size; }
  std::size_t size() const { return m_size; }

 private:
  std::size_t m_size;
  T* m_data;
};
