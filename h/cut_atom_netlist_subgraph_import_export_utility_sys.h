#pragma once
// JSON netlist subgraphs: chosen atoms of a netlist with their direct neighbours, the
// connections among them and, per atom, its basic type, parameters, names, unconnected
// terms, side annotations, a2c data and placement, as one JSON object; and the readers
// that put a node's side annotations and a2c data back on an atom.
//
// The operations catch nothing: exceptions of the JSON layer and of the standard
// library reach the caller.
#include <string>
#include <unordered_set>
#include <vector>

#include <gsl/span>

#include "cdb/cdb_traverse.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "json/json_elements.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;

class CUT_EXPORT CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT {
 public:
  CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT() = delete;

  // The subgraph of the core atoms (the ids of both sets) and their neighbours: the
  // atoms that drive a fan-in atom and the atoms a fan-out atom drives. Connections
  // are those leaving a fan-out atom or entering a fan-in atom. Ids naming no atom add
  // nothing.
  static json::Object filter_and_export_subgraph(std::unordered_set<int> const& fanin_ids,
                                                 std::unordered_set<int> const& fanout_ids,
                                                 CDB_ATOM_NETLIST* netlist, CDB_TRAVERSE traverse);

  // Adds one member per parameter datum of the atom, keyed by its kind's tag, a blank
  // and the parameter's name: a pure dynamic atom's definition parameters first, then
  // its store data; a key already present keeps its place and takes the new text. The
  // traversal is accepted for callers; every datum is written as stored.
  static void annotate_cga_data_on_node(CDB_ATOM_NODE const* atom, json::Object& node, CDB_TRAVERSE traverse);

  // The named atoms alone: each connection between a core atom and an atom the plain
  // export would add as its neighbour becomes a dangling term of the core atom, named
  // "CUT_GENERATED_NAME_<n>" with n counting such connections in ascending edge id.
  static json::Object filter_and_export_subgraph_with_minimal_closure(std::unordered_set<int> const& fanin_ids,
                                                                      std::unordered_set<int> const& fanout_ids,
                                                                      CDB_ATOM_NETLIST* netlist,
                                                                      CDB_TRAVERSE traverse);
  // The listed atoms (null entries are skipped) and the clock buffers that drive them,
  // each listed atom marked with its position in its group ("metadata sublocation") and
  // its group's ("metadata group"); an atom listed twice keeps its first place.
  static json::Object filter_and_export_subgraph_with_implied_groups(std::vector<std::vector<CDB_ATOM_NODE*>> groups,
                                                                     CDB_ATOM_NETLIST* netlist,
                                                                     CDB_TRAVERSE traverse);
  // The same for one list, without "metadata group".
  static json::Object filter_and_export_subgraph_with_implied_sublocations(gsl::span<CDB_ATOM_NODE const*> atoms,
                                                                           CDB_ATOM_NETLIST* netlist,
                                                                           CDB_TRAVERSE traverse);

  // Connection properties of the atom's input terms: "metadata is_vcc", "metadata
  // is_gnd", "metadata is_inverted", "metadata is_global" (lists of port identifiers,
  // sorted) and "metadata global_type" (the global types' names in the same order);
  // each only when not empty.
  static void annotate_connection_property_data_on_node(CDB_ATOM_NODE const* atom, json::Object& node);
  // Ties, inversions and global types of those keys applied to the atom's input terms,
  // made when missing.
  static void load_connection_property_data_on_node(json::Object const& node, CDB_ATOM_NODE* atom);
  // "cdb_atom_bits": the atom's set bits by name, each true; none when no bit is set.
  static void write_atom_bit_data_on_node(CDB_ATOM_NODE const* atom, json::Object& node);
  // Sets each bit the atom allows that "cdb_atom_bits" names as true; clears none.
  static void load_atom_bit_data_on_node(json::Object const& node, CDB_ATOM_NODE* atom);

  // The atom's share of the a2c store: "metadata a2c" (its metadata), "metadata
  // a2c_mapping" (the symbols mapped to its terms, one member per port) and "metadata
  // a2c logs" (the logger's symbol for each of those symbols); nothing without a store.
  static void write_a2c_data_on_node(CDB_ATOM_NODE const* atom, json::Object& node);
  // Replaces the atom's metadata under each key of "metadata a2c" and the mappings of
  // index 0 of each port of "metadata a2c_mapping"; "metadata a2c logs" is not read.
  static void load_a2c_data_on_node(json::Object const& node, CDB_ATOM_NODE* atom);

  // One file per group of atom ids of the INI value "atom_netlist_subgraph_dump_atom_ids"
  // (groups split at '|', ids at ',', each a decimal number, blanks and a '+' before it
  // allowed): the export of the group on both sides within the netlist, written by the
  // JSON writer to the path (one group) or to "<path>.<i>" for group i; a file that does
  // not open is passed over. A piece that is no id is warned of, naming the value and
  // the piece, and no file is written.
  static void dump_subgraph(CDB_ATOM_NETLIST* netlist, std::string const& path);
  // The number after "_N" of the first "_X<digits>_Y<digits>_N<digits>" in a location
  // name ("LAB_X10_Y22_N3" gives 3); a name without one is refused with json::Exception.
  static int get_subloc_from_string(std::string const& location);

  // Sets the atom's parameters from the parameter members of the node ("<tag> <name>":
  // text); every other member is passed over. A parameter name the atom's type has
  // not gets one debug line per process. A text the writer would not give (an
  // enumeration text that names no value, a bool other than "True" or "False", a time
  // that does not read, a LUT mask without its number of inputs) is refused with
  // json::Exception naming the node and the member; a number that does not read throws
  // the standard library's exception.
  static void load_annotated_cga_data_on_node(json::Object const& node, CDB_ATOM_NODE* atom);

  // The netlist of the subgraph file: its atoms, connections and what their nodes
  // carry, with the family's atoms; the family the file names
  // (get_family_enum_from_metadata) does as well as the one it was made for. The caller
  // sets up first what a loaded design leaves set: a current namespace
  // (hdb_set_current_namespace), in which the atoms are named, the parameter store that
  // takes their parameters (cga_current_interface), and, for the atoms to be placed, the
  // current device of the file's part (DMGR_UTILITY). The file is read whole; one that cannot be read,
  // or is no regular file, throws json::Exception "cannot open <path>"; content the
  // readers cannot take (a member of another kind, an atom type of another family,
  // more terms than an atom holds ...) throws json::Exception naming what is wrong, or
  // the standard library's exception of a number that does not read. The caller owns
  // the netlist.
  static CDB_ATOM_NETLIST* read_subgraph_for_test(std::string const& path, DEV_FAMILY_ENUM family);
  // The same from a parsed subgraph; its atoms are made in `netlist`, or in a new
  // netlist when null.
  static CDB_ATOM_NETLIST* import_subgraph_for_test(json::Object const& root, DEV_FAMILY_ENUM family,
                                                    CDB_ATOM_NETLIST* netlist);
  // The part of "metadata part" (DEV_PART_INVALID without it), the family of "metadata
  // family" (0 without it): each named by its debug name, as the export writes it, or
  // by a catalogue name.
  static DEV_PART_ENUM get_part_enum_from_metadata(json::Object const& root);
  static DEV_FAMILY_ENUM get_family_enum_from_metadata(json::Object const& root);
};
