// A JSON netlist subgraph turned back into an atom netlist, for tests: the factory's
// atoms and connections, then per node its side annotations, parameters, names, a2c
// data and placement.
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_netlist_kgl_adapter.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cut_dev_vlrg_constraint_util.h"
#include "cut_atom_netlist_subgraph_import_export_utility_impl.h"
#include "dev/dev_device.h"
#include "dev/dev_die_info.h"
#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dmgr/dmgr_utility.h"
#include "fio/fio_file.h"
#include "gen/gen_profile.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "json/json_reader.h"
#include "kgl_io_functions_sys.h"
#include "msg/msg_internal_error.h"
#include "wys/wys_catalogue.h"

using namespace cut_subgraph;

namespace {

inline constexpr char NAME_STR[] = "metadata name";
inline constexpr char LOCATION_STR[] = "metadata location";
inline constexpr char ATOM_TYPE_STR[] = "metadata atom_type";

bool has(json::Object const& object, char const* key) { return object.Find(key) != object.End(); }
std::string const& string_member(json::Object const& object, char const* key) {
  return static_cast<json::String const&>(object[key]).Value();
}
int node_id(json::Object const& node) { return static_cast<int>(static_cast<json::Number const&>(node["id"]).Value()); }

// The kinds of the members the import reads. A member of another kind is refused naming
// where it stands, before anything is made.
enum class KIND { STRING, NUMBER, OBJECT, ARRAY };
struct MEMBER_KIND {
  char const* key;
  KIND kind;
};
constexpr MEMBER_KIND NODE_MEMBERS[] = {
    {"id", KIND::NUMBER},           {"data", KIND::STRING},            {NAME_STR, KIND::STRING},
    {LOCATION_STR, KIND::STRING},   {ATOM_TYPE_STR, KIND::STRING},     {IS_VCC_STR, KIND::STRING},
    {IS_GND_STR, KIND::STRING},     {IS_INV_STR, KIND::STRING},        {IS_GLOBAL_STR, KIND::STRING},
    {GLOBAL_TYPE_STR, KIND::STRING}, {ATOM_BITS_STR, KIND::OBJECT},    {DANGLING_OTERMS_STR, KIND::ARRAY},
    {DANGLING_ITERMS_STR, KIND::ARRAY}, {A2C_STR, KIND::OBJECT},       {A2C_MAPPING_STR, KIND::OBJECT}};
constexpr MEMBER_KIND DANGLING_MEMBERS[] = {
    {"type", KIND::STRING}, {"usage", KIND::STRING}, {"literal_index", KIND::NUMBER}};
constexpr MEMBER_KIND EDGE_MEMBERS[] = {
    {"source-id", KIND::NUMBER}, {"target-id", KIND::NUMBER}, {"data", KIND::STRING}};
constexpr MEMBER_KIND ROOT_MEMBERS[] = {
    {"node-info", KIND::ARRAY}, {"edge-info", KIND::ARRAY}, {"metadata part", KIND::STRING}};

bool is_of(json::UnknownElement const& element, KIND kind) {
  switch (kind) {
    case KIND::STRING: return element.Is<json::String>();
    case KIND::NUMBER: return element.Is<json::Number>();
    case KIND::OBJECT: return element.Is<json::Object>();
    case KIND::ARRAY: return element.Is<json::Array>();
  }
  return false;
}

char const* kind_name(KIND kind) {
  constexpr char const* names[] = {"string", "number", "object", "array"};
  return names[static_cast<int>(kind)];
}

void check_kind(json::UnknownElement const& element, KIND kind, std::string const& where) {
  if (!is_of(element, kind)) throw json::Exception(fmt::format("{} is no {}", where, kind_name(kind)));
}

template <std::size_t N>
void check_members(json::Object const& object, MEMBER_KIND const (&kinds)[N], std::string const& where) {
  for (MEMBER_KIND const& member : kinds)
    if (auto const found = object.Find(member.key); found != object.End())
      check_kind(found->element, member.kind, fmt::format("{}\"{}\"", where, member.key));
}

void check_node(json::Object const& node) {
  std::string const where = node_label(node) + ": ";
  check_members(node, NODE_MEMBERS, where);
  for (json::Object::Member const& member : node)
    if (is_parameter_member(member.name))
      check_kind(member.element, KIND::STRING, fmt::format("{}\"{}\"", where, member.name));
  for (char const* key : {DANGLING_OTERMS_STR, DANGLING_ITERMS_STR}) {
    if (!has(node, key)) continue;
    json::Array const& entries = node[key];
    for (std::size_t i = 0; i < entries.Size(); ++i) {
      std::string const entry = fmt::format("{}\"{}\" entry {}", where, key, i);
      check_kind(entries[i], KIND::OBJECT, entry);
      check_members(entries[i], DANGLING_MEMBERS, entry + ": ");
    }
  }
  for (char const* key : {A2C_STR, A2C_MAPPING_STR}) {
    if (!has(node, key)) continue;
    for (json::Object::Member const& member : static_cast<json::Object const&>(node[key]))
      check_kind(member.element, KIND::STRING, fmt::format("{}\"{}\" member \"{}\"", where, key, member.name));
  }
}

// The members of the document the import reads, each of its kind.
void check_document(json::Object const& root) {
  check_members(root, ROOT_MEMBERS, "");
  for (auto const& [key, check] : {std::pair{"node-info", true}, std::pair{"edge-info", false}}) {
    if (!has(root, key)) continue;
    json::Array const& entries = root[key];
    for (std::size_t i = 0; i < entries.Size(); ++i) {
      std::string const entry = fmt::format("{} entry {}", key, i);
      check_kind(entries[i], KIND::OBJECT, entry);
      if (check)
        check_node(entries[i]);
      else
        check_members(entries[i], EDGE_MEMBERS, entry + ": ");
    }
  }
}

// The catalogued atom type of a primitive word.
CDB_ATOM_TYPE atom_type_of_word(std::string const& word) {
  static std::unordered_map<std::string, CDB_ATOM_TYPE> const types = [] {
    std::unordered_map<std::string, CDB_ATOM_TYPE> by_word;
    for (WYS_PRIMITIVE_WORD const& primitive : wys_primitive_words())
      if (!primitive.further) by_word.emplace(primitive.word, static_cast<CDB_ATOM_TYPE>(primitive.number));
    return by_word;
  }();
  auto const found = types.find(word);
  if (found == types.end())
    throw json::Exception(fmt::format("\"{}\": \"{}\" names no atom type", ATOM_TYPE_STR, word));
  return found->second;
}

// The atom type a node's "metadata atom_type" names; one of another family than the
// import's, or of another basic type than the node's, would be made as another type.
// Types of no family (black boxes, ports, generic atoms) belong to every family.
CDB_ATOM_TYPE named_atom_type(json::Object const& node, CDB_ATOM_BASIC_TYPE basic_type, int family) {
  std::string const& word = string_member(node, ATOM_TYPE_STR);
  WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(atom_type_of_word(word));
  if (info.family != family && info.family != 0)
    throw json::Exception(fmt::format("{}: \"{}\": \"{}\" is an atom type of another family", node_label(node),
                                      ATOM_TYPE_STR, word));
  if (info.basic_type != basic_type)
    throw json::Exception(fmt::format("{}: \"{}\": \"{}\" is no atom type of the node's \"data\"",
                                      node_label(node), ATOM_TYPE_STR, word));
  return info.type;
}

// Per node id the atom type to make: its "metadata atom_type", else the type the factory
// makes of the basic type anyway.
std::vector<CDB_ATOM_TYPE> atom_types_of(json::Array const& nodes, CDB_ATOM_TEST_GRAPH const& graph, int family) {
  std::vector<CDB_ATOM_TYPE> types(static_cast<std::size_t>(graph.node_count()), CDB_ATOM_TYPE{});
  for (json::UnknownElement const& element : nodes) {
    json::Object const& node = element;
    auto const id = static_cast<std::size_t>(node_id(node));
    if (has(node, ATOM_TYPE_STR))
      types[id] = named_atom_type(node, graph.get_node_data(node_id(node)), family);
    else if (WYS_ATOM_TYPE_INFO const* made = wys_atom_type_info_by_family(family, graph.get_node_data(node_id(node))))
      types[id] = made->type;
  }
  return types;
}

CDB_ATOM_NODE* atom_of(std::vector<CDB_ATOM_NODE*> const& atoms, json::Object const& node) {
  CDB_ATOM_NODE* atom = atoms.at(static_cast<std::size_t>(node_id(node)));
  if (!atom) KINTERNAL_ERROR("atom");
  return atom;
}

bool has_fanout(CDB_ATOM_NODE const* atom) {
  for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s)
    if (CDB_ATOM_OTERM const* oterm = atom->get_oterm_slot(s); oterm && oterm->has_fanout(CDB_TRAVERSE::FLATTEN))
      return true;
  return false;
}

