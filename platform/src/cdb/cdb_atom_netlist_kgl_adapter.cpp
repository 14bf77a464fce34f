/*
 * Turns netlists into connection graphs and graphs into test netlists, and reads and writes the
 * graph's node and edge data as text. Going to a graph, each input term with a source becomes one
 * edge. Going to a netlist, the builder makes the atoms in a first pass and the terms and
 * connections in a second, because an edge may name any two nodes. If a step fails, the atoms made
 * so far are destroyed and the reason is left in the caller's string.
 */
#include "cdb/cdb_atom_netlist_kgl_adapter.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <span>

#include "cdb/cdb_atom_term_room.h"
#include "cdb_atom_netlist_sys.h"
#include "dsym/dsym.h"
#include "hdb/hdb_option.h"
#include "wys/dbs_translator.h"
#include "wys/wys_catalogue.h"

std::ostream& operator<<(std::ostream& out, CDB_ATOM_BASIC_TYPE type) {
  return out << DBS_TRANSLATOR::get_debug_string_name(type);
}

std::istream& operator>>(std::istream& in, CDB_ATOM_BASIC_TYPE& type) {
  std::string word;
  in >> word;
  type = DBS_TRANSLATOR::get_atom_basic_type_by_string(word);
  return in;
}

// The order is output type, output index, input type, input index, second input type. The reading
// operator takes the fields in the same order, so the two must change together.
std::ostream& operator<<(std::ostream& out, CDB_ATOM_CONN_EDGE_DATA const& data) {
  return out << DBS_TRANSLATOR::get_debug_string_name(data.output_port_type) << ' ' << data.output_port_index << ' '
             << DBS_TRANSLATOR::get_debug_string_name(data.input_port_type) << ' ' << data.input_port_index << ' '
             << DBS_TRANSLATOR::get_debug_string_name(data.second_input_port_type);
}

namespace {
// The port type a word names; a word that names none fails the stream.
template <class PORT>
PORT read_port_type(std::istream& in) {
  std::string word;
  in >> word;
  std::optional<PORT> const port = dsym_string_to_enum<PORT>(word);
  if (port) return *port;
  // The caller learns of the bad word only from the stream's state; the value returned here is
  // just a filler.
  in.setstate(std::ios::failbit);
  return PORT{};
}

std::uint16_t read_port_index(std::istream& in) {
  std::uint16_t index = 0;
  // A number that does not fit, such as 70000, fails the stream but leaves 65535 in index, hence
  // the reset to 0.
  if (!(in >> index)) index = 0;
  return index;
}
}  // namespace

std::istream& operator>>(std::istream& in, CDB_ATOM_CONN_EDGE_DATA& data) {
  data.output_port_type = read_port_type<DB_OUTPUT_PORT_TYPE>(in);
  data.output_port_index = read_port_index(in);
  data.input_port_type = read_port_type<DB_INPUT_PORT_TYPE>(in);
  data.input_port_index = read_port_index(in);
  data.second_input_port_type = read_port_type<DB_INPUT_PORT_TYPE>(in);
  return in;
}

namespace {
CDB_ATOM_CONN_EDGE_DATA connection_data(CDB_ATOM_ITERM const* iterm, CDB_TRAVERSE mode) {
  CDB_ATOM_OTERM const* source = iterm->get_source(mode);
  // The initialiser follows the order of the struct's fields, three port types and then two
  // indexes, which is not the order of the text form. The term must have a source in this mode;
  // the graph builder below checks that before it adds an edge.
  return {source->get_port_type(), iterm->get_port_type(), iterm->get_any_usage_as(), source->get_port_index(),
          iterm->get_port_index()};
}
}  // namespace

