// The classic utilisation table by entity: its rows in key order with the per-atom and
// the location-based charges in one row per entity, the maximum depth, the RAM cells,
// the footer and the not-ASCII note, the device made for the call, and the two entries
// that name and file it; on fixture designs placed in the LAB at x 4, y 5 of a current
// device.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "current_device.h"
#include "cut_debug_output.h"
#include "cut_da_util_sys.h"
#include "cut_rpt_entity_utilization_collectors_sys.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "dtrait/dtrait_table.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"
#include "netlist_builder.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "rdb/rdb_text.h"
#include "rpt_logic_fixture.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "test_compilation.h"

namespace {

using rpt_logic_fixture::site_in_lab_at_4_5;
using TEXTS = std::vector<std::vector<std::string>>;

// Compared character by character, including the space before the first line break, so a change of
// the wording in the report has to be made here too.
char const k_note[] =
    "This panel is turned off to save disk space, but can still be viewed in GUI. \n"
    "To view it here, please add \"set_global_assignment -name REPORT_ENTITY_UTILIZATION_TO_ASCII_VANTOR ON\" in KSF "
    "and rerun synthesis.";

// The column table's shown flags back as they were at the end: each table leaves the
// flags its column rules set for the next.
class KEPT_COLUMNS {
 public:
  // The flags sit in a static array shared by the whole program, so without this copy the columns
  // shown in one test would depend on which tests ran before it.
  KEPT_COLUMNS() {
    for (int type = 0; type < CUT_RESOURCE_USAGE::CUT_MAX_RESOURCE_TYPES_ENUM; ++type)
      m_saved[type] = CUT_RESOURCE_USAGE::m_usage_and_names_array[type].used;
  }
  ~KEPT_COLUMNS() {
    for (int type = 0; type < CUT_RESOURCE_USAGE::CUT_MAX_RESOURCE_TYPES_ENUM; ++type)
      CUT_RESOURCE_USAGE::m_usage_and_names_array[type].used = m_saved[type];
  }
  // A copy would write the saved flags back a second time, at a moment nobody chose.
  KEPT_COLUMNS(KEPT_COLUMNS const&) = delete;
  KEPT_COLUMNS& operator=(KEPT_COLUMNS const&) = delete;

 private:
  bool m_saved[CUT_RESOURCE_USAGE::CUT_MAX_RESOURCE_TYPES_ENUM];
};

// All flags off but those given, so that the flags the column rules do not name are
// the same in every run.
class SHOWN_COLUMNS : public KEPT_COLUMNS {
 public:
  // The base class is constructed first, so it saves the flags as they were before the loop below
  // clears them. An object local to a test is destroyed before the fixture's own saved copy, so
  // the two restore in the right order.
  explicit SHOWN_COLUMNS(std::initializer_list<CUT_RESOURCE_USAGE::RESOURCE_TYPES> shown) {
    for (auto& column : CUT_RESOURCE_USAGE::m_usage_and_names_array) column.used = false;
    for (CUT_RESOURCE_USAGE::RESOURCE_TYPES type : shown) CUT_RESOURCE_USAGE::m_usage_and_names_array[type].used = true;
  }
};

// The ALUT/register pair columns and the registers, which no column rule of the
// family names.
std::initializer_list<CUT_RESOURCE_USAGE::RESOURCE_TYPES> const k_pair_columns{
    CUT_RESOURCE_USAGE::CUT_DEDICATED_LOGIC_REGS, CUT_RESOURCE_USAGE::CUT_COMB_NO_REG_PAIRS,
    CUT_RESOURCE_USAGE::CUT_REG_ONLY_PAIRS, CUT_RESOURCE_USAGE::CUT_COMB_WITH_REG_PAIRS};

// A compiled Wyvrel design with a current device, placed (compile status 4), whose
// atoms a test names by their paths.
class CutRptClassicTable : public ::testing::Test {
 protected:
  CutRptClassicTable() {
    // Family and status are set before a test adds its atoms, so that a table collected at any
    // point sees a placed Wyvrel design.
    m_compilation.facade().set_family(DEV_FAMILY_WYVREL);
    ns().set_compile_status(4);
  }
  HDB_NAMESPACE& ns() { return *m_compilation.facade().get_design_namespace(); }
  DYGR_DIE_INFO const& die() const { return *DMGR_UTILITY::get_current_device()->get_die_info(); }

