#include <string>

#include "cfg/cfg.h"
#include "cut_mac_common_util.h"
#include "cut_mac_ke_snapshot.h"
#include "cut_mac_rule_book.h"
#include "cut_msgs.h"

bool CUT_MAC_KE_COMMON_UTIL::is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  if (!CUT_MAC_RULE_BOOK::is_enabled(sgate)) return true;
  CUT_MAC_RULE_BOOK book(*this, atom, "cut_skip_legality_dsp_leg_ke_");
  run_rules(atom, book);
  return book.is_legal();
}

namespace {

// The names the rule table gives the modes and operand sources.
constexpr CDB_MAC_MODE_ENUM FULL = CDB_MAC_MODE_M18X18_FULL, PLUS36 = CDB_MAC_MODE_M18X18_PLUS36,
                            SYSTOLIC = CDB_MAC_MODE_M18X18_SYSTOLIC, SUMOF2 = CDB_MAC_MODE_M18X18_SUMOF2,
                            M27 = CDB_MAC_MODE_M27X27, SUMOF4 = CDB_MAC_MODE_M9X9_SUMOF4,
                            SUMOF6 = CDB_MAC_MODE_M9X9_SUMOF6, COMPLEX = CDB_MAC_MODE_COMPLEX_MULT;
constexpr CDB_MAC_OP_SRC_ENUM COEF = CDB_MAC_OP_SRC_COEF, INPUT = CDB_MAC_OP_SRC_INPUT,
                              PREADDER = CDB_MAC_OP_SRC_PREADDER;

// An operand of the four "m9x9_sumof4" multipliers: the keys of its signed and unsigned
// width rules, its width and sign parameters.
struct OPERAND_WIDTH {
  char const* signed_key;
  char const* unsigned_key;
  unsigned CUT_MAC_KE_SNAPSHOT::*width;
  bool CUT_MAC_KE_SNAPSHOT::*sign;
  char const* width_name;
  char const* sign_name;
};
#define CUT_MAC_KE_OPERAND(signed_key, unsigned_key, width, sign) \
  {#signed_key, #unsigned_key, &CUT_MAC_KE_SNAPSHOT::width, &CUT_MAC_KE_SNAPSHOT::sign, #width, #sign}
constexpr OPERAND_WIDTH operand_widths[] = {
    CUT_MAC_KE_OPERAND(51, 52, ax_width, signed_max),         CUT_MAC_KE_OPERAND(53, 54, ay_scan_in_width, signed_may),
    CUT_MAC_KE_OPERAND(55, 56, bx_width, signed_mbx),         CUT_MAC_KE_OPERAND(57, 58, by_width, signed_mby),
    CUT_MAC_KE_OPERAND(59, 60, cx_width, signed_mcx),         CUT_MAC_KE_OPERAND(61, 62, cy_width, signed_mcy),
    CUT_MAC_KE_OPERAND(63, 64, dx_width, signed_mdx),         CUT_MAC_KE_OPERAND(65, 66, dy_width, signed_mdy),
};
#undef CUT_MAC_KE_OPERAND

// On family 29 in "m9x9_sumof4" a signed operand is 2 to 9 bits wide, an unsigned one
// 2 to 8.
void check_operand_widths(CUT_MAC_KE_SNAPSHOT const& f, CUT_MAC_RULE_BOOK& book) {
  if (!f.four_multipliers()) return;
  for (OPERAND_WIDTH const& operand : operand_widths) {
    bool const is_signed = f.*operand.sign;
    if (!f.outside(f.*operand.width, 2, is_signed ? 9 : 8)) continue;
    book.error(is_signed ? operand.signed_key : operand.unsigned_key, [&] {
      std::string const condition = std::string("parameter operation_mode is set to \"m9x9_sumof4\" and ") +
                                    operand.sign_name + " is set to \"" + (is_signed ? "true" : "false") + "\"";
      return MSG_CUT::E::MAC_BAD_PARAM_W_COND(f.name(), operand.width_name,
                                              is_signed ? "between 2 and 9" : "between 2 and 8", condition);
    });
  }
}

// Read each time the book reaches the DFX check, whatever the atom.
bool dfx_ports_enabled() { return cfg_is_on("cut_enable_mac_dfx_ports", false); }

}  // namespace

// The Kestramo book's prologue, then its rules in table order.
void CUT_MAC_KE_COMMON_UTIL::run_rules(CDB_ATOM_NODE* atom, CUT_MAC_RULE_BOOK& book) const {
  CUT_MAC_KE_SNAPSHOT const f(atom);
#include "cut_mac_ke_rule_rows.h"
#include "cut_mac_ke_rules.def"
#include "cut_mac_ke_rule_rows.h"
#include "cut_mac_ke_pipeline_rules.def"
  // Any use of DISABLE_CHAINOUT, on every family of the book.
  book.set_key_prefix("cut_skip_legality_dsp_");
  if (f.connected(f.disable_chainout))
    book.error("disable_chainout", [] { return MSG_CUT::E::MAC_UNSUPPORT_PORT_FOR_KE_RK(); });
  book.set_key_prefix("cut_skip_legality_dsp_leg_rk_");
#include "cut_mac_ke_rule_rows.h"
#include "cut_mac_ke_rk_rules.def"
}