std::unique_ptr<CDB_ATOM_CONNECTION_GRAPH> cdb_atom_make_connection_graph(CDB_ATOM_NETLIST* netlist,
                                                                          CDB_TRAVERSE mode) {
  auto graph = std::make_unique<CDB_ATOM_CONNECTION_GRAPH>(
      mode, [](CDB_ATOM_NODE const* atom) { return atom->get_basic_type(); },
      [mode](CDB_ATOM_ITERM const* iterm) { return connection_data(iterm, mode); });
  for (CDB_ATOM_NODE* atom : netlist->nodes(mode)) {
    graph->add_atom(atom);
    for (unsigned s = 0; s < atom->get_num_iterm_slots(); ++s) {
      CDB_ATOM_ITERM* iterm = atom->get_iterm_slot(s);
      CDB_ATOM_OTERM const* source = iterm ? iterm->get_source(mode) : nullptr;
      if (!source) continue;
      // The source's atom may come later in the walk, so it is added before the edge that needs
      // it. The same atom may therefore be passed to add_atom several times.
      graph->add_atom(source->get_atom());
      graph->add_edge(iterm);
    }
  }
  return graph;
}

namespace {
// Whether the atom type has a catalogue row and is of the basic type.
bool is_atom_type_of(CDB_ATOM_TYPE type, CDB_ATOM_BASIC_TYPE basic_type) {
  // The search relies on the catalogue's list being sorted. It comes first so that the type's row
  // is read only for types that have one.
  std::span<CDB_ATOM_TYPE const> const catalogued = wys_catalogued_atom_types();
  return std::binary_search(catalogued.begin(), catalogued.end(), type) &&
         wys_atom_type_info(type).basic_type == basic_type;
}

// Serves a single build. It keeps a reference to the graph and a view of the type list, so both
// must outlive it.
class TEST_NETLIST_BUILDER {
 public:
  TEST_NETLIST_BUILDER(CDB_ATOM_TEST_GRAPH const& graph, std::span<CDB_ATOM_TYPE const> atom_types,
                       std::string* error)
      : m_graph(graph), m_atom_types(atom_types), m_error(error) {}

  // Makes the atoms at the end of the netlist's list and connects them; on failure the
  // atoms made are destroyed again.
  bool build(CDB_ATOM_NETLIST& netlist, int family, std::vector<CDB_ATOM_NODE*>& atoms) {
    // The vector is indexed by node number; numbers that are no node keep a null entry.
    atoms.assign(static_cast<std::size_t>(m_graph.node_count()), nullptr);
    if (make_atoms(netlist, family, atoms) && connect_all(atoms)) {
      if (!netlist.get_namespace()) netlist.set_namespace(hdb_get_current_namespace());
      return true;
    }
    // Goes backwards, so the atoms made last are destroyed first. Null entries are numbers without
    // a node, or nodes not reached before the failure.
    for (auto atom = atoms.rbegin(); atom != atoms.rend(); ++atom)
      if (*atom) CDB_ATOM_FACTORY::destroy_node(*atom);
    atoms.clear();
    return false;
  }

 private:
  bool make_atoms(CDB_ATOM_NETLIST& netlist, int family, std::vector<CDB_ATOM_NODE*>& atoms) {
    for (int node = 0; node < m_graph.node_count(); ++node) {
      if (!m_graph.is_node(node)) continue;
      CDB_ATOM_BASIC_TYPE const type = m_graph.get_node_data(node);
      atoms[node] = make_atom(node, family, type);
      if (!atoms[node])
        return fail("node " + std::to_string(node) + ": the family has no atom of basic type " +
                    DBS_TRANSLATOR::get_debug_string_name(type));
      netlist.add_node(atoms[node]);
    }
    return true;
  }

  // An atom of the type asked for the node when it is of the node's basic type, else of
  // the factory's choice.
  CDB_ATOM_NODE* make_atom(int node, int family, CDB_ATOM_BASIC_TYPE type) const {
    // The list of wanted types may be shorter than the graph: with two entries, nodes 0 and 1 are
    // looked up and node 2 on gets the factory's choice.
    if (static_cast<std::size_t>(node) < m_atom_types.size() && is_atom_type_of(m_atom_types[node], type))
      return CDB_ATOM_FACTORY::create_node(m_atom_types[node]);
    return CDB_ATOM_FACTORY::create_node(family, type);
  }

