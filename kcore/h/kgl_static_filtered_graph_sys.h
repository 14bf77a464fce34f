#pragma once
// KGL::STATIC_FILTERED_GRAPH: a fixed subset of a graph's nodes and edges, chosen by
// one bit per node id and one per edge id. The two masks are independent: an edge may
// be kept whose end nodes are not. Ids, data and edges are those of the graph.
#include <utility>

#include "ktl_bool_vector_sys.h"

namespace KGL {

template <class GRAPH>
class STATIC_FILTERED_GRAPH {
 public:
  using id_type = typename GRAPH::id_type;

  // Masks of the graph's node count and edge count, all clear. With `owns_graph` the
  // filtered graph deletes the graph with itself.
  STATIC_FILTERED_GRAPH(GRAPH const* graph, bool owns_graph)
      : m_graph(graph),
        m_owns_graph(owns_graph),
        m_node_mask(static_cast<unsigned>(graph->node_count())),
        m_edge_mask(static_cast<unsigned>(graph->edge_count())) {}
  ~STATIC_FILTERED_GRAPH() {
    if (m_owns_graph) delete m_graph;
  }
  STATIC_FILTERED_GRAPH(STATIC_FILTERED_GRAPH const&) = delete;
  STATIC_FILTERED_GRAPH& operator=(STATIC_FILTERED_GRAPH const&) = delete;

  GRAPH const& graph() const { return *m_graph; }
  void keep_node(id_type node, bool keep = true) { m_node_mask.set(static_cast<unsigned>(node), keep); }
  void keep_edge(id_type edge, bool keep = true) { m_edge_mask.set(static_cast<unsigned>(edge), keep); }
  KTL_BOOL_VECTOR const& node_mask() const { return m_node_mask; }
  KTL_BOOL_VECTOR const& edge_mask() const { return m_edge_mask; }

  id_type node_count() const { return m_graph->node_count(); }
  id_type edge_count() const { return m_graph->edge_count(); }
  bool is_node(id_type node) const { return m_node_mask.get(static_cast<unsigned>(node)); }
  bool is_edge(id_type edge) const { return m_edge_mask.get(static_cast<unsigned>(edge)); }
  decltype(auto) get_node_data(id_type node) const { return m_graph->get_node_data(node); }
  decltype(auto) get_edge(id_type edge) const { return m_graph->get_edge(edge); }

 private:
  GRAPH const* m_graph;
  bool m_owns_graph;
  KTL_BOOL_VECTOR m_node_mask;
  KTL_BOOL_VECTOR m_edge_mask;
};

}  // namespace KGL
