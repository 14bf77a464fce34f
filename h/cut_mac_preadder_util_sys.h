#pragma once
// CUT_MAC_PREADDER_UTIL: the base of the family pre-adder utilities of the fixed-point
// DSP blocks. Per multiplier (numbered from 0) a row names the parameters of its two
// operand sources, their signedness and the pre-adder's subtraction, for atoms and for
// synthesis gates; the base answers and writes the sources and the subtraction from the
// rows, the families add signedness, natural widths and their checks. Every operation
// takes an atom or a gate, exactly one; writes go through the parameter writer.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "cut_mac_basic_util_sys.h"

struct CUT_MAC_PREADDER_PARAM_ELEMENT {
  std::uint32_t operand_source_y;
  std::uint32_t operand_source_x;
  std::uint32_t signed_y;
  std::uint32_t signed_x;
  std::uint32_t preadder_subtract;
};

class CUT_EXPORT CUT_MAC_PREADDER_UTIL {
 public:
  // Takes a new basic utility of the generator's family, and its parameter writer.
  explicit CUT_MAC_PREADDER_UTIL(CUT_MAC_UTIL_CLASS_GEN const& gen);
  virtual ~CUT_MAC_PREADDER_UTIL();
  CUT_MAC_PREADDER_UTIL(CUT_MAC_PREADDER_UTIL const&) = delete;
  CUT_MAC_PREADDER_UTIL& operator=(CUT_MAC_PREADDER_UTIL const&) = delete;

  virtual bool is_feature_available() const = 0;
  virtual bool can_have_preadder_coefficient(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const = 0;
  virtual bool is_signed_input_port(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                    DB_INPUT_PORT_TYPE port) = 0;
  virtual void set_signed_input_port(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port,
                                     bool is_signed) = 0;
  virtual unsigned get_input_port_natural_width(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                DB_INPUT_PORT_TYPE port) = 0;

  // The multiplier's y operand comes from the pre-adder; its x operand from the
  // coefficients (also when the atom has no x source). The multiplier must have a row.
  virtual bool is_preadder_used(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate, unsigned mul_elem) const;
  virtual bool is_coefficient_used(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate, unsigned mul_elem) const;
  // Atoms only, and only multipliers below the block's count. The read writes its values
  // to the basic utility's debug file.
  virtual void get_operand_sources(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate, unsigned mul_elem,
                                   CDB_MAC_OP_SRC_ENUM* x, CDB_MAC_OP_SRC_ENUM* y);
  // Writes x, then y.
  virtual void set_operand_sources(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, unsigned mul_elem, CDB_MAC_OP_SRC_ENUM x,
                                   CDB_MAC_OP_SRC_ENUM y);
  // The base has no check of its own: true for any atom; atoms only.
  virtual bool is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate);
  virtual bool is_preadder_subtract(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate, unsigned mul_elem) const;
  // Atoms only; a refused write is not reported.
  virtual void set_preadder_subtract(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, unsigned mul_elem, bool value);

  // A printf-style line into the project's "mac_preadder_util.util_dump" when the INI
  // switch "dump_mac_unified_util" or this object's debug flag is on; the object's first
  // line empties the file.
  __attribute__((format(printf, 2, 3))) void dump_debug_file(char const* format, ...);

  CUT_MAC_BASIC_UTIL* get_basic_util() const { return m_basic_util.get(); }

 protected:
  // A multiplier's operands as the signedness operations see them.
  struct MULTIPLIER_STATE {
    CDB_MAC_OP_SRC_ENUM x = CDB_MAC_OP_SRC_COEF;
    CDB_MAC_OP_SRC_ENUM y = CDB_MAC_OP_SRC_COEF;
    bool ay_use_scan_in = false;
    bool by_use_scan_in = false;
    bool signed_y = false;
    bool signed_x = false;
  };

