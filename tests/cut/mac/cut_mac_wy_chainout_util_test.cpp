// The chain-out utilities of families 52 and 28/29/42/44/67: their mode sets, their own
// chain rules (no fan-out count, no all-or-none demand, no block feeding itself) and the
// Kestramo packing setting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cdb/cdb_sgate.h"
#include "cfg_test_value.h"
#include "chainout_fixture.h"
#include "internal_error_catcher.h"
#include "numbered_name.h"

namespace {

using chainout_fixture::CHAIN_BLOCKS;
using chainout_fixture::ids_of;
using IDS = std::vector<int>;

// Turns a constructor into a plain function, so that FAMILY can hold a pointer to it. The caller
// owns the returned object; the fixture puts it into a unique_ptr.
template <class UTIL>
CUT_MAC_OPEN_CHAINOUT_UTIL* make(CUT_MAC_UTIL_CLASS_GEN const& gen) {
  return new UTIL(gen);
}

struct FAMILY {
  DEV_FAMILY_ENUM family;
  CDB_ATOM_TYPE type;
  CUT_MAC_OPEN_CHAINOUT_UTIL* (*make)(CUT_MAC_UTIL_CLASS_GEN const&);
};

class CutMacOpenChainoutUtil : public testing::TestWithParam<FAMILY> {
 protected:
  CDB_ATOM_NODE* block(std::string const& name, bool chain_adder = false,
                       CDB_MAC_MODE_ENUM mode = CDB_MAC_MODE_M18X18_SUMOF2) {
    CDB_ATOM_NODE* atom = blocks.block(name, mode, chain_adder);
    // Kestramo blocks also carry the chain width as a parameter, set here to the full 64 bits.
    if (GetParam().type == CDB_ATOM_KESTRAMO_MAC_ENUM) blocks.net.set(atom, CGA_UINT_CHAIN_INOUT_WIDTH, 64u);
    return atom;
  }
  IDS legal_ids(bool expected, CDB_ATOM_NODE* atom, std::string* output = nullptr) {
    return ids_of(expected, [&] { return util->is_legal(atom, nullptr); }, output);
  }

  CHAIN_BLOCKS blocks{GetParam().type};
  // Must stay ahead of util, whose initializer passes gen to the factory function.
  CUT_MAC_UTIL_CLASS_GEN gen{GetParam().family, false, nullptr};
  std::unique_ptr<CUT_MAC_OPEN_CHAINOUT_UTIL> util{GetParam().make(gen)};
};

TEST_P(CutMacOpenChainoutUtil, PartialChainsAndUnconnectedBitsAreLegal) {
  EXPECT_TRUE(util->is_feature_available());
  CDB_ATOM_NODE* a = block("a", true);
  CDB_ATOM_NODE* b = block("b");
  EXPECT_EQ(legal_ids(true, a), IDS{}) << "chain adder, CHAININ unconnected";
  // Bits 0 to 15 are chained and the other 48 stay open. Both ends are checked, since the source
  // sees a partly used CHAINOUT and the sink a partly driven CHAININ.
  CHAIN_BLOCKS::chain_bits(b, a, 16);
  EXPECT_EQ(legal_ids(true, a), IDS{}) << "bits 16 to 63 unconnected";
  EXPECT_EQ(legal_ids(true, b), IDS{}) << "16 of 64 CHAINOUT bits";
}

TEST_P(CutMacOpenChainoutUtil, ChainInFaults) {
  CDB_ATOM_NODE* a = block("a");
  std::string output;
  // The block is its own source. The bit positions agree, so the self-feeding is the only fault.
  CHAIN_BLOCKS::chain(a, 2, a, 2);
  EXPECT_EQ(legal_ids(false, a, &output), IDS{17901});
  EXPECT_EQ(occurrences(output, "port CHAINOUT for DSP block WYSIWYG primitive \"top|a\" must be connected"), 1)
      << output;

  CDB_ATOM_NODE* b = block("b");
  CDB_ATOM_NODE* c = block("c");
  CDB_ATOM_NODE* d = block("d");
  // Two sources on different bits of one CHAININ. The message names both, the one on the lower bit
  // first.
  CHAIN_BLOCKS::chain(b, 0, d, 0);
  CHAIN_BLOCKS::chain(c, 1, d, 1);
  EXPECT_EQ(legal_ids(false, d, &output), IDS{21190});
  EXPECT_EQ(occurrences(output, "is fed by \"top|b\" and \"top|c\""), 1) << output;

  CDB_ATOM_NODE* e = block("e");
  CHAIN_BLOCKS::chain(b, 4, e, 4);
  NETLIST_BUILDER::in(e, DB_IPORT_CHAININ, 5)->set_gnd();
  EXPECT_EQ(legal_ids(true, e), IDS{}) << "without the chain adder a tied bit is ignored";
  // The same wiring becomes illegal once the chain adder is in use, because bit 5 is a constant
  // beside the chained bit 4.
  blocks.net.set(e, CGA_BOOL_USE_CHAINADDER, true);
  EXPECT_EQ(legal_ids(false, e), IDS{21188});

  CDB_ATOM_NODE* f = block("f");
  // This block has no chain adder either, so a source port other than CHAINOUT is refused even
  // where a tied bit would be ignored.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(b, DB_OPORT_RESULTA), NETLIST_BUILDER::in(f, DB_IPORT_CHAININ, 3));
  EXPECT_EQ(legal_ids(false, f), IDS{21188}) << "RESULTA is no chain";
}

TEST_P(CutMacOpenChainoutUtil, ChainOutBits) {
  CDB_ATOM_NODE* source = block("source");
  CDB_ATOM_NODE* x = block("x");
  CDB_ATOM_NODE* y = block("y");
  CHAIN_BLOCKS::chain(source, 2, x, 2);
  CHAIN_BLOCKS::chain(source, 2, y, 2);
  for (CDB_ATOM_NODE* atom : {source, x, y}) EXPECT_EQ(legal_ids(true, atom), IDS{}) << "one bit feeding two blocks";
  // Bit 5 arrives at bit 6. The fault is posted when the source is checked, whereas sharing bit 2
  // between two sinks was accepted.
  CHAIN_BLOCKS::chain(source, 5, x, 6);
  EXPECT_EQ(legal_ids(false, source), IDS{14658});
}

TEST_P(CutMacOpenChainoutUtil, ModeRuleComesFirst) {
  CDB_ATOM_NODE* full = block("full", true, CDB_MAC_MODE_M18X18_FULL);
  // Feeding itself would post 17901 on its own; the mode rule fails first and ends the check with
  // 21183.
  CHAIN_BLOCKS::chain(full, 0, full, 0);
  EXPECT_EQ(legal_ids(false, full), IDS{21183}) << "the connectivity rules do not run";
  EXPECT_EQ(ids_of(false, [&] { return util->is_chainadder_legal_for_mac_mode(full); }), IDS{21183});
  bool const kestramo = GetParam().type == CDB_ATOM_KESTRAMO_MAC_ENUM;
  // The two 9x9 modes separate the families: Kestramo may have a chain adder in them, Wyvrel may
  // not.
  for (CDB_MAC_MODE_ENUM mode : {CDB_MAC_MODE_M9X9_SUMOF4, CDB_MAC_MODE_M9X9_SUMOF6}) {
    CDB_ATOM_NODE* atom = block(numbered("m", mode), true, mode);
    EXPECT_EQ(util->can_have_chainout_adder(atom, nullptr), kestramo) << mode;
    EXPECT_EQ(legal_ids(kestramo, atom), kestramo ? IDS{} : IDS{21183}) << mode;
  }
  // Both families accept these four modes as chain sources.
  for (CDB_MAC_MODE_ENUM mode : {CDB_MAC_MODE_M18X18_PLUS36, CDB_MAC_MODE_M18X18_SYSTOLIC, CDB_MAC_MODE_M18X18_SUMOF2,
                                 CDB_MAC_MODE_M27X27}) {
    EXPECT_TRUE(util->can_feed_chainout_adder(block(numbered("n", mode), true, mode), nullptr)) << mode;
  }
  CDB_SGATE_TEST_BUILDER gates;
  CDB_SGATE_NODE* gate = gates.add_wysiwyg(CDB_WYVREL_MAC_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_legal(full, gate)), "Unhandled");
}

