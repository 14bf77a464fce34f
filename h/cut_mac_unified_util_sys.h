#pragma once
// CUT_MAC_UNIFIED_UTIL: how the rest of the system reads, changes and checks a
// fixed-point DSP block without knowing its family. It chooses the family whose DSP
// behaviour applies, has the factory make the family's
// basic, pre-adder, common and chain-out utilities, and forwards each query to the one
// that owns it. Every node query has an atom form and a synthesis-gate form; each passes
// its node and a null pointer for the other kind.
//
// Which family's utilities a block gets is decided by the part the compiler facade
// compiles, not by the family passed in or the current device alone: when that part's
// device has device trait 39, both constructors make family 52's utilities; without a
// compiler facade, or with no part or the generic part, the given (or the current
// device's) family serves.
//
// CUT_MAC_ATOM_PARAM_MOD_INTERFACE: how the DSP utilities write enumeration and
// Boolean parameters of an atom; an empty pointer selects writing straight to the
// parameter store.
#include <memory>
#include <vector>

#include "cga/cga_kind.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/cdb_dsp_enums.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;
class CDB_SGATE_NODE;
class CUT_MAC_BASIC_UTIL;
class CUT_MAC_CHAINOUT_UTIL;
class CUT_MAC_COMMON_UTIL;
class CUT_MAC_PREADDER_UTIL;

// Whether the register parameters name clocks (CDB_MAC_CLK_ENUM) or clock enables
// (CDB_MAC_CLKEN_ENUM).
enum CUT_MAC_CLK_PARAM_TYPE : int {
  CUT_MAC_CLK_PARAM_TYPE_CLOCK = 0,
  CUT_MAC_CLK_PARAM_TYPE_CLKEN = 1,
};

class CUT_EXPORT CUT_MAC_ATOM_PARAM_MOD_INTERFACE {
 public:
  virtual ~CUT_MAC_ATOM_PARAM_MOD_INTERFACE() = default;
  virtual bool set_bool_data(CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM id, bool value) = 0;
  virtual bool set_enum_data(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) = 0;
};

