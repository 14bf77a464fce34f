#pragma once
// CUT_VELTRONAV_PLL_MERGE_LEGALITY: whether clocking atoms (IOPLLs, reference-clock
// inputs, clock buffers) may be merged. The atom comparison with the parameters and
// inputs its own rules judge left out, and a custom stage by the kind of atom 0:
//   IOPLL: no merge-blocking assignment and merging permitted; the full comparison
//     unless the compensation mode or a switch skips it; reference-clock and input
//     14272 sources equivalent; optionally no LVDS clock tree driven.
//   reference-clock input: the exact same source on input 774.
//   clock buffer: compatible clock types, matching and equivalent clock inputs.
// The free functions compare the drivers of one input over a group of atoms: the exact
// same source, or source atoms compared by the comparing object itself. A comparison
// of source atoms already in progress on the calling thread (a clock network with a
// cycle) answers false.
#include <vector>

#include "cut_compare_atoms_sys.h"

class CUT_SIGNAL;

class CUT_EXPORT CUT_VELTRONAV_PLL_MERGE_LEGALITY : public CUT_COMPARE_ATOMS {
 public:
  // Writes the debug tables "merge_legality_iopll.csv" (type 380) and
  // "merge_legality_du_clkbuf.csv" (type 12) when the table switch is on.
  CUT_VELTRONAV_PLL_MERGE_LEGALITY();
  ~CUT_VELTRONAV_PLL_MERGE_LEGALITY() override;

  using CUT_COMPARE_ATOMS::is_valid_for_compare;
  bool is_valid_for_compare(CDB_ATOM_TYPE type, CGA_BOOL_DATA_ENUM id) const override;
  bool is_valid_for_compare(CDB_ATOM_TYPE type, CGA_ENUM_DATA_ENUM id) const override;
  bool is_valid_for_compare(CDB_ATOM_TYPE type, CGA_HDBID_DATA_ENUM id) const override;
  bool is_valid_for_compare(CDB_ATOM_TYPE type, CGA_INT_DATA_ENUM id) const override;
  bool is_valid_for_compare(CDB_ATOM_TYPE type, CGA_POINTER_DATA_ENUM id) const override;
  bool is_valid_for_compare(CDB_ATOM_TYPE type, CGA_UINT_DATA_ENUM id) const override;
  bool is_valid_for_compare(CDB_ATOM_TYPE type, CGA_TIME_DATA_ENUM id) const override;
  // Every port under the consistent-source check; under the same-source and
  // partition-source checks none of the IOPLL inputs the custom stage judges, nor a
  // clock buffer's clock input. Another check type is an internal error.
  bool is_valid_for_compare(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port, unsigned short index,
                            CUT_COMPARE_CHECK_TYPE check) const override;
  bool are_atoms_equivalent_custom(std::vector<CDB_ATOM_NODE*>& atoms, CUT_MSGR* msgr) const override;

  // Clock types match unless either is 4 or both are set and differ. No message.
  bool compare_clkbuf_clock_type(std::vector<CDB_ATOM_NODE*> const& atoms, CUT_MSGR* msgr) const;
  // Clock inputs match when both or neither come from an IOPLL and, if not from one,
  // carry equal signals. With a collector, one error for all mismatching atoms.
  bool compare_clkbuf_inclk(std::vector<CDB_ATOM_NODE*> const& atoms, CUT_MSGR* msgr) const;
  // The clock buffer's clock input (possibly null); `signal` becomes its signal.
  CDB_ATOM_ITERM* find_signal_for_clkbuf_inclk(CUT_SIGNAL* signal, CDB_ATOM_NODE const* atom) const;
  // Whether the term's source atom is an IOPLL.
  bool check_if_output_counter_drives_iterm(CDB_ATOM_ITERM const* iterm) const;
  // The info "atom is driven by source" for the term; the caller owns it.
  MSG_I* create_port_source_info_msg(CDB_ATOM_NODE* atom, CDB_ATOM_ITERM const* iterm) const;
  // An atom of type 256 only with "merging_permitted" on; for a group, every atom
  // (a group of fewer than two is permitted).
  bool check_if_merging_is_permitted(CDB_ATOM_NODE* atom) const;
  bool check_if_merging_is_permitted(std::vector<CDB_ATOM_NODE*> const& atoms) const;
  // Whether an atom's output 14862 reaches an LVDS clock tree through its input 17545.
  bool check_if_iopll_drives_lvds_clk_tree(std::vector<CDB_ATOM_NODE*>& atoms) const;
  // A term of global type 10, or an input of a clock buffer of clock type 4.
  bool check_if_destination_is_side_clock(CDB_ATOM_ITERM* iterm) const;
  // True for an atom without output 4436; else whether a destination of that output,
  // through hierarchy boundaries, is a side clock.
  bool check_if_output_counter_drives_side_clock(CDB_ATOM_NODE* atom) const;
  bool check_if_any_output_counter_drives_side_clock(std::vector<CDB_ATOM_NODE*> const& atoms) const;
};

