#pragma once
// Mutexes of the thread library: handles made by thr_mutex_create and released by
// thr_mutex_destroy, and THR_MUTEX_OBJ, an owning handle that destroys its mutex
// with itself. The mutexes are recursive, so a thread may lock one again.
struct THR_MUTEX;
using THR_MUTEX_HANDLE = THR_MUTEX*;

THR_MUTEX_HANDLE thr_mutex_create();
// A null handle is accepted and ignored.
void thr_mutex_destroy(THR_MUTEX_HANDLE mutex);
void thr_mutex_lock(THR_MUTEX_HANDLE mutex);
void thr_mutex_unlock(THR_MUTEX_HANDLE mutex);
bool thr_mutex_try_lock(THR_MUTEX_HANDLE mutex);

class THR_MUTEX_OBJ {
 public:
  THR_MUTEX_OBJ() : m_mutex(thr_mutex_create()) {}
  ~THR_MUTEX_OBJ() { thr_mutex_destroy(m_mutex); }
  THR_MUTEX_OBJ(THR_MUTEX_OBJ const&) = delete;
  THR_MUTEX_OBJ& operator=(THR_MUTEX_OBJ const&) = delete;

  void lock() { thr_mutex_lock(m_mutex); }
  void unlock() { thr_mutex_unlock(m_mutex); }
  bool try_lock() { return thr_mutex_try_lock(m_mutex); }
  THR_MUTEX_HANDLE get_handle() const { return m_mutex; }

 private:
  THR_MUTEX_HANDLE m_mutex;
};
