// Walks over the atoms of a netlist in each traverse mode through black boxes.
#include <gtest/gtest.h>

#include "netlist_fixture.h"
#include "numbered_name.h"

namespace {

using NAMES = std::vector<std::string>;

// top: a, B{a1, p, a2, C{c1}}, h (hidden), d
struct HIERARCHY : NETLIST_FIXTURE {
  // The order of these calls is the order stored in each netlist, which the expected walks spell
  // out.
  HIERARCHY() {
    lcell(top(), "a");
    CDB_ATOM_BLACKBOX* b = box(top(), "B");
    CDB_ATOM_NETLIST* inside_b = b->create_child_netlist();
    lcell(inside_b, "a1");
    // Made between a1 and a2 because a box's port is itself an entry of the child netlist and
    // takes its place in line there.
    named(b->create_input_port(DB_DATA_A), "p");
    lcell(inside_b, "a2");
    CDB_ATOM_BLACKBOX* c = box(inside_b, "C");
    lcell(c->create_child_netlist(), "c1");
    lcell(top(), "h")->set_hidden(true);
    lcell(top(), "d");
  }
};

struct MODE_CASE {
  CDB_TRAVERSE mode;
  NAMES expected;
};

TEST(AtomIterator, EachModeYieldsItsEntriesInDepthFirstOrder) {
  HIERARCHY fixture;
  // FLATTEN gives the atoms without the boxes around them, the port p or the hidden h. NESTED adds
  // p and puts each box after its contents: c1, C, then B. LOCAL and RAW stay in the top netlist,
  // and only RAW shows h.
  MODE_CASE const cases[] = {
      {CDB_TRAVERSE::FLATTEN, {"a", "a1", "a2", "c1", "d"}},
      {CDB_TRAVERSE::NESTED, {"a", "a1", "p", "a2", "c1", "C", "B", "d"}},
      {CDB_TRAVERSE::LOCAL, {"a", "B", "d"}},
      {CDB_TRAVERSE::RAW, {"a", "B", "h", "d"}},
  };
  for (MODE_CASE const& c : cases) {
    EXPECT_EQ(walk(fixture.top(), c.mode), c.expected) << "mode " << static_cast<int>(c.mode);
  }
}

TEST(AtomIterator, MutableAndReadOnlyWalksAgree) {
  HIERARCHY fixture;
  NAMES mutable_names;
  for (CDB_ATOM_NODE* atom : fixture.top()->nodes(CDB_TRAVERSE::NESTED)) mutable_names.push_back(name_of(atom));
  // The cast makes this the walk over a const netlist. NESTED is used because it passes ports and
  // boxes as well as plain atoms.
  EXPECT_EQ(mutable_names, walk(static_cast<CDB_ATOM_NETLIST const*>(fixture.top()), CDB_TRAVERSE::NESTED));
}

TEST(AtomIterator, EmptyNetlistAndLoneHiddenAtom) {
  NETLIST_FIXTURE fixture;
  for (CDB_TRAVERSE mode : {CDB_TRAVERSE::LOCAL, CDB_TRAVERSE::FLATTEN, CDB_TRAVERSE::NESTED, CDB_TRAVERSE::RAW}) {
    EXPECT_TRUE(walk(fixture.top(), mode).empty());
  }
  // The first entry is already one to skip, so the walk has to reach its end before it yields
  // anything.
  fixture.lcell(fixture.top(), "h")->set_hidden(true);
  EXPECT_EQ(walk(fixture.top(), CDB_TRAVERSE::RAW), NAMES{"h"});
  for (CDB_TRAVERSE mode : {CDB_TRAVERSE::LOCAL, CDB_TRAVERSE::FLATTEN, CDB_TRAVERSE::NESTED}) {
    EXPECT_TRUE(walk(fixture.top(), mode).empty());
  }
}

TEST(AtomIterator, BlackBoxWithoutAtomsInsideIsALeaf) {
  NETLIST_FIXTURE fixture;
  fixture.box(fixture.top(), "no_child");
  // One box has no child netlist, the other an empty one. Both count as leaves: FLATTEN yields
  // them although it leaves out boxes with atoms inside, and NESTED yields them once.
  fixture.box(fixture.top(), "empty_child")->create_child_netlist();
  fixture.lcell(fixture.top(), "x");
  EXPECT_EQ(walk(fixture.top(), CDB_TRAVERSE::FLATTEN), (NAMES{"no_child", "empty_child", "x"}));
  EXPECT_EQ(walk(fixture.top(), CDB_TRAVERSE::NESTED), (NAMES{"no_child", "empty_child", "x"}));
}

TEST(AtomIterator, HiddenBlackBoxIsEnteredButNotYielded) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_BLACKBOX* b = fixture.box(fixture.top(), "B");
  fixture.lcell(b->create_child_netlist(), "inside");
  // Hiding a box does not hide what is in it. LOCAL never enters the box, so there "inside" is
  // missing too.
  b->set_hidden(true);
  fixture.lcell(fixture.top(), "after");
  EXPECT_EQ(walk(fixture.top(), CDB_TRAVERSE::FLATTEN), (NAMES{"inside", "after"}));
  EXPECT_EQ(walk(fixture.top(), CDB_TRAVERSE::NESTED), (NAMES{"inside", "after"}));
  EXPECT_EQ(walk(fixture.top(), CDB_TRAVERSE::LOCAL), NAMES{"after"});
}

