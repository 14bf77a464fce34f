#pragma once
// A project's revisions. A project <dir>/<name> has the project file
// <dir>/<name>.kpf, which lists its revisions, one line each:
//
//   # revisions of the project
//   REVISION = "top"
//   REVISION = "top_fast"
//
// The first listed revision is the project's default. Other lines are kept as
// they are. Each revision <rev> has the settings file <dir>/<rev>.ksf.
#include <string>
#include <string_view>
#include <vector>

class ACF_REVISION_MANAGER {
 public:
  // With the status set, opening a project survives a project file that is
  // missing, unreadable or malformed, or that does not list the revision asked
  // for: the revision (or else the project's name) is opened all the same.
  // A malformed settings file still fails.
  void set_bypass_project_open_failure_status(bool bypass) { m_bypass_open_failure = bypass; }
  bool get_bypass_project_open_failure_status() const { return m_bypass_open_failure; }

  // The open project, or the one last opened; empty before the first open.
  std::string const& get_project_directory() const { return m_directory; }
  std::string const& get_project_name() const { return m_project; }
  std::string const& get_revision_name() const { return m_revision; }
  std::vector<std::string> const& get_revisions() const { return m_revisions; }
  std::string get_project_file_path() const { return project_file_path(m_directory, m_project); }
  std::string get_settings_file_path() const { return settings_file_path(m_directory, m_revision); }

  static std::string project_file_path(std::string_view directory, std::string_view project);
  static std::string settings_file_path(std::string_view directory, std::string_view revision);
  // Whether a project or revision name can name files: not empty, not "." or
  // "..", without '/' or control characters.
  static bool is_valid_name(std::string_view name);
  // The revision a project opens when none is named: the first one its project
  // file lists, else (none listed, or no readable project file) the project's name.
  static std::string default_revision(std::string_view directory, std::string const& project);

 protected:
  struct PROJECT_FILE {
    std::vector<std::string> revisions;
    std::vector<std::string> lines;  // as read, without line ends
  };
  // Reads a project file; false, with "<path>:<line>: reason" or the read
  // failure in `error`.
  static bool read_project_file(std::string const& path, PROJECT_FILE& file, std::string* error);
  static std::string render_project_file(PROJECT_FILE const& file);
  static std::string first_revision(PROJECT_FILE const& file, std::string const& project);

  void set_project(std::string directory, std::string project, std::string revision,
                   PROJECT_FILE file);
  PROJECT_FILE const& get_project_file() const { return m_project_file; }

 private:
  bool m_bypass_open_failure = false;
  std::string m_directory;
  std::string m_project;
  std::string m_revision;
  std::vector<std::string> m_revisions;
  PROJECT_FILE m_project_file;
};
