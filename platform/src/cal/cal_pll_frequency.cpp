/*
 * Reads clock frequencies from atoms and works out which output and VCO frequencies a PLL may use.
 * Stored times are first checked for validity, then reduced to whole positive hertz, so that
 * divisibility can be tested exactly in integers. The output clock entry point clamps an atom's
 * own frequency to the range the VCO limits and the largest divider allow. The VCO entry point
 * gathers the reference and output frequencies and lists their common multiples within the
 * device's VCO range.
 */
#include "cal/cal_pll_frequency.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "cal/cal_call_counts.h"
#include "cga/cga_interface.h"
#include "rbc/rbc_device_utility.h"

namespace {

constexpr std::int64_t HERTZ_PER_MEGAHERTZ = 1'000'000;

// The output frequency nearest to the atom's own within the range a counter can make.
std::optional<BIG_TIME> legal_output_frequency(CDB_ATOM_NODE const* atom) {
  std::optional<BIG_TIME> const frequency = cal_pll_time_of(atom, CGA_TIME_OUTPUT_CLOCK_FREQUENCY);
  // The frequency must also be a whole, positive number of hertz, or there is no legal value.
  if (!frequency || !cal_pll_hertz_of(atom, CGA_TIME_OUTPUT_CLOCK_FREQUENCY)) return std::nullopt;
  std::optional<CAL_PLL_VCO_RANGE> const vco = cal_pll_vco_range(CAL_PLL_FREQUENCY_FAMILY);
  if (!vco) return std::nullopt;
  // The slowest output is the slowest VCO through the largest divider, and the fastest is the
  // fastest VCO undivided. The result is only clamped to this range; it need not divide a VCO
  // frequency that other counters share.
  BIG_TIME const lowest = cal_pll_megahertz(vco->min_hertz) / CAL_PLL_MAX_DIVIDER;
  BIG_TIME const highest = cal_pll_megahertz(vco->max_hertz);
  if (*frequency < lowest) return lowest;
  if (*frequency > highest) return highest;
  return *frequency;
}

}  // namespace

// Gives nullopt when the device query returns 0, that is, when it has no limits to offer for the
// family.
std::optional<CAL_PLL_VCO_RANGE> cal_pll_vco_range(DEV_FAMILY_ENUM family) {
  PLL_VELTRONAV_DEVICE_SETTINGS settings;
  settings.family = family;
  settings.pll_kind = PLL_VELTRONAV_DEVICE_SETTINGS::KIND_IO_PLL;
  PLL_VELTRONAV_DEVICE_LIMITS limits;
  if (pll_get_device_limits(&settings, &limits) == 0) return std::nullopt;
  // Widened before the multiplication: 3000 MHz is 3,000,000,000 Hz, more than a 32-bit int holds.
  return CAL_PLL_VCO_RANGE{.min_hertz = std::int64_t{limits.min_fvco_mhz} * HERTZ_PER_MEGAHERTZ,
                           .max_hertz = std::int64_t{limits.max_fvco_mhz} * HERTZ_PER_MEGAHERTZ};
}

// A null atom, a value the interface does not supply and an invalid time all come back as nullopt,
// so callers have one case to test.
std::optional<BIG_TIME> cal_pll_time_of(CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM id) {
  CGA_TIME_VALUE value;
  if (atom == nullptr || !cga_current_interface()->get_time_data(atom, id, &value)) return std::nullopt;
  BIG_TIME const time(value);
  if (!time.is_valid()) return std::nullopt;
  return time;
}

std::optional<std::int64_t> cal_pll_hertz_of(CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM id) {
  std::optional<BIG_TIME> const frequency = cal_pll_time_of(atom, id);
  BIG_TIME const one_hertz(1, ACF_TIME_UNIT_HZ);
  // The order matters: the remainder by one hertz is taken only once the value is known to be a
  // frequency. A fraction of a hertz is refused rather than rounded, since the dividers are found
  // by exact division.
  if (!frequency || !frequency->is_frequency() || *frequency % one_hertz != BIG_TIME(0, ACF_TIME_UNIT_HZ)) {
    return std::nullopt;
  }
  std::int64_t const hertz = *frequency / one_hertz;
  if (hertz <= 0) return std::nullopt;
  return hertz;
}

// False means one thing: the atom has a positive frequency that is not a whole number of hertz, so
// no exact multiple can be built from it. A missing value, one that is not a frequency, or one of
// zero or less sets no condition; it adds nothing and still returns true.
bool cal_pll_add_frequency(std::vector<std::int64_t>* frequencies, CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM id) {
  if (std::optional<std::int64_t> const hertz = cal_pll_hertz_of(atom, id)) {
    frequencies->push_back(*hertz);
    return true;
  }
  std::optional<BIG_TIME> const frequency = cal_pll_time_of(atom, id);
  return !frequency || !frequency->is_frequency() || *frequency <= BIG_TIME(0, ACF_TIME_UNIT_HZ);
}

// Enters the hertz count as megahertz and then divides by a million, so the value is kept in
// megahertz units: 300,000,000 becomes 300 MHz.
BIG_TIME cal_pll_megahertz(std::int64_t hertz) {
  return BIG_TIME(hertz, ACF_TIME_UNIT_MHZ) / HERTZ_PER_MEGAHERTZ;
}

