// The library's back end on designs as a compiler leaves them: the bundled sample and a
// generated back-end design, each loaded through the public loader with nothing set by
// hand, then every main entry run on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "../eqn/eqn_fixture.h"
#include "back_end_run.h"
#include "cut_eqn_util_sys.h"
#include "cut_parameter_util_sys.h"
#include "dsym/dsym.h"
#include "cut_util_sys.h"
#include "equation_file_checks.h"
#include "khd/khd_back_end_design.h"
#include "khd/khd_design_file.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

CDB_ATOM_NODE* atom_named(CDB_ATOM_NETLIST& netlist, std::string const& name) {
  for (CDB_ATOM_NODE* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN))
    if (atom->get_string_hpath() == name) return atom;
  ADD_FAILURE() << "no atom " << name;
  return nullptr;
}

CDB_ATOM_NODE* first_of_type(CDB_ATOM_NETLIST& netlist, CDB_ATOM_TYPE type) {
  for (CDB_ATOM_NODE* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN))
    if (atom->get_atom_type() == type) return atom;
  ADD_FAILURE() << "no atom of type " << type;
  return nullptr;
}

// The atom's parameter list: each record's value as text, by the record's name.
std::map<std::string, std::string> listed(CDB_ATOM_NODE* atom) {
  CUT_UTIL context(DEV_FAMILY_DUSKAVEL, nullptr);
  CUT_PARAMETER_UTIL lister(&context);
  std::vector<CUT_ATOM_PARAMETER> list;
  lister.get_parameter_list(atom, &list, false, true);
  std::map<std::string, std::string> values;
  for (CUT_ATOM_PARAMETER const& p : list)
    values.emplace(p.get_name(), p.get_type() == CUT_ATOM_PARAMETER::INTEGER ? std::to_string(p.get_int_value())
                                                                            : p.get_string_value());
  return values;
}

// The MEMORY sub-equation of an equation, searched through its sub-equations.
CDB_EQN_INFO const* memory_of(CDB_EQN_INFO const& eq) {
  if (!eq.empty() && eq.begin()->get_string() == "MEMORY(") return &eq;
  for (CDB_EQN_CELL const& cell : eq)
    if (CDB_EQN_INFO const* sub = eqn_fixture::sub_of(cell))
      if (CDB_EQN_INFO const* found = memory_of(*sub)) return found;
  return nullptr;
}

// The input buses of the MEMORY equation of a RAM's first port A data output: each
// bus's name after its base name and the count of the signals it reads.
std::map<std::string, int> memory_bus_sources(CDB_ATOM_NODE* ram) {
  CDB_EQN_INFO eq;
  CUT_EQN_UTIL::fill_in_eqn(ram->get_output_term_by_type(DB_PORT_A_DATA_OUT, 0), &eq,
                            dsym_get_max_enum<DB_INPUT_PORT_TYPE>(), -1, true);
  std::map<std::string, int> buses;
  CDB_EQN_INFO const* memory = memory_of(eq);
  if (!memory) return buses;
  for (CDB_EQN_CELL const& cell : *memory) {
    CDB_EQN_INFO const* bus = eqn_fixture::sub_of(cell);
    std::string const& name = cell.get_collapsed_name();
    if (!bus || name.find("_PORT_") == std::string::npos) continue;
    int& sources = buses[name.substr(name.rfind("_PORT_"))];
    for (CDB_EQN_CELL const& operand : *bus) sources += operand.get_mode() == CDB_EQN_CELL::OTERM;
  }
  return buses;
}

class SampleBackEnd : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_project = new LOADED_PROJECT(fs::path(KORVANE_SOURCE_DIR) / "examples/sample", "sample");
    ASSERT_TRUE(s_project->loaded()) << s_project->load_error();
    s_run = new BACK_END_RUN(run_back_end(*s_project, "sample"));
  }
  static void TearDownTestSuite() {
    delete s_run;
    delete s_project;
  }
  static BACK_END_RUN const& run() { return *s_run; }

  static LOADED_PROJECT* s_project;
  static BACK_END_RUN* s_run;
};

LOADED_PROJECT* SampleBackEnd::s_project = nullptr;
BACK_END_RUN* SampleBackEnd::s_run = nullptr;

