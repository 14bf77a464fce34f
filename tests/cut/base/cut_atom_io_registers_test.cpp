/*
 * Builds small netlists around one pin and checks that the CUT_ATOM_IO searches find the registers
 * and DDIO atoms on its input, output and output-enable paths, and the pad again from such an
 * atom. The PIN fixture supplies a pad already joined to an output and an input buffer. A test
 * hangs registers, delay chains or wire LUTs on the buffers' ports and then queries in both
 * directions. Where a search has a limit, the cases lie on both sides of it. Several tests alter
 * one netlist between queries, so the order of their statements matters. The last tests cover
 * register counts and the texts of internal errors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base_fixture.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_atom_io_sys.h"
#include "cut_lcell_util_sys.h"
#include "internal_error_catcher.h"
#include "numbered_name.h"

namespace {

using namespace base_fixture;

constexpr CDB_ATOM_TYPE FF = CDB_ATOM_DUSKAVEL_FF_ENUM;
constexpr CDB_ATOM_TYPE DELAY_CHAIN = CDB_ATOM_DUSKAVEL_DELAY_CHAIN_ENUM;
constexpr CDB_ATOM_TYPE DDIO_IN = CDB_ATOM_WYVREL_DDIO_IN_ENUM;
constexpr CDB_ATOM_TYPE DDIO_OUT = CDB_ATOM_WYVREL_DDIO_OUT_ENUM;
constexpr CDB_ATOM_TYPE DDIO_OE = CDB_ATOM_WYVREL_DDIO_OE_ENUM;

// A pin's atoms in one netlist, with the links between them made by port.
struct PIN {
  // Members are initialised in declaration order and the three atoms below are made from this
  // netlist, so it has to stay the first member.
  NETLIST netlist;
  CDB_ATOM_NODE* pad = netlist.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pad");
  CDB_ATOM_NODE* obuf = netlist.atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, "obuf");
  CDB_ATOM_NODE* ibuf = netlist.atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM, "ibuf");
  // Shared by make() and wire() as a running number, so that atoms and wires added to one pin get
  // different names.
  int made = 0;

  // Output buffer to pad to input buffer: the pin starts out bidirectional, with the data and
  // output-enable inputs of the output buffer still open for a test to link.
  PIN() {
    link(obuf, DB_OPORT_BUF_DATAOUT, pad, DB_IPORT_PAD_DATAIN);
    link(pad, DB_OPORT_PAD_DATAOUT, ibuf, DB_IPORT_IBUF_DATAIN);
  }
  CDB_ATOM_NODE* make(CDB_ATOM_TYPE type) { return netlist.atom(type, numbered("a", made++)); }
  // The register kind, not just the wiring, decides whether a search accepts the flip-flop; a test
  // passes the kind that its path needs, or a wrong one to see it refused.
  CDB_ATOM_NODE* reg(int kind) {
    CDB_ATOM_NODE* ff = make(FF);
    ff->set_register_kind(kind);
    return ff;
  }
  // Linking the same output again adds a fan-out to it. The order of the calls is the order of
  // connection, which some of the searches depend on.
  static void link(CDB_ATOM_NODE* from, DB_OUTPUT_PORT_TYPE out, CDB_ATOM_NODE* to, DB_INPUT_PORT_TYPE in) {
    NETLIST::connect(NETLIST::out(from, out), NETLIST::in(to, in));
  }
  // from -> n delay chains -> to.
  void through_chains(CDB_ATOM_NODE* from, DB_OUTPUT_PORT_TYPE out, int chains, CDB_ATOM_NODE* to,
                      DB_INPUT_PORT_TYPE in) {
    // With chains = 2 the result is from -> chain -> chain -> to; with 0 the loop is skipped and
    // the two atoms are linked directly. After the first chain the source port changes from the
    // caller's port to DB_DATA_OUT, since the next link leaves from a delay chain.
    for (int i = 0; i < chains; ++i) {
      CDB_ATOM_NODE* chain = make(DELAY_CHAIN);
      link(from, out, chain, DB_DATA_IN);
      from = chain;
      out = DB_DATA_OUT;
    }
    link(from, out, to, in);
  }
  // Puts a LUT that acts as a plain wire between source and fanout. A null fanout leaves the
  // output of the LUT open, so that a caller can link it later.
  CDB_ATOM_NODE* wire(CDB_ATOM_OTERM* source, CDB_ATOM_ITERM* fanout) {
    HDB_INSTANCE_NAME* name = netlist.names().get_root()->create_child(numbered("w", made++));
    return CUT_LCELL_UTIL::create_wire_lcell_atom(DEV_FAMILY_WYVREL, name, nullptr, source, fanout, netlist.get());
  }
};

TEST(CutAtomIoRegisters, OutputEnableRegisterThroughPseudoDifferentialAndDelayChain) {
  // The wiring is the same for both kinds, so the second pass shows that an output register on the
  // enable path is not taken for an output-enable register.
  for (int kind : {CDB_REGISTER_KIND_IO_OUTPUT_ENABLE, CDB_REGISTER_KIND_IO_OUTPUT}) {
    PIN pin;
    CDB_ATOM_NODE* pd = pin.make(CDB_ATOM_WYVREL_PSEUDO_DIFF_OUT_ENUM);
    CDB_ATOM_NODE* ff = pin.reg(kind);
    // The enable path becomes register -> delay chain -> pseudo-differential atom ->
    // DB_OUTPUT_ENABLE of the buffer, and the search has to walk back through both atoms in
    // between.
    PIN::link(pd, DB_OPORT_BUF_DATAOUT, pin.obuf, DB_OUTPUT_ENABLE);
    pin.through_chains(ff, DB_REG_OUT, 1, pd, DB_IPORT_PSEUDO_DIFF_OE);
    bool const oe_kind = kind == CDB_REGISTER_KIND_IO_OUTPUT_ENABLE;
    EXPECT_EQ(CUT_ATOM_IO::get_oe_reg_from_obuf(pin.obuf), oe_kind ? ff : nullptr) << kind;
    EXPECT_EQ(CUT_ATOM_IO::get_oe_ff_from_pad(pin.pad), oe_kind ? ff : nullptr) << kind;
    // Nothing feeds the data input of the buffer, so the output search must not stray onto the
    // enable path, whatever the kind.
    EXPECT_EQ(CUT_ATOM_IO::get_out_reg_from_obuf(pin.obuf), nullptr);
  }
}

TEST(CutAtomIoRegisters, InputRegisterBehindOneDelayChainOnly) {
  // The limit is one chain: 0 and 1 are found, 2 is the first count out of reach, and the way back
  // from the register to the pad has the same limit.
  for (int chains : {0, 1, 2}) {
    PIN pin;
    CDB_ATOM_NODE* ff = pin.reg(CDB_REGISTER_KIND_IO_INPUT);
    pin.through_chains(pin.ibuf, DB_OPORT_BUF_DATAOUT, chains, ff, DB_DATA_IN);
    EXPECT_EQ(CUT_ATOM_IO::get_in_reg_from_ibuf(pin.ibuf), chains < 2 ? ff : nullptr) << chains;
    EXPECT_EQ(CUT_ATOM_IO::get_in_ff_from_pad(pin.pad), chains < 2 ? ff : nullptr) << chains;
    // Back from the register: straight or through one chain.
    EXPECT_EQ(CUT_ATOM_IO::get_pad_from_io_ff(ff, true), chains < 2 ? pin.pad : nullptr) << chains;
  }
}

TEST(CutAtomIoRegisters, OutputRegisterAcrossAtMostTwoDelayChains) {
  // The output path allows one chain more than the input path: 2 is the last count that is found
  // and 3 the first that is not, forwards and backwards alike.
  for (int chains : {0, 2, 3}) {
    PIN pin;
    CDB_ATOM_NODE* ff = pin.reg(CDB_REGISTER_KIND_IO_OUTPUT);
    pin.through_chains(ff, DB_REG_OUT, chains, pin.obuf, DB_IPORT_OBUF_DATAIN);
    CDB_ATOM_NODE* expected = chains < 3 ? ff : nullptr;
    EXPECT_EQ(CUT_ATOM_IO::get_out_reg_from_obuf(pin.obuf), expected) << chains;
    EXPECT_EQ(CUT_ATOM_IO::get_out_ff_from_pad(pin.pad), expected) << chains;
    EXPECT_EQ(CUT_ATOM_IO::get_pad_from_io_ff(ff, true), chains < 3 ? pin.pad : nullptr) << chains;
  }
}

TEST(CutAtomIoRegisters, InvertedSharedDriverHasNoOutputRegister) {
  PIN pin;
  CDB_ATOM_NODE* ff = pin.reg(CDB_REGISTER_KIND_IO_OUTPUT);
  CDB_ATOM_NODE* other = pin.make(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  // The same netlist is changed step by step from here on. Inversion alone or a driver with one
  // load keeps the register; it is lost once the inverted input shares its driver with a second
  // load.
  PIN::link(ff, DB_REG_OUT, pin.obuf, DB_IPORT_OBUF_DATAIN);
  EXPECT_EQ(CUT_ATOM_IO::get_out_reg_from_obuf(pin.obuf), ff);
  pin.obuf->get_input_term_by_type(DB_IPORT_OBUF_DATAIN)->set_invert(true);
  EXPECT_EQ(CUT_ATOM_IO::get_out_reg_from_obuf(pin.obuf), ff);  // the driver feeds the buffer alone
  // The second fan-out means that the inversion at the buffer no longer belongs to the whole
  // output of the register, and the search now returns null.
  PIN::link(ff, DB_REG_OUT, other, DB_DATA_A);
  EXPECT_EQ(CUT_ATOM_IO::get_out_reg_from_obuf(pin.obuf), nullptr);
}

TEST(CutAtomIoRegisters, NegativeSideHasNoRegisters) {
  PIN pin;
  CDB_ATOM_NODE* pad_n = pin.make(CDB_ATOM_WYVREL_IO_PAD_ENUM);
  CDB_ATOM_NODE* ddio = pin.make(DDIO_OUT);
  // Being fed from DB_OPORT_BUF_DATAOUT_BAR is what makes this pad the negative side of the output
  // buffer; pin.pad stays on DB_OPORT_BUF_DATAOUT.
  PIN::link(pin.obuf, DB_OPORT_BUF_DATAOUT_BAR, pad_n, DB_IPORT_PAD_DATAIN);
  PIN::link(ddio, DB_DATA_OUT, pin.obuf, DB_IPORT_OBUF_DATAIN);
  // Set to false before each of the next two searches, so that a true afterwards must have been
  // written by that search, even though it returns null.
  bool neg = false;
  EXPECT_EQ(CUT_ATOM_IO::get_out_ff_from_pad(pad_n, &neg), nullptr);
  EXPECT_TRUE(neg);
  neg = false;
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_out_from_pad(pad_n, &neg), nullptr);
  EXPECT_TRUE(neg);
  // Here neg still holds true from the search before, so the false that follows is written by the
  // count, which does not report the negative side as the two searches do.
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_out_count_from_pad(pad_n, &neg), 0u);
  EXPECT_FALSE(neg);
  // One DDIO output counts as two registers, and it is counted at the positive pad, while the
  // negative pad just got 0.
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_out_count_from_pad(pin.pad), 2u);
  EXPECT_EQ(CUT_ATOM_IO::get_out_ff_from_pad(pin.pad), nullptr);  // a DDIO atom is no flip-flop
  // The second argument picks the side: true gives the pad on the true output of the buffer, false
  // the pad on its complement output.
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_ddio(ddio, true), pin.pad);
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_ddio(ddio, false), pad_n);
}

// Two input registers on a differential input whose clocks differ in inversion.
TEST(CutAtomIoRegisters, ClockPolarityChoosesTheInputRegisterOfASide) {
  PIN pin;
  CDB_ATOM_NODE* pad_n = pin.make(CDB_ATOM_WYVREL_IO_PAD_ENUM);
  // Feeding DB_NDATA of the same buffer makes the input differential, with pad_n as its negative
  // side.
  PIN::link(pad_n, DB_OPORT_PAD_DATAOUT, pin.ibuf, DB_NDATA);
  CDB_ATOM_NODE* rising = pin.reg(CDB_REGISTER_KIND_IO_INPUT);
  PIN::link(pin.ibuf, DB_OPORT_BUF_DATAOUT, rising, DB_DATA_IN);
  EXPECT_EQ(CUT_ATOM_IO::get_in_ff_from_pad(pin.pad), rising);
  EXPECT_EQ(CUT_ATOM_IO::get_in_ff_from_pad(pad_n), nullptr);  // a single register serves the positive side

  CDB_ATOM_NODE* falling = pin.reg(CDB_REGISTER_KIND_IO_INPUT);
  PIN::link(pin.ibuf, DB_OPORT_BUF_DATAOUT, falling, DB_DATA_IN);
  // Both registers take their clock from one source, so the inversion set below is the only
  // difference between their clocks.
  CDB_ATOM_NODE* clock = pin.make(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  PIN::link(clock, DB_COMB_OUT, rising, DB_CLOCK);
  PIN::link(clock, DB_COMB_OUT, falling, DB_CLOCK);
  // With two registers the one on the inverted clock goes to the positive pad and the other to the
  // negative pad. The positive pad therefore changes from rising, found above while it was alone,
  // to falling.
  falling->get_input_term_by_type(DB_CLOCK)->set_invert(true);
  bool neg = false;
  EXPECT_EQ(CUT_ATOM_IO::get_in_ff_from_pad(pin.pad, &neg), falling);
  EXPECT_FALSE(neg);
  EXPECT_EQ(CUT_ATOM_IO::get_in_ff_from_pad(pad_n, &neg), rising);
  EXPECT_TRUE(neg);
}

TEST(CutAtomIoRegisters, DdioAtomsOfAPad) {
  PIN pin;
  CDB_ATOM_NODE* ddio_in = pin.make(DDIO_IN);
  CDB_ATOM_NODE* ddio_oe = pin.make(DDIO_OE);
  // One chain on the input and two on the output enable are counts that the searches from the pad
  // still cross, as the results below show.
  pin.through_chains(pin.ibuf, DB_OPORT_BUF_DATAOUT, 1, ddio_in, DB_DATA_IN);
  pin.through_chains(ddio_oe, DB_DATA_OUT, 2, pin.obuf, DB_OUTPUT_ENABLE);
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_in_from_pad(pin.pad), ddio_in);
  // The searches that start at a buffer return a DDIO atom as well as a flip-flop, whereas
  // get_oe_ff_from_pad below accepts flip-flops alone and gives null for the same path.
  EXPECT_EQ(CUT_ATOM_IO::get_in_reg_from_ibuf(pin.ibuf), ddio_in);
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_oe_from_pad(pin.pad), ddio_oe);
  EXPECT_EQ(CUT_ATOM_IO::get_oe_reg_from_obuf(pin.obuf), ddio_oe);
  EXPECT_EQ(CUT_ATOM_IO::get_oe_ff_from_pad(pin.pad), nullptr);
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_ddio(ddio_in, true), pin.pad);
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_ddio(ddio_oe, true), pin.pad);
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_out_count_from_pad(pin.pad), 0u);  // only DDIO outputs count
  // Two for the DDIO input and two for the DDIO output enable make 4; the data path has no
  // register and adds nothing.
  EXPECT_EQ(CUT_ATOM_IO::get_number_of_io_registers(pin.pad), 4u);
}

TEST(CutAtomIoRegisters, DdioInputTracedBackThroughTwoDelayChains) {
  PIN pin;
  CDB_ATOM_NODE* ddio_in = pin.make(DDIO_IN);
  // Two chains separate the directions for a DDIO input: the way back to the pad crosses both,
  // although the forward search does not. An input flip-flop behind two chains is found in neither
  // direction.
  pin.through_chains(pin.ibuf, DB_OPORT_BUF_DATAOUT, 2, ddio_in, DB_DATA_IN);
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_ddio(ddio_in, true), pin.pad);
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_in_from_pad(pin.pad), nullptr);  // the forward search follows one chain
}

TEST(CutAtomIoRegisters, RegisterCountOfAPad) {
  PIN pin;
  CDB_ATOM_NODE* ddio_in = pin.make(DDIO_IN);
  CDB_ATOM_NODE* oe_ff = pin.reg(CDB_REGISTER_KIND_IO_OUTPUT_ENABLE);
  CDB_ATOM_NODE* out_ff = pin.reg(CDB_REGISTER_KIND_IO_OUTPUT);
  PIN::link(pin.ibuf, DB_OPORT_BUF_DATAOUT, ddio_in, DB_DATA_IN);
  PIN::link(oe_ff, DB_REG_OUT, pin.obuf, DB_OUTPUT_ENABLE);
  PIN::link(out_ff, DB_REG_OUT, pin.obuf, DB_IPORT_OBUF_DATAIN);
  // The DDIO input counts 2 and the two flip-flops 1 each: 2 + 1 + 1 = 4.
  EXPECT_EQ(CUT_ATOM_IO::get_number_of_io_registers(pin.pad), 4u);
  // A buffer is not a pad and gives 0 here, whereas get_ddio_out_count_from_pad raises an internal
  // error for a buffer.
  EXPECT_EQ(CUT_ATOM_IO::get_number_of_io_registers(pin.obuf), 0u);
}

// A DDIO output on the data path and another on the output-enable path.
TEST(CutAtomIoRegisters, DdioOutputsOnBothOutputPathsCountFour) {
  PIN pin;
  PIN::link(pin.make(DDIO_OUT), DB_DATA_OUT, pin.obuf, DB_IPORT_OBUF_DATAIN);
  // The second atom has the DDIO output type although it drives the output enable. It counts like
  // the one on the data path, so the pad gets 2 + 2 = 4.
  PIN::link(pin.make(DDIO_OUT), DB_DATA_OUT, pin.obuf, DB_OUTPUT_ENABLE);
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_out_count_from_pad(pin.pad), 4u);
  EXPECT_EQ(CUT_ATOM_IO::get_number_of_io_registers(pin.pad), 4u);
}

TEST(CutAtomIoRegisters, SharedDdioDriverCountsAtItsFirstFanout) {
  PIN pin;
  CDB_ATOM_NODE* ddio = pin.make(DDIO_OUT);
  CDB_ATOM_NODE* first = pin.make(CDB_ATOM_WYVREL_IO_OBUF_ENUM);
  // Linked before pin.obuf, which makes this buffer the first fan-out of the shared driver.
  // Swapping the two links would swap the counts of 2 and 0 expected below; counting at one
  // fan-out keeps a shared atom from being counted twice.
  PIN::link(ddio, DB_DATA_OUT, first, DB_IPORT_OBUF_DATAIN);
  PIN::link(ddio, DB_DATA_OUT, pin.obuf, DB_IPORT_OBUF_DATAIN);
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_out_count(first, first->get_input_term_by_type(DB_IPORT_OBUF_DATAIN)), 2u);
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_out_count(pin.obuf, pin.obuf->get_input_term_by_type(DB_IPORT_OBUF_DATAIN)), 0u);
  // This form starts from an output term instead of an input term. The input buffer has no load,
  // so there is no DDIO atom to count.
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_out_count(pin.ibuf, nullptr, pin.ibuf->get_output_term_by_type(DB_OPORT_BUF_DATAOUT)),
            0u);
}

// f = bool 36, e(k) = enum k at 1.
TEST(CutAtomIoRegisters, RegisterCountOfAPinOfTheOlderLayout) {
  // One configuration of the older pin atom and the count it must give. Modes that a case lists
  // are set to 1 and the others are left unset, so a case with nothing listed and the flag off
  // counts 0.
  struct CASE {
    std::vector<CDB_ATOM_BITS_ENUM> bits;
    std::vector<CGA_ENUM_DATA_ENUM> modes;
    bool flag;
    unsigned count;
  };
  std::vector<CASE> const cases = {
      {{CDB_ATOM_BITS_25}, {CGA_ENUM_IO_REGISTER_MODE_5, CGA_ENUM_IO_REGISTER_MODE_6}, false, 5},
      {{}, {CGA_ENUM_IO_REGISTER_MODE_4, CGA_ENUM_IO_REGISTER_MODE_5, CGA_ENUM_IO_REGISTER_MODE_6}, true, 4},
      {{}, {}, false, 0},
      {{CDB_ATOM_BITS_24}, {CGA_ENUM_IO_REGISTER_MODE_4}, false, 2},
      {{CDB_ATOM_BITS_26}, {}, true, 4},  // a = 1, then 2 + f
      {{CDB_ATOM_BITS_24, CDB_ATOM_BITS_25}, {CGA_ENUM_IO_REGISTER_MODE_5}, true, 5},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    NETLIST netlist;
    CDB_ATOM_NODE* pin = netlist.atom(CDB_ATOM_FREYAMO_IO_ENUM, "pin");
    for (CDB_ATOM_BITS_ENUM bit : cases[i].bits) pin->set_bit(bit);
    // An ASSERT, because a setting that was refused would leave the pin in another configuration
    // than the case describes and make its count meaningless.
    for (CGA_ENUM_DATA_ENUM mode : cases[i].modes) ASSERT_TRUE(cga_current_interface()->set_enum_data(pin, mode, 1));
    ASSERT_TRUE(cga_current_interface()->set_bool_data(pin, CGA_BOOL_IO_REGISTER_36, cases[i].flag));
    EXPECT_EQ(CUT_ATOM_IO::get_number_of_io_registers(pin), cases[i].count) << "case " << i;
    // Added after the first count and to the same atom, so the drop to 0 comes from the virtual
    // bit alone, whatever registers the case has set.
    pin->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
    EXPECT_EQ(CUT_ATOM_IO::get_number_of_io_registers(pin), 0u) << "case " << i;  // a virtual pin that is no pad
  }
}

TEST(CutAtomIoRegisters, TerminationControlRegisterAndHalfRateDdioFindTheirPad) {
  PIN pin;
  CDB_ATOM_NODE* ff = pin.reg(CDB_REGISTER_KIND_IO_TERMINATION_CONTROL);
  // The register reaches the buffer at its termination control input rather than at data or output
  // enable; the way back to the pad has to know this port too and cross the chain.
  pin.through_chains(ff, DB_REG_OUT, 1, pin.obuf, DB_DYNAMIC_TERMINATION_CONTROL_IN);
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_io_ff(ff, true), pin.pad);

  PIN other;
  CDB_ATOM_NODE* ddio = other.make(DDIO_OUT);
  // Half-rate mode is what lets the search pass the wire LUT placed between the DDIO output and
  // the buffer. The same netlist is searched again below with the mode off.
  ASSERT_TRUE(cga_current_interface()->set_bool_data(ddio, CGA_BOOL_HALF_RATE_MODE, true));
  other.wire(NETLIST::out(ddio, DB_DATA_OUT), NETLIST::in(other.obuf, DB_IPORT_OBUF_DATAIN));
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_ddio(ddio, true), other.pad);
  ASSERT_TRUE(cga_current_interface()->set_bool_data(ddio, CGA_BOOL_HALF_RATE_MODE, false));
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_ddio(ddio, true), nullptr);  // full rate passes no LUT
}

// An output-enable register of many fan-outs: more pending terms than any fixed room.
TEST(CutAtomIoRegisters, OutputEnableRegisterWithAHundredFanouts) {
  PIN pin;
  CDB_ATOM_NODE* ff = pin.reg(CDB_REGISTER_KIND_IO_OUTPUT_ENABLE);
  // The buffer is linked after 99 other loads and before 50 more, so it is the 100th of 150
  // fan-outs. A search that kept a small fixed number of terms, or gave up early, would miss the
  // pad.
  for (int i = 0; i < 99; ++i) PIN::link(ff, DB_REG_OUT, pin.make(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), DB_DATA_A);
  PIN::link(ff, DB_REG_OUT, pin.obuf, DB_OUTPUT_ENABLE);
  for (int i = 0; i < 50; ++i) PIN::link(ff, DB_REG_OUT, pin.make(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), DB_DATA_A);
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_io_ff(ff, true), pin.pad);
}

// A half-rate DDIO output feeding a ring of two wire LUTs back into its own input 558.
TEST(CutAtomIoRegisters, HalfRateSearchEndsOnARing) {
  for (bool feeds_buffer : {true, false}) {
    PIN pin;
    CDB_ATOM_NODE* ddio = pin.make(DDIO_OUT);
    ASSERT_TRUE(cga_current_interface()->set_bool_data(ddio, CGA_BOOL_HALF_RATE_MODE, true));
    // The second LUT does not exist yet, so this one is made without a fan-out; the next line
    // takes its output as a source and closes the ring ddio -> a -> b -> ddio.
    CDB_ATOM_NODE* a = pin.wire(NETLIST::out(ddio, DB_DATA_OUT), nullptr);
    CDB_ATOM_NODE* b = pin.wire(a->get_output_term_by_type(DB_COMB_OUT), NETLIST::in(ddio, DB_IPORT_HALF_RATE_DATAIN0));
    // Gives b a second fan-out besides the ring. Without it no pad can be reached, and the search
    // has to end with null instead of going round for ever.
    if (feeds_buffer) PIN::link(b, DB_COMB_OUT, pin.obuf, DB_IPORT_OBUF_DATAIN);
    EXPECT_EQ(CUT_ATOM_IO::get_pad_from_ddio(ddio, true), feeds_buffer ? pin.pad : nullptr) << feeds_buffer;
  }
}

TEST(CutAtomIoRegisters, RegistersOfOtherKindsHaveNoPad) {
  PIN pin;
  // Kind 0 on a path where an output register would be found: the wiring is right, so the kind
  // alone makes both directions return null.
  CDB_ATOM_NODE* ff = pin.reg(0);
  PIN::link(ff, DB_REG_OUT, pin.obuf, DB_IPORT_OBUF_DATAIN);
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_io_ff(ff, true), nullptr);
  EXPECT_EQ(CUT_ATOM_IO::get_out_reg_from_obuf(pin.obuf), nullptr);
}

TEST(CutAtomIoRegisters, WrongArgumentsAreInternalErrors) {
  PIN pin;
  NETLIST netlist;
  CDB_ATOM_NODE* old_pin = netlist.atom(CDB_ATOM_FREYAMO_IO_ENUM, "old");
  struct CASE {
    std::string text;
    std::string expected;
  };
  // The calls run while this table is built, so the pins have to exist before it; the loop below
  // only compares texts. The count function reports an old-style pin under the name
  // get_ddio_out_from_pad(), but answers a buffer with the text of a failed pad condition.
  std::vector<CASE> const cases = {
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_out_reg_from_obuf(pin.ibuf)),
       "get_out_reg_from_obuf() can only be used on new style IO starting from Pellor and beyond."},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_oe_reg_from_obuf(nullptr)),
       "get_oe_reg_from_obuf() can only be used on new style IO starting from Pellor and beyond."},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_in_reg_from_ibuf(pin.obuf)),
       "get_in_reg_from_ibuf() can only be used on new style IO with input buffer starting from Pellor and beyond."},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_out_ff_from_pad(old_pin)),
       "get_out_ff_from_pad() can only be used on new style IO starting from Pellor and beyond."},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_oe_ff_from_pad(pin.obuf)),
       "get_oe_ff_from_pad() can only be used on new style IO starting from Pellor and beyond."},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_in_ff_from_pad(nullptr)),
       "get_in_ff_from_pad() can only be used on new style IO starting from Pellor and beyond."},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_ddio_out_from_pad(old_pin)),
       "get_ddio_out_from_pad() can only be used on new style IO starting from Pellor and beyond."},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_ddio_oe_from_pad(old_pin)),
       "get_ddio_oe_from_pad() can only be used on new style IO starting from Pellor and beyond."},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_ddio_out_count_from_pad(old_pin)),
       "get_ddio_out_from_pad() can only be used on new style IO starting from Pellor and beyond."},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_ddio_out_count_from_pad(pin.ibuf)), "pad != 0 && pad->is_io_pad()"},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_pad_from_io_ff(pin.pad, true)),
       "get_pad_from_io_ff() can't be used on pre-Pellor device families or non FF atom"},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_pad_from_ddio(pin.obuf, true)),
       "get_pad_from_ddio() can't be used on pre-Pellor device families or non-buffer atom"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].text, cases[i].expected) << "case " << i;
}

}  // namespace

// The pad's register count reads its input side in one forward walk; it must answer as
// the DDIO-input search and then the register search do, whatever the buffer's loads
// and their order, on either side of a differential input.
TEST(CutAtomIoRegisters, InputSideCountAnswersAsBothSearches) {
  struct CASE {
    char const* name;
    std::vector<CDB_ATOM_TYPE> loads;  // in connection order; FF is an input register
  };
  CASE const cases[] = {
      {"register then DDIO", {FF, DDIO_IN}},
      {"DDIO then register", {DDIO_IN, FF}},
      {"two registers", {FF, FF}},
      {"a delay chain only", {DELAY_CHAIN}},
      {"nothing", {}},
  };
  for (CASE const& c : cases) {
    PIN pin;
    CDB_ATOM_NODE* pad_n = pin.make(CDB_ATOM_WYVREL_IO_PAD_ENUM);
    // Makes the input differential, so that the cases are checked from the positive and from the
    // negative pad.
    PIN::link(pad_n, DB_OPORT_PAD_DATAOUT, pin.ibuf, DB_NDATA);
    for (CDB_ATOM_TYPE type : c.loads) {
      CDB_ATOM_NODE* load = type == FF ? pin.reg(CDB_REGISTER_KIND_IO_INPUT) : pin.make(type);
      PIN::link(pin.ibuf, DB_OPORT_BUF_DATAOUT, load, DB_DATA_IN);
    }
    for (CDB_ATOM_NODE* pad : {pin.pad, pad_n}) {
      // The expected count comes from the two searches themselves: 2 if a DDIO input is found,
      // else 1 for a register, else 0. The DDIO search goes first, so a register beside a DDIO
      // atom adds nothing. The output buffer has no driver, so the whole count of the pad is its
      // input side.
      unsigned const input = CUT_ATOM_IO::get_ddio_in_from_pad(pad) ? 2 : CUT_ATOM_IO::get_in_ff_from_pad(pad) ? 1 : 0;
      EXPECT_EQ(CUT_ATOM_IO::get_number_of_io_registers(pad), input) << c.name << (pad == pad_n ? ", negative" : "");
    }
  }
}