  bool connect_all(std::vector<CDB_ATOM_NODE*> const& atoms) {
    for (int edge = 0; edge < m_graph.edge_count(); ++edge)
      if (!connect(edge, atoms)) return false;
    return true;
  }

  bool connect(int edge, std::vector<CDB_ATOM_NODE*> const& atoms) {
    auto const& [source, target, data] = m_graph.get_edge(edge);
    // Checked before atoms is indexed, since a number that is no node has no atom to connect.
    if (!m_graph.is_node(source) || !m_graph.is_node(target))
      return fail("edge " + std::to_string(edge) + " names no node at one of its ends");
    CDB_ATOM_NODE* from = atoms[source];
    CDB_ATOM_NODE* to = atoms[target];
    // Edges that leave the same output port and index share one term, which gives it several
    // loads. Room is checked only when a new term is needed.
    CDB_ATOM_OTERM* oterm = from->get_output_term_by_type(data.output_port_type, data.output_port_index);
    if (!oterm && !cdb_atom_has_slot_for_term(*from, false, data.output_port_type, data.output_port_index))
      return fail(no_room(edge, source, "outputs"));
    if (!oterm) oterm = from->create_output_term(data.output_port_type, data.output_port_index);
    CDB_ATOM_ITERM* iterm = to->get_input_term_by_type(data.input_port_type, data.input_port_index);
    if (!iterm && !cdb_atom_has_slot_for_term(*to, true, data.input_port_type, data.input_port_index))
      return fail(no_room(edge, target, "inputs"));
    if (!iterm) iterm = to->create_input_term(data.input_port_type, data.input_port_index);
    // An input takes one driver, so a second edge to the same port and index of an atom fails the
    // build.
    if (iterm->get_source()) return fail("edge " + std::to_string(edge) + " drives an input another edge drives");
    if (data.second_input_port_type != data.input_port_type) iterm->set_usage_as(data.second_input_port_type);
    iterm->insert_fanin(oterm);
    return true;
  }

  static std::string no_room(int edge, int node, char const* side) {
    return "edge " + std::to_string(edge) + ": node " + std::to_string(node) + " has more " + side +
           " than an atom holds (" + std::to_string(CDB_ATOM_MAX_TERM_SLOTS) + " slots)";
  }

  bool fail(std::string const& reason) {
    if (m_error) *m_error = reason;
    return false;
  }

  CDB_ATOM_TEST_GRAPH const& m_graph;
  std::span<CDB_ATOM_TYPE const> m_atom_types;
  std::string* m_error;
};
}  // namespace

bool cdb_atom_factory_create_test_atom_netlist(CDB_ATOM_NETLIST& netlist, CDB_ATOM_TEST_GRAPH const& graph,
                                               int family, std::vector<CDB_ATOM_NODE*>* atoms_by_node,
                                               std::string* error, std::span<CDB_ATOM_TYPE const> atom_types) {
  std::vector<CDB_ATOM_NODE*> atoms;
  bool const built = TEST_NETLIST_BUILDER(graph, atom_types, error).build(netlist, family, atoms);
  // Handed over on failure too; the vector is empty then, so the caller keeps no pointers to
  // destroyed atoms.
  if (atoms_by_node) *atoms_by_node = std::move(atoms);
  return built;
}

std::unique_ptr<CDB_ATOM_NETLIST> cdb_atom_factory_create_test_atom_netlist(CDB_ATOM_TEST_GRAPH const& graph,
                                                                            int family,
                                                                            std::vector<CDB_ATOM_NODE*>* atoms_by_node,
                                                                            std::string* error,
                                                                            std::span<CDB_ATOM_TYPE const> atom_types) {
  auto netlist = std::make_unique<CDB_ATOM_NETLIST>();
  if (!cdb_atom_factory_create_test_atom_netlist(*netlist, graph, family, atoms_by_node, error, atom_types))
    return nullptr;
  return netlist;
}