  // With the default of -1 the atom gets a path but no location, and so counts as unplaced.
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& path, int sub_location = -1) {
    CDB_ATOM_NODE* atom = m_atoms.at_path(m_atoms.top()->create_node(type), path);
    if (sub_location >= 0)
      atom->set_location(DEV_ELEMENT_LCELL, static_cast<int>(site_in_lab_at_4_5(die(), sub_location)));
    return atom;
  }
  // A LUT passing its data a input through.
  CDB_ATOM_NODE* wire_lut(std::string const& path, CDB_ATOM_NODE* driver) {
    CDB_ATOM_NODE* cell = atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, path);
    // The mask alone does not make the connection: the cell also needs its output and a driver on
    // input a, which are added below.
    EXPECT_TRUE(cell->set_lutmask(CDB_LUTMASK::imask(6, 0), false));
    NETLIST_BUILDER::out(cell, DB_COMB_OUT);
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(driver, DB_COMB_OUT), NETLIST_BUILDER::in(cell, DB_DATA_A));
    return cell;
  }
  // A LUT that is no wire.
  CDB_ATOM_NODE* lut(std::string const& path, int sub_location) {
    CDB_ATOM_NODE* cell = atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, path, sub_location);
    // One of the mask's 64 entries is set, whereas a mask that passes a single input through has
    // half of them set, so this cell cannot be taken for a wire.
    EXPECT_TRUE(cell->set_lutmask(CDB_LUTMASK(6, 0x8000000000000000ull), false));
    NETLIST_BUILDER::out(cell, DB_COMB_OUT);
    return cell;
  }
  CDB_ATOM_NODE* ff(std::string const& path, int sub_location) {
    CDB_ATOM_NODE* reg = atom(CDB_ATOM_WYVREL_FF_ENUM, path, sub_location);
    // The pair rules take registers of this kind; a LUT register would not be paired as a
    // logic-cell register.
    reg->set_register_kind(CDB_REGISTER_KIND_LOGIC_CELL);
    return reg;
  }
  static void set_depth(CDB_ATOM_NODE* atom, float depth) {
    // The depth is a trait kept in a global table under the atom, and it has to be set before the
    // table is collected to appear in the "Max Depth" column.
    DTRAIT::GLOBAL_TRAIT_TABLE_ACCESSOR::get().set_value(CUT_DA_UTIL::get_max_lut_depth_trait_def(), atom, depth);
  }
  std::unique_ptr<RDB_TABLE_OBJECT> collect(bool write_to_ascii = true) {
    CUT_RPT_UTILITY report(&m_compilation.facade());
    // The report hands over a table that the caller owns, so it outlives the report object created
    // here.
    return std::unique_ptr<RDB_TABLE_OBJECT>(report.collect_entity_utilization_table(false, write_to_ascii, true));
  }
  // The row of the full hierarchy name, by heading; empty when there is none.
  static std::vector<std::string> row_of(TEXTS const& texts, std::string const& path) {
    std::size_t const column = column_of(texts, RDB_FULL_HIERARCHY_NAME);
    // Row 0 holds the headings, so the search begins at 1.
    for (std::size_t r = 1; r < texts.size(); ++r)
      if (texts[r][column] == path) return texts[r];
    return {};
  }
  static std::size_t column_of(TEXTS const& texts, std::string const& heading) {
    for (std::size_t c = 0; c < texts.front().size(); ++c)
      if (texts.front()[c] == heading) return c;
    // Records the failure and returns a usable index, since a fatal assertion cannot be used in a
    // function that returns a value. The test goes on, but it has failed already.
    ADD_FAILURE() << "no column " << heading;
    return 0;
  }
  static std::vector<std::string> column(TEXTS const& texts, std::string const& heading) {
    std::vector<std::string> cells;
    std::size_t const c = column_of(texts, heading);
    for (std::size_t r = 1; r < texts.size(); ++r) cells.push_back(texts[r][c]);
    return cells;
  }

  // Declared first, so the flags are saved before anything else is set up and restored after
  // everything else is gone. The atom builder comes last because it works on the netlist and the
  // names of the compilation above it.
  KEPT_COLUMNS m_columns;
  TEST_COMPILATION m_compilation;
  CURRENT_DEVICE m_device;
  NETLIST_BUILDER m_atoms{m_compilation.netlist(), m_compilation.names()};
};

