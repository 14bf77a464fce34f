// Legality rules on a whole atom or one of its parameters, on fixture netlists.
#include <gtest/gtest.h>

#include <string>

#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_legality_impl.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_legality_sys.h"
#include "hdb/big_time.h"
#include "ksym/ksym.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

class WholeAtomRule : public testing::Test {
 protected:
  std::string process(CUT_ATOM_LEGALITY_RULE& rule) {
    return stdout_of([&] { rule.process(&m_legality, m_mac); });
  }

  NETLIST_BUILDER m_n;
  CDB_ATOM_NODE* m_mac = m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
  CUT_ATOM_LEGALITY m_legality{DEV_FAMILY_DUSKAVEL, boost::none};
};

TEST_F(WholeAtomRule, OneConnectedOutputAmongSeveralIsEnough) {
  NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTA);
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTB, 3),
                           NETLIST_BUILDER::in(m_n.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf"), DB_IPORT_OBUF_DATAIN));
  CUT_ATOM_MUST_HAVE_FANOUT_LEGALITY_RULE rule;
  EXPECT_EQ(process(rule), "");
  EXPECT_TRUE(rule.get_evaluate_result());
}

TEST_F(WholeAtomRule, NoConnectedOutputIsTheRulesMessageType) {
  NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTA);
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
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    EXPECT_EQ(legality.is_legal(), c.legal);
  }
  CUT_ATOM_MUST_HAVE_FANOUT_LEGALITY_RULE info(MSG_POST_INFO);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(info.process(&m_legality, m_mac)), "Unexpected message type");
}

TEST_F(WholeAtomRule, NotSupportedAlwaysReportsEvenWithoutPorts) {
  CUT_ATOM_NOT_SUPPORTED_LEGALITY_RULE rule;
  std::string const text = process(rule);
  EXPECT_NE(text.find("Error (129047): Atom \"mac\" of type \"duskavel_mac\" is not supported for Duskavel"),
            std::string::npos)
      << text;
  EXPECT_FALSE(m_legality.is_legal());
}

}  // namespace

namespace {

// A register's reset mode against its power-up level.
TEST(PowerUpRule, ResetModeAgainstPowerUpLevel) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* ddio = n.atom(CDB_ATOM_DUSKAVEL_DDIO_IN_ENUM, "ddio");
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
    ddio->set_powers_up(c.powers_up);
    ASSERT_TRUE(cga_current_interface()->set_enum_data(ddio, CGA_ENUM_ASYNC_MODE, c.mode));
    CUT_ATOM_LEGALITY legality{DEV_FAMILY_DUSKAVEL, boost::none};
    CUT_ATOM_POWER_UP_PARAMETER_LEGALITY_RULE rule(CGA_ENUM_ASYNC_MODE);
    std::string const text = stdout_of([&] { rule.process(&legality, ddio); });
    EXPECT_EQ(legality.is_legal(), c.text == nullptr);
    if (c.text) {
      EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
  }
}

TEST(PowerUpRule, OnlyAResetModeParameter) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_POWER_UP_PARAMETER_LEGALITY_RULE{CGA_ENUM_SERDES_FACTOR}),
            "m_data_enum == CGA_ENUM_ASYNC_MODE || m_data_enum == CGA_ENUM_SYNC_MODE");
}

TEST(BoolParamRule, UnsupportedValueOnlyWhenSet) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* ddio = n.atom(CDB_ATOM_DUSKAVEL_DDIO_IN_ENUM, "ddio");
  CDB_ATOM_NODE* mac = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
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
    EXPECT_EQ(text.empty(), c.legal) << text;
    if (!c.legal) {
      EXPECT_NE(text.find("Atom \"ddio\" of type \"duskavel_ddio_in\" has Boolean parameter \"use_clkn\" set to "
                          "\"TRUE\"."),
                std::string::npos)
          << text;
    }
  }
}

KSYM param(char const* name) { return KSYM::use(ksym_namespace(CGA_PARAM_NAMESPACE), name); }
KSYM value(char const* text) { return KSYM::use(ksym_namespace(CGA_ENUM_DATA_VALUE_NAMESPACE), text); }

TEST(EnumParamRule, OnlyTheRequiredValueOfADynamicAtom) {
  struct CASE {
    char const* set;  // null: the parameter unset
    char const* text;  // null when legal
  } const cases[] = {
      {"TERMINATION_SERIES_OFF", nullptr},
      {"TERMINATION_RT_DIFF",
       "Illegal value \"TERMINATION_RT_DIFF\" set for parameter \"TERMINATION\" on ATOM \"obuf\". The valid value "
       "for this parameter is \"TERMINATION_SERIES_OFF\""},
      {nullptr, "Illegal value \"\" set for parameter \"TERMINATION\""},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.set ? c.set : "unset");
    NETLIST_BUILDER n;
    CDB_ATOM_NODE* atom = n.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf");
    if (c.set) {
      ASSERT_TRUE(atom->as_dynamic()->set_enum_parameter_value(param("TERMINATION"), value(c.set)));
    }
    CUT_ATOM_LEGALITY legality{DEV_FAMILY_DUSKAVEL, boost::none};
    CUT_ATOM_ENUM_DATA_PARAM_RULE rule(param("TERMINATION"), value("TERMINATION_SERIES_OFF"));
    std::string const text = stdout_of([&] { rule.process(&legality, atom); });
    EXPECT_EQ(legality.is_legal(), c.text == nullptr);
    if (c.text) {
      EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
  }
}

TEST(EnumParamRule, OnlyForADynamicAtom) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* pll = n.atom(CDB_ATOM_VELTRONAV_PLL_ENUM, "pll");
  ASSERT_FALSE(pll->is_dynamic());
  CUT_ATOM_LEGALITY legality{DEV_FAMILY_DUSKAVEL, boost::none};
  CUT_ATOM_ENUM_DATA_PARAM_RULE rule(param("TERMINATION"), value("TERMINATION_SERIES_OFF"));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.process(&legality, pll)), "atom->is_dynamic()");
}

// A time rule of 1 ns to 2 ns in nanoseconds, on a delay kept in another unit or in its own.
TEST(TimeParamRule, ValueInTheRulesUnitWithinTheRange) {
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
    SCOPED_TRACE(BIG_TIME(c.stored).to_string());
    NETLIST_BUILDER n;
    CDB_ATOM_NODE* cmu = n.atom(CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM, "cmu");
    ASSERT_TRUE(cga_current_interface()->set_time_data(cmu, CGA_TIME_PLL_REF_BUF_DLY, c.stored));
    CUT_ATOM_LEGALITY legality{DEV_FAMILY_DUSKAVEL, boost::none};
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
  CDB_ATOM_NODE* mac = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
  CUT_ATOM_LEGALITY legality{DEV_FAMILY_DUSKAVEL, boost::none};
  CUT_ATOM_TIME_PARAM_VALUE_LEGALITY_RULE rule(CGA_TIME_PLL_REF_BUF_DLY, ACF_TIME_UNIT_NS,
                                               BIG_TIME(1, ACF_TIME_UNIT_NS), BIG_TIME(2, ACF_TIME_UNIT_NS));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.process(&legality, mac)), "Atom doesn't have specified CGA_TIME_DATA_ENUM");
}

}  // namespace
