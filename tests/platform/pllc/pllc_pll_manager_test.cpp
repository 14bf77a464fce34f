// The PLL calculator's manager: which queries it answers and with what.
#include <gtest/gtest.h>

#include "dev/dev_dstr.h"
#include "pllc/pllc_pll_manager.h"

namespace {
// Builds the smallest query these tests use, a type and a family. The part stays unset, and family
// may be null, which the family test below passes on purpose to see it refused.
PLLC_PLL_QUERY query_of(CDB_PLL_TYPE_ENUM type, char const* family) {
  PLLC_PLL_QUERY query;
  query.set_type(type);
  query.set_family(family);
  return query;
}
}  // namespace

TEST(PllcPllManager, AnswersTheEnhancedDescriptionAndRefusesTypesWithout) {
  PLLC_PLL_MANAGER manager;
  // The tests expect a read of this path to succeed. Other tests in this file query a fresh
  // manager without calling read, so read is no precondition of init_pll_info.
  ASSERT_TRUE(manager.read("/nowhere"));
  PLLC_PLL_INFO info;
  ASSERT_TRUE(manager.init_pll_info(&info, query_of(CDB_PLL_TYPE_ENHANCED, "Duskavel"), true));
  PLLC_PLL_BASIC_INFO const* d = info.get_basic_info();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(info.get_number_of_output_counters(), 10);
  EXPECT_EQ(d->m_counter_max, 160);
  // The order matters as well as the values, because a current's position is its setting in the
  // scan chain. 20 stands at index 2, and the scan-chain test finds setting 2 for 20 uA.
  EXPECT_EQ(d->charge_pump_current_bit_values, (std::vector<int>{5, 10, 20, 40}));
  EXPECT_EQ(d->spe_ratio_constant_x, 0.25);
  EXPECT_TRUE(info.get_use_bandwidth_settings_table());
  EXPECT_TRUE(info.is_bandwidth_settings_table_valid());
  EXPECT_EQ(d->bandwidth_settings_table.at(8).size(), 2u);
  EXPECT_EQ(info.input_min_period, 1000);
  EXPECT_EQ(info.pfd_max_period, 200000);
  EXPECT_EQ(info.ss_spread_max_period, PLLC_UNSET_PERIOD);
  // The info and its description each have a field of this name. The description's holds 0.25
  // while the info's own stays at DBL_MAX, so one can't stand in for the other.
  EXPECT_EQ(info.spe_ratio_constant_x, DBL_MAX);
  // Post scales count from 1. For each one up to the description's maximum the period range must
  // be positive and not empty, since synthesis picks a VCO period between these two bounds.
  for (int post_scale = 1; post_scale <= d->vco_post_scale_counter_max; ++post_scale) {
    EXPECT_GT(info.timing_info().get_vco_min_period(post_scale), 0);
    EXPECT_GT(info.timing_info().get_vco_max_period(post_scale), info.timing_info().get_vco_min_period(post_scale));
  }
  // Asking for a post scale without a range gives the unset marker instead of an error, so callers
  // have to compare with it.
  EXPECT_EQ(info.timing_info().get_vco_min_period(3), PLLC_UNSET_PERIOD);

  PLLC_PLL_RECONFIG_INFO const* layout = d->find_reconfig_info(PLL_RECONFIG_TYPE_ENHANCED);
  ASSERT_NE(layout, nullptr);
  // This is the order in which the counters' fields follow each other in the scan-chain image,
  // where M starts at bit 12, N at 21, C0 at 29 and C1 at 47.
  EXPECT_EQ(layout->counter_order, (std::vector<CDB_PLL_COUNTER_TYPE_ENUM>{CDB_PLL_COUNTER_TYPE_M, CDB_PLL_COUNTER_TYPE_N,
                                                                          CDB_PLL_COUNTER_TYPE_C0, CDB_PLL_COUNTER_TYPE_C1}));
  // Fields go out lowest bit first. The scan-chain test relies on this when it builds its expected
  // M field from bit 0 upwards.
  EXPECT_FALSE(layout->msb_first());
  EXPECT_EQ(d->find_reconfig_info(PLL_RECONFIG_TYPE_SHORT), nullptr);

  PLLC_PLL_INFO refused;
  EXPECT_FALSE(manager.init_pll_info(&refused, query_of(static_cast<CDB_PLL_TYPE_ENUM>(9), "Duskavel"), true));
  // After a refusal a fresh info has no description, so a caller must check the result before
  // following the pointer.
  EXPECT_EQ(refused.get_basic_info(), nullptr);
  // Refused queries count too: one answered and one refused make 2.
  EXPECT_EQ(manager.get_init_pll_info_calls(), 2);
}

