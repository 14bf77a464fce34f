#include "dev/cut_dev_resource_util.h"

#include <string_view>

#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_pad.h"

namespace {

struct PROGRAMMING_MODE_ROW {
  CDB_MGR_PROGRAMMING_MODE_ENUM mode;
  int acf_value;
};

constexpr PROGRAMMING_MODE_ROW l_modes[] = {
#define DEV_PROGRAMMING_MODE(number, NAME, acf_value) {CDB_MGR_PROGRAMMING_MODE_##NAME, acf_value},
#include "dev_programming_modes.def"
};

bool is_transceiver_pad(DEV_PAD const& pad) {
  return pad.get_bool_data(DEV_PAD_BOOL_IS_HSSI_TX) || pad.get_bool_data(DEV_PAD_BOOL_IS_HSSI_RX);
}

bool pad_supports(DEV_OCT_IMPEDANCE_MATCHING_ENUM setting, bool transceiver, bool dynamic) {
  if (setting == DEV_OCT_IMPEDANCE_MATCHING_INVALID) return false;
  if (setting == DEV_OCT_IMPEDANCE_MATCHING_OFF) return true;
  std::string_view const name = dstr_get_debug_string(setting);
  if (name.starts_with("GXB_")) return transceiver;
  if (name.starts_with("DYNAMIC_")) return !transceiver && dynamic;
  return !transceiver;
}

}  // namespace

bool CUT_DEV_RESOURCE_UTIL::find_oct_supported(DEV_FAMILY_ENUM family, DEV_PAD const* pad, bool* supported) {
  if (pad == nullptr || supported == nullptr || !DEV_FAMILY_MANAGER::is_valid_family(family)) return false;
  bool const transceiver = is_transceiver_pad(*pad);
  bool const dynamic = family != DEV_FAMILY_FREYAMO;
  for (int value = 0; value < DEV_OCT_IMPEDANCE_MATCHING_MAX; ++value)
    supported[value] = pad_supports(DEV_OCT_IMPEDANCE_MATCHING_ENUM(value), transceiver, dynamic);
  return true;
}

int CUT_DEV_RESOURCE_UTIL::pgm_mode_to_acf_value(CDB_MGR_PROGRAMMING_MODE_ENUM mode) {
  for (PROGRAMMING_MODE_ROW const& row : l_modes)
    if (row.mode == mode) return row.acf_value;
  return 0;
}

std::string CUT_DEV_RESOURCE_UTIL::get_user_io_bank_name(DEV_PAD_INFO const* pad_info, int bank) {
  if (!pad_info || bank < 0) return {};
  std::vector<std::string> const& names = pad_info->get_vec_string_data(DEV_PAD_INFO_VEC_STRING_IOBANK_NAMES);
  return static_cast<std::size_t>(bank) < names.size() ? names[static_cast<std::size_t>(bank)] : std::string();
}
