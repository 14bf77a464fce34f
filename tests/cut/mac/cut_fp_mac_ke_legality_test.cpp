// The Kestramo floating-point DSP rule book on the ports: what each broken rule posts,
// that warnings leave the answer, and that every rule runs whatever the others found.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cfg_test_value.h"
#include "ke_fp_mac_fixture.h"
#include "stdout_capture.h"

namespace {

using ke_fp_mac_fixture::KE_NETLIST;

// The name in the text is fixed, so blocks compared through these helpers must be called "fp". The
// string is also used to build INPUTS_NOT_ALIKE and ACCUMULATOR_NEEDS_OUTPUT during static
// initialization, so it must stay defined above them.
std::string const BLOCK = "DSP block WYSIWYG primitive \"fp\"";

// The mode is given in the lower-case spelling of the message, such as "fp32_mult", not as the
// enum name.
std::string invalid_in_mode(std::string const& port, std::string const& mode) {
  return "Error (16014): " + BLOCK + " has connected port " + port + " which is invalid for \"" + mode +
         "\" operation mode\n";
}
// For the FP32 inputs, which are always expected at 32 bits. The width is the number of connected
// bits, and an open port that the mode needs is reported the same way with 0.
std::string not_full(std::string const& port, int width) {
  return "Error (15896): " + BLOCK + " has incorrect port connection for " + port + "  -- port must be \"32\" width "
         "where \"" + std::to_string(width) + "\" is detected\n";
}
// An open FP16 input gets this text, whereas an open FP32 input is reported by not_full with width
// 0.
std::string must_connect(std::string const& port) {
  return "Error (17856): The " + BLOCK + " requires that the " + port +
         " data ports be connected in the current operation mode. Make sure the specified ports of the specified "
         "WYSIWYG are connected.\n";
}
std::string connected_with(std::string const& port, std::string const& param, std::string const& value) {
  return "Error (17857): Port(s) " + port + " for " + BLOCK + " should not be connected when parameter " + param +
         " is set to \"" + value + "\". Make sure the parameter is set correctly or disconnect the violating port.\n";
}
// The direction decides both the number and the advice: FP32_CHAININ gives 15937, and any other
// name is treated as the output and gives 16012.
std::string invalid_chain(std::string const& port) {
  bool const in = port == "FP32_CHAININ";
  return "Error (" + std::string(in ? "15937" : "16012") + "): " + BLOCK + " has " + port +
         " port with invalid connection. " +
         (in ? "The input to this port must come from another DSP block and fully connected.\n"
             : "The output from this port must reach another DSP block and fully connected. Circular connection is "
               "not allowed\n");
}

// The block builders exist in two forms. The static ones take a netlist, so that a table-driven
// test can give every row a fresh one and still call its block "fp"; the others use the netlist of
// the fixture.
class CutFpMacKeRules : public testing::Test {
 protected:
  // What the rule book prints, with its answer.
  std::string rules_output(CDB_ATOM_NODE const* atom, bool legal) {
    return stdout_of([&] { EXPECT_EQ(util.is_legal(atom), legal); });
  }
  // A block named "fp" of the mode whose result is loaded and whose data inputs are
  // driven at the given widths (0 leaves one unconnected), in the order FP32_ADDER_A,
  // FP32_ADDER_B, FP32_MULT_A, FP32_MULT_B and the four FP16 inputs.
  static CDB_ATOM_NODE* block(KE_NETLIST& netlist, CDB_MAC_MODE_ENUM mode, std::initializer_list<unsigned> widths,
                              bool chain_in = false) {
    CDB_ATOM_NODE* atom = netlist.block("fp", mode, chain_in);
    // The order of this array gives the positions in every width list of the file. For example {0,
    // 0, 32, 32} drives FP32_MULT_A and FP32_MULT_B only.
    DB_INPUT_PORT_TYPE const ports[] = {DB_IPORT_FP32_ADDER_A,    DB_IPORT_FP32_ADDER_B,    DB_IPORT_FP32_MULT_A,
                                        DB_IPORT_FP32_MULT_B,     DB_IPORT_FP16_MULT_TOP_A, DB_IPORT_FP16_MULT_TOP_B,
                                        DB_IPORT_FP16_MULT_BOT_A, DB_IPORT_FP16_MULT_BOT_B};
    // A short list leaves the remaining ports unconnected. The index is not checked, so a list may
    // hold at most eight widths.
    unsigned port = 0;
    for (unsigned width : widths) netlist.drive(atom, ports[port++], width);
    // All 32 result bits are loaded so that the warning about a partly connected FP32_RESULT stays
    // out of the expected output.
    netlist.load(atom, DB_OPORT_FP32_RESULT, 32);
    return atom;
  }
  static CDB_ATOM_NODE* multiplier(KE_NETLIST& netlist) { return block(netlist, CDB_MAC_MODE_FP32_MULT, {0, 0, 32, 32}); }
  CDB_ATOM_NODE* block(CDB_MAC_MODE_ENUM mode, std::initializer_list<unsigned> widths, bool chain_in = false) {
    return block(netlist, mode, widths, chain_in);
  }
  CDB_ATOM_NODE* multiplier() { return multiplier(netlist); }

