/*
 * Walks the current device's pads, picks out transceiver data pins by their string data, and
 * groups what it finds by bank or by transceiver instance. One entry point goes from bonded
 * package pins to pads and collects bank names. The other goes over the pads directly, looks up
 * the BTI mitigation option assigned to the instance named after each pad, and sorts the pads into
 * on and off lists per transceiver instance. Those lists are turned into one setting per record in
 * a second pass, after the last pad has been read. Both clear the caller's container first and
 * raise an internal error when the device data they need is absent.
 */
#include <string_view>

#include "brevant_fmt_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

// A substring match. The validity test must come first, so that a pad without the datum answers
// false instead of being asked for it.
bool string_holds(DEV_PAD const& pad, int item, std::string_view text) {
  return pad.is_valid_string_enum(item) && pad.get_string_data(item).find(text) != std::string::npos;
}

// A data pin of a transceiver channel of the kind these banks are made of.
bool is_rk_hssi_txrx_data_pin(DEV_PAD const& pad) {
  if (!string_holds(pad, DEV_PAD_STRING_HSSI_TOP_TYPE, "rk_hssi_top")) return false;
  if (!string_holds(pad, DEV_PAD_STRING_HSSI_INSTANCE_NAME, "hssi_mono")) return false;
  if (!string_holds(pad, DEV_PAD_STRING_HSSI_CHANNEL_TYPE, "rk_hssi_ux_rxtx")) return false;
  for (DEV_IO_STANDARD_DESC const* desc : pad.get_io_standard_descs()) {
    // The user string can be null, and building a string_view from a null pointer is undefined,
    // hence the test before the search.
    char const* user_name = dstr_get_user_string(desc->get_io_standard_enum());
    if (user_name && std::string_view(user_name).find("High Speed Differential I/O") != std::string_view::npos)
      return true;
  }
  return false;
}

// The bank a pad's bank datum names: the text after its last underscore.
std::string bank_name(DEV_PAD const& pad) {
  // A datum "X_Y_1C" gives "1C", and "1C" without an underscore is returned whole. A pad without
  // the datum gives an empty name.
  if (!pad.is_valid_string_enum(DEV_PAD_STRING_IOBANK)) return {};
  std::string const& datum = pad.get_string_data(DEV_PAD_STRING_IOBANK);
  std::size_t const cut = datum.rfind('_');
  return cut == std::string::npos ? datum : datum.substr(cut + 1);
}

DEV_DEVICE const& current_device() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) KINTERNAL_ERROR("device != NULL");
  return *device;
}

DEV_PAD_INFO const& pad_info_of(DEV_DEVICE const& device) {
  DEV_PAD_INFO const* pad_info = device.get_pad_info();
  if (!pad_info) KINTERNAL_ERROR("pad_info != NULL");
  return *pad_info;
}

void debug_line(std::string const& text) { msg_vdebug_impl(2, "%s", text.c_str()); }

// Reads the pad's assignment below the design's root into its instance's record.
void record_pad_assignment(DEV_PAD const& pad, unsigned pad_id, HDB_INSTANCE_NAME const& root, DEV_FAMILY_ENUM family,
                           _QUAD_DOWN_BOND_INFO_& record, bool debug) {
  if (!pad.is_valid_string_enum(DEV_PAD_STRING_NAME)) return;
  std::string const& pad_name = pad.get_string_data(DEV_PAD_STRING_NAME);
  HDB_INSTANCE_NAME* instance = root.find_in_descendants(pad_name, false, HDB_NAME_SCOPE_ORDINARY);
  // A pad without an instance of its name in the design goes into neither list, so it has no say
  // in the bank's setting.
  if (!instance) return;
  bool const on = CUT_ATOM_UTIL::get_acf_bool_option(instance, ACF_VARIABLE_TXRX_BTI_MITIGATION, family);
  (on ? record.bti_on_pads : record.bti_off_pads).push_back(pad_name);
  if (debug) {
    debug_line(BREVANT::fmt_sprintf(
        "BTI mitigation is set to %s on bank %s (pexo_inst_name: %s, top blc gid: %u) via pad: %s (pad gid: %u).",
        on ? "ON" : "OFF", record.bank.c_str(), record.inst_name.c_str(), record.top_blc_gid, pad_name.c_str(), pad_id));
  }
}