// Output terms without a name get "CUT_GENERATED_NAME_<k>" below the atom's name, k
// counting them in slot order from 0. A name that is there already (two nodes of one
// name in a file) is a fault of the file.
void name_unnamed_oterms(CDB_ATOM_NODE* atom, int id) {
  unsigned generated = 0;
  for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s) {
    CDB_ATOM_OTERM* oterm = atom->get_oterm_slot(s);
    if (!oterm || oterm->get_instance_name()) continue;
    std::string text = "CUT_GENERATED_NAME_";
    text += std::to_string(generated++);
    HDB_INSTANCE_NAME* name =
        HDB_INSTANCE_NAME::create_synthesized_name(atom->get_instance_name(), text, true, false, nullptr);
    if (!name)
      throw json::Exception(fmt::format("node-info: node {}: the output name {} is there already below {}", id, text,
                                        atom->get_string_hpath()));
    oterm->set_instance_name(name);
  }
}

// An empty name would leave the atom without one.
void name_atom(json::Object const& node, CDB_ATOM_NODE* atom, HDB_NAMESPACE& ns) {
  std::string const& text = string_member(node, NAME_STR);
  if (text.empty()) throw json::Exception(fmt::format("node-info: node {}: \"{}\" is empty", node_id(node), NAME_STR));
  HDB_INSTANCE_NAME* name = create_imported_name(ns, text);
  atom->set_instance_name(name);
  if (has_fanout(atom))
    if (CDB_ATOM_OTERM* primary = atom->get_primary_oterm()) primary->set_instance_name(name);
  load_dangling_term_data_on_node(node, atom, true);
  load_dangling_term_data_on_node(node, atom, false);
  name_unnamed_oterms(atom, node_id(node));
}

