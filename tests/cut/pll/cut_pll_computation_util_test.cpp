/*
 * Checks how PLL configuration records are chosen, filled, cached and dumped, along with the small
 * lookups made on them and the facade that limits use to supported families. A request maps the
 * PLL type to a configuration type, builds a query from the current device and the migration
 * setting, and fills a record only when the stored one no longer matches that query. Device
 * limits, military limits and the input limit adjustment are then applied in that order. Tests set
 * a device, an assignment or a switch first and then ask for a record, counting the calculator's
 * calls to tell a fill from a reuse. The record tests skip all this and work on a description they
 * fill by hand.
 */
#include "cut_pll_computation_util_sys.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_debug_output.h"
#include "cut_pll_computation_util_impl.h"
#include "dev/dev_dstr.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "pll_fixture.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

constexpr char const* MIGRATING_PART = "WYV-A7-F780-C5";  // may migrate to WYV-A5-F780-I7

class CutPllConfigCache : public ::testing::Test, public PLL_FIXTURE {
 protected:
  // m_ns is already built when this body runs, and the destructor clears the global pointer while
  // m_ns still exists.
  CutPllConfigCache() { hdb_set_current_namespace(&m_ns); }
  ~CutPllConfigCache() override { hdb_set_current_namespace(nullptr); }

  void ignore_migration(char const* path) {
    ASSERT_NE(m_ns.get_assignments().add_assignment(ACF_VARIABLE_PLL_IGNORE_MIGRATION_DEVICES, "ON", path), nullptr);
  }
  // Counts how often the calculator was asked for PLL data. An unchanged count after a request
  // means that the cached record was returned.
  int init_calls() const { return impl.get_pll_manager()->get_init_pll_info_calls(); }

  HDB_NAMESPACE m_ns{"top"};
  CUT_PLL_COMPUTATION_UTIL_IMPL impl{DEV_FAMILY_WYVREL};
};

TEST_F(CutPllConfigCache, ARecordIsReusedUntilTheDevicesPartChanges) {
  CUT_PLL_CONFIG* first = nullptr;
  {
    // The inner block ends this device's lifetime before the next one is made current.
    CURRENT_DEVICE const device("WYV-A5-F484-C6");
    first = impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED), first);
    EXPECT_EQ(init_calls(), 1);
    EXPECT_STREQ(first->m_query.get_family(), "Wyvrel");
    EXPECT_STREQ(first->m_query.get_part(), "WYV-A5-F484-C6");
    EXPECT_STREQ(first->m_query.get_speed_grade(), "Speed grade 6");
  }
  CURRENT_DEVICE const other("WYV-A5-F780-I7");
  // The address stays the same while the contents change, so a pointer kept from an earlier
  // request shows the new device's data after this call.
  EXPECT_EQ(impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED), first) << "refilled in place";
  EXPECT_EQ(init_calls(), 2);
  EXPECT_STREQ(first->m_query.get_part(), "WYV-A5-F780-I7");
}

TEST_F(CutPllConfigCache, WithoutADeviceTheQueryNamesOnlyTheFamily) {
  CUT_PLL_CONFIG const* config = impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED);
  ASSERT_NE(config, nullptr);
  // Without a device the part and speed grade are null pointers, not empty strings, so code that
  // reads them has to allow for null.
  EXPECT_EQ(config->m_query.get_part(), nullptr);
  EXPECT_EQ(config->m_query.get_speed_grade(), nullptr);
  EXPECT_EQ(config->m_query.get_number_of_migration_parts(), 0);
}

