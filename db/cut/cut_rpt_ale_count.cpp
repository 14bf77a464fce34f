#include "cut_rpt_ale_count_sys.h"

#include <algorithm>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_atom_util_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_lcell_util_sys.h"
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
#include "msg/msg_internal_error.h"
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
// How many atoms ahead of the one counted, in placement order, its record and slots are
// asked of memory.
constexpr std::ptrdiff_t k_prefetch_distance = 8;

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

// A counted atom by its key, its place in the caller's list breaking ties, so that atoms
// of one key keep the list's order.
struct ORDERED_ATOM {
  CUT_ALE_COUNT_ATOM_SORTER::KEY key;
  unsigned index;
  bool operator<(ORDERED_ATOM const& other) const {
    if (key.cluster_id != other.key.cluster_id) return key.cluster_id < other.key.cluster_id;
    if (key.sub_location != other.key.sub_location) return key.sub_location < other.key.sub_location;
    return index < other.index;
  }
};

// The store the sorter reads, for the life of the object.
class SORTER_DATA {
 public:
  explicit SORTER_DATA(CUT_RPT_ATOM_LOCATIONS const* store) { CUT_ALE_COUNT_ATOM_SORTER::m_data = store; }
  ~SORTER_DATA() { CUT_ALE_COUNT_ATOM_SORTER::m_data = nullptr; }
  SORTER_DATA(SORTER_DATA const&) = delete;
  SORTER_DATA& operator=(SORTER_DATA const&) = delete;
};

