/*
 * Checks a generic PLL group from construction to destruction on small hand-built netlists.
 * Constructing a group finds the master through the feedback net, queues the generic atoms for
 * removal and rewrites their frequencies. main then runs the family steps, and the destructor
 * takes the queued atoms out of the netlist. Wiring and frequencies therefore have to be in place
 * before a group is constructed, and whatever is needed after its scope ends is held by handle,
 * not by pointer. Later fixtures keep a ready group as a member and call its port, parameter and
 * assignment helpers directly.
 */
#include "cut_generic_pll_group.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acf/acf_settings_file.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb/cdb_dfp_result.h"
#include "brevant_fmt_sys.h"
#include "cal/cal_call_counts.h"
#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_section.h"
#include "internal_error_catcher.h"
#include "legality_checker_scope.h"
#include "msg/msg_system.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "test_compilation.h"
#include "wys/dbs_translator.h"
#include "numbered_name.h"

namespace {

// A group whose family steps only record that they ran; create_nodes makes an IOPLL
// for a usable group.
class TEST_GROUP : public CUT_GENERIC_PLL_GROUP {
 public:
  using CUT_GENERIC_PLL_GROUP::CUT_GENERIC_PLL_GROUP;
  using CUT_GENERIC_PLL_GROUP::connect_port;
  using CUT_GENERIC_PLL_GROUP::create_node;
  using CUT_GENERIC_PLL_GROUP::delete_node;
  using CUT_GENERIC_PLL_GROUP::duplicate_option_on_atom_name;
  using CUT_GENERIC_PLL_GROUP::get_acf_value_as_string;
  using CUT_GENERIC_PLL_GROUP::get_family_atom_node;
  using CUT_GENERIC_PLL_GROUP::get_generic_pll_atom_node;
  using CUT_GENERIC_PLL_GROUP::get_port_size;
  using CUT_GENERIC_PLL_GROUP::is_port_connected;
  using CUT_GENERIC_PLL_GROUP::is_port_connected_to_type;
  using CUT_GENERIC_PLL_GROUP::m_master_generic_pll_atom_node;
  using CUT_GENERIC_PLL_GROUP::m_nodes_to_remove;
  using CUT_GENERIC_PLL_GROUP::m_other_generic_pll_atom_nodes;
  using CUT_GENERIC_PLL_GROUP::move_assignment;
  using CUT_GENERIC_PLL_GROUP::move_parameter;
  using CUT_GENERIC_PLL_GROUP::move_port;

  // Filled in call order by the overrides below, so one vector comparison shows both which steps
  // ran and in what sequence.
  std::vector<std::string> steps;

 protected:
  // Returns null when the group found no master. That is the case in which main has to stop after
  // this first step instead of going on to the moves.
  CDB_ATOM_NODE* create_nodes() override {
    steps.push_back("create_nodes");
    return m_master_generic_pll_atom_node ? create_node(m_master_generic_pll_atom_node, CDB_ATOM_DUSKAVEL_IOPLL_ENUM)
                                          : nullptr;
  }
  // This and the next three overrides leave the netlist alone, so a test of main sees the sequence
  // of steps without any effect of their work.
  void move_parameters() override { steps.push_back("move_parameters"); }
  void move_ports() override { steps.push_back("move_ports"); }
  void connect_ports() override { steps.push_back("connect_ports"); }
  void set_parameters() override { steps.push_back("set_parameters"); }
};

using ATOMS = std::vector<CDB_ATOM_NODE*>;
using B = NETLIST_BUILDER;

// Generic PLLs in a compiled family-54 design whose atom checker finds every atom legal.
class GenericPllGroup : public testing::Test {
 protected:
  // The members below are initialised before this body runs, so the compilation and the builder
  // already exist when the message system is set up. Tests that compare captured message text
  // depend on this call.
  GenericPllGroup() { msg_initialize(); }

  // Makes an atom of the generic type, which differs from the DUSKAVEL types that create_node is
  // asked for. The type marks an atom as the source of a conversion rather than its result.
  CDB_ATOM_NODE* pll(std::string const& name) { return m_build.atom(CDB_ATOM_VELTRONAV_PLL_ENUM, name); }
  static CDB_ATOM_OTERM* fboutclk(CDB_ATOM_NODE* atom) { return B::out(atom, DB_OPORT_PLL_FBOUTCLK); }
  static CDB_ATOM_ITERM* fbclk(CDB_ATOM_NODE* atom) { return B::in(atom, DB_IPORT_FBCLK); }
  // A clock source whose output drives the atoms' feedback inputs.
  CDB_ATOM_OTERM* clock_to(ATOMS const& atoms) {
    // The counter is raised before use, so each clock atom in a test gets its own name, starting
    // from number 1. With an empty list the clock is still made and simply has no fan-out.
    CDB_ATOM_OTERM* clock = B::out(m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, numbered("clk", ++m_clocks)),
                                   DB_OPORT_PLL_OUTCLK);
    for (CDB_ATOM_NODE* atom : atoms) B::connect(clock, fbclk(atom));
    return clock;
  }
  // Looks the atom up by handle because a pointer to a destroyed atom would dangle. Callers take
  // the handle while the atom still exists.
  static bool is_alive(CDB_ATOM_HANDLE handle) { return CDB_ATOM_FACTORY::get_atom(handle) != nullptr; }
  // Expected error texts are built from this path, so they hold for an atom at the top as well as
  // for one placed deeper in the hierarchy.
  static std::string path_to_root(CDB_ATOM_NODE const* atom) {
    std::string path;
    atom->get_instance_name()->get_hpath_to_root(&path);
    return path;
  }

  // Has to stay declared ahead of m_build, which takes its netlist and names from it during
  // initialisation. Destruction runs in reverse, so the netlist also outlives the builder.
  TEST_COMPILATION m_compilation{DEV_FAMILY_DUSKAVEL};
  NETLIST_BUILDER m_build{m_compilation.netlist(), m_compilation.names()};
  // Stands in for the atom checker as long as the fixture lives. A test that needs another verdict
  // opens a further scope, which then decides.
  CHECKER_SCOPE m_legal{[](CUT_ATOM_LEGALITY&, CDB_ATOM_NODE*, RBCGEN_FLOW_TYPE_ENUM) { return true; }};
  int m_clocks = 0;
};

TEST_F(GenericPllGroup, APllFeedingItselfIsItsOwnMaster) {
  CDB_ATOM_NODE* g = pll("g");
  B::connect(fboutclk(g), fbclk(g));
  // Taken before the group exists, because g no longer points to an atom once the inner scope has
  // ended.
  CDB_ATOM_HANDLE const handle = g->get_handle();
  {
    // The inner block ends the group's life in mid-test, so the checks after it see what the
    // destructor did.
    TEST_GROUP group(g);
    EXPECT_EQ(group.m_master_generic_pll_atom_node, g);
    EXPECT_TRUE(group.m_other_generic_pll_atom_nodes.empty());
    // The master is queued by the constructor already; main has not been called here.
    EXPECT_EQ(group.m_nodes_to_remove, ATOMS{g});
    EXPECT_EQ(CUT_ATOM_LEGALITY::get_current() != nullptr, true) << "the group's front end is current";
  }
  EXPECT_FALSE(is_alive(handle));
  // The current front end goes away together with the group, so nothing stale is left for the next
  // group.
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), nullptr);
}

