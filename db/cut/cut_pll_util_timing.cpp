// PLL timing values: counter-chain division, nominal VCO and PFD periods, real output
// periods and phases, SPE variation and the loop bit settings of the device's tables.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_pll_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_die_info.h"
#include "dmgr/dmgr_utility.h"
#include "msg/msg_internal_error.h"

namespace {

using RECORD = CDB_ATOM_PLL_INTERNAL_PARAMETERS;
// Marks a constant that was not found; get_spe_variation compares against it exactly.
constexpr double NO_SPE_CONSTANT = std::numeric_limits<double>::max();
// The first constant is a threshold, the next three form the push-out and the last three the
// pull-in.
constexpr int SPE_CONSTANTS = 7;

// A copy of the PLL's real internal record, which later reads may overwrite.
RECORD real_record(CDB_ATOM_NODE const* pll) { return CUT_PLL_UTIL::get_real_internal_parameters(pll); }

int cut_pll_get_input_period(CDB_ATOM_NODE const* pll, int period) {
  KASSERT(pll != 0);
  // PRIMARY_INPUT_PERIOD is a request, not a period: it is replaced by the period of the PLL's
  // primary clock. Other values are taken as given.
  if (period != CUT_PLL_UTIL::PRIMARY_INPUT_PERIOD) return period;
  return CUT_PLL_UTIL::get_inclk_input_period(pll, CUT_PLL_UTIL::get_primary_clock(pll));
}

// Periods are formed wide, so long counter chains cannot overflow on the way.
int period_in_range(__int128 period) {
  // The test comes before the cast, which would otherwise quietly change a value too wide for an
  // int.
  if (period < std::numeric_limits<int>::min() || period > std::numeric_limits<int>::max())
    KINTERNAL_ERROR("period out of range");
  return static_cast<int>(period);
}

std::int64_t times(std::int64_t product, std::int64_t factor) {
  std::int64_t result = 0;
  // Signed overflow would be undefined behaviour in a plain multiplication; the builtin detects it
  // so it can be raised as an internal error.
  if (__builtin_mul_overflow(product, factor, &result)) KINTERNAL_ERROR("period out of range");
  return result;
}

// The total division of the counter chain behind an output: the product of the high +
// low counts of its counters that divide, back along the cascade.
std::int64_t cut_pll_get_counter_modulo(RECORD const& record, DB_OUTPUT_PORT_TYPE port, unsigned short index) {
  // These two ports are answered without looking up a counter: SCLKOUT divides by 1, the DPA clock
  // by its own divider.
  if (port == DB_OPORT_PLL_SCLKOUT) return 1;
  if (port == DB_OPORT_PLL_DPA_CLOCK) return record.get_dpa_divider();
  CDB_PLL_COUNTER_TYPE_ENUM count_type = record.get_clk_counter(port, index);
  if (count_type == CDB_PLL_COUNTER_TYPE_INVALID) return 1;
  // An output on a counter with high 3 and low 2, cascaded from one with high 4 and low 4, gives 5
  // x 8 = 40.
  std::int64_t modulo = 1;
  for (;;) {
    RECORD::COUNTER const& counter = record.get_counter(count_type);
    // A counter with mode 0 contributes a factor of 1, but its cascade input is still followed.
    if (counter.mode != 0) modulo = times(modulo, std::int64_t{counter.high} + counter.low);
    if (!counter.use_casc_in) return modulo;
    count_type = CUT_PLL_UTIL::get_previous_casc_counter(count_type);
    // A counter that takes a cascade input must have a predecessor; without one the walk has
    // nowhere to go.
    KASSERT(count_type != CDB_PLL_COUNTER_TYPE_INVALID);
  }
}

bool is_external_feedback(CDB_ATOM_NODE const* pll) {
  // Legality is asked first, so the bit is tested only on atoms that have it.
  return pll->bit_is_legal(CDB_ATOM_BITS_20) && pll->test_bit(CDB_ATOM_BITS_20);
}

bool compensates_transceiver_clock(CDB_ATOM_NODE const* pll) {
  return CUT_PLL_UTIL::get_compensate_clock(pll) == CDB_PLL_CLOCK_TYPE_IQTXRXCLK;
}

// What the feedback path adds to the loop multiplier: the modulo of the external clock
// output carrying an external feedback, and that of a transceiver-clock path with its
// external divider.
std::int64_t feedback_factor(CDB_ATOM_NODE const* pll, RECORD const& record) {
  DB_OUTPUT_PORT_TYPE const extclk = CUT_PLL_UTIL::get_extclk_port_type(pll);
  // Stays 1 for a PLL with neither kind of feedback. The two parts multiply if both apply: a
  // feedback counter with high 2 and low 2 gives 4, so with M = 10 the loop multiplier becomes 40.
  std::int64_t factor = 1;
  if (is_external_feedback(pll) && CUT_PLL_UTIL::is_feedback_source_specification_supported(pll)) {
    int const feedback_source = CUT_PLL_UTIL::get_feedback_source(pll);
    KASSERT(feedback_source >= 0);
    factor = cut_pll_get_counter_modulo(record, extclk, static_cast<unsigned short>(feedback_source));
  }
  // The starting values are ones the assertions below reject, so a path reported as used but left
  // without a source or divider is caught.
  int feedback_source = -1, ext_fb_divider = 0;
  if (compensates_transceiver_clock(pll) &&
      CUT_PLL_UTIL::uses_iqtxrxclk_compensation_path(pll, &feedback_source, &ext_fb_divider)) {
    KASSERT(feedback_source >= 0);
    factor = times(factor, cut_pll_get_counter_modulo(record, extclk, static_cast<unsigned short>(feedback_source)));
    if (CUT_PLL_UTIL::is_feedback_external_loop_divider_specification_supported(pll)) {
      KASSERT(ext_fb_divider > 0);
      factor = times(factor, ext_fb_divider);
    }
  }
  return factor;
}

std::int64_t loop_multiplier_of(CDB_ATOM_NODE const* pll, RECORD const& record) {
  std::int64_t const loop_multiplier = times(record.get_m(), feedback_factor(pll, record));
  // Callers divide by this value, hence the check for zero.
  KASSERT(loop_multiplier != 0);
  return loop_multiplier;
}

// The division a feedback counter adds to the loop divider: its high + low unless bypassed.
int feedback_counter_division(CDB_ATOM_NODE const* pll, RECORD const& record, int fbk_source_index) {
  // Looks at this one counter only and, unlike cut_pll_get_counter_modulo, does not follow its
  // cascade.
  KASSERT(fbk_source_index >= 0);
  CDB_PLL_COUNTER_TYPE_ENUM const fbk_counter =
      record.get_clk_counter(CUT_PLL_UTIL::get_extclk_port_type(pll), static_cast<unsigned short>(fbk_source_index));
  KASSERT(fbk_counter != CDB_PLL_COUNTER_TYPE_INVALID);
  RECORD::COUNTER const& counter = record.get_counter(fbk_counter);
  return counter.mode != 0 ? counter.high + counter.low : 1;
}

// P x D / M with the remainder rounded: q, then q + 1 when the remainder is at least half of M.
int rounded_quotient(std::int64_t numerator, std::int64_t divisor) {
  // Moving the sign to the numerator keeps the divisor positive, which the remainder test below
  // relies on.
  if (divisor < 0) numerator = -numerator, divisor = -divisor;
  __int128 quotient = numerator / divisor;
  // 10000 / 7 gives 1428 with remainder 4, and 2 x 4 >= 7 raises it to 1429; 10000 / 12 gives 833
  // with remainder 4 and stays. Doubling in 128 bits cannot overflow.
  if (2 * static_cast<__int128>(numerator % divisor) >= divisor) ++quotient;
  return period_in_range(quotient);
}

// --- The device's PLL tables.

DEV_ELEMENT_DESC const* device_pll_element(DEV_BASIC_INFO const* basic_info) {
  return basic_info->get_element_by_enum(DEV_ELEMENT_PLL);
}

// Gives the row index bit_setting_row uses; the types that return 0 share the first row. The
// family does not affect the result.
int cut_pll_get_2d_int_array_offset_for_pll_type(CDB_PLL_TYPE_ENUM type, DEV_FAMILY_ENUM) {
  switch (type) {
    case CDB_PLL_TYPE_FAST:
    case CDB_PLL_TYPE_GPLL:
    case CDB_PLL_TYPE_MPLL: return 0;
    case CDB_PLL_TYPE_AUTO: return -1;
    case CDB_PLL_TYPE_ENHANCED: KINTERNAL_ERROR("Unexpected family"); return -1;
    default: KINTERNAL_ERROR("Unexpected pll type"); return -1;
  }
}

bool cut_pll_get_int_array_data_for_pll_type(DEV_ELEMENT_DESC const* pll_desc, CDB_PLL_TYPE_ENUM type, int table,
                                             std::vector<int>* int_array) {
  KASSERT(pll_desc != 0);
  KASSERT(int_array != 0);
  // Cleared first, so a false return leaves the caller with an empty array rather than old
  // contents.
  int_array->clear();
  if (!pll_desc->is_valid_2d_int_enum(table)) return false;
  for (std::vector<int> const& row : pll_desc->get_2d_int_data(table))
    if (!row.empty() && row.front() == type) {
      // The first column holds the PLL type that the row is for and is dropped: a row of type,
      // 1500, 20 yields 1500, 20. The first matching row wins.
      int_array->assign(row.begin() + 1, row.end());
      return true;
    }
  return false;
}

bool cut_pll_get_spe_constant_for_pll_type(DEV_ELEMENT_DESC const* pll_desc, CDB_PLL_TYPE_ENUM type, int table,
                                           double* constant) {
  *constant = NO_SPE_CONSTANT;
  // The table holds thousandths and only the first value after the type is used, so 1500 becomes
  // 1.5. A row holding nothing but its type counts as no constant.
  std::vector<int> values;
  if (!cut_pll_get_int_array_data_for_pll_type(pll_desc, type, table, &values) || values.empty()) return false;
  *constant = values.front() / 1000.0;
  return true;
}

// The seven SPE constants of the PLL's type; false when the first has no row.
bool cut_pll_get_spe_constants(CDB_ATOM_NODE const* pll, double (&constants)[SPE_CONSTANTS]) {
  KASSERT(pll != 0);
  constants[0] = NO_SPE_CONSTANT;
  for (int i = 1; i < SPE_CONSTANTS; ++i) constants[i] = 0;
  CDB_PLL_TYPE_ENUM const type = CUT_PLL_UTIL::get_pll_type(pll);
  // The tables are keyed by concrete type, so the type must be settled, and a device loaded,
  // before the constants are asked for.
  if (type == CDB_PLL_TYPE_AUTO) KINTERNAL_ERROR("Cant get SPE constants for auto-type PLL");
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) KINTERNAL_ERROR("device not loaded but trying to get SPE constants");
  DEV_BASIC_INFO const* basic_info = device->get_basic_info();
  KASSERT(basic_info != 0);
  DEV_ELEMENT_DESC const* pll_desc = device_pll_element(basic_info);
  KASSERT(pll_desc != 0);
  if (!cut_pll_get_spe_constant_for_pll_type(pll_desc, type, DEV_ELEMENT_2D_INT_PLL_SPE_CONSTANT_1, &constants[0]))
    return false;
  // Relies on the tables of the other constants following the first one directly in the enum, in
  // order.
  for (int i = 1; i < SPE_CONSTANTS; ++i)
    cut_pll_get_spe_constant_for_pll_type(pll_desc, type, DEV_ELEMENT_2D_INT_PLL_SPE_CONSTANT_1 + i, &constants[i]);
  return true;
}