INSTANTIATE_TEST_SUITE_P(Families, CutMacOpenChainoutUtil,
                         testing::Values(FAMILY{DEV_FAMILY_WYVREL, CDB_ATOM_WYVREL_MAC_ENUM,
                                                make<CUT_MAC_WY_CHAINOUT_UTIL>},
                                         FAMILY{DEV_FAMILY_KESTRAMO, CDB_ATOM_KESTRAMO_MAC_ENUM,
                                                make<CUT_MAC_KE_CHAINOUT_UTIL>}),
                         [](testing::TestParamInfo<FAMILY> const& info) {
                           // The suffix names the family, so a failing test shows which utility it
                           // ran.
                           return info.param.type == CDB_ATOM_WYVREL_MAC_ENUM ? "Wyvrel" : "Kestramo";
                         });

TEST(CutMacKeChainoutUtil, ThePackingSettingIsReadOnce) {
  CUT_MAC_UTIL_CLASS_GEN const gen(DEV_FAMILY_KESTRAMO, false, nullptr);
  // Two objects of the same class show that the value is kept per object: each holds what the
  // switch said at its own first call.
  CUT_MAC_KE_CHAINOUT_UTIL off(gen);
  CUT_MAC_KE_CHAINOUT_UTIL on(gen);
  EXPECT_FALSE(off.systolic_mode_dsps_require_packed_input_registers()) << "the switch is absent";
  {
    CFG_TEST_VALUE const packed("cut_ke_systolic_dsps_must_have_all_inputs_packed", "on");
    EXPECT_FALSE(off.systolic_mode_dsps_require_packed_input_registers()) << "read at the first call";
    EXPECT_TRUE(on.systolic_mode_dsps_require_packed_input_registers());
  }
  // The switch went out of scope with the block above, so this true is the remembered value.
  EXPECT_TRUE(on.systolic_mode_dsps_require_packed_input_registers());
  CUT_MAC_WY_CHAINOUT_UTIL wy(CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_WYVREL, false, nullptr));
  CFG_TEST_VALUE const packed("cut_ke_systolic_dsps_must_have_all_inputs_packed", "on");
  EXPECT_FALSE(wy.systolic_mode_dsps_require_packed_input_registers()) << "only the Kestramo utility reads it";
}

}  // namespace
