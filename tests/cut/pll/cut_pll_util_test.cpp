/*
 * Checks the queries and setters of CUT_PLL_UTIL one family at a time: counter values, port
 * widths, stored settings, mode bits, parameter records and enum tables. Tests built on
 * CutPllAccess work with two inherited objects, the atom `pll` and the in-memory `record`. Calls
 * that take `&record` see an edit to it at once, while calls that take an atom see it only after
 * `store()`. Refusals are compared by the exact text of the internal error, so rewording an
 * asserted condition or message in the utility fails tests here.
 */
#include "cut_pll_util_sys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pll_fixture.h"
#include "wys/wys_info.h"

namespace {

using U = CUT_PLL_UTIL;

// Gtest builds a new object of this class for each TEST_F, so the edits one test makes to its
// members are not seen by the next.
class CutPllAccess : public ::testing::Test, public PLL_FIXTURE {
 protected:
  CDB_ATOM_NODE* lcell = atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "lcell");
};

// M and N hold just a total, from which the other figures are derived: low is half the total
// rounded down and high is the rest, so 7 gives 3 and 4. Mode is 2 for an even total, 1 for an odd
// one and 0 for a total of 1. Zero counts as even and gives 2, not 0.
TEST_F(CutPllAccess, TheLoopAndInputCountersSplitTheirTotalEvenly) {
  struct CASE {
    int total, low, high, mode;
  };
  CASE const cases[] = {{0, 0, 0, 2}, {1, 0, 0, 0}, {2, 1, 1, 2}, {7, 3, 4, 1}};
  for (CASE const& c : cases) {
    record.scalars().m = c.total;
    record.scalars().n = c.total;
    for (CDB_PLL_COUNTER_TYPE_ENUM counter : {M, N}) {
      EXPECT_EQ(U::get_counter_total_count(&record, counter), c.total);
      EXPECT_EQ(U::get_counter_low(&record, counter), c.low) << c.total;
      EXPECT_EQ(U::get_counter_high(&record, counter), c.high) << c.total;
      EXPECT_EQ(U::get_counter_mode(&record, counter), c.mode) << c.total;
    }
  }
  // Output counters store high, low and mode separately instead of deriving them. The arguments
  // after the counter are mode, high and low, and the total is the sum 3 + 2 = 5.
  set_counter(C0, 1, 3, 2);
  EXPECT_EQ(U::get_counter_total_count(&record, C0), 5);
  EXPECT_EQ(U::get_counter_high(&record, C0), 3);
  EXPECT_EQ(U::get_counter_low(&record, C0), 2);
  EXPECT_EQ(U::get_counter_mode(&record, C0), 1);
}

// `ss` gates the answer: while it is 0, M reports 0 even though `m2` is already 5. An output
// counter is refused with an error, not answered with 0.
TEST_F(CutPllAccess, SpreadCountsBelongToTheLoopAndInputCountersOnly) {
  record.scalars().m2 = 5;
  record.scalars().n2 = 6;
  EXPECT_EQ(U::get_counter_spread_count(&record, M), 0) << "ss 0";
  record.scalars().ss = 1;
  EXPECT_EQ(U::get_counter_spread_count(&record, M), 5);
  EXPECT_EQ(U::get_counter_spread_count(&record, N), 6);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_counter_spread_count(&record, C0)),
            "spread_count not supported for given counter");
}

// The index limit depends on the port type: 0 to 9 for CLK and 0 to 3 for EXTCLK. The first index
// past each limit raises an error instead of running on into the next group of clock types, and a
// port that carries no output clock is refused even at index 0.
TEST_F(CutPllAccess, OutputClockTypes) {
  EXPECT_EQ(U::get_output_clock_type(pll, CLK, 0), CDB_PLL_CLOCK_TYPE_CLK0);
  EXPECT_EQ(U::get_output_clock_type(pll, CLK, 9), CDB_PLL_CLOCK_TYPE_CLK9);
  EXPECT_EQ(U::get_output_clock_type(pll, EXTCLK, 0), CDB_PLL_CLOCK_TYPE_EXTCLK0);
  EXPECT_EQ(U::get_output_clock_type(pll, EXTCLK, 3), CDB_PLL_CLOCK_TYPE_EXTCLK3);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_output_clock_type(pll, CLK, 10)), "index < 10");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_output_clock_type(pll, EXTCLK, 4)), "index < 4");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_output_clock_type(pll, DB_OPORT_PLL_CLKBAD, 0)),
            "Invalid output port type for output clock");
}

