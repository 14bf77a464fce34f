#include <gtest/gtest.h>

#include "internal_error_catcher.h"

TEST(InternalError, HandlerObservesModuleAndText) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(KINTERNAL_ERROR("facade != NULL")), "facade != NULL");
  int x = 1;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(KASSERT(x == 2)), "x == 2");
}

TEST(InternalErrorDeathTest, DefaultReportEndsTheProcess) {
  EXPECT_EXIT(msg_internal_error("KATM", "katm_cmd.cpp", 12, "boom"),
              testing::ExitedWithCode(MSG_INTERNAL_ERROR_EXIT_STATUS),
              "Sub-system: KATM, File: katm_cmd.cpp, Line: 12\nboom");
}
