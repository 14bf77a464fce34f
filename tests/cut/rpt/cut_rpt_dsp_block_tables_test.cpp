// The DSP block tables: register-packing records and their cells, the fixed-point and
// floating-point detail tables, the DSP counts, the summary table and the classic
// statistics functions, on fixture netlists over devices of families 52, 54 and 29.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../mac/basic_mac_fixture.h"
#include "cdb/cdb_atom_netlist.h"
#include "current_device.h"
#include "cut_cga_util_sys.h"
#include "cut_debug_output.h"
#include "cut_mac_unified_util_sys.h"
#include "cut_rpt_dsp_block_tables_impl.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_device.h"
#include "dsym/cdb_dsp_enums.h"
#include "dmgr/dmgr_utility.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "rdb/rdb_text.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "test_compilation.h"

namespace {

using TEXTS = std::vector<std::vector<std::string>>;
using ROW = std::vector<std::string>;

// DSP atoms named below the root, whose parameters and ports a test sets in a line.
// The fixed-point ones take their operands from their inputs (not from coefficients)
// where their type has the parameters.
class DSP_NETLIST {
 public:
  // Builds a netlist of the builder's own, for the functions that take a netlist directly and need
  // no compilation.
  DSP_NETLIST() = default;
  // Into the compilation's netlist, which a report utility on its facade reads.
  explicit DSP_NETLIST(TEST_COMPILATION& compilation) : m_builder(compilation.netlist(), compilation.names()) {}
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& name, int mode) {
    CDB_ATOM_NODE* atom = m_builder.atom(type, name);
    set(atom, CGA_ENUM_OPERATION_MODE, mode);
    // Calls the parameter interface directly and ignores its result, because an atom type may lack
    // some of these sources. Tests that want a coefficient or the pre-adder override the source
    // afterwards, so they must do so after this method returns.
    if (atom->is_mac())
      for (CGA_ENUM_DATA_ENUM source : {CGA_ENUM_OPERAND_SOURCE_MAX, CGA_ENUM_OPERAND_SOURCE_MAY,
                                        CGA_ENUM_OPERAND_SOURCE_MBX, CGA_ENUM_OPERAND_SOURCE_MBY})
        cut_get_cga()->set_enum_data(atom, source, CDB_MAC_OP_SRC_INPUT);
    return atom;
  }
  template <class PARAM, class VALUE>
  static void set(CDB_ATOM_NODE* atom, PARAM param, VALUE value) {
    basic_mac_fixture::BASIC_MAC_NETLIST::set(atom, param, value);
  }
  // Bit 0 of the input driven by a logic cell.
  void drive(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) {
    // The logic cell is made at the first call and drives every later input of this netlist. It is
    // one more atom in the netlist, but no DSP atom, so the DSP records and counts are not changed
    // by it.
    if (!m_logic) m_logic = m_builder.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "logic");
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_logic, DB_DATA_OUT), NETLIST_BUILDER::in(atom, port));
  }
  CDB_ATOM_NETLIST* top() const { return m_builder.top(); }
  NETLIST_BUILDER& builder() { return m_builder; }

 private:
  NETLIST_BUILDER m_builder;
  CDB_ATOM_NODE* m_logic = nullptr;
};

// The table an operation made and the debug lines it wrote.
struct TABLE_RUN {
  // A plain pointer that the receiver has to free or hand on: texts_of and the unique_ptrs below
  // free the table, and the report test gives it to a folder.
  RDB_TABLE_OBJECT* table;
  std::string output;
};
template <class COLLECT>
TABLE_RUN with_debug_lines(COLLECT collect) {
  // The debug switch has to be alive while collect runs, since the lines are captured during that
  // call. The table comes out through the captured reference, as stdout_of returns the text.
  CUT_DEBUG_OUTPUT const debug;
  TABLE_RUN run{nullptr, {}};
  run.output = stdout_of([&] { run.table = collect(); });
  return run;
}

// A compilation with the part's device current, whose report utility reads the
// netlist a test builds.
struct DSP_COMPILATION {
  explicit DSP_COMPILATION(char const* part = "WYV-A5-F484-C6") : device(part) {}
  template <class MEMBER>
  TABLE_RUN collect(MEMBER member) {
    // The report utility lives for this one call. The table it returns is used after it is gone.
    CUT_RPT_UTILITY report(&compilation.facade());
    return with_debug_lines([&] { return member(report); });
  }

  // The order of these members matters: they are constructed from top to bottom, and net's
  // initializer takes the compilation. The device is also current before any atom is made.
  TEST_COMPILATION compilation;
  CURRENT_DEVICE device;
  DSP_NETLIST net{compilation};
};

// The table's texts, and the table freed.
TEXTS texts_of(RDB_TABLE_OBJECT* table) {
  // A fatal ASSERT cannot be used in a function that returns a value, so a null table is recorded
  // as a failure and an empty result is returned instead.
  EXPECT_NE(table, nullptr);
  if (!table) return {};
  // The table is deleted when this function returns. Whoever needs its name or footer has to read
  // them before the call.
  std::unique_ptr<RDB_TABLE_OBJECT> const owned(table);
  return table->get_texts();
}

// Register packing.

TEST(CutRptDspRegisterPacking, InputStatusFollowsTheFirstTermAndItsRegister) {
  CURRENT_DEVICE const device;
  DSP_NETLIST net;
  CDB_ATOM_NODE* dsp = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "dsp", CDB_MAC_MODE_M27X27);
  net.drive(dsp, DB_IPORT_AX);
  NETLIST_BUILDER::in(dsp, DB_IPORT_AY);  // a term that nothing drives
  net.drive(dsp, DB_IPORT_BX);
  // The clock on BX is what makes it packed. AX is driven as well but has no clock, so it reads as
  // an unpacked port with the text for no.
  net.set(dsp, CGA_ENUM_BX_CLOCK, 1);
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    e_cut_rpt_dsp_atom_port_reg_pack_status_enum status;
    char const* text;
  } const cases[] = {
      {DB_IPORT_AX, DSP_REG_UNPACKED, RDB_NO},
      {DB_IPORT_AY, DSP_REG_NO_PORT, RDB_NONE},
      {DB_IPORT_AZ, DSP_REG_NO_PORT, RDB_NONE},
      {DB_IPORT_BX, DSP_REG_PACKED, RDB_YES},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(cut_fill_in_input_port_registered_enum(dsp, c.port, 0), c.status) << c.port;
    EXPECT_EQ(cut_convert_dsp_reg_pack_enum_to_rdb_string(c.status), c.text);
  }
  // The value 7 is none of the statuses, and it is shown as none instead of raising an error.
  EXPECT_EQ(cut_convert_dsp_reg_pack_enum_to_rdb_string(e_cut_rpt_dsp_atom_port_reg_pack_status_enum(7)), RDB_NONE);
  // A null atom is an internal error here, and the expected text is the condition that failed.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_fill_in_input_port_registered_enum(nullptr, DB_IPORT_AX, 0)), "atom");
}

