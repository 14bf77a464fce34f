#include "cut_rpt_atom_stats_sys.h"

#include <tbb/combinable.h>
#include <tbb/concurrent_queue.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_util_symbols.h"
#include "cut_lcell_util_sys.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_family_manager.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr int k_lutram_depth_buckets = CUT_RPT_MAX_LUTRAM_ADDR_DEPTH;
// Atoms a block of the walk holds, and blocks in flight for each thread.
constexpr std::size_t k_block_atoms = 4096;
constexpr std::size_t k_live_blocks_per_thread = 2;
using BLOCK = std::vector<CDB_ATOM_NODE*>;

// What one thread has counted; added into the object's counters once at the end, so
// the threads share no counter while they count.
struct TALLY {
  int nlut[CUT_RPT_MAX_SUPPORTED_LUT_PINS + 1] = {};
  int virtual_io = 0, wire_lut = 0;
  int normal_mode = 0, extended_mode = 0, arithmetic_mode = 0, shared_arithmetic_mode = 0;
  int dff = 0, lab_dff = 0, lutreg_dff = 0, io_dff = 0, router_duplicated_lab_ff = 0;
  int lutram = 0;
  int lutram_depth[k_lutram_depth_buckets] = {};
  // The pads, whose input registers are counted once the walk is done, and whether the
  // walk met an input register, and how many atoms of the netlist's own list it met.
  std::vector<CDB_ATOM_NODE const*> pads;
  bool input_side_register = false;
  unsigned top_list_atoms = 0;
};

// What the count reads besides the atom, fixed for the whole netlist.
struct COUNT_SETTINGS {
  bool no_wire_lut_count;
  bool invertors_are_routing_wires;
  bool lutram_widths_are_read;
  CUT_ATOM_UTIL_SYMBOLS const* register_symbols;
};

bool family_reads_lutram_widths(DEV_FAMILY_ENUM family) {
  return family == DEV_FAMILY_OMBRISK10GX || family == DEV_FAMILY_WYVREL || family == DEV_FAMILY_DUSKAVEL;
}

// An atom as the counts read it: its catalogue entry is read once, for the type
// predicates (those of no atom bit) and for the atom bits the type allows.
class ATOM_FACTS {
 public:
  explicit ATOM_FACTS(CDB_ATOM_NODE const* atom) : m_atom(atom), m_type(atom->get_type_info()) {}
  CDB_ATOM_NODE const* atom() const { return m_atom; }
  bool is(CDB_ATOM_PREDICATE predicate) const { return m_type.predicates.test(predicate); }
  // CDB_ATOM_NODE::test_bit.
  bool has_bit(CDB_ATOM_BITS_ENUM bit) const { return (m_type.legal_bits & m_atom->get_bits()) >> bit & 1u; }

 private:
  CDB_ATOM_NODE const* m_atom;
  WYS_ATOM_TYPE_INFO const& m_type;
};

void count_lut(CUT_LCELL_READING const& cell, ATOM_FACTS const& atom, TALLY& tally) {
  int const num_inputs = CUT_RPT_UTILITY::count_num_data_inputs(cell);
  KASSERT(num_inputs >=0 && num_inputs <= CUT_RPT_MAX_SUPPORTED_LUT_PINS);
  ++tally.nlut[num_inputs];
  if (atom.has_bit(CDB_ATOM_BITS_SHARED_ARITH))
    ++tally.shared_arithmetic_mode;
  else if (atom.has_bit(CDB_ATOM_BITS_EXTENDED_LUT))
    ++tally.extended_mode;
  else if (CUT_RPT_UTILITY::atom_is_arithmetic(cell))
    ++tally.arithmetic_mode;
  else
    ++tally.normal_mode;
}

void count_register(ATOM_FACTS const& atom, TALLY& tally) {
  ++tally.dff;
  switch (atom.atom()->get_physical_implementation()) {
    case DEV_PHYS_IMPL_LAB_FF:
      ++tally.lab_dff;
      if (atom.has_bit(CDB_ATOM_BITS_ROUTER_CREATED)) ++tally.router_duplicated_lab_ff;
      break;
    case DEV_PHYS_IMPL_LUT_FF:
      ++tally.lutreg_dff;
      break;
    default:
      break;
  }
}

