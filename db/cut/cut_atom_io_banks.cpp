// I/O banks of the current device: bonded and transceiver banks, the voltages the
// design placed on a bank's supply pins, VREF voltages of power-bonded VREF groups,
// supply table, configuration pads and the banks of pad UIDs.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb_atom_netlist_sys.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_new_style_io.h"
#include "dev/dev_device.h"
#include "dev/dev_pad.h"
#include "dmgr/dmgr_utility.h"
#include "khd/khd_db_entries.h"
#include "ktl/ktl_ascii.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call for its effect and stores 0. Initialization at namespace
// scope follows the order of definition within a file, so the call comes after the line above.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Decoder numbers of the upper half of a bank of 96 pads start here.
constexpr int TOP_SUB_BANK_FIRST_DECODER = 48;
// A supply row: the supply, an entry not read, then its voltages.
constexpr std::size_t FIRST_SUPPLY_VOLTAGE = 2;

// Raises an internal error when no device is current, so callers use the result without a test.
// current_pad_info passes a missing device on as null instead.
DEV_DEVICE const* current_device() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!(device != NULL)) KINTERNAL_ERROR("device != NULL");
  return device;
}

// The validity test must come first, since it guards the read. A flag the data does not hold
// counts as false, so callers need no test of their own.
bool pad_flag(DEV_DATA const* data, int item) { return data->is_valid_bool_enum(item) && data->get_bool_data(item); }

bool pin_flag(DEV_PKG_INFO const* pkg, unsigned pin, int item) {
  return pkg->is_valid_pin_bool_enum(pin, item) && pkg->get_pin_bool_data(pin, item);
}

bool is_transceiver_pad(DEV_PAD const* pad) {
  return pad_flag(pad, DEV_PAD_BOOL_IS_HSSI_TX) || pad_flag(pad, DEV_PAD_BOOL_IS_HSSI_RX);
}

// A null pad, or one without a bank number, belongs to no bank. Callers can therefore pass the
// result of get_pad straight in and skip on false.
bool pad_in_bank(DEV_PAD const* pad, int bank) {
  return pad && pad->is_valid_int_enum(DEV_PAD_INT_IO_BANK_ID) && pad->get_int_data(DEV_PAD_INT_IO_BANK_ID) == bank;
}

// Families whose transceiver banks hold transceiver pads only.
bool has_pure_transceiver_banks(DEV_FAMILY_ENUM family) {
  return family == DEV_FAMILY_OMBRISK10GX || family == DEV_FAMILY_KESTRAMO || family == DEV_FAMILY_WYVREL ||
         family == DEV_FAMILY_DUSKAVEL;
}

// Both is_vccpgm_powered and is_vccio_powered answer false for a family that is not named here.
bool is_supply_powered_family(DEV_FAMILY_ENUM family) {
  return family == DEV_FAMILY_OMBRISK10GX || family == DEV_FAMILY_DUSKAVEL;
}

// A bank of a pin or pad must lie within the caller's table.
int checked_bank(int bank, int bank_count) {
  // Both ends are checked because the result indexes the caller's array. With a bank_count of 8,
  // banks 0 to 7 pass, while 8 and -1 raise the error.
  if (!(bank < bank_count)) KINTERNAL_ERROR("current_bank < bank_count");
  if (!(bank >= 0)) KINTERNAL_ERROR("current_bank >= 0");
  return bank;
}

// Only ever sets entries to true, so what the caller stored for transceiver banks survives. A pin
// with neither a bank number nor a usable bank list marks nothing.
void mark_package_banks(bool* bonded, int bank_count, DEV_PKG_INFO const* pkg) {
  for (unsigned pin = 0; pin < static_cast<unsigned>(pkg->get_pin_count()); ++pin) {
    if (pkg->is_valid_pin_int_enum(pin, DEV_PIN_INT_IO_BANK_ID)) {
      bonded[checked_bank(pkg->get_pin_int_data(pin, DEV_PIN_INT_IO_BANK_ID), bank_count)] = true;
    } else if (pin_flag(pkg, pin, DEV_PIN_BOOL_IS_MIGRATION_INPUT_ALL_BANKS) &&
               pkg->is_valid_pin_vec_int_enum(pin, DEV_PIN_VEC_INT_BANK_IDS)) {
      // Reached only by a pin without a bank number of its own. Such a pin marks each bank of its
      // list, so a list of 2, 3 and 5 sets three entries, and an empty list sets none.
      for (int bank : pkg->get_pin_vec_int_data(pin, DEV_PIN_VEC_INT_BANK_IDS)) {
        if (!(bank < bank_count && bank >= 0)) KINTERNAL_ERROR("bank_id < bank_count && bank_id >= 0");
        bonded[bank] = true;
      }
    }
  }
}

