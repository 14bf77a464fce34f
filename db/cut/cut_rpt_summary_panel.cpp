/*
 * Builds and updates the summary tables of the stage and flow reports: status, version and device
 * rows first, then rows setting used against available resources, where every resource row also
 * sets a gauge under its heading. Writing both summaries of a stage starts by reading the stored
 * block locations and counting the netlist in parallel, then writes the stage table and after it
 * the flow table from one shared set of counts. A table written alone counts for itself. Flags
 * taken from the device's elements and the base family decide which rows appear, and the row lists
 * are expanded from .def files. The sharing runs through a static pointer, so it holds only while
 * its owner lives.
 */
#include "cut_rpt_summary_panel.h"

#include <tbb/parallel_for_each.h>
#include <tbb/parallel_invoke.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_term.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_counter_sys.h"
#include "cut_library_directory.h"
#include "cut_rpt_ale_util.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_atom_stats_sys.h"
#include "cut_rpt_logic_utilization_sys.h"
#include "cut_msgs.h"
#include "cut_rpt_utility_sys.h"
#include "cut_rpt_whitespace_tracker_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_die_info.h"
#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "dev/vlrg_util.h"
#include "dmgr/dmgr_utility.h"
#include "gen/gen_profile.h"
#include "gen/gen_util.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_section.h"
#include "kcu/kcu_chip_entry.h"
#include "ksym/ksym.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "snaw/cdb_snaw.h"
#include "thr/thr_drl.h"
#include "ver/ver_version.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call during static initialization and then yields 0, so the
// variable does no more than give the call a place to run.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The limit is inclusive: 1000 virtual pins bring the warning, 999 do not.
constexpr int k_large_vpin_count = 1000;
char const k_vpin_warning[] = "A large number of ALMs contain virtual pins and count towards logic utilization";
char const k_gauge_set_name[] = "Testing Gauges";

// One row of the summary kinds. `named_by_label` decides whether the panel's name carries the
// label or is the bare word "Summary"; see cut_summary_panel_name.
struct SUMMARY_KIND {
  CUT_SUMMARY_TYPE type;
  char const* name;
  char const* label;
  bool named_by_label;
};

// A .def row with NAME FIT becomes the enumerator CUT_SUMMARY_FIT and the text "FIT", so the two
// can't drift apart. The lookup goes by type, so the order of the rows does not matter here.
constexpr SUMMARY_KIND k_summary_kinds[] = {
#define CUT_SUMMARY_TYPE_ROW(value, NAME, label, named_by_label) \
  {CUT_SUMMARY_##NAME, #NAME, label, named_by_label},
#include "cut_rpt_summary_kinds.def"
};

// The reference points into the static table and stays valid for the whole run. A type without a
// row in the .def ends in the internal error below.
SUMMARY_KIND const& kind_of(CUT_SUMMARY_TYPE type) {
  for (SUMMARY_KIND const& kind : k_summary_kinds)
    if (kind.type == type) return kind;
  KINTERNAL_ERROR("unsupported type");
}

// Blanks a row but does not add one, so a table that never had the row stays without it.
void empty_row_if_present(RDB_SUMMARY_TABLE_OBJECT* summary, char const* key) {
  if (RDB_TABLE_OBJECT::find_row(summary, key)) rdb_set_summary_data(summary, key, "");
}

// The slot holding a gauge of either name, else -1; `first_empty` gets the first empty
// slot before it (-1 for none).
int find_gauge(RDB_GAUGES_OBJECT const& gauges, std::string const& old_name, std::string const& new_name,
               int& first_empty) {
  // Reset first, so the caller's value is defined on every way out, also when the gauge is found.
  first_empty = -1;
  // Empty slots may lie between filled ones, so the search goes on past a gap. With slots A,
  // empty, B a search for B returns 2, and one for C returns -1 with `first_empty` 1. Stopping at
  // the gap would let B be stored twice.
  for (int slot = 0; slot < RDB_MAX_GAUGES; ++slot) {
    RDB_GAUGES_DATA_ELEMENT const* stored = gauges.get_data_at(slot);
    if (!stored) {
      if (first_empty < 0) first_empty = slot;
    } else if (stored->get_name() == old_name || stored->get_name() == new_name) {
      return slot;
    }
  }
  return -1;
}

// Copies everything but the name; the caller renames the stored gauge itself, also when no numbers
// are copied.
void copy_gauge_numbers(RDB_GAUGES_DATA_ELEMENT const& from, RDB_GAUGES_DATA_ELEMENT& to) {
  to.set_first_flag(from.get_first_flag());
  to.set_minimum(from.get_minimum());
  to.set_maximum(from.get_maximum());
  to.set_value(from.get_value());
  to.set_second_flag(from.get_second_flag());
}
}  // namespace

std::string cut_summary_stage_label(CUT_SUMMARY_TYPE type) { return kind_of(type).label; }

// The panel is later looked up in its folder by exactly this text, so a change of the format makes
// existing panels go unfound and new ones be created beside them.
std::string cut_summary_panel_name(CUT_SUMMARY_TYPE type) {
  SUMMARY_KIND const& kind = kind_of(type);
  return kind.named_by_label ? fmt::format("{} Summary", kind.label) : std::string("Summary");
}

std::string cut_summary_type_debug_line(CUT_SUMMARY_TYPE type) {
  return fmt::format("Summary Type is SUMMARY_{}", kind_of(type).name);
}

// The .def supplies one returning case per status, so the internal error after the switch is
// reached just by a value outside the listed ones.
std::string cut_processing_status_text(CUT_PROCESSING_STATUS status) {
  switch (status) {
#define CUT_PROCESSING_STATUS_ROW(value, NAME, text) \
  case CUT_PROCESSING_##NAME:                         \
    return text;
#include "cut_rpt_summary_kinds.def"
  }
  KINTERNAL_ERROR("Invalid Status");
}

