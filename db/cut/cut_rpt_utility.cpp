#include "cut_rpt_utility_sys.h"

#include <tbb/combinable.h>
#include <tbb/parallel_for_each.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_netlist_sys.h"
#include "cga/cga_interface.h"
#include "cut_atom_counter_sys.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_util_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_hssi_util_sys.h"
#include "cut_ram_util_sys.h"
#include "cut_vlrg_util_sys.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "mem/mem_initializer.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "rdb/rdb_strings.h"
#include "snaw/cdb_snaw.h"

CUT_RPT_GREEDY_STATS cut_rpt_greedy_stats;

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Pin reservations that make a pin no user pin, in the order they are asked; kind 3 is
// a reservation the I/O header has no name for.
constexpr int k_non_user_reservations[] = {CDB_IO_RESERVED_TYPE_PROGRAMMING, CDB_IO_RESERVED_TYPE_JTAG, 3,
                                           CDB_IO_RESERVED_TYPE_ADC};
// IOPLL protocol modes (prot_mode) that leave an IOPLL no I/O-bank PLL, and the IOPLL
// type (iopll_type) of a fabric IOPLL.
constexpr int k_non_io_bank_prot_modes[] = {3, 6};
constexpr int k_fabric_iopll_type = 2;
constexpr std::uint32_t k_unplaced_location = 0xFFFFFFFFu;

template <class READ>
int counted(CDB_ATOM_NETLIST* netlist, READ read) {
  CUT_ATOM_COUNTER counter;
  counter.count_used_resources(netlist);
  return read(counter);
}

int count_of(CUT_ATOM_COUNTER const& counter, std::initializer_list<DEV_ELEMENT_ENUM> elements) {
  int total = 0;
  for (DEV_ELEMENT_ENUM const element : elements) total += counter.get_count_of(element);
  return total;
}

bool is_virtual_io(CDB_ATOM_NODE const* atom) {
  return atom->bit_is_legal(CDB_ATOM_BITS_VIRTUAL_IO) && atom->test_bit(CDB_ATOM_BITS_VIRTUAL_IO);
}

// The sum of what each atom of the list counts, over oneTBB's threads. Each thread adds
// into a sum of its own, and the sums are added once at the end: one atomic total that
// every thread adds to makes eight threads slower than one.
template <class ATOM, class COUNT_ONE>
int parallel_sum(std::vector<ATOM*> const& atoms, COUNT_ONE count_one) {
  tbb::combinable<int> sums([] { return 0; });
  tbb::parallel_for_each(atoms.begin(), atoms.end(), [&](ATOM* atom) {
    if (int const n = count_one(atom)) sums.local() += n;
  });
  return sums.combine(std::plus<int>());
}

// Visits every atom of the flattened netlist.
template <class NETLIST, class VISIT>
void for_each_atom(NETLIST* netlist, VISIT visit) {
  for (auto* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
    visit(atom);
  }
}

// The sum of what each atom of the flattened netlist counts.
template <class NETLIST, class COUNT_ONE>
int walk_sum(NETLIST* netlist, COUNT_ONE count_one) {
  int total = 0;
  for_each_atom(netlist, [&](auto* atom) { total += count_one(atom); });
  return total;
}

template <class ATOM>
std::vector<ATOM*> atoms_of(auto* netlist) {
  std::vector<ATOM*> atoms;
  atoms.reserve(netlist->size());
  for (ATOM* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) atoms.push_back(atom);
  return atoms;
}

int registers_of(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (is_virtual_io(atom)) return 0;
  if (atom->is_pin()) return static_cast<int>(CUT_ATOM_IO::get_number_of_io_registers(atom));
  if (!atom->is_ff() || CUT_VLRG_UTIL::is_ff_bypassed(atom)) return 0;
  int const kind = atom->get_register_kind();
  return kind == CDB_REGISTER_KIND_LOGIC_CELL || kind == CDB_REGISTER_KIND_LUT ||
         CUT_ATOM_UTIL::is_vlrg_marked_reg(atom);
}