TEST(CutRptDspRegisterPacking, OneRecordPerFixedPointAtomWithItsPipelineStages) {
  CURRENT_DEVICE const device;
  DSP_NETLIST net;
  CDB_ATOM_NODE* first = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "first", CDB_MAC_MODE_M27X27);
  net.drive(first, DB_IPORT_AX);
  net.set(first, CGA_ENUM_AX_CLOCK, 1);
  net.set(first, CGA_ENUM_SECOND_PIPELINE_CLOCK, 2);
  net.set(first, CGA_ENUM_OUTPUT_CLOCK, 1);
  // The floating-point atom stands between the two fixed-point ones, so the two records show both
  // that it is skipped and that the netlist's order is kept.
  net.atom(CDB_ATOM_WYVREL_FP_MAC_ENUM, "fp", CDB_MAC_MODE_SP_MULT);
  CDB_ATOM_NODE* second = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "second", CDB_MAC_MODE_M27X27);

  std::vector<s_cut_rpt_dsp_atoms_reg_pack_stats> const records = CUT_RPT_UTILITY::get_dsp_atoms_reg_pack_stats(net.top());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].atom, first);
  EXPECT_EQ(records[0].port_status[0], DSP_REG_PACKED);
  // Only AX was given an input. The remaining entries still exist in the record and read as no
  // port, so the array can be indexed by input without a length check.
  for (int i = 1; i < CUT_DSP_DATA_INPUT_COUNT; ++i) EXPECT_EQ(records[0].port_status[i], DSP_REG_NO_PORT) << i;
  using STATUSES = std::vector<e_cut_rpt_dsp_atom_port_reg_pack_status_enum>;
  // Entry 0 is the input pipeline stage, which has no clock here, and entry 1 is the second stage,
  // whose clock was set. A swap of the stages would reverse the two.
  EXPECT_EQ(records[0].pipeline_status, (STATUSES{DSP_REG_UNPACKED, DSP_REG_PACKED}));
  EXPECT_EQ(records[0].output_status, DSP_REG_PACKED);
  EXPECT_EQ(records[1].atom, second);
  EXPECT_EQ(records[1].output_status, DSP_REG_UNPACKED);
  // A null netlist gives no records and no error, unlike the null atom above.
  EXPECT_TRUE(CUT_RPT_UTILITY::get_dsp_atoms_reg_pack_stats(nullptr).empty());
}

// Sign texts.

TEST(CutRptDspSign, MultipliersOfTheModeDecide) {
  CURRENT_DEVICE const device{"KES-K3-F484-C7"};
  struct CASE {
    int mode;
    bool result_b;
    std::vector<CGA_BOOL_DATA_ENUM> signed_params;
    char const* sign;
  } const cases[] = {
      // Mode 2 reads B only when RESULTB is used.
      {CDB_MAC_MODE_M18X18_FULL, false, {CGA_BOOL_SIGNED_MAX, CGA_BOOL_SIGNED_MAY}, "Signed"},
      {CDB_MAC_MODE_M18X18_FULL, false, {CGA_BOOL_SIGNED_MAX, CGA_BOOL_SIGNED_MAY, CGA_BOOL_SIGNED_MBX}, "Signed"},
      {CDB_MAC_MODE_M18X18_FULL, true, {CGA_BOOL_SIGNED_MAX, CGA_BOOL_SIGNED_MAY}, "Mixed"},
      {CDB_MAC_MODE_M18X18_FULL, false, {}, "Unsigned"},
      {CDB_MAC_MODE_M27X27, false, {CGA_BOOL_SIGNED_MAX}, "Mixed"},
      {CDB_MAC_MODE_M18X18_SUMOF2, false, {CGA_BOOL_SIGNED_MAX, CGA_BOOL_SIGNED_MAY}, "Mixed"},
      {CDB_MAC_MODE_COMPLEX_MULT, false,
       {CGA_BOOL_SIGNED_MAX, CGA_BOOL_SIGNED_MAY, CGA_BOOL_SIGNED_MBX, CGA_BOOL_SIGNED_MBY}, "Signed"},
      // A signed, B unsigned.
      {CDB_MAC_MODE_COMPLEX_MULT, false, {CGA_BOOL_SIGNED_MAX, CGA_BOOL_SIGNED_MAY}, "Mixed"},
      {CDB_MAC_MODE_M9X9_SUMOF4, false, {}, "Unsigned"},
      {CDB_MAC_MODE_M9X9_SUMOF6, false, {CGA_BOOL_SIGNED_MFY}, "Mixed"},
  };
  // A multiplier is signed if both operands are, unsigned if neither is, and mixed otherwise;
  // multipliers that differ also give Mixed. The 27x27 case has X signed and Y unsigned, so it is
  // Mixed on its own, while the complex case is Mixed because A is signed and B is not.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    CASE const& c = cases[i];
    DSP_NETLIST net;
    CDB_ATOM_NODE* dsp = net.atom(CDB_ATOM_KESTRAMO_MAC_ENUM, "dsp", c.mode);
    // Sign parameters that a case does not list stay unset and read as unsigned. In the last case
    // MFY alone is signed, so the result would be Unsigned if the sixth multiplier were not read.
    for (CGA_BOOL_DATA_ENUM param : c.signed_params) net.set(dsp, param, true);
    // A RESULTB width brings multiplier B into the 18x18 mode. With A signed and B's signs unset
    // the text turns from Signed into Mixed.
    if (c.result_b) net.set(dsp, CGA_UINT_RESULT_B_WIDTH, 36u);
    EXPECT_EQ(cut_get_mult_atom_sign(dsp), c.sign) << "case " << i;
  }
}

TEST(CutRptDspSign, OtherAtomsModesAndUnreadableSigns) {
  CURRENT_DEVICE const device;
  DSP_NETLIST net;
  // A null atom and a floating-point atom have no sign text, and neither is an error. An
  // unrecognized mode on a fixed-point atom is one.
  EXPECT_EQ(cut_get_mult_atom_sign(nullptr), "");
  EXPECT_EQ(cut_get_mult_atom_sign(net.atom(CDB_ATOM_WYVREL_FP_MAC_ENUM, "fp", CDB_MAC_MODE_SP_MULT)), "");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_mult_atom_sign(net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "m1", 1))),
            "Unrecognized mac mode");
  // Family 52's block has no signs of multipliers C to F.
  CDB_ATOM_NODE* four = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "four", CDB_MAC_MODE_M9X9_SUMOF4);
  // The same mode gives Unsigned on the KES part above, where the signs of C and D can be read.
  // Here the failed read must surface as an error and not pass for unsigned.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_mult_atom_sign(four)), "Illegal MAC atom state");
}

TEST(CutRptDspSign, ShiftRegisterChainOfEitherOperand) {
  CURRENT_DEVICE const device;
  DSP_NETLIST net;
  CDB_ATOM_NODE* dsp = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "dsp", CDB_MAC_MODE_M27X27);
  // Both operands start out explicitly false, and then BY alone is switched on, which is enough to
  // report a cascade.
  net.set(dsp, CGA_BOOL_AY_USE_SCAN_IN, false);
  net.set(dsp, CGA_BOOL_BY_USE_SCAN_IN, false);
  EXPECT_FALSE(cut_get_mult_atom_input_cascaded(dsp));
  net.set(dsp, CGA_BOOL_BY_USE_SCAN_IN, true);
  EXPECT_TRUE(cut_get_mult_atom_input_cascaded(dsp));
  EXPECT_FALSE(cut_get_mult_atom_input_cascaded(nullptr));
  EXPECT_FALSE(cut_get_mult_atom_input_cascaded(net.atom(CDB_ATOM_WYVREL_FP_MAC_ENUM, "fp", CDB_MAC_MODE_SP_MULT)));
}

TEST(CutRptDspMode, NamesOfBothKindsAndNoneOutsideTheTable) {
  CURRENT_DEVICE const device;
  DSP_NETLIST net;
  EXPECT_EQ(cut_get_atom_mode_string(net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "m", CDB_MAC_MODE_M27X27)),
            "Independent 27x27");
  EXPECT_EQ(cut_get_atom_mode_string(net.atom(CDB_ATOM_WYVREL_FP_MAC_ENUM, "fp", CDB_MAC_MODE_FP32_MULT)),
            "FP32 Multiplier");
  // An atom that is no DSP block has an empty mode name. A null atom is refused here, whereas the
  // sign and cascade functions accept it.
  EXPECT_EQ(cut_get_atom_mode_string(net.builder().atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "l")), "");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_atom_mode_string(nullptr)), "atom != 0");
}

// Fixed-point detail table.