std::string cut_add_commas_to_number(int number) {
  // Widened before the sign is dropped, because the magnitude of INT_MIN does not fit an int:
  // -2147483648 becomes "-2,147,483,648".
  std::string const digits = std::to_string(std::llabs(static_cast<long long>(number)));
  std::string text = number < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left, itself included, are a multiple of three.
    // 1234567 gets commas at i = 1 (six left) and i = 4 (three left), giving 1,234,567. The test
    // of i keeps 123 from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// Formats a used count against its capacity: 50 of 1200 gives "50 / 1,200 ( 4 % )", or "4 %" with
// `percent_only`. A capacity of 0 is handled before the division: the text is then the bare count,
// or the not-applicable text when just the percentage is wanted.
std::string cut_create_usage_text(int used, int available, bool percent_only) {
  if (available == 0) return percent_only ? std::string(RDB_NOT_APPLICABLE) : cut_add_commas_to_number(used);
  double const percent = static_cast<double>(used) / available * 100.0;
  // Adding a half and cutting off rounds to the nearest whole for counts of 0 and up. 299 of 300
  // is 99.67 percent and so shows as 100 although one is still free.
  int const rounded = static_cast<int>(percent + 0.5);
  // 3 of 400 is 0.75 percent and shows as "< 1 %" where rounding would claim 1. A used count of 0
  // is left out, so it shows as a plain 0 %.
  bool const small = used != 0 && percent < 1.0;
  if (percent_only) return small ? std::string("< 1 %") : fmt::format("{} %", rounded);
  std::string const numbers = fmt::format("{} / {}", cut_add_commas_to_number(used), cut_add_commas_to_number(available));
  return small ? fmt::format("{} ( < 1 % )", numbers) : fmt::format("{} ( {} % )", numbers, rounded);
}

// Writes the warning and the count of ALMs with virtual pins when the pins are many, the capacity
// is known and virtual pins are reported at all. In every other case it clears what an earlier
// update of the same table left.
void append_warnings_when_virtual_pin_count_is_large(RDB_SUMMARY_TABLE_OBJECT* summary, int vpin_count,
                                                     int alm_capacity) {
  if (!(summary != 0)) KINTERNAL_ERROR("summary != 0");
  if (vpin_count >= k_large_vpin_count && alm_capacity > 0 &&
      !CUT_RPT_ATOM_STATS::should_virtual_ios_be_ignored_for_all_reporting()) {
    rdb_set_summary_data(summary, RDB_LOGIC_UTILIZATION_WARNING, k_vpin_warning);
    // Two virtual pins share an ALM.
    rdb_set_summary_data(summary, RDB_NUM_ALMS_CONTAINING_VPINS,
                         cut_create_usage_text((vpin_count + 2) / 2, alm_capacity, false));
    return;
  }
  // The table is reused from one update to the next, so without this a warning would outlast a
  // drop below the limit.
  empty_row_if_present(summary, RDB_LOGIC_UTILIZATION_WARNING);
  empty_row_if_present(summary, RDB_NUM_ALMS_CONTAINING_VPINS);
}

// Stores a gauge in the summary's set, updating the one already there under either name. The
// function takes over `element` whatever happens to it, so the caller must not use or delete it
// afterwards.
void cut_replace_gauge_summary_element(RDB_SUMMARY_TABLE_OBJECT* summary, std::string const& old_name,
                                       std::string const& new_name, RDB_GAUGES_DATA_ELEMENT* element) {
  // Owned from the first line on: the element is freed when its numbers are merely copied and also
  // when the set has no free slot, in which case the gauge is dropped.
  std::unique_ptr<RDB_GAUGES_DATA_ELEMENT> owned(element);
  // The gauge set is made on first use with a fixed number of slots, the same number find_gauge
  // walks through.
  if (!summary->get_gauges()) summary->set_gauges(new RDB_GAUGES_OBJECT(k_gauge_set_name, RDB_MAX_GAUGES));
  RDB_GAUGES_OBJECT& gauges = *summary->get_gauges();
  int first_empty = -1;
  int const slot = find_gauge(gauges, old_name, new_name, first_empty);
  if (slot >= 0) {
    RDB_GAUGES_DATA_ELEMENT& stored = *gauges.get_data_at(slot);
    // Equal values keep the larger stored maximum: stored 5 of 100 against a new 5 of 80 stays as
    // it is. A changed value replaces all the numbers, so a new 6 of 80 also lowers the maximum to
    // 80.
    if (owned->get_maximum() > stored.get_maximum() || owned->get_value() != stored.get_value())
      copy_gauge_numbers(*owned, stored);
    // Renamed even when the numbers stay, so a gauge found by its old name is found by the new one
    // from then on.
    stored.set_name(new_name);
  } else if (first_empty >= 0) {
    // The set takes the pointer here, which is why ownership is released on this path and no
    // other.
    gauges.set_data_at(first_empty, owned.release());
  }
}

// The caller owns the result until it hands it to cut_replace_gauge_summary_element.
RDB_GAUGES_DATA_ELEMENT* cut_create_gauge_element(std::string const& name, int maximum, int value) {
  return new RDB_GAUGES_DATA_ELEMENT(name, false, 0, maximum, value, false);
}

// Writes the rows that depend on the part. The part must be a specific one; the invalid and the
// generic part end in an internal error.
void CUT_RPT_UTILITY::set_summary_panel_timing_power_device_status(RDB_SUMMARY_TABLE_OBJECT* summary,
                                                                   DEV_PART_ENUM part_enum,
                                                                   DEV_FAMILY_ENUM user_family,
                                                                   CUT_SUMMARY_TYPE summary_type) {
  if (!(part_enum != DEV_PART_INVALID && part_enum != DEV_PART_GENERIC))
    KINTERNAL_ERROR("part_enum != DEV_PART_INVALID && part_enum != DEV_PART_GENERIC");
  rdb_set_summary_data(summary, RDB_DEVICE, DEV_PART_MANAGER::get_user_string_name(part_enum));
  char const* const timing_status = DEV_PART_MANAGER::get_timing_model_status_of(part_enum);
  DEV_POWER_MODEL_STATUS_ENUM power_status = DEV_PART_MANAGER::get_power_model_status(part_enum);
  if (power_status == DEV_POWER_MODEL_STATUS_INVALID) {
    // A family with this trait must supply a power model status, so its absence is an internal
    // error. For other families the status falls back to preliminary, and the only trace of that
    // is a debug message.
    if (DEV_FAMILY_MANAGER::test_trait_of(user_family, DEV_FAMILY_TRAIT_REQUIRES_POWER_MODEL_STATUS))
      KINTERNAL_ERROR("power_status != DEV_POWER_MODEL_STATUS_INVALID");
    msg_vdebug_impl(2, "%s", "This part does not have a power model status enum. Assuming preliminary.");
    power_status = DEV_POWER_MODEL_STATUS_PRELIMINARY;
  }
  char const* const device_status = DEV_PART_MANAGER::get_device_model_status_of(part_enum);
  // These two kinds of summary get the device row alone. The return comes after the status
  // lookups, so the check of the power model status above applies to them as well.
  if (summary_type == CUT_SUMMARY_GENERATE_PEV_FILE || summary_type == CUT_SUMMARY_TRQ) return;
  rdb_set_summary_data(summary, RDB_TIMING_MODELS, timing_status);
  rdb_set_summary_data(summary, RDB_POWER_MODELS, dstr_get_user_string(power_status));
  rdb_set_summary_data(summary, RDB_DEVICE_STATUS, device_status);
}

namespace {

using DETAILS = CUT_RPT_SUMMARY_PANEL_DETAILS;
using STATS = DETAILS::CUT_RPT_SUMMARY_RPT_STATS;
using DISPLAY = DETAILS::DISPLAY_UNTESTED_LINES;

// The summary's profiling scope: module "CUT", the category as the scope's tag.
class SUMMARY_PROFILE_SCOPE {
 public:
  SUMMARY_PROFILE_SCOPE() { GEN_PROFILE_BINS::open_with_tag("CUT", k_name, INT_MAX, k_category); }
  // Closing in the destructor covers the early returns of update_summary, for a stage in progress
  // and for a missing netlist. The name must be the one the scope was opened with.
  ~SUMMARY_PROFILE_SCOPE() { GEN_PROFILE_BINS::close(k_name); }
  SUMMARY_PROFILE_SCOPE(SUMMARY_PROFILE_SCOPE const&) = delete;
  SUMMARY_PROFILE_SCOPE& operator=(SUMMARY_PROFILE_SCOPE const&) = delete;

 private:
  static constexpr char k_name[] = "CUT_RPT_UTILITY::update_summary";
  static constexpr char k_category[] = "Reports";
};

char const k_estimate_library[] = "comp_ruvex.dll";
// The entry is found by this string at run time and cast to MEAB_ESTIMATE. The compiler checks
// neither the name nor the signature, so both must match the library.
char const k_estimate_entry[] = "ruvex_wrapper_sys_get_meab_estimate";
using MEAB_ESTIMATE = int (*)(DEV_BASIC_INFO const*, CDB_ATOM_NETLIST const*, std::string const&);

// Atoms of this type are die-interface bridge channels (the atom types have no row for it).
constexpr CDB_ATOM_TYPE k_dib_channel_atom_type = static_cast<CDB_ATOM_TYPE>(117);

// A device element of the summary's rows: by enumerator, or by name.
struct ELEMENT_REF {
  // Has no meaning when `name` is set: N() fills it with a zero value, and element_of looks at the
  // name first.
  DEV_ELEMENT_ENUM element;
  char const* name;  // null: `element`
};
// E and N exist for the row lists of the .def alone. They are defined before its first inclusion
// and undefined after resource_rows, so that such short names do not reach the code below.
#define E(NAME) ELEMENT_REF{DEV_ELEMENT_##NAME, nullptr}
#define N(NAME) ELEMENT_REF{DEV_ELEMENT_ENUM{}, #NAME}

// Turns each element list of the .def into a constant array, such as k_HPS_BLOCKS or
// k_COUNTED_PLLS, which the writer below reads by name.
#define CUT_SUMMARY_ELEMENTS(LIST, ...) constexpr ELEMENT_REF k_##LIST[] = {__VA_ARGS__};
#include "cut_rpt_summary_rows.def"

// How a row gets its used and available numbers. A new step needs a case in
// RESOURCE_ROWS_WRITER::write, or its row is not written, and one in counts_asked_by, or its
// counts are not made ahead but one after another while the rows are written.
enum class STEP {
  LOGIC_ELEMENTS,
  USER_PINS,
  VIRTUAL_PINS,
  MEMORY_BITS,
  BLOCK_RAMS,
  DSP_BLOCKS,
  ELEMENTS,
  DIB_CHANNELS,
  VV_RX_PMA,
  GXB_RXS,
  VV_TX_PMA,
  HPS_BLOCKS,
  GXB_TXS,
  PLLS,
  UFMS,
};

// One possible row of the table, kept apart from any particular device: `applies` tests the flags
// of the summary at hand, and `step` says how to fill the row.
struct RESOURCE_ROW {
  bool (*applies)(STATS const& s);
  char const* heading;
  STEP step;
  // Read for STEP::ELEMENTS only; the other steps know their own elements.
  std::vector<ELEMENT_REF> elements;
};

// Built on the first call, which the language makes thread-safe for a local static. The order of
// the .def is the order in which the rows are written.
std::vector<RESOURCE_ROW> const& resource_rows() {
  static std::vector<RESOURCE_ROW> const rows = {
#define CUT_SUMMARY_ROW(condition, heading, step, ...) \
  {[](STATS const& s) { return static_cast<bool>(condition); }, heading, STEP::step, {__VA_ARGS__}},
#include "cut_rpt_summary_rows.def"
  };
  return rows;
}
#undef E
#undef N

// Named elements are looked up in the device-location element namespace each time.
DEV_ELEMENT_ENUM named_element(char const* name) {
  KSYM const symbol = KSYM::use(ksym_namespace(DEV_LOCATION_ELEMENT_NAMESPACE), name);
  return dstr_get_dev_element_enum_by_string(symbol.cname());
}

DEV_ELEMENT_ENUM element_of(ELEMENT_REF const& ref) { return ref.name ? named_element(ref.name) : ref.element; }

// Tells that the device knows the element type, not that it offers any; a count has to be asked
// separately.
bool has_element(DEV_BASIC_INFO const& info, DEV_ELEMENT_ENUM element) {
  return info.get_element_by_enum(element) != nullptr;
}

bool has_any_element(DEV_BASIC_INFO const& info, std::initializer_list<DEV_ELEMENT_ENUM> elements) {
  return std::any_of(elements.begin(), elements.end(), [&](DEV_ELEMENT_ENUM e) { return has_element(info, e); });
}

void set_flags_of_every_family(STATS& s, DEV_BASIC_INFO const& info) {
  s.MC = has_element(info, DEV_ELEMENT_MACROCELL);
  s.ALE = has_element(info, DEV_ELEMENT_ALM);
  s.MEMORY = has_any_element(info, {DEV_ELEMENT_EAB, DEV_ELEMENT_MEDIUM_EAB});
  s.RAM_COUNT = s.MEMORY;
  s.MACS = has_any_element(info, {DEV_ELEMENT_MAC_ELEMENT, DEV_ELEMENT_MAC});
  // Both tests are needed: a device may know the channel element and still offer none, and then
  // the flag stays off.
  s.DIBS = has_element(info, DEV_ELEMENT_DIB_CHANNEL) &&
           CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_DIB_CHANNEL) > 0;
  s.FP_MACS = has_element(info, DEV_ELEMENT_FP_MAC);
  s.DSP_PRIME = has_element(info, DEV_ELEMENT_DSP_PRIME);
}

void set_transceiver_channel_flags(STATS& s) { s.GXB_RX_CH = s.GXB_TX_CH = s.VV_STYLE_PLLS = true; }

// The base families whose devices' rows the summary knows.
bool has_family_rules(DEV_FAMILY_ENUM base_family) {
  // The list guards two things: set_flags_of_base_family sets nothing for a family outside it, and
  // warn_of_missing_device_rules posts a warning. A family added here and nowhere else takes the
  // path of DEV_FAMILY_FREYAMO, with the later PMA elements but without the additions for
  // `soc_families`.
  switch (base_family) {
    case DEV_FAMILY_DUSKAVEL:
    case DEV_FAMILY_OMBRISK10GX:
    case DEV_FAMILY_KESTRAMO_LX:
    case DEV_FAMILY_KESTRAMO:
    case DEV_FAMILY_WYVREL:
    case DEV_FAMILY_FREYAMO:
      return true;
    default:
      return false;
  }
}

void set_flags_of_base_family(STATS& s, DEV_BASIC_INFO const& info, DEV_FAMILY_ENUM base_family) {
  if (!has_family_rules(base_family)) return;  // the writer warns of it
  bool const later_pmas = base_family != DEV_FAMILY_DUSKAVEL && base_family != DEV_FAMILY_OMBRISK10GX;
  // The two earlier families get the transceiver channel flags without a look at the device, and
  // they return before the ESRAM test, so that flag is left alone for them.
  if (!later_pmas) {
    set_transceiver_channel_flags(s);
    s.VV_RX_PMA = has_element(info, DEV_ELEMENT_HSSI_PMA_RX_DESER);
    s.VV_TX_PMA = has_element(info, DEV_ELEMENT_HSSI_PMA_TX_SER);
    s.PLLS = has_any_element(info, {DEV_ELEMENT_PLL, DEV_ELEMENT_HSSI_PMA_CDR_PLL, DEV_ELEMENT_SYSTEM_PLL,
                                    DEV_ELEMENT_FRACTIONAL_PLL});
    return;
  }
  bool const soc_families =
      base_family == DEV_FAMILY_KESTRAMO_LX || base_family == DEV_FAMILY_KESTRAMO || base_family == DEV_FAMILY_WYVREL;
  s.VV_RX_PMA = has_any_element(info, {DEV_ELEMENT_HSSI_PMA_RX_DESER, DEV_ELEMENT_HSSI_PX_PMA_RX_DESER,
                                       DEV_ELEMENT_HSSI_PX2_RX_DESER, DEV_ELEMENT_HSSI_E_VANTA_CHANNEL,
                                       DEV_ELEMENT_HSSI_P_VANTA});
  s.VV_TX_PMA = has_any_element(info, {DEV_ELEMENT_HSSI_PMA_TX_SER, DEV_ELEMENT_HSSI_PX_PMA_TX_SER,
                                       DEV_ELEMENT_HSSI_PX2_TX_SER, DEV_ELEMENT_HSSI_E_VANTA_CHANNEL,
                                       DEV_ELEMENT_HSSI_P_VANTA});
  // The same elements as for the earlier families, with DEV_ELEMENT_IOPLL added.
  s.PLLS = has_any_element(info, {DEV_ELEMENT_PLL, DEV_ELEMENT_HSSI_PMA_CDR_PLL, DEV_ELEMENT_SYSTEM_PLL,
                                  DEV_ELEMENT_FRACTIONAL_PLL, DEV_ELEMENT_IOPLL});
  s.ESRAM = has_element(info, DEV_ELEMENT_ESRAM);
  // DEV_FAMILY_FREYAMO stops here. Its VV_STYLE_PLLS flag is not set, so its PLL row counts the
  // plain PLL element alone, see add_plls_row.
  if (!soc_families) return;
  set_transceiver_channel_flags(s);
  // Adds to the result above and does not replace it. The names are looked up just when no PMA
  // element was found, because the right side of the || is skipped otherwise.
  s.VV_TX_PMA = s.VV_TX_PMA || has_any_element(info, {named_element("IPFLUXTOP_UXTOP_WRAP"),
                                                      named_element("RK_HSSI_ELANE_MAC_1CH"),
                                                      named_element("RK_HSSI_PCIE_CTL"), named_element("SOC_HPS")});
  s.UIB = has_element(info, named_element("HBMC"));
}

// The power-estimate, estimate-file and timing summaries carry no resource rows.
bool has_no_resource_rows(CUT_SUMMARY_TYPE type) {
  return type == CUT_SUMMARY_POW || type == CUT_SUMMARY_GENERATE_PEV_FILE || type == CUT_SUMMARY_TRQ;
}

// Starts from a fresh STATS and carries three flags over, so a flag added to the type later is
// dropped here unless it is copied as well. PINS is among those dropped.
void keep_only_transceiver_style_flags(STATS& s) {
  STATS kept;
  kept.GXB_RX_CH = s.GXB_RX_CH;
  kept.GXB_TX_CH = s.GXB_TX_CH;
  kept.VV_STYLE_PLLS = s.VV_STYLE_PLLS;
  s = kept;
}

// The device of the summary: the current one, or a typical device of the user family
// made current for the time of the summary.
class SUMMARY_DEVICE {
 public:
  // Ends in one of three states: the caller's device, a typical device made here, or none when
  // that could not be created. With none, get() returns null and the summary falls back to the
  // rows that need no device.
  explicit SUMMARY_DEVICE(DEV_FAMILY_ENUM user_family) : m_device(DMGR_UTILITY::get_current_device()) {
    if (m_device) {
      ensure_pad_data();
      return;
    }
    if (!DMGR_UTILITY::create_typical_device(user_family)) {
      msg_vdebug_impl(2, "Unable to create typical device for %s.", dstr_get_user_string(user_family));
      return;
    }
    msg_vdebug_impl(2, "Created typical device for %s.", dstr_get_user_string(user_family));
    m_device = DMGR_UTILITY::get_current_device();
    // Set only once the creation has succeeded, since the destructor goes by it.
    m_typical = true;
  }
  ~SUMMARY_DEVICE() {
    // Destroys only what the constructor created. A device that was current before belongs to the
    // caller and must still be there after the summary.
    if (m_typical) DMGR_UTILITY::destroy_device();
  }
  SUMMARY_DEVICE(SUMMARY_DEVICE const&) = delete;
  SUMMARY_DEVICE& operator=(SUMMARY_DEVICE const&) = delete;

  DEV_DEVICE* get() const { return m_device; }
  // A device the caller made current, not one made for the summary.
  bool is_real() const { return m_device && !m_typical; }

 private:
  // Loads the pad data once; later calls find it loaded and do nothing. A device without die
  // information is passed over.
  void ensure_pad_data() {
    DYGR_DIE_INFO* die = m_device->get_die_info();
    if (die && !die->is_loaded(DEV_DIE_INFO_PADS)) die->load(DEV_DIE_INFO_PADS, "");
  }

  DEV_DEVICE* m_device;
  bool m_typical = false;
};

// The block-memory estimate of the run-time loaded library, loaded already or not as
// asked; none when the library or its entry is missing, the loader's reason posted as an
// error when asked. The first load is kept for the life of the process.
std::optional<int> block_memory_estimate(DEV_DEVICE const& device, CDB_ATOM_NETLIST const* netlist,
                                         std::string const& revision_name, bool loaded_only, bool post_missing) {
  cut_default_loader_search_directory();
  // With `loaded_only` a library not yet in the process means no answer, so a call made ahead of
  // the rows does not trigger a load.
  if (!thr_drl_is_loaded(k_estimate_library)) {
    if (loaded_only) return std::nullopt;
    // This load has no unload to match it. The load and unload further down add and drop a second
    // reference, which is how the library stays in the process between calls.
    thr_drl_load(k_estimate_library);
  }
  THR_DRL_HANDLE const handle = thr_drl_load(k_estimate_library);
  THR_DRL_FUNCTION const entry = handle ? thr_drl_find_function(handle, k_estimate_entry) : nullptr;
  // Covers both a library that did not load and one without the entry, since `entry` is null in
  // either case.
  if (!entry) {
    if (post_missing) msg_post_plain_error(thr_drl_get_error());
    thr_drl_unload(handle);
    return std::nullopt;
  }
  int const blocks = reinterpret_cast<MEAB_ESTIMATE>(entry)(device.get_basic_info(), netlist, revision_name);
  thr_drl_unload(handle);
  return blocks;
}

// General PLLs whose feedback clock output is used, counted in parallel.
int plls_with_connected_feedback(std::vector<CDB_ATOM_NODE*> const& atoms) {
  // Atomic because the loop body runs on several threads at once; the total is read after the loop
  // has finished.
  std::atomic<int> count{0};
  tbb::parallel_for_each(atoms.begin(), atoms.end(), [&count](CDB_ATOM_NODE* atom) {
    // The cheap test on the element type comes first, so the look at the output term and its
    // connections is spent on PLLs alone.
    if (atom->get_device_element().number != DEV_ELEMENT_PLL) return;
    CDB_ATOM_OTERM const* feedback = atom->get_output_term_by_type(DB_OPORT_PLL_FBOUTCLK, 0);
    if (feedback && cdb_is_connected(feedback, CDB_TRAVERSE::FLATTEN)) count.fetch_add(1);
  });
  return count.load();
}

// Writes the status text and the time under a key made from the summary's label.
void add_status_row(DETAILS::SUMMARY_PANEL_INFO const& info, CUT_PROCESSING_STATUS status) {
  std::string text;
  // A failure in the flow summary is worded with the summary's label in front. A stage summary
  // takes the general text of the status, as does every status other than failed.
  if (!info.is_stage && status == CUT_PROCESSING_FAILED) {
    text.append(info.stage_label).append(" ").append(RDB_FAILED);
  } else {
    text = cut_processing_status_text(status);
  }
  text.append(" - ").append(gen_get_current_date_and_time());
  std::string key = info.stage_label;
  key.append(" ").append(RDB_STATUS);
  rdb_set_summary_data(info.summary, key, text);
}

void add_version_row(RDB_SUMMARY_TABLE_OBJECT* summary) {
  std::string key = ver_get_brevant_product_name();
  key.append(" Version");
  std::string value = ver_is_beta() ? "(Beta) " : "";
  value.append(ver_get_full_version_for_reports(true));
  rdb_set_summary_data(summary, key, value);
}

void add_top_level_entity_row(RDB_SUMMARY_TABLE_OBJECT* summary, HDB_NAMESPACE const* design_namespace) {
  // The const is cast away because get_rooted_at is not declared const. A namespace without a root
  // instance, or a root without a source component, is an internal error, so callers pass a
  // namespace only when there is one.
  HDB_INSTANCE_NAME const* inst = const_cast<HDB_NAMESPACE*>(design_namespace)->get_rooted_at();
  if (!inst) KINTERNAL_ERROR("inst");
  HDB_SOURCE_COMPONENT const* src_comp = inst->get_source_component();
  if (!src_comp) KINTERNAL_ERROR("src_comp");
  rdb_set_summary_data(summary, RDB_TOP_LEVEL_ENTITY_NAME, src_comp->get_name());
}

// The counts of the netlist a summary's rows and its register row ask.
constexpr unsigned k_asked_counter = 1u << 0;
// Single bits, so that the needs of several rows combine with |. Each bit stands for one task in
// RESOURCE_COUNTS::count_ahead.
constexpr unsigned k_asked_user_pins = 1u << 1;
constexpr unsigned k_asked_ram_bits = 1u << 2;
constexpr unsigned k_asked_memory_blocks = 1u << 3;
constexpr unsigned k_asked_recoverable_dsps = 1u << 4;
constexpr unsigned k_asked_dib_channels = 1u << 5;
constexpr unsigned k_asked_plls_with_feedback = 1u << 6;
constexpr unsigned k_asked_ufm_blocks = 1u << 7;
constexpr unsigned k_asked_registers = 1u << 8;

// What a row of that step asks, on a summary with those flags and with a device or not.
unsigned counts_asked_by(STEP step, STATS const& s, bool has_device) {
  // Must follow what RESOURCE_ROWS_WRITER::write reads for the step. A bit missing here costs time
  // but no correctness, since the count is then made when the row asks for it; a bit too many
  // counts something no row shows.
  switch (step) {
    case STEP::USER_PINS:
      return k_asked_user_pins;
    case STEP::VIRTUAL_PINS:
      // Virtual pins are counted while the atom list is built, so there is nothing left to ask.
      return 0;
    case STEP::MEMORY_BITS:
      return k_asked_ram_bits;
    case STEP::BLOCK_RAMS:
      // Without a device the row is not written, so a count would be wasted.
      return has_device ? k_asked_memory_blocks : 0;
    case STEP::DSP_BLOCKS:
      return k_asked_counter | k_asked_recoverable_dsps;
    case STEP::DIB_CHANNELS:
      return has_device ? k_asked_dib_channels : 0;
    case STEP::PLLS:
      // The feedback outputs matter only in this style of PLL row, see add_plls_row.
      return s.VV_STYLE_PLLS ? k_asked_counter | k_asked_plls_with_feedback : k_asked_counter;
    case STEP::UFMS:
      return k_asked_ufm_blocks;
    case STEP::LOGIC_ELEMENTS:
    case STEP::ELEMENTS:
    case STEP::VV_RX_PMA:
    case STEP::GXB_RXS:
    case STEP::VV_TX_PMA:
    case STEP::HPS_BLOCKS:
    case STEP::GXB_TXS:
      return k_asked_counter;
  }
  return 0;
}

// What the rows of a summary with those flags ask, with the register count of the
// logic rows (written where ALMs are offered).
unsigned counts_asked_by_rows(STATS const& s, bool has_device) {
  // The bits of all applying rows are joined. Rows for user pins (2) and memory bits (4) on a
  // device with ALMs (256 for the registers) give 262.
  unsigned asked = s.ALE ? k_asked_registers : 0;
  for (RESOURCE_ROW const& row : resource_rows())
    if (row.applies(s)) asked |= counts_asked_by(row.step, s, has_device);
  return asked;
}

// The used counts of one netlist the rows read: the atom list with the virtual pins
// (0 when they are not reported) at once, every other count when first asked or
// counted ahead.
class RESOURCE_COUNTS {
 public:
  // The netlist must not be null, because its size is read at once. Atoms and virtual pins are
  // gathered in one pass, and the pass is the only place where the atom list changes, so the
  // counting tasks can later read it side by side.
  explicit RESOURCE_COUNTS(CDB_ATOM_NETLIST* netlist) : m_netlist(netlist) {
    bool const count_vpins = !CUT_RPT_ATOM_STATS::should_virtual_ios_be_ignored_for_all_reporting();
    m_atoms.reserve(netlist->size());
    for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
      if (!(atom != 0)) KINTERNAL_ERROR("atom!=0");
      m_atoms.push_back(atom);
      if (count_vpins && atom->test_bit(CDB_ATOM_BITS_VIRTUAL_IO)) ++m_vpin_count;
    }
  }
  RESOURCE_COUNTS(RESOURCE_COUNTS const&) = delete;
  RESOURCE_COUNTS& operator=(RESOURCE_COUNTS const&) = delete;

  CDB_ATOM_NETLIST* netlist() const { return m_netlist; }
  std::vector<CDB_ATOM_NODE*> const& atoms() const { return m_atoms; }
  int vpin_count() const { return m_vpin_count; }

  CUT_ATOM_COUNTER const& counter() {
    // Neither this flag nor the optional slots below are locked. Two threads must not ask for the
    // same count at once until it has been made.
    if (!m_counted) m_counter.count_used_resources(m_atoms);
    m_counted = true;
    return m_counter;
  }
  // Like its neighbours, counted on the first call and remembered. An optional tells a count of 0
  // from one not made yet, so a result of 0 is not counted again.
  int user_pins() { return once(m_user_pins, [this] { return U::get_user_pins_used(m_netlist); }); }
  int ufm_blocks() { return once(m_ufm_blocks, [this] { return U::get_ufm_blocks_used(m_netlist); }); }
  int ram_bits() {
    return once(m_ram_bits, [this] {
      // The call fills in a heading as well, which is not needed here and is thrown away.
      std::string counted_heading;
      return U::get_ram_bits_used(m_atoms, counted_heading);
    });
  }
  int recoverable_dsps() {
    return once(m_recoverable_dsps, [this] { return U::get_recoverable_dsp_count_by_dense_merging(m_netlist); });
  }
  int dib_channels() {
    return once(m_dib_channels, [this] {
      return static_cast<int>(std::count_if(m_atoms.begin(), m_atoms.end(), [](CDB_ATOM_NODE const* atom) {
        return atom->get_atom_type() == k_dib_channel_atom_type;
      }));
    });
  }
  int plls_with_feedback() {
    return once(m_plls_with_feedback, [this] { return plls_with_connected_feedback(m_atoms); });
  }
  // Counted after the stored locations are read: reading the clustering's brings the
  // registers' kinds in line with their fragments.
  int registers() { return once(m_registers, [this] { return U::get_registers_used(m_atoms); }); }
  // The blocks of target type 1 on the device.
  int memory_blocks(DEV_DEVICE* device) {
    // The answer depends on the device, so it is kept together with the device it was made for and
    // counted anew when another one is passed.
    if (!m_memory_blocks || m_memory_blocks_device != device) {
      int blocks[3] = {0, 0, 0};
      U::get_memory_block_counts(m_netlist, device, &blocks[0], &blocks[1], &blocks[2]);
      m_memory_blocks = blocks[1];
      m_memory_blocks_device = device;
    }
    return *m_memory_blocks;
  }
  // The estimate library's block count for the device and revision; an answer is kept
  // for the next summary, a missing library is asked (and reported) again.
  int block_estimate(DEV_DEVICE const& device, std::string const& revision_name) {
    // Asked again when the device or the revision differs from the kept one, and also when the
    // last attempt gave no answer.
    if (!m_block_estimate || m_block_estimate_device != &device || m_block_estimate_revision != revision_name) {
      m_block_estimate = block_memory_estimate(device, m_netlist, revision_name, false, true);
      m_block_estimate_device = &device;
      m_block_estimate_revision = revision_name;
    }
    // No answer from the library counts as 0 blocks, so the row is still written.
    return m_block_estimate.value_or(0);
  }
  // The estimate the block-RAM row would ask, when no blocks are counted and the library
  // is loaded with its entry: then nothing is posted. Else the row asks it.
  void block_estimate_ahead(DEV_DEVICE* device, std::string const& revision_name) {
    // This call also fills the memory-block count itself, which is why count_ahead has no separate
    // task for it. Any blocks found make the estimate needless.
    if (memory_blocks(device) != 0) return;
    // The arguments ask for no load and no error message. If there is no answer the kept estimate
    // is left as it was, and the row later asks in the ordinary way.
    if (std::optional<int> const blocks = block_memory_estimate(*device, m_netlist, revision_name, true, false)) {
      m_block_estimate = blocks;
      m_block_estimate_device = device;
      m_block_estimate_revision = revision_name;
    }
  }

  // Counts the asked counts side by side, each read only of the netlist (the memory
  // blocks on that device, and the estimate of that revision where they are none).
  void count_ahead(unsigned asked, DEV_DEVICE* device, std::string const& revision_name) {
    // Each task fills slots that no other task here touches, and that is what lets them run
    // without locks. A new task that needs another task's result has to run after the wait.
    tbb::task_group counting;
    // The task gets its own copy of `run`. `revision_name` is captured by reference, which holds
    // because the function does not return before the tasks are done.
    auto ahead = [&](unsigned count, auto run) {
      if (asked & count) counting.run(run);
    };
    ahead(k_asked_counter, [this] { counter(); });
    ahead(k_asked_user_pins, [this] { user_pins(); });
    ahead(k_asked_ram_bits, [this] { ram_bits(); });
    // Goes through block_estimate_ahead so that the block count and the estimate that depends on
    // it are made in order within a single task.
    ahead(k_asked_memory_blocks, [this, device, &revision_name] { block_estimate_ahead(device, revision_name); });
    ahead(k_asked_recoverable_dsps, [this] { recoverable_dsps(); });
    ahead(k_asked_dib_channels, [this] { dib_channels(); });
    ahead(k_asked_plls_with_feedback, [this] { plls_with_feedback(); });
    ahead(k_asked_ufm_blocks, [this] { ufm_blocks(); });
    ahead(k_asked_registers, [this] { registers(); });
    // The slots may be read only after this point. The group must also be waited for before it is
    // destroyed.
    counting.wait();
  }

 private:
  using U = CUT_RPT_UTILITY;
  template <class COUNT>
  static int once(std::optional<int>& slot, COUNT count) {
    // Runs `count` on the first call for a slot only; later calls return the stored number.
    if (!slot) slot = count();
    return *slot;
  }

  CDB_ATOM_NETLIST* m_netlist;
  std::vector<CDB_ATOM_NODE*> m_atoms;
  int m_vpin_count = 0;
  bool m_counted = false;
  CUT_ATOM_COUNTER m_counter;
  std::optional<int> m_user_pins, m_ufm_blocks, m_ram_bits, m_recoverable_dsps, m_dib_channels, m_plls_with_feedback,
      m_registers;
  std::optional<int> m_memory_blocks;
  DEV_DEVICE const* m_memory_blocks_device = nullptr;
  std::optional<int> m_block_estimate;
  DEV_DEVICE const* m_block_estimate_device = nullptr;
  std::string m_block_estimate_revision;
};

