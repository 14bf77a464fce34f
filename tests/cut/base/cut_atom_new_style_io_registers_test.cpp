/*
 * Checks which registers, power-up levels and delay chains CUT_ATOM_IO reports for a pin with
 * separate pad and buffer atoms. Every test starts from a pad wired to an output and an input
 * buffer, attaches registers, PLLs, lanes or core cells to the buffers, and asks the utility
 * again. The answers depend on what is connected to the buffers, on the element a register is
 * placed at, and for the output enable chain also on the family given to the utility.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base_fixture.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_atom_io_sys.h"
#include "internal_error_catcher.h"

namespace {

using namespace base_fixture;

// A pin with both buffers and the utility of a family.
struct PIN {
  NETLIST netlist;
  CDB_ATOM_NODE* pad = netlist.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pad");
  CDB_ATOM_NODE* obuf = netlist.atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, "obuf");
  CDB_ATOM_NODE* ibuf = netlist.atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM, "ibuf");
  std::unique_ptr<CUT_ATOM_IO> io;

  // The family reaches only the utility; the pad and buffers are Wyvrel atoms in either case.
  explicit PIN(DEV_FAMILY_ENUM family = DEV_FAMILY_WYVREL) : io(CUT_ATOM_IO::create_util(nullptr, family, false)) {
    link(obuf, DB_OPORT_BUF_DATAOUT, pad, DB_IPORT_PAD_DATAIN);
    link(pad, DB_OPORT_PAD_DATAOUT, ibuf, DB_IPORT_IBUF_DATAIN);
  }
  // Returns the sink so that a test can set a delay chain on that one connection.
  static CDB_ATOM_ITERM* link(CDB_ATOM_NODE* from, DB_OUTPUT_PORT_TYPE out, CDB_ATOM_NODE* to,
                              DB_INPUT_PORT_TYPE in) {
    CDB_ATOM_ITERM* sink = NETLIST::in(to, in);
    NETLIST::connect(NETLIST::out(from, out), sink);
    return sink;
  }
  // A flip-flop of the register kind placed at the element, powering up high.
  CDB_ATOM_NODE* reg(int kind, DEV_ELEMENT_ENUM element, std::string const& name) {
    CDB_ATOM_NODE* ff = netlist.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, name);
    ff->set_register_kind(kind);
    ff->set_location(element, 0);
    ff->set_powers_up(true);
    return ff;
  }
};

TEST(CutAtomNewStyleIoRegisters, RegistersOfAPad) {
  PIN pin;
  EXPECT_FALSE(pin.io->has_output_register(pin.pad));
  EXPECT_FALSE(pin.io->has_oe_register(pin.pad));
  EXPECT_FALSE(pin.io->has_input_register(pin.pad));
  // A DDIO output counts as an output register, with no flip-flop involved.
  PIN::link(pin.netlist.atom(CDB_ATOM_WYVREL_DDIO_OUT_ENUM, "ddio"), DB_DATA_OUT, pin.obuf, DB_IPORT_OBUF_DATAIN);
  PIN::link(pin.reg(CDB_REGISTER_KIND_IO_OUTPUT_ENABLE, DEV_ELEMENT_IO_OE_REGISTER, "oe"), DB_REG_OUT, pin.obuf,
            DB_OUTPUT_ENABLE);
  PIN::link(pin.ibuf, DB_OPORT_BUF_DATAOUT, pin.reg(CDB_REGISTER_KIND_IO_INPUT, DEV_ELEMENT_IO_INPUT_REGISTER, "in"),
            DB_DATA_IN);
  EXPECT_TRUE(pin.io->has_output_register(pin.pad));
  EXPECT_TRUE(pin.io->has_oe_register(pin.pad));
  EXPECT_TRUE(pin.io->has_input_register(pin.pad));
  // These queries take the pad only; a buffer or null is an internal error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(pin.io->has_output_register(pin.obuf)), "(atom != 0) && atom->is_io_pad()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(pin.io->has_input_register(nullptr)), "(atom != 0) && atom->is_io_pad()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(pin.io->input_powers_up(pin.ibuf)), "(atom != 0) && atom->is_io_pad()");
}

TEST(CutAtomNewStyleIoRegisters, PowerUpOfTheRegistersAtTheirElements) {
  PIN pin;
  // Without a register the answer is false, not an error.
  EXPECT_FALSE(pin.io->output_powers_up(pin.pad));
  CDB_ATOM_NODE* out = pin.reg(CDB_REGISTER_KIND_IO_OUTPUT, DEV_ELEMENT_IO_OUTPUT_REGISTER, "out");
  CDB_ATOM_NODE* oe = pin.reg(CDB_REGISTER_KIND_IO_OUTPUT_ENABLE, DEV_ELEMENT_IO_OUTPUT_REGISTER, "oe");
  // Linked ahead of the real input register and also powering up high. It sits at a plain
  // flip-flop element, so it must be passed over.
  CDB_ATOM_NODE* lab_ff = pin.reg(CDB_REGISTER_KIND_IO_INPUT, DEV_ELEMENT_FF, "lab_ff");
  CDB_ATOM_NODE* in = pin.reg(CDB_REGISTER_KIND_IO_INPUT, DEV_ELEMENT_IO_INPUT_REGISTER, "in");
  PIN::link(out, DB_REG_OUT, pin.obuf, DB_IPORT_OBUF_DATAIN);
  PIN::link(oe, DB_REG_OUT, pin.obuf, DB_OUTPUT_ENABLE);
  PIN::link(pin.ibuf, DB_OPORT_BUF_DATAOUT, lab_ff, DB_DATA_IN);
  PIN::link(pin.ibuf, DB_OPORT_BUF_DATAOUT, in, DB_DATA_IN);
  EXPECT_TRUE(pin.io->output_powers_up(pin.pad));
  EXPECT_FALSE(pin.io->oe_powers_up(pin.pad));  // placed at the output register's element
  // Moving the register is enough to change the answer; its kind, connection and power-up level
  // stay the same.
  oe->set_location(DEV_ELEMENT_IO_OE_REGISTER, 0);
  EXPECT_TRUE(pin.io->oe_powers_up(pin.pad));
  EXPECT_TRUE(pin.io->input_powers_up(pin.pad));  // the register at the input element, past the other
  // From here lab_ff is the only one behind the input buffer that still powers up high, so the
  // false expected below proves that it is ignored.
  in->set_powers_up(false);
  out->set_powers_up(false);
  EXPECT_FALSE(pin.io->input_powers_up(pin.pad));
  EXPECT_FALSE(pin.io->output_powers_up(pin.pad));
}

TEST(CutAtomNewStyleIoRegisters, PadToCoreChainServesInputsBeyondRegisters) {
  PIN pin;
  PIN::link(pin.ibuf, DB_OPORT_BUF_DATAOUT, pin.reg(CDB_REGISTER_KIND_IO_INPUT, DEV_ELEMENT_IO_INPUT_REGISTER, "in"),
            DB_DATA_IN);
  // Neither the input register nor the reference clock input of a PLL counts as a use in the core,
  // so both queries stay false.
  PIN::link(pin.ibuf, DB_OPORT_BUF_DATAOUT, pin.netlist.atom(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, "pll"),
            DB_IPORT_PLL_REFCLK_IN0);
  EXPECT_FALSE(pin.io->can_use_pad_to_core_delay_chain(pin.pad));
  EXPECT_FALSE(pin.io->is_cga_delay_chain_used(pin.pad, CGA_UINT_PAD_TO_CORE_DELAY_CHAIN0));
  // The first sink that does count. It makes the chain usable, but the chain is not in use until a
  // delay is set on this connection.
  CDB_ATOM_ITERM* core = PIN::link(pin.ibuf, DB_OPORT_BUF_DATAOUT,
                                   pin.netlist.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "core"), DB_DATA_A);
  EXPECT_TRUE(pin.io->can_use_pad_to_core_delay_chain(pin.ibuf));  // a buffer stands for its pad
  EXPECT_FALSE(pin.io->is_cga_delay_chain_used(pin.pad, CGA_UINT_PAD_TO_CORE_DELAY_CHAIN1));
  // The setting lives on the sink, and the pad's query finds it there: chain 1 is then in use and
  // chain 0 is not.
  core->set_delay_chain(8, 1);
  EXPECT_FALSE(pin.io->is_cga_delay_chain_used(pin.pad, CGA_UINT_PAD_TO_CORE_DELAY_CHAIN0));
  EXPECT_TRUE(pin.io->is_cga_delay_chain_used(pin.pad, CGA_UINT_PAD_TO_CORE_DELAY_CHAIN1));
  // Marking the pad as DQS rules the chain out although the core cell is still connected.
  pin.io->set_dqs(pin.pad, true);
  EXPECT_FALSE(pin.io->can_use_pad_to_core_delay_chain(pin.pad));
}

TEST(CutAtomNewStyleIoRegisters, InputChainsIntoLanesAndTileControllers) {
  PIN pin;
  // With nothing behind the input buffer there is nothing to delay.
  EXPECT_FALSE(pin.io->is_cga_delay_chain_used(pin.pad, CGA_UINT_INPUT_DATA_DELAY_CHAIN));
  PIN::link(pin.ibuf, DB_OPORT_BUF_DATAOUT, pin.netlist.atom(CDB_ATOM_WYVREL_IO_12_LANE_ENUM, "lane"), DB_DATA_IN);
  // Both sinks hang on the same buffer output, and the two chains are reported as used side by
  // side.
  PIN::link(pin.ibuf, DB_OPORT_BUF_DATAOUT, pin.netlist.atom(CDB_ATOM_DUSKAVEL_TILE_CTRL_ENUM, "tile"),
            static_cast<DB_INPUT_PORT_TYPE>(14530));
  EXPECT_TRUE(pin.io->is_cga_delay_chain_used(pin.pad, CGA_UINT_INPUT_DATA_DELAY_CHAIN));
  EXPECT_TRUE(pin.io->is_cga_delay_chain_used(pin.pad, CGA_UINT_TILE_CTRL_DELAY_CHAIN));
}

TEST(CutAtomNewStyleIoRegisters, OutputChainUnlessAPllDrivesTheBuffer) {
  PIN pin;
  EXPECT_TRUE(pin.io->is_cga_delay_chain_used(pin.pad, CGA_UINT_OUTPUT_DELAY_CHAIN));  // data input unconnected
  CDB_ATOM_NODE* pll = pin.netlist.atom(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, "pll");
  PIN::link(pll, DB_OPORT_PLL_IO_CLOCK0, pin.obuf, DB_IPORT_OBUF_DATAIN);
  // Asked through the output buffer, which is accepted in place of the pad.
  EXPECT_FALSE(pin.io->is_cga_delay_chain_used(pin.obuf, CGA_UINT_OUTPUT_DELAY_CHAIN));
  // An unknown chain is an internal error and not false, so a new chain has to be added to the
  // query before it can be asked for.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(pin.io->is_cga_delay_chain_used(pin.pad, static_cast<CGA_UINT_DATA_ENUM>(445))),
            "Unknown Delay Chain for Pellor");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(pin.io->is_cga_delay_chain_used(nullptr, CGA_UINT_OUTPUT_DELAY_CHAIN)), "atom != 0");
}

// Without output enable the chain follows the output chain in family 54 only, and
// only while the pin has no output register.
TEST(CutAtomNewStyleIoRegisters, OutputEnableChainByFamilyAndRegister) {
  // Each pin has its own netlist, so the two families cannot influence each other.
  PIN duskavel(DEV_FAMILY_DUSKAVEL);
  PIN wyvrel(DEV_FAMILY_WYVREL);
  // Neither pin has an output enable yet. The output chain would be in use for both, but only
  // Duskavel lets the output enable chain follow it.
  EXPECT_TRUE(duskavel.io->is_cga_delay_chain_used(duskavel.pad, CGA_UINT_OE_DELAY_CHAIN));
  EXPECT_FALSE(wyvrel.io->is_cga_delay_chain_used(wyvrel.pad, CGA_UINT_OE_DELAY_CHAIN));
  PIN::link(duskavel.reg(CDB_REGISTER_KIND_IO_OUTPUT, DEV_ELEMENT_IO_OUTPUT_REGISTER, "out"), DB_REG_OUT,
            duskavel.obuf, DB_IPORT_OBUF_DATAIN);
  // The output register alone turns the answer from true to false.
  EXPECT_FALSE(duskavel.io->is_cga_delay_chain_used(duskavel.pad, CGA_UINT_OE_DELAY_CHAIN));
  PIN::link(wyvrel.reg(CDB_REGISTER_KIND_IO_OUTPUT_ENABLE, DEV_ELEMENT_IO_OE_REGISTER, "oe"), DB_REG_OUT,
            wyvrel.obuf, DB_OUTPUT_ENABLE);
  // Once an output enable is connected, the chain is in use in this family too.
  EXPECT_TRUE(wyvrel.io->is_cga_delay_chain_used(wyvrel.pad, CGA_UINT_OE_DELAY_CHAIN));
  EXPECT_FALSE(wyvrel.io->is_cga_delay_chain_used(wyvrel.ibuf, CGA_UINT_INPUT_DATA_DELAY_CHAIN));
}

}  // namespace
