// The chain-out utility base through the class of families 15/54: chain adder and
// accumulator use, the mode rule, and the chain-in and chain-out rules.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cdb/cdb_sgate.h"
#include "chainout_fixture.h"
#include "internal_error_catcher.h"
#include "numbered_name.h"

namespace {

using chainout_fixture::CHAIN_BLOCKS;
using chainout_fixture::ids_of;
using IDS = std::vector<int>;

// Checks the chain rules of DSP blocks on small netlists in which one block's CHAINOUT feeds
// another's CHAININ. A test wires the blocks, runs the legality check on one of them, and compares
// the returned bool and the message ids in the output, so a rule that fires twice or brings a
// second message along is noticed. The check looks at the mode first and then at the connections.
// The remaining tests ask directly whether the chain adder or the accumulator is in use, on atoms
// and on gates. Members are declared in dependency order: the blocks a and b need the netlist, and
// the utility needs the generator.
class CutMacDkChainoutUtil : public testing::Test {
 protected:
  IDS legal_ids(bool expected, CDB_ATOM_NODE* atom, std::string* output = nullptr) {
    return ids_of(expected, [&] { return util->is_legal(atom, nullptr); }, output);
  }

  CHAIN_BLOCKS blocks{CDB_ATOM_DUSKAVEL_MAC_ENUM};
  CUT_MAC_UTIL_CLASS_GEN gen{DEV_FAMILY_DUSKAVEL, false, nullptr};
  std::unique_ptr<CUT_MAC_CHAINOUT_UTIL> util = std::make_unique<CUT_MAC_DK_CHAINOUT_UTIL>(gen);
  CDB_ATOM_NODE* a = blocks.block("a", CDB_MAC_MODE_M18X18_SUMOF2);
  CDB_ATOM_NODE* b = blocks.block("b", CDB_MAC_MODE_M18X18_SUMOF2);
};

TEST_F(CutMacDkChainoutUtil, AFullChainFromOneBlockIsLegal) {
  EXPECT_TRUE(util->is_feature_available());
  EXPECT_NE(dynamic_cast<CUT_MAC_DU_BASIC_UTIL*>(util->get_basic_util()), nullptr);
  EXPECT_EQ(legal_ids(true, a), IDS{}) << "nothing chained";
  // The sources come first: b's 64 CHAINOUT bits drive a's CHAININ. The link is then checked from
  // both ends, as a is judged by its chain-in and b by its chain-out.
  CHAIN_BLOCKS::chain_bits(b, a, 64);
  EXPECT_EQ(legal_ids(true, a), IDS{});
  EXPECT_EQ(legal_ids(true, b), IDS{}) << "every CHAINOUT bit feeds its own CHAININ bit";
}

// Each case wires the CHAININ of a new block "top|s<case>" from the blocks b and c.
TEST_F(CutMacDkChainoutUtil, ChainInFaults) {
  CDB_ATOM_NODE* c = blocks.block("c", CDB_MAC_MODE_M18X18_SUMOF2);
  // In order, the faults are 16 of 64 bits connected, two source blocks, one CHAINOUT bit feeding
  // two CHAININ bits, and a source port other than CHAINOUT.
  struct CASE {
    std::function<void(CDB_ATOM_NODE*)> wire;
    int id;
    char const* text;
  } const cases[] = {
      {[&](CDB_ATOM_NODE* s) { CHAIN_BLOCKS::chain_bits(b, s, 16); }, 21188,
       "\"top|s0\" does not have its chainin port \"CHAININ\" connected by the correct"},
      {[&](CDB_ATOM_NODE* s) {
         CHAIN_BLOCKS::chain(b, 0, s, 0);
         CHAIN_BLOCKS::chain(c, 1, s, 1);
       },
       21190,
       "Chain in port \"CHAININ\" for DSP block WYSIWYG primitive \"top|s1\" is fed by \"top|b\" and \"top|c\""},
      {[&](CDB_ATOM_NODE* s) {
         CHAIN_BLOCKS::chain(c, 5, s, 0);
         CHAIN_BLOCKS::chain(c, 5, s, 1);
       },
       12566,
       "\"CHAINOUT\" for DSP block WYSIWYG primitive \"top|c\" is connected to two or more chainin pins of DSP "
       "\"top|s2\""},
      {[&](CDB_ATOM_NODE* s) {
         NETLIST_BUILDER::connect(NETLIST_BUILDER::out(b, DB_OPORT_RESULTA), NETLIST_BUILDER::in(s, DB_IPORT_CHAININ));
       },
       21188, "connected by the correct chainout port"},
  };
  // The index of the case names the sink, and the expected texts contain that name, so moving a
  // case means changing its text too.
  for (CASE const& fault : cases) {
    SCOPED_TRACE(&fault - cases);
    // A new sink for each case keeps its CHAININ free of earlier wiring, while connections on b
    // and c pile up; the check is run on the sink alone.
    CDB_ATOM_NODE* sink = blocks.block(numbered("s", &fault - cases), CDB_MAC_MODE_M18X18_SUMOF2);
    fault.wire(sink);
    std::string output;
    EXPECT_EQ(legal_ids(false, sink, &output), IDS{fault.id});
    EXPECT_EQ(occurrences(output, fault.text), 1) << output;
  }
}

TEST_F(CutMacDkChainoutUtil, WithTheChainAdderNoBitMayBeLeftOut) {
  // The last argument turns the chain adder on, which makes an entirely open CHAININ illegal,
  // where block a without the adder passes.
  CDB_ATOM_NODE* adder = blocks.block("adder", CDB_MAC_MODE_M18X18_SUMOF2, true);
  EXPECT_EQ(legal_ids(false, adder), IDS{21188}) << "CHAININ unconnected";
  CHAIN_BLOCKS::chain_bits(b, adder, 64);
  EXPECT_EQ(legal_ids(true, adder), IDS{});
  NETLIST_BUILDER::in(a, DB_IPORT_CHAININ, 3)->set_gnd();
  EXPECT_EQ(legal_ids(true, a), IDS{}) << "without the chain adder a tied bit is ignored";
  // Nothing but the adder setting changes, and the tied bit 3 that was ignored above now counts as
  // a missing connection.
  blocks.net.set(a, CGA_BOOL_USE_CHAINADDER, true);
  EXPECT_EQ(legal_ids(false, a), IDS{21188});
}

TEST_F(CutMacDkChainoutUtil, ChainOutBitsFeedTheirOwnIndexAllOrNone) {
  std::string output;
  // Bit 5 feeds bit 6, so the index rule fails on the side of the source block b.
  CHAIN_BLOCKS::chain(b, 5, a, 6);
  EXPECT_EQ(legal_ids(false, b, &output), IDS{14658});
  EXPECT_EQ(occurrences(output, "\"top|b\" does not have its chainout port \"CHAINOUT\" connected to the correct "
                                "chainin port"),
            1)
      << output;
  CDB_ATOM_NODE* c = blocks.block("c", CDB_MAC_MODE_M18X18_SUMOF2);
  // Both bits reach their own index, but a chain-out that is used at all must have its 64 bits
  // connected.
  CHAIN_BLOCKS::chain_bits(c, a, 2);
  EXPECT_EQ(legal_ids(false, c), IDS{14658}) << "two of 64 bits";
}

TEST_F(CutMacDkChainoutUtil, ModeRuleComesFirst) {
  CDB_ATOM_NODE* full = blocks.block("full", CDB_MAC_MODE_M18X18_FULL, true);
  // RESULTA into CHAININ would give 21188 on its own; that 21183 comes alone shows that the mode
  // check ends the run.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(b, DB_OPORT_RESULTA), NETLIST_BUILDER::in(full, DB_IPORT_CHAININ));
  std::string output;
  EXPECT_EQ(legal_ids(false, full, &output), IDS{21183}) << "the connectivity rules do not run";
  EXPECT_EQ(occurrences(output, "\"top|full\" does not support the chainout feature in the current operation mode."),
            1)
      << output;
  for (CDB_MAC_MODE_ENUM mode : {CDB_MAC_MODE_M18X18_PLUS36, CDB_MAC_MODE_M18X18_SYSTOLIC, CDB_MAC_MODE_M18X18_SUMOF2,
                                 CDB_MAC_MODE_M27X27}) {
    // The mode value is put into the name so that each block in the loop has its own.
    CDB_ATOM_NODE* atom = blocks.block(numbered("m", mode), mode, true);
    EXPECT_TRUE(util->can_feed_chainout_adder(atom, nullptr)) << mode;
    EXPECT_TRUE(util->can_have_chainout_accum(atom, nullptr)) << mode;
    EXPECT_EQ(ids_of(true, [&] { return util->chainadder_mac_mode_check(atom, nullptr); }), IDS{});
  }
  EXPECT_FALSE(util->can_have_chainout_adder(full, nullptr));
  // With the adder off the mode no longer matters, so the same block passes the mode check.
  blocks.net.set(full, CGA_BOOL_USE_CHAINADDER, false);
  EXPECT_EQ(ids_of(true, [&] { return util->chainadder_mac_mode_check(full, nullptr); }), IDS{});
}

TEST_F(CutMacDkChainoutUtil, DontPostModeOnlyLogs) {
  // This is the wiring that gave 14658 before. The block must still be found illegal, and just the
  // message id disappears from the output.
  CHAIN_BLOCKS::chain(b, 5, a, 6);
  util->get_basic_util()->set_dont_post_error_messages(true);
  EXPECT_EQ(legal_ids(false, b), IDS{});
}

TEST_F(CutMacDkChainoutUtil, ChainAdderOfAGate) {
  CDB_SGATE_TEST_BUILDER gates;
  CDB_SGATE_WYSIWYG_GENERIC* gate = gates.add_wysiwyg(CDB_DUSKAVEL_MAC_ENUM);
  // A gate without the parameter reads as not using the adder.
  EXPECT_FALSE(util->is_chainout_adder_used(nullptr, gate));
  gate->set_param_bool(WYS_PARAM_USE_CHAINADDER, true);
  EXPECT_TRUE(util->is_chainout_adder_used(nullptr, gate));
  EXPECT_FALSE(util->is_chainout_adder_used(a, nullptr));
}

TEST_F(CutMacDkChainoutUtil, NodeRules) {
  CDB_SGATE_TEST_BUILDER gates;
  CDB_SGATE_NODE* gate = gates.add_wysiwyg(CDB_DUSKAVEL_MAC_ENUM);
  CDB_SGATE_NODE* plain = gates.add_gate();
  // The two usage queries report this condition, while the legality checks below answer the same
  // pair of nodes with their own text.
  std::string const either = "(atom_mac == 0 && sgate_mac != 0) || (atom_mac != 0 && sgate_mac == 0)";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_chainout_adder_used(nullptr, nullptr)), either);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_chainout_accum_used(a, gate)), either);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_chainout_adder_used(nullptr, plain)), "sgate_mac->is_wysiwyg()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_chainout_accum_used(nullptr, plain)), "sgate_mac->is_wysiwyg()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_legal(a, gate)), "Unhandled");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->chainadder_mac_mode_check(a, gate)), "Unhandled");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_chainin_legaly_connected(a, gate)), "Unhandled");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_chainout_legaly_connected(a, gate)), "Unhandled");
  NETLIST_BUILDER build;
  CDB_ATOM_NODE* logic = build.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "logic");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_chainout_adder_used(logic, nullptr)), "result")
      << "a logic cell has no use_chainadder";
}

