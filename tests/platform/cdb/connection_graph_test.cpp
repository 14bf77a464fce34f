// The netlist seen as a graph, exported through a filtered graph, and a netlist made
// from a graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cdb/cdb_atom_netlist_kgl_adapter.h"
#include "dsym/dsym.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option.h"
#include "internal_error_catcher.h"
#include "json/json_writer.h"
#include "kgl_io_functions_sys.h"
#include "kgl_static_filtered_graph_sys.h"
#include "netlist_fixture.h"
#include "wys/wys_catalogue.h"

namespace {

// Graph nodes are numbered by atom id. The cast gives the signed type the graph's indexes use,
// where -1 means there is no such edge.
int id(CDB_ATOM_NODE const* atom) { return static_cast<int>(atom->get_id()); }

// a drives b (data a) and c (data b only, so c's first slot is empty); d drives nothing.
struct CHAIN : NETLIST_FIXTURE {
  // The base fixture is built before these members, so top() can already hold the cells, and the
  // four cells exist before the constructor body connects them.
  CDB_ATOM_NODE* a = lcell(top(), "a");
  CDB_ATOM_NODE* b = lcell(top(), "b");
  CDB_ATOM_NODE* c = lcell(top(), "c");
  CDB_ATOM_NODE* d = lcell(top(), "d");
  CHAIN() {
    // The tests below count on a to b being edge 0 and a to c being edge 1, so a connection added
    // here can shift the numbers they expect.
    connect(out(a), in(b));
    connect(out(a), in(c, 1));
    // The result is dropped on purpose: the call is there to give d an output term without a load,
    // a case the fan-out test needs.
    out(d);
  }
};

TEST(ConnectionGraph, EdgesRunFromDriverToOwnerAtAtomIds) {
  CHAIN f;
  auto graph = cdb_atom_make_connection_graph(f.top(), CDB_TRAVERSE::LOCAL);
  // node_count is the highest atom id plus one, not the number of atoms. Atoms with ids 3, 4, 6
  // and 9 would give 10, with gaps that is_node tells apart from real nodes.
  EXPECT_EQ(graph->node_count(), std::max({id(f.a), id(f.b), id(f.c), id(f.d)}) + 1);
  for (CDB_ATOM_NODE* atom : {f.a, f.b, f.c, f.d}) EXPECT_EQ(graph->get_atom(id(atom)), atom);
  ASSERT_EQ(graph->edge_count(), 2);
  auto const edge = graph->get_edge(1);
  EXPECT_EQ(edge.source, id(f.a));
  EXPECT_EQ(edge.target, id(f.c));
  // The parentheses around the braced value keep its commas from being read as separators of the
  // macro's arguments.
  EXPECT_EQ(edge.data, (CDB_ATOM_CONN_EDGE_DATA{DB_COMB_OUT, DB_DATA_B, DB_DATA_B, 0, 0}));
  EXPECT_EQ(graph->get_node_data(id(f.a)), CDB_ATOM_LCELL_COMB_ENUM);
}

TEST(ConnectionGraph, FirstFaninAndFanoutSkipEmptyAndUnconnectedTerms) {
  CHAIN f;
  auto graph = cdb_atom_make_connection_graph(f.top(), CDB_TRAVERSE::LOCAL);
  // The first input slot of c is empty, so its first fan-in is found in the second slot, which is
  // edge 1.
  EXPECT_EQ(graph->get_first_fanin(id(f.c)), 1);
  EXPECT_EQ(graph->get_first_fanin(id(f.a)), -1);
  EXPECT_EQ(graph->get_first_fanout(id(f.a)), 0);
  // d has an output term that drives nothing, and this gives -1 just as a missing fan-in does.
  EXPECT_EQ(graph->get_first_fanout(id(f.d)), -1);
  EXPECT_EQ(graph->get_first_fanout(id(f.b)), -1);
}

TEST(ConnectionGraph, FaninAndFanoutWalksContinuePastTheFirstEdge) {
  CHAIN f;
  CDB_ATOM_NODE* e = f.lcell(f.top(), "e");
  // e is fed by two atoms, and a now drives from two output terms, so both walks have to go on
  // from one term to the next.
  f.connect(f.a->create_output_term(DB_SUM_OUT), f.in(e));
  f.connect(f.out(f.d), f.in(e, 1));
  auto graph = cdb_atom_make_connection_graph(f.top(), CDB_TRAVERSE::LOCAL);
  // Collects the edges a walk visits. The visitor returns true to go on: with stop_after 2 the
  // first edge gives 1 < 2 and the walk continues, the second gives 2 < 2 and it ends. The tests
  // pass 9, more than these atoms have edges, to walk to the end.
  auto const walk = [&](bool fanout, CDB_ATOM_NODE* atom, int stop_after) {
    std::vector<int> edges;
    auto const visit = [&](int edge) {
      edges.push_back(edge);
      return static_cast<int>(edges.size()) < stop_after;
    };
    if (fanout)
      graph->for_each_fanout(id(atom), visit);
    else
      graph->for_each_fanin(id(atom), visit);
    return edges;
  };
  // The expected edges are looked up by input term, so the check is about the order of the walk
  // and not about how edges are numbered. The two loads of the combinational output come before
  // the load of the sum output.
  std::vector<int> const of_a{graph->edge_of(f.in(f.b)), graph->edge_of(f.in(f.c, 1)), graph->edge_of(f.in(e))};
  EXPECT_EQ(walk(true, f.a, 9), of_a) << "output terms in slot order, each along its fan-out";
  EXPECT_EQ(walk(true, f.a, 2), std::vector<int>(of_a.begin(), of_a.begin() + 2)) << "the visitor stops the walk";
  EXPECT_EQ(walk(false, e, 9), (std::vector<int>{graph->edge_of(f.in(e)), graph->edge_of(f.in(e, 1))}));
  EXPECT_TRUE(walk(false, f.a, 9).empty());
}

TEST(ConnectionGraph, FirstFanoutPassesOverTermsDrivingOnlyHiddenInputs) {
  NETLIST_FIXTURE f;
  CDB_ATOM_NODE* src = f.lcell(f.top(), "src");
  CDB_ATOM_NODE* hidden_load = f.lcell(f.top(), "h");
  CDB_ATOM_NODE* load = f.lcell(f.top(), "l");
  f.connect(f.out(src), f.in(hidden_load));
  // Only the input term is hidden here, not its atom. The first output of src is then left without
  // a visible load, and the search has to move on to the second output.
  f.in(hidden_load)->set_hidden(true);
  f.connect(src->create_output_term(DB_SUM_OUT), f.in(load));
  auto graph = cdb_atom_make_connection_graph(f.top(), CDB_TRAVERSE::LOCAL);
  EXPECT_EQ(graph->get_first_fanout(id(src)), graph->edge_of(f.in(load)));
  // The raw traversal does not pass over hidden inputs, so the same netlist gives the first
  // output's edge instead.
  auto raw = cdb_atom_make_connection_graph(f.top(), CDB_TRAVERSE::RAW);
  EXPECT_EQ(raw->get_first_fanout(id(src)), raw->edge_of(f.in(hidden_load)));
}

// A hidden atom is a node only as the driver of an atom the walk yields: its own inputs
// are no edges, so neither its fan-in nor its driver's fan-out walk meets them.
TEST(ConnectionGraph, TheWalksOfAHiddenAtomsNeighboursPassOverItsInputs) {
  NETLIST_FIXTURE f;
  CDB_ATOM_NODE* src = f.lcell(f.top(), "src");
  CDB_ATOM_NODE* hidden = f.lcell(f.top(), "h");
  CDB_ATOM_NODE* load = f.lcell(f.top(), "l");
  f.connect(f.out(src), f.in(hidden));
  f.connect(f.out(hidden), f.in(load));
  // This hides the whole atom once it is connected on both sides, so the graph is made from a
  // netlist where src drives only a hidden atom.
  hidden->set_hidden(true);
  auto graph = cdb_atom_make_connection_graph(f.top(), CDB_TRAVERSE::LOCAL);
  // The hidden atom is still a node because load, which is visible, is driven by it. The queries
  // below use its id as a node number, so the test stops here if it is none.
  ASSERT_TRUE(graph->is_node(id(hidden)));
  EXPECT_EQ(graph->get_first_fanout(id(src)), -1);
  EXPECT_EQ(graph->get_first_fanin(id(hidden)), -1);
  // An edge belongs to the input it ends at. The input of load is visible, so this edge exists
  // although its source is hidden.
  EXPECT_EQ(graph->get_first_fanout(id(hidden)), graph->edge_of(f.in(load)));
  // find_edge is the lookup to use when an input may have no edge: it answers -1.
  EXPECT_EQ(graph->find_edge(f.in(hidden)), -1);
}

TEST(ConnectionGraph, FlattenedGraphReachesIntoBlackBoxes) {
  NETLIST_FIXTURE f;
  CDB_ATOM_NODE* driver = f.lcell(f.top(), "driver");
  CDB_ATOM_BLACKBOX* box = f.box(f.top(), "B");
  CDB_ATOM_BOUNDARY_PORT* port = f.named(box->create_input_port(DB_DATA_A), "p");
  CDB_ATOM_NODE* inside = f.lcell(box->get_child_netlist(), "x");
  // The path crosses the box in two connections, from the driver to the box's input term and from
  // the port's inner output term to the inner cell. The flattened graph joins them into one edge,
  // from driver to inside.
  f.connect(port->get_inside_oterm(), f.in(inside));
  f.connect(f.out(driver), box->get_input_term_by_type(DB_DATA_A));
  auto graph = cdb_atom_make_connection_graph(f.top(), CDB_TRAVERSE::FLATTEN);
  EXPECT_FALSE(graph->is_node(id(box)));
  ASSERT_EQ(graph->edge_count(), 1);
  EXPECT_EQ(graph->get_first_fanout(id(driver)), graph->edge_of(f.in(inside)));
  EXPECT_EQ(graph->get_edge(0).source, id(driver));
  EXPECT_EQ(graph->get_edge(0).target, id(inside));
}

// Renders the object as text so that a whole export can be compared at once. Layout and member
// order therefore count as part of the expected result.
std::string write(json::Object const& object) {
  std::ostringstream out;
  json::Writer::Write(object, out);
  return out.str();
}

TEST(ConnectionGraph, FilteredExportListsKeptNodesAndEdgesInIdOrder) {
  CHAIN f;
  auto graph = cdb_atom_make_connection_graph(f.top(), CDB_TRAVERSE::LOCAL);
  // With false the filter starts with nothing kept, as the empty export at the end of this test
  // shows, so each node and edge wanted must be kept by name.
  KGL::STATIC_FILTERED_GRAPH<CDB_ATOM_CONNECTION_GRAPH> filtered(graph.get(), false);
  // d is kept before b so that the order of these calls differs from the order in which the two
  // cells were made.
  filtered.keep_node(id(f.d));
  filtered.keep_node(id(f.b));
  // Edge 1 runs from a to c, and neither is a kept node. The export still lists it with both ids,
  // so keeping an edge does not depend on keeping its ends.
  filtered.keep_edge(1);
  // Ids freed by earlier atoms come back in any order: the export lists the lower first.
  std::string const lower = std::to_string(std::min(id(f.b), id(f.d)));
  std::string const higher = std::to_string(std::max(id(f.b), id(f.d)));
  std::string const a = std::to_string(id(f.a)), c = std::to_string(id(f.c));
  EXPECT_EQ(write(KGL::json_object_export(filtered)),
            "{\n\t\"node-info\" : [\n"
            "\t\t{\n\t\t\t\"id\" : " + lower + ",\n\t\t\t\"data\" : \"CDB_ATOM_LCELL_COMB_ENUM\"\n\t\t},\n"
            "\t\t{\n\t\t\t\"id\" : " + higher + ",\n\t\t\t\"data\" : \"CDB_ATOM_LCELL_COMB_ENUM\"\n\t\t}\n"
            "\t],\n\t\"edge-info\" : [\n"
            "\t\t{\n\t\t\t\"id\" : 1,\n\t\t\t\"source-id\" : " + a + ",\n\t\t\t\"target-id\" : " + c + ",\n"
            "\t\t\t\"data\" : \"DB_COMB_OUT 0 DB_DATA_B 0 DB_DATA_B\"\n\t\t}\n"
            "\t]\n}");
  KGL::STATIC_FILTERED_GRAPH<CDB_ATOM_CONNECTION_GRAPH> empty(graph.get(), false);
  EXPECT_EQ(write(KGL::json_object_export(empty)), "{\n\t\"node-info\" : [],\n\t\"edge-info\" : []\n}");
}

TEST(TestAtomNetlist, GraphOfANetlistMakesTheSameConnections) {
  CHAIN f;
  auto graph = cdb_atom_make_connection_graph(f.top(), CDB_TRAVERSE::LOCAL);
  KGL::STATIC_FILTERED_GRAPH<CDB_ATOM_CONNECTION_GRAPH> all(graph.get(), false);
  // Node numbers can have gaps, so the loop goes over the whole range and keeps a number only if
  // it is a node.
  for (int n = 0; n < graph->node_count(); ++n) all.keep_node(n, graph->is_node(n));
  for (int e = 0; e < graph->edge_count(); ++e) all.keep_edge(e);
  CDB_ATOM_TEST_GRAPH copy;
  // The copy goes through JSON and keeps the node numbers, which is why atoms made from it can be
  // looked up by the ids of the original atoms.
  KGL::json_object_import(KGL::json_object_export(all), copy);

  std::vector<CDB_ATOM_NODE*> atoms;
  std::unique_ptr<CDB_ATOM_NETLIST> made = cdb_atom_factory_create_test_atom_netlist(copy, f.a->get_device_family(), &atoms);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->size(), 4u);
  // The list is indexed by node number, so its length is the copy's node count, which can be
  // larger than the 4 atoms made.
  ASSERT_EQ(atoms.size(), static_cast<std::size_t>(copy.node_count()));
  CDB_ATOM_NODE* a = atoms[id(f.a)];
  CDB_ATOM_NODE* c = atoms[id(f.c)];
  EXPECT_EQ(c->get_input_term_by_type(DB_DATA_B)->get_source(), a->get_output_term_by_type(DB_COMB_OUT));
  EXPECT_EQ(a->get_output_term_by_type(DB_COMB_OUT)->get_number_of_raw_fanouts(), 2u);
  EXPECT_EQ(atoms[id(f.d)]->get_output_term_by_type(DB_COMB_OUT), nullptr) << "terms come from the edges";
  EXPECT_EQ(atoms[id(f.d)]->get_parent_netlist(), made.get());
}

