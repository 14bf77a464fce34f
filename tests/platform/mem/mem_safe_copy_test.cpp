/*
 * Checks memcpy_s by its result and by the bytes it leaves: first a table of accepted and refused
 * calls, then buffers that overlap or only touch.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "mem/mem_safe_copy.h"

namespace {

TEST(MemSafeCopy, CopiesWhatFitsAndRefusesTheRest) {
  char const source[] = {'a', 'b', 'c'};
  struct CASE {
    char const* what;
    bool null_dest;
    bool null_src;
    rsize_t dest_size;
    rsize_t count;
    bool copied;
    char first;  // dest[0] afterwards ('x' untouched, 0 cleared)
  } const cases[] = {
      {"fits", false, false, 2, 2, true, 'a'},
      {"nothing to copy", false, false, 2, 0, true, 'x'},
      {"3 bytes into 2", false, false, 2, 3, false, 0},
      {"null source", false, true, 2, 2, false, 0},
      {"null destination", true, false, 2, 2, false, 'x'},
      {"destination size beyond RSIZE_MAX", false, false, RSIZE_MAX + 1, 2, false, 'x'},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each row and longer than a stated size of 2, so dest[2] shows a write past it.
    std::array<char, 4> dest{'x', 'x', 'x', 'x'};
    errno_t const result = memcpy_s(c.null_dest ? nullptr : dest.data(), c.dest_size, c.null_src ? nullptr : source,
                                    c.count);
    EXPECT_EQ(result == 0, c.copied);
    EXPECT_EQ(dest[0], c.first);
    EXPECT_EQ(dest[2], 'x') << "nothing is written past the destination size";
  }
}

TEST(MemSafeCopy, RefusesOverlappingBuffers) {
  char buffer[] = "abcdef";
  // Source and destination share buffer[1] to buffer[3]. The refusal clears the four destination
  // bytes, leaving 'a' and 'f'.
  EXPECT_NE(memcpy_s(buffer + 1, 4, buffer, 4), 0);
  EXPECT_EQ(std::string(buffer, 6), std::string("a\0\0\0\0f", 6));
  char apart[] = "abcdef";
  // Touching is no overlap: the source ends at index 2, the destination starts at 3.
  EXPECT_EQ(memcpy_s(apart + 3, 3, apart, 3), 0);
  EXPECT_STREQ(apart, "abcabc");
}

}  // namespace
