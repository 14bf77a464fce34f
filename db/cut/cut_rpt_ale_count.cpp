#include "cut_rpt_ale_count_sys.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_message_name.h"
#include "cga/cga_interface.h"
#include "cut_atom_util_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_msgs.h"
#include "cut_rpt_ale_util.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_atom_stats_sys.h"
#include "cut_rpt_utility_sys.h"
#include "cut_vlrg_util_sys.h"
#include "dbcm/dbcm_bundle.h"
#include "dev/dev_device.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "gen/gen_profile.h"
#include "hdb/hdb_namespace.h"
#include "kcu/kcu_chip_entry.h"
#include "khd/khd_db_entries.h"
#include "mem/mem_initializer.h"
#include "mem/mem_large_allocator.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The compile statuses under which a no-fit's LAB count is corrected: the fit failed
// (3) and did not finish (4).
constexpr int k_status_no_fit = 3;
constexpr int k_status_fit_done = 4;
// The register elements of the device configuration that bypassed wire registers set.
constexpr char const* k_wire_register_elements[] = {"cw_la_le_reg_ble", "cw_la_le_reg_ble2"};
// The listed atoms one task reads at least.
constexpr std::uint32_t k_atoms_a_task = 4096;

bool is_supported_family(DEV_FAMILY_ENUM base_family) {
  return base_family == DEV_FAMILY_WYVREL || base_family == DEV_FAMILY_KESTRAMO || base_family == DEV_FAMILY_DUSKAVEL ||
         base_family == DEV_FAMILY_OMBRISK10GX || base_family == DEV_FAMILY_FREYAMO;
}

unsigned lutram_width_of(CDB_ATOM_NODE const* atom) {
  unsigned width = 0;
  cut_get_cga()->get_uint_data(atom, CGA_UINT_ADDRESS_WIDTH, &width);
  return width;
}

// The state of the ALM being counted: every flag false and every count -1 when empty.
struct FRAGMENTS {
  bool top_ff1 = false, top_ff2 = false, bottom_ff1 = false, bottom_ff2 = false;
  int top_lut_inputs = -1, bottom_lut_inputs = -1;
  bool top_arith = false, bottom_arith = false;
  int logic_module_inputs = -1;
  bool bottom_lut_register = false, lutram = false;
};

// What the count asks of a listed atom at its fragment position, read once in the list's
// order: its type, marks and flags, and at a LUT position its data inputs (a LUT-RAM's
// width) and mode.
enum ATOM_FACT : std::uint16_t {
  FACT_LCELL = 1u << 0,
  FACT_LOGIC_MODULE = 1u << 1,
  FACT_LUTRAM = 1u << 2,
  FACT_FF = 1u << 3,
  FACT_VIRTUAL_IO = 1u << 4,
  FACT_BYPASSED = 1u << 5,
  FACT_LATCH = 1u << 6,
  FACT_VLRG = 1u << 7,
  FACT_LAB_MARK = 1u << 8,
  FACT_LUT_MARK = 1u << 9,
  FACT_ARITH = 1u << 10,
};

struct FRAGMENT_FACTS {
  std::int32_t inputs;  // -1: none read
  std::uint16_t facts;
  bool has(ATOM_FACT fact) const { return (facts & fact) != 0; }
  void set(ATOM_FACT fact, bool on) {
    if (on) facts = static_cast<std::uint16_t>(facts | fact);
  }
};

// Where in its ALM a sub-location lies.
struct POSITION {
  int in_ale;
  int in_half;
  bool top;
};

POSITION position_of(int sub_location, int fragments_per_ale, int fragments_per_half) {
  int const in_ale = sub_location % fragments_per_ale;
  return {in_ale, sub_location % fragments_per_half, in_ale < fragments_per_half};
}

void set_register_marks(CDB_ATOM_NODE const* atom, FRAGMENT_FACTS& f) {
  CUT_ATOM_UTIL::REGISTER_MARKS const marks = CUT_ATOM_UTIL::get_register_marks(atom);
  f.set(FACT_LAB_MARK, marks.lab);
  f.set(FACT_LUT_MARK, marks.lut);
  f.set(FACT_VLRG, marks.vlrg);
}

