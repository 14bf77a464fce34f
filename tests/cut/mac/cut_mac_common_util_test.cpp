// The common DSP utility: ownership, the default check of the data ports against their
// natural widths, and the port measures and predicates.
#include "cut_mac_common_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basic_mac_fixture.h"
#include "cdb/cdb_sgate.h"
#include "current_device.h"
#include "cut_mac_preadder_util_sys.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace {

using basic_mac_fixture::message_ids;
using IDS = std::vector<int>;
using U = CUT_MAC_COMMON_UTIL;

// Measures ports bit by bit on a hand-built DSP atom, then runs the data port check of a whole
// block. The used width of a port is its number of connected bits, not its highest index, and the
// port predicates given -1 look at that many bits from bit 0. Several tests leave gaps between
// bits to show the difference. The second fixture gets its utility from the family generator,
// captures what the check prints, and compares the message ids in it.
class CutMacCommonUtilPorts : public testing::Test {
 protected:
  CDB_ATOM_NODE* logic(std::string const& name) { return build.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, name); }
  void feed(CDB_ATOM_NODE* source, DB_INPUT_PORT_TYPE port, unsigned short bit) {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, DB_DATA_OUT), NETLIST_BUILDER::in(dsp, port, bit));
  }

  NETLIST_BUILDER build;
  CDB_ATOM_NODE* dsp = build.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "dsp");
};

TEST_F(CutMacCommonUtilPorts, UsedWidthCountsConnectedBits) {
  CDB_ATOM_NODE* a = logic("a");
  // Asking the builder for a term creates it unconnected, which gives the predicates a bit 0 to
  // start from.
  NETLIST_BUILDER::in(dsp, DB_IPORT_AX, 0);
  feed(a, DB_IPORT_AX, 2);
  feed(a, DB_IPORT_AX, 6);
  CDB_ATOM_ITERM const* bit0 = dsp->get_input_term_by_type(DB_IPORT_AX, 0);
  // Bits 2 and 6 are connected, so the width is 2. With -1 the search then covers bits 0 and 1,
  // both open, and misses the real connections; an explicit index tests that one bit.
  EXPECT_EQ(U::get_port_width(dsp, DB_IPORT_AX), 2u);
  EXPECT_FALSE(U::port_is_connected(bit0, -1)) << "bits 0 and 1 only";
  EXPECT_TRUE(U::port_is_connected(bit0, 6));
  EXPECT_FALSE(U::port_is_connected(static_cast<CDB_ATOM_ITERM const*>(nullptr), -1));
}

TEST_F(CutMacCommonUtilPorts, ConstantBits) {
  CDB_ATOM_ITERM* bit0 = NETLIST_BUILDER::in(dsp, DB_IPORT_AY, 0);
  EXPECT_FALSE(U::port_is_constant(bit0, -1)) << "nothing connected";
  bit0->set_gnd();
  feed(logic("a"), DB_IPORT_AY, 1);
  EXPECT_FALSE(U::port_is_gnd(bit0, -1)) << "bit 1 is driven by a signal";
  EXPECT_TRUE(U::port_is_gnd(bit0, 0));
  // A tied bit counts as connected and an open one does not, so the used width is 1 and the open
  // bit 1 does not spoil the result.
  NETLIST_BUILDER::in(dsp, DB_IPORT_AZ, 0)->set_gnd();
  NETLIST_BUILDER::in(dsp, DB_IPORT_AZ, 1);
  CDB_ATOM_ITERM const* az = dsp->get_input_term_by_type(DB_IPORT_AZ, 0);
  EXPECT_TRUE(U::port_is_gnd(az, -1)) << "used width 1";
  EXPECT_TRUE(U::port_is_constant(az, -1));
  EXPECT_FALSE(U::port_is_vcc(az, -1));
}

TEST_F(CutMacCommonUtilPorts, SingleSourceAtom) {
  CDB_ATOM_NODE* a = logic("a");
  for (unsigned short bit : {0, 1, 2}) feed(a, DB_IPORT_BX, bit);
  CDB_ATOM_ITERM const* bx = dsp->get_input_term_by_type(DB_IPORT_BX, 0);
  EXPECT_TRUE(U::port_terms_connect_single_atom(bx));
  feed(logic("b"), DB_IPORT_BX, 3);
  EXPECT_FALSE(U::port_terms_connect_single_atom(bx));
  // The connected bit is 4 and bit 0 is open, but with a used width of 1 the port still passes.
  feed(a, DB_IPORT_BY, 4);
  EXPECT_TRUE(U::port_terms_connect_single_atom(NETLIST_BUILDER::in(dsp, DB_IPORT_BY, 0))) << "one used bit";
}

TEST_F(CutMacCommonUtilPorts, OutputFanouts) {
  std::vector<CDB_ATOM_NODE*> sinks;
  auto const fan_out = [&](unsigned short bit, int count) {
    // The term is created even for a count of 0, so bit 1 exists without a fan-out.
    NETLIST_BUILDER::out(dsp, DB_OPORT_RESULTA, bit);
    for (int i = 0; i < count; ++i) {
      sinks.push_back(logic(numbered("s", sinks.size())));
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(dsp, DB_OPORT_RESULTA, bit),
                               NETLIST_BUILDER::in(sinks.back(), DB_DATA_IN));
    }
  };
  fan_out(0, 2);
  fan_out(1, 0);
  fan_out(2, 4);
  CDB_ATOM_OTERM const* resulta = dsp->get_output_term_by_type(DB_OPORT_RESULTA, 0);
  // Bits 0 and 2 have fan-outs, so the used width is 2. The fan-out sum then runs over bits 0 and
  // 1 and gives 2 + 0 = 2, leaving out the four sinks of bit 2.
  EXPECT_EQ(U::get_port_width(dsp, DB_OPORT_RESULTA), 2u);
  EXPECT_EQ(U::get_port_number_of_fanout(resulta), 2u) << "bits 0 and 1 only";
  EXPECT_TRUE(U::port_is_connected(resulta, -1));
  EXPECT_FALSE(U::port_is_connected(resulta, 1));
  EXPECT_FALSE(U::port_terms_connect_single_atom(resulta)) << "bit 1 goes nowhere";
  EXPECT_EQ(U::get_port_number_of_fanout(nullptr), 0u);
}

