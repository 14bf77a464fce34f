/*
 * Works out a VCO frequency for an IOPLL atom from its reference clock and output frequencies,
 * stores it on the atom in megahertz, then writes the settings whose rules yield a value. The
 * factory answers null except for two device families and one atom type, and convert checks the
 * atom's type again. The VCO is stored before any rule reads the atom. A false result can come
 * after some writes, which stay on the atom.
 */
#include "cal/pll_generic_pll_converter.h"

#include <optional>
#include <vector>

#include "cal/cal_call_counts.h"
#include "cal/cal_pll_calculator.h"
#include "cal/cal_pll_frequency.h"
#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"

namespace {

// One record shared by all converters and overwritten by each convert call; an id of 0 stands for
// a null atom.
PLL_GENERIC_PLL_CONVERTER::CONVERSION s_last_conversion;

std::uint32_t id_of(CDB_ATOM_NODE const* atom) { return atom ? atom->get_id() : 0; }

std::optional<std::int64_t> iopll_vco_hertz(CDB_ATOM_NODE const* iopll, DEV_FAMILY_ENUM family) {
  std::optional<std::int64_t> const reference = cal_pll_hertz_of(iopll, CGA_TIME_REFERENCE_CLOCK_FREQUENCY);
  std::optional<CAL_PLL_VCO_RANGE> const range = cal_pll_vco_range(family);
  if (!reference || !range) return std::nullopt;
  std::vector<std::int64_t> frequencies{*reference};
  for (CGA_TIME_DATA_ENUM const id : CAL_PLL_IOPLL_OUTPUT_FREQUENCY) {
    // One output that cannot be added gives up the whole search, so a VCO is not chosen from part
    // of the outputs.
    if (!cal_pll_add_frequency(&frequencies, iopll, id)) return std::nullopt;
  }
  std::vector<std::int64_t> const candidates = cal_pll_vco_candidates(frequencies, *range, 1);
  if (candidates.empty()) return std::nullopt;
  return candidates.front();
}

}  // namespace

std::shared_ptr<PLL_GENERIC_PLL_CONVERTER> PLL_GENERIC_PLL_CONVERTER::create(DEV_FAMILY_ENUM family,
                                                                              CDB_ATOM_TYPE type, DEV_SPEED_ENUM) {
  bool const served_family = family == DEV_FAMILY_OMBRISK10GX || family == DEV_FAMILY_DUSKAVEL;
  if (!served_family || type != CDB_ATOM_DUSKAVEL_IOPLL_ENUM) return nullptr;
  return std::shared_ptr<PLL_GENERIC_PLL_CONVERTER>(new PLL_GENERIC_PLL_CONVERTER(family));
}

PLL_GENERIC_PLL_CONVERTER::CONVERSION PLL_GENERIC_PLL_CONVERTER::last_conversion() { return s_last_conversion; }

bool PLL_GENERIC_PLL_CONVERTER::convert(CDB_ATOM_NODE const* master, CDB_ATOM_NODE* iopll) {
  cal_count_call("PLL_GENERIC_PLL_CONVERTER::convert");
  // Recorded before the checks, so a refused call is seen here too.
  s_last_conversion = {id_of(master), id_of(iopll)};
  if (iopll == nullptr || iopll->get_atom_type() != CDB_ATOM_DUSKAVEL_IOPLL_ENUM) return false;
  std::optional<std::int64_t> const vco = iopll_vco_hertz(iopll, m_family);
  if (!vco) return false;
  if (!cga_current_interface()->set_time_data(iopll, CGA_TIME_VCO_FREQUENCY,
                                              cal_pll_megahertz(*vco).to_cga_time_value())) {
    return false;
  }
  for (CAL_PLL_SETTING const& row : cal_pll_settings_of(CAL_PLL_BLOCK::IOPLL)) {
    std::vector<int> const values = cal_pll_rule_values(row.rule, iopll);
    // A rule without values leaves its setting untouched; of several values the first is written.
    if (!values.empty() && !cal_pll_write_setting(iopll, row, values.front())) return false;
  }
  return true;
}
