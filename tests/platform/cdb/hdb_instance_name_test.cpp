// The instance-name tree: interned short names, parents and paths built on request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "numbered_name.h"

namespace {

// Checks the ways a name gives its place in the tree. The default path leaves out the root's own
// name, so the root itself reads as an empty string. The leaf format keeps the last level alone,
// and the path to the root puts the table's name in front. The tests below build trees through a
// table, then compare pointers, since one parent and one short name lead to one object.
TEST(InstanceName, PathsAreBuiltFromTheTree) {
  HDB_NAME_TABLE table("top");
  HDB_INSTANCE_NAME* leaf = table.create_path("cpu|alu|add0");
  EXPECT_EQ(leaf->get_short_hpath(), "cpu|alu|add0");
  EXPECT_EQ(leaf->get_hierarchy_path(), "cpu|alu|add0");
  EXPECT_EQ(leaf->get_short_hpath(HDB_HPATH_FORMAT_LEAF), "add0");
  std::string to_root;
  leaf->get_hpath_to_root(&to_root);
  EXPECT_EQ(to_root, "top|cpu|alu|add0");
  EXPECT_EQ(leaf->get_parent()->get_short_hpath(), "cpu|alu");
  EXPECT_TRUE(leaf->is_descendant_of(table.find_path("cpu")));
  EXPECT_EQ(table.get_root()->get_short_hpath(), "");
}

TEST(InstanceName, PathsFromTheRootStartWithTheRootsOwnName) {
  struct CASE {
    char const* root;
    char const* from_root;
  };
  // The unnamed root is the edge case: its empty name must add no leading separator, so the path
  // is "cpu|alu|add0" and not "|cpu|alu|add0".
  for (CASE const c : {CASE{"top", "top|cpu|alu|add0"}, CASE{"", "cpu|alu|add0"}}) {
    HDB_NAME_TABLE table(c.root);
    HDB_INSTANCE_NAME const* leaf = table.create_path("cpu|alu|add0");
    EXPECT_EQ(leaf->get_short_hpath(HDB_HPATH_FORMAT_FROM_ROOT), c.from_root);
    EXPECT_EQ(leaf->get_short_hpath(HDB_HPATH_FORMAT_FULL), "cpu|alu|add0");
    std::string to_root;
    leaf->get_hpath_to_root(&to_root);
    EXPECT_EQ(to_root, c.from_root);
    // For the root itself this format gives its bare name, where the default format gives an empty
    // string.
    EXPECT_EQ(table.get_root()->get_short_hpath(HDB_HPATH_FORMAT_FROM_ROOT), c.root);
  }
  EXPECT_EQ(HDB_HPATH_FORMAT_FROM_ROOT, 3) << "the number exported subgraphs are written with";
}

// An unnamed root is no instance of the design: below it, a name is at the top.
TEST(InstanceName, TheParentOfATopNameIsTheNamedRootOnly) {
  HDB_NAME_TABLE unnamed;
  HDB_INSTANCE_NAME* top = unnamed.create_path("a");
  // A null parent therefore does not mean that a name is the root. Code climbing by get_parent()
  // ends at "a" in an unnamed table but at the root in a named one, while is_descendant_of() still
  // counts the unnamed root as an ancestor.
  EXPECT_EQ(top->get_parent(), nullptr);
  EXPECT_FALSE(top->is_root());
  EXPECT_TRUE(top->is_descendant_of(unnamed.get_root()));
  std::string to_root;
  unnamed.create_path("a|b")->get_hpath_to_root(&to_root);
  EXPECT_EQ(to_root, "a|b");

  HDB_NAME_TABLE named("design");
  EXPECT_EQ(named.create_path("a")->get_parent(), named.get_root());
}

// A short name is unique only under its parent. The second create_child() with the same text acts
// as a lookup and returns the first object, while the same text under another parent makes a
// separate name.
TEST(InstanceName, NamesAreInternedPerParent) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* a = table.get_root()->create_child("a");
  EXPECT_EQ(a->create_child("x"), a->create_child("x"));
  HDB_INSTANCE_NAME* other_x = table.get_root()->create_child("x");
  EXPECT_NE(other_x, a->find_child("x"));
  // The two "x" names are different objects sharing one symbol, so equal symbols mean equal text
  // and not the same name.
  EXPECT_EQ(other_x->get_short_name_symbol(), a->find_child("x")->get_short_name_symbol());
  EXPECT_EQ(table.find_path("a|x"), a->find_child("x"));
  EXPECT_EQ(table.find_path("a|y"), nullptr);
  EXPECT_EQ(a->find_child("never_made"), nullptr);
}

