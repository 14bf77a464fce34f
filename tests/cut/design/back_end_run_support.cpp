/*
 * Loads a project from a temporary copy of its directory, then drives the back end's entry points
 * over it and gathers the resulting texts, counts and names into one result for tests to check.
 * The loader makes the project the current one in the global root, so loading has to succeed
 * before a run starts. Each step goes through a wrapper that turns an internal error into a
 * recorded line. Several steps add tables to the global report, which the last step writes to
 * disk, reads back and clears.
 */
#include "back_end_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_set>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "cut_atom_dumper_sys.h"
#include "cut_atom_netlist_subgraph_import_export_utility_sys.h"
#include "cut_eqn_writer_sys.h"
#include "cut_parameter_util_sys.h"
#include "cut_rpt_atom_stats_sys.h"
#include "cut_rpt_pr_xtalk_utility_sys.h"
#include "cut_rpt_seu_panel_sys.h"
#include "cut_rpt_summary_panel_sys.h"
#include "cut_rpt_utility_sys.h"
#include "cut_util_sys.h"
#include "dmgr/dmgr_utility.h"
#include "fio/fio_path.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option.h"
#include "internal_error_catcher.h"
#include "json/json_reader.h"
#include "json/json_writer.h"
#include "rdb/rdb_table.h"
#include "rdb/rdb_text.h"
#include "u2b2/u2b2_port_map_interface.h"

namespace {

namespace fs = std::filesystem;
using SUBGRAPH = CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT;

// A file that can't be opened gives an empty string rather than an error, so a missing output
// shows up later as empty text in the result. Binary mode keeps line endings as they were written.
std::string text_of(fs::path const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts one edge per sink, not per net: an output term with three fanouts adds three, and one
// with no fanout adds nothing.
std::size_t edges_of(CDB_ATOM_NETLIST* netlist) {
  std::size_t edges = 0;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN))
    for (CDB_ATOM_OTERM* oterm : atom->oterms())
      for (CDB_ATOM_ITERM* sink = oterm->get_first_raw_fanout(); sink; sink = sink->get_next_raw_fanout()) ++edges;
  return edges;
}

// The run's steps, each over the loaded project and what earlier steps left.
class STEPS {
 public:
  // The family is read from the facade here, outside the error-catching wrapper, so the project
  // must already be loaded when this is constructed.
  STEPS(LOADED_PROJECT& project, std::string const& name, BACK_END_RUN& run)
      : m_project(project), m_name(name), m_run(run), m_family(project.facade()->get_family()) {}

  void run(char const* step, std::function<void()> const& body) {
    // An empty text means the body raised no internal error. Otherwise the entry carries the
    // step's name, as in "dumps: ...", and the caller goes on to the next step.
    std::string const error = INTERNAL_ERROR_TEXT(body());
    if (!error.empty()) m_run.internal_errors.push_back(std::string(step) + ": " + error);
  }

  void equation_files() {
    CFG_TEST_VALUE const generate("cut_generate_equation_files", "on");
    CFG_TEST_VALUE const html("generate_html_equation_files", "on");
    for (bool const stage : {false, true}) {
      // False gives the map stage and true the fit stage. Only the file name of the returned path
      // is kept, such as "sample.map.eqn", so the result doesn't depend on the temporary
      // directory.
      std::string const path = cut_write_equation_files(m_project.facade(), stage).fullpath();
      (stage ? m_run.equations_fit_file : m_run.equations_map_file) = fs::path(path).filename().string();
      (stage ? m_run.equations_fit : m_run.equations_map) = text_of(path);
      // The HTML page sits beside the equation file with ".htm" appended to the full name, as in
      // "sample.fit.eqn.htm". Only the fit stage's page is kept.
      if (stage) m_run.equations_fit_html = text_of(path + ".htm");
    }
  }

  void dumps() {
    // The dump call is the same both times; the setting made in each pass picks the format, and
    // separate file names keep the second dump from replacing the first.
    for (bool const text : {true, false}) {
      CFG_TEST_VALUE const as_text("dump_text_netlist_of_store_families", text ? "on" : "off");
      fs::path const path = m_project.file(text ? "netlist.txt" : "netlist.atm");
      cut_dump_atom_netlist(FIO_PATH(path.string()), m_project.netlist(), true, true);
      (text ? m_run.text_dump : m_run.store_dump) = text_of(path);
    }
  }

