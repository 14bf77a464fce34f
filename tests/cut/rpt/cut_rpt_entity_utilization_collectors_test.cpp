// The usage record's column table, the hierarchy resource manager with its passes and
// dump file, and the ALM and MLAB collectors that charge shared blocks to their owners.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "cut_debug_output.h"
#include "cut_rpt_entity_utilization_collectors.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

using USAGE = CUT_RESOURCE_USAGE;
using MANAGER = CUT_HIERARCHY_RESOURCE_MANAGER;

// A design namespace with names made by path ("top|a|x") and a manager over it.
struct HIERARCHY {
  // The constructor body runs after both members exist, so the manager is initialised on a
  // finished namespace and each test can charge it at once.
  explicit HIERARCHY(bool atoms_are_nodes = false) : manager(atoms_are_nodes) { manager.initialize(ns); }
  // Walks down from the namespace's root, one child per component. "top|a|x" asks for "top", then
  // "a" below it, then "x" below that. The tests compare the pointers of repeated calls, so they
  // count on one path giving one name object.
  HDB_INSTANCE_NAME* name(std::string_view path) {
    HDB_INSTANCE_NAME* name = ns.get_rooted_at();
    for (std::size_t from = 0; from <= path.size();) {
      // With no further bar, find gives npos, and min cuts that to the path's length. The last
      // component then ends at the path's end, and setting from to length + 1 ends the loop.
      std::size_t const bar = std::min(path.find('|', from), path.size());
      name = name->create_child(path.substr(from, bar - from));
      from = bar + 1;
    }
    return name;
  }
  // Null when the manager holds no node for the name. The lookup may create the name in the
  // namespace, but that makes no node, so asking for an absent entity does not change the counts.
  MANAGER::NODE* node(std::string_view path) { return manager.locate_node(name(path)); }
  MANAGER::NODE* root() { return manager.locate_node(manager.get_root_iname()); }
  // The path is the atom's, not the entity's. Whether the count lands on the atom's own node or on
  // its parent depends on the flag the fixture was made with.
  void charge(std::string_view atom, USAGE::RESOURCE_TYPES type, float count) {
    manager.update_hierarchy_node_with_a_specific_count(name(atom), type, count);
  }

  // Declared before the manager, which is initialised on it, and so destroyed after it.
  HDB_NAMESPACE ns{"design"};
  MANAGER manager;
};

// Keeps the order in which the node iterates its children, so an EXPECT_EQ on the result checks
// their order as well as which they are. The node must not be null.
std::vector<HDB_INSTANCE_NAME const*> children_of(MANAGER::NODE const* node) {
  return {node->m_children.begin(), node->m_children.end()};
}

// A heading's place in this list is the number of its column, so a column added in the middle of
// the enum must be added at the same place here. The flags are process-wide, and this test needs
// each one still off when it runs.
TEST(CutResourceUsage, EveryColumnHeadingAndNoneShownAtLoad) {
  std::vector<std::string> const expected = {
      "Logic Cells", "FCells", "FCells Reserved For Test & Other Overhead", "Combinational Macros",
      "Register Macros", "ALUTs", "ALMs needed [=A-B+C]", "[A] ALMs used in final placement",
      "Post Greedy hidden", "[B] Estimate of ALMs recoverable by dense packing",
      "[C] Estimate of ALMs unavailable", "ALMs used for memory", "ALMs mem smeared hidden",
      "Combinational ALUTs", "Memory ALUTs", "LUT_REGs", "6 inputs", "7 inputs", "Unavailable LUT_REG ALUTs",
      "ALMs", "Dedicated Logic Registers", "I/O Registers", "Combinational ALUTs", "Dedicated Logic Registers",
      "LC Registers", "Memory Bits", "Block Memory Bits", "M512s", "M4Ks", "Packed M4Ks", "M9Ks", "M10Ks",
      "M20Ks", "M-RAMs", "M144Ks", "Macrocells", "UFM Blocks", "DSP Blocks", "DSP Blocks needed [=A-B]",
      "[A] DSP Blocks used in final placement", "[B] Estimate of DSPs recoverable by dense merging",
      "DSP Elements", "DSP 9x9", "DSP 12x12", "DSP 18x18", "DSP 36x36", "Pins", "Boundary Ports",
      "Virtual Pins", "LUT-Only LCs", "Register-Only LCs", "LUT/Register LCs", "Carry Chain LCs", "Packed LCs",
      "Combinational with no register\nALUT/register pair", "Register-Only\nALUT/register pair",
      "Combinational with a register\nALUT/register pair", "Fan In", "Fan Out", "ADCs", "IOPLLs", "FPLLs",
      "HSSI RX PCSs", "HSSI RX PMAs", "HSSI TX PCSs", "HSSI TX PMAs", "Logic modules", "Max Depth"};
  // Fatal, because the loop below indexes expected by the enum's numbers and would run past its
  // end if the list were shorter.
  ASSERT_EQ(expected.size(), std::size_t{USAGE::CUT_MAX_RESOURCE_TYPES_ENUM});
  for (int i = 0; i < USAGE::CUT_MAX_RESOURCE_TYPES_ENUM; ++i) {
    // Checked first, since comparing a null char pointer with a std::string is undefined.
    ASSERT_NE(USAGE::m_usage_and_names_array[i].name, nullptr) << "row " << i;
    EXPECT_EQ(USAGE::m_usage_and_names_array[i].name, expected[i]) << "row " << i;
    EXPECT_FALSE(USAGE::get_is_used(i)) << "row " << i;
  }
  EXPECT_STREQ(USAGE::m_usage_and_names_array[USAGE::CUT_ALMS_FINAL].name, "[A] ALMs used in final placement");
  EXPECT_EQ(USAGE::CUT_MAX_DEPTH, 67);
}

