#pragma once
// CUT_FP_MAC_UTIL: the abstract base of the floating-point DSP block's family utilities.
// A family fills the port/clock table in its constructor; the base answers every query
// about an atom from it (mode and chain-in, which register parameter serves which port
// stage, registered ports and blocks, register and timing-critical parameter lists,
// port widths and bit tests) and holds the reusable legality checks that the family
// checks and rule books are built from. Queries post nothing; the checks report
// through process_error_msg.
#include <vector>

#include "cga/cga_kind.h"
#include "cut_dsp_port_tests_sys.h"
#include "cut_export_sys.h"
#include "dsym/cdb_dsp_enums.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;
class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;
class MSG_E;

// One row of a family's port/clock table: in the listed modes, the input port's data
// passes the registers of these parameters, first stage first.
struct CUT_EXPORT FP_MAC_INPUT_PORT_CLK_MAP {
  DB_INPUT_PORT_TYPE port;
  std::vector<CDB_MAC_MODE_ENUM> modes;
  std::vector<CGA_ENUM_DATA_ENUM> clock_params;

  bool applies_in(CDB_MAC_MODE_ENUM mode) const;
};

class CUT_EXPORT CUT_FP_MAC_UTIL : public CUT_DSP_PORT_TESTS {
 public:
  // How the register parameters select: clocks (*_clock) or clock enables (*_clken).
  enum CLOCK_PARAM_KIND : unsigned { CLOCK_PARAM_IS_CLOCK = 0, CLOCK_PARAM_IS_CLKEN = 1 };
  // The register parameter of a port stage that no row lists: names no parameter.
  static constexpr CGA_ENUM_DATA_ENUM NO_CLOCK_PARAM = static_cast<CGA_ENUM_DATA_ENUM>(-1);

  virtual ~CUT_FP_MAC_UTIL() = default;
  CUT_FP_MAC_UTIL(CUT_FP_MAC_UTIL const&) = delete;
  CUT_FP_MAC_UTIL& operator=(CUT_FP_MAC_UTIL const&) = delete;

  virtual bool legality_check(CDB_ATOM_NODE const* atom) = 0;

  CDB_MAC_MODE_ENUM get_fp_mode(CDB_ATOM_NODE const* atom) const;
  bool is_enable_chain(CDB_ATOM_NODE const* atom) const;

  // The register parameter of a port stage (stage 0 is the first register after the
  // port); every output port is registered by output_clock. A stage beyond the row's
  // registers is an internal error.
  CGA_ENUM_DATA_ENUM get_enum_data_for_port_clock(DB_INPUT_PORT_TYPE port, CDB_MAC_MODE_ENUM mode,
                                                  unsigned short stage) const;
  CGA_ENUM_DATA_ENUM get_enum_data_for_port_clock(DB_OUTPUT_PORT_TYPE port, CDB_MAC_MODE_ENUM mode) const;
  CGA_ENUM_DATA_ENUM get_enum_data_for_port_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                                  unsigned short stage) const;
  CGA_ENUM_DATA_ENUM get_enum_data_for_port_clock(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const;

  // The stage's register parameter as a clock (utilities of *_clock parameters) or a
  // clock enable (utilities of *_clken parameters); the other kind is an internal error.
  CDB_MAC_CLK_ENUM get_port_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, unsigned short stage) const;
  CDB_MAC_CLK_ENUM get_port_clock(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const;
  CDB_MAC_CLKEN_ENUM get_port_clock_enable(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                           unsigned short stage) const;
  CDB_MAC_CLKEN_ENUM get_port_clock_enable(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const;

  bool is_port_registered(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, unsigned short stage) const;
  bool is_port_registered(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const;
  bool is_param_registered(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) const;

  unsigned get_num_register_stages_for_port(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const;
  // The register parameters of the port (DB_IPORT_ALL_PORTS: of every port) in the
  // atom's mode, in the fixed order of register parameters; a null atom lists those
  // of every mode.
  std::vector<CGA_ENUM_DATA_ENUM> get_register_clock_params(CDB_ATOM_NODE const* atom,
                                                            DB_INPUT_PORT_TYPE port) const;
  std::vector<CGA_ENUM_DATA_ENUM> get_timing_critical_clock_params(CDB_ATOM_NODE const* atom) const;
  // Every register of every row of the atom's mode is used.
  bool is_fully_registered(CDB_ATOM_NODE const* atom) const;
  // Every connected input of the ports that the parameter registers is tied to a constant.
  bool is_clk_param_input_constant(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) const;

  // The port tests are CUT_DSP_PORT_TESTS's, but that a null output term is an
  // internal error here.
  using CUT_DSP_PORT_TESTS::port_is_connected;
  static bool port_is_connected(CDB_ATOM_OTERM const* oterm, int index);

  bool is_dont_post_error_messages() const { return m_dont_post_error_messages; }
  CLOCK_PARAM_KIND get_clk_param_type() const { return m_clock_param_kind; }

  // Posts the error, or with the don't-post flag only writes it as a debug line. The
  // caller keeps the message.
  void process_error_msg(MSG_E* error) const;

  // Reusable checks: each reports its violations and answers whether the atom passes.
  bool full_input_legality(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, unsigned width) const;
  bool unconnect_input_legality(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, unsigned short width) const;
  bool acc_port_must_gnd_legality(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const;
  bool register_ports_legality(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE clock_port,
                               DB_INPUT_PORT_TYPE enable_port, unsigned short index) const;
  bool register_aclr_legality(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE clear_port, unsigned short index) const;
  bool same_clock_setting_legality(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM first, CGA_ENUM_DATA_ENUM second,
                                   bool allow_unused) const;
  // Warns when the register has a clock; never fails the atom.
  void unregister_clock_legality(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) const;
  bool chain_connection_legality(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE chain_in,
                                 DB_OUTPUT_PORT_TYPE chain_out, unsigned width, bool check_chain_in) const;

 protected:
  CUT_FP_MAC_UTIL(CLOCK_PARAM_KIND kind, bool dont_post_error_messages)
      : m_clock_param_kind(kind), m_dont_post_error_messages(dont_post_error_messages) {}

  std::vector<FP_MAC_INPUT_PORT_CLK_MAP> m_port_clk_map;

  // Walks the chain backwards from the atom's chain-in bit 0, each block once. When
  // the walk comes back to the atom and its chain-out has fan-out, posts the invalid
  // chain-out error naming port_name at once and answers false; true otherwise. A
  // chain source without an atom is an internal error reported from source_file.
  bool chain_closes_on_itself(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE chain_in, DB_OUTPUT_PORT_TYPE chain_out,
                              char const* port_name, char const* source_file) const;

 private:
  FP_MAC_INPUT_PORT_CLK_MAP const* find_row(DB_INPUT_PORT_TYPE port, CDB_MAC_MODE_ENUM mode) const;
  void require_clock_param_kind(CDB_ATOM_NODE const* atom, CLOCK_PARAM_KIND kind) const;

  CLOCK_PARAM_KIND m_clock_param_kind;
  bool m_dont_post_error_messages;
};
