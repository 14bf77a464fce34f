// The port widths of one DSP block counted once for a legality check: while the counts
// live, every width reads as a walk of the block's terms would count it, a term beyond
// the port's declared width included; other blocks are walked, and the counts of an
// enclosing check come back when a nested one ends.
#include <gtest/gtest.h>

#include "cut_dsp_port_widths.h"
#include "fp_mac_fixture.h"

namespace {

using fp_mac_fixture::FP_MAC_NETLIST;
using W = CUT_DSP_PORT_WIDTHS;

struct WIDTHS {
  unsigned input_terms, connected_inputs, output_terms, connected_outputs;
  bool operator==(WIDTHS const&) const = default;
};

WIDTHS widths_of(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE in, DB_OUTPUT_PORT_TYPE out) {
  return {W::input_terms(atom, in), W::connected_inputs(atom, in), W::output_terms(atom, out),
          W::connected_outputs(atom, out)};
}

class CutDspPortWidths : public testing::Test {
 protected:
  void SetUp() override {
    block = netlist.fp_mac("block", CDB_MAC_MODE_SP_MULT_ADD);
    netlist.inputs(block, DB_IPORT_AY, 20);
    netlist.inputs(block, DB_IPORT_AZ, 4, false);
    block->get_input_term_by_type(DB_IPORT_AZ, 2)->set_gnd();
    netlist.results(block, 6);
    NETLIST_BUILDER::out(block, DB_OPORT_RESULTA, 9);  // no fan-out
    netlist.results(netlist.sink(), 1);
    // 40 bits of the sink's AX: more than the port declares.
    netlist.results(netlist.fp_mac("wide", CDB_MAC_MODE_SP_MULT), 33);
  }
  FP_MAC_NETLIST netlist;
  CDB_ATOM_NODE* block = nullptr;
};

TEST_F(CutDspPortWidths, CountedWidthsReadAsTheWalkCountsThem) {
  struct CASE {
    char const* what;
    DB_INPUT_PORT_TYPE in;
    DB_OUTPUT_PORT_TYPE out;
    WIDTHS block, sink;
  };
  CASE const cases[] = {
      {"connected data and results", DB_IPORT_AY, DB_OPORT_RESULTA, {20, 20, 7, 6}, {0, 0, 1, 1}},
      {"open bits and a tie", DB_IPORT_AZ, DB_OPORT_CHAINOUT, {4, 1, 0, 0}, {0, 0, 0, 0}},
      {"beyond the declared width", DB_IPORT_AX, DB_OPORT_RESULTA, {0, 0, 7, 6}, {40, 40, 1, 1}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(widths_of(block, c.in, c.out), c.block) << "walked";
    EXPECT_EQ(widths_of(netlist.sink(), c.in, c.out), c.sink) << "walked";
    {
      W const counted(block);
      EXPECT_EQ(widths_of(block, c.in, c.out), c.block) << "counted";
      EXPECT_EQ(widths_of(netlist.sink(), c.in, c.out), c.sink) << "another block, walked";
    }
    W const counted(netlist.sink());
    EXPECT_EQ(widths_of(netlist.sink(), c.in, c.out), c.sink) << "counted";
  }
}

TEST_F(CutDspPortWidths, ANestedCheckOfAnotherBlockGivesTheOuterCountsBack) {
  W const outer(block);
  {
    W const same(block);  // the block's counts already: nothing counted again
    W const inner(netlist.sink());
    EXPECT_EQ(W::input_terms(netlist.sink(), DB_IPORT_AX), 40u);
    EXPECT_EQ(W::input_terms(block, DB_IPORT_AY), 20u);
  }
  NETLIST_BUILDER::in(block, DB_IPORT_AY, 20);
  EXPECT_EQ(W::input_terms(block, DB_IPORT_AY), 20u) << "the outer counts, taken before the term was made";
}

}  // namespace
