#include "cut_mac_basic_util_sys.h"
#include "cut_mac_chainout_util_sys.h"
#include "cut_mac_common_util.h"
#include "cut_mac_preadder_util_sys.h"
#include "cut_cga_util_sys.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {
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

// Which classes serve a family's DSP blocks.
enum class DSP_GROUP { KESTRAMO, DUSKAVEL, DESSALY_V, WYVREL, NONE };

// The Dessaly V families without a basic utility of their own; the device tables hold
// no rows for them.
constexpr int DESSALY_V_FAMILIES_WITHOUT_BASIC[] = {8, 12, 19};

DSP_GROUP dsp_group(DEV_FAMILY_ENUM family) {
  switch (family) {
    case DEV_FAMILY_KESTRAMO_LX:
    case DEV_FAMILY_KESTRAMO:
    case DEV_FAMILY_KESTRAMO_GX:
    case DEV_FAMILY_FREYAMO:
    case DEV_FAMILY_KESTRAMO_TX:
      return DSP_GROUP::KESTRAMO;
    case DEV_FAMILY_OMBRISK10GX:
    case DEV_FAMILY_DUSKAVEL:
      return DSP_GROUP::DUSKAVEL;
    case DEV_FAMILY_WYVREL:
      return DSP_GROUP::WYVREL;
    default:
      for (int dessaly : DESSALY_V_FAMILIES_WITHOUT_BASIC)
        if (family == dessaly) return DSP_GROUP::DESSALY_V;
      return DSP_GROUP::NONE;
  }
}

template <class UTIL>
UTIL* not_supported() {
  msg_vdebug_impl(2, "%s", "Family Not supported");
  return nullptr;
}

template <class UTIL>
UTIL* created(UTIL* util, CUT_MAC_BASIC_UTIL& basic, char const* class_name) {
  basic.dump_debug_file("Creating %s\n", class_name);
  return util;
}
}  // namespace

CUT_MAC_UTIL_CLASS_GEN::CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_ENUM family, bool debug_dump,
                                               std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod)
    : m_family(family),
      m_debug_dump(debug_dump),
      m_param_mod(param_mod ? std::move(param_mod) : std::make_shared<BASIC_MAC_ATOM_PARAM_MOD>()) {}

CUT_MAC_BASIC_UTIL* CUT_MAC_UTIL_CLASS_GEN::get_basic_util_obj() const {
  switch (dsp_group(m_family)) {
    case DSP_GROUP::KESTRAMO: {
      auto* util = new CUT_MAC_KE_BASIC_UTIL(m_param_mod, m_debug_dump);
      return created(util, *util, "CUT_MAC_KE_BASIC_UTIL");
    }
    case DSP_GROUP::DUSKAVEL: {
      auto* util = new CUT_MAC_DU_BASIC_UTIL(m_param_mod, m_debug_dump);
      return created(util, *util, "CUT_MAC_DU_BASIC_UTIL");
    }
    case DSP_GROUP::WYVREL: {
      auto* util = new CUT_MAC_WY_BASIC_UTIL(m_param_mod, m_debug_dump);
      return created(util, *util, "CUT_MAC_WY_BASIC_UTIL");
    }
    case DSP_GROUP::DESSALY_V:
    case DSP_GROUP::NONE:
      break;
  }
  return not_supported<CUT_MAC_BASIC_UTIL>();
}

// The Dessaly V families' pre-adder utility would need a basic utility of their own,
// which they lack: none.
CUT_MAC_PREADDER_UTIL* CUT_MAC_UTIL_CLASS_GEN::get_preadder_util_obj() const {
  switch (dsp_group(m_family)) {
    case DSP_GROUP::KESTRAMO: {
      auto* util = new CUT_MAC_KE_PREADDER_UTIL(*this);
      return created(util, *util->get_basic_util(), "CUT_MAC_KE_PREADDER_UTIL");
    }
    case DSP_GROUP::DUSKAVEL: {
      auto* util = new CUT_MAC_DK_PREADDER_UTIL(*this);
      return created(util, *util->get_basic_util(), "CUT_MAC_DK_PREADDER_UTIL");
    }
    case DSP_GROUP::WYVREL: {
      auto* util = new CUT_MAC_WY_PREADDER_UTIL(*this);
      return created(util, *util->get_basic_util(), "CUT_MAC_WY_PREADDER_UTIL");
    }
    case DSP_GROUP::DESSALY_V:
    case DSP_GROUP::NONE:
      break;
  }
  return not_supported<CUT_MAC_PREADDER_UTIL>();
}

// As the pre-adder request, for the chain-out classes.
CUT_MAC_CHAINOUT_UTIL* CUT_MAC_UTIL_CLASS_GEN::get_chainout_util_obj() const {
  switch (dsp_group(m_family)) {
    case DSP_GROUP::KESTRAMO: {
      auto* util = new CUT_MAC_KE_CHAINOUT_UTIL(*this);
      return created(util, *util->get_basic_util(), "CUT_MAC_KE_CHAINOUT_UTIL");
    }
    case DSP_GROUP::DUSKAVEL: {
      auto* util = new CUT_MAC_DK_CHAINOUT_UTIL(*this);
      return created(util, *util->get_basic_util(), "CUT_MAC_DK_CHAINOUT_UTIL");
    }
    case DSP_GROUP::WYVREL: {
      auto* util = new CUT_MAC_WY_CHAINOUT_UTIL(*this);
      return created(util, *util->get_basic_util(), "CUT_MAC_WY_CHAINOUT_UTIL");
    }
    case DSP_GROUP::DESSALY_V:
    case DSP_GROUP::NONE:
      break;
  }
  return not_supported<CUT_MAC_CHAINOUT_UTIL>();
}

CUT_MAC_COMMON_UTIL* CUT_MAC_UTIL_CLASS_GEN::get_common_util_obj() const {
  switch (dsp_group(m_family)) {
    case DSP_GROUP::DUSKAVEL: {
      auto* util = new CUT_MAC_DK_COMMON_UTIL(*this);
      return created(util, *util->get_basic_util(), "CUT_MAC_DK_COMMON_UTIL");
    }
    case DSP_GROUP::KESTRAMO: {
      auto* util = new CUT_MAC_KE_COMMON_UTIL(*this);
      return created(util, *util->get_basic_util(), "CUT_MAC_KE_COMMON_UTIL");
    }
    case DSP_GROUP::WYVREL: {
      auto* util = new CUT_MAC_WY_COMMON_UTIL(*this);
      return created(util, *util->get_basic_util(), "CUT_MAC_WY_COMMON_UTIL");
    }
    case DSP_GROUP::DESSALY_V:
    case DSP_GROUP::NONE:
      break;
  }
  KINTERNAL_ERROR("Family Not supported");
  return nullptr;
}
