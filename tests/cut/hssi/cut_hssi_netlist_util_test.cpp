/*
 * Checks the static entry points that hand creation and destruction of netlist utilities to one
 * installed factory, and the cluster graph those utilities work on. Clusters link to parents,
 * child clusters and atoms through plain pointers; upward searches follow the parents and atom
 * searches go down through the children. The factory pointer is shared by the whole program, so
 * the factory test has to start with none installed and remove its own at the end.
 */
#include "cut_hssi_netlist_util_sys.h"

#include <gtest/gtest.h>

#include <vector>

#include "internal_error_catcher.h"
#include "pma_fixture.h"

namespace {

using CLUSTERS = std::vector<CUT_HSSI_CLUSTER*>;

// Records what it is asked and hands out its own member, so nothing is allocated. destroy only
// notes the pointer; deleting it would be wrong, because made lives inside the factory.
class FACTORY : public CUT_HSSI_NETLIST_UTIL_FACTORY {
 public:
  CUT_HSSI_NETLIST_UTIL* create(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM a, DEV_FAMILY_ENUM b) override {
    asked = {netlist, a, b};
    return &made;
  }
  void destroy(CUT_HSSI_NETLIST_UTIL* util) override { destroyed = util; }

  struct ASKED {
    CDB_ATOM_NETLIST* netlist = nullptr;
    DEV_FAMILY_ENUM a = DEV_FAMILY_INVALID;
    DEV_FAMILY_ENUM b = DEV_FAMILY_INVALID;
  } asked;
  pma_fixture::TEST_NETLIST_UTIL made;
  CUT_HSSI_NETLIST_UTIL* destroyed = nullptr;
};

TEST(CutHssiNetlistUtil, OneFactoryAtATimeMakesAndDestroysTheUtilities) {
  FACTORY a, b;
  char const* const missing = "m_factory_instance != NULL";
  // Both calls need a factory, and destroy insists on one even for a null utility.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_HSSI_NETLIST_UTIL::create(nullptr, DEV_FAMILY_DUSKAVEL, DEV_FAMILY_WYVREL)), missing);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_HSSI_NETLIST_UTIL::destroy(nullptr)), missing);

  CUT_HSSI_NETLIST_UTIL::set_factory(&a);
  // Installing the same factory again is allowed. A different one is refused until null has been
  // set in between, as done further down.
  CUT_HSSI_NETLIST_UTIL::set_factory(&a);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_HSSI_NETLIST_UTIL::set_factory(&b)),
            "instance == NULL || m_factory_instance == NULL || instance == m_factory_instance");
  CDB_ATOM_NETLIST netlist;
  EXPECT_EQ(CUT_HSSI_NETLIST_UTIL::create(&netlist, DEV_FAMILY_DUSKAVEL, DEV_FAMILY_WYVREL), &a.made);
  EXPECT_EQ(a.asked.netlist, &netlist);
  EXPECT_EQ(a.asked.a, DEV_FAMILY_DUSKAVEL);
  EXPECT_EQ(a.asked.b, DEV_FAMILY_WYVREL);
  CUT_HSSI_NETLIST_UTIL::destroy(&a.made);
  EXPECT_EQ(a.destroyed, &a.made);

  CUT_HSSI_NETLIST_UTIL::set_factory(nullptr);
  CUT_HSSI_NETLIST_UTIL::set_factory(&b);
  EXPECT_EQ(CUT_HSSI_NETLIST_UTIL::create(&netlist, DEV_FAMILY_DUSKAVEL, DEV_FAMILY_DUSKAVEL), &b.made);
  // The factories are locals of this test; without this line the static pointer would outlive
  // them.
  CUT_HSSI_NETLIST_UTIL::set_factory(nullptr);
}

// A repeated add is ignored and the entry keeps its first place: adding a, c, a gives a, c.
TEST(CutHssiCluster, ListsKeepTheirOrderAndAddNoEntryTwice) {
  CUT_HSSI_CLUSTER a(HINF_CLUSTER_TYPE_HSSI_BANK), c(HINF_CLUSTER_TYPE_HSSI_TILE);
  CUT_HSSI_CLUSTER x(HINF_CLUSTER_TYPE_RX_CHANNEL);
  x.add_parent(&a);
  x.add_parent(&c);
  x.add_parent(&a);
  EXPECT_EQ(x.get_parents(), (CLUSTERS{&a, &c}));

  CUT_HSSI_CLUSTER y(HINF_CLUSTER_TYPE_TX_CHANNEL);
  a.add_child(&x);
  a.add_child(&y);
  a.add_child(&x);
  EXPECT_EQ(a.get_children(), (CLUSTERS{&x, &y}));
  a.remove_child(&c);  // absent: nothing
  a.remove_child(&x);
  EXPECT_EQ(a.get_children(), (CLUSTERS{&y}));
}

