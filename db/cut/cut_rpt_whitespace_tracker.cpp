#include "cut_rpt_whitespace_tracker_sys.h"

#include <algorithm>

#include "cut_rpt_logic_utilization_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

CUT_RPT_WHITESPACE cut_rpt_whitespace_tracker;

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
}  // namespace

CUT_RPT_WHITESPACE::CUT_RPT_WHITESPACE()
    : m_num_whitespace_records(-1),
      m_num_bytes_in_compressed_whitespace_records(0),
      m_num_indexed_atom_ids(-1) {}

CUT_RPT_WHITESPACE::~CUT_RPT_WHITESPACE() {
  if (!m_compressed_whitespace_records) KASSERT(m_num_bytes_in_compressed_whitespace_records == 0);
}

void CUT_RPT_WHITESPACE::register_whitespace_for_atoms(int count1, RECORD const* records1, int count2,
                                                       RECORD const* records2, WHITESPACE_SOURCE source) {
  KASSERT(count1 >= 0 && count2 >= 0);
  KASSERT((count1 == 0 || records1 != nullptr) && (count2 == 0 || records2 != nullptr));
  m_whitespace_records.reset();
  m_num_whitespace_records = -1;
  m_whitespace_record_by_atom_id.reset();
  m_num_indexed_atom_ids = -1;

  m_whitespace_records = std::make_unique<RECORD[]>(static_cast<std::size_t>(count1) + count2);
  std::copy_n(records1, count1, m_whitespace_records.get());
  std::copy_n(records2, count2, m_whitespace_records.get() + count1);
  m_num_whitespace_records = count1 + count2;
  // Records of the compressed source stay live until a report asks for them; keeping
  // them compressed meanwhile saves memory only.
  static_cast<void>(source);
}

void CUT_RPT_WHITESPACE::compress_whitespace_for_atoms() {}

void CUT_RPT_WHITESPACE::uncompress_whitespace_for_atoms() {}

void CUT_RPT_WHITESPACE::index_whitespace_for_atoms() {}

void CUT_RPT_WHITESPACE::make_sure_all_data_is_live() {}

bool CUT_RPT_WHITESPACE::get_whitespace_account_for_atom(CDB_ATOM_NODE const*, RECORD*& account) {
  account = nullptr;
  return false;
}

void CUT_RPT_WHITESPACE::get_whitespace_account_for_netlist(RECORD& account, CDB_ATOM_NETLIST const*) {
  account = RECORD{};
}

void CUT_RPT_WHITESPACE::fake_whitespace_account_for_netlist(RECORD& account, CUT_RPT_ATOM_STATS*) {
  account = RECORD{};
}

bool CUT_RPT_WHITESPACE::is_netlist_real_partition(CDB_ATOM_NETLIST const* netlist) { return netlist != nullptr; }

int CUT_RPT_WHITESPACE::get_clustering_difficulty_of_atoms(CDB_ATOM_NETLIST*) { return 0; }

int CUT_RPT_WHITESPACE::get_post_greedy_count_from_netlist_using_saved_clustering_locations(CDB_ATOM_NETLIST const*) {
  return -1;
}

void CUT_RPT_WHITESPACE::get_logic_utilization_stats(CUT_ALE_UTILIZATION_STATISTICS&, CDB_ATOM_NETLIST const*,
                                                     CUT_RPT_ATOM_STATS*, CUT_RPT_ALE_COUNT*, bool, bool) {}
