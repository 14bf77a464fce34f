// Legality rules on a whole atom or one of its parameters, on fixture netlists.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_legality_impl.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_legality_sys.h"
#include "cut_atom_parameter_submsg_test_entry.h"
#include "dsym/cdb_dsp_enums.h"
#include "hdb/big_time.h"
#include "internal_error_catcher.h"
#include "ksym/ksym.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

// Runs single legality rules on small netlists built in memory and compares what they print, and
// the verdict they leave, with the expected text. A rule's process() takes a CUT_ATOM_LEGALITY,
// which holds the verdict, and the atom to judge; stdout_of captures the messages, and
// INTERNAL_ERROR_TEXT turns an internal error into a string. Table-driven tests make a new
// legality object per case, so each verdict belongs to its own case alone. The later tests call
// the submessage builders through SUBMSG and inspect the returned MSG_POST objects instead of
// printed output.
class WholeAtomRule : public testing::Test {
 protected:
  // Runs the rule on m_mac and returns what it printed, empty when it posted nothing. The verdict
  // stays in m_legality, so a test reads is_legal() only after this call.
  std::string process(CUT_ATOM_LEGALITY_RULE& rule) {
    return stdout_of([&] { rule.process(&m_legality, m_mac); });
  }

  // Must stay declared before m_mac: members are initialised in declaration order, and m_mac is
  // created from this builder.
  NETLIST_BUILDER m_n;
  CDB_ATOM_NODE* m_mac = m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
  CUT_ATOM_LEGALITY m_legality{DEV_FAMILY_DUSKAVEL, boost::none};
};

// One output term exists without a load and another one has a load. The rule must look past the
// first before it decides.
TEST_F(WholeAtomRule, OneConnectedOutputAmongSeveralIsEnough) {
  NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTA);
  // The load hangs on index 3 of the second port, so a search that stopped at the first port or at
  // index 0 would wrongly report the atom.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTB, 3),
                           NETLIST_BUILDER::in(m_n.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf"), DB_IPORT_OBUF_DATAIN));
  CUT_ATOM_MUST_HAVE_FANOUT_LEGALITY_RULE rule;
  EXPECT_EQ(process(rule), "");
  // The rule object keeps its own result besides the verdict in the legality object, so it is
  // checked apart from the empty output.
  EXPECT_TRUE(rule.get_evaluate_result());
}

TEST_F(WholeAtomRule, NoConnectedOutputIsTheRulesMessageType) {
  NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTA);
  // The message type given to the constructor selects both number and consequence: an error posts
  // 129045 and makes the atom illegal, while a warning posts 129046 and leaves it legal.
  struct CASE {
    MSG_POST_TYPE type;
    char const* text;
    bool legal;
  } const cases[] = {
      {MSG_POST_ERROR,
       "Error (129045): The duskavel_mac node \"mac\" has no connected output ports, but it must have at least one.",
       false},
      {MSG_POST_WARNING, "Warning (129046): The duskavel_mac node \"mac\" has no connected output ports.", true},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.type);
    CUT_ATOM_LEGALITY legality{DEV_FAMILY_DUSKAVEL, boost::none};
    CUT_ATOM_MUST_HAVE_FANOUT_LEGALITY_RULE rule(c.type);
    std::string const text = stdout_of([&] { rule.process(&legality, m_mac); });
    // Searched for rather than compared, so other captured text around the message does not
    // matter.
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    EXPECT_EQ(legality.is_legal(), c.legal);
  }
  // The constructor accepts the info type; the refusal comes only when process() has to post a
  // message, which is why just that call is wrapped.
  CUT_ATOM_MUST_HAVE_FANOUT_LEGALITY_RULE info(MSG_POST_INFO);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(info.process(&m_legality, m_mac)), "Unexpected message type");
}

// The fixture atom gets no terms here, so the report depends on nothing but the atom's type and
// the device family.
TEST_F(WholeAtomRule, NotSupportedAlwaysReportsEvenWithoutPorts) {
  CUT_ATOM_NOT_SUPPORTED_LEGALITY_RULE rule;
  std::string const text = process(rule);
  EXPECT_NE(text.find("Error (129047): Atom \"mac\" of type \"duskavel_mac\" is not supported for Duskavel"),
            std::string::npos)
      << text;
  EXPECT_FALSE(m_legality.is_legal());
}