TEST_F(GenericPllGroup, TheDrivingPllIsTheMasterAndTheOthersFollowInFanOutOrder) {
  CDB_ATOM_NODE* p1 = pll("p1");
  CDB_ATOM_NODE* p2 = pll("p2");
  CDB_ATOM_NODE* p3 = pll("p3");
  // The driver p1 feeds its own feedback input too, and comes first on the net. The connection
  // order p1, p2, p3 is the fan-out order the expected lists follow.
  for (CDB_ATOM_NODE* driven : {p1, p2, p3}) B::connect(fboutclk(p1), fbclk(driven));
  std::vector<CDB_ATOM_HANDLE> const handles{p1->get_handle(), p2->get_handle(), p3->get_handle()};
  // A bystander that is not on the feedback net. Of the four atoms three are destroyed, which
  // leaves the raw size of 1 checked at the end.
  m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "kept");
  {
    // Built from p2, not from the driver, so p1 can become master only by following p2's feedback
    // input back to its source. p2 itself then counts among the others.
    TEST_GROUP group(p2);
    EXPECT_EQ(group.m_master_generic_pll_atom_node, p1);
    EXPECT_EQ(group.m_other_generic_pll_atom_nodes, (ATOMS{p2, p3}));
    EXPECT_EQ(group.m_nodes_to_remove, (ATOMS{p1, p2, p3})) << "the master is destroyed first";
  }
  for (CDB_ATOM_HANDLE handle : handles) EXPECT_FALSE(is_alive(handle));
  EXPECT_EQ(m_compilation.netlist()->size(CDB_TRAVERSE::RAW), 1u) << "only the generic PLLs go";
}

TEST_F(GenericPllGroup, TheTraceNamesTheMastersSourcesAndTheRemovedAtoms) {
  CDB_ATOM_NODE* p1 = pll("p1");
  CDB_ATOM_NODE* p2 = pll("p2");
  for (CDB_ATOM_NODE* driven : {p1, p2}) B::connect(fboutclk(p1), fbclk(driven));
  // A constant tie has no source atom, so the trace prints N/A for rst just as it does for refclk,
  // which has no term here at all.
  B::in(p1, DB_IPORT_PLL_RST)->set_vcc();
  CFG_TEST_VALUE const modules("debug_msg_modules", "CUT:3");
  // The settings are reloaded after each change of the value, here to switch the trace on and
  // below to switch it off again.
  msg_reload_debug_settings();
  // The group lives and dies inside the lambda, so the captured text also holds the removal lines
  // that its destructor prints.
  std::string const out = stdout_of([&] { TEST_GROUP group(p2); });
  // The object named modules lasts until the end of the test, so the value is unset by hand;
  // otherwise the reload that follows would still find it.
  cfg_unset_value("debug_msg_modules");
  msg_reload_debug_settings();
  // The type and port names come from the translator, so the expected text follows its wording.
  // The literal index is 0 because the feedback output is used at its first place.
  std::string const fbclk_lines = "Debug (CUT): \t\tfbclk_source_atom_node = p1\n"
                                  "Debug (CUT): \t\tfbclk_source_atom_type = " +
                                  std::string(DBS_TRANSLATOR::get_debug_string_name(CDB_ATOM_VELTRONAV_PLL_ENUM)) +
                                  "\nDebug (CUT): \t\tfbclk_source_port_type = " +
                                  DBS_TRANSLATOR::get_debug_string_name(DB_OPORT_PLL_FBOUTCLK) +
                                  "\nDebug (CUT): \t\tfbclk_source_literal_index = 0\nDebug (CUT): \n";
  EXPECT_NE(out.find("Debug (CUT): \tmaster_generic_pll_atom_node = p1\n"
                     "Debug (CUT): \t\trefclk_source_atom_node = N/A\nDebug (CUT): \n"
                     "Debug (CUT): \t\trst_source_atom_node = N/A\nDebug (CUT): \n" +
                     fbclk_lines),
            std::string::npos)
      << out;
  // Both lines are searched as one string, which also fixes their order: the master's removal is
  // printed directly before that of p2.
  EXPECT_NE(out.find("Debug (CUT): \tRemoving node from netlist: p1\nDebug (CUT): \tRemoving node from netlist: p2\n"),
            std::string::npos)
      << out;
}

TEST_F(GenericPllGroup, APllMetTwiceOnTheFeedbackNetJoinsTheGroupOnce) {
  CDB_ATOM_NODE* p1 = pll("p1");
  CDB_ATOM_NODE* p2 = pll("p2");
  for (CDB_ATOM_NODE* driven : {p1, p2}) B::connect(fboutclk(p1), fbclk(driven));
  // The net now has three loads on two atoms: the feedback inputs of p1 and p2 and the reference
  // input of p2. Walking the loads meets p2 twice, yet each list has to name it once.
  B::connect(fboutclk(p1), B::in(p2, DB_IPORT_PLL_REFCLK));
  TEST_GROUP group(p1);
  EXPECT_EQ(group.m_other_generic_pll_atom_nodes, ATOMS{p2});
  EXPECT_EQ(group.m_nodes_to_remove, (ATOMS{p1, p2}));
}

TEST_F(GenericPllGroup, ATransmitInterfaceBeforeAnyQualifyingPllMakesTheCheckedPllTheMaster) {
  CDB_ATOM_NODE* p1 = pll("p1");
  CDB_ATOM_NODE* g = pll("g");
  CDB_ATOM_NODE* tx = m_build.atom(CDB_ATOM_DUSKAVEL_HSSI_TX_PLD_PCS_INTERFACE_ENUM, "tx");
  CDB_ATOM_OTERM* feedback = fboutclk(p1);
  // Connected ahead of the PLL inputs on purpose, since the fan-out is walked in connection order.
  // With the interface first, the search ends before it reaches p1.
  B::connect(feedback, B::in(tx, DB_IPORT_FBCLK));
  for (CDB_ATOM_NODE* driven : {p1, g}) B::connect(feedback, fbclk(driven));
  TEST_GROUP group(g);
  // p1 drives the net and would be master without the interface. Here it drops to the others, and
  // the PLL given to the constructor takes its place.
  EXPECT_EQ(group.m_master_generic_pll_atom_node, g);
  EXPECT_EQ(group.m_other_generic_pll_atom_nodes, ATOMS{p1});
}

TEST_F(GenericPllGroup, WithoutAMasterTheErrorIsPostedAndNothingIsDestroyed) {
  CDB_ATOM_NODE* g = m_build.at_path(pll("g"), "top|core|g");
  // The feedback comes from a clock buffer, not from a PLL output, so the net has no PLL that
  // could serve as master.
  clock_to({g});
  CDB_ATOM_HANDLE const handle = g->get_handle();
  std::string out;
  {
    std::unique_ptr<TEST_GROUP> group;
    // The pointer keeps the group alive after the capture, so its state can be read and main
    // called, while the captured text holds just what construction printed.
    out = stdout_of([&] { group = std::make_unique<TEST_GROUP>(g); });
    EXPECT_EQ(group->m_master_generic_pll_atom_node, nullptr);
    EXPECT_EQ(group->main(), nullptr);
    // create_nodes ran and answered null, and no later step was recorded, so main gives up at that
    // point.
    EXPECT_EQ(group->steps, std::vector<std::string>{"create_nodes"});
    // An empty queue is what lets g survive the end of this block, as the handle check below
    // confirms.
    EXPECT_TRUE(group->m_nodes_to_remove.empty());
  }
  EXPECT_EQ(out, "Error (15019): Port \"fboutclk\" on atom \"" + path_to_root(g) + "\" must be connected\n");
  EXPECT_TRUE(is_alive(handle));
}