  CUT_FP_MAC_KE_UTIL util{false};
  KE_NETLIST netlist;
};

TEST_F(CutFpMacKeRules, ACleanMultiplierPassesSilently) {
  CDB_ATOM_NODE* atom = multiplier();
  EXPECT_EQ(rules_output(atom, true), "");
  // The general legality_check entry must agree with is_legal on a clean block, including printing
  // nothing.
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(util.legality_check(atom)); }), "");
}

// The same port can be required, optional or refused depending on the mode. FP32_ADDER_A is
// refused in fp16_sumof2, but leaving it open in FP32_MULT_ADD without chain-in is an error of
// width 0. The FP16 inputs are measured against the fp16_input_width parameter, so 8 bits on one
// of them fails with a different message than a narrow FP32 port.
TEST_F(CutFpMacKeRules, DataInputsOfEachMode) {
  struct CASE {
    CDB_MAC_MODE_ENUM mode;
    std::initializer_list<unsigned> widths;
    std::string output;
  };
  // The FP32_ADD row with {32, 31, 32} breaks two rules on two ports and fixes their order:
  // FP32_ADDER_B before FP32_MULT_A.
  for (CASE const& c : {
           CASE{CDB_MAC_MODE_FP16_SUMOF2, {32, 0, 0, 0, 16, 16, 16, 16},
                invalid_in_mode("FP32_ADDER_A", "fp16_sumof2")},
           CASE{CDB_MAC_MODE_FP32_MULT, {0, 0, 32, 16}, not_full("FP32_MULT_B", 16)},
           CASE{CDB_MAC_MODE_FP32_MULT, {0, 0, 32, 32, 0, 16}, invalid_in_mode("FP16_MULT_TOP_B", "fp32_mult")},
           CASE{CDB_MAC_MODE_FP32_ADD, {32, 32}, ""},
           CASE{CDB_MAC_MODE_FP32_ADD, {32, 31, 32}, not_full("FP32_ADDER_B", 31) +
                                                         invalid_in_mode("FP32_MULT_A", "fp32_add")},
           CASE{CDB_MAC_MODE_FP32_MULT_ADD, {0, 0, 32, 32}, not_full("FP32_ADDER_A", 0)},
           CASE{CDB_MAC_MODE_FP32_VECTOR2, {32, 8, 32, 32}, invalid_in_mode("FP32_ADDER_B", "fp32_vector2")},
           CASE{CDB_MAC_MODE_FP16_VECTOR1, {32, 0, 0, 0, 0, 16, 16, 16}, must_connect("FP16_MULT_TOP_A")},
           CASE{CDB_MAC_MODE_FP16_SUMOF2, {0, 0, 0, 0, 16, 16, 8, 16},
                "Error (17861): The width of port FP16_MULT_BOT_A for " + BLOCK +
                    " should match the value given by the parameter fp16_input_width.\n"},
       }) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    KE_NETLIST own;
    // An empty expected text doubles as the expected verdict. This holds because each text in the
    // table is an error; a row expecting a warning would need a verdict of its own.
    EXPECT_EQ(rules_output(block(own, c.mode, c.widths), c.output.empty()), c.output);
  }
}

// The connected width, the parameter and the format have to agree. 19 bits pass because the
// parameter also says 19 and the format is bfloat16, the one format for which 19 is accepted.
TEST_F(CutFpMacKeRules, Fp16InputsMayHaveAnyWidthTheParameterGives) {
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_FP16_SUMOF2, {0, 0, 0, 0, 19, 19, 19, 19});
  KE_NETLIST::set(atom, CGA_ENUM_FP16_MODE, CDB_MAC_FP_MODE_BFLOAT16);
  EXPECT_TRUE(cut_get_cga()->set_uint_data(atom, CGA_UINT_FP16_INPUT_WIDTH, 19u));
  EXPECT_EQ(rules_output(atom, true), "");
}

// One wiring is judged under both values of use_chainin, with FP32_ADDER_A and FP32_CHAININ both
// connected. When the parameter is true the data port is the intruder; when it is false the data
// port is right and the chain input becomes the error. Exactly one of the two ports may supply the
// operand.
TEST_F(CutFpMacKeRules, WithChainInTheAdderOperandComesFromTheChain) {
  CDB_ATOM_NODE* previous = netlist.block("previous", CDB_MAC_MODE_FP32_MULT_ADD);
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_FP32_MULT_ADD, {32, 0, 32, 32}, true);
  KE_NETLIST::chain(previous, atom);
  EXPECT_EQ(rules_output(atom, false), connected_with("FP32_ADDER_A", "use_chainin", "true"));
  EXPECT_TRUE(cut_get_cga()->set_bool_data(atom, CGA_BOOL_USE_CHAININ, false));
  EXPECT_EQ(rules_output(atom, false), connected_with("FP32_CHAININ", "use_chainin", "false"));
}

