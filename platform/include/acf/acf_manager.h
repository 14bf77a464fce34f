#pragma once
// The settings manager: the open project's current revision and its settings,
// with read and write locks and an atomic save.
//
// Locks are per thread and nest: a thread may take the read lock or the write
// lock again while it holds it, and one holding the write lock may also take the
// read lock. Readers share the settings; the write lock excludes other threads.
// Reading values takes no lock by itself: hold the read lock (or the write lock)
// around reads that other threads' changes could race with. Changing and saving
// the settings needs the write lock; doing it without is an internal error.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "acf/acf_revision_manager.h"
#include "acf/acf_settings_file.h"

// What to look up: a variable, and for instance settings the target and the
// source (both "" for a global setting).
class ACF_MGR_INPUT_PARAMETERS {
 public:
  void set_variable_type(ACF_VARIABLE_TYPE_ENUM variable) { m_variable = variable; }
  ACF_VARIABLE_TYPE_ENUM get_variable_type() const { return m_variable; }
  void set_target(std::string_view target) { m_target.assign(target); }
  std::string const& get_target() const { return m_target; }
  void set_source(std::string_view source) { m_source.assign(source); }
  std::string const& get_source() const { return m_source; }

 private:
  ACF_VARIABLE_TYPE_ENUM m_variable = ACF_VARIABLE_NONE;
  std::string m_target;
  std::string m_source;
};

class ACF_MANAGER : public ACF_REVISION_MANAGER {
 public:
  // The process's settings manager; never null.
  static ACF_MANAGER* get_acf_manager();

  ACF_MANAGER() = default;
  ACF_MANAGER(ACF_MANAGER const&) = delete;
  ACF_MANAGER& operator=(ACF_MANAGER const&) = delete;

  // Opens revision `revision_name` of project <project_directory>/<project_name>;
  // an empty revision name means the project's first listed revision, or else
  // the project's name. False, with the reason in get_last_error(), when the
  // project cannot be opened, and always when one is open already.
  //   create_if_missing: a missing project file is created listing the revision.
  //   read_settings_file: read the revision's settings file (else start empty).
  //   require_listed_revision: the project file must list the revision.
  //   allow_missing_settings_file: a missing settings file means no settings
  //     (else it is a failure).
  //   apply_command_line_assignments: apply the command-line assignments.
  //   detect_read_only: settings and project files whose mode bits deny writing
  //     make the settings read-only (is_read_only).
  bool open_project(std::string const& project_directory, std::string const& project_name,
                    std::string const& revision_name, bool create_if_missing,
                    bool read_settings_file, bool require_listed_revision,
                    bool allow_missing_settings_file, bool apply_command_line_assignments,
                    bool detect_read_only);
  // Ends an open: a tool calls it once it has set up around the newly opened
  // project. With keep_open false the project is closed again.
  void end_open_project(bool keep_open);
  bool is_project_open() const { return m_open; }
  // Closes the project; changes not saved are dropped.
  void close_project();
  bool is_read_only() const { return m_open && m_read_only; }
  std::string const& get_last_error() const { return m_last_error; }
  // How often open_project succeeded and end_open_project was called in this manager.
  int get_open_count() const { return m_open_count; }
  int get_end_open_count() const { return m_end_open_count; }

  // A setting given on the command line: it applies to this run only, over the
  // settings file, and is never saved. Applied at once to an open project and
  // to every project opened later that asks for it. False, with the reason, for
  // an unknown variable or a value that does not suit it.
  bool add_command_line_assignment(ACF_VARIABLE_TYPE_ENUM variable, std::string_view value,
                                   std::string* error = nullptr);

  // Locks of the calling thread.
  bool is_read_locked() const;
  bool is_write_locked() const;
  // Takes the lock; with `wait` false, fails at once instead of waiting for
  // another thread's lock to go. A thread holding the read lock that waits for
  // the write lock waits for the other readers to go.
  bool read_lock(bool wait);
  bool write_lock(bool wait);
  // Releasing a lock the thread does not hold is an internal error. The flag of
  // write_unlock is accepted for the callers' sake and changes nothing.
  void read_unlock();
  void write_unlock(bool flag);

  // The value text of the setting, null when it has none: with a source, the
  // latest assignment from exactly that source to the target; else the option
  // that applies to the target (see HDB_ASGN_CONTAINER::find_option), or the
  // global setting when the target is empty. The text lives until the setting
  // changes.
  char const* get_value(ACF_MGR_INPUT_PARAMETERS const& parameters) const;
  ACF_ASSIGNMENT* find_assignment(ACF_MGR_INPUT_PARAMETERS const& parameters) const;
  // Every setting of the revision, command-line ones included.
  HDB_ASGN_CONTAINER const& get_assignments() const { return m_settings.get_assignments(); }

  // Sets the value of the latest saved assignment with exactly the parameters'
  // variable, target and source, or adds one. Needs the write lock. False, with
  // the reason, when no project is open or the value does not suit the variable.
  bool set_value(ACF_MGR_INPUT_PARAMETERS const& parameters, std::string_view value,
                 std::string* error = nullptr);
  // Removes every saved assignment with exactly those variable, target and
  // source; answers how many. Needs the write lock.
  int remove_assignments(ACF_MGR_INPUT_PARAMETERS const& parameters);
  bool is_modified() const { return m_open && m_settings.is_modified(); }

  // Writes the settings file (when it changed or does not exist yet) and the
  // project file, each as asked, atomically. Needs the write lock. False, with
  // the reason in get_last_error(), when no project is open, the settings are
  // read-only or a file cannot be written.
  bool save_project(bool write_settings_file, bool write_project_file);

 private:
  bool fail(std::string reason);
  // Posts the file's warnings that this run has not posted yet (a run reads a
  // settings file more than once).
  void post_settings_warnings(ACF_SETTINGS_FILE const& settings);
  bool read_project(std::string const& path, bool create_if_missing, bool& create,
                    PROJECT_FILE& file);
  void apply_command_line_assignments();
  void require_write_lock(char const* operation) const;
  std::vector<HDB_OPTION*> saved_matches(ACF_MGR_INPUT_PARAMETERS const& parameters) const;

  bool m_open = false;
  bool m_read_only = false;
  int m_open_count = 0;
  int m_end_open_count = 0;
  std::string m_last_error;
  ACF_SETTINGS_FILE m_settings;
  std::set<std::string> m_warned;  // the settings files' warnings posted so far, each once a run
  std::vector<std::pair<ACF_VARIABLE_TYPE_ENUM, std::string>> m_command_line;

  mutable std::mutex m_lock_mutex;
  std::condition_variable m_lock_released;
  std::thread::id m_writer;
  int m_write_depth = 0;
  std::vector<std::pair<std::thread::id, int>> m_readers;  // holders and their depth
};
