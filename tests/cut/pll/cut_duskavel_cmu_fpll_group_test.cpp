/*
 * Checks the conversion of generic PLL atoms that share one feedback net into a single CMU fPLL
 * atom fed through a reference clock select atom. The group's constructor walks the feedback net
 * and picks the output counters; later steps create the atoms, move parameters and ports, connect
 * the two atoms and write the calculated settings. The first fixture mostly runs the conversion as
 * a whole, while the settings fixture runs the early steps itself and leaves set_parameters to the
 * test. Two scope classes swap process-wide state, the calculator's answerer and the current
 * store, and put the former one back when they end.
 */
#include "cut_duskavel_cmu_fpll_group.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cal/cal_call_counts.h"
#include "cal/cal_pll_calculator.h"
#include "cal/cal_pll_frequency.h"
#include "cdb/cdb_atom_node.h"
#include "cfg_test_value.h"
#include "delegating_store.h"
#include "generic_pll_group_fixture.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "msg/msg_system.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace {

// The using-declarations make these base members public here, so a test can run one conversion
// step and read the counters and locked outputs the group has collected. The constructors are
// inherited as well, so building this object already performs the base's feedback walk.
class TEST_CMU_FPLL_GROUP : public CUT_DUSKAVEL_CMU_FPLL_GROUP {
 public:
  using CUT_DUSKAVEL_CMU_FPLL_GROUP::connect_ports;
  using CUT_DUSKAVEL_CMU_FPLL_GROUP::create_nodes;
  using CUT_DUSKAVEL_CMU_FPLL_GROUP::CUT_DUSKAVEL_CMU_FPLL_GROUP;
  using CUT_DUSKAVEL_CMU_FPLL_GROUP::m_locked_oterms;
  using CUT_DUSKAVEL_CMU_FPLL_GROUP::m_output_counters;
  using CUT_DUSKAVEL_CMU_FPLL_GROUP::move_parameters;
  using CUT_DUSKAVEL_CMU_FPLL_GROUP::move_ports;
  using CUT_DUSKAVEL_CMU_FPLL_GROUP::set_parameters;

  // Looks up the group's first atom of the select type. The atom comes from create_nodes, so call
  // this after that step or after a full conversion.
  CDB_ATOM_NODE* select_atom() const { return get_family_atom_node(CDB_ATOM_DUSKAVEL_CMU_FPLL_REFCLK_SELECT_ENUM, 0); }
};

using ATOMS = GENERIC_PLL_GROUP_FIXTURE::ATOMS;
using B = NETLIST_BUILDER;

// Installs a register calculator answer for the test's life.
class ANSWERER_SCOPE {
 public:
  // Installing the new answerer hands back the one it replaces, which is kept for the destructor.
  // Scopes must therefore end in the reverse order of their start, as local variables do.
  explicit ANSWERER_SCOPE(CAL_PLL_ANSWERER answerer) : m_previous(cal_pll_set_answerer(std::move(answerer))) {}
  ~ANSWERER_SCOPE() { cal_pll_set_answerer(std::move(m_previous)); }
  ANSWERER_SCOPE(ANSWERER_SCOPE const&) = delete;
  ANSWERER_SCOPE& operator=(ANSWERER_SCOPE const&) = delete;

 private:
  CAL_PLL_ANSWERER m_previous;
};

// Answers the values for the rows of the settings named, the rules' for the others.
CAL_PLL_ANSWERER answers(std::vector<std::pair<std::string, std::vector<int>>> by_setting) {
  // The returned function owns the table, because the pairs are moved into its capture; the
  // caller's vector need not outlive this call. The atom argument is ignored, so an answer depends
  // on the row's setting name alone.
  return [by_setting = std::move(by_setting)](CAL_PLL_SETTING const& row,
                                              CDB_ATOM_NODE const*) -> std::optional<std::vector<int>> {
    // The first pair with the row's name wins, so a later duplicate has no effect. With
    // {"pll_clkin_0_src", {2, 5}} in the table, the row of that name gets {2, 5}.
    for (auto const& [setting, values] : by_setting)
      if (setting == row.setting) return values;
    // An empty optional means no answer from here and leaves the row to the rules; an empty vector
    // would instead be an answer without values.
    return std::nullopt;
  };
}

