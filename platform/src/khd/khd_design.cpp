/*
 * Loads, switches and commits the compiled snapshots of a design and keeps the rest of the process
 * in step with them. A KHD_DESIGN names the revision and project directory and holds the top
 * partition, whose state owns the loaded namespace and chip entry. KHD_DATABASE_UTILS resolves a
 * requested snapshot against the list on disk, reads its file, makes its device current and only
 * then replaces the top partition's state. Its failures return false and leave their reason as the
 * last error. A separate function replaces a namespace's instance assignments with those of the
 * settings file.
 */
#include "khd/khd_design.h"

#include <algorithm>
#include <filesystem>

#include "acf/acf_revision_manager.h"
#include "acf/acf_settings_file.h"
#include "cmp/cmp_facade.h"
#include "cdb/cdb_atom_netlist.h"
#include "dev/dev_device.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "dev/dev_site_locator.h"
#include "dmgr/dmgr_utility.h"
#include "msg/msg_post.h"
#include "hdb/hdb_option.h"
#include "khd/khd_design_file.h"
#include "khd_design_format.h"
#include "khd/khd_root.h"

namespace {

// Makes the device the design was compiled for current: its part when that is a
// known, installed part, else the typical part of its family.
void make_compiled_device_current(CDB_CHIP_DB_ENTRY const& chip) {
  auto const part = static_cast<DEV_PART_ENUM>(chip.get_part_enum());
  // A part that is valid but for which no device can be created falls through to the family. If
  // that is not valid either, the current device stays as it was.
  if (DEV_PART_MANAGER::is_valid_part(part) && DMGR_UTILITY::create_device(part)) return;
  auto const family = static_cast<DEV_FAMILY_ENUM>(chip.get_user_family_enum());
  if (DEV_FAMILY_MANAGER::is_valid_family(family)) DMGR_UTILITY::create_typical_device(family);
}

// Warns once of the atoms whose location names no site of the current device, the
// first of them by name: the design was not placed in that device.
void warn_of_locations_off_device(CDB_ATOM_NETLIST& netlist) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DYGR_DIE_INFO const* die = device ? device->get_die_info() : nullptr;
  // Without a current device there are no sites to compare with, so nothing is reported.
  if (!die) return;
  DYGR_SITE_LOCATOR sites(*die);
  CDB_ATOM_NODE const* first = nullptr;
  std::size_t count = 0;
  for (CDB_ATOM_NODE const* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
    // A negative index is skipped before the cast below, which would turn it into a huge site
    // number.
    if (!atom->is_placed() || atom->get_location_index() < 0) continue;
    auto const element = static_cast<DEV_ELEMENT_ENUM>(atom->get_location_element());
    if (sites.get_site_location(element, static_cast<unsigned>(atom->get_location_index())).is_valid()) continue;
    if (!first) first = atom;
    ++count;
  }
  if (!first) return;
  std::string const name =
      first->get_instance_name() ? first->get_string_hpath() : "atom" + std::to_string(first->get_id());
  MSG_W warning;
  // One message covers them all: with three such atoms it names the first and ends in "so are 2
  // more atoms".
  warning.set_text("Atom \"" + name + "\" is placed at element " + std::to_string(first->get_location_element()) +
                       ", index " + std::to_string(first->get_location_index()) + ", which names no site of " +
                       DEV_PART_MANAGER::get_user_string_name(device->get_basic_info()->get_part_enum()) +
                       (count > 1 ? "; so are " + std::to_string(count - 1) + " more atoms" : std::string()),
                   {});
  warning.post();
}

// Leaves the facade and the process as the suite leaves them once a compiled design is
// open: the design's namespace is the revision's and the current one, and the part and
// family are those the design was compiled for.
void make_state_current(KHD_PARTITION_STATE& state, CMP_FACADE* facade) {
  hdb_set_current_namespace(state.get_namespace());
  // Without a facade only the current namespace changes.
  if (facade == nullptr) return;
  CDB_CHIP_DB_ENTRY const& chip = *state.get_chip_entry();
  facade->set_revision_namespace(state.get_namespace(), false);
  // The facade gets the part recorded in the design, even when make_compiled_device_current() had
  // to fall back to the family's typical part.
  facade->set_part(static_cast<DEV_PART_ENUM>(chip.get_part_enum()));
  facade->set_family(static_cast<DEV_FAMILY_ENUM>(chip.get_user_family_enum()));
}

