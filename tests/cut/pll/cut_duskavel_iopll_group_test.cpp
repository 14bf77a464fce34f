/*
 * Checks the conversion of generic PLL atoms on one feedback net into a single IOPLL atom. The
 * group's constructor walks the net and keeps one record per output counter, ordered by output
 * clock path; create_nodes, move_parameters and move_ports then build and fill the IOPLL, and the
 * VCO frequency is a step the tests call directly. A first fixture converts whole groups. A second
 * goes step by step from one self-fed PLL and presets the compensation mode, so that a mode left
 * alone can be told from one that was written.
 */
#include "cut_duskavel_iopll_group.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acf_value_list_scope.h"
#include "cal/cal_pll_frequency.h"
#include "cdb/cdb_atom_node.h"
#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "generic_pll_group_fixture.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "msg/msg_system.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "wys/dbs_translator.h"
#include "numbered_name.h"

namespace {

// Makes the base's steps and collected state public for the tests. The two helpers read the
// counter records in list order, so position i in both results describes counter i: the clock path
// it was sorted by and the generic PLL behind it.
class TEST_IOPLL_GROUP : public CUT_DUSKAVEL_IOPLL_GROUP {
 public:
  using CUT_DUSKAVEL_IOPLL_GROUP::create_new_port;
  using CUT_DUSKAVEL_IOPLL_GROUP::create_nodes;
  using CUT_DUSKAVEL_IOPLL_GROUP::CUT_DUSKAVEL_IOPLL_GROUP;
  using CUT_DUSKAVEL_IOPLL_GROUP::m_locked_oterms;
  using CUT_DUSKAVEL_IOPLL_GROUP::m_master_generic_pll_atom_node;
  using CUT_DUSKAVEL_IOPLL_GROUP::m_output_counter_groups;
  using CUT_DUSKAVEL_IOPLL_GROUP::move_parameters;
  using CUT_DUSKAVEL_IOPLL_GROUP::move_ports;
  using CUT_DUSKAVEL_IOPLL_GROUP::set_iopll_vco_clock_frequency;