// The resource rows of one summary, from the netlist's used counts.
class RESOURCE_ROWS_WRITER {
 public:
  // Keeps references to the flags, the device, the counts and the revision name, so it must not
  // outlive them. It is meant for use within a single expression, as update_summary uses it.
  RESOURCE_ROWS_WRITER(RDB_SUMMARY_TABLE_OBJECT* summary, STATS const& stats, SUMMARY_DEVICE const& device,
                       RESOURCE_COUNTS& counts, DEV_FAMILY_ENUM user_family, DISPLAY display,
                       std::string const& revision_name)
      : m_summary(summary),
        m_stats(stats),
        m_device(device),
        m_counts(counts),
        m_netlist(counts.netlist()),
        m_user_family(user_family),
        m_display(display),
        m_revision_name(revision_name) {}

  void write_resource_rows() {
    for (RESOURCE_ROW const& row : resource_rows())
      if (row.applies(m_stats)) write(row);
  }

 private:
  using U = CUT_RPT_UTILITY;

  CUT_ATOM_COUNTER const& counter() const { return m_counts.counter(); }

  // Writes the gauge and the text row under the same heading. The heading is passed as both old
  // and new name, so a second update finds the gauge of the first. An `available` of 0 shows the
  // count alone.
  void add_usage_row(char const* heading, int used, int available) {
    cut_replace_gauge_summary_element(m_summary, heading, heading, cut_create_gauge_element(heading, available, used));
    rdb_set_summary_data(m_summary, heading, cut_create_usage_text(used, available, false));
  }
  // Leaves the row out when the device offers none of the resource, where add_usage_row would show
  // a bare count.
  void add_usage_row_when_offered(char const* heading, int used, int available) {
    if (available > 0) add_usage_row(heading, used, available);
  }