TEST(CutRptDspBlockDetail, WithoutFixedPointAtomsNothingIsShown) {
  DSP_COMPILATION design;
  design.net.atom(CDB_ATOM_WYVREL_FP_MAC_ENUM, "fp", CDB_MAC_MODE_SP_MULT);
  // The lambda receives a report utility over the compilation's netlist, so this goes through the
  // member function and also checks the debug lines it writes.
  auto const [table, output] = design.collect([](CUT_RPT_UTILITY& report) { return report.collect_dsp_block_detail(); });
  EXPECT_EQ(table, nullptr);
  EXPECT_NE(output.find("Entering CUT 28nm families and beyond DSP Block Details collection"), std::string::npos)
      << output;
  // With no fixed-point atom the collection still announces itself, then says that the table is
  // not displayed. The null table leaves nothing to free.
  EXPECT_NE(output.find("Not displaying DSP Block Details table"), std::string::npos) << output;
  EXPECT_EQ(output.find("Displaying DSP"), std::string::npos) << output;
}

// The heading's register columns after the four leading ones, up to the output register.
ROW register_headings(ROW const& heading) {
  // Cuts off the four leading and the six trailing columns. The heading needs at least ten texts,
  // because the subtraction below is unsigned. For the WYV part, 18 columns leave 8: six inputs
  // and two pipeline stages.
  ROW registers(heading.begin() + 4, heading.end());
  registers.resize(registers.size() - 6);
  return registers;
}

// The three parts below share these six inputs. The KES block adds C to F, which have X and Y but
// no Z, for 14 inputs in total.
ROW const k_a_and_b_inputs = {RDB_TBLE_HDR_DATAAX_REG, RDB_TBLE_HDR_DATAAY_REG, RDB_TBLE_HDR_DATAAZ_REG,
                              RDB_TBLE_HDR_DATABX_REG, RDB_TBLE_HDR_DATABY_REG, RDB_TBLE_HDR_DATABZ_REG};

ROW joined(ROW first, ROW const& second) {
  // The first row is taken by value, so the shared constant passed in stays as it is.
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST(CutRptDspBlockDetail, TheFirstAtomsInputsAndPipelineStagesHeadTheTable) {
  struct CASE {
    char const* part;
    CDB_ATOM_TYPE type;
    ROW registers;
  } const cases[] = {
      {"WYV-A5-F484-C6", CDB_ATOM_WYVREL_MAC_ENUM,
       joined(k_a_and_b_inputs, {RDB_TBLE_HDR_PIPELINE_REG_ONE, RDB_TBLE_HDR_PIPELINE_REG_TWO})},
      {"DUS-D4-F484-C6", CDB_ATOM_DUSKAVEL_MAC_ENUM, joined(k_a_and_b_inputs, {RDB_TBLE_HDR_PIPELINE_REG})},
      {"KES-K3-F484-C7", CDB_ATOM_KESTRAMO_MAC_ENUM,
       joined(k_a_and_b_inputs, {RDB_TBLE_HDR_DATACX_REG, RDB_TBLE_HDR_DATACY_REG, RDB_TBLE_HDR_DATADX_REG,
                                 RDB_TBLE_HDR_DATADY_REG, RDB_TBLE_HDR_DATAEX_REG, RDB_TBLE_HDR_DATAEY_REG,
                                 RDB_TBLE_HDR_DATAFX_REG, RDB_TBLE_HDR_DATAFY_REG})},
  };
  // The columns between the fixed ends vary with the block type: 6 inputs and 2 stages, 6 and 1,
  // and 14 and none. A fresh device and netlist per case keep the parts apart.
  for (CASE const& c : cases) {
    CURRENT_DEVICE const device{c.part};
    DSP_NETLIST net;
    net.atom(c.type, "dsp", CDB_MAC_MODE_M27X27);
    TEXTS const texts = texts_of(cut_collect_dsp_block_detail(net.top()));
    // One heading row and one row for the atom. The size is asserted because the lines below index
    // both rows.
    ASSERT_EQ(texts.size(), 2u) << c.part;
    EXPECT_EQ(ROW(texts[0].begin(), texts[0].begin() + 4),
              (ROW{RDB_TBLE_HDR_NAME, RDB_TBLE_HDR_MODE, RDB_TBLE_HDR_LOCATION, RDB_TBLE_HDR_SIGN}));
    EXPECT_EQ(register_headings(texts[0]), c.registers) << c.part;
    EXPECT_EQ(ROW(texts[0].end() - 6, texts[0].end()),
              (ROW{RDB_TBLE_HDR_OUTPUT_REG, RDB_TBLE_HDR_SHIFT_REGISTER_CHAIN, RDB_TBLE_HDR_PRE_ADDER,
                   RDB_TBLE_HDR_COEFFICIENT_STORAGE, RDB_TBLE_HDR_OUTPUT_ADDER_CHAIN, RDB_TBLE_HDR_OUTPUT_ACCUMULATOR}));
    EXPECT_EQ(texts[1].size(), texts[0].size()) << c.part;
  }
}

TEST(CutRptDspBlockDetail, CellsOfInputsPipelinesOutputAndFeatures) {
  CURRENT_DEVICE const device;
  DSP_NETLIST net;
  CDB_ATOM_NODE* dsp = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "dsp", CDB_MAC_MODE_M27X27);
  net.set(dsp, CGA_BOOL_SIGNED_MAX, true);
  net.set(dsp, CGA_BOOL_SIGNED_MAY, true);
  net.drive(dsp, DB_IPORT_AX);
  NETLIST_BUILDER::in(dsp, DB_IPORT_AY);  // unconnected
  // This clock belongs to the first pipeline stage, so that stage reads yes and the second,
  // without a clock, reads no.
  net.set(dsp, CGA_ENUM_INPUT_PIPELINE_CLOCK, 1);
  net.set(dsp, CGA_ENUM_OUTPUT_CLOCK, 1);
  // Scan-in on BY alone must turn the shift register chain cell to yes, just as it does for the
  // cascade query.
  net.set(dsp, CGA_BOOL_BY_USE_SCAN_IN, true);
  net.set(dsp, CGA_BOOL_USE_CHAINADDER, true);
  TEXTS const texts = texts_of(cut_collect_dsp_block_detail(net.top()));
  ASSERT_EQ(texts.size(), 2u);
  // Finds a cell by its heading, so the checks do not depend on column positions. A missing
  // heading gives a text that no expected cell has, and the failure then names the cause.
  auto const cell = [&](char const* heading) {
    auto const at = std::find(texts[0].begin(), texts[0].end(), heading);
    return at == texts[0].end() ? std::string("(no column)") : texts[1].at(at - texts[0].begin());
  };
  EXPECT_EQ(texts[1][0], "dsp");
  EXPECT_EQ(cell(RDB_TBLE_HDR_MODE), "Independent 27x27");
  // Both operands of A were made signed above, and the 27x27 mode uses no other multiplier.
  EXPECT_EQ(cell(RDB_TBLE_HDR_SIGN), "Signed");
  EXPECT_EQ(cell(RDB_TBLE_HDR_DATAAX_REG), RDB_NO);
  EXPECT_EQ(cell(RDB_TBLE_HDR_DATAAY_REG), RDB_NONE) << "a term that nothing drives is no port";
  EXPECT_EQ(cell(RDB_TBLE_HDR_PIPELINE_REG_ONE), RDB_YES);
  EXPECT_EQ(cell(RDB_TBLE_HDR_PIPELINE_REG_TWO), RDB_NO);
  EXPECT_EQ(cell(RDB_TBLE_HDR_OUTPUT_REG), RDB_YES);
  EXPECT_EQ(cell(RDB_TBLE_HDR_SHIFT_REGISTER_CHAIN), RDB_YES);
  // The fixture set the operand sources to the inputs, so neither operand comes from the
  // pre-adder.
  EXPECT_EQ(cell(RDB_TBLE_HDR_PRE_ADDER), RDB_NO);
  EXPECT_EQ(cell(RDB_TBLE_HDR_OUTPUT_ADDER_CHAIN), RDB_YES);
  EXPECT_EQ(cell(RDB_TBLE_HDR_OUTPUT_ACCUMULATOR), RDB_NO);
}