// The facts of an atom that recording it at that position reads.
FRAGMENT_FACTS facts_of(CDB_ATOM_NODE const* atom, POSITION at) {
  FRAGMENT_FACTS f{-1, 0};
  f.set(FACT_LCELL, atom->is_lcell_comb());
  f.set(FACT_LOGIC_MODULE, atom->is_logic_module());
  f.set(FACT_LUTRAM, atom->is_lutram());
  f.set(FACT_FF, atom->is_ff());
  f.set(FACT_VIRTUAL_IO, atom->test_bit(CDB_ATOM_BITS_VIRTUAL_IO));
  if (f.has(FACT_FF)) {
    f.set(FACT_BYPASSED, CUT_VLRG_UTIL::is_ff_bypassed(atom));
    f.set(FACT_LATCH, CUT_ATOM_UTIL::is_latch_marked_reg(atom));
    set_register_marks(atom, f);
  }
  if (at.in_half != 0) return f;
  CDB_ATOM_NODE* cell = const_cast<CDB_ATOM_NODE*>(atom);
  if (f.has(FACT_LCELL)) {
    f.inputs = CUT_RPT_UTILITY::count_num_data_inputs(cell);
    f.set(FACT_ARITH, CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(atom));
  } else if (at.top && f.has(FACT_LOGIC_MODULE)) {
    f.inputs = CUT_RPT_UTILITY::count_num_data_inputs(cell);
  } else if (f.has(FACT_LUTRAM)) {
    f.inputs = static_cast<int>(lutram_width_of(atom));
  }
  return f;
}

void post_misplaced(CDB_ATOM_NODE const* atom) {
  std::unique_ptr<MSG_POST> const warning(MSG_CUT::W::CUT_ATOM_AT_FOREIGN_FRAGMENT(cut_atom_message_name(atom)));
  warning->post();
}

// Records an atom of those facts in the state of the ALM being counted; false, recording
// nothing, for an atom its place cannot hold (a design file may place any atom anywhere).
// A register at a register's place counts whether or not it carries the LAB mark.
bool record_fragment(FRAGMENT_FACTS const& f, POSITION at, bool placement_was_faked, FRAGMENTS& s) {
  if (at.in_half != 0) {
    if (!placement_was_faked && !f.has(FACT_FF)) return false;
    if (at.in_half == 1)
      (at.top ? s.top_ff1 : s.bottom_ff1) = true;
    else if (at.in_half == 2)
      (at.top ? s.top_ff2 : s.bottom_ff2) = true;
    else
      KINTERNAL_ERROR("half_sub_location == 2");
    return true;
  }
  if (at.top) {
    if (!f.has(FACT_LOGIC_MODULE) && !f.has(FACT_LCELL) && !f.has(FACT_LUTRAM)) return false;
    if (f.has(FACT_LCELL)) {
      s.top_lut_inputs = f.inputs;
      s.top_arith = f.has(FACT_ARITH);
    } else if (f.has(FACT_LOGIC_MODULE)) {
      s.logic_module_inputs = f.inputs;
    } else {
      s.top_lut_inputs = f.inputs;
      s.lutram = true;
    }
    return true;
  }
  if (!f.has(FACT_LCELL) && !f.has(FACT_LUTRAM) && !f.has(FACT_FF)) return false;
  if (f.has(FACT_LCELL)) {
    s.bottom_lut_inputs = f.inputs;
    s.bottom_arith = f.has(FACT_ARITH);
  } else if (f.has(FACT_LUTRAM)) {
    s.bottom_lut_inputs = f.inputs;
    s.lutram = true;
  } else if (f.has(FACT_LUT_MARK)) {
    s.bottom_lut_inputs = 0;
    s.bottom_lut_register = true;
  }
  return true;
}

// A listed atom by its key and its place in the list, with the facts the count reads
// of it (a virtual-I/O atom's only when it comes first).
struct PLACED_ATOM {
  CUT_ALE_COUNT_ATOM_SORTER::KEY key;
  std::uint32_t index;
  FRAGMENT_FACTS facts;
};

using PLACED_ATOMS = MEM_LARGE_ARRAY<PLACED_ATOM>;