// The bits behind the output terms of the atom that pass the test.
template <class USES>
int bits_behind_outputs(CDB_ATOM_NODE const* atom, USES uses) {
  int bits = 0;
  for (unsigned slot = 0; slot < atom->get_num_oterm_slots(); ++slot)
    if (CDB_ATOM_OTERM const* oterm = atom->get_oterm_slot(slot); oterm && uses(oterm))
      bits += CUT_RPT_UTILITY::get_ram_bits_used_in_atom(atom, oterm);
  return bits;
}

int ram_bits_of(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!atom->is_ram()) return 0;
  int const bits =
      bits_behind_outputs(atom, [](CDB_ATOM_OTERM const* oterm) { return oterm->is_used_as(DB_PORT_A_DATA_OUT); });
  return bits > 0 ? bits : 0;
}

template <class ATOM>
int ram_bits_of_list(std::vector<ATOM*> const& atoms, std::string& heading) {
  heading = RDB_TOTAL_MEMORY_BITS;
  return parallel_sum(atoms, ram_bits_of);
}

bool is_lutram_type(CDB_ATOM_TYPE type) {
  return type == CDB_ATOM_DUSKAVEL_LUTRAM_ENUM || type == CDB_ATOM_WYVREL_LUTRAM_ENUM ||
         type == CDB_ATOM_KESTRAMO_LUTRAM_ENUM || type == CDB_ATOM_FREYAMO_LUTRAM_ENUM;
}

// Where a RAM atom's block lies: none (all ones) for an atom at location element 0.
std::uint32_t ram_block_location(CDB_ATOM_NODE const* atom, DEV_DEVICE const* device) {
  if (atom->get_location_element() == DEV_ELEMENT_PER_PORT_EAB) {
    // The block's id comes from the device's die; without a device there is none to ask.
    if (!(device != NULL)) KINTERNAL_ERROR("device != NULL");
    return CUT_RAM_UTIL::get_ram_uid_location(device, atom);
  }
  if (atom->get_location_element() == DEV_ELEMENT_INVALID) return k_unplaced_location;
  return static_cast<std::uint32_t>(atom->get_location_index());
}

int read_enum(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id) {
  int value = 0;
  cga_current_interface()->get_enum_data(atom, id, &value);
  return value;
}

// The I/O utility of the current device's family, when a device tells one.
std::unique_ptr<CUT_ATOM_IO> current_io_util() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device || !device->get_basic_info()) return nullptr;
  DEV_FAMILY_ENUM const family = device->get_basic_info()->get_family_enum();
  if (!CUT_ATOM_IO::is_available(family)) return nullptr;
  return std::unique_ptr<CUT_ATOM_IO>(CUT_ATOM_IO::create_util(MEM_SEGMENT::get_default_segment(), family, false));
}

bool is_user_pin(CDB_ATOM_NODE* atom, CUT_ATOM_IO const* io) {
  if (!atom->is_pin()) return false;
  if (!io) return true;
  if (CUT_HSSI_UTIL::is_cvanta_io(atom)) return false;
  for (int const kind : k_non_user_reservations)
    if (io->is_reserved_as(atom, kind)) return false;
  return true;
}
}  // namespace

CUT_RPT_GREEDY_STATS::CUT_RPT_GREEDY_STATS() : m_lab_count(-1), m_alut_ff_count(-1) {}

CUT_RPT_GREEDY_STATS::~CUT_RPT_GREEDY_STATS() = default;

void CUT_RPT_GREEDY_STATS::set_post_greedy_ale_stats(int lab_count, int alut_ff_count) {
  m_lab_count = lab_count;
  m_alut_ff_count = alut_ff_count;
  msg_vdebug_impl(2, "%s", BREVANT::fmt_sprintf("cut rpt utility: greedy lab count was %d", lab_count).c_str());
}

int CUT_RPT_UTILITY::get_logic_elements_used(CUT_ATOM_COUNTER const& counter) {
  return count_of(counter, {DEV_ELEMENT_LE_COMB, DEV_ELEMENT_MACROCELL});
}
int CUT_RPT_UTILITY::get_logic_elements_used(CDB_ATOM_NETLIST* netlist) {
  return counted(netlist, [](CUT_ATOM_COUNTER const& c) { return get_logic_elements_used(c); });
}

