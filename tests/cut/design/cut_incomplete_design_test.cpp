// A design file the reader accepts but that lacks what the later subsystems read: output
// terms without instance names, a RAM whose block type was never written, RAMs without
// slice information, pins without direction bits. Loaded through the platform's loader,
// every subsystem's entry writes what it can and posts what it could not, with no
// internal error.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cfg_test_value.h"
#include "cmp/cmp_facade.h"
#include "current_device.h"
#include "cut_atom_dumper_sys.h"
#include "cut_eqn_writer_sys.h"
#include "cut_parameter_util_sys.h"
#include "cut_post_syn_util_sys.h"
#include "cut_rpt_atom_stats_sys.h"
#include "cut_rpt_pr_xtalk_utility_sys.h"
#include "cut_rpt_seu_panel_sys.h"
#include "cut_rpt_utility_sys.h"
#include "cut_util_sys.h"
#include "dev/dev_part_manager.h"
#include "fio/fio_path.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_create_asgn_info.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option.h"
#include "hdb/hdb_section.h"
#include "internal_error_catcher.h"
#include "khd/khd_db_entries.h"
#include "khd/khd_design.h"
#include "khd/khd_root.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "u2b2/u2b2_port_map_interface.h"

namespace {

namespace fs = std::filesystem;

fs::path const FIXTURE = fs::path(KORVANE_TEST_DATA) / "projects/incomplete";
char const* const PART = "DUS-D4-F484-C6";

// A change to the fixture's design file: its text `from`, found once, becomes `to` (no
// change for an empty `from`).
struct DESIGN_EDIT {
  std::string from;
  std::string to;
};

// The fixture project copied to a directory of its own (its design file changed by the
// edit, when one is given) and loaded through the platform's loader, with the library's
// context set: the facade's namespace, part and family, and the current namespace.
// What a run posted, and the internal error that ended it ("" for none).
struct RUN {
  std::string posted;
  std::string internal_error;
};

template <class STATEMENT>
RUN run(STATEMENT statement) {
  RUN result;
  result.posted = stdout_of([&] { result.internal_error = INTERNAL_ERROR_TEXT(statement()); });
  return result;
}

// A run of the equation writer of one stage, and the text file it left.
struct EQUATIONS {
  RUN run;
  std::string text;
};

class IncompleteDesign : public testing::Test {
 protected:
  explicit IncompleteDesign(DESIGN_EDIT const& edit = {}) {
    fs::copy(FIXTURE, m_dir.path(), fs::copy_options::recursive);
    if (!edit.from.empty()) apply(edit);
    m_facade.set_family(DEV_FAMILY_DUSKAVEL);
    m_facade.set_part(DEV_PART_MANAGER::get_part_enum_by_string(PART));
    KHD_ROOT* root = KHD_ROOT::get();
    EXPECT_TRUE(root->set_facade(&m_facade));
    KHD_DESIGN* design = root->get_design();
    m_loaded = design->get_database_utils()->load_design(KHD_DATABASE_UTILS::get_latest_snapshot(),
                                                         KHD_LOAD_TYPE_FULL, {});
    EXPECT_TRUE(m_loaded) << design->get_last_error();
    if (!m_loaded) return;
    HDB_NAMESPACE* name_space = design->get_top_partition()->get_current_state()->get_namespace();
    m_facade.set_revision_namespace(name_space, false);
    hdb_set_current_namespace(name_space);
  }
  ~IncompleteDesign() override {
    rdb_clear_report();
    hdb_set_current_namespace(nullptr);
    KHD_ROOT::get()->reset();
  }

  void SetUp() override { ASSERT_TRUE(m_loaded); }

