// The initialisation stage called directly, to see what it does to the settings manager.
#include <gtest/gtest.h>

#include <filesystem>

#include "acf/acf_manager.h"
#include "katm_cmd.h"
#include "run_program.h"

namespace fs = std::filesystem;

namespace {

TEST(InitializeDatabases, NothingToDoOpensNothing) {
  auto* acf = ACF_MANAGER::get_acf_manager();
  EXPECT_TRUE(KATM_FRAMEWORK::instance()->initialize_databases_vantor());
  EXPECT_FALSE(acf->is_project_open());
  EXPECT_EQ(acf->get_open_count(), 0);
}

TEST(InitializeDatabases, SettingsAlreadyOpenAreNeitherReopenedNorEnded) {
  TEMP_DIR dir;
  fs::copy(fs::path(KORVANE_SOURCE_DIR) / "examples/sample", dir.path(),
           fs::copy_options::recursive);
  auto* acf = ACF_MANAGER::get_acf_manager();
  ASSERT_TRUE(acf->open_project(dir.path().string(), "sample", "sample", false, true, true, true,
                                true, true));
  auto& fw = *KATM_FRAMEWORK::instance();
  ASSERT_TRUE(fw.process_file_argument((dir.path() / "sample").c_str()));
  fw.m_update_mif = true;
  ASSERT_TRUE(fw.create_facade());
  EXPECT_TRUE(fw.initialize_databases_vantor());
  EXPECT_EQ(acf->get_open_count(), 1);
  EXPECT_EQ(acf->get_end_open_count(), 0);
  EXPECT_NE(fw.m_design, nullptr);
}

}  // namespace
