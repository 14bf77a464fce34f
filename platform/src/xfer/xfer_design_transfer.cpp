// The design jobs of the internal scripts: projects, design export files,
// conversion, metadata, pin back-annotation and register placement.
#include "xfer/xfer_design_transfer.h"

#include <algorithm>
#include <filesystem>

#include "acf/acf_manager.h"
#include "acf/acf_settings_file.h"
#include "asl/asl_back_annotation.h"
#include "cdb_atom_netlist_sys.h"
#include "cmp/cmp_facade.h"
#include "dbm/dbm_info.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "fio/fio_path.h"
#include "gen/gen_util.h"
#include "hdb/acf_variables.h"
#include "khd/khd_design_file.h"
#include "khd/khd_root.h"
#include "msg/msg_short_of_memory.h"
#include "ver/ver_version.h"
#include "xfer_design_files.h"

namespace {

// Goes into the header when a design is exported and is compared exactly when one is read back, so
// changing the text makes existing export files unreadable.
constexpr char const* DESIGN_FORMAT = "korvane design export";
// The reader accepts this number alone, not a range: raising it to 2 would turn away files written
// with 1.
constexpr int EXPORT_VERSION = 1;

using ORDERED_JSON = nlohmann::ordered_json;

// Returning false lets a caller store the reason and leave in one return statement. The pointer is
// written without a test, so callers must pass a real string.
bool fail(std::string* error, std::string reason) {
  *error = std::move(reason);
  return false;
}

// A missing key and a value that is not a string both give empty text, so callers test for empty
// instead of catching a type error.
std::string text_of(nlohmann::json const& object, char const* key) {
  auto const it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string settings_path(XFER_PROJECT const& project) {
  return ACF_REVISION_MANAGER::settings_file_path(project.directory, project.revision);
}

std::string read_only_settings_text(XFER_PROJECT const& project) {
  return "The settings of revision " + project.revision + " are read-only";
}

// The revision's settings file; empty text when it has none.
bool read_settings(XFER_PROJECT const& project, std::string& text, std::string* error) {
  std::string const path = settings_path(project);
  // Cleared first because a missing file returns success without touching the text again.
  text.clear();
  std::error_code ignored;
  // The error_code overload does not throw; a lookup that fails gives false and so counts as
  // having no settings file.
  return !std::filesystem::exists(path, ignored) || acf_read_file(path, text, error);
}

// The revision the file holds, given that `given` may name the one it is meant for.
bool import_revision(std::string const& given, XFER_EXPORT_FILE const& file, std::string const& path,
                     std::string& revision, std::string* error) {
  // Empty covers both a header without the key and one whose value is not a string.
  std::string const held = text_of(file.header, "revision");
  if (held.empty()) return fail(error, path + ": the header names no revision");
  // An empty name accepts whichever revision the file holds; a name that was given must match
  // exactly.
  if (!given.empty() && given != held)
    return fail(error, path + " holds revision " + held + ", not revision " + given);
  revision = held;
  return true;
}

// The space goes in front of each word once there is text, so "a" and "b" give "a b" with none at
// either end. An empty list gives empty text.
std::string join(std::vector<std::string> const& words) {
  std::string text;
  for (auto const& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

struct NETLIST_FACTS {
  unsigned atoms = 0, placed = 0, pins = 0, routed = 0;
};

// Every atom of the design, black boxes, their port atoms and hidden atoms included; an
// atom has a location as the design file gives it one.
NETLIST_FACTS count(CDB_ATOM_NETLIST const& netlist) {
  NETLIST_FACTS facts;
  xfer_for_each_atom(netlist, [&facts](CDB_ATOM_NODE const& atom) {
    ++facts.atoms;
    // The two tests are joined before the addition, so an atom that meets both still adds one.
    facts.placed += atom.get_location_element() != 0 || atom.is_placed();
    facts.pins += atom.is_pin();
    // Counts output terminals, not atoms: an atom with two routed outputs adds two. Slots may be
    // empty, hence the null test.
    for (unsigned slot = 0; slot < atom.get_num_oterm_slots(); ++slot)
      if (CDB_ATOM_OTERM const* term = atom.get_oterm_slot(slot); term && term->get_routing()) ++facts.routed;
  });
  return facts;
}

// Lists the numbers of the set bits in rising order, so bits 0 and 3 give "0 3" and no set bit
// gives empty text.
std::string compile_status_text(HDB_NAMESPACE const& name_space) {
  std::vector<std::string> bits;
  for (int bit = 0; bit < 64; ++bit)
    if (name_space.test_compile_status(bit)) bits.push_back(std::to_string(bit));
  return join(bits);
}

// Any result without its own case, success included, falls to the general text, so call this after
// ruling out ASL_SUCCESS.
char const* result_reason(int result) {
  switch (result) {
    case ASL_NO_FITTED_DESIGN: return "the design is not placed";
    case ASL_SETTINGS_UNAVAILABLE: return "its settings cannot be written";
    case ASL_WRITE_LOCK_UNAVAILABLE: return "its settings are in use";
    default: return "back-annotation failed";
  }
}

// The design database's facade for the jobs that load a design as a tool does.
// Kept for the process, as the database refers to it.
CMP_FACADE* l_facade = nullptr;

bool load_into_database(XFER_PROJECT const& project, std::string* error) {
  auto* facade = new CMP_FACADE(project.directory + "/" + project.name, project.revision);
  // The root is given the new facade before the old one is deleted, so it never refers to a freed
  // one. On the first call the delete gets null and does nothing.
  KHD_ROOT::get()->set_facade(facade);
  delete l_facade;
  l_facade = facade;
  KHD_DESIGN* design = KHD_ROOT::get()->get_design();
  if (!design->get_database_utils()->load_design(KHD_SNAPSHOT_LATEST, KHD_LOAD_TYPE_FULL, {})) {
    // A memory shortage is handed over first, before the failure is reported as an ordinary load
    // error.
    msg_end_run_if_any_shortage(design->get_database_utils()->get_short_of_memory());
    return fail(error, design->get_last_error());
  }
  return true;
}

// Leaves the manager open on the given revision, reusing a project already open when both
// directory and revision match. The flag is optional and is only ever set to true here, so the
// caller must start it at false.
bool open_settings(ACF_MANAGER& settings, XFER_PROJECT const& project, std::string* error, bool* read_only) {
  if (settings.is_project_open() && (settings.get_project_directory() != project.directory ||
                                     settings.get_revision_name() != project.revision))
    settings.close_project();
  if (!settings.is_project_open()) {
    if (!settings.open_project(project.directory, project.name, project.revision, false, true, true, true, true,
                               true))
      return fail(error, settings.get_last_error());
    settings.end_open_project(true);
  }
  // Tested for a reused project as well as a newly opened one, so read-only settings are refused
  // either way.
  if (settings.is_read_only()) {
    if (read_only) *read_only = true;
    return fail(error, read_only_settings_text(project));
  }
  return true;
}

bool save_settings(ACF_MANAGER& settings, std::string* error) {
  // Remembers whether the lock is taken here: a lock that was already held is left held, and only
  // one taken here is released.
  bool const took = !settings.is_write_locked();
  if (took && !settings.write_lock(false)) return fail(error, "The settings are in use");
  // The result is kept rather than returned at once so that the unlock below runs after a failed
  // save too.
  bool const saved = settings.save_project(true, false);
  if (took) settings.write_unlock(true);
  return saved || fail(error, settings.get_last_error());
}

}  // namespace

// Turns what the user typed into directory, name and revision. "work/top.kpf" and "work/top" both
// give directory "work" and name "top". The output is assigned only on success, so a failed call
// leaves it as it was.
bool xfer_resolve_project(std::string const& project, std::string const& revision, XFER_PROJECT& out,
                          std::string* error) {
  if (project.empty()) return fail(error, "No project was given");
  std::filesystem::path path(project);
  // Only this extension is dropped; a name such as "top.v2" keeps its dot and what follows.
  if (path.extension() == ".kpf") path.replace_extension();
  std::string const name = path.filename().string();
  // A bare name has no parent path, and "." makes it mean the current directory.
  std::string const directory = path.has_parent_path() ? path.parent_path().string() : std::string(".");
  if (!ACF_REVISION_MANAGER::is_valid_name(name)) return fail(error, "\"" + project + "\" does not name a project");
  std::string const project_file = ACF_REVISION_MANAGER::project_file_path(directory, name);
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(project_file, ignored))
    return fail(error, "Project " + project + " does not exist: " + project_file + " not found");
  // A local manager opens the project to learn its revision, leaving the shared one used for
  // back-annotation alone.
  ACF_MANAGER probe;
  if (!probe.open_project(directory, name, revision, false, false, true, true, false, false))
    return fail(error, "Can't open project " + project + ": " + probe.get_last_error());
  // The revision comes from the manager, not the argument, because callers may pass an empty one.
  out = {directory, name, probe.get_revision_name()};
  return true;
}

std::string xfer_default_design_export_file(XFER_PROJECT const& project) {
  return FIO_PATH::join(project.directory, project.revision + ".kexp");
}

bool xfer_default_block_export_file(XFER_PROJECT const& project, std::string const& block, std::string& file,
                                    std::string* error) {
  // A block name may hold characters such as '|', so its file name text is used and then checked.
  // If the result is still no plain file name, the caller has to give the file, and the output
  // stays unchanged.
  std::string const name = fio_file_name_text_of(block);
  if (!fio_is_plain_file_name(name))
    return fail(error, "Block " + block + " cannot name a file in the project directory: give the block file with -file");
  file = FIO_PATH::join(project.directory, name + ".kblk");
  return true;
}

bool xfer_default_block_import_file(XFER_PROJECT const& project, std::string const& block, std::string& file,
                                    std::string* error) {
  // The current naming comes first, and a file found under it wins over one with the earlier
  // naming.
  if (!xfer_default_block_export_file(project, block, file, error)) return false;
  std::error_code ignored;
  if (std::filesystem::exists(file, ignored)) return true;
  // Files written before names were escaped kept the name with each '|' as '_' alone; the
  // import's check of the block the file holds tells apart two blocks that shared one.
  std::string earlier = block;
  // For example, block "top|ram" is looked for as "top_ram.kblk".
  std::replace(earlier.begin(), earlier.end(), '|', '_');
  // Still a success: the output already holds the current name, which is what the caller gets when
  // no earlier file can apply.
  if (!fio_is_plain_file_name(earlier)) return true;
  std::string const earlier_file = FIO_PATH::join(project.directory, earlier + ".kblk");
  // The earlier path is taken only if it exists, so otherwise the caller sees the current name.
  if (std::filesystem::exists(earlier_file, ignored)) file = earlier_file;
  return true;
}

// Finds the snapshot list, takes its last entry and reads that design file. Null means failure,
// with the reason in the error string; the caller owns the state otherwise.
std::unique_ptr<KHD_PARTITION_STATE> xfer_read_latest_design(XFER_PROJECT const& project, std::string* error) {
  std::string const list = khd_snapshot_list_path(project.directory, project.revision);
  std::error_code ignored;
  if (!std::filesystem::exists(list, ignored)) {
    fail(error, "Revision " + project.revision + " of project " + project.name +
                    " has no compiled database: " + list + " not found");
    return nullptr;
  }
  std::vector<KHD_SNAPSHOT> snapshots;
  if (!khd_read_snapshot_list(list, snapshots, error)) return nullptr;
  // A list can be read without fault and still be empty, and back() below needs at least one
  // entry.
  if (snapshots.empty()) {
    fail(error, list + ": no snapshot is listed");
    return nullptr;
  }
  std::string const file = khd_design_file_path(project.directory, project.revision, snapshots.back());
  std::string short_of_memory;
  auto state = khd_read_design_file(file, project.directory, {}, error, &short_of_memory);
  msg_end_run_if_any_shortage(short_of_memory);
  // The design carries its own revision name, so a file that belongs to another revision is
  // refused even though its path fits. A null state skips the test and is returned with the
  // reader's reason.
  if (state && state->get_namespace()->get_name() != project.revision) {
    fail(error, file + " holds revision " + state->get_namespace()->get_name() + ", not " + project.revision);
    return nullptr;
  }
  return state;
}

bool xfer_save_design(XFER_PROJECT const& project, KHD_PARTITION_STATE const& state, std::string* error) {
  return khd_save_compiled_design(project.directory, project.revision, state, true, error);
}

// The design is a view into the file's own buffer, so the structure must outlive every use of it.
// Checks run from the outside in: header line complete, header an object of the right format, then
// the version.
bool xfer_read_export_file(std::string const& path, char const* format, XFER_EXPORT_FILE& file,
                           std::string* error) {
  if (!file.buffer.read(path, error)) return false;
  std::string_view const text = file.buffer.view();
  // The header is written as a single line and JSON escapes line breaks inside strings, so the
  // first newline ends it even when the settings text has many lines.
  auto const end = text.find('\n');
  // A header cut short still starts as the writer starts it.
  if (end == std::string_view::npos && text.starts_with("{\"format\":\"" + std::string(format) + "\","))
    return fail(error, path + ":1: the file ends inside its header line: it is truncated");
  // With exceptions turned off, bad JSON gives a discarded value, which the object test below
  // rejects.
  if (end != std::string_view::npos) file.header = nlohmann::json::parse(text.substr(0, end), nullptr, false);
  if (end == std::string_view::npos || !file.header.is_object() || text_of(file.header, "format") != format)
    return fail(error, path + " is not a " + format + " file");
  // The type is tested before the value, so a version written as "1" or 1.0 is refused as well as
  // a missing one.
  auto const version = file.header.find("version");
  if (version == file.header.end() || !version->is_number_integer() || *version != EXPORT_VERSION)
    return fail(error, path + ": only version " + std::to_string(EXPORT_VERSION) + " export files can be read");
  // Skips the newline itself: with a header of 60 characters the newline is at 60 and the design
  // starts at 61.
  file.design = text.substr(end + 1);
  return true;
}

bool xfer_write_export_file(std::string const& path, ORDERED_JSON const& header, KHD_PARTITION_STATE const& state,
                            std::string const& project_directory, std::string* error) {
  KHD_ATOMIC_FILE file(path);
  // Until commit, each failure simply returns.
  if (!file.open(error)) return false;
  // An indent of -1 keeps the header on one line, which the reader depends on. The replace handler
  // substitutes bytes that are not valid UTF-8, where the default would throw; the settings text
  // could hold such bytes.
  file.append(header.dump(-1, ' ', false, ORDERED_JSON::error_handler_t::replace));
  file.append('\n');
  KHD_FILE_SINK sink(file);
  // Commit runs only after the whole design has been formatted, so a half-made text is not
  // committed.
  return khd_format_design(state, project_directory, sink, error) && file.commit(error);
}

std::unique_ptr<KHD_PARTITION_STATE> xfer_parse_export_design(XFER_EXPORT_FILE const& file, std::string const& path,
                                                              std::string const& project_directory,
                                                              std::string* error) {
  // The parser takes a buffer, not a view, so the design part gets one of its own without the
  // header.
  KHD_FILE_BUFFER text;
  text.assign(file.design);
  KHD_LOAD_SETTINGS settings;
  settings.lines_before = 1;  // the header's
  std::string short_of_memory;
  auto state = khd_parse_design(text, path, project_directory, settings, error, &short_of_memory);
  msg_end_run_if_any_shortage(short_of_memory);
  return state;
}

namespace {

// The design of an export file, which must be the revision's.
std::unique_ptr<KHD_PARTITION_STATE> parse_revision_design(XFER_EXPORT_FILE const& exported, std::string const& file,
                                                           XFER_PROJECT const& project, std::string* error) {
  auto state = xfer_parse_export_design(exported, file, project.directory, error);
  // The header and the design text each name a revision, and the header's was checked on its own.
  // This catches a file in which the two disagree.
  if (state && state->get_namespace()->get_name() != project.revision) {
    fail(error, file + ": the design is not revision " + project.revision + "'s");
    return nullptr;
  }
  return state;
}

// An unset variable gives null, which becomes the empty text that device_fits_settings treats as
// no constraint.
std::string setting_of(ACF_MANAGER const& settings, ACF_VARIABLE_TYPE_ENUM variable) {
  ACF_MGR_INPUT_PARAMETERS parameters;
  parameters.set_variable_type(variable);
  char const* value = settings.get_value(parameters);
  return value ? value : "";
}

// The exported design's device and family against the revision's settings.
bool device_fits_settings(XFER_PROJECT const& project, CDB_CHIP_DB_ENTRY const& chip, std::string const& file,
                          std::string* error) {
  ACF_MANAGER probe;
  if (!probe.open_project(project.directory, project.name, project.revision, false, true, true, true, false, false))
    return fail(error, "Can't open revision " + project.revision + ": " + probe.get_last_error());
  std::string const device = setting_of(probe, ACF_VARIABLE_DEVICE);
  std::string const family = setting_of(probe, ACF_VARIABLE_FAMILY);
  std::string const exported_family = DEV_FAMILY_MANAGER::get_name(DEV_FAMILY_ENUM(chip.get_user_family_enum()));
  // An empty device or "AUTO" in any letter case accepts every device. Otherwise the part numbers
  // are compared, not the texts, so two spellings of one part agree.
  if (!device.empty() && gen_stricmp(device.c_str(), "AUTO") != 0 &&
      DEV_PART_MANAGER::get_part_enum_by_string(device) !=
          DEV_PART_MANAGER::get_part_enum_by_string(chip.get_device_name()))
    return fail(error, file + " holds a design for device " + chip.get_device_name() + ", but revision " +
                           project.revision + " is set to device " + device);
  // Checked separately from the device, so a revision set to "AUTO" still has to match its family
  // if one is set.
  if (!family.empty() &&
      DEV_FAMILY_MANAGER::get_family_enum_by_string(family) != DEV_FAMILY_ENUM(chip.get_user_family_enum()))
    return fail(error, file + " holds a design for family " + exported_family + ", but revision " +
                           project.revision + " is set to family " + family);
  return true;
}

}  // namespace

// Reads the design and settings before choosing or writing a file, so a revision that cannot be
// read leaves no export behind. The path is an in-out argument: when empty it receives the
// default, which tells the caller where the file went.
bool xfer_export_design(std::string const& project, std::string const& revision, std::string& file,
                        std::string* error) {
  XFER_PROJECT p;
  if (!xfer_resolve_project(project, revision, p, error)) return false;
  auto state = xfer_read_latest_design(p, error);
  std::string settings;
  if (!state || !read_settings(p, settings, error)) return false;
  ORDERED_JSON header = ORDERED_JSON::object();
  // Must stay the first key: the ordered JSON keeps insertion order, and the reader recognises a
  // cut-off header by its opening characters.
  header["format"] = DESIGN_FORMAT;
  header["version"] = EXPORT_VERSION;
  header["revision"] = p.revision;
  header["settings"] = settings;
  if (file.empty()) file = xfer_default_design_export_file(p);
  return xfer_write_export_file(file, header, *state, p.directory, error);
}

// All checks come before the first write. The project is resolved twice: first to find the default
// file, then for the revision that the file turns out to hold.
bool xfer_import_design(std::string const& project, std::string const& revision, std::string& file,
                        std::string* error, bool* read_only) {
  XFER_PROJECT p;
  if (!xfer_resolve_project(project, revision, p, error)) return false;
  if (file.empty()) file = xfer_default_design_export_file(p);
  XFER_EXPORT_FILE exported;
  // With no revision given and a file that holds "rev2", this becomes "rev2" and the second
  // resolve makes it the target, whatever revision the project had open. That resolve also fails
  // if the project cannot be opened on it.
  std::string target;
  if (!xfer_read_export_file(file, DESIGN_FORMAT, exported, error) ||
      !import_revision(revision, exported, file, target, error) || !xfer_resolve_project(project, target, p, error))
    return false;
  // Refused before anything is saved, so a read-only revision keeps both its design and its
  // settings.
  if (acf_are_read_only_settings(settings_path(p), ACF_REVISION_MANAGER::project_file_path(p.directory, p.name))) {
    if (read_only) *read_only = true;
    return fail(error, read_only_settings_text(p));
  }
  auto const settings = exported.header.find("settings");
  if (settings == exported.header.end() || !settings->is_string())
    return fail(error, file + ": the header holds no settings");
  std::string const settings_text = settings->get<std::string>();
  // Parsed only to prove the text is well formed; the file later gets the text itself, not a
  // rewritten form of it.
  ACF_SETTINGS_FILE check;
  if (!check.parse(settings_text, file, error)) return false;
  auto state = parse_revision_design(exported, file, p, error);
  // Each step runs only if the one before succeeded, so the settings are not replaced when the
  // design cannot be parsed or saved.
  return state && xfer_save_design(p, *state, error) && acf_write_file_atomically(settings_path(p), settings_text, error);
}

// A dry run on the default export file that writes nothing. Beyond the import's own checks of
// format and revision it compares device and family with the settings, which xfer_import_design
// does not do.
bool xfer_check_design_import(std::string const& project, std::string const& revision, std::string* error) {
  XFER_PROJECT p;
  if (!xfer_resolve_project(project, revision, p, error)) return false;
  std::string const file = xfer_default_design_export_file(p);
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored))
    return fail(error, "Revision " + p.revision + " has no design export file: " + file + " not found");
  XFER_EXPORT_FILE exported;
  std::string held;
  // Passes the resolved revision, not the argument, so the file must match even when the caller
  // gave no revision.
  if (!xfer_read_export_file(file, DESIGN_FORMAT, exported, error) ||
      !import_revision(p.revision, exported, file, held, error))
    return false;
  auto const state = parse_revision_design(exported, file, p, error);
  return state && device_fits_settings(p, *state->get_chip_entry(), file, error);
}

