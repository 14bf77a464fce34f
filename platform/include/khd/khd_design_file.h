#pragma once
// The compiled design of a project revision on disk, under <project directory>/db/:
//
//   <rev>.db_info            the database version that wrote it (DBM_INFO)
//   <rev>.snapshots          the revision's snapshots, one name a line, oldest first
//   <rev>.<snapshot>.kdb     one snapshot of the top partition
//
// A snapshot file is text, one JSON object a line, in this order:
//
//   {"format": "korvane design", "version": 1, "snapshot": "final"}
//   {"namespace": "top", "compile_status": [1, 4]}
//   {"assignment": "FAMILY", "value": "Wyvrel"}                 (any number)
//   {"source_file": "MIF", "name": "ram.mif", "directory": ""}   (any number)
//   {"chip": "WYV-A5-F484-C6", "part": "...", "user_family": "Wyvrel", "base_family": "Wyvrel"}
//   {"netlist": "top", "atoms": 3, "iterms": 5, "oterms": 3, "names": 4}
//   {"atom": 1, "type": "wyvrel_lcell_comb", "name": "a|b", ...}  (one per atom)
//   {"constraints": 0, "list": [...]}  (one per netlist with constraints; see
//                                       src/khd/khd_design_constraints.h)
//   {"end": 3}
//
// Atoms are numbered 1, 2 ... in the order written: the top netlist's atoms in list
// order, each black box followed at once by the atoms of its child netlist. Terms
// are listed in slot order as [port type, index] or [port type, index, {attributes}];
// an output term's "fanout" lists the input terms it drives, in their stored order,
// as [atom, port type, index]. Writing the same design always gives the same bytes,
// so a file read and written again is unchanged. A source file's directory is
// written relative to the project directory when it lies inside it.
//
// Atom members, each left out when it holds nothing: "in_box" (the black box whose
// child netlist holds the atom), "box_input"/"box_output" (the box term a port atom
// stands for), "name", "child", "flags", "hidden", "locked", "bits", "location",
// "params" (by parameter name; empty values are not written), "in", "out".
//
// A reader that meets bad input answers false with "<file>:<line>: reason" (with
// the column for malformed JSON) and builds nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "khd/khd_design.h"
#include "khd/khd_file_io.h"

class KHD_FILE_BUFFER;

inline constexpr int KHD_DESIGN_FILE_VERSION = 1;

std::string khd_db_directory(std::string const& project_directory);
std::string khd_snapshot_list_path(std::string const& project_directory, std::string const& revision);
std::string khd_design_file_path(std::string const& project_directory, std::string const& revision,
                                 KHD_SNAPSHOT snapshot);

// The snapshot list. Blank lines and lines starting with '#' are comments.
bool khd_read_snapshot_list(std::string const& path, std::vector<KHD_SNAPSHOT>& snapshots,
                            std::string* error);
bool khd_write_snapshot_list(std::string const& path, std::vector<KHD_SNAPSHOT> const& snapshots,
                             std::string* error);
// Writes the revision's version file for the current database version.
bool khd_write_version_file(std::string const& project_directory, std::string const& revision,
                            std::string* error);

// Where the text of a design goes while it is written.
class KHD_TEXT_SINK {
 public:
  virtual ~KHD_TEXT_SINK() = default;
  virtual void append(std::string_view text) = 0;
};

// A sink that appends to a string.
class KHD_STRING_SINK final : public KHD_TEXT_SINK {
 public:
  explicit KHD_STRING_SINK(std::string& text) : m_text(text) {}
  void append(std::string_view text) override { m_text.append(text); }

 private:
  std::string& m_text;
};

// A sink that streams to a file being written.
class KHD_FILE_SINK final : public KHD_TEXT_SINK {
 public:
  explicit KHD_FILE_SINK(KHD_ATOMIC_FILE& file) : m_file(file) {}
  void append(std::string_view text) override { m_file.append(text); }

 private:
  KHD_ATOMIC_FILE& m_file;
};

// Writes the state as a snapshot file's text. False, with the reason, for a state
// that cannot be written (a text that is not UTF-8).
bool khd_format_design(KHD_PARTITION_STATE const& state, std::string const& project_directory,
                       KHD_TEXT_SINK& sink, std::string* error);
// Writes the state's snapshot file atomically.
bool khd_write_design_file(std::string const& path, KHD_PARTITION_STATE const& state,
                           std::string const& project_directory, std::string* error);
// Reads a snapshot file's text (`file_name` names it in errors); null, with the
// reason, for bad input. A line or value memory cannot hold is refused so too, and
// `short_of_memory`, when given, then names what memory was short for (else empty).
std::unique_ptr<KHD_PARTITION_STATE> khd_parse_design(KHD_FILE_BUFFER const& text, std::string const& file_name,
                                                      std::string const& project_directory,
                                                      KHD_LOAD_SETTINGS const& settings,
                                                      std::string* error, std::string* short_of_memory = nullptr);
std::unique_ptr<KHD_PARTITION_STATE> khd_read_design_file(std::string const& path,
                                                          std::string const& project_directory,
                                                          KHD_LOAD_SETTINGS const& settings,
                                                          std::string* error, std::string* short_of_memory = nullptr);

// Saves the state as its snapshot (get_snapshot()) of the revision: the snapshot
// file, the snapshot list (the snapshot added as the latest when new) and, with
// `write_version`, the version file, each atomically, in that order. Also for tools
// and tests that make designs.
bool khd_save_compiled_design(std::string const& project_directory, std::string const& revision,
                              KHD_PARTITION_STATE const& state, bool write_version, std::string* error);