// The source atom of a connected term; null otherwise.
CUT_EXPORT CDB_ATOM_NODE* cut_get_iterm_source_atom(CDB_ATOM_ITERM* iterm);
// The atom of the output term's first fan-out; null without one.
CUT_EXPORT CDB_ATOM_NODE* cut_get_oterm_destination_atom(CDB_ATOM_OTERM* oterm);
// Both unconnected (or missing), or both connected to the same source with the same
// inversion; `a` is the reference.
CUT_EXPORT bool cut_are_iterms_sources_the_exact_same(CDB_ATOM_ITERM* a, CDB_ATOM_ITERM* b);
CUT_EXPORT bool cut_are_all_sources_the_exact_same(std::vector<CDB_ATOM_NODE*>& atoms, DB_INPUT_PORT_TYPE port,
                                                   unsigned short index);
// The two terms' sources: alike unconnected, or of the same usage and inversion with
// source atoms the comparator finds equivalent.
CUT_EXPORT bool cut_are_sources_equivalent(CUT_COMPARE_ATOMS const* comparator, CDB_ATOM_NODE* atom_a,
                                           DB_INPUT_PORT_TYPE port_a, unsigned short index_a, CDB_ATOM_NODE* atom_b,
                                           DB_INPUT_PORT_TYPE port_b, unsigned short index_b);
CUT_EXPORT bool cut_are_all_primary_sources_the_exact_same(CUT_COMPARE_ATOMS const* comparator,
                                                           std::vector<CDB_ATOM_NODE*>& atoms, DB_INPUT_PORT_TYPE port);
// Source atoms of one type with the same inversion, found equivalent by the comparator
// as a group; the exact same source when atom 0's bit has no source atom.
CUT_EXPORT bool cut_are_all_sources_equivalent(CUT_COMPARE_ATOMS const* comparator, std::vector<CDB_ATOM_NODE*>& atoms,
                                               DB_INPUT_PORT_TYPE port, unsigned short index);
CUT_EXPORT bool cut_are_all_iopll_refclk_sources_equivalent(DB_INPUT_PORT_TYPE port,
                                                            CUT_COMPARE_ATOMS const* comparator,
                                                            std::vector<CDB_ATOM_NODE*>& atoms);
CUT_EXPORT bool cut_are_all_clkbuf_inclk_sources_equivalent(CUT_COMPARE_ATOMS const* comparator,
                                                            std::vector<CDB_ATOM_NODE*>& atoms);
CUT_EXPORT bool cut_are_all_fpll_refclk_sources_equivalent(CUT_COMPARE_ATOMS const* comparator,
                                                           std::vector<CDB_ATOM_NODE*>& atoms);
CUT_EXPORT bool cut_are_all_fpll_reconfig_sources_equivalent(CUT_COMPARE_ATOMS const* comparator,
                                                             std::vector<CDB_ATOM_NODE*>& atoms);
// Every atom's output (port, 0) first drives the same atom as atom 0's.
CUT_EXPORT bool cut_are_all_iopll_destination_output_equivalent(DB_OUTPUT_PORT_TYPE port,
                                                                CUT_COMPARE_ATOMS const* comparator,
                                                                std::vector<CDB_ATOM_NODE*>& atoms);
