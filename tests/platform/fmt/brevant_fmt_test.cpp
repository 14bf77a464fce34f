/*
 * Checks printf-style and brace-style formatting, and the text returned in place of a result when
 * arguments and format do not match. That text repeats the format and lists the arguments given,
 * so a failure shows up in the output and not as an exception.
 */
#include <gtest/gtest.h>

#include "brevant_fmt_sys.h"

namespace {

// An argument whose brace-style rendering throws.
struct UNPRINTABLE {};

}  // namespace

// Parsing is inherited from the int formatter, so "{}" is accepted and the failure comes only when
// the value is rendered.
template <>
struct fmt::formatter<UNPRINTABLE> : fmt::formatter<int> {
  auto format(UNPRINTABLE, format_context&) const -> format_context::iterator {
    throw std::runtime_error("cannot print");
  }
};

namespace {

TEST(BrevantFmt, FormatsPrintfAndBraceStyles) {
  EXPECT_EQ(BREVANT::fmt_sprintf("plain"), "plain");
  EXPECT_EQ(BREVANT::fmt_sprintf("%s=%d (%u) %.1f", "x", -3, 7u, 0.5f), "x=-3 (7) 0.5");
  EXPECT_EQ(BREVANT::fmt_format_checked("{} {} {}", std::string("s"), true, 42), "s true 42");
}

TEST(BrevantFmt, MissingArgumentGivesTheFailureText) {
  // The format wants two arguments and gets one, so arg[0] is the only one listed.
  EXPECT_EQ(BREVANT::fmt_sprintf("%s and %s", "x"),
            "ERROR: args not compatible with format string\nformat: %s and %s\narg[0]: x\n");
  EXPECT_EQ(BREVANT::fmt_sprintf("%d {} %s %d", 1, "two"),
            "ERROR: args not compatible with format string\nformat: %d {} %s %d\n"
            "arg[0]: 1\narg[1]: two\n");
}

TEST(BrevantFmt, AnUnprintableArgumentShowsAsSuchAndTheOthersFollow) {
  EXPECT_EQ(BREVANT::fmt_format_checked("{} {}", UNPRINTABLE{}, 5),
            "ERROR: args not compatible with format string\nformat: {} {}\n"
            "arg[0]: (unprintable)\narg[1]: 5\n");
}

TEST(BrevantFmt, HelpersLeaveUnprintableOnFailure) {
  std::string out = "old";
  EXPECT_FALSE(BREVANT::fmt_format_helper(out, "{", fmt::format_args()));
  EXPECT_EQ(out, "(unprintable)");
  // With a count of 0 no arg lines follow the format.
  BREVANT::fmt_args_error(out, "{", 0, fmt::format_args());
  EXPECT_EQ(out, "ERROR: args not compatible with format string\nformat: {\n");
}

}  // namespace