// L0 and K2 are the two ends of the cascade. Stepping off either end answers INVALID and does not
// wrap round, whereas passing in a value that is no counter at all is an error.
TEST_F(CutPllAccess, CountersCascadeInNumericOrder) {
  EXPECT_EQ(U::get_next_casc_counter(C0), C1);
  EXPECT_EQ(U::get_previous_casc_counter(C1), C0);
  EXPECT_EQ(U::get_next_casc_counter(CDB_PLL_COUNTER_TYPE_K2), CDB_PLL_COUNTER_TYPE_INVALID);
  EXPECT_EQ(U::get_previous_casc_counter(CDB_PLL_COUNTER_TYPE_L0), CDB_PLL_COUNTER_TYPE_INVALID);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_next_casc_counter(CDB_PLL_COUNTER_TYPE_INVALID)),
            "counter != CDB_PLL_COUNTER_TYPE_INVALID");
  // INVALID has a check of its own, so reaching the lower-bound check takes a different value that
  // also lies below the range.
  auto const below = static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(CDB_PLL_COUNTER_TYPE_INVALID - 1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_previous_casc_counter(below)), "counter >= CDB_PLL_COUNTER_TYPE_BEGIN");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_next_casc_counter(CDB_PLL_COUNTER_TYPE_END)),
            "counter < CDB_PLL_COUNTER_TYPE_END");
}

TEST_F(CutPllAccess, OnlyAOneOutputPrimitiveHasALastOutputCounter) {
  EXPECT_EQ(U::get_first_output_counter(pll), CDB_PLL_COUNTER_TYPE_K2);
  EXPECT_EQ(U::get_last_output_counter(one_output_pll()), CDB_PLL_COUNTER_TYPE_K2);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_last_output_counter(pll)),
            "last_counter >= CDB_PLL_COUNTER_TYPE_BEGIN && last_counter < CDB_PLL_COUNTER_TYPE_END");
  // A non-PLL atom fails sooner than `pll` does: it has no counters at all, so the count check
  // fires before a last counter is worked out.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_last_output_counter(lcell)), "max_number_of_counters > 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::change_clkout(pll, 0, C0)), "invalid PLL atom type");
}

// These setters accept a value without complaint but write nothing, so the getters go on answering
// INVALID. Code that sets a type or compensate clock cannot rely on reading it back. The
// `is_written` checks show that the store itself stays untouched, which rules out a getter that
// merely ignores a stored value.
TEST_F(CutPllAccess, EnumeratedSettingsAreNotKept) {
  CDB_ATOM_NODE* single = one_output_pll();
  for (CDB_ATOM_NODE* atom : {pll, single}) {
    EXPECT_EQ(U::get_pll_type(atom), CDB_PLL_TYPE_INVALID);
    EXPECT_STREQ(U::get_pll_type_user_name(atom, CDB_PLL_TYPE_INVALID), "");
    U::set_pll_type(atom, CDB_PLL_TYPE_FAST);
    EXPECT_EQ(U::get_pll_type(atom), CDB_PLL_TYPE_INVALID);
    EXPECT_FALSE(cut_get_cga()->is_written(atom, CGA_KIND_ENUM, CGA_ENUM_PLL_TYPE));
  }
  U::set_compensate_clock(pll, CDB_PLL_CLOCK_TYPE_CLK1);
  EXPECT_EQ(U::get_compensate_clock(pll), CDB_PLL_CLOCK_TYPE_INVALID);
  EXPECT_EQ(U::get_rx_outclock_resource(pll), CDB_PLL_CLOCK_TYPE_INVALID);
  EXPECT_EQ(U::get_pll_switch_over_type_data(pll, CGA_ENUM_PLL_TYPE), CDB_PLL_SWITCH_OVER_TYPE_INVALID);
  EXPECT_FALSE(cut_get_cga()->is_written(pll, CGA_KIND_ENUM, CGA_ENUM_COMPENSATE_CLOCK));
  // The scan chain accessors behave differently from the other enumerated settings: reading or
  // writing one raises an error instead of answering INVALID.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_pll_scan_chain_data(pll, CGA_ENUM_SCAN_CHAIN)), "dead code");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_scan_chain(pll)), "dead code");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::set_scan_chain(pll, CDB_PLL_SCAN_CHAIN_INVALID)), "dead code");
}