TEST(CutRptClassicTableEntries, WithoutANetlistThereIsNoTableAndNoDebugLine) {
  // A facade with no design behind it. Debug output is switched on for the whole test, so the
  // empty output shows that the entry gives up before its first timing line and not merely that
  // printing was off.
  CMP_FACADE facade{"/nonexistent/chip", ""};
  CUT_RPT_UTILITY report(&facade);
  CUT_DEBUG_OUTPUT const debug;
  RDB_FOLDER_OBJECT folder("Analysis & Synthesis");
  RDB_TABLE_OBJECT* table = nullptr;
  std::string const output = stdout_of([&] {
    table = report.collect_entity_utilization_table(false, true, true);
    report.create_synthesis_entity_utilization_table(folder, nullptr, false, true, true);
  });
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(output, "");
  EXPECT_TRUE(folder.get_objects().empty());
  // The entry for preserved partitions does not accept a missing table quietly as the other one
  // does: it raises an internal error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(report.create_preserved_synthesis_entity_utilization_table(folder, "p", true)),
            "object");
}

TEST_F(CutRptClassicTable, EveryEntityAboveANamedAtomHasOneRowWithItsPathAndCharges) {
  SHOWN_COLUMNS const shown(k_pair_columns);
  // The wire LUT is driven by a real LUT and has no place. Its entity "top|idle" still gets a row,
  // which reads "0 (0)" in the columns checked here.
  wire_lut("top|idle|w", lut("top|a|x", 0));  // a wire counts nothing, yet has its rows
  TEXTS const texts = collect()->get_texts();
  EXPECT_EQ(column(texts, RDB_FULL_HIERARCHY_NAME),
            (std::vector<std::string>{"|", "top", "top|a", "top|idle"}));
  // A cell shows the total of the entity with everything below it, then in brackets the entity's
  // own amount. The LUT belongs to "top|a", so the rows above read "1 (0)".
  EXPECT_EQ(column(texts, "Combinational ALUTs"), (std::vector<std::string>{"1 (0)", "1 (0)", "1 (1)", "0 (0)"}));
  EXPECT_EQ(column(texts, "ALMs"), (std::vector<std::string>{"1 (0)", "1 (0)", "1 (1)", "0 (0)"}));
  EXPECT_EQ(column(texts, "Combinational with no register\nALUT/register pair"),
            (std::vector<std::string>{"1 (0)", "1 (0)", "1 (1)", "0 (0)"}));
}

TEST_F(CutRptClassicTable, SiblingsComeInByteOrderWithTheirSubEntitiesAfterThem) {
  // Four LUTs at places 0, 4, 8 and 12, two of them directly in "top|a", which is why its own
  // number is 2 below.
  set_depth(lut("top|a|x", 0), 3.0f);
  set_depth(lut("top|a|sub|y", 4), 5.0f);
  set_depth(lut("top|ab|z", 8), 2.0f);
  set_depth(lut("top|a|w", 12), 1.0f);
  TEXTS const texts = collect()->get_texts();
  // "top|ab" comes before "top|a" because the keys end in a bar: at the first difference "b" is
  // compared with "|", and "b" is the smaller byte. The same bar keeps "top|a|sub" directly after
  // its parent.
  EXPECT_EQ(column(texts, RDB_FULL_HIERARCHY_NAME),
            (std::vector<std::string>{"|", "top", "top|ab", "top|a", "top|a|sub"}));
  // Depths take the largest value and do not add up. "top|a" has its own LUTs of 3.0 and 1.0,
  // hence 3.0 in brackets, and the 5.0 of its sub-entity as the total.
  EXPECT_EQ(column(texts, "Max Depth"),
            (std::vector<std::string>{"5.0 (0.0)", "5.0 (0.0)", "2.0 (2.0)", "5.0 (3.0)", "5.0 (5.0)"}));
  EXPECT_EQ(column(texts, "Combinational ALUTs"),
            (std::vector<std::string>{"4 (0)", "4 (0)", "1 (1)", "3 (2)", "1 (1)"}));
}

TEST_F(CutRptClassicTable, TheLocationChargesLandInTheRowsOfThePerAtomCharges) {
  // Places 0 and 1 form a pair of a LUT and a register within "top|a", and place 3 is a register
  // without a LUT beside it, in "top|b".
  lut("top|a|x", 0);
  ff("top|a|r", 1);
  ff("top|b|r", 3);
  SHOWN_COLUMNS const shown(k_pair_columns);
  TEXTS const texts = collect()->get_texts();
  EXPECT_EQ(column(texts, RDB_FULL_HIERARCHY_NAME), (std::vector<std::string>{"|", "top", "top|a", "top|b"}));
  EXPECT_EQ(column(texts, "Combinational with a register\nALUT/register pair"),
            (std::vector<std::string>{"1 (0)", "1 (0)", "1 (1)", "0 (0)"}));
  EXPECT_EQ(column(texts, "Register-Only\nALUT/register pair"),
            (std::vector<std::string>{"1 (0)", "1 (0)", "0 (0)", "1 (1)"}));
  // This column is charged per atom, the pair columns per place. Both must end up in the same four
  // rows, which holds only when the two ways of charging build their keys alike.
  EXPECT_EQ(column(texts, "Dedicated Logic Registers"), (std::vector<std::string>{"2 (0)", "2 (0)", "1 (1)", "1 (1)"}));
  EXPECT_EQ(column(texts, "ALMs"), (std::vector<std::string>{"1 (0)", "1 (0)", "1 (1)", "1 (1)"}))
      << "one ALM, charged once to each entity that holds a part of it";
}

