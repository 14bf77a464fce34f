/*
 * Checks the version texts and the beta flag, first as built in and then under the test hooks that
 * override them. The hooks change state shared by the whole process, so the test that sets them
 * clears both before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "ver/ver_version.h"

namespace {

TEST(VerTexts, TheProductIsNamedAndNoBeta) {
  EXPECT_STREQ(ver_get_brevant_product_name(), "Korvane");
  EXPECT_FALSE(ver_is_beta());
  std::string const plain = ver_get_full_version_for_reports(false);
  std::string const with_platform = ver_get_full_version_for_reports(true);
  // rfind at position 0 only matches at the start, so the platform text must follow the plain
  // version.
  EXPECT_EQ(with_platform.rfind(plain, 0), 0u) << with_platform;
  EXPECT_GT(with_platform.size(), plain.size());
}

TEST(VerTexts, TheHooksFixTheVersionAndTheBetaFlagUntilCleared) {
  std::string const own = ver_get_full_version_for_reports(true);
  ver_set_full_version_for_reports_for_test("Version 1.2 Build 3");
  ver_set_beta_for_test(true);
  EXPECT_STREQ(ver_get_full_version_for_reports(true), "Version 1.2 Build 3");
  EXPECT_STREQ(ver_get_full_version_for_reports(false), "Version 1.2 Build 3");
  EXPECT_TRUE(ver_is_beta());
  ver_set_beta_for_test(false);
  EXPECT_FALSE(ver_is_beta());

  ver_set_full_version_for_reports_for_test(std::nullopt);
  ver_set_beta_for_test(std::nullopt);
  EXPECT_EQ(ver_get_full_version_for_reports(true), own);
  EXPECT_FALSE(ver_is_beta());
}

}  // namespace