// The mode is not stored as a number but as one of several bits on the atom, and NORMAL is what
// reads back when none of them is set.
TEST_F(CutPllAccess, ModeBits) {
  CDB_ATOM_BITS_ENUM const bits[] = {CDB_ATOM_BITS_18, CDB_ATOM_BITS_20, CDB_ATOM_BITS_21, CDB_ATOM_BITS_45};
  for (int mode : {0, 7}) {
    // All four bits are set before each call, so the checks prove that the setter clears old bits
    // and not just that it sets none.
    for (CDB_ATOM_BITS_ENUM bit : bits) pll->set_bit(bit);
    U::set_pll_mode(pll, static_cast<CUT_PLL_MODE_ENUM>(mode));
    for (CDB_ATOM_BITS_ENUM bit : bits) EXPECT_FALSE(pll->test_bit(bit)) << mode << " " << bit;
    EXPECT_EQ(U::get_pll_mode(pll), CUT_PLL_MODE_NORMAL);
  }
  // The loop never clears bits between modes, so each pass also shows that a new mode replaces the
  // one before. It relies on the enumerators between the two ends being consecutive.
  for (int mode = CUT_PLL_MODE_NO_COMPENSATION; mode <= CUT_PLL_MODE_EXTERNAL_FEEDBACK; ++mode) {
    U::set_pll_mode(pll, static_cast<CUT_PLL_MODE_ENUM>(mode));
    EXPECT_EQ(U::get_pll_mode(pll), mode);
  }
  // The loop ended on EXTERNAL_FEEDBACK, which is the mode that bit 20 stands for.
  EXPECT_TRUE(pll->test_bit(CDB_ATOM_BITS_20));
  EXPECT_FALSE(pll->test_bit(CDB_ATOM_BITS_45)) << "one mode bit at a time";
  // Setting a second bit by hand makes a state the setter does not produce. The getter tests the
  // bits in a fixed order and the first hit wins, so changing that order would change the answer
  // here.
  pll->set_bit(CDB_ATOM_BITS_18);
  EXPECT_EQ(U::get_pll_mode(pll), CUT_PLL_MODE_ZERO_DELAY_BUFFER) << "18 before 20";
  EXPECT_EQ(U::get_pll_mode(lcell), CUT_PLL_MODE_NORMAL) << "bits the type does not allow";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::set_pll_mode(nullptr, CUT_PLL_MODE_NORMAL)), "pll_atom != 0");
}

