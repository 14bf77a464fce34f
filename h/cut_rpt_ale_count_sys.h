#pragma once
// CUT_RPT_ALE_COUNT: the ALM (ALE) and LAB counts of a netlist from its atoms'
// locations: used ALMs and half ALMs, what each used half holds, the halves lost beside
// lone wide LUTs, logic and LUT-RAM LABs, and register statistics. The entry point
// orders the counted atoms by (cluster, sub-location) once and walks them once; the
// counting steps are public for the callers that run them on their own. Every failure
// is an internal error.
#include <cstdint>
#include <functional>
#include <vector>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CUT_RPT_ATOM_LOCATIONS;
class HDB_NAMESPACE;

// Orders atoms by the (cluster id, sub-location) of the store in m_data: cluster ids
// as unsigned, then sub-locations. m_data is set only while an ordering is made.
class CUT_EXPORT CUT_ALE_COUNT_ATOM_SORTER {
 public:
  struct KEY {
    unsigned long long cluster_id;
    int sub_location;
    bool operator<(KEY const& other) const {
      return cluster_id != other.cluster_id ? cluster_id < other.cluster_id : sub_location < other.sub_location;
    }
  };

  bool operator()(CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b) const;
  // The atom's key, with the checks the comparison makes of its first atom.
  static KEY key_of(CDB_ATOM_NODE const* a);

  static CUT_RPT_ATOM_LOCATIONS const* m_data;
};

class CUT_EXPORT CUT_RPT_ALE_COUNT {
 public:
  // Counts from zero, whatever the object held. `counted_atoms`, when given, receives
  // the atoms counted: those find_bellcrest_pellor_lcells lists. The netlist's atoms as
  // the caller listed them (its FLATTEN walk), when given, are read rather than walked. `beside_count`, when
  // given, is called with the atoms counted while they are counted, on another thread:
  // it may read them and the locations, and must change neither.
  using COUNTED_ATOMS_READER = std::function<void(std::vector<CDB_ATOM_NODE*> const&)>;
  void update_ale_counts_from_placement(CDB_ATOM_NETLIST const* atom_netlist, CUT_RPT_ATOM_LOCATIONS const* locations,
                                        DEV_FAMILY_ENUM family, HDB_NAMESPACE* design,
                                        std::vector<CDB_ATOM_NODE*>* counted_atoms = nullptr,
                                        std::vector<CDB_ATOM_NODE*> const* listed_atoms = nullptr,
                                        COUNTED_ATOMS_READER const& beside_count = {});
  // Appends the netlist's atoms that count towards logic utilisation and have a location.
  void find_bellcrest_pellor_lcells(CDB_ATOM_NETLIST const* atom_netlist, CUT_RPT_ATOM_LOCATIONS const* locations,
                                    std::vector<CDB_ATOM_NODE*>* lcell_list);
  bool count_physical_ales(CDB_ATOM_NETLIST const* atom_netlist, CUT_RPT_ATOM_LOCATIONS const* placement,
                           std::vector<CDB_ATOM_NODE*> const* lcell_list);

  // Records one atom in the state of the ALM being counted; p is its position in the
  // ALM, q in its half. An atom the place cannot hold is left out, with a warning.
  static void find_current_fragment(CDB_ATOM_NODE* atom, int position_in_ale, int position_in_half, bool* top_ff1,
                                    bool* top_ff2, bool* bottom_ff1, bool* bottom_ff2, int* top_lut_inputs,
                                    int* bottom_lut_inputs, bool* top_arith, bool* bottom_arith,
                                    int* logic_module_inputs, bool* bottom_lut_register, bool* lutram,
                                    bool placement_was_faked, int fragments_per_half);
  // Counts the finished ALM the state describes and resets the state.
  void update_ale_fragment_counts(bool* top_ff1, bool* top_ff2, bool* bottom_ff1, bool* bottom_ff2,
                                  int* top_lut_inputs, int* bottom_lut_inputs, bool* top_arith, bool* bottom_arith,
                                  int* logic_module_inputs, bool* bottom_lut_register, bool* lutram);
  void count_primary_secondary(bool const& first, bool const& second);
  void clear_physical_ale_counts();
  // The half ALMs the placement's logic needs and the logic LABs offer; false (both 0)
  // on a device without a base device or with "cut_rpt_disable_overuse_fix" on.
  bool count_placement_logic_overuse(int* needed_half_ales, int* available_half_ales);

  int get_half_ale_count() const { return m_half_ale_count; }

  std::int32_t m_ale_count = 0;
  std::int32_t m_half_ale_count = 0;
  std::int32_t m_lut_only_half_ales = 0;  // LUT-RAM halves among them
  std::int32_t m_logic_module_half_ales = 0;
  std::int32_t m_lut_ff_half_ales = 0;
  std::int32_t m_logic_module_ff_half_ales = 0;
  std::int32_t m_ff_only_half_ales = 0;
  std::int32_t m_logic_lab_count = 0;
  std::int32_t m_mlab_lab_count = 0;
  std::int32_t m_logic_ale_count = 0;
  std::int32_t m_lutram_ale_count = 0;
  std::int32_t m_logic_half_ales = 0;  // the post-fit logic count
  std::int32_t m_lutram_half_ales = 0;
  std::int32_t m_lutram_lut_only_half_ales = 0;
  std::int32_t m_lutram_lut_ff_half_ales = 0;
  std::int32_t m_lutram_ff_only_half_ales = 0;
  std::int32_t m_wide_lut_lone_half_ales = 0;
  std::int32_t m_primary_register_count = 0;
  std::int32_t m_secondary_register_count = 0;
  std::int32_t m_bypassed_register_count = 0;
  std::int32_t m_latch_register_count = 0;
  std::int32_t m_logic_module_count = 0;
  // The atoms of the last count whose places cannot hold them, left out of it and warned
  // of once the count ends.
  std::vector<CDB_ATOM_NODE const*> m_misplaced_atoms;
};