std::string project_directory_of(CMP_FACADE const* facade) {
  return facade ? facade->get_project_directory().get_directory() : std::string();
}

}  // namespace

KHD_PARTITION_STATE::KHD_PARTITION_STATE(std::string namespace_name, std::string_view root_name)
    : m_namespace(std::make_unique<HDB_NAMESPACE>(std::move(namespace_name), root_name)),
      m_chip(std::make_unique<CDB_CHIP_DB_ENTRY>()),
      m_entries(m_chip.get()) {
  // The netlist gets a plain pointer to the namespace; the state owns both and has to keep them
  // together.
  m_chip->get_atom_netlist()->set_namespace(m_namespace.get());
}

KHD_PARTITION_STATE::~KHD_PARTITION_STATE() = default;

KHD_PARTITION_STATE* KHD_PARTITION::get_state(KHD_SNAPSHOT snapshot) const {
  // "Unspecified" means whatever is loaded, while "latest" must match the newest known snapshot.
  // With snapshot 3 loaded and 5 the latest, asking for the latest gives null and asking for 3
  // gives the state.
  if (!m_state || snapshot == s_unspecified) return m_state.get();
  KHD_SNAPSHOT const wanted = snapshot == KHD_SNAPSHOT_LATEST ? m_latest : snapshot;
  return m_state->get_snapshot() == wanted ? m_state.get() : nullptr;
}

void KHD_PARTITION::set_state(std::unique_ptr<KHD_PARTITION_STATE> state) {
  // The previous state is destroyed here, so pointers into its namespace, chip entry or netlist no
  // longer hold.
  m_state = std::move(state);
  // A latest snapshot that is already known is kept, which is why load_design() stores it before
  // calling this.
  if (m_state && m_latest == 0) m_latest = m_state->get_snapshot();
}

// The caller becomes the owner and the partition is left without a state; its latest snapshot
// number is kept.
std::unique_ptr<KHD_PARTITION_STATE> KHD_PARTITION::release_state() { return std::move(m_state); }

// Returning false lets callers record the reason and give up in one statement.
bool KHD_DATABASE_UTILS::fail(std::string reason) {
  m_last_error = std::move(reason);
  return false;
}

bool KHD_DATABASE_UTILS::read_snapshots(std::vector<KHD_SNAPSHOT>& snapshots) {
  std::string const path =
      khd_snapshot_list_path(m_design->get_project_directory(), m_design->get_revision());
  std::error_code ignored;
  // Tested first so that a revision never compiled gets a message saying so. The error code form
  // keeps a file system error from being thrown.
  if (!std::filesystem::exists(path, ignored))
    return fail(path + ": no such file: revision \"" + m_design->get_revision() +
                "\" has no compiled design");
  std::string error;
  if (!khd_read_snapshot_list(path, snapshots, &error)) return fail(error);
  // resolve() takes the last entry of the list, so an empty list has to fail here.
  if (snapshots.empty()) return fail(path + ": the design has no snapshot");
  return true;
}

bool KHD_DATABASE_UTILS::resolve(KHD_SNAPSHOT requested, KHD_SNAPSHOT& snapshot, KHD_SNAPSHOT& latest) {
  std::vector<KHD_SNAPSHOT> snapshots;
  if (!read_snapshots(snapshots)) return false;
  // The list's order matters: its last entry counts as the latest. With {2, 5} on disk, a request
  // for the latest gives 5, a request for 2 gives 2 with 5 as the latest, and a request for 3
  // fails.
  latest = snapshots.back();
  // Unlike in KHD_PARTITION::get_state(), "unspecified" here means the latest on disk, not the
  // loaded one.
  if (requested == KHD_SNAPSHOT_LATEST || requested == KHD_SNAPSHOT_UNSPECIFIED) {
    snapshot = latest;
    return true;
  }
  if (std::find(snapshots.begin(), snapshots.end(), requested) == snapshots.end())
    return fail("revision \"" + m_design->get_revision() + "\" has no snapshot \"" +
                khd_snapshot_name(requested) + "\" (" + std::to_string(requested) + ")");
  snapshot = requested;
  return true;
}

