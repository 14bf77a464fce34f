/*
 * Exercises a store of values addressed by section and key, which is backed by an ini file that a
 * configuration setting names, or kept in the process when there is none. The fixture writes a
 * fresh file, points the setting at it and then resets the store, so that lookups see that file.
 * The store's state outlives a single test, which is why resets bracket the file-backed ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cfg_test_value.h"
#include "temp_dir.h"
#include "tst/tst.h"

namespace {

class TstStore : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir.write("vars.ini", "[General Section]\nSCL_RESOURCE_USED = ON\nPOST_SYN_FF_USE = off\n[Other]\nx = 1\n");
    m_file = std::make_unique<CFG_TEST_VALUE>("tst_variables_file", m_dir.file("vars.ini"));
    tst_reset();
  }
  void TearDown() override {
    // With the setting gone before the reset, a later test does not start from this file's values.
    m_file.reset();
    tst_reset();
  }
  TEMP_DIR m_dir;
  std::unique_ptr<CFG_TEST_VALUE> m_file;
};

TEST_F(TstStore, ReadsTheNamedFileBySectionAndKeyIgnoringCase) {
  std::string value;
  ASSERT_TRUE(tst_get_value("General Section", "scl_resource_used", value));
  EXPECT_EQ(value, "ON");
  ASSERT_TRUE(tst_get_value("general section", "POST_SYN_FF_USE", value));
  EXPECT_EQ(value, "off");
  EXPECT_FALSE(tst_get_value("General Section", "x", value));
  EXPECT_FALSE(tst_get_value("Missing", "x", value));
  EXPECT_TRUE(tst_get_value("OTHER", "X", value));
}

TEST_F(TstStore, ValuesSetAreWrittenBackAndReadAgain) {
  // A comma, a newline and a run of spaces have to survive the write and the second read
  // unchanged.
  std::string const text = "12 inputs 3 outputs 0 bidirs, \n                 40 lcells";
  EXPECT_TRUE(tst_set_value("General Section", "SCL_RESOURCE_USED", text));
  EXPECT_TRUE(tst_set_value("General Section", "POST_SYN_LCELL_USE", "a\\b"));
  tst_reset();  // read the file again
  std::string value;
  ASSERT_TRUE(tst_get_value("General Section", "SCL_RESOURCE_USED", value));
  EXPECT_EQ(value, text);
  ASSERT_TRUE(tst_get_value("General Section", "POST_SYN_LCELL_USE", value));
  EXPECT_EQ(value, "a\\b");
  ASSERT_TRUE(tst_get_value("Other", "x", value));
  EXPECT_EQ(value, "1");
}

TEST(Tst, RegressionModeIsAnIniSwitch) {
  EXPECT_FALSE(tst_is_regtest_mode());
  CFG_TEST_VALUE const on("tst_regtest_mode", "on");
  EXPECT_TRUE(tst_is_regtest_mode());
}

TEST(Tst, WithoutAFileValuesLiveInTheProcess) {
  tst_reset();
  EXPECT_TRUE(tst_set_value("General Section", "k", "v"));
  std::string value;
  ASSERT_TRUE(tst_get_value("General Section", "K", value));
  EXPECT_EQ(value, "v");
  // No file is configured here, so the reset discards the value for good.
  tst_reset();
  EXPECT_FALSE(tst_get_value("General Section", "k", value));
}

}  // namespace