// A block of another type later in the netlist gets the cells of its own inputs and
// pipeline stages.
TEST(CutRptDspBlockDetail, ALaterAtomOfOtherInputsHasARowOfItsOwnLength) {
  CURRENT_DEVICE const device;
  DSP_NETLIST net;
  net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "first", CDB_MAC_MODE_M27X27);
  net.atom(CDB_ATOM_KESTRAMO_MAC_ENUM, "second", CDB_MAC_MODE_M27X27);
  TEXTS const texts = texts_of(cut_collect_dsp_block_detail(net.top()));
  // The heading row and a row for each of the two atoms.
  ASSERT_EQ(texts.size(), 3u);
  // Name, mode, location and sign; the data inputs; the pipeline stages; output and features.
  EXPECT_EQ(texts[0].size(), 4u + 6 + 2 + 6);
  EXPECT_EQ(texts[1].size(), texts[0].size());
  // The first atom fixes the heading at 4 + 6 + 2 + 6 = 18 columns, while this row has 4 + 14 + 0
  // + 6 = 24 cells. Past the fourth column its cells cannot be matched to the heading by position.
  EXPECT_EQ(texts[2].size(), 4u + 14 + 0 + 6);
  EXPECT_EQ(ROW(texts[2].begin() + 4, texts[2].begin() + 18), ROW(14, RDB_NONE)) << "no input is connected";
}

// Floating-point detail table.

TEST(CutRptFpDspBlockDetail, WithoutFloatingPointAtomsOnlyTheEntryLine) {
  DSP_COMPILATION design;
  // The fixed-point atom must not bring up the floating-point table. In this case the entry line
  // is the sole output checked for, with no line saying that the table is left out.
  design.net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "dsp", CDB_MAC_MODE_M27X27);
  auto const [table, output] =
      design.collect([](CUT_RPT_UTILITY& report) { return report.collect_fp_dsp_block_detail(); });
  EXPECT_EQ(table, nullptr);
  EXPECT_NE(output.find("Entering CUT FP DSP Block Details collection"), std::string::npos) << output;
  EXPECT_EQ(output.find("Displaying"), std::string::npos) << output;
}

TEST(CutRptFpDspBlockDetail, RegisterCellsWithAndWithoutChainIn) {
  struct CASE {
    char const* part;
    CDB_ATOM_TYPE type;
    int mode;
    std::vector<DB_INPUT_PORT_TYPE> inputs;
    std::vector<CGA_ENUM_DATA_ENUM> registered;
    // For each part these name the adder A register, the pipeline register of the chain input, and
    // a register that the tested mode does not use.
    CGA_ENUM_DATA_ENUM adder_a, chain_pl, outside;
  } const cases[] = {
      {"DUS-D4-F484-C6", CDB_ATOM_DUSKAVEL_FP_MAC_ENUM, CDB_MAC_MODE_SP_MULT_ADD,
       {DB_IPORT_AX, DB_IPORT_AY, DB_IPORT_AZ}, {CGA_ENUM_AY_CLOCK, CGA_ENUM_AZ_CLOCK}, CGA_ENUM_AX_CLOCK,
       CGA_ENUM_AX_CHAININ_PL_CLOCK, CGA_ENUM_ACCUMULATE_CLOCK},
      {"KES-K3-F484-C7", CDB_ATOM_KESTRAMO_FP_MAC_ENUM, CDB_MAC_MODE_FP32_MULT_ADD,
       {DB_IPORT_FP32_ADDER_A, DB_IPORT_FP32_MULT_A, DB_IPORT_FP32_MULT_B},
       {CGA_ENUM_FP32_MULT_A_CLKEN, CGA_ENUM_FP32_MULT_B_CLKEN}, CGA_ENUM_FP32_ADDER_A_CLKEN,
       CGA_ENUM_FP32_ADDER_A_CHAININ_PL_CLKEN, CGA_ENUM_ACCUMULATE_CLKEN},
  };
  auto const& names = ktl_get_translator<CGA_ENUM_DATA_ENUM>();
  for (CASE const& c : cases) {
    CURRENT_DEVICE const device{c.part};
    DSP_NETLIST net;
    // The two atoms get the same mode, driven inputs and registers and differ in the chain input
    // alone, so any difference between their rows comes from that.
    CDB_ATOM_NODE* chained = net.atom(c.type, "chained", c.mode);
    net.set(chained, CGA_BOOL_USE_CHAININ, true);
    CDB_ATOM_NODE* alone = net.atom(c.type, "alone", c.mode);
    net.set(alone, CGA_BOOL_USE_CHAININ, false);
    for (CDB_ATOM_NODE* atom : {chained, alone}) {
      for (DB_INPUT_PORT_TYPE port : c.inputs) net.drive(atom, port);
      for (CGA_ENUM_DATA_ENUM param : c.registered) net.set(atom, param, 1);
    }
    TEXTS const texts = texts_of(cut_collect_fp_dsp_block_detail(net.top()));
    ASSERT_EQ(texts.size(), 3u) << c.part;
    auto const cell = [&](std::size_t row, char const* heading) {
      auto const at = std::find(texts[0].begin(), texts[0].end(), heading);
      return at == texts[0].end() ? std::string("(no column)") : texts[row].at(at - texts[0].begin());
    };
    // The column headings are the user strings of the parameters themselves, so the translator
    // supplies the text to look for on either part.
    char const* registered = names.get_user_string(c.registered.front());
    char const* adder_a = names.get_user_string(c.adder_a);
    char const* chain_pl = names.get_user_string(c.chain_pl);
    EXPECT_EQ(texts[1][0], "chained");
    EXPECT_EQ(cell(1, registered), RDB_REGISTERED) << c.part;
    // With the chain input in use, adder A's register does not apply and reads none, although its
    // port is driven. The chain's pipeline register applies instead and is unregistered, since no
    // clock was set for it.
    EXPECT_EQ(cell(1, adder_a), RDB_NONE) << c.part;
    EXPECT_EQ(cell(1, chain_pl), RDB_UNREGISTERED) << c.part;
    EXPECT_EQ(cell(1, names.get_user_string(c.outside)), RDB_NONE) << c.part;
    EXPECT_EQ(cell(1, RDB_TBLE_HDR_OUTPUT_ADDER_CHAIN), RDB_YES) << c.part;
    // Without the chain input, adder A counts again and has no register. The two multiplier inputs
    // do have theirs, which makes the usage partially packed.
    EXPECT_EQ(cell(2, adder_a), RDB_UNREGISTERED) << c.part;
    EXPECT_EQ(cell(2, RDB_TBLE_HDR_OUTPUT_ADDER_CHAIN), RDB_NO) << c.part;
    EXPECT_EQ(cell(2, RDB_TBLE_HDR_REG_USAGE), RDB_PARTIALLY_PACKED) << c.part;
  }
}

