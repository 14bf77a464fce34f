// The Freyamo block-RAM check on fixture RAM atoms: the shared frame (entry, posting,
// the shared rules) and the family's own width, clock-enable and clear rules.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_atom_legality_impl.h"
#include "cut_atom_ram_legality.h"
#include "cut_debug_output.h"
#include "cut_ram_util_sys.h"
#include "dmgr/dmgr_utility.h"
#include "hut/hut_util.h"
#include "internal_error_catcher.h"
#include "ram_check_fixture.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace {

using RAM = CUT_RAM_UTIL;
using BUILD = NETLIST_BUILDER;

// Each test sets the modes, widths and connections of one RAM atom, runs the legality check on it,
// and matches parts of the posted text and the verdict in m_legal. shape() comes first because it
// puts a fresh RAM in place of the old one, so parameters, ties and loads set earlier are lost and
// have to be set again. Texts are matched as substrings, so a test mostly pins its own rule and
// lets other rules post beside it; an expected empty text pins them all. debug_check() runs the
// same check with debug output on, for tests about lines that are not ordinary messages.
bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

// The suppression test below also spells this id out in its expected debug line, so the two must
// change together.
constexpr unsigned STUCK_AT_ID = 15400;

// A Freyamo RAM whose ports, widths and connections a test sets up; the constructor's
// RAM is a legal simple dual-port RAM of widths 1/1.
class FreyamoRam : public testing::Test, protected checks_fixture::RAM_ATOMS {
 protected:
  // Tests that do not call shape() rely on the exact counts of this RAM: one data bit on port A,
  // one address bit on each port and no byte enables.
  FreyamoRam() : RAM_ATOMS(DEV_FAMILY_FREYAMO) { shape(CDB_RAM_DUAL_PORT, 1, 1); }

  // A fresh RAM of the kind: port A's mode holds the kind and the extra flags, port B's
  // its own; both data widths, address widths of 1 and no byte enables, its written data
  // inputs, its addresses and clk0 driven, and no ECC pipeline stage.
  void shape(CDB_RAM_FLAG_ENUM kind, unsigned width_a, unsigned width_b,
             std::initializer_list<CDB_RAM_FLAG_ENUM> port_a = {},
             std::initializer_list<CDB_RAM_FLAG_ENUM> port_b = {}) {
    // This must come before the drives, which connect to terms of the new atom.
    make(CDB_ATOM_FREYAMO_RAM_ENUM, true, kind, width_a, width_b, port_a, port_b);
    if (kind != CDB_RAM_ROM) drive_bus(DB_IPORT_PORT_A_DATA_IN, width_a);
    // In simple dual-port mode port B only reads, and the check refuses a connected port B data
    // input there, so only the two modes that write through port B get one.
    if (kind == CDB_RAM_BIDIR_DUAL_PORT || kind == CDB_RAM_QUAD_PORT) drive_bus(DB_IPORT_PORT_B_DATA_IN, width_b);
    drive(DB_IPORT_PORT_A_ADDRESS);
    // A ROM or single-port RAM leaves port B's address unconnected; in single-port mode connecting
    // it is an error.
    if (kind == CDB_RAM_DUAL_PORT || kind == CDB_RAM_BIDIR_DUAL_PORT || kind == CDB_RAM_QUAD_PORT)
      drive(DB_IPORT_PORT_B_ADDRESS);
    drive(DB_CLOCK0);
  }
  // Output bits 0 to width - 1 of the port, each feeding a logic cell.
  void load_bus(DB_OUTPUT_PORT_TYPE port, unsigned width) {
    // Every load is a new logic cell, so calling this twice for the same port adds a second
    // fan-out to the same output bits.
    for (unsigned i = 0; i < width; ++i)
      BUILD::connect(BUILD::out(m_ram, port, static_cast<unsigned short>(i)),
                     BUILD::in(chip.lcell(numbered("load", ++m_loads)), DB_DATA_IN));
  }
  // This removes the input term itself, not just its source. A later in() on the port gives a term
  // again, which tests use to tie it to a constant.
  void disconnect(DB_INPUT_PORT_TYPE port) { m_ram->delete_input_term(in(port)); }
  // Debug output lasts as long as the local object, which is destroyed only after the returned
  // text has been made, so the whole check runs under it.
  std::string debug_check() {
    CUT_DEBUG_OUTPUT const debug;
    return check();
  }

