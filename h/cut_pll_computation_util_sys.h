#pragma once
// The PLL computation: works out and checks the real parameters a PLL atom will be
// programmed with, from the device's PLL limits that the PLL calculator provides.
// The facade owns one implementation object, which keeps the configuration cache,
// the calculator's manager and two message collectors for its life.
#include <memory>

#include "cdb/cdb_pll_enums.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CUT_PLL_COMPUTATION_UTIL_IMPL;
class LOGDB_DATABASE_INTERFACE;

class CUT_EXPORT CUT_PLL_COMPUTATION_UTIL {
 public:
  // A family that is_family_supported refuses is the internal error "Caller is using
  // CUT_PLL_COMPUTATION_UTIL for unsupported family".
  explicit CUT_PLL_COMPUTATION_UTIL(DEV_FAMILY_ENUM family);
  ~CUT_PLL_COMPUTATION_UTIL();
  CUT_PLL_COMPUTATION_UTIL(CUT_PLL_COMPUTATION_UTIL const&) = delete;
  CUT_PLL_COMPUTATION_UTIL& operator=(CUT_PLL_COMPUTATION_UTIL const&) = delete;

  // Family trait 130, or every family with the INI switch
  // "cut_pll_force_comp_util_support_for_all_families" (read once per process).
  static bool is_family_supported(DEV_FAMILY_ENUM family);

  // Handed to every view mapper; off by default.
  void set_is_force_user_counter_order_for_all_plls(bool value);
  bool get_is_force_user_counter_order_for_all_plls() const;
  // Off unless the INI switch "cut_pll_skip_migration_info_processing" is on.
  void set_is_migration_ignored(bool value);
  bool get_is_migration_ignored() const;

  // The flows on a PLL atom as it stands. This system keeps no PLL type on an atom
  // (its type reads -1), so every flow that needs the atom's own configuration ends
  // in the internal error "Unknown PLL type", and calculate_real_parameters ends in
  // "dead code" unless the INI switch "bypass_calculate_real_parameters" is on.
  bool calculate_real_parameters(CDB_ATOM_NODE* atom, LOGDB_DATABASE_INTERFACE* db, bool use_cascade_bandwidth);
  bool calculate_real_parameters_for_all_plls(CDB_ATOM_NETLIST* netlist, LOGDB_DATABASE_INTERFACE* db);
  bool calculate_real_external_parameters(CDB_ATOM_NODE* atom);
  bool check_real_internal_parameters(CDB_ATOM_NODE const* atom);
  // `flag` goes unchanged to every output-frequency check.
  bool do_post_pll_placement_checks(CDB_ATOM_NODE const* atom, bool flag);
  // The trial for a target PLL type, and the user-assignment step.
  bool can_be_configured_as(CDB_ATOM_NODE* atom, CDB_PLL_TYPE_ENUM target_type);
  void process_user_asg(CDB_ATOM_NODE* atom, LOGDB_DATABASE_INTERFACE* db);

 private:
  std::unique_ptr<CUT_PLL_COMPUTATION_UTIL_IMPL> m_impl;
};
