/*
 * Classifies termination settings by matching their enum names against a few patterns, and
 * converts them to calibrated or non-calibrated twins, descriptor flags and resistances by taking
 * the number out of the name and building a new one. A second group of methods reads and writes
 * currents and RZQ choices as named parameters of dynamic atoms, where atoms of other kinds read
 * as unset and ignore writes. The rest answers for pads: whether a location supports a setting,
 * and which setting the input buffer, output buffer or transceiver PMA behind a pad carries. The
 * patterns are shared state built at start-up, and the name tests depend on the exact spelling of
 * the enum names.
 */
#include <cstdlib>
#include <initializer_list>
#include <iterator>
// GCC 12's regex automaton trips its own uninitialised-use analysis when optimised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <string>
#include <string_view>

#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_io_terms.h"
#include "cut_msgs.h"
#include "dev/cut_dev_resource_util.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_enums.h"
#include "dev/dev_pad.h"
#include "dmgr/dmgr_utility.h"
#include "hut/cdb_msg_location.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

// Objects in one source file are initialized in the order they are defined, so this one is
// constructed before the call on the next line runs.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression exists for its call, which runs during static initialization; the stored 0
// carries no information.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Names of the numbered termination settings; group 1 is the resistance. A plain
// series name also matches the calibrated-series pattern.
std::regex const s_gpio_calibrated_series_regexp("SERIES_(\\d+)_OHM(S)?(_WITH_CALIBRATION$)?");
std::regex const s_gpio_non_calibrated_series_regexp("SERIES_(\\d+)_OHM(S)?_WITHOUT_CALIBRATION$");
// Serves mainly to subtract: the calibrated-series pattern has an optional suffix, so the callers
// use this one to sort out names that say nothing about calibration.
std::regex const s_gpio_plain_calibrated_series_regexp("SERIES_(\\d+)_OHM(S)?$");
// Both parallel patterns demand a calibration suffix, so a numbered parallel name without one
// matches neither.
std::regex const s_gpio_calibrated_parallel_regexp("PARALLEL_(\\d+)_OHM(S)?_WITH_CALIBRATION$");
std::regex const s_gpio_non_calibrated_parallel_regexp("PARALLEL_(\\d+)_OHM(S)?_WITHOUT_CALIBRATION$");

using OCT = DEV_OCT_IMPEDANCE_MATCHING_ENUM;

// Asked before a name is fetched, so that values outside the enum never reach the name lookup.
bool is_valid(OCT oct) { return dstr_is_valid_dev_oct_impedance_matching_enum(oct); }

std::string name_of(OCT oct) { return dstr_get_debug_string(oct); }

// The match must cover the whole name. A mere search would let the calibrated-series pattern,
// whose suffix is optional, accept the front part of SERIES_50_OHMS_WITHOUT_CALIBRATION.
bool matches(std::string const& name, std::regex const& pattern) { return std::regex_match(name, pattern); }

// The resistance the pattern finds in the whole name; empty without a match.
bool resistance_of(std::string const& name, std::regex const& pattern, std::string* resistance) {
  // The output is written only on a match. Callers rely on this when they chain patterns with ||,
  // and get_oct_value_string when it keeps its INVALID marker.
  std::smatch match;
  if (!std::regex_match(name, match, pattern)) return false;
  *resistance = match[1].str();
  return true;
}

// An invalid setting belongs to no list, whatever the list holds.
bool in_roles(OCT oct, std::initializer_list<int> roles) {
  if (!is_valid(oct)) return false;
  for (int role : roles)
    if (oct == role) return true;
  return false;
}

// For names put together from a resistance: one the enum does not have is an internal error with
// the caller's text, not an INVALID result.
OCT setting_named(std::string const& name, char const* missing_text) {
  if (!dstr_exists_dev_oct_impedance_matching_enum_by_string(name.c_str())) KINTERNAL_ERROR(missing_text);
  return dstr_get_dev_oct_impedance_matching_enum_by_string(name.c_str());
}