// An SPE value to the nearest integer; one that no int holds is an internal error.
int spe_value(double value) {
  double const rounded = std::trunc(value + 0.5);
  // The condition is written as a negated "in range" because comparisons with NaN are false; a NaN
  // therefore lands in the error as well.
  if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
    KINTERNAL_ERROR("SPE variation out of range");
  return static_cast<int>(rounded);
}

bool has_bit_setting_table(CDB_PLL_TYPE_ENUM type) {
  return type == CDB_PLL_TYPE_ENHANCED || type == CDB_PLL_TYPE_FAST || type == CDB_PLL_TYPE_GPLL ||
         type == CDB_PLL_TYPE_MPLL;
}

// The type's row of a bit-setting table of the current device; null for a type without
// a table and without a device or PLL element. A missing or empty row is an internal error.
std::vector<int> const* bit_setting_row(int table, CDB_PLL_TYPE_ENUM type) {
  // Checked before the device is touched, so a type such as AUTO gives null whether or not a
  // device is loaded.
  if (!has_bit_setting_table(type)) return nullptr;
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return nullptr;
  DEV_BASIC_INFO const* basic_info = device->get_basic_info();
  KASSERT(basic_info != NULL);
  DEV_ELEMENT_DESC const* pll_desc = device_pll_element(basic_info);
  if (!pll_desc) return nullptr;
  DEV_2D_INT const& rows = pll_desc->get_2d_int_data(table);
  int const offset = cut_pll_get_2d_int_array_offset_for_pll_type(type, basic_info->get_family_enum());
  // The offset may be -1, so its sign is tested before the conversion to an unsigned index.
  bool const has_row = offset >= 0 && static_cast<std::size_t>(offset) < rows.size();
  // Callers depend on the row having at least one entry: the value lookup reads its front without
  // a further check.
  if (!has_row || rows[static_cast<std::size_t>(offset)].empty()) KINTERNAL_ERROR("array_iter != array_end_iter");
  return &rows[static_cast<std::size_t>(offset)];
}

