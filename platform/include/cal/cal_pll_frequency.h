#pragma once
// The PLL calculator's frequency calculators for generic PLL atoms, over one VCO range:
// the I/O PLL VCO limits of the device PLL table (pll_get_device_limits) for the family,
// every speed grade alike. Frequencies are whole hertz; a value that is not gives no
// candidate. Answers are in MHz. Each call is counted (cal/cal_call_counts.h).
#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <vector>

#include "cga/cga_kind.h"
#include "dev/dev_enums.h"
#include "hdb/big_time.h"

class CDB_ATOM_NODE;

// The largest divider of a counter: an output runs from VCO min / 512 to VCO max.
inline constexpr std::int64_t CAL_PLL_MAX_DIVIDER = 512;

// The frequency calculators' family: they are given atoms, not a family, and the
// families served (OMBRISK10GX, DUSKAVEL) share their I/O PLL limits.
inline constexpr DEV_FAMILY_ENUM CAL_PLL_FREQUENCY_FAMILY = DEV_FAMILY_DUSKAVEL;

struct CAL_PLL_VCO_RANGE {
  std::int64_t min_hertz = 0;
  std::int64_t max_hertz = 0;
};

// The family's I/O PLL VCO range; none when the device PLL table has no limits for it.
std::optional<CAL_PLL_VCO_RANGE> cal_pll_vco_range(DEV_FAMILY_ENUM family);

// The mode each calculator answers.
inline constexpr int CAL_PLL_OUTPUT_FREQUENCY_MODE = 2;
inline constexpr int CAL_PLL_VCO_MODE = 3;

// Mode 2: the atom's `output_clock_frequency` when it lies from VCO min / 512 to VCO
// max, else the nearer bound; nothing when it is not positive or cannot be read, or
// without a VCO range. The further atoms are not consulted.
void cal_get_output_clock_frequency_generic_pll_legal_values(
    int mode, CDB_ATOM_NODE const* atom, CDB_ATOM_NODE const* atom_1, CDB_ATOM_NODE const* atom_2,
    CDB_ATOM_NODE const* atom_3, CDB_ATOM_NODE const* atom_4, CDB_ATOM_NODE const* atom_5,
    CDB_ATOM_NODE const* atom_6, CDB_ATOM_NODE const* atom_7, CDB_ATOM_NODE const* atom_8,
    CDB_ATOM_NODE const* atom_9, CDB_ATOM_NODE const* atom_10, CDB_ATOM_NODE const* atom_11,
    CDB_ATOM_NODE const* atom_12, CDB_ATOM_NODE const* atom_13, CDB_ATOM_NODE const* atom_14,
    CDB_ATOM_NODE const* atom_15, CDB_ATOM_NODE const* atom_16, CDB_ATOM_NODE const* atom_17,
    std::vector<BIG_TIME>* values);

// Mode 3: every multiple, ascending, within the VCO range, of the least common multiple
// of the master's `reference_clock_frequency` and the output frequencies of the non-null
// counter atoms; nothing when there is none or no VCO range.
void cal_get_pll_output_clock_frequency_generic_pll_legal_values(
    int mode, CDB_ATOM_NODE const* master, CDB_ATOM_NODE const* unused, CDB_ATOM_NODE const* counter_0,
    CDB_ATOM_NODE const* counter_1, CDB_ATOM_NODE const* counter_2, CDB_ATOM_NODE const* counter_3,
    CDB_ATOM_NODE const* counter_4, CDB_ATOM_NODE const* counter_5, CDB_ATOM_NODE const* counter_6,
    CDB_ATOM_NODE const* counter_7, CDB_ATOM_NODE const* counter_8, CDB_ATOM_NODE const* counter_9,
    CDB_ATOM_NODE const* counter_10, CDB_ATOM_NODE const* counter_11, CDB_ATOM_NODE const* counter_12,
    CDB_ATOM_NODE const* counter_13, CDB_ATOM_NODE const* counter_14, CDB_ATOM_NODE const* counter_15,
    CDB_ATOM_NODE const* counter_16, CDB_ATOM_NODE const* counter_17, std::list<BIG_TIME>* values);

// The most VCO candidates an answer holds: frequencies of a hertz or so would otherwise
// make every hertz of the range one.
inline constexpr std::size_t CAL_PLL_MOST_VCO_CANDIDATES = 1024;

// The VCO frequencies in hertz, ascending, that every frequency given divides: the
// multiples of their least common multiple within the range, the lowest `most` of them.
// None when a frequency is not positive or the multiple lies beyond the range.
std::vector<std::int64_t> cal_pll_vco_candidates(std::span<std::int64_t const> frequencies_hertz,
                                                 CAL_PLL_VCO_RANGE const& range,
                                                 std::size_t most = CAL_PLL_MOST_VCO_CANDIDATES);

// Adds the atom's frequency parameter in whole hertz to the frequencies when it is
// positive; false when it is positive but no whole number of hertz.
bool cal_pll_add_frequency(std::vector<std::int64_t>* frequencies, CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM id);
// A time parameter of the atom, when it can be read and is valid.
std::optional<BIG_TIME> cal_pll_time_of(CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM id);
// A positive frequency parameter of the atom in whole hertz.
std::optional<std::int64_t> cal_pll_hertz_of(CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM id);
// A frequency in whole hertz as an exact value in MHz.
BIG_TIME cal_pll_megahertz(std::int64_t hertz);
