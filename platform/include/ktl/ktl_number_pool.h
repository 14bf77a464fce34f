#pragma once
// Numbers for objects that a process-wide directory finds by number without a lock:
// numbers from 1 below the directory's size, those given back handed out again first.
// Taking and giving back hold a mutex; the directory is read with acquire loads.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

template <class T>
class KTL_NUMBER_POOL {
 public:
  explicit KTL_NUMBER_POOL(std::span<std::atomic<T*>> directory) : m_directory(directory) {}

  // A number whose directory entry is now `object`; 0 when every number is taken.
  std::uint32_t take(T* object) {
    std::lock_guard lock(m_mutex);
    std::uint32_t number = 0;
    if (!m_free.empty()) {
      number = m_free.back();
      m_free.pop_back();
    } else if (m_next < m_directory.size()) {
      number = m_next++;
    } else {
      return 0;
    }
    m_directory[number].store(object, std::memory_order_release);
    return number;
  }
  // Clears the number's entry and hands the number out again.
  void give_back(std::uint32_t number) {
    std::lock_guard lock(m_mutex);
    m_directory[number].store(nullptr, std::memory_order_relaxed);
    m_free.push_back(number);
  }

 private:
  std::span<std::atomic<T*>> m_directory;
  std::mutex m_mutex;
  std::vector<std::uint32_t> m_free;
  std::uint32_t m_next = 1;
};
