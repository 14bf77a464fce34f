/*
 * Works out the figures and names that utilisation reports print: resources a netlist uses,
 * resources the device offers, atom predicates, location keys and location names. Used figures
 * come either from a CUT_ATOM_COUNTER filled from the netlist or from a walk over the flattened
 * atoms, whose 64-bit sums are clamped to int at the end. Available figures are read from the
 * current device at each call, so they follow a change of device and are zero without one.
 * Register and RAM-bit counts run on several threads, so the functions they call per atom must not
 * post messages or write shared state; RAM warnings are gathered and posted afterwards. The greedy
 * statistics and the timing text are process-wide state.
 */
#include "cut_rpt_utility_sys.h"

#include <tbb/blocked_range.h>
#include <tbb/combinable.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_for_each.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_counter_sys.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_message_name.h"
#include "cut_atom_util_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_hssi_util_sys.h"
#include "cut_io_property_symbols.h"
#include "cut_lcell_util_sys.h"
#include "cut_logic_module_util_sys.h"
#include "cut_msgs.h"
#include "cut_ram_util_sys.h"
#include "cut_rpt_entity_utilization_tables.h"
#include "cut_vlrg_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_part_manager.h"
#include "dloc/dloc_translator.h"
#include "dmgr/dmgr_utility.h"
#include "gen/gen_profile.h"
#include "gen/gen_util.h"
#include "hdb/hdb_instance_name.h"
#include "khd/khd_db_entries.h"
#include "ktl/ktl_ascii.h"
#include "mem/mem_initializer.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"
#include "rdb/rdb_strings.h"
#include "snaw/cdb_snaw.h"

CUT_RPT_GREEDY_STATS cut_rpt_greedy_stats;

namespace {
// These namespace-scope objects are built from top to bottom when the program or library loads, so
// the memory initializer is in place before the two below it. Keep the order.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call for its effect and stores 0; the variable exists so that the
// call happens at load time.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
CUT_IO_PROPERTY_SYMBOLS const l_property_symbols;

// Holds a pointer and not a copy, so a text handed to the setter must outlive its last reader.
// Until one is set, readers get the "not applicable" text.
char const* cut_meet_timing_requirements = RDB_NOT_APPLICABLE;

// Pin reservations that make a pin no user pin, in the order they are asked; kind 3 is
// a reservation the I/O header has no name for.
constexpr int k_non_user_reservations[] = {CDB_IO_RESERVED_TYPE_PROGRAMMING, CDB_IO_RESERVED_TYPE_JTAG, 3,
                                           CDB_IO_RESERVED_TYPE_ADC};
// IOPLL protocol modes (prot_mode) that leave an IOPLL no I/O-bank PLL, and the IOPLL
// type (iopll_type) of a fabric IOPLL.
constexpr int k_non_io_bank_prot_modes[] = {3, 6};
constexpr int k_fabric_iopll_type = 2;
// Doubles as "count nothing" in the memory block count. An index of -1 cast to 32 unsigned bits
// gives this same value, so such an atom reads as unplaced too.
constexpr std::uint32_t k_unplaced_location = 0xFFFFFFFFu;

// Fills a fresh counter from the whole netlist on every call. A caller that wants several figures
// should fill one counter itself and use the overloads that take a counter.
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

// The bit is asked for only where it is legal for the atom; for other atoms the answer is false.
bool is_virtual_io(CDB_ATOM_NODE const* atom) {
  return atom->bit_is_legal(CDB_ATOM_BITS_VIRTUAL_IO) && atom->test_bit(CDB_ATOM_BITS_VIRTUAL_IO);
}

// A sum as the reports' int counts hold it: a design whose memories' geometry is out of
// all proportion gives the largest count rather than a wrapped one.
int saturated_count(std::int64_t sum) {
  // A sum of 3,000,000,000 comes back as 2,147,483,647, and a negative sum as 0.
  return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

// The sum of what each atom of the list counts, over oneTBB's threads. Each thread adds
// into a sum of its own, and the sums are added once at the end: one atomic total that
// every thread adds to makes eight threads slower than one.
template <class ATOM, class COUNT_ONE>
int parallel_sum(std::vector<ATOM*> const& atoms, COUNT_ONE count_one) {
  // The lambda gives each thread's sum its starting value of zero; the threads share no total
  // while the loop runs.
  tbb::combinable<std::int64_t> sums([] { return std::int64_t{0}; });
  tbb::parallel_for_each(atoms.begin(), atoms.end(), [&](ATOM* atom) {
    // Atoms that count nothing skip the lookup of the thread's own sum. The function passed in
    // runs on several threads at once, so it may only read.
    if (int const n = count_one(atom)) sums.local() += n;
  });
  return saturated_count(sums.combine(std::plus<std::int64_t>()));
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
  // Added up in 64 bits and clamped once at the end. The function may return a bool, in which case
  // each true adds one.
  std::int64_t total = 0;
  for_each_atom(netlist, [&](auto* atom) { total += count_one(atom); });
  return saturated_count(total);
}

// Copies the traversal into a vector because the parallel loops need random access. The vector
// keeps the traversal order, which later decides the order of the RAM warnings.
template <class ATOM>
std::vector<ATOM*> atoms_of(auto* netlist) {
  std::vector<ATOM*> atoms;
  atoms.reserve(netlist->size());
  for (ATOM* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) atoms.push_back(atom);
  return atoms;
}

// What one atom adds to the register count: nothing for a virtual I/O, the number of I/O registers
// for a pin, and one or zero for a flip-flop. It runs on worker threads through
// get_registers_used.
int registers_of(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (is_virtual_io(atom)) return 0;
  // Pins are settled before the flip-flop test, since one pin may hold several registers while a
  // flip-flop atom counts at most one.
  if (atom->is_pin()) return static_cast<int>(CUT_ATOM_IO::get_number_of_io_registers(atom));
  if (!atom->is_ff() || CUT_VLRG_UTIL::is_ff_bypassed(atom)) return 0;
  int const kind = atom->get_register_kind();
  // A flip-flop of another kind still counts when it is marked as a vlrg register. The result of
  // the test is the count, 1 or 0.
  return kind == CDB_REGISTER_KIND_LOGIC_CELL || kind == CDB_REGISTER_KIND_LUT ||
         CUT_ATOM_UTIL::is_vlrg_marked_reg(atom);
}

// The bits behind the output terms of the atom that pass the test.
template <class USES>
int bits_behind_outputs(CDB_ATOM_NODE const* atom, USES uses) {
  // Goes through get_ram_bits_used_in_atom, which may post a warning, so it belongs in a walk on
  // the calling thread and not in one of the parallel loops.
  std::int64_t bits = 0;
  for (unsigned slot = 0; slot < atom->get_num_oterm_slots(); ++slot)
    if (CDB_ATOM_OTERM const* oterm = atom->get_oterm_slot(slot); oterm && uses(oterm))
      bits += CUT_RPT_UTILITY::get_ram_bits_used_in_atom(atom, oterm);
  return saturated_count(bits);
}

// A RAM's data output without slice information, by the RAM's place in the list.
struct UNSLICED_OUTPUT {
  // The place in the list, not the atom's address, is the sort key, so the warnings come out in
  // the same order however the threads shared the work.
  std::size_t position;
  CDB_ATOM_OTERM const* oterm;
};

// The bits behind a RAM's port-A data outputs, posting nothing: the outputs without slice
// information go to `unsliced`.
int ram_bits_of(CDB_ATOM_NODE const* atom, std::size_t position, std::vector<UNSLICED_OUTPUT>& unsliced) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!atom->is_ram()) return 0;
  std::int64_t bits = 0;
  for (unsigned slot = 0; slot < atom->get_num_oterm_slots(); ++slot) {
    CDB_ATOM_OTERM const* oterm = atom->get_oterm_slot(slot);
    // Port-B data outputs are passed over, so a memory read through both ports does not have its
    // bits added a second time.
    if (!oterm || !oterm->is_used_as(DB_PORT_A_DATA_OUT)) continue;
    bool sliced = true;
    bits += cut_rpt_ram_bits_of_output(atom, oterm, &sliced);
    if (!sliced) unsliced.push_back({position, oterm});
  }
  return saturated_count(bits);
}