  int available_of(DEV_ELEMENT_ENUM element) const {
    DEV_ELEMENT_ENUM const channels = named_element("IPFLUXTOP_UXTOP_WRAP");
    // Channel elements are counted by the channels open to the user and not by the number of
    // elements on the device.
    if (element == channels) return U::get_user_hssi_channels_available(channels);
    // One of these blocks stands for four channels, and the division drops a remainder: 16
    // channels give 4 blocks, and 18 give 4 as well.
    if (element == named_element("RK_HSSI_ELANE_MAC_1CH") || element == named_element("RK_HSSI_PCIE_CTL"))
      return U::get_user_hssi_channels_available(channels) / 4;
    return U::get_dev_elements_available(element);
  }

  // A template so that the vector of a row and the constant arrays of the .def can both be passed.
  template <class ELEMENTS>
  int count_of(ELEMENTS const& elements) const {
    int used = 0;
    for (ELEMENT_REF const& ref : elements) used += counter().get_count_of(element_of(ref));
    return used;
  }

  template <class ELEMENTS>
  void add_element_list_row(char const* heading, ELEMENTS const& elements) {
    // Used and available are summed over the same list, so a row made of several element types
    // shows one total for them.
    int available = 0;
    for (ELEMENT_REF const& ref : elements) available += available_of(element_of(ref));
    add_usage_row_when_offered(heading, count_of(elements), available);
  }
  void add_element_row(char const* heading, ELEMENT_REF element) {
    ELEMENT_REF const one[] = {element};
    add_element_list_row(heading, one);
  }

