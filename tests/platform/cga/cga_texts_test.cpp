// Texts of parameter ids, member ids, object types, enumerated values and flags.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_ram_enums.h"
#include "cga/cga_astr.h"
#include "cga/cga_interface.h"
#include "dsym/cdb_dsp_enums.h"
#include "dsym/cdb_hssi_enums.h"
#include "dsym/dsym.h"
#include "gen/gen_util.h"
#include "ksym_sys.h"

namespace {

TEST(ParameterTexts, AnIdIsNamedByItsPrintableNameOrElseByItsNumber) {
  auto const& bools = ktl_get_translator<CGA_BOOL_DATA_ENUM>();
  // The raw-id lookup below spells 582 as a literal. This assertion ties that number to the
  // enumerator, so a renumbering stops the build here instead of letting the test compare the
  // names of two different parameters.
  static_assert(CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER == 582);
  EXPECT_STREQ(bools.get_debug_string(CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER), "fractional_vco_multiplier");
  EXPECT_STREQ(bools.get_user_string(CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER), "fractional_vco_multiplier");
  // The text under which the name symbol is interned in the parameter-name namespace.
  KSYM const symbol = KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(cga_get_param_name(CGA_KIND_BOOL, 582)).get_symbol();
  EXPECT_EQ(symbol.view(), bools.get_debug_string(CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER));

  struct CASE {
    char const* debug;
    char const* expected;
  };
  // Rows cover ids with a printable name and ids inside the range without one, whose text is the
  // decimal number, such as 57320 giving "57320". Member ids show that a text may keep its kind
  // word ("uint_28") or lack it ("n2"), so code must not strip a fixed prefix from these texts.
  CASE const cases[] = {
      {ktl_get_translator<CGA_ENUM_VEC_DATA_ENUM>().get_debug_string(CGA_ENUM_VEC_COUNTER_MODES), "counter_modes"},
      {ktl_get_translator<CGA_ENUM_VEC_DATA_ENUM>().get_debug_string(static_cast<CGA_ENUM_VEC_DATA_ENUM>(8)), "8"},
      {ktl_get_translator<CGA_ITERM_VEC_DATA_ENUM>().get_user_string(static_cast<CGA_ITERM_VEC_DATA_ENUM>(4)), "4"},
      {ktl_get_translator<CGA_ENUM_DATA_ENUM>().get_debug_string(static_cast<CGA_ENUM_DATA_ENUM>(57320)), "57320"},
      {ktl_get_translator<CGA_OBJECT_DATA_ENUM>().get_debug_string(CGA_OBJECT_INTERNAL_PARAMETERS), "internal_parameters"},
      {ktl_get_translator<CGA_OBJECT_UINT_DATA_ENUM>().get_debug_string(CGA_OBJECT_UINT_28), "uint_28"},
      {ktl_get_translator<CGA_OBJECT_INT_DATA_ENUM>().get_debug_string(CGA_OBJECT_INT_N2), "n2"},
      {ktl_get_translator<CGA_OBJTYPE_ENUM>().get_debug_string(CGA_OBJTYPE_BYTES), "bytes"},
      {ktl_get_translator<CGA_OBJTYPE_ENUM>().get_debug_string(CGA_OBJTYPE_MEMBER_RECORD), "member_record"},
  };
  // EXPECT_STREQ compares characters, not pointers, and counts null as different from a text, so a
  // lookup that returns null fails its row without a crash.
  for (CASE const& c : cases) EXPECT_STREQ(c.debug, c.expected);
  // Being unnamed and being out of range are different results: an unnamed id still yields its
  // number, while an id beyond the range yields null. A caller with an unchecked id has to test
  // for null before using the text.
  EXPECT_EQ(ktl_get_translator<CGA_BOOL_DATA_ENUM>().get_debug_string(static_cast<CGA_BOOL_DATA_ENUM>(1261)), nullptr)
      << "past the kind's ids";
}

TEST(ParameterTexts, ASymbolicNameIsTheGeneratedEnumeratorWithoutItsPrefix) {
  static_assert(CGA_UINT_BYTE_ENABLE_MASK_WIDTH == 132);
  EXPECT_STREQ(cga_get_param_symbolic_name(CGA_KIND_UINT, CGA_UINT_BYTE_ENABLE_MASK_WIDTH),
               "UINT_BYTE_ENABLE_MASK_WIDTH");
  // For an id that has an alias, the symbolic name carries the alias and not the printable name;
  // the scan over the kinds further down relies on the same rule.
  EXPECT_STREQ(cga_get_param_symbolic_name(CGA_KIND_BITVEC, CGA_BITVEC_CMU_FPLL_POWER_RAIL_ET),
               "BITVEC_CMU_FPLL_POWER_RAIL_ET")
      << "an aliased id";
  static_assert(CGA_BOOL_SHIFT_SERIES_TERMINATION_CONTROL == 257);
  char const* bool_name = cga_get_param_symbolic_name(CGA_KIND_BOOL, CGA_BOOL_SHIFT_SERIES_TERMINATION_CONTROL);
  ASSERT_NE(bool_name, nullptr);
  // Five characters are the length of "BOOL_". The offset is applied to the returned pointer, so
  // the null check before it has to end the test. Case is ignored because the printable name is
  // lower case while the enumerator need not be.
  EXPECT_EQ(gen_stricmp(bool_name + 5, "shift_series_termination_control"), 0);
  // There is no fallback to the number here: the debug text of 57320 is "57320", but its symbolic
  // name is null.
  EXPECT_EQ(cga_get_param_symbolic_name(CGA_KIND_ENUM, 57320), nullptr) << "an id without a name";
  EXPECT_EQ(cga_get_param_symbolic_name(CGA_KIND_BOOL, CGA_BOOL_DATA_ENUM_COUNT), nullptr);
}

// A scanner skips a fixed number of characters of each kind's symbolic names and
// compares the rest with the primitive tables' names, ignoring case.
TEST(ParameterTexts, EveryNamedIdOfAScannedKindHasItsKindPrefix) {
  // The skipped length is the kind's name plus one underscore: "INT_" is 4, "BOOL_" is 5,
  // "STRING_" is 7. The lengths are written out by hand, and the loop below compares them with
  // cga_kind_name, so a renamed kind shows up as a failure.
  struct CASE {
    CGA_KIND kind;
    std::size_t skipped;
  };
  CASE const cases[] = {{CGA_KIND_BOOL, 5}, {CGA_KIND_INT, 4},    {CGA_KIND_UINT, 5},
                        {CGA_KIND_ENUM, 5}, {CGA_KIND_STRING, 7}, {CGA_KIND_BITVEC, 7}};
  struct ALIAS {
    CGA_KIND kind;
    int id;
    char const* alias;
  };
  // Each row of the included table becomes one entry: the kind is pasted onto CGA_KIND_, the alias
  // is turned into a string, and the printable name is dropped because the loop gets it from
  // cga_get_param_name.
  ALIAS const aliases[] = {
#define CGA_PARAM_NAME_ALIAS(kind, id, name, alias) {CGA_KIND_##kind, id, #alias},
#include "cga_param_name.def"
  };
  // Linear search whose first match wins. Null means that the id has no alias, and the caller then
  // expects the printable name.
  auto const alias_of = [&](CGA_KIND kind, int id) -> char const* {
    for (ALIAS const& row : aliases)
      if (row.kind == kind && row.id == id) return row.alias;
    return nullptr;
  };
  for (CASE const& c : cases) {
    int named = 0;
    for (int id = 0; id < cga_kind_id_count(c.kind); ++id) {
      char const* name = cga_get_param_name(c.kind, id);
      // Unnamed ids have an empty printable name and must be skipped before the next lookup, whose
      // result is null for such an id; building a std::string from null is undefined.
      if (!*name) continue;
      ++named;
      std::string const symbolic = cga_get_param_symbolic_name(c.kind, id);
      // The comparison is strict, so at least one character follows the prefix. It ends the test
      // on failure because the lines below cut the string at that offset.
      ASSERT_GT(symbolic.size(), c.skipped) << symbolic;
      EXPECT_EQ(gen_stricmp(symbolic.substr(0, c.skipped).c_str(), (std::string(cga_kind_name(c.kind)) + "_").c_str()), 0)
          << symbolic;
      char const* alias = alias_of(c.kind, id);
      // For the unsigned id 132, "UINT_BYTE_ENABLE_MASK_WIDTH" loses 5 characters and
      // "BYTE_ENABLE_MASK_WIDTH" is compared with the alias if there is one, otherwise with the
      // printable name.
      EXPECT_EQ(gen_stricmp(symbolic.c_str() + c.skipped, alias ? alias : name), 0) << symbolic;
    }
    // Without this count the test would pass with nothing checked if every name of a kind came
    // back empty.
    EXPECT_GT(named, 0) << cga_kind_name(c.kind);
  }
}

TEST(ParameterTexts, DesignFilesKeepEveryParameterOfTheValueKinds) {
  // The two static assertions also require the predicates to stay usable in constant expressions.
  // The enum predicate is called at run time with the highest id, the count minus one.
  static_assert(cga_is_uint_persistent(CGA_UINT_BYTE_ENABLE_MASK_WIDTH));
  static_assert(cga_is_bool_persistent(CGA_BOOL_SHIFT_SERIES_TERMINATION_CONTROL));
  EXPECT_TRUE(cga_is_enum_persistent(static_cast<CGA_ENUM_DATA_ENUM>(CGA_ENUM_DATA_ENUM_COUNT - 1)));
}

TEST(ParameterTexts, MemberIdEnumerationsHaveTheirCounts) {
  struct CASE {
    int count;
    int expected;
  };
  // The counts are fixed as literals on purpose: adding or removing a member id fails here until
  // the expected number is changed too. Storing them as int lets counts from different
  // enumerations share one table.
  CASE const cases[] = {{CGA_OBJECT_BOOL_DATA_COUNT, 10},  {CGA_OBJECT_ENUM_DATA_COUNT, 22},
                        {CGA_OBJECT_ENUM_VEC_DATA_COUNT, 2}, {CGA_OBJECT_FLOAT_DATA_COUNT, 8},
                        {CGA_OBJECT_HDBID_DATA_COUNT, 4},  {CGA_OBJECT_INT_DATA_COUNT, 43},
                        {CGA_OBJECT_INT_VEC_DATA_COUNT, 16}, {CGA_OBJECT_OBJPTR_DATA_COUNT, 3},
                        {CGA_OBJECT_OBJPTR_VEC_DATA_COUNT, 1}, {CGA_OBJECT_STRING_DATA_COUNT, 3},
                        {CGA_OBJECT_UINT_DATA_COUNT, 29}};
  for (CASE const& c : cases) EXPECT_EQ(c.count, c.expected);
}

// The text has to be taken by reference. Callers pass the lookup that fills a string and that same
// string in one argument list, whose evaluation order is unspecified; a parameter taken by value
// could be copied before the lookup writes it.
std::string text_or_none(bool found, std::string const& text) { return found ? text : "<none>"; }

TEST(ParameterTexts, EnumeratedValuesAreNamedForDebugLinesAndForUsers) {
  std::string text;
  EXPECT_EQ(text_or_none(astr_get_enum_data_user_string(CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_SP_MULT_ACC, &text), text),
            "sp_mult_acc");
  // The debug text is compared with the translator's own, so only the user text is pinned to a
  // literal.
  EXPECT_EQ(text_or_none(astr_get_enum_data_debug_string(CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_SP_MULT_ACC, &text), text),
            ktl_get_translator<CDB_MAC_MODE_ENUM>().get_debug_string(CDB_MAC_MODE_SP_MULT_ACC));
  // This parameter uses the shared value texts, where 1 is "off" and 2 is "on". The member id and
  // the vector id below give the same texts for the same numbers.
  EXPECT_EQ(text_or_none(astr_get_enum_data_debug_string(CGA_ENUM_SHARED_ARITH, 2, &text), text), "on");
  EXPECT_EQ(text_or_none(astr_get_enum_data_user_string(CGA_ENUM_SHARED_ARITH, 2, &text), text), "on");
  EXPECT_EQ(text_or_none(astr_get_enum_data_debug_string(CGA_OBJECT_ENUM_0, 1, &text), text), "off");
  EXPECT_EQ(text_or_none(astr_get_enum_data_user_string(CGA_OBJECT_ENUM_0, 2, &text), text), "on");
  EXPECT_EQ(text_or_none(astr_get_enum_data_debug_string(CGA_ENUM_VEC_COUNTER_MODES, 1, &text), text), "off");
  EXPECT_EQ(text_or_none(astr_get_enum_data_user_string(CGA_ENUM_VEC_COUNTER_MODES, 2, &text), text), "on");
  // A failed lookup must leave the output alone. The string is seeded once and checked after three
  // refusals, which cover a vector id, a typed parameter and a member id.
  text = "kept";
  EXPECT_FALSE(astr_get_enum_data_user_string(CGA_ENUM_VEC_COUNTER_MODES, -12345, &text));
  EXPECT_FALSE(astr_get_enum_data_user_string(CGA_ENUM_OPERATION_MODE, 99, &text));
  EXPECT_FALSE(astr_get_enum_data_debug_string(CGA_OBJECT_ENUM_0, -12345, &text));
  EXPECT_EQ(text, "kept");
}

// Every debug text reads back as its value: the shared texts under a parameter that takes
// them, and each enumeration's names under the parameters its rows give it.
TEST(ParameterTexts, ADebugTextReadsBackAsItsValue) {
  struct SHARED {
    int value;
    char const* text;
  };
  SHARED const shared[] = {
#define CGA_ENUM_VALUE_ROW(value, text) {value, text},
#include "cga_enum_value.def"
  };
  std::string text;
  for (SHARED const& row : shared) {
    // The string is reused between rows and a failed lookup does not write it, so going on after a
    // failure would read back the previous row's text.
    ASSERT_TRUE(astr_get_enum_data_debug_string(CGA_ENUM_SHARED_ARITH, row.value, &text)) << row.text;
    EXPECT_EQ(astr_get_enum_data_by_string(CGA_ENUM_SHARED_ARITH, text), row.value) << text;
  }
  struct TYPED {
    CGA_ENUM_DATA_ENUM id;
    // An enumeration is a type and cannot be stored in a table, so each row holds a lambda with
    // that type built in. The lambda captures nothing and therefore converts to this plain
    // function pointer. A failed ASSERT_TRUE inside it leaves only that lambda, and the remaining
    // rows still run.
    void (*check)(CGA_ENUM_DATA_ENUM id);
  };
  TYPED const typed[] = {
#define CGA_ENUM_PARAM_TYPE_ROW(id, enumeration)                                             \
  {static_cast<CGA_ENUM_DATA_ENUM>(id), [](CGA_ENUM_DATA_ENUM param) {                       \
     for (auto const& row : ktl_get_translator<enumeration>().rows()) {                      \
       std::string debug;                                                                     \
       ASSERT_TRUE(astr_get_enum_data_debug_string(param, row.value, &debug)) << row.debug_name; \
       EXPECT_EQ(astr_get_enum_data_by_string(param, debug), static_cast<int>(row.value)) << debug; \
     }                                                                                        \
   }},
#include "cga_enum_param_type.def"
  };
  for (TYPED const& row : typed) row.check(row.id);
}

// The result is a plain int with -1 for no match, so callers have to test for -1 before casting it
// to an enumeration. The last check shows that the user text of a value is accepted as well.
TEST(ParameterTexts, ATextThatNamesNoValueReadsAsMinusOne) {
  EXPECT_EQ(astr_get_enum_data_by_string(CGA_ENUM_SHARED_ARITH, "no_such_value_text"), -1);
  EXPECT_EQ(astr_get_enum_data_by_string(CGA_ENUM_OPERATION_MODE, ""), -1);
  EXPECT_EQ(astr_get_enum_data_by_string(CGA_ENUM_OPERATION_MODE, "sp_mult_acc"), CDB_MAC_MODE_SP_MULT_ACC);
}

// Feed-through modes are named by the primitive words, while the shared texts that design
// files written before held still read back to the same values.
TEST(ParameterTexts, FeedThroughModesTakeTheirOwnTextsAndReadTheSharedOnes) {
  struct CASE {
    CDB_RAM_FEED_THROUGH_MODE_ENUM mode;
    char const *user, *shared;
  } const cases[] = {
      {CDB_RAM_FEED_THROUGH_MODE_OLD_DATA, "old_data", nullptr},
      {CDB_RAM_FEED_THROUGH_MODE_NEW_DATA, "new_data", "off"},
      {CDB_RAM_FEED_THROUGH_MODE_DONT_CARE, "any_data", "on"},
      {CDB_RAM_FEED_THROUGH_MODE_CONSTRAINED_DONT_CARE, "constrained_any_data", "false"},
      {CDB_RAM_FEED_THROUGH_MODE_NEW_A_OLD_B, "new_a_old_b", "true"},
  };
  for (CASE const& c : cases) {
    std::string user;
    ASSERT_TRUE(astr_get_enum_data_user_string(CGA_ENUM_MIXED_PORT_FEED_THROUGH_MODE, c.mode, &user));
    EXPECT_EQ(user, c.user);
    EXPECT_EQ(astr_get_enum_data_by_string(CGA_ENUM_MIXED_PORT_FEED_THROUGH_MODE, c.user), c.mode);
    // Old data has no shared text, so its null is skipped. The other modes have two readable
    // spellings: "new_data" and "off" both read as the new-data mode, but only "new_data" is ever
    // produced as its user text.
    if (c.shared) {
      EXPECT_EQ(astr_get_enum_data_by_string(CGA_ENUM_MIXED_PORT_FEED_THROUGH_MODE, c.shared), c.mode);
    }
  }
}

TEST(ParameterTexts, FlagsOfTheRamFlagSetsTakeTheRamFlagNames) {
  auto const& flags = ktl_get_translator<CDB_RAM_FLAG_ENUM>();
  // The three flag sets share one list of names, so index 1 has to mean the same flag in each of
  // them.
  for (CGA_FLAG_DATA_ENUM id : {CGA_FLAG_RAM_FLAGS, CGA_FLAG_PORT_A_RAM_FLAGS, CGA_FLAG_PORT_B_RAM_FLAGS}) {
    std::string user;
    std::string debug;
    ASSERT_TRUE(astr_get_enum_index_user_string(id, 1, &user));
    ASSERT_TRUE(astr_get_enum_index_debug_string(id, 1, &debug));
    EXPECT_EQ(user, "rom");
    EXPECT_EQ(debug, flags.get_debug_string(CDB_RAM_ROM));
  }
  std::string text = "kept";
  EXPECT_FALSE(astr_get_enum_index_debug_string(static_cast<CGA_FLAG_DATA_ENUM>(3), 1, &text));
  // The count is one past the last flag index, the smallest index that has to be refused. The call
  // before it refuses a valid index because set id 3 does not take these names.
  EXPECT_FALSE(astr_get_enum_index_user_string(CGA_FLAG_RAM_FLAGS, CDB_RAM_FLAG_COUNT, &text));
  EXPECT_EQ(text, "kept");
}

}  // namespace
