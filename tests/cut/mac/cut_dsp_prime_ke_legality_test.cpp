// The tensor DSP rule book of families 67 and 44: the load ports by mode, the shared
// skip keys, the self-feeding cascade rules and the chain setting.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_dsp_prime_ke_util.h"
#include "cut_dsp_prime_unified_util_sys.h"
#include "dsp_prime_fixture.h"
#include "numbered_name.h"

namespace {

using dsp_prime_fixture::DSP_PRIME_NETLIST;
using dsp_prime_fixture::error_ids;

constexpr int CONNECTED = 17857, UNCONNECTED = 17858, FEATURE = 17869, FANOUT = 17896, DATA_OUT_CHAIN = 21586,
              DATA_IN_CHAIN = 21588, DATA_IN_NEEDED = 21594;

constexpr CDB_RK_DSP_PRIME_DSP_MODE_ENUM FP = CDB_RK_DSP_PRIME_DSP_MODE_TENSOR_FP,
                                         FXP = CDB_RK_DSP_PRIME_DSP_MODE_TENSOR_FXP,
                                         FP_ACC = CDB_RK_DSP_PRIME_DSP_MODE_TENSOR_FP_ACC;

class CutDspPrimeKeLegality : public testing::Test {
 protected:
  std::string output_of(CDB_ATOM_NODE const* atom, bool expected) {
    return stdout_of([&] { EXPECT_EQ(util.is_legal(atom), expected); });
  }
  // A block in the mode that breaks no rule: DATA_IN and SHARED_EXPONENT as wide as the
  // mode wants, and in TENSOR_FP_ACC the load ports left unconnected.
  CDB_ATOM_NODE* legal_block(std::string const& name, CDB_RK_DSP_PRIME_DSP_MODE_ENUM mode) {
    CDB_ATOM_NODE* atom = netlist.ke_block(name, mode);
    DSP_PRIME_NETLIST::terms(atom, DB_DATA_IN, mode == FP_ACC ? 64 : 96);
    if (mode == FP) DSP_PRIME_NETLIST::terms(atom, DB_IPORT_SHARED_EXPONENT, 8);
    if (mode == FP_ACC)
      for (DB_INPUT_PORT_TYPE port : {DB_IPORT_LOAD_BB_ONE, DB_IPORT_LOAD_BB_TWO, DB_IPORT_LOAD_BUF_SEL})
        DSP_PRIME_NETLIST::disconnect(atom, port);
    return atom;
  }

  CUT_DSP_PRIME_KE_UTIL util{false};
  DSP_PRIME_NETLIST netlist;
};

TEST_F(CutDspPrimeKeLegality, LoadBbTwoByModeAndTheSharedSkipKey) {
  CURRENT_DEVICE const device("KTX-T4-F1152-C5");
  CUT_DSP_PRIME_UNIFIED_UTIL const facade(false, DEV_FAMILY_KESTRAMO_TX);
  CDB_ATOM_NODE* fxp = legal_block("t", FXP);
  DSP_PRIME_NETLIST::disconnect(fxp, DB_IPORT_LOAD_BB_TWO);
  CDB_ATOM_NODE* acc = legal_block("acc", FP_ACC);
  netlist.drive(acc, DB_IPORT_LOAD_BB_TWO);
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(facade.is_legal(fxp)); }),
            "Error (17858): Port LOAD_BB_TWO for DSP block WYSIWYG primitive \"top|t\" should be connected when "
            "parameter dsp_mode is set to \"TENSOR_FP or TENSOR_FXP\".\n");
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(facade.is_legal(acc)); }),
            "Error (17857): Port(s) LOAD_BB_TWO for DSP block WYSIWYG primitive \"top|acc\" should not be connected "
            "when parameter dsp_mode is set to \"TENSOR_FP_ACC\". Make sure the parameter is set correctly or "
            "disconnect the violating port.\n");
  CFG_TEST_VALUE const skip("cut_skip_legality_dspprime_leg_rk_4", "on");
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(facade.is_legal(fxp)); }), "");
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(facade.is_legal(acc)); }), "");
}

TEST_F(CutDspPrimeKeLegality, BlocksNumberedFromOneAreNotSelfFedByTheirId) {
  CDB_ATOM_NODE* first = legal_block("first", FXP);
  CDB_ATOM_NODE* second = legal_block("second", FXP);
  DSP_PRIME_NETLIST::cascade(first, DB_OPORT_CASCADE_DATA_OUT, second, DB_IPORT_CASCADE_DATA_IN);
  netlist.drive(first, DB_IPORT_CASCADE_DATA_IN);
  EXPECT_NE(first->get_id(), 0u);
  EXPECT_EQ(output_of(first, true), "") << "CASCADE_DATA_OUT and CASCADE_DATA_IN both connected";
  EXPECT_EQ(output_of(second, true), "");
}

struct CASE {
  char const* what;
  CDB_RK_DSP_PRIME_DSP_MODE_ENUM mode;
  std::function<void(DSP_PRIME_NETLIST&, CDB_ATOM_NODE*)> build;
  std::vector<int> errors;
};

