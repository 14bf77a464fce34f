#include "cdb/cdb_re_stitched_network.h"

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "dsym/dsym.h"

namespace {

constexpr std::uint32_t FULL_ID_BIT = 0x80000000u;

CDB_RE_STITCHED_NETWORK_NODE oterm_node(CDB_ATOM_OTERM const& term) {
  auto const input_types = static_cast<std::uint32_t>(dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
  return {term.get_atom()->get_id(), static_cast<std::uint32_t>(term.get_port_type()) + input_types,
          term.get_port_index()};
}

CDB_RE_STITCHED_NETWORK_NODE iterm_node(CDB_ATOM_ITERM const& term) {
  return {term.get_atom_id(), static_cast<std::uint32_t>(term.get_port_type()), term.get_port_index()};
}

void stitch_term(CDB_RE_STITCHED_NETWORK& network, CDB_ATOM_OTERM const& term, CDB_ATOM_ROUTING const& routing) {
  int last = network.append_root(oterm_node(term));
  for (std::uint32_t element : routing) last = network.append_child(last, {element | FULL_ID_BIT, 0, 0});
  // One fan-out walk: stepping from a sink by itself finds its place in the list again.
  for (CDB_ATOM_ITERM const* sink : term.fanout(CDB_TRAVERSE::FLATTEN)) network.append_child(last, iterm_node(*sink));
}

}  // namespace

CDB_RE_STITCHED_NETWORK* cdb_re_create_stitched_network(std::vector<KGL::FOREST<int, int>*> const&,
                                                        CDB_ATOM_NETLIST* netlist, U2B2_PORT_MAP_INTERFACE*) {
  auto* network = new CDB_RE_STITCHED_NETWORK();
  if (!netlist) return network;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN))
    for (CDB_ATOM_OTERM* term : atom->oterms())
      if (CDB_ATOM_ROUTING const routing = term->get_routing()) stitch_term(*network, *term, routing);
  return network;
}
