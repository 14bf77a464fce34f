// The stitched routing network of a netlist and the chip entry's routing-element networks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cdb/cdb_chip_db_entry.h"
#include "cdb/cdb_re_stitched_network.h"
#include "dsym/dsym.h"
#include "netlist_fixture.h"

namespace {

using NODE = CDB_RE_STITCHED_NETWORK_NODE;

std::vector<int> children_of(CDB_RE_STITCHED_NETWORK const& network, int parent) {
  std::vector<int> children;
  for (int child = network.get_first_child(parent); child != network.NONE; child = network.get_next_sibling(child))
    children.push_back(child);
  return children;
}

// One output term routed through two elements to two sinks: root, two elements in a
// chain, the sinks below the last.
TEST(StitchedNetwork, ARoutedTermIsATreeOfItsElementsAndSinks) {
  NETLIST_FIXTURE f;
  CDB_ATOM_NODE* driver = f.lcell(f.top(), "driver");
  CDB_ATOM_NODE* first = f.lcell(f.top(), "first");
  CDB_ATOM_NODE* second = f.lcell(f.top(), "second");
  CDB_ATOM_OTERM* out = NETLIST_FIXTURE::out(driver);
  NETLIST_FIXTURE::connect(out, NETLIST_FIXTURE::in(first, 0));
  NETLIST_FIXTURE::connect(out, NETLIST_FIXTURE::in(second, 2));
  out->set_routing({11, 12 | 0x80000000u});
  NETLIST_FIXTURE::connect(NETLIST_FIXTURE::out(first), NETLIST_FIXTURE::in(second, 1));  // unrouted: no tree

  std::unique_ptr<CDB_RE_STITCHED_NETWORK> network(cdb_re_create_stitched_network({}, f.top(), nullptr));
  ASSERT_EQ(network->size(), 5);
  int const root = network->get_first_root();
  EXPECT_EQ(network->get_last_root(), root) << "one tree";
  auto const input_types = static_cast<std::uint32_t>(dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
  EXPECT_EQ(network->get_data(root), (NODE{driver->get_id(), DB_COMB_OUT + input_types, 0}));
  std::vector<int> const below_root = children_of(*network, root);
  ASSERT_EQ(below_root.size(), 1u);
  EXPECT_EQ(network->get_data(below_root[0]), (NODE{11 | 0x80000000u, 0, 0}));
  std::vector<int> const below_first = children_of(*network, below_root[0]);
  ASSERT_EQ(below_first.size(), 1u);
  EXPECT_EQ(network->get_data(below_first[0]), (NODE{12 | 0x80000000u, 0, 0}));
  std::vector<int> const sinks = children_of(*network, below_first[0]);
  ASSERT_EQ(sinks.size(), 2u);
  EXPECT_EQ(network->get_data(sinks[0]), (NODE{first->get_id(), DB_DATA_A, 0}));
  EXPECT_EQ(network->get_data(sinks[1]), (NODE{second->get_id(), DB_DATA_A + 2u, 0}));
}

TEST(StitchedNetwork, NoNetlistOrNoRoutingGivesAnEmptyNetwork) {
  NETLIST_FIXTURE f;
  NETLIST_FIXTURE::out(f.lcell(f.top(), "driver"));
  std::unique_ptr<CDB_RE_STITCHED_NETWORK> unrouted(cdb_re_create_stitched_network({}, f.top(), nullptr));
  EXPECT_EQ(unrouted->size(), 0);
  std::unique_ptr<CDB_RE_STITCHED_NETWORK> none(cdb_re_create_stitched_network({}, nullptr, nullptr));
  EXPECT_EQ(none->size(), 0);
}

TEST(ChipEntryNetworks, TheThreeNetworksAreTheEntrysOwnAndStartEmpty) {
  CDB_CHIP_DB_ENTRY chip;
  KGL::FOREST<int, int>* networks[] = {chip.get_crf_re_network(), chip.get_blc_re_network(),
                                       chip.get_fcd_re_network()};
  for (KGL::FOREST<int, int>* network : networks) EXPECT_EQ(network->size(), 0);
  EXPECT_NE(networks[0], networks[1]);
  EXPECT_NE(networks[1], networks[2]);
  int const root = chip.get_crf_re_network()->append_root(42);
  chip.get_crf_re_network()->append_child(root, 43);
  EXPECT_EQ(chip.get_crf_re_network()->size(), 2);
  EXPECT_EQ(chip.get_blc_re_network()->size(), 0);
}

}  // namespace