// Overflow and underflow flags go with bfloat16 and are refused in extended; the infinite flag
// goes with extended and is refused when the format is none. The zero flag is likewise refused in
// bfloat16.
TEST_F(CutFpMacKeRules, ExceptionFlagsBelongToOneFormat) {
  struct CASE {
    DB_OUTPUT_PORT_TYPE flag;
    CDB_MAC_FP_MODE_ENUM format;
    std::string output;
  };
  for (CASE const& c : {
           CASE{DB_OPORT_FP16_ADDER_OVERFLOW, CDB_MAC_FP_MODE_EXTENDED,
                connected_with("FP16_ADDER_OVERFLOW", "fp16_mode", "extended")},
           CASE{DB_OPORT_FP16_MULT_BOT_UNDERFLOW, CDB_MAC_FP_MODE_BFLOAT16, ""},
           CASE{DB_OPORT_FP16_ADDER_INFINITE, CDB_MAC_FP_MODE_NONE,
                connected_with("FP16_ADDER_INFINITE", "fp16_mode", "none")},
           CASE{DB_OPORT_FP16_MULT_TOP_ZERO, CDB_MAC_FP_MODE_BFLOAT16,
                connected_with("FP16_MULT_TOP_ZERO", "fp16_mode", "bfloat16")},
           CASE{DB_OPORT_FP16_ADDER_INFINITE, CDB_MAC_FP_MODE_EXTENDED, ""},
       }) {
    SCOPED_TRACE(testing::Message() << c.flag << " format " << c.format);
    KE_NETLIST own;
    CDB_ATOM_NODE* atom = block(own, CDB_MAC_MODE_FP16_SUMOF2, {0, 0, 0, 0, 16, 16, 16, 16});
    KE_NETLIST::set(atom, CGA_ENUM_FP16_MODE, c.format);
    // Loading the single flag bit is what makes it count as connected; an unloaded flag breaks no
    // rule in any format.
    own.load(atom, c.flag, 1);
    EXPECT_EQ(rules_output(atom, c.output.empty()), c.output);
  }
}

// Both blocks are built by member initializers. The netlist is a member of the base class, so it
// already exists when they run.
class CutFpMacKeChainRules : public CutFpMacKeRules {
 protected:
  CDB_ATOM_NODE* atom = multiplier();
  // This block is made with use_chainin on, so it is a proper receiver once its chain input is
  // wired.
  CDB_ATOM_NODE* next = netlist.block("next", CDB_MAC_MODE_FP32_MULT_ADD, true);
};

TEST_F(CutFpMacKeChainRules, AFullChainOutToTheNextBlockPasses) {
  KE_NETLIST::chain(atom, next);
  EXPECT_EQ(rules_output(atom, true), "");
}

// A valid chain-out sends each of the 32 bits to the same bit of the chain input of one single
// block. Each row breaks one part of that: the width, the bit order, the single destination, the
// single load per bit, or the kind of port reached.
TEST_F(CutFpMacKeChainRules, ChainOutFaults) {
  struct CASE {
    char const* fault;
    // A plain function pointer takes only lambdas without captures, so everything a row needs is
    // passed in as an argument.
    void (*wire)(KE_NETLIST&, CDB_ATOM_NODE* atom, CDB_ATOM_NODE* next);
    std::string output;
  };
  for (CASE const& c : {
           CASE{"16 bits wide", [](KE_NETLIST&, CDB_ATOM_NODE* atom, CDB_ATOM_NODE* next) {
                  // The numbers are a half-open bit range: 0 to 16 connects bits 0 through 15 and
                  // leaves the upper half open.
                  KE_NETLIST::chain(atom, next, 0, 16);
                }, invalid_chain("FP32_CHAINOUT")},
           CASE{"bits 30 and 31 crossed", [](KE_NETLIST&, CDB_ATOM_NODE* atom, CDB_ATOM_NODE* next) {
                  // Bits 0 through 29 run straight, then 30 goes to 31 and 31 to 30. All 32 bits
                  // are connected and reach the right block, so only a comparison of the indices
                  // can find this fault.
                  KE_NETLIST::chain(atom, next, 0, 30);
                  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(atom, DB_OPORT_CHAINOUT, 30),
                                           NETLIST_BUILDER::in(next, DB_IPORT_CHAININ, 31));
                  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(atom, DB_OPORT_CHAINOUT, 31),
                                           NETLIST_BUILDER::in(next, DB_IPORT_CHAININ, 30));
                }, invalid_chain("FP32_CHAINOUT")},
           CASE{"bit 31 to another block", [](KE_NETLIST& netlist, CDB_ATOM_NODE* atom, CDB_ATOM_NODE* next) {
                  KE_NETLIST::chain(atom, next, 0, 31);
                  // The full width is in use, but the last bit ends in a second block, which makes
                  // the chain invalid although each bit has a single load.
                  KE_NETLIST::chain(atom, netlist.block("other", CDB_MAC_MODE_FP32_MULT_ADD, true), 31, 32);
                }, invalid_chain("FP32_CHAINOUT")},
           CASE{"bit 0 to two blocks", [](KE_NETLIST& netlist, CDB_ATOM_NODE* atom, CDB_ATOM_NODE* next) {
                  KE_NETLIST::chain(atom, next);
                  // Bit 0 now has two loads, so the fan-out rule posts its own error after the
                  // chain error. In the row above two blocks were reached with one load per bit,
                  // and that error did not appear.
                  KE_NETLIST::chain(atom, netlist.block("other", CDB_MAC_MODE_FP32_MULT_ADD, true), 0, 1);
                }, invalid_chain("FP32_CHAINOUT") + "Error (17896): Port FP32_CHAINOUT for " + BLOCK +
                       " must only drive one port. \n"},
           CASE{"bit 0 to a data input", [](KE_NETLIST&, CDB_ATOM_NODE* atom, CDB_ATOM_NODE* next) {
                  // The receiving block is the right one, but bit 0 enters through a data input
                  // instead of the chain input.
                  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(atom, DB_OPORT_CHAINOUT, 0),
                                           NETLIST_BUILDER::in(next, DB_IPORT_FP32_MULT_A, 0));
                  KE_NETLIST::chain(atom, next, 1, 32);
                }, invalid_chain("FP32_CHAINOUT")},
       }) {
    SCOPED_TRACE(c.fault);
    KE_NETLIST own;
    CDB_ATOM_NODE* atom = multiplier(own);
    // The receiver is made in the same fresh netlist as the block under test, and the row then
    // decides how the two are joined.
    c.wire(own, atom, own.block("next", CDB_MAC_MODE_FP32_MULT_ADD, true));
    EXPECT_EQ(rules_output(atom, false), c.output);
  }
}

