#pragma once
// Lite hash containers: KTL_HASH_LITE (map) and KTL_HASH_SET_LITE (set).
//
// Chains are singly linked; nodes are carved out of the container's own
// KTL_MEM_POOL and recycled through a free list, so they never move and a
// reference to an entry stays valid until that entry is erased. Nothing is
// allocated before the first insertion. The bucket count starts at
// ktl_hash_lite_get_next_prime(initial size) (61 for the default 60); when an
// insertion makes the size exceed four fifths of it, the count becomes
// ktl_hash_lite_50_percent_increase_size of itself. A new entry goes to the head
// of its chain; walks visit buckets in index order and each chain from its head.
// insert_in_turn takes a whole list of keys at once, and fills an empty container
// whole, leaving it as inserting them one after another would.
#include <bit>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "ktl/ktl_hash_sizing.h"
#include "ktl_hash_lite_bulk_sys.h"
#include "ktl_hash_iterator_sys.h"
#include "ktl_hash_ops_sys.h"
#include "ktl_mem_pool_sys.h"
#include "ktl_remainder_sys.h"
#include "mem/mem_large_allocator.h"

namespace KTL_HASH_LITE_DETAIL {
// First pool block of a set: 400 bytes for texts, 256 for pointers and numbers.
template <class K>
constexpr unsigned set_first_block_size() {
  return std::is_same_v<K, std::string> ? 400 : 256;
}
}  // namespace KTL_HASH_LITE_DETAIL

template <class K, class OPS = KTL_OPS<K>,
          unsigned FIRST_BLOCK_SIZE = KTL_HASH_LITE_DETAIL::set_first_block_size<K>()>
class KTL_HASH_SET_LITE;

namespace KTL_HASH_LITE_DETAIL {
template <class T>
struct IS_SET_LITE : std::false_type {};
template <class K, class OPS, unsigned SIZE>
struct IS_SET_LITE<KTL_HASH_SET_LITE<K, OPS, SIZE>> : std::true_type {};

// First pool block of a map: 640 bytes when the values are sets, else 512.
template <class V>
constexpr unsigned map_first_block_size() {
  return IS_SET_LITE<V>::value ? 640 : 512;
}

// The table shared by the map and the set; ENTRY is the stored entry (the key for
// a set, the key and value pair for a map).
template <class K, class ENTRY, class OPS, unsigned FIRST_BLOCK_SIZE>
class TABLE {
 public:
  struct NODE {
    NODE* next;
    alignas(ENTRY) unsigned char storage[sizeof(ENTRY)];
    ENTRY& entry() { return *std::launder(reinterpret_cast<ENTRY*>(storage)); }
  };
  using key_type = K;
  using value_type = ENTRY;
  using iterator = KTL_CHAIN_ITERATOR<TABLE, NODE, ENTRY>;
  using const_iterator = KTL_CHAIN_ITERATOR<TABLE, NODE, ENTRY const>;

  static constexpr unsigned DEFAULT_INITIAL_SIZE = 60;
  static constexpr unsigned FIRST_POOL_BLOCK_SIZE = FIRST_BLOCK_SIZE;

  explicit TABLE(unsigned initial_size = DEFAULT_INITIAL_SIZE)
      : m_bucket_count(ktl_hash_lite_get_next_prime(initial_size)),
        m_growth_limit(limit_of(m_bucket_count)),
        m_divider(m_bucket_count) {}
  ~TABLE() { release(); }
  TABLE(TABLE const& other)
      : m_bucket_count(other.m_bucket_count), m_growth_limit(other.m_growth_limit), m_divider(other.m_divider) {
    if (other.m_buckets == nullptr) return;
    try {
      copy_chains(other);
    } catch (...) {
      release();
      throw;
    }
  }
  TABLE(TABLE&& other) noexcept
      : m_size(std::exchange(other.m_size, 0)),
        m_bucket_count(other.m_bucket_count),
        m_growth_limit(other.m_growth_limit),
        m_divider(other.m_divider),
        m_buckets(std::exchange(other.m_buckets, nullptr)),
        m_free(std::exchange(other.m_free, nullptr)),
        m_pool(std::move(other.m_pool)) {}
  TABLE& operator=(TABLE other) noexcept {
    swap(other);
    return *this;
  }
  void swap(TABLE& other) noexcept {
    std::swap(m_size, other.m_size);
    std::swap(m_bucket_count, other.m_bucket_count);
    std::swap(m_growth_limit, other.m_growth_limit);
    std::swap(m_divider, other.m_divider);
    std::swap(m_buckets, other.m_buckets);
    std::swap(m_free, other.m_free);
    std::swap(m_pool, other.m_pool);
  }

