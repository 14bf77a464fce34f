// The pre-adder utility of families 28, 29, 42, 44 and 67: six multipliers' rows, the
// signedness of their ports and its setter, and the natural widths with the DISABLE_SCANIN
// rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_sgate.h"
#include "internal_error_catcher.h"
#include "preadder_fixture.h"
#include "numbered_name.h"

namespace {

using BLOCKS = preadder_fixture::PREADDER_BLOCKS_OF<CUT_MAC_KE_PREADDER_UTIL>;
// Within a table row the first of these is x, written to operand_source_max, and the second is y,
// written to operand_source_may.
constexpr auto C = CDB_MAC_OP_SRC_COEF, I = CDB_MAC_OP_SRC_INPUT, P = CDB_MAC_OP_SRC_PREADDER;

class CutMacKePreadderUtil : public testing::Test {
 protected:
  // A block taking a's (and so c to f's) sources as given, b's from the inputs.
  CDB_ATOM_NODE* block(CDB_MAC_MODE_ENUM mode, CDB_MAC_OP_SRC_ENUM x, CDB_MAC_OP_SRC_ENUM y, bool ay_use_scan_in,
                       bool by_use_scan_in = false) {
    // The counter is raised before use, so the first block of a test gets number 1 and each later
    // one in the same netlist gets a name of its own.
    CDB_ATOM_NODE* atom = blocks.block(mode, numbered("m", ++m_blocks));
    blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAX, x);
    blocks.net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, y);
    // Both scan flags are written even when false, so a case does not depend on what a new block
    // holds by default.
    blocks.net.set(atom, CGA_BOOL_AY_USE_SCAN_IN, ay_use_scan_in);
    blocks.net.set(atom, CGA_BOOL_BY_USE_SCAN_IN, by_use_scan_in);
    return atom;
  }

  // Must stay declared before util: members are initialised in declaration order, and util is
  // bound to an object that blocks owns.
  BLOCKS blocks{preadder_fixture::KESTRAMO, true};
  CUT_MAC_KE_PREADDER_UTIL& util = *blocks.util;

 private:
  int m_blocks = 0;
};

// Multiplier 1 (b) reads its own sources, while 0 and 2 to 5 share those of a. The helper leaves b
// on its inputs, so with a's y on the pre-adder and only a's subtract flag set, both queries must
// answer true for five elements and false for element 1.
TEST_F(CutMacKePreadderUtil, SixMultiplierRowsOfWhichFourOnGates) {
  EXPECT_NE(dynamic_cast<CUT_MAC_KE_BASIC_UTIL*>(util.get_basic_util()), nullptr);
  EXPECT_TRUE(util.is_feature_available());
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M9X9_SUMOF6, I, P, false);
  blocks.net.set(atom, CGA_BOOL_PREADDER_SUBTRACT_A, true);
  for (unsigned mul_elem = 0; mul_elem < 6; ++mul_elem) {
    SCOPED_TRACE(mul_elem);
    bool const shares_a = mul_elem != 1;
    EXPECT_EQ(util.is_preadder_used(atom, nullptr, mul_elem), shares_a);
    EXPECT_EQ(util.is_preadder_subtract(atom, nullptr, mul_elem), shares_a);
  }
  // Written through multiplier 5 and read back through multiplier 0, which shows that the two use
  // the same parameters. From here on the atom takes x from the coefficients and y from the input.
  util.set_operand_sources(atom, nullptr, 5, C, I);
  EXPECT_TRUE(util.is_coefficient_used(atom, nullptr, 0)) << "f writes a's sources";

  CDB_SGATE_TEST_BUILDER build;
  CDB_SGATE_WYSIWYG_GENERIC* gate = build.add_wysiwyg(CDB_KESTRAMO_MAC_ENUM);
  gate->set_param_int(WYS_PARAM_OPERAND_SOURCE_MAY, P);
  EXPECT_TRUE(util.is_preadder_used(nullptr, gate, 3));
  // Element 3 is the last row for a gate, so 4 trips the bounds check, although the same index was
  // answered for the atom above.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_preadder_used(nullptr, gate, 4)), "mul_elem < m_sgate_param_tbl.size()");
  EXPECT_FALSE(util.can_have_preadder_coefficient(atom, nullptr));
  // The answer depends on the mode: 9x9_sumof6 is refused above, while 27x27 is accepted even with
  // its operands on the inputs.
  EXPECT_TRUE(util.can_have_preadder_coefficient(block(CDB_MAC_MODE_M27X27, I, I, false), nullptr));
  EXPECT_TRUE(util.is_legal(atom, nullptr));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_legal(nullptr, gate)), "Unhandled");
}