TEST_F(CutDspPrimeKeLegality, RulesBrokenByEachFixture) {
  auto const chain_output = [](CDB_ATOM_NODE* atom) { DSP_PRIME_NETLIST::set(atom, CGA_ENUM_DSP_CHAIN_TENSOR, 1); };
  std::vector<CASE> const cases = {
      {"CASCADE_DATA_OUT into its own CASCADE_DATA_IN", FXP,
       [&](DSP_PRIME_NETLIST&, CDB_ATOM_NODE* atom) {
         chain_output(atom);
         DSP_PRIME_NETLIST::cascade(atom, DB_OPORT_CASCADE_DATA_OUT, atom, DB_IPORT_CASCADE_DATA_IN);
       },
       {DATA_OUT_CHAIN}},
      {"CASCADE_DATA_OUT into another of its ports, CASCADE_DATA_IN from another block", FXP,
       [](DSP_PRIME_NETLIST& netlist, CDB_ATOM_NODE* atom) {
         DSP_PRIME_NETLIST::cascade(atom, DB_OPORT_CASCADE_DATA_OUT, atom, DB_IPORT_MODE_SWITCH);
         DSP_PRIME_NETLIST::cascade(netlist.ke_block("previous", FXP), DB_OPORT_CASCADE_DATA_OUT, atom,
                                    DB_IPORT_CASCADE_DATA_IN);
       },
       {DATA_OUT_CHAIN, DATA_OUT_CHAIN}},
      {"CASCADE_DATA_OUT driving two blocks", FP,
       [](DSP_PRIME_NETLIST& netlist, CDB_ATOM_NODE* atom) {
         for (char const* name : {"a", "b"})
           DSP_PRIME_NETLIST::cascade(atom, DB_OPORT_CASCADE_DATA_OUT, netlist.ke_block(name, FP),
                                      DB_IPORT_CASCADE_DATA_IN);
       },
       {DATA_OUT_CHAIN, FANOUT}},
      {"chain output without CASCADE_DATA_IN", FP_ACC,
       [&](DSP_PRIME_NETLIST&, CDB_ATOM_NODE* atom) { chain_output(atom); }, {DATA_IN_CHAIN, DATA_IN_NEEDED}},
      {"load ports driven in TENSOR_FP_ACC", FP_ACC,
       [](DSP_PRIME_NETLIST& netlist, CDB_ATOM_NODE* atom) {
         for (DB_INPUT_PORT_TYPE port : {DB_IPORT_LOAD_BB_ONE, DB_IPORT_LOAD_BB_TWO, DB_IPORT_LOAD_BUF_SEL})
           netlist.drive(atom, port);
       },
       {CONNECTED, CONNECTED, CONNECTED}},
      {"load ports unconnected in TENSOR_FP", FP,
       [](DSP_PRIME_NETLIST&, CDB_ATOM_NODE* atom) {
         for (DB_INPUT_PORT_TYPE port : {DB_IPORT_LOAD_BB_ONE, DB_IPORT_LOAD_BB_TWO, DB_IPORT_LOAD_BUF_SEL})
           DSP_PRIME_NETLIST::disconnect(atom, port);
       },
       {UNCONNECTED, UNCONNECTED, UNCONNECTED}},
      {"CLK unconnected", FP,
       [](DSP_PRIME_NETLIST&, CDB_ATOM_NODE* atom) { DSP_PRIME_NETLIST::disconnect(atom, DB_CLOCK); },
       {UNCONNECTED}},
      {"side feed in TENSOR_FP_ACC", FP_ACC,
       [](DSP_PRIME_NETLIST&, CDB_ATOM_NODE* atom) { DSP_PRIME_NETLIST::set(atom, CGA_ENUM_DSP_SIDE_FEED_CTRL, 1); },
       {FEATURE}},
      {"fp32 sub-enable in TENSOR_FXP", FXP,
       [](DSP_PRIME_NETLIST&, CDB_ATOM_NODE* atom) { DSP_PRIME_NETLIST::set(atom, CGA_ENUM_DSP_FP32_SUB_EN, 1); },
       {FEATURE}},
      {"SHARED_EXPONENT driven in TENSOR_FXP", FXP,
       [](DSP_PRIME_NETLIST& netlist, CDB_ATOM_NODE* atom) { netlist.drive(atom, DB_IPORT_SHARED_EXPONENT); },
       {CONNECTED}},
  };
  int number = 0;
  for (CASE const& c : cases) {
    CDB_ATOM_NODE* atom = legal_block(numbered("case", ++number), c.mode);
    c.build(netlist, atom);
    EXPECT_EQ(error_ids(output_of(atom, c.errors.empty())), c.errors) << c.what;
  }
}

TEST_F(CutDspPrimeKeLegality, SharedExponentTiedToGroundPassesInEveryMode) {
  for (CDB_RK_DSP_PRIME_DSP_MODE_ENUM mode : {FP, FXP, FP_ACC}) {
    CDB_ATOM_NODE* atom = legal_block(numbered("m", mode), mode);
    for (unsigned short bit = 0; bit < 8; ++bit) NETLIST_BUILDER::in(atom, DB_IPORT_SHARED_EXPONENT, bit)->set_gnd();
    EXPECT_EQ(output_of(atom, true), "") << mode;
  }
}

}  // namespace