  std::vector<std::string> counter_names() const {
    std::vector<std::string> names;
    for (CUT_IOPLL_OUTPUT_COUNTER_GROUP const& record : m_output_counter_groups) names.push_back(record.name);
    return names;
  }
  std::vector<CDB_ATOM_NODE*> counter_atoms() const {
    std::vector<CDB_ATOM_NODE*> atoms;
    for (CUT_IOPLL_OUTPUT_COUNTER_GROUP const& record : m_output_counter_groups)
      atoms.push_back(record.generic_pll_atom_node);
    return atoms;
  }
};

using NAMES = std::vector<std::string>;
using ATOMS = GENERIC_PLL_GROUP_FIXTURE::ATOMS;
using B = NETLIST_BUILDER;

class DuskavelIopllGroup : public GENERIC_PLL_GROUP_FIXTURE {
 protected:
  // Sets one parameter of each kind the conversion moves: time, integer, string and flag.
  // Frequency and clock name differ by caller to tell counters apart; phase shift, duty cycle and
  // the global flag are the same for each PLL.
  static void set_counter_parameters(CDB_ATOM_NODE* atom, double megahertz, std::string const& clock_name) {
    CGA_INTERFACE* store = cga_current_interface();
    ASSERT_TRUE(store->set_time_data(atom, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, {megahertz, ACF_TIME_UNIT_MHZ}));
    ASSERT_TRUE(store->set_time_data(atom, CGA_TIME_PHASE_SHIFT, {250, ACF_TIME_UNIT_PS}));
    ASSERT_TRUE(store->set_int_data(atom, CGA_INT_DUTY_CYCLE, 40));
    ASSERT_TRUE(store->set_string_data(atom, CGA_STRING_CLOCK_NAME, clock_name));
    ASSERT_TRUE(store->set_bool_data(atom, CGA_BOOL_CLOCK_NAME_GLOBAL, true));
  }
  static int compensation_mode_of(CDB_ATOM_NODE const* atom) {
    int value = -1;
    EXPECT_TRUE(cga_current_interface()->get_enum_data(atom, CGA_ENUM_COMPENSATION_MODE, &value));
    return value;
  }
};

TEST_F(DuskavelIopllGroup, OnePllBecomesCounterZero) {
  CDB_ATOM_NODE* g = pll("g");
  feed(g, {g});
  CDB_ATOM_ITERM* clock_load = used_outclk(g, "top|g_outclk");
  set_counter_parameters(g, 125, "sys_clk");
  TEST_IOPLL_GROUP group(g);
  // The record's name is the full path of the output clock, not the PLL's name or its clock_name
  // parameter.
  EXPECT_EQ(group.counter_names(), NAMES{"top|g_outclk"});
  EXPECT_EQ(group.counter_atoms(), ATOMS{g});
  CDB_ATOM_NODE* iopll = convert(group);
  ASSERT_NE(iopll, nullptr);
  EXPECT_EQ(iopll->get_atom_type(), CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  CGA_INTERFACE* store = cga_current_interface();
  EXPECT_EQ(time_of(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_0), (CGA_TIME_VALUE{125, ACF_TIME_UNIT_MHZ}));
  EXPECT_EQ(time_of(iopll, CGA_TIME_PHASE_SHIFT_0_2), (CGA_TIME_VALUE{250, ACF_TIME_UNIT_PS}));
  // The locals start at values other than the expected ones, so the checks depend on what the
  // store really returns.
  int duty = 0;
  EXPECT_TRUE(store->get_int_data(iopll, CGA_INT_DUTY_CYCLE_0_2, &duty));
  EXPECT_EQ(duty, 40);
  std::string clock_name;
  EXPECT_TRUE(store->get_string_data(iopll, CGA_STRING_CLOCK_NAME_0, &clock_name));
  EXPECT_EQ(clock_name, "sys_clk");
  bool global = false;
  EXPECT_TRUE(store->get_bool_data(iopll, CGA_BOOL_CLOCK_NAME_GLOBAL_0, &global));
  EXPECT_TRUE(global);
  // The load has moved from the generic PLL to output clock 0 of the IOPLL.
  EXPECT_EQ(source_of(clock_load), iopll->get_output_term_by_type(DB_OPORT_PLL_OUTCLK, 0));
}

TEST_F(DuskavelIopllGroup, TheFeedbackWalkIsTracedAtLevelThree) {
  CDB_ATOM_NODE* g = pll("g");
  feed(g, {g});
  used_outclk(g, "top|g_outclk");
  CFG_TEST_VALUE const modules("debug_msg_modules", "CUT:3");
  msg_reload_debug_settings();
  // The walk runs in the constructor, so building the group is enough to print the trace.
  std::string const out = stdout_of([&] { TEST_IOPLL_GROUP group(g); });
  // Unset and reloaded before the checks, so the trace level does not reach later tests; the scope
  // object above would act too late for this reload.
  cfg_unset_value("debug_msg_modules");
  msg_reload_debug_settings();
  std::string const lines = feedback_walk_trace("CUT_DUSKAVEL_IOPLL_GROUP::CUT_DUSKAVEL_IOPLL_GROUP()...");
  EXPECT_NE(out.find(lines), std::string::npos) << out;
}

TEST_F(DuskavelIopllGroup, TheSevenTiedInputsAreMadeOnVcc) {
  CDB_ATOM_NODE* g = pll("g");
  // No output clock is used here, so the tied inputs do not depend on a counter with a load.
  feed(g, {g});
  TEST_IOPLL_GROUP group(g);
  CDB_ATOM_NODE* iopll = convert(group);
  ASSERT_NE(iopll, nullptr);
  for (DB_INPUT_PORT_TYPE type :
       {DB_IPORT_14262, DB_IPORT_14263, DB_IPORT_14264, DB_IPORT_14274, DB_IPORT_761, DB_IPORT_2231, DB_IPORT_14281}) {
    CDB_ATOM_ITERM const* term = iopll->get_input_term_by_type(type, 0);
    // Stops the test when the term is missing, since the next line dereferences it.
    ASSERT_NE(term, nullptr) << type;
    EXPECT_TRUE(term->is_logical_vcc()) << type;
  }
}

TEST_F(DuskavelIopllGroup, CountersFollowTheByteOrderOfTheOutputClockPaths) {
  CDB_ATOM_NODE* master = pll("m");
  CDB_ATOM_NODE* other = pll("x");
  feed(master, {other, master});  // the other PLL first on the feedback net
  // The names are chosen against the order of the net: the other PLL is met first but has the
  // longer path. As "top|clk" is a prefix of "top|clk_a" it sorts first, and the master becomes
  // counter 0.
  CDB_ATOM_ITERM* other_load = used_outclk(other, "top|clk_a");
  CDB_ATOM_ITERM* master_load = used_outclk(master, "top|clk");
  set_counter_parameters(master, 100, "from_master");
  set_counter_parameters(other, 50, "from_other");
  // The flag is set on the other PLL, while the expected error names the master: one fractional
  // member is enough to report the group under its master's name.
  ASSERT_TRUE(cga_current_interface()->set_bool_data(other, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, true));
  add_settings(
      "PLL_COMPENSATION_MODE = NORMAL -to top|clk\nPLL_COMPENSATION_MODE = LVDS -to top|clk_a\n"
      "PLL_FEEDBACK_OPTION = ON -to top|clk_a\n");
  TEST_IOPLL_GROUP group(master);
  ASSERT_EQ(group.m_master_generic_pll_atom_node, master);
  EXPECT_EQ(group.counter_names(), (NAMES{"top|clk", "top|clk_a"})) << "a prefix comes first";
  CDB_ATOM_NODE* iopll = convert(group);
  // The group still yields an IOPLL, so the fractional error is a message and does not stop the
  // conversion.
  ASSERT_NE(iopll, nullptr);
  EXPECT_EQ(source_of(master_load), iopll->get_output_term_by_type(DB_OPORT_PLL_OUTCLK, 0));
  EXPECT_EQ(source_of(other_load), iopll->get_output_term_by_type(DB_OPORT_PLL_OUTCLK, 1));
  // 50 MHz belongs to the other PLL, so the parameters moved in sorted order just as the output
  // clocks did.
  EXPECT_EQ(time_of(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_1), (CGA_TIME_VALUE{50, ACF_TIME_UNIT_MHZ}));
  // 4 stands for LVDS, the assignment of counter 1, which has replaced the NORMAL of counter 0.
  EXPECT_EQ(compensation_mode_of(iopll), 4) << "the last counter's assignment";
  auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(iopll->get_instance_name(),
                                                                             ACF_VARIABLE_PLL_FEEDBACK_OPTION, true);
  ASSERT_NE(option, nullptr);
  EXPECT_TRUE(option->get_value());
  EXPECT_NE(m_out.find("Error (13206): Generic PLL instance \"" + short_path(master) +
                       "\" is configured as a fractional PLL, but Generic PLLs do not support fractional frequency "
                       "synthesis in \"Duskavel\".  Please update the design"),
            std::string::npos)
      << m_out;
}

TEST_F(DuskavelIopllGroup, WithoutUsedOutputClocksOneUnnamedCounterStandsForTheGroup) {
  CDB_ATOM_NODE* master = pll("m");
  CDB_ATOM_NODE* other = pll("x");
  CDB_ATOM_NODE* buffer = m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "buffer");
  // The clock has a path but no load, so it does not count as used, and the path does not show up
  // as the record's name.
  name_outclk(master, "top|m_clk");
  feed(master, {master, other});
  {
    TEST_IOPLL_GROUP group(master);
    EXPECT_EQ(group.counter_names(), NAMES{""});
    EXPECT_EQ(group.counter_atoms(), ATOMS{other}) << "the last atom of the walk";
  }
  // Rebuilt with a buffer last on the feedback net: it is no generic PLL.
  CDB_ATOM_NODE* again = pll("m2");
  // With the buffer last, the walk ends on an atom that cannot be a counter, and the master takes
  // its place.
  feed(again, {again, buffer});
  TEST_IOPLL_GROUP group(again);
  EXPECT_EQ(group.counter_atoms(), ATOMS{again});
  EXPECT_NE(convert(group), nullptr);
}

TEST_F(DuskavelIopllGroup, ANonPllOnTheFeedbackNetIsPassedOver) {
  CDB_ATOM_NODE* master = pll("m");
  CDB_ATOM_NODE* buffer = m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "buffer");
  // Made before the feed call, so the buffer is the first atom of the walk and the search must
  // continue behind it.
  B::connect(B::out(master, DB_OPORT_PLL_FBOUTCLK), B::in(buffer, DB_IPORT_FBCLK));
  feed(master, {master});
  used_outclk(master, "top|m_clk");
  TEST_IOPLL_GROUP group(master);
  EXPECT_EQ(group.counter_atoms(), ATOMS{master});
}

