#pragma once
// Helpers of the design-database tests: scratch directories, file access, and the
// fixture designs built in code (their text is kept under tests/data/projects).
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "khd/khd_design.h"
#include "khd/khd_design_file.h"

#include "temp_dir.h"


inline std::string khd_test_read(std::string const& path) { return read_file_text(path); }

inline void khd_test_write(std::string const& path, std::string const& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Every file under a directory with its contents, for "nothing changed" checks.
std::string khd_test_snapshot_of_tree(std::string const& directory);

// The fixture projects of tests/data/projects and the sample project.
std::string khd_fixture_project(std::string const& name);
std::string khd_sample_project();
// Copies a project directory into the scratch directory; answers the copy's path.
std::string khd_copy_project(std::string const& from, TEMP_DIR const& to);

// The state's design text as the writer gives it.
std::string khd_test_format(KHD_PARTITION_STATE const& state, std::string const& project_directory = ".");
// Parses design text (copied into a padded buffer); null with the reason in `error`.
std::unique_ptr<KHD_PARTITION_STATE> khd_test_parse(std::string const& text, std::string* error = nullptr,
                                                    KHD_LOAD_SETTINGS const& settings = {},
                                                    std::string const& file_name = "test.kdb",
                                                    std::string const& project_directory = ".");

// The fixture designs, built through the netlist's own interface.
// "small": a few pins, logic cells, registers, a RAM and a LUT-RAM with its
//   initialisation file, placed and partly routed, with settings and source files.
std::unique_ptr<KHD_PARTITION_STATE> khd_make_small_design(std::string const& project_directory);
// "hierarchy": a black box holding a logic cell and a nested black box, with ports
//   on both levels, term attributes of every sort, hidden and locked atoms.
std::unique_ptr<KHD_PARTITION_STATE> khd_make_hierarchy_design();
// "sample": the sample project's design (examples/sample).
std::unique_ptr<KHD_PARTITION_STATE> khd_make_sample_design(std::string const& project_directory);
