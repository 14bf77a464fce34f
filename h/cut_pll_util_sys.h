#pragma once
// PLL atoms: the real period of an output clock from the PLL's internal record, and
// the PLL's type and roles.
#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;

class CUT_EXPORT CUT_PLL_UTIL {
 public:
  // Stands for the PLL's own input period: that of its primary reference clock.
  static constexpr int PRIMARY_INPUT_PERIOD = -2147483647;

  // The period of the PLL's output (port, index) in the period unit of its parameters:
  // input period x N x the output counter chain's modulo / M, over the PLL's real
  // internal record (object parameter 0, the empty record when unset), in 32-bit
  // arithmetic. PRIMARY_INPUT_PERIOD takes the input period of the primary reference
  // clock (int vector 2 at the index int 128 names). A zero M is the internal error
  // "loop_multiplier != 0".
  static int get_real_output_clock_period(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port, unsigned short index,
                                          int input_period);
  // -1 for every atom: no PLL type is known here.
  static int get_pll_type(CDB_ATOM_NODE const* pll);
  // False for every atom; a null atom is an internal error.
  static bool is_used_as_transceiver_pll(CDB_ATOM_NODE const* pll);
};