// Clears the banks of the pads the device lists as sitting in unbonded banks.
void clear_unbonded_banks(bool* bonded, int bank_count, DEV_DEVICE const* device) {
  DEV_PAD_INFO const* pad_info = device->get_pad_info();
  if (!(NULL != pad_info)) KINTERNAL_ERROR("NULL != pad_info");
  DEV_ELEMENT_DESC const* unbonded = device->get_basic_info()->get_element_by_enum(DEV_ELEMENT_IO_UNBONDED_BANK_PADS);
  // A device without this element or without its rows has nothing to clear, which is not an error.
  if (!unbonded || !unbonded->is_valid_2d_int_enum(DEV_ELEMENT_2D_INT_PAD_ROWS)) return;
  for (std::vector<int> const& row : unbonded->get_2d_int_data(DEV_ELEMENT_2D_INT_PAD_ROWS)) {
    // Only the first entry of a row is read, as the global id of a pad. From a row 412, 7 the pad
    // 412 is looked up and the 7 is ignored. Empty rows, unknown pads and pads without a bank are
    // skipped.
    DEV_PAD const* pad = row.empty() ? nullptr : pad_info->get_pad_by_global_id(static_cast<unsigned>(row[0]));
    if (!pad || !pad->is_valid_int_enum(DEV_PAD_INT_IO_BANK_ID)) continue;
    // One listed pad clears its whole bank, even when package pins marked that bank before.
    bonded[checked_bank(pad->get_int_data(DEV_PAD_INT_IO_BANK_ID), bank_count)] = false;
  }
}

// The transceiver block above a pad's transceiver bank: the parent of the first block
// of element HSSI_BANK met climbing from the pad's parent; none without one.
unsigned transceiver_block_of(unsigned pad_gid, DYGR_PLACE_INFO const* place) {
  DYGR_PLACE_BLOCK_HIERARCHY_INFO const& hierarchy = place->get_hierarchy_info();
  unsigned gid = hierarchy.get_parent_gid(pad_gid);
  // The illegal id is tested first so that no element is looked up for it. For example, with
  // parents 10 to 20 to 30 to 40 and 30 being the HSSI_BANK, the climb from pad 10 stops at 30 and
  // the result is 40. The pad's own element is not tested.
  while (gid != DEV_ILLEGAL_GLOBAL_ID && place->get_element_enum(gid) != DEV_ELEMENT_HSSI_BANK) {
    gid = hierarchy.get_parent_gid(gid);
  }
  return gid == DEV_ILLEGAL_GLOBAL_ID ? DEV_ILLEGAL_GLOBAL_ID : hierarchy.get_parent_gid(gid);
}

// Serves the error text of pin_serves_bank only. A supply without a case here reads as INVALID in
// that text.
char const* supply_name(DEV_POWER_SUPPLY_ENUM supply) {
  switch (supply) {
    case DEV_POWER_SUPPLY_VCCIO:
      return "VCCIO";
    case DEV_POWER_SUPPLY_GND:
      return "GND";
    case DEV_POWER_SUPPLY_VCC:
      return "VCC";
    case DEV_POWER_SUPPLY_VCCIO_SECONDARY:
      return "VCCIO_SECONDARY";
    default:
      return "INVALID";
  }
}

// The bank is only checked for being non-negative and plays no part in the lookup. The entry
// belongs to the namespace, so two banks of one namespace are answered from the same lookup.
CDB_CHIP_DB_ENTRY const* chip_entry_of(int bank, HDB_NAMESPACE* ns) {
  if (!(bank >= 0)) KINTERNAL_ERROR("iobank_id >= 0");
  if (!(ns != NULL)) KINTERNAL_ERROR("cap != NULL");
  CDB_DB_ENTRIES const* entries = CDB_CMP_ENTRY::get_db_entries(ns);
  if (!(entries != NULL)) KINTERNAL_ERROR("db_entries != NULL");
  CDB_CHIP_DB_ENTRY const* chip = entries->get_chip_db_entry();
  if (!(chip != NULL)) KINTERNAL_ERROR("cdb_chip != NULL");
  return chip;
}