TEST(CutResourceUsage, AColumnOutsideTheTableIsAnInternalError) {
  // The nearest numbers on either side of the valid range, which runs from 0 to 67, the Max Depth
  // column.
  for (int const i : {-1, 68})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(USAGE::get_is_used(i)), "i>= CUT_LCELLS && i < CUT_MAX_RESOURCE_TYPES_ENUM")
        << i;
}

// The charge goes to the atom's parent, here top|a, and nodes for the ancestors up to the root are
// made on the way. Own counts stay where they were charged; nothing is added up the tree before
// finalize_counts.
TEST(CutHierarchyResourceManager, AnAtomIsChargedToItsEntityWhoseAncestorsReachTheRoot) {
  HIERARCHY h;
  h.charge("top|a|x", USAGE::CUT_ALUTS, 2.0f);
  h.charge("top|a|x", USAGE::CUT_ALUTS, 2.0f);
  h.charge("top|b|y", USAGE::CUT_ALUTS, 0.0f);
  h.charge("x", USAGE::CUT_PINS, 1.0f);

  // Fatal, as the next lines dereference the node.
  ASSERT_NE(h.node("top|a"), nullptr);
  EXPECT_EQ(h.node("top|a")->m_name, "||top|a");
  EXPECT_EQ(h.node("top|a")->m_usage[USAGE::CUT_ALUTS], 4.0f) << "the same atom charged twice";
  EXPECT_EQ(h.node("top|a|x"), nullptr) << "atoms are no nodes";
  ASSERT_NE(h.node("top|b"), nullptr) << "a count of 0 still makes the entity's node";
  EXPECT_EQ(h.node("top|b")->m_usage[USAGE::CUT_ALUTS], 0.0f);
  EXPECT_EQ(h.node("top")->m_name, "||top");
  // Both names come from the fixture's own namespace, so pointers can be compared. The expected
  // order is that of the unit names, a before b.
  EXPECT_EQ(children_of(h.node("top")), (std::vector<HDB_INSTANCE_NAME const*>{h.name("top|a"), h.name("top|b")}));
  EXPECT_EQ(children_of(h.root()), (std::vector<HDB_INSTANCE_NAME const*>{h.name("top")}));
  EXPECT_EQ(h.root()->m_name, "");
  EXPECT_EQ(h.root()->m_usage[USAGE::CUT_PINS], 1.0f) << "an atom just below the root is the root's";
}

// The flag moves the charge from the entity to the atom itself: top|a|x gets a node holding the
// count, and its entity top|a lists it as a child.
TEST(CutHierarchyResourceManager, WithAtomsAsNodesEveryAtomIsALeaf) {
  HIERARCHY h(true);
  h.charge("top|a|x", USAGE::CUT_ALUTS, 1.0f);
  ASSERT_NE(h.node("top|a|x"), nullptr);
  EXPECT_EQ(h.node("top|a|x")->m_name, "||top|a|x");
  EXPECT_EQ(h.node("top|a|x")->m_usage[USAGE::CUT_ALUTS], 1.0f);
  EXPECT_EQ(children_of(h.node("top|a")), (std::vector<HDB_INSTANCE_NAME const*>{h.name("top|a|x")}));
}

