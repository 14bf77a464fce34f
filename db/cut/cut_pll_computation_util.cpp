/*
 * Hands out the PLL limits of the current device, filling a record from the calculator only when
 * the cached one does not match. A request goes from get_pll_config through the type mapping and
 * the migration choice to one cache slot; a fresh query is then built and compared with the one
 * kept in the slot, and a difference has the slot refilled. Refilling lets the calculator fill in
 * the limits first and applies the switch-controlled overrides on top. The facade only checks the
 * family and forwards to the implementation object.
 */
#include "cut_pll_computation_util_sys.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_pll_computation_names.h"
#include "cut_pll_computation_util_impl.h"
#include "cut_pll_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "gen/gen_debug_file.h"
#include "gen/gen_util.h"
#include "hdb/hdb_derived_option.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

// The device enumeration's bound, which names no die: the calculator is not asked about its parts.
constexpr auto DEVICE_WITHOUT_PLL_QUERY = DEV_DEVICE_MAX;
// Whose restrictions a military-temperature device takes.
constexpr DEV_SPEED_ENUM MILITARY_SPEED_GRADE = DEV_SPEED_21;
// A minimum input and PFD frequency of 25 MHz, and of 2 MHz.
constexpr int MILITARY_MAX_INPUT_PERIOD = 40000;
// Periods are in picoseconds and a minimum frequency is a maximum period: 1000000 / 40000 gives 25
// MHz, 1000000 / 500000 gives 2 MHz.
constexpr int ADJUSTED_MAX_INPUT_PERIOD = 500000;
// The M/Icp ratio of a military-temperature device (the double 0x3FC1111111111111).
constexpr double MILITARY_SPE_RATIO_CONSTANT_X = 0.13333333333333333;

// 0, 1, 5 and 9 to 16.
bool is_config_type(CDB_PLL_TYPE_ENUM type) {
  auto const& types = CUT_PLL_COMPUTATION_UTIL_IMPL::CONFIG_TYPES;
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The user text of a part's speed grade; null for a part without one.
char const* speed_grade_text(DEV_PART_ENUM part) {
  int const speed = DEV_PART_MANAGER::get_speed_of(part);
  return speed == 0 ? nullptr : dstr_get_user_string(static_cast<DEV_SPEED_ENUM>(speed));
}

char const* text_or_dashes(char const* text) { return text ? text : "--"; }

}  // namespace

// --- The facade.

CUT_PLL_COMPUTATION_UTIL::CUT_PLL_COMPUTATION_UTIL(DEV_FAMILY_ENUM family) {
  if (!is_family_supported(family))
    KINTERNAL_ERROR("Caller is using CUT_PLL_COMPUTATION_UTIL for unsupported family");
  m_impl = std::make_unique<CUT_PLL_COMPUTATION_UTIL_IMPL>(family);
}

CUT_PLL_COMPUTATION_UTIL::~CUT_PLL_COMPUTATION_UTIL() = default;

bool CUT_PLL_COMPUTATION_UTIL::is_family_supported(DEV_FAMILY_ENUM family) {
  // The switch object is made on the first call and shared by all later ones. When on, it lets
  // every family through without asking for the trait.
  static CFG_READ_ONCE_SWITCH const all_families("cut_pll_force_comp_util_support_for_all_families", false);
  return all_families.is_on() ||
         DEV_FAMILY_MANAGER::test_trait_of(family, DEV_FAMILY_TRAIT_SUPPORTS_PLL_COMPUTATION);
}

void CUT_PLL_COMPUTATION_UTIL::set_is_force_user_counter_order_for_all_plls(bool value) {
  m_impl->set_is_force_user_counter_order_for_all_plls(value);
}
bool CUT_PLL_COMPUTATION_UTIL::get_is_force_user_counter_order_for_all_plls() const {
  return m_impl->get_is_force_user_counter_order_for_all_plls();
}
void CUT_PLL_COMPUTATION_UTIL::set_is_migration_ignored(bool value) { m_impl->set_is_migration_ignored(value); }
bool CUT_PLL_COMPUTATION_UTIL::get_is_migration_ignored() const { return m_impl->get_is_migration_ignored(); }

// --- The implementation object.

