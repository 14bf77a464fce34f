// A program built against the installed tree only: its legality front end loads the
// user's plug-in from the directory given, and it asks the DSP facade and the atom
// comparison about blocks it makes. Prints one line of answers.
#include <cstdio>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cut_atom_legality_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_compare_atoms_sys.h"
#include "cut_mac_unified_util_sys.h"
#include "dsym/cdb_dsp_enums.h"
#include "thr/thr_drl.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: checker <plug-in directory>\n");
    return 2;
  }
  thr_drl_set_search_directory(argv[1]);
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_NODE* pad = netlist.create_node(CDB_ATOM_WYVREL_IO_PAD_ENUM);
  CUT_ATOM_LEGALITY::set_checker([](CUT_ATOM_LEGALITY&, CDB_ATOM_NODE*, RBCGEN_FLOW_TYPE_ENUM) { return true; });
  bool cell_legal = false, pad_legal = false, verdict = false;
  {
    CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
    cell_legal = legality.check_atom(cell, RBCGEN_FLOW_TYPE_MAPPER);
    pad_legal = legality.check_atom(pad, RBCGEN_FLOW_TYPE_MAPPER);
    verdict = legality.is_legal();
  }
  CUT_ATOM_LEGALITY::set_checker(nullptr);

  // A Kestramo mode on a Wyvrel block, and a block whose sources are all unset.
  CDB_ATOM_NODE* kestramo_mode = netlist.create_node(CDB_ATOM_WYVREL_MAC_ENUM);
  cut_get_cga()->set_enum_data(kestramo_mode, CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M9X9_SUMOF4);
  CDB_ATOM_NODE* unset_sources = netlist.create_node(CDB_ATOM_WYVREL_MAC_ENUM);
  cut_get_cga()->set_enum_data(unset_sources, CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M18X18_FULL);
  CUT_MAC_UNIFIED_UTIL facade(DEV_FAMILY_WYVREL);
  bool const dsp_legal = facade.is_legal(kestramo_mode) || facade.is_legal(unset_sources);

  CUT_COMPARE_ATOMS const compare(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  std::vector<CDB_ATOM_NODE*> blocks{kestramo_mode, unset_sources};
  bool const same = compare.are_atoms_equivalent(blocks, CUT_COMPARE_CHECK_PARAMETERS, nullptr);

  std::printf("register %d, pad %d, verdict %d, plug-ins %zu, dsp %d, same %d\n", cell_legal, pad_legal, verdict,
              CUT_ATOM_LEGALITY::get_plugin_count(), dsp_legal, same);
  return 0;
}