TEST_F(GenericPllGroup, AnIllegalPllStopsTheGroupBeforeItsFeedbackNetIsRead) {
  CDB_ATOM_NODE* g = pll("g");
  // The same wiring makes the previous test post error 15019. Its absence here shows that the
  // legality verdict comes before the look at the net.
  clock_to({g});
  // Overrides the fixture's checker for the rest of this test and finds every atom illegal.
  CHECKER_SCOPE illegal([](CUT_ATOM_LEGALITY&, CDB_ATOM_NODE*, RBCGEN_FLOW_TYPE_ENUM) { return false; });
  CDB_ATOM_HANDLE const handle = g->get_handle();
  std::string const out = stdout_of([&] {
    TEST_GROUP group(g);
    EXPECT_EQ(group.m_master_generic_pll_atom_node, nullptr);
    EXPECT_TRUE(group.m_nodes_to_remove.empty());
  });
  // Rules out just this one message; other output from the refusal is allowed.
  EXPECT_EQ(out.find("15019"), std::string::npos) << out;
  EXPECT_TRUE(is_alive(handle));
}

// A design file may hold a generic PLL whose feedback input is unconnected: refused with
// the error, the group not usable, every atom kept.
TEST_F(GenericPllGroup, AnUnconnectedFeedbackInputIsRefusedWithAnError) {
  CDB_ATOM_NODE* g = pll("g");
  // Called for its side effect: it makes the input term on the atom and leaves it without a
  // source.
  fbclk(g);
  CDB_ATOM_HANDLE const handle = g->get_handle();
  std::string const out = stdout_of([&] {
    TEST_GROUP group(g);
    EXPECT_EQ(group.m_master_generic_pll_atom_node, nullptr);
    EXPECT_TRUE(group.m_nodes_to_remove.empty());
  });
  // The error names fbclk, the input itself. When the input has a source that is no PLL, the same
  // error number names fboutclk instead.
  EXPECT_EQ(out, "Error (15019): Port \"fbclk\" on atom \"" + path_to_root(g) + "\" must be connected\n");
  EXPECT_TRUE(is_alive(handle));
}

TEST_F(GenericPllGroup, MainRunsTheFamilyStepsInOrder) {
  CDB_ATOM_NODE* g = pll("g");
  B::connect(fboutclk(g), fbclk(g));
  TEST_GROUP group(g);
  // With a master present create_nodes answers the new IOPLL, and main hands an atom of that type
  // back to its caller.
  CDB_ATOM_NODE* iopll = group.main();
  ASSERT_NE(iopll, nullptr);
  EXPECT_EQ(iopll->get_atom_type(), CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  EXPECT_EQ(group.steps,
            (std::vector<std::string>{"create_nodes", "move_parameters", "move_ports", "connect_ports", "set_parameters"}));
}

TEST_F(GenericPllGroup, TheRemovedAtomsLoseTheirFloorplanRecords) {
  CDB_ATOM_NODE* p1 = pll("p1");
  CDB_ATOM_NODE* p2 = pll("p2");
  for (CDB_ATOM_NODE* driven : {p1, p2}) B::connect(fboutclk(p1), fbclk(driven));
  // Set after the atoms are made and before the group, so the records exist by the time the
  // destructor removes their atoms.
  m_compilation.chip()->set_dfp_result(std::make_unique<CDB_DFP_RESULT>());
  CDB_DFP_RESULT* floorplan = m_compilation.chip()->get_dfp_result();
  floorplan->set_atom_llr_id(p1, 4);
  floorplan->set_atom_llr_id(p2, 5);
  { TEST_GROUP group(p1); }
  // Two atoms had a record each, so the result is empty only if removing an atom drops its record
  // for the master and for the other PLL alike.
  EXPECT_TRUE(floorplan->empty());
}

TEST_F(GenericPllGroup, AnAtomQueuedTwiceIsDestroyedOnce) {
  CDB_ATOM_NODE* g = pll("g");
  B::connect(fboutclk(g), fbclk(g));
  CDB_ATOM_NODE* extra = m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "extra");
  TEST_GROUP group(g);
  group.delete_node(extra);
  group.delete_node(extra);
  // The constructor has already queued g, so this request is a duplicate as well. The queue keeps
  // the first position of each atom, which gives g, then extra.
  group.delete_node(g);
  EXPECT_EQ(group.m_nodes_to_remove, (ATOMS{g, extra}));
  // A null atom is refused with an internal error whose text is the failed condition. Other tests
  // compare such texts in the same way.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(group.delete_node(nullptr)), "atom_node != NULL");
}

// A usable group around one self-fed generic PLL, with its family atoms.
class GenericPllGroupAtoms : public GenericPllGroup {
 protected:
  // Hands the atom back so that it can be wired within a member initialiser, before m_group is
  // constructed from it.
  CDB_ATOM_NODE* self_fed(CDB_ATOM_NODE* atom) {
    B::connect(fboutclk(atom), fbclk(atom));
    return atom;
  }
  CDB_ATOM_NODE* m_generic = self_fed(pll("g"));
  // Declared after m_generic because its constructor reads that atom's feedback net. It is also
  // destroyed first, while the netlist of the base fixture is still there to remove atoms from.
  TEST_GROUP m_group{m_generic};
};

TEST_F(GenericPllGroupAtoms, LookupsAnswerEntriesInCreationOrder) {
  // Set before any create_node call, because a new atom takes over the generic atom's location at
  // creation; the checks on second expect 12 and 3.
  m_generic->set_location(12, 3);
  CDB_ATOM_NODE* iopll = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  CDB_ATOM_NODE* first = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_PLL_OUTPUT_COUNTER_ENUM);
  CDB_ATOM_NODE* second = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_PLL_OUTPUT_COUNTER_ENUM);
  EXPECT_EQ(m_group.get_family_atom_node(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, 0), iopll);
  // One IOPLL exists, so index 0 finds it and index 1 gives null. Running past the end is not an
  // error, which lets a caller count upwards until null.
  EXPECT_EQ(m_group.get_family_atom_node(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, 1), nullptr);
  EXPECT_EQ(m_group.get_family_atom_node(CDB_ATOM_DUSKAVEL_PLL_OUTPUT_COUNTER_ENUM, 0), first);
  EXPECT_EQ(m_group.get_family_atom_node(CDB_ATOM_DUSKAVEL_PLL_OUTPUT_COUNTER_ENUM, 1), second);
  // The family-independent basic type works as a key too and reaches the same atom as the specific
  // type above.
  EXPECT_EQ(m_group.get_family_atom_node(CDB_ATOM_IOPLL_ENUM, 0), iopll);
  // Keyed by the generic atom, the index runs over all its family atoms whatever their type: 0 is
  // iopll, 1 is first and 2 is second.
  EXPECT_EQ(m_group.get_family_atom_node(m_generic, 2), second);
  EXPECT_EQ(m_group.get_family_atom_node(static_cast<CDB_ATOM_NODE const*>(nullptr), 0), nullptr);
  // In the reverse direction the index picks the entry of that type, so the second counter leads
  // back to the generic atom it was made from.
  EXPECT_EQ(m_group.get_generic_pll_atom_node(CDB_ATOM_DUSKAVEL_PLL_OUTPUT_COUNTER_ENUM, 1), m_generic);
  EXPECT_EQ(m_group.get_generic_pll_atom_node(CDB_ATOM_IOPLL_ENUM, 0), m_generic);
  EXPECT_EQ(m_group.get_generic_pll_atom_node(second, 0), m_generic);
  // A family atom stems from a single entry, so index 1 has nothing to answer.
  EXPECT_EQ(m_group.get_generic_pll_atom_node(second, 1), nullptr);
  EXPECT_EQ(m_group.get_generic_pll_atom_node(iopll->get_id(), 0), m_generic);
  EXPECT_EQ(second->get_location_element(), 12);
  EXPECT_EQ(second->get_location_index(), 3);
  EXPECT_EQ(second->get_parent_netlist(), m_compilation.netlist());
}

