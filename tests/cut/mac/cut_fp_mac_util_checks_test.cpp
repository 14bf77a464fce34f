// The floating-point DSP block's reusable legality checks: what each posts and answers,
// and the error routine that with the don't-post flag only writes a debug line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cut_debug_output.h"
#include "cut_msgs.h"
#include "fp_mac_fixture.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"

namespace {

using fp_mac_fixture::FP_MAC_NETLIST;
using fp_mac_fixture::TEST_FP_MAC_UTIL;

// Fixture for calling each reusable check directly on a small netlist. Tests build a block, add or
// tie input terms, set clock parameters or wire chains, then compare a check's answer together
// with its exact output. Some findings only warn and leave the answer true, others post an error
// and make it false. The derived chain fixture adds neighbouring blocks for the chain tests, and
// the last test repeats some checks with posting turned off.
class CutFpMacChecks : public testing::Test {
 protected:
  // What the check prints, with its answer.
  template <class CHECK>
  std::string output_of(bool expected, CHECK check) {
    // The check runs inside the capture, so its answer is tested while its messages are collected,
    // and an empty string means that it printed nothing.
    return stdout_of([&] { EXPECT_EQ(check(), expected); });
  }

  // Built without the don't-post flag, so errors are printed in full; the last test builds its own
  // quiet utility.
  TEST_FP_MAC_UTIL util;
  FP_MAC_NETLIST netlist;
};

TEST_F(CutFpMacChecks, FullInputCountsTermsConnectedOrNot) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_MULT);
  netlist.inputs(atom, DB_IPORT_AY, 24);
  EXPECT_EQ(output_of(false, [&] { return util.full_input_legality(atom, DB_IPORT_AY, 32); }),
            "Error (15896): DSP block WYSIWYG primitive \"fp\" has incorrect port connection for AY  -- port must be "
            "\"32\" width where \"24\" is detected\n");
  // The second call brings the port to 32 terms but leaves the added ones unconnected. The check
  // passes because it counts existing terms, not drivers.
  netlist.inputs(atom, DB_IPORT_AZ, 20);
  netlist.inputs(atom, DB_IPORT_AZ, 32, false);
  EXPECT_EQ(output_of(true, [&] { return util.full_input_legality(atom, DB_IPORT_AZ, 32); }), "");
}

TEST_F(CutFpMacChecks, UnusedInputNamesTheMode) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_MULT);
  // Terms that exist but have neither a driver nor a constant still count as unused.
  netlist.inputs(atom, DB_IPORT_AX, 4, false);
  EXPECT_EQ(output_of(true, [&] { return util.unconnect_input_legality(atom, DB_IPORT_AX, 32); }), "");
  // A ground tie counts as a connection here, so grounding one bit of an unused port is an error.
  atom->get_input_term_by_type(DB_IPORT_AX, 3)->set_gnd();
  EXPECT_EQ(output_of(false, [&] { return util.unconnect_input_legality(atom, DB_IPORT_AX, 32); }),
            "Error (16014): DSP block WYSIWYG primitive \"fp\" has connected port AX which is invalid for "
            "\"sp_mult\" operation mode\n");
  // The width limits which bits are looked at: with 3, bits 0 to 2 are checked and the grounded
  // bit 3 is not seen.
  EXPECT_EQ(output_of(true, [&] { return util.unconnect_input_legality(atom, DB_IPORT_AX, 3); }), "");
}

// The same input is taken through its states in turn: absent, present but untied, grounded, tied
// high, and driven. Only the absent and the grounded input pass.
TEST_F(CutFpMacChecks, AccumulateInputMustBeAbsentOrTiedToGround) {
  std::string const error =
      "Error (16013): The accumulate port should not be connected for DSP block WYSIWYG primitive \"fp\" in the "
      "current operation mode\n";
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_MULT);
  EXPECT_EQ(output_of(true, [&] { return util.acc_port_must_gnd_legality(atom, DB_IPORT_ACCUMULATE); }), "");
  // Fetching the term creates it, which alone changes the answer from true to false until it is
  // grounded.
  CDB_ATOM_ITERM* accumulate = NETLIST_BUILDER::in(atom, DB_IPORT_ACCUMULATE);
  EXPECT_EQ(output_of(false, [&] { return util.acc_port_must_gnd_legality(atom, DB_IPORT_ACCUMULATE); }), error)
      << "unconnected without a ground tie";
  accumulate->set_gnd();
  EXPECT_EQ(output_of(true, [&] { return util.acc_port_must_gnd_legality(atom, DB_IPORT_ACCUMULATE); }), "");
  accumulate->set_vcc();
  EXPECT_EQ(output_of(false, [&] { return util.acc_port_must_gnd_legality(atom, DB_IPORT_ACCUMULATE); }), error);
  accumulate->set_gnd();
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(netlist.driver(), DB_OPORT_RESULTA), accumulate);
  EXPECT_EQ(output_of(false, [&] { return util.acc_port_must_gnd_legality(atom, DB_IPORT_ACCUMULATE); }), error)
      << "driven by ground logic";
}

