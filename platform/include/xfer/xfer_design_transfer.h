#pragma once
// The jobs of the internal design scripts, on the project format of the design
// database: design and block export files and their import, conversion to the
// current database version, metadata, pin back-annotation and register placement.
//
// A project is named "<dir>/<name>" (".kpf" may follow); its project file must
// exist. A revision that is not given is the project's first listed one; a given
// one must be listed. Each job answers success, or false with the reason in
// `error`, and then leaves every file as it was.
//
// Export files are text: one JSON header line, then the design text of the design
// database's snapshot format.
//   design: {"format": "korvane design export", "version": 1, "revision": "top",
//            "settings": "<the revision's settings file>"}
//   block:  {"format": "korvane block export", "version": 1, "block": "u|core",
//            "revision": "top", "exclude_subblocks": false, "in_box": "u",
//            "subblocks": [[sub-block, its box in the file], ...],
//            "boundary": [[driver atom, output port, index, sink atom, input port, index], ...]}
// A block is the atoms, at any depth, named the instance or below it, with all that
// their black boxes hold; with exclude_subblocks, the boxes among them other than the
// block's own (its sub-blocks) are left out with what they hold. Its file holds those
// atoms with the compiled settings and source files, "in_box" the black box whose
// child netlist holds them (left out for the top netlist), "subblocks" the box of the
// file that holds each sub-block left out (left out when that is the holding netlist
// or none is left out), and the boundary every connection between the block's atoms
// and the rest (sub-blocks left out included) by the atoms' names, so that importing it
// into a revision that holds the rest of the design connects it again. A block of no
// atom, one whose atoms lie in several netlists, one that is a box's port atom without
// its box and one with a connection across its boundary to an atom without a name are
// refused at the export.
#include <string>
#include <utility>
#include <vector>

struct XFER_PROJECT {
  std::string directory;
  std::string name;
  std::string revision;
};

bool xfer_resolve_project(std::string const& project, std::string const& revision, XFER_PROJECT& out,
                          std::string* error);

// <project directory>/<revision>.kexp, and <project directory>/<block>.kblk with the
// block's name escaped as fio_file_name_text_of does, so two blocks never share a file
// and no block's file leaves the project directory. The import's file is the export's,
// else, when that is missing, the one an earlier export named with each '|' made '_'.
std::string xfer_default_design_export_file(XFER_PROJECT const& project);
bool xfer_default_block_export_file(XFER_PROJECT const& project, std::string const& block, std::string& file,
                                    std::string* error);
bool xfer_default_block_import_file(XFER_PROJECT const& project, std::string const& block, std::string& file,
                                    std::string* error);

struct XFER_BLOCK_OPTIONS {
  bool exclude_subblocks = false;  // leave out the black boxes inside the block (sub-blocks)
  // Name the block's atoms, their named outputs and every other name below the block
  // that they carry (child netlists, slice information, parameter texts, flagged names)
  // "<block>|n<k>", one new name for each old one, and drop instance settings.
  bool obfuscate_names = false;
};

// Each answers the file it wrote or read in `file` when that was empty.
bool xfer_export_design(std::string const& project, std::string const& revision, std::string& file,
                        std::string* error);
// Into the revision given, else the one the file holds: its compiled design and
// settings file. Read-only settings (acf_are_read_only_settings) refuse the import
// before anything is written, and set `read_only`.
bool xfer_import_design(std::string const& project, std::string const& revision, std::string& file,
                        std::string* error, bool* read_only = nullptr);
// Whether the revision's design export file can be imported into the project: the
// default export file of the revision exists, reads as a design export of the
// current version holding that revision's design, and its device and family fit
// the revision's settings (where they name a device other than AUTO, or a family).
bool xfer_check_design_import(std::string const& project, std::string const& revision, std::string* error);
bool xfer_export_block(std::string const& project, std::string const& revision, std::string const& block,
                       XFER_BLOCK_OPTIONS const& options, std::string& file, std::string* error);
// Replaces the block's atoms in the revision's design by the file's (keeping the
// sub-blocks the file leaves out, each put back in its box) and connects them as its
// boundary list says. A file of no atom is refused.
bool xfer_import_block(std::string const& project, std::string const& revision, std::string const& block,
                       std::string& file, std::string* error);

// Rewrites the revision's design in the current database version; `converted`
// tells whether it was in another one.
bool xfer_convert_design(std::string const& project, std::string const& revision, bool& converted,
                         std::string* error);
// Facts of the revision and its compiled design, as (key, value) pairs in a fixed order.
bool xfer_design_metadata(std::string const& project, std::string const& revision,
                          std::vector<std::pair<std::string, std::string>>& facts, std::string* error);
// Writes the pin locations, device and family of the compiled design into the
// revision's settings and saves them. `left_out` receives each pin whose location names
// no ball of the package (a pad beyond it, or a pin placed elsewhere than at a pad).
bool xfer_back_annotate_pins(std::string const& project, std::string const& revision,
                             std::vector<std::string>& left_out, std::string* error, bool* read_only = nullptr);
// Places each unplaced register whose data input a placed logic cell drives at that
// cell's site, and saves the design; `placed` counts them.
bool xfer_place_registers(std::string const& project, std::string const& revision, unsigned& placed,
                          std::string* error);
