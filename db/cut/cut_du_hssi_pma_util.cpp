/*
 * Sets parameters on transceiver (HSSI) atoms for the current part and works out which VCCER/VCCET
 * voltages an atom may use. Methods find related atoms through the clusters of m_netlist_util,
 * look values up in constant tables, and read or write them through the current CGA interface. A
 * voltage query on a PMA buffer first writes the speed grade and link, because the rule solver's
 * inputs are read back from the atom; the solved power modes become voltages, which a user
 * assignment can narrow to one. The silicon revision maps, filled on first use, and the set of
 * already reported buffers are shared by all instances.
 */
#include "cut_du_hssi_pma_util_sys.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "acf/acf_variables.h"
#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "constra/constra_rules.h"
#include "cut_acf_assignment_util_sys.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_util_sys.h"
#include "cut_hssi_netlist_util_sys.h"
#include "cut_msgs.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_operating_conditions.h"
#include "dev/dev_part_manager.h"
#include "dev/dev_voltage_info.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/cdb_hssi_enums.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_option.h"
#include "ktl/ktl_ascii.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

// Dynamic initialisation within one source file runs from top to bottom, so this object is
// constructed before the call on the next line and before the maps further down. Keep it first.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma operator runs the initialisation for its side effect and then yields 0; the variable
// exists just to make the call happen during static initialisation.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// One pairing of a silicon revision with its base device. The pairs are one to one, which lets
// load_silicon_rev_map build a map in either direction from the same array.
struct SILICON_DEVICE {
  CDB_SILICON_REV_ENUM rev;
  DEV_DEVICE_ENUM device;
};
// Adding a device means adding one row here. Both the revision and the device must be new, since
// emplace in load_silicon_rev_map keeps the first entry of a duplicate key and drops the later
// one, leaving the two maps out of step.
constexpr SILICON_DEVICE cut_du_silicon_dev_array[] = {
    {CDB_SILICON_REV_DU_REV_A, DEV_DEVICE_DUS_M953}, {CDB_SILICON_REV_DU_REV_B, DEV_DEVICE_DUS_M956},
    {CDB_SILICON_REV_DU_REV_E, DEV_DEVICE_DUS_M944}, {CDB_SILICON_REV_DU_REV_C, DEV_DEVICE_DUS_M941},
    {CDB_SILICON_REV_DU_REV_F, DEV_DEVICE_DUS_M930}, {CDB_SILICON_REV_DU_REV_G, DEV_DEVICE_DUS_M959},
    {CDB_SILICON_REV_DU_REV_H, DEV_DEVICE_DUS_M962}, {CDB_SILICON_REV_DU_REV_I, DEV_DEVICE_DUS_M971},
};
// Both maps stay empty until load_silicon_rev_map runs, so a function that reads them has to call
// it first.
std::map<CDB_SILICON_REV_ENUM, DEV_DEVICE_ENUM> cut_du_silicon_rev_to_device;
std::map<DEV_DEVICE_ENUM, CDB_SILICON_REV_ENUM> cut_du_device_to_silicon_rev;

// The text goes through "%s" instead of serving as the format itself, so a percent sign in an
// atom's path is printed and not interpreted.
void debug_line(std::string const& text) { msg_vdebug_impl(2, "%s", text.c_str()); }

// An atom without an instance name gives an empty string, so callers can concatenate or print the
// result without a null test. Unnamed atoms therefore all look alike to code that uses the path as
// a key.
std::string short_path(CDB_ATOM_NODE const* atom) {
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  return name ? name->get_short_hpath(HDB_HPATH_FORMAT_FULL) : std::string();
}

// The configured whole number is printed and read back as a time in Mbps, so 11300 becomes a limit
// of 11300 Mbps that compares directly with the rates computed below. The default applies through
// cfg_get_int_value.
BIG_TIME data_rate_limit(char const* key, int default_mbps) {
  BIG_TIME limit(0, ACF_TIME_UNIT_MBPS);
  limit.set_time(BREVANT::fmt_sprintf("%d", cfg_get_int_value(key, default_mbps)), ACF_TIME_UNIT_MBPS, true);
  return limit;
}

// Covers the plain, PX and PX2 variants. is_pma_buffer_kind further down accepts the plain RX and
// TX types alone, so the two tests can't be swapped.
bool is_rx_buffer_kind(CDB_ATOM_BASIC_TYPE type) {
  return type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM || type == CDB_ATOM_HSSI_PX_PMA_RX_BUF_ENUM ||
         type == CDB_ATOM_HSSI_PX2_PMA_RX_BUF_ENUM;
}
bool is_tx_buffer_kind(CDB_ATOM_BASIC_TYPE type) {
  return type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM || type == CDB_ATOM_HSSI_PX_PMA_TX_BUF_ENUM ||
         type == CDB_ATOM_HSSI_PX2_PMA_TX_BUF_ENUM;
}
// The kinds that get_io_buffer_from_hssi_buffer and get_pin_from_hssi_buffer accept. The
// PIPE_GEN1_2 kind passes this test but has no I/O buffer to find, so those methods return null
// for it.
bool is_transceiver_buffer_kind(CDB_ATOM_BASIC_TYPE type) {
  return is_rx_buffer_kind(type) || is_tx_buffer_kind(type) || type == CDB_ATOM_HSSI_REFCLK_DIVIDER_ENUM ||
         type == CDB_ATOM_HSSI_PIPE_GEN1_2_ENUM;
}
// The kinds that take the PM speed grade. The PX and PX2 buffers are not among them, so
// set_speed_grade_param_of_hssi_atom leaves those untouched.
bool is_pm_kind(CDB_ATOM_BASIC_TYPE type) {
  return type == CDB_ATOM_CMU_FPLL_ENUM || type == CDB_ATOM_HSSI_PMA_CDR_PLL_ENUM ||
         type == CDB_ATOM_HSSI_PMA_LC_PLL_ENUM || type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM ||
         type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM || type == CDB_ATOM_PLL_ENUM;
}

DEV_DEVICE const* current_device() { return DMGR_UTILITY::get_current_device(); }

// For callers that can't go on without the data: a missing device or missing supply information is
// an internal error here. speed_graded_part tests the same two conditions but answers
// DEV_PART_INVALID, which its callers treat as nothing to do.
DEV_POWER_SUPPLY_INFO const* current_power_supply_info() {
  DEV_DEVICE const* device = current_device();
  DEV_POWER_SUPPLY_INFO const* part_info_db = device ? device->get_power_supply_info() : nullptr;
  if (!part_info_db) KINTERNAL_ERROR("part_info_db");
  return part_info_db;
}

// The current part when the speed grades apply to it: a real part of a current device
// that has power-supply information; DEV_PART_INVALID otherwise.
DEV_PART_ENUM speed_graded_part() {
  DEV_DEVICE const* device = current_device();
  if (!device || !device->get_power_supply_info()) return DEV_PART_INVALID;
  DEV_PART_ENUM const part = device->get_basic_info()->get_part_enum();
  // Both bounds are exclusive, so DEV_PART_GENERIC and anything after it count as no real part,
  // just like DEV_PART_INVALID.
  return part > DEV_PART_INVALID && part < DEV_PART_GENERIC ? part : DEV_PART_INVALID;
}

// The speed-grade tables: a value per temperature column, NO_VALUE where none is.
constexpr int NO_VALUE = -1;
// The enumerators index the value arrays of PM_ROW and PCS_ROW and the PM_UNKNOWN messages, so
// their order must match the order of the initialisers there. COLUMN_COUNT is the array size and
// doubles as the "no column" answer, which must never be used as an index.
enum TEMPERATURE_COLUMN { EXTENDED, INDUSTRIAL, MILITARY, COLUMN_COUNT };

// The column of a temperature grade; COLUMN_COUNT for one without a column.
TEMPERATURE_COLUMN column_of(DEV_TEMPERATURE_ENUM temperature) {
  switch (temperature) {
    case DEV_TEMPERATURE_EXTENDED:
    case DEV_TEMPERATURE_EXTENDED_INDUSTRIAL:
      // Extended and extended-industrial parts share one column and so get the same E grades.
      return EXTENDED;
    case DEV_TEMPERATURE_INDUSTRIAL:
      return INDUSTRIAL;
    case DEV_TEMPERATURE_MILITARY:
      return MILITARY;
    default:
      return COLUMN_COUNT;
  }
}

// One HSSI speed grade with its CDB value for each temperature column, in the order of
// TEMPERATURE_COLUMN.
struct PM_ROW {
  int hssi_speed_grade;
  int value[COLUMN_COUNT];
};
// Grade 4 is the one row with a military value, and that value is the industrial I4. A military
// part of another grade finds no value and ends in the internal error.
constexpr PM_ROW PM_TABLE[] = {
    {1, {CDB_PM_SPEED_GRADE_E1, CDB_PM_SPEED_GRADE_I1, NO_VALUE}},
    {2, {CDB_PM_SPEED_GRADE_E2, CDB_PM_SPEED_GRADE_I2, NO_VALUE}},
    {3, {CDB_PM_SPEED_GRADE_E3, CDB_PM_SPEED_GRADE_I3, NO_VALUE}},
    {4, {CDB_PM_SPEED_GRADE_E4, CDB_PM_SPEED_GRADE_I4, CDB_PM_SPEED_GRADE_I4}},
    {5, {CDB_PM_SPEED_GRADE_E5, CDB_PM_SPEED_GRADE_I5, NO_VALUE}},
};
char const* const PM_UNKNOWN[COLUMN_COUNT] = {"Unknown hssi speed grade for extended temperature",
                                              "Unknown hssi speed grade for industrial temperature",
                                              "Unknown hssi speed grade for military temperature"};

// Finds the row by the part's HSSI speed grade and the column by its temperature. An industrial
// part of grade 3 gives CDB_PM_SPEED_GRADE_I3; a military part of grade 2 matches its row but
// meets NO_VALUE, so the search goes on, finds nothing and reports the military message.
int pm_speed_grade_of(DEV_PART_ENUM part) {
  TEMPERATURE_COLUMN const column = column_of(DEV_PART_MANAGER::get_temperature_grade_of(part));
  // This test has to come before the loop and the PM_UNKNOWN lookup, because COLUMN_COUNT lies one
  // past the end of both arrays.
  if (column == COLUMN_COUNT) KINTERNAL_ERROR("Unknown temperature_enum");
  int const grade = DEV_PART_MANAGER::get_hssi_speed_grade_of(part);
  for (PM_ROW const& row : PM_TABLE)
    if (row.hssi_speed_grade == grade && row.value[column] != NO_VALUE) return row.value[column];
  KINTERNAL_ERROR(PM_UNKNOWN[column]);
  return NO_VALUE;
}

// Like PM_ROW, but keyed by marketing speed, with a flag for speeds that count on the small
// devices alone.
struct PCS_ROW {
  DEV_SPEED_ENUM marketing_speed;
  bool only_small_devices;  // only on devices 183 to 186
  int value[COLUMN_COUNT];
};
// DEV_SPEED_1 and DEV_SPEED_47 map to the same grades. DEV_SPEED_21 and DEV_SPEED_26 repeat the
// grades of DEV_SPEED_6 and DEV_SPEED_12 for small devices and, unlike DEV_SPEED_6, the
// DEV_SPEED_21 row has a military value too.
constexpr PCS_ROW PCS_TABLE[] = {
    {DEV_SPEED_1, false, {CDB_HD_PCS_CHANNEL_SPEED_GRADE_E1, CDB_HD_PCS_CHANNEL_SPEED_GRADE_I1, NO_VALUE}},
    {DEV_SPEED_47, false, {CDB_HD_PCS_CHANNEL_SPEED_GRADE_E1, CDB_HD_PCS_CHANNEL_SPEED_GRADE_I1, NO_VALUE}},
    {DEV_SPEED_6, false, {CDB_HD_PCS_CHANNEL_SPEED_GRADE_E2, CDB_HD_PCS_CHANNEL_SPEED_GRADE_I2, NO_VALUE}},
    {DEV_SPEED_12,
     false,
     {CDB_HD_PCS_CHANNEL_SPEED_GRADE_E3, CDB_HD_PCS_CHANNEL_SPEED_GRADE_I3, CDB_HD_PCS_CHANNEL_SPEED_GRADE_I3}},
    {DEV_SPEED_21,
     true,
     {CDB_HD_PCS_CHANNEL_SPEED_GRADE_E2, CDB_HD_PCS_CHANNEL_SPEED_GRADE_I2, CDB_HD_PCS_CHANNEL_SPEED_GRADE_I2}},
    {DEV_SPEED_26,
     true,
     {CDB_HD_PCS_CHANNEL_SPEED_GRADE_E3, CDB_HD_PCS_CHANNEL_SPEED_GRADE_I3, CDB_HD_PCS_CHANNEL_SPEED_GRADE_I3}},
};

