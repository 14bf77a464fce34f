#include "katm_mif_update.h"

#include <ctime>
#include <memory>
#include <unordered_map>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb_atom_netlist_sys.h"
#include "cmp/cmp_facade.h"
#include "dmgr/dmgr_utility.h"
#include "flow/flow_file_util.h"
#include "gen/gen_util.h"
#include "hdb/hdb_namespace.h"
#include "katm_cmd.h"
#include "katm_msgs.h"
#include "khd/khd_root.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"
#include "u2b2/cdb_reconfig_info.h"
#include "u2b2/u2b2_director.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("KATM");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr KHD_SNAPSHOT REREAD_SNAPSHOT = 12;

void post_without_report(MSG_POST* msg) { msg_post(msg, nullptr); }

FIO_PATH project_dir_path() {
  CMP_FACADE const* facade = KHD_ROOT::get()->get_facade();
  return facade ? facade->get_project_directory() : FIO_PATH();
}

bool is_memory_init_file(HDB_SOURCE_FILE const* file) {
  return file->get_type() == HDB_SOURCE_FILE_TYPE_HEX || file->get_type() == HDB_SOURCE_FILE_TYPE_MIF;
}

KATM_MIF_FILE_LIST collect_mif_files(HDB_NAMESPACE const* name_space) {
  KATM_MIF_FILE_LIST found;
  msg_vdebug_impl(2, "Collecting MIF/HEX files");
  for (auto it = name_space->begin_source_file(); it != name_space->end_source_file(); ++it) {
    HDB_SOURCE_FILE* file = *it;
    if (!file || !is_memory_init_file(file)) continue;
    std::string path;
    bool const exists = file->get_fullpath(path);
    if (msg_vdebug_is_enabled(2)) msg_vdebug_impl(2, "%s", BREVANT::fmt_sprintf("    found: %s", path).c_str());
    if (exists)
      found.emplace_back(FIO_PATH(path).fullpath(), file);
    else
      post_without_report(MSG_KATM::W::MIF_NOT_FOUND(path));
  }
  return found;
}

// Pairs of an earlier update (a script's) stay only when they are the design in
// memory's: a script may have loaded another design since, which freed the
// records they point to. A pair stays when its record is one of the namespace's
// source files and still has the pair's path (or has no record, which the report
// refuses as an impossible state).
void keep_pairs_of(HDB_NAMESPACE const* name_space, KATM_MIF_FILE_LIST& processed) {
  if (processed.empty()) return;
  std::unordered_map<HDB_SOURCE_FILE const*, std::string> paths;
  for (auto it = name_space->begin_source_file(); it != name_space->end_source_file(); ++it) {
    std::string path;
    (*it)->get_fullpath(path);
    paths.emplace(*it, FIO_PATH(path).fullpath());
  }
  processed.remove_if([&](KATM_MIF_FILE const& pair) {
    auto const found = paths.find(pair.second);
    return pair.second != nullptr && (found == paths.end() || found->second != pair.first);
  });
}

HDB_NAMESPACE* namespace_of(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_NETLIST const* parent_netlist = atom->get_parent_netlist();
  if (!parent_netlist) KINTERNAL_ERROR("parent_netlist");
  HDB_NAMESPACE* name_space = parent_netlist->get_namespace();
  if (name_space == nullptr) KINTERNAL_ERROR("m_namespace != nullptr");
  return name_space;
}

// Appends the pairs of `files` whose file the memory atom takes its contents from.
bool record_files_of_atom(CDB_ATOM_NODE const* atom, FIO_PATH const& project_dir, KATM_MIF_FILE_LIST const& files,
                          KATM_MIF_FILE_LIST& processed) {
  bool recorded = false;
  for (KATM_MIF_FILE const& file : files) {
    CDB_RECONFIG_INFO change_info(std::string(file.first), project_dir, namespace_of(atom));
    bool const answer = cdb_reconfig_query(atom, change_info);
    if (change_info.get_mif_file_usage() == CDB_RECONFIG_INFO::ILLEGAL_MIF_USAGE)
      KINTERNAL_ERROR("change_info.get_mif_file_usage() != CDB_RECONFIG_INFO::ILLEGAL_MIF_USAGE");
    if (answer && change_info.get_mif_file_usage() == CDB_RECONFIG_INFO::MIF_USED_FOR_CONTENTS) {
      processed.push_back(file);
      recorded = true;
    }
  }
  return recorded;
}

