/*
 * Computes divider, duty-cycle, phase and reference-frequency values for I/O PLLs and CMU
 * fractional PLLs from the parameters stored on their atoms. Tables map an output counter's index
 * and a field to a parameter id, which small readers pass to the current CGA interface. The phase
 * functions build on the C divider, and the frequency limits build on the M and N dividers plus
 * the device's limits. Failure is reported by returning false, so callers must test the result
 * before using an output argument.
 */
#include "cut_ffpll_info_sys.h"

#include <algorithm>

#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "gen/gen_math.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "rbc/rbc_device_utility.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// A limit argument that is not set.
constexpr int ILLEGAL_LIMIT = -2147483647;
constexpr double HZ_PER_MHZ = 1000000.0;
// Phase steps per output cycle for each step of the division.
constexpr int IOPLL_PHASE_STEPS_PER_DIVISION = 8;
constexpr int CMU_FPLL_PHASE_STEPS_PER_DIVISION = 4;

// The id tables hold plain ints, so the conversion to the interface's enum type happens here and
// in read_int.
bool read_bool(CDB_ATOM_NODE const* atom, int id, bool* value) {
  return cga_current_interface()->get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(id), value);
}
bool read_int(CDB_ATOM_NODE const* atom, int id, int* value) {
  return cga_current_interface()->get_int_data(atom, static_cast<CGA_INT_DATA_ENUM>(id), value);
}

// A divider of a bypass flag and a high and a low count: 1 in bypass, else high + low.
// Answers -1 when the flag cannot be read, 0 when a count cannot, 1 when written.
int read_divider_pair(CDB_ATOM_NODE const* atom, int bypass_id, int high_id, int low_id, int* divider) {
  // The flag is read first because its failure has its own answer: -1 lets a caller go on to try
  // the atom as another PLL kind, while 0 ends the attempt. The divider is written only when the
  // answer is 1.
  bool bypass = false;
  if (!read_bool(atom, bypass_id, &bypass)) return -1;
  if (bypass) {
    *divider = 1;
    return 1;
  }
  // Counts of 3 high and 2 low give a divider of 5.
  int high = 0, low = 0;
  if (!read_int(atom, high_id, &high) || !read_int(atom, low_id, &low)) return 0;
  *divider = high + low;
  return 1;
}

// Unlike the CMU check below, a negative index is simply refused here, without an internal error.
bool is_iopll_index(int index) { return index >= 0 && index < CUT_FFPLL_INFO::IOPLL_OUTPUT_COUNTERS; }

// A CMU fractional PLL's output index: negative is an internal error, beyond the
// counters false.
bool is_cmu_fpll_index(int index) {
  if (index < 0) {
    KINTERNAL_ERROR("output_index >= 0");
    return false;
  }
  return index < CUT_FFPLL_INFO::CMU_FPLL_OUTPUT_COUNTERS;
}

// Each counter owns a row of four ids, so counter 2's low count is entry 4 * 2 + 1 = 9, which
// holds 565. Callers must check the index first, as nothing here bounds it.
int iopll_int_id(int index, int field) { return CUT_FFPLL_INFO::cga_iopll_int_enums[4 * index + field]; }
int iopll_bool_id(int index, int field) { return CUT_FFPLL_INFO::cga_iopll_bool_enums[2 * index + field]; }
int cmu_fpll_int_id(int index, int field) { return CUT_FFPLL_INFO::cga_cmu_fpll_int_enums[3 * index + field]; }

// These field numbers are offsets into the table rows and must keep the same order as the entries
// of the matching counter macro.
enum { IOPLL_HIGH, IOPLL_LOW, IOPLL_PH_MUX_PRST, IOPLL_PRST };
enum { IOPLL_BYPASS, IOPLL_EVEN_DUTY };
enum { CMU_FPLL_DIVISION, CMU_FPLL_PH_MUX_PRST, CMU_FPLL_PRST };

// The device limits of the current device for the atom's PLL kind.
bool read_device_limits(CDB_ATOM_NODE const* atom, PLL_VELTRONAV_DEVICE_LIMITS* limits) {
  PLL_VELTRONAV_DEVICE_SETTINGS settings;
  if (!RBC_DEVICE_UTILITY::get_device_settings(&settings)) return false;
  // Any other atom keeps the PLL kind that the device settings came with.
  if (atom->is_iopll()) settings.pll_kind = PLL_VELTRONAV_DEVICE_SETTINGS::KIND_IO_PLL;
  return pll_get_device_limits(&settings, limits) != 0;
}