// Records the writes ("<kind> <id>") and refuses the one of the kind and id given.
class RECORDING_STORE : public DELEGATING_STORE {
 public:
  // Makes this object the current store from here to its destruction, so it must be a named local
  // that spans the calls under test. With the default empty text nothing is refused, since a
  // recorded write has a kind, a space and a number.
  explicit RECORDING_STORE(std::string refused = "") : m_refused(std::move(refused)), m_previous(cga_set_current_interface(this)) {}
  ~RECORDING_STORE() override { cga_set_current_interface(m_previous); }
  RECORDING_STORE(RECORDING_STORE const&) = delete;
  RECORDING_STORE& operator=(RECORDING_STORE const&) = delete;

  // The four setters share one pattern: record first, then forward. When record refuses, the &&
  // skips the forwarding, so the atom keeps its old value and the caller sees the false of a
  // failed write.
  bool set_bool_data(CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM id, bool const& value) override {
    return record("bool", id) && DELEGATING_STORE::set_bool_data(atom, id, value);
  }
  bool set_int_data(CDB_ATOM_NODE* atom, CGA_INT_DATA_ENUM id, int const& value) override {
    return record("int", id) && DELEGATING_STORE::set_int_data(atom, id, value);
  }
  bool set_time_data(CDB_ATOM_NODE* atom, CGA_TIME_DATA_ENUM id, CGA_TIME_VALUE const& value) override {
    return record("time", id) && DELEGATING_STORE::set_time_data(atom, id, value);
  }
  bool set_enum_data(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) override {
    return record("enum", id) && DELEGATING_STORE::set_enum_data(atom, id, value);
  }

  std::vector<std::string> writes;

 private:
  bool record(char const* kind, int id) {
    std::string const write = std::string(kind) + " " + std::to_string(id);
    // The refusal comes before the push, so the list holds the writes let through and its size
    // tells how many came before the refused one.
    if (write == m_refused) return false;
    writes.push_back(write);
    return true;
  }
  std::string m_refused;
  CGA_INTERFACE* m_previous;
};

// Gives the same words that RECORDING_STORE puts in front of an id, so that text built from a
// table row can be compared with a recorded write. A kind without a case of its own counts as an
// enum.
std::string kind_name(CGA_KIND kind) {
  switch (kind) {
    case CGA_KIND_BOOL: return "bool";
    case CGA_KIND_INT: return "int";
    case CGA_KIND_TIME: return "time";
    default: return "enum";
  }
}