  // Counts over the whole test and is not reset by shape(), so cells made for an earlier RAM do
  // not share a name with later ones.
  int m_loads = 0;
};

TEST_F(FreyamoRam, ALegalRamPostsNothing) {
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
}

// Each mode's unused ports, connected, are errors naming the mode; the ports a mode
// uses are not.
TEST_F(FreyamoRam, PortsTheModeLeavesUnusedMustBeUnconnected) {
  // The connection is held as a function because it has to be made after shape() has built the RAM
  // of the case, not while the table is being filled.
  struct CASE {
    CDB_RAM_FLAG_ENUM kind;
    char const* mode;
    std::function<void()> connect;
    bool refused;
  };
  // The inner lambda copies the port, since it runs after the outer call has returned.
  auto const load = [this](DB_OUTPUT_PORT_TYPE port) { return [this, port] { load_bus(port, 1); }; };
  // The local name hides the fixture's drive(), hence the explicit this-> inside.
  auto const drive = [this](DB_INPUT_PORT_TYPE port) { return [this, port] { this->drive(port); }; };
  for (CASE const& c : {
           CASE{CDB_RAM_DUAL_PORT, "simple_dual_port", load(DB_PORT_A_DATA_OUT), true},
           CASE{CDB_RAM_DUAL_PORT, "simple_dual_port", load(DB_PORT_B_DATA_OUT), false},
           CASE{CDB_RAM_DUAL_PORT, "simple_dual_port", drive(DB_IPORT_PORT_B_DATA_IN), true},
           CASE{CDB_RAM_ROM, "rom", drive(DB_IPORT_PORT_A_DATA_IN), true},
           CASE{CDB_RAM_SINGLE_PORT, "single_port", load(DB_PORT_B_DATA_OUT), true},
           CASE{CDB_RAM_SINGLE_PORT, "single_port", load(DB_PORT_A_DATA_OUT), false},
           CASE{CDB_RAM_SINGLE_PORT, "single_port", drive(DB_IPORT_PORT_B_ADDRESS), true},
           CASE{CDB_RAM_SINGLE_PORT, "single_port", drive(DB_IPORT_106), true},
           CASE{CDB_RAM_SINGLE_PORT, "single_port", drive(DB_IPORT_PORT_B_BYTE_ENABLE), true},
           CASE{CDB_RAM_BIDIR_DUAL_PORT, "bidir_dual_port", load(DB_PORT_A_DATA_OUT), false},
           CASE{CDB_RAM_BIDIR_DUAL_PORT, "bidir_dual_port", drive(DB_IPORT_106), false},
       }) {
    shape(c.kind, 1, 1);
    // The input checks name the atom by its primary output, which a RAM has.
    load_bus(c.kind == CDB_RAM_DUAL_PORT ? DB_PORT_B_DATA_OUT : DB_PORT_A_DATA_OUT, 1);
    // For the allowed output cases this adds a second fan-out to an output that is loaded already;
    // the result must still be no refusal.
    c.connect();
    std::string const text = check();
    std::string const error = "that cannot be connected when RAM is in " + std::string(c.mode) + " mode";
    EXPECT_EQ(has(text, error), c.refused) << c.mode << ": " << text;
    // The verdict is compared only for refusals. A permitted connection shows just that this rule
    // stays quiet, not that the RAM passes all the others.
    if (c.refused) {
      EXPECT_FALSE(m_legal) << text;
    }
  }
}

TEST_F(FreyamoRam, TheSkipSwitchAndAnUnmodifiableAtomRunNoRule) {
  // Without clk0 the RAM breaks a rule, so a silent check below means that the rules did not run.
  disconnect(DB_CLOCK0);
  {
    CFG_TEST_VALUE const skip("fym_m20k_skip_cut_legality_checks", "on");
    // Run with debug output on, so an empty text also shows that the entry line was not written:
    // the check returns before it.
    EXPECT_EQ(debug_check(), "");
    EXPECT_TRUE(m_legal);
  }
  // The skip switch has gone out of scope here, so the atom's own state is the only reason left
  // for the check to do nothing.
  m_ram->set_modifiable(false);
  EXPECT_EQ(debug_check(), "");
  EXPECT_TRUE(m_legal);
  m_ram->set_modifiable(true);
  // The same RAM, modifiable again, fails on the clock removed at the start, which proves the
  // silent runs above had something to find.
  EXPECT_TRUE(has(check(), "has clk0 port that must be connected"));
  EXPECT_FALSE(m_legal);
}

