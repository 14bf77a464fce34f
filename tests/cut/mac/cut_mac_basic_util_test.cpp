// The basic DSP utility over its port tables: register clock parameters by stage, clock
// and clock-enable reads and writes, port widths and fan-out widths, for atoms and
// synthesis gates.
#include <gtest/gtest.h>

#include <functional>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_sgate.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_basic_util_sys.h"
#include "counting_param_writer.h"
#include "internal_error_catcher.h"

namespace {

// Checks a DSP utility whose answers come from port tables that a derived test class fills in. A
// query finds the row of its port, takes the parameter or fixed width there, and reads or writes
// it on the node passed in, an atom or a WYSIWYG gate. Atom writes go through a counting writer
// shared by both utilities of the fixture, so the count shows which calls reached the store. One
// set of clock tables serves clocks or clock enables, depending on the type given at construction.
// Errors are compared as text, so the expected strings must follow the utility's messages exactly.
constexpr WYS_PARAM_TYPE AX_CLOCK_WYS = WYS_PARAM_AX_CLOCK;
constexpr WYS_PARAM_TYPE AX_PIPELINE_WYS = WYS_PARAM_INPUT_PIPELINE_CLOCK;
constexpr WYS_PARAM_TYPE AX_SECOND_PIPELINE_WYS = WYS_PARAM_SECOND_PIPELINE_CLOCK;
constexpr WYS_PARAM_TYPE RESULTA_CLOCK_WYS = WYS_PARAM_OUTPUT_CLOCK;
constexpr WYS_PARAM_TYPE RESULTA_WIDTH_WYS = static_cast<WYS_PARAM_TYPE>(9459);

// Family 52's AX, CLK, RESULTA and CHAINOUT rows, and a BX whose pipeline registers do
// not exist.
class TEST_FAMILY : public CUT_MAC_BASIC_UTIL {
 public:
  // The type decides whether the clock rows below are read as clocks or as clock enables; the rows
  // are the same for both.
  explicit TEST_FAMILY(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod,
                       CUT_MAC_CLK_PARAM_TYPE type = CUT_MAC_CLK_PARAM_TYPE_CLOCK)
      : CUT_MAC_BASIC_UTIL(std::move(param_mod), false) {
    m_clk_param_type = type;
    // Each row holds the gate parameters and then the atom parameters, indexed by stage 0, 1 and
    // 2. BX carries the no-parameter sentinels for stages 1 and 2, which the getters report as an
    // error, while AY has no row at all and yields the sentinels without an error.
    m_iport_to_clk_param_tbl = {
        {DB_IPORT_AX,
         {AX_CLOCK_WYS, AX_PIPELINE_WYS, AX_SECOND_PIPELINE_WYS},
         {CGA_ENUM_AX_CLOCK, CGA_ENUM_INPUT_PIPELINE_CLOCK, CGA_ENUM_SECOND_PIPELINE_CLOCK}},
        {DB_IPORT_BX,
         {AX_CLOCK_WYS, WYS_MAX_PARAM_TYPE, WYS_MAX_PARAM_TYPE},
         {CGA_ENUM_BX_CLOCK, CUT_MAC_NO_CGA_ENUM, CUT_MAC_NO_CGA_ENUM}},
    };
    // A row names a stored parameter or, with CGA_UINT_DATA_MAX, gives a fixed width: AX is read
    // from the atom, while DB_CLOCK is 3 whatever the atom holds.
    m_iport_to_width_param_tbl = {{DB_IPORT_AX, CGA_UINT_AX_WIDTH, 0}, {DB_CLOCK, CGA_UINT_DATA_MAX, 3}};
    m_oport_to_width_param_tbl = {{DB_OPORT_CHAINOUT, CGA_UINT_DATA_MAX, 64}};
    // Gates look output widths up here and atoms in the table above. RESULTA is listed here alone,
    // so it has a width on a gate but is an error on an atom.
    m_oport_to_wys_width_param_tbl = {{DB_OPORT_CHAINOUT, WYS_MAX_PARAM_TYPE, 64},
                                      {DB_OPORT_RESULTA, RESULTA_WIDTH_WYS, 0}};
    // RESULTB has an atom parameter but the sentinel for gates, so a gate lookup can find the row
    // and still fail.
    m_oport_to_clk_param_tbl = {{DB_OPORT_RESULTA, RESULTA_CLOCK_WYS, CGA_ENUM_OUTPUT_CLOCK},
                                {DB_OPORT_RESULTB, WYS_MAX_PARAM_TYPE, CGA_ENUM_OUTPUT_CLOCK}};
  }
};

// The atom, gate, netlist builder and writer come from the base class, which C++ constructs before
// the members, so the writer is ready when the two utilities take it. Its count is the sum of what
// both of them write.
class CutMacBasicUtil : public testing::Test, protected WYVREL_MAC_ATOM_AND_GATE {
 protected:
  TEST_FAMILY util{writer};
  TEST_FAMILY clken_util{writer, CUT_MAC_CLK_PARAM_TYPE_CLKEN};
};

// Runs the atom lookup and the gate lookup over the same cases, since both must accept and reject
// the same port and stage pairs.
TEST_F(CutMacBasicUtil, ClockParametersByStage) {
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    short stage;
    CGA_ENUM_DATA_ENUM cga;
    WYS_PARAM_TYPE wys;
    char const* error;
  } const cases[] = {
      {DB_IPORT_AX, 0, CGA_ENUM_AX_CLOCK, AX_CLOCK_WYS, ""},
      {DB_IPORT_AX, 1, CGA_ENUM_INPUT_PIPELINE_CLOCK, AX_PIPELINE_WYS, ""},
      {DB_IPORT_AX, 2, CGA_ENUM_SECOND_PIPELINE_CLOCK, AX_SECOND_PIPELINE_WYS, ""},
      {DB_IPORT_AX, 3, CUT_MAC_NO_CGA_ENUM, WYS_MAX_PARAM_TYPE, "Invalid stage"},
      {DB_IPORT_AX, -1, CUT_MAC_NO_CGA_ENUM, WYS_MAX_PARAM_TYPE, "stage >= 0"},
      {DB_IPORT_BX, 1, CUT_MAC_NO_CGA_ENUM, WYS_MAX_PARAM_TYPE, "Stage 1 pipeline register doesn't exist"},
      {DB_IPORT_BX, 2, CUT_MAC_NO_CGA_ENUM, WYS_MAX_PARAM_TYPE, "Stage 2 pipeline register doesn't exist"},
      {DB_IPORT_AY, 2, CUT_MAC_NO_CGA_ENUM, WYS_MAX_PARAM_TYPE, ""},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << "port " << c.port << " stage " << c.stage);
    // Both results start as sentinels because a call that raises an error never reaches its
    // assignment.
    CGA_ENUM_DATA_ENUM cga = CUT_MAC_NO_CGA_ENUM;
    WYS_PARAM_TYPE wys = WYS_MAX_PARAM_TYPE;
    EXPECT_EQ(INTERNAL_ERROR_TEXT(cga = util.get_enum_data_for_port_clock(c.port, c.stage)), c.error);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(wys = util.get_clock_wys_param_type_for_port(c.port, c.stage)), c.error);
    // A failed lookup has no result to compare; the AY case goes on, as its missing row returns
    // the sentinels with an empty error text.
    if (*c.error) continue;
    EXPECT_EQ(cga, c.cga);
    EXPECT_EQ(wys, c.wys);
  }
  // The literal ties the lookup to the numeric value of the enumerator, so renumbering the enum
  // fails here even though the comparisons by name still pass.
  EXPECT_EQ(util.get_enum_data_for_port_clock(DB_IPORT_AX, 2), 185) << "second_pipeline_clock";
}

