// The library's back end on designs as a compiler leaves them: the bundled sample and a
// generated back-end design, each loaded through the public loader with nothing set by
// hand, then every main entry run on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#include "back_end_run.h"
#include "khd/khd_back_end_design.h"
#include "khd/khd_design_file.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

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

TEST_F(SampleBackEnd, TheReportFileHoldsTheTables) {
  for (char const* table : {"Summary: Fitter Summary", "Summary: Flow Summary", "Top-level Entity Name",
                            "Partition Statistics", "Region Utilization"})
    EXPECT_NE(run().report.find(table), std::string::npos) << table << "\n" << run().report;
  EXPECT_NE(run().report.find("| sample"), std::string::npos) << run().report;
  // The entity table's first row is the top entity's: node, full name and entity.
  EXPECT_TRUE(std::regex_search(run().report, std::regex(R"(\n\| sample\\\| +\|.*\| sample +\| sample +\| N/A +\|\n)")))
      << run().report;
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
}

}  // namespace