// The byte of a key a sorting pass orders by: bytes 0 to 3 of the sub-location (its sign
// flipped, so negative ones come first), then bytes 0 to 7 of the cluster id.
constexpr int k_key_bytes = 12;

unsigned key_byte(CUT_ALE_COUNT_ATOM_SORTER::KEY const& key, int byte) {
  if (byte < 4) return (static_cast<std::uint32_t>(key.sub_location) ^ 0x80000000u) >> (8 * byte) & 0xFFu;
  return static_cast<unsigned>(key.cluster_id >> (8 * (byte - 4)) & 0xFFu);
}

// The atoms a sorting step takes as one chunk, counted or moved by one task in order.
constexpr std::size_t k_atoms_a_chunk = std::size_t{1} << 14;

std::size_t chunks_of(PLACED_ATOMS const& atoms) { return (atoms.size() + k_atoms_a_chunk - 1) / k_atoms_a_chunk; }

// Calls f(chunk, first, last) on each chunk of the atoms, the chunks side by side.
template <class F>
void for_each_chunk(PLACED_ATOMS const& atoms, F f) {
  tbb::parallel_for(std::size_t{0}, chunks_of(atoms), [&](std::size_t chunk) {
    std::size_t const first = chunk * k_atoms_a_chunk;
    f(chunk, first, std::min(atoms.size(), first + k_atoms_a_chunk));
  });
}

// The bits in which some atoms' keys differ from the first atom's.
struct KEY_BITS {
  std::uint32_t sub_location = 0;
  unsigned long long cluster = 0;
};

// The key bytes in which some atoms differ, least significant first.
std::vector<int> differing_key_bytes(PLACED_ATOMS const& atoms) {
  CUT_ALE_COUNT_ATOM_SORTER::KEY const first = atoms.front().key;
  KEY_BITS const differing = tbb::parallel_reduce(
      tbb::blocked_range<std::size_t>(0, atoms.size(), k_atoms_a_chunk), KEY_BITS{},
      [&](tbb::blocked_range<std::size_t> const& range, KEY_BITS bits) {
        for (std::size_t i = range.begin(); i != range.end(); ++i) {
          bits.sub_location |= static_cast<std::uint32_t>(atoms[i].key.sub_location ^ first.sub_location);
          bits.cluster |= atoms[i].key.cluster_id ^ first.cluster_id;
        }
        return bits;
      },
      [](KEY_BITS a, KEY_BITS const& b) { return KEY_BITS{a.sub_location | b.sub_location, a.cluster | b.cluster}; });
  std::vector<int> bytes;
  for (int byte = 0; byte < k_key_bytes; ++byte) {
    unsigned long long const bits =
        byte < 4 ? differing.sub_location >> (8 * byte) : differing.cluster >> (8 * (byte - 4));
    if (bits & 0xFFu) bytes.push_back(byte);
  }
  return bytes;
}

using BYTE_COUNTS = std::array<std::uint32_t, 256>;

// Orders the atoms by key, atoms of one key in the list's order: a stable counting sort
// a byte at a time, from the least significant byte in which keys differ. Each step
// counts and moves the atoms chunk by chunk, the chunks side by side: a chunk's atoms of
// one byte value go after those of the chunks before it, so each step keeps the order.
void sort_by_key(PLACED_ATOMS& atoms) {
  std::vector<int> const bytes = differing_key_bytes(atoms);
  if (bytes.empty()) return;
  std::vector<BYTE_COUNTS> offsets(chunks_of(atoms));
  PLACED_ATOMS other(atoms.size());
  for (int const byte : bytes) {
    for_each_chunk(atoms, [&](std::size_t chunk, std::size_t first, std::size_t last) {
      BYTE_COUNTS& counts = offsets[chunk];
      counts.fill(0);
      for (std::size_t i = first; i != last; ++i) ++counts[key_byte(atoms[i].key, byte)];
    });
    std::uint32_t next = 0;
    for (std::size_t value = 0; value < 256; ++value)
      for (BYTE_COUNTS& counts : offsets) next += std::exchange(counts[value], next);
    for_each_chunk(atoms, [&](std::size_t chunk, std::size_t first, std::size_t last) {
      BYTE_COUNTS& next_of = offsets[chunk];
      for (std::size_t i = first; i != last; ++i) other[next_of[key_byte(atoms[i].key, byte)]++] = atoms[i];
    });
    atoms.swap(other);
  }
}