// Output lookups are stricter than input lookups: a port without a row is an error here, not a
// sentinel.
TEST_F(CutMacBasicUtil, OutputClockParameters) {
  EXPECT_EQ(util.get_enum_data_for_port_clock(DB_OPORT_RESULTA), CGA_ENUM_OUTPUT_CLOCK);
  EXPECT_EQ(util.get_clock_wys_param_type_for_port(DB_OPORT_RESULTA), RESULTA_CLOCK_WYS);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_enum_data_for_port_clock(DB_OPORT_CHAINOUT)), "found");
  // Two routes lead to the same error: CHAINOUT has no row, and RESULTB has a row whose gate
  // parameter is the sentinel.
  for (DB_OUTPUT_PORT_TYPE port : {DB_OPORT_CHAINOUT, DB_OPORT_RESULTB})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_clock_wys_param_type_for_port(port)), "wys_type != WYS_MAX_PARAM_TYPE");
}

// The answer for a missing row depends on the kind of node, unclocked for an atom and none for a
// gate, but both turn into the clock value 5.
TEST_F(CutMacBasicUtil, PortsWithoutClockRowReadAsNotClocked) {
  EXPECT_EQ(util.get_input_port_clock(atom, nullptr, DB_IPORT_AY), CDB_MAC_CLK_UNCLOCKED);
  EXPECT_EQ(util.get_input_port_clock(nullptr, gate, DB_IPORT_AY), CDB_MAC_CLK_NONE);
  EXPECT_EQ(util.get_input_port_clock_value(atom, nullptr, DB_IPORT_AY), 5);
  EXPECT_EQ(util.get_input_port_clock_value(nullptr, gate, DB_IPORT_AY), 5);
}

