// The Wyvrel and Kestramo block-RAM checks on fixture RAM atoms: their own width,
// clock, clock-enable, clear, forwarding and quad-port rules.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cfg_test_value.h"
#include "current_device.h"
#include "dev/dev_part_manager.h"
#include "gen/gen_util.h"
#include "internal_error_catcher.h"
#include "ktl_bool_vector_sys.h"
#include "ram_check_fixture.h"

namespace {

using RAM = CUT_RAM_UTIL;
using BUILD = NETLIST_BUILDER;

// Builds block-RAM atoms for both families, departs from a legal setup in a chosen way, and checks
// the messages and verdict. shape() supplies the legal starting point; a test then changes
// parameters or drives ports and calls check(), which returns the printed text and updates
// m_legal. Each shape() call makes another RAM, so settings and connections made on the previous
// one have to be repeated. Tests of one family's rules skip themselves for the other, and those
// that depend on the part hold a CURRENT_DEVICE and unmap the atom.
bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

// Counts matches that do not overlap, since the search resumes after the whole match: "aa" occurs
// once in "aaa". The part must not be empty, or the position would never advance.
std::size_t occurrences(std::string const& text, std::string const& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// A RAM "top|ramN" of the family (the test's parameter); shape() gives a legal RAM of
// the kind with both data widths, address widths of 1, its written data inputs, its
// addresses and clk0 driven, and every two-valued feature off.
class M20kRam : public testing::TestWithParam<DEV_FAMILY_ENUM>, protected checks_fixture::RAM_ATOMS {
 protected:
  // Already makes the first RAM, so a test that calls shape() once works on "top|ram2", the name
  // some expected texts spell out.
  M20kRam() : RAM_ATOMS(GetParam()) { shape(CDB_RAM_DUAL_PORT, 1, 1); }

  bool is_kestramo() const { return GetParam() == DEV_FAMILY_KESTRAMO; }

  // Creates the atom first and then sets features and drives ports on it. The flag lists add
  // per-port features such as registers, clears and clock enables to the given kind.
  void shape(CDB_RAM_FLAG_ENUM kind, unsigned width_a, unsigned width_b,
             std::initializer_list<CDB_RAM_FLAG_ENUM> port_a = {},
             std::initializer_list<CDB_RAM_FLAG_ENUM> port_b = {}) {
    make(is_kestramo() ? CDB_ATOM_KESTRAMO_RAM_ENUM : CDB_ATOM_WYVREL_RAM_ENUM, true, kind, width_a, width_b, port_a,
         port_b);
    RAM::set_enable_coherent_read(m_ram, CDB_ENABLE_COHERENT_READ_FALSE);
    RAM::set_enable_force_to_zero(m_ram, CDB_ENABLE_FORCE_TO_ZERO_FALSE);
    RAM::set_enable_ecc_encoder_bypass(m_ram, CDB_ENABLE_ECC_ENCODER_BYPASS_FALSE);
    // Only Kestramo RAMs get these parameters. Both bits are set because 2'b11 is the value
    // required while enable_unoc is FALSE; any other would make the starting point illegal.
    if (is_kestramo()) {
      RAM::set_enable_unoc(m_ram, CDB_ENABLE_UNOC_FALSE);
      KTL_BOOL_VECTOR beats(2);
      beats.set(0, true);
      beats.set(1, true);
      RAM::set_unoc_beats_value(m_ram, beats);
    }
    // A ROM is never written, so its data input stays unconnected.
    if (kind != CDB_RAM_ROM) drive_bus(DB_IPORT_PORT_A_DATA_IN, width_a);
    // Port B has written data only in the bidirectional and quad-port kinds; in simple dual-port
    // use it only reads.
    if (kind == CDB_RAM_BIDIR_DUAL_PORT || kind == CDB_RAM_QUAD_PORT) drive_bus(DB_IPORT_PORT_B_DATA_IN, width_b);
    drive(DB_IPORT_PORT_A_ADDRESS);
    drive(DB_IPORT_PORT_B_ADDRESS);
    drive(DB_CLOCK0);
  }
  // An atom not mapped onto a resource, which no current device can lack.
  void unmap() { m_ram->set_device_element({}); }
};

// Runs each test of the suite once per family and puts the family's name into the test name.
INSTANTIATE_TEST_SUITE_P(Families, M20kRam, testing::Values(DEV_FAMILY_WYVREL, DEV_FAMILY_KESTRAMO),
                         [](auto const& info) {
                           return std::string(info.param == DEV_FAMILY_WYVREL ? "Wyvrel" : "Kestramo");
                         });

// The other tests rest on this: a message they see can be put down to their own change only
// because the starting point is silent.
TEST_P(M20kRam, ALegalRamPostsNothing) {
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
}

// Unlike the Freyamo check, these leave the bus-width check's verdict as it was.
TEST_P(M20kRam, ABusWidthViolationBeforeTheCheckCounts) {
  // Ten parity bits are driven, where the encoder test further down is satisfied with eight.
  drive_bus(DB_IPORT_ECC_ENCODER_PARITY, 10);
  std::string const text = check();
  EXPECT_TRUE(has(text, "Error (15332): Port eccencparity of ")) << text;
  EXPECT_FALSE(m_legal);
}

TEST_P(M20kRam, ASinglePortModeIsNotAnOperationModeAndTheRamIsIllegal) {
  // Replaces the mode after shape() has built a legal dual-port RAM, so the single-port value is
  // the departure under test.
  RAM::copy_ram_mode(m_ram, CDB_RAM_PORT_A, CUT_RAM_MODE{CDB_RAM_SINGLE_PORT});
  std::string const text = check();
  EXPECT_TRUE(has(text, "The value set for parameter \"operation_mode\" on cell ")) << text;
  EXPECT_FALSE(m_legal);
}

TEST_P(M20kRam, SimpleDualPortWidthRatioIsAtMostFourEitherWay) {
  std::string const error = "In \"simple_dual_port\", the width ratio must be less than four for WYSIWYG RAM "
                            "primitive \"top|ram2\". Change the width ratio of the specified primitive to four or "
                            "less or change the operating mode.";
  // 40 / 8 is 5, above the limit of four. The message is expected exactly once, though the ratio
  // is tested in both directions.
  shape(CDB_RAM_DUAL_PORT, 40, 8);
  std::string text = check();
  EXPECT_EQ(occurrences(text, error), 1u) << text;
  EXPECT_FALSE(m_legal);
  // With port A's width 0 only the second test runs, and 0 / 8 passes it.
  shape(CDB_RAM_DUAL_PORT, 0, 8);
  text = check();
  EXPECT_FALSE(has(text, "the width ratio must be less than four")) << text;
}

TEST_P(M20kRam, BidirectionalPortsOfTwoWidthsAreMixed) {
  // Widths of 20 and 10 differ, which is enough to be refused in this mode. The message must use
  // the parameter's value "bidir_dual_port" and no "tdp" short form.
  shape(CDB_RAM_BIDIR_DUAL_PORT, 20, 10);
  std::string const text = check();
  EXPECT_FALSE(has(text, "tdp")) << text;
  EXPECT_TRUE(has(text, "When in its current operating mode, WYSIWYG RAM primitive \"" + name() +
                            "\" mix port width is not allow on \"bidir_dual_port\" "))
      << text;
}

TEST_P(M20kRam, Ena0MustEnableBothRegistersOfClk0WhenAnOutputIsOnIt) {
  std::string const error = "When signal ENA0 connected in WYSIWYG RAM primitive \"top|ram2\" "
                            "clk0_input_clock_enable and clk0_output_clock_enable cannot set to none.";
  // Port B registers its output on clk0, but only the input side uses ENA0, so the driven enable
  // would govern half of that clock's registers.
  shape(CDB_RAM_DUAL_PORT, 1, 1, {CDB_RAM_INPUT_CE0}, {CDB_RAM_REG_DATA_OUT});
  drive(DB_IPORT_CLOCK_ENABLE0);
  EXPECT_TRUE(has(check(), error));
  // Adding CDB_RAM_OUTPUT_CE0 gives both sides an enable. ENA0 must be driven again because this
  // is a new RAM.
  shape(CDB_RAM_DUAL_PORT, 1, 1, {CDB_RAM_INPUT_CE0, CDB_RAM_OUTPUT_CE0}, {CDB_RAM_REG_DATA_OUT});
  drive(DB_IPORT_CLOCK_ENABLE0);
  EXPECT_EQ(check(), "");
}

TEST_P(M20kRam, ClockAndClockEnableConnections) {
  struct CASE {
    CDB_RAM_FLAG_ENUM kind;
    std::initializer_list<CDB_RAM_FLAG_ENUM> port_b;
    bool drive_ena1;
    char const* error;
  };
  for (CASE const& c : {
           // The cases climb step by step: port B uses clock 1 with nothing on clk1; then it uses
           // enable 1 with nothing on ena1; then ena1 is driven and the complaint moves on to the
           // clk1 that is still unconnected.
           CASE{CDB_RAM_DUAL_PORT, {CDB_RAM_INPUT_CLOCK1}, false, "port clk1"},
           CASE{CDB_RAM_DUAL_PORT, {CDB_RAM_INPUT_CE1}, false, "ena1"},
           CASE{CDB_RAM_DUAL_PORT, {CDB_RAM_INPUT_CE1}, true, "clk1"},
       }) {
    shape(c.kind, 1, 1, {}, c.port_b);
    if (c.drive_ena1) drive(DB_IPORT_CLOCK_ENABLE1);
    std::string const text = check();
    EXPECT_TRUE(has(text, c.error)) << text;
    EXPECT_FALSE(m_legal);
  }
  // The reverse situation: clk1 is connected and used, but true dual-port mode does not support it
  // at all.
  shape(CDB_RAM_BIDIR_DUAL_PORT, 1, 1, {}, {CDB_RAM_OUTPUT_CLOCK1});
  drive(DB_CLOCK1);
  EXPECT_TRUE(has(check(), "port \"clk1\" does not support in operation mode \"True Dual-Port\""));
}

TEST_P(M20kRam, ClearsInUseAreConnectedAndNeverBoth) {
  shape(CDB_RAM_DUAL_PORT, 1, 1, {}, {CDB_RAM_CLEAR_OUTPUT});
  EXPECT_TRUE(has(check(), "aclear"));
  // A default mode removes port B's output clear, so from here on nothing on that port asks for
  // aclear.
  RAM::copy_ram_mode(m_ram, CDB_RAM_PORT_B, CUT_RAM_MODE());
  if (is_kestramo()) {
    // Kestramo has a further user of the clear, the port A read address, which asks for the same
    // connection.
    RAM::set_port_a_rdaddress_clear(m_ram, CDB_PORT_A_RDADDRESS_CLEAR_CLEAR0);
    EXPECT_TRUE(has(check(), "aclear"));
  }
  // Connecting aclear settles the request. For Wyvrel, where nothing uses the clear any more, it
  // shows that a connected but unused aclear is accepted.
  drive(DB_IPORT_CLEAR);
  EXPECT_EQ(check(), "");
  drive(DB_IPORT_SCLR);
  EXPECT_TRUE(has(check(), "In WYSIWYG primitive \"" + name() +
                               "\" port \"aclear\" and port \"sclear\" cannot connect at the same time "));
}

TEST_P(M20kRam, ForwardingNeedsANarrowSimpleDualPortOfOneWidth) {
  struct CASE {
    CDB_RAM_FLAG_ENUM kind;
    unsigned width_a, width_b;
    char const* error;
  };
  // Each failing case breaks one condition: the wrong mode, widths of 2 and 1, and equal widths of
  // 40. Equal widths of 20 are still narrow enough and pass without a message.
  for (CASE const& c : {
           CASE{CDB_RAM_BIDIR_DUAL_PORT, 1, 1, "only \"Simple Dual Port\" operation mode is allowed"},
           CASE{CDB_RAM_DUAL_PORT, 2, 1, "mix port width is not allow in \"Simple Dual Port\""},
           CASE{CDB_RAM_DUAL_PORT, 40, 40, "wide mode is not allow in \"Simple Dual Port\""},
           CASE{CDB_RAM_DUAL_PORT, 20, 20, nullptr},
       }) {
    shape(c.kind, c.width_a, c.width_b);
    // Has to follow shape(), which switches coherent read off.
    RAM::set_enable_coherent_read(m_ram, CDB_ENABLE_COHERENT_READ_TRUE);
    std::string const text = check();
    if (c.error) {
      EXPECT_TRUE(has(text, c.error)) << text;
    } else {
      EXPECT_EQ(text, "");
    }
  }
}

TEST_P(M20kRam, ForceToZeroNeedsTheReadEnableAndEncoderBypassItsPorts) {
  RAM::set_enable_force_to_zero(m_ram, CDB_ENABLE_FORCE_TO_ZERO_TRUE);
  EXPECT_TRUE(has(check(), "Port A, Read Enable"));
  // Driving this port alone is enough to silence the read-enable message.
  drive(DB_IPORT_103);
  EXPECT_EQ(check(), "");
  RAM::set_enable_ecc_encoder_bypass(m_ram, CDB_ENABLE_ECC_ENCODER_BYPASS_TRUE);
  // One check reports both the missing connections and the parity width, so the two texts are
  // looked for in the same output.
  std::string text = check();
  EXPECT_TRUE(has(text, "\"eccencbypass\" & \"eccencparity\" need to be connected")) << text;
  EXPECT_TRUE(has(text, "\"eccencparity\" must set as eight")) << text;
  drive(DB_IPORT_ECC_ENCODER_BYPASS);
  // Eight bits satisfy the width rule, and driving them also counts as the connection.
  // Force-to-zero is still on, so the last check covers both features together.
  drive_bus(DB_IPORT_ECC_ENCODER_PARITY, 8);
  EXPECT_EQ(check(), "");
}

// (Kestramo: no part check needs a current device.)
TEST_P(M20kRam, QuadPortWidthsAddress2AndMixedWidths) {
  if (!is_kestramo()) GTEST_SKIP() << "Wyvrel's part check needs a device";
  // Port A at 20 exceeds the limit while port B at 10 draws no message, so ten itself is accepted.
  // The unequal widths also bring up the mixed-width message.
  shape(CDB_RAM_QUAD_PORT, 20, 10);
  // A width of 1 makes port A expect an Address2 connection, which is left open; port B's width of
  // 0 expects none.
  RAM::set_address2_width(m_ram, CDB_RAM_PORT_A, 1);
  RAM::set_address2_width(m_ram, CDB_RAM_PORT_B, 0);
  std::string const text = check();
  EXPECT_TRUE(has(text, "\"Port A, data width\" must be less than ten")) << text;
  EXPECT_FALSE(has(text, "\"Port B, data width\"")) << text;
  EXPECT_TRUE(has(text, "Port A, Address2")) << text;
  EXPECT_FALSE(has(text, "Port B, Address2")) << text;
  EXPECT_TRUE(has(text, "mix port width is not allow on \"Simple Quad Port\"")) << text;
}

TEST_P(M20kRam, QuadPortOnAPartWithoutTheTraitIsRefusedOrWarned) {
  if (is_kestramo()) GTEST_SKIP() << "Wyvrel's part check";
  std::string const error = "is no longer supported for the target device.";
  // Unmapping and the Address2 widths apply to the RAM just shaped, so they come after shape().
  // Widths of 0 keep the Address2 rule quiet, leaving the part check as the subject.
  auto const quad_port = [this] {
    shape(CDB_RAM_QUAD_PORT, 1, 1);
    unmap();
    RAM::set_address2_width(m_ram, CDB_RAM_PORT_A, 0);
    RAM::set_address2_width(m_ram, CDB_RAM_PORT_B, 0);
  };
  {
    CURRENT_DEVICE const device("WYV-A5-F484-C6");
    quad_port();
    std::string text = check();
    EXPECT_TRUE(has(text, "RAM Primitive \"" + name() +
                              "\" parameter operation_mode value QUAD_PORT is no longer supported for the target "
                              "device."))
        << text;
    EXPECT_FALSE(m_legal);
    CFG_TEST_VALUE const skip("skip_wy_sqp_power_temp_check", "on");
    // A new RAM is needed because the warning appears once per atom; the repeated check() on this
    // same atom below must then stay silent.
    quad_port();
    text = check();
    EXPECT_EQ(occurrences(text, error), 1u) << text;
    EXPECT_TRUE(has(text, "In RAM Primitive \"" + name() + "\", parameter operation_mode")) << text;
    EXPECT_FALSE(has(check(), error)) << "once per atom";
  }
  // The part with the trait is not installed, so cannot be current: the part check's
  // passing side is left to the catalogue's own tests.
  EXPECT_TRUE(DEV_PART_MANAGER::test_part_trait_of(DEV_PART_MANAGER::get_part_enum_by_string("WYV-A7-F1152-C6"),
                                                   DEV_PART_TRAIT_EXTENDED_TEMPERATURE));
}

TEST_P(M20kRam, AsicPrototypingMessagesLeaveTheRamLegal) {
  if (is_kestramo()) GTEST_SKIP() << "Wyvrel's rules";
  CFG_TEST_VALUE const asic("legality_check_for_asic_prototype", "on");
  // Built with 1 where the other visitors get boost::none, and shared by both RAMs: the first gets
  // the message and the second does not. A new visitor per RAM would lose that.
  CUT_ATOM_LEGALITY_VISITOR_CORE limited{DEV_FAMILY_WYVREL, 1};
  std::string const warning = "This Error has been downgraded to Warning: Block \"";
  std::string texts[2];
  for (std::string& text : texts) {
    shape(CDB_RAM_DUAL_PORT, 1, 1);
    // The logical widths are not part of shape(), so they are set on each new RAM.
    RAM::set_logical_width(m_ram, CDB_RAM_PORT_A, 1);
    RAM::set_logical_width(m_ram, CDB_RAM_PORT_B, 1);
    text = stdout_of([&] { m_legal = limited.check_atom(m_ram, RBCGEN_FLOW_TYPE_MAPPER); });
    EXPECT_TRUE(m_legal);
  }
  EXPECT_TRUE(has(texts[0], warning + "top|ram2\" is configured to use Port A configuration:")) << texts[0];
  EXPECT_FALSE(has(texts[1], "Port A configuration:")) << texts[1];

  // With the downgrade off, the message takes another form and the limit no longer silences it:
  // both RAMs of the loop print it, and both remain legal.
  CFG_TEST_VALUE const off("downgrade_emulation_legality_to_warning", "off");
  for (int i = 0; i < 2; ++i) {
    shape(CDB_RAM_DUAL_PORT, 1, 1);
    RAM::set_logical_width(m_ram, CDB_RAM_PORT_A, 1);
    RAM::set_logical_width(m_ram, CDB_RAM_PORT_B, 1);
    std::string const text = stdout_of([&] { m_legal = limited.check_atom(m_ram, RBCGEN_FLOW_TYPE_MAPPER); });
    EXPECT_TRUE(has(text, "Port A configuration: 1x0 is not supported in RAM blocks \"" + name())) << text;
    EXPECT_TRUE(m_legal);
  }
}

// A beats value of two bits, high bit first.
KTL_BOOL_VECTOR beats(bool high, bool low) {
  KTL_BOOL_VECTOR value(2);
  // Index 0 is the low bit, so beats(true, false) stands for 2'b10.
  value.set(0, low);
  value.set(1, high);
  return value;
}

TEST_P(M20kRam, UnocParametersFollowTheEnable) {
  if (!is_kestramo()) GTEST_SKIP() << "Kestramo's rules";
  CURRENT_DEVICE const device("KES-K5-F780-I6");
  unmap();
  // enable_unoc is still FALSE from shape(), so 2'b10 is refused and only 2'b11 would do.
  RAM::set_unoc_beats_value(m_ram, beats(true, false));
  EXPECT_TRUE(has(check(), "In RAM Primitive \"" + name() +
                               "\", when parameter enable_unoc is set to FALSE, parameter unoc_beats_value must be "
                               "set to 2'b11."));
  RAM::set_enable_unoc(m_ram, CDB_ENABLE_UNOC_TRUE);
  drive(DB_IPORT_UNOC_CLK);
  // With the feature on, 2'b00 is the value refused. The same check also reports the missing uNOC
  // and initiator connection.
  RAM::set_unoc_beats_value(m_ram, beats(false, false));
  std::string text = check();
  EXPECT_TRUE(has(text, "parameter unoc_beats_value must be set to 2'b01, 2'b10 or 2'b11.")) << text;
  EXPECT_TRUE(has(text, "When the parameter \"enable_unoc\" is enabled for RAM Primitive \"" + name() +
                            "\", the \"uNOC\" atom and \"NOC initiator\" atom must be connected."))
      << text;
  // 2'b01 is allowed. Only the beats message has to be gone; the connection message is not tested
  // here.
  RAM::set_unoc_beats_value(m_ram, beats(false, true));
  EXPECT_FALSE(has(check(), "unoc_beats_value"));
}

TEST_P(M20kRam, UnocNeedsADeviceWithIt) {
  if (!is_kestramo()) GTEST_SKIP() << "Kestramo's rules";
  CURRENT_DEVICE const device("KES-K3-F484-C7");
  unmap();
  RAM::set_enable_unoc(m_ram, CDB_ENABLE_UNOC_TRUE);
  // 2'b11 is valid whether the feature is on or off, which keeps the beats rule out of this test.
  // What remains is the device's refusal and the undriven unocclk.
  RAM::set_unoc_beats_value(m_ram, beats(true, true));
  std::string const text = check();
  EXPECT_TRUE(has(text, "RAM Primitive \"" + name() + "\" parameter enable_unoc can be set only to value FALSE"))
      << text;
  EXPECT_TRUE(has(text, "port unocclk must be connected")) << text;
}

TEST_P(M20kRam, ADirtyClockSourceIsWarnedInsideTheSynthesisProgramOnly) {
  if (!is_kestramo()) GTEST_SKIP() << "Kestramo's rule";
  // shape() has already driven clk0, so that term is removed before the gate is connected in its
  // place.
  m_ram->delete_input_term(in(DB_CLOCK0));
  // A cell with two driven inputs makes the clock come out of combinational logic, which is what
  // the rule calls not clean.
  CDB_ATOM_NODE* gate = chip.lcell("gate");
  BUILD::connect(source(), BUILD::in(gate, DB_DATA_A));
  BUILD::connect(source(), BUILD::in(gate, DB_DATA_B));
  BUILD::connect(BUILD::out(gate, DB_COMB_OUT), in(DB_CLOCK0));
  std::string const warning = "In RAM Primitive \"" + name() +
                              "\", the source of clock0 is not clean. Use the PLL-generated clocks to ensure a "
                              "clean and glitch-free clock source.";
  CFG_TEST_VALUE const on("check_m20k_clock_source_is_clean", "on");
  // The switch alone is not enough: the running program's name must match too, so no warning is
  // expected yet.
  EXPECT_FALSE(has(check(), warning));
  gen_set_module_filename_for_test("korvane_syn");
  std::string const text = check();
  // The name is global state, so it is put back as soon as the text is captured and before the
  // expectation.
  gen_set_module_filename_for_test("");
  EXPECT_TRUE(has(text, warning)) << text;
  // Declared while the "on" object is still alive. The program name is set again below, so the
  // missing warning can be put down to the switch.
  CFG_TEST_VALUE const off("check_m20k_clock_source_is_clean", "off");
  gen_set_module_filename_for_test("korvane_syn");
  EXPECT_FALSE(has(check(), warning));
  gen_set_module_filename_for_test("");
}

}  // namespace