  iterator find(K const& key) { return find_as<iterator>(key); }
  const_iterator find(K const& key) const { return find_as<const_iterator>(key); }
  bool exists(K const& key) const { return m_size != 0 && search(OPS::hash(key), key) != nullptr; }
  // Asks the processor to fetch the key's bucket; a caller inserting or finding many keys
  // calls it some keys ahead, so that the table's memory is read in parallel.
  void prefetch(K const& key) const {
    if (m_buckets != nullptr) __builtin_prefetch(&m_buckets[bucket_of(OPS::hash(key))]);
  }
  // The same for the head of the key's chain, once its bucket is at hand.
  void prefetch_chain(K const& key) const {
    if (m_buckets != nullptr) __builtin_prefetch(m_buckets[bucket_of(OPS::hash(key))]);
  }

  // Room for `count` more entries in one block of the node pool, so that inserting them
  // takes no further block; the bucket count, and so the order of a walk, stay as they are.
  void reserve_nodes(unsigned count) {
    if (m_pool == nullptr) m_pool = std::make_unique<KTL_MEM_POOL>(FIRST_BLOCK_SIZE);
    m_pool->reserve(std::uint64_t{count} * sizeof(NODE));
  }

  bool erase(K const& key) {
    if (m_size == 0) return false;
    NODE** link = &m_buckets[bucket_of(OPS::hash(key))];
    while (*link != nullptr && !OPS::equal(key_of((*link)->entry()), key)) link = &(*link)->next;
    if (*link == nullptr) return false;
    recycle(std::exchange(*link, (*link)->next));
    return true;
  }
  // Erases the entry and answers the one after it.
  iterator erase(const_iterator position) {
    const_iterator next = position;
    ++next;
    NODE** link = &m_buckets[position.bucket_index()];
    while (*link != position.node()) link = &(*link)->next;
    recycle(std::exchange(*link, (*link)->next));
    return iterator(this, next.bucket_index(), next.bucket_count(), next.node());
  }

  // Empties the container; its nodes go to the free list and the bucket count stays.
  void clear() {
    if (m_buckets == nullptr) return;
    for (unsigned b = 0; b < m_bucket_count; ++b) {
      while (NODE* node = m_buckets[b]) {
        m_buckets[b] = node->next;
        recycle(node);
      }
    }
  }

  unsigned size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  unsigned bucket_count() const { return m_bucket_count; }
  unsigned growth_limit() const { return m_growth_limit; }
  // The node pool; null until the first insertion.
  KTL_MEM_POOL const* pool() const { return m_pool.get(); }
  NODE* bucket_head(unsigned index) const { return m_buckets[index]; }

  iterator begin() { return begin_as<iterator>(); }
  iterator end() { return iterator(this, m_bucket_count, m_bucket_count, nullptr); }
  const_iterator begin() const { return begin_as<const_iterator>(); }
  const_iterator end() const { return const_iterator(this, m_bucket_count, m_bucket_count, nullptr); }

 protected:
  // Inserts ENTRY(args...) for the key unless the key is present; answers the entry
  // and whether it was inserted.
  template <class... ARGS>
  std::pair<iterator, bool> emplace_entry(K const& key, ARGS&&... args) {
    if (m_buckets == nullptr) create_bucket_array();
    unsigned const hash = OPS::hash(key);
    if (NODE* found = search(hash, key)) return {at(hash, found), false};
    NODE* node = take_node();
    try {
      ::new (static_cast<void*>(node->storage)) ENTRY(std::forward<ARGS>(args)...);
    } catch (...) {
      node->next = std::exchange(m_free, node);
      throw;
    }
    NODE*& head = m_buckets[bucket_of(hash)];
    node->next = head;
    head = node;
    if (++m_size > m_growth_limit) grow();
    return {at(hash, node), true};
  }

