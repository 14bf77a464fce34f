// The Veltrona V chain-out utility on a basic utility whose modes span two blocks: its
// mode sets and the chain-in check of the blocks after the first.
#include <gtest/gtest.h>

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

// Every mode spans two blocks.
class TWO_BLOCK_BASIC_UTIL : public CUT_MAC_DU_BASIC_UTIL {
 public:
  TWO_BLOCK_BASIC_UTIL() : CUT_MAC_DU_BASIC_UTIL(nullptr, false) {}
  // With size 2, sub-location 0 is the first block of a mode and sub-location 1 the second. The
  // arguments are ignored, so the answer is the same for atoms and gates and never depends on the
  // mode under test.
  unsigned get_mode_size(CDB_ATOM_NODE const*, CDB_SGATE_NODE const*) const override { return 2; }
};

class CutMacVvChainoutUtil : public testing::Test {
 protected:
  // Writes the sub-location explicitly, because the utility's answers depend on it as well as on
  // the mode. Messages print the block as "top|" followed by the name.
  CDB_ATOM_NODE* block(std::string const& name, CDB_MAC_MODE_ENUM mode, unsigned sub_location) {
    CDB_ATOM_NODE* atom = blocks.block(name, mode);
    blocks.net.set(atom, CGA_UINT_MODE_SUB_LOCATION, sub_location);
    return atom;
  }
  // Runs the chain-in check alone, without the rest of is_legal, so an open or partly connected
  // CHAININ is judged by this check only.
  IDS check_ids(bool expected, CDB_ATOM_NODE* atom, std::string* output = nullptr) {
    return ids_of(expected, [&] { return util.chainin_connectivity_check(atom, nullptr); }, output);
  }

  CHAIN_BLOCKS blocks{CDB_ATOM_DUSKAVEL_MAC_ENUM};
  CUT_MAC_VV_CHAINOUT_UTIL util{std::make_unique<TWO_BLOCK_BASIC_UTIL>(), false};
};

TEST_F(CutMacVvChainoutUtil, ModeSets) {
  EXPECT_TRUE(util.is_feature_available());
  struct CASE {
    CDB_MAC_MODE_ENUM mode;
    unsigned sub_location;
    bool feeds;
    bool holds;
  } const cases[] = {
      {CDB_MAC_MODE_MODE_10, 1, true, false},         {CDB_MAC_MODE_MODE_10, 0, false, false},
      {CDB_MAC_MODE_MODE_6, 1, true, false},          {CDB_MAC_MODE_MODE_6, 2, false, false},
      {CDB_MAC_MODE_MODE_11, 1, true, false},         {CDB_MAC_MODE_M18X18_FULL, 0, true, false},
      {CDB_MAC_MODE_MODE_13, 0, true, true},          {CDB_MAC_MODE_M27X27, 0, true, true},
      {CDB_MAC_MODE_M18X18_PLUS36, 1, true, true},    {CDB_MAC_MODE_MODE_1, 1, false, false},
  };
  // Sub-location decides for the two-block modes: MODE_10 feeds a chain adder at 1 but not at 0,
  // and MODE_6 at 1 but not at 2, which lies outside its two blocks. Feeding does not imply
  // holding: M18X18_FULL may feed an adder but not have one.
  for (CASE const& c : cases) {
    // The row index, 0 to 9, keeps the atom names distinct and identifies a failing row.
    CDB_ATOM_NODE* atom = block(numbered("m", &c - cases), c.mode, c.sub_location);
    EXPECT_EQ(util.can_feed_chainout_adder(atom, nullptr), c.feeds) << &c - cases;
    EXPECT_EQ(util.can_have_chainout_adder(atom, nullptr), c.holds) << &c - cases;
  }
  // The same question asked of a gate, with the atom null: parameters equal to the first row must
  // give the same answer.
  CDB_SGATE_TEST_BUILDER gates;
  CDB_SGATE_WYSIWYG_GENERIC* gate = gates.add_wysiwyg(CDB_DUSKAVEL_MAC_ENUM);
  gate->set_param_int(WYS_PARAM_OPERATION_MODE, CDB_MAC_MODE_MODE_10);
  gate->set_param_int(WYS_PARAM_MODE_SUB_LOCATION, 1);
  EXPECT_TRUE(util.can_feed_chainout_adder(nullptr, gate));
}

