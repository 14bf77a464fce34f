/*
 * Checks that a graph of atoms survives the way to JSON and back, and that bad documents are
 * refused with exact messages. Small builders assemble documents in memory, the import fills a
 * graph, and the tests look at its ids, edges and data. Nodes keep the ids given in the document,
 * while edges are numbered by their place in the array. Faults in a document come as
 * json::Exception, a null model member as an internal error. The export is compared as written
 * text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "cdb/cdb_atom_netlist_kgl_adapter.h"
#include "internal_error_catcher.h"
#include "json/json_reader.h"
#include "json/json_writer.h"
#include "kgl_io_functions_sys.h"

namespace {

using GRAPH = CDB_ATOM_TEST_GRAPH;

json::Object parse(std::string const& text) {
  json::Object object;
  std::istringstream in(text);
  json::Reader::Read(object, in);
  return object;
}

std::string write(json::Object const& object) {
  std::ostringstream out;
  json::Writer::Write(object, out);
  return out.str();
}

// The id is a double, as numbers in JSON are, which lets tests pass fractions, NaN and infinity.
json::Object node(double id, std::string const& data = "CDB_ATOM_FF_ENUM") {
  json::Object n;
  n["id"] = json::Number(id);
  n["data"] = json::String(data);
  return n;
}

// Both members are present even without edges, because a missing member is a fault of its own.
json::Object document(json::Array nodes, json::Array edges = {}) {
  json::Object root;
  root["node-info"] = std::move(nodes);
  root["edge-info"] = std::move(edges);
  return root;
}

json::Array array_of(std::initializer_list<json::Object> objects) {
  json::Array a;
  for (json::Object const& o : objects) a.Insert(o);
  return a;
}

// Only json::Exception is turned into text; another kind of exception would leave this function
// and fail the test. Empty text means that the import went through.
std::string import_error(json::Object const& root, GRAPH& graph) {
  try {
    KGL::json_object_import(root, graph);
  } catch (json::Exception const& e) {
    return e.what();
  }
  return "";
}

// The text form orders the fields differently: each number stands in front of its port, giving
// DB_COMB_OUT 2 DB_DATA_B 3 DB_DATA_C.
CDB_ATOM_CONN_EDGE_DATA const kEdge{DB_COMB_OUT, DB_DATA_B, DB_DATA_C, 2, 3};

TEST(KglJsonImport, NodesTakeTheirOwnIdsAndSkippedIdsAreFreedHighestFirst) {
  GRAPH graph;
  KGL::json_object_import(document(array_of({node(5), node(2), node(0, "CDB_ATOM_LCELL_COMB_ENUM")})), graph);
  // The count includes the skipped ids: the highest id 5 gives 6, though three nodes were listed.
  EXPECT_EQ(graph.node_count(), 6);
  for (int id : {0, 2, 5}) EXPECT_TRUE(graph.is_node(id)) << id;
  for (int id : {1, 3, 4}) EXPECT_FALSE(graph.is_node(id)) << id;
  EXPECT_EQ(graph.get_node_data(0), CDB_ATOM_LCELL_COMB_ENUM);
  EXPECT_EQ(graph.get_node_data(5), CDB_ATOM_FF_ENUM);
  // The gaps 1, 3 and 4 are free ids, and add_node fills them from the highest down.
  EXPECT_EQ(graph.add_node(CDB_ATOM_FF_ENUM), 4);
  EXPECT_EQ(graph.add_node(CDB_ATOM_FF_ENUM), 3);
  EXPECT_EQ(graph.add_node(CDB_ATOM_FF_ENUM), 1);
}

TEST(KglJsonImport, EdgesTakeIdsInArrayOrderAndDataReadsBack) {
  std::ostringstream text;
  text << kEdge;
  EXPECT_EQ(text.str(), "DB_COMB_OUT 2 DB_DATA_B 3 DB_DATA_C");
  json::Object edge;
  // The id of an edge is not used: this edge says 7 and becomes edge 0, being the first in its
  // array.
  edge["id"] = json::Number(7);
  edge["source-id"] = json::Number(1);
  edge["target-id"] = json::Number(0);
  edge["data"] = json::String(text.str());
  GRAPH graph;
  // The fraction of a node id is cut off, so 1.9 becomes node 1, and the word after the enum name
  // is ignored.
  KGL::json_object_import(document(array_of({node(0), node(1.9, "CDB_ATOM_FF_ENUM extra")}), array_of({edge})), graph);
  EXPECT_EQ(graph.node_count(), 2);
  EXPECT_EQ(graph.get_node_data(1), CDB_ATOM_FF_ENUM);
  ASSERT_EQ(graph.edge_count(), 1);
  EXPECT_EQ(graph.get_edge(0).source, 1);
  EXPECT_EQ(graph.get_edge(0).target, 0);
  EXPECT_EQ(graph.get_edge(0).data, kEdge);
}

TEST(KglJsonImport, DocumentFaultsAreRejected) {
  double const inf = std::numeric_limits<double>::infinity();
  double const nan = std::numeric_limits<double>::quiet_NaN();
  struct CASE {
    json::Object root;
    std::string error;
  };
  json::Object dangling;
  dangling["source-id"] = json::Number(0);
  dangling["target-id"] = json::Number(4);
  dangling["data"] = json::String("DB_COMB_OUT 0 DB_DATA_A 0 DB_DATA_A");
  json::Object no_nodes;
  no_nodes["edge-info"] = json::Array();
  auto const edge_of = [](std::string const& data) {
    json::Object edge;
    edge["source-id"] = json::Number(0);
    edge["target-id"] = json::Number(0);
    edge["data"] = json::String(data);
    return edge;
  };
  // The largest id is one below the int maximum, so that the node count, id + 1, still fits an
  // int. 2e9 is within that range but fails because it would leave too many skipped ids. Ids are
  // compared after the fraction is cut off, so 3.2 and 3.7 are both 3 and count as given twice.
  // Messages without an entry number, such as "Bad cast", include those raised when a member is
  // missing or has the wrong type.
  CASE const cases[] = {
      {document(array_of({node(nan)})), "node-info entry 0: \"id\" is no node id from 0 to 2147483646"},
      {document(array_of({node(0), node(inf)})), "node-info entry 1: \"id\" is no node id from 0 to 2147483646"},
      {document(array_of({node(-1)})), "node-info entry 0: \"id\" is no node id from 0 to 2147483646"},
      {document(array_of({node(2147483647.0)})), "node-info entry 0: \"id\" is no node id from 0 to 2147483646"},
      {document(array_of({node(2e9)})), "node-info: the node ids skip more than 16777216 ids"},
      {document(array_of({node(0)}), array_of({dangling})), "edge-info entry 0: \"target-id\" names no node"},
      {no_nodes, "Object member not found: node-info"},
      {document(array_of({json::Object()})), "Object member not found: id"},
      {document(array_of({node(0, "")}), array_of({node(0)})), "Object member not found: source-id"},
      {parse("{\"node-info\" : 1, \"edge-info\" : []}"), "Bad cast"},
      {document(array_of({node(1), node(1)})), "node-info: node id 1 is given twice"},
      {document(array_of({node(0), node(3.2), node(3.7)})), "node-info: node id 3 is given twice"},
      {document(array_of({node(0)}), array_of({edge_of("DB_COMB_OUT 0 NO_SUCH_PORT 0 DB_DATA_A")})),
       "data \"DB_COMB_OUT 0 NO_SUCH_PORT 0 DB_DATA_A\" does not read"},
      {document(array_of({node(0)}), array_of({edge_of("DB_COMB_OUT x DB_DATA_A 0 DB_DATA_A")})),
       "data \"DB_COMB_OUT x DB_DATA_A 0 DB_DATA_A\" does not read"},
  };
  for (CASE const& c : cases) {
    // Each case gets a new graph, so nothing from a refused import reaches the next one.
    GRAPH graph;
    EXPECT_EQ(import_error(c.root, graph), c.error);
  }
}

TEST(KglJsonImport, ModelFaultsAreInternalErrors) {
  json::Object null_nodes = document({});
  // The member exists but is null. That differs from a missing member, which raises
  // json::Exception; here the failed condition itself is the text.
  null_nodes["node-info"] = json::Null();
  GRAPH graph;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(KGL::json_object_import(null_nodes, graph)), "root[\"node-info\"] != json_null");
}

TEST(KglJsonExport, ListsNodesThenEdgesInIdOrder) {
  GRAPH graph;
  graph.add_node(CDB_ATOM_FF_ENUM);
  graph.add_node(CDB_ATOM_LCELL_COMB_ENUM);
  graph.add_node(CDB_ATOM_FF_ENUM);
  graph.remove_node(1);
  graph.add_edge(2, 0, kEdge);
  // The removed node 1 is left out and node 2 keeps its id, so the edge's source-id still fits.
  // Closing the gap in the numbering would make that id wrong.
  EXPECT_EQ(write(KGL::json_object_export(graph)),
            "{\n"
            "\t\"node-info\" : [\n"
            "\t\t{\n\t\t\t\"id\" : 0,\n\t\t\t\"data\" : \"CDB_ATOM_FF_ENUM\"\n\t\t},\n"
            "\t\t{\n\t\t\t\"id\" : 2,\n\t\t\t\"data\" : \"CDB_ATOM_FF_ENUM\"\n\t\t}\n"
            "\t],\n"
            "\t\"edge-info\" : [\n"
            "\t\t{\n\t\t\t\"id\" : 0,\n\t\t\t\"source-id\" : 2,\n\t\t\t\"target-id\" : 0,\n"
            "\t\t\t\"data\" : \"DB_COMB_OUT 2 DB_DATA_B 3 DB_DATA_C\"\n\t\t}\n"
            "\t]\n"
            "}");
}

TEST(KglJsonExport, ExportedGraphImportsToTheSameGraph) {
  GRAPH graph;
  for (int i = 0; i < 4; ++i) graph.add_node(i % 2 ? CDB_ATOM_FF_ENUM : CDB_ATOM_LCELL_COMB_ENUM);
  // The gap makes the round trip harder: the import has to rebuild it, or node 3 and the edge
  // leaving it would not match.
  graph.remove_node(2);
  graph.add_edge(0, 1, kEdge);
  graph.add_edge(3, 0, CDB_ATOM_CONN_EDGE_DATA{DB_COMB_OUT, DB_DATA_A, DB_DATA_A, 0, 0});
  json::Object const exported = KGL::json_object_export(graph);
  GRAPH copy;
  // Going through text, not just the object tree, puts the writer and the reader under test as
  // well.
  KGL::json_object_import(parse(write(exported)), copy);
  EXPECT_EQ(write(KGL::json_object_export(copy)), write(exported));
}

}  // namespace
