// The Pellor logic-cell check on fixture cells: the carry and share chains, outputs
// and modes, the analysis of unconnected LUT inputs, inversion, and its switches.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "cut_atom_legality_impl.h"
#include "cut_debug_output.h"
#include "lutmask/cdb_lutmask.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

// Matching a fragment leaves message numbers and neighbouring messages out of the comparison;
// tests that care how many errors appear count them separately.
bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

// These texts contain the short name "c", the last part of "top|c". A test that puts its cell at
// another path cannot use them and has to match a fragment without the name.
char const* const NOSHARED_SHAREIN = "Atom \"c\" cannot use sharein port when not in shared arithmetic mode";
char const* const SHAREIN_VCC = "Atom \"c\" cannot have its sharein port set to VCC or inverted";
char const* const DIFFERENT_SOURCES = "Cin and sharein ports of atom \"c\" have different sources";
char const* const MISSING_INPUTS = "Atom \"c\" is dependent on unconnected input ports";
char const* const COUT_SHAREOUT_DEST = "cout and shareout ports of atom \"c\" must feed the same atom";

// A Duskavel logic cell "top|c", a plain source cell and a chain neighbour "prev"
// whose carry and share outputs can feed the cell.
class PellorLcell : public testing::Test {
 protected:
  // Each call creates a new node, so tests with several cells pass a separate path for each one.
  CDB_ATOM_NODE* cell(std::string const& path = "top|c") {
    return m_n.at_path(m_n.top()->create_node(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM), path);
  }
  CDB_ATOM_ITERM* in(DB_INPUT_PORT_TYPE port) { return NETLIST_BUILDER::in(m_cell, port); }
  // Every input driven this way hangs on the one combinational output of m_source. It is never a
  // carry or share output, which the test of the refused carry input depends on.
  void drive(DB_INPUT_PORT_TYPE port) { NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_source, DB_COMB_OUT), in(port)); }
  // Covers the six inputs of a normal LUT. DATAG is left out because driving it outside extended
  // LUT mode is an error of its own.
  void drive_all_data() {
    for (DB_INPUT_PORT_TYPE port : {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E, DB_DATA_F}) drive(port);
  }
  // The output feeds the input port of another cell.
  static void feed(CDB_ATOM_NODE* from, DB_OUTPUT_PORT_TYPE out, CDB_ATOM_NODE* to, DB_INPUT_PORT_TYPE port) {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(from, out), NETLIST_BUILDER::in(to, port));
  }
  // Puts combout in use, which brings in the analysis of its function. The counter keeps the paths
  // of the load cells distinct.
  void load_combout() { feed(m_cell, DB_COMB_OUT, cell("top|load" + std::to_string(++m_loads)), DB_DATA_A); }
  // Six inputs give 2^6 = 64 mask bits, one for each input combination. A failing ASSERT_TRUE
  // leaves only this helper, and the calling test goes on.
  void set_mask(std::uint64_t mask) { ASSERT_TRUE(m_cell->set_lutmask(CDB_LUTMASK(6, mask), false)); }
  std::string check() {
    // The verdict is stored as a side effect, so m_legal describes the latest check() and is to be
    // read before the next one.
    return stdout_of([&] { m_legal = m_impl.check_atom(m_cell, RBCGEN_FLOW_TYPE_MAPPER); });
  }

  NETLIST_BUILDER m_n;
  CDB_ATOM_NODE* m_source = m_n.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "src");
  CDB_ATOM_NODE* m_prev = m_n.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "prev");
  // The helpers in(), drive(), load_combout() and check() work on whatever cell this points to, so
  // assigning a new cell redirects them. It is built from m_n and must stay declared after it.
  CDB_ATOM_NODE* m_cell = cell();
  CUT_ATOM_LEGALITY_VISITOR_CORE m_impl{DEV_FAMILY_DUSKAVEL, boost::none};
  bool m_legal = false;
  int m_loads = 0;
};