int CUT_RPT_UTILITY::get_vv_rx_pma_used(CUT_ATOM_COUNTER const& counter) {
  return count_of(counter, {DEV_ELEMENT_HSSI_PMA_RX_DESER, DEV_ELEMENT_HSSI_PX_PMA_RX_DESER,
                            DEV_ELEMENT_HSSI_PX2_RX_DESER});
}
int CUT_RPT_UTILITY::get_vv_rx_pma_used(CDB_ATOM_NETLIST* netlist) {
  return counted(netlist, [](CUT_ATOM_COUNTER const& c) { return get_vv_rx_pma_used(c); });
}

int CUT_RPT_UTILITY::get_gxb_rxs_used(CUT_ATOM_COUNTER const& counter) {
  return count_of(counter, {DEV_ELEMENT_GXB_RECEIVER, DEV_ELEMENT_GXB_RX_PCS});
}
int CUT_RPT_UTILITY::get_gxb_rxs_used(CDB_ATOM_NETLIST* netlist) {
  return counted(netlist, [](CUT_ATOM_COUNTER const& c) { return get_gxb_rxs_used(c); });
}

int CUT_RPT_UTILITY::get_vv_tx_pma_used(CUT_ATOM_COUNTER const& counter) {
  return count_of(counter, {DEV_ELEMENT_HSSI_PMA_TX_SER, DEV_ELEMENT_HSSI_PX_PMA_TX_SER,
                            DEV_ELEMENT_HSSI_PX2_TX_SER});
}
int CUT_RPT_UTILITY::get_vv_tx_pma_used(CDB_ATOM_NETLIST* netlist) {
  return counted(netlist, [](CUT_ATOM_COUNTER const& c) { return get_vv_tx_pma_used(c); });
}

int CUT_RPT_UTILITY::get_gxb_txs_used(CUT_ATOM_COUNTER const& counter) {
  return count_of(counter, {DEV_ELEMENT_GXB_TRANSMITTER, DEV_ELEMENT_GXB_TX_PCS});
}
int CUT_RPT_UTILITY::get_gxb_txs_used(CDB_ATOM_NETLIST* netlist) {
  return counted(netlist, [](CUT_ATOM_COUNTER const& c) { return get_gxb_txs_used(c); });
}

int CUT_RPT_UTILITY::get_dlls_used(CDB_ATOM_NETLIST* netlist) {
  return counted(netlist, [](CUT_ATOM_COUNTER const& c) { return count_of(c, {DEV_ELEMENT_DLL}); });
}

int CUT_RPT_UTILITY::get_serdes_tx_fifos_used(CDB_ATOM_NETLIST*) { KINTERNAL_ERROR("dead code"); }
int CUT_RPT_UTILITY::get_serdes_rx_fifos_used(CDB_ATOM_NETLIST*) { KINTERNAL_ERROR("dead code"); }

int CUT_RPT_UTILITY::get_registers_used(std::vector<CDB_ATOM_NODE*> const& atoms) {
  return parallel_sum(atoms, registers_of);
}

int CUT_RPT_UTILITY::get_registers_used(CDB_ATOM_NETLIST* atom_netlist) {
  if (!(atom_netlist != NULL)) KINTERNAL_ERROR("atom_netlist != NULL");
  return get_registers_used(atoms_of<CDB_ATOM_NODE>(atom_netlist));
}

int CUT_RPT_UTILITY::get_vlrg_registers_used(CDB_ATOM_NETLIST* atom_netlist) {
  if (!(atom_netlist != NULL)) KINTERNAL_ERROR("atom_netlist != NULL");
  return walk_sum(atom_netlist, [](CDB_ATOM_NODE const* atom) {
    return !is_virtual_io(atom) && CUT_ATOM_UTIL::is_vlrg_marked_reg(atom);
  });
}

int CUT_RPT_UTILITY::get_ddio_registers_used(CDB_ATOM_NETLIST* atom_netlist) {
  if (!(atom_netlist != NULL)) KINTERNAL_ERROR("atom_netlist != NULL");
  return walk_sum(atom_netlist, [](CDB_ATOM_NODE const* atom) {
    return atom->is_ddio_in() || atom->is_ddio_out() || atom->is_ddio_oe() ? 2 : 0;
  });
}

int CUT_RPT_UTILITY::get_ram_bits_used(std::vector<CDB_ATOM_NODE*> const& atoms, std::string& heading) {
  return ram_bits_of_list(atoms, heading);
}

