#pragma once
// CUT_FP_MAC_WY_UTIL: the floating-point DSP utility of family 52 (and of family 29
// devices whose DSP block is the previous family's). Its legality check joins the
// numbered rule book, the ASIC-prototyping (emulation) check and the search for chains
// that close on themselves. The per-topic checks are for the suite's other tools; the
// legality check does not run them, the rule book covers their ground.
#include "cut_export_sys.h"
#include "cut_fp_mac_util_sys.h"

class CUT_EXPORT CUT_FP_MAC_WY_UTIL : public CUT_FP_MAC_UTIL {
 public:
  explicit CUT_FP_MAC_WY_UTIL(bool dont_post_error_messages);

  // is_legal, is_legal_for_emulation and cycle_chain_check, all three run.
  bool legality_check(CDB_ATOM_NODE const* atom) override;

  // The rule book: every rule runs and posts its own message at once, whatever the
  // don't-post flag; an error makes the atom illegal, a warning does not.
  bool is_legal(CDB_ATOM_NODE const* atom) const;
  // With "legality_check_for_asic_prototype" on, used registers are not allowed: an
  // error, or with "downgrade_emulation_legality_to_warning" on (the default) a
  // warning that passes the atom.
  bool is_legal_for_emulation(CDB_ATOM_NODE const* atom) const;
  // A chain that comes back to the atom fails it; the error is always posted.
  bool cycle_chain_check(CDB_ATOM_NODE const* atom) const;

  bool input_data_check(CDB_ATOM_NODE const* atom) const;
  bool chain_port_check(CDB_ATOM_NODE const* atom) const;
  bool accum_port_check(CDB_ATOM_NODE const* atom) const;
  bool unused_reg_check(CDB_ATOM_NODE const* atom) const;
  // The DFX test inputs stay unconnected or at GND unless "cut_enable_mac_dfx_ports".
  bool misc_port_check(CDB_ATOM_NODE const* atom) const;
  // Mode 19 needs the output register.
  bool accum_settings_check(CDB_ATOM_NODE const* atom) const;
  // Chain-in only in modes 18, 20 and 21.
  bool chain_settings_check(CDB_ATOM_NODE const* atom) const;
  bool adder_settings_check(CDB_ATOM_NODE const* atom) const;
  // As the first family's, and a connected clear that is not tied needs a clear type.
  bool clock_port_check(CDB_ATOM_NODE const* atom) const;
};