// A port reports signed only when its operand is in use in that configuration, whatever the flag
// itself says. An AZ port, for example, follows signed_may when y comes from the pre-adder and
// answers false when y comes from the input.
TEST_F(CutMacKePreadderUtil, SignednessOfEachPort) {
  struct CASE {
    char const* what;
    CDB_MAC_MODE_ENUM mode;
    DB_INPUT_PORT_TYPE port;
    CDB_MAC_OP_SRC_ENUM x, y;
    bool ay_use_scan_in, by_use_scan_in;
    bool expected;
  } const cases[] = {
      {"CX from the input", CDB_MAC_MODE_M9X9_SUMOF4, DB_IPORT_CX, I, I, false, false, true},
      {"CX, a's x from the coefficients", CDB_MAC_MODE_M9X9_SUMOF4, DB_IPORT_CX, C, I, false, false, false},
      {"CX, a's x from the pre-adder", CDB_MAC_MODE_M9X9_SUMOF4, DB_IPORT_CX, P, I, false, false, true},
      {"FY", CDB_MAC_MODE_M9X9_SUMOF6, DB_IPORT_FY, C, P, false, false, true},
      {"AY while the scan chain is in use", CDB_MAC_MODE_M18X18_FULL, DB_IPORT_AY, I, I, true, false, true},
      {"SCANIN in use", CDB_MAC_MODE_M18X18_FULL, DB_IPORT_SCANIN, I, I, true, false, true},
      {"SCANIN unused", CDB_MAC_MODE_M18X18_FULL, DB_IPORT_SCANIN, I, I, false, false, false},
      {"BY fed by the scan chain", CDB_MAC_MODE_M18X18_SUMOF2, DB_IPORT_BY, I, I, false, true, false},
      {"AZ into the pre-adder", CDB_MAC_MODE_M18X18_FULL, DB_IPORT_AZ, C, P, false, false, true},
      {"AZ without the pre-adder", CDB_MAC_MODE_M18X18_FULL, DB_IPORT_AZ, I, I, false, false, false},
      {"EX of a four-multiplier block", CDB_MAC_MODE_M9X9_SUMOF4, DB_IPORT_EX, I, I, false, false, false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    CDB_ATOM_NODE* atom = block(c.mode, c.x, c.y, c.ay_use_scan_in, c.by_use_scan_in);
    // These flags are true in every case, so an expected false comes from the source, the scan
    // chain or the mode and not from a clear flag. signed_mfx is left out, which is why the debug
    // text below shows it as 0.
    for (CGA_BOOL_DATA_ENUM flag : {CGA_BOOL_SIGNED_MAY, CGA_BOOL_SIGNED_MBY, CGA_BOOL_SIGNED_MCX,
                                    CGA_BOOL_SIGNED_MEX, CGA_BOOL_SIGNED_MFY})
      blocks.net.set(atom, flag, true);
    EXPECT_EQ(util.is_signed_input_port(atom, nullptr, c.port), c.expected);
  }
  // Set-up through blocks.net is not counted here, so zero means that none of the queries changed
  // a parameter.
  EXPECT_EQ(blocks.writer->writes, 0);
  std::string const text = blocks.debug_text();
  EXPECT_NE(text.find("\nMult element-> 5| signed_mfy-> 1| signed_mfx-> 0 \nPort DB_IPORT_FY is signed -> 1"),
            std::string::npos)
      << "no combination line, and none refused: " << text;
  // A port that carries no operand raises an error. This differs from EX in a four-multiplier
  // block, which is an operand port out of use and simply answers false.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_signed_input_port(block(CDB_MAC_MODE_M9X9_SUMOF6, I, I, false), nullptr,
                                                          DB_IPORT_DISABLE_SCANIN)),
            "Port which is not valid for the signed query");
}