TEST_F(CutMacBasicUtil, ClockValuesAreClockNumbers) {
  EXPECT_EQ(util.get_input_port_clock_value(atom, nullptr, DB_IPORT_AX), 5) << "an unset clock is none";
  ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_INPUT_PIPELINE_CLOCK, CDB_MAC_CLK_2));
  EXPECT_EQ(util.get_input_port_clock(atom, nullptr, DB_IPORT_AX, 1), CDB_MAC_CLK_2);
  EXPECT_EQ(util.get_input_port_clock_value(atom, nullptr, DB_IPORT_AX, 1), 2);
  // The atom's own AX clock is still unset and would give 5, so the 0 below can come only from the
  // gate. The value getter accepts both nodes at once, unlike get_input_port_clock, which demands
  // exactly one.
  ASSERT_TRUE(gate->set_param_int(AX_CLOCK_WYS, CDB_MAC_CLK_0));
  EXPECT_EQ(util.get_input_port_clock_value(atom, gate, DB_IPORT_AX), 0) << "the gate is used, the atom ignored";
  // The gate stores 9 without complaint; it is the conversion to a clock number that rejects it.
  ASSERT_TRUE(gate->set_param_int(AX_CLOCK_WYS, 9));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_input_port_clock_value(nullptr, gate, DB_IPORT_AX)), "Invalid clock");
  ASSERT_TRUE(gate->set_param_int(RESULTA_CLOCK_WYS, CDB_MAC_CLK_3));
  EXPECT_EQ(util.get_output_port_clock(nullptr, gate, DB_OPORT_RESULTA), CDB_MAC_CLK_3);
  ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_OUTPUT_CLOCK, CDB_MAC_CLK_1));
  EXPECT_EQ(util.get_output_port_clock(atom, nullptr, DB_OPORT_RESULTA), CDB_MAC_CLK_1);
}

TEST_F(CutMacBasicUtil, ClockWritesSkipTheStoredValueAndClockEnableWritesDoNot) {
  // This goes straight to the store and past the writer, so the count is still 0 when the same
  // clock is set again below.
  ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_AX_CLOCK, CDB_MAC_CLK_1));
  util.set_input_port_clock(atom, nullptr, DB_IPORT_AX, CDB_MAC_CLK_1);
  EXPECT_EQ(writer->writes, 0);
  // Stage 2 has its own parameter, which is still unset, so this write is not skipped although
  // stage 0 already holds a clock.
  util.set_input_port_clock(atom, nullptr, DB_IPORT_AX, CDB_MAC_CLK_2, 2);
  EXPECT_EQ(writer->writes, 1);
  EXPECT_EQ(util.get_input_port_clock(atom, nullptr, DB_IPORT_AX, 2), CDB_MAC_CLK_2);
  util.set_output_port_clock(atom, nullptr, DB_OPORT_RESULTA, CDB_MAC_CLK_NONE);
  EXPECT_EQ(writer->writes, 1) << "an unset clock reads as none";

  // Clock enables are written without comparing them to the store first, so each of the three
  // enable calls adds one to the single clock write and the count ends at 4.
  clken_util.set_input_port_clock_enable(atom, DB_IPORT_AX, CDB_MAC_CLKEN_NO_REG, 0);
  EXPECT_EQ(writer->writes, 2) << "the stored value is written again";
  clken_util.set_input_port_clock_enable(atom, DB_IPORT_AX, CDB_MAC_CLKEN_2, 1);
  EXPECT_EQ(clken_util.get_input_port_clock_enable(atom, nullptr, DB_IPORT_AX, 1), CDB_MAC_CLKEN_2);
  clken_util.set_output_port_clock_enable(atom, DB_OPORT_RESULTA, CDB_MAC_CLKEN_1);
  EXPECT_EQ(writer->writes, 4);
  EXPECT_EQ(clken_util.get_output_port_clock_enable(atom, nullptr, DB_OPORT_RESULTA), CDB_MAC_CLKEN_1);
}

