// The PLL enumerations name their values through their translators, and each name
// turns back into its value.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_pll_enums.h"

namespace {

// The argument's type selects the translator, so a plain integer must be cast to its enumeration
// first. The translator returns null for a value without a name, and building a std::string from
// null is undefined, hence the replacement text.
template <class E>
std::string name_of(E value) {
  char const* name = ktl_get_translator<E>().get_debug_string(value);
  return name ? name : "<none>";
}

// Same as name_of, but for the user text, which can differ: the debug names of the PLL types are
// lower case while a user text reads "Enhanced".
template <class E>
std::string user_name_of(E value) {
  char const* name = ktl_get_translator<E>().get_user_string(value);
  return name ? name : "<none>";
}

// Reads one number in two enumerations, because counters and clocks share values but not names: 12
// is counter "C2" and clock "lvds_clk". From 19 on the listed values have no clock name, and -1
// and 25 have neither.
TEST(PllEnums, CountersAndClocksAreNamedAsThePllCallsThem) {
  struct CASE {
    int value;
    char const* counter;
    char const* clock;
  };
  for (CASE const& c : {
           CASE{0, "L0", "clk0"},
           CASE{1, "L1", "clk1"},
           CASE{2, "G0", "clk2"},
           CASE{6, "E0", "clk6"},
           CASE{9, "E3", "clk9"},
           CASE{10, "C0", "global_clk"},
           CASE{12, "C2", "lvds_clk"},
           CASE{13, "C3", "extclk0"},
           CASE{14, "C4", "extclk1"},
           CASE{17, "C7", "iqtxrxclk"},
           CASE{19, "C9", "<none>"},
           CASE{20, "M", "<none>"},
           CASE{21, "N", "<none>"},
           CASE{-1, "<none>", "<none>"},
           CASE{25, "<none>", "<none>"},
       }) {
    // Adds the number to a failure message, since both checks run for every row.
    SCOPED_TRACE(c.value);
    EXPECT_EQ(name_of(static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(c.value)), c.counter);
    EXPECT_EQ(name_of(static_cast<CDB_PLL_CLOCK_TYPE_ENUM>(c.value)), c.clock);
  }
}

TEST(PllEnums, EveryValueInsideTheBoundsHasAName) {
  // The counter and clock loops stop before their END and MAX, which are bounds and not values. A
  // value added without a translator row fails here with its number.
  for (int c = CDB_PLL_COUNTER_TYPE_BEGIN; c < CDB_PLL_COUNTER_TYPE_END; ++c)
    EXPECT_TRUE(ktl_get_translator<CDB_PLL_COUNTER_TYPE_ENUM>().is_valid(static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(c))) << c;
  for (int c = CDB_PLL_CLOCK_TYPE_BEGIN; c < CDB_PLL_CLOCK_TYPE_MAX; ++c)
    EXPECT_TRUE(ktl_get_translator<CDB_PLL_CLOCK_TYPE_ENUM>().is_valid(static_cast<CDB_PLL_CLOCK_TYPE_ENUM>(c))) << c;
  // UNUSED is itself a named value, so this loop includes its bound, as does the next one with
  // SPREAD_COUNT.
  for (int p = 0; p <= CDB_PLL_PARAMETER_TYPE_UNUSED; ++p)
    EXPECT_TRUE(ktl_get_translator<CDB_PLL_PARAMETER_TYPE_ENUM>().is_valid(static_cast<CDB_PLL_PARAMETER_TYPE_ENUM>(p)))
        << p;
  for (int p = 0; p <= CDB_PLL_COUNTER_PARAMETER_TYPE_SPREAD_COUNT; ++p)
    EXPECT_TRUE(ktl_get_translator<CDB_PLL_COUNTER_PARAMETER_TYPE_ENUM>().is_valid(
        static_cast<CDB_PLL_COUNTER_PARAMETER_TYPE_ENUM>(p)))
        << p;
}

// Takes samples from several enumerations, some by debug name and some by user text, and checks
// that bounds and INVALID markers have no text at all.
TEST(PllEnums, TypesHaveTextsOnlyForTheirNamedValues) {
  EXPECT_EQ(name_of(CDB_PLL_TYPE_AUTO), "auto");
  EXPECT_EQ(user_name_of(CDB_PLL_TYPE_ENHANCED), "Enhanced");
  EXPECT_EQ(name_of(CDB_PLL_TYPE_MPLL), "mpll");
  // The PLL types aren't contiguous in their names: 3 has none, so code that loops over the type
  // values must be ready for a null name.
  EXPECT_EQ(name_of(static_cast<CDB_PLL_TYPE_ENUM>(3)), "<none>");
  EXPECT_EQ(name_of(CDB_PLL_TYPE_INVALID), "<none>");
  EXPECT_EQ(name_of(CDB_PLL_TYPE_MAX), "<none>");
  EXPECT_EQ(name_of(CDB_PLL_BANDWIDTH_AUTO), "auto");
  EXPECT_EQ(user_name_of(CDB_PLL_COUNTER_PARAMETER_TYPE_ODD_DIVISION), "Odd Division");
  EXPECT_EQ(user_name_of(CDB_PLL_PARAMETER_TYPE_LOOP_FILTER_R), "Loop Filter Resistance");
  EXPECT_EQ(name_of(PLL_RECONFIG_TYPE_ENHANCED), "ENHANCED");
  EXPECT_EQ(name_of(CDB_PLL_VCO_FREQUENCY_CONTROL_MANUAL_FREQUENCY), "manual_frequency");
  EXPECT_EQ(name_of(CDB_CLKBUF_CLOCK_TYPE_TEST_CLOCK), "test_clock");
  EXPECT_EQ(name_of(CDB_CLKBUF_CLOCK_TYPE_INVALID), "<none>");
  EXPECT_EQ(name_of(CDB_PLL_SWITCH_OVER_TYPE_INVALID), "<none>");
  EXPECT_EQ(name_of(CDB_PLL_SCAN_CHAIN_SHORT), "short");
}

TEST(PllEnums, GlobalTypesAreNamedFromNoneToTheRowClock) {
  // The build stops if either bound moves, which forces a look at the names below. With 13 as the
  // bound the loop covers 0 to 12.
  static_assert(CDB_ATOM_ITERM_GLOBAL_TYPE_END == 13 && CDB_ATOM_ITERM_GLOBAL_TYPE_MAX == 13);
  auto const& translator = ktl_get_translator<CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM>();
  for (int g = 0; g < CDB_ATOM_ITERM_GLOBAL_TYPE_END; ++g)
    EXPECT_TRUE(translator.is_valid(static_cast<CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM>(g))) << g;
  EXPECT_EQ(name_of(CDB_ATOM_ITERM_GLOBAL_TYPE_NONE), "none");
  EXPECT_EQ(name_of(CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK), "non_global_clock");
  EXPECT_EQ(name_of(CDB_ATOM_ITERM_GLOBAL_TYPE_GLOBAL_CLOCK), "global_clock");
  EXPECT_EQ(name_of(CDB_ATOM_ITERM_GLOBAL_TYPE_ROW_CLOCK), "row_clock");
  EXPECT_EQ(name_of(CDB_ATOM_ITERM_GLOBAL_TYPE_END), "<none>");
  // Starts at a value other than the expected one, so the read must really write it.
  CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM type = CDB_ATOM_ITERM_GLOBAL_TYPE_NONE;
  EXPECT_TRUE(translator.get_value("sector_clock", &type));
  EXPECT_EQ(type, CDB_ATOM_ITERM_GLOBAL_TYPE_SECTOR_CLOCK);
}

// Checks the numbers as well as the names: 1 and 3 for the register modes and 0 for the low
// power-up mode. Reordering the enumerators would keep the names right but fail on the numbers.
TEST(PllEnums, ClockBufferEnableRegistersNameTheirModes) {
  EXPECT_EQ(name_of(CDB_CLKBUF_REGISTER_MODE_FALLING_EDGE), "falling_edge");
  EXPECT_EQ(CDB_CLKBUF_REGISTER_MODE_FALLING_EDGE, 1);
  EXPECT_EQ(name_of(CDB_CLKBUF_REGISTER_MODE_ALWAYS_ENABLED), "always_enabled");
  EXPECT_EQ(CDB_CLKBUF_REGISTER_MODE_ALWAYS_ENABLED, 3);
  EXPECT_EQ(name_of(CDB_ATOM_REGISTER_POWER_UP_MODE_LOW), "low");
  EXPECT_EQ(CDB_ATOM_REGISTER_POWER_UP_MODE_LOW, 0);
}

// get_value searches both kinds of name, so "M" and "extclk1" are found by their debug names and
// "Fast High Speed" by its user text.
TEST(PllEnums, EitherNameReadsBack) {
  // INVALID differs from the value looked for, so a call that returns true without writing would
  // be noticed.
  CDB_PLL_COUNTER_TYPE_ENUM counter = CDB_PLL_COUNTER_TYPE_INVALID;
  EXPECT_TRUE(ktl_get_translator<CDB_PLL_COUNTER_TYPE_ENUM>().get_value("M", &counter));
  EXPECT_EQ(counter, CDB_PLL_COUNTER_TYPE_M);
  CDB_PLL_CLOCK_TYPE_ENUM clock = CDB_PLL_CLOCK_TYPE_INVALID;
  EXPECT_TRUE(ktl_get_translator<CDB_PLL_CLOCK_TYPE_ENUM>().get_value("extclk1", &clock));
  EXPECT_EQ(clock, CDB_PLL_CLOCK_TYPE_EXTCLK1);
  CDB_PLL_TYPE_ENUM type = CDB_PLL_TYPE_INVALID;
  EXPECT_TRUE(ktl_get_translator<CDB_PLL_TYPE_ENUM>().get_value("Fast High Speed", &type));
  EXPECT_EQ(type, CDB_PLL_TYPE_FAST_HIGH_SPEED);
  // Each translator knows only its own enumeration. A failed lookup returns false and leaves the
  // output alone, so the type found before it must still be there.
  EXPECT_FALSE(ktl_get_translator<CDB_PLL_TYPE_ENUM>().get_value("C0", &type));  // a counter's name
  EXPECT_EQ(type, CDB_PLL_TYPE_FAST_HIGH_SPEED);
}

}  // namespace