  // The rows of multipliers a and b, as families 15/54 and 52 have them.
  void fill_ab_rows();
  // Rows a to f of families 28, 29, 42, 44 and 67; gates have rows a to d.
  void fill_ke_rows();
  // The multiplier's row of the atom's or the gate's table; a multiplier without one is
  // an internal error.
  CUT_MAC_PREADDER_PARAM_ELEMENT const& atom_row(unsigned mul_elem) const;
  CUT_MAC_PREADDER_PARAM_ELEMENT const& sgate_row(unsigned mul_elem) const;
  // The atom must be a DSP block and the multiplier one of its own.
  void check_atom_multiplier(CDB_ATOM_NODE const* atom, unsigned mul_elem) const;
  // Exactly one node, and an atom: a gate is not served.
  static void require_atom(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate);

  // The opening lines of the signedness query and setter (the setter's also name the
  // request); atoms only, and the parameter store must exist.
  void open_signedness_query(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate);
  void open_signedness_setter(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port,
                              bool is_signed);
  // Whether the block has the multiplier; the debug file says when it does not.
  bool has_multiplier(CDB_ATOM_NODE const* atom, unsigned mul_elem);
  // The multiplier's sources, the two scan-chain uses and its signedness flags, each
  // written to the debug file; the flags' line starts with the prefix.
  MULTIPLIER_STATE read_multiplier_state(CDB_ATOM_NODE const* atom, unsigned mul_elem, char const* flags_prefix);
  // The multiplier's signed_y and signed_x (false when missing), written to the debug
  // file after the prefix.
  std::pair<bool, bool> read_signed_flags(CDB_ATOM_NODE const* atom, unsigned mul_elem, char const* prefix);
  // What a signedness write through a port changes: nothing, the multiplier's x or y
  // flag, or multiplier a's y flag and, while b takes its data from a's scan chain, b's.
  enum class SIGNED_TARGET { NONE, X, Y, SCAN_CHAIN };
  // The target of a write through AY, SCANIN, BY, AZ or BZ.
  static SIGNED_TARGET ab_y_target(DB_INPUT_PORT_TYPE port, MULTIPLIER_STATE const& state);
  // Writes the target's flags through the parameter writer, then the setter's last line:
  // the flags after a write, or that nothing was written.
  void write_signedness(CDB_ATOM_NODE* atom, unsigned mul_elem, MULTIPLIER_STATE const& state, SIGNED_TARGET target,
                        bool is_signed);
  // The query's last line.
  void log_signedness(DB_INPUT_PORT_TYPE port, bool is_signed);
  // The multiplier whose operands enter through a data port of a block with two or six
  // multipliers; any other port is an internal error.
  static unsigned multiplier_of_port(DB_INPUT_PORT_TYPE port, unsigned multipliers);
  // A bool of the atom that its type must have; a refused read is the internal error
  // named.
  static bool read_required_bool(CDB_ATOM_NODE const* atom, std::uint32_t id, char const* refused);
  // Modes m18x18_full, m18x18_systolic, m18x18_sumof2 and m27x27.
  bool is_preadder_coefficient_mode(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const;
  // m27x27: multiplier a's ports alone, by its sources.
  static unsigned m27x27_natural_width(DB_INPUT_PORT_TYPE port, CDB_MAC_OP_SRC_ENUM x, CDB_MAC_OP_SRC_ENUM y,
                                       bool ay_use_scan_in);
  // The 18-bit modes: multiplier a's sources size the ports of multipliers a and b.
  static unsigned m18x18_natural_width(DB_INPUT_PORT_TYPE port, CDB_MAC_OP_SRC_ENUM x, CDB_MAC_OP_SRC_ENUM y,
                                       bool ay_use_scan_in, bool by_use_scan_in);

  std::vector<CUT_MAC_PREADDER_PARAM_ELEMENT> m_atom_param_tbl;
  std::vector<CUT_MAC_PREADDER_PARAM_ELEMENT> m_sgate_param_tbl;
  std::unique_ptr<CUT_MAC_BASIC_UTIL> m_basic_util;
  bool m_dump_started = false;
  bool m_debug_dump;
  std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> m_param_mod;

 private:
  // The value of a row field: an atom's store enumeration or bool (0 when missing), a
  // gate's parameter.
  int read_field(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate, unsigned mul_elem,
                 std::uint32_t CUT_MAC_PREADDER_PARAM_ELEMENT::*field, bool is_bool) const;
};

// The pre-adder utilities of the two-multiplier blocks of families 15/54 and 52: rows a
// and b, the signedness of the data ports AX, AY, SCANIN, AZ (multiplier a) and BX, BY,
// BZ (multiplier b), and the checks both families run.
class CUT_EXPORT CUT_MAC_AB_PREADDER_UTIL : public CUT_MAC_PREADDER_UTIL {
 public:
  explicit CUT_MAC_AB_PREADDER_UTIL(CUT_MAC_UTIL_CLASS_GEN const& gen);