class DuskavelCmuFpllGroup : public GENERIC_PLL_GROUP_FIXTURE {
 protected:
  // Used generic PLLs p0 (the master) to p<count - 1> on the master's feedback output,
  // with their output clocks' loads.
  ATOMS used_plls(int count, std::vector<CDB_ATOM_ITERM*>* loads) {
    ATOMS atoms;
    for (int i = 0; i < count; ++i) atoms.push_back(pll(numbered("p", i)));
    feed(atoms.front(), atoms);
    // Appends without clearing, so a caller that reuses the vector must empty it first. Entry i is
    // then the load of PLL p<i>, whose clock path is top|clk<i>.
    for (std::size_t i = 0; i < atoms.size(); ++i) loads->push_back(used_outclk(atoms[i], "top|clk" + std::to_string(i)));
    return atoms;
  }
  static void set_time(CDB_ATOM_NODE* atom, CGA_TIME_DATA_ENUM id, double amount, int unit) {
    // A failed ASSERT leaves just this helper, not the test that called it. The failure is still
    // recorded, and the test goes on with the parameter unset.
    ASSERT_TRUE(cga_current_interface()->set_time_data(atom, id, {amount, unit}));
  }
  // Frequency and duty cycle vary by caller so that a moved value can be traced to its PLL; the
  // phase shift is 250 ps for each of them.
  static void set_counter_parameters(CDB_ATOM_NODE* atom, double megahertz, int duty) {
    set_time(atom, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, megahertz, ACF_TIME_UNIT_MHZ);
    set_time(atom, CGA_TIME_PHASE_SHIFT, 250, ACF_TIME_UNIT_PS);
    ASSERT_TRUE(cga_current_interface()->set_int_data(atom, CGA_INT_DUTY_CYCLE, duty));
  }
  static int int_of(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM id) {
    // Starts at -1 so that a failed read, which is reported but does not stop the test, does not
    // return an indeterminate value.
    int value = -1;
    EXPECT_TRUE(cga_current_interface()->get_int_data(atom, id, &value));
    return value;
  }
  static int enum_of(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id) {
    int value = -1;
    EXPECT_TRUE(cga_current_interface()->get_enum_data(atom, id, &value));
    return value;
  }
};

TEST_F(DuskavelCmuFpllGroup, OnePllBecomesCounterZeroBehindTheSelectAtom) {
  CDB_ATOM_NODE* g = pll("g");
  feed(g, {g});
  CDB_ATOM_ITERM* clock_load = used_outclk(g, "top|g_outclk");
  // The reference comes from a real driver, so that the test can follow the net after the
  // conversion: from this pin to the select atom, and from there to the CMU fPLL.
  CDB_ATOM_OTERM* refclk = B::out(m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "refclk_pin"), DB_OPORT_PLL_OUTCLK);
  B::connect(refclk, B::in(g, DB_IPORT_PLL_REFCLK));
  set_counter_parameters(g, 125, 40);
  TEST_CMU_FPLL_GROUP group(g);
  EXPECT_EQ(group.m_output_counters, ATOMS{g});
  CDB_ATOM_NODE* cmu = convert(group);
  ASSERT_NE(cmu, nullptr);
  EXPECT_EQ(cmu->get_atom_type(), CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM);
  EXPECT_EQ(time_of(cmu, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_0), (CGA_TIME_VALUE{125, ACF_TIME_UNIT_MHZ}));
  EXPECT_EQ(time_of(cmu, CGA_TIME_PHASE_SHIFT_0_2), (CGA_TIME_VALUE{250, ACF_TIME_UNIT_PS}));
  EXPECT_EQ(int_of(cmu, CGA_INT_DUTY_CYCLE_0_2), 40);
  EXPECT_EQ(source_of(clock_load), cmu->get_output_term_by_type(DB_OPORT_PLL_OUTCLK, 0));
  CDB_ATOM_NODE* select = group.select_atom();
  ASSERT_NE(select, nullptr);
  // The select atom must sit between the pin and the PLL. This line checks the PLL's side of it
  // and the last line the pin's side; a PLL still wired straight to the pin would fail here.
  EXPECT_EQ(source_of(cmu->get_input_term_by_type(DB_IPORT_PLL_REFCLK)),
            select->get_output_term_by_type(DB_OPORT_PLL_OUTCLK));
  EXPECT_EQ(source_of(select->get_input_term_by_type(DB_IPORT_PLL_REFCLK)), refclk);
}

