// Message files read back: what the message system wrote, and refusal of anything else.
#include "msg/msg_report_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "msg/msg_system.h"
#include "run_program.h"

namespace {

std::string const FIXTURE = std::string(KORVANE_TEST_DATA) + "/kmsg/m.kmsg";

TEST(MsgReportFile, ReadsEveryMessageInFileOrderWithItsSubMessages) {
  MSG_REPORT_FILE report("");
  report.set_file_name(FIXTURE);
  ASSERT_TRUE(report.read_messages(nullptr));
  auto const& messages = report.get_messages();
  // Stops the test on a wrong count, since the lines below index into the list.
  ASSERT_EQ(messages.size(), 8u);
  EXPECT_EQ(messages[0]->get_key(), "IKEXE_SEPARATOR");
  auto const& processed = *messages[2];
  EXPECT_EQ(processed.get_type(), MSG_POST_INFO);
  EXPECT_EQ(processed.get_id(), 20031u);
  ASSERT_EQ(processed.get_sub_msgs().size(), 1u);
  EXPECT_EQ(processed.get_sub_msgs()[0]->get_msg_text(), "Processed memory contents from ram.mif");
  auto const& critical = *messages[5];
  // A critical warning has a type of its own and also carries its level, 1.
  EXPECT_EQ(critical.get_type(), MSG_POST_CRITICAL_WARNING);
  EXPECT_EQ(critical.get_severity_level(), 1);
  EXPECT_EQ(messages[6]->get_type(), MSG_POST_ERROR);
  EXPECT_EQ(messages[6]->get_msg_text(), "You must specify an option or an action to perform.");
}

TEST(MsgReportFile, ReadsWhatTheMessageSystemWrote) {
  TEMP_DIR dir;
  std::string const path = (dir.path() / "run.kmsg").string();
  msg_set_message_file(path);
  testing::internal::CaptureStdout();
  // The part after the slash is the message key and not part of the text, and %1!s! takes the
  // first argument. This reads back as key WKATM_MIF_NOT_FOUND with the text "File a.mif not
  // found". The level 1 makes the warning critical, as its type shows when the file is read.
  MSG_W* critical =
      msg_build_warning(16580, 1, "File %1!s! not found/WKATM_MIF_NOT_FOUND", "a.mif");
  critical->post();
  // Posting does not take the message over; whoever built it deletes it.
  delete critical;
  MSG_I* info = msg_build_info(20031, -1, "Processed files/IKATM_MIFS_PROCESSED");
  // The sub-message goes over to its parent, so just the parent is deleted below. The quotes in
  // its text have to be escaped in the file and come back unchanged.
  info->add_sub_msg(
      msg_build_info(20032, -1, "Processed %1!s!/IKATM_PROCESSED_MIF_CONTENT", "b \"q\".mif"));
  info->post();
  delete info;
  testing::internal::GetCapturedStdout();
  // Turns the message file off before it is read back, so that what was posted is complete and
  // later messages do not land in it.
  msg_set_message_file("");

  MSG_REPORT_FILE report("");
  report.set_file_name(path);
  ASSERT_TRUE(report.read_messages(nullptr));
  auto const& messages = report.get_messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0]->get_type(), MSG_POST_CRITICAL_WARNING);
  EXPECT_EQ(messages[0]->get_id(), 16580u);
  EXPECT_EQ(messages[0]->get_key(), "WKATM_MIF_NOT_FOUND");
  EXPECT_EQ(messages[0]->get_msg_text(), "File a.mif not found");
  ASSERT_EQ(messages[1]->get_sub_msgs().size(), 1u);
  EXPECT_EQ(messages[1]->get_sub_msgs()[0]->get_msg_text(), "Processed b \"q\".mif");
}

// One refused line: the name shown for the case, the text put into the file, and the reason
// expected after the path and line number.
struct BAD_FILE {
  char const* what;
  char const* text;
  char const* reason;
};

void PrintTo(BAD_FILE const& c, std::ostream* os) { *os << c.what; }

class MsgReportFileRefuses : public testing::TestWithParam<BAD_FILE> {};

