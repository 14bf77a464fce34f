#pragma once
// KTL::DENSE_HASH: open-addressing hash map of small plain keys and values.
//
// Slots hold the key and the value side by side (16 bytes for a 32-bit key and a
// 64-bit value); a separate array keeps 2 state bits per slot (empty, full,
// erased). The capacity is 0 until the first insertion, then a power of two kept
// at most three quarters used; probing is linear from the Fibonacci-mixed hash.
// Walks visit the slots in index order.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "ktl_hash_ops_sys.h"
#include "msg/msg_internal_error.h"

namespace KTL {

template <class K, class V, class OPS = KTL_OPS<K>>
class DENSE_HASH {
  static_assert(std::is_trivially_copyable_v<K> && std::is_trivially_destructible_v<K>);
  static_assert(std::is_trivially_copyable_v<V> && std::is_trivially_destructible_v<V>);

 public:
  // An entry; `first` must not be changed through a walk.
  struct SLOT {
    K first;
    V second;
  };

  template <class TABLE, class ENTRY>
  class ITERATOR {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = SLOT;
    using difference_type = std::ptrdiff_t;
    using pointer = ENTRY*;
    using reference = ENTRY&;

    ITERATOR() = default;
    ITERATOR(TABLE* table, unsigned index) : m_table(table), m_index(table->next_full(index)) {}
    reference operator*() const { return m_table->m_slots.get()[m_index]; }
    pointer operator->() const { return &m_table->m_slots.get()[m_index]; }
    ITERATOR& operator++() {
      m_index = m_table->next_full(m_index + 1);
      return *this;
    }
    ITERATOR operator++(int) {
      ITERATOR before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(ITERATOR const& a, ITERATOR const& b) { return a.m_index == b.m_index; }

   private:
    TABLE* m_table = nullptr;
    unsigned m_index = 0;
  };
  using iterator = ITERATOR<DENSE_HASH, SLOT>;
  using const_iterator = ITERATOR<DENSE_HASH const, SLOT const>;

  static constexpr unsigned MIN_CAPACITY = 8;

  DENSE_HASH() = default;
  ~DENSE_HASH() { release(); }
  DENSE_HASH(DENSE_HASH const& other) { copy_from(other); }
  DENSE_HASH(DENSE_HASH&& other) noexcept { steal(other); }
  DENSE_HASH& operator=(DENSE_HASH const& other) {
    if (this != &other) {
      DENSE_HASH copy(other);
      release();
      steal(copy);
    }
    return *this;
  }
  DENSE_HASH& operator=(DENSE_HASH&& other) noexcept {
    if (this != &other) {
      release();
      steal(other);
    }
    return *this;
  }

  // The value under the key; an absent key is first inserted with a zero value.
  V& operator[](K key) { return insert(key, V{}).first->second; }

  // Inserts the pair unless the key is present; answers the entry and whether it was inserted.
  std::pair<iterator, bool> insert(K key, V value) {
    if ((std::uint64_t{m_size} + m_erased + 1) * 4 > std::uint64_t{m_capacity} * 3) rehash(capacity_for(m_size + 1));
    unsigned index = home(key);
    unsigned reusable = m_capacity;
    for (;; index = (index + 1) & (m_capacity - 1)) {
      unsigned const s = state(index);
      if (s == EMPTY) break;
      if (s == FULL && OPS::equal(m_slots.get()[index].first, key)) return {iterator(this, index), false};
      if (s == ERASED && reusable == m_capacity) reusable = index;
    }
    if (reusable != m_capacity) {
      index = reusable;
      --m_erased;
    }
    ::new (static_cast<void*>(&m_slots.get()[index])) SLOT{key, value};
    set_state(index, FULL);
    ++m_size;
    return {iterator(this, index), true};
  }

  iterator find(K key) { return iterator(this, find_index(key)); }
  const_iterator find(K key) const { return const_iterator(this, find_index(key)); }
  bool exists(K key) const { return find_index(key) != m_capacity; }

  bool erase(K key) {
    unsigned const index = find_index(key);
    if (index == m_capacity) return false;
    set_state(index, ERASED);
    --m_size;
    ++m_erased;
    return true;
  }

  void clear() {
    if (m_capacity != 0) std::memset(m_states.get(), 0, state_bytes(m_capacity));
    m_size = 0;
    m_erased = 0;
  }
  // Makes room for n entries without further growth.
  void reserve(unsigned n) {
    unsigned const wanted = capacity_for(n);
    if (wanted > m_capacity) rehash(wanted);
  }