TEST_F(DuskavelCmuFpllGroup, CountersFollowTheFanoutOrderAndTheThirdGivesTheAssignments) {
  CDB_ATOM_NODE* master = pll("m");
  CDB_ATOM_NODE* x = pll("x");
  CDB_ATOM_NODE* y = pll("y");
  // The master is deliberately second on the feedback net. If the group put its master first, or
  // sorted by name, the counters would come out as m, x, y instead of x, m, y.
  feed(master, {x, master, y});
  // Listed in the expected counter order, so the index in this vector is also the index of the
  // output clock on the new atom.
  std::vector<CDB_ATOM_ITERM*> const loads{used_outclk(x, "top|clk_x"), used_outclk(master, "top|clk_m"),
                                           used_outclk(y, "top|clk_y")};
  set_counter_parameters(x, 50, 30);
  set_counter_parameters(master, 100, 40);
  set_counter_parameters(y, 25, 60);
  // Counters 0 and 2 carry different compensation modes and counter 1 has none. LVDS on the result
  // shows that the assignment of counter 2, the last one, is the one that stays.
  add_settings(
      "PLL_COMPENSATION_MODE = NORMAL -to top|clk_x\nPLL_COMPENSATION_MODE = LVDS -to top|clk_y\n"
      "PLL_FEEDBACK_OPTION = ON -to top|clk_y\n");
  TEST_CMU_FPLL_GROUP group(master);
  EXPECT_EQ(group.m_output_counters, (ATOMS{x, master, y}));
  CDB_ATOM_NODE* cmu = convert(group);
  ASSERT_NE(cmu, nullptr);
  for (std::size_t i = 0; i < loads.size(); ++i)
    EXPECT_EQ(source_of(loads[i]), cmu->get_output_term_by_type(DB_OPORT_PLL_OUTCLK, static_cast<unsigned short>(i)))
        << i;
  // Index 2 belongs to y with 25 MHz, and index 1 in the next check to the master with a duty
  // cycle of 40. The parameters thus follow the same order as the clocks.
  EXPECT_EQ(time_of(cmu, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_2), (CGA_TIME_VALUE{25, ACF_TIME_UNIT_MHZ}));
  EXPECT_EQ(int_of(cmu, CGA_INT_DUTY_CYCLE_1_2), 40);
  auto const* mode = HDB_DERIVED_OPTION<ACF_VALUE_ENUM>::get_single_option(cmu->get_instance_name(),
                                                                           ACF_VARIABLE_PLL_COMPENSATION_MODE, true);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->get_value(), ACF_ENUM_VALUE_LVDS);
  auto const* feedback = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(cmu->get_instance_name(),
                                                                               ACF_VARIABLE_PLL_FEEDBACK_OPTION, true);
  ASSERT_NE(feedback, nullptr);
  EXPECT_TRUE(feedback->get_value());
}

TEST_F(DuskavelCmuFpllGroup, ANonPllOnTheFeedbackNetIsPassedOver) {
  CDB_ATOM_NODE* master = pll("m");
  CDB_ATOM_NODE* buffer = m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "buffer");
  // Connected before the feed call, so the walk meets the buffer first and has to go on past it to
  // find the master.
  B::connect(B::out(master, DB_OPORT_PLL_FBOUTCLK), B::in(buffer, DB_IPORT_FBCLK));
  // The buffer gets a used output clock too, so it is its atom type that keeps it out of the
  // counters and not the lack of a load.
  used_outclk(buffer, "top|buffer_clk");
  feed(master, {master});
  used_outclk(master, "top|m_clk");
  TEST_CMU_FPLL_GROUP group(master);
  EXPECT_EQ(group.m_output_counters, ATOMS{master});
}

TEST_F(DuskavelCmuFpllGroup, WithoutUsedOutputClocksOneGenericPllStandsForTheGroup) {
  CDB_ATOM_NODE* master = pll("m");
  CDB_ATOM_NODE* other = pll("x");
  // A name on the output clock is not enough to make it used: the master is named here and still
  // does not become a counter of its own.
  name_outclk(master, "top|m_clk");
  feed(master, {master, other});
  {
    TEST_CMU_FPLL_GROUP group(master);
    EXPECT_EQ(group.m_output_counters, ATOMS{other}) << "the last atom of the walk";
  }
  // With a buffer last on the feedback net, which is no generic PLL, the master stands in.
  CDB_ATOM_NODE* again = pll("m2");
  feed(again, {again});
  B::connect(B::out(again, DB_OPORT_PLL_FBOUTCLK),
             B::in(m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "buffer"), DB_IPORT_FBCLK));
  TEST_CMU_FPLL_GROUP group(again);
  EXPECT_EQ(group.m_output_counters, ATOMS{again});
  EXPECT_NE(convert(group), nullptr);
}

