#include "mem/mem_populate.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "mem/mem_large_allocator.h"

namespace {

constexpr std::uintptr_t HUGE_PAGE = MEM_HUGE_PAGE_BYTES;
// Enough to stay ahead of one building thread when it takes store blocks in a burst;
// few enough not to crowd a load's decoding threads.
constexpr unsigned POPULATING_THREADS = 3;
constexpr std::size_t POPULATE_SLICE = 256 * 1024;

std::uintptr_t page_size() {
  static std::uintptr_t const size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

struct RANGE {
  char* start;
  std::size_t bytes;
};

// Ranges cut at huge-page boundaries, taken in address order by the populating threads.
class POPULATOR {
 public:
  void add(char* start, std::size_t bytes) {
    {
      std::lock_guard lock(m_mutex);
      start_threads_locked();
      for (char* const end = start + bytes; start < end;) {
        auto* const next = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + HUGE_PAGE) & ~(HUGE_PAGE - 1));
        char* const piece_end = std::min(next, end);
        m_pieces.push_back({start, static_cast<std::size_t>(piece_end - start)});
        start = piece_end;
      }
    }
    m_work.notify_all();
  }

  void wait() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_pieces.empty() && m_busy == 0; });
  }

 private:
  void start_threads_locked() {
    if (m_started) return;
    m_started = true;
    for (unsigned i = 0; i < POPULATING_THREADS; ++i) std::thread([this] { run(); }).detach();
  }

  void run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_work.wait(lock, [this] { return !m_pieces.empty(); });
      RANGE const piece = m_pieces.front();
      m_pieces.pop_front();
      ++m_busy;
      lock.unlock();
      // The kernel's populate advice, not a touch: the building threads write these pages
      // meanwhile, and a touch of ours would be a data race with their writes. The advice
      // holds the process's map lock, so it goes a slice at a time, and a thread mapping or
      // protecting memory (a heap growing) waits for one slice at most.
      for (std::size_t done = 0; done < piece.bytes; done += POPULATE_SLICE)
        mem_populate(piece.start + done, std::min(POPULATE_SLICE, piece.bytes - done));
      lock.lock();
      if (--m_busy == 0 && m_pieces.empty()) m_idle.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_work;
  std::condition_variable m_idle;
  std::deque<RANGE> m_pieces;
  unsigned m_busy = 0;
  bool m_started = false;
};

// Never destroyed: its threads wait on it until the process ends. A forked child has
// none of them, so it starts with a populator of its own.
POPULATOR* l_populator = nullptr;

POPULATOR& populator() {
  static bool const made = (::pthread_atfork(nullptr, nullptr, [] { l_populator = new POPULATOR; }),
                            l_populator = new POPULATOR, true);
  (void)made;
  return *l_populator;
}

}  // namespace

void mem_touch_pages(void* start, std::size_t bytes) {
  auto* const first = static_cast<char*>(start);
  char* const end = first + bytes;
  for (char* byte = first; byte < end;) {
    std::atomic_ref<char>(*byte).fetch_add(0, std::memory_order_relaxed);
    byte = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(byte) + page_size()) & ~(page_size() - 1));
  }
}

void mem_populate(void* start, std::size_t bytes) {
  if (bytes == 0) return;
  auto const first = reinterpret_cast<std::uintptr_t>(start) & ~(page_size() - 1);
  std::size_t const length = reinterpret_cast<std::uintptr_t>(start) + bytes - first;
  // EINVAL: a kernel before 5.14, which does not know the advice.
  if (::madvise(reinterpret_cast<void*>(first), length, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
    mem_touch_pages(start, bytes);
}

void mem_populate_later(void* start, std::size_t bytes) {
  if (bytes) populator().add(static_cast<char*>(start), bytes);
}

void mem_populate_wait() { populator().wait(); }
