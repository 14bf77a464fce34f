// The checks of the VLRG registers feeding a LUT-RAM's clear, ena1 and read address, on
// fixture cells of the current device with register locations of chosen kinds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_debug_output.h"
#include "dev/dev_part_manager.h"
#include "dev/vlrg_util.h"
#include "dmgr/dmgr_utility.h"
#include "internal_error_catcher.h"
#include "ksym/ksym.h"
#include "lutram_check_fixture.h"
#include "msg/msg_post.h"

namespace {

using BUILD = NETLIST_BUILDER;

bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

// Fixture for the register checks. vlrg_register() places a register in front of a port of the
// cell made by make(), and vlrg() runs one family's checker on that port alone. The last two rule
// tests go through check() to see the same message posted from the cell's full check.
class LutramVlrg : public testing::Test, protected checks_fixture::LUTRAM_ATOMS {
 protected:
  LutramVlrg() : m_vlrg(VLRG::UTIL::obtain(DMGR_UTILITY::get_current_device())) {}

  // A VLRG register placed at a location of the kind, clocked by the clock, driving the
  // cell's port and `extra` further cells.
  CDB_ATOM_NODE* vlrg_register(DB_INPUT_PORT_TYPE port, int kind, CDB_ATOM_OTERM* clock, int extra = 0) {
    CDB_ATOM_NODE* ff = reg_atom(clock);
    // The type and mode symbols mark the register as a VLRG one. Without the VLRG mode the
    // checkers pass it unexamined, as UnplacedOrUnmarkedRegistersPassUnchecked shows.
    ff->set_type_sym(KSYM::use(ksym_namespace(ATOM_REGISTER_TYPE_NAMESPACE), "FF"));
    ff->set_mode_sym(KSYM::use(ksym_namespace(ATOM_REGISTER_MODE_NAMESPACE), "VLRG"));
    // A fresh site for each register, so that a kind set for one does not change the location of
    // another.
    int const site = ++m_sites;
    ff->set_location(DEV_ELEMENT_FF, site);
    m_vlrg->set_lab_vlrg_type(static_cast<unsigned>(site), kind);
    CDB_ATOM_OTERM* out = BUILD::out(ff, DB_REG_OUT);
    BUILD::connect(out, in(port));
    // Together with the cell's own port the register has 1 + extra destinations, each extra one on
    // its own logic cell.
    for (int i = 0; i < extra; ++i) BUILD::connect(out, BUILD::in(chip.lcell("top|load" + std::to_string(++m_atoms)), DB_DATA_A));
    return ff;
  }
  // The short path, because that is the form in which the messages name the register.
  std::string reg_name(CDB_ATOM_NODE const* ff) const { return ff->get_instance_name()->get_short_hpath(); }

  // The family's checker for the port with clk0 (or no write clock) and clk1; its message
  // text is posted into m_text.
  bool vlrg(DEV_FAMILY_ENUM family, DB_INPUT_PORT_TYPE port, bool with_write_clock = true) {
    MSG_E* msg = nullptr;
    CDB_ATOM_DYNAMIC* atom = m_ram->as_dynamic();
    CDB_ATOM_ITERM* write_clock = with_write_clock ? in(DB_CLOCK0) : nullptr;
    bool result = false;
    // The message is posted inside the capture, so m_text holds both the checker's debug lines and
    // the posted error.
    m_text = stdout_of([&] {
      result = family == DEV_FAMILY_WYVREL
                   ? m_impl->wyvrel_lutram_check_vlrg_legality(atom, name(), port, write_clock, in(DB_CLOCK1), &msg)
                   : m_impl->kestramo_lutram_check_vlrg_legality(atom, name(), port, write_clock, in(DB_CLOCK1), &msg);
      if (msg) m_impl->process_error_msg(msg);
    });
    // Checked on every call: a failing checker must hand back a message, and a passing one must
    // leave the pointer null.
    EXPECT_EQ(msg != nullptr, !result);
    // The message belongs to the caller, and posting it does not release it. Deleting null after a
    // pass is harmless.
    delete msg;
    return result;
  }

