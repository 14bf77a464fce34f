/*
 * Checks the routing graph of a die and the kinds of its LABs. A wire's id is its block's gid
 * times WIRES_PER_BLOCK plus the wire's number, so with eight wires gid 5 owns ids 40 to 47.
 * Fanouts, kinds and indices come from the die's own model until set_fanouts or set_element_kind
 * replaces them for an element. Bit 31 is ignored where an id names the element asked about, but
 * it counts when a fanout's target is compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dev/vlrg_util.h"

namespace {

constexpr unsigned BIT_31 = 0x80000000u;

DEV_PART_ENUM part(char const* name) { return DEV_PART_MANAGER::get_part_enum_by_string(name); }

// The micro-NoC clock wire of the block.
unsigned clock_wire(unsigned gid) { return gid * DYGR_ROUTE_INFO::WIRES_PER_BLOCK; }

TEST(DygrRouteGraph, TheDieModelsFanoutsMirrorItsFaninsInTheFabricGraph) {
  DEV_DEVICE const device(part("KES-K5-F780-I6"));  // a micro-NoC die
  DYGR_ROUTE_INFO const& route = *device.get_die_info()->get_route_info();
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  // Counts the edges checked, since a graph without any would pass the loops unseen.
  int edges = 0;
  for (unsigned gid = 0; gid < place.get_block_count(); ++gid) {
    // Each wire listed as a fan-in of a block's clock wire must name that clock wire as its one
    // fanout, so the graph reads the same from both ends.
    for (unsigned const driven : route.get_fanins(clock_wire(gid))) {
      DYGR_ROUTE_ELEMENT_UDM_TG const element = route.get_route_element(driven);
      ASSERT_EQ(element.get_fanout_size(), 1) << "wire " << driven;
      EXPECT_EQ(element.get_fanout_incl_purely_redundant_edges(0), clock_wire(gid));
      EXPECT_EQ(route.get_top_level_graph_from_edge(driven, clock_wire(gid), DEV_ELEMENT_INVALID),
                DYGR_TOP_LEVEL_GRAPH_FABRIC);
      EXPECT_EQ(route.get_route_element(driven | BIT_31).get_fanout_size(), 1) << "bit 31 names no element";
      ++edges;
    }
  }
  EXPECT_GT(edges, 0);
  unsigned const lab_wire = clock_wire(place.get_gids_of(DEV_ELEMENT_LAB)[0]);
  EXPECT_EQ(route.get_route_element(lab_wire).get_fanout_size(), 0);
  // Ids run from 0 to the element count less one. The count itself names no element and gets an
  // element without fanouts.
  EXPECT_EQ(route.get_route_element(route.get_element_count()).get_fanout_size(), 0) << "no such element";

  DEV_DEVICE const plain(part("WYV-A5-F484-C6"));
  DYGR_ROUTE_INFO const& plain_route = *plain.get_die_info()->get_route_info();
  unsigned const ram = plain.get_die_info()->get_place_info()->get_gids_of(DEV_ELEMENT_MEDIUM_EAB)[1];
  EXPECT_EQ(plain_route.get_route_element(clock_wire(ram)).get_fanout_size(), 0) << "no micro-NoC";
}

TEST(DygrRouteGraph, SetFanoutsAnswerEachEdgeWithItsGraph) {
  DEV_DEVICE device(part("WYV-A5-F484-C6"));
  // route() gives the graph for changing, where get_route_info() is used for reading; the device
  // therefore cannot be const.
  DYGR_ROUTE_INFO& route = device.get_die_info()->route();
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  unsigned const lab = place.get_gids_of(DEV_ELEMENT_LAB)[0];
  unsigned const ram = place.get_gids_of(DEV_ELEMENT_MEDIUM_EAB)[0];
  unsigned const source = clock_wire(lab) + 1;
  unsigned const to_lab = clock_wire(lab) + 2, to_ram = clock_wire(ram) + 3, clocked = (clock_wire(ram) + 4) | BIT_31;
  // The source is given with bit 31 and read back without it, and both name the same element. The
  // third target keeps its bit 31 in the stored edge.
  route.set_fanouts(source | BIT_31, {{to_lab, 3}, {to_ram, 3}, {clocked, 2}});

  DYGR_ROUTE_ELEMENT_UDM_TG const element = route.get_route_element(source);
  ASSERT_EQ(element.get_fanout_size(), 3);
  // The element narrows the edge to targets in blocks of that kind, and DEV_ELEMENT_INVALID
  // accepts every kind. So to_lab gives graph 3 without a filter but NONE when a MEDIUM_EAB is
  // asked for. The clocked target without its bit 31 gives NONE too, because it no longer equals
  // the stored id.
  struct CASE {
    unsigned to;
    DEV_ELEMENT_ENUM element;
    int graph;
  } const cases[] = {
      {to_lab, DEV_ELEMENT_INVALID, 3},
      {to_ram, DEV_ELEMENT_INVALID, 3},
      {clocked, DEV_ELEMENT_INVALID, 2},
      {clocked & ~BIT_31, DEV_ELEMENT_INVALID, DYGR_TOP_LEVEL_GRAPH_NONE},  // ids compare in full
      {to_ram, DEV_ELEMENT_MEDIUM_EAB, 3},
      {to_lab, DEV_ELEMENT_MEDIUM_EAB, DYGR_TOP_LEVEL_GRAPH_NONE},
      {source, DEV_ELEMENT_INVALID, DYGR_TOP_LEVEL_GRAPH_NONE},
  };
  // Fanouts come back in the order in which they were set.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(element.get_fanout_incl_purely_redundant_edges(k), cases[k].to);
  for (CASE const& c : cases)
    EXPECT_EQ(route.get_top_level_graph_from_edge(source, c.to, c.element), c.graph) << c.to;
}

TEST(DygrRouteGraph, ConcurrentReadersSeeTheSameFanouts) {
  DEV_DEVICE const device(part("KES-K5-F780-I6"));
  DYGR_ROUTE_INFO const& route = *device.get_die_info()->get_route_info();
  // Sized before the threads start, so the reference each thread holds stays valid. Each thread
  // writes only its own entry, and the entries are read after all the joins.
  std::vector<int> counts(4);
  std::vector<std::thread> threads;
  for (int& count : counts)
    threads.emplace_back([&route, &count] {
      // No fanout has been read from this device before the threads start, so the readers meet the
      // graph in its first use.
      for (unsigned id = 0; id < route.get_element_count(); ++id) {
        DYGR_ROUTE_ELEMENT_UDM_TG const element = route.get_route_element(id);
        for (int k = 0; k < element.get_fanout_size(); ++k)
          count += route.get_top_level_graph_from_edge(id, element.get_fanout_incl_purely_redundant_edges(k),
                                                       DEV_ELEMENT_INVALID) == DYGR_TOP_LEVEL_GRAPH_FABRIC;
      }
    });
  for (std::thread& thread : threads) thread.join();
  // Four equal counts of zero would prove nothing, so the first must be positive.
  EXPECT_GT(counts[0], 0);
  for (int count : counts) EXPECT_EQ(count, counts[0]);
}

TEST(VlrgUtil, LabSitesOnly) {
  DEV_DEVICE const device(part("WYV-A5-F484-C6"));
  DYGR_PLACE_INFO const* place = device.get_die_info()->get_place_info();
  auto const labs = static_cast<unsigned>(place->get_gids_of(DEV_ELEMENT_LAB).size());
  ASSERT_GT(labs, 0u);
  // This overload takes a LAB ordinal, not a gid: 0 to labs - 1 are LABs, and labs is the first
  // index beyond them.
  EXPECT_TRUE(VLRG::UTIL::is_lab_vlrg(0, place));
  EXPECT_TRUE(VLRG::UTIL::is_lab_vlrg(labs - 1, place));
  EXPECT_FALSE(VLRG::UTIL::is_lab_vlrg(labs, place));
  EXPECT_FALSE(VLRG::UTIL::is_lab_vlrg(0, nullptr));
}

TEST(VlrgUtil, KindsOfRegisterLocationsFollowTheLabRows) {
  DEV_DEVICE const device(part("WYV-A5-F484-C6"));
  DYGR_PLACE_INFO const* place = device.get_die_info()->get_place_info();
  std::shared_ptr<VLRG::UTIL> const util = VLRG::UTIL::obtain(&device);
  ASSERT_NE(util, nullptr);
  // Holding the shared pointer keeps the utility alive, and a second call for the same device
  // returns that object.
  EXPECT_EQ(VLRG::UTIL::obtain(&device), util) << "one utility while it is held";
  EXPECT_EQ(VLRG::UTIL::obtain(nullptr), nullptr);

  std::vector<unsigned> const& labs = place->get_gids_of(DEV_ELEMENT_LAB);
  std::vector<bool> seen(4);
  for (unsigned index = 0; index < labs.size(); ++index) {
    int const type = util->get_lab_vlrg_type(index);
    // The kind is the LAB's row modulo 4: row 7 gives kind 3, row 8 gives kind 0.
    EXPECT_EQ(type, static_cast<int>(place->get_block(labs[index])->get_location()[DEV_LOCATION_Y] % 4)) << index;
    // A failed EXPECT does not end the loop, so the range is checked before the kind is used as an
    // index.
    if (type >= 0 && type < 4) seen[type] = true;
  }
  EXPECT_EQ(seen, std::vector<bool>(4, true)) << "the die has LABs of every kind";
  EXPECT_EQ(util->get_lab_vlrg_type(static_cast<unsigned>(labs.size())), VLRG::LAB_VLRG_TYPE_NONE);
  // The largest unsigned value must also be out of range, without wrapping round to a real LAB.
  EXPECT_EQ(util->get_lab_vlrg_type(~0u), VLRG::LAB_VLRG_TYPE_NONE);

  // Picks a kind that LAB 0 does not have yet, as setting the present one again would show no
  // change.
  int const other = util->get_lab_vlrg_type(0) == VLRG::LAB_VLRG_TYPE_READ_ADDRESS ? VLRG::LAB_VLRG_TYPE_CLEAR
                                                                                   : VLRG::LAB_VLRG_TYPE_READ_ADDRESS;
  util->set_lab_vlrg_type(0, other);
  // Reads through a second obtain. The change is seen because util still holds the shared object.
  EXPECT_EQ(VLRG::UTIL::obtain(&device)->get_lab_vlrg_type(0), other);
}

// Every LAB block's eight wires have the LAB wire kinds, and kind-282 wires lie on both
// sides of index 80.
TEST(DygrRouteGraph, LabWiresHaveTheirKindsAndTheCountsFollowThem) {
  DEV_DEVICE const device(part("WYV-A5-F484-C6"));
  DYGR_ROUTE_INFO const& route = *device.get_die_info()->get_route_info();
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  // Indexed by the wire's number within its block, so it needs exactly WIRES_PER_BLOCK entries in
  // wire order.
  DEV_ELEMENT_ENUM const lab_kinds[] = {DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LEIM, DEV_ELEMENT_LOCAL_INTERCONNECT,
                                        DEV_ELEMENT_H2,       DEV_ELEMENT_H4,   DEV_ELEMENT_V2,
                                        DEV_ELEMENT_V4,       DEV_ELEMENT_LAB_INPUT_MUX};
  std::vector<unsigned> const& labs = place.get_gids_of(DEV_ELEMENT_LAB);
  ASSERT_FALSE(labs.empty());
  bool below_80 = false;
  bool from_80 = false;
  for (unsigned gid : labs) {
    for (unsigned wire = 0; wire < DYGR_ROUTE_INFO::WIRES_PER_BLOCK; ++wire) {
      unsigned const id = gid * DYGR_ROUTE_INFO::WIRES_PER_BLOCK + wire;
      ASSERT_EQ(route.get_element_kind(id | BIT_31), lab_kinds[wire]) << "LAB " << gid << " wire " << wire;
    }
    // Wire 7 is the LAB's input mux. The conditional chooses which flag to raise: index 79 raises
    // below_80, and index 80 raises from_80.
    int const index = route.get_element_index(gid * DYGR_ROUTE_INFO::WIRES_PER_BLOCK + 7);
    (index < 80 ? below_80 : from_80) = true;
  }
  EXPECT_TRUE(below_80);
  EXPECT_TRUE(from_80);
  // Each LAB has one H2 wire and each other block one H3 wire. With 60 LABs among 100 blocks the
  // counts would be 60 and 40.
  EXPECT_EQ(route.get_element_count(DEV_ELEMENT_H2), labs.size());
  EXPECT_EQ(route.get_element_count(DEV_ELEMENT_H3), place.get_block_count() - labs.size());
  EXPECT_EQ(route.get_element_count(DEV_ELEMENT_LAB), 0u) << "no wire is a LAB";
  unsigned const ram_wire = clock_wire(place.get_gids_of(DEV_ELEMENT_MEDIUM_EAB)[0]);
  EXPECT_EQ(route.get_element_kind(ram_wire), DEV_ELEMENT_H3);
  // Beyond the last element the kind is DEV_ELEMENT_INVALID and the index is -1, so 0 remains a
  // real index.
  EXPECT_EQ(route.get_element_kind(route.get_element_count()), DEV_ELEMENT_INVALID);
  EXPECT_EQ(route.get_element_index(route.get_element_count()), -1);
}

TEST(DygrRouteGraph, ASetKindAndIndexReplaceTheModelsAndMoveTheCounts) {
  DEV_DEVICE device(part("WYV-A5-F484-C6"));
  DYGR_ROUTE_INFO& route = device.get_die_info()->route();
  unsigned const lab = device.get_die_info()->get_place_info()->get_gids_of(DEV_ELEMENT_LAB)[0];
  // Wire 3 of a LAB is its H2 wire in the die's model.
  unsigned const h2 = lab * DYGR_ROUTE_INFO::WIRES_PER_BLOCK + 3;
  // Both counts are read before the change, so totals remembered from these calls must be
  // corrected when the kind is set: one H2 fewer and one input mux more.
  unsigned const h2_count = route.get_element_count(DEV_ELEMENT_H2);
  unsigned const mux_count = route.get_element_count(DEV_ELEMENT_LAB_INPUT_MUX);
  route.set_element_kind(h2 | BIT_31, DEV_ELEMENT_LAB_INPUT_MUX, 79);
  EXPECT_EQ(route.get_element_kind(h2), DEV_ELEMENT_LAB_INPUT_MUX);
  EXPECT_EQ(route.get_element_index(h2), 79);
  EXPECT_EQ(route.get_element_count(DEV_ELEMENT_H2), h2_count - 1);
  EXPECT_EQ(route.get_element_count(DEV_ELEMENT_LAB_INPUT_MUX), mux_count + 1);
}

}  // namespace
