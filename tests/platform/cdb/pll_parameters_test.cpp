// The PLL parameter records: clocks keyed by (port type, index), copies that keep
// every field and table, and reads by member id that answer only for what a record holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_atom_pll_parameters.h"
#include "internal_error_catcher.h"

namespace {

// The lower number matters: clocks are ordered by port type first, so CLK clocks come before
// EXTCLK clocks in the lists below.
constexpr DB_OUTPUT_PORT_TYPE CLK = DB_OPORT_PLL_IO_CLOCK0;      // 22
constexpr DB_OUTPUT_PORT_TYPE EXTCLK = DB_OPORT_PLL_IO_CLOCK1;   // 37

// A member-id vector read out element by element; {-1} when the record refuses it.
template <class RECORD>
std::vector<int> vector_of(RECORD const& record, CGA_OBJECT_INT_VEC_DATA_ENUM id) {
  // The size call also tells whether the record holds the member. An empty member gives {} and a
  // refused one {-1}: the input periods of a fresh external record give {}, those of an internal
  // record {-1}.
  int size = 0;
  if (!record.size_of_int_vec(id, &size)) return {-1};
  // Sized before the loop, so each element has a fixed place for the read to write to.
  std::vector<int> elements(size);
  for (int i = 0; i < size; ++i) EXPECT_TRUE(record.get_int_vec_data(id, i, &elements[i])) << i;
  return elements;
}

template <class RECORD>
int int_of(RECORD const& record, CGA_OBJECT_INT_DATA_ENUM id) {
  // Refusal is shown as -99 because -1 is a real answer: an unset lock_window_ui reads -1.
  int value = -99;
  return record.get_int_data(id, &value) ? value : -99;
}

// Clocks set out of key order: (37, 1), (22, 3), (22, 0).
CDB_ATOM_PLL_EXTERNAL_PARAMETERS three_clocks() {
  // The first setter for a key creates the clock and later ones fill in the same entry, so these
  // eight calls make three clocks. Fields that aren't set keep their defaults; (22, 0) gets only a
  // time delay and so has duty cycle 50 and multiplier 0.
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS record;
  record.set_clk_multiply_by(EXTCLK, 1, 5);
  record.set_clk_divide_by(EXTCLK, 1, 2);
  record.set_clk_phase_shift(EXTCLK, 1, -250);
  record.set_clk_use_even_counter_value(EXTCLK, 1, true);
  record.set_clk_multiply_by(CLK, 3, 7);
  record.set_clk_duty_cycle(CLK, 3, 40);
  record.set_clk_time_delay(CLK, 0, 125);
  return record;
}

// The same index under two port types gives two separate clocks: (22, 1) and (37, 1) hold
// different counters. A key that was never set reads as INVALID.
TEST(PllInternalParameters, ClockCountersAreKeyedByPortTypeAndIndex) {
  CDB_ATOM_PLL_INTERNAL_PARAMETERS record;
  record.set_clk_counter(CLK, 1, CDB_PLL_COUNTER_TYPE_C1);
  record.set_clk_counter(EXTCLK, 1, CDB_PLL_COUNTER_TYPE_C3);
  EXPECT_EQ(record.get_clk_counter(CLK, 1), CDB_PLL_COUNTER_TYPE_C1);
  EXPECT_EQ(record.get_clk_counter(EXTCLK, 1), CDB_PLL_COUNTER_TYPE_C3);
  EXPECT_EQ(record.get_clk_counter(CLK, 0), CDB_PLL_COUNTER_TYPE_INVALID);
  record.set_clk_counter(CLK, 1, CDB_PLL_COUNTER_TYPE_INVALID);  // takes the counter away
  EXPECT_EQ(record.get_clk_counter(CLK, 1), CDB_PLL_COUNTER_TYPE_INVALID);
  // The entry itself must be gone, not just its counter. A kept entry with an INVALID counter
  // would make this list {22, 37}.
  EXPECT_EQ(vector_of(record, CGA_OBJECT_INT_VEC_CLK_PORT_TYPE), (std::vector<int>{EXTCLK}));
  // END is one past the last counter and is refused. INVALID also lies outside the checked range
  // but is accepted by this setter, as the call that removes a clock.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(record.set_clk_counter(CLK, 2, CDB_PLL_COUNTER_TYPE_END)),
            "counter >= CDB_PLL_COUNTER_TYPE_BEGIN && counter < CDB_PLL_COUNTER_TYPE_END");
}