TEST_F(FreyamoRam, TheEntryLineIsWrittenUnlessItsSwitchIsOff) {
  std::string const entry = "Entering Cut Legality Check for FYM M20K. ATOM - " + name();
  // No switch is set for this run, so the line is on by default.
  EXPECT_TRUE(has(debug_check(), entry));
  CFG_TEST_VALUE const off("m20k_cut_legality_entry_msg", "off");
  EXPECT_FALSE(has(debug_check(), entry));
}

// A clk0 tied to a constant is connected, and stuck.
TEST_F(FreyamoRam, ATiedClockIsConnectedAndWarnedStuckUnlessTheInstanceDisablesIt) {
  struct CASE {
    bool invert;
    char const* level;
  };
  // The tie decides the level named in the message: set_gnd() must give "GND" and set_vcc() must
  // give "VCC".
  for (CASE const c : {CASE{true, "GND"}, CASE{false, "VCC"}}) {
    shape(CDB_RAM_DUAL_PORT, 1, 1);
    // The driven term goes first, so that the one tied below has no source besides the constant.
    disconnect(DB_CLOCK0);
    if (c.invert)
      in(DB_CLOCK0)->set_gnd();
    else
      in(DB_CLOCK0)->set_vcc();
    std::string const text = check();
    EXPECT_FALSE(has(text, "clk0 port that must be connected")) << text;
    EXPECT_TRUE(has(text, "WYSIWYG primitive \"" + name() + "\" has a port clk0 that is stuck at " + c.level)) << text;
    EXPECT_TRUE(m_legal) << "a warning leaves the atom legal";
  }
  shape(CDB_RAM_DUAL_PORT, 1, 1);
  disconnect(DB_CLOCK0);
  in(DB_CLOCK0)->set_vcc();
  // The suppression is keyed by instance name, so it is set after shape() has made the RAM it is
  // meant for.
  HUT_UTIL::set_message_disabled_for_iname(m_ram->get_instance_name(), STUCK_AT_ID, true);
  // Debug output is needed here because the suppressed message leaves its trace only as a debug
  // line.
  std::string const text = debug_check();
  EXPECT_FALSE(has(text, "stuck at")) << text;
  EXPECT_TRUE(has(text, "message id 15400 suppressed")) << text;
}

TEST_F(FreyamoRam, Clk1IsStuckOnlyWhenTheRamUsesIt) {
  // No mode flag of this RAM selects clk1, so the tie is of no interest to the check.
  in(DB_CLOCK1)->set_vcc();
  EXPECT_FALSE(has(check(), "port clk1 that is stuck"));
  // One output-clock flag on port B is enough to make clk1 a used clock. The tie is repeated below
  // because it belonged to the previous RAM.
  shape(CDB_RAM_DUAL_PORT, 1, 1, {}, {CDB_RAM_OUTPUT_CLOCK1});
  in(DB_CLOCK1)->set_vcc();
  EXPECT_TRUE(has(check(), "has a port clk1 that is stuck at VCC"));
}

TEST_F(FreyamoRam, DataAddressAndByteEnableMismatchesBeforeTheFit) {
  // Only the parameters change, not the connections: port A has one data bit against a width of 2,
  // both ports have no byte enable against 1, and port B has one address bit against 3. Port A's
  // address still matches at 1.
  RAM::set_data_width(m_ram, CDB_RAM_PORT_A, 2);
  RAM::set_data_width(m_ram, CDB_RAM_PORT_B, 2);
  RAM::set_byte_enable_mask_width(m_ram, CDB_RAM_PORT_A, 1);
  RAM::set_byte_enable_mask_width(m_ram, CDB_RAM_PORT_B, 1);
  RAM::set_address_width(m_ram, CDB_RAM_PORT_B, 3);
  std::string const text = debug_check();
  std::string const mismatch = "WYSIWYG primitive \"" + name() + "\" has mismatched parameters for port ";
  EXPECT_TRUE(has(text, mismatch + "Port A, Data In")) << text;
  EXPECT_FALSE(has(text, "Port B, Data In")) << "port B does not write: " << text;
  EXPECT_TRUE(has(text, mismatch + "Port A, Byte-Enable Masks")) << text;
  EXPECT_TRUE(has(text, mismatch + "Port B, Byte-Enable Masks")) << text;
  EXPECT_TRUE(has(text, "port B address num_portaaddr=1, cut::get_addr_width=3")) << text;
  EXPECT_TRUE(has(text, mismatch + "Port B, Address")) << text;
  EXPECT_FALSE(has(text, "Port A, Address")) << text;
  EXPECT_FALSE(m_legal);
}