  // Fills the empty table with the entries of keys in turn, leaving it exactly as inserting
  // them one by one would: a repeated key keeps its first entry; size, bucket count, growth
  // limit, lookups and the order of a walk are the same (the nodes lie elsewhere, in walk
  // order). construct(storage, key, i) makes the entry of key, keys[i], and throws nothing;
  // it may be called on several threads at once.
  template <class CONSTRUCT>
  void insert_in_turn_impl(std::span<K const> keys, CONSTRUCT const& construct, KTL_PARALLEL_RANGES const& parallel) {
    static_assert(std::is_trivially_copyable_v<K>, "keys inserted whole are plain values");
    KASSERT(m_size == 0 && keys.size() <= UINT_MAX);
    if (keys.empty()) return;
    KTL_INDICES const kept = first_occurrences<K, OPS>(keys, parallel);
    GROWTH growth = growth_in_turn(kept.size());
    for (KTL_GROWTH_LEVEL& level : growth.levels)
      level.first_index = level.first_index < kept.size() ? kept.index[level.first_index] : kept.index[kept.size() - 1] + 1;
    NODE_RUN const nodes = take_nodes(kept.size());
    unsigned const bucket_count = growth.levels.back().bucket_count;
    auto** const buckets = static_cast<NODE**>(mem_large_allocate(std::size_t{bucket_count} * sizeof(NODE*)));
    auto const write_part = [&](KTL_WALK_PART<K> const& part) {
      for (std::size_t b = 0, start = 0; b < part.bucket_ends.size(); start = part.bucket_ends[b++]) {
        std::size_t const end = part.bucket_ends[b];
        buckets[part.first_bucket + b] = start == end ? nullptr : nodes[part.first_position + start];
        for (std::size_t q = start; q < end; ++q) {
          NODE* const node = nodes[part.first_position + q];
          construct(static_cast<void*>(node->storage), part.steps[q].key, part.steps[q].index);
          node->next = q + 1 < end ? nodes[part.first_position + q + 1] : nullptr;
        }
      }
    };
    try {
      walk_in_turn<K, OPS>(keys, kept, growth.levels, write_part, parallel);
    } catch (...) {
      delete_buckets(buckets, bucket_count);
      throw;
    }
    delete_buckets(std::exchange(m_buckets, buckets), m_bucket_count);
    m_size = kept.size();
    m_bucket_count = bucket_count;
    m_growth_limit = growth.growth_limit;
    m_divider = KTL_REMAINDER(bucket_count);
  }

 private:
  static_assert(alignof(NODE) <= 8, "pool pieces are aligned to 8 bytes");

  // The levels a table grows through while keys go in one by one, and its growth limit after them.
  struct GROWTH {
    std::vector<KTL_GROWTH_LEVEL> levels;
    unsigned growth_limit;
  };
  // The growth of this empty table while `size` keys go in: as emplace_entry and grow
  // would, a growth after each insertion that makes the size exceed the limit.
  GROWTH growth_in_turn(unsigned size) const {
    GROWTH growth{{{m_bucket_count, 0}}, m_growth_limit};
    std::uint64_t last_growth_size = 0;
    for (;;) {
      std::uint64_t const growing_size = std::max(last_growth_size + 1, std::uint64_t{growth.growth_limit} + 1);
      if (growing_size > size) return growth;
      unsigned const count = growth.levels.back().bucket_count;
      unsigned const new_count = ktl_hash_lite_50_percent_increase_size(count);
      if (new_count <= count) {
        growth.growth_limit = UINT_MAX;  // the count cannot grow any further
        return growth;
      }
      growth.levels.push_back({new_count, static_cast<unsigned>(growing_size)});
      growth.growth_limit = limit_of(new_count);
      last_growth_size = growing_size;
    }
  }

  // Nodes taken from the pool in pieces of at most 2 GB; run[p] is the p-th.
  struct NODE_RUN {
    static constexpr unsigned SHIFT = std::bit_width((std::size_t{1} << 31) / sizeof(NODE)) - 1;
    std::vector<NODE*> pieces;
    NODE* operator[](std::size_t p) const { return pieces[p >> SHIFT] + (p & ((std::size_t{1} << SHIFT) - 1)); }
  };
  NODE_RUN take_nodes(unsigned count) {
    if (m_pool == nullptr) m_pool = std::make_unique<KTL_MEM_POOL>(FIRST_BLOCK_SIZE);
    NODE_RUN run;
    std::size_t const piece = std::size_t{1} << NODE_RUN::SHIFT;
    for (std::size_t first = 0; first < count; first += piece) {
      auto const bytes = static_cast<unsigned>(std::min(piece, count - first) * sizeof(NODE));
      run.pieces.push_back(static_cast<NODE*>(m_pool->allocate_unwritten(bytes)));
    }
    return run;
  }

  unsigned bucket_of(unsigned hash) const { return m_divider(hash); }

  // Four fifths of the bucket count, in 64 bits so that huge counts cannot wrap.
  static unsigned limit_of(unsigned bucket_count) {
    return static_cast<unsigned>(std::uint64_t{bucket_count} * 4 / 5);
  }

