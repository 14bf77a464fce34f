// Argument translation, the command registry and the package entry points.
#include <gtest/gtest.h>

#include "internal_error_catcher.h"
#include "katm_tcl_args_auto.h"
#include "numbered_name.h"

namespace {

using LOOKUP = int (*)(char const*);

// One row of the table: the function to call, the text passed to it, which may be null, and the
// expected number. An answer of 12 stands for empty or null text and 0 for text that matches
// nothing or is ambiguous; 1 to 11 are real arguments.
struct LOOKUP_CASE {
  char const* lookup_name;
  LOOKUP lookup;
  char const* text;
  int value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LOOKUP_CASE. A failure then shows the lookup and its text instead of raw bytes.
void PrintTo(LOOKUP_CASE const& c, std::ostream* os) {
  *os << c.lookup_name << "(" << (c.text ? testing::PrintToString(c.text) : "null") << ")";
}

class ArgumentLookup : public testing::TestWithParam<LOOKUP_CASE> {};

TEST_P(ArgumentLookup, AnswersTheArgumentValue) {
  EXPECT_EQ(GetParam().lookup(GetParam().text), GetParam().value);
}

// Accepts complete names only and knows the arguments of every command: "revision" gives 10 but
// "rev" gives 0.
constexpr LOOKUP EXACT = &katm_auto_get_argument_enum_by_string;
// This and the lookups below accept abbreviations, but only of the command's own arguments, so
// "revision" gives 10 here and 0 in the READ lookup.
constexpr LOOKUP CHECK = &katm_auto_get_check_netlist_for_import_database_argument_enum_by_string;
constexpr LOOKUP READ = &katm_auto_get_read_message_file_argument_enum_by_string;
constexpr LOOKUP UPDATE = &katm_auto_get_update_mif_argument_enum_by_string;
constexpr LOOKUP COMPATIBLE = &katm_auto_get_is_database_compatible_argument_enum_by_string;

// A complete name wins over longer names that begin with it: in READ, "help" gives 2 and "help_"
// gives 8, while "he" fits both and gives 0. CHECK has no such clash, so "he" gives 2 there, and
// "h" is an argument of its own with value 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentLookup,
    testing::Values(
        LOOKUP_CASE{"exact", EXACT, "", 12}, LOOKUP_CASE{"exact", EXACT, nullptr, 12},
        LOOKUP_CASE{"exact", EXACT, "revision", 10}, LOOKUP_CASE{"exact", EXACT, "rev", 0},
        LOOKUP_CASE{"exact", EXACT, ".kmsg", 5}, LOOKUP_CASE{"exact", EXACT, "Types", 0},
        LOOKUP_CASE{"check", CHECK, "rev", 10}, LOOKUP_CASE{"check", CHECK, "r", 10},
        LOOKUP_CASE{"check", CHECK, "revision", 10}, LOOKUP_CASE{"check", CHECK, "revisions", 0},
        LOOKUP_CASE{"check", CHECK, "project", 0}, LOOKUP_CASE{"check", CHECK, "he", 2},
        LOOKUP_CASE{"check", CHECK, "h", 1}, LOOKUP_CASE{"check", CHECK, "", 12},
        LOOKUP_CASE{"read", READ, "he", 0}, LOOKUP_CASE{"read", READ, "hel", 0},
        LOOKUP_CASE{"read", READ, "help", 2}, LOOKUP_CASE{"read", READ, "help_", 8},
        LOOKUP_CASE{"read", READ, "help_id", 8}, LOOKUP_CASE{"read", READ, "help_ids", 8},
        LOOKUP_CASE{"read", READ, "t", 11}, LOOKUP_CASE{"read", READ, "types", 11},
        LOOKUP_CASE{"read", READ, "d", 6}, LOOKUP_CASE{"read", READ, "disable_all_banner", 6},
        LOOKUP_CASE{"read", READ, "get_message_coun", 7}, LOOKUP_CASE{"read", READ, ".kmsg", 0},
        LOOKUP_CASE{"read", READ, "revision", 0}, LOOKUP_CASE{"update", UPDATE, "long", 3},
        LOOKUP_CASE{"update", UPDATE, "l", 3}, LOOKUP_CASE{"update", UPDATE, "hel", 2},
        LOOKUP_CASE{"update", UPDATE, "types", 0},
        LOOKUP_CASE{"compatible", COMPATIBLE, ".db_info", 0},
        LOOKUP_CASE{"compatible", COMPATIBLE, "long_hel", 3},
        LOOKUP_CASE{"compatible", COMPATIBLE, "d", 0}),
    [](auto const& info) {
      // Test names must be unique within the suite, and the lookup name repeats from row to row,
      // so the row's index is appended.
      return std::string(info.param.lookup_name) + numbered("_", info.index);
    });

// Goes from number to name and back for each valid value. The lookup answers 0 and 12 are not
// arguments, so asking for their names is an internal error, as it is for -1.
TEST(ArgumentNames, EveryValueHasItsNameAndOthersAreInternalErrors) {
  for (int value = 1; value <= 11; ++value) {
    char const* name = katm_auto_get_string_by_argument_enum(value);
    EXPECT_STREQ(name, KATM_AUTO_TRANSLATOR::m_argument_enum_string_table[value]);
    EXPECT_EQ(katm_auto_get_argument_enum_by_string(name), value);
    EXPECT_TRUE(katm_auto_exists_argument_enum_by_string(name));
  }
  EXPECT_STREQ(katm_auto_get_string_by_argument_enum(KATM_AUTO_ARG_TYPES), "types");
  EXPECT_FALSE(katm_auto_exists_argument_enum_by_string("typ"));
  EXPECT_FALSE(katm_auto_exists_argument_enum_by_string(""));
  for (int value : {0, 12, -1})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(katm_auto_get_string_by_argument_enum(value)),
              "The calling function has passed an illegal KATM_AUTO_ARGUMENT_ENUM");
}

