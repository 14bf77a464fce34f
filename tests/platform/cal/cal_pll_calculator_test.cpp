/*
 * Checks the PLL calculators, which list the legal register values of a setting for an atom. A
 * test stores frequencies and phase shifts on the atom through the current CGA interface; a
 * calculator reads them back and fills the caller's list, in register mode alone. Later tests go
 * through the whole settings table, compare the entry points with the rules behind them, and cover
 * the installable answerer and the call log. The answerer and the log are shared by the process,
 * so tests reset the log before counting and put the old answerer back.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cal/cal_call_counts.h"
#include "cal/cal_pll_calculator.h"
#include "cga/cga_interface.h"
#include "netlist_builder.h"

namespace {

// A failed ASSERT in a helper leaves the helper and not the test, so the test would carry on with
// the value unset and fail in its later checks.
void set_time(CDB_ATOM_NODE* atom, CGA_TIME_DATA_ENUM id, double amount, int unit) {
  ASSERT_TRUE(cga_current_interface()->set_time_data(atom, id, CGA_TIME_VALUE{amount, unit}));
}

// Reference 100 MHz, VCO 600 MHz, output 0 at 100 MHz and output 1 at 25 MHz. The CMU
// fractional PLL's counters read the same parameters as the IOPLL's.
CDB_ATOM_NODE* two_output_pll(NETLIST_BUILDER& build, CDB_ATOM_TYPE type = CDB_ATOM_DUSKAVEL_IOPLL_ENUM) {
  CDB_ATOM_NODE* const pll = build.atom(type, type == CDB_ATOM_DUSKAVEL_IOPLL_ENUM ? "iopll" : "cmu");
  // These frequencies give the dividers expected below: 600 / 100 = 6 for output 0 and for the M
  // counter, 600 / 25 = 24 for output 1. Outputs from 2 on have no frequency and so count as
  // unused, unless a test sets one.
  set_time(pll, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, 100, ACF_TIME_UNIT_MHZ);
  set_time(pll, CGA_TIME_VCO_FREQUENCY, 600, ACF_TIME_UNIT_MHZ);
  set_time(pll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_0, 100, ACF_TIME_UNIT_MHZ);
  set_time(pll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_1, 25, ACF_TIME_UNIT_MHZ);
  return pll;
}

// The shape shared by the calculators that take an atom: mode, atom, and the list to fill, whose
// element type is int, bool or BIG_TIME.
template <class VALUE>
using CALCULATOR = void (*)(int, CDB_ATOM_NODE const*, std::list<VALUE>*);

// VALUE is deduced from the calculator's own list type, so callers need not name it. The list
// starts empty and thus holds just what this one call added.
template <class VALUE>
std::list<VALUE> legal_values(CALCULATOR<VALUE> calculator, CDB_ATOM_NODE const* atom,
                              int mode = CAL_PLL_REGISTER_MODE) {
  std::list<VALUE> values;
  calculator(mode, atom, &values);
  return values;
}

using INTS = std::list<int>;
using BOOLS = std::list<bool>;

// A calculator and the values it has to give, in order. Empty braces mean that it must add
// nothing, which is different from giving 0.
template <class VALUE>
struct CASE {
  CALCULATOR<VALUE> calculator;
  std::list<VALUE> expected;
};

// Each calculator's answer on the atom, in register mode.
template <class VALUE>
void expect_answers(CDB_ATOM_NODE const* atom, std::initializer_list<CASE<VALUE>> cases) {
  // A mismatch is reported and the loop goes on, so one run shows all the calculators that are
  // off.
  for (CASE<VALUE> const& c : cases) EXPECT_EQ(legal_values(c.calculator, atom), c.expected);
}

TEST(CalPllCalculator, CountersDivideTheVcoAndUnusedCountersGiveNothing) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE const* const iopll = two_output_pll(build);
  // A divider is split into a high and a low part: 6 into 3 and 3, 24 into 12 and 12. The N
  // divider of 1 is all high, 1 and 0. Without a phase shift the preset is 1, not 0, because it
  // counts from 1, while the phase mux counts from 0. Counter 2 has no output frequency and gives
  // nothing. The element type is written out because it cannot be deduced from nested braces.
  expect_answers<int>(iopll, {
           {cal_get_iopll_pll_c_counter_0_high_duskavel_pll_config_legal_values, {3}},
           {cal_get_iopll_pll_c_counter_0_low_duskavel_pll_config_legal_values, {3}},
           {cal_get_iopll_pll_c_counter_1_high_duskavel_pll_config_legal_values, {12}},
           {cal_get_iopll_pll_c_counter_1_low_duskavel_pll_config_legal_values, {12}},
           {cal_get_iopll_pll_m_counter_high_duskavel_pll_config_legal_values, {3}},
           {cal_get_iopll_pll_m_counter_low_duskavel_pll_config_legal_values, {3}},
           {cal_get_iopll_pll_n_counter_high_duskavel_pll_config_legal_values, {1}},
           {cal_get_iopll_pll_n_counter_low_duskavel_pll_config_legal_values, {0}},
           {cal_get_iopll_pll_c_counter_0_prst_duskavel_pll_config_legal_values, {1}},
           {cal_get_iopll_pll_c_counter_0_ph_mux_prst_duskavel_pll_config_legal_values, {0}},
           {cal_get_iopll_pll_c_counter_2_high_duskavel_pll_config_legal_values, {}},
           {cal_get_iopll_pll_c_counter_2_prst_duskavel_pll_config_legal_values, {}},
       });
  // A divider of 1 needs no counting, so N is bypassed while the 6 of counter 0 is not. The unused
  // output 2 still has an answer for its enable, false, but none for its duty setting.
  expect_answers<bool>(iopll, {
           {cal_get_iopll_pll_c_counter_0_bypass_en_duskavel_pll_config_legal_values, {false}},
           {cal_get_iopll_pll_n_counter_bypass_en_duskavel_pll_config_legal_values, {true}},
           {cal_get_iopll_pll_c0_out_en_duskavel_pll_config_legal_values, {true}},
           {cal_get_iopll_pll_c1_out_en_duskavel_pll_config_legal_values, {true}},
           {cal_get_iopll_pll_c2_out_en_duskavel_pll_config_legal_values, {false}},
           {cal_get_iopll_pll_c_counter_0_even_duty_en_duskavel_pll_config_legal_values, {false}},
           {cal_get_iopll_pll_c_counter_2_even_duty_en_duskavel_pll_config_legal_values, {}},
       });
}

TEST(CalPllCalculator, PhaseIsCountedInEighthsOfTheVcoPeriod) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE* const iopll = two_output_pll(build);
  // 600 MHz: a period of 1666.67 ps, a step of 208.33 ps; 2600 ps is 12.48 steps.
  set_time(iopll, CGA_TIME_PHASE_SHIFT_1_2, 2600, ACF_TIME_UNIT_PS);
  // The 12.48 steps are rounded to 12, which is one whole VCO period of 8 steps and 4 steps over.
  // The preset holds the whole periods plus 1, so 2, and the phase mux holds the rest, 4.
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_1_prst_duskavel_pll_config_legal_values, iopll), INTS{2});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_1_ph_mux_prst_duskavel_pll_config_legal_values, iopll),
            INTS{4});
  // A phase is taken within one output period (24 VCO periods, 192 steps): -2600 ps, -12
  // steps, is 180 steps; 40000 ps, 192 steps, is no shift.
  set_time(iopll, CGA_TIME_PHASE_SHIFT_1_2, -2600, ACF_TIME_UNIT_PS);
  // 180 steps are 22 periods of 8 and 4 over, hence a preset of 23 and a mux of 4.
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_1_prst_duskavel_pll_config_legal_values, iopll), INTS{23});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_1_ph_mux_prst_duskavel_pll_config_legal_values, iopll),
            INTS{4});
  set_time(iopll, CGA_TIME_PHASE_SHIFT_1_2, 40000, ACF_TIME_UNIT_PS);
  // A full output period wraps round to 0 steps, which gives the same pair as no phase shift at
  // all: 1 and 0.
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_1_prst_duskavel_pll_config_legal_values, iopll), INTS{1});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_1_ph_mux_prst_duskavel_pll_config_legal_values, iopll),
            INTS{0});
}

TEST(CalPllCalculator, AnOddDividerAboveOneHasOddDutyAndAFractionOfAHertzNoCounter) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE* const iopll = two_output_pll(build);
  // 600 / 200 is a divider of 3. It cannot be halved, so the high part gets the extra cycle, 2
  // against 1, and the duty setting turns true.
  set_time(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_2, 200, ACF_TIME_UNIT_MHZ);
  // This is 100,000,000.5 Hz. Half a hertz is not rounded away to give the divider 6, so the
  // output gets no counter.
  set_time(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_3, 100.0000005, ACF_TIME_UNIT_MHZ);
  set_time(iopll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_4, 1, ACF_TIME_UNIT_MHZ);  // a divider of 600
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_2_even_duty_en_duskavel_pll_config_legal_values, iopll),
            BOOLS{true});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_2_high_duskavel_pll_config_legal_values, iopll), INTS{2});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_2_low_duskavel_pll_config_legal_values, iopll), INTS{1});
  // Both outputs do have a frequency, but one that no counter can make, and their enable reads
  // false just as for an unused output.
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c3_out_en_duskavel_pll_config_legal_values, iopll), BOOLS{false});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c4_out_en_duskavel_pll_config_legal_values, iopll), BOOLS{false});
}

TEST(CalPllCalculator, FixedRowsGiveTheirValuesInOrderAndNoneNothing) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE const* const iopll = two_output_pll(build);
  // Lists compare in order, so this fixes the sequence 0, 1 and not merely the set of values.
  // These rows do not depend on the frequencies stored on the atom.
  EXPECT_EQ(legal_values(cal_get_iopll_pll_fbclk_mux_1_duskavel_pll_config_legal_values, iopll), (INTS{0, 1}));
  EXPECT_EQ(legal_values(cal_get_iopll_pll_extclk_1_enable_duskavel_pll_config_legal_values, iopll),
            (BOOLS{false, true}));
  EXPECT_EQ(legal_values(cal_get_iopll_pll_dft_plniotri_override_duskavel_pll_config_legal_values, iopll), BOOLS{});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_clk_sw_dly_duskavel_pll_config_legal_values, iopll), INTS{0});
}

TEST(CalPllCalculator, CmuCountersDivideTheVcoAndTimeRowsGiveExactTimes) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE* const cmu = two_output_pll(build, CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM);
  set_time(cmu, CGA_TIME_PHASE_SHIFT_1_2, 2600, ACF_TIME_UNIT_PS);
  // Here one counter setting holds the whole divider, 6 or 24, where the IOPLL has a high and a
  // low part. The phase of 2600 ps splits as it does there, into 2 and 4.
  expect_answers<int>(cmu, {
           {cal_get_cmu_fpll_pll_c_counter_0_duskavel_pll_config_legal_values, {6}},
           {cal_get_cmu_fpll_pll_c_counter_1_duskavel_pll_config_legal_values, {24}},
           {cal_get_cmu_fpll_pll_c_counter_1_prst_duskavel_pll_config_legal_values, {2}},
           {cal_get_cmu_fpll_pll_c_counter_1_ph_mux_prst_duskavel_pll_config_legal_values, {4}},
           {cal_get_cmu_fpll_pll_c_counter_2_duskavel_pll_config_legal_values, {}},
           {cal_get_cmu_fpll_pll_m_counter_duskavel_pll_config_legal_values, {6}},
           {cal_get_cmu_fpll_pll_n_counter_duskavel_pll_config_legal_values, {1}},
           {cal_get_cmu_fpll_pll_m_counter_in_src_duskavel_pll_config_legal_values, {0}},
           {cal_get_cmu_fpll_pll_iqclk_mux_sel_duskavel_pll_config_legal_values, {}},
       });
  // Settings that are times come back as BIG_TIME with a unit, and one row may offer several of
  // them.
  EXPECT_EQ(legal_values(cal_get_cmu_fpll_pll_ref_buf_dly_duskavel_pll_config_legal_values, cmu),
            (std::list<BIG_TIME>{BIG_TIME(0, ACF_TIME_UNIT_PS), BIG_TIME(100, ACF_TIME_UNIT_PS)}));
  EXPECT_EQ(legal_values(cal_get_cmu_fpll_pll_m_counter_fine_dly_duskavel_pll_config_legal_values, cmu),
            std::list<BIG_TIME>{BIG_TIME(0, ACF_TIME_UNIT_PS)});
  EXPECT_EQ(legal_values(cal_get_cmu_fpll_pll_enable_duskavel_pll_config_legal_values, cmu), BOOLS{true});
  // The same calculator gave 0 for the atom above; for a null atom it adds nothing, even though
  // its value does not depend on a frequency.
  EXPECT_TRUE(legal_values(cal_get_cmu_fpll_pll_m_counter_in_src_duskavel_pll_config_legal_values, nullptr).empty());
}

TEST(CalPllCalculator, SelectCalculatorsTakeNoAtom) {
  // These calculators have no atom parameter, so they do not fit CALCULATOR and legal_values and
  // are called directly.
  struct SELECT_CASE {
    void (*calculator)(int, std::list<int>*);
    INTS expected;
  };
  for (SELECT_CASE const& c : std::initializer_list<SELECT_CASE>{
           {cal_get_cmu_fpll_refclk_select_pll_clk_sw_dly_duskavel_pll_config_legal_values, {0}},
           {cal_get_cmu_fpll_refclk_select_pll_sw_refclk_src_duskavel_pll_config_legal_values, {0}},
           {cal_get_cmu_fpll_refclk_select_pll_clkin_0_src_duskavel_pll_config_legal_values, {}},
       }) {
    INTS values;
    c.calculator(CAL_PLL_REGISTER_MODE, &values);
    EXPECT_EQ(values, c.expected);
    // The calculator adds to the list it is given, so the list is emptied first; otherwise the
    // values of the first call would be taken for an answer in the other mode.
    values.clear();
    c.calculator(CAL_PLL_REGISTER_MODE - 1, &values);
    EXPECT_TRUE(values.empty());
  }
  std::list<bool> flags;
  cal_get_cmu_fpll_refclk_select_pll_auto_clk_sw_en_duskavel_pll_config_legal_values(CAL_PLL_REGISTER_MODE, &flags);
  EXPECT_EQ(flags, BOOLS{false});
}

// A register value as the store reads it, or nothing.
std::optional<BIG_TIME> stored_value(CDB_ATOM_NODE const* atom, CAL_PLL_SETTING const& row) {
  CGA_INTERFACE const* const store = cga_current_interface();
  bool flag = false;
  int value = 0;
  CGA_TIME_VALUE time;
  // param_id is a bare number whose meaning depends on the kind, so each branch casts it to the
  // enumeration of its own getter. Flags and numbers are wrapped as picoseconds merely to give the
  // four kinds one comparable type. A parameter that is not set gives nothing, which stays
  // distinct from a stored 0.
  switch (row.kind) {
    case CGA_KIND_BOOL:
      if (!store->get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(row.param_id), &flag)) return std::nullopt;
      return BIG_TIME(flag ? 1 : 0, ACF_TIME_UNIT_PS);
    case CGA_KIND_INT:
      if (!store->get_int_data(atom, static_cast<CGA_INT_DATA_ENUM>(row.param_id), &value)) return std::nullopt;
      return BIG_TIME(value, ACF_TIME_UNIT_PS);
    case CGA_KIND_ENUM:
      if (!store->get_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(row.param_id), &value)) return std::nullopt;
      return BIG_TIME(value, ACF_TIME_UNIT_PS);
    default:
      if (!store->get_time_data(atom, static_cast<CGA_TIME_DATA_ENUM>(row.param_id), &time)) return std::nullopt;
      return BIG_TIME(time);
  }
}

TEST(CalPllCalculator, EveryRowAnswersWhatItsRuleGivesAndWritesNothing) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE const* const iopll = two_output_pll(build);
  CDB_ATOM_NODE const* const cmu = two_output_pll(build, CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM);
  // Rows outside the two PLL blocks belong to the reference clock select, whose calculators take
  // no atom, and get null.
  auto const atom_of = [&](CAL_PLL_SETTING const& row) {
    return row.block == CAL_PLL_BLOCK::IOPLL ? iopll : row.block == CAL_PLL_BLOCK::CMU_FPLL ? cmu : nullptr;
  };
  // One entry per row, empty where there is no atom, so that the index of a row in the table is
  // also its index here.
  std::vector<std::optional<BIG_TIME>> before;
  for (CAL_PLL_SETTING const& row : cal_pll_settings()) {
    before.push_back(atom_of(row) ? stored_value(atom_of(row), row) : std::nullopt);
  }
  cal_reset_call_counts();
  for (CAL_PLL_SETTING const& row : cal_pll_settings()) {
    // The expected values come straight from the row's rule, while the calls below go through the
    // public entry point. Asking the rule leaves no trace in the call log, or the count further
    // down would be too high.
    std::vector<int> const expected = cal_pll_rule_values(row.rule, atom_of(row));
    if (row.kind == CGA_KIND_TIME) {
      std::vector<BIG_TIME> const times = cal_pll_call_time_entry_point(row, CAL_PLL_REGISTER_MODE, atom_of(row));
      // The sizes must agree before the loop indexes both vectors.
      ASSERT_EQ(times.size(), expected.size()) << row.parameter_text;
      for (std::size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], BIG_TIME(expected[i], ACF_TIME_UNIT_PS));
    } else {
      EXPECT_EQ(cal_pll_call_entry_point(row, CAL_PLL_REGISTER_MODE, atom_of(row)), expected) << row.parameter_text;
    }
  }
  // One logged call per row since the reset, in table order, so the last entry names the table's
  // last row.
  EXPECT_EQ(cal_get_call_log().size(), cal_pll_settings().size());
  EXPECT_EQ(cal_get_call_log().back(), "cal_get_cmu_fpll_refclk_select_pll_clk_sw_dly_duskavel_pll_config_legal_values");
  // Compared after all the calls have been made, so a calculator that writes to the parameter of a
  // different row is noticed too.
  for (std::size_t i = 0; i < cal_pll_settings().size(); ++i) {
    CAL_PLL_SETTING const& row = cal_pll_settings()[i];
    if (atom_of(row)) {
      EXPECT_EQ(stored_value(atom_of(row), row), before[i]) << row.parameter_text;
    }
  }
}

TEST(CalPllCalculator, AnInstalledAnswererAnswersInPlaceOfTheRuleInTheRegisterMode) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE const* const cmu = two_output_pll(build, CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM);
  // Filled by the answerer through a reference, so the answerer has to be taken out before this
  // test returns.
  std::vector<CDB_ATOM_NODE const*> asked_atoms;
  CAL_PLL_ANSWERER const previous =
      cal_pll_set_answerer([&](CAL_PLL_SETTING const& row, CDB_ATOM_NODE const* atom) -> std::optional<std::vector<int>> {
        asked_atoms.push_back(atom);
        // Returning nothing hands the question back to the rule, which is why counter 0 still
        // gives 600 / 100 = 6 below.
        if (std::string_view(row.setting) == "pll_c_counter_0") return std::nullopt;
        return std::vector<int>{7, 9};
      });
  EXPECT_EQ(legal_values(cal_get_cmu_fpll_pll_c_counter_0_duskavel_pll_config_legal_values, cmu), INTS{6})
      << "no answer leaves the rule's";
  // Counter 2 is unused and its rule gives nothing, yet the answerer's values come through: they
  // replace the rule's answer and are not filtered by it.
  EXPECT_EQ(legal_values(cal_get_cmu_fpll_pll_c_counter_2_duskavel_pll_config_legal_values, cmu), (INTS{7, 9}));
  // The same 7 and 9 are converted to the setting's own type. As flags both are nonzero and so
  // true, and the two equal values are kept as two entries; as times they are picoseconds.
  EXPECT_EQ(legal_values(cal_get_cmu_fpll_pll_enable_duskavel_pll_config_legal_values, cmu), (BOOLS{true, true}));
  EXPECT_EQ(legal_values(cal_get_cmu_fpll_pll_ref_buf_dly_duskavel_pll_config_legal_values, cmu),
            (std::list<BIG_TIME>{BIG_TIME(7, ACF_TIME_UNIT_PS), BIG_TIME(9, ACF_TIME_UNIT_PS)}));
  std::list<int> select_values;
  cal_get_cmu_fpll_refclk_select_pll_clkin_0_src_duskavel_pll_config_legal_values(CAL_PLL_REGISTER_MODE,
                                                                                    &select_values);
  EXPECT_EQ(select_values, (INTS{7, 9}));
  EXPECT_EQ(legal_values(cal_get_cmu_fpll_pll_c_counter_2_duskavel_pll_config_legal_values, cmu, 2), INTS{})
      << "another mode is not asked";
  // Five questions, in the order of the calls: four for the atom and one from the select
  // calculator, which passes null. The call in mode 2 left no entry.
  EXPECT_EQ(asked_atoms, (std::vector<CDB_ATOM_NODE const*>{cmu, cmu, cmu, cmu, nullptr}));
  cal_pll_set_answerer(previous);
  EXPECT_EQ(legal_values(cal_get_cmu_fpll_pll_c_counter_2_duskavel_pll_config_legal_values, cmu), INTS{});
}

TEST(CalPllCalculator, OnlyTheRegisterModeAnswersAndEveryCallIsLogged) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE const* const iopll = two_output_pll(build);
  cal_reset_call_counts();
  // The values are empty in mode 2, but the calls are logged all the same.
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_0_high_duskavel_pll_config_legal_values, iopll, 2), INTS{});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_fbclk_mux_1_duskavel_pll_config_legal_values, iopll, 2), INTS{});
  EXPECT_EQ(legal_values(cal_get_iopll_pll_c_counter_0_high_duskavel_pll_config_legal_values, iopll), INTS{3});
  // Counts by name and over all modes: once in mode 2 and once in register mode. A calculator that
  // was not called counts 0.
  EXPECT_EQ(cal_get_call_count("cal_get_iopll_pll_c_counter_0_high_duskavel_pll_config_legal_values"), 2);
  EXPECT_EQ(cal_get_call_count("cal_get_iopll_pll_clk_sw_dly_duskavel_pll_config_legal_values"), 0);
  EXPECT_EQ(cal_get_call_log(), (std::vector<std::string>{
                                    "cal_get_iopll_pll_c_counter_0_high_duskavel_pll_config_legal_values",
                                    "cal_get_iopll_pll_fbclk_mux_1_duskavel_pll_config_legal_values",
                                    "cal_get_iopll_pll_c_counter_0_high_duskavel_pll_config_legal_values"}));
  // The reset empties the log and the counts together.
  cal_reset_call_counts();
  EXPECT_TRUE(cal_get_call_log().empty());
  EXPECT_EQ(cal_get_call_count("cal_get_iopll_pll_c_counter_0_high_duskavel_pll_config_legal_values"), 0);
}

}  // namespace
