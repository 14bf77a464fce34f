#pragma once
// The version file of a compiled database: which database version wrote it.
// Text, one "key = value" per line ('#' starts a comment):
//   version_index = 3
//   version = 2.0
#include <string>

class DBM_INFO {
 public:
  // The version file of a revision's database: <project dir>/db/<revision>.db_info.
  static std::string get_version_file_path(std::string const& project_dir,
                                           std::string const& revision);
  // Writes the file for a version index (through a temporary file); false on failure.
  static bool write_version_file(std::string const& path, int version_index);

  // True when the file is readable, holds exactly the two keys, and its index is a
  // version this software knows under that name. With `report_problems` a reason
  // is posted as a warning; with `require_current_version` the index must also be
  // the current one.
  static bool is_version_consistent(char const* file, bool report_problems,
                                    bool require_current_version);
  // The index the file records; -1 when it records none readable.
  static int get_version_index(char const* file);
};