// The lock settings use -1 for unset while dpa_divider starts at 0, so a reader can't test all of
// them for the same value.
TEST(PllInternalParameters, LockSettingsStartUnsetAndCountersAreChecked) {
  CDB_ATOM_PLL_INTERNAL_PARAMETERS record;
  EXPECT_EQ(record.get_lock_window_ui(), -1);
  EXPECT_EQ(record.get_lock_high(), -1);
  EXPECT_EQ(record.get_lock_low(), -1);
  EXPECT_EQ(record.get_dpa_divider(), 0);
  // counter() returns a reference into the record, so these writes are what the getters below
  // read. Each counter has its own slot, which is why C3 still reads false.
  record.counter(CDB_PLL_COUNTER_TYPE_C2).test_source = 1;
  record.counter(CDB_PLL_COUNTER_TYPE_C2).use_casc_in = true;
  EXPECT_EQ(record.get_counter_test_source(CDB_PLL_COUNTER_TYPE_C2), 1);
  EXPECT_TRUE(record.get_counter_use_casc_in(CDB_PLL_COUNTER_TYPE_C2));
  EXPECT_FALSE(record.get_counter_use_casc_in(CDB_PLL_COUNTER_TYPE_C3));
  char const* const out_of_range = "counter >= CDB_PLL_COUNTER_TYPE_BEGIN && counter < CDB_PLL_COUNTER_TYPE_END";
  // Unlike set_clk_counter, access to a counter's settings refuses INVALID too, because there is
  // no slot for it.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(record.get_counter_mode(CDB_PLL_COUNTER_TYPE_INVALID)), out_of_range);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(record.counter(CDB_PLL_COUNTER_TYPE_END)), out_of_range);
}

TEST(PllExternalParameters, ACopyKeepsEveryClockAndField) {
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS record = three_clocks();
  record.scalars().f_pole = 2.5e6;
  record.scalars().bandwidth_range_specified = true;
  record.scalars().f_bandwidth_range_high = 1.25e6;
  // Five values in the order the struct declares them; reordering its members would silently
  // change what these braces set.
  record.scalars().phase_margin = {45, 40, 50, true, true};
  record.scalars().jitter_peak = {1.5, 0, 0, true, false};
  record.scalars().down_spread = "0.50 %";
  record.scalars().vco_frequency_control = CDB_PLL_VCO_FREQUENCY_CONTROL_MANUAL_PHASE;
  record.input_periods() = {10000, 8000};
  // Copied before the original changes. The next line sets the original's multiplier to 9, and a
  // copy that shared the clock table would then read 9 instead of 5.
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS const copy(record);
  record.set_clk_multiply_by(EXTCLK, 1, 9);  // the copy has tables of its own
  EXPECT_EQ(copy.get_clk_multiply_by(EXTCLK, 1), 5);
  EXPECT_EQ(copy.get_clk_divide_by(EXTCLK, 1), 2);
  EXPECT_EQ(copy.get_clk_phase_shift(EXTCLK, 1), -250);
  EXPECT_TRUE(copy.get_clk_use_even_counter_value(EXTCLK, 1));
  // The even counter value and the even counter mode are separate flags; three_clocks sets only
  // the value.
  EXPECT_FALSE(copy.get_clk_use_even_counter_mode(EXTCLK, 1));
  EXPECT_EQ(copy.get_clk_duty_cycle(CLK, 3), 40);
  EXPECT_DOUBLE_EQ(copy.get_f_pole(), 2.5e6);
  EXPECT_TRUE(copy.is_bandwidth_range_specified());
  EXPECT_DOUBLE_EQ(copy.get_f_bandwidth_range_high(), 1.25e6);
  EXPECT_EQ(copy.get_phase_margin(), record.get_phase_margin());
  EXPECT_EQ(copy.get_jitter_peak(), record.get_jitter_peak());
  EXPECT_EQ(copy.get_down_spread(), "0.50 %");
  EXPECT_EQ(copy.get_vco_frequency_control(), CDB_PLL_VCO_FREQUENCY_CONTROL_MANUAL_PHASE);
  EXPECT_EQ(copy.input_periods(), (std::vector<int>{10000, 8000}));
  // A clock never set reads the defaults, and reading it adds no clock.
  EXPECT_EQ(copy.get_clk_multiply_by(CLK, 9), 0);
  // The duty cycle is the field whose default isn't 0, so a clock that was never set can't be
  // recognized by all its fields being zero.
  EXPECT_EQ(copy.get_clk_duty_cycle(CLK, 9), 50);
  EXPECT_EQ(copy.clocks().entries().size(), 3u);
}

