// A program of the suite's kind, built against the installed libraries: loads the
// project's latest design, walks its atoms and asks the library which are registered,
// and makes a legality front end, which loads the plug-in library beside libatomkit.
// Then, as a fitter's back end does on the loaded design, it writes the equation files
// and the netlist dump (as korvane.ini switches them), exports the whole netlist as a
// subgraph and reads it back, lists every atom's parameters, and files the stage
// summary and the utilisation by entity in the report, which it writes at its end.
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_dumper_sys.h"
#include "cut_atom_legality_sys.h"
#include "cut_atom_netlist_subgraph_import_export_utility_sys.h"
#include "cut_eqn_writer_sys.h"
#include "cut_misc_sys.h"
#include "cut_parameter_util_sys.h"
#include "cut_rpt_summary_panel_sys.h"
#include "cut_rpt_utility_sys.h"
#include "cut_util_sys.h"
#include "fio/fio_file.h"
#include "json/json_writer.h"
#include "khd/khd_design.h"
#include "khd/khd_root.h"
#include "rdb/rdb_table.h"
#include "rdb/rdb_text.h"

namespace {

using SUBGRAPH = CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT;

// The whole netlist as a subgraph file, and the atoms read back from it.
std::size_t export_and_import(CDB_ATOM_NETLIST* netlist, std::string const& path) {
  std::unordered_set<int> ids;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) ids.insert(static_cast<int>(atom->get_id()));
  json::Object const exported = SUBGRAPH::filter_and_export_subgraph(ids, ids, netlist, CDB_TRAVERSE::FLATTEN);
  std::ostringstream text;
  json::Writer::Write(exported, text);
  if (!fio_write_file_atomically(path, text.str())) return 0;
  std::unique_ptr<CDB_ATOM_NETLIST> const read(
      SUBGRAPH::read_subgraph_for_test(path, SUBGRAPH::get_family_enum_from_metadata(exported)));
  return read->size();
}

// The atoms whose parameter list is not empty.
unsigned listed_atoms(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family) {
  CUT_UTIL context(family, nullptr);
  CUT_PARAMETER_UTIL lister(&context);
  unsigned listed = 0;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    std::vector<CUT_ATOM_PARAMETER> list;
    lister.get_parameter_list(atom, &list, false, false);
    if (!list.empty()) ++listed;
  }
  return listed;
}

// The stage and flow summaries and the utilisation by entity, filed in the report.
void file_reports(CMP_FACADE* facade, KHD_PARTITION_STATE* state) {
  auto* flow = new RDB_FOLDER_OBJECT("Flow");
  auto* fitter = new RDB_FOLDER_OBJECT("Fitter");
  rdb_get_report().add_object(flow);
  rdb_get_report().add_object(fitter);
  CUT_RPT_UTILITY(facade).update_summaries(*flow, *fitter, CUT_SUMMARY_FIT, CUT_PROCESSING_SUCCESSFUL,
                                           CUT_RPT_REPORT_MODE_ALMS_NEEDED, true);
  if (RDB_TABLE_OBJECT* entities = CUT_RPT_UTILITY::collect_entity_utilization_table_fractional(
          state->get_atom_netlist(), state->get_namespace(), facade->get_family(), true,
          CUT_RPT_REPORT_MODE_ALMS_NEEDED))
    rdb_get_report().add_object(entities);
}

}  // namespace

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
  KHD_PARTITION_STATE* state = design->get_top_partition()->get_current_state();
  CDB_ATOM_NETLIST* netlist = state->get_atom_netlist();
  unsigned atoms = 0, registered = 0;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    ++atoms;
    if (cut_is_registered(atom)) ++registered;
  }
  // The files a run writes lie beside the project, named after it.
  std::string const project = facade.get_project_directory().fullpath() + facade.get_project_name();
  FIO_PATH const map_equations = cut_write_equation_files(&facade, false);
  FIO_PATH const fit_equations = cut_write_equation_files(&facade, true);
  cut_dump_atom_netlist(FIO_PATH(project + ".netlist"), netlist, true, true);
  std::size_t const read_back = export_and_import(netlist, project + ".subgraph.json");
  unsigned const listed = listed_atoms(netlist, facade.get_family());
  file_reports(&facade, state);
  std::string problem;
  if (!rdb_write_report_file(project + ".consumer.rpt", &problem))
    std::fprintf(stderr, "cannot write the report: %s\n", problem.c_str());
  std::printf("equations: %s %s; subgraph read back: %zu atoms; parameter lists: %u atoms\n",
              map_equations.fullpath().c_str(), fit_equations.fullpath().c_str(), read_back, listed);

  CUT_ATOM_LEGALITY const legality(DEV_FAMILY_DUSKAVEL, boost::none);
  std::printf("%u atoms, %u registered, legality plug-ins loaded: %zu\n", atoms, registered,
              CUT_ATOM_LEGALITY::get_plugin_count());
  root->reset();
  return 0;
}