TEST(InstanceName, IdsAreDenseFromOne) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* a = table.get_root()->create_child("a");
  HDB_INSTANCE_NAME* b = table.get_root()->create_child("b");
  EXPECT_EQ(table.get_root()->get_id(), 1u);
  EXPECT_EQ(a->get_id(), 2u);
  EXPECT_EQ(b->get_id(), 3u);
  // Three names give a size of 4 because id 0 is counted though no name has it. So size() is one
  // past the last id, and the last name's id is size() - 1.
  EXPECT_EQ(table.size(), 4u);
  EXPECT_EQ(table.get(0), nullptr);
  EXPECT_EQ(table.get(3), b);
  EXPECT_EQ(table.get(4), nullptr);
  auto const names = table.get_names();
  EXPECT_EQ(std::vector<HDB_INSTANCE_NAME*>(names.begin(), names.end()),
            (std::vector<HDB_INSTANCE_NAME*>{table.get_root(), a, b}));
}

// Names fill pages in id order: ids from 0 past the last, and the walk over all names.
TEST(InstanceName, NamesAreFoundByIdAcrossPages) {
  HDB_NAME_TABLE table;
  // Filled so that the index equals the id: slot 0 stands for the id without a name, slot 1 for
  // the root, and n0 lands at 2.
  std::vector<HDB_INSTANCE_NAME*> made{nullptr, table.get_root()};
  for (int i = 0; i < 1000; ++i) made.push_back(table.get_root()->create_child(numbered("n", i)));
  std::uint32_t const last = table.size() - 1;
  ASSERT_EQ(last, 1001u);
  struct {
    std::uint32_t id;
    HDB_INSTANCE_NAME* name;
  } const cases[] = {{0, nullptr},         {1, table.get_root()}, {2, made[2]},
                     {last, made[last]},   {last + 1, nullptr},   {UINT32_MAX, nullptr}};
  for (auto const& c : cases) EXPECT_EQ(table.get(c.id), c.name) << "id " << c.id;
  std::uint32_t id = 1;
  for (HDB_INSTANCE_NAME* name : table.get_names()) {
    ASSERT_EQ(name, made[id]);
    // The id moves on inside this check, so the walk must yield ids with no gap, and the final
    // comparison with size() shows that it did not stop early.
    EXPECT_EQ(name->get_id(), id++);
  }
  EXPECT_EQ(id, table.size());
  EXPECT_EQ(table.get_names().size(), last);
}

// Two tables built in turns, a named and an unnamed one, each name's parent far back
// (name i below name (i - 1) / 2), so parents, tables and ancestry are read across pages.
TEST(InstanceName, ParentsAndTablesHoldAcrossPages) {
  constexpr int COUNT = 3000;
  // Both tables get their names in the same order, so the name at one index has the same id in
  // each. Anything that compared ids without the table would mix them up.
  HDB_NAME_TABLE tables[2] = {HDB_NAME_TABLE("top"), HDB_NAME_TABLE()};
  std::vector<HDB_INSTANCE_NAME*> names[2];
  for (int i = 0; i < COUNT; ++i) {
    for (int t : {0, 1}) {
      // This is the layout of a binary heap: name 0 hangs below the root, names 1 and 2 below 0,
      // names 3 and 4 below 1. Parents lie ever further back as i grows.
      HDB_INSTANCE_NAME* parent = i == 0 ? tables[t].get_root() : names[t][(i - 1) / 2];
      names[t].push_back(parent->create_child(numbered("n", i)));
    }
  }
  for (int t : {0, 1}) {
    // Name 0 is a top name, so it has a parent in the named table alone.
    EXPECT_EQ(names[t][0]->get_parent(), t == 0 ? tables[t].get_root() : nullptr);
    for (int i = 1; i < COUNT; ++i) {
      HDB_INSTANCE_NAME const* name = names[t][i];
      ASSERT_EQ(name->get_parent(), names[t][(i - 1) / 2]) << "table " << t << " name " << i;
      EXPECT_EQ(name->get_table(), &tables[t]);
      EXPECT_TRUE(name->is_descendant_of(names[t][0]));
      // Name 0 of the other table has the same id and text as this name's real ancestor, and must
      // still not count as one.
      EXPECT_FALSE(name->is_descendant_of(names[1 - t][0]));
    }
    // Names 1 and 2 are siblings below 0, so a smaller or nearby id must not pass for ancestry.
    EXPECT_FALSE(names[t][1]->is_descendant_of(names[t][2]));
    // The path follows (i - 1) / 2 upwards: 2998 gives 1498, then 748, 373, 186, 92, 45, 22, 10,
    // 4, 1 and 0.
    EXPECT_EQ(names[t][2998]->get_hierarchy_path(), "n0|n1|n4|n10|n22|n45|n92|n186|n373|n748|n1498|n2998");
  }
  std::string to_root;
  names[0][2998]->get_hpath_to_root(&to_root);
  EXPECT_EQ(to_root, "top|n0|n1|n4|n10|n22|n45|n92|n186|n373|n748|n1498|n2998");
}