// A width written to the store wins over the one in the primitive's port map. The first reads find
// nothing stored and fall back on the map, giving 2 input clocks and 10 clocks; once 1 and 3 are
// written, the same calls return those.
TEST_F(CutPllAccess, PortWidthsComeFromTheStoreAndElseThePortMap) {
  CDB_ATOM_NODE* single = one_output_pll();
  EXPECT_EQ(U::get_num_of_inclk(pll), 2);
  EXPECT_EQ(U::get_num_of_clk(pll), 10);
  EXPECT_EQ(U::get_num_of_clk(single), 1);
  EXPECT_EQ(U::get_num_of_extclk(pll), 4);
  EXPECT_EQ(U::get_num_of_clkbad(pll), 2);
  EXPECT_TRUE(U::set_int_data(pll, CGA_INT_NUM_OF_INCLK, 1));
  EXPECT_TRUE(U::set_int_data(pll, CGA_INT_NUM_OF_CLK, 3));
  EXPECT_EQ(U::get_num_of_inclk(pll), 1);
  EXPECT_EQ(U::get_num_of_clk(pll), 3);
  // The general size queries cover ports that have no stored width, such as SCLKOUT. The helpers
  // that look in the store first accept a fixed list of ports and raise an error for others, as
  // the last checks of this test show with this same port.
  EXPECT_EQ(U::get_output_port_size(pll, DB_OPORT_PLL_SCLKOUT), 2);
  EXPECT_EQ(U::get_output_port_size(single, DB_OPORT_PLL_SCLKOUT), 0);
  EXPECT_EQ(U::get_input_port_size(single, DB_CLOCK), 2);
  EXPECT_EQ(U::get_extclk_port_type(pll), CLK);
  EXPECT_EQ(U::get_num_of_clks_supported(pll), 0);
  EXPECT_FALSE(U::has_protocol_hint(pll));

  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_input_port_size_from_cga_or_wys_port_map(pll, DB_OUTPUT_ENABLE)),
            "Illegal port_type. Add port_type to the list if you necessary.");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_output_port_size_from_cga_or_wys_port_map(pll, DB_OPORT_PLL_SCLKOUT)),
            "Illegal port_type. Add port_type to the list if you necessary.");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_num_of_inclk(lcell)), "The atom being passed to this function must be a PLL");
}

// The two primitives differ in their ports: SCLKOUT has width 2 on `pll` and 0 on the one-output
// atom, and a width of 0 means the feature is absent.
TEST_F(CutPllAccess, SerialClockAndEnableOutputsFollowThePortMap) {
  CDB_ATOM_NODE* single = one_output_pll();
  EXPECT_TRUE(U::is_separate_sclkout_supported(pll));
  EXPECT_TRUE(U::is_separate_enableout_supported(pll));
  EXPECT_FALSE(U::is_separate_sclkout_supported(single));
  EXPECT_FALSE(U::is_separate_enableout_supported(single));
}

TEST_F(CutPllAccess, StoreRefusalsAreInternalErrors) {
  // Serves as the destination for the getter and the source for the setter in the table below.
  std::string text;
  struct CASE {
    // The lambdas capture by reference, so they may be called only while this test's locals and
    // fixture are alive. Wrapping the calls lets one loop check getters and setters with different
    // signatures.
    std::function<void()> call;
    char const* error;
  };
  // Most rows fail because `lcell` does not have the setting. The two rows on `pll` fail for other
  // reasons: a period is read before any has been stored, and a period is written at index -1. The
  // message names the kind of data and the direction, not the setting, so named wrappers report
  // the same text as the generic accessors.
  CASE const cases[] = {
      {[&] { U::get_int_data(lcell, CGA_INT_PRIMARY_CLOCK); }, "Failed getting CGA int data for PLL atom"},
      {[&] { U::get_uint_data(lcell, CGA_UINT_ADDRESS_WIDTH); }, "Failed getting CGA uint data for PLL atom"},
      {[&] { U::set_int_data(lcell, CGA_INT_PRIMARY_CLOCK, 1); }, "Failed setting CGA int data for PLL atom"},
      {[&] { U::get_bool_data(lcell, CGA_BOOL_USE_VCO_BYPASS); }, "Failed getting CGA bool data for PLL atom"},
      {[&] { U::set_bool_data(lcell, CGA_BOOL_USE_VCO_BYPASS, true); }, "Failed setting CGA bool data for PLL atom"},
      {[&] { U::get_scan_chain_mif_file(lcell, &text); }, "Failed getting CGA string data for PLL atom"},
      {[&] { U::set_scan_chain_mif_file(lcell, &text); }, "Failed setting CGA string data for PLL atom"},
      {[&] { U::get_int_vec_size(lcell, CGA_INT_VEC_INCLK_INPUT_PERIOD); },
       "Failed getting CGA int_vec size for PLL atom"},
      {[&] { U::get_inclk_input_period(pll, 0); }, "Failed getting CGA int_vec data for PLL atom"},
      {[&] { U::set_inclk_input_period(lcell, 0, 1); }, "Failed setting CGA int_vec data for PLL atom"},
      {[&] { U::set_inclk_input_period(pll, -1, 1); }, "Failed setting CGA int_vec data for PLL atom"},
      {[&] { U::get_min_lock_period(lcell); }, "Failed getting CGA int data for PLL atom"},
      {[&] { U::set_min_lock_period(lcell, 100); }, "Failed setting CGA int data for PLL atom"},
  };
  for (CASE const& c : cases) EXPECT_EQ(INTERNAL_ERROR_TEXT(c.call()), c.error);
}

