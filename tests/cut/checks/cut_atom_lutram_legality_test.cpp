// The LUT-RAM checks of the four families on fixture cells: ports and widths, ROMs,
// emulation, clocks, enables and the clear, and mixed-port read during write.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cfg/cfg.h"
#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "cut_lcell_util_sys.h"
#include "cut_post_syn_util_sys.h"
#include "cut_util_sys.h"
#include "dev/dev_dstr.h"
#include "internal_error_catcher.h"
#include "lutram_check_fixture.h"
#include "mem/mem_segment.h"

namespace {

using BUILD = NETLIST_BUILDER;

bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

// Fixture for the cell tests: make(family) builds a cell that passes its family's checks, a test
// then changes the one thing it is about, and check() returns the posted text. m_legal holds the
// verdict of the latest check, so it is read after check() and before the next one.
class Lutram : public testing::Test, protected checks_fixture::LUTRAM_ATOMS {
 protected:
  // Does nothing when the terminal is absent, so tests can loop over a whole bus without asking
  // first what is connected.
  void disconnect(DB_INPUT_PORT_TYPE port, unsigned short index = 0) {
    if (CDB_ATOM_ITERM* term = m_ram->get_input_term_by_type(port, index)) m_ram->delete_input_term(term);
  }
  // The wording must match the posted message to the letter, because the tests search for it as a
  // substring. It uses the current cell's name, so call it after make().
  std::string mismatch(char const* port) const {
    return "WYSIWYG primitive \"" + name() + "\" has mismatched parameters for port " + port;
  }
  std::string rom_with_write_ports() const {
    return "MLAB \"" + name() + "\" has ROM connection configuration but with write related ports connected";
  }
  // A ROM: clk0 connected, ena0 tied to ground.
  void make_rom(DEV_FAMILY_ENUM family) {
    make(family);
    in(DB_IPORT_CLOCK_ENABLE0)->set_gnd();
  }
  // The read during write rules apply: new data on a mixed-port read, the read address
  // registered on the write clock.
  void make_rdw(DEV_FAMILY_ENUM family) {
    make(family);
    CUT_RAM_UTIL::set_mixed_port_feed_through_mode(m_ram, CDB_RAM_FEED_THROUGH_MODE_NEW_DATA);
    // Each of the five read address bits loses the driver that make() gave it and gets a register
    // of its own on the write clock. A test can then move a single bit to another clock and leave
    // the other four valid.
    for (unsigned short i = 0; i < 5; ++i) {
      disconnect(DB_IPORT_PORT_B_ADDRESS, i);
      BUILD::connect(reg(m_clock), in(DB_IPORT_PORT_B_ADDRESS, i));
    }
  }
  CDB_ATOM_OTERM* data_out() { return BUILD::out(m_ram, DB_PORT_B_DATA_OUT); }
  // The cell is a Wyvrel wire cell whatever family the LUT-RAM has; the Kestramo and Freyamo tests
  // use it too. Incrementing m_atoms keeps instance names distinct within the netlist.
  CDB_ATOM_OTERM* wire(CDB_ATOM_OTERM* from) {
    return cut_make_wire_lcell(DEV_FAMILY_WYVREL, MEM_SEGMENT::get_default_segment(),
                               chip.name("top|w" + std::to_string(++m_atoms)), from, false, nullptr, chip.netlist());
  }
  // The read data through two wire cells into a register on the clock.
  void register_data_out(CDB_ATOM_OTERM* clock, bool inverted) {
    // reg_atom delivers a register with its data input already connected. That terminal is removed
    // first, so that the read data becomes the only data source.
    CDB_ATOM_NODE* ff = reg_atom(clock, inverted);
    ff->delete_input_term(ff->get_input_term_by_type(DB_DATA_IN));
    // The inner wire() is built first, giving the chain data out, wire cell, wire cell, register.
    // The check has to look through both cells to find the register and its clock.
    BUILD::connect(wire(wire(data_out())), BUILD::in(ff, DB_DATA_IN));
  }
  // Puts a clock buffer between a clock and its user. The register behind it sees a different net
  // although the clock source is the same, which is the difference
  // ARegisterBehindAClockBufferPassesForTheAddressOnly relies on.
  CDB_ATOM_OTERM* buffer(CDB_ATOM_OTERM* from) {
    CDB_ATOM_NODE* atom = chip.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "top|b" + std::to_string(++m_atoms));
    BUILD::connect(from, BUILD::in(atom, DB_IN_CLK));
    return BUILD::out(atom, DB_COMB_OUT);
  }
  // The port argument completes the sentence: "Port B, Address" for the address rule, "Port B,
  // Dataout" for the read data rule.
  std::string rdw_error(char const* port) const {
    return "MLAB cell \"" + name() + "\" has a mixed port read during write setting that is inconsistent with the "
                                     "connectivity on its " +
           port + " port";
  }
};