// Several hundred thousand names, ids across some 1,800 pages, each found by its path.
TEST(InstanceName, ManyNamesAreFoundByPath) {
  constexpr int COUNT = 300000;
  constexpr int PER_UNIT = 600;
  // For example, i = 601 gives "u1|c1". The leaf texts c0 to c599 repeat under every unit, so the
  // parent must take part in each lookup.
  auto const path = [](int i) { return numbered("u", i / PER_UNIT) + "|c" + std::to_string(i % PER_UNIT); };
  HDB_NAME_TABLE table;
  std::vector<HDB_INSTANCE_NAME*> leaves;
  for (int i = 0; i < COUNT; ++i) leaves.push_back(table.create_path(path(i)));
  // The 2 stands for the unused id 0 and the root. With 500 units and 300000 leaves that makes
  // 300502, which also shows that no unit was made twice.
  EXPECT_EQ(table.size(), 2u + COUNT / PER_UNIT + COUNT);
  for (int i = 0; i < COUNT; ++i) {
    std::string const text = path(i);
    ASSERT_EQ(table.find_path(text), leaves[i]) << text;
    EXPECT_EQ(table.get(leaves[i]->get_id()), leaves[i]);
    EXPECT_EQ(leaves[i]->get_hierarchy_path(), text);
  }
  // Each path fails in its own way: a leaf one past the last, a unit one past the last, a level
  // below a leaf, and a leaf's text asked for directly under the root.
  for (std::string_view missing : {"u0|c600", "u500|c0", "u499|c599|x", "c0"})
    EXPECT_EQ(table.find_path(missing), nullptr) << missing;
}

TEST(InstanceName, FlagsAndPartner) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* a = table.get_root()->create_child("a");
  a->add_flags(HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED);
  EXPECT_TRUE(a->check_flag(0x4000));
  EXPECT_FALSE(a->check_flag(HDB_INSTANCE_NAME_FLAG_USER_ENTERED));
  // This is a copy of the flag word. Changes to it reach the name only through set_flags() below,
  // which replaces the whole word, so starting from the current flags is what keeps 0x4000.
  HDB_INSTANCE_NAME_FLAG word = a->get_flags();
  word.set_input_pin();
  word.set_output_pin();
  a->set_flags(word);
  // The two pin bits add 0xc to the 0x4000 already there, and nothing else changes.
  EXPECT_EQ(a->get_flags().get_bits(), 0x400cu);
  // One set bit of the mask is enough here: the input pin bit is set, while the user-entered one
  // was seen to be clear above. A caller that needs all bits has to compare them itself.
  EXPECT_TRUE(a->get_flags().test_flag(HDB_INSTANCE_NAME_FLAG_USER_ENTERED | HDB_INSTANCE_NAME_FLAG_INPUT_PIN));
  HDB_INSTANCE_NAME* b = table.get_root()->create_child("b");
  a->set_partner(b);
  EXPECT_EQ(a->get_partner(), b);
  // The link goes one way: setting a's partner leaves b without one, and passing null clears it.
  EXPECT_EQ(b->get_partner(), nullptr);
  a->set_partner(nullptr);
  EXPECT_EQ(a->get_partner(), nullptr);
}

// A location record is the name's own, and a second one replaces the first.
TEST(InstanceName, ALocationRecordIsTheNamesOwnAndReplacedWhole) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* a = table.get_root()->create_child("a");
  HDB_INSTANCE_NAME* b = table.get_root()->create_child("b");
  EXPECT_EQ(a->get_location(), nullptr);
  a->set_location("a.v:3", b);
  ASSERT_NE(a->get_location(), nullptr);
  EXPECT_EQ(a->get_location()->text, "a.v:3");
  EXPECT_EQ(a->get_location()->next, b);
  // Being named as the next of a's record gives b no record of its own.
  EXPECT_EQ(b->get_location(), nullptr);
  // Leaving out the second argument sets next to null. The b from the first call is not carried
  // over, so a caller who wants to keep it has to pass it again.
  a->set_location("a.v:4");
  EXPECT_EQ(a->get_location()->text, "a.v:4");
  EXPECT_EQ(a->get_location()->next, nullptr);
}

// Two tables filled in turns, one reserved for part of its names, so both grow their
// child tables and name storage many times over.
// Flag words kept apart from the names: a name's word is its own whichever ids near it
// have words, and a word set back to zero reads zero.
TEST(InstanceName, FlagWordsAreEachNamesOwnAcrossTheTable) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* top = table.create_path("top");
  std::vector<HDB_INSTANCE_NAME*> names;
  for (int i = 0; i < 5000; ++i) names.push_back(top->create_child(numbered("n", i)));
  struct CASE {
    std::size_t index;
    std::uint32_t flags;
  };
  // The name at index i has id i + 3, after the root and "top". Indices 1022 and 1023 are ids 1025
  // and 1026, while 1021, checked below to be zero, is id 1024.
  CASE const cases[] = {{0, 0x1u}, {1, 0xFFFFFFFFu}, {1022, 0x40000000u}, {1023, 0x4000u}, {4999, 0x80000000u}};
  for (CASE const& c : cases) names[c.index]->set_flags(c.flags);
  for (CASE const& c : cases) EXPECT_EQ(names[c.index]->get_flags().get_bits(), c.flags) << c.index;
  // These names never had a word set and lie beside or between those that did. They must read zero
  // and not a neighbour's value.
  for (std::size_t i : {2u, 1021u, 1024u, 3000u, 4998u}) EXPECT_EQ(names[i]->get_flags().get_bits(), 0u) << i;
  EXPECT_EQ(top->get_flags().get_bits(), 0u);
  names[1]->set_flags(0);
  // Name 3000 never had a word, so this writes zero where nothing was set before, unlike name 1,
  // whose bits were all set.
  names[3000]->set_flags(0);
  EXPECT_EQ(names[1]->get_flags().get_bits(), 0u);
  EXPECT_EQ(names[3000]->get_flags().get_bits(), 0u);
  EXPECT_EQ(names[0]->get_flags().get_bits(), 0x1u);
}

