#include "cdb/cdb_re_stitched_network.h"

#include <algorithm>
#include <climits>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "dsym/dsym.h"
#include "mem/mem_large_allocator.h"

namespace {

constexpr std::uint32_t FULL_ID_BIT = 0x80000000u;

template <class T>
using LARGE_VECTOR = std::vector<T, MEM_LARGE_ALLOCATOR<T>>;

struct ROUTED_TERM {
  CDB_ATOM_OTERM const* term;
  CDB_ATOM_ROUTING routing;
};

// A routed term's sinks as the walk over the netlist's input terms finds them: written
// at `first` on in the order found, while that order is the order of the term's fan-out
// list of `count` raw fan-outs; `found` is BROKEN once it is not.
struct SINK_RUN {
  static constexpr std::uint32_t BROKEN = UINT32_MAX;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::uint32_t found = 0;
  std::uint32_t last_number = 0;  // of the input term found last
};

CDB_RE_STITCHED_NETWORK_NODE oterm_node(CDB_ATOM_OTERM const& term, std::uint32_t input_types) {
  return {term.get_atom()->get_id(), static_cast<std::uint32_t>(term.get_port_type()) + input_types,
          term.get_port_index()};
}

CDB_RE_STITCHED_NETWORK_NODE iterm_node(CDB_ATOM_ITERM const& term) {
  return {term.get_atom_id(), static_cast<std::uint32_t>(term.get_port_type()), term.get_port_index()};
}

// The routed terms of the netlist (flattened, in iteration order) and the runs of their
// sinks, by term id: a table over the span of the terms' ids, as a netlist's output
// terms are made together. A term's sinks go after the raw fan-outs of the terms before
// it, which bound the flattened ones.
class ROUTED_TERMS {
 public:
  explicit ROUTED_TERMS(CDB_ATOM_NETLIST& netlist) {
    for (CDB_ATOM_NODE* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN))
      for (CDB_ATOM_OTERM* term : atom->oterms())
        if (CDB_ATOM_ROUTING const routing = term->get_routing()) m_terms.push_back({term, routing});
    make_runs();
  }

  std::vector<ROUTED_TERM> const& terms() const { return m_terms; }
  std::size_t nodes() const { return m_nodes; }
  std::uint32_t raw_sinks() const { return m_raw_sinks; }
  // The place of the run of the term of that id (its count is 0 for a term without
  // routing); null outside the terms' span.
  SINK_RUN* run_of(std::uint32_t id) {
    return id >= m_first_id && id - m_first_id < m_runs.size() ? &m_runs[id - m_first_id] : nullptr;
  }
  SINK_RUN const& run_of(ROUTED_TERM const& routed) const { return m_runs[routed.term->get_id() - m_first_id]; }

 private:
  void make_runs() {
    if (m_terms.empty()) return;
    auto const [low, high] = std::minmax_element(m_terms.begin(), m_terms.end(), [](auto const& a, auto const& b) {
      return a.term->get_id() < b.term->get_id();
    });
    m_first_id = low->term->get_id();
    m_runs.resize(high->term->get_id() - m_first_id + 1);
    for (ROUTED_TERM const& routed : m_terms) {
      CDB_ATOM_OTERM const& term = *routed.term;
      std::uint32_t const fanouts = term.get_number_of_raw_fanouts();
      m_nodes += 1 + routed.routing.size() + fanouts;
      // Past the most nodes a network holds, the runs stay empty: the plain walk then
      // meets the network's limit.
      if (std::uint64_t{m_raw_sinks} + fanouts > INT_MAX) continue;
      SINK_RUN& run = m_runs[term.get_id() - m_first_id];
      run.first = m_raw_sinks;
      run.count = fanouts;
      m_raw_sinks += fanouts;
    }
  }

  std::vector<ROUTED_TERM> m_terms;
  LARGE_VECTOR<SINK_RUN> m_runs;  // by id from m_first_id
  std::uint32_t m_first_id = 0;
  std::uint32_t m_raw_sinks = 0;
  std::size_t m_nodes = 0;
};

// Whether the input term of that number continues the run in the order of its source's
// fan-out list: the one after the last found, or first the list's first, which keeps
// the number of the last, the one with no next.
bool continues_list(SINK_RUN const& run, std::uint32_t number) {
  std::uint32_t const before = CDB_ATOM_TERMS::link(number).prev;
  if (run.found == 0) return CDB_ATOM_TERMS::link(before).next == 0;
  return before == run.last_number;
}

