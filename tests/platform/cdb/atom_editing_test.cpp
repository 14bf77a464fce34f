// Editing calls: moving terms between ports, fan-in and fan-out changes, removal flags
// and name ids, each checked through the walks.
#include <gtest/gtest.h>

#include "internal_error_catcher.h"
#include "netlist_fixture.h"

namespace {

using NAMES = std::vector<std::string>;

// driver -> s1.a, s2.a, s3.a
struct FANOUT_FIXTURE : NETLIST_FIXTURE {
  // Members are initialized in the order they are declared, after the base, so the atoms enter the
  // top netlist as driver, s1, s2, s3. The walk in the removal test depends on that order.
  CDB_ATOM_NODE* driver = lcell(top(), "driver");
  CDB_ATOM_NODE* s1 = lcell(top(), "s1");
  CDB_ATOM_NODE* s2 = lcell(top(), "s2");
  CDB_ATOM_NODE* s3 = lcell(top(), "s3");
  // The order of connecting is the order of the driver's fan-out list. Walks show a fan-out as
  // atom name and port number: s1.12 is DB_DATA_A of s1, and 13 would be its DB_DATA_B.
  FANOUT_FIXTURE() {
    for (CDB_ATOM_NODE* sink : {s1, s2, s3}) connect(out(driver), in(sink));
  }
};

TEST(AtomEditing, SwappingTwoInputsKeepsTheirConnections) {
  FANOUT_FIXTURE f;
  CDB_ATOM_OTERM* other = NETLIST_FIXTURE::out(f.lcell(f.top(), "other"));
  CDB_ATOM_ITERM* a = NETLIST_FIXTURE::in(f.s2, 0);
  CDB_ATOM_ITERM* b = NETLIST_FIXTURE::in(f.s2, 1);
  b->insert_fanin(other);
  // The swap has two steps: both terms get their new port type, then each is stored under it. When
  // a is stored at DB_DATA_B, b has not yet been stored at its new port, and the lookups below
  // check that neither term is lost.
  a->set_port_type(DB_DATA_B);
  b->set_port_type(DB_DATA_A);
  f.s2->replace_input_term_by_type(a, DB_DATA_B);
  f.s2->replace_input_term_by_type(b, DB_DATA_A);
  EXPECT_EQ(f.s2->get_input_term_by_type(DB_DATA_B), a);
  EXPECT_EQ(f.s2->get_input_term_by_type(DB_DATA_A), b);
  EXPECT_EQ(a->get_port_type(), DB_DATA_B);
  // The connection belongs to the term and not to the port, so a still hangs on the driver after
  // the move.
  EXPECT_EQ(a->get_source(), NETLIST_FIXTURE::out(f.driver));
  // The driver's list names the term at its new port, in the stored order.
  EXPECT_EQ(walk(NETLIST_FIXTURE::out(f.driver), CDB_TRAVERSE::RAW), (NAMES{"s1.12", "s2.13", "s3.12"}));
  // Term b took its own source along to DB_DATA_A, hence port 12 here and 13 in the driver's list.
  EXPECT_EQ(walk(other, CDB_TRAVERSE::RAW), NAMES{"s2.12"});
}

TEST(AtomEditing, MovingATermOutsideThePortMapAndBack) {
  FANOUT_FIXTURE f;
  CDB_ATOM_ITERM* a = NETLIST_FIXTURE::in(f.s1, 0);
  auto const outside = static_cast<DB_INPUT_PORT_TYPE>(9999);
  // Index 3 is part of the address: a lookup has to give both port and index. The old slot must be
  // empty afterwards, or the term would be found at two ports.
  f.s1->replace_input_term_by_type(a, outside, 3);
  EXPECT_EQ(f.s1->get_input_term_by_type(DB_DATA_A), nullptr);
  EXPECT_EQ(f.s1->get_input_term_by_type(outside, 3), a);
  f.s1->replace_input_term_by_type(a, DB_DATA_A);
  EXPECT_EQ(f.s1->get_input_term_by_type(DB_DATA_A), a);
  EXPECT_EQ(f.s1->get_input_term_by_type(outside, 3), nullptr);
  // s1 is still first. A move that disconnected and connected again would have put it last.
  EXPECT_EQ(walk(NETLIST_FIXTURE::out(f.driver), CDB_TRAVERSE::RAW), (NAMES{"s1.12", "s2.12", "s3.12"}));
}

TEST(AtomEditing, MovingAnOutputCarriesItsFanoutsAndPrimaryMark) {
  FANOUT_FIXTURE f;
  CDB_ATOM_OTERM* comb = NETLIST_FIXTURE::out(f.driver);
  // Marked before the move, because the mark has to survive it both as the atom's primary term and
  // as the term's own flag.
  f.driver->set_primary_oterm(comb);
  f.driver->replace_output_term_by_type(comb, DB_SUM_OUT);
  EXPECT_EQ(f.driver->get_output_term_by_type(DB_COMB_OUT), nullptr);
  EXPECT_EQ(f.driver->get_output_term_by_type(DB_SUM_OUT), comb);
  EXPECT_EQ(f.driver->get_primary_oterm(), comb);
  EXPECT_TRUE(comb->is_set_as_primary());
  // The list names the sinks, so moving the source changes nothing in it.
  EXPECT_EQ(walk(comb, CDB_TRAVERSE::RAW), (NAMES{"s1.12", "s2.12", "s3.12"}));
}

TEST(AtomEditing, DeleteFanoutRecordsTheConnectStateAndKeepsTheOrder) {
  FANOUT_FIXTURE f;
  CDB_ATOM_OTERM* source = NETLIST_FIXTURE::out(f.driver);
  CDB_ATOM_ITERM* middle = NETLIST_FIXTURE::in(f.s2);
  // The second argument is the connect state left on the input, read back below.
  source->delete_fanout(middle, 2);
  EXPECT_EQ(middle->get_source(), nullptr);
  EXPECT_EQ(middle->get_connect_state(), 2);
  EXPECT_EQ(walk(source, CDB_TRAVERSE::RAW), (NAMES{"s1.12", "s3.12"}));
  EXPECT_EQ(source->get_number_of_raw_fanouts(), 2u);
  // The same removal begun from the sink: the driver's list must shrink here too, leaving s3
  // alone.
  NETLIST_FIXTURE::in(f.s1)->disconnect_from_source(1);
  EXPECT_EQ(walk(source, CDB_TRAVERSE::RAW), NAMES{"s3.12"});

  // The input has no source since the first call, so a second removal breaks the precondition. The
  // error text is the failed condition itself.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(source->delete_fanout(middle, 2)), "iterm && iterm->get_source() == this");
}

// Whichever fan-out leaves the list, the next one connected goes to its end.
TEST(AtomEditing, AnyFanoutLeavesAndTheNextConnectedGoesLast) {
  struct CASE {
    char const* leaving;
    std::vector<std::string> after;
  };
  // The first, the middle and the last fan-out leave in turn. The last is the delicate one: after
  // s3 goes, s4 has to be linked behind s2.
  for (CASE c : {CASE{"s1", {"s2.12", "s3.12", "s4.12"}}, CASE{"s2", {"s1.12", "s3.12", "s4.12"}},
                 CASE{"s3", {"s1.12", "s2.12", "s4.12"}}}) {
    SCOPED_TRACE(c.leaving);
    // Made anew for each case, so that each starts from s1, s2, s3.
    FANOUT_FIXTURE f;
    CDB_ATOM_OTERM* source = NETLIST_FIXTURE::out(f.driver);
    CDB_ATOM_NODE* const sinks[] = {f.s1, f.s2, f.s3};
    // The digit in the name picks the sink: for "s2", '2' - '1' is 1 and sinks[1] is f.s2.
    NETLIST_FIXTURE::in(sinks[c.leaving[1] - '1'])->disconnect_from_source();
    source->insert_fanout(NETLIST_FIXTURE::in(f.lcell(f.top(), "s4")));
    EXPECT_EQ(walk(source, CDB_TRAVERSE::RAW), c.after);
    EXPECT_EQ(source->get_number_of_raw_fanouts(), 3u);
  }
  FANOUT_FIXTURE f;
  CDB_ATOM_OTERM* source = NETLIST_FIXTURE::out(f.driver);
  // After all have left, the list has to start afresh. Connecting s2 before s1 shows that the new
  // order comes from the calls and not from the earlier list.
  source->disconnect_all_fanouts();
  EXPECT_EQ(source->get_first_raw_fanout(), nullptr);
  source->insert_fanout(NETLIST_FIXTURE::in(f.s2));
  source->insert_fanout(NETLIST_FIXTURE::in(f.s1));
  EXPECT_EQ(walk(source, CDB_TRAVERSE::RAW), (NAMES{"s2.12", "s1.12"}));
}

TEST(AtomEditing, InvertForEquationsFollowsTheFlag) {
  FANOUT_FIXTURE f;
  CDB_ATOM_ITERM* term = NETLIST_FIXTURE::in(f.s1);
  // With the flag clear the answer is false for either argument; with the flag set, only true is
  // tried.
  EXPECT_FALSE(term->invert_for_eqn(true));
  term->set_invert(true);
  EXPECT_TRUE(term->invert_for_eqn(true));
  term->clear_invert();
  EXPECT_FALSE(term->invert_for_eqn(false));
}

// A clone takes the other term's connection and marks but keeps its own port.
TEST(AtomEditing, AClonedTermCarriesTheOthersConnection) {
  FANOUT_FIXTURE f;
  CDB_ATOM_ITERM* original = NETLIST_FIXTURE::in(f.s1);
  original->set_invert(true);
  original->set_global_type(3);
  // The second input of s2, whose first is already on the driver. The driver's list therefore ends
  // up with s2 twice, as s2.12 and, added last, s2.13.
  CDB_ATOM_ITERM* clone = NETLIST_FIXTURE::in(f.s2, 1);
  clone->initialize_clone(*original);
  EXPECT_EQ(clone->get_source(), NETLIST_FIXTURE::out(f.driver));
  EXPECT_EQ(original->get_source(), NETLIST_FIXTURE::out(f.driver));
  EXPECT_TRUE(clone->is_inverted());
  EXPECT_EQ(clone->get_global_type(), 3);
  EXPECT_EQ(clone->get_port_type(), DB_DATA_B);
  EXPECT_EQ(walk(NETLIST_FIXTURE::out(f.driver), CDB_TRAVERSE::RAW), (NAMES{"s1.12", "s2.12", "s3.12", "s2.13"}));

  // A tied input has no source, so cloning it must also drop the connection the clone got from the
  // first call.
  CDB_ATOM_ITERM* tied = NETLIST_FIXTURE::in(f.s3, 1);
  tied->set_gnd();
  clone->initialize_clone(*tied);
  EXPECT_EQ(clone->get_source(), nullptr);
  EXPECT_TRUE(clone->is_logical_gnd());
}

TEST(AtomEditing, FlaggedAtomsLeaveTheListAndStayAlive) {
  FANOUT_FIXTURE f;
  f.s1->set_flagged_for_removal(true);
  f.s3->set_flagged_for_removal(true);
  // Returns how many atoms it took out. They lose their parent and their flag but are not
  // destroyed, so the caller has to add them again or destroy them: s1 goes one way, s3 the other.
  EXPECT_EQ(f.top()->remove_flagged_nodes(), 2u);
  EXPECT_EQ(walk(f.top(), CDB_TRAVERSE::RAW), (NAMES{"driver", "s2"}));
  EXPECT_EQ(f.s1->get_parent_netlist(), nullptr);
  EXPECT_FALSE(f.s1->is_flagged_for_removal());
  // Their connections stay until the caller decides.
  EXPECT_EQ(walk(NETLIST_FIXTURE::out(f.driver), CDB_TRAVERSE::RAW), (NAMES{"s1.12", "s2.12", "s3.12"}));
  // An atom added again goes to the end and not to its former place.
  f.top()->add_node(f.s1);
  EXPECT_EQ(walk(f.top(), CDB_TRAVERSE::RAW), (NAMES{"driver", "s2", "s1"}));
  // Destroying the atom disconnects its input: s3.12 leaves the driver's list, while s1.12 was
  // there all along.
  CDB_ATOM_FACTORY::destroy_node(f.s3);
  EXPECT_EQ(walk(NETLIST_FIXTURE::out(f.driver), CDB_TRAVERSE::RAW), (NAMES{"s1.12", "s2.12"}));
}

TEST(AtomEditing, TermsOfBlackBoxesDoNotMove) {
  NETLIST_FIXTURE f;
  CDB_ATOM_BLACKBOX* box = f.box(f.top(), "B");
  CDB_ATOM_ITERM* term = box->create_input_port(DB_DATA_IN)->get_box_iterm();
  // Port and term are the box's own and only the index differs, yet the move is refused.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(box->replace_input_term_by_type(term, DB_DATA_IN, 1)),
            "Terms of black boxes and port atoms keep their slots");
}

}  // namespace
