#pragma once
// CUT_MAC_COMMON_UTIL: the base of the per-family common DSP utilities, private to the
// library. It owns a pre-adder and a basic utility of its family, gives the default check
// of an atom's data ports (natural widths, floating bits, output terms), and carries the
// port measures and predicates the DSP rule books are written in. The predicates take a
// port by one of its terms (callers pass bit 0's); a bit of -1 means every used bit.
#include <memory>

#include "cut_mac_basic_util_sys.h"

class CUT_MAC_PREADDER_UTIL;
class CUT_MAC_RULE_BOOK;

class CUT_MAC_COMMON_UTIL {
 public:
  // Takes a new pre-adder and a new basic utility of the generator's family.
  explicit CUT_MAC_COMMON_UTIL(CUT_MAC_UTIL_CLASS_GEN const& gen);
  virtual bool is_feature_available() const = 0;
  // Deletes the pre-adder utility, then the basic utility.
  virtual ~CUT_MAC_COMMON_UTIL();
  CUT_MAC_COMMON_UTIL(CUT_MAC_COMMON_UTIL const&) = delete;
  CUT_MAC_COMMON_UTIL& operator=(CUT_MAC_COMMON_UTIL const&) = delete;

  // The input ports, then, when they pass, the output ports. Atoms only.
  virtual bool is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate);
  virtual CUT_MAC_BASIC_UTIL* get_basic_util() const { return m_basic_util.get(); }
  // Every port of the width table with a natural width fits it and has no floating bit
  // below its configured width; the walk ends after the first failing port. Atoms only.
  virtual bool input_port_check(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate);
  // Every output port with a width parameter has a term for each bit of its width (an
  // internal error otherwise). Atoms only.
  virtual bool output_port_check(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate);
  // Posted, or only logged in don't-post mode, by the basic utility; the caller keeps
  // ownership.
  void process_error_msg(MSG_E* error) const;

  // The used width: the atom's connected terms of the port, whatever their bit indexes.
  static unsigned get_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static unsigned get_port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);
  // The most flattened fan-outs of one bit below the port's used width; 0 for a null term.
  static unsigned get_port_number_of_fanout(CDB_ATOM_OTERM const* oterm);
  // Some tested bit is connected.
  static bool port_is_connected(CDB_ATOM_ITERM const* iterm, int bit);
  static bool port_is_connected(CDB_ATOM_OTERM const* oterm, int bit);
  // Some tested bit is connected and every connected one is VCC, GND, or either.
  static bool port_is_vcc(CDB_ATOM_ITERM const* iterm, int bit);
  static bool port_is_gnd(CDB_ATOM_ITERM const* iterm, int bit);
  static bool port_is_constant(CDB_ATOM_ITERM const* iterm, int bit);
  // Bits 1 to used width - 1 all come from (go first to) the atom bit 0 comes from
  // (goes first to); a port with fewer than two used bits passes.
  static bool port_terms_connect_single_atom(CDB_ATOM_ITERM const* iterm);
  static bool port_terms_connect_single_atom(CDB_ATOM_OTERM const* oterm);

 protected:
  std::unique_ptr<CUT_MAC_PREADDER_UTIL> m_preadder_util;
  std::unique_ptr<CUT_MAC_BASIC_UTIL> m_basic_util;
  bool m_debug_dump;

 private:
  // The port's floating bits below its width, one error each.
  bool no_floating_bit(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned width) const;
};

// Families 15 and 54: the base check.
class CUT_MAC_DK_COMMON_UTIL : public CUT_MAC_COMMON_UTIL {
 public:
  using CUT_MAC_COMMON_UTIL::CUT_MAC_COMMON_UTIL;
  bool is_feature_available() const override { return true; }
};

// Family 52: the Wyvrel rule book. A synthesis gate is the internal error "Unhandled";
// with "cut_perform_mac_legality_check" off every atom passes.
class CUT_MAC_WY_COMMON_UTIL : public CUT_MAC_COMMON_UTIL {
 public:
  using CUT_MAC_COMMON_UTIL::CUT_MAC_COMMON_UTIL;
  bool is_feature_available() const override { return true; }
  bool is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) override;

 private:
  void run_rules(CDB_ATOM_NODE* atom, CUT_MAC_RULE_BOOK& book) const;
};

// Families 28, 29, 42, 44 and 67: the Kestramo rule book, framed as the Wyvrel one.
class CUT_MAC_KE_COMMON_UTIL : public CUT_MAC_COMMON_UTIL {
 public:
  using CUT_MAC_COMMON_UTIL::CUT_MAC_COMMON_UTIL;
  bool is_feature_available() const override { return true; }
  bool is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) override;

 private:
  void run_rules(CDB_ATOM_NODE* atom, CUT_MAC_RULE_BOOK& book) const;
};