TEST_F(GenericPllGroupAtoms, LookupsRefuseThePllKeysOfTheGenericAtom) {
  // The lookups are keyed by family types. A key that stands for the generic PLL is refused as a
  // basic type, as a specific type and, below, as an atom, instead of quietly giving null.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group.get_family_atom_node(CDB_ATOM_PLL_ENUM, 0)),
            "atom_basic_type != CDB_ATOM_PLL_ENUM");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group.get_generic_pll_atom_node(CDB_ATOM_PLL_ENUM, 0)),
            "atom_basic_type != CDB_ATOM_PLL_ENUM");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group.get_family_atom_node(CDB_ATOM_VELTRONAV_PLL_ENUM, 0)),
            "atom_type != CDB_ATOM_VELTRONAV_PLL_ENUM");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group.get_generic_pll_atom_node(CDB_ATOM_VELTRONAV_PLL_ENUM, 0)),
            "atom_type != CDB_ATOM_VELTRONAV_PLL_ENUM");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group.get_generic_pll_atom_node(static_cast<CDB_ATOM_NODE const*>(m_generic), 0)),
            "family_atom_node->get_atom_type() != CDB_ATOM_VELTRONAV_PLL_ENUM");
}

TEST_F(GenericPllGroupAtoms, NewAtomsTakeSynthesizedNamesOfTheGenericAtom) {
  CDB_ATOM_NODE* first = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  CDB_ATOM_NODE* second = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  std::string const word = DBS_TRANSLATOR::get_user_string_name(CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  HDB_INSTANCE_NAME* base = m_generic->get_instance_name();
  EXPECT_EQ(first->get_instance_name(), HDB_INSTANCE_NAME::find_synthesized_name(base, word));
  // The first atom takes the plain type word. The next of the same type needs another name and
  // gets the word with "_1" added, so the two never collide.
  EXPECT_EQ(second->get_instance_name(), HDB_INSTANCE_NAME::find_synthesized_name(base, word + "_1"));
  // The short name of a synthesized instance begins with "~", which is not part of the word passed
  // to the lookup.
  EXPECT_EQ(std::string(first->get_instance_name()->get_short_name()), "~" + word);
  EXPECT_EQ(m_group.get_family_atom_node(m_generic, 0), first);
  EXPECT_EQ(m_group.get_family_atom_node(m_generic, 1), second);
}

TEST_F(GenericPllGroupAtoms, AConstantTieConnectsAnInputOnlyWhenAskedByAtom) {
  CDB_ATOM_ITERM* tied = B::in(m_generic, DB_IPORT_PLL_RST);
  tied->set_vcc();
  CDB_ATOM_ITERM* driven = B::in(m_generic, DB_IPORT_PLL_REFCLK);
  B::connect(clock_to({}), driven);
  CDB_ATOM_ITERM* open = B::in(m_generic, DB_IPORT_PLL_REFCLK, 1);
  // The two overloads differ on a constant tie. Asked by atom and port, tied counts as connected;
  // asked by term, it does not, because a term needs a source.
  struct CASE {
    CDB_ATOM_ITERM const* term;
    bool by_atom, by_term;
  } const cases[] = {{tied, true, false}, {driven, true, true}, {open, false, false}};
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.term->get_port_index());
    EXPECT_EQ(m_group.is_port_connected(m_generic, c.term->get_port_type(), c.term->get_port_index()), c.by_atom);
    EXPECT_EQ(m_group.is_port_connected(c.term), c.by_term);
  }
  // Places 0 and 1 of this port were made above and place 2 was not. A term that does not exist
  // answers false, as an open one does.
  EXPECT_FALSE(m_group.is_port_connected(m_generic, DB_IPORT_PLL_REFCLK, 2)) << "no term";
  EXPECT_FALSE(m_group.is_port_connected(static_cast<CDB_ATOM_ITERM const*>(nullptr)));
}

TEST_F(GenericPllGroupAtoms, AnOutputIsConnectedByItsFanOutAndTheTypesItReaches) {
  CDB_ATOM_OTERM* outclk = B::out(m_generic, DB_OPORT_PLL_OUTCLK);
  EXPECT_FALSE(m_group.is_port_connected(outclk));
  EXPECT_FALSE(m_group.is_port_connected_to_type(outclk, CDB_ATOM_CLKBUF_ENUM));
  B::connect(outclk, B::in(m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "load"), DB_IPORT_FBCLK));
  EXPECT_TRUE(m_group.is_port_connected(outclk));
  // Feeding an input of the same atom is fan-out like any other.
  EXPECT_TRUE(m_group.is_port_connected(fboutclk(m_generic)));
  EXPECT_FALSE(m_group.is_port_connected(m_generic, DB_OPORT_LOCKED, 0)) << "no term";
  EXPECT_FALSE(m_group.is_port_connected(static_cast<CDB_ATOM_OTERM const*>(nullptr)));
  EXPECT_TRUE(m_group.is_port_connected_to_type(outclk, CDB_ATOM_CLKBUF_ENUM));
  EXPECT_FALSE(m_group.is_port_connected_to_type(outclk, CDB_ATOM_IOPLL_ENUM));
  // The type asked for is that of the atoms reached. The feedback output reaches the generic PLL
  // itself, so the PLL type answers true.
  EXPECT_TRUE(m_group.is_port_connected_to_type(fboutclk(m_generic), CDB_ATOM_PLL_ENUM));
  EXPECT_FALSE(m_group.is_port_connected_to_type(nullptr, CDB_ATOM_CLKBUF_ENUM));
}