TEST(PllcPllManager, EveryFamilyOfThePllComputationHasDescriptions) {
  struct CASE {
    char const* family;
    CDB_PLL_TYPE_ENUM type;
    bool answered;
  };
  // Each case gets its own manager, so no answer depends on an earlier one. The refusals cover a
  // family without a description, a known family with a type it lacks, and a null family.
  for (CASE const& c : {CASE{"Duskavel", CDB_PLL_TYPE_FAST, true}, CASE{"Wyvrel", CDB_PLL_TYPE_ENHANCED, true},
                        CASE{dstr_get_user_string(DEV_FAMILY_OMBRISK10GX), CDB_PLL_TYPE_FAST_HIGH_SPEED, true},
                        CASE{"Pellor", CDB_PLL_TYPE_ENHANCED, false}, CASE{"Wyvrel", CDB_PLL_TYPE_GPLL, false},
                        CASE{nullptr, CDB_PLL_TYPE_ENHANCED, false}}) {
    PLLC_PLL_MANAGER manager;
    PLLC_PLL_INFO info;
    // The failure message replaces a null family by a text, because a null char pointer must not
    // be streamed.
    EXPECT_EQ(manager.init_pll_info(&info, query_of(c.type, c.family), true), c.answered)
        << (c.family ? c.family : "(null)") << " " << c.type;
  }
}

TEST(PllcPllManager, TypesOneAndFiveShareADescriptionThatTestsMayChange) {
  PLLC_PLL_MANAGER manager;
  PLLC_PLL_INFO fast, high_speed, enhanced;
  ASSERT_TRUE(manager.init_pll_info(&fast, query_of(CDB_PLL_TYPE_FAST, "Wyvrel"), true));
  ASSERT_TRUE(manager.init_pll_info(&high_speed, query_of(CDB_PLL_TYPE_FAST_HIGH_SPEED, "Wyvrel"), true));
  ASSERT_TRUE(manager.init_pll_info(&enhanced, query_of(CDB_PLL_TYPE_ENHANCED, "Wyvrel"), true));
  // The comparison is of addresses: infos point at a description the manager keeps, and both types
  // lead to the same one. A change made through either type therefore shows in the other.
  EXPECT_EQ(fast.get_basic_info(), high_speed.get_basic_info());
  EXPECT_NE(fast.get_basic_info(), enhanced.get_basic_info());
  EXPECT_EQ(fast.get_basic_info()->legal_n_values, (std::vector<int>{1, 2, 4}));
  EXPECT_FALSE(fast.is_bandwidth_settings_table_valid());

  // Gives write access to the description that earlier infos already point at, not to a copy,
  // which is why its address must equal the one held by fast.
  PLLC_PLL_BASIC_INFO* changed = manager.description_for_test("Wyvrel", CDB_PLL_TYPE_FAST);
  ASSERT_EQ(changed, fast.get_basic_info());
  changed->m_counter_max = 7;
  PLLC_PLL_INFO again;
  ASSERT_TRUE(manager.init_pll_info(&again, query_of(CDB_PLL_TYPE_FAST, "Wyvrel"), true));
  EXPECT_EQ(again.get_basic_info()->m_counter_max, 7);
  // A second manager has descriptions of its own, so the 7 written above stays with the first and
  // this one still answers 64. The reused info also shows that a new answer replaces the old
  // description.
  PLLC_PLL_MANAGER other;
  ASSERT_TRUE(other.init_pll_info(&again, query_of(CDB_PLL_TYPE_FAST, "Wyvrel"), true));
  EXPECT_EQ(again.get_basic_info()->m_counter_max, 64);
}

TEST(PllcPllManager, MigrationPartsOfAnotherFamilyAreRefusedWhenIncluded) {
  PLLC_PLL_MANAGER manager;
  PLLC_PLL_QUERY query = query_of(CDB_PLL_TYPE_ENHANCED, "Duskavel");
  query.add_migration_part("Pellor", "P1", nullptr, nullptr);
  PLLC_PLL_INFO info;
  // The last argument says whether migration parts count. With true, the Pellor part makes a
  // Duskavel query fail; with false the same query is answered as if the part were not there.
  EXPECT_FALSE(manager.init_pll_info(&info, query, true));
  EXPECT_TRUE(manager.init_pll_info(&info, query, false));
}

