#pragma once
// The routing of a design as the back end edits it: per driving output term a tree
// from its source node through wire nodes (routing elements by index) to the sink
// nodes of the input terms it reaches. Nodes have dense ids from 0. A change counter
// counts the edits that handles mark.
#include <cstdint>
#include <iosfwd>
#include <unordered_map>
#include <utility>
#include <vector>

class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;

// Selects the debug dump of routing debug files, which passes over the routing of
// registers that the fitter does not place (this routing keeps none apart, so the
// dump is the whole routing).
struct CDB_RE_ROUTING_VLRG_SKIP {};

class CDB_RE_ROUTING {
 public:
  // The node of the term's source and whether it was made now.
  std::pair<int, bool> insert_source(CDB_ATOM_OTERM const* oterm);
  // A new sink node of the input term below the source node. With `reuse`, a sink of
  // that term already in the source's tree is answered instead.
  int insert_sink(int source, CDB_ATOM_ITERM const* iterm, bool reuse);
  // Puts a new wire node of that routing-element index between the node and its
  // parent, and answers it.
  int insert_wire_as_parent(int node, int wire);

  int get_node_count() const { return static_cast<int>(m_nodes.size()); }
  // -1 for a source node.
  int get_parent(int node) const { return m_nodes[node].parent; }
  std::vector<int> const& get_children(int node) const { return m_nodes[node].children; }
  // The wire index of a wire node; -1 for another node.
  int get_wire(int node) const { return m_nodes[node].wire; }
  std::vector<int> const& get_sources() const { return m_sources; }

  std::uint64_t get_change_count() const { return m_changes; }
  void add_change() { ++m_changes; }

  // One line a node, each tree depth first from its source in source order, children
  // indented by two blanks: "source <atom id> <port type>.<index>", "wire <index>",
  // "sink <atom id> <port type>.<index>".
  void debug_dump(std::ostream& out, CDB_RE_ROUTING_VLRG_SKIP) const;

 private:
  struct NODE {
    CDB_ATOM_OTERM const* oterm = nullptr;
    CDB_ATOM_ITERM const* iterm = nullptr;
    int wire = -1;
    int parent = -1;
    std::vector<int> children;
  };
  int add_node(NODE node);
  int source_of(int node) const;
  void dump_node(std::ostream& out, int node, int depth) const;

  std::vector<NODE> m_nodes;
  std::vector<int> m_sources;
  std::unordered_map<CDB_ATOM_OTERM const*, int> m_source_of;
  std::unordered_multimap<CDB_ATOM_ITERM const*, int> m_sinks_of;
  std::uint64_t m_changes = 0;
};

// A routing being edited with two change marks, for wires and for terminals; each
// setting of a mark adds one to the routing's change counter.
class CDB_RE_ROUTING_HANDLE {
 public:
  explicit CDB_RE_ROUTING_HANDLE(CDB_RE_ROUTING* routing) : m_routing(routing) {}
  CDB_RE_ROUTING* get_routing() const { return m_routing; }
  CDB_RE_ROUTING* operator->() const { return m_routing; }
  void set_wires_changed() {
    m_wires_changed = true;
    m_routing->add_change();
  }
  void set_terminals_changed() {
    m_terminals_changed = true;
    m_routing->add_change();
  }
  bool are_wires_changed() const { return m_wires_changed; }
  bool are_terminals_changed() const { return m_terminals_changed; }

 private:
  CDB_RE_ROUTING* m_routing;
  bool m_wires_changed = false;
  bool m_terminals_changed = false;
};

class CDB_RE_ROUTING_INI {
 public:
  // Whether the back end edits the routing database rather than a route forest:
  // INI "cdb_re_use_routing_database" (off), read at every call.
  static bool use_cdb_re_routing();
};