TEST(TestAtomNetlist, FaultyGraphsMakeNoNetlist) {
  NETLIST_FIXTURE f;
  int const family = f.lcell(f.top(), "x")->get_device_family();
  CDB_ATOM_CONN_EDGE_DATA const data{DB_COMB_OUT, DB_DATA_A, DB_DATA_A, 0, 0};
  // Node 1 is added and removed again, so number 1 was once in use but edge 0 now ends at no node.
  CDB_ATOM_TEST_GRAPH dangling;
  dangling.add_node(CDB_ATOM_LCELL_COMB_ENUM);
  dangling.add_node(CDB_ATOM_LCELL_COMB_ENUM);
  dangling.remove_node(1);
  dangling.add_edge(0, 1, data);
  // Both edges end at the same input port of node 1. The first is accepted, so the error names
  // edge 1.
  CDB_ATOM_TEST_GRAPH twice;
  twice.add_node(CDB_ATOM_LCELL_COMB_ENUM);
  twice.add_node(CDB_ATOM_LCELL_COMB_ENUM);
  twice.add_edge(0, 1, data);
  twice.add_edge(0, 1, data);
  CDB_ATOM_TEST_GRAPH unknown;
  unknown.add_node(dsym_get_max_cdb_atom_basic_type());
  struct CASE {
    CDB_ATOM_TEST_GRAPH const* graph;
    std::string error;
  };
  for (CASE const& c : {CASE{&dangling, "edge 0 names no node at one of its ends"},
                        CASE{&twice, "edge 1 drives an input another edge drives"},
                        CASE{&unknown, "node 0: the family has no atom of basic type " +
                                           std::string(dsym_enum_to_string(dsym_get_max_cdb_atom_basic_type()))}}) {
    std::string error;
    // The list starts with one entry so that finding it empty afterwards proves that the failing
    // call cleared it.
    std::vector<CDB_ATOM_NODE*> atoms{nullptr};
    EXPECT_EQ(cdb_atom_factory_create_test_atom_netlist(*c.graph, family, &atoms, &error), nullptr);
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(atoms.empty());
  }
}

}  // namespace

