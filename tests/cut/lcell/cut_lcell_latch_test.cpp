// Latches built in a LUT: a cell whose output feeds back into one of its data inputs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cut_lcell_util_sys.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"
#include "lcell_fixture.h"

namespace {

using lcell_fixture::CELLS;

// Six-input masks of single inputs.
constexpr std::uint64_t A = 0xAAAAAAAAAAAAAAAA, B = 0xCCCCCCCCCCCCCCCC, C = 0xF0F0F0F0F0F0F0F0,
                        D = 0xFF00FF00FF00FF00, E = 0xFFFF0000FFFF0000;

DB_INPUT_PORT_TYPE const NO_PORT = dsym_get_max_enum<DB_INPUT_PORT_TYPE>();

struct LATCH_CASE {
  char const* name;
  std::uint64_t mask;
  std::vector<DB_INPUT_PORT_TYPE> fed_back;  // data inputs the output drives
  bool inverted_feedback;
  bool latch;
  DB_INPUT_PORT_TYPE preset, clear, enable;
  bool preset_polarity, clear_polarity, enable_polarity;
};

std::vector<LATCH_CASE> const& latch_cases() {
  static std::vector<LATCH_CASE> const cases = {
      // b ? a : c with c the feedback: b enables, holding while it is 0.
      {"enable", (B & A) | (~B & C), {DB_DATA_C}, false, true, NO_PORT, NO_PORT, DB_DATA_B, false, false, true},
      // a forces it high; the enable d is found beside a, below it, and raised back.
      {"preset below enable", A | (D & B) | (~D & C), {DB_DATA_C}, false, true, DB_DATA_A, NO_PORT, DB_DATA_D, true,
       false, true},
      // !e forces it low.
      {"clear", E & ((B & A) | (~B & C)), {DB_DATA_C}, false, true, NO_PORT, DB_DATA_E, DB_DATA_B, false, false, true},
      {"feedback only", C, {DB_DATA_C}, false, false, NO_PORT, NO_PORT, NO_PORT, false, false, false},
      // b ? c : a, fed back into a and c: the later, c, is the feedback, held while b is 1.
      {"two feedbacks", (B & C) | (~B & A), {DB_DATA_A, DB_DATA_C}, false, true, NO_PORT, NO_PORT, DB_DATA_B, false,
       false, false},
      // b ? a : !c read through an inverted feedback term is b ? a : c.
      {"inverted feedback", (B & A) | (~B & ~C), {DB_DATA_C}, true, true, NO_PORT, NO_PORT, DB_DATA_B, false, false,
       true},
      {"not held through the inversion", (B & A) | (~B & ~C), {DB_DATA_C}, false, false, NO_PORT, NO_PORT, NO_PORT,
       false, false, false},
      // Data g is no input of the six-input mask.
      {"feedback on g", (B & A) | (~B & C), {DB_DATA_G}, false, false, NO_PORT, NO_PORT, NO_PORT, false, false, false},
  };
  return cases;
}

TEST(CutLcellLatch, LatchesAreRecognisedWithTheirRoles) {
  for (LATCH_CASE const& c : latch_cases()) {
    SCOPED_TRACE(c.name);
    CELLS cells;
    CDB_ATOM_NODE* cell = cells.cell(c.mask);
    cells.drive(cell, {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E});
    CDB_ATOM_OTERM* out = CELLS::output(cell, DB_COMB_OUT);
    for (DB_INPUT_PORT_TYPE port : c.fed_back) {
      CDB_ATOM_ITERM* iterm = CELLS::input(cell, port);
      iterm->disconnect_from_source();
      out->insert_fanout(iterm);
      iterm->set_invert(c.inverted_feedback);
    }
    CUT_LCELL_LATCH_INFO info;
    info.m_enable_port = DB_DATA_H;
    EXPECT_EQ(CUT_LCELL_UTIL::oterm_is_fed_by_latch(out, &info), c.latch);
    EXPECT_EQ(info.m_preset_port, c.preset);
    EXPECT_EQ(info.m_clear_port, c.clear);
    EXPECT_EQ(info.m_enable_port, c.enable);
    EXPECT_EQ(info.m_preset_polarity, c.preset_polarity);
    EXPECT_EQ(info.m_clear_polarity, c.clear_polarity);
    EXPECT_EQ(info.m_enable_polarity, c.enable_polarity);
  }
}

TEST(CutLcellLatch, OnlyPlainLutOutputsWithAFeedbackAreLookedAt) {
  CELLS cells;
  CDB_ATOM_NODE* cell = cells.cell((B & A) | (~B & C));
  CDB_ATOM_OTERM* out = CELLS::output(cell, DB_COMB_OUT);
  CELLS::drive_from(out, cell, DB_DATA_C);
  cells.drive(cell, DB_CARRY_IN);
  CUT_LCELL_LATCH_INFO info;
  info.m_enable_port = DB_DATA_H;
  EXPECT_FALSE(CUT_LCELL_UTIL::oterm_is_fed_by_latch(out, &info));
  EXPECT_EQ(info.m_enable_port, DB_DATA_H) << "the info is left as it was";

  CDB_ATOM_NODE* without_feedback = cells.cell((B & A) | (~B & C));
  cells.load(without_feedback);
  EXPECT_FALSE(CUT_LCELL_UTIL::oterm_is_fed_by_latch(CELLS::output(without_feedback, DB_COMB_OUT), &info));
  EXPECT_EQ(info.m_enable_port, DB_DATA_H);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::oterm_is_fed_by_latch(out, nullptr)),
            "oterm != NULL && latch_info != NULL");
}

}  // namespace