// A range test, so it relies on the enumerators from DEV_DEVICE_DUS_C1 to DEV_DEVICE_DUS_C4
// staying contiguous; a device inserted between them would count as small.
bool is_small_device(DEV_DEVICE_ENUM device) { return device >= DEV_DEVICE_DUS_C1 && device <= DEV_DEVICE_DUS_C4; }

// A row applies when the speed matches, the device may use it and its temperature column holds a
// value. A military part of DEV_SPEED_12 gives I3 on a device of any size, while DEV_SPEED_21
// gives I2 on a small device and the internal error on another.
int pcs_speed_grade_of(DEV_PART_ENUM part) {
  TEMPERATURE_COLUMN const column = column_of(DEV_PART_MANAGER::get_temperature_grade_of(part));
  DEV_SPEED_ENUM const speed = DEV_PART_MANAGER::get_marketing_speed_of(part, false);
  bool const small = is_small_device(DEV_PART_MANAGER::get_device_of(part));
  // Guards the index below: a temperature without a column skips the whole search and falls to the
  // error.
  if (column != COLUMN_COUNT)
    for (PCS_ROW const& row : PCS_TABLE)
      if (row.marketing_speed == speed && (small || !row.only_small_devices) && row.value[column] != NO_VALUE)
        return row.value[column];
  // Extended temperature has its own message. Industrial, military and unknown temperatures share
  // the second one.
  KINTERNAL_ERROR(column == EXTENDED ? "Unknown Marketing core speed grade for extended temperature"
                                     : "Unknown Marketing Core Speed Enum");
  return NO_VALUE;
}

// The "iostandard" value of a pad's I/O standard, NO_VALUE where none is.
struct IO_STANDARD_ROW {
  // The RX buffer and the refclk divider have separate enumerations for the same pad standard,
  // hence two value columns instead of one.
  DEV_IO_STANDARD_ENUM standard;
  int rx_buffer;
  int refclk_divider;
};
// HSSI_DIFFIO has a value for the RX buffer alone and DIFF_LVPECL for the refclk divider alone;
// the three standards between them serve both.
constexpr IO_STANDARD_ROW IO_STANDARD_TABLE[] = {
    {DEV_IO_STANDARD_HSSI_DIFFIO, CDB_PM_RX_IOSTANDARD_HSSI_DIFFIO, NO_VALUE},
    {DEV_IO_STANDARD_LVDS, CDB_PM_RX_IOSTANDARD_LVDS, CDB_PM_REFCLK_IOSTANDARD_LVDS},
    {DEV_IO_STANDARD_LVPECL, CDB_PM_RX_IOSTANDARD_LVPECL, CDB_PM_REFCLK_IOSTANDARD_LVPECL},
    {DEV_IO_STANDARD_HCSL, CDB_PM_RX_IOSTANDARD_HCSL, CDB_PM_REFCLK_IOSTANDARD_HCSL},
    {DEV_IO_STANDARD_DIFF_LVPECL, NO_VALUE, CDB_PM_REFCLK_IOSTANDARD_DIFF_LVPECL},
};

// The pointer to member picks the column, so one search serves both atom kinds. LVDS with
// refclk_divider gives CDB_PM_REFCLK_IOSTANDARD_LVDS, while HSSI_DIFFIO with the same column holds
// NO_VALUE and raises the caller's message.
int io_standard_value(int standard, int IO_STANDARD_ROW::*column, char const* unknown) {
  for (IO_STANDARD_ROW const& row : IO_STANDARD_TABLE)
    if (row.standard == standard && row.*column != NO_VALUE) return row.*column;
  KINTERNAL_ERROR(unknown);
  return NO_VALUE;
}

// The link parameter of a PMA buffer and the pad assignments it is taken from, in order.
struct LINK_SETTING {
  // The enumeration that the assignment's text is translated into, and also the atom parameter
  // that receives the result.
  CGA_ENUM_DATA_ENUM param;
  // Looked at before `second`, which counts only if this one isn't assigned on the pad.
  ACF_VARIABLE_TYPE_ENUM first;
  ACF_VARIABLE_TYPE_ENUM second;
};
constexpr LINK_SETTING RX_LINK = {CGA_ENUM_LINK_RX, ACF_VARIABLE_XCVR_RX_LINK, ACF_VARIABLE_XCVR_RX_LINK_TYPE};
constexpr LINK_SETTING TX_LINK = {CGA_ENUM_LINK_TX, ACF_VARIABLE_XCVR_TX_LINK, ACF_VARIABLE_XCVR_TX_LINK_TYPE};
// One default serves both directions. The assertion below stops the build if the RX and TX
// enumerations ever give LR different numbers, since link_value returns this constant for either.
constexpr int DEFAULT_LINK = CDB_PM_RX_LINK_LR;
static_assert(static_cast<int>(CDB_PM_TX_LINK_LR) == DEFAULT_LINK);

// Takes the link from the pad's assignments and falls back to LR when there is no pad or neither
// variable is assigned. If the first variable is assigned, the second is not consulted, even when
// the first one's value has no user string.
int link_value(CDB_ATOM_NODE* pad, LINK_SETTING const& link) {
  if (!pad) return DEFAULT_LINK;
  HDB_OPTION* option = CUT_ACF_ASSIGNMENT_UTIL::get_option_from_acf(pad, link.first);
  if (!option) option = CUT_ACF_ASSIGNMENT_UTIL::get_option_from_acf(pad, link.second);
  if (!option) return DEFAULT_LINK;
  // Starts at the default so that a value without a user string still returns LR; the assignment's
  // enumeration differs from the CGA one, and the string is what the two have in common.
  int value = DEFAULT_LINK;
  char const* text = acf_enum_type_to_user_string(option->get_enum_value());
  if (text) cga_string_to_enum_value(link.param, text, &value);
  return value;
}

// False means either that the atom is locked or that the interface refused the value; the two
// can't be told apart from the result. Most callers drop it, so a locked atom keeps its parameter
// silently.
bool write_if_modifiable(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) {
  return atom->is_modifiable() && cga_current_interface()->set_enum_data(atom, id, value);
}

void check_atom(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
}

}  // namespace

// Reads the configuration once, so a later change of these settings doesn't reach an existing
// object. The two rates are the upper ends of the low and medium power tiers used by
// allow_low_power_vccer_vccet_for_hssi_atom. The netlist utility is kept as a pointer, so it has
// to stay alive as long as this object uses it.
CUT_DU_HSSI_PMA_UTIL::CUT_DU_HSSI_PMA_UTIL(CUT_HSSI_NETLIST_UTIL* netlist_util)
    : m_debug(cfg_is_on("cut_du_hssi_pma_util_debug")),
      m_allow_gt_on_any_part(cfg_is_on("cut_du_hssi_allow_gt_on_any_part")),
      m_netlist_util(netlist_util),
      m_max_data_rate_for_low_power(data_rate_limit("max_data_rate_for_du_low_power", 11300)),
      m_max_data_rate_for_medium_power(data_rate_limit("max_data_rate_for_du_medium_power", 17400)) {
  if (m_debug) {
    debug_line("Maximum data rate for low power is " + m_max_data_rate_for_low_power.to_string(2));
    debug_line("Maximum data rate for medium power is " + m_max_data_rate_for_medium_power.to_string(2));
  }
  debug_line("CUT_DU_HSSI_PMA_UTIL successfully CREATED");
}

CUT_DU_HSSI_PMA_UTIL::~CUT_DU_HSSI_PMA_UTIL() { debug_line("CUT_DU_HSSI_UTIL successfully DESTROYED"); }

// Tests CDB_ATOM_TYPE, the family-specific type, and not the CDB_ATOM_BASIC_TYPE that the other
// methods here compare.
bool CUT_DU_HSSI_PMA_UTIL::is_in_check_atom_type(CDB_ATOM_TYPE type) {
  switch (type) {
    case CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM:
    case CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM:
    case CDB_ATOM_DUSKAVEL_HSSI_PMA_LC_PLL_ENUM:
    case CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM:
    case CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM:
      return true;
    default:
      return false;
  }
}

void CUT_DU_HSSI_PMA_UTIL::load_silicon_rev_map() {
  // One map's emptiness stands for both, which holds because they are filled together in the loop
  // below. Later calls return at once, so callers can call this freely.
  if (!cut_du_silicon_rev_to_device.empty()) return;
  for (SILICON_DEVICE const& pair : cut_du_silicon_dev_array) {
    cut_du_silicon_rev_to_device.emplace(pair.rev, pair.device);
    cut_du_device_to_silicon_rev.emplace(pair.device, pair.rev);
  }
}

// The device is first reduced to its base device, since the array lists base devices. A device
// with no entry gives CDB_SILICON_REV_NONE and no error, unlike in is_silicon_rev_match_device.
CDB_SILICON_REV_ENUM CUT_DU_HSSI_PMA_UTIL::get_silicon_rev(DEV_DEVICE_ENUM device) {
  load_silicon_rev_map();
  if (!(!cut_du_device_to_silicon_rev.empty())) KINTERNAL_ERROR("!cut_du_device_to_silicon_rev.empty()");
  auto const found = cut_du_device_to_silicon_rev.find(DEV_PART_MANAGER::get_base_device_of(device));
  return found == cut_du_device_to_silicon_rev.end() ? CDB_SILICON_REV_NONE : found->second;
}

// The device is compared as passed, without reduction to its base device. REV_A with M953 is true
// and REV_A with M956 is false, because M956 belongs to another revision. An unknown revision, or
// a device that is in no pair, is an internal error and not a mismatch.
bool CUT_DU_HSSI_PMA_UTIL::is_silicon_rev_match_device(CDB_SILICON_REV_ENUM rev, DEV_DEVICE_ENUM device) {
  load_silicon_rev_map();
  if (cut_du_silicon_rev_to_device.empty()) KINTERNAL_ERROR("Legality Check: Not load silicon revision and device map!");
  auto const paired = cut_du_silicon_rev_to_device.find(rev);
  if (paired == cut_du_silicon_rev_to_device.end())
    KINTERNAL_ERROR(BREVANT::fmt_sprintf("Legality Check: Not support this silicon revision=%d !", static_cast<int>(rev)));
  if (paired->second == device) return true;
  // Reached on a mismatch: a device known under another revision is a plain false, and what
  // remains is a device absent from the table.
  if (cut_du_device_to_silicon_rev.count(device)) return false;
  KINTERNAL_ERROR(BREVANT::fmt_sprintf("Legality Check: Not support this device=%s !", dstr_get_user_string(device)));
  return false;
}

namespace {

// The element of the atom's cluster of the type, or null.
CDB_ATOM_NODE* element_of_cluster(CUT_HSSI_NETLIST_UTIL const* util, CDB_ATOM_NODE const* atom,
                                  HINF_CLUSTER_TYPE_ENUM type, DEV_ELEMENT_ENUM element) {
  // Null covers both cases, an atom outside any cluster of this type and a cluster without the
  // element, so callers need a single test.
  CUT_HSSI_CLUSTER const* cluster = util->find_cluster(type, atom);
  return cluster ? cluster->find_atom(element) : nullptr;
}

bool is_io_buffer(CDB_ATOM_NODE const* atom) { return atom->is_io_ibuf() || atom->is_io_obuf(); }

}  // namespace

