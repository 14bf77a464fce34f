#pragma once
// The atom netlist seen as a directed graph, and a test netlist made from one.
//
// CDB_ATOM_NETLIST_KGL_ADAPTER is a read-only snapshot: atoms are its nodes, at their
// own atom ids (an id with no atom holds null), and connected input terms its edges,
// from the atom that drives the term (under the adapter's traverse mode) to the atom
// that owns it. Every question about sources and fan-outs uses that mode. Atoms and
// connections added or removed later are not seen; the adapter must not outlive the
// atoms it holds.
//
// Node ids are atom ids, so a graph exported in one process names atoms only while
// they live there: the store reuses a destroyed atom's id. A netlist made from a graph
// (cdb_atom_factory_create_test_atom_netlist) gets fresh ids from the store, in
// increasing node-id order; the graph's node ids are not kept, and the call answers
// which atom each node became.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_traverse.h"
#include "kgl_adjacency_list_detail_sys.h"
#include "ktl_hash_lite_sys.h"

class CDB_ATOM_NETLIST;

// The data of a connection: the driving output term's port type and index and the
// driven input term's, with the port type the input term is used as.
struct CDB_ATOM_CONN_EDGE_DATA {
  DB_OUTPUT_PORT_TYPE output_port_type{};
  DB_INPUT_PORT_TYPE input_port_type{};
  DB_INPUT_PORT_TYPE second_input_port_type{};
  std::uint16_t output_port_index = 0;
  std::uint16_t input_port_index = 0;
  bool operator==(CDB_ATOM_CONN_EDGE_DATA const&) const = default;
};

// Text forms of graph data (the graph JSON layer streams them): a basic type as its
// debug name; edge data as five space-separated items, output port type, output index,
// input port type, input index, second input port type. Reading a basic type takes one
// word (one that names none reads as the enumeration's bound); edge data whose port-type
// word names no port type, or whose index does not read, fails the stream.
std::ostream& operator<<(std::ostream& out, CDB_ATOM_BASIC_TYPE type);
std::istream& operator>>(std::istream& in, CDB_ATOM_BASIC_TYPE& type);
std::ostream& operator<<(std::ostream& out, CDB_ATOM_CONN_EDGE_DATA const& data);
std::istream& operator>>(std::istream& in, CDB_ATOM_CONN_EDGE_DATA& data);

template <class NODE_DATA, class EDGE_DATA>
class CDB_ATOM_NETLIST_KGL_ADAPTER {
 public:
  using id_type = int;
  using EDGE = KGL::EDGE_T<int, EDGE_DATA>;
  using NODE_DATA_FUNCTION = std::function<NODE_DATA(CDB_ATOM_NODE const*)>;
  using EDGE_DATA_FUNCTION = std::function<EDGE_DATA(CDB_ATOM_ITERM const*)>;

  CDB_ATOM_NETLIST_KGL_ADAPTER(CDB_TRAVERSE mode, NODE_DATA_FUNCTION node_data, EDGE_DATA_FUNCTION edge_data)
      : m_mode(mode), m_node_data(std::move(node_data)), m_edge_data(std::move(edge_data)) {}

  CDB_TRAVERSE get_traverse_mode() const { return m_mode; }
  // Table lengths, null entries included.
  int node_count() const { return static_cast<int>(m_nodes.size()); }
  int edge_count() const { return static_cast<int>(m_edges.size()); }
  bool is_node(int node) const { return node >= 0 && node < node_count() && m_nodes[node] != nullptr; }
  bool is_edge(int edge) const { return edge >= 0 && edge < edge_count() && m_edges[edge] != nullptr; }
  CDB_ATOM_NODE* get_atom(int node) const { return m_nodes[node]; }
  CDB_ATOM_ITERM* get_iterm(int edge) const { return m_edges[edge]; }
  NODE_DATA get_node_data(int node) const { return m_node_data(m_nodes[node]); }

  EDGE get_edge(int edge) const {
    CDB_ATOM_ITERM const* iterm = m_edges[edge];
    CDB_ATOM_OTERM const* source = iterm->get_source(m_mode);
    return EDGE{static_cast<int>(source->get_atom()->get_id()), static_cast<int>(iterm->get_atom()->get_id()),
                m_edge_data(iterm)};
  }