// Stamps each processed file, records its digest and answers the info that reports
// them, to be posted once the update has been kept.
std::unique_ptr<MSG_I> stamp_processed_files(KATM_MIF_FILE_LIST& processed) {
  std::unique_ptr<MSG_I> info(MSG_KATM::I::MIFS_PROCESSED());
  processed.sort(katm_mif_file_sort_fn);
  processed.unique();
  std::time_t const now = std::time(nullptr);
  for (KATM_MIF_FILE const& file : processed) {
    HDB_SOURCE_FILE* sf = file.second;
    if (sf == nullptr) KINTERNAL_ERROR("sf != 0");
    sf->set_time_stamp(now);
    sf->set_md5_digest(FLOW_FILE_UTIL::get_instance()->get_md5_digest_on_disk(sf, true));
    std::string path;
    sf->get_fullpath(path);
    MSG_I* sub = MSG_KATM::I::PROCESSED_MIF_CONTENT(path);
    std::string const& name = sf->get_unmodified_filename();
    sub->add_location(name, MSG_TEXT_LOCATION_SCHEMA(name, 0, 0), "", "");
    info->add_sub_msg(sub);
  }
  return info;
}
// Re-reads the settings' instance assignments into the state's namespace; a
// failure is posted with its reason.
bool reread_instance_assignments(KHD_PARTITION_STATE* state) {
  std::string error;
  if (khd_reread_instance_asgns_from_ksf("korvane_cdb", REREAD_SNAPSHOT, state ? state->get_namespace() : nullptr,
                                         &error))
    return true;
  msg_vdebug_impl(2, "Failed to reread");
  msg_post_plain_error("Can't read the instance assignments of the settings: " + error);
  return false;
}
}  // namespace

bool katm_mif_file_sort_fn(KATM_MIF_FILE const& a, KATM_MIF_FILE const& b) {
  return gen_strcmp(a.first.c_str(), b.first.c_str()) < 0;
}

KATM_MIF_PASS_RESULT katm_run_mif_atom_pass(CDB_ATOM_NETLIST* netlist, KATM_MIF_FILE_LIST const& files,
                                            KATM_MIF_FILE_LIST& processed, CDB_CHIP_DB_ENTRY& chip) {
  FIO_PATH const project_dir = project_dir_path();
  std::size_t const before = processed.size();
  bool recorded = false;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (!atom->is_ram() && !atom->is_lutram()) continue;
    if (record_files_of_atom(atom, project_dir, files, processed)) recorded = true;
  }
  if (!recorded) return KATM_MIF_PASS_RESULT::NONE_USED;
  if (!U2B2_DIRECTOR().work(&chip, U2B2_DIRECTOR_ARGS::get_post_fit_args(), true)) {
    processed.resize(before);
    return KATM_MIF_PASS_RESULT::UPDATE_FAILED;
  }
  return KATM_MIF_PASS_RESULT::UPDATED;
}

bool katm_update_mif_files_for_atom_netlist_khd(CDB_ATOM_NETLIST* netlist, KATM_MIF_FILE_LIST const& files,
                                                KATM_MIF_FILE_LIST& processed, CDB_CHIP_DB_ENTRY& chip) {
  return katm_run_mif_atom_pass(netlist, files, processed, chip) == KATM_MIF_PASS_RESULT::UPDATED;
}