  CMP_FACADE* facade() { return &m_facade; }
  KHD_DESIGN& design() const { return *KHD_ROOT::get()->get_design(); }
  CDB_ATOM_NETLIST* netlist() const {
    return design().get_top_partition()->get_current_state()->get_atom_netlist();
  }
  CDB_CHIP_DB_ENTRY* chip() { return CDB_CMP_ENTRY::get_db_entries(m_facade.get_design_namespace())->get_chip_db_entry(); }
  std::vector<CDB_ATOM_NODE*> atoms() const {
    std::vector<CDB_ATOM_NODE*> all;
    for (CDB_ATOM_NODE* atom : netlist()->nodes(CDB_TRAVERSE::FLATTEN)) all.push_back(atom);
    return all;
  }
  CDB_ATOM_NODE* atom_named(std::string const& path) const {
    for (CDB_ATOM_NODE* atom : atoms())
      if (atom->get_string_hpath() == path) return atom;
    ADD_FAILURE() << "no atom " << path;
    return nullptr;
  }
  std::string file(std::string const& name) const { return m_dir.file(name); }
  std::string read(std::string const& name) const { return m_dir.read(name); }
  // The fitter's stage and flow summaries, written into a cleared report.
  RUN update_summaries() {
    rdb_clear_report();
    m_flow = new RDB_FOLDER_OBJECT("Flow");
    m_fitter = new RDB_FOLDER_OBJECT("Fitter");
    rdb_get_report().add_object(m_flow);
    rdb_get_report().add_object(m_fitter);
    CUT_RPT_UTILITY report(facade());
    return run([&] {
      report.update_summaries(*m_flow, *m_fitter, CUT_SUMMARY_FIT, CUT_PROCESSING_SUCCESSFUL,
                              CUT_RPT_REPORT_MODE_ALMS_NEEDED, true);
    });
  }
  RDB_SUMMARY_TABLE_OBJECT* fitter_summary() const { return rdb_find_summary_by_name("Fitter Summary", *m_fitter); }
  // The classic entity table, and what its making posted.
  RUN entity_table(std::unique_ptr<RDB_TABLE_OBJECT>& table) {
    CUT_RPT_UTILITY report(facade());
    return run([&] { table.reset(report.collect_entity_utilization_table(false, true, true)); });
  }
  // The equation files of a stage, with "cut_generate_equation_files" on.
  EQUATIONS write_equations(bool fit) {
    CFG_TEST_VALUE const generate("cut_generate_equation_files", "on");
    RUN const r = run([&] { cut_write_equation_files(facade(), fit); });
    return {r, read(fit ? "sample.fit.eqn" : "sample.map.eqn")};
  }

 private:
  RDB_FOLDER_OBJECT* m_flow = nullptr;
  RDB_FOLDER_OBJECT* m_fitter = nullptr;

  void apply(DESIGN_EDIT const& edit) {
    std::string const design_file = "db/sample.final.kdb";
    std::string text = read(design_file);
    std::size_t const at = text.find(edit.from);
    ASSERT_NE(at, std::string::npos) << edit.from;
    ASSERT_EQ(text.find(edit.from, at + 1), std::string::npos) << edit.from;
    m_dir.write(design_file, text.replace(at, edit.from.size(), edit.to));
  }

