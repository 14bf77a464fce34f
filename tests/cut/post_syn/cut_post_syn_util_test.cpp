/*
 * Builds small netlists by hand and checks what the post-synthesis helpers answer about them or do
 * to them: register packing, carry-chain walks, adder rewiring, LUT-RAM conversion and JTAG pin
 * reservation. Atoms come from a DESIGN, feed wires them, and many tests rewire the same atoms
 * between checks, so the order of statements matters. The carry-chain and LUT-RAM tests start from
 * a netlist wired in SetUp. The UseHsadder tests work on settings in a current namespace instead,
 * and the LUT-RAM tests also compare the debug text that gives the reason for a refusal.
 */
#include <gtest/gtest.h>

#include <string>

#include "cfg_test_value.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_io_sys.h"
#include "cut_debug_output.h"
#include "cut_post_syn_util_sys.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option.h"
#include "internal_error_catcher.h"
#include "post_syn_fixture.h"

namespace {

using post_syn_fixture::DESIGN;
using post_syn_fixture::stdout_of;

TEST(TrivialRegPack, OnlyACellWhoseOneUsedOutputFeedsOneRegisterDataInputPacks) {
  DESIGN d;
  struct CASE {
    char const* name;
    DB_OUTPUT_PORT_TYPE used;
    DB_INPUT_PORT_TYPE into;
    bool second_load;         // the used output drives a second register too
    bool comb_load_with_sum;  // the combinational output drives a register beside the sum
    bool packs;
  };
  CASE const cases[] = {
      {"comb into data", DB_COMB_OUT, DB_DATA_IN, false, false, true},
      {"sum into data", DB_SUM_OUT, DB_DATA_IN, false, false, true},
      {"comb into clear", DB_COMB_OUT, DB_IPORT_CLEAR, false, false, false},
      {"two loads", DB_COMB_OUT, DB_DATA_IN, true, false, false},
      {"sum and comb both used", DB_SUM_OUT, DB_DATA_IN, false, true, false},
  };
  // The cases share one design, so the case name is part of the atom names and keeps one case's
  // atoms apart from the next.
  for (CASE const& c : cases) {
    CDB_ATOM_NODE* cell = d.lcell(std::string("cell ") + c.name);
    DESIGN::feed(cell, c.used, d.ff(std::string("r ") + c.name), c.into);
    if (c.second_load) DESIGN::feed(cell, c.used, d.ff(std::string("r2 ") + c.name), DB_DATA_IN);
    // The sum already drives r here, so this gives the cell a second used output. The case fails
    // although neither output has more than one load.
    if (c.comb_load_with_sum) DESIGN::feed(cell, DB_COMB_OUT, d.ff(std::string("r3 ") + c.name), DB_DATA_IN);
    EXPECT_EQ(cut_trivial_reg_pack(cell), c.packs) << c.name;
  }
  CDB_ATOM_NODE* unused = d.lcell("unused");
  // The output term exists but drives nothing, so there is no register to pack with.
  DESIGN::out(unused, DB_COMB_OUT);
  EXPECT_FALSE(cut_trivial_reg_pack(unused));
  CDB_ATOM_NODE* into_cell = d.lcell("into cell");
  // Same ports as the passing first case; only the load's type differs, a logic cell instead of a
  // register.
  DESIGN::feed(into_cell, DB_COMB_OUT, d.lcell("load"), DB_DATA_IN);
  EXPECT_FALSE(cut_trivial_reg_pack(into_cell));
}

// The flag picks the constant that counts as absent: ground when it is false, VCC when it is true.
// One clear input is taken through its states in turn, and each check depends on the state left by
// the lines before it.
TEST(FfHasPort, AConstantTieCountsAsAbsentOnlyOnTheSideTheFlagNames) {
  DESIGN d;
  CDB_ATOM_NODE* ff = d.ff("r");
  EXPECT_FALSE(cut_ff_has_port(ff, DB_IPORT_CLEAR, false));  // no term
  DESIGN::in(ff, DB_IPORT_CLEAR)->set_vcc();
  EXPECT_TRUE(cut_ff_has_port(ff, DB_IPORT_CLEAR, false));
  EXPECT_FALSE(cut_ff_has_port(ff, DB_IPORT_CLEAR, true));
  DESIGN::in(ff, DB_IPORT_CLEAR)->set_gnd();
  EXPECT_FALSE(cut_ff_has_port(ff, DB_IPORT_CLEAR, false));
  EXPECT_TRUE(cut_ff_has_port(ff, DB_IPORT_CLEAR, true));
  // With the tie gone the term still exists but has neither a constant nor a source, unlike the
  // first check, where the register had no such term.
  DESIGN::in(ff, DB_IPORT_CLEAR)->clear_constant();
  EXPECT_FALSE(cut_ff_has_port(ff, DB_IPORT_CLEAR, false));  // unconnected
  // A driven input is neither constant, so it counts as present under both values of the flag.
  DESIGN::feed(d.lcell("c"), DB_COMB_OUT, ff, DB_IPORT_CLEAR);
  EXPECT_TRUE(cut_ff_has_port(ff, DB_IPORT_CLEAR, false));
  EXPECT_TRUE(cut_ff_has_port(ff, DB_IPORT_CLEAR, true));
  // A port outside the register's port map is never used, whatever drives a term of it.
  DESIGN::feed(d.lcell("e"), DB_COMB_OUT, ff, DB_IPORT_CLOCK_ENABLE1);
  EXPECT_FALSE(cut_ff_has_port(ff, DB_IPORT_CLOCK_ENABLE1, true));
}

TEST(ConnectHsadderIterm, ConstantsAndDriversPassWithTheInversionFlipped) {
  DESIGN d;
  CDB_ATOM_NODE* from_cell = d.lcell("from");
  CDB_ATOM_NODE* to_cell = d.lcell("to");
  CDB_ATOM_ITERM* to = DESIGN::in(to_cell, DB_DATA_A);
  CDB_ATOM_ITERM* from = DESIGN::in(from_cell, DB_DATA_A);

  // A constant passes as its logical value: ground with inversion arrives as VCC, ground without
  // it as ground.
  from->set_gnd();
  cut_connect_hsadder_iterm(to, from, true);
  EXPECT_TRUE(to->is_logical_vcc());
  cut_connect_hsadder_iterm(to, from, false);
  EXPECT_TRUE(to->is_logical_gnd());
  from->set_vcc();
  cut_connect_hsadder_iterm(to, from, false);
  EXPECT_TRUE(to->is_logical_vcc());

  CDB_ATOM_OTERM* driver = DESIGN::out(d.lcell("driver"), DB_COMB_OUT);
  // The tie is cleared before the driver is attached, so the calls below see a driven input and
  // not a constant.
  from->clear_constant();
  driver->insert_fanout(from);
  for (bool const from_inverted : {false, true}) {
    for (bool const invert : {false, true}) {
      from->set_invert(from_inverted);
      // Grounding the target again in each pass makes the call prove that it removes an old tie as
      // well as setting the source.
      to->set_gnd();
      cut_connect_hsadder_iterm(to, from, invert);
      EXPECT_EQ(to->get_source(), driver);
      EXPECT_FALSE(to->is_tied_to_constant());
      // The two inversions cancel: an inverted source input copied with invert set gives a plain
      // target, and exactly one of the two gives an inverted one.
      EXPECT_EQ(to->is_inverted(), from_inverted != invert);
    }
  }
  // The fanouts are from and to. Four calls on the same target must not leave it listed more than
  // once.
  EXPECT_EQ(driver->get_number_of_raw_fanouts(), 2u);
}

// One input has a driver and the other has a term but no source. The driven one loses its source
// and ends in connect state 2, while the open one reads 0, so the call must tell them apart.
TEST(DisconnectAtomInputs, ConnectedInputsLeaveWithTheDataInputState) {
  DESIGN d;
  CDB_ATOM_NODE* cell = d.lcell("cell");
  CDB_ATOM_ITERM* driven = DESIGN::feed(d.lcell("a"), DB_COMB_OUT, cell, DB_DATA_A);
  CDB_ATOM_ITERM* open = DESIGN::in(cell, DB_DATA_B);
  cut_disconnect_atom_inputs(cell);
  EXPECT_EQ(driven->get_source(), nullptr);
  EXPECT_EQ(driven->get_connect_state(), 2);
  EXPECT_EQ(open->get_connect_state(), 0);
}

// The four nonzero masks cover the four combinations of the two answers, so neither answer can be
// derived from the other. A zero mask inverts neither port.
TEST(AdderInvertStatus, ExactlyTheInvertingMasks) {
  struct CASE {
    unsigned long long mask;
    bool port_a;
    bool port_b;
  };
  CASE const cases[] = {
      {0x333300005555, true, false}, {0xcccc00005555, true, true}, {0xcccc0000aaaa, false, true},
      {0x33330000aaaa, false, false}, {0, false, false},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(cut_get_porta_invert_status(c.mask), c.port_a) << std::hex << c.mask;
    EXPECT_EQ(cut_get_portb_invert_status(c.mask), c.port_b) << std::hex << c.mask;
  }
}

// Cells a, b, c in a carry chain, a at its head.
class CarryChain : public testing::Test {
 protected:
  // The design is declared before the cells because their initializers call it, and members are
  // initialized in declaration order.
  DESIGN d;
  CDB_ATOM_NODE* a = d.lcell("a");
  CDB_ATOM_NODE* b = d.lcell("b");
  CDB_ATOM_NODE* c = d.lcell("c");
  void SetUp() override {
    DESIGN::feed(a, DB_CARRY_OUT, b, DB_CARRY_IN);
    DESIGN::feed(b, DB_CARRY_OUT, c, DB_CARRY_IN);
  }
};

TEST_F(CarryChain, CellsFollowAndStartAlongTheCarryConnections) {
  EXPECT_EQ(cut_get_next_cell(a), b);
  EXPECT_EQ(cut_get_next_cell(b), c);
  EXPECT_EQ(cut_get_next_cell(c), nullptr);
  for (CDB_ATOM_NODE* cell : {a, b, c}) EXPECT_EQ(cut_get_chain_start(cell), a);
  // A grounded carry input at the head has no driver to follow, so the walk still ends at a.
  DESIGN::in(a, DB_CARRY_IN)->set_gnd();
  EXPECT_EQ(cut_get_chain_start(c), a);
}

TEST_F(CarryChain, AConstantCarryInOrAnotherDriverEndsTheWalk) {
  CDB_ATOM_ITERM* carry_in = DESIGN::in(b, DB_CARRY_IN);
  // The carry from a is taken off before the tie is set, which leaves b as the first cell that c
  // can reach backwards.
  carry_in->disconnect_from_source();
  carry_in->set_vcc();
  EXPECT_EQ(cut_get_chain_start(c), b);
  // Now b does have a driver, but from a's combinational output. The backward walk accepts carry
  // outputs only, and a's carry output itself has no load left.
  DESIGN::feed(a, DB_COMB_OUT, b, DB_CARRY_IN);  // not a carry output
  EXPECT_EQ(cut_get_chain_start(c), b);
  EXPECT_EQ(cut_get_next_cell(a), nullptr);
}

TEST_F(CarryChain, ACarryOutputWithTwoLoadsHasNoNextCell) {
  // The carry output of a now drives both b and x. The answer is null rather than a choice between
  // them.
  DESIGN::feed(a, DB_CARRY_OUT, d.lcell("x"), DB_CARRY_IN);
  EXPECT_EQ(cut_get_next_cell(a), nullptr);
  DESIGN::feed(c, DB_CARRY_OUT, d.ff("r"), DB_CARRY_IN);  // not a logic cell
  EXPECT_EQ(cut_get_next_cell(c), nullptr);
}

TEST_F(CarryChain, ARingEndsBeforeItsWalkMeetsACellAgain) {
  DESIGN::feed(c, DB_CARRY_OUT, a, DB_CARRY_IN);
  // Walking back from a visits c and then b; the next driver would be a again, so b is reported.
  // From c the walk visits b and then a, and stops there for the same reason.
  EXPECT_EQ(cut_get_chain_start(a), b);
  EXPECT_EQ(cut_get_chain_start(c), a);
  CDB_ATOM_NODE* self = d.lcell("self");
  // The cell's carry driver is itself, so the walk ends where it began.
  DESIGN::feed(self, DB_CARRY_OUT, self, DB_CARRY_IN);
  EXPECT_EQ(cut_get_chain_start(self), self);
}

// An instance with the settings each test makes; the facade compiles the design.
class UseHsadder : public testing::Test {
 protected:
  UseHsadder() {
    facade.set_revision_namespace(ns, true);
    hdb_set_current_namespace(ns);
  }
  // The body runs before the members are destroyed, so the namespace is no longer current when the
  // facade goes away.
  ~UseHsadder() override { hdb_set_current_namespace(nullptr); }
  // The assignment is made on "top|add", the parent of the instance "top|add|u" that is asked
  // about, so the lookup has to reach settings of an enclosing path.
  void set(ACF_VARIABLE_TYPE_ENUM variable, char const* value) {
    ns->get_assignments().add_assignment(variable, value, "top|add");
  }

