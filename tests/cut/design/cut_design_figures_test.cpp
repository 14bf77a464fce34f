// The resource figures a user reads on a loaded design: each entity's memory bits in the
// entity tables against what its RAMs and LUT-RAMs hold, the tables' totals against the
// stage summary's, and a fitter stage's summary on the placed design.
#include <gtest/gtest.h>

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

// A generated design of 100,000 atoms: every entity's bits are those of its memories, so
// that entities of equal memories read equal figures.
TEST(GeneratedFigures, EachEntityTableChargesTheMemoriesToTheirEntities) {
  TEMP_DIR dir;
  KHD_BACK_END_DESIGN_OPTIONS options;
  options.base.atoms = 100000;
  options.base.revision = "back_end";
  KHD_BACK_END_DESIGN const made = khd_make_back_end_design(options);
  std::string error;
  ASSERT_TRUE(khd_save_compiled_design(dir.path().string(), "back_end", *made.state, true, &error)) << error;
  LOADED_PROJECT project(dir.path(), "back_end");
  ASSERT_TRUE(project.loaded()) << project.load_error();
  expect_memory_bits_charged_where_held(project);
}

}  // namespace
