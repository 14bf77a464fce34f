// Carry chains: collecting a chain, membership, the legality of its links and the
// number of distinct input signals its cells use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "current_device.h"
#include "cut_lcell_util_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"
#include "netlist_builder.h"
#include "numbered_name.h"

namespace {

using CHAIN = std::vector<CDB_ATOM_NODE*>;

// What a check answered and posted.
struct CHECKED {
  bool legal;
  std::string posted;
};

// Each test wires its own small netlist through the helpers and then passes cells to the chain
// functions. The checks take the chain as a plain vector, so a test can list one cell and leave
// out the neighbours that drive it or load it.
class CarryChain : public testing::Test {
 protected:
  CDB_ATOM_NODE* cell(std::string const& name) { return b.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, name); }
  // `from`'s carry (or share) output drives `to`'s carry (or share) input.
  static void carry(CDB_ATOM_NODE* from, CDB_ATOM_NODE* to) {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(from, DB_CARRY_OUT), NETLIST_BUILDER::in(to, DB_CARRY_IN));
  }
  static void share(CDB_ATOM_NODE* from, CDB_ATOM_NODE* to) {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(from, DB_SHARE_OUT), NETLIST_BUILDER::in(to, DB_SHARE_IN));
  }
  // The general form of the two helpers above, for links they cannot make, such as a register
  // output into a carry input or a carry output into a data input.
  static void drive(CDB_ATOM_NODE* source, DB_OUTPUT_PORT_TYPE out, CDB_ATOM_NODE* to, DB_INPUT_PORT_TYPE in) {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, out), NETLIST_BUILDER::in(to, in));
  }
  CHECKED connections(CHAIN const& chain) {
    // The checks print what they post to stdout, so the capture has to surround the call. Google
    // Test allows one stdout capture at a time, so each helper ends its own before it returns.
    testing::internal::CaptureStdout();
    bool const legal = CUT_LCELL_UTIL::carry_chain_connections_are_legal(chain, true);
    return {legal, testing::internal::GetCapturedStdout()};
  }
  CHECKED signals(CHAIN const& chain) {
    testing::internal::CaptureStdout();
    bool const legal = CUT_LCELL_UTIL::arithmetic_legal_carry_chain(chain, true);
    return {legal, testing::internal::GetCapturedStdout()};
  }

  // Members are built in this order and destroyed in reverse, so the device is there before the
  // builder and outlasts it.
  CURRENT_DEVICE device;
  NETLIST_BUILDER b;
};

TEST_F(CarryChain, WalkedFromTheMiddleTheChainRunsFromItsFirstCell) {
  CDB_ATOM_NODE* first = cell("first");
  CDB_ATOM_NODE* middle = cell("middle");
  CDB_ATOM_NODE* last = cell("last");
  carry(first, middle);
  carry(middle, last);
  // The vector goes in already holding the first cell. The expected result has that cell once, so
  // earlier contents must not add to the answer.
  CHAIN chain{first};
  EXPECT_TRUE(CUT_LCELL_UTIL::get_atoms_in_chain(middle, chain));
  EXPECT_EQ(chain, (CHAIN{first, middle, last}));
  for (CDB_ATOM_NODE* atom : chain) EXPECT_TRUE(CUT_LCELL_UTIL::is_atom_part_of_chain(atom));
  // A cell with no carry or share link on either side does not count as part of a chain.
  EXPECT_FALSE(CUT_LCELL_UTIL::is_atom_part_of_chain(cell("alone")));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_atoms_in_chain(nullptr, chain)), "atom");
}

// Two links join the same pair, one carry and one share. The first cell is listed once for each
// link it drives, hence twice, while the second ends the chain and is listed once. Code that
// counts cells from this vector has to allow for the repeats.
TEST_F(CarryChain, SharedArithmeticCellsAppearOncePerLink) {
  CDB_ATOM_NODE* first = cell("first");
  CDB_ATOM_NODE* second = cell("second");
  carry(first, second);
  share(first, second);
  CHAIN chain;
  EXPECT_TRUE(CUT_LCELL_UTIL::get_atoms_in_chain(second, chain));
  EXPECT_EQ(chain, (CHAIN{first, first, second}));
}

