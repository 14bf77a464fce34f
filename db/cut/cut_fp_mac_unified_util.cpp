#include "cut_fp_mac_unified_util_sys.h"

#include "cut_dsp_port_widths.h"
#include "cut_fp_mac_du_util_sys.h"
#include "cut_fp_mac_ke_util_sys.h"
#include "cut_fp_mac_wy_util_sys.h"
#include "cut_mac_unified_util_sys.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Whether the compiled part's device takes its DSP blocks from the previous family,
// which only Kestramo's (29) devices do: they take Wyvrel's (52).
bool part_uses_dsp_from_previous_family() {
  return CUT_MAC_UNIFIED_UTIL::get_effective_family(DEV_FAMILY_KESTRAMO, DEV_DEVICE_INVALID) == DEV_FAMILY_WYVREL;
}

CUT_FP_MAC_UTIL* create_for_family(bool dont_post_error_messages, DEV_FAMILY_ENUM family) {
  switch (family) {
    case DEV_FAMILY_OMBRISK10GX:
    case DEV_FAMILY_DUSKAVEL:
      return new CUT_FP_MAC_DU_UTIL(dont_post_error_messages);
    case DEV_FAMILY_WYVREL:
      return new CUT_FP_MAC_WY_UTIL(dont_post_error_messages);
    case DEV_FAMILY_KESTRAMO:
    case DEV_FAMILY_FREYAMO:
      return new CUT_FP_MAC_KE_UTIL(dont_post_error_messages);
    default:
      KINTERNAL_ERROR("Unsupported device family requested for CUT_FP_MAC_UNIFIED_UTIL");
  }
}

// The utility of the current device's base family.
CUT_FP_MAC_UTIL* create_for_current_device(bool dont_post_error_messages) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) KINTERNAL_ERROR("dev_device != nullptr");
  DEV_BASIC_INFO const* basic_info = device->get_basic_info();
  if (!basic_info) KINTERNAL_ERROR("dev_basic_info != nullptr");
  DEV_FAMILY_ENUM const base_family = basic_info->get_base_family_enum();
  if (part_uses_dsp_from_previous_family()) {
    if (base_family != DEV_FAMILY_KESTRAMO)
      KINTERNAL_ERROR("Previous family not defined for USES_DSP_FROM_PREVIOUS_FAMILY device trait");
    return new CUT_FP_MAC_WY_UTIL(dont_post_error_messages);
  }
  if (base_family == DEV_FAMILY_INVALID) KINTERNAL_ERROR("family != DEV_FAMILY_INVALID");
  return create_for_family(dont_post_error_messages, base_family);
}
}  // namespace

CUT_FP_MAC_UNIFIED_UTIL::CUT_FP_MAC_UNIFIED_UTIL(bool dont_post_error_messages, DEV_FAMILY_ENUM family)
    : m_util(family == DEV_FAMILY_INVALID ? create_for_current_device(dont_post_error_messages)
                                          : create_for_family(dont_post_error_messages, family)) {}

CUT_FP_MAC_UNIFIED_UTIL::~CUT_FP_MAC_UNIFIED_UTIL() { delete m_util; }

bool CUT_FP_MAC_UNIFIED_UTIL::is_legal(CDB_ATOM_NODE const* atom) const {
  CUT_DSP_PORT_WIDTHS const widths(atom);
  return m_util->legality_check(atom);
}

bool CUT_FP_MAC_UNIFIED_UTIL::is_port_registered(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                                 short stage) const {
  return m_util->is_port_registered(atom, port, static_cast<unsigned short>(stage));
}

bool CUT_FP_MAC_UNIFIED_UTIL::is_port_registered(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const {
  return m_util->is_port_registered(atom, port);
}

bool CUT_FP_MAC_UNIFIED_UTIL::is_chainin_enabled(CDB_ATOM_NODE const* atom) const {
  return m_util->is_enable_chain(atom);
}

CDB_MAC_MODE_ENUM CUT_FP_MAC_UNIFIED_UTIL::get_fp_mode(CDB_ATOM_NODE const* atom) const {
  return m_util->get_fp_mode(atom);
}

CGA_ENUM_DATA_ENUM CUT_FP_MAC_UNIFIED_UTIL::get_enum_data_for_port_clock(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port,
                                                                         unsigned short stage) const {
  return m_util->get_enum_data_for_port_clock(atom, port, stage);
}

CGA_ENUM_DATA_ENUM CUT_FP_MAC_UNIFIED_UTIL::get_enum_data_for_port_clock(CDB_ATOM_NODE* atom,
                                                                         DB_OUTPUT_PORT_TYPE port) const {
  return m_util->get_enum_data_for_port_clock(atom, port);
}

unsigned CUT_FP_MAC_UNIFIED_UTIL::get_num_register_stages_for_port(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) const {
  return m_util->get_num_register_stages_for_port(atom, port);
}

std::vector<CGA_ENUM_DATA_ENUM> CUT_FP_MAC_UNIFIED_UTIL::get_register_clock_params(CDB_ATOM_NODE const* atom,
                                                                                   DB_INPUT_PORT_TYPE port) const {
  return m_util->get_register_clock_params(atom, port);
}

std::vector<CGA_ENUM_DATA_ENUM> CUT_FP_MAC_UNIFIED_UTIL::get_timing_critical_register_clock_params(
    CDB_ATOM_NODE const* atom) const {
  return m_util->get_timing_critical_clock_params(atom);
}

std::vector<CGA_ENUM_DATA_ENUM> CUT_FP_MAC_UNIFIED_UTIL::get_all_register_clock_params() const {
  return m_util->get_register_clock_params(nullptr, DB_IPORT_ALL_PORTS);
}

bool CUT_FP_MAC_UNIFIED_UTIL::is_clock_param_registered(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) const {
  return m_util->is_param_registered(atom, param);
}

bool CUT_FP_MAC_UNIFIED_UTIL::is_clock_param_input_constant(CDB_ATOM_NODE const* atom,
                                                            CGA_ENUM_DATA_ENUM param) const {
  return m_util->is_clk_param_input_constant(atom, param);
}

bool CUT_FP_MAC_UNIFIED_UTIL::is_fully_registered(CDB_ATOM_NODE const* atom) const {
  return m_util->is_fully_registered(atom);
}

unsigned CUT_FP_MAC_UNIFIED_UTIL::get_clk_param_type() const { return m_util->get_clk_param_type(); }

unsigned CUT_FP_MAC_UNIFIED_UTIL::get_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const {
  return m_util->get_port_width(atom, port);
}

unsigned CUT_FP_MAC_UNIFIED_UTIL::get_port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const {
  return m_util->get_port_width(atom, port);
}
