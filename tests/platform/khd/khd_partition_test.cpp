/*
 * Checks that a design numbers its partitions in the order they are added, from the top one at 0,
 * that a null parent means the top, and that lookups by id and by name give the same objects.
 */
#include <gtest/gtest.h>

#include "khd/khd_design.h"

TEST(KhdPartitions, AddedPartitionsAnswerByIdWithTheirParentAndName) {
  KHD_DESIGN design(nullptr, "rev");
  KHD_PARTITION* top = design.get_top_partition();
  KHD_PARTITION* a = design.add_partition("a", nullptr);
  KHD_PARTITION* b = design.add_partition("b", a);

  EXPECT_EQ(top->get_id(), 0);
  EXPECT_EQ(top->get_parent(), nullptr);
  EXPECT_EQ(design.get_partition(0), top);
  ASSERT_EQ(design.get_partition(1), a);
  ASSERT_EQ(design.get_partition(2), b);
  EXPECT_EQ(a->get_id(), 1);
  EXPECT_EQ(a->get_parent(), top);
  EXPECT_EQ(b->get_parent(), a);
  EXPECT_EQ(b->get_name(), "b");
  EXPECT_EQ(design.get_partition("b"), b);
  EXPECT_EQ(design.get_partition(std::string_view(KHD_PARTITION::TOP_NAME)), top);
  // 3 is the first id past the last one added.
  for (int unknown : {7, 3, -1}) EXPECT_EQ(design.get_partition(unknown), nullptr) << unknown;
}
