/*
 * Determines the nominal core voltage and the junction temperature range of a compilation, checks
 * them against the part and exchanges them with the chip entry. The values come either from the
 * user's settings, with the part's defaults filling gaps, or from a chip entry written earlier.
 * Both ways end in store, which sets the three members together, in millivolts and degrees
 * Celsius. Writing to the chip entry uses whatever the members hold, so one of the reads must have
 * succeeded first. The migration device lookup stands apart and leaves these members alone.
 */
#include "cut_operating_conditions_sys.h"

#include <string>
#include <vector>

#include "cdb/cdb_chip_db_entry.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_msgs.h"
#include "cut_voltage_util_sys.h"
#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_operating_conditions.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_namespace.h"
#include "khd/khd_db_entries.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

CFG_READ_ONCE_SWITCH const l_allow_temperature_derating("cut_allow_temperature_derating", true);

// A device for the part while the work runs, when none is current.
class SCOPED_DEVICE {
 public:
  // The test runs before creation, so m_created records whether this object made the device. A
  // device that was already current is neither replaced nor destroyed.
  explicit SCOPED_DEVICE(DEV_PART_ENUM part) : m_created(!DMGR_UTILITY::get_current_device()) {
    if (m_created) DMGR_UTILITY::create_device(part);
  }
  ~SCOPED_DEVICE() {
    if (m_created) DMGR_UTILITY::destroy_device();
  }
  // A copy would destroy the same device a second time.
  SCOPED_DEVICE(SCOPED_DEVICE const&) = delete;
  SCOPED_DEVICE& operator=(SCOPED_DEVICE const&) = delete;

 private:
  bool m_created;
};

// One setting as read: whether it was set, and its text.
struct SETTING {
  // Kept apart from the text, so that a setting present with an empty text still counts as set.
  bool set = false;
  std::string text;
};

SETTING read_setting(HDB_SECTION const* section, ACF_VARIABLE_TYPE_ENUM variable) {
  SETTING setting;
  if (auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_STRING>::get_single_option(section, variable, true)) {
    setting.set = true;
    setting.text = option->get_value_text();
  }
  return setting;
}

void post(MSG_POST* msg) { msg_post(msg, nullptr); }

// "-40, 100 C": each temperature followed by ", ", the last separator cut.
std::string temperature_list_text(std::vector<int> const& temperatures) {
  std::string text;
  for (int celsius : temperatures) text += DEV_OPERATING_CONDITIONS::temperature_int_to_str(celsius) + ", ";
  // An empty list leaves the text empty, and without the test the subtraction would wrap around.
  // The result is then just " C".
  if (text.size() >= 2) text.resize(text.size() - 2);
  return text + " C";
}

// The family trait decides who is asked: the part itself, or the list of valid core supply
// voltages, where a choice means more than one entry. The second query takes no part, and the
// caller makes sure beforehand that a device is current.
bool core_voltage_selectable(DEV_PART_ENUM part, DEV_FAMILY_ENUM family) {
  if (DEV_FAMILY_MANAGER::test_trait_of(family, DEV_FAMILY_TRAIT_CORE_VOLTAGE_SELECTABLE_BY_PART))
    return DEV_OPERATING_CONDITIONS::has_selectable_core_voltage(part);
  return CUT_VOLTAGE_UTIL::get_valid_voltages_of_power_supply(DEV_POWER_SUPPLY_VCC_CORE).size() > 1;
}

// One bound of the range: the user's, else the part's default (announced when the part
// offers a choice).
struct BOUND {
  SETTING setting;
  int celsius;
  std::string shown;
};

BOUND read_bound(SETTING const& setting, int default_celsius, bool announce, char const* what) {
  // A user's bound is shown exactly as it was written, while a default is formatted from its
  // number. Only a default is announced here; a user's value is confirmed later, once the whole
  // range has passed.
  if (setting.set)
    return {setting, DEV_OPERATING_CONDITIONS::temperature_str_to_int(setting.text), setting.text};
  std::string shown = DEV_OPERATING_CONDITIONS::temperature_int_to_str(default_celsius);
  if (announce) post(MSG_CUT::I::CUT_DEFAULT_OPERATING_CONDITION(what, shown));
  return {setting, default_celsius, std::move(shown)};
}

