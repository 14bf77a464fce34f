#include "cdb/cdb_re_stitched_network.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "dsym/dsym.h"
#include "mem/mem_large_allocator.h"

namespace {

using NODE = CDB_RE_STITCHED_NETWORK_NODE;
constexpr std::uint32_t FULL_ID_BIT = 0x80000000u;
constexpr int NONE = CDB_RE_STITCHED_NETWORK::NONE;
constexpr std::uint64_t NO_ROOT = UINT64_MAX;

// A routed output term, and the number of its sinks once they are found.
struct ROUTED_TERM {
  CDB_ATOM_ROUTING routing;
  std::uint32_t term_id;
  std::uint32_t sinks;
  CDB_ATOM_OTERM const& term() const { return *CDB_ATOM_TERMS::oterm(term_id); }
};

// A block of atoms in walk order, one thread's share of each pass. Its routed terms lie
// in the table of routed terms from the output slots of the atoms before it (slots
// outnumber terms); their sinks lie in the table of sinks, each term's after the raw
// fan-outs of the terms before it (which bound the flattened ones); their trees lie in
// the network from the nodes of the trees before them.
struct TERM_BLOCK {
  std::size_t first_atom = 0;
  std::uint64_t first_slot = 0;
  std::uint32_t terms = 0;
  std::uint64_t raw_sinks = 0;
  std::uint64_t first_sink = 0;
  std::uint64_t nodes = 0;
  std::uint64_t last_tree = 0;  // the nodes of its last term's tree
  std::uint64_t first_node = 0;
  std::uint64_t root_before = NO_ROOT;  // the root of the last tree of the blocks before it
  // The numbers of its atoms' input terms: the lowest, the highest, how many.
  std::uint32_t lowest_input = UINT32_MAX;
  std::uint32_t highest_input = 0;
  std::uint64_t inputs = 0;
  // The terms whose sinks the flattened walk gave (by place in the block, in order), with
  // the first of them in walked_sinks.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> walked;
  std::vector<NODE> walked_sinks;
};

NODE oterm_node(CDB_ATOM_OTERM const& term, std::uint32_t input_types) {
  return {term.get_atom_id(), static_cast<std::uint32_t>(term.get_port_type()) + input_types, term.get_port_index()};
}

NODE iterm_node(CDB_ATOM_ITERM const& term) {
  return {term.get_atom_id(), static_cast<std::uint32_t>(term.get_port_type()), term.get_port_index()};
}

// What a walk of fan-out lists reads of an input term, by its number: the next in its
// list and its sink node. A term the flattened walk does not yield as it is has atom id
// 0 and its kind in place of its port type.
struct LOAD {
  enum KIND : std::uint16_t { HIDDEN, ACROSS, FREE };  // ACROSS: on a hierarchy boundary
  std::uint32_t next;
  std::uint32_t atom_id;
  std::uint16_t port_type;
  std::uint16_t index;
};
static_assert(sizeof(LOAD) == 12);

LOAD load_of(std::uint32_t number) {
  CDB_ATOM_ITERM const& iterm = *CDB_ATOM_TERMS::iterm(number);
  CDB_ATOM_NODE const* atom = iterm.get_atom();
  std::uint32_t const next = CDB_ATOM_TERMS::link(number).next;
  if (!atom) return {next, 0, LOAD::FREE, 0};
  if (iterm.is_on_hierarchy_boundary()) return {next, 0, LOAD::ACROSS, 0};
  if (iterm.is_hidden()) return {next, 0, LOAD::HIDDEN, 0};
  return {next, atom->get_id(), static_cast<std::uint16_t>(iterm.get_port_type()), iterm.get_port_index(*atom)};
}

// The loads of a run of numbers (the span of the netlist's input terms), read in number
// order on the ranges `parallel` hands out, so that a walk of a list reads one record
// of a table for each fan-out rather than its link, its term and its atom, which lie
// anywhere. Numbers outside the run are read from their terms.
class LOADS {
 public:
  static constexpr std::uint32_t PIECE = 4096;
  LOADS(std::uint32_t first, std::uint32_t count, CDB_PARALLEL_RANGES const& parallel)
      : m_first(first), m_count(count), m_table(count) {
    parallel((count + PIECE - 1) / PIECE, [&](std::size_t begin, std::size_t end) {
      std::uint32_t const last = static_cast<std::uint32_t>(std::min<std::size_t>(count, end * PIECE));
      for (auto i = static_cast<std::uint32_t>(begin * PIECE); i < last; ++i) m_table[i] = load_of(first + i);
    });
  }
  LOAD at(std::uint32_t number) const {
    return number - m_first < m_count ? m_table[number - m_first] : load_of(number);
  }
  void ask_for(std::uint32_t number) const {
    if (number - m_first < m_count) {
      __builtin_prefetch(&m_table[number - m_first]);
    } else {
      __builtin_prefetch(&CDB_ATOM_TERMS::link(number));
      __builtin_prefetch(CDB_ATOM_TERMS::iterm(number));
    }
  }

