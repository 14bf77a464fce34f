// The notices at the head of the files made for users.
#include <gtest/gtest.h>

#include <string>

#include "gen/gen_legal_banner.h"
#include "ver/ver_version.h"

namespace {

// The report text must contain the current version's name, and the full form must extend the plain
// one.
TEST(Notices, VersionCopyrightAndBannerTextsAreThere) {
  std::string const plain = ver_get_full_version_for_reports(false);
  std::string const full = ver_get_full_version_for_reports(true);
  EXPECT_NE(plain.find(ver_get_version_name(ver_get_current_version_index_number())), std::string::npos);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(full.rfind(plain, 0), 0u) << full;
  EXPECT_GT(full.size(), plain.size());
  EXPECT_NE(std::string(ver_get_copyright_string()), "");
  ASSERT_GT(GEN_LEGAL_BANNER_ARRAY_SIZE, 1);
  // Gathered over the whole array, since one line ending in a blank is enough.
  bool trailing_blanks = false;
  for (int i = 0; i < GEN_LEGAL_BANNER_ARRAY_SIZE; ++i) {
    std::string const line = GEN_LEGAL_BANNER_ARRAY[i];
    EXPECT_NE(line, "") << i;
    trailing_blanks |= line.back() == ' ';
  }
  EXPECT_TRUE(trailing_blanks) << "a line ends in blanks, which writers cut";
}

}  // namespace
