#pragma once
// KTL_HASH: chained hash map with heap-allocated, doubly linked nodes.
//
// A new map has 61 buckets. A new entry goes to the head of its bucket's chain;
// after each insertion the map grows when 5 * (size / 4) exceeds the bucket count,
// to ktl_hash_50_percent_increase_size of that target. Walks visit buckets in
// index order and each chain from its head. Nodes never move, so references to
// values stay valid until their entry is erased.
#include <memory>
#include <tuple>
#include <utility>

#include "ktl/ktl_hash_sizing.h"
#include "ktl_hash_iterator_sys.h"
#include "ktl_hash_ops_sys.h"

template <class K, class V, class OPS = KTL_OPS<K>>
class KTL_HASH {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K const, V>;
  struct NODE {
    value_type kv;
    NODE* next;
    NODE* prev;
    value_type& entry() { return kv; }
  };
  using iterator = KTL_CHAIN_ITERATOR<KTL_HASH, NODE, value_type>;
  using const_iterator = KTL_CHAIN_ITERATOR<KTL_HASH, NODE, value_type const>;

  static constexpr unsigned INITIAL_BUCKET_COUNT = 61;

  KTL_HASH() { allocate_buckets(); }
  ~KTL_HASH() { release(); }
  KTL_HASH(KTL_HASH const& other) {
    allocate_buckets(other.m_bucket_count != 0 ? other.m_bucket_count : INITIAL_BUCKET_COUNT);
    try {
      copy_chains(other);
    } catch (...) {
      release();
      throw;
    }
  }
  KTL_HASH(KTL_HASH&& other) noexcept { steal(other); }
  KTL_HASH& operator=(KTL_HASH const& other) {
    if (this != &other) {
      KTL_HASH copy(other);
      swap(copy);
    }
    return *this;
  }
  KTL_HASH& operator=(KTL_HASH&& other) noexcept {
    if (this != &other) {
      release();
      steal(other);
    }
    return *this;
  }
  void swap(KTL_HASH& other) noexcept {
    std::swap(m_bucket_count, other.m_bucket_count);
    std::swap(m_size, other.m_size);
    std::swap(m_buckets, other.m_buckets);
  }

  // The value under the key; an absent key is first inserted with a value-initialised value.
  V& operator[](K const& key) { return try_emplace(key).first->second; }

  // Inserts (key, V(args...)) unless the key is present; answers the entry and
  // whether it was inserted. An existing entry is left as it is.
  template <class... ARGS>
  std::pair<iterator, bool> try_emplace(K const& key, ARGS&&... args) {
    if (m_bucket_count == 0) allocate_buckets();
    unsigned const hash = OPS::hash(key);
    if (NODE* found = search(hash, key)) return {make_iterator(hash, found), false};
    NODE* node = new NODE{value_type(std::piecewise_construct, std::forward_as_tuple(key),
                                     std::forward_as_tuple(std::forward<ARGS>(args)...)),
                          nullptr, nullptr};
    link_at_head(node, hash % m_bucket_count);
    ++m_size;
    resize(m_size);
    return {make_iterator(hash, node), true};
  }
  std::pair<iterator, bool> insert(K const& key, V const& value) { return try_emplace(key, value); }

  iterator find(K const& key) { return find_as<iterator>(key); }
  const_iterator find(K const& key) const { return find_as<const_iterator>(key); }
  bool exists(K const& key) const { return m_size != 0 && search(OPS::hash(key), key) != nullptr; }

  // The stored entry with that key in the bucket of the given hash, or null.
  value_type* hash_search(unsigned hash, K const& key) const {
    NODE* node = m_size != 0 ? search(hash, key) : nullptr;
    return node != nullptr ? &node->kv : nullptr;
  }

  bool erase(K const& key) {
    iterator it = find(key);
    if (it == end()) return false;
    erase(it);
    return true;
  }
  // Erases the entry and answers the one after it.
  iterator erase(const_iterator position) {
    const_iterator next = position;
    ++next;
    NODE* node = position.node();
    unlink(node, position.bucket_index());
    delete node;
    --m_size;
    return iterator(this, next.bucket_index(), next.bucket_count(), next.node());
  }

