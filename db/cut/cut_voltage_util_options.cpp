// The voltage utility's tables of the user's choices: the voltage option of a supply
// and of every option kind, and the voltage of every user-facing power rail.
#include <algorithm>
#include <string>

#include "acf/acf_manager.h"
#include "cmp/cmp_facade.h"
#include "cut_voltage_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_namespace.h"
#include "msg/msg_internal_error.h"

namespace {

// The device's records the table operations stand on.
struct DEVICE_RECORDS {
  // Both pointers are borrowed from the current device and non-null once required_records has
  // checked them, so the helpers use them untested.
  DEV_PKG_INFO const* pkg;
  DEV_BASIC_INFO const* basic;
};

DEVICE_RECORDS required_records() {
  DEV_DEVICE const* dev_device = DMGR_UTILITY::get_current_device();
  if (!dev_device) KINTERNAL_ERROR("dev_device != NULL");
  DEV_PKG_INFO const* dev_pkg_info = dev_device->get_pkg_info();
  if (!dev_pkg_info) KINTERNAL_ERROR("dev_pkg_info != NULL");
  DEV_BASIC_INFO const* dev_basic_info = dev_device->get_basic_info();
  if (!dev_basic_info) KINTERNAL_ERROR("dev_basic_info != NULL");
  return {dev_pkg_info, dev_basic_info};
}

// The package's table when it has one, else the basic information's; null for neither.
DEV_2D_INT const* table_of(DEVICE_RECORDS records, int pkg_item, int basic_item) {
  // The package table replaces the basic one as a whole; rows are not merged. The caller gets the
  // address of the table, not a copy.
  if (records.pkg->is_valid_2d_int_enum(pkg_item)) return &records.pkg->get_2d_int_data(pkg_item);
  if (records.basic->is_valid_2d_int_enum(basic_item)) return &records.basic->get_2d_int_data(basic_item);
  return nullptr;
}

// The core rail's supply, from the record whose power-rail table is used; -1 for none.
int core_rail_supply(DEVICE_RECORDS records) {
  // The choice follows the same test as table_of for the rail table, so the supply number and the
  // rows come from one record. A package that has the table but no core supply gives -1, with no
  // second try in the basic information.
  if (records.pkg->is_valid_2d_int_enum(DEV_PKG_2D_INT_SUPPLY_VOLTAGES))
    return records.pkg->is_valid_int_enum(DEV_PKG_INT_CORE_RAIL_SUPPLY)
               ? records.pkg->get_int_data(DEV_PKG_INT_CORE_RAIL_SUPPLY)
               : -1;
  return records.basic->is_valid_int_enum(DEV_BASIC_INT_CORE_RAIL_SUPPLY)
             ? records.basic->get_int_data(DEV_BASIC_INT_CORE_RAIL_SUPPLY)
             : -1;
}

HDB_OPTION_INTERFACE const* operating_conditions_of(HDB_NAMESPACE* source) {
  return HDB_SECTION::find_section(source->get_top_section(), HDB_SECTION_TYPE_OPERATING_CONDITIONS, "");
}

// The value text of a set setting; null when it is unset (or there is nowhere to read it).
HDB_OPTION const* set_option(HDB_OPTION_INTERFACE const* holder, ACF_VARIABLE_TYPE_ENUM variable) {
  return holder ? HDB_DERIVED_OPTION<ACF_VALUE_STRING>::get_single_option(holder, variable, true) : nullptr;
}

HDB_OPTION const* setting_of(CMP_FACADE const* facade, ACF_VARIABLE_TYPE_ENUM variable) {
  HDB_NAMESPACE* source = facade->get_revision_namespace();
  if (!source) return nullptr;
  // The core voltage is looked up in the operating-conditions section and other variables in the
  // revision namespace itself. If that section is absent, set_option receives null and reports the
  // setting as unset.
  return set_option(variable == ACF_VARIABLE_CORE_SUPPLY_VOLTAGE ? operating_conditions_of(source) : source, variable);
}

std::string value_of(HDB_OPTION const* option) {
  // The option must be non-null; the callers ask for its text only after setting_of has found one.
  std::string text;
  option->get_value_str(text);
  return text;
}

void check_rail_name(int name) {
  // The range is half open: the BEGIN name is accepted and the END name is not.
  if (name < DEV_POWER_TYPE_NAME_BEGIN || name >= DEV_POWER_TYPE_NAME_END)
    KINTERNAL_ERROR("DEV_POWER_TYPE_NAME_BEGIN <= power_type_name && power_type_name < DEV_POWER_TYPE_NAME_END");
}

// The option an option setting's value names, -1 for none or an unknown one.
int chosen_option(DEV_POWER_SUPPLY_DESC const& desc, DEV_FAMILY_ENUM family) {
  if (!desc.is_valid_string_enum(DEV_POWER_SUPPLY_DESC_STRING_OPTION_SETTING)) return -1;
  ACF_VARIABLE_TYPE_ENUM const variable =
      acf_string_to_variable_type_enum(desc.get_string_data(DEV_POWER_SUPPLY_DESC_STRING_OPTION_SETTING));
  // A variable that does not apply to the device's family is ignored, even if the user has set it.
  if (variable == ACF_VARIABLE_NONE || !acf_variable_includes_family(variable, family)) return -1;
  ACF_MANAGER* manager = ACF_MANAGER::get_acf_manager();
  // The lock covers the search and the reading of the value. Returns added between here and
  // read_unlock would have to release it first.
  if (!manager->read_lock(true)) return -1;
  ACF_MGR_INPUT_PARAMETERS parameters;
  parameters.set_variable_type(variable);
  ACF_ASSIGNMENT const* assignment = manager->find_assignment(parameters);
  // The text is copied while the lock is held. After the unlock the assignment pointer is compared
  // with null but no longer followed.
  std::string const value = assignment ? assignment->get_value(false) : std::string();
  manager->read_unlock();
  if (!assignment || !dstr_exists_dev_voltage_option_enum_by_string(value.c_str())) return -1;
  return dstr_get_dev_voltage_option_enum_by_string(value.c_str());
}

}  // namespace

