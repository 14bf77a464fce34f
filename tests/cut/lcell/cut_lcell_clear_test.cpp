/*
 * Checks how the lookup tables of logic cells are overwritten, either with zero or with the OR of
 * the cell's data inputs. The fixture builds cells that start from one known mask, and each test
 * clears them singly or through their netlist and compares the result. The netlist form is also
 * followed into black boxes and through its debug output. Whether a cell counts as arithmetic
 * depends on its sum output being used, and this decides which inputs appear in which half of the
 * mask.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "cut_lcell_util_sys.h"
#include "internal_error_catcher.h"
#include "lcell_fixture.h"
#include "msg/msg_system.h"

namespace {

using lcell_fixture::CELLS;
using lcell_fixture::input_mask;

// Differs from every value expected after a clear, so a mask that was left untouched shows up in
// the comparison.
constexpr std::uint64_t MASK = 0x0123456789ABCDEFull;

// The table of one input in a four-input function: 0xAAAA for input 0, 0xFF00 for input 3.
// Arithmetic masks are put together from such 16-entry tables.
std::uint64_t input_mask4(unsigned input) { return CDB_LUTMASK::imask(4, input).get_value(); }

class CutLcellClear : public testing::Test {
 protected:
  // A cell with terms at the ports; connected ones driven by the source, and the sum
  // output used when arithmetic.
  CDB_ATOM_NODE* cell(std::initializer_list<DB_INPUT_PORT_TYPE> connected,
                      std::initializer_list<DB_INPUT_PORT_TYPE> unconnected, bool arithmetic) {
    CDB_ATOM_NODE* atom = m_cells.cell(MASK);
    m_cells.drive(atom, connected);
    for (DB_INPUT_PORT_TYPE port : unconnected) CELLS::input(atom, port);
    // The load is what puts the cell in arithmetic mode; no mode bit is set on the atom.
    if (arithmetic) m_cells.load(atom, DB_SUM_OUT);
    return atom;
  }

  CELLS m_cells;
};

TEST_F(CutLcellClear, TheClearValueOfEachMode) {
  struct CASE {
    char const* name;
    // An initializer_list does not own its elements. Here the braces initialise the array
    // directly, so the elements live as long as `cases`; copying a CASE out to keep it longer
    // would leave its lists dangling.
    std::initializer_list<DB_INPUT_PORT_TYPE> connected, unconnected;
    bool arithmetic;
    // In normal mode, terms at a and c give 0xAA | 0xF0 = 0xFA in each byte. In arithmetic mode, a
    // and d give 0xAAAA | 0xFF00 = 0xFFAA at bit 0, and f takes the place of d in the table at bit
    // 32. A term counts whether or not it is connected.
    CUT_LCELL_UTIL::CLEAR_OP op;
    std::uint64_t value;
  } const cases[] = {
      {"zero, normal", {DB_DATA_A, DB_DATA_B}, {}, false, CUT_LCELL_UTIL::CLEAR_OP_ZERO, 0},
      {"zero, arithmetic", {DB_DATA_A, DB_DATA_D}, {}, true, CUT_LCELL_UTIL::CLEAR_OP_ZERO, 0},
      {"or, normal: unconnected terms count", {DB_DATA_A}, {DB_DATA_C}, false, CUT_LCELL_UTIL::CLEAR_OP_OR_INPUTS,
       input_mask(0) | input_mask(2)},
      {"or, normal: a to f only", {DB_DATA_F, DB_DATA_G, DB_DATA_H, DB_CARRY_IN}, {}, false,
       CUT_LCELL_UTIL::CLEAR_OP_OR_INPUTS, input_mask(5)},
      {"or, normal: no data input", {}, {}, false, CUT_LCELL_UTIL::CLEAR_OP_OR_INPUTS, 0},
      {"or, arithmetic: d low, f high", {DB_DATA_A, DB_DATA_D}, {DB_DATA_F}, true, CUT_LCELL_UTIL::CLEAR_OP_OR_INPUTS,
       (input_mask4(0) | input_mask4(3)) << 32 | input_mask4(0) | input_mask4(3)},
      {"or, arithmetic: b and c in both halves", {DB_DATA_B, DB_DATA_C}, {}, true, CUT_LCELL_UTIL::CLEAR_OP_OR_INPUTS,
       (input_mask4(1) | input_mask4(2)) << 32 | input_mask4(1) | input_mask4(2)},
      {"or, arithmetic: f alone", {DB_DATA_F}, {}, true, CUT_LCELL_UTIL::CLEAR_OP_OR_INPUTS, input_mask4(3) << 32},
      {"or, arithmetic: e adds nothing", {DB_DATA_E}, {}, true, CUT_LCELL_UTIL::CLEAR_OP_OR_INPUTS, 0},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    CDB_ATOM_NODE* atom = cell(c.connected, c.unconnected, c.arithmetic);
    CUT_LCELL_UTIL::clear_lutmask(atom, c.op);
    EXPECT_EQ(atom->get_lutmask(), c.value);
  }
}

TEST_F(CutLcellClear, ANetlistIsClearedThroughItsBlackBoxes) {
  CDB_ATOM_NODE* top = cell({DB_DATA_B}, {}, false);
  CDB_ATOM_BLACKBOX* box = m_cells.netlist().create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox();
  // The inner cell lives in the child netlist, while the call below is given just the outer one,
  // so it can be reached through the box alone.
  CDB_ATOM_NODE* inner = box->create_child_netlist()->create_node(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  inner->set_lutmask(CDB_LUTMASK(6, MASK), false);
  // The term is left unconnected and still has to appear in the OR, as input 4.
  inner->create_input_term(DB_DATA_E);
  CUT_LCELL_UTIL::clear_all_lutmasks_in_netlist(&m_cells.netlist(), CUT_LCELL_UTIL::CLEAR_OP_OR_INPUTS);
  EXPECT_EQ(top->get_lutmask(), input_mask(1));
  EXPECT_EQ(inner->get_lutmask(), input_mask(4));
}

TEST_F(CutLcellClear, DebugLinesShowTheMaskBeforeAndAfter) {
  CFG_TEST_VALUE const debug("debug_msg_modules", "CUT:2");
  CFG_TEST_VALUE const report("clear_all_lutmasks_debug", "on");
  // The reload follows the two settings so that the message system can pick up the new values
  // before anything is printed.
  msg_reload_debug_settings();
  CDB_ATOM_NODE* atom = cell({DB_DATA_A}, {}, false);
  testing::internal::CaptureStdout();
  CUT_LCELL_UTIL::clear_all_lutmasks_in_netlist(&m_cells.netlist(), CUT_LCELL_UTIL::CLEAR_OP_ZERO);
  std::string const out = testing::internal::GetCapturedStdout();
  msg_reload_debug_settings();
  std::string const id = std::to_string(atom->get_id());
  EXPECT_NE(out.find("Debug (CUT): clear_all_lutmasks_in_netlist to 0\n"), std::string::npos) << out;
  // Masks are printed as 16 upper-case hex digits with leading zeros, so the text of a zero mask
  // is as long as any other.
  EXPECT_NE(out.find("Debug (CUT): Atom = " + id + " Lutmask = 0123456789ABCDEF (before)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Debug (CUT): Atom = " + id + " Lutmask = 0000000000000000 (after)\n"), std::string::npos) << out;
}

TEST_F(CutLcellClear, OtherAtomsAreLeftAloneAndMisuseIsAnInternalError) {
  CDB_ATOM_NODE* ff = m_cells.netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // An atom that is not a logic cell is passed over without an error, unlike a null atom or an
  // operation out of range.
  CUT_LCELL_UTIL::clear_lutmask(ff, CUT_LCELL_UTIL::CLEAR_OP_ZERO);
  CDB_ATOM_NODE* atom = cell({DB_DATA_A}, {}, false);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::clear_lutmask(atom, CUT_LCELL_UTIL::MAX_CLEAR_OP)), "op < MAX_CLEAR_OP");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::clear_lutmask(nullptr, CUT_LCELL_UTIL::CLEAR_OP_ZERO)), "atom");
  // The refused operation must not have touched the mask, so the range is checked before anything
  // is written.
  EXPECT_EQ(atom->get_lutmask(), MASK);
}

}  // namespace