// The I/O PLL's M and N; false for any other atom or an unreadable parameter.
bool read_iopll_m_and_n(CDB_ATOM_NODE* atom, int* m, int* n) {
  return atom->is_iopll() && CUT_FFPLL_INFO::get_fractional_pll_m_divider(atom, m) &&
         CUT_FFPLL_INFO::get_fractional_pll_n_divider(atom, n);
}

}  // namespace

// Rows follow the field order high, low, phase mux preset, preset. The last two ids are therefore
// swapped against numeric order: counter 1 has 560, 561, 563, 562. The final row is zero filler.
int const CUT_FFPLL_INFO::cga_iopll_int_enums[40] = {
#define IOPLL_COUNTER(i) 556 + 4 * (i), 557 + 4 * (i), 559 + 4 * (i), 558 + 4 * (i)
    IOPLL_COUNTER(0), IOPLL_COUNTER(1), IOPLL_COUNTER(2), IOPLL_COUNTER(3), IOPLL_COUNTER(4),
    IOPLL_COUNTER(5), IOPLL_COUNTER(6), IOPLL_COUNTER(7), IOPLL_COUNTER(8), 0, 0, 0, 0,
#undef IOPLL_COUNTER
};

// Rows of two, bypass then even duty: counter 3 has 1073 and 1074.
int const CUT_FFPLL_INFO::cga_iopll_bool_enums[20] = {
#define IOPLL_COUNTER(i) 1067 + 2 * (i), 1068 + 2 * (i)
    IOPLL_COUNTER(0), IOPLL_COUNTER(1), IOPLL_COUNTER(2), IOPLL_COUNTER(3), IOPLL_COUNTER(4),
    IOPLL_COUNTER(5), IOPLL_COUNTER(6), IOPLL_COUNTER(7), IOPLL_COUNTER(8), 0, 0,
#undef IOPLL_COUNTER
};

int const CUT_FFPLL_INFO::cga_cmu_fpll_int_enums[12] = {
#define CMU_FPLL_COUNTER(i) 611 + 3 * (i), 612 + 3 * (i), 613 + 3 * (i)
    CMU_FPLL_COUNTER(0), CMU_FPLL_COUNTER(1), CMU_FPLL_COUNTER(2), CMU_FPLL_COUNTER(3),
#undef CMU_FPLL_COUNTER
};

// An I/O PLL builds M from its counter pair, whereas a CMU fractional PLL stores it as a single
// number.
bool CUT_FFPLL_INFO::get_fractional_pll_m_divider(CDB_ATOM_NODE* atom, int* m) {
  if (atom->is_iopll()) {
    int const read =
        read_divider_pair(atom, CGA_BOOL_PLL_M_COUNTER_BYPASS_EN, CGA_INT_PLL_M_COUNTER_HIGH, CGA_INT_PLL_M_COUNTER_LOW, m);
    // Falls through only when the bypass flag could not be read; an unreadable count is a final
    // failure.
    if (read >= 0) return read == 1;
  }
  return atom->is_cmu_fpll() && read_int(atom, CGA_INT_PLL_M_COUNTER, m);
}

bool CUT_FFPLL_INFO::get_fractional_pll_n_divider(CDB_ATOM_NODE* atom, int* n) {
  if (!atom->is_iopll()) return false;
  return read_divider_pair(atom, CGA_BOOL_PLL_N_COUNTER_BYPASS_EN, CGA_INT_PLL_N_COUNTER_HIGH,
                           CGA_INT_PLL_N_COUNTER_LOW, n) == 1;
}

// The VCO runs at fref * m / n and the phase detector at fref / n, so each minimum gives a lower
// bound for fref and the larger one governs. With m = 12, n = 2, a 600 MHz VCO minimum and a 10
// MHz detector minimum, the bounds are 100 MHz and 20 MHz, and the result is 100000000 Hz. Scaling
// to a double comes first, so the division by m doesn't truncate.
bool CUT_FFPLL_INFO::get_fractional_pll_min_fref_within_limits(CDB_ATOM_NODE* atom, double* fref,
                                                               int min_fvco_in_mhz, int min_integer_fpfd_in_mhz,
                                                               int) {
  int m = 0, n = 0;
  if (!read_iopll_m_and_n(atom, &m, &n)) return false;
  if (min_fvco_in_mhz == ILLEGAL_LIMIT) KINTERNAL_ERROR("min_fvco_in_mhz != CDB_ILLEGAL_TSM_DELAY");
  if (min_integer_fpfd_in_mhz == ILLEGAL_LIMIT) KINTERNAL_ERROR("min_integer_fpfd_in_mhz != CDB_ILLEGAL_TSM_DELAY");
  *fref = std::max(min_fvco_in_mhz * HZ_PER_MHZ * n / m, min_integer_fpfd_in_mhz * HZ_PER_MHZ * n);
  return true;
}