TEST_F(PellorLcell, CarryAndShareInputsTiedToGroundPassAndShareInAtVccBreaksThreeRules) {
  in(DB_CARRY_IN)->set_gnd();
  in(DB_SHARE_IN)->set_gnd();
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
  // One change breaks three rules: the cell is not in shared arithmetic mode, sharein may not be
  // VCC, and cin is still at ground and so differs from it.
  in(DB_SHARE_IN)->set_vcc();
  std::string const text = check();
  EXPECT_TRUE(has(text, NOSHARED_SHAREIN)) << text;
  EXPECT_TRUE(has(text, SHAREIN_VCC)) << text;
  EXPECT_TRUE(has(text, DIFFERENT_SOURCES)) << text;
  EXPECT_EQ(occurrences(text, "Error ("), 3) << text;
  EXPECT_FALSE(m_legal);
}

// In shared arithmetic mode the carry and share inputs must be driven alike.
TEST_F(PellorLcell, CarryAndShareInputsMustBeDrivenAlike) {
  struct CASE {
    char const* what;
    bool cin_driven;
    bool sharein_vcc;
    bool alike;
  };
  // A driven cin is reported as differing from a sharein at GND but not from one at VCC, so
  // "alike" is not plain equality of the two connections.
  for (CASE const& c : {CASE{"both tied to VCC", false, true, true}, CASE{"cin driven, sharein GND", true, false, false},
                        CASE{"cin driven, sharein VCC", true, true, false}}) {
    // A new cell for each case keeps connections from carrying over. Its name changes with the
    // counter, so the check below matches text without the name.
    m_cell = cell("top|c" + std::to_string(++m_loads));
    // Shared arithmetic mode takes away the complaint about using sharein outside it, as in the
    // test of the chain neighbour.
    m_cell->set_bit(CDB_ATOM_BITS_SHARED_ARITH);
    if (c.cin_driven) {
      feed(m_prev, DB_CARRY_OUT, m_cell, DB_CARRY_IN);
    } else {
      in(DB_CARRY_IN)->set_vcc();
    }
    c.sharein_vcc ? in(DB_SHARE_IN)->set_vcc() : in(DB_SHARE_IN)->set_gnd();
    std::string const text = check();
    // Only the sources rule is judged here; whatever else a case may print is ignored.
    EXPECT_EQ(has(text, "have different sources"), !c.alike) << c.what << ": " << text;
  }
}

TEST_F(PellorLcell, ShareInputsFromTheChainNeighbourPass) {
  m_cell->set_bit(CDB_ATOM_BITS_SHARED_ARITH);
  // Both chain inputs come from the same neighbour, each from its matching output, which is the
  // arrangement that passes without any message.
  feed(m_prev, DB_CARRY_OUT, m_cell, DB_CARRY_IN);
  feed(m_prev, DB_SHARE_OUT, m_cell, DB_SHARE_IN);
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
}