CDB_ATOM_NODE* CUT_DU_HSSI_PMA_UTIL::get_hssi_buf_atom(CDB_ATOM_NODE const* atom) const {
  if (!(m_netlist_util != NULL)) KINTERNAL_ERROR("m_netlist_util != NULL");
  // The RX channel is tried first and decides the answer: if the atom belongs to one that lacks
  // the RX buffer, the result is null and the TX channel is not searched.
  if (CUT_HSSI_CLUSTER const* rx = m_netlist_util->find_cluster(HINF_CLUSTER_TYPE_RX_CHANNEL, atom))
    return rx->find_atom(DEV_ELEMENT_HSSI_PMA_RX_BUF);
  if (CUT_HSSI_CLUSTER const* tx = m_netlist_util->find_cluster(HINF_CLUSTER_TYPE_TX_CHANNEL, atom))
    return tx->find_atom(DEV_ELEMENT_HSSI_PMA_TX_BUF);
  return nullptr;
}

// Goes from any atom of a channel or reference clock cluster to the I/O buffer of that cluster and
// on to the buffer's pad. Null means no cluster, no buffer in it, or no pad behind it.
CDB_ATOM_NODE* CUT_DU_HSSI_PMA_UTIL::get_pad_atom(CDB_ATOM_NODE const* atom) const {
  if (!(m_netlist_util != NULL)) KINTERNAL_ERROR("m_netlist_util != NULL");
  // A cluster type together with the element that is its I/O buffer. The table order is the search
  // order.
  struct LOOKUP {
    HINF_CLUSTER_TYPE_ENUM type;
    DEV_ELEMENT_ENUM element;
  };
  static constexpr LOOKUP LOOKUPS[] = {{HINF_CLUSTER_TYPE_RX_CHANNEL, DEV_ELEMENT_HSSI_INPUT_BUFFER},
                                       {HINF_CLUSTER_TYPE_TX_CHANNEL, DEV_ELEMENT_HSSI_OUTPUT_BUFFER},
                                       {HINF_CLUSTER_TYPE_REFCLK, DEV_ELEMENT_HSSI_INPUT_BUFFER}};
  for (LOOKUP const& lookup : LOOKUPS)
    if (CUT_HSSI_CLUSTER const* cluster = m_netlist_util->find_cluster(lookup.type, atom)) {
      CDB_ATOM_NODE const* buffer = cluster->find_atom(lookup.element);
      return buffer ? CUT_ATOM_IO::get_pad_from_buffer(buffer, true) : nullptr;
    }
  return nullptr;
}

// Picks the cluster type from the atom's kind and returns the I/O buffer element found there.
// Unlike get_pad_atom, it works without a netlist utility by returning null, and it insists on one
// of the transceiver kinds.
CDB_ATOM_NODE* CUT_DU_HSSI_PMA_UTIL::get_io_buffer_from_hssi_buffer(CDB_ATOM_NODE const* atom) const {
  check_atom(atom);
  CDB_ATOM_BASIC_TYPE const basic_type = atom->get_basic_type();
  if (!is_transceiver_buffer_kind(basic_type))
    KINTERNAL_ERROR(
        "(basic_type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM) || (basic_type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM)|| (basic_type "
        "== CDB_ATOM_HSSI_PX_PMA_RX_BUF_ENUM) || (basic_type == CDB_ATOM_HSSI_PX_PMA_TX_BUF_ENUM) || (basic_type == "
        "CDB_ATOM_HSSI_REFCLK_DIVIDER_ENUM) || (basic_type == CDB_ATOM_HSSI_PIPE_GEN1_2_ENUM) || (basic_type == "
        "CDB_ATOM_HSSI_PX2_PMA_RX_BUF_ENUM) || (basic_type == CDB_ATOM_HSSI_PX2_PMA_TX_BUF_ENUM)");
  if (!m_netlist_util || basic_type == CDB_ATOM_HSSI_PIPE_GEN1_2_ENUM) return nullptr;
  CDB_ATOM_NODE* buffer =
      is_rx_buffer_kind(basic_type)
          ? element_of_cluster(m_netlist_util, atom, HINF_CLUSTER_TYPE_RX_CHANNEL, DEV_ELEMENT_HSSI_INPUT_BUFFER)
      : is_tx_buffer_kind(basic_type)
          ? element_of_cluster(m_netlist_util, atom, HINF_CLUSTER_TYPE_TX_CHANNEL, DEV_ELEMENT_HSSI_OUTPUT_BUFFER)
          : element_of_cluster(m_netlist_util, atom, HINF_CLUSTER_TYPE_REFCLK, DEV_ELEMENT_HSSI_OUTPUT_BUFFER);
  // The cluster element is checked once more as an actual input or output buffer, because
  // get_pin_from_io_buffer raises an internal error for anything else.
  return buffer && is_io_buffer(buffer) ? buffer : nullptr;
}

// An input buffer is driven by its pad, so the search goes from the buffer's data input back to
// the pad's output; an output buffer drives its pad, so the search goes forward from the buffer's
// output.
CDB_ATOM_NODE* CUT_DU_HSSI_PMA_UTIL::get_pin_from_io_buffer(CDB_ATOM_NODE const* io_buffer) const {
  check_atom(io_buffer);
  if (!is_io_buffer(io_buffer)) KINTERNAL_ERROR("atom->is_io_ibuf() || atom->is_io_obuf()");
  CDB_ATOM_NODE* candidate =
      io_buffer->is_io_ibuf()
          ? CUT_ATOM_UTIL::get_atom_via_atom_iterm_oterm(io_buffer, DB_IPORT_IBUF_DATAIN, DB_OPORT_PAD_DATAOUT, 0,
                                                         false, nullptr, CDB_TRAVERSE::FLATTEN)
          : CUT_ATOM_UTIL::get_atom_via_atom_oterm(io_buffer, DB_OPORT_BUF_DATAOUT, 0, nullptr, CDB_TRAVERSE::FLATTEN);
  // The neighbour found on the net need not be a pad; one that isn't gives null, as does an
  // unconnected buffer.
  return candidate && candidate->is_io_pad() ? candidate : nullptr;
}

// Chains the two lookups above, buffer first and then pin, and stops with null at the first that
// finds nothing.
CDB_ATOM_NODE* CUT_DU_HSSI_PMA_UTIL::get_pin_from_hssi_buffer(CDB_ATOM_NODE const* atom) const {
  check_atom(atom);
  if (!is_transceiver_buffer_kind(atom->get_basic_type()))
    KINTERNAL_ERROR(
        "(basic_type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM) || (basic_type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM)|| (basic_type "
        "== CDB_ATOM_HSSI_REFCLK_DIVIDER_ENUM) || (basic_type == CDB_ATOM_HSSI_PX_PMA_RX_BUF_ENUM)|| (basic_type == "
        "CDB_ATOM_HSSI_PX_PMA_TX_BUF_ENUM) || (basic_type == CDB_ATOM_HSSI_PIPE_GEN1_2_ENUM) || (basic_type == "
        "CDB_ATOM_HSSI_PX2_PMA_RX_BUF_ENUM) || (basic_type == CDB_ATOM_HSSI_PX2_PMA_TX_BUF_ENUM)");
  CDB_ATOM_NODE const* buffer = get_io_buffer_from_hssi_buffer(atom);
  if (!buffer) return nullptr;
  if (m_debug) debug_line("Found IO Buffer " + short_path(buffer));
  CDB_ATOM_NODE* pin = get_pin_from_io_buffer(buffer);
  if (m_debug && pin) debug_line("Found Pin " + short_path(pin));
  return pin;
}

// Accepts the plain TX buffer alone; the PX and PX2 kinds are an internal error here, although
// other lookups in this class take them.
CDB_ATOM_NODE* CUT_DU_HSSI_PMA_UTIL::get_cgb_from_tx_buffer(CDB_ATOM_NODE const* atom) const {
  check_atom(atom);
  if (atom->get_basic_type() != CDB_ATOM_HSSI_PMA_TX_BUF_ENUM)
    KINTERNAL_ERROR("(basic_type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM)");
  if (!m_netlist_util) return nullptr;
  CDB_ATOM_NODE* cgb = element_of_cluster(m_netlist_util, atom, HINF_CLUSTER_TYPE_TX_CHANNEL, DEV_ELEMENT_HSSI_PMA_TX_CGB);
  if (m_debug && cgb) debug_line("Found CGB " + short_path(cgb));
  return cgb;
}

DEV_VOLTAGE_ENUM CUT_DU_HSSI_PMA_UTIL::get_default_voltage_for_current_part(DEV_POWER_SUPPLY_ENUM supply,
                                                                            DEV_POWER_REGION_ENUM region) const {
  // The supply information stores millivolts, while the callers compare DEV_VOLTAGE_ENUM values,
  // so the number is converted before it is returned.
  int const millivolts = DEV_VOLTAGE_INFO::get_voltage(current_power_supply_info(), supply, region);
  return DEV_OPERATING_CONDITIONS::voltage_mv_to_enum(millivolts);
}

void CUT_DU_HSSI_PMA_UTIL::get_legal_voltages_for_current_device(DEV_POWER_SUPPLY_ENUM supply,
                                                                 std::vector<DEV_VOLTAGE_ENUM>& voltages) const {
  // Cleared before the family test, so another family, or no current device, yields an empty list
  // and not the caller's old contents.
  voltages.clear();
  DEV_DEVICE const* device = current_device();
  DEV_FAMILY_ENUM const family = device ? device->get_basic_info()->get_family_enum() : DEV_FAMILY_INVALID;
  if (family != DEV_FAMILY_OMBRISK10GX && family != DEV_FAMILY_DUSKAVEL) return;
  for (int millivolts : DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(current_power_supply_info(), supply))
    if (DEV_VOLTAGE_ENUM const voltage = DEV_OPERATING_CONDITIONS::voltage_mv_to_enum(millivolts);
        voltage != DEV_VOLTAGE_INVALID)
      voltages.push_back(voltage);
}

// Visits the flattened netlist, so atoms inside sub-hierarchies get their speed grade too. The
// per-atom results are dropped and the answer is always true.
bool CUT_DU_HSSI_PMA_UTIL::set_param_of_hssi_atoms_before_placement(CDB_ATOM_NETLIST* netlist) const {
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) set_speed_grade_param_of_hssi_atom(atom);
  return true;
}

void CUT_DU_HSSI_PMA_UTIL::pre_solver_parameter_propagation(CDB_ATOM_NETLIST* netlist) const {
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    CDB_ATOM_BASIC_TYPE const type = atom->get_basic_type();
    // Just these two kinds have an I/O standard parameter set by
    // set_io_standard_param_of_hssi_atom; filtering here spares the pad search for all other
    // atoms.
    if (type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM || type == CDB_ATOM_HSSI_REFCLK_DIVIDER_ENUM)
      set_io_standard_param_of_hssi_atom(atom);
  }
}

// PMA atoms and PCS interface atoms use different speed grade enumerations, so each goes to its
// own setter. Any other kind is left alone and counts as done.
bool CUT_DU_HSSI_PMA_UTIL::set_speed_grade_param_of_hssi_atom(CDB_ATOM_NODE* atom) const {
  CDB_ATOM_BASIC_TYPE const type = atom->get_basic_type();
  if (is_pm_kind(type)) return set_hssi_speed_grade_of_pm_atom(atom);
  if (type == CDB_ATOM_HSSI_RX_PLD_PCS_INTERFACE_ENUM || type == CDB_ATOM_HSSI_TX_PLD_PCS_INTERFACE_ENUM)
    return set_core_speed_grade_of_pcs_atom(atom);
  return true;
}