// The I/O-standard descriptor flags by name ("BOOL_OCT_SERIES_34_OHM"); -1 for none.
int desc_bool_by_name(std::string_view name) {
  struct ROW {
    std::string_view owner, kind, name;
    int number;
  };
  // Filled at compile time from the data item list, so a flag added there is found by name without
  // a change here.
  static constexpr ROW ROWS[] = {
#define DEV_DATA_ITEM(OWNER, KIND, number, NAME) {#OWNER, #KIND, #NAME, number},
#include "dev_data_items.def"
  };
  // The list keeps names without their kind, so the prefix is put back before comparing: the row
  // OCT_SERIES_34_OHM answers to BOOL_OCT_SERIES_34_OHM.
  for (ROW const& row : ROWS)
    if (row.owner == "IO_STANDARD_DESC" && row.kind == "BOOL" && name == std::string("BOOL_").append(row.name))
      return row.number;
  return -1;
}

// Turns the -1 of a failed search into an internal error, since its callers have already
// recognized the setting and expect the flag to exist.
int desc_flag_named(std::string const& flag_name) {
  int const flag = desc_bool_by_name(flag_name);
  if (flag < 0) KINTERNAL_ERROR("astr_exists_dev_io_standard_desc_bool_data_enum_by_string(bool_enum_str.c_str())");
  return flag;
}

// The drive currents a dynamic output buffer keeps under its termination parameter,
// in the order a read compares them.
struct CURRENT_VALUE {
  DEV_CURRENT_STRENGTH_ENUM current;
  char const* value;
};
constexpr CURRENT_VALUE CURRENT_VALUES[] = {
    {DEV_CURRENT_STRENGTH_8MA, "TERMINATION_8MA"},   {DEV_CURRENT_STRENGTH_2MA, "TERMINATION_2MA"},
    {DEV_CURRENT_STRENGTH_4MA, "TERMINATION_4MA"},   {DEV_CURRENT_STRENGTH_6MA, "TERMINATION_6MA"},
    {DEV_CURRENT_STRENGTH_12MA, "TERMINATION_12MA"}, {DEV_CURRENT_STRENGTH_16MA, "TERMINATION_16MA"},
    {DEV_CURRENT_STRENGTH_10MA, "TERMINATION_10MA"}};
// Written for any current that has no row in the table. It has no row itself, so reading it back
// gives DEV_CURRENT_STRENGTH_INVALID.
char const* const CURRENT_OFF_VALUE = "TERMINATION_SERIES_OFF";

// Parameter names and parameter values are different kinds of symbol; a value that was read can
// only be compared with one made by value_symbol.
KSYM param_symbol(std::string const& name) { return KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(name.c_str()); }
KSYM value_symbol(std::string const& name) { return CUT_ATOM_IO::ENUM_VALUE_SYMBOL(name.c_str()); }

// An atom that is not dynamic yields a default KSYM instead of an error.
KSYM read_named(CDB_ATOM_NODE const* atom, std::string const& param) {
  CDB_ATOM_DYNAMIC const* dynamic = atom->as_dynamic();
  return dynamic ? dynamic->get_enum_parameter_value(param_symbol(param)) : KSYM();
}

// On an atom that is not dynamic the write is dropped silently, so a setter built on this gives no
// sign that nothing was stored.
void write_named(CDB_ATOM_NODE* atom, std::string const& param, std::string const& value) {
  if (CDB_ATOM_DYNAMIC* dynamic = atom->as_dynamic()) dynamic->set_enum_parameter_value(param_symbol(param), value_symbol(value));
}

bool is_pure_dynamic_obuf(CDB_ATOM_NODE const* atom) { return atom->is_pure_dynamic() && atom->is_io_obuf(); }

char const* const RZQ_ID = "RZQ_ID";

// Index 3 and group A give PIN3_A_RZQ_CYCLE. The values of this parameter repeat the whole name,
// as in PIN3_A_RZQ_CYCLE_CYCLE0.
std::string rzq_cycle_param(int index, std::string const& group) {
  return "PIN" + std::to_string(index) + "_" + group + "_RZQ_CYCLE";
}