TEST_F(DuskavelCmuFpllGroup, TheFeedbackWalkIsTracedAtLevelThree) {
  CDB_ATOM_NODE* g = pll("g");
  feed(g, {g});
  used_outclk(g, "top|g_outclk");
  CFG_TEST_VALUE const modules("debug_msg_modules", "CUT:3");
  msg_reload_debug_settings();
  // Building the group is all that runs inside the capture, which ties the trace to the
  // constructor and not to a later step.
  std::string const out = stdout_of([&] { TEST_CMU_FPLL_GROUP group(g); });
  // The scope object lives until the test ends, so the value is unset by hand here. The reload
  // that follows then sees it gone, and later tests run without the trace.
  cfg_unset_value("debug_msg_modules");
  msg_reload_debug_settings();
  std::string const lines = feedback_walk_trace("CUT_DUSKAVEL_CMU_FPLL_GROUP::CUT_DUSKAVEL_CMU_FPLL_GROUP()...");
  EXPECT_NE(out.find(lines), std::string::npos) << out;
}

TEST_F(DuskavelCmuFpllGroup, UnconnectedLockedOutputsGiveOneWarningNamingTheMaster) {
  CDB_ATOM_NODE* master = pll("m");
  CDB_ATOM_NODE* other = pll("x");
  feed(master, {master, other});
  used_outclk(master, "top|m_clk");
  TEST_CMU_FPLL_GROUP group(master);
  ASSERT_NE(convert(group), nullptr);
  std::string const warning = locked_missing_warning(master);
  std::size_t const at = m_out.find(warning);
  EXPECT_NE(at, std::string::npos) << m_out;
  // Searches for the message number behind the end of the first warning, so a second warning would
  // be found whichever PLL it named.
  EXPECT_EQ(m_out.find("21300", at + warning.size()), std::string::npos) << "once";
}

TEST_F(DuskavelCmuFpllGroup, AMembersLockedOutputMovesAndNoWarningFollows) {
  CDB_ATOM_NODE* master = pll("m");
  CDB_ATOM_NODE* other = pll("x");
  feed(master, {master, other});
  used_outclk(master, "top|m_clk");
  // The load hangs on the other PLL and the master's locked output stays open, which shows that
  // the lock signal may come from any member of the group.
  CDB_ATOM_ITERM* lock_load = load(B::out(other, DB_OPORT_LOCKED));
  TEST_CMU_FPLL_GROUP group(master);
  // One entry for two PLLs: the master's unconnected locked output is not collected.
  EXPECT_EQ(group.m_locked_oterms, std::list<CDB_ATOM_OTERM*>{other->get_output_term_by_type(DB_OPORT_LOCKED)});
  CDB_ATOM_NODE* cmu = convert(group);
  ASSERT_NE(cmu, nullptr);
  EXPECT_EQ(source_of(lock_load), cmu->get_output_term_by_type(DB_OPORT_IOPLL_LOCKED));
  EXPECT_EQ(m_out.find("21300"), std::string::npos) << m_out;
}

