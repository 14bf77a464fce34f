#pragma once
// CUT_FP_MAC_KE_UTIL: the floating-point DSP utility of the Kestramo family. Every
// register of the block is selected by a clock enable (*_clken); the legality check
// joins the family's rule book with the search for chains of blocks that close on
// themselves. Both post their messages at once, whatever the don't-post flag.
#include "cut_fp_mac_util_sys.h"

class CUT_EXPORT CUT_FP_MAC_KE_UTIL : public CUT_FP_MAC_UTIL {
 public:
  explicit CUT_FP_MAC_KE_UTIL(bool dont_post_error_messages);

  // The rule book and the cycle check, both always run; legal when both pass.
  bool legality_check(CDB_ATOM_NODE const* atom) override;
  // Runs every rule of the book in order and posts one message per broken rule; true
  // when no error rule fired.
  bool is_legal(CDB_ATOM_NODE const* atom) const;
  // True unless the chain of blocks feeding the atom closes through it while its
  // FP32_CHAINOUT has fan-out.
  bool cycle_chain_check(CDB_ATOM_NODE const* atom) const;
};
