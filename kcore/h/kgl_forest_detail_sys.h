#pragma once
// KGL::FOREST: an ordered forest of labelled nodes with dense integer ids.
//
// The roots form one sibling chain and each node's children another, both in
// insertion order. Freed nodes are chained through their next-sibling field from the
// free head and are handed out again first.
#include <limits>
#include <utility>
#include <vector>

#include "mem/mem_large_allocator.h"
#include "msg/msg_internal_error.h"

namespace KGL {

template <class ID, class DATA>
class FOREST {
 public:
  static constexpr ID NONE = -1;
  struct NODE {
    DATA data;
    ID first_child = NONE;
    ID last_child = NONE;
    ID prev_sibling = NONE;
    ID next_sibling = NONE;
    ID parent = NONE;
  };

  ID size() const { return static_cast<ID>(m_nodes.size()); }
  // Room for `count` nodes in all, so that appending up to there moves no node.
  void reserve(ID count) { m_nodes.reserve(static_cast<std::size_t>(count)); }
  // Gives an empty forest `count` nodes, left unwritten, whose roots chain from
  // `first_root` to `last_root`: the caller writes every node whole (data and links, as
  // the appends would have linked them) through the answer, before any other call. For
  // a builder that knows the forest's shape beforehand and writes its trees apart.
  NODE* assign_unwritten(ID count, ID first_root, ID last_root) {
    KASSERT(m_nodes.empty() && count >= 0);
    m_nodes.resize(static_cast<std::size_t>(count));
    m_first_root = first_root;
    m_last_root = last_root;
    return m_nodes.data();
  }
  NODE const& node(ID id) const { return m_nodes[id]; }
  DATA const& get_data(ID id) const { return m_nodes[id].data; }
  ID get_first_root() const { return m_first_root; }
  ID get_last_root() const { return m_last_root; }
  ID get_first_child(ID id) const { return m_nodes[id].first_child; }
  ID get_last_child(ID id) const { return m_nodes[id].last_child; }
  ID get_next_sibling(ID id) const { return m_nodes[id].next_sibling; }
  ID get_parent(ID id) const { return m_nodes[id].parent; }
  ID get_free_count() const { return m_free_count; }
  // Whether the node is linked into the forest (a root, or below one); a slot on the
  // free chain is not.
  bool is_in_use(ID id) const {
    NODE const& n = m_nodes[id];
    return n.parent != NONE || n.prev_sibling != NONE || id == m_first_root;
  }

  // A new node, not yet linked. A reused node keeps its parent and child fields,
  // which release_node leaves at none.
  ID obtain_node(DATA const& data) {
    if (m_free_head != NONE) {
      ID const id = m_free_head;
      NODE& n = m_nodes[id];
      m_free_head = n.next_sibling;
      n.prev_sibling = n.next_sibling = NONE;
      n.data = data;
      --m_free_count;
      return id;
    }
    ID const new_id = size();
    if (new_id == std::numeric_limits<ID>::max()) KINTERNAL_ERROR("new_id != std:: numeric_limits< ID >::max()");
    m_nodes.push_back(NODE{data});
    return new_id;
  }

  ID append_root(DATA const& data) {
    ID const id = obtain_node(data);
    if (m_last_root == NONE) m_first_root = m_last_root = id;
    else insert_after(id, m_last_root);
    return id;
  }

  ID append_child(ID parent, DATA const& data) {
    ID const id = obtain_node(data);
    NODE& p = m_nodes[parent];
    if (p.last_child == NONE) {
      m_nodes[id].parent = parent;
      p.first_child = p.last_child = id;
    } else {
      insert_after(id, p.last_child);
    }
    return id;
  }

  // Unlinks a node without children and puts it on the free chain.
  void release_node(ID id) {
    NODE& n = m_nodes[id];
    KASSERT(n.first_child == NONE);
    ID& first = n.parent == NONE ? m_first_root : m_nodes[n.parent].first_child;
    ID& last = n.parent == NONE ? m_last_root : m_nodes[n.parent].last_child;
    (n.prev_sibling == NONE ? first : m_nodes[n.prev_sibling].next_sibling) = n.next_sibling;
    (n.next_sibling == NONE ? last : m_nodes[n.next_sibling].prev_sibling) = n.prev_sibling;
    n = NODE{DATA{}};
    n.next_sibling = m_free_head;
    m_free_head = id;
    ++m_free_count;
  }

 private:
  void insert_after(ID id, ID sibling) {
    NODE& n = m_nodes[id];
    NODE& x = m_nodes[sibling];
    n.prev_sibling = sibling;
    n.next_sibling = x.next_sibling;
    n.parent = x.parent;
    x.next_sibling = id;
    if (n.next_sibling != NONE) m_nodes[n.next_sibling].prev_sibling = id;
    else if (n.parent != NONE) m_nodes[n.parent].last_child = id;
    else m_last_root = id;
  }

  // Large forests (a netlist's routing) sit on huge pages, which a first write backs
  // at a fraction of the cost of small ones. Nodes made without a value are left
  // unwritten, for assign_unwritten's caller to write once.
  template <class T>
  struct STORAGE_ALLOCATOR : MEM_LARGE_ALLOCATOR<T> {
    using value_type = T;
    template <class U>
    struct rebind {
      using other = STORAGE_ALLOCATOR<U>;
    };
    STORAGE_ALLOCATOR() = default;
    template <class U>
    STORAGE_ALLOCATOR(STORAGE_ALLOCATOR<U> const&) noexcept {}
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... ARGS>
    void construct(U* place, ARGS&&... args) {
      ::new (static_cast<void*>(place)) U(std::forward<ARGS>(args)...);
    }
  };
  std::vector<NODE, STORAGE_ALLOCATOR<NODE>> m_nodes;
  ID m_first_root = NONE;
  ID m_last_root = NONE;
  ID m_free_head = NONE;
  ID m_free_count = 0;
};

}  // namespace KGL