void restore_node(json::Object const& node, CDB_ATOM_NODE* atom, CDB_ATOM_NETLIST& netlist) {
  CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::load_connection_property_data_on_node(node, atom);
  CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::load_atom_bit_data_on_node(node, atom);
  CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::load_annotated_cga_data_on_node(node, atom);
  atom->post_create();
  HDB_NAMESPACE& ns = netlist.get_namespace_checked();
  if (has(node, NAME_STR)) name_atom(node, atom, ns);
  CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::load_a2c_data_on_node(node, atom);
}

// A location the die names an element site of places the atom there; any other text is
// held as a register constraint.
void place(json::Object const& node, CDB_ATOM_NODE* atom, DYGR_DIE_INFO const& die,
           CUT_DEV_VLRG_CONSTRAINT_UTIL const& constraints, CDB_ATOM_NETLIST* netlist) {
  std::string const& text = string_member(node, LOCATION_STR);
  DEV_LOCATION location;
  DEV_ELEMENT_DESC const* element = die.parse_location_name(text, &location, 0);
  int const index = element ? die.get_location_index(location, element) : -1;
  if (index >= 0)
    atom->set_location(element->get_element_enum(), index);
  else
    constraints.add_vlrg_atom_constraint(text, atom, netlist);
}

void place_atoms(json::Array const& nodes, std::vector<CDB_ATOM_NODE*> const& atoms, DEV_PART_ENUM part,
                 CDB_ATOM_NETLIST* netlist) {
  CUT_DEV_VLRG_CONSTRAINT_UTIL const constraints(part, false);
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DYGR_DIE_INFO const* die = device ? device->get_die_info() : nullptr;
  for (json::UnknownElement const& element : nodes) {
    json::Object const& node = element;
    CDB_ATOM_NODE* atom = atom_of(atoms, node);
    if (die && has(node, LOCATION_STR)) place(node, atom, *die, constraints, netlist);
  }
}