  void write(RESOURCE_ROW const& row) {
    char const* const heading = row.heading;
    switch (row.step) {
      case STEP::LOGIC_ELEMENTS:
        return add_usage_row(heading, U::get_logic_elements_used(counter()), U::get_logic_elements_available());
      case STEP::USER_PINS:
        return add_usage_row(heading, m_counts.user_pins(), U::get_user_pins_available());
      case STEP::VIRTUAL_PINS:
        // The 0 passed as available makes the text a plain count, for there is no limit to set
        // virtual pins against.
        if (DEV_FAMILY_MANAGER::test_trait_of(m_user_family, DEV_FAMILY_TRAIT_HAS_VIRTUAL_PINS) &&
            !CUT_RPT_ATOM_STATS::should_virtual_ios_be_ignored_for_all_reporting())
          add_usage_row(heading, m_counts.vpin_count(), 0);
        return;
      case STEP::MEMORY_BITS:
        return add_memory_bits_row(heading);
      case STEP::BLOCK_RAMS:
        return add_block_rams_row(heading);
      case STEP::DSP_BLOCKS:
        return add_usage_row(heading, dsp_blocks_used(), U::get_dev_elements_available(DEV_ELEMENT_MAC));
      case STEP::ELEMENTS:
        return add_element_list_row(heading, row.elements);
      case STEP::DIB_CHANNELS:
        if (m_device.get())
          add_usage_row(heading, m_counts.dib_channels(), U::get_dev_elements_available(DEV_ELEMENT_DIB_CHANNEL));
        return;
      case STEP::VV_RX_PMA:
        return add_usage_row_when_offered(heading, U::get_vv_rx_pma_used(counter()), U::get_vv_rx_pma_available());
      case STEP::GXB_RXS:
        return add_usage_row(heading, U::get_gxb_rxs_used(counter()), U::get_gxb_rxs_available());
      case STEP::VV_TX_PMA:
        return add_usage_row_when_offered(heading, U::get_vv_tx_pma_used(counter()), U::get_vv_tx_pma_available());
      case STEP::HPS_BLOCKS:
        // The list holds element types whose counts are added up, and the minimum turns the sum
        // into used or not used: a sum of 3 shows as 1.
        return add_usage_row_when_offered(heading, std::min(1, count_of(k_HPS_BLOCKS)),
                                          U::get_element_available(DEV_ELEMENT_HPS_2860));
      case STEP::GXB_TXS:
        return add_usage_row_when_offered(heading, U::get_gxb_txs_used(counter()), U::get_gxb_txs_available());
      case STEP::PLLS:
        return add_plls_row(heading);
      case STEP::UFMS:
        return add_usage_row(heading, m_counts.ufm_blocks(), U::get_ufm_blocks_available());
    }
  }

  // Without a device made current by the caller, the bits are counted before packing:
  // more may be used than a block offers.
  void add_memory_bits_row(char const* heading) {
    int const used = m_counts.ram_bits();
    int const available = U::get_ram_bits_available();
    std::string value = cut_create_usage_text(used, available, false);
    int maximum = available;
    // With 5,000 bits used of 4,000 and no device from the caller, the text becomes "5,000 / 4,000
    // ( 125 % )" followed by the pre-packed mark, and the gauge's maximum rises to 5,000 so that
    // the value stays within it. On a caller's device the maximum stays 4,000.
    if (!m_device.is_real() && used > 0 && 0 < available && available < used) {
      value.append(" ").append(RDB_PRE_PACKED_COUNT);
      maximum = used;
    }
    cut_replace_gauge_summary_element(m_summary, heading, heading, cut_create_gauge_element(heading, maximum, used));
    rdb_set_summary_data(m_summary, heading, value);
  }

