/*
 * Pins the equation text written for Duskavel RAM outputs: the MEMORY argument list, the DFFE
 * registers around it and the refusals. Tests drive ports and set flags on the fixture's RAM, then
 * compare the text of a whole equation or of one sub-equation dug out of it. An argument's place
 * in a list carries its meaning, so an absent input must still leave its empty slot. Tests that
 * change the RAM more than once call renew between the changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_eqn_info.h"
#include "cut_eqn_util_impl.h"
#include "eqn_ram_fixture.h"
#include "internal_error_catcher.h"

namespace {

using eqn_fixture::joined;
using eqn_fixture::NETLIST;

class EqnDuskavelRam : public eqn_fixture::RAM_BLOCK {
 protected:
  void SetUp() override { renew(CDB_ATOM_DUSKAVEL_RAM_ENUM); }
};

// Ten empty slots, the two clocks, then six more empty slots make eighteen: an undriven port keeps
// its comma. Each port gets a source name of its own, so two swapped arguments would show in the
// second text.
TEST_F(EqnDuskavelRam, EighteenArgumentsInTheirOrder) {
  EXPECT_EQ(memory(), "MEMORY(, , , , , , , , , , qb_clock_0{c0}, qb_clock_1{c1}, , , , , , )");
  for (auto const& [port, source] :
       std::initializer_list<std::pair<DB_INPUT_PORT_TYPE, char const*>>{
           {DB_IPORT_PORT_A_DATA_IN, "da"}, {DB_IPORT_PORT_B_DATA_IN, "db"}, {DB_IPORT_PORT_A_ADDRESS, "aa"},
           {DB_IPORT_PORT_B_ADDRESS, "ab"}, {DB_IPORT_90, "wa"}, {DB_IPORT_91, "ra"}, {DB_IPORT_102, "wb"},
           {DB_IPORT_103, "rb"}, {DB_IPORT_PORT_A_BYTE_ENABLE, "ma"}, {DB_IPORT_PORT_B_BYTE_ENABLE, "mb"},
           {DB_IPORT_CLOCK_ENABLE0, "e0"}, {DB_IPORT_CLOCK_ENABLE1, "e1"}, {DB_IPORT_CLOCK_ENABLE2, "e2"},
           {DB_IPORT_CLOCK_ENABLE3, "e3"}, {DB_IPORT_39, "r0"}, {DB_IPORT_40, "r1"}})
    drive(port, source);
  EXPECT_EQ(memory(),
            "MEMORY(qb_PORT_A_data_in{da}, qb_PORT_B_data_in{db}, qb_PORT_A_address{aa}, qb_PORT_B_address{ab}, "
            "qb_PORT_A_write_enable{wa}, qb_PORT_A_read_enable{ra}, qb_PORT_B_write_enable{wb}, "
            "qb_PORT_B_read_enable{rb}, qb_PORT_A_byte_mask{ma}, qb_PORT_B_byte_mask{mb}, qb_clock_0{c0}, "
            "qb_clock_1{c1}, qb_clock_enable_0{e0}, qb_clock_enable_1{e1}, qb_clock_enable_2{e2}, "
            "qb_clock_enable_3{e3}, qb_clear_0{r0}, qb_clear_1{r1})");
}

// With a data width of 2 the second bit needs its own connection, and both sources then appear
// inside one BUS. A write enable has a single source and is written bare. Only the start of the
// text is compared, so the clocks and later slots don't matter here.
TEST_F(EqnDuskavelRam, WideBusesAreBusesEnablesAreOneBit) {
  CUT_RAM_UTIL::set_data_width(m_ram, CDB_RAM_PORT_A, 2);
  drive(DB_IPORT_PORT_A_DATA_IN, "d0");
  m_n->connect(m_n->source("d1"), m_n->in(m_ram, DB_IPORT_PORT_A_DATA_IN, 1));
  drive(DB_IPORT_90, "we");
  std::string const text = memory();
  EXPECT_EQ(text.find("MEMORY(qb_PORT_A_data_in{BUS(d0, d1)}, , , , qb_PORT_A_write_enable{we}, "), 0u) << text;
}

// An address register takes an enable only if its flag is set and its port is driven. With CE0 and
// CE2 both usable, enable 0 wins; with CE1 and CE3 set but only enable 3 driven, enable 3 is
// taken. Clears differ: no clear port is driven here, yet the flag alone names qb_clear_0, and
// CDB_RAM_INPUT_CLEAR1 moves it to qb_clear_1.
TEST_F(EqnDuskavelRam, BusEnableAndClear) {
  struct CASE {
    std::initializer_list<CDB_RAM_FLAG_ENUM> flags;
    std::initializer_list<DB_INPUT_PORT_TYPE> enables;
    char const* address;
  } const cases[] = {
      {{CDB_RAM_INPUT_CE2}, {DB_IPORT_CLOCK_ENABLE2}, "DFFE(qb_PORT_A_address, qb_clock_0, , , qb_clock_enable_2)"},
      {{CDB_RAM_INPUT_CE0, CDB_RAM_INPUT_CE2},
       {DB_IPORT_CLOCK_ENABLE0, DB_IPORT_CLOCK_ENABLE2},
       "DFFE(qb_PORT_A_address, qb_clock_0, , , qb_clock_enable_0)"},
      {{CDB_RAM_INPUT_CE0}, {}, "DFFE(qb_PORT_A_address, qb_clock_0, , , )"},
      {{CDB_RAM_INPUT_CLOCK1, CDB_RAM_INPUT_CE1, CDB_RAM_INPUT_CE3},
       {DB_IPORT_CLOCK_ENABLE3},
       "DFFE(qb_PORT_A_address, qb_clock_1, , , qb_clock_enable_3)"},
      {{CDB_RAM_CLEAR_INPUT}, {}, "DFFE(qb_PORT_A_address, qb_clock_0, qb_clear_0, , )"},
      {{CDB_RAM_CLEAR_INPUT, CDB_RAM_INPUT_CLEAR1}, {}, "DFFE(qb_PORT_A_address, qb_clock_0, qb_clear_1, , )"},
  };
  for (CASE const& c : cases) {
    // A new RAM for each case, so that flags and driven ports of the case before don't carry over.
    renew(CDB_ATOM_DUSKAVEL_RAM_ENUM);
    drive(DB_IPORT_PORT_A_ADDRESS, "aa");
    set(CDB_RAM_PORT_A, {CDB_RAM_REG_ADDRESS});
    set(CDB_RAM_PORT_A, c.flags);
    for (DB_INPUT_PORT_TYPE port : c.enables) drive(port, "e");
    CDB_EQN_INFO eq;
    fill(DB_PORT_B_DATA_OUT, 0, eq);
    CDB_EQN_INFO* args = eqn_fixture::sub_of(*eq.begin());
    ASSERT_NE(args, nullptr);
    // Cell 3 of the MEMORY list is port A's address while both data inputs ahead of it are
    // undriven; its sub-equation is the register.
    CDB_EQN_INFO* reg = eqn_fixture::sub_of(*std::next(args->begin(), 3));
    ASSERT_NE(reg, nullptr) << c.address;
    EXPECT_EQ(joined(*reg), c.address);
  }
}

// CDB_RAM_REG_DATA_OUT renames the output to "_reg" and puts a DFFE over the plain name. The
// register uses clock 0 unless CDB_RAM_OUTPUT_CLOCK1 is set. The prefix follows the output read
// (qa, qb or es), and the ECC status is registered by port B's flag.
TEST_F(EqnDuskavelRam, OutputRegister) {
  OUTPUT_CASE const cases[] = {
      {DB_PORT_B_DATA_OUT, CDB_RAM_PORT_B, {}, {},
       "qb_PORT_B_data_out{MEMORY(, , , , , , , , , , qb_clock_0, qb_clock_1, qb_clock_enable_0, qb_clock_enable_1, "
       ", , , )}[0]"},
      {DB_PORT_B_DATA_OUT, CDB_RAM_PORT_B, {CDB_RAM_REG_DATA_OUT}, {},
       "qb_PORT_B_data_out_reg{DFFE(qb_PORT_B_data_out, qb_clock_0, , , )}[0]"},
      {DB_PORT_B_DATA_OUT, CDB_RAM_PORT_B, {CDB_RAM_REG_DATA_OUT, CDB_RAM_OUTPUT_CE0}, {},
       "qb_PORT_B_data_out_reg{DFFE(qb_PORT_B_data_out, qb_clock_0, , , qb_clock_enable_0)}[0]"},
      {DB_PORT_A_DATA_OUT, CDB_RAM_PORT_A, {CDB_RAM_REG_DATA_OUT}, {CDB_RAM_OUTPUT_CE0},
       "qa_PORT_A_data_out_reg{DFFE(qa_PORT_A_data_out, qa_clock_0, , , qa_clock_enable_0)}[0]"},
      {DB_PORT_A_DATA_OUT, CDB_RAM_PORT_A, {CDB_RAM_REG_DATA_OUT, CDB_RAM_OUTPUT_CLOCK1, CDB_RAM_OUTPUT_CE1}, {},
       "qa_PORT_A_data_out_reg{DFFE(qa_PORT_A_data_out, qa_clock_1, , , qa_clock_enable_1)}[0]"},
      {DB_PORT_B_DATA_OUT, CDB_RAM_PORT_B, {CDB_RAM_REG_DATA_OUT, CDB_RAM_CLEAR_OUTPUT}, {},
       "qb_PORT_B_data_out_reg{DFFE(qb_PORT_B_data_out, qb_clock_0, qb_clear_0, , )}[0]"},
      {DB_PORT_B_DATA_OUT, CDB_RAM_PORT_B, {CDB_RAM_REG_DATA_OUT, CDB_RAM_CLEAR_OUTPUT, CDB_RAM_OUTPUT_CLEAR1}, {},
       "qb_PORT_B_data_out_reg{DFFE(qb_PORT_B_data_out, qb_clock_0, qb_clear_1, , )}[0]"},
      {DB_ECCSTATUS, CDB_RAM_PORT_B, {CDB_RAM_REG_DATA_OUT}, {},
       "es_PORT_B_ecc_status_reg{DFFE(es_PORT_B_ecc_status, es_clock_0, , , )}[0]"},
  };
  // Both enables show up in the first case's MEMORY list, yet a register without an enable flag
  // leaves its own enable slot empty.
  expect_output_equations(CDB_ATOM_DUSKAVEL_RAM_ENUM, cases, {DB_IPORT_CLOCK_ENABLE0, DB_IPORT_CLOCK_ENABLE1}, 0);

}

TEST_F(EqnDuskavelRam, BitsShareTheirSubEquations) {
  drive(DB_IPORT_PORT_B_ADDRESS, "ab");
  std::string const bit0 = equation(DB_PORT_B_DATA_OUT, 0), bit5 = equation(DB_PORT_B_DATA_OUT, 5);
  ASSERT_EQ(bit0.substr(bit0.size() - 3), "[0]");
  // Swapping the index is enough to turn bit 0's text into bit 5's, so no sub-equation name or
  // body may depend on the bit.
  EXPECT_EQ(bit0.substr(0, bit0.size() - 3) + "[5]", bit5);
}

TEST_F(EqnDuskavelRam, OtherOutputsAndErrors) {
  EXPECT_EQ(equation(DB_DATA_OUT), "");
  CDB_EQN_INFO eq;
  CUT_EQN_UTIL_IMPL empty(nullptr, &eq, 0, -1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(empty.visit_atom_duskavel_ram(m_ram->as_dynamic())),
            "CUT_EQN_UTIL_IMP::visit_atom_duskavel_ram expects non-null oterm");
  // Here the term is valid and only the atom's type is wrong; `wrong` is built after renew so that
  // its term belongs to the new RAM.
  renew(CDB_ATOM_WYVREL_RAM_ENUM);
  CUT_EQN_UTIL_IMPL wrong(m_n->out(m_ram, DB_PORT_B_DATA_OUT), &eq, 0, -1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(wrong.visit_atom_duskavel_ram(m_ram->as_dynamic())),
            "Duskavel RAM Equation writer can only be called on Duskavel RAMs.");
  // Both refusals must come before anything is written to the equation.
  EXPECT_TRUE(eq.empty());
}

}  // namespace