// Counted over oneTBB's threads; what the count could not read is posted afterwards from
// the calling thread, in list order.
template <class ATOM>
int ram_bits_of_list(std::vector<ATOM*> const& atoms, std::string& heading) {
  // Set before any counting, so the caller gets a heading for an empty list as well.
  heading = RDB_TOTAL_MEMORY_BITS;
  tbb::combinable<std::int64_t> sums([] { return std::int64_t{0}; });
  tbb::combinable<std::vector<UNSLICED_OUTPUT>> unsliced;
  // Loops over indices rather than atoms because each output without slice information must
  // remember its atom's place in the list.
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, atoms.size()), [&](tbb::blocked_range<std::size_t> const& range) {
    std::int64_t sum = 0;
    // Fetched once for the whole range, which spares a thread-local lookup for each atom. The
    // reference stays with this thread, so appending needs no lock.
    std::vector<UNSLICED_OUTPUT>& found = unsliced.local();
    for (std::size_t i = range.begin(); i != range.end(); ++i) sum += ram_bits_of(atoms[i], i, found);
    sums.local() += sum;
  });
  std::vector<UNSLICED_OUTPUT> all;
  unsliced.combine_each([&](std::vector<UNSLICED_OUTPUT> const& some) { all.insert(all.end(), some.begin(), some.end()); });
  // The threads' lists are joined in no fixed order, and the sort restores list order. One atom is
  // handled by one thread, so its outputs are already in slot order, and a stable sort keeps them
  // so.
  std::stable_sort(all.begin(), all.end(),
                   [](UNSLICED_OUTPUT const& a, UNSLICED_OUTPUT const& b) { return a.position < b.position; });
  // Back on the calling thread with the parallel loop finished, so posting is in order here. The
  // bits of these outputs are already in the sums.
  for (UNSLICED_OUTPUT const& output : all) cut_rpt_post_ram_without_slice_information(output.oterm->get_atom(), output.oterm);
  return saturated_count(sums.combine(std::plus<std::int64_t>()));
}

bool is_lutram_type(CDB_ATOM_TYPE type) {
  return type == CDB_ATOM_DUSKAVEL_LUTRAM_ENUM || type == CDB_ATOM_WYVREL_LUTRAM_ENUM ||
         type == CDB_ATOM_KESTRAMO_LUTRAM_ENUM || type == CDB_ATOM_FREYAMO_LUTRAM_ENUM;
}

// Where a RAM atom's block lies: none (all ones) for an atom at location element 0.
std::uint32_t ram_block_location(CDB_ATOM_NODE const* atom, DEV_DEVICE const* device) {
  // For this element kind the atom's own index does not name the block, so the block's id is asked
  // of the device. Atoms that share a block must get the same value here, as the block count
  // relies on it.
  if (atom->get_location_element() == DEV_ELEMENT_PER_PORT_EAB) {
    // The block's id comes from the device's die; without a device there is none to ask.
    if (!(device != NULL)) KINTERNAL_ERROR("device != NULL");
    return CUT_RAM_UTIL::get_ram_uid_location(device, atom);
  }
  if (atom->get_location_element() == DEV_ELEMENT_INVALID) return k_unplaced_location;
  return static_cast<std::uint32_t>(atom->get_location_index());
}

// A value the interface leaves unwritten reads as 0, which matches none of the protocol modes or
// the IOPLL type tested for in this code.
int read_enum(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id) {
  int value = 0;
  cga_current_interface()->get_enum_data(atom, id, &value);
  return value;
}

// The I/O utility of the current device's family, when a device tells one.
std::unique_ptr<CUT_ATOM_IO> current_io_util() {
  // Gives null without a device, without its basic information, or for a family that has no I/O
  // utility. The caller owns the result.
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device || !device->get_basic_info()) return nullptr;
  DEV_FAMILY_ENUM const family = device->get_basic_info()->get_family_enum();
  if (!CUT_ATOM_IO::is_available(family)) return nullptr;
  return std::unique_ptr<CUT_ATOM_IO>(CUT_ATOM_IO::create_util(MEM_SEGMENT::get_default_segment(), family, false));
}

// Without an I/O utility the reservations cannot be asked, so every pin counts as a user pin. With
// one, a cvanta I/O or a pin under any of the listed reservations is left out.
bool is_user_pin(CDB_ATOM_NODE* atom, CUT_ATOM_IO const* io) {
  if (!atom->is_pin()) return false;
  if (!io) return true;
  if (CUT_HSSI_UTIL::is_cvanta_io(atom)) return false;
  for (int const kind : k_non_user_reservations)
    if (io->is_reserved_as(atom, kind)) return false;
  return true;
}
}  // namespace

