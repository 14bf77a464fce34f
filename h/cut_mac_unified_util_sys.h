#pragma once
// CUT_MAC_UNIFIED_UTIL: the facade over a fixed-point DSP block's family utilities. It
// chooses the family whose DSP behaviour applies (device trait 39 gives family 52) and
// forwards each query to the utility that owns it. This build carries the basic
// utility and its clear-type query.
//
// CUT_MAC_ATOM_PARAM_MOD_INTERFACE: how the DSP utilities write enumeration and
// Boolean parameters of an atom; an empty pointer selects writing straight to the
// parameter store.
#include <memory>

#include "cga/cga_kind.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/cdb_dsp_enums.h"

class CDB_ATOM_NODE;
class CUT_MAC_BASIC_UTIL;

class CUT_EXPORT CUT_MAC_ATOM_PARAM_MOD_INTERFACE {
 public:
  virtual ~CUT_MAC_ATOM_PARAM_MOD_INTERFACE() = default;
  virtual bool set_bool_data(CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM id, bool value) = 0;
  virtual bool set_enum_data(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) = 0;
};

class CUT_EXPORT CUT_MAC_UNIFIED_UTIL {
 public:
  explicit CUT_MAC_UNIFIED_UTIL(DEV_FAMILY_ENUM family);
  // For the current device's family.
  explicit CUT_MAC_UNIFIED_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod);
  ~CUT_MAC_UNIFIED_UTIL();
  CUT_MAC_UNIFIED_UTIL(CUT_MAC_UNIFIED_UTIL const&) = delete;
  CUT_MAC_UNIFIED_UTIL& operator=(CUT_MAC_UNIFIED_UTIL const&) = delete;

  // The family whose DSP utilities serve a device (0: the compiled part's device).
  static DEV_FAMILY_ENUM get_effective_family(DEV_FAMILY_ENUM family, DEV_DEVICE_ENUM device);

  // A family whose basic utility has no clear type is an internal error.
  CDB_MAC_CLEAR_TYPE_ENUM get_clear_type(CDB_ATOM_NODE const* atom) const;

 private:
  void init(DEV_FAMILY_ENUM family, std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod);

  CUT_MAC_BASIC_UTIL* m_basic_util = nullptr;
};