TEST_F(Lutram, LegalCellsPostNothing) {
  for (DEV_FAMILY_ENUM family : {DEV_FAMILY_DUSKAVEL, DEV_FAMILY_WYVREL, DEV_FAMILY_KESTRAMO, DEV_FAMILY_FREYAMO}) {
    make(family);
    EXPECT_EQ(check(), "") << family;
    EXPECT_TRUE(m_legal) << family;
  }
}

TEST_F(Lutram, AWritableCellWithoutDataInGetsThreePortMessages) {
  // The illegal width and the unconnected port are reported in both passes. The parameter mismatch
  // needs a declared width: with 1 the missing terminal contradicts it, with 0 there is nothing to
  // contradict, so only two messages come.
  for (unsigned data_width : {1u, 0u}) {
    make(DEV_FAMILY_DUSKAVEL);
    disconnect(DB_IPORT_PORT_A_DATA_IN);
    set(CGA_UINT_DATA_WIDTH, data_width);
    std::string const text = check();
    EXPECT_TRUE(has(text, "MLAB \"" + name() + "\" on port \"Port A, Data In\" has illegal width \"0\". The correct "
                                               "width is \"1\""))
        << text;
    EXPECT_TRUE(has(text, "MLAB \"" + name() + "\" is implementing memory in a non-ROM mode, but the port \"Port A, "
                                               "Data In\" is not connected"))
        << text;
    EXPECT_EQ(has(text, mismatch("Port A, Data In")), data_width != 0) << text;
    EXPECT_FALSE(m_legal);
  }
}

