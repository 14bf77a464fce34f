// Register predicates of the register-rich architecture and the don't-touch reasons.
#include <gtest/gtest.h>

#include <string>

#include "base_fixture.h"
#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_atom_util_sys.h"
#include "cut_fp_mac_unified_util_sys.h"
#include "cut_ram_util_sys.h"
#include "cut_vlrg_util_sys.h"
#include "internal_error_catcher.h"
#include "numbered_name.h"

namespace {

using base_fixture::NETLIST;
using U = CUT_VLRG_UTIL;
using REASONS = CUT_VLRG_DONT_TOUCH_REASONS;

constexpr CDB_ATOM_TYPE FF = CDB_ATOM_DUSKAVEL_FF_ENUM;
constexpr CDB_ATOM_TYPE LCELL = CDB_ATOM_WYVREL_LCELL_COMB_ENUM;
constexpr CDB_ATOM_TYPE LUTRAM = CDB_ATOM_WYVREL_LUTRAM_ENUM;
constexpr CDB_ATOM_TYPE RAM = CDB_ATOM_WYVREL_RAM_ENUM;

// Each test gets a fresh fixture and so an empty netlist. The helpers set up port states that the
// predicates tell apart: driven by a cell, tied to ground, or, through NETLIST::in alone, present
// without a source.
class CutVlrgUtil : public testing::Test {
 protected:
  // The port's bit 0 driven by a logic cell of its own.
  CDB_ATOM_ITERM* drive(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) {
    // A new cell is made for each call, so two ports driven this way never share a source. A test
    // that needs a shared source, such as the one for dual clocks, connects it by hand.
    CDB_ATOM_NODE* logic = net.atom(LCELL, numbered("d", ++m_drivers));
    CDB_ATOM_ITERM* iterm = NETLIST::in(atom, port);
    NETLIST::connect(NETLIST::out(logic, DB_DATA_OUT), iterm);
    return iterm;
  }
  static void tie_gnd(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) { NETLIST::in(atom, port)->set_gnd(); }

  NETLIST net;

 private:
  int m_drivers = 0;
};

TEST_F(CutVlrgUtil, BypassSwitches) {
  CDB_ATOM_NODE* ff = net.atom(FF, "r");
  // A new flip-flop starts out enabled. The two predicates are opposite readings of one switch,
  // and the setters return true on success.
  EXPECT_TRUE(U::is_ff_enabled(ff));
  EXPECT_TRUE(U::disable_ff(ff));
  EXPECT_TRUE(U::is_ff_bypassed(ff));
  EXPECT_FALSE(U::is_ff_enabled(ff));
  EXPECT_TRUE(U::enable_ff(ff));
  EXPECT_FALSE(U::is_ff_bypassed(ff));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::disable_ff(nullptr)), "atom != NULL");
  // The setters accept flip-flops only; another kind of atom is an internal error, not a false
  // result.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::enable_ff(net.atom(LCELL, "c"))), "atom->is_ff()");
}

TEST_F(CutVlrgUtil, SimpleFlipFlopHasOnlyDataAndClockDriven) {
  CDB_ATOM_NODE* ff = net.atom(FF, "r");
  drive(ff, DB_DATA_IN);
  drive(ff, DB_CLOCK);
  // This creates the clear term but gives it no source. The predicate goes by what is driven, so
  // the mere presence of a control term does not matter.
  NETLIST::in(ff, DB_IPORT_CLEAR);
  EXPECT_TRUE(U::is_ff_atom_a_simple_ff(ff)) << "a clear term without a source";
  drive(ff, DB_IPORT_8);
  EXPECT_FALSE(U::is_ff_atom_a_simple_ff(ff)) << "a driven enable";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_ff_atom_a_simple_ff(nullptr)), "ff_node");
}