// -1 tells "not recorded yet" apart from a real count of 0.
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

// Both FIFO counts stay callable by signature, but a call ends in an internal error and yields no
// number.
int CUT_RPT_UTILITY::get_serdes_tx_fifos_used(CDB_ATOM_NETLIST*) { KINTERNAL_ERROR("dead code"); }
int CUT_RPT_UTILITY::get_serdes_rx_fifos_used(CDB_ATOM_NETLIST*) { KINTERNAL_ERROR("dead code"); }

int CUT_RPT_UTILITY::get_registers_used(std::vector<CDB_ATOM_NODE*> const& atoms) {
  return parallel_sum(atoms, registers_of);
}

// The netlist is flattened into a list first, so both overloads give the same count for the same
// atoms.
int CUT_RPT_UTILITY::get_registers_used(CDB_ATOM_NETLIST* atom_netlist) {
  if (!(atom_netlist != NULL)) KINTERNAL_ERROR("atom_netlist != NULL");
  return get_registers_used(atoms_of<CDB_ATOM_NODE>(atom_netlist));
}

// Counts each marked atom once. Unlike get_registers_used, it asks neither for the register kind
// nor whether the flip-flop is bypassed, so this figure need not be a part of that one.
int CUT_RPT_UTILITY::get_vlrg_registers_used(CDB_ATOM_NETLIST* atom_netlist) {
  if (!(atom_netlist != NULL)) KINTERNAL_ERROR("atom_netlist != NULL");
  return walk_sum(atom_netlist, [](CDB_ATOM_NODE const* atom) {
    return !is_virtual_io(atom) && CUT_ATOM_UTIL::is_vlrg_marked_reg(atom);
  });
}

int CUT_RPT_UTILITY::get_ddio_registers_used(CDB_ATOM_NETLIST* atom_netlist) {
  if (!(atom_netlist != NULL)) KINTERNAL_ERROR("atom_netlist != NULL");
  return walk_sum(atom_netlist, [](CDB_ATOM_NODE const* atom) {
    // The three tests together choose between 2 and 0: an atom that passes more than one of them
    // still counts 2, not 4 or 6.
    return atom->is_ddio_in() || atom->is_ddio_out() || atom->is_ddio_oe() ? 2 : 0;
  });
}

int CUT_RPT_UTILITY::get_ram_bits_used(std::vector<CDB_ATOM_NODE*> const& atoms, std::string& heading) {
  return ram_bits_of_list(atoms, heading);
}

int CUT_RPT_UTILITY::get_ram_bits_used(CDB_ATOM_NETLIST const* netlist, std::string* heading) {
  return ram_bits_of_list(atoms_of<CDB_ATOM_NODE const>(netlist), *heading);
}

// The variant that posts at once, for use on a single thread. The parallel count calls
// cut_rpt_ram_bits_of_output directly and keeps the warnings for later.
int CUT_RPT_UTILITY::get_ram_bits_used_in_atom(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm) {
  bool sliced = true;
  int const bits = cut_rpt_ram_bits_of_output(atom, oterm, &sliced);
  if (!sliced) cut_rpt_post_ram_without_slice_information(atom, oterm);
  return bits;
}

// Bits of the memory behind one output, taking one bit from each word it covers. It posts nothing
// and reports a missing slice through `sliced`, which lets worker threads call it.
int cut_rpt_ram_bits_of_output(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm, bool* sliced) {
  *sliced = true;
  // A LUTRAM carries its address range on the atom itself, so no slice is looked up and `sliced`
  // stays true.
  if (is_lutram_type(atom->get_atom_type())) {
    KASSERT(atom->is_lutram());
    unsigned const first = cut_cga_get_uint_data(atom, CGA_UINT_FIRST_ADDRESS, false);
    unsigned const last = cut_cga_get_uint_data(atom, CGA_UINT_LAST_ADDRESS, false);
    // Both addresses are inclusive, hence the + 1: first 0 and last 511 give 512 bits.
    return static_cast<int>(last - first + 1);
  }
  CDB_RAM_SLICE_INFO slice;
  if (CUT_RAM_UTIL::find_slice_info(atom, oterm, &slice))
    return static_cast<int>(slice.get_last_address() - slice.get_first_address() + 1);
  // Without its slice, an output holds a bit of every word of its port.
  *sliced = false;
  // An output that is not port-A data is measured by the depth of port B. With a depth of 1024 the
  // output counts as 1024 bits.
  return static_cast<int>(
      CUT_RAM_UTIL::get_logical_depth(atom, oterm->is_used_as(DB_PORT_A_DATA_OUT) ? CDB_RAM_PORT_A : CDB_RAM_PORT_B));
}

void cut_rpt_post_ram_without_slice_information(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm) {
  // Outputs with a higher port index return silently, so a RAM with 32 outputs lacking slices does
  // not produce 32 warnings.
  if (oterm->get_port_index() != 0) return;  // once a RAM: at its first data output
  std::unique_ptr<MSG_POST> const warning(MSG_CUT::W::CUT_RAM_WITHOUT_SLICE_INFORMATION(cut_atom_message_name(atom)));
  warning->post();
}

// The device and the flag take no part in the result. The walk is serial because the per-output
// count may post.
int CUT_RPT_UTILITY::get_lutram_bits_used(CDB_ATOM_NETLIST* netlist, DEV_DEVICE*, bool, std::string* heading) {
  *heading = RDB_TOTAL_LUTRAM_BITS;
  return walk_sum(netlist, [](CDB_ATOM_NODE const* atom) {
    if (!atom->is_lutram()) return 0;
    return bits_behind_outputs(atom, [](CDB_ATOM_OTERM const* oterm) {
      // A port-B data output counts only when something reads it, while a plain data output counts
      // with or without a fanout.
      return (oterm->is_used_as(DB_PORT_B_DATA_OUT) && oterm->get_first_fanout(CDB_TRAVERSE::FLATTEN)) ||
             oterm->is_used_as(DB_DATA_OUT);
    });
  });
}