// An address bit beyond the port's width is special to the assembler: not counted.
TEST_F(FreyamoRam, CountsLeaveOutSpecialTermsUnlessAdmitted) {
  drive(DB_IPORT_PORT_A_ADDRESS, 1);
  using IS_PORT = CUT_ATOM_ITERM_IS_PORT_AND_CONNECTED;
  // Bits 0 and 1 are connected and the address width is 1, so bit 1 is special: the count is 1
  // without special terms and 2 with them.
  EXPECT_EQ(cut_count_ram_iterms(m_ram, IS_PORT(DB_IPORT_PORT_A_ADDRESS, DEV_FAMILY_FREYAMO, false)), 1);
  EXPECT_EQ(cut_count_ram_iterms(m_ram, IS_PORT(DB_IPORT_PORT_A_ADDRESS, DEV_FAMILY_FREYAMO, true)), 2);
  in(DB_IPORT_PORT_B_ADDRESS, 3);  // unconnected
  // Bit 3 exists but has no source, so even with special terms admitted only bit 0 counts.
  EXPECT_EQ(cut_count_ram_iterms(m_ram, IS_PORT(DB_IPORT_PORT_B_ADDRESS, DEV_FAMILY_FREYAMO, true)), 1);
  // Silence here shows that the address rule compares the width with the count that leaves special
  // terms out: 1 against 1, not 2 against 1.
  EXPECT_EQ(check(), "");
}

// In post-fit mode the data widths are compared unless the device says fitted inputs
// may differ; byte enables are not compared; addresses always are.
TEST_F(FreyamoRam, PostFitModeKeepsTheDataAndAddressRulesOnly) {
  CURRENT_DEVICE const device("FRE-F1-U484-C7");
  // The mode belongs to the check and not to the RAM, so the shape() that follows does not turn it
  // off.
  m_impl.m_post_fit_mode = true;
  shape(CDB_RAM_BIDIR_DUAL_PORT, 2, 2);
  // From here each rule gets something to find: port A has no address against a width of 1, port B
  // has two data bits against 3, and both ports have three byte enables against widths of 2 and 0.
  disconnect(DB_IPORT_PORT_A_ADDRESS);
  RAM::set_data_width(m_ram, CDB_RAM_PORT_B, 3);
  RAM::set_byte_enable_mask_width(m_ram, CDB_RAM_PORT_A, 2);
  drive_bus(DB_IPORT_PORT_A_BYTE_ENABLE, 3);
  drive_bus(DB_IPORT_PORT_B_BYTE_ENABLE, 3);
  std::string text = debug_check();
  EXPECT_TRUE(has(text, "Port B, Data In")) << text;
  EXPECT_FALSE(has(text, "Byte-Enable")) << text;
  EXPECT_FALSE(has(text, "portabyteenamask")) << text;
  EXPECT_TRUE(has(text, "port A address num_portaaddr=0, cut::get_addr_width=1")) << text;
  EXPECT_TRUE(has(text, "Port A, Address")) << text;

  // The RAM is left as it was, so the data mismatch of 2 against 3 is still there and only the
  // device's answer silences it.
  DMGR_UTILITY::get_current_device()->get_basic_info()->set_bool_data(DEV_BASIC_BOOL_RAM_FITTED_DATA_INPUTS_MAY_DIFFER,
                                                                      true);
  text = debug_check();
  EXPECT_FALSE(has(text, "Data In")) << text;
  EXPECT_TRUE(has(text, "Port A, Address")) << text;
}