TEST_F(CutVlrgUtil, FlipFlopFeedingOneLutram) {
  CDB_ATOM_NODE* ff = net.atom(FF, "r");
  CDB_ATOM_NODE* lutram = net.atom(LUTRAM, "m");
  EXPECT_FALSE(U::is_vlrg_ff_atom_driving_lutram(ff, false)) << "no output term";
  NETLIST::connect(NETLIST::out(ff, DB_REG_OUT), NETLIST::in(lutram, DB_DATA_IN));
  EXPECT_TRUE(U::is_vlrg_ff_atom_driving_lutram(ff, false));
  EXPECT_FALSE(U::is_vlrg_ff_atom_driving_lutram(ff, true)) << "not VLRG-marked";
  // The LUTRAM is still connected, but it must be the only load for the answer to be true.
  NETLIST::connect(NETLIST::out(ff, DB_REG_OUT), NETLIST::in(net.atom(LCELL, "c"), DB_DATA_IN));
  EXPECT_FALSE(U::is_vlrg_ff_atom_driving_lutram(ff, false)) << "a second load";
  EXPECT_FALSE(U::is_vlrg_ff_atom_driving_lutram(lutram, false));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_vlrg_ff_atom_driving_lutram(nullptr, false)), "atom");
}

TEST_F(CutVlrgUtil, LutramRom) {
  struct CASE {
    char const* what;
    // Applied to DB_IPORT_CLOCK_ENABLE0, while port173 is applied to DB_IPORT_173 with the same
    // codes.
    int port41;  // 0 unconnected, 1 driven, 2 tied to GND
    int port173;
    bool rom;
  } const cases[] = {
      {"41 unconnected", 0, 0, true},         {"41 tied to GND", 2, 0, true},
      {"41 driven, 173 tied to GND", 1, 2, true}, {"41 driven, 173 unconnected", 1, 0, false},
      {"41 driven, 173 driven", 1, 1, false},
  };
  // The LUTRAM counts as a ROM if the first port is not driven, or if it is driven while 173 is
  // tied to GND. An unconnected 173 is not the same as a grounded one: with 41 driven, codes 1 and
  // 2 give true but 1 and 0 give false.
  for (CASE const& c : cases) {
    // A new atom for each case keeps ports wired for one row from showing up in the next.
    CDB_ATOM_NODE* lutram = net.atom(LUTRAM, c.what);
    for (auto [port, how] : {std::pair{DB_IPORT_CLOCK_ENABLE0, c.port41}, std::pair{DB_IPORT_173, c.port173}}) {
      if (how == 1) drive(lutram, port);
      if (how == 2) tie_gnd(lutram, port);
    }
    EXPECT_EQ(U::is_lutram_intrinsic_rom(lutram), c.rom) << c.what;
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_lutram_intrinsic_rom(net.atom(RAM, "ram"))), "atom->is_lutram()");
}

TEST_F(CutVlrgUtil, DualClockRam) {
  CDB_ATOM_NODE* ram = net.atom(RAM, "two");
  drive(ram, DB_CLOCK0);
  EXPECT_FALSE(U::is_dual_clock_ram(ram)) << "clock 1 missing";
  drive(ram, DB_CLOCK1);
  EXPECT_TRUE(U::is_dual_clock_ram(ram));

  CDB_ATOM_NODE* shared = net.atom(RAM, "shared");
  // One output feeds both clock ports. Both are driven, yet the RAM has a single clock, so the
  // predicate has to compare sources and not just look for them.
  CDB_ATOM_OTERM* clock = NETLIST::out(net.atom(LCELL, "clk"), DB_DATA_OUT);
  NETLIST::connect(clock, NETLIST::in(shared, DB_CLOCK0));
  NETLIST::connect(clock, NETLIST::in(shared, DB_CLOCK1));
  EXPECT_FALSE(U::is_dual_clock_ram(shared)) << "one source";

  CDB_ATOM_NODE* tied = net.atom(RAM, "tied");
  drive(tied, DB_CLOCK0);
  // A constant is no clock, so a grounded second port leaves the RAM with one.
  tie_gnd(tied, DB_CLOCK1);
  EXPECT_FALSE(U::is_dual_clock_ram(tied));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_dual_clock_ram(net.atom(FF, "r"))), "atom->is_ram() || atom->is_lutram()");
}

