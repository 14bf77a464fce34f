// The resource figures a user reads on a loaded design: each entity's memory bits in the
// entity tables against what its RAMs and LUT-RAMs hold, the tables' totals against the
// stage summary's, and a fitter stage's summary on the placed design.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "back_end_run.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_term.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_utility_sys.h"
#include "cut_rpt_ale_count_sys.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "khd/khd_back_end_design.h"
#include "khd/khd_design_file.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A table's column by its heading, each row by its full hierarchy name (the root's row
// first, under the name "<root>").
struct COLUMN {
  std::vector<std::pair<std::string, std::string>> rows;
};

COLUMN column_of(RDB_TABLE_OBJECT const& table, std::string const& heading) {
  auto const texts = table.get_texts();
  std::vector<std::string> const& headings = texts.front();
  std::size_t value = headings.size(), path = headings.size();
  for (std::size_t c = 0; c < headings.size(); ++c) {
    if (headings[c] == heading) value = c;
    if (headings[c] == RDB_FULL_HIERARCHY_NAME) path = c;
  }
  COLUMN column;
  EXPECT_LT(value, headings.size()) << heading;
  EXPECT_LT(path, headings.size());
  if (value == headings.size() || path == headings.size()) return column;
  for (std::size_t r = 1; r < texts.size(); ++r)
    column.rows.emplace_back(r == 1 ? std::string("<root>") : texts[r][path], texts[r][value]);
  return column;
}

// The bits each entity's RAMs and LUT-RAMs hold, by the entity's path, as their own
// parameters give them (the data outputs of the port of the first), their sum and the
// LUT-RAMs' part of it.
std::map<std::string, int> memory_bits_by_entity(CDB_ATOM_NETLIST* netlist, int& total, int& lutram_total) {
  std::map<std::string, int> bits;
  total = lutram_total = 0;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (!atom->is_ram()) continue;
    int port = -1, held = 0;
    for (CDB_ATOM_OTERM* oterm : atom->oterms()) {
      int const use = oterm->get_port_type();
      if (port < 0 && (use == DB_PORT_A_DATA_OUT || use == DB_PORT_B_DATA_OUT)) port = use;
      if (use == port) held += CUT_RPT_UTILITY::get_ram_bits_used_in_atom(atom, oterm);
    }
    HDB_INSTANCE_NAME const* entity = atom->get_instance_name()->get_parent(true);
    bits[entity ? entity->get_hierarchy_path() : std::string()] += held;
    total += held;
    if (atom->is_lutram()) lutram_total += held;
  }
  return bits;
}

// The memory bits of both entity tables against the design's RAMs: each entity's own,
// the root's their sum, and that sum the summary's memory bits and the LUT-RAMs' bits
// together (the tables' column carries both; the summary's LUT-RAM row counts the
// outputs with loads only).
void expect_memory_bits_charged_where_held(LOADED_PROJECT& project) {
  int total = 0, lutram_total = 0;
  std::map<std::string, int> const held = memory_bits_by_entity(project.netlist(), total, lutram_total);
  ASSERT_GT(total, 0);
  std::string heading;
  int const summary_bits = CUT_RPT_UTILITY::get_ram_bits_used(project.netlist(), &heading);
  int const lutram_bits = CUT_RPT_UTILITY::get_lutram_bits_used(project.netlist(), nullptr, false, &heading);
  EXPECT_EQ(total - lutram_total, summary_bits);
  EXPECT_LE(lutram_bits, lutram_total);

  CUT_RPT_UTILITY report(project.facade());
  std::unique_ptr<RDB_TABLE_OBJECT> classic, fractional;
  stdout_of([&] {
    classic.reset(report.collect_entity_utilization_table(false, true, true));
    fractional.reset(CUT_RPT_UTILITY::collect_entity_utilization_table_fractional(
        project.netlist(), project.state().get_namespace(), project.facade()->get_family(), true,
        CUT_RPT_REPORT_MODE_ALMS_NEEDED));
  });
  for (RDB_TABLE_OBJECT const* table : {classic.get(), fractional.get()}) {
    ASSERT_NE(table, nullptr);
    COLUMN const bits = column_of(*table, "Block Memory Bits");
    ASSERT_FALSE(bits.rows.empty());
    EXPECT_EQ(bits.rows.front().second, std::to_string(total)) << "the root's";
    for (auto const& [path, text] : bits.rows) {
      auto const found = held.find(path);
      if (found == held.end()) continue;
      EXPECT_EQ(text, std::to_string(found->second)) << path;
    }
  }
}

class SampleFigures : public testing::Test {
 protected:
  SampleFigures() : m_project(fs::path(KORVANE_SOURCE_DIR) / "examples/sample", "sample") {}
  void SetUp() override { ASSERT_TRUE(m_project.loaded()) << m_project.load_error(); }

  LOADED_PROJECT m_project;
};

TEST_F(SampleFigures, EachEntityTableChargesTheMemoriesToTheirEntities) {
  expect_memory_bits_charged_where_held(m_project);
  CUT_RPT_UTILITY report(m_project.facade());
  std::unique_ptr<RDB_TABLE_OBJECT> classic;
  stdout_of([&] { classic.reset(report.collect_entity_utilization_table(false, true, true)); });
  ASSERT_NE(classic, nullptr);
  std::vector<std::pair<std::string, std::string>> const expected{{"<root>", "192"}, {"buffer", "64"}, {"rom", "128"}};
  EXPECT_EQ(column_of(*classic, "Block Memory Bits").rows, expected);
}