TEST_F(FreyamoRam, BidirectionalByteEnablesAndDataPortsHaveTheirLimits) {
  shape(CDB_RAM_BIDIR_DUAL_PORT, 2, 2);
  // Three enables against a width of 2 break two rules at once, the limit of two and the
  // comparison of count with width. Port A's limit has a text of its own, so the mismatch text
  // appears once.
  RAM::set_byte_enable_mask_width(m_ram, CDB_RAM_PORT_A, 2);
  drive_bus(DB_IPORT_PORT_A_BYTE_ENABLE, 3);
  std::string text = check();
  EXPECT_TRUE(has(text, "WYSIWYG RAM Primitive \"" + name() +
                            "\" maximum for \"portabyteenamask\" in \"bidir_dual_port\" is two. "))
      << text;
  EXPECT_EQ(occurrences(text, "Port A, Byte-Enable Masks"), 1) << text;

  shape(CDB_RAM_BIDIR_DUAL_PORT, 2, 2);
  // Three enables match a width of 3, so the single mismatch text cannot come from comparing count
  // with width. For port B the limit is reported in the same words as a mismatch.
  RAM::set_byte_enable_mask_width(m_ram, CDB_RAM_PORT_B, 3);
  drive_bus(DB_IPORT_PORT_B_BYTE_ENABLE, 3);
  text = check();
  EXPECT_EQ(occurrences(text, "Port B, Byte-Enable Masks"), 1) << "the count is the width: " << text;
  // With the width lowered to 2 the comparison fails as well, and the same text is posted twice,
  // once by each rule.
  RAM::set_byte_enable_mask_width(m_ram, CDB_RAM_PORT_B, 2);
  text = check();
  EXPECT_EQ(occurrences(text, "mismatched parameters for port Port B, Byte-Enable Masks"), 2) << text;

  // 21 is the first width past the limit, and equal widths keep the mixed-width rule out of the
  // result.
  shape(CDB_RAM_BIDIR_DUAL_PORT, 21, 21);
  EXPECT_TRUE(has(check(), "In true dual-port mode, WYSIWYG RAM primitive \"" + name() +
                               "\" width of Port A and Port B cannot be more than twenty."));
}

// F1: the allowed ratio of two different widths depends on their bit patterns and the mode.
TEST_F(FreyamoRam, MixedWidthsFollowTheirPatternsAndTheModesRatio) {
  struct CASE {
    CDB_RAM_FLAG_ENUM kind;
    unsigned width_a, width_b;
    char const* error;  // "" passes, "ratio N" or "combination"
  };
  // For powers of two, 32/1 has ratio 32 and passes in simple dual-port mode, whose limit is 32,
  // but fails the limit of 16 in bidirectional mode. For multiples of five, 40/5 has ratio 8,
  // which passes the first mode and fails the limit of 4 in the second. 1/64 shows that the wider
  // port may be either one. 20/16 mixes the two patterns, and 15/5 has a ratio of 3. Equal widths
  // pass whatever their pattern, as 7/7 does.
  for (CASE const c : {CASE{CDB_RAM_DUAL_PORT, 32, 1, ""}, CASE{CDB_RAM_BIDIR_DUAL_PORT, 32, 1, "ratio 16"},
                       CASE{CDB_RAM_DUAL_PORT, 40, 5, ""}, CASE{CDB_RAM_BIDIR_DUAL_PORT, 40, 5, "ratio 4"},
                       CASE{CDB_RAM_DUAL_PORT, 1, 64, "ratio 32"}, CASE{CDB_RAM_DUAL_PORT, 20, 16, "combination"},
                       CASE{CDB_RAM_DUAL_PORT, 15, 5, "combination"}, CASE{CDB_RAM_DUAL_PORT, 7, 7, ""},
                       CASE{CDB_RAM_BIDIR_DUAL_PORT, 12, 12, ""},
                       // A width of 0 is no power of two and no multiple of five here.
                       CASE{CDB_RAM_DUAL_PORT, 0, 8, "combination"}, CASE{CDB_RAM_DUAL_PORT, 4, 0, "combination"},
                       CASE{CDB_RAM_DUAL_PORT, 0, 0, ""}}) {
    shape(c.kind, c.width_a, c.width_b);
    std::string const text = check();
    std::string const mode = c.kind == CDB_RAM_DUAL_PORT ? "simple_dual_port" : "bidir_dual_port";
    std::string const what = mode + " " + std::to_string(c.width_a) + "/" + std::to_string(c.width_b);
    std::string const error = c.error;
    if (error.empty()) {
      // Only the two width-pair messages are ruled out, not every message, because these widths
      // can break other rules; the data inputs and loads are not tuned to make each RAM legal.
      EXPECT_FALSE(has(text, "width ratio")) << what << ": " << text;
      EXPECT_FALSE(has(text, "is incompatible")) << what << ": " << text;
    } else if (error == "combination") {
      EXPECT_TRUE(has(text, "In \"" + mode + "\", the port a data width value " + std::to_string(c.width_a) +
                                " is incompatible with port b data width value " + std::to_string(c.width_b) +
                                " for WYSIWYG RAM primitive \"" + name() +
                                "\". Change the data width for port a and port b to a supported combination or "
                                "change the operating mode."))
          << what << ": " << text;
      EXPECT_FALSE(has(text, "width ratio")) << what << ": " << text;
    } else {
      // Skips the six characters of "ratio ", so "ratio 16" leaves "16", which the message names
      // twice.
      std::string const ratio = error.substr(6);
      EXPECT_TRUE(has(text, "In \"" + mode + "\", the width ratio must be less than " + ratio +
                                " for WYSIWYG RAM primitive \"" + name() + "\". Change the width ratio of the " +
                                "specified primitive to " + ratio + " or less or change the operating mode."))
          << what << ": " << text;
    }
  }
}

