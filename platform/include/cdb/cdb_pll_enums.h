/*
 * Builds each enumeration by including one shared table of rows with a different row macro
 * defined, so values and enumerators come from the table and only sentinels, bounds and aliases
 * are written here. The list macro at the end then names every enumeration once, and expanding it
 * declares one translator specialization for each. A new enumeration therefore needs its rows, its
 * block here and an entry in that list.
 */
#pragma once
// The PLL and clock enumerations (cdb_pll_enum_values.def), each with its translator:
// ktl_get_translator<E>() names a value for debug output and for users and turns either
// name back into the value. Invalid values and bounds have no names.
#include "ktl/ktl_enum_translator.h"

// Keeps only the value and the enumerator and drops both names: a row (3, X, "x", "X X") becomes
// "X = 3,". The trailing comma lets a bound follow the rows.
#define CDB_PLL_ENUMERATOR(value, enumerator, debug_name, user_name) enumerator = value,

enum CDB_PLL_COUNTER_TYPE_ENUM : int {
  CDB_PLL_COUNTER_TYPE_INVALID = -1,
// Only this kind's rows may expand here. No row macro is undefined in this header, so the table
// has to drop it after use, or the next include would declare these enumerators again.
#define CDB_PLL_COUNTER_TYPE_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
  CDB_PLL_COUNTER_TYPE_END,  // one past the last counter
  // Stands after the end bound on purpose: an enumerator without a value is its predecessor plus
  // one, so placed before it, this alias would make the bound L0 + 1.
  CDB_PLL_COUNTER_TYPE_BEGIN = CDB_PLL_COUNTER_TYPE_L0,
};
enum CDB_PLL_CLOCK_TYPE_ENUM : int {
  CDB_PLL_CLOCK_TYPE_INVALID = -1,
#define CDB_PLL_CLOCK_TYPE_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
  CDB_PLL_CLOCK_TYPE_MAX,  // one past the last clock type
  CDB_PLL_CLOCK_TYPE_BEGIN = CDB_PLL_CLOCK_TYPE_CLK0,
};
enum CDB_PLL_TYPE_ENUM : int {
  CDB_PLL_TYPE_INVALID = -1,
#define CDB_PLL_TYPE_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
  // Takes the last row's value plus one, so it bounds the enumeration only while the row with the
  // highest value comes last.
  CDB_PLL_TYPE_MAX,
};
enum CDB_PLL_BANDWIDTH_TYPE_ENUM : int {
#define CDB_PLL_BANDWIDTH_TYPE_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
};
enum CDB_PLL_SCAN_CHAIN_ENUM : int {
  CDB_PLL_SCAN_CHAIN_INVALID = -1,
#define CDB_PLL_SCAN_CHAIN_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
};
enum CDB_PLL_SWITCH_OVER_TYPE_ENUM : int {
  CDB_PLL_SWITCH_OVER_TYPE_INVALID = -1,
#define CDB_PLL_SWITCH_OVER_TYPE_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
};
enum CDB_PLL_VCO_FREQUENCY_CONTROL_ENUM : int {
#define CDB_PLL_VCO_FREQUENCY_CONTROL_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
};
enum CDB_PLL_PARAMETER_TYPE_ENUM : int {
#define CDB_PLL_PARAMETER_TYPE_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
};
enum CDB_PLL_COUNTER_PARAMETER_TYPE_ENUM : int {
#define CDB_PLL_COUNTER_PARAMETER_TYPE_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
};
enum PLL_RECONFIG_TYPE_ENUM : int {
#define PLL_RECONFIG_TYPE_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
  PLL_RECONFIG_TYPE_MAX,
};
enum CDB_CLKBUF_CLOCK_TYPE_ENUM : int {
  CDB_CLKBUF_CLOCK_TYPE_INVALID = -1,
#define CDB_CLKBUF_CLOCK_TYPE_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
};
// The values CDB_ATOM_ITERM::get_global_type keeps (a signed 5-bit field).
enum CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM : int {
// A signed 5-bit field holds -16 to 15, so a row above 15 would not read back unchanged.
#define CDB_ATOM_ITERM_GLOBAL_TYPE_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
  CDB_ATOM_ITERM_GLOBAL_TYPE_END,  // one past the last global type
  // Equals the end bound, not the last type, so loops compare with "<".
  CDB_ATOM_ITERM_GLOBAL_TYPE_MAX = CDB_ATOM_ITERM_GLOBAL_TYPE_END,
};
enum CDB_CLKBUF_REGISTER_MODE_ENUM : int {
#define CDB_CLKBUF_REGISTER_MODE_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
};
enum CDB_ATOM_REGISTER_POWER_UP_MODE_ENUM : int {
#define CDB_ATOM_REGISTER_POWER_UP_MODE_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
};
enum CDB_IOPLL_PLL_CLKIN_0_SRC_ENUM : int {
#define CDB_IOPLL_PLL_CLKIN_0_SRC_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
};
enum CDB_CMU_FPLL_PLL_CLKIN_0_SRC_ENUM : int {
#define CDB_CMU_FPLL_PLL_CLKIN_0_SRC_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
};
enum CDB_REFCLK_SELECT_ENUM : int {
#define CDB_REFCLK_SELECT_ROW CDB_PLL_ENUMERATOR
#include "cdb_pll_enum_values.def"
};

#undef CDB_PLL_ENUMERATOR

// Every PLL and clock enumeration: X(enumeration).
#define CDB_PLL_ENUMS(X)                                                                              \
  X(CDB_PLL_COUNTER_TYPE_ENUM) X(CDB_PLL_CLOCK_TYPE_ENUM) X(CDB_PLL_TYPE_ENUM) X(CDB_PLL_BANDWIDTH_TYPE_ENUM) \
  X(CDB_PLL_SCAN_CHAIN_ENUM) X(CDB_PLL_SWITCH_OVER_TYPE_ENUM) X(CDB_PLL_VCO_FREQUENCY_CONTROL_ENUM)         \
  X(CDB_PLL_PARAMETER_TYPE_ENUM) X(CDB_PLL_COUNTER_PARAMETER_TYPE_ENUM) X(PLL_RECONFIG_TYPE_ENUM)           \
  X(CDB_CLKBUF_CLOCK_TYPE_ENUM) X(CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM) X(CDB_CLKBUF_REGISTER_MODE_ENUM)         \
  X(CDB_ATOM_REGISTER_POWER_UP_MODE_ENUM) X(CDB_IOPLL_PLL_CLKIN_0_SRC_ENUM)         \
  X(CDB_CMU_FPLL_PLL_CLKIN_0_SRC_ENUM) X(CDB_REFCLK_SELECT_ENUM)

// An explicit specialization must be declared before a use that would instantiate the primary
// template, hence the declarations beside the enumerations.
#define CDB_PLL_DECLARE_TRANSLATOR(E) \
  template <>                         \
  KTL_ENUM_TRANSLATOR<E> const& ktl_get_translator<E>();
// Needs no semicolon, as each expansion ends with its own.
CDB_PLL_ENUMS(CDB_PLL_DECLARE_TRANSLATOR)
#undef CDB_PLL_DECLARE_TRANSLATOR