// The setter writes a flag only through the port that currently feeds the operand. With the scan
// chain in use, AY therefore writes nothing although the query above reports it as signed, and
// SCANIN writes signed_may, plus signed_mby when BY takes the chain too.
TEST_F(CutMacKePreadderUtil, SignednessIsWrittenWhereThePortsOperandIsGoverned) {
  struct CASE {
    char const* what;
    DB_INPUT_PORT_TYPE port;
    CDB_MAC_OP_SRC_ENUM x, y;
    bool ay_use_scan_in, by_use_scan_in;
    std::vector<CGA_BOOL_DATA_ENUM> written;
  } const cases[] = {
      {"FY, a's y from the pre-adder", DB_IPORT_FY, C, P, true, false, {CGA_BOOL_SIGNED_MFY}},
      {"FY, a's y from the input", DB_IPORT_FY, I, I, false, true, {CGA_BOOL_SIGNED_MFY}},
      {"DX from the input", DB_IPORT_DX, I, I, false, false, {CGA_BOOL_SIGNED_MDX}},
      {"EX, a's x from the coefficients", DB_IPORT_EX, C, I, false, false, {}},
      {"AY with the scan chain in use", DB_IPORT_AY, I, I, true, false, {}},
      {"SCANIN while BY uses the chain", DB_IPORT_SCANIN, I, I, true, true, {CGA_BOOL_SIGNED_MAY, CGA_BOOL_SIGNED_MBY}},
      {"BY", DB_IPORT_BY, I, I, false, false, {CGA_BOOL_SIGNED_MBY}},
      {"AZ into the pre-adder", DB_IPORT_AZ, C, P, false, false, {CGA_BOOL_SIGNED_MAY}},
      {"BZ without b's pre-adder", DB_IPORT_BZ, C, P, false, false, {}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M9X9_SUMOF6, c.x, c.y, c.ay_use_scan_in, c.by_use_scan_in);
    // Reset after the block is built, so the count covers the setter call of this case alone.
    blocks.writer->writes = 0;
    util.set_signed_input_port(atom, nullptr, c.port, true);
    // The count catches a write to a flag that is not listed, and the loop below catches a listed
    // flag that was missed. An empty list thus demands that nothing is written.
    EXPECT_EQ(blocks.writer->writes, static_cast<int>(c.written.size()));
    for (CGA_BOOL_DATA_ENUM flag : c.written) EXPECT_TRUE(BLOCKS::flag(atom, flag)) << flag;
  }
  std::string const text = blocks.debug_text();
  // This is the trace of the first case: ay_use_scan_in is 1 there, and signed_mfy goes from 0
  // before the set to 1 after it.
  EXPECT_NE(text.find("\nSet via port DB_IPORT_FY with 1\nay_use_scan_in-> 1| by_use_scan_in-> 0 \nBefore set:\n "
                      "Mult element-> 5| signed_mfy-> 0| signed_mfx-> 0 \nAfter set:\n Mult element-> 5| "
                      "signed_mfy-> 1| signed_mfx-> 0 "),
            std::string::npos)
      << text;
  // FY belongs to multiplier 5, but this mode has elements 0 to 3 only, so the call ends in the
  // bounds check instead of being ignored.
  CDB_ATOM_NODE* four = block(CDB_MAC_MODE_M9X9_SUMOF4, I, I, false);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_signed_input_port(four, nullptr, DB_IPORT_FY, true)),
            "mul_elem < m_basic_util->get_num_of_mult_elements(atom_mac, 0)")
      << "the setter goes on to the sources, which refuse the multiplier";
}

// A width of 0 means the port is not in use in that configuration. The pre-adder costs one bit: y
// is 19 bits wide in 18x18 modes without it and 18 with it, and 26 in 27x27. In 18x18_plus36 the
// 36-bit addend comes in on BX, so BY is 0.
TEST_F(CutMacKePreadderUtil, NaturalWidths) {
  struct CASE {
    CDB_MAC_MODE_ENUM mode;
    CDB_MAC_OP_SRC_ENUM x, y;
    bool ay_use_scan_in;
    DB_INPUT_PORT_TYPE port;
    unsigned width;
  } const cases[] = {
      {CDB_MAC_MODE_COMPLEX_MULT, I, I, false, DB_IPORT_AX, 16},
      {CDB_MAC_MODE_COMPLEX_MULT, I, I, false, DB_IPORT_AY, 16},
      {CDB_MAC_MODE_COMPLEX_MULT, I, I, false, DB_IPORT_BX, 16},
      {CDB_MAC_MODE_COMPLEX_MULT, I, I, false, DB_IPORT_BY, 16},
      {CDB_MAC_MODE_COMPLEX_MULT, I, I, false, DB_IPORT_CX, 0},
      {CDB_MAC_MODE_M9X9_SUMOF4, I, I, false, DB_IPORT_CY, 9},
      {CDB_MAC_MODE_M9X9_SUMOF4, I, I, false, DB_IPORT_DX, 9},
      {CDB_MAC_MODE_M9X9_SUMOF4, I, I, false, DB_IPORT_EX, 0},
      {CDB_MAC_MODE_M9X9_SUMOF4, I, I, false, DB_IPORT_EY, 0},
      {CDB_MAC_MODE_M9X9_SUMOF6, C, P, true, DB_IPORT_EX, 9},
      {CDB_MAC_MODE_M9X9_SUMOF6, I, I, false, DB_IPORT_FY, 9},
      {CDB_MAC_MODE_M9X9_SUMOF6, I, I, false, DB_IPORT_AZ, 0},
      {CDB_MAC_MODE_M18X18_PLUS36, I, I, false, DB_IPORT_BX, 36},
      {CDB_MAC_MODE_M18X18_PLUS36, I, I, false, DB_IPORT_BY, 0},
      {CDB_MAC_MODE_M18X18_PLUS36, I, I, false, DB_IPORT_AY, 19},
      {CDB_MAC_MODE_M27X27, I, P, true, DB_IPORT_SCANIN, 26},
      {CDB_MAC_MODE_M27X27, I, I, true, DB_IPORT_AY, 0},
      {CDB_MAC_MODE_M18X18_SUMOF2, I, I, false, DB_IPORT_CX, 0},
      {CDB_MAC_MODE_M18X18_SUMOF2, C, P, false, DB_IPORT_BZ, 18},
      {CDB_MAC_MODE_M18X18_FULL, I, I, true, DB_IPORT_SCANIN, 19},
  };
  // The rows have no label, so a failure is identified by the numeric mode and port.
  for (CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", port " << c.port);
    CDB_ATOM_NODE* atom = block(c.mode, c.x, c.y, c.ay_use_scan_in);
    EXPECT_EQ(util.get_input_port_natural_width(atom, nullptr, c.port), c.width);
  }
}