char const* katm_mif_update_unready_reason() {
  KHD_ROOT* root = KHD_ROOT::get();
  KHD_PARTITION* top = root->has_design() ? root->get_design()->get_partition(KHD_PARTITION::TOP_NAME) : nullptr;
  KHD_PARTITION_STATE const* state = top ? top->get_state(KHD_PARTITION::s_unspecified) : nullptr;
  if (state == nullptr || !state->has_hdb()) return "No design is loaded: load one with ::korvane::load_design first.";
  if (DMGR_UTILITY::get_current_device() == nullptr) return "The loaded design names no device.";
  return nullptr;
}

void katm_load_die_info_for_mif_update(DEV_DEVICE* device) {
  if (device == nullptr) KINTERNAL_ERROR("device != NULL");
  for (int kind : {DEV_DIE_INFO_PADS, DEV_DIE_INFO_ROUTE, DEV_DIE_INFO_PLACE})
    if (!device->get_die_info()->load(kind, "")) KINTERNAL_ERROR("loaded");
}

namespace {

// The update of katm_update_mif_files_khd, judged by its own errors alone (a script may
// have caught others before it); the report of the processed files is handed back
// (null when it posted the error that none was processed).
bool update_mif_files(std::unique_ptr<MSG_I>& report) {
  int const errors_before = msg_error_count();
  katm_load_die_info_for_mif_update(DMGR_UTILITY::get_current_device());
  KHD_ROOT* root = KHD_ROOT::get();
  if (!root->has_design()) KINTERNAL_ERROR("root.has_design()");
  KHD_PARTITION* top = root->get_design()->get_partition(KHD_PARTITION::TOP_NAME);
  KHD_PARTITION_STATE* state = top->get_state(KHD_PARTITION::s_unspecified);
  if (!reread_instance_assignments(state)) return false;
  KHD_PARTITION_STATE* current = top->get_current_state();
  if (!state->has_hdb()) KINTERNAL_ERROR("top_partition_state.has_hdb()");

  KATM_MIF_FILE_LIST found = collect_mif_files(current->get_namespace());
  KATM_MIF_FILE_LIST& processed = KATM_FRAMEWORK::instance()->m_processed_mif_files;
  keep_pairs_of(current->get_namespace(), processed);
  KATM_MIF_PASS_RESULT result = KATM_MIF_PASS_RESULT::NONE_USED;
  if (!found.empty()) {
    msg_vdebug_impl(2, "Processing updates");
    result = katm_run_mif_atom_pass(state->get_atom_netlist(), found, processed, *current->get_chip_entry());
  }
  if (result == KATM_MIF_PASS_RESULT::UPDATE_FAILED) return false;
  if (processed.empty())
    msg_post(MSG_KATM::E::NO_MIFS_PROCESSED(), nullptr);
  else
    report = stamp_processed_files(processed);
  return msg_error_count() == errors_before;
}

void post_report(std::unique_ptr<MSG_I>& report) {
  if (report) msg_post(report.release(), nullptr);
}

}  // namespace

bool katm_update_mif_files_khd() {
  std::unique_ptr<MSG_I> report;
  bool const updated = update_mif_files(report);
  post_report(report);
  return updated;
}

bool KATM_FRAMEWORK::execute_update_mif_vantor() {
  if (m_design == nullptr) KINTERNAL_ERROR("m_design");
  KHD_DATABASE_UTILS* utils = m_design->get_database_utils();
  if (!utils->set_current_snapshot(KHD_DATABASE_UTILS::get_latest_snapshot(), true, false)) {
    msg_post_plain_error("Can't load the latest snapshot of the design: " + utils->get_last_error());
    return false;
  }
  // The files are reported as processed only once the updated design is saved.
  std::unique_ptr<MSG_I> report;
  if (!update_mif_files(report)) return false;
  if (!utils->commit_design(true, std::nullopt)) {
    msg_post_plain_error("Can't save the updated design: " + utils->get_last_error());
    return false;
  }
  post_report(report);
  return true;
}
