// Unateness of paths through atoms: the Duskavel tables, the default rule, the logic
// cell's answer from its masks, and the debug switches that force the answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "cfg_test_value.h"
#include "cut_unateness_sys.h"
#include "internal_error_catcher.h"
#include "lcell_fixture.h"
#include "msg/msg_system.h"

namespace {

constexpr CDB_UNATENESS_ENUM POS = CDB_UNATENESS_POSITIVE, NEG = CDB_UNATENESS_NEGATIVE,
                             UNK = CDB_UNATENESS_UNKNOWN, NONE = CDB_UNATENESS_NONE;

using END = std::variant<DB_INPUT_PORT_TYPE, DB_OUTPUT_PORT_TYPE, DB_BURIED_PORT_TYPE>;

DB_BURIED_PORT_TYPE buried(int port) { return static_cast<DB_BURIED_PORT_TYPE>(port); }
DB_INPUT_PORT_TYPE input(int port) { return static_cast<DB_INPUT_PORT_TYPE>(port); }
DB_OUTPUT_PORT_TYPE output(int port) { return static_cast<DB_OUTPUT_PORT_TYPE>(port); }

// The overload that fits the two ends.
CDB_UNATENESS_ENUM unateness(CDB_ATOM_NODE* atom, END from, END to) {
  return std::visit(
      [atom](auto a, auto b) -> CDB_UNATENESS_ENUM {
        if constexpr (requires { cut_get_unateness(atom, a, b); }) {
          return cut_get_unateness(atom, a, b);
        } else {
          ADD_FAILURE() << "no such path kind";
          return NONE;
        }
      },
      from, to);
}

class CutUnateness : public testing::Test {
 protected:
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type) { return m_cells.netlist().create_node(type); }
  // A Duskavel logic cell whose data inputs are driven, with the main mask given; its
  // carry and share inputs are there, unconnected.
  CDB_ATOM_NODE* cell(std::uint64_t mask, bool extended = false) {
    CDB_ATOM_NODE* lcell = m_cells.cell(mask, CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
    m_cells.drive(lcell, {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E, DB_DATA_F, DB_DATA_G});
    lcell->create_input_term(DB_CARRY_IN);
    lcell->create_input_term(DB_SHARE_IN);
    if (extended) lcell->set_bit(CDB_ATOM_BITS_EXTENDED_LUT);
    return lcell;
  }

  lcell_fixture::CELLS m_cells;
};

TEST_F(CutUnateness, DuskavelTablesAnswerTheirPaths) {
  struct CASE {
    CDB_ATOM_TYPE type;
    END from, to;
    CDB_UNATENESS_ENUM expected;
  };
  CASE const cases[] = {
      {CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, DB_IPORT_IBUF_DATAIN, DB_OPORT_BUF_DATAOUT, POS},
      {CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, DB_NDATA, DB_OPORT_BUF_DATAOUT, NEG},
      {CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, DB_NDATA, DB_OPORT_BUF_DATAOUT_BAR, UNK},  // no row
      {CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN, DB_OPORT_BUF_DATAOUT_BAR, NEG},
      {CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, DB_OUTPUT_ENABLE, DB_OPORT_BUF_DATAOUT, UNK},
      {CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN, DB_BURIED_REGISTER, UNK},  // no table
      {CDB_ATOM_DUSKAVEL_FF_ENUM, DB_DATA_IN, DB_BURIED_REGISTER, POS},
      {CDB_ATOM_DUSKAVEL_FF_IO_OCT_ENUM, DB_IPORT_CLEAR, DB_BURIED_REGISTER, NEG},
      {CDB_ATOM_DUSKAVEL_FF_ENUM, input(33), DB_BURIED_REGISTER, UNK},
      {CDB_ATOM_DUSKAVEL_FF_ENUM, DB_BURIED_REGISTER, DB_REG_OUT, POS},
      {CDB_ATOM_DUSKAVEL_FF_ENUM, DB_DATA_IN, DB_REG_OUT, UNK},
      {CDB_ATOM_DUSKAVEL_FF_ENUM, DB_BURIED_REGISTER, DB_BURIED_MEMORY, UNK},
      {CDB_ATOM_DUSKAVEL_RAM_ENUM, input(40), DB_PORT_B_DATA_OUT, NEG},
      {CDB_ATOM_DUSKAVEL_RAM_ENUM, DB_CLOCK0, buried(267), POS},
      {CDB_ATOM_DUSKAVEL_RAM_ENUM, DB_CLOCK1, buried(273), POS},
      {CDB_ATOM_DUSKAVEL_RAM_ENUM, input(103), buried(259), POS},
      {CDB_ATOM_DUSKAVEL_RAM_ENUM, DB_CLOCK1, buried(88), UNK},
      {CDB_ATOM_DUSKAVEL_RAM_ENUM, buried(157), output(517), POS},
      {CDB_ATOM_DUSKAVEL_RAM_ENUM, buried(94), output(517), UNK},
      {CDB_ATOM_DUSKAVEL_RAM_ENUM, buried(94), buried(157), UNK},
      {CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, DB_IPORT_PORT_B_ADDRESS, DB_PORT_B_DATA_OUT, UNK},
      {CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, DB_CLOCK0, buried(160), NEG},
      {CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, DB_IPORT_CLEAR, buried(95), POS},
      {CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, buried(87), DB_PORT_B_DATA_OUT, POS},
      {CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, buried(87), buried(95), POS},
      {CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, buried(95), buried(87), UNK},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(unateness(atom(c.type), c.from, c.to), c.expected)
        << c.type << ": " << c.from.index() << " " << c.to.index() << " case " << (&c - cases);
  }
}

TEST_F(CutUnateness, TableValuesFollowTheInputsPolarity) {
  CDB_ATOM_NODE* ff = atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // The flip-flop's clear ("clrn") is active low: fed directly, its table value turns.
  ASSERT_FALSE(ff->is_active_high(DB_IPORT_CLEAR));
  CDB_ATOM_ITERM* clear = m_cells.drive(ff, DB_IPORT_CLEAR);
  EXPECT_EQ(cut_get_unateness(ff, DB_IPORT_CLEAR, DB_BURIED_REGISTER), POS);
  clear->set_invert(true);
  EXPECT_EQ(cut_get_unateness(ff, DB_IPORT_CLEAR, DB_BURIED_REGISTER), NEG);
  // An active-high input keeps it when fed directly.
  m_cells.drive(ff, DB_DATA_IN);
  EXPECT_EQ(cut_get_unateness(ff, DB_DATA_IN, DB_BURIED_REGISTER), POS);

  CDB_ATOM_NODE* lutram = atom(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM);
  m_cells.drive(lutram, DB_IPORT_PORT_B_ADDRESS)->set_invert(true);
  EXPECT_EQ(cut_get_unateness(lutram, DB_IPORT_PORT_B_ADDRESS, DB_PORT_B_DATA_OUT), UNK);
}

TEST_F(CutUnateness, OtherAtomsCallClockLikeInputsPositiveUnate) {
  CDB_ATOM_NODE* pll = atom(CDB_ATOM_VELTRONAV_PLL_ENUM);
  EXPECT_EQ(cut_get_unateness(pll, DB_CLOCK0, DB_OPORT_PLL_OUTCLK), POS) << "without a term";
  CDB_ATOM_ITERM* clock = m_cells.drive(pll, DB_CLOCK0);
  EXPECT_EQ(cut_get_unateness(pll, DB_CLOCK0, DB_OPORT_PLL_OUTCLK), POS);
  clock->set_invert(true);
  EXPECT_EQ(cut_get_unateness(pll, DB_CLOCK0, DB_OPORT_PLL_OUTCLK), NEG);
  EXPECT_EQ(cut_get_unateness(pll, DB_CLOCK, DB_BURIED_REGISTER), POS);
  EXPECT_EQ(cut_get_unateness(pll, DB_IPORT_PLL_REFCLK, DB_OPORT_PLL_OUTCLK), UNK);
  EXPECT_EQ(cut_get_unateness(pll, DB_BURIED_REGISTER, DB_OPORT_PLL_OUTCLK), UNK);

  // A Wyvrel cell goes by the default rule too; an output that does not depend on the
  // input is no dependency, which the input-to-output query answers as unknown.
  CDB_ATOM_NODE* wyvrel = m_cells.cell(lcell_fixture::input_mask(0));
  m_cells.drive(wyvrel, {DB_DATA_A, DB_DATA_B});
  m_cells.load(wyvrel);
  EXPECT_EQ(cut_get_unateness(wyvrel, DB_DATA_B, DB_COMB_OUT), UNK);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_unateness(nullptr, DB_CLOCK0, DB_COMB_OUT)), "node != 0");
}

