// The entry points of the generic PLL conversion: which family PLL types a generic PLL can
// become, the conversion through a PLL group, and the debug dump around it.
#include "cut_generic_pll_conversion_sys.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_atom_dumper_sys.h"
#include "cut_duskavel_cmu_fpll_group.h"
#include "cut_duskavel_iopll_group.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "fio/fio_path.h"
#include "gen/gen_debug_file.h"
#include "gen/gen_log.h"
#include "hdb/hdb_derived_option.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

constexpr MSG_D_LEVEL TRACE_LEVEL = 3;

// The current device's family; none without a device or its basic information.
DEV_FAMILY_ENUM get_family_enum() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_BASIC_INFO const* basic_info = device ? device->get_basic_info() : nullptr;
  return basic_info ? basic_info->get_family_enum() : DEV_FAMILY_INVALID;
}

bool is_duskavel_family(DEV_FAMILY_ENUM family) {
  return family == DEV_FAMILY_DUSKAVEL || family == DEV_FAMILY_OMBRISK10GX;
}

bool has_pll_type_assignment(CDB_ATOM_NODE const* atom) {
  return HDB_DERIVED_OPTION<ACF_VALUE_ENUM>::get_single_option(atom->get_instance_name(), ACF_VARIABLE_PLL_TYPE,
                                                               true) != nullptr;
}

// Runs one conversion on a group of the type; the group's destructor removes the
// generic PLLs it replaced.
template <class GROUP>
CDB_ATOM_NODE* convert_with(CDB_ATOM_NODE* atom) {
  GROUP group(atom);
  return group.main();
}

// The caller's name as a file of the project directory; empty when it would leave it.
std::string debug_dump_path(char const* file_name) {
  std::string_view name = file_name ? file_name : "";
  name.remove_prefix(std::min(name.find_first_not_of('/'), name.size()));
  if (!fio_is_plain_file_name(name)) return {};
  return FIO_PATH::join(gen_get_project_dir_path(), std::string(name));
}

}  // namespace

bool CUT_GENERIC_PLL_CONVERSION::get_supported_types(CDB_ATOM_NODE* atom, std::vector<CDB_ATOM_TYPE>* types) {
  types->clear();
  if (!atom || atom->get_atom_type() != CDB_ATOM_VELTRONAV_PLL_ENUM) return false;
  bool const family_supported = is_duskavel_family(get_family_enum());
  if (has_pll_type_assignment(atom)) {
    if (!family_supported)
      KINTERNAL_ERROR("Unsupported family found when trying to determine the legality of the PLL_TYPE assignment!");
  } else if (!family_supported) {
    KINTERNAL_ERROR("Unsupported family found while trying to determine the PLL type!");
  }
  types->push_back(CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  return true;
}

CDB_ATOM_NODE* CUT_GENERIC_PLL_CONVERSION::convert_atom(CDB_ATOM_NODE* atom, CDB_ATOM_TYPE target) {
  if (msg_vdebug_is_enabled(TRACE_LEVEL))
    msg_vdebug_impl(TRACE_LEVEL, "%s", "CUT_GENERIC_PLL_CONVERSION::convert_atom...");
  std::vector<CDB_ATOM_TYPE> supported;
  if (!get_supported_types(atom, &supported)) return nullptr;
  if (std::find(supported.begin(), supported.end(), target) == supported.end()) return nullptr;
  switch (target) {
    case CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM: return convert_with<CUT_DUSKAVEL_CMU_FPLL_GROUP>(atom);
    case CDB_ATOM_DUSKAVEL_IOPLL_ENUM: return convert_with<CUT_DUSKAVEL_IOPLL_GROUP>(atom);
    default: return nullptr;
  }
}

void CUT_GENERIC_PLL_CONVERSION::debug_dump(CDB_CHIP_DB_ENTRY* chip, char const* file_name, CDB_ATOM_NODE* atom) {
  CUT_ATOM_DUMPER dumper(chip);
  if (!cfg_is_on("cut_generic_pll_conversion_debug_dump", false)) return;
  std::string const path = debug_dump_path(file_name);
  if (path.empty()) return;
  if (!atom) {
    dumper.dump_current_atom_netlist(FIO_PATH(path), true, true);
    return;
  }
  std::ostringstream out;
  dumper.dump_atom(out, atom);
  gen_write_debug_file(path, out.view());
}
