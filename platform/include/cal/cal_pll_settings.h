#pragma once
// The register settings of the PLL calculator (cal_pll_settings.def): the rows a PLL group
// walks, in order, to write a family PLL atom, each with the rule its legal values follow.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cga/cga_kind.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;

enum class CAL_PLL_BLOCK : std::uint8_t { IOPLL, CMU_FPLL, CMU_FPLL_REFCLK_SELECT };

// The counters a rule reads: output counters 0 to 8, the feedback (M) and the
// reference (N) counter.
enum class CAL_PLL_COUNTER : std::uint8_t { C0, C1, C2, C3, C4, C5, C6, C7, C8, M, N, NONE };

enum class CAL_PLL_RULE_KIND : std::uint8_t {
  HIGH,         // high count of the divider: ceil(d / 2)
  LOW,          // low count: d - ceil(d / 2)
  DIV,          // the divider d
  BYPASS,       // d == 1
  ODD_DUTY,     // d odd and above 1
  PRST,         // phase preset: s / 8 + 1, s the phase in eighths of the VCO period
  PH_MUX_PRST,  // phase tap: s mod 8
  OUT_EN,       // whether the counter is used (always one value)
  FIXED,        // the listed values, the first preferred
  NONE,         // no value
};

struct CAL_PLL_RULE {
  static constexpr std::size_t MAX_FIXED = 4;
  CAL_PLL_RULE_KIND kind = CAL_PLL_RULE_KIND::NONE;
  CAL_PLL_COUNTER counter = CAL_PLL_COUNTER::NONE;
  // FIXED: bools as 0 and 1, enumerations by value, times in whole picoseconds.
  std::array<int, MAX_FIXED> fixed{};
  std::uint8_t fixed_count = 0;
  bool picoseconds = false;  // the FIXED values are times

  std::span<int const> fixed_values() const { return {fixed.data(), fixed_count}; }
};

struct CAL_PLL_SETTING {
  CAL_PLL_BLOCK block;
  CGA_KIND kind;
  char const* parameter_text;  // as the group's internal-error text names it
  char const* setting;         // the setting name of its legal-value calculator
  char const* entry_point;     // that calculator's name
  char const* list_name;       // the list the internal-error text names
  CDB_ATOM_TYPE atom_type;
  int param_id;  // of kind `kind` on `atom_type`, the catalogue's id
  CAL_PLL_RULE rule;
};

// Every row, in table order: the IOPLL's, then the CMU fractional PLL's, then its
// reference-clock select's.
std::span<CAL_PLL_SETTING const> cal_pll_settings();
// The rows of one block, in table order.
std::span<CAL_PLL_SETTING const> cal_pll_settings_of(CAL_PLL_BLOCK block);

// The name a group gives the block's atom in its internal-error texts: "iopll_atom_node",
// "cmu_fpll_atom_node", "cmu_fpll_refclk_select_atom_node".
char const* cal_pll_block_atom_name(CAL_PLL_BLOCK block);

// The internal-error text of a refused write of the row's first legal value:
// "cga_current_interface()->set_<kind>_data(<the block's atom name>, <parameter text>,
// *<list name>_legal_values.begin())".
std::string cal_pll_setting_write_text(CAL_PLL_SETTING const& row);

// Writes one value of the row's kind (bools as 0 and 1, enumerations by value) to the row's
// parameter on the atom through cga_current_interface(); whether the store took it. A time
// row takes no value here: false.
bool cal_pll_write_setting(CDB_ATOM_NODE* atom, CAL_PLL_SETTING const& row, int value);
