// The export of chosen atoms of a netlist, with their neighbours, as a JSON netlist
// subgraph.
#include <memory>
#include <string>
#include <unordered_set>

#include <fmt/format.h>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_netlist_kgl_adapter.h"
#include "cdb/cdb_atom_node.h"
#include "cut_atom_message_name.h"
#include "cut_atom_netlist_subgraph_import_export_utility_impl.h"
#include "cut_msgs.h"
#include "dev/dev_device.h"
#include "dev/dev_die_info.h"
#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dmgr/dmgr_utility.h"
#include "gen/gen_profile.h"
#include "hdb/hdb_instance_name.h"
#include "kgl_io_functions_sys.h"
#include "kgl_static_filtered_graph_sys.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "wys/dbs_translator.h"
#include "wys/wys_catalogue.h"

using namespace cut_subgraph;

namespace {

using FILTERED_GRAPH = KGL::STATIC_FILTERED_GRAPH<CDB_ATOM_CONNECTION_GRAPH>;

std::string short_path(HDB_INSTANCE_NAME const* name) {
  return name ? name->get_short_hpath(HDB_HPATH_FORMAT_FROM_ROOT) : std::string();
}

bool contains(ID_SET const& ids, unsigned id) { return ids.count(static_cast<int>(id)) != 0; }

CDB_ATOM_NODE* atom_of(ATOM_ID_MAP const& atoms, json::Object const& node) {
  return atoms.at(static_cast<unsigned>(static_cast<json::Number const&>(node["id"]).Value()));
}

// A hidden atom is in the graph only as a driver of atoms the walk yields.
void post_hidden_atom(CDB_ATOM_NODE const* atom) {
  std::unique_ptr<MSG_W> const warning(MSG_CUT::W::CUT_SUBGRAPH_HIDDEN_ATOM(cut_atom_message_name(atom)));
  warning->post();
}

// The core atoms and the neighbours the two sides add.
ID_SET selected_ids(CDB_ATOM_CONNECTION_GRAPH const& graph, ID_SET const& fanin_ids, ID_SET const& fanout_ids,
                    ID_SET const& core) {
  ID_SET selected = core;
  for (int const node : fanout_ids)
    if (graph.is_node(node))
      graph.for_each_fanout(node, [&](int edge) {
        selected.insert(graph.get_edge(edge).target);
        return true;
      });
  for (int const node : fanin_ids)
    if (graph.is_node(node))
      graph.for_each_fanin(node, [&](int edge) {
        selected.insert(graph.get_edge(edge).source);
        return true;
      });
  return selected;
}

// The core atom's output terms that drive nothing, in slot order.
void annotate_dangling_oterms(CDB_ATOM_NODE const* atom, json::Object& node, CDB_TRAVERSE traverse) {
  json::Array dangling;
  for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s)
    if (CDB_ATOM_OTERM const* oterm = atom->get_oterm_slot(s); oterm && !oterm->has_fanout(traverse))
      dangling.Insert(make_oterm_entry(oterm));
  if (!dangling.Empty()) node[DANGLING_OTERMS_STR] = std::move(dangling);
}

// What only core atoms carry.
void annotate_core_atom(CDB_ATOM_NODE const* atom, json::Object& node, CDB_TRAVERSE traverse) {
  annotate_dangling_oterms(atom, node, traverse);
  CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::annotate_connection_property_data_on_node(atom, node);
  CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::write_a2c_data_on_node(atom, node);
  CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::write_atom_bit_data_on_node(atom, node);
}

// A neighbour's primary output is cut when it drives nothing or drives an atom outside
// the core set.
bool is_cut(CDB_ATOM_OTERM const* oterm, ID_SET const& core, CDB_TRAVERSE traverse) {
  if (!oterm->has_fanout(traverse)) return true;
  for (CDB_ATOM_ITERM const* fanout = oterm->get_first_fanout(traverse); fanout;
       fanout = fanout->get_next_fanout(traverse))
    if (!contains(core, fanout->get_atom()->get_id())) return true;
  return false;
}

// A neighbour without a primary output term lists none.
void annotate_neighbour_atom(CDB_ATOM_NODE const* atom, json::Object& node, ID_SET const& core,
                             CDB_TRAVERSE traverse) {
  node["metadata"] = json::String("expanded");
  CDB_ATOM_OTERM const* primary = atom->get_primary_oterm();
  if (!primary || !is_cut(primary, core, traverse)) return;
  json::Array& dangling = node[DANGLING_OTERMS_STR];
  dangling.Insert(make_oterm_entry(primary));
}