// Counts distinct blocks rather than atoms, since several RAM atoms can lie in one block. All
// three result pointers must be valid: they are zeroed before the walk. The result is always true.
bool CUT_RPT_UTILITY::get_memory_block_counts(CDB_ATOM_NETLIST* atom_netlist, DEV_DEVICE* device, int* type0,
                                              int* type1, int* type2) {
  if (!atom_netlist) KINTERNAL_ERROR("atom_netlist");
  int* const by_block_type[] = {type0, type1, type2};
  for (int* count : by_block_type) *count = 0;
  std::unordered_set<std::uint32_t> seen;
  for_each_atom(atom_netlist, [&](CDB_ATOM_NODE const* atom) {
    if (!atom->is_ram()) return;
    std::uint32_t const location = ram_block_location(atom, device);
    // The unplaced value is tested first so that it never enters the set. A location seen before
    // ends the visit, so the first atom found in a block decides the block's type.
    if (location == k_unplaced_location || !seen.insert(location).second) return;
    unsigned const block_type = CUT_RAM_UTIL::get_target_block_type(atom);
    // Three types have a counter. A block of a higher type is remembered as seen but counted
    // nowhere.
    if (block_type < std::size(by_block_type)) ++*by_block_type[block_type];
  });
  return true;
}

int CUT_RPT_UTILITY::get_user_pins_used(CDB_ATOM_NETLIST* netlist) {
  // Made once for the whole walk and shared by every atom; it may be null, which is_user_pin
  // allows for.
  std::unique_ptr<CUT_ATOM_IO> const io = current_io_util();
  return walk_sum(netlist, [&](CDB_ATOM_NODE* atom) { return is_user_pin(atom, io.get()); });
}

// Counts ports rather than pins, and needs neither a device nor the reservations that
// get_user_pins_used looks at.
int CUT_RPT_UTILITY::get_user_pins_used_synth(CDB_ATOM_NETLIST* netlist) {
  return walk_sum(netlist, [](CDB_ATOM_NODE const* atom) { return atom->is_port(); });
}

int CUT_RPT_UTILITY::get_ufm_blocks_used(CDB_ATOM_NETLIST* netlist) {
  return walk_sum(netlist, [](CDB_ATOM_NODE const*) { return 0; });
}

// Narrower than the atom's own is_iopll: an IOPLL in one of the listed protocol modes gives false
// here.
bool CUT_RPT_UTILITY::atom_is_iopll(CDB_ATOM_NODE const* atom) {
  if (!atom->is_iopll()) return false;
  int const mode = read_enum(atom, CGA_ENUM_PROT_MODE);
  return std::find(std::begin(k_non_io_bank_prot_modes), std::end(k_non_io_bank_prot_modes), mode) ==
         std::end(k_non_io_bank_prot_modes);
}

// Looks at the IOPLL type alone, so an IOPLL in an excluded protocol mode can pass this test and
// still fail atom_is_iopll.
bool CUT_RPT_UTILITY::atom_is_fabric_iopll(CDB_ATOM_NODE const* atom) {
  return atom->is_iopll() && read_enum(atom, CGA_ENUM_IOPLL_TYPE) == k_fabric_iopll_type;
}

bool CUT_RPT_UTILITY::atom_is_io_bank_iopll(CDB_ATOM_NODE const* atom) {
  return atom_is_iopll(atom) && !atom_is_fabric_iopll(atom);
}

// What the device offers.