TEST(AtomIterator, DirectlyNestedBoxesAreEnteredTogetherAndLeftTogether) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_BLACKBOX* outer = fixture.box(fixture.top(), "outer");
  CDB_ATOM_BLACKBOX* inner = fixture.box(outer->create_child_netlist(), "inner");
  fixture.lcell(inner->create_child_netlist(), "leaf");
  fixture.lcell(fixture.top(), "after");

  // Construction alone has to go down through both boxes to reach the first entry, hence depth 2
  // before any step.
  CDB_ATOM_ITERATOR it(fixture.top(), CDB_TRAVERSE::NESTED);
  EXPECT_EQ(name_of(*it), "leaf");
  EXPECT_EQ(it.depth(), 2u);
  ++it;
  EXPECT_EQ(name_of(*it), "inner");
  ++it;
  EXPECT_EQ(name_of(*it), "outer");
  // A box is yielded from the netlist it stands in, so at "outer" the walk is already back at
  // depth 0.
  EXPECT_EQ(it.depth(), 0u);
  ++it;
  EXPECT_EQ(name_of(*it), "after");
}

TEST(AtomIterator, PortOfTheStartingNetlistIsYieldedInFlatten) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_BLACKBOX* b = fixture.box(fixture.top(), "B");
  fixture.named(b->create_input_port(DB_DATA_A), "p");
  // There is no create_child_netlist() here: creating the port is enough for the child netlist to
  // exist.
  fixture.lcell(b->get_child_netlist(), "x");
  // The same port p is yielded when the walk starts in its own netlist and left out when the walk
  // comes in from above.
  EXPECT_EQ(walk(b->get_child_netlist(), CDB_TRAVERSE::FLATTEN), (NAMES{"p", "x"}));
  EXPECT_EQ(walk(fixture.top(), CDB_TRAVERSE::FLATTEN), NAMES{"x"});
}

TEST(AtomIterator, CopyInsideAChildLeavesTheOriginalAlone) {
  HIERARCHY fixture;
  CDB_ATOM_ITERATOR it(fixture.top(), CDB_TRAVERSE::FLATTEN);
  ++it;  // a1, inside B
  ASSERT_EQ(name_of(*it), "a1");
  CDB_ATOM_ITERATOR copy = it;
  // Three steps go a2, c1, d, and the last leaves C and B together. If the two iterators shared a
  // stack, the original would lose its place inside B.
  ++copy;
  ++copy;
  ++copy;
  EXPECT_EQ(name_of(*copy), "d");
  EXPECT_EQ(copy.depth(), 0u);
  EXPECT_EQ(name_of(*it), "a1");
  EXPECT_EQ(it.depth(), 1u);
  ++it;
  EXPECT_EQ(name_of(*it), "a2");
}

TEST(AtomIterator, MovedFromIteratorLosesItsStack) {
  HIERARCHY fixture;
  CDB_ATOM_ITERATOR it(fixture.top(), CDB_TRAVERSE::FLATTEN);
  // One step enters B, so there is a stack entry to move.
  ++it;
  CDB_ATOM_ITERATOR moved = std::move(it);
  EXPECT_EQ(moved.depth(), 1u);
  EXPECT_EQ(it.depth(), 0u);  // NOLINT: the moved-from state is what is tested
}

TEST(AtomIterator, NetlistSizeCountsTheWalk) {
  HIERARCHY fixture;
  // Without a mode the hidden atom counts: a, B, h, d make 4, as in RAW, where LOCAL would give 3.
  EXPECT_EQ(fixture.top()->size(), 4u);
  EXPECT_EQ(fixture.top()->size(CDB_TRAVERSE::FLATTEN), 5u);
  EXPECT_EQ(fixture.top()->size(CDB_TRAVERSE::NESTED), 8u);
}

// Boxes nested `depth` deep, one leaf at the bottom: top: B0{B1{...{leaf}}}.
CDB_ATOM_NETLIST* nest(NETLIST_FIXTURE& fixture, int depth) {
  CDB_ATOM_NETLIST* netlist = fixture.top();
  // Each turn makes a box in the current netlist and goes on inside it, so the leaf lands in the
  // innermost one. With depth 0 it would land in the top netlist.
  for (int level = 0; level < depth; ++level)
    netlist = fixture.box(netlist, numbered("B", level))->create_child_netlist();
  fixture.lcell(netlist, "leaf");
  return netlist;
}

TEST(AtomIterator, CommonDepthsWalkAndCopyWithoutAllocating) {
  // Four levels still fit in the iterator itself; nine need the heap.
  for (int depth : {1, 4, 9}) {
    SCOPED_TRACE(depth);
    NETLIST_FIXTURE fixture;
    nest(fixture, depth);
    CDB_ATOM_ITERATOR<true> it(static_cast<CDB_ATOM_NETLIST const*>(fixture.top()), CDB_TRAVERSE::FLATTEN);
    ASSERT_NE(*it, nullptr);
    EXPECT_EQ(name_of(*it), "leaf");
    EXPECT_EQ(it.depth(), static_cast<std::size_t>(depth));
    EXPECT_EQ(it.stack_on_heap(), depth > 4);
    CDB_ATOM_ITERATOR<true> copy = it;  // a copy walks on by itself
    EXPECT_EQ(copy.stack_on_heap(), depth > 4);
    // The leaf is the single entry of this walk, so one step brings the copy to the end while the
    // original stays on the leaf.
    ++copy;
    EXPECT_EQ(name_of(*it), "leaf");
    NAMES nested;
    // Starts from the exhausted copy and must not run once; this checks that a copy of a finished
    // iterator equals the end.
    for (CDB_ATOM_ITERATOR<true> walker = copy; !(walker == CDB_ATOM_ITERATOR<true>::end_of(fixture.top())); ++walker)
      nested.push_back(name_of(*walker));
    EXPECT_TRUE(nested.empty());
    // The leaf and each box around it, so 10 entries for depth 9.
    EXPECT_EQ(walk(fixture.top(), CDB_TRAVERSE::NESTED).size(), static_cast<std::size_t>(depth + 1));
  }
}

}  // namespace