  void add_block_rams_row(char const* heading) {
    DEV_DEVICE* const device = m_device.get();
    if (!device) return;
    int used = m_counts.memory_blocks(device);
    // A count of 0 turns to the estimate library, which may load it now and post an error if it is
    // missing. With the untested lines off the row shows the 0.
    if (used == 0 && m_display == DISPLAY::ON) used = m_counts.block_estimate(*device, m_revision_name);
    add_usage_row(heading, used, U::get_dev_elements_available(DEV_ELEMENT_MEDIUM_EAB));
  }

  // The blocks that dense merging could win back are taken off the sum: 10 MACs and 4
  // floating-point MACs with 3 recoverable make 11. Where the device has the DSP_PRIME element its
  // count is added on top.
  int dsp_blocks_used() const {
    int used = counter().get_count_of(DEV_ELEMENT_MAC) + counter().get_count_of(DEV_ELEMENT_FP_MAC) -
               m_counts.recoverable_dsps();
    if (m_stats.DSP_PRIME) used += counter().get_count_of(DEV_ELEMENT_DSP_PRIME);
    return used;
  }

  void add_plls_row(char const* heading) {
    // Outside the VV style, used and available both come from the plain PLL element.
    if (!m_stats.VV_STYLE_PLLS) return add_element_row(heading, ELEMENT_REF{DEV_ELEMENT_PLL, nullptr});
    // The used and the offered PLLs come from two separate lists, so a PLL type added to the .def
    // may belong in both. PLLs with a connected feedback clock are counted on top of the listed
    // elements.
    int const used = count_of(k_COUNTED_PLLS) + m_counts.plls_with_feedback();
    int available = 0;
    for (ELEMENT_REF const& ref : k_OFFERED_PLLS) available += U::get_dev_elements_available(element_of(ref));
    add_usage_row_when_offered(heading, used, available);
  }

  RDB_SUMMARY_TABLE_OBJECT* m_summary;
  STATS const& m_stats;
  SUMMARY_DEVICE const& m_device;
  RESOURCE_COUNTS& m_counts;
  CDB_ATOM_NETLIST* m_netlist;
  DEV_FAMILY_ENUM m_user_family;
  DISPLAY m_display;
  std::string const& m_revision_name;
};

// The figures of the ALMs row (when the placer or the clustering stored locations) and
// of the register row.
struct LOGIC_FIGURES {
  // While false, `figures` and `alm_capacity` hold their defaults and must not be reported.
  // `registers` is filled in either way.
  bool has_locations = false;
  CUT_RPT_LOGIC_UTILIZATION figures;
  int alm_capacity = 0;
  bool keep_existing_row = true;
  int registers = 0;
};

// What the ALE count read of the clustering, when it was made from the clustering's
// locations: those locations, the atoms it listed, and the post-greedy count of those
// atoms when it was counted beside it.
struct CLUSTERING_READ {
  // Pointers to things owned elsewhere, in practice the local variables of update_summaries. The
  // other two are read only when this one is set.
  CUT_RPT_ATOM_LOCATIONS const* locations = nullptr;
  std::vector<CDB_ATOM_NODE*> const* lcells = nullptr;
  int const* post_greedy_count = nullptr;
};

// The virtual pins are counted as the atom statistics count them.
LOGIC_FIGURES count_logic(CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist, RESOURCE_COUNTS& counts,
                          CUT_RPT_ALE_COUNT const* ale_count, CLUSTERING_READ const& clustering) {
  // Needed even when an ALE count is passed in, so the check stands before anything else.
  if (!facade) KINTERNAL_ERROR("facade_for_alm_reporting");
  LOGIC_FIGURES logic;
  bool const placer = CUT_RPT_ATOM_LOCATIONS::did_placer_store_block_locations();
  bool const clustered = CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations();
  logic.has_locations = placer || clustered;
  if (logic.has_locations) {
    // The placer wins when both have stored locations, the same preference as in
    // read_stored_locations. The count and the way it is charged must come from the same source.
    bool const from_cluster = !placer;
    msg_vdebug_impl(2, "%s", "Creating a Logic report with the following characteristics:");
    msg_vdebug_impl(2, "\tData from cluster: %d, Data faked: %d, Data from placer: %d", from_cluster, 0, placer);
    CUT_RPT_ALE_UTIL::ALE_ARCH_INFO const arch = CUT_RPT_ALE_UTIL(true).get_ale_size(true);
    // A copy, because the statistics call below takes a pointer to a count that is not const,
    // while the caller's count is shared between two summaries. Without a shared count the
    // locations are read again here.
    CUT_RPT_ALE_COUNT count = ale_count ? *ale_count : DETAILS::get_ale_count(netlist, facade);
    using LAB_CHARGE = CUT_RPT_WHITESPACE::LAB_CHARGE;
    CUT_RPT_WHITESPACE::NETLIST_READING reading;
    reading.atoms = &counts.atoms();
    reading.virtual_io_count = counts.vpin_count();
    reading.clustered_locations = clustering.locations;
    if (clustering.locations) {
      reading.clustered_lcells = clustering.lcells;
      reading.post_greedy_count = clustering.post_greedy_count;
    }
    CUT_ALE_UTILIZATION_STATISTICS statistics;
    cut_rpt_whitespace_tracker.get_logic_utilization_stats(
        statistics, netlist, reading, &count,
        from_cluster ? LAB_CHARGE::WHOLE_WHEN_HARD_TO_CLUSTER : LAB_CHARGE::BY_HALVES_NEEDED, false);
    logic.figures.collect_counts(count, statistics);
    // For example, 400 LABs with 10 ALEs each give a capacity of 4,000.
    logic.alm_capacity = CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_LAB) * arch.ales_per_lab;
    // With locations from the placer alone, a utilization row already in the table is kept. Once
    // the clustering has stored locations it is overwritten.
    logic.keep_existing_row = !clustered;
  }
  // Comes after the use of the locations above for the reason given at RESOURCE_COUNTS::registers,
  // so the two steps must not change places.
  logic.registers = counts.registers();
  return logic;
}

// While update_summaries writes the stage and the flow summary of one netlist, the
// second takes the counts and the logic figures of the first: nothing they are counted
// from changes between the two. What the shared ALE count read of the clustering, when
// given, is handed to the logic figures.
class SHARED_SUMMARY_COUNTS {
 public:
  // Registers itself as the current object. One at a time may exist: a second would take the place
  // of the first, and its end would clear the pointer for both.
  explicit SHARED_SUMMARY_COUNTS(CDB_ATOM_NETLIST* netlist) : m_netlist(netlist) { s_current = this; }
  ~SHARED_SUMMARY_COUNTS() { s_current = nullptr; }
  SHARED_SUMMARY_COUNTS(SHARED_SUMMARY_COUNTS const&) = delete;
  SHARED_SUMMARY_COUNTS& operator=(SHARED_SUMMARY_COUNTS const&) = delete;

  RESOURCE_COUNTS& counts() { return resource_counts(m_netlist, m_counts); }
  void share_clustering(CLUSTERING_READ const& clustering) { m_clustering = clustering; }

  // The shared counts of the netlist, else the summary's own.
  static RESOURCE_COUNTS& resource_counts(CDB_ATOM_NETLIST* netlist, std::optional<RESOURCE_COUNTS>& own) {
    // Sharing applies only to the very netlist the object was made for. For any other the counts
    // go into the caller's `own`, which must live as long as the returned reference is used.
    SHARED_SUMMARY_COUNTS* const shared = of_netlist(netlist);
    std::optional<RESOURCE_COUNTS>& counts = shared ? shared->m_counts : own;
    // The list is built on the first request. That first request must not come from two threads at
    // once.
    if (!counts) counts.emplace(netlist);
    return *counts;
  }

  static LOGIC_FIGURES const& logic_figures(CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist,
                                            RESOURCE_COUNTS& counts, CUT_RPT_ALE_COUNT const* ale_count,
                                            LOGIC_FIGURES& own) {
    SHARED_SUMMARY_COUNTS* const shared = of_netlist(netlist);
    // The second summary ends here, and the ALE count it brings along is not looked at.
    if (shared && shared->m_logic_counted) return shared->m_logic;
    LOGIC_FIGURES& figures = shared ? shared->m_logic : own;
    figures = count_logic(facade, netlist, counts, ale_count, shared ? shared->m_clustering : CLUSTERING_READ{});
    // Set after the counting is complete, so the figures count as shared only once they are whole.
    if (shared) shared->m_logic_counted = true;
    return figures;
  }

 private:
  static SHARED_SUMMARY_COUNTS* of_netlist(CDB_ATOM_NETLIST const* netlist) {
    return s_current && s_current->m_netlist == netlist ? s_current : nullptr;
  }

  static inline SHARED_SUMMARY_COUNTS* s_current = nullptr;
  CDB_ATOM_NETLIST* m_netlist;
  CLUSTERING_READ m_clustering;
  std::optional<RESOURCE_COUNTS> m_counts;
  bool m_logic_counted = false;
  LOGIC_FIGURES m_logic;
};

