#pragma once
// CUT_RPT_ATOM_LOCATIONS: the cluster (LAB) and fragment position of every atom of one
// netlist, for the ALM and LAB counts of the reports. A store is filled once, from one
// source the caller chooses:
//  - the placed netlist: a placed atom's place block, y above x in the cluster id and
//    z as the fragment (or the overuse-adjusted copy, when one was made and fits);
//  - the clustering store, which an outside clusterer fills with the block locations
//    it made (store_clustered_block_locations);
//  - an estimate built from the netlist alone, which also sets the post-greedy figures
//    and may register estimated whitespace accounts.
// The clustering store, the placer's flag and the overuse-adjusted copy belong to the
// process; nothing is locked. Every failure is an internal error.
#include <cstdint>
#include <vector>

#include "cut_export_sys.h"
#include "mem/mem_large_allocator.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class DYGR_SITE_LOCATOR;

// A block location as an outside clusterer hands it over.
struct CUT_RPT_BLOCK_LOCATION_FROM_VPR {
  std::int32_t atom_id;  // -1: an entry to skip
  std::int32_t cluster_id;
  std::int32_t sub_location;
};

struct CUT_RPT_ATOM_LOCATION {
  unsigned long long cluster_id;
  std::int32_t sub_location;
  bool valid;
};

class CUT_EXPORT CUT_RPT_ATOM_LOCATIONS {
 public:
  // One invalid record per atom id of the netlist (the flattened walk); none without one.
  explicit CUT_RPT_ATOM_LOCATIONS(CDB_ATOM_NETLIST const* netlist);
  ~CUT_RPT_ATOM_LOCATIONS();
  CUT_RPT_ATOM_LOCATIONS(CUT_RPT_ATOM_LOCATIONS const&) = delete;
  CUT_RPT_ATOM_LOCATIONS& operator=(CUT_RPT_ATOM_LOCATIONS const&) = delete;

  // False, leaving the outputs alone, for an atom without a location or beyond the
  // records.
  bool get_location_of_atom_for_reporting(CDB_ATOM_NODE const* atom, unsigned long long& cluster_id,
                                          int& sub_location) const;
  bool does_location_of_atom_exist(CDB_ATOM_NODE const* atom) const;
  bool is_placement_faked() const { return m_placement_faked; }
  bool is_placement_based_on_real_locations() const { return m_placement_based_on_real_locations; }

  // Records by the entries' atom ids; a later entry for an atom wins.
  void store_locations_from_vpr(int count, CUT_RPT_BLOCK_LOCATION_FROM_VPR const* blocks);
  // The clustering store, replaced on each call.
  static void store_clustered_block_locations(int count, CUT_RPT_BLOCK_LOCATION_FROM_VPR const* blocks,
                                              bool from_prechecker, bool missing_hidden_netlist_elements);
  static bool did_clustering_store_block_locations();
  static bool did_clustering_store_block_locations_of_all_elements();
  static bool did_clustering_store_block_locations_come_from_pre_checker();
  static void set_placer_stored_block_locations();
  static void unset_placer_stored_block_locations();
  static bool did_placer_store_block_locations();

  // Copies the clustering store's locations of this netlist's atoms (VLRG-marked
  // registers left out). On a device of four fragments per ALM a register's kind is
  // brought in line with its fragment: LUT register at fragment 2 of 4, else LAB register.
  void get_locations_from_clustered_netlist();
  void get_locations_from_placed_netlist();
  // On a device of more than three fragments per ALM, makes the process's
  // overuse-adjusted copy of this store's records, with lonely registers packed beside
  // lonely LUTs (at most max_moves + 1 of them).
  void adjust_placement_to_reduce_overuse(CDB_ATOM_NETLIST const* netlist, int max_moves) const;
  void store_locations_from_adjust_placement_to_reduce_overuse(CDB_ATOM_NETLIST const* netlist, int max_moves,
                                                               CUT_RPT_ATOM_LOCATION* source, int source_count);
  // A synthetic ALM packing of the netlist; sets the post-greedy figures and, when
  // asked, registers the estimated whitespace accounts with the tracker.
  void generate_fake_locations_for_estimation(bool register_whitespace);

  // For a pass that reads each atom's locations once as it walks, in place of a store:
  // each answers for one atom what the load named would record for it.
  // An overuse-adjusted copy is made: the placed load reads it rather than the atoms.
  static bool is_placement_adjusted_to_reduce_overuse();
  // get_locations_from_placed_netlist without an overuse-adjusted copy; `sites` locates
  // on the current device's die.
  static CUT_RPT_ATOM_LOCATION placed_location_of_atom(DYGR_SITE_LOCATOR& sites, CDB_ATOM_NODE const* atom);
  // get_locations_from_clustered_netlist, bringing the register's kind in line as it
  // does; kinds_follow_fragments is do_register_kinds_follow_clustered_fragments().
  static CUT_RPT_ATOM_LOCATION take_clustered_location_of_atom(CDB_ATOM_NODE const* atom, bool kinds_follow_fragments);
  static bool do_register_kinds_follow_clustered_fragments();

 private:
  CDB_ATOM_NETLIST const* m_netlist;
  // By atom id; on huge pages when large, as the passes read it in any order.
  std::vector<CUT_RPT_ATOM_LOCATION, MEM_LARGE_ALLOCATOR<CUT_RPT_ATOM_LOCATION>> m_atom_locations;
  std::int32_t m_max_atom_id;  // -1 until the records are made
  bool m_atom_locations_have_not_been_set;
  bool m_placement_based_on_real_locations;
  bool m_placement_faked;

  // The record of an atom of this store's netlist, checked against the records.
  CUT_RPT_ATOM_LOCATION& record_of(CDB_ATOM_NODE const* atom);
  CUT_RPT_ATOM_LOCATION const* found_record(CDB_ATOM_NODE const* atom) const;
  // The clustering store's record of the atom (null for none or a VLRG register),
  // bringing a register's kind in line with its fragment where kinds follow fragments.
  static CUT_RPT_ATOM_LOCATION const* clustered_record_of(CDB_ATOM_NODE const* atom, bool kinds_follow_fragments);
  void allocate_invalid_records(int count);
  void make_invalid_records_if_unmade();
  template <class LOCATION_OF>
  void make_records_in_one_walk(LOCATION_OF location_of);
};