bool CUT_DU_HSSI_PMA_UTIL::set_hssi_speed_grade_of_pm_atom(CDB_ATOM_NODE* atom) const {
  DEV_PART_ENUM const part = speed_graded_part();
  // Without a real part there is no grade to derive, so the atom keeps its value. This also keeps
  // pm_speed_grade_of from raising an error for a generic part.
  if (part == DEV_PART_INVALID) return true;
  // With the override on, the table isn't consulted at all, so a part that has no row gets E2
  // instead of an internal error.
  int const value = m_allow_gt_on_any_part ? static_cast<int>(CDB_PM_SPEED_GRADE_E2) : pm_speed_grade_of(part);
  write_if_modifiable(atom, CGA_ENUM_PM_SPEED_GRADE, value);
  return true;
}

bool CUT_DU_HSSI_PMA_UTIL::set_core_speed_grade_of_pcs_atom(CDB_ATOM_NODE* atom) const {
  DEV_PART_ENUM const part = speed_graded_part();
  if (part == DEV_PART_INVALID) return true;
  int const value =
      m_allow_gt_on_any_part ? static_cast<int>(CDB_HD_PCS_CHANNEL_SPEED_GRADE_E1) : pcs_speed_grade_of(part);
  write_if_modifiable(atom, CGA_ENUM_HD_CHNL_SPEED_GRADE, value);
  return true;
}

void CUT_DU_HSSI_PMA_UTIL::set_io_standard_param_of_hssi_atom(CDB_ATOM_NODE* atom) const {
  check_atom(atom);
  CDB_ATOM_NODE const* pad = get_pad_atom(atom);
  // An atom without a pad has no I/O standard to copy, so it is left as it is and this is not an
  // error.
  if (!pad) return;
  int standard = 0;
  // The standard is read from the pad and not from the atom; the atom's own parameter is what this
  // method derives from it.
  if (!cga_current_interface()->get_enum_data(pad, CGA_ENUM_IO_STANDARD, &standard))
    KINTERNAL_ERROR("Cannot retrieve I/O standard");
  if (atom->is_hssi_pma_rx_buf())
    write_if_modifiable(atom, CGA_ENUM_IOSTANDARD,
                        io_standard_value(standard, &IO_STANDARD_ROW::rx_buffer, "Invalid I/O standard found on RX pin"));
  else if (atom->is_hssi_refclk_divider())
    write_if_modifiable(atom, CGA_ENUM_REFCLK_IOSTANDARD,
                        io_standard_value(standard, &IO_STANDARD_ROW::refclk_divider,
                                          "Invalid I/O standard found on Refclk pin"));
}

// Must run before solve_pma_buf_power_mode, which reads the link back from the atom. The result is
// false for a locked atom, which then keeps the link it already has.
bool CUT_DU_HSSI_PMA_UTIL::set_pma_buf_link_value(CDB_ATOM_NODE* atom) const {
  check_atom(atom);
  CDB_ATOM_BASIC_TYPE const basic_type = atom->get_basic_type();
  if (basic_type != CDB_ATOM_HSSI_PMA_RX_BUF_ENUM && basic_type != CDB_ATOM_HSSI_PMA_TX_BUF_ENUM)
    KINTERNAL_ERROR("basic_type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM || basic_type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM");
  LINK_SETTING const& link = basic_type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM ? RX_LINK : TX_LINK;
  return write_if_modifiable(atom, link.param, link_value(get_pad_atom(atom), link));
}

bool CUT_DU_HSSI_PMA_UTIL::set_atom_parameters_for_hssi_pma_aux_atom(CDB_ATOM_NODE* atom) const {
  check_atom(atom);
  // Other kinds and locked atoms count as success, so callers can pass any atom without a test of
  // their own.
  if (atom->get_basic_type() != CDB_ATOM_HSSI_PMA_AUX_ENUM || !atom->is_modifiable()) return true;
  write_if_modifiable(atom, CGA_ENUM_POWERDOWN_MODE, CDB_PM_AUX_POWERDOWN_MODE_POWERDOWN);
  write_if_modifiable(atom, CGA_ENUM_SUP_MODE, CDB_PM_SUP_MODE_USER_MODE);
  write_if_modifiable(atom, CGA_ENUM_INITIAL_SETTINGS, CDB_PM_AUX_INITIAL_SETTINGS_TRUE);
  return true;
}

bool CUT_DU_HSSI_PMA_UTIL::set_atom_parameters_for_hssi_pma_uc_atom(CDB_ATOM_NODE* atom) const {
  check_atom(atom);
  // The same contract as for the AUX atom: nothing is written and true is returned for another
  // kind or a locked atom.
  if (atom->get_basic_type() != CDB_ATOM_HSSI_PMA_UC_ENUM || !atom->is_modifiable()) return true;
  write_if_modifiable(atom, CGA_ENUM_UC_SUP_MODE, CDB_PM_SUP_MODE_USER_MODE);
  write_if_modifiable(atom, CGA_ENUM_PM_UC_SOFT_TALDO, CDB_PM_UC_SOFT_TALDO_DISABLE);
  write_if_modifiable(atom, CGA_ENUM_CAL_MODE, CDB_PM_UC_CAL_MODE_UC_CAL_ON);
  return true;
}