// The hints about allowed values come before the error itself. Both can be absent: each bound may
// be allowed alone while the pair is not, and then only the error is posted.
void report_bad_range(DEV_PART_ENUM part, BOUND const& low, BOUND const& high) {
  if (!DEV_OPERATING_CONDITIONS::test_max_temp_of(part, high.celsius))
    post(MSG_CUT::W::CUT_INVALID_OPERATING_CONDITION_INFO(
        "high junction temperature", temperature_list_text(DEV_OPERATING_CONDITIONS::get_max_temp_list(part))));
  if (!DEV_OPERATING_CONDITIONS::test_min_temp_of(part, low.celsius))
    post(MSG_CUT::W::CUT_INVALID_OPERATING_CONDITION_INFO(
        "low junction temperature", temperature_list_text(DEV_OPERATING_CONDITIONS::get_min_temp_list(part))));
  post(MSG_CUT::E::CUT_INVALID_OPERATING_CONDITION("junction temperature range",
                                                   "[" + low.shown + " C, " + high.shown + " C]"));
}

// The compilation namespace whose chip entry keeps the values.
HDB_NAMESPACE const* chip_entry_namespace(CMP_FACADE const* facade) {
  if (!facade) KINTERNAL_ERROR("m_facade != 0");
  HDB_NAMESPACE const* cap_inst = facade->get_revision_namespace();
  if (!cap_inst) KINTERNAL_ERROR("cap_inst != 0");
  return cap_inst;
}

}  // namespace

CUT_OPERATING_CONDITIONS::CUT_OPERATING_CONDITIONS(CMP_FACADE* facade) : m_facade(facade) {}

// Setting the three values in one place keeps them from being a mix of two different reads.
void CUT_OPERATING_CONDITIONS::store(int core_mv, int min_celsius, int max_celsius) {
  m_nominal_core_voltage = core_mv;
  m_min_junction_temperature = min_celsius;
  m_max_junction_temperature = max_celsius;
}