TEST_F(CutPllConfigCache, TheMigrationSettingChoosesTheRecord) {
  CURRENT_DEVICE const device(MIGRATING_PART);
  CDB_ATOM_NODE* other = atom(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM, "other");
  // Only "pll" gets the assignment. "other" has the same type and device, so the migration setting
  // is the only difference between the two requests.
  ignore_migration("pll");
  CUT_PLL_CONFIG const* ignoring = impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED);
  CUT_PLL_CONFIG const* migrating = impl.get_pll_config(other, CDB_PLL_TYPE_ENHANCED);
  ASSERT_NE(ignoring, nullptr);
  ASSERT_NE(migrating, nullptr);
  // Two records of one type exist side by side, one with migration parts and one without. A
  // request for one does not overwrite the other.
  EXPECT_NE(ignoring, migrating);
  EXPECT_EQ(ignoring->m_query.get_type(), migrating->m_query.get_type());
  EXPECT_EQ(ignoring->m_query.get_number_of_migration_parts(), 0);
  ASSERT_EQ(migrating->m_query.get_number_of_migration_parts(), 1);
  char const *family = nullptr, *part = nullptr, *speed_grade = nullptr;
  migrating->m_query.get_migration_part_info(0, &family, &part, &speed_grade);
  EXPECT_STREQ(family, "Wyvrel");
  EXPECT_STREQ(part, "WYV-A5-F780-I7");
  EXPECT_STREQ(speed_grade, "Speed grade 7");
  EXPECT_TRUE(impl.is_migration_ignored_for_pll(pll));
  EXPECT_FALSE(impl.is_migration_ignored_for_pll(other));
  // The object-wide switch leads "other" to the record already made for "pll", since both now
  // ignore migration.
  impl.set_is_migration_ignored(true);
  EXPECT_EQ(impl.get_pll_config(other, CDB_PLL_TYPE_ENHANCED), ignoring);
}

TEST_F(CutPllConfigCache, PllTypesMapToConfigurationTypes) {
  struct CASE {
    int type, config_type;
  };
  // Types 0, 3 and 4 share configuration 0, and types 1, 5 and 7 share configuration 1. Types 9,
  // 14, 15 and 16 stand for themselves.
  CASE const cases[] = {{0, 0}, {3, 0}, {4, 0}, {1, 1}, {5, 1}, {7, 1}, {9, 9}, {14, 14}, {15, 15}, {16, 16}};
  for (CASE const& c : cases)
    EXPECT_EQ(impl.get_pll_type_for_config(pll, static_cast<CDB_PLL_TYPE_ENUM>(c.type)), c.config_type) << c.type;
  // With both switches on, a FAST request gets the high speed configuration. Without them even
  // type 5, the high speed type itself, falls back to type 1, as the table shows.
  CFG_TEST_VALUE const allowed("pll_allow_high_speed_vco", "on");
  CFG_TEST_VALUE const forced("pll_force_high_speed_vco", "on");
  EXPECT_EQ(impl.get_pll_type_for_config(pll, CDB_PLL_TYPE_FAST), CDB_PLL_TYPE_FAST_HIGH_SPEED);
  CUT_PLL_CONFIG const* fast = impl.get_pll_config(pll, CDB_PLL_TYPE_FAST);
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(fast->m_query.get_type(), CDB_PLL_TYPE_FAST_HIGH_SPEED);
  // WHIRLAN normally shares the FAST configuration, yet the high speed switches do not move it
  // along with FAST.
  EXPECT_EQ(impl.get_pll_config(pll, CDB_PLL_TYPE_WHIRLAN)->m_query.get_type(), CDB_PLL_TYPE_FAST);
}

TEST_F(CutPllConfigCache, TypesWithoutAConfigurationAreInternalErrors) {
  struct CASE {
    int type;
    char const* error;
  };
  // The list covers AUTO, the CDR type, unused values inside the range, and values just past
  // either end. Each is stopped with an internal error and does not yield a null record.
  CASE const cases[] = {{2, "Trying to get PLL params for AUTO-type PLL"},
                        {6, "CDR PLL not supported yet"},
                        {8, "Unknown PLL type"},
                        {12, "Unknown PLL type"},
                        {17, "Unknown PLL type"},
                        {-1, "Unknown PLL type"}};
  for (CASE const& c : cases)
    EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.get_pll_config(pll, static_cast<CDB_PLL_TYPE_ENUM>(c.type))), c.error)
        << c.type;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.get_pll_type_for_config(nullptr, CDB_PLL_TYPE_ENHANCED)), "atom != 0");
  PLLC_PLL_QUERY query;
  // Building a query directly has its own type check with its own text, separate from the one made
  // when a record is requested.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.get_pll_query_for_type(pll, CDB_PLL_TYPE_AUTO, false, &query)),
            "unsupported PLL type");
}