// The children lists made by a first walk follow every name made after it.
TEST(InstanceName, ChildrenMadeAfterAWalkAreInTheNextWalk) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* a = table.create_path("a");
  HDB_INSTANCE_NAME* b = table.create_path("b");
  a->create_child("a0");
  auto children = [](HDB_INSTANCE_NAME const* parent) {
    std::vector<std::string> texts;
    parent->for_each_child([&](HDB_INSTANCE_NAME* child) { texts.emplace_back(child->get_short_name()); });
    return texts;
  };
  // This is the first walk, and it visits a parent that has no children yet. It comes before a1,
  // b0 and c are made, so those must join lists that already exist, including one for b0, which is
  // itself new.
  EXPECT_EQ(children(b), std::vector<std::string>{});
  a->create_child("a1");
  b->create_child("b0");
  HDB_INSTANCE_NAME* b0 = b->find_child("b0");
  b0->create_child("c");
  EXPECT_EQ(children(a), (std::vector<std::string>{"a0", "a1"}));
  EXPECT_EQ(children(b), std::vector<std::string>{"b0"});
  EXPECT_EQ(children(b0), std::vector<std::string>{"c"});
  EXPECT_EQ(children(table.get_root()), (std::vector<std::string>{"a", "b"}));
}

// Grows two tables side by side and then checks parents, order and lookups in each. The names
// alternate between the tables, so storage shared by mistake would show as a wrong table, parent
// or child list.
TEST(InstanceName, TreeAndLookupsHoldAcrossGrowth) {
  constexpr int COUNT = 20000;
  HDB_NAME_TABLE tables[2];
  // Room for 5000 names, while about 20000 are made: a reservation is a starting size and not a
  // limit.
  tables[1].reserve(COUNT / 4);
  std::vector<std::string> made[2][2];
  for (int i = 0; i < COUNT; ++i) {
    for (HDB_NAME_TABLE& table : tables) {
      // Every third cell goes below "a" and the rest below "b". cell_0 and cell_3 are under "a",
      // cell_1 and cell_2 under "b".
      int const side = i % 3 == 0;
      HDB_INSTANCE_NAME* parent = table.create_path(side ? "a" : "b");
      std::string const text = numbered("cell_", i);
      HDB_INSTANCE_NAME* name = parent->create_child(text);
      // The newest name has the last id, so creating it used exactly one id, even after
      // create_path() looked up its parent again.
      ASSERT_EQ(name->get_id(), table.size() - 1);
      made[&table - tables][side].push_back(text);
    }
  }
  for (HDB_NAME_TABLE& table : tables) {
    for (int side : {0, 1}) {
      HDB_INSTANCE_NAME* parent = table.find_path(side ? "a" : "b");
      std::vector<std::string> children;
      parent->for_each_child([&](HDB_INSTANCE_NAME* child) {
        EXPECT_EQ(child->get_parent(), parent);
        EXPECT_EQ(child->get_table(), &table);
        children.emplace_back(child->get_short_name());
      });
      EXPECT_EQ(children, made[&table - tables][side]);
      for (std::string const& text : children) EXPECT_EQ(parent->find_child(text)->get_short_name_view(), text);
      // Both cells exist, but under the other parent: cell_0 belongs to "a" and cell_1 to "b".
      EXPECT_EQ(parent->find_child(side ? "cell_1" : "cell_0"), nullptr);
    }
    // 19999 leaves a remainder of 1 when divided by 3, so the last cell is below "b".
    EXPECT_EQ(table.find_path("b|cell_19999")->get_hierarchy_path(), "b|cell_19999");
  }
}

// Checked after every name, so each fill of the child index up to its growth is seen:
// full buckets passed over still lead searches on, and names never made are missed.
TEST(InstanceName, LookupsHoldAsTheChildIndexFills) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* top = table.create_path("top");
  std::vector<HDB_INSTANCE_NAME*> made;
  for (int i = 0; i < 3000; ++i) {
    made.push_back(top->create_child(numbered("n", i)));
    // Looks up the oldest, a middle and the newest name at every step, so a name lost when the
    // index grows is noticed close to the step that lost it.
    for (int k : {0, i / 2, i}) ASSERT_EQ(top->find_child(numbered("n", k)), made[k]) << i << " " << k;
    // The next name to be made must still be missing. A search that stopped at a wrong match would
    // return some other child here.
    ASSERT_EQ(top->find_child(numbered("n", i + 1)), nullptr) << i;
    ASSERT_EQ(table.get_root()->find_child(numbered("n", i)), nullptr) << i;
  }
  std::size_t visited = 0;
  top->for_each_child([&](HDB_INSTANCE_NAME* child) { EXPECT_EQ(child, made[visited++]); });
  // The check inside the walk cannot notice children that were never visited, so the count is
  // compared as well.
  EXPECT_EQ(visited, made.size());
}