// Termination settings of the transceiver termination selections 0 to 4.
constexpr OCT TERM_SEL_SETTINGS[] = {DEV_OCT_IMPEDANCE_MATCHING_GXB_120_OHMS, DEV_OCT_IMPEDANCE_MATCHING_GXB_100_OHMS,
                                     DEV_OCT_IMPEDANCE_MATCHING_GXB_85_OHMS, DEV_OCT_IMPEDANCE_MATCHING_GXB_150_OHMS,
                                     DEV_OCT_IMPEDANCE_MATCHING_OFF};

// Asks for the support table of the current device's family and reads one entry. The setting is
// used as an index, so the caller must have ruled out INVALID and values from
// DEV_OCT_IMPEDANCE_MATCHING_MAX up. If the query itself fails, the setting counts as unsupported.
bool pad_supports(DEV_PAD const* pad, OCT oct) {
  bool supported[DEV_OCT_IMPEDANCE_MATCHING_MAX] = {};
  DEV_FAMILY_ENUM const family = DMGR_UTILITY::get_current_device()->get_basic_info()->get_family_enum();
  return CUT_DEV_RESOURCE_UTIL::find_oct_supported(family, pad, supported) && supported[oct];
}

void post_unsupported_oct(CDB_ATOM_NODE const* io_atom, OCT oct, DEV_PAD const* pad) {
  std::string const pin = cut_atom_io_terms::pin_path(io_atom);
  std::string const location = cut_atom_io_terms::location_of(pad);
  cut_atom_io_terms::post_on(
      MSG_CUT::E::CUT_PIN_DOESNT_SUPPORT_TERMINATION_ENUM(pin.c_str(),
                                                          dstr_get_user_string(CUT_ATOM_IO::get_atom_io_std_using_cga(io_atom)),
                                                          dstr_get_user_string(oct), location.c_str()),
      io_atom);
}

// Separates two misuses: an atom that is neither pin nor I/O pad, or null, fails the first check,
// while a pin that is not an I/O pad gets the message naming the operation.
void check_pad_setter(CDB_ATOM_NODE const* pad, char const* operation) {
  if (!pad || !(pad->is_pin() || pad->is_io_pad())) KINTERNAL_ERROR("pad != 0 && pad->is_io_pad()");
  if (!pad->is_io_pad()) {
    KINTERNAL_ERROR(std::string(operation) + " can only be used on new style IO starting from Pellor and beyond.");
  }
}

void check_pad_getter(CDB_ATOM_NODE const* pad) {
  if (!pad || !pad->is_io_pad()) KINTERNAL_ERROR("pad->is_io_pad()");
}

// Derived from the table size, so it follows when a setting is added: five entries give 4.
constexpr int TERM_SEL_MAX = static_cast<int>(std::size(TERM_SEL_SETTINGS)) - 1;

// Both callers come here only after ruling out the negative side, so the printed flag is F.
void debug_found_pma(char const* kind, bool neg, CDB_ATOM_NODE const* pma) {
  msg_vdebug_impl(2, "get_%s_PMA_FROM_PAD = isneg=%s [%d] %s", kind, neg ? "T" : "F", static_cast<int>(pma->get_id()),
                  pma->get_string_hpath().c_str());
}

}  // namespace

bool CUT_ATOM_IO::is_differential_oct(OCT oct) { return in_roles(oct, {DEV_OCT_IMPEDANCE_MATCHING_DIFFERENTIAL}); }

bool CUT_ATOM_IO::is_25_ohm_oct(OCT oct) {
  return in_roles(oct, {DEV_OCT_IMPEDANCE_MATCHING_SERIES_25_OHMS_WITHOUT_CALIBRATION,
                        DEV_OCT_IMPEDANCE_MATCHING_SERIES_25_OHMS_WITH_CALIBRATION, DEV_OCT_IMPEDANCE_MATCHING_SERIES_25_OHMS});
}