  using IDS = std::unordered_set<int>;
  static IDS ids_of(CDB_ATOM_NETLIST* netlist) {
    IDS ids;
    for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) ids.insert(static_cast<int>(atom->get_id()));
    return ids;
  }
  // Atoms without an instance name are left out, so the list can be shorter than the netlist.
  // Sorting lets two netlists that hold their atoms in different orders compare equal, and
  // duplicates stay visible because nothing is merged.
  static std::vector<std::string> names_of(CDB_ATOM_NETLIST* netlist) {
    std::vector<std::string> names;
    for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN))
      if (atom->get_instance_name()) names.push_back(atom->get_string_hpath());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The whole netlist exported, written, and read back with the family its file names;
  // what was read, exported and imported again.
  void subgraph() {
    IDS const ids = ids_of(m_project.netlist());
    json::Object const exported = SUBGRAPH::filter_and_export_subgraph(ids, ids, m_project.netlist(),
                                                                       CDB_TRAVERSE::FLATTEN);
    fs::path const path = m_project.file("subgraph.json");
    {
      // The inner scope closes the stream, which flushes the JSON to disk before the file is read
      // back below.
      std::ofstream out(path);
      json::Writer::Write(exported, out);
    }
    // Counts come from the exported JSON itself, not from the source netlist, so the import is
    // compared with what was really written. For the bundled sample the tests expect 22 nodes here
    // and 22 after reading back.
    m_run.nodes_exported = json::Array(exported["node-info"]).Size();
    m_run.edges_exported = json::Array(exported["edge-info"]).Size();
    std::unique_ptr<CDB_ATOM_NETLIST> const read(
        SUBGRAPH::read_subgraph_for_test(path.string(), SUBGRAPH::get_family_enum_from_metadata(exported)));
    m_run.nodes_imported = read->size();
    for (CDB_ATOM_NODE* atom : read->nodes(CDB_TRAVERSE::FLATTEN)) m_run.placed_imported += atom->is_placed();
    for (CDB_ATOM_NODE* atom : m_project.netlist()->nodes(CDB_TRAVERSE::FLATTEN)) m_run.placed_exported += atom->is_placed();
    m_run.edges_imported = edges_of(read.get());
    m_run.imported_names = names_of(read.get());
    // The ids are collected afresh from the netlist that was read, so this export doesn't rely on
    // import keeping the original ids.
    IDS const read_ids = ids_of(read.get());
    json::Object const again = SUBGRAPH::filter_and_export_subgraph(read_ids, read_ids, read.get(), CDB_TRAVERSE::FLATTEN);
    // Into a design of the same top entity, as the first import was.
    HDB_NAMESPACE& design = m_project.netlist()->get_namespace_checked();
    HDB_NAMESPACE copy("round trip", design.get_rooted_at()->get_short_name_view());
    // The second import runs with the copy as the current namespace. Its netlist is destroyed at
    // the end of the inner scope, before the design becomes current again and before the copy
    // itself goes away.
    hdb_set_current_namespace(&copy);
    {
      std::unique_ptr<CDB_ATOM_NETLIST> const read_again(
          SUBGRAPH::import_subgraph_for_test(again, SUBGRAPH::get_family_enum_from_metadata(exported), nullptr));
      m_run.reimported_names = names_of(read_again.get());
    }
    hdb_set_current_namespace(&design);
  }

  void parameter_lists() {
    CUT_UTIL context(m_family, nullptr);
    CUT_PARAMETER_UTIL lister(&context);
    for (CDB_ATOM_NODE* atom : m_project.netlist()->nodes(CDB_TRAVERSE::FLATTEN)) {
      // A fresh list for each atom keeps one atom's records from hiding that the next has none.
      std::vector<CUT_ATOM_PARAMETER> list;
      lister.get_parameter_list(atom, &list, false, true);
      if (list.empty()) ++m_run.atoms_without_parameters;
    }
  }

  void summaries() {
    auto* flow = new RDB_FOLDER_OBJECT("Flow");
    auto* fitter = new RDB_FOLDER_OBJECT("Fitter");
    // Both folders join the global report before they are filled, so what the summaries put in
    // them is there when the report file is written.
    rdb_get_report().add_object(flow);
    rdb_get_report().add_object(fitter);
    report().update_summaries(*flow, *fitter, CUT_SUMMARY_FIT, CUT_PROCESSING_SUCCESSFUL,
                              CUT_RPT_REPORT_MODE_ALMS_NEEDED, true);
  }

  void seu_panel() { file(CUT_RPT_SEU_PANEL::create_panel(m_project.facade(), true)); }

  void entity_tables() {
    file(CUT_RPT_UTILITY::collect_entity_utilization_table_fractional(
        m_project.netlist(), m_project.state().get_namespace(), m_family, true, CUT_RPT_REPORT_MODE_ALMS_NEEDED));
    file(report().collect_entity_utilization_table(false, true, true));
  }

  // The design as one region: the root region over the whole device.
  void partition_and_region_tables() {
    // One region description serves both tables, so they describe the same netlist under the same
    // region name.
    CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS region;
    region.m_region_name = "|";
    region.m_netlist = m_project.netlist();
    file(report().collect_partial_reconfiguration_utilization_table_fractional("Partition Statistics", {region},
                                                                                true, false,
                                                                                CUT_RPT_REPORT_MODE_ALMS_NEEDED));
    file(report().collect_region_utilization_table_fractional("Region Utilization", {region}, true, false,
                                                              CUT_RPT_REPORT_MODE_ALMS_NEEDED));
  }

  void crosstalk() {
    U2B2_PORT_MAP_INTERFACE port_map;
    CDB_RE_STITCHED_NETWORK* network = nullptr;
    KTL_HASH_LITE<unsigned, bool> crf_keys;
    KTL_HASH_LITE<unsigned, CDB_ATOM_NODE*> atoms;
    collect_pr_xtalk_data(m_project.design(), m_project.netlist(), &port_map, network, crf_keys, atoms);
    // Ownership is taken only after the collecting call, since the pointer is still null before
    // it. If it stays null, nothing is deleted.
    std::unique_ptr<CDB_RE_STITCHED_NETWORK> const owned(network);
    std::vector<CUT_RPT_PR_XTALK_PARTITION> partitions;
    EXPECT_TRUE(dump_pr_xtalk_info(m_project.file("xtalk.rpt").string(), m_project.design(), {}, partitions, atoms));
  }

  void figures() {
    CDB_ATOM_NETLIST* netlist = m_project.netlist();
    m_run.luts = CUT_RPT_ATOM_STATS(netlist, m_family).get_lut_count();
    m_run.registers = CUT_RPT_UTILITY::get_registers_used(netlist);
    // The memory queries need somewhere to put a heading; only the returned bit counts are kept.
    std::string heading;
    m_run.ram_bits = CUT_RPT_UTILITY::get_ram_bits_used(netlist, &heading);
    m_run.lutram_bits =
        CUT_RPT_UTILITY::get_lutram_bits_used(netlist, DMGR_UTILITY::get_current_device(), false, &heading);
    m_run.pins = CUT_RPT_UTILITY::get_user_pins_used(netlist);
  }

  // The report file the run leaves, as a program of the suite's kind writes it at its end.
  void report_file() {
    fs::path const path = m_project.file(m_name + ".test.rpt");
    std::string problem;
    EXPECT_TRUE(rdb_write_report_file(path.string(), &problem)) << problem;
    m_run.report = text_of(path);
    // Clearing comes after the text has been read back, and leaves the global report empty for the
    // next run in the same process.
    rdb_clear_report();
  }

 private:
  // Built on first use and then shared by the later steps. Since that first use falls inside a
  // step, an internal error raised while building it is recorded under that step's name.
  CUT_RPT_UTILITY& report() {
    if (!m_report) m_report = std::make_unique<CUT_RPT_UTILITY>(m_project.facade());
    return *m_report;
  }
  // A null table is skipped silently, so an entry that produces none shows only as a table absent
  // from the report text.
  static void file(RDB_TABLE_OBJECT* table) {
    if (table) rdb_get_report().add_object(table);
  }

  LOADED_PROJECT& m_project;
  std::string m_name;
  BACK_END_RUN& m_run;
  DEV_FAMILY_ENUM m_family;
  std::unique_ptr<CUT_RPT_UTILITY> m_report;
};

}  // namespace

