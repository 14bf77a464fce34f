#pragma once
// The naming library's process-wide flag: whether names use the design's
// naming index. Set once per process by the first initialiser that asks.
struct CDB_SNAW {
  static bool m_using_ddm;
  static bool m_using_ddm_is_set;
};

// Sets the flag from the INI switch "cdb_snaw_name_use_dni" (default off) unless
// an earlier initialiser of the process has set it.
void cdb_snaw_init_using_ddm();