// How ACCUMULATE and the load constant decide the chain-out accumulator's use.
TEST_F(CutMacDkChainoutUtil, AccumulatorOfAnAtom) {
  enum class ACCUMULATE { NONE, GND, VCC, LOGIC };
  struct CASE {
    ACCUMULATE accumulate;
    unsigned load_const;
    bool used;
  } const cases[] = {
      {ACCUMULATE::GND, 7, true},    {ACCUMULATE::GND, 0, false},  {ACCUMULATE::NONE, 5, true},
      {ACCUMULATE::NONE, 0, false},  {ACCUMULATE::VCC, 0, true},   {ACCUMULATE::LOGIC, 0, true},
      {ACCUMULATE::LOGIC, 7, true},
  };
  for (CASE const& c : cases) {
    CDB_ATOM_NODE* atom = blocks.block(numbered("acc", &c - cases), CDB_MAC_MODE_M18X18_SUMOF2);
    blocks.net.set(atom, CGA_UINT_LOAD_CONST_VALUE, c.load_const);
    if (c.accumulate == ACCUMULATE::LOGIC) blocks.net.drive(atom, DB_IPORT_ACCUMULATE);
    // The last argument selects ground when true and VCC when false.
    if (c.accumulate == ACCUMULATE::GND || c.accumulate == ACCUMULATE::VCC)
      blocks.net.tie(atom, DB_IPORT_ACCUMULATE, c.accumulate == ACCUMULATE::GND);
    EXPECT_EQ(util->is_chainout_accum_used(atom, nullptr), c.used) << &c - cases;
  }
  EXPECT_FALSE(util->is_chainout_accum_used(a, nullptr)) << "no load constant in the store";
}