// The same block is judged three times while its chain input grows from 0 to 16 to 32 bits. The
// first two states give the same error, so a partial chain is no better than none.
TEST_F(CutFpMacKeChainRules, ChainInMustComeFullyFromAChainOut) {
  CDB_ATOM_NODE* previous = netlist.block("previous", CDB_MAC_MODE_FP32_MULT_ADD);
  // The multiplier is turned into a multiply-add block. Its FP32_ADDER_A input may stay open
  // because the operand is taken from the chain.
  KE_NETLIST::set(atom, CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_FP32_MULT_ADD);
  EXPECT_TRUE(cut_get_cga()->set_bool_data(atom, CGA_BOOL_USE_CHAININ, true));
  EXPECT_EQ(rules_output(atom, false), invalid_chain("FP32_CHAININ")) << "unconnected";
  KE_NETLIST::chain(previous, atom, 0, 16);
  EXPECT_EQ(rules_output(atom, false), invalid_chain("FP32_CHAININ")) << "16 bits";
  // This adds bits 16 through 31 to those already wired, which completes the chain.
  KE_NETLIST::chain(previous, atom, 16, 32);
  EXPECT_EQ(rules_output(atom, true), "");
}

// The loaded width is 16 of 32 bits and no chain-out is used. The message is a warning, so the
// verdict remains true although there is output.
TEST_F(CutFpMacKeChainRules, AnUnloadedResultWithoutChainOutOnlyWarns) {
  // The block is built by hand because the shared builder would load all 32 result bits.
  CDB_ATOM_NODE* half = netlist.block("half", CDB_MAC_MODE_FP32_MULT);
  netlist.drive(half, DB_IPORT_FP32_MULT_A, 32);
  netlist.drive(half, DB_IPORT_FP32_MULT_B, 32);
  netlist.load(half, DB_OPORT_FP32_RESULT, 16);
  EXPECT_EQ(rules_output(half, true),
            "Warning (19205): DSP block WYSIWYG primitive \"half\" has incorrect FP32_RESULT port connection -- port "
            "must be 32-bit wide but 16 bits are connected\n");
}

// The port is refused for a plain multiplier and accepted in FP16_SUMOF2_ACC. The second block
// needs more than the mode to pass: an accumulator must have its output register enabled, and a
// used register needs a driven clock.
TEST_F(CutFpMacKeRules, AccumulateIsOnlyForAccumulatingModes) {
  CDB_ATOM_NODE* atom = multiplier();
  netlist.drive(atom, DB_IPORT_ACCUMULATE, 1);
  EXPECT_EQ(rules_output(atom, false),
            "Error (16013): The accumulate port should not be connected for " + BLOCK +
                " in the current operation mode\n");
  KE_NETLIST own;
  CDB_ATOM_NODE* accumulating = block(own, CDB_MAC_MODE_FP16_SUMOF2_ACC, {0, 0, 0, 0, 16, 16, 16, 16});
  own.drive(accumulating, DB_IPORT_ACCUMULATE, 1);
  own.drive(accumulating, DB_CLOCK, 1);
  KE_NETLIST::set(accumulating, CGA_ENUM_OUTPUT_CLKEN, CDB_MAC_CLKEN_0);
  EXPECT_EQ(rules_output(accumulating, true), "");
}

// A constant on the clock is as bad as an open clock, and both give the same text.
TEST_F(CutFpMacKeRules, AUsedRegisterNeedsAClock) {
  CDB_ATOM_NODE* atom = multiplier();
  KE_NETLIST::set(atom, CGA_ENUM_OUTPUT_CLKEN, CDB_MAC_CLKEN_0);
  std::string const error = "Error (19206): " + BLOCK +
                            " has one or more registers using clock \"0\" but port CLK[0] is either not connected "
                            "or driven by VCC or GND.\n";
  EXPECT_EQ(rules_output(atom, false), error) << "unconnected";
  // The last argument selects the constant: false ties the bit to GND, true to VCC.
  KE_NETLIST::tie(atom, DB_CLOCK, 0, false);
  // The enable is grounded as well, which would bring a warning if the clock were driven. The
  // missing clock is reported alone.
  KE_NETLIST::tie(atom, DB_IPORT_8, 0, false);
  EXPECT_EQ(rules_output(atom, false), error) << "tied to GND, so the GND enable is not reported";
}

