/*
 * Pairs silicon revisions with devices, and works out which supply voltages an HSSI atom's power
 * mode permits. The revision queries share two file-level maps, one per direction, which are
 * filled on first use. The voltage query turns the atom's power parameter into a level from 0 to
 * 2, lets a power assignment on the atom or its pin replace it, then collects the voltages the
 * supply allows from that level upward. Constant tables hold what differs between atom types, so
 * the query itself has no branch per type.
 */
#include "cut_wy_hssi_pma_util_sys.h"

#include <algorithm>
#include <map>
#include <string>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "cut_voltage_util_sys.h"
#include "dev/dev_dstr.h"
#include "dev/dev_part_manager.h"
#include "dev/dev_voltage_info.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

struct SILICON_DEVICE {
  CDB_SILICON_REV_ENUM rev;
  DEV_DEVICE_ENUM device;
};
constexpr SILICON_DEVICE cut_wy_silicon_dev_array[] = {
    {CDB_SILICON_REV_WY_REV_A, DEV_DEVICE_WYV_M793},
    {CDB_SILICON_REV_WY_REV_B, DEV_DEVICE_WYV_M844},
};
// Both maps are filled together from cut_wy_silicon_dev_array, so a revision and its device can be
// looked up from either side.
std::map<CDB_SILICON_REV_ENUM, DEV_DEVICE_ENUM> cut_wy_silicon_rev_to_device;
std::map<DEV_DEVICE_ENUM, CDB_SILICON_REV_ENUM> cut_wy_device_to_silicon_rev;

void debug_line(char const* text) { msg_vdebug_impl(2, "%s", text); }

constexpr unsigned LEVEL_COUNT = 3;
// Ascending order matters: the index is the power level, shared with LEVEL_TABLE::allowed and
// POWER_ASSIGNMENT_LEVELS, and the voltage query walks upward from it.
constexpr DEV_VOLTAGE_ENUM LEVEL_VOLTAGES[LEVEL_COUNT] = {DEV_VOLTAGE_0_9V, DEV_VOLTAGE_0_95V, DEV_VOLTAGE_1_1V};

// Which of the three levels the supply allows.
struct LEVEL_TABLE {
  bool allowed[LEVEL_COUNT] = {};
};

LEVEL_TABLE level_table_of(DEV_POWER_SUPPLY_ENUM supply) {
  std::vector<int> millivolts = CUT_VOLTAGE_UTIL::get_valid_voltages_of_power_supply(supply);
  std::sort(millivolts.begin(), millivolts.end());
  LEVEL_TABLE table;
  for (int mv : millivolts) {
    DEV_VOLTAGE_ENUM const vol_enum = DEV_VOLTAGE_INFO::voltage_mv_to_enum(mv);
    // A voltage without an enum value is skipped, whereas one that has an enum but is not among
    // the three levels is an internal error.
    if (vol_enum == DEV_VOLTAGE_INVALID) continue;
    auto const level = std::find(std::begin(LEVEL_VOLTAGES), std::end(LEVEL_VOLTAGES), vol_enum);
    if (level == std::end(LEVEL_VOLTAGES)) KINTERNAL_ERROR("vol_enum == DEV_VOLTAGE_INVALID");
    table.allowed[level - std::begin(LEVEL_VOLTAGES)] = true;
  }
  return table;
}

// Where a kind's power assignments are looked up.
enum ASSIGNMENTS_OF { OF_ATOM, OF_PIN, OF_PIN_UNLESS_IDLE };
// Marks kinds without an idle parameter; it is tested before any lookup, so it never reaches
// get_enum_data.
constexpr CGA_ENUM_DATA_ENUM NO_IDLE_FLAG = CGA_ENUM_DATA_ENUM(-1);