TEST_F(DuskavelIopllGroup, TenPllsMoveNineCountersOfParametersAndTenOutputClocks) {
  CDB_ATOM_NODE* master = pll("p0");
  ATOMS atoms{master};
  // Starts at 1 because the master is already in the list as p0.
  for (int i = 1; i < 10; ++i) atoms.push_back(pll(numbered("p", i)));
  feed(master, atoms);
  std::vector<CDB_ATOM_ITERM*> loads;
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    // Ten clocks have the single digits 0 to 9, so byte order and number order agree and loads[i]
    // belongs to counter i. With an eleventh, "top|clk10" would sort before "top|clk2".
    loads.push_back(used_outclk(atoms[i], "top|clk" + std::to_string(i)));
    // Frequencies run from 10 to 100 MHz, a different one for each PLL, so a parameter moved to
    // the wrong counter is noticed.
    set_counter_parameters(atoms[i], 10.0 * static_cast<double>(i + 1), numbered("c", i));
  }
  TEST_IOPLL_GROUP group(master);
  CDB_ATOM_NODE* iopll = convert(group);
  ASSERT_NE(iopll, nullptr);
  // Counter 8 is the last whose parameters are moved: 10 * (8 + 1) = 90 MHz.
  EXPECT_EQ(time_of(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_8), (CGA_TIME_VALUE{90, ACF_TIME_UNIT_MHZ}));
  // Unlike the parameters, the output clocks move for all ten counters, index 9 included.
  for (std::size_t i = 0; i < loads.size(); ++i)
    EXPECT_EQ(source_of(loads[i]), iopll->get_output_term_by_type(DB_OPORT_PLL_OUTCLK, static_cast<unsigned short>(i)))
        << i;
  // The limit is checked in the VCO step, which refuses the ten records that moving the ports
  // accepted.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(group.set_iopll_vco_clock_frequency(master, iopll)),
            "The API only support 9 PLL output counters");
}

