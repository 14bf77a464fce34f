#include "hdb/hdb_source_file.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "ktl/ktl_ascii.h"

namespace {

struct TYPE_ROW {
  HDB_SOURCE_FILE_TYPE type;
  char const* name;
  std::string_view extensions;  // separated by ';'
};

constexpr TYPE_ROW l_types[] = {
#define HDB_SOURCE_FILE_TYPE(number, NAME, extensions) {number, #NAME, extensions},
#include "hdb_source_file_types.def"
};

TYPE_ROW const* find_type(HDB_SOURCE_FILE_TYPE type) {
  for (TYPE_ROW const& row : l_types)
    if (row.type == type) return &row;
  return nullptr;
}


}  // namespace

HDB_SOURCE_FILE::HDB_SOURCE_FILE(HDB_SOURCE_FILE_TYPE type, std::string unmodified_filename,
                                 std::string directory)
    : m_type(type), m_filename(std::move(unmodified_filename)), m_directory(std::move(directory)) {}

bool HDB_SOURCE_FILE::get_fullpath(std::string& path) const {
  std::filesystem::path full(m_filename);
  if (full.is_relative()) full = std::filesystem::path(m_directory) / full;
  path = full.lexically_normal().string();
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

char const* HDB_SOURCE_FILE::get_type_name(HDB_SOURCE_FILE_TYPE type) {
  TYPE_ROW const* row = find_type(type);
  return row ? row->name : "";
}

std::string_view HDB_SOURCE_FILE::get_extension(HDB_SOURCE_FILE_TYPE type, int index) {
  TYPE_ROW const* row = find_type(type);
  if (!row || index < 0) return {};
  std::string_view rest = row->extensions;
  for (; index > 0; --index) {
    auto const semicolon = rest.find(';');
    if (semicolon == std::string_view::npos) return {};
    rest.remove_prefix(semicolon + 1);
  }
  return rest.substr(0, rest.find(';'));
}

HDB_SOURCE_FILE_TYPE HDB_SOURCE_FILE::get_type_of_extension(std::string_view extension) {
  for (TYPE_ROW const& row : l_types)
    for (int i = 0; !get_extension(row.type, i).empty(); ++i)
      if (ktl_ascii_equal_ignoring_case(get_extension(row.type, i), extension)) return row.type;
  return 0;
}