  CMP_FACADE facade{"/work/designs/chip", "rev"};
  HDB_NAMESPACE* ns = new HDB_NAMESPACE("chip");
  HDB_NAME_TABLE names{"design"};
  // Built from the name table, which must therefore be declared first.
  HDB_INSTANCE_NAME* adder = names.create_path("top|add|u");
};

TEST_F(UseHsadder, TheSettingDecidesUnlessItIsAuto) {
  EXPECT_TRUE(cut_use_hsadder(adder, &facade));  // balanced by default
  set(ACF_VARIABLE_OPTIMIZATION_TECHNIQUE, "AREA");
  EXPECT_FALSE(cut_use_hsadder(adder, &facade));
  set(ACF_VARIABLE_USE_HSADDER, "AUTO");
  // AUTO hands the decision to the optimization technique, which is still AREA from the step
  // above.
  EXPECT_FALSE(cut_use_hsadder(adder, &facade));
  set(ACF_VARIABLE_USE_HSADDER, "ON");
  EXPECT_TRUE(cut_use_hsadder(adder, &facade));
  set(ACF_VARIABLE_USE_HSADDER, "OFF");
  set(ACF_VARIABLE_OPTIMIZATION_TECHNIQUE, "SPEED");
  // OFF wins over SPEED, just as ON won over AREA; the next step shows SPEED deciding once the
  // setting is AUTO again.
  EXPECT_FALSE(cut_use_hsadder(adder, &facade));
  set(ACF_VARIABLE_USE_HSADDER, "AUTO");
  EXPECT_TRUE(cut_use_hsadder(adder, &facade));
}

TEST_F(UseHsadder, UnexpectedValuesAndANullFacadeAreInternalErrors) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_use_hsadder(adder, nullptr)), "facade != 0");
  set(ACF_VARIABLE_OPTIMIZATION_TECHNIQUE, "AUTO");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_use_hsadder(adder, &facade)), "Unexpected value for optimization technique");
  set(ACF_VARIABLE_USE_HSADDER, "SPEED");
  // The bad technique is still set, yet the error names the adder setting, so that setting is
  // examined first.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_use_hsadder(adder, &facade)), "Unexpected value for use hsadder");
}

