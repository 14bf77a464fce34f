#pragma once
// CUT_MAC_KE_SNAPSHOT: what the Kestramo DSP rule book reads of one atom before its first
// rule (the terms and parameters of cut_mac_ke_snapshot.def, the connected widths, the
// scan and chain neighbours, the device family), and the terms its rule tables are
// written in. It lives for one call of the book.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "dev/dev_enums.h"
#include "dsym/cdb_dsp_enums.h"

struct CUT_MAC_KE_SNAPSHOT {
  // Reads everything once, each parameter cleared just before its read; a failed read
  // keeps 0 and a missing term is null.
  explicit CUT_MAC_KE_SNAPSHOT(CDB_ATOM_NODE const* atom);

  CDB_ATOM_NODE const* atom;
#define CUT_MAC_KE_INPUT(member, port, type) CDB_ATOM_ITERM const* member = nullptr;
#define CUT_MAC_KE_INPUT_BIT(member, port, type, bit) CDB_ATOM_ITERM const* member = nullptr;
#define CUT_MAC_KE_OUTPUT(member, port, type) CDB_ATOM_OTERM const* member = nullptr;
#define CUT_MAC_KE_PARAM(kind, member, parameter, id) CUT_MAC_KE_PARAM_TYPE_##kind member = 0;
#define CUT_MAC_KE_PARAM_TYPE_UINT unsigned
#define CUT_MAC_KE_PARAM_TYPE_INT int
#define CUT_MAC_KE_PARAM_TYPE_ENUM int
#define CUT_MAC_KE_PARAM_TYPE_BOOL bool
#include "cut_mac_ke_snapshot.def"
#undef CUT_MAC_KE_PARAM_TYPE_UINT
#undef CUT_MAC_KE_PARAM_TYPE_INT
#undef CUT_MAC_KE_PARAM_TYPE_ENUM
#undef CUT_MAC_KE_PARAM_TYPE_BOOL

  // The atom's path, made for a message.
  std::string name() const;
  unsigned width_ax = 0, width_ay = 0, width_az = 0, width_bx = 0, width_by = 0, width_bz = 0;
  unsigned width_coefsela = 0, width_coefselb = 0, width_scanin = 0, width_chainin = 0;
  CDB_ATOM_OTERM const* scanin_driver = nullptr;
  CDB_ATOM_NODE const* scanin_driver_atom = nullptr;
  CDB_ATOM_OTERM const* chainin_driver = nullptr;
  CDB_ATOM_NODE const* chainin_driver_atom = nullptr;
  std::uint32_t atom_id = 0;
  CDB_ATOM_ITERM const* scanout_fanout = nullptr;
  CDB_ATOM_NODE const* scanout_fanout_atom = nullptr;
  unsigned width_scanout = 0, fanouts_scanout = 0;
  CDB_ATOM_ITERM const* chainout_fanout = nullptr;
  CDB_ATOM_NODE const* chainout_fanout_atom = nullptr;
  unsigned width_chainout = 0, fanouts_chainout = 0;
  // The current device's, not the one the utility was made for.
  DEV_FAMILY_ENUM family = DEV_FAMILY_INVALID;

