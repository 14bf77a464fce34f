// The second family's floating-point DSP utility: the legality check's three parts
// (rule book, emulation check, circular-chain check) and its per-topic checks.
#include <gtest/gtest.h>

#include <string>

#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "cut_fp_mac_wy_util_sys.h"
#include "fp_mac_fixture.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace {

using fp_mac_fixture::FP_MAC_NETLIST;

// Calls the parts of the legality check one at a time, so a failure points at a single check and
// not at the combined verdict. legality_check is run whole only on clean atoms, where every part
// must stay silent. The other tests wire or configure an atom to trip one check, capture its
// printed text and compare the answer. Configuration values are held by local CFG_TEST_VALUE
// objects, so where they are declared decides which calls see them.
class CutFpMacWyUtil : public testing::Test {
 protected:
  CUT_FP_MAC_WY_UTIL util{false};
  FP_MAC_NETLIST netlist{CDB_ATOM_WYVREL_FP_MAC_ENUM};
};

// Shared end of the circular-chain message; the test puts the error number and the block's name in
// front.
std::string const CYCLE_ERROR_TAIL =
    " has CHAINOUT port with invalid connection. The output from this port must reach another DSP block and fully "
    "connected. Circular connection is not allowed\n";

TEST_F(CutFpMacWyUtil, ACleanAtomPassesEveryPart) {
  for (CDB_MAC_MODE_ENUM const mode : {CDB_MAC_MODE_SP_MULT, CDB_MAC_MODE_SP_ADD, CDB_MAC_MODE_SP_VECTOR1}) {
    CDB_ATOM_NODE* atom = netlist.clean(numbered("fp", mode), mode);
    EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(util.legality_check(atom)); }), "") << "mode " << mode;
  }
}

TEST_F(CutFpMacWyUtil, EveryBlockOfARingReportsItsOwnCycle) {
  CUT_FP_MAC_WY_UTIL const quiet(true);
  CDB_ATOM_NODE* ring[] = {netlist.fp_mac("a", CDB_MAC_MODE_SP_MULT_ADD, true),
                           netlist.fp_mac("b", CDB_MAC_MODE_SP_MULT_ADD, true),
                           netlist.fp_mac("c", CDB_MAC_MODE_SP_MULT_ADD, true)};
  // The modulo closes the ring: 0 feeds 1, 1 feeds 2, and 2 feeds 0. All 32 bits are joined, so
  // the circle itself is the only thing wrong with the chain.
  for (int i = 0; i < 3; ++i) FP_MAC_NETLIST::chain(ring[i], ring[(i + 1) % 3], 0, 32);
  CUT_DEBUG_OUTPUT const debug;
  // The cast gives both list elements the same pointer type. util is not const and quiet is, so
  // the list's type could not be deduced without it.
  for (CUT_FP_MAC_WY_UTIL const* checker : {static_cast<CUT_FP_MAC_WY_UTIL const*>(&util), &quiet}) {
    for (CDB_ATOM_NODE* atom : ring) {
      // Whichever block the check starts from must be the one named, with one error per call and
      // not one per block in the ring.
      std::string const name = atom->get_string_hpath();
      EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(checker->cycle_chain_check(atom)); }),
                "Error (16012): DSP block WYSIWYG primitive \"" + name + "\"" + CYCLE_ERROR_TAIL);
    }
  }
}

// Checks the head, middle and tail of the chain, so the walk must end cleanly from each position.
// The head's CHAININ is tied to ground and leads to no further block.
TEST_F(CutFpMacWyUtil, AStraightChainIsNoCycle) {
  CDB_ATOM_NODE* first = netlist.fp_mac("a", CDB_MAC_MODE_SP_MULT_ADD);
  CDB_ATOM_NODE* second = netlist.fp_mac("b", CDB_MAC_MODE_SP_MULT_ADD, true);
  CDB_ATOM_NODE* third = netlist.fp_mac("c", CDB_MAC_MODE_SP_MULT_ADD, true);
  FP_MAC_NETLIST::chain(first, second, 0, 32);
  FP_MAC_NETLIST::chain(second, third, 0, 32);
  NETLIST_BUILDER::in(first, DB_IPORT_CHAININ)->set_gnd();
  for (CDB_ATOM_NODE* atom : {first, second, third})
    EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(util.cycle_chain_check(atom)); }), "");
}

TEST_F(CutFpMacWyUtil, UsedRegistersAndAsicPrototyping) {
  CDB_ATOM_NODE* atom = netlist.clean("fp", CDB_MAC_MODE_SP_MULT);
  // One clocked internal register is all the emulation check needs to object, but it stays silent
  // until prototyping is switched on.
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_ACCUM_ADDER_CLOCK}, CDB_MAC_CLK_0);
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(util.is_legal_for_emulation(atom)); }), "") << "prototyping off";
  // With only this setting on, the finding is a warning and the atom still passes.
  CFG_TEST_VALUE const prototype("legality_check_for_asic_prototype", "on");
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(util.is_legal_for_emulation(atom)); }),
            "Warning (20334): This Error has been downgraded to Warning: Block \"fp\" is configured to use clocked "
            "internal register which does not support Readback/Writeback for ASIC Emulation flow. \n");
  // With the downgrade off, the same register becomes an error and the answer turns false. Both
  // settings stay in force to the end of the test, so the last check passes only because no
  // register is clocked.
  CFG_TEST_VALUE const strict("downgrade_emulation_legality_to_warning", "off");
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(util.is_legal_for_emulation(atom)); }),
            "Error (20260): Internal registers cannot be used in DSP block WYSIWYG primitive \"fp\" when "
            "ASIC_PROTOTYPING .ksf assignment is set to ON. \n");
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_ACCUM_ADDER_CLOCK}, CDB_MAC_CLK_NONE);
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(util.is_legal_for_emulation(atom)); }), "") << "no register used";
}

