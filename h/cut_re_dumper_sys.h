#pragma once
// Dumps of routing-element networks, the route forests that routers build without
// the routing database.
#include <iosfwd>

#include "cut_export_sys.h"
#include "kgl_forest_detail_sys.h"

// Writes the network to the file of that name (created or truncated). A null name is
// the standard library's logic error, raised before anything is written.
CUT_EXPORT void cut_dump_re_network(char const* file_name, KGL::FOREST<int, int> const& network);
// Writes the network to the stream.
CUT_EXPORT void cut_dump_re_network(std::ostream& out, KGL::FOREST<int, int> const& network);