// As with clocks, a missing row reads differently by node: unregistered for an atom, no register
// for a gate.
TEST_F(CutMacBasicUtil, ClockEnablesWithoutRowAndOnGates) {
  EXPECT_EQ(clken_util.get_input_port_clock_enable(atom, nullptr, DB_IPORT_AY, 0), CDB_MAC_CLKEN_UNREGISTERED);
  EXPECT_EQ(clken_util.get_input_port_clock_enable(nullptr, gate, DB_IPORT_AY, 0), CDB_MAC_CLKEN_NO_REG);
  // The enable is read from the parameter that holds the stage 1 clock in the other utility,
  // because both fill their tables with the same rows.
  ASSERT_TRUE(gate->set_param_int(AX_PIPELINE_WYS, CDB_MAC_CLKEN_1));
  EXPECT_EQ(clken_util.get_input_port_clock_enable(nullptr, gate, DB_IPORT_AX, 1), CDB_MAC_CLKEN_1);
}

// Each utility is asked for the register parameter it was not built for, along with negative
// stages, a null atom and a clock write to a gate.
TEST_F(CutMacBasicUtil, RegisterParameterTypeMustMatchTheQuery) {
  struct CASE {
    // The call is wrapped so that it runs inside INTERNAL_ERROR_TEXT in the loop and not while the
    // table is being built.
    std::function<void()> call;
    char const* error;
  } const cases[] = {
      {[&] { clken_util.get_input_port_clock(atom, nullptr, DB_IPORT_AX, 0); },
       "m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLOCK"},
      {[&] { clken_util.get_output_port_clock(atom, nullptr, DB_OPORT_RESULTA); },
       "m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLOCK"},
      {[&] { clken_util.set_input_port_clock(atom, nullptr, DB_IPORT_AX, CDB_MAC_CLK_1); },
       "Only the CLKENA port can be set in this device family"},
      {[&] { util.set_input_port_clock(nullptr, gate, DB_IPORT_AX, CDB_MAC_CLK_1); }, "Unhandled"},
      {[&] { util.get_input_port_clock_enable(atom, nullptr, DB_IPORT_AX, 0); },
       "(stage >= 0) && (m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLKEN)"},
      {[&] { clken_util.get_input_port_clock_enable(atom, nullptr, DB_IPORT_AX, -1); },
       "(stage >= 0) && (m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLKEN)"},
      {[&] { util.get_output_port_clock_enable(atom, nullptr, DB_OPORT_RESULTA); },
       "m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLKEN"},
      {[&] { util.set_input_port_clock_enable(atom, DB_IPORT_AX, CDB_MAC_CLKEN_1, 0); },
       "(atom_mac != nullptr) && (stage >= 0) && (m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLKEN)"},
      {[&] { clken_util.set_input_port_clock_enable(nullptr, DB_IPORT_AX, CDB_MAC_CLKEN_1, 0); },
       "(atom_mac != nullptr) && (stage >= 0) && (m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLKEN)"},
      {[&] { util.set_output_port_clock_enable(atom, DB_OPORT_RESULTA, CDB_MAC_CLKEN_1); },
       "(atom_mac != nullptr) && (m_clk_param_type == CUT_MAC_CLK_PARAM_TYPE_CLKEN)"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(INTERNAL_ERROR_TEXT(cases[i].call()), cases[i].error) << "case " << i;
  // A rejected call must fail before it reaches the writer.
  EXPECT_EQ(writer->writes, 0);
}

// Exactly one node must be given, and a gate must be a WYSIWYG.
TEST_F(CutMacBasicUtil, NodeRules) {
  CDB_SGATE_NODE* plain = build.add_gate();
  struct CASE {
    CDB_ATOM_NODE* atom;
    CDB_SGATE_NODE* sgate;
    char const* error;
  } const cases[] = {
      {atom, gate, "(atom_mac == nullptr) ^ (sgate_mac == nullptr)"},
      {nullptr, nullptr, "(atom_mac == nullptr) ^ (sgate_mac == nullptr)"},
      {nullptr, plain, "sgate_mac->is_wysiwyg()"},
  };
  // The node check comes before anything else in these getters: with both nodes given, the fan-out
  // query reports the pair and not its missing support for atoms.
  for (CASE const& c : cases) {
    EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_basic_mode(c.atom, c.sgate)), c.error);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_input_port_width(c.atom, c.sgate, DB_IPORT_AX)), c.error);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_input_port_clock(c.atom, c.sgate, DB_IPORT_AX)), c.error);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_output_fanout_width(c.atom, c.sgate, DB_OPORT_RESULTA)), c.error);
  }
}

