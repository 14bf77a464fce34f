/*
 * Checks the search that walks back from an atom's input to see whether a registered output with
 * the reconfiguration controller setting feeds it. DPRIO_DESIGN supplies both end points, and most
 * tests join them directly or through cells built from the input back towards the controller. The
 * second argument limits the depth of the walk, so the tests ask about one netlist with different
 * limits and expect the answer to change.
 */
#include "cut_dprio_util_sys.h"

#include <gtest/gtest.h>

#include <string>

#include "hssi_fixture.h"
#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"
#include "netlist_builder.h"
#include "numbered_name.h"

namespace {

using NB = NETLIST_BUILDER;

// A transceiver input fed through logic cells by a reconfiguration controller whose
// registered output "ctrl_out" carries the controller connection setting.
class DPRIO_DESIGN : public hssi_fixture::SETTINGS_DESIGN {
 public:
  DPRIO_DESIGN()
      : SETTINGS_DESIGN("RECONFIG_CONTROLLER_CONNECTION = ON -to ctrl_out\n"),
        controller_out(named(NB::out(atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_UC_ENUM, "ctrl"), DB_REG_OUT), "ctrl_out")),
        channel_in(NB::in(atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "channel"), DB_IPORT_RECONFIG_FROMGXB0)) {}

  // A cell passing its data a input through to `to`.
  CDB_ATOM_NODE* cell(CDB_ATOM_ITERM* to, bool router_created = false) {
    CDB_ATOM_NODE* c = atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, numbered("cell", ++m_cells));
    // Hex A is binary 1010, so the odd entries of the mask are one and the even ones zero. The
    // output therefore follows the lowest index bit, whatever the other five inputs carry.
    EXPECT_TRUE(c->set_lutmask(CDB_LUTMASK(6, 0xAAAAAAAAAAAAAAAAull), false));
    if (router_created) c->set_bit(CDB_ATOM_BITS_ROUTER_CREATED);
    NB::connect(NB::out(c, DB_COMB_OUT), to);
    return c;
  }
  static CDB_ATOM_ITERM* data_a(CDB_ATOM_NODE* c) { return NB::in(c, DB_DATA_A); }

  CDB_ATOM_OTERM* controller_out;
  CDB_ATOM_ITERM* channel_in;

 private:
  // Raised before each use, so the cells of one design get different numbers, starting at 1.
  int m_cells = 0;
};

TEST(CutDprioUtil, ADirectControllerOutput) {
  DPRIO_DESIGN design;
  EXPECT_FALSE(CUT_DPRIO_UTIL::is_iterm_fed_by_dprio(design.channel_in, 1, true)) << "unconnected";
  NB::connect(design.controller_out, design.channel_in);
  EXPECT_TRUE(CUT_DPRIO_UTIL::is_iterm_fed_by_dprio(design.channel_in, 1, true));
  EXPECT_FALSE(CUT_DPRIO_UTIL::is_iterm_fed_by_dprio(design.channel_in, 0, true)) << "no level left";
  // The connection and the assignment stay in place; the changed usage alone turns the answer to
  // false.
  design.controller_out->set_usage_as(DB_COMB_OUT);
  EXPECT_FALSE(CUT_DPRIO_UTIL::is_iterm_fed_by_dprio(design.channel_in, 1, true)) << "not registered";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DPRIO_UTIL::is_iterm_fed_by_dprio(nullptr, 1, true)), "iterm != 0");
}

TEST(CutDprioUtil, EachLogicLevelSpendsADepthButARouterCreatedWireDoesNot) {
  DPRIO_DESIGN design;
  CDB_ATOM_NODE* level = design.cell(design.channel_in);
  // The path is now controller, wire, level, channel input. One depth goes to level and one to the
  // controller, so 2 is enough and 1 is not.
  CDB_ATOM_NODE* wire = design.cell(DPRIO_DESIGN::data_a(level), true);
  NB::connect(design.controller_out, DPRIO_DESIGN::data_a(wire));
  EXPECT_TRUE(CUT_DPRIO_UTIL::is_iterm_fed_by_dprio(design.channel_in, 2, true));
  EXPECT_FALSE(CUT_DPRIO_UTIL::is_iterm_fed_by_dprio(design.channel_in, 1, true));
  wire->clear_bit(CDB_ATOM_BITS_ROUTER_CREATED);
  EXPECT_FALSE(CUT_DPRIO_UTIL::is_iterm_fed_by_dprio(design.channel_in, 2, true)) << "the wire is a level now";
  EXPECT_TRUE(CUT_DPRIO_UTIL::is_iterm_fed_by_dprio(design.channel_in, 3, true));
}

TEST(CutDprioUtil, ALoopEndsTheSearch) {
  DPRIO_DESIGN design;
  CDB_ATOM_NODE* first = design.cell(design.channel_in);
  CDB_ATOM_NODE* second = design.cell(DPRIO_DESIGN::data_a(first));
  // Since second already drives first, this closes a ring with no controller on it. Two cells
  // cannot use up a depth of 100, so the limit is not what ends the search.
  NB::connect(NB::out(first, DB_COMB_OUT), DPRIO_DESIGN::data_a(second));
  EXPECT_FALSE(CUT_DPRIO_UTIL::is_iterm_fed_by_dprio(design.channel_in, 100, true));
}

TEST(CutDprioUtil, EveryCallIsASearchOfItsOwn) {
  DPRIO_DESIGN design;
  CDB_ATOM_NODE* level = design.cell(design.channel_in);
  NB::connect(design.controller_out, DPRIO_DESIGN::data_a(level));
  // A call with reset false does not inherit the atoms an earlier search visited.
  for (bool reset : {false, false, true, false}) EXPECT_TRUE(CUT_DPRIO_UTIL::is_iterm_fed_by_dprio(design.channel_in, 2, reset));
}

TEST(CutDprioUtil, NoAtomIsACmuAtomOfThisGeneration) {
  DPRIO_DESIGN design;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DPRIO_UTIL::is_cmu_atom_fed_by_dprio(nullptr)), "cmu_atom != 0");
  // The receive buffer is not null, so it passes the first check and stops at the second.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DPRIO_UTIL::is_cmu_atom_fed_by_dprio(design.channel_in->get_atom())),
            "cmu_atom->is_hssi_cmu()");
}

}  // namespace