int cut_get_value_from_loop_filter_or_charge_pump_bit_setting(int bit_setting, int table, CDB_PLL_TYPE_ENUM type) {
  std::vector<int> const* row = bit_setting_row(table, type);
  if (!row) return -1;
  // Zero and negative settings share the first entry. For a row 10, 20, 40 a setting of 2 gives
  // 40, 0 or -3 gives 10, and 3, which is past the end, gives -1.
  if (bit_setting <= 0) return row->front();
  return static_cast<std::size_t>(bit_setting) < row->size() ? (*row)[static_cast<std::size_t>(bit_setting)] : -1;
}

}  // namespace

// Splits the shift into eighths of a VCO period (fine) and whole VCO periods (coarse), taken
// relative to the feedback side. The other phase functions convert this pair into degrees, a
// fraction or a time. The output must have a counter.
void CUT_PLL_UTIL::get_real_output_clock_phase_shift_settings(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port,
                                                              unsigned short index, int* fine_vco_phase_count,
                                                              int* course_vco_phase_count) {
  KASSERT(pll != 0);
  KASSERT(fine_vco_phase_count != 0);
  KASSERT(course_vco_phase_count != 0);
  RECORD const record = real_record(pll);
  CDB_PLL_COUNTER_TYPE_ENUM const counter = record.get_clk_counter(port, index);
  KASSERT(counter != CDB_PLL_COUNTER_TYPE_INVALID);
  int& fine = *fine_vco_phase_count;
  int& coarse = *course_vco_phase_count;
  // Both results are set from the output's own counter before any early return, so they hold a
  // value on each path.
  fine = record.get_counter_ph(counter);
  // Initial counts start at 1, so 1 means no delay and 4 means three whole VCO periods.
  coarse = port == DB_OPORT_PLL_SCLKOUT ? 0 : record.get_counter_initial(counter) - 1;
  // Without special feedback the M counter is the reference. Output phase 3 and initial 4 against
  // M phase 1 and initial 2 give fine 2 and coarse 3 - 1 = 2, which is 2.25 VCO periods.
  if (!is_external_feedback(pll) && !compensates_transceiver_clock(pll)) {
    fine -= record.get_counter_ph(CDB_PLL_COUNTER_TYPE_M);
    coarse -= record.get_m_initial() - 1;
    return;
  }
  // If no feedback source can be determined, the shift stays that of the output counter alone.
  if (!is_feedback_source_specification_supported(pll)) return;
  int const feedback_source = get_feedback_source(pll);
  if (feedback_source < 0) return;
  CDB_PLL_COUNTER_TYPE_ENUM const fbk_counter =
      record.get_clk_counter(get_extclk_port_type(pll), static_cast<unsigned short>(feedback_source));
  KASSERT(fbk_counter != CDB_PLL_COUNTER_TYPE_INVALID);
  // With a feedback counter in the loop, the fine phase is taken relative to that counter, while
  // the coarse delays of both it and M are subtracted. A feedback initial of 3 and an M initial of
  // 2 lower coarse by 2 + 1 = 3.
  fine -= record.get_counter_ph(fbk_counter);
  coarse += 1 - record.get_counter_initial(fbk_counter);
  coarse += 1 - record.get_m_initial();
}

