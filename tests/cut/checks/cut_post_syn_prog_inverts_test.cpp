/*
 * Builds small designs, runs cut_fix_programmable_inverts over them and checks which input terms
 * were moved onto inserted LUT cells. A test first drives or ties its inputs, then calls fix(),
 * which returns the debug text of the run. The result is read twice: from the report lines, which
 * give cells inserted and terms absorbed, and from the netlist, through the path and LUT mask of a
 * term's new driver. Terms that need no help must keep their source, tie or inversion.
 */
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "cut_lcell_util_sys.h"
#include "cut_post_syn_util_sys.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "post_syn_fixture.h"

namespace {

// The fix over the fixture's design, with its debug lines.
class PROG_INVERTS : public post_syn_fixture::DESIGN {
 protected:
  // Runs the fix and answers its debug lines.
  std::string fix() {
    // Made before the capture starts and alive until the return. The helper also makes read-once
    // switches read again, so fix() sees the overrides a test set just before it.
    CUT_DEBUG_OUTPUT const debug;
    testing::internal::CaptureStdout();
    cut_fix_programmable_inverts(&m_facade, m_chip.netlist(), false, nullptr);
    return testing::internal::GetCapturedStdout();
  }
  static bool has_line(std::string const& out, std::string const& line) {
    // The prefix and the newline pin both ends, so a line with other counts or with extra text
    // after it does not match.
    return out.find("Debug (CUT): " + line + "\n") != std::string::npos;
  }
  static std::uint64_t driver_mask(CDB_ATOM_ITERM const* iterm) {
    // The source is followed without a check, so call this only for a term that has a driver, not
    // for one still tied to a constant.
    return CUT_LCELL_UTIL::get_lutmask(iterm->get_source()->get_atom());
  }
};

TEST_F(PROG_INVERTS, ANetlistWithoutInversionsOrTiesIsLeftAlone) {
  CDB_ATOM_ITERM* plain = driven(lcell("plain|load"), DB_DATA_A, source("plain|s"), false);
  // Counted after the load and its source exist, so any growth comes from the fix alone.
  unsigned const atoms = m_chip.netlist()->size();
  std::string const out = fix();
  EXPECT_EQ(m_chip.netlist()->size(), atoms);
  EXPECT_EQ(driver_path(plain), "plain|s");
  EXPECT_TRUE(has_line(out, "CUT is post checking the flat net...")) << out;
  EXPECT_TRUE(has_line(out, "Inserted 0 cells to absorb 0 dangerous prog inverts")) << out;
  EXPECT_TRUE(has_line(out, "Inserted 0 cells to absorb 0 dangerous floating VCCs")) << out;
  EXPECT_TRUE(has_line(out, "Inserted 0 cells to drive 0 VCC INVERT_As")) << out;
  EXPECT_TRUE(has_line(out, "Inserted 0 cells to drive 0 VCC Bel Datas")) << out;
}

TEST_F(PROG_INVERTS, InvertedInputsOfOneSourceShareOneInverter) {
  CDB_ATOM_OTERM* s = source("share|s");
  CDB_ATOM_ITERM* first = driven(lcell("share|a"), DB_DATA_A, s, true);
  CDB_ATOM_ITERM* second = driven(lcell("share|b"), DB_DATA_B, s, true);
  std::string const out = fix();
  // The first number counts cells and the second counts terms: two inverted inputs on different
  // loads have the same source, so one cell serves both.
  EXPECT_TRUE(has_line(out, "Inserted 1 cells to absorb 2 dangerous prog inverts")) << out;
  EXPECT_EQ(driver_path(first), "share|s|~_wirecell");
  EXPECT_EQ(first->get_source(), second->get_source());
  // Bit i of the mask is the output for input pattern i, with data A as the lowest pattern bit.
  // Pattern 0 gives 1 and pattern 1 gives 0, so each hex digit is 0101, or 5: the cell outputs NOT
  // A.
  EXPECT_EQ(driver_mask(first), 0x5555555555555555ull);
  // The cell now does the inverting, so a flag left on the input would invert the signal a second
  // time.
  EXPECT_FALSE(first->is_inverted());
  EXPECT_FALSE(second->is_inverted());
}

TEST_F(PROG_INVERTS, GndTiesOnPortsReadingVccShareAZeroCell) {
  CDB_ATOM_NODE* ff = m_chip.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "gnd|ff");
  CDB_ATOM_ITERM* enable = tied(ff, DB_IPORT_8, false);
  CDB_ATOM_ITERM* data = tied(lcell("gnd|cell"), DB_DATA_E, false);
  CDB_ATOM_ITERM* sclr = tied(ff, DB_IPORT_SCLR, false);  // reads GND unconnected anyway
  std::string const out = fix();
  // Three inputs are tied to GND but two are counted. The enable and data E would read VCC if left
  // unconnected, so their GND ties count as inversions; the clear already reads GND and keeps its
  // tie.
  EXPECT_TRUE(has_line(out, "Inserted 1 cells to absorb 2 dangerous prog inverts")) << out;
  // The tie has no source to name the cell after, so the path is built under the parent of the
  // destinations, "gnd".
  EXPECT_EQ(driver_path(enable), "gnd|~KORVANE_CREATED_GND|~I");
  EXPECT_EQ(data->get_source(), enable->get_source());
  EXPECT_EQ(driver_mask(enable), 0u);
  EXPECT_TRUE(sclr->is_logical_gnd());
}

