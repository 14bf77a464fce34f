/*
 * Checks how settings are read from an INI file named by an environment variable, set within the
 * process, looked up by key or numeric id, and kept by switches that read once. Settings and
 * environment belong to the whole process, so tests that change them put them back before they
 * end. A file test writes its file, sets the variable, reloads and reads, then unsets the variable
 * and reloads again. The key checks compare the text of the internal error, where an empty text
 * means that none was raised.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "cfg/cfg.h"
#include "cfg/cfg_user_ini_id.h"
#include "cfg_test_value.h"
#include "internal_error_catcher.h"
#include "run_program.h"

namespace {

TEST(Cfg, ReadsTheFileNamedByTheEnvironmentAndParsesValues) {
  TEMP_DIR dir;
  auto const ini = (dir.path() / "test.ini").string();
  // The lines vary in spacing, letter case, quotes and trailing comments. Cut_Switch is read below
  // as cut_switch, so keys match whatever their case.
  std::ofstream(ini) << "# comment\nCut_Switch = ON\nnumber=42\nbad_number = 4x\n"
                        "quoted = \"a b\" ; trailing comment\noff_switch = off\n"
                        "generate_equation_files = on\n";
  setenv("KORVANE_INI", ini.c_str(), 1);
  cfg_reload();
  EXPECT_TRUE(cfg_is_on("cut_switch"));
  // The default passed is the opposite of the value in the file, so a key that was not found would
  // show.
  EXPECT_FALSE(cfg_is_on("off_switch", true));
  EXPECT_TRUE(cfg_is_on("absent", true));
  EXPECT_FALSE(cfg_is_on("absent"));
  EXPECT_EQ(cfg_get_int_value("number", 1), 42);
  // "4x" is not read as 4: a value that is not a number throughout gives the caller's default,
  // here 1.
  EXPECT_EQ(cfg_get_int_value("bad_number", 1), 1);
  EXPECT_EQ(cfg_get_value("quoted"), "a b");
  EXPECT_EQ(cfg_get_value("absent"), "");
  EXPECT_TRUE(cfg_user_ini_is_on(17, false));
  EXPECT_TRUE(cfg_does_ini_variable_have_value(17, true));
  // The second argument is true in both calls, yet id 13 answers false, because the file gives it
  // no value. An id far outside the table, 999 below, falls back to the default.
  EXPECT_FALSE(cfg_does_ini_variable_have_value(13, true));
  EXPECT_TRUE(cfg_user_ini_is_on(999, true));
  // The variable must be unset before the reload, or the reload would read the same file again and
  // leave its values to later tests.
  unsetenv("KORVANE_INI");
  cfg_reload();
  EXPECT_FALSE(cfg_is_on("cut_switch"));
}

// A last line without its end and lines ended by CR LF read as any other.
TEST(Cfg, ReadsLinesEndedAnyWayTheFileEnds) {
  TEMP_DIR dir;
  auto const ini = (dir.path() / "test.ini").string();
  // Binary mode keeps the CR LF pair as written on platforms that translate line ends.
  std::ofstream(ini, std::ios::binary) << "cut_switch = on\r\nnumber = 42";
  setenv("KORVANE_INI", ini.c_str(), 1);
  cfg_reload();
  EXPECT_TRUE(cfg_is_on("cut_switch"));
  EXPECT_EQ(cfg_get_int_value("number", 1), 42);
  unsetenv("KORVANE_INI");
  cfg_reload();
}

// A named pipe at the file's name is passed over at once, as a directory is.
TEST(Cfg, WhatIsNoRegularFileIsPassedOverWithoutWaiting) {
  TEMP_DIR dir;
  auto const pipe = (dir.path() / "pipe.ini").string();
  // Opening a named pipe for reading normally blocks until a writer opens it. No writer exists
  // here, so a reader that opened it that way would hang the test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (std::string const& path : {pipe, dir.path().string()}) {
    setenv("KORVANE_INI", path.c_str(), 1);
    cfg_reload();
    EXPECT_FALSE(cfg_is_on("cut_switch")) << path;
  }
  unsetenv("KORVANE_INI");
  cfg_reload();
}

TEST(Cfg, ValuesSetInTheProcessOverride) {
  // A value set this way is seen without a reload, and the key is found in upper case although it
  // was set in lower case.
  cfg_set_value("x_value", "7");
  EXPECT_EQ(cfg_get_int_value("X_VALUE"), 7);
  cfg_unset_value("x_value");
  EXPECT_FALSE(cfg_has_value("x_value"));
}

// The sanitizer builds refuse a key that has no row, whatever its case, so a
// misspelt key cannot silently read its default.
TEST(Cfg, AKeyWithoutARowIsAnInternalError) {
#ifndef CFG_CHECK_KEYS
  // The skip returns from the test, so the checks below are compiled in every build but run only
  // where CFG_CHECK_KEYS is defined.
  GTEST_SKIP() << "only the sanitizer builds check the keys read";
#endif
  // This key is one letter short of a known one: DEBUG_MSG_MODULES passes below, in upper case.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cfg_is_on("debug_msg_module")),
            "INI key \"debug_msg_module\" is read but has no row in cfg_keys.def");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cfg_get_value("no_such_key")),
            "INI key \"no_such_key\" is read but has no row in cfg_keys.def");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cfg_has_value("DEBUG_MSG_MODULES")), "");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cfg_user_ini_is_on(17, false)), "") << "the user switches are rows too";
}

// Keys composed per rule pass by a prefix row; the prefix alone, or a text that only
// resembles it, does not.
TEST(Cfg, KeysBeginningWithAPrefixRowPassTheKeyCheck) {
#ifndef CFG_CHECK_KEYS
  GTEST_SKIP() << "only the sanitizer builds check the keys read";
#endif
  struct CASE {
    char const* key;
    bool known;
  };
  // Something must follow the prefix, such as "41" or "2a". The fourth key lacks the underscore
  // after "leg" and the last one ends with the prefix, so both are refused.
  for (CASE const& c : {CASE{"cut_skip_legality_dsp_leg_wy_41", true}, CASE{"CUT_SKIP_LEGALITY_DSP_LEG_KE_2a", true},
                        CASE{"cut_skip_legality_dspprime_leg_3", true}, CASE{"cut_skip_legality_dsp_legwy_41", false},
                        CASE{"cut_skip_legality_dsp_leg_", false}}) {
    SCOPED_TRACE(c.key);
    std::string const error = INTERNAL_ERROR_TEXT(cfg_is_on(c.key));
    EXPECT_EQ(error, c.known ? "" : "INI key \"" + std::string(c.key) + "\" is read but has no row in cfg_keys.def");
  }
}

bool probe_switch_read_once() {
  // The static is built at the first call and lives as long as the process, so all calls share one
  // kept answer.
  static CFG_READ_ONCE_SWITCH const probe("read_once_probe", true);
  return probe.is_on();
}

// A switch named by its key reads that key; each key has its own id.
TEST(Cfg, AUserSwitchNamedByItsKeyReadsThatKey) {
  // Both ids are worked out at compile time, which is what allows static_assert to compare them.
  constexpr CFG_USER_INI_ENUMS text_dump = cfg_user_ini_id("dump_text_netlist_of_store_families");
  constexpr CFG_USER_INI_ENUMS equations = cfg_user_ini_id("generate_equation_files");
  static_assert(text_dump != equations);
  CFG_TEST_VALUE const on("dump_text_netlist_of_store_families", "on");
  EXPECT_TRUE(cfg_user_ini_is_on(text_dump, false));
  EXPECT_FALSE(cfg_user_ini_is_on(equations, false));
}

TEST(CfgReadOnceSwitch, KeepsItsFirstAnswerUntilTestsAskForANewRead) {
  EXPECT_TRUE(probe_switch_read_once());  // the default
  cfg_set_value("read_once_probe", "off");
  EXPECT_TRUE(probe_switch_read_once());  // kept: read once
  cfg_unset_value("read_once_probe");
  {
    // Unlike the plain cfg_set_value above, this helper also makes the switch read again, both
    // when it is made and when the block ends.
    CFG_TEST_VALUE const off("read_once_probe", "off");
    EXPECT_FALSE(probe_switch_read_once());
  }
  EXPECT_TRUE(probe_switch_read_once());  // the hook restored the default
  EXPECT_FALSE(cfg_has_value("read_once_probe"));
}

bool probe_switch_latched(bool condition) {
  static CFG_READ_ONCE_SWITCH const probe("read_once_probe", true);
  return probe.is_on_when(condition);
}

TEST(CfgReadOnceSwitch, TheFirstCallsConditionDecidesForLaterCalls) {
  // The static may still hold an answer from an earlier run in the same process, so it is cleared
  // before the first call is made to count.
  cfg_forget_read_once_switches();
  // The key's default is true, so this false comes from the condition alone. It is then kept even
  // when the condition becomes true.
  EXPECT_FALSE(probe_switch_latched(false));
  EXPECT_FALSE(probe_switch_latched(true)) << "latched off at the first call";
  cfg_forget_read_once_switches();
  EXPECT_TRUE(probe_switch_latched(true));
  EXPECT_TRUE(probe_switch_latched(false)) << "latched on at the first call";
}

}  // namespace
