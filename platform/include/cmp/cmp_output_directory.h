#pragma once
// Where the running compilation writes its output files.
#include <string>

// The project directory of the revision being compiled (gen_get_project_dir_path), or
// the directory the global setting PROJECT_OUTPUT_DIRECTORY of the open project names
// (a relative one below the project directory). A writer creates it when missing
// (FIO_FILE_SYSTEM::create). Empty until a revision is set and without the setting.
std::string gen_get_project_output_directory();