  static K const& key_of(ENTRY const& entry) {
    if constexpr (std::is_same_v<std::remove_const_t<ENTRY>, K>) {
      return entry;
    } else {
      return entry.first;
    }
  }

  NODE* search(unsigned hash, K const& key) const {
    for (NODE* node = m_buckets[bucket_of(hash)]; node != nullptr; node = node->next) {
      if (OPS::equal(key_of(node->entry()), key)) return node;
    }
    return nullptr;
  }

  template <class IT>
  IT find_as(K const& key) const {
    if (m_size == 0) return IT(this, m_bucket_count, m_bucket_count, nullptr);
    unsigned const hash = OPS::hash(key);
    return IT(this, bucket_of(hash), m_bucket_count, search(hash, key));
  }
  template <class IT>
  IT begin_as() const {
    if (m_size == 0) return IT(this, m_bucket_count, m_bucket_count, nullptr);
    return IT::first_from(this, 0, m_bucket_count);
  }
  iterator at(unsigned hash, NODE* node) { return iterator(this, bucket_of(hash), m_bucket_count, node); }

  // Allocates the zero-filled bucket array of the current count and the node pool.
  void create_bucket_array() {
    m_buckets = new_buckets(m_bucket_count);
    if (m_pool == nullptr) m_pool = std::make_unique<KTL_MEM_POOL>(FIRST_BLOCK_SIZE);
  }
  // Bucket arrays of a large table sit on huge pages (mem_large_allocate), whose first
  // writes cost a fraction of small pages' and whose scattered reads miss the page table less.
  static NODE** new_buckets(unsigned count) {
    auto** buckets = static_cast<NODE**>(mem_large_allocate(std::size_t{count} * sizeof(NODE*)));
    std::uninitialized_fill_n(buckets, count, nullptr);
    return buckets;
  }
  static void delete_buckets(NODE** buckets, unsigned count) noexcept {
    if (buckets != nullptr) mem_large_deallocate(buckets, std::size_t{count} * sizeof(NODE*));
  }

  NODE* take_node() {
    if (m_free != nullptr) return std::exchange(m_free, m_free->next);
    return static_cast<NODE*>(m_pool->allocate(sizeof(NODE)));
  }

  // Destroys the entry of an unlinked node and puts the node on the free list.
  void recycle(NODE* node) {
    node->entry().~ENTRY();
    node->next = std::exchange(m_free, node);
    --m_size;
  }

  void grow() {
    unsigned const new_count = ktl_hash_lite_50_percent_increase_size(m_bucket_count);
    if (new_count <= m_bucket_count) {
      m_growth_limit = UINT_MAX;  // the count cannot grow any further
      return;
    }
    rehash(new_count);
  }

  // Moves every node, old buckets in index order and each chain from its head, to
  // the head of its chain under the new count. The heads of the buckets some way ahead
  // are fetched meanwhile: chains are short, and their nodes lie anywhere in the pool.
  void rehash(unsigned new_count) {
    static constexpr unsigned AHEAD = 8;
    NODE** const old = std::exchange(m_buckets, new_buckets(new_count));
    KTL_REMAINDER const divider(new_count);
    for (unsigned b = 0; b < m_bucket_count; ++b) {
      if (b + AHEAD < m_bucket_count) __builtin_prefetch(old[b + AHEAD]);
      for (NODE* node = old[b]; node != nullptr;) {
        NODE* next = node->next;
        NODE*& head = m_buckets[divider(OPS::hash(key_of(node->entry())))];
        node->next = head;
        head = node;
        node = next;
      }
    }
    delete_buckets(old, m_bucket_count);
    m_bucket_count = new_count;
    m_growth_limit = limit_of(new_count);
    m_divider = divider;
  }

  // Rebuilds each chain of the other container in the same order.
  void copy_chains(TABLE const& other) {
    create_bucket_array();
    for (unsigned b = 0; b < m_bucket_count; ++b) {
      NODE** tail = &m_buckets[b];
      for (NODE* from = other.m_buckets[b]; from != nullptr; from = from->next) {
        NODE* node = take_node();
        ::new (static_cast<void*>(node->storage)) ENTRY(from->entry());
        node->next = nullptr;
        *tail = node;
        tail = &node->next;
        ++m_size;
      }
    }
  }