TEST_F(CutFpMacKeRules, AGroundedEnableOfADrivenClockOnlyWarns) {
  CDB_ATOM_NODE* atom = multiplier();
  // Both operand registers use the same enable. Registering only one of them would break the rule
  // that input registers are used alike.
  KE_NETLIST::set(atom, CGA_ENUM_FP32_MULT_A_CLKEN, CDB_MAC_CLKEN_2);
  KE_NETLIST::set(atom, CGA_ENUM_FP32_MULT_B_CLKEN, CDB_MAC_CLKEN_2);
  // One clock bit is enough even for registers on enable 2, since the clock rule looks at CLK[0].
  netlist.drive(atom, DB_CLOCK, 1);
  netlist.drive(atom, DB_IPORT_8, 2);
  // The two driven enable bits are 0 and 1; bit 2, the one actually used by the registers, gets
  // the ground.
  KE_NETLIST::tie(atom, DB_IPORT_8, 2, false);
  EXPECT_EQ(rules_output(atom, true),
            "Warning (15357): WYSIWYG primitive \"fp\" has clock enable port ENA[2] that is driven by GND\n");
}

// The two clear bits serve different registers: CLR[0] the input and accumulate registers, CLR[1]
// the pipeline and output registers. With none of them enabled, either clear draws a warning if it
// is not GND. A clear held at VCC is an error in itself, while one driven by logic is an error
// here because clear_type is still none.
TEST_F(CutFpMacKeRules, ClearPorts) {
  CDB_ATOM_NODE* atom = multiplier();
  KE_NETLIST::tie(atom, DB_IPORT_CLEAR, 0, true);
  EXPECT_EQ(rules_output(atom, false),
            "Error (19204): WYSIWYG primitive \"fp\" has clear port CLR[0] that is driven by VCC\n"
            "Warning (19189): The CLR[0] port for " + BLOCK +
                " should be GND when none of the accumulate_clken, fp32_adder_a_clken, fp32_adder_b_clken, "
                "fp32_mult_a_clken, fp32_mult_b_clken and fp16_mult_input_clken registers are enabled. Make sure that "
                "the specified registers are enabled or connect the violating port to GND.\n");
  // Grounding CLR[0] settles both of its messages, so the second run shows only what CLR[1]
  // causes.
  KE_NETLIST::tie(atom, DB_IPORT_CLEAR, 0, false);
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(netlist.logic(), DB_OPORT_FP32_RESULT, 1),
                           NETLIST_BUILDER::in(atom, DB_IPORT_CLEAR, 1));
  EXPECT_EQ(rules_output(atom, false),
            "Warning (19189): The CLR[1] port for " + BLOCK +
                " should be GND when none of the pipeline and output registers are enabled. Make sure that the "
                "specified registers are enabled or connect the violating port to GND.\n"
                "Error (16361): " + BLOCK +
                " has clear port \"clr[1]\" connected, but you did not specify the clear type -- parameter "
                "\"clear_type\" set to \"none\". Set the clear_type parameter to either 'aclr' or 'sclr' depending "
                "on your design requirements.\n");
}

// The reverse of the case above, a clear type with no clear to use it, is harmless enough for the
// verdict to stay true.
TEST_F(CutFpMacKeRules, AClearTypeWithoutAClearOnlyWarns) {
  CDB_ATOM_NODE* atom = multiplier();
  KE_NETLIST::set(atom, CGA_ENUM_CLEAR_TYPE, CDB_MAC_CLEAR_TYPE_SCLR);
  EXPECT_EQ(rules_output(atom, true),
            "Warning (19190): " + BLOCK +
                " has clear type not set as none but the clear port is either disconnected or connected to ground.\n");
}

// Only the driven port is reported; the one tied to GND counts as unconnected. The configuration
// key switches the rule off, and the same wiring then passes without output.
TEST_F(CutFpMacKeRules, TestPortsStayUnconnectedUnlessEnabled) {
  CDB_ATOM_NODE* atom = multiplier();
  netlist.drive(atom, DB_IPORT_DFXLFSRENA, 1);
  KE_NETLIST::tie(atom, DB_IPORT_DFXMISRENA, 0, false);
  EXPECT_EQ(rules_output(atom, false),
            "Error (18710): " + BLOCK + " has internal use-only port DFXLFSRENA connected. Please disconnect this port.\n");
  CFG_TEST_VALUE const enabled("cut_enable_mac_dfx_ports", "on");
  EXPECT_EQ(rules_output(atom, true), "");
}

// One block breaks three rules: a refused FP32_ADDER_A, an open FP32_MULT_B and a connected
// accumulate port. Although the utility is built with the don't-post flag, all three come out as
// ordinary numbered errors, in rule order.
TEST_F(CutFpMacKeRules, EveryRuleRunsAndTheDontPostFlagDoesNotSilenceThem) {
  CUT_FP_MAC_KE_UTIL const quiet(true);
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_FP32_MULT, {32, 0, 32});
  netlist.drive(atom, DB_IPORT_ACCUMULATE, 1);
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(quiet.is_legal(atom)); }),
            invalid_in_mode("FP32_ADDER_A", "fp32_mult") + not_full("FP32_MULT_B", 0) +
                "Error (16013): The accumulate port should not be connected for " + BLOCK +
                " in the current operation mode\n");
}


