/*
 * Works out the voltage of a supply rail and checks the user's settings against what the device
 * allows. A setting travels from the supply's assignment list to a variable, then to its text, to
 * millivolts, and finally to the list of allowed voltages. Along that path -1 in voltage_mv means
 * that no number was obtained, which is separate from the valid or invalid verdict. get_voltage
 * joins three sources: the compiled value first, then an accepted user value, then the device
 * data. The device lookups expect a current device;
 * verify_acf_voltage_values_valid_for_supported_power_supplies creates one for its own duration if
 * there is none.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "cdb/cdb_chip_db_entry.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_extra_voltage_validation_rules_sys.h"
#include "cut_msgs.h"
#include "cut_voltage_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_operating_conditions.h"
#include "dev/dev_voltage_info.h"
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
// Evaluated for the call alone, during static initialization and after l_mem_initializer, as
// declaration order in a file demands.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// When this setting is on, check_against_device accepts every value without a message, and the
// core supply check accepts any voltage for a part in range.
char const* const k_skip_validity_check = "cut_skip_acf_voltage_validity_check";

bool validity_check_skipped() { return cfg_is_on(k_skip_validity_check, false); }

DEV_DEVICE* required_device() {
  DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
  KASSERT(device);
  return device;
}

DEV_DEVICE const* required_current_device() {
  DEV_DEVICE const* current_device = DMGR_UTILITY::get_current_device();
  KASSERT(current_device);
  return current_device;
}

DEV_POWER_SUPPLY_INFO const* supply_info_of(DEV_DEVICE const* device, char const* text) {
  DEV_POWER_SUPPLY_INFO const* info = device->get_power_supply_info();
  // The text is passed in so that the internal error names the expression the calling function was
  // checking.
  if (!info) KINTERNAL_ERROR(text);
  return info;
}

DEV_BASIC_INFO const* required_basic_info() {
  DEV_BASIC_INFO const* basic_info = required_device()->get_basic_info();
  KASSERT(basic_info);
  return basic_info;
}

void check_voltage_enum_argument(DEV_VOLTAGE_ENUM voltage_enum, void const* voltage_ptr) {
  // Both bounds are exclusive: DEV_VOLTAGE_INVALID and everything from DEV_VOLTAGE_GENERIC upwards
  // fail the assertion.
  KASSERT((voltage_enum > DEV_VOLTAGE_INVALID) && (voltage_enum < DEV_VOLTAGE_GENERIC));
  if (!voltage_ptr) KINTERNAL_ERROR("voltage_ptr != NULL");
}

// The entries of an assignment list, without the empty ones.
std::vector<std::string_view> list_entries(std::string_view list) {
  // The views point into the caller's text, so that text must outlive the returned vector.
  std::vector<std::string_view> entries;
  while (!list.empty()) {
    // Without a comma, find gives npos and min turns it into the length, making the rest the last
    // entry. For "a,,b" the positions are 1, 0 and 1: "a" is stored, the empty entry is dropped,
    // and "b" is stored.
    std::size_t const comma = std::min(list.find(','), list.size());
    if (comma > 0) entries.push_back(list.substr(0, comma));
    // The cap is needed for the last entry, where skipping a comma that is not there would go one
    // past the end.
    list.remove_prefix(std::min(comma + 1, list.size()));
  }
  return entries;
}

// The variable of an entry's name part: of one name, or of one of two joined by '|'.
ACF_VARIABLE_TYPE_ENUM variable_of_name(std::string_view names, bool use_second_name) {
  std::size_t const bar = names.find('|');
  // For "A|B" the first name is A and the second B. A name without a bar serves for both choices.
  if (bar != std::string_view::npos) names = use_second_name ? names.substr(bar + 1) : names.substr(0, bar);
  return acf_string_to_variable_type_enum(names);
}

bool names_region(std::string_view region_name, DEV_POWER_REGION_ENUM region) {
  // The lookups take a terminated C string, which a view into the middle of the list is not, hence
  // the copy.
  std::string const name(region_name);
  // The name is tested for existence before it is converted, so an unknown region name simply does
  // not match.
  return dstr_exists_dev_power_region_enum_by_string(name.c_str()) &&
         dstr_get_dev_power_region_enum_by_string(name.c_str()) == region;
}

CDB_CHIP_DB_ENTRY* chip_entry_of(HDB_NAMESPACE const* cap_inst, char const* db_entries_text,
                                 char const* chip_entry_text) {
  CDB_DB_ENTRIES* db_entries = CDB_CMP_ENTRY::get_db_entries(cap_inst);
  if (!db_entries) KINTERNAL_ERROR(db_entries_text);
  CDB_CHIP_DB_ENTRY* chip_entry = db_entries->get_chip_db_entry();
  if (!chip_entry) KINTERNAL_ERROR(chip_entry_text);
  return chip_entry;
}

// The text of the setting holding the rail's user voltage; null when the supply has no
// such setting for the family, or it is not set.
HDB_DERIVED_OPTION<ACF_VALUE_STRING> const* user_voltage_option(CMP_FACADE const* facade,
                                                                DEV_POWER_SUPPLY_DESC const& desc,
                                                                DEV_POWER_REGION_ENUM region, DEV_FAMILY_ENUM family) {
  // The device data gives a supply without settings an empty list.
  std::string const& list = desc.get_string_data(DEV_POWER_SUPPLY_DESC_STRING_ASSIGNMENT_LIST);
  // This must come before the parse, which asserts that the list has at least one entry.
  if (list.empty()) return nullptr;
  ACF_VARIABLE_TYPE_ENUM const variable = CUT_VOLTAGE_UTIL::parse_acf_variables(list, region, false);
  // A null facade is treated like an unset option, so callers without a design still get an answer
  // for these supplies.
  if (variable == ACF_VARIABLE_NONE || !acf_variable_includes_family(variable, family) || !facade) return nullptr;
  HDB_NAMESPACE* source = facade->get_revision_namespace();
  if (!source) return nullptr;
  // The core voltage lives in the operating-conditions section.
  HDB_OPTION_INTERFACE const* holder =
      variable == ACF_VARIABLE_CORE_SUPPLY_VOLTAGE
          ? HDB_SECTION::find_section(source->get_top_section(), HDB_SECTION_TYPE_OPERATING_CONDITIONS, "")
          : static_cast<HDB_OPTION_INTERFACE const*>(source);
  return holder ? HDB_DERIVED_OPTION<ACF_VALUE_STRING>::get_single_option(holder, variable, true) : nullptr;
}

// What a setting's text gives: millivolts (decimal digits, or a voltage name), a number
// of digits too large to be a voltage, or nothing to check.
enum class TEXT_VOLTAGE { NONE, READ, TOO_LARGE };

TEXT_VOLTAGE read_text_voltage(std::string const& text, int& voltage_mv) {
  // Text made of digits is taken as millivolts, so "1800" gives 1800. Empty text also passes this
  // test and reads as 0. A sign or a decimal point sends the text to the name lookup instead.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int value = 0;
    // A number beyond the range of int, such as "99999999999", ends here with voltage_mv left as
    // the caller set it.
    if (!text.empty() && std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
      return TEXT_VOLTAGE::TOO_LARGE;
    voltage_mv = value;
    return TEXT_VOLTAGE::READ;
  }
  // Text that is neither digits nor a known voltage name yields nothing to check, and
  // is_acf_voltage_value_valid then reports it as valid with no voltage.
  if (!dstr_exists_dev_voltage_enum_by_string(text.c_str())) return TEXT_VOLTAGE::NONE;
  DEV_VOLTAGE_ENUM const acf_voltage_enum = dstr_get_dev_voltage_enum_by_string(text.c_str());
  KASSERT(::dstr_is_valid_dev_voltage_enum(acf_voltage_enum));
  return CUT_VOLTAGE_UTIL::get_int_voltage_from_dev_enum(acf_voltage_enum, &voltage_mv) ? TEXT_VOLTAGE::READ
                                                                                        : TEXT_VOLTAGE::NONE;
}

// Checks a voltage read (or one too large to read) against the supply's allowed voltages.
int check_against_device(DEV_POWER_SUPPLY_ENUM supply, std::string const& value_text, int voltage_mv, bool read) {
  // Skipping also accepts a number too large to read. voltage_mv is then still -1, so get_voltage
  // treats the rail as having no user value.
  if (validity_check_skipped()) return CUT_VOLTAGE_UTIL::VOLTAGE_VALID;
  std::vector<int> const allowed = CUT_VOLTAGE_UTIL::get_valid_voltages_of_power_supply(supply);
  // The match is exact in whole millivolts, with no tolerance. A value that could not be read
  // fails without being compared and is reported by its original text.
  if (read && std::find(allowed.begin(), allowed.end(), voltage_mv) != allowed.end())
    return CUT_VOLTAGE_UTIL::VOLTAGE_VALID;
  msg_post(
      MSG_CUT::E::CUT_INVALID_SUPPLY_VOLTAGE_VALUE(value_text, CUT_VOLTAGE_UTIL::get_power_supply_user_string(supply)),
      nullptr);
  return CUT_VOLTAGE_UTIL::VOLTAGE_INVALID;
}

// The configuration I/O level of the facade's chip entry, checked as the user voltage of
// that supply.
int check_configuration_vccio_level(CMP_FACADE const* facade, int& voltage_mv) {
  // This supply needs a facade, because its level comes from the chip entry and not from a user
  // setting.
  if (!facade) KINTERNAL_ERROR("facade != nullptr");
  HDB_NAMESPACE const* cap_inst = facade->get_revision_namespace();
  KASSERT(cap_inst);
  CDB_CHIP_DB_ENTRY const* chip_entry = chip_entry_of(cap_inst, "db_entries != nullptr", "chip_entry != nullptr");
  DEV_VOLTAGE_ENUM const level = chip_entry->get_configuration_vccio_level();
  // A mixed level has no single number to compare, so it passes and voltage_mv keeps the caller's
  // -1.
  if (level == DEV_VOLTAGE_MULTIPLE) return CUT_VOLTAGE_UTIL::VOLTAGE_VALID;
  if (!CUT_VOLTAGE_UTIL::get_int_voltage_from_dev_enum(level, &voltage_mv)) return CUT_VOLTAGE_UTIL::VOLTAGE_VALID;
  return check_against_device(DEV_POWER_SUPPLY_VCCIO_CONFIG, dstr_get_user_string(level), voltage_mv, true);
}

// Makes a device of the facade's part current while none is, for the life of the object.
class DEVICE_FOR_FACADE {
 public:
  explicit DEVICE_FOR_FACADE(CMP_FACADE const* facade) {
    // An already current device is kept, even if the facade names another part, and m_created
    // stays false so the destructor leaves it alone.
    if (DMGR_UTILITY::get_current_device()) return;
    if (!facade) KINTERNAL_ERROR("facade != NULL");
    m_created = DMGR_UTILITY::create_device(facade->get_part());
  }
  ~DEVICE_FOR_FACADE() {
    // Only a device created by this object is destroyed. Pointers taken from it must not be used
    // after the scope ends.
    if (m_created) DMGR_UTILITY::destroy_device();
  }
  // A copy would carry m_created along and destroy the device a second time.
  DEVICE_FOR_FACADE(DEVICE_FOR_FACADE const&) = delete;
  DEVICE_FOR_FACADE& operator=(DEVICE_FOR_FACADE const&) = delete;

 private:
  bool m_created = false;
};
}  // namespace

bool CUT_VOLTAGE_UTIL::get_real_voltage_from_dev_enum(DEV_VOLTAGE_ENUM voltage_enum, double* voltage_ptr) {
  check_voltage_enum_argument(voltage_enum, voltage_ptr);
  // The fake voltages have no numeric text to parse, so they succeed with 0.0 instead of failing
  // below.
  if (voltage_enum == DEV_VOLTAGE_FAKE1 || voltage_enum == DEV_VOLTAGE_FAKE2) {
    msg_vdebug_impl(2, "DEV_VOLTAGE_FAKE* passed into function. Assigning voltage of 0.0V.");
    *voltage_ptr = 0.0;
    return true;
  }
  char const* text = dstr_get_user_string(voltage_enum);
  // Reads the number at the start of the text and ignores what follows, so "1.8V" would give 1.8.
  // Missing text, or text that does not begin with a number, returns false.
  return text && std::sscanf(text, "%lf", voltage_ptr) == 1;
}

// The product is a binary fraction and may be slightly off, so compare voltages as whole
// millivolts rather than as this result.
double CUT_VOLTAGE_UTIL::get_real_voltage_from_int(int voltage_mv) { return voltage_mv * 0.001; }

bool CUT_VOLTAGE_UTIL::get_int_voltage_from_dev_enum(DEV_VOLTAGE_ENUM voltage_enum, int* voltage_ptr) {
  check_voltage_enum_argument(voltage_enum, voltage_ptr);
  double volts = 0.0;
  // Rounding follows because the product can land just under the whole number: 1.005 times 1000
  // comes out slightly below 1005, and a plain cast would make it 1004.
  if (!get_real_voltage_from_dev_enum(voltage_enum, &volts)) return false;
  // The default rounding mode rounds half to even.
  *voltage_ptr = static_cast<int>(std::nearbyint(volts * 1000.0));
  return true;
}

DEV_VOLTAGE_ENUM CUT_VOLTAGE_UTIL::get_voltage_enum(int voltage_mv) {
  return DEV_OPERATING_CONDITIONS::voltage_mv_to_enum(voltage_mv);
}

int CUT_VOLTAGE_UTIL::get_voltage_for_migration_device(DEV_PART_ENUM part, DEV_POWER_SUPPLY_ENUM supply,
                                                       DEV_POWER_REGION_ENUM region, unsigned int index) {
  return DEV_VOLTAGE_INFO::get_voltage_for_migration_device(part, supply, region, index);
}

bool CUT_VOLTAGE_UTIL::power_supply_is_valid_for_migration_device(DEV_PART_ENUM part, DEV_POWER_SUPPLY_ENUM supply) {
  return DEV_VOLTAGE_INFO::power_supply_is_valid_for_migration_device(part, supply);
}

std::vector<DEV_POWER_REGION_ENUM> CUT_VOLTAGE_UTIL::get_power_regions_of_power_supply(DEV_POWER_SUPPLY_ENUM supply) {
  return DEV_VOLTAGE_INFO::get_power_regions_of_power_supply(supply_info_of(required_device(), "part_info_db"), supply);
}

std::vector<DEV_POWER_SUPPLY_ENUM> CUT_VOLTAGE_UTIL::get_power_supplies_of_element(DEV_ELEMENT_ENUM element) {
  return DEV_VOLTAGE_INFO::get_power_supplies_of_element(required_basic_info(), element);
}

std::vector<DEV_POWER_SUPPLY_ENUM> CUT_VOLTAGE_UTIL::get_power_supplies_of_element(unsigned int element_id) {
  DYGR_DIE_INFO const* die_info = required_device()->get_die_info();
  KASSERT(die_info);
  DEV_ELEMENT_DESC const* elem_desc = die_info->get_element_desc(element_id);
  // An id without a description gives an empty list here, whereas the region lookup for the same
  // kind of id asserts that the description exists.
  if (!elem_desc) return {};
  return get_power_supplies_of_element(elem_desc->get_element_enum());
}

DEV_POWER_REGION_ENUM CUT_VOLTAGE_UTIL::get_power_region_of_element(DEV_ELEMENT_ENUM element,
                                                                    DEV_POWER_SUPPLY_ENUM supply) {
  return DEV_VOLTAGE_INFO::get_power_region_of_element(required_basic_info(), element, supply);
}

DEV_POWER_REGION_ENUM CUT_VOLTAGE_UTIL::get_power_region_of_element(unsigned int element_id,
                                                                    DEV_POWER_SUPPLY_ENUM supply) {
  DYGR_DIE_INFO* die_info = required_device()->get_die_info();
  // Without die information the main region is the answer, with no lookup by element type.
  if (!die_info) return DEV_POWER_REGION_MAIN;
  // The placement data is loaded on first need and must be present before the element's own rows
  // are read below.
  if (!die_info->is_loaded(DEV_DIE_INFO_PLACE)) die_info->load(DEV_DIE_INFO_PLACE, "");
  DYGR_GID_INFO_DATABASE const* gid_info = die_info->get_gid_info_database();
  if (gid_info->is_2d_int_data_valid(element_id, DEV_GID_2D_INT_POWER_SUPPLY_REGIONS)) {
    DEV_2D_INT const& rows = gid_info->get_2d_int_data(element_id, DEV_GID_2D_INT_POWER_SUPPLY_REGIONS);
    // Each row holds a supply followed by its region. The size test keeps empty rows from being
    // indexed, and the first row for the supply decides.
    auto const row =
        std::find_if(rows.begin(), rows.end(), [&](std::vector<int> const& r) { return !r.empty() && r[0] == supply; });
    // With rows {3, 1} and {5, -1}, supply 3 gives region 1, while supply 5 falls through to the
    // region of its element type. A row without a region falls through the same way.
    if (row != rows.end() && row->size() > 1 && (*row)[1] != -1) return DEV_POWER_REGION_ENUM((*row)[1]);
  }
  DEV_ELEMENT_DESC const* elem_desc = die_info->get_element_desc(element_id);
  KASSERT(elem_desc);
  return get_power_region_of_element(elem_desc->get_element_enum(), supply);
}

std::string CUT_VOLTAGE_UTIL::get_power_supply_user_string(DEV_POWER_SUPPLY_ENUM supply) {
  return DEV_VOLTAGE_INFO::get_power_supply_user_string(supply_info_of(required_device(), "part_info"), supply);
}

bool CUT_VOLTAGE_UTIL::power_region_is_valid(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region) {
  return DEV_VOLTAGE_INFO::power_region_is_valid(supply_info_of(required_device(), "part_info_db"), supply, region);
}

bool CUT_VOLTAGE_UTIL::power_supply_is_valid(DEV_POWER_SUPPLY_ENUM supply) {
  return DEV_VOLTAGE_INFO::power_supply_is_valid(supply_info_of(required_current_device(), "part_info_db"), supply);
}

std::vector<int> CUT_VOLTAGE_UTIL::get_valid_voltages_of_power_supply(DEV_POWER_SUPPLY_ENUM supply) {
  return DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(supply_info_of(required_current_device(), "part_info"),
                                                              supply);
}

ACF_VARIABLE_TYPE_ENUM CUT_VOLTAGE_UTIL::parse_acf_variables(std::string acf_list, DEV_POWER_REGION_ENUM region,
                                                             bool use_second_name) {
  std::size_t const buf_size = 255;
  // The list may hold at most 253 characters; 254 already fails, since the limit is one less than
  // buf_size and exclusive.
  KASSERT(acf_list.size() < buf_size - 1);
  std::vector<std::string_view> const acfs = list_entries(acf_list);
  // A list made of nothing but commas has no entries and fails here.
  KASSERT(acfs.size() > 0);
  ACF_VARIABLE_TYPE_ENUM variable = ACF_VARIABLE_NONE;
  // An entry is either a plain name, which serves as the default, or a name and a region joined by
  // a colon. For "X,Y:R" region R gives Y, and any other region gives X.
  for (std::string_view const entry : acfs) {
    std::size_t const colon = entry.find(':');
    if (colon == std::string_view::npos) {
      // The default is remembered, not returned, because a later entry may name the region. If
      // there are several plain entries, the last one stands.
      variable = variable_of_name(entry, use_second_name);
    } else if (names_region(entry.substr(colon + 1), region)) {
      // A region match ends the search at once and outranks a default found earlier.
      return variable_of_name(entry.substr(0, colon), use_second_name);
    }
  }
  // With no match and no plain entry this is still ACF_VARIABLE_NONE, which user_voltage_option
  // takes as no setting.
  return variable;
}

int CUT_VOLTAGE_UTIL::is_acf_voltage_value_valid(CMP_FACADE* facade, DEV_DEVICE* device, DEV_POWER_SUPPLY_ENUM supply,
                                                 DEV_POWER_REGION_ENUM region, int& voltage_mv) {
  KASSERT(device);
  DEV_POWER_SUPPLY_INFO const* part_info_db = supply_info_of(device, "part_info_db");
  DEV_FAMILY_ENUM const family = device->get_basic_info()->get_family_enum();
  // Set before any early return, so a valid result with -1 tells the caller that no user voltage
  // was found.
  voltage_mv = -1;
  DEV_POWER_SUPPLY_DESC const* power_supply_desc = part_info_db->get_power_supply_desc(supply);
  KASSERT(power_supply_desc);
  if (supply == DEV_POWER_SUPPLY_VCCIO_CONFIG) return check_configuration_vccio_level(facade, voltage_mv);

  auto const* option = user_voltage_option(facade, *power_supply_desc, region, family);
  if (!option) return VOLTAGE_VALID;
  std::string const value_text = option->get_value();
  TEXT_VOLTAGE const read = read_text_voltage(value_text, voltage_mv);
  if (read == TEXT_VOLTAGE::NONE) return VOLTAGE_VALID;
  // voltage_mv keeps the number even when it is refused: a setting of 5000 that is not allowed
  // returns VOLTAGE_INVALID with 5000. Callers must look at the result before using the number.
  return check_against_device(supply, value_text, voltage_mv, read == TEXT_VOLTAGE::READ);
}

bool CUT_VOLTAGE_UTIL::verify_acf_voltage_values_valid_for_supported_power_supplies(CMP_FACADE* facade,
                                                                                    int core_voltage_mv) {
  // Must stand before the device is fetched, and lives to the end of the function because
  // part_info belongs to that device.
  DEVICE_FOR_FACADE const device_scope(facade);
  DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
  KASSERT(device);
  DEV_POWER_SUPPLY_INFO const* part_info = supply_info_of(device, "part_info");
  bool valid = true;
  // Without initialized supply data there is nothing to compare, and the design passes.
  if (!part_info->is_initialized()) return valid;
  for (DEV_POWER_SUPPLY_ENUM const supply : part_info->get_power_supplies()) {
    std::string const supply_name = get_power_supply_user_string(supply);
    for (DEV_POWER_REGION_ENUM const region : get_power_regions_of_power_supply(supply)) {
      int voltage_mv = -1;
      // A failure is noted but the loop goes on, so one run reports every rail that fails.
      if (is_acf_voltage_value_valid(facade, device, supply, region, voltage_mv) != VOLTAGE_VALID) valid = false;
      if (voltage_mv < 0) {
        // VCCP is held to the core voltage rule only when a user voltage was read for it; its
        // device value is not tried.
        if (supply == DEV_POWER_SUPPLY_VCCP) continue;
        // With no user voltage the device's own value is tested against the core voltage. If that
        // is negative too, the rail is skipped.
        voltage_mv = DEV_VOLTAGE_INFO::get_voltage(part_info, supply, region);
        if (voltage_mv < 0) continue;
      }
      // The rule call stands on the left of && so that it still runs after an earlier failure;
      // swapped, the short circuit would drop it.
      valid = CUT_EXTRA_VOLTAGE_VALIDATION_RULES::is_voltage_valid_wrt_core_voltage(supply, supply_name, region,
                                                                                    voltage_mv, core_voltage_mv) &&
              valid;
    }
  }
  return valid;
}

bool CUT_VOLTAGE_UTIL::verify_core_supply_voltage_operating_condition(CMP_FACADE* facade, DEV_VOLTAGE_ENUM voltage,
                                                                      bool quiet) {
  KASSERT(facade);
  DEV_PART_ENUM const part = facade->get_part();
  // A part out of range is refused even when validity checks are switched off, since this test
  // comes first.
  if (part <= DEV_PART_INVALID || part >= DEV_PART_GENERIC) return false;
  // This path accepts the voltage without posting the message about the operating condition.
  if (validity_check_skipped()) return true;
  if (!DEV_OPERATING_CONDITIONS::test_voltage_of(part, voltage)) return false;
  if (!quiet)
    msg_post(MSG_CUT::I::CUT_USING_OPERATING_CONDITION("Core supply voltage", dstr_get_user_string(voltage)), nullptr);
  return true;
}

int CUT_VOLTAGE_UTIL::get_voltage(CMP_FACADE* facade, DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region,
                                  unsigned int index) {
  if (supply < DEV_POWER_SUPPLY_BEGIN || supply >= DEV_POWER_SUPPLY_END)
    KINTERNAL_ERROR("power_supply >= DEV_POWER_SUPPLY_BEGIN && power_supply < DEV_POWER_SUPPLY_END");
  if (region < DEV_POWER_REGION_BEGIN || region >= DEV_POWER_REGION_END)
    KINTERNAL_ERROR("power_region >= DEV_POWER_REGION_BEGIN && power_region < DEV_POWER_REGION_END");
  DEV_DEVICE* device = required_device();
  DEV_POWER_SUPPLY_INFO const* part_info_db = supply_info_of(device, "part_info_db");

  int user_mv = -1;
  // A refused value still leaves its number in user_mv, so both the verdict and the number are
  // tested. This check runs before the compiled value is read, so its error message can appear
  // even when the compiled value wins.
  bool const user_counts =
      is_acf_voltage_value_valid(facade, device, supply, region, user_mv) == VOLTAGE_VALID && user_mv != -1;
  int const setting_mv = user_counts ? user_mv : DEV_VOLTAGE_INFO::get_voltage(part_info_db, supply, region);

  HDB_NAMESPACE const* cap_inst = nullptr;
  if (facade) {
    // Without a facade the name manager of the current design supplies the namespace instead.
    cap_inst = facade->get_revision_namespace();
  } else {
    HDB_NAME_MGR const* name_manager = hdb_get_current_name_mgr();
    if (!name_manager) return setting_mv;  // no design loaded: no chip entry to ask
    cap_inst = name_manager->get_cap_inst();
  }
  if (!cap_inst) KINTERNAL_ERROR("cap_inst != NULL");
  CDB_CHIP_DB_ENTRY const* chip_db = chip_entry_of(cap_inst, "db_entries != NULL", "chip_db != NULL");
  // A rail the compilation did not set (no cell, or none at the index) is negative.
  int const compiled_mv = chip_db->get_power_supply_voltages().get(supply, region, index);
  // Zero counts as a compiled voltage. With a user value of 1800 and a compiled value of 1500 the
  // answer is 1500; with a compiled value of -1 it is 1800. The index matters for the compiled
  // value alone.
  return compiled_mv >= 0 ? compiled_mv : setting_mv;
}
