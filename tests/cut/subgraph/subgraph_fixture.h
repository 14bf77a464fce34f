#pragma once
// Fixture netlists for the subgraph export: a netlist in a design namespace of its own
// (the current one while the fixture lives), atoms of the Wyvrel family's default
// types, and the export's document as the JSON writer's text.
#include <memory>
#include <sstream>
#include <string>
#include <unordered_set>

#include "cdb/cdb_atom_netlist.h"
#include "cut_atom_netlist_subgraph_import_export_utility_sys.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "json/json_writer.h"
#include "netlist_builder.h"
#include "wys/wys_catalogue.h"

namespace subgraph_fixture {

using IDS = std::unordered_set<int>;

inline std::string text_of(json::UnknownElement const& element) {
  std::ostringstream out;
  json::Writer::Write(element, out);
  return out.str();
}

inline int id_of(CDB_ATOM_NODE const* atom) { return static_cast<int>(atom->get_id()); }

// The netlist and its namespace, made before the builder that fills them.
struct OWNED_NETLIST {
  OWNED_NETLIST() { netlist->set_namespace(&ns); }
  HDB_NAMESPACE ns{"design"};  // declared first: names outlive the atoms
  std::unique_ptr<CDB_ATOM_NETLIST> netlist = std::make_unique<CDB_ATOM_NETLIST>();
};

class NETLIST : private OWNED_NETLIST, public NETLIST_BUILDER {
 public:
  NETLIST() : NETLIST_BUILDER(netlist.get(), ns.get_name_table()) { hdb_set_current_namespace(&ns); }
  ~NETLIST() { hdb_set_current_namespace(nullptr); }

  static int family() { return wys_atom_type_info(CDB_ATOM_WYVREL_LCELL_COMB_ENUM).family; }
  // An atom of the type the test-netlist factory makes for the basic type.
  CDB_ATOM_NODE* made(CDB_ATOM_BASIC_TYPE type, std::string const& name, CDB_ATOM_NETLIST* in = nullptr) {
    return atom(wys_atom_type_info_by_family(family(), type)->type, name, in);
  }
  CDB_ATOM_NODE* lcell(std::string const& name, CDB_ATOM_NETLIST* in = nullptr) {
    return made(CDB_ATOM_LCELL_COMB_ENUM, name, in);
  }
  void drive(CDB_ATOM_NODE* from, CDB_ATOM_NODE* to, DB_INPUT_PORT_TYPE port = DB_DATA_A) {
    connect(out(from, DB_COMB_OUT), in(to, port));
  }

  json::Object export_of(IDS const& fanin, IDS const& fanout, CDB_TRAVERSE traverse = CDB_TRAVERSE::LOCAL) {
    return CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::filter_and_export_subgraph(fanin, fanout, top(), traverse);
  }
};

// The node object of the atom in the document.
inline json::Object const& node_of(json::Object const& document, CDB_ATOM_NODE const* atom) {
  json::Array const& nodes = document["node-info"];
  for (json::UnknownElement const& element : nodes) {
    json::Object const& node = element;
    if (static_cast<json::Number const&>(node["id"]).Value() == id_of(atom)) return node;
  }
  static json::Object const none;
  return none;
}

inline bool has(json::Object const& object, char const* key) { return object.Find(key) != object.End(); }

inline std::string string_of(json::Object const& object, char const* key) {
  return static_cast<json::String const&>(object[key]).Value();
}

// The text of the json::Exception the call refuses its input with, "" when it takes
// it; an internal error comes back as "internal error: <text>", so that a case which
// still ends the process fails on its own.
template <class CALL>
std::string refusal_of(CALL call) {
  INTERNAL_ERROR_CATCHER const catcher;
  try {
    call();
  } catch (json::Exception const& e) {
    return e.what();
  } catch (INTERNAL_ERROR_SEEN const& e) {
    return std::string("internal error: ") + e.what();
  }
  return {};
}

}  // namespace subgraph_fixture
