#pragma once
// Forward iterator of the chained hash containers: buckets in index order, each
// chain from its head. It holds the container, the bucket index, the bucket count
// and the node (null at the end).
//
// CONTAINER must offer `NODE* bucket_head(unsigned index) const`; NODE must offer
// `next` and `entry()`.
#include <cstddef>
#include <iterator>
#include <type_traits>

template <class CONTAINER, class NODE, class VALUE>
class KTL_CHAIN_ITERATOR {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::remove_const_t<VALUE>;
  using difference_type = std::ptrdiff_t;
  using pointer = VALUE*;
  using reference = VALUE&;

  KTL_CHAIN_ITERATOR() = default;
  KTL_CHAIN_ITERATOR(CONTAINER const* container, unsigned bucket, unsigned bucket_count, NODE* node)
      : m_container(container), m_bucket(bucket), m_bucket_count(bucket_count), m_node(node) {}
  // The mutable iterator converts to the read-only one.
  template <class OTHER, class = std::enable_if_t<std::is_const_v<VALUE> && !std::is_same_v<OTHER, VALUE> &&
                                                 std::is_same_v<std::remove_const_t<VALUE>, OTHER>>>
  KTL_CHAIN_ITERATOR(KTL_CHAIN_ITERATOR<CONTAINER, NODE, OTHER> const& other)  // NOLINT: implicit by design
      : KTL_CHAIN_ITERATOR(other.container(), other.bucket_index(), other.bucket_count(), other.node()) {}

  // The first entry at or after the given bucket, or the end.
  static KTL_CHAIN_ITERATOR first_from(CONTAINER const* container, unsigned bucket, unsigned bucket_count) {
    for (; bucket < bucket_count; ++bucket) {
      if (NODE* head = container->bucket_head(bucket)) return {container, bucket, bucket_count, head};
    }
    return {container, bucket_count, bucket_count, nullptr};
  }

  reference operator*() const { return m_node->entry(); }
  pointer operator->() const { return &m_node->entry(); }
  KTL_CHAIN_ITERATOR& operator++() {
    if (m_node->next != nullptr) {
      m_node = m_node->next;
    } else {
      *this = first_from(m_container, m_bucket + 1, m_bucket_count);
    }
    return *this;
  }
  KTL_CHAIN_ITERATOR operator++(int) {
    KTL_CHAIN_ITERATOR before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(KTL_CHAIN_ITERATOR const& a, KTL_CHAIN_ITERATOR const& b) { return a.m_node == b.m_node; }

  CONTAINER const* container() const { return m_container; }
  unsigned bucket_index() const { return m_bucket; }
  unsigned bucket_count() const { return m_bucket_count; }
  NODE* node() const { return m_node; }

 private:
  CONTAINER const* m_container = nullptr;
  unsigned m_bucket = 0;
  unsigned m_bucket_count = 0;
  NODE* m_node = nullptr;
};