// Whether a package pin takes part in the bank voltages of the supply.
bool carries_supply(DEV_PKG_INFO const* pkg, unsigned pin, DEV_POWER_SUPPLY_ENUM supply) {
  // The two all-banks flags admit a pin whatever supply is asked for. Such a pin therefore counts
  // for VCCIO and again for VCCIO_SECONDARY, while a pin without them must match by its power
  // type.
  return (pkg->is_valid_pin_int_enum(pin, DEV_PIN_INT_POWER_TYPE) &&
          pkg->get_pin_int_data(pin, DEV_PIN_INT_POWER_TYPE) == supply) ||
         pin_flag(pkg, pin, DEV_PIN_BOOL_IS_MIGRATION_INPUT_ALL_BANKS) ||
         pin_flag(pkg, pin, DEV_PIN_BOOL_IS_ALL_BANKS_SUPPLY);
}

bool pin_serves_bank(DEV_PKG_INFO const* pkg, unsigned pin, int bank, DEV_POWER_SUPPLY_ENUM supply) {
  // A bank number of the pin's own decides alone, and the list is then not read. A pin with bank 3
  // and a list of 3 and 4 does not serve bank 4.
  if (pkg->is_valid_pin_int_enum(pin, DEV_PIN_INT_IO_BANK_ID))
    return pkg->get_pin_int_data(pin, DEV_PIN_INT_IO_BANK_ID) == bank;
  // A pin that names its banks in neither way raises an error, so this must be asked only after
  // carries_supply accepted the pin. Ordinary pins without a bank would otherwise stop the query.
  if (!pkg->is_valid_pin_vec_int_enum(pin, DEV_PIN_VEC_INT_BANK_IDS)) {
    KINTERNAL_ERROR("Pin " + std::to_string(pin) +
                    " is missing INT_IO_BANK_ID or VEC_INT_BANK_IDS required for INT_POWER_TYPE=" +
                    supply_name(supply) + " (expecting bank ID " + std::to_string(bank) + ")");
  }
  std::vector<int> const& banks = pkg->get_pin_vec_int_data(pin, DEV_PIN_VEC_INT_BANK_IDS);
  return std::find(banks.begin(), banks.end(), bank) != banks.end();
}

void check_power_bonded_vref_pin(DEV_PKG_INFO const* pkg, DEV_PAD_INFO const* pad_info, unsigned pin) {
  if (!pin_flag(pkg, pin, DEV_PIN_BOOL_IS_POWER_BONDED_VREF)) {
    KINTERNAL_ERROR(
        "pkg_info->is_valid_pin_bool_enum(vref_pin_id, DEV_PIN_BOOL_IS_POWER_BONDED_VREF) && "
        "pkg_info->get_pin_bool_data(vref_pin_id, DEV_PIN_BOOL_IS_POWER_BONDED_VREF)");
  }
  if (!pad_flag(pad_info, DEV_PAD_INFO_BOOL_VREFS_ARE_POWER_BONDED)) {
    KINTERNAL_ERROR(
        "pad_info->is_valid_bool_enum(DEV_PAD_INFO_BOOL_VREFS_ARE_POWER_BONDED) && "
        "pad_info->get_bool_data(DEV_PAD_INFO_BOOL_VREFS_ARE_POWER_BONDED)");
  }
  // The caller reads this bank number right after the checks without testing it again.
  if (!pkg->is_valid_pin_int_enum(pin, DEV_PIN_INT_IO_BANK_ID)) {
    KINTERNAL_ERROR("pkg_info->is_valid_pin_int_enum(vref_pin_id, DEV_PIN_INT_IO_BANK_ID)");
  }
}

// Global ids of the pads of a type, by type name; made once per query.
std::unordered_map<std::string, std::vector<int>> pads_by_type(DEV_PAD_INFO const* pad_info) {
  std::unordered_map<std::string, std::vector<int>> pads;
  // The loop counts pad ids, but the lists hold global ids, because those are what the location
  // index of an atom is compared with later. A pad lacking the type name or the global id is left
  // out.
  for (int id = 0; id < pad_info->get_pad_count(); ++id) {
    DEV_PAD const* pad = pad_info->get_pad(id);
    if (!(pad != 0)) KINTERNAL_ERROR("pad != 0");
    if (pad->is_valid_string_enum(DEV_PAD_STRING_TYPE_NAME) && pad->is_valid_int_enum(DEV_PAD_INT_GLOBAL_ID)) {
      pads[pad->get_string_data(DEV_PAD_STRING_TYPE_NAME)].push_back(pad->get_int_data(DEV_PAD_INT_GLOBAL_ID));
    }
  }
  return pads;
}

