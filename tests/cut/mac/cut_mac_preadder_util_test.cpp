// The pre-adder utility base: operand sources, coefficients and subtraction read and
// written from the multiplier rows, the multiplier bounds, and its debug file.
#include "cut_mac_preadder_util_sys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_sgate.h"
#include "cfg_test_value.h"
#include "counting_param_writer.h"
#include "cut_cga_util_sys.h"
#include "gen/gen_log.h"
#include "internal_error_catcher.h"
#include "temp_dir.h"

namespace {

// The rows of multipliers a and b, or of a alone; no family answers of its own.
class AB_FAMILY : public CUT_MAC_PREADDER_UTIL {
 public:
  // Takes both rows from the base, then cuts the atom and gate tables to the wanted length. With
  // rows = 1 just multiplier a's row is left, which lets a test ask for multiplier 1 of a block
  // that does have two multipliers and so reach the table bound.
  AB_FAMILY(CUT_MAC_UTIL_CLASS_GEN const& gen, unsigned rows = 2) : CUT_MAC_PREADDER_UTIL(gen) {
    fill_ab_rows();
    m_atom_param_tbl.resize(rows);
    m_sgate_param_tbl.resize(rows);
  }
  bool is_feature_available() const override { return true; }
  bool can_have_preadder_coefficient(CDB_ATOM_NODE const*, CDB_SGATE_NODE const*) const override { return false; }
  bool is_signed_input_port(CDB_ATOM_NODE const*, CDB_SGATE_NODE const*, DB_INPUT_PORT_TYPE) override { return false; }
  void set_signed_input_port(CDB_ATOM_NODE*, CDB_SGATE_NODE*, DB_INPUT_PORT_TYPE, bool) override {}
  unsigned get_input_port_natural_width(CDB_ATOM_NODE const*, CDB_SGATE_NODE const*, DB_INPUT_PORT_TYPE) override {
    return 0;
  }
};

// Writes straight to the atom's parameters, past the utility's writer, so set-up does not add to
// writer->writes. A failed ASSERT here ends this helper but not the test that called it.
void set(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) {
  ASSERT_TRUE(cut_get_cga()->set_enum_data(atom, id, value));
}

class CutMacPreadderUtil : public testing::Test {
 protected:
  CDB_ATOM_NODE* block(CDB_MAC_MODE_ENUM mode) {
    CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_WYVREL_MAC_ENUM);
    set(atom, CGA_ENUM_OPERATION_MODE, mode);
    return atom;
  }

  CDB_ATOM_NETLIST netlist;
  CDB_SGATE_TEST_BUILDER build;
  // Members are built in this order: the writer must exist before gen takes its share, and gen
  // before util is made from it.
  std::shared_ptr<COUNTING_WRITER> writer = std::make_shared<COUNTING_WRITER>();
  CUT_MAC_UTIL_CLASS_GEN gen{DEV_FAMILY_WYVREL, false, writer};
  AB_FAMILY util{gen};
};

TEST_F(CutMacPreadderUtil, SourcesAndSubtractionOfAtomsAndGates) {
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_SUMOF2);
  EXPECT_TRUE(util.is_coefficient_used(atom, nullptr, 0)) << "an unset x source reads as the coefficients";
  EXPECT_FALSE(util.is_preadder_used(atom, nullptr, 0));
  // The sources are given x first, then y. One operand from the pre-adder is enough for
  // is_preadder_used(), here y.
  util.set_operand_sources(atom, nullptr, 1, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_PREADDER);
  util.set_preadder_subtract(atom, nullptr, 1, true);
  EXPECT_EQ(writer->writes, 3) << "every write through the writer";
  EXPECT_TRUE(util.is_preadder_used(atom, nullptr, 1));
  EXPECT_FALSE(util.is_coefficient_used(atom, nullptr, 1));
  EXPECT_TRUE(util.is_preadder_subtract(atom, nullptr, 1));
  EXPECT_FALSE(util.is_preadder_used(atom, nullptr, 0)) << "multiplier a keeps its own parameters";
  EXPECT_EQ(cut_cga_get_bool_data(atom, CGA_BOOL_PREADDER_SUBTRACT_B, true), true);

  // The same queries on a gate. Its parameters are set on the gate itself and for multiplier a
  // alone, so multiplier 1 still reports no pre-adder.
  CDB_SGATE_WYSIWYG_GENERIC* gate = build.add_wysiwyg(CDB_WYVREL_MAC_ENUM);
  gate->set_param_int(WYS_PARAM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_PREADDER);
  gate->set_param_int(WYS_PARAM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_INPUT);
  gate->set_param_int(WYS_PARAM_PREADDER_SUBTRACT_A, 1);
  EXPECT_TRUE(util.is_preadder_used(nullptr, gate, 0));
  EXPECT_FALSE(util.is_coefficient_used(nullptr, gate, 0));
  EXPECT_TRUE(util.is_preadder_subtract(nullptr, gate, 0));
  EXPECT_FALSE(util.is_preadder_used(nullptr, gate, 1));
}