// The store the sorter reads, for the life of the object.
class SORTER_DATA {
 public:
  explicit SORTER_DATA(CUT_RPT_ATOM_LOCATIONS const* store) { CUT_ALE_COUNT_ATOM_SORTER::m_data = store; }
  ~SORTER_DATA() { CUT_ALE_COUNT_ATOM_SORTER::m_data = nullptr; }
  SORTER_DATA(SORTER_DATA const&) = delete;
  SORTER_DATA& operator=(SORTER_DATA const&) = delete;
};

// The listed atom at that place with its key and facts.
PLACED_ATOM placed_atom(CDB_ATOM_NODE const* atom, std::uint32_t index, int fragments_per_ale, int fragments_per_half) {
  CUT_ALE_COUNT_ATOM_SORTER::KEY const key = CUT_ALE_COUNT_ATOM_SORTER::key_of(atom);
  FRAGMENT_FACTS const facts = atom->test_bit(CDB_ATOM_BITS_VIRTUAL_IO)
                                   ? FRAGMENT_FACTS{-1, FACT_VIRTUAL_IO}
                                   : facts_of(atom, position_of(key.sub_location, fragments_per_ale, fragments_per_half));
  return {key, index, facts};
}

// The listed atoms with their facts in (cluster, sub-location) order: one lookup and one
// reading of each atom, in the list's order (parts of a long list on several threads,
// each atom's record in its own place), and one sort.
PLACED_ATOMS in_sorter_order(CUT_RPT_ATOM_LOCATIONS const* placement,
                                          std::vector<CDB_ATOM_NODE*> const& atoms, int fragments_per_ale,
                                          int fragments_per_half) {
  PLACED_ATOMS placed(atoms.size());
  {
    SORTER_DATA const data(placement);
    tbb::parallel_for(tbb::blocked_range<std::uint32_t>(0, static_cast<std::uint32_t>(atoms.size()), k_atoms_a_task),
                      [&](tbb::blocked_range<std::uint32_t> const& range) {
                        for (std::uint32_t i = range.begin(); i != range.end(); ++i)
                          placed[i] = placed_atom(atoms[i], i, fragments_per_ale, fragments_per_half);
                      });
  }
  sort_by_key(placed);
  return placed;
}

// Of the atoms listed from `first` on, keeps those that count towards logic utilisation
// and have a location, in the list's order; they are tested on several threads for a
// long list, each answer in its own place.
void keep_counted_atoms(std::vector<CDB_ATOM_NODE*>& list, std::size_t first,
                        CUT_RPT_ATOM_LOCATIONS const* locations) {
  bool const invertors_are_routing_wires = cfg_is_on("cut_invertors_are_routing_wires", false);
  CDB_ATOM_NODE** const listed = list.data() + first;
  std::vector<unsigned char> counted(list.size() - first);
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, counted.size(), k_atoms_a_task),
                    [&](tbb::blocked_range<std::size_t> const& range) {
                      for (std::size_t i = range.begin(); i != range.end(); ++i)
                        counted[i] = CUT_RPT_ATOM_STATS::should_atom_be_counted_in_utilization_stats(
                                         listed[i], invertors_are_routing_wires) &&
                                     locations && locations->does_location_of_atom_exist(listed[i]);
                    });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < counted.size(); ++i)
    if (counted[i]) listed[kept++] = listed[i];
  list.resize(first + kept);
}

int configured_wire_registers() {
  DBCM_DB_MANAGER* manager = DBCM_DB_MANAGER::get_instance();
  DBCM_CHIP const* chip = manager ? manager->get_chip(0) : nullptr;
  if (!chip) return 0;
  int count = 0;
  for (char const* element : k_wire_register_elements)
    count += chip->count_instances(element, "powermode_dc", "POWERUP_DC_WIRE");
  return count;
}

bool netlists_match(CDB_ATOM_NETLIST const* chip_netlist, CDB_ATOM_NETLIST const* atom_netlist) {
  return chip_netlist && cdb_get_atom_netlist_cookie(chip_netlist) == cdb_get_atom_netlist_cookie(atom_netlist) &&
         chip_netlist->size(CDB_TRAVERSE::FLATTEN) == atom_netlist->size(CDB_TRAVERSE::FLATTEN);
}
}  // namespace