// The same short names under many parents, the table growing past several powers of two
// of names (the child index keeps fewer bits of each key as ids need more): at each
// such size every name is found under its parent, and names not made are missed.
TEST(InstanceName, SameShortNamesUnderManyParentsAreFoundAsTheTableGrows) {
  constexpr std::uint32_t PARENTS = 97;
  HDB_NAME_TABLE table;
  std::vector<HDB_INSTANCE_NAME*> parents;
  for (std::uint32_t p = 0; p < PARENTS; ++p) parents.push_back(table.create_path(numbered("p", p)));
  std::vector<HDB_INSTANCE_NAME*> made;
  // Together with the parent i % PARENTS this gives each i its own pair. For example, i = 100
  // makes s1 under p3, and i = 3 makes s0 under the same parent.
  auto text = [](std::size_t i) { return numbered("s", i / PARENTS); };
  for (std::uint32_t bits = 10; bits <= 17; ++bits) {
    // Runs until the size is one past the power of two. The first round ends at 1025, so each
    // round's checks come just after an id has needed one more bit.
    while (table.size() <= (1u << bits)) {
      std::size_t const i = made.size();
      made.push_back(parents[i % PARENTS]->create_child(text(i)));
    }
    // A step of 7 keeps the run short and still reaches every parent, since 7 and 97 share no
    // factor.
    for (std::size_t i = 0; i < made.size(); i += 7) {
      ASSERT_EQ(parents[i % PARENTS]->find_child(text(i)), made[i]) << bits << " " << i;
      ASSERT_EQ(table.get_root()->find_child(text(i)), nullptr) << bits << " " << i;
      // Adding PARENTS moves the number at least one past the highest made so far, so no parent
      // has this text yet.
      ASSERT_EQ(parents[i % PARENTS]->find_child(text(made.size() + PARENTS)), nullptr) << bits << " " << i;
    }
  }
}

// The callback may add children to the parent being walked. They go to the end of the list, and
// the same walk reaches them.
TEST(InstanceName, ChildrenMadeDuringAWalkAreVisited) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* top = table.create_path("top");
  top->create_child("x");
  std::vector<std::string> seen;
  top->for_each_child([&](HDB_INSTANCE_NAME* child) {
    seen.emplace_back(child->get_short_name());
    // The limit is what ends the walk, as each visit could otherwise add one more child. After x
    // it makes y1, after y1 it makes y2, and the third visit adds nothing.
    if (seen.size() < 3) top->create_child(numbered("y", seen.size()));
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"x", "y1", "y2"}));
}

// Trees where most names are parents: each parent's children in creation order, and
// found by their short names.
TEST(InstanceName, TreesOfManyParentsKeepEachParentsChildren) {
  for (unsigned fan : {1u, 2u, 5u}) {
    SCOPED_TRACE(fan);
    HDB_NAME_TABLE table;
    constexpr std::uint32_t NAMES = 3000;
    table.reserve(NAMES);
    HDB_INSTANCE_NAME* top = table.create_path("top");
    // Name i gets the id top + 1 + i, and its parent's id is top + i / fan, which always exists by
    // then. With a fan of 2, ids 3 and 4 go below id 2 and ids 5 and 6 below id 3; a fan of 1
    // gives a single long chain.
    for (std::uint32_t i = 0; table.size() <= NAMES; ++i)
      table.get(top->get_id() + i / fan)->create_child(numbered("n", i % fan));
    for (std::uint32_t id = top->get_id(); id < table.size(); ++id) {
      HDB_INSTANCE_NAME* parent = table.get(id);
      std::vector<std::uint32_t> children;
      parent->for_each_child([&](HDB_INSTANCE_NAME* child) { children.push_back(child->get_id()); });
      // The reverse of the rule above: with top at id 2 and a fan of 2, the children of id 3 start
      // at 2 + 1 + 1 * 2 = 5.
      std::uint32_t const first = top->get_id() + 1 + (id - top->get_id()) * fan;
      // The last parent may be only partly filled. With a fan of 5 the size ends at 3001 and the
      // children of id 601 start at 2998, so it has 3. The first test also keeps the unsigned
      // subtraction from wrapping for parents without children.
      std::size_t const expected = first >= table.size() ? 0 : std::min<std::size_t>(fan, table.size() - first);
      ASSERT_EQ(children.size(), expected);
      for (std::size_t k = 0; k < expected; ++k) {
        EXPECT_EQ(children[k], first + k);
        EXPECT_EQ(parent->find_child(numbered("n", k))->get_id(), first + k);
      }
    }
  }
}

