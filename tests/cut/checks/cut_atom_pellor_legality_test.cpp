// The Pellor register check on fixture registers: LAB registers, LUT registers and
// the I/O registers, the switch that skips it, and its internal errors.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "cut_atom_legality_impl.h"
#include "cut_debug_output.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace {

bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

// The register's modes (physical implementations).
constexpr int LAB = 394;
// The value 395 between LAB and this one matches none of the constants here; the skip-switch test
// uses it as the unknown mode.
constexpr int LUTREG = 396;
constexpr int IO_OUTPUT = 399;
constexpr int IO_OUTPUT_ENABLE = 400;
constexpr int IO_TERMINATION = 401;
constexpr int IO_OTHER = 402;

// A modal register "top|r" of a mode, with its output, and the atoms around it.
class PellorRegister : public testing::Test {
 protected:
  // Has to be called before in(), drive(), feed() or check(), which all use m_ff. A second call
  // makes a new register without the earlier connections, and the helpers then follow that one.
  CDB_ATOM_NODE* make_register(int mode) {
    m_ff = m_n.at_path(m_n.top()->create_node(CDB_ATOM_DUSKAVEL_FF_IO_IN_ENUM), "top|r");
    m_ff->set_physical_implementation(mode);
    // Creates the output term in advance, because feed() looks it up on the register and does not
    // create it.
    NETLIST_BUILDER::out(m_ff, DB_REG_OUT);
    return m_ff;
  }
  CDB_ATOM_ITERM* in(DB_INPUT_PORT_TYPE port) { return NETLIST_BUILDER::in(m_ff, port); }
  void drive(DB_INPUT_PORT_TYPE port) {
    // All driven inputs share this one source output, so a test can tell inputs apart only by
    // port, not by driver.
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_source, DB_COMB_OUT), in(port));
  }
  // Q feeds the port of a new atom of the type.
  void feed(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port) {
    // The counter gives each load its own name. Fan-outs are added in the order of the calls,
    // which matters where only the first one is examined.
    CDB_ATOM_NODE* load = m_n.atom(type, numbered("load", ++m_loads));
    NETLIST_BUILDER::connect(m_ff->get_output_term_by_type(DB_REG_OUT), NETLIST_BUILDER::in(load, port));
  }
  std::string check() {
    // Returns the printed text and overwrites m_legal, so the verdict belongs to the latest call.
    return stdout_of([&] { m_legal = m_impl.check_atom(m_ff, RBCGEN_FLOW_TYPE_MAPPER); });
  }

  NETLIST_BUILDER m_n;
  CDB_ATOM_NODE* m_source = m_n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "src");
  // Null until a test calls make_register(), since each test chooses its own mode.
  CDB_ATOM_NODE* m_ff = nullptr;
  CUT_ATOM_LEGALITY_VISITOR_CORE m_impl{DEV_FAMILY_DUSKAVEL, boost::none};
  bool m_legal = false;
  int m_loads = 0;
};