TEST_F(CutRptClassicTable, OneUnplacedRamMakesEveryMemoryBlockCellNotApplicable) {
  lut("top|a|x", 0);
  CDB_ATOM_NODE* placed_ram = atom(CDB_ATOM_WYVREL_RAM_ENUM, "top|m0");
  // The location only has to be a set one for the RAM to count as placed.
  placed_ram->set_location(DEV_ELEMENT_MEDIUM_EAB, 0);
  // The second pass adds a RAM without a location to the same design, so one placed and one
  // unplaced RAM are there together, and the comparison turns over for every cell in the column.
  for (bool unplaced : {false, true}) {
    if (unplaced) atom(CDB_ATOM_WYVREL_RAM_ENUM, "top|m1");
    std::vector<std::string> const cells = column(collect()->get_texts(), "M20Ks");
    for (std::string const& cell : cells) EXPECT_EQ(cell == RDB_NOT_APPLICABLE, unplaced) << cell;
  }
}

TEST_F(CutRptClassicTable, NoTwoNumberCellNoFooterAndTheNoteKeepsTheTableOutOfTheText) {
  // Collected before the first atom exists: the single row is the heading row. The footer explains
  // cells with two numbers, so without such a cell it stays empty.
  std::unique_ptr<RDB_TABLE_OBJECT> const empty = collect();
  EXPECT_EQ(empty->get_row_count(), 1u);
  EXPECT_EQ(empty->get_footer(), "");
  EXPECT_TRUE(empty->get_write_to_ascii());
  // Now there are rows such as "1 (0)", so the footer appears, also in a table that is kept out of
  // the text.
  lut("top|a|x", 0);
  std::unique_ptr<RDB_TABLE_OBJECT> const hidden = collect(false);
  EXPECT_NE(hidden->get_footer(), "");
  EXPECT_FALSE(hidden->get_write_to_ascii());
  EXPECT_EQ(hidden->get_not_ascii_note(), k_note);
}

TEST_F(CutRptClassicTable, ATypicalDeviceMadeForTheCallIsGoneAfterIt) {
  lut("top|a|x", 0);
  DEV_DEVICE const* before = DMGR_UTILITY::get_current_device();
  // Four rows are the headings, "|", "top" and "top|a".
  EXPECT_EQ(collect()->get_row_count(), 4u);
  EXPECT_EQ(DMGR_UTILITY::get_current_device(), before);
  // From here on there is no current device, so collecting has to make one for the call and take
  // it away again. Both are checked: the pointer is null afterwards, and the atom's ALM is still
  // counted.
  DMGR_UTILITY::destroy_device();
  std::unique_ptr<RDB_TABLE_OBJECT> const table = collect();
  EXPECT_EQ(DMGR_UTILITY::get_current_device(), nullptr);
  EXPECT_EQ(table->get_texts(), collect()->get_texts());
  EXPECT_EQ(row_of(table->get_texts(), "top|a")[column_of(table->get_texts(), "ALMs")], "1 (1)")
      << "the typical device placed the atom";
  // Puts a current device back before the fixture's members are destroyed, the one that holds the
  // device among them.
  DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("WYV-A5-F484-C6"));
}