TEST_F(CutUnateness, TheFirstDrivenTermOfAPortIsTheOneAsked) {
  CDB_ATOM_NODE* pll = atom(CDB_ATOM_VELTRONAV_PLL_ENUM);
  CDB_ATOM_ITERM* tied = pll->create_input_term(DB_CLOCK0, 0);
  tied->set_gnd();
  CDB_ATOM_ITERM* driven = pll->create_input_term(DB_CLOCK0, 1);
  m_cells.source_out()->insert_fanout(driven);
  driven->set_invert(true);
  EXPECT_EQ(cut_get_unateness(pll, DB_CLOCK0, DB_OPORT_PLL_OUTCLK), NEG);
  tied->clear_constant();
  tied->set_invert(false);
  m_cells.source_out()->insert_fanout(tied);
  EXPECT_EQ(cut_get_unateness(pll, DB_CLOCK0, DB_OPORT_PLL_OUTCLK), POS);
}

// Six-input masks of single inputs.
constexpr std::uint64_t A = 0xAAAAAAAAAAAAAAAA, B = 0xCCCCCCCCCCCCCCCC, C = 0xF0F0F0F0F0F0F0F0,
                        E = 0xFFFF0000FFFF0000;

TEST_F(CutUnateness, LogicCellCombinationalOutput) {
  struct CASE {
    std::uint64_t mask;
    bool extended;
    DB_INPUT_PORT_TYPE input;
    CDB_UNATENESS_ENUM expected;
  };
  CASE const cases[] = {
      {A & B, false, DB_DATA_A, POS},
      {~A, false, DB_DATA_A, NEG},
      {A ^ B, false, DB_DATA_B, UNK},
      {A & B, false, DB_DATA_C, UNK},  // no dependency
      {A, false, DB_CARRY_IN, UNK},
      // Extended: half P is quarters 0 and 2, half Q quarters 1 and 3 (e at 1).
      {C & ~E, true, DB_DATA_C, POS},
      {~C & E, true, DB_DATA_G, NEG},
      {E, true, DB_DATA_E, POS},
      {~E, true, DB_DATA_E, NEG},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(cut_get_unateness(cell(c.mask, c.extended), c.input, DB_COMB_OUT), c.expected)
        << std::hex << c.mask << " " << std::dec << c.input;
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_unateness(cell(A), DB_DATA_G, DB_COMB_OUT)), "input_port != DB_DATA_G");
  CDB_ATOM_NODE* inverted = cell(A);
  inverted->get_input_term_by_type(DB_DATA_A, 0)->set_invert(true);
  EXPECT_EQ(cut_get_unateness(inverted, DB_DATA_A, DB_COMB_OUT), NEG);
}