TEST(CutHssiCluster, ReplacingAParentOnParentsACAGivesBCB) {
  CUT_HSSI_CLUSTER a(HINF_CLUSTER_TYPE_HSSI_BANK), b(HINF_CLUSTER_TYPE_HSSI_BANK), c(HINF_CLUSTER_TYPE_HSSI_BANK);
  CUT_HSSI_CLUSTER x(HINF_CLUSTER_TYPE_RX_CHANNEL);
  x.add_parent(&a);
  x.add_parent(&c);
  // add_parent refuses a second a; a replaced parent gives one.
  CUT_HSSI_CLUSTER other(HINF_CLUSTER_TYPE_HSSI_BANK);
  x.add_parent(&other);
  x.replace_parent(&other, &a);
  ASSERT_EQ(x.get_parents(), (CLUSTERS{&a, &c, &a}));
  // Replaces each occurrence in its place and does not merge the results, so a, c, a becomes b, c,
  // b. Only a replacement can bring in such a double entry.
  x.replace_parent(&a, &b);
  EXPECT_EQ(x.get_parents(), (CLUSTERS{&b, &c, &b}));
}

TEST(CutHssiCluster, AncestorsAndTopFollowParentsFirstOnesFirst) {
  CUT_HSSI_CLUSTER tile(HINF_CLUSTER_TYPE_HSSI_TILE), other_tile(HINF_CLUSTER_TYPE_HSSI_TILE);
  CUT_HSSI_CLUSTER bank(HINF_CLUSTER_TYPE_HSSI_BANK), refclk(HINF_CLUSTER_TYPE_REFCLK);
  CUT_HSSI_CLUSTER rx(HINF_CLUSTER_TYPE_RX_CHANNEL);
  rx.add_parent(&refclk);  // its line up is searched before the bank's
  rx.add_parent(&bank);
  bank.add_parent(&tile);
  refclk.add_parent(&other_tile);
  // The search begins with the cluster itself, before any parent.
  EXPECT_EQ(rx.find_ancestor(HINF_CLUSTER_TYPE_RX_CHANNEL), &rx);
  EXPECT_EQ(rx.find_ancestor(HINF_CLUSTER_TYPE_HSSI_BANK), &bank);
  // Depth first: the line through refclk is followed to its end before bank is tried, so
  // other_tile wins over tile although both are two steps away.
  EXPECT_EQ(rx.find_ancestor(HINF_CLUSTER_TYPE_HSSI_TILE), &other_tile);
  EXPECT_EQ(rx.find_ancestor(HINF_CLUSTER_TYPE_TX_CHANNEL), nullptr);
  EXPECT_EQ(rx.find_top(), &other_tile);
  CUT_HSSI_CLUSTER const& as_const = bank;
  EXPECT_EQ(as_const.find_top(), &tile);
  // A cluster without parents is its own top.
  EXPECT_EQ(tile.find_top(), &tile);
}

TEST(CutHssiCluster, ACycleOfParentsIsAnInternalErrorNotAnEndlessWalk) {
  CUT_HSSI_CLUSTER a(HINF_CLUSTER_TYPE_RX_CHANNEL), b(HINF_CLUSTER_TYPE_HSSI_BANK), c(HINF_CLUSTER_TYPE_HSSI_BANK);
  char const* const cycle = "CUT_HSSI_CLUSTER parents form a cycle";
  a.add_parent(&b);
  b.add_parent(&c);
  // Closes the loop b, c, b. The starting cluster a lies outside it, so a check that only watches
  // for a return to the start would never stop.
  c.add_parent(&b);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(a.find_top()), cycle);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(a.find_ancestor(HINF_CLUSTER_TYPE_HSSI_TILE)), cycle);
  // A cluster of the type met before the cycle is still found.
  EXPECT_EQ(a.find_ancestor(HINF_CLUSTER_TYPE_HSSI_BANK), &b);
  CUT_HSSI_CLUSTER self(HINF_CLUSTER_TYPE_HSSI_TILE);
  self.add_parent(&self);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(self.find_top()), cycle);
  // Two paths to one ancestor are no cycle.
  CUT_HSSI_CLUSTER top(HINF_CLUSTER_TYPE_HSSI_TILE), left(HINF_CLUSTER_TYPE_HSSI_BANK), right(HINF_CLUSTER_TYPE_HSSI_BANK);
  CUT_HSSI_CLUSTER leaf(HINF_CLUSTER_TYPE_RX_CHANNEL);
  leaf.add_parent(&left);
  leaf.add_parent(&right);
  left.add_parent(&top);
  right.add_parent(&top);
  // The search for an absent type meets top twice, once by each side. Only a cluster met again on
  // the same path upward counts as a cycle.
  EXPECT_EQ(leaf.find_ancestor(HINF_CLUSTER_TYPE_REFCLK), nullptr);
  EXPECT_EQ(leaf.find_top(), &top);
}

