/*
 * Finds pairs of driver wire and sink wire that a single fabric edge joins, and records each pair
 * as a route. The work runs in three stages: a table of routable atoms indexed by id, a parallel
 * gathering stage that only reads the netlist and the routing graph, and a serial stage that
 * creates the routes. Each atom id owns one result slot, so the gathering tasks need no lock, and
 * reading the slots in id order keeps the order of creation independent of thread scheduling. The
 * routes go to the re-routing database when it is switched on, otherwise to the route forest in
 * m_network.
 */
#include "cut_simple_fcd_router_sys.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <sstream>
#include <utility>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb/cdb_re_routing.h"
#include "cdb_atom_netlist_sys.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_util_sys.h"
#include "cut_re_dumper_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_die_info.h"
#include "dev/vlrg_util.h"
#include "dmgr/dmgr_utility.h"
#include "gen/gen_debug_file.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression makes the call run during static initialisation and leaves a plain 0 to
// store.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

char const* const k_dump_switch = "cut_simple_fcd_router_dump_network";

// One connection found while gathering: the input term, the full id of its sink wire
// and the full id of the driver's wire whose qualifying fan-outs hold it.
struct FCD_CONNECTION {
  CDB_ATOM_ITERM const* iterm;
  std::uint32_t sink_wire;
  std::uint32_t source_wire;
};

using ATOM_TABLE = std::vector<CDB_ATOM_NODE const*>;
using RESULT_SLOTS = std::vector<std::vector<FCD_CONNECTION>>;
using WIRE_SET = KTL_HASH_SET_LITE<std::uint32_t>;
using FANOUT_CACHE = KTL_HASH_LITE<std::uint32_t, WIRE_SET>;

// Excluded wires and created routes use this masked index, while lookups in the routing graph take
// the full id, so the two forms must not be mixed.
int wire_index(std::uint32_t full_id) { return static_cast<int>(full_id & DYGR_ROUTE_INFO::WIRE_INDEX_MASK); }

// An atom the fitter does not place still counts when it is a marked register sitting at a LAB
// VLRG location. The location index is read only after the mark has been confirmed.
bool is_routable(CDB_ATOM_NODE const* atom, DYGR_PLACE_INFO const* place) {
  if (CUT_ATOM_UTIL::is_placeable_by_fitter(atom)) return true;
  return CUT_ATOM_UTIL::is_vlrg_marked_reg(atom) &&
         VLRG::UTIL::is_lab_vlrg(static_cast<unsigned>(atom->get_location_index()), place);
}

ATOM_TABLE routable_atoms(CDB_ATOM_NETLIST const& netlist, DYGR_PLACE_INFO const* place) {
  // The table is indexed by atom id, so it is sized from the id counter and not from the number of
  // atoms. Ids without a routable atom stay null and are skipped while gathering.
  ATOM_TABLE table(CDB_ATOM_NODE::s_next_id.load(std::memory_order_acquire), nullptr);
  for (CDB_ATOM_NODE const* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN))
    if (is_routable(atom, place)) table[atom->get_id()] = atom;
  return table;
}

// Gathers the connections of the drivers in one range of atom ids into their own
// result slots. Reads only; each call keeps its own fan-out cache.
class GATHERER {
 public:
  GATHERER(CUT_SIMPLE_FCD_ROUTER const& router, ATOM_TABLE const& atoms, DYGR_PLACE_INFO const* place,
           RESULT_SLOTS& results)
      : m_router(router), m_atoms(atoms), m_place(place), m_results(results) {}

  void operator()(tbb::blocked_range<std::size_t> const& range) const {
    // The cache lives for one range, so no two tasks share a map. The price is that two ranges
    // meeting the same source wire each compute its fan-outs.
    FANOUT_CACHE cache;
    for (std::size_t id = range.begin(); id != range.end(); ++id)
      if (CDB_ATOM_NODE const* atom = m_atoms[id]) gather_driver(*atom, cache, m_results[id]);
  }