CUT_PLL_COMPUTATION_UTIL_IMPL::CUT_PLL_COMPUTATION_UTIL_IMPL(DEV_FAMILY_ENUM family)
    : m_user_family(family),
      m_debug_msgr(std::make_unique<CUT_MSGR>(CUT_MSGR::POST_MESSAGES)),
      m_msgr(CUT_MSGR::POST_MESSAGES),
      m_queries(std::make_unique<CUT_PLL_COMPUTATION_QUERIES>()) {
  m_debug_msgr->m_debug_prefix = "DBG";
  if (cfg_is_on("cut_pll_skip_bandwidth_checks", false)) m_do_bandwidth_checks = false;
  if (cfg_is_on("cut_pll_skip_migration_info_processing", false)) m_is_migration_ignored = true;
}

CUT_PLL_COMPUTATION_UTIL_IMPL::~CUT_PLL_COMPUTATION_UTIL_IMPL() = default;

void CUT_PLL_COMPUTATION_UTIL_IMPL::init_pll_manager() {
  // The database is read once per object, on first use; a failed read ends in an internal error.
  if (m_pll_manager) return;
  m_pll_manager = std::make_unique<PLLC_PLL_MANAGER>();
  if (!m_pll_manager->read(gen_get_module_path()))
    KINTERNAL_ERROR("PLL_MANAGER::read() failed - PLL device database file may be missing");
}

// The result must not be mapped a second time: FAST on an atom needing the high-speed VCO gives
// FAST_HIGH_SPEED, while FAST_HIGH_SPEED as input gives FAST. An invalid type stands for the
// atom's own, and a type the switch has no mapping for ends in an internal error.
CDB_PLL_TYPE_ENUM CUT_PLL_COMPUTATION_UTIL_IMPL::get_pll_type_for_config(CDB_ATOM_NODE const* atom,
                                                                         CDB_PLL_TYPE_ENUM type) const {
  KASSERT(atom != 0);
  if (type == CDB_PLL_TYPE_INVALID) type = CUT_PLL_UTIL::get_pll_type(atom);
  switch (static_cast<int>(type)) {
    case CDB_PLL_TYPE_ENHANCED:
    case 3:
    case 4:
      return CDB_PLL_TYPE_ENHANCED;
    case CDB_PLL_TYPE_FAST:
      return CUT_PLL_UTIL::is_high_speed_vco_required(atom) ? CDB_PLL_TYPE_FAST_HIGH_SPEED : CDB_PLL_TYPE_FAST;
    case CDB_PLL_TYPE_FAST_HIGH_SPEED:
    case CDB_PLL_TYPE_WHIRLAN:
      return CDB_PLL_TYPE_FAST;
    case 9:
    case 10:
    case 11:
    case 14:
    case CDB_PLL_TYPE_GPLL:
    case CDB_PLL_TYPE_MPLL:
      return type;
    case CDB_PLL_TYPE_AUTO:
      KINTERNAL_ERROR("Trying to get PLL params for AUTO-type PLL");
    case CDB_PLL_TYPE_CDR:
      KINTERNAL_ERROR("CDR PLL not supported yet");
    default:
      KINTERNAL_ERROR("Unknown PLL type");
  }
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::is_migration_ignored_for_pll(CDB_ATOM_NODE const* atom) const {
  // The setting for the whole object wins; only without it is the PLL's own option looked up, and
  // a missing option means migration parts count.
  if (m_is_migration_ignored) return true;
  auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(
      atom->get_instance_name(), ACF_VARIABLE_PLL_IGNORE_MIGRATION_DEVICES, true);
  return option && option->get_value();
}

CUT_PLL_CONFIG& CUT_PLL_COMPUTATION_UTIL_IMPL::cached_config(CDB_PLL_TYPE_ENUM config_type, bool ignore_migration) {
  // Each type owns two neighbouring slots. FAST is entry 1 of CONFIG_TYPES, so it uses slot 2 with
  // the migration parts and slot 3 without them.
  for (std::size_t i = 0; i < CONFIG_TYPES.size(); ++i)
    if (CONFIG_TYPES[i] == config_type) return m_pll_configs[2 * i + (ignore_migration ? 1 : 0)];
  KINTERNAL_ERROR("unsupported PLL_TYPE for config");
}

// The pointer leads into this object's cache and is shared by every atom with the same
// configuration type and migration choice. A later call can refill the record in place, so callers
// must not count on its contents across a change of device.
CUT_PLL_CONFIG* CUT_PLL_COMPUTATION_UTIL_IMPL::get_pll_config(CDB_ATOM_NODE const* atom, CDB_PLL_TYPE_ENUM type) {
  init_pll_manager();
  CDB_PLL_TYPE_ENUM const config_type = get_pll_type_for_config(atom, type);
  bool const ignore = is_migration_ignored_for_pll(atom);
  CUT_PLL_CONFIG& config = cached_config(config_type, ignore);
  KASSERT(this->m_pll_manager != 0);
  // Needed before the refill, which reaches the calculator through m_manager.
  config.m_manager = m_pll_manager.get();
  PLLC_PLL_QUERY query;
  get_pll_query_for_type(atom, config_type, ignore, &query);
  if (cut_pll_is_pll_query_equal(&config.m_query, &query)) return &config;
  if (init_pll_config_from_query(&config, &query)) return &config;
  // The failed refill has already stored the query in the record. Without the reset, the same
  // request would match next time and return limits that were never filled in.
  config.m_query.reset_query();
  return nullptr;
}

// Type and family are set even without a device; part and speed grade need a loaded device whose
// part is valid.
void CUT_PLL_COMPUTATION_UTIL_IMPL::get_pll_query_for_type(CDB_ATOM_NODE const* atom, CDB_PLL_TYPE_ENUM config_type,
                                                           bool ignore_migration, PLLC_PLL_QUERY* query) {
  static CFG_READ_ONCE_SWITCH const military_hack_disabled("pll_disable_military_temp_hack", true);
  if (!is_config_type(config_type)) KINTERNAL_ERROR("unsupported PLL type");
  query->set_type(config_type);
  query->set_family(dstr_get_user_string(m_user_family));
  // Stands before the migration parts are added, because each of them is passed the query's
  // operating conditions.
  set_pll_query_opcond(atom, query);
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) {
    msg_vdebug_impl(2, "NOTE: Device not loaded when reading PLL config");
  } else {
    DEV_BASIC_INFO const* basic_info = device->get_basic_info();
    if (basic_info && basic_info->get_device_enum() != DEVICE_WITHOUT_PLL_QUERY) {
      KASSERT(m_user_family == basic_info->get_family_enum());
      DEV_PART_ENUM const part = basic_info->get_part_enum();
      if (DEV_PART_MANAGER::is_valid_part(part)) {
        query->set_part(dstr_get_user_string(part));
        query->set_speed_grade(speed_grade_text(part));
      }
    }
    if (ignore_migration)
      msg_vdebug_impl(2, "NOTE: Skipping migration info processing");
    else
      add_migration_parts(query);
  }
  // Comes last so that it replaces the part and speed grade taken from the device; the migration
  // parts stay as added. Since the disabling switch defaults to on, this step runs only when that
  // switch is turned off.
  if (is_military_temperature_device() && !military_hack_disabled.is_on()) {
    query->set_part(nullptr);
    query->set_speed_grade(dstr_get_user_string(MILITARY_SPEED_GRADE));
    msg_vdebug_impl(2, "Forcing use of restrictions from -5 for military temperature device");
  }
}

