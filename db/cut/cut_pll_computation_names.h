#pragma once
// Small helpers of the PLL computation: conversions between frequency, period, phase
// and delay; the PLL primitives' parameter names by output clock or counter; the
// names of the scan-chain reconfiguration parameters; texts and value lists.
//
// Periods and delays are integer ps, frequencies doubles in MHz, phases degrees.
#include <ostream>
#include <string>

#include "cdb/cdb_pll_enums.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;

// Name tables: {key, name} entries ended by the entry with key -1 and no name. The
// names are the primitive tables' exported strings, filled in when the library loads.
struct CUT_PLL_CLOCK_PARAM_NAME {
  CDB_PLL_CLOCK_TYPE_ENUM key;
  char const* name;
};
struct CUT_PLL_COUNTER_PARAM_NAME {
  CDB_PLL_COUNTER_TYPE_ENUM key;
  char const* name;
};

// By clock output 0 to 9 and external clock output 0 to 3.
extern CUT_PLL_CLOCK_PARAM_NAME const* const CUT_PLL_USE_EVEN_COUNTER_MODE_PARAM_NAMES;
extern CUT_PLL_CLOCK_PARAM_NAME const* const CUT_PLL_USE_EVEN_COUNTER_VALUE_PARAM_NAMES;
// By output counter 0 to 19; the time delays only by 0 to 9.
extern CUT_PLL_COUNTER_PARAM_NAME const* const CUT_PLL_COUNTER_PARAM_HIGH_NAMES;
extern CUT_PLL_COUNTER_PARAM_NAME const* const CUT_PLL_COUNTER_PARAM_LOW_NAMES;
extern CUT_PLL_COUNTER_PARAM_NAME const* const CUT_PLL_COUNTER_PARAM_INITIAL_NAMES;
extern CUT_PLL_COUNTER_PARAM_NAME const* const CUT_PLL_COUNTER_PARAM_PH_NAMES;
extern CUT_PLL_COUNTER_PARAM_NAME const* const CUT_PLL_COUNTER_PARAM_TIME_DELAY_NAMES;

// The scan-chain reconfiguration parameters.
extern char const* const CUT_PLL_RECONFIG_PARAM_PHASE_NAME;
extern char const* const CUT_PLL_RECONFIG_PARAM_NOMINAL_COUNT_NAME;
extern char const* const CUT_PLL_RECONFIG_PARAM_BYPASS_NAME;
extern char const* const CUT_PLL_RECONFIG_PARAM_HIGH_COUNT_NAME;
extern char const* const CUT_PLL_RECONFIG_PARAM_LOW_COUNT_NAME;
extern char const* const CUT_PLL_RECONFIG_PARAM_ODD_DIVISION_NAME;
extern char const* const CUT_PLL_RECONFIG_PARAM_SPREAD_COUNT_NAME;
extern char const* const CUT_PLL_RECONFIG_PARAM_SPREAD_BYPASS_NAME;
extern char const* const CUT_PLL_RECONFIG_PARAM_CHARGE_PUMP_CURRENT_NAME;
extern char const* const CUT_PLL_RECONFIG_PARAM_LOOP_FILTER_R_NAME;
extern char const* const CUT_PLL_RECONFIG_PARAM_LOOP_FILTER_C_NAME;
extern char const* const CUT_PLL_RECONFIG_PARAM_DELAY_NAME;

// --- Conversions. A frequency or period below 1 is an internal error.
int cut_convert_freq_to_period(int freq);
double cut_convert_period_to_freq(int period);
// "0.5 %" reads 0.005; 0.005 writes "0.50 %".
double cut_convert_percent_string_to_double(std::string const& text);
std::string cut_convert_percent_double_to_string(double value);
// Rounded half away from zero.
int cut_convert_degrees_to_delay(double degrees, int period);
double cut_convert_delay_to_degrees(int delay, int period);
int cut_convert_delay_to_int_degrees(int delay, int period);

// --- Name look-ups: a key the table lacks is the internal error "name != 0".
char const* cut_get_clock_param_name(CDB_PLL_CLOCK_TYPE_ENUM clock, CUT_PLL_CLOCK_PARAM_NAME const* table);
char const* cut_get_clock_use_even_counter_mode_param_name(CDB_PLL_CLOCK_TYPE_ENUM clock);
char const* cut_get_clock_use_even_counter_value_param_name(CDB_PLL_CLOCK_TYPE_ENUM clock);
char const* cut_get_counter_param_name(CDB_PLL_COUNTER_TYPE_ENUM counter, CUT_PLL_COUNTER_PARAM_NAME const* table);
// The same, null for a key the table lacks.
char const* cut_find_counter_param_name(CDB_PLL_COUNTER_TYPE_ENUM counter, CUT_PLL_COUNTER_PARAM_NAME const* table);

// --- Texts and value lists.
// The PLL's hierarchical path, which every PLL message names it by.
std::string cut_get_pll_atom_name(CDB_ATOM_NODE const* atom);
// The user text of the atom's type, from its atom-type parameter.
void cut_get_atom_type_user_string(CDB_ATOM_NODE const* atom, std::string& out);
char const* cut_get_bool_string(bool value);
// "(2 values): 3, 5, "; nothing for a count below 1.
void cut_dump_array_values(std::ostream& out, int const* values, int count);
// The first index holding the value; count when none does, 0 for a count below 1.
int cut_value_array_index(int const* values, int count, int value);
bool cut_is_value_exist(int value, int const* values, int count);
// "%d" of the value for divider 1, else "%f" of value / divider.
std::string cut_get_scaled_str(int value, int divider);
// The text of a printf format and its values (up to 255 characters).
std::string cut_get_formatted_str(char const* format, ...) __attribute__((format(printf, 1, 2)));

// --- PLL atoms.
// Clears the four mode bits, then sets `mode` unless it is the bits' bound (no mode).
void cut_pll_set_mode(CDB_ATOM_NODE* atom, CDB_ATOM_BITS_ENUM mode);
// Whether an enable output of a PLL with separate ones is connected.
bool cut_is_pll_feeding_serdes(CDB_ATOM_NODE* atom);
// M and N of the user internal record for an advanced PLL, else the VCO multiply-by
// and divide-by of the user external record.
// The period of the PLL's primary reference clock.
int cut_pll_get_primary_input_period(CDB_ATOM_NODE const* atom);
void cut_pll_get_user_specified_vco_mult_div(CDB_ATOM_NODE const* atom, int* mult, int* div);