TEST(WriteRegisterCanBeRemoved, OnlyWhenItFeedsNothingButTheRamsWriteSide) {
  DESIGN d;
  CDB_ATOM_NODE* ram = d.atom(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, "ram");
  CDB_ATOM_NODE* reg = d.ff("r");
  CDB_ATOM_OTERM* q = DESIGN::out(reg, DB_REG_OUT);
  // A register output without loads holds nothing back.
  EXPECT_TRUE(cut_write_register_can_be_removed(q, ram, d.top()));
  DESIGN::feed(reg, DB_REG_OUT, ram, DB_DATA_IN);
  DESIGN::feed(reg, DB_REG_OUT, ram, DB_IPORT_PORT_A_DATA_IN);
  DESIGN::feed(reg, DB_REG_OUT, ram, DB_IPORT_545);
  EXPECT_TRUE(cut_write_register_can_be_removed(q, ram, d.top()));
  CDB_ATOM_ITERM* address = DESIGN::feed(reg, DB_REG_OUT, ram, DB_IPORT_PORT_B_ADDRESS);
  EXPECT_FALSE(cut_write_register_can_be_removed(q, ram, d.top()));
  // The address load is removed first, so the refusal below can come only from the load outside
  // the RAM.
  address->disconnect_from_source();
  DESIGN::feed(reg, DB_REG_OUT, d.lcell("other"), DB_DATA_IN);
  EXPECT_FALSE(cut_write_register_can_be_removed(q, ram, d.top()));
}

