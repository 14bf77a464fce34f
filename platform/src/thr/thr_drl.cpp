#include "thr/thr_drl.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <mutex>

namespace {

thread_local std::string t_error;

std::mutex& directory_lock() {
  static std::mutex lock;
  return lock;
}

std::string& search_directory() {
  static std::string directory;
  return directory;
}

bool is_library_name(char const* name) {
  if (!name || !*name) return false;
  for (char const* c = name; *c; ++c) {
    bool const word = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_';
    if (!word) return false;
  }
  return true;
}

std::nullptr_t fail(std::string text) {
  t_error = std::move(text);
  return nullptr;
}

std::string system_error() {
  char const* text = dlerror();
  return text ? text : "unknown failure of the system loader";
}

}  // namespace

THR_DRL_HANDLE thr_drl_load(char const* name) {
  if (!is_library_name(name)) return fail(std::string("illegal library name ") + (name ? name : ""));
  std::string const directory = thr_drl_get_search_directory();
  if (directory.empty()) return fail("no search directory set for the run-time loader");
  std::string const file = "lib" + std::string(name) + ".so";
  // A path with a slash: the system loader opens exactly that file and searches nowhere.
  std::string const path = directory.back() == '/' ? directory + file : directory + "/" + file;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    return fail("cannot find " + file + " in " + directory);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return fail(system_error());
  return handle;
}

THR_DRL_FUNCTION thr_drl_find_function(THR_DRL_HANDLE handle, char const* name) {
  if (!handle || !name) return fail("no library or no function name given to the run-time loader");
  dlerror();
  void* symbol = dlsym(handle, name);
  if (!symbol) return fail(system_error());
  return reinterpret_cast<THR_DRL_FUNCTION>(symbol);
}

char const* thr_drl_get_error() { return t_error.c_str(); }

void thr_drl_set_search_directory(std::string directory) {
  std::lock_guard const hold(directory_lock());
  search_directory() = std::move(directory);
}

std::string thr_drl_get_search_directory() {
  std::lock_guard const hold(directory_lock());
  return search_directory();
}
