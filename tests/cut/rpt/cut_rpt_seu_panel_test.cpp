/*
 * Checks the soft-error model from its constant tables up to the numbers and texts a report
 * prints. The first tests compare the flat arrays with expected rows and then check the lookups
 * that index them. The later ones follow CUT_SEU_VALUES: choosing a device family fixes the SEU
 * family and technology, increments collect bit and transistor counts in raw, utilized or
 * mitigated views, and the calculate methods turn those counts into FIT rates or totals. Those
 * calculations add to what is already stored, so a test that needs a single result runs them once
 * on a fresh object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "cut_rpt_seu_expected_tables.h"
#include "cut_rpt_seu_panel_impl.h"
#include "cut_rpt_seu_panel_sys.h"
#include "stdout_capture.h"

namespace {

using TABLES = CUT_BIT_VALUE_PER_BLOCK;

// Lets loops and case tables use plain numbers where the interface wants an enumerator, including
// elements that a test knows only by number.
auto family(int f) { return static_cast<CUT_SEU_FAMILIES>(f); }
auto element(int e) { return static_cast<DEV_ELEMENT_ENUM>(e); }

// Zero-filled, as its owner creates it, with the family and flux set.
CUT_SEU_VALUES values_of(DEV_FAMILY_ENUM device_family, double flux = 1.0) {
  // The empty braces matter. initialize_transistor_values() does not clear category 29, as
  // TransistorIncrementsByTypeAndTable shows, so the zeros there have to come from this
  // value-initialization.
  CUT_SEU_VALUES values{};
  values.initialize_transistor_values();
  // One call settles two fields: the SEU family returned by get_family() and m_tech_type, the
  // technology that selects the FIT rates.
  values.set_tech_type(device_family);
  values.set_neutron_flux(flux);
  return values;
}

// Walks the raw arrays rather than the lookup functions, so the index arithmetic written here
// documents the layout. A reordered or resized table fails here even if its lookup was changed to
// match.
TEST(CutSeuTables, EveryEntryIsTheModelsPrintedOne) {
  for (int f = 0; f < CUT_SEU_FAMILY_COUNT; ++f)
    EXPECT_EQ(CUT_FAMILY_TO_TECHNOLOGY::table_of_technology_table[f], seu_expected::technology[f]) << f;
  for (int tech = 0; tech < CUT_SEU_TECH_COUNT; ++tech)
    for (int bit = 0; bit < CUT_SEU_BIT_TYPE_COUNT; ++bit) {
      // An expected row has 14 columns, seven alpha rates followed by seven neutron rates, while
      // the model keeps them in two separate arrays. Technology 2, bit type 3 is entry 17 of both
      // arrays and columns 3 and 10 of row 2.
      EXPECT_EQ(CUT_FIT_RATE_TABLE::fit_rate_alpha_table[tech * 7 + bit], seu_expected::fit_rates[tech][bit]);
      EXPECT_EQ(CUT_FIT_RATE_TABLE::fit_rate_neutron_table[tech * 7 + bit], seu_expected::fit_rates[tech][7 + bit]);
    }

  // Starts at zero so that a combination with no expected row is itself expected to be 0. The
  // comparison then covers all 952 entries, not just the listed ones.
  std::array<std::uint32_t, 8 * 7 * 17> bits{};
  // Each row gives two indices and then one value per family. The array runs by family, then
  // row[1], then row[0], and 119 is 7 * 17. Family 2 with row[1] = 1 and row[0] = 3 lands at 238 +
  // 17 + 3 = 258.
  for (auto const& row : seu_expected::bit_values)
    for (int f = 0; f < 8; ++f) bits[f * 119 + row[1] * 17 + row[0]] = row[2 + f];
  for (int i = 0; i < 8 * 7 * 17; ++i) EXPECT_EQ(TABLES::table_bit_values[i], bits[i]) << i;

  // Each expected row packs two records side by side, each a category followed by its two counts.
  // The second record therefore starts at column 3. The model keeps the two counts of a category
  // 30 entries apart.
  for (auto const& row : seu_expected::transistors)
    for (int half = 0; half < 2; ++half) {
      std::uint32_t const category = row[3 * half];
      EXPECT_EQ(TABLES::transistor_counts[category], row[3 * half + 1]) << category;
      EXPECT_EQ(TABLES::transistor_counts[30 + category], row[3 * half + 2]) << category;
    }

  // Three sections of 216 entries follow one another: configuration bits, PMOS and NMOS, each with
  // 27 indices for 8 families. Family 4, index 26 is at 134, 350 and 566. Only the configuration
  // bits have a column per family; the transistor counts are expected to repeat unchanged in each
  // family.
  for (int f = 0; f < 8; ++f)
    for (int index = 0; index < 27; ++index) {
      EXPECT_EQ(TABLES::routing_table_bits[f * 27 + index], seu_expected::routing_config_bits[index][1 + f]);
      EXPECT_EQ(TABLES::routing_table_bits[216 + f * 27 + index], seu_expected::routing_pmos[index]);
      EXPECT_EQ(TABLES::routing_table_bits[432 + f * 27 + index], seu_expected::routing_nmos[index]);
    }
}

TEST(CutSeuTables, RoutingElementsConvertToTheirIndexAndCategory) {
  // The two conversions are independent. Elements 43 and 277 have a routing index but no
  // transistor category, while 281 and 917 share both results. Elements 282 and 0 are counted by
  // neither.
  struct CASE {
    int element;
    CUT_SEU_ROUTING_INDEX index;
    CUT_TRANSISTOR_CATEGORIES category;
  } const cases[] = {
      {279, CUT_SEU_ROUTING_LIM, CUT_TRANSISTOR_LIM},
      {281, CUT_SEU_ROUTING_LEIM, CUT_TRANSISTOR_LEIM},
      {917, CUT_SEU_ROUTING_LEIM, CUT_TRANSISTOR_LEIM},
      {43, CUT_SEU_ROUTING_LOCAL, CUT_TRANSISTOR_CATEGORY_NONE},
      {1112, CUT_SEU_ROUTING_H14, CUT_TRANSISTOR_DIM},
      {277, CUT_SEU_ROUTING_H12, CUT_TRANSISTOR_CATEGORY_NONE},
      {1638, CUT_SEU_ROUTING_V27, CUT_TRANSISTOR_DIM},
      {300, CUT_SEU_ROUTING_V16, CUT_TRANSISTOR_DIM},
      {282, CUT_SEU_ROUTING_NOT_COUNTED, CUT_TRANSISTOR_CATEGORY_NONE},
      {0, CUT_SEU_ROUTING_NOT_COUNTED, CUT_TRANSISTOR_CATEGORY_NONE},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(TABLES::convert_dev_to_routing(element(c.element)), c.index) << c.element;
    EXPECT_EQ(TABLES::convert_dev_to_transistor_category(element(c.element)), c.category) << c.element;
  }
  // The tables depend on these numbers. Index 26 is the last of the 27 routing columns, and 30 is
  // one past the last category of a transistor type, so CUT_TRANSISTOR_CATEGORY_NONE must not be
  // used as an index within one type's 30 entries.
  EXPECT_EQ(static_cast<int>(CUT_SEU_ROUTING_V27), 26);
  EXPECT_EQ(static_cast<int>(CUT_TRANSISTOR_CATEGORY_NONE), 30);
}

// An element that is not counted has to give 0 for each count type and family, so callers can pass
// it without filtering first.
TEST(CutSeuTables, RoutingBitsByCountTypeAndFamily) {
  for (int count = 0; count < CUT_COUNT_TYPE_COUNT; ++count)
    for (int f = 0; f < CUT_SEU_FAMILY_COUNT; ++f)
      EXPECT_EQ(TABLES::get_routing_bits(static_cast<CUT_COUNT_TYPE>(count), family(f), element(282)), 0u);
  EXPECT_EQ(TABLES::get_routing_bits(CUT_COUNT_CONFIG_BITS, CUT_SEU_FAMILY_0, element(277)), 14u);
  // Configuration bits depend on the family: element 277 has 14 in SEU family 0 and none in the
  // others.
  for (int f = 1; f < CUT_SEU_FAMILY_COUNT; ++f)
    EXPECT_EQ(TABLES::get_routing_bits(CUT_COUNT_CONFIG_BITS, family(f), element(277)), 0u) << f;
  EXPECT_EQ(TABLES::get_routing_bits(CUT_COUNT_CONFIG_BITS, CUT_SEU_FAMILY_4, element(1638)), 22u);
  EXPECT_EQ(TABLES::get_routing_bits(CUT_COUNT_CONFIG_BITS, CUT_SEU_FAMILY_0, element(1638)), 0u);
  // Transistor counts do not follow the configuration bits. Element 1638 has 0 configuration bits
  // in family 0 but still 82 PMOS and 233 NMOS there, as in each other family.
  for (int f = 0; f < CUT_SEU_FAMILY_COUNT; ++f) {
    EXPECT_EQ(TABLES::get_routing_bits(CUT_COUNT_PMOS, family(f), element(1638)), 82u) << f;
    EXPECT_EQ(TABLES::get_routing_bits(CUT_COUNT_NMOS, family(f), element(1638)), 233u) << f;
  }
}

// Spot values read through the accessors, with unequal arguments, so that a swapped index or a
// wrong section offset gives a different number.
TEST(CutSeuTables, LookupsReadTheirEntry) {
  EXPECT_EQ(TABLES::get_bit_value(CUT_SEU_FAMILY_5, CUT_SEU_BLOCK_GPIO_AUX, CUT_SEU_BIT_HARD_SRAM), 928464u);
  EXPECT_EQ(TABLES::get_bit_value(CUT_SEU_FAMILY_0, CUT_SEU_BLOCK_LARGE_RAM, CUT_SEU_BIT_ERAM), 147456u);
  EXPECT_EQ(TABLES::get_bit_value(CUT_SEU_FAMILY_6, CUT_SEU_BLOCK_LAB_LUT, CUT_SEU_BIT_LUTRAM), 0u);
  EXPECT_EQ(TABLES::get_transistor_value(CUT_TRANSISTOR_PMOS, CUT_TRANSISTOR_ERAM_ECC), 5764u);
  EXPECT_EQ(TABLES::get_transistor_value(CUT_TRANSISTOR_NMOS, CUT_TRANSISTOR_DSP_LEIM), 18960u);
  EXPECT_EQ(CUT_FIT_RATE_TABLE::get_fit_rate_alpha(CUT_SEU_TECH_4, CUT_SEU_BIT_ERAM), 400u);
  EXPECT_EQ(CUT_FIT_RATE_TABLE::get_fit_rate_neutron(CUT_SEU_TECH_2, CUT_SEU_BIT_HARD_SRAM), 224u);
  EXPECT_EQ(CUT_FAMILY_TO_TECHNOLOGY::get_technology(CUT_SEU_FAMILY_6), CUT_SEU_TECH_5);
}

// Several device families share one SEU family, and device family 0 ends up in SEU family 4
// together with 15 and 54. The technology must be the one the table gives for the chosen SEU
// family.
TEST(CutSeuValues, DeviceFamiliesChooseTheSeuFamilyAndTechnology) {
  struct CASE {
    int device_family;
    CUT_SEU_FAMILIES family;
  } const cases[] = {{7, CUT_SEU_FAMILY_0},  {58, CUT_SEU_FAMILY_0}, {70, CUT_SEU_FAMILY_0}, {19, CUT_SEU_FAMILY_1},
                     {8, CUT_SEU_FAMILY_2},  {9, CUT_SEU_FAMILY_3},  {66, CUT_SEU_FAMILY_3}, {29, CUT_SEU_FAMILY_5},
                     {52, CUT_SEU_FAMILY_5}, {67, CUT_SEU_FAMILY_5}, {18, CUT_SEU_FAMILY_7}, {62, CUT_SEU_FAMILY_7},
                     {15, CUT_SEU_FAMILY_4}, {54, CUT_SEU_FAMILY_4}, {0, CUT_SEU_FAMILY_4}};
  for (CASE const& c : cases) {
    CUT_SEU_VALUES const values = values_of(static_cast<DEV_FAMILY_ENUM>(c.device_family));
    EXPECT_EQ(values.get_family(), c.family) << c.device_family;
    EXPECT_EQ(values.m_tech_type, CUT_FAMILY_TO_TECHNOLOGY::get_technology(c.family)) << c.device_family;
  }
  EXPECT_EQ(values_of(DEV_FAMILY_DUSKAVEL).m_tech_type, CUT_SEU_TECH_2);
}

TEST(CutSeuValues, ValueConverterTexts) {
  // Each value has two expected texts, one for the default and one with cut_seu_use_real_numbers
  // on. By default whatever is non-zero but rounds below 1, negatives included, reads "<1"; with
  // the setting on the rounded number is shown. Halves round away from zero, so 2.5 gives 3 and
  // -2.5 gives -3. NaN reads "0", and values outside the 32-bit signed range are held at its
  // limits.
  struct CASE {
    double value;
    char const* text;
    char const* real_numbers_text;
  } const cases[] = {
      {0.0, "0", "0"},
      {0.4, "<1", "0"},
      {-0.3, "<1", "0"},
      {2.5, "3", "3"},
      {-2.5, "<1", "-3"},
      {47.68, "48", "48"},
      {std::nan(""), "0", "0"},
      {1e12, "2147483647", "2147483647"},
      {std::numeric_limits<double>::infinity(), "2147483647", "2147483647"},
      {-1e12, "<1", "-2147483648"},
      {-std::numeric_limits<double>::infinity(), "<1", "-2147483648"},
  };
  for (CASE const& c : cases) EXPECT_EQ(value_converter(c.value), c.text) << c.value;
  // Has to come after the first loop, which needs the default. The second loop calls the same
  // function in the same process, so the converter must not keep the setting from its first use.
  CFG_TEST_VALUE const real_numbers("cut_seu_use_real_numbers", "on");
  for (CASE const& c : cases) EXPECT_EQ(value_converter(c.value), c.real_numbers_text) << c.value;
}

void calculate_all(CUT_SEU_VALUES& values) {
  values.calculate_fit_rates_raw();
  values.calculate_fit_rates_utilization();
  values.calculate_fit_rates_mitigation();
}

// An empty design must print "0" and not "<1", which needs FIT rates of exactly 0.0 rather than
// merely small ones.
TEST(CutSeuValues, WithoutCountsEveryFitIsZero) {
  CUT_SEU_VALUES values = values_of(DEV_FAMILY_DUSKAVEL);
  calculate_all(values);
  for (int c = 0; c < CUT_SEU_CATEGORY_COUNT; ++c) {
    auto const category = static_cast<CUT_SEU_CATAGORIES>(c);
    EXPECT_EQ(values.get_fit_rate_raw(category), 0.0);
    EXPECT_EQ(values.get_fit_rate_utilization(category), 0.0);
    EXPECT_EQ(values.get_fit_rate_mitigation(category), 0.0);
    EXPECT_EQ(value_converter(values.get_fit_rate_raw(category)), "0");
  }
}

TEST(CutSeuValues, FitOfAMillionCramBitsAndItsLargerNumber) {
  // Rates are per 1048576 bits. The technology of this family has 8 alpha and 42 neutron for CRAM,
  // and at flux 1.0 they simply add: 0.95367 * 50 is about 47.68.
  double const expected = 1000000.0 / 1048576.0 * (8 + 42);
  CUT_SEU_VALUES values = values_of(DEV_FAMILY_DUSKAVEL);
  values.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG, 1000000);
  values.calculate_fit_rates_raw();
  EXPECT_DOUBLE_EQ(values.get_fit_rate_raw(CUT_SEU_CAT_LOGIC_CONFIG), expected);
  EXPECT_NEAR(values.get_fit_rate_raw(CUT_SEU_CAT_LOGIC_CONFIG), 47.68, 0.005);
  EXPECT_EQ(values.get_fit_rate_raw(CUT_SEU_CAT_ROUTING_CONFIG), 0.0);

  CFG_TEST_VALUE const larger("cut_seu_use_larger_number", "on");
  // A new object is needed because calculating again on the first one would add to the 47.68
  // already there. With the setting on the same bits give 1024 times as much, 48828.125.
  CUT_SEU_VALUES larger_values = values_of(DEV_FAMILY_DUSKAVEL);
  larger_values.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG, 1000000);
  larger_values.calculate_fit_rates_raw();
  EXPECT_DOUBLE_EQ(larger_values.get_fit_rate_raw(CUT_SEU_CAT_LOGIC_CONFIG), expected * 1024);
}

// Only the neutron rate is multiplied by the flux; the alpha rate is added as it stands. For
// 1048576 ERAM bits at flux 2.0 that is 92 + 240 = 332.
TEST(CutSeuValues, TheNeutronShareScalesWithTheFlux) {
  CUT_SEU_VALUES values = values_of(DEV_FAMILY_DUSKAVEL, 2.0);
  values.increment_bit_count_utilization(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM, 1048576);
  values.calculate_fit_rates_utilization();
  EXPECT_DOUBLE_EQ(values.get_fit_rate_utilization(CUT_SEU_CAT_ERAM), 92 + 2.0 * 120);
}

TEST(CutSeuValues, EachFitCalculationAddsIntoItsView) {
  CUT_SEU_VALUES values = values_of(DEV_FAMILY_DUSKAVEL);
  values.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG, 1048576);
  values.increment_bit_count_utilization(CUT_SEU_BIT_USER_REGISTER, CUT_SEU_CAT_DESIGN_REGISTERS, 1048576);
  values.increment_bit_count_mitigation(CUT_SEU_BIT_HARD_SRAM, CUT_SEU_CAT_HPS_SRAM, 1048576);
  calculate_all(values);
  EXPECT_DOUBLE_EQ(values.get_fit_rate_raw(CUT_SEU_CAT_LOGIC_CONFIG), 50);
  EXPECT_DOUBLE_EQ(values.get_fit_rate_utilization(CUT_SEU_CAT_DESIGN_REGISTERS), 243 + 486);
  EXPECT_DOUBLE_EQ(values.get_fit_rate_mitigation(CUT_SEU_CAT_HPS_SRAM), 87 + 224);
  // The calculate methods do not reset their view, so a second run over unchanged counts doubles
  // each rate: 50 becomes 100, 729 becomes 1458 and 311 becomes 622. Code that wants one result
  // must call them once per object.
  calculate_all(values);
  EXPECT_DOUBLE_EQ(values.get_fit_rate_raw(CUT_SEU_CAT_LOGIC_CONFIG), 100);
  EXPECT_DOUBLE_EQ(values.get_fit_rate_utilization(CUT_SEU_CAT_DESIGN_REGISTERS), 2 * (243 + 486));
  EXPECT_DOUBLE_EQ(values.get_fit_rate_mitigation(CUT_SEU_CAT_HPS_SRAM), 2 * (87 + 224));
}

TEST(CutSeuValues, BlockIncrementsMultiplyByTheFamilysBits) {
  CUT_SEU_VALUES values = values_of(static_cast<DEV_FAMILY_ENUM>(9));
  ASSERT_EQ(values.get_family(), CUT_SEU_FAMILY_3);
  values.increment_bit_count_raw(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM, 3, CUT_SEU_BLOCK_MEDIUM_RAM);
  values.increment_bit_count_utilization(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM, 2, CUT_SEU_BLOCK_MEDIUM_RAM);
  values.increment_bit_count_mitigation(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM, 1, CUT_SEU_BLOCK_MEDIUM_RAM);
  // Without a block the count is taken as bits and added directly. The raw cell therefore holds
  // three blocks of 20480 bits plus 5, which is 61445, while the other two views keep their own
  // sums.
  values.increment_bit_count_raw(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM, 5);
  EXPECT_EQ(values.get_bit_count_raw(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM), 3u * 20480 + 5);
  EXPECT_EQ(values.get_bit_count_utilization(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM), 2u * 20480);
  EXPECT_EQ(values.get_bit_count_mitigation(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM), 20480u);
  // The product is formed in 32 bits and wraps.
  values.increment_bit_count_utilization(CUT_SEU_BIT_HARD_SRAM, CUT_SEU_CAT_HPS_SRAM, 1000, CUT_SEU_BLOCK_XCVR_AUX);
  EXPECT_EQ(values.get_bit_count_utilization(CUT_SEU_BIT_HARD_SRAM, CUT_SEU_CAT_HPS_SRAM), 225280000u);
  values.increment_bit_count_mitigation(CUT_SEU_BIT_HARD_SRAM, CUT_SEU_CAT_HPS_SRAM, 1000, CUT_SEU_BLOCK_PCIE);
  EXPECT_EQ(values.get_bit_count_mitigation(CUT_SEU_BIT_HARD_SRAM, CUT_SEU_CAT_HPS_SRAM),
            static_cast<std::uint32_t>(1000ull * 245760));
}

TEST(CutSeuValues, RoutingIncrementsCountIntoTheRoutingCramCell) {
  CUT_SEU_VALUES values = values_of(DEV_FAMILY_DUSKAVEL);
  values.increment_bit_count_routing_raw(CUT_COUNT_PMOS, element(1638), 2);
  values.increment_bit_count_routing_utilization(element(1638), 3);
  values.increment_bit_count_routing_mitigation(CUT_COUNT_NMOS, element(1638), 1);
  // Element 282 has no routing bits, so even 100 of them leave the mitigated cell at 22.
  values.increment_bit_count_routing_mitigation(CUT_COUNT_NMOS, element(282), 100);
  EXPECT_EQ(values.get_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG), 2u * 82);
  EXPECT_EQ(values.get_bit_count_utilization(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG), 3u * 22);
  EXPECT_EQ(values.get_bit_count_mitigation(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG), 22u);
}

// The product is cut towards zero, not rounded: 1000 * 0.86255 is 862.55 and gives 862. The cell
// is unsigned but is scaled as a signed number, so a stored -1000 becomes -862, read back as
// 4294966434.
TEST(CutSeuValues, ScalingTheRawRoutingBitsTruncates) {
  struct CASE {
    int bits;
    double factor;
    std::uint32_t scaled;
  } const cases[] = {
      {1000, 0.86255311761, 862}, {999, 1.0, 999}, {-1000, 0.86255311761, static_cast<std::uint32_t>(-862)}};
  for (CASE const& c : cases) {
    CUT_SEU_VALUES values = values_of(DEV_FAMILY_DUSKAVEL);
    values.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG, c.bits);
    values.HACK_scale_bit_count_routing_raw(c.factor);
    EXPECT_EQ(values.get_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG), c.scaled) << c.bits;
  }
}

TEST(CutSeuValues, TransistorIncrementsByTypeAndTable) {
  CUT_SEU_VALUES values = values_of(DEV_FAMILY_DUSKAVEL);
  // The last argument chooses what the count means. With 0 it is added as given; with 1 it is
  // multiplied by the table entry of that type and category, so 2 NMOS of the LAB logic add 30634.
  values.increment_transistor_count_raw(CUT_TRANSISTOR_PMOS, CUT_TRANSISTOR_LAB_LOGIC, 3, 0);
  values.increment_transistor_count_raw(CUT_TRANSISTOR_NMOS, CUT_TRANSISTOR_LAB_LOGIC, 2, 1);
  values.increment_transistor_count_utilization(CUT_TRANSISTOR_PMOS, CUT_TRANSISTOR_DSP_LEIM, 2, 1);
  values.increment_transistor_count_utilization(CUT_TRANSISTOR_NMOS, CUT_TRANSISTOR_DSP_LEIM, 7, 0);
  // Types other than PMOS and NMOS are ignored. The 5 given here and in the next call must not
  // show up in either count.
  values.increment_transistor_count_raw(static_cast<CUT_TRANSISTOR_TYPE>(2), CUT_TRANSISTOR_LAB_LOGIC, 5, 0);
  values.increment_transistor_count_utilization(static_cast<CUT_TRANSISTOR_TYPE>(-1), CUT_TRANSISTOR_DSP_LEIM, 5, 0);
  EXPECT_EQ(values.get_pmos_raw(CUT_TRANSISTOR_LAB_LOGIC), 3);
  EXPECT_EQ(values.get_nmos_raw(CUT_TRANSISTOR_LAB_LOGIC), 2 * 15317);
  EXPECT_EQ(values.get_pmos_util(CUT_TRANSISTOR_DSP_LEIM), 2 * 4080);
  EXPECT_EQ(values.get_nmos_util(CUT_TRANSISTOR_DSP_LEIM), 7);

  values.initialize_transistor_values();
  EXPECT_EQ(values.get_pmos_raw(CUT_TRANSISTOR_LAB_LOGIC), 0);
  EXPECT_EQ(values.get_nmos_raw(CUT_TRANSISTOR_LAB_LOGIC), 0);
  EXPECT_EQ(values.get_pmos_util(CUT_TRANSISTOR_DSP_LEIM), 2 * 4080);  // category 29 is kept
}

TEST(CutSeuValues, TransistorTotalsAddTheRoutingAndOtherCategories) {
  CUT_SEU_VALUES values = values_of(DEV_FAMILY_DUSKAVEL);
  // Category c receives 1 << c, so a sum shows exactly which categories went into it. The factors
  // 1, 2, 3 and 4 tell the four arrays apart if they are mixed up.
  for (int c = 0; c < CUT_TRANSISTOR_TOTAL; ++c) {
    auto const category = static_cast<CUT_TRANSISTOR_CATEGORIES>(c);
    values.increment_transistor_count_raw(CUT_TRANSISTOR_PMOS, category, 1 << c, 0);
    values.increment_transistor_count_raw(CUT_TRANSISTOR_NMOS, category, 2 << c, 0);
    values.increment_transistor_count_utilization(CUT_TRANSISTOR_PMOS, category, 3 << c, 0);
    values.increment_transistor_count_utilization(CUT_TRANSISTOR_NMOS, category, 4 << c, 0);
  }
  // The views find their routing differently: the raw total adds categories 1, 3, 6 and 8, the
  // utilized one adds 10, 11 and 12. Bit 9 is the routing total's own starting value, so raw PMOS
  // gives 512 + 330 = 842.
  std::int64_t const block_routing = (1 << 1) + (1 << 3) + (1 << 6) + (1 << 8);
  std::int64_t const routing_elements = (1 << 10) + (1 << 11) + (1 << 12);
  // The grand total takes the first 18 categories except 1, 3, 6, 8 and the routing total itself,
  // in both views. Categories 10 to 12 stay in it, so the utilized view has them in both totals.
  std::int64_t const rest = (1 << 18) - 1 - block_routing - (1 << 9);
  values.calculate_transistor_totals();
  EXPECT_EQ(values.get_pmos_raw(CUT_TRANSISTOR_ROUTING_TOTAL), (1 << 9) + block_routing);
  EXPECT_EQ(values.get_nmos_raw(CUT_TRANSISTOR_ROUTING_TOTAL), 2 * ((1 << 9) + block_routing));
  EXPECT_EQ(values.get_pmos_util(CUT_TRANSISTOR_ROUTING_TOTAL), 3 * ((1 << 9) + routing_elements));
  EXPECT_EQ(values.get_nmos_util(CUT_TRANSISTOR_ROUTING_TOTAL), 4 * ((1 << 9) + routing_elements));
  EXPECT_EQ(values.get_pmos_raw(CUT_TRANSISTOR_TOTAL), rest);
  EXPECT_EQ(values.get_nmos_raw(CUT_TRANSISTOR_TOTAL), 2 * rest);
  EXPECT_EQ(values.get_pmos_util(CUT_TRANSISTOR_TOTAL), 3 * rest);
  EXPECT_EQ(values.get_nmos_util(CUT_TRANSISTOR_TOTAL), 4 * rest);

  // Totals also accumulate. The routing total keeps its starting 512 and gains the 330 again,
  // giving 1172, while the grand total, which started at zero, doubles.
  values.calculate_transistor_totals();
  EXPECT_EQ(values.get_pmos_raw(CUT_TRANSISTOR_ROUTING_TOTAL), (1 << 9) + 2 * block_routing);
  EXPECT_EQ(values.get_nmos_util(CUT_TRANSISTOR_TOTAL), 8 * rest);
}

TEST(CutSeuValues, TransistorStatsDebugLine) {
  CUT_SEU_VALUES values = values_of(DEV_FAMILY_DUSKAVEL);
  values.increment_transistor_count_utilization(CUT_TRANSISTOR_PMOS, CUT_TRANSISTOR_LAB_LOGIC, 1, 0);
  values.increment_transistor_count_utilization(CUT_TRANSISTOR_NMOS, CUT_TRANSISTOR_LAB_LOGIC, 2, 0);
  CUT_DEBUG_OUTPUT const debug;
  // Each pair reads used/raw. With no raw transistors the percentage must come out as 0 instead of
  // a division by zero; once 8 raw ones exist, 3 used make 37.5.
  EXPECT_EQ(stdout_of([&] { values.print_transistor_stats(CUT_TRANSISTOR_LAB_LOGIC, "LAB"); }),
            "Debug (CUT): RELSTATS LAB: nmos 2/0 pmos 1/0 total 3/0, percentage used: 0.000000%\n");
  values.increment_transistor_count_raw(CUT_TRANSISTOR_PMOS, CUT_TRANSISTOR_LAB_LOGIC, 4, 0);
  values.increment_transistor_count_raw(CUT_TRANSISTOR_NMOS, CUT_TRANSISTOR_LAB_LOGIC, 4, 0);
  EXPECT_EQ(stdout_of([&] { values.print_transistor_stats(CUT_TRANSISTOR_LAB_LOGIC, "LAB"); }),
            "Debug (CUT): RELSTATS LAB: nmos 2/4 pmos 1/4 total 3/8, percentage used: 37.500000%\n");
}

}  // namespace
