// Graph documents: a JSON object imported as a connection graph is added or refused
// with the JSON layer's exception, never an internal error.
#include <sstream>

#include "cdb/cdb_atom_netlist_kgl_adapter.h"
#include "fuzz_support.h"
#include "json/json_reader.h"
#include "kgl_io_functions_sys.h"

namespace {

// Null arrays are the caller's fault, an internal error by design; node ids far out
// only cost placeholders, which the import bounds itself.
bool is_graph_document(json::Object const& root) {
  for (char const* key : {"node-info", "edge-info"}) {
    auto const member = root.Find(key);
    if (member != root.End() && member->element == json::Null()) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::istringstream in{std::string(fuzz_text(data, size))};
  json::Object root;
  try {
    json::Reader::Read(root, in);
    if (!is_graph_document(root)) return 0;
    CDB_ATOM_TEST_GRAPH graph;
    KGL::json_object_import(root, graph);
  } catch (json::Exception const&) {
  }
  return 0;
}