// Children come in runs of one parent, returning to parents named before, and the
// child index grows within a run: each parent's children stay in creation order.
TEST(InstanceName, RunsOfChildrenUnderOneParentKeepTheirOrder) {
  struct CASE {
    unsigned parents;
    unsigned run;
  };
  // With {3, 7}, names 0 to 6 go to the first parent, 7 to 13 to the second, 14 to 20 to the
  // third, and 21 returns to the first. {2, 1} changes parent at every name, and {5, 300} stays
  // long enough for growth within a run.
  for (CASE const c : {CASE{1, 1}, CASE{2, 1}, CASE{3, 7}, CASE{5, 300}}) {
    SCOPED_TRACE(std::to_string(c.parents) + " " + std::to_string(c.run));
    HDB_NAME_TABLE table;
    std::vector<HDB_INSTANCE_NAME*> parents;
    for (unsigned p = 0; p < c.parents; ++p) parents.push_back(table.create_path("top|p" + std::to_string(p)));
    std::vector<std::vector<std::uint32_t>> made(c.parents);
    for (unsigned i = 0; i < 4000; ++i) {
      unsigned const p = i / c.run % c.parents;
      made[p].push_back(parents[p]->create_child(numbered("n", i))->get_id());
    }
    for (unsigned p = 0; p < c.parents; ++p) {
      std::vector<std::uint32_t> children;
      parents[p]->for_each_child([&](HDB_INSTANCE_NAME* child) { children.push_back(child->get_id()); });
      EXPECT_EQ(children, made[p]) << p;
    }
  }
}

// A base keeps its synthesized names apart from its ordinary children, so both may be made from
// the same text. Here "d" exists once as each kind, as two separate names with the same parent.
TEST(InstanceName, SynthesizedNamesLiveApartFromOrdinaryChildren) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* base = table.create_path("top|pin");
  HDB_INSTANCE_NAME* ordinary = base->create_child("d");
  bool created = false;
  HDB_INSTANCE_NAME* synthesized = HDB_INSTANCE_NAME::create_synthesized_name(base, "d", false, true, &created);
  EXPECT_TRUE(created);
  EXPECT_NE(synthesized, ordinary);
  EXPECT_EQ(synthesized->get_parent(), base);
  EXPECT_TRUE(synthesized->is_synthesized());
  EXPECT_TRUE(synthesized->check_flag(HDB_INSTANCE_NAME_FLAG_CMP_DISCOVERED));
  EXPECT_FALSE(synthesized->check_flag(HDB_INSTANCE_NAME_FLAG_USER_ENTERED));
  EXPECT_EQ(HDB_INSTANCE_NAME::find_synthesized_name(base, "d", false), synthesized);
  EXPECT_EQ(HDB_INSTANCE_NAME::find_synthesized_name(base, "e", false), nullptr);
  // The lookup ignores the third argument: the name made with false is returned for true as well,
  // and created is set to false to tell a found name from a new one.
  EXPECT_EQ(HDB_INSTANCE_NAME::create_synthesized_name(base, "d", true, true, &created), synthesized);
  EXPECT_FALSE(created);
  // With the fourth argument false, a text that is already taken gives null and not the existing
  // name. The null out-pointer shows that a caller need not ask whether a name was created.
  EXPECT_EQ(HDB_INSTANCE_NAME::create_synthesized_name(base, "d", false, false, nullptr), nullptr);
  // Empty text is accepted here, while create_child() refuses it. The third argument chooses the
  // origin flag: true marks the name as user entered, false as discovered.
  HDB_INSTANCE_NAME* entered = HDB_INSTANCE_NAME::create_synthesized_name(base, "", true, true, nullptr);
  EXPECT_TRUE(entered->check_flag(HDB_INSTANCE_NAME_FLAG_USER_ENTERED));
  // A synthesized name is found by its full path like any other name, so its short name must
  // differ from the plain "d" of its ordinary sibling.
  EXPECT_EQ(table.find_path(synthesized->get_hierarchy_path()), synthesized);
}

TEST(InstanceName, FlagWordTypeIsReplacedWithoutTouchingTheFlags) {
  HDB_INSTANCE_NAME_FLAG flags(HDB_INSTANCE_NAME_FLAG_SYNTHESIZED | HDB_INSTANCE_NAME_FLAG_INPUT_PIN);
  EXPECT_EQ(flags.get_type(), 0u);
  flags.set_type(HDB_INSTANCE_NAME_FLAG::TYPE_OBSERVABLE);
  EXPECT_EQ(flags.get_type(), 64u);
  // 255 is the largest type the field holds; 256 is refused below with an internal error and is
  // not cut down to fit.
  flags.set_type(255);
  EXPECT_EQ(flags.get_type(), 255u);
  // Outside the type field, the two flags given at construction are unchanged after both calls.
  EXPECT_EQ(flags.get_bits() & ~HDB_INSTANCE_NAME_FLAG::TYPE_MASK,
            HDB_INSTANCE_NAME_FLAG_SYNTHESIZED | HDB_INSTANCE_NAME_FLAG_INPUT_PIN);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(flags.set_type(256)), "type <= (TYPE_MASK >> TYPE_SHIFT)");
}