// The address width of a LUT-RAM of a family that keeps it in the parameter store.
unsigned lutram_address_width(CDB_ATOM_NODE const* atom) {
  CGA_INTERFACE const* iface = cga_current_interface();
  KASSERT(iface != nullptr);
  unsigned addr_width = 0, data_width = 0;
  KASSERT(iface->get_uint_data(atom, CGA_UINT_ADDRESS_WIDTH, &addr_width));
  KASSERT(iface->get_uint_data(atom, CGA_UINT_DATA_WIDTH, &data_width));
  KASSERT(addr_width <= 5);
  KASSERT(data_width <= 20);
  return addr_width;
}

void count_lutram(CDB_ATOM_NODE const* atom, COUNT_SETTINGS const& settings, TALLY& tally) {
  ++tally.lutram;
  unsigned const width = settings.lutram_widths_are_read ? lutram_address_width(atom) : 0;
  ++tally.lutram_depth[std::min(width, 6u)];
}

// A LAB, LUT or VLRG mark (CUT_ATOM_UTIL::is_lab_marked_reg and the others), the
// register's type and mode each read once.
bool has_counted_register_mark(CDB_ATOM_NODE const* atom, CUT_ATOM_UTIL_SYMBOLS const& symbols) {
  if (atom->get_type_sym() != symbols.ff_type) return false;
  KSYM const mode = atom->get_mode_sym();
  return mode == symbols.lab_mode || mode == symbols.lut_ff_mode || mode == symbols.vlrg_mode;
}

// The utilisation rule, with the wire-LUT test (its costly part) asked only when needed.
template <class IS_WIRE_LUT>
bool counts_towards_utilization(ATOM_FACTS const& atom, IS_WIRE_LUT is_wire_lut, CUT_ATOM_UTIL_SYMBOLS const& symbols) {
  if (atom.has_bit(CDB_ATOM_BITS_VIRTUAL_IO)) return false;
  if (atom.is(CDB_PRED_is_lcell_comb)) {
    return atom.atom()->is_user_lcell() || atom.atom()->is_user_inserted() || !is_wire_lut();
  }
  if (atom.is(CDB_PRED_is_ff)) return has_counted_register_mark(atom.atom(), symbols);
  if (atom.is(CDB_PRED_is_lutram)) return true;
  return atom.is(CDB_PRED_is_logic_module);
}

// The counts of an atom that is no virtual pin; `cell` is its reading when it is a
// logic cell, null otherwise.
void count_real_atom(ATOM_FACTS const& atom, CUT_LCELL_READING* cell, COUNT_SETTINGS const& settings,
                     TALLY& tally) {
  int wire_lut = -1;  // not asked yet
  auto const is_wire_lut = [&] {
    if (wire_lut < 0) wire_lut = CUT_RPT_UTILITY::atom_is_a_wire_lut(*cell, settings.invertors_are_routing_wires);
    return wire_lut == 1;
  };
  if (cell && !settings.no_wire_lut_count && is_wire_lut()) ++tally.wire_lut;
  if (atom.is(CDB_PRED_is_pin)) {
    tally.io_dff += static_cast<int>(CUT_ATOM_IO::get_number_of_io_registers_but_input_side(atom.atom()));
    if (atom.is(CDB_PRED_is_io_pad)) tally.pads.push_back(atom.atom());
  }
  if (!counts_towards_utilization(atom, is_wire_lut, *settings.register_symbols)) return;
  if (cell)
    count_lut(*cell, atom, tally);
  else if (atom.is(CDB_PRED_is_ff))
    count_register(atom, tally);
  else if (atom.is(CDB_PRED_is_lutram))
    count_lutram(atom.atom(), settings, tally);
}

