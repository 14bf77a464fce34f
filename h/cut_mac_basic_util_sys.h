#pragma once
// The per-family basic DSP utilities behind CUT_MAC_UNIFIED_UTIL, made by
// CUT_MAC_UTIL_CLASS_GEN, exported with the factory for the suite's tools. The base answers modes, port widths, register clocks and clock
// enables from five port tables that each family constructor fills; a family overrides
// only what differs. Each object holds a share of the facade's parameter writer.
#include <memory>
#include <vector>

#include "cut_mac_unified_util_sys.h"
#include "wys/wys_info.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;
class CDB_SGATE_NODE;
class CDB_SGATE_WYSIWYG_GENERIC;
class MSG_E;

// A width row without a parameter of the store.
inline constexpr CGA_UINT_DATA_ENUM CGA_UINT_DATA_MAX = static_cast<CGA_UINT_DATA_ENUM>(CGA_UINT_DATA_ENUM_COUNT);
// A clock row's register stage that does not exist.
inline constexpr CGA_ENUM_DATA_ENUM CUT_MAC_NO_CGA_ENUM = static_cast<CGA_ENUM_DATA_ENUM>(-1);

// Register clock parameters of an input port at stages 0 (input register), 1 and 2
// (pipeline registers).
struct CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT {
  DB_INPUT_PORT_TYPE port;
  WYS_PARAM_TYPE wys_clk_param[3];
  CGA_ENUM_DATA_ENUM cga_clk_param[3];
};

struct CUT_MAC_OPORT_TO_WYS_WIDTH_PARAM_ELEMENT {
  DB_OUTPUT_PORT_TYPE port;
  WYS_PARAM_TYPE width_param;  // WYS_MAX_PARAM_TYPE: the width is fixed
  unsigned width;
};

struct CUT_MAC_OPORT_TO_CLK_PARAM_ELEMENT {
  DB_OUTPUT_PORT_TYPE port;
  WYS_PARAM_TYPE wys_clk_param;
  CGA_ENUM_DATA_ENUM cga_clk_param;
};

struct CUT_MAC_IPORT_TO_CGA_WIDTH_PARAM_ELEMENT {
  DB_INPUT_PORT_TYPE port;
  CGA_UINT_DATA_ENUM width_param;  // CGA_UINT_DATA_MAX: the width is fixed
  unsigned width;
};

struct CUT_MAC_OPORT_TO_CGA_WIDTH_PARAM_ELEMENT {
  DB_OUTPUT_PORT_TYPE port;
  CGA_UINT_DATA_ENUM width_param;  // CGA_UINT_DATA_MAX: the width is fixed
  unsigned width;
};