// The plain text is tried first, then a number is added and raised until the text is free. The
// first call gets "d" and the second "d_1"; the third passes over "d_2", made by hand, and gets
// "d_3".
TEST(InstanceName, UniqueSynthesizedNamesCountUpPastTakenOnes) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* base = table.create_path("x");
  HDB_INSTANCE_NAME* first = HDB_INSTANCE_NAME::create_unique_synthesized_name(base, "d");
  HDB_INSTANCE_NAME::create_synthesized_name(base, "d_2", false, true, nullptr);
  HDB_INSTANCE_NAME* second = HDB_INSTANCE_NAME::create_unique_synthesized_name(base, "d");
  HDB_INSTANCE_NAME* third = HDB_INSTANCE_NAME::create_unique_synthesized_name(base, "d");
  EXPECT_EQ(first, HDB_INSTANCE_NAME::find_synthesized_name(base, "d"));
  EXPECT_EQ(second, HDB_INSTANCE_NAME::find_synthesized_name(base, "d_1"));
  EXPECT_EQ(third, HDB_INSTANCE_NAME::find_synthesized_name(base, "d_3"));
}

// Searches below a name by exact path, by wildcard and by scope. The creation order differs from
// the tree order on purpose: a1 is made before b1, yet comes after everything under cpu.
TEST(InstanceName, DescendantsByPathPatternAndScope) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* top = table.create_path("top");
  HDB_INSTANCE_NAME* b0 = table.create_path("top|cpu|b0");
  HDB_INSTANCE_NAME* a1 = table.create_path("top|a1");
  HDB_INSTANCE_NAME* b1 = table.create_path("top|cpu|b1");
  HDB_INSTANCE_NAME* made = HDB_INSTANCE_NAME::create_synthesized_name(b0, "bx", false, true, nullptr);
  EXPECT_EQ(top->find_in_descendants("cpu|b1", false), b1);
  EXPECT_EQ(top->find_in_descendants("cpu|b9", false), nullptr);
  // An empty path finds nothing; it does not stand for the starting name itself.
  EXPECT_EQ(top->find_in_descendants("", false), nullptr);
  EXPECT_EQ(top->find_in_descendants("cpu|b?", true), b0);  // tree order: cpu's children before a1
  EXPECT_EQ(top->find_in_descendants("a*", true), a1);
  EXPECT_EQ(b0->find_in_descendants(made->get_short_name(), false, HDB_NAME_SCOPE_ALL), made);
  // The ordinary scope hides synthesized names even when their exact short name is given.
  EXPECT_EQ(b0->find_in_descendants(made->get_short_name(), false, HDB_NAME_SCOPE_ORDINARY), nullptr);
  EXPECT_EQ(top->find_in_children("a1", HDB_NAME_SCOPE_ORDINARY), a1);

  std::vector<HDB_INSTANCE_NAME*> found;
  top->find_descendants_matching_wildcard("*b*", found);
  // Results are in tree order, each name followed by what is below it. So the synthesized child of
  // b0 comes before b1, although it was made last, and leaving out the scope includes it.
  EXPECT_EQ(found, (std::vector<HDB_INSTANCE_NAME*>{b0, made, b1}));
  found.clear();
  top->find_descendants_matching_wildcard("*b*", found, HDB_NAME_SCOPE_ORDINARY);
  EXPECT_EQ(found, (std::vector<HDB_INSTANCE_NAME*>{b0, b1}));
  EXPECT_STREQ(b1->get_unit_name(), "b1");
}

// The result of get_members() tells whether a name is a group: it is false until a member is
// added, and belonging to a group does not make "a" one. Members come back in the order they were
// added.
TEST(InstanceName, GroupsAnswerTheirMembers) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* group = table.create_path("bus");
  HDB_INSTANCE_NAME* a = table.create_path("a");
  HDB_INSTANCE_NAME* b = table.create_path("b");
  std::vector<HDB_INSTANCE_NAME*> members;
  EXPECT_FALSE(group->get_members(members));
  group->add_member(a);
  group->add_member(b);
  EXPECT_TRUE(group->get_members(members));
  EXPECT_EQ(members, (std::vector<HDB_INSTANCE_NAME*>{a, b}));
  EXPECT_FALSE(a->get_members(members));
}

TEST(InstanceName, CreateNameMakesMissingLevelsAndAddsFlags) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* root = table.get_root();
  HDB_INSTANCE_NAME* name =
      HDB_INSTANCE_NAME::create_name(root, "u1|gnd", HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED, 0, nullptr, false);
  EXPECT_EQ(name, table.find_path("u1|gnd"));
  EXPECT_TRUE(name->check_flag(HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED));
  // The flags go to the last level only. "u1" was made on the way and stays without them.
  EXPECT_FALSE(name->get_parent()->check_flag(HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED));
  // The last argument makes the final level a synthesized name; "u1" before it is the ordinary
  // name made by the first call.
  HDB_INSTANCE_NAME* made = HDB_INSTANCE_NAME::create_name(root, "u1|I", 0, 0, nullptr, true);
  EXPECT_EQ(made, HDB_INSTANCE_NAME::find_synthesized_name(table.find_path("u1"), "I"));
  // A missing base or an empty path gives null here, where an empty text given to create_child()
  // raises an internal error.
  EXPECT_EQ(HDB_INSTANCE_NAME::create_name(nullptr, "x", 0, 0, nullptr, false), nullptr);
  EXPECT_EQ(HDB_INSTANCE_NAME::create_name(root, "", 0, 0, nullptr, false), nullptr);
}