TEST_F(PellorRegister, AnUnclockedLabRegisterWithIdleInputsPassesAndCannotInvertItsData) {
  make_register(LAB);
  // Without a clock the control inputs must rest at their idle levels: VCC for this one and ground
  // for the three in the loop below.
  in(DB_IPORT_8)->set_vcc();
  for (DB_INPUT_PORT_TYPE port : {DB_IPORT_CLEAR, DB_IPORT_1, DB_IPORT_SCLR}) in(port)->set_gnd();
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
  // Ground counts as an inverted constant but not as a use of the data port, so the inversion
  // error is expected without the one about the missing clock.
  in(DB_DATA_IN)->set_gnd();
  std::string const text = check();
  EXPECT_TRUE(has(text, "Error (15636): Input port d of atom \"r\" cannot be inverted")) << text;
  EXPECT_EQ(occurrences(text, "Error ("), 1) << "a GND data input is not used: " << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(PellorRegister, AnUnclockedLabRegisterMustNotUseItsData) {
  make_register(LAB);
  // Here the data input is really driven while no clock exists, which is the combination the rule
  // refuses.
  drive(DB_DATA_IN);
  std::string const text = check();
  EXPECT_TRUE(has(text, "Atom \"r\" must use clk port when the d port is used and when the d port is not logical GND"))
      << text;
  EXPECT_FALSE(m_legal);
}

// The load inputs a LAB register lacks are errors, after which the rules go on.
TEST_F(PellorRegister, ALabRegisterUsingAsynchronousLoadIsRefusedAndTheRulesGoOn) {
  make_register(LAB);
  drive(DB_IPORT_1);
  drive(DB_DATA_IN);
  std::string const aload = check();
  EXPECT_TRUE(has(aload, "Atom \"r\" cannot use its \"aload\" port")) << aload;
  // The missing clock is still reported after the aload error, so one run can collect several
  // violations.
  EXPECT_TRUE(has(aload, "must use clk port when the d port is used")) << aload;
  EXPECT_FALSE(m_legal);

  // A new register drops the aload and data connections, leaving the load data term as the only
  // fault in this half.
  make_register(LAB);
  // Nothing drives the term; its presence alone is enough for the error.
  in(DB_INPUT_PORT_TYPE{});  // an asynchronous load data term, no synchronous one
  std::string const adata = check();
  EXPECT_TRUE(has(adata, "Atom \"r\" cannot use its \"adata\" port")) << adata;
  EXPECT_FALSE(m_legal);
}

TEST_F(PellorRegister, ALutRegisterWithBothLoadDataInputsGetsOneMessage) {
  make_register(LUTREG);
  drive(DB_CLOCK);
  // Two different load data inputs are driven, but the expected result is a single "sdata" error
  // and a single debug line, not one for each input.
  drive(DB_IPORT_32);
  drive(DB_INPUT_PORT_TYPE{});
  CUT_DEBUG_OUTPUT const debug;
  std::string const text = check();
  EXPECT_EQ(occurrences(text, "Atom \"r\" cannot use its \"sdata\" port"), 1) << text;
  EXPECT_EQ(occurrences(text, "Error ("), 1) << text;
  EXPECT_EQ(occurrences(text, "LUTreg can't have adatasdata connected"), 1) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(PellorRegister, TheDebugSwitchNamesTheKindAndAtomBeforeTheRules) {
  CFG_TEST_VALUE const show("cut_show_pellor_lcell_legality_debug", "on");
  CUT_DEBUG_OUTPUT const debug;
  struct CASE {
    int mode;
    char const* kind;
  };
  // One register for each kind of wording: LAB, LUTreg, and IO, for which one of the I/O modes
  // stands in.
  for (CASE const& c : {CASE{LAB, "LAB"}, CASE{LUTREG, "LUTreg"}, CASE{IO_OTHER, "IO"}}) {
    make_register(c.mode);
    drive(DB_CLOCK);
    // The id is read from m_ff after make_register(), because each pass has a new atom. Other text
    // in the output is ignored.
    EXPECT_TRUE(has(check(), std::string("Now doing CUT atom legality check for Pellor ") + c.kind +
                                 " ff. Atom ID = " + std::to_string(m_ff->get_id())))
        << c.kind;
  }
}

// ACLR tied to VCC is its idle level and skipped; tied to GND it is judged against the
// port's default (VCC), while ALOAD tied to GND is its default.
TEST_F(PellorRegister, ATerminationRegistersControlsMayOnlyBeTiedToTheirDefaults) {
  make_register(IO_TERMINATION);
  drive(DB_CLOCK);
  drive(DB_DATA_IN);
  // The load is a termination control input, the kind of destination a register in this mode has
  // to feed to pass without messages.
  feed(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, DB_DYNAMIC_TERMINATION_CONTROL_IN);
  in(DB_IPORT_CLEAR)->set_vcc();
  in(DB_IPORT_1)->set_gnd();
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
  // Only this one input changes between the two checks, so the single new error must come from
  // clrn; aload stays at ground and remains accepted.
  in(DB_IPORT_CLEAR)->set_gnd();
  std::string const text = check();
  EXPECT_TRUE(has(text, "has port clrn that cannot be connected when it's in I/O termination FF location")) << text;
  EXPECT_EQ(occurrences(text, "Error ("), 1) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(PellorRegister, OnlyTheFirstFanOutOfAnOutputRegisterIsExamined) {
  make_register(IO_OUTPUT);
  drive(DB_CLOCK);
  drive(DB_DATA_IN);
  // The order of these two calls is the point: the delay chain is the first fan-out and is
  // accepted, and the logic cell behind it is never judged. As the first fan-out it would be
  // refused, as the next test shows.
  feed(CDB_ATOM_DUSKAVEL_OUT_DELAY_CHAIN_ENUM, DB_DATA_IN);
  feed(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, DB_DATA_A);
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
}

TEST_F(PellorRegister, AnOutputRegisterFeedingALogicCellIsRefused) {
  make_register(IO_OUTPUT);
  drive(DB_CLOCK);
  drive(DB_DATA_IN);
  // The logic cell is now the only fan-out, and therefore the first, so the destination rule sees
  // it.
  feed(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, DB_DATA_A);
  std::string const text = check();
  EXPECT_TRUE(has(text, "Output port q of I/O output FF primitive \"r\" must drive an I/O OBUF primitive")) << text;
  EXPECT_FALSE(m_legal);
}

// Its output feeds a termination control input: the output-enable destination rule
// does not apply, the data input rule does.
TEST_F(PellorRegister, AnOutputEnableRegisterDrivingTerminationControlIsATerminationRegister) {
  make_register(IO_OUTPUT_ENABLE);
  drive(DB_CLOCK);
  // The data input is left open on purpose; the one error expected below is about port d.
  feed(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, DB_DYNAMIC_TERMINATION_CONTROL_IN);
  std::string const text = check();
  EXPECT_TRUE(has(text, "I/O output-enable FF atom \"r\" has port d that must be connected because it's feeding the "
                        "output-enable port of a tri-state buffer"))
      << text;
  // This fragment would come from the destination rule, so its absence shows that the rule was not
  // applied.
  EXPECT_FALSE(has(text, "of I/O output-enable FF primitive")) << text;
  EXPECT_EQ(occurrences(text, "Error ("), 1) << text;
}

TEST_F(PellorRegister, AnIoRegistersLoadDataDoesNotExist) {
  make_register(IO_OTHER);
  drive(DB_CLOCK);
  drive(DB_IPORT_33);
  drive(DB_IPORT_32);
  std::string const text = check();
  // This message gives the full path "top|r", unlike the others in these tests, which use the
  // short name "r".
  EXPECT_TRUE(has(text, "ATOM \"top|r\" has port sdata that cannot be connected because it does not exist.")) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(PellorRegister, TheSkipSwitchStopsEveryRuleButNotTheModeCheck) {
  CFG_TEST_VALUE const skip("cut_skip_pellor_lcell_check", "on");
  make_register(LAB);
  // Data without a clock is an error for a LAB register, as an earlier test shows, so the silence
  // here is due to the switch.
  drive(DB_DATA_IN);
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
  // The switch is still on, so the internal error proves that the mode is examined before the
  // switch takes effect.
  m_ff->set_physical_implementation(395);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_impl.check_atom(m_ff, RBCGEN_FLOW_TYPE_MAPPER)),
            "Found a Pellor FF atom in an unknown mode.");
}

// A register not yet mapped (no mode) is not examined, whatever its type.
TEST_F(PellorRegister, AMappedRegisterThatIsNotModalIsAnInternalError) {
  // This atom type is not the modal one that make_register() creates, and no mode is set on it
  // yet.
  CDB_ATOM_NODE* plain = m_n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "plain");
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_source, DB_COMB_OUT), NETLIST_BUILDER::in(plain, DB_DATA_IN));
  // Driven data without a clock would break the LAB rule, yet nothing is printed: without a mode
  // the register passes unexamined.
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(m_impl.check_atom(plain, RBCGEN_FLOW_TYPE_MAPPER)); }), "");
  // Setting a mode is what makes the checker examine the atom, and only then does its type matter.
  plain->set_physical_implementation(LAB);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_impl.check_atom(plain, RBCGEN_FLOW_TYPE_MAPPER)), "atom->is_modal()");
}