// The register and mode-parameter rules.

std::string refused_register(std::string const& param) {
  return "Error (19300): DSP WYSIWYG primitive \"fp\" has clock setting \"" + param + "\" that is not set to \"none\".\n";
}
std::string refused_parameter(std::string const& param, std::string const& value, std::string const& mode) {
  return "Error (16017): " + BLOCK + " does not support parameter \"" + param + "\" set to \"" + value +
         "\" for operation mode \"" + mode + "\"\n";
}
// The arguments run opposite to the message: the missing register is passed first, but the text
// names the register that needs it first.
std::string needs_register(std::string const& required, std::string const& requiring) {
  return "Error (20225): To use the " + requiring + " register in the " + BLOCK + ", you must enable the " + required +
         " register(s).\n";
}
// The order of the two names matters, as the expected text quotes them in the order in which the
// rule compares them.
std::string must_share(std::string const& first, std::string const& second) {
  return "Error (16015): " + BLOCK + " clock settings for \"" + first + "\" and \"" + second +
         "\" must use the same clock value\n";
}
std::string const INPUTS_NOT_ALIKE = "Error (20081): Ensure that the input registers for all used ports of the " +
                                     BLOCK + " are either enabled or disabled.\n";
// The text says "sp_mult_acc" even when the block under test is in FP32_MULT_ACC.
std::string const ACCUMULATOR_NEEDS_OUTPUT =
    "Error (16362): You set the operation mode set to \"sp_mult_acc\" for " + BLOCK +
    " which requires the output register to be registered. Select a clock source for the output register.\n";

// Width lists in the port order of the block builder: the four FP16 inputs, the two FP32
// multiplier inputs, and those two together with FP32_ADDER_A.
constexpr std::initializer_list<unsigned> FP16_INPUTS = {0, 0, 0, 0, 16, 16, 16, 16};
constexpr std::initializer_list<unsigned> FP32_MULTIPLIER = {0, 0, 32, 32};
constexpr std::initializer_list<unsigned> FP32_VECTOR = {32, 0, 32, 32};

// Rows state only the mode, the widths and the registers in use; the helpers turn each into a
// block with a working clock.
class CutFpMacKeRegisterRules : public CutFpMacKeRules {
 protected:
  struct CASE {
    char const* what;
    CDB_MAC_MODE_ENUM mode;
    std::initializer_list<unsigned> widths;
    // Registers not listed here keep the setting that the fixture gives them, and several rows
    // depend on exactly which ones are missing.
    std::initializer_list<CGA_ENUM_DATA_ENUM> registers;
    std::string output;
    // Turning this on sets the parameter but wires no chain, so such rows also expect the error
    // for an invalid FP32_CHAININ.
    bool chain_in = false;
  };
  // A block whose clock is driven and whose listed registers are used on enable 0.
  static CDB_ATOM_NODE* registered(KE_NETLIST& netlist, CASE const& c) {
    CDB_ATOM_NODE* atom = block(netlist, c.mode, c.widths, c.chain_in);
    // Without a driven clock every row that uses a register would also report the missing CLK[0].
    netlist.drive(atom, DB_CLOCK, 1);
    // All listed registers share enable 0, so no row of these tables trips over the shared-enable
    // rule by itself.
    for (CGA_ENUM_DATA_ENUM param : c.registers) KE_NETLIST::set(atom, param, CDB_MAC_CLKEN_0);
    return atom;
  }
  void check(std::initializer_list<CASE> cases) {
    for (CASE const& c : cases) {
      SCOPED_TRACE(c.what);
      KE_NETLIST own;
      EXPECT_EQ(rules_output(registered(own, c), c.output.empty()), c.output);
    }
  }
};

// Whether a mode admits a register and whether that register has what it needs are separate
// questions. The accumulator pipeline is refused in FP32_VECTOR1 and admitted in FP32_MULT_ACC,
// yet both rows report the missing adder_input_clken. With chain-in the register of FP32_ADDER_A
// is refused, as the operand no longer comes from that port. The last row shows the default set,
// which includes fp32_adder_a_clken but not fp32_mult_b_clken.
TEST_F(CutFpMacKeRegisterRules, EachModeAdmitsItsRegisters) {
  check({
      {"accumulator pipeline outside accumulation", CDB_MAC_MODE_FP32_VECTOR1, FP32_VECTOR,
       {CGA_ENUM_ACCUM_2ND_PIPELINE_CLKEN},
       refused_register("accum_2nd_pipeline_clken") + needs_register("adder_input_clken", "accum_2nd_pipeline_clken")},
      {"accumulator pipeline when accumulating", CDB_MAC_MODE_FP32_MULT_ACC, FP32_MULTIPLIER,
       {CGA_ENUM_ACCUM_2ND_PIPELINE_CLKEN},
       ACCUMULATOR_NEEDS_OUTPUT + needs_register("adder_input_clken", "accum_2nd_pipeline_clken")},
      {"adder operand register with chain-in", CDB_MAC_MODE_FP32_MULT_ADD, FP32_MULTIPLIER,
       {CGA_ENUM_FP32_ADDER_A_CLKEN}, invalid_chain("FP32_CHAININ") + refused_register("fp32_adder_a_clken"), true},
      {"a mode without rows admits the default registers", CDB_MAC_MODE_MODE_0, {32},
       {CGA_ENUM_FP32_ADDER_A_CLKEN, CGA_ENUM_FP32_MULT_B_CLKEN}, refused_register("fp32_mult_b_clken")},
  });
}

