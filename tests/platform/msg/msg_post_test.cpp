/*
 * Checks messages from the literal they are filled from to the places they reach: standard output,
 * the message file and the exit status of a run. A literal and its values become a message object,
 * which a builder may replace by a null one when its id is suppressed; posting then shows the
 * message and records it as one line of JSON. Suppression, the message file and the debug settings
 * are shared by the whole process, so the tests that change them set them back at their end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ios>
#include <new>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>

#include "cfg/cfg.h"
#include "msg/msg_index.h"
#include "msg/msg_post.h"
#include "msg/msg_system.h"
#include "msg_helpers_sys.h"
#include "run_program.h"

namespace {

// Fills a message directly, without a builder, so no id and no suppression play a part.
std::unique_ptr<MSG_E> filled(char const* literal, auto... values) {
  auto msg = std::make_unique<MSG_E>();
  msg->fill_args(literal, values...);
  return msg;
}

TEST(MsgFillArgs, KeyIsWhatFollowsTheLastSlash) {
  // The slash in "I/O" stays in the text, because only the last slash parts text from key.
  auto msg = filled("JTAG port %1!s! must connect to an I/O pin/ECUT_CUT_JTAG_UNCONNECTED_PORT",
                    "tck");
  EXPECT_EQ(msg->get_msg_text(), "JTAG port tck must connect to an I/O pin");
  EXPECT_EQ(msg->get_key(), "ECUT_CUT_JTAG_UNCONNECTED_PORT");
  // With the key written twice, the first copy and its slash are text.
  EXPECT_EQ(filled("Bad value /ECUT_X_E/ECUT_X_E")->get_msg_text(), "Bad value /ECUT_X_E");
}

TEST(MsgFillArgs, PlaceholdersByPositionRepeatedAndOfEachKind) {
  // "%1!s%" lacks its closing "!" and "50%" has no number after the sign, so both are copied as
  // they stand. The last value is the largest a 64-bit unsigned integer holds.
  auto msg = filled("%2!d! then %1!s!, %1!s% again %3!u! and %4!llu!; 50% off/EX", "a", -7, 9u,
                    18446744073709551615ull);
  EXPECT_EQ(msg->get_msg_text(), "-7 then a, %1!s% again 9 and 18446744073709551615; 50% off");
  // The temporary string is gone after this statement, so the checks below hold only if the
  // message copied its text. A placeholder used twice is still one argument.
  auto copies = filled("%1!s! %1!s!/EX", std::string("kept").c_str());
  EXPECT_EQ(copies->get_msg_text(), "kept kept");
  EXPECT_EQ(copies->get_args(), std::vector<std::string>{"kept"});
}

// Filling from the values' texts gives what filling from the values gave, and the
// message keeps the literal until its text is set some other way.
TEST(MsgFillArgs, FillingFromTextsRepeatsFillingFromValues) {
  static char const literal[] = "%2!d! of %1!s! (%3!u!)/EX_KEY";
  auto const from_values = filled(literal, "a", -7, 9u);
  MSG_E from_texts;
  from_texts.fill_texts(literal, from_values->get_args());
  EXPECT_EQ(from_texts.get_msg_text(), "-7 of a (9)");
  EXPECT_EQ(from_texts.get_key(), "EX_KEY");
  EXPECT_EQ(from_texts.get_args(), (std::vector<std::string>{"a", "-7", "9"}));
  // These compare addresses, not characters: each message must point to the very array it was
  // filled from.
  EXPECT_EQ(from_values->get_literal(), literal);
  EXPECT_EQ(from_texts.get_literal(), literal);
  from_texts.set_text("own", "OWN");
  EXPECT_EQ(from_texts.get_literal(), nullptr);
  EXPECT_EQ(MSG_E().get_literal(), nullptr);
}

TEST(MsgBuilders, SuppressionAndLevels) {
  auto* index = MSG_INDEX::get_default_index();
  // Suppression is decided while a message is built: it is lifted again before the checks, yet the
  // info stays null. The error has the same id and is built all the same.
  index->set_suppressed(900001, true);
  std::unique_ptr<MSG_I> info(msg_build_info(900001, -1, "hello/IX"));
  std::unique_ptr<MSG_E> error(msg_build_error(900001, 0, "boom/EX"));
  std::unique_ptr<MSG_W> warning(msg_build_warning(900002, 1, "careful/WX"));
  index->set_suppressed(900001, false);
  EXPECT_TRUE(info->is_null());
  EXPECT_EQ(info->get_msg_text(), "");
  EXPECT_FALSE(error->is_null());
  EXPECT_EQ(error->get_id(), 900001u);
  EXPECT_EQ(warning->get_severity_level(), 1);
  // A warning of level 1 counts as a critical warning.
  EXPECT_EQ(warning->get_effective_type(), MSG_POST_CRITICAL_WARNING);
}

TEST(MsgIndex, RegistrarAddsAndWithdrawsIds) {
  static unsigned const ids[] = {910001, 910002};
  static MSG_POST_TYPE const types[] = {MSG_POST_ERROR, MSG_POST_WARNING};
  auto* index = MSG_INDEX::get_default_index();
  {
    // The ids are registered for as long as this object lives; once the block ends, looking up
    // 910001 finds no type.
    MSG_ID_REGISTRAR registrar(ids, types, 2);
    EXPECT_EQ(index->get_registered_type(910002), MSG_POST_WARNING);
  }
  EXPECT_FALSE(index->get_registered_type(910001).has_value());
}

class MsgFile : public testing::Test {
 protected:
  TEMP_DIR dir;
  // Built from dir, so it must be declared after it. TearDown runs before the members are
  // destroyed, so the message file is unset while its directory still exists.
  std::string path = (dir.path() / "run.kmsg").string();
  void SetUp() override { msg_set_message_file(path); }
  void TearDown() override { msg_set_message_file(""); }
  std::vector<nlohmann::json> lines() {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    // A line that is not complete JSON makes parse throw, which fails the test.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
};

TEST_F(MsgFile, PostingRecordsMessagesWithSubMessagesAndSkipsNullOnes) {
  // The count runs on across tests; from zero, the one error posted below makes it 1.
  msg_reset_error_count();
  auto* parent = msg_build_info(920001, -1, "Processed the files/IKATM_MIFS_PROCESSED");
  parent->add_sub_msg(msg_build_info(920002, -1, "File %1!s!/IKATM_ONE", "a.mif"));
  parent->add_sub_msg(new MSG_I_NULL());
  msg_post(parent, nullptr);
  msg_post(new MSG_W_NULL(), nullptr);
  msg_post(msg_build_error(920003, -1, "bad/EKATM_BAD"), nullptr);
  auto const recorded = lines();
  // Three messages are posted, but the null warning leaves no line; the null sub-message is
  // likewise missing from "sub".
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0]["type"], 1);
  EXPECT_EQ(recorded[0]["key"], "IKATM_MIFS_PROCESSED");
  ASSERT_EQ(recorded[0]["sub"].size(), 1u);
  EXPECT_EQ(recorded[0]["sub"][0]["text"], "File a.mif");
  EXPECT_EQ(recorded[1]["id"], 920003);
  EXPECT_EQ(msg_error_count(), 1);
}

TEST_F(MsgFile, TextThatIsNotUtf8IsShownAsGivenAndEscapedInTheFile) {
  testing::internal::CaptureStdout();
  // Byte ff occurs nowhere in UTF-8, and c3 opens a two-byte sequence that the following space
  // does not complete.
  msg_post(msg_build_info(920004, -1, "Project %1!s! opened/IKATM_OPENED", "p\xff\xc3"), nullptr);
  msg_post(msg_build_info(920005, -1, "Revision %1!s!/IKATM_REV", "caf\xc3\xa9"), nullptr);
  std::fflush(stdout);
  std::string const shown = testing::internal::GetCapturedStdout();
  EXPECT_NE(shown.find("Project p\xff\xc3 opened"), std::string::npos) << shown;
  std::string const text = read_file_text(path);
  // Each stray byte is written as the code point of the same value, which keeps the line valid
  // JSON; the valid c3 a9 of the second message comes back unchanged.
  EXPECT_NE(text.find(R"("text":"Project p\u00ff\u00c3 opened")"), std::string::npos) << text;
  auto const recorded = lines();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[1]["text"], "Revision caf\xc3\xa9");
}

// A message file that is no regular file is neither waited on nor written through:
// the run goes on without one and a warning says so once.
TEST(MsgFileKinds, OnlyARegularFileBecomesTheMessageFile) {
  TEMP_DIR dir;
  std::filesystem::path const outside = dir.path() / "outside.txt";
  std::ofstream(outside) << "kept\n";
  struct CASE {
    char const* what;
    std::function<void(std::filesystem::path const&)> make;
    char const* problem;
  };
  CASE const cases[] = {
      {"named pipe", [](auto const& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "it is a named pipe"},
      {"symbolic link", [&](auto const& p) { std::filesystem::create_symlink(outside, p); }, "it is a symbolic link"},
      {"directory", [](auto const& p) { std::filesystem::create_directory(p); }, "it is a directory"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // Each kind gets a path of its own, so nothing has to be removed between rows.
    std::filesystem::path const path = dir.path() / (std::string(c.what) + ".kmsg");
    c.make(path);
    testing::internal::CaptureStdout();
    msg_set_message_file(path.string());
    msg_post(msg_build_info(920006, -1, "Nothing to see/IKATM_NOTHING"), nullptr);
    msg_set_message_file("");
    std::string const shown = testing::internal::GetCapturedStdout();
    // The output is compared whole: the warning comes before the message, the message is still
    // shown, and unsetting the file adds nothing.
    EXPECT_EQ(shown, "Warning: Cannot write the message file \"" + path.string() + "\": " + c.problem +
                         "; the run goes on without it\nInfo (920006): Nothing to see\n");
    EXPECT_EQ(read_file_text(outside), "kept\n");
  }
}

TEST_F(MsgFile, AnEarlierFileIsWrittenAnew) {
  // The fixture has already set this path. Unsetting it first lets the text below stand for an
  // earlier file, which the next setting must replace rather than extend: one line is left, not
  // two.
  msg_set_message_file("");
  std::ofstream(path) << "{\"from\": \"an earlier run\"}\n";
  msg_set_message_file(path);
  msg_post(msg_build_info(920007, -1, "Again/IKATM_AGAIN"), nullptr);
  auto const recorded = lines();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0]["id"], 920007);
}

// What escapes the program's main is an error and status 1, never an abort.
TEST(MsgExeMain, WhatEscapesTheProgramsMainEndsTheRunWithAnError) {
  struct CASE {
    MSG_EXE_MAIN_FN main;
    char const* error;
  };
  // The throwing lambda names its return type because its body has no return and would otherwise
  // give void, which does not fit the function pointer.
  CASE const cases[] = {
      {[](int, char**) -> int { throw std::ios_base::failure("the disk failed"); }, "Error: The run ends: the disk failed"},
      {[](int, char**) { return 3; }, ""},
  };
  for (CASE const& c : cases) {
    testing::internal::CaptureStdout();
    int const status = msg_exe_main(0, nullptr, c.main);
    std::string const shown = testing::internal::GetCapturedStdout();
    // An empty error text marks the main that returns: its 3 is passed on and nothing is printed,
    // while an escaped exception gives 1.
    EXPECT_EQ(status, *c.error ? 1 : 3);
    EXPECT_TRUE(*c.error ? shown.starts_with(c.error) : shown.empty()) << shown;
  }
}

// A shortage that escapes the program's main ends the process at once, with status 1 and
// the one message, whatever threads of a pool are left.
TEST(MsgExeMainDeathTest, AShortageThatEscapesTheProgramsMainEndsTheProcessAtOnce) {
  // In this style the child runs the test program afresh instead of going on from a fork, so
  // threads started by earlier tests do not matter.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // If msg_exe_main returned, _Exit(0) would give status 0 and fail the test. The closing $ allows
  // no output after the message.
  EXPECT_EXIT(
      {
        ::dup2(STDERR_FILENO, STDOUT_FILENO);  // the message, where the death test reads
        msg_exe_main(0, nullptr, [](int, char**) -> int { throw std::bad_alloc(); });
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(1), "Error: The run ends: there is not enough memory for it\n$");
}

TEST(MsgDebug, ChannelFollowsTheIniValuePerModuleAndLevel) {
  msg_initialize();
  // KPLAT is on up to level 3. The entry without a level is on up to 2, and its name matches
  // whatever the case.
  cfg_set_value("debug_msg_modules", "KPLAT:3, other");
  // A changed value takes effect through this reload, so each change here is followed by one.
  msg_reload_debug_settings();
  EXPECT_TRUE(msg_vdebug_is_enabled(3));
  EXPECT_FALSE(msg_vdebug_is_enabled(4));
  EXPECT_TRUE(msg_debug_is_on("OTHER", 2));
  EXPECT_FALSE(msg_debug_is_on("OTHER", 3));
  cfg_unset_value("debug_msg_modules");
  msg_reload_debug_settings();
  EXPECT_FALSE(msg_vdebug_is_enabled(2));
  EXPECT_FALSE(MSG_D::debug_messages_enabled(nullptr));
}

TEST(MsgDebug, DebugLineIsWrittenWhenTheModuleIsOn) {
  msg_initialize();
  cfg_set_value("debug_msg_modules", "KPLAT:2");
  msg_reload_debug_settings();
  testing::internal::CaptureStdout();
  msg_vdebug_impl(2, "value %d of %s", 7, "x");
  msg_vdebug_impl(3, "not shown");
  std::fflush(stdout);
  // The exact comparison also shows that the level 3 line, above the 2 set for KPLAT, was left
  // out.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Debug (KPLAT): value 7 of x\n");
  cfg_unset_value("debug_msg_modules");
  msg_reload_debug_settings();
}

}  // namespace
