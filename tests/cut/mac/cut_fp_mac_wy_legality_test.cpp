// The second family's floating-point DSP rule book: every rule runs and posts its own
// message, whatever the don't-post flag; warnings leave the atom legal.
#include <gtest/gtest.h>

#include <string>

#include "cfg_test_value.h"
#include "cut_fp_mac_wy_util_sys.h"
#include "fp_mac_fixture.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace {

using fp_mac_fixture::FP_MAC_NETLIST;

// Runs the whole rule book on one atom per check and compares everything it prints with the exact
// expected text, along with its legal or illegal answer. Most tests start from netlist.clean,
// which gives an atom that posts nothing, and then break a single rule, so any extra message also
// fails the comparison. Inputs are driven by terms of netlist.driver() where a rule must see real
// logic rather than a constant.
class CutFpMacWyLegality : public testing::Test {
 protected:
  // The rule book's output for the atom, with its answer.
  std::string book(CDB_ATOM_NODE const* atom, bool expected, CUT_FP_MAC_WY_UTIL const* checker = nullptr) {
    // The answer is checked inside the capture, so one is_legal call yields both the verdict and
    // the text. Without a checker the fixture's util is used.
    return stdout_of([&] { EXPECT_EQ((checker ? *checker : util).is_legal(atom), expected); });
  }

  // The don't-post flag is off here; a quiet counterpart is passed to book() where the flag
  // matters.
  CUT_FP_MAC_WY_UTIL util{false};
  FP_MAC_NETLIST netlist{CDB_ATOM_WYVREL_FP_MAC_ENUM};
};

TEST_F(CutFpMacWyLegality, CleanAtomsOfEveryModeAreLegal) {
  struct CASE {
    CDB_MAC_MODE_ENUM mode;
    bool chain_in;
  };
  for (CASE const c :
       {CASE{CDB_MAC_MODE_SP_MULT, false}, CASE{CDB_MAC_MODE_SP_ADD, false}, CASE{CDB_MAC_MODE_SP_MULT_ADD, true},
        CASE{CDB_MAC_MODE_SP_VECTOR1, false}, CASE{CDB_MAC_MODE_SP_VECTOR2, true}}) {
    // The atoms share one netlist, so the mode number is added to give each its own name.
    CDB_ATOM_NODE* atom = netlist.clean(numbered("fp", c.mode), c.mode, c.chain_in);
    EXPECT_EQ(book(atom, true), "") << "mode " << c.mode;
  }
  CDB_ATOM_NODE* accumulating = netlist.clean("acc", CDB_MAC_MODE_SP_MULT_ACC);
  // Accumulation needs a registered output, so this atom gets an output clock, a driven clock pin
  // 0 and a grounded clear before it can pass.
  FP_MAC_NETLIST::set_clocks(accumulating, {CGA_ENUM_OUTPUT_CLOCK}, CDB_MAC_CLK_0);
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(netlist.driver(), DB_OPORT_RESULTA),
                           NETLIST_BUILDER::in(accumulating, DB_CLOCK, 0));
  NETLIST_BUILDER::in(accumulating, DB_IPORT_CLEAR, 1)->set_gnd();
  EXPECT_EQ(book(accumulating, true), "");
  // Only the output clock is taken away. The clock pin stays driven, and the exact text shows that
  // this adds no message of its own.
  FP_MAC_NETLIST::set_clocks(accumulating, {CGA_ENUM_OUTPUT_CLOCK}, CDB_MAC_CLK_NONE);
  EXPECT_EQ(book(accumulating, false),
            "Error (16362): You set the operation mode set to \"sp_mult_acc\" for DSP block WYSIWYG primitive \"acc\" "
            "which requires the output register to be registered. Select a clock source for the output register.\n");
}

TEST_F(CutFpMacWyLegality, AClearDrivenByLogicNeedsAClearType) {
  CDB_ATOM_NODE* atom = netlist.clean("fp", CDB_MAC_MODE_SP_MULT);
  // The output register and its clock are set up properly so that the clear rule is the only one
  // left to fire.
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_OUTPUT_CLOCK}, CDB_MAC_CLK_0);
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(netlist.driver(), DB_OPORT_RESULTA),
                           NETLIST_BUILDER::in(atom, DB_CLOCK, 0));
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(netlist.driver(), DB_OPORT_RESULTA, 1),
                           NETLIST_BUILDER::in(atom, DB_IPORT_CLEAR, 1));
  // The grounded clr[0] is not reported; the message names only clr[1], which logic drives.
  NETLIST_BUILDER::in(atom, DB_IPORT_CLEAR, 0)->set_gnd();
  EXPECT_EQ(book(atom, false),
            "Error (16361): DSP block WYSIWYG primitive \"fp\" has clear port \"clr[1]\" connected, but you did not "
            "specify the clear type -- parameter \"clear_type\" set to \"none\". Set the clear_type parameter to "
            "either 'aclr' or 'sclr' depending on your design requirements.\n");
}

