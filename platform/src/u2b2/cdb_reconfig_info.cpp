/*
 * Answers whether a memory atom takes its contents from a given initialisation file, and supplies
 * the parameter and path helpers this needs. The query finds the parameter row that suits the
 * atom, reads the file name through it and compares that name with the queried one, both as
 * normalised absolute paths. Parameters are read through the current CGA interface.
 */
#include "u2b2/cdb_reconfig_info.h"

#include <filesystem>

#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "u2b2_memory_atoms.h"

namespace {
// Rows are filled by position, so the macro's arguments must keep the field order of
// U2B2_MEMORY_PARAMS_ROW, with depth before width.
constexpr U2B2_MEMORY_PARAMS_ROW l_rows[] = {
#define U2B2_MEMORY_PARAMS(basic, file, contents, depth, width, first, last, bit, data) \
  {basic, file, contents, depth, width, first, last, bit, data},
#include "u2b2/u2b2_memory_params.def"
};
}  // namespace

U2B2_MEMORY_PARAMS_ROW const* u2b2_memory_params_of(CDB_ATOM_NODE const* atom) {
  CGA_INTERFACE const* store = cga_current_interface();
  for (auto const& row : l_rows) {
    if (row.basic_type != atom->get_basic_type()) continue;
    // Several rows may share a basic type; the first whose two parameters are both defined for the
    // atom wins.
    if (store->is_defined(atom, CGA_KIND_STRING, row.init_file) &&
        store->is_defined(atom, CGA_KIND_BITVEC, row.contents))
      return &row;
  }
  return nullptr;
}

std::string u2b2_init_file_name(CDB_ATOM_NODE const* atom, U2B2_MEMORY_PARAMS_ROW const& row) {
  std::string name;
  cga_current_interface()->get_string_data(atom, static_cast<CGA_STRING_DATA_ENUM>(row.init_file), &name);
  return name;
}

unsigned u2b2_uint_param(CDB_ATOM_NODE const* atom, int id, unsigned fallback) {
  unsigned value = 0;
  if (!cga_current_interface()->get_uint_data(atom, static_cast<CGA_UINT_DATA_ENUM>(id), &value) || value == 0)
    return fallback;
  return value;
}

std::string u2b2_normal_path(std::string const& path) {
  std::error_code ec;
  std::filesystem::path const absolute = std::filesystem::absolute(path, ec);
  // A path that cannot be made absolute is still normalised as given, so "a/../b" becomes "b".
  return (ec ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

std::string u2b2_get_full_mif_filename(FIO_PATH const& project_directory, std::string const& name) {
  std::filesystem::path const file(name);
  if (file.is_absolute()) return file.lexically_normal().string();
  return u2b2_normal_path((std::filesystem::path(project_directory.fullpath()) / file).string());
}

bool cdb_reconfig_query(CDB_ATOM_NODE const* atom, CDB_RECONFIG_INFO& info) {
  info.set_mif_file_usage(CDB_RECONFIG_INFO::MIF_NOT_USED);
  U2B2_MEMORY_PARAMS_ROW const* row = u2b2_memory_params_of(atom);
  if (!row) return false;
  std::string const name = u2b2_init_file_name(atom, *row);
  // The comparison is on path text: two links to one file count as different. An empty name is
  // excluded first, since joining it would yield the project directory itself.
  if (!name.empty() && u2b2_get_full_mif_filename(info.get_project_directory(), name) ==
                           u2b2_normal_path(info.get_file_name()))
    info.set_mif_file_usage(CDB_RECONFIG_INFO::MIF_USED_FOR_CONTENTS);
  // True means that the atom can hold file-initialised contents, whether or not it uses this file.
  return true;
}