  // The edge of the node's first input term (in slot order) that has a source; -1 when none.
  int get_first_fanin(int node) const {
    int first = -1;
    for_each_fanin(node, [&first](int edge) {
      first = edge;
      return false;
    });
    return first;
  }
  // The edge of the first fan-out, in the traverse mode, of the node's first output term
  // (in slot order) that has one; -1 when none.
  int get_first_fanout(int node) const {
    int first = -1;
    for_each_fanout(node, [&first](int edge) {
      first = edge;
      return false;
    });
    return first;
  }
  // Calls `visit(edge)` for each edge into the node: its input terms in slot order that
  // are edges (a driver the walk does not yield, such as a hidden atom, has none). The
  // walk stops when `visit` answers false.
  template <class VISIT>
  void for_each_fanin(int node, VISIT visit) const {
    CDB_ATOM_NODE const* atom = m_nodes[node];
    for (unsigned s = 0; s < atom->get_num_iterm_slots(); ++s)
      if (CDB_ATOM_ITERM const* t = atom->get_iterm_slot(s); t && t->get_source(m_mode))
        if (int const edge = find_edge(t); edge >= 0 && !visit(edge)) return;
  }
  // Calls `visit(edge)` for each edge out of the node: its output terms in slot order,
  // each along its fan-out in the traverse mode, skipping loads that are no edges (terms
  // of atoms the walk does not yield). The walk stops when `visit` answers false.
  template <class VISIT>
  void for_each_fanout(int node, VISIT visit) const {
    CDB_ATOM_NODE const* atom = m_nodes[node];
    for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s)
      if (CDB_ATOM_OTERM const* t = atom->get_oterm_slot(s))
        for (CDB_ATOM_ITERM const* fanout = t->get_first_fanout(m_mode); fanout;
             fanout = fanout->get_next_fanout(m_mode))
          if (int const edge = find_edge(fanout); edge >= 0 && !visit(edge)) return;
  }
  // The edge of an input term; -1 when it is none.
  int find_edge(CDB_ATOM_ITERM const* iterm) const {
    auto const it = m_edge_map.find(iterm);
    return it == m_edge_map.end() ? -1 : it->second;
  }
  // The edge of an input term; a term that is no edge is an internal error.
  int edge_of(CDB_ATOM_ITERM const* iterm) const {
    int const edge = find_edge(iterm);
    if (edge < 0) KINTERNAL_ERROR("the input term is no edge of the netlist graph");
    return edge;
  }

  // Building: the atom at its id, and the input term as the next edge.
  void add_atom(CDB_ATOM_NODE* atom) {
    if (atom->get_id() >= m_nodes.size()) m_nodes.resize(atom->get_id() + std::size_t{1}, nullptr);
    m_nodes[atom->get_id()] = atom;
  }
  void add_edge(CDB_ATOM_ITERM* iterm) {
    m_edge_map[iterm] = edge_count();
    m_edges.push_back(iterm);
  }

 private:
  CDB_TRAVERSE m_mode;
  NODE_DATA_FUNCTION m_node_data;
  EDGE_DATA_FUNCTION m_edge_data;
  std::vector<CDB_ATOM_NODE*> m_nodes;
  std::vector<CDB_ATOM_ITERM*> m_edges;
  KTL_HASH_LITE<CDB_ATOM_ITERM const*, int> m_edge_map;
};

using CDB_ATOM_CONNECTION_GRAPH = CDB_ATOM_NETLIST_KGL_ADAPTER<CDB_ATOM_BASIC_TYPE, CDB_ATOM_CONN_EDGE_DATA>;
using CDB_ATOM_TEST_GRAPH =
    KGL::ADJACENCY_LIST<int, CDB_ATOM_BASIC_TYPE, CDB_ATOM_CONN_EDGE_DATA, KGL::DIRECTED_EDGE_T, KGL::DENSE_MAP_T>;

// The netlist's graph in that mode: the atoms the netlist's walk yields and the atoms
// that drive them; an edge for each of their input terms that has a source, in walk
// order and slot order. Node data is the basic type; edge data the connection's ports,
// the second input port type being the type the input term is used as.
std::unique_ptr<CDB_ATOM_CONNECTION_GRAPH> cdb_atom_make_connection_graph(CDB_ATOM_NETLIST* netlist,
                                                                          CDB_TRAVERSE mode);

// A netlist made from a graph: for each node, in increasing id order, an atom of the
// type `atom_types` gives at the node's id when that is a type of the node's basic type,
// else of the family's lowest atom type of the node's basic type; for each edge, the
// output and input terms its data names (made when missing) connected. The netlist's
// design namespace is the current one (hdb_get_current_namespace). `atoms_by_node`,
// when given, receives the atom made for each node id (null for a freed id). A basic
// type without an atom type, an edge whose ends name no node, or an input term driven
// by two edges: null, with the reason in `error`.
std::unique_ptr<CDB_ATOM_NETLIST> cdb_atom_factory_create_test_atom_netlist(
    CDB_ATOM_TEST_GRAPH const& graph, int family, std::vector<CDB_ATOM_NODE*>* atoms_by_node = nullptr,
    std::string* error = nullptr, std::span<CDB_ATOM_TYPE const> atom_types = {});
// The same atoms made in the caller's netlist, at the end of its list; a netlist without
// a design namespace gets the current one. On failure (false) the atoms made are
// destroyed again, `atoms_by_node` is empty and the netlist holds what it held.
bool cdb_atom_factory_create_test_atom_netlist(CDB_ATOM_NETLIST& netlist, CDB_ATOM_TEST_GRAPH const& graph,
                                               int family, std::vector<CDB_ATOM_NODE*>* atoms_by_node = nullptr,
                                               std::string* error = nullptr,
                                               std::span<CDB_ATOM_TYPE const> atom_types = {});
