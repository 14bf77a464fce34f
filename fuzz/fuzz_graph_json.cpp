// Graph documents: a JSON object imported as a connection graph is added or refused
// with the JSON layer's exception, never an internal error.
#include <sstream>

#include "cdb/cdb_atom_netlist_kgl_adapter.h"
#include "fuzz_support.h"
#include "json/json_reader.h"
#include "kgl_io_functions_sys.h"

// Node ids far out only cost placeholders, which the import bounds itself.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::istringstream in{std::string(fuzz_text(data, size))};
  json::Object root;
  try {
    json::Reader::Read(root, in);
    if (!fuzz_is_graph_document(root)) return 0;
    CDB_ATOM_TEST_GRAPH graph;
    KGL::json_object_import(root, graph);
  } catch (json::Exception const&) {
  }
  return 0;
}
