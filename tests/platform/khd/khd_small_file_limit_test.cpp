// The readers of the project's small files refuse a size none of them has from the size
// alone, with the file, before allocating for it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "acf/acf_revision_manager.h"
#include "acf/acf_settings_file.h"
#include "dbm/dbm_info.h"
#include "fio/fio_file.h"
#include "khd/khd_design_file.h"
#include "khd_test_support.h"
#include "msg/msg_system.h"
#include "stdout_capture.h"

namespace {

// The reader's error for the file.
using READER = std::function<std::string(std::string const& path)>;

// The revision manager's reader of project files, which its opening uses.
struct PROJECT_FILE_READER : ACF_REVISION_MANAGER {
  using ACF_REVISION_MANAGER::PROJECT_FILE;
  using ACF_REVISION_MANAGER::read_project_file;
};

// The reader is called without a manager object; the using declarations above make it and its file
// type reachable from here.
std::string project_error(std::string const& path) {
  PROJECT_FILE_READER::PROJECT_FILE file;
  std::string error;
  EXPECT_FALSE(PROJECT_FILE_READER::read_project_file(path, file, &error));
  return error;
}

std::string settings_error(std::string const& path) {
  ACF_SETTINGS_FILE settings;
  std::string error;
  EXPECT_FALSE(settings.read(path, &error));
  return error;
}

std::string snapshot_list_error(std::string const& path) {
  std::vector<KHD_SNAPSHOT> snapshots;
  std::string error;
  EXPECT_FALSE(khd_read_snapshot_list(path, snapshots, &error));
  return error;
}

// This reader hands back no error string. The index lookup answers -1, and the consistency check
// prints its message, so the captured standard output serves as the error.
std::string version_file_error(std::string const& path) {
  EXPECT_EQ(DBM_INFO::get_version_index(path.c_str()), -1);
  return stdout_of([&] { EXPECT_FALSE(DBM_INFO::is_version_consistent(path.c_str(), true, false)); });
}

TEST(SmallFileLimit, EachSmallFileReaderRefusesASizeNoSuchFileHas) {
  msg_initialize();
  struct CASE {
    char const* name;
    READER reader;
  };
  CASE const cases[] = {
      {"sample.kpf", project_error},
      {"sample.ksf", settings_error},
      {"sample.snapshots", snapshot_list_error},
      {"sample.db_info", version_file_error},
  };
  // 67108864 bytes are 64 MiB, and the files below are made one byte longer, the smallest size
  // that must be refused.
  std::string const refusal = "it is too large to read (67108865 bytes): no such file holds more than 67108864";
  TEMP_DIR dir;
  for (CASE const& c : cases) {
    std::string const path = dir.file(c.name);
    khd_test_write(path, "");
    // Growing the empty file with truncate sets its size without writing 64 MiB of data; the added
    // range reads as zeros.
    ASSERT_EQ(::truncate(path.c_str(), FIO_SMALL_FILE_MOST + 1), 0);
    std::string const error = c.reader(path);
    // The path and the refusal are looked for separately, so each reader may word the text around
    // them in its own way.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(refusal), std::string::npos) << error;
  }
}

}  // namespace