// A register's reset mode against its power-up level.
TEST(PowerUpRule, ResetModeAgainstPowerUpLevel) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* ddio = n.atom(CDB_ATOM_DUSKAVEL_DDIO_IN_ENUM, "ddio");
  // A reset must not take the register to the level opposite to its power-up level. Powering up
  // high therefore allows NONE and PRESET, and powering up low refuses PRESET. For example {true,
  // CLEAR} is illegal and the message offers NONE or PRESET, whereas {false, CLEAR} passes.
  struct CASE {
    bool powers_up;
    CDB_IO_RESET_MODE_ENUM mode;
    char const* text;  // null when legal
  } const cases[] = {
      {true, CDB_IO_RESET_MODE_NONE, nullptr},
      {true, CDB_IO_RESET_MODE_PRESET, nullptr},
      {true, CDB_IO_RESET_MODE_CLEAR,
       "The async_mode parameter of atom \"ddio\", which is a duskavel_ddio_in primitive, must be set to NONE or "
       "PRESET when POWER_UP parameter is set to HIGH"},
      {false, CDB_IO_RESET_MODE_CLEAR, nullptr},
      {false, CDB_IO_RESET_MODE_PRESET,
       "The async_mode parameter of atom \"ddio\", which is a duskavel_ddio_in primitive, must be set to NONE or "
       "CLEAR when POWER_UP parameter is set to LOW"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.powers_up << " " << c.mode);
    // One atom serves all cases, so both the level and the mode are written on every pass; leaving
    // one out would test the value of the case before.
    ddio->set_powers_up(c.powers_up);
    // Fatal on failure, because the rule would otherwise judge a mode other than the one in the
    // table.
    ASSERT_TRUE(cga_current_interface()->set_enum_data(ddio, CGA_ENUM_ASYNC_MODE, c.mode));
    CUT_ATOM_LEGALITY legality{DEV_FAMILY_DUSKAVEL, boost::none};
    CUT_ATOM_POWER_UP_PARAMETER_LEGALITY_RULE rule(CGA_ENUM_ASYNC_MODE);
    std::string const text = stdout_of([&] { rule.process(&legality, ddio); });
    // The null text doubles as the expected verdict, so a case cannot expect a message and a legal
    // atom at once.
    EXPECT_EQ(legality.is_legal(), c.text == nullptr);
    if (c.text) {
      EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
  }
}

TEST(PowerUpRule, OnlyAResetModeParameter) {
  // The constructor itself raises the error, before any atom is involved. The braces matter: with
  // parentheses, a statement of this form would declare a variable called CGA_ENUM_SERDES_FACTOR
  // instead of making a temporary rule.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_POWER_UP_PARAMETER_LEGALITY_RULE{CGA_ENUM_SERDES_FACTOR}),
            "m_data_enum == CGA_ENUM_ASYNC_MODE || m_data_enum == CGA_ENUM_SYNC_MODE");
}

TEST(PowerUpRule, AnAtomWithoutTheResetModeIsAnInternalError) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* mac = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
  CUT_ATOM_LEGALITY legality{DEV_FAMILY_DUSKAVEL, boost::none};
  // CGA_ENUM_SYNC_MODE is one of the two parameters the constructor accepts, so the error below
  // comes from reading it on an atom that cannot supply it, not from the constructor's check.
  CUT_ATOM_POWER_UP_PARAMETER_LEGALITY_RULE rule(CGA_ENUM_SYNC_MODE);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.process(&legality, mac)), "enum_valid");
}

TEST(BoolParamRule, UnsupportedValueOnlyWhenSet) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* ddio = n.atom(CDB_ATOM_DUSKAVEL_DDIO_IN_ENUM, "ddio");
  CDB_ATOM_NODE* mac = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
  // Only ddio gets the parameter. The mac stays without it and supplies the case where there is no
  // value to object to.
  ASSERT_TRUE(cga_current_interface()->set_bool_data(ddio, CGA_BOOL_USE_CLKN, true));
  struct CASE {
    CDB_ATOM_NODE* atom;
    bool unsupported;
    bool legal;
  } const cases[] = {{mac, true, true}, {ddio, false, true}, {ddio, true, false}};
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.atom->get_string_hpath() + (c.unsupported ? " TRUE" : " FALSE"));
    CUT_ATOM_LEGALITY legality{DEV_FAMILY_DUSKAVEL, boost::none};
    CUT_ATOM_BOOL_PARAM_VALUE_NOT_SUPPORTED_LEGALITY_RULE rule(CGA_BOOL_USE_CLKN, c.unsupported);
    std::string const text = stdout_of([&] { rule.process(&legality, c.atom); });
    EXPECT_EQ(legality.is_legal(), c.legal);
    // Checks both directions: a legal atom prints nothing, and an illegal one must print
    // something.
    EXPECT_EQ(text.empty(), c.legal) << text;
    if (!c.legal) {
      EXPECT_NE(text.find("Atom \"ddio\" of type \"duskavel_ddio_in\" has Boolean parameter \"use_clkn\" set to "
                          "\"TRUE\"."),
                std::string::npos)
          << text;
    }
  }
}

