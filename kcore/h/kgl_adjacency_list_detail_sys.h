#pragma once
// KGL::ADJACENCY_LIST: a mutable directed graph with dense integer ids.
//
// Nodes and edges are vector indexes. Each node heads two doubly linked chains, its
// fan-out edges and its fan-in edges, kept in insertion order, so appending an edge
// is O(1). Freed ids are reused before the vectors grow, the most recently freed
// first: a freed node's last links hold the next free id, and both its first links
// the marker -2 minus the number of ids free once it was freed (-3 for the first).
// A list with nodes but no node last links is finalised and takes no more changes.
#include <cstddef>
#include <limits>
#include <tuple>
#include <vector>

#include "msg/msg_internal_error.h"

namespace KGL {

// Tags of the graph kinds the list is instantiated with.
struct DIRECTED_EDGE_T {};
struct DENSE_MAP_T {};

// A (fan-out, fan-in) pair of edge ids; -1 is none.
template <class ID>
struct ID_FANOUT_FANIN_PAIR {
  ID fanout = -1;
  ID fanin = -1;
  bool operator==(ID_FANOUT_FANIN_PAIR const&) const = default;
};

// An edge as graphs answer it: its end nodes and its data.
template <class ID, class EDGE_DATA>
struct EDGE_T {
  ID source;
  ID target;
  EDGE_DATA data;
};

template <class ID, class NODE_DATA, class EDGE_DATA, class EDGE_KIND = DIRECTED_EDGE_T, class MAP_KIND = DENSE_MAP_T>
class ADJACENCY_LIST {
 public:
  using id_type = ID;
  using node_data_type = NODE_DATA;
  using edge_data_type = EDGE_DATA;
  using LINKS = ID_FANOUT_FANIN_PAIR<ID>;
  using EDGE = EDGE_T<ID, EDGE_DATA>;
  static constexpr ID NONE = -1;

  // Ids run from 0 to the count minus one, freed ids included.
  ID node_count() const { return static_cast<ID>(m_first.size()); }
  ID edge_count() const { return static_cast<ID>(m_edges.size()); }
  bool is_finalized() const { return !m_first.empty() && m_last.empty(); }
  // A live node's first links are edge ids or -1; a freed one's are its marker.
  bool is_node(ID node) const { return node >= 0 && node < node_count() && m_first[node].fanout >= NONE; }
  bool is_edge(ID edge) const { return edge >= 0 && edge < edge_count(); }

  NODE_DATA const& get_node_data(ID node) const { return m_node_data[node]; }
  EDGE const& get_edge(ID edge) const { return m_edges[edge]; }
  LINKS const& first_links(ID node) const { return m_first[node]; }
  LINKS const& last_links(ID node) const { return m_last[node]; }
  LINKS const& next_links(ID edge) const { return m_next[edge]; }
  ID get_first_fanout(ID node) const { return m_first[node].fanout; }
  ID get_first_fanin(ID node) const { return m_first[node].fanin; }
  ID get_next_fanout(ID edge) const { return m_next[edge].fanout; }
  ID get_next_fanin(ID edge) const { return m_next[edge].fanin; }
  ID get_free_node_head() const { return m_free_node; }

  ID add_node(NODE_DATA const& data) {
    KASSERT(!is_finalized());
    if (m_free_node != NONE) {
      ID const id = m_free_node;
      m_node_data[id] = data;
      m_free_node = m_last[id].fanout;
      m_last[id] = LINKS{};
      m_first[id] = LINKS{};
      return id;
    }
    m_node_data.push_back(data);
    m_first.push_back(LINKS{});
    m_last.push_back(LINKS{});
    return static_cast<ID>(m_first.size() - 1);
  }

  ID add_edge(ID source, ID target, EDGE_DATA const& data) {
    KASSERT(!is_finalized());
    ID const id = obtain_edge(EDGE{source, target, data});
    append(id, m_first[source].fanout, m_last[source].fanout, &LINKS::fanout);
    append(id, m_first[target].fanin, m_last[target].fanin, &LINKS::fanin);
    return id;
  }

  // Drops the tail links, which only building needs; the list takes no more changes.
  void finalize() {
    m_last.clear();
    m_last.shrink_to_fit();
  }

  // Frees the id of a node that has no edges.
  void remove_node(ID node) {
    KASSERT(!is_finalized());
    m_node_data[node] = NODE_DATA{};
    ID const already_free = m_free_node == NONE ? 0 : -2 - m_first[m_free_node].fanout;
    ID const marker = -3 - already_free;
    m_first[node] = LINKS{marker, marker};
    m_last[node] = LINKS{m_free_node, m_free_node};
    m_free_node = node;
  }

 private:
  ID obtain_edge(EDGE const& edge) {
    if (m_free_edge == NONE) {
      m_edges.push_back(edge);
      m_prev.push_back(LINKS{});
      m_next.push_back(LINKS{});
      return static_cast<ID>(m_edges.size() - 1);
    }
    ID const id = m_free_edge;
    m_edges[id] = edge;
    m_free_edge = m_prev[id].fanout;
    m_prev[id] = LINKS{};
    m_next[id] = LINKS{};
    return id;
  }

  // Appends the edge at the end of one chain (fan-out or fan-in, by `field`).
  void append(ID edge, ID& first, ID& last, ID LINKS::*field) {
    if (last == NONE) {
      first = edge;
    } else {
      m_next[last].*field = edge;
      m_prev[edge].*field = last;
    }
    last = edge;
    m_next[edge].*field = NONE;
  }

  std::vector<NODE_DATA> m_node_data;
  std::vector<EDGE> m_edges;
  std::vector<LINKS> m_first;
  std::vector<LINKS> m_next;
  std::vector<LINKS> m_last;
  std::vector<LINKS> m_prev;
  ID m_free_node = NONE;
  ID m_free_edge = NONE;
};

}  // namespace KGL
