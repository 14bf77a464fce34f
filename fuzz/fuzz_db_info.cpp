// The database's small files: the snapshot list and the version file.
#include <vector>

#include "dbm/dbm_info.h"
#include "fuzz_support.h"
#include "khd/khd_design_file.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::string const path = fuzz_write_input("r.snapshots", data, size);
  std::vector<KHD_SNAPSHOT> snapshots;
  std::string error;
  khd_read_snapshot_list(path, snapshots, &error);
  DBM_INFO::is_version_consistent(path.c_str(), false, false);
  DBM_INFO::get_version_index(path.c_str());
  return 0;
}
