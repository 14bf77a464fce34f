/*
 * Exercises the replaceable check behind cal_is_atom_legal. With nothing installed, an atom of
 * either type used here is legal in the three flows tried; once a checker is set, it gets the flow
 * and the atom, and its answer is passed on. Setting a checker hands back the one before, so a
 * caller can put it back later. The checker is shared by the whole process, which is why the
 * second test ends by restoring the empty default.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "cal/cal_atom_checker.h"
#include "netlist_builder.h"

namespace {

TEST(CalAtomChecker, EveryAtomIsLegalWithoutAnInstalledChecker) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE* const cell = build.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");
  CDB_ATOM_NODE* const ram = build.atom(CDB_ATOM_DUSKAVEL_RAM_ENUM, "ram");
  for (RBCGEN_FLOW_TYPE_ENUM flow : {RBCGEN_FLOW_TYPE_MAPPER, RBCGEN_FLOW_TYPE_POST_FIT, RBCGEN_FLOW_TYPE_POST_FIT_RBC}) {
    EXPECT_TRUE(cal_is_atom_legal(flow, cell));
    EXPECT_TRUE(cal_is_atom_legal(flow, ram));
  }
}

TEST(CalAtomChecker, AnInstalledCheckerIsAskedAndTheOneBeforeHandedBack) {
  NETLIST_BUILDER build;
  CDB_ATOM_NODE* const cell = build.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");
  CDB_ATOM_NODE* const ram = build.atom(CDB_ATOM_DUSKAVEL_RAM_ENUM, "ram");
  // The checker writes here through a reference, so it must not stay installed after this test
  // returns.
  std::vector<std::pair<RBCGEN_FLOW_TYPE_ENUM, CDB_ATOM_NODE*>> asked;
  CAL_ATOM_CHECKER const refuse_ram = [&](RBCGEN_FLOW_TYPE_ENUM flow, CDB_ATOM_NODE* atom) {
    asked.emplace_back(flow, atom);
    return atom != ram;
  };
  EXPECT_FALSE(cal_set_atom_checker(refuse_ram));  // the default is none
  EXPECT_TRUE(cal_is_atom_legal(RBCGEN_FLOW_TYPE_POST_FIT, cell));
  EXPECT_FALSE(cal_is_atom_legal(RBCGEN_FLOW_TYPE_MAPPER, ram));
  EXPECT_EQ(asked, (std::vector<std::pair<RBCGEN_FLOW_TYPE_ENUM, CDB_ATOM_NODE*>>{
                       {RBCGEN_FLOW_TYPE_POST_FIT, cell}, {RBCGEN_FLOW_TYPE_MAPPER, ram}}));

  // A second checker replaces the first, which comes back and can be put back.
  CAL_ATOM_CHECKER previous = cal_set_atom_checker([](RBCGEN_FLOW_TYPE_ENUM, CDB_ATOM_NODE*) { return false; });
  EXPECT_FALSE(cal_is_atom_legal(RBCGEN_FLOW_TYPE_MAPPER, cell));
  // An empty checker put back would mean the default, under which the ram below is legal, so there
  // is no point in going on without one.
  ASSERT_TRUE(previous);
  cal_set_atom_checker(std::move(previous));
  EXPECT_TRUE(cal_is_atom_legal(RBCGEN_FLOW_TYPE_MAPPER, cell));
  EXPECT_FALSE(cal_is_atom_legal(RBCGEN_FLOW_TYPE_MAPPER, ram));
  // Two questions from before the swap and two from after it; the one asked in between went to the
  // other checker.
  EXPECT_EQ(asked.size(), 4u);

  // Empty restores the default.
  EXPECT_TRUE(cal_set_atom_checker({}));
  EXPECT_TRUE(cal_is_atom_legal(RBCGEN_FLOW_TYPE_MAPPER, ram));
  EXPECT_EQ(asked.size(), 4u);
}

}  // namespace