// Covers the series forms and the calibrated parallel form, so a true answer does not tell series
// from parallel.
bool CUT_ATOM_IO::is_50_ohm_oct(OCT oct) {
  return in_roles(oct, {DEV_OCT_IMPEDANCE_MATCHING_SERIES_50_OHMS, DEV_OCT_IMPEDANCE_MATCHING_SERIES_50_OHMS_WITH_CALIBRATION,
                        DEV_OCT_IMPEDANCE_MATCHING_PARALLEL_50_OHM_WITH_CALIBRATION,
                        DEV_OCT_IMPEDANCE_MATCHING_SERIES_50_OHMS_WITHOUT_CALIBRATION});
}

bool CUT_ATOM_IO::is_gxb_oct(OCT oct) {
  return in_roles(oct, {DEV_OCT_IMPEDANCE_MATCHING_GXB_85_OHMS, DEV_OCT_IMPEDANCE_MATCHING_GXB_100_OHMS,
                        DEV_OCT_IMPEDANCE_MATCHING_GXB_120_OHMS, DEV_OCT_IMPEDANCE_MATCHING_GXB_150_OHMS});
}

bool CUT_ATOM_IO::is_hssi_only_oct_impedance(OCT oct) { return is_gxb_oct(oct); }

// Parallel names are decided by their suffix. For series names the plain ones are taken out again:
// SERIES_50_OHMS_WITH_CALIBRATION is calibrated, while SERIES_50_OHMS matches both series patterns
// and is not.
bool CUT_ATOM_IO::is_calibrated_oct(OCT oct) {
  if (!is_valid(oct)) return false;
  std::string const name = name_of(oct);
  if (matches(name, s_gpio_calibrated_parallel_regexp)) return true;
  return matches(name, s_gpio_calibrated_series_regexp) && !matches(name, s_gpio_plain_calibrated_series_regexp);
}

// The unnumbered PARALLEL setting counts as parallel although it has no resistance to read.
bool CUT_ATOM_IO::is_parallel_oct(OCT oct) {
  if (!is_valid(oct)) return false;
  if (oct == DEV_OCT_IMPEDANCE_MATCHING_PARALLEL) return true;
  std::string const name = name_of(oct);
  return matches(name, s_gpio_calibrated_parallel_regexp) || matches(name, s_gpio_non_calibrated_parallel_regexp);
}

// The unnumbered SERIES setting and names with a calibration suffix count; a plain name such as
// SERIES_50_OHMS does not, and the drive-strength lookup depends on that distinction.
bool CUT_ATOM_IO::is_series_oct(OCT oct) {
  if (!is_valid(oct)) return false;
  if (oct == DEV_OCT_IMPEDANCE_MATCHING_SERIES) return true;
  std::string const name = name_of(oct);
  bool const series = matches(name, s_gpio_calibrated_series_regexp) || matches(name, s_gpio_non_calibrated_series_regexp);
  return series && !matches(name, s_gpio_plain_calibrated_series_regexp);
}

// Accepts only a non-calibrated series setting: SERIES_34_OHMS_WITHOUT_CALIBRATION becomes
// SERIES_34_OHMS_WITH_CALIBRATION. One that is already calibrated, or parallel, is an internal
// error, while a value outside the enum gives INVALID.
OCT CUT_ATOM_IO::translate_to_calibrated_oct(OCT oct) {
  if (!is_valid(oct)) return DEV_OCT_IMPEDANCE_MATCHING_INVALID;
  std::string const name = name_of(oct);
  std::string resistance;
  if (!resistance_of(name, s_gpio_non_calibrated_series_regexp, &resistance)) {
    KINTERNAL_ERROR("Unknow OCT value: " + name);
  }
  return setting_named("SERIES_" + resistance + "_OHMS_WITH_CALIBRATION", "Calibrated OCT not supported.");
}

// Takes calibrated and plain series names alike, so SERIES_50_OHMS also becomes
// SERIES_50_OHMS_WITHOUT_CALIBRATION. Calling it on its own result is an internal error, so
// callers test is_calibrated_oct first.
OCT CUT_ATOM_IO::translate_to_non_calibrated_oct(OCT oct) {
  if (!is_valid(oct)) return DEV_OCT_IMPEDANCE_MATCHING_INVALID;
  std::string const name = name_of(oct);
  std::string resistance;
  if (!resistance_of(name, s_gpio_calibrated_series_regexp, &resistance) &&
      !resistance_of(name, s_gpio_plain_calibrated_series_regexp, &resistance)) {
    KINTERNAL_ERROR("Unknown calibrated series OCT: " + name);
  }
  return setting_named("SERIES_" + resistance + "_OHMS_WITHOUT_CALIBRATION", "Non-calibrated OCT not supported.");
}