// A compensation_mode value no assignment maps to.
constexpr int UNMAPPED = 3;

// One self-fed generic PLL with a used output clock, converted step by step.
class DuskavelIopllGroupFeedback : public DuskavelIopllGroup {
 protected:
  DuskavelIopllGroupFeedback() {
    feed(m_generic, {m_generic});
    used_outclk(m_generic, "top|g_clk");
  }
  // Runs the conversion's steps with compensation_mode preset to a value no mapping gives.
  CDB_ATOM_NODE* prepare(std::string const& settings) {
    // The assignment is added before the group is built, so it is in place for whichever step
    // reads it.
    add_settings(settings);
    // Built here and not in the fixture's constructor, because the group walks the net when it is
    // constructed. Tests can thus add members, locked loads or an output buffer first.
    m_group = std::make_unique<TEST_IOPLL_GROUP>(m_generic);
    CDB_ATOM_NODE* iopll = m_group->create_nodes();
    // Has to come between create_nodes, which makes the IOPLL, and move_parameters, which may
    // write the mode. If 3 is still there afterwards, no mapping was applied.
    EXPECT_TRUE(cga_current_interface()->set_enum_data(iopll, CGA_ENUM_COMPENSATION_MODE, UNMAPPED));
    return iopll;
  }
  CDB_ATOM_NODE* convert_with(std::string const& settings) {
    CDB_ATOM_NODE* iopll = prepare(settings);
    // Stops before the VCO step, which its tests call themselves with frequencies of their choice.
    // The captured text is that of the two moving steps.
    m_out = stdout_of([&] {
      m_group->move_parameters();
      m_group->move_ports();
    });
    return iopll;
  }
  // Made before the constructor's body runs, which feeds it and gives it a used output clock.
  CDB_ATOM_NODE* m_generic = pll("g");
  std::unique_ptr<TEST_IOPLL_GROUP> m_group;
};

