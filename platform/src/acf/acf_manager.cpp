/*
 * Opens, locks, edits and saves the settings of one project at a time through a single shared
 * manager. An open reads the project file, picks the revision, reads that revision's settings file
 * and lastly lays the command-line assignments on top; apart from the last error and the posted
 * warnings, the manager's state stays as it was until the steps that can fail are over. Edits and
 * saves need the calling thread to hold the write lock, which it may take more than once.
 */
#include "acf/acf_manager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"

namespace {

// An error while looking, such as a directory that cannot be searched, counts as "not there"
// instead of throwing.
bool file_exists(std::string const& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

bool lists(std::vector<std::string> const& names, std::string const& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

ACF_MANAGER* ACF_MANAGER::get_acf_manager() {
  static ACF_MANAGER manager;
  return &manager;
}

void ACF_MANAGER::post_settings_warnings(ACF_SETTINGS_FILE const& settings) {
  for (std::string const& text : settings.get_warnings()) {
    // insert reports false for a text seen before, so reopening a project does not repeat its
    // warnings; close_project leaves m_warned alone for that reason.
    if (!m_warned.insert(text).second) continue;
    MSG_W warning(nullptr);
    warning.set_text(text, {});
    warning.post();
  }
}

// Returns false so that a caller can store the reason and leave in one statement.
bool ACF_MANAGER::fail(std::string reason) {
  m_last_error = std::move(reason);
  return false;
}

// True means the open may go on, with the file's content or with an empty PROJECT_FILE. A missing
// file passes if it may be created or the bypass is on, and create is set just in the first case,
// so a bypassed open writes no project file.
bool ACF_MANAGER::read_project(std::string const& path, bool create_if_missing, bool& create,
                               PROJECT_FILE& file) {
  bool const bypass = get_bypass_project_open_failure_status();
  if (!file_exists(path)) {
    create = create_if_missing;
    return create || bypass || fail(path + ": project file not found");
  }
  std::string error;
  if (read_project_file(path, file, &error)) return true;
  // With the bypass on, a project file that cannot be read or parsed counts as one that lists no
  // revision.
  file = {};
  return bypass || fail(error);
}

bool ACF_MANAGER::open_project(std::string const& project_directory,
                               std::string const& project_name, std::string const& revision_name,
                               bool create_if_missing, bool read_settings_file,
                               bool require_listed_revision, bool allow_missing_settings_file,
                               bool apply_command_line_assignments, bool detect_read_only) {
  m_last_error.clear();
  if (m_open) return fail("the settings of project " + get_project_name() + " are open already");
  if (!is_valid_name(project_name))
    return fail("\"" + project_name + "\" cannot name a project");
  if (!revision_name.empty() && !is_valid_name(revision_name))
    return fail("\"" + revision_name + "\" cannot name a revision");

  std::string const project_path = project_file_path(project_directory, project_name);
  PROJECT_FILE project;
  bool create = false;
  if (!read_project(project_path, create_if_missing, create, project)) return false;
  // Without a requested revision the first listed one is taken, or the project's own name when the
  // file lists none.
  std::string const revision = !revision_name.empty() ? revision_name : first_revision(project, project_name);
  // The new project lists the chosen revision from the start, so it passes the check for a listed
  // revision below.
  if (create) project = {{revision}, {"REVISION = " + hdb_quote_text(revision)}};
  // A project file that lists no revision has one, named like the project.
  bool const listed = project.revisions.empty() ? revision == project_name
                                                : lists(project.revisions, revision);
  if (require_listed_revision && !listed &&
      !get_bypass_project_open_failure_status())
    return fail("revision " + revision + " is not listed in " + project_path);

  std::string const settings_path = settings_file_path(project_directory, revision);
  ACF_SETTINGS_FILE settings;
  std::string error;
  if (read_settings_file) {
    if (file_exists(settings_path)) {
      if (!settings.read(settings_path, &error)) return fail(error);
      post_settings_warnings(settings);
    } else if (!allow_missing_settings_file) {
      return fail(settings_path + ": settings file not found");
    }
  }
  // The new project file is written after the settings were read, so an open that fails on the
  // settings leaves no project file behind.
  if (create && !acf_write_file_atomically(project_path, render_project_file(project), &error))
    return fail(error);

  m_read_only = detect_read_only && acf_are_read_only_settings(settings_path, project_path);
  // From here on nothing fails, so the manager takes over the project, the settings and the open
  // state together.
  set_project(project_directory, project_name, revision, std::move(project));
  m_settings = std::move(settings);
  m_open = true;
  ++m_open_count;
  // This has to follow the move into m_settings, which would otherwise discard the transient
  // assignments. The parameter hides the method of the same name, hence the explicit this.
  if (apply_command_line_assignments) this->apply_command_line_assignments();
  return true;
}

void ACF_MANAGER::end_open_project(bool keep_open) {
  ++m_end_open_count;
  if (!keep_open) close_project();
}

// The command-line assignments and the names of the last project survive a close; the former are
// applied again by the next open that asks for them.
void ACF_MANAGER::close_project() {
  m_open = false;
  m_read_only = false;
  m_settings.clear();
}

bool ACF_MANAGER::add_command_line_assignment(ACF_VARIABLE_TYPE_ENUM variable,
                                              std::string_view value, std::string* error) {
  // The value is tried in a scratch container first, so a bad one is refused with its reason even
  // while no project is open, and never reaches m_command_line.
  HDB_ASGN_CONTAINER check;
  if (!check.add_assignment(variable, value, {}, {}, error)) return false;
  m_command_line.emplace_back(variable, value);
  if (m_open) m_settings.get_assignments().add_transient_assignment(variable, value);
  return true;
}

void ACF_MANAGER::apply_command_line_assignments() {
  for (auto const& [variable, value] : m_command_line)
    m_settings.get_assignments().add_transient_assignment(variable, value);
}

// Locks

bool ACF_MANAGER::is_read_locked() const {
  std::lock_guard lock(m_lock_mutex);
  auto const self = std::this_thread::get_id();
  return std::any_of(m_readers.begin(), m_readers.end(),
                     [&](auto const& reader) { return reader.first == self; });
}

bool ACF_MANAGER::is_write_locked() const {
  std::lock_guard lock(m_lock_mutex);
  return m_write_depth > 0 && m_writer == std::this_thread::get_id();
}

bool ACF_MANAGER::read_lock(bool wait) {
  std::unique_lock lock(m_lock_mutex);
  auto const self = std::this_thread::get_id();
  // A thread that holds the write lock may also read; another thread's write lock is what blocks.
  auto const blocked = [&] { return m_write_depth > 0 && m_writer != self; };
  if (blocked()) {
    if (!wait) return false;
    m_lock_released.wait(lock, [&] { return !blocked(); });
  }
  // A thread has one entry in m_readers with a count. Two read_lock calls give a count of 2, and
  // the entry goes with the second read_unlock.
  for (auto& reader : m_readers)
    if (reader.first == self) {
      ++reader.second;
      return true;
    }
  m_readers.emplace_back(self, 1);
  return true;
}

bool ACF_MANAGER::write_lock(bool wait) {
  std::unique_lock lock(m_lock_mutex);
  auto const self = std::this_thread::get_id();
  // A thread's own read entry does not block it, so a reader can move up to the write lock once no
  // other thread reads.
  auto const blocked = [&] {
    if (m_write_depth > 0 && m_writer != self) return true;
    return std::any_of(m_readers.begin(), m_readers.end(),
                       [&](auto const& reader) { return reader.first != self; });
  };
  if (blocked()) {
    if (!wait) return false;
    m_lock_released.wait(lock, [&] { return !blocked(); });
  }
  m_writer = self;
  ++m_write_depth;
  return true;
}

// The inner block lets go of the mutex before a misuse is reported.
void ACF_MANAGER::read_unlock() {
  {
    std::lock_guard lock(m_lock_mutex);
    auto const self = std::this_thread::get_id();
    auto const reader = std::find_if(m_readers.begin(), m_readers.end(),
                                     [&](auto const& r) { return r.first == self; });
    if (reader != m_readers.end()) {
      // The entry must vanish at zero, because write_lock and is_read_locked look at its presence
      // and not at its count.
      if (--reader->second == 0) m_readers.erase(reader);
      m_lock_released.notify_all();
      return;
    }
  }
  KINTERNAL_ERROR("ACF_MANAGER::read_unlock without the read lock");
}

void ACF_MANAGER::write_unlock(bool) {
  {
    std::lock_guard lock(m_lock_mutex);
    if (m_write_depth > 0 && m_writer == std::this_thread::get_id()) {
      // A default thread id equals that of no running thread, so no one passes for the writer
      // after the last release.
      if (--m_write_depth == 0) m_writer = std::thread::id();
      m_lock_released.notify_all();
      return;
    }
  }
  KINTERNAL_ERROR("ACF_MANAGER::write_unlock without the write lock");
}

void ACF_MANAGER::require_write_lock(char const* operation) const {
  if (!is_write_locked())
    KINTERNAL_ERROR(std::string("ACF_MANAGER::") + operation + " needs the write lock");
}

// Values

ACF_ASSIGNMENT* ACF_MANAGER::find_assignment(ACF_MGR_INPUT_PARAMETERS const& parameters) const {
  // With a source the lookup takes target and source together; without one, find_option is asked
  // with the target alone.
  if (!m_open) return nullptr;
  HDB_ASGN_CONTAINER const& settings = m_settings.get_assignments();
  if (!parameters.get_source().empty())
    return settings.find_assignment(parameters.get_variable_type(), parameters.get_source(),
                                    parameters.get_target());
  return settings.find_option(parameters.get_variable_type(), parameters.get_target());
}

// Null means that the project is closed or the lookup found nothing. The caller does not own the
// text.
char const* ACF_MANAGER::get_value(ACF_MGR_INPUT_PARAMETERS const& parameters) const {
  ACF_ASSIGNMENT const* assignment = find_assignment(parameters);
  return assignment ? assignment->get_value_text().c_str() : nullptr;
}

std::vector<HDB_OPTION*> ACF_MANAGER::saved_matches(
    ACF_MGR_INPUT_PARAMETERS const& parameters) const {
  std::vector<HDB_OPTION*> found;
  m_settings.get_assignments().find_all_options(parameters.get_variable_type(),
                                                parameters.get_target(), found);
  // The container may offer options for other targets or sources; those are dropped, as are
  // transient ones, so command-line values are neither edited nor removed through set_value and
  // remove_assignments.
  std::erase_if(found, [&](HDB_OPTION const* option) {
    return option->is_transient() || option->get_target() != parameters.get_target() ||
           option->get_source() != parameters.get_source();
  });
  return found;
}

bool ACF_MANAGER::set_value(ACF_MGR_INPUT_PARAMETERS const& parameters, std::string_view value,
                            std::string* error) {
  require_write_lock("set_value");
  if (!m_open) {
    if (error) *error = "no project is open";
    return false;
  }
  HDB_ASGN_CONTAINER& settings = m_settings.get_assignments();
  std::vector<HDB_OPTION*> const matches = saved_matches(parameters);
  // An existing assignment is edited in place, the last one if several match, so that no further
  // duplicate arises and its line in the settings file keeps its position.
  if (!matches.empty()) return settings.set_value(matches.back(), value, error);
  return settings.add_assignment(parameters.get_variable_type(), value, parameters.get_target(),
                                 parameters.get_source(), error) != nullptr;
}

int ACF_MANAGER::remove_assignments(ACF_MGR_INPUT_PARAMETERS const& parameters) {
  require_write_lock("remove_assignments");
  if (!m_open) return 0;
  std::vector<HDB_OPTION*> const matches = saved_matches(parameters);
  // The matches were collected beforehand, so removing does not disturb a walk over the container.
  for (HDB_OPTION* option : matches) m_settings.get_assignments().remove_assignment(option);
  return static_cast<int>(matches.size());
}

// Save

bool ACF_MANAGER::save_project(bool write_settings_file, bool write_project_file) {
  require_write_lock("save_project");
  m_last_error.clear();
  if (!m_open) return fail("no project is open");
  std::string const settings_path = get_settings_file_path();
  std::string const project_path = get_project_file_path();
  // A file whose mode bits deny writing is never replaced, detected at open or not.
  if (m_read_only || (write_settings_file && acf_is_read_only_file(settings_path)) ||
      (write_project_file && acf_is_read_only_file(project_path)))
    return fail(settings_path + ": the project's settings files are read-only");
  std::string error;
  // Unmodified settings are not rewritten, but a missing settings file is created even then.
  if (write_settings_file && (m_settings.is_modified() || !file_exists(settings_path)) &&
      !m_settings.write(settings_path, &error))
    return fail(error);
  if (write_project_file) {
    // Work goes on in a copy; the manager's own project file is replaced after the write has
    // succeeded. A failure here leaves a settings file written above in place.
    PROJECT_FILE project = get_project_file();
    if (!lists(project.revisions, get_revision_name())) {
      project.revisions.push_back(get_revision_name());
      project.lines.push_back("REVISION = " + hdb_quote_text(get_revision_name()));
    }
    if (!acf_write_file_atomically(project_path, render_project_file(project), &error))
      return fail(error);
    set_project(get_project_directory(), get_project_name(), get_revision_name(),
                std::move(project));
  }
  return true;
}