// Symbols of parameter names and of enumerated values.
KSYM param(char const* name) { return KSYM::use(ksym_namespace(CGA_PARAM_NAMESPACE), name); }
// Differs from param() only in the namespace. A parameter's name goes through param() and its
// setting through value(), and the two are not interchangeable even for equal text.
KSYM value(char const* text) { return KSYM::use(ksym_namespace(CGA_ENUM_DATA_VALUE_NAMESPACE), text); }

TEST(EnumParamRule, OnlyTheRequiredValueOfADynamicAtom) {
  // An unset parameter is not excused: it is reported like a wrong value, with an empty string in
  // the place of the value. This is the opposite of the Boolean rule above, which lets an atom
  // without a value pass.
  struct CASE {
    char const* set;  // null: the parameter unset
    char const* text;  // null when legal
  } const cases[] = {
      {"TERMINATION_SERIES_OFF", nullptr},
      {"TERMINATION_RT_DIFF",
       "Illegal value \"TERMINATION_RT_DIFF\" set for parameter \"TERMINATION\" on ATOM \"obuf\". The valid value "
       "for this parameter is \"TERMINATION_SERIES_OFF\""},
      {nullptr,
       "Illegal value \"\" set for parameter \"TERMINATION\" on ATOM \"obuf\". The valid value for this parameter "
       "is \"TERMINATION_SERIES_OFF\""},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.set ? c.set : "unset");
    // A new netlist per case keeps a value set by an earlier case from reaching the unset one.
    NETLIST_BUILDER n;
    CDB_ATOM_NODE* atom = n.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf");
    if (c.set) {
      // The value is written through the dynamic view of the atom, by symbol, which is the form
      // the rule is given its parameter in as well.
      ASSERT_TRUE(atom->as_dynamic()->set_enum_parameter_value(param("TERMINATION"), value(c.set)));
    }
    CUT_ATOM_LEGALITY legality{DEV_FAMILY_DUSKAVEL, boost::none};
    CUT_ATOM_ENUM_DATA_PARAM_RULE rule(param("TERMINATION"), value("TERMINATION_SERIES_OFF"));
    std::string const text = stdout_of([&] { rule.process(&legality, atom); });
    EXPECT_EQ(legality.is_legal(), c.text == nullptr);
    if (c.text) {
      // The whole message line: the text and nothing after it.
      std::string const line = "Error (22848): " + std::string(c.text) + "\n";
      EXPECT_NE(text.find(line), std::string::npos) << text;
    }
  }
}

TEST(EnumParamRule, OnlyForADynamicAtom) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* pll = n.atom(CDB_ATOM_VELTRONAV_PLL_ENUM, "pll");
  // Guards the premise: were this atom dynamic, the internal error expected below would have no
  // reason to occur.
  ASSERT_FALSE(pll->is_dynamic());
  CUT_ATOM_LEGALITY legality{DEV_FAMILY_DUSKAVEL, boost::none};
  CUT_ATOM_ENUM_DATA_PARAM_RULE rule(param("TERMINATION"), value("TERMINATION_SERIES_OFF"));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.process(&legality, pll)), "atom->is_dynamic()");
}

