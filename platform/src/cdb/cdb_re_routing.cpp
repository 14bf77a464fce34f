/*
 * Keeps routes as trees in one node array, linked by index: a source at the root, wires between,
 * sinks below. A source must be inserted before its sinks, and a wire can only go above a node
 * that already has a parent. The dump walks the trees from the recorded sources.
 */
#include "cdb/cdb_re_routing.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "msg/msg_internal_error.h"

std::pair<int, bool> CDB_RE_ROUTING::insert_source(CDB_ATOM_OTERM const* oterm) {
  KASSERT(oterm);
  // The id is recorded before the node exists: it is the index add_node is about to hand out, so
  // no node may be added in between.
  auto const [it, made] = m_source_of.try_emplace(oterm, get_node_count());
  if (!made) return {it->second, false};
  NODE node;
  node.oterm = oterm;
  m_sources.push_back(add_node(std::move(node)));
  return {it->second, true};
}

int CDB_RE_ROUTING::insert_sink(int source, CDB_ATOM_ITERM const* iterm, bool reuse) {
  KASSERT(iterm && source >= 0 && source < get_node_count() && m_nodes[source].oterm);
  if (reuse) {
    auto const [first, last] = m_sinks_of.equal_range(iterm);
    // Wires may stand between sink and source, so the match climbs to the root and does not look
    // at the direct parent alone.
    for (auto it = first; it != last; ++it)
      if (source_of(it->second) == source) return it->second;
  }
  NODE node;
  node.iterm = iterm;
  node.parent = source;
  int const id = add_node(std::move(node));
  m_nodes[source].children.push_back(id);
  m_sinks_of.emplace(iterm, id);
  return id;
}

int CDB_RE_ROUTING::insert_wire_as_parent(int node, int wire) {
  KASSERT(node >= 0 && node < get_node_count() && m_nodes[node].parent != -1);
  int const parent = m_nodes[node].parent;
  NODE made;
  made.wire = wire;
  made.parent = parent;
  made.children.push_back(node);
  // Added before siblings is taken, because growing m_nodes may move the nodes and leave the
  // reference dangling.
  int const id = add_node(std::move(made));
  // The wire takes the node's own place, which keeps the children in order: for source 0 with
  // sinks 1 and 2, a wire above 1 becomes node 3 and the children read 3, 2.
  std::vector<int>& siblings = m_nodes[parent].children;
  *std::find(siblings.begin(), siblings.end(), node) = id;
  m_nodes[node].parent = id;
  return id;
}

int CDB_RE_ROUTING::source_of(int node) const {
  while (m_nodes[node].parent != -1) node = m_nodes[node].parent;
  return node;
}

int CDB_RE_ROUTING::add_node(NODE node) {
  m_nodes.push_back(std::move(node));
  return get_node_count() - 1;
}

void CDB_RE_ROUTING::debug_dump(std::ostream& out, CDB_RE_ROUTING_VLRG_SKIP) const {
  std::vector<std::pair<int, int>> pending;  // node, depth
  // Pushed in reverse, so that the stack gives the sources back in their stored order; the
  // children below are treated alike.
  for (auto source = m_sources.rbegin(); source != m_sources.rend(); ++source) pending.emplace_back(*source, 0);
  while (!pending.empty()) {
    auto const [node, depth] = pending.back();
    pending.pop_back();
    dump_node(out, node, depth);
    std::vector<int> const& children = m_nodes[node].children;
    for (auto child = children.rbegin(); child != children.rend(); ++child) pending.emplace_back(*child, depth + 1);
  }
}

void CDB_RE_ROUTING::dump_node(std::ostream& out, int node, int depth) const {
  NODE const& n = m_nodes[node];
  for (int i = 0; i < depth; ++i) out << "  ";
  if (n.oterm)
    out << "source " << n.oterm->get_atom()->get_id() << ' ' << int(n.oterm->get_port_type()) << '.'
        << n.oterm->get_port_index();
  else if (n.iterm)
    out << "sink " << n.iterm->get_atom()->get_id() << ' ' << int(n.iterm->get_port_type()) << '.'
        << n.iterm->get_port_index();
  else
    out << "wire " << n.wire;
  out << '\n';
}

bool CDB_RE_ROUTING_INI::use_cdb_re_routing() {
  static std::string const key = "cdb_re_use_routing_database";
  return cfg_is_on(key);
}
