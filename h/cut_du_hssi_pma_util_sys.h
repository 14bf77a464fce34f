#pragma once
// The PMA utility of the Duskavel-generation transceivers: silicon revisions of their
// devices, the way from a transceiver atom to its channel's buffers, pad, pin and clock
// generation block, voltages of the current device, the settings written into
// transceiver atoms before placement (speed grades, I/O standards, link kinds and the
// start-up values of the PMA auxiliary and micro-controller atoms), the supply rails
// and power modes written into them, the user's transceiver assignments, data rates,
// and the power modes the rule solver allows.
#include <map>
#include <string>
#include <vector>

#include "cdb/cdb_silicon_rev.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"
#include "hdb/acf_variables.h"
#include "hdb/big_time.h"
#include "hdb/hdb_derived_option.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CUT_HSSI_CLUSTER;
class CUT_HSSI_NETLIST_UTIL;
class HDB_OPTION;

class CUT_EXPORT CUT_DU_HSSI_PMA_UTIL {
 public:
  // Reads the INI switches and data-rate limits; `netlist_util` is not owned and may be null.
  explicit CUT_DU_HSSI_PMA_UTIL(CUT_HSSI_NETLIST_UTIL* netlist_util);
  ~CUT_DU_HSSI_PMA_UTIL();
  CUT_DU_HSSI_PMA_UTIL(CUT_DU_HSSI_PMA_UTIL const&) = delete;
  CUT_DU_HSSI_PMA_UTIL& operator=(CUT_DU_HSSI_PMA_UTIL const&) = delete;

  // The five Duskavel transceiver types whose silicon revision the legality check compares.
  static bool is_in_check_atom_type(CDB_ATOM_TYPE type);
  // Fills the revision and device maps once.
  static void load_silicon_rev_map();
  // The revision of the device's base device; CDB_SILICON_REV_NONE when it has none.
  static CDB_SILICON_REV_ENUM get_silicon_rev(DEV_DEVICE_ENUM device);
  // Whether the revision is the device's (compared unchanged); a revision or device the
  // table does not name is an internal error.
  static bool is_silicon_rev_match_device(CDB_SILICON_REV_ENUM rev, DEV_DEVICE_ENUM device);

  // Highest data rates (Mbps) of the low and medium power modes.
  BIG_TIME const& get_max_data_rate_for_low_power() const { return m_max_data_rate_for_low_power; }
  BIG_TIME const& get_max_data_rate_for_medium_power() const { return m_max_data_rate_for_medium_power; }

  // Navigation through the netlist utility's clusters; null when a cluster or element
  // is missing.
  // The PMA receive or transmit buffer of the atom's channel.
  CDB_ATOM_NODE* get_hssi_buf_atom(CDB_ATOM_NODE const* atom) const;
  // The pad of the I/O buffer of the atom's receive channel, else transmit channel,
  // else reference-clock cluster (the first cluster found decides).
  CDB_ATOM_NODE* get_pad_atom(CDB_ATOM_NODE const* atom) const;
  // The I/O input or output buffer of a transceiver buffer's cluster; null for a PIPE
  // interface.
  CDB_ATOM_NODE* get_io_buffer_from_hssi_buffer(CDB_ATOM_NODE const* atom) const;
  // The pad driving an input buffer's data input or fed by an output buffer.
  CDB_ATOM_NODE* get_pin_from_io_buffer(CDB_ATOM_NODE const* io_buffer) const;
  CDB_ATOM_NODE* get_pin_from_hssi_buffer(CDB_ATOM_NODE const* atom) const;
  // The clock generation block of a PMA transmit buffer's channel.
  CDB_ATOM_NODE* get_cgb_from_tx_buffer(CDB_ATOM_NODE const* atom) const;

  // The current device's default voltage of the supply's region.
  DEV_VOLTAGE_ENUM get_default_voltage_for_current_part(DEV_POWER_SUPPLY_ENUM supply,
                                                        DEV_POWER_REGION_ENUM region) const;
  // The supply's valid voltages on a Duskavel-generation device (15, 54); none elsewhere.
  void get_legal_voltages_for_current_device(DEV_POWER_SUPPLY_ENUM supply, std::vector<DEV_VOLTAGE_ENUM>& voltages) const;