// A time rule of 1 ns to 2 ns in nanoseconds, on a delay kept in another unit or in its own.
TEST(TimeParamRule, ValueInTheRulesUnitWithinTheRange) {
  // The stored delay is converted to nanoseconds before the comparison, and both limits count as
  // inside: 1500 ps is 1.5 ns and passes, as do 1 ns and 2000 ps exactly. The last case shows that
  // the unrounded value is compared: 999 ps is 0.999 ns and fails, although two decimals print it
  // as "1.00 ns".
  struct CASE {
    CGA_TIME_VALUE stored;
    char const* text;  // null when legal
  } const cases[] = {
      {{1500, ACF_TIME_UNIT_PS}, nullptr},
      {{1, ACF_TIME_UNIT_NS}, nullptr},
      {{2000, ACF_TIME_UNIT_PS}, nullptr},
      {{2.5, ACF_TIME_UNIT_NS},
       "Atom \"cmu\" of type \"duskavel_cmu_fpll\" has time parameter \"pll_ref_buf_dly\" set to \"2.50 ns\".  The "
       "valid range for this parameter is \"1.00 ns\" to \"2.00 ns\""},
      {{999, ACF_TIME_UNIT_PS}, "set to \"1.00 ns\".  The valid range"},
  };
  for (CASE const& c : cases) {
    // Traces the delay in its stored unit, so a failing case can be told from its neighbours.
    SCOPED_TRACE(BIG_TIME(c.stored).to_string());
    NETLIST_BUILDER n;
    CDB_ATOM_NODE* cmu = n.atom(CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM, "cmu");
    ASSERT_TRUE(cga_current_interface()->set_time_data(cmu, CGA_TIME_PLL_REF_BUF_DLY, c.stored));
    CUT_ATOM_LEGALITY legality{DEV_FAMILY_DUSKAVEL, boost::none};
    // The arguments are the parameter, the unit used in the message, and the lower and upper
    // limits. The unit is given apart from the limits because the stored value may use another
    // one.
    CUT_ATOM_TIME_PARAM_VALUE_LEGALITY_RULE rule(CGA_TIME_PLL_REF_BUF_DLY, ACF_TIME_UNIT_NS,
                                                 BIG_TIME(1, ACF_TIME_UNIT_NS), BIG_TIME(2, ACF_TIME_UNIT_NS));
    std::string const text = stdout_of([&] { rule.process(&legality, cmu); });
    EXPECT_EQ(legality.is_legal(), c.text == nullptr);
    EXPECT_EQ(text.empty(), c.text == nullptr) << text;
    if (c.text) {
      EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
  }
}

TEST(TimeParamRule, AnAtomWithoutTheParameterIsAnInternalError) {
  NETLIST_BUILDER n;
  // A time parameter the atom does not have is an internal error here, not a pass, so this rule
  // may be applied only to atoms that carry the parameter.
  CDB_ATOM_NODE* mac = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
  CUT_ATOM_LEGALITY legality{DEV_FAMILY_DUSKAVEL, boost::none};
  CUT_ATOM_TIME_PARAM_VALUE_LEGALITY_RULE rule(CGA_TIME_PLL_REF_BUF_DLY, ACF_TIME_UNIT_NS,
                                               BIG_TIME(1, ACF_TIME_UNIT_NS), BIG_TIME(2, ACF_TIME_UNIT_NS));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.process(&legality, mac)), "Atom doesn't have specified CGA_TIME_DATA_ENUM");
}


using SUBMSG = CUT_ATOM_PARAMETER_SUBMSG_TEST_ENTRY;
using FLAGS = CUT_ATOM_IPORT_LEGALITY_RULE::FLAGS;

// A register drives bit 0 of a floating-point MAC's AX input, whose clear input is there
// unconnected; the MAC uses its chain input, clocks AX by clock 0 and is in 27x27 mode.
class ParameterSubMsg : public testing::Test {
 protected:
  // Uses EXPECT_TRUE because the fatal gtest assertions cannot be used in a constructor. A failed
  // setting is still reported, but the test body then runs on.
  ParameterSubMsg() {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_ff, DB_REG_OUT), NETLIST_BUILDER::in(m_fp, DB_IPORT_AX));
    // Creates the clear term and leaves it without a source, which the tests need as a state
    // between a driven input and an input with no term at all.
    NETLIST_BUILDER::in(m_fp, DB_IPORT_CLEAR);
    CGA_INTERFACE* const cga = cga_current_interface();
    EXPECT_TRUE(cga->set_bool_data(m_fp, CGA_BOOL_USE_CHAININ, true));
    EXPECT_TRUE(cga->set_enum_data(m_fp, CGA_ENUM_AX_CLOCK, CDB_MAC_CLK_0));
    EXPECT_TRUE(cga->set_enum_data(m_fp, CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M27X27));
  }

  // Declared first, so it is constructed before the netlist and destroyed after it.
  CURRENT_DEVICE m_device{"DUS-D4-F484-C6"};
  NETLIST_BUILDER m_n;
  CDB_ATOM_NODE* m_ff = m_n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "ff");
  CDB_ATOM_NODE* m_fp = m_n.atom(CDB_ATOM_DUSKAVEL_FP_MAC_ENUM, "fp");
};