TEST(CutRptFpDspBlockDetail, UsageAndTimingTexts) {
  CURRENT_DEVICE const device{"DUS-D4-F484-C6"};
  DSP_NETLIST net;
  CDB_ATOM_NODE* fp = net.atom(CDB_ATOM_DUSKAVEL_FP_MAC_ENUM, "fp", CDB_MAC_MODE_SP_MULT);
  net.set(fp, CGA_BOOL_USE_CHAININ, false);
  net.drive(fp, DB_IPORT_AY);
  net.drive(fp, DB_IPORT_AZ);
  // The inputs are driven but no register is used yet, so the atom is unpacked and not timing
  // optimized.
  EXPECT_EQ(get_fp_mac_register_usage_status(fp), RDB_UNPACKED);
  EXPECT_EQ(get_fp_mac_register_is_timing_optimized_status(fp), RDB_NO);
  // Multiplier mode: AY and AZ through the multiplier pipeline to the output.
  for (CGA_ENUM_DATA_ENUM param : {CGA_ENUM_AY_CLOCK, CGA_ENUM_AZ_CLOCK}) net.set(fp, param, 1);
  // Two of the four registers on the multiplier's path are set, which makes the usage partial.
  // Pipeline and output registers below complete the path, and the same atom becomes fully packed
  // and timing optimized.
  EXPECT_EQ(get_fp_mac_register_usage_status(fp), RDB_PARTIALLY_PACKED);
  for (CGA_ENUM_DATA_ENUM param : {CGA_ENUM_MULT_PIPELINE_CLOCK, CGA_ENUM_OUTPUT_CLOCK}) net.set(fp, param, 1);
  EXPECT_EQ(get_fp_mac_register_usage_status(fp), RDB_FULLY_PACKED);
  EXPECT_EQ(get_fp_mac_register_is_timing_optimized_status(fp), RDB_YES);
  CDB_ATOM_NODE* dsp = net.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "dsp", CDB_MAC_MODE_M27X27);
  // Both functions demand a floating-point atom, so a caller has to filter out the fixed-point
  // ones first.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(get_fp_mac_register_usage_status(dsp)), "atom_fp_mac->is_fp_mac()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(get_fp_mac_register_is_timing_optimized_status(dsp)), "atom_fp_mac->is_fp_mac()");
}

// DSP counts.

TEST(CutRptDspCounts, ElementsAndTheDenseMergingEstimate) {
  CURRENT_DEVICE const device;
  DSP_NETLIST net;
  // Two independent 18x18 without the B multiplier's inputs fill half a block.
  CDB_ATOM_NODE* half = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "half", CDB_MAC_MODE_M18X18_FULL);
  CDB_ATOM_NODE* fp = net.atom(CDB_ATOM_WYVREL_FP_MAC_ENUM, "fp", CDB_MAC_MODE_SP_MULT);
  // A single half block has no partner, so merging saves nothing. The floating-point atom is no
  // partner for it.
  EXPECT_EQ(CUT_RPT_UTILITY::get_recoverable_dsp_count_by_dense_merging(net.top()), 0);
  net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "half2", CDB_MAC_MODE_M18X18_FULL);
  net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "whole", CDB_MAC_MODE_M27X27);
  // The two halves fit into one block instead of two, which saves one. The 27x27 atom fills a
  // block and changes nothing.
  EXPECT_EQ(CUT_RPT_UTILITY::get_recoverable_dsp_count_by_dense_merging(net.top()), 1);
  net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "half3", CDB_MAC_MODE_M18X18_FULL);
  // Three halves need two blocks, so the saving stays 3 - 2 = 1. The odd half is left over.
  EXPECT_EQ(CUT_RPT_UTILITY::get_recoverable_dsp_count_by_dense_merging(net.top()), 1);
  EXPECT_EQ(CUT_RPT_UTILITY::get_dsp_mac_elements_used(net.top()), 0);
  EXPECT_EQ(CUT_RPT_UTILITY::get_dsp_mac_elements_used(nullptr), 0);
  // The count per atom is 1 for the fixed-point atom and 0 for the floating-point one, while the
  // count over the netlist above stays at 0 for these same atoms.
  EXPECT_EQ(CUT_RPT_UTILITY::get_dsp_mac_elements_used_in_atom(half), 1);
  EXPECT_EQ(CUT_RPT_UTILITY::get_dsp_mac_elements_used_in_atom(fp), 0);
  EXPECT_EQ(cut_get_mac_elements_used(half), 1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_dsp_mac_elements_used_in_atom(nullptr)), "atom != 0");
}

TEST(CutRptDspCounts, TheClassicChainQueriesEndInTheirInternalErrors) {
  CURRENT_DEVICE const device;
  DSP_NETLIST net;
  CDB_ATOM_NODE* dsp = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "dsp", CDB_MAC_MODE_M27X27);
  // These queries require the separate multiplier and output atoms of the classic blocks. This
  // atom is neither, so both stop at their checks, whereas the lookup of a multiplier node simply
  // returns null.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_mult_has_chain(dsp)), "node != 0 && node->is_mac_mult()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_mac_has_output_adder_chain(dsp)), "node != 0 && node->is_mac_out()");
  EXPECT_EQ(cut_get_mult_node(dsp, DB_IPORT_AX), nullptr);
}

// Summary table.

TABLE_RUN summary_of(std::string const& name, CDB_ATOM_NETLIST* netlist) {
  // Calls the free function directly on a netlist, for tests that have a device but no
  // compilation.
  return with_debug_lines([&] { return cut_collect_dsp_block_summary(name, netlist); });
}

TEST(CutRptDspBlockSummary, ADeviceWithoutDspElementsCountsNothing) {
  DSP_COMPILATION design{"KLX-L1-F256-C8"};
  design.net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "dsp", CDB_MAC_MODE_M27X27);
  auto const [table, output] =
      design.collect([](CUT_RPT_UTILITY& report) { return report.collect_dsp_block_summary("Fitter", true); });
  // The netlist holds a DSP atom, yet no table is made, as the device offers none of the elements
  // named in the debug line.
  EXPECT_EQ(table, nullptr);
  EXPECT_NE(output.find("Doing CUT DSP Reports prime: false, int: false, float: false"), std::string::npos)
      << output;
  DMGR_UTILITY::destroy_device();
  // Without a device the summary ends in an internal error. That differs from a device without DSP
  // elements, which merely yields no table.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_collect_dsp_block_summary("Fitter", design.net.top())),
            "dev_basic_info != nullptr");
}

TEST(CutRptDspBlockSummary, FloatingPointAtomsGiveModeRowsAndTheTotalOnly) {
  CURRENT_DEVICE const device{"DUS-D4-F484-C6"};
  DSP_NETLIST net;
  net.atom(CDB_ATOM_DUSKAVEL_FP_MAC_ENUM, "a", CDB_MAC_MODE_SP_MULT);
  net.atom(CDB_ATOM_DUSKAVEL_FP_MAC_ENUM, "b", CDB_MAC_MODE_SP_MULT);
  net.atom(CDB_ATOM_DUSKAVEL_FP_MAC_ENUM, "c", CDB_MAC_MODE_SP_ADD);
  TABLE_RUN const run = summary_of("Fitter", net.top());
  // The flags do not follow the netlist's atoms: int is true with floating-point atoms alone, and
  // it was false for the KLX part despite a fixed-point atom.
  EXPECT_NE(run.output.find("Doing CUT DSP Reports prime: false, int: true, float: false"), std::string::npos)
      << run.output;
  ASSERT_NE(run.table, nullptr);
  // Name and footer are read here because texts_of below deletes the table.
  EXPECT_EQ(run.table->get_name(), std::string("Fitter ") + RDB_TBLE_DSP_BLOCK_SUMMARY);
  EXPECT_EQ(run.table->get_footer(), "");
  // The whole table is compared, so an additional feature or sign row would fail too. The total is
  // 2 + 1 = 3.
  EXPECT_EQ(texts_of(run.table), (TEXTS{{RDB_TBLE_HDR_STAT_NAME, RDB_TBLE_HDR_NUM_USED},
                                        {"Floating Point Multiplier", "2"},
                                        {"Floating Point Adder", "1"},
                                        {"Total number of DSP blocks", "3"}}));
}