namespace {
// These lists name the same element kinds as the used counts above. Change both sides together, or
// a report would set used elements of one set of kinds against available ones of another.
constexpr DEV_ELEMENT_ENUM k_logic_element_kinds[] = {DEV_ELEMENT_LE_COMB, DEV_ELEMENT_MACROCELL};
constexpr DEV_ELEMENT_ENUM k_memory_kinds[] = {DEV_ELEMENT_EAB, DEV_ELEMENT_ESB, DEV_ELEMENT_SMALL_EAB,
                                               DEV_ELEMENT_MEDIUM_EAB, DEV_ELEMENT_LARGE_EAB};
constexpr DEV_ELEMENT_ENUM k_gxb_rx_kinds[] = {DEV_ELEMENT_GXB_RECEIVER, DEV_ELEMENT_GXB_RX_PCS};
constexpr DEV_ELEMENT_ENUM k_gxb_tx_kinds[] = {DEV_ELEMENT_GXB_TRANSMITTER, DEV_ELEMENT_GXB_TX_PCS};
constexpr DEV_ELEMENT_ENUM k_vv_rx_pma_kinds[] = {DEV_ELEMENT_HSSI_PMA_RX_DESER, DEV_ELEMENT_HSSI_PX_PMA_RX_DESER,
                                                  DEV_ELEMENT_HSSI_PX2_RX_DESER};
constexpr DEV_ELEMENT_ENUM k_vv_tx_pma_kinds[] = {DEV_ELEMENT_HSSI_PMA_TX_SER, DEV_ELEMENT_HSSI_PX_PMA_TX_SER,
                                                  DEV_ELEMENT_HSSI_PX2_TX_SER};
// A package pin's pad: none when the item holds all ones.
constexpr int k_no_package_pin = -1;

// An item the object does not carry reads as false, so callers need no validity test of their own.
bool is_set(DEV_DATA const& data, int item) { return data.is_valid_bool_enum(item) && data.get_bool_data(item); }

DEV_BASIC_INFO const* basic_info_of(DEV_DEVICE const* device, char const* failure) {
  DEV_BASIC_INFO const* basic_info = device->get_basic_info();
  if (!basic_info) KINTERNAL_ERROR(failure);
  return basic_info;
}

DEV_PAD_INFO const& pad_info_of(DEV_DEVICE const* device, char const* failure) {
  DEV_PAD_INFO const* pad_info = device->get_pad_info();
  if (!pad_info) KINTERNAL_ERROR(failure);
  return *pad_info;
}

// Calls visit(pad) for every pad of the device.
template <class VISIT>
void for_each_pad(DEV_PAD_INFO const& pad_info, char const* null_pad, VISIT visit) {
  // Pad ids run without gaps from 0 to the count less one, so a missing pad is an internal error
  // and is not skipped.
  for (int id = 0; id < pad_info.get_pad_count(); ++id) {
    DEV_PAD const* pad = pad_info.get_pad(id);
    if (!pad) KINTERNAL_ERROR(null_pad);
    visit(*pad);
  }
}

// A missing element description and a missing item both give 0, so an element kind the device
// lacks adds nothing to a sum.
int item_of(DEV_ELEMENT_DESC const* element, int item) {
  return element && element->is_valid_int_enum(item) ? element->get_int_data(item) : 0;
}

template <std::size_t N>
int sum_available(DEV_ELEMENT_ENUM const (&elements)[N], int (*available)(DEV_ELEMENT_ENUM)) {
  int total = 0;
  for (DEV_ELEMENT_ENUM const element : elements) total += available(element);
  return total;
}

// The sum over the kinds of what the device's element description gives.
template <std::size_t N, class PER_ELEMENT>
int sum_over_descriptions(DEV_ELEMENT_ENUM const (&kinds)[N], PER_ELEMENT per_element) {
  // Without a device the sum is 0, but a device without basic information is an internal error. A
  // null description may reach the function passed in, which therefore reads it through item_of.
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return 0;
  DEV_BASIC_INFO const* basic_info = basic_info_of(device, "basic_info != NULL");
  int total = 0;
  for (DEV_ELEMENT_ENUM const kind : kinds) total += per_element(basic_info->get_element_by_enum(kind));
  return total;
}

// A pad counts when it is bonded, has at least one of the four uses below, and its package pin is
// not for configuration only.
bool is_user_pad(DEV_PAD const& pad, DEV_PKG_INFO const* pkg_info) {
  if (!is_set(pad, DEV_PAD_BOOL_IS_BONDED)) return false;
  if (!is_set(pad, DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO) && !is_set(pad, DEV_PAD_BOOL_IS_HSSI_TX) &&
      !is_set(pad, DEV_PAD_BOOL_IS_HSSI_RX) && !is_set(pad, DEV_PAD_BOOL_IS_DEDICATED_CLOCK_INPUT))
    return false;
  // Without package data or a pin number nothing speaks against the pad, so it counts. The same
  // holds for a pin number of all ones just below.
  if (!pkg_info || !pad.is_valid_int_enum(DEV_PAD_INT_PACKAGE_PIN)) return true;
  int const pin = pad.get_int_data(DEV_PAD_INT_PACKAGE_PIN);
  if (pin == k_no_package_pin) return true;
  unsigned const pin_index = static_cast<unsigned>(pin);
  return !(pkg_info->is_valid_pin_bool_enum(pin_index, DEV_PIN_BOOL_IS_CONFIGURATION_ONLY) &&
           pkg_info->get_pin_bool_data(pin_index, DEV_PIN_BOOL_IS_CONFIGURATION_ONLY));
}

// The clock item must be present and false. A pad that lacks the item is left out, whereas for the
// other flags a missing item simply reads as false.
bool is_bonded_hssi_data_pad(DEV_PAD const& pad) {
  return pad.is_valid_int_enum(DEV_PAD_INT_GLOBAL_ID) && is_set(pad, DEV_PAD_BOOL_IS_HSSI_TX) &&
         is_set(pad, DEV_PAD_BOOL_IS_HSSI_DATA) && is_set(pad, DEV_PAD_BOOL_IS_BONDED) &&
         pad.is_valid_bool_enum(DEV_PAD_BOOL_IS_DEDICATED_CLOCK) && !pad.get_bool_data(DEV_PAD_BOOL_IS_DEDICATED_CLOCK);
}

int bonded_hssi_data_pads(DEV_DEVICE const* device) {
  int count = 0;
  for_each_pad(pad_info_of(device, "pad_info != NULL"), "pad != 0",
               [&](DEV_PAD const& pad) { count += is_bonded_hssi_data_pad(pad); });
  return count;
}

DYGR_PLACE_INFO const* place_info_of(DEV_DEVICE const* device, char const* failure) {
  // A missing die and a missing placement both end in the caller's message, so callers get a
  // pointer they need not test.
  DYGR_DIE_INFO const* die = device->get_die_info();
  DYGR_PLACE_INFO const* place_info = die ? die->get_place_info() : nullptr;
  if (!place_info) KINTERNAL_ERROR(failure);
  return place_info;
}

template <class BOXES>
bool any_box_holds(BOXES const& boxes, DYGR_PLACE_BLOCK_PDB const& block) {
  // No boxes hold no block, and the test comes first to spare unpacking the block. Overlapping
  // boxes do no harm: the answer is yes or no, so a block inside two of them counts once.
  if (boxes.empty()) return false;
  DYGR_PLACE_BLOCK_UDM const seen(block);
  int const x = seen.get_x();
  int const y = seen.get_y();
  return std::any_of(boxes.begin(), boxes.end(), [&](KTL::BBOX<2, int> const& box) { return box.contains(x, y); });
}
}  // namespace

CUT_RPT_UTILITY::CUT_RPT_UTILITY(CMP_FACADE* facade)
    : m_facade(facade), m_cap(nullptr), m_atom_netlist(nullptr), m_family(DEV_FAMILY_INVALID) {
  // A facade is required, but its design namespace may be null, in which case the netlist stays
  // null too. A namespace without a chip entry is an internal error.
  if (!(m_facade != NULL)) KINTERNAL_ERROR("m_facade != NULL");
  m_cap = m_facade->get_design_namespace();
  if (m_cap) {
    CDB_DB_ENTRIES const* db_entries = CDB_CMP_ENTRY::get_db_entries(m_cap);
    if (!(db_entries != NULL && db_entries->get_chip_db_entry() != NULL))
      KINTERNAL_ERROR("db_entries != NULL && db_entries->get_chip_db_entry() != NULL");
    m_atom_netlist = db_entries->get_chip_db_entry()->get_atom_netlist();
  }
  m_family = m_facade->get_base_family();
}

CUT_RPT_UTILITY::~CUT_RPT_UTILITY() = default;

void CUT_RPT_UTILITY::set_meet_timing_requirements(char const* text) { cut_meet_timing_requirements = text; }

char const* CUT_RPT_UTILITY::get_meet_timing_requirements() {
  // The setter takes a null pointer without complaint; it is caught here, when the text is read.
  if (!(cut_meet_timing_requirements != 0)) KINTERNAL_ERROR("cut_meet_timing_requirements != 0");
  return cut_meet_timing_requirements;
}

int CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_ENUM element) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return 0;
  DEV_ELEMENT_DESC const* desc = basic_info_of(device, "basic_info != NULL")->get_element_by_enum(element);
  if (!desc || !desc->is_valid_int_enum(DEV_ELEMENT_INT_AVAILABLE_COUNT)) return 0;
  int const available = desc->get_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT);
  // The fallback applies when the main count is below 1: a count of 0 with a fallback of 40 gives
  // 40. Without a fallback item the count is returned as it stands.
  if (available < 1 && desc->is_valid_int_enum(DEV_ELEMENT_INT_FALLBACK_COUNT))
    return desc->get_int_data(DEV_ELEMENT_INT_FALLBACK_COUNT);
  return available;
}

