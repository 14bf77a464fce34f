// What a logic cell's outputs depend on, read from the masks behind them.
#include <gtest/gtest.h>

#include "cdb/cdb_atom_netlist.h"
#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"

namespace {

TEST(AtomLutMask, OutputsDependOnTheInputsOfTheirMask) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_LUTMASK const a_and_c = CDB_LUTMASK::imask(6, 0) & CDB_LUTMASK::imask(6, 2);
  // The carry mask also writes F0 and F2 of the main mask, so the main mask comes last.
  ASSERT_TRUE(cell->set_carry_lutmask(CDB_LUTMASK::imask(5, 1), false));
  ASSERT_TRUE(cell->set_lutmask(a_and_c, false));
  CDB_ATOM_OTERM* comb = cell->create_output_term(DB_COMB_OUT);
  CDB_ATOM_OTERM* sum = cell->create_output_term(DB_SUM_OUT);
  struct CASE {
    CDB_ATOM_OTERM const* oterm;
    DB_INPUT_PORT_TYPE port;
    bool depends;
  };
  CASE const cases[] = {{comb, DB_DATA_A, true},  {comb, DB_DATA_B, false}, {comb, DB_DATA_C, true},
                        {comb, DB_DATA_H, false}, {comb, DB_CARRY_IN, false}, {sum, DB_DATA_B, true},
                        {sum, DB_DATA_A, false},  {sum, DB_CARRY_IN, true}};
  for (CASE const& c : cases) {
    EXPECT_EQ(cell->does_oterm_depend_on_iport(c.oterm, c.port), c.depends) << c.oterm->get_port_type() << " " << c.port;
  }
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