TEST(CutHierarchyResourceManager, FinalisingBeforeInitialisingIsAnInternalError) {
  MANAGER manager(false);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(manager.finalize_counts()), "m_root_iname != nullptr");
}

// Max Depth merges by maximum where the other columns add. Charging top twice with depth 2 leaves
// 2, while its ALUTs go from 1 to 2. Over the tree the depths 2, 5 and 1 give 5, and the ALUTs
// give 2 + 1 + 1 = 4.
TEST(CutHierarchyResourceManager, MaxDepthIsTheLargestBelowAndOwnValuesNeverAdd) {
  HIERARCHY h(true);
  USAGE depth;
  depth[USAGE::CUT_MAX_DEPTH] = 2.0f;
  depth[USAGE::CUT_ALUTS] = 1.0f;
  h.manager.update_hierarchy_resource_with_global_counts(h.name("top"), depth);
  h.manager.update_hierarchy_resource_with_global_counts(h.name("top"), depth);
  // The record is used again with only its depth changed, so the two children bring one ALUT each
  // as well.
  depth[USAGE::CUT_MAX_DEPTH] = 5.0f;
  h.manager.update_hierarchy_resource_with_global_counts(h.name("top|deep"), depth);
  depth[USAGE::CUT_MAX_DEPTH] = 1.0f;
  h.manager.update_hierarchy_resource_with_global_counts(h.name("top|shallow"), depth);
  h.manager.finalize_counts();

  EXPECT_EQ(h.node("top")->m_usage[USAGE::CUT_MAX_DEPTH], 2.0f);
  EXPECT_EQ(h.node("top")->m_usage[USAGE::CUT_ALUTS], 2.0f);
  EXPECT_EQ(h.node("top")->m_cumulative_usage[USAGE::CUT_MAX_DEPTH], 5.0f);
  EXPECT_EQ(h.node("top")->m_cumulative_usage[USAGE::CUT_ALUTS], 4.0f);
  EXPECT_EQ(h.root()->m_cumulative_usage[USAGE::CUT_MAX_DEPTH], 5.0f);
  EXPECT_EQ(h.node("top|shallow")->m_cumulative_usage[USAGE::CUT_MAX_DEPTH], 1.0f);
}

