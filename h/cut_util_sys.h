#pragma once
// The per-family utility context: created for a device family (mapped to its base
// family) and a memory segment, it owns that family's I/O utility and the slot of its
// logic-element utility, which no family fills. It also holds the process-wide
// atom-modification manager that an outside tool installs.
#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class AMM_ATOM_MOD_MANAGER;
class CUT_ATOM_IO;
class CUT_ATOM_LE;
class CUT_UTIL_IMPL;
class MEM_SEGMENT;

class CUT_EXPORT CUT_UTIL {
 public:
  // A null segment means the default segment.
  CUT_UTIL(DEV_FAMILY_ENUM family, MEM_SEGMENT* segment);
  // Deletes the LE utility, then the I/O utility.
  ~CUT_UTIL();
  CUT_UTIL(CUT_UTIL const&) = delete;
  CUT_UTIL& operator=(CUT_UTIL const&) = delete;

  // Null for every family.
  CUT_ATOM_LE* get_cut_le() const;
  // Owned by the context; not to be used after it is destroyed.
  CUT_ATOM_IO* get_cut_io() const;

  // Not owned; null clears it. The installing tool sets it before the library reads it.
  static void set_atom_mod_manager(AMM_ATOM_MOD_MANAGER* manager);
  static AMM_ATOM_MOD_MANAGER* get_atom_mod_manager();

 private:
  CUT_UTIL_IMPL* m_impl;
};
