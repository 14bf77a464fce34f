/*
 * Checks what an internal error hands to the installed handler, and how the process ends under the
 * default report.
 */
#include <gtest/gtest.h>

#include "internal_error_catcher.h"

TEST(InternalError, HandlerObservesModuleAndText) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(KINTERNAL_ERROR("facade != NULL")), "facade != NULL");
  int x = 1;
  // x is 1, so the assertion fails and reports its condition as written.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(KASSERT(x == 2)), "x == 2");
}

TEST(InternalErrorDeathTest, DefaultReportEndsTheProcess) {
  EXPECT_EXIT(msg_internal_error("KATM", "katm_cmd.cpp", 12, "boom"),
              testing::ExitedWithCode(MSG_INTERNAL_ERROR_EXIT_STATUS),
              "Sub-system: KATM, File: katm_cmd.cpp, Line: 12\nboom");
}

namespace {
std::string g_reported_file;
// Throws once the file name is kept, so control goes to the catch in the test.
void keep_file(char const*, char const* file, int, std::string const&) {
  g_reported_file = file;
  throw INTERNAL_ERROR_SEEN("", "");
}
}  // namespace

// The report names the source as it lies in the project, not as the build tree reached it.
TEST(InternalError, NamesTheSourceByItsPathFromTheProjectRoot) {
  MSG_INTERNAL_ERROR_HANDLER previous = msg_set_internal_error_handler(&keep_file);
  try {
    KINTERNAL_ERROR("where");
  } catch (INTERNAL_ERROR_SEEN const&) {
  }
  // The handler is shared by the process, so later tests need the earlier one back.
  msg_set_internal_error_handler(previous);
  EXPECT_EQ(g_reported_file, "tests/platform/msg/msg_internal_error_test.cpp");
}
