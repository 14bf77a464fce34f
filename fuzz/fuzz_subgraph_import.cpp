// Subgraph files: a file read and imported as a test netlist gives a netlist or the
// JSON layer's or the standard library's exception, never an internal error.
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cut_atom_netlist_subgraph_import_export_utility_sys.h"
#include "fuzz_support.h"
#include "hdb/hdb_namespace.h"
#include "json/json_reader.h"
#include "wys/wys_catalogue.h"

namespace {

// A document the graph import may be given; one that does not parse is refused by the
// import's own reader.
bool is_graph_document(std::string const& path) {
  std::istringstream in{fuzz_read_file(path)};
  json::Object root;
  try {
    json::Reader::Read(root, in);
  } catch (json::Exception const&) {
    return true;
  }
  return fuzz_is_graph_document(root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  // A namespace of each input's own, so that names of one input do not meet another's.
  HDB_NAMESPACE ns("design");
  hdb_set_current_namespace(&ns);
  std::string const path = fuzz_write_input("subgraph.json", data, size);
  if (is_graph_document(path)) {
    try {
      int const family = wys_atom_type_info(CDB_ATOM_WYVREL_LCELL_COMB_ENUM).family;
      std::unique_ptr<CDB_ATOM_NETLIST> const netlist(
          CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::read_subgraph_for_test(path, static_cast<DEV_FAMILY_ENUM>(family)));
    } catch (json::Exception const&) {
    } catch (std::logic_error const&) {  // std::stoi and friends, and an id the netlist has not
    }
  }
  hdb_set_current_namespace(nullptr);
  return 0;
}