TEST(PllcPllManager, ReadFailsUnderTheHook) {
  PLLC_PLL_MANAGER manager;
  // The hook is a static switch, shared by all managers in the process. The check that follows is
  // an EXPECT, so the line that switches the hook off is reached even when the check fails.
  PLLC_PLL_MANAGER::set_read_failing_for_test(true);
  EXPECT_FALSE(manager.read(""));
  PLLC_PLL_MANAGER::set_read_failing_for_test(false);
  EXPECT_TRUE(manager.read(""));
}

TEST(PllcPllManager, InitPllGivesTheDescriptionsDefaults) {
  PLLC_PLL_MANAGER manager;
  PLLC_PLL pll(2, 10);
  // These two values differ from the defaults expected below, so the checks show that init_pll
  // overwrites a used PLL and doesn't just rely on a fresh one.
  pll.m_m = 9;
  pll.m_taps[1].high = 5;
  ASSERT_TRUE(manager.init_pll(&pll, query_of(CDB_PLL_TYPE_FAST, "Duskavel"), true));
  EXPECT_EQ(pll.m_m, 1);
  EXPECT_EQ(pll.m_charge_pump_current, 10);
  EXPECT_EQ(pll.m_loop_filter_r, 4000);
  EXPECT_EQ(pll.m_lock_low, 3);
  EXPECT_EQ(pll.m_dpa_divider, 1);
  EXPECT_TRUE(pll.m_taps[1].bypass);
  // init_pll fills the PLL's own info as well: 4 output counters for this type, against 10 for the
  // enhanced type.
  EXPECT_EQ(pll.m_info.get_number_of_output_counters(), 4);
  // Initialising a PLL leaves the call count alone, which follows direct init_pll_info calls.
  EXPECT_EQ(manager.get_init_pll_info_calls(), 0);
  EXPECT_FALSE(manager.init_pll(&pll, query_of(CDB_PLL_TYPE_MPLL, "Duskavel"), true));
}

TEST(PllcCeilLog2, BitsThatHoldAValue) {
  struct CASE {
    int value, bits;
  };
  // The result is the smallest b with 2^b >= value. 8 gives 3 but 9 gives 4, since 2^3 = 8 is too
  // small for it. Values of 1 and below, negative ones included, give 0.
  for (CASE c : {CASE{-3, 0}, CASE{0, 0}, CASE{1, 0}, CASE{2, 1}, CASE{3, 2}, CASE{8, 3}, CASE{9, 4}, CASE{256, 8},
                 CASE{257, 9}})
    EXPECT_EQ(pllc_ceil_log2(c.value), c.bits) << c.value;
}

TEST(PllcPllQuery, TextsMigrationPartsAndReset) {
  PLLC_PLL_QUERY query = query_of(CDB_PLL_TYPE_FAST, "Wyvrel");
  // A text never set reads as null, not as an empty string.
  EXPECT_EQ(query.get_part(), nullptr);
  query.set_part("WYV-A5-F484-C6");
  PLLC_PLL_OPCOND hot;
  hot.junction_temperature_high = 125;
  EXPECT_TRUE(hot != PLLC_PLL_OPCOND{});
  query.add_migration_part("Wyvrel", "WYV-A7-F780-C5", "C5", &hot);
  query.add_migration_part("Wyvrel", nullptr, nullptr, nullptr);
  // The list is read through a const copy, so copying has to carry the migration parts along.
  PLLC_PLL_QUERY const copy = query;
  ASSERT_EQ(copy.get_number_of_migration_parts(), 2);
  char const* family = nullptr;
  // Starts non-null so that the null expected after the call must have been written by it.
  char const* part = "x";
  char const* speed = nullptr;
  ASSERT_TRUE(copy.get_migration_part_info(1, &family, &part, &speed));
  EXPECT_STREQ(family, "Wyvrel");
  EXPECT_EQ(part, nullptr);
  // An output the caller doesn't want may be passed as null; here the family is skipped and the
  // other two are still filled.
  ASSERT_TRUE(copy.get_migration_part_info(0, nullptr, &part, &speed));
  EXPECT_STREQ(part, "WYV-A7-F780-C5");
  EXPECT_STREQ(speed, "C5");
  // Indexes run from 0 to the count less one, so 2 is the first one refused with two parts.
  EXPECT_FALSE(copy.get_migration_part_info(2, &family, &part, &speed));
  query.reset_query();
  EXPECT_EQ(query.get_type(), CDB_PLL_TYPE_INVALID);
  EXPECT_EQ(query.get_family(), nullptr);
  EXPECT_EQ(query.get_number_of_migration_parts(), 0);
}
