// The back end's shared netlist traits and the packed router delay info.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cut_da_util_sys.h"
#include "cut_debug_output.h"
#include "internal_error_catcher.h"

namespace {

using UTIL = CUT_DA_ROUTER_UTIL;
using SLOTS = std::array<short, UTIL::DELAY_INFO_COUNT>;

// Reading the eight slots into one array lets a test compare the whole buffer at once, so a write
// that strays into a neighbouring slot fails as surely as a wrong value.
SLOTS slots_of(unsigned char const* buffer) {
  SLOTS slots;
  for (int k = 0; k < UTIL::DELAY_INFO_COUNT; ++k) slots[k] = UTIL::get(UTIL::DELAY_INFO_TYPE(k), buffer);
  return slots;
}

// Even slots hold the least value of a short and odd slots the greatest; a slot that still reads
// so has not been packed.
SLOTS const k_initial = {-32768, 32767, -32768, 32767, -32768, 32767, -32768, 32767};

TEST(DaRouterUtil, AFreshBufferHoldsTheInitialPatternAndDumpsIt) {
  std::vector<unsigned char> const buffer = UTIL::initialize();
  // This assertion ends the test on failure, because slots_of reads 16 bytes through the bare
  // pointer and would run past the end of a shorter vector.
  ASSERT_EQ(buffer.size(), 16u);
  EXPECT_EQ(slots_of(buffer.data()), k_initial);
  CUT_DEBUG_OUTPUT const debug;
  testing::internal::CaptureStdout();
  UTIL::dump(buffer.data());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Debug (CUT): Unpacking -32768  32767  -32768  32767  -32768  32767  -32768  32767  \n");
}

TEST(DaRouterUtil, EachPackSetsItsOwnSlotsOnly) {
  struct CASE {
    char const* what;
    std::function<void(unsigned char*)> pack;
    SLOTS expected;
  } const cases[] = {
      {"first iteration", [](unsigned char* b) { UTIL::first_iteration_pack(5, -6, b); },
       {5, -6, -32768, 32767, -32768, 32767, -32768, 32767}},
      {"slack allocation", [](unsigned char* b) { UTIL::slack_allocation_pack(-7, 9, b); },
       {-32768, 32767, -7, 9, -32768, 32767, -32768, 32767}},
      {"final iteration", [](unsigned char* b) { UTIL::final_iteration_pack(1, 2, 3, 4, b); },
       {-32768, 32767, -32768, 32767, 3, 4, 1, 2}},
  };
  // A fresh buffer per case keeps the slots of one pack out of the next comparison. The final pack
  // does not fill slots in argument order: (1, 2, 3, 4) puts 3 and 4 into slots 4 and 5, and 1 and
  // 2 into slots 6 and 7.
  for (CASE const& c : cases) {
    std::vector<unsigned char> buffer = UTIL::initialize();
    c.pack(buffer.data());
    EXPECT_EQ(slots_of(buffer.data()), c.expected) << c.what;
  }
}

TEST(DaRouterUtil, SlotsAreTwoBytesAtTwiceTheirIndexInMachineOrder) {
  for (int k = 0; k < UTIL::DELAY_INFO_COUNT; ++k) {
    std::array<unsigned char, 16> buffer{};
    // The two bytes differ, so a swapped order shows. For slot 3 the value fills bytes 6 and 7, as
    // 0x34, 0x12 on a little-endian machine; the other fourteen bytes must stay zero.
    short const value = 0x1234;
    UTIL::set(UTIL::DELAY_INFO_TYPE(k), value, buffer.data());
    std::array<unsigned char, 16> expected{};
    std::memcpy(expected.data() + 2 * k, &value, 2);
    EXPECT_EQ(buffer, expected) << "slot " << k;
  }
}

TEST(DaRouterUtil, ASlotOutsideTheBufferIsAnInternalError) {
  // Eight slots need 16 bytes. The two spare ones would take an unchecked write to slot 8, and
  // since -1 sets all bits, the last comparison would show it.
  std::array<unsigned char, 18> buffer{};
  UTIL::DELAY_INFO_TYPE const beyond = UTIL::DELAY_INFO_COUNT;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(UTIL::set(beyond, -1, buffer.data())), "slot >= 0 && slot < DELAY_INFO_COUNT");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(UTIL::get(beyond, buffer.data())), "slot >= 0 && slot < DELAY_INFO_COUNT");
  EXPECT_EQ(buffer, (std::array<unsigned char, 18>{}));
}

// Converting a NaN or an out-of-range float straight to short is undefined in C++, so these inputs
// need handling before the cast. 40000 becomes 32767, while 2.9 and -2.9 lose their fraction and
// become 2 and -2, not 3 and -3.
TEST(DaRouterUtil, SafeCastSaturatesAndTruncatesTowardZero) {
  struct CASE {
    float value;
    short expected;
  } const cases[] = {{32767.0f, 32767}, {40000.0f, 32767}, {-32768.0f, -32768}, {-1e9f, -32768},
                     {2.9f, 2},         {-2.9f, -2},       {0.0f, 0},           {std::numeric_limits<float>::quiet_NaN(), 0},
                     {std::numeric_limits<float>::infinity(), 32767}};
  for (CASE const& c : cases) EXPECT_EQ(UTIL::safe_cast_to_short(c.value), c.expected) << c.value;
}

