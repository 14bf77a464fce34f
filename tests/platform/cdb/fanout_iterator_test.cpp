// Walks over the fan-outs of an output term and drivers across black-box boundaries.
#include <gtest/gtest.h>

#include "netlist_fixture.h"

namespace {

using NAMES = std::vector<std::string>;

// driver -> B.in (a box input); inside B, the input's port drives x1 and x2.
// driver also drives y after B, and B's output is driven from inside by x2.
struct BOX_INPUT : NETLIST_FIXTURE {
  CDB_ATOM_NODE* driver;
  CDB_ATOM_BLACKBOX* b;
  CDB_ATOM_BOUNDARY_PORT* port;
  CDB_ATOM_NODE* x1;
  CDB_ATOM_NODE* x2;
  // y and z hold no value until add_outside_loads has run; a test that skips it must not read
  // them.
  CDB_ATOM_NODE* y;
  CDB_ATOM_NODE* z;

  BOX_INPUT() {
    driver = lcell(top(), "driver");
    b = box(top(), "B");
    port = named(b->create_input_port(DB_DATA_A), "p");
    x1 = lcell(b->get_child_netlist(), "x1");
    x2 = lcell(b->get_child_netlist(), "x2");
    // The order of connecting fixes the order of the walks, so x1 is expected ahead of x2.
    connect(port->get_inside_oterm(), in(x1));
    connect(port->get_inside_oterm(), in(x2));
    connect(out(driver), b->get_input_term_by_type(DB_DATA_A));
  }
  // Adds y after B on the driver, and z driven by B's output, which x2 drives inside.
  void add_outside_loads() {
    y = lcell(top(), "y");
    // Connected after B, so a walk from the driver reaches y once it is done with B's contents.
    connect(out(driver), in(y));
    CDB_ATOM_BOUNDARY_PORT* box_out = named(b->create_output_port(DB_COMB_OUT), "q");
    connect(out(x2), box_out->get_inside_iterm());
    z = lcell(top(), "z");
    connect(b->get_output_term_by_type(DB_COMB_OUT), in(z));
  }
};

TEST(FanoutIterator, BoxInputWithTwoFanoutsInside) {
  BOX_INPUT fixture;
  CDB_ATOM_OTERM const* source = NETLIST_FIXTURE::out(fixture.driver);
  // FLATTEN puts the loads inside the box in place of the box input.
  EXPECT_EQ(walk(source, CDB_TRAVERSE::FLATTEN), (NAMES{"x1.12", "x2.12"}));
  // NESTED gives the inner loads first and then the boundary input they were reached through.
  EXPECT_EQ(walk(source, CDB_TRAVERSE::NESTED), (NAMES{"x1.12", "x2.12", "B.12"}));
  // LOCAL and RAW stay in the driver's own netlist and stop at the box input.
  EXPECT_EQ(walk(source, CDB_TRAVERSE::LOCAL), NAMES{"B.12"});
  EXPECT_EQ(walk(source, CDB_TRAVERSE::RAW), NAMES{"B.12"});
}

TEST(FanoutIterator, CrossingIntoAndOutOfBoxesKeepsRawOrder) {
  BOX_INPUT fixture;
  fixture.add_outside_loads();
  // x2's output reaches z through the box output.
  EXPECT_EQ(walk(NETLIST_FIXTURE::out(fixture.x2), CDB_TRAVERSE::FLATTEN), NAMES{"z.12"});
  // The same rule holds on the way out: the outside load z comes first, then q, the inside term of
  // the output port that was crossed.
  EXPECT_EQ(walk(NETLIST_FIXTURE::out(fixture.x2), CDB_TRAVERSE::NESTED), (NAMES{"z.12", "q.20"}));
  EXPECT_EQ(walk(NETLIST_FIXTURE::out(fixture.driver), CDB_TRAVERSE::FLATTEN), (NAMES{"x1.12", "x2.12", "y.12"}));
}

TEST(FanoutIterator, CrossingABoundaryAndCopyingAllocateNothing) {
  BOX_INPUT fixture;
  CDB_ATOM_FANOUT_ITERATOR<true> it(NETLIST_FIXTURE::out(fixture.driver), CDB_TRAVERSE::FLATTEN);
  EXPECT_EQ(name_of(*it), "x1.12");
  // One boundary lies between the driver and x1, so the iterator keeps one level to return to.
  EXPECT_EQ(it.depth(), 1u);
  CDB_ATOM_FANOUT_ITERATOR<true> copy = it;
  ++copy;
  EXPECT_EQ(name_of(*copy), "x2.12");
  // Stepping the copy to x2 leaves the original on x1, so the two share no position.
  EXPECT_EQ(name_of(*it), "x1.12");
  // One level of nesting fits into the storage inside the iterator, and copying it needs no heap
  // either.
  EXPECT_FALSE(it.stack_on_heap());
  EXPECT_FALSE(copy.stack_on_heap());
}

TEST(FanoutIterator, BoxInputWithNothingInside) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* driver = fixture.lcell(fixture.top(), "driver");
  CDB_ATOM_BLACKBOX* b = fixture.box(fixture.top(), "B");
  b->create_input_port(DB_DATA_A);
  NETLIST_FIXTURE::connect(NETLIST_FIXTURE::out(driver), b->get_input_term_by_type(DB_DATA_A));
  // The box input is no leaf load and nothing is connected behind it, so FLATTEN finds nothing,
  // while NESTED still reports the input itself.
  EXPECT_TRUE(walk(NETLIST_FIXTURE::out(driver), CDB_TRAVERSE::FLATTEN).empty());
  EXPECT_EQ(walk(NETLIST_FIXTURE::out(driver), CDB_TRAVERSE::NESTED), NAMES{"B.12"});
}

