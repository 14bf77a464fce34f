#pragma once
// The change information of a memory update: one initialisation file, the project
// directory relative file names are taken from, and the namespace of the atoms asked.
// Asking a memory atom (cdb_reconfig_query) records whether the atom takes its
// contents from that file.
#include <string>

#include "fio/fio_path.h"

class CDB_ATOM_NODE;
class HDB_NAMESPACE;

class CDB_RECONFIG_INFO {
 public:
  enum MIF_USAGE { ILLEGAL_MIF_USAGE = 0, MIF_USED_FOR_CONTENTS = 1, MIF_NOT_USED = 2 };

  CDB_RECONFIG_INFO(std::string file_name, FIO_PATH project_directory, HDB_NAMESPACE* name_space)
      : m_file_name(std::move(file_name)),
        m_project_directory(std::move(project_directory)),
        m_namespace(name_space) {}

  std::string const& get_file_name() const { return m_file_name; }
  FIO_PATH const& get_project_directory() const { return m_project_directory; }
  HDB_NAMESPACE* get_namespace() const { return m_namespace; }
  // ILLEGAL_MIF_USAGE until an atom was asked.
  MIF_USAGE get_mif_file_usage() const { return m_usage; }
  void set_mif_file_usage(MIF_USAGE usage) { m_usage = usage; }

 private:
  std::string m_file_name;
  FIO_PATH m_project_directory;
  HDB_NAMESPACE* m_namespace;
  MIF_USAGE m_usage = ILLEGAL_MIF_USAGE;
};

// Asks a memory atom about the file of the change information: true when the atom
// can take new contents from a file, with the usage MIF_USED_FOR_CONTENTS when its
// initialisation file is that one (both full paths, lexically normalised) and
// MIF_NOT_USED otherwise. An atom of a type without file-initialised contents
// answers false, MIF_NOT_USED.
bool cdb_reconfig_query(CDB_ATOM_NODE const* atom, CDB_RECONFIG_INFO& info);

// The full path of an atom's initialisation file name: an absolute name as it is,
// a relative one under the project directory, lexically normalised.
std::string u2b2_get_full_mif_filename(FIO_PATH const& project_directory, std::string const& name);