TEST_F(CutFpMacWyLegality, TheDontPostFlagDoesNotSilenceTheBook) {
  CUT_FP_MAC_WY_UTIL const quiet(true);
  CDB_ATOM_NODE* atom = netlist.clean("fp", CDB_MAC_MODE_SP_ADD);
  // SP_ADD does not allow this register to be clocked, which gives exactly one error to compare
  // between the two checkers.
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_ACCUM_PIPELINE_CLOCK}, CDB_MAC_CLK_0);
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(netlist.driver(), DB_OPORT_RESULTA),
                           NETLIST_BUILDER::in(atom, DB_CLOCK, 0));
  NETLIST_BUILDER::in(atom, DB_IPORT_CLEAR, 1)->set_gnd();
  std::string const error =
      "Error (19300): DSP WYSIWYG primitive \"fp\" has clock setting \"accum_pipeline_clock\" that is not set to "
      "\"none\".\n";
  // Both checkers must give the same text and the same answer, so the flag changes neither.
  EXPECT_EQ(book(atom, false), error);
  EXPECT_EQ(book(atom, false, &quiet), error);
}

TEST_F(CutFpMacWyLegality, ANarrowResultWithoutChainOutOnlyWarns) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_MULT);
  netlist.inputs(atom, DB_IPORT_AY, 32);
  netlist.inputs(atom, DB_IPORT_AZ, 32);
  // Only 24 of the 32 result bits exist. The atom must still be legal while the output is not
  // empty, so a caller cannot judge legality by whether something was printed.
  netlist.results(atom, 24);
  EXPECT_EQ(book(atom, true),
            "Warning (19205): DSP block WYSIWYG primitive \"fp\" has incorrect RESULTA port connection -- port must be "
            "32-bit wide but 24 bits are connected\n");
}

// Each case wires CHAINOUT of block a in its own way and checks a alone. A legal chain joins all
// 32 bits to the same bit positions of a single other block.
TEST_F(CutFpMacWyLegality, ChainRules) {
  struct CASE {
    char const* what;
    // A plain function pointer is enough because the lambdas capture nothing; everything they need
    // comes in as arguments.
    void (*wire)(FP_MAC_NETLIST&, CDB_ATOM_NODE* atom, CDB_ATOM_NODE* next, CDB_ATOM_NODE* other);
    // Doubles as the verdict: an empty text means the atom must be legal.
    std::string expected;
  };
  std::string const invalid_chain_out =
      "Error (16012): DSP block WYSIWYG primitive \"a\" has CHAINOUT port with invalid connection. The output from "
      "this port must reach another DSP block and fully connected. Circular connection is not allowed\n";
  CASE const cases[] = {
      {"a full chain",
       [](FP_MAC_NETLIST&, CDB_ATOM_NODE* a, CDB_ATOM_NODE* b, CDB_ATOM_NODE*) { FP_MAC_NETLIST::chain(a, b, 0, 32); },
       ""},
      {"two blocks fed",
       [](FP_MAC_NETLIST&, CDB_ATOM_NODE* a, CDB_ATOM_NODE* b, CDB_ATOM_NODE* c) {
         // Both links are complete, yet feeding two blocks breaks two rules. Both errors are
         // expected, in this order, so the first must not stop the book.
         FP_MAC_NETLIST::chain(a, b, 0, 32);
         FP_MAC_NETLIST::chain(a, c, 0, 32);
       },
       invalid_chain_out + "Error (17896): Port CHAINOUT for DSP block WYSIWYG primitive \"a\" must only drive one "
                           "port. \n"},
      {"bits shifted by one",
       [](FP_MAC_NETLIST&, CDB_ATOM_NODE* a, CDB_ATOM_NODE* b, CDB_ATOM_NODE*) {
         // All 32 bits are connected, but bit 0 goes to bit 1 and bit 31 to bit 32, so counting
         // connections alone would not catch this case.
         for (unsigned short bit = 0; bit < 32; ++bit) {
           NETLIST_BUILDER::connect(NETLIST_BUILDER::out(a, DB_OPORT_CHAINOUT, bit),
                                    NETLIST_BUILDER::in(b, DB_IPORT_CHAININ, static_cast<unsigned short>(bit + 1)));
         }
       },
       invalid_chain_out},
      {"half the bits",
       [](FP_MAC_NETLIST&, CDB_ATOM_NODE* a, CDB_ATOM_NODE* b, CDB_ATOM_NODE*) { FP_MAC_NETLIST::chain(a, b, 0, 16); },
       invalid_chain_out},
  };
  for (CASE const& c : cases) {
    // A new netlist per case keeps one case's wiring out of the next and lets the names be reused;
    // the expected texts rely on the name "a".
    FP_MAC_NETLIST chains{CDB_ATOM_WYVREL_FP_MAC_ENUM};
    CDB_ATOM_NODE* a = chains.clean("a", CDB_MAC_MODE_SP_MULT);
    CDB_ATOM_NODE* b = chains.clean("b", CDB_MAC_MODE_SP_MULT_ADD, false);
    CDB_ATOM_NODE* other = chains.clean("c", CDB_MAC_MODE_SP_MULT_ADD, false);
    c.wire(chains, a, b, other);
    EXPECT_EQ(book(a, c.expected.empty()), c.expected) << c.what;
  }
}

