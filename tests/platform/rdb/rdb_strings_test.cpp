// Every report string the fitter reports print, with its text to the character.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rdb/rdb_strings.h"

namespace {

// One row of the table below. It holds bare pointers and frees nothing, so the characters it
// points at must outlive the table; string literals do.
struct STRING_CASE {
  // The constant's identifier as spelled in the source. It is used only to label a failure.
  char const* name;
  // What the constant holds in this build.
  char const* text;
  // The wording written out by hand in this file, so an edit to the constant's definition shows up
  // as a mismatch here.
  char const* expected;
};

// This has to be a macro because a function could not see how its argument was spelled. #name
// turns the identifier into text without expanding it, while the plain name yields the constant's
// value. CASE(RDB_YES, "Yes") thus becomes STRING_CASE{"RDB_YES", RDB_YES, "Yes"}.
#define CASE(name, expected) STRING_CASE{#name, name, expected}

// A string has its wording checked only if it has a row here. The size of this table is also the
// lower bound in the second test, so list a constant once: a duplicate row raises the bound
// without adding a distinct text.
std::vector<STRING_CASE> const REPORT_STRINGS = {
    // Values
    CASE(RDB_NONE, "None"),
    CASE(RDB_YES, "Yes"),
    CASE(RDB_NO, "No"),
    CASE(RDB_NOT_APPLICABLE, "N/A"),
    // Summary rows and stages
    CASE(RDB_STATUS, "Status"),
    CASE(RDB_REVISION_NAME, "Revision Name"),
    CASE(RDB_TOP_LEVEL_ENTITY_NAME, "Top-level Entity Name"),
    CASE(RDB_FAMILY, "Family"),
    CASE(RDB_DEVICE, "Device"),
    CASE(RDB_TIMING_MODELS, "Timing Models"),
    CASE(RDB_POWER_MODELS, "Power Models"),
    CASE(RDB_DEVICE_STATUS, "Device Status"),
    CASE(RDB_FITTER, "Fitter"),
    CASE(RDB_POWER_ANALYZER, "Power Analyzer"),
    CASE(RDB_PEV_FILE_GENERATOR, "Power Estimate File Generator"),
    CASE(RDB_TRQ, "Timing Analyzer"),
    CASE(RDB_IN_PROGRESS, "In progress"),
    CASE(RDB_SUCCESSFUL, "Successful"),
    CASE(RDB_FAILED, "Failed"),
    CASE(RDB_ANALYZED, "Analyzed"),
    CASE(RDB_UNASSIGNED, "Unassigned"),
    CASE(RDB_PRE_PACKED_COUNT, "(pre-packing count)"),
    CASE(RDB_TAB, "    "),
    // Resource rows
    CASE(RDB_TOTAL_MACROCELLS, "Total macrocells"),
    CASE(RDB_TOTAL_PINS, "Total pins"),
    CASE(RDB_TOTAL_VIRTUAL_PINS, "Total virtual pins"),
    CASE(RDB_TOTAL_MEMORY_BITS, "Total memory bits"),
    CASE(RDB_TOTAL_BLOCK_MEMORY_BITS, "Total block memory bits"),
    CASE(RDB_TOTAL_BLOCK_RAMS, "Total RAM Blocks"),
    CASE(RDB_TOTAL_LUTRAM_BITS, "Total LUT-RAM bits"),
    CASE(RDB_DSP_HLES, "Total DSP Blocks"),
    CASE(RDB_TOTAL_ESRAM, "Total ESRAM blocks"),
    CASE(RDB_TOTAL_UIB, "Total UIB blocks"),
    CASE(RDB_TOTAL_DIB_CHANNELS, "Total DIB channels"),
    CASE(RDB_TOTAL_GXB_RXS, "Total HSSI RX channels used as receivers"),
    CASE(RDB_TOTAL_GXB_TXS, "Total HSSI TX channels used as transmitters"),
    CASE(RDB_TOTAL_PLLS, "Total PLLs"),
    CASE(RDB_TOTAL_DLLS, "Total DLLs"),
    CASE(RDB_UFMS, "Total UFM blocks"),
    CASE(RDB_TOTAL_REGISTERS, "Total registers"),
    CASE(RDB_TOTAL_DEDICATED_LOGIC_REGISTERS, "Total dedicated logic registers"),
    CASE(RDB_TOTAL_LOGIC_USAGE, "Total logic usage"),
    CASE(RDB_LOGIC_UTILIZATION_IN_ALMS, "Logic utilization (in ALMs)"),
    CASE(RDB_LOGIC_UTILIZATION_WARNING, "Logic utilization warning"),
    CASE(RDB_NUM_ALMS_CONTAINING_VPINS, "ALMs containing virtual pins"),
    // Entity-table columns and headings
    CASE(RDB_LU_ALM_NEEDED, "ALMs needed [=A-B+C]"),
    CASE(RDB_LU_ALM_FINAL, "[A] ALMs used in final placement"),
    CASE(RDB_LU_ALM_RECOVERABLE, "[B] Estimate of ALMs recoverable by dense packing"),
    CASE(RDB_LU_ALM_UNAVAILABLE, "[C] Estimate of ALMs unavailable"),
    CASE(RDB_ADCS, "ADCs"),
    CASE(RDB_IOPLLS, "IOPLLs"),
    CASE(RDB_FPLLS, "FPLLs"),
    CASE(RDB_HSSI_RX_PCS, "HSSI RX PCSs"),
    CASE(RDB_HSSI_RX_PMA, "HSSI RX PMAs"),
    CASE(RDB_HSSI_TX_PCS, "HSSI TX PCSs"),
    CASE(RDB_HSSI_TX_PMA, "HSSI TX PMAs"),
    CASE(RDB_ENTITY_RESOURCE_UTILIZATION, "Resource Utilization by Entity"),
    CASE(RDB_COMPILATION_HIERARCHY_NODE, "Compilation Hierarchy Node"),
    CASE(RDB_FULL_HIERARCHY_NAME, "Full Hierarchy Name"),
    CASE(RDB_ENTITY_NAME, "Entity Name"),
    CASE(RDB_LIBRARY_NAME, "Library Name"),
    CASE(RDB_BBIC_REPORT_SECTION_NOT_SHOWN, "(not shown for fast preservation)"),
    // Assignments
    CASE(RDB_ASSIGNMENTS_NAME, "Assignment Name"),
    CASE(RDB_ASSIGNMENTS_VALUE, "Value"),
    CASE(RDB_ASSIGNMENTS_ENTITY, "Entity"),
    CASE(RDB_ASSIGNMENTS_FROM, "From"),
    CASE(RDB_ASSIGNMENTS_TO, "To"),
    // DSP tables
    CASE(RDB_TBLE_INT_DSP_BLOCK_DETAILS, "Fixed Point DSP Block Details"),
    CASE(RDB_TBLE_FP_DSP_BLOCK_DETAILS, "Floating Point DSP Block Details"),
    CASE(RDB_TBLE_DSP_BLOCK_SUMMARY, "DSP Block Usage Summary"),
    CASE(RDB_TBLE_HDR_NAME, "Name"),
    CASE(RDB_TBLE_HDR_MODE, "Mode"),
    CASE(RDB_TBLE_HDR_LOCATION, "Location"),
    CASE(RDB_TBLE_HDR_SIGN, "Sign Representation"),
    CASE(RDB_TBLE_HDR_DATAAX_REG, "Data AX Input Register"),
    CASE(RDB_TBLE_HDR_DATAAY_REG, "Data AY Input Register"),
    CASE(RDB_TBLE_HDR_DATAAZ_REG, "Data AZ Input Register"),
    CASE(RDB_TBLE_HDR_DATABX_REG, "Data BX Input Register"),
    CASE(RDB_TBLE_HDR_DATABY_REG, "Data BY Input Register"),
    CASE(RDB_TBLE_HDR_DATABZ_REG, "Data BZ Input Register"),
    CASE(RDB_TBLE_HDR_DATACX_REG, "Data CX Input Register"),
    CASE(RDB_TBLE_HDR_DATACY_REG, "Data CY Input Register"),
    CASE(RDB_TBLE_HDR_DATADX_REG, "Data DX Input Register"),
    CASE(RDB_TBLE_HDR_DATADY_REG, "Data DY Input Register"),
    CASE(RDB_TBLE_HDR_DATAEX_REG, "Data EX Input Register"),
    CASE(RDB_TBLE_HDR_DATAEY_REG, "Data EY Input Register"),
    CASE(RDB_TBLE_HDR_DATAFX_REG, "Data FX Input Register"),
    CASE(RDB_TBLE_HDR_DATAFY_REG, "Data FY Input Register"),
    CASE(RDB_TBLE_HDR_PIPELINE_REG, "Pipeline Register"),
    CASE(RDB_TBLE_HDR_PIPELINE_REG_ONE, "First Pipeline Register"),
    CASE(RDB_TBLE_HDR_PIPELINE_REG_TWO, "Second Pipeline Register"),
    CASE(RDB_TBLE_HDR_OUTPUT_REG, "Output Register"),
    CASE(RDB_TBLE_HDR_SHIFT_REGISTER_CHAIN, "Shift Register Chain"),
    CASE(RDB_TBLE_HDR_PRE_ADDER, "Pre-adder"),
    CASE(RDB_TBLE_HDR_COEFFICIENT_STORAGE, "Coefficient Storage"),
    CASE(RDB_TBLE_HDR_OUTPUT_ADDER_CHAIN, "Output Adder Chain"),
    CASE(RDB_TBLE_HDR_OUTPUT_ACCUMULATOR, "Output Accumulator"),
    CASE(RDB_TBLE_HDR_REG_USAGE, "Register Usage"),
    CASE(RDB_TBLE_HDR_REG_USE_OPTIMIZED_FOR_TIMING, "Registers Used as Optimized for Timing"),
    CASE(RDB_TBLE_HDR_STAT_NAME, "Statistic"),
    CASE(RDB_TBLE_HDR_NUM_USED, "Number Used"),
    CASE(RDB_REGISTERED, "Registered"),
    CASE(RDB_UNREGISTERED, "Unregistered"),
    CASE(RDB_UNREG_CONST, "Unregistered (constant)"),
    CASE(RDB_FULLY_PACKED, "Fully packed"),
    CASE(RDB_PARTIALLY_PACKED, "Partially packed"),
    CASE(RDB_UNPACKED, "Unpacked"),
};

// EXPECT_STREQ compares characters, not addresses, so letter case, blanks and punctuation all
// count. A mismatch does not stop the loop, and one run reports every wrong string.
TEST(RdbStrings, EachReportStringReadsItsTextExactly) {
  // All rows share this source line, so the streamed name is what tells which constant failed.
  for (STRING_CASE const& c : REPORT_STRINGS) EXPECT_STREQ(c.text, c.expected) << c.name;
  // The indent is four blanks; a tab character would fail here even though it may look the same in
  // a report.
  EXPECT_STREQ(RDB_TAB, "    ");
}

// Turns the definition list itself into checks. RDB_STRING is defined first, and the include then
// expands each entry into one insertion. set::insert returns false in second when an equal text is
// already there, so the later entry of a pair is the one reported.
TEST(RdbStrings, NoTwoStringsOfTheTableAreAlike) {
  // One set serves all the expanded statements, so repeats are found however far apart the two
  // entries stand.
  std::set<std::string> texts;
// The text must be a string literal, because it is joined to its neighbours at compile time:
// RDB_STRING(A, "x") reports A repeats "x". The macro ends in its own semicolon, so entries need
// none.
#define RDB_STRING(name, text) EXPECT_TRUE(texts.insert(text).second) << #name " repeats \"" text "\"";
#include "rdb_strings.def"
  // Without this bound the test would pass if the include expanded to nothing, since no insertion
  // would run. It is a minimum, not an equality, so the list may hold strings that have no row
  // above.
  EXPECT_GE(texts.size(), REPORT_STRINGS.size());
}

}  // namespace
