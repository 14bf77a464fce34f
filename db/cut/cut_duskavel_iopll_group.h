#pragma once
// The PLL group that replaces the generic PLLs on one feedback clock by one IOPLL atom:
// each generic PLL whose output clock is used becomes an output counter of the IOPLL,
// numbered by the byte order of the output-clock paths.
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <utility>

#include "cut_generic_pll_group.h"

// A DLL output an output counter feeds; nothing records one yet.
struct CUT_IOPLL_DLL_OUTPUT_GROUP {};

struct CUT_IOPLL_OUTPUT_COUNTER_GROUP {
  // The path of the generic PLL's output-clock term; empty for a group whose output
  // clocks drive nothing.
  std::string name;
  CDB_ATOM_NODE* generic_pll_atom_node = nullptr;
  // Both stay empty: the constructor makes every record so and nothing fills them.
  std::list<CUT_IOPLL_DLL_OUTPUT_GROUP> dll_output_groups;
  std::list<std::pair<CDB_ATOM_NODE*, unsigned>> dll_output_atoms;
};

// By name, bytes compared unsigned, the shorter name first on a common prefix.
struct CUT_IOPLL_OUTPUT_COUNTER_GROUP_LESS {
  bool operator()(CUT_IOPLL_OUTPUT_COUNTER_GROUP const& left, CUT_IOPLL_OUTPUT_COUNTER_GROUP const& right) const;
};

class CUT_DUSKAVEL_IOPLL_GROUP : public CUT_GENERIC_PLL_GROUP {
 public:
  explicit CUT_DUSKAVEL_IOPLL_GROUP(CDB_ATOM_NODE* generic_pll_atom_node);

 protected:
  CDB_ATOM_NODE* create_nodes() override;
  void move_parameters() override;
  void move_ports() override;
  void connect_ports() override;
  void set_parameters() override;

  // Writes the calculator's preferred VCO frequency for the counters onto the IOPLL.
  void set_iopll_vco_clock_frequency(CDB_ATOM_NODE* master_generic_pll_atom_node, CDB_ATOM_NODE* iopll_atom_node);
  // Writes each IOPLL register setting's first legal value, in the calculator's table order.
  static void set_iopll_parameters(CDB_ATOM_NODE* iopll_atom_node);
  // Gives the atom an input at (type, index) tied to VCC for value 1, else to GND.
  static void create_new_port(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE type, std::uint16_t index, int value);

  // The k-th record is output counter k.
  std::set<CUT_IOPLL_OUTPUT_COUNTER_GROUP, CUT_IOPLL_OUTPUT_COUNTER_GROUP_LESS> m_output_counter_groups;
  // The group's locked outputs with fan-out, in the order the feedback walk met them.
  std::list<CDB_ATOM_OTERM*> m_locked_oterms;

 private:
  void collect_output_counter(CDB_ATOM_NODE* atom, CUT_IOPLL_OUTPUT_COUNTER_GROUP* record);
  void move_feedback_ports(CDB_ATOM_NODE* master, CDB_ATOM_NODE* iopll) const;
  void move_output_clocks(CDB_ATOM_NODE* iopll) const;
  static void convert_with_calculator(CDB_ATOM_NODE const* master, CDB_ATOM_NODE* iopll);
  // The generic PLL of the last counter whose parameters move; the master without counters.
  CDB_ATOM_NODE* parameter_source() const;
  CDB_ATOM_NODE* iopll_atom_node() const;
};