namespace {

CDB_ATOM_BASIC_TYPE basic_type_of(CDB_ATOM_NODE const* atom) { return atom->get_basic_type(); }

DEV_FAMILY_ENUM current_family() {
  DEV_DEVICE const* device = current_device();
  return device ? device->get_basic_info()->get_family_enum() : DEV_FAMILY_INVALID;
}

// The two families that take the single CGA_ENUM_POWER_MODE parameter; Wyvrel has separate
// parameters for each kind and goes through the tables below.
bool is_duskavel_generation(DEV_FAMILY_ENUM family) {
  return family == DEV_FAMILY_OMBRISK10GX || family == DEV_FAMILY_DUSKAVEL;
}

// Writes the supply rail unless it already holds the value; a change on a locked atom
// is the internal error.
bool set_rail(CDB_ATOM_NODE* atom, CGA_INT_DATA_ENUM param, unsigned millivolts, char const* locked_error) {
  int stored = 0;
  cga_current_interface()->get_int_data(atom, param, &stored);
  // Comparing first makes a repeated call harmless on a locked atom. An atom that holds 950
  // accepts 950 either way, whereas 1100 on it is written if it is modifiable and an internal
  // error if it is locked.
  if (stored == static_cast<int>(millivolts)) return true;
  if (!atom->is_modifiable()) KINTERNAL_ERROR(locked_error);
  cga_current_interface()->set_int_data(atom, param, static_cast<int>(millivolts));
  return true;
}

// The position of the voltage among the supply's valid voltages; -1 when it is not one.
int valid_voltage_index(DEV_POWER_SUPPLY_ENUM supply, unsigned millivolts) {
  // The position depends on the order in which the device data lists the voltages. With 900, 950
  // and 1100 listed, 950 gives 1 and 1000 gives -1.
  std::vector<int> const valid =
      DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(current_power_supply_info(), supply);
  auto const found = std::find(valid.begin(), valid.end(), static_cast<int>(millivolts));
  return found == valid.end() ? -1 : static_cast<int>(found - valid.begin());
}

// The Wyvrel power-mode parameters of a basic type, written in order.
struct WYVREL_POWER_MODE {
  CDB_ATOM_BASIC_TYPE type;
  CGA_ENUM_DATA_ENUM first;
  // The PX RX buffer is the one kind with two parameters; both receive the same power mode.
  CGA_ENUM_DATA_ENUM second;  // CGA_ENUM_DATA_ENUM(-1): none
};
constexpr CGA_ENUM_DATA_ENUM NO_ENUM_PARAM = CGA_ENUM_DATA_ENUM(-1);
constexpr WYVREL_POWER_MODE WYVREL_POWER_MODES[] = {
    {CDB_ATOM_CMU_FPLL_ENUM, CGA_ENUM_CMU_FPLL_POWER_MODE, NO_ENUM_PARAM},
    {CDB_ATOM_HSSI_PX_PMA_LC_PLL_ENUM, CGA_ENUM_PM_LC_PLL_POWER_MODE, NO_ENUM_PARAM},
    {CDB_ATOM_HSSI_PX_PMA_RX_BUF_ENUM, CGA_ENUM_PM_PX_RX_PATH_POWER_MODE, CGA_ENUM_PM_RX_BUF_POWER_MODE},
    {CDB_ATOM_HSSI_PX_PMA_TX_BUF_ENUM, CGA_ENUM_PM_PX_TX_PATH_POWER_MODE, NO_ENUM_PARAM},
    {CDB_ATOM_HSSI_PMA_CDR_PLL_ENUM, CGA_ENUM_PM_CDR_PLL_POWER_MODE, NO_ENUM_PARAM},
    {CDB_ATOM_HSSI_PMA_RX_DFE_ENUM, CGA_ENUM_PM_RX_DFE_POWER_MODE, NO_ENUM_PARAM},
    {CDB_ATOM_HSSI_PMA_RX_ODI_ENUM, CGA_ENUM_PM_RX_ODI_POWER_MODE, NO_ENUM_PARAM},
    {CDB_ATOM_HSSI_PMA_RX_SD_ENUM, CGA_ENUM_PM_RX_SD_POWER_MODE, NO_ENUM_PARAM},
};

// The Wyvrel power-rail vectors by basic type and supply.
struct WYVREL_POWER_RAIL {
  CDB_ATOM_BASIC_TYPE type;
  DEV_POWER_SUPPLY_ENUM supply;
  // A bit vector parameter, not an integer: the voltage in millivolts is stored bit by bit by
  // set_power_rail_for_hssi_atom.
  CGA_BITVEC_DATA_ENUM param;
};
constexpr WYVREL_POWER_RAIL WYVREL_POWER_RAILS[] = {
    {CDB_ATOM_HSSI_PX_PMA_RX_BUF_ENUM, DEV_POWER_SUPPLY_VCCER, CGA_BITVEC_PM_PX_RX_PATH_POWER_RAIL_ER},
    {CDB_ATOM_HSSI_PX_PMA_LC_PLL_ENUM, DEV_POWER_SUPPLY_VCCET, CGA_BITVEC_PM_LC_PLL_POWER_RAIL_ET},
    {CDB_ATOM_HSSI_PX_PMA_TX_BUF_ENUM, DEV_POWER_SUPPLY_VCCET, CGA_BITVEC_PM_PX_TX_PATH_POWER_RAIL_ET},
    {CDB_ATOM_CMU_FPLL_ENUM, DEV_POWER_SUPPLY_VCCET, CGA_BITVEC_CMU_FPLL_POWER_RAIL_ET},
};
// Twelve bits hold 0 to 4095 mV.
constexpr unsigned POWER_RAIL_BITS = 12;

// The kinds for which set_power_mode_param_for_hssi_atom passes a VCCER voltage on in the Duskavel
// generation.
bool is_power_mode_kind(CDB_ATOM_BASIC_TYPE type) {
  switch (type) {
    case CDB_ATOM_CMU_FPLL_ENUM:
    case CDB_ATOM_HSSI_PX_PMA_LC_PLL_ENUM:
    case CDB_ATOM_HSSI_PX_PMA_RX_BUF_ENUM:
    case CDB_ATOM_HSSI_PX_PMA_TX_BUF_ENUM:
    case CDB_ATOM_HSSI_PMA_CDR_PLL_ENUM:
    case CDB_ATOM_HSSI_PMA_LC_PLL_ENUM:
    case CDB_ATOM_HSSI_PMA_RX_BUF_ENUM:
    case CDB_ATOM_HSSI_PMA_RX_DFE_ENUM:
    case CDB_ATOM_HSSI_PMA_RX_ODI_ENUM:
    case CDB_ATOM_HSSI_PMA_RX_SD_ENUM:
    case CDB_ATOM_HSSI_PMA_TX_BUF_ENUM:
    case CDB_ATOM_PLL_ENUM:
      return true;
    default:
      return false;
  }
}

// These are the types that occur in WYVREL_POWER_RAILS. A row for a new type needs that type here
// too, or set_power_mode_param_for_hssi_atom won't reach it.
bool is_power_rail_kind(CDB_ATOM_BASIC_TYPE type) {
  return type == CDB_ATOM_CMU_FPLL_ENUM || type == CDB_ATOM_HSSI_PX_PMA_LC_PLL_ENUM ||
         type == CDB_ATOM_HSSI_PX_PMA_RX_BUF_ENUM || type == CDB_ATOM_HSSI_PX_PMA_TX_BUF_ENUM;
}

// Decides which atoms have their rate read by get_data_rate_from_hssi_pll and which are offered
// every power mode without the solver.
bool is_pll_kind(CDB_ATOM_BASIC_TYPE type) {
  return type == CDB_ATOM_PLL_ENUM || type == CDB_ATOM_CMU_FPLL_ENUM || type == CDB_ATOM_HSSI_PMA_CDR_PLL_ENUM ||
         type == CDB_ATOM_HSSI_PMA_LC_PLL_ENUM;
}

std::string lower_case(std::string text) {
  for (char& c : text) c = ktl_ascii_lower(c);
  return text;
}

// Strips spaces alone, not tabs. For "  ab " the first kept position is 2 and the last is 3, so
// the length is 3 - 2 + 1 = 2. Text made of spaces has no first position and is handled before the
// arithmetic, which would otherwise work on npos.
std::string trimmed(std::string const& text) {
  std::size_t const first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void append(CUT_DU_HSSI_PMA_UTIL::STRING_OPTIONS& options, HDB_INSTANCE_NAME const* name,
            ACF_VARIABLE_TYPE_ENUM variable) {
  // Terminals and atoms may be unnamed; they contribute no options. Otherwise the found options
  // are added behind those already in the list, which is not cleared.
  if (!name) return;
  auto const found = HDB_DERIVED_OPTION<ACF_VALUE_STRING>::get_all_options(name, variable, false);
  options.insert(options.end(), found.begin(), found.end());
}

}  // namespace

// Atoms whose kind has no VCCET rail return true without a write, so callers can pass a whole
// mixed set. The CDR PLL is one of these, although it is a PLL kind elsewhere.
bool CUT_DU_HSSI_PMA_UTIL::set_vccet_param_for_hssi_atom(CDB_ATOM_NODE* atom, unsigned millivolts) const {
  check_atom(atom);
  CDB_ATOM_BASIC_TYPE const type = basic_type_of(atom);
  if (type != CDB_ATOM_CMU_FPLL_ENUM && type != CDB_ATOM_HSSI_PMA_LC_PLL_ENUM && type != CDB_ATOM_HSSI_PMA_TX_BUF_ENUM &&
      type != CDB_ATOM_PLL_ENUM)
    return true;
  return set_rail(atom, CGA_INT_PM_POWER_RAIL_ET, millivolts, "Unable to set CGA_INT_PM_POWER_RAIL_ET parameter in KHD mode");
}

bool CUT_DU_HSSI_PMA_UTIL::set_vccer_param_for_hssi_atom(CDB_ATOM_NODE* atom, unsigned millivolts) const {
  check_atom(atom);
  // The plain RX buffer is the one kind that stores a VCCER rail. get_vccer_vccet_via_rbc_solver
  // reads this parameter back and, once it holds a recognised voltage, offers that voltage alone.
  if (basic_type_of(atom) != CDB_ATOM_HSSI_PMA_RX_BUF_ENUM) return true;
  return set_rail(atom, CGA_INT_PM_POWER_RAIL_ER, millivolts, "Unable to set CGA_INT_PM_POWER_RAIL_ER parameter in KHD mode");
}

bool CUT_DU_HSSI_PMA_UTIL::set_vcceht_param_for_hssi_atom(CDB_ATOM_NODE* atom, unsigned millivolts) const {
  check_atom(atom);
  CDB_ATOM_BASIC_TYPE const type = basic_type_of(atom);
  if (type != CDB_ATOM_HSSI_PMA_RX_BUF_ENUM && type != CDB_ATOM_HSSI_PMA_TX_BUF_ENUM) return true;
  return set_rail(atom, CGA_INT_PM_POWER_RAIL_EHT, millivolts,
                  "Unable to set CGA_INT_PM_POWER_RAIL_EHT parameter in KHD mode");
}

// Hands the voltage to the setter of the supply, which in turn checks whether the atom's kind has
// that rail. Supplies without a setter here are accepted and ignored.
bool CUT_DU_HSSI_PMA_UTIL::set_power_supply_voltage_param_for_hssi_atom(CDB_ATOM_NODE* atom,
                                                                        DEV_POWER_SUPPLY_ENUM supply,
                                                                        unsigned millivolts) const {
  check_atom(atom);
  switch (supply) {
    case DEV_POWER_SUPPLY_VCCET:
      return set_vccet_param_for_hssi_atom(atom, millivolts);
    case DEV_POWER_SUPPLY_VCCER:
      return set_vccer_param_for_hssi_atom(atom, millivolts);
    case DEV_POWER_SUPPLY_VCCEHT:
      return set_vcceht_param_for_hssi_atom(atom, millivolts);
    default:
      return true;
  }
}

bool CUT_DU_HSSI_PMA_UTIL::set_power_mode_param_for_hssi_atom(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                                              unsigned millivolts) const {
  check_atom(atom);
  DEV_FAMILY_ENUM const family = current_family();
  CDB_ATOM_BASIC_TYPE const type = basic_type_of(atom);
  // In this generation the power mode follows from VCCER alone; for another supply, or a kind
  // without a power mode, nothing is done and the result is true.
  if (is_duskavel_generation(family))
    return is_power_mode_kind(type) && supply == DEV_POWER_SUPPLY_VCCER
               ? set_abstract_power_mode_param_for_hssi_atom(atom, DEV_POWER_SUPPLY_VCCER, millivolts)
               : true;
  // On Wyvrel the voltage itself is stored as a bit vector, and which supply applies depends on
  // the row of WYVREL_POWER_RAILS.
  if (family == DEV_FAMILY_WYVREL && is_power_rail_kind(type))
    return set_power_rail_for_hssi_atom(atom, supply, millivolts);
  return true;
}

bool CUT_DU_HSSI_PMA_UTIL::set_abstract_power_mode_param_for_hssi_atom(CDB_ATOM_NODE* atom,
                                                                       DEV_POWER_SUPPLY_ENUM supply,
                                                                       unsigned millivolts) const {
  check_atom(atom);
  DEV_FAMILY_ENUM const family = current_family();
  if (!is_duskavel_generation(family) && family != DEV_FAMILY_WYVREL)
    KINTERNAL_ERROR(
        "family_enum == DEV_FAMILY_DUSKAVEL || family_enum == DEV_FAMILY_OMBRISK10GX || family_enum == "
        "DEV_FAMILY_WYVREL");
  // The position of the voltage among the supply's valid voltages is used directly as the power
  // mode. If 900, 950 and 1100 mV are valid in that order, 950 writes mode 1.
  int const power_mode = valid_voltage_index(supply, millivolts);
  // An invalid voltage is skipped without an error, while a fourth or later position is an
  // internal error, since there are just the modes 0 to 2. Both tests come before the lock test,
  // so the error also occurs for a locked atom.
  if (power_mode < 0) return true;
  if (power_mode > 2) KINTERNAL_ERROR("Unknown power mode");
  if (!atom->is_modifiable()) return true;
  CGA_INTERFACE* cga = cga_current_interface();
  if (is_duskavel_generation(family)) {
    cga->set_enum_data(atom, CGA_ENUM_POWER_MODE, power_mode);
    return true;
  }
  CDB_ATOM_BASIC_TYPE const type = basic_type_of(atom);
  // A type without a row gets no write. NO_ENUM_PARAM has to be filtered out, because it is a
  // marker and not a parameter the interface could take.
  for (WYVREL_POWER_MODE const& row : WYVREL_POWER_MODES)
    if (row.type == type) {
      cga->set_enum_data(atom, row.first, power_mode);
      if (row.second != NO_ENUM_PARAM) cga->set_enum_data(atom, row.second, power_mode);
    }
  return true;
}

// Stores the millivolts in the rail vector for this kind and supply. A voltage that isn't valid
// for the supply, a locked atom, or a pair without a row leaves the atom unchanged and still
// returns true.
bool CUT_DU_HSSI_PMA_UTIL::set_power_rail_for_hssi_atom(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                                        unsigned millivolts) const {
  check_atom(atom);
  if (current_family() != DEV_FAMILY_WYVREL) KINTERNAL_ERROR("family_enum == DEV_FAMILY_WYVREL");
  if (valid_voltage_index(supply, millivolts) < 0 || !atom->is_modifiable()) return true;
  CDB_ATOM_BASIC_TYPE const type = basic_type_of(atom);
  for (WYVREL_POWER_RAIL const& row : WYVREL_POWER_RAILS) {
    if (row.type != type || row.supply != supply) continue;
    // The rail holds 12 bits; a larger voltage would be written cut.
    if (millivolts >> POWER_RAIL_BITS)
      KINTERNAL_ERROR(BREVANT::fmt_sprintf("Voltage %u mV does not fit the 12-bit power rail", millivolts));
    KTL_BOOL_VECTOR rail(POWER_RAIL_BITS);
    // Bit 0 is the lowest binary digit. For 1100 mV, which is 1024 + 64 + 8 + 4, bits 2, 3, 6 and
    // 10 are set.
    for (unsigned bit = 0; bit < POWER_RAIL_BITS; ++bit) rail.set(bit, (millivolts >> bit) & 1u);
    cga_current_interface()->set_bitvec_data(atom, row.param, rail);
  }
  return true;
}

HDB_OPTION* CUT_DU_HSSI_PMA_UTIL::get_xcvr_ksf_assignment(CDB_ATOM_NODE* atom, ACF_VARIABLE_TYPE_ENUM variable) const {
  // An assignment on the atom itself takes precedence; the pad is searched for just when there is
  // none, and an atom without a pad then gives null.
  if (HDB_OPTION* option = CUT_ACF_ASSIGNMENT_UTIL::get_option_from_acf(atom, variable)) return option;
  CDB_ATOM_NODE* pad = get_pad_atom(atom);
  return pad ? CUT_ACF_ASSIGNMENT_UTIL::get_option_from_acf(pad, variable) : nullptr;
}

void CUT_DU_HSSI_PMA_UTIL::get_multi_string_options(CDB_ATOM_NODE const* atom, ACF_VARIABLE_TYPE_ENUM variable,
                                                    STRING_OPTIONS& options) const {
  // The terminal's options go in before the atom's own. The order matters:
  // get_xcvr_param_assignment keeps the first setting of a name, so the terminal's one wins a
  // conflict.
  if (CDB_ATOM_OTERM const* oterm = atom->get_primary_oterm()) append(options, oterm->get_instance_name(), variable);
  append(options, atom->get_instance_name(), variable);
}

// Parses the "name = value" options of the atom into a map of lower-case names to lower-case
// settings. " VOD = High " becomes "vod" and "high". The atom's entry in `assignments` is replaced
// as a whole, and it is created even if no option could be parsed.
void CUT_DU_HSSI_PMA_UTIL::get_xcvr_param_assignment(CDB_ATOM_NODE* atom, XCVR_PARAM_ASSIGNMENTS& assignments) const {
  if (!atom) KINTERNAL_ERROR("atom");
  STRING_OPTIONS options;
  get_multi_string_options(atom, ACF_VARIABLE_HSSI_PARAMETER, options);
  std::map<std::string, std::string> parsed;
  for (HDB_DERIVED_OPTION<ACF_VALUE_STRING> const* option : options) {
    if (!option) KINTERNAL_ERROR("option");
    // Marked before the text is examined, so an option that is skipped below for its form counts
    // as matched as well.
    option->get_assignment()->set_flag(HDB_ASSIGNMENT::FLAG_MATCHED);
    std::string const value = lower_case(option->get_value());
    std::size_t const equals = value.find('=');
    // Text without an equals sign, or with fewer than two characters before it, is skipped without
    // a message: "a=1" has the sign at position 1 and is dropped, "ab=1" is kept. The position is
    // counted before trimming, so leading spaces add to it.
    if (equals == std::string::npos || equals < 2) continue;
    std::string name = trimmed(value.substr(0, equals));
    // Splitting happens at the first equals sign, so further ones stay in the setting: "ab=c=d"
    // gives "ab" and "c=d".
    std::string setting = trimmed(value.substr(equals + 1));
    // try_emplace leaves an existing entry alone, so the first setting stays. `setting` is copied
    // and not moved, because the comparison and the message below still need it.
    auto const [kept, added] = parsed.try_emplace(std::move(name), setting);
    // A repeat with the same setting is silent. A different one is reported with the ignored
    // setting and then the one kept.
    if (!added && kept->second != setting)
      msg_post(MSG_CUT::W::CUT_HSSI_CONFLICTING_PARAMETER_ASSIGNMENT(short_path(atom), kept->first, setting, kept->second),
               nullptr);
  }
  assignments[atom] = std::move(parsed);
}

namespace {

BIG_TIME zero_rate() { return BIG_TIME("0 Mbps"); }

// A rate printed without unit in `shown_in` with 2 decimals, read back as Mbps; "0 Mbps"
// when the print does not read.
BIG_TIME as_mbps(BIG_TIME const& value, BIG_TIME::TIME_UNIT shown_in) {
  BIG_TIME rate = zero_rate();
  // Changing the unit label is deliberate for MHz: a value shown as 5000.00 MHz comes back as 5000
  // Mbps, and get_data_rate_from_hssi_pll then doubles it.
  rate.set_time(value.to_string_without_unit(shown_in, 2, true), ACF_TIME_UNIT_MBPS, true);
  return rate;
}

// The time parameter; a refused read is the internal error.
BIG_TIME time_param(CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM id, char const* refused) {
  CGA_TIME_VALUE value{};
  if (!cga_current_interface()->get_time_data(atom, id, &value)) KINTERNAL_ERROR(refused);
  return BIG_TIME(value);
}

// An enumerated parameter's value (0 when the read fails) by its enumeration's name.
template <class E>
std::string enum_text(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id) {
  int value = 0;
  cga_current_interface()->get_enum_data(atom, id, &value);
  char const* text = ktl_get_translator<E>().get_user_string(static_cast<E>(value));
  return text ? text : std::string();
}

bool bool_param(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id) {
  // Starts as false and the read's result isn't checked, so callers treat an atom on which the
  // read sets nothing as having the feature off.
  bool value = false;
  cga_current_interface()->get_bool_data(atom, id, &value);
  return value;
}

// The channel's CDR PLL, of either element kind; null without a channel.
CDB_ATOM_NODE* cdr_pll_in(CUT_HSSI_CLUSTER const* channel) {
  if (!channel) return nullptr;
  CDB_ATOM_NODE* cdr = channel->find_atom(DEV_ELEMENT_HSSI_PMA_CDR_PLL);
  return cdr ? cdr : channel->find_atom(DEV_ELEMENT_HSSI_CDR_PLL);
}

// The spelling has to match the solver's names apart from case, because append_power_mode_voltages
// compares them in lower case.
std::vector<std::string> every_power_mode() { return {"LOW_POWER", "MID_POWER", "HIGH_PERF"}; }

// The solver's answers once each, in byte order, joined by ",".
std::string distinct_sorted(std::vector<std::string> const& answers) {
  // The set removes repeats and sorts: MID_POWER, HIGH_PERF, MID_POWER becomes
  // "HIGH_PERF,MID_POWER". This serves the debug line alone; solve_pma_buf_power_mode returns its
  // answers as the solver gave them.
  std::set<std::string> const distinct(answers.begin(), answers.end());
  std::string joined;
  for (std::string const& answer : distinct) joined += (joined.empty() ? "" : ",") + answer;
  return joined;
}

std::unique_ptr<CONSTRA::INSTANCE> solver_instance(CONSTRA::VAR_SPACE const& space, char const* block) {
  std::unique_ptr<CONSTRA::INSTANCE> instance = space.create_instance(block, {});
  if (!instance) KINTERNAL_ERROR(BREVANT::fmt_sprintf("RBC block %s not found", block));
  return instance;
}

// Fixes the inputs common to the RX and TX rules. It has to run before solve_var, so that the
// answers hold for this channel.
void set_channel_inputs(CONSTRA::INSTANCE& instance, std::string const& speed_grade, std::string const& link,
                        std::uint64_t datarate_bps) {
  instance.set_string_var("speed_grade", speed_grade);
  instance.set_string_var("link", link);
  // The rate needs 64 bits: 12.5 Gbps is 12500000000 bps, while 32 bits end at 4294967295.
  instance.set_int_var("datarate_bps", 64, datarate_bps);
}

}  // namespace

BIG_TIME CUT_DU_HSSI_PMA_UTIL::get_data_rate_from_hssi_mcgb(CDB_ATOM_NODE const* atom) const {
  check_atom(atom);
  if (basic_type_of(atom) != CDB_ATOM_HSSI_PMA_CGB_MASTER_ENUM)
    KINTERNAL_ERROR("basic_type == CDB_ATOM_HSSI_PMA_CGB_MASTER_ENUM");
  // The parameter is already a data rate, so there is no doubling as for a PLL clock; the
  // conversion just settles it to Mbps with two decimals.
  BIG_TIME const rate = as_mbps(
      time_param(atom, CGA_TIME_PM_CGB_MASTER_DATARATE,
                 "cga_interface->get_time_data(atom, CGA_TIME_PM_CGB_MASTER_DATARATE, &data_rate)"),
      ACF_TIME_UNIT_MBPS);
  debug_data_rate(atom, rate);
  return rate;
}

// The CMU FPLL carries a data rate parameter of its own. The other PLL kinds have an output clock
// frequency, whose number in MHz is doubled to give Mbps: 5156.25 MHz gives 10312.5 Mbps.
BIG_TIME CUT_DU_HSSI_PMA_UTIL::get_data_rate_from_hssi_pll(CDB_ATOM_NODE const* atom) const {
  check_atom(atom);
  CDB_ATOM_BASIC_TYPE const type = basic_type_of(atom);
  if (!is_pll_kind(type))
    KINTERNAL_ERROR(
        "(basic_type == CDB_ATOM_PLL_ENUM) || (basic_type == CDB_ATOM_CMU_FPLL_ENUM) || (basic_type == "
        "CDB_ATOM_HSSI_PMA_CDR_PLL_ENUM) || (basic_type == CDB_ATOM_HSSI_PMA_LC_PLL_ENUM)");
  BIG_TIME const rate =
      type == CDB_ATOM_CMU_FPLL_ENUM
          ? as_mbps(time_param(atom, CGA_TIME_CMU_FPLL_DATARATE,
                               "cga_interface->get_time_data(atom, CGA_TIME_CMU_FPLL_DATARATE, &data_rate)"),
                    ACF_TIME_UNIT_MBPS)
          : as_mbps(time_param(atom, CGA_TIME_OUTPUT_CLOCK_FREQUENCY,
                               "cga_interface->get_time_data(atom, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, &data_rate)"),
                    ACF_TIME_UNIT_MHZ) *
                2;
  debug_data_rate(atom, rate);
  return rate;
}

// An RX buffer takes its rate from the channel's CDR PLL and a TX buffer from its clock generation
// block. The result stays 0 Mbps when the related atoms are absent or the TX channel is marked as
// idle, and a zero rate falls into the lowest power tier.
BIG_TIME CUT_DU_HSSI_PMA_UTIL::get_data_rate_from_hssi_buffer(CDB_ATOM_NODE const* atom) const {
  check_atom(atom);
  CDB_ATOM_BASIC_TYPE const type = basic_type_of(atom);
  if (type != CDB_ATOM_HSSI_PMA_RX_BUF_ENUM && type != CDB_ATOM_HSSI_PMA_TX_BUF_ENUM)
    KINTERNAL_ERROR("(basic_type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM) || (basic_type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM)");
  BIG_TIME rate = zero_rate();
  if (type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM) {
    CUT_HSSI_CLUSTER const* channel = get_rx_channel(atom);
    CDB_ATOM_NODE const* cdr = cdr_pll_in(channel);
    // The deserializer must be in the channel as well, or the CDR's rate isn't used. `channel`
    // can't be null once `cdr` is set, since cdr_pll_in returns null for a null channel.
    if (cdr && channel->find_atom(DEV_ELEMENT_HSSI_PMA_RX_DESER)) rate = get_data_rate_from_hssi_pll(cdr);
  } else if (!bool_param(atom, CGA_BOOL_ENABLE_IDLE_TX_CHANNEL_SUPPORT)) {
    if (CDB_ATOM_NODE const* cgb = get_cgb_from_tx_buffer(atom))
      rate = as_mbps(time_param(cgb, CGA_TIME_PM_CGB_DATARATE,
                                "cga_interface->get_time_data(cgb, CGA_TIME_PM_CGB_DATARATE, &data_rate)"),
                     ACF_TIME_UNIT_MBPS);
  }
  debug_data_rate(atom, rate);
  return rate;
}

// Returns the power tier of the atom's data rate: 0 for low, 1 for medium, 2 for high.
// get_vccer_vccet_for_hssi_mcgb uses it as an array index, so the range must stay 0 to 2.
unsigned CUT_DU_HSSI_PMA_UTIL::allow_low_power_vccer_vccet_for_hssi_atom(CDB_ATOM_NODE const* atom) const {
  check_atom(atom);
  CDB_ATOM_BASIC_TYPE const type = basic_type_of(atom);
  BIG_TIME rate;
  if (is_pll_kind(type))
    rate = get_data_rate_from_hssi_pll(atom);
  else if (type == CDB_ATOM_HSSI_PMA_CGB_MASTER_ENUM)
    rate = get_data_rate_from_hssi_mcgb(atom);
  else if (type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM || type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM)
    rate = get_data_rate_from_hssi_buffer(atom);
  else
    KINTERNAL_ERROR("Unsupported HSSI atom type");
  // The limits belong to the lower tier. With the defaults, 11300 Mbps gives 0, 12500 and 17400
  // give 1, and 17401 gives 2. The higher limit has to be tested first, as a rate above it exceeds
  // the lower one too.
  if (m_max_data_rate_for_medium_power < rate) return 2;
  if (m_max_data_rate_for_low_power < rate) return 1;
  return 0;
}

// Asks the device's RBC rules which power modes fit the buffer's protocol mode, speed grade, link
// and data rate. These are read from the atom, so the speed grade and link must have been set
// before. For an RX buffer it also has a side effect: it writes the CDR PLL's GT-capable
// requirement.
std::vector<std::string> CUT_DU_HSSI_PMA_UTIL::solve_pma_buf_power_mode(CDB_ATOM_NODE* atom) const {
  check_atom(atom);
  bool const rx = basic_type_of(atom) == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM;
  if (!rx && basic_type_of(atom) != CDB_ATOM_HSSI_PMA_TX_BUF_ENUM)
    KINTERNAL_ERROR("basic_type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM || basic_type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM");
  DEV_DEVICE const* device = current_device();
  DEV_DEVICE_ENUM const device_enum = device ? device->get_basic_info()->get_device_enum() : DEV_DEVICE_INVALID;
  // Declared ahead of the instances created from it, so it is destroyed after them.
  std::unique_ptr<CONSTRA::VAR_SPACE> const space =
      CONSTRA::load_rbc_rules_definitions_for_device(device_enum, nullptr, {std::string()}, "s3_default");
  if (!space) KINTERNAL_ERROR("RBC load failed");

  std::string const speed_grade = enum_text<CDB_PM_SPEED_GRADE_ENUM>(atom, CGA_ENUM_PM_SPEED_GRADE);
  std::string const data_rate = get_data_rate_from_hssi_buffer(atom).to_string_without_unit(ACF_TIME_UNIT_BPS, 2, true);
  // The rate is printed in bits per second and parsed as a double, since the text may have
  // decimals; the cast then drops any fraction.
  auto const datarate_bps = static_cast<std::uint64_t>(std::strtod(data_rate.c_str(), nullptr));
  std::unique_ptr<CONSTRA::INSTANCE> power_mode;
  std::string link;
  std::string prot_mode;
  if (rx) {
    // A separate instance of the same rules answers the GT question, with no protocol mode set.
    // The instance used for the power mode below does get one, so the two questions don't share
    // inputs.
    std::unique_ptr<CONSTRA::INSTANCE> const channel = solver_instance(*space, "pm_rx_path");
    power_mode = solver_instance(*space, "pm_rx_path");
    link = enum_text<CDB_PM_RX_LINK_ENUM>(atom, CGA_ENUM_LINK_RX);
    set_channel_inputs(*channel, speed_grade, link, datarate_bps);
    std::vector<std::string> gt_capable;
    channel->solve_var("xcdr_deser.xcdr.requires_gt_capable_channel", gt_capable);
    CDB_ATOM_NODE* cdr = cdr_pll_in(get_rx_channel(atom));
    if (cdr && atom->is_modifiable())
      cga_current_interface()->set_enum_data(
          cdr, CGA_ENUM_REQUIRES_GT_CAPABLE_CHANNEL,
          gt_capable.size() == 1 && gt_capable.front() == "TRUE" ? CDB_PM_CDR_REQUIRES_GT_CAPABLE_CHANNEL_TRUE
                                                                 : CDB_PM_CDR_REQUIRES_GT_CAPABLE_CHANNEL_FALSE);
    prot_mode = enum_text<CDB_PM_RX_PATH_PROT_MODE_ENUM>(atom, CGA_ENUM_XRX_PATH_PROT_MODE);
  } else {
    power_mode = solver_instance(*space, "pm_tx_path");
    link = enum_text<CDB_PM_TX_LINK_ENUM>(atom, CGA_ENUM_LINK_TX);
    prot_mode = enum_text<CDB_PM_TX_PATH_PROT_MODE_ENUM>(atom, CGA_ENUM_XTX_PATH_PROT_MODE);
  }
  std::vector<std::string> modes;
  power_mode->set_string_var("prot_mode", prot_mode);
  set_channel_inputs(*power_mode, speed_grade, link, datarate_bps);
  power_mode->solve_var("power_mode", modes);
  msg_vdebug_impl(2, "PMA RBC Solver: prot_mode: %s, speed_grade: %s, link: %s, data_rate: %s, solver_result: %s",
                  prot_mode.c_str(), speed_grade.c_str(), link.c_str(), data_rate.c_str(),
                  distinct_sorted(modes).c_str());
  return modes;
}

// Supplies the power modes that get_vccer_vccet_via_rbc_solver turns into voltages. PLLs and idle
// TX channels may use any mode, since no rules are solved for them; kinds other than PLLs and
// plain PMA buffers get an empty list.
std::vector<std::string> CUT_DU_HSSI_PMA_UTIL::solve_power_mode(CDB_ATOM_NODE* atom) const {
  check_atom(atom);
  CDB_ATOM_BASIC_TYPE const type = basic_type_of(atom);
  if (is_pll_kind(type)) return every_power_mode();
  if (type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM && bool_param(atom, CGA_BOOL_ENABLE_IDLE_TX_CHANNEL_SUPPORT))
    return every_power_mode();
  if (type != CDB_ATOM_HSSI_PMA_RX_BUF_ENUM && type != CDB_ATOM_HSSI_PMA_TX_BUF_ENUM) return {};
  // Has to precede the solver call, which reads the link parameter back from the atom.
  set_pma_buf_link_value(atom);
  return solve_pma_buf_power_mode(atom);
}

// Null when there is no netlist utility or the atom is in no RX channel. cdr_pll_in accepts that
// null, so its callers need no test in between.
CUT_HSSI_CLUSTER const* CUT_DU_HSSI_PMA_UTIL::get_rx_channel(CDB_ATOM_NODE const* atom) const {
  return m_netlist_util ? m_netlist_util->find_cluster(HINF_CLUSTER_TYPE_RX_CHANNEL, atom) : nullptr;
}

void CUT_DU_HSSI_PMA_UTIL::debug_data_rate(CDB_ATOM_NODE const* atom, BIG_TIME const& rate) const {
  if (m_debug) msg_vdebug_impl(2, "^^^^^ Data Rate for %s is %s", short_path(atom).c_str(), rate.to_string(2).c_str());
}

namespace {

// Short paths of the buffers whose missing voltage assignment has been reported.
std::set<std::string> w18085_arg;

char const BUFFER_KIND_CONDITION[] =
    "(basic_type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM) || (basic_type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM)";
char const PLL_KIND_CONDITION[] =
    "(basic_type == CDB_ATOM_PLL_ENUM) || (basic_type == CDB_ATOM_CMU_FPLL_ENUM) || (basic_type == "
    "CDB_ATOM_HSSI_PMA_CDR_PLL_ENUM) || (basic_type == CDB_ATOM_HSSI_PMA_LC_PLL_ENUM)";

bool is_pma_buffer_kind(CDB_ATOM_BASIC_TYPE type) {
  return type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM || type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM;
}

// The voltage a voltage assignment asks for; DEV_VOLTAGE_INVALID for a value it does not name.
DEV_VOLTAGE_ENUM asked_voltage(HDB_DERIVED_OPTION<ACF_VALUE_ENUM> const& assignment) {
  // Just three voltages can be requested; any other assignment value gives DEV_VOLTAGE_INVALID,
  // which the callers refuse without filling in `rejected`.
  switch (assignment.get_value()) {
    case ACF_ENUM_VALUE_XCVR_0_9V:
      return DEV_VOLTAGE_0_9V;
    case ACF_ENUM_VALUE_XCVR_0_95V:
      return DEV_VOLTAGE_0_95V;
    case ACF_ENUM_VALUE_XCVR_1_1V:
      return DEV_VOLTAGE_1_1V;
    default:
      return DEV_VOLTAGE_INVALID;
  }
}

// The atom's rail voltage in millivolts; 0 without one.
int vccer_rail_of(CDB_ATOM_NODE const* atom) {
  int millivolts = 0;
  // Reads the parameter that set_vccer_param_for_hssi_atom writes. A refused read gives 0, which
  // the caller takes as no rail set yet.
  if (!cga_current_interface()->get_int_data(atom, CGA_INT_PM_POWER_RAIL_ER, &millivolts)) return 0;
  return millivolts;
}

// The voltages of the solver's power modes, each mode once in byte order.
void append_power_mode_voltages(std::vector<std::string> const& modes, DEV_VOLTAGE_ENUM low, bool gt_capable,
                                std::vector<DEV_VOLTAGE_ENUM>& voltages) {
  // The order of the set becomes the order of the voltages: HIGH_PERF, LOW_POWER and MID_POWER
  // give 1.1 V, the low voltage and 0.95 V. If the low voltage is itself 0.95 V, it appears twice.
  for (std::string const& mode : std::set<std::string>(modes.begin(), modes.end())) {
    std::string const lower = lower_case(mode);
    if (lower == "low_power")
      voltages.push_back(low);
    else if (lower == "mid_power")
      voltages.push_back(DEV_VOLTAGE_0_95V);
    else if (lower == "high_perf" && gt_capable)
      voltages.push_back(DEV_VOLTAGE_1_1V);
  }
}

// What a master clock generation block gets for an assigned voltage at a data-rate tier:
// the one voltage listed (DEV_VOLTAGE_INVALID: none) and whether the assignment holds.
struct MCGB_CHOICE {
  DEV_VOLTAGE_ENUM listed;
  bool accepted;
};
struct MCGB_ROW {
  DEV_VOLTAGE_ENUM asked;
  // Indexed by the result of allow_low_power_vccer_vccet_for_hssi_atom, from the lowest rates to
  // the highest.
  MCGB_CHOICE by_tier[3];
};
// A voltage holds at every tier up to the one it supports: 0.9 V at tier 0, 0.95 V at tiers 0 and
// 1, 1.1 V at all three. 0.9 V asked at tier 1 is refused, but 0.95 V is listed as the
// alternative; at tier 2 a refused voltage leaves nothing listed.
constexpr MCGB_ROW MCGB_TABLE[] = {
    {DEV_VOLTAGE_0_9V, {{DEV_VOLTAGE_0_9V, true}, {DEV_VOLTAGE_0_95V, false}, {DEV_VOLTAGE_INVALID, false}}},
    {DEV_VOLTAGE_0_95V, {{DEV_VOLTAGE_0_95V, true}, {DEV_VOLTAGE_0_95V, true}, {DEV_VOLTAGE_INVALID, false}}},
    {DEV_VOLTAGE_1_1V, {{DEV_VOLTAGE_1_1V, true}, {DEV_VOLTAGE_1_1V, true}, {DEV_VOLTAGE_1_1V, true}}},
};

}  // namespace

// Sends the atom to the method for its kind. The result tells whether a voltage could be settled,
// `voltages` receives the candidates, and `rejected` may be null and is written just when a
// recognised voltage was asked for and refused.
bool CUT_DU_HSSI_PMA_UTIL::get_power_supply_voltage_for_hssi_atom(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                                                  std::vector<DEV_VOLTAGE_ENUM>& voltages,
                                                                  BIG_TIME& data_rate,
                                                                  DEV_VOLTAGE_ENUM* rejected) const {
  if (!(atom != NULL)) KINTERNAL_ERROR("hssi_atom != NULL");
  CDB_ATOM_BASIC_TYPE const type = basic_type_of(atom);
  if (is_pll_kind(type)) return get_power_supply_voltage_for_hssi_pll(atom, supply, voltages, data_rate, rejected);
  if (type == CDB_ATOM_HSSI_PMA_CGB_MASTER_ENUM)
    return get_power_supply_voltage_for_hssi_mcgb(atom, supply, voltages, data_rate, rejected);
  if (is_pma_buffer_kind(type))
    return get_power_supply_voltage_for_hssi_buffer(atom, supply, voltages, data_rate, rejected);
  // Atoms without rate rules of their own get every legal voltage of the supply and a rate of
  // zero.
  get_legal_voltages_for_current_device(supply, voltages);
  data_rate = zero_rate();
  return true;
}

namespace {

using RATE_OF = BIG_TIME (CUT_DU_HSSI_PMA_UTIL::*)(CDB_ATOM_NODE const*) const;

bool solver_voltages_of_supply(CUT_DU_HSSI_PMA_UTIL const& util, CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                               std::vector<DEV_VOLTAGE_ENUM>& voltages, BIG_TIME& data_rate,
                               DEV_VOLTAGE_ENUM* rejected, RATE_OF rate_of) {
  switch (supply) {
    case DEV_POWER_SUPPLY_VCCET:
    case DEV_POWER_SUPPLY_VCCER: {
      // VCCET and VCCER always get the same voltages, so the solver isn't told which of the two
      // was asked for. The rate is filled in even when no voltage was chosen.
      bool const chosen = util.get_vccer_vccet_via_rbc_solver(atom, voltages, rejected);
      data_rate = (util.*rate_of)(atom);
      return chosen;
    }
    case DEV_POWER_SUPPLY_VCCEH:
    case DEV_POWER_SUPPLY_VCCEHT:
      // For these supplies nothing is computed: `voltages` and `data_rate` keep what the caller
      // put in them.
      return true;
    default:
      KINTERNAL_ERROR("Unsupported power type");
      return false;
  }
}

}  // namespace

bool CUT_DU_HSSI_PMA_UTIL::get_power_supply_voltage_for_hssi_buffer(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                                                    std::vector<DEV_VOLTAGE_ENUM>& voltages,
                                                                    BIG_TIME& data_rate,
                                                                    DEV_VOLTAGE_ENUM* rejected) const {
  if (!(atom != NULL)) KINTERNAL_ERROR("buf != NULL");
  if (!is_pma_buffer_kind(basic_type_of(atom))) KINTERNAL_ERROR(BUFFER_KIND_CONDITION);
  return solver_voltages_of_supply(*this, atom, supply, voltages, data_rate, rejected,
                                   &CUT_DU_HSSI_PMA_UTIL::get_data_rate_from_hssi_buffer);
}

bool CUT_DU_HSSI_PMA_UTIL::get_power_supply_voltage_for_hssi_pll(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                                                 std::vector<DEV_VOLTAGE_ENUM>& voltages,
                                                                 BIG_TIME& data_rate,
                                                                 DEV_VOLTAGE_ENUM* rejected) const {
  check_atom(atom);
  if (!is_pll_kind(basic_type_of(atom))) KINTERNAL_ERROR(PLL_KIND_CONDITION);
  return solver_voltages_of_supply(*this, atom, supply, voltages, data_rate, rejected,
                                   &CUT_DU_HSSI_PMA_UTIL::get_data_rate_from_hssi_pll);
}

bool CUT_DU_HSSI_PMA_UTIL::get_power_supply_voltage_for_hssi_mcgb(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                                                  std::vector<DEV_VOLTAGE_ENUM>& voltages,
                                                                  BIG_TIME& data_rate,
                                                                  DEV_VOLTAGE_ENUM* rejected) const {
  check_atom(atom);
  if (basic_type_of(atom) != CDB_ATOM_HSSI_PMA_CGB_MASTER_ENUM)
    KINTERNAL_ERROR("basic_type == CDB_ATOM_HSSI_PMA_CGB_MASTER_ENUM");
  // Narrower than the buffer and PLL methods, which let VCCEH and VCCEHT pass with true.
  if (supply != DEV_POWER_SUPPLY_VCCET && supply != DEV_POWER_SUPPLY_VCCER) KINTERNAL_ERROR("Unsupported power type");
  return get_vccer_vccet_for_hssi_mcgb(atom, voltages, data_rate, rejected);
}

bool CUT_DU_HSSI_PMA_UTIL::get_vccer_vccet_via_rbc_solver(CDB_ATOM_NODE* atom, std::vector<DEV_VOLTAGE_ENUM>& voltages,
                                                          DEV_VOLTAGE_ENUM* rejected) const {
  if (!(atom != NULL)) KINTERNAL_ERROR("buf != NULL");
  CDB_ATOM_BASIC_TYPE const type = basic_type_of(atom);
  if (!is_pma_buffer_kind(type) && !is_pll_kind(type))
    KINTERNAL_ERROR(
        "(basic_type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM) || (basic_type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM) || (basic_type "
        "== CDB_ATOM_PLL_ENUM) || (basic_type == CDB_ATOM_CMU_FPLL_ENUM) || (basic_type == "
        "CDB_ATOM_HSSI_PMA_CDR_PLL_ENUM) || (basic_type == CDB_ATOM_HSSI_PMA_LC_PLL_ENUM)");
  voltages.clear();
  DEV_VOLTAGE_ENUM const low = get_default_vccer_voltage();
  bool const gt_capable = is_gt_capable_part();
  // Must come before solve_power_mode, since the solver's speed grade input is read from the atom.
  set_speed_grade_param_of_hssi_atom(atom);
  int const rail = vccer_rail_of(atom);
  // A stored rail with a known voltage is the sole candidate and the solver isn't run: 950 mV
  // yields 0.95 V alone. A rail the device data doesn't recognise is noted in the debug output and
  // then treated as if it weren't set.
  if (rail > 0 && DEV_VOLTAGE_INFO::voltage_mv_has_enum(rail)) {
    voltages.push_back(DEV_VOLTAGE_INFO::voltage_mv_to_enum(rail));
  } else {
    if (rail > 0)
      msg_vdebug_impl(2, "Atom %s has a voltage %d not recognized by dev", atom->get_string_hpath().c_str(), rail);
    append_power_mode_voltages(solve_power_mode(atom), low, gt_capable, voltages);
  }
  HDB_DERIVED_OPTION<ACF_VALUE_ENUM> const* assignment = get_voltage_assignment(atom);
  if (!assignment) {
    // Only PMA buffers are reported, as a missing assignment on a PLL isn't announced. The outcome
    // then depends on whether there is any candidate at all.
    if (is_pma_buffer_kind(type)) report_missing_voltage_assignment(atom);
    return !voltages.empty();
  }
  DEV_VOLTAGE_ENUM const asked = asked_voltage(*assignment);
  // An assignment can narrow the candidates but never add one. A value that names no voltage is
  // not listed either, so the method returns false with the candidates untouched.
  bool const listed =
      asked != DEV_VOLTAGE_INVALID && std::find(voltages.begin(), voltages.end(), asked) != voltages.end();
  if (listed)
    voltages.assign(1, asked);
  else if (asked != DEV_VOLTAGE_INVALID && rejected)
    *rejected = asked;
  debug_voltage_assignment(listed ? asked : DEV_VOLTAGE_INVALID, atom);
  return listed;
}

// Uses the data-rate tier instead of the solver. Without an assignment it offers every voltage
// from the tier's minimum upwards; with one, MCGB_TABLE decides what is listed and whether the
// request holds.
bool CUT_DU_HSSI_PMA_UTIL::get_vccer_vccet_for_hssi_mcgb(CDB_ATOM_NODE* atom, std::vector<DEV_VOLTAGE_ENUM>& voltages,
                                                         BIG_TIME& data_rate, DEV_VOLTAGE_ENUM* rejected) const {
  check_atom(atom);
  if (basic_type_of(atom) != CDB_ATOM_HSSI_PMA_CGB_MASTER_ENUM)
    KINTERNAL_ERROR("basic_type == CDB_ATOM_HSSI_PMA_CGB_MASTER_ENUM");
  HDB_DERIVED_OPTION<ACF_VALUE_ENUM> const* assignment =
      CUT_ACF_ASSIGNMENT_UTIL::get_enum_option_from_acf(atom, ACF_VARIABLE_XCVR_VCCR_VCCT_VOLTAGE);
  voltages.clear();
  unsigned const tier = allow_low_power_vccer_vccet_for_hssi_atom(atom);
  data_rate = get_data_rate_from_hssi_mcgb(atom);
  DEV_VOLTAGE_ENUM const low = get_default_vccer_voltage();
  if (!assignment) {
    // The list has exactly one entry for each tier from 0 to 2. Tier 1 drops the low voltage, and
    // tier 2 leaves 1.1 V alone.
    std::vector<DEV_VOLTAGE_ENUM> const by_tier[] = {
        {low, DEV_VOLTAGE_0_95V, DEV_VOLTAGE_1_1V}, {DEV_VOLTAGE_0_95V, DEV_VOLTAGE_1_1V}, {DEV_VOLTAGE_1_1V}};
    voltages = by_tier[tier];
    if (m_debug) msg_vdebug_impl(2, "----- AUTO VCCER/VCCET Voltage assignment for %s", short_path(atom).c_str());
    return true;
  }
  DEV_VOLTAGE_ENUM const asked = asked_voltage(*assignment);
  for (MCGB_ROW const& row : MCGB_TABLE) {
    if (row.asked != asked) continue;
    MCGB_CHOICE const& choice = row.by_tier[tier];
    // Done before the acceptance test, so a refused request can still hand the caller a usable
    // alternative.
    if (choice.listed != DEV_VOLTAGE_INVALID) voltages.push_back(choice.listed);
    if (choice.accepted)
      debug_voltage_assignment(choice.listed, atom);
    else if (rejected)
      *rejected = asked;
    return choice.accepted;
  }
  // Reached when the assignment names none of the three voltages; `voltages` is then empty and
  // `rejected` unchanged.
  return false;
}

// The default may be stored separately for the left and right side of the device. Callers use a
// single low voltage for both, so differing sides are an internal error.
DEV_VOLTAGE_ENUM CUT_DU_HSSI_PMA_UTIL::get_default_vccer_voltage() const {
  DEV_VOLTAGE_ENUM const left = get_default_voltage_for_current_part(DEV_POWER_SUPPLY_VCCER, DEV_POWER_REGION_LEFT);
  DEV_VOLTAGE_ENUM const right = get_default_voltage_for_current_part(DEV_POWER_SUPPLY_VCCER, DEV_POWER_REGION_RIGHT);
  if (left != right) KINTERNAL_ERROR("voltage_value_left == voltage_value_right");
  return left;
}

// Decides whether a HIGH_PERF mode may become 1.1 V. The configuration override comes first, so it
// also applies when no real part is selected; without it, no part means not capable.
bool CUT_DU_HSSI_PMA_UTIL::is_gt_capable_part() const {
  if (m_allow_gt_on_any_part) return true;
  DEV_PART_ENUM const part = speed_graded_part();
  if (part == DEV_PART_INVALID) return false;
  int const variant = DEV_PART_MANAGER::get_family_variant_of(part);
  // Both ends are included, and the test relies on these variants staying contiguous in the
  // numbering.
  return variant >= 12 && variant <= 16;
}

// An assignment on the atom itself takes precedence over one on its pin. The pin is searched for
// PMA buffers alone, and not for a TX buffer marked as idle.
HDB_DERIVED_OPTION<ACF_VALUE_ENUM>* CUT_DU_HSSI_PMA_UTIL::get_voltage_assignment(CDB_ATOM_NODE* atom) const {
  if (auto* own = CUT_ACF_ASSIGNMENT_UTIL::get_enum_option_from_acf(atom, ACF_VARIABLE_XCVR_VCCR_VCCT_VOLTAGE))
    return own;
  CDB_ATOM_BASIC_TYPE const type = basic_type_of(atom);
  bool const through_pin = type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM ||
                           (type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM &&
                            !bool_param(atom, CGA_BOOL_ENABLE_IDLE_TX_CHANNEL_SUPPORT));
  CDB_ATOM_NODE* pin = through_pin ? get_pin_from_hssi_buffer(atom) : nullptr;
  return pin ? CUT_ACF_ASSIGNMENT_UTIL::get_enum_option_from_acf(pin, ACF_VARIABLE_XCVR_VCCR_VCCT_VOLTAGE) : nullptr;
}

// Posts the message once per buffer path. Unnamed buffers share the empty path, so just the first
// of them can be reported.
void CUT_DU_HSSI_PMA_UTIL::report_missing_voltage_assignment(CDB_ATOM_NODE const* buffer) const {
  std::string const path = short_path(buffer);
  // Buffers with this marker in their path are passed over and not recorded.
  if (path.find("FITTER_INSERTED") != std::string::npos || w18085_arg.count(path)) return;
  CDB_ATOM_NODE const* pad = get_pad_atom(buffer);
  if (!pad) return;
  msg_post(MSG_CUT::I::CUT_HSSI_VCCER_VCCET_VOLTAGE_ASSINGNMENT_MISSING_INFO(CUT_ATOM_IO::get_user_pin_name(pad)),
           nullptr);
  // Recorded after the message was posted, so a buffer that had no pad yet isn't marked and can
  // still be reported by a later call.
  w18085_arg.insert(path);
}

void CUT_DU_HSSI_PMA_UTIL::debug_voltage_assignment(DEV_VOLTAGE_ENUM voltage, CDB_ATOM_NODE const* atom) const {
  if (!m_debug) return;
  // The translated text may be null, and passing null to "%s" is undefined, hence the empty string
  // below.
  char const* text = dstr_get_user_string(voltage);
  msg_vdebug_impl(2, "----- Found VCCER/VCCET Voltage ACF assignment of %s for %s", text ? text : "",
                  short_path(atom).c_str());
}