// More than one byte-enable terminal comes from the design: a message, and the other
// port rules still run.
TEST_F(Lutram, TwoByteEnablesAreAMismatchNotAnInternalError) {
  make(DEV_FAMILY_DUSKAVEL);
  set(CGA_UINT_BYTE_ENABLE_MASK_WIDTH, 2);
  drive(DB_IPORT_PORT_A_BYTE_ENABLE, 0);
  drive(DB_IPORT_PORT_A_BYTE_ENABLE, 1);
  // A second, unrelated defect: its message can only appear if the check goes on after the
  // byte-enable mismatch.
  disconnect(DB_IPORT_PORT_B_ADDRESS, 4);
  std::string const text = check();
  EXPECT_EQ(occurrences(text, mismatch("Port A, Byte-Enable Masks")), 1) << text;
  EXPECT_TRUE(has(text, mismatch("Port B, Address"))) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(Lutram, AGroundedWriteEnableMakesARom) {
  make_rom(DEV_FAMILY_DUSKAVEL);
  disconnect(DB_IPORT_PORT_A_DATA_IN);
  // With data in and the port A address gone, the grounded cell has no write port left to complain
  // about. The missing read address bit 4 is then the one remaining defect, which is why exactly
  // one error is expected.
  for (unsigned short i = 0; i < 5; ++i) disconnect(DB_IPORT_PORT_A_ADDRESS, i);
  disconnect(DB_IPORT_PORT_B_ADDRESS, 4);
  set(CGA_UINT_DATA_WIDTH, 1);
  set(CGA_UINT_BYTE_ENABLE_MASK_WIDTH, 1);
  std::string const text = check();
  // Only the read-address rule applies to a ROM.
  EXPECT_EQ(occurrences(text, "Error ("), 1) << text;
  EXPECT_TRUE(has(text, mismatch("Port B, Address"))) << text;
}

// The same ROM with its write ports still connected is an error for Duskavel, passes for Wyvrel,
// and is an error for Kestramo with the switch off.
TEST_F(Lutram, RomWithWritePortsByFamilyAndSwitch) {
  make_rom(DEV_FAMILY_DUSKAVEL);
  EXPECT_TRUE(has(check(), rom_with_write_ports()));
  EXPECT_FALSE(m_legal);
  make_rom(DEV_FAMILY_WYVREL);
  EXPECT_EQ(check(), "");
  // Declared only here, so that the Duskavel and Wyvrel checks above run with the switch at its
  // default.
  CFG_TEST_VALUE const strict("cut_lutrom_dont_error_on_input_port", "off");
  make_rom(DEV_FAMILY_KESTRAMO);
  EXPECT_TRUE(has(check(), rom_with_write_ports()));
}

TEST_F(Lutram, AWriteEnableTiedToVccStaysWritable) {
  make(DEV_FAMILY_DUSKAVEL);
  // Unlike ground, a constant VCC enables writing, so the missing data input is judged by the
  // rules for writable cells and the ROM message must stay away.
  in(DB_IPORT_CLOCK_ENABLE0)->set_vcc();
  disconnect(DB_IPORT_PORT_A_DATA_IN);
  std::string const text = check();
  EXPECT_TRUE(has(text, "has illegal width \"0\"")) << text;
  EXPECT_FALSE(has(text, "ROM connection configuration")) << text;
}

TEST_F(Lutram, MoreThan32WordsIsTooWideAnAddress) {
  // The boundary of five address bits: last address 31 means 32 words, which fit, while last
  // address 32 means 33 words and needs a sixth bit.
  for (unsigned last : {32u, 31u}) {
    make(DEV_FAMILY_DUSKAVEL);
    set(CGA_UINT_LAST_ADDRESS, last);
    std::string const error = std::string(dstr_get_user_string(static_cast<DEV_FAMILY_ENUM>(
                                  m_ram->get_device_family()))) +
                              " MLAB can have only a maximum of 5 address width";
    EXPECT_EQ(has(check(), error), last == 32) << last;
  }
}

// Last address 15 gives 16 words, and the messages print that depth as the address width. By
// default the finding is a warning and the cell stays legal; with the downgrade switched off it is
// an error.
TEST_F(Lutram, EmulationDepthIsAWarningOnceOrAnErrorThatEndsTheCheck) {
  CFG_TEST_VALUE const asic("legality_check_for_asic_prototype", "on");
  make(DEV_FAMILY_WYVREL);
  set(CGA_UINT_LAST_ADDRESS, 15);
  std::string const warning = "This Error has been downgraded to Warning: Block \"" + name() +
                              "\" is configured to use address width 16 bit which does not support "
                              "Readback/Writeback for ASIC Emulation flow.";
  {
    std::string const text = check();
    EXPECT_TRUE(has(text, warning)) << text;
    EXPECT_TRUE(m_legal);
    // A second check of the same block is silent, because the warning is posted once.
    EXPECT_EQ(check(), "");
  }
  BUILD::connect(source(), in(DB_CLOCK1));  // an extra clock, for group K
  CFG_TEST_VALUE const no_downgrade("downgrade_emulation_legality_to_warning", "off");
  std::string const text = check();
  EXPECT_TRUE(has(text, "The address width 16 bit is not supported in LUTRAM blocks")) << text;
  // The extra clock is a real defect, so its missing message shows that the emulation error ended
  // the check before the control rules ran.
  EXPECT_FALSE(has(text, "has an extra clock connected")) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(Lutram, ControlRules) {
  make(DEV_FAMILY_DUSKAVEL);
  // The output register and its clear are requested but clk1 is left open, so the clear has no
  // clock to go with it.
  set_flags({CDB_RAM_REG_DATA_OUT, CDB_RAM_CLEAR_OUTPUT});
  drive(DB_IPORT_CLEAR);
  std::string text = check();
  EXPECT_EQ(occurrences(text, "Error ("), 1) << text;
  EXPECT_TRUE(has(text, "Atom \"" + name() + "\" has a clear port connection without a clock signal")) << text;

  make(DEV_FAMILY_WYVREL);
  // The read output is not registered here, so all three ports are superfluous, yet only the clock
  // is reported: one error and not three.
  for (DB_INPUT_PORT_TYPE port : {DB_CLOCK1, DB_IPORT_CLEAR, DB_IPORT_CLOCK_ENABLE1}) drive(port);
  text = check();
  EXPECT_EQ(occurrences(text, "Error ("), 1) << text;
  EXPECT_TRUE(has(text, "Atom \"" + name() + "\" has an extra clock connected")) << text;

  make(DEV_FAMILY_FREYAMO);
  set_flags({CDB_RAM_REG_DATA_OUT});
  // A clk1 tied to VCC is enough for Freyamo's registered output; no missing clock is reported.
  in(DB_CLOCK1)->set_vcc();
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
}

// The clear of a registered read output, by family: Duskavel knows only the
// asynchronous clear, Kestramo and Freyamo refuse a tied one.
TEST_F(Lutram, OutputRegisterClears) {
  // When tie is set the clear goes to VCC and connect is not looked at. With both false the clear
  // stays open although the flag asks for it, as in the first case.
  struct CASE {
    DEV_FAMILY_ENUM family;
    CDB_RAM_FLAG_ENUM clear;
    bool connect, tie;
    char const* error;  // empty: legal
  } const cases[] = {
      {DEV_FAMILY_DUSKAVEL, CDB_RAM_CLEAR_OUTPUT, false, false, "clr port on atom"},
      {DEV_FAMILY_DUSKAVEL, CDB_RAM_SCLEAR_OUTPUT, true, false, "has an extra clear port connected"},
      {DEV_FAMILY_WYVREL, CDB_RAM_SCLEAR_OUTPUT, true, false, ""},
      {DEV_FAMILY_WYVREL, CDB_RAM_CLEAR_OUTPUT, true, true, ""},
      {DEV_FAMILY_KESTRAMO, CDB_RAM_CLEAR_OUTPUT, true, true, "has clear port tied off when clear signal is enabled"},
      {DEV_FAMILY_FREYAMO, CDB_RAM_SCLEAR_OUTPUT, true, false, ""},
  };
  for (CASE const& c : cases) {
    make(c.family);
    set_flags({CDB_RAM_REG_DATA_OUT, c.clear});
    // Read and write share a clock here, so any error in the table comes from the clear alone.
    BUILD::connect(m_clock, in(DB_CLOCK1));
    if (c.tie)
      in(DB_IPORT_CLEAR)->set_vcc();
    else if (c.connect)
      drive(DB_IPORT_CLEAR);
    std::string const text = check();
    // The count carries the legal cases: an empty error string is found in any text, so the search
    // below proves something only for the failing ones.
    EXPECT_EQ(occurrences(text, "Error ("), *c.error ? 1 : 0) << c.family << text;
    EXPECT_TRUE(has(text, c.error)) << c.family << text;
  }
}

TEST_F(Lutram, ReadDataRegisteredThroughWireCellsOnTheWriteClock) {
  CFG_TEST_VALUE const rdw("dont_skip_rdw_check", "on");
  // The two wire cells are looked through in both passes. Only the clock edge decides: a register
  // on the inverted write clock is as wrong as one on another clock.
  for (bool inverted : {false, true}) {
    make_rdw(DEV_FAMILY_WYVREL);
    register_data_out(m_clock, inverted);
    EXPECT_EQ(has(check(), rdw_error("Port B, Dataout")), inverted) << inverted;
    EXPECT_EQ(m_legal, !inverted);
  }
  // Beyond 64 words the read data is not examined.
  make_rdw(DEV_FAMILY_WYVREL);
  set(CGA_UINT_LOGICAL_RAM_DEPTH, 65);
  // The inverted register failed in the loop above, so silence here comes from the depth of 65
  // words.
  register_data_out(m_clock, true);
  EXPECT_EQ(check(), "");
}

TEST_F(Lutram, ARegisterBehindAClockBufferPassesForTheAddressOnly) {
  CFG_TEST_VALUE const rdw("dont_skip_rdw_check", "on");
  make_rdw(DEV_FAMILY_KESTRAMO);
  disconnect(DB_IPORT_PORT_B_ADDRESS, 0);
  // Only bit 0 goes through the buffer, and the first check accepts it. The read data register is
  // added after that, so the error in the second check belongs to the data output.
  BUILD::connect(reg(buffer(m_clock)), in(DB_IPORT_PORT_B_ADDRESS, 0));
  EXPECT_EQ(check(), "");
  register_data_out(buffer(m_clock), false);
  EXPECT_TRUE(has(check(), rdw_error("Port B, Dataout")));
}

TEST_F(Lutram, AReadAddressOffTheWriteClockFails) {
  CFG_TEST_VALUE const rdw("dont_skip_rdw_check", "on");
  make_rdw(DEV_FAMILY_DUSKAVEL);
  disconnect(DB_IPORT_PORT_B_ADDRESS, 2);
  // One bit out of five on a foreign clock is enough to fail the whole port.
  BUILD::connect(reg(source()), in(DB_IPORT_PORT_B_ADDRESS, 2));
  EXPECT_TRUE(has(check(), rdw_error("Port B, Address")));
}

// A ring of wire cells, each with one fan-out, has no register at its end.
TEST_F(Lutram, ARingOfWireCellsEndsTheWalk) {
  CFG_TEST_VALUE const rdw("dont_skip_rdw_check", "on");
  // The test looks for a debug line as well as the posted error, so debug output must be on for
  // the duration of the check.
  CUT_DEBUG_OUTPUT const debug;
  make_rdw(DEV_FAMILY_WYVREL);
  CDB_ATOM_OTERM* const first = wire(data_out());
  CDB_ATOM_OTERM* const second = wire(first);
  // Closes the ring through the first cell's clear input: data out drives first, first drives
  // second, and second drives first again. A walk that simply follows single fan-outs would never
  // leave it.
  BUILD::connect(second, BUILD::in(first->get_atom(), DB_IPORT_CLEAR));
  // The extra input must not stop the first cell from counting as a wire cell; otherwise the walk
  // would end there and the ring would go untested.
  ASSERT_TRUE(CUT_LCELL_UTIL::atom_is_wire_lut(first->get_atom()));
  std::string const text = check();
  EXPECT_TRUE(has(text, "...Dataout not registered")) << text;
  EXPECT_TRUE(has(text, rdw_error("Port B, Dataout"))) << text;
}

TEST_F(Lutram, TheReadDuringWriteSwitchIsReadOnce) {
  // An earlier test may already have caused the switch to be read, so the remembered value is
  // dropped before the first check.
  cfg_forget_read_once_switches();
  make_rdw(DEV_FAMILY_FREYAMO);
  register_data_out(m_clock, true);
  EXPECT_EQ(check(), "");
  cfg_set_value("dont_skip_rdw_check", "on");
  // The register on the inverted clock would now be an error if the new value were seen. The first
  // check has fixed the answer, so nothing is posted.
  EXPECT_EQ(check(), "");
  // Unset first and forget afterwards, so that the next test to read the switch does not inherit
  // this one's value.
  cfg_unset_value("dont_skip_rdw_check");
  cfg_forget_read_once_switches();
}

// Wyvrel's write data comes from simple registers on the write clock, each driving
// only the cell.
TEST_F(Lutram, WyvrelWriteDataRegisters) {
  // CELL drives the data input without a register, OTHER_CLOCK through a register on a foreign
  // clock. SHARED and SHARED_ALLOWED use a register on the write clock that also feeds a logic
  // cell; they differ only in the switch.
  enum DRIVER { CELL, OTHER_CLOCK, SHARED, SHARED_ALLOWED };
  struct CASE {
    DRIVER driver;
    char const* error;  // empty: legal
  } const cases[] = {
      {CELL, "is implementing memory in a non-ROM mode, but the port \"Port A, Data In\" is not connected"},
      {OTHER_CLOCK, "are connected to different clock source. Port A data input must be connected to"},
      {SHARED, "Veloplex register is driving multiple destinations on"},
      {SHARED_ALLOWED, ""}};
  for (CASE const& c : cases) {
    // Optional, so that the switch is set for the last case only and is restored at the end of
    // that pass.
    std::optional<CFG_TEST_VALUE> allowed;
    if (c.driver == SHARED_ALLOWED) allowed.emplace("cut_lutram_dont_error_on_vlrg_input_port", "on");
    make(DEV_FAMILY_WYVREL);
    disconnect(DB_IPORT_PORT_A_DATA_IN);
    CDB_ATOM_OTERM* const data = c.driver == CELL ? source() : reg(c.driver == OTHER_CLOCK ? source() : m_clock);
    BUILD::connect(data, in(DB_IPORT_PORT_A_DATA_IN));
    if (c.driver == SHARED || c.driver == SHARED_ALLOWED) BUILD::connect(data, BUILD::in(chip.lcell("top|x"), DB_DATA_A));
    std::string const text = check();
    EXPECT_EQ(occurrences(text, "Error ("), *c.error ? 1 : 0) << c.driver << text;
    EXPECT_TRUE(has(text, c.error)) << c.driver << text;
  }
}

TEST_F(Lutram, DuskavelHasNoEna2) {
  make(DEV_FAMILY_DUSKAVEL);
  drive(DB_IPORT_CLOCK_ENABLE2);
  EXPECT_TRUE(has(check(), "Input register clock enable port (ena2) is not supported for MLAB cell \"" + name()));
  // Lifts the ban on ena2 for the second half only; the check above needs the default. What then
  // remains wrong is an enable whose clock has been removed.
  CFG_TEST_VALUE const allowed("cut_duskavel_lutram_no_ena2", "off");
  // Without clk0 the cell is a ROM, whose write ports must be free.
  disconnect(DB_CLOCK0);
  disconnect(DB_IPORT_PORT_A_DATA_IN);
  for (unsigned short i = 0; i < 5; ++i) disconnect(DB_IPORT_PORT_A_ADDRESS, i);
  EXPECT_TRUE(has(check(), "Atom \"" + name() + "\" has a clock enable without a clock signal"));
}

TEST_F(Lutram, ZeroLogicalWidthIsAnInternalError) {
  make(DEV_FAMILY_KESTRAMO);
  set(CGA_UINT_LOGICAL_RAM_WIDTH, 0);
  // check_atom is called directly because an internal error is expected in place of posted text;
  // the macro yields that error's wording.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_impl->check_atom(m_ram, RBCGEN_FLOW_TYPE_MAPPER)), "Found lutram with 0 logical width. Check the wysiwyg declaration.");
}

// A LUT-RAM's address terminals are special for the assembler only by their own mark.
TEST_F(Lutram, AddressTerminalsAreSpecialOnlyByTheirMark) {
  make(DEV_FAMILY_WYVREL);
  CUT_UTIL const util(DEV_FAMILY_WYVREL, nullptr);
  // Starts empty so that the two expectations tell different failures apart: an internal error
  // leaves it empty, a wrong answer makes it "yes".
  std::string answer;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(answer = util.is_special_iterm_for_asm(in(DB_IPORT_PORT_B_ADDRESS, 4)) ? "yes" : "no"),
            "");
  EXPECT_EQ(answer, "no");
}

}  // namespace