int CUT_VOLTAGE_UTIL::get_voltage_option(DEV_POWER_SUPPLY_ENUM supply) {
  if (supply < DEV_POWER_SUPPLY_BEGIN || supply >= DEV_POWER_SUPPLY_END)
    KINTERNAL_ERROR("power_supply >= DEV_POWER_SUPPLY_BEGIN && power_supply < DEV_POWER_SUPPLY_END");
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) KINTERNAL_ERROR("device");
  DEV_POWER_SUPPLY_DESC const* power_supply_desc = device->get_power_supply_info()->get_power_supply_desc(supply);
  if (!power_supply_desc) KINTERNAL_ERROR("power_supply_desc");
  // Here -1 means that the supply has no voltage options, which differs from an unset choice: that
  // gives the default below.
  if (!power_supply_desc->is_valid_2d_int_enum(DEV_POWER_SUPPLY_DESC_2D_INT_VOLTAGE_OPTIONS)) return -1;
  DEV_2D_INT const& table = power_supply_desc->get_2d_int_data(DEV_POWER_SUPPLY_DESC_2D_INT_VOLTAGE_OPTIONS);
  if (table.empty() || table.front().empty()) return -1;
  // The first row lists the allowed options, and its first entry doubles as the default.
  std::vector<int> const& allowed = table.front();
  int const chosen = chosen_option(*power_supply_desc, device->get_basic_info()->get_family_enum());
  // With a first row of {4, 7}, a choice of 7 gives 7, while 9 or an unset choice gives 4. A
  // disallowed choice is replaced without a message.
  return chosen >= 0 && std::find(allowed.begin(), allowed.end(), chosen) != allowed.end() ? chosen : allowed.front();
}

bool CUT_VOLTAGE_UTIL::read_voltage_options_from_acf(
    CMP_FACADE* facade, KTL_HASH<DEV_VOLTAGE_OPTION_TYPE_ENUM, DEV_VOLTAGE_OPTION_ENUM>* options) {
  if (!facade) KINTERNAL_ERROR("facade != 0");
  DEV_2D_INT const* table =
      table_of(required_records(), DEV_PKG_2D_INT_VOLTAGE_OPTIONS, DEV_BASIC_2D_INT_VOLTAGE_OPTIONS);
  // A device with no such table returns false and leaves the caller's hash as it was.
  if (!table) return false;
  for (std::vector<int> const& row : *table) {
    // A row needs a kind and a default option; shorter ones are skipped without an error.
    if (row.size() < 2) continue;
    auto const kind = DEV_VOLTAGE_OPTION_TYPE_ENUM(row[0]);
    // The device's default, kept unless the user's setting names a known option.
    int option = row[1];
    if (kind < DEV_VOLTAGE_OPTION_TYPE_BEGIN || kind >= DEV_VOLTAGE_OPTION_TYPE_END)
      KINTERNAL_ERROR(
          "DEV_VOLTAGE_OPTION_TYPE_BEGIN <= voltage_option_type && voltage_option_type < DEV_VOLTAGE_OPTION_TYPE_END");
    ACF_VARIABLE_TYPE_ENUM const variable =
        acf_string_to_variable_type_enum(std::string("POWER_") + dstr_get_debug_string(kind));
    // A kind whose built name matches no variable skips the settings and keeps its default.
    if (HDB_OPTION const* setting = variable == ACF_VARIABLE_NONE ? nullptr : setting_of(facade, variable)) {
      std::string const value = value_of(setting);
      if (dstr_exists_dev_voltage_option_enum_by_string(value.c_str()))
        option = dstr_get_dev_voltage_option_enum_by_string(value.c_str());
    }
    // Checked after the override, so the range test covers the device's default and the user's
    // choice alike. If a kind occurs in several rows, the last one is stored.
    if (option < DEV_VOLTAGE_OPTION_BEGIN || option >= DEV_VOLTAGE_OPTION_END)
      KINTERNAL_ERROR("DEV_VOLTAGE_OPTION_BEGIN <= voltage_option && voltage_option < DEV_VOLTAGE_OPTION_END");
    (*options)[kind] = DEV_VOLTAGE_OPTION_ENUM(option);
  }
  return true;
}

