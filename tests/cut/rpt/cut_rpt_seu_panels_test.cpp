// The soft-error panels of placed fixture designs with the SEU report on, and the FIT
// table of given counts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "cut_rpt_seu_panel_sys.h"
#include "internal_error_catcher.h"
#include "khd/khd_db_entries.h"
#include "khd/khd_root.h"
#include "rdb/rdb_table.h"
#include "rdb/rdb_text.h"
#include "seu_fixture.h"
#include "stdout_capture.h"
#include "temp_dir.h"

using seu_fixture::SEU_DESIGN;
using seu_fixture::values_of;
using PANEL = CUT_RPT_SEU_PANEL;

namespace {

bool contains(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

// RAM and DSP atoms have a type of their own in each device family. Keeping them together lets one
// fixture build the same design for each family under test.
struct FAMILY_TYPES {
  DEV_FAMILY_ENUM family;
  CDB_ATOM_TYPE ram;
  CDB_ATOM_TYPE mac;
  CDB_ATOM_TYPE fp_mac;
};

constexpr FAMILY_TYPES k_wyvrel{DEV_FAMILY_WYVREL, CDB_ATOM_WYVREL_RAM_ENUM, CDB_ATOM_WYVREL_MAC_ENUM,
                                CDB_ATOM_WYVREL_FP_MAC_ENUM};
constexpr FAMILY_TYPES k_duskavel{DEV_FAMILY_DUSKAVEL, CDB_ATOM_DUSKAVEL_RAM_ENUM, CDB_ATOM_DUSKAVEL_MAC_ENUM,
                                  CDB_ATOM_DUSKAVEL_FP_MAC_ENUM};
constexpr FAMILY_TYPES k_kestramo{DEV_FAMILY_KESTRAMO, CDB_ATOM_KESTRAMO_RAM_ENUM, CDB_ATOM_KESTRAMO_MAC_ENUM,
                                  CDB_ATOM_KESTRAMO_FP_MAC_ENUM};

// A small fitted design: LUTs of 6, 5 and 8 inputs and two registers in the LAB at x 4,
// y 5, two RAM slices of one block, one of them with error correction, two fixed-point
// DSP blocks and a floating-point one, and a pin on pad 0.
struct FITTED {
  // The report argument is the value of the SEU report setting; the tests pass a null pointer for
  // a design without that setting.
  explicit FITTED(FAMILY_TYPES const& types, char const* report = "ON") : design(types.family, report) {
    design.placed_lut(6, 0);
    design.placed_lut(5, 2);
    design.placed_lut(8, 4);
    design.placed_ff(1);
    design.placed_ff(3);
    // Both slices get the same location, which makes them share one block. Only the second is
    // switched to error correction, so the design has a protected and an unprotected RAM side by
    // side.
    for (bool ecc : {false, true}) {
      CDB_ATOM_NODE* ram = seu_fixture::medium_ram(design.logic(), types.ram, 9, 20);
      ram->set_location(DEV_ELEMENT_MEDIUM_EAB, 0);
      if (ecc) CUT_RAM_UTIL::set_ram_mode(ram, CDB_RAM_PORT_A, CDB_RAM_USE_ECC);
    }
    // The three DSP atoms take different positions, so none shares a block with another and each
    // can be counted by itself.
    design.placed(types.mac, DEV_ELEMENT_MAC, 0);
    design.placed(types.mac, DEV_ELEMENT_MAC, 1);
    design.placed(types.fp_mac, DEV_ELEMENT_MAC, 2);
    design.placed(CDB_ATOM_WYVREL_IO_PAD_ENUM, DEV_ELEMENT_IO_PAD, 0);
  }
  SEU_DESIGN design;
};

// The written text serves as the form for comparing whole tables, because it catches a change in a
// label, cell or footer at once.
std::string text_of(RDB_OBJECT const& object) {
  std::ostringstream text;
  rdb_write_text(text, object);
  return text.str();
}

// The first cell of every row.
std::vector<std::string> labels_of(RDB_TABLE_OBJECT const& table) {
  std::vector<std::string> labels;
  // Uses at(0), so a row without cells throws; even the blank separator row has to carry a cell.
  for (unsigned row = 0; row < table.get_row_count(); ++row) labels.push_back(table.get_row(row).at(0)->get_string());
  return labels;
}

std::vector<std::string> cells_of(RDB_TABLE_OBJECT const& table, unsigned row) {
  std::vector<std::string> cells;
  for (auto const& cell : table.get_row(row)) cells.push_back(cell->get_string());
  return cells;
}

// Matches the whole label, including the leading spaces and dashes of an indented row, and returns
// the first hit. A missing label gives -1, which callers must not pass on as a row number.
int row_of(RDB_TABLE_OBJECT const& table, std::string const& label) {
  std::vector<std::string> const labels = labels_of(table);
  auto const at = std::find(labels.begin(), labels.end(), label);
  return at == labels.end() ? -1 : static_cast<int>(at - labels.begin());
}

using TABLE = std::unique_ptr<RDB_TABLE_OBJECT>;

TEST(CutSeuPanels, NoTablesUnlessEnabledSwitchedOnAndOnACurrentDeviceOfATestedFamily) {
  // Each case breaks one condition and leaves the others met, so a failure names the check that
  // was lost. Both creators must answer with a null pointer rather than an empty table.
  struct CASE {
    char const* name;
    DEV_FAMILY_ENUM family;
    char const* report;
    bool enable;
    bool drop_device;
  } const cases[] = {
      {"not enabled", DEV_FAMILY_WYVREL, "ON", false, false},
      {"SEU report off", DEV_FAMILY_WYVREL, "OFF", true, false},
      {"no SEU setting", DEV_FAMILY_WYVREL, nullptr, true, false},
      {"untested family", DEV_FAMILY_KESTRAMO_LX, "ON", true, false},
      {"no current device", DEV_FAMILY_WYVREL, "ON", true, true},
  };
  for (CASE const& c : cases) {
    SEU_DESIGN design(c.family, c.report);
    design.placed_lut(4, 0);
    // Done after placing the LUT, because the fixture needs the device to build the design.
    if (c.drop_device) DMGR_UTILITY::destroy_device();
    EXPECT_EQ(TABLE(PANEL::create_panel(design.facade(), c.enable)), nullptr) << c.name;
    EXPECT_EQ(TABLE(PANEL::create_panel_seu_input(design.facade(), c.enable)), nullptr) << c.name;
  }
  // The enable flag has to be tested before the facade is touched, otherwise this null pointer
  // would be dereferenced.
  EXPECT_EQ(TABLE(PANEL::create_panel(nullptr, false)), nullptr) << "no setting is read when not enabled";
  EXPECT_EQ(TABLE(PANEL::create_panel_seu_input(nullptr, false)), nullptr);
}

TEST(CutSeuPanels, ADesignWithoutChipEntryIsAnInternalError) {
  SEU_DESIGN design(DEV_FAMILY_WYVREL);
  // A reference, so the assignments below replace the entries that the design itself uses. The
  // chip entry is saved first because it must be put back before the fixture is destroyed.
  CDB_DB_ENTRIES& entries = *CDB_CMP_ENTRY::get_db_entries(design.facade()->get_design_namespace());
  CDB_CHIP_DB_ENTRY* chip = entries.get_chip_db_entry();
  entries = CDB_DB_ENTRIES(nullptr);
  // The expected text is the failed condition as written in the source. The two creators name
  // their variable differently, so renaming either one changes its message and this test.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(TABLE(PANEL::create_panel(design.facade(), true))), "chip_entry != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(TABLE(PANEL::create_panel_seu_input(design.facade(), true))), "chip != 0");
  entries = CDB_DB_ENTRIES(chip);
}

TEST(CutSeuPanels, TheParametersTableStatesTheDeviceAndTheFluxAssumptions) {
  SEU_DESIGN design(DEV_FAMILY_DUSKAVEL);
  TABLE const table(PANEL::create_panel_seu_input(design.facade(), true));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->get_name(), "SEU FIT Parameters");
  std::vector<std::vector<std::string>> const expected = {
      {"Parameter", "value"},
      {"Device", design.chip()->get_device_name()},
      {"Altitude", "0.00"},
      {"Neutron Flux", "JESD - 89A assuming sea - level(> 10 MeV) 13.00 n / hr / cm2"},
      {"Neutron Flux Multiplier", "2.500"},
      {"Alpha Flux", "0.001 CPH/cm^2"}};
  // Stops the test on a wrong row count, since the loop below indexes rows up to the expected
  // size.
  ASSERT_EQ(table->get_row_count(), expected.size());
  for (unsigned row = 0; row < expected.size(); ++row) EXPECT_EQ(cells_of(*table, row), expected[row]);
  // The Device row is compared with the same call that produces the expectation, so an empty name
  // would match unnoticed without this check.
  EXPECT_FALSE(design.chip()->get_device_name().empty());
}

// The FIT table of counts of an SEU family, every FIT view zero unless set.
TABLE fit_table(CUT_SEU_FAMILIES family, DEV_FAMILY_ENUM device_family = DEV_FAMILY_DUSKAVEL,
                void (*set)(CUT_SEU_VALUES&) = nullptr) {
  CUT_SEU_VALUES v = values_of(device_family);
  // Overwrites only the SEU family, after values_of() has set the technology from the device
  // family. The two can therefore be combined freely, as the footer check does with family 5 on
  // Wyvrel.
  v.m_family = family;
  // Runs last and writes FIT rates straight into the views, so the table can be tested without bit
  // counts or any calculation.
  if (set) set(v);
  return TABLE(PANEL::create_seu_table(&v));
}

TEST(CutSeuPanels, TheFitTableShowsTheRowsOfItsFamily) {
  std::vector<std::string> const all = {"Component",
                                        "Configuration (CRAM)",
                                        "   --Logic",
                                        "   --Routing",
                                        "   --I/O config",
                                        "RAM",
                                        "   --HARD-IP (E.G. PCIe)",
                                        "   --Embedded RAM",
                                        "   --MLAB (LUTRAM)",
                                        "Registers",
                                        "   --Hard-IP FF",
                                        "BLOCK",
                                        "   --Design FF",
                                        " ",
                                        "TOTAL"};
  // Builds the expected rows by dropping the hidden ones and replacing the BLOCK marker with the
  // family's own label. The order of the rest is kept, so a row shown in the wrong place fails
  // too.
  auto const without = [&all](std::vector<std::string> const& gone, char const* block_label) {
    std::vector<std::string> rows;
    for (std::string const& row : all)
      if (std::find(gone.begin(), gone.end(), row) == gone.end()) rows.push_back(row == "BLOCK" ? block_label : row);
    return rows;
  };
  struct CASE {
    CUT_SEU_FAMILIES family;
    std::vector<std::string> rows;
  } const cases[] = {
      {CUT_SEU_FAMILY_0, without({"   --HARD-IP (E.G. PCIe)"}, "   --DSP/M9K FF")},
      {CUT_SEU_FAMILY_1, without({}, "   --DSP/M10K FF")},
      {CUT_SEU_FAMILY_4, without({}, "   --DSP/M20K FF")},
      {CUT_SEU_FAMILY_6, without({"   --HARD-IP (E.G. PCIe)", "   --MLAB (LUTRAM)"}, "   --DSP/M9K FF")},
      {CUT_SEU_FAMILY_7, without({"   --HARD-IP (E.G. PCIe)", "   --MLAB (LUTRAM)"}, "   --DSP/M9K FF")},
  };
  for (CASE const& c : cases) {
    TABLE const table = fit_table(c.family);
    EXPECT_EQ(table->get_name(), "Projected SEU FIT by Component Usage");
    EXPECT_EQ(cells_of(*table, 0),
              (std::vector<std::string>{"Component", "Raw", "Utilized", "w/ECC", "AVF 0.5", "AVF 0.25"}));
    EXPECT_EQ(labels_of(*table), c.rows) << c.family;
    // The separator sits just above TOTAL and has two cells, while the header has six. Code that
    // reads a fixed column from each row has to allow for this.
    EXPECT_EQ(cells_of(*table, table->get_row_count() - 2), (std::vector<std::string>{" ", " "})) << "the blank row";
    EXPECT_EQ(table->get_footer(), "") << c.family;
  }
  EXPECT_EQ(fit_table(CUT_SEU_FAMILY_5, DEV_FAMILY_WYVREL)->get_footer(),
            "Note: Current SEU report excludes HSSI and PCIe for Veltrona 10");
}

TEST(CutSeuPanels, HardProcessorRowsShowOnlyWithADeviceProcessor) {
  TABLE const without = fit_table(CUT_SEU_FAMILY_4);
  EXPECT_EQ(row_of(*without, "   --HPS SRAM"), -1);
  EXPECT_EQ(row_of(*without, "   --HPS FF"), -1);
  // A non-zero raw FIT is what makes a processor row appear. The rows are expected directly after
  // the MLAB and Design FF rows, not at the end of their groups by some other order.
  TABLE const with = fit_table(CUT_SEU_FAMILY_4, DEV_FAMILY_DUSKAVEL, [](CUT_SEU_VALUES& v) {
    v.m_fit_rate_raw[CUT_SEU_CAT_HPS_SRAM] = 12.0;
    v.m_fit_rate_raw[CUT_SEU_CAT_HPS_REGISTERS] = 7.0;
  });
  EXPECT_EQ(row_of(*with, "   --HPS SRAM"), row_of(*with, "   --MLAB (LUTRAM)") + 1);
  EXPECT_EQ(row_of(*with, "   --HPS FF"), row_of(*with, "   --Design FF") + 1);
}

// Groups add figures that are already rounded. Three CRAM parts of 0.4 each round to 0, so the
// group shows 0 and not 1, while each part reads "<1". The total again adds the rounded groups: at
// AVF 0.5 RAM has 1.5, shown as 2, and the registers 0.75, shown as 1, which makes 3 although the
// unrounded sum is 2.25.
TEST(CutSeuPanels, GroupRowsAddRoundedFitsAndTheTotalAddsTheGroupsHiddenRowsIncluded) {
  TABLE const table = fit_table(CUT_SEU_FAMILY_0, DEV_FAMILY_DUSKAVEL, [](CUT_SEU_VALUES& v) {
    for (CUT_SEU_CATAGORIES c : {CUT_SEU_CAT_LOGIC_CONFIG, CUT_SEU_CAT_ROUTING_CONFIG, CUT_SEU_CAT_IO_CONFIG}) {
      v.m_fit_rate_raw[c] = 0.4;
      v.m_fit_rate_utilization[c] = 0.3;
      v.m_fit_rate_mitigation[c] = 0.2;
    }
    v.m_fit_rate_raw[CUT_SEU_CAT_ERAM] = 10.5;
    v.m_fit_rate_mitigation[CUT_SEU_CAT_ERAM] = 3.0;
    // Hidden rows still count. 4.4 rounds to 4 and the 2.0 of the next line joins it, so RAM shows
    // 6 utilized although no visible row explains that figure.
    v.m_fit_rate_utilization[CUT_SEU_CAT_HARD_IP_MEMORY] = 4.4;  // hidden in SEU family 0
    v.m_fit_rate_utilization[CUT_SEU_CAT_HPS_SRAM] = 2.0;        // hidden: no raw FIT
    v.m_fit_rate_raw[CUT_SEU_CAT_DESIGN_REGISTERS] = 20.0;
    v.m_fit_rate_mitigation[CUT_SEU_CAT_DESIGN_REGISTERS] = 1.5;
  });
  // The label must exist: -1 cast to unsigned would ask for a row far outside the table.
  auto const row = [&](char const* label) { return cells_of(*table, static_cast<unsigned>(row_of(*table, label))); };
  using CELLS = std::vector<std::string>;
  EXPECT_EQ(row("Configuration (CRAM)"), (CELLS{"Configuration (CRAM)", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(row("   --Routing"), (CELLS{"   --Routing", "<1", "<1", "<1", "<1", "<1"}));
  EXPECT_EQ(row("RAM"), (CELLS{"RAM", "11", "6", "3", "2", "1"}));
  EXPECT_EQ(row("Registers"), (CELLS{"Registers", "20", "0", "2", "1", "0"}));
  EXPECT_EQ(row("   --Design FF"), (CELLS{"   --Design FF", "20", "0", "2", "<1", "<1"}));
  EXPECT_EQ(row("TOTAL"), (CELLS{"TOTAL", "31", "6", "5", "3", "1"}));
}

// The panel of a fixture design, with the debug lines written while it was built.
TABLE panel_of(FITTED& fitted, std::string* lines = nullptr) {
  CUT_DEBUG_OUTPUT const debug;
  RDB_TABLE_OBJECT* table = nullptr;
  // The creator returns a raw pointer, which the return statement hands to a unique_ptr. The
  // captured text is passed on only if the caller asked for it.
  std::string const text = stdout_of([&] { table = PANEL::create_panel(fitted.design.facade(), true); });
  if (lines) *lines = text;
  return TABLE(table);
}

TEST(CutSeuPanels, PanelsBuiltOneAfterTheOtherAreEqual) {
  for (FAMILY_TYPES const& types : {k_wyvrel, k_duskavel, k_kestramo}) {
    FITTED fitted(types);
    std::string lines;
    TABLE const first = panel_of(fitted, &lines);
    ASSERT_NE(first, nullptr) << types.family;
    // These lines show what was counted from the netlist. Two fixed-point atoms and a
    // floating-point one make 3, the three LUTs yield a single 7-LUT, and the two RAM slices count
    // as 2 although they share a block.
    EXPECT_TRUE(contains(lines, "used DSP 3\n")) << "one per DSP atom on an ALM family\n" << lines;
    EXPECT_TRUE(contains(lines, "used 7 luts 1\n")) << lines;
    EXPECT_TRUE(contains(lines, "used embs 2\n")) << lines;
    // Built again from the same design. Since counts and FIT rates accumulate, any values kept
    // from the first build would show up here as larger numbers.
    TABLE const second = panel_of(fitted);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(text_of(*second), text_of(*first)) << types.family;
  }
}

// The report as a stage leaves it: both tables of the Wyvrel fixture filed in the
// report's current folder.
TEST(CutSeuPanels, TablesFiledByAStageReadAsCheckedIn) {
  FITTED fitted(k_wyvrel);
  // The report is shared by the whole process, so it is emptied first to keep tables of other
  // tests out of the text, and emptied again at the end for the tests that follow.
  rdb_clear_report();
  // release() is needed because the temporary unique_ptr would otherwise destroy the table while
  // the folder still refers to it.
  for (RDB_TABLE_OBJECT* table :
       {panel_of(fitted).release(), PANEL::create_panel_seu_input(fitted.design.facade(), true)}) {
    ASSERT_NE(table, nullptr);
    rdb_get_current_folder()->add_object(table);
  }
  // Compares the complete text, so an intended change of a label, a number or the table order also
  // needs the stored file updated.
  EXPECT_EQ(text_of(rdb_get_report()), read_file_text(std::string(KORVANE_TEST_DATA) + "/rpt/seu_tables.txt"));
  rdb_clear_report();
}

}  // namespace
