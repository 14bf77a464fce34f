/*
 * Converts between PLL frequency, period, phase and delay, and turns output clocks and counters
 * into the parameter names of the PLL primitives. The name tables are filled once, while the
 * library loads, and are afterwards read through const pointers by a linear scan that stops at a
 * terminator key. The look-ups come in two strengths: the get functions treat a key without a name
 * as an internal error, while the find function hands back null. The remaining helpers format
 * text, search integer arrays and read or set properties of a PLL atom, mostly by way of
 * CUT_PLL_UTIL.
 */
#include "cut_pll_computation_names.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cga/cga_astr.h"
#include "cga/cga_interface.h"
#include "cut_cga_util_sys.h"
#include "cut_pll_util_sys.h"
#include "dsym/dsym.h"
#include "hdb/big_time.h"
#include "msg/msg_internal_error.h"
#include "wys/wys_info.h"

// A const at namespace scope is normally local to its source file; the extern declarations in the
// header are what make these names visible to other files. They are plain literals, so they are
// usable even before the load-time initialiser below has run.
char const* const CUT_PLL_RECONFIG_PARAM_PHASE_NAME = "Phase Step Control";
char const* const CUT_PLL_RECONFIG_PARAM_NOMINAL_COUNT_NAME = "Nominal Count";
char const* const CUT_PLL_RECONFIG_PARAM_BYPASS_NAME = "Bypass";
char const* const CUT_PLL_RECONFIG_PARAM_HIGH_COUNT_NAME = "High Count";
char const* const CUT_PLL_RECONFIG_PARAM_LOW_COUNT_NAME = "Low Count";
char const* const CUT_PLL_RECONFIG_PARAM_ODD_DIVISION_NAME = "Odd Division";
char const* const CUT_PLL_RECONFIG_PARAM_SPREAD_COUNT_NAME = "Spread Count";
char const* const CUT_PLL_RECONFIG_PARAM_SPREAD_BYPASS_NAME = "Spread Bypass";
char const* const CUT_PLL_RECONFIG_PARAM_CHARGE_PUMP_CURRENT_NAME = "Charge Pump Current";
char const* const CUT_PLL_RECONFIG_PARAM_LOOP_FILTER_R_NAME = "Loop Filter Resistance";
char const* const CUT_PLL_RECONFIG_PARAM_LOOP_FILTER_C_NAME = "Loop Filter Capacitance";
char const* const CUT_PLL_RECONFIG_PARAM_DELAY_NAME = "Delay";