int CUT_RPT_UTILITY::get_ram_bits_used(CDB_ATOM_NETLIST const* netlist, std::string* heading) {
  return ram_bits_of_list(atoms_of<CDB_ATOM_NODE const>(netlist), *heading);
}

int CUT_RPT_UTILITY::get_ram_bits_used_in_atom(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm) {
  if (is_lutram_type(atom->get_atom_type())) {
    KASSERT(atom->is_lutram());
    unsigned const first = cut_cga_get_uint_data(atom, CGA_UINT_FIRST_ADDRESS, false);
    unsigned const last = cut_cga_get_uint_data(atom, CGA_UINT_LAST_ADDRESS, false);
    return static_cast<int>(last - first + 1);
  }
  CDB_RAM_SLICE_INFO const slice = CUT_RAM_UTIL::get_slice_info(atom, oterm);
  return static_cast<int>(slice.get_last_address() - slice.get_first_address() + 1);
}

int CUT_RPT_UTILITY::get_lutram_bits_used(CDB_ATOM_NETLIST* netlist, DEV_DEVICE*, bool, std::string* heading) {
  *heading = RDB_TOTAL_LUTRAM_BITS;
  return walk_sum(netlist, [](CDB_ATOM_NODE const* atom) {
    if (!atom->is_lutram()) return 0;
    return bits_behind_outputs(atom, [](CDB_ATOM_OTERM const* oterm) {
      return (oterm->is_used_as(DB_PORT_B_DATA_OUT) && oterm->get_first_fanout(CDB_TRAVERSE::FLATTEN)) ||
             oterm->is_used_as(DB_DATA_OUT);
    });
  });
}

bool CUT_RPT_UTILITY::get_memory_block_counts(CDB_ATOM_NETLIST* atom_netlist, DEV_DEVICE* device, int* type0,
                                              int* type1, int* type2) {
  if (!atom_netlist) KINTERNAL_ERROR("atom_netlist");
  int* const by_block_type[] = {type0, type1, type2};
  for (int* count : by_block_type) *count = 0;
  std::unordered_set<std::uint32_t> seen;
  for_each_atom(atom_netlist, [&](CDB_ATOM_NODE const* atom) {
    if (!atom->is_ram()) return;
    std::uint32_t const location = ram_block_location(atom, device);
    if (location == k_unplaced_location || !seen.insert(location).second) return;
    unsigned const block_type = CUT_RAM_UTIL::get_target_block_type(atom);
    if (block_type < std::size(by_block_type)) ++*by_block_type[block_type];
  });
  return true;
}

int CUT_RPT_UTILITY::get_user_pins_used(CDB_ATOM_NETLIST* netlist) {
  std::unique_ptr<CUT_ATOM_IO> const io = current_io_util();
  return walk_sum(netlist, [&](CDB_ATOM_NODE* atom) { return is_user_pin(atom, io.get()); });
}

int CUT_RPT_UTILITY::get_user_pins_used_synth(CDB_ATOM_NETLIST* netlist) {
  return walk_sum(netlist, [](CDB_ATOM_NODE const* atom) { return atom->is_port(); });
}

int CUT_RPT_UTILITY::get_ufm_blocks_used(CDB_ATOM_NETLIST* netlist) {
  return walk_sum(netlist, [](CDB_ATOM_NODE const*) { return 0; });
}

bool CUT_RPT_UTILITY::atom_is_iopll(CDB_ATOM_NODE const* atom) {
  if (!atom->is_iopll()) return false;
  int const mode = read_enum(atom, CGA_ENUM_PROT_MODE);
  return std::find(std::begin(k_non_io_bank_prot_modes), std::end(k_non_io_bank_prot_modes), mode) ==
         std::end(k_non_io_bank_prot_modes);
}

bool CUT_RPT_UTILITY::atom_is_fabric_iopll(CDB_ATOM_NODE const* atom) {
  return atom->is_iopll() && read_enum(atom, CGA_ENUM_IOPLL_TYPE) == k_fabric_iopll_type;
}

bool CUT_RPT_UTILITY::atom_is_io_bank_iopll(CDB_ATOM_NODE const* atom) {
  return atom_is_iopll(atom) && !atom_is_fabric_iopll(atom);
}
