// A program of the suite's kind, built against the installed libraries: loads the
// project's latest design, walks its atoms and asks the library which are registered,
// and makes a legality front end, which loads the plug-in library beside libatomkit.
#include <cstdio>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_legality_sys.h"
#include "cut_misc_sys.h"
#include "khd/khd_design.h"
#include "khd/khd_root.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consumer <project>\n");
    return 2;
  }
  CMP_FACADE facade(argv[1], "");
  KHD_ROOT* root = KHD_ROOT::get();
  if (!root->set_facade(&facade)) return 1;
  KHD_DESIGN* design = root->get_design();
  if (!design->get_database_utils()->load_design(KHD_DATABASE_UTILS::get_latest_snapshot(), KHD_LOAD_TYPE_FULL, {})) {
    std::fprintf(stderr, "cannot load the design: %s\n", design->get_last_error().c_str());
    return 1;
  }
  CDB_ATOM_NETLIST* netlist = design->get_top_partition()->get_current_state()->get_atom_netlist();
  unsigned atoms = 0, registered = 0;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    ++atoms;
    if (cut_is_registered(atom)) ++registered;
  }
  CUT_ATOM_LEGALITY const legality(DEV_FAMILY_DUSKAVEL, boost::none);
  std::printf("%u atoms, %u registered, legality plug-ins loaded: %zu\n", atoms, registered,
              CUT_ATOM_LEGALITY::get_plugin_count());
  root->reset();
  return 0;
}
