#pragma once
// The stack of the hierarchy walks: the first INLINE_SIZE entries live in the object, so a
// walk of the common depth allocates nothing, also when copied; deeper walks spill to
// the heap. Entries are trivially copyable positions.
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

template <class T, std::size_t INLINE_SIZE = 4>
class CDB_WALK_STACK {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  CDB_WALK_STACK() = default;
  CDB_WALK_STACK(CDB_WALK_STACK const& other) { assign(other); }
  CDB_WALK_STACK& operator=(CDB_WALK_STACK const& other) {
    if (this != &other) m_size = 0, assign(other);
    return *this;
  }
  // A moved-from stack is empty.
  CDB_WALK_STACK(CDB_WALK_STACK&& other) noexcept { take(other); }
  CDB_WALK_STACK& operator=(CDB_WALK_STACK&& other) noexcept {
    if (this != &other) take(other);
    return *this;
  }

  bool empty() const { return m_size == 0; }
  std::size_t size() const { return m_size; }
  T& back() { return data()[m_size - 1]; }
  T const& back() const { return data()[m_size - 1]; }
  void pop_back() { --m_size; }
  void push_back(T const& value) {
    if (m_size == capacity()) grow(m_size + 1);
    data()[m_size++] = value;
  }
  T* begin() { return data(); }
  T* end() { return data() + m_size; }
  // Whether the entries spilled to the heap.
  bool on_heap() const { return m_heap != nullptr; }

 private:
  T* data() { return m_heap ? m_heap.get() : m_inline; }
  T const* data() const { return m_heap ? m_heap.get() : m_inline; }
  std::size_t capacity() const { return m_heap ? m_heap_capacity : INLINE_SIZE; }

  void grow(std::size_t needed) {
    std::size_t const size = needed > 2 * capacity() ? needed : 2 * capacity();
    auto bigger = std::make_unique<T[]>(size);
    std::memcpy(bigger.get(), data(), m_size * sizeof(T));
    m_heap = std::move(bigger);
    m_heap_capacity = size;
  }
  void take(CDB_WALK_STACK& other) {
    m_heap = std::move(other.m_heap);
    m_heap_capacity = other.m_heap_capacity;
    if (!m_heap) std::memcpy(m_inline, other.m_inline, other.m_size * sizeof(T));
    m_size = other.m_size;
    other.m_size = 0;
    other.m_heap_capacity = 0;
  }
  void assign(CDB_WALK_STACK const& other) {
    if (other.m_size > capacity()) grow(other.m_size);
    std::memcpy(data(), other.data(), other.m_size * sizeof(T));
    m_size = other.m_size;
  }

  T m_inline[INLINE_SIZE];
  std::unique_ptr<T[]> m_heap;
  std::size_t m_heap_capacity = 0;
  std::size_t m_size = 0;
};