// AY is set to use the scan chain in each case, so its width is 0 unless DISABLE_SCANIN can switch
// the chain off. VCC or a driven signal can do that, and AY then needs its full 19 bits, or 18 in
// front of the pre-adder.
TEST_F(CutMacKePreadderUtil, ADrivenDisableScaninKeepsAyInUse) {
  struct CASE {
    char const* what;
    int disable;  // -1 no term, 0 unconnected, 1 GND, 2 VCC, 3 driven
    CDB_MAC_OP_SRC_ENUM y;
    unsigned width;
  } const cases[] = {
      {"no DISABLE_SCANIN", -1, I, 0},       {"DISABLE_SCANIN unconnected", 0, I, 0},
      {"DISABLE_SCANIN tied to GND", 1, I, 0}, {"DISABLE_SCANIN tied to VCC", 2, I, 19},
      {"DISABLE_SCANIN driven", 3, I, 19},   {"DISABLE_SCANIN driven, y from the pre-adder", 3, P, 18},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_FULL, I, c.y, true);
    // Creates the input terminal without a driver, which must count the same as having no terminal
    // at all.
    if (c.disable == 0) NETLIST_BUILDER::in(atom, DB_IPORT_DISABLE_SCANIN);
    // The last argument selects GND when true, so 1 ties the port to GND and 2 ties it to VCC.
    if (c.disable == 1 || c.disable == 2) blocks.net.tie(atom, DB_IPORT_DISABLE_SCANIN, c.disable == 1);
    if (c.disable == 3) blocks.net.drive(atom, DB_IPORT_DISABLE_SCANIN);
    EXPECT_EQ(util.get_input_port_natural_width(atom, nullptr, DB_IPORT_AY), c.width);
  }
  // The mode takes precedence here: the port is driven just as in the cases above, yet AY stays at
  // 0.
  CDB_ATOM_NODE* m27 = block(CDB_MAC_MODE_M27X27, I, I, true);
  blocks.net.drive(m27, DB_IPORT_DISABLE_SCANIN);
  EXPECT_EQ(util.get_input_port_natural_width(m27, nullptr, DB_IPORT_AY), 0u) << "m27x27 keeps the scan chain";
}

TEST_F(CutMacKePreadderUtil, NaturalWidthContract) {
  // An unsupported mode is an error, unlike an unused port of a supported mode, which gives 0.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_input_port_natural_width(block(CDB_MAC_MODE_MODE_1, I, I, false), nullptr,
                                                                  DB_IPORT_AX)),
            "can_have_preadder_coefficient(atom_mac,NULL)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_input_port_natural_width(nullptr, nullptr, DB_IPORT_AX)),
            "MAC atom cannot be NULL");
  CDB_SGATE_TEST_BUILDER build;
  CDB_SGATE_WYSIWYG_GENERIC* gate = build.add_wysiwyg(CDB_KESTRAMO_MAC_ENUM);
  // With a gate given, the error is "Unhandled" and not the one about a missing atom. The width
  // query and both signedness calls work on atoms only, although is_preadder_used accepts a gate.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_input_port_natural_width(nullptr, gate, DB_IPORT_AX)), "Unhandled");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_signed_input_port(nullptr, gate, DB_IPORT_CX)), "Unhandled");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_signed_input_port(nullptr, gate, DB_IPORT_CX, true)), "Unhandled");
}

}  // namespace