TEST(CutHssiCluster, AtomsAreFoundOwnFirstThenChildSubtreesInOrder) {
  pma_fixture::CHANNELS net;
  CDB_ATOM_NODE* own = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "own", DEV_ELEMENT_HSSI_PMA_RX_BUF);
  CDB_ATOM_NODE* first = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "first", DEV_ELEMENT_HSSI_PMA_TX_BUF);
  CDB_ATOM_NODE* deep = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "deep", DEV_ELEMENT_HSSI_PMA_RX_BUF);
  CDB_ATOM_NODE* second = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "second", DEV_ELEMENT_HSSI_PMA_TX_BUF);
  CUT_HSSI_CLUSTER bank(HINF_CLUSTER_TYPE_HSSI_BANK), rx(HINF_CLUSTER_TYPE_RX_CHANNEL), tx(HINF_CLUSTER_TYPE_TX_CHANNEL);
  CUT_HSSI_CLUSTER below(HINF_CLUSTER_TYPE_REFCLK);
  bank.add_child(&rx);
  bank.add_child(&tx);
  rx.add_child(&below);
  // deep hangs three levels below bank, by way of rx and below.
  below.add_child(deep);
  rx.add_child(first);
  tx.add_child(second);
  // The whole subtree of rx is searched before tx, so first is found and second is not reached.
  EXPECT_EQ(bank.find_atom(DEV_ELEMENT_HSSI_PMA_TX_BUF), first);
  EXPECT_EQ(bank.find_atom(DEV_ELEMENT_HSSI_PMA_RX_BUF), deep);
  bank.add_child(own);
  // own was added last but wins over deep, because a cluster's own atoms come before those of its
  // children.
  EXPECT_EQ(bank.find_atom(DEV_ELEMENT_HSSI_PMA_RX_BUF), own);
  EXPECT_EQ(bank.find_atom(DEV_ELEMENT_HSSI_PMA_TX_CGB), nullptr);
}

TEST(CutHssiCluster, AdoptTakesChildrenAndAtomsAndLeavesTheOtherEmpty) {
  pma_fixture::CHANNELS net;
  CDB_ATOM_NODE* shared = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "shared");
  CDB_ATOM_NODE* own = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "own");
  CUT_HSSI_CLUSTER keeper(HINF_CLUSTER_TYPE_HSSI_BANK), other(HINF_CLUSTER_TYPE_HSSI_BANK);
  CUT_HSSI_CLUSTER tile(HINF_CLUSTER_TYPE_HSSI_TILE), child(HINF_CLUSTER_TYPE_RX_CHANNEL);
  keeper.add_child(shared);
  other.add_child(own);
  other.add_child(shared);
  other.add_child(&child);
  child.add_parent(&other);
  other.add_parent(&tile);
  tile.add_child(&other);

  // Adopting itself must change nothing, although adopting otherwise empties the cluster that is
  // handed over.
  keeper.adopt(&keeper);
  EXPECT_EQ(keeper.get_atoms(), (std::vector<CDB_ATOM_NODE*>{shared}));

  keeper.adopt(&other);
  // Atoms are appended without a check for doubles: shared, then own and shared from the other
  // cluster.
  EXPECT_EQ(keeper.get_atoms(), (std::vector<CDB_ATOM_NODE*>{shared, own, shared}));
  EXPECT_EQ(keeper.get_children(), (CLUSTERS{&child}));
  // The moved child now points to its new parent. The emptied cluster also leaves its tile, but
  // keeper does not take over that parent.
  EXPECT_EQ(child.get_parents(), (CLUSTERS{&keeper}));
  EXPECT_TRUE(tile.get_children().empty());
  EXPECT_TRUE(keeper.get_parents().empty());
  EXPECT_TRUE(other.get_atoms().empty() && other.get_children().empty() && other.get_parents().empty());
  EXPECT_EQ(other.get_type(), HINF_CLUSTER_TYPE_HSSI_BANK);
}

}  // namespace