TEST_F(CutPllConfigCache, ACalculatorWithoutItsDatabaseIsAnInternalError) {
  // This is a static setting that outlasts the test, so it has to be put back below or later tests
  // would fail to read the database.
  PLLC_PLL_MANAGER::set_read_failing_for_test(true);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED)),
            "PLL_MANAGER::read() failed - PLL device database file may be missing");
  PLLC_PLL_MANAGER::set_read_failing_for_test(false);
}

TEST_F(CutPllConfigCache, ARefusedQueryAnswersNullAndIsAskedAgain) {
  // The implementation class accepts a family that the facade refuses to be constructed for, which
  // makes it possible to reach the refused query.
  CUT_PLL_COMPUTATION_UTIL_IMPL other_family(DEV_FAMILY_KESTRAMO);
  EXPECT_EQ(other_family.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED), nullptr) << "no description for the family";
  EXPECT_EQ(other_family.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED), nullptr);
  // Two requests lead to two calls, so a refusal is not remembered and the next request asks the
  // calculator again.
  EXPECT_EQ(other_family.get_pll_manager()->get_init_pll_info_calls(), 2);
}

TEST_F(CutPllConfigCache, AForcedMilitaryDeviceTakesGrade21sLimits) {
  CURRENT_DEVICE const device("WYV-A5-F484-C6");
  CFG_TEST_VALUE const military("pll_force_military_temp_device", "on");
  // The switch disables the hack, so "off" turns the hack on. The query then drops the part and
  // uses speed grade 21 in place of the loaded device's grade 6.
  CFG_TEST_VALUE const hack("pll_disable_military_temp_hack", "off");
  CUT_PLL_CONFIG const* config = impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED);
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->m_query.get_part(), nullptr);
  EXPECT_STREQ(config->m_query.get_speed_grade(), dstr_get_user_string(DEV_SPEED_21));
  // These limits are periods, so a maximum period sets the lowest frequency allowed.
  EXPECT_EQ(config->m_info.input_max_period, 40000);
  EXPECT_EQ(config->m_info.pfd_max_period, 40000);
  double const spe = config->description().spe_ratio_constant_x;
  EXPECT_EQ(spe, 0.13333333333333333);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &spe, sizeof bits);
  // The value is 2/15, or 1.0666... times 2 to the power -3. That gives 0x3FC for the sign and
  // exponent and a fraction made of repeated hex digit 1. Comparing the bits pins the constant to
  // the last place.
  EXPECT_EQ(bits, 0x3FC1111111111111u);
}

TEST_F(CutPllConfigCache, WithTheDefaultsAMilitaryDeviceChangesOnlyTheInputAndPfdLimits) {
  CURRENT_DEVICE const device("WYV-A5-F484-C6");
  PLLC_PLL_QUERY plain;
  // Taken before the military switch is set, so it describes the ordinary device that the later
  // record is compared with.
  impl.get_pll_query_for_type(pll, CDB_PLL_TYPE_ENHANCED, false, &plain);
  CFG_TEST_VALUE const military("pll_force_military_temp_device", "on");
  CUT_PLL_CONFIG const* config = impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED);
  ASSERT_NE(config, nullptr);
  // With the hack left at its default the query is untouched, and only the limits in the filled
  // record change.
  EXPECT_TRUE(cut_pll_is_pll_query_equal(&config->m_query, &plain)) << "the part is kept";
  EXPECT_EQ(config->m_info.input_max_period, 40000);
  EXPECT_EQ(config->m_info.pfd_max_period, 40000);
  EXPECT_NE(config->description().spe_ratio_constant_x, 0.13333333333333333);
}