bool xfer_convert_design(std::string const& project, std::string const& revision, bool& converted,
                         std::string* error) {
  XFER_PROJECT p;
  if (!xfer_resolve_project(project, revision, p, error)) return false;
  // The design is read even if no conversion proves necessary, so an unreadable one fails here
  // instead of being reported as current.
  auto state = xfer_read_latest_design(p, error);
  if (!state) return false;
  std::string const version_file = DBM_INFO::get_version_file_path(p.directory, p.revision);
  // Any difference counts, a newer database as much as an older one. The flag is set before the
  // save, so it says the job was done only when the function returns true.
  converted = DBM_INFO::get_version_index(version_file.c_str()) != ver_get_current_version_index_number();
  // When the versions agree, nothing is written and the call succeeds.
  return !converted || xfer_save_design(p, *state, error);
}

bool xfer_design_metadata(std::string const& project, std::string const& revision,
                          std::vector<std::pair<std::string, std::string>>& facts, std::string* error) {
  XFER_PROJECT p;
  if (!xfer_resolve_project(project, revision, p, error)) return false;
  auto state = xfer_read_latest_design(p, error);
  if (!state) return false;
  ACF_MANAGER probe;
  probe.open_project(p.directory, p.name, p.revision, false, false, true, true, false, false);
  std::vector<KHD_SNAPSHOT> snapshots;
  khd_read_snapshot_list(khd_snapshot_list_path(p.directory, p.revision), snapshots, nullptr);
  std::vector<std::string> snapshot_names;
  for (KHD_SNAPSHOT const snapshot : snapshots) snapshot_names.emplace_back(khd_snapshot_name(snapshot));
  int const version = DBM_INFO::get_version_index(DBM_INFO::get_version_file_path(p.directory, p.revision).c_str());
  // May be null for a version without a name; the facts then say "unknown".
  char const* version_name = ver_get_version_name(version);
  CDB_CHIP_DB_ENTRY const& chip = *state->get_chip_entry();
  // One walk over the netlist gathers all four counts.
  NETLIST_FACTS const netlist = count(*state->get_atom_netlist());
  // Replaces whatever the caller's list held, and only once the design has been read. The order is
  // fixed and every value is text, lists being joined by spaces.
  facts = {
      {"project", p.name},
      {"revision", p.revision},
      {"revisions", join(probe.get_revisions())},
      {"family", DEV_FAMILY_MANAGER::get_name(DEV_FAMILY_ENUM(chip.get_user_family_enum()))},
      {"device", chip.get_device_name()},
      {"snapshots", join(snapshot_names)},
      {"database_version", version_name ? version_name : "unknown"},
      {"compile_status", compile_status_text(*state->get_namespace())},
      {"atoms", std::to_string(netlist.atoms)},
      {"placed_atoms", std::to_string(netlist.placed)},
      {"pins", std::to_string(netlist.pins)},
      {"routed_signals", std::to_string(netlist.routed)},
  };
  return true;
}