// First: the trait table is the process's, and the next test defines every trait.
TEST(DaUtilTraits, ALookupFindsOnlyWhatADefinitionMade) {
  EXPECT_FALSE(CUT_DA_UTIL::get_route_delay_trait_def_if_exists());
  DTRAIT::DETAIL::DEFINITION const defined = CUT_DA_UTIL::get_route_delay_trait_def();
  EXPECT_EQ(CUT_DA_UTIL::get_route_delay_trait_def(), defined);
  EXPECT_TRUE(CUT_DA_UTIL::get_route_delay_trait_def_if_exists() == defined);
  // Defining one route trait must leave the other undefined; the call after this one then makes a
  // second, separate definition.
  EXPECT_FALSE(CUT_DA_UTIL::get_route_heap_op_trait_def_if_exists());
  EXPECT_NE(CUT_DA_UTIL::get_route_heap_op_trait_def(), defined);
}

TEST(DaUtilTraits, NamesAndValueTypesOfTheSixTraits) {
  struct CASE {
    DCL_TRAIT_NAME name;
    DTRAIT::DETAIL::DEFINITION definition;
    DCL_TRAIT_NAME expected_name;
    DTRAIT::TYPE_ENUM expected_type;
  } const cases[] = {
      {CUT_DA_UTIL::get_spar_criticality_trait_name(), CUT_DA_UTIL::get_spar_criticality_trait_def(),
       {"criticality", "spar", 7}, DTRAIT::TYPE_FLOAT},
      {CUT_DA_UTIL::get_place_effective_net_slacks_trait_name(), CUT_DA_UTIL::get_place_effective_net_slacks_trait_def(),
       {"effective_slack", "place", 7}, DTRAIT::TYPE_INT},
      {CUT_DA_UTIL::get_rtm_dont_touch_trait_name(), CUT_DA_UTIL::get_rtm_dont_touch_trait_def(),
       {"dont_touch", "rtm", 7}, DTRAIT::TYPE_BOOL},
      {CUT_DA_UTIL::get_route_delay_trait_name(), CUT_DA_UTIL::get_route_delay_trait_def(),
       {"delay_info", "route", 7}, DTRAIT::TYPE_BYTES},
      {CUT_DA_UTIL::get_route_heap_op_trait_name(), CUT_DA_UTIL::get_route_heap_op_trait_def(),
       {"heap_op", "route", 7}, DTRAIT::TYPE_INT},
      {CUT_DA_UTIL::get_max_lut_depth_trait_name(), CUT_DA_UTIL::get_max_lut_depth_trait_def(),
       {"max_lut_depth", "synth", 7}, DTRAIT::TYPE_FLOAT},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(c.name, c.expected_name) << c.expected_name.get_name();
    EXPECT_EQ(c.definition.get_type(), c.expected_type) << c.expected_name.get_name();
    // The address comparison skips the case itself. Two traits share the group "route", so this
    // also shows that the name takes part in telling definitions apart.
    for (CASE const& other : cases) {
      if (&other != &c) {
        EXPECT_NE(c.definition, other.definition) << c.expected_name.get_name();
      }
    }
  }
}

// The tables read an atom's depth once: the value is removed, and the default read after it.
TEST(DaUtilTraits, AMaxLutDepthSetOnAnAtomReadsBackUntilRemovedThenTheDefault) {
  DTRAIT::TRAIT_TABLE& table = DTRAIT::GLOBAL_TRAIT_TABLE_ACCESSOR::get();
  DTRAIT::DETAIL::DEFINITION const depth = CUT_DA_UTIL::get_max_lut_depth_trait_def();
  // The table is handed plain addresses, so two ints can serve as atoms.
  int atom = 0;
  int other_atom = 0;
  table.set_default_value(depth, 1.5f);
  table.set_value(depth, &atom, 4.0f);

  ASSERT_TRUE(table.get_value(depth, &atom));
  EXPECT_EQ(std::get<float>(*table.get_value(depth, &atom)), 4.0f);
  // A lookup by atom does not fall back to the default: 1.5 is already set, yet an atom without a
  // value answers nothing. A caller has to read the default itself.
  EXPECT_FALSE(table.get_value(depth, &other_atom));
  // Removal answers whether there was a value to remove: true here, false when repeated below.
  EXPECT_TRUE(table.remove_value(depth, &atom));
  EXPECT_FALSE(table.get_value(depth, &atom));
  EXPECT_FALSE(table.remove_value(depth, &atom));
  ASSERT_TRUE(table.get_default_value(depth));
  EXPECT_EQ(std::get<float>(*table.get_default_value(depth)), 1.5f);
}

}  // namespace