TEST_F(CutMacBasicUtil, ModeOfAtomsThroughTheWriterAndOfGates) {
  util.set_basic_mode(atom, nullptr, CDB_MAC_MODE_M27X27);
  EXPECT_EQ(writer->writes, 1);
  EXPECT_EQ(util.get_basic_mode(atom, nullptr), CDB_MAC_MODE_M27X27);
  // A gate's mode is set on the gate itself, so the writer's count stays at 1.
  util.set_basic_mode(nullptr, gate, CDB_MAC_MODE_M18X18_FULL);
  EXPECT_EQ(gate->get_param_int(WYS_PARAM_OPERATION_MODE), CDB_MAC_MODE_M18X18_FULL);
  EXPECT_EQ(util.get_basic_mode(nullptr, gate), CDB_MAC_MODE_M18X18_FULL);
  EXPECT_EQ(writer->writes, 1);

  EXPECT_EQ(util.get_mode_sub_location(atom, nullptr), 0u) << "absent";
  // The fixture's atom has no sub location and reads as 0, so the stored value is tried on a
  // second node.
  CDB_ATOM_NODE* with_sub_location = netlist.create_node(CDB_ATOM_DUSKAVEL_MAC_ENUM);
  ASSERT_TRUE(cut_get_cga()->set_uint_data(with_sub_location, CGA_UINT_MODE_SUB_LOCATION, 1u));
  EXPECT_EQ(util.get_mode_sub_location(with_sub_location, nullptr), 1u);
  ASSERT_TRUE(gate->set_param_int(WYS_PARAM_MODE_SUB_LOCATION, 1));
  EXPECT_EQ(util.get_mode_sub_location(nullptr, gate), 1u);
}

TEST_F(CutMacBasicUtil, InputWidths) {
  build.add_iterms(gate, DB_IPORT_AX, 12);
  build.add_iterms(gate, DB_IPORT_AY, 3);
  CDB_SGATE_OTERM* source = build.add_oterm(build.add_wysiwyg(CDB_WYVREL_MAC_ENUM), DB_OPORT_RESULTA, 0);
  // Five of the twelve AX terms get a source. The width is still 12, because a gate's input width
  // is its number of terms, and the three AY terms are not counted in.
  for (int i = 0; i < 5; ++i) build.connect(source, gate->get_iterm_by_type(DB_IPORT_AX, i));
  EXPECT_EQ(util.get_input_port_width(nullptr, gate, DB_IPORT_AX), 12u) << "unconnected terms count";

  // An atom's width is the stored parameter, and an absent one reads as 0 without an error.
  EXPECT_EQ(util.get_input_port_width(atom, nullptr, DB_IPORT_AX), 0u) << "absent";
  EXPECT_TRUE(util.set_input_port_width(atom, nullptr, DB_IPORT_AX, 27));
  EXPECT_EQ(util.get_input_port_width(atom, nullptr, DB_IPORT_AX), 27u);
  EXPECT_EQ(util.get_input_port_width(atom, nullptr, DB_CLOCK), 3u);
  // A fixed width can be read but has no parameter to write, which is an error for atoms.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_input_port_width(atom, nullptr, DB_CLOCK, 2)),
            "Unable to set the CGA_UINT_DATA_ENUM");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_input_port_width(atom, nullptr, DB_IPORT_AY)), "Unhandled ports");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_input_port_width(atom, nullptr, DB_IPORT_AY, 2)), "Unhandled ports");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_input_port_width(nullptr, gate, DB_IPORT_AX, 2)),
            "Not yet supported for sgate input ports");
}