  void release() {
    if (m_buckets != nullptr && !std::is_trivially_destructible_v<ENTRY>) {
      for (unsigned b = 0; b < m_bucket_count; ++b) {
        for (NODE* node = m_buckets[b]; node != nullptr; node = node->next) node->entry().~ENTRY();
      }
    }
    m_free = nullptr;
    m_pool.reset();
    delete_buckets(m_buckets, m_bucket_count);
    m_buckets = nullptr;
    m_size = 0;
  }

  unsigned m_size = 0;
  unsigned m_bucket_count;
  unsigned m_growth_limit;
  KTL_REMAINDER m_divider;  // by the bucket count
  NODE** m_buckets = nullptr;
  NODE* m_free = nullptr;
  std::unique_ptr<KTL_MEM_POOL> m_pool;
};
}  // namespace KTL_HASH_LITE_DETAIL

template <class K, class V, class OPS = KTL_OPS<K>,
          unsigned FIRST_BLOCK_SIZE = KTL_HASH_LITE_DETAIL::map_first_block_size<V>()>
class KTL_HASH_LITE : public KTL_HASH_LITE_DETAIL::TABLE<K, std::pair<K const, V>, OPS, FIRST_BLOCK_SIZE> {
  using BASE = KTL_HASH_LITE_DETAIL::TABLE<K, std::pair<K const, V>, OPS, FIRST_BLOCK_SIZE>;

 public:
  using mapped_type = V;
  using typename BASE::iterator;
  using BASE::BASE;

  // The value under the key; an absent key is first inserted with a value-initialised value.
  V& subscript_impl(K const& key) { return try_emplace(key).first->second; }
  V& operator[](K const& key) { return subscript_impl(key); }

  // Inserts (key, V(args...)) unless the key is present; an existing entry is left as it is.
  template <class... ARGS>
  std::pair<iterator, bool> try_emplace(K const& key, ARGS&&... args) {
    return this->emplace_entry(key, std::piecewise_construct, std::forward_as_tuple(key),
                               std::forward_as_tuple(std::forward<ARGS>(args)...));
  }
  template <class VALUE>
  std::pair<iterator, bool> insert_impl(K const& key, VALUE&& value) {
    return try_emplace(key, std::forward<VALUE>(value));
  }
  template <class VALUE>
  std::pair<iterator, bool> insert(K const& key, VALUE&& value) {
    return try_emplace(key, std::forward<VALUE>(value));
  }

  // Inserts (keys[i], value_of(i)) for each i in turn, exactly as insert one by one would;
  // value_of is asked for first occurrences only. An empty map is filled whole
  // (insert_in_turn_impl), one holding entries one key after another.
  template <class VALUE_OF>
  void insert_in_turn(std::span<K const> keys, VALUE_OF const& value_of,
                      KTL_PARALLEL_RANGES const& parallel = ktl_run_in_one_range) {
    static_assert(std::is_nothrow_constructible_v<V, std::invoke_result_t<VALUE_OF const&, std::size_t>>);
    if (!this->empty()) {
      for (std::size_t i = 0; i < keys.size(); ++i)
        if (!this->exists(keys[i])) try_emplace(keys[i], value_of(i));
      return;
    }
    this->insert_in_turn_impl(
        keys,
        [&](void* storage, K const& key, std::size_t i) {
          ::new (storage) typename BASE::value_type(std::piecewise_construct, std::forward_as_tuple(key),
                                                    std::forward_as_tuple(value_of(i)));
        },
        parallel);
  }
};

template <class K, class OPS, unsigned FIRST_BLOCK_SIZE>
class KTL_HASH_SET_LITE : public KTL_HASH_LITE_DETAIL::TABLE<K, K const, OPS, FIRST_BLOCK_SIZE> {
  using BASE = KTL_HASH_LITE_DETAIL::TABLE<K, K const, OPS, FIRST_BLOCK_SIZE>;

 public:
  using typename BASE::iterator;
  using BASE::BASE;

  // Inserts the key unless present; answers its entry and whether it was inserted.
  std::pair<iterator, bool> insert_impl(K const& key) { return this->emplace_entry(key, key); }
  std::pair<iterator, bool> insert(K const& key) { return insert_impl(key); }

  // Inserts the keys in turn, exactly as insert one by one would: into an empty set whole
  // (insert_in_turn_impl), into one holding keys one after another.
  void insert_in_turn(std::span<K const> keys,
                      KTL_PARALLEL_RANGES const& parallel = ktl_run_in_one_range) {
    if (!this->empty()) {
      for (K const& key : keys) insert_impl(key);
      return;
    }
    this->insert_in_turn_impl(
        keys, [](void* storage, K const& key, std::size_t) { ::new (storage) K const(key); }, parallel);
  }
};