 private:
  void gather_driver(CDB_ATOM_NODE const& atom, FANOUT_CACHE& cache, std::vector<FCD_CONNECTION>& out) const {
    for (CDB_ATOM_OTERM const* oterm : atom.coterms()) {
      if (!oterm->has_fanout(CDB_TRAVERSE::FLATTEN)) continue;
      std::vector<std::uint32_t> source_wires;
      m_router.m_get_source_wires(oterm, &source_wires);
      if (source_wires.empty()) continue;
      for (CDB_ATOM_ITERM const* iterm : oterm->fanout(CDB_TRAVERSE::FLATTEN))
        gather_sink(iterm, source_wires, cache, out);
    }
  }

  void gather_sink(CDB_ATOM_ITERM const* iterm, std::vector<std::uint32_t> const& source_wires,
                   FANOUT_CACHE& cache, std::vector<FCD_CONNECTION>& out) const {
    if (!is_routable(iterm->get_atom(), m_place)) return;
    // Presetting NO_WIRE lets a callback that leaves the value untouched count as having found no
    // sink wire.
    std::uint32_t sink_wire = CUT_SIMPLE_FCD_ROUTER::NO_WIRE;
    m_router.m_get_sink_wire(iterm, &sink_wire);
    if (sink_wire == CUT_SIMPLE_FCD_ROUTER::NO_WIRE) return;
    // The loop does not stop at the first hit: if two of the driver's wires both have a fabric
    // edge to the sink wire, the same input term yields two connections.
    for (std::uint32_t const source_wire : source_wires)
      if (qualifying_fanouts(source_wire, cache).exists(sink_wire))
        out.push_back(FCD_CONNECTION{iterm, sink_wire, source_wire});
  }

  WIRE_SET const& qualifying_fanouts(std::uint32_t source_wire, FANOUT_CACHE& cache) const {
    // A new key gets an empty set that is filled in place, so a wire without qualifying fan-outs
    // is remembered too and not examined again. The caller uses the returned reference at once,
    // before another lookup can add an entry.
    auto const [entry, inserted] = cache.try_emplace(source_wire);
    if (inserted) fill_qualifying_fanouts(source_wire, entry->second);
    return entry->second;
  }

  // The fan-outs of the wire whose edge lies in the fabric graph; none for an
  // excluded wire, whose routing element is then not looked up.
  void fill_qualifying_fanouts(std::uint32_t source_wire, WIRE_SET& fanouts) const {
    if (m_router.m_excluded_wires.exists(wire_index(source_wire))) return;
    DYGR_ROUTE_INFO const& route = *m_router.m_route_info;
    DYGR_ROUTE_ELEMENT_UDM_TG const element = route.get_route_element(source_wire);
    for (int k = 0; k < element.get_fanout_size(); ++k) {
      std::uint32_t const fanout = element.get_fanout_incl_purely_redundant_edges(k);
      if (route.get_top_level_graph_from_edge(source_wire, fanout, DEV_ELEMENT_INVALID) ==
          DYGR_TOP_LEVEL_GRAPH_FABRIC)
        fanouts.insert(fanout);
    }
  }

  CUT_SIMPLE_FCD_ROUTER const& m_router;
  ATOM_TABLE const& m_atoms;
  DYGR_PLACE_INFO const* m_place;
  RESULT_SLOTS& m_results;
};

DYGR_PLACE_INFO const* current_place_info() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) KINTERNAL_ERROR("device");
  DYGR_DIE_INFO const* die = device->get_die_info();
  if (!die) KINTERNAL_ERROR("die_info");
  DYGR_PLACE_INFO const* place = die->get_place_info();
  if (!place) KINTERNAL_ERROR("pi");
  return place;
}