// Neither chain is wired, so both rows report the open chain input. Only FP32_ADD also refuses the
// parameter itself, and that second error is the difference being tested.
TEST_F(CutFpMacKeRegisterRules, ChainInOnlyInChainingModes) {
  check({
      {"mode 23", CDB_MAC_MODE_FP32_ADD, {32, 32}, {},
       invalid_chain("FP32_CHAININ") + refused_parameter("use_chainin", "true", "fp32_add"), true},
      {"mode 24", CDB_MAC_MODE_FP32_MULT_ADD, FP32_MULTIPLIER, {}, invalid_chain("FP32_CHAININ"), true},
  });
}

// In the second row both operand registers are enabled, so the missing half of "input and output"
// is the output register. In the third, the mode refuses the register and the dependency rule
// still runs, giving two errors for one setting.
TEST_F(CutFpMacKeRegisterRules, RegistersThatNeedOthers) {
  check({
      {"adder pipeline without adder input", CDB_MAC_MODE_FP16_SUMOF2, FP16_INPUTS, {CGA_ENUM_ADDER_PL_CLKEN},
       needs_register("adder_input_clken", "adder_pl_clken")},
      {"second multiplier pipeline without output in mode 22", CDB_MAC_MODE_FP32_MULT, FP32_MULTIPLIER,
       {CGA_ENUM_FP32_MULT_A_CLKEN, CGA_ENUM_FP32_MULT_B_CLKEN, CGA_ENUM_MULT_2ND_PIPELINE_CLKEN},
       needs_register("input and output", "mult_2nd_pipeline_clken")},
      {"first multiplier pipeline without the second", CDB_MAC_MODE_FP32_ADD, {32, 32}, {CGA_ENUM_MULT_PIPELINE_CLKEN},
       refused_register("mult_pipeline_clken") + needs_register("mult_2nd_pipeline_clken", "mult_pipeline_clken")},
  });
}

// The FP16 input register on enable 0 needs the adder operand register on the same enable. Leaving
// the latter unused counts as a difference, just like enable 1; only enable 0 on both passes.
TEST_F(CutFpMacKeRegisterRules, SharedClockEnables) {
  KE_NETLIST own;
  CDB_ATOM_NODE* atom = registered(own, {"", CDB_MAC_MODE_FP16_VECTOR1, {32, 0, 0, 0, 16, 16, 16, 16},
                                         {CGA_ENUM_FP16_MULT_INPUT_CLKEN}, ""});
  EXPECT_EQ(rules_output(atom, false), must_share("fp32_adder_a_clken", "fp16_mult_input_clken")) << "none differs";
  KE_NETLIST::set(atom, CGA_ENUM_FP32_ADDER_A_CLKEN, CDB_MAC_CLKEN_1);
  EXPECT_EQ(rules_output(atom, false), must_share("fp32_adder_a_clken", "fp16_mult_input_clken")) << "other enable";
  KE_NETLIST::set(atom, CGA_ENUM_FP32_ADDER_A_CLKEN, CDB_MAC_CLKEN_0);
  EXPECT_EQ(rules_output(atom, true), "");
}

// The accumulate register counts among the inputs of an accumulator. In the last row both operands
// and the output are registered, and the block still fails because accumulate_clken is not
// enabled.
TEST_F(CutFpMacKeRegisterRules, InputRegistersAreUsedAlike) {
  check({
      {"one adder operand registered", CDB_MAC_MODE_FP32_ADD, {32, 32}, {CGA_ENUM_FP32_ADDER_A_CLKEN},
       INPUTS_NOT_ALIKE},
      {"both adder operands registered", CDB_MAC_MODE_FP32_ADD, {32, 32},
       {CGA_ENUM_FP32_ADDER_A_CLKEN, CGA_ENUM_FP32_ADDER_B_CLKEN}, ""},
      {"an accumulator whose inputs are registered and whose accumulate is not", CDB_MAC_MODE_FP32_MULT_ACC,
       FP32_MULTIPLIER, {CGA_ENUM_FP32_MULT_A_CLKEN, CGA_ENUM_FP32_MULT_B_CLKEN, CGA_ENUM_OUTPUT_CLKEN},
       INPUTS_NOT_ALIKE},
  });
}

// These are the registers of the failing accumulator above. Tying accumulate to a constant takes
// it out of the comparison, so the remaining input registers agree.
TEST_F(CutFpMacKeRegisterRules, AConstantAccumulateNeedsNoRegister) {
  KE_NETLIST own;
  CDB_ATOM_NODE* atom = registered(own, {"", CDB_MAC_MODE_FP32_MULT_ACC, FP32_MULTIPLIER,
                                         {CGA_ENUM_FP32_MULT_A_CLKEN, CGA_ENUM_FP32_MULT_B_CLKEN, CGA_ENUM_OUTPUT_CLKEN},
                                         ""});
  KE_NETLIST::tie(atom, DB_IPORT_ACCUMULATE, 0, false);
  EXPECT_EQ(rules_output(atom, true), "");
}