// ---------------------------------------------------------------- the sorter

CUT_RPT_ATOM_LOCATIONS const* CUT_ALE_COUNT_ATOM_SORTER::m_data = nullptr;

CUT_ALE_COUNT_ATOM_SORTER::KEY CUT_ALE_COUNT_ATOM_SORTER::key_of(CDB_ATOM_NODE const* a) {
  KASSERT(m_data);
  KASSERT(a);
  unsigned long long cluster1 = 0;
  int sub1 = 0;
  KASSERT(m_data->get_location_of_atom_for_reporting(a, cluster1, sub1));
  return {cluster1, sub1};
}

bool CUT_ALE_COUNT_ATOM_SORTER::operator()(CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b) const {
  KEY const first = key_of(a);
  KASSERT(b);
  unsigned long long cluster2 = 0;
  int sub2 = 0;
  KASSERT(m_data->get_location_of_atom_for_reporting(b, cluster2, sub2));
  return first < KEY{cluster2, sub2};
}

// ---------------------------------------------------------------- the entry point

void CUT_RPT_ALE_COUNT::update_ale_counts_from_placement(CDB_ATOM_NETLIST const* atom_netlist,
                                                         CUT_RPT_ATOM_LOCATIONS const* locations,
                                                         DEV_FAMILY_ENUM family, HDB_NAMESPACE* design,
                                                         std::vector<CDB_ATOM_NODE*>* counted_atoms,
                                                         std::vector<CDB_ATOM_NODE*> const* listed_atoms,
                                                         COUNTED_ATOMS_READER const& beside_count) {
  if (!is_supported_family(DEV_FAMILY_MANAGER::get_base_family_enum(family)))
    KINTERNAL_ERROR(
        "base_family == DEV_FAMILY_WYVREL || base_family == DEV_FAMILY_KESTRAMO || base_family == DEV_FAMILY_DUSKAVEL "
        "|| base_family == DEV_FAMILY_OMBRISK10GX || base_family == DEV_FAMILY_FREYAMO");
  KASSERT(atom_netlist != NULL);
  cga_init_for(family);
  std::vector<CDB_ATOM_NODE*> lcells;
  if (listed_atoms) {
    lcells.assign(listed_atoms->begin(), listed_atoms->end());
    keep_counted_atoms(lcells, 0, locations);
  } else {
    lcells.reserve(atom_netlist->size());
    find_bellcrest_pellor_lcells(atom_netlist, locations, &lcells);
  }
  // Each call counts afresh: a second one on the same object does not add to the first.
  auto count = [&] {
    clear_physical_ale_counts();
    if (!lcells.empty()) count_physical_ales(atom_netlist, locations, &lcells);
  };
  if (beside_count)
    tbb::parallel_invoke(count, [&] { beside_count(lcells); });
  else
    count();
  for (CDB_ATOM_NODE const* atom : m_misplaced_atoms) post_misplaced(atom);  // from the calling thread
  m_misplaced_atoms.clear();
  if (counted_atoms) counted_atoms->swap(lcells);

  // A no-fit's LABs: when the placement shows fewer logic LABs than the clusterer
  // packed and the device has LABs to spare, the clusterer's count is taken.
  if (!design || !design->test_compile_status(k_status_no_fit) || design->test_compile_status(k_status_fit_done))
    return;
  int const labs_available = CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_LAB);
  CDB_DB_ENTRIES const* db_entries = CDB_CMP_ENTRY::get_db_entries(design);
  KASSERT(db_entries != 0);
  CDB_CHIP_DB_ENTRY const* chip_entry = db_entries->get_chip_db_entry();
  KASSERT(chip_entry != 0);
  int const greedy_labs = cut_rpt_greedy_stats.get_lab_count();
  if (netlists_match(chip_entry->get_atom_netlist(), atom_netlist) &&
      labs_available > m_logic_lab_count + m_mlab_lab_count && greedy_labs > m_logic_lab_count) {
    msg_vdebug_impl(2,
                    "WARNING: I am increasing the LAB count to try and make the no-fit make sense. You must have "
                    "virtual IO blocks?\n");
    msg_vdebug_impl(2, "\tOriginal logic LAB count: %d, Fixed logic LAB count: %d\n", m_logic_lab_count, greedy_labs);
    m_logic_lab_count = greedy_labs;
  }
}