// A LUT-RAM whose data and port-A data inputs come from registers r1 and r2, both
// clock-enabled by one cell's output.
class LutramConversion : public testing::Test {
 protected:
  DESIGN d;
  CDB_ATOM_NODE* ram = d.atom(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, "ram");
  CDB_ATOM_NODE* r1 = d.ff("r1");
  CDB_ATOM_NODE* r2 = d.ff("r2");
  CDB_ATOM_NODE* enable = d.lcell("ena");

  void SetUp() override {
    DESIGN::feed(r1, DB_REG_OUT, ram, DB_DATA_IN);
    DESIGN::feed(r2, DB_REG_OUT, ram, DB_IPORT_PORT_A_DATA_IN);
    DESIGN::in(ram, DB_IPORT_545)->set_gnd();  // ties are passed over
    DESIGN::feed(d.lcell("addr"), DB_COMB_OUT, ram, DB_IPORT_PORT_B_ADDRESS);
    for (CDB_ATOM_NODE* reg : {r1, r2}) DESIGN::feed(enable, DB_COMB_OUT, reg, DB_IPORT_8);
  }
  // The debug object lives until the call returns, so the reason for a refusal lands in the
  // captured text. An empty result means that no reason was printed.
  std::string converts(bool expected) {
    CUT_DEBUG_OUTPUT const debug;
    return stdout_of([&] { EXPECT_EQ(cut_is_lutram_legal_for_conversion(ram), expected); });
  }
};