// A logic cell's terms are read once, for the wire test, the input count and the mode.
void count_atom(CDB_ATOM_NODE const* node, COUNT_SETTINGS const& settings, TALLY& tally) {
  ATOM_FACTS const atom(node);
  if (atom.has_bit(CDB_ATOM_BITS_VIRTUAL_IO)) {
    ++tally.virtual_io;
    return;
  }
  if (!atom.is(CDB_PRED_is_lcell_comb)) return count_real_atom(atom, nullptr, settings, tally);
  CUT_LCELL_READING cell(node);
  count_real_atom(atom, &cell, settings, tally);
}

void count_block(BLOCK const& block, CDB_ATOM_NETLIST const* netlist, COUNT_SETTINGS const& settings,
                 TALLY& tally) {
  for (std::size_t i = 0; i != block.size(); ++i) {
    CDB_ATOM_NODE* atom = block[i];
    tally.input_side_register |= CUT_ATOM_IO::is_input_side_register(atom);
    tally.top_list_atoms += atom->get_parent_netlist() == netlist;
    count_atom(atom, settings, tally);
  }
}

// The pads' input registers. Their search runs over every fan-out of an input buffer,
// a clock's over half the design; it finds nothing when no atom is an input register.
// The walk has seen every atom a search could meet when it met every atom of the
// netlist's list (no hidden atom, no black box) of a netlist that is no child of another
// and whose atoms connect to none outside it.
int input_side_registers(CDB_ATOM_NETLIST const* netlist, tbb::combinable<TALLY>& tallies) {
  bool must_search = netlist->get_owner() != nullptr || netlist->has_external_links();
  unsigned top_list_atoms = 0;
  tallies.combine_each([&](TALLY const& t) {
    must_search |= t.input_side_register;
    top_list_atoms += t.top_list_atoms;
  });
  if (!must_search && top_list_atoms == netlist->size()) return 0;
  int count = 0;
  tallies.combine_each([&](TALLY const& t) {
    for (CDB_ATOM_NODE const* pad : t.pads) {
      count += static_cast<int>(CUT_ATOM_IO::get_number_of_input_side_registers(pad));
    }
  });
  return count;
}

// Moves the walk on by up to a block's atoms, into the block. The walk runs on a local
// copy: the block's writes cannot change it, so it is not read again after each one.
template <class WALK>
void fill_block(WALK& next, WALK const& end, BLOCK& block) {
  WALK walk = next;
  block.resize(k_block_atoms);
  std::size_t filled = 0;
  for (; filled < k_block_atoms && walk != end; ++walk) block[filled++] = *walk;
  block.resize(filled);
  next = walk;
}

template <class COUNTERS>
void add_each(COUNTERS& counters, int const* amounts) {
  for (std::size_t i = 0; i < std::size(counters); ++i) counters[i] += amounts[i];
}
}  // namespace

