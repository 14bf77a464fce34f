// Variants of the subgraph export: the named atoms alone with their severed connections
// as generated dangling terms, and ordered groups or lists of atoms, with the clock
// buffers driving them, marked with their positions.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_netlist_kgl_adapter.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cut_atom_netlist_subgraph_import_export_utility_impl.h"
#include "gen/gen_profile.h"
#include "msg/msg_internal_error.h"
#include "wys/dbs_translator.h"

using namespace cut_subgraph;

namespace {

using POSITIONS = std::map<int, int>;

// The running counter of annotate_severed_connections is appended to this, so the first severed
// connection of a document is CUT_GENERATED_NAME_0.
inline constexpr char GENERATED_NAME_PREFIX[] = "CUT_GENERATED_NAME_";

bool contains(ID_SET const& ids, int id) { return ids.count(id) != 0; }

// The atoms outside the core that a fan-out atom drives or that drive a fan-in atom.
ID_SET cut_set(CDB_ATOM_CONNECTION_GRAPH const& graph, ID_SET const& fanin_ids, ID_SET const& fanout_ids,
               ID_SET const& core) {
  // The two id sets are followed in one direction each: a fan-out atom adds its targets, a fan-in
  // atom its sources, and an atom in both sets adds both. With fan-in {5}, fan-out {6} and edges
  // 9->5, 5->8 and 6->7, the cut is {9, 7}; 8 stays out because 5 is not a fan-out atom. Ids
  // without a node in the graph are skipped.
  ID_SET cut;
  for (int const node : fanout_ids)
    if (graph.is_node(node))
      graph.for_each_fanout(node, [&](int edge) {
        if (int const target = graph.get_edge(edge).target; !contains(core, target)) cut.insert(target);
        return true;
      });
  for (int const node : fanin_ids)
    if (graph.is_node(node))
      graph.for_each_fanin(node, [&](int edge) {
        if (int const source = graph.get_edge(edge).source; !contains(core, source)) cut.insert(source);
        return true;
      });
  return cut;
}

// The values point into the document's own node array, so the document must outlive the map and
// "node-info" must not gain or lose elements while the map is in use. Adding members to a node is
// fine.
std::unordered_map<int, json::Object*> nodes_by_id(json::Object& document) {
  std::unordered_map<int, json::Object*> nodes;
  json::Array& array = document["node-info"];
  for (json::UnknownElement& element : array) {
    json::Object& node = element;
    nodes.emplace(static_cast<int>(static_cast<json::Number const&>(node["id"]).Value()), &node);
  }
  return nodes;
}

void append_generated(json::Object& node, char const* key, json::Object entry) {
  json::Array& entries = node[key];
  entries.Insert(std::move(entry));
}

// Each connection between a core atom and an atom of the cut set, in ascending edge id,
// as a dangling term with a generated name on its core end.
void annotate_severed_connections(CDB_ATOM_CONNECTION_GRAPH const& graph, ID_SET const& cut, json::Object& document) {
  std::unordered_map<int, json::Object*> const nodes = nodes_by_id(document);
  // Advances only when a term is written, so the generated names run without gaps even though edge
  // ids are skipped.
  unsigned counter = 0;
  for (int id = 0; id < graph.edge_count(); ++id) {
    // Ids below edge_count() need not all be edges, so each is tested before its data is fetched.
    if (!graph.is_edge(id)) continue;
    CDB_ATOM_CONNECTION_GRAPH::EDGE const edge = graph.get_edge(id);
    auto const source = nodes.find(edge.source);
    auto const target = nodes.find(edge.target);
    json::Object entry;
    entry["name"] = json::String(GENERATED_NAME_PREFIX + std::to_string(counter));
    // The test is on the atoms at the two ends, not on how the far atom entered the cut. With 9 in
    // the cut and 5 and 6 in the document, 5->9 becomes an output term on 5 and 9->6 an input term
    // on 6, while 5->6 matches neither branch and uses up no name.
    if (source != nodes.end() && contains(cut, edge.target)) {
      entry["type"] = json::String(DBS_TRANSLATOR::get_debug_string_name(edge.data.output_port_type));
      entry["literal_index"] = json::Number(edge.data.output_port_index);
      append_generated(*source->second, DANGLING_OTERMS_STR, std::move(entry));
      ++counter;
    } else if (target != nodes.end() && contains(cut, edge.source)) {
      entry["type"] = json::String(DBS_TRANSLATOR::get_debug_string_name(edge.data.input_port_type));
      entry["literal_index"] = json::Number(edge.data.input_port_index);
      entry["usage"] = json::String(DBS_TRANSLATOR::get_debug_string_name(edge.data.second_input_port_type));
      append_generated(*target->second, DANGLING_ITERMS_STR, std::move(entry));
      ++counter;
    }
  }
}

// The clock buffer driving the term, seen across hierarchy, and the ports and black
// boxes its connection passes under the traversal.
void add_clock_buffer_driver(CDB_ATOM_ITERM const* iterm, ID_SET& fanin_ids, CDB_TRAVERSE traverse) {
  if (!iterm->is_connected(false)) return;
  // The flattened source decides whether a clock buffer drives the term at all; the caller's
  // traversal is used only afterwards, to collect what lies on the way.
  CDB_ATOM_OTERM const* leaf = iterm->get_source(CDB_TRAVERSE::FLATTEN);
  if (!leaf || !leaf->get_atom()->is_clkbuf()) return;
  fanin_ids.insert(static_cast<int>(leaf->get_atom()->get_id()));
  // Walks backwards from the term: each port or black box met is recorded, then the search resumes
  // from the input term equivalent to its output. It ends at the first source that is neither, or
  // when there is none. For buffer 3 driving through port 8, the fan-in side gains 3 and 8.
  for (CDB_ATOM_OTERM const* source = iterm->get_source(traverse);
       source && (source->get_atom()->is_port() || source->get_atom()->is_blackbox());) {
    fanin_ids.insert(static_cast<int>(source->get_atom()->get_id()));
    CDB_ATOM_ITERM const* driver_iterm = cdb_hier_get_equivalent_iterm(source);
    if (driver_iterm == nullptr) KINTERNAL_ERROR("driver_iterm != nullptr");
    source = driver_iterm->get_source(traverse);
  }
}

// The id sets of listed atoms: each atom on both sides, and its clock-buffer drivers on
// the fan-in side.
struct LISTED_IDS {
  ID_SET fanin;
  ID_SET fanout;
  void add(CDB_ATOM_NODE const* atom, CDB_TRAVERSE traverse) {
    if (!atom) return;
    fanout.insert(static_cast<int>(atom->get_id()));
    fanin.insert(static_cast<int>(atom->get_id()));
    // Drivers go to the fan-in set alone; a clock buffer is in the fan-out set only if it is
    // itself listed.
    for (CDB_ATOM_ITERM const* iterm : atom->citerms()) add_clock_buffer_driver(iterm, fanin, traverse);
  }
};

// Each listed atom's first position, and with groups its group.
struct PLACES {
  POSITIONS sublocations;
  POSITIONS groups;
  template <class LIST>
  void add(LIST const& atoms, int group, bool with_group) {
    // Null entries and repeats still take up a position, so a position is the index in the
    // caller's list: atoms 7, null, 7, 4 give 7 position 0 and 4 position 3.
    int position = 0;
    for (CDB_ATOM_NODE const* atom : atoms) {
      // The group is recorded only when the position was new, which keeps both from the same
      // occurrence. For groups {7, 4} and {4, 9}, atom 4 gets position 1 in group 0, and 9 gets
      // position 1 in group 1.
      if (atom && sublocations.emplace(static_cast<int>(atom->get_id()), position).second && with_group)
        groups.emplace(static_cast<int>(atom->get_id()), group);
      ++position;
    }
  }
};

// A node whose id is not in the map is left without the key, which is how clock buffers and ports
// that were added but not listed stay unmarked.
void set_if_mapped(json::Object& node, int id, POSITIONS const& map, char const* key) {
  if (auto const found = map.find(id); found != map.end()) node[key] = json::Number(found->second);
}

void mark_places(json::Object& document, PLACES const& places) {
  json::Array& nodes = document["node-info"];
  for (json::UnknownElement& element : nodes) {
    json::Object& node = element;
    int const id = static_cast<int>(static_cast<json::Number const&>(node["id"]).Value());
    set_if_mapped(node, id, places.sublocations, "metadata sublocation");
    set_if_mapped(node, id, places.groups, "metadata group");
  }
}

}  // namespace