TEST_F(CutMacBasicUtil, OutputWidths) {
  EXPECT_EQ(util.get_output_port_width(atom, nullptr, DB_OPORT_CHAINOUT), 64u);
  EXPECT_EQ(util.get_output_port_width(nullptr, gate, DB_OPORT_CHAINOUT), 64u);
  EXPECT_TRUE(util.set_output_port_width(nullptr, gate, DB_OPORT_RESULTA, 37));
  EXPECT_EQ(util.get_output_port_width(nullptr, gate, DB_OPORT_RESULTA), 37u);
  // For a gate, writing a fixed width returns false and changes nothing, where the same write on
  // an atom below raises an error.
  EXPECT_FALSE(util.set_output_port_width(nullptr, gate, DB_OPORT_CHAINOUT, 44)) << "a fixed width";
  EXPECT_EQ(util.get_output_port_width(nullptr, gate, DB_OPORT_CHAINOUT), 64u);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_output_port_width(atom, nullptr, DB_OPORT_CHAINOUT, 44)),
            "Unable to set the CGA_UINT_DATA_ENUM");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_output_port_width(atom, nullptr, DB_OPORT_RESULTA)), "Unhandled ports");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_output_port_width(nullptr, gate, DB_OPORT_RESULTB)), "Unhandled ports");
}

TEST_F(CutMacBasicUtil, OutputFanoutWidthEndsAtTheLastConnectedTerm) {
  build.add_oterms(gate, DB_OPORT_RESULTA, 36);
  build.add_oterms(gate, DB_OPORT_RESULTB, 36);
  CDB_SGATE_NODE* load = build.add_wysiwyg(CDB_WYVREL_MAC_ENUM);
  // Bits 5 and 6 are left open. The width is the last connected index plus one, 7 + 1 = 8, and not
  // the six connected terms.
  for (int i : {0, 1, 2, 3, 4, 7})
    build.connect(gate->get_oterm_by_type(DB_OPORT_RESULTA, i), build.add_iterm(load, DB_IPORT_AX, i));
  // A connection at RESULTB[20] would make the width 21 if the search did not stay within the port
  // asked for.
  build.connect(gate->get_oterm_by_type(DB_OPORT_RESULTB, 20), build.add_iterm(load, DB_IPORT_AY, 0));
  EXPECT_EQ(util.get_output_fanout_width(nullptr, gate, DB_OPORT_RESULTA), 8u);
}

TEST_F(CutMacBasicUtil, OutputFanoutWidthErrors) {
  build.add_oterms(gate, DB_OPORT_RESULTA, 4);
  // Terms without any connection give 0, while a port with no terms on the gate, such as CHAINOUT
  // below, is an error.
  EXPECT_EQ(util.get_output_fanout_width(nullptr, gate, DB_OPORT_RESULTA), 0u) << "none connected";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_output_fanout_width(nullptr, gate, DB_OPORT_CHAINOUT)),
            "Indicated DB_OUTPUT_PORT_TYPE not found");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_output_fanout_width(atom, nullptr, DB_OPORT_RESULTA)),
            "Not yet supported for atom output ports");
}

TEST_F(CutMacBasicUtil, TablesAreCopiesAndClearsAreNotSupported) {
  std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> clocks = util.get_iport_to_clk_param_tbl();
  ASSERT_EQ(clocks.size(), 2u);
  EXPECT_EQ(clocks[0].cga_clk_param[2], CGA_ENUM_SECOND_PIPELINE_CLOCK);
  // Emptying the returned vector must leave the utility's table at two rows, which shows that the
  // getter hands out a copy.
  clocks.clear();
  EXPECT_EQ(util.get_iport_to_clk_param_tbl().size(), 2u);
  ASSERT_EQ(util.get_iport_to_wdith_param_tbl().size(), 2u);
  EXPECT_EQ(util.get_iport_to_wdith_param_tbl()[1].width, 3u);
  ASSERT_EQ(util.get_oport_to_wdith_param_tbl().size(), 1u);
  EXPECT_EQ(util.get_oport_to_wdith_param_tbl()[0].port, DB_OPORT_CHAINOUT);
  EXPECT_FALSE(util.disabled_clock2());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_clear_type(atom, nullptr, CDB_MAC_CLEAR_TYPE_SCLR)),
            "The DSP on this family do not support this function");
}

}  // namespace