// Complete names are not counted. For update_mif that leaves "he" and "hel" plus the eight from
// "l" to "long_hel", which makes 10; the check command adds the seven from "r" to "revisio", which
// makes 17. Adding an argument to a command changes its count.
TEST(ArgumentNames, EachCommandHasItsAbbreviations) {
  EXPECT_EQ(KATM_AUTO_UPDATE_MIF_TRANSLATOR::get_instance().abbreviation_count(), 10u);
  EXPECT_EQ(KATM_AUTO_IS_DATABASE_COMPATIBLE_TRANSLATOR::get_instance().abbreviation_count(), 10u);
  EXPECT_EQ(
      KATM_AUTO_CHECK_NETLIST_FOR_IMPORT_DATABASE_TRANSLATOR::get_instance().abbreviation_count(),
      17u);
  EXPECT_EQ(KATM_AUTO_READ_MESSAGE_FILE_TRANSLATOR::get_instance().abbreviation_count(), 49u);
}

// Registering the same number again must return the same object, so callers may register
// repeatedly without creating duplicates, while a different number yields a different command.
TEST(CommandRegistry, BuildsEachCommandOnceFromItsDefinition) {
  auto& manager = KATM_AUTO_MANAGER::get_instance();
  BTCL_CMD* command = manager.register_command(KATM_AUTO_CMD_READ_MESSAGE_FILE,
                                               &katm_auto_read_message_file_definition);
  ASSERT_NE(command, nullptr);
  EXPECT_STREQ(command->get_name(), "read_message_file");
  EXPECT_STREQ(command->get_definition().package, "database_manager");
  EXPECT_EQ(manager.register_command(KATM_AUTO_CMD_READ_MESSAGE_FILE,
                                     &katm_auto_read_message_file_definition),
            command);
  EXPECT_NE(manager.register_command(KATM_AUTO_CMD_UPDATE_MIF, &katm_auto_update_mif_definition),
            command);
}

// The null parser has to be caught before the arguments are used; the condition text shows that
// this check is the one that fired.
TEST(CommandRegistry, ParsingWithoutAParserIsAnInternalError) {
  char const* argv[] = {"update_mif"};
  bool help = false;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(katm_init_update_mif(nullptr, &help, 1, argv)), "args != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(katm_init_read_message_file(nullptr, &help, 1, argv)), "args != 0");
}

// The unload entry point takes no arguments and reports success even though this test loads no
// package first.
TEST(PackageEntry, UnloadDoesNothingButAnswerSuccess) { EXPECT_EQ(Dbm_Unload(), TCL_OK); }

}  // namespace