json::Object CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::filter_and_export_subgraph_with_minimal_closure(
    std::unordered_set<int> const& fanin_ids, std::unordered_set<int> const& fanout_ids, CDB_ATOM_NETLIST* netlist,
    CDB_TRAVERSE traverse) {
  GEN_PROFILE_SCOPE const profile(
      "CUT", "CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::filter_and_export_subgraph_with_minimal_closure", 2147483647);
  std::unique_ptr<CDB_ATOM_CONNECTION_GRAPH> const graph = cdb_atom_make_connection_graph(netlist, traverse);
  ID_SET core = fanout_ids;
  core.insert(fanin_ids.begin(), fanin_ids.end());
  // Edge ids and ends are read from this same graph again when the severed connections are
  // annotated.
  ID_SET const cut = cut_set(*graph, fanin_ids, fanout_ids, core);
  json::Object document = export_filtered(*graph, core, fanin_ids, fanout_ids);
  ATOM_ID_MAP const atoms = graph_atoms(*graph);
  annotate_per_node_metadata(netlist, atoms, core, document, traverse);
  // Needs the nodes that export_filtered has put into the document, since the terms are attached
  // to them.
  annotate_severed_connections(*graph, cut, document);
  finish_export(document, atoms);
  return document;
}

json::Object CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::filter_and_export_subgraph_with_implied_groups(
    std::vector<std::vector<CDB_ATOM_NODE*>> groups, CDB_ATOM_NETLIST* netlist, CDB_TRAVERSE traverse) {
  LISTED_IDS ids;
  for (std::vector<CDB_ATOM_NODE*> const& group : groups)
    for (CDB_ATOM_NODE const* atom : group) ids.add(atom, traverse);
  // One export covers all groups, so an atom listed in several of them is still a single id in the
  // sets.
  json::Object document = filter_and_export_subgraph(ids.fanin, ids.fanout, netlist, traverse);
  PLACES places;
  for (std::size_t g = 0; g < groups.size(); ++g) places.add(groups[g], static_cast<int>(g), true);
  mark_places(document, places);
  return document;
}

json::Object CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::filter_and_export_subgraph_with_implied_sublocations(
    gsl::span<CDB_ATOM_NODE const*> atoms, CDB_ATOM_NETLIST* netlist, CDB_TRAVERSE traverse) {
  LISTED_IDS ids;
  for (CDB_ATOM_NODE const* atom : atoms) ids.add(atom, traverse);
  json::Object document = filter_and_export_subgraph(ids.fanin, ids.fanout, netlist, traverse);
  PLACES places;
  // Without groups the 0 is never stored, and no node receives "metadata group".
  places.add(atoms, 0, false);
  mark_places(document, places);
  return document;
}
