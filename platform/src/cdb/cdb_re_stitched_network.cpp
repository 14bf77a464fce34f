#include "cdb/cdb_re_stitched_network.h"

#include <algorithm>
#include <climits>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "dsym/dsym.h"

namespace {

constexpr std::uint32_t FULL_ID_BIT = 0x80000000u;

struct ROUTED_TERM {
  CDB_ATOM_OTERM const* term;
  CDB_ATOM_ROUTING routing;
};

CDB_RE_STITCHED_NETWORK_NODE oterm_node(CDB_ATOM_OTERM const& term, std::uint32_t input_types) {
  return {term.get_atom()->get_id(), static_cast<std::uint32_t>(term.get_port_type()) + input_types,
          term.get_port_index()};
}

CDB_RE_STITCHED_NETWORK_NODE iterm_node(CDB_ATOM_ITERM const& term) {
  return {term.get_atom_id(), static_cast<std::uint32_t>(term.get_port_type()), term.get_port_index()};
}

// The sinks of a term are gathered first, each sink's atom asked of memory, and then
// turned into nodes: a sink's index needs its atom's type, and the atoms of one net lie
// anywhere, so they are fetched together rather than one after another.
void stitch_term(CDB_RE_STITCHED_NETWORK& network, ROUTED_TERM const& routed, std::uint32_t input_types,
                 std::vector<CDB_ATOM_ITERM const*>& sinks) {
  int last = network.append_root(oterm_node(*routed.term, input_types));
  for (std::uint32_t element : routed.routing) last = network.append_child(last, {element | FULL_ID_BIT, 0, 0});
  // One fan-out walk: stepping from a sink by itself finds its place in the list again.
  sinks.clear();
  for (CDB_ATOM_ITERM const* sink : routed.term->fanout(CDB_TRAVERSE::FLATTEN)) {
    __builtin_prefetch(sink->get_atom());
    sinks.push_back(sink);
  }
  for (CDB_ATOM_ITERM const* sink : sinks) network.append_child(last, iterm_node(*sink));
}

}  // namespace

CDB_RE_STITCHED_NETWORK* cdb_re_create_stitched_network(std::vector<KGL::FOREST<int, int>*> const&,
                                                        CDB_ATOM_NETLIST* netlist, U2B2_PORT_MAP_INTERFACE*) {
  auto* network = new CDB_RE_STITCHED_NETWORK();
  if (!netlist) return network;
  // The routed terms first, with room for their nodes (the raw fan-outs stand for the
  // flattened ones), so that the network is written once and never moved.
  std::vector<ROUTED_TERM> routed;
  std::size_t nodes = 0;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN))
    for (CDB_ATOM_OTERM* term : atom->oterms())
      if (CDB_ATOM_ROUTING const routing = term->get_routing()) {
        routed.push_back({term, routing});
        nodes += 1 + routing.size() + term->get_number_of_raw_fanouts();
      }
  network->reserve(static_cast<int>(std::min<std::size_t>(nodes, INT_MAX)));
  auto const input_types = static_cast<std::uint32_t>(dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
  std::vector<CDB_ATOM_ITERM const*> sinks;
  for (ROUTED_TERM const& term : routed) stitch_term(*network, term, input_types, sinks);
  return network;
}
