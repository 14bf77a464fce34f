// DSP messages name ports as the primitives' port maps do.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cut_msgs.h"

namespace {

// The lookup is static and takes just the atom type and the port, so no netlist is needed. The
// type matters as well as the port: DB_IPORT_CHAININ gives FP32_CHAININ for the Kestramo
// floating-point type and CHAININ for the Wyvrel one.
std::string input_name(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port) {
  return CDB_ATOM_NODE::static_get_input_port_string(type, port);
}

std::string output_name(CDB_ATOM_TYPE type, DB_OUTPUT_PORT_TYPE port) {
  return CDB_ATOM_NODE::static_get_output_port_string(type, port);
}

TEST(CutMacPortNames, AClearErrorNamesTheClearBit) {
  // The caller owns the message, so it goes straight into a unique_ptr. The port name and the bit
  // index are passed apart, and the text joins them: CLR and 0 print as CLR[0].
  std::unique_ptr<MSG_E> const msg(
      MSG_CUT::E::CUT_MAC_PORT_CLEAR_IS_VCC("top|mac", input_name(CDB_ATOM_WYVREL_MAC_ENUM, DB_IPORT_CLEAR), 0));
  EXPECT_EQ(msg->get_msg_text(), "WYSIWYG primitive \"top|mac\" has clear port CLR[0] that is driven by VCC");
}

TEST(CutMacPortNames, TheThirdFloatingPointFamilyPrintsItsChainPortsAsFp32) {
  std::unique_ptr<MSG_E> const msg(MSG_CUT::E::CUT_FP_MAC_INVALID_CHAINOUT(
      "top|fp", output_name(CDB_ATOM_KESTRAMO_FP_MAC_ENUM, DB_OPORT_CHAINOUT)));
  EXPECT_NE(msg->get_msg_text().find("has FP32_CHAINOUT port"), std::string::npos) << msg->get_msg_text();
  EXPECT_EQ(input_name(CDB_ATOM_KESTRAMO_FP_MAC_ENUM, DB_IPORT_CHAININ), "FP32_CHAININ");
  EXPECT_EQ(input_name(CDB_ATOM_WYVREL_FP_MAC_ENUM, DB_IPORT_CHAININ), "CHAININ");
}

// Every DSP primitive has a port map, so its atoms carry exactly the mapped ports, and
// each port is named as the messages print it.
TEST(CutMacPortNames, EachDspPrimitiveNamesItsPorts) {
  struct CASE {
    CDB_ATOM_TYPE type;
    DB_INPUT_PORT_TYPE input;
    char const* input_name;
    DB_OUTPUT_PORT_TYPE output;
    char const* output_name;
  };
  // Constants such as DB_IPORT_8 and DB_IPORT_3059 don't show their printed name, and the name
  // also hangs on the type: Kestramo's DSP prime block takes CLK from DB_CLOCK, Wyvrel's from
  // DB_IPORT_3059.
  for (CASE const& c : {
           CASE{CDB_ATOM_DUSKAVEL_MAC_ENUM, DB_CLOCK, "CLK", DB_OPORT_RESULTA, "RESULTA"},
           CASE{CDB_ATOM_WYVREL_MAC_ENUM, DB_IPORT_8, "ENA", DB_OPORT_SCANOUT, "SCANOUT"},
           CASE{CDB_ATOM_KESTRAMO_MAC_ENUM, DB_IPORT_FY, "FY", DB_OPORT_RESULTB, "RESULTB"},
           CASE{CDB_ATOM_DUSKAVEL_FP_MAC_ENUM, DB_IPORT_AZ, "AZ", DB_OPORT_OVERFLOW, "OVERFLOW"},
           CASE{CDB_ATOM_WYVREL_FP_MAC_ENUM, DB_IPORT_ACCUMULATE, "ACCUMULATE", DB_OPORT_CHAINOUT, "CHAINOUT"},
           CASE{CDB_ATOM_KESTRAMO_FP_MAC_ENUM, DB_IPORT_FP16_MULT_BOT_B, "FP16_MULT_BOT_B", DB_OPORT_FP16_ADDER_ZERO,
                "FP16_ADDER_ZERO"},
           CASE{CDB_ATOM_KESTRAMO_DSP_PRIME_ENUM, DB_CLOCK, "CLK", DB_OPORT_CASCADE_DATA_OUT, "CASCADE_DATA_OUT"},
           CASE{CDB_ATOM_WYVREL_DSP_PRIME_ENUM, DB_IPORT_3059, "CLK", DB_OPORT_CASCADE_WEIGHT_OUT, "CASCADE_WEIGHT_OUT"},
       }) {
    SCOPED_TRACE(c.input_name);
    EXPECT_EQ(input_name(c.type, c.input), c.input_name);
    EXPECT_EQ(output_name(c.type, c.output), c.output_name);
    // A fresh netlist for each row, so the atom under test is its sole node.
    CDB_ATOM_NETLIST netlist;
    CDB_ATOM_NODE* atom = netlist.create_node(c.type);
    EXPECT_TRUE(atom->implements(c.input));
    // Needed beside the check above, which an implements() that answered true for any port would
    // also pass.
    EXPECT_FALSE(atom->implements(DB_DATA_A)) << "a port the primitive does not have";
  }
}

}  // namespace
