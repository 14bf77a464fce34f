// The DSP visitors of every family: the fixed-point, floating-point and tensor DSP
// facades decide the verdict and post their own messages. The fixed-point visitors
// also carry two test hooks that exercise the family's DSP utility classes.
#include <memory>
#include <optional>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_atom_legality_impl.h"
#include "cut_dsp_prime_unified_util_sys.h"
#include "cut_fp_mac_unified_util_sys.h"
#include "cut_mac_basic_util_sys.h"
#include "cut_mac_chainout_util_sys.h"
#include "cut_mac_common_util.h"
#include "cut_mac_preadder_util_sys.h"
#include "cut_mac_unified_util_sys.h"
#include "gen/gen_util.h"
#include "msg/msg_internal_error.h"
#include "tst/tst.h"

namespace {

// The ports whose natural width the pre-adder hook asks, in this order.
constexpr DB_INPUT_PORT_TYPE PREADDER_HOOK_PORTS[] = {DB_IPORT_AX, DB_IPORT_AY, DB_IPORT_AZ,       DB_IPORT_BX,
                                                      DB_IPORT_BY, DB_IPORT_BZ, DB_IPORT_COEFSELA, DB_IPORT_CLEAR};

// One string receives every answer of the test-value store, as the hooks share it.
bool test_hook_is_on(char const* key, std::string& value) {
  tst_get_value("General Section", key, value);
  return gen_stricmp(value.c_str(), "on") == 0;
}

void run_basic_util_hook(CUT_MAC_UTIL_CLASS_GEN const& gen) {
  std::unique_ptr<CUT_MAC_BASIC_UTIL> const basic(gen.get_basic_util_obj());
  std::unique_ptr<CUT_MAC_PREADDER_UTIL> const preadder(gen.get_preadder_util_obj());
  std::unique_ptr<CUT_MAC_COMMON_UTIL> const common(gen.get_common_util_obj());
  std::unique_ptr<CUT_MAC_CHAINOUT_UTIL> const chainout(gen.get_chainout_util_obj());
}

void run_preadder_util_hook(CUT_MAC_UTIL_CLASS_GEN const& gen, CDB_ATOM_NODE const* atom) {
  std::unique_ptr<CUT_MAC_PREADDER_UTIL> const preadder(gen.get_preadder_util_obj());
  if (!preadder) return;
  for (DB_INPUT_PORT_TYPE port : PREADDER_HOOK_PORTS) preadder->get_input_port_natural_width(atom, nullptr, port);
}

// The verdict of a floating-point or tensor DSP facade, made for the current device's
// family; none when the skip switch (read on every call) is on.
template <class FACADE>
std::optional<bool> facade_verdict(CDB_ATOM_NODE const* atom, char const* skip_switch, bool dont_post) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  if (cfg_is_on(skip_switch, false)) return std::nullopt;
  FACADE const facade(dont_post, DEV_FAMILY_ENUM{});
  return facade.is_legal(atom);
}

}  // namespace

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_fixed_point_mac(CDB_ATOM_DYNAMIC* atom, DEV_FAMILY_ENUM hook_family) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  if (!cfg_is_on("skip_mac_legality_checks", false)) {
    CUT_MAC_UNIFIED_UTIL facade{std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE>()};
    facade.set_dont_post_error_messages(is_dont_post_error_messages());
    m_is_legal = facade.is_legal(atom);
  }
  // The hooks run whether or not the check was skipped.
  CUT_MAC_UTIL_CLASS_GEN const gen(hook_family, true, nullptr);
  std::string value;
  if (test_hook_is_on("MAC_UNIFIED_BASIC_UTIL_TEST", value) && m_is_legal) run_basic_util_hook(gen);
  if (test_hook_is_on("MAC_UNIFIED_PREADDER_UTIL_TEST", value) && m_is_legal) run_preadder_util_hook(gen, atom);
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_duskavel_mac(CDB_ATOM_DYNAMIC* atom) {
  visit_fixed_point_mac(atom, DEV_FAMILY_DUSKAVEL);
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_wyvrel_mac(CDB_ATOM_DYNAMIC* atom) { visit_fixed_point_mac(atom, DEV_FAMILY_WYVREL); }

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_kestramo_mac(CDB_ATOM_DYNAMIC* atom) {
  visit_fixed_point_mac(atom, DEV_FAMILY_KESTRAMO);
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_fp_mac(CDB_ATOM_DYNAMIC* atom) {
  auto const verdict =
      facade_verdict<CUT_FP_MAC_UNIFIED_UTIL>(atom, "skip_fp_mac_legality_checks", is_dont_post_error_messages());
  if (verdict) m_is_legal = *verdict;
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_duskavel_fp_mac(CDB_ATOM_DYNAMIC* atom) { visit_fp_mac(atom); }

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_wyvrel_fp_mac(CDB_ATOM_DYNAMIC* atom) { visit_fp_mac(atom); }

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_kestramo_fp_mac(CDB_ATOM_DYNAMIC* atom) { visit_fp_mac(atom); }

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_dsp_prime(CDB_ATOM_DYNAMIC* atom) {
  auto const verdict =
      facade_verdict<CUT_DSP_PRIME_UNIFIED_UTIL>(atom, "skip_dsp_prime_legality_checks", is_dont_post_error_messages());
  if (verdict) m_is_legal = *verdict;
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_wyvrel_dsp_prime(CDB_ATOM_DYNAMIC* atom) { visit_dsp_prime(atom); }

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_kestramo_dsp_prime(CDB_ATOM_DYNAMIC* atom) { visit_dsp_prime(atom); }
