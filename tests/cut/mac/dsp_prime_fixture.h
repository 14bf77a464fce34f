#pragma once
// Fixture for the tensor DSP utilities: a netlist of tensor DSP blocks of either
// family, named "top|<name>", whose parameters and ports a test sets in a line, and
// the ids of the messages a statement posts.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "cut_cga_util_sys.h"
#include "cut_dsp_prime_util_sys.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace dsp_prime_fixture {

class DSP_PRIME_NETLIST {
 public:
  // A block of base family 52 in the mode, with its clock connected.
  CDB_ATOM_NODE* wy_block(std::string const& name, CDB_DSP_PRIME_DSP_MODE_ENUM mode) {
    CDB_ATOM_NODE* atom = block(CDB_ATOM_WYVREL_DSP_PRIME_ENUM, name, CGA_ENUM_DSP_MODE_2, mode);
    drive(atom, DB_IPORT_3059);
    return atom;
  }
  // A block of families 67 and 44 in the mode, with its clock and load ports connected.
  CDB_ATOM_NODE* ke_block(std::string const& name, CDB_RK_DSP_PRIME_DSP_MODE_ENUM mode) {
    CDB_ATOM_NODE* atom = block(CDB_ATOM_KESTRAMO_DSP_PRIME_ENUM, name, CGA_ENUM_DSP_MODE, mode);
    for (DB_INPUT_PORT_TYPE port : {DB_CLOCK, DB_IPORT_LOAD_BB_ONE, DB_IPORT_LOAD_BB_TWO, DB_IPORT_LOAD_BUF_SEL})
      drive(atom, port);
    return atom;
  }
  CDB_ATOM_NODE* block(CDB_ATOM_TYPE type, std::string const& name, CGA_ENUM_DATA_ENUM mode_param, int mode) {
    CDB_ATOM_NODE* atom = m_builder.at_path(m_builder.top()->create_node(type), "top|" + name);
    set(atom, mode_param, mode);
    return atom;
  }
  static void set(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM param, int value) {
    EXPECT_TRUE(cut_get_cga()->set_enum_data(atom, param, value));
  }
  // Bits 0 to width - 1 of the port, each driven by its own bit of a logic cell.
  void drive(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned width = 1) {
    for (unsigned bit = 0; bit < width; ++bit) {
      auto const index = static_cast<unsigned short>(bit);
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(logic(), DB_DATA_OUT, index), NETLIST_BUILDER::in(atom, port, index));
    }
  }
  // Bits 0 to width - 1 of the port without a source.
  static void terms(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned width) {
    for (unsigned bit = 0; bit < width; ++bit) NETLIST_BUILDER::in(atom, port, static_cast<unsigned short>(bit));
  }
  static void disconnect(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) {
    atom->get_input_term_by_type(port, 0)->disconnect_from_source();
  }
  // Bits 0 to width - 1 of the output drive the same bits of the sink's input.
  static void cascade(CDB_ATOM_NODE* source, DB_OUTPUT_PORT_TYPE out, CDB_ATOM_NODE* sink, DB_INPUT_PORT_TYPE in,
                      unsigned width = 1) {
    for (unsigned bit = 0; bit < width; ++bit) {
      auto const index = static_cast<unsigned short>(bit);
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, out, index), NETLIST_BUILDER::in(sink, in, index));
    }
  }
  CDB_ATOM_NODE* logic() {
    if (!m_logic) m_logic = m_builder.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "logic");
    return m_logic;
  }

 private:
  NETLIST_BUILDER m_builder;
  CDB_ATOM_NODE* m_logic = nullptr;
};

// The ids of the errors in posted output, in order.
inline std::vector<int> error_ids(std::string const& output) {
  std::vector<int> ids;
  std::regex const error(R"(Error \((\d+)\))");
  for (std::sregex_iterator it(output.begin(), output.end(), error), end; it != end; ++it)
    ids.push_back(std::stoi((*it)[1]));
  return ids;
}

}  // namespace dsp_prime_fixture