// A missing connection is an error, while a constant one only warns. Clock and enable are judged
// separately, so one call can give a warning for one and an error for the other.
TEST_F(CutFpMacChecks, UsedClockNeedsItsClockAndEnableConnected) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_MULT);
  NETLIST_BUILDER::in(atom, DB_CLOCK, 1)->set_vcc();
  EXPECT_EQ(output_of(false, [&] { return util.register_ports_legality(atom, DB_CLOCK, DB_IPORT_8, 1); }),
            "Warning (15355): WYSIWYG primitive \"fp\" has clock port CLK[1] that is driven by VCC or GND\n"
            "Error (15360): DSP block WYSIWYG primitive \"fp\" has unconnected port ENA[1] -- port must be connected "
            "because corresponding register is used\n");
  // The enable is now connected, if only to ground, so its error becomes a warning and the check
  // passes.
  NETLIST_BUILDER::in(atom, DB_IPORT_8, 1)->set_gnd();
  EXPECT_EQ(output_of(true, [&] { return util.register_ports_legality(atom, DB_CLOCK, DB_IPORT_8, 1); }),
            "Warning (15355): WYSIWYG primitive \"fp\" has clock port CLK[1] that is driven by VCC or GND\n"
            "Warning (15357): WYSIWYG primitive \"fp\" has clock enable port ENA[1] that is driven by GND\n");
  // Nothing is connected at index 0, and both errors appear: a missing clock does not stop the
  // enable from being checked.
  EXPECT_EQ(output_of(false, [&] { return util.register_ports_legality(atom, DB_CLOCK, DB_IPORT_8, 0); }),
            "Error (15360): DSP block WYSIWYG primitive \"fp\" has unconnected port CLK[0] -- port must be connected "
            "because corresponding register is used\n"
            "Error (15360): DSP block WYSIWYG primitive \"fp\" has unconnected port ENA[0] -- port must be connected "
            "because corresponding register is used\n");
}

TEST_F(CutFpMacChecks, UsedClearMustBeConnected) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_MULT);
  EXPECT_EQ(output_of(false, [&] { return util.register_aclr_legality(atom, DB_IPORT_CLEAR, 1); }),
            "Error (15360): DSP block WYSIWYG primitive \"fp\" has unconnected port CLR[1] -- port must be connected "
            "because corresponding register is used\n");
  // A clear tied high counts as connected, so the check passes with a warning.
  NETLIST_BUILDER::in(atom, DB_IPORT_CLEAR, 1)->set_vcc();
  EXPECT_EQ(output_of(true, [&] { return util.register_aclr_legality(atom, DB_IPORT_CLEAR, 1); }),
            "Warning (15356): WYSIWYG primitive \"fp\" has clear port CLR[1] that is driven by VCC\n");
}

TEST_F(CutFpMacChecks, SameClockSetting) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_VECTOR2);
  struct CASE {
    int first, second;
    bool allow_unused, legal;
  };
  // Zero stands for an unused register. Equal values pass whatever the flag, including 0 and 0; 2
  // and 3 fail even with allow_unused; 2 and 0 pass only when allow_unused is true.
  for (CASE const& c : {CASE{2, 3, true, false}, CASE{2, 0, true, true}, CASE{2, 0, false, false},
                        CASE{0, 0, false, true}, CASE{3, 3, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.allow_unused);
    // The rows share one block, so both parameters are set again each time and nothing carries
    // over from the row before.
    FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_AX_CLOCK}, c.first);
    FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_AZ_CLOCK}, c.second);
    std::string const output = output_of(c.legal, [&] {
      return util.same_clock_setting_legality(atom, CGA_ENUM_AX_CLOCK, CGA_ENUM_AZ_CLOCK, c.allow_unused);
    });
    EXPECT_EQ(output, c.legal ? ""
                              : "Error (16015): DSP block WYSIWYG primitive \"fp\" clock settings for \"ax_clock\" "
                                "and \"az_clock\" must use the same clock value\n");
  }
}