// For top|b the steps are: memory 1 + 0.5 = 1.5, unavailable 0.25 + 2 * 0.5 = 1.25, recoverable 2
// - 1 + 0 = 1, final 2 + 1.5 = 3.5, needed 3.5 - 1 + 1.25 = 3.75. The order matters: with the
// memory ALMs already in the final count, recoverable would be 2.5.
TEST(CutHierarchyResourceManager, FinalisingDerivesTheComputedAlmColumns) {
  HIERARCHY h(true);
  using COUNTS = std::vector<std::pair<USAGE::RESOURCE_TYPES, float>>;
  h.manager.update_hierarchy_resource_with_specific_counts(
      h.name("top|a"),
      COUNTS{{USAGE::CUT_ALMS_FINAL, 3.0f}, {USAGE::CUT_ALMS_POST_GREEDY, 4.0f}, {USAGE::CUT_ALMS_RECOVERABLE, 0.5f}});
  h.manager.update_hierarchy_resource_with_specific_counts(
      h.name("top|b"), COUNTS{{USAGE::CUT_ALMS_FINAL, 2.0f},
                              {USAGE::CUT_ALMS_POST_GREEDY, 1.0f},
                              {USAGE::CUT_ALMS_FOR_MEMORY, 1.0f},
                              {USAGE::CUT_ALMS_MEM_SMEARED, 0.5f},
                              {USAGE::CUT_VIRTUAL_PINS, 2.0f},
                              {USAGE::CUT_ALMS_UNAVAILABLE, 0.25f}});
  // The only column charged here is the computed one. Its inputs are all 0, so the formula gives 0
  // and the 7 must survive.
  h.charge("top|c", USAGE::CUT_ALMS_NEEDED, 7.0f);
  h.manager.finalize_counts();

  EXPECT_EQ(h.node("top|a")->m_usage[USAGE::CUT_ALMS_RECOVERABLE], 0.0f) << "3 - 4 + 0.5 is below 0";
  MANAGER::NODE const* b = h.node("top|b");
  EXPECT_EQ(b->m_usage[USAGE::CUT_ALMS_FOR_MEMORY], 1.5f);
  EXPECT_EQ(b->m_usage[USAGE::CUT_ALMS_UNAVAILABLE], 1.25f) << "half an ALM per virtual pin";
  EXPECT_EQ(b->m_usage[USAGE::CUT_ALMS_RECOVERABLE], 1.0f) << "taken before the memory ALMs join the final ones";
  EXPECT_EQ(b->m_usage[USAGE::CUT_ALMS_FINAL], 3.5f);
  EXPECT_EQ(b->m_usage[USAGE::CUT_ALMS_NEEDED], 3.75f);
  EXPECT_EQ(h.node("top|c")->m_usage[USAGE::CUT_ALMS_NEEDED], 7.0f) << "a computed 0 keeps the value held";

  // The heading's formula, A - B + C, has to hold for the own counts and for the cumulative ones.
  // Where it gives 0 the check is left out, because the column then keeps whatever was charged.
  for (HDB_INSTANCE_NAME const* key : {h.name("top"), h.name("top|a"), h.name("top|b"), h.name("top|c")}) {
    for (USAGE const* usage : {&h.manager.locate_node(key)->m_usage, &h.manager.locate_node(key)->m_cumulative_usage}) {
      USAGE const& u = *usage;
      // The charged counts are multiples of a quarter, which floats hold exactly, so exact
      // comparison is right here.
      float const needed = u[USAGE::CUT_ALMS_FINAL] - u[USAGE::CUT_ALMS_RECOVERABLE] + u[USAGE::CUT_ALMS_UNAVAILABLE];
      if (needed != 0.0f) {
        EXPECT_EQ(u[USAGE::CUT_ALMS_NEEDED], needed) << key->get_hierarchy_path();
      }
    }
  }
  // Top's recoverable count is worked out anew from the summed inputs. Adding up the children's
  // results, 0 for top|a and 1 for top|b, would give 1 instead of 0.5.
  USAGE const& top = h.node("top")->m_cumulative_usage;
  EXPECT_EQ(top[USAGE::CUT_ALMS_FINAL], 6.5f) << "5 placed and 1.5 for memory";
  EXPECT_EQ(top[USAGE::CUT_ALMS_RECOVERABLE], 0.5f) << "from the cumulative columns: 5 - 5 + 0.5";
}

// Names of the roots of other name tables have the same, empty, unit name: only the
// first joins the root's children.
TEST(CutHierarchyResourceManager, ASecondChildOfTheSameUnitNameIsCountedNowhere) {
  HIERARCHY h;
  HDB_NAME_TABLE first;
  HDB_NAME_TABLE second;
  // The three charges are 1, 2 and 4, so a total tells which of them were counted: 3 is the first
  // two without the third.
  h.charge("top|x", USAGE::CUT_ALUTS, 1.0f);
  // In another name table the parent of "x" is that table's own root, so that root becomes the
  // charged entity.
  h.manager.update_hierarchy_node_with_a_specific_count(first.create_path("x"), USAGE::CUT_ALUTS, 2.0f);
  h.manager.update_hierarchy_node_with_a_specific_count(second.create_path("x"), USAGE::CUT_ALUTS, 4.0f);
  h.manager.finalize_counts();

  ASSERT_NE(h.manager.locate_node(second.get_root()), nullptr) << "its node exists";
  EXPECT_EQ(h.manager.locate_node(second.get_root())->m_name, "|");
  // An empty unit name sorts before "top", which puts the foreign root first.
  EXPECT_EQ(children_of(h.root()), (std::vector<HDB_INSTANCE_NAME const*>{first.get_root(), h.name("top")}));
  EXPECT_EQ(h.root()->m_cumulative_usage[USAGE::CUT_ALUTS], 3.0f);
}

