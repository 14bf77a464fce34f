#include "mem/mem_heap.h"

#include "mem/mem_initializer.h"
#include "mem/mem_large_allocator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MEM_TEST_HEAP_REPLACED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MEM_TEST_HEAP_REPLACED 1
#endif
#endif

namespace {

[[maybe_unused]] std::size_t resident_bytes() {  // unused where the heap is not replaced
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A worker thread fills its heap with small blocks and frees them all, after a large
// block mapped on its own was freed (which by default raises the thresholds so far
// that the worker's heap would keep all of it). Resident memory is read on the main
// thread: the reading's own blocks would otherwise sit above the worker's.
TEST(MemHeap, WorkerThreadGivesItsFreedHeapBack) {
#ifdef MEM_TEST_HEAP_REPLACED
  GTEST_SKIP() << "the sanitizer's allocator replaces the heap";
#else
  mem_module_registration_count("heap");  // the platform library, whose loading fixed the thresholds
  constexpr std::size_t LARGE = std::size_t{16} << 20, FILLED = std::size_t{24} << 20, BLOCK = 4096;
  void* const large = std::malloc(LARGE);
  ASSERT_NE(large, nullptr);
  static_cast<char volatile*>(large)[0] = 1;
  std::free(large);
  std::size_t const before = resident_bytes();
  std::thread worker([&] {
    std::vector<char*> blocks;
    blocks.reserve(FILLED / BLOCK);  // made before the blocks, so it does not sit among them
    for (std::size_t filled = 0; filled < FILLED; filled += BLOCK) {
      blocks.push_back(static_cast<char*>(std::malloc(BLOCK)));
      for (std::size_t at = 0; at < BLOCK; at += 512) blocks.back()[at] = 1;
    }
    for (char* block : blocks) std::free(block);
  });
  worker.join();
  std::size_t const after = resident_bytes();
  EXPECT_LT(after, before + FILLED / 4) << "resident before " << before << ", after the worker " << after;
#endif
}

// Threads at work at once each get a heap of their own; once each has freed what it
// filled, its heap keeps no free room on top (the C library's default keeps 128 kB a
// heap, which a loader's decoding threads would each hold after every load).
TEST(MemHeap, HeapsOfThreadsAtWorkAtOnceKeepNoFreeTop) {
#ifdef MEM_TEST_HEAP_REPLACED
  GTEST_SKIP() << "the sanitizer's allocator replaces the heap";
#else
  mem_module_registration_count("heap");
  constexpr int THREADS = 8;
  constexpr std::size_t FILLED = std::size_t{1} << 20, BLOCK = 32 << 10;
  std::size_t const before = resident_bytes();
  std::barrier together(THREADS);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&] {
      together.arrive_and_wait();
      std::vector<char*> blocks;
      blocks.reserve(FILLED / BLOCK);
      for (std::size_t filled = 0; filled < FILLED; filled += BLOCK) {
        blocks.push_back(static_cast<char*>(std::malloc(BLOCK)));
        for (std::size_t at = 0; at < BLOCK; at += 512) blocks.back()[at] = 1;
      }
      for (char* block : blocks) std::free(block);
      together.arrive_and_wait();  // no thread leaves its heap to another before all have freed
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::size_t const after = resident_bytes();
  EXPECT_LT(after, before + THREADS * (std::size_t{100} << 10)) << "resident before " << before << ", after " << after;
#endif
}

// Blocks freed between blocks still in use leave holes no threshold gives back; the
// release does.
TEST(MemHeap, ReleaseGivesBackHolesBetweenBlocksInUse) {
#ifdef MEM_TEST_HEAP_REPLACED
  GTEST_SKIP() << "the sanitizer's allocator replaces the heap";
#else
  constexpr std::size_t PAIRS = 1024, HOLE = 16 << 10, KEPT = 64;
  std::vector<char*> holes, kept;
  holes.reserve(PAIRS);
  kept.reserve(PAIRS);
  std::size_t freed = 0, released = 0;
  std::thread worker([&] {
    for (std::size_t i = 0; i < PAIRS; ++i) {
      holes.push_back(static_cast<char*>(std::malloc(HOLE)));
      for (std::size_t at = 0; at < HOLE; at += 512) holes.back()[at] = 1;
      kept.push_back(static_cast<char*>(std::malloc(KEPT)));
    }
    for (char* hole : holes) std::free(hole);
  });
  worker.join();
  freed = resident_bytes();
  mem_release_free_heap();
  released = resident_bytes();
  for (char* block : kept) std::free(block);
  EXPECT_LT(released + PAIRS * HOLE / 2, freed) << "resident after the frees " << freed << ", after the release "
                                                << released;
#endif
}

// A large table of a size asked for again is kept when freed, and the next request's
// writes find its pages resident; the release gives them back.
TEST(MemHeap, ReleaseGivesBackTheLargeTablesKeptForReuse) {
#ifdef MEM_TEST_HEAP_REPLACED
  GTEST_SKIP() << "the sanitizer's allocator replaces the heap";
#else
  constexpr std::size_t TABLE = std::size_t{16} << 20;
  auto const write_and_free_a_table = [&] {
    auto* table = static_cast<char*>(mem_large_allocate(TABLE));
    for (std::size_t at = 0; at < TABLE; at += 4096) table[at] = 1;
    mem_large_deallocate(table, TABLE);
  };
  mem_release_free_heap();
  std::size_t const before = resident_bytes();
  write_and_free_a_table();
  write_and_free_a_table();
  std::size_t const kept = resident_bytes();
  write_and_free_a_table();
  std::size_t const reused = resident_bytes();
  mem_release_free_heap();
  std::size_t const released = resident_bytes();
  EXPECT_GT(kept, before + TABLE / 2) << "resident before " << before << ", with the tables freed " << kept;
  EXPECT_LT(reused, kept + TABLE / 4) << "resident with the tables freed " << kept << ", after one more " << reused;
  EXPECT_LT(released, before + TABLE / 4) << "resident before " << before << ", after the release " << released;
#endif
}

}  // namespace