// A fitter stage's summaries: with the placer's block locations stored, as a fitter
// leaves them, the logic utilisation in ALMs and the register row, and the ALMs the
// placement fills.
struct PLACED_SUMMARY {
  std::string internal_error;
  std::string logic, registers;
  CUT_RPT_ALE_COUNT alms;  // the placement's ALM count
};

PLACED_SUMMARY fitter_summary_of_placed(LOADED_PROJECT& project) {
  PLACED_SUMMARY result;
  rdb_clear_report();
  auto* flow = new RDB_FOLDER_OBJECT("Flow");
  auto* fitter = new RDB_FOLDER_OBJECT("Fitter");
  rdb_get_report().add_object(flow);
  rdb_get_report().add_object(fitter);
  CUT_RPT_ATOM_LOCATIONS::set_placer_stored_block_locations();
  CUT_RPT_UTILITY report(project.facade());
  stdout_of([&] {
    result.internal_error = INTERNAL_ERROR_TEXT(report.update_summaries(
        *flow, *fitter, CUT_SUMMARY_FIT, CUT_PROCESSING_SUCCESSFUL, CUT_RPT_REPORT_MODE_ALMS_NEEDED, true));
  });
  CUT_RPT_ATOM_LOCATIONS placed(project.netlist());
  placed.get_locations_from_placed_netlist();
  result.alms.update_ale_counts_from_placement(project.netlist(), &placed, project.facade()->get_family(),
                                               project.state().get_namespace());
  CUT_RPT_ATOM_LOCATIONS::unset_placer_stored_block_locations();
  if (RDB_SUMMARY_TABLE_OBJECT* summary = rdb_find_summary_by_name("Fitter Summary", *fitter)) {
    for (auto const& row : summary->get_texts()) {
      if (row.size() < 2) continue;
      if (row[0] == RDB_LOGIC_UTILIZATION_IN_ALMS) result.logic = row[1];
      if (row[0] == RDB_TOTAL_REGISTERS || row[0] == RDB_TOTAL_DEDICATED_LOGIC_REGISTERS) result.registers = row[1];
    }
  }
  rdb_clear_report();
  return result;
}

// The ALMs a usage text counts ("7 / 9,480 ( < 1 % )": 7).
int used_of(std::string const& usage) { return std::atoi(usage.c_str()); }

TEST_F(SampleFigures, AFitterStagesSummaryCountsTheLogicInItsAlms) {
  PLACED_SUMMARY const summary = fitter_summary_of_placed(m_project);
  EXPECT_EQ(summary.internal_error, "");
  // Two ALMs of LUTs with their registers, and the LUT-RAM's LAB of ten.
  EXPECT_EQ(used_of(summary.logic), 2 + 10) << summary.logic;
  EXPECT_EQ(summary.registers, "4");
  // Each LUT with its register fills a half ALM, two ALMs in all; the LUT-RAM one of its own.
  EXPECT_EQ(summary.alms.m_lut_ff_half_ales, 4);
  EXPECT_EQ(summary.alms.m_logic_ale_count, 2);
  EXPECT_EQ(summary.alms.m_lutram_ale_count, 1);
  EXPECT_EQ(summary.alms.m_primary_register_count + summary.alms.m_secondary_register_count, 4);
}

// A generated design of 100,000 atoms, made and loaded once.
class GeneratedFigures : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new TEMP_DIR;
    KHD_BACK_END_DESIGN_OPTIONS options;
    options.base.atoms = 100000;
    options.base.revision = "back_end";
    KHD_BACK_END_DESIGN const made = khd_make_back_end_design(options);
    std::string error;
    ASSERT_TRUE(khd_save_compiled_design(s_dir->path().string(), "back_end", *made.state, true, &error)) << error;
    s_project = new LOADED_PROJECT(s_dir->path(), "back_end");
    ASSERT_TRUE(s_project->loaded()) << s_project->load_error();
  }
  static void TearDownTestSuite() {
    delete s_project;
    delete s_dir;
  }

  static TEMP_DIR* s_dir;
  static LOADED_PROJECT* s_project;
};

TEMP_DIR* GeneratedFigures::s_dir = nullptr;
LOADED_PROJECT* GeneratedFigures::s_project = nullptr;

// Every entity's bits are those of its memories, so that entities of equal memories read
// equal figures.
TEST_F(GeneratedFigures, EachEntityTableChargesTheMemoriesToTheirEntities) {
  expect_memory_bits_charged_where_held(*s_project);
}

TEST_F(GeneratedFigures, AFitterStagesSummaryCountsTheLogicInItsAlms) {
  PLACED_SUMMARY const summary = fitter_summary_of_placed(*s_project);
  EXPECT_EQ(summary.internal_error, "");
  EXPECT_GT(used_of(summary.logic), 0) << summary.logic;
  EXPECT_GT(std::atoi(summary.registers.c_str()), 0) << summary.registers;
}

}  // namespace