TEST_F(GenericPllGroupAtoms, PortSizesComeFromThePrimitivesPortMap) {
  CDB_ATOM_NODE* iopll = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  // No reference term has been made on the generic atom, yet the size is 1: the answer comes from
  // the primitive's map, not from the terms present.
  EXPECT_EQ(m_group.get_port_size(m_generic, DB_IPORT_PLL_REFCLK), 1u);
  EXPECT_EQ(m_group.get_port_size(iopll, DB_IPORT_PLL_REFCLK), 1u);
  EXPECT_EQ(m_group.get_port_size(iopll, DB_OPORT_PLL_OUTCLK), 9u);
  // A port the primitive lacks gives size 0 without an error, so a loop up to the size does
  // nothing for it.
  EXPECT_EQ(m_group.get_port_size(m_generic, DB_OPORT_IOPLL_LOCKED), 0u) << "outside the map";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group.get_port_size(nullptr, DB_OPORT_PLL_OUTCLK)), "atom_node != NULL");
}

TEST_F(GenericPllGroupAtoms, AnInputTiedToGroundStaysTiedOnTheFamilyAtom) {
  B::in(m_generic, DB_IPORT_PLL_RST)->set_gnd();
  CDB_ATOM_NODE* iopll = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  // There is no source to connect here, so the move has to carry the ground tie itself over to the
  // new term, and it still reports success.
  EXPECT_TRUE(m_group.move_port(m_generic, DB_IPORT_PLL_RST, 0, iopll, DB_IPORT_IOPLL_RESET, 0));
  CDB_ATOM_ITERM const* reset = iopll->get_input_term_by_type(DB_IPORT_IOPLL_RESET);
  ASSERT_NE(reset, nullptr);
  EXPECT_TRUE(reset->is_logical_gnd());
  EXPECT_EQ(reset->get_source(CDB_TRAVERSE::RAW), nullptr);
  EXPECT_TRUE(reset->is_used_as(DB_IPORT_IOPLL_RESET));
}

TEST_F(GenericPllGroupAtoms, AnInputMovesToTheSourceOfTheGenericInput) {
  CDB_ATOM_OTERM* clock = clock_to({});
  B::connect(clock, B::in(m_generic, DB_IPORT_PLL_REFCLK));
  CDB_ATOM_NODE* iopll = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  // The generic atom has no reset term, so there is nothing to move and the answer is false.
  EXPECT_FALSE(m_group.move_port(m_generic, DB_IPORT_PLL_RST, 0, iopll, DB_IPORT_IOPLL_RESET, 0)) << "no generic term";
  B::in(iopll, DB_IPORT_PLL_REFCLK);  // an unconnected term of the place is the one used
  EXPECT_TRUE(m_group.move_port(m_generic, DB_IPORT_PLL_REFCLK, 0, iopll, DB_IPORT_PLL_REFCLK, 0));
  EXPECT_EQ(iopll->get_input_term_by_type(DB_IPORT_PLL_REFCLK)->get_source(CDB_TRAVERSE::RAW), clock);
  // The generic input keeps its source, so moving an input adds a second load to the driver.
  // Moving an output, by contrast, takes the loads away.
  EXPECT_EQ(m_generic->get_input_term_by_type(DB_IPORT_PLL_REFCLK)->get_source(CDB_TRAVERSE::RAW), clock);
}

TEST_F(GenericPllGroupAtoms, AnInputOntoAConnectedFamilyInputIsAnInternalError) {
  B::connect(clock_to({}), B::in(m_generic, DB_IPORT_PLL_RST));
  CDB_ATOM_NODE* iopll = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  CDB_ATOM_OTERM* other = clock_to({});
  // The target is already driven by another clock, so the move would have to overwrite a
  // connection.
  B::connect(other, B::in(iopll, DB_IPORT_IOPLL_RESET));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group.move_port(m_generic, DB_IPORT_PLL_RST, 0, iopll, DB_IPORT_IOPLL_RESET, 0)),
            "!cdb_is_connected(family_pll_atom_iterm)");
  // The former source is still in place, so the check comes before the target is changed.
  EXPECT_EQ(iopll->get_input_term_by_type(DB_IPORT_IOPLL_RESET)->get_source(CDB_TRAVERSE::RAW), other);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group.move_port(m_generic, DB_IPORT_PLL_RST, 0, m_generic, DB_IPORT_PLL_RST, 0)),
            "generic_pll_atom_node != family_pll_atom_node");
}

TEST_F(GenericPllGroupAtoms, AnOutputWithoutFanOutMovesOnlyOntoAnOutputCounter) {
  CDB_ATOM_OTERM* outclk = B::out(m_generic, DB_OPORT_PLL_OUTCLK);
  // Given a name so that the counter's new output can be shown to take over this very name.
  outclk->set_instance_name(m_compilation.names()->create_path("g|outclk"));
  CDB_ATOM_NODE* counter = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_PLL_OUTPUT_COUNTER_ENUM);
  CDB_ATOM_NODE* iopll = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  // An unused output is not worth a term on an IOPLL: the move answers false and, as the next
  // check shows, makes none.
  EXPECT_FALSE(m_group.move_port(m_generic, DB_OPORT_PLL_OUTCLK, 0, iopll, DB_OPORT_PLL_OUTCLK, 0));
  EXPECT_EQ(iopll->get_output_term_by_type(DB_OPORT_PLL_OUTCLK), nullptr);
  // On an output counter the output is made even without loads, under the generic output's name
  // and with a fan-out of 0.
  EXPECT_TRUE(m_group.move_port(m_generic, DB_OPORT_PLL_OUTCLK, 0, counter, DB_OPORT_PLL_OUTCLK, 0));
  CDB_ATOM_OTERM const* made = counter->get_output_term_by_type(DB_OPORT_PLL_OUTCLK);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->get_instance_name(), outclk->get_instance_name());
  EXPECT_EQ(made->get_number_of_raw_fanouts(), 0u);
  // A counter's output needs no generic atom behind it, so null is accepted here. The term already
  // exists from the move above.
  EXPECT_TRUE(m_group.move_port(nullptr, DB_OPORT_PLL_OUTCLK, 0, counter, DB_OPORT_PLL_OUTCLK, 0));
}

TEST_F(GenericPllGroupAtoms, AnOutputHandsItsFanOutToTheFamilyAtom) {
  CDB_ATOM_NODE* load = m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "load");
  B::connect(B::out(m_generic, DB_OPORT_PLL_OUTCLK), B::in(load, DB_IPORT_FBCLK));
  CDB_ATOM_NODE* iopll = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  // Source and target index may differ: place 0 of the generic output becomes place 2 on the
  // IOPLL, and the load follows it there.
  EXPECT_TRUE(m_group.move_port(m_generic, DB_OPORT_PLL_OUTCLK, 0, iopll, DB_OPORT_PLL_OUTCLK, 2));
  EXPECT_EQ(load->get_input_term_by_type(DB_IPORT_FBCLK)->get_source(CDB_TRAVERSE::RAW),
            iopll->get_output_term_by_type(DB_OPORT_PLL_OUTCLK, 2));
  // The loads are moved, not shared, so the generic output ends up without fan-out.
  EXPECT_FALSE(m_group.is_port_connected(m_generic, DB_OPORT_PLL_OUTCLK, 0));
}