// The first difference decides and a prefix comes first, so "a" is before "ab". The byte 0xc3 has
// to sort after "z", which fails if bytes are compared as signed chars. "top|a" and "a" share the
// unit name "a", so neither is before the other: the path above does not count.
TEST(CutHierarchyResourceManager, ChildrenAreOrderedByTheUnsignedBytesOfTheirUnitNames) {
  struct CASE {
    char const* a;
    char const* b;
    bool before;
  };
  HDB_NAME_TABLE names;
  MANAGER::HDB_INSTANCE_NAME_COMPARE const less;
  for (CASE const& c : {CASE{"a", "ab", true}, CASE{"ab", "a", false}, CASE{"b", "ab", false},
                        CASE{"z", "\xc3\xa9", true}, CASE{"top|a", "a", false}})
    EXPECT_EQ(less(names.create_path(c.a), names.create_path(c.b)), c.before) << c.a << " " << c.b;
}

// The dump switch is read when the library loads: a child process started in a
// directory of its own, with the switch in that directory's INI file, destroys two managers.
testing::Environment* const l_dump_child = register_child_process_body("two_managers", [] {
  { MANAGER const one(false); }
  { MANAGER const two(true); }
});

// Runs this test program again through /proc/self/exe, with dir as its working directory and the
// environment variable naming the registered body to run. The INI file has to be written before
// the start, since the child reads the switch while loading.
PROGRAM_RESULT destroy_two_managers_in(TEMP_DIR const& dir, bool switch_on) {
  if (switch_on) dir.write("korvane.ini", "logic_util_debug_msgs = on\n");
  return run_program("/proc/self/exe", {}, dir.path(), {"KORVANE_TEST_CHILD=two_managers"});
}

TEST(CutHierarchyResourceManager, DestroyingAppendsToTheDumpFileWhenTheSwitchIsOn) {
  std::string const block =
      "CLEARING OUT RESROUCE MANAGER\nWhichever module was using it (by entity, usage summary) is now done!\n\n";
  TEMP_DIR on;
  // Text already in the file shows that the managers append and do not truncate. The block then
  // follows twice, once for each manager destroyed.
  on.write("utilization_collectors.dump", "earlier\n");
  PROGRAM_RESULT const result = destroy_two_managers_in(on, true);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(on.read("utilization_collectors.dump"), "earlier\n" + block + block);

  TEMP_DIR off;
  EXPECT_EQ(destroy_two_managers_in(off, false).status, 0);
  // With the switch off not even an empty file may appear.
  EXPECT_FALSE(std::filesystem::exists(off.file("utilization_collectors.dump")));
}

// The child must still end with status 0 in both halves; only the dump is given up. The link's
// target keeps its text, which shows that the link was not followed for writing.
TEST(CutHierarchyResourceManager, ALinkOrPipeAtTheDumpsNameIsLeftAlone) {
  TEMP_DIR linked;
  linked.write("target", "kept\n");
  // The target is relative, so it resolves inside the temporary directory itself.
  ASSERT_EQ(::symlink("target", linked.file("utilization_collectors.dump").c_str()), 0);
  EXPECT_EQ(destroy_two_managers_in(linked, true).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(linked.file("utilization_collectors.dump")));
  EXPECT_EQ(linked.read("target"), "kept\n");

  TEMP_DIR piped;
  // Opening a FIFO for writing normally blocks until a reader opens it. Nothing reads this one, so
  // a plain open in the child would hang the test.
  ASSERT_EQ(::mkfifo(piped.file("utilization_collectors.dump").c_str(), 0600), 0);
  EXPECT_EQ(destroy_two_managers_in(piped, true).status, 0) << "ends without waiting for a reader";
  EXPECT_TRUE(std::filesystem::is_fifo(piped.file("utilization_collectors.dump")));
}

// ALM collectors: each case's fragments go into one ALM; the shares are what each
// owner is charged.
struct FRAGMENT {
  ENUM_ALM_FRAGMENT_TYPES frag;
  char const* owner;
  // LUT_TYPE_NOT_A_LUT for registers. The width decides whether the LUT also claims the LUT place
  // of the other half.
  ENUM_LUT_TYPES lut;
};
struct SHARE {
  char const* owner;
  float share;
};
struct ALM_CASE {
  char const* what;
  std::vector<FRAGMENT> fragments;
  std::vector<SHARE> shares;
  // Fragments the ALM holds after all insertions, including a claimed companion. That is why one
  // 7-input LUT gives 2.
  std::size_t entries;
};

