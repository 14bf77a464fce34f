#include "cut_rpt_summary_panel.h"

#include <cstdlib>
#include <memory>

#include "brevant_fmt_sys.h"
#include "cut_rpt_atom_stats_sys.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr int k_large_vpin_count = 1000;
char const k_vpin_warning[] = "A large number of ALMs contain virtual pins and count towards logic utilization";
char const k_gauge_set_name[] = "Testing Gauges";

struct SUMMARY_KIND {
  CUT_SUMMARY_TYPE type;
  char const* name;
  char const* label;
  bool named_by_label;
};

constexpr SUMMARY_KIND k_summary_kinds[] = {
#define CUT_SUMMARY_TYPE_ROW(value, NAME, label, named_by_label) \
  {CUT_SUMMARY_##NAME, #NAME, label, named_by_label},
#include "cut_rpt_summary_kinds.def"
};

SUMMARY_KIND const& kind_of(CUT_SUMMARY_TYPE type) {
  for (SUMMARY_KIND const& kind : k_summary_kinds)
    if (kind.type == type) return kind;
  KINTERNAL_ERROR("unsupported type");
}

void empty_row_if_present(RDB_SUMMARY_TABLE_OBJECT* summary, char const* key) {
  if (RDB_TABLE_OBJECT::find_row(summary, key)) rdb_set_summary_data(summary, key, "");
}

// The slot holding a gauge of either name, else -1; `first_empty` gets the first empty
// slot before it (-1 for none).
int find_gauge(RDB_GAUGES_OBJECT const& gauges, std::string const& old_name, std::string const& new_name,
               int& first_empty) {
  first_empty = -1;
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

void copy_gauge_numbers(RDB_GAUGES_DATA_ELEMENT const& from, RDB_GAUGES_DATA_ELEMENT& to) {
  to.set_first_flag(from.get_first_flag());
  to.set_minimum(from.get_minimum());
  to.set_maximum(from.get_maximum());
  to.set_value(from.get_value());
  to.set_second_flag(from.get_second_flag());
}
}  // namespace

std::string cut_summary_stage_label(CUT_SUMMARY_TYPE type) { return kind_of(type).label; }

std::string cut_summary_panel_name(CUT_SUMMARY_TYPE type) {
  SUMMARY_KIND const& kind = kind_of(type);
  return kind.named_by_label ? fmt::format("{} Summary", kind.label) : std::string("Summary");
}

std::string cut_summary_type_debug_line(CUT_SUMMARY_TYPE type) {
  return fmt::format("Summary Type is SUMMARY_{}", kind_of(type).name);
}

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
  std::string const digits = std::to_string(std::llabs(static_cast<long long>(number)));
  std::string text = number < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string cut_create_usage_text(int used, int available, bool percent_only) {
  if (available == 0) return percent_only ? std::string(RDB_NOT_APPLICABLE) : cut_add_commas_to_number(used);
  double const percent = static_cast<double>(used) / available * 100.0;
  int const rounded = static_cast<int>(percent + 0.5);
  bool const small = used != 0 && percent < 1.0;
  if (percent_only) return small ? std::string("< 1 %") : fmt::format("{} %", rounded);
  std::string const numbers = fmt::format("{} / {}", cut_add_commas_to_number(used), cut_add_commas_to_number(available));
  return small ? fmt::format("{} ( < 1 % )", numbers) : fmt::format("{} ( {} % )", numbers, rounded);
}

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
  empty_row_if_present(summary, RDB_LOGIC_UTILIZATION_WARNING);
  empty_row_if_present(summary, RDB_NUM_ALMS_CONTAINING_VPINS);
}

void cut_replace_gauge_summary_element(RDB_SUMMARY_TABLE_OBJECT* summary, std::string const& old_name,
                                       std::string const& new_name, RDB_GAUGES_DATA_ELEMENT* element) {
  std::unique_ptr<RDB_GAUGES_DATA_ELEMENT> owned(element);
  if (!summary->get_gauges()) summary->set_gauges(new RDB_GAUGES_OBJECT(k_gauge_set_name, RDB_MAX_GAUGES));
  RDB_GAUGES_OBJECT& gauges = *summary->get_gauges();
  int first_empty = -1;
  int const slot = find_gauge(gauges, old_name, new_name, first_empty);
  if (slot >= 0) {
    RDB_GAUGES_DATA_ELEMENT& stored = *gauges.get_data_at(slot);
    if (owned->get_maximum() > stored.get_maximum() || owned->get_value() != stored.get_value())
      copy_gauge_numbers(*owned, stored);
    stored.set_name(new_name);
  } else if (first_empty >= 0) {
    gauges.set_data_at(first_empty, owned.release());
  }
}

RDB_GAUGES_DATA_ELEMENT* cut_create_gauge_element(std::string const& name, int maximum, int value) {
  return new RDB_GAUGES_DATA_ELEMENT(name, false, 0, maximum, value, false);
}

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
    if (DEV_FAMILY_MANAGER::test_trait_of(user_family, DEV_FAMILY_TRAIT_REQUIRES_POWER_MODEL_STATUS))
      KINTERNAL_ERROR("power_status != DEV_POWER_MODEL_STATUS_INVALID");
    msg_vdebug_impl(2, "%s", "This part does not have a power model status enum. Assuming preliminary.");
    power_status = DEV_POWER_MODEL_STATUS_PRELIMINARY;
  }
  char const* const device_status = DEV_PART_MANAGER::get_device_model_status_of(part_enum);
  if (summary_type == CUT_SUMMARY_GENERATE_PEV_FILE || summary_type == CUT_SUMMARY_TRQ) return;
  rdb_set_summary_data(summary, RDB_TIMING_MODELS, timing_status);
  rdb_set_summary_data(summary, RDB_POWER_MODELS, dstr_get_user_string(power_status));
  rdb_set_summary_data(summary, RDB_DEVICE_STATUS, device_status);
}