TEST_F(CutRptClassicTable, TheEntriesNameTheTableAfterTheFolderAndFileIt) {
  lut("top|a|x", 0);
  CUT_RPT_UTILITY report(&m_compilation.facade());
  CUT_DEBUG_OUTPUT const debug;
  RDB_FOLDER_OBJECT folder("Analysis & Synthesis");
  // Only this call is captured; the call for the partition further down prints outside the capture
  // and cannot raise the counts of 1.
  std::string const output =
      stdout_of([&] { report.create_synthesis_entity_utilization_table(folder, nullptr, true, true, true); });
  ASSERT_EQ(folder.get_objects().size(), 1u);
  std::string const name = std::string("Analysis & Synthesis ") + RDB_ENTITY_RESOURCE_UTILIZATION;
  EXPECT_EQ(folder.get_objects().front()->get_name(), name);
  EXPECT_EQ(occurrences(output, "the unique path : " + folder.get_objects().front()->get_path(true)), 1) << output;
  // These lines are matched as the code prints them, with their spelling, tabs and spaces, so they
  // must not be tidied up here alone.
  for (char const* line : {"Spent 0 seconds seting upl", "Spent 0 seconds looping\n\t0 alut\n\t0 alm\n\t 0 atom\n\t 0 parent",
                           "Spent 0 seconds updating resource count", "Spent 0 seconds create_table",
                           "Spent 0 seconds filling table", "Spent 0 seconds destroy device"})
    EXPECT_EQ(occurrences(output, line), 1) << line;

  RDB_FOLDER_OBJECT partition("Partition p");
  // Names the table after its own folder in the same way, and the last argument keeps this table
  // out of the text.
  report.create_preserved_synthesis_entity_utilization_table(partition, "p", false);
  ASSERT_EQ(partition.get_objects().size(), 1u);
  EXPECT_TRUE(rdb_object_exists_in_folder(&partition, std::string("Partition p ") + RDB_ENTITY_RESOURCE_UTILIZATION));
  EXPECT_FALSE(partition.get_objects().front()->get_write_to_ascii());
}

// The fixture design of the checked-in text: three levels, units with source places,
// LUTs and registers sharing ALUTs and ALMs across entities.
class CutRptClassicTableText : public CutRptClassicTable {
 protected:
  void build() {
    // "top", "top|a" and "top|a|sub" are linked to units with a file and line, while "top|ab" is
    // left without one, so the text covers both kinds of row.
    HDB_SOURCE_FILE const* file = ns().add_source_file(HDB_SOURCE_FILE_TYPE_VERILOG, "top.v", "/design");
    for (auto const& [path, line] : {std::pair{"top", 1}, std::pair{"top|a", 20}, std::pair{"top|a|sub", 40}})
      ns().link_design_unit(m_compilation.names()->create_path(path),
                            ns().add_design_unit(std::string(path).substr(std::string(path).rfind('|') + 1),
                                                 "work", file, line));
    // Places 0 and 1 pair a LUT and a register of one entity, places 2 and 3 pair those of
    // "top|a|sub" and "top|ab". Place 4 has a LUT alone and place 9 a register alone, which lies
    // directly in "top" and gives that row an amount of its own.
    set_depth(lut("top|a|x", 0), 2.0f);
    ff("top|a|xr", 1);
    set_depth(lut("top|a|sub|y", 2), 4.0f);
    ff("top|ab|r", 3);
    lut("top|ab|z", 4);
    ff("top|r", 9);
  }
};

TEST_F(CutRptClassicTableText, TheFiledTableReadsAsCheckedIn) {
  build();
  // Without fixed flags the set of columns, and with it the whole text, could change with the
  // tests that ran earlier.
  SHOWN_COLUMNS const shown(k_pair_columns);
  CUT_RPT_UTILITY report(&m_compilation.facade());
  RDB_FOLDER_OBJECT folder("Analysis & Synthesis");
  report.create_synthesis_entity_utilization_table(folder, nullptr, false, true, true);
  std::ostringstream text;
  rdb_write_text(text, folder);
  // The whole output is compared, so a change to a column, the row order, the footer or the text
  // layout makes it necessary to look at the checked-in file again.
  EXPECT_EQ(text.str(), read_file_text(std::string(KORVANE_TEST_DATA) + "/rpt/classic_entity_table.txt"));

  // The note's two lines are two lines of the text.
  RDB_FOLDER_OBJECT hidden("Analysis & Synthesis");
  report.create_synthesis_entity_utilization_table(hidden, nullptr, false, false, true);
  std::ostringstream hidden_text;
  rdb_write_text(hidden_text, hidden);
  std::string note = k_note;
  // The text writer indents the second line by six spaces, the width of "Note: ", so that it lines
  // up with the first. Only the first line break is replaced, and the note has just this one.
  note.replace(note.find('\n'), 1, "\n      ");
  EXPECT_EQ(hidden_text.str(), "Folder: Analysis & Synthesis\nTable: Analysis & Synthesis Resource Utilization by "
                               "Entity\nNote: " + note + "\nEnd folder\n");
}

}  // namespace