TEST(FanoutIterator, HiddenMarks) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* driver = fixture.lcell(fixture.top(), "driver");
  CDB_ATOM_NODE* s1 = fixture.lcell(fixture.top(), "s1");
  CDB_ATOM_NODE* s2 = fixture.lcell(fixture.top(), "s2");
  CDB_ATOM_OTERM* source = NETLIST_FIXTURE::out(driver);
  NETLIST_FIXTURE::connect(source, NETLIST_FIXTURE::in(s1));
  NETLIST_FIXTURE::connect(source, NETLIST_FIXTURE::in(s2));
  NETLIST_FIXTURE::in(s1)->set_hidden(true);
  for (CDB_TRAVERSE mode : {CDB_TRAVERSE::LOCAL, CDB_TRAVERSE::FLATTEN, CDB_TRAVERSE::NESTED}) {
    EXPECT_EQ(walk(source, mode), NAMES{"s2.12"});
  }
  // RAW ignores the marks and shows that a hidden load is still linked, in its old place.
  EXPECT_EQ(walk(source, CDB_TRAVERSE::RAW), (NAMES{"s1.12", "s2.12"}));

  // A hidden source hides its whole list: s2 carries no mark of its own, yet it disappears too,
  // and the source counts as unconnected.
  source->set_hidden(true);
  for (CDB_TRAVERSE mode : {CDB_TRAVERSE::LOCAL, CDB_TRAVERSE::FLATTEN, CDB_TRAVERSE::NESTED}) {
    EXPECT_TRUE(walk(source, mode).empty());
    EXPECT_FALSE(cdb_is_connected(source, mode));
  }
  EXPECT_EQ(walk(source, CDB_TRAVERSE::RAW), (NAMES{"s1.12", "s2.12"}));

  // Marks changed on a connected term, and marks a term has when it is connected.
  source->set_hidden(false);
  NETLIST_FIXTURE::in(s1)->set_hidden(false);
  NETLIST_FIXTURE::in(s2)->set_hidden(true);
  CDB_ATOM_NODE* s3 = fixture.lcell(fixture.top(), "s3");
  // This mark is set before the connection is made, unlike those on s1 and s2, and must count just
  // the same.
  NETLIST_FIXTURE::in(s3)->set_hidden(true);
  NETLIST_FIXTURE::connect(source, NETLIST_FIXTURE::in(s3));
  EXPECT_EQ(walk(source, CDB_TRAVERSE::LOCAL), NAMES{"s1.12"});
  // Three loads are linked, but s2 and s3 are hidden, which leaves one.
  EXPECT_EQ(source->get_number_of_local_fanouts(false), 1u);
  EXPECT_EQ(walk(source, CDB_TRAVERSE::RAW), (NAMES{"s1.12", "s2.12", "s3.12"}));
}