// The bank is off only when every pin found has it off; pins that disagree leave it on.
void settle_bank_setting(_QUAD_DOWN_BOND_INFO_& record, bool debug) {
  // Four pads off and none on turn the setting off. Three off and one on mark it invalid and leave
  // setting_on as it was. With no pad off, nothing changes.
  if (!record.bti_off_pads.empty()) {
    if (record.bti_on_pads.empty())
      record.setting_on = false;
    else
      record.setting_valid = false;
  }
  if (debug) {
    debug_line(BREVANT::fmt_sprintf("The BTI mitigation setting on bank %s is %s, setting is turned %s.",
                                    record.bank.c_str(), record.setting_valid ? "valid" : "invalid",
                                    record.setting_on ? "ON" : "OFF"));
  }
}

}  // namespace

bool CUT_ATOM_UTIL::rk_get_bonded_out_quads(std::set<std::string>& quads) {
  quads.clear();
  DEV_DEVICE const& device = current_device();
  DEV_PKG_INFO const* pkg_info = device.get_pkg_info();
  if (!pkg_info) KINTERNAL_ERROR("pkg_info != NULL");
  DEV_PAD_INFO const& pad_info = pad_info_of(device);
  for (int pin = 0; pin < pkg_info->get_pin_count(); ++pin) {
    if (!pkg_info->is_valid_pin_bool_enum(pin, DEV_PIN_BOOL_IS_BONDED)) continue;
    for (int pad_id : pkg_info->get_list_of_pad_ids(pin)) {
      DEV_PAD const* pad = pad_info.get_pad(pad_id);
      // Several pads of one bank collapse into one set entry. The datum is tested here because
      // bank_name would otherwise add an empty name for a pad without it.
      if (pad && is_rk_hssi_txrx_data_pin(*pad) && pad->is_valid_string_enum(DEV_PAD_STRING_IOBANK))
        quads.insert(bank_name(*pad));
    }
  }
  return true;
}

bool CUT_ATOM_UTIL::rk_get_info_for_hssi_powered_down_quads(
    std::unordered_map<std::string, _QUAD_DOWN_BOND_INFO_>& quads) {
  bool const debug = cfg_is_on("hssi_debug_msg");
  quads.clear();
  DEV_DEVICE const& device = current_device();
  DEV_PAD_INFO const& pad_info = pad_info_of(device);
  // Missing die information and missing place information end in the same internal error.
  DYGR_PLACE_INFO const* place_info = device.get_die_info() ? device.get_die_info()->get_place_info() : nullptr;
  if (!place_info) KINTERNAL_ERROR("place_info != NULL");
  DYGR_PLACE_BLOCK_HIERARCHY_INFO const& hier_info = place_info->get_hierarchy_info();
  DEV_FAMILY_ENUM const family = device.get_basic_info()->get_family_enum();

  HDB_NAME_MGR const* name_manager = hdb_get_current_name_mgr();
  HDB_NAMESPACE* design = name_manager ? name_manager->get_cap() : nullptr;
  // Without an open design the caller gets false and a map that is already empty.
  if (!design) return false;
  HDB_INSTANCE_NAME const& root = *design->get_rooted_at();

  for (int id = 0; id < pad_info.get_pad_count(); ++id) {
    DEV_PAD const* pad = pad_info.get_pad(id);
    if (!pad) KINTERNAL_ERROR("pad != NULL");
    if (!is_rk_hssi_txrx_data_pin(*pad) || !pad->is_valid_int_enum(DEV_PAD_INT_GLOBAL_ID)) continue;
    // Read without a validity test of its own, because the pin test above has already required
    // this string.
    std::string const& inst_name = pad->get_string_data(DEV_PAD_STRING_HSSI_INSTANCE_NAME);
    auto const pad_id = static_cast<unsigned>(pad->get_int_data(DEV_PAD_INT_GLOBAL_ID));
    // The first pad met for an instance creates the record and supplies its bank and top block.
    // Later pads of that instance just add their assignment.
    auto [at, added] = quads.try_emplace(inst_name);
    _QUAD_DOWN_BOND_INFO_& record = at->second;
    if (added) {
      record.inst_name = inst_name;
      record.bank = bank_name(*pad);
      record.top_blc_gid = hier_info.get_top_level_block_gid(pad_id);
    }
    record_pad_assignment(*pad, pad_id, root, family, record, debug);
  }
  // Must follow the pad loop: whether an instance's pads disagree is known only once the last one
  // has been read.
  for (auto& [name, record] : quads) settle_bank_setting(record, debug);
  return true;
}
