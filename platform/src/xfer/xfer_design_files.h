#pragma once
// Helpers of the design jobs: compiled designs and export files on disk.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "khd/khd_design.h"
#include "khd/khd_file_io.h"
#include "xfer/xfer_design_transfer.h"

// The revision's latest snapshot, read from disk.
std::unique_ptr<KHD_PARTITION_STATE> xfer_read_latest_design(XFER_PROJECT const& project, std::string* error);
// Saves the state as its snapshot of the revision, with the current version file.
bool xfer_save_design(XFER_PROJECT const& project, KHD_PARTITION_STATE const& state, std::string* error);

// An export file read whole: its header and the design text after it.
struct XFER_EXPORT_FILE {
  KHD_FILE_BUFFER buffer;
  nlohmann::json header;
  std::string_view design;  // inside the buffer, so padded for the reader
};
// Reads the file and checks its header's "format" and "version".
bool xfer_read_export_file(std::string const& path, char const* format, XFER_EXPORT_FILE& file, std::string* error);
// Writes the header line and the state's text in the design file format atomically,
// streamed to the file as it is made.
bool xfer_write_export_file(std::string const& path, nlohmann::ordered_json const& header,
                            KHD_PARTITION_STATE const& state, std::string const& project_directory,
                            std::string* error);
// The design text of an export file as a state.
std::unique_ptr<KHD_PARTITION_STATE> xfer_parse_export_design(XFER_EXPORT_FILE const& file, std::string const& path,
                                                              std::string const& project_directory,
                                                              std::string* error);

// Visits every atom of the netlist, hidden ones too, in the design file's order: each
// black box followed by the atoms of its child netlist. The visit changes no list.
template <class VISIT>
void xfer_for_each_atom(CDB_ATOM_NETLIST const& netlist, VISIT&& visit) {
  for (CDB_ATOM_NODE* atom = netlist.get_first_atom(); atom; atom = atom->get_next_in_netlist()) {
    visit(*atom);
    if (atom->is_blackbox())
      if (CDB_ATOM_NETLIST* child = atom->as_blackbox()->get_child_netlist()) xfer_for_each_atom(*child, visit);
  }
}