namespace {

using CLOCK = CDB_PLL_CLOCK_TYPE_ENUM;
using COUNTER = CDB_PLL_COUNTER_TYPE_ENUM;

// The tables keep their keys constant; the names come from another library's
// globals, so they are filled in by the load-time initialiser below.
CUT_PLL_CLOCK_PARAM_NAME l_even_mode_names[] = {
    {CDB_PLL_CLOCK_TYPE_CLK0, nullptr},    {CDB_PLL_CLOCK_TYPE_CLK1, nullptr},    {CDB_PLL_CLOCK_TYPE_CLK2, nullptr},
    {CDB_PLL_CLOCK_TYPE_CLK3, nullptr},    {CDB_PLL_CLOCK_TYPE_CLK4, nullptr},    {CDB_PLL_CLOCK_TYPE_CLK5, nullptr},
    {CDB_PLL_CLOCK_TYPE_CLK6, nullptr},    {CDB_PLL_CLOCK_TYPE_CLK7, nullptr},    {CDB_PLL_CLOCK_TYPE_CLK8, nullptr},
    {CDB_PLL_CLOCK_TYPE_CLK9, nullptr},    {CDB_PLL_CLOCK_TYPE_EXTCLK0, nullptr}, {CDB_PLL_CLOCK_TYPE_EXTCLK1, nullptr},
    {CDB_PLL_CLOCK_TYPE_EXTCLK2, nullptr}, {CDB_PLL_CLOCK_TYPE_EXTCLK3, nullptr}, {CDB_PLL_CLOCK_TYPE_INVALID, nullptr}};
// Sized from the mode table so that both have the same slots; the keys are copied from there
// during filling.
CUT_PLL_CLOCK_PARAM_NAME l_even_value_names[std::size(l_even_mode_names)];

// The counts come from the last enumerator of each range: C9 is 19, giving 20 output counters, and
// E3 is 9, giving 10 counters with a time delay.
constexpr int OUTPUT_COUNTERS = CDB_PLL_COUNTER_TYPE_C9 + 1;
constexpr int TIME_DELAY_COUNTERS = CDB_PLL_COUNTER_TYPE_E3 + 1;
// The extra slot in each of these tables holds the terminator entry.
CUT_PLL_COUNTER_PARAM_NAME l_high_names[OUTPUT_COUNTERS + 1];
CUT_PLL_COUNTER_PARAM_NAME l_low_names[OUTPUT_COUNTERS + 1];
CUT_PLL_COUNTER_PARAM_NAME l_initial_names[OUTPUT_COUNTERS + 1];
CUT_PLL_COUNTER_PARAM_NAME l_ph_names[OUTPUT_COUNTERS + 1];
CUT_PLL_COUNTER_PARAM_NAME l_time_delay_names[TIME_DELAY_COUNTERS + 1];

// The primitive tables' names of one counter parameter, by output counter.
struct COUNTER_NAMES {
  // The table to fill, which must have room for count + 1 entries.
  CUT_PLL_COUNTER_PARAM_NAME* table;
  int count;
  // Addresses of the name variables, not the names themselves, so the strings are fetched only
  // when the table is filled. There may be more addresses here than count.
  char const* const* names[OUTPUT_COUNTERS];
};

// Builds the address list for one suffix by token pasting. The order must follow the counter
// enumeration, because fill_counter_table uses the position as the key: position 0 is L0, position
// 6 is E0 and position 10 is C0.
#define CUT_PLL_COUNTER_SUFFIX_NAMES(S)                                                                        \
  {                                                                                                            \
    &WYS_ZEM_PLL_L0_##S, &WYS_ZEM_PLL_L1_##S, &WYS_ZEM_PLL_G0_##S, &WYS_ZEM_PLL_G1_##S, &WYS_ZEM_PLL_G2_##S,   \
        &WYS_ZEM_PLL_G3_##S, &WYS_ZEM_PLL_E0_##S, &WYS_ZEM_PLL_E1_##S, &WYS_ZEM_PLL_E2_##S, &WYS_ZEM_PLL_E3_##S, \
        &WYS_BEL_PLL_C0_##S, &WYS_BEL_PLL_C1_##S, &WYS_BEL_PLL_C2_##S, &WYS_BEL_PLL_C3_##S, &WYS_BEL_PLL_C4_##S, \
        &WYS_BEL_PLL_C5_##S, &WYS_BEL_PLL_C6_##S, &WYS_BEL_PLL_C7_##S, &WYS_BEL_PLL_C8_##S, &WYS_BEL_PLL_C9_##S  \
  }

void fill_counter_table(COUNTER_NAMES const& names) {
  for (int c = 0; c < names.count; ++c) names.table[c] = {static_cast<COUNTER>(c), *names.names[c]};
  // The terminator goes straight after the last filled entry, at index 10 for the time delays.
  // Without it table_name would run past the end of the table.
  names.table[names.count] = {CDB_PLL_COUNTER_TYPE_INVALID, nullptr};
}

// Both lists below must follow the key order of l_even_mode_names, since they are matched by index
// alone: index 9 is CLK9 and index 10 is EXTCLK0.
void fill_clock_tables() {
  char const* const* const modes[] = {
      &WYS_PLL_CLK0_USE_EVEN_COUNTER_MODE,    &WYS_PLL_CLK1_USE_EVEN_COUNTER_MODE,
      &WYS_PLL_CLK2_USE_EVEN_COUNTER_MODE,    &WYS_PLL_CLK3_USE_EVEN_COUNTER_MODE,
      &WYS_PLL_CLK4_USE_EVEN_COUNTER_MODE,    &WYS_PLL_CLK5_USE_EVEN_COUNTER_MODE,
      &WYS_PLL_CLK6_USE_EVEN_COUNTER_MODE,    &WYS_PLL_CLK7_USE_EVEN_COUNTER_MODE,
      &WYS_PLL_CLK8_USE_EVEN_COUNTER_MODE,    &WYS_PLL_CLK9_USE_EVEN_COUNTER_MODE,
      &WYS_PLL_EXTCLK0_USE_EVEN_COUNTER_MODE, &WYS_PLL_EXTCLK1_USE_EVEN_COUNTER_MODE,
      &WYS_PLL_EXTCLK2_USE_EVEN_COUNTER_MODE, &WYS_PLL_EXTCLK3_USE_EVEN_COUNTER_MODE};
  char const* const* const values[] = {
      &WYS_PLL_CLK0_USE_EVEN_COUNTER_VALUE,    &WYS_PLL_CLK1_USE_EVEN_COUNTER_VALUE,
      &WYS_PLL_CLK2_USE_EVEN_COUNTER_VALUE,    &WYS_PLL_CLK3_USE_EVEN_COUNTER_VALUE,
      &WYS_PLL_CLK4_USE_EVEN_COUNTER_VALUE,    &WYS_PLL_CLK5_USE_EVEN_COUNTER_VALUE,
      &WYS_PLL_CLK6_USE_EVEN_COUNTER_VALUE,    &WYS_PLL_CLK7_USE_EVEN_COUNTER_VALUE,
      &WYS_PLL_CLK8_USE_EVEN_COUNTER_VALUE,    &WYS_PLL_CLK9_USE_EVEN_COUNTER_VALUE,
      &WYS_PLL_EXTCLK0_USE_EVEN_COUNTER_VALUE, &WYS_PLL_EXTCLK1_USE_EVEN_COUNTER_VALUE,
      &WYS_PLL_EXTCLK2_USE_EVEN_COUNTER_VALUE, &WYS_PLL_EXTCLK3_USE_EVEN_COUNTER_VALUE};
  // 14 names plus the terminator make the 15 table entries. A clock added to the keys but not to
  // the modes, or the reverse, stops the build here; the values list is read by the same index and
  // needs the same length.
  static_assert(std::size(modes) + 1 == std::size(l_even_mode_names));
  for (std::size_t i = 0; i < std::size(modes); ++i) {
    l_even_mode_names[i].name = *modes[i];
    l_even_value_names[i] = {l_even_mode_names[i].key, *values[i]};
  }
  // The mode table already has its terminator from its initialiser; the value table gets its own
  // here.
  l_even_value_names[std::size(modes)] = {CDB_PLL_CLOCK_TYPE_INVALID, nullptr};
}

// Returns a value only so that the initialiser of a namespace-scope constant can call it.
int fill_name_tables() {
  fill_clock_tables();
  fill_counter_table({l_high_names, OUTPUT_COUNTERS, CUT_PLL_COUNTER_SUFFIX_NAMES(HIGH)});
  fill_counter_table({l_low_names, OUTPUT_COUNTERS, CUT_PLL_COUNTER_SUFFIX_NAMES(LOW)});
  fill_counter_table({l_initial_names, OUTPUT_COUNTERS, CUT_PLL_COUNTER_SUFFIX_NAMES(INITIAL)});
  fill_counter_table({l_ph_names, OUTPUT_COUNTERS, CUT_PLL_COUNTER_SUFFIX_NAMES(PH)});
  // The macro supplies 20 addresses here too, but the count limits reading to the first 10.
  fill_counter_table({l_time_delay_names, TIME_DELAY_COUNTERS, CUT_PLL_COUNTER_SUFFIX_NAMES(TIME_DELAY)});
  return 0;
}
#undef CUT_PLL_COUNTER_SUFFIX_NAMES

// Initialising this constant is what runs the filling. Code that looks up a name from a static
// initialiser running earlier would meet unfilled tables.
int const l_name_tables_filled = fill_name_tables();

// Half away from zero: the sign's half added, then truncated toward zero.
int round_half_away(double value) { return static_cast<int>(value < 0 ? value - 0.5 : value + 0.5); }

// Shared by the clock and counter tables, which differ just in their key type.
template <class TABLE, class KEY>
char const* table_name(KEY key, TABLE const* table) {
  // The terminator is tested before the key is compared, so asking for the invalid key itself
  // yields null.
  for (TABLE const* entry = table; entry->key != -1; ++entry)
    if (entry->key == key) return entry->name;
  return nullptr;
}

}  // namespace