  unsigned size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  unsigned capacity() const { return m_capacity; }

  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, m_capacity); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, m_capacity); }

 private:
  enum : unsigned { EMPTY = 0, FULL = 1, ERASED = 2 };

  static std::size_t state_bytes(unsigned capacity) { return (std::size_t{capacity} + 3) / 4; }

  // The smallest power of two, at least MIN_CAPACITY, that holds n entries at most half full.
  static unsigned capacity_for(unsigned n) {
    std::uint64_t capacity = MIN_CAPACITY;
    while (capacity < std::uint64_t{n} * 2) capacity *= 2;
    KASSERT(capacity <= (std::uint64_t{1} << 31));
    return static_cast<unsigned>(capacity);
  }

  unsigned home(K key) const { return (OPS::hash(key) * 0x9E3779B1u) >> m_shift; }
  unsigned state(unsigned index) const { return (m_states[index / 4] >> (index % 4 * 2)) & 3u; }
  void set_state(unsigned index, unsigned s) {
    std::uint8_t& byte = m_states[index / 4];
    byte = static_cast<std::uint8_t>((byte & ~(3u << (index % 4 * 2))) | (s << (index % 4 * 2)));
  }
  unsigned next_full(unsigned index) const {
    while (index < m_capacity && state(index) != FULL) ++index;
    return index;
  }

  unsigned find_index(K key) const {
    if (m_size == 0) return m_capacity;
    for (unsigned index = home(key);; index = (index + 1) & (m_capacity - 1)) {
      unsigned const s = state(index);
      if (s == EMPTY) return m_capacity;
      if (s == FULL && OPS::equal(m_slots.get()[index].first, key)) return index;
    }
  }

  void allocate(unsigned capacity) {
    m_slots.reset(static_cast<SLOT*>(::operator new(sizeof(SLOT) * std::size_t{capacity})));
    m_states.reset(new std::uint8_t[state_bytes(capacity)]());
    m_capacity = capacity;
    m_shift = 32;
    for (unsigned c = capacity; c > 1; c /= 2) --m_shift;
  }

  void rehash(unsigned new_capacity) {
    DENSE_HASH old;
    old.steal(*this);
    allocate(new_capacity);
    for (unsigned i = 0; i < old.m_capacity; ++i) {
      if (old.state(i) == FULL) insert_fresh(old.m_slots.get()[i]);
    }
  }
  // Places an entry known to be absent into a table without erased slots.
  void insert_fresh(SLOT const& slot) {
    unsigned index = home(slot.first);
    while (state(index) != EMPTY) index = (index + 1) & (m_capacity - 1);
    ::new (static_cast<void*>(&m_slots.get()[index])) SLOT(slot);
    set_state(index, FULL);
    ++m_size;
  }

  void copy_from(DENSE_HASH const& other) {
    if (other.m_capacity == 0) return;
    allocate(other.m_capacity);
    std::memcpy(static_cast<void*>(m_slots.get()), other.m_slots.get(), sizeof(SLOT) * std::size_t{m_capacity});
    std::memcpy(m_states.get(), other.m_states.get(), state_bytes(m_capacity));
    m_size = other.m_size;
    m_erased = other.m_erased;
  }

  void steal(DENSE_HASH& other) {
    m_slots = std::move(other.m_slots);
    m_states = std::move(other.m_states);
    m_capacity = std::exchange(other.m_capacity, 0);
    m_size = std::exchange(other.m_size, 0);
    m_erased = std::exchange(other.m_erased, 0);
    m_shift = std::exchange(other.m_shift, 32);
  }

  void release() {
    m_slots.reset();
    m_states.reset();
    m_capacity = 0;
    m_size = 0;
    m_erased = 0;
  }

  struct OPERATOR_DELETE {
    void operator()(SLOT* slots) const { ::operator delete(slots); }
  };
  std::unique_ptr<SLOT, OPERATOR_DELETE> m_slots;
  std::unique_ptr<std::uint8_t[]> m_states;
  unsigned m_capacity = 0;
  unsigned m_size = 0;
  unsigned m_erased = 0;
  unsigned m_shift = 32;
};

static_assert(sizeof(DENSE_HASH<std::uint32_t, std::uint64_t>::SLOT) == 16,
              "a 32-bit key and a 64-bit value share a 16-byte slot");

}  // namespace KTL