TEST_F(SampleBackEnd, TheLoadLeavesTheFacadeAsACompiledDesignOpen) {
  CMP_FACADE const& facade = *s_project->facade();
  EXPECT_EQ(facade.get_revision_namespace(), s_project->state().get_namespace());
  EXPECT_EQ(facade.get_family(), DEV_FAMILY_DUSKAVEL);
  EXPECT_EQ(facade.get_part(), DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6"));
  EXPECT_EQ(hdb_get_current_namespace(), s_project->state().get_namespace());
}

TEST_F(SampleBackEnd, NoEntryRaisesAnInternalError) {
  EXPECT_EQ(run().internal_errors, std::vector<std::string>{});
}

TEST_F(SampleBackEnd, TheFiguresAreTheSamplesOwn) {
  EXPECT_EQ(run().luts, 4);
  EXPECT_EQ(run().registers, 4);
  EXPECT_EQ(run().ram_bits, 16 * 4);
  EXPECT_EQ(run().lutram_bits, 32 * 4);
  EXPECT_EQ(run().pins, 6);
}

// Every output term has an equation, and the fitter's file places every atom.
TEST_F(SampleBackEnd, TheEquationFilesHoldEveryTermPlaced) {
  for (char const* term : {"cnt[0]", "cnt[3]~comb", "data[2]", "dout[1]~output", "en~input"})
    EXPECT_NE(run().equations_map.find(std::string("--") + term + " is "), std::string::npos) << term;
  EXPECT_EQ(occurrences(run().equations_fit, "unplaced"), 0) << run().equations_fit;
  EXPECT_NE(run().equations_fit_html.find("<A NAME="), std::string::npos);
}

// No name of either equation file stands for two signals, and the text dump places each
// atom at the site the fit equation file names for it.
TEST_F(SampleBackEnd, OneNameASignalAndOneLocationAnAtom) {
  EXPECT_EQ(names_of_several_signals(run().equations_map), std::vector<std::string>{});
  EXPECT_EQ(names_of_several_signals(run().equations_fit), std::vector<std::string>{});
  std::size_t compared = 0;
  EXPECT_EQ(atoms_placed_apart(run().equations_fit, run().text_dump, *s_project->netlist(), compared),
            std::vector<std::string>{});
  EXPECT_EQ(compared, 17u);
  EXPECT_NE(run().text_dump.find("\tATOM LOCATION: LCELL_X1_Y0_N0\n"), std::string::npos) << run().text_dump;
}

// The whole design's files are named by the revision alone: its netlist is the top entity's.
TEST_F(SampleBackEnd, TheEquationFilesAreTheRevisions) {
  EXPECT_EQ(run().equations_map_file, "sample.map.eqn");
  EXPECT_EQ(run().equations_fit_file, "sample.fit.eqn");
}

TEST_F(SampleBackEnd, TheDumpsWriteEveryAtomAndValue) {
  for (char const* atom : {"rom|mlab", "buffer|ram_block", "dout[3]"}) {
    EXPECT_NE(run().text_dump.find(atom), std::string::npos) << atom;
    EXPECT_NE(run().store_dump.find(atom), std::string::npos) << atom;
  }
  EXPECT_NE(run().store_dump.find("lutmask lut_mask [6, 0x6666666666666666]"), std::string::npos)
      << run().store_dump;
  EXPECT_EQ(occurrences(run().store_dump, ")\n"), 0) << run().store_dump;
}

TEST_F(SampleBackEnd, ASubgraphReadBackLosesNothing) {
  EXPECT_EQ(run().nodes_exported, 22u);
  EXPECT_EQ(run().nodes_imported, run().nodes_exported);
  EXPECT_EQ(run().edges_imported, run().edges_exported);
  EXPECT_EQ(run().placed_exported, 22u);
  EXPECT_EQ(run().placed_imported, run().placed_exported);
  // Read back below the top entity, and read back again under the same names.
  EXPECT_NE(std::find(run().imported_names.begin(), run().imported_names.end(), "clk_input"),
            run().imported_names.end());
  EXPECT_EQ(run().imported_names.size(), run().nodes_imported);
  EXPECT_EQ(run().reimported_names, run().imported_names);
}

TEST_F(SampleBackEnd, EveryAtomListsItsParameters) { EXPECT_EQ(run().atoms_without_parameters, 0u); }

// Each memory lists the geometry and the logical name the design gives it.
TEST_F(SampleBackEnd, TheMemoriesListTheirGeometryAndLogicalNames) {
  struct RECORD {
    char const* atom;
    char const* name;
    char const* value;
  };
  for (RECORD const& r : std::vector<RECORD>{{"buffer|ram_block", "port_a_logical_depth", "16"},
                                             {"buffer|ram_block", "port_a_logical_width", "4"},
                                             {"buffer|ram_block", "port_a_address_width", "4"},
                                             {"buffer|ram_block", "port_a_data_width", "4"},
                                             {"buffer|ram_block", "port_a_last_address", "15"},
                                             {"buffer|ram_block", "logical_memory_name", "buffer"},
                                             {"rom|mlab", "logical_ram_depth", "32"},
                                             {"rom|mlab", "logical_ram_width", "4"},
                                             {"rom|mlab", "address_width", "5"},
                                             {"rom|mlab", "data_width", "4"},
                                             {"rom|mlab", "last_address", "31"},
                                             {"rom|mlab", "logical_ram_name", "rom|mlab"}})
    EXPECT_EQ(listed(atom_named(*s_project->netlist(), r.atom))[r.name], r.value) << r.atom << " " << r.name;
}

// The RAM's equation reads its data, address and write-enable inputs.
TEST_F(SampleBackEnd, TheRamEquationReadsEveryBus) {
  std::map<std::string, int> const expected{
      {"_PORT_A_data_in", 4}, {"_PORT_A_address", 4}, {"_PORT_B_address", 4}, {"_PORT_A_write_enable", 1}};
  EXPECT_EQ(memory_bus_sources(atom_named(*s_project->netlist(), "buffer|ram_block")), expected);
}

// The ROM's notes name its mode and the port its equation reads.
TEST_F(SampleBackEnd, TheRomNotesNameItsModeAndReadPort) {
  for (char const* note : {"--RAM Block Operation Mode: rom\n", "--Port B Depth: 32, Port B Width: 4\n",
                           "--Port B Logical Depth: 32, Port B Logical Width: 4\n", "data[0]_portbaddr = "})
    EXPECT_NE(run().equations_map.find(note), std::string::npos) << note << run().equations_map;
}

TEST_F(SampleBackEnd, TheReportFileHoldsTheTables) {
  for (char const* table : {"Summary: Fitter Summary", "Summary: Flow Summary", "Top-level Entity Name",
                            "Partition Statistics", "Region Utilization"})
    EXPECT_NE(run().report.find(table), std::string::npos) << table << "\n" << run().report;
  EXPECT_NE(run().report.find("| sample"), std::string::npos) << run().report;
  // The entity table's first row is the top entity's: node, full name and entity.
  EXPECT_TRUE(std::regex_search(run().report, std::regex(R"(\n\| sample\\\| +\|.*\| sample +\| sample +\| N/A +\|\n)")))
      << run().report;
}

// A load warns once of atoms whose locations name no site of the device, naming the
// first: the older sample's elements 1 to 4 are no catalogued elements.
TEST(DesignLoad, LocationsNamingNoSiteAreWarnedOfOnce) {
  std::string const sample = stdout_of([] { LOADED_PROJECT(fs::path(KORVANE_SOURCE_DIR) / "examples/sample", "sample"); });
  EXPECT_EQ(occurrences(sample, "names no site of"), 0) << sample;
  std::string const older = stdout_of(
      [] { LOADED_PROJECT(fs::path(KORVANE_TEST_DATA) / "projects/incomplete", "sample"); });
  EXPECT_EQ(occurrences(older, "names no site of DUS-D4-F484-C6; so are "), 1) << older;
  EXPECT_NE(older.find("Warning"), std::string::npos) << older;
}

// The registers a generated design holds.
int registers_made(KHD_PARTITION_STATE& state) {
  int registers = 0;
  for (CDB_ATOM_NODE const* atom : state.get_atom_netlist()->nodes(CDB_TRAVERSE::FLATTEN))
    registers += atom->get_atom_type() == CDB_ATOM_DUSKAVEL_FF_ENUM;
  return registers;
}

// A generated back-end design of 100,000 atoms takes every entry as well, the equation
// files of both stages included, and the resource figures count its registers.
TEST(GeneratedBackEnd, NoEntryRaisesAnInternalError) {
  TEMP_DIR dir;
  KHD_BACK_END_DESIGN_OPTIONS options;
  options.base.atoms = 100000;
  options.base.revision = "back_end";
  KHD_BACK_END_DESIGN const made = khd_make_back_end_design(options);
  int const registers = registers_made(*made.state);
  ASSERT_GT(registers, 0);
  std::string error;
  ASSERT_TRUE(khd_save_compiled_design(dir.path().string(), "back_end", *made.state, true, &error)) << error;
  LOADED_PROJECT project(dir.path(), "back_end");
  ASSERT_TRUE(project.loaded()) << project.load_error();
  BACK_END_RUN const run = run_back_end(project, "back_end");
  EXPECT_EQ(run.internal_errors, std::vector<std::string>{});
  EXPECT_NE(run.equations_map.find(" is "), std::string::npos);
  EXPECT_NE(run.equations_fit.find(" at "), std::string::npos);
  EXPECT_NE(run.equations_fit_html.find("<A NAME="), std::string::npos);
  EXPECT_EQ(run.nodes_imported, run.nodes_exported);
  EXPECT_EQ(run.reimported_names, run.imported_names);
  EXPECT_EQ(run.equations_map_file, "back_end.map.eqn");
  EXPECT_EQ(run.equations_fit_file, "back_end.fit.eqn");
  EXPECT_NE(run.report.find("Summary: Fitter Summary"), std::string::npos);
  EXPECT_EQ(run.registers, registers);
  // Its pins and memories fit its device, as a fitted design's do.
  for (char const* row : {"Total pins", "Total RAM Blocks", "Total block memory bits"}) {
    std::smatch used;
    std::string const pattern = std::string("\\| ") + row + " +\\| ([0-9,]+) / ([0-9,]+) ";
    ASSERT_TRUE(std::regex_search(run.report, used, std::regex(pattern))) << row;
    auto const number = [](std::string text) {
      text.erase(std::remove(text.begin(), text.end(), ','), text.end());
      return std::stol(text);
    };
    EXPECT_LE(number(used[1]), number(used[2])) << used[0];
  }

  // Its memories list their own geometry and name; a RAM's equation reads every bus.
  CDB_ATOM_NODE* ram = first_of_type(*project.netlist(), CDB_ATOM_DUSKAVEL_RAM_ENUM);
  std::map<std::string, std::string> ram_list = listed(ram);
  EXPECT_EQ(ram_list["port_a_logical_depth"], "256");
  EXPECT_EQ(ram_list["port_a_data_width"], "16");
  EXPECT_EQ(ram_list["port_a_address_width"], "8");
  EXPECT_EQ(ram_list["port_a_last_address"], "255");
  EXPECT_EQ(ram_list["logical_memory_name"], ram->get_string_hpath());
  std::map<std::string, int> const buses{
      {"_PORT_A_data_in", 16}, {"_PORT_A_address", 8}, {"_PORT_B_address", 8}, {"_PORT_A_write_enable", 1}};
  EXPECT_EQ(memory_bus_sources(ram), buses);
  std::map<std::string, std::string> lutram_list = listed(first_of_type(*project.netlist(), CDB_ATOM_DUSKAVEL_LUTRAM_ENUM));
  EXPECT_EQ(lutram_list["logical_ram_depth"], "32");
  EXPECT_EQ(lutram_list["data_width"], "4");
  EXPECT_EQ(names_of_several_signals(run.equations_map), std::vector<std::string>{});
  EXPECT_EQ(names_of_several_signals(run.equations_fit), std::vector<std::string>{});
  std::size_t compared = 0;
  EXPECT_EQ(atoms_placed_apart(run.equations_fit, run.text_dump, *project.netlist(), compared),
            std::vector<std::string>{});
  EXPECT_GT(compared, 50000u);
}

}  // namespace