// Writes the utilization row only when locations were stored, but the register row in every case.
void add_logic_and_register_rows(DETAILS::SUMMARY_PANEL_INFO const& info, CUT_SUMMARY_TYPE summary_type,
                                 CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist,
                                 RESOURCE_COUNTS& counts, CUT_PROCESSING_STATUS status,
                                 CUT_RPT_REPORT_MODE mode, CUT_RPT_ALE_COUNT const* ale_count, bool vlrg_family) {
  LOGIC_FIGURES own;
  LOGIC_FIGURES const& logic =
      SHARED_SUMMARY_COUNTS::logic_figures(facade, netlist, counts, ale_count, own);
  if (logic.has_locations) {
    DETAILS::create_logic_utilization_text(info.summary, logic.figures, logic.alm_capacity,
                                           status == CUT_PROCESSING_FAILED, logic.keep_existing_row, mode);
    // Tied to this one kind, so the flow summary written right after it does not get the
    // virtual-pin rows.
    if (summary_type == CUT_SUMMARY_FIT)
      append_warnings_when_virtual_pin_count_is_large(info.summary, counts.vpin_count(), logic.alm_capacity);
  }
  char const* const key = vlrg_family ? RDB_TOTAL_DEDICATED_LOGIC_REGISTERS : RDB_TOTAL_REGISTERS;
  rdb_set_summary_data(info.summary, key, std::to_string(logic.registers));
}

}  // namespace

// Lists the labels of the set flags, separated by single spaces. A flag whose label is null in the
// .def is left out.
std::string CUT_RPT_SUMMARY_PANEL_DETAILS::CUT_RPT_SUMMARY_RPT_STATS::to_string() const {
  std::string text;
  auto add = [&text](bool set, char const* label) {
    if (!set || !label) return;
    if (!text.empty()) text += ' ';
    text += label;
  };
#define CUT_SUMMARY_STAT_ROW(NAME, label) add(NAME, label);
#include "cut_rpt_summary_kinds.def"
  return text;
}

// Returns the panel of that name in the folder or creates it. A panel found is handed back with
// its rows as they are, so rows that an update does not write keep their former text.
CUT_RPT_SUMMARY_PANEL_DETAILS::SUMMARY_PANEL_INFO CUT_RPT_SUMMARY_PANEL_DETAILS::make_or_find_summary_report_panel(
    RDB_FOLDER_OBJECT& folder, CUT_SUMMARY_TYPE type) {
  SUMMARY_KIND const& kind = kind_of(type);
  SUMMARY_PANEL_INFO info;
  info.stage_label = kind.label;
  info.panel_name = cut_summary_panel_name(type);
  info.is_stage = type != CUT_SUMMARY_FLOW;
  info.summary = rdb_find_summary_by_name(info.panel_name, folder);
  msg_vdebug_impl(2, "%s", cut_summary_type_debug_line(type).c_str());
  if (info.summary) {
    msg_vdebug_impl(2, "Found (%s) panel.", info.panel_name.c_str());
    return info;
  }
  info.summary = rdb_create_summary_object(info.panel_name);
  msg_vdebug_impl(2, "Couldn't find %s, so creating (%s) panel.", info.panel_name.c_str(), info.panel_name.c_str());
  // Once added, the panel is found by name on the next call and is not created again.
  folder.add_object(info.summary);
  return info;
}

CUT_RPT_SUMMARY_PANEL_DETAILS::CUT_RPT_SUMMARY_RPT_STATS CUT_RPT_SUMMARY_PANEL_DETAILS::get_stats_to_report(
    DEV_DEVICE const* device, CUT_SUMMARY_TYPE type, DEV_FAMILY_ENUM base_family) {
  STATS s;
  // Set before the device is looked at, so the pin rows do not depend on there being one. Without
  // a device or its basic information this is the only flag set here.
  s.PINS = true;
  DEV_BASIC_INFO const* info = device ? device->get_basic_info() : nullptr;
  if (!info) return s;
  set_flags_of_every_family(s, *info);
  set_flags_of_base_family(s, *info, base_family);
  s.GXB_RXS = has_element(*info, DEV_ELEMENT_GXB_RECEIVER);
  s.GXB_TXS = has_element(*info, DEV_ELEMENT_GXB_TRANSMITTER);
  s.DLLS = has_element(*info, DEV_ELEMENT_DLL);
  s.UFMS = has_element(*info, DEV_ELEMENT_UFM);
  s.KEICA_CORE = has_element(*info, named_element("KEICA_CORE"));
  // Has to come last: it drops what the lines above have set and keeps three flags that the family
  // rules must have had the chance to set.
  if (has_no_resource_rows(type)) keep_only_transceiver_style_flags(s);
  return s;
}

namespace {
// The locations the ALE count is made from: the placer's, else the clustering's; none
// without either.
std::unique_ptr<CUT_RPT_ATOM_LOCATIONS> read_stored_locations(CDB_ATOM_NETLIST* netlist) {
  auto locations = std::make_unique<CUT_RPT_ATOM_LOCATIONS>(netlist);
  // The placer's locations come first because both sources may be present at once. The order must
  // agree with count_logic and update_summaries, which work out the source again by the same
  // tests.
  if (CUT_RPT_ATOM_LOCATIONS::did_placer_store_block_locations())
    locations->get_locations_from_placed_netlist();
  else if (CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations())
    locations->get_locations_from_clustered_netlist();
  else
    return nullptr;
  return locations;
}

CUT_RPT_ALE_COUNT ale_count_from(CDB_ATOM_NETLIST* netlist, CUT_RPT_ATOM_LOCATIONS const* locations,
                                 CMP_FACADE* facade) {
  CUT_RPT_ALE_COUNT count;
  // Without locations the count stays as constructed; that is an ordinary result and not an error.
  if (locations)
    count.update_ale_counts_from_placement(netlist, locations, facade->get_base_family(),
                                           facade->get_design_namespace());
  return count;
}
}  // namespace

CUT_RPT_ALE_COUNT CUT_RPT_SUMMARY_PANEL_DETAILS::get_ale_count(CDB_ATOM_NETLIST* netlist, CMP_FACADE* facade) {
  // The locations are a temporary that lives until the call has returned, so nothing they own may
  // be used from the result.
  return ale_count_from(netlist, read_stored_locations(netlist).get(), facade);
}

void CUT_RPT_SUMMARY_PANEL_DETAILS::create_logic_utilization_text(RDB_SUMMARY_TABLE_OBJECT* summary,
                                                                   CUT_RPT_LOGIC_UTILIZATION const& figures,
                                                                   int alm_capacity, bool stage_failed,
                                                                   bool keep_existing_row, CUT_RPT_REPORT_MODE mode) {
  int used = mode == CUT_RPT_REPORT_MODE_ALMS_USED ? figures.m_alms_used : figures.m_alms_needed;
  // A stage that did not fail is not shown above its capacity: 4,200 of 4,000 becomes "4,000 /
  // 4,000 ( 100 % )". A failed stage keeps the real figure, "4,200 / 4,000 ( 105 % )".
  if (!stage_failed && alm_capacity >= 1) used = std::min(used, alm_capacity);
  // A capacity of 0 is passed on as `percent_only`, which gives the not-applicable text in place
  // of a bare count.
  std::string const text = cut_create_usage_text(used, alm_capacity, alm_capacity == 0);
  if (!(summary != 0)) KINTERNAL_ERROR("summary != 0");
  // A table has the utilization under one of two keys. A row under the first is replaced by one
  // under the second, unless the existing row is to be kept; with neither present the row is added
  // whatever `keep_existing_row` says.
  if (RDB_TABLE_OBJECT::find_row(summary, RDB_TOTAL_LOGIC_USAGE)) {
    if (!keep_existing_row)
      rdb_replace_summary_data(summary, RDB_TOTAL_LOGIC_USAGE, RDB_LOGIC_UTILIZATION_IN_ALMS, text);
  } else if (RDB_TABLE_OBJECT::find_row(summary, RDB_LOGIC_UTILIZATION_IN_ALMS)) {
    if (!keep_existing_row) rdb_set_summary_data(summary, RDB_LOGIC_UTILIZATION_IN_ALMS, text);
  } else {
    rdb_set_summary_data(summary, RDB_LOGIC_UTILIZATION_IN_ALMS, text);
  }
}

namespace {
// Takes over the message and deletes it once it is posted.
void post_warning(MSG_POST* message) { std::unique_ptr<MSG_POST>(message)->post(); }

// A device whose family the summary has no rules for gets the rows every family has.
void warn_of_missing_device_rules(DETAILS::SUMMARY_PANEL_INFO const& info, DEV_DEVICE const* device,
                                  DEV_FAMILY_ENUM base_family) {
  // Without a device there are no family-dependent rows to miss, so nothing is posted.
  if (!device || !device->get_basic_info() || has_family_rules(base_family)) return;
  char const* const family =
      DEV_FAMILY_MANAGER::is_valid_family(base_family) ? DEV_FAMILY_MANAGER::get_name(base_family) : "none";
  post_warning(MSG_CUT::W::CUT_SUMMARY_WITHOUT_FAMILY_RULES(info.panel_name, family));
}
}  // namespace

