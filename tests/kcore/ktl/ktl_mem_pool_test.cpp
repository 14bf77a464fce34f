/*
 * Tests a memory pool that hands out zero-filled pieces in multiples of eight bytes from a list of
 * blocks. The block in front serves requests, and those behind it are kept with the most free
 * space first. Standard blocks double in size after every four up to 4096 bytes, while oversized
 * and unwritten requests get blocks of their own at the end. The tests read block sizes, free
 * bytes and list order directly, so they depend on the exact placement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ktl_mem_pool_sys.h"

namespace {

// Follows the list from its first block, so the result shows the order of the blocks as well as
// their free space.
std::vector<unsigned> free_bytes_in_order(KTL_MEM_POOL const& pool) {
  std::vector<unsigned> free;
  for (KTL_MEM_BLOCK const* b = pool.first_block(); b != nullptr; b = b->next) free.push_back(b->free_bytes);
  return free;
}

class KtlPoolSizeClass : public testing::TestWithParam<std::pair<unsigned, unsigned>> {};

TEST_P(KtlPoolSizeClass, RoundsRequestsToTheirClass) {
  auto [request, expected] = GetParam();
  EXPECT_EQ(mem_optimal_pool_allocation_size(request), expected) << request;
}

// Most pairs sit on an edge of a class: 256 stays as it is and 257 goes up to 288. The largest
// unsigned has no class above it and comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, KtlPoolSizeClass,
    testing::Values(std::pair{0u, 8u}, std::pair{8u, 8u}, std::pair{9u, 16u}, std::pair{256u, 256u},
                    std::pair{257u, 288u}, std::pair{400u, 416u}, std::pair{640u, 640u}, std::pair{769u, 896u},
                    std::pair{1537u, 1792u}, std::pair{3328u, 3328u}, std::pair{3329u, 4096u},
                    std::pair{4000u, 4096u}, std::pair{4097u, 4608u}, std::pair{5121u, 6144u},
                    std::pair{6145u, 6656u}, std::pair{6657u, 8192u}, std::pair{8193u, 9216u},
                    std::pair{10241u, 12288u}, std::pair{12289u, 13312u}, std::pair{13313u, 16384u},
                    std::pair{16385u, 20480u}, std::pair{24577u, 26624u}, std::pair{26625u, 32768u},
                    std::pair{30000u, 32768u}, std::pair{4294967295u, 4294967295u}));

TEST(KtlMemPool, HandsOutZeroFilledMultiplesOfEight) {
  KTL_MEM_POOL pool(512);
  auto* first = static_cast<unsigned char*>(pool.allocate(1));
  auto* second = static_cast<unsigned char*>(pool.allocate(13));
  EXPECT_EQ(second - first, 8);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 8, 0u);
  // Looks at all 16 bytes set aside for the request of 13, including the padding. With the 8 bytes
  // taken for the request of 1, that makes the 24 missing from the block.
  EXPECT_TRUE(std::all_of(second, second + 16, [](unsigned char c) { return c == 0; }));
  EXPECT_EQ(pool.first_block()->size(), 512u);
  EXPECT_EQ(pool.first_block()->free_bytes, 512u - 24u);
}

TEST(KtlMemPool, BlockSizeDoublesEveryFourBlocksUpTo4096) {
  KTL_MEM_POOL pool(512);
  std::vector<unsigned> sizes;
  KTL_MEM_BLOCK const* current = nullptr;
  // Small pieces fill one block after another, and a size is recorded when a new block appears in
  // front. Fourteen blocks are enough to see the size stay at 4096.
  while (sizes.size() < 14) {
    pool.allocate(8);
    if (pool.first_block() != current) {
      current = pool.first_block();
      sizes.push_back(current->size());
    }
  }
  EXPECT_EQ(sizes, (std::vector<unsigned>{512, 512, 512, 512, 1024, 1024, 1024, 1024, 2048, 2048, 2048, 2048,
                                          4096, 4096}));
}

TEST(KtlMemPool, LargeRequestGetsItsOwnBlockAtTheEnd) {
  KTL_MEM_POOL pool(512);
  void* small = pool.allocate(8);
  // 600 bytes don't fit a standard block of 512, so the piece gets a block of its exact size. It
  // goes to the end, which leaves the first block in service for small requests.
  void* large = pool.allocate(600);
  EXPECT_EQ(pool.last_block()->buffer, large);
  EXPECT_EQ(pool.last_block()->size(), 600u);
  EXPECT_EQ(pool.first_block()->buffer, small);
  EXPECT_EQ(pool.countdown(), 3u);  // only standard blocks count
  EXPECT_EQ(static_cast<char*>(pool.allocate(8)), static_cast<char*>(small) + 8);
}

// An unwritten piece is a full block of its own at the end, small or on huge pages,
// and the standard blocks go on as before.
TEST(KtlMemPool, UnwrittenRequestGetsItsOwnFullBlockAtTheEnd) {
  // 20 bytes would fit the current block and still get their own, rounded up to 24; 5 << 20 is 5
  // MiB.
  for (unsigned const bytes : {20u, 600u, 5u << 20}) {
    KTL_MEM_POOL pool(512);
    void* small = pool.allocate(8);
    auto* unwritten = static_cast<unsigned char*>(pool.allocate_unwritten(bytes));
    // Writes the whole piece to show that all of it is usable, and that doing so does not disturb
    // the small piece allocated next.
    std::fill_n(unwritten, bytes, 0xA5);
    EXPECT_EQ(pool.last_block()->buffer, reinterpret_cast<char*>(unwritten)) << bytes;
    EXPECT_EQ(pool.last_block()->size(), (bytes + 7) & ~7u) << bytes;
    EXPECT_EQ(pool.last_block()->free_bytes, 0u) << bytes;
    EXPECT_EQ(pool.countdown(), 3u) << bytes;
    EXPECT_EQ(static_cast<char*>(pool.allocate(8)), static_cast<char*>(small) + 8) << bytes;
  }
}

TEST(KtlMemPool, BlocksBehindTheFirstStayInOrderOfFreeSpace) {
  KTL_MEM_POOL pool(256);
  pool.allocate(200);  // A: 56 free
  pool.allocate(96);   // B: 160 free, A behind it
  EXPECT_EQ(free_bytes_in_order(pool), (std::vector<unsigned>{160, 56}));
  pool.allocate(48);   // from B
  // Neither B with 112 free nor A with 56 can hold 120, so a third block is made.
  pool.allocate(120);  // C: 136 free, B re-linked in front of A
  EXPECT_EQ(free_bytes_in_order(pool), (std::vector<unsigned>{136, 112, 56}));
  pool.allocate(96);   // from C
  // C has 256 - 120 - 96 = 40 bytes left, too few for 48. B is second with 112 and serves it,
  // keeping 64, and C drops behind A. With the blocks behind the first in this order, none further
  // back could serve what the second can't.
  pool.allocate(48);   // from the second block B, which moves to the front
  EXPECT_EQ(free_bytes_in_order(pool), (std::vector<unsigned>{64, 56, 40}));
  EXPECT_EQ(pool.next_block_size(), 256u);
  // 72 is more than the 64 free in front, and the blocks behind have still less.
  pool.allocate(72);   // D, the fourth standard block: the next one doubles
  EXPECT_EQ(free_bytes_in_order(pool), (std::vector<unsigned>{184, 64, 56, 40}));
  EXPECT_EQ(pool.next_block_size(), 512u);
  EXPECT_EQ(pool.last_block()->free_bytes, 40u);
}

TEST(KtlMemPool, ReservedRoomServesWhatIsAskedForNextInARow) {
  KTL_MEM_POOL pool(512);
  void* before = pool.allocate(8);
  // The reserved block goes in front with exactly the size asked for, although standard blocks of
  // this pool have 512 bytes.
  pool.reserve(8000);
  EXPECT_EQ(pool.first_block()->size(), 8000u);
  auto* first = static_cast<char*>(pool.allocate(16));
  EXPECT_EQ(first, pool.first_block()->buffer);
  // 500 pieces of 16 bytes use up the 8000 exactly, each directly after the one before.
  for (int i = 1; i < 500; ++i) EXPECT_EQ(static_cast<char*>(pool.allocate(16)), first + 16 * i);
  EXPECT_EQ(pool.first_block()->free_bytes, 0u);
  EXPECT_EQ(static_cast<char*>(pool.allocate(8)), static_cast<char*>(before) + 8) << "the older block, behind it";
}

}  // namespace
