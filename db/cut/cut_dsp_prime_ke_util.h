#pragma once
// CUT_DSP_PRIME_KE_UTIL: the tensor DSP utility of families 67 and 44. Its legality
// check is the families' rule book (cut_dsp_prime_ke_rules.def), which posts one error
// per broken rule whatever the don't-post flag says.
#include "cut_dsp_prime_util_sys.h"

class CUT_DSP_PRIME_KE_UTIL : public CUT_DSP_PRIME_UTIL {
 public:
  explicit CUT_DSP_PRIME_KE_UTIL(bool dont_post_error_messages) : CUT_DSP_PRIME_UTIL(dont_post_error_messages) {}

  bool legality_check(CDB_ATOM_NODE const* atom) override;
  // Every rule runs; true when none failed unskipped.
  bool is_legal(CDB_ATOM_NODE const* atom) const;
};