TEST_F(GenericPllGroupAtoms, ConnectingToAnOutputWithFanOutMovesTheTarget) {
  CDB_ATOM_NODE* counter = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_PLL_OUTPUT_COUNTER_ENUM);
  CDB_ATOM_NODE* iopll = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  CDB_ATOM_OTERM* driving = B::out(counter, DB_OPORT_PLL_OUTCLK);
  B::connect(driving, B::in(m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "load"), DB_IPORT_FBCLK));
  CDB_ATOM_OTERM* former = clock_to({});
  // Gives the target input an existing driver, so the connection has to detach it first instead of
  // finding it open.
  B::connect(former, B::in(iopll, DB_IPORT_PLL_REFCLK));
  m_group.connect_port(counter, DB_OPORT_PLL_OUTCLK, 0, iopll, DB_IPORT_PLL_REFCLK, 0);
  EXPECT_EQ(iopll->get_input_term_by_type(DB_IPORT_PLL_REFCLK)->get_source(CDB_TRAVERSE::RAW), driving);
  // One load from the setup plus the moved IOPLL input makes 2, so the earlier load was kept.
  EXPECT_EQ(counter->get_number_of_fanout(), 2u);
  // A term made by connect_port gets a synthesized name. This one is still unnamed, so the
  // existing output was used.
  EXPECT_EQ(driving->get_instance_name(), nullptr) << "no new term";
  // The old driver has lost its only load, so the input hangs on a single source.
  EXPECT_EQ(former->get_number_of_raw_fanouts(), 0u);
}

TEST_F(GenericPllGroupAtoms, ANewUnorderedOutputIsNamedAfterItsPortAndIndex) {
  CDB_ATOM_NODE* counter = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_PLL_OUTPUT_COUNTER_ENUM);
  CDB_ATOM_NODE* iopll = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  // The counter has neither output yet, so both calls have to make one. For the locked port at
  // place 2 the name is "_", the port's name and "2"; the output clock gets the same pattern
  // without a number.
  m_group.connect_port(counter, DB_OPORT_PLL_LOCKED, 2, iopll, DB_IPORT_PLL_REFCLK, 1);
  m_group.connect_port(counter, DB_OPORT_PLL_OUTCLK, 0, iopll, DB_IPORT_IOPLL_RESET, 0);
  CDB_ATOM_OTERM const* unordered = counter->get_output_term_by_type(DB_OPORT_PLL_LOCKED, 2);
  ASSERT_NE(unordered, nullptr);
  std::string const port = DBS_TRANSLATOR::get_debug_string_name(DB_OPORT_PLL_LOCKED);
  HDB_INSTANCE_NAME* base = counter->get_instance_name();
  EXPECT_EQ(unordered->get_instance_name(), HDB_INSTANCE_NAME::find_synthesized_name(base, "_" + port + "2"));
  EXPECT_EQ(iopll->get_input_term_by_type(DB_IPORT_PLL_REFCLK, 1)->get_source(CDB_TRAVERSE::RAW), unordered);
  std::string const ordered = std::string("_") + DBS_TRANSLATOR::get_debug_string_name(DB_OPORT_PLL_OUTCLK);
  EXPECT_EQ(counter->get_output_term_by_type(DB_OPORT_PLL_OUTCLK)->get_instance_name(),
            HDB_INSTANCE_NAME::find_synthesized_name(base, ordered))
      << "an ordered output's name has no index";
}

TEST_F(GenericPllGroupAtoms, ParametersMoveOrNameTheRefusedCall) {
  CDB_ATOM_NODE* other = pll("other");
  CGA_INTERFACE* store = cga_current_interface();
  CGA_TIME_VALUE const frequency{125, ACF_TIME_UNIT_MHZ};
  // The move reads the value first and treats a parameter without one as an error, so the source
  // has to be filled beforehand.
  ASSERT_TRUE(store->set_time_data(m_generic, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, frequency));
  m_group.move_parameter(m_generic, other, CGA_TIME_OUTPUT_CLOCK_FREQUENCY);
  CGA_TIME_VALUE moved{};
  EXPECT_TRUE(store->get_time_data(other, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, &moved));
  EXPECT_EQ(moved, frequency);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group.move_parameter(m_generic, m_generic, CGA_TIME_OUTPUT_CLOCK_FREQUENCY)),
            "generic_pll_atom_node != family_pll_atom_node");
  // This frequency was never set on the generic atom, so it is the reading call that fails, and
  // the error quotes it.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group.move_parameter(m_generic, other, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_0)),
            "cga_current_interface()->get_time_data(generic_pll_atom_node, data_enum, &data)");
  CDB_ATOM_NODE* iopll = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  // Here the quoted call is the write: it is the family atom that does not accept this string
  // parameter.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group.move_parameter(m_generic, iopll, CGA_STRING_CLOCK_NAME)),
            "cga_current_interface()->set_string_data(family_pll_atom_node, family_pll_data_enum, data)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group.move_parameter(nullptr, iopll, CGA_BOOL_CLOCK_NAME_GLOBAL)),
            "generic_pll_atom_node != NULL");
}

// The generic PLL's outputs, named and connected, carry the settings' assignments.
class GenericPllGroupAssignments : public GenericPllGroupAtoms {
 protected:
  // Prepares everything the assignment tests need, in one order: settings into the design, then
  // names and loads for both outputs, then the family atom. The output names have to match the -to
  // targets of the settings.
  void connect_outputs_with(std::string const& settings) {
    ACF_SETTINGS_FILE file;
    std::string error;
    ASSERT_TRUE(file.parse(settings, "design.ksf", &error)) << error;
    // The assignments are copied into the design's namespace, because the parsed file is local and
    // ends with this function.
    file.get_assignments().for_each_assignment([&](HDB_ASSIGNMENT const& a) { ns()->get_assignments().add_copy(a); });
    CDB_ATOM_NODE* load = m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "load");
    for (auto [port, name] : {std::pair{DB_OPORT_PLL_OUTCLK, "g_outclk"}, std::pair{DB_OPORT_LOCKED, "g_locked"}}) {
      CDB_ATOM_OTERM* term = B::out(m_generic, port);
      term->set_instance_name(m_compilation.names()->create_path(name));
      // The comparison gives the load's input index: 0 for the output clock and 1 for locked. Each
      // output thus has an input of its own and counts as connected.
      B::connect(term, B::in(load, DB_IPORT_FBCLK, static_cast<unsigned short>(port == DB_OPORT_LOCKED)));
    }
    m_family = m_group.create_node(m_generic, CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  }
  HDB_NAMESPACE* ns() { return m_compilation.facade().get_design_namespace(); }
  // Gives null as long as no instance section exists, which the test of the skip switch uses to
  // show that nothing was made.
  HDB_SECTION* instance_section() {
    return ns()->get_rooted_at()->get_source_component()->get_top_section()->find_section(HDB_SECTION_TYPE_INSTANCE, "");
  }
  // Null until connect_outputs_with has run, so each test calls that first.
  CDB_ATOM_NODE* m_family = nullptr;
};