double CUT_PLL_UTIL::get_real_output_clock_phase_shift_in_degrees(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port,
                                                                  unsigned short index) {
  KASSERT(pll != 0);
  int fine = 0, coarse = 0;
  get_real_output_clock_phase_shift_settings(pll, port, index, &fine, &coarse);
  double const modulo = static_cast<double>(cut_pll_get_counter_modulo(real_record(pll), port, index));
  // One VCO period is 360 degrees, so an eighth is 45; dividing by the modulo turns VCO degrees
  // into output degrees. Fine 2 and coarse 2 at modulo 10 give (90 + 720) / 10 = 81.
  return (fine * 45.0 + coarse * 360.0) / modulo;
}

bool CUT_PLL_UTIL::get_pll_output_counter_phase_shift(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port,
                                                      unsigned short index, BIG_FRACTION& shift) {
  int fine = 0, coarse = 0;
  get_real_output_clock_phase_shift_settings(pll, port, index, &fine, &coarse);
  // The same shift as a fraction of the output period: 2/8 + 2 = 9/4, divided by a modulo of 10 is
  // 9/40, which matches 81 of 360 degrees. The return value is always true.
  shift = BIG_FRACTION(fine, 8);
  shift += BIG_FRACTION(coarse, 1);
  shift /= cut_pll_get_counter_modulo(real_record(pll), port, index);
  return true;
}