// The adder's halves are the main mask's quarters 0 (A, over a to d) and 2 (B, over
// a, b, c and f).
TEST_F(CutUnateness, LogicCellAdderAndShareOutputs) {
  constexpr std::uint64_t HALF_A_IS_A = 0xAAAA, HALF_B_IS_B = 0xCCCCull << 32;
  struct CASE {
    std::uint64_t mask;
    DB_OUTPUT_PORT_TYPE output;
    DB_INPUT_PORT_TYPE input;
    CDB_UNATENESS_ENUM expected;
  };
  CASE const cases[] = {
      {HALF_A_IS_A, DB_SUM_OUT, DB_DATA_A, NEG},  // sum = !B ^ A, B all 0
      {HALF_A_IS_A | HALF_B_IS_B, DB_SUM_OUT, DB_DATA_B, UNK},
      {HALF_A_IS_A, DB_SUM_OUT, DB_DATA_G, UNK},
      {HALF_A_IS_A | HALF_B_IS_B, DB_CARRY_OUT, DB_DATA_A, POS},  // generate = !B & A
      {HALF_A_IS_A | HALF_B_IS_B, DB_CARRY_OUT, DB_DATA_B, NEG},
      {HALF_A_IS_A, DB_CARRY_OUT, DB_CARRY_IN, POS},
      {HALF_A_IS_A, DB_CARRY_OUT, DB_DATA_E, UNK},
      {0xAAAAull << 32, DB_SHARE_OUT, DB_DATA_A, POS},
      {0x5555ull << 32, DB_SHARE_OUT, DB_DATA_A, NEG},
      {0xAAAAull << 32, DB_SHARE_OUT, DB_DATA_E, UNK},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(cut_get_unateness(cell(c.mask), c.input, c.output), c.expected)
        << std::hex << c.mask << " " << std::dec << c.output << " " << c.input;
  }
  // A live carry in makes the sum unknown and the carry follow the propagate path.
  CDB_ATOM_NODE* carried = cell(HALF_A_IS_A | HALF_B_IS_B);
  m_cells.drive(carried, DB_CARRY_IN);
  EXPECT_EQ(cut_get_unateness(carried, DB_DATA_A, DB_SUM_OUT), UNK);
  EXPECT_EQ(cut_get_unateness(carried, DB_DATA_A, DB_CARRY_OUT), POS);
  // Shared arithmetic: the sum is half A; the carry needs a live carry or share in.
  CDB_ATOM_NODE* shared = cell(0x5555);
  shared->set_bit(CDB_ATOM_BITS_SHARED_ARITH);
  EXPECT_EQ(cut_get_unateness(shared, DB_DATA_A, DB_SUM_OUT), NEG);
  EXPECT_EQ(cut_get_unateness(shared, DB_DATA_A, DB_CARRY_OUT), UNK);
  m_cells.drive(shared, DB_SHARE_IN);
  EXPECT_EQ(cut_get_unateness(shared, DB_DATA_A, DB_CARRY_OUT), NEG);
  EXPECT_EQ(cut_get_unateness(shared, DB_SHARE_IN, DB_CARRY_OUT), POS);
  EXPECT_EQ(cut_get_unateness(shared, DB_DATA_A, DB_SUM_OUT), UNK);
}