// This check gives no verdict to test: a register left in use produces a warning but cannot make
// the block illegal.
TEST_F(CutFpMacChecks, ARegisterThatMustBeUnusedOnlyWarns) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_ADD);
  EXPECT_EQ(stdout_of([&] { util.unregister_clock_legality(atom, CGA_ENUM_AZ_CLOCK); }), "");
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_AZ_CLOCK}, CDB_MAC_CLK_0);
  EXPECT_EQ(stdout_of([&] { util.unregister_clock_legality(atom, CGA_ENUM_AZ_CLOCK); }),
            "Warning (16018): DSP WYSIWYG primitive \"fp\" has clock setting \"az_clock\" that is not set to "
            "\"NONE\".\n");
}

// Fixture for the chain connection check, with one block under test, one to receive its chain-out
// and one to drive its chain-in. Tests wire only the links they need, and chain-in is checked only
// on request.
class CutFpMacChain : public CutFpMacChecks {
 protected:
  // The default leaves the chain-in unchecked, so tests about the chain-out need not wire up a
  // driver for the input side.
  bool check(bool check_chain_in = false) {
    return util.chain_connection_legality(atom, DB_IPORT_CHAININ, DB_OPORT_CHAINOUT, 32, check_chain_in);
  }
  std::string const chainout_error =
      "Error (16012): DSP block WYSIWYG primitive \"fp\" has CHAINOUT port with invalid connection. The output "
      "from this port must reach another DSP block and fully connected. Circular connection is not allowed\n";
  std::string const chainin_error =
      "Error (15937): DSP block WYSIWYG primitive \"fp\" has CHAININ port with invalid connection. The input to "
      "this port must come from another DSP block and fully connected.\n";
  // These initializers use the netlist of the base class, which is built before any member of this
  // class.
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_MULT_ADD, true);
  CDB_ATOM_NODE* next = netlist.fp_mac("next", CDB_MAC_MODE_SP_MULT_ADD, true);
  CDB_ATOM_NODE* previous = netlist.fp_mac("previous", CDB_MAC_MODE_SP_MULT_ADD);
};

TEST_F(CutFpMacChain, AFullChainToOneBlockPasses) {
  FP_MAC_NETLIST::chain(atom, next, 0, 32);
  FP_MAC_NETLIST::chain(previous, atom, 0, 32);
  EXPECT_EQ(output_of(true, [&] { return check(true); }), "");
  // A width of zero leaves no bits to check, so the call passes even with the chain-in check
  // requested.
  EXPECT_EQ(output_of(true, [&] { return util.chain_connection_legality(atom, DB_IPORT_CHAININ, DB_OPORT_CHAINOUT,
                                                                         0, true); }),
            "");
}

TEST_F(CutFpMacChain, PartOfTheChainOutReachingTheNextBlockFails) {
  // Only 8 of the 32 bits reach the next block. The output term added below exists, but without a
  // fan-out it does not count as reaching anything.
  FP_MAC_NETLIST::chain(atom, next, 0, 8);
  NETLIST_BUILDER::out(atom, DB_OPORT_CHAINOUT, 20);  // bits 8 to 31 without fan-out
  EXPECT_EQ(output_of(false, [&] { return check(); }), chainout_error);
}

TEST_F(CutFpMacChain, EachBitChoosesItsOwnTargetBlock) {
  CDB_ATOM_NODE* other = netlist.fp_mac("other", CDB_MAC_MODE_SP_MULT_ADD, true);
  // Bits 0 to 15 go to one block and bits 16 to 31 to another. This passes because each bit has a
  // single target; the blocks need not be the same for the whole port.
  FP_MAC_NETLIST::chain(atom, next, 0, 16);
  FP_MAC_NETLIST::chain(atom, other, 16, 32);
  EXPECT_EQ(output_of(true, [&] { return check(); }), "");
  // Adds a second target to bit 3, which already goes to the first block, and this one bit makes
  // the whole check fail.
  FP_MAC_NETLIST::chain(atom, other, 3, 4);  // bit 3 to two blocks
  EXPECT_EQ(output_of(false, [&] { return check(); }), chainout_error);
}

TEST_F(CutFpMacChain, ChainOutMustReachTheSameBitOfADspChainIn) {
  FP_MAC_NETLIST::chain(atom, next, 0, 31);
  // Bit 31 reaches the right block at the right index, but on a data input instead of the
  // chain-in. That leaves 31 good bits out of 32, so the check fails.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(atom, DB_OPORT_CHAINOUT, 31),
                           NETLIST_BUILDER::in(next, DB_IPORT_AX, 31));
  EXPECT_EQ(output_of(false, [&] { return check(); }), chainout_error) << "not a chain-in";
}

