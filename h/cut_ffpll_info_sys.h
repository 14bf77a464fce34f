#pragma once
// Divider settings of I/O PLLs and CMU fractional PLLs, read straight from their
// parameters: the M and N dividers, the reference-frequency range they allow within the
// device's VCO and PFD limits, and per output counter its division, duty cycle, phase
// steps and phase shift.
//
// Every operation answers true, and writes its out-argument, only when the atom is of a
// kind it handles and every parameter it needs could be read. Frequencies are in hertz;
// duty cycles and phase shifts are fractions of one output clock cycle.
#include "cut_export_sys.h"
#include "gen/big_fraction.h"

class CDB_ATOM_NODE;

class CUT_EXPORT CUT_FFPLL_INFO {
 public:
  static constexpr int IOPLL_OUTPUT_COUNTERS = 9;
  static constexpr int CMU_FPLL_OUTPUT_COUNTERS = 4;

  // Per I/O PLL counter: high, low, phase-multiplexer preset, counter preset (zeros after
  // the last counter).
  static int const cga_iopll_int_enums[40];
  // Per I/O PLL counter: bypass flag, even-duty flag (zeros after the last counter).
  static int const cga_iopll_bool_enums[20];
  // Per CMU fractional PLL counter: division, phase-multiplexer preset, counter preset.
  static int const cga_cmu_fpll_int_enums[12];

  static bool get_fractional_pll_m_divider(CDB_ATOM_NODE* atom, int* m);
  static bool get_fractional_pll_n_divider(CDB_ATOM_NODE* atom, int* n);

  // The last argument is not read.
  static bool get_fractional_pll_min_fref_within_limits(CDB_ATOM_NODE* atom, double* fref, int min_fvco_in_mhz,
                                                        int min_integer_fpfd_in_mhz, int);
  static bool get_fractional_pll_max_fref_within_limits(CDB_ATOM_NODE* atom, double* fref, int max_fvco_in_mhz,
                                                        int max_integer_fpfd_in_mhz, int);
  // Within the current device's limits; false when they cannot be obtained.
  static bool get_fractional_pll_min_fref(CDB_ATOM_NODE* atom, double* fref);
  static bool get_fractional_pll_max_fref(CDB_ATOM_NODE* atom, double* fref);

  // Output indexes run from 0 to 8 (I/O PLL) or 0 to 3 (CMU fractional PLL); any other
  // index answers false, except a negative one of a CMU fractional PLL, an internal error.
  static bool get_pll_output_counter_c_divider(CDB_ATOM_NODE* atom, int* c, int output_index);
  static bool get_pll_output_counter_duty_cycle(CDB_ATOM_NODE* atom, int* numerator, int* denominator,
                                                int output_index);
  static bool get_pll_output_counter_duty_cycle(CDB_ATOM_NODE* atom, double* duty, int output_index);
  static bool get_pll_output_counter_phase_steps_per_cycle(CDB_ATOM_NODE* atom, unsigned int* steps,
                                                           int output_index);
  static bool get_pll_output_counter_phase_shift(CDB_ATOM_NODE* atom, BIG_FRACTION& shift, int output_index);
  static bool get_pll_output_counter_phase_shift(CDB_ATOM_NODE* atom, double* shift, int output_index);
};
