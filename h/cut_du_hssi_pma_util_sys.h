#pragma once
// The PMA utility of the Duskavel-generation transceivers: silicon revisions of their
// devices, the way from a transceiver atom to its channel's buffers, pad, pin and clock
// generation block, voltages of the current device, and the settings written into
// transceiver atoms before placement (speed grades, I/O standards, link kinds and the
// start-up values of the PMA auxiliary and micro-controller atoms).
#include <vector>

#include "cdb/cdb_silicon_rev.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"
#include "hdb/big_time.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CUT_HSSI_NETLIST_UTIL;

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

 private:
  bool m_debug;
  bool m_allow_gt_on_any_part;
  CUT_HSSI_NETLIST_UTIL* m_netlist_util;
  BIG_TIME m_max_data_rate_for_low_power;
  BIG_TIME m_max_data_rate_for_medium_power;
};
