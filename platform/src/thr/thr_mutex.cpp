/*
 * Wraps a heap-allocated recursive mutex behind a handle; a thread may lock it repeatedly but must
 * unlock it as many times.
 */
#include "thr/thr_mutex.h"

#include <mutex>

struct THR_MUTEX {
  std::recursive_mutex mutex;
};

THR_MUTEX_HANDLE thr_mutex_create() { return new THR_MUTEX; }
void thr_mutex_destroy(THR_MUTEX_HANDLE mutex) { delete mutex; }
void thr_mutex_lock(THR_MUTEX_HANDLE mutex) { mutex->mutex.lock(); }
void thr_mutex_unlock(THR_MUTEX_HANDLE mutex) { mutex->mutex.unlock(); }
bool thr_mutex_try_lock(THR_MUTEX_HANDLE mutex) { return mutex->mutex.try_lock(); }