// One arrangement and its expected result. Input and output are both set or both empty, since the
// test reads the output's value after checking just the input.
struct FEEDBACK_CASE {
  char const* settings;
  // Whether the feedback output drives an output buffer besides the PLL's own feedback input.
  bool to_output_buffer;
  int compensation_mode;
  // Where the feedback input and output go; none when they stay on the generic PLL.
  std::optional<DB_INPUT_PORT_TYPE> input;
  std::optional<DB_OUTPUT_PORT_TYPE> output;
};

class DuskavelIopllFeedbackPorts : public DuskavelIopllGroupFeedback,
                                   public testing::WithParamInterface<FEEDBACK_CASE> {};

TEST_P(DuskavelIopllFeedbackPorts, TheArrangementChoosesTheFeedbackPorts) {
  FEEDBACK_CASE const& c = GetParam();
  // Fetched before the conversion, so that the test can afterwards check whether this very output
  // still drives something.
  CDB_ATOM_OTERM* feedback = m_generic->get_output_term_by_type(DB_OPORT_PLL_FBOUTCLK);
  // The extra load must exist before the group is built and the ports are moved, as it decides
  // between the two DIRECT arrangements.
  if (c.to_output_buffer)
    B::connect(feedback, B::in(m_build.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf"), DB_IPORT_OBUF_DATAIN));
  CDB_ATOM_NODE* iopll = convert_with(c.settings);
  EXPECT_EQ(compensation_mode_of(iopll), c.compensation_mode);
  CDB_ATOM_ITERM const* generic_fbclk = m_generic->get_input_term_by_type(DB_IPORT_FBCLK);
  // The loop has not moved: the generic PLL still feeds itself and neither standard feedback port
  // has been made on the IOPLL.
  if (!c.input) {
    EXPECT_EQ(source_of(generic_fbclk), feedback);
    EXPECT_EQ(iopll->get_input_term_by_type(DB_IPORT_IOPLL_FBCLK), nullptr);
    EXPECT_EQ(iopll->get_output_term_by_type(DB_OPORT_IOPLL_FBOUT), nullptr);
    return;
  }
  CDB_ATOM_OTERM* moved_output = iopll->get_output_term_by_type(*c.output);
  ASSERT_NE(moved_output, nullptr);
  CDB_ATOM_ITERM const* moved_input = iopll->get_input_term_by_type(*c.input);
  ASSERT_NE(moved_input, nullptr);
  // Both ends must move together. An input moved without its output would leave the IOPLL fed back
  // from the old PLL.
  EXPECT_EQ(source_of(moved_input), moved_output) << "the loop closes on the IOPLL";
  EXPECT_FALSE(feedback->has_fanout(CDB_TRAVERSE::FLATTEN));
}

// Without an assignment the mode stays at 3, yet the ports are those of NORMAL and LVDS.
// EXTERNAL_FEEDBACK has a port pair of its own. DIRECT gives mode 0 in both of its cases, and the
// output buffer alone decides whether the feedback moves to the output buffer ports or stays
// behind.
INSTANTIATE_TEST_SUITE_P(
    Arrangements, DuskavelIopllFeedbackPorts,
    testing::Values(FEEDBACK_CASE{"", false, UNMAPPED, DB_IPORT_IOPLL_FBCLK, DB_OPORT_IOPLL_FBOUT},
                    FEEDBACK_CASE{"PLL_COMPENSATION_MODE = NORMAL -to top|g_clk\n", false, 1, DB_IPORT_IOPLL_FBCLK,
                                  DB_OPORT_IOPLL_FBOUT},
                    FEEDBACK_CASE{"PLL_COMPENSATION_MODE = LVDS -to top|g_clk\n", false, 4, DB_IPORT_IOPLL_FBCLK,
                                  DB_OPORT_IOPLL_FBOUT},
                    FEEDBACK_CASE{"PLL_COMPENSATION_MODE = EXTERNAL_FEEDBACK -to top|g_clk\n", false, 6,
                                  DB_IPORT_IOPLL_FBCLK_EXTERNAL, DB_OPORT_IOPLL_FBOUT_EXTERNAL},
                    FEEDBACK_CASE{"PLL_COMPENSATION_MODE = DIRECT -to top|g_clk\n", false, 0, std::nullopt,
                                  std::nullopt},
                    FEEDBACK_CASE{"PLL_COMPENSATION_MODE = DIRECT -to top|g_clk\n", true, 0,
                                  DB_IPORT_IOPLL_FBCLK_OUTPUT_BUFFER, DB_OPORT_IOPLL_FBOUT_OUTPUT_BUFFER}));

TEST_F(DuskavelIopllGroupFeedback, AModeTheSettingsCannotGiveIsAnInternalError) {
  // AUTO is added to the variable's permitted values for this test, so that the assignment can
  // reach move_parameters and its branch for an unknown mode. The scope must last until that call.
  VALUE_LIST_SCOPE const widened(ACF_VARIABLE_PLL_COMPENSATION_MODE, {ACF_ENUM_VALUE_AUTO});
  prepare("PLL_COMPENSATION_MODE = AUTO -to top|g_clk\n");
  // Called directly after prepare, because the error has to be caught around this one step.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group->move_parameters()), "Unsupported PLL compensation mode.");
}

TEST_F(DuskavelIopllGroupFeedback, UnconnectedLockedOutputsGiveOneWarning) {
  CDB_ATOM_NODE* other = pll("x");
  // Adds a second member to the net that already feeds the generic PLL, so there are two open
  // locked outputs to warn about but a single warning is expected.
  feed(m_generic, {other});
  convert_with("");
  std::string const warning = locked_missing_warning(m_generic);
  std::size_t const at = m_out.find(warning);
  EXPECT_NE(at, std::string::npos) << m_out;
  EXPECT_EQ(m_out.find("21300", at + warning.size()), std::string::npos) << "once";
}

TEST_F(DuskavelIopllGroupFeedback, AMembersLockedOutputMovesAndNoWarningFollows) {
  CDB_ATOM_NODE* other = pll("x");
  feed(m_generic, {other});
  // The load is on the added member, so the lock signal must be found beyond the master.
  CDB_ATOM_ITERM* lock_load = load(B::out(other, DB_OPORT_LOCKED));
  CDB_ATOM_NODE* iopll = convert_with("");
  EXPECT_EQ(m_group->m_locked_oterms, std::list<CDB_ATOM_OTERM*>{other->get_output_term_by_type(DB_OPORT_LOCKED)});
  // The load now hangs on the IOPLL's locked output, and with a connected lock the warning has no
  // reason to appear.
  EXPECT_EQ(source_of(lock_load), iopll->get_output_term_by_type(DB_OPORT_IOPLL_LOCKED));
  EXPECT_EQ(m_out.find("21300"), std::string::npos) << m_out;
}

TEST_F(DuskavelIopllGroupFeedback, TheOutputClockMappingIsWrittenAtLevelTwo) {
  // Must be alive during the conversion below; the mapping line is not expected without it.
  CUT_DEBUG_OUTPUT const debug;
  CDB_ATOM_NODE* iopll = convert_with("");
  // For the PLL used here the line reads from "<leaf>~IOPLL|outclk" to "<leaf of the
  // IOPLL>|outclk[0]", where 0 is the counter's index. Names are leaves and not full paths.
  std::string const line = "Debug (CUT): SGATE -> ATOM PLL name mapping: " +
                           m_generic->get_instance_name()->get_short_hpath(HDB_HPATH_FORMAT_LEAF) + "~IOPLL|outclk " +
                           iopll->get_instance_name()->get_short_hpath(HDB_HPATH_FORMAT_LEAF) + "|outclk[0]\n";
  EXPECT_NE(m_out.find(line), std::string::npos) << m_out;
}

TEST_F(DuskavelIopllGroupFeedback, ANewPortIsTiedByItsValue) {
  CDB_ATOM_NODE* iopll = convert_with("");
  // Gives the first case a term that is already in place, so that the case tests reuse while the
  // other two have their ports made.
  CDB_ATOM_ITERM* existing = B::in(iopll, DB_IPORT_14261);
  struct CASE {
    int value;
    DB_INPUT_PORT_TYPE type;
    bool vcc;
  } const cases[] = {{1, DB_IPORT_14261, true}, {0, DB_IPORT_14280, false}, {2, DB_IPORT_IOPLL_REFCLK_IN, false}};
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.value);
    // The call goes through the class and not the group: the function is static and works on the
    // atom it is given.
    TEST_IOPLL_GROUP::create_new_port(iopll, c.type, 0, c.value);
    CDB_ATOM_ITERM const* term = iopll->get_input_term_by_type(c.type);
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(term->is_logical_vcc(), c.vcc);
    EXPECT_EQ(term->is_logical_gnd(), !c.vcc);
    EXPECT_TRUE(term->is_used_as(c.type));
  }
  // The pointer is unchanged, so the first case tied the existing term and did not replace it.
  EXPECT_EQ(iopll->get_input_term_by_type(DB_IPORT_14261), existing) << "the term of the place is used";
}

