/*
 * Checks that a two-dimensional array stores its rows one after another in a single block, accepts
 * empty dimensions, and refuses sizes that are negative or too large for an int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "internal_error_catcher.h"
#include "ktl_2d_array_sys.h"

namespace {

TEST(Ktl2dArray, RowsFollowEachOther) {
  KTL_2D_ARRAY<std::string> grid(3, 4, "x");
  EXPECT_EQ(grid.num_rows(), 3);
  EXPECT_EQ(grid.num_cols(), 4);
  // A row starts num_cols elements after the one before, so row 2 starts at 2 * 4 = 8.
  EXPECT_EQ(grid.begin_row(2), grid.begin_row(0) + 8);
  grid(1, 3) = "last of row 1";
  // One step back from row 2 is element 7, the same as row 1, column 3: 1 * 4 + 3.
  EXPECT_EQ(grid.begin_row(2)[-1], "last of row 1");
  EXPECT_EQ(grid.elements().size(), 12u);
  EXPECT_EQ(grid(2, 2), "x");
}

TEST(Ktl2dArray, EmptyDimensionsAreAllowed) {
  KTL_2D_ARRAY<int> no_columns(5, 0, 1);
  EXPECT_TRUE(no_columns.elements().empty());
  KTL_2D_ARRAY<int> no_rows(0, 7, 1);
  EXPECT_TRUE(no_rows.elements().empty());
}

struct BAD_SIZE {
  int rows;
  int cols;
  char const* text;
};

class Ktl2dArrayBadSize : public testing::TestWithParam<BAD_SIZE> {};

TEST_P(Ktl2dArrayBadSize, IsReportedBeforeAnythingIsBuilt) {
  BAD_SIZE const c = GetParam();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(KTL_2D_ARRAY<int>(c.rows, c.cols, 0)), c.text);
}

// The sign has to be checked for each dimension, because -65536 times -65536 is a positive
// product. 46341 is the smallest square that fails: 46341 * 46341 is 2147488281, while 46340 *
// 46340 is 2147395600 and still fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ktl2dArrayBadSize,
    testing::Values(BAD_SIZE{-1, 3, "num_rows >= 0 && num_cols >= 0"},
                    BAD_SIZE{3, -1, "num_rows >= 0 && num_cols >= 0"},
                    BAD_SIZE{-65536, -65536, "num_rows >= 0 && num_cols >= 0"},
                    // 65536 x 65536 wraps to 0 in 32 bits.
                    BAD_SIZE{65536, 65536, "KTL_2D_ARRAY of 65536 rows and 65536 columns exceeds 2147483647 elements"},
                    BAD_SIZE{46341, 46341, "KTL_2D_ARRAY of 46341 rows and 46341 columns exceeds 2147483647 elements"},
                    BAD_SIZE{INT_MAX, 2, "KTL_2D_ARRAY of 2147483647 rows and 2 columns exceeds 2147483647 elements"}));

}  // namespace
