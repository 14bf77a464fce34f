// Subgraph files: a file read and imported as a test netlist gives a netlist or the
// JSON layer's or the standard library's exception, never an internal error. A netlist
// read exports a document that imports again and exports the same document.
#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "a2c/a2c_interface.h"
#include "cdb/cdb_atom_netlist.h"
#include "cut_atom_netlist_subgraph_import_export_utility_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "fuzz_support.h"
#include "hdb/hdb_namespace.h"
#include "json/json_elements.h"
#include "json/json_writer.h"
#include "ksym/ksym.h"
#include "wys/wys_catalogue.h"

namespace {

using SUBGRAPH = CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT;

// What the process that wrote the seeds had: the a2c symbols they name and a current
// device, so that a seed reads whole and its locations are placed.
void set_up_once() {
  static bool const done = [] {
    A2C_INTERFACE::get_or_create_instance();
    KSYM const space = KSYM::use_namespace("A2C_ROUND_TRIP_TEST");
    for (char const* name : {"key", "value", "mapped"}) KSYM::use(space, name);
    if (!DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("WYV-A5-F484-C6")))
      fuzz_finding("cannot make the seeds' device");
    return true;
  }();
  (void)done;
}

json::Object export_all(CDB_ATOM_NETLIST* netlist) {
  std::unordered_set<int> ids;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::LOCAL)) ids.insert(static_cast<int>(atom->get_id()));
  return SUBGRAPH::filter_and_export_subgraph(ids, ids, netlist, CDB_TRAVERSE::LOCAL);
}

std::string text_of(json::UnknownElement const& element) {
  std::ostringstream out;
  json::Writer::Write(element, out);
  return out.str();
}

int number(json::UnknownElement const& element) {
  return static_cast<int>(static_cast<json::Number const&>(element).Value());
}

// The document with node ids by rank (an import makes fresh atom ids, in node-id order),
// dangling entries without their names (which no reader reads) and the connections
// sorted without their ids (the netlist's own numbering).
std::string normal_form(json::Object document) {
  json::Array& nodes = document["node-info"];
  std::vector<int> ids;
  for (json::UnknownElement const& node : nodes) ids.push_back(number(static_cast<json::Object const&>(node)["id"]));
  std::sort(ids.begin(), ids.end());
  auto const rank = [&](json::UnknownElement const& id) {
    return static_cast<double>(std::lower_bound(ids.begin(), ids.end(), number(id)) - ids.begin());
  };
  for (json::UnknownElement& element : nodes) {
    json::Object& node = element;
    node["id"] = json::Number(rank(node["id"]));
    for (char const* key : {"metadata dangling-oterms", "metadata dangling-iterms"})
      if (node.Find(key) != node.End())
        for (json::UnknownElement& entry : static_cast<json::Array&>(node[key]))
          static_cast<json::Object&>(entry)["name"] = json::String("");
  }
  std::vector<std::string> edges;
  json::Array const& edge_info = document["edge-info"];
  for (json::UnknownElement const& element : edge_info) {
    json::Object const& edge = element;
    edges.push_back(std::to_string(rank(edge["source-id"])) + " " + std::to_string(rank(edge["target-id"])) + " " +
                    static_cast<json::String const&>(edge["data"]).Value());
  }
  std::sort(edges.begin(), edges.end());
  std::string text = text_of(nodes);
  for (std::string const& edge : edges) text += "\n" + edge;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  set_up_once();
  // A namespace of each input's own, so that names of one input do not meet another's.
  HDB_NAMESPACE ns("design");
  hdb_set_current_namespace(&ns);
  std::string const path = fuzz_write_input("subgraph.json", data, size);
  auto const family = static_cast<DEV_FAMILY_ENUM>(wys_atom_type_info(CDB_ATOM_WYVREL_LCELL_COMB_ENUM).family);
  std::unique_ptr<CDB_ATOM_NETLIST> netlist;
  try {
    netlist.reset(SUBGRAPH::read_subgraph_for_test(path, family));
  } catch (json::Exception const&) {
  } catch (std::logic_error const&) {  // std::stoi and friends, and an id the netlist has not
  }
  if (netlist) {
    json::Object const first = export_all(netlist.get());
    // Read back as another process would, with names of its own.
    HDB_NAMESPACE other("design");
    hdb_set_current_namespace(&other);
    std::unique_ptr<CDB_ATOM_NETLIST> again;
    try {
      again.reset(SUBGRAPH::import_subgraph_for_test(first, family, nullptr));
    } catch (std::exception const& e) {
      fuzz_finding((std::string("an exported subgraph does not import: ") + e.what()).c_str());
    }
    if (normal_form(export_all(again.get())) != normal_form(first)) fuzz_finding("a subgraph read back is another");
  }
  hdb_set_current_namespace(nullptr);
  return 0;
}