TEST_F(DuskavelIopllGroupFeedback, TheVcoFrequencyIsTheCalculatorsFirstAnswer) {
  CGA_INTERFACE* store = cga_current_interface();
  ASSERT_TRUE(store->set_time_data(m_generic, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, {100, ACF_TIME_UNIT_MHZ}));
  ASSERT_TRUE(store->set_time_data(m_generic, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, {125, ACF_TIME_UNIT_MHZ}));
  CDB_ATOM_NODE* iopll = convert_with("");
  CGA_TIME_VALUE const unchanged{7, ACF_TIME_UNIT_GHZ};
  // 7 GHz is a marker. It must survive the first call, which has no frequency to write, and be
  // replaced by the second.
  ASSERT_TRUE(store->set_time_data(iopll, CGA_TIME_VCO_FREQUENCY, unchanged));
  // A reference of no whole hertz gives the calculator no VCO frequency.
  ASSERT_TRUE(store->set_time_data(m_generic, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, {100.0000005, ACF_TIME_UNIT_MHZ}));
  // The reference is 100.0000005 MHz, which is 100,000,000.5 Hz and thus no whole number of hertz.
  // The step returns without an error and leaves the parameter as it was.
  m_group->set_iopll_vco_clock_frequency(m_generic, iopll);
  EXPECT_EQ(time_of(iopll, CGA_TIME_VCO_FREQUENCY), unchanged);
  // Set on the generic PLL after the conversion and still effective: the step reads the reference
  // from the master it is passed at the time of the call.
  ASSERT_TRUE(store->set_time_data(m_generic, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, {100, ACF_TIME_UNIT_MHZ}));
  m_group->set_iopll_vco_clock_frequency(m_generic, iopll);
  std::optional<CAL_PLL_VCO_RANGE> const range = cal_pll_vco_range(CAL_PLL_FREQUENCY_FAMILY);
  ASSERT_TRUE(range);
  // Recomputes the expectation from the same two clocks in hertz, the reference and the one
  // output. Their least common multiple is 500 MHz, and the first candidate within the family's
  // range is the one the step must store.
  std::vector<std::int64_t> const candidates =
      cal_pll_vco_candidates(std::vector<std::int64_t>{100'000'000, 125'000'000}, *range);
  ASSERT_FALSE(candidates.empty());
  EXPECT_EQ(BIG_TIME(time_of(iopll, CGA_TIME_VCO_FREQUENCY)), cal_pll_megahertz(candidates.front()));
  // A null master is caught by a check whose condition is the error's text.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group->set_iopll_vco_clock_frequency(nullptr, iopll)),
            "master_generic_pll_atom_node != NULL");
}