// Relies on the caller having found a device. Each part goes in with its own family and speed
// grade, and the device's own part is skipped because it is the query's main part.
void CUT_PLL_COMPUTATION_UTIL_IMPL::add_migration_parts(PLLC_PLL_QUERY* query) const {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_MIGRATION_INFO const* migration = device->get_migration_info();
  if (!migration) return;
  DEV_PART_ENUM const own = device->get_basic_info()->get_part_enum();
  for (DEV_PART_ENUM part : migration->get_migratable_parts()) {
    if (part == own) continue;
    query->add_migration_part(dstr_get_user_string(DEV_PART_MANAGER::get_family_of(part)),
                              dstr_get_user_string(part), speed_grade_text(part), &query->get_opcond());
  }
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::set_pll_query_opcond(CDB_ATOM_NODE const*, PLLC_PLL_QUERY*) const {}

// Stores the query first, then has the calculator fill m_info, then overrides single limits. On
// false the stored query is left for the caller to clear.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::init_pll_config_from_query(CUT_PLL_CONFIG* pll_config,
                                                              PLLC_PLL_QUERY const* pll_query) {
  KASSERT(pll_config != 0);
  KASSERT(pll_query != 0);
  pll_config->m_query = *pll_query;
  if (!pll_config->m_manager->init_pll_info(&pll_config->m_info, *pll_query, true)) return false;
  if (is_military_temperature_device()) apply_military_limits(pll_config);
  bool const fin_limit_adjust = cfg_is_on("pll_fin_limit_adjust", false);
  msg_vdebug_impl(2, "At cut_pll_computation_util: hack timing info, pll_min_bypass = %d", fin_limit_adjust ? 1 : 0);
  // Follows the military limits and so wins over them: with both active the maximum periods end at
  // 500000, not 40000.
  if (fin_limit_adjust) {
    pll_config->m_info.input_max_period = ADJUSTED_MAX_INPUT_PERIOD;
    pll_config->m_info.pfd_max_period = ADJUSTED_MAX_INPUT_PERIOD;
    msg_vdebug_impl(2, "Setting PLL minimum input and PFD to 2 MHz");
  }
  static CFG_READ_ONCE_SWITCH const dump_configs("cut_pll_dump_pll_config", false);
  // Dumped after the overrides, so the file shows the limits as callers get them.
  if (dump_configs.is_on()) dump_pll_config(pll_config);
  write_config_debug_lines(*pll_query);
  return true;
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::apply_military_limits(CUT_PLL_CONFIG* pll_config) const {
  // By default the general hack is disabled, the PFD hack is on and the ratio hack off, so the
  // periods are limited and the ratio keeps the calculator's value. Turning
  // pll_disable_military_temp_hack off applies both, whatever the other two say.
  bool const hack_disabled = cfg_is_on("pll_disable_military_temp_hack", true);
  bool const pfd_input_hack = cfg_is_on("pll_military_temp_pfd_input_hack", true);
  bool const spe_hack = cfg_is_on("pll_military_temp_spe_hack", false);
  if (!hack_disabled || pfd_input_hack) {
    pll_config->m_info.input_max_period = MILITARY_MAX_INPUT_PERIOD;
    pll_config->m_info.pfd_max_period = MILITARY_MAX_INPUT_PERIOD;
    msg_vdebug_impl(2, "Set required min PFD freq for military temperature device");
  }
  if (!hack_disabled || spe_hack) {
    PLLC_PLL_BASIC_INFO* basic_info = pll_config->m_info.get_basic_info();
    KASSERT(basic_info != 0);
    basic_info->spe_ratio_constant_x = MILITARY_SPE_RATIO_CONSTANT_X;
    msg_vdebug_impl(2, "Set required M/Icp ratio for military temperature device");
  }
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::write_config_debug_lines(PLLC_PLL_QUERY const& query) const {
  msg_vdebug_impl(2, "Initialized PLL config for type=%s, family=%s, part=%s, speed_grade=%s",
                  cut_get_ccl_pll_type_name(query.get_type()), text_or_dashes(query.get_family()),
                  text_or_dashes(query.get_part()), text_or_dashes(query.get_speed_grade()));
  for (int i = 0; i < query.get_number_of_migration_parts(); ++i) {
    char const *family = nullptr, *part = nullptr, *speed_grade = nullptr;
    query.get_migration_part_info(i, &family, &part, &speed_grade);
    msg_vdebug_impl(2, "   migration_part[%u]: family=%s, part=%s, speed_grade=%s", static_cast<unsigned>(i),
                    text_or_dashes(family), text_or_dashes(part), text_or_dashes(speed_grade));
  }
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::dump_pll_config(CUT_PLL_CONFIG const* pll_config) const {
  KASSERT(pll_config != 0);
  // The counter is static, so numbering runs on across objects and the first file is
  // pll_config.0.txt.
  static int dump_number = 0;
  int const number = dump_number++;
  std::ostringstream out;
  out << "# Dump of PLL_CONFIG\n#   Dump Number: " << number << "\n\n";
  pll_config->dump(out);
  gen_write_debug_file("pll_config." + std::to_string(number) + ".txt", out.view());
}

std::string CUT_PLL_COMPUTATION_UTIL_IMPL::get_pll_type_name(CDB_ATOM_NODE const* atom, CDB_PLL_TYPE_ENUM type) const {
  KASSERT(atom != 0);
  // Where the atom does not support several PLL types, the family name serves and the type
  // argument is ignored.
  if (!CUT_PLL_UTIL::is_multiple_pll_types_supported(atom)) return DEV_FAMILY_MANAGER::get_user_string_name(m_user_family);
  if (type == CDB_PLL_TYPE_INVALID) type = CUT_PLL_UTIL::get_pll_type(atom);
  return CUT_PLL_UTIL::get_pll_type_user_name(atom, type);
}

// Looks only at a switch that is off by default, not at the loaded device. It guards both the
// query's speed grade override and the military limits.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::is_military_temperature_device() const {
  return cfg_is_on("pll_force_military_temp_device", false);
}