TEST_F(CutPllConfigCache, TheInputLimitAdjustmentComesAfterTheMilitaryOne) {
  CFG_TEST_VALUE const adjust("pll_fin_limit_adjust", "on");
  CUT_PLL_CONFIG const* config = impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED);
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->m_info.input_max_period, 500000);
  EXPECT_EQ(config->m_info.pfd_max_period, 500000);
  CFG_TEST_VALUE const military("pll_force_military_temp_device", "on");
  // Asks for FAST because the ENHANCED record was filled before the military switch was set. That
  // switch leaves the query equal by default, so the old record would be returned and prove
  // nothing.
  CUT_PLL_CONFIG const* again = impl.get_pll_config(pll, CDB_PLL_TYPE_FAST);
  ASSERT_NE(again, nullptr);
  // The military limit alone would give 40000. Seeing 500000 shows that the input limit adjustment
  // is applied last and overwrites it.
  EXPECT_EQ(again->m_info.input_max_period, 500000);
  EXPECT_EQ(again->m_info.pfd_max_period, 500000);
}

TEST_F(CutPllConfigCache, DumpsGoToNumberedFilesInTheWorkingDirectory) {
  TEMP_DIR const dir;
  // Dumps go to the working directory, so the test moves into a temporary one before the first
  // record is filled.
  CURRENT_DIRECTORY const in_dir(dir.path());
  CFG_TEST_VALUE const dump("cut_pll_dump_pll_config", "on");
  ASSERT_NE(impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED), nullptr);
  std::string const first = dir.read("pll_config.0.txt");
  // rfind with position 0 can match only at the start, so a result of 0 means that the file begins
  // with this text.
  EXPECT_EQ(first.rfind("# Dump of PLL_CONFIG\n#   Dump Number: 0\n\nPLL_CONFIG = {\n   type: ENHANCED\n", 0), 0u)
      << first;
  EXPECT_EQ(first.substr(first.size() - 2), "}\n");
  // A second type is needed to get a second dump, because another ENHANCED request would be
  // answered from the cache.
  ASSERT_NE(impl.get_pll_config(pll, CDB_PLL_TYPE_FAST), nullptr);
  EXPECT_EQ(dir.read("pll_config.1.txt").rfind("# Dump of PLL_CONFIG\n#   Dump Number: 1\n", 0), 0u);
}

TEST_F(CutPllConfigCache, FillingARecordWritesDebugLines) {
  CUT_DEBUG_OUTPUT const debug;
  // A null part or speed grade is printed as "--". The whole output is compared, so an extra debug
  // line would fail the test too.
  std::string const without_device = stdout_of([&] { impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED); });
  EXPECT_EQ(without_device,
            "Debug (CUT): NOTE: Device not loaded when reading PLL config\n"
            "Debug (CUT): At cut_pll_computation_util: hack timing info, pll_min_bypass = 0\n"
            "Debug (CUT): Initialized PLL config for type=ENHANCED, family=Wyvrel, part=--, speed_grade=--\n");
  // Loading a device changes the query, which forces a new fill and therefore a new set of lines.
  CURRENT_DEVICE const device(MIGRATING_PART);
  std::string const migrating = stdout_of([&] { impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED); });
  EXPECT_NE(migrating.find("Debug (CUT): Initialized PLL config for type=ENHANCED, family=Wyvrel, "
                           "part=WYV-A7-F780-C5, speed_grade=Speed grade 5\n"
                           "Debug (CUT):    migration_part[0]: family=Wyvrel, part=WYV-A5-F780-I7, "
                           "speed_grade=Speed grade 7\n"),
            std::string::npos)
      << migrating;
  // With migration ignored, the fill reports that it skips that step. The lines of the military
  // changes appear only because the hack is enabled below.
  impl.set_is_migration_ignored(true);
  CFG_TEST_VALUE const military("pll_force_military_temp_device", "on");
  CFG_TEST_VALUE const hack("pll_disable_military_temp_hack", "off");
  std::string const military_lines = stdout_of([&] { impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED); });
  for (char const* line : {"NOTE: Skipping migration info processing",
                           "Forcing use of restrictions from -5 for military temperature device",
                           "Set required min PFD freq for military temperature device",
                           "Set required M/Icp ratio for military temperature device"})
    EXPECT_NE(military_lines.find(line), std::string::npos) << line;
}

