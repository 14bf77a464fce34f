/*
 * Checks the text the LUT cell utilities produce: the message about inputs a mask depends on but
 * that are not connected, and the debug dump of an atom. Messages are captured from stdout and
 * searched for expected fragments, whereas the dump is returned as a string and compared whole.
 * The cells are given masks with known dependencies, and the tests vary which inputs are driven
 * and which output terms exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "cga/cga_interface.h"
#include "cut_lcell_util_sys.h"
#include "internal_error_catcher.h"
#include "lcell_fixture.h"
#include "msg/msg_system.h"

namespace {

using lcell_fixture::CELLS;
using lcell_fixture::input_mask;

// Initialisation runs before the capture starts, so whatever it prints stays out of the result. An
// empty string means that nothing was posted.
std::string posted_by(CDB_ATOM_NODE const* atom) {
  msg_initialize();
  testing::internal::CaptureStdout();
  CUT_LCELL_UTIL::post_lutmask_unconnected_input_error_msg(atom);
  return testing::internal::GetCapturedStdout();
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int count_of(std::string const& text, std::string const& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Input names are joined by a comma and a space, and "none" stands for no connected input. Callers
// search for this fragment, so text before or after it in the output doesn't matter.
std::string message(char const* output, char const* depends, char const* connected) {
  return std::string("Node 'cell' output port '") + output + "' depends on inputs '" + depends + "', but has '" +
         connected + "' connected";
}

struct UnconnectedLutInputs : testing::Test {
  CELLS c;
  // The messages quote the instance name, so a cell must be named for the fragment above to match.
  CDB_ATOM_NODE* named_cell(std::uint64_t mask) {
    CDB_ATOM_NODE* atom = c.cell(mask);
    atom->set_instance_name(m_names.get_root()->create_child("cell"));
    return atom;
  }
  HDB_NAME_TABLE m_names;
};

TEST_F(UnconnectedLutInputs, OneMessageNamesTheUnconnectedDependencyAndTheConnectedInputs) {
  // The function needs both a and b. Driving only a leaves b as the one dependency to report.
  CDB_ATOM_NODE* cell = named_cell(input_mask(0) & input_mask(1));
  c.drive(cell, DB_DATA_A);
  std::string const out = posted_by(cell);
  EXPECT_EQ(count_of(out, "19796"), 1) << out;
  EXPECT_NE(out.find(message("DB_COMB_OUT", "DB_DATA_B", "DB_DATA_A")), std::string::npos) << out;
}

TEST_F(UnconnectedLutInputs, EachAffectedOutputGetsOneMessageInTermOrder) {
  CDB_ATOM_NODE* cell = named_cell(input_mask(0) | input_mask(2));
  // The share term gets no load; its presence on the cell is enough for a second message.
  CELLS::output(cell, DB_SHARE_OUT);
  std::string const out = posted_by(cell);
  EXPECT_EQ(count_of(out, "19796"), 2) << out;
  auto const comb = out.find(message("DB_COMB_OUT", "DB_DATA_A, DB_DATA_C", "none"));
  auto const share = out.find(message("DB_SHARE_OUT", "DB_DATA_A, DB_DATA_C", "none"));
  // Checking share alone is sufficient: npos is the largest position, so a missing comb message
  // fails the comparison below.
  ASSERT_NE(share, std::string::npos) << out;
  EXPECT_LT(comb, share);
}

// The sum and share outputs depend on what the adder and share functions of the main
// mask read: A0 over data a, b, c, d, A1 over a, b, c, f, the share over a, b, c, d.
TEST_F(UnconnectedLutInputs, ArithmeticOutputsNameTheInputsOfTheirFunctions) {
  struct CASE {
    std::uint64_t mask;
    char const *comb, *sum, *share;
  };
  for (CASE const& k : {CASE{input_mask(0), "DB_DATA_A", "DB_DATA_A", "DB_DATA_A"},
                        CASE{0x0000FF0000000000, "DB_DATA_D, DB_DATA_E, DB_DATA_F", "DB_DATA_F", "DB_DATA_D"}}) {
    SCOPED_TRACE(k.mask);
    CDB_ATOM_NODE* cell = named_cell(k.mask);
    CELLS::output(cell, DB_SUM_OUT);
    CELLS::output(cell, DB_SHARE_OUT);
    std::string const out = posted_by(cell);
    EXPECT_EQ(count_of(out, "19796"), 3) << out;
    EXPECT_NE(out.find(message("DB_COMB_OUT", k.comb, "none")), std::string::npos) << out;
    EXPECT_NE(out.find(message("DB_SUM_OUT", k.sum, "none")), std::string::npos) << out;
    EXPECT_NE(out.find(message("DB_SHARE_OUT", k.share, "none")), std::string::npos) << out;
  }
}

TEST_F(UnconnectedLutInputs, ConnectedDependenciesPostNothing) {
  CDB_ATOM_NODE* cell = named_cell(input_mask(1));
  c.drive(cell, DB_DATA_B);
  CELLS::input(cell, DB_DATA_C);  // unused and unconnected
  EXPECT_EQ(posted_by(cell), "");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::post_lutmask_unconnected_input_error_msg(nullptr)), "atom != nullptr");
}

// The dump is compared character for character, so spacing, the alignment of the equals signs and
// the blank line at the end all count.
constexpr char const* k_header = "========  CUT_LCELL_UTIL Results  ========================\n";
constexpr char const* k_footer = "==========================================================\n\n";

TEST(LcellDebugOutput, AnAtomThatIsNoLogicCellGetsTheFivePredicatesOnly) {
  CELLS c;
  // The predicates answer false for a register instead of raising an error, and the lines about
  // output terms and masks are left out.
  CDB_ATOM_NODE* ff = c.netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  EXPECT_EQ(CUT_LCELL_UTIL::debug_output(ff), std::string(k_header) +
                                                  "CUT_LCELL_UTIL::atom_is_lcell_or_lcell_comb   = false\n"
                                                  "CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell = false\n"
                                                  "CUT_LCELL_UTIL::atom_is_lcell_in_carry_chain  = false\n"
                                                  "CUT_LCELL_UTIL::atom_is_wire_lut     = false\n"
                                                  "CUT_LCELL_UTIL::atom_is_inverter_lut = false\n" +
                                                  k_footer);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::debug_output(nullptr)), "atom!=0");
}

TEST(LcellDebugOutput, ALogicCellListsTheMasksOfItsUsedOutputsOnly) {
  CELLS c;
  CDB_ATOM_NODE* cell = c.cell(input_mask(0));
  c.drive(cell, DB_DATA_A);
  // Loading the sum makes it the used output and the cell arithmetic. The combinational output has
  // no load, so its mask is not listed.
  c.load(cell, DB_SUM_OUT);
  // The expected mask comes from the library itself. This test therefore checks that the right
  // mask is listed under the right label, not that its value is correct.
  std::string const sum_mask = CDB_LUTMASK::get_string_value(CUT_LCELL_UTIL::get_adder_lutmask(cell, true),
                                                              CDB_LUTMASK::max_num_inputs);
  // The mask depends on data a alone, yet the cell is reported as neither wire nor inverter while
  // its sum is in use. A used sum without carry connections doesn't place it in a carry chain
  // either.
  EXPECT_EQ(CUT_LCELL_UTIL::debug_output(cell), std::string(k_header) +
                                                    "CUT_LCELL_UTIL::atom_is_lcell_or_lcell_comb   = true\n"
                                                    "CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell = true\n"
                                                    "CUT_LCELL_UTIL::atom_is_lcell_in_carry_chain  = false\n"
                                                    "CUT_LCELL_UTIL::atom_is_wire_lut     = false\n"
                                                    "CUT_LCELL_UTIL::atom_is_inverter_lut = false\n"
                                                    "CUT_LCELL_UTIL::oterm_is_comb_vcc    = false\n"
                                                    "CUT_LCELL_UTIL::oterm_is_comb_gnd    = false\n"
                                                    "CUT_LCELL_UTIL::get_lutmask_at_oterm   (sumout) = " +
                                                    sum_mask + "\n" + k_footer);
}

}  // namespace
