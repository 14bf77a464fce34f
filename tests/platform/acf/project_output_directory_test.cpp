// The output directory of the running compilation: the project's, or the one its
// settings name.
#include <gtest/gtest.h>

#include "acf/acf_manager.h"
#include "cmp/cmp_facade.h"
#include "cmp/cmp_output_directory.h"
#include "temp_dir.h"

namespace {

TEST(ProjectOutputDirectory, IsTheProjectDirectoryOrTheOneTheSettingsName) {
  struct CASE {
    char const* setting;  // a line of the settings file
    std::string below;    // the directory expected, below the project's
  };
  TEMP_DIR dir;
  std::string const project = dir.path().string();
  for (CASE const& c : {CASE{"", ""}, {"PROJECT_OUTPUT_DIRECTORY = out\n", "/out"},
                        {"PROJECT_OUTPUT_DIRECTORY = \"out/maps\"\n", "/out/maps"}}) {
    dir.write("proj.kpf", "REVISION = top\n");
    dir.write("top.ksf", std::string("FAMILY = Wyvrel\n") + c.setting);
    CMP_FACADE const facade(project + "/proj", "top");
    ACF_MANAGER& settings = *ACF_MANAGER::get_acf_manager();
    EXPECT_EQ(gen_get_project_output_directory(), project) << "no project open";
    ASSERT_TRUE(settings.open_project(project, "proj", "top", false, true, true, true, true, true));
    EXPECT_EQ(gen_get_project_output_directory(), project + c.below) << c.setting;
    settings.close_project();
  }
}

}  // namespace