// The global ids of the pads of the VREF group of the bank's power-bonded VREF pins.
std::unordered_set<int> vref_group_pad_ids(DEV_PKG_INFO const* pkg, DEV_PAD_INFO const* pad_info, int bank) {
  // A set, because several VREF pins of the bank may share a type name and would bring the same
  // pads again.
  std::unordered_set<int> ids;
  // Filled at the first matching pin, so a bank without power-bonded VREF pins is answered without
  // walking the pads, and later pins reuse the map.
  std::optional<std::unordered_map<std::string, std::vector<int>>> by_type;
  for (unsigned pin = 0; pin < static_cast<unsigned>(pkg->get_pin_count()); ++pin) {
    if (!pin_flag(pkg, pin, DEV_PIN_BOOL_IS_POWER_BONDED_VREF)) continue;
    // This check stands before the bank comparison, so a power-bonded VREF pin of any other bank
    // must have a bank number too. The type name below is required only of pins in the bank asked
    // for.
    if (!pkg->is_valid_pin_int_enum(pin, DEV_PIN_INT_IO_BANK_ID)) {
      KINTERNAL_ERROR("pkg_info->is_valid_pin_int_enum(pin_id, DEV_PIN_INT_IO_BANK_ID)");
    }
    if (pkg->get_pin_int_data(pin, DEV_PIN_INT_IO_BANK_ID) != bank) continue;
    if (!pkg->is_valid_pin_string_enum(pin, DEV_PIN_STRING_TYPE_NAME)) {
      KINTERNAL_ERROR("pkg_info->is_valid_pin_string_enum(pin_id, DEV_PIN_STRING_TYPE_NAME)");
    }
    if (!by_type) by_type = pads_by_type(pad_info);
    // Pins and pads are joined by equal type names. If the pin's type is held by pads 12 and 15,
    // both ids are added. A type without pads adds nothing.
    auto const found = by_type->find(pkg->get_pin_string_data(pin, DEV_PIN_STRING_TYPE_NAME));
    if (found != by_type->end()) ids.insert(found->second.begin(), found->second.end());
  }
  return ids;
}

// The VREF voltage the input pin's standard needs on its pad; none for one that needs none.
std::optional<int> vref_need(CDB_ATOM_NODE const* atom, DEV_PAD_INFO const* pad_info) {
  // The location index is a global id and has to be turned into a pad id before get_pad. The atom
  // must be placed, which the caller ensures by skipping an index of -1.
  DEV_PAD const* pad =
      pad_info->get_pad(pad_info->get_pad_id_by_global_id(static_cast<unsigned>(atom->get_location_index())));
  DEV_IO_STANDARD_DESC const* desc =
      pad ? pad->get_io_standard_desc_by_enum(CUT_ATOM_IO::get_atom_io_std_using_cga(atom)) : nullptr;
  if (!desc || !desc->is_valid_int_enum(DEV_IO_STANDARD_DESC_INT_VREF_VOLTAGE)) return std::nullopt;
  int const voltage = desc->get_int_data(DEV_IO_STANDARD_DESC_INT_VREF_VOLTAGE);
  // A stored DEV_VOLTAGE_NONE is folded into the empty result, so the caller has a single case for
  // no need and such a pin cannot conflict with one that needs a voltage.
  return voltage == DEV_VOLTAGE_NONE ? std::nullopt : std::optional<int>(voltage);
}

// Reads the UID without a validity test, so callers check the string first. Letter case does not
// matter: ab12 matches AB12.
bool uid_matches(DEV_PAD const* pad, std::string const& uid) {
  return ktl_ascii_equal_ignoring_case(pad->get_string_data(DEV_PAD_STRING_UID), uid);
}

// A matched pad without a bank raises an error instead of giving -1, which keeps -1 free to mean
// that no pad matched.
int bank_of_matched_pad(DEV_PAD const* pad) {
  if (!pad->is_valid_int_enum(DEV_PAD_INT_IO_BANK_ID))
    KINTERNAL_ERROR("pad->is_valid_int_enum(DEV_PAD_INT_IO_BANK_ID)");
  return pad->get_int_data(DEV_PAD_INT_IO_BANK_ID);
}

DEV_PAD_INFO const* current_pad_info() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  return device ? device->get_pad_info() : nullptr;
}

}  // namespace