struct POWER_KIND {
  CDB_ATOM_BASIC_TYPE type;
  CGA_ENUM_DATA_ENUM power_mode;
  int level_offset;  // the level is the parameter's value less this
  ASSIGNMENTS_OF assignments;
  CGA_ENUM_DATA_ENUM idle_flag;
};
constexpr POWER_KIND POWER_KINDS[] = {
    {CDB_ATOM_CMU_FPLL_ENUM, CGA_ENUM_CMU_FPLL_POWER_MODE, 0, OF_ATOM, NO_IDLE_FLAG},
    {CDB_ATOM_HSSI_PX2_CMU_FPLL_ENUM, CGA_ENUM_PX2_CMU_FPLL_POWER_MODE, 1, OF_ATOM, NO_IDLE_FLAG},
    {CDB_ATOM_HSSI_PX2_PMA_CDR_PLL_ENUM, CGA_ENUM_PX2_CDR_PLL_POWER_MODE, 1, OF_ATOM, NO_IDLE_FLAG},
    {CDB_ATOM_HSSI_PX2_PMA_LC_PLL_ENUM, CGA_ENUM_PX2_LC_PLL_POWER_MODE, 1, OF_ATOM, NO_IDLE_FLAG},
    {CDB_ATOM_HSSI_PX2_PMA_RX_BUF_ENUM, CGA_ENUM_PM_PX2_RX_PATH_POWER_MODE, 1, OF_PIN, NO_IDLE_FLAG},
    {CDB_ATOM_HSSI_PX2_PMA_TX_BUF_ENUM, CGA_ENUM_PM_PX2_TX_PATH_POWER_MODE, 1, OF_PIN_UNLESS_IDLE,
     CGA_ENUM_ENABLE_IDLE_TX_CHANNEL_SUPPORT},
    {CDB_ATOM_HSSI_PX_PMA_LC_PLL_ENUM, CGA_ENUM_PM_LC_PLL_POWER_MODE, 0, OF_ATOM, NO_IDLE_FLAG},
    {CDB_ATOM_HSSI_PX_PMA_RX_BUF_ENUM, CGA_ENUM_PM_PX_RX_PATH_POWER_MODE, 0, OF_PIN, NO_IDLE_FLAG},
    {CDB_ATOM_HSSI_PX_PMA_TX_BUF_ENUM, CGA_ENUM_PM_PX_TX_PATH_POWER_MODE, 0, OF_PIN_UNLESS_IDLE,
     CGA_ENUM_PX_ENABLE_IDLE_TX_CHANNEL_SUPPORT},
    {CDB_ATOM_HSSI_PMA_CDR_PLL_ENUM, CGA_ENUM_PM_CDR_PLL_POWER_MODE, 0, OF_ATOM, NO_IDLE_FLAG},
};

POWER_KIND const* power_kind_of(CDB_ATOM_BASIC_TYPE type) {
  for (POWER_KIND const& kind : POWER_KINDS)
    if (kind.type == type) return &kind;
  // Null tells the voltage query that the type has no power mode to check.
  return nullptr;
}

int enum_value(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id) {
  int value = 0;
  // A failed read counts as 0, which is level 0 for kinds with offset 0 but level -1, out of
  // range, for those with offset 1.
  if (!cga_current_interface()->get_enum_data(atom, id, &value)) return 0;
  return value;
}

char const* const POWER_ASSIGNMENT_NAMES[] = {
    "atx_pll_power_mode",
    "cmu_fpll_power_mode",
    "cdr_pll_power_mode",
    "pma_rx_buf_pm_px_rx_path_power_mode",
    "pma_tx_buf_pm_px_tx_path_power_mode",
    "pma_rx_buf_pm_px2_rx_path_power_mode",
    "pma_tx_buf_pm_px2_tx_path_power_mode",
};
// The position is the level, so "mid_power" gives 1, the index of 0.95 V in LEVEL_VOLTAGES.
char const* const POWER_ASSIGNMENT_LEVELS[LEVEL_COUNT] = {"low_power", "mid_power", "high_perf"};

bool is_power_assignment(std::string const& name) {
  return std::find(std::begin(POWER_ASSIGNMENT_NAMES), std::end(POWER_ASSIGNMENT_NAMES), name) !=
         std::end(POWER_ASSIGNMENT_NAMES);
}

// The level the assignments set, the last counting one winning; `level` when none does.
int assigned_level(std::map<std::string, std::string> const& assignments, int level) {
  // The map iterates in name order, so when several power assignments are present the
  // alphabetically last one with a known value decides. An unknown value leaves the level found so
  // far.
  for (auto const& [name, value] : assignments) {
    if (!is_power_assignment(name)) continue;
    msg_vdebug_impl(2, "KSF Power Assignment %s=%s", name.c_str(), value.c_str());
    auto const found = std::find(std::begin(POWER_ASSIGNMENT_LEVELS), std::end(POWER_ASSIGNMENT_LEVELS), value);
    if (found != std::end(POWER_ASSIGNMENT_LEVELS)) level = static_cast<int>(found - std::begin(POWER_ASSIGNMENT_LEVELS));
  }
  return level;
}

}  // namespace

CUT_WY_HSSI_PMA_UTIL::CUT_WY_HSSI_PMA_UTIL(CUT_HSSI_NETLIST_UTIL* netlist_util) : CUT_DU_HSSI_PMA_UTIL(netlist_util) {
  debug_line("CUT_WY_HSSI_PMA_UTIL successfully CREATED");
}

CUT_WY_HSSI_PMA_UTIL::~CUT_WY_HSSI_PMA_UTIL() { debug_line("CUT_WY_HSSI_UTIL successfully DESTROYED"); }

