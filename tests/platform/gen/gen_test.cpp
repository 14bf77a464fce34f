/*
 * Checks the general helpers: stopwatch, profiling bins, cookie log, current revision, line
 * escaping, module file name, number text and date text. Much of what they test is state of the
 * whole process, such as the bins, the cookie list, the current revision, the module name and the
 * TZ variable. Tests therefore clear that state before use or put it back at the end, so that one
 * does not change what the next one sees.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "cfg_test_value.h"
#include "gen/gen_log.h"
#include "gen/gen_profile.h"
#include "gen/gen_util.h"
#include "internal_error_catcher.h"
#include "temp_dir.h"

namespace {

// Digits, optionally a point and `decimals` digits, then " s".
bool is_seconds_text(std::string const& text, std::size_t decimals) {
  // For "0.0000000 s" the point is at 1 and end is 9, which leaves 9 - 1 - 1 = 7 decimals.
  std::size_t const point = text.find('.');
  // This wraps around for a text shorter than two characters, so the size check must come before
  // end is used.
  std::size_t const end = text.size() - 2;
  if (text.size() < 3 || text.compare(end, 2, " s") != 0) return false;
  if (decimals == 0 ? point != std::string::npos : point == std::string::npos || end - point - 1 != decimals)
    return false;
  for (std::size_t i = 0; i < end; ++i)
    if (i != point && (text[i] < '0' || text[i] > '9')) return false;
  return true;
}

TEST(GenStopwatch, LapTextHasThePrecisionAsked) {
  // The watch is created stopped, with 7 as the precision lap_str() uses when it is given none.
  GEN_STOPWATCH watch(false, 7);
  EXPECT_FALSE(watch.is_running());
  EXPECT_EQ(watch.lap_str(), "0.0000000 s");
  watch.start();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(is_seconds_text(watch.lap_str(7), 7)) << watch.lap_str(7);
  EXPECT_GE(watch.get_seconds(), 0.002);
  watch.stop();
  double const stopped = watch.get_seconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(watch.get_seconds(), stopped);  // stopped: the time stands still
  EXPECT_TRUE(is_seconds_text(watch.lap_str(0), 0)) << watch.lap_str(0);
}

TEST(GenProfileBins, ScopesCountAndNest) {
  GEN_PROFILE_BINS::clear_bins();
  GEN_PROFILE_BINS::open_with_tag("CUT", "outer", 0x7fffffff, nullptr);
  // The scope object is the whole loop body, so it opens and closes once per pass and the inner
  // bin counts 3.
  for (int i = 0; i < 3; ++i) GEN_PROFILE_SCOPE const inner("CUT", "inner", 0x7ffffeff);
  // Only "outer" is still open, since each inner scope closed at the end of its pass.
  EXPECT_EQ(GEN_PROFILE_BINS::get_open_count(), 1u);
  GEN_PROFILE_BINS::close("outer");
  EXPECT_EQ(GEN_PROFILE_BINS::get_open_count(), 0u);
  EXPECT_EQ(GEN_PROFILE_BINS::get_bin("CUT", "inner").count, 3u);
  EXPECT_EQ(GEN_PROFILE_BINS::get_bin("CUT", "inner").level, 0x7ffffeff);
  EXPECT_EQ(GEN_PROFILE_BINS::get_bin("CUT", "outer").count, 1u);
  // The outer time spans the inner scopes, so it cannot be smaller than their sum.
  EXPECT_GE(GEN_PROFILE_BINS::get_bin("CUT", "outer").seconds, GEN_PROFILE_BINS::get_bin("CUT", "inner").seconds);
  // Bins are told apart by tag as well as by name, so "outer" under another tag has no count.
  EXPECT_EQ(GEN_PROFILE_BINS::get_bin("KATM", "outer").count, 0u);

  GEN_PROFILE_BINS::open_with_tag("CUT", "a", 0, nullptr);
  // Scopes must be closed in the reverse order of opening. The refused close leaves "a" open,
  // which is why the next close of "a" succeeds and the one after it fails.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(GEN_PROFILE_BINS::close("b")), "Profiling scope b is not the one open");
  GEN_PROFILE_BINS::close("a");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(GEN_PROFILE_BINS::close("a")), "Profiling scope a is not the one open");
}

TEST(KtlProfiler, RecordsOnlyWhenEnabled) {
  GEN_PROFILE_BINS::clear_bins();
  { KTL_PROFILER const off("CUT", "compare", 0, false); }
  // A disabled profiler leaves the bin's count at 0, while the enabled one below holds a scope
  // open until its block ends.
  EXPECT_EQ(GEN_PROFILE_BINS::get_bin("CUT", "compare").count, 0u);
  {
    KTL_PROFILER const on("CUT", "compare", 0, true);
    EXPECT_EQ(GEN_PROFILE_BINS::get_open_count(), 1u);
  }
  EXPECT_EQ(GEN_PROFILE_BINS::get_bin("CUT", "compare").count, 1u);
  EXPECT_EQ(GEN_PROFILE_BINS::get_open_count(), 0u);
}

TEST(GenLogCookie, KeepsCookiesAndAppendsThemToTheNamedLog) {
  gen_clear_logged_cookies();
  // No log is named yet, so this cookie is kept in memory only: it appears in the list below but
  // not in the file.
  gen_log_cookie("Atom Netlist (pre)", 1);
  TEMP_DIR dir;
  {
    CFG_TEST_VALUE const log("gen_cookie_log", dir.file("cookies.log"));
    gen_log_cookie("Atom Netlist (post_syn)", 202);
    // The largest unsigned 64-bit value shows that the text is not written through a signed type,
    // which would give -1.
    gen_log_cookie("big", 18446744073709551615ull);
  }
  EXPECT_EQ(gen_get_logged_cookies(), (std::vector<std::pair<std::string, std::uint64_t>>{
                                          {"Atom Netlist (pre)", 1}, {"Atom Netlist (post_syn)", 202},
                                          {"big", 18446744073709551615ull}}));
  EXPECT_EQ(dir.read("cookies.log"), "Atom Netlist (post_syn) = 202\nbig = 18446744073709551615\n");
  gen_clear_logged_cookies();
}

// The log named by a setting a project may bring is written as the message file is:
// a link planted at its name is not followed.
TEST(GenLogCookie, DoesNotWriteThroughALinkAtTheLogsName) {
  TEMP_DIR dir;
  std::filesystem::create_symlink(dir.file("target"), dir.file("cookies.log"));
  {
    CFG_TEST_VALUE const log("gen_cookie_log", dir.file("cookies.log"));
    gen_log_cookie("Atom Netlist (pre)", 1);
  }
  // Had the link been followed, opening the log would have created the target.
  EXPECT_FALSE(std::filesystem::exists(dir.file("target")));
  gen_clear_logged_cookies();
}

TEST(GenAseFilename, IsTheCurrentRevisionsSettingsFile) {
  gen_set_current_revision("/work/proj", "rev_b");
  EXPECT_EQ(gen_get_ase_filename().fullpath(), "/work/proj/rev_b.ksf");
  EXPECT_EQ(gen_get_project_dir_path(), "/work/proj");
  // Empty names unset the revision, so that later tests do not inherit it.
  gen_set_current_revision("", "");
  EXPECT_EQ(gen_get_project_dir_path(), "");
}

TEST(GenToupper, MapsOnlyAsciiLetters) {
  // The byte \xe4 is outside ASCII and must stay as it is whatever the locale; the hex escape ends
  // at '-', which is no hex digit.
  std::string text = "lab_cell\xe4-9z";
  gen_toupper(text);
  EXPECT_EQ(text, "LAB_CELL\xe4-9Z");
}

}  // namespace

namespace {

TEST(GenEscapeLine, RoundTripsLineFeedsBackslashesAndExtras) {
  // A backslash is doubled, a line feed becomes a backslash and an n, and each extra character
  // gets a backslash in front. Without '|' among the extras, as in the next call, it passes
  // unchanged.
  EXPECT_EQ(gen_escape_line("a\\b\nc|d", "|"), "a\\\\b\\nc\\|d");
  EXPECT_EQ(gen_escape_line("a|b"), "a|b");
  for (std::string const text : {"", "plain", "a\\b\nc|d", "\n\n", "end\\"})
    EXPECT_EQ(gen_unescape_line(gen_escape_line(text, "|")), text) << text;
  EXPECT_EQ(gen_unescape_line("trailing\\"), "trailing\\");  // a lone final '\' stays
}

}  // namespace

namespace {

TEST(GenModuleFile, IsTheRunningProgramsFileUnlessATestNamesIt) {
  // The expected path is made canonical to match a resolved program path, and it holds only while
  // the test program keeps this name.
  std::filesystem::path const program = std::filesystem::canonical(std::string(KORVANE_BIN_DIR) + "/platform_gen_tests");
  EXPECT_EQ(gen_get_module_filename(), program.string());
  EXPECT_EQ(gen_get_module_path(), program.parent_path().string());

  // A bare name is placed in the running program's directory, an absolute path is taken whole, and
  // an empty string brings back the real file.
  gen_set_module_filename_for_test("korvane_syn");
  EXPECT_EQ(std::filesystem::path(gen_get_module_filename()).filename(), "korvane_syn");
  EXPECT_EQ(gen_get_module_path(), program.parent_path().string());
  gen_set_module_filename_for_test("/opt/suite/bin/korvane_fit");
  EXPECT_EQ(gen_get_module_filename(), "/opt/suite/bin/korvane_fit");
  EXPECT_EQ(gen_get_module_path(), "/opt/suite/bin");
  gen_set_module_filename_for_test("");
  EXPECT_EQ(gen_get_module_filename(), program.string());
}

}  // namespace

namespace {

// The 64-bit minimum is the edge case: its magnitude does not fit a long long, so simply negating
// the value would overflow. It is written as a subtraction because the positive literal would not
// fit either.
TEST(GenItoa, WritesTheDigitsInTheBase) {
  struct CASE {
    long long value;
    int base;
    char const* text;
  } const cases[] = {{0, 10, "0"},
                     {-255, 16, "-ff"},
                     {5, 2, "101"},
                     {35, 36, "z"},
                     {2147483647, 10, "2147483647"},
                     {-9223372036854775807LL - 1, 10, "-9223372036854775808"}};
  for (CASE const& c : cases) EXPECT_EQ(gen_itoa(c.value, c.base), c.text) << c.value << " base " << c.base;
}

TEST(GenItoa, ABaseOutsideTwoToThirtySixIsAnInternalError) {
  // The error text is the failed condition itself, so rewording that check changes this
  // expectation.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(gen_itoa(7, 1)), "base >= 2 && base <= 36");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(gen_itoa(7, 37)), "base >= 2 && base <= 36");
}

std::string local_text(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[64];
  std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);  // the test's own C locale
  return text;
}

// In a zone five and a half hours from UTC, so that the local time is not UTC's.
TEST(GenDate, TheCurrentDateReadsAsTheLocalTimeNow) {
  // The value is copied before TZ changes, because setenv may invalidate the pointer from getenv.
  // In a POSIX zone text the sign counts westward, so "KRV-5:30" is five and a half hours ahead of
  // UTC.
  char const* const zone = std::getenv("TZ");
  std::string const saved = zone ? zone : "";
  ::setenv("TZ", "KRV-5:30", 1);
  ::tzset();
  std::time_t const before = std::time(nullptr);
  std::string const text = gen_get_current_date_and_time();
  std::time_t const after = std::time(nullptr);
  // The second may tick over between the calls, so the text may match the time on either side.
  EXPECT_TRUE(text == local_text(before) || text == local_text(after)) << text;
  // %e pads a one-digit day with a blank, so the width stays 3+1+3+1+2+1+8+1+4 = 24.
  EXPECT_EQ(text.size(), 24u) << text;
  // An unset TZ and an empty one mean different things, so an unset one is removed again and not
  // set to "".
  if (zone)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST(GenDate, TheHookFixesTheDateUntilCleared) {
  gen_set_current_date_and_time_for_test("Sat Dec 27 17:31:00 2025");
  EXPECT_EQ(gen_get_current_date_and_time(), "Sat Dec 27 17:31:00 2025");
  gen_set_current_date_and_time_for_test(std::nullopt);
  EXPECT_NE(gen_get_current_date_and_time(), "Sat Dec 27 17:31:00 2025");
}

}  // namespace
