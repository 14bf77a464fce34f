#include "cut_mac_basic_util.h"

#include "cut_cga_util_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Writes straight to the parameter store.
class BASIC_MAC_ATOM_PARAM_MOD : public CUT_MAC_ATOM_PARAM_MOD_INTERFACE {
 public:
  bool set_bool_data(CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM id, bool value) override {
    return cut_get_cga()->set_bool_data(atom, id, value);
  }
  bool set_enum_data(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) override {
    return cut_get_cga()->set_enum_data(atom, id, value);
  }
};

void check_one_node(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) {
  if ((atom == nullptr) == (sgate == nullptr)) KINTERNAL_ERROR("(atom_mac == nullptr) ^ (sgate_mac == nullptr)");
  // Synthesis gates reach the DSP utilities only in synthesis, which this library does not serve.
  if (sgate) KINTERNAL_ERROR("Unhandled");
}
}  // namespace

CUT_MAC_BASIC_UTIL::CUT_MAC_BASIC_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod,
                                       bool debug_dump)
    : m_param_mod(std::move(param_mod)), m_debug_dump(debug_dump) {}

CDB_MAC_CLEAR_TYPE_ENUM CUT_MAC_BASIC_UTIL::get_clear_type(CDB_ATOM_NODE const*, CDB_SGATE_NODE const*) const {
  KINTERNAL_ERROR("The DSP on this family do not support this function");
  return CDB_MAC_CLEAR_TYPE_NONE;
}

CDB_MAC_CLEAR_TYPE_ENUM CUT_MAC_WY_BASIC_UTIL::get_clear_type(CDB_ATOM_NODE const* atom,
                                                              CDB_SGATE_NODE const* sgate) const {
  check_one_node(atom, sgate);
  int value = CDB_MAC_CLEAR_TYPE_NONE;
  if (!cut_get_cga()->get_enum_data(atom, CGA_ENUM_CLEAR_TYPE, &value)) return CDB_MAC_CLEAR_TYPE_NONE;
  return static_cast<CDB_MAC_CLEAR_TYPE_ENUM>(value);
}

CUT_MAC_UTIL_CLASS_GEN::CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_ENUM family, bool debug_dump,
                                               std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod)
    : m_family(family),
      m_debug_dump(debug_dump),
      m_param_mod(param_mod ? std::move(param_mod) : std::make_shared<BASIC_MAC_ATOM_PARAM_MOD>()) {}

CUT_MAC_BASIC_UTIL* CUT_MAC_UTIL_CLASS_GEN::get_basic_util_obj() const {
  switch (m_family) {
    case DEV_FAMILY_KESTRAMO_LX:
    case DEV_FAMILY_KESTRAMO:
    case DEV_FAMILY_KESTRAMO_GX:
    case DEV_FAMILY_FREYAMO:
    case DEV_FAMILY_KESTRAMO_TX:
      return new CUT_MAC_KE_BASIC_UTIL(m_param_mod, m_debug_dump);
    case DEV_FAMILY_OMBRISK10GX:
    case DEV_FAMILY_DUSKAVEL:
      return new CUT_MAC_DU_BASIC_UTIL(m_param_mod, m_debug_dump);
    case DEV_FAMILY_WYVREL:
      return new CUT_MAC_WY_BASIC_UTIL(m_param_mod, m_debug_dump);
    default:
      msg_vdebug_impl(2, "%s", "Family Not supported");
      return nullptr;
  }
}
