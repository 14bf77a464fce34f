#pragma once
// The cookie log, where stages record named fingerprints of their results so that
// runs can be compared, and the files messages point users to.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fio/fio_path.h"

// Records the value under the name. When the INI value "gen_cookie_log" names a
// file, the line "name = value" is appended to it as well.
void gen_log_cookie(char const* name, std::uint64_t value);
// The cookies logged in this process, oldest first.
std::vector<std::pair<std::string, std::uint64_t>> gen_get_logged_cookies();
void gen_clear_logged_cookies();

// The settings file of the revision being compiled ("<dir>/<revision>.ksf"), which
// assignment-editor locations of messages name; empty until a revision is set.
FIO_PATH gen_get_ase_filename();
// The pin-planner file of that revision ("<dir>/<revision>.ppl"), which pin
// locations of messages name; empty until a revision is set.
FIO_PATH gen_get_ppl_filename();
// The project directory of that revision, where debug files are written; empty until
// a revision is set.
std::string gen_get_project_dir_path();
void gen_set_current_revision(std::string const& directory, std::string const& revision);