TEST(CutRptDspBlockSummary, OnlyTheStageSynthesisGetsTheFooter) {
  CURRENT_DEVICE const device{"DUS-D4-F484-C6"};
  DSP_NETLIST net;
  net.atom(CDB_ATOM_DUSKAVEL_FP_MAC_ENUM, "a", CDB_MAC_MODE_SP_MULT);
  struct CASE {
    char const* stage;
    char const* footer;
  } const cases[] = {
      {"Synthesis", "Note: DSP block merging and most register packing occurs during the fitter."},
      {"Synthesis 2", ""},
      {"synthesis", ""},
  };
  // The stage name is compared in full and with its case, so a suffix or a lower-case first letter
  // loses the footer. The table name takes the stage as it was given.
  for (CASE const& c : cases) {
    std::unique_ptr<RDB_TABLE_OBJECT> const table(summary_of(c.stage, net.top()).table);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->get_footer(), c.footer) << c.stage;
    EXPECT_EQ(table->get_name(), std::string(c.stage) + " " + RDB_TBLE_DSP_BLOCK_SUMMARY);
  }
}

// The feature rows of a summary, by name.
std::map<std::string, std::string> rows_of(TEXTS const& texts) {
  std::map<std::string, std::string> rows;
  // Starts at 1 to skip the heading. A map drops the order of the rows and would hide a repeated
  // name, so tests on order compare the texts directly.
  for (std::size_t i = 1; i < texts.size(); ++i) rows[texts[i].at(0)] = texts[i].at(1);
  return rows;
}

TEST(CutRptDspBlockSummary, FeaturesAndSignsOfFixedPointAtoms) {
  CURRENT_DEVICE const device;
  DSP_NETLIST net;
  // Sub-location 1: its mode, the total and its features count, its signs do not.
  CDB_ATOM_NODE* upper = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "upper", CDB_MAC_MODE_M27X27);
  net.set(upper, CGA_UINT_MODE_SUB_LOCATION, 1u);
  net.set(upper, CGA_BOOL_USE_CHAINADDER, true);
  net.set(upper, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_PREADDER);
  // Mode 2 without RESULTB: multiplier A only, signed.
  CDB_ATOM_NODE* one = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "one", CDB_MAC_MODE_M18X18_FULL);
  net.set(one, CGA_BOOL_SIGNED_MAX, true);
  net.set(one, CGA_BOOL_SIGNED_MAY, true);
  net.set(one, CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_COEF);
  // Mode 2 with RESULTB: A unsigned and B mixed.
  CDB_ATOM_NODE* two = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "two", CDB_MAC_MODE_M18X18_FULL);
  // The width brings in multiplier B, so this atom alone adds two multipliers to the sign rows.
  net.set(two, CGA_UINT_RESULT_B_WIDTH, 36u);
  net.set(two, CGA_BOOL_SIGNED_MBX, true);
  std::map<std::string, std::string> const rows = rows_of(texts_of(summary_of("Fitter", net.top()).table));
  // The three sign rows come from two atoms: the atom one gives a signed A, and the atom two gives
  // an unsigned A and a B with X signed and Y not. The atom upper adds the pre-adder and the adder
  // chain, and one adds the coefficient storage.
  EXPECT_EQ(rows, (std::map<std::string, std::string>{
                      {"Independent 27x27", "1"},
                      {"Two Independent 18x18", "2"},
                      {"Total number of DSP blocks", "3"},
                      {"Fixed Point Signed Multiplier", "1"},
                      {"Fixed Point Unsigned Multiplier", "1"},
                      {"Fixed Point Mixed Sign Multiplier", "1"},
                      {"Fixed Point Dedicated Pre-Adder", "1"},
                      {"Fixed Point Dedicated Coefficient Storage", "1"},
                      {"Fixed Point Dedicated Output Adder Chain", "1"},
                  }));
}

TEST(CutRptDspBlockSummary, SignCountsByMode) {
  CURRENT_DEVICE const device{"KES-K3-F484-C7"};
  struct CASE {
    int mode;
    bool result_b;
    int multipliers;
  } const cases[] = {
      {CDB_MAC_MODE_M18X18_FULL, false, 1}, {CDB_MAC_MODE_M18X18_FULL, true, 2}, {CDB_MAC_MODE_M27X27, true, 1},
      {CDB_MAC_MODE_M18X18_SUMOF2, false, 2}, {CDB_MAC_MODE_COMPLEX_MULT, false, 2},
      {CDB_MAC_MODE_M9X9_SUMOF4, false, 4}, {CDB_MAC_MODE_M9X9_SUMOF6, false, 6},
  };
  // The facade gets an empty pointer to the parameter interface, and the counting below works with
  // it. The braces matter: with parentheses in their place this line could be read as the
  // declaration of a function.
  CUT_MAC_UNIFIED_UTIL facade(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE>{});
  for (CASE const& c : cases) {
    DSP_NETLIST net;
    CDB_ATOM_NODE* dsp = net.atom(CDB_ATOM_KESTRAMO_MAC_ENUM, "dsp", c.mode);
    if (c.result_b) net.set(dsp, CGA_UINT_RESULT_B_WIDTH, 36u);
    // The function writes through four pointers, so fresh zeros per case keep the counts of one
    // mode from reaching the next.
    int counts[4] = {0, 0, 0, 0};
    cut_get_multiplier_info_tmp(&facade, dsp, &counts[0], &counts[1], &counts[2], &counts[3]);
    // No sign parameter is set, so each multiplier in use lands in the second counter and the
    // other three stay 0. A RESULTB width doubles the 18x18 count from 1 to 2 but leaves the 27x27
    // mode at 1.
    EXPECT_EQ(counts[1], c.multipliers) << c.mode;
    EXPECT_EQ(counts[0] + counts[2] + counts[3], 0) << c.mode;
  }
  DSP_NETLIST net;
  CDB_ATOM_NODE* m1 = net.atom(CDB_ATOM_KESTRAMO_MAC_ENUM, "m1", 1);
  int counts[4] = {0, 0, 0, 0};
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_multiplier_info_tmp(&facade, m1, &counts[0], &counts[1], &counts[2],
                                                            &counts[3])),
            "Unknown DSP basic mode!");
  // The atom passed here has the refused mode as well, so the text shows that the facade is
  // checked before the mode.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_multiplier_info_tmp(nullptr, m1, &counts[0], &counts[1], &counts[2],
                                                            &counts[3])),
            "mac_util");
}

TEST(CutRptDspBlockSummary, UnprintedRowsAndTensorRowsFirst) {
  CURRENT_DEVICE const device{"WYV-B7-F1152-I6"};
  DSP_NETLIST net;
  CDB_ATOM_NODE* dsp = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "dsp", CDB_MAC_MODE_M27X27);
  // Scan-in is in use, but the expected table below has no row for it.
  net.set(dsp, CGA_BOOL_AY_USE_SCAN_IN, true);
  CDB_ATOM_NODE* tensor = net.builder().atom(CDB_ATOM_WYVREL_DSP_PRIME_ENUM, "tensor");
  // Made through the builder and not through net.atom, because a tensor atom takes its mode from
  // this parameter and not from the operation mode.
  net.set(tensor, CGA_ENUM_DSP_MODE_2, CDB_DSP_PRIME_DSP_MODE_VECTOR_FP);
  TABLE_RUN const run = summary_of("Fitter", net.top());
  EXPECT_NE(run.output.find("Doing CUT DSP Reports prime: true, int: true, float: false"), std::string::npos)
      << run.output;
  TEXTS const texts = texts_of(run.table);
  // The order is part of the check: tensor modes, then the other modes, then the total and the
  // signs. The total covers both kinds, 1 + 1 = 2.
  EXPECT_EQ(texts, (TEXTS{{RDB_TBLE_HDR_STAT_NAME, RDB_TBLE_HDR_NUM_USED},
                          {"Vector Floating-Point", "1"},
                          {"Independent 27x27", "1"},
                          {"Total number of DSP blocks", "2"},
                          {"Fixed Point Unsigned Multiplier", "1"}}));
}