TEST_F(FreyamoRam, MixedWidthsAreNotCheckedOutsideTheDualPortModes) {
  // In simple dual-port mode this same pair, 20/16, is refused as an incompatible combination.
  shape(CDB_RAM_SINGLE_PORT, 20, 16);
  EXPECT_FALSE(has(check(), "is incompatible"));
}

TEST_F(FreyamoRam, AClockEnableInUseNeedsItsPortAndItsClock) {
  // Port A's mode uses ena2, which is connected below while clk0 is taken away, so only the clock
  // half of the rule is broken.
  shape(CDB_RAM_DUAL_PORT, 1, 1, {CDB_RAM_INPUT_CE2});
  disconnect(DB_CLOCK0);
  drive(DB_IPORT_CLOCK_ENABLE2);
  std::string text = check();
  EXPECT_TRUE(has(text, "When signal ENA0 or ENA1 is connected in WYSIWYG RAM primitive \"" + name() +
                            "\" \"ena2\", port \"clk0\" also must be connected. Connect the specified clock port."))
      << text;
  // Now both the enable and clk0 are missing. Just the enable is reported, since the clock is
  // asked for only when the enable is connected.
  disconnect(DB_IPORT_CLOCK_ENABLE2);
  text = check();
  EXPECT_TRUE(has(text, "WYSIWYG primitive \"" + name() + "\" has port ena2 that is unconnected")) << text;
  EXPECT_FALSE(has(text, "When signal")) << text;

  // ena1 and ena3 go with clk1, found in port B's mode too.
  shape(CDB_RAM_DUAL_PORT, 1, 1, {}, {CDB_RAM_OUTPUT_CE1, CDB_RAM_INPUT_CE3});
  drive(DB_IPORT_CLOCK_ENABLE1);
  drive(DB_IPORT_CLOCK_ENABLE3);
  text = check();
  EXPECT_TRUE(has(text, "\"ena1\", port \"clk1\" also must be connected")) << text;
  EXPECT_TRUE(has(text, "\"ena3\", port \"clk1\" also must be connected")) << text;
  // One clock satisfies both enables, as ena1 and ena3 share clk1.
  drive(DB_CLOCK1);
  EXPECT_FALSE(has(check(), "also must be connected"));
}

TEST_F(FreyamoRam, ClearsInUseNeedOneOfTheirPair) {
  shape(CDB_RAM_DUAL_PORT, 1, 1);
  std::string const aclear = "WYSIWYG primitive \"" + name() + "\" has port aclear0 or aclear1 that is unconnected";
  // This clear is a parameter of its own and not a mode flag, yet it must ask for a clear port
  // just as the flags do.
  RAM::set_port_b_address_clear(m_ram, CDB_PORT_B_ADDRESS_CLEAR_CLEAR1);
  EXPECT_TRUE(has(check(), aclear));
  // One port of the pair is enough, although the message names both.
  drive(DB_IPORT_40);
  EXPECT_EQ(check(), "");

  // This flag asks for the synchronous pair only, so the missing aclear ports must not be
  // mentioned.
  shape(CDB_RAM_DUAL_PORT, 1, 1, {}, {CDB_RAM_FLAG_92});
  std::string const text = check();
  EXPECT_TRUE(has(text, "has port sclear0 or sclear1 that is unconnected")) << text;
  EXPECT_FALSE(has(text, "aclear0")) << text;
  drive(DB_IPORT_SCLR);
  EXPECT_EQ(check(), "");
}