// The used part of the ALM, half or whole, is divided evenly over its entries. A 6-input LUT fills
// both LUT places and a register makes the third entry, so the whole ALM splits into 2/3 for p and
// 1/3 for q. A lone 4-input LUT or register uses one half and is charged 0.5.
TEST(CutAlmResourceManager, EachOwnerIsChargedItsShareOfTheAlm) {
  std::vector<ALM_CASE> const cases = {
      {"a 4-input LUT alone uses half", {{ALM_FRAGMENT_A_LUT, "p", LUT_TYPE_4_INPUT}}, {{"p", 0.5f}}, 1},
      {"a 7-input LUT claims the other half's LUT", {{ALM_FRAGMENT_A_LUT, "p", LUT_TYPE_7_8_INPUT}}, {{"p", 1.0f}}, 2},
      {"a 6-input LUT and a register",
       {{ALM_FRAGMENT_A_LUT, "p", LUT_TYPE_6_INPUT}, {ALM_FRAGMENT_A_FF1, "q", LUT_TYPE_NOT_A_LUT}},
       {{"p", 2.0f / 3.0f}, {"q", 1.0f / 3.0f}},
       3},
      {"two 5-input LUTs, the latest takes its own half",
       {{ALM_FRAGMENT_A_LUT, "p", LUT_TYPE_5_INPUT}, {ALM_FRAGMENT_B_LUT, "q", LUT_TYPE_5_INPUT}},
       {{"p", 0.5f}, {"q", 0.5f}},
       2},
      {"a register claims nothing", {{ALM_FRAGMENT_B_FF1, "q", LUT_TYPE_NOT_A_LUT}}, {{"q", 0.5f}}, 1},
  };
  for (ALM_CASE const& c : cases) {
    // Atoms are nodes here, so p and q have counts of their own. Otherwise both would be charged
    // to the root.
    HIERARCHY h(true);
    CUT_ALM_RESOURCE_MANAGER alms;
    CUT_ALM_INFO alm(7);
    for (FRAGMENT const& f : c.fragments) {
      // The same fragments go into the manager, which does the charging, and into a single ALM
      // record, which is there to show the number of entries.
      alms.insert_alm_fragment(7, f.frag, h.name(f.owner), f.lut);
      alm.insert_alm_fragment(f.frag, h.name(f.owner), f.lut);
    }
    EXPECT_EQ(alm.get_fragments().size(), c.entries) << c.what;
    alms.update_hierarchy_resource_manager_with_resource_counts(&h.manager, USAGE::CUT_ALMS_FINAL);
    for (SHARE const& s : c.shares) {
      ASSERT_NE(h.node(s.owner), nullptr) << c.what;
      // Thirds are not exact in binary, hence the comparison with a tolerance.
      EXPECT_FLOAT_EQ(h.node(s.owner)->m_usage[USAGE::CUT_ALMS_FINAL], s.share) << c.what << ": " << s.owner;
    }
  }
}

// A 5-input LUT first claims the free LUT place of the other half, marked by m_second_lut being 1.
// A LUT really inserted there takes the place over: the owner becomes q and the mark goes back to
// 0, while p keeps its own half.
TEST(CutAlmResourceManager, TheCompanionOfTwo5InputLutsGoesToTheLatest) {
  HIERARCHY h;
  CUT_ALM_INFO alm(1);
  alm.insert_alm_fragment(ALM_FRAGMENT_A_LUT, h.name("p"), LUT_TYPE_5_INPUT);
  EXPECT_EQ(alm.get_fragments().at(ALM_FRAGMENT_B_LUT).m_owner, h.name("p"));
  EXPECT_EQ(alm.get_fragments().at(ALM_FRAGMENT_B_LUT).m_second_lut, 1);
  alm.insert_alm_fragment(ALM_FRAGMENT_B_LUT, h.name("q"), LUT_TYPE_5_INPUT);
  EXPECT_EQ(alm.get_fragments().at(ALM_FRAGMENT_A_LUT).m_owner, h.name("p"));
  EXPECT_EQ(alm.get_fragments().at(ALM_FRAGMENT_B_LUT).m_owner, h.name("q"));
  EXPECT_EQ(alm.get_fragments().at(ALM_FRAGMENT_B_LUT).m_second_lut, 0);
}