int CUT_RPT_UTILITY::get_element_available(DEV_ELEMENT_ENUM element) { return get_dev_elements_available(element); }

// Reads the available count directly, without the fallback count that get_dev_elements_available
// would turn to.
int CUT_RPT_UTILITY::get_logic_elements_available() {
  return sum_over_descriptions(k_logic_element_kinds, [](DEV_ELEMENT_DESC const* element) {
    return item_of(element, DEV_ELEMENT_INT_AVAILABLE_COUNT);
  });
}

int CUT_RPT_UTILITY::get_ram_bits_available() {
  return sum_over_descriptions(k_memory_kinds, [](DEV_ELEMENT_DESC const* element) {
    // Blocks times bits per block, summed over the memory kinds: 300 blocks of 9216 bits add
    // 2,764,800. A kind that lacks either item adds 0.
    return item_of(element, DEV_ELEMENT_INT_BITS_PER_BLOCK) * item_of(element, DEV_ELEMENT_INT_AVAILABLE_COUNT);
  });
}

int CUT_RPT_UTILITY::get_ufm_blocks_available() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return 0;
  return item_of(basic_info_of(device, "basic_info != NULL")->get_element_by_enum(DEV_ELEMENT_UFM),
                 DEV_ELEMENT_INT_AVAILABLE_COUNT);
}

int CUT_RPT_UTILITY::get_user_pins_available() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return 0;
  DEV_BASIC_INFO const* basic_info = basic_info_of(device, "basic_info");
  // Asked before any pad is looked at: a device with this trait offers no user pins, whatever its
  // pads say.
  if (DEV_PART_MANAGER::test_device_trait_of(basic_info->get_device_enum(), DEV_DEVICE_TRAIT_HAS_NO_USER_PINS))
    return 0;
  // May be null; is_user_pad then judges by the pad's own flags.
  DEV_PKG_INFO const* pkg_info = device->get_pkg_info();
  int count = 0;
  for_each_pad(pad_info_of(device, "pad_info != NULL"), "pad != 0",
               [&](DEV_PAD const& pad) { count += is_user_pad(pad, pkg_info); });
  return count;
}

int CUT_RPT_UTILITY::get_gxb_rxs_available() {
  return sum_available(k_gxb_rx_kinds, &get_dev_elements_available);
}

int CUT_RPT_UTILITY::get_gxb_txs_available() {
  return sum_available(k_gxb_tx_kinds, &get_dev_elements_available);
}

int CUT_RPT_UTILITY::get_dlls_available() { return get_dev_elements_available(DEV_ELEMENT_DLL); }

int CUT_RPT_UTILITY::get_dsp_mac_elements_available() { return get_dev_elements_available(DEV_ELEMENT_MAC_ELEMENT); }

int CUT_RPT_UTILITY::get_user_hssi_channels_available(DEV_ELEMENT_ENUM element) {
  int const offered = get_dev_elements_available(element);
  // A function-local static, built at the first call and kept for the rest of the process, with
  // bonded-only counting as its default.
  static CFG_READ_ONCE_SWITCH const bonded_only("cut_report_bonded_hssi_channels", true);
  if (!bonded_only.is_on()) return offered;
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return 0;
  // The limit applies to each element kind by itself. With 24 bonded pads, a kind offering 48
  // gives 24 and a kind offering 0 gives 0.
  return std::min(bonded_hssi_data_pads(device), offered);
}

// Each kind is limited by the bonded pads before the sum is taken, so two kinds that both reach
// the limit add it twice.
int CUT_RPT_UTILITY::get_vv_rx_pma_available() {
  return sum_available(k_vv_rx_pma_kinds, &get_user_hssi_channels_available);
}

int CUT_RPT_UTILITY::get_vv_tx_pma_available() {
  return sum_available(k_vv_tx_pma_kinds, &get_user_hssi_channels_available);
}

int CUT_RPT_UTILITY::count_num_bonded_banks() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return 0;
  // A set, because many pads name the same bank and each bank must count once.
  std::unordered_set<int> banks;
  for_each_pad(pad_info_of(device, "pad_info != nullptr"), "pad != nullptr", [&](DEV_PAD const& pad) {
    if (is_set(pad, DEV_PAD_BOOL_IS_BONDED) && is_set(pad, DEV_PAD_BOOL_IS_IN_BONDED_BANK) &&
        pad.is_valid_int_enum(DEV_PAD_INT_IO_BANK_ID))
      banks.insert(pad.get_int_data(DEV_PAD_INT_IO_BANK_ID));
  });
  // Capped at the IOPLLs the device offers: 14 bonded banks on a device with 12 IOPLLs give 12.
  return std::min(static_cast<int>(banks.size()), get_dev_elements_available(DEV_ELEMENT_IOPLL));
}

// Counts the placed blocks of one element kind that lie in any of the boxes. The result is not
// capped at the device's available count, unlike that of the version for several regions.
int CUT_RPT_UTILITY::get_dev_elements_available_in_region(DEV_ELEMENT_ENUM element,
                                                         std::vector<KTL::BBOX<2, int>> const& boxes) {
  GEN_PROFILE_SCOPE const profile("CUT", "get_dev_elements_available_in_region", 2147483647);
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return 0;
  DYGR_PLACE_INFO const* place_info = place_info_of(device, "place_info != NULL");
  int count = 0;
  for (unsigned const gid : place_info->get_gids_of(element)) {
    DYGR_PLACE_BLOCK_PDB const* block = place_info->get_block(gid);
    if (block && any_box_holds(boxes, *block)) ++count;
  }
  return count;
}