TEST_F(CutPllAccess, NamedSettingsReadBackWhatTheirSettersWrite) {
  EXPECT_TRUE(U::set_primary_clock(pll, 1));
  EXPECT_TRUE(U::set_valid_lock_multiplier(pll, 3));
  EXPECT_TRUE(U::set_min_lock_period(pll, 900));
  // Negative delays are legal values here and must survive the round trip.
  EXPECT_TRUE(U::set_test_feedback_comp_delay(pll, -20));
  EXPECT_TRUE(U::set_use_vco_bypass(pll, true));
  EXPECT_TRUE(U::set_configuration_final(pll, true));
  EXPECT_EQ(U::get_primary_clock(pll), 1);
  // The named accessor and the generic one reach the same stored value, so the two can be mixed
  // freely.
  EXPECT_EQ(U::get_int_data(pll, CGA_INT_PRIMARY_CLOCK), 1);
  EXPECT_EQ(U::get_valid_lock_multiplier(pll), 3);
  EXPECT_EQ(U::get_min_lock_period(pll), 900);
  EXPECT_EQ(U::get_test_feedback_comp_delay(pll), -20);
  EXPECT_TRUE(U::use_vco_bypass(pll));
  EXPECT_TRUE(U::is_configuration_final(pll));
  EXPECT_FALSE(U::boost_bandwidth_setting(pll));

  std::string const file = "pll.mif";
  std::string read;
  EXPECT_TRUE(U::set_scan_chain_mif_file(pll, &file));
  EXPECT_TRUE(U::get_scan_chain_mif_file(pll, &read));
  EXPECT_EQ(read, file);

  // Writing index 1 of an empty list grows it to two entries and fills the gap with 0. Index 0
  // therefore reads as 0 afterwards, although reading it from an empty list is an error; a 0 can
  // mean that no period was ever given.
  EXPECT_TRUE(U::set_inclk_input_period(pll, 1, 1250));
  EXPECT_EQ(U::get_int_vec_size(pll, CGA_INT_VEC_INCLK_INPUT_PERIOD), 2) << "grows to the index";
  EXPECT_EQ(U::get_inclk_input_period(pll, 0), 0);
  EXPECT_EQ(U::get_inclk_input_period(pll, 1), 1250);
}

// These setters first ask whether the atom has the setting and answer false if it does not. Other
// setters, such as `set_min_lock_period`, raise an error for the same atom, so callers of this
// group have to look at the result to know whether anything was written.
TEST_F(CutPllAccess, PfdAndVcoPeriodSettersAcceptAnAtomWithoutThem) {
  EXPECT_FALSE(U::set_min_pfd_period(lcell, 100));
  EXPECT_FALSE(U::set_center_vco_period(lcell, 100));
  EXPECT_FALSE(U::set_delay_data_if_cga_variable_exists(lcell, CGA_INT_MAX_VCO_PERIOD, 100));
  EXPECT_TRUE(U::set_max_vco_period(pll, 700));
  EXPECT_EQ(U::get_max_vco_period(pll), 700);
}

