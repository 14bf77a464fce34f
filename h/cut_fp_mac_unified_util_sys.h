#pragma once
// CUT_FP_MAC_UNIFIED_UTIL: the facade through which callers reach the floating-point
// DSP block. It creates the family utility for the device family (families 15 and 54:
// CUT_FP_MAC_DU_UTIL; 52: CUT_FP_MAC_WY_UTIL; 29 and 44: CUT_FP_MAC_KE_UTIL), owns it
// and forwards every query to it. A caller makes one for a question or a few.
#include <vector>

#include "cga/cga_kind.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/cdb_dsp_enums.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;
class CUT_FP_MAC_UTIL;

class CUT_EXPORT CUT_FP_MAC_UNIFIED_UTIL {
 public:
  // Family 0 takes the current device's base family; base family 29 on a part whose
  // device uses the DSP blocks of the previous family takes the second family's
  // utility. No current device, no base family and a family without a floating-point
  // DSP block are internal errors.
  CUT_FP_MAC_UNIFIED_UTIL(bool dont_post_error_messages, DEV_FAMILY_ENUM family);
  ~CUT_FP_MAC_UNIFIED_UTIL();
  CUT_FP_MAC_UNIFIED_UTIL(CUT_FP_MAC_UNIFIED_UTIL const&) = delete;
  CUT_FP_MAC_UNIFIED_UTIL& operator=(CUT_FP_MAC_UNIFIED_UTIL const&) = delete;

  // The family's legality check.
  bool is_legal(CDB_ATOM_NODE const* atom) const;
  bool is_port_registered(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, short stage) const;
  bool is_port_registered(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const;
  bool is_chainin_enabled(CDB_ATOM_NODE const* atom) const;
  CDB_MAC_MODE_ENUM get_fp_mode(CDB_ATOM_NODE const* atom) const;
  CGA_ENUM_DATA_ENUM get_enum_data_for_port_clock(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port,
                                                  unsigned short stage) const;
  CGA_ENUM_DATA_ENUM get_enum_data_for_port_clock(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port) const;
  unsigned get_num_register_stages_for_port(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) const;
  std::vector<CGA_ENUM_DATA_ENUM> get_register_clock_params(CDB_ATOM_NODE const* atom,
                                                            DB_INPUT_PORT_TYPE port) const;
  std::vector<CGA_ENUM_DATA_ENUM> get_timing_critical_register_clock_params(CDB_ATOM_NODE const* atom) const;
  // The register parameters of every port in every mode.
  std::vector<CGA_ENUM_DATA_ENUM> get_all_register_clock_params() const;
  bool is_clock_param_registered(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) const;
  bool is_clock_param_input_constant(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) const;
  bool is_fully_registered(CDB_ATOM_NODE const* atom) const;
  // Whether the register parameters are clocks (0) or clock enables (1).
  unsigned get_clk_param_type() const;
  unsigned get_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) const;
  unsigned get_port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) const;

 private:
  CUT_FP_MAC_UTIL* m_util;
};
