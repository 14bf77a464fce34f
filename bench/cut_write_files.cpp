// Writes result and debug files of the library for a project's compiled design (of the
// Duskavel family) into the project directory, each kind named on the command line:
// "equations" (the equation files and their HTML twin), "netlist" (the netlist dump and
// its constraints side file) and "subgraphs" (the subgraph dumps of two groups of atom
// ids). scripts/crash-test kills it while it writes.
//   cut_write_files <project dir>/<revision> <kind>...
#include <cstdio>
#include <string>
#include <string_view>

#include "cdb/cdb_atom_netlist.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_dumper_sys.h"
#include "cut_atom_netlist_subgraph_import_export_utility_sys.h"
#include "cut_eqn_writer_sys.h"
#include "fio/fio_path.h"
#include "hdb/hdb_namespace.h"
#include "khd/khd_design.h"
#include "khd/khd_root.h"

namespace {

// Writes the files of one kind; false for an unknown kind or files not written.
bool write_kind(std::string_view kind, CMP_FACADE& facade, CDB_ATOM_NETLIST* netlist, std::string const& project) {
  if (kind == "equations") {
    for (char const* key : {"cut_generate_equation_files", "generate_html_equation_files"}) cfg_set_value(key, "on");
    return !cut_write_equation_files(&facade, true).fullpath().empty();
  }
  if (kind == "netlist") {
    cut_dump_atom_netlist(FIO_PATH(project + ".netlist.dump"), netlist, true, true);
    return true;
  }
  if (kind == "subgraphs") {
    cfg_set_value("atom_netlist_subgraph_dump_atom_ids", "1,2,3,5,8,13,21,34,55,89|144,233,377,610,987");
    CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::dump_subgraph(netlist, project + ".subgraph.json");
    return true;
  }
  std::fprintf(stderr, "unknown kind of file: %.*s\n", static_cast<int>(kind.size()), kind.data());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <project dir>/<revision> equations|netlist|subgraphs...\n", argv[0]);
    return 2;
  }
  std::string const project = argv[1];
  CMP_FACADE facade(project, "");
  facade.set_family(DEV_FAMILY_DUSKAVEL);
  KHD_ROOT* root = KHD_ROOT::get();
  root->set_facade(&facade);
  KHD_DESIGN* design = root->get_design();
  if (!design->get_database_utils()->load_design(KHD_DATABASE_UTILS::get_latest_snapshot(), KHD_LOAD_TYPE_FULL, {})) {
    std::fprintf(stderr, "%s\n", design->get_last_error().c_str());
    return 1;
  }
  KHD_PARTITION_STATE* state = design->get_top_partition()->get_current_state();
  facade.set_revision_namespace(state->get_namespace(), false);
  hdb_set_current_namespace(state->get_namespace());
  bool written = true;
  for (int i = 2; i < argc; ++i) written = write_kind(argv[i], facade, state->get_atom_netlist(), project) && written;
  hdb_set_current_namespace(nullptr);
  root->reset();
  return written ? 0 : 1;
}
