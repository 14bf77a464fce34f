#pragma once
// CUT_FP_MAC_DU_UTIL: the floating-point DSP utility of families 15 and 54. Its
// legality check runs eight checks, every one whatever the others found, and answers
// their AND; each check reports its own violations.
#include "cut_export_sys.h"
#include "cut_fp_mac_util_sys.h"

class CUT_EXPORT CUT_FP_MAC_DU_UTIL : public CUT_FP_MAC_UTIL {
 public:
  explicit CUT_FP_MAC_DU_UTIL(bool dont_post_error_messages);

  bool legality_check(CDB_ATOM_NODE const* atom) override;

  bool input_data_check(CDB_ATOM_NODE const* atom) const;
  bool chain_port_check(CDB_ATOM_NODE const* atom) const;
  bool accum_port_check(CDB_ATOM_NODE const* atom) const;
  // The clock and enable of every used clock and the clear of every used register group.
  bool clock_port_check(CDB_ATOM_NODE const* atom) const;
  // Registers the mode does not use have no clock (a warning); register pairs of the
  // mode share a clock.
  bool unused_reg_check(CDB_ATOM_NODE const* atom) const;
  // Modes 20 and 21 need chain-in.
  bool chain_settings_check(CDB_ATOM_NODE const* atom) const;
  bool adder_settings_check(CDB_ATOM_NODE const* atom) const;
  // The family has no exception flags: none of their outputs may have fan-out.
  bool stop_exception_flag(CDB_ATOM_NODE const* atom) const;
};
