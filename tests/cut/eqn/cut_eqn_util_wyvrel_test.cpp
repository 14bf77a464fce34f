/*
 * Checks the equation text written for Wyvrel RAM atoms, then the dispatch from atom types to the
 * members that write their equations, by comparing strings. The RAM tests work on the fixture's
 * one RAM: renew chooses its type, drive connects an input, set puts flags on a port, and memory,
 * equation or fill give the result. Connections and flags pile up until the next renew, so the
 * order of calls within a test matters. The later tests build small netlists of their own, and the
 * last one runs in child processes because it depends on state that lasts for the life of a
 * process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cdb/cdb_eqn_info.h"
#include "cut_debug_output.h"
#include "cut_eqn_util_impl.h"
#include "cut_eqn_util_sys.h"
#include "eqn_ram_fixture.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"

namespace {

using eqn_fixture::joined;
using eqn_fixture::NETLIST;

class EqnWyvrelRam : public eqn_fixture::RAM_BLOCK {
 protected:
  // gtest calls this before each test, so no test sees the connections or flags of another; a test
  // that needs a clean RAM midway calls renew itself.
  void SetUp() override { renew(CDB_ATOM_WYVREL_RAM_ENUM); }
};

TEST_F(EqnWyvrelRam, ThirteenArgumentsInTheirOrder) {
  // An unconnected input leaves its argument empty but keeps its comma: twelve commas make
  // thirteen places, with the clocks in the seventh and eighth before anything is driven.
  EXPECT_EQ(memory(), "MEMORY(, , , , , , qb_clock_0{c0}, qb_clock_1{c1}, , , , , )");
  // The second addresses a2 and b2 are connected here too, yet the text expected next lacks them:
  // a connection alone does not bring them in.
  for (auto const& [port, source] : std::initializer_list<std::pair<DB_INPUT_PORT_TYPE, char const*>>{
           {DB_IPORT_PORT_A_DATA_IN, "da"}, {DB_IPORT_PORT_B_DATA_IN, "db"}, {DB_IPORT_PORT_A_ADDRESS, "aa"},
           {DB_IPORT_PORT_B_ADDRESS, "ab"}, {DB_IPORT_PORT_A_ADDRESS2, "a2"}, {DB_IPORT_PORT_B_ADDRESS2, "b2"},
           {DB_IPORT_PORT_A_BYTE_ENABLE, "ma"}, {DB_IPORT_PORT_B_BYTE_ENABLE, "mb"},
           {DB_IPORT_CLOCK_ENABLE0, "e0"}, {DB_IPORT_CLOCK_ENABLE1, "e1"}, {DB_IPORT_CLEAR, "ac"},
           {DB_IPORT_SCLR, "sc"}})
    drive(port, source);
  // The thirteenth place stays empty because the ECC bypass is not driven; the next test fills it.
  EXPECT_EQ(memory(),
            "MEMORY(qb_PORT_A_data_in{da}, qb_PORT_B_data_in{db}, qb_PORT_A_address{aa}, qb_PORT_B_address{ab}, "
            "qb_PORT_A_byte_mask{ma}, qb_PORT_B_byte_mask{mb}, qb_clock_0{c0}, qb_clock_1{c1}, "
            "qb_clock_enable_0{e0}, qb_clock_enable_1{e1}, qb_aclear{ac}, qb_sclear{sc}, )");
  // Quad-port mode on port A gives both second addresses; port B's own flag does not.
  set(CDB_RAM_PORT_B, {CDB_RAM_QUAD_PORT});
  EXPECT_EQ(memory().find("a2"), std::string::npos);
  set(CDB_RAM_PORT_A, {CDB_RAM_QUAD_PORT});
  // A second address follows the first inside the same argument, with no comma between them, so
  // the later arguments keep their places.
  EXPECT_NE(memory().find("qb_PORT_A_address{aa}qb_PORT_A2_address{a2}, qb_PORT_B_address{ab}qb_PORT_B2_address{b2}, "),
            std::string::npos)
      << memory();
}

TEST_F(EqnWyvrelRam, EccParityBeforeTheDataInWhenTheBypassIsConnected) {
  drive(DB_IPORT_PORT_A_DATA_IN, "da");
  drive(DB_IPORT_ECC_ENCODER_PARITY, "p");
  // Position 0 means the text starts this way: the parity is connected but not written while the
  // bypass is not.
  EXPECT_EQ(memory().find("MEMORY(qb_PORT_A_data_in{da}, "), 0u) << memory();
  drive(DB_IPORT_ECC_ENCODER_BYPASS, "by");
  std::string const text = memory();
  // The parity is a bus of eight places, of which only the first is driven, so seven commas
  // remain. It shares the first argument with the data in.
  EXPECT_EQ(text.find("MEMORY(qb_eccencparity{BUS(p, , , , , , , )}qb_PORT_A_data_in{da}, "), 0u) << text;
  EXPECT_TRUE(text.ends_with(", qb_eccencbypass{by})")) << text;
}

TEST_F(EqnWyvrelRam, BusEnablesAndClocks) {
  // A row drives one input and sets flags on one RAM port; expected is the text inside that
  // input's register: data, clock, clear, an empty place, enable. The third row sets
  // CDB_RAM_CLEAR_INPUT, yet the address register's clear stays empty.
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    CDB_RAM_PORT_ENUM ram_port;
    std::initializer_list<CDB_RAM_FLAG_ENUM> flags;
    char const* expected;
  } const cases[] = {
      {DB_IPORT_PORT_B_DATA_IN, CDB_RAM_PORT_B, {CDB_RAM_REG_INPUT, CDB_RAM_PORT_B_INPUT_CLOCK1, CDB_RAM_INPUT_CE1},
       "DFFE(qb_PORT_B_data_in, qb_clock_1, , , qb_clock_enable_1)"},
      // Port A's data in is on clock 0 whatever its flag 45 says.
      {DB_IPORT_PORT_A_DATA_IN, CDB_RAM_PORT_A, {CDB_RAM_REG_INPUT, CDB_RAM_PORT_B_INPUT_CLOCK1, CDB_RAM_INPUT_CE0},
       "DFFE(qb_PORT_A_data_in, qb_clock_0, , , qb_clock_enable_0)"},
      {DB_IPORT_PORT_B_ADDRESS, CDB_RAM_PORT_B, {CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CLOCK1, CDB_RAM_CLEAR_INPUT},
       "DFFE(qb_PORT_B_address, qb_clock_1, , , )"},
  };
  for (CASE const& c : cases) {
    // Starts each row clean; flags left over from the row before would change its clock or enable.
    renew(CDB_ATOM_WYVREL_RAM_ENUM);
    drive(c.port, "x");
    // Both enables are connected in every row, so the flags alone decide which one the register
    // names.
    drive(DB_IPORT_CLOCK_ENABLE0, "e0");
    drive(DB_IPORT_CLOCK_ENABLE1, "e1");
    set(c.ram_port, c.flags);
    CDB_EQN_INFO eq;
    // Port B's output serves for the port A row as well, because the memory's arguments include
    // the inputs of both ports.
    fill(DB_PORT_B_DATA_OUT, 0, eq);
    CDB_EQN_INFO* args = eqn_fixture::sub_of(*eq.begin());
    ASSERT_NE(args, nullptr);
    CDB_EQN_INFO* reg = nullptr;
    // The first cell's sub-equation is the memory, and its cells are the arguments. A registered
    // input is found by the _reg ending of its collapsed name.
    for (CDB_EQN_CELL const& cell : *args)
      if (cell.get_collapsed_name().ends_with("_reg")) reg = eqn_fixture::sub_of(cell);
    ASSERT_NE(reg, nullptr) << c.expected;
    EXPECT_EQ(joined(*reg), c.expected);
  }
}

TEST_F(EqnWyvrelRam, OutputRegister) {
  // The first two rows differ in which list holds CDB_RAM_OUTPUT_CE0: in the first list it gives
  // port A's register no enable, in the second it gives qa_clock_enable_0. Asynchronous and
  // synchronous clear share the register's third argument.
  OUTPUT_CASE const cases[] = {
      {DB_PORT_A_DATA_OUT, CDB_RAM_PORT_A, {CDB_RAM_REG_DATA_OUT, CDB_RAM_OUTPUT_CE0}, {},
       "qa_PORT_A_data_out_reg{DFFE(qa_PORT_A_data_out, qa_clock_0, , , )}[3]"},
      {DB_PORT_A_DATA_OUT, CDB_RAM_PORT_A, {CDB_RAM_REG_DATA_OUT}, {CDB_RAM_OUTPUT_CE0},
       "qa_PORT_A_data_out_reg{DFFE(qa_PORT_A_data_out, qa_clock_0, , , qa_clock_enable_0)}[3]"},
      {DB_PORT_B_DATA_OUT, CDB_RAM_PORT_B, {CDB_RAM_REG_DATA_OUT, CDB_RAM_OUTPUT_CLOCK1, CDB_RAM_CLEAR_OUTPUT}, {},
       "qb_PORT_B_data_out_reg{DFFE(qb_PORT_B_data_out, qb_clock_1, qb_aclear, , )}[3]"},
      {DB_PORT_B_DATA_OUT, CDB_RAM_PORT_B, {CDB_RAM_REG_DATA_OUT, CDB_RAM_SCLEAR_OUTPUT}, {},
       "qb_PORT_B_data_out_reg{DFFE(qb_PORT_B_data_out, qb_clock_0, qb_sclear, , )}[3]"},
      {DB_ECCSTATUS, CDB_RAM_PORT_B, {CDB_RAM_REG_DATA_OUT, CDB_RAM_OUTPUT_CE0}, {},
       "es_PORT_B_ecc_status_reg{DFFE(es_PORT_B_ecc_status, es_clock_0, , , es_clock_enable_0)}[3]"},
  };
  expect_output_equations(CDB_ATOM_WYVREL_RAM_ENUM, cases, {DB_IPORT_CLOCK_ENABLE0}, 3);

  // Without clock enable 0 connected nothing is enabled by it.
  renew(CDB_ATOM_WYVREL_RAM_ENUM);
  set(CDB_RAM_PORT_B, {CDB_RAM_REG_DATA_OUT, CDB_RAM_OUTPUT_CE0, CDB_RAM_REG_INPUT, CDB_RAM_INPUT_CE0});
  // Gives the input flags a register to act on, so the one search covers the enables of input and
  // output registers.
  drive(DB_IPORT_PORT_B_DATA_IN, "db");
  EXPECT_EQ(equation().find("_clock_enable_0"), std::string::npos);
}

TEST_F(EqnWyvrelRam, OtherOutputsAndErrors) {
  EXPECT_EQ(equation(DB_DATA_OUT), "");
  CDB_EQN_INFO eq;
  // A null term is accepted by the constructor; the error comes only when the atom is visited.
  CUT_EQN_UTIL_IMPL empty(nullptr, &eq, 0, -1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(empty.visit_atom_wyvrel_ram(m_ram->as_dynamic())),
            "CUT_EQN_UTIL_IMP::visit_atom_wyvrel_ram expects non-null oterm");
  renew(CDB_ATOM_DUSKAVEL_RAM_ENUM);
  // The term is a real one here, so the visit gets past the null check and reaches the check of
  // the atom's type.
  CUT_EQN_UTIL_IMPL wrong(m_n->out(m_ram, DB_PORT_B_DATA_OUT), &eq, 0, -1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(wrong.visit_atom_wyvrel_ram(m_ram->as_dynamic())),
            "Wyvrel RAM Equation writer can only be called on Wyvrel RAMs.");
  // Both failing visits were given eq, so this shows that neither wrote a cell before its error.
  EXPECT_TRUE(eq.empty());
}

// The equation of an output term through the equation builder.
std::string built(CDB_ATOM_OTERM* oterm) {
  // Goes through the static entry point, so the choice of member by atom type is part of what
  // callers test.
  CDB_EQN_INFO eq;
  CUT_EQN_UTIL::fill_in_eqn(oterm, &eq, dsym_get_max_enum<DB_INPUT_PORT_TYPE>(), -1, false);
  return joined(eq);
}

// The family members give the shared members' equations; types without one the default.
TEST(EqnFamilyMembers, DispatchReachesTheSharedMembers) {
  // The empty text of CDB_ATOM_WYVREL_LCELL_COMB_ENUM is not the default: that type has a member,
  // which writes no equation.
  struct CASE {
    CDB_ATOM_TYPE type;
    DB_OUTPUT_PORT_TYPE output;
    char const* expected;
  } const cases[] = {
      {CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, DB_OPORT_PAD_DATAOUT, "OUTPUT()"},
      {CDB_ATOM_WYVREL_IO_PAD_ENUM, DB_OPORT_PAD_DATAOUT, "OUTPUT()"},
      {CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, DB_OPORT_BUF_DATAOUT, "INPUT_BUFFER(.i(p))"},
      {CDB_ATOM_WYVREL_IO_IBUF_ENUM, DB_OPORT_BUF_DATAOUT, "INPUT_BUFFER(.i(p))"},
      {CDB_ATOM_DUSKAVEL_FF_ENUM, DB_REG_OUT, "DFFEAS( ,  ,  ,  ,  ,  ,  ,  ,  )"},
      {CDB_ATOM_WYVREL_FF_ENUM, DB_REG_OUT, "DFFEAS( ,  ,  ,  ,  ,  ,  ,  ,  )"},
      {CDB_ATOM_DUSKAVEL_MAC_ENUM, DB_DATA_OUT, "EQUATION NOT SUPPORTED"},
      {CDB_ATOM_WYVREL_MAC_ENUM, DB_DATA_OUT, "EQUATION NOT SUPPORTED"},
      {CDB_ATOM_WYVREL_CLK_GATE_ENUM, DB_DATA_OUT, "EQUATION NOT SUPPORTED"},
      {CDB_ATOM_WYVREL_LCELL_COMB_ENUM, DB_COMB_OUT, ""},
  };
  for (CASE const& c : cases) {
    NETLIST n;
    CDB_ATOM_NODE* atom = n.atom(c.type, "a");
    if (c.output == DB_OPORT_PAD_DATAOUT) atom->set_bit(CDB_ATOM_BITS_OUTPUT);
    // The buffer's equation names its source, so these two types need a driven input to give
    // .i(p).
    if (c.type == CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM || c.type == CDB_ATOM_WYVREL_IO_IBUF_ENUM)
      n.driven(atom, DB_IPORT_IBUF_DATAIN, n.source("p"));
    EXPECT_EQ(built(n.named_out(atom, c.output, "o")), c.expected) << c.type;
  }
}

TEST(EqnFamilyMembers, RegisterMembersAreTheSharedOne) {
  NETLIST n;
  CDB_ATOM_NODE* ff = n.atom(CDB_ATOM_KESTRAMO_FF_ENUM, "ff");
  n.driven(ff, DB_DATA_IN, n.source("d"));
  CDB_ATOM_OTERM* q = n.named_out(ff, DB_REG_OUT, "q");
  CDB_EQN_INFO shared, member;
  CUT_EQN_UTIL_IMPL(q, &shared, 0, -1).visit_atom_pellor_pgx_ff_common(ff);
  CUT_EQN_UTIL_IMPL(q, &member, 0, -1).visit_atom_kestramo_ff(ff->as_dynamic());
  EXPECT_EQ(joined(member), joined(shared));
  // Two empty texts would also be equal, so this checks that a real equation with its data input
  // was written.
  EXPECT_EQ(joined(member).find("DFFEAS(d"), 0u);
}

// The warning block is written at most once per process, and only when debug output is
// on at the first visit: each case runs in a process of its own.
int warning_blocks(bool on_at_first_visit) {
  NETLIST n;
  CDB_ATOM_OTERM* out = n.named_out(n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "c"), DB_COMB_OUT, "o");
  std::string shown;
  auto const visits = [&] {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(built(out), "");
  };
  if (on_at_first_visit) {
    CUT_DEBUG_OUTPUT const debug;
    shown = stdout_of(visits);
  } else {
    // These visits use up the one chance to warn while debug output is off, so the later visits
    // must show nothing.
    visits();
    CUT_DEBUG_OUTPUT const debug;
    shown = stdout_of(visits);
  }
  bool const whole = shown.find("CUT maintainers and is tracked by case 296498") != std::string::npos &&
                     shown.find("\tDescription: CUT_EQN_UTIL disabled for Wyvrel.") != std::string::npos;
  // Packs two results into one exit status: the number of blocks, plus 10 if the text is complete.
  // One whole block gives 11, two would give 12, none gives 0.
  return occurrences(shown, "****** HACK WARNING ******") + (whole ? 10 : 0);
}

// gtest runs suites whose names end in DeathTest first. That matters here: a forked child inherits
// its parent's state, and the dispatch test above visits the same atom type.
TEST(EqnWyvrelLcellDeathTest, WarningOncePerProcess) {
  EXPECT_EXIT(std::exit(warning_blocks(true)), testing::ExitedWithCode(11), "");
  EXPECT_EXIT(std::exit(warning_blocks(false)), testing::ExitedWithCode(0), "");
}

}  // namespace