bool KHD_DATABASE_UTILS::load_design(KHD_SNAPSHOT requested, KHD_LOAD_TYPE type,
                                     KHD_LOAD_SETTINGS const& settings) {
  if (type != KHD_LOAD_TYPE_FULL) return fail(std::string("unknown load type ") + std::to_string(type));
  KHD_SNAPSHOT snapshot = 0;
  KHD_SNAPSHOT latest = 0;
  if (!resolve(requested, snapshot, latest)) return false;
  std::string const& directory = m_design->get_project_directory();
  std::string const path = khd_design_file_path(directory, m_design->get_revision(), snapshot);
  std::string error;
  auto state = khd_read_design_file(path, directory, settings, &error, &m_short_of_memory);
  if (!state) return fail(error);
  // The file's own snapshot number must agree with the one its path was built from, or the design
  // would be registered under the wrong snapshot.
  if (state->get_snapshot() != snapshot)
    return fail(path + ": holds snapshot \"" + khd_snapshot_name(state->get_snapshot()) +
                "\", not \"" + khd_snapshot_name(snapshot) + "\"");
  // Everything that can fail lies above, so a failed load leaves the loaded design and the current
  // device alone. The device comes before the location check, which compares against the current
  // one.
  if (!settings.keep_current_device) make_compiled_device_current(*state->get_chip_entry());
  warn_of_locations_off_device(*state->get_atom_netlist());
  state->get_atom_netlist()->set_modifiable(!settings.read_only);

  KHD_PARTITION& top = *m_design->get_top_partition();
  top.m_latest = latest;
  top.set_state(std::move(state));
  // Must follow set_state() directly: the old state went with its namespace, and the process and
  // facade need to point at the new one.
  make_state_current(*top.get_current_state(), m_design->get_facade());
  m_last_error.clear();
  return true;
}

bool KHD_DATABASE_UTILS::set_current_snapshot(KHD_SNAPSHOT requested, bool load, bool keep_device) {
  KHD_PARTITION const& top = *m_design->get_top_partition();
  // Answers from memory, without reading the list on disk, when the loaded state already fits the
  // request.
  if (top.get_current_state() && top.get_state(requested)) return true;
  KHD_SNAPSHOT snapshot = 0;
  KHD_SNAPSHOT latest = 0;
  if (!resolve(requested, snapshot, latest)) return false;
  // The list on disk may resolve "latest" to the loaded snapshot even though the partition's
  // remembered latest number differs; no reload is needed then.
  if (KHD_PARTITION_STATE const* state = top.get_current_state(); state && state->get_snapshot() == snapshot)
    return true;
  // With load false this only tells whether the snapshot is current, and leaves the loaded design
  // untouched.
  if (!load) return fail(std::string("snapshot \"") + khd_snapshot_name(snapshot) + "\" is not loaded");
  KHD_LOAD_SETTINGS settings;
  settings.keep_current_device = keep_device;
  return load_design(snapshot, KHD_LOAD_TYPE_FULL, settings);
}

KHD_SNAPSHOT KHD_DATABASE_UTILS::get_current_snapshot() const {
  KHD_PARTITION_STATE const* state = m_design->get_top_partition()->get_current_state();
  return state ? state->get_snapshot() : 0;
}