  // Before placement: the speed grades of every atom, through black boxes. True.
  bool set_param_of_hssi_atoms_before_placement(CDB_ATOM_NETLIST* netlist) const;
  // Before the solver: the I/O standard of every PMA receive buffer and reference-clock divider.
  void pre_solver_parameter_propagation(CDB_ATOM_NETLIST* netlist) const;
  // The speed grade of a PM atom (PMA buffers and transceiver PLLs) or of a PLD-PCS
  // interface; others are left alone. Each writes nothing without a real current part
  // and answers true.
  bool set_speed_grade_param_of_hssi_atom(CDB_ATOM_NODE* atom) const;
  bool set_hssi_speed_grade_of_pm_atom(CDB_ATOM_NODE* atom) const;
  bool set_core_speed_grade_of_pcs_atom(CDB_ATOM_NODE* atom) const;
  // The receive buffer's or reference-clock divider's "iostandard" from its pad's I/O standard.
  void set_io_standard_param_of_hssi_atom(CDB_ATOM_NODE* atom) const;
  // "link_rx" or "link_tx" of a PMA buffer from its pad's link assignment (2 without one).
  bool set_pma_buf_link_value(CDB_ATOM_NODE* atom) const;
  // The start-up values of a PMA auxiliary or micro-controller atom; others are left alone. True.
  bool set_atom_parameters_for_hssi_pma_aux_atom(CDB_ATOM_NODE* atom) const;
  bool set_atom_parameters_for_hssi_pma_uc_atom(CDB_ATOM_NODE* atom) const;

  // Supply rails (millivolts) of PMA buffers and transceiver PLLs: VCCET of CMU, LC and
  // logical PLLs and transmit buffers, VCCER of receive buffers, VCCEHT of both buffers;
  // other kinds are left alone. A value already stored changes nothing, another on an
  // atom that is not modifiable is an internal error. True.
  bool set_vccet_param_for_hssi_atom(CDB_ATOM_NODE* atom, unsigned millivolts) const;
  bool set_vccer_param_for_hssi_atom(CDB_ATOM_NODE* atom, unsigned millivolts) const;
  bool set_vcceht_param_for_hssi_atom(CDB_ATOM_NODE* atom, unsigned millivolts) const;
  // The rail setter of the supply (VCCET, VCCER, VCCEHT); other supplies change nothing. True.
  bool set_power_supply_voltage_param_for_hssi_atom(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                                     unsigned millivolts) const;
  // The power mode of a voltage: on Duskavel-generation devices the VCCER voltage's index
  // among the supply's valid voltages, on Wyvrel the voltage in the atom's power rail. True.
  bool set_power_mode_param_for_hssi_atom(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                          unsigned millivolts) const;
  // The voltage's index among the supply's valid voltages into the atom's power-mode
  // parameters; a voltage the supply does not list, or a locked atom, changes nothing. True.
  bool set_abstract_power_mode_param_for_hssi_atom(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                                   unsigned millivolts) const;
  // A Wyvrel atom's 12-bit power-rail vector of the supply; a voltage the supply does
  // not list, or a locked atom, changes nothing. True.
  bool set_power_rail_for_hssi_atom(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply, unsigned millivolts) const;

  // The atom's assignment of the variable, else its pad's; null without one.
  HDB_OPTION* get_xcvr_ksf_assignment(CDB_ATOM_NODE* atom, ACF_VARIABLE_TYPE_ENUM variable) const;
  using STRING_OPTIONS = std::vector<HDB_DERIVED_OPTION<ACF_VALUE_STRING>*>;
  // Appends the variable's options on the atom's primary output term, then on the atom.
  void get_multi_string_options(CDB_ATOM_NODE const* atom, ACF_VARIABLE_TYPE_ENUM variable,
                                STRING_OPTIONS& options) const;
  // Per atom, the transceiver parameter assignments ("name = value", lower case).
  using XCVR_PARAM_ASSIGNMENTS = std::map<CDB_ATOM_NODE*, std::map<std::string, std::string>>;
  // Replaces the atom's entry by its parsed assignments; the first value of a name wins,
  // and another value of it is warned about.
  void get_xcvr_param_assignment(CDB_ATOM_NODE* atom, XCVR_PARAM_ASSIGNMENTS& assignments) const;