TEST(CutAlmResourceManager, AleCountsAndTheAlmsThatCannotBeCharged) {
  HIERARCHY h;
  CUT_ALM_RESOURCE_MANAGER alms;
  EXPECT_EQ(alms.get_total_ale_count(), 0.0f);
  // A null owner is accepted as long as the ALMs are only counted. The 6-input LUT uses both
  // halves, 1.0, and the lone register one half, 0.5, which makes 1.5.
  alms.insert_alm_fragment(1, ALM_FRAGMENT_A_LUT, nullptr, LUT_TYPE_6_INPUT);
  alms.insert_alm_fragment(2, ALM_FRAGMENT_B_FF2, nullptr, LUT_TYPE_NOT_A_LUT);
  EXPECT_EQ(alms.get_total_ale_count(), 1.5f);

  // With no fragments neither half is in use, and both counting and charging stop with the same
  // internal error.
  CUT_ALM_INFO const empty(3);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(empty.get_total_ale_count()), "using_bottom");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(empty.update_hierarchy_resource_manager_with_resource_counts(
                &h.manager, USAGE::CUT_ALMS_FINAL, 4)),
            "using_bottom");

  // A 4-input LUT claims nothing in the other half, so all three fragments sit in half A, more
  // than one half is allowed.
  CUT_ALM_INFO three_in_one_half(4);
  for (auto const frag : {ALM_FRAGMENT_A_LUT, ALM_FRAGMENT_A_FF1, ALM_FRAGMENT_A_FF2})
    three_in_one_half.insert_alm_fragment(frag, h.name("p"), LUT_TYPE_4_INPUT);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(three_in_one_half.update_hierarchy_resource_manager_with_resource_counts(
                &h.manager, USAGE::CUT_ALMS_FINAL, 4)),
            "alm_frag_count<=max_frags_per_ale");
}

// MLAB collectors: the unused capacity is shared by the LUT-RAM owners.
TEST(CutMlabResourceManager, UnusedCapacityIsSharedInProportion) {
  // The MLAB's capacity is 10 and 4 of it are used, 3 by p in two insertions and 1 by q. The 6
  // left over are shared by use: 6 * 3/4 = 4.5 and 6 * 1/4 = 1.5.
  HIERARCHY h(true);
  CUT_MLAB_RESOURCE_MANAGER mlabs;
  mlabs.insert_lutram(9, h.name("p"), 2.0f);
  mlabs.insert_lutram(9, h.name("q"), 1.0f);
  mlabs.insert_lutram(9, h.name("p"), 1.0f);
  mlabs.update_hierarchy_resource_manager_with_resource_counts(&h.manager, USAGE::CUT_ALMS_MEM_SMEARED);
  EXPECT_FLOAT_EQ(h.node("p")->m_usage[USAGE::CUT_ALMS_MEM_SMEARED], 4.5f);
  EXPECT_FLOAT_EQ(h.node("q")->m_usage[USAGE::CUT_ALMS_MEM_SMEARED], 1.5f);
}

TEST(CutMlabResourceManager, AFullOrOverfullMlabChargesNothing) {
  CUT_DEBUG_OUTPUT const debug;
  HIERARCHY h(true);
  CUT_MLAB_INFO full(1);
  full.insert_lutram(h.name("p"), 6.0f);
  // 6 + 4 fills the capacity of 10 exactly, so nothing is left to share and nothing is printed.
  full.insert_lutram(h.name("q"), 4.0f);
  std::string const quiet =
      stdout_of([&] { full.update_hierarchy_resource_manager_with_resource_counts(&h.manager, USAGE::CUT_ALMS_MEM_SMEARED, 10); });
  EXPECT_EQ(quiet, "");
  // A charge of 0 would still have made a node, so a null node proves that no charge was made.
  EXPECT_EQ(h.node("p"), nullptr) << "nothing charged, not even 0";

  CUT_MLAB_INFO overfull(2);
  // 12 is above the capacity of 10. The unused part would be negative, so the owners are listed as
  // a warning and nothing is charged.
  overfull.insert_lutram(h.name("p"), 12.0f);
  std::string const output = stdout_of(
      [&] { overfull.update_hierarchy_resource_manager_with_resource_counts(&h.manager, USAGE::CUT_ALMS_MEM_SMEARED, 10); });
  EXPECT_EQ(output,
            "Debug (CUT): Warning: Found MLAB with too many ALEs in it\n"
            "Debug (CUT): \tlutram_count: 12.000000, MAX ALEs: 10\n"
            "Debug (CUT): Printing LUTRAMs in failing LAB:\n"
            "Debug (CUT): \t * LUTRAM: p, Count: 12.000000\n");
  EXPECT_EQ(h.node("p"), nullptr);
}

}  // namespace
