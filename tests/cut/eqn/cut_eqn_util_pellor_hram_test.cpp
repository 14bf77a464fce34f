/*
 * Checks the MLAB_CELL equations written for LUT-RAM outputs, including the registers placed on
 * their buses. The fixture stores widths and flags on the atom through the CGA interface, connects
 * sources to its inputs and hands an output bit to the equation builder. Tests call renew() first,
 * because m_ram is null until then, and only afterwards change flags or connect further inputs. In
 * the expanded texts, a name followed by braces shows the equation behind that name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cdb/cdb_eqn_info.h"
#include "cut_cga_util_sys.h"
#include "cut_eqn_util_impl.h"
#include "cut_eqn_util_pellor.h"
#include "cdb/cdb_ram_enums.h"
#include "cut_eqn_util_sys.h"
#include "cga/cga_interface.h"
#include "dsym/dsym.h"
#include "eqn_fixture.h"
#include "internal_error_catcher.h"
#include "ktl_bool_vector_sys.h"
#include "stdout_capture.h"

namespace {

using eqn_fixture::expanded;
using eqn_fixture::joined;
using eqn_fixture::NETLIST;
using eqn_fixture::sub_of;

DB_INPUT_PORT_TYPE const ANY_PORT = dsym_get_max_enum<DB_INPUT_PORT_TYPE>();

// A LUT-RAM of 4-bit words whose port B data out is q, its buses and clock 0 driven.
class EqnLutram : public testing::Test {
 protected:
  void renew(CDB_ATOM_TYPE type, int width = 4) {
    m_n = std::make_unique<NETLIST>();
    m_ram = m_n->atom(type, "ram");
    cut_get_cga()->set_uint_data(m_ram, CGA_UINT_DATA_WIDTH, static_cast<unsigned>(width));
    cut_get_cga()->set_uint_data(m_ram, CGA_UINT_ADDRESS_WIDTH, 1);
    cut_get_cga()->set_uint_data(m_ram, CGA_UINT_BYTE_ENABLE_MASK_WIDTH, 1);
    // Gives the new atom a flag vector with nothing listed, so a test that needs flags must set
    // them after renew().
    set_flags({});
    drive(DB_IPORT_PORT_A_DATA_IN, "d");
    drive(DB_IPORT_PORT_A_ADDRESS, "wa");
    drive(DB_IPORT_PORT_B_ADDRESS, "ra");
    drive(DB_IPORT_PORT_A_BYTE_ENABLE, "be");
    drive(DB_CLOCK0, "c0");
    // Names bit 0 of the output. The names in the equations, such as q_portadatain and q_clk0, are
    // built from this "q".
    m_n->named_out(m_ram, DB_PORT_B_DATA_OUT, "q");
  }
  // Builds a whole new vector, so a call replaces the earlier flags and does not add to them; the
  // list must name each flag that is wanted.
  void set_flags(std::initializer_list<CDB_RAM_FLAG_ENUM> flags) {
    KTL_BOOL_VECTOR bits(CDB_RAM_FLAG_COUNT);
    for (CDB_RAM_FLAG_ENUM flag : flags) bits.set(flag, true);
    cut_get_cga()->set_flag_data(m_ram, CGA_FLAG_RAM_FLAGS, bits);
  }
  void drive(DB_INPUT_PORT_TYPE port, std::string const& source) { m_n->driven(m_ram, port, m_n->source(source)); }
  // The equation of the output bit through the equation builder.
  std::string equation(unsigned short bit = 0, DB_OUTPUT_PORT_TYPE port = DB_PORT_B_DATA_OUT) {
    CDB_EQN_INFO eq;
    CDB_ATOM_OTERM* term = m_n->out(m_ram, port, bit);
    // Bits that renew() did not name get the name "bit" here. Bit 2 still reads
    // "q_portbdataout[2]", which shows that the base name does not come from the bit itself.
    if (!term->get_instance_name()) term->set_instance_name(m_n->names().get_root()->create_child("bit"));
    CUT_EQN_UTIL::fill_in_eqn(term, &eq, ANY_PORT, -1, false);
    return expanded(eq);
  }

  std::unique_ptr<NETLIST> m_n;
  CDB_ATOM_NODE* m_ram = nullptr;
};

TEST_F(EqnLutram, BitZeroReferencesTheMlabCellOtherBitsNameIt) {
  for (CDB_ATOM_TYPE const type : {CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, CDB_ATOM_WYVREL_LUTRAM_ENUM, CDB_ATOM_KESTRAMO_LUTRAM_ENUM}) {
    renew(type);
    // Duskavel LUT-RAMs have ena2; the others not: an implemented unconnected control
    // leaves ", " alone.
    std::string const controls = type == CDB_ATOM_DUSKAVEL_LUTRAM_ENUM ? ", q_clk0, , , , , " : ", q_clk0, , , , ";
    // Bit 0 carries the MLAB_CELL definition in braces before its index, while bit 2 gives just
    // the bus name and its index.
    EXPECT_EQ(equation(0), "q_portbdataout{MLAB_CELL(q_portadatain_reg, q_portaaddr_reg, q_portbaddr, "
                           "q_portabyteenamasks_reg" + controls + ")}[0]")
        << type;
    EXPECT_EQ(equation(2), "q_portbdataout[2]") << type;
  }
}

TEST_F(EqnLutram, OnlyPortBDataOutAndOneBitWithoutIndex) {
  renew(CDB_ATOM_WYVREL_LUTRAM_ENUM);
  EXPECT_EQ(equation(0, DB_PORT_A_DATA_OUT), "");
  // With words of one bit the index is dropped, so the text ends at the closing brace without
  // "[0]".
  renew(CDB_ATOM_WYVREL_LUTRAM_ENUM, 1);
  EXPECT_EQ(equation(0), "q_portbdataout{MLAB_CELL(q_portadatain_reg, q_portaaddr_reg, q_portbaddr, "
                         "q_portabyteenamasks_reg, q_clk0, , , , )}");
}

TEST_F(EqnLutram, BusesAreRegisteredOnClockZeroAndEnableTwo) {
  renew(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM);
  drive(DB_IPORT_CLOCK_ENABLE2, "e2");
  CDB_EQN_INFO eq;
  // Calls the builder directly, since equation() returns only a text and its equation is gone by
  // then. Here eq must outlive mlab, which is reached through its first cell.
  CUT_EQN_UTIL::fill_in_eqn(m_n->out(m_ram, DB_PORT_B_DATA_OUT, 0), &eq, ANY_PORT, -1, false);
  CDB_EQN_INFO* mlab = sub_of(*eq.begin());
  ASSERT_NE(mlab, nullptr);
  // Expansion opens one level, so the DFFE operands stay names. The enable e2 reaches the three
  // port A registers as q_ena2 in the fifth operand, with clear and slot4 empty, while the read
  // address has no register and shows its source ra.
  EXPECT_EQ(expanded(*mlab), "MLAB_CELL(q_portadatain_reg{DFFE(q_portadatain, q_clk0, , , q_ena2)}, "
                             "q_portaaddr_reg{DFFE(q_portaaddr, q_clk0, , , q_ena2)}, q_portbaddr{ra}, "
                             "q_portabyteenamasks_reg{DFFE(q_portabyteenamasks, q_clk0, , , q_ena2)}, "
                             "q_clk0{c0}, , , , q_ena2{e2}, )");
}

TEST_F(EqnLutram, RegisteredReadAddress) {
  struct CASE {
    std::initializer_list<CDB_RAM_FLAG_ENUM> flags;
    char const* address;
  } const cases[] = {
      {{CDB_RAM_REG_ADDRESS}, "q_portbaddr_reg{DFFE(q_portbaddr, q_clk0, , , )}"},
      // Wyvrel LUT-RAMs have no enable 3 and no clear 0.
      {{CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CLOCK1, CDB_RAM_CLEAR_INPUT},
       "q_portbaddr_reg{DFFE(q_portbaddr, q_clk1, , , )}"},
  };
  for (CASE const& c : cases) {
    renew(CDB_ATOM_WYVREL_LUTRAM_ENUM);
    // Connected for both rows, so the first row's q_clk0 results from the flags and not from a
    // missing clock 1; CDB_RAM_INPUT_CLOCK1 is what moves the register to q_clk1.
    drive(DB_CLOCK1, "c1");
    set_flags(c.flags);
    CDB_EQN_INFO eq;
    CUT_EQN_UTIL::fill_in_eqn(m_n->out(m_ram, DB_PORT_B_DATA_OUT, 0), &eq, ANY_PORT, -1, false);
    CDB_EQN_INFO* mlab = sub_of(*eq.begin());
    ASSERT_NE(mlab, nullptr);
    EXPECT_NE(expanded(*mlab).find(c.address), std::string::npos) << expanded(*mlab);
  }
  // Duskavel LUT-RAMs have no such register, but a design file may set the flag: the
  // address is written as the flags say, with a warning naming the LUT-RAM.
  renew(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM);
  set_flags({CDB_RAM_REG_ADDRESS});
  std::string text, error;
  // The text is assigned inside the checked expression, so a single call yields the equation, the
  // error text and the captured warning.
  std::string const posted = stdout_of([&] { error = INTERNAL_ERROR_TEXT(text = equation()); });
  EXPECT_EQ(error, "");
  EXPECT_NE(text.find("q_portbaddr_reg"), std::string::npos) << text;
  EXPECT_NE(posted.find("has a registered read address, which the LUT-RAMs of its family do not have"),
            std::string::npos)
      << posted;
}

TEST_F(EqnLutram, RegisteredOutputIsClockedByClockOne) {
  renew(CDB_ATOM_WYVREL_LUTRAM_ENUM);
  set_flags({CDB_RAM_REG_DATA_OUT});
  // No clock 1: the register is the MLAB reference itself.
  EXPECT_EQ(equation(2), "q_portbdataout[2]");
  // The flag was set before, but only this connection brings in the output register: bit 2 changes
  // from "q_portbdataout[2]" to "q_portbdataout_reg[2]".
  drive(DB_CLOCK1, "c1");
  drive(DB_IPORT_CLOCK_ENABLE1, "e1");
  drive(DB_IPORT_CLEAR, "r");
  EXPECT_EQ(equation(2), "q_portbdataout_reg[2]");
  CDB_EQN_INFO eq;
  CUT_EQN_UTIL::fill_in_eqn(m_n->out(m_ram, DB_PORT_B_DATA_OUT, 0), &eq, ANY_PORT, -1, false);
  EXPECT_EQ(joined(eq), "q_portbdataout_reg[0]");
  ASSERT_NE(sub_of(*eq.begin()), nullptr);
  // The register's data is the bus name without an index. The clear lands in the third operand and
  // enable 1 in the fifth, the same positions the register generator uses.
  EXPECT_EQ(joined(*sub_of(*eq.begin())), "DFFE(q_portbdataout, q_clk1, q_clr, , q_ena1)");
}

TEST(EqnLutramErrors, WrongAtomAndNoOutput) {
  NETLIST n;
  CDB_ATOM_NODE* ff = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "ff");
  CDB_EQN_INFO eq;
  // The output has the port type that a LUT-RAM would use, so the register atom behind it is what
  // gets refused.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_generate_hram_eqn_common(n.out(ff, DB_PORT_B_DATA_OUT), &eq)),
            "Found non-HRAM structure atom call to HRAM eqn writer.");
  CUT_EQN_UTIL_IMPL visitor(nullptr, &eq, ANY_PORT, -1);
  // The atom is of the wrong type here as well, yet the message is about the output term, so the
  // term is checked first.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(visitor.visit_atom_generate_hram_eqn_common(ff)),
            "CUT_EQN_UTIL_IMP::visit_atom_generate_hram_eqn_common expects non-null oterm");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_eqn_get_collapsed_eqn_cell(nullptr)), "cell != 0");
}

}  // namespace