// An output pin is simple until its outputs drive something, its output enable is
// driven or tied to GND, or one of its inputs 68 to 74 is connected.
TEST(SimpleOutputPin, AnIdleOutputPinIsSimple) {
  // A null pin is answered with false, so callers may ask without testing the pointer first.
  EXPECT_FALSE(cut_is_simple_zem_style_opin(nullptr));
  struct CASE {
    char const* what;
    // A plain function pointer is enough because the lambdas capture nothing and work only on the
    // pin and cell passed in.
    void (*change)(CDB_ATOM_NODE* pin, CDB_ATOM_NODE* cell);
    bool simple;
  };
  // Each row makes one change to an otherwise idle output pin, so a wrong answer points to one
  // condition. The enable rows show that the level matters: VCC keeps the pin simple and GND does
  // not.
  CASE const cases[] = {
      {"idle", [](CDB_ATOM_NODE*, CDB_ATOM_NODE*) {}, true},
      {"enable tied to VCC", [](CDB_ATOM_NODE* pin, CDB_ATOM_NODE*) { NETLIST_BUILDER::in(pin, DB_OUTPUT_ENABLE)->set_vcc(); },
       true},
      {"enable tied to GND", [](CDB_ATOM_NODE* pin, CDB_ATOM_NODE*) { NETLIST_BUILDER::in(pin, DB_OUTPUT_ENABLE)->set_gnd(); },
       false},
      {"input 74", [](CDB_ATOM_NODE* pin, CDB_ATOM_NODE*) { NETLIST_BUILDER::in(pin, DB_IPORT_74)->set_vcc(); }, false},
      {"output 10 drives",
       [](CDB_ATOM_NODE* pin, CDB_ATOM_NODE* cell) {
         NETLIST_BUILDER::connect(NETLIST_BUILDER::out(pin, DB_REG_OUT), NETLIST_BUILDER::in(cell, DB_DATA_A));
       },
       false},
      {"bidirectional", [](CDB_ATOM_NODE* pin, CDB_ATOM_NODE*) { pin->set_bit(CDB_ATOM_BITS_BIDIR); }, false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // A new netlist for each row keeps the pin free of the changes made by earlier rows.
    NETLIST_BUILDER n;
    CDB_ATOM_NODE* pin = n.atom(CDB_ATOM_FREYAMO_IO_ENUM, "pin");
    // Set before the change is applied, since a pin without this bit is never simple and the false
    // rows would then prove nothing. The bidirectional row adds its bit on top of this one.
    pin->set_bit(CDB_ATOM_BITS_OUTPUT);
    c.change(pin, n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "c"));
    EXPECT_EQ(cut_is_simple_zem_style_opin(pin), c.simple);
  }
  NETLIST_BUILDER n;
  // The pin is as idle as the first row's but lacks the output bit, which alone makes the answer
  // false.
  EXPECT_FALSE(cut_is_simple_zem_style_opin(n.atom(CDB_ATOM_FREYAMO_IO_ENUM, "in"))) << "not an output";
}

}  // namespace