// Descriptor flags do not distinguish calibration: the plain, calibrated and non-calibrated 50-ohm
// series settings all lead to BOOL_OCT_SERIES_50_OHM. The result is -1 for a setting no pattern
// covers, but a recognized resistance without a flag is an internal error.
int CUT_ATOM_IO::translate_dev_oct_to_dev_io_std_desc_oct(OCT oct) {
  if (!is_valid(oct)) return -1;
  if (oct == DEV_OCT_IMPEDANCE_MATCHING_DIFFERENTIAL) return DEV_IO_STANDARD_DESC_BOOL_OCT_DIFFERENTIAL;
  if (oct == DEV_OCT_IMPEDANCE_MATCHING_SERIES) return DEV_IO_STANDARD_DESC_BOOL_OCT_SERIES;
  std::string const name = name_of(oct);
  std::string resistance;
  if (resistance_of(name, s_gpio_calibrated_series_regexp, &resistance) ||
      resistance_of(name, s_gpio_non_calibrated_series_regexp, &resistance)) {
    return desc_flag_named("BOOL_OCT_SERIES_" + resistance + "_OHM");
  }
  // Non-calibrated parallel settings have a flag only on devices with the IO96B tile; elsewhere
  // they fall through to -1.
  if (resistance_of(name, s_gpio_calibrated_parallel_regexp, &resistance) ||
      (resistance_of(name, s_gpio_non_calibrated_parallel_regexp, &resistance) && device_has_tile(TILE_IO96B))) {
    return desc_flag_named("BOOL_OCT_PARALLEL_" + resistance + "_OHM");
  }
  return -1;
}

// A value outside the enum returns the text INVALID quietly. A valid setting must yield a number,
// so the unnumbered SERIES and PARALLEL, and plain names such as SERIES_50_OHMS, end in the
// internal error at the bottom.
void CUT_ATOM_IO::get_oct_value_string(OCT oct, std::string* oct_value) {
  *oct_value = "INVALID";
  if (!is_valid(oct)) return;
  std::string const name = name_of(oct);
  if (is_series_oct(oct)) {
    // The || is used for its order: the second pattern is tried only if the first left the text
    // unwritten.
    resistance_of(name, s_gpio_non_calibrated_series_regexp, oct_value) ||
        resistance_of(name, s_gpio_calibrated_series_regexp, oct_value);
  } else if (is_parallel_oct(oct)) {
    resistance_of(name, s_gpio_non_calibrated_parallel_regexp, oct_value) ||
        resistance_of(name, s_gpio_calibrated_parallel_regexp, oct_value);
  }
  if (*oct_value == "INVALID") KINTERNAL_ERROR("oct_value != \"INVALID\"");
}

// SERIES_34_OHMS_WITHOUT_CALIBRATION gives 34. A value outside the enum gives 0, because atoi
// finds no digits in INVALID.
int CUT_ATOM_IO::get_oct_value(OCT oct) {
  std::string value;
  get_oct_value_string(oct, &value);
  return std::atoi(value.c_str());
}

// The same parameter can also hold values that are not currents; those, like atoms that are not
// pure dynamic output buffers, read as INVALID.
DEV_CURRENT_STRENGTH_ENUM CUT_ATOM_IO::get_current_strength_oct(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom");
  if (!is_pure_dynamic_obuf(atom)) return DEV_CURRENT_STRENGTH_INVALID;
  KSYM const value = read_named(atom, "TERMINATION");
  for (CURRENT_VALUE const& row : CURRENT_VALUES)
    if (value == value_symbol(row.value)) return row.current;
  return DEV_CURRENT_STRENGTH_INVALID;
}

