// The tensor DSP base utility: its bit and fan-out tests on tensor blocks, and the
// error routine that with the don't-post flag only writes a debug line.
#include <gtest/gtest.h>

#include <memory>

#include "cut_debug_output.h"
#include "cut_dsp_prime_wy_util.h"
#include "cut_msgs.h"
#include "dsp_prime_fixture.h"
#include "internal_error_catcher.h"

namespace {

using dsp_prime_fixture::DSP_PRIME_NETLIST;

// Passing -1 as the bit asks about the whole port. Both bits of LOAD_BB_ONE exist but are
// unconnected at first, so the port counts as neither grounded nor connected. Once bit 1 is tied
// to GND, the whole-port question answers true although bit 0 is still open: open bits are
// skipped, but at least one connected bit is needed.
TEST(CutDspPrimeUtil, BitTestsOfAllBits) {
  CUT_DSP_PRIME_WY_UTIL const util(false);
  DSP_PRIME_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.wy_block("t", CDB_DSP_PRIME_DSP_MODE_TENSOR_FP);
  DSP_PRIME_NETLIST::terms(atom, DB_IPORT_LOAD_BB_ONE, 2);
  CDB_ATOM_ITERM const* load = atom->get_input_term_by_type(DB_IPORT_LOAD_BB_ONE, 0);
  EXPECT_FALSE(util.port_is_gnd(load, -1)) << "no bit connected";
  EXPECT_FALSE(util.port_is_connected(load, -1));
  NETLIST_BUILDER::in(atom, DB_IPORT_LOAD_BB_ONE, 1)->set_gnd();
  EXPECT_TRUE(util.port_is_gnd(load, -1));
  EXPECT_TRUE(util.port_is_constant(load, -1));
  // Asked about bit 0 alone, the answer stays false, since the ground sits on bit 1.
  EXPECT_FALSE(util.port_is_gnd(load, 0));
  // A null terminal is accepted by these queries and reads as an unconnected port with no fan-out.
  EXPECT_FALSE(util.port_is_vcc(nullptr, -1));
  EXPECT_FALSE(util.port_is_connected(static_cast<CDB_ATOM_OTERM const*>(nullptr), -1));
  EXPECT_EQ(util.get_port_number_of_fanout(nullptr), 0);
}

TEST(CutDspPrimeUtil, FanOutTestsLookAtTheConnectedWidth) {
  CUT_DSP_PRIME_WY_UTIL const util(false);
  DSP_PRIME_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.wy_block("t", CDB_DSP_PRIME_DSP_MODE_TENSOR_FP);
  CDB_ATOM_NODE* a = netlist.wy_block("a", CDB_DSP_PRIME_DSP_MODE_TENSOR_FP);
  CDB_ATOM_NODE* b = netlist.wy_block("b", CDB_DSP_PRIME_DSP_MODE_TENSOR_FP);
  // This makes the term of bit 0 without connecting it. With only bit 1 wired the width is 1, so a
  // walk over that many bits from 0 never reaches bit 1.
  NETLIST_BUILDER::out(atom, DB_OPORT_CASCADE_DATA_OUT, 0);
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(atom, DB_OPORT_CASCADE_DATA_OUT, 1),
                           NETLIST_BUILDER::in(a, DB_IPORT_CASCADE_DATA_IN, 1));
  CDB_ATOM_OTERM const* out = atom->get_output_term_by_type(DB_OPORT_CASCADE_DATA_OUT, 1);
  EXPECT_EQ(util.get_port_width(atom, DB_OPORT_CASCADE_DATA_OUT), 1u);
  EXPECT_TRUE(util.port_terms_connect_single_atom(out)) << "only bit 0, unconnected, is looked at";
  DSP_PRIME_NETLIST::cascade(atom, DB_OPORT_CASCADE_DATA_OUT, b, DB_IPORT_CASCADE_DATA_IN);
  EXPECT_FALSE(util.port_terms_connect_single_atom(out)) << "bits 0 and 1 drive two blocks";
  EXPECT_TRUE(util.oterm_connected_to_same_iterm_idx(out));
  // Bit 0 now also drives input bit 5 of block a, so source and destination indices no longer
  // agree.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(atom, DB_OPORT_CASCADE_DATA_OUT, 0),
                           NETLIST_BUILDER::in(a, DB_IPORT_CASCADE_DATA_IN, 5));
  EXPECT_FALSE(util.oterm_connected_to_same_iterm_idx(out));
  EXPECT_EQ(util.get_port_number_of_fanout(out), 2);
}

TEST(CutDspPrimeUtil, ErrorRoutineWithTheDontPostFlagWritesADebugLine) {
  DSP_PRIME_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.wy_block("t", CDB_DSP_PRIME_DSP_MODE_TENSOR_FP);
  // The pointer keeps ownership of the message. The same object goes through both routines below,
  // so process_error_msg must not free it.
  std::unique_ptr<MSG_E> const error(MSG_CUT::E::MAC_PORT_FANOUT_EXCEED_ONE(atom->get_string_hpath(), "CASCADE_DATA_OUT"));
  std::string const text =
      "DSP block WYSIWYG primitive \"top|t\" must only drive one port. ";
  CUT_DSP_PRIME_WY_UTIL const quiet(true);
  CUT_DEBUG_OUTPUT const debug;
  EXPECT_EQ(stdout_of([&] { quiet.process_error_msg(error.get()); }),
            "Debug (CUT): atom check failure: Port CASCADE_DATA_OUT for " + text + "\n");
  EXPECT_EQ(stdout_of([&] { CUT_DSP_PRIME_WY_UTIL(false).process_error_msg(error.get()); }),
            "Error (17896): Port CASCADE_DATA_OUT for " + text + "\n");
  // A null message is an internal error even with the don't-post flag set.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(quiet.process_error_msg(nullptr)), "error_msg != 0");
}

}  // namespace