TEST_F(CutVlrgUtil, RamEccAndRegisteredOutputs) {
  CDB_ATOM_NODE* ram = net.atom(RAM, "ram");
  EXPECT_FALSE(U::is_ram_with_unpipelined_ecc(ram));
  // The predicate needs two things together: ECC in use on a port and the pipeline stage switched
  // off. The mode is set on port B alone to show that one port is enough, and only the stage
  // changes afterwards.
  CUT_RAM_UTIL::set_ram_mode(ram, CDB_RAM_PORT_B, CDB_RAM_USE_ECC);
  CUT_RAM_UTIL::set_ecc_pipeline_stage_enabled(ram, CDB_ECC_PIPELINE_STAGE_ENABLED_FALSE);
  EXPECT_TRUE(U::is_ram_with_unpipelined_ecc(ram)) << "ECC on port B only";
  CUT_RAM_UTIL::set_ecc_pipeline_stage_enabled(ram, CDB_ECC_PIPELINE_STAGE_ENABLED_TRUE);
  EXPECT_FALSE(U::is_ram_with_unpipelined_ecc(ram));
  EXPECT_FALSE(U::is_ram_with_unpipelined_ecc(net.atom(FF, "r")));

  // No output term exists yet, so there is none that could lack a register and the answer is true.
  // For a RAM, is_unregistered_ram_node() gives the opposite answer.
  EXPECT_TRUE(U::has_all_oterms_registered(ram));
  EXPECT_FALSE(U::is_unregistered_ram_node(ram));
  CDB_ATOM_OTERM* data = NETLIST::out(ram, DB_DATA_OUT);
  CDB_ATOM_OTERM* status = NETLIST::out(ram, DB_ECCSTATUS);
  CDB_ATOM_NODE* load = net.atom(LCELL, "load");
  // Only the status output gets a load at first. The data output exists but feeds nothing, so
  // neither of them counts as unregistered at this point.
  NETLIST::connect(status, NETLIST::in(load, DB_DATA_IN));
  EXPECT_TRUE(U::has_all_oterms_registered(ram)) << "the ECC status output is exempt";
  EXPECT_FALSE(U::is_ram_output_port_unregistered(status));
  EXPECT_FALSE(U::is_ram_output_port_unregistered(data)) << "no fan-out";
  // Now a data output without a register has a load, and that alone turns the three answers below.
  NETLIST::connect(data, NETLIST::in(load, DB_IPORT_8));
  EXPECT_FALSE(U::has_all_oterms_registered(ram));
  EXPECT_TRUE(U::is_unregistered_ram_node(ram));
  EXPECT_TRUE(U::is_ram_output_port_unregistered(data));
  // For an atom that is no RAM this predicate simply answers false, whereas
  // has_all_oterms_registered() treats the same atom as an internal error.
  EXPECT_FALSE(U::is_unregistered_ram_node(load));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::has_all_oterms_registered(load)), "atom->is_ram()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_ram_output_port_unregistered(nullptr)), "oterm");
}