 private:
  std::uint32_t m_first;
  std::uint32_t m_count;
  MEM_LARGE_ARRAY<LOAD> m_table;
};

// The atoms of the netlist (flattened, in iteration order) in blocks, and the routed
// terms of their output terms, listed block by block on the ranges `parallel` hands out.
class ROUTED_TERMS {
 public:
  static constexpr std::size_t BLOCK_ATOMS = 1024;

  ROUTED_TERMS(CDB_ATOM_NETLIST& netlist, CDB_PARALLEL_RANGES const& parallel)
      : m_terms(collect_atoms(netlist)) {
    parallel(m_blocks.size(), [&](std::size_t first, std::size_t last) {
      for (std::size_t b = first; b < last; ++b) list_block(m_blocks[b]);
    });
    std::uint32_t lowest = UINT32_MAX, highest = 0;
    std::uint64_t inputs = 0;
    for (TERM_BLOCK& block : m_blocks) {
      block.first_sink = m_raw_sinks;
      m_raw_sinks += block.raw_sinks;
      lowest = std::min(lowest, block.lowest_input);
      highest = std::max(highest, block.highest_input);
      inputs += block.inputs;
    }
    // A span much wider than the terms in it (terms of other netlists between) is not
    // worth reading whole.
    if (inputs > 0 && highest - lowest < 2 * inputs + LOADS::PIECE) m_inputs = {lowest, highest - lowest + 1};
  }

  std::vector<TERM_BLOCK>& blocks() { return m_blocks; }
  ROUTED_TERM* terms_of(TERM_BLOCK const& block) { return m_terms.data() + block.first_slot; }
  // The raw fan-outs of every routed term.
  std::uint64_t raw_sinks() const { return m_raw_sinks; }
  // The first number and the count of a run of numbers that holds the atoms' input
  // terms; none when they lie too far apart.
  std::pair<std::uint32_t, std::uint32_t> input_numbers() const { return m_inputs; }

 private:
  // Fills m_atoms and m_blocks (made before m_terms) and answers the atoms' output slots.
  std::size_t collect_atoms(CDB_ATOM_NETLIST& netlist) {
    m_atoms.reserve(netlist.size());
    std::uint64_t slots = 0;
    for (CDB_ATOM_NODE* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
      if (m_atoms.size() % BLOCK_ATOMS == 0) {
        m_blocks.emplace_back();
        m_blocks.back().first_atom = m_atoms.size();
        m_blocks.back().first_slot = slots;
      }
      m_atoms.push_back(atom);
      slots += atom->get_num_oterm_slots();
    }
    return slots;
  }