// Family 54, a block in m18x18_full taking x and y from the inputs.
class CutMacDkCommonUtil : public testing::Test {
 protected:
  CDB_ATOM_NODE* block() {
    CDB_ATOM_NODE* atom = net.block("m", CDB_MAC_MODE_M18X18_FULL);
    net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_INPUT);
    net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_INPUT);
    return atom;
  }
  // The ids are read from the captured output, in the order printed and with repeats kept.
  IDS ids_of(bool expected, CDB_ATOM_NODE* atom, std::string* output = nullptr) {
    std::string const text = stdout_of([&] { EXPECT_EQ(util->is_legal(atom, nullptr), expected); });
    if (output) *output = text;
    return message_ids(text);
  }

  // The device is declared first so that it is in place before the generator and the utility are
  // built, and it is destroyed after them.
  CURRENT_DEVICE device{"DUS-D4-F484-C6"};
  basic_mac_fixture::BASIC_MAC_NETLIST net{CDB_ATOM_DUSKAVEL_MAC_ENUM};
  CUT_MAC_UTIL_CLASS_GEN gen{DEV_FAMILY_DUSKAVEL, false, nullptr};
  // The fixture owns the object that the generator returns.
  std::unique_ptr<CUT_MAC_COMMON_UTIL> util{gen.get_common_util_obj()};
};

TEST_F(CutMacDkCommonUtil, DataPortsFitTheirNaturalWidthWithoutFloatingBits) {
  ASSERT_NE(dynamic_cast<CUT_MAC_DK_COMMON_UTIL*>(util.get()), nullptr);
  EXPECT_TRUE(util->is_feature_available());
  EXPECT_NE(dynamic_cast<CUT_MAC_DU_BASIC_UTIL*>(util->get_basic_util()), nullptr);
  CDB_ATOM_NODE* atom = block();
  net.set(atom, CGA_UINT_AY_SCAN_IN_WIDTH, 16u);
  // Of the 16 declared bits only AY[9] is left open, so exactly one floating-bit message is
  // expected.
  for (unsigned short bit = 0; bit < 16; ++bit)
    if (bit != 9) NETLIST_BUILDER::in(atom, DB_IPORT_AY, bit)->set_vcc();
  std::string output;
  EXPECT_EQ(ids_of(false, atom, &output), IDS{15336});
  EXPECT_EQ(occurrences(output, "DSP block WYSIWYG primitive \"top|m\" has input port AY[9] that cannot be floating"), 1)
      << output;

  // A width of 20 exceeds the natural 19, and this ends the check of the port: bit 9 and bits 16
  // to 19 are open too but are not reported.
  net.set(atom, CGA_UINT_AY_SCAN_IN_WIDTH, 20u);
  EXPECT_EQ(ids_of(false, atom, &output), IDS{21182}) << "no floating-bit message";
  EXPECT_EQ(occurrences(output, "input port AY has 20 width, which is larger than specified 19 natural width."), 1)
      << output;

  NETLIST_BUILDER::in(atom, DB_IPORT_AY, 9)->set_vcc();
  net.set(atom, CGA_UINT_AY_SCAN_IN_WIDTH, 16u);
  // BX is given a width of 30 with no terms at all, which would fail either check if the port were
  // examined.
  net.set(atom, CGA_UINT_BX_WIDTH, 30u);
  EXPECT_EQ(ids_of(true, atom), IDS{}) << "one multiplier: BX has no natural width and is not examined";
}

TEST_F(CutMacDkCommonUtil, EveryFloatingBitOfTheFirstFailingPort) {
  CDB_ATOM_NODE* atom = block();
  net.set(atom, CGA_UINT_AX_WIDTH, 4u);
  // AY has two declared bits and no terms, so examining it would add to the two ids expected from
  // AX.
  net.set(atom, CGA_UINT_AY_SCAN_IN_WIDTH, 2u);
  for (unsigned short bit : {0, 2}) NETLIST_BUILDER::in(atom, DB_IPORT_AX, bit)->set_gnd();
  EXPECT_EQ(ids_of(false, atom), (IDS{15336, 15336})) << "AX[1] and AX[3]; AY is not examined";
}

TEST_F(CutMacDkCommonUtil, OutputTermsAndNodeRules) {
  CDB_ATOM_NODE* atom = block();
  // The stored width demands the terms 0 and 1. With term 0 alone the check raises an internal
  // error, not a message, and once term 1 exists it passes although neither is connected.
  net.set(atom, CGA_UINT_RESULT_A_WIDTH, 2u);
  NETLIST_BUILDER::out(atom, DB_OPORT_RESULTA, 0);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->output_port_check(atom, nullptr)), "oterm != 0");
  NETLIST_BUILDER::out(atom, DB_OPORT_RESULTA, 1);
  EXPECT_TRUE(util->output_port_check(atom, nullptr));
  CDB_SGATE_TEST_BUILDER gates;
  CDB_SGATE_WYSIWYG_GENERIC* gate = gates.add_wysiwyg(CDB_DUSKAVEL_MAC_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_legal(nullptr, gate)), "Unhandled");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->input_port_check(nullptr, gate)), "Unhandled");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->output_port_check(nullptr, gate)), "Unhandled");
}

}  // namespace