DEV_ELEMENT_ENUM element_of(DYGR_PLACE_BLOCK_PDB const& block) {
  switch (DYGR_PLACE_INFO_SINGLETON_MANAGER::get().get_active_implementation()) {
    case DYGR_PLACE_INFO_SINGLETON_MANAGER::PDB:
      return block.get_element_enum();
    case DYGR_PLACE_INFO_SINGLETON_MANAGER::UDM:
      return DYGR_PLACE_BLOCK_UDM(block).get_element_enum();
  }
  KINTERNAL_ERROR("Unhandled");
}

// The location's name and its block's element and physical implementation.
void annotate_placement(CDB_ATOM_NODE const* atom, DYGR_DIE_INFO const& die, json::Object& node) {
  auto const element = static_cast<DEV_ELEMENT_ENUM>(atom->get_location_element());
  std::string location;
  if (!die.get_location_name(element, atom->get_location_index(), &location)) return;
  node["metadata location"] = json::String(location);
  DYGR_PLACE_BLOCK_PDB const* block = die.get_site_block(element, atom->get_location_index());
  node["metadata element"] = json::String(dstr_get_debug_string(element_of(*block)));
  node["metadata phys_impl"] = json::String(dstr_get_debug_string(block->get_physical_implementation()));
}

void annotate_device_specific_metadata(json::Object& document, ATOM_ID_MAP const& atoms, DEV_FAMILY_ENUM family,
                                       DEV_PART_ENUM part) {
  if (family != 0) document["metadata family"] = json::String(dstr_get_debug_string(family));
  if (part != DEV_PART_INVALID) document["metadata part"] = json::String(dstr_get_debug_string(part));
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device || !device->get_die_info()) return;
  json::Array& nodes = document["node-info"];
  for (json::UnknownElement& element : nodes) {
    json::Object& node = element;
    if (auto const mark = node.Find("metadata");
        mark != node.End() && mark->element.Is<json::String>() &&
        static_cast<json::String const&>(mark->element).Value() == "expanded")
      continue;
    CDB_ATOM_NODE const* atom = atom_of(atoms, node);
    if (atom->get_location_index() != -1) annotate_placement(atom, *device->get_die_info(), node);
  }
}

// An atom of another family than the document's: the import makes atoms of the
// document's family and of none, so it reads back as another type.
void post_atom_of_another_family(CDB_ATOM_NODE const* atom, int family) {
  std::unique_ptr<MSG_W> const warning(MSG_CUT::W::CUT_SUBGRAPH_ATOM_OF_ANOTHER_FAMILY(
      cut_atom_message_name(atom), DEV_FAMILY_MANAGER::get_user_string_name(static_cast<DEV_FAMILY_ENUM>(family))));
  warning->post();
}

// The atom type of an atom the test-netlist factory would not make of its basic type
// for the document's family by itself, written last so that the import can make the
// same atom again.
void annotate_atom_types(json::Object& document, ATOM_ID_MAP const& atoms, int family) {
  json::Array& nodes = document["node-info"];
  for (json::UnknownElement& element : nodes) {
    json::Object& node = element;
    CDB_ATOM_NODE const* atom = atom_of(atoms, node);
    if (atom->get_device_family() != 0 && atom->get_device_family() != family) {
      post_atom_of_another_family(atom, family);
      continue;
    }
    WYS_ATOM_TYPE_INFO const* made = wys_atom_type_info_by_family(family, atom->get_basic_type());
    if (!made || made->type != atom->get_atom_type())
      node["metadata atom_type"] = json::String(wys_atom_type_info(atom->get_atom_type()).word);
  }
}

// The family the import makes the document's atoms of: the device's when an exported
// atom is of it or none is of a family; else, as a part of another family may be
// current, that of the first exported atom whose type has one.
int document_family(json::Object& document, ATOM_ID_MAP const& atoms, int device_family) {
  int first = 0;
  json::Array& nodes = document["node-info"];
  for (json::UnknownElement& element : nodes) {
    json::Object const& node = element;
    int const family = atom_of(atoms, node)->get_device_family();
    if (family != 0 && family == device_family) return family;
    if (first == 0) first = family;
  }
  return first != 0 ? first : device_family;
}

}  // namespace

