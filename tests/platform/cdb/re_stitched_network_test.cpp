// The stitched routing network of a netlist and the chip entry's routing-element networks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_chip_db_entry.h"
#include "cdb/cdb_re_stitched_network.h"
#include "cdb_atom_oterm_sys.h"
#include "dsym/dsym.h"
#include "khd/khd_synthetic_design.h"
#include "netlist_fixture.h"

namespace {

using NODE = CDB_RE_STITCHED_NETWORK_NODE;

// Follows the first child and then the sibling links until NONE, so the ids come back in sibling
// order. A leaf gives an empty vector.
std::vector<int> children_of(CDB_RE_STITCHED_NETWORK const& network, int parent) {
  std::vector<int> children;
  for (int child = network.get_first_child(parent); child != network.NONE; child = network.get_next_sibling(child))
    children.push_back(child);
  return children;
}

// One output term routed through two elements to two sinks: root, two elements in a
// chain, the sinks below the last.
TEST(StitchedNetwork, ARoutedTermIsATreeOfItsElementsAndSinks) {
  // Two cells are chained as well as fed by the driver. The driver's term gets routing and the
  // output of "first" gets none, so the expected count shows that routing, not connection, decides
  // whether a term has a tree.
  NETLIST_FIXTURE f;
  CDB_ATOM_NODE* driver = f.lcell(f.top(), "driver");
  CDB_ATOM_NODE* first = f.lcell(f.top(), "first");
  CDB_ATOM_NODE* second = f.lcell(f.top(), "second");
  CDB_ATOM_OTERM* out = NETLIST_FIXTURE::out(driver);
  NETLIST_FIXTURE::connect(out, NETLIST_FIXTURE::in(first, 0));
  NETLIST_FIXTURE::connect(out, NETLIST_FIXTURE::in(second, 2));
  // One element number is given plain and the other with its top bit already set. Both are
  // expected with the bit set, so it must be or-ed in: adding it to 12 | 0x80000000 would overflow
  // 32 bits and leave 12.
  out->set_routing({11, 12 | 0x80000000u});
  NETLIST_FIXTURE::connect(NETLIST_FIXTURE::out(first), NETLIST_FIXTURE::in(second, 1));  // unrouted: no tree

  std::unique_ptr<CDB_RE_STITCHED_NETWORK> network(cdb_re_create_stitched_network({}, f.top(), nullptr));
  // One root, two elements and two sinks make five. The sink on input 1 of "second" hangs from the
  // unrouted output and adds nothing.
  ASSERT_EQ(network->size(), 5);
  int const root = network->get_first_root();
  EXPECT_EQ(network->get_last_root(), root) << "one tree";
  auto const input_types = static_cast<std::uint32_t>(dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
  // The port type of a root is its output type plus the largest input port type, because roots and
  // sinks keep their types in the same field of the node. The sinks below carry their input type
  // without this offset.
  EXPECT_EQ(network->get_data(root), (NODE{driver->get_id(), DB_COMB_OUT + input_types, 0}));
  std::vector<int> const below_root = children_of(*network, root);
  ASSERT_EQ(below_root.size(), 1u);
  EXPECT_EQ(network->get_data(below_root[0]), (NODE{11 | 0x80000000u, 0, 0}));
  std::vector<int> const below_first = children_of(*network, below_root[0]);
  ASSERT_EQ(below_first.size(), 1u);
  EXPECT_EQ(network->get_data(below_first[0]), (NODE{12 | 0x80000000u, 0, 0}));
  std::vector<int> const sinks = children_of(*network, below_first[0]);
  // Sinks stand in the order they were connected, and both are children of element 12, none of
  // element 11. Input 2 of the cell shows up as port type DB_DATA_A + 2 with index 0, not as index
  // 2 of one port.
  ASSERT_EQ(sinks.size(), 2u);
  EXPECT_EQ(network->get_data(sinks[0]), (NODE{first->get_id(), DB_DATA_A, 0}));
  EXPECT_EQ(network->get_data(sinks[1]), (NODE{second->get_id(), DB_DATA_A + 2u, 0}));
}

TEST(StitchedNetwork, NoNetlistOrNoRoutingGivesAnEmptyNetwork) {
  NETLIST_FIXTURE f;
  // The output term exists but set_routing is not called on it, so the walk has a term to visit
  // and still makes no root.
  NETLIST_FIXTURE::out(f.lcell(f.top(), "driver"));
  std::unique_ptr<CDB_RE_STITCHED_NETWORK> unrouted(cdb_re_create_stitched_network({}, f.top(), nullptr));
  EXPECT_EQ(unrouted->size(), 0);
  // A null netlist still yields a network object of size zero, so a caller can ask for its size
  // without testing the pointer first.
  std::unique_ptr<CDB_RE_STITCHED_NETWORK> none(cdb_re_create_stitched_network({}, nullptr, nullptr));
  EXPECT_EQ(none->size(), 0);
}

// The network as the plain walk makes it: each routed term's flattened fan-out list
// followed term by term.
CDB_RE_STITCHED_NETWORK plain_network(CDB_ATOM_NETLIST* netlist) {
  // This is the reference the tests compare with. Nodes are appended in visiting order, so the ids
  // depend on the order of atoms, of their output terms, of routing elements and of sinks; a
  // change to any of these loops changes what the tests expect.
  auto const input_types = static_cast<std::uint32_t>(dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
  CDB_RE_STITCHED_NETWORK network;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN))
    for (CDB_ATOM_OTERM* term : atom->oterms()) {
      // The test comes before append_root, so a term without routing leaves no lone root behind
      // and its sinks appear nowhere.
      CDB_ATOM_ROUTING const routing = term->get_routing();
      if (!routing) continue;
      // The variable last is the node that the next one hangs from. It starts as the root and
      // remains the root if the routing holds no elements.
      int last = network.append_root(
          {atom->get_id(), static_cast<std::uint32_t>(term->get_port_type()) + input_types, term->get_port_index()});
      // Each element becomes the child of the one before it, so the routing {7, 8} gives root, 7,
      // 8 as a chain. After the loop last is the end of that chain.
      for (std::uint32_t element : routing) last = network.append_child(last, {element | 0x80000000u, 0, 0});
      // The sinks do not move last, so all of them become siblings below the same node, in the
      // order of the flattened fan-out list.
      for (CDB_ATOM_ITERM const* sink : term->fanout(CDB_TRAVERSE::FLATTEN))
        network.append_child(last, {sink->get_atom_id(), static_cast<std::uint32_t>(sink->get_port_type()),
                                    sink->get_port_index()});
    }
  return network;
}

// Compares the networks id by id, links included, so two forests of the same shape whose nodes
// were numbered differently do not pass. The function returns void because the ASSERT macros
// return from it on failure.
void expect_same_network(CDB_RE_STITCHED_NETWORK const& made, CDB_RE_STITCHED_NETWORK const& plain) {
  // Equal sizes are asserted first because the loop below uses ids of one network to index the
  // other.
  ASSERT_EQ(made.size(), plain.size());
  EXPECT_EQ(made.get_first_root(), plain.get_first_root());
  EXPECT_EQ(made.get_last_root(), plain.get_last_root());
  // The loop stops at the first node that differs. One node out of place shifts the ids after it,
  // and going on would report the same difference many times.
  for (int id = 0; id < made.size(); ++id) {
    auto const& a = made.node(id);
    auto const& b = plain.node(id);
    ASSERT_EQ(a.data, b.data) << "node " << id;
    ASSERT_EQ(a.parent, b.parent) << "node " << id;
    ASSERT_EQ(a.first_child, b.first_child) << "node " << id;
    ASSERT_EQ(a.last_child, b.last_child) << "node " << id;
    ASSERT_EQ(a.prev_sibling, b.prev_sibling) << "node " << id;
    ASSERT_EQ(a.next_sibling, b.next_sibling) << "node " << id;
  }
}

// Sinks are gathered in one walk over the netlist's input terms; a term whose fan-out
// list runs in another order, or that the flattened walk treats otherwise (hidden terms,
// boundaries), keeps the plain walk's answer.
struct FAN_OUT_CASE {
  char const* name;
  std::function<void(NETLIST_FIXTURE&)> build;
};

TEST(StitchedNetwork, EachFanOutListIsStitchedAsThePlainWalkMakesIt) {
  // Builds the netlist shared by the cases: a routed driver with four sinks, connected in the
  // given order, and a second output that feeds back into the same cells. The mark callback makes
  // the change that sets a case apart.
  auto const routed_fan_out = [](NETLIST_FIXTURE& f, std::vector<int> const& order, auto&& mark) {
    CDB_ATOM_NODE* driver = f.lcell(f.top(), "driver");
    std::vector<CDB_ATOM_NODE*> sinks;
    for (char const* name : {"s0", "s1", "s2", "s3"}) sinks.push_back(f.lcell(f.top(), name));
    CDB_ATOM_OTERM* out = NETLIST_FIXTURE::out(driver);
    // Sink i is reached on input i % 3, so sinks 0 to 3 use inputs 0, 1, 2 and 0. The marks below
    // rely on this to find the same terms again.
    for (int i : order) NETLIST_FIXTURE::connect(out, NETLIST_FIXTURE::in(sinks[i], i % 3));
    out->set_routing({7, 8});
    CDB_ATOM_OTERM* other = NETLIST_FIXTURE::out(sinks[0]);
    // Input 3 never results from i % 3, and the driver's inputs are still free, so the second
    // fan-out takes no term from the first. Sink 1 ends up in two fan-out lists through two
    // different terms.
    NETLIST_FIXTURE::connect(other, NETLIST_FIXTURE::in(sinks[1], 3));
    NETLIST_FIXTURE::connect(other, NETLIST_FIXTURE::in(driver, 0));
    // An empty element list is set here, unlike the two elements of the driver. If the term counts
    // as routed, its sinks hang directly from its root; the plain walk decides which answer is
    // expected.
    other->set_routing({});
    // Runs last, so a mark sees the finished connections and routing and changes them afterwards.
    mark(out, sinks);
  };
  auto const none = [](CDB_ATOM_OTERM*, std::vector<CDB_ATOM_NODE*> const&) {};
  FAN_OUT_CASE const cases[] = {
      {"list in term order", [&](NETLIST_FIXTURE& f) { routed_fan_out(f, {0, 1, 2, 3}, none); }},
      {"list against term order", [&](NETLIST_FIXTURE& f) { routed_fan_out(f, {2, 0, 3, 1}, none); }},
      {"a sink disconnected and connected again",
       [&](NETLIST_FIXTURE& f) {
         routed_fan_out(f, {0, 1, 2, 3}, [](CDB_ATOM_OTERM* out, std::vector<CDB_ATOM_NODE*> const& sinks) {
           // Sink 1 was connected on input 1 (1 % 3), so the same term is taken off the list and
           // put back. The set of sinks is as before; what may change is the place in the list.
           NETLIST_FIXTURE::in(sinks[1], 1)->disconnect_from_source();
           NETLIST_FIXTURE::connect(out, NETLIST_FIXTURE::in(sinks[1], 1));
         });
       }},
      {"a hidden sink",
       [&](NETLIST_FIXTURE& f) {
         routed_fan_out(f, {0, 1, 2, 3}, [](CDB_ATOM_OTERM*, std::vector<CDB_ATOM_NODE*> const& sinks) {
           // Sink 2 sits on input 2 (2 % 3). The term stays connected while hidden, so it is the
           // walk that has to decide about it.
           NETLIST_FIXTURE::in(sinks[2], 2)->set_hidden(true);
         });
       }},
      {"a hidden routed term",
       [&](NETLIST_FIXTURE& f) {
         routed_fan_out(f, {0, 1, 2, 3}, [](CDB_ATOM_OTERM* out, std::vector<CDB_ATOM_NODE*> const&) {
           // Here the driving term itself is hidden, so the case is about a whole tree and not
           // about one sink.
           out->set_hidden(true);
         });
       }},
      {"a sink across a box boundary",
       [&](NETLIST_FIXTURE& f) {
         routed_fan_out(f, {0, 1, 2, 3}, [&f](CDB_ATOM_OTERM* out, std::vector<CDB_ATOM_NODE*> const&) {
           // The box input leads to a cell in the child netlist through the port's inside output
           // term. The fifth entry of the driver's list is thus a boundary term, and the flattened
           // fan-out continues to the cell behind it.
           CDB_ATOM_BLACKBOX* box = f.box(f.top(), "B");
           CDB_ATOM_BOUNDARY_PORT* port = box->create_input_port(DB_DATA_A);
           CDB_ATOM_NODE* inside = f.lcell(box->get_child_netlist(), "inside");
           NETLIST_FIXTURE::connect(port->get_inside_oterm(), NETLIST_FIXTURE::in(inside));
           NETLIST_FIXTURE::connect(out, box->get_input_term_by_type(DB_DATA_A));
         });
       }},
  };
  // Each case gets a fresh fixture, so the cell names can repeat and no change made by one case
  // reaches the next.
  for (FAN_OUT_CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    NETLIST_FIXTURE f;
    c.build(f);
    std::unique_ptr<CDB_RE_STITCHED_NETWORK> made(cdb_re_create_stitched_network({}, f.top(), nullptr));
    // The expected network is taken from the same netlist after the case has changed it, so no
    // case needs node numbers written by hand.
    expect_same_network(*made, plain_network(f.top()));
  }
}

// A name of a prefix and a number, built by appending.
std::string numbered(char const* prefix, int number) {
  std::string name(prefix);
  name.append(std::to_string(number));
  return name;
}

// Many fan-out lists walked side by side, their input terms made in drawn order so that
// the lists cross each other, some with hidden sinks and some crossing a box boundary
// (which the flattened walk crosses); and the same with sinks in another netlist whose
// input terms, made between, lie among the netlist's own.
TEST(StitchedNetwork, ManyListsWalkedSideBySideGiveThePlainWalksNetwork) {
  for (bool const other_netlist_between : {false, true}) {
    SCOPED_TRACE(other_netlist_between ? "another netlist's terms between" : "one netlist");
    NETLIST_FIXTURE f;
    CDB_ATOM_NETLIST other;
    // The fixed seed makes a failure repeatable. The engine's sequence is laid down by the
    // standard, while the way std::shuffle uses it is left to the library, so another library may
    // build another netlist.
    std::mt19937 draw(11);
    std::vector<CDB_ATOM_OTERM*> drivers;
    for (int d = 0; d < 100; ++d) {
      drivers.push_back(NETLIST_FIXTURE::out(f.lcell(f.top(), numbered("d", d))));
      // Neighbouring drivers share an element number: driver 4 has 4 and 5, driver 5 has 5 and 6.
      // Each tree still needs its own node for the shared element.
      drivers.back()->set_routing({static_cast<std::uint32_t>(d), static_cast<std::uint32_t>(d) + 1});
    }
    // These are 600 pairs of cell and input number. The terms are asked for later, in the shuffled
    // order, which is what makes the lists of the 100 drivers cross.
    std::vector<std::pair<CDB_ATOM_NODE*, int>> inputs;
    for (int s = 0; s < 150; ++s) {
      CDB_ATOM_NODE* cell = f.lcell(f.top(), numbered("s", s));
      for (int k = 0; k < 4; ++k) inputs.emplace_back(cell, k);
    }
    std::shuffle(inputs.begin(), inputs.end(), draw);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      // Halfway, at i = 300, 1200 cells with 4800 input terms are made in the other netlist. Every
      // fortieth cell is connected to a driver of the first, which puts 30 foreign sinks into its
      // fan-out lists.
      if (other_netlist_between && i == inputs.size() / 2)
        for (int o = 0; o < 1200; ++o) {
          CDB_ATOM_NODE* cell = f.lcell(&other, numbered("o", o));
          for (int k = 0; k < 4; ++k) NETLIST_FIXTURE::in(cell, k);
          // This draws from the same engine as the connections below, so from here on the two
          // passes of the outer loop connect and hide different terms.
          if (o % 40 == 0) NETLIST_FIXTURE::connect(drivers[draw() % drivers.size()], NETLIST_FIXTURE::in(cell, 1));
        }
      CDB_ATOM_ITERM* sink = NETLIST_FIXTURE::in(inputs[i].first, inputs[i].second);
      NETLIST_FIXTURE::connect(drivers[draw() % drivers.size()], sink);
      // About one sink in eight is hidden, after it was connected, so it keeps its place in the
      // driver's list.
      if (draw() % 8 == 0) sink->set_hidden(true);
    }
    // Drivers 0, 10 and so on up to 90 each get a box, connected after all the drawn sinks, so ten
    // lists mix plain sinks with a boundary.
    for (int d = 0; d < 100; d += 10) {
      CDB_ATOM_BLACKBOX* box = f.box(f.top(), numbered("B", d));
      CDB_ATOM_BOUNDARY_PORT* port = box->create_input_port(DB_DATA_A);
      NETLIST_FIXTURE::connect(port->get_inside_oterm(),
                               NETLIST_FIXTURE::in(f.lcell(box->get_child_netlist(), numbered("in", d))));
      NETLIST_FIXTURE::connect(drivers[d], box->get_input_term_by_type(DB_DATA_A));
    }
    std::unique_ptr<CDB_RE_STITCHED_NETWORK> made(cdb_re_create_stitched_network({}, f.top(), nullptr));
    expect_same_network(*made, plain_network(f.top()));
  }
}

