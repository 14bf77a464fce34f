#include "cdb/cdb_atom_netlist_kgl_adapter.h"

#include <istream>
#include <ostream>

#include "cdb_atom_netlist_sys.h"
#include "dsym/dsym.h"
#include "wys/dbs_translator.h"

std::ostream& operator<<(std::ostream& out, CDB_ATOM_BASIC_TYPE type) {
  return out << DBS_TRANSLATOR::get_debug_string_name(type);
}

std::istream& operator>>(std::istream& in, CDB_ATOM_BASIC_TYPE& type) {
  std::string word;
  in >> word;
  type = DBS_TRANSLATOR::get_atom_basic_type_by_string(word);
  return in;
}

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
  in.setstate(std::ios::failbit);
  return PORT{};
}

std::uint16_t read_port_index(std::istream& in) {
  std::uint16_t index = 0;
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
      graph->add_atom(source->get_atom());
      graph->add_edge(iterm);
    }
  }
  return graph;
}

namespace {
class TEST_NETLIST_BUILDER {
 public:
  TEST_NETLIST_BUILDER(CDB_ATOM_TEST_GRAPH const& graph, std::string* error) : m_graph(graph), m_error(error) {}

  std::unique_ptr<CDB_ATOM_NETLIST> build(int family, std::vector<CDB_ATOM_NODE*>& atoms) {
    auto netlist = std::make_unique<CDB_ATOM_NETLIST>();
    atoms.assign(static_cast<std::size_t>(m_graph.node_count()), nullptr);
    for (int node = 0; node < m_graph.node_count(); ++node) {
      if (!m_graph.is_node(node)) continue;
      CDB_ATOM_BASIC_TYPE const type = m_graph.get_node_data(node);
      atoms[node] = CDB_ATOM_FACTORY::create_node(family, type);
      if (!atoms[node]) {
        fail("node " + std::to_string(node) + ": the family has no atom of basic type " +
             DBS_TRANSLATOR::get_debug_string_name(type));
        return nullptr;
      }
      netlist->add_node(atoms[node]);
    }
    for (int edge = 0; edge < m_graph.edge_count(); ++edge)
      if (!connect(edge, atoms)) return nullptr;
    return netlist;
  }

 private:
  bool connect(int edge, std::vector<CDB_ATOM_NODE*> const& atoms) {
    auto const& [source, target, data] = m_graph.get_edge(edge);
    if (!m_graph.is_node(source) || !m_graph.is_node(target))
      return fail("edge " + std::to_string(edge) + " names no node at one of its ends");
    CDB_ATOM_NODE* from = atoms[source];
    CDB_ATOM_NODE* to = atoms[target];
    CDB_ATOM_OTERM* oterm = from->get_output_term_by_type(data.output_port_type, data.output_port_index);
    if (!oterm) oterm = from->create_output_term(data.output_port_type, data.output_port_index);
    CDB_ATOM_ITERM* iterm = to->get_input_term_by_type(data.input_port_type, data.input_port_index);
    if (!iterm) iterm = to->create_input_term(data.input_port_type, data.input_port_index);
    if (iterm->get_source()) return fail("edge " + std::to_string(edge) + " drives an input another edge drives");
    if (data.second_input_port_type != data.input_port_type) iterm->set_usage_as(data.second_input_port_type);
    iterm->insert_fanin(oterm);
    return true;
  }

  bool fail(std::string const& reason) {
    if (m_error) *m_error = reason;
    return false;
  }

  CDB_ATOM_TEST_GRAPH const& m_graph;
  std::string* m_error;
};
}  // namespace

std::unique_ptr<CDB_ATOM_NETLIST> cdb_atom_factory_create_test_atom_netlist(CDB_ATOM_TEST_GRAPH const& graph,
                                                                            int family,
                                                                            std::vector<CDB_ATOM_NODE*>* atoms_by_node,
                                                                            std::string* error) {
  std::vector<CDB_ATOM_NODE*> atoms;
  std::unique_ptr<CDB_ATOM_NETLIST> netlist = TEST_NETLIST_BUILDER(graph, error).build(family, atoms);
  if (atoms_by_node) *atoms_by_node = netlist ? std::move(atoms) : std::vector<CDB_ATOM_NODE*>{};
  return netlist;
}