TEST_F(GenericPllGroupAssignments, EachConnectedOutputsAssignmentIsMadeForTheFamilyAtom) {
  connect_outputs_with("BLOCK_MERGE_FROM = ON -to g_outclk\nBLOCK_MERGE_FROM = ON -to g_locked\n");
  m_group.move_assignment(m_generic, m_family, ACF_VARIABLE_BLOCK_MERGE_FROM);
  HDB_SECTION* section = instance_section();
  ASSERT_NE(section, nullptr);
  int made = 0;
  section->get_assignments().for_each_assignment([&](HDB_ASSIGNMENT const& a) {
    ++made;
    // Marks an assignment as made by the conversion, not written in the settings.
    EXPECT_TRUE(a.test_flag(HDB_ASSIGNMENT::FLAG_GENERATED));
  });
  // One assignment for each connected output that carries one: the settings name g_outclk and
  // g_locked, so 2 are made even though both have the same value.
  EXPECT_EQ(made, 2);
  auto const* option =
      HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(m_family->get_instance_name(), ACF_VARIABLE_BLOCK_MERGE_FROM, true);
  ASSERT_NE(option, nullptr);
  EXPECT_TRUE(option->get_value());
}

TEST_F(GenericPllGroupAssignments, TheGenericAtomsOwnOptionIsCopiedOntoTheFamilyName) {
  // The target is the atom's own name, not one of its outputs, because the duplicating call looks
  // at the atom.
  connect_outputs_with("BLOCK_MERGE_FROM = ON -to g\n");
  // No PLL_TYPE is set on g, so the call makes nothing and the lookup that follows has to give
  // null.
  m_group.duplicate_option_on_atom_name(m_generic, m_family, ACF_VARIABLE_PLL_TYPE);
  EXPECT_EQ(HDB_OPTION::get_option(m_family->get_instance_name(), ACF_VARIABLE_PLL_TYPE, true), nullptr);
  m_group.duplicate_option_on_atom_name(m_generic, m_family, ACF_VARIABLE_BLOCK_MERGE_FROM);
  auto const* option =
      HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(m_family->get_instance_name(), ACF_VARIABLE_BLOCK_MERGE_FROM, true);
  ASSERT_NE(option, nullptr);
  EXPECT_TRUE(option->get_value());
  // A null generic atom is accepted; the call merely has to return without an internal error.
  m_group.duplicate_option_on_atom_name(nullptr, m_family, ACF_VARIABLE_BLOCK_MERGE_FROM);
}

TEST_F(GenericPllGroupAssignments, TheSkipSwitchMakesNothing) {
  connect_outputs_with("BLOCK_MERGE_FROM = ON -to g_outclk\n");
  // Has to be set before move_assignment is called and holds until the end of the test, so both
  // lookups below run with the switch on.
  CFG_TEST_VALUE const skip("cut_generic_pll_conversion_skip_move_assignments", "on");
  m_group.move_assignment(m_generic, m_family, ACF_VARIABLE_BLOCK_MERGE_FROM);
  EXPECT_EQ(instance_section(), nullptr);
  EXPECT_EQ(HDB_OPTION::get_option(m_family->get_instance_name(), ACF_VARIABLE_BLOCK_MERGE_FROM, true), nullptr);
}

TEST_F(GenericPllGroupAssignments, ValuesReadAsTextByTheVariablesType) {
  connect_outputs_with("BLOCK_MERGE_FROM = OFF -to g_outclk\nPLL_TYPE = AUTO -to g_locked\n");
  std::string text = "unchanged";
  // The setting sits on the other output, so the answer is false and the text passed in must stay
  // as it was.
  EXPECT_FALSE(m_group.get_acf_value_as_string(ACF_VARIABLE_BLOCK_MERGE_FROM,
                                               m_generic->get_output_term_by_type(DB_OPORT_LOCKED), &text));
  EXPECT_EQ(text, "unchanged");
  EXPECT_TRUE(m_group.get_acf_value_as_string(ACF_VARIABLE_BLOCK_MERGE_FROM,
                                              m_generic->get_output_term_by_type(DB_OPORT_PLL_OUTCLK), &text));
  // A boolean is spelled out, so OFF in the settings reads as "false". An enumerated value gives
  // its user string instead, as the PLL type below does.
  EXPECT_EQ(text, "false");
  EXPECT_TRUE(m_group.get_acf_value_as_string(ACF_VARIABLE_PLL_TYPE, m_generic->get_output_term_by_type(DB_OPORT_LOCKED),
                                              &text));
  EXPECT_EQ(text, acf_enum_type_to_user_string(ACF_ENUM_VALUE_AUTO));
  // A variable whose type has no text form is an internal error, not a plain false, even though
  // nothing is assigned here.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m_group.get_acf_value_as_string(ACF_VARIABLE_LOCATION,
                                                                m_generic->get_output_term_by_type(DB_OPORT_LOCKED), &text)),
            "Unable to migrate assignment to family specific PLL");
}

// Frequencies written onto generic PLLs before their group is built.
class GenericPllGroupFrequencies : public GenericPllGroup {
 protected:
  // Returns void because a fatal ASSERT may only stand in such a function. The reading helper
  // below returns a value and so uses EXPECT.
  static void set(CDB_ATOM_NODE* atom, CGA_TIME_DATA_ENUM id, CGA_TIME_VALUE const& value) {
    ASSERT_TRUE(cga_current_interface()->set_time_data(atom, id, value));
  }
  static CGA_TIME_VALUE get(CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM id) {
    CGA_TIME_VALUE value;
    EXPECT_TRUE(cga_current_interface()->get_time_data(atom, id, &value));
    return value;
  }
  static void set_frequencies(CDB_ATOM_NODE* atom, CGA_TIME_VALUE const& reference, CGA_TIME_VALUE const& output) {
    set(atom, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, reference);
    set(atom, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, output);
  }
  static void expect_frequencies(CDB_ATOM_NODE const* atom, CGA_TIME_VALUE const& reference,
                                 CGA_TIME_VALUE const& output) {
    EXPECT_EQ(get(atom, CGA_TIME_REFERENCE_CLOCK_FREQUENCY), reference) << atom->get_string_hpath();
    EXPECT_EQ(get(atom, CGA_TIME_OUTPUT_CLOCK_FREQUENCY), output) << atom->get_string_hpath();
  }
  // Leaves the group to the test, unlike the fixture with a ready group, because the constructor
  // already rewrites frequencies and would miss values written later.
  CDB_ATOM_NODE* self_fed_pll(std::string const& name) {
    CDB_ATOM_NODE* atom = pll(name);
    B::connect(fboutclk(atom), fbclk(atom));
    return atom;
  }
  // A period whose frequency is 1000 / 9.9999993 = 100.000007 MHz, about 7 Hz above 100 MHz. That
  // is enough to need rounding and far below the tolerated change.
  static constexpr CGA_TIME_VALUE NEAR_100_MHZ{9.9999993, ACF_TIME_UNIT_NS};
  static constexpr CGA_TIME_VALUE MHZ_30{30, ACF_TIME_UNIT_MHZ};
};