bool KHD_DATABASE_UTILS::commit_design(bool write_version, std::optional<std::string> const& snapshot_name) {
  KHD_PARTITION& top = *m_design->get_top_partition();
  KHD_PARTITION_STATE* state = top.get_current_state();
  if (!state) return fail("revision \"" + m_design->get_revision() + "\": no design is loaded to commit");
  KHD_SNAPSHOT snapshot = state->get_snapshot();
  // An absent or empty name means committing to the snapshot the design already has.
  if (snapshot_name && !snapshot_name->empty()) {
    snapshot = khd_snapshot_by_name(*snapshot_name);
    if (snapshot == 0) return fail(khd_quoted(*snapshot_name) + " is not a snapshot");
  }
  if (!khd_is_valid_snapshot(snapshot)) return fail("the loaded design has no snapshot to commit to");

  KHD_SNAPSHOT const previous = state->get_snapshot();
  // The state is passed to the save with its new number already set. If the save fails the old
  // number is put back, so the loaded design still matches what it was read from.
  state->set_snapshot(snapshot);
  std::string error;
  bool const saved = khd_save_compiled_design(m_design->get_project_directory(), m_design->get_revision(),
                                              *state, write_version, &error);
  if (!saved) {
    state->set_snapshot(previous);
    return fail(error);
  }
  std::vector<KHD_SNAPSHOT> snapshots;
  // The commit has succeeded by now, so an unreadable list just leaves the old latest number. The
  // error it recorded is cleared below.
  if (read_snapshots(snapshots)) top.m_latest = snapshots.back();
  m_last_error.clear();
  return true;
}

KHD_DESIGN::KHD_DESIGN(CMP_FACADE* facade, std::string name)
    : m_facade(facade),
      m_name(std::move(name)),
      m_revision(m_name.empty() && facade ? facade->get_revision() : m_name),
      m_project_directory(project_directory_of(facade)),
      m_utils(this),
      m_top(KHD_PARTITION::TOP_NAME) {}

KHD_PARTITION* KHD_DESIGN::get_partition(std::string_view name) {
  // The top partition is tested first, so an added partition with the same name cannot be reached
  // by name.
  if (name == KHD_PARTITION::TOP_NAME) return &m_top;
  for (KHD_PARTITION& partition : m_partitions)
    if (partition.get_name() == name) return &partition;
  return nullptr;
}

KHD_PARTITION* KHD_DESIGN::get_partition(int id) {
  if (id == 0) return &m_top;
  // Id 0 is the top partition and added ones count from 1, so with two added, id 2 is the element
  // at index 1 and id 3 gives null.
  if (id < 0 || static_cast<std::size_t>(id) > m_partitions.size()) return nullptr;
  return &m_partitions[static_cast<std::size_t>(id) - 1];
}

KHD_PARTITION* KHD_DESIGN::add_partition(std::string name, KHD_PARTITION* parent) {
  // Ids follow the order of adding, which get_partition(int) relies on. Names are not checked for
  // duplicates; a lookup by name finds the first. Without a parent the partition goes under the
  // top one.
  int const id = static_cast<int>(m_partitions.size()) + 1;
  return &m_partitions.emplace_back(std::move(name), id, parent ? parent : &m_top);
}

bool khd_reread_instance_asgns_from_ksf(char const* tool, KHD_SNAPSHOT, HDB_NAMESPACE* name_space,
                                        std::string* error) {
  std::string const who = tool && *tool ? tool : "design database";
  CMP_FACADE const* facade = KHD_ROOT::get()->get_facade();
  if (facade == nullptr || name_space == nullptr) {
    if (error) *error = who + ": no " + (facade ? "namespace" : "project") + " to re-read settings for";
    return false;
  }
  std::string const path = ACF_REVISION_MANAGER::settings_file_path(
      facade->get_project_directory().get_directory(), name_space->get_name());
  ACF_SETTINGS_FILE settings;
  std::error_code ignored;
  // A missing file counts as empty settings, so the instance assignments are then removed with
  // none put back. A file that cannot be read fails here, before the compiled assignments are
  // touched.
  if (std::filesystem::exists(path, ignored) && !settings.read(path, error)) return false;

  HDB_ASGN_CONTAINER& compiled = name_space->get_assignments();
  // Collected first and removed afterwards, so the container does not change while it is being
  // walked. Global assignments are left out on both sides and keep their compiled values.
  std::vector<HDB_ASSIGNMENT*> instance;
  compiled.for_each_assignment([&](HDB_OPTION& option) {
    if (!option.is_global()) instance.push_back(&option);
  });
  for (HDB_ASSIGNMENT* assignment : instance) compiled.remove_assignment(assignment);
  settings.get_assignments().for_each_assignment([&](HDB_OPTION const& option) {
    if (!option.is_global()) compiled.add_copy(option);
  });
  return true;
}
