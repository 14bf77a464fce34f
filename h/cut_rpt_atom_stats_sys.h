#pragma once
// CUT_RPT_ATOM_STATS: the logic-level counts of a netlist that the summaries print:
// LUTs by data inputs and by mode, wire LUTs, registers by kind, I/O registers, LUT-RAMs
// by address width and virtual I/O pins. The whole count runs in the constructor, in
// parallel (oneTBB) over the flattened netlist; afterwards the object only answers.
//
// The class also owns the rule for which atoms count towards logic utilisation, and
// the switch that hides virtual I/O pins from every report. Every failure is an
// internal error.
#include <atomic>
#include <cstdint>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CUT_LCELL_READING;

// The most data inputs a LUT has; the per-input counts run from 0 to this.
inline constexpr int CUT_RPT_MAX_SUPPORTED_LUT_PINS = 8;
// Number of LUT-RAM address-width buckets (0 to 6).
inline constexpr int CUT_RPT_MAX_LUTRAM_ADDR_DEPTH = 7;

class CUT_EXPORT CUT_RPT_ATOM_STATS {
 public:
  CUT_RPT_ATOM_STATS(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family);
  CUT_RPT_ATOM_STATS(CUT_RPT_ATOM_STATS const&) = delete;
  CUT_RPT_ATOM_STATS& operator=(CUT_RPT_ATOM_STATS const&) = delete;

  // Counted LUTs with i data inputs, 0 <= i <= CUT_RPT_MAX_SUPPORTED_LUT_PINS.
  int get_nlut_count(int i) const;
  int get_lut_count() const;
  int get_dff_count() const { return m_dff_count; }
  int get_wire_lut_count() const { return m_wire_lut_count; }
  int get_normal_mode_lut_count() const { return m_normal_mode_lut_count; }
  int get_extended_mode_lut_count() const { return m_extended_mode_lut_count; }
  int get_arithmetic_mode_lut_count() const { return m_arithmetic_mode_lut_count; }
  int get_shared_arithmetic_mode_lut_count() const { return m_shared_arithmetic_mode_lut_count; }
  int get_lutram_count() const { return m_lutram_count; }
  // Counted LUT-RAMs of that address width bucket, 0 <= depth < CUT_RPT_MAX_LUTRAM_ADDR_DEPTH.
  int get_lutram_depth_count(int depth) const;
  int get_lab_dff_count() const { return m_lab_dff_count; }
  int get_io_dff_count() const { return m_io_dff_count; }
  int get_lutreg_dff_count() const { return m_lutreg_dff_count; }
  // LUTs, LUT-register flip-flops and LUT-RAMs.
  int get_total_used_alut_count() const;
  int get_router_duplicated_lab_ff_count() const { return m_router_duplicated_lab_ff; }
  // The LAB flip-flops the design has, without those the router made.
  int get_design_lab_ff_count() const;
  // 0 when virtual I/O pins are hidden from the reports.
  int get_virtual_io_count() const;

  // Whether the atom counts towards logic utilisation: no virtual I/O; a LUT unless it
  // is a wire LUT without a user mark; a register with a LAB, LUT or VLRG mark; a
  // LUT-RAM; a logic module.
  static bool should_atom_be_counted_in_utilization_stats(CDB_ATOM_NODE const* atom,
                                                          bool invertors_are_routing_wires);
  // The same of the atom a reading was made of (CUT_LCELL_READING, which reads any
  // atom): a pass that also asks the cell tests of a LUT reads its terms once so.
  static bool should_atom_be_counted_in_utilization_stats(CUT_LCELL_READING& cell, bool invertors_are_routing_wires);
  // INI "cut_rpt_hide_virtual_io", read once per process.
  static bool should_virtual_ios_be_ignored_for_all_reporting();

 private:
  using COUNTER = std::atomic<std::int32_t>;
  COUNTER m_nlut_count[CUT_RPT_MAX_SUPPORTED_LUT_PINS + 1];
  COUNTER m_virtual_io_count;
  COUNTER m_wire_lut_count;
  COUNTER m_normal_mode_lut_count;
  COUNTER m_extended_mode_lut_count;
  COUNTER m_arithmetic_mode_lut_count;
  COUNTER m_shared_arithmetic_mode_lut_count;
  COUNTER m_dff_count;
  COUNTER m_lab_dff_count;
  COUNTER m_lutreg_dff_count;
  COUNTER m_io_dff_count;
  COUNTER m_router_duplicated_lab_ff;
  COUNTER m_lutram_count;
  COUNTER m_lutram_depth_count[CUT_RPT_MAX_LUTRAM_ADDR_DEPTH];
};