TEST_F(CutMacPreadderUtil, OperandSourcesAreReadXFirstAndLogged) {
  TEMP_DIR const dir;
  gen_set_current_revision(dir.path().string(), "top");
  CFG_TEST_VALUE const dump("dump_mac_unified_util", "on");
  // A second utility, made after the project directory and the switch are set; the fixture's util
  // was built before either.
  AB_FAMILY logged{gen};
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_SUMOF2);
  set(atom, CGA_ENUM_OPERAND_SOURCE_MBY, CDB_MAC_OP_SRC_PREADDER);
  set(atom, CGA_ENUM_OPERAND_SOURCE_MBX, CDB_MAC_OP_SRC_COEF);
  // Both start at a value that is not expected back, so a result left unwritten shows up.
  CDB_MAC_OP_SRC_ENUM x = CDB_MAC_OP_SRC_INPUT;
  CDB_MAC_OP_SRC_ENUM y = CDB_MAC_OP_SRC_INPUT;
  logged.get_operand_sources(atom, nullptr, 1, &x, &y);
  EXPECT_EQ(x, CDB_MAC_OP_SRC_COEF);
  EXPECT_EQ(y, CDB_MAC_OP_SRC_PREADDER);
  std::string const text = read_file_text(dir.path() / "mac_basic_util.util_dump");
  EXPECT_NE(text.find("\n\n--- get_operand_sources() ---ATOM: "), std::string::npos) << text;
  // The results come back x first, but the logged line prints the mby source before mbx.
  EXPECT_NE(text.find("Mult element-> 1| operand_source_mby-> preadder| operand_source_mbx-> coef "), std::string::npos)
      << text;

  // The pre-adder utility's own file is apart from the basic utility's, and the second call adds
  // to it and does not replace it.
  logged.dump_debug_file("own %d\n", 1);
  logged.dump_debug_file("own %d\n", 2);
  EXPECT_EQ(read_file_text(dir.path() / "mac_preadder_util.util_dump"), "own 1\nown 2\n");
  // The revision is global and would outlast the test, still pointing at the directory that
  // belongs to dir.
  gen_set_current_revision("", "");
}

// Two bounds are checked in turn. For multiplier 2 the block's count refuses first (2 < 2 fails).
// With one row, multiplier 1 passes that (1 < 2) and the table size refuses it (1 < 1 fails).
TEST_F(CutMacPreadderUtil, MultipliersBeyondTheBlockOrTheRowsAreRefused) {
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_SUMOF2);  // two multipliers
  CDB_MAC_OP_SRC_ENUM x, y;
  std::string const beyond_block = "mul_elem < m_basic_util->get_num_of_mult_elements(atom_mac, 0)";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_operand_sources(atom, nullptr, 2, &x, &y)), beyond_block)
      << "a number equal to the count";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_operand_sources(atom, nullptr, 2, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT)),
            beyond_block);
  EXPECT_EQ(writer->writes, 0);

  AB_FAMILY one_row{gen, 1};
  std::string const beyond_rows = "mul_elem < m_atom_param_tbl.size()";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(one_row.get_operand_sources(atom, nullptr, 1, &x, &y)), beyond_rows);
  EXPECT_EQ(
      INTERNAL_ERROR_TEXT(one_row.set_operand_sources(atom, nullptr, 1, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT)),
      beyond_rows);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(one_row.is_preadder_used(atom, nullptr, 1)), beyond_rows);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(one_row.set_preadder_subtract(atom, nullptr, 1, true)), beyond_rows);
  CDB_SGATE_WYSIWYG_GENERIC* gate = build.add_wysiwyg(CDB_WYVREL_MAC_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(one_row.is_preadder_subtract(nullptr, gate, 1)), "mul_elem < m_sgate_param_tbl.size()");
  EXPECT_EQ(writer->writes, 0);
}

TEST_F(CutMacPreadderUtil, NodeRules) {
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_SUMOF2);
  CDB_SGATE_WYSIWYG_GENERIC* gate = build.add_wysiwyg(CDB_WYVREL_MAC_ENUM);
  CDB_MAC_OP_SRC_ENUM x, y;
  std::string const exactly_one = "(atom_mac == 0 && sgate_mac != 0) || (atom_mac != 0 && sgate_mac == 0)";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_preadder_used(atom, gate, 0)), exactly_one);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_operand_sources(nullptr, nullptr, 0, &x, &y)), exactly_one);
  // A lone gate passes the rule above, but these calls handle atoms alone; is_preadder_used() and
  // is_preadder_subtract() do take gates.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_operand_sources(nullptr, gate, 0, &x, &y)), "Unhandled");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_preadder_subtract(nullptr, gate, 0, true)), "Unhandled");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_legal(nullptr, gate)), "Unhandled");
  EXPECT_TRUE(util.is_legal(atom, nullptr));
  // An atom that is there but is no DSP block gets past the null rule and is stopped by the type
  // check.
  CDB_ATOM_NODE* logic = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  EXPECT_EQ(
      INTERNAL_ERROR_TEXT(util.set_operand_sources(logic, nullptr, 0, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_INPUT)),
      "atom_mac->is_mac()");
  // The error comes from the constructor: with no basic utility for the family the object cannot
  // be made.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(AB_FAMILY(CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_INVALID, false, nullptr))),
            "m_basic_util != 0");
}

}  // namespace