TEST_F(CarryChain, LoopsAnswerFalseWhereverTheyClose) {
  CDB_ATOM_NODE* a = cell("a");
  CDB_ATOM_NODE* c = cell("c");
  carry(a, c);
  carry(c, a);
  CHAIN chain;
  // Here the walk comes back to the cell it began at. Just the answer is checked, not what the
  // vector holds afterwards.
  EXPECT_FALSE(CUT_LCELL_UTIL::get_atoms_in_chain(a, chain));

  // start's carry input comes from x, x's from y and y's from x again: a ring that
  // never comes back to the start.
  CDB_ATOM_NODE* start = cell("start");
  CDB_ATOM_NODE* x = cell("x");
  CDB_ATOM_NODE* y = cell("y");
  carry(x, start);
  carry(y, x);
  // This closes the ring: the carry output of x now drives both start and y. A walk that compared
  // each cell with its starting point alone would go round x and y for ever.
  drive(x, DB_CARRY_OUT, y, DB_CARRY_IN);
  EXPECT_FALSE(CUT_LCELL_UTIL::get_atoms_in_chain(start, chain));
  // Even with the answer false, the cells met are left in chain order, each once: back from start
  // to x, then y, whose source x has been seen already.
  EXPECT_EQ(chain, (CHAIN{y, x, start}));
}

TEST_F(CarryChain, LinksFromAndToRegistersAreLegal) {
  CDB_ATOM_NODE* reg_in = b.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "reg_in");
  CDB_ATOM_NODE* reg_out = b.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "reg_out");
  CDB_ATOM_NODE* a = cell("a");
  drive(reg_in, DB_REG_OUT, a, DB_CARRY_IN);
  drive(a, DB_CARRY_OUT, reg_out, DB_DATA_IN);
  // Just the logic cell is listed. The registers are the ends of its links, so the check must look
  // at neighbours outside the vector.
  CHECKED const checked = connections({a});
  EXPECT_TRUE(checked.legal);
  EXPECT_EQ(checked.posted, "");
  // An empty chain has no link to break a rule and is legal.
  EXPECT_TRUE(connections({}).legal);
}

TEST_F(CarryChain, AnInverterOnTheCarryInputIsNamedAsSuch) {
  CDB_ATOM_NODE* inverter = cell("inverter");
  // The table for data a alone is 0xAAAA repeated, so its complement, 0x5555 repeated, outputs the
  // inverse of data a.
  inverter->set_lutmask(CDB_LUTMASK(6, ~CDB_LUTMASK::imask(6, 0).get_value()), false);
  drive(cell("src"), DB_COMB_OUT, inverter, DB_DATA_A);
  CDB_ATOM_NODE* a = cell("a");
  drive(inverter, DB_COMB_OUT, a, DB_CARRY_IN);
  CHECKED const checked = connections({a});
  EXPECT_FALSE(checked.legal);
  // The atom id is given out when the netlist is built, so the expected text has to be put
  // together at run time.
  EXPECT_NE(checked.posted.find("Atom 'a' (atom id: " + std::to_string(a->get_id()) +
                                "): is part of a carry chain and has an invert on the carry in"),
            std::string::npos)
      << checked.posted;
  // The inverter message takes the place of the general one; posting both would report one link
  // twice.
  EXPECT_EQ(checked.posted.find("is not legally connected"), std::string::npos) << checked.posted;
  EXPECT_FALSE(CUT_LCELL_UTIL::carry_chain_atom_legally_connected(a, DEV_FAMILY_WYVREL, false));
}