TEST_F(CutVlrgUtil, SdmAndDspKinds) {
  CDB_ATOM_TYPE const sdm_types[] = {
      CDB_ATOM_WYVREL_SDM_AUX_IOSSM_ENUM,    CDB_ATOM_WYVREL_SDM_AXI_FPGA2SDM_ENUM, CDB_ATOM_WYVREL_SDM_AXI_SDM2FPGA_ENUM,
      CDB_ATOM_WYVREL_SDM_DFTBLOCK_ENUM,     CDB_ATOM_WYVREL_SDM_FPGA_CORE_RST_ENUM, CDB_ATOM_WYVREL_SDM_GPIO_IN_ENUM,
      CDB_ATOM_WYVREL_SDM_GPIO_INTR_ENUM,    CDB_ATOM_WYVREL_SDM_GPIO_INTR_OUT_ENUM, CDB_ATOM_WYVREL_SDM_GPIO_OUT_ENUM,
      CDB_ATOM_WYVREL_SDM_JTAGBLOCK_ENUM,    CDB_ATOM_WYVREL_SDM_JTAG_ELA_ENUM,     CDB_ATOM_WYVREL_SDM_CHIP_ID_ENUM,
      CDB_ATOM_WYVREL_SDM_CONFIG_STATUS_ENUM, CDB_ATOM_WYVREL_SDM_CRC_ERROR_ENUM,   CDB_ATOM_WYVREL_SDM_KEY_VAULT_ENUM,
      CDB_ATOM_WYVREL_SDM_MBOX_INT_ENUM,     CDB_ATOM_WYVREL_SDM_OSCILLATOR_ENUM,   CDB_ATOM_WYVREL_SDM_REMOTE_UPDATE_ENUM,
      CDB_ATOM_WYVREL_SDM_TEMP_SENSE_ENUM,   CDB_ATOM_WYVREL_SDM_USER_RESET_ENUM,   CDB_ATOM_WYVREL_SDM_VOLTAGE_SENSE_ENUM,
  };
  // The atoms stay unnamed because only their type matters here; it is printed on failure to show
  // which entry is affected.
  for (CDB_ATOM_TYPE type : sdm_types) EXPECT_TRUE(U::is_a_sdm(net.get()->create_node(type))) << type;
  EXPECT_FALSE(U::is_a_sdm(net.get()->create_node(CDB_ATOM_WYVREL_IO_IBUF_ENUM)));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_a_sdm(nullptr)), "atom != 0");
  for (CDB_ATOM_TYPE type : {CDB_ATOM_WYVREL_MAC_ENUM, CDB_ATOM_WYVREL_FP_MAC_ENUM, CDB_ATOM_WYVREL_DSP_PRIME_ENUM})
    EXPECT_TRUE(U::is_a_mac(net.get()->create_node(type))) << type;
  EXPECT_FALSE(U::is_a_mac(net.atom(FF, "r")));
}

// Adds a current device for the DSP tests. As a member of the derived class it is destroyed before
// the netlist of the base fixture.
class CutVlrgUtilDsp : public CutVlrgUtil {
 protected:
  // Checking the result here makes a rejected parameter fail at the point of setting it, not later
  // as a puzzling register answer.
  static void set(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM param, int value) {
    EXPECT_TRUE(cga_current_interface()->set_enum_data(atom, param, value));
  }
  CURRENT_DEVICE device{"DUS-D4-F484-C6"};
};

TEST_F(CutVlrgUtilDsp, FixedPointPortRegisters) {
  CDB_ATOM_NODE* mac = net.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "m");
  CDB_ATOM_ITERM* ax = drive(mac, DB_IPORT_AX);
  set(mac, CGA_ENUM_AX_CLOCK, 0);
  // A clock parameter of 0 means that the port has no register, and 1 that it has one.
  EXPECT_TRUE(U::is_dsp_input_port_unregistered(ax));
  set(mac, CGA_ENUM_AX_CLOCK, 1);
  EXPECT_FALSE(U::is_dsp_input_port_unregistered(ax));
  // These ports are driven and no clock parameter is set for them, yet they are not reported: the
  // predicate leaves them out.
  for (DB_INPUT_PORT_TYPE port : {DB_CLOCK, DB_IPORT_CLEAR, DB_IPORT_8, DB_IPORT_CHAININ})
    EXPECT_FALSE(U::is_dsp_input_port_unregistered(drive(mac, port))) << port;
  EXPECT_TRUE(U::is_dsp_output_port_unregistered(mac, DB_OPORT_RESULTA));
  // This block type is exempt. No register parameter is set on it, and still all three predicates
  // answer false.
  CDB_ATOM_NODE* tensor = net.atom(CDB_ATOM_WYVREL_DSP_PRIME_ENUM, "t");
  EXPECT_FALSE(U::is_dsp_input_port_unregistered(drive(tensor, DB_IPORT_AX)));
  EXPECT_FALSE(U::is_dsp_output_port_unregistered(tensor, DB_OPORT_RESULTA));
  EXPECT_FALSE(U::is_dsp_not_sufficiently_registered(tensor));
  // The AX register was switched on above, but that is not enough, since the result output is
  // still unregistered.
  EXPECT_TRUE(U::is_dsp_not_sufficiently_registered(mac));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_dsp_input_port_unregistered(nullptr)), "iterm != nullptr");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_dsp_not_sufficiently_registered(nullptr)), "atom != nullptr");
}