TEST_F(FreyamoRam, EccNeedsTheSimpleDualPort512By32Shape) {
  std::string const shape_error = "uses the ECC feature, but it can't be configured in the 512x32 simple dual-port";
  struct CASE {
    // Port B outputs with fan-out. The width parameters stay at 1/1 in every case, so the refusals
    // follow from the connected outputs and not from the declared width.
    unsigned outputs;
    bool x40;
    bool refused;
  };
  // The cases sit on both sides of each limit: 32 passes and 33 fails without the x40 switch,
  // while 40 passes and 41 fails with it.
  for (CASE const c : {CASE{32, false, false}, CASE{33, false, true}, CASE{33, true, false}, CASE{40, false, true},
                       CASE{40, true, false}, CASE{41, true, true}}) {
    CFG_TEST_VALUE const x40("kestramo_allow_x40_ecc", c.x40 ? "on" : "off");
    shape(CDB_RAM_DUAL_PORT, 1, 1, {CDB_RAM_USE_ECC});
    load_bus(DB_PORT_B_DATA_OUT, c.outputs);
    // An unconnected eccstatus port would be reported under ECC, so it is loaded to leave the
    // output count as the only thing that varies.
    load_bus(DB_ECCSTATUS, 1);
    std::string const text = check();
    EXPECT_EQ(has(text, shape_error), c.refused) << c.outputs << " outputs, x40 " << c.x40 << ": " << text;
    EXPECT_EQ(m_legal, !c.refused) << text;
  }
}

TEST_F(FreyamoRam, EccRefusesByteEnablesInUseAndAnUnregisteredPipeline) {
  shape(CDB_RAM_DUAL_PORT, 1, 1, {CDB_RAM_USE_ECC});
  RAM::set_byte_enable_mask_width(m_ram, CDB_RAM_PORT_A, 2);
  // Both bits exist and match the width of 2, but a constant VCC masks nothing, so they do not
  // count as use of the feature.
  for (unsigned short i : {0, 1}) in(DB_IPORT_PORT_A_BYTE_ENABLE, i)->set_vcc();
  load_bus(DB_ECCSTATUS, 1);
  std::string text = check();
  EXPECT_FALSE(has(text, "can't use the byte-mask feature")) << "byte enables tied to VCC are unused: " << text;
  // Giving bit 1 a real source is enough to make the byte mask used; bit 0 stays tied.
  drive(DB_IPORT_PORT_A_BYTE_ENABLE, 1);
  EXPECT_TRUE(has(check(), "RAM Primitive \"" + name() +
                               "\" uses ECC feature and it can't use the byte-mask feature at the same time"));

  shape(CDB_RAM_DUAL_PORT, 1, 1, {CDB_RAM_USE_ECC});
  // The mode has no output register flag, which the pipeline stage needs. The fresh RAM also has
  // no load on eccstatus, which gives the second message below.
  RAM::set_ecc_pipeline_stage_enabled(m_ram, CDB_ECC_PIPELINE_STAGE_ENABLED_TRUE);
  text = check();
  EXPECT_TRUE(has(text, "cannot use the pipeline registers when output is unregistered.")) << text;
  EXPECT_TRUE(has(text, "WYSIWYG RAM primitive \"" + name() + "\" \"eccstatus\" port is not connected")) << text;
}

TEST_F(FreyamoRam, WithoutEccThePipelineWarnsAndTheStatusIsAnError) {
  // ECC is off in the constructor's RAM, so the pipeline stage and the connected status output
  // each lack the feature they depend on.
  RAM::set_ecc_pipeline_stage_enabled(m_ram, CDB_ECC_PIPELINE_STAGE_ENABLED_TRUE);
  load_bus(DB_ECCSTATUS, 1);
  std::string const text = check();
  EXPECT_TRUE(
      has(text, "RAM Primitive \"" + name() + "\" cannot use the pipeline registers without enabling the ECC feature"))
      << text;
  EXPECT_TRUE(has(text, "In WYSIWYG RAM primitive \"" + name() + "\" \"enable_ecc\" parameter need to specified"))
      << text;
}

