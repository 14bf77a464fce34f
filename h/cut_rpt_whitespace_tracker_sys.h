#pragma once
// The whitespace tracker: for every atom of the design, the ALM space it makes
// unusable (in half ALMs, by cause), the space denser register packing could recover,
// and how hard it was to cluster. Outside callers and the estimate of the atom
// locations register the accounts; there is one tracker per process,
// `cut_rpt_whitespace_tracker`, used by one thread at a time.
#include <cstdint>
#include <memory>

#include "cut_export_sys.h"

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

  // Replaces what is registered by a copy of the first list followed by the second;
  // drops the index.
  void register_whitespace_for_atoms(int count1, S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM const* records1,
                                     int count2, S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM const* records2,
                                     WHITESPACE_SOURCE source);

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
  std::int32_t m_num_bytes_in_compressed_whitespace_records;
  std::unique_ptr<unsigned char[]> m_compressed_whitespace_records;
  std::int32_t m_num_indexed_atom_ids;
  std::unique_ptr<RECORD*[]> m_whitespace_record_by_atom_id;
};

// The process's tracker, built when the library is loaded.
CUT_EXPORT extern CUT_RPT_WHITESPACE cut_rpt_whitespace_tracker;