TEST_F(DuskavelCmuFpllGroup, FourCountersConvertAndAFifthIsRefusedBeforeAnyAtomIsMade) {
  std::vector<CDB_ATOM_ITERM*> loads;
  ATOMS const four = used_plls(4, &loads);
  {
    TEST_CMU_FPLL_GROUP group(four.front());
    CDB_ATOM_NODE* cmu = convert(group);
    ASSERT_NE(cmu, nullptr);
    // Index 3 is the highest counter that still converts; its load has moved to the new atom's
    // fourth output clock.
    EXPECT_EQ(source_of(loads[3]), cmu->get_output_term_by_type(DB_OPORT_PLL_OUTCLK, 3));
  }
  // Needed because used_plls appends. Without it the vector would hold 4 + 5 = 9 loads, and the
  // last loop would index past the five atoms of the second group.
  loads.clear();
  ATOMS const five = used_plls(5, &loads);
  // Counted after the five PLLs and their loads exist and before the group is built, so an atom
  // left behind by the group would show as a difference.
  unsigned const atoms_before = m_compilation.netlist()->size();
  TEST_CMU_FPLL_GROUP group(five.front());
  // The constructor takes five counters without complaint; the limit is enforced when main runs.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(group.main()), "The API only support 4 PLL output counters");
  EXPECT_EQ(m_compilation.netlist()->size(), atoms_before);
  // The refusal must also leave the netlist wired as it was: each load still hangs on its own
  // generic PLL.
  for (std::size_t i = 0; i < loads.size(); ++i)
    EXPECT_EQ(source_of(loads[i]), five[i]->get_output_term_by_type(DB_OPORT_PLL_OUTCLK)) << i;
}

// One self-fed generic PLL at 100 MHz from a 100 MHz reference and a second PLL at
// 25 MHz: the VCO is 600 MHz, counters 0 and 1 are used and 2 and 3 are not.
class DuskavelCmuFpllSettings : public DuskavelCmuFpllGroup {
 protected:
  // Takes the conversion up to the point just before set_parameters. A test can then preset
  // parameters, install answers or swap the store, and observe that last step on its own.
  DuskavelCmuFpllSettings() {
    CDB_ATOM_NODE* other = pll("x");
    feed(m_master, {m_master, other});
    used_outclk(m_master, "top|m_clk");
    used_outclk(other, "top|x_clk");
    set_time(m_master, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, 100, ACF_TIME_UNIT_MHZ);
    set_counter_parameters(m_master, 100, 50);
    set_counter_parameters(other, 25, 50);
    m_group = std::make_unique<TEST_CMU_FPLL_GROUP>(m_master);
    m_cmu = m_group->create_nodes();
    // Must follow create_nodes, which makes the atom looked up here.
    m_select = m_group->select_atom();
    m_out = stdout_of([&] {
      m_group->move_parameters();
      m_group->move_ports();
      m_group->connect_ports();
    });
  }
  // Returns the internal error's text, or an empty string when the step runs through. The text
  // travels out by reference because the capture's own result is the printed output, which
  // replaces what m_out held from the constructor.
  std::string set_parameters() {
    std::string text;
    m_out = stdout_of([&] { text = INTERNAL_ERROR_TEXT(m_group->set_parameters()); });
    return text;
  }
  // The calculators' and the store's view of the rows of both tables, in write order.
  static std::vector<CAL_PLL_SETTING const*> rows() {
    std::vector<CAL_PLL_SETTING const*> all;
    // The select block comes first because the code under test writes its rows first. The returned
    // pointers refer into the tables, which must outlive this call.
    for (CAL_PLL_BLOCK block : {CAL_PLL_BLOCK::CMU_FPLL_REFCLK_SELECT, CAL_PLL_BLOCK::CMU_FPLL})
      for (CAL_PLL_SETTING const& row : cal_pll_settings_of(block)) all.push_back(&row);
    return all;
  }

  // Initialised after the base fixture is complete and before the constructor's body runs, so the
  // master already exists when the body feeds it.
  CDB_ATOM_NODE* m_master = pll("m");
  std::unique_ptr<TEST_CMU_FPLL_GROUP> m_group;
  CDB_ATOM_NODE* m_cmu = nullptr;
  CDB_ATOM_NODE* m_select = nullptr;
};