TEST_F(ParameterSubMsg, SourceAtomTypeOfAnInputBit) {
  // The enumeration's maximum stands for "no source atom", and the lookup returns it instead of
  // raising an error when the term or its source is missing.
  CDB_ATOM_BASIC_TYPE const none = dsym_get_max_cdb_atom_basic_type();
  EXPECT_EQ(SUBMSG::cut_get_source_atom_type(m_fp, DB_IPORT_AX, 0), m_ff->get_basic_type());
  EXPECT_EQ(SUBMSG::cut_get_source_atom_type(m_fp, DB_IPORT_CLEAR, 0), none);  // a term without a source
  EXPECT_EQ(SUBMSG::cut_get_source_atom_type(m_fp, DB_IPORT_AX, 1), none);     // no term
  // A null atom and the port maximum are refused by internal errors, unlike the missing terms
  // above, which are ordinary answers.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(SUBMSG::cut_get_source_atom_type(nullptr, DB_IPORT_AX, 0)), "atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(SUBMSG::cut_get_source_atom_type(m_fp, dsym_get_max_enum<DB_INPUT_PORT_TYPE>(), 0)),
            "port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
}

// Each flag selects its own sentence for the same atom, port and parameter. The texts are compared
// for equality, so spacing and word order count too.
TEST_F(ParameterSubMsg, PortConnectionDueToAParameterByFlag) {
  struct CASE {
    FLAGS flag;
    char const* text;
  } const cases[] = {
      {CUT_ATOM_IPORT_LEGALITY_RULE::MUST_BE_CONNECTED,
       "Compiler expects input port CLR to be connected because the duskavel_fp_mac atom \"fp\" has its use_chainin "
       "parameter is set to \"TRUE\""},
      {CUT_ATOM_IPORT_LEGALITY_RULE::MUST_NOT_BE_DRIVEN,
       "Compiler expects input port CLR to be disconnected because the duskavel_fp_mac atom \"fp\" has its "
       "use_chainin parameter is set to \"TRUE\""},
      {CUT_ATOM_IPORT_LEGALITY_RULE::MUST_NOT_BE_CONSTANT,
       "Compiler expects input port CLR  to be driven by a real signal because the duskavel_fp_mac atom \"fp\" has "
       "its use_chainin parameter is set to \"TRUE\""},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.flag);
    // The builder hands over a new object that the caller owns, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<MSG_POST> const msg(
        SUBMSG::cut_get_iport_connection_due_to_parameter_submsg(m_fp, DB_IPORT_CLEAR, CGA_BOOL_USE_CHAININ, c.flag));
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->get_type(), MSG_POST_INFO);
    EXPECT_EQ(msg->get_msg_text(), c.text);
    EXPECT_TRUE(msg->get_locations().empty());
  }
  // This lower-level builder takes the parameter's name and value as text. ANY_SOURCE_INDEX is a
  // flag it has no sentence for, so it raises an internal error rather than returning null.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(SUBMSG::construct_iport_connection_due_to_parameter_submsg(
                CUT_ATOM_IPORT_LEGALITY_RULE::ANY_SOURCE_INDEX, m_fp, DB_IPORT_CLEAR, "use_chainin", "TRUE")),
            "Dont' know how to construct messge for this condition");
}

// The overload for enumerated parameters prints the setting's own text: CDB_MAC_MODE_M27X27
// appears as "m27x27" where the Boolean overload printed "TRUE".
TEST_F(ParameterSubMsg, PortConnectionDueToAnEnumeratedParameter) {
  std::unique_ptr<MSG_POST> const msg(SUBMSG::cut_get_iport_connection_due_to_parameter_submsg(
      m_fp, DB_IPORT_AX, CGA_ENUM_OPERATION_MODE, CUT_ATOM_IPORT_LEGALITY_RULE::MUST_NOT_BE_DRIVEN));
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->get_msg_text(),
            "Compiler expects input port AX to be disconnected because the duskavel_fp_mac atom \"fp\" has its "
            "operation_mode parameter is set to \"m27x27\"");
  // The atom and the port exist here, so it is the unreadable parameter alone that raises the
  // error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(SUBMSG::cut_get_iport_connection_due_to_parameter_submsg(
                m_fp, DB_IPORT_AX, CGA_ENUM_ASYNC_MODE, CUT_ATOM_IPORT_LEGALITY_RULE::MUST_BE_CONNECTED)),
            "enum_valid");
}