// The caller owns the array, which must hold at least bank_count entries. Previous contents do not
// matter, as each entry is written before the package is read.
void CUT_ATOM_IO::find_io_banks_bonded(bool* bonded, int bank_count) {
  DEV_DEVICE const* device = current_device();
  if (bank_count > 0) {
    std::fill(bonded, bonded + bank_count, false);
    for (int bank = 0; bank < bank_count; ++bank) {
      // The bank test comes first, so the climb through the block hierarchy is made only for
      // transceiver banks. Both calls walk the pads of the device for each bank.
      bonded[bank] = is_transceiver_bank(bank) && is_transceiver_bank_bonded(bank);
    }
  }
  DEV_PKG_INFO const* pkg = device->get_pkg_info();
  if (!(pkg != NULL)) KINTERNAL_ERROR("pkg_info != NULL");
  // The order of the passes matters. The loop above assigns, this pass only adds banks and the
  // next only removes them. Clearing has to come last, or a package pin could turn an unbonded
  // bank back on.
  mark_package_banks(bonded, bank_count, pkg);
  clear_unbonded_banks(bonded, bank_count, device);
}

bool CUT_ATOM_IO::is_transceiver_bank(int bank) {
  DEV_DEVICE const* device = current_device();
  DEV_PAD_INFO const* pad_info = device->get_pad_info();
  int transceiver = 0;
  int other = 0;
  for (int id = 0; id < pad_info->get_pad_count(); ++id) {
    DEV_PAD const* pad = pad_info->get_pad(id);
    if (!pad_in_bank(pad, bank)) continue;
    // The conditional yields one of the two counters itself, so the increment changes that counter
    // and not a copy.
    ++(is_transceiver_pad(pad) ? transceiver : other);
  }
  if (transceiver == 0) return false;
  // A bank with 4 transceiver pads and 2 others is a transceiver bank in most families, but not in
  // those with pure transceiver banks, where the 2 others rule it out. A bank without pads was
  // already answered with false.
  return !has_pure_transceiver_banks(device->get_basic_info()->get_family_enum()) || other == 0;
}

// Does not test whether the bank is a transceiver bank; find_io_banks_bonded asks that first. Pads
// without a global id are skipped, since the climb starts from that id.
bool CUT_ATOM_IO::is_transceiver_bank_bonded(int bank) {
  DEV_DEVICE const* device = current_device();
  DYGR_DIE_INFO const* die = device->get_die_info();
  DEV_PAD_INFO const* pad_info = device->get_pad_info();
  for (int id = 0; id < pad_info->get_pad_count(); ++id) {
    DEV_PAD const* pad = pad_info->get_pad(id);
    if (!pad_in_bank(pad, bank) || !pad->is_valid_int_enum(DEV_PAD_INT_GLOBAL_ID)) continue;
    unsigned const block =
        transceiver_block_of(static_cast<unsigned>(pad->get_int_data(DEV_PAD_INT_GLOBAL_ID)), die->get_place_info());
    // One pad under an enabled block is enough, so the remaining pads are not looked at.
    if (die->is_global_id_enabled(block)) return true;
  }
  return false;
}

DEV_VOLTAGE_ENUM CUT_ATOM_IO::get_voltage_at_io_bank(int bank, DEV_POWER_SUPPLY_ENUM supply, DEV_PKG_INFO const* pkg,
                                                     HDB_NAMESPACE* ns) const {
  if (!(bank >= 0)) KINTERNAL_ERROR("iobank_id >= 0");
  if (!(pkg != NULL)) KINTERNAL_ERROR("pkg_info != NULL");
  CDB_CHIP_DB_ENTRY const* chip = chip_entry_of(bank, ns);
  DEV_VOLTAGE_ENUM result = DEV_VOLTAGE_NONE;
  for (unsigned pin = 0; pin < static_cast<unsigned>(pkg->get_pin_count()); ++pin) {
    // carries_supply has to be asked first, because pin_serves_bank raises an error for a pin that
    // names no bank.
    if (!carries_supply(pkg, pin, supply) || !pin_serves_bank(pkg, pin, bank, supply)) continue;
    DEV_VOLTAGE_ENUM const voltage = chip->get_voltage_at_pin(pin);
    if (voltage == DEV_VOLTAGE_NONE) continue;
    // The loop goes on after the first voltage so that a conflict is found. Pins giving none, A, A
    // yield A, while A followed by B raises the error. Pins without a voltage never conflict.
    if (result != DEV_VOLTAGE_NONE && result != voltage) KINTERNAL_ERROR("More than one voltage found in an iobank.");
    result = voltage;
  }
  return result;
}