TEST_F(CutUnateness, LogicCellRefusals) {
  CDB_ATOM_NODE* lcell = cell(A);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_unateness(lcell, DB_IPORT_CLEAR, DB_COMB_OUT)), "iterm != NULL");
  lcell->create_input_term(DB_IPORT_CLEAR);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_unateness(lcell, DB_IPORT_CLEAR, DB_COMB_OUT)),
            "input_port == DB_SHARE_IN || input_port == DB_CARRY_IN || input_port == DB_DATA_A || input_port == "
            "DB_DATA_B || input_port == DB_DATA_C || input_port == DB_DATA_D || input_port == DB_DATA_E || "
            "input_port == DB_DATA_F || input_port == DB_DATA_G");
  lcell_fixture::CELLS::tie(lcell, DB_CARRY_IN, true);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_unateness(lcell, DB_DATA_A, DB_COMB_OUT)),
            "!cdb_is_connected(carry_in) || !carry_in->is_logical_vcc()");
  CDB_ATOM_NODE* tied = cell(A);
  tied->get_input_term_by_type(DB_DATA_A, 0)->disconnect_from_source();
  lcell_fixture::CELLS::tie(tied, DB_DATA_A, true);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_unateness(tied, DB_DATA_A, DB_COMB_OUT)), "!iterm->is_logical_vcc()");
}

TEST_F(CutUnateness, LogicCellOtherOutputKeepsTheStartingValue) {
  CFG_TEST_VALUE debug("debug_msg_modules", "CUT:2");
  msg_reload_debug_settings();
  testing::internal::CaptureStdout();
  CDB_UNATENESS_ENUM const answer = cut_get_unateness(cell(A), DB_DATA_A, DB_REG_OUT);
  std::string const out = testing::internal::GetCapturedStdout();
  msg_reload_debug_settings();
  EXPECT_EQ(answer, UNK);
  EXPECT_EQ(out, "Debug (CUT): Unknown output port type.  The default unateness is set to UNKNOWN.\n");
}

TEST_F(CutUnateness, DebugSwitchesForceEveryAnswer) {
  CDB_ATOM_NODE* ff = atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  CFG_TEST_VALUE force("cut_dbg_force_unate", "on");
  EXPECT_EQ(cut_get_unateness(ff, DB_DATA_IN, DB_REG_OUT), POS);
  EXPECT_EQ(cut_get_unateness(ff, DB_BURIED_MEMORY, DB_BURIED_REGISTER), POS);
  CFG_TEST_VALUE negative("cut_dbg_force_negative_unate", "on");
  EXPECT_EQ(cut_get_unateness(ff, DB_IPORT_CLEAR, DB_BURIED_REGISTER), NEG);
  EXPECT_EQ(cut_get_unateness(ff, DB_BURIED_REGISTER, DB_REG_OUT), NEG);
}

}  // namespace