// Clocks of a hertz make every hertz of the range a multiple: the lowest is taken at
// once. Clocks whose least common multiple lies beyond the range give no VCO, an error.
TEST_F(DuskavelIopllGroupFeedback, TheVcoSearchIsBoundedAndNoWorkableVcoIsAnError) {
  CGA_INTERFACE* store = cga_current_interface();
  ASSERT_TRUE(store->set_time_data(m_generic, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, {100, ACF_TIME_UNIT_MHZ}));
  ASSERT_TRUE(store->set_time_data(m_generic, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, {125, ACF_TIME_UNIT_MHZ}));
  CDB_ATOM_NODE* iopll = convert_with("");
  // Set after the conversion, so these extreme clocks affect the VCO step alone.
  ASSERT_TRUE(store->set_time_data(m_generic, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, {1, ACF_TIME_UNIT_HZ}));
  ASSERT_TRUE(store->set_time_data(m_generic, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, {1, ACF_TIME_UNIT_HZ}));
  // No output means no error, so the lowest frequency was accepted at the first attempt.
  EXPECT_EQ(stdout_of([&] { m_group->set_iopll_vco_clock_frequency(m_generic, iopll); }), "");
  std::optional<CAL_PLL_VCO_RANGE> const range = cal_pll_vco_range(CAL_PLL_FREQUENCY_FAMILY);
  ASSERT_TRUE(range);
  EXPECT_EQ(BIG_TIME(time_of(iopll, CGA_TIME_VCO_FREQUENCY)), cal_pll_megahertz(range->min_hertz));

  // 1000 and 999 share no factor, so their least common multiple is 999,000 MHz, beyond the
  // family's range, and no candidate is left.
  ASSERT_TRUE(store->set_time_data(m_generic, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, {1000, ACF_TIME_UNIT_MHZ}));
  ASSERT_TRUE(store->set_time_data(m_generic, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, {999, ACF_TIME_UNIT_MHZ}));
  std::string const out = stdout_of([&] { m_group->set_iopll_vco_clock_frequency(m_generic, iopll); });
  // Counted and not just searched for, so that a message repeated for each counter or clock would
  // fail the test.
  EXPECT_EQ(occurrences(out, "Error (15093): Can't implement clock multiplication and clock division parameter values"),
            1)
      << out;
}

}  // namespace