TEST_F(PROG_INVERTS, AProgrammableInverterKeepsItsInversion) {
  CDB_ATOM_ITERM* clock =
      driven(m_chip.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "keep|ff"), DB_CLOCK, source("keep|clk"), true);
  std::string const out = fix();
  // An inverted clock on this register stays as it is, unlike the inverted LUT inputs above, and
  // no cell is made for it.
  EXPECT_TRUE(clock->is_inverted());
  EXPECT_EQ(driver_path(clock), "keep|clk");
  EXPECT_TRUE(has_line(out, "Inserted 0 cells to absorb 0 dangerous prog inverts")) << out;
}

// The switch that disables programmable inverters counts only when the process's first
// call is for the Wyvrel family.
TEST_F(PROG_INVERTS, DisabledProgrammableInversionIsLatchedByTheFirstCall) {
  CFG_TEST_VALUE const disable("cut_wyvrel_disable_prog_inv", "on");
  CDB_ATOM_NODE* ff = m_chip.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "latch|ff");
  CDB_ATOM_ITERM* clock = driven(ff, DB_CLOCK, source("latch|clk"), true);
  // Without debug output: its helper makes the switches read again.
  auto const fix_quietly = [&] { cut_fix_programmable_inverts(&m_facade, m_chip.netlist(), false, nullptr); };
  fix_quietly();  // the first call is for family 54: the switch stays off
  // Changing the family alone does not bring the switch into force: the answer from the first call
  // still holds, so the next run leaves the inversion in place.
  m_facade.set_family(DEV_FAMILY_WYVREL);
  fix_quietly();
  EXPECT_TRUE(clock->is_inverted());

  // Drops the remembered answer, so the next call counts as a first one and reads the switch under
  // the new family.
  cfg_forget_read_once_switches();
  fix_quietly();  // the first call is for family 52 now
  EXPECT_FALSE(clock->is_inverted());
  EXPECT_EQ(driver_path(clock), "latch|clk|~_wirecell");
}

TEST_F(PROG_INVERTS, VccTiesThatWouldFloatShareAOneCell) {
  CDB_ATOM_NODE* box = m_chip.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "float|box");
  CDB_ATOM_ITERM* box_in = tied(box, DB_DATA_IN, true);
  CDB_ATOM_ITERM* port_in = tied(m_chip.atom(CDB_ATOM_HIER_BOUNDARY_PORT_ENUM, "float|port"), DB_DATA_IN, true);
  // The mirror image of the GND case: the clear reads GND when unconnected, so a VCC tie on it
  // would be lost, while the enable below reads VCC anyway and needs no cell.
  CDB_ATOM_ITERM* sclr = tied(m_chip.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "float|ff"), DB_IPORT_SCLR, true);
  CDB_ATOM_ITERM* enable = tied(m_chip.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "float|ff2"), DB_IPORT_8, true);
  std::string const out = fix();
  // Four inputs are tied to VCC; the black box, the boundary port and the clear make up the 3, and
  // one cell under "float" drives them all.
  EXPECT_TRUE(has_line(out, "Inserted 1 cells to absorb 3 dangerous floating VCCs")) << out;
  EXPECT_EQ(driver_path(box_in), "float|~KORVANE_CREATED_VCC|~I");
  EXPECT_EQ(port_in->get_source(), box_in->get_source());
  EXPECT_EQ(sclr->get_source(), box_in->get_source());
  // With all 64 mask bits set the output is 1 for every input pattern, which makes the cell a
  // constant one.
  EXPECT_EQ(driver_mask(sclr), ~0ull);
  EXPECT_TRUE(enable->is_logical_vcc()) << "an enable reads VCC unconnected";
}

