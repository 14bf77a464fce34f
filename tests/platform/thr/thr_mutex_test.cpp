/*
 * Checks with real threads that a mutex object shuts other threads out, lets its holder lock it
 * again and stays held until unlocked, and that destroying a null handle is accepted.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "thr/thr_mutex.h"

namespace {

TEST(ThrMutexObj, SerialisesThreadsAndAllowsRelocking) {
  THR_MUTEX_OBJ mutex;
  long total = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        std::lock_guard outer(mutex);
        std::lock_guard inner(mutex);  // the same thread locks it again
        ++total;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(total, 40000);
}

TEST(ThrMutexObj, IsHeldUntilUnlocked) {
  THR_MUTEX_OBJ mutex;
  mutex.lock();
  bool other_got_it = true;
  // The attempt runs on another thread because the holder itself may lock again, so its own try
  // would prove nothing.
  std::thread([&] { other_got_it = mutex.try_lock(); }).join();
  EXPECT_FALSE(other_got_it);
  mutex.unlock();
  std::thread([&] {
    other_got_it = mutex.try_lock();
    if (other_got_it) mutex.unlock();
  }).join();
  EXPECT_TRUE(other_got_it);
}

TEST(ThrMutex, DestroyingANullHandleIsHarmless) { thr_mutex_destroy(nullptr); }

}  // namespace