TEST_F(CarryChain, WrongSourcesAndDestinationsBreakThePortRules) {
  CDB_ATOM_NODE* a = cell("a");
  drive(cell("plain"), DB_COMB_OUT, a, DB_CARRY_IN);
  // Both loads are carry inputs, which are proper destinations, so it is their number that breaks
  // the rule on this output.
  drive(a, DB_CARRY_OUT, cell("x"), DB_CARRY_IN);
  drive(a, DB_CARRY_OUT, cell("y"), DB_CARRY_IN);
  CHECKED const checked = connections({a});
  EXPECT_FALSE(checked.legal);
  for (char const* text : {"Input port cin on atom \"a\", which is a", "is connected to output port combout on atom \"plain\"",
                           "Output port cout on atom \"a\"", "Output port cout is connected to multiple destinations"})
    EXPECT_NE(checked.posted.find(text), std::string::npos) << text << "\n" << checked.posted;

  // With a single destination, the kind of port is what is refused here. A register's data input
  // was accepted above, but a logic cell's data input is not.
  CDB_ATOM_NODE* d = cell("d");
  drive(d, DB_CARRY_OUT, cell("z"), DB_DATA_B);
  CHECKED const wrong_input = connections({d});
  EXPECT_FALSE(wrong_input.legal);
  EXPECT_NE(wrong_input.posted.find("is connected to input port datab on atom \"z\""), std::string::npos)
      << wrong_input.posted;
}

struct SIGNAL_CASE {
  char const* name;
  // The first `shared` inputs of the second cell reuse sources of the first, so a pair has
  // a_inputs + b_inputs - shared different sources: 4 + 4 - 2 = 6 in the first case.
  unsigned a_inputs, b_inputs, shared;
  bool legal;
  char const* posted;  // "" when nothing
};

// Pairs with 6 and 5 different sources pass and one with 8 is refused. The carry link between the
// two cells is not part of the count, since 4 + 4 data inputs give exactly the 8 in the message.
TEST_F(CarryChain, CellsAndPairsHaveTheirSignalLimits) {
  SIGNAL_CASE const cases[] = {
      {"four each, two shared", 4, 4, 2, true, ""},
      {"four each, three shared", 4, 4, 3, true, ""},
      {"four each, none shared", 4, 4, 0, false, "have 8 shared unique input signals"},
      {"five on one cell", 5, 0, 0, false, "has 5 unique input signals"},
  };
  std::vector<CDB_ATOM_NODE*> sources;
  // Eight is the most that a case needs: four for the first cell and, with nothing shared, four
  // more for the second.
  for (int i = 0; i < 8; ++i) sources.push_back(cell(numbered("s", i)));
  constexpr DB_INPUT_PORT_TYPE data[] = {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E};
  for (SIGNAL_CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    CDB_ATOM_NODE* a = cell(std::string("a ") + c.name);
    CDB_ATOM_NODE* bb = cell(std::string("b ") + c.name);
    carry(a, bb);
    // Five inputs of one cell share one source; a pair's shared inputs take b's first sources from a.
    for (unsigned i = 0; i < c.a_inputs; ++i) drive(sources[c.b_inputs ? i : 0], DB_COMB_OUT, a, data[i]);
    // With two shared, inputs 0 and 1 take s0 and s1, and inputs 2 and 3 take s4 and s5. The first
    // cell uses s0 to s3, which makes six sources in all.
    for (unsigned i = 0; i < c.b_inputs; ++i)
      drive(sources[i < c.shared ? i : 4 + i - c.shared], DB_COMB_OUT, bb, data[i]);
    CHECKED const checked = signals({a, bb});
    EXPECT_EQ(checked.legal, c.legal);
    // An empty expected text means that nothing may be posted, which a search would not show,
    // since an empty string is found in any output.
    if (*c.posted) {
      EXPECT_NE(checked.posted.find(c.posted), std::string::npos) << checked.posted;
    } else {
      EXPECT_EQ(checked.posted, "");
    }
  }
}

}  // namespace