TEST_F(PROG_INVERTS, VccTiesOnLutDataInputsGetTheirOwnCell) {
  CDB_ATOM_NODE* cell = lcell("data|cell");
  CDB_ATOM_ITERM* data_c = tied(cell, DB_DATA_C, true);
  CDB_ATOM_ITERM* data_h = tied(lcell("data|cell2"), DB_DATA_H, true);
  std::string const out = fix();
  // VCC ties on LUT data inputs are left out of the floating count and show up in the data pass's
  // line instead, so the two counts must be read together.
  EXPECT_TRUE(has_line(out, "Inserted 0 cells to absorb 0 dangerous floating VCCs")) << out;
  EXPECT_TRUE(has_line(out, "Inserted 1 cells to drive 2 VCC Bel Datas")) << out;
  EXPECT_EQ(driver_path(data_c), "data|~KORVANE_CREATED_VCC|~I");
  EXPECT_EQ(data_h->get_source(), data_c->get_source());
}

TEST_F(PROG_INVERTS, LogicModuleLutInputsAreCoveredWhenTheSwitchSaysSo) {
  for (bool covered : {true, false}) {
    CFG_TEST_VALUE const value("synth_insert_vcc_lcells_for_logic_module", covered ? "on" : "off");
    // A parent of its own for each round keeps the created names apart; with a shared one the
    // second round's cell would get a numbered name.
    std::string const prefix = covered ? "module_on" : "module_off";
    CDB_ATOM_NODE* module = m_chip.atom(CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM, prefix + "|lm");
    CDB_ATOM_ITERM* data = tied(module, DB_IPORT_LOGIC_MODULE_3687, true);
    CDB_ATOM_ITERM* feedback = tied(module, DB_IPORT_LOGIC_MODULE_3692, true);  // reads no VCC unconnected
    std::string const out = fix();
    // The count is 1 in both rounds, because only the feedback input belongs to this pass; the
    // switch decides about the data input alone.
    EXPECT_TRUE(has_line(out, "Inserted 1 cells to absorb 1 dangerous floating VCCs")) << out;
    EXPECT_EQ(driver_path(feedback), prefix + "|~KORVANE_CREATED_VCC|~I");
    EXPECT_EQ(data->is_logical_vcc(), !covered);
    if (covered) {
      // The feedback input's cell has already taken "~I" under this parent, so the data input's
      // cell gets the next free name, "~I_1".
      EXPECT_EQ(driver_path(data), prefix + "|~KORVANE_CREATED_VCC|~I_1") << "pass 4 makes a cell of its own";
    }
  }
}

TEST_F(PROG_INVERTS, SwitchesSkipTheLastTwoPasses) {
  CFG_TEST_VALUE const inverta("scl_dont_insert_vcc_lcell_for_inverta", "on");
  CFG_TEST_VALUE const data("scl_dont_insert_vcc_for_bel_data", "on");
  CDB_ATOM_ITERM* data_c = tied(lcell("skip|cell"), DB_DATA_C, true);
  std::string const out = fix();
  // A pass that is switched off prints no line at all, whereas one that ran and found nothing
  // still reports "Inserted 0 cells".
  EXPECT_EQ(out.find("VCC INVERT_As"), std::string::npos) << out;
  EXPECT_EQ(out.find("VCC Bel Datas"), std::string::npos) << out;
  EXPECT_TRUE(data_c->is_logical_vcc());
}

TEST_F(PROG_INVERTS, VerboseLinesNameEachCollectedTerm) {
  CFG_TEST_VALUE const verbose("cut_fix_programmable_inverts_verbose", "on");
  CDB_ATOM_NODE* load = lcell("verbose|load");
  driven(load, DB_DATA_B, source("verbose|s"), true);
  std::string const out = fix();
  EXPECT_TRUE(has_line(out, "Adding inverter to fix prog. invert because !atom->has_programmable_invert(in_type)"))
      << out;
  // The atom's id is given out when the cell is made, so the expected line is put together from
  // the live atom.
  EXPECT_TRUE(has_line(
      out, "Insert wire LCELL for prog invert on: " + std::to_string(load->get_id()) + " verbose|load DB_DATA_B"))
      << out;
}

TEST_F(PROG_INVERTS, ANullNetlistIsAnInternalError) {
  // Called directly and not through fix(), so the error cannot leave a stdout capture open for the
  // next test.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_fix_programmable_inverts(&m_facade, nullptr, false, nullptr)), "atom_netlist != 0");
}

}  // namespace
