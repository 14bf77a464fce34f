// The first family's floating-point DSP utility: its eight checks, all run by the
// legality check.
#include <gtest/gtest.h>

#include <string>

#include "cut_fp_mac_du_util_sys.h"
#include "fp_mac_fixture.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace {

using fp_mac_fixture::FP_MAC_NETLIST;

// Some tests call a single check directly to isolate its message; the others go through
// legality_check, where the output of all checks is joined in order.
class CutFpMacDuUtil : public testing::Test {
 protected:
  CUT_FP_MAC_DU_UTIL util{false};
  FP_MAC_NETLIST netlist;
};

// The chain flag belongs to what makes an atom clean: both vector modes are built with it, while
// SP_MULT_ADD passes with and without it.
TEST_F(CutFpMacDuUtil, ACleanAtomOfEveryModePassesSilently) {
  struct CASE {
    CDB_MAC_MODE_ENUM mode;
    bool chain_in;
  };
  for (CASE const c :
       {CASE{CDB_MAC_MODE_SP_MULT, false}, CASE{CDB_MAC_MODE_SP_ADD, false}, CASE{CDB_MAC_MODE_SP_MULT_ADD, false},
        CASE{CDB_MAC_MODE_SP_MULT_ADD, true}, CASE{CDB_MAC_MODE_SP_MULT_ACC, false},
        CASE{CDB_MAC_MODE_SP_VECTOR1, true}, CASE{CDB_MAC_MODE_SP_VECTOR2, true}}) {
    // The suffix keeps the two SP_MULT_ADD atoms apart, as the mode number alone would give them
    // the same name.
    CDB_ATOM_NODE* atom = netlist.clean(numbered("fp", c.mode) + (c.chain_in ? "c" : ""), c.mode, c.chain_in);
    EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(util.legality_check(atom)); }), "") << "mode " << c.mode;
  }
}

TEST_F(CutFpMacDuUtil, InModes20And21TheAxAndAzRegistersShareAClock) {
  CDB_ATOM_NODE* atom = netlist.clean("fp", CDB_MAC_MODE_SP_VECTOR1, true);
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_AX_CLOCK}, CDB_MAC_CLK_1);
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_AZ_CLOCK}, CDB_MAC_CLK_2);
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(util.unused_reg_check(atom)); }),
            "Error (16015): DSP block WYSIWYG primitive \"fp\" clock settings for \"ax_clock\" and \"az_clock\" must "
            "use the same clock value\n");
  // With no clock chosen for AZ its register is unused, and there is nothing left to compare:
  // CLK_1 against none passes where CLK_1 against CLK_2 failed.
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_AZ_CLOCK}, CDB_MAC_CLK_NONE);
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(util.unused_reg_check(atom)); }), "");
}

// Two unrelated faults are planted, a 16-bit AY where 32 are needed and a connected UNDERFLOW
// output. Both must appear, so a failed check may not end the sequence early.
TEST_F(CutFpMacDuUtil, EveryCheckRunsWhateverTheOthersFound) {
  CDB_ATOM_NODE* atom = netlist.fp_mac("fp", CDB_MAC_MODE_SP_MULT);
  netlist.inputs(atom, DB_IPORT_AY, 16);
  netlist.inputs(atom, DB_IPORT_AZ, 32);
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(atom, DB_OPORT_UNDERFLOW),
                           NETLIST_BUILDER::in(netlist.sink(), DB_IPORT_AY));
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(util.legality_check(atom)); }),
            "Error (15896): DSP block WYSIWYG primitive \"fp\" has incorrect port connection for AY  -- port must be "
            "\"32\" width where \"16\" is detected\n"
            "Error (16205): DSP WYSIWYG primitive \"fp\" does not support \"UNDERFLOW\" exception flag output port "
            "for the target device\n");
}

// The setter's own result is checked first, so the refusal comes from the legality check and not
// from a failed write.
TEST_F(CutFpMacDuUtil, Mode16DoesNotSubtract) {
  CDB_ATOM_NODE* atom = netlist.clean("fp", CDB_MAC_MODE_SP_MULT);
  EXPECT_TRUE(cut_get_cga()->set_bool_data(atom, CGA_BOOL_ADDER_SUBTRACT, true));
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(util.legality_check(atom)); }),
            "Error (16017): DSP block WYSIWYG primitive \"fp\" does not support parameter \"adder_subtract\" set to "
            "\"TRUE\" for operation mode \"sp_mult\"\n");
}

TEST_F(CutFpMacDuUtil, VectorModesNeedChainIn) {
  // The chain flag is left at its default here, which is the only difference from the clean vector
  // atoms above.
  CDB_ATOM_NODE* atom = netlist.clean("fp", CDB_MAC_MODE_SP_VECTOR2);
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(util.chain_settings_check(atom)); }),
            "Error (16016): To have \"sp_vector2\" operation mode for DSP block WYSIWYG primitive \"fp\", please set "
            "parameter \"use_chainin\" to \"TRUE\"\n");
}

// Putting the output register on clock 2 demands CLK[2] and ENA[2] by the same index, but CLR[1]:
// the clear follows the group of the register, not the clock number. CLR[0] must therefore not be
// mentioned.
TEST_F(CutFpMacDuUtil, UsedClocksNeedTheirPortsAndClearGroups) {
  CDB_ATOM_NODE* atom = netlist.clean("fp", CDB_MAC_MODE_SP_MULT);
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_OUTPUT_CLOCK}, CDB_MAC_CLK_2);
  std::string const output = stdout_of([&] { EXPECT_FALSE(util.clock_port_check(atom)); });
  EXPECT_NE(output.find("port CLK[2]"), std::string::npos) << output;
  EXPECT_NE(output.find("port ENA[2]"), std::string::npos) << output;
  EXPECT_NE(output.find("port CLR[1]"), std::string::npos) << output;
  EXPECT_EQ(output.find("CLR[0]"), std::string::npos) << output;
  // Constants are enough to satisfy the connection rule. A clock held at VCC draws only a warning,
  // so the check still answers true.
  NETLIST_BUILDER::in(atom, DB_CLOCK, 2)->set_vcc();
  NETLIST_BUILDER::in(atom, DB_IPORT_8, 2)->set_vcc();
  NETLIST_BUILDER::in(atom, DB_IPORT_CLEAR, 1)->set_gnd();
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(util.clock_port_check(atom)); }),
            "Warning (15355): WYSIWYG primitive \"fp\" has clock port CLK[2] that is driven by VCC or GND\n");
  // The setting is used to look up an entry in a clock list, and the entry found must carry the
  // same setting. CLK_3 has no such entry and ends in an internal error instead of a posted
  // message.
  FP_MAC_NETLIST::set_clocks(atom, {CGA_ENUM_OUTPUT_CLOCK}, CDB_MAC_CLK_3);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.clock_port_check(atom)),
            "clock_setting == clock_list[clock_setting_index].clock_enum");
}

}  // namespace