// Every candidate must be divisible by each given frequency, so candidates are the multiples of
// their least common multiple, in ascending order and at most most of them. In megahertz, 100 and
// 150 give 300, and a range of 600 to 1300 then yields 600, 900 and 1200. With no frequencies the
// multiple stays 1, and every hertz in the range qualifies.
std::vector<std::int64_t> cal_pll_vco_candidates(std::span<std::int64_t const> frequencies_hertz,
                                                 CAL_PLL_VCO_RANGE const& range, std::size_t most) {
  std::int64_t multiple = 1;
  for (std::int64_t const frequency : frequencies_hertz) {
    // The least common multiple, its product checked before it is formed.
    if (frequency <= 0 || __builtin_mul_overflow(multiple / std::gcd(multiple, frequency), frequency, &multiple) ||
        multiple > range.max_hertz)
      return {};
  }
  std::vector<std::int64_t> candidates;
  std::int64_t const lowest = std::max<std::int64_t>(range.min_hertz, 0);
  // Rounds the lower limit up to a multiple: with 700 and 300, (700 + 299) / 300 * 300 is 900.
  for (std::int64_t vco = (lowest + multiple - 1) / multiple * multiple; vco <= range.max_hertz && candidates.size() < most;
       vco += multiple) {
    candidates.push_back(vco);
  }
  return candidates;
}

// Only the first atom affects the answer; the other atom parameters are unnamed and ignored.
void cal_get_output_clock_frequency_generic_pll_legal_values(
    int mode, CDB_ATOM_NODE const* atom, CDB_ATOM_NODE const*, CDB_ATOM_NODE const*, CDB_ATOM_NODE const*,
    CDB_ATOM_NODE const*, CDB_ATOM_NODE const*, CDB_ATOM_NODE const*, CDB_ATOM_NODE const*, CDB_ATOM_NODE const*,
    CDB_ATOM_NODE const*, CDB_ATOM_NODE const*, CDB_ATOM_NODE const*, CDB_ATOM_NODE const*, CDB_ATOM_NODE const*,
    CDB_ATOM_NODE const*, CDB_ATOM_NODE const*, CDB_ATOM_NODE const*, CDB_ATOM_NODE const*,
    std::vector<BIG_TIME>* values) {
  cal_count_call("cal_get_output_clock_frequency_generic_pll_legal_values");
  if (mode != CAL_PLL_OUTPUT_FREQUENCY_MODE || values == nullptr) return;
  if (std::optional<BIG_TIME> const frequency = legal_output_frequency(atom)) values->push_back(*frequency);
}

void cal_get_pll_output_clock_frequency_generic_pll_legal_values(
    int mode, CDB_ATOM_NODE const* master, CDB_ATOM_NODE const*, CDB_ATOM_NODE const* counter_0,
    CDB_ATOM_NODE const* counter_1, CDB_ATOM_NODE const* counter_2, CDB_ATOM_NODE const* counter_3,
    CDB_ATOM_NODE const* counter_4, CDB_ATOM_NODE const* counter_5, CDB_ATOM_NODE const* counter_6,
    CDB_ATOM_NODE const* counter_7, CDB_ATOM_NODE const* counter_8, CDB_ATOM_NODE const* counter_9,
    CDB_ATOM_NODE const* counter_10, CDB_ATOM_NODE const* counter_11, CDB_ATOM_NODE const* counter_12,
    CDB_ATOM_NODE const* counter_13, CDB_ATOM_NODE const* counter_14, CDB_ATOM_NODE const* counter_15,
    CDB_ATOM_NODE const* counter_16, CDB_ATOM_NODE const* counter_17, std::list<BIG_TIME>* values) {
  cal_count_call("cal_get_pll_output_clock_frequency_generic_pll_legal_values");
  if (mode != CAL_PLL_VCO_MODE || values == nullptr) return;
  std::optional<std::int64_t> const reference = cal_pll_hertz_of(master, CGA_TIME_REFERENCE_CLOCK_FREQUENCY);
  std::optional<CAL_PLL_VCO_RANGE> const range = cal_pll_vco_range(CAL_PLL_FREQUENCY_FAMILY);
  if (!reference || !range) return;
  std::vector<std::int64_t> frequencies{*reference};
  for (CDB_ATOM_NODE const* counter :
       std::array{counter_0, counter_1, counter_2, counter_3, counter_4, counter_5, counter_6, counter_7, counter_8,
                  counter_9, counter_10, counter_11, counter_12, counter_13, counter_14, counter_15, counter_16,
                  counter_17}) {
    // Null counters are skipped, but one with a fractional hertz frequency leaves the whole call
    // without values, instead of offering VCO frequencies that ignore it.
    if (counter != nullptr && !cal_pll_add_frequency(&frequencies, counter, CGA_TIME_OUTPUT_CLOCK_FREQUENCY)) return;
  }
  for (std::int64_t const vco : cal_pll_vco_candidates(frequencies, *range)) values->push_back(cal_pll_megahertz(vco));
}
