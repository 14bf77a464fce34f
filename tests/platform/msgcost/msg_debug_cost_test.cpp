// A debug line of a module whose channel is off costs no allocation: the check reads
// the levels kept since the first read, without building the line. The program
// counts every allocation made through operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "cfg/cfg.h"
#include "msg_helpers_sys.h"

namespace {
std::atomic<long> l_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  l_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

// Allocations made by the statement.
template <class STATEMENT>
long allocations_of(STATEMENT const& statement) {
  long const before = l_allocations.load();
  statement();
  return l_allocations.load() - before;
}

void debug_lines() {
  msg_vdebug_impl(2, "value %d of %s", 7, "a text long enough to need the heap for its formatting");
  if (msg_vdebug_is_enabled(2)) msg_vdebug_impl(2, "%s", "guarded");
  (void)msg_debug_is_on("A_MODULE_NAME_LONGER_THAN_ANY_SHORT_STRING", 2);
}

struct DEBUG_CHANNEL {
  explicit DEBUG_CHANNEL(char const* modules) {
    cfg_set_value("debug_msg_modules", modules);
    msg_reload_debug_settings();
  }
  ~DEBUG_CHANNEL() {
    cfg_unset_value("debug_msg_modules");
    msg_reload_debug_settings();
  }
};

TEST(MsgDebugCost, ALineOfAModuleThatIsOffAllocatesNothing) {
  msg_initialize();
  for (char const* modules : {"", "OTHER:3, CUT", "KPLAT:1"}) {
    DEBUG_CHANNEL const channel(modules);
    debug_lines();  // the first read of anything lazily made is not counted
    EXPECT_EQ(allocations_of(debug_lines), 0) << "debug_msg_modules = " << modules;
  }
}

TEST(MsgDebugCost, TheCountSeesALineThatIsWritten) {
  msg_initialize();
  DEBUG_CHANNEL const channel("kplat:2");
  testing::internal::CaptureStdout();
  EXPECT_GT(allocations_of(debug_lines), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Debug (KPLAT): guarded"), std::string::npos);
}

}  // namespace