// The listed atoms in (cluster, sub-location) order: one lookup an atom, one sort.
std::vector<ORDERED_ATOM> in_sorter_order(CUT_RPT_ATOM_LOCATIONS const* placement,
                                          std::vector<CDB_ATOM_NODE*> const& atoms) {
  std::vector<ORDERED_ATOM> ordered;
  ordered.reserve(atoms.size());
  {
    SORTER_DATA const data(placement);
    for (unsigned i = 0; i < atoms.size(); ++i) ordered.push_back({CUT_ALE_COUNT_ATOM_SORTER::key_of(atoms[i]), i});
  }
  std::sort(ordered.begin(), ordered.end());
  return ordered;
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
                                                         DEV_FAMILY_ENUM family, HDB_NAMESPACE* design) {
  if (!is_supported_family(DEV_FAMILY_MANAGER::get_base_family_enum(family)))
    KINTERNAL_ERROR(
        "base_family == DEV_FAMILY_WYVREL || base_family == DEV_FAMILY_KESTRAMO || base_family == DEV_FAMILY_DUSKAVEL "
        "|| base_family == DEV_FAMILY_OMBRISK10GX || base_family == DEV_FAMILY_FREYAMO");
  KASSERT(atom_netlist != NULL);
  cga_init_for(family);
  std::vector<CDB_ATOM_NODE*> lcells;
  find_bellcrest_pellor_lcells(atom_netlist, locations, &lcells);
  if (lcells.empty())
    clear_physical_ale_counts();
  else
    count_physical_ales(atom_netlist, locations, &lcells);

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
  bool const invertors_are_routing_wires = cfg_is_on("cut_invertors_are_routing_wires", false);
  for (CDB_ATOM_NODE const* atom : atom_netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    KASSERT(atom != NULL);
    if (CUT_RPT_ATOM_STATS::should_atom_be_counted_in_utilization_stats(atom, invertors_are_routing_wires) &&
        locations && locations->does_location_of_atom_exist(atom))
      lcell_list->push_back(const_cast<CDB_ATOM_NODE*>(atom));
  }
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
  std::vector<ORDERED_ATOM> const ordered = in_sorter_order(placement, *lcell_list);
  bool const faked = placement->is_placement_faked();

  FRAGMENTS s;
  auto record = [&](CDB_ATOM_NODE* atom, int sub_location) {
    find_current_fragment(atom, sub_location % fragments_per_ale, sub_location % fragments_per_half, &s.top_ff1,
                          &s.top_ff2, &s.bottom_ff1, &s.bottom_ff2, &s.top_lut_inputs, &s.bottom_lut_inputs,
                          &s.top_arith, &s.bottom_arith, &s.logic_module_inputs, &s.bottom_lut_register, &s.lutram,
                          faked, fragments_per_half);
    if (atom->is_logic_module()) ++m_logic_module_count;
  };
  auto finish_ale = [&] {
    update_ale_fragment_counts(&s.top_ff1, &s.top_ff2, &s.bottom_ff1, &s.bottom_ff2, &s.top_lut_inputs,
                               &s.bottom_lut_inputs, &s.top_arith, &s.bottom_arith, &s.logic_module_inputs,
                               &s.bottom_lut_register, &s.lutram);
  };
  // A LAB counts as a LUT-RAM LAB when the ALM that finishes it holds a LUT-RAM.
  auto finish_lab = [&] { ++(s.lutram ? m_mlab_lab_count : m_logic_lab_count); };

  // The first atom is recorded whatever it is.
  CDB_ATOM_NODE* first = (*lcell_list)[ordered.front().index];
  unsigned long long current_cluster = ordered.front().key.cluster_id;
  int current_ale = ordered.front().key.sub_location / fragments_per_ale;
  if (first->is_ff() && CUT_ATOM_UTIL::is_latch_marked_reg(first)) ++m_latch_register_count;
  record(first, ordered.front().key.sub_location);

  for (auto it = ordered.begin() + 1; it != ordered.end(); ++it) {
    // The order is the placement's, not memory's: the atom a few steps on is asked for now.
    if (ordered.end() - it > k_prefetch_distance) (*lcell_list)[(it + k_prefetch_distance)->index]->prefetch_slots();
    CDB_ATOM_NODE* atom = (*lcell_list)[it->index];
    if (atom->test_bit(CDB_ATOM_BITS_VIRTUAL_IO)) continue;
    if (atom->is_ff()) {
      if (CUT_VLRG_UTIL::is_ff_bypassed(atom)) {
        ++m_bypassed_register_count;
        continue;
      }
      if (CUT_ATOM_UTIL::is_latch_marked_reg(atom)) ++m_latch_register_count;
      if (CUT_ATOM_UTIL::is_vlrg_marked_reg(atom)) continue;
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
    record(atom, it->key.sub_location);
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
  int const half_sub_location = position_in_half;
  bool const top = position_in_ale < fragments_per_half;
  if (half_sub_location != 0) {
    if (!placement_was_faked && !(atom->is_ff() && CUT_ATOM_UTIL::is_lab_marked_reg(atom)))
      KINTERNAL_ERROR("placement_was_faked || atom->is_lcell_ff() || CUT_ATOM_UTIL::is_lab_marked_reg(atom)");
    if (half_sub_location == 1)
      *(top ? top_ff1 : bottom_ff1) = true;
    else if (half_sub_location == 2)
      *(top ? top_ff2 : bottom_ff2) = true;
    else
      KINTERNAL_ERROR("half_sub_location == 2");
    return;
  }
  if (top) {
    KASSERT(atom->is_logic_module() || atom->is_lcell_comb() || atom->is_lutram());
    if (atom->is_lcell_comb()) {
      *top_lut_inputs = CUT_RPT_UTILITY::count_num_data_inputs(atom);
      *top_arith = CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(atom);
    } else if (atom->is_logic_module()) {
      *logic_module_inputs = CUT_RPT_UTILITY::count_num_data_inputs(atom);
    } else {
      *top_lut_inputs = static_cast<int>(lutram_width_of(atom));
      *lutram = true;
    }
    return;
  }
  KASSERT(atom->is_lcell_comb() || atom->is_lutram() || (atom->is_ff() ));
  if (atom->is_lcell_comb()) {
    *bottom_lut_inputs = CUT_RPT_UTILITY::count_num_data_inputs(atom);
    *bottom_arith = CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(atom);
  } else if (atom->is_lutram()) {
    *bottom_lut_inputs = static_cast<int>(lutram_width_of(atom));
    *lutram = true;
  } else if (CUT_ATOM_UTIL::is_lut_marked_reg(atom)) {
    *bottom_lut_inputs = 0;
    *bottom_lut_register = true;
  }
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
