/*
 * Picks the tensor DSP utility that fits the current device at construction and hands legality
 * checks to it. The mode and width queries go straight to static functions of CUT_DSP_PRIME_UTIL,
 * so they work even when no family utility was created.
 */
#include "cut_dsp_prime_unified_util_sys.h"

#include "cmp/cmp_facade.h"
#include "cut_dsp_prime_ke_util.h"
#include "cut_dsp_prime_wy_util.h"
#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "kcu/kcu_chip_entry.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Whether the compiled part's device takes its DSP blocks from the previous family.
bool part_uses_dsp_from_previous_family() {
  // The answer only chooses between two internal error texts in create_family_util. A missing
  // facade or an invalid device counts as no.
  CMP_FACADE const* facade = KCU_FACADE_UTIL::get_instance()->get_facade();
  if (!facade) return false;
  DEV_DEVICE_ENUM const device = DEV_PART_MANAGER::get_device_of(facade->get_part());
  return device != DEV_DEVICE_INVALID &&
         DEV_PART_MANAGER::test_device_trait_of(device, DEV_DEVICE_TRAIT_USES_DSP_FROM_PREVIOUS_FAMILY);
}

// The family utility of the current device; null on base family 52 without the
// tensor DSP element.
CUT_DSP_PRIME_UTIL* create_family_util(bool dont_post_error_messages) {
  // The device must be set before a CUT_DSP_PRIME_UNIFIED_UTIL is constructed, since the choice is
  // made once and kept. The lines after each KINTERNAL_ERROR rely on it not returning.
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) KINTERNAL_ERROR("dev_device != nullptr");
  DEV_BASIC_INFO const* basic_info = device->get_basic_info();
  if (!basic_info) KINTERNAL_ERROR("dev_basic_info != nullptr");
  DEV_FAMILY_ENUM const base_family = basic_info->get_base_family_enum();
  DEV_FAMILY_ENUM const family = basic_info->get_family_enum();
  if (base_family == DEV_FAMILY_INVALID) {
    if (part_uses_dsp_from_previous_family())
      KINTERNAL_ERROR("Previous family not defined for USES_DSP_FROM_PREVIOUS_FAMILY device trait");
    KINTERNAL_ERROR("family != DEV_FAMILY_INVALID");
  }
  // The family is tested before the base family, so a device of one of these two families gets
  // this utility whatever its valid base family is, and without the element test below.
  if (family == DEV_FAMILY_KESTRAMO_TX || family == DEV_FAMILY_FREYAMO)
    return new CUT_DSP_PRIME_KE_UTIL(dont_post_error_messages);
  if (base_family == DEV_FAMILY_WYVREL) {
    // Null is a valid result here: construction succeeds, and only a later is_legal call raises an
    // internal error.
    if (!basic_info->get_element_by_enum(DEV_ELEMENT_DSP_PRIME)) return nullptr;
    return new CUT_DSP_PRIME_WY_UTIL(dont_post_error_messages);
  }
  KINTERNAL_ERROR("Unsupported device family requested for CUT_DSP_PRIME_UNIFIED_UTIL");
}
}  // namespace

// The family argument is ignored; the current device alone decides.
CUT_DSP_PRIME_UNIFIED_UTIL::CUT_DSP_PRIME_UNIFIED_UTIL(bool dont_post_error_messages, DEV_FAMILY_ENUM /*family*/)
    : m_util(create_family_util(dont_post_error_messages)) {}

// The utility is owned by this object, and deleting null does nothing.
CUT_DSP_PRIME_UNIFIED_UTIL::~CUT_DSP_PRIME_UNIFIED_UTIL() { delete m_util; }

bool CUT_DSP_PRIME_UNIFIED_UTIL::is_legal(CDB_ATOM_NODE const* atom) const {
  // Base family 52 without the tensor DSP element has no rule book to run.
  if (!m_util) KINTERNAL_ERROR("m_util != nullptr");
  return m_util->legality_check(atom);
}

CDB_DSP_PRIME_DSP_MODE_ENUM CUT_DSP_PRIME_UNIFIED_UTIL::get_dsp_prime_mode(CDB_ATOM_NODE const* atom) const {
  return CUT_DSP_PRIME_UTIL::get_dsp_prime_mode(atom);
}

CDB_RK_DSP_PRIME_DSP_MODE_ENUM CUT_DSP_PRIME_UNIFIED_UTIL::get_rk_dsp_prime_mode(CDB_ATOM_NODE const* atom) const {
  return CUT_DSP_PRIME_UTIL::get_rk_dsp_prime_mode(atom);
}

unsigned CUT_DSP_PRIME_UNIFIED_UTIL::get_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const {
  return CUT_DSP_PRIME_UTIL::get_port_width(atom, port);
}

unsigned CUT_DSP_PRIME_UNIFIED_UTIL::get_port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const {
  return CUT_DSP_PRIME_UTIL::get_port_width(atom, port);
}
