#pragma once
// CUT_DSP_PRIME_UNIFIED_UTIL: the facade through which callers reach the tensor DSP
// block. It chooses the family utility from the current device (families 67 and 44:
// CUT_DSP_PRIME_KE_UTIL; base family 52 with the tensor DSP element:
// CUT_DSP_PRIME_WY_UTIL; base family 52 without it: none), owns it and forwards to it.
// A caller makes one for a question or a few.
#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/cdb_dsp_enums.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;
class CUT_DSP_PRIME_UTIL;

class CUT_EXPORT CUT_DSP_PRIME_UNIFIED_UTIL {
 public:
  // The family argument is not used: the current device decides. No current device,
  // a family without a tensor DSP block and a device without a base family are
  // internal errors.
  CUT_DSP_PRIME_UNIFIED_UTIL(bool dont_post_error_messages, DEV_FAMILY_ENUM family);
  ~CUT_DSP_PRIME_UNIFIED_UTIL();
  CUT_DSP_PRIME_UNIFIED_UTIL(CUT_DSP_PRIME_UNIFIED_UTIL const&) = delete;
  CUT_DSP_PRIME_UNIFIED_UTIL& operator=(CUT_DSP_PRIME_UNIFIED_UTIL const&) = delete;

  // The family's rule book; asking a facade without a utility is an internal error.
  bool is_legal(CDB_ATOM_NODE const* atom) const;
  // The mode readers and the widths answer also without a utility.
  CDB_DSP_PRIME_DSP_MODE_ENUM get_dsp_prime_mode(CDB_ATOM_NODE const* atom) const;
  CDB_RK_DSP_PRIME_DSP_MODE_ENUM get_rk_dsp_prime_mode(CDB_ATOM_NODE const* atom) const;
  unsigned get_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const;
  unsigned get_port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const;

 private:
  CUT_DSP_PRIME_UTIL* m_util = nullptr;  // null on base family 52 without the tensor DSP element
};
