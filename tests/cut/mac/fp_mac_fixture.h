#pragma once
// Fixture for the floating-point DSP utilities: a utility over the first family's
// port/clock table, and a netlist of named floating-point DSP atoms of one type whose
// ports and register parameters a test sets in a line.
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
  explicit FP_MAC_NETLIST(CDB_ATOM_TYPE type = CDB_ATOM_DUSKAVEL_FP_MAC_ENUM) : m_type(type) {}

  CDB_ATOM_NODE* fp_mac(std::string const& name, CDB_MAC_MODE_ENUM mode, bool chain_in = false) {
    CDB_ATOM_NODE* atom = m_builder.atom(m_type, name);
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
  // A block with the data inputs its mode uses fully connected and its 32 result bits
  // driving a sink; with chain-in, its chain comes from a block of its own.
  CDB_ATOM_NODE* clean(std::string const& name, CDB_MAC_MODE_ENUM mode, bool chain_in = false) {
    CDB_ATOM_NODE* atom = fp_mac(name, mode, chain_in);
    bool const ax_unused = mode == CDB_MAC_MODE_SP_MULT || mode == CDB_MAC_MODE_SP_MULT_ACC ||
                           (mode == CDB_MAC_MODE_SP_MULT_ADD && chain_in);
    if (!ax_unused) inputs(atom, DB_IPORT_AX, 32);
    inputs(atom, DB_IPORT_AY, 32);
    if (mode != CDB_MAC_MODE_SP_ADD) inputs(atom, DB_IPORT_AZ, 32);
    results(atom, 32);
    if (chain_in) chain(fp_mac(name + "_previous", CDB_MAC_MODE_SP_MULT_ADD), atom, 0, 32);
    return atom;
  }
  // Result bits 0 to width - 1 of the atom drive the sink.
  void results(CDB_ATOM_NODE* atom, unsigned width) {
    for (unsigned bit = 0; bit < width; ++bit) {
      auto const index = static_cast<unsigned short>(bit);
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(atom, DB_OPORT_RESULTA, index),
                               NETLIST_BUILDER::in(sink(), DB_IPORT_AX, static_cast<unsigned short>(m_sink_bits++)));
    }
  }
  CDB_ATOM_NODE* driver() {
    if (!m_driver) m_driver = m_builder.atom(m_type, "driver");
    return m_driver;
  }
  CDB_ATOM_NODE* sink() {
    if (!m_sink) m_sink = m_builder.atom(m_type, "sink");
    return m_sink;
  }
  NETLIST_BUILDER& builder() { return m_builder; }

 private:
  CDB_ATOM_TYPE m_type;
  NETLIST_BUILDER m_builder;
  CDB_ATOM_NODE* m_driver = nullptr;
  CDB_ATOM_NODE* m_sink = nullptr;
  unsigned m_sink_bits = 0;
};

}  // namespace fp_mac_fixture