// Null is the builder's answer when there is nothing to describe, so callers must test the result
// before using it. DB_CLOCK serves as the absent port because the fixture never creates that term
// on m_fp.
TEST_F(ParameterSubMsg, NoMessageWithoutTheAtomOrItsPort) {
  FLAGS const flag = CUT_ATOM_IPORT_LEGALITY_RULE::MUST_BE_CONNECTED;
  EXPECT_EQ(SUBMSG::cut_get_iport_connection_due_to_parameter_submsg(nullptr, DB_IPORT_AX, CGA_BOOL_USE_CHAININ, flag),
            nullptr);
  EXPECT_EQ(
      SUBMSG::cut_get_iport_connection_due_to_parameter_submsg(nullptr, DB_IPORT_AX, CGA_ENUM_OPERATION_MODE, flag),
      nullptr);
  EXPECT_EQ(SUBMSG::cut_get_iport_connection_due_to_parameter_submsg(m_fp, DB_CLOCK, CGA_BOOL_USE_CHAININ, flag),
            nullptr);
}

TEST_F(ParameterSubMsg, ParameterIncompatibleWithTheClockMode) {
  std::unique_ptr<MSG_POST> const with_bool(
      SUBMSG::construct_incompatible_cps_parameter_with_clock_src_mode_submsg(m_fp, CGA_ENUM_AX_CLOCK, CGA_BOOL_USE_CHAININ));
  // These builders post a warning, while the port-connection submessages above are of the info
  // type.
  EXPECT_EQ(with_bool->get_type(), MSG_POST_WARNING);
  EXPECT_EQ(with_bool->get_msg_text(),
            "The duskavel_fp_mac atom \"fp\" with ax_clock set to \"0\" must not have the use_chainin parameter set to "
            "\"TRUE\" ");
  EXPECT_TRUE(with_bool->get_locations().empty());
  // The overload is chosen by the type of the last argument: an enumerated parameter is quoted
  // with its current value, here "m27x27".
  std::unique_ptr<MSG_POST> const with_enum(SUBMSG::construct_incompatible_cps_parameter_with_clock_src_mode_submsg(
      m_fp, CGA_ENUM_AX_CLOCK, CGA_ENUM_OPERATION_MODE));
  EXPECT_EQ(with_enum->get_msg_text(),
            "The duskavel_fp_mac atom \"fp\" with ax_clock set to \"0\" must not have the operation_mode parameter "
            "set to \"m27x27\" ");
}

// The reads each builder refuses, in the order it reads.
TEST_F(ParameterSubMsg, RefusedReadsOfTheClockModeBuilders) {
  // The expected text tells which read stopped the builder. With m_ff the clock mode cannot be
  // read, which is "enum_valid" in the Boolean overload and "mode_enum_valid" in the enumerated
  // one. With m_fp the mode is readable, so the enumerated overload gets as far as
  // "param_enum_valid".
  struct CASE {
    CDB_ATOM_NODE* atom;
    CGA_ENUM_DATA_ENUM mode;
    bool enumerated_param;
    char const* text;
  } const cases[] = {
      {nullptr, CGA_ENUM_AX_CLOCK, false, "atom"},
      {nullptr, CGA_ENUM_AX_CLOCK, true, "atom"},
      {m_ff, CGA_ENUM_AX_CLOCK, false, "enum_valid"},
      {m_ff, CGA_ENUM_AX_CLOCK, true, "mode_enum_valid"},
      {m_fp, CGA_ENUM_AX_CLOCK, true, "param_enum_valid"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.text);
    // Both calls are written out because the overload is fixed at compile time by the type of the
    // last argument; a flag in the table can only choose between them.
    std::string const text =
        c.enumerated_param ? INTERNAL_ERROR_TEXT(SUBMSG::construct_incompatible_cps_parameter_with_clock_src_mode_submsg(
                                 c.atom, c.mode, CGA_ENUM_ASYNC_MODE))
                           : INTERNAL_ERROR_TEXT(SUBMSG::construct_incompatible_cps_parameter_with_clock_src_mode_submsg(
                                 c.atom, c.mode, CGA_BOOL_USE_CHAININ));
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