// An atom that lacks this setting does not raise an error as `get_bool_data` would. The answer
// then comes from M of its user record; that record is empty for `lcell`, M is 0, and the result
// is false.
TEST_F(CutPllAccess, AdvancedUserSettingFallsBackOnTheUserRecord) {
  EXPECT_FALSE(U::is_user_specified_as_advanced(pll));
  EXPECT_TRUE(U::set_user_specified_as_advanced(pll, true));
  EXPECT_TRUE(U::is_user_specified_as_advanced(pll));
  EXPECT_FALSE(U::is_user_specified_as_advanced(lcell)) << "without bool 114: the empty user record's m";
}

// An atom with no stored record still gets a usable answer, in which M is 0. The user getter hands
// out the same address for different atoms, so that pointer must not be used to tell atoms apart.
TEST_F(CutPllAccess, RecordsWithoutObjectParameterZeroAreEmptyOnes) {
  CDB_ATOM_NODE* other = one_output_pll();
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const* empty = U::get_user_internal_parameters(pll);
  EXPECT_EQ(U::get_user_internal_parameters(other), empty);
  EXPECT_EQ(U::get_real_internal_parameters(pll).get_m(), 0);
  EXPECT_EQ(U::get_real_internal_parameters(other).get_m(), 0);
  EXPECT_EQ(empty->get_m(), 0);
  EXPECT_EQ(U::get_user_external_parameters(pll), U::get_real_external_parameters(other));

  // The record setters take their arguments and keep nothing, so M still reads 0 after them. Only
  // `store()` below makes the 4 visible through the atom.
  record.scalars().m = 4;
  U::set_real_internal_parameters(pll, record);
  U::set_user_internal_parameters(pll, record);
  U::set_real_external_parameters(pll, CDB_ATOM_PLL_EXTERNAL_PARAMETERS());
  EXPECT_EQ(U::get_real_internal_parameters(pll).get_m(), 0) << "the setters store nothing";

  store();
  EXPECT_EQ(U::get_real_internal_parameters(pll).get_m(), 4);
  // Storing the real record leaves the user record as it was: the two are looked up separately.
  EXPECT_EQ(U::get_user_internal_parameters(pll), empty);
  // A null atom is refused even by a setter that stores nothing, so callers must check for null
  // first.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_real_internal_parameters(nullptr).get_m()), "pll != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::set_user_external_parameters(nullptr, CDB_ATOM_PLL_EXTERNAL_PARAMETERS())),
            "pll != 0");
}

// Two atoms' records are two records: a caller comparing two PLLs compares both.
TEST_F(CutPllAccess, TheRealRecordsOfTwoAtomsNeverAlias) {
  CDB_ATOM_NODE* other = one_output_pll("other");
  record.scalars().m = 4;
  store();
  // The second record starts as a copy and then gets its own M, so the two atoms differ in that
  // one value, 4 against 9.
  CDB_ATOM_PLL_INTERNAL_PARAMETERS second = record;
  second.scalars().m = 9;
  store(other, second);
  // Both answers are held by value before either is checked, so the second read has no way to
  // change the first.
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const first_read = U::get_real_internal_parameters(pll);
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const second_read = U::get_real_internal_parameters(other);
  EXPECT_EQ(first_read.get_m(), 4);
  EXPECT_EQ(second_read.get_m(), 9);
}

// Each record type answers only for the members it has: the internal one knows N but not the
// bandwidth, and the external one does not know M. Asking for a member of the other kind raises an
// error that names the record type.
TEST_F(CutPllAccess, RecordMembersById) {
  record.scalars().n = 3;
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS external;
  // A single period makes index 0 the only valid one, so index 1 below is the first past the end.
  external.input_periods() = {800};
  EXPECT_EQ(U::get_pll_internal_parameters_int_data(&record, CGA_OBJECT_INT_N), 3);
  EXPECT_EQ(U::get_pll_external_parameters_int_vec_data(&external, CGA_OBJECT_INT_VEC_INCLK_INPUT_PERIOD, 0), 800);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_pll_internal_parameters_int_data(&record, CGA_OBJECT_INT_BANDWIDTH)),
            "Failed getting CGA int data from PLL internal parameters object");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_pll_external_parameters_int_data(&external, CGA_OBJECT_INT_M)),
            "Failed getting CGA int data from PLL external parameters object");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                U::get_pll_external_parameters_int_vec_data(&external, CGA_OBJECT_INT_VEC_INCLK_INPUT_PERIOD, 1)),
            "Failed getting CGA int vec data from PLL external parameters object");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                U::get_pll_internal_parameters_int_vec_data(&record, CGA_OBJECT_INT_VEC_INCLK_INPUT_PERIOD, 0)),
            "Failed getting CGA int vec data from PLL internal parameters object");
}