  // Must stay ahead of m_vlrg: members are initialised in the order of declaration, and the
  // constructor asks for the current device when it fills m_vlrg.
  CURRENT_DEVICE const m_device;
  std::shared_ptr<VLRG::UTIL> const m_vlrg;  // held: the checks see the kinds set here
  std::string m_text;
  int m_sites = 0;
};

TEST_F(LutramVlrg, UnplacedOrUnmarkedRegistersPassUnchecked) {
  make(DEV_FAMILY_WYVREL);
  // With a foreign clock and three destinations this register breaks the Wyvrel rules twice over,
  // so passing shows that it was not examined. The first half takes away its placement, the second
  // its VLRG mode.
  CDB_ATOM_NODE* ff = vlrg_register(DB_IPORT_CLEAR, VLRG::LAB_VLRG_TYPE_CLEAR, source(), 2);
  ff->unplace();
  EXPECT_TRUE(vlrg(DEV_FAMILY_WYVREL, DB_IPORT_CLEAR));
  make(DEV_FAMILY_WYVREL);
  ff = vlrg_register(DB_IPORT_CLEAR, VLRG::LAB_VLRG_TYPE_CLEAR, source(), 2);
  ff->set_mode_sym(KSYM::use(ksym_namespace(ATOM_REGISTER_MODE_NAMESPACE), "LAB"));
  EXPECT_TRUE(vlrg(DEV_FAMILY_WYVREL, DB_IPORT_CLEAR));
}

TEST_F(LutramVlrg, ALocationOfAnotherKindPasses) {
  make(DEV_FAMILY_WYVREL);
  // The register feeds the clear but sits at a location of the ena1 kind. The kind has to fit the
  // checked port before the rules apply, so the foreign clock and the extra loads go unnoticed.
  vlrg_register(DB_IPORT_CLEAR, VLRG::LAB_VLRG_TYPE_CLOCK_ENABLE1, source(), 2);
  EXPECT_TRUE(vlrg(DEV_FAMILY_WYVREL, DB_IPORT_CLEAR));
}

TEST_F(LutramVlrg, Ena1RegisterFanOutByFamily) {
  // Destinations are extra plus the cell's own port: Wyvrel allows one and Kestramo two. Each
  // family is tested at its limit and one beyond it.
  struct CASE {
    DEV_FAMILY_ENUM family;
    int extra;
    bool legal;
  } const cases[] = {{DEV_FAMILY_WYVREL, 0, true},
                     {DEV_FAMILY_WYVREL, 1, false},
                     {DEV_FAMILY_KESTRAMO, 1, true},
                     {DEV_FAMILY_KESTRAMO, 2, false}};
  for (CASE const& c : cases) {
    make(c.family);
    CDB_ATOM_NODE const* ff = vlrg_register(DB_IPORT_CLOCK_ENABLE1, VLRG::LAB_VLRG_TYPE_CLOCK_ENABLE1, m_clock, c.extra);
    EXPECT_EQ(vlrg(c.family, DB_IPORT_CLOCK_ENABLE1), c.legal) << c.family << " " << c.extra;
    std::string const error = std::string("\"").append(reg_name(ff)) +
                              "\" Veloplex register is driving multiple destinations on \"" + name() +
                              "\" LUTRAM cell's \"ena1\" port. Each Veloplex register shall only connect to a "
                              "LUTRAM cell's \"ena1\" port.";
    // Looks for the message in the legal cases too, where it must be absent.
    EXPECT_EQ(has(m_text, error), !c.legal) << m_text;
  }
}

TEST_F(LutramVlrg, WyvrelWantsOneClockForReadAndWrite) {
  make(DEV_FAMILY_WYVREL);
  BUILD::connect(source(), in(DB_CLOCK1));
  // The register is on the write clock, which would be right by itself. The failure comes from
  // clk1 having a source of its own.
  vlrg_register(DB_IPORT_CLEAR, VLRG::LAB_VLRG_TYPE_CLEAR, m_clock);
  EXPECT_FALSE(vlrg(DEV_FAMILY_WYVREL, DB_IPORT_CLEAR));
  EXPECT_TRUE(has(m_text, "are connected to different read and write clock sources")) << m_text;
}

TEST_F(LutramVlrg, ARomReadAddressRegisterFollowsTheReadClock) {
  for (bool on_read_clock : {true, false}) {
    make(DEV_FAMILY_WYVREL);
    CDB_ATOM_OTERM* const read_clock = source();
    BUILD::connect(read_clock, in(DB_CLOCK1));
    // Bit 0 is already driven by make(), so its terminal is removed to let the register take its
    // place.
    m_ram->delete_input_term(in(DB_IPORT_PORT_B_ADDRESS, 0));
    vlrg_register(DB_IPORT_PORT_B_ADDRESS, VLRG::LAB_VLRG_TYPE_READ_ADDRESS, on_read_clock ? read_clock : m_clock);
    // Without a write clock the register is compared with clk1 alone. The write clock of the cell,
    // m_clock, is then just another wrong clock.
    EXPECT_EQ(vlrg(DEV_FAMILY_WYVREL, DB_IPORT_PORT_B_ADDRESS, false), on_read_clock) << m_text;
    EXPECT_EQ(has(m_text, "are connected to different read clock sources"), !on_read_clock) << m_text;
  }
}

TEST_F(LutramVlrg, KestramoPassesAClearRegisterOnAnUnrelatedClock) {
  // The debug lines are part of what is tested, and for the passing Kestramo cell they are the
  // only trace of the mismatch.
  CUT_DEBUG_OUTPUT const debug;
  make(DEV_FAMILY_KESTRAMO);
  CDB_ATOM_NODE const* ff = vlrg_register(DB_IPORT_CLEAR, VLRG::LAB_VLRG_TYPE_CLEAR, source());
  EXPECT_TRUE(vlrg(DEV_FAMILY_KESTRAMO, DB_IPORT_CLEAR));
  EXPECT_TRUE(has(m_text, "kestramo_lutram_check_vlrg_legality L")) << m_text;
  EXPECT_TRUE(has(m_text, ": FF atom, (Atom Id: " + std::to_string(ff->get_id()) + ") " + reg_name(ff))) << m_text;
  EXPECT_TRUE(has(m_text, ": LUTRAM atom, (Atom Id: " + std::to_string(m_ram->get_id()) + ") " + name())) << m_text;
  make(DEV_FAMILY_WYVREL);
  // The same register on a foreign clock is an error for Wyvrel, with a posted message as well as
  // the debug line.
  vlrg_register(DB_IPORT_CLEAR, VLRG::LAB_VLRG_TYPE_CLEAR, source());
  EXPECT_FALSE(vlrg(DEV_FAMILY_WYVREL, DB_IPORT_CLEAR));
  EXPECT_TRUE(has(m_text, "are connected to different write clock source")) << m_text;
  EXPECT_TRUE(has(m_text, "wyvrel_lutram_check_vlrg_legality: sclear VLRG uses different read and write clock")) << m_text;
}

// A failing rule's debug line names the checker first, in both families.
TEST_F(LutramVlrg, RuleDebugLinesNameTheirChecker) {
  CUT_DEBUG_OUTPUT const debug;
  for (DEV_FAMILY_ENUM const family : {DEV_FAMILY_WYVREL, DEV_FAMILY_KESTRAMO}) {
    make(family);
    // Two extra loads make three destinations, which is beyond the limit of both families, so one
    // setup serves for both.
    vlrg_register(DB_IPORT_CLOCK_ENABLE1, VLRG::LAB_VLRG_TYPE_CLOCK_ENABLE1, m_clock, 2);
    EXPECT_FALSE(vlrg(family, DB_IPORT_CLOCK_ENABLE1));
    std::string const checker =
        family == DEV_FAMILY_WYVREL ? "wyvrel_lutram_check_vlrg_legality" : "kestramo_lutram_check_vlrg_legality";
    EXPECT_TRUE(has(m_text, checker + ": read/write clock enable register feeds multiple destinations")) << m_text;
    EXPECT_FALSE(has(m_text, "...")) << m_text;
  }
}

// Through the cell's own check: rule K9 posts the register check's message, unless
// the register checks are switched off.
TEST_F(LutramVlrg, TheCellCheckPostsTheRegisterCheckMessage) {
  for (bool checked : {true, false}) {
    CFG_TEST_VALUE const sclr_cen("cut_wyvrel_lutram_check_vlrg_sclr_cen", checked ? "on" : "off");
    make(DEV_FAMILY_WYVREL);
    set_flags({CDB_RAM_REG_DATA_OUT});
    // Read and write use the same clock and the register is on it too, so its second destination
    // is the only thing wrong. With the switch off the cell must therefore be fully legal.
    BUILD::connect(m_clock, in(DB_CLOCK1));
    vlrg_register(DB_IPORT_CLOCK_ENABLE1, VLRG::LAB_VLRG_TYPE_CLOCK_ENABLE1, m_clock, 1);
    std::string const text = check();
    EXPECT_EQ(has(text, "Veloplex register is driving multiple destinations"), checked) << text;
    EXPECT_EQ(m_legal, !checked);
  }
}

// Rule P10, switched on: a ROM read on clk1 has its read-address register checked.
TEST_F(LutramVlrg, TheRomCheckPostsTheReadAddressRegisterMessage) {
  CFG_TEST_VALUE const leim("cut_wyvrel_lutram_check_port_b_address_leim_vlrg", "on");
  make(DEV_FAMILY_KESTRAMO);
  // Without clk0 the cell counts as a ROM, so the read address register has only the read clock to
  // follow.
  m_ram->delete_input_term(in(DB_CLOCK0));
  m_ram->delete_input_term(in(DB_IPORT_PORT_A_DATA_IN));
  BUILD::connect(source(), in(DB_CLOCK1));
  m_ram->delete_input_term(in(DB_IPORT_PORT_B_ADDRESS, 0));
  // clk1 has a new source while the register stays on m_clock, which is the mismatch the message
  // reports.
  vlrg_register(DB_IPORT_PORT_B_ADDRESS, VLRG::LAB_VLRG_TYPE_READ_ADDRESS, m_clock);
  set_flags({CDB_RAM_REG_DATA_OUT});
  std::string const text = check();
  EXPECT_TRUE(has(text, "are connected to different read clock sources")) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(LutramVlrg, OnlyTheClearEna1AndReadAddressAreChecked) {
  make(DEV_FAMILY_WYVREL);
  MSG_E* msg = nullptr;
  // The expected text is the asserted condition itself, so adding a port to the checker means
  // changing this string. The null clocks do not matter, because the port type is refused first.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_impl->wyvrel_lutram_check_vlrg_legality(m_ram->as_dynamic(), name(),
                                                                          DB_IPORT_CLOCK_ENABLE0, nullptr, nullptr,
                                                                          &msg)),
            "iterm_type == ::DB_IPORT_CLEAR || iterm_type == ::DB_IPORT_CLOCK_ENABLE1 || iterm_type == "
            "::DB_IPORT_PORT_B_ADDRESS");
}

}  // namespace
