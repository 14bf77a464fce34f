/*
 * Maps project and revision names to file paths and reads and renders the project file. Reading
 * keeps the raw lines beside the revision names found in them, so rendering gives back comments
 * and settings it does not interpret. set_project records the result as the current project.
 */
#include "acf/acf_revision_manager.h"

#include <cctype>
#include <filesystem>

#include "acf/acf_settings_file.h"
#include "fio/fio_path.h"
#include "hdb/hdb_source_file.h"
#include "ktl/ktl_ascii.h"

namespace {

std::string file_path(std::string_view directory, std::string_view base,
                      HDB_SOURCE_FILE_TYPE type) {
  std::filesystem::path path(directory);
  // The extension is appended, not substituted, so a base name with a dot in it stays whole.
  path /= std::string(base) + "." + std::string(HDB_SOURCE_FILE::get_first_extension(type));
  return path.string();
}

}  // namespace

std::string ACF_REVISION_MANAGER::project_file_path(std::string_view directory,
                                                    std::string_view project) {
  return file_path(directory, project, HDB_SOURCE_FILE_TYPE_PROJECT);
}

std::string ACF_REVISION_MANAGER::settings_file_path(std::string_view directory,
                                                     std::string_view revision) {
  return file_path(directory, revision, HDB_SOURCE_FILE_TYPE_SETTINGS);
}

bool ACF_REVISION_MANAGER::is_valid_name(std::string_view name) {
  return fio_is_plain_file_name(name);
}

// The file is gathered in a local and handed over at the end, so a failure leaves the caller's
// PROJECT_FILE untouched.
bool ACF_REVISION_MANAGER::read_project_file(std::string const& path, PROJECT_FILE& file,
                                             std::string* error) {
  std::string text;
  if (!acf_read_file(path, text, error)) return false;
  PROJECT_FILE read;
  int number = 0;
  for (std::size_t first = 0; first < text.size();) {
    std::size_t end = text.find('\n', first);
    if (end == std::string::npos) end = text.size();
    std::string_view const raw = std::string_view(text).substr(first, end - first);
    // Stepping past the newline means that a final one starts no extra line: "A\n" sets first to
    // 2, the text's size, and yields one line.
    first = end + 1;
    ++number;
    read.lines.emplace_back(raw);
    ACF_SETTINGS_LINE const line = acf_parse_settings_line(raw);
    // Lines with another name, or none, are kept unchecked, even malformed ones. The name matches
    // in either letter case.
    if (!ktl_ascii_equal_ignoring_case(line.name, "revision")) continue;
    std::string why;
    if (line.kind != ACF_SETTINGS_LINE::ASSIGNMENT)
      why = line.kind == ACF_SETTINGS_LINE::MALFORMED ? line.why : "expected '=' after REVISION";
    else if (!line.target.empty() || !line.source.empty())
      why = "REVISION takes no -from or -to";
    else if (!is_valid_name(line.value))
      why = "revision name \"" + line.value + "\" cannot name a settings file";
    if (!why.empty()) {
      if (error) *error = path + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    read.revisions.push_back(line.value);
  }
  file = std::move(read);
  return true;
}

std::string ACF_REVISION_MANAGER::first_revision(PROJECT_FILE const& file, std::string const& project) {
  return file.revisions.empty() ? project : file.revisions.front();
}

// A project file that cannot be read gives the project's name too, without an error.
std::string ACF_REVISION_MANAGER::default_revision(std::string_view directory, std::string const& project) {
  PROJECT_FILE file;
  if (!read_project_file(project_file_path(directory, project), file, nullptr)) return project;
  return first_revision(file, project);
}

// The last line gets a line end as well, so "A\nB" is written back as "A\nB\n".
std::string ACF_REVISION_MANAGER::render_project_file(PROJECT_FILE const& file) {
  std::string text;
  for (std::string const& line : file.lines) text += line + "\n";
  return text;
}

void ACF_REVISION_MANAGER::set_project(std::string directory, std::string project,
                                       std::string revision, PROJECT_FILE file) {
  m_directory = std::move(directory);
  m_project = std::move(project);
  m_revision = std::move(revision);
  // The revisions are copied before the next line moves the file away.
  m_revisions = file.revisions;
  m_project_file = std::move(file);
}