// These pointers hold array addresses known at build time, so they are valid before the tables are
// filled and show the names once they are.
CUT_PLL_CLOCK_PARAM_NAME const* const CUT_PLL_USE_EVEN_COUNTER_MODE_PARAM_NAMES = l_even_mode_names;
CUT_PLL_CLOCK_PARAM_NAME const* const CUT_PLL_USE_EVEN_COUNTER_VALUE_PARAM_NAMES = l_even_value_names;
CUT_PLL_COUNTER_PARAM_NAME const* const CUT_PLL_COUNTER_PARAM_HIGH_NAMES = l_high_names;
CUT_PLL_COUNTER_PARAM_NAME const* const CUT_PLL_COUNTER_PARAM_LOW_NAMES = l_low_names;
CUT_PLL_COUNTER_PARAM_NAME const* const CUT_PLL_COUNTER_PARAM_INITIAL_NAMES = l_initial_names;
CUT_PLL_COUNTER_PARAM_NAME const* const CUT_PLL_COUNTER_PARAM_PH_NAMES = l_ph_names;
CUT_PLL_COUNTER_PARAM_NAME const* const CUT_PLL_COUNTER_PARAM_TIME_DELAY_NAMES = l_time_delay_names;

// --- Conversions.

int cut_convert_freq_to_period(int freq) {
  // Zero has no period, so it is stopped before BIG_TIME does the unit conversion; 100 MHz
  // corresponds to 10000 ps.
  KASSERT(freq > 0);
  return BIG_TIME(freq, ACF_TIME_UNIT_MHZ).convert_to_tsm_delay();
}