// Writes one panel from top to bottom. The identifying rows come first and are written for every
// status; the part, logic and resource rows follow as far as the status and the netlist allow.
void CUT_RPT_SUMMARY_PANEL_DETAILS::update_summary(
    RDB_FOLDER_OBJECT& folder, CUT_SUMMARY_TYPE summary_type, DEV_FAMILY_ENUM base_family,
    DEV_FAMILY_ENUM user_family, DEV_PART_ENUM part, std::string const& revision_name,
    HDB_NAMESPACE const* design_namespace, DISPLAY_UNTESTED_LINES display_untested,
    CMP_FACADE* facade_for_alm_reporting, CDB_ATOM_NETLIST* netlist, CUT_PROCESSING_STATUS status,
    CUT_RPT_REPORT_MODE mode, CUT_RPT_ALE_COUNT* ale_count) {
  SUMMARY_PROFILE_SCOPE const profile;
  // The untested lines include the logic figures, which can't be counted without a facade.
  if (!(display_untested == DISPLAY_UNTESTED_LINES::OFF || facade_for_alm_reporting != nullptr))
    KINTERNAL_ERROR("display_untested == DISPLAY_UNTESTED_LINES::OFF || facade_for_alm_reporting != nullptr");
  SUMMARY_PANEL_INFO const info = make_or_find_summary_report_panel(folder, summary_type);
  // Made before the flags are read and kept to the end of the function, because the rows still ask
  // for available counts while they are written.
  SUMMARY_DEVICE const device(user_family);
  STATS const stats = get_stats_to_report(device.get(), summary_type, base_family);

  add_status_row(info, status);
  add_version_row(info.summary);
  rdb_set_summary_data(info.summary, RDB_REVISION_NAME, revision_name);
  if (design_namespace) add_top_level_entity_row(info.summary, design_namespace);
  rdb_set_summary_data(info.summary, RDB_FAMILY, dstr_get_user_string(user_family));
  // A stage in progress gets no further than the status, version, revision, entity and family
  // rows. Resource rows from an earlier update stay as they were.
  if (status == CUT_PROCESSING_IN_PROGRESS) return;

  msg_vdebug_impl(2, "Updating fields on (%s) panel", info.summary->get_name().c_str());
  warn_of_missing_device_rules(info, device.get(), base_family);
  if (DEV_PART_MANAGER::is_valid_part(part))
    CUT_RPT_UTILITY::set_summary_panel_timing_power_device_status(info.summary, part, user_family, summary_type);
  else
    post_warning(MSG_CUT::W::CUT_SUMMARY_WITHOUT_PART(info.panel_name));
  // A missing netlist is allowed and leaves the panel without any usage rows.
  if (!netlist) return;

  // Stays empty when shared counts exist. Declared outside the call because `counts` may refer to
  // its content until the end of the function.
  std::optional<RESOURCE_COUNTS> own_counts;
  RESOURCE_COUNTS& counts = SHARED_SUMMARY_COUNTS::resource_counts(netlist, own_counts);
  bool const vlrg_family = VLRG::is_core_or_periphery_vlrg_support_family(user_family);
  if (display_untested == DISPLAY_UNTESTED_LINES::ON && stats.ALE)
    add_logic_and_register_rows(info, summary_type, facade_for_alm_reporting, netlist, counts, status,
                                mode, ale_count, vlrg_family);
  RESOURCE_ROWS_WRITER(info.summary, stats, device, counts, user_family, display_untested, revision_name)
      .write_resource_rows();
}

// The form for callers with a facade, from which it takes family, part, revision and namespace. It
// turns the untested lines on, and for these the facade is required.
void CUT_RPT_UTILITY::update_summary(RDB_FOLDER_OBJECT& folder, CUT_SUMMARY_TYPE summary_type, CMP_FACADE* facade,
                                     CDB_ATOM_NETLIST* netlist, CUT_PROCESSING_STATUS status,
                                     CUT_RPT_REPORT_MODE mode, CUT_RPT_ALE_COUNT* ale_count) {
  if (!(facade != nullptr)) KINTERNAL_ERROR("facade != nullptr");
  CUT_RPT_SUMMARY_PANEL_DETAILS::update_summary(
      folder, summary_type, facade->get_base_family(), facade->get_user_family(), facade->get_part(),
      facade->get_revision(), facade->get_design_namespace(), DISPLAY::ON, facade, netlist, status, mode, ale_count);
}

namespace {
// What both summaries of a stage will count on the current device, to be counted ahead:
// the flow summary's rows, which are the stage summary's or more. None without a current
// device (the summaries make one of their own) or while the stage is in progress (its
// summaries count nothing). The device's pad data is loaded first, as the summaries'
// device loads it.
unsigned counts_asked_of_both(CMP_FACADE const& facade, CUT_PROCESSING_STATUS status, DEV_DEVICE*& device) {
  // Handed out through the parameter even when 0 is returned, and it may then be null. The caller
  // uses it only when something is asked.
  device = DMGR_UTILITY::get_current_device();
  if (!device || status == CUT_PROCESSING_IN_PROGRESS) return 0;
  // A current device exists at this point, so the object just loads the pad data and destroys
  // nothing at its end.
  SUMMARY_DEVICE const loaded(facade.get_user_family());
  return counts_asked_by_rows(DETAILS::get_stats_to_report(device, CUT_SUMMARY_FLOW, facade.get_base_family()), true);
}
}  // namespace

// Writes the summary of a stage and then the flow summary, both from one set of counts. The work
// has to run in this order: read the stored locations, count the ALEs and the asked figures, hand
// on what was read of the clustering, write the two panels.
void CUT_RPT_UTILITY::update_summaries(RDB_FOLDER_OBJECT& flow_folder, RDB_FOLDER_OBJECT& stage_folder,
                                       CUT_SUMMARY_TYPE summary_type, CUT_PROCESSING_STATUS status,
                                       CUT_RPT_REPORT_MODE mode, bool compute_ale_count) {
  // The flow summary is written in any case as the second of the two, so it can't be the stage's
  // own.
  if (!(summary_type != CUT_SUMMARY_FLOW)) KINTERNAL_ERROR("summary_type != CUT_SUMMARY_FLOW");
  SHARED_SUMMARY_COUNTS counts_of_both(m_atom_netlist);
  CUT_RPT_ALE_COUNT count;
  // Stays null when no ALE count is asked. The first summary that needs one then makes it, and the
  // second reuses the figures.
  CUT_RPT_ALE_COUNT* shared = nullptr;
  std::unique_ptr<CUT_RPT_ATOM_LOCATIONS> locations;
  if (compute_ale_count) {
    // The summaries' atom list is made while the locations are read.
    auto read_locations = [&] { locations = read_stored_locations(m_atom_netlist); };
    // Both halves are finished when this returns. That matters further down, where two tasks ask
    // for the shared counts at once: the list exists by then, so neither has to build it.
    if (m_atom_netlist)
      tbb::parallel_invoke([&] { counts_of_both.counts(); }, read_locations);
    else
      read_locations();
    shared = &count;
  }
  DEV_DEVICE* device = nullptr;
  unsigned const asked = m_atom_netlist ? counts_asked_of_both(*m_facade, status, device) : 0;
  // read_stored_locations takes the placer's locations whenever there are any, so locations
  // without the placer's can only be the clustering's.
  bool const from_clustering = locations && !CUT_RPT_ATOM_LOCATIONS::did_placer_store_block_locations();
  std::vector<CDB_ATOM_NODE*> lcells;
  int post_greedy = 0;
  // Kept apart from the number because 0 is a possible count; the pointer handed on later is null
  // when this is false.
  bool post_greedy_counted = false;
  // The logic rows' post-greedy count reads the clustering's locations and the atoms the
  // ALE count lists: it is counted beside the ALE count.
  CUT_RPT_ALE_COUNT::COUNTED_ATOMS_READER count_post_greedy;
  // The registers are asked just where ALMs are offered, which is also where the logic rows are
  // written. Otherwise the function object stays empty and no such count is made.
  if (from_clustering && (asked & k_asked_registers))
    count_post_greedy = [&](std::vector<CDB_ATOM_NODE*> const& counted) {
      CUT_RPT_WHITESPACE::NETLIST_READING reading;
      reading.atoms = &counts_of_both.counts().atoms();
      reading.clustered_locations = locations.get();
      reading.clustered_lcells = &counted;
      post_greedy_counted = cut_rpt_whitespace_tracker.count_post_greedy_ahead(m_atom_netlist, reading, post_greedy);
    };
  // The count reads the summaries' atom list and hands on the atoms it counted; the
  // rows' counts are counted beside it, with the parameter store readied for its family
  // first, as the count readies it.
  auto count_ales = [&] {
    // Without stored locations the count keeps its initial state and `lcells` stays empty.
    if (locations)
      count.update_ale_counts_from_placement(m_atom_netlist, locations.get(), m_facade->get_base_family(),
                                             m_facade->get_design_namespace(), &lcells,
                                             &counts_of_both.counts().atoms(), count_post_greedy);
  };
  if (asked) {
    if (locations) cga_init_for(m_facade->get_base_family());
    // The left task fills `count`, `lcells` and the post-greedy figures, the right one the slots
    // of the shared counts. None of these may be read until both have returned.
    tbb::parallel_invoke(count_ales,
                         [&] { counts_of_both.counts().count_ahead(asked, device, m_facade->get_revision()); });
  } else {
    // Reached without a current device, without a netlist or while the stage is in progress. The
    // ALEs are still counted if locations were read.
    count_ales();
  }
  // Comes after the counting, when the list and the post-greedy count have their final values, and
  // before the first summary, which uses them up for both. The pointers lead to local variables,
  // which live until the two summaries are written.
  if (from_clustering)
    counts_of_both.share_clustering({locations.get(), &lcells, post_greedy_counted ? &post_greedy : nullptr});
  // The stage summary goes first and makes whatever was not counted ahead; the flow summary then
  // finds it in the shared counts.
  update_summary(stage_folder, summary_type, m_facade, m_atom_netlist, status, mode, shared);
  update_summary(flow_folder, CUT_SUMMARY_FLOW, m_facade, m_atom_netlist, status, mode, shared);
}