  bool is_feature_available() const override { return true; }
  // Modes m18x18_full, m18x18_systolic, m18x18_sumof2 and m27x27.
  bool can_have_preadder_coefficient(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override {
    return is_preadder_coefficient_mode(atom, sgate);
  }
  // Whether the operand entering through the port is signed; false for a multiplier the
  // block lacks. Atoms only; every step goes to the debug file.
  bool is_signed_input_port(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port) override;
  // Writes the signedness parameter that governs the port's operand, when one does in
  // the block's current sources and scan chains. Atoms only.
  void set_signed_input_port(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port,
                             bool is_signed) override;

  // The block must not register both ports (a coefficient select and its data port).
  bool check_simultaneous_clk_used(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port1, DB_INPUT_PORT_TYPE port2);
  // In m18x18_plus36, signed_mby must be false.
  bool check_plus36_by_signedness(CDB_ATOM_NODE* atom);

 protected:
  // A subtracting pre-adder needs signed data, unless "cut_skip_is_preaader_sub_legal_check"
  // is on; the message names the current device's family.
  bool check_preadder_sub_signedness(CDB_ATOM_NODE* atom);
  // The basic utility's verdict on the error: located at the atom, posted or logged.
  bool report(CDB_ATOM_NODE const* atom, MSG_E* error) const;
  // m18x18_plus36: AX 18, AY 19, BX 18, BY 18.
  static unsigned plus36_natural_width(DB_INPUT_PORT_TYPE port);

 private:
  // The multiplier's state, then the debug line of its operand combination; a
  // combination the blocks do not support is an internal error.
  MULTIPLIER_STATE read_classified_state(CDB_ATOM_NODE const* atom, unsigned mul_elem, char const* flags_prefix);
  static SIGNED_TARGET signed_target(DB_INPUT_PORT_TYPE port, MULTIPLIER_STATE const& state);
  // The signedness of the multiplier's second pre-adder input z (AZ, BZ); false, without
  // the query, when the multiplier's operand pair is not one the blocks support.
  bool is_z_operand_signed(CDB_ATOM_NODE* atom, unsigned mul_elem, DB_INPUT_PORT_TYPE z);
};

// Families 8, 12, 15, 19 and 54 (made by the factory for 15 and 54, which have a basic
// utility).
class CUT_EXPORT CUT_MAC_DK_PREADDER_UTIL : public CUT_MAC_AB_PREADDER_UTIL {
 public:
  explicit CUT_MAC_DK_PREADDER_UTIL(CUT_MAC_UTIL_CLASS_GEN const& gen) : CUT_MAC_AB_PREADDER_UTIL(gen) {}

  // The port's width in the current mode and operand combination; 0 for a port that
  // carries no operand. Atoms only.
  unsigned get_input_port_natural_width(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                        DB_INPUT_PORT_TYPE port) override;
  // The clock checks and the subtraction rule while they pass, then per multiplier the
  // pre-adder register clocks and the input widths, and at multiplier b the two
  // m18x18_plus36 checks. Atoms only.
  bool is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) override;

