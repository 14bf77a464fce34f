#pragma once
// Fixture for the basic DSP utilities' legality checks: DSP blocks named "top|<name>"
// whose ports a test drives from a logic cell, ties or chains in a line, and the ids of
// the messages a statement posts, in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cut_cga_util_sys.h"
#include "dsym/cdb_dsp_enums.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace basic_mac_fixture {

class BASIC_MAC_NETLIST {
 public:
  explicit BASIC_MAC_NETLIST(CDB_ATOM_TYPE type) : m_type(type) {}

  CDB_ATOM_NODE* block(std::string const& name, CDB_MAC_MODE_ENUM mode) {
    CDB_ATOM_NODE* atom = m_builder.at_path(m_builder.top()->create_node(m_type), "top|" + name);
    set(atom, CGA_ENUM_OPERATION_MODE, mode);
    return atom;
  }
  static void set(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM param, int value) {
    EXPECT_TRUE(cut_get_cga()->set_enum_data(atom, param, value));
  }
  static void set(CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM param, bool value) {
    EXPECT_TRUE(cut_get_cga()->set_bool_data(atom, param, value));
  }
  static void set(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM param, unsigned value) {
    EXPECT_TRUE(cut_get_cga()->set_uint_data(atom, param, value));
  }
  // Bit 0 of the port driven by a logic cell.
  void drive(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) {
    if (!m_logic) m_logic = m_builder.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "logic");
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_logic, DB_DATA_OUT), NETLIST_BUILDER::in(atom, port));
  }
  // Bit 0 of the port tied to GND, or to VCC.
  static void tie(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, bool gnd) {
    CDB_ATOM_ITERM* term = NETLIST_BUILDER::in(atom, port);
    gnd ? term->set_gnd() : term->set_vcc();
  }
  static void chain(CDB_ATOM_NODE* source, DB_OUTPUT_PORT_TYPE out, CDB_ATOM_NODE* sink, DB_INPUT_PORT_TYPE in) {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, out), NETLIST_BUILDER::in(sink, in));
  }

 private:
  NETLIST_BUILDER m_builder;
  CDB_ATOM_TYPE m_type;
  CDB_ATOM_NODE* m_logic = nullptr;
};

// The ids of the errors and warnings in posted output ("Error (N)", "Warning (N)"), in order.
inline std::vector<int> message_ids(std::string const& output) {
  std::vector<int> ids;
  for (std::size_t at = output.find(" ("); at != std::string::npos; at = output.find(" (", at + 2)) {
    bool const error = at >= 5 && output.compare(at - 5, 5, "Error") == 0;
    bool const warning = at >= 7 && output.compare(at - 7, 7, "Warning") == 0;
    if (error || warning) ids.push_back(std::atoi(output.c_str() + at + 2));
  }
  return ids;
}

}  // namespace basic_mac_fixture