TEST_F(CutMacDkChainoutUtil, AccumulatorOfAGate) {
  CDB_SGATE_TEST_BUILDER gates;
  CDB_SGATE_WYSIWYG_GENERIC* source = gates.add_wysiwyg(CDB_DUSKAVEL_MAC_ENUM);
  CDB_SGATE_WYSIWYG_GENERIC* enclosing = gates.add_wysiwyg(CDB_DUSKAVEL_MAC_ENUM);
  // Bits 0 and 1 of the enclosing gate differ in one point: bit 0 has a driver and bit 1 has none.
  CDB_SGATE_ITERM* connected_parent = gates.add_iterm(enclosing, DB_IPORT_ACCUMULATE, 0);
  gates.connect(gates.add_oterm(source, DB_OPORT_RESULTA, 0), connected_parent);
  CDB_SGATE_ITERM* open_parent = gates.add_iterm(enclosing, DB_IPORT_ACCUMULATE, 1);
  enum class ACCUMULATE { NONE, GND, VCC, PARENT, OPEN_PARENT };
  struct CASE {
    ACCUMULATE accumulate;
    int load_const;
    bool used;
  } const cases[] = {
      {ACCUMULATE::GND, 7, true},      {ACCUMULATE::GND, 0, false},         {ACCUMULATE::NONE, 3, true},
      {ACCUMULATE::NONE, 0, false},    {ACCUMULATE::VCC, 0, true},          {ACCUMULATE::PARENT, 0, true},
      {ACCUMULATE::OPEN_PARENT, 0, false}, {ACCUMULATE::OPEN_PARENT, 1, true},
  };
  for (CASE const& c : cases) {
    CDB_SGATE_WYSIWYG_GENERIC* gate = gates.add_wysiwyg(CDB_DUSKAVEL_MAC_ENUM);
    gate->set_param_int(WYS_PARAM_LOAD_CONST_VALUE, c.load_const);
    // NONE creates no term, while OPEN_PARENT creates one that leads up to an undriven input. Both
    // count as unconnected, so the load constant decides: 0 is unused, 1 is used.
    if (c.accumulate != ACCUMULATE::NONE) {
      CDB_SGATE_ITERM* term = gates.add_iterm(gate, DB_IPORT_ACCUMULATE, 0);
      if (c.accumulate == ACCUMULATE::GND) gates.tie_to_gnd(term);
      if (c.accumulate == ACCUMULATE::VCC) gates.tie_to_vcc(term);
      if (c.accumulate == ACCUMULATE::PARENT) gates.set_parent_input(term, connected_parent);
      if (c.accumulate == ACCUMULATE::OPEN_PARENT) gates.set_parent_input(term, open_parent);
    }
    EXPECT_EQ(util->is_chainout_accum_used(nullptr, gate), c.used) << &c - cases;
  }
}

}  // namespace
