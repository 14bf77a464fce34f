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
  CDB_ATOM_ITERM const* list_head = nullptr;  // the first of the term's fan-out list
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
  // The atoms' terms are read in blocks of atoms on the ranges `parallel` hands out.
  ROUTED_TERMS(CDB_ATOM_NETLIST& netlist, CDB_PARALLEL_RANGES const& parallel) {
    static constexpr std::size_t BLOCK = 1024;
    std::vector<CDB_ATOM_NODE*> atoms;
    atoms.reserve(netlist.size());
    for (CDB_ATOM_NODE* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) atoms.push_back(atom);
    std::vector<std::vector<ROUTED_TERM>> blocks((atoms.size() + BLOCK - 1) / BLOCK);
    parallel(blocks.size(), [&](std::size_t first, std::size_t last) {
      for (std::size_t b = first; b < last; ++b)
        for (std::size_t a = b * BLOCK; a < std::min(atoms.size(), (b + 1) * BLOCK); ++a)
          for (CDB_ATOM_OTERM* term : atoms[a]->oterms())
            if (CDB_ATOM_ROUTING const routing = term->get_routing()) blocks[b].push_back({term, routing});
    });
    std::size_t count = 0;
    for (std::vector<ROUTED_TERM> const& block : blocks) count += block.size();
    m_terms.reserve(count);
    for (std::vector<ROUTED_TERM> const& block : blocks) m_terms.insert(m_terms.end(), block.begin(), block.end());
    make_runs();
  }

  std::vector<ROUTED_TERM> const& terms() const { return m_terms; }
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
      // Past the most nodes a network holds, the runs stay empty: the plain walk then
      // meets the network's limit.
      if (std::uint64_t{m_raw_sinks} + fanouts > INT_MAX) continue;
      SINK_RUN& run = m_runs[term.get_id() - m_first_id];
      run.list_head = term.get_first_raw_fanout();
      run.first = m_raw_sinks;
      run.count = fanouts;
      m_raw_sinks += fanouts;
    }
  }

  std::vector<ROUTED_TERM> m_terms;
  LARGE_VECTOR<SINK_RUN> m_runs;  // by id from m_first_id
  std::uint32_t m_first_id = 0;
  std::uint32_t m_raw_sinks = 0;
};