// A current without a row switches the parameter to off instead of failing, so the previous
// current does not survive.
void CUT_ATOM_IO::set_current_strength_oct(CDB_ATOM_NODE* atom, DEV_CURRENT_STRENGTH_ENUM current) {
  if (!atom) KINTERNAL_ERROR("atom");
  if (!is_pure_dynamic_obuf(atom)) return;
  char const* value = CURRENT_OFF_VALUE;
  for (CURRENT_VALUE const& row : CURRENT_VALUES)
    if (row.current == current) value = row.value;
  write_named(atom, "TERMINATION", value);
}

// Returns 0 or 1 for the two known values and -1 for anything else, including an atom that is not
// dynamic.
int CUT_ATOM_IO::get_rzq_id(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom");
  KSYM const value = read_named(atom, RZQ_ID);
  if (value == value_symbol("RZQ_ID_RZQ0")) return 0;
  if (value == value_symbol("RZQ_ID_RZQ1")) return 1;
  return -1;
}

// Stricter than the getter: the atom must be an input or output buffer. The value is stored by
// name without checking that it is one of those get_rzq_id recognizes.
void CUT_ATOM_IO::set_rzq_id(CDB_ATOM_NODE* atom, ENUM_VALUE_SYMBOL value) {
  if (!atom) KINTERNAL_ERROR("atom");
  if (!(atom->is_io_ibuf() || atom->is_io_obuf())) KINTERNAL_ERROR("atom->is_io_ibuf() || atom->is_io_obuf()");
  write_named(atom, RZQ_ID, value.cname());
}

int CUT_ATOM_IO::get_rzq_cycle(CDB_ATOM_NODE const* atom, int index, std::string const& group) {
  if (!atom) KINTERNAL_ERROR("atom");
  std::string const param = rzq_cycle_param(index, group);
  KSYM const value = read_named(atom, param);
  if (value == value_symbol(param + "_CYCLE0")) return 0;
  if (value == value_symbol(param + "_CYCLE1")) return 1;
  return -1;
}

// The cycle is given as the end of the value name, CYCLE0 or CYCLE1; another text is stored as it
// is and then reads back as -1.
void CUT_ATOM_IO::set_rzq_cycle(CDB_ATOM_NODE* atom, int index, std::string const& group, std::string const& cycle) {
  if (!atom) KINTERNAL_ERROR("atom");
  std::string const param = rzq_cycle_param(index, group);
  write_named(atom, param, param + "_" + cycle);
}

// The range is checked before indexing, so the -1 of an unread selection becomes INVALID.
// Selection 2 gives the 85-ohm setting and 4 gives OFF, which is a valid result.
DEV_OCT_IMPEDANCE_MATCHING_ENUM to_DEV_OCT_IMPEDANCE_MATCHING_ENUM(int term_sel) {
  if (term_sel < 0 || term_sel >= static_cast<int>(std::size(TERM_SEL_SETTINGS))) {
    return DEV_OCT_IMPEDANCE_MATCHING_INVALID;
  }
  return TERM_SEL_SETTINGS[term_sel];
}

// The range checks come before pad_supports, which indexes an array with the setting. INVALID and
// atoms that are not pins are turned down without a message, even when quiet is false.
bool CUT_ATOM_IO::is_oct_supported(CDB_ATOM_NODE const* io_atom, OCT oct, DEV_PAD const* pad, bool quiet) {
  if (!io_atom) KINTERNAL_ERROR("io_atom != NULL");
  if (!pad) KINTERNAL_ERROR("io_pad != NULL");
  if (oct < DEV_OCT_IMPEDANCE_MATCHING_INVALID) KINTERNAL_ERROR("oct_enum >= DEV_OCT_IMPEDANCE_MATCHING_INVALID");
  if (oct >= DEV_OCT_IMPEDANCE_MATCHING_MAX) KINTERNAL_ERROR("oct_enum < DEV_OCT_IMPEDANCE_MATCHING_MAX");
  if (oct == DEV_OCT_IMPEDANCE_MATCHING_INVALID || !io_atom->is_pin()) return false;
  if (pad_supports(pad, oct)) return true;
  if (!quiet) post_unsupported_oct(io_atom, oct, pad);
  return false;
}