// Mirror of the minimum: both maxima bound fref from above, so the smaller one governs.
bool CUT_FFPLL_INFO::get_fractional_pll_max_fref_within_limits(CDB_ATOM_NODE* atom, double* fref,
                                                               int max_fvco_in_mhz, int max_integer_fpfd_in_mhz,
                                                               int) {
  int m = 0, n = 0;
  if (!read_iopll_m_and_n(atom, &m, &n)) return false;
  if (max_fvco_in_mhz == ILLEGAL_LIMIT) KINTERNAL_ERROR("max_fvco_in_mhz != CDB_ILLEGAL_TSM_DELAY");
  if (max_integer_fpfd_in_mhz == ILLEGAL_LIMIT) KINTERNAL_ERROR("max_integer_fpfd_in_mhz != CDB_ILLEGAL_TSM_DELAY");
  *fref = std::min(max_fvco_in_mhz * HZ_PER_MHZ * n / m, max_integer_fpfd_in_mhz * HZ_PER_MHZ * n);
  return true;
}

// Without the device's limits there is no frequency to answer: false, not a success
// that leaves the frequency unwritten.
bool CUT_FFPLL_INFO::get_fractional_pll_min_fref(CDB_ATOM_NODE* atom, double* fref) {
  // The limits depend on the device and the PLL kind, so they are fetched anew on each call.
  PLL_VELTRONAV_DEVICE_LIMITS limits;
  if (!read_device_limits(atom, &limits)) return false;
  return get_fractional_pll_min_fref_within_limits(atom, fref, limits.min_fvco_mhz, limits.min_integer_fpfd_mhz,
                                                   limits.min_fractional_fpfd_mhz);
}

bool CUT_FFPLL_INFO::get_fractional_pll_max_fref(CDB_ATOM_NODE* atom, double* fref) {
  PLL_VELTRONAV_DEVICE_LIMITS limits;
  if (!read_device_limits(atom, &limits)) return false;
  return get_fractional_pll_max_fref_within_limits(atom, fref, limits.max_fvco_mhz, limits.max_integer_fpfd_mhz,
                                                   limits.max_fractional_fpfd_mhz);
}

// Gives the output counter's division, which is 1 for a bypassed I/O PLL counter. The phase step
// calculation relies on it.
bool CUT_FFPLL_INFO::get_pll_output_counter_c_divider(CDB_ATOM_NODE* atom, int* c, int output_index) {
  if (atom->is_iopll()) {
    if (!is_iopll_index(output_index)) return false;
    int const read = read_divider_pair(atom, iopll_bool_id(output_index, IOPLL_BYPASS),
                                       iopll_int_id(output_index, IOPLL_HIGH), iopll_int_id(output_index, IOPLL_LOW), c);
    if (read >= 0) return read == 1;
  }
  if (!atom->is_cmu_fpll() || !is_cmu_fpll_index(output_index)) return false;
  return read_int(atom, cmu_fpll_int_id(output_index, CMU_FPLL_DIVISION), c);
}

bool CUT_FFPLL_INFO::get_pll_output_counter_duty_cycle(CDB_ATOM_NODE* atom, int* numerator, int* denominator,
                                                       int output_index) {
  if (atom->is_iopll()) {
    if (!is_iopll_index(output_index)) return false;
    bool bypass = false;
    if (read_bool(atom, iopll_bool_id(output_index, IOPLL_BYPASS), &bypass)) {
      // A bypassed counter has no high and low counts to take a ratio from, so it answers one
      // half.
      if (bypass) {
        *numerator = 1;
        *denominator = 2;
        return true;
      }
      // Both parts are doubled so that the even-duty flag can take half a count off the high time
      // in whole numbers. High 3 and low 2 give 6/10 without the flag and 5/10 with it.
      int high = 0, low = 0;
      bool even_duty = false;
      if (!read_int(atom, iopll_int_id(output_index, IOPLL_HIGH), &high) ||
          !read_int(atom, iopll_int_id(output_index, IOPLL_LOW), &low) ||
          !read_bool(atom, iopll_bool_id(output_index, IOPLL_EVEN_DUTY), &even_duty))
        return false;
      *numerator = 2 * high - (even_duty ? 1 : 0);
      *denominator = 2 * (high + low);
      return true;
    }
  }
  if (!atom->is_cmu_fpll() || !is_cmu_fpll_index(output_index)) return false;
  int division = 0;
  // The duty is one half whatever the division; the read makes an unreadable counter fail instead
  // of reporting a duty.
  if (!read_int(atom, cmu_fpll_int_id(output_index, CMU_FPLL_DIVISION), &division)) return false;
  *numerator = 1;
  *denominator = 2;
  return true;
}