// Whether the input term continues the run in the order of its source's fan-out list:
// first the list's first, then the one after the last found.
bool continues_list(SINK_RUN const& run, CDB_ATOM_ITERM const& iterm, std::uint32_t number) {
  if (run.found == 0) return &iterm == run.list_head;
  return CDB_ATOM_TERMS::link(number).prev == run.last_number;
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
  if (iterm.is_hidden() || iterm.is_on_hierarchy_boundary() || !continues_list(run, iterm, sink.number)) {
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
void find_sinks(CDB_ATOM_NETLIST& netlist, ROUTED_TERMS& routed, CDB_RE_STITCHED_NETWORK_NODE* sinks) {
  static constexpr std::size_t BATCH = 64;
  std::vector<SINK_ON_ITS_WAY> batch;
  batch.reserve(BATCH);
  auto const add_batch = [&] {
    for (SINK_ON_ITS_WAY const& sink : batch) add_sink(sink, sinks);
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

// Where each routed term's tree lies in the network: its root's id, then its elements,
// then its sinks. The sinks of a term whose run is not whole come from the flattened
// walk, gathered here.
class LAYOUT {
 public:
  LAYOUT(ROUTED_TERMS const& routed, CDB_RE_STITCHED_NETWORK_NODE const* found_sinks) : m_found_sinks(found_sinks) {
    std::vector<ROUTED_TERM> const& terms = routed.terms();
    m_roots.reserve(terms.size() + 1);
    std::uint64_t next = 0;
    for (ROUTED_TERM const& term : terms) {
      m_roots.push_back(next);
      SINK_RUN const& run = routed.run_of(term);
      std::uint64_t sinks = run.found;
      if (!run_is_whole(*term.term, run)) {
        m_walked.emplace_back(m_roots.size() - 1, m_walked_sinks.size());
        for (CDB_ATOM_ITERM const* sink : term.term->fanout(CDB_TRAVERSE::FLATTEN))
          m_walked_sinks.push_back(iterm_node(*sink));
        sinks = m_walked_sinks.size() - m_walked.back().second;
      }
      next += 1 + term.routing.size() + sinks;
    }
    m_roots.push_back(next);
  }

  std::uint64_t nodes() const { return m_roots.back(); }
  int root(std::size_t term) const { return static_cast<int>(m_roots[term]); }
  int end(std::size_t term) const { return static_cast<int>(m_roots[term + 1]); }
  // The term's sinks.
  CDB_RE_STITCHED_NETWORK_NODE const* sinks(std::size_t term, SINK_RUN const& run) const {
    auto const walked = std::lower_bound(m_walked.begin(), m_walked.end(), std::pair<std::size_t, std::size_t>(term, 0));
    if (walked != m_walked.end() && walked->first == term) return m_walked_sinks.data() + walked->second;
    return m_found_sinks + run.first;
  }
  // The number of the term's sinks.
  std::size_t sink_count(std::size_t term, std::size_t elements) const {
    return static_cast<std::size_t>(m_roots[term + 1] - m_roots[term]) - 1 - elements;
  }

 private:
  std::vector<std::uint64_t> m_roots;  // by term, and the end
  std::vector<std::pair<std::size_t, std::size_t>> m_walked;  // term, first of its walked sinks
  std::vector<CDB_RE_STITCHED_NETWORK_NODE> m_walked_sinks;
  CDB_RE_STITCHED_NETWORK_NODE const* m_found_sinks;
};

// Writes one routed term's tree whole, linked as appending it would link it: the root in
// the roots' chain, its elements a chain below it, its sinks children of the last one.
void write_term(CDB_RE_STITCHED_NETWORK::NODE* nodes, LAYOUT const& layout, std::size_t index, std::size_t terms,
                ROUTED_TERM const& term, CDB_RE_STITCHED_NETWORK_NODE const* sinks, std::uint32_t input_types) {
  constexpr int NONE = CDB_RE_STITCHED_NETWORK::NONE;
  int const root = layout.root(index);
  int const end = layout.end(index);
  int const last = root + static_cast<int>(term.routing.size());  // the sinks' parent
  auto const write = [&](int id, CDB_RE_STITCHED_NETWORK_NODE const& data, int parent, int prev, int next) {
    int const first_child = id < last ? id + 1 : end > last + 1 && id == last ? last + 1 : NONE;
    int const last_child = id < last ? id + 1 : end > last + 1 && id == last ? end - 1 : NONE;
    nodes[id] = {data, first_child, last_child, prev, next, parent};
  };
  write(root, oterm_node(*term.term, input_types), NONE, index == 0 ? NONE : layout.root(index - 1),
        index + 1 == terms ? NONE : end);
  int id = root;
  for (std::uint32_t element : term.routing) {
    ++id;
    write(id, {element | FULL_ID_BIT, 0, 0}, id - 1, NONE, NONE);
  }
  for (int sink = last + 1; sink < end; ++sink)
    write(sink, sinks[sink - last - 1], last, sink == last + 1 ? NONE : sink - 1, sink + 1 == end ? NONE : sink + 1);
}

// The network built by appending, for one too large to lay out (whose appends meet the
// network's limit).
void append_terms(CDB_RE_STITCHED_NETWORK& network, ROUTED_TERMS const& routed, LAYOUT const& layout,
                  std::uint32_t input_types) {
  std::vector<ROUTED_TERM> const& terms = routed.terms();
  for (std::size_t i = 0; i < terms.size(); ++i) {
    int last = network.append_root(oterm_node(*terms[i].term, input_types));
    for (std::uint32_t element : terms[i].routing) last = network.append_child(last, {element | FULL_ID_BIT, 0, 0});
    CDB_RE_STITCHED_NETWORK_NODE const* sinks = layout.sinks(i, routed.run_of(terms[i]));
    for (std::size_t s = 0; s < layout.sink_count(i, terms[i].routing.size()); ++s) network.append_child(last, sinks[s]);
  }
}

}  // namespace

CDB_RE_STITCHED_NETWORK* cdb_re_create_stitched_network(std::vector<KGL::FOREST<int, int>*> const& networks,
                                                        CDB_ATOM_NETLIST* netlist,
                                                        U2B2_PORT_MAP_INTERFACE* port_map_interface) {
  return cdb_re_create_stitched_network(networks, netlist, port_map_interface,
                                        [](std::size_t count, std::function<void(std::size_t, std::size_t)> const& body) {
                                          body(0, count);
                                        });
}

CDB_RE_STITCHED_NETWORK* cdb_re_create_stitched_network(std::vector<KGL::FOREST<int, int>*> const&,
                                                        CDB_ATOM_NETLIST* netlist, U2B2_PORT_MAP_INTERFACE*,
                                                        CDB_PARALLEL_RANGES const& parallel) {
  auto* network = new CDB_RE_STITCHED_NETWORK();
  if (!netlist) return network;
  // The routed terms first, with room for their sinks (the raw fan-outs stand for the
  // flattened ones); then each term's place in the network, so that its trees are
  // written once, apart.
  ROUTED_TERMS routed(*netlist, parallel);
  MEM_LARGE_ARRAY<CDB_RE_STITCHED_NETWORK_NODE> sinks(routed.raw_sinks());
  find_sinks(*netlist, routed, sinks.data());
  LAYOUT const layout(routed, sinks.data());
  auto const input_types = static_cast<std::uint32_t>(dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
  std::vector<ROUTED_TERM> const& terms = routed.terms();
  if (layout.nodes() >= INT_MAX) {
    append_terms(*network, routed, layout, input_types);
    return network;
  }
  if (terms.empty()) return network;
  CDB_RE_STITCHED_NETWORK::NODE* nodes =
      network->assign_unwritten(static_cast<int>(layout.nodes()), 0, layout.root(terms.size() - 1));
  parallel(terms.size(), [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i)
      write_term(nodes, layout, i, terms.size(), terms[i], layout.sinks(i, routed.run_of(terms[i])), input_types);
  });
  return network;
}