  void list_block(TERM_BLOCK& block) {
    static constexpr std::size_t AHEAD = 8;
    ROUTED_TERM* const terms = terms_of(block);
    std::size_t const end = std::min(m_atoms.size(), block.first_atom + BLOCK_ATOMS);
    for (std::size_t a = block.first_atom; a < end; ++a) {
      if (a + AHEAD < end) m_atoms[a + AHEAD]->prefetch_slots();
      for (std::uint32_t const number : m_atoms[a]->iterm_numbers())
        if (number != 0) {
          block.lowest_input = std::min(block.lowest_input, number);
          block.highest_input = std::max(block.highest_input, number);
          ++block.inputs;
        }
      for (CDB_ATOM_OTERM* term : m_atoms[a]->oterms())
        if (CDB_ATOM_ROUTING const routing = term->get_routing()) {
          terms[block.terms++] = {routing, term->get_id(), 0};
          block.raw_sinks += term->get_number_of_raw_fanouts();
        }
    }
  }

  std::vector<CDB_ATOM_NODE*, MEM_LARGE_ALLOCATOR<CDB_ATOM_NODE*>> m_atoms;
  std::vector<TERM_BLOCK> m_blocks;
  MEM_LARGE_ARRAY<ROUTED_TERM> m_terms;  // by output slot; a block's first `terms` are written
  std::uint64_t m_raw_sinks = 0;
  std::pair<std::uint32_t, std::uint32_t> m_inputs{0, 0};
};

// Finds the sinks of a block's routed terms, each term's written at its place in the
// table of sinks. A term's flattened fan-outs are its raw fan-out list without its
// hidden input terms (none for a hidden term) while no input term of the list is on a
// hierarchy boundary; a term whose list has one (or does not end where its count says)
// is left to the flattened walk. The lists run anywhere, so LANES lists are walked side
// by side, each step asking memory for the next load of its list, which the step of the
// next round reads.
class SINK_WALK {
 public:
  SINK_WALK(TERM_BLOCK& block, ROUTED_TERM* terms, NODE* sinks, LOADS const& loads)
      : m_block(block), m_terms(terms), m_next_sink(sinks + block.first_sink), m_loads(loads) {}

  void run() {
    LANE lanes[LANES];
    unsigned active = 0;
    while (active < LANES && start(lanes[active])) ++active;
    while (active > 0)
      for (unsigned i = 0; i < active;) {
        if (step(lanes[i]) || start(lanes[i]))
          ++i;
        else
          lanes[i] = lanes[--active];
      }
    std::sort(m_block.walked.begin(), m_block.walked.end());
  }

 private:
  static constexpr unsigned LANES = 24;
  struct LANE {
    std::uint32_t term;    // its place in the block
    std::uint32_t number;  // of the input term the next step reads
    std::uint32_t left;    // the raw fan-outs from it on, by the term's count
    NODE* first;           // the term's first sink
    NODE* next;            // where the next sink goes
  };

  // Sets the lane on the next term that has raw fan-outs; false when none is left.
  bool start(LANE& lane) {
    while (m_next_term < m_block.terms) {
      std::uint32_t const index = m_next_term++;
      CDB_ATOM_OTERM const& term = m_terms[index].term();
      std::uint32_t const count = term.get_number_of_raw_fanouts();
      NODE* const first = m_next_sink;
      m_next_sink += count;
      m_terms[index].sinks = 0;
      if (term.is_hidden()) continue;
      std::uint32_t const number = CDB_ATOM_FANOUT_ITERATOR<true>(&term, CDB_TRAVERSE::RAW).current().number;
      if (count == 0 || number == 0) {
        if (count != 0 || number != 0) walk_flattened(index);
        continue;
      }
      m_loads.ask_for(number);
      lane = {index, number, count, first, first};
      return true;
    }
    return false;
  }

  // Reads the lane's next fan-out; false once its term is done.
  bool step(LANE& lane) {
    LOAD const load = m_loads.at(lane.number);
    if (load.atom_id != 0) {
      *lane.next++ = {load.atom_id, load.port_type, load.index};
    } else if (load.port_type != LOAD::HIDDEN) {
      walk_flattened(lane.term);
      return false;
    }
    if (--lane.left == 0 || load.next == 0) {
      if (lane.left != 0 || load.next != 0)
        walk_flattened(lane.term);
      else
        m_terms[lane.term].sinks = static_cast<std::uint32_t>(lane.next - lane.first);
      return false;
    }
    lane.number = load.next;
    m_loads.ask_for(load.next);
    return true;
  }