void CUT_RPT_ALE_COUNT::find_bellcrest_pellor_lcells(CDB_ATOM_NETLIST const* atom_netlist,
                                                     CUT_RPT_ATOM_LOCATIONS const* locations,
                                                     std::vector<CDB_ATOM_NODE*>* lcell_list) {
  std::size_t const first = lcell_list->size();
  for (CDB_ATOM_NODE const* atom : atom_netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    KASSERT(atom != NULL);
    lcell_list->push_back(const_cast<CDB_ATOM_NODE*>(atom));
  }
  keep_counted_atoms(*lcell_list, first, locations);
}

// ---------------------------------------------------------------- the walk

bool CUT_RPT_ALE_COUNT::count_physical_ales(CDB_ATOM_NETLIST const*, CUT_RPT_ATOM_LOCATIONS const* placement,
                                            std::vector<CDB_ATOM_NODE*> const* lcell_list) {
  GEN_PROFILE_SCOPE const profile("CUT", "count_physical_ales", 0x7fffffff);
  KASSERT(!lcell_list->empty());
  KASSERT(placement);
  CUT_RPT_ALE_UTIL::ALE_ARCH_INFO const arch = CUT_RPT_ALE_UTIL(true).get_ale_size(false);
  int const fragments_per_ale = arch.fragments_per_ale;
  int const fragments_per_half = arch.fragments_per_half_ale;
  PLACED_ATOMS const ordered =
      in_sorter_order(placement, *lcell_list, fragments_per_ale, fragments_per_half);
  bool const faked = placement->is_placement_faked();

  FRAGMENTS s;
  m_misplaced_atoms.clear();
  auto record = [&](FRAGMENT_FACTS const& facts, int sub_location, std::uint32_t index) {
    if (!record_fragment(facts, position_of(sub_location, fragments_per_ale, fragments_per_half), faked, s)) {
      m_misplaced_atoms.push_back((*lcell_list)[index]);
      return;
    }
    if (facts.has(FACT_LOGIC_MODULE)) ++m_logic_module_count;
  };
  auto finish_ale = [&] {
    update_ale_fragment_counts(&s.top_ff1, &s.top_ff2, &s.bottom_ff1, &s.bottom_ff2, &s.top_lut_inputs,
                               &s.bottom_lut_inputs, &s.top_arith, &s.bottom_arith, &s.logic_module_inputs,
                               &s.bottom_lut_register, &s.lutram);
  };
  // A LAB counts as a LUT-RAM LAB when the ALM that finishes it holds a LUT-RAM.
  auto finish_lab = [&] { ++(s.lutram ? m_mlab_lab_count : m_logic_lab_count); };

  // The first atom is recorded whatever it is.
  PLACED_ATOM const& first = ordered.front();
  FRAGMENT_FACTS const first_facts =
      first.facts.has(FACT_VIRTUAL_IO)
          ? facts_of((*lcell_list)[first.index],
                     position_of(first.key.sub_location, fragments_per_ale, fragments_per_half))
          : first.facts;
  unsigned long long current_cluster = first.key.cluster_id;
  int current_ale = first.key.sub_location / fragments_per_ale;
  if (first_facts.has(FACT_FF) && first_facts.has(FACT_LATCH)) ++m_latch_register_count;
  record(first_facts, first.key.sub_location, first.index);

  for (PLACED_ATOM const* it = ordered.begin() + 1; it != ordered.end(); ++it) {
    FRAGMENT_FACTS const& facts = it->facts;
    if (facts.has(FACT_VIRTUAL_IO)) continue;
    if (facts.has(FACT_FF)) {
      if (facts.has(FACT_BYPASSED)) {
        ++m_bypassed_register_count;
        continue;
      }
      if (facts.has(FACT_LATCH)) ++m_latch_register_count;
      if (facts.has(FACT_VLRG)) continue;
    }
    int const ale = it->key.sub_location / fragments_per_ale;
    if (it->key.cluster_id != current_cluster) {
      finish_lab();
      finish_ale();
      current_cluster = it->key.cluster_id;
      current_ale = ale;
    } else if (ale != current_ale) {
      finish_ale();
      current_ale = ale;
    }
    record(facts, it->key.sub_location, it->index);
  }

  if (cfg_is_on("cut_update_bypassed_reg_count", true)) m_bypassed_register_count += configured_wire_registers();
  finish_lab();
  finish_ale();
  return true;
}