int CUT_PLL_UTIL::get_real_output_clock_phase_shift(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port,
                                                    unsigned short index, int input_period) {
  int fine = 0, coarse = 0;
  get_real_output_clock_phase_shift_settings(pll, port, index, &fine, &coarse);
  std::int64_t const vco_period = get_nominal_vco_period(pll, input_period);
  // Multiplying by fine before dividing by 8 loses less than one unit: a VCO period of 804 with
  // fine 3 adds 2412 / 8 = 301, where 804 / 8 x 3 would give 300. The result is negative when the
  // feedback side is delayed more than the output.
  return period_in_range(vco_period * coarse + vco_period * fine / 8);
}

int CUT_PLL_UTIL::get_loop_divider(CDB_ATOM_NODE const* pll_atom, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip) {
  KASSERT(pll_atom != 0);
  KASSERT(ip != 0);
  // Unlike the loop multiplier behind the VCO period, this includes the VCO post scale and counts
  // just the feedback counter itself, not its cascade. M = 20, post scale 2 and a feedback counter
  // of 3 + 3 give 240. get_spe_variation uses it for its ratio.
  int divider = ip->get_m() * ip->get_vco_post_scale();
  if (is_external_feedback(pll_atom) && is_feedback_source_specification_supported(pll_atom))
    divider *= feedback_counter_division(pll_atom, *ip, get_feedback_source(pll_atom));
  int fbk_source_index = -1, ext_fb_divider = 0;
  if (compensates_transceiver_clock(pll_atom) &&
      uses_iqtxrxclk_compensation_path(pll_atom, &fbk_source_index, &ext_fb_divider)) {
    divider *= feedback_counter_division(pll_atom, *ip, fbk_source_index);
    if (is_feedback_external_loop_divider_specification_supported(pll_atom)) {
      KASSERT(ext_fb_divider > 0);
      divider *= ext_fb_divider;
    }
  }
  return divider;
}

