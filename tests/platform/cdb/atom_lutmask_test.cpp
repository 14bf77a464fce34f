// What a logic cell's outputs depend on, read from the masks behind them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"

namespace {

// The combinational output reads the main mask over data a to f; the sum and carry
// outputs the adder function of its sub-LUTs (A0 = F0 over a, b, c, d, A1 = F2 over
// a, b, c, f) with carry-in and share-in; the share output F2 over a, b, c, d.
TEST(AtomLutMask, OutputsDependOnTheInputsOfTheFunctionsBehindThem) {
  CDB_ATOM_NETLIST netlist;
  struct CASE {
    DB_OUTPUT_PORT_TYPE output;
    DB_INPUT_PORT_TYPE port;
    bool depends;
  };
  struct CELL {
    std::uint64_t mask;
    std::vector<CASE> cases;
  };
  std::uint64_t const a_and_c = (CDB_LUTMASK::imask(6, 0) & CDB_LUTMASK::imask(6, 2)).get_value();
  std::vector<CELL> const cells = {
      {a_and_c,
       {{DB_COMB_OUT, DB_DATA_A, true}, {DB_COMB_OUT, DB_DATA_B, false}, {DB_COMB_OUT, DB_DATA_C, true},
        {DB_COMB_OUT, DB_DATA_H, false}, {DB_COMB_OUT, DB_CARRY_IN, false}, {DB_SUM_OUT, DB_DATA_A, true},
        {DB_SUM_OUT, DB_DATA_B, false}, {DB_SUM_OUT, DB_DATA_C, true}, {DB_SUM_OUT, DB_CARRY_IN, true}}},
      {0x0000FF0000000000,  // F2 = d: the combinational output d, e, f; A1 reads it as f
       {{DB_COMB_OUT, DB_DATA_D, true}, {DB_COMB_OUT, DB_DATA_E, true}, {DB_COMB_OUT, DB_DATA_F, true},
        {DB_SUM_OUT, DB_DATA_F, true}, {DB_SUM_OUT, DB_CARRY_IN, true}, {DB_SUM_OUT, DB_SHARE_IN, true},
        {DB_SUM_OUT, DB_DATA_D, false}, {DB_SUM_OUT, DB_DATA_E, false}, {DB_CARRY_OUT, DB_DATA_F, true},
        {DB_CARRY_OUT, DB_DATA_D, false}, {DB_SHARE_OUT, DB_DATA_D, true}, {DB_SHARE_OUT, DB_DATA_F, false},
        {DB_SHARE_OUT, DB_CARRY_IN, false}}},
  };
  for (CELL const& c : cells) {
    CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
    ASSERT_TRUE(cell->set_lutmask(CDB_LUTMASK(6, c.mask), false));
    for (CASE const& k : c.cases) {
      CDB_ATOM_OTERM const* oterm = cell->get_output_term_by_type(k.output, 0);
      if (!oterm) oterm = cell->create_output_term(k.output);
      EXPECT_EQ(cell->does_oterm_depend_on_iport(oterm, k.port), k.depends)
          << std::hex << c.mask << std::dec << " " << k.output << " " << k.port;
    }
  }
}

TEST(AtomLutMask, TheSecondAccessorReadsTheMainMaskAtTheGivenWidth) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_LUTMASK const a_and_c = CDB_LUTMASK::imask(6, 0) & CDB_LUTMASK::imask(6, 2);
  ASSERT_TRUE(cell->set_lutmask(a_and_c, false));
  EXPECT_EQ(cell->get_lutmask(CDB_LUTMASK(6, 0)), a_and_c.get_value());
  EXPECT_EQ(cell->get_lutmask(CDB_LUTMASK(4, 0)), CDB_LUTMASK(4, a_and_c.get_value()).get_value());
}

TEST(AtomLutMask, OtherAtomsDependOnEveryInputTheyHave) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* ff = netlist.create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  CDB_ATOM_OTERM* out = ff->create_output_term(DB_REG_OUT);
  ff->create_input_term(DB_DATA_IN);
  EXPECT_TRUE(ff->does_oterm_depend_on_iport(out, DB_DATA_IN));
  EXPECT_FALSE(ff->does_oterm_depend_on_iport(out, DB_CLOCK));
  CDB_ATOM_NODE* other = netlist.create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(other->does_oterm_depend_on_iport(out, DB_DATA_IN)),
            "oterm != nullptr && oterm->get_atom() == this");
}

}  // namespace