namespace {

// Three nodes whose basic types have several atom types each in the family: two
// registers and a periphery atom, the first register driving the second.
struct TYPED_GRAPH {
  // The family is taken from a known register type, so the atom types asked for in these tests and
  // the graph's basic types belong to the same family.
  int const family = wys_atom_type_info(CDB_ATOM_WYVREL_FF_ENUM).family;
  CDB_ATOM_TEST_GRAPH graph;
  TYPED_GRAPH() {
    graph.add_node(CDB_ATOM_FF_ENUM);
    graph.add_node(CDB_ATOM_FF_ENUM);
    graph.add_node(CDB_ATOM_PERIPHERY_ENUM);
    graph.add_edge(0, 1, CDB_ATOM_CONN_EDGE_DATA{DB_REG_OUT, DB_DATA_IN, DB_DATA_IN, 0, 0});
  }
  // Lists the types in node order. Each pointer is followed, so it needs a list with an atom for
  // every node, as a graph without removed nodes gives.
  static std::vector<CDB_ATOM_TYPE> types_of(std::vector<CDB_ATOM_NODE*> const& atoms) {
    std::vector<CDB_ATOM_TYPE> types;
    for (CDB_ATOM_NODE const* atom : atoms) types.push_back(atom->get_atom_type());
    return types;
  }
};

TEST(TestAtomNetlist, NodesAreMadeOfTheAtomTypesAskedWhenTheyAreOfTheirBasicTypes) {
  TYPED_GRAPH f;
  // This is the type a node gets when no usable type is asked for it.
  CDB_ATOM_TYPE const lowest_ff = wys_atom_type_info_by_family(f.family, CDB_ATOM_FF_ENUM)->type;
  CDB_ATOM_TYPE const lowest_periphery = wys_atom_type_info_by_family(f.family, CDB_ATOM_PERIPHERY_ENUM)->type;
  std::vector<CDB_ATOM_TYPE> const asked{CDB_ATOM_WYVREL_FF_ENUM, CDB_ATOM_WYVREL_FF_VLRG_ENUM,
                                         CDB_ATOM_WYVREL_IO_AUX_ENUM};
  // If the default were the same as the type asked for, the cases below could not tell a request
  // that was followed from one that was ignored.
  ASSERT_NE(lowest_ff, CDB_ATOM_WYVREL_FF_VLRG_ENUM);
  ASSERT_NE(lowest_periphery, CDB_ATOM_WYVREL_IO_AUX_ENUM);
  struct CASE {
    std::vector<CDB_ATOM_TYPE> asked;
    std::vector<CDB_ATOM_TYPE> made;
  };
  // Requests are matched to nodes by position, and each node falls back to its default alone. In
  // the third case node 0 asks for a periphery type though it is a register, node 1 asks for a
  // value past the valid types and node 2 has no entry, so all three get defaults. In the last, -1
  // is passed over for node 0 while node 1 still gets what it asked for.
  for (CASE const& c : {CASE{asked, asked},
                        CASE{{}, {lowest_ff, lowest_ff, lowest_periphery}},
                        CASE{{CDB_ATOM_WYVREL_IO_AUX_ENUM, dsym_get_max_cdb_atom_type()}, {lowest_ff, lowest_ff, lowest_periphery}},
                        CASE{{CDB_ATOM_TYPE(-1), CDB_ATOM_WYVREL_FF_VLRG_ENUM},
                             {lowest_ff, CDB_ATOM_WYVREL_FF_VLRG_ENUM, lowest_periphery}}}) {
    std::vector<CDB_ATOM_NODE*> atoms;
    std::unique_ptr<CDB_ATOM_NETLIST> made =
        cdb_atom_factory_create_test_atom_netlist(f.graph, f.family, &atoms, nullptr, c.asked);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(TYPED_GRAPH::types_of(atoms), c.made);
    EXPECT_EQ(atoms[1]->get_input_term_by_type(DB_DATA_IN)->get_source(), atoms[0]->get_output_term_by_type(DB_REG_OUT));
  }
}

// The namespace is the current one for the life of the object.
struct CURRENT_NAMESPACE : HDB_NAMESPACE {
  // The base is complete before it becomes current, and the destructor body runs before the base
  // is destroyed, so the current namespace does not point at a dead object. The destructor sets
  // null and does not restore an earlier namespace, so these objects must not be nested.
  CURRENT_NAMESPACE() : HDB_NAMESPACE("current_design") { hdb_set_current_namespace(this); }
  ~CURRENT_NAMESPACE() { hdb_set_current_namespace(nullptr); }
};

TEST(TestAtomNetlist, TheNetlistHasTheCurrentDesignNamespaceUnlessItHasOne) {
  TYPED_GRAPH f;
  // Both namespaces are declared before the netlists that point to them, so they are destroyed
  // after them.
  CURRENT_NAMESPACE current;
  HDB_NAMESPACE own("own_design");
  std::unique_ptr<CDB_ATOM_NETLIST> fresh = cdb_atom_factory_create_test_atom_netlist(f.graph, f.family);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->get_namespace(), &current);
  // The overload that fills a given netlist answers true or false. It sets the namespace only
  // where there is none: given keeps its own, bare takes the current one.
  CDB_ATOM_NETLIST given;
  given.set_namespace(&own);
  EXPECT_TRUE(cdb_atom_factory_create_test_atom_netlist(given, f.graph, f.family));
  EXPECT_EQ(given.get_namespace(), &own);
  CDB_ATOM_NETLIST bare;
  EXPECT_TRUE(cdb_atom_factory_create_test_atom_netlist(bare, f.graph, f.family));
  EXPECT_EQ(bare.get_namespace(), &current);
}

