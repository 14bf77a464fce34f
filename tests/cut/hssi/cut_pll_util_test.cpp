/*
 * Checks CUT_PLL_UTIL, chiefly the output clock period it works out from a PLL's parameter record.
 * The fixture fills a record in memory, and nothing of it reaches the atom until store() copies it
 * there, so a test alters the record first, then stores it and calls period(). The division of a
 * cascaded counter is multiplied by that of the counter before it.
 */
#include "cut_pll_util_sys.h"

#include <gtest/gtest.h>

#include <vector>

#include "cdb/cdb_atom_pll_parameters.h"
#include "cga/cga_interface.h"
#include "cut_cga_util_sys.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"

namespace {

// A PLL with M 4, N 2 and reference clocks of 800 and 1200, the second primary. Output
// 0 uses counter C0 (3 + 2); output 1 counter C1 (1 + 1), cascaded from C0; output 2
// the bypassed counter C2.
class PLL : public NETLIST_BUILDER {
 public:
  PLL() {
    record.scalars().m = 4;
    record.scalars().n = 2;
    set_counter(C0, 1, 3, 2, false);
    set_counter(C1, 1, 1, 1, true);
    // Mode 0 is the bypass. Its 7 + 7 must be ignored: counted, it would give 7000 for an input of
    // 1000 where 500 is expected.
    set_counter(C2, 0, 7, 7, false);
    record.set_clk_counter(DB_OPORT_PLL_IO_CLOCK0, 0, C0);
    record.set_clk_counter(DB_OPORT_PLL_IO_CLOCK0, 1, C1);
    record.set_clk_counter(DB_OPORT_PLL_IO_CLOCK0, 2, C2);
    // The chain is read from this list: C1 asks for a cascade input and finds C0 in front of it.
    record.cascade_counters() = {C0, C1};
    EXPECT_TRUE(cut_get_cga()->set_int_vec_data(pll, CGA_INT_VEC_INCLK_INPUT_PERIOD, std::vector<int>{800, 1200}));
    EXPECT_TRUE(cut_get_cga()->set_int_data(pll, CGA_INT_PRIMARY_CLOCK, 1));
  }
  void store() { EXPECT_TRUE(cut_get_cga()->set_object_data(pll, CGA_OBJECT_INTERNAL_PARAMETERS, &record)); }
  int period(unsigned short index, int input) const {
    return CUT_PLL_UTIL::get_real_output_clock_period(pll, DB_OPORT_PLL_IO_CLOCK0, index, input);
  }

  static constexpr CDB_PLL_COUNTER_TYPE_ENUM C0 = CDB_PLL_COUNTER_TYPE_C0, C1 = CDB_PLL_COUNTER_TYPE_C1,
                                            C2 = CDB_PLL_COUNTER_TYPE_C2;
  CDB_ATOM_NODE* pll = atom(CDB_ATOM_WYVREL_IOPLL_ENUM, "pll");
  CDB_ATOM_PLL_INTERNAL_PARAMETERS record;

 private:
  void set_counter(CDB_PLL_COUNTER_TYPE_ENUM c, int mode, int high, int low, bool cascaded) {
    CDB_ATOM_PLL_INTERNAL_PARAMETERS::COUNTER& counter = record.counter(c);
    counter.mode = mode;
    counter.high = high;
    counter.low = low;
    counter.use_casc_in = cascaded;
  }
};

TEST(CutPllUtil, RealOutputPeriodIsInputTimesNTimesTheCounterChainOverM) {
  PLL p;
  p.store();
  struct CASE {
    unsigned short index;
    int input;
    int period;
  };
  // In numbers: 2500, 5000, 500, 500 and 3000. The last row passes the primary marker, so the
  // period comes from the atom's own list, where entry 1 is 1200.
  CASE const cases[] = {
      {0, 1000, 1000 * 2 * 5 / 4},
      {1, 1000, 1000 * 2 * (2 * 5) / 4},  // through the cascade
      {2, 1000, 1000 * 2 / 4},            // a bypassed counter divides by nothing
      {3, 1000, 1000 * 2 / 4},            // an output without a counter
      {0, CUT_PLL_UTIL::PRIMARY_INPUT_PERIOD, 1200 * 2 * 5 / 4},
  };
  for (CASE const& c : cases) EXPECT_EQ(p.period(c.index, c.input), c.period) << c.index << " " << c.input;
}

TEST(CutPllUtil, AnEmptyRecordOrABrokenCascadeIsAnInternalError) {
  PLL p;
  // Without store() the atom has no multiplier, and the error takes the place of a division by a
  // zero M.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(p.period(0, 1000)), "loop_multiplier != 0") << "no record on the atom";
  // C1 still asks for a cascade input but now has nothing in front of it.
  p.record.cascade_counters() = {PLL::C1};
  p.store();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(p.period(1, 1000)), "count_type != CDB_PLL_COUNTER_TYPE_INVALID");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PLL_UTIL::get_real_output_clock_period(nullptr, DB_OPORT_PLL_IO_CLOCK0, 0, 1)),
            "pll != 0");
}

TEST(CutPllUtil, TypeAndTransceiverRole) {
  PLL p;
  // Neither query needs the record: store() hasn't been called.
  EXPECT_EQ(CUT_PLL_UTIL::get_pll_type(p.pll), -1);
  EXPECT_FALSE(CUT_PLL_UTIL::is_used_as_transceiver_pll(p.pll));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PLL_UTIL::is_used_as_transceiver_pll(nullptr)), "pll != 0");
}

TEST(CutPllUtil, TheStoredRecordIsACopy) {
  PLL p;
  p.store();
  // If the atom kept a pointer to this record, the period below would fail on a zero M. The copy
  // still has 4, giving 1000 * 2 * 5 / 4.
  p.record.scalars().m = 0;
  EXPECT_EQ(p.period(0, 1000), 2500);
  CDB_ATOM_PLL_INTERNAL_PARAMETERS read;
  ASSERT_TRUE(cut_get_cga()->get_object_data(p.pll, CGA_OBJECT_INTERNAL_PARAMETERS, &read));
  EXPECT_EQ(read.get_m(), 4);
  for (unsigned short output = 0; output < 3; ++output)
    EXPECT_EQ(read.get_clk_counter(DB_OPORT_PLL_IO_CLOCK0, output), p.record.get_clk_counter(DB_OPORT_PLL_IO_CLOCK0, output));
  EXPECT_EQ(read.get_clk_counter(DB_OPORT_PLL_IO_CLOCK0, 2), PLL::C2);
  CGA_BYTES_OBJECT bytes;
  // Reading into an object of another type is refused with false.
  EXPECT_FALSE(cut_get_cga()->get_object_data(p.pll, CGA_OBJECT_INTERNAL_PARAMETERS, &bytes));
}

}  // namespace