// The list of queries lives in the .def file, and each entry expands into two checks: false for a
// real atom and an error for null. A query added there is tested without any edit here.
TEST_F(CutPllAccess, UnsupportedFeaturesAnswerFalse) {
#define CUT_PLL_UNSUPPORTED_FEATURE(query)                \
  EXPECT_FALSE(U::query(pll)) << #query;                  \
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::query(nullptr)), "pll != 0") << #query;
#include "cut_pll_unsupported_features.def"
  // Nonzero starting values make it visible if the call were to reset its outputs to 0. Callers
  // must not read them after a false answer.
  int source = 7, divider = 7;
  EXPECT_FALSE(U::uses_iqtxrxclk_compensation_path(pll, &source, &divider));
  EXPECT_EQ(source + divider, 14) << "out-arguments untouched";
  EXPECT_FALSE(U::is_output_counter_in_hssi_clock_divider(pll));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_output_counter_in_hssi_clock_divider(lcell)), "Bad atom type");
  // These two do not answer false. They assert that the separate kinds are supported at all, so a
  // caller must ask that first.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_used_as_gpp_pll(pll)), "CUT_PLL_UTIL::is_separate_gpp_egpp_supported(pll)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::is_used_as_egpp_pll(pll)), "CUT_PLL_UTIL::is_separate_gpp_egpp_supported(pll)");
}

// Builds the inputs up step by step: one clock, then a constant on the second input, then a real
// clock there. Only the last state counts as switch-over.
TEST_F(CutPllAccess, SwitchOverNeedsTwoLiveReferenceClocks) {
  CDB_ATOM_NODE* source = atom(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM, "upstream");
  connect(out(source, DB_OPORT_PLL_IO_CLOCK0), in(pll, DB_CLOCK, 0));
  EXPECT_FALSE(U::is_using_switch_over(pll));
  in(pll, DB_CLOCK, 1)->set_vcc();
  EXPECT_FALSE(U::is_using_switch_over(pll)) << "a constant tie is not a clock";
  // The constant is removed before the net is attached, so that the next answer rests on the live
  // clock alone.
  in(pll, DB_CLOCK, 1)->clear_constant();
  connect(out(source, DB_OPORT_PLL_IO_CLOCK0), in(pll, DB_CLOCK, 1));
  EXPECT_TRUE(U::is_using_switch_over(pll));
  // Wiring the reconfiguration inputs changes nothing, because the three queries below answer
  // false whatever is connected.
  connect(out(source, DB_OPORT_PLL_IO_CLOCK0), in(pll, DB_IPORT_182, 0));
  connect(out(source, DB_OPORT_PLL_IO_CLOCK0), in(pll, DB_IPORT_PLL_PHASE_RECONFIG, 0));
  EXPECT_FALSE(U::is_using_reconfig(pll)) << "reconfiguration is not supported";
  EXPECT_FALSE(U::is_using_scan_reconfig(pll));
  EXPECT_FALSE(U::is_using_phase_reconfig(pll));
  // By now the upstream output drives inputs of `pll`, while nothing in this test has been
  // connected to CLK 0 of `pll`.
  EXPECT_TRUE(U::is_compensatable_destination(out(source, DB_OPORT_PLL_IO_CLOCK0)));
  EXPECT_FALSE(U::is_compensatable_destination(out(pll, CLK, 0)));
}