TEST(CutRptDspBlockSummary, CountsWithoutStatisticsOrDevice) {
  CURRENT_DEVICE const device;
  DSP_NETLIST net;
  CUT_DSP_SUMMARY_STATS stats{};
  DEV_BASIC_INFO* info = DMGR_UTILITY::get_current_device()->get_basic_info();
  // Both counting functions require the statistics and the device information, and name the
  // missing one in their error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_fill_in_dsp_summary_stats(info, net.top(), nullptr)), "dsp_stats");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_fill_in_dsp_summary_stats(nullptr, net.top(), &stats)), "dev_basic_info");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_fill_in_dsp_prime_summary_stats(info, net.top(), nullptr)), "dsp_stats");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_fill_in_dsp_prime_summary_stats(nullptr, net.top(), &stats)), "dev_basic_info");
  // Starting from 5 shows that a null netlist leaves the statistics as they were. With a start of
  // 0, a function that reset them would pass as well.
  stats.total_blocks = 5;
  cut_fill_in_dsp_summary_stats(info, nullptr, &stats);
  EXPECT_EQ(stats.total_blocks, 5) << "a null netlist counts nothing";
}

// A mode outside its counter is refused instead of counted past the end.
TEST(CutRptDspBlockSummary, AModeBeyondItsCounterIsAnInternalError) {
  CURRENT_DEVICE const device;
  DSP_NETLIST net;
  CDB_ATOM_NODE* dsp = net.builder().atom(CDB_ATOM_WYVREL_FP_MAC_ENUM, "fp");
  // The count itself is the first value past the end, as valid modes run from 0 to 36. The
  // assertion makes sure that the value was really stored, or the check below would be testing
  // another mode.
  ASSERT_TRUE(cut_get_cga()->set_enum_data(dsp, CGA_ENUM_OPERATION_MODE, CUT_DSP_MODE_COUNT));
  CUT_DSP_SUMMARY_STATS stats{};
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_fill_in_dsp_summary_stats(DMGR_UTILITY::get_current_device()->get_basic_info(),
                                                              net.top(), &stats)),
            "mode >= 0 && mode < 37");
}

// Classic statistics.

TEST(CutRptDspClassicStats, DeviceResourcesByModeAndWidth) {
  CURRENT_DEVICE device;
  DEV_BASIC_INFO* info = DMGR_UTILITY::get_current_device()->get_basic_info();
  DEV_ELEMENT_DESC blocks(DEV_ELEMENT_MAC), elements(DEV_ELEMENT_MAC_ELEMENT);
  // The tests below follow from 4 blocks and 32 elements, which make 8 elements a block.
  blocks.set_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT, 4);
  elements.set_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT, 32);
  info->add_element(blocks);
  info->add_element(elements);
  CUT_DSP_BLOCK_STATS stats;
  cut_initialize_dsp_block_stats(&stats);
  // Initialization leaves -1 for a count that has not been determined, which is distinct from 0,
  // the result for a combination that the device cannot offer.
  EXPECT_EQ(stats.usage[3][2].available, -1);
  cut_determine_device_resources(info, &stats);
  CUT_USAGE_STAT_STRUCT const& nine = stats.usage[CUT_CLASSIC_SIMPLE_MULT][CUT_CLASSIC_WIDTH_9];
  // A simple 9-bit multiplier takes one element, so a block holds 8 and the device 4 * 8 = 32.
  EXPECT_EQ(nine.max_per_block, 8.0f);
  EXPECT_EQ(nine.available, 32);
  EXPECT_EQ(stats.usage[CUT_CLASSIC_SIMPLE_MULT][CUT_CLASSIC_WIDTH_12].available, 0);
  // This combination uses up a whole block, which leaves one per block and 4 on the device.
  EXPECT_EQ(stats.usage[CUT_CLASSIC_FOUR_MULT_ADD][CUT_CLASSIC_WIDTH_18].max_per_block, 1.0f);
  EXPECT_EQ(stats.usage[CUT_CLASSIC_FOUR_MULT_ADD][CUT_CLASSIC_WIDTH_18].available, 4);
  EXPECT_EQ(stats.usage[CUT_CLASSIC_FOUR_MULT_ADD][CUT_CLASSIC_WIDTH_36].available, 0) << "32 elements, 8 a block";
  EXPECT_EQ(stats.misc[CUT_CLASSIC_MISC_BLOCK].available, 4);
  EXPECT_EQ(stats.misc[CUT_CLASSIC_MISC_ELEMENT].available, 32);
  EXPECT_EQ(stats.misc[CUT_CLASSIC_MISC_ELEMENT].max_per_block, 8.0f);
  // The device resources do not cover slices, so this entry keeps the -1 from the initialization.
  // The initialization must therefore run first.
  EXPECT_EQ(stats.misc[CUT_CLASSIC_MISC_BLOCK_SLICE].available, -1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_determine_device_resources(info, nullptr)), "dsp_stats != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_initialize_dsp_block_stats(nullptr)), "dsp_stats != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_initialize_usage_stat(nullptr)), "usage_stat != 0");
}

TEST(CutRptDspClassicStats, BlocksOf18BitElements) {
  CURRENT_DEVICE const device{"DUS-D4-F484-C6"};
  EXPECT_EQ(cut_get_element_usage(CUT_CLASSIC_MULT_ACCUM, CUT_CLASSIC_WIDTH_12), 4);
  EXPECT_EQ(cut_get_element_usage(CUT_CLASSIC_SHIFT, CUT_CLASSIC_WIDTH_32), 4);
  // Validity depends on the current device, so a CURRENT_DEVICE has to exist before the question.
  // On this part the simple multiplier is valid at 18 bits but not at 12 or 32.
  EXPECT_FALSE(cut_is_mode_width_combination_valid(CUT_CLASSIC_TWO_MULT_ADD, CUT_CLASSIC_WIDTH_18))
      << "no adder modes in this system";
  EXPECT_TRUE(cut_is_mode_width_combination_valid(CUT_CLASSIC_SIMPLE_MULT, CUT_CLASSIC_WIDTH_18));
  EXPECT_FALSE(cut_is_mode_width_combination_valid(CUT_CLASSIC_SIMPLE_MULT, CUT_CLASSIC_WIDTH_12));
  EXPECT_FALSE(cut_is_mode_width_combination_valid(CUT_CLASSIC_SIMPLE_MULT, CUT_CLASSIC_WIDTH_32));
}

TEST(CutRptDspClassicStats, TextsOfCountsAndStatistics) {
  std::string name = "DSP Block";
  cut_get_stat_string(&name);
  EXPECT_EQ(name, "DSP Blocks");
  std::string count;
  // The -1 of an undetermined count is shown as none, while real counts are written as decimal
  // numbers.
  cut_get_count_string(-1, &count);
  EXPECT_EQ(count, RDB_NONE);
  cut_get_count_string(12, &count);
  EXPECT_EQ(count, "12");
  CUT_USAGE_STAT_STRUCT stat{3, 2.5f, -1};
  std::vector<std::string> row = {"Simple Multiplier"};
  cut_add_usage_stat_str(&row, &stat, false);
  // The cells appended are the used count, the maximum per block and the available count. The 2.5
  // comes out as 2, and the available -1 as none.
  EXPECT_EQ(row, (std::vector<std::string>{"Simple Multiplier", "3", "2", RDB_NONE}));
  // With the flag set a single cell is appended, so the row grows from 4 to 5.
  cut_add_usage_stat_str(&row, &stat, true);
  EXPECT_EQ(row.size(), 5u);
  std::vector<std::string> empty;
  // The row must already hold the statistic's name, since the counts are appended after it.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_add_usage_stat_str(&empty, &stat, true)), "!data_row->empty()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_add_usage_stat_str(nullptr, &stat, true)), "data_row != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_add_usage_stat_str(&row, nullptr, true)), "usage_stat != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_stat_string(nullptr)), "stat_name != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_count_string(1, nullptr)), "count_string != 0");
  // The array is indexed by the statistic, and its one false entry is the element's.
  bool const valid[CUT_CLASSIC_MISC_STAT_COUNT] = {true, true, false, true, true, true, true, true, true};
  EXPECT_TRUE(cut_is_misc_stat_valid(CUT_CLASSIC_MISC_BLOCK, valid));
  EXPECT_FALSE(cut_is_misc_stat_valid(CUT_CLASSIC_MISC_ELEMENT, valid));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_is_misc_stat_valid(0, nullptr)), "misc_stat_is_valid_array != 0");
}