TEST_F(CutPllConfigCache, NullArgumentsAndTypeNames) {
  PLLC_PLL_QUERY query;
  CUT_PLL_CONFIG config;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.init_pll_config_from_query(nullptr, &query)), "pll_config != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.init_pll_config_from_query(&config, nullptr)), "pll_query != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.dump_pll_config(nullptr)), "pll_config != 0");
  // A family with a single PLL type goes by the family name, so even the INVALID type gets an
  // answer here and no error.
  EXPECT_EQ(impl.get_pll_type_name(pll, CDB_PLL_TYPE_INVALID), "Wyvrel") << "one PLL type on the family";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.get_pll_type_name(nullptr, CDB_PLL_TYPE_INVALID)), "atom != 0");
}

// A record over a description of the test's own.
class CutPllConfigRecord : public ::testing::Test {
 protected:
  // The record refers to the description and does not copy it, so tests can fill the description
  // after this point. The description is declared first and so outlives the record.
  CutPllConfigRecord() { config.m_info.set_basic_info(&description); }
  PLLC_PLL_BASIC_INFO description;
  CUT_PLL_CONFIG config;
};

TEST_F(CutPllConfigRecord, BitValuesAreIndexesIntoTheirLists) {
  description.charge_pump_current_bit_values = {10, 20, 30};
  description.loop_filter_resistor_bit_values = {1, 2, 3, 4, 5};
  EXPECT_EQ(config.get_charge_pump_current_bit_value(20), 1);
  // A value that is not in the list gives the length of the list, here 3, which is one past the
  // last valid index. For the empty list the same rule gives 0, so callers have to compare the
  // result with the length.
  EXPECT_EQ(config.get_charge_pump_current_bit_value(25), 3);
  EXPECT_EQ(config.get_loop_filter_c_bit_value(25), 0) << "an empty list";
  // The number of bits is what it takes to index the list: 3 values need 2 bits, 5 values need 3,
  // and an empty list needs none.
  EXPECT_EQ(config.get_num_charge_pump_current_bits(), 2);
  EXPECT_EQ(config.get_num_loop_filter_r_bits(), 3);
  EXPECT_EQ(config.get_num_loop_filter_c_bits(), 0);
}

TEST_F(CutPllConfigRecord, CounterBitsByCounterKind) {
  description.m_counter_max = 512;
  description.m_counter_high_low_max = 256;
  description.n_counter_max = 4;
  description.output_counter_max = 100;
  // The M counter has a separate high/low maximum set and the N counter has not, which is what
  // tells the two kinds apart.
  EXPECT_TRUE(config.is_counter_high_low(CDB_PLL_COUNTER_TYPE_M));
  EXPECT_FALSE(config.is_counter_high_low(CDB_PLL_COUNTER_TYPE_N));
  EXPECT_EQ(config.get_counter_number_of_bits(CDB_PLL_COUNTER_TYPE_M), 9);
  EXPECT_EQ(config.get_counter_high_low_number_of_bits(CDB_PLL_COUNTER_TYPE_M), 8);
  EXPECT_EQ(config.get_counter_number_of_bits(CDB_PLL_COUNTER_TYPE_N), 2);
  // A maximum that is not a power of two is rounded up: 100 is above 64 and within 128, so 7 bits
  // are needed. The exact powers 512, 256 and 4 give 9, 8 and 2.
  EXPECT_EQ(config.get_counter_number_of_bits(CDB_PLL_COUNTER_TYPE_C3), 7);
}

TEST_F(CutPllConfigRecord, LegalVcoRangeOverThePostScaleValues) {
  int min = 0, max = 0;
  cut_pll_get_legal_vco_range(&config, &min, &max);
  // With no timing entries the range comes back inverted, with the minimum above the maximum. A
  // caller can recognize from this that no period is legal.
  EXPECT_EQ(min, INT_MAX);
  EXPECT_EQ(max, 0);
  description.vco_post_scale_counter_max = 2;
  // The range spans both entries: the smaller of the minimums 1000 and 500, and the larger of the
  // maximums 3000 and 1500. The outcome, 500 to 3000, is wider than either entry alone.
  config.m_info.timing_info().add({1, 1000, 3000, 2000, 0, 0});
  config.m_info.timing_info().add({2, 500, 1500, 1000, 0, 0});
  cut_pll_get_legal_vco_range(&config, &min, &max);
  EXPECT_EQ(min, 500);
  EXPECT_EQ(max, 3000);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_pll_get_legal_vco_range(&config, nullptr, &max)), "min_vco_period != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_pll_get_legal_vco_range(&config, &min, nullptr)), "max_vco_period != 0");
}

