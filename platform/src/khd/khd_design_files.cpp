// Where a revision's compiled design lives, its snapshot list and its version file.
#include <algorithm>
#include <filesystem>

#include "dbm/dbm_info.h"
#include "fio/fio_file.h"
#include "khd/khd_design_file.h"
#include "khd_design_format.h"
#include "khd/khd_file_io.h"
#include "ver/ver_version.h"

namespace {

// Strips the carriage return too, so lines ending in CR LF read like plain ones. For "\tab \r" the
// first kept position is 1 and the last 2, which gives 2 - 1 + 1 = 2 characters.
std::string trimmed(std::string_view line) {
  auto const first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return std::string(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
}

}  // namespace

// An empty project directory stands for the current one and gives a path under ".".
std::string khd_db_directory(std::string const& project_directory) {
  return (std::filesystem::path(project_directory.empty() ? "." : project_directory) / "db").string();
}

std::string khd_snapshot_list_path(std::string const& project_directory, std::string const& revision) {
  return khd_db_directory(project_directory) + "/" + revision + ".snapshots";
}

std::string khd_design_file_path(std::string const& project_directory, std::string const& revision,
                                 KHD_SNAPSHOT snapshot) {
  return khd_db_directory(project_directory) + "/" + revision + "." + khd_snapshot_name(snapshot) + ".kdb";
}

// Collects into `found` and hands it over only at the end, so `snapshots` is unchanged when the
// result is false.
bool khd_read_snapshot_list(std::string const& path, std::vector<KHD_SNAPSHOT>& snapshots, std::string* error) {
  KHD_FILE_BUFFER buffer;
  if (!buffer.read(path, error, FIO_SMALL_FILE_MOST)) return false;
  std::vector<KHD_SNAPSHOT> found;
  std::string_view rest = buffer.view();
  // The number is counted up for blank and comment lines as well, so messages give the true line
  // of the file.
  for (int line = 1; !rest.empty(); ++line) {
    auto const end = rest.find('\n');
    std::string const text = trimmed(rest.substr(0, end));
    // A last line without a newline has no `end`: the whole rest is taken and removed, which ends
    // the loop. For "a\nb" the steps remove 2 characters, then 1.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (text.empty() || text.front() == '#') continue;
    KHD_SNAPSHOT const snapshot = khd_snapshot_by_name(text);
    std::string problem;
    if (snapshot == 0) problem = khd_quoted(text) + " is not a snapshot";
    else if (std::find(found.begin(), found.end(), snapshot) != found.end()) problem = "snapshot \"" + text + "\" is listed twice";
    if (!problem.empty()) {
      if (error) *error = path + ":" + std::to_string(line) + ": " + problem;
      return false;
    }
    found.push_back(snapshot);
  }
  snapshots = std::move(found);
  return true;
}

bool khd_write_snapshot_list(std::string const& path, std::vector<KHD_SNAPSHOT> const& snapshots,
                             std::string* error) {
  // The reader skips this line because it starts with '#'.
  std::string text = "# snapshots of the compiled design, oldest first\n";
  for (KHD_SNAPSHOT snapshot : snapshots) text.append(khd_snapshot_name(snapshot)).push_back('\n');
  return khd_write_file_atomically(path, text, error);
}

bool khd_write_version_file(std::string const& project_directory, std::string const& revision,
                            std::string* error) {
  std::string const path = DBM_INFO::get_version_file_path(project_directory, revision);
  if (DBM_INFO::write_version_file(path, ver_get_current_version_index_number())) return true;
  if (error) *error = path + ": cannot write the version file";
  return false;
}

// The steps run so that an early failure does little harm: the snapshot is checked before the
// directory is made, and the existing list is read before the design is written, so a list that
// does not read stops the save with the design file untouched.
bool khd_save_compiled_design(std::string const& project_directory, std::string const& revision,
                              KHD_PARTITION_STATE const& state, bool write_version, std::string* error) {
  KHD_SNAPSHOT const snapshot = state.get_snapshot();
  if (!khd_is_valid_snapshot(snapshot)) {
    if (error) *error = "revision \"" + revision + "\": the design has no snapshot to be saved as";
    return false;
  }
  std::error_code failure;
  std::filesystem::create_directories(khd_db_directory(project_directory), failure);
  if (failure) {
    if (error) *error = khd_db_directory(project_directory) + ": " + failure.message();
    return false;
  }
  std::string const list_path = khd_snapshot_list_path(project_directory, revision);
  std::vector<KHD_SNAPSHOT> snapshots;
  // A list that does not exist yet is no error; the save then starts from an empty one.
  if (std::filesystem::exists(list_path, failure) && !khd_read_snapshot_list(list_path, snapshots, error))
    return false;
  // The snapshot file first: until the list names it, a crash leaves the design as it was.
  if (!khd_write_design_file(khd_design_file_path(project_directory, revision, snapshot), state,
                             project_directory, error))
    return false;
  // Saving a snapshot again rewrites its design file but leaves the list and its order alone. A
  // new snapshot goes to the end, which keeps the oldest first.
  if (std::find(snapshots.begin(), snapshots.end(), snapshot) == snapshots.end()) {
    snapshots.push_back(snapshot);
    if (!khd_write_snapshot_list(list_path, snapshots, error)) return false;
  }
  // Written last and only on request. If it fails, the result is false although the design and the
  // list are already in place.
  return !write_version || khd_write_version_file(project_directory, revision, error);
}