TEST(CutRptDspNames, TablesToTheCharacter) {
  // The names are found by position, so checks at the start, inside and at the end of a table
  // catch an entry that was dropped or inserted. Index 36 is the last of the 37 modes.
  EXPECT_STREQ(CUT_DSP_MODE_NAME[0], "Independent 9x9");
  EXPECT_STREQ(CUT_DSP_MODE_NAME[12], "Integer 36x36 / Complex 18x18");
  EXPECT_STREQ(CUT_DSP_MODE_NAME[36], "Complex Mult");
  EXPECT_STREQ(CUT_DSP_PRIME_MODE_NAME[13], "Tensor Accumulation Fixed-Point TWO");
  EXPECT_STREQ(CUT_RK_DSP_PRIME_MODE_NAME[2], "Tensor Accumulation Floating-Point");
  EXPECT_STREQ(CUT_DSP_MISC_NAME[CUT_DSP_MISC_OUTPUT_ACCUMULATOR], "Fixed Point Dedicated Output Accumulator");
  EXPECT_STREQ(CUT_DETAIL_SIGN_NAME[CUT_DETAIL_VARIABLE], "Variable");
  EXPECT_STREQ(CUT_DETAIL_HAS_CHAIN[2], "");
  EXPECT_STREQ(CUT_MISC_STAT_NAME_18_BIT[CUT_CLASSIC_MISC_ELEMENT], "DSP Block 18-bit Element");
  EXPECT_STREQ(CUT_MISC_STAT_NAME_OMBRISKII[CUT_CLASSIC_MISC_SHIFT_REGISTER_CHAIN],
               "Dedicated Input Shift Register Chain");
  // The input table lists A to F in order, with Z for A and B only. That puts AZ at index 2 and FY
  // at 13, the last of the 14 inputs.
  EXPECT_EQ(CUT_DSP_DATA_INPUTS[2].port, DB_IPORT_AZ);
  EXPECT_STREQ(CUT_DSP_DATA_INPUTS[13].heading, RDB_TBLE_HDR_DATAFY_REG);
  EXPECT_EQ(CUT_DSP_MULTIPLIER_SIGN_PARAMS[CUT_DSP_MULT_A].x, CGA_BOOL_SIGNED_MAX);
  EXPECT_EQ(CUT_DSP_MULTIPLIER_SIGN_PARAMS[CUT_DSP_MULT_F].y, CGA_BOOL_SIGNED_MFY);
}

// The report as a stage leaves it: the fixed-point detail table and the summary of
// three DSP blocks filed in the report's current folder.
TEST(CutRptDspReport, TablesFiledByAStageReadAsCheckedIn) {
  DSP_COMPILATION design;
  DSP_NETLIST& net = design.net;
  CDB_ATOM_NODE* sum = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "sum", CDB_MAC_MODE_M18X18_SUMOF2);
  for (CGA_BOOL_DATA_ENUM param : {CGA_BOOL_SIGNED_MAX, CGA_BOOL_SIGNED_MAY, CGA_BOOL_SIGNED_MBX, CGA_BOOL_SIGNED_MBY})
    net.set(sum, param, true);
  // All four inputs are driven, but the clocks below register AX and AY and not BX and BY, so one
  // row shows both packed and unpacked inputs.
  for (DB_INPUT_PORT_TYPE port : {DB_IPORT_AX, DB_IPORT_AY, DB_IPORT_BX, DB_IPORT_BY}) net.drive(sum, port);
  for (CGA_ENUM_DATA_ENUM clock : {CGA_ENUM_AX_CLOCK, CGA_ENUM_AY_SCAN_IN_CLOCK, CGA_ENUM_INPUT_PIPELINE_CLOCK,
                                   CGA_ENUM_SECOND_PIPELINE_CLOCK, CGA_ENUM_OUTPUT_CLOCK})
    net.set(sum, clock, 1);
  net.set(sum, CGA_BOOL_USE_CHAINADDER, true);
  // Among the three blocks this is the one given a location, so the location column is tested with
  // and without a place.
  sum->set_location(DEV_ELEMENT_MAC, 1);
  CDB_ATOM_NODE* mixed = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "mixed", CDB_MAC_MODE_M27X27);
  net.set(mixed, CGA_BOOL_SIGNED_MAX, true);
  net.set(mixed, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_PREADDER);
  net.drive(mixed, DB_IPORT_AY);
  net.drive(mixed, DB_IPORT_AZ);
  CDB_ATOM_NODE* half = net.atom(CDB_ATOM_WYVREL_MAC_ENUM, "half", CDB_MAC_MODE_M18X18_FULL);
  net.set(half, CGA_BOOL_AY_USE_SCAN_IN, true);
  // The operand comes from a coefficient here, which gives the summary its coefficient storage
  // row.
  net.set(half, CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_COEF);

  CUT_RPT_UTILITY report(&design.compilation.facade());
  // The report is shared beyond this test, so it is emptied first. A table left in it would appear
  // in the text and break the comparison.
  rdb_clear_report();
  // The elements of a braced list are evaluated from left to right, so the detail table is
  // collected and filed before the summary. The stage Synthesis gives the summary its footer,
  // which puts a footer into the text as well.
  for (RDB_TABLE_OBJECT* table : {report.collect_dsp_block_detail(), report.collect_dsp_block_summary("Synthesis", false)}) {
    ASSERT_NE(table, nullptr);
    // The folder takes over the table, so nothing here deletes it.
    rdb_get_current_folder()->add_object(table);
  }
  std::ostringstream text;
  rdb_write_text(text, rdb_get_report());
  // The comparison is exact, so any change to a heading, a cell text or the layout of the written
  // report needs a matching change in the checked-in file.
  EXPECT_EQ(text.str(), read_file_text(std::string(KORVANE_TEST_DATA) + "/rpt/dsp_block_tables.txt"));

  std::string error;
  // Reads the written text back. A null result carries its reason in error, which the assertion
  // below prints.
  std::unique_ptr<RDB_OBJECT> const back = rdb_from_text(text.str(), &error);
  ASSERT_NE(back, nullptr) << error;
  auto const* folder = dynamic_cast<RDB_FOLDER_OBJECT const*>(back.get());
  ASSERT_NE(folder, nullptr);
  ASSERT_EQ(folder->get_objects().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // The report still holds the original tables, in the order in which they were filed. Comparing
    // by index therefore also checks that reading keeps the order.
    auto const* original = dynamic_cast<RDB_TABLE_OBJECT const*>(rdb_get_report().get_objects()[i].get());
    auto const* read = dynamic_cast<RDB_TABLE_OBJECT const*>(folder->get_objects()[i].get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_texts(), original->get_texts());
    EXPECT_EQ(read->get_footer(), original->get_footer());
  }
  // Empties the shared report again, which frees later tests from these tables. The pointers into
  // it are not used after this.
  rdb_clear_report();
}
}  // namespace