TEST_F(CutPllConfigRecord, TheDumpWritesListsAndReconfigurationLayouts) {
  description.charge_pump_current_values = {3, 5};
  description.charge_pump_current_bit_values = {3, 5};
  description.reconfig_infos.push_back(
      {PLL_RECONFIG_TYPE_ENHANCED, {CDB_PLL_COUNTER_TYPE_M, CDB_PLL_COUNTER_TYPE_C0}, 0, {}, {}});
  // The null part has to be printed as "--" in the migration section as well.
  config.m_query.add_migration_part("Wyvrel", nullptr, nullptr, nullptr);
  std::ostringstream out;
  config.dump(out);
  std::string const text = out.str();
  // The fragments fix details of the format: lists end with a comma after the last value, and two
  // bit values are reported as 1 bit. The ratio 1.79769e+308 is the largest double, printed when
  // no value has been set.
  for (char const* line : {"   part: --\n", "     migration_part[0]:\n       family: Wyvrel\n       part: --\n",
                           "   charge_pump_current_values: (2 values): 3, 5, \n",
                           "   charge_pump_current_bit_values: (1 bits) (2 values): 3, 5, \n",
                           "   has_enhanced_reconfiguration: yes\n", "   number_of_reconfig_infos: 1\n",
                           "     reconfig_type: ENHANCED\n       reconfig_scan_chain_counter_orders: (2 counters): M,C0,\n",
                           "   spe_ratio_constant_x: 1.79769e+308\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // A ratio set on the record itself takes precedence over the one in the description, which is
  // unchanged here.
  config.m_info.spe_ratio_constant_x = 0.25;
  std::ostringstream overridden;
  config.dump(overridden);
  EXPECT_NE(overridden.str().find("   spe_ratio_constant_x: 0.25\n"), std::string::npos);
}

TEST(CutPllQueries, EqualityIgnoresCaseAndMigrationParts) {
  PLLC_PLL_QUERY a, b;
  a.set_type(CDB_PLL_TYPE_ENHANCED);
  b.set_type(CDB_PLL_TYPE_ENHANCED);
  a.set_family("Wyvrel");
  b.set_family("WYVREL");
  // The two queries now differ in the case of the family name and in their migration parts, and
  // still count as equal. Code that relies on this comparison alone does not notice a change of
  // migration parts.
  b.add_migration_part("Wyvrel", "WYV-A5-F780-I7", nullptr, nullptr);
  EXPECT_TRUE(cut_pll_is_pll_query_equal(&a, &b));
  b.set_part("WYV-A5-F780-I7");
  EXPECT_FALSE(cut_pll_is_pll_query_equal(&a, &b));
  // Puts the part back to null, so that the operating conditions are the only difference that can
  // decide the next comparison.
  b.set_part(nullptr);
  b.set_opcond({900, 0, 100});
  EXPECT_FALSE(cut_pll_is_pll_query_equal(&a, &b));
  PLLC_PLL_QUERY const empty;
  EXPECT_FALSE(cut_pll_is_pll_query_equal(&a, &empty)) << "the empty query matches no real one";
}

TEST(CutPllQueries, TypeNames) {
  struct CASE {
    int type;
    char const* name;
  };
  // Naming is more lenient than the configuration lookup. AUTO and -1 give "UNKNOWN" without an
  // internal error, and 17 has a name although no configuration exists for it.
  CASE const cases[] = {{0, "ENHANCED"}, {1, "FAST"},  {5, "FAST_HIGH_SPEED"}, {7, "WHIRLAN"}, {15, "GPLL"},
                        {16, "MPLL"},    {17, "MAX"},  {2, "UNKNOWN"},         {-1, "UNKNOWN"}};
  for (CASE const& c : cases)
    EXPECT_STREQ(cut_get_ccl_pll_type_name(static_cast<CDB_PLL_TYPE_ENUM>(c.type)), c.name) << c.type;
}

TEST(CutPllComputationFacade, OnlyFamiliesWithTheTraitAreSupported) {
  EXPECT_TRUE(CUT_PLL_COMPUTATION_UTIL::is_family_supported(DEV_FAMILY_WYVREL));
  EXPECT_FALSE(CUT_PLL_COMPUTATION_UTIL::is_family_supported(DEV_FAMILY_KESTRAMO));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PLL_COMPUTATION_UTIL{DEV_FAMILY_KESTRAMO}),
            "Caller is using CUT_PLL_COMPUTATION_UTIL for unsupported family");
  // Replaces the trait check altogether, so the loop expects yes for every value from 0 to 63.
  CFG_TEST_VALUE const all("cut_pll_force_comp_util_support_for_all_families", "on");
  for (int family = 0; family < 64; ++family)
    EXPECT_TRUE(CUT_PLL_COMPUTATION_UTIL::is_family_supported(static_cast<DEV_FAMILY_ENUM>(family))) << family;
  // An empty text means that the constructor raised no internal error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PLL_COMPUTATION_UTIL{DEV_FAMILY_KESTRAMO}), "");
}

