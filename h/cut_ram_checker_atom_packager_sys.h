#pragma once
// CUT_RAM_CHECKER_ATOM_PACKAGER: fills the RAM packer's records of one RAM atom and of a
// pair of RAM atoms, and compares the inputs of two RAM atoms. It reads the netlist and
// changes nothing.
#include <cstdint>
#include <vector>

#include "cut_export_sys.h"
#include "cut_ram_packing_checker_slice_info_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;
class DEV_BASIC_INFO;

// The control signals of a pair of RAM atoms.
struct CUT_EXPORT CUT_RAM_PACKING_CHECKER_CONTROL_SIGNAL_INFO {
  std::uint32_t node_id_1 = 0;
  std::uint32_t node_id_2 = 0;
  // Distinct (clock, clock enable) signal pairs and distinct clears of both atoms.
  std::uint32_t num_clock_enable_pairs = 0;
  std::uint32_t num_clears = 0;
  // The clocks (0 to 2) each atom uses.
  std::uint32_t num_clocks_1 = 0;
  std::uint32_t num_clocks_2 = 0;
  bool non_datain_inputs_match : 1 = false;
  bool control_inputs_match : 1 = false;
};

class CUT_EXPORT CUT_RAM_CHECKER_ATOM_PACKAGER {
 public:
  // Never records address-stall connectivity.
  explicit CUT_RAM_CHECKER_ATOM_PACKAGER(DEV_FAMILY_ENUM family);
  // The device's family; records address-stall connectivity when the device says
  // its RAMs have no address stall of their own (a valid basic bool 47 that is false).
  explicit CUT_RAM_CHECKER_ATOM_PACKAGER(DEV_BASIC_INFO* info);

  // False, and the record untouched, for an atom that is not a RAM.
  bool package_atom_data(CDB_ATOM_NODE* atom, CUT_RAM_PACKING_CHECKER_SLICE_INFO* slice);
  bool package_atom_control_signal_data(CDB_ATOM_NODE* first, CDB_ATOM_NODE* second,
                                        CUT_RAM_PACKING_CHECKER_CONTROL_SIGNAL_INFO* info);
  // Whether every connected input of each atom (of the listed port types, or with
  // `exclude` of every other port type) has a counterpart of the same port and index
  // on the other with the same source, delay chain and inversion.
  bool all_inputs_match(CDB_ATOM_NODE const* first, CDB_ATOM_NODE const* second,
                        std::vector<DB_INPUT_PORT_TYPE> const& types, bool exclude) const;
  // The same for every input but data in and byte enable.
  bool all_non_datain_iterms_match(CDB_ATOM_NODE const* first, CDB_ATOM_NODE const* second) const;
  // Whether two RAMs whose port-A registers share a clock and clock enable agree on
  // bypassing that enable; always on the large RAM block element (DEV_ELEMENT_LARGE_EAB).
  bool is_ce_bypass_flag_legal_in_packed_mode(CDB_ATOM_NODE const* first, CDB_ATOM_NODE const* second,
                                              DEV_ELEMENT_ENUM element);

  DEV_FAMILY_ENUM family;
  // Data in and byte enable of both ports.
  std::vector<DB_INPUT_PORT_TYPE> datain_port_types;
  // The clocks, the family's clears (or the extra enables), then enables 0 and 1.
  std::vector<DB_INPUT_PORT_TYPE> control_port_types;
  bool track_address_stall : 1;

 private:
  void build_port_types();
};