TEST_F(CutFpMacWyLegality, ChainInWithoutTheParameter) {
  CDB_ATOM_NODE* atom = netlist.clean("fp", CDB_MAC_MODE_SP_MULT_ADD);
  CDB_ATOM_ITERM* chain_in = NETLIST_BUILDER::in(atom, DB_IPORT_CHAININ);
  // A grounded CHAININ does not count as connected, so it passes with use_chainin off. Driving the
  // same term from logic below is what breaks the rule.
  chain_in->set_gnd();
  EXPECT_EQ(book(atom, true), "");
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(netlist.driver(), DB_OPORT_RESULTA), chain_in);
  EXPECT_EQ(book(atom, false),
            "Error (17857): Port(s) CHAININ for DSP block WYSIWYG primitive \"fp\" should not be connected when "
            "parameter use_chainin is set to \"false\". Make sure the parameter is set correctly or disconnect the "
            "violating port.\n");
}

TEST_F(CutFpMacWyLegality, ModeParametersAllFire) {
  CDB_ATOM_NODE* atom = netlist.clean("fp", CDB_MAC_MODE_SP_MULT);
  EXPECT_TRUE(cut_get_cga()->set_bool_data(atom, CGA_BOOL_USE_CHAININ, true));
  EXPECT_TRUE(cut_get_cga()->set_bool_data(atom, CGA_BOOL_ADDER_SUBTRACT, true));
  // Searched rather than compared whole: the test needs only these two messages and their order.
  std::string const output = book(atom, false);
  std::size_t const chain_in = output.find("parameter \"use_chainin\" set to \"true\" for operation mode \"sp_mult\"");
  std::size_t const subtract =
      output.find("parameter \"adder_subtract\" set to \"true\" for operation mode \"sp_mult\"");
  // These must stop the test on failure. npos is the largest size_t, so a missing second message
  // would otherwise satisfy the order check below.
  ASSERT_NE(chain_in, std::string::npos) << output;
  ASSERT_NE(subtract, std::string::npos) << output;
  EXPECT_LT(chain_in, subtract);
}

TEST_F(CutFpMacWyLegality, DfxPortsUnlessEnabled) {
  CDB_ATOM_NODE* atom = netlist.clean("fp", CDB_MAC_MODE_SP_MULT);
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(netlist.driver(), DB_OPORT_RESULTA),
                           NETLIST_BUILDER::in(atom, DB_IPORT_DFXMISRENA));
  EXPECT_EQ(book(atom, false),
            "Error (18710): DSP block WYSIWYG primitive \"fp\" has internal use-only port DFXMISRENA connected. "
            "Please disconnect this port.\n");
  // The atom and its wiring are unchanged; only this setting turns the same connection from an
  // error into a legal one.
  CFG_TEST_VALUE const dfx("cut_enable_mac_dfx_ports", "on");
  EXPECT_EQ(book(atom, true), "");
}

}  // namespace