KTL_2D_ARRAY<int> CUT_RPT_UTILITY::get_dev_elements_available_for_regions(
    std::vector<REGION_UTILIZATION_ARGS> const& regions, std::unordered_set<DEV_ELEMENT_ENUM> const& kinds) {
  GEN_PROFILE_SCOPE const profile("CUT", "get_dev_elements_available_for_regions", 2147483647);
  // Columns are indexed by the enum value itself, so one more than the greatest value is needed
  // for that value to have a column.
  int const num_cols = static_cast<int>(dsym_get_max_dev_element_enum()) + 1;
  KTL_2D_ARRAY<int> counts(static_cast<int>(regions.size()), num_cols, 0);
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return counts;
  DYGR_PLACE_INFO const* place_info = place_info_of(device, "place_info != nullptr");
  // One pass over all blocks serves every region and kind, instead of one search for each pair of
  // them.
  for (unsigned gid = 0; gid < place_info->get_block_count(); ++gid) {
    DYGR_PLACE_BLOCK_PDB const* block = place_info->get_block(gid);
    if (!block) continue;
    int const kind = static_cast<int>(block->get_element_enum());
    // The bound is tested because the kind is used as a column index below. Kinds nobody asked for
    // keep a count of 0.
    if (kind >= num_cols || !kinds.count(block->get_element_enum())) continue;
    // Regions are counted independently, so a block that lies in two of them adds one to each row.
    for (int region = 0; region < counts.num_rows(); ++region)
      counts(region, kind) += any_box_holds(regions[region].m_rectangles, *block);
  }
  // The cap comes after all blocks are counted. It applies to each region by itself: 120 blocks
  // found of a kind with 100 on offer give 100 in that row, whatever the other rows hold.
  for (DEV_ELEMENT_ENUM const kind : kinds) {
    if (static_cast<int>(kind) >= num_cols) continue;
    int const offered = get_dev_elements_available(kind);
    for (int region = 0; region < counts.num_rows(); ++region)
      counts(region, kind) = std::min(counts(region, kind), offered);
  }
  return counts;
}

// Atom predicates.

int CUT_RPT_UTILITY::count_num_data_inputs(CDB_ATOM_NODE* atom) {
  // Accepts combinational cells and logic modules; any other atom is an internal error, not a
  // count of 0.
  if (!(atom != 0)) KINTERNAL_ERROR("atom != 0");
  if (atom->is_lcell_comb()) return static_cast<int>(CUT_LCELL_UTIL::get_num_lut_inputs(atom));
  if (atom->is_logic_module()) return static_cast<int>(CUT_LOGIC_MODULE_UTIL::get_num_lut_inputs(atom));
  KINTERNAL_ERROR("atom->is_lcell_comb() || atom->is_logic_module()");
}

bool CUT_RPT_UTILITY::atom_is_arithmetic(CDB_ATOM_NODE* atom) {
  if (!(atom != 0)) KINTERNAL_ERROR("atom != 0");
  if (!atom->is_lcell_comb()) KINTERNAL_ERROR("atom->is_lcell_comb()");
  // A cell in a carry chain counts as arithmetic even when its own mode is not arithmetic.
  return CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(atom) || CUT_LCELL_UTIL::atom_is_lcell_in_carry_chain(atom);
}

int CUT_RPT_UTILITY::count_num_data_inputs(CUT_LCELL_READING const& cell) {
  if (cell.is_lcell_comb()) return static_cast<int>(CUT_LCELL_UTIL::get_num_lut_inputs(cell));
  // The atom overload takes a pointer to non-const, hence the cast. It handles the logic module
  // and raises the error for any other atom.
  return count_num_data_inputs(const_cast<CDB_ATOM_NODE*>(cell.get_atom()));
}

bool CUT_RPT_UTILITY::atom_is_arithmetic(CUT_LCELL_READING const& cell) {
  if (!cell.is_lcell_comb()) KINTERNAL_ERROR("atom->is_lcell_comb()");
  return CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(cell) || CUT_LCELL_UTIL::atom_is_lcell_in_carry_chain(cell);
}

namespace {
bool bit_is_set(CDB_ATOM_NODE const* atom, CDB_ATOM_BITS_ENUM bit) { return atom->test_bit(bit); }

bool is_ff_of_kind(CDB_ATOM_NODE const* atom, std::initializer_list<int> kinds) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!atom->is_ff()) return false;
  int const kind = atom->get_register_kind();
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}
}  // namespace

bool CUT_RPT_UTILITY::atom_is_a_wire_lut(CDB_ATOM_NODE const* atom, bool invertors_are_wires) {
  if (!(atom != 0)) KINTERNAL_ERROR("atom != 0");
  // Other atoms are turned away before a reading is made of them, so this may be asked of any atom
  // that is not null.
  if (!atom->is_lcell_comb()) return false;
  CUT_LCELL_READING cell(atom);
  return atom_is_a_wire_lut(cell, invertors_are_wires);
}

bool CUT_RPT_UTILITY::atom_is_a_wire_lut(CUT_LCELL_READING& cell, bool invertors_are_wires) {
  CDB_ATOM_NODE const* atom = cell.get_atom();
  if (!cell.is_lcell_comb()) return false;
  // For a cell the router created, an inverter counts as a wire even when the caller did not ask
  // for that.
  bool const test_inverter = invertors_are_wires || bit_is_set(atom, CDB_ATOM_BITS_ROUTER_CREATED);
  CUT_LCELL_UTIL::WIRE_TESTS const tests = CUT_LCELL_UTIL::test_wire_and_inverter(cell, test_inverter);
  if (!tests.wire && !tests.inverter) return false;
  // This bit overrules the tests: a cell that carries it is not reported as a wire, whatever its
  // function.
  return !bit_is_set(atom, CDB_ATOM_BITS_55);
}

bool CUT_RPT_UTILITY::atom_is_lab_ff(CDB_ATOM_NODE const* atom) {
  // Shares no register kind with atom_is_lut_ff, so a flip-flop satisfies at most one of the two.
  return is_ff_of_kind(atom, {CDB_REGISTER_KIND_LOGIC_CELL, CDB_REGISTER_KIND_HLE});
}

bool CUT_RPT_UTILITY::atom_is_lut_ff(CDB_ATOM_NODE const* atom) {
  return is_ff_of_kind(atom, {CDB_REGISTER_KIND_LUT});
}

// Location keys. The text form works in 64 bits, so that keys of an x of 2048 or more
// stay apart.

namespace {
constexpr int k_y_bits = 12;
constexpr int k_sub_bits = 8;
constexpr long long k_y_mask = (1LL << k_y_bits) - 1;
constexpr long long k_sub_mask = (1LL << k_sub_bits) - 1;

long long signed_key(long long x, long long y, long long sub) { return ((x << k_y_bits | y) << k_sub_bits) | sub; }
}  // namespace