namespace cut_subgraph {

// Selected nodes, and the connections between them that leave a fan-out atom or enter
// a fan-in atom.
json::Object export_filtered(CDB_ATOM_CONNECTION_GRAPH const& graph, ID_SET const& selected, ID_SET const& fanin_ids,
                             ID_SET const& fanout_ids) {
  FILTERED_GRAPH filtered(&graph, false);
  for (int const node : selected)
    if (graph.is_node(node)) filtered.keep_node(node);
  for (int edge = 0; edge < graph.edge_count(); ++edge) {
    CDB_ATOM_ITERM const* iterm = graph.get_iterm(edge);
    int const source = static_cast<int>(iterm->get_source(graph.get_traverse_mode())->get_atom()->get_id());
    int const target = static_cast<int>(iterm->get_atom()->get_id());
    if (filtered.is_node(source) && filtered.is_node(target) &&
        (fanout_ids.count(source) != 0 || fanin_ids.count(target) != 0))
      filtered.keep_edge(edge);
  }
  return KGL::json_object_export(filtered);
}

void annotate_per_node_metadata(CDB_ATOM_NETLIST* netlist, ATOM_ID_MAP const& atoms, ID_SET const& core,
                                json::Object& document, CDB_TRAVERSE traverse) {
  json::Array& nodes = document["node-info"];
  for (json::UnknownElement& element : nodes) {
    json::Object& node = element;
    CDB_ATOM_NODE const* atom = atom_of(atoms, node);
    if (atom->is_hidden()) post_hidden_atom(atom);
    CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::annotate_cga_data_on_node(atom, node, traverse);
    netlist->get_namespace_checked();  // names are paths of the netlist's design namespace
    // An atom without a name has no member; an empty name would not read back.
    if (std::string name = short_path(atom->get_instance_name()); !name.empty())
      node["metadata name"] = json::String(std::move(name));
    if (contains(core, atom->get_id()))
      annotate_core_atom(atom, node, traverse);
    else
      annotate_neighbour_atom(atom, node, core, traverse);
  }
}

void finish_export(json::Object& document, ATOM_ID_MAP const& atoms) {
  document["origin"] = json::String(ORIGIN_TEXT);
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_BASIC_INFO const* basic_info = device ? device->get_basic_info() : nullptr;
  if (device) KASSERT(basic_info != nullptr);
  int const family = document_family(document, atoms, basic_info ? basic_info->get_family_enum() : 0);
  if (device)
    annotate_device_specific_metadata(document, atoms, static_cast<DEV_FAMILY_ENUM>(family),
                                      basic_info->get_part_enum());
  else if (family != 0)
    // A design of no part has no current device; its atoms' family still tells the
    // import what to make.
    document["metadata family"] = json::String(dstr_get_debug_string(static_cast<DEV_FAMILY_ENUM>(family)));
  annotate_atom_types(document, atoms, family);
}

ATOM_ID_MAP graph_atoms(CDB_ATOM_CONNECTION_GRAPH const& graph) {
  ATOM_ID_MAP atoms;
  for (int node = 0; node < graph.node_count(); ++node)
    if (graph.is_node(node)) atoms.emplace(static_cast<unsigned>(node), graph.get_atom(node));
  return atoms;
}

std::string node_label(json::Object const& node) {
  auto const id = node.Find("id");
  if (id == node.End() || !id->element.Is<json::Number>()) return "node-info: node";
  return fmt::format("node-info: node {}", static_cast<json::Number const&>(id->element).Value());
}

std::string get_port_identifier_string(CDB_ATOM_ITERM const* iterm) {
  return std::string(DBS_TRANSLATOR::get_debug_string_name(iterm->get_port_type())) + " " +
         DBS_TRANSLATOR::get_debug_string_name(iterm->get_any_usage_as()) + " " +
         std::to_string(iterm->get_port_index());
}

json::Object make_oterm_entry(CDB_ATOM_OTERM const* oterm) {
  json::Object entry;
  entry["name"] = json::String(short_path(oterm->get_instance_name()));
  entry["type"] = json::String(DBS_TRANSLATOR::get_debug_string_name(oterm->get_port_type()));
  entry["literal_index"] = json::Number(oterm->get_port_index());
  return entry;
}

}  // namespace cut_subgraph

json::Object CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::filter_and_export_subgraph(ID_SET const& fanin_ids,
                                                                                 ID_SET const& fanout_ids,
                                                                                 CDB_ATOM_NETLIST* netlist,
                                                                                 CDB_TRAVERSE traverse) {
  GEN_PROFILE_SCOPE const profile("CUT", "CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::filter_and_export_subgraph",
                                  2147483647);
  std::unique_ptr<CDB_ATOM_CONNECTION_GRAPH> const graph = cdb_atom_make_connection_graph(netlist, traverse);
  ID_SET core = fanout_ids;
  core.insert(fanin_ids.begin(), fanin_ids.end());
  json::Object document = export_filtered(*graph, selected_ids(*graph, fanin_ids, fanout_ids, core), fanin_ids,
                                          fanout_ids);
  ATOM_ID_MAP const atoms = graph_atoms(*graph);
  annotate_per_node_metadata(netlist, atoms, core, document, traverse);
  finish_export(document, atoms);
  return document;
}