double cut_convert_period_to_freq(int period) {
  KASSERT(period > 0);
  // A period of 1 ps is 1e6 MHz, so 8000 ps gives 125. The floating constant keeps the fraction:
  // 3000 ps gives 333.33, not 333.
  return 1e6 / period;
}

double cut_convert_percent_string_to_double(std::string const& text) {
  // strtod stops at the first character that is not part of a number, so the trailing " %" needs
  // no stripping. Text that does not start with a number reads as 0.
  return std::strtod(text.c_str(), nullptr) / 100.0;
}

std::string cut_convert_percent_double_to_string(double value) {
  char text[64];
  // Two decimals are kept, so 0.12344 becomes "12.34 %" and converting back gives 0.1234.
  std::snprintf(text, sizeof text, "%.2f %%", value * 100.0);
  return text;
}

int cut_convert_degrees_to_delay(double degrees, int period) {
  // The product is a double, so a long period cannot overflow int. For example, 90 degrees of 8000
  // ps is 2000 ps.
  double const delay = period * degrees / 360.0;
  // The sign is taken from the degrees, which is also the delay's sign as long as the period is
  // positive.
  return static_cast<int>(degrees < 0 ? delay - 0.5 : delay + 0.5);
}

double cut_convert_delay_to_degrees(int delay, int period) { return delay * 360.0 / period; }

int cut_convert_delay_to_int_degrees(int delay, int period) {
  // 250 ps of 8000 ps is 11.25 degrees and gives 11; 500 ps is 22.5 and gives 23.
  return round_half_away(cut_convert_delay_to_degrees(delay, period));
}

// --- Name look-ups.

char const* cut_get_clock_param_name(CDB_PLL_CLOCK_TYPE_ENUM clock, CUT_PLL_CLOCK_PARAM_NAME const* clock_param_names) {
  KASSERT(clock_param_names != 0);
  char const* name = table_name(clock, clock_param_names);
  KASSERT(name != 0);
  return name;
}

char const* cut_get_clock_use_even_counter_mode_param_name(CDB_PLL_CLOCK_TYPE_ENUM clock) {
  return cut_get_clock_param_name(clock, CUT_PLL_USE_EVEN_COUNTER_MODE_PARAM_NAMES);
}

char const* cut_get_clock_use_even_counter_value_param_name(CDB_PLL_CLOCK_TYPE_ENUM clock) {
  return cut_get_clock_param_name(clock, CUT_PLL_USE_EVEN_COUNTER_VALUE_PARAM_NAMES);
}

char const* cut_get_counter_param_name(CDB_PLL_COUNTER_TYPE_ENUM counter,
                                       CUT_PLL_COUNTER_PARAM_NAME const* counter_param_names) {
  char const* name = cut_find_counter_param_name(counter, counter_param_names);
  KASSERT(name != 0);
  return name;
}

char const* cut_find_counter_param_name(CDB_PLL_COUNTER_TYPE_ENUM counter,
                                        CUT_PLL_COUNTER_PARAM_NAME const* counter_param_names) {
  KASSERT(counter_param_names != 0);
  // Suits callers that probe: C0 in the time-delay table yields null, since that table ends after
  // E3.
  return table_name(counter, counter_param_names);
}