CUT_RPT_ATOM_STATS::CUT_RPT_ATOM_STATS(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family)
    : m_nlut_count{},
      m_virtual_io_count(0),
      m_wire_lut_count(0),
      m_normal_mode_lut_count(0),
      m_extended_mode_lut_count(0),
      m_arithmetic_mode_lut_count(0),
      m_shared_arithmetic_mode_lut_count(0),
      m_dff_count(0),
      m_lab_dff_count(0),
      m_lutreg_dff_count(0),
      m_io_dff_count(0),
      m_router_duplicated_lab_ff(0),
      m_lutram_count(0),
      m_lutram_depth_count{} {
  COUNT_SETTINGS const settings{DEV_FAMILY_MANAGER::test_trait_of(family, DEV_FAMILY_TRAIT_NO_WIRE_LUT_COUNT),
                                cfg_is_on("cut_invertors_are_routing_wires", false),
                                family_reads_lutram_widths(family), &cut_atom_util_symbols()};
  // The walk cuts the atoms into blocks in flattening order; the threads count the
  // blocks as they come, each while the walk has left its atoms' records in cache.
  auto const walk = netlist->nodes(CDB_TRAVERSE::FLATTEN);
  auto next = walk.begin();
  if (next == walk.end()) return;
  std::vector<std::unique_ptr<BLOCK>> blocks;
  tbb::concurrent_queue<BLOCK*> idle;  // blocks counted, to be filled again
  tbb::combinable<TALLY> tallies;
  auto const cut = [&](tbb::flow_control& control) -> BLOCK* {
    if (next == walk.end()) return control.stop(), nullptr;
    BLOCK* block = nullptr;
    if (!idle.try_pop(block)) block = blocks.emplace_back(std::make_unique<BLOCK>()).get();
    fill_block(next, walk.end(), *block);
    return block;
  };
  auto const count = [&](BLOCK* block) {
    count_block(*block, netlist, settings, tallies.local());
    idle.push(block);
  };
  tbb::parallel_pipeline(k_live_blocks_per_thread * static_cast<std::size_t>(tbb::this_task_arena::max_concurrency()),
                         tbb::make_filter<void, BLOCK*>(tbb::filter_mode::serial_in_order, cut) &
                             tbb::make_filter<BLOCK*, void>(tbb::filter_mode::parallel, count));
  tallies.combine_each([this](TALLY const& t) {
    add_each(m_nlut_count, t.nlut);
    m_virtual_io_count += t.virtual_io;
    m_wire_lut_count += t.wire_lut;
    m_normal_mode_lut_count += t.normal_mode;
    m_extended_mode_lut_count += t.extended_mode;
    m_arithmetic_mode_lut_count += t.arithmetic_mode;
    m_shared_arithmetic_mode_lut_count += t.shared_arithmetic_mode;
    m_dff_count += t.dff;
    m_lab_dff_count += t.lab_dff;
    m_lutreg_dff_count += t.lutreg_dff;
    m_io_dff_count += t.io_dff;
    m_router_duplicated_lab_ff += t.router_duplicated_lab_ff;
    m_lutram_count += t.lutram;
    add_each(m_lutram_depth_count, t.lutram_depth);
  });
  m_io_dff_count += input_side_registers(netlist, tallies);
}

int CUT_RPT_ATOM_STATS::get_nlut_count(int i) const {
  KASSERT(i >= 0 && i <= CUT_RPT_MAX_SUPPORTED_LUT_PINS);
  return m_nlut_count[i];
}

int CUT_RPT_ATOM_STATS::get_lut_count() const {
  int total = 0;
  for (COUNTER const& count : m_nlut_count) total += count;
  return total;
}

int CUT_RPT_ATOM_STATS::get_lutram_depth_count(int depth) const {
  KASSERT(depth >= 0 && depth < CUT_RPT_MAX_LUTRAM_ADDR_DEPTH);
  return m_lutram_depth_count[depth];
}

int CUT_RPT_ATOM_STATS::get_total_used_alut_count() const {
  return get_lut_count() + get_lutreg_dff_count() + get_lutram_count();
}

int CUT_RPT_ATOM_STATS::get_design_lab_ff_count() const {
  KASSERT(m_router_duplicated_lab_ff <= m_lab_dff_count);
  return m_lab_dff_count - m_router_duplicated_lab_ff;
}

int CUT_RPT_ATOM_STATS::get_virtual_io_count() const {
  return should_virtual_ios_be_ignored_for_all_reporting() ? 0 : m_virtual_io_count.load();
}

bool CUT_RPT_ATOM_STATS::should_atom_be_counted_in_utilization_stats(CDB_ATOM_NODE const* atom,
                                                                     bool invertors_are_routing_wires) {
  return counts_towards_utilization(
      ATOM_FACTS(atom), [&] { return CUT_RPT_UTILITY::atom_is_a_wire_lut(atom, invertors_are_routing_wires); },
      cut_atom_util_symbols());
}

bool CUT_RPT_ATOM_STATS::should_atom_be_counted_in_utilization_stats(CUT_LCELL_READING& cell,
                                                                     bool invertors_are_routing_wires) {
  return counts_towards_utilization(
      ATOM_FACTS(cell.get_atom()),
      [&] { return CUT_RPT_UTILITY::atom_is_a_wire_lut(cell, invertors_are_routing_wires); }, cut_atom_util_symbols());
}

bool CUT_RPT_ATOM_STATS::should_virtual_ios_be_ignored_for_all_reporting() {
  static CFG_READ_ONCE_SWITCH const hide("cut_rpt_hide_virtual_io", false);
  return hide.is_on();
}
