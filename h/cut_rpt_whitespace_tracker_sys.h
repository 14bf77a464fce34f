#pragma once
// The whitespace tracker: for every atom of the design, the ALM space it makes
// unusable (in half ALMs, by cause), the space denser register packing could recover,
// and how hard it was to cluster. Outside callers and the estimate of the atom
// locations register the accounts; there is one tracker per process,
// `cut_rpt_whitespace_tracker`, used by one caller at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cut_export_sys.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CUT_RPT_ALE_COUNT;
class CUT_RPT_ATOM_LOCATIONS;
class CUT_RPT_ATOM_STATS;
struct CUT_ALE_UTILIZATION_STATISTICS;

// One atom's account: thirteen 32-bit fields, in this order.
struct S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM {
  std::int32_t atom_id;
  std::int32_t clustering_difficulty;  // 3 in estimates
  float other_whitespace_1;
  float six_lut_whitespace;
  float seven_lut_whitespace;
  float eight_lut_whitespace;
  float other_whitespace_2;
  float other_whitespace_3;
  float other_whitespace_4;
  float other_whitespace_5;
  float other_whitespace_6;
  float lutreg_recoverable;   // half ALMs recoverable by LUT-register packing
  float regpack_recoverable;  // half ALMs recoverable by register packing
};
static_assert(sizeof(S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM) == 13 * 4);

class CUT_EXPORT CUT_RPT_WHITESPACE {
 public:
  enum WHITESPACE_SOURCE : int {
    WHITESPACE_SOURCE_COMPRESSED = 0,  // the outside callers' accounts, to be kept compressed
    WHITESPACE_SOURCE_ESTIMATE = 1,    // the estimate's accounts, kept live
  };

  CUT_RPT_WHITESPACE();
  ~CUT_RPT_WHITESPACE();
  CUT_RPT_WHITESPACE(CUT_RPT_WHITESPACE const&) = delete;
  CUT_RPT_WHITESPACE& operator=(CUT_RPT_WHITESPACE const&) = delete;

  // Replaces what is registered (live, indexed and compressed) by a copy of the first
  // list followed by the second. The compressed source is compressed at once.
  void register_whitespace_for_atoms(int count1, S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM const* records1,
                                     int count2, S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM const* records2,
                                     WHITESPACE_SOURCE source);

  // Replaces the compressed form by the live records, compressed, and frees the records
  // with their index; the count stays. The records must be live.
  void compress_whitespace_for_atoms();
  // Unpacks the compressed form into fresh live records; the compressed form stays.
  // Something must have been registered and compressed.
  void uncompress_whitespace_for_atoms();
  // Builds the index from atom id to the live record (the later of two with one id).
  void index_whitespace_for_atoms();
  // Unpacks and indexes what is registered, where not done yet. Callers that read single
  // accounts call it first.
  void make_sure_all_data_is_live();

  // The atom's indexed account; false for a null atom or one without an account.
  bool get_whitespace_account_for_atom(CDB_ATOM_NODE const* atom,
                                       S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM*& account);
  // The summed amounts of the netlist's atoms, child netlists included; zeros without
  // a netlist or records.
  void get_whitespace_account_for_netlist(S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM& account,
                                          CDB_ATOM_NETLIST const* netlist);
  // Sets the account's eleven amounts to 0.
  void fake_whitespace_account_for_netlist(S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM& account,
                                           CUT_RPT_ATOM_STATS* atom_stats);
  bool is_netlist_real_partition(CDB_ATOM_NETLIST const* netlist);
  // The mean clustering difficulty of the netlist's accounted atoms, rounded half up;
  // 3 for a clustering from the pre-checker, 0 without a netlist, records or accounts.
  int get_clustering_difficulty_of_atoms(CDB_ATOM_NETLIST* netlist);
  // The same over the netlist's atoms as the caller listed them (its FLATTEN walk).
  int get_clustering_difficulty_of_atoms(CDB_ATOM_NETLIST* netlist, std::vector<CDB_ATOM_NODE*> const& atoms);
  // Half ALMs of the netlist's counted logic in the saved clustering; -1 when the
  // clustering stored no block locations or took them from the pre-checker.
  int get_post_greedy_count_from_netlist_using_saved_clustering_locations(CDB_ATOM_NETLIST const* netlist);
  // Fills the statistics from the ALE count, the accounts and the post-greedy figures.
  // A caller that has read the saved clustering's locations of the netlist may pass
  // them, to be read rather than read again, and the netlist's atoms as it listed them
  // (its FLATTEN walk), to be walked rather than the netlist.
  void get_logic_utilization_stats(CUT_ALE_UTILIZATION_STATISTICS& st, CDB_ATOM_NETLIST const* netlist,
                                   CUT_RPT_ATOM_STATS* atom_stats, CUT_RPT_ALE_COUNT* ale_count,
                                   bool charge_whole_labs, bool netlist_is_subsection_of_design,
                                   CUT_RPT_ATOM_LOCATIONS const* clustered_locations = nullptr,
                                   std::vector<CDB_ATOM_NODE*> const* atoms = nullptr);