void CUT_PLL_UTIL::get_nominal_vco_frequency_multiplier_divider(CDB_ATOM_NODE const* pll, int* multiplier,
                                                                int* divider) {
  KASSERT(pll != 0);
  // The ratio is (M x feedback factor) / N. As a frequency ratio it multiplies the input
  // frequency; the period functions apply it the other way up.
  RECORD const record = real_record(pll);
  *divider = record.get_n();
  *multiplier = period_in_range(loop_multiplier_of(pll, record));
}

BIG_FREQUENCY CUT_PLL_UTIL::get_nominal_vco_frequency(CDB_ATOM_NODE const* pll, int input_period) {
  KASSERT(pll != 0);
  BIG_FREQUENCY const input_frequency(cut_pll_get_input_period(pll, input_period));
  // Catches an input period, passed in or taken from the primary clock, that gives no usable
  // frequency.
  KASSERT(input_frequency.is_valid());
  int multiplier = 0, divider = 0;
  get_nominal_vco_frequency_multiplier_divider(pll, &multiplier, &divider);
  return input_frequency * multiplier / divider;
}

int CUT_PLL_UTIL::get_nominal_vco_period(CDB_ATOM_NODE const* pll, int input_period) {
  KASSERT(pll != 0);
  int const period = cut_pll_get_input_period(pll, input_period);
  int multiplier = 0, divider = 0;
  get_nominal_vco_frequency_multiplier_divider(pll, &multiplier, &divider);
  // Multiplier and divider swap places because this is a period: an input of 10000 with N = 1 and
  // multiplier 6 gives 1666.67, rounded to 1667.
  return rounded_quotient(std::int64_t{period} * divider, multiplier);
}

int CUT_PLL_UTIL::get_nominal_pfd_period(CDB_ATOM_NODE const* pll, int input_period) {
  KASSERT(pll != 0);
  int const period = cut_pll_get_input_period(pll, input_period);
  // The phase detector sees the input after N, so its period is N times longer: 10000 with N = 2
  // gives 20000. The product is formed in 64 bits and checked before it is narrowed.
  return period_in_range(std::int64_t{period} * real_record(pll).get_n());
}

int CUT_PLL_UTIL::get_real_output_clock_period(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port, unsigned short index,
                                               int input_period) {
  KASSERT(pll != 0);
  RECORD const record = real_record(pll);
  std::int64_t const modulo = cut_pll_get_counter_modulo(record, port, index);
  std::int64_t const loop_multiplier = loop_multiplier_of(pll, record);
  int const period = cut_pll_get_input_period(pll, input_period);
  // Works from the input period, not the rounded VCO period, whose error the modulo would
  // multiply. For 10000, N = 1, loop multiplier 12 and modulo 6 this gives 60000 / 12 = 5000,
  // while 833 x 6 would give 4998. The modulo alone may need 64 bits, hence the wider product.
  __int128 const product = static_cast<__int128>(record.get_n()) * period * modulo;
  // Integer division drops the remainder here, whereas get_nominal_vco_period rounds.
  return period_in_range(product / loop_multiplier);
}

BIG_TIME CUT_PLL_UTIL::get_real_output_clock_period_big_time(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port,
                                                             unsigned short index, int input_period) {
  KASSERT(pll != 0);
  RECORD const record = real_record(pll);
  std::int64_t const modulo = cut_pll_get_counter_modulo(record, port, index);
  std::int64_t const loop_multiplier = loop_multiplier_of(pll, record);
  BIG_TIME const period(cut_pll_get_input_period(pll, input_period), ACF_TIME_UNIT_NONE);
  // The same formula as get_real_output_clock_period, kept in BIG_TIME so the result is not forced
  // into an int. The division again comes last.
  return period * std::int64_t{record.get_n()} * modulo / loop_multiplier;
}