DEV_VOLTAGE_ENUM CUT_ATOM_IO::get_vccio_voltage_at_io_bank(int bank, DEV_PKG_INFO const* pkg, HDB_NAMESPACE* ns) const {
  // Called for its checks only and the result is dropped. A bad bank or namespace is thus reported
  // before the package pointer is checked.
  chip_entry_of(bank, ns);
  DEV_VOLTAGE_ENUM const vccio = get_voltage_at_io_bank(bank, DEV_POWER_SUPPLY_VCCIO, pkg, ns);
  // The secondary supply is read only when no VCCIO pin of the bank has a voltage. The two are not
  // compared, so a differing secondary voltage goes unnoticed here.
  return vccio != DEV_VOLTAGE_NONE ? vccio : get_voltage_at_io_bank(bank, DEV_POWER_SUPPLY_VCCIO_SECONDARY, pkg, ns);
}

DEV_VOLTAGE_ENUM CUT_ATOM_IO::get_voltage_at_power_bonded_vref_pin_for_new_families(
    unsigned vref_pin_id, CDB_ATOM_NETLIST const* atom_netlist) const {
  if (!(vref_pin_id != DEV_ILLEGAL_PIN_ID)) KINTERNAL_ERROR("vref_pin_id != DEV_ILLEGAL_PIN_ID");
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_PAD_INFO const* pad_info = device ? device->get_pad_info() : nullptr;
  DEV_PKG_INFO const* pkg = device ? device->get_pkg_info() : nullptr;
  // A missing device, pad table or package gives no voltage, whereas an illegal pin id raised an
  // error above.
  if (!pad_info || !pkg) return DEV_VOLTAGE_NONE;
  check_power_bonded_vref_pin(pkg, pad_info, vref_pin_id);
  // The group is built from the bank of the pin, so it also takes in pads that belong to other
  // power-bonded VREF pins of that bank.
  std::unordered_set<int> const ids =
      vref_group_pad_ids(pkg, pad_info, pkg->get_pin_int_data(vref_pin_id, DEV_PIN_INT_IO_BANK_ID));
  if (ids.empty()) return DEV_VOLTAGE_NONE;
  // Checked only once the group has pads, so a null netlist goes unreported when the group is
  // empty.
  if (!(atom_netlist != NULL)) KINTERNAL_ERROR("atom_netlist != NULL");
  std::optional<int> agreed;
  for (CDB_ATOM_NODE const* atom : atom_netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    // Only placed pins that can receive count. Output-only pins and those without a location,
    // marked by -1, are passed over.
    if (!atom->is_pin() || !(atom->is_input() || atom->is_bidir()) || atom->get_location_index() == -1) continue;
    if (!ids.count(atom->get_location_index())) continue;
    std::optional<int> const need = vref_need(atom, pad_info);
    if (!need) continue;
    // Two different needs give DEV_VOLTAGE_NONE, the same answer as no need at all, so the caller
    // cannot tell them apart. get_voltage_at_io_bank raises an error on a conflict instead.
    if (agreed && *agreed != *need) return DEV_VOLTAGE_NONE;
    agreed = need;
  }
  return agreed ? static_cast<DEV_VOLTAGE_ENUM>(*agreed) : DEV_VOLTAGE_NONE;
}

DEV_VOLTAGE_ENUM CUT_ATOM_NEW_STYLE_IO::get_voltage_at_vref_pin(unsigned int vref_pin_id,
                                                                CDB_ATOM_NETLIST const* netlist) const {
  return get_voltage_at_power_bonded_vref_pin_for_new_families(vref_pin_id, netlist);
}