// The clock members are parallel lists: the same position in each belongs to the same clock.
// Position 1 is (22, 3), with multiplier 7, divider 0, duty cycle 40 and delay 0. The order
// follows the key and not the order of the setter calls, which began with (37, 1).
TEST(PllExternalParameters, ClockMembersListTheClocksInKeyOrder) {
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS const record = three_clocks();
  struct CASE {
    CGA_OBJECT_INT_VEC_DATA_ENUM id;
    std::vector<int> elements;
  };
  for (CASE const& c : {
           CASE{CGA_OBJECT_INT_VEC_CLK_PORT_TYPE, {CLK, CLK, EXTCLK}},
           CASE{CGA_OBJECT_INT_VEC_CLK_INDEX, {0, 3, 1}},
           CASE{CGA_OBJECT_INT_VEC_CLK_MULTIPLY_BY, {0, 7, 5}},
           CASE{CGA_OBJECT_INT_VEC_CLK_DIVIDE_BY, {0, 0, 2}},
           CASE{CGA_OBJECT_INT_VEC_CLK_PHASE_SHIFT, {0, 0, -250}},
           CASE{CGA_OBJECT_INT_VEC_CLK_DUTY_CYCLE, {50, 40, 50}},
           CASE{CGA_OBJECT_INT_VEC_CLK_TIME_DELAY, {125, 0, 0}},
           CASE{CGA_OBJECT_INT_VEC_INCLK_INPUT_PERIOD, {}},
           CASE{CGA_OBJECT_INT_VEC_CLK_COUNTER, {-1}},   // an internal member
           CASE{CGA_OBJECT_INT_VEC_COUNTER_HIGH, {-1}},  // an internal member
       }) {
    EXPECT_EQ(vector_of(record, c.id), c.elements) << ktl_get_translator<CGA_OBJECT_INT_VEC_DATA_ENUM>().get_debug_string(c.id);
  }
  int element = -99;
  // Three clocks allow the indexes 0 to 2, so 3 is the first one past the end. Both refused reads
  // must leave the output as it was.
  EXPECT_FALSE(record.get_int_vec_data(CGA_OBJECT_INT_VEC_CLK_INDEX, 3, &element));
  EXPECT_FALSE(record.get_int_vec_data(CGA_OBJECT_INT_VEC_CLK_INDEX, -1, &element));
  EXPECT_EQ(element, -99);
}

// Each id is put to both records. The one that holds the member returns its value and the other
// refuses; CGA_OBJECT_INT_30 is refused by both.
TEST(PllParameterRecords, IntegerMembersAnswerOnlyForTheRecordThatHoldsThem) {
  CDB_ATOM_PLL_INTERNAL_PARAMETERS internal;
  internal.scalars().m = 12;
  internal.scalars().lock_high = 4;
  internal.scalars().dpa_divider = 2;
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS external;
  external.scalars().bandwidth_range_high = 3000;
  external.scalars().vco_phase_shift_step = 125;
  external.scalars().dpa_divide_by = 3;
  struct CASE {
    CGA_OBJECT_INT_DATA_ENUM id;
    int internal, external;  // -99: refused
  };
  for (CASE const& c : {
           CASE{CGA_OBJECT_INT_M, 12, -99},
           CASE{CGA_OBJECT_INT_LOCK_HIGH, 4, -99},
           CASE{CGA_OBJECT_INT_LOCK_WINDOW_UI, -1, -99},
           CASE{CGA_OBJECT_INT_DPA_DIVIDER, 2, -99},
           CASE{CGA_OBJECT_INT_BANDWIDTH_RANGE_HIGH, -99, 3000},
           CASE{CGA_OBJECT_INT_VCO_PHASE_SHIFT_STEP, -99, 125},
           CASE{CGA_OBJECT_INT_DPA_DIVIDE_BY, -99, 3},
           CASE{CGA_OBJECT_INT_30, -99, -99},
       }) {
    SCOPED_TRACE(ktl_get_translator<CGA_OBJECT_INT_DATA_ENUM>().get_debug_string(c.id));
    EXPECT_EQ(int_of(internal, c.id), c.internal);
    EXPECT_EQ(int_of(external, c.id), c.external);
  }
}

