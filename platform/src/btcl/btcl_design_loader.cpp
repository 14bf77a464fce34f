// The design loader behind ::korvane::load_design: opens the project's settings and
// loads the latest snapshot of its compiled design, as a program's initialisation does.
#include <memory>

#include "acf/acf_manager.h"
#include "btcl/btcl_design.h"
#include "cmp/cmp_facade.h"
#include "kcu/kcu_chip_entry.h"
#include "khd/khd_design.h"
#include "khd/khd_root.h"
#include "msg/msg_post.h"
#include "msg/msg_short_of_memory.h"

namespace {

bool load_project_design(std::string const& project, std::string const& revision) {
  // The facade of a script's design lives until the process ends, as a program's does.
  static std::unique_ptr<CMP_FACADE> l_facade;
  KHD_ROOT* root = KHD_ROOT::get();
  root->reset();
  l_facade = std::make_unique<CMP_FACADE>(project, revision);
  root->set_facade(l_facade.get());

  ACF_MANAGER* acf = ACF_MANAGER::get_acf_manager();
  if (acf->is_project_open()) acf->close_project();
  if (!acf->open_project(l_facade->get_project_directory().get_directory(),
                         l_facade->get_project_name(), l_facade->get_revision(), false, true,
                         true, true, true, true)) {
    msg_post_plain_error("Can't open project " + project + ": " + acf->get_last_error());
    return false;
  }
  acf->end_open_project(true);

  KHD_DESIGN* design = root->get_design("");
  KHD_DATABASE_UTILS* utils = design->get_database_utils();
  if (!utils->load_design(KHD_DATABASE_UTILS::get_latest_snapshot(), KHD_LOAD_TYPE_FULL,
                          KHD_LOAD_SETTINGS{})) {
    msg_end_run_if_any_shortage(utils->get_short_of_memory());
    msg_post_plain_error("Can't load the compiled design of project " + project + ": " +
               utils->get_last_error());
    return false;
  }
  KHD_PARTITION_STATE* state = design->get_top_partition()->get_current_state();
  l_facade->set_revision_namespace(state->get_namespace(), false);
  cga_init_for(DEV_FAMILY_ENUM(state->get_chip_entry()->get_user_family_enum()));
  return true;
}

int const l_installed = (btcl_set_design_loader(&load_project_design), 0);

}  // namespace
