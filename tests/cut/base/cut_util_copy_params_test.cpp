/*
 * Tests how parameter values are copied from one atom to another and how the results are counted.
 * The fixture fills a PLL through the current parameter store, the copier writes to a second atom,
 * and the store is then asked what arrived. Successes and refusals are added to two counters owned
 * by the caller. The fixture uses the global current store, so a test that removes the store has
 * to put it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base_fixture.h"
#include "cga/cga_interface.h"
#include "cut_util_sys.h"
#include "internal_error_catcher.h"

namespace {

using base_fixture::NETLIST;
using base_fixture::PLL_TYPE;

// A PLL holds eight values of the copied kinds (bool 2, int, qword, string, time 3),
// one object and five values of vector kinds, which are not copied.
constexpr unsigned PLL_SCALARS = 8;

// An object type the store keeps no shared object of.
class UNSHARED_OBJECT : public CGA_OBJECT {
 public:
  // Type 7 is what makes the store's lookup of a shared object fail; the object itself can be
  // stored and cloned as usual.
  int get_object_type() const override { return 7; }
  std::unique_ptr<CGA_OBJECT> clone() const override { return std::make_unique<UNSHARED_OBJECT>(*this); }
  // There are no data members to take over, so a matching type is all that assignment needs to
  // report success.
  bool assign(CGA_OBJECT const& other) override { return other.get_object_type() == 7; }
};

class CopyParameters : public testing::Test {
 protected:
  CGA_INTERFACE& store() { return *cga_current_interface(); }

  // A PLL with values of each of its copied kinds, its object and a vector value.
  CDB_ATOM_NODE* filled_pll(std::string const& name) {
    CDB_ATOM_NODE* pll = m_netlist.atom(PLL_TYPE, name);
    store().set_bool_data(pll, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, true);
    store().set_int_data(pll, CGA_INT_DUTY_CYCLE, 40);
    store().set_string_data(pll, CGA_STRING_CLOCK_NAME, "clk_out");
    store().set_time_data(pll, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, CGA_TIME_VALUE{125.0, 3});
    store().set_qword_data(pll, CGA_QWORD_VCO_FREQUENCY_HZ, 1ull << 40);
    // A vector value is written on purpose, so that its absence from the copy proves the kind is
    // left out and not merely unset.
    store().set_int_vec_data(pll, CGA_INT_VEC_COUNTER_HIGH, std::vector<int>{1, 2});
    CGA_BYTES_OBJECT object;
    object.bytes = {1, 2, 3};
    store().set_object_data(pll, CGA_OBJECT_INTERNAL_PARAMETERS, &object);
    return pll;
  }

  NETLIST m_netlist;
};

TEST_F(CopyParameters, SameTypeTakesEveryValueOfTheCopiedKindsAndAddsToTheCopiedCounter) {
  CDB_ATOM_NODE* source = filled_pll("source");
  CDB_ATOM_NODE* copy = m_netlist.atom(PLL_TYPE, "copy");
  // The counters start at 5 and 3, not 0, so a copier that overwrote them would be noticed: 5 + 8
  // values + 1 object gives 14 copied, and failed stays 3.
  unsigned copied = 5, failed = 3;
  CUT_UTIL::copy_cga_parameters(*source, *copy, &copied, &failed);
  EXPECT_EQ(copied, 5 + PLL_SCALARS + 1);
  EXPECT_EQ(failed, 3u);

  bool flag = false;
  int duty = 0;
  std::string clock;
  CGA_TIME_VALUE reference;
  std::uint64_t vco = 0;
  CGA_BYTES_OBJECT object;
  // Each getter reports whether it found a value, and the local variables start with other values
  // than those expected, so a getter that writes nothing cannot pass.
  EXPECT_TRUE(store().get_bool_data(copy, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, &flag) && flag);
  EXPECT_TRUE(store().get_int_data(copy, CGA_INT_DUTY_CYCLE, &duty) && duty == 40);
  EXPECT_TRUE(store().get_string_data(copy, CGA_STRING_CLOCK_NAME, &clock) && clock == "clk_out");
  EXPECT_TRUE(store().get_time_data(copy, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, &reference));
  EXPECT_EQ(reference, (CGA_TIME_VALUE{125.0, 3}));
  EXPECT_TRUE(store().get_qword_data(copy, CGA_QWORD_VCO_FREQUENCY_HZ, &vco) && vco == 1ull << 40);
  EXPECT_TRUE(store().get_object_data(copy, CGA_OBJECT_INTERNAL_PARAMETERS, &object));
  EXPECT_EQ(object.bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(store().is_written(copy, CGA_KIND_INT_VEC, CGA_INT_VEC_COUNTER_HIGH));
}

TEST_F(CopyParameters, CountersGrowOverCallsAndNullCountersStillCopy) {
  CDB_ATOM_NODE* source = filled_pll("source");
  CDB_ATOM_NODE* copy = m_netlist.atom(PLL_TYPE, "copy");
  unsigned copied = 0, failed = 0;
  CUT_UTIL::copy_cga_parameters(*source, *copy, &copied, &failed);
  // Copying onto values that are already there counts as copied again: 2 x (8 + 1) = 18.
  CUT_UTIL::copy_cga_parameters(*source, *copy, &copied, &failed);
  EXPECT_EQ(copied, 2 * (PLL_SCALARS + 1));
  EXPECT_EQ(failed, 0u);

  CDB_ATOM_NODE* quiet = m_netlist.atom(PLL_TYPE, "quiet");
  CUT_UTIL::copy_cga_parameters(*source, *quiet, nullptr, nullptr);
  int duty = 0;
  EXPECT_TRUE(store().get_int_data(quiet, CGA_INT_DUTY_CYCLE, &duty) && duty == 40);
}

TEST_F(CopyParameters, WritesTheDestinationRefusesAreCountedAsFailedAndTheCopyGoesOn) {
  CDB_ATOM_NODE* source = filled_pll("source");
  // An atom of another type refuses the PLL parameters. Each refusal is counted and the loop
  // carries on: 2 + 8 + 1 = 11 failed, none copied.
  CDB_ATOM_NODE* dsp = m_netlist.atom(base_fixture::DSP_TYPE, "dsp");
  unsigned copied = 0, failed = 2;
  CUT_UTIL::copy_cga_parameters(*source, *dsp, &copied, &failed);
  EXPECT_EQ(copied, 0u);
  EXPECT_EQ(failed, 2 + PLL_SCALARS + 1);
}

TEST_F(CopyParameters, OneKindAloneCopiesOnlyThatKind) {
  CDB_ATOM_NODE* source = filled_pll("source");
  CDB_ATOM_NODE* copy = m_netlist.atom(PLL_TYPE, "copy");
  unsigned copied = 0, failed = 0;
  CUT_UTIL::copy_cga_time_parameters(*source, *copy, &copied, &failed);
  // Three time values are counted although filled_pll sets only one: the count follows the time
  // parameters a PLL holds, not the writes made in the fixture.
  EXPECT_EQ(copied, 3u);
  EXPECT_TRUE(store().is_written(copy, CGA_KIND_TIME, CGA_TIME_REFERENCE_CLOCK_FREQUENCY));
  EXPECT_FALSE(store().is_written(copy, CGA_KIND_INT, CGA_INT_DUTY_CYCLE));
}

TEST_F(CopyParameters, AnObjectOfATypeWithoutSharedObjectIsSkippedUncounted) {
  CDB_ATOM_NODE* source = m_netlist.atom(PLL_TYPE, "source");
  UNSHARED_OBJECT object;
  // The write must succeed, or the source would have no object and the test would pass without
  // reaching the skipped case.
  ASSERT_TRUE(store().set_object_data(source, CGA_OBJECT_INTERNAL_PARAMETERS, &object));
  CDB_ATOM_NODE* copy = m_netlist.atom(PLL_TYPE, "copy");
  unsigned copied = 0, failed = 0;
  CUT_UTIL::copy_cga_object_parameters(*source, *copy, &copied, &failed);
  // Both counters are unsigned, so a sum of 0 means that neither moved.
  EXPECT_EQ(copied + failed, 0u);
  int type = -1;
  EXPECT_FALSE(store().get_object_type(copy, CGA_OBJECT_INTERNAL_PARAMETERS, &type));
}

TEST_F(CopyParameters, WithoutAParameterStoreTheFirstCopierStops) {
  // The source is filled while the store still exists, because store() dereferences the current
  // interface.
  CDB_ATOM_NODE* source = filled_pll("source");
  CDB_ATOM_NODE* copy = m_netlist.atom(PLL_TYPE, "copy");
  CGA_INTERFACE* const previous = cga_set_current_interface(nullptr);
  std::string const text = INTERNAL_ERROR_TEXT(CUT_UTIL::copy_cga_parameters(*source, *copy, nullptr, nullptr));
  // The store goes back before the comparison. INTERNAL_ERROR_TEXT has already caught the error,
  // so this line is reached and later tests find a store again.
  cga_set_current_interface(previous);
  EXPECT_EQ(text, "cga_iface != 0");
}

}  // namespace
