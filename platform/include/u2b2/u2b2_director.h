#pragma once
// The memory-content update engine: gives the memory atoms (RAM and LUT-RAM) of a
// chip the contents of their initialisation files as those are now on disk.
#include <cstdint>
#include <string>
#include <vector>

#include "ktl_dense_hash_sys.h"

class CDB_ATOM_NODE;
class CDB_CHIP_DB_ENTRY;

class U2B2_DIRECTOR_ARGS {
 public:
  // Every memory atom of the chip, relative file names under the current project's
  // directory.
  static U2B2_DIRECTOR_ARGS const& get_post_fit_args();

  // Limits the update to the atoms added here (none added: every memory atom).
  void restrict_to_atom(std::uint32_t atom_id) { m_atom_ids.insert(atom_id, 1); }
  bool includes_atom(std::uint32_t atom_id) const;
  // The directory relative file names are taken from; empty: the current project's.
  void set_project_directory(std::string directory) { m_project_directory = std::move(directory); }
  std::string const& get_project_directory() const { return m_project_directory; }

 private:
  KTL::DENSE_HASH<std::uint32_t, std::uint8_t> m_atom_ids;
  std::string m_project_directory;
};

class U2B2_DIRECTOR {
 public:
  // Reads each initialisation file in use once, checks its contents against every
  // memory that uses it, and only when all are sound writes the new contents of all.
  // A file that does not exist leaves its memories as they are. On a fault (a
  // malformed file, contents that do not fit the memory) nothing is changed, the
  // answer is false and, with report_errors, each fault is posted as an error naming
  // the file (and the line, or the memory).
  bool work(CDB_CHIP_DB_ENTRY* chip, U2B2_DIRECTOR_ARGS const& args, bool report_errors);

  // After work: the atoms given new contents, in walk order, and the faults found.
  std::vector<CDB_ATOM_NODE*> const& get_updated_atoms() const { return m_updated; }
  std::vector<std::string> const& get_errors() const { return m_errors; }

 private:
  std::vector<CDB_ATOM_NODE*> m_updated;
  std::vector<std::string> m_errors;
};