  TEMP_DIR m_dir;
  CMP_FACADE m_facade{m_dir.file("sample"), ""};
  bool m_loaded = false;
};

bool contains(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

// The sample's output terms have no instance names: each is written under its very short
// name, in both files and both stages.
TEST_F(IncompleteDesign, EquationFilesOfBothStagesNameUnnamedTermsByTheirShortNames) {
  CFG_TEST_VALUE const generate("cut_generate_equation_files", "on");
  CFG_TEST_VALUE const html("generate_html_equation_files", "on");
  for (char const* stage : {"map", "fit"}) {
    SCOPED_TRACE(stage);
    RUN const r = run([&] { cut_write_equation_files(facade(), std::string(stage) == "fit"); });
    EXPECT_EQ(r.internal_error, "");
    std::string const text = read(std::string("sample.") + stage + ".eqn");
    std::string const markup = read(std::string("sample.") + stage + ".eqn.htm");
    for (std::string const term : {"cnt[0]~comb", "cnt[3]", "mlab", "mlab~DB_PORT_B_DATA_OUT[3]"}) {
      EXPECT_TRUE(contains(text, "\n--" + term + " is " + term)) << term << "\n" << text;
      EXPECT_TRUE(contains(markup, "<A NAME=\"" + term + "\">" + term + "</A> = ")) << term;
    }
  }
}

TEST_F(IncompleteDesign, TheTextDumpWritesEveryAtomAndTheStoreWritesItsFile) {
  RUN const store = run([&] { CUT_ATOM_DUMPER(chip()).dump_current_atom_netlist(FIO_PATH(file("store.dump")), true, true); });
  EXPECT_EQ(store.internal_error, "");
  EXPECT_FALSE(read("store.dump").empty());

  CFG_TEST_VALUE const text_dump("dump_text_netlist_of_store_families", "on");
  RUN const text = run([&] { CUT_ATOM_DUMPER(chip()).dump_current_atom_netlist(FIO_PATH(file("text.dump")), true, true); });
  EXPECT_EQ(text.internal_error, "");
  std::string const dump = read("text.dump");
  EXPECT_EQ(occurrences(dump, "- ATOM ---"), 22) << dump;
  EXPECT_TRUE(contains(dump, "\tATOM_NAME: buffer|ram_block ")) << dump;
}

TEST_F(IncompleteDesign, EveryAtomListsItsParametersAndTheUnwrittenBlockTypeIsAuto) {
  CUT_UTIL context{DEV_FAMILY_DUSKAVEL, nullptr};
  CUT_PARAMETER_UTIL lister(&context);
  for (CDB_ATOM_NODE* atom : atoms()) {
    std::vector<CUT_ATOM_PARAMETER> records;
    RUN const r = run([&] { lister.get_parameter_list(atom, &records, false, false); });
    EXPECT_EQ(r.internal_error, "") << atom->get_string_hpath();
  }
  std::vector<CUT_ATOM_PARAMETER> records;
  lister.get_parameter_list(atom_named("buffer|ram_block"), &records, false, false);
  std::vector<std::string> block_types;
  for (CUT_ATOM_PARAMETER const& record : records)
    if (record.get_name() == "block_kind") block_types.push_back(record.get_string_value());
  EXPECT_EQ(block_types, std::vector<std::string>{"auto"});
}

// Every located atom moved to a site of a catalogued element of the part's die, at its
// own index (the sample's elements 1 to 4 are no catalogued elements): each is written
// at its site's text, none unplaced.
TEST_F(IncompleteDesign, LocatedAtomsAreWrittenAtTheirSites) {
  for (CDB_ATOM_NODE* atom : atoms()) {
    DEV_ELEMENT_ENUM const element = atom->is_lutram() ? DEV_ELEMENT_LCELL
                                     : atom->is_ram()  ? DEV_ELEMENT_MEDIUM_EAB
                                     : atom->is_ff()   ? DEV_ELEMENT_FF
                                     : atom->get_location_element() == 4 ? DEV_ELEMENT_IO_PAD
                                                                         : DEV_ELEMENT_LCELL;
    atom->set_location(element, atom->get_location_index());
  }
  CFG_TEST_VALUE const generate("cut_generate_equation_files", "on");
  RUN const r = run([&] { cut_write_equation_files(facade(), true); });
  EXPECT_EQ(r.internal_error, "");
  std::string const text = read("sample.fit.eqn");
  EXPECT_FALSE(contains(text, " and unplaced")) << text;
  for (char const* line : {"--cnt[0]~comb is cnt[0]~comb at LCELL_X1_Y0_N0\n", "--cnt[3] is cnt[3] at FF_X1_Y0_N1\n",
                           "--dout[2]~output is dout[2]~output at IO_PAD_X0_Y1_N0\n"})
    EXPECT_TRUE(contains(text, line)) << line << "\n" << text;
}

TEST_F(IncompleteDesign, TheResourceReportsChargeRamsWithoutSlicesAndSayWhatTheyCouldNot) {
  CURRENT_DEVICE const device(PART);
  CUT_RPT_UTILITY report(facade());
  RUN const summaries = update_summaries();
  EXPECT_EQ(summaries.internal_error, "");
  EXPECT_NE(fitter_summary(), nullptr);

  std::unique_ptr<RDB_TABLE_OBJECT> fractional, classic, regions, partitions;
  RUN const tables = run([&] {
    fractional.reset(CUT_RPT_UTILITY::collect_entity_utilization_table_fractional(
        netlist(), facade()->get_design_namespace(), DEV_FAMILY_DUSKAVEL, true, CUT_RPT_REPORT_MODE_ALMS_NEEDED));
    classic.reset(report.collect_entity_utilization_table(false, true, true));
    CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS whole;
    whole.m_region_name = "|";
    whole.m_netlist = netlist();
    regions.reset(report.collect_region_utilization_table_fractional("Regions", {whole}, true, false,
                                                                     CUT_RPT_REPORT_MODE_ALMS_NEEDED));
    partitions.reset(report.collect_partial_reconfiguration_utilization_table_fractional(
        "Partitions", {whole}, true, false, CUT_RPT_REPORT_MODE_ALMS_NEEDED));
  });
  EXPECT_EQ(tables.internal_error, "");
  EXPECT_NE(fractional, nullptr);
  EXPECT_NE(classic, nullptr);
  EXPECT_NE(regions, nullptr);
  EXPECT_NE(partitions, nullptr);
  std::string const posted = summaries.posted + tables.posted;
  for (char const* ram : {"rom|mlab", "buffer|ram_block"})
    EXPECT_TRUE(contains(posted, std::string("RAM \"") + ram + "\" has no slice information")) << ram << "\n" << posted;
  rdb_clear_report();
}

TEST_F(IncompleteDesign, TheSeuPanelCountsTheDesign) {
  CURRENT_DEVICE const device(PART);
  chip()->set_device_name(PART);
  HDB_SECTION* section = facade()->get_design_namespace()->get_top_section()->add_section(HDB_SECTION_TYPE_SEU, "");
  ASSERT_NE(HDB_SECTION::create_assignment(section, {HDB_SECTION_TYPE_SEU, ACF_VARIABLE_SEU_REPORT, "ON", ""}),
            nullptr);
  std::unique_ptr<RDB_TABLE_OBJECT> panel, inputs;
  RUN const r = run([&] {
    panel.reset(CUT_RPT_SEU_PANEL::create_panel(facade(), true));
    inputs.reset(CUT_RPT_SEU_PANEL::create_panel_seu_input(facade(), true));
  });
  EXPECT_EQ(r.internal_error, "");
  EXPECT_NE(panel, nullptr);
  EXPECT_NE(inputs, nullptr);
}

// The pads carry no direction bits: each counts by its terms, input pads having only
// output terms and output pads only input terms.
TEST_F(IncompleteDesign, TheResultsReportCountsPinsByTheirTerms) {
  RUN const r = run([&] { cut_report_results(netlist(), DEV_FAMILY_DUSKAVEL, true); });
  EXPECT_EQ(r.internal_error, "");
  for (char const* line : {"Implemented 12 device resources", "Implemented 2 input pins", "Implemented 4 output pins",
                           "Implemented 4 logic cells", "Implemented 2 RAM segments"})
    EXPECT_TRUE(contains(r.posted, line)) << line << "\n" << r.posted;
  EXPECT_FALSE(contains(r.posted, "bidirectional pins")) << r.posted;
}

TEST_F(IncompleteDesign, TheCrosstalkInputsAndReport) {
  CURRENT_DEVICE const device(PART);
  U2B2_PORT_MAP_INTERFACE port_map;
  CDB_RE_STITCHED_NETWORK* network = nullptr;
  KTL_HASH_LITE<unsigned, bool> keys;
  KTL_HASH_LITE<unsigned, CDB_ATOM_NODE*> by_id;
  RUN const collected = run([&] { collect_pr_xtalk_data(design(), netlist(), &port_map, network, keys, by_id); });
  std::unique_ptr<CDB_RE_STITCHED_NETWORK> const owned(network);
  EXPECT_EQ(collected.internal_error, "");
  EXPECT_EQ(by_id.size(), 22u);
  std::vector<CUT_RPT_PR_XTALK_PARTITION> none;
  bool written = false;
  RUN const reported = run([&] { written = dump_pr_xtalk_info(file("xtalk.rpt"), design(), {}, none, by_id); });
  EXPECT_EQ(reported.internal_error, "");
  EXPECT_TRUE(written);
}

TEST_F(IncompleteDesign, TheAtomStatisticsCountTheLogic) {
  std::unique_ptr<CUT_RPT_ATOM_STATS> stats;
  RUN const r = run([&] { stats = std::make_unique<CUT_RPT_ATOM_STATS>(netlist(), DEV_FAMILY_DUSKAVEL); });
  ASSERT_EQ(r.internal_error, "");
  EXPECT_EQ(stats->get_lut_count(), 4);
  EXPECT_EQ(stats->get_lutram_count(), 1);
}

// An input pad that drives no input buffer (nor anything else) is no internal error: it
// counts as an input pin that drives no logic.
DESIGN_EDIT const PAD_WITHOUT_INPUT_BUFFER{R"(["DB_OPORT_PAD_DATAOUT", 0, {"fanout": [[4, "DB_IPORT_IBUF_DATAIN", 0]]}])",
                                           R"(["DB_OPORT_PAD_DATAOUT", 0])"};

class PadWithoutInputBuffer : public IncompleteDesign {
 protected:
  PadWithoutInputBuffer() : IncompleteDesign(PAD_WITHOUT_INPUT_BUFFER) {}
};

TEST_F(PadWithoutInputBuffer, TheResultsReportWarnsThatItDrivesNoLogic) {
  RUN const r = run([&] { cut_report_results(netlist(), DEV_FAMILY_DUSKAVEL, true); });
  EXPECT_EQ(r.internal_error, "");
  EXPECT_TRUE(contains(r.posted, "Implemented 2 input pins")) << r.posted;
  EXPECT_TRUE(contains(r.posted, "Design contains 1 input pin(s) that do not drive logic")) << r.posted;
  EXPECT_TRUE(contains(r.posted, "No output dependent on input pin \"en\"")) << r.posted;
  EXPECT_FALSE(contains(r.posted, "input pin \"clk\"")) << r.posted;
}

// A LUT's select input that nothing drives is written under its unconnected text.
DESIGN_EDIT const UNDRIVEN_SELECT{R"([11, "DB_DATA_E", 0], )", ""};

class UndrivenSelect : public IncompleteDesign {
 protected:
  UndrivenSelect() : IncompleteDesign(UNDRIVEN_SELECT) {}
};

TEST_F(UndrivenSelect, EquationFilesOfBothStagesWriteItUnderItsUnconnectedText) {
  for (bool const fit : {false, true}) {
    SCOPED_TRACE(fit);
    auto const [r, text] = write_equations(fit);
    EXPECT_EQ(r.internal_error, "");
    std::size_t const cell = text.find("\n--cnt[3]~comb is cnt[3]~comb");
    ASSERT_NE(cell, std::string::npos) << text;
    EXPECT_NE(text.find("UNCONNECTED_DATAE", cell), std::string::npos) << text;
  }
}

// An atom without an instance name: the resource tables charge it to the top entity and
// say so, a RAM's bits without slice information or a name going with it; a LUT-RAM
// lists an empty logical name, and says so.
class UnnamedAtom : public IncompleteDesign, public testing::WithParamInterface<char const*> {
 protected:
  UnnamedAtom() : IncompleteDesign({std::string("\"name\": \"") + GetParam() + "\", ", ""}) {}
};

TEST_P(UnnamedAtom, TheResourceTablesChargeItToTheTopEntity) {
  CURRENT_DEVICE const device(PART);
  CDB_ATOM_NODE const* unnamed = nullptr;
  for (CDB_ATOM_NODE const* atom : atoms())
    if (!atom->get_instance_name()) unnamed = atom;
  ASSERT_NE(unnamed, nullptr);
  std::string const label = "\"atom" + std::to_string(unnamed->get_id()) + "\"";
  CUT_RPT_UTILITY report(facade());
  CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS whole;
  whole.m_region_name = "|";
  whole.m_netlist = netlist();
  std::vector<std::pair<char const*, std::function<RDB_TABLE_OBJECT*()>>> const tables = {
      {"fractional",
       [&] {
         return CUT_RPT_UTILITY::collect_entity_utilization_table_fractional(
             netlist(), facade()->get_design_namespace(), DEV_FAMILY_DUSKAVEL, true, CUT_RPT_REPORT_MODE_ALMS_NEEDED);
       }},
      {"regions",
       [&] {
         return report.collect_region_utilization_table_fractional("Regions", {whole}, true, false,
                                                                   CUT_RPT_REPORT_MODE_ALMS_NEEDED);
       }},
      {"partitions", [&] {
         return report.collect_partial_reconfiguration_utilization_table_fractional("Partitions", {whole}, true, false,
                                                                                    CUT_RPT_REPORT_MODE_ALMS_NEEDED);
       }}};
  for (auto const& [name, collect] : tables) {
    SCOPED_TRACE(name);
    std::unique_ptr<RDB_TABLE_OBJECT> table;
    RUN const r = run([&] { table.reset(collect()); });
    EXPECT_EQ(r.internal_error, "");
    EXPECT_NE(table, nullptr);
    EXPECT_TRUE(contains(r.posted, "Atom " + label + " has no instance name")) << r.posted;
    if (unnamed->is_lutram()) {
      EXPECT_TRUE(contains(r.posted, "RAM " + label + " has no slice information")) << r.posted;
    }
  }
  std::unique_ptr<RDB_TABLE_OBJECT> classic;
  RUN const r = run([&] { classic.reset(report.collect_entity_utilization_table(false, true, true)); });
  EXPECT_EQ(r.internal_error, "");
  EXPECT_NE(classic, nullptr);
}

TEST_P(UnnamedAtom, EveryAtomListsItsParametersAndIsDumped) {
  CDB_ATOM_NODE const* unnamed = nullptr;
  CUT_UTIL context{DEV_FAMILY_DUSKAVEL, nullptr};
  CUT_PARAMETER_UTIL lister(&context);
  std::string posted;
  for (CDB_ATOM_NODE* atom : atoms()) {
    if (!atom->get_instance_name()) unnamed = atom;
    std::vector<CUT_ATOM_PARAMETER> records;
    RUN const r = run([&] { lister.get_parameter_list(atom, &records, false, false); });
    EXPECT_EQ(r.internal_error, "") << atom->get_id();
    posted += r.posted;
  }
  ASSERT_NE(unnamed, nullptr);
  std::string const warning = "LUT-RAM \"atom" + std::to_string(unnamed->get_id()) + "\" has no instance name";
  EXPECT_EQ(contains(posted, warning), unnamed->is_lutram()) << posted;

  CFG_TEST_VALUE const text_dump("dump_text_netlist_of_store_families", "on");
  RUN const dumped = run([&] { CUT_ATOM_DUMPER(chip()).dump_current_atom_netlist(FIO_PATH(file("text.dump")), true, true); });
  EXPECT_EQ(dumped.internal_error, "");
  EXPECT_EQ(occurrences(read("text.dump"), "- ATOM ---"), 22);
}

INSTANTIATE_TEST_SUITE_P(Atoms, UnnamedAtom, testing::Values("rom|mlab", "cnt[0]"));

// A block RAM whose flags name no operation mode, or a two-port mode without a
// feed-through mode, lists what it can and says what it could not.
struct RAM_FLAGS_CASE {
  char const* flags;  // the block RAM's, in place of its own; "" for none
  char const* warning;
};

class RamFlags : public IncompleteDesign, public testing::WithParamInterface<RAM_FLAGS_CASE> {
 protected:
  RamFlags()
      : IncompleteDesign({R"("ram_flags": "93'h000000000000000000000010", )",
                          *GetParam().flags ? std::string(R"("ram_flags": ")") + GetParam().flags + "\", " : ""}) {}
};

TEST_P(RamFlags, TheParameterListAndTheTextDumpSayWhatTheFlagsLack) {
  std::string const warning = std::string("RAM \"buffer|ram_block\" has no ") + GetParam().warning;
  CUT_UTIL context{DEV_FAMILY_DUSKAVEL, nullptr};
  CUT_PARAMETER_UTIL lister(&context);
  std::vector<CUT_ATOM_PARAMETER> records;
  RUN const listed = run([&] { lister.get_parameter_list(atom_named("buffer|ram_block"), &records, false, false); });
  EXPECT_EQ(listed.internal_error, "");
  EXPECT_TRUE(contains(listed.posted, warning)) << listed.posted;
  EXPECT_FALSE(records.empty());

  CFG_TEST_VALUE const text_dump("dump_text_netlist_of_store_families", "on");
  RUN const dumped = run([&] { CUT_ATOM_DUMPER(chip()).dump_current_atom_netlist(FIO_PATH(file("text.dump")), true, true); });
  EXPECT_EQ(dumped.internal_error, "");
  EXPECT_EQ(occurrences(read("text.dump"), "- ATOM ---"), 22);
}

INSTANTIATE_TEST_SUITE_P(Blocks, RamFlags,
                         testing::Values(RAM_FLAGS_CASE{"", "operation mode"},
                                         RAM_FLAGS_CASE{"93'h000000000000000000000008", "mixed-port feed-through mode"}));

}  // namespace

// A LUT-RAM with every flag set, a registered read address among them, which the
// family's LUT-RAMs do not have: its equations are written as the flags say, with a
// warning naming it.
DESIGN_EDIT const LUTRAM_OF_EVERY_FLAG{R"("ram_flags": "93'h000000000000000000000200")",
                                       R"("ram_flags": "93'h1fffffffffffffffffffffff")"};

class LutramOfEveryFlag : public IncompleteDesign {
 protected:
  LutramOfEveryFlag() : IncompleteDesign(LUTRAM_OF_EVERY_FLAG) {}
};

TEST_F(LutramOfEveryFlag, EquationFilesOfBothStagesAreWrittenWithAWarning) {
  for (bool const fit : {false, true}) {
    SCOPED_TRACE(fit);
    auto const [r, text] = write_equations(fit);
    EXPECT_EQ(r.internal_error, "");
    EXPECT_TRUE(contains(r.posted, "LUT-RAM \"rom|mlab\" has a registered read address")) << r.posted;
    EXPECT_TRUE(contains(text, "_portbaddr_reg"));
  }
}

// A block RAM of a small or large block, which the family has none of: its parameters
// are listed without a block type, with a warning naming it.
class RamOfNoBlock : public IncompleteDesign, public testing::WithParamInterface<char const*> {
 protected:
  RamOfNoBlock()
      : IncompleteDesign({R"("data_width": 4})", std::string(R"("data_width": 4, "ram_block_type": )") + GetParam() + "}"}) {}
};

TEST_P(RamOfNoBlock, TheParameterListSaysItHasNoBlockType) {
  CUT_UTIL context{DEV_FAMILY_DUSKAVEL, nullptr};
  CUT_PARAMETER_UTIL lister(&context);
  std::vector<CUT_ATOM_PARAMETER> records;
  RUN const r = run([&] { lister.get_parameter_list(atom_named("buffer|ram_block"), &records, false, false); });
  EXPECT_EQ(r.internal_error, "");
  EXPECT_TRUE(contains(r.posted, "RAM \"buffer|ram_block\" has a block type its family has no blocks of")) << r.posted;
  for (CUT_ATOM_PARAMETER const& record : records) EXPECT_NE(record.get_name(), "block_kind");
  EXPECT_GT(records.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Blocks, RamOfNoBlock, testing::Values("0", "2"));  // small, large

// A LUT-RAM without a name (nor slices): the classic table charges its bits to the top
// entity, as the fractional table does and its warning says, not leaving them out.
class UnnamedLutram : public IncompleteDesign {
 protected:
  UnnamedLutram() : IncompleteDesign({R"("name": "rom|mlab", )", ""}) {}
};

TEST_F(UnnamedLutram, TheClassicTableChargesItsBitsToTheTopEntity) {
  CURRENT_DEVICE const device(PART);
  CUT_RPT_UTILITY report(facade());
  std::unique_ptr<RDB_TABLE_OBJECT> classic;
  RUN const r = run([&] { classic.reset(report.collect_entity_utilization_table(false, true, true)); });
  ASSERT_EQ(r.internal_error, "");
  ASSERT_NE(classic, nullptr);
  auto const texts = classic->get_texts();
  std::size_t bits = texts.front().size(), path = bits;
  for (std::size_t c = 0; c < texts.front().size(); ++c) {
    if (texts.front()[c] == "Block Memory Bits") bits = c;
    if (texts.front()[c] == RDB_FULL_HIERARCHY_NAME) path = c;
  }
  ASSERT_LT(bits, texts.front().size());
  ASSERT_LT(path, texts.front().size());
  std::vector<std::string> rows;
  for (auto const& row : texts) rows.push_back(row[path] + " " + row[bits]);
  // The LUT-RAM's bits at the top entity itself, where a named one's go to its entity "rom";
  // the RAM's 64 in its entity, and the root's row their sum.
  EXPECT_EQ(rows, (std::vector<std::string>{RDB_FULL_HIERARCHY_NAME + std::string(" Block Memory Bits"), "| 68",
                                            "buffer 64"}));
  EXPECT_TRUE(contains(r.posted, "has no slice information: its memory bits are charged to the RAM itself")) << r.posted;
}

// A pad re-typed as a LUT or a register keeps its pad output, a port its new primitive
// does not have (the catalogue's port maps do not bound an atom's terms, so the loader
// takes it): the equation files write it as not supported, with a warning naming it.
class RetypedPad : public IncompleteDesign, public testing::WithParamInterface<char const*> {
 protected:
  RetypedPad()
      : IncompleteDesign({R"("atom": 1, "type": "duskavel_io_pad")", std::string(R"("atom": 1, "type": ")") + GetParam() + "\""}) {}
};

TEST_P(RetypedPad, EquationFilesOfBothStagesWriteItsPadOutputAsNotSupported) {
  for (bool const fit : {false, true}) {
    SCOPED_TRACE(fit);
    auto const [r, text] = write_equations(fit);
    EXPECT_EQ(r.internal_error, "");
    EXPECT_TRUE(contains(r.posted, "Atom \"clk\" has an output of port type DB_OPORT_PAD_DATAOUT")) << r.posted;
    EXPECT_TRUE(contains(text, "EQUATION NOT SUPPORTED"));
  }
}

INSTANTIATE_TEST_SUITE_P(Primitives, RetypedPad, testing::Values("duskavel_lcell_comb", "duskavel_ff"));

namespace {

// A chip record without a part, with the generic part, or without families: the
// summaries are written without the rows that need them, and say so.
struct CHIP_RECORD_CASE {
  char const* name;
  DESIGN_EDIT edit;
  char const* warning;
};
void PrintTo(CHIP_RECORD_CASE const& c, std::ostream* out) { *out << c.name; }

class ChipRecord : public IncompleteDesign, public testing::WithParamInterface<CHIP_RECORD_CASE> {
 protected:
  ChipRecord() : IncompleteDesign(GetParam().edit) {}
};

TEST_P(ChipRecord, TheSummariesAreWrittenWithoutWhatItLacks) {
  CURRENT_DEVICE const device(PART);
  RUN const r = update_summaries();
  EXPECT_EQ(r.internal_error, "");
  ASSERT_NE(fitter_summary(), nullptr);
  EXPECT_TRUE(contains(r.posted, GetParam().warning)) << r.posted;
  EXPECT_TRUE(contains(r.posted, "\"Fitter Summary\" summary")) << r.posted;
  EXPECT_TRUE(contains(r.posted, "\"Flow Summary\" summary")) << r.posted;
}

INSTANTIATE_TEST_SUITE_P(
    Records, ChipRecord,
    testing::Values(
        CHIP_RECORD_CASE{"NoPart", {R"("part": "DUS-D4-F484-C6", )", ""}, "Warning (25136)"},
        CHIP_RECORD_CASE{"GenericPart", {R"("part": "DUS-D4-F484-C6")", R"("part": "GENERIC")"}, "Warning (25136)"},
        CHIP_RECORD_CASE{
            "NoFamilies", {R"(, "user_family": "Duskavel", "base_family": "Duskavel")", ""}, "Warning (25137)"}),
    [](testing::TestParamInfo<CHIP_RECORD_CASE> const& info) { return std::string(info.param.name); });

// A DSP block whose parameters name no operation mode: the summaries' recoverable-block
// count and the entity table take it as wholly used, and say so.
class DspWithoutMode : public IncompleteDesign {
 protected:
  DspWithoutMode()
      : IncompleteDesign(
            {R"("type": "duskavel_io_ibuf", "name": "en~input")", R"("type": "duskavel_mac", "name": "en~input")"}) {}
};

TEST_F(DspWithoutMode, TheSummariesAndTheEntityTableCountItAsWhollyUsed) {
  CURRENT_DEVICE const device(PART);
  char const* const warning = "DSP block \"en~input\" has no operation mode";
  RUN const summaries = update_summaries();
  EXPECT_EQ(summaries.internal_error, "");
  EXPECT_TRUE(contains(summaries.posted, warning)) << summaries.posted;
  std::unique_ptr<RDB_TABLE_OBJECT> classic;
  RUN const table = entity_table(classic);
  EXPECT_EQ(table.internal_error, "");
  EXPECT_NE(classic, nullptr);
  EXPECT_TRUE(contains(table.posted, warning)) << table.posted;
}

}  // namespace