TEST(TestAtomNetlist, AGivenNetlistGetsTheAtomsAfterItsOwn) {
  TYPED_GRAPH f;
  NETLIST_FIXTURE n;
  CDB_ATOM_NODE* own = n.lcell(n.top(), "own");
  std::vector<CDB_ATOM_TYPE> const asked{CDB_ATOM_WYVREL_FF_ENUM, CDB_ATOM_WYVREL_FF_VLRG_ENUM,
                                         CDB_ATOM_WYVREL_IO_AUX_ENUM};
  std::vector<CDB_ATOM_NODE*> atoms;
  ASSERT_TRUE(cdb_atom_factory_create_test_atom_netlist(*n.top(), f.graph, f.family, &atoms, nullptr, asked));
  // One atom of its own plus three from the graph.
  EXPECT_EQ(n.top()->size(), 4u);
  EXPECT_EQ(n.top()->get_first_atom(), own);
  // The list holds only the atoms made from the graph, so atoms[0] is node 0 and not the atom that
  // was there before.
  EXPECT_EQ(TYPED_GRAPH::types_of(atoms), asked);
  for (CDB_ATOM_NODE const* atom : atoms) EXPECT_EQ(atom->get_parent_netlist(), n.top());
  EXPECT_EQ(atoms[1]->get_input_term_by_type(DB_DATA_IN)->get_source(), atoms[0]->get_output_term_by_type(DB_REG_OUT));
}

TEST(TestAtomNetlist, AFaultyGraphLeavesAGivenNetlistAsItWas) {
  TYPED_GRAPH f;
  f.graph.add_node(CDB_ATOM_FF_ENUM);
  f.graph.remove_node(3);
  // Edge 0 and nodes 0 to 2 are sound, and only edge 1 is faulty, as node 3 was removed. The fault
  // comes late enough that atoms made for the sound part would show up in the size checked below.
  f.graph.add_edge(0, 3, CDB_ATOM_CONN_EDGE_DATA{DB_REG_OUT, DB_DATA_IN, DB_DATA_IN, 0, 0});
  NETLIST_FIXTURE n;
  CDB_ATOM_NODE* own = n.lcell(n.top(), "own");
  std::vector<CDB_ATOM_NODE*> atoms{nullptr};
  std::string error;
  EXPECT_FALSE(cdb_atom_factory_create_test_atom_netlist(*n.top(), f.graph, f.family, &atoms, &error));
  EXPECT_EQ(error, "edge 1 names no node at one of its ends");
  EXPECT_TRUE(atoms.empty());
  EXPECT_EQ(n.top()->size(), 1u);
  EXPECT_EQ(n.top()->get_first_atom(), own);
}

}  // namespace