  // Data rates in Mbps: of a master clock generation block, of a PLL (a PLL other than
  // the CMU PLL runs at twice its output clock), and of a PMA buffer from its channel's
  // CDR PLL or clock generation block ("0 Mbps" when there is none).
  BIG_TIME get_data_rate_from_hssi_mcgb(CDB_ATOM_NODE const* atom) const;
  BIG_TIME get_data_rate_from_hssi_pll(CDB_ATOM_NODE const* atom) const;
  BIG_TIME get_data_rate_from_hssi_buffer(CDB_ATOM_NODE const* atom) const;
  // The atom's data-rate tier: 0 up to the low-power limit, 1 up to the medium-power
  // limit, 2 above.
  unsigned allow_low_power_vccer_vccet_for_hssi_atom(CDB_ATOM_NODE const* atom) const;
  // The power modes the device's rule solver allows a PMA buffer, in the solver's order;
  // a receive buffer's CDR PLL is told whether it needs a GT-capable channel.
  std::vector<std::string> solve_pma_buf_power_mode(CDB_ATOM_NODE* atom) const;
  // Every power mode for a PLL or an idle-capable transmit buffer, the solver's for a
  // buffer (after its link is set), none for other kinds.
  std::vector<std::string> solve_power_mode(CDB_ATOM_NODE* atom) const;

  // The legal VCCER or VCCET voltages of a transceiver atom into `voltages`, with the
  // data rate they were chosen for; a rejected voltage assignment answers false and the
  // voltage asked for goes to `rejected` (when given). PLLs and buffers follow the
  // solver's power modes, the master clock generation block its data-rate tier; other
  // kinds get the device's legal voltages of the supply.
  bool get_power_supply_voltage_for_hssi_atom(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                              std::vector<DEV_VOLTAGE_ENUM>& voltages, BIG_TIME& data_rate,
                                              DEV_VOLTAGE_ENUM* rejected) const;
  // VCCET and VCCER from the solver; VCCEH and VCCEHT answer true with nothing changed.
  bool get_power_supply_voltage_for_hssi_buffer(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                                std::vector<DEV_VOLTAGE_ENUM>& voltages, BIG_TIME& data_rate,
                                                DEV_VOLTAGE_ENUM* rejected) const;
  bool get_power_supply_voltage_for_hssi_pll(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                             std::vector<DEV_VOLTAGE_ENUM>& voltages, BIG_TIME& data_rate,
                                             DEV_VOLTAGE_ENUM* rejected) const;
  // VCCET and VCCER only.
  bool get_power_supply_voltage_for_hssi_mcgb(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                              std::vector<DEV_VOLTAGE_ENUM>& voltages, BIG_TIME& data_rate,
                                              DEV_VOLTAGE_ENUM* rejected) const;
  // The voltage of the atom's known rail, else those of the solver's power modes,
  // narrowed by the user's voltage assignment; a buffer without one is reported once.
  bool get_vccer_vccet_via_rbc_solver(CDB_ATOM_NODE* atom, std::vector<DEV_VOLTAGE_ENUM>& voltages,
                                      DEV_VOLTAGE_ENUM* rejected) const;
  // The voltages the master clock generation block's data-rate tier allows, or the
  // assigned one.
  bool get_vccer_vccet_for_hssi_mcgb(CDB_ATOM_NODE* atom, std::vector<DEV_VOLTAGE_ENUM>& voltages,
                                     BIG_TIME& data_rate, DEV_VOLTAGE_ENUM* rejected) const;

 private:
  // The atom's receive channel; null without a netlist utility or cluster.
  CUT_HSSI_CLUSTER const* get_rx_channel(CDB_ATOM_NODE const* atom) const;
  void debug_data_rate(CDB_ATOM_NODE const* atom, BIG_TIME const& rate) const;
  // The default VCCER voltage, the same on both sides of the part.
  DEV_VOLTAGE_ENUM get_default_vccer_voltage() const;
  bool is_gt_capable_part() const;
  // The voltage assignment of the atom, else of a buffer's pin (not of an idle-capable
  // transmit buffer's); null without one.
  HDB_DERIVED_OPTION<ACF_VALUE_ENUM>* get_voltage_assignment(CDB_ATOM_NODE* atom) const;
  // Posts the missing-assignment info once per buffer that has a pad.
  void report_missing_voltage_assignment(CDB_ATOM_NODE const* buffer) const;
  void debug_voltage_assignment(DEV_VOLTAGE_ENUM voltage, CDB_ATOM_NODE const* atom) const;

  bool m_debug;
  bool m_allow_gt_on_any_part;
  CUT_HSSI_NETLIST_UTIL* m_netlist_util;
  BIG_TIME m_max_data_rate_for_low_power;
  BIG_TIME m_max_data_rate_for_medium_power;
};
