// The comparison debug table: what a comparison class compares for an atom type,
// written to the project directory when the class's table switch is on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_compare_atoms_sys.h"
#include "delegating_store.h"
#include "dsym/dsym.h"
#include "gen/gen_log.h"
#include "internal_error_catcher.h"
#include "temp_dir.h"

namespace {

std::vector<std::string> lines_of(std::string const& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A project directory for the life of the object, and the table switch "cut_switch".
class PROJECT {
 public:
  explicit PROJECT(char const* table_switch = "on") : m_switch("cut_switch", table_switch) {
    gen_set_current_revision(m_dir.path().string(), "top");
  }
  ~PROJECT() { gen_set_current_revision("", ""); }
  std::vector<std::string> table(std::string const& name) const { return lines_of(m_dir.read(name)); }
  bool empty() const { return std::filesystem::is_empty(m_dir.path()); }
  TEMP_DIR const& dir() const { return m_dir; }

 private:
  TEMP_DIR m_dir;
  CFG_TEST_VALUE m_switch;
};

// A class that leaves out the enumerated parameter disable_mode and the same-source
// check of the enable input.
class FILTERING_COMPARE : public CUT_COMPARE_ATOMS {
 public:
  FILTERING_COMPARE() : CUT_COMPARE_ATOMS(nullptr, "cut_switch", nullptr, nullptr, nullptr, nullptr) {}
  using CUT_COMPARE_ATOMS::is_valid_for_compare;
  bool is_valid_for_compare(CDB_ATOM_TYPE, CGA_ENUM_DATA_ENUM id) const override { return id != CGA_ENUM_DISABLE_MODE; }
  bool is_valid_for_compare(CDB_ATOM_TYPE, DB_INPUT_PORT_TYPE port, unsigned short,
                            CUT_COMPARE_CHECK_TYPE check) const override {
    return !(port == DB_CLKBUF_ENABLE && check == CUT_COMPARE_CHECK_SAME_SOURCE);
  }
};

CUT_COMPARE_ATOMS table_compare() { return {nullptr, "cut_switch", nullptr, nullptr, nullptr, nullptr}; }

std::string const k_header =
    "atom type (user name),atom type (debug name),parameter/same source/consistent source,"
    "parameter or port type (user name),parameter or port type (debug name),is valid for compare (true/false)";

// The rows of a clock buffer's table after the header: its five parameters, then three
// rows per bit of its inputs (the four-bit DB_IN_CLK, the two-bit DB_CLOCK_SELECT and
// the one-bit enable DB_IPORT_8).
std::vector<std::string> clock_buffer_rows(bool filtering) {
  std::string const type = "duskavel_clkbuf,CDB_ATOM_DUSKAVEL_CLKBUF_ENUM,";
  std::vector<std::string> rows;
  for (std::string const param :
       {"clock_type", "ena_register_mode", "ena_register_power_up", "disable_mode", "test_syn"}) {
    bool const valid = !(filtering && param == "disable_mode");
    rows.push_back(type + "parameter," + param + "," + param + (valid ? ",true" : ",false"));
  }
  auto const port_rows = [&](std::string const& port, bool same_source_valid) {
    rows.push_back(type + "consistent source," + port + "," + port + ",true");
    rows.push_back(type + "same source," + port + "," + port + (same_source_valid ? ",true" : ",false"));
    rows.push_back(type + "KIC source," + port + "," + port + ",true");
  };
  for (int bit = 0; bit < 4; ++bit) port_rows("DB_IN_CLK[" + std::to_string(bit) + "]", true);
  for (int bit = 0; bit < 2; ++bit) port_rows("DB_CLOCK_SELECT[" + std::to_string(bit) + "]", true);
  port_rows("DB_IPORT_8", !filtering);
  return rows;
}

std::vector<std::string> with_header(std::vector<std::string> rows) {
  rows.insert(rows.begin(), k_header);
  return rows;
}

TEST(CutCompareAtomsCsv, SwitchOffAnswersFalseAndWritesNoFile) {
  PROJECT const project("off");
  EXPECT_FALSE(table_compare().debug_output_csv(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "table.csv"));
  EXPECT_TRUE(project.empty());
}

TEST(CutCompareAtomsCsv, TableListsTheTypesParametersAndThreeRowsPerInputBit) {
  PROJECT const project;
  EXPECT_TRUE(table_compare().debug_output_csv(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "table.csv"));
  EXPECT_EQ(project.table("table.csv"), with_header(clock_buffer_rows(false)));
}

TEST(CutCompareAtomsCsv, FilteredItemsShowFalseAndASecondTableReplacesTheFirst) {
  PROJECT const project;
  EXPECT_TRUE(table_compare().debug_output_csv(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "table.csv"));
  EXPECT_TRUE(FILTERING_COMPARE().debug_output_csv(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "table.csv"));
  EXPECT_EQ(project.table("table.csv"), with_header(clock_buffer_rows(true)));
}

TEST(CutCompareAtomsCsv, TheTableStaysInTheProjectDirectory) {
  PROJECT const project;
  EXPECT_TRUE(table_compare().debug_output_csv(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "//x.csv"));
  EXPECT_EQ(project.table("x.csv").size(), 1 + clock_buffer_rows(false).size()) << "leading separators dropped";
  TEMP_DIR const elsewhere;
  std::string const outside = elsewhere.file("y.csv");
  for (std::string const& name : {outside, std::string("../y.csv"), std::string("sub/y.csv"), std::string(""),
                                 std::string("..")}) {
    EXPECT_FALSE(table_compare().debug_output_csv(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, name.c_str())) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_FALSE(std::filesystem::exists(project.dir().path().parent_path() / "y.csv"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(project.dir().path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(CutCompareAtomsCsv, AFileThatCannotBeOpenedIsSilent) {
  PROJECT const project;
  std::filesystem::create_directory(project.dir().path() / "table.csv");
  EXPECT_TRUE(table_compare().debug_output_csv(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "table.csv"));
}

TEST(CutCompareAtomsCsv, AStoreWithoutPrototypeAtomsGivesTheHeaderOnly) {
  PROJECT const project;
  DELEGATING_STORE store;
  CGA_INTERFACE* const previous = cga_set_current_interface(&store);
  EXPECT_TRUE(table_compare().debug_output_csv(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "table.csv"));
  cga_set_current_interface(previous);
  EXPECT_EQ(project.table("table.csv"), std::vector<std::string>{k_header});
}

TEST(CutCompareAtomsCsv, BadArgumentsAreInternalErrorsBeforeTheSwitchIsRead) {
  PROJECT const project("off");
  CUT_COMPARE_ATOMS const compare = table_compare();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(compare.debug_output_csv(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, nullptr)),
            "filename != NULL");
  char const* const range = "(atom_type >= 0) && (atom_type < dsym_get_max_cdb_atom_type())";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(compare.debug_output_csv(dsym_get_max_cdb_atom_type(), "t.csv")), range);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(compare.debug_output_csv(static_cast<CDB_ATOM_TYPE>(-1), "t.csv")), range);
}

TEST(CutCompareAtomsCsv, ARowWithANullColumnHasAnEmptyCellAndAnswersFalse) {
  TEMP_DIR const dir;
  CUT_COMPARE_ATOMS const compare = table_compare();
  std::ofstream fout(dir.file("rows.csv"));
  CUT_DEBUG_CSV_INFO full{"a", "b", "c", "d", "e", "f"};
  CUT_DEBUG_CSV_INFO gap{"a", nullptr, "c", "d", "e", nullptr};
  EXPECT_TRUE(compare.debug_output_csv_row(fout, full));
  EXPECT_FALSE(compare.debug_output_csv_row(fout, gap));
  fout.close();
  EXPECT_EQ(dir.read("rows.csv"), "a,b,c,d,e,f\na,,c,d,e,\n");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(compare.debug_output_csv_row(fout, full)), "fout.is_open()");
}

}  // namespace