// A complete message with each required field, placed ahead of the bad line to show that it is not
// kept either.
constexpr char const GOOD_LINE[] = R"({"type":1,"id":1,"key":"K","text":"t","level":0,"sub":[]})";

TEST_P(MsgReportFileRefuses, KeepsNoMessageAndSaysWhere) {
  TEMP_DIR dir;
  std::string const path = (dir.path() / "bad.kmsg").string();
  std::ofstream(path) << GOOD_LINE << "\n\n" << GetParam().text << "\n";
  MSG_REPORT_FILE report("");
  report.set_file_name(path);
  std::string error;
  EXPECT_FALSE(report.read_messages(&error));
  // Reading is all or nothing: the valid first message is dropped as well.
  EXPECT_TRUE(report.get_messages().empty());
  EXPECT_EQ(error, path + ":3: " + GetParam().reason);
}

// A type has to be a number and a known one; 1 is accepted, while 3, 6 and the text "1" are not,
// and the reason quotes the value as written. Sub-messages are held to the same rules, and a fault
// in one is reported at the line of the message around it. "field missing" leaves out sub, which
// is required even when empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, MsgReportFileRefuses,
    testing::Values(
        BAD_FILE{"not json", "{\"type\":1,", "not JSON"},
        BAD_FILE{"not an object", "[1, 2]", "not a message object"},
        BAD_FILE{"field missing", R"({"type":1,"id":1,"key":"K","text":"t","level":0})",
                 "a field is missing"},
        BAD_FILE{"debug type", R"({"type":3,"id":1,"key":"K","text":"t","level":0,"sub":[]})",
                 "unknown message type 3"},
        BAD_FILE{"type beyond", R"({"type":6,"id":1,"key":"K","text":"t","level":0,"sub":[]})",
                 "unknown message type 6"},
        BAD_FILE{"type as text", R"({"type":"1","id":1,"key":"K","text":"t","level":0,"sub":[]})",
                 "unknown message type \"1\""},
        BAD_FILE{
            "bad sub",
            R"({"type":1,"id":1,"key":"K","text":"t","level":0,"sub":[{"type":-1,"id":1,"key":"K","text":"t","level":0,"sub":[]}]})",
            "unknown message type -1"},
        BAD_FILE{"negative id", R"({"type":1,"id":-4,"key":"K","text":"t","level":0,"sub":[]})",
                 "a field has the wrong kind of value"},
        BAD_FILE{"key not text", R"({"type":1,"id":4,"key":7,"text":"t","level":0,"sub":[]})",
                 "a field has the wrong kind of value"}));

TEST(MsgReportFile, RefusesMessagesNestedTooDeepWithoutRecursingThatDeep) {
  TEMP_DIR dir;
  std::string const path = (dir.path() / "deep.kmsg").string();
  std::string const open = R"({"type":1,"id":1,"key":"K","text":"t","level":0,"sub":[)";
  std::string line;
  // Builds well-formed JSON, with as many closings as openings, so its depth is the sole ground
  // for refusal. A reader that called itself once per level could run out of stack on 10000 of
  // them, where the limit is 64.
  for (int i = 0; i < 10000; ++i) line += open;
  for (int i = 0; i < 10000; ++i) line += "]}";
  std::ofstream(path) << line << "\n";
  MSG_REPORT_FILE report("");
  report.set_file_name(path);
  std::string error;
  EXPECT_FALSE(report.read_messages(&error));
  EXPECT_EQ(error, path + ":1: nested deeper than 64 levels");
}

TEST(MsgReportFile, RefusesWhatIsNoFile) {
  TEMP_DIR dir;
  // One path that does not exist and one that exists but is a directory. Both give the same
  // reason, without a line number since no line was read.
  for (auto const& path : {dir.path() / "absent.kmsg", dir.path()}) {
    MSG_REPORT_FILE report("");
    report.set_file_name(path.string());
    std::string error;
    EXPECT_FALSE(report.read_messages(&error));
    EXPECT_EQ(error, path.string() + ": not a file");
  }
}

}  // namespace
