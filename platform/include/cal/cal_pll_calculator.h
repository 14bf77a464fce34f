#pragma once
// The PLL calculator's legal-value calculators: one entry point per register setting of
// cal_pll_settings.def, which fills the caller's list with the setting's legal values,
// the preferred one first. Each call is counted (cal/cal_call_counts.h).
//
// The model. Frequencies are whole hertz; a value that is not gives no candidate. A
// register rule reads the family atom's parameters as the settings before it left them:
// the VCO is `vco_frequency`; counter k runs at `output_clock_frequency_k` with phase
// `phase_shift_k`, and divides the VCO by d = VCO / frequency; it is used when d is a
// whole number from 1 to 512. The feedback counter divides by M = VCO /
// `reference_clock_frequency`, the reference counter by N = 1. The rules (CAL_PLL_RULE):
// HIGH ceil(d / 2), LOW d - ceil(d / 2), DIV d, BYPASS d == 1, ODD_DUTY d odd and above
// 1, PRST s / 8 + 1 and PH_MUX_PRST s mod 8 with s the phase in eighths of the VCO
// period, rounded, and taken within one output period of 8 d steps, so that a negative
// shift is its positive equivalent (none of these gives a value for an unused counter); OUT_EN whether the
// counter is used; FIXED its values (a time row's exact, in whole picoseconds); NONE
// nothing. The CMU fractional PLL's counters C0 to C3 read the same parameters as the
// IOPLL's. Only mode 3 answers; any other mode, and a null atom, give nothing. The
// reference-clock select's calculators take no atom. No entry point writes the atom it is
// asked about.
#include <functional>
#include <list>
#include <optional>
#include <vector>

#include "cal/cal_pll_settings.h"
#include "hdb/big_time.h"

class CDB_ATOM_NODE;

// The IOPLL's output frequencies, by counter.
inline constexpr CGA_TIME_DATA_ENUM CAL_PLL_IOPLL_OUTPUT_FREQUENCY[] = {
    CGA_TIME_OUTPUT_CLOCK_FREQUENCY_0, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_1, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_2,
    CGA_TIME_OUTPUT_CLOCK_FREQUENCY_3, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_4, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_5,
    CGA_TIME_OUTPUT_CLOCK_FREQUENCY_6, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_7, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_8};

// The mode the register calculators answer.
inline constexpr int CAL_PLL_REGISTER_MODE = 3;

// The list element of each kind: enumeration settings answer their values as ints.
using CAL_PLL_VALUE_BOOL = bool;
using CAL_PLL_VALUE_INT = int;
using CAL_PLL_VALUE_ENUM = int;
using CAL_PLL_VALUE_TIME = BIG_TIME;

#define CAL_PLL_DECLARE_IOPLL(kind, setting)                                                      \
  void cal_get_iopll_pll_##setting##_duskavel_pll_config_legal_values(int mode, CDB_ATOM_NODE const* iopll, \
                                                                        std::list<CAL_PLL_VALUE_##kind>* values);
#define CAL_PLL_DECLARE_CMU_FPLL(kind, setting)                                                   \
  void cal_get_cmu_fpll_##setting##_duskavel_pll_config_legal_values(int mode, CDB_ATOM_NODE const* cmu, \
                                                                       std::list<CAL_PLL_VALUE_##kind>* values);
#define CAL_PLL_DECLARE_CMU_FPLL_REFCLK_SELECT(kind, setting)                 \
  void cal_get_cmu_fpll_refclk_select_##setting##_duskavel_pll_config_legal_values( \
      int mode, std::list<CAL_PLL_VALUE_##kind>* values);
#define CAL_PLL_SETTING_ROW(block, kind, parameter_text, setting, list, atom_type, parameter, rule) \
  CAL_PLL_DECLARE_##block(kind, setting)
#include "cal_pll_settings.def"
#undef CAL_PLL_DECLARE_IOPLL
#undef CAL_PLL_DECLARE_CMU_FPLL
#undef CAL_PLL_DECLARE_CMU_FPLL_REFCLK_SELECT

// An answer of a register calculator in place of its rule's (bools as 0 and 1, times in
// picoseconds), or nothing to let the rule answer; atom is null for a reference-clock
// select row. For tests of what a PLL group does with the answers.
using CAL_PLL_ANSWERER = std::function<std::optional<std::vector<int>>(CAL_PLL_SETTING const& row,
                                                                       CDB_ATOM_NODE const* atom)>;
// Installs the answerer the register calculators ask first in mode 3 (empty: the rules
// alone answer again) and answers the one it replaces. For one thread at a time.
CAL_PLL_ANSWERER cal_pll_set_answerer(CAL_PLL_ANSWERER answerer);

// The values the rule gives on the family atom, preferred first (bools as 0 and 1, times
// in picoseconds). For the generic-PLL converter, which applies the rules itself.
std::vector<int> cal_pll_rule_values(CAL_PLL_RULE const& rule, CDB_ATOM_NODE const* atom);

// Call the row's entry point (counted as any call) so that a group can walk the table;
// row is one of cal_pll_settings(), atom is ignored for a row of the reference-clock
// select. A row that is not of time kind answers its values as ints (bools as 0 and 1),
// a time row its times.
std::vector<int> cal_pll_call_entry_point(CAL_PLL_SETTING const& row, int mode, CDB_ATOM_NODE const* atom);
std::vector<BIG_TIME> cal_pll_call_time_entry_point(CAL_PLL_SETTING const& row, int mode,
                                                    CDB_ATOM_NODE const* atom);