TEST_F(CutMacVvChainoutUtil, ABlockAfterTheFirstTakesItsChainFromItsOwnMode) {
  CDB_ATOM_NODE* first = block("first", CDB_MAC_MODE_MODE_10, 0);
  CDB_ATOM_NODE* second = block("second", CDB_MAC_MODE_MODE_10, 1);
  CDB_ATOM_NODE* other = block("other", CDB_MAC_MODE_M18X18_SUMOF2, 0);
  EXPECT_EQ(check_ids(true, first), IDS{}) << "sub-location 0: CHAININ is not looked at";
  std::string output;
  // Nothing drives CHAININ yet, so there is no source whose mode could be compared.
  EXPECT_EQ(check_ids(false, second, &output), IDS{21187});
  EXPECT_EQ(occurrences(output, "\"top|second\" does not have its chainin port \"CHAININ\" connected, but"), 1)
      << output;
  // Bit 0 alone gives the check a source. That source is in another mode, so 21189 replaces 21187.
  CHAIN_BLOCKS::chain(other, 0, second, 0);
  EXPECT_EQ(check_ids(false, second, &output), IDS{21189});
  EXPECT_EQ(occurrences(output, "Chain in port \"CHAININ\" for DSP block WYSIWYG primitive \"top|second\" is fed by "
                                "\"top|other\" which is illegal"),
            1)
      << output;
  // A fresh block is needed because bit 0 of the second block is already taken. Its source is in
  // MODE_10 too, so one connected bit satisfies this check.
  CDB_ATOM_NODE* third = block("third", CDB_MAC_MODE_MODE_10, 1);
  CHAIN_BLOCKS::chain(first, 0, third, 0);
  EXPECT_EQ(check_ids(true, third), IDS{});
  CDB_ATOM_NODE* mode_1 = block("mode_1", CDB_MAC_MODE_MODE_1, 1);
  // MODE_1 at sub-location 1 passes with CHAININ open; it is also a mode that cannot feed a chain
  // adder.
  EXPECT_EQ(check_ids(true, mode_1), IDS{});
}

TEST_F(CutMacVvChainoutUtil, ATiedChainInHasNoFeedingBlock) {
  CDB_ATOM_NODE* second = block("second", CDB_MAC_MODE_MODE_10, 1);
  // A constant leaves no block behind the port, so the result is the same as for an open CHAININ.
  NETLIST_BUILDER::in(second, DB_IPORT_CHAININ, 0)->set_vcc();
  EXPECT_EQ(check_ids(false, second), IDS{21187});
}

TEST_F(CutMacVvChainoutUtil, TheBaseChecksRunFirst) {
  CDB_ATOM_NODE* first = block("first", CDB_MAC_MODE_MODE_10, 0);
  CDB_ATOM_NODE* second = block("second", CDB_MAC_MODE_MODE_10, 1);
  CDB_ATOM_NODE* other = block("other", CDB_MAC_MODE_M18X18_SUMOF2, 0);
  auto const legal_ids = [&](bool expected, CDB_ATOM_NODE* atom) {
    return ids_of(expected, [&] { return util.is_legal(atom, nullptr); });
  };
  // The source has the wrong mode, yet the block passes because it sits at sub-location 0.
  CHAIN_BLOCKS::chain_bits(other, first, 64);
  EXPECT_EQ(legal_ids(true, first), IDS{}) << "sub-location 0";
  CHAIN_BLOCKS::chain(first, 0, second, 0);
  // The source's mode is right here, so 21188 can only come from the width check in is_legal.
  EXPECT_EQ(legal_ids(false, second), IDS{21188}) << "one of 64 CHAININ bits";
  CDB_ATOM_NODE* third = block("third", CDB_MAC_MODE_MODE_10, 1);
  // All 64 bits satisfy the width check, which leaves the wrong source mode as the one fault.
  CHAIN_BLOCKS::chain_bits(other, third, 64);
  EXPECT_EQ(legal_ids(false, third), IDS{21189});
  CDB_SGATE_TEST_BUILDER gates;
  CDB_SGATE_NODE* gate = gates.add_wysiwyg(CDB_DUSKAVEL_MAC_ENUM);
  // Passing a gate along with the atom ends in an internal error instead of a verdict, in both
  // entry points.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.is_legal(second, gate)), "Unhandled");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.chainin_connectivity_check(second, gate)), "Unhandled");
}

}  // namespace
