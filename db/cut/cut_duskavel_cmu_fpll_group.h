#pragma once
// The PLL group that replaces the generic PLLs on one feedback clock by one CMU
// fractional PLL atom and the reference-clock select atom feeding it: each generic PLL
// whose output clock is used becomes one of its (at most four) output counters, in the
// fan-out order of the feedback source.
#include <list>
#include <vector>

#include "cut_generic_pll_group.h"

class CUT_DUSKAVEL_CMU_FPLL_GROUP : public CUT_GENERIC_PLL_GROUP {
 public:
  explicit CUT_DUSKAVEL_CMU_FPLL_GROUP(CDB_ATOM_NODE* generic_pll_atom_node);

 protected:
  CDB_ATOM_NODE* create_nodes() override;
  void move_parameters() override;
  void move_ports() override;
  void connect_ports() override;
  void set_parameters() override;

  // Writes the calculator's preferred VCO frequency for the counters onto the CMU atom.
  void set_cmu_pll_vco_clock_frequency(CDB_ATOM_NODE* master_generic_pll_atom_node, CDB_ATOM_NODE* cmu_fpll_atom_node);
  // Write each register setting's first legal value, row by row.
  void set_cmu_pll_refclk_select_parameters(CDB_ATOM_NODE* cmu_fpll_refclk_select_atom_node);
  void set_cmu_pll_parameters(CDB_ATOM_NODE* cmu_fpll_atom_node);

  // Entry i is output counter i.
  std::vector<CDB_ATOM_NODE*> m_output_counters;
  // The group's locked outputs with fan-out, in the order the feedback walk met them.
  std::list<CDB_ATOM_OTERM*> m_locked_oterms;

 private:
  void collect_member(CDB_ATOM_NODE* atom);
  // The generic PLL of the last counter whose parameters move; the master without counters.
  CDB_ATOM_NODE* parameter_source() const;
  CDB_ATOM_NODE* cmu_fpll_atom_node() const;
  CDB_ATOM_NODE* cmu_fpll_refclk_select_atom_node() const;
};