  // Grows the bucket array when n elements want more than the current buckets.
  void resize(unsigned n) {
    std::uint64_t const target = 5 * std::uint64_t{n / 4};
    if (m_bucket_count >= target) return;
    unsigned const wanted = target > UINT32_MAX ? UINT32_MAX : static_cast<unsigned>(target);
    unsigned const new_count = ktl_hash_50_percent_increase_size(wanted);
    if (new_count > m_bucket_count) rehash(new_count);
  }

  void clear() {
    free_nodes();
    m_size = 0;
  }

  unsigned size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  unsigned bucket_count() const { return m_bucket_count; }
  NODE* bucket_head(unsigned index) const { return m_buckets[index]; }

  iterator begin() { return iterator::first_from(this, 0, m_bucket_count); }
  iterator end() { return iterator(this, m_bucket_count, m_bucket_count, nullptr); }
  const_iterator begin() const { return const_iterator::first_from(this, 0, m_bucket_count); }
  const_iterator end() const { return const_iterator(this, m_bucket_count, m_bucket_count, nullptr); }

 private:
  void allocate_buckets(unsigned count = INITIAL_BUCKET_COUNT) {
    m_buckets = new NODE*[count]();
    m_bucket_count = count;
  }
  void replace_buckets(std::unique_ptr<NODE*[]>& old, unsigned count) {
    auto fresh = std::make_unique<NODE*[]>(count);
    old.reset(std::exchange(m_buckets, fresh.release()));
    m_bucket_count = count;
  }

  NODE* search(unsigned hash, K const& key) const {
    for (NODE* node = m_buckets[hash % m_bucket_count]; node != nullptr; node = node->next) {
      if (OPS::equal(node->kv.first, key)) return node;
    }
    return nullptr;
  }

  template <class IT>
  IT find_as(K const& key) const {
    if (m_size == 0) return IT(this, m_bucket_count, m_bucket_count, nullptr);
    unsigned const hash = OPS::hash(key);
    return IT(this, hash % m_bucket_count, m_bucket_count, search(hash, key));
  }

  iterator make_iterator(unsigned hash, NODE* node) {
    return iterator(this, hash % m_bucket_count, m_bucket_count, node);
  }

  void link_at_head(NODE* node, unsigned bucket) {
    NODE*& head = m_buckets[bucket];
    node->prev = nullptr;
    node->next = head;
    if (head != nullptr) head->prev = node;
    head = node;
  }

  void unlink(NODE* node, unsigned bucket) {
    if (node->prev != nullptr) {
      node->prev->next = node->next;
    } else {
      m_buckets[bucket] = node->next;
    }
    if (node->next != nullptr) node->next->prev = node->prev;
  }

  // Moves every node, old buckets in index order and each chain from its head, to
  // the head of its chain under the new count.
  void rehash(unsigned new_count) {
    std::unique_ptr<NODE*[]> old;
    unsigned const old_count = m_bucket_count;
    replace_buckets(old, new_count);
    for (unsigned b = 0; b < old_count; ++b) {
      for (NODE* node = old[b]; node != nullptr;) {
        NODE* next = node->next;
        link_at_head(node, OPS::hash(node->kv.first) % m_bucket_count);
        node = next;
      }
    }
  }

  // Rebuilds each chain of the other map in the same order.
  void copy_chains(KTL_HASH const& other) {
    for (unsigned b = 0; b < other.m_bucket_count; ++b) {
      NODE* tail = nullptr;
      for (NODE* from = other.m_buckets[b]; from != nullptr; from = from->next) {
        NODE* node = new NODE{from->kv, nullptr, tail};
        (tail != nullptr ? tail->next : m_buckets[b]) = node;
        tail = node;
        ++m_size;
      }
    }
  }

  void free_nodes() {
    for (unsigned b = 0; b < m_bucket_count; ++b) {
      for (NODE* node = m_buckets[b]; node != nullptr;) {
        NODE* next = node->next;
        delete node;
        node = next;
      }
      m_buckets[b] = nullptr;
    }
  }

  void release() {
    free_nodes();
    delete[] m_buckets;
    m_buckets = nullptr;
    m_bucket_count = 0;
    m_size = 0;
  }

  void steal(KTL_HASH& other) {
    m_bucket_count = std::exchange(other.m_bucket_count, 0);
    m_size = std::exchange(other.m_size, 0);
    m_buckets = std::exchange(other.m_buckets, nullptr);
  }

  unsigned m_bucket_count = 0;
  unsigned m_size = 0;
  NODE** m_buckets = nullptr;
};