// Estimates the variation from two linear formulas in the loop ratio and the VCO frequency. Both
// results are zeroed before the first return, so false means no variation applies and the outputs
// read 0.
bool CUT_PLL_UTIL::get_spe_variation(CDB_ATOM_NODE const* pll, int* spe_pull_in, int* spe_push_out, int input_period) {
  KASSERT(pll != 0);
  KASSERT(spe_pull_in != 0);
  KASSERT(spe_push_out != 0);
  *spe_pull_in = *spe_push_out = 0;
  double c[SPE_CONSTANTS];
  if (!cut_pll_get_spe_constants(pll, c) || c[0] == NO_SPE_CONSTANT) return false;
  RECORD const record = real_record(pll);
  double const ratio = static_cast<double>(get_loop_divider(pll, &record)) / record.get_charge_pump_current();
  // The first constant is a strict threshold: a ratio equal to it still gives no variation. The
  // negated form also sends a NaN ratio this way.
  if (!(ratio > c[0])) return false;
  // Turns a period in picoseconds into hertz: 800 gives 1.25e9. In each formula below, the first
  // constant weighs the ratio, the second this frequency, and the third is a fixed offset.
  double const vco_frequency = 1e12 / get_nominal_vco_period(pll, input_period);
  *spe_push_out = spe_value(ratio * c[1] + vco_frequency * c[2] + c[3]);
  *spe_pull_in = spe_value(ratio * c[4] + vco_frequency * c[5] + c[6]);
  return true;
}

// This getter and the two below differ only in the table they read; -1 means no device, no table
// for the type, or a setting past the end of the row.
int CUT_PLL_UTIL::get_charge_pump_current_value_from_bit_setting(int bit_setting, CDB_PLL_TYPE_ENUM type) {
  return cut_get_value_from_loop_filter_or_charge_pump_bit_setting(bit_setting,
                                                                   DEV_ELEMENT_2D_INT_PLL_CHARGE_PUMP_CURRENTS, type);
}

int CUT_PLL_UTIL::get_loop_filter_r_value_from_bit_setting(int bit_setting, CDB_PLL_TYPE_ENUM type) {
  return cut_get_value_from_loop_filter_or_charge_pump_bit_setting(
      bit_setting, DEV_ELEMENT_2D_INT_PLL_LOOP_FILTER_RESISTANCES, type);
}

int CUT_PLL_UTIL::get_loop_filter_c_value_from_bit_setting(int bit_setting, CDB_PLL_TYPE_ENUM type) {
  return cut_get_value_from_loop_filter_or_charge_pump_bit_setting(
      bit_setting, DEV_ELEMENT_2D_INT_PLL_LOOP_FILTER_CAPACITANCES, type);
}

// The reverse of the value getters, with the table chosen by the caller. If a value occurs twice,
// the lowest setting is returned: 20 in a row 10, 20, 20 gives 1. No match gives -1, as does a
// missing device.
int CUT_PLL_UTIL::get_bit_setting_for_charge_pump_or_loop_filter_value(int value, int table, CDB_PLL_TYPE_ENUM type) {
  std::vector<int> const* row = bit_setting_row(table, type);
  if (!row) return -1;
  for (std::size_t setting = 0; setting < row->size(); ++setting)
    if ((*row)[setting] == value) return static_cast<int>(setting);
  return -1;
}

bool CUT_PLL_UTIL::is_high_speed_vco_allowed() {
  // The switch is a function-level static, built on the first call and shared by later ones; it
  // defaults to off.
  static CFG_READ_ONCE_SWITCH const allowed("pll_allow_high_speed_vco", false);
  return allowed.is_on();
}

bool CUT_PLL_UTIL::is_high_speed_vco_required(CDB_ATOM_NODE const*) {
  static CFG_READ_ONCE_SWITCH const forced("pll_force_high_speed_vco", false);
  // Both switches must be on: forcing has no effect unless high speed is also allowed. The PLL
  // argument is ignored, so the answer is the same for each PLL.
  return is_high_speed_vco_allowed() && forced.is_on();
}