TEST_F(CutFpMacChain, AFailingChainInBitEndsTheWalk) {
  FP_MAC_NETLIST::chain(previous, atom, 0, 5);
  // The ground tie at bit 5 ends the walk there, although bits 6 to 31 are wired correctly. Only 6
  // chain-out bits have been counted by then, so the chain-out error follows the chain-in error
  // although the chain-out is fully connected.
  NETLIST_BUILDER::in(atom, DB_IPORT_CHAININ, 5)->set_gnd();
  FP_MAC_NETLIST::chain(previous, atom, 6, 32);
  FP_MAC_NETLIST::chain(atom, next, 0, 32);
  EXPECT_EQ(output_of(false, [&] { return check(true); }), chainin_error + chainout_error)
      << "chain-out counted over bits 0 to 5 only";
  // The same wiring passes once chain-in is left out, which shows that the chain-out error above
  // came from the early end of the walk.
  EXPECT_EQ(output_of(true, [&] { return check(false); }), "");
}

// The helpers get the term of bit 2, but the later changes touch only bits 1 and 3 and still alter
// the answers. So they judge the whole port the term belongs to, not just that bit.
TEST_F(CutFpMacChecks, FanOutTestsOfAPort) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_MULT_ADD);
  CDB_ATOM_NODE* next = netlist.fp_mac("next", CDB_MAC_MODE_SP_MULT_ADD, true);
  FP_MAC_NETLIST::chain(atom, next, 0, 4);
  CDB_ATOM_OTERM* chainout = atom->get_output_term_by_type(DB_OPORT_CHAINOUT, 2);
  EXPECT_TRUE(util.port_terms_connect_single_atom(chainout));
  EXPECT_TRUE(util.oterm_connected_to_same_iterm_idx(chainout));
  // Bit 1 now also feeds index 0 of another input on the same block. There is still one target
  // block, but the indexes no longer match, so only the second helper changes its answer.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(atom, DB_OPORT_CHAINOUT, 1), NETLIST_BUILDER::in(next, DB_IPORT_AX, 0));
  EXPECT_TRUE(util.port_terms_connect_single_atom(chainout));
  EXPECT_FALSE(util.oterm_connected_to_same_iterm_idx(chainout));
  CDB_ATOM_NODE* other = netlist.fp_mac("other", CDB_MAC_MODE_SP_MULT_ADD, true);
  // Bit 3 now reaches a second block as well, which makes the single-block test fail.
  FP_MAC_NETLIST::chain(atom, other, 3, 4);
  EXPECT_FALSE(util.port_terms_connect_single_atom(chainout));
  // Both helpers accept a null term and answer false.
  EXPECT_FALSE(util.port_terms_connect_single_atom(nullptr));
  EXPECT_FALSE(util.oterm_connected_to_same_iterm_idx(nullptr));
}

// The flag changes how errors are reported, not what the checks answer: the width check still
// returns false, but its text becomes a debug line without an error number.
TEST_F(CutFpMacChecks, WithTheDontPostFlagAnErrorIsOnlyADebugLine) {
  TEST_FP_MAC_UTIL const quiet(true);
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_ADD);
  netlist.inputs(atom, DB_IPORT_AY, 24);
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_AZ_CLOCK}, CDB_MAC_CLK_1);
  // Has to stay alive while the quiet check runs, so that its debug line is printed and can be
  // compared.
  CUT_DEBUG_OUTPUT const debug;
  EXPECT_EQ(output_of(false, [&] { return quiet.full_input_legality(atom, DB_IPORT_AY, 32); }),
            "Debug (CUT): atom check failure: DSP block WYSIWYG primitive \"fp\" has incorrect port connection for "
            "AY  -- port must be \"32\" width where \"24\" is detected\n");
  // Warnings ignore the flag and are printed exactly as before.
  EXPECT_EQ(stdout_of([&] { quiet.unregister_clock_legality(atom, CGA_ENUM_AZ_CLOCK); }),
            "Warning (16018): DSP WYSIWYG primitive \"fp\" has clock setting \"az_clock\" that is not set to "
            "\"NONE\".\n");
  EXPECT_TRUE(quiet.is_dont_post_error_messages());
  EXPECT_FALSE(util.is_dont_post_error_messages());
  // The error routine needs a message even in quiet mode; a null one is an internal error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(quiet.process_error_msg(nullptr)), "error_msg != 0");
}

}  // namespace