TEST_F(DuskavelCmuFpllSettings, RowsWithoutAValueLeaveTheirParametersAndTheUsedCountersAreWritten) {
  CGA_INTERFACE* store = cga_current_interface();
  // 77, 78 and the 3 below are markers. They are still there after the step if the rows for the
  // unused counters and the row without a value write nothing.
  ASSERT_TRUE(store->set_int_data(m_cmu, CGA_INT_PLL_C_COUNTER_2, 77));
  ASSERT_TRUE(store->set_int_data(m_cmu, CGA_INT_CMU_FPLL_C_CNT_3_PRST, 78));
  ASSERT_TRUE(store->set_enum_data(m_cmu, CGA_ENUM_PLL_IQCLK_MUX_SEL, 3));
  EXPECT_EQ(set_parameters(), "");
  EXPECT_EQ(BIG_TIME(time_of(m_cmu, CGA_TIME_VCO_FREQUENCY)), BIG_TIME(600, ACF_TIME_UNIT_MHZ));
  // 600 MHz / 100 MHz = 6 for counter 0, and 600 / 25 = 24 for counter 1 on the next line.
  EXPECT_EQ(int_of(m_cmu, CGA_INT_PLL_C_COUNTER_0), 6);
  EXPECT_EQ(int_of(m_cmu, CGA_INT_PLL_C_COUNTER_1), 24);
  EXPECT_EQ(int_of(m_cmu, CGA_INT_PLL_C_COUNTER_2), 77);
  EXPECT_EQ(int_of(m_cmu, CGA_INT_CMU_FPLL_C_CNT_3_PRST), 78);
  EXPECT_EQ(enum_of(m_cmu, CGA_ENUM_PLL_IQCLK_MUX_SEL), 3);
  // The 5 comes from the fixed value written at the start of the step, as no row value has
  // replaced it.
  EXPECT_EQ(enum_of(m_select, CGA_ENUM_CMU_FPLL_PLL_CLKIN_0_SRC), 5) << "the select row gives nothing";
  EXPECT_EQ(enum_of(m_select, CGA_ENUM_CMU_FPLL_REFCLK_SELECT0), 20);
}

TEST_F(DuskavelCmuFpllSettings, EachRowWritesItsFirstValueAndTheSelectRowReplacesTheLvpecl) {
  CGA_INTERFACE* store = cga_current_interface();
  // Preset to true because the answer's first value is 0 and its second is 1. A result of false
  // thus proves both that the row was written and that the first value was taken.
  ASSERT_TRUE(store->set_bool_data(m_cmu, CGA_BOOL_CMU_FPLL_TEST_ENABLE, true));
  // Needs a name: an unnamed temporary would be destroyed at the end of this statement, and the
  // old answerer would be back before set_parameters runs.
  ANSWERER_SCOPE const answered(answers({{"pll_clkin_0_src", {2, 5}},
                                         {"pll_lock_fltr_cfg", {9, 4}},
                                         {"pll_test_enable", {0, 1}},
                                         {"pll_cmp_buf_dly", {120, 0}}}));
  EXPECT_EQ(set_parameters(), "");
  EXPECT_EQ(enum_of(m_select, CGA_ENUM_CMU_FPLL_PLL_CLKIN_0_SRC), 2);
  EXPECT_EQ(enum_of(m_select, CGA_ENUM_CMU_FPLL_REFCLK_SELECT0), 20);
  EXPECT_EQ(int_of(m_cmu, CGA_INT_CMU_FPLL_LOCK_FLTR_CFG), 9);
  // Starts as true, the opposite of what is expected, so a read that leaves it alone cannot pass
  // the check below.
  bool test_enable = true;
  EXPECT_TRUE(store->get_bool_data(m_cmu, CGA_BOOL_CMU_FPLL_TEST_ENABLE, &test_enable));
  EXPECT_FALSE(test_enable);
  // The calculator's plain integer 120 is stored as a time in picoseconds.
  EXPECT_EQ(BIG_TIME(time_of(m_cmu, CGA_TIME_PLL_CMP_BUF_DLY)), BIG_TIME(120, ACF_TIME_UNIT_PS));
}