TEST_F(CutFpMacWyUtil, PerTopicChecks) {
  CDB_ATOM_NODE* atom = netlist.clean("fp", CDB_MAC_MODE_SP_ADD, false);
  // Set directly on the finished atom to create a combination that SP_ADD does not support.
  EXPECT_TRUE(cut_get_cga()->set_bool_data(atom, CGA_BOOL_USE_CHAININ, true));
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(util.chain_settings_check(atom)); }),
            "Error (16017): DSP block WYSIWYG primitive \"fp\" does not support parameter \"use_chainin\" set to "
            "\"TRUE\" for operation mode \"sp_add\"\n");
  CDB_ATOM_NODE* vector = netlist.clean("vector", CDB_MAC_MODE_SP_VECTOR1, true);
  EXPECT_TRUE(util.chain_settings_check(vector));
  EXPECT_TRUE(util.chain_port_check(vector));

  CDB_ATOM_NODE* test_ports = netlist.clean("dfx", CDB_MAC_MODE_SP_MULT);
  // A test port tied to ground is accepted; the same port driven by logic below is an error.
  NETLIST_BUILDER::in(test_ports, DB_IPORT_DFXLFSRENA)->set_gnd();
  EXPECT_TRUE(util.misc_port_check(test_ports));
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(netlist.driver(), DB_OPORT_RESULTA),
                           NETLIST_BUILDER::in(test_ports, DB_IPORT_DFXLFSRENA));
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(util.misc_port_check(test_ports)); }),
            "Error (18710): DSP block WYSIWYG primitive \"dfx\" has internal use-only port DFXLFSRENA connected. "
            "Please disconnect this port.\n");
  {
    // The inner block limits the setting to this one check, so the checks after it run without it.
    CFG_TEST_VALUE const dfx("cut_enable_mac_dfx_ports", "on");
    EXPECT_TRUE(util.misc_port_check(test_ports));
  }

  CDB_ATOM_NODE* accumulating = netlist.clean("acc", CDB_MAC_MODE_SP_MULT_ACC);
  // The new atom has no output clock. Only the failure and the presence of some message are
  // checked, not the wording.
  EXPECT_FALSE(stdout_of([&] { EXPECT_FALSE(util.accum_settings_check(accumulating)); }).empty());
  // These two registers must share a clock, so giving one CLK_0 and the other CLK_1 triggers the
  // pair rule. The text is searched because other messages may be posted too.
  FP_MAC_NETLIST::set_clocks(accumulating, {CGA_ENUM_AX_CHAININ_2ND_PL_CLOCK}, CDB_MAC_CLK_0);
  FP_MAC_NETLIST::set_clocks(accumulating, {CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK}, CDB_MAC_CLK_1);
  std::string const pairs = stdout_of([&] { EXPECT_FALSE(util.unused_reg_check(accumulating)); });
  EXPECT_NE(pairs.find("\"ax_chainin_2nd_pl_clock\" and \"accum_2nd_pipeline_clock\" must use the same clock"),
            std::string::npos)
      << pairs;
}

TEST_F(CutFpMacWyUtil, AClearDrivenByLogicNeedsAClearType) {
  CDB_ATOM_NODE* atom = netlist.clean("fp", CDB_MAC_MODE_SP_MULT);
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_OUTPUT_CLOCK}, CDB_MAC_CLK_0);
  // A constant clock is only a warning, so the check still passes while the clear is grounded.
  NETLIST_BUILDER::in(atom, DB_CLOCK, 0)->set_vcc();
  NETLIST_BUILDER::in(atom, DB_IPORT_8, 0)->set_vcc();
  CDB_ATOM_ITERM* clear = NETLIST_BUILDER::in(atom, DB_IPORT_CLEAR, 1);
  clear->set_gnd();
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(util.clock_port_check(atom)); }),
            "Warning (15355): WYSIWYG primitive \"fp\" has clock port CLK[0] that is driven by VCC or GND\n");
  // Moving the same clear term from ground to logic turns the pass into a failure. The clock is
  // still tied to VCC, so the output is searched for the clear error instead of being compared
  // whole.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(netlist.driver(), DB_OPORT_RESULTA), clear);
  std::string const output = stdout_of([&] { EXPECT_FALSE(util.clock_port_check(atom)); });
  EXPECT_NE(output.find("Error (16361): DSP block WYSIWYG primitive \"fp\" has clear port \"clr[1]\" connected"),
            std::string::npos)
      << output;
}

}  // namespace