// The factory's netlist: a new one, or the atoms added to the caller's.
std::unique_ptr<CDB_ATOM_NETLIST> make_netlist(CDB_ATOM_TEST_GRAPH const& graph, int family,
                                               std::vector<CDB_ATOM_TYPE> const& types, CDB_ATOM_NETLIST* given,
                                               std::vector<CDB_ATOM_NODE*>& atoms) {
  std::string error;
  if (given) {
    if (!cdb_atom_factory_create_test_atom_netlist(*given, graph, family, &atoms, &error, types))
      throw json::Exception(error);
    return nullptr;
  }
  std::unique_ptr<CDB_ATOM_NETLIST> made =
      cdb_atom_factory_create_test_atom_netlist(graph, family, &atoms, &error, types);
  if (!made) throw json::Exception(error);
  return made;
}

}  // namespace

CDB_ATOM_NETLIST* CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::read_subgraph_for_test(std::string const& path,
                                                                               DEV_FAMILY_ENUM family) {
  // A file that cannot be read would reach the reader as a failed stream and read as a
  // parse error; a named pipe would block it.
  std::string text;
  if (!fio_read_file(path, text)) throw json::Exception(fmt::format("cannot open {}", path));
  std::istringstream stream(text);
  json::Object root;
  json::Reader::Read(root, stream);
  return import_subgraph_for_test(root, family, nullptr);
}

CDB_ATOM_NETLIST* CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::import_subgraph_for_test(json::Object const& root,
                                                                                 DEV_FAMILY_ENUM family,
                                                                                 CDB_ATOM_NETLIST* netlist) {
  GEN_PROFILE_SCOPE const profile("CUT", "CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::import_subgraph_for_test",
                                  2147483647);
  // The graph import takes a null list for its caller's fault; here it is the file's.
  for (char const* key : {"node-info", "edge-info"})
    if (has(root, key) && root[key] == json::Null()) throw json::Exception(fmt::format("\"{}\" is null", key));
  check_document(root);
  CDB_ATOM_TEST_GRAPH graph;
  KGL::json_object_import(root, graph);
  json::Array const& nodes = root["node-info"];
  std::vector<CDB_ATOM_NODE*> atoms;
  // A netlist made here is freed again when the import fails part-way.
  std::unique_ptr<CDB_ATOM_NETLIST> made =
      make_netlist(graph, family, atom_types_of(nodes, graph, family), netlist, atoms);
  CDB_ATOM_NETLIST* target = made ? made.get() : netlist;
  for (json::UnknownElement const& element : nodes) {
    json::Object const& node = element;
    restore_node(node, atom_of(atoms, node), *target);
  }
  place_atoms(nodes, atoms, get_part_enum_from_metadata(root), target);
  return made ? made.release() : netlist;
}

// The metadata names the family and part by their debug names, as the export writes
// them; a catalogue name reads as well.
DEV_PART_ENUM CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::get_part_enum_from_metadata(json::Object const& root) {
  if (!has(root, "metadata part")) return DEV_PART_INVALID;
  std::string const& text = string_member(root, "metadata part");
  for (DEV_FAMILY_ENUM family : DEV_FAMILY_MANAGER::get_all_families())
    for (DEV_PART_ENUM part : DEV_FAMILY_MANAGER::get_parts_of(family))
      if (text == dstr_get_debug_string(part)) return part;
  return dstr_get_dev_part_enum_by_string(text);
}

DEV_FAMILY_ENUM CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::get_family_enum_from_metadata(json::Object const& root) {
  if (!has(root, "metadata family")) return static_cast<DEV_FAMILY_ENUM>(0);
  std::string const& text = string_member(root, "metadata family");
  for (DEV_FAMILY_ENUM family : DEV_FAMILY_MANAGER::get_all_families())
    if (text == dstr_get_debug_string(family)) return family;
  return dstr_get_dev_family_enum_by_string(text);
}