// Every query takes an atom or a synthesis gate, exactly one of them, and a gate must be
// a WYSIWYG gate; anything else is an internal error. The forms without a stage ask
// stage 0.
class CUT_EXPORT CUT_MAC_BASIC_UTIL {
 public:
  CUT_MAC_BASIC_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod, bool debug_dump);
  virtual ~CUT_MAC_BASIC_UTIL() = default;
  CUT_MAC_BASIC_UTIL(CUT_MAC_BASIC_UTIL const&) = delete;
  CUT_MAC_BASIC_UTIL& operator=(CUT_MAC_BASIC_UTIL const&) = delete;

  CDB_MAC_MODE_ENUM get_basic_mode(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const;
  virtual void set_basic_mode(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, CDB_MAC_MODE_ENUM mode);
  virtual unsigned get_mode_sub_location(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const;

  // A gate's input width counts its terms of the port, connected or not.
  virtual unsigned get_input_port_width(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                        DB_INPUT_PORT_TYPE port) const;
  virtual unsigned get_output_port_width(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                         DB_OUTPUT_PORT_TYPE port) const;

  virtual CDB_MAC_CLK_ENUM get_input_port_clock(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                DB_INPUT_PORT_TYPE port) const;
  // The clock number 0 to 3, or 5 when the register is not clocked.
  virtual int get_input_port_clock_value(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                         DB_INPUT_PORT_TYPE port) const;
  virtual void set_input_port_clock(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port,
                                    CDB_MAC_CLK_ENUM clk);
  virtual CDB_MAC_CLK_ENUM get_output_port_clock(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                 DB_OUTPUT_PORT_TYPE port) const;
  virtual void set_output_port_clock(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, DB_OUTPUT_PORT_TYPE port,
                                     CDB_MAC_CLK_ENUM clk);
  // An atom port without a clock row reads as unclocked, a gate's as no clock.
  virtual CDB_MAC_CLK_ENUM get_input_port_clock(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                DB_INPUT_PORT_TYPE port, short stage) const;
  virtual int get_input_port_clock_value(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                         DB_INPUT_PORT_TYPE port, short stage) const;
  // Writes only a value that differs from the stored one.
  virtual void set_input_port_clock(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port,
                                    CDB_MAC_CLK_ENUM clk, short stage);

  // Families without a clear type (15 and 54) report an internal error.
  virtual CDB_MAC_CLEAR_TYPE_ENUM get_clear_type(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const;
  virtual void set_clear_type(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, CDB_MAC_CLEAR_TYPE_ENUM type);

  virtual CDB_MAC_CLKEN_ENUM get_input_port_clock_enable(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                         DB_INPUT_PORT_TYPE port, short stage) const;
  // The clock-enable writes always write, whatever is stored.
  virtual void set_input_port_clock_enable(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, CDB_MAC_CLKEN_ENUM clken,
                                           unsigned short stage);
  virtual CDB_MAC_CLKEN_ENUM get_output_port_clock_enable(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                          DB_OUTPUT_PORT_TYPE port) const;
  virtual void set_output_port_clock_enable(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, CDB_MAC_CLKEN_ENUM clken);

  // Width writes: atoms into the parameter store (a row without parameter is an internal
  // error), gate outputs into the gate's parameter; gate inputs are not supported.
  virtual bool set_output_port_width(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, DB_OUTPUT_PORT_TYPE port,
                                     unsigned width);
  virtual bool set_input_port_width(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port,
                                    unsigned width);

  virtual std::vector<CUT_MAC_IPORT_TO_CGA_WIDTH_PARAM_ELEMENT> get_iport_to_wdith_param_tbl() const;
  virtual std::vector<CUT_MAC_OPORT_TO_CGA_WIDTH_PARAM_ELEMENT> get_oport_to_wdith_param_tbl() const;
  virtual std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> get_iport_to_clk_param_tbl() const;
  virtual bool disabled_clock2() { return false; }
  CUT_MAC_CLK_PARAM_TYPE get_clk_param_type() const { return m_clk_param_type; }

  // Family answers: the base has no feature, and its other answers are internal errors.
  virtual bool is_feature_available() const { return false; }
  virtual unsigned get_mode_size(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const;
  // The multiplier elements the block uses.
  virtual unsigned get_num_of_mult_elements(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const;
  // The fraction of a DSP block the block uses.
  virtual double get_usage_estimation(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const;
  // Whether any register served by the clear bit is clocked. Atoms only.
  virtual bool is_clear_bit_used(CDB_ATOM_NODE const* atom, unsigned short clear_bit) const;

  // The store parameter and the gate parameter of a port's register at a stage: a port
  // without a row has none; a stage the row lacks is an internal error.
  CGA_ENUM_DATA_ENUM get_enum_data_for_port_clock(DB_INPUT_PORT_TYPE port, short stage) const;
  CGA_ENUM_DATA_ENUM get_enum_data_for_port_clock(DB_OUTPUT_PORT_TYPE port) const;
  WYS_PARAM_TYPE get_clock_wys_param_type_for_port(DB_INPUT_PORT_TYPE port, short stage) const;
  WYS_PARAM_TYPE get_clock_wys_param_type_for_port(DB_OUTPUT_PORT_TYPE port) const;

  // Register use: a register is in use when its clock (CLOCK families) or clock enable
  // (CLKEN families) names one; a missing parameter means no register.
  virtual bool is_input_port_registered(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                        DB_INPUT_PORT_TYPE port, short stage) const;
  virtual bool is_input_port_registered(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                        DB_INPUT_PORT_TYPE port) const;
  virtual bool is_output_port_registered(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                         DB_OUTPUT_PORT_TYPE port) const;
  // Every register row whose port is driven on bit 0 is in use, so are AX's pipeline
  // registers, and RESULTA is registered.
  bool is_fully_registered(CDB_ATOM_NODE const* atom) const;
  // The register levels in use: one per stage (up to AX's highest) at which some data
  // port is registered, and one for a registered RESULTA.
  unsigned short get_register_packing_level(CDB_ATOM_NODE const* atom) const;
  std::vector<DB_INPUT_PORT_TYPE> get_packable_iport_types() const;
  // Without the control ports NEGATE, LOADCONST, ACCUMULATE and SUB.
  std::vector<DB_INPUT_PORT_TYPE> get_packable_iport_data_types() const;
  std::vector<DB_OUTPUT_PORT_TYPE> get_packable_oport_types() const;

  // Posts the error, or in don't-post mode only writes it as the debug line "atom check
  // failure: <text>". The caller keeps ownership.
  void process_error_msg(MSG_E* error) const;
  // The checks every family runs first: register controls, then input widths. Atoms only.
  virtual bool is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate);
  // The clear, clock and clock-enable ports of every register setting in use must be
  // connected; a constant clock is an error that does not fail the check.
  bool mac_internal_register_check(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate);
  bool is_mac_clr_port_connected(CDB_ATOM_NODE* atom, unsigned short index);
  // No port has more connected bits than its width parameter allows.
  bool input_ports_to_parameters_check(CDB_ATOM_NODE* atom);
  // No port has more terms than its width parameter allows.
  bool output_ports_to_parameters_check(CDB_ATOM_NODE* atom);

  // The writer every parameter write goes through, shared with the utilities built on this one.
  std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> const& get_param_mod() const { return m_param_mod; }

  // The port's bit-0 term is connected and not tied to a constant.
  static bool is_driven_by_signal(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  // The port's bit-0 term is connected and not tied to GND.
  static bool is_used_not_gnd(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);

  void set_dont_post_error_messages(bool dont_post) { m_dont_post_error_messages = dont_post; }
  bool is_dont_post_error_messages() const { return m_dont_post_error_messages; }

  // One past the literal index of the gate's last connected term of the port (0 when none
  // is); gates only.
  unsigned get_output_fanout_width(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                   DB_OUTPUT_PORT_TYPE port) const;

  // A printf-style line into the project's "mac_basic_util.util_dump" when the INI switch
  // "dump_mac_unified_util" or this object's debug flag is on; the object's first line
  // empties the file.
  __attribute__((format(printf, 2, 3))) void dump_debug_file(char const* format, ...);

 protected:
  std::vector<CUT_MAC_IPORT_TO_CLK_PARAM_ELEMENT> m_iport_to_clk_param_tbl;
  std::vector<CUT_MAC_OPORT_TO_WYS_WIDTH_PARAM_ELEMENT> m_oport_to_wys_width_param_tbl;
  std::vector<CUT_MAC_OPORT_TO_CLK_PARAM_ELEMENT> m_oport_to_clk_param_tbl;
  std::vector<CUT_MAC_IPORT_TO_CGA_WIDTH_PARAM_ELEMENT> m_iport_to_width_param_tbl;
  std::vector<CUT_MAC_OPORT_TO_CGA_WIDTH_PARAM_ELEMENT> m_oport_to_width_param_tbl;
  CUT_MAC_CLK_PARAM_TYPE m_clk_param_type = CUT_MAC_CLK_PARAM_TYPE_CLOCK;
  bool m_dump_started = false;
  bool m_debug_dump;
  bool m_dont_post_error_messages = false;
  std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> m_param_mod;

 protected:
  // Exactly one node, and a gate is a WYSIWYG gate: the gate's parameters, null for an atom.
  static CDB_SGATE_WYSIWYG_GENERIC const* checked_wysiwyg(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate);
  static CDB_SGATE_WYSIWYG_GENERIC* checked_wysiwyg(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE* sgate);
  // The multiplier elements by mode, as families 15, 52 and 54 count them.
  unsigned count_mult_elements_18x18(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const;
  // The usage by mode, as families 15, 52 and 54 estimate it.
  double estimate_usage_18x18(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const;
  // The clear type of families 52, 28, 29, 42, 44 and 67: the atom's clear_type (0 when
  // not set) or the gate's clear-type parameter; atoms are written through the parameter
  // writer.
  CDB_MAC_CLEAR_TYPE_ENUM read_clear_type(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const;
  void write_clear_type(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, CDB_MAC_CLEAR_TYPE_ENUM type);
  // Whether an atom register parameter of the group is set other than 0.
  static bool any_clock_set(CDB_ATOM_NODE const* atom, unsigned short clear_bit,
                            std::vector<std::vector<CGA_ENUM_DATA_ENUM>> const& groupings);

  // Checks of families 15, 52 and 54. Mode 0 and, in mode 9, a delayed scan-out are
  // unsupported; an ACCUMULATE in use (connected, not tied to GND) needs the output
  // register, so an output_clock written as 0 fails.
  bool is_supported_basic_mode(CDB_ATOM_NODE* atom);
  bool is_accumulator_output_registered(CDB_ATOM_NODE* atom);
  // Warns that the register of a port not driven by a signal should be unclocked when
  // the register is in use.
  void warn_register_of_undriven_port(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, short stage) const;

 private:
  int get_register_param_value(CDB_ATOM_NODE const* atom, CDB_SGATE_WYSIWYG_GENERIC const* gate,
                               CGA_ENUM_DATA_ENUM cga_id, WYS_PARAM_TYPE wys_id, int unregistered) const;
};

// Families 15 and 54. Register parameters are clock selections; there is no clear type.
class CUT_EXPORT CUT_MAC_DU_BASIC_UTIL : public CUT_MAC_BASIC_UTIL {
 public:
  CUT_MAC_DU_BASIC_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod, bool debug_dump);

  bool is_feature_available() const override { return true; }
  unsigned get_mode_size(CDB_ATOM_NODE const*, CDB_SGATE_NODE const*) const override { return 1; }
  unsigned get_num_of_mult_elements(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override;
  // A block at a mode sub-location shares another's block and costs nothing of its own.
  double get_usage_estimation(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override;
  bool is_clear_bit_used(CDB_ATOM_NODE const* atom, unsigned short clear_bit) const override;

  // An input port's width counts its connected terms, an output port's its terms with
  // fan-out. The term names a port of its atom; a bit of -1 means any bit of the port.
  static unsigned get_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static unsigned get_port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);
  // Some tested bit is connected and every connected one is tied to a constant.
  static bool port_is_constant(CDB_ATOM_ITERM const* iterm, int bit);
  static bool port_is_connected(CDB_ATOM_ITERM const* iterm, int bit);
  static bool port_is_connected(CDB_ATOM_OTERM const* oterm, int bit);

  // The base checks, then the family's, stopping at the first that fails. Atoms only.
  bool is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) override;
  bool is_supported_mode(CDB_ATOM_NODE* atom);
  // Every control port's pipeline register in use shares AY's pipeline clock.
  bool is_pipeline_ctrl_signal_reg_valid(CDB_ATOM_NODE* atom);
  // A SCANIN in use is fed by another block's SCANOUT, and a SCANOUT in use feeds
  // another block's SCANIN (rules du_1 to du_3).
  virtual bool is_legal_chain_and_scanchain(CDB_ATOM_NODE* atom);
  // Devices without NEGATE refuse a NEGATE in use.
  bool is_negate_used_and_supported(CDB_ATOM_NODE* atom);
  // The accumulator's output register, and a pre-adder's operands on one clock.
  bool is_register_settings_valid(CDB_ATOM_NODE* atom);
  // AX excludes COEFSELA, BX excludes COEFSELB (rules du_4 and du_5).
  virtual bool is_port_used_simultaneously(CDB_ATOM_NODE* atom);

  // The clock parameters behind each clear bit: 0 the input registers, 1 the output and
  // pipeline registers.
  static std::vector<std::vector<CGA_ENUM_DATA_ENUM>> const s_clear_to_clk_groupings;
};

// Family 52: a second pipeline stage on every input port, and a clear type.
class CUT_EXPORT CUT_MAC_WY_BASIC_UTIL : public CUT_MAC_BASIC_UTIL {
 public:
  CUT_MAC_WY_BASIC_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod, bool debug_dump);

  bool is_feature_available() const override { return true; }
  unsigned get_mode_size(CDB_ATOM_NODE const*, CDB_SGATE_NODE const*) const override { return 1; }
  unsigned get_num_of_mult_elements(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override;
  // Computed from the mode alone, wherever the block sits.
  double get_usage_estimation(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override;
  bool is_clear_bit_used(CDB_ATOM_NODE const* atom, unsigned short clear_bit) const override;
  CDB_MAC_CLEAR_TYPE_ENUM get_clear_type(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override {
    return read_clear_type(atom, sgate);
  }
  void set_clear_type(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, CDB_MAC_CLEAR_TYPE_ENUM type) override {
    write_clear_type(atom, sgate, type);
  }

  // operand_source_max or operand_source_mbx is "coef".
  bool is_coefficient_mode(CDB_ATOM_NODE* atom);
  // Some register clock of either clear bit is set.
  bool is_internal_register_used(CDB_ATOM_NODE* atom);

  // The base checks, then the family's, stopping at the first that fails. Atoms only.
  bool is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) override;
  // With "legality_check_for_asic_prototype" on, also the emulation checks: internal
  // registers and coefficients, errors or (by default) warnings.
  bool is_supported_mode(CDB_ATOM_NODE* atom);
  // The pipeline registers of ACCUMULATE and LOADCONST in use share AY's clock of their stage.
  bool is_pipeline_ctrl_signal_reg_valid(CDB_ATOM_NODE* atom);
  bool is_register_settings_valid(CDB_ATOM_NODE* atom);
  // The internal test ports DFXLFSRENA and DFXMISRENA are unused unless
  // "cut_enable_mac_dfx_ports" is on.
  bool is_port_connections_valid(CDB_ATOM_NODE* atom);

  static std::vector<std::vector<CGA_ENUM_DATA_ENUM>> const s_clear_to_clk_groupings;
};

// Families 28, 29, 42, 44 and 67: six multipliers' data ports (AX to FY), registers
// chosen by clock enables, the clear type as family 52 has it, and the modes
// m9x9_sumof4, m9x9_sumof6 and complex_mult.
class CUT_EXPORT CUT_MAC_KE_BASIC_UTIL : public CUT_MAC_BASIC_UTIL {
 public:
  CUT_MAC_KE_BASIC_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod, bool debug_dump);

  bool is_feature_available() const override { return true; }
  unsigned get_mode_size(CDB_ATOM_NODE const*, CDB_SGATE_NODE const*) const override { return 1; }
  unsigned get_num_of_mult_elements(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override;
  // Computed from the mode alone, wherever the block sits.
  double get_usage_estimation(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override;
  // Whether a clock enable of the clear bit's registers names one.
  bool is_clear_bit_used(CDB_ATOM_NODE const* atom, unsigned short clear_bit) const override;
  CDB_MAC_CLEAR_TYPE_ENUM get_clear_type(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override {
    return read_clear_type(atom, sgate);
  }
  void set_clear_type(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, CDB_MAC_CLEAR_TYPE_ENUM type) override {
    write_clear_type(atom, sgate, type);
  }
  // The base checks alone: the family's rules run in its common utility. Atoms only.
  bool is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) override;

  // The clock enables behind each clear bit: 0 the input registers, 1 the output and
  // pipeline registers.
  static std::vector<std::vector<CGA_ENUM_DATA_ENUM>> const s_clear_to_clk_groupings;
};

class CUT_MAC_PREADDER_UTIL;
class CUT_MAC_COMMON_UTIL;
class CUT_MAC_CHAINOUT_UTIL;

// Chooses and makes the family classes of the DSP utilities; each request makes a new
// object that the caller owns. The common utility's class is the library's own (no
// installed header declares it): only the library's facade asks for one.
class CUT_EXPORT CUT_MAC_UTIL_CLASS_GEN {
 public:
  // An empty writer is replaced by the one that writes to the parameter store.
  CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_ENUM family, bool debug_dump,
                         std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod);
  // Null, with a debug line, for a family without one.
  CUT_MAC_BASIC_UTIL* get_basic_util_obj() const;
  CUT_MAC_PREADDER_UTIL* get_preadder_util_obj() const;
  CUT_MAC_CHAINOUT_UTIL* get_chainout_util_obj() const;
  // A family without one is an internal error.
  CUT_MAC_COMMON_UTIL* get_common_util_obj() const;
  bool is_debug_dump() const { return m_debug_dump; }

 private:
  DEV_FAMILY_ENUM m_family;
  bool m_debug_dump;
  std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> m_param_mod;
};