  void walk_flattened(std::uint32_t index) {
    m_block.walked.emplace_back(index, static_cast<std::uint32_t>(m_block.walked_sinks.size()));
    for (CDB_ATOM_ITERM const* sink : m_terms[index].term().fanout(CDB_TRAVERSE::FLATTEN))
      m_block.walked_sinks.push_back(iterm_node(*sink));
    m_terms[index].sinks = static_cast<std::uint32_t>(m_block.walked_sinks.size() - m_block.walked.back().second);
  }

  TERM_BLOCK& m_block;
  ROUTED_TERM* const m_terms;
  NODE* m_next_sink;
  LOADS const& m_loads;
  std::uint32_t m_next_term = 0;
};

// The nodes of each block's trees.
void count_nodes(TERM_BLOCK& block, ROUTED_TERM const* terms) {
  for (std::uint32_t i = 0; i < block.terms; ++i) {
    block.last_tree = 1 + terms[i].routing.size() + terms[i].sinks;
    block.nodes += block.last_tree;
  }
}

// Places the blocks' trees one after another; answers the network's nodes.
std::uint64_t lay_out(std::vector<TERM_BLOCK>& blocks) {
  std::uint64_t nodes = 0;
  std::uint64_t last_root = NO_ROOT;
  for (TERM_BLOCK& block : blocks) {
    block.first_node = nodes;
    block.root_before = last_root;
    if (block.terms == 0) continue;
    nodes += block.nodes;
    last_root = nodes - block.last_tree;
  }
  return nodes;
}

// The sinks of a block's terms, term by term in order.
class BLOCK_SINKS {
 public:
  BLOCK_SINKS(TERM_BLOCK const& block, NODE const* sinks) : m_block(block), m_found(sinks + block.first_sink) {}
  NODE const* next(std::uint32_t index, CDB_ATOM_OTERM const& term) {
    NODE const* const found = m_found;
    m_found += term.get_number_of_raw_fanouts();
    if (m_walked == m_block.walked.size() || m_block.walked[m_walked].first != index) return found;
    return m_block.walked_sinks.data() + m_block.walked[m_walked++].second;
  }

 private:
  TERM_BLOCK const& m_block;
  NODE const* m_found;
  std::size_t m_walked = 0;
};

// Writes one routed term's tree whole, linked as appending it would link it: the root in
// the roots' chain, its elements a chain below it, its sinks children of the last one.
void write_tree(CDB_RE_STITCHED_NETWORK::NODE* nodes, int root, int prev_root, int next_root, ROUTED_TERM const& routed,
                NODE const* sinks, std::uint32_t input_types) {
  int const last = root + static_cast<int>(routed.routing.size());  // the sinks' parent
  int const end = last + 1 + static_cast<int>(routed.sinks);
  auto const write = [&](int id, NODE const& data, int parent, int prev, int next) {
    int const first_child = id < last ? id + 1 : end > last + 1 && id == last ? last + 1 : NONE;
    int const last_child = id < last ? id + 1 : end > last + 1 && id == last ? end - 1 : NONE;
    nodes[id] = {data, first_child, last_child, prev, next, parent};
  };
  write(root, oterm_node(routed.term(), input_types), NONE, prev_root, next_root);
  int id = root;
  for (std::uint32_t element : routed.routing) {
    ++id;
    write(id, {element | FULL_ID_BIT, 0, 0}, id - 1, NONE, NONE);
  }
  for (int sink = last + 1; sink < end; ++sink)
    write(sink, sinks[sink - last - 1], last, sink == last + 1 ? NONE : sink - 1, sink + 1 == end ? NONE : sink + 1);
}

void write_block(CDB_RE_STITCHED_NETWORK::NODE* nodes, TERM_BLOCK const& block, ROUTED_TERM const* terms,
                 NODE const* sinks, int last_root, std::uint32_t input_types) {
  BLOCK_SINKS block_sinks(block, sinks);
  int root = static_cast<int>(block.first_node);
  int prev_root = block.root_before == NO_ROOT ? NONE : static_cast<int>(block.root_before);
  for (std::uint32_t i = 0; i < block.terms; ++i) {
    ROUTED_TERM const& routed = terms[i];
    int const end = root + 1 + static_cast<int>(routed.routing.size() + routed.sinks);
    write_tree(nodes, root, prev_root, root == last_root ? NONE : end, routed, block_sinks.next(i, routed.term()),
               input_types);
    prev_root = root;
    root = end;
  }
}

// The network built by appending each routed term's tree as the flattened walk gives it,
// for one too large to lay out (whose appends meet the network's limit).
void append_trees(CDB_RE_STITCHED_NETWORK& network, ROUTED_TERMS& routed, std::uint32_t input_types) {
  for (TERM_BLOCK const& block : routed.blocks()) {
    ROUTED_TERM const* terms = routed.terms_of(block);
    for (std::uint32_t i = 0; i < block.terms; ++i) {
      CDB_ATOM_OTERM const& term = terms[i].term();
      int last = network.append_root(oterm_node(term, input_types));
      for (std::uint32_t element : terms[i].routing) last = network.append_child(last, {element | FULL_ID_BIT, 0, 0});
      for (CDB_ATOM_ITERM const* sink : term.fanout(CDB_TRAVERSE::FLATTEN)) network.append_child(last, iterm_node(*sink));
    }
  }
}

}  // namespace