// Old data on a read of the other port is not possible with two clocks: the warning
// comes once and the mode becomes "don't care".
TEST_F(FreyamoRam, OldMixedPortDataWithTwoClocksIsWarnedOnceAndDropped) {
  // Port A stays on clk0 while port B's inputs move to clk1, which makes the write and read clocks
  // differ. A builder is needed because the check changes the RAM it finds this on.
  auto two_clock_ram = [&] {
    shape(CDB_RAM_DUAL_PORT, 1, 1, {}, {CDB_RAM_INPUT_CLOCK1});
    drive(DB_CLOCK1);
    RAM::set_mixed_port_feed_through_mode(m_ram, CDB_RAM_FEED_THROUGH_MODE_OLD_DATA);
  };
  two_clock_ram();
  std::string const warning = " \"mixed_port_feed_through_mode\" parameter of RAM atom " + name() +
                              " cannot have value \"old_data\" when different read and write clocks are used.";
  std::string const first = check();
  EXPECT_EQ(occurrences(first, warning), 1) << first;
  EXPECT_TRUE(m_legal);
  EXPECT_EQ(RAM::get_mixed_port_feed_through_mode(m_ram), CDB_RAM_FEED_THROUGH_MODE_DONT_CARE);
  // The first check wrote "don't care" into the atom, so a second one finds nothing left to warn
  // about.
  EXPECT_EQ(check(), "");

  two_clock_ram();
  // The assignment is made on the atom's name and spares it both the warning and the change. The
  // RAM is built anew above because the first one has already lost its old-data mode.
  chip.settings().add_assignment(ACF_VARIABLE_KEEP_FEED_THROUGH_NODE, "on", name());
  EXPECT_EQ(check(), "");
  EXPECT_EQ(RAM::get_mixed_port_feed_through_mode(m_ram), CDB_RAM_FEED_THROUGH_MODE_OLD_DATA);
}

TEST_F(FreyamoRam, EachConnectedBuriedOutputIsAnError) {
  BUILD::connect(BUILD::out(m_ram, DB_OPORT_117), BUILD::in(chip.lcell("l1"), DB_DATA_IN));
  BUILD::connect(BUILD::out(m_ram, DB_OPORT_118), BUILD::in(chip.lcell("l2"), DB_DATA_IN));
  // The output exists without a load, and the rule is about fan-out, so it must not add an error.
  BUILD::out(m_ram, DB_OPORT_119);  // no fan-out
  std::string const text = check();
  std::string const rest = "\" of WYSIWYG \"" + name() +
                           "\" has real fan-out. It is a buried port used for name preservation of buried "
                           "registers and should not have real fan-out.";
  EXPECT_EQ(occurrences(text, "Output port \"porta_we_reg" + rest), 1) << text;
  EXPECT_EQ(occurrences(text, "Output port \"porta_re_reg" + rest), 1) << text;
  // Counting all errors, not just the two expected texts, shows that the unloaded output and the
  // other rules added none.
  EXPECT_EQ(occurrences(text, "Error ("), 2) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(FreyamoRam, ABusWidthViolationBeforeTheCheckDoesNotCount) {
  // With the bus width check off the term below would not be reported, and the test would prove
  // nothing.
  ASSERT_TRUE(m_impl.is_bus_width_check_on());
  // Indexes start at 0, so index 4 is a fifth bit.
  BUILD::in(m_ram, DB_IPORT_PORT_A_BYTE_ENABLE, 4);  // beyond the four-bit port
  // The violation shows in the text, but it was caused by building the term and not by a RAM rule,
  // so the verdict below stays legal.
  EXPECT_TRUE(has(check(), "portabyteenamasks"));
  EXPECT_TRUE(m_legal);
}

TEST_F(FreyamoRam, AModeWithoutOperationModeIsIllegal) {
  // Port A's mode carries the RAM's kind, so replacing it with a lone register flag leaves no
  // operation mode. The check must answer with an ordinary error and an illegal RAM.
  RAM::copy_ram_mode(m_ram, CDB_RAM_PORT_A, CUT_RAM_MODE{CDB_RAM_REG_DATA_OUT});
  std::string const text = check();
  EXPECT_TRUE(has(text, "The value set for parameter \"operation_mode\" on cell ")) << text;
  EXPECT_FALSE(m_legal);
}

}  // namespace
