/*
 * Checks which ids a directed graph and a forest hand out and in which order their links chain.
 * The tests build a small structure, change it, and compare exact ids, so they depend on ids
 * counting up from 0 and on freed ids being used again before new ones. Helpers walk a chain from
 * its first element until -1 and return the ids found, which tests order and completeness in one
 * comparison. Changes to a finalised graph are expected to raise internal errors, caught as text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "internal_error_catcher.h"
#include "kgl_adjacency_list_detail_sys.h"
#include "kgl_forest_detail_sys.h"

namespace {

using GRAPH = KGL::ADJACENCY_LIST<int, int, int, KGL::DIRECTED_EDGE_T, KGL::DENSE_MAP_T>;
using LINKS = GRAPH::LINKS;

// On a fresh graph node i gets id i and the data 10 + i, so ids and data cannot be mixed up
// unnoticed.
GRAPH graph_of(int nodes) {
  GRAPH graph;
  for (int i = 0; i < nodes; ++i) graph.add_node(10 + i);
  return graph;
}

// The walk goes from edge to edge, not through the node again, and ends at -1.
std::vector<int> fanout_chain(GRAPH const& g, int node) {
  std::vector<int> edges;
  for (int e = g.get_first_fanout(node); e != -1; e = g.get_next_fanout(e)) edges.push_back(e);
  return edges;
}

std::vector<int> fanin_chain(GRAPH const& g, int node) {
  std::vector<int> edges;
  for (int e = g.get_first_fanin(node); e != -1; e = g.get_next_fanin(e)) edges.push_back(e);
  return edges;
}

TEST(KglAdjacencyList, FreedIdIsHandedOutAgainWithCleanLinks) {
  GRAPH g;
  EXPECT_EQ(g.add_node(1), 0);
  EXPECT_EQ(g.add_node(2), 1);
  EXPECT_EQ(g.add_node(3), 2);
  g.remove_node(1);
  EXPECT_FALSE(g.is_node(1));
  // The data of a freed node reads 0, not the old 2.
  EXPECT_EQ(g.get_node_data(1), 0);
  EXPECT_EQ(g.add_node(7), 1);
  EXPECT_TRUE(g.is_node(1));
  // A reused id must look like a new node: -1 in both directions means no edges, with nothing left
  // of the free-list values.
  EXPECT_EQ(g.first_links(1), (LINKS{-1, -1}));
  EXPECT_EQ(g.last_links(1), (LINKS{-1, -1}));
  EXPECT_EQ(g.get_node_data(1), 7);
  // The one freed id is used up, so numbering goes on after 2.
  EXPECT_EQ(g.add_node(8), 3);
}

TEST(KglAdjacencyList, FreedIdsCarryTheirMarkerAndChainFromTheLatest) {
  GRAPH g = graph_of(6);
  g.remove_node(3);
  g.remove_node(5);
  // A freed slot keeps a marker below -1 in its first links, which differs from the -1 of a live
  // node without edges.
  EXPECT_EQ(g.first_links(3), (LINKS{-3, -3}));
  EXPECT_EQ(g.first_links(5), (LINKS{-4, -4}));
  EXPECT_EQ(g.get_free_node_head(), 5);
  // The last links of a freed slot name the id freed before it. From head 5 the chain leads to 3,
  // so the next three nodes get 5, 3 and then the new id 6.
  EXPECT_EQ(g.last_links(5), (LINKS{3, 3}));
  EXPECT_EQ(g.add_node(0), 5);
  EXPECT_EQ(g.add_node(0), 3);
  EXPECT_EQ(g.add_node(0), 6);
}

TEST(KglAdjacencyList, EdgesChainInInsertionOrderOnBothEnds) {
  GRAPH g = graph_of(4);
  EXPECT_EQ(g.add_edge(0, 1, 100), 0);
  EXPECT_EQ(g.add_edge(0, 2, 101), 1);
  EXPECT_EQ(g.add_edge(3, 2, 102), 2);
  EXPECT_EQ(g.add_edge(0, 3, 103), 3);
  // An edge sits in two chains, the fanout of its source and the fanin of its target. Edge 1 runs
  // from 0 to 2, so it appears here and again in the fanin of node 2.
  EXPECT_EQ(fanout_chain(g, 0), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(g.last_links(0).fanout, 3);
  EXPECT_EQ(fanin_chain(g, 2), (std::vector<int>{1, 2}));
  EXPECT_EQ(g.last_links(2).fanin, 2);
  EXPECT_EQ(g.get_edge(2).source, 3);
  EXPECT_EQ(g.get_edge(2).target, 2);
  EXPECT_EQ(g.get_edge(2).data, 102);
}

TEST(KglAdjacencyList, FinalisedListRefusesChanges) {
  GRAPH empty;
  // Finalising a graph without nodes has no effect, so it still accepts a node. Empty error text
  // means that no internal error was raised.
  empty.finalize();
  EXPECT_FALSE(empty.is_finalized());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(empty.add_node(1)), "");

  GRAPH g = graph_of(2);
  g.finalize();
  EXPECT_TRUE(g.is_finalized());
  // The text is the condition that failed, so it changes when the check in the list is reworded.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(g.add_node(1)), "!is_finalized()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(g.add_edge(0, 1, 0)), "!is_finalized()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(g.remove_node(0)), "!is_finalized()");
}

using FOREST = KGL::FOREST<int, int>;

// Siblings are linked one after another, so one step down and then steps sideways reach the
// children of one parent, without their descendants.
std::vector<int> children(FOREST const& f, int parent) {
  std::vector<int> ids;
  for (int c = f.get_first_child(parent); c != -1; c = f.get_next_sibling(c)) ids.push_back(c);
  return ids;
}

TEST(KglForest, ChildrenAndRootsChainInCallOrder) {
  FOREST f;
  int const root = f.append_root(1);
  int const a = f.append_child(root, 2);
  // Adding another root between two children must not disturb the children's chain.
  int const second_root = f.append_root(3);
  int const b = f.append_child(root, 4);
  int const c = f.append_child(root, 5);
  int const grandchild = f.append_child(b, 6);
  EXPECT_EQ(children(f, root), (std::vector<int>{a, b, c}));
  EXPECT_EQ(f.get_last_child(root), c);
  EXPECT_EQ(f.get_parent(c), root);
  EXPECT_EQ(f.get_parent(grandchild), b);
  EXPECT_EQ(f.get_first_root(), root);
  EXPECT_EQ(f.get_last_root(), second_root);
  // Roots are chained as siblings of each other, just like children.
  EXPECT_EQ(f.get_next_sibling(root), second_root);
}

TEST(KglForest, ReleasedNodeComesBackUnlinked) {
  FOREST f;
  int const root = f.append_root(1);
  int const a = f.append_child(root, 2);
  int const b = f.append_child(root, 3);
  f.release_node(a);
  EXPECT_EQ(f.get_free_count(), 1);
  // The released node was the first child, so the parent's first link has to move on to b.
  EXPECT_EQ(children(f, root), (std::vector<int>{b}));
  // obtain_node takes the released slot but links it nowhere; append_child and append_root are the
  // calls that also link.
  int const again = f.obtain_node(9);
  EXPECT_EQ(again, a);
  FOREST::NODE const& n = f.node(again);
  EXPECT_EQ(n.data, 9);
  EXPECT_EQ(n.parent, -1);
  EXPECT_EQ(n.first_child, -1);
  EXPECT_EQ(n.prev_sibling, -1);
  EXPECT_EQ(n.next_sibling, -1);
  EXPECT_EQ(f.get_free_count(), 0);
}

TEST(KglForest, LinkedNodesAreInUseAndFreeSlotsAreNot) {
  FOREST f;
  int const root = f.append_root(1);
  int const first = f.append_child(root, 2);
  int const second = f.append_child(root, 3);
  int const other_root = f.append_root(4);
  int const grandchild = f.append_child(second, 5);
  f.release_node(first);
  for (int id : {root, second, other_root, grandchild}) EXPECT_TRUE(f.is_in_use(id)) << id;
  EXPECT_FALSE(f.is_in_use(first));
  // Two slots are now free. The one released last is taken first, so the next child gets the id of
  // grandchild and not that of first.
  f.release_node(grandchild);
  EXPECT_FALSE(f.is_in_use(grandchild)) << "a slot further down the free chain";
  EXPECT_EQ(f.append_child(other_root, 6), grandchild);
  EXPECT_TRUE(f.is_in_use(grandchild)) << "taken again";
}

}  // namespace
