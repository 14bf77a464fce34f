#include "cmp/cmp_output_directory.h"

#include "acf/acf_manager.h"
#include "fio/fio_path.h"
#include "gen/gen_log.h"
#include "hdb/acf_variables.h"

std::string gen_get_project_output_directory() {
  std::string const project = gen_get_project_dir_path();
  ACF_MANAGER const* settings = ACF_MANAGER::get_acf_manager();
  if (!settings->is_project_open()) return project;
  ACF_MGR_INPUT_PARAMETERS parameters;
  parameters.set_variable_type(ACF_VARIABLE_PROJECT_OUTPUT_DIRECTORY);
  char const* const named = settings->get_value(parameters);
  return named && *named ? FIO_PATH::join(project, named) : project;
}
