#pragma once
// Register predicates of the register-rich (VLRG) core architecture, asked by retiming
// tools and register counts, and the reasons why a node must not be retimed.
#include <cstdint>
#include <string>

#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;

class CUT_EXPORT CUT_VLRG_UTIL {
 public:
  // The register's bypass flag (its bool parameter "ff_is_bypassed"); false when its
  // type does not define it. A null atom or one that is no register is an internal error.
  static bool is_ff_bypassed(CDB_ATOM_NODE const* atom);
  static bool is_ff_enabled(CDB_ATOM_NODE const* atom);
  // Write the bypass flag (false, true); the store's acceptance.
  static bool enable_ff(CDB_ATOM_NODE* atom);
  static bool disable_ff(CDB_ATOM_NODE* atom);
  // Every input with a source is the data input or the clock.
  static bool is_ff_atom_a_simple_ff(CDB_ATOM_NODE const* ff_node);
  // A register (VLRG-marked when asked) whose output feeds exactly one load, a LUT-RAM.
  static bool is_vlrg_ff_atom_driving_lutram(CDB_ATOM_NODE const* atom, bool require_vlrg_mark);
  static bool is_a_sdm(CDB_ATOM_NODE const* atom);
  // A fixed-point, floating-point or tensor DSP block.
  static bool is_a_mac(CDB_ATOM_NODE const* atom);
  // The LUT-RAM cannot be written: its write enable is not driven by a signal, or its
  // second write control is tied to GND.
  static bool is_lutram_intrinsic_rom(CDB_ATOM_NODE const* atom);
  // The RAM's two clocks come from two different sources.
  static bool is_dual_clock_ram(CDB_ATOM_NODE const* atom);
  // A RAM using ECC on either port without the ECC pipeline stage.
  static bool is_ram_with_unpipelined_ecc(CDB_ATOM_NODE const* atom);
  // Every output of the RAM with fan-out is registered, or is its ECC status.
  static bool has_all_oterms_registered(CDB_ATOM_NODE const* atom);
  static bool is_unregistered_ram_node(CDB_ATOM_NODE const* atom);
  static bool is_ram_output_port_unregistered(CDB_ATOM_OTERM const* oterm);
  // A DSP data port without its register; control, chain and clock inputs and tensor
  // blocks answer false.
  static bool is_dsp_input_port_unregistered(CDB_ATOM_ITERM const* iterm);
  static bool is_dsp_output_port_unregistered(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);
  // A DSP block some of whose timing-critical registers are neither used nor fed by
  // constants (floating-point), or that is not fully registered (fixed-point).
  static bool is_dsp_not_sufficiently_registered(CDB_ATOM_NODE const* atom);
};

// A set of reasons why a node must not be retimed, as a 64-bit mask (bit i: reason i).
class CUT_EXPORT CUT_VLRG_DONT_TOUCH_REASONS {
 public:
  enum TYPE : int {
#define CUT_VLRG_DONT_TOUCH_REASON(value, name, type_name, user_text) name = value,
#include "cut_vlrg_dont_touch_reasons.def"
  };

  explicit CUT_VLRG_DONT_TOUCH_REASONS(std::uint64_t mask = 0) : m_mask(mask) {}

  // "<UNKNOWN RTM_DONT_TOUCH>" for a value outside the reasons.
  static std::string get_type_string(TYPE type);
  // Empty for a value without a text.
  static std::string get_user_str(TYPE type);
  // The type names of the reasons in the set, in order, separated by one space; "NONE"
  // for a set without any.
  std::string get_string() const;

  std::uint64_t get_mask() const { return m_mask; }

 private:
  std::uint64_t m_mask;
};