// The block walks through three states. With accum_adder_clken on and the four other registers
// enabled, the level3 error appears. Adding mult_2nd_pipeline_clken ends that error but brings in
// a dependency on adder_pl_clken. Enabling that one too leaves nothing to report, with
// accum_adder_clken still on.
TEST_F(CutFpMacKeRegisterRules, TheThirdLevelOfTheFp16Accumulator) {
  std::initializer_list<CGA_ENUM_DATA_ENUM> const level3 = {CGA_ENUM_ACCUM_ADDER_CLKEN, CGA_ENUM_FP16_MULT_INPUT_CLKEN,
                                                            CGA_ENUM_ADDER_INPUT_CLKEN, CGA_ENUM_ACCUMULATE_CLKEN,
                                                            CGA_ENUM_OUTPUT_CLKEN};
  KE_NETLIST own;
  CDB_ATOM_NODE* atom = registered(own, {"", CDB_MAC_MODE_FP16_SUMOF2_ACC, FP16_INPUTS, level3, ""});
  EXPECT_EQ(rules_output(atom, false),
            "Error (23656): To enable the level3 feature in FP16_SUMOF2MULT_ACC in the " + BLOCK +
                ",disable the accum_adder_clken register(s) and enable the accumulate_clken, fp16_mult_input_clken, "
                "adder_input_clken and output_clken registers.\n");
  KE_NETLIST::set(atom, CGA_ENUM_MULT_2ND_PIPELINE_CLKEN, CDB_MAC_CLKEN_0);
  EXPECT_EQ(rules_output(atom, false), needs_register("adder_pl_clken", "mult_2nd_pipeline_clken"));
  KE_NETLIST::set(atom, CGA_ENUM_ADDER_PL_CLKEN, CDB_MAC_CLKEN_0);
  EXPECT_EQ(rules_output(atom, true), "");
}

TEST_F(CutFpMacKeRegisterRules, ModeParameters) {
  // Besides the mode, each row fixes the three parameters under test, so no row relies on a
  // default of the fixture.
  struct PARAMETERS {
    char const* what;
    CDB_MAC_MODE_ENUM mode;
    std::initializer_list<unsigned> widths;
    CDB_MAC_FP_MODE_ENUM format;
    unsigned fp16_width;
    bool fp32_subtract;
    std::string output;
  };
  // Any format other than bfloat16 allows only 16 bits. Under bfloat16 the choice is 16 or 19, and
  // the row with 18 gets the other wording.
  std::string const width_16 = "Error (17865): Parameter(s) fp16_input_width for " + BLOCK +
                               " must be set to 16 when parameter fp16_mode is not set to \"bfloat16\".\n";
  // In the FP16 rows the connected width equals the parameter, for example 18 bits with a
  // parameter of 18. The width-mismatch error therefore stays silent and only the value of the
  // parameter is judged.
  for (PARAMETERS const& c : {
           PARAMETERS{"bfloat16 outside the FP16 modes", CDB_MAC_MODE_FP32_MULT, FP32_MULTIPLIER,
                      CDB_MAC_FP_MODE_BFLOAT16, 16, false, refused_parameter("fp16_mode", "bfloat16", "fp32_mult")},
           PARAMETERS{"19-bit bfloat16 operands", CDB_MAC_MODE_FP16_SUMOF2, {0, 0, 0, 0, 19, 19, 19, 19},
                      CDB_MAC_FP_MODE_BFLOAT16, 19, false, ""},
           PARAMETERS{"19-bit operands in no format", CDB_MAC_MODE_FP16_SUMOF2, {0, 0, 0, 0, 19, 19, 19, 19},
                      CDB_MAC_FP_MODE_NONE, 19, false, width_16},
           PARAMETERS{"18-bit bfloat16 operands", CDB_MAC_MODE_FP16_SUMOF2, {0, 0, 0, 0, 18, 18, 18, 18},
                      CDB_MAC_FP_MODE_BFLOAT16, 18, false,
                      "Error (17865): Parameter(s) fp16_input_width for " + BLOCK +
                          " must be set to 16 or 19 when parameter fp16_mode is set to \"bfloat16\".\n"},
           PARAMETERS{"a subtracting multiplier", CDB_MAC_MODE_FP32_MULT, FP32_MULTIPLIER, CDB_MAC_FP_MODE_NONE, 16,
                      true, refused_parameter("fp32_adder_subtract", "true", "fp32_mult")},
       }) {
    SCOPED_TRACE(c.what);
    KE_NETLIST own;
    CDB_ATOM_NODE* atom = block(own, c.mode, c.widths);
    KE_NETLIST::set(atom, CGA_ENUM_FP16_MODE, c.format);
    EXPECT_TRUE(cut_get_cga()->set_uint_data(atom, CGA_UINT_FP16_INPUT_WIDTH, c.fp16_width));
    // The value is written in every row, including false, and matters only in the last one, where
    // a mode without an adder refuses to subtract.
    EXPECT_TRUE(cut_get_cga()->set_bool_data(atom, CGA_BOOL_FP32_ADDER_SUBTRACT, c.fp32_subtract));
    EXPECT_EQ(rules_output(atom, c.output.empty()), c.output);
  }
}

}  // namespace