CDB_RE_STITCHED_NETWORK* cdb_re_create_stitched_network(std::vector<KGL::FOREST<int, int>*> const& networks,
                                                        CDB_ATOM_NETLIST* netlist,
                                                        U2B2_PORT_MAP_INTERFACE* port_map_interface) {
  return cdb_re_create_stitched_network(networks, netlist, port_map_interface, ktl_run_in_one_range);
}

CDB_RE_STITCHED_NETWORK* cdb_re_create_stitched_network(std::vector<KGL::FOREST<int, int>*> const&,
                                                        CDB_ATOM_NETLIST* netlist, U2B2_PORT_MAP_INTERFACE*,
                                                        CDB_PARALLEL_RANGES const& parallel) {
  auto* network = new CDB_RE_STITCHED_NETWORK();
  if (!netlist) return network;
  auto const input_types = static_cast<std::uint32_t>(dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
  // Block by block on the ranges: the routed terms, with room for their sinks (the raw
  // fan-outs stand for the flattened ones); their sinks; then, once each tree's place in
  // the network is known, the trees, each written once.
  ROUTED_TERMS routed(*netlist, parallel);
  std::vector<TERM_BLOCK>& blocks = routed.blocks();
  if (routed.raw_sinks() >= INT_MAX) {
    append_trees(*network, routed, input_types);
    return network;
  }
  LOADS const loads(routed.input_numbers().first, routed.input_numbers().second, parallel);
  MEM_LARGE_ARRAY<NODE> sinks(routed.raw_sinks());
  parallel(blocks.size(), [&](std::size_t first, std::size_t last) {
    for (std::size_t b = first; b < last; ++b) {
      SINK_WALK(blocks[b], routed.terms_of(blocks[b]), sinks.data(), loads).run();
      count_nodes(blocks[b], routed.terms_of(blocks[b]));
    }
  });
  std::uint64_t const nodes = lay_out(blocks);
  if (nodes >= INT_MAX) {
    append_trees(*network, routed, input_types);
    return network;
  }
  if (nodes == 0) return network;
  auto const last_block = std::find_if(blocks.rbegin(), blocks.rend(), [](TERM_BLOCK const& b) { return b.terms > 0; });
  int const last_root = static_cast<int>(last_block->first_node + last_block->nodes - last_block->last_tree);
  CDB_RE_STITCHED_NETWORK::NODE* tree_nodes = network->assign_unwritten(static_cast<int>(nodes), 0, last_root);
  parallel(blocks.size(), [&](std::size_t first, std::size_t last) {
    for (std::size_t b = first; b < last; ++b)
      write_block(tree_nodes, blocks[b], routed.terms_of(blocks[b]), sinks.data(), last_root, input_types);
  });
  return network;
}