TEST(FanoutIterator, StepwiseWalkMatchesTheIterator) {
  BOX_INPUT fixture;
  fixture.add_outside_loads();
  for (CDB_TRAVERSE mode : {CDB_TRAVERSE::LOCAL, CDB_TRAVERSE::FLATTEN, CDB_TRAVERSE::NESTED, CDB_TRAVERSE::RAW}) {
    CDB_ATOM_OTERM const* source = NETLIST_FIXTURE::out(fixture.driver);
    NAMES stepwise;
    // Each step starts from the load alone, with no iterator to remember the way. In FLATTEN mode,
    // the step from x2 must find its way out of B to reach y.
    for (CDB_ATOM_ITERM* t = source->get_first_fanout(mode); t; t = t->get_next_fanout(mode)) {
      stepwise.push_back(name_of(t));
    }
    EXPECT_EQ(stepwise, walk(source, mode)) << "mode " << static_cast<int>(mode);
  }
}

TEST(FanoutIterator, FanoutCounts) {
  BOX_INPUT fixture;
  CDB_ATOM_OTERM const* source = NETLIST_FIXTURE::out(fixture.driver);
  // Without the outside loads the driver has one local load (B's input), two flattened (x1, x2)
  // and three nested (those and B's input). The limits below sit right at these counts: more than
  // 2 holds for NESTED and fails for FLATTEN.
  EXPECT_EQ(source->count_flatten_fanouts(), 2);
  EXPECT_TRUE(source->has_fanout_exactly(1, CDB_TRAVERSE::LOCAL));
  EXPECT_TRUE(source->has_fanout_greater_than(1, CDB_TRAVERSE::FLATTEN));
  EXPECT_TRUE(source->has_fanout_greater_than(2, CDB_TRAVERSE::NESTED));
  EXPECT_FALSE(source->has_fanout_greater_than(2, CDB_TRAVERSE::FLATTEN));
  // This call needs exactly one load in the given mode, which is true here for LOCAL but not for
  // FLATTEN.
  EXPECT_EQ(source->get_only_fanout_or_die(CDB_TRAVERSE::LOCAL), fixture.b->get_input_term_by_type(DB_DATA_A));
}

TEST(DriverAcrossHierarchy, FlattenFindsTheLeafDriver) {
  BOX_INPUT fixture;
  fixture.add_outside_loads();
  CDB_ATOM_ITERM const* x1_in = NETLIST_FIXTURE::in(fixture.x1);
  // Seen from inside, the box input acts as a driver: the local source of x1 is the port's inside
  // output term, and FLATTEN goes on through it to the real driver.
  EXPECT_EQ(x1_in->get_source(CDB_TRAVERSE::LOCAL), fixture.port->get_inside_oterm());
  EXPECT_EQ(x1_in->get_source(CDB_TRAVERSE::FLATTEN), NETLIST_FIXTURE::out(fixture.driver));
  CDB_ATOM_ITERM const* z_in = NETLIST_FIXTURE::in(fixture.z);
  EXPECT_EQ(z_in->get_source(CDB_TRAVERSE::LOCAL), fixture.b->get_output_term_by_type(DB_COMB_OUT));
  // Here the search goes down instead: from B's output into the box to x2, which drives it.
  EXPECT_EQ(z_in->get_source(CDB_TRAVERSE::FLATTEN), NETLIST_FIXTURE::out(fixture.x2));
}

TEST(DriverAcrossHierarchy, UndrivenBoundaryGivesNoLeafDriver) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_BLACKBOX* b = fixture.box(fixture.top(), "B");
  CDB_ATOM_BOUNDARY_PORT* port = b->create_input_port(DB_DATA_A);
  CDB_ATOM_NODE* x = fixture.lcell(b->get_child_netlist(), "x");
  NETLIST_FIXTURE::connect(port->get_inside_oterm(), NETLIST_FIXTURE::in(x));
  // The port's inside term does drive x locally, but nothing drives the box input outside. The
  // flattened search then answers null, not the last boundary term it met.
  EXPECT_EQ(NETLIST_FIXTURE::in(x)->get_source(CDB_TRAVERSE::FLATTEN), nullptr);
  // The two lookups are inverses across the boundary: the outer input term and the inside output
  // term lead to each other.
  EXPECT_EQ(cdb_hier_get_equivalent_oterm(b->get_input_term_by_type(DB_DATA_A)), port->get_inside_oterm());
  EXPECT_EQ(cdb_hier_get_equivalent_iterm(port->get_inside_oterm()), b->get_input_term_by_type(DB_DATA_A));
  // An input of an ordinary cell is no boundary, so it has no counterpart.
  EXPECT_EQ(cdb_hier_get_equivalent_oterm(NETLIST_FIXTURE::in(x)), nullptr);
}

}  // namespace