// Voltages of the table from 157 up have no mark.
DEV_VOLTAGE_ENUM CUT_ATOM_IO::get_power_supply_voltage(DEV_PKG_INFO const* pkg, DEV_POWER_SUPPLY_ENUM supply,
                                                       bool* marks) {
  // This return leaves the marks untouched. Past it they are cleared before the search, so a
  // supply without a row leaves them all false.
  if (!pkg || !pkg->is_valid_2d_int_enum(DEV_PKG_2D_INT_SUPPLY_VOLTAGES)) return DEV_VOLTAGE_INVALID;
  // The marks are optional. When given, the array must hold DEV_VOLTAGE_MAX entries.
  if (marks) std::fill(marks, marks + DEV_VOLTAGE_MAX, false);
  auto const mark = [marks](int voltage) {
    if (marks && voltage >= 0 && voltage < DEV_VOLTAGE_MAX) marks[voltage] = true;
  };
  for (std::vector<int> const& row : pkg->get_2d_int_data(DEV_PKG_2D_INT_SUPPLY_VOLTAGES)) {
    // The first row of the supply decides, and later rows for the same supply are not read.
    if (row.empty() || row[0] != supply) continue;
    // Must precede the iterator arithmetic below, which would run past the end of a row with only
    // the supply in it. A row of one or two entries has no voltage.
    if (row.size() <= FIRST_SUPPLY_VOLTAGE) return DEV_VOLTAGE_INVALID;
    std::for_each(row.begin() + FIRST_SUPPLY_VOLTAGE, row.end(), mark);
    // A row of 3 entries has one voltage, which is returned as it stands. A row of 5 has three, so
    // the result is DEV_VOLTAGE_MULTIPLE and the marks tell which. The count includes values that
    // are out of range for a mark.
    return row.size() == FIRST_SUPPLY_VOLTAGE + 1 ? static_cast<DEV_VOLTAGE_ENUM>(row[FIRST_SUPPLY_VOLTAGE])
                                                  : DEV_VOLTAGE_MULTIPLE;
  }
  return DEV_VOLTAGE_INVALID;
}

bool CUT_ATOM_IO::is_vccpgm_powered(DEV_PAD const* pad, DEV_FAMILY_ENUM family) {
  // The family is tested before the pad, so a null pad raises an error only for the supply-powered
  // families.
  if (!is_supply_powered_family(family)) return false;
  if (!(NULL != pad)) KINTERNAL_ERROR("NULL != pad");
  if (pad_flag(pad, DEV_PAD_BOOL_IS_DEDICATED_CONFIGURATION) || pad_flag(pad, DEV_PAD_BOOL_IS_VCCPGM_POWERED))
    return true;
  return pad_flag(pad, DEV_PAD_BOOL_IS_DUAL_PURPOSE_VCCPGM);
}

// For the supply-powered families this is the exact opposite of is_vccpgm_powered, as both read
// the same three flags, and a change to one needs the same change in the other. For other families
// both are false, so a false here does not imply VCCPGM.
bool CUT_ATOM_IO::is_vccio_powered(DEV_PAD const* pad, DEV_FAMILY_ENUM family) {
  if (!is_supply_powered_family(family)) return false;
  if (!(NULL != pad)) KINTERNAL_ERROR("NULL != pad");
  if (pad_flag(pad, DEV_PAD_BOOL_IS_DEDICATED_CONFIGURATION) || pad_flag(pad, DEV_PAD_BOOL_IS_VCCPGM_POWERED))
    return false;
  return !pad_flag(pad, DEV_PAD_BOOL_IS_DUAL_PURPOSE_VCCPGM);
}

bool CUT_ATOM_IO::is_auto_voltage_pin(CDB_ATOM_NODE const* atom) const {
  return is_programming_io_atom(atom) || is_jtag_io_atom(atom) || is_gxb_reserved_io_atom(atom) ||
         is_adc_reserved_io_atom(atom);
}

// The family plays no part.
bool CUT_ATOM_IO::is_current_configuration_pad(DEV_PAD const* pad, DEV_PAD_INFO const* pad_info, DEV_FAMILY_ENUM,
                                               CDB_MGR_PROGRAMMING_MODE_ENUM mode) {
  if (!(NULL != pad)) KINTERNAL_ERROR("NULL != pad");
  if (!(NULL != pad_info)) KINTERNAL_ERROR("NULL != pad_info");
  if (!pad_info->is_valid_2d_int_enum(DEV_PAD_INFO_2D_INT_CONFIGURATION_MODE_PADS)) return false;
  for (std::vector<int> const& row : pad_info->get_2d_int_data(DEV_PAD_INFO_2D_INT_CONFIGURATION_MODE_PADS)) {
    if (row.empty() || row[0] != mode) continue;
    // The entries after the mode are numbers of pad flags, and one set flag is enough. For a row
    // 5, 21, 34 and mode 5, the pad needs flag 21 or 34. A row with the mode alone gives false.
    return std::any_of(row.begin() + 1, row.end(), [pad](int flag) { return pad_flag(pad, flag); });
  }
  // A table that has no row for the mode is an internal error, unlike a missing table, which gives
  // false above.
  KINTERNAL_ERROR("found_mode");
}

