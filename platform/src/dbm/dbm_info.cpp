#include "dbm/dbm_info.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <sstream>

#include "fio/fio_file.h"
#include "msg/msg_post.h"
#include "ver/ver_version.h"

namespace {

struct VERSION_RECORD {
  std::optional<int> index;
  std::optional<std::string> name;
  std::string problem;  // empty when the file is well formed
};

std::string trim(std::string const& text) {
  auto const first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::optional<int> parse_index(std::string const& text) {
  int value = 0;
  auto const [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

VERSION_RECORD read_record(char const* file) {
  VERSION_RECORD record;
  std::string text;
  std::string why;
  if (file == nullptr || !fio_read_small_file(file, text, &why))
    return record.problem = why.empty() ? "cannot be read" : "cannot be read: " + why, record;
  std::istringstream in(std::move(text));
  std::string line;
  while (std::getline(in, line)) {
    line = trim(line);
    if (line.empty() || line.front() == '#') continue;
    auto const eq = line.find('=');
    std::string const key = trim(line.substr(0, eq));
    std::string const value = eq == std::string::npos ? std::string() : trim(line.substr(eq + 1));
    if (eq == std::string::npos || (key != "version_index" && key != "version"))
      record.problem = "unexpected line \"" + line + "\"";
    else if (key == "version_index" && record.index)
      record.problem = "version_index given twice";
    else if (key == "version" && record.name)
      record.problem = "version given twice";
    else if (key == "version")
      record.name = value;
    else if (!(record.index = parse_index(value)))
      record.problem = "version_index \"" + value + "\" is not a whole number";
    if (!record.problem.empty()) return record;
  }
  if (!record.index)
    record.problem = "no version_index";
  else if (!record.name)
    record.problem = "no version";
  return record;
}

std::string check(VERSION_RECORD const& record, bool require_current) {
  if (!record.problem.empty()) return record.problem;
  char const* known = ver_get_version_name(*record.index);
  if (known == nullptr) return "unknown version index " + std::to_string(*record.index);
  if (*record.name != known)
    return "version " + *record.name + " does not match version index " +
           std::to_string(*record.index);
  if (require_current && *record.index != ver_get_current_version_index_number())
    return "written by version " + *record.name + ", not the current " +
           ver_get_version_name(ver_get_current_version_index_number());
  return {};
}

}  // namespace

std::string DBM_INFO::get_version_file_path(std::string const& project_dir,
                                            std::string const& revision) {
  return (std::filesystem::path(project_dir) / "db" / (revision + ".db_info")).string();
}

bool DBM_INFO::write_version_file(std::string const& path, int version_index) {
  char const* name = ver_get_version_name(version_index);
  if (name == nullptr) return false;
  std::error_code ec;
  auto const parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return fio_write_file_atomically(path, "version_index = " + std::to_string(version_index) + "\nversion = " + name + "\n");
}

bool DBM_INFO::is_version_consistent(char const* file, bool report_problems,
                                     bool require_current_version) {
  std::string const problem = check(read_record(file), require_current_version);
  if (problem.empty()) return true;
  if (report_problems) {
    MSG_W warning;
    warning.set_text("Database version file \"" + std::string(file ? file : "") + "\": " + problem,
                     {});
    warning.post();
  }
  return false;
}

int DBM_INFO::get_version_index(char const* file) {
  VERSION_RECORD const record = read_record(file);
  return record.index.value_or(-1);
}
