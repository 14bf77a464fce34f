#pragma once
// The PMA utility of the Wyvrel transceivers: the Duskavel-generation utility with the
// family's own silicon revisions and a voltage choice that follows the atom's power mode
// or the user's power assignments instead of the rule solver.
#include <vector>

#include "cut_du_hssi_pma_util_sys.h"

class CUT_EXPORT CUT_WY_HSSI_PMA_UTIL : public CUT_DU_HSSI_PMA_UTIL {
 public:
  // `netlist_util` is not owned and may be null.
  explicit CUT_WY_HSSI_PMA_UTIL(CUT_HSSI_NETLIST_UTIL* netlist_util);
  ~CUT_WY_HSSI_PMA_UTIL();

  // Fills the revision and device maps once.
  static void load_silicon_rev_map();
  // The revision of the device's base device, else of the device; one the table does not
  // name is an internal error.
  static CDB_SILICON_REV_ENUM get_silicon_rev(DEV_DEVICE_ENUM device);
  // Whether the revision is the device's (compared unchanged); a revision or device the
  // table does not name is an internal error.
  static bool is_silicon_rev_match_device(CDB_SILICON_REV_ENUM rev, DEV_DEVICE_ENUM device);

  // Appends to `voltages` the supply's allowed voltages from the atom's power level up;
  // without any, answers false and names the level's voltage in `rejected`. Supplies
  // other than VCCET and VCCER, and kinds without a power mode, answer true unchanged.
  // `data_rate` is not used.
  bool get_power_supply_voltage_for_hssi_atom(CDB_ATOM_NODE* atom, DEV_POWER_SUPPLY_ENUM supply,
                                              std::vector<DEV_VOLTAGE_ENUM>& voltages, BIG_TIME& data_rate,
                                              DEV_VOLTAGE_ENUM* rejected);
};