// Returns true only after storing all three values. An unusable part sets them to -1 and returns
// false; the later failures return false and leave the members as they were. With quiet set, this
// function posts none of its own messages.
bool CUT_OPERATING_CONDITIONS::read_and_verify_operating_conditions_from_acf(bool quiet) {
  if (!m_facade) KINTERNAL_ERROR("m_facade");
  HDB_NAMESPACE* cap_inst = m_facade->get_revision_namespace();
  if (!cap_inst) KINTERNAL_ERROR("cap_inst != 0");
  DEV_PART_ENUM const part = m_facade->get_part();
  if (part <= DEV_PART_INVALID || part >= DEV_PART_GENERIC) {
    store(-1, -1, -1);
    return false;
  }
  DEV_FAMILY_ENUM const family = DEV_PART_MANAGER::get_family_of(part);
  // The device must be in place before the voltage queries below and stay until the return. It
  // needs a named variable, as a temporary would be destroyed at the end of this statement.
  SCOPED_DEVICE const device(part);

  bool const core_exists = acf_variable_includes_family(ACF_VARIABLE_CORE_SUPPLY_VOLTAGE, family);
  bool const temperatures_exist = acf_variable_includes_family(ACF_VARIABLE_MIN_JUNCTION_TEMPERATURE, family);
  // The two temperature variables must be supported together, because the code below tests a
  // single flag for both.
  if (temperatures_exist != acf_variable_includes_family(ACF_VARIABLE_MAX_JUNCTION_TEMPERATURE, family))
    KINTERNAL_ERROR("Inconsistent family support for high/low junction temperature ACF variables");
  bool const core_selectable = core_voltage_selectable(part, family);
  bool const temperature_selectable = DEV_OPERATING_CONDITIONS::has_selectable_temperature_range(part);

  HDB_SECTION const* section = HDB_SECTION::find_section(cap_inst->get_top_section(),
                                                         HDB_SECTION_TYPE_OPERATING_CONDITIONS, "");
  SETTING core, low_setting, high_setting;
  // The voltage is read only where it can be chosen. Otherwise core stays unset and the default
  // applies, even if the section holds a value.
  if (section && core_selectable && core_exists) core = read_setting(section, ACF_VARIABLE_CORE_SUPPLY_VOLTAGE);
  // Temperatures are read even when the part offers no choice of range; that flag only controls
  // whether defaults are announced. The range test further down then judges the values.
  if (section && temperatures_exist) {
    low_setting = read_setting(section, ACF_VARIABLE_MIN_JUNCTION_TEMPERATURE);
    high_setting = read_setting(section, ACF_VARIABLE_MAX_JUNCTION_TEMPERATURE);
  }

  int core_mv = 0;
  // core_mv is the value that gets stored, while check_mv is the one the other supplies are
  // checked against. They can differ only when the user set no voltage.
  int check_mv = 0;
  if (core.set) {
    // The existence test comes first, so the text is converted to a voltage only when it names
    // one.
    if (!dstr_exists_dev_voltage_enum_by_string(core.text.c_str()) ||
        !CUT_VOLTAGE_UTIL::verify_core_supply_voltage_operating_condition(
            m_facade, dstr_get_dev_voltage_enum_by_string(core.text.c_str()), quiet)) {
      if (!quiet) post(MSG_CUT::E::CUT_INVALID_OPERATING_CONDITION("core supply voltage", core.text));
      return false;
    }
    core_mv = DEV_OPERATING_CONDITIONS::voltage_enum_to_mv(dstr_get_dev_voltage_enum_by_string(core.text.c_str()));
    check_mv = core_mv;
  } else {
    DEV_VOLTAGE_ENUM const default_voltage = DEV_OPERATING_CONDITIONS::get_default_voltage(part);
    core_mv = DEV_OPERATING_CONDITIONS::voltage_enum_to_mv(default_voltage);
    if (core_selectable && core_exists && !quiet)
      post(MSG_CUT::I::CUT_DEFAULT_OPERATING_CONDITION("Core supply voltage", dstr_get_user_string(default_voltage)));
    // The supply and its main region must both be valid before their voltage is asked for. If
    // either is not, the part's default voltage is used for the check as well.
    bool const core_rail_known = CUT_VOLTAGE_UTIL::power_supply_is_valid(DEV_POWER_SUPPLY_VCC_CORE) &&
                                 CUT_VOLTAGE_UTIL::power_region_is_valid(DEV_POWER_SUPPLY_VCC_CORE, DEV_POWER_REGION_MAIN);
    check_mv = core_rail_known
                   ? CUT_VOLTAGE_UTIL::get_voltage(m_facade, DEV_POWER_SUPPLY_VCC_CORE, DEV_POWER_REGION_MAIN, 0)
                   : core_mv;
  }
  if (!CUT_VOLTAGE_UTIL::verify_acf_voltage_values_valid_for_supported_power_supplies(m_facade, check_mv))
    return false;

  // Without temperature variables there is nothing from the user to check, so the part's defaults
  // are stored without a range test or a message.
  if (!temperatures_exist) {
    store(core_mv, DEV_OPERATING_CONDITIONS::get_default_min_temp(part),
          DEV_OPERATING_CONDITIONS::get_default_max_temp(part));
    return true;
  }
  bool const announce = temperature_selectable && !quiet;
  // High is read before low, so when both defaults are announced the high one appears first.
  BOUND const high = read_bound(high_setting, DEV_OPERATING_CONDITIONS::get_default_max_temp(part), announce,
                                "High junction temperature");
  BOUND const low = read_bound(low_setting, DEV_OPERATING_CONDITIONS::get_default_min_temp(part), announce,
                               "Low junction temperature");

  // The bounds are tested as a pair. Only those the user set are confirmed, since defaults were
  // already announced while being read.
  if (DEV_OPERATING_CONDITIONS::test_temp_range_of(part, low.celsius, high.celsius)) {
    if (!quiet && low.setting.set)
      post(MSG_CUT::I::CUT_USING_OPERATING_CONDITION("Low junction temperature", low.shown + " degrees C"));
    if (!quiet && high.setting.set)
      post(MSG_CUT::I::CUT_USING_OPERATING_CONDITION("High junction temperature", high.shown + " degrees C"));
    store(core_mv, low.celsius, high.celsius);
    return true;
  }
  // Derating accepts a range the part's test has just refused, but only if both the switch and the
  // family allow it. The values are stored as given, and no message is posted about it.
  if (l_allow_temperature_derating.is_on() &&
      DEV_FAMILY_MANAGER::test_trait_of(family, DEV_FAMILY_TRAIT_ALLOWS_TEMPERATURE_DERATING)) {
    store(core_mv, low.celsius, high.celsius);
    return true;
  }
  if (!quiet) report_bad_range(part, low, high);
  return false;
}