  // How the used LABs are charged: by the halves needed, whole, or whole when the
  // netlist's clustering difficulty is 3.
  enum class LAB_CHARGE : int { BY_HALVES_NEEDED, WHOLE, WHOLE_WHEN_HARD_TO_CLUSTER };
  // What a caller that has walked the netlist and read its saved clustering hands on.
  struct NETLIST_READING {
    std::vector<CDB_ATOM_NODE*> const* atoms = nullptr;  // its FLATTEN walk; null: walked here
    int virtual_io_count = 0;                            // as CUT_RPT_ATOM_STATS reports it
    CUT_RPT_ATOM_LOCATIONS const* clustered_locations = nullptr;  // null: read here
    // The atoms find_bellcrest_pellor_lcells lists from `clustered_locations`; null:
    // found here.
    std::vector<CDB_ATOM_NODE*> const* clustered_lcells = nullptr;
    // The post-greedy count count_post_greedy_ahead gave for this reading; null: counted
    // here.
    int const* post_greedy_count = nullptr;
  };
  // The post-greedy count of the saved clustering that get_logic_utilization_stats
  // would make of the reading, for a caller to count beside other work and hand on;
  // false, leaving it to be counted there, when its debug lines are asked for (they
  // keep their place among the others). Reads only the reading and the clustering.
  bool count_post_greedy_ahead(CDB_ATOM_NETLIST const* netlist, NETLIST_READING const& reading, int& count);
  // The statistics as above, the accounts summed and their difficulty taken in one walk.
  void get_logic_utilization_stats(CUT_ALE_UTILIZATION_STATISTICS& st, CDB_ATOM_NETLIST const* netlist,
                                   NETLIST_READING const& reading, CUT_RPT_ALE_COUNT* ale_count, LAB_CHARGE charge,
                                   bool netlist_is_subsection_of_design);

  // The number of registered records, -1 when nothing is registered; the live records,
  // null while none are live.
  int get_num_whitespace_records() const { return m_num_whitespace_records; }
  S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM const* get_live_whitespace_records() const {
    return m_whitespace_records.get();
  }

 private:
  using RECORD = S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM;
  std::int32_t m_num_whitespace_records;
  std::unique_ptr<RECORD[]> m_whitespace_records;
  std::size_t m_num_bytes_in_compressed_whitespace_records;
  std::unique_ptr<unsigned char[]> m_compressed_whitespace_records;
  std::int32_t m_num_indexed_atom_ids;
  std::unique_ptr<RECORD*[]> m_whitespace_record_by_atom_id;

  // The netlist's atoms: the caller's list when given, else its FLATTEN walk.
  using ATOM_LIST = std::vector<CDB_ATOM_NODE*> const*;
  // The post-greedy count, on the clustering's locations when given, else on its own.
  int post_greedy_count_from_clustering(CDB_ATOM_NETLIST const* netlist, NETLIST_READING const& reading);
  void sum_whitespace_accounts(RECORD& account, CDB_ATOM_NETLIST const* netlist, ATOM_LIST atoms);
  int clustering_difficulty(CDB_ATOM_NETLIST const* netlist, ATOM_LIST atoms);
  // Calls f on the account of each of the netlist's accounted atoms; the data is live.
  template <class F>
  void for_each_account(CDB_ATOM_NETLIST const* netlist, ATOM_LIST atoms, F f);
  // Frees the live records and the index into them.
  void drop_live_records();
  std::size_t live_record_bytes() const;
};

// The process's tracker, built when the library is loaded.
CUT_EXPORT extern CUT_RPT_WHITESPACE cut_rpt_whitespace_tracker;
