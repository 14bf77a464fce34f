#pragma once
// The netlists' constraint sets in the design file: one "constraints" record per
// netlist that has constraints, after the atoms, naming the netlist by the file id of
// its black box (0 for the top netlist). A file without constraints has no such
// record, so older files read and write as before.
//
// {"constraints": 0, "list": [{"type": [namespace, text], "label": t, "number": n,
//   "params": [[name], [name, "string"|"int"|"double"|"bool", value]...],
//   "targets": [[group, [["atom", file id, original] | ["iterm"|"oterm", file id, port,
//   index, original] | ["clock", name, original]...]]...],
//   "sources": [[group, [["node"|"iport"|"oport"|"clock", name, original]...]]...]}...]}
// Members without content are left out. Constraints read back in order, so their ids
// are those they were written with.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <simdjson.h>

#include "cdb/cdb_atom_netlist.h"
#include "khd_json_count.h"
#include "khd_json_text.h"

namespace khd_format {

using ATOM_FILE_ID = std::function<std::uint32_t(CDB_ATOM_NODE const*)>;

// Writes the record of each netlist with constraints: the top netlist's, then those of
// the child netlists of `atoms` (the atoms in file order), each followed by `end_line`.
// A target outside the written atoms fails with the reason in `error`.
bool write_constraint_records(JSON_TEXT& json, CDB_ATOM_NETLIST const& top,
                              std::vector<CDB_ATOM_NODE const*> const& atoms, ATOM_FILE_ID const& file_id,
                              std::function<void()> const& end_line, std::string& error);

// Reads one record into the constraint set of its netlist; `atoms` are the atoms by file
// id (entry 0 unused). False with the reason in `error` for a record that does not read.
bool read_constraint_record(simdjson::dom::object record, CDB_ATOM_NETLIST* top,
                            std::vector<CDB_ATOM_NODE*> const& atoms, std::string& error);

}  // namespace khd_format