unsigned long long CUT_RPT_UTILITY::cut_create_key_int_from_location(unsigned long long const& x, int const& y,
                                                                      int const& sub) {
  // Widened through a signed type, so a negative y or sub keeps its sign and sets every bit above
  // its own field.
  unsigned long long const wide_y = static_cast<unsigned long long>(static_cast<long long>(y));
  unsigned long long const wide_sub = static_cast<unsigned long long>(static_cast<long long>(sub));
  return ((x << k_y_bits | wide_y) << k_sub_bits) | wide_sub;
}

void CUT_RPT_UTILITY::cut_create_key_string_from_location(int const& x, int const& y, int const& sub,
                                                          std::string& out) {
  out = gen_itoa(signed_key(x, y, sub), 10);
}

void CUT_RPT_UTILITY::cut_get_location_from_key_string(std::string const& key, int& x, int& y, int& sub) {
  // Undoes the text form: "3147010" gives x 3, y 5 and sub 2. A text that does not start with a
  // number reads as 0 and gives (0, 0, 0).
  long long const k = std::strtoll(key.c_str(), nullptr, 10);
  // x is not masked, since it has all the remaining high bits. The shift is on a signed value, so
  // a negative x comes back negative.
  x = static_cast<int>(k >> (k_y_bits + k_sub_bits));
  y = static_cast<int>((k >> k_sub_bits) & k_y_mask);
  sub = static_cast<int>(k & k_sub_mask);
}

// Report names.

namespace {
CDB_ATOM_OTERM const* primary_oterm_of(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_OTERM const* oterm = atom->get_primary_oterm();
  if (!oterm) KINTERNAL_ERROR("oterm");
  return oterm;
}

bool begins_with_ignoring_case(std::string const& text, std::string_view prefix) {
  // The length is tested first, so a text shorter than the prefix is simply no match and the
  // comparison gets two views of equal length.
  return text.size() >= prefix.size() && ktl_ascii_equal_ignoring_case(std::string_view(text).substr(0, prefix.size()), prefix);
}

// A pad location text named as a pin: an I/O site's name, a pad's name after "IOPAD"
// and its separator, else the bonded pin's name.
std::string pin_name_of_location(std::string const& text, DEV_PART_ENUM part) {
  constexpr std::string_view k_pad_word = "IOPAD";
  if (begins_with_ignoring_case(text, "IOC")) return dloc_extract_ioc_name_from_location_string(text);
  // "IOPAD_X3_Y5" gives "X3_Y5". A text with nothing after the separator gives an empty name, and
  // the length test keeps substr within the text.
  if (begins_with_ignoring_case(text, k_pad_word))
    return text.size() > k_pad_word.size() + 1 ? text.substr(k_pad_word.size() + 1) : std::string();
  return dloc_extract_pin_name_from_location_string(text, part);
}

bool pin_pad_is_bonded(DEV_DEVICE const* device, CDB_ATOM_NODE const* atom) {
  DEV_PAD_INFO const* pad_info = device->get_pad_info();
  if (!(pad_info != 0)) KINTERNAL_ERROR("pad_info != 0");
  // The atom's location index is a global id, which must be turned into the device's own pad id
  // before the pad can be fetched. If no pad is found, the pin counts as not bonded.
  DEV_PAD const* pad = pad_info->get_pad(pad_info->get_pad_id_by_global_id(static_cast<unsigned>(atom->get_location_index())));
  return pad && is_set(*pad, DEV_PAD_BOOL_IS_BONDED);
}
}  // namespace

HDB_INSTANCE_NAME* CUT_RPT_UTILITY::get_pin_iname(CDB_ATOM_NODE const* atom) {
  if (!(atom != nullptr)) KINTERNAL_ERROR("atom != nullptr");
  // An I/O pad is named after its user pin; every other atom is named after its primary output,
  // and lacking one is an internal error.
  if (atom->is_io_pad()) return CUT_ATOM_IO::get_user_pin_iname(atom);
  return primary_oterm_of(atom)->get_instance_name();
}

std::string CUT_RPT_UTILITY::get_atom_name(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (atom->is_io_pad()) return CUT_ATOM_IO::get_user_pin_name(atom);
  HDB_INSTANCE_NAME const* name = primary_oterm_of(atom)->get_instance_name();
  // An output without an instance name gives an empty string.
  return name ? name->get_short_hpath(HDB_HPATH_FORMAT_FULL) : std::string();
}

std::string CUT_RPT_UTILITY::get_atom_location_name(CDB_ATOM_NODE const* atom, bool pins_by_location,
                                                    bool rams_by_uid) {
  // This text is returned as it stands without a device, for a pin whose pad is not bonded, and
  // for a RAM block the die cannot describe.
  std::string name = RDB_UNASSIGNED;
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device || !device->get_basic_info()) return name;
  DEV_PART_ENUM const part = device->get_basic_info()->get_part_enum();
  DLOC_TRANSLATOR const translator = dloc_get_translator(part);
  auto const location_text = [&](int element, int index, std::string& text) {
    return translator.get_location_string(DEV_ELEMENT_ENUM(element), index, &text, 0, 0);
  };
  int const element = atom->get_location_element();
  int const index = atom->get_location_index();
  if (atom->is_pin() && !pins_by_location) {
    // Translated into a text of its own, so the unassigned name survives when the pad is not
    // bonded or the translation fails.
    std::string text;
    if (pin_pad_is_bonded(device, atom) && location_text(element, index, text)) name = pin_name_of_location(text, part);
  } else if (rams_by_uid && atom->is_ram() && element == DEV_ELEMENT_PER_PORT_EAB && index != -1) {
    // Names the block the RAM lies in rather than the atom's own index. An index of -1 does not
    // come this way but takes the general branch below.
    std::uint32_t const uid = CUT_RAM_UTIL::get_ram_uid_location(device, atom);
    DYGR_DIE_INFO const* die = device->get_die_info();
    // The block id alone does not tell its element kind, which the translator needs, so the kind
    // is looked up on the die.
    DEV_ELEMENT_DESC const* uid_element = die ? die->get_element_desc(uid) : nullptr;
    if (uid_element) location_text(uid_element->get_element_enum(), static_cast<int>(uid), name);
  } else {
    // Also taken by pins when the caller asks for their location instead of the pin name, and by
    // RAMs when `rams_by_uid` is off.
    location_text(element, index, name);
  }
  return name;
}
