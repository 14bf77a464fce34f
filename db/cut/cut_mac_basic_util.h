#pragma once
// The per-family basic DSP utilities behind CUT_MAC_UNIFIED_UTIL, made by
// CUT_MAC_UTIL_CLASS_GEN. Each holds a share of the facade's parameter writer.
#include <memory>

#include "cut_mac_unified_util_sys.h"

class CDB_SGATE_NODE;

class CUT_MAC_BASIC_UTIL {
 public:
  CUT_MAC_BASIC_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod, bool debug_dump);
  virtual ~CUT_MAC_BASIC_UTIL() = default;
  CUT_MAC_BASIC_UTIL(CUT_MAC_BASIC_UTIL const&) = delete;
  CUT_MAC_BASIC_UTIL& operator=(CUT_MAC_BASIC_UTIL const&) = delete;

  // Exactly one of the atom and the synthesis gate is given. Families without a clear
  // type (15 and 54) report an internal error.
  virtual CDB_MAC_CLEAR_TYPE_ENUM get_clear_type(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const;

 protected:
  std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> m_param_mod;
  bool m_debug_dump;
};

// Families 15 and 54.
class CUT_MAC_DU_BASIC_UTIL : public CUT_MAC_BASIC_UTIL {
 public:
  using CUT_MAC_BASIC_UTIL::CUT_MAC_BASIC_UTIL;
};

// The clear type is the atom's enumeration parameter clear_type (0 when not set).
class CUT_MAC_WY_BASIC_UTIL : public CUT_MAC_BASIC_UTIL {
 public:
  using CUT_MAC_BASIC_UTIL::CUT_MAC_BASIC_UTIL;
  CDB_MAC_CLEAR_TYPE_ENUM get_clear_type(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override;
};

// Families 28, 29, 42, 44 and 67: the clear type as family 52 reads it.
class CUT_MAC_KE_BASIC_UTIL : public CUT_MAC_WY_BASIC_UTIL {
 public:
  using CUT_MAC_WY_BASIC_UTIL::CUT_MAC_WY_BASIC_UTIL;
};

// Chooses and makes the family classes of the DSP utilities.
class CUT_MAC_UTIL_CLASS_GEN {
 public:
  // An empty writer is replaced by the one that writes to the parameter store.
  CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_ENUM family, bool debug_dump,
                         std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod);
  // A new basic utility of the family, or null (with a debug line) for a family without one.
  CUT_MAC_BASIC_UTIL* get_basic_util_obj() const;

 private:
  DEV_FAMILY_ENUM m_family;
  bool m_debug_dump;
  std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> m_param_mod;
};