TEST_F(GenericPllGroupFrequencies, TheUnitFixBringsAFrequencyToTheUnit) {
  // A zero keeps its own unit, and a value in the wanted unit is untouched; neither prints
  // anything. 10 ns becomes 1000 / 10 = 100 MHz and answers false, while 10000 kHz becomes 10 MHz
  // and answers true, so a plain rescaling does not count like a period turned into a frequency.
  struct CASE {
    CGA_TIME_VALUE given, expected;
    bool answer;
    std::string debug;
  } const cases[] = {
      {{0, ACF_TIME_UNIT_NS}, {0, ACF_TIME_UNIT_NS}, true, ""},
      {{125, ACF_TIME_UNIT_MHZ}, {125, ACF_TIME_UNIT_MHZ}, true, ""},
      {{10, ACF_TIME_UNIT_NS},
       {100, ACF_TIME_UNIT_MHZ},
       false,
       "Debug (CUT): Changed frequency from \"10.00 ns\" to \"100.00 MHz\".\n"},
      {{10000, ACF_TIME_UNIT_KHZ},
       {10, ACF_TIME_UNIT_MHZ},
       true,
       "Debug (CUT): Changed frequency from \"10000.00 kHz\" to \"10.00 MHz\".\n"},
  };
  CDB_ATOM_NODE* g = pll("g");
  CUT_DEBUG_OUTPUT const debug;
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.debug);
    set(g, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, c.given);
    // Starts as the opposite of the expected answer, so the check cannot pass unless the call
    // really assigned it.
    bool answer = !c.answer;
    std::string const out = stdout_of([&] {
      answer = cut_generic_pll_group_fix_frequency_units(g, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, ACF_TIME_UNIT_MHZ);
    });
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(get(g, CGA_TIME_OUTPUT_CLOCK_FREQUENCY), c.expected);
    EXPECT_EQ(out, c.debug);
  }
  // Counter 0's frequency was never set, so there is no value to convert, and that is an internal
  // error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_generic_pll_group_fix_frequency_units(g, CGA_TIME_OUTPUT_CLOCK_FREQUENCY_0,
                                                                           ACF_TIME_UNIT_MHZ)),
            "found_parameter");
}

TEST_F(GenericPllGroupFrequencies, AnExactReferenceKeepsItsFrequencies) {
  CDB_ATOM_NODE* g = self_fed_pll("g");
  // 10 ns is exactly 100 MHz and 30 MHz is 3/10 of it, so only the unit of the reference changes
  // and no rounding is needed.
  set_frequencies(g, {10, ACF_TIME_UNIT_NS}, MHZ_30);
  TEST_GROUP group(g);
  expect_frequencies(g, {100, ACF_TIME_UNIT_MHZ}, MHZ_30);
}

TEST_F(GenericPllGroupFrequencies, TheReferenceIsRoundedToAMultipleOfTheDividers) {
  CDB_ATOM_NODE* g = self_fed_pll("g");
  // The reference is 100000007 Hz. Rounded to a multiple of divider 10 it becomes 100000010 Hz,
  // and the output 100000010 * 3 / 10 = 30000003 Hz. With divider 20 the nearest multiple would be
  // 100000000 Hz.
  set_frequencies(g, NEAR_100_MHZ, MHZ_30);
  cal_reset_call_counts();
  TEST_GROUP group(g);
  // M 3 and divider 10, not the tying M 6 and divider 20, which would round to 100 MHz.
  expect_frequencies(g, {100.00001, ACF_TIME_UNIT_MHZ}, {30.000003, ACF_TIME_UNIT_MHZ});
  // The counts were reset just before construction, so this is one query of legal values for the
  // group's single PLL.
  EXPECT_EQ(cal_get_call_count("cal_get_output_clock_frequency_generic_pll_legal_values"), 1);
}

TEST_F(GenericPllGroupFrequencies, AnOutputStillZeroGivesEveryMultiplierUp) {
  CDB_ATOM_NODE* g = self_fed_pll("g");
  // No multiplier yields an output of 0, so no divider is found to round to. The reference is
  // still converted to MHz but keeps its odd 7 Hz.
  set_frequencies(g, NEAR_100_MHZ, {0, ACF_TIME_UNIT_MHZ});
  TEST_GROUP group(g);
  expect_frequencies(g, {100.000007, ACF_TIME_UNIT_MHZ}, {0, ACF_TIME_UNIT_MHZ});
}

TEST_F(GenericPllGroupFrequencies, AChangeBeyondOneThousandthLeavesEveryFrequency) {
  // Outputs half a hertz off 100 MHz / 7, 11, 13, 17, 19 and 23, which get no legal value:
  // the dividers' least common multiple, 7436429 Hz, is far coarser than a thousandth of
  // the reference.
  std::vector<double> const outputs{14.2857145, 9.0909095, 7.6923075, 5.8823535, 5.2631585, 4.3478265};
  ATOMS atoms;
  for (double output : outputs) {
    // The size is read before the new atom is added, so the names are numbered from 0 to 5.
    atoms.push_back(pll(numbered("p", atoms.size())));
    set_frequencies(atoms.back(), {10, ACF_TIME_UNIT_NS}, {output, ACF_TIME_UNIT_MHZ});
  }
  // The first PLL drives all six feedback inputs, its own included, so all of them land in one
  // group and share one reference. The nearest multiple of 7436429 Hz is 13 times it, 96673577 Hz,
  // over 3 percent below 100 MHz, so the rewrite is dropped and just the unit change stays.
  for (CDB_ATOM_NODE* atom : atoms) B::connect(fboutclk(atoms.front()), fbclk(atom));
  TEST_GROUP group(atoms.front());
  for (std::size_t i = 0; i < atoms.size(); ++i)
    expect_frequencies(atoms[i], {100, ACF_TIME_UNIT_MHZ}, {outputs[i], ACF_TIME_UNIT_MHZ});
}

TEST_F(GenericPllGroupFrequencies, OnlyTheLastEighteenPllsTakePartInTheRewrite) {
  CDB_ATOM_NODE* master = pll("p00");
  ATOMS others;
  // Makes p01 to p18, which with the master p00 gives 19 PLLs, one more than take part in the
  // rewrite.
  for (int i = 1; i < 19; ++i) others.push_back(pll(BREVANT::fmt_sprintf("p%02d", i)));
  B::connect(fboutclk(master), fbclk(master));
  for (CDB_ATOM_NODE* other : others) B::connect(fboutclk(master), fbclk(other));
  for (CDB_ATOM_NODE* atom : others) set_frequencies(atom, NEAR_100_MHZ, MHZ_30);
  set_frequencies(master, NEAR_100_MHZ, MHZ_30);
  cal_reset_call_counts();
  TEST_GROUP group(master);
  // Fatal on mismatch, because the checks below rely on the first of the others being p01.
  ASSERT_EQ(group.m_other_generic_pll_atom_nodes, others);
  // The legal values are queried for all 19 PLLs, including the one that the rewrite then leaves
  // out.
  EXPECT_EQ(cal_get_call_count("cal_get_output_clock_frequency_generic_pll_legal_values"), 19);
  // p01 is the one left out: its period is converted to MHz, but the reference is not rounded and
  // the output stays at 30 MHz.
  expect_frequencies(others.front(), {100.000007, ACF_TIME_UNIT_MHZ}, MHZ_30);
  for (CDB_ATOM_NODE* atom : ATOMS(others.begin() + 1, others.end()))
    expect_frequencies(atom, {100.00001, ACF_TIME_UNIT_MHZ}, {30.000003, ACF_TIME_UNIT_MHZ});
  // The master counts among the last eighteen together with p02 to p18, so it is rewritten
  // although it comes first on the feedback net.
  expect_frequencies(master, {100.00001, ACF_TIME_UNIT_MHZ}, {30.000003, ACF_TIME_UNIT_MHZ});
}

}  // namespace
