/*
 * Exercises two steps that deal with useless input pins: taking them out of the netlist and
 * queueing a warning about them. Removal is judged by the number in its debug line and by the
 * nodes that remain, child netlists included. Warnings are put into a list that the fixture owns,
 * and a test that expects a debug line has to switch debug output on around the call.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

#include "cdb_atom_netlist_sys.h"
#include "cut_debug_output.h"
#include "cut_post_syn_util_sys.h"
#include "hut/hut_util.h"
#include "internal_error_catcher.h"
#include "msg/msg_post.h"
#include "post_syn_fixture.h"

namespace {

using post_syn_fixture::DESIGN;
using post_syn_fixture::stdout_of;

constexpr unsigned UNNECESSARY_INPUT_PIN = 15610;

// The flattened walk also enters child netlists, so a cell inside a blackbox is found from the
// top. The atom is only compared by address and never read, which allows asking for one that has
// been removed.
bool holds(CDB_ATOM_NETLIST* netlist, CDB_ATOM_NODE const* atom) {
  for (CDB_ATOM_NODE const* member : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (member == atom) return true;
  }
  return false;
}

std::string remove_unused_pins(CDB_ATOM_NETLIST* netlist) {
  CUT_DEBUG_OUTPUT const debug;
  return stdout_of([&] { cut_remove_unused_pins(netlist); });
}

TEST(RemoveUnusedPins, InputPinsThatDriveNothingGoAndEverythingElseStays) {
  DESIGN d;
  CDB_ATOM_NODE* used = d.pin("used", CDB_ATOM_BITS_INPUT);
  DESIGN::feed(used, DB_OPORT_PAD_DATAOUT, d.lcell("c"), DB_DATA_A);
  CDB_ATOM_NODE* idle = d.pin("idle", CDB_ATOM_BITS_INPUT);
  CDB_ATOM_NODE* bare = d.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "bare");  // no output term at all
  bare->set_bit(CDB_ATOM_BITS_INPUT);
  CDB_ATOM_NODE* output = d.pin("out", CDB_ATOM_BITS_OUTPUT);
  CDB_ATOM_NODE* bidir = d.pin("bidir", CDB_ATOM_BITS_BIDIR);
  CDB_ATOM_NETLIST* child = d.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box")->as_blackbox()->create_child_netlist();
  d.pin("inner", CDB_ATOM_BITS_INPUT, child);
  CDB_ATOM_NODE* inner_cell = d.lcell("inner_cell", child);
  // Taken once all atoms exist. The three that go are idle, bare and inner, the last of them in
  // the child netlist.
  unsigned const before = d.top()->size(CDB_TRAVERSE::FLATTEN);

  EXPECT_EQ(remove_unused_pins(d.top()), "Debug (CUT): CUT removed 3 unused pins from this design\n");
  EXPECT_EQ(d.top()->size(CDB_TRAVERSE::FLATTEN), before - 3);
  for (CDB_ATOM_NODE* kept : {used, output, bidir, inner_cell}) EXPECT_TRUE(holds(d.top(), kept));
  EXPECT_FALSE(holds(d.top(), idle));
  // inner_cell is left: it drives nothing either, but it is no pin.
  EXPECT_EQ(child->size(), 1u);
}

TEST(RemoveUnusedPins, ANetlistWithoutUnusedPinsIsLeftAsItWas) {
  DESIGN d;
  // This pad counts as used although the test attaches no logic to it.
  d.input_pad("a");
  d.pin("o", CDB_ATOM_BITS_OUTPUT);
  unsigned const before = d.top()->size();
  EXPECT_EQ(remove_unused_pins(d.top()), "Debug (CUT): CUT removed 0 unused pins from this design\n");
  EXPECT_EQ(d.top()->size(), before);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_remove_unused_pins(nullptr)), "atom_netlist != 0");
}

class UnnecessaryPinWarning : public testing::Test {
 protected:
  // The queued messages are plain pointers that the test has to delete. Messages disabled for an
  // instance name are remembered outside the fixture and would carry over into later tests.
  void TearDown() override {
    for (MSG_POST* warning : warnings) delete warning;
    HUT_UTIL::forget_all_inames();
  }
  DESIGN d;
  HDB_INSTANCE_NAME* pin = d.names().create_path("top|din");
  std::list<MSG_POST*> warnings;
};

TEST_F(UnnecessaryPinWarning, IsQueuedLocatedAtThePin) {
  cut_add_unnecessary_pin_warning(&warnings, pin);
  // A second call appends, so front() below is still the warning about din.
  cut_add_unnecessary_pin_warning(&warnings, d.names().create_path("top|other"));
  ASSERT_EQ(warnings.size(), 2u);
  MSG_POST const* warning = warnings.front();
  EXPECT_EQ(warning->get_id(), UNNECESSARY_INPUT_PIN);
  EXPECT_EQ(warning->get_msg_text(), "No output dependent on input pin \"top|din\"");
  EXPECT_EQ(warning->get_hierarchy_path(), "top|din");
  EXPECT_TRUE(warning->has_gen_location_node(MSG_GEN_LOC_NODE::INSTANCE_NAME_KIND, pin->get_id()));
  EXPECT_EQ(warnings.back()->get_msg_text(), "No output dependent on input pin \"top|other\"");
}

TEST_F(UnnecessaryPinWarning, DisabledForTheInstanceItIsDroppedWithADebugLine) {
  // The switch holds for this pair of instance name and message id, and the warning is dropped
  // before it reaches the list.
  HUT_UTIL::set_message_disabled_for_iname(pin, UNNECESSARY_INPUT_PIN, true);
  CUT_DEBUG_OUTPUT const debug;
  EXPECT_EQ(stdout_of([&] { cut_add_unnecessary_pin_warning(&warnings, pin); }),
            "Debug (CUT): message id 15610 suppressed\n");
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