TEST_F(PellorLcell, CarryInputFromANonCarryOutputIsRefused) {
  drive(DB_CARRY_IN);
  CUT_DEBUG_OUTPUT const debug;
  std::string const text = check();
  EXPECT_TRUE(has(text, "Cin is fed pos by a non const src which is not COUT")) << text;
  EXPECT_TRUE(has(text, "Atom \"c\" uses improperly connected cin port")) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(PellorLcell, ADataInputTiedToGroundCannotBeInverted) {
  // Ground on a data input is reported as an inversion, and it is the only error this otherwise
  // idle cell gets.
  in(DB_DATA_B)->set_gnd();
  std::string const text = check();
  EXPECT_TRUE(has(text, "Input port datab of atom \"c\" cannot be inverted")) << text;
  EXPECT_EQ(occurrences(text, "Error ("), 1) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(PellorLcell, AMaskDependingOnAnUnconnectedInputIsReported) {
  load_combout();
  // The mask for input 0 is the function that equals DATAA. A is the lowest bit of the mask index,
  // so every odd bit is set and the mask reads AAAA... in hex. No data input is connected, so A is
  // missing.
  set_mask(CDB_LUTMASK::imask(6, 0).get_value());
  CUT_DEBUG_OUTPUT const debug;
  std::string const text = check();
  EXPECT_TRUE(has(text, "Atom has combout connected, no data A, mask AAAAAAAAAAAAAAAA")) << text;
  EXPECT_TRUE(has(text, MISSING_INPUTS)) << text;
  // The debug line with the reason has to come before the error it explains.
  EXPECT_LT(text.find("no data A"), text.find(MISSING_INPUTS)) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(PellorLcell, ACellThatBrokeAnEarlierRuleGetsNoDependencyAnalysis) {
  load_combout();
  set_mask(CDB_LUTMASK::imask(6, 0).get_value());
  drive(DB_DATA_G);  // outside extended LUT mode
  // With debug output on, the missing "no data A" line shows that the analysis did not run, and
  // not merely that its text was suppressed.
  CUT_DEBUG_OUTPUT const debug;
  std::string const text = check();
  EXPECT_TRUE(has(text, "Atom \"c\" cannot use datag port when in a non-extended LUT mode")) << text;
  EXPECT_FALSE(has(text, "no data A")) << text;
  EXPECT_FALSE(has(text, MISSING_INPUTS)) << text;
}

// DATAF tied to a constant selects the half of the function whose DATAE use counts.
TEST_F(PellorLcell, AnUnconnectedDataEIsJudgedOnTheHalfThatATiedDataFSelects) {
  load_combout();
  // The function equal to E is FFFF0000FFFF0000. Clearing the upper half leaves 00000000FFFF0000,
  // which depends on E only while F, the highest index bit, is 0.
  std::uint64_t const e_in_low_half = CDB_LUTMASK::imask(6, 4).get_value() & 0x00000000FFFFFFFFull;
  set_mask(e_in_low_half);
  // A to D are connected so that E is the only open input the verdict can turn on.
  for (DB_INPUT_PORT_TYPE port : {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D}) drive(port);
  CUT_DEBUG_OUTPUT const debug;
  // F at 1 selects the upper half, which is all zeros, so E has no influence and may stay
  // unconnected.
  in(DB_DATA_F)->set_vcc();
  std::string const vcc = check();
  EXPECT_FALSE(has(vcc, MISSING_INPUTS)) << vcc;
  EXPECT_TRUE(m_legal);
  in(DB_DATA_F)->set_gnd();  // also gets the inversion error, after the analysis
  std::string const gnd = check();
  EXPECT_TRUE(has(gnd, "Atom has combout connected, no data E, data F stuck at logical GND, mask 00000000FFFF0000"))
      << gnd;
  EXPECT_TRUE(has(gnd, MISSING_INPUTS)) << gnd;
}

TEST_F(PellorLcell, ArithmeticAndShareFunctionsAreCheckedForTheirInputs) {
  feed(m_cell, DB_SUM_OUT, cell("top|sink"), DB_DATA_A);
  // The mask is FF00 in each group of 16 bits. A is driven but does not matter, and the undriven B
  // and C do not matter either, which leaves D as the missing input.
  set_mask(CDB_LUTMASK::imask(6, 3).get_value());  // depends on D in every quarter
  drive(DB_DATA_A);
  CUT_DEBUG_OUTPUT const debug;
  std::string const text = check();
  // F0 is the lowest 16 bits of the mask, printed as a 64-bit value, hence the leading zeros.
  EXPECT_TRUE(has(text, "Atom has sumout or cout connected, no data D, F0 mask 000000000000FF00")) << text;
  EXPECT_FALSE(has(text, "no data D, no sharein")) << "F2 has no data D: " << text;
  EXPECT_TRUE(has(text, MISSING_INPUTS)) << text;
}

TEST_F(PellorLcell, CarryAndShareOutputsMustFeedTheSameCell) {
  CDB_ATOM_NODE* next = cell("top|next");
  CDB_ATOM_NODE* other = cell("top|other");
  // Shareout alone already breaks the rule: an unconnected cout does not count as feeding the same
  // cell.
  feed(m_cell, DB_SHARE_OUT, other, DB_SHARE_IN);
  std::string const without_cout = check();
  EXPECT_TRUE(has(without_cout, COUT_SHAREOUT_DEST)) << without_cout;
  EXPECT_FALSE(m_legal);
  // Now both outputs are connected, but to different cells, and the same message is expected.
  feed(m_cell, DB_CARRY_OUT, next, DB_CARRY_IN);
  std::string const apart = check();
  EXPECT_TRUE(has(apart, COUT_SHAREOUT_DEST)) << apart;
}

TEST_F(PellorLcell, ChainOutputsMustFeedOneChainInput) {
  CDB_ATOM_NODE* next = cell("top|next");
  feed(m_cell, DB_CARRY_OUT, next, DB_DATA_A);
  // Both loads sit on one cell, yet they count as two input ports; neither is a cin, so both
  // messages appear.
  feed(m_cell, DB_CARRY_OUT, next, DB_DATA_B);
  std::string const text = check();
  EXPECT_TRUE(has(text, "Atom \"c\" has a cout port that feeds another atom's input port that is not a cin port")) << text;
  EXPECT_TRUE(has(text, "Atom \"c\" has a cout port that feeds more than one input port")) << text;
}

TEST_F(PellorLcell, ExtendedLutModeNeedsEveryInputAndSkipsTheDependencyAnalysis) {
  m_cell->set_bit(CDB_ATOM_BITS_EXTENDED_LUT);
  load_combout();
  set_mask(CDB_LUTMASK::imask(6, 2).get_value());
  // Everything except DATAC is driven, and the mask is exactly the function of C. The dependency
  // analysis would have something to report if it ran in this mode.
  for (DB_INPUT_PORT_TYPE port : {DB_DATA_A, DB_DATA_B, DB_DATA_D, DB_DATA_E, DB_DATA_F, DB_DATA_G}) drive(port);
  CUT_DEBUG_OUTPUT const debug;
  std::string const text = check();
  EXPECT_TRUE(has(text, "Atom \"c\" must use all LUT input ports when in extended LUT mode")) << text;
  EXPECT_FALSE(has(text, "no data C")) << text;
  EXPECT_FALSE(has(text, MISSING_INPUTS)) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(PellorLcell, OutputsAndModesThatDoNotGoTogether) {
  load_combout();
  feed(m_cell, DB_SUM_OUT, cell("top|sink"), DB_DATA_A);
  // Driving all six inputs rules out missing ones but puts DATAE in use, which the arithmetic mode
  // brought in by sumout forbids.
  drive_all_data();
  std::string const text = check();
  EXPECT_TRUE(has(text, "Atom \"c\" cannot use its sumout port and its combout port at the same time")) << text;
  EXPECT_TRUE(has(text, "Atom \"c\" cannot use datae port when in arithmetic mode")) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(PellorLcell, TheSelfTestRunsForEveryCellWhileTheSkipSwitchStopsTheRules) {
  CFG_TEST_VALUE const run_test("cut_run_lcell_util_test", "on");
  CFG_TEST_VALUE const skip("cut_skip_pellor_lcell_check", "on");
  CFG_TEST_VALUE const logic_type("cut_lcell_util_test_logic_type", "on");
  CUT_DEBUG_OUTPUT const debug;
  // A data input at ground normally gives an inversion error, so the absence of errors below
  // proves that the skip switch works.
  in(DB_DATA_A)->set_gnd();
  load_combout();
  std::string const first = check();
  EXPECT_TRUE(has(first, "CUT_LCELL_UTIL Test:")) << first;
  EXPECT_FALSE(has(first, "Error (")) << first;
  EXPECT_TRUE(m_legal);
  // The same checker object sees a second cell, which shows that the self-test is not limited to
  // the first one. The load is added after the switch because it goes to the current m_cell.
  m_cell = cell("top|second");
  load_combout();
  EXPECT_TRUE(has(check(), "CUT_LCELL_UTIL Test:"));
}

TEST_F(PellorLcell, TheDebugSwitchNamesTheCellAndTheDuskavelSwitchTurnsTheCheckOff) {
  // This input would be refused by the rules, which makes the empty output at the end of the test
  // meaningful.
  in(DB_DATA_A)->set_gnd();
  {
    // The inner block ends the debug settings before the second half, where no output at all is
    // allowed.
    CFG_TEST_VALUE const show("cut_show_pellor_lcell_legality_debug", "on");
    CUT_DEBUG_OUTPUT const debug;
    EXPECT_TRUE(has(check(), "Now doing CUT atom legality check for Pellor lcell_comb. Atom ID = " +
                                 std::to_string(m_cell->get_id())));
  }
  CFG_TEST_VALUE const dont_run("cut_dont_run_vv_lcell_check", "on");
  // The grounded input is still there, yet nothing is printed and the cell passes: the whole check
  // is off.
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
}

}  // namespace