// A pad without an input buffer reads as OFF rather than INVALID, so callers can use the result as
// a real setting.
OCT CUT_ATOM_IO::get_input_oct_type(CDB_ATOM_NODE const* pad) const {
  check_pad_getter(pad);
  CDB_ATOM_NODE const* ibuf = get_input_buffer(pad);
  return ibuf ? get_oct_type(ibuf) : DEV_OCT_IMPEDANCE_MATCHING_OFF;
}

OCT CUT_ATOM_IO::get_output_oct_type(CDB_ATOM_NODE const* pad) const {
  check_pad_getter(pad);
  CDB_ATOM_NODE const* obuf = get_output_buffer(pad);
  return obuf ? get_oct_type(obuf) : DEV_OCT_IMPEDANCE_MATCHING_OFF;
}

// The setting is kept on the buffer behind the pad, not on the pad; the check comes first because
// the buffer is looked up from that pad.
void CUT_ATOM_IO::set_input_oct_type(CDB_ATOM_NODE* pad, OCT oct) {
  check_pad_setter(pad, "set_input_oct_type()");
  set_oct_type(get_input_buffer(pad), oct);
}

void CUT_ATOM_IO::set_output_oct_type(CDB_ATOM_NODE* pad, OCT oct) {
  check_pad_setter(pad, "set_output_oct_type()");
  set_oct_type(get_output_buffer(pad), oct);
}

OCT CUT_ATOM_IO::get_hssi_pma_oct_setting(CDB_ATOM_NODE const* pma) const {
  if (!pma) KINTERNAL_ERROR("atom != 0");
  if (!pma->is_hssi_pma_tx_buf() && !pma->is_hssi_pma_rx_buf()) KINTERNAL_ERROR("unsupported atom type");
  // A receive PMA has no termination selection to read.
  int term_sel = -1;
  // A selection above the table gets its own error here. One still at -1 turns into INVALID and
  // stops at the check below, so whatever is returned is a real setting.
  if (pma->is_hssi_pma_tx_buf() && cga_current_interface()->get_enum_data(pma, CGA_ENUM_TERM_SEL, &term_sel) &&
      term_sel > TERM_SEL_MAX) {
    KINTERNAL_ERROR("undefined CDB_PM_TERM_SEL_ENUM value");
  }
  OCT const result = to_DEV_OCT_IMPEDANCE_MATCHING_ENUM(term_sel);
  if (result == DEV_OCT_IMPEDANCE_MATCHING_INVALID) KINTERNAL_ERROR("result != DEV_OCT_IMPEDANCE_MATCHING_INVALID");
  return result;
}

bool CUT_ATOM_IO::get_hssi_tx_pma_oct_setting_from_pad(CDB_ATOM_NODE const* pad, OCT* oct) const {
  if (!pad || !pad->is_io_pad()) KINTERNAL_ERROR("pad != 0 && pad->is_io_pad()");
  bool neg = false;
  CDB_ATOM_NODE const* pma = get_hssi_tx_pma_from_pad(pad, &neg);
  // The answer is given only for the positive side of the pair. Without a PMA, or on the negative
  // side, the result is false and the output stays unwritten.
  if (!pma || neg) return false;
  debug_found_pma("TX", neg, pma);
  *oct = get_hssi_pma_oct_setting(pma);
  return true;
}

// A receive PMA keeps no termination: the answer is false and the output stays.
bool CUT_ATOM_IO::get_hssi_rx_pma_oct_setting_from_pad(CDB_ATOM_NODE const* pad, OCT*) const {
  if (!pad || !pad->is_io_pad()) KINTERNAL_ERROR("pad != 0 && pad->is_io_pad()");
  bool neg = false;
  CDB_ATOM_NODE const* pma = get_hssi_rx_pma_from_pad(pad, &neg);
  // The PMA is looked up only for the debug trace; it does not influence the result.
  if (pma && !neg) debug_found_pma("RX", neg, pma);
  return false;
}