TEST_F(LutramConversion, RegistersOnOneClockEnableConvert) {
  // Clear inputs tied to ground count as unused, so both registers still qualify as plain ones.
  DESIGN::in(r1, DB_IPORT_CLEAR)->set_gnd();
  DESIGN::in(r2, DB_IPORT_SCLR)->set_gnd();
  EXPECT_EQ(converts(true), "");
}

TEST_F(LutramConversion, AClockEnableInvertedAtOneRegisterOnlyDoesNot) {
  // Both registers keep the same enable driver; the inversion alone makes it count as two clock
  // enables.
  DESIGN::in(r2, DB_IPORT_8)->set_invert(true);
  EXPECT_EQ(converts(false), "Debug (CUT): ...More than 1 write port CEs\n");
}

TEST_F(LutramConversion, AWritePortFromAnythingButAPlainRegisterDoesNot) {
  CDB_ATOM_ITERM* clear = DESIGN::feed(d.lcell("clr"), DB_COMB_OUT, r2, DB_IPORT_CLEAR);
  EXPECT_EQ(converts(false), "Debug (CUT): ...One of the write ports is not registered\n");
  // Each obstacle is undone before the next is set up, so the three equal messages have three
  // separate causes: a driven clear, a load tied on, and data from a logic cell.
  clear->disconnect_from_source();
  DESIGN::in(r1, DB_IPORT_33)->set_vcc();  // a synchronous load tied on
  EXPECT_EQ(converts(false), "Debug (CUT): ...One of the write ports is not registered\n");
  DESIGN::in(r1, DB_IPORT_33)->set_gnd();
  DESIGN::feed(d.lcell("comb"), DB_COMB_OUT, ram, DB_DATA_IN);
  EXPECT_EQ(converts(false), "Debug (CUT): ...One of the write ports is not registered\n");
}

TEST(NextHsadderSize, ByTheSpanAndTheWidths) {
  struct CASE {
    int a, b, c, size;
  };
  CASE const cases[] = {
      {2, 4, 20, 2}, {4, 10, 20, 4}, {8, 10, 20, 8}, {2, 10, 13, 4}, {8, 10, 12, 2},
      {8, 10, 14, 4}, {4, 27, 40, 4}, {4, 28, 40, 8}, {2, 7, 40, 2},
  };
  // With the first two arguments held at 8 and 10, lowering the third from 20 to 14 to 12 gives 8,
  // then 4, then 2. With 4 and 40 held, the answer changes from 4 to 8 as the middle one goes from
  // 27 to 28.
  for (CASE const& c : cases) EXPECT_EQ(cut_get_next_hsadder_size(c.a, c.b, c.c), c.size) << c.a << " " << c.b << " " << c.c;
  // The same arguments gave 8 in the table above; with this variable on, the answer drops to 2.
  CFG_TEST_VALUE const only_2("scl_dont_use_4_8_hsadder", "on");
  EXPECT_EQ(cut_get_next_hsadder_size(8, 10, 20), 2);
}

TEST(FlagJtagPins, JtagPinsAreReservedForJtagAndOthersStayAsTheyWere) {
  DESIGN d;
  CDB_ATOM_NODE* jtag_pad = d.input_pad("tck");
  // last_ibuf follows the newest pad, so this connection must be made before the next input_pad
  // call.
  DESIGN::feed(d.last_ibuf(), DB_OPORT_BUF_DATAOUT, d.atom(CDB_ATOM_DUSKAVEL_JTAG_ENUM, "jtag"), DB_IPORT_TCK);
  CDB_ATOM_NODE* data_pad = d.input_pad("din");
  DESIGN::feed(d.last_ibuf(), DB_OPORT_BUF_DATAOUT, d.lcell("c"), DB_DATA_A);
  CMP_FACADE facade("/work/designs/chip", "rev");
  facade.set_family(DEV_FAMILY_DUSKAVEL);
  cut_flag_jtag_pins_as_reserved_pin(&facade, d.top());
  EXPECT_EQ(CUT_ATOM_IO::get_io_reserved_pin_type(jtag_pad), CDB_IO_RESERVED_TYPE_JTAG);
  EXPECT_EQ(CUT_ATOM_IO::get_io_reserved_pin_type(data_pad), CDB_IO_RESERVED_TYPE_NONE);
}

}  // namespace
