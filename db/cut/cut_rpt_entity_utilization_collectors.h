#pragma once
// The collectors of shared blocks: which entities occupy which fragments of an ALM and
// how many LUT-RAM ALEs each places in an MLAB. Once all atoms are entered, each block
// is charged to the hierarchy resource manager, each owner its share. Every failure is
// an internal error.
#include <map>
#include <memory>

#include "cut_export_sys.h"
#include "cut_rpt_ale_util.h"
#include "cut_rpt_entity_utilization_collectors_sys.h"
#include "ktl_hash_lite_sys.h"

class HDB_INSTANCE_NAME;

class CUT_INTERNAL_API CUT_ALM_INFO {
 public:
  using RESOURCE_TYPES = CUT_RESOURCE_USAGE::RESOURCE_TYPES;
  struct FRAG_INFO {
    HDB_INSTANCE_NAME const* m_owner;
    ENUM_LUT_TYPES m_lut_type;
    int m_second_lut;  // 1 when entered for a LUT of the other half that needs both LUTs
  };

  explicit CUT_ALM_INFO(long long const& alm_id);

  // An occupied fragment keeps its entry; the two-LUT rule applies either way.
  void insert_alm_fragment(ENUM_ALM_FRAGMENT_TYPES const& frag, HDB_INSTANCE_NAME const* owner,
                           ENUM_LUT_TYPES const& lut);
  void adjust_for_fragments_using_two_luts(ENUM_ALM_FRAGMENT_TYPES const& frag, FRAG_INFO const& info);
  bool is_ale_using_only_half_ale() const;
  // 1.0 with both halves used, 0.5 with one.
  float get_total_ale_count() const;
  // Charges 1.0 / d to each entry's owner: d is the number of entries, doubled for a
  // half-used ALM.
  void update_hierarchy_resource_manager_with_resource_counts(CUT_HIERARCHY_RESOURCE_MANAGER* mgr,
                                                              RESOURCE_TYPES const& column,
                                                              short const& max_frags_per_ale) const;

  long long get_alm_id() const { return m_alm_id; }
  std::map<ENUM_ALM_FRAGMENT_TYPES, FRAG_INFO> const& get_fragments() const { return m_fragments; }

 private:
  struct HALVES {
    bool bottom = false;
    bool top = false;
  };
  long long m_alm_id;
  std::map<ENUM_ALM_FRAGMENT_TYPES, FRAG_INFO> m_fragments;

  HALVES used_halves() const;
};

class CUT_INTERNAL_API CUT_ALM_RESOURCE_MANAGER {
 public:
  using RESOURCE_TYPES = CUT_RESOURCE_USAGE::RESOURCE_TYPES;
  void insert_alm_fragment(long long const& alm_id, ENUM_ALM_FRAGMENT_TYPES const& frag,
                           HDB_INSTANCE_NAME const* owner, ENUM_LUT_TYPES const& lut);
  float get_total_ale_count() const;
  // Every ALM in id order, against the current device's fragments per ALE.
  void update_hierarchy_resource_manager_with_resource_counts(CUT_HIERARCHY_RESOURCE_MANAGER* mgr,
                                                              RESOURCE_TYPES const& column) const;

 private:
  std::map<long long, std::unique_ptr<CUT_ALM_INFO>> m_alms;
};

class CUT_INTERNAL_API CUT_MLAB_INFO {
 public:
  using RESOURCE_TYPES = CUT_RESOURCE_USAGE::RESOURCE_TYPES;
  explicit CUT_MLAB_INFO(unsigned long long mlab_id);

  void insert_lutram(HDB_INSTANCE_NAME const* owner, float const& count);
  // Shares the capacity the LUT-RAMs leave unused among their owners.
  void update_hierarchy_resource_manager_with_resource_counts(CUT_HIERARCHY_RESOURCE_MANAGER* mgr,
                                                              RESOURCE_TYPES const& column, int const& max_ales) const;

  unsigned long long get_mlab_id() const { return m_mlab_id; }

 private:
  unsigned long long m_mlab_id;
  KTL_HASH_LITE<HDB_INSTANCE_NAME const*, float> m_lutrams;

  void write_overfull_lines(float total, int max_ales) const;
};

class CUT_INTERNAL_API CUT_MLAB_RESOURCE_MANAGER {
 public:
  using RESOURCE_TYPES = CUT_RESOURCE_USAGE::RESOURCE_TYPES;
  void insert_lutram(unsigned long long const& mlab_id, HDB_INSTANCE_NAME const* owner, float const& count);
  // Every MLAB in id order, against the current device's ALEs per LAB.
  void update_hierarchy_resource_manager_with_resource_counts(CUT_HIERARCHY_RESOURCE_MANAGER* mgr,
                                                              RESOURCE_TYPES const& column) const;

 private:
  std::map<unsigned long long, std::unique_ptr<CUT_MLAB_INFO>> m_mlabs;
};