  bool is_preaader_sub_legal(CDB_ATOM_NODE* atom) { return check_preadder_sub_signedness(atom); }
  // In m18x18_plus36, multiplier a must not take x from the coefficients.
  bool check_plus36_is_coefsel_used(CDB_ATOM_NODE* atom);
  // With multiplier a's pre-adder in use, both registered inputs of the multiplier's
  // pre-adder run on one clock.
  bool check_same_clk_for_preadder_register(CDB_ATOM_NODE* atom, unsigned mul_elem);
  // AZ and BZ connected only with their pre-adder in use; in the 18-bit modes the
  // multiplier's x, y and z widths within the limits that signedness and the pre-adder set.
  bool check_input_width(CDB_ATOM_NODE* atom, unsigned mul_elem);

 private:
  unsigned natural_width_a(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, CDB_MAC_MODE_ENUM mode,
                           bool ay_use_scan_in);
  unsigned natural_width_b(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, CDB_MAC_MODE_ENUM mode,
                           bool by_use_scan_in);
  // A connected z port needs its multiplier's pre-adder.
  bool z_port_needs_preadder(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned mul_elem, char const* port_name,
                             char const* source_name);
};

// Family 52.
class CUT_EXPORT CUT_MAC_WY_PREADDER_UTIL : public CUT_MAC_AB_PREADDER_UTIL {
 public:
  explicit CUT_MAC_WY_PREADDER_UTIL(CUT_MAC_UTIL_CLASS_GEN const& gen) : CUT_MAC_AB_PREADDER_UTIL(gen) {}

  // Outside m18x18_plus36 and m27x27, multiplier a's sources decide the widths of the
  // ports of both multipliers. Atoms only.
  unsigned get_input_port_natural_width(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                        DB_INPUT_PORT_TYPE port) override;
  // The clock checks and the subtraction rule while they pass; on a one-multiplier
  // block also the m18x18_plus36 signedness check. Atoms only.
  bool is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) override;

  bool is_preadder_sub_legal(CDB_ATOM_NODE* atom) { return check_preadder_sub_signedness(atom); }
};

// Families 28, 29, 42, 44 and 67: six multipliers a to f, of which c to f share a's
// operand sources and subtraction, and the modes m9x9_sumof4, m9x9_sumof6 and
// complex_mult. Its pre-adder rules are the family's rule book's: is_legal is the base's.
class CUT_EXPORT CUT_MAC_KE_PREADDER_UTIL : public CUT_MAC_PREADDER_UTIL {
 public:
  explicit CUT_MAC_KE_PREADDER_UTIL(CUT_MAC_UTIL_CLASS_GEN const& gen);

  bool is_feature_available() const override { return true; }
  // Modes m18x18_full, m18x18_systolic, m18x18_sumof2 and m27x27.
  bool can_have_preadder_coefficient(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override {
    return is_preadder_coefficient_mode(atom, sgate);
  }
  // Whether the operand entering through the port is signed; false for a multiplier the
  // block lacks. Atoms only; every step goes to the debug file.
  bool is_signed_input_port(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port) override;
  // Writes the signedness parameter that governs the port's operand, when one does in
  // the block's current sources and scan chains. Atoms only.
  void set_signed_input_port(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port,
                             bool is_signed) override;
  // The port's width in the current mode and operand combination; 0 for a port that
  // carries no operand. In m18x18_full, m18x18_systolic and m18x18_sumof2 the scan chain
  // takes AY's place only while DISABLE_SCANIN is unconnected or tied to GND. Atoms only.
  unsigned get_input_port_natural_width(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                        DB_INPUT_PORT_TYPE port) override;

 private:
  static SIGNED_TARGET signed_target(DB_INPUT_PORT_TYPE port, MULTIPLIER_STATE const& state);
};