void CUT_WY_HSSI_PMA_UTIL::load_silicon_rev_map() {
  // One map stands for both, since they are only filled together here; later calls return at once.
  if (!cut_wy_silicon_rev_to_device.empty()) return;
  for (SILICON_DEVICE const& pair : cut_wy_silicon_dev_array) {
    cut_wy_silicon_rev_to_device.emplace(pair.rev, pair.device);
    cut_wy_device_to_silicon_rev.emplace(pair.device, pair.rev);
  }
}

CDB_SILICON_REV_ENUM CUT_WY_HSSI_PMA_UTIL::get_silicon_rev(DEV_DEVICE_ENUM device) {
  load_silicon_rev_map();
  if (cut_wy_device_to_silicon_rev.empty()) KINTERNAL_ERROR("!cut_wy_device_to_silicon_rev.empty()");
  // The base device is tried first, so variants share its revision; the device itself is the
  // fallback.
  auto found = cut_wy_device_to_silicon_rev.find(DEV_PART_MANAGER::get_base_device_of(device));
  if (found == cut_wy_device_to_silicon_rev.end()) found = cut_wy_device_to_silicon_rev.find(device);
  if (found == cut_wy_device_to_silicon_rev.end()) {
    KINTERNAL_ERROR("it != cut_wy_device_to_silicon_rev.end()");
    return CDB_SILICON_REV_NONE;
  }
  return found->second;
}

bool CUT_WY_HSSI_PMA_UTIL::is_silicon_rev_match_device(CDB_SILICON_REV_ENUM rev, DEV_DEVICE_ENUM device) {
  load_silicon_rev_map();
  if (cut_wy_silicon_rev_to_device.empty()) KINTERNAL_ERROR("Legality Check: Not load silicon revision and device map!");
  auto const paired = cut_wy_silicon_rev_to_device.find(rev);
  if (paired == cut_wy_silicon_rev_to_device.end()) {
    KINTERNAL_ERROR(BREVANT::fmt_sprintf("Legality Check: Not support this silicon revision=%d !", static_cast<int>(rev)));
    return false;
  }
  if (paired->second == device) return true;
  // A listed device paired with another revision is a plain mismatch: revision A with
  // DEV_DEVICE_WYV_M844 gives false with no error. Only a device absent from the table is
  // reported.
  if (cut_wy_device_to_silicon_rev.count(device)) return false;
  KINTERNAL_ERROR(BREVANT::fmt_sprintf("Legality Check: Not support this device=%s !", dstr_get_user_string(device)));
  return false;
}

bool CUT_WY_HSSI_PMA_UTIL::get_power_supply_voltage_for_hssi_atom(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                                                  std::vector<DEV_VOLTAGE_ENUM>& voltages,
                                                                  BIG_TIME& /*data_rate*/,
                                                                  DEV_VOLTAGE_ENUM* rejected) {
  if (!(atom != NULL)) KINTERNAL_ERROR("hssi_atom != NULL");
  // Other supplies pass unchecked, and voltages stays untouched.
  if (supply != DEV_POWER_SUPPLY_VCCET && supply != DEV_POWER_SUPPLY_VCCER) return true;
  LEVEL_TABLE const levels = level_table_of(supply);
  POWER_KIND const* kind = power_kind_of(atom->get_basic_type());
  if (!kind) return true;
  int level = enum_value(atom, kind->power_mode) - kind->level_offset;

  // For an idle transmit buffer holder becomes null, so the pin's assignments are not consulted
  // and the atom's own parameter sets the level.
  bool const idle = kind->idle_flag != NO_IDLE_FLAG && enum_value(atom, kind->idle_flag) != 0;
  CDB_ATOM_NODE* holder = kind->assignments == OF_ATOM ? atom
                          : idle                       ? nullptr
                                                       : get_pin_from_hssi_buffer(atom);
  if (holder) {
    XCVR_PARAM_ASSIGNMENTS assignments;
    get_xcvr_param_assignment(holder, assignments);
    auto const found = assignments.find(holder);
    if (found != assignments.end()) level = assigned_level(found->second, level);
  }
  // Nothing is added for a level outside 0 to 2; the result then depends on entries the caller had
  // already put in voltages.
  if (level < 0 || level >= static_cast<int>(LEVEL_COUNT)) return !voltages.empty();
  // A parameter of 2 with offset 1 gives level 1, so 0.95 V and 1.1 V are added if the supply
  // allows them. If it allows only 0.9 V, nothing is added, and with voltages empty on entry the
  // call fails and rejected receives 0.95 V.
  for (unsigned at = level; at < LEVEL_COUNT; ++at)
    if (levels.allowed[at]) voltages.push_back(LEVEL_VOLTAGES[at]);
  if (!voltages.empty()) return true;
  // The caller must pass rejected whenever failure is possible, as it is written only on this
  // path.
  if (!rejected) KINTERNAL_ERROR("rejected != NULL");
  *rejected = LEVEL_VOLTAGES[level];
  return false;
}
