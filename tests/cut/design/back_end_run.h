#pragma once
// Test helper: a compiled project loaded through the public loader, with no set-up of
// the test's own, and every main entry of the library's back end run on it as a
// fitter's back end calls them. Each entry is one step; a step's internal error is
// caught and kept with the step's name, so that one failing step leaves the others run.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cmp/cmp_facade.h"
#include "khd/khd_design.h"
#include "khd/khd_root.h"
#include "temp_dir.h"

// The project copied into a scratch directory and its latest design loaded.
class LOADED_PROJECT {
 public:
  // `directory` holds the project; `name` is its project (and revision) name; `edit`,
  // when given, changes the copy before the load.
  LOADED_PROJECT(std::filesystem::path const& directory, std::string const& name,
                 std::function<void(std::filesystem::path const& copy)> const& edit = {});
  ~LOADED_PROJECT() { KHD_ROOT::get()->reset(); }
  LOADED_PROJECT(LOADED_PROJECT const&) = delete;
  LOADED_PROJECT& operator=(LOADED_PROJECT const&) = delete;

  bool loaded() const { return m_loaded; }
  std::string const& load_error() const { return m_error; }
  CMP_FACADE* facade() { return &m_facade; }
  KHD_DESIGN& design() { return *KHD_ROOT::get()->get_design(); }
  KHD_PARTITION_STATE& state() { return *design().get_top_partition()->get_current_state(); }
  CDB_ATOM_NETLIST* netlist() { return state().get_atom_netlist(); }
  std::filesystem::path file(std::string const& name) const { return m_dir.path() / name; }

 private:
  TEMP_DIR m_dir;
  CMP_FACADE m_facade;
  bool m_loaded = false;
  std::string m_error;
};

// What the run found: the internal error of each step that raised one, and the texts
// and figures the checks read.
struct BACK_END_RUN {
  std::vector<std::string> internal_errors;  // "<step>: <text>"
  std::string equations_map, equations_fit, equations_fit_html;
  std::string equations_map_file, equations_fit_file;  // the files' names
  std::string text_dump, store_dump;
  std::size_t nodes_exported = 0, nodes_imported = 0, edges_exported = 0, edges_imported = 0;
  std::size_t placed_exported = 0, placed_imported = 0;
  // The atoms' names of the subgraph read back, and of its export imported again.
  std::vector<std::string> imported_names, reimported_names;
  std::size_t atoms_without_parameters = 0;
  std::string report;  // the report file's text
  int luts = 0, registers = 0, ram_bits = 0, lutram_bits = 0, pins = 0;
};

// Runs every step on the loaded project; `name` is the project's name.
BACK_END_RUN run_back_end(LOADED_PROJECT& project, std::string const& name);