TEST(StitchedNetwork, ASyntheticDesignIsStitchedAsThePlainWalkMakesIt) {
  // The netlist pointer comes from the design, so the design is held until both networks have been
  // made and compared.
  std::unique_ptr<KHD_PARTITION_STATE> design = khd_make_synthetic_design({.atoms = 5000, .seed = 3});
  CDB_ATOM_NETLIST* netlist = design->get_atom_netlist();
  std::unique_ptr<CDB_RE_STITCHED_NETWORK> made(cdb_re_create_stitched_network({}, netlist, nullptr));
  // Two empty networks would compare as equal. Asking for more nodes than the 5000 atoms requested
  // makes sure that the comparison has real trees to look at.
  EXPECT_GT(made->size(), 5000);
  expect_same_network(*made, plain_network(netlist));
}

// The trees written range by range, the ranges in any order, make the same network.
TEST(StitchedNetwork, RangesWrittenInAnyOrderGiveThePlainWalksNetwork) {
  std::unique_ptr<KHD_PARTITION_STATE> design = khd_make_synthetic_design({.atoms = 3000, .seed = 5});
  CDB_ATOM_NETLIST* netlist = design->get_atom_netlist();
  // Takes the place of the range runner: it receives a count and a body for a half-open range. A
  // count of 3 gives (2, 3), (1, 2), (0, 1), and a count of zero makes no call. A body that relied
  // on an earlier range being written would give a different network here.
  auto const backwards_one_at_a_time = [](std::size_t count, std::function<void(std::size_t, std::size_t)> const& body) {
    for (std::size_t i = count; i-- > 0;) body(i, i + 1);
  };
  std::unique_ptr<CDB_RE_STITCHED_NETWORK> made(
      cdb_re_create_stitched_network({}, netlist, nullptr, backwards_one_at_a_time));
  expect_same_network(*made, plain_network(netlist));
}

TEST(ChipEntryNetworks, TheThreeNetworksAreTheEntrysOwnAndStartEmpty) {
  CDB_CHIP_DB_ENTRY chip;
  // The pointers are compared as well as the sizes, since three empty networks could also be one
  // network returned three times.
  KGL::FOREST<int, int>* networks[] = {chip.get_crf_re_network(), chip.get_blc_re_network(),
                                       chip.get_fcd_re_network()};
  for (KGL::FOREST<int, int>* network : networks) EXPECT_EQ(network->size(), 0);
  EXPECT_NE(networks[0], networks[1]);
  EXPECT_NE(networks[1], networks[2]);
  // Only the first network is filled. The second must stay at size zero, which shows that their
  // contents are separate too.
  int const root = chip.get_crf_re_network()->append_root(42);
  chip.get_crf_re_network()->append_child(root, 43);
  EXPECT_EQ(chip.get_crf_re_network()->size(), 2);
  EXPECT_EQ(chip.get_blc_re_network()->size(), 0);
}

}  // namespace
