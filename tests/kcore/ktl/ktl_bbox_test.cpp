/*
 * Checks that a box, given as its low corner and then its high corner, includes its borders.
 */
#include <gtest/gtest.h>

#include "ktl_bbox_sys.h"

namespace {

TEST(KtlBbox, CornersAreInsideTheBox) {
  KTL::BBOX<2, int> const box{1, 2, 4, 6};
  struct CASE {
    int x, y;
    bool inside;
  } const cases[] = {{1, 2, true}, {4, 6, true}, {2, 5, true}, {0, 2, false}, {5, 6, false}, {4, 7, false}};
  for (CASE const& c : cases) EXPECT_EQ(box.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(KtlBbox, BoxesTouchingAtACornerIntersect) {
  KTL::BBOX<2, int> const box{1, 1, 3, 3};
  // The boxes share just the point (3, 3).
  EXPECT_TRUE(box.intersects({3, 3, 5, 5}));
  EXPECT_TRUE(box.intersects({0, 0, 9, 9}));
  // Here the y ranges overlap and only x separates the boxes; the next case swaps the axes.
  EXPECT_FALSE(box.intersects({4, 0, 5, 3}));
  EXPECT_FALSE(box.intersects({0, 4, 3, 5}));
  EXPECT_EQ(box, (KTL::BBOX<2, int>{1, 1, 3, 3}));
}

}  // namespace
