/*
 * Exercises CUT_LCELL_UTIL::rotate_inputs_if_possible, which exchanges two inputs of a Veltrona II
 * logic cell and gives it a LUT mask for the new order when the solver finds one. The base fixture
 * keeps pointers to the cell, its two input terms and their sources, so a test can tell whether a
 * term object itself moved or the cell stayed as it was. The derived fixture sets two config
 * values and reloads the debug settings before the rotation. Its tests capture standard output
 * around the call and hand the text to is_rotation_line, which takes it apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "cfg_test_value.h"
#include "cut_lcell_util_sys.h"
#include "internal_error_catcher.h"
#include "lcell_fixture.h"
#include "msg/msg_system.h"

namespace {

constexpr char const* NOT_VELTRONA_II =
    "CUT_LCELL_UTIL::rotate_inputs_if_possible(..) currently only implemented for Veltrona II";

// A Veltrona II cell whose data a and data c are driven by two other cells.
class CutLcellRotation : public testing::Test {
 protected:
  void SetUp() override { make_cell(); }
  // A test may call this again: it builds a new target and two new sources in the same netlist and
  // repoints the five members, so the checks that follow look at the new cell.
  void make_cell() {
    m_cell = m_cells.cell(MASK, CDB_VELTRONA_II_LCELL_COMB_ENUM);
    m_source_a = lcell_fixture::CELLS::output(m_cells.cell(0), DB_COMB_OUT);
    m_source_c = lcell_fixture::CELLS::output(m_cells.cell(0), DB_COMB_OUT);
    m_term_a = lcell_fixture::CELLS::drive_from(m_source_a, m_cell, DB_DATA_A);
    m_term_c = lcell_fixture::CELLS::drive_from(m_source_c, m_cell, DB_DATA_C);
  }

  // Bit i of the mask is the output for input value i. 0xA is 1010, so the output is 1 where bit 0
  // of i is 1, and the cell computes data a.
  static constexpr std::uint64_t MASK = 0xAAAAAAAAAAAAAAAA;
  lcell_fixture::CELLS m_cells;
  CDB_ATOM_NODE* m_cell = nullptr;
  CDB_ATOM_OTERM* m_source_a = nullptr;
  CDB_ATOM_OTERM* m_source_c = nullptr;
  CDB_ATOM_ITERM* m_term_a = nullptr;
  CDB_ATOM_ITERM* m_term_c = nullptr;
};

// The debug switch and the library's debug lines, on for one test.
class CutLcellRotationReport : public CutLcellRotation {
 protected:
  void SetUp() override {
    CutLcellRotation::SetUp();
    // The two config members are constructed before SetUp runs, so both values are in place when
    // the settings are reloaded.
    msg_reload_debug_settings();
  }
  void TearDown() override { msg_reload_debug_settings(); }

  CFG_TEST_VALUE m_debug{"debug_msg_modules", "CUT:2"};
  CFG_TEST_VALUE m_report{"cut_lcell_util_report_msg", "on"};
};

// Whether the output is the one rotation line with that result, used outputs and modes,
// its lap time in seconds with seven decimals.
bool is_rotation_line(std::string const& out, std::string const& result, std::string const& outputs,
                      std::string const& modes) {
  std::string const head = "Debug (CUT): CUT_LCELL_UTIL Test: lutmask_remap: rotate - " + result + "  ";
  std::string const tail = " s  (comb,sum,cout,shrout) = (" + outputs + ")  (ext,shr) = (" + modes + ")\n";
  // The length is tested first, so that a text too short to hold both parts is refused and the
  // subtraction for the lap text cannot wrap below zero.
  if (out.size() < head.size() + tail.size() || out.compare(0, head.size(), head) != 0 ||
      out.compare(out.size() - tail.size(), tail.size(), tail) != 0) {
    return false;
  }
  std::string const lap = out.substr(head.size(), out.size() - head.size() - tail.size());
  // A lap of "0.0012345" has its point at 1 and 9 characters, so 9 - 1 - 1 = 7 decimals. A sign or
  // an exponent fails the character test.
  auto const point = lap.find('.');
  return point != std::string::npos && point > 0 && lap.size() - point - 1 == 7 &&
         lap.find_first_not_of("0123456789.") == std::string::npos;
}

TEST_F(CutLcellRotation, OtherCellTypesAreAnInternalError) {
  for (CDB_WYSIWYG_TYPE type : {CDB_DUSKAVEL_LCELL_COMB_ENUM, CDB_WYVREL_LCELL_COMB_ENUM}) {
    CDB_ATOM_NODE* const other = m_cells.cell(MASK, type);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::rotate_inputs_if_possible(other, DB_DATA_A, DB_DATA_B)),
              NOT_VELTRONA_II);
  }
}

TEST_F(CutLcellRotation, PortsThatAreNotLutVariablesStopBeforeAnyChange) {
  // The bad port is the second argument, so the untouched term and mask show that the valid first
  // port was not changed before the error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::rotate_inputs_if_possible(m_cell, DB_DATA_A, DB_IPORT_CLEAR)), "found");
  EXPECT_EQ(m_cell->get_input_term_by_type(DB_DATA_A, 0), m_term_a);
  EXPECT_EQ(m_cell->get_lutmask(), MASK);
}

TEST_F(CutLcellRotation, ACellWithoutUsedOutputsExchangesItsTerms) {
  // The term objects change places: each keeps its source, while its port type and its usage both
  // change to the new port.
  ASSERT_TRUE(CUT_LCELL_UTIL::rotate_inputs_if_possible(m_cell, DB_DATA_A, DB_DATA_C));
  EXPECT_EQ(m_cell->get_input_term_by_type(DB_DATA_C, 0), m_term_a);
  EXPECT_EQ(m_cell->get_input_term_by_type(DB_DATA_A, 0), m_term_c);
  EXPECT_EQ(m_term_a->get_port_type(), DB_DATA_C);
  EXPECT_TRUE(m_term_a->is_used_as(DB_DATA_C));
  EXPECT_EQ(m_term_a->get_source(), m_source_a);
  EXPECT_EQ(m_term_c->get_port_type(), DB_DATA_A);
  EXPECT_TRUE(m_term_c->is_used_as(DB_DATA_A));
  EXPECT_EQ(m_term_c->get_source(), m_source_c);
  // No output constrains the mask, so the solver's first answer is all zeros.
  EXPECT_EQ(m_cell->get_lutmask(), 0u);
}

TEST_F(CutLcellRotation, ATermMovesToAPortWithoutOne) {
  ASSERT_TRUE(CUT_LCELL_UTIL::rotate_inputs_if_possible(m_cell, DB_DATA_A, DB_CARRY_IN));
  // The cell has no carry-in term to send back, so data a ends up with no term at all.
  EXPECT_EQ(m_cell->get_input_term_by_type(DB_CARRY_IN, 0), m_term_a);
  EXPECT_EQ(m_cell->get_input_term_by_type(DB_DATA_A, 0), nullptr);
  EXPECT_TRUE(m_term_a->is_used_as(DB_CARRY_IN));
}

TEST_F(CutLcellRotation, ACellWithAUsedOutputIsLeftUnchanged) {
  for (DB_OUTPUT_PORT_TYPE port : {DB_COMB_OUT, DB_SHARE_OUT}) {
    // The load stays on the cell, so without a new one the second round would test a cell with
    // both outputs used.
    make_cell();
    m_cells.load(m_cell, port);
    EXPECT_FALSE(CUT_LCELL_UTIL::rotate_inputs_if_possible(m_cell, DB_DATA_A, DB_DATA_C)) << port;
    EXPECT_EQ(m_cell->get_input_term_by_type(DB_DATA_A, 0), m_term_a);
    EXPECT_EQ(m_cell->get_input_term_by_type(DB_DATA_C, 0), m_term_c);
    EXPECT_TRUE(m_term_a->is_used_as(DB_DATA_A));
    EXPECT_EQ(m_cell->get_lutmask(), MASK);
  }
}

TEST_F(CutLcellRotation, NoDebugLineWithTheSwitchOff) {
  // The message module is enabled but cut_lcell_util_report_msg is left alone, so the silence
  // shows that the report depends on its own switch.
  CFG_TEST_VALUE const debug("debug_msg_modules", "CUT:2");
  msg_reload_debug_settings();
  testing::internal::CaptureStdout();
  CUT_LCELL_UTIL::rotate_inputs_if_possible(m_cell, DB_DATA_A, DB_DATA_C);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  msg_reload_debug_settings();
}

TEST_F(CutLcellRotationReport, TheDebugLineOfASuccess) {
  testing::internal::CaptureStdout();
  ASSERT_TRUE(CUT_LCELL_UTIL::rotate_inputs_if_possible(m_cell, DB_DATA_A, DB_DATA_C));
  std::string const out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(is_rotation_line(out, "success", " , , , ", " , ")) << out;
}

TEST_F(CutLcellRotationReport, TheDebugLineOfAFailureShowsTheUsedOutputsAndModes) {
  m_cells.load(m_cell, DB_COMB_OUT);
  m_cells.load(m_cell, DB_CARRY_OUT);
  m_cell->set_bit(CDB_ATOM_BITS_EXTENDED_LUT);
  testing::internal::CaptureStdout();
  ASSERT_FALSE(CUT_LCELL_UTIL::rotate_inputs_if_possible(m_cell, DB_DATA_A, DB_DATA_C));
  std::string const out = testing::internal::GetCapturedStdout();
  // A star marks a used output or a mode that is on, and a space the opposite. Loads on the
  // combinational and carry outputs therefore give "*, ,*, ", and the extended LUT bit alone gives
  // "*, ".
  EXPECT_TRUE(is_rotation_line(out, "failed", "*, ,*, ", "*, ")) << out;
}

}  // namespace
