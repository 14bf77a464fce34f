#pragma once
// The stitched routing network: the routing of a netlist's output terms joined with
// the terms they drive, one tree per routed output term.
#include <cstdint>
#include <vector>

#include "cdb/cdb_atom_bulk_link.h"
#include "kgl_forest_detail_sys.h"

class CDB_ATOM_NETLIST;
class U2B2_PORT_MAP_INTERFACE;

// A node of the stitched network. For an atom term: the key is the atom's id, the
// port code its input port type, or for an output term its output port type plus the
// number of input port types (dsym_get_max_enum<DB_INPUT_PORT_TYPE>()), and the index
// the term's index. For a routing element: the key is the element's full id (bit 31
// set), code and index 0.
struct CDB_RE_STITCHED_NETWORK_NODE {
  std::uint32_t key = 0;
  std::uint32_t port_code = 0;
  std::uint32_t index = 0;
  friend bool operator==(CDB_RE_STITCHED_NETWORK_NODE const&, CDB_RE_STITCHED_NETWORK_NODE const&) = default;
};

using CDB_RE_STITCHED_NETWORK = KGL::FOREST<int, CDB_RE_STITCHED_NETWORK_NODE>;

// A new network (the caller owns it): for each output term of the netlist's atoms
// (flattened, in iteration order) that has routing, a root for the term, its routing
// elements below it as a chain in route order, and below the last element (or the
// root, for an empty routing) one node per input term it drives (flattened fan-outs in
// order). The routing-element networks and the port map are accepted for the callers'
// sake: the terms' routing already holds the elements those networks join.
CDB_RE_STITCHED_NETWORK* cdb_re_create_stitched_network(std::vector<KGL::FOREST<int, int>*> const& networks,
                                                        CDB_ATOM_NETLIST* netlist,
                                                        U2B2_PORT_MAP_INTERFACE* port_map_interface);
// The same, each pass (listing the routed terms, finding their sinks, writing their
// trees) run on the ranges `parallel` hands out.
CDB_RE_STITCHED_NETWORK* cdb_re_create_stitched_network(std::vector<KGL::FOREST<int, int>*> const& networks,
                                                        CDB_ATOM_NETLIST* netlist,
                                                        U2B2_PORT_MAP_INTERFACE* port_map_interface,
                                                        CDB_PARALLEL_RANGES const& parallel);