  // The vocabulary of the rule tables.
  static bool connected(CDB_ATOM_ITERM const* term);
  static bool connected(CDB_ATOM_OTERM const* term);
  static bool gnd(CDB_ATOM_ITERM const* term);
  static bool vcc(CDB_ATOM_ITERM const* term);
  static bool constant(CDB_ATOM_ITERM const* term);
  // Connected and not GND.
  static bool used(CDB_ATOM_ITERM const* term) { return connected(term) && !gnd(term); }
  // Every used bit of the port comes from (goes first to) one atom.
  static bool single_atom(CDB_ATOM_ITERM const* term);
  static bool single_atom(CDB_ATOM_OTERM const* term);
  // One bit of CLR alone.
  bool clr_connected(int bit) const;
  bool clr_gnd(int bit) const;
  bool mode_is(CDB_MAC_MODE_ENUM mode) const { return operation_mode == mode; }
  bool max_is(CDB_MAC_OP_SRC_ENUM source) const { return operand_source_max == source; }
  bool may_is(CDB_MAC_OP_SRC_ENUM source) const { return operand_source_may == source; }
  bool mbx_is(CDB_MAC_OP_SRC_ENUM source) const { return operand_source_mbx == source; }
  bool mby_is(CDB_MAC_OP_SRC_ENUM source) const { return operand_source_mby == source; }
  static bool outside(unsigned value, unsigned low, unsigned high) { return value < low || value > high; }
  // A coefficient that, as an unsigned 32-bit number, needs more than 17 bits.
  static bool above_17_bits(int coefficient) { return static_cast<std::uint32_t>(coefficient) > 0x1FFFFu; }
  static bool above_26_bits(int coefficient) { return static_cast<std::uint32_t>(coefficient) > 0x3FFFFFFu; }
  // coef_a_<index> and coef_b_<index>, index 0 to 7.
  int coef_a(unsigned index) const;
  int coef_b(unsigned index) const;
  // A register enable (clock enable value) other than "no_reg".
  static bool is_set(int clken) { return clken != 0; }
  // Some enable of the others that is set differs from this one.
  static bool differs_from_set(int clken, std::initializer_list<int> others);
  template <class... MODES>
  bool mode_in(MODES... modes) const {
    return (mode_is(modes) || ...);
  }
  bool on_family_29() const { return family == DEV_FAMILY_KESTRAMO; }
  bool on_family_44() const { return family == DEV_FAMILY_FREYAMO; }
  bool on_family_67() const { return family == DEV_FAMILY_KESTRAMO_TX; }
  // Family 29 in "m9x9_sumof4".
  bool four_multipliers() const { return on_family_29() && mode_is(CDB_MAC_MODE_M9X9_SUMOF4); }
  // None of "m27x27", "m9x9_sumof4", "m9x9_sumof6" and "complex_mult".
  bool eighteen_mode() const;
  // "m18x18_full" with nothing of the top (bottom) multiplier in use.
  bool top_idle() const;
  bool bottom_idle() const;
  // "m18x18_full" with RESULTB not connected.
  bool bottom_result_idle() const;
  // None of "m18x18_plus36", "m27x27", "m9x9_sumof4", "m9x9_sumof6" and "complex_mult".
  bool dual_multiplier_mode() const;
  // NEGATE is connected and not GND.
  bool negate_used() const;
  // One of may and mby is "preadder" and the other "input"; the same for max and mbx
  // and "coef".
  bool one_sided_preadder() const;
  bool one_sided_coefficient() const;
  // AY (BY) is not connected and not fed by the scan chain.
  bool ay_missing() const;
  bool by_missing() const;
  // None of "m18x18_plus36", "m9x9_sumof4", "m9x9_sumof6" and "complex_mult": the modes
  // that may use the scan chain.
  bool scan_chain_mode() const;
  // The scan chain's modes without "m18x18_full".
  bool chained_mode() const { return scan_chain_mode() && !mode_is(CDB_MAC_MODE_M18X18_FULL); }
  // The SCANIN (CHAININ) driver is the SCANOUT (CHAINOUT) of another atom; the first
  // SCANOUT (CHAINOUT) fan-out is the SCANIN (CHAININ) of another atom.
  bool scanin_from_foreign_scanout() const;
  bool chainin_from_foreign_chainout() const;
  bool scanout_to_foreign_scanin() const;
  bool chainout_to_foreign_chainin() const;
  // Some input register enable of the family's list is set (family 29's list; families
  // 44 and 67 add the EX, EY, FX and FY enables).
  bool input_register_enabled() const;
  // Some output or pipeline register setting of the family's list is set (family 29's
  // list; family 67 adds the two systolic registers).
  bool output_register_enabled() const;
  // P is connected and not constant.
  static bool driven(CDB_ATOM_ITERM const* term) { return connected(term) && !constant(term); }
  // Families 44 and 67, which the rk rules serve.
  bool on_rk_family() const { return on_family_44() || on_family_67(); }
  // Some clock enable of the operand and coefficient-select inputs is set (the twelve of
  // the timing-level rules).
  bool input_register_used() const;
  // Every register "complex_mult" needs is set.
  bool complex_registers_set() const;
  // All twelve operands are signed.
  bool all_signed() const;
};