TEST_F(CutPllAccess, IoPllTypeNames) {
  EXPECT_TRUE(U::is_tennm_ph2_iopll(atom(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, "io380")));
  EXPECT_TRUE(U::is_tennm_ph2_iopll(atom(CDB_ATOM_KESTRAMO_IOPLL_ENUM, "io101")));
  EXPECT_FALSE(U::is_tennm_ph2_iopll(pll));
}

// The mappers return -1 for an index outside their table and do not raise an error. Tables differ
// in length: the high-count one ends at index 5, the low-count one at 4 and the cascade one at 0.
// An entry may itself hold WYS_MAX_PARAM_TYPE, so a caller has to test for that as well as for -1.
TEST(CutPllUtil, EnumMappersAnswerMinusOneOutsideTheirTables) {
  struct CASE {
    int (*mapper)(int);
    int index, value;
  };
  CASE const cases[] = {
      {U::get_pll_wys_param_counter_high_enum, 0, 968},
      {U::get_pll_wys_param_counter_high_enum, 5, 1114},
      {U::get_pll_wys_param_counter_high_enum, 6, -1},
      {U::get_pll_wys_param_counter_low_enum, 4, 1100},
      {U::get_pll_wys_param_counter_low_enum, 5, -1},
      {U::get_pll_wys_param_counter_use_casc_in_enum, 0, WYS_MAX_PARAM_TYPE},
      {U::get_pll_wys_param_counter_use_casc_in_enum, 1, -1},
      {U::get_pll_clock_type_enum, 4, CDB_PLL_CLOCK_TYPE_CLK4},
      {U::get_pll_counter_type_enum, 0, CDB_PLL_COUNTER_TYPE_C0},
      {U::get_pll_counter_type_enum, -1, -1},
      {U::get_pll_wys_param_clk_multiply_by_enum, 2, -1},
      {U::get_pll_wys_param_counter_test_source_enum, 4, -1},
  };
  for (CASE const& c : cases) EXPECT_EQ(c.mapper(c.index), c.value) << c.index;
  // Clock types up to CLK9 exist, but this table stops at index 4, so 5 is already outside it.
  for (int index : {-1, 5, 1000}) EXPECT_EQ(U::get_pll_clock_type_enum(index), -1) << index;
}

// The number of remap inputs depends on the PLL type, and AUTO is refused because it does not name
// a definite type. The type must be settled before this is called.
TEST(CutPllUtil, LutWidthsForScanRemapping) {
  EXPECT_EQ(U::get_number_of_lcell_comb_input(CDB_FERMOLD_LCELL_COMB_ENUM), 6);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_number_of_lcell_comb_input(CDB_WYVREL_LOGICAL_PLL_SINGLE_CLOCK_ENUM)),
            "Bad wysiwyg type");
  EXPECT_EQ(U::get_number_of_remap_lut_inputs(CDB_PLL_TYPE_GPLL), 3);
  EXPECT_EQ(U::get_number_of_remap_lut_inputs(CDB_PLL_TYPE_ENHANCED), 4);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::get_number_of_remap_lut_inputs(CDB_PLL_TYPE_AUTO)), "Unexpected PLL type");
}

// EXPECT_STREQ compares the characters, not the addresses, so the constants may live anywhere as
// long as their text stays the same.
TEST(CutPllUtil, ExportedNames) {
  EXPECT_STREQ(CUT_PLL_TYPE_USER_NAME_NONE, "");
  EXPECT_STREQ(CUT_PLL_TYPE_USER_NAME_PELLOR_FAST, "Left/Right");
  EXPECT_STREQ(CUT_PLL_TYPE_USER_NAME_PELLOR_ENHANCED, "Top/Bottom");
  EXPECT_STREQ(CUT_PLL_CLOCK_TYPE_SCLKOUT0_NAME, "sclkout0");
  EXPECT_STREQ(CUT_PLL_CLOCK_TYPE_SCLKOUT1_NAME, "sclkout1");
  EXPECT_STREQ(CUT_PLL_CLOCK_TYPE_ENABLE0_NAME, "enable0");
  EXPECT_STREQ(CUT_PLL_CLOCK_TYPE_ENABLE1_NAME, "enable1");
}

}  // namespace