TEST_F(CutVlrgUtilDsp, FloatingPointBlockWithEveryTimingCriticalRegister) {
  CDB_ATOM_NODE* fp = net.atom(CDB_ATOM_DUSKAVEL_FP_MAC_ENUM, "fp");
  set(fp, CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_SP_MULT);
  for (DB_INPUT_PORT_TYPE port : {DB_IPORT_AY, DB_IPORT_AZ}) drive(fp, port);
  // The list of critical registers is asked for after the mode is set and the inputs are driven,
  // so that it can reflect how this atom is used.
  std::vector<CGA_ENUM_DATA_ENUM> const critical =
      CUT_FP_MAC_UNIFIED_UTIL(false, DEV_FAMILY_INVALID).get_timing_critical_register_clock_params(fp);
  // An empty list would turn the loop below into a no-op and leave the test without a subject.
  ASSERT_FALSE(critical.empty());
  for (CGA_ENUM_DATA_ENUM param : critical) set(fp, param, 1);
  EXPECT_FALSE(U::is_dsp_not_sufficiently_registered(fp));
  set(fp, CGA_ENUM_OUTPUT_CLOCK, 0);
  // All critical registers were on a moment ago; taking away the output register alone is enough
  // to change the answer.
  EXPECT_TRUE(U::is_dsp_not_sufficiently_registered(fp));
}

TEST(CutVlrgDontTouchReasons, Texts) {
  // Each set bit adds one name, lowest bit first and separated by spaces: bit 12, then 23, then
  // 59.
  EXPECT_EQ(REASONS(1ull << 12 | 1ull << 23 | 1ull << 59).get_string(), "DT_AMM_FLAG_IS_LATCH LATCH FFC_SKIP");
  EXPECT_EQ(REASONS::get_type_string(REASONS::TYPE(54)), "LOGIC_MODULE");
  EXPECT_EQ(REASONS::get_user_str(REASONS::TYPE(37)), "Node is driven by a locally routed clock, and cannot be retimed");
  // Bits 0 and 46 are different reasons with the same short name. They are listed separately, so
  // the name appears twice.
  EXPECT_EQ(REASONS(1ull << 0 | 1ull << 46).get_string(), "SCC SCC");
  EXPECT_EQ(REASONS(1ull << 46).get_string(), "SCC");
  EXPECT_EQ(REASONS().get_string(), "NONE");
  EXPECT_EQ(REASONS(0xFull << 60).get_string(), "NONE") << "bits 60 to 63 stand for no reason";
  EXPECT_EQ(REASONS::get_type_string(REASONS::REPOPULATION), "REPOPULATION");
  // Some reasons have a type name but no text for the user; the empty string stands for that, not
  // for an error.
  EXPECT_EQ(REASONS::get_user_str(REASONS::REPOPULATION), "");
  EXPECT_EQ(REASONS::get_user_str(REASONS::FFC_SKIP), "");
  // Values outside the table are tolerated. The type name falls back to a placeholder, while the
  // user text of an unknown value such as -1 is empty.
  EXPECT_EQ(REASONS::get_type_string(REASONS::TYPE(60)), "<UNKNOWN RTM_DONT_TOUCH>");
  EXPECT_EQ(REASONS::get_user_str(REASONS::TYPE(-1)), "");
  for (int shared : {6, 8, 9})
    EXPECT_EQ(REASONS::get_user_str(REASONS::TYPE(shared)), "Port is an I/O pin, and cannot be retimed") << shared;
}

}  // namespace