// Counter members and clock members differ in length: a counter member has one element for each
// counter, set or not, while a clock member lists only the clocks that were set.
TEST(PllInternalParameters, CounterMembersRunOverEveryCounter) {
  CDB_ATOM_PLL_INTERNAL_PARAMETERS record;
  record.counter(CDB_PLL_COUNTER_TYPE_M).high = 6;
  record.counter(CDB_PLL_COUNTER_TYPE_K2).ph = 3;
  record.set_clk_counter(EXTCLK, 0, CDB_PLL_COUNTER_TYPE_C4);
  record.set_clk_counter(CLK, 2, CDB_PLL_COUNTER_TYPE_C0);
  std::vector<int> high = vector_of(record, CGA_OBJECT_INT_VEC_COUNTER_HIGH);
  // Must hold before the next line uses the counter's value as an index into the vector.
  ASSERT_EQ(high.size(), static_cast<std::size_t>(CDB_PLL_COUNTER_TYPE_END));
  EXPECT_EQ(high[CDB_PLL_COUNTER_TYPE_M], 6);
  // The 3 was written to K2, so this also requires K2 to be the last counter before END.
  EXPECT_EQ(vector_of(record, CGA_OBJECT_INT_VEC_COUNTER_PH).back(), 3);
  // (37, 0) was set first, but (22, 2) has the lower key. So C0 comes before C4, and the index
  // list below is {2, 0}.
  EXPECT_EQ(vector_of(record, CGA_OBJECT_INT_VEC_CLK_COUNTER),
            (std::vector<int>{CDB_PLL_COUNTER_TYPE_C0, CDB_PLL_COUNTER_TYPE_C4}));
  EXPECT_EQ(vector_of(record, CGA_OBJECT_INT_VEC_CLK_INDEX), (std::vector<int>{2, 0}));
  // Multipliers and input periods belong to the external record, so the internal one refuses both.
  EXPECT_EQ(vector_of(record, CGA_OBJECT_INT_VEC_CLK_MULTIPLY_BY), (std::vector<int>{-1}));
  EXPECT_EQ(vector_of(record, CGA_OBJECT_INT_VEC_INCLK_INPUT_PERIOD), (std::vector<int>{-1}));
}

// An id needs a name even if no record answers for it: CGA_OBJECT_INT_30 is refused by both
// records above but is still named here. COUNT is the exclusive end of both loops.
TEST(PllParameterRecords, EveryMemberIdHasAName) {
  auto const& ints = ktl_get_translator<CGA_OBJECT_INT_DATA_ENUM>();
  for (int id = 0; id < CGA_OBJECT_INT_DATA_COUNT; ++id)
    EXPECT_NE(ints.get_debug_string(static_cast<CGA_OBJECT_INT_DATA_ENUM>(id)), nullptr) << id;
  auto const& vectors = ktl_get_translator<CGA_OBJECT_INT_VEC_DATA_ENUM>();
  for (int id = 0; id < CGA_OBJECT_INT_VEC_DATA_COUNT; ++id)
    EXPECT_NE(vectors.get_debug_string(static_cast<CGA_OBJECT_INT_VEC_DATA_ENUM>(id)), nullptr) << id;
  EXPECT_STREQ(ints.get_debug_string(CGA_OBJECT_INT_LOCK_WINDOW_UI), "lock_window_ui");
  EXPECT_STREQ(vectors.get_debug_string(CGA_OBJECT_INT_VEC_CLK_COUNTER), "clk_counter");
}

}  // namespace