// --- Texts and value lists.

std::string cut_get_pll_atom_name(CDB_ATOM_NODE const* atom) {
  KASSERT(atom != 0);
  return atom->get_string_hpath();
}

void cut_get_atom_type_user_string(CDB_ATOM_NODE const* atom, std::string& out) {
  // The type is read as a raw enum value first and then translated to text for the same enum
  // parameter.
  int atom_type = 0;
  KASSERT(cga_current_interface()->get_enum_data(atom, CGA_ENUM_ATOM_TYPE, &atom_type));
  astr_get_enum_data_user_string(CGA_ENUM_ATOM_TYPE, atom_type, &out);
}

char const* cut_get_bool_string(bool value) { return value ? "yes" : "no"; }

void cut_dump_array_values(std::ostream& out, int const* values, int count) {
  // An empty list prints nothing, not even the count, and leaves values unread.
  if (count < 1) return;
  out << "(" << count << " values): ";
  for (int i = 0; i < count; ++i) out << values[i] << ", ";
}

int cut_value_array_index(int const* int_array, int count, int value) {
  // Tested before the pointer, so an empty list may come with a null array. The usual test index <
  // count still reports "not found", since 0 is not below a count of 0 or less.
  if (count < 1) return 0;
  KASSERT(int_array != 0);
  for (int i = 0; i < count; ++i)
    if (int_array[i] == value) return i;
  return count;
}

bool cut_is_value_exist(int value, int const* values, int count) {
  // The loop does not run for a count of 0 or less, so values may then be null.
  for (int i = 0; i < count; ++i)
    if (values[i] == value) return true;
  return false;
}

std::string cut_get_scaled_str(int value, int divider) {
  KASSERT(divider != 0);
  char text[64];
  if (divider == 1)
    std::snprintf(text, sizeof text, "%d", value);
  else
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value) / static_cast<double>(divider));
  return text;
}

std::string cut_get_formatted_str(char const* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // Longer output is cut to fit, still with a closing null, so the string built from the buffer
  // stays within it.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// --- PLL atoms.

int cut_pll_get_primary_input_period(CDB_ATOM_NODE const* atom) {
  return CUT_PLL_UTIL::get_inclk_input_period(atom, CUT_PLL_UTIL::get_primary_clock(atom));
}

void cut_pll_set_mode(CDB_ATOM_NODE* pll_atom, CDB_ATOM_BITS_ENUM mode) {
  KASSERT(pll_atom != 0);
  // Normal mode goes first because it clears the mode bits; done afterwards, it would wipe out the
  // bit just set.
  CUT_PLL_UTIL::set_pll_mode(pll_atom, CUT_PLL_MODE_NORMAL);
  if (mode != dsym_get_max_enum<CDB_ATOM_BITS_ENUM>()) pll_atom->set_bit(mode);
}

bool cut_is_pll_feeding_serdes(CDB_ATOM_NODE* pll_atom) {
  KASSERT(pll_atom != 0);
  // A PLL without separate enable outputs answers false before its ports are looked up.
  if (!CUT_PLL_UTIL::is_separate_enableout_supported(pll_atom)) return false;
  for (DB_OUTPUT_PORT_TYPE port : {DB_OPORT_PLL_ENABLE1, DB_OPORT_PLL_ENABLE0}) {
    CDB_ATOM_OTERM const* enable = pll_atom->get_output_term_by_type(port, 0);
    // An enable port that yields no terminal counts as unconnected, and one connected port is
    // enough.
    if (enable && cdb_is_connected(enable, CDB_TRAVERSE::FLATTEN)) return true;
  }
  return false;
}

void cut_pll_get_user_specified_vco_mult_div(CDB_ATOM_NODE const* atom, int* mult, int* div) {
  // The two kinds of PLL keep the user's factors in different records. Either way both outputs are
  // written, so neither pointer may be null.
  if (CUT_PLL_UTIL::is_user_specified_as_advanced(atom)) {
    CDB_ATOM_PLL_INTERNAL_PARAMETERS const* user = CUT_PLL_UTIL::get_user_internal_parameters(atom);
    *mult = user->get_m();
    *div = user->get_n();
  } else {
    CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* user = CUT_PLL_UTIL::get_user_external_parameters(atom);
    *mult = user->get_vco_multiply_by();
    *div = user->get_vco_divide_by();
  }
}