bool xfer_back_annotate_pins(std::string const& project, std::string const& revision,
                             std::vector<std::string>& left_out, std::string* error, bool* read_only) {
  XFER_PROJECT p;
  // Back-annotation is given names and not a state, so the design has to be in the process-wide
  // database before it runs.
  if (!xfer_resolve_project(project, revision, p, error) || !load_into_database(p, error)) return false;
  // The shared manager is used here, unlike the local probes elsewhere, so it may first have to be
  // switched to this revision.
  ACF_MANAGER& settings = *ACF_MANAGER::get_acf_manager();
  // Opened before the annotation so that read-only settings stop the job before it changes
  // anything in them.
  if (!open_settings(settings, p, error, read_only)) return false;
  int const result = asl_back_annotate(p.directory, p.revision, p.name, "", ASL_MASK_PIN_DEVICE, &left_out);
  if (result != ASL_SUCCESS)
    return fail(error, "Can't back-annotate revision " + p.revision + ": " + result_reason(result));
  // Reached only after a successful annotation, so a failed one is not saved.
  return save_settings(settings, error);
}

// Puts each unplaced register at the location of the combinational cell that drives its data
// input. A register whose driver sits at index 1200 gets the register element at index 1200.
bool xfer_place_registers(std::string const& project, std::string const& revision, unsigned& placed,
                          std::string* error) {
  XFER_PROJECT p;
  if (!xfer_resolve_project(project, revision, p, error)) return false;
  auto state = xfer_read_latest_design(p, error);
  if (!state) return false;
  placed = 0;
  for (CDB_ATOM_NODE* atom : state->get_atom_netlist()->nodes(CDB_TRAVERSE::FLATTEN)) {
    // Registers that already have a place keep it, so running the job again moves nothing.
    if (!atom->is_ff() || atom->is_placed()) continue;
    // Each step of the chain from input to source to cell may be missing, and a null is carried on
    // to the single test below.
    CDB_ATOM_ITERM const* data = atom->get_input_term_by_type(DB_DATA_IN);
    CDB_ATOM_OTERM const* source = data ? data->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
    CDB_ATOM_NODE const* cell = source ? source->get_atom() : nullptr;
    // A register fed by a pin, by another register or by an unplaced cell stays unplaced and is
    // not counted. As sources must be combinational cells, the order in which registers are
    // visited does not matter.
    if (cell == nullptr || !cell->is_lcell_comb() || !cell->is_placed()) continue;
    atom->set_location(ASL_ELEMENT_REGISTER, cell->get_location_index());
    ++placed;
  }
  // With nothing placed the snapshot is left untouched and the call still succeeds, so callers
  // look at the count to tell the cases apart.
  return placed == 0 || xfer_save_design(p, *state, error);
}