// ---------------------------------------------------------------- one ALM

void CUT_RPT_ALE_COUNT::find_current_fragment(CDB_ATOM_NODE* atom, int position_in_ale, int position_in_half,
                                              bool* top_ff1, bool* top_ff2, bool* bottom_ff1, bool* bottom_ff2,
                                              int* top_lut_inputs, int* bottom_lut_inputs, bool* top_arith,
                                              bool* bottom_arith, int* logic_module_inputs, bool* bottom_lut_register,
                                              bool* lutram, bool placement_was_faked, int fragments_per_half) {
  KASSERT(atom != 0);
  POSITION const at{position_in_ale, position_in_half, position_in_ale < fragments_per_half};
  FRAGMENTS s{*top_ff1,          *top_ff2,    *bottom_ff1,   *bottom_ff2,          *top_lut_inputs, *bottom_lut_inputs,
              *top_arith,        *bottom_arith, *logic_module_inputs, *bottom_lut_register, *lutram};
  if (!record_fragment(facts_of(atom, at), at, placement_was_faked, s)) post_misplaced(atom);
  *top_ff1 = s.top_ff1, *top_ff2 = s.top_ff2, *bottom_ff1 = s.bottom_ff1, *bottom_ff2 = s.bottom_ff2;
  *top_lut_inputs = s.top_lut_inputs, *bottom_lut_inputs = s.bottom_lut_inputs;
  *top_arith = s.top_arith, *bottom_arith = s.bottom_arith, *logic_module_inputs = s.logic_module_inputs;
  *bottom_lut_register = s.bottom_lut_register, *lutram = s.lutram;
}

namespace {
// What one used half holds, for the counts of its class.
struct HALF {
  bool has_register;
  int lut_inputs;  // -1: no LUT
};
}  // namespace

