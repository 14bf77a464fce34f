// Backing fresh memory ahead of use: now, by touching, and on the populating threads.
#include "mem/mem_populate.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define MEM_TEST_NO_THREADS_AFTER_FORK 1
#elif defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocator takes no lock at a fork, so a child forked while
// another thread allocates may find it held for good.
#define MEM_TEST_NO_MALLOC_AFTER_FORK 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MEM_TEST_NO_THREADS_AFTER_FORK 1
#endif
#endif

namespace {

std::size_t const PAGE = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
constexpr std::size_t PAGES = 64;

// A fresh mapping in small pages, so that a page's residence shows exactly what was backed.
class MAPPING {
 public:
  MAPPING() : m_start(static_cast<char*>(::mmap(nullptr, PAGES * PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {
    ::madvise(m_start, PAGES * PAGE, MADV_NOHUGEPAGE);
  }
  ~MAPPING() { ::munmap(m_start, PAGES * PAGE); }
  MAPPING(MAPPING const&) = delete;
  MAPPING& operator=(MAPPING const&) = delete;
  char* at(std::size_t page, std::size_t offset = 0) const { return m_start + page * PAGE + offset; }
  std::vector<bool> resident() const {
    std::vector<unsigned char> pages(PAGES);
    ::mincore(m_start, PAGES * PAGE, pages.data());
    std::vector<bool> result(PAGES);
    for (std::size_t p = 0; p < PAGES; ++p) result[p] = pages[p] & 1;
    return result;
  }

 private:
  char* m_start;
};

using BACKING = void (*)(void*, std::size_t);

void populate_later_and_wait(void* start, std::size_t bytes) {
  mem_populate_later(start, bytes);
  mem_populate_wait();
}

struct CASE {
  char const* name;
  BACKING back;
};

CASE const CASES[] = {
    {"now", mem_populate},
    {"by touching", mem_touch_pages},
    {"on the populating threads", populate_later_and_wait},
};

// A range that starts and ends inside pages backs every page it touches, and no other;
// bytes written before stay.
TEST(MemPopulate, BacksThePagesOfTheRangeAndKeepsWhatTheyHold) {
  for (CASE const& c : CASES) {
    MAPPING mapping;
    std::strcpy(mapping.at(10, 200), "kept");
    c.back(mapping.at(3, 100), 20 * PAGE);  // pages 3 to 23
    std::vector<bool> const resident = mapping.resident();
    for (std::size_t p = 0; p < PAGES; ++p) EXPECT_EQ(resident[p], p >= 3 && p <= 23) << c.name << ", page " << p;
    EXPECT_STREQ(mapping.at(10, 200), "kept") << c.name;
    EXPECT_EQ(*mapping.at(3, 100), 0) << c.name;
  }
}

// Ranges given in a row are all backed by the time the wait returns.
TEST(MemPopulate, WaitReturnsWhenEveryRangeAskedForIsBacked) {
  MAPPING mapping;
  for (std::size_t p = 0; p < PAGES; p += 2) mem_populate_later(mapping.at(p), PAGE);
  mem_populate_wait();
  std::vector<bool> const resident = mapping.resident();
  for (std::size_t p = 0; p < PAGES; ++p) EXPECT_EQ(resident[p], p % 2 == 0) << "page " << p;
}

// A child forked after the populating threads started has none of them: it gets its own.
TEST(MemPopulate, ForkedChildPopulatesOnThreadsOfItsOwn) {
#ifdef MEM_TEST_NO_THREADS_AFTER_FORK
  GTEST_SKIP() << "the thread sanitizer ends a child that starts threads after a fork";
#endif
#ifdef MEM_TEST_NO_MALLOC_AFTER_FORK
  GTEST_SKIP() << "the address sanitizer's allocator may stay locked in a forked child";
#endif
  MAPPING mapping;
  populate_later_and_wait(mapping.at(0), PAGE);
  pid_t const child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    populate_later_and_wait(mapping.at(1), 4 * PAGE);
    std::vector<bool> const resident = mapping.resident();
    ::_exit(resident[1] && resident[4] && !resident[5] ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