// The facade's path is built from the temporary directory, so that member must be declared, and
// thus constructed, before the facade.
LOADED_PROJECT::LOADED_PROJECT(fs::path const& directory, std::string const& name,
                               std::function<void(fs::path const& copy)> const& edit)
    : m_facade((m_dir.path() / name).string(), "") {
  fs::copy(directory, m_dir.path(), fs::copy_options::recursive);
  // The edit sees the copied files before anything is loaded, so a test can alter the project
  // without touching the source directory. An empty function means no edit.
  if (edit) edit(m_dir.path());
  KHD_ROOT* root = KHD_ROOT::get();
  root->set_facade(&m_facade);
  KHD_DESIGN* design = root->get_design();
  // A failed load doesn't throw here: the outcome and the design's last error are stored, and the
  // caller has to check them before running the back end.
  m_loaded = design->get_database_utils()->load_design(KHD_DATABASE_UTILS::get_latest_snapshot(),
                                                       KHD_LOAD_TYPE_FULL, {});
  m_error = design->get_last_error();
}

// The report file step must stay last, because it writes and clears what the summary, panel and
// table steps have added. The result is returned even when steps recorded internal errors, so
// callers check that list as well as the values.
BACK_END_RUN run_back_end(LOADED_PROJECT& project, std::string const& name) {
  BACK_END_RUN run;
  STEPS steps(project, name, run);
  steps.run("equation files", [&] { steps.equation_files(); });
  steps.run("dumps", [&] { steps.dumps(); });
  steps.run("subgraph", [&] { steps.subgraph(); });
  steps.run("parameter lists", [&] { steps.parameter_lists(); });
  steps.run("stage summary", [&] { steps.summaries(); });
  steps.run("SEU panel", [&] { steps.seu_panel(); });
  steps.run("entity tables", [&] { steps.entity_tables(); });
  steps.run("partition and region tables", [&] { steps.partition_and_region_tables(); });
  steps.run("crosstalk", [&] { steps.crosstalk(); });
  steps.run("figures", [&] { steps.figures(); });
  steps.run("report file", [&] { steps.report_file(); });
  return run;
}
