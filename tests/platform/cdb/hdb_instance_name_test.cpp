// The instance-name tree: interned short names, parents and paths built on request.
#include <gtest/gtest.h>

#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"

namespace {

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

// An unnamed root is no instance of the design: below it, a name is at the top.
TEST(InstanceName, TheParentOfATopNameIsTheNamedRootOnly) {
  HDB_NAME_TABLE unnamed;
  HDB_INSTANCE_NAME* top = unnamed.create_path("a");
  EXPECT_EQ(top->get_parent(), nullptr);
  EXPECT_FALSE(top->is_root());
  EXPECT_TRUE(top->is_descendant_of(unnamed.get_root()));
  std::string to_root;
  unnamed.create_path("a|b")->get_hpath_to_root(&to_root);
  EXPECT_EQ(to_root, "a|b");

  HDB_NAME_TABLE named("design");
  EXPECT_EQ(named.create_path("a")->get_parent(), named.get_root());
}

TEST(InstanceName, NamesAreInternedPerParent) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* a = table.get_root()->create_child("a");
  EXPECT_EQ(a->create_child("x"), a->create_child("x"));
  HDB_INSTANCE_NAME* other_x = table.get_root()->create_child("x");
  EXPECT_NE(other_x, a->find_child("x"));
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
  EXPECT_EQ(table.size(), 4u);
  EXPECT_EQ(table.get(0), nullptr);
  EXPECT_EQ(table.get(3), b);
  EXPECT_EQ(table.get(4), nullptr);
  EXPECT_EQ(table.get_names()[2], a);
}

TEST(InstanceName, FlagsAndPartner) {
  HDB_NAME_TABLE table;
  HDB_INSTANCE_NAME* a = table.get_root()->create_child("a");
  a->add_flags(0x4000);
  EXPECT_TRUE(a->check_flag(0x4000));
  EXPECT_FALSE(a->check_flag(0x1));
  HDB_INSTANCE_NAME* b = table.get_root()->create_child("b");
  a->set_partner(b);
  EXPECT_EQ(a->get_partner(), b);
}

TEST(InstanceName, ShortNamesMayNotBeEmptyOrHoldTheSeparator) {
  HDB_NAME_TABLE table;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table.get_root()->create_child("a|b")), "Invalid instance name \"a|b\"");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table.get_root()->create_child("")), "Invalid instance name \"\"");
}

}  // namespace