// Under the INI switch, writes the routing database's debug dump to the file, or the
// route forest to "<network name>.fcd". A file that cannot be written is warned of and skipped.
void dump_when_asked(CUT_SIMPLE_FCD_ROUTER& router, char const* routing_file, char const* network_name) {
  if (!cfg_is_on(k_dump_switch)) return;
  if (!CDB_RE_ROUTING_INI::use_cdb_re_routing()) return router.dump_fcd_network(network_name);
  std::ostringstream out;
  router.m_chip_db->get_routing()->debug_dump(out, CDB_RE_ROUTING_VLRG_SKIP{});
  gen_write_debug_file(routing_file, out.view());
}

}  // namespace

void CUT_SIMPLE_FCD_ROUTER::work() {
  if (!m_chip_db) KINTERNAL_ERROR("m_chip_db");
  if (!m_route_info) KINTERNAL_ERROR("m_route_info");
  if (!m_network) KINTERNAL_ERROR("m_network");
  // This dump must come before any route is created, so that it can be compared with the one at
  // the end.
  dump_when_asked(*this, "cut_pre_fcd_router.rt", "pre_simple_fcd_router");
  CDB_ATOM_NETLIST const& netlist = *m_chip_db->get_atom_netlist();
  DYGR_PLACE_INFO const* place = current_place_info();
  ATOM_TABLE const atoms = routable_atoms(netlist, place);
  // There is one slot for each table entry, so an id valid in the table is valid here. The outer
  // vector must not be resized while tasks hold references into it.
  RESULT_SLOTS results(atoms.size());
  // A grain size of 1 allows splitting down to single ids when the load is uneven. TBB copies the
  // body object, but it holds just references and a pointer, so the copies write to the same
  // slots.
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, atoms.size(), 1), GATHERER(*this, atoms, place, results),
                    tbb::auto_partitioner());
  int created = 0;
  // Creation stays on one thread because each call changes the shared m_routing or m_network.
  for (std::vector<FCD_CONNECTION> const& slot : results)
    for (FCD_CONNECTION const& connection : slot) {
      create_fcd_connection(wire_index(connection.source_wire), wire_index(connection.sink_wire), connection.iterm);
      ++created;
    }
  if (msg_vdebug_is_enabled(2)) msg_vdebug_impl(2, "CUT_SIMPLE_FCD_ROUTER generated %d FCD connection", created);
  dump_when_asked(*this, "cut_post_fcd_router.rt", "cut_post_fcd_router");
}

void CUT_SIMPLE_FCD_ROUTER::create_fcd_connection(int source_wire, int sink_wire, CDB_ATOM_ITERM const* iterm) {
  if (CDB_RE_ROUTING_INI::use_cdb_re_routing()) {
    KASSERT(m_routing);
    CDB_RE_ROUTING_HANDLE& routing = *m_routing;
    auto const [source, is_new] = routing->insert_source(iterm->get_source(CDB_TRAVERSE::FLATTEN));
    if (is_new) routing.set_terminals_changed();
    routing.set_terminals_changed();
    int const sink = routing->insert_sink(source, iterm, false);
    routing.set_wires_changed();
    // Both wires are inserted against the same sink, the driver's wire first and the sink wire
    // second, so the two calls are not interchangeable.
    routing->insert_wire_as_parent(sink, source_wire);
    routing.set_wires_changed();
    routing->insert_wire_as_parent(sink, sink_wire);
    return;
  }
  // In the forest each connection appends its own root with one child, so a source wire with three
  // sinks is appended as three roots. The input term is not recorded in this mode.
  int const root = m_network->append_root(source_wire);
  m_network->append_child(root, sink_wire);
}

// The name is taken by value, so adding the suffix leaves the caller's string alone.
void CUT_SIMPLE_FCD_ROUTER::dump_fcd_network(std::string name) {
  if (!m_network) KINTERNAL_ERROR("m_network");
  name += ".fcd";
  cut_dump_re_network(name.c_str(), *m_network);
}