bool CUT_ATOM_IO::is_block_gid_under_top_level_block_type(unsigned gid, DEV_ELEMENT_ENUM element,
                                                          DYGR_PLACE_BLOCK_HIERARCHY_INFO const* hierarchy,
                                                          DYGR_DIE_INFO* die) {
  // Only the topmost block above the gid is compared. A block of the element somewhere between the
  // two does not count.
  return die->get_place_info()->get_element_enum(hierarchy->get_top_level_block_gid(gid)) == element;
}

// Returns the bank of the first pad whose UID matches, or -1 when none does. Pads visited before
// the match must have a UID as well, or the search ends in an error.
int CUT_ATOM_IO::get_bank_id_from_uid(std::string uid) {
  DEV_PAD_INFO const* pad_info = current_pad_info();
  if (!(pad_info != nullptr)) KINTERNAL_ERROR("pad_info != nullptr");
  for (int id = 0; id < pad_info->get_pad_count(); ++id) {
    DEV_PAD const* pad = pad_info->get_pad(id);
    if (!(pad != nullptr)) KINTERNAL_ERROR("pad != nullptr");
    if (!pad->is_valid_string_enum(DEV_PAD_STRING_UID))
      KINTERNAL_ERROR("pad->is_valid_string_enum(DEV_PAD_STRING_UID)");
    if (uid_matches(pad, uid)) return bank_of_matched_pad(pad);
  }
  return -1;
}

// The value returned is the matched pad's bank number, and the position only limits which pads may
// match. The result is -1 when no pad on that side has the UID.
int CUT_ATOM_IO::get_sub_bank_id_from_uid(std::string uid, IO96_SUB_BANK_POSITION position) {
  DEV_PAD_INFO const* pad_info = current_pad_info();
  if (!pad_info) KINTERNAL_ERROR("pad_info");
  for (int id = 0; id < pad_info->get_pad_count(); ++id) {
    DEV_PAD const* pad = pad_info->get_pad(id);
    if (!pad) KINTERNAL_ERROR("pad");
    if (!pad->is_valid_string_enum(DEV_PAD_STRING_UID))
      KINTERNAL_ERROR("pad->is_valid_string_enum(DEV_PAD_STRING_UID)");
    if (!pad->is_valid_int_enum(DEV_PAD_INT_IO_DECODER_NUMBER)) {
      KINTERNAL_ERROR("pad->is_valid_int_enum(DEV_PAD_INT_IO_DECODER_NUMBER)");
    }
    int const decoder = pad->get_int_data(DEV_PAD_INT_IO_DECODER_NUMBER);
    // Decoder 47 is in the lower half and 48 in the upper. Any position other than top selects the
    // lower half, and a negative decoder number lies in neither.
    bool const on_side = position == IO96_SUB_BANK_POSITION_TOP ? decoder >= TOP_SUB_BANK_FIRST_DECODER
                                                                : decoder >= 0 && decoder < TOP_SUB_BANK_FIRST_DECODER;
    // A pad with the right UID on the wrong side is passed over and the search goes on, so pads
    // sharing a UID are told apart by their side.
    if (on_side && uid_matches(pad, uid)) return bank_of_matched_pad(pad);
  }
  return -1;
}

// The name is written only on success, so on false the caller's string keeps its old value.
bool CUT_ATOM_IO::get_bank_name_from_uid(std::string const& uid, std::string& name) {
  int const bank = get_bank_id_from_uid(uid);
  if (bank == -1) return false;
  DEV_PAD_INFO const* pad_info = current_pad_info();
  if (!(pad_info != nullptr)) KINTERNAL_ERROR("pad_info != nullptr");
  if (!pad_info->is_valid_vec_string_enum(DEV_PAD_INFO_VEC_STRING_IOBANK_NAMES)) {
    KINTERNAL_ERROR("pad_info->is_valid_vec_string_enum(DEV_PAD_INFO_VEC_STRING_IOBANK_NAMES)");
  }
  std::vector<std::string> const& iobank_names = pad_info->get_vec_string_data(DEV_PAD_INFO_VEC_STRING_IOBANK_NAMES);
  // The bank number is the index into the names. The cast turns a negative bank into a very large
  // number, so this one comparison covers both ends of the range.
  if (!(iobank_names.size() > static_cast<std::size_t>(bank))) KINTERNAL_ERROR("iobank_names.size() > bank_id");
  name = iobank_names[bank];
  return true;
}
