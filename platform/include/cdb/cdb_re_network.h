#pragma once
// Dumps of route forests, the networks of routing-element indices that routers build
// without the routing database.
#include <iosfwd>
#include <string>

#include "kgl_forest_detail_sys.h"

// One line a node, each tree depth first from its root in root order, a child
// indented two blanks below its parent: the node's data (a routing-element index).
void cdb_re_dump_network(std::ostream& out, KGL::FOREST<int, int> const& network);
// The same into the file of that name (created or truncated); false, with the
// reason, when the file cannot be written.
bool cdb_re_dump_network(std::string const& file_name, KGL::FOREST<int, int> const& network,
                         std::string* error = nullptr);