bool CUT_VOLTAGE_UTIL::get_user_to_debug_voltage_rail_mapping(
    KTL_HASH<DEV_POWER_TYPE_NAME_ENUM, DEV_POWER_SUPPLY_ENUM>* mapping) {
  DEV_2D_INT const* table =
      table_of(required_records(), DEV_PKG_2D_INT_SUPPLY_VOLTAGES, DEV_BASIC_2D_INT_SUPPLY_VOLTAGES);
  if (!table) return false;
  for (std::vector<int> const& row : *table) {
    if (row.size() < 2) continue;
    // Column 1 holds the rail name and column 0 the supply. A row {2, 5, 9} maps rail 5 to supply
    // 2, and the third value plays no part here.
    check_rail_name(row[1]);
    if (row[0] < DEV_POWER_SUPPLY_BEGIN || row[0] >= DEV_POWER_SUPPLY_END)
      KINTERNAL_ERROR("DEV_POWER_SUPPLY_BEGIN <= power_type && power_type < DEV_POWER_SUPPLY_END");
    (*mapping)[DEV_POWER_TYPE_NAME_ENUM(row[1])] = DEV_POWER_SUPPLY_ENUM(row[0]);
  }
  return true;
}

bool CUT_VOLTAGE_UTIL::read_voltages_from_acf(CMP_FACADE* facade,
                                              KTL_HASH<DEV_POWER_TYPE_NAME_ENUM, DEV_VOLTAGE_ENUM>* voltages) {
  if (!facade) KINTERNAL_ERROR("facade != 0");
  DEVICE_RECORDS const records = required_records();
  KTL_HASH<DEV_POWER_TYPE_NAME_ENUM, DEV_POWER_SUPPLY_ENUM> rail_supplies;
  // The result can be ignored: it is false only when the table is missing, and the same lookup
  // just below returns false in that case.
  get_user_to_debug_voltage_rail_mapping(&rail_supplies);
  DEV_2D_INT const* table = table_of(records, DEV_PKG_2D_INT_SUPPLY_VOLTAGES, DEV_BASIC_2D_INT_SUPPLY_VOLTAGES);
  if (!table) return false;
  int const core_supply = core_rail_supply(records);
  for (std::vector<int> const& row : *table) {
    // Three columns are needed here, against two for the mapping, so a two-column row gives a rail
    // its supply but no voltage.
    if (row.size() < 3) continue;
    check_rail_name(row[1]);
    auto const name = DEV_POWER_TYPE_NAME_ENUM(row[1]);
    // This is a DEV_VOLTAGE_ENUM value, not millivolts, and it stands when the user has set
    // nothing usable.
    int voltage = row[2];
    auto const supply = rail_supplies.find(name);
    // The core rail is recognized by its supply, not by its name, because its voltage is set
    // through a different variable from the other rails.
    bool const core_rail = supply != rail_supplies.end() && supply->second == core_supply;
    // Other rails build the variable's name from the rail's debug string: one spelled X would be
    // looked up as POWER_X_USER_VOLTAGE.
    ACF_VARIABLE_TYPE_ENUM const variable =
        core_rail ? ACF_VARIABLE_CORE_SUPPLY_VOLTAGE
                  : acf_string_to_variable_type_enum(std::string("POWER_") + dstr_get_debug_string(name) +
                                                     "_USER_VOLTAGE");
    if (HDB_OPTION const* setting = variable == ACF_VARIABLE_NONE ? nullptr : setting_of(facade, variable)) {
      std::string const value = value_of(setting);
      // The text is looked up as a voltage name and is not parsed as a number of millivolts.
      // Unknown text leaves the table's voltage in place, without a message.
      if (dstr_exists_dev_voltage_enum_by_string(value.c_str()))
        voltage = dstr_get_dev_voltage_enum_by_string(value.c_str());
    }
    // Both ends are excluded, so a table row holding DEV_VOLTAGE_INVALID raises the internal error
    // unless a user setting has replaced it.
    if (voltage <= DEV_VOLTAGE_INVALID || voltage >= DEV_VOLTAGE_MAX)
      KINTERNAL_ERROR("DEV_VOLTAGE_INVALID < voltage && voltage < DEV_VOLTAGE_MAX");
    (*voltages)[name] = DEV_VOLTAGE_ENUM(voltage);
  }
  return true;
}