TEST_F(DuskavelCmuFpllSettings, TheFixedValuesAndTheVcoComeFirstThenTheRowsInTableOrder) {
  // Every row answers, so every row writes.
  ANSWERER_SCOPE const answered(
      [](CAL_PLL_SETTING const&, CDB_ATOM_NODE const*) -> std::optional<std::vector<int>> { return std::vector<int>{1}; });
  RECORDING_STORE recording;
  // Clears the calls logged so far, so that the log compared below holds those of set_parameters
  // alone.
  cal_reset_call_counts();
  EXPECT_EQ(set_parameters(), "");
  // The two fixed select values and the VCO frequency. The fixed values need no calculator, hence
  // three writes here against one call in the next list.
  std::vector<std::string> expected_writes{"enum 56690", "enum 2010", "time 78"};
  std::vector<std::string> expected_calls{"cal_get_pll_output_clock_frequency_generic_pll_legal_values"};
  // One call and one write per row, so both lists grow together: 3 + 79 writes and 1 + 79 calls.
  for (CAL_PLL_SETTING const* row : rows()) {
    expected_writes.push_back(kind_name(row->kind) + " " + std::to_string(row->param_id));
    expected_calls.push_back(row->entry_point);
  }
  EXPECT_EQ(recording.writes, expected_writes);
  EXPECT_EQ(cal_get_call_log(), expected_calls);
  EXPECT_EQ(expected_calls.back(), "cal_get_cmu_fpll_pll_iqclk_mux_sel_duskavel_pll_config_legal_values");
  // The expected lists are built from the tables, which would hide a row lost from them. The
  // literal 10 and 69 catch that; together with the three leading writes they make 82.
  EXPECT_EQ(expected_writes.size(), 3u + 10u + 69u);
}

TEST_F(DuskavelCmuFpllSettings, ARefusedWriteStopsWithItsText) {
  // For a refused write, holds the internal error's text, which is the source text of the failing
  // store call, and the number of writes let through before it.
  struct CASE {
    std::string refused;
    char const* text;
    std::size_t written_before;
  } const cases[] = {
      // After the two fixed values, the VCO and the nine select rows that give a value.
      {"enum 56670",
       "cga_current_interface()->set_enum_data(cmu_fpll_atom_node, CGA_ENUM_CMU_FPLL_M_CNT_IN_SRC, "
       "*pll_m_counter_in_src_legal_values.begin())",
       3 + 9},
      {"enum 56690",
       "cga_current_interface()->set_enum_data(cmu_fpll_refclk_select_atom_node, CGA_ENUM_CMU_FPLL_PLL_CLKIN_0_SRC, "
       "CDB_CMU_FPLL_PLL_CLKIN_0_SRC_PLL_CLKIN_0_SRC_LVPECL)",
       0},
      {"enum 2010",
       "cga_current_interface()->set_enum_data(cmu_fpll_refclk_select_atom_node, CGA_ENUM_CMU_FPLL_REFCLK_SELECT0, "
       "CDB_REFCLK_SELECT_LVPECL)",
       1},
      {"time 78",
       "cga_current_interface()->set_time_data(cmu_fpll_atom_node, CGA_TIME_VCO_FREQUENCY, "
       "*time_legal_values.begin())",
       2},
  };
  // Ties the number in the first case's text to its enumerator, so that a renumbering fails here
  // and not as a puzzling mismatch in the loop.
  ASSERT_EQ(CGA_ENUM_CMU_FPLL_M_CNT_IN_SRC, 56670);
  // The cases share one group and one pair of atoms. That works because set_parameters starts
  // again from its first write on each call and a fresh store counts from zero.
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.refused);
    RECORDING_STORE refusing(c.refused);
    EXPECT_EQ(set_parameters(), c.text);
    EXPECT_EQ(refusing.writes.size(), c.written_before);
  }
}

}  // namespace
