#include <gtest/gtest.h>

#include "fio/fio_path.h"

namespace {

TEST(FioPath, BuildsPathsFromParts) {
  FIO_PATH script;
  script.change_directory("/opt/k/share/korvane/common/tcl/internal");
  script.set_base_name("katm_export_block");
  script.set_extension(56, -1);
  EXPECT_EQ(script.fullpath(), "/opt/k/share/korvane/common/tcl/internal/katm_export_block.tcl");
  FIO_PATH bare;
  bare.set_base_name("top");
  EXPECT_EQ(bare.fullpath(), "top");
}

TEST(FioPath, SplitsAndJoins) {
  FIO_PATH const path("/work/proj/top.ksf");
  EXPECT_EQ(path.get_directory(), "/work/proj");
  EXPECT_EQ(path.get_base_name(), "top");
  EXPECT_EQ(path.get_extension(), "ksf");
  EXPECT_EQ(FIO_PATH::join("/work/proj", "out.rcf"), "/work/proj/out.rcf");
  EXPECT_EQ(FIO_PATH::join("/work/proj/", "out.rcf"), "/work/proj/out.rcf");
  EXPECT_EQ(FIO_PATH::join("/work/proj", "/tmp/out.rcf"), "/tmp/out.rcf");
  EXPECT_EQ(FIO_PATH::join("", "out.rcf"), "out.rcf");
}

}  // namespace