bool CUT_FFPLL_INFO::get_pll_output_counter_duty_cycle(CDB_ATOM_NODE* atom, double* duty, int output_index) {
  int numerator = 0, denominator = 0;
  // The cast below keeps the quotient fractional: 5 over 10 gives 0.5, where integer division
  // would give 0.
  if (!get_pll_output_counter_duty_cycle(atom, &numerator, &denominator, output_index)) return false;
  *duty = static_cast<double>(numerator) / denominator;
  return true;
}

bool CUT_FFPLL_INFO::get_pll_output_counter_phase_steps_per_cycle(CDB_ATOM_NODE* atom, unsigned int* steps,
                                                                  int output_index) {
  int c = 0;
  if (!get_pll_output_counter_c_divider(atom, &c, output_index)) return false;
  // A division below 1 would give no phase steps, and the phase shift uses the step count as its
  // denominator.
  if (c < 1) KINTERNAL_ERROR("c_divider >= 1");
  // A division of 4 gives 32 steps on an I/O PLL and 16 on a CMU fractional PLL.
  int const per_division = atom->is_iopll() ? IOPLL_PHASE_STEPS_PER_DIVISION : CMU_FPLL_PHASE_STEPS_PER_DIVISION;
  *steps = static_cast<unsigned int>(per_division * c);
  return true;
}

// The shift is a fraction of one output cycle. Presets count from 1, so a preset of 1 with a mux
// preset of 0 means no shift. On an I/O PLL with division 4, preset 2 and mux preset 3 give (2 -
// 1) * 8 + 3 = 11 steps of 32, or 11/32 of a cycle.
bool CUT_FFPLL_INFO::get_pll_output_counter_phase_shift(CDB_ATOM_NODE* atom, BIG_FRACTION& shift, int output_index) {
  int ph = 0, pre = 0, per_preset = 0;
  if (atom->is_iopll()) {
    if (!is_iopll_index(output_index) || !read_int(atom, iopll_int_id(output_index, IOPLL_PH_MUX_PRST), &ph) ||
        !read_int(atom, iopll_int_id(output_index, IOPLL_PRST), &pre))
      return false;
    per_preset = IOPLL_PHASE_STEPS_PER_DIVISION;
  } else if (atom->is_cmu_fpll()) {
    if (!is_cmu_fpll_index(output_index) || !read_int(atom, cmu_fpll_int_id(output_index, CMU_FPLL_PH_MUX_PRST), &ph) ||
        !read_int(atom, cmu_fpll_int_id(output_index, CMU_FPLL_PRST), &pre))
      return false;
    per_preset = CMU_FPLL_PHASE_STEPS_PER_DIVISION;
  } else {
    return false;
  }
  unsigned int steps = 0;
  if (!get_pll_output_counter_phase_steps_per_cycle(atom, &steps, output_index)) return false;
  if (steps == 0) KINTERNAL_ERROR("phase_steps_per_cycle >= 1");
  bool overflow = false;
  int const preset_steps = GEN_MATH::multiply_of(pre - 1, per_preset, &overflow);
  // The addition is skipped after an overflowing product, so the flag still tells of that overflow
  // when it is tested next.
  int const value = overflow ? 0 : GEN_MATH::add_of(preset_steps, ph, &overflow);
  if (overflow) KINTERNAL_ERROR("!overflow");
  shift = BIG_FRACTION(value, steps);
  return true;
}

bool CUT_FFPLL_INFO::get_pll_output_counter_phase_shift(CDB_ATOM_NODE* atom, double* shift, int output_index) {
  // Starts as 0/1 so that the fraction is valid before the exact overload replaces it.
  BIG_FRACTION fraction(0, 1);
  if (!get_pll_output_counter_phase_shift(atom, fraction, output_index)) return false;
  *shift = fraction.get_value();
  return true;
}