// A builder may hash short names ahead, on any thread. Three tables take the same
// names: made without their hashes, with them, and in turns each way (then made again
// the other way): every table holds the same ids and parents, and finds each name by
// its path. Short names repeat under many parents and span the hash's lengths.
TEST(InstanceName, NamesMadeWithTheirHashGivenAreTheNamesMadeWithout) {
  constexpr int COUNT = 20000;
  std::string const stems[] = {"a", "ab", "abc", "abcd", "abcdefg", "abcdefgh", "abcdefghijklmnop", "abcdefghijklmnopq",
                               "a_rather_longer_short_name_of_forty_bytes"};
  // 61 and 7 share no factor, so the parents repeat only after 427 names, and the number in
  // short_name goes up at the same point. Every i therefore makes a new leaf: i = 428 gives
  // "top|m1|s1|abcdefgh1".
  auto const parent_path = [](int i) { return "top|m" + std::to_string(i % 61) + "|s" + std::to_string(i % 7); };
  auto const short_name = [&](int i) { return stems[i % std::size(stems)] + std::to_string(i / 427); };
  HDB_NAME_TABLE plain, hashed, mixed;
  std::vector<HDB_INSTANCE_NAME*> made[3];
  for (int i = 0; i < COUNT; ++i) {
    std::string const name = short_name(i);
    std::uint64_t const hash = HDB_NAME_TABLE::hash_text(name);
    made[0].push_back(plain.create(plain.create_path(parent_path(i)), name));
    made[1].push_back(hashed.create(hashed.create_path(parent_path(i)), name, hash));
    HDB_INSTANCE_NAME* parent = mixed.create_path(parent_path(i));
    // Odd names are made first with the hash and even ones without it. The next line makes each
    // again the other way and must get the same object back.
    HDB_INSTANCE_NAME* first = i % 2 ? mixed.create(parent, name, hash) : mixed.create(parent, name);
    ASSERT_EQ(i % 2 ? mixed.create(parent, name) : mixed.create(parent, name, hash), first) << name;
    made[2].push_back(first);
  }
  HDB_NAME_TABLE const* tables[] = {&plain, &hashed, &mixed};
  // The mixed table was asked twice for every name, so an equal size shows that the second request
  // added nothing.
  for (int t : {1, 2}) ASSERT_EQ(tables[t]->size(), plain.size()) << "table " << t;
  for (int i = 0; i < COUNT; ++i) {
    std::string const path = parent_path(i) + "|" + short_name(i);
    for (int t : {0, 1, 2}) {
      ASSERT_EQ(tables[t]->find_path(path), made[t][i]) << "table " << t << ": " << path;
      EXPECT_EQ(made[t][i]->get_id(), made[0][i]->get_id()) << "table " << t << ": " << path;
      EXPECT_EQ(made[t][i]->get_parent()->get_id(), made[0][i]->get_parent()->get_id()) << path;
      EXPECT_EQ(made[t][i]->get_hierarchy_path(), path);
    }
  }
}

// Texts fill blocks of 64 KiB up to a block's last byte; one longer than a block takes
// a block of its own, and the texts after it start a new one.
TEST(InstanceName, LongShortNamesKeepTheirNeighbours) {
  HDB_NAME_TABLE table;
  std::vector<std::string> texts;
  // The first three lengths add up to 65533, just under the 65536 bytes of a block, and 65535,
  // 65536 and 70000 lie on either side of one block. There are ten texts, so the number at the end
  // is one digit and each length is exact.
  for (std::size_t length : {10, 65000, 523, 1, 65535, 65536, 70000, 3, 200000, 7})
    texts.push_back(std::string(length - 1, static_cast<char>('a' + texts.size())) + std::to_string(texts.size()));
  for (std::string const& text : texts) table.get_root()->create_child(text);
  // Read back only after all texts are stored, so a long text that ran into an earlier one would
  // be seen.
  for (std::string const& text : texts) {
    HDB_INSTANCE_NAME* name = table.find_path(text);
    ASSERT_NE(name, nullptr) << text.size();
    EXPECT_EQ(name->get_short_name_view(), text);
  }
}

TEST(InstanceName, ShortNamesMayNotBeEmptyOrHoldTheSeparator) {
  HDB_NAME_TABLE table;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table.get_root()->create_child("a|b")), "Invalid instance name \"a|b\"");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table.get_root()->create_child("")), "Invalid instance name \"\"");
  // Giving the hash does not skip the check of the text: this way of creating a name refuses the
  // separator with the same message.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table.create(table.get_root(), "a|b", HDB_NAME_TABLE::hash_text("a|b"))),
            "Invalid instance name \"a|b\"");
}

}  // namespace