void CUT_RPT_ALE_COUNT::update_ale_fragment_counts(bool* top_ff1, bool* top_ff2, bool* bottom_ff1, bool* bottom_ff2,
                                                   int* top_lut_inputs, int* bottom_lut_inputs, bool* top_arith,
                                                   bool* bottom_arith, int* logic_module_inputs,
                                                   bool* bottom_lut_register, bool* lutram) {
  int const* l7a = top_lut_inputs;
  int const* l7b = bottom_lut_inputs;
  bool const top_used = *top_ff1 || *top_ff2 || *l7a != -1 || *logic_module_inputs != -1;
  bool const bottom_used = *bottom_ff1 || *bottom_ff2 || *l7b != -1;
  // A LUT-RAM half: LUT-RAM shares beside the classes of a logic half.
  auto count_lutram_half = [&](HALF half) {
    ++m_lutram_half_ales;
    if (half.has_register && half.lut_inputs == -1) {
      ++m_ff_only_half_ales, ++m_lutram_ff_only_half_ales;
    } else if (half.has_register) {
      ++m_lut_ff_half_ales, ++m_lutram_lut_ff_half_ales;
    } else {
      ++m_lut_only_half_ales, ++m_lutram_lut_only_half_ales;
    }
  };
  auto count_bottom = [&] {
    ++m_half_ale_count;
    bool const has_register = *bottom_ff1 || *bottom_ff2;
    if (*bottom_lut_register) {
      KASSERT(*l7a <= 2);
      KASSERT(*l7b == 0);
      ++(*bottom_ff1 ? m_lut_ff_half_ales : m_lut_only_half_ales);
    } else if (*lutram) {
      count_lutram_half({has_register, *l7b});
    } else {
      ++m_logic_half_ales;
      if (has_register)
        ++(*l7b == -1 ? m_ff_only_half_ales : m_lut_ff_half_ales);
      else
        ++m_lut_only_half_ales;
      if ((*l7b > 4 || *bottom_arith) && !top_used) {
        KASSERT(*l7a == -1);
        ++m_wide_lut_lone_half_ales;
      }
    }
  };
  // Counts the top half; false when a LUT-RAM there takes the whole ALM.
  auto count_top = [&] {
    ++m_half_ale_count;
    bool const has_register = *top_ff1 || *top_ff2;
    if (*bottom_lut_register) {
      KASSERT(*l7a <= 2);
      KASSERT((*l7b == 0) && bottom_used);
      if (*top_ff1)
        ++(*l7a == -1 ? m_ff_only_half_ales : m_lut_ff_half_ales);
      else
        ++m_lut_only_half_ales;
    } else if (*lutram) {
      count_lutram_half({has_register, *l7a});
      if (*l7a == 6 && !bottom_used) {
        KASSERT(*l7b == -1);
        ++m_half_ale_count, ++m_lut_only_half_ales, ++m_lutram_half_ales, ++m_lutram_lut_only_half_ales;
        return false;
      }
    } else {
      ++m_logic_half_ales;
      if (has_register)
        ++(*l7a != -1 ? m_lut_ff_half_ales : *logic_module_inputs == -1 ? m_ff_only_half_ales
                                                                        : m_logic_module_ff_half_ales);
      else
        ++(*l7a != -1 ? m_lut_only_half_ales : m_logic_module_half_ales);
      if ((*l7a > 4 || *top_arith) && !bottom_used) {
        KASSERT(*l7b == -1);
        ++m_wide_lut_lone_half_ales;
      }
    }
    return true;
  };

  if (top_used || bottom_used) {
    ++m_ale_count;
    ++(*lutram ? m_lutram_ale_count : m_logic_ale_count);
    if (*logic_module_inputs != -1) {
      KASSERT(*l7a == -1);
      if (bottom_used) KASSERT(*l7b == -1);
    }
    bool const bottom_counts = !top_used || count_top();
    if (bottom_used && bottom_counts) count_bottom();
  }
  count_primary_secondary(*top_ff1, *top_ff2);
  count_primary_secondary(*bottom_ff1, *bottom_ff2);
  *top_ff1 = *top_ff2 = *bottom_ff1 = *bottom_ff2 = false;
  *top_lut_inputs = *bottom_lut_inputs = *logic_module_inputs = -1;
  *top_arith = *bottom_arith = *bottom_lut_register = *lutram = false;
}

void CUT_RPT_ALE_COUNT::count_primary_secondary(bool const& first, bool const& second) {
  if (first || second) ++m_primary_register_count;
  if (first && second) ++m_secondary_register_count;
}

void CUT_RPT_ALE_COUNT::clear_physical_ale_counts() { *this = CUT_RPT_ALE_COUNT(); }

// ---------------------------------------------------------------- overuse

bool CUT_RPT_ALE_COUNT::count_placement_logic_overuse(int* needed_half_ales, int* available_half_ales) {
  *needed_half_ales = 0;
  *available_half_ales = 0;
  DEV_DEVICE const* dev_device = DMGR_UTILITY::get_current_device();
  KASSERT(dev_device != 0);
  DEV_BASIC_INFO const* basic_info = dev_device->get_basic_info();
  KASSERT(basic_info != 0);
  DEV_DEVICE_ENUM const device = DEV_PART_MANAGER::get_device_of(basic_info->get_part_enum());
  if (DEV_PART_MANAGER::get_base_device_of(device) == DEV_DEVICE_INVALID ||
      cfg_is_on("cut_rpt_disable_overuse_fix", false))
    return false;
  int const labs = CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_LAB);
  *available_half_ales = basic_info->get_int_data(DEV_BASIC_INT_ALMS_PER_LAB) * std::max(0, labs - m_mlab_lab_count) * 2;
  *needed_half_ales = (m_lut_ff_half_ales - m_lutram_lut_ff_half_ales) +
                      (m_lut_only_half_ales - m_lutram_lut_only_half_ales) + m_wide_lut_lone_half_ales +
                      (m_ff_only_half_ales - m_lutram_ff_only_half_ales);
  if (cfg_is_on("cut_rpt_fake_overuse", false)) *available_half_ales = std::max(0, *needed_half_ales - 999);
  return true;
}