TEST(CutPllComputationFacade, TwoObjectsOfOneFamilyShareNothing) {
  CUT_PLL_COMPUTATION_UTIL one(DEV_FAMILY_WYVREL), two(DEV_FAMILY_WYVREL);
  // Both flags are set on one object only, so the other one would show them if they were kept per
  // family or globally.
  one.set_is_force_user_counter_order_for_all_plls(true);
  one.set_is_migration_ignored(true);
  EXPECT_TRUE(one.get_is_force_user_counter_order_for_all_plls());
  EXPECT_TRUE(one.get_is_migration_ignored());
  EXPECT_FALSE(two.get_is_force_user_counter_order_for_all_plls());
  EXPECT_FALSE(two.get_is_migration_ignored());

  // The fixture is used here as a plain object, just to supply a PLL atom.
  PLL_FIXTURE atoms;
  CUT_PLL_COMPUTATION_UTIL_IMPL first(DEV_FAMILY_WYVREL), second(DEV_FAMILY_WYVREL);
  // Both objects are alive at the same time, so different addresses really mean different records,
  // and likewise for the managers and messengers below.
  EXPECT_NE(first.get_pll_config(atoms.pll, CDB_PLL_TYPE_ENHANCED), second.get_pll_config(atoms.pll, CDB_PLL_TYPE_ENHANCED));
  EXPECT_NE(first.get_pll_manager(), second.get_pll_manager());
  EXPECT_NE(first.get_debug_msgr(), second.get_debug_msgr());
  EXPECT_NE(first.get_msgr(), second.get_msgr());
  // The prefix tells the two messengers of one object apart: the debug one has "DBG" and the
  // ordinary one has none.
  EXPECT_STREQ(first.get_debug_msgr()->m_debug_prefix, "DBG");
  EXPECT_EQ(first.get_msgr()->m_debug_prefix, nullptr);
}

TEST(CutPllComputationFacade, ConstructionReadsItsSwitchesEachTime) {
  // Each check builds a new temporary. If the switches were read once and remembered, the checks
  // after the change would still see these default answers.
  EXPECT_TRUE(CUT_PLL_COMPUTATION_UTIL_IMPL(DEV_FAMILY_WYVREL).do_bandwidth_checks());
  EXPECT_FALSE(CUT_PLL_COMPUTATION_UTIL_IMPL(DEV_FAMILY_WYVREL).get_is_migration_ignored());
  CFG_TEST_VALUE const skip_bandwidth("cut_pll_skip_bandwidth_checks", "on");
  CFG_TEST_VALUE const skip_migration("cut_pll_skip_migration_info_processing", "on");
  EXPECT_FALSE(CUT_PLL_COMPUTATION_UTIL_IMPL(DEV_FAMILY_WYVREL).do_bandwidth_checks());
  EXPECT_TRUE(CUT_PLL_COMPUTATION_UTIL(DEV_FAMILY_WYVREL).get_is_migration_ignored());
}

}  // namespace
