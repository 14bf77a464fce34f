#pragma once
// Fixture for the floating-point DSP utility: a utility over the first family's
// port/clock table, and a netlist of named floating-point DSP atoms whose ports and
// register parameters a test sets in a line.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cut_cga_util_sys.h"
#include "cut_fp_mac_util_sys.h"
#include "netlist_builder.h"

namespace fp_mac_fixture {

class TEST_FP_MAC_UTIL : public CUT_FP_MAC_UTIL {
 public:
  explicit TEST_FP_MAC_UTIL(bool dont_post = false, CLOCK_PARAM_KIND kind = CLOCK_PARAM_IS_CLOCK)
      : CUT_FP_MAC_UTIL(kind, dont_post) {
    constexpr CDB_MAC_MODE_ENUM MULT = CDB_MAC_MODE_SP_MULT, ADD = CDB_MAC_MODE_SP_ADD,
                                MULT_ADD = CDB_MAC_MODE_SP_MULT_ADD, ACC = CDB_MAC_MODE_SP_MULT_ACC,
                                VECTOR1 = CDB_MAC_MODE_SP_VECTOR1, VECTOR2 = CDB_MAC_MODE_SP_VECTOR2;
    constexpr CGA_ENUM_DATA_ENUM AX = CGA_ENUM_AX_CLOCK, AY = CGA_ENUM_AY_CLOCK, AZ = CGA_ENUM_AZ_CLOCK,
                                 CHAIN_PL = CGA_ENUM_AX_CHAININ_PL_CLOCK, MULT_PL = CGA_ENUM_MULT_PIPELINE_CLOCK,
                                 ADDER = CGA_ENUM_ADDER_INPUT_CLOCK, OUT = CGA_ENUM_OUTPUT_CLOCK;
    m_port_clk_map = {
        {DB_IPORT_ACCUMULATE,
         {ACC},
         {CGA_ENUM_ACCUMULATE_CLOCK, CGA_ENUM_ACCUM_PIPELINE_CLOCK, CGA_ENUM_ACCUM_ADDER_CLOCK, OUT}},
        {DB_IPORT_AX, {ADD, MULT_ADD}, {AX, CHAIN_PL, ADDER, OUT}},
        {DB_IPORT_AX, {VECTOR1}, {AX}},
        {DB_IPORT_AX, {VECTOR2}, {AX, ADDER, OUT}},
        {DB_IPORT_AY, {MULT, VECTOR2}, {AY, MULT_PL, OUT}},
        {DB_IPORT_AY, {ADD}, {AY, ADDER, OUT}},
        {DB_IPORT_AY, {MULT_ADD, ACC, VECTOR1}, {AY, MULT_PL, ADDER, OUT}},
        {DB_IPORT_AZ, {MULT, VECTOR2}, {AZ, MULT_PL, OUT}},
        {DB_IPORT_AZ, {MULT_ADD, ACC, VECTOR1}, {AZ, MULT_PL, ADDER, OUT}},
        {DB_IPORT_CHAININ, {MULT_ADD, VECTOR1, VECTOR2}, {CHAIN_PL, ADDER, OUT}},
    };
  }
  bool legality_check(CDB_ATOM_NODE const*) override { return true; }
};

class FP_MAC_NETLIST {
 public:
  CDB_ATOM_NODE* fp_mac(std::string const& name, CDB_MAC_MODE_ENUM mode, bool chain_in = false) {
    CDB_ATOM_NODE* atom = m_builder.atom(CDB_ATOM_DUSKAVEL_FP_MAC_ENUM, name);
    EXPECT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_OPERATION_MODE, mode));
    EXPECT_TRUE(cut_get_cga()->set_bool_data(atom, CGA_BOOL_USE_CHAININ, chain_in));
    return atom;
  }
  static void set_clocks(CDB_ATOM_NODE* atom, std::initializer_list<CGA_ENUM_DATA_ENUM> params, int clock) {
    for (CGA_ENUM_DATA_ENUM param : params) EXPECT_TRUE(cut_get_cga()->set_enum_data(atom, param, clock));
  }
  // Terms for bits 0 to width - 1 of the port, each driven by its own bit of a source
  // block's result port when connected.
  void inputs(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned width, bool connected = true) {
    for (unsigned bit = 0; bit < width; ++bit) {
      CDB_ATOM_ITERM* iterm = NETLIST_BUILDER::in(atom, port, static_cast<unsigned short>(bit));
      if (connected) NETLIST_BUILDER::connect(NETLIST_BUILDER::out(driver(), DB_OPORT_RESULTA, static_cast<unsigned short>(bit)), iterm);
    }
  }
  // Chain-out bits [from, to) of `source` feed the same chain-in bits of `sink`.
  static void chain(CDB_ATOM_NODE* source, CDB_ATOM_NODE* sink, unsigned from, unsigned to) {
    for (unsigned bit = from; bit < to; ++bit) {
      auto const index = static_cast<unsigned short>(bit);
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, DB_OPORT_CHAINOUT, index),
                               NETLIST_BUILDER::in(sink, DB_IPORT_CHAININ, index));
    }
  }
  CDB_ATOM_NODE* driver() {
    if (!m_driver) m_driver = m_builder.atom(CDB_ATOM_DUSKAVEL_FP_MAC_ENUM, "driver");
    return m_driver;
  }
  NETLIST_BUILDER& builder() { return m_builder; }

 private:
  NETLIST_BUILDER m_builder;
  CDB_ATOM_NODE* m_driver = nullptr;
};

}  // namespace fp_mac_fixture