// A missing chip entry is an internal error here, not a false result, so callers see only true.
bool CUT_OPERATING_CONDITIONS::store_operating_conditions_in_chip_entry() {
  CDB_DB_ENTRIES* db_entries = CDB_CMP_ENTRY::get_db_entries(chip_entry_namespace(m_facade));
  if (!db_entries) KINTERNAL_ERROR("db_entries != 0");
  CDB_CHIP_DB_ENTRY* chip_entry = db_entries->get_chip_db_entry();
  if (!chip_entry) KINTERNAL_ERROR("chip_entry != 0");
  chip_entry->set_nominal_core_voltage(m_nominal_core_voltage);
  chip_entry->set_min_junction_temperature(m_min_junction_temperature);
  chip_entry->set_max_junction_temperature(m_max_junction_temperature);
  msg_vdebug_impl(2, "Setting operating conditions in CHIP_ENTRY.");
  msg_vdebug_impl(2, "Nominal core voltage is %d mV", m_nominal_core_voltage);
  msg_vdebug_impl(2, "Min junction temperature is %d C", m_min_junction_temperature);
  msg_vdebug_impl(2, "Max junction temperature is %d C", m_max_junction_temperature);
  return true;
}

// Unlike storing, reading treats missing entries as an ordinary case: it returns false and keeps
// the members. A missing facade or namespace is still an internal error.
bool CUT_OPERATING_CONDITIONS::read_operating_conditions_from_chip_entry() {
  CDB_DB_ENTRIES* db_entries = CDB_CMP_ENTRY::get_db_entries(chip_entry_namespace(m_facade));
  CDB_CHIP_DB_ENTRY const* chip_entry = db_entries ? db_entries->get_chip_db_entry() : nullptr;
  if (!chip_entry) return false;
  store(chip_entry->get_nominal_core_voltage(), chip_entry->get_min_junction_temperature(),
        chip_entry->get_max_junction_temperature());
  return true;
}

// Returns the invalid family when no migration device is assigned or its name is not a usable
// part. The part argument may be null and is written only together with a valid family, so
// otherwise the caller's value stays.
DEV_FAMILY_ENUM CUT_OPERATING_CONDITIONS::get_technology_migration_device_family(DEV_PART_ENUM* part) {
  if (!m_facade) KINTERNAL_ERROR("m_facade != 0");
  HDB_NAMESPACE* cap = m_facade->get_revision_namespace();
  if (!cap) KINTERNAL_ERROR("cap != 0");
  HDB_OPTION const* assignment = cap->get_chip()->get_assignments().find_assignment(ACF_VARIABLE_MIGRATION_DEVICE);
  if (!assignment) return DEV_FAMILY_INVALID;
  std::string name;
  assignment->get_value_str(name);
  if (!dstr_exists_dev_part_enum_by_string(name)) return DEV_FAMILY_INVALID;
  DEV_PART_ENUM const migration_part = dstr_get_dev_part_enum_by_string(name);
  // A known name can still stand for the invalid part, so passing the existence test is not
  // enough.
  if (migration_part == DEV_PART_INVALID) return DEV_FAMILY_INVALID;
  DEV_FAMILY_ENUM const family = DEV_PART_MANAGER::get_family_of(migration_part);
  if (family != DEV_FAMILY_INVALID && part) *part = migration_part;
  return family;
}