class CUT_EXPORT CUT_MAC_UNIFIED_UTIL {
 public:
  // The family's utilities, or family 52's when the compiled part says so (above). A
  // family the factory does not serve is the internal error "Family Not supported".
  explicit CUT_MAC_UNIFIED_UTIL(DEV_FAMILY_ENUM family);
  // For the current device's family, chosen as above.
  explicit CUT_MAC_UNIFIED_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod);
  ~CUT_MAC_UNIFIED_UTIL();
  CUT_MAC_UNIFIED_UTIL(CUT_MAC_UNIFIED_UTIL const&) = delete;
  CUT_MAC_UNIFIED_UTIL& operator=(CUT_MAC_UNIFIED_UTIL const&) = delete;

  // The family whose DSP utilities serve a device (0: the compiled part's device).
  static DEV_FAMILY_ENUM get_effective_family(DEV_FAMILY_ENUM family, DEV_DEVICE_ENUM device);

  // Modes and widths.
  CDB_MAC_MODE_ENUM get_basic_mode(CDB_ATOM_NODE const* atom) const;
  CDB_MAC_MODE_ENUM get_basic_mode(CDB_SGATE_NODE const* sgate) const;
  void set_basic_mode(CDB_ATOM_NODE* atom, CDB_MAC_MODE_ENUM mode);
  void set_basic_mode(CDB_SGATE_NODE* sgate, CDB_MAC_MODE_ENUM mode);
  unsigned get_mode_sub_location(CDB_ATOM_NODE const* atom) const;
  unsigned get_mode_sub_location(CDB_SGATE_NODE const* sgate) const;
  unsigned get_mode_size(CDB_ATOM_NODE const* atom) const;
  unsigned get_mode_size(CDB_SGATE_NODE const* sgate) const;
  unsigned get_num_of_mult_elements(CDB_ATOM_NODE const* atom) const;
  unsigned get_num_of_mult_elements(CDB_SGATE_NODE const* sgate) const;
  double get_usage_estimation(CDB_ATOM_NODE const* atom) const;
  double get_usage_estimation(CDB_SGATE_NODE const* sgate) const;
  unsigned get_input_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const;
  unsigned get_input_port_width(CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port) const;
  bool set_input_port_width(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned width);
  bool set_input_port_width(CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port, unsigned width);
  unsigned get_output_port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const;
  unsigned get_output_port_width(CDB_SGATE_NODE const* sgate, DB_OUTPUT_PORT_TYPE port) const;
  bool set_output_port_width(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned width);
  bool set_output_port_width(CDB_SGATE_NODE* sgate, DB_OUTPUT_PORT_TYPE port, unsigned width);

  // Registers and their clocks. The forms without a stage ask register stage 0; a stage
  // reaches the basic utility as a signed 16-bit value.
  bool is_input_port_registered(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const;
  bool is_input_port_registered(CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port) const;
  bool is_input_port_registered(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, unsigned short stage) const;
  bool is_input_port_registered(CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port, unsigned short stage) const;
  CDB_MAC_CLK_ENUM get_input_port_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const;
  CDB_MAC_CLK_ENUM get_input_port_clock(CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port) const;
  CDB_MAC_CLK_ENUM get_input_port_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                        unsigned short stage) const;
  CDB_MAC_CLK_ENUM get_input_port_clock(CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port,
                                        unsigned short stage) const;
  void set_input_port_clock(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, CDB_MAC_CLK_ENUM clk);
  void set_input_port_clock(CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port, CDB_MAC_CLK_ENUM clk);
  void set_input_port_clock(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, CDB_MAC_CLK_ENUM clk,
                            unsigned short stage);
  void set_input_port_clock(CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port, CDB_MAC_CLK_ENUM clk,
                            unsigned short stage);
  bool is_output_port_registered(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const;
  bool is_output_port_registered(CDB_SGATE_NODE const* sgate, DB_OUTPUT_PORT_TYPE port) const;
  CDB_MAC_CLK_ENUM get_output_port_clock(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const;
  CDB_MAC_CLK_ENUM get_output_port_clock(CDB_SGATE_NODE const* sgate, DB_OUTPUT_PORT_TYPE port) const;
  void set_output_port_clock(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, CDB_MAC_CLK_ENUM clk);
  void set_output_port_clock(CDB_SGATE_NODE* sgate, DB_OUTPUT_PORT_TYPE port, CDB_MAC_CLK_ENUM clk);
  CDB_MAC_CLKEN_ENUM get_input_port_clock_enable(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                 DB_INPUT_PORT_TYPE port, unsigned short stage) const;
  void set_input_port_clock_enable(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, CDB_MAC_CLKEN_ENUM clken,
                                   unsigned short stage);
  CDB_MAC_CLKEN_ENUM get_output_port_clock_enable(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                  DB_OUTPUT_PORT_TYPE port) const;
  void set_output_port_clock_enable(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, CDB_MAC_CLKEN_ENUM clken);
  // A family whose basic utility has no clear type (15 and 54) is an internal error.
  CDB_MAC_CLEAR_TYPE_ENUM get_clear_type(CDB_ATOM_NODE const* atom) const;
  CDB_MAC_CLEAR_TYPE_ENUM get_clear_type(CDB_SGATE_NODE const* sgate) const;
  void set_clear_type(CDB_ATOM_NODE* atom, CDB_MAC_CLEAR_TYPE_ENUM type);
  void set_clear_type(CDB_SGATE_NODE* sgate, CDB_MAC_CLEAR_TYPE_ENUM type);
  bool is_clear_bit_used(CDB_ATOM_NODE const* atom, unsigned short clear_bit) const;
  bool is_fully_registered(CDB_ATOM_NODE const* atom) const;
  unsigned short get_register_packing_level(CDB_ATOM_NODE const* atom) const;
  std::vector<DB_INPUT_PORT_TYPE> get_packable_iport_types() const;
  std::vector<DB_INPUT_PORT_TYPE> get_packable_iport_data_types() const;
  std::vector<DB_OUTPUT_PORT_TYPE> get_packable_oport_types() const;
  CUT_MAC_CLK_PARAM_TYPE get_mac_clk_param_type() const;
  bool disabled_clock2() const;

  // The pre-adder and coefficients (of multiplier 0 where no multiplier is given) and
  // operand signedness.
  bool is_preadder_used(CDB_ATOM_NODE const* atom) const;
  bool is_preadder_used(CDB_SGATE_NODE const* sgate) const;
  bool is_coefficient_used(CDB_ATOM_NODE const* atom) const;
  bool is_coefficient_used(CDB_SGATE_NODE const* sgate) const;
  bool can_have_preadder_coefficient(CDB_ATOM_NODE const* atom) const;
  bool can_have_preadder_coefficient(CDB_SGATE_NODE const* sgate) const;
  void get_operand_sources(CDB_ATOM_NODE const* atom, unsigned mult, CDB_MAC_OP_SRC_ENUM* x,
                           CDB_MAC_OP_SRC_ENUM* y) const;
  void get_operand_sources(CDB_SGATE_NODE const* sgate, unsigned mult, CDB_MAC_OP_SRC_ENUM* x,
                           CDB_MAC_OP_SRC_ENUM* y) const;
  void set_operand_sources(CDB_ATOM_NODE* atom, unsigned mult, CDB_MAC_OP_SRC_ENUM x, CDB_MAC_OP_SRC_ENUM y);
  void set_operand_sources(CDB_SGATE_NODE* sgate, unsigned mult, CDB_MAC_OP_SRC_ENUM x, CDB_MAC_OP_SRC_ENUM y);
  bool is_signed_input_port(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const;
  bool is_signed_input_port(CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port) const;
  void set_signed_input_port(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, bool is_signed);
  void set_signed_input_port(CDB_SGATE_NODE* sgate, DB_INPUT_PORT_TYPE port, bool is_signed);
  unsigned get_input_port_natural_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const;
  unsigned get_input_port_natural_width(CDB_SGATE_NODE const* sgate, DB_INPUT_PORT_TYPE port) const;
  bool is_preadder_subtract(CDB_ATOM_NODE const* atom, unsigned mult) const;
  bool is_preadder_subtract(CDB_SGATE_NODE const* sgate, unsigned mult) const;
  void set_preadder_subtract(CDB_ATOM_NODE* atom, unsigned mult, bool value);
  void set_preadder_subtract(CDB_SGATE_NODE* sgate, unsigned mult, bool value);

  // The chain between blocks.
  bool is_chainout_adder_used(CDB_ATOM_NODE const* atom) const;
  bool is_chainout_adder_used(CDB_SGATE_NODE const* sgate) const;
  bool can_feed_chainout_adder(CDB_ATOM_NODE const* atom) const;
  bool can_feed_chainout_adder(CDB_SGATE_NODE const* sgate) const;
  bool can_have_chainout_adder(CDB_ATOM_NODE const* atom) const;
  bool can_have_chainout_adder(CDB_SGATE_NODE const* sgate) const;
  bool is_chainout_accum_used(CDB_ATOM_NODE const* atom) const;
  bool is_chainout_accum_used(CDB_SGATE_NODE const* sgate) const;
  bool can_have_chainout_accum(CDB_ATOM_NODE const* atom) const;
  bool can_have_chainout_accum(CDB_SGATE_NODE const* sgate) const;
  bool systolic_mode_dsps_require_packed_input_registers() const;

  // The basic, pre-adder, chain-out and common checks in that order; the first that
  // fails ends the check.
  bool is_legal(CDB_ATOM_NODE* atom);
  bool is_legal(CDB_SGATE_NODE* sgate);
  // Errors of the facade's basic utility and of those its pre-adder, chain-out and
  // common utilities check with only go to the debug log.
  void set_dont_post_error_messages(bool dont_post);
  // The output port that shows an input port's register at a stage (0 to 2).
  DB_OUTPUT_PORT_TYPE get_observable_port_type(DB_INPUT_PORT_TYPE port, unsigned short stage) const;

 private:
  void init(DEV_FAMILY_ENUM family, std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> param_mod);

  CUT_MAC_BASIC_UTIL* m_basic_util = nullptr;
  CUT_MAC_PREADDER_UTIL* m_preadder_util = nullptr;
  CUT_MAC_COMMON_UTIL* m_common_util = nullptr;
  CUT_MAC_CHAINOUT_UTIL* m_chainout_util = nullptr;
};
