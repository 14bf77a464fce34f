#pragma once
// CUT_MAC_PREADDER_UTIL: the base of the family pre-adder utilities of the fixed-point
// DSP blocks. Per multiplier (numbered from 0) a row names the parameters of its two
// operand sources, their signedness and the pre-adder's subtraction, for atoms and for
// synthesis gates; the base answers and writes the sources and the subtraction from the
// rows, the families add signedness, natural widths and their checks. Every operation
// takes an atom or a gate, exactly one; writes go through the parameter writer.
#include <cstdint>
#include <memory>
#include <vector>

#include "cut_mac_basic_util.h"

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
  // The rows of multipliers a and b, as families 15/54 and 52 have them.
  void fill_ab_rows();
  // The multiplier's row of the atom's or the gate's table; a multiplier without one is
  // an internal error.
  CUT_MAC_PREADDER_PARAM_ELEMENT const& atom_row(unsigned mul_elem) const;
  CUT_MAC_PREADDER_PARAM_ELEMENT const& sgate_row(unsigned mul_elem) const;
  // The atom must be a DSP block and the multiplier one of its own.
  void check_atom_multiplier(CDB_ATOM_NODE const* atom, unsigned mul_elem) const;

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
