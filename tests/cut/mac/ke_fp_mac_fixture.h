#pragma once
// Fixture for the Kestramo floating-point DSP utility: a netlist of named blocks whose
// inputs a logic driver feeds, whose outputs a sink loads and whose chains link them,
// each in a line.
#include <gtest/gtest.h>

#include <string>

#include "cut_cga_util_sys.h"
#include "cut_fp_mac_ke_util_sys.h"
#include "fp_mac_fixture.h"
#include "netlist_builder.h"

namespace ke_fp_mac_fixture {

class KE_NETLIST {
 public:
  CDB_ATOM_NODE* block(std::string const& name, CDB_MAC_MODE_ENUM mode, bool chain_in = false) {
    CDB_ATOM_NODE* atom = m_builder.atom(CDB_ATOM_KESTRAMO_FP_MAC_ENUM, name);
    EXPECT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_OPERATION_MODE, mode));
    EXPECT_TRUE(cut_get_cga()->set_bool_data(atom, CGA_BOOL_USE_CHAININ, chain_in));
    EXPECT_TRUE(cut_get_cga()->set_uint_data(atom, CGA_UINT_FP16_INPUT_WIDTH, 16u));
    return atom;
  }
  // A block that breaks no port rule: mode 22's two 32-bit multiplier operands and its
  // 32-bit result loaded.
  CDB_ATOM_NODE* clean_multiplier(std::string const& name) {
    CDB_ATOM_NODE* atom = block(name, CDB_MAC_MODE_FP32_MULT);
    drive(atom, DB_IPORT_FP32_MULT_A, 32);
    drive(atom, DB_IPORT_FP32_MULT_B, 32);
    load(atom, DB_OPORT_FP32_RESULT, 32);
    return atom;
  }
  static void set(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM param, int value) {
    EXPECT_TRUE(cut_get_cga()->set_enum_data(atom, param, value));
  }
  // Bits 0 to width - 1 of the input port, each driven by its own bit of logic.
  void drive(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned width) {
    for (unsigned bit = 0; bit < width; ++bit) {
      auto const index = static_cast<unsigned short>(bit);
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(logic(), DB_OPORT_FP32_RESULT, index),
                               NETLIST_BUILDER::in(atom, port, index));
    }
  }
  static CDB_ATOM_ITERM* tie(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned short bit, bool vcc) {
    CDB_ATOM_ITERM* iterm = NETLIST_BUILDER::in(atom, port, bit);
    vcc ? iterm->set_vcc() : iterm->set_gnd();
    return iterm;
  }
  // Bits 0 to width - 1 of the output port, each loaded by an input of its own.
  void load(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, unsigned width) {
    for (unsigned bit = 0; bit < width; ++bit)
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(atom, port, static_cast<unsigned short>(bit)), next_sink_input());
  }
  // Chain-out bits [from, to) of `source` feed the same chain-in bits of `sink`.
  static void chain(CDB_ATOM_NODE* source, CDB_ATOM_NODE* sink, unsigned from = 0, unsigned to = 32) {
    fp_mac_fixture::FP_MAC_NETLIST::chain(source, sink, from, to);
  }
  CDB_ATOM_NODE* logic() {
    if (!m_logic) m_logic = m_builder.atom(CDB_ATOM_KESTRAMO_FP_MAC_ENUM, "logic");
    return m_logic;
  }

 private:
  CDB_ATOM_ITERM* next_sink_input() {
    if (!m_sink) m_sink = m_builder.atom(CDB_ATOM_KESTRAMO_FP_MAC_ENUM, "sink");
    return NETLIST_BUILDER::in(m_sink, DB_IPORT_FP32_ADDER_A, m_sink_inputs++);
  }

  NETLIST_BUILDER m_builder;
  CDB_ATOM_NODE* m_logic = nullptr;
  CDB_ATOM_NODE* m_sink = nullptr;
  unsigned short m_sink_inputs = 0;
};

}  // namespace ke_fp_mac_fixture
