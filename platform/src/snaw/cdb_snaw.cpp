/*
 * Asks cfg for one switch, at the first call only and under a lock, and keeps the answer in static
 * members.
 */
#include "snaw/cdb_snaw.h"

#include <mutex>

#include "cfg/cfg.h"

bool CDB_SNAW::m_using_ddm = false;
bool CDB_SNAW::m_using_ddm_is_set = false;

void cdb_snaw_init_using_ddm() {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  if (CDB_SNAW::m_using_ddm_is_set) return;
  CDB_SNAW::m_using_ddm_is_set = true;
  CDB_SNAW::m_using_ddm = cfg_is_on("cdb_snaw_name_use_dni", false);
}