// An input term driven from within the routed terms' span, on its way to its run.
struct SINK_ON_ITS_WAY {
  SINK_RUN* run;
  CDB_ATOM_ITERM const* iterm;
  CDB_ATOM_NODE const* atom;
  std::uint32_t number;
};

// Adds the input term to its run, or breaks the run.
void add_sink(SINK_ON_ITS_WAY const& sink, CDB_RE_STITCHED_NETWORK_NODE* sinks) {
  SINK_RUN& run = *sink.run;
  if (run.found >= run.count) return;
  CDB_ATOM_ITERM const& iterm = *sink.iterm;
  if (iterm.is_hidden() || iterm.is_on_hierarchy_boundary() || !continues_list(run, sink.number)) {
    run.found = SINK_RUN::BROKEN;
    return;
  }
  sinks[run.first + run.found++] = {iterm.get_atom_id(), static_cast<std::uint32_t>(iterm.get_port_type()),
                                    iterm.get_port_index(*sink.atom)};
  run.last_number = sink.number;
}

// Finds the sinks of every routed term in one walk over the netlist's input terms, in
// memory order, rather than one fan-out list after another through terms that lie
// anywhere. A run whose sinks come out of list order, or that meets a hidden or
// boundary input term (which the flattened walk skips or crosses), is left to that walk.
// The runs, which lie anywhere, are asked of memory a batch of input terms ahead.
void find_sinks(CDB_ATOM_NETLIST& netlist, ROUTED_TERMS& routed, LARGE_VECTOR<CDB_RE_STITCHED_NETWORK_NODE>& sinks) {
  static constexpr std::size_t BATCH = 64;
  std::vector<SINK_ON_ITS_WAY> batch;
  batch.reserve(BATCH);
  auto const add_batch = [&] {
    for (SINK_ON_ITS_WAY const& sink : batch) add_sink(sink, sinks.data());
    batch.clear();
  };
  for (CDB_ATOM_NODE* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
    for (std::uint32_t const number : atom->iterm_numbers()) {
      CDB_ATOM_ITERM const* iterm = CDB_ATOM_TERMS::iterm(number);
      SINK_RUN* run = iterm ? routed.run_of(iterm->get_source_id()) : nullptr;
      if (!run) continue;
      __builtin_prefetch(run);
      batch.push_back({run, iterm, atom, number});
    }
    if (batch.size() >= BATCH) add_batch();
  }
  add_batch();
}

// The run holds the term's whole flattened fan-out: every raw fan-out found in list order
// (the list then ends at the last found), and the term not hidden.
bool run_is_whole(CDB_ATOM_OTERM const& term, SINK_RUN const& run) {
  return run.found == term.get_number_of_raw_fanouts() && !term.is_hidden();
}

void stitch_term(CDB_RE_STITCHED_NETWORK& network, ROUTED_TERM const& routed, SINK_RUN const& run,
                 CDB_RE_STITCHED_NETWORK_NODE const* found_sinks, std::uint32_t input_types) {
  int last = network.append_root(oterm_node(*routed.term, input_types));
  for (std::uint32_t element : routed.routing) last = network.append_child(last, {element | FULL_ID_BIT, 0, 0});
  if (run_is_whole(*routed.term, run)) {
    for (std::uint32_t i = 0; i < run.found; ++i) network.append_child(last, found_sinks[run.first + i]);
    return;
  }
  for (CDB_ATOM_ITERM const* sink : routed.term->fanout(CDB_TRAVERSE::FLATTEN))
    network.append_child(last, iterm_node(*sink));
}

}  // namespace

CDB_RE_STITCHED_NETWORK* cdb_re_create_stitched_network(std::vector<KGL::FOREST<int, int>*> const&,
                                                        CDB_ATOM_NETLIST* netlist, U2B2_PORT_MAP_INTERFACE*) {
  auto* network = new CDB_RE_STITCHED_NETWORK();
  if (!netlist) return network;
  // The routed terms first, with room for their nodes (the raw fan-outs stand for the
  // flattened ones), so that the network is written once and never moved.
  ROUTED_TERMS routed(*netlist);
  LARGE_VECTOR<CDB_RE_STITCHED_NETWORK_NODE> sinks(routed.raw_sinks());
  find_sinks(*netlist, routed, sinks);
  network->reserve(static_cast<int>(std::min<std::size_t>(routed.nodes(), INT_MAX)));
  auto const input_types = static_cast<std::uint32_t>(dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
  for (ROUTED_TERM const& term : routed.terms())
    stitch_term(*network, term, routed.run_of(term), sinks.data(), input_types);
  return network;
}
