#pragma once
// JSON netlist subgraphs: chosen atoms of a netlist with their direct neighbours, the
// connections among them and, per atom, its basic type, parameters, names, unconnected
// outputs and placement, as one JSON object.
//
// The operations catch nothing: exceptions of the JSON layer and of the standard
// library reach the caller.
#include <unordered_set>

#include "cdb/cdb_traverse.h"
#include "cut_export_sys.h"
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
};
