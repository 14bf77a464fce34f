#pragma once
// CUT_DSP_PRIME_UTIL: the abstract base of the tensor DSP block's family utilities.
// It reads the block's operation mode in either family's enumeration and, through
// CUT_DSP_PORT_TESTS, answers the port widths, bit tests and fan-out tests that the
// family rule books are written with; a family supplies only the legality check.
// Queries post nothing and cache nothing.
#include "cut_dsp_port_tests_sys.h"
#include "cut_export_sys.h"
#include "dsym/cdb_dsp_enums.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;
class MSG_E;

class CUT_EXPORT CUT_DSP_PRIME_UTIL : public CUT_DSP_PORT_TESTS {
 public:
  virtual ~CUT_DSP_PRIME_UTIL() = default;
  CUT_DSP_PRIME_UTIL(CUT_DSP_PRIME_UTIL const&) = delete;
  CUT_DSP_PRIME_UTIL& operator=(CUT_DSP_PRIME_UTIL const&) = delete;

  virtual bool legality_check(CDB_ATOM_NODE const* atom) = 0;

  // The mode of a block of base family 52 (dsp_mode, parameter 2209) and of families
  // 67 and 44 (parameter 142); a refused read gives 0. Neither checks the atom's type
  // nor uses the object.
  static CDB_DSP_PRIME_DSP_MODE_ENUM get_dsp_prime_mode(CDB_ATOM_NODE const* atom);
  static CDB_RK_DSP_PRIME_DSP_MODE_ENUM get_rk_dsp_prime_mode(CDB_ATOM_NODE const* atom);

  bool is_dont_post_error_messages() const { return m_dont_post_error_messages; }

  // Posts the error, or with the don't-post flag only writes it as a debug line. The
  // caller keeps the message.
  void process_error_msg(MSG_E* error) const;

 protected:
  explicit CUT_DSP_PRIME_UTIL(bool dont_post_error_messages) : m_dont_post_error_messages(dont_post_error_messages) {}

 private:
  bool m_dont_post_error_messages;
};
