#pragma once
// Clock-data-recovery helpers of transceiver atoms: clock periods of receiver,
// transmitter and CMU atoms and of PLL-driven inputs, reset rules, reference-clock
// termination, reconfiguration links, the feeding CMU atom, direct paths to the global
// clock network and the common-mode voltages really applied. The operations of the
// older transceiver generation, whose atoms no netlist holds any more, answer
// constants or end in their precondition's internal error.
#include <string>

#include "acf/acf_variables.h"
#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"
#include "hdb/hdb_derived_option.h"

class CDB_ATOM_NODE;
class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;

// The reason a reset rule is broken; no operation reports one.
enum CUT_CDR_RESET_VIOLATION_REASON_ENUM : int { CUT_CDR_RESET_VIOLATION_NONE = 0 };

class CUT_EXPORT CUT_CDR_UTIL {
 public:
  // A clock period that is not known, in the PLL utility's period unit.
  static constexpr int UNKNOWN_PERIOD = -2147483647;
  // Reference-clock termination codes of translate_cdr_refclk_oct_from_acf.
  static constexpr int REFCLK_OCT_NONE = 0;
  static constexpr int REFCLK_OCT_AC_COUPLING = 2;
  static constexpr int REFCLK_OCT_DC_COUPLING_INTERNAL_100_OHMS = 3;

  // Searches of an I/O atom's data output: whether it feeds a transmitter PLL's or any
  // PLL's clock input. No receiver recovery-clock input exists any more: the last two
  // answer false once every fan-out has its atom.
  static bool io_feeds_tx_pll_inclk(CDB_ATOM_NODE const* io);
  static bool io_feeds_regular_pll(CDB_ATOM_NODE const* io);
  static bool io_feeds_rx_cruclk(CDB_ATOM_NODE const* io);
  static bool io_feeds_predivided_rx_cruclk(CDB_ATOM_NODE const* io);

  // Derives from the current device's transceiver clusters the output ports that feed a
  // buffer's data input and the input ports a buffer's data output feeds; false for a
  // device without transceiver data. The lists are kept for the device they came from.
  static bool compute_bufin_bufout_connections();

  // Whether the pin is a transceiver differential pin, by the test of the device's
  // transceiver generation. The older test sets the flag, which may be null, to whether
  // the pin's signal also reaches other logic; the newer test leaves it as it is.
  static bool is_hssi_differential_pin(CDB_ATOM_NODE const* atom, bool* flag);
  // The older generation: the pin drives a reference-clock divider, a PMA receiver
  // input or a transceiver PLL, or is fed by a PMA transmitter output; a pin that is its
  // own buffer and drives no divider is one by its termination and I/O standard.
  static bool is_hssi_differential_pin_pre_duskavel(CDB_ATOM_NODE const* atom, bool* flag);
  // The newer generation: the pin's buffer connects to an atom of a transceiver element
  // kind or at a port of the device's transceiver clusters.
  static bool is_hssi_differential_pin_du_and_beyond(CDB_ATOM_NODE const* atom);

  // The older generation: these end in their preconditions' internal errors.
  static bool io_placed_with_xgm_violates_reset_rules(CDB_ATOM_NODE const* io, CDB_ATOM_NODE const* xgm,
                                                                   CUT_CDR_RESET_VIOLATION_REASON_ENUM* reason);
  static bool xgm_violates_reset_rules_with_tx_pll(CDB_ATOM_NODE const* xgm);
  static int tx_get_coreclk_period(CDB_ATOM_NODE const* atom);
  static int rx_get_cruclk_period(CDB_ATOM_NODE const* atom);
  static int cmu_pll_get_output_period(CDB_ATOM_NODE const* cmu_pll_atom);
  // ... and these answer constants: false, 0 and -1.
  static bool rx_use_double_data_data_mode(CDB_ATOM_NODE const* atom);
  static int rx_get_clkout_period(CDB_ATOM_NODE const* atom);
  static int tx_get_serclk_period(CDB_ATOM_NODE const* atom);
  // Follows the divider's clock back to the CMU PLL that feeds it, through the dividers
  // chained by their PCLKIN inputs, and ends in the CMU PLL's internal error; a
  // missing link, or a chain that comes back to a divider, is an internal error too.
  static int cmuclk_div_get_output_period(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);

  // The termination code of a reference-clock termination setting.
  static int translate_cdr_refclk_oct_from_acf(HDB_DERIVED_OPTION<ACF_VALUE_ENUM> const* oct_enum_option);

  // The period of the PLL clock output (port 22) driving the input, with found_freq
  // set; UNKNOWN_PERIOD, found_freq false, for any other input.
  static int get_clk_input_period_if_possible(CDB_ATOM_ITERM const* iterm, bool* found_freq);
  // Whether the input is driven by a registered reconfiguration-controller output that
  // carries the reconfiguration-controller connection setting.
  static bool is_brv2gxb_reconfig_connected(CDB_ATOM_ITERM const* iterm);
  // The same for any of the atom's three reconfiguration inputs.
  static bool is_brv2gxb_reconfig_connected(CDB_ATOM_NODE const* atom);
  // The atom driving the atom's CMU clock input, or null.
  static CDB_ATOM_NODE* get_cmu_atom(CDB_ATOM_NODE const* atom);
  // Whether a clock output needs a direct path to the global clock network: a CMU clock
  // divider's output with fan-out does (all do with the INI switch
  // "cut_cdr_util_is_direct_path_to_global_clock_required_force_true").
  static bool is_direct_path_to_global_clock_required(CDB_ATOM_OTERM const* oterm);

  // The common-mode voltage applied for the one written on a receiver or transmitter
  // atom (letter case ignored; a kept voltage comes back as written); an unknown one
  // is an internal error.
  static std::string rx_atom_vcm_to_true_vcm(std::string const* atom_vcm);
  static std::string tx_atom_vcm_to_true_vcm(std::string const* atom_vcm);
};
