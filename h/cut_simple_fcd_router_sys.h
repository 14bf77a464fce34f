#pragma once
// The simple connection router: creates the connections of an atom netlist that take
// a single hop in the device routing graph, in the routing database or in a route
// forest. Drivers are examined in parallel, one loop index per atom id; connections
// are then created on the calling thread in driver-id order, so the outcome does not
// depend on scheduling.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cut_export_sys.h"
#include "kgl_forest_detail_sys.h"
#include "ktl_hash_lite_sys.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;
class CDB_CHIP_DB_ENTRY;
class CDB_RE_ROUTING_HANDLE;
class DYGR_ROUTE_INFO;

class CUT_EXPORT CUT_SIMPLE_FCD_ROUTER {
 public:
  // Appends the full ids of the wires the output term can drive from; none means the
  // output term gets no connection.
  using SOURCE_WIRES_FN = std::function<void(CDB_ATOM_OTERM const*, std::vector<std::uint32_t>*)>;
  // Writes the full id of the wire feeding the input term; leaving NO_WIRE means none.
  using SINK_WIRE_FN = std::function<void(CDB_ATOM_ITERM const*, std::uint32_t*)>;
  static constexpr std::uint32_t NO_WIRE = 0xFFFFFFFF;

  // Gathers and creates every connection. Requires m_chip_db, m_route_info and
  // m_network (internal errors naming them), a current device with its die, both
  // callables, and m_routing while the routing database is in use. The callables run
  // on several threads at once.
  void work();
  // One connection from two wire indices: in the routing database, the input term's
  // source, its sink and both wires; else a new two-node tree at the end of the forest.
  void create_fcd_connection(int source_wire, int sink_wire, CDB_ATOM_ITERM const* iterm);
  // Writes m_network to "<name>.fcd".
  void dump_fcd_network(std::string name);

  CDB_CHIP_DB_ENTRY* m_chip_db = nullptr;
  DYGR_ROUTE_INFO const* m_route_info = nullptr;
  KGL::FOREST<int, int>* m_network = nullptr;
  SOURCE_WIRES_FN m_get_source_wires;
  SINK_WIRE_FN m_get_sink_wire;
  // Wire indices (low 31 bits) whose fan-outs never yield a connection.
  KTL_HASH_SET_LITE<int> m_excluded_wires;
  CDB_RE_ROUTING_HANDLE* m_routing = nullptr;
};
