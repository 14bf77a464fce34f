#include "thr/thr_drl.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <mutex>
#include <optional>
#include <string_view>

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

constexpr std::string_view FOREIGN_SUFFIX = ".dll";

bool is_word(std::string_view text) {
  if (text.empty()) return false;
  for (char const c : text) {
    bool const word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) return false;
  }
  return true;
}

// The library a name names ("comp_ruvex" for "comp_ruvex" and "comp_ruvex.dll"); none
// for an illegal name.
std::optional<std::string_view> library_of(char const* name) {
  if (!name) return std::nullopt;
  std::string_view library(name);
  if (library.ends_with(FOREIGN_SUFFIX)) library.remove_suffix(FOREIGN_SUFFIX.size());
  if (!is_word(library)) return std::nullopt;
  return library;
}

std::nullptr_t fail(std::string text) {
  t_error = std::move(text);
  return nullptr;
}

std::string system_error() {
  char const* text = dlerror();
  return text ? text : "unknown failure of the system loader";
}

struct LIBRARY_FILE {
  std::string directory;
  std::string file;  // lib<name>.so
  std::string path;  // with a slash: the system loader opens exactly that file and searches nowhere
};

std::optional<LIBRARY_FILE> file_of(char const* name) {
  std::optional<std::string_view> const library = library_of(name);
  if (!library) {
    fail(std::string("illegal library name ") + (name ? name : ""));
    return std::nullopt;
  }
  std::string directory = thr_drl_get_search_directory();
  if (directory.empty()) {
    fail("no search directory set for the run-time loader");
    return std::nullopt;
  }
  std::string file = "lib" + std::string(*library) + ".so";
  std::string path = directory.back() == '/' ? directory + file : directory + "/" + file;
  return LIBRARY_FILE{std::move(directory), std::move(file), std::move(path)};
}

// The system loader opens a file it is given (a named pipe too, waiting on it), so
// only a regular file reaches it.
bool is_regular_file(LIBRARY_FILE const& library) {
  struct stat status {};
  return ::stat(library.path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

THR_DRL_HANDLE thr_drl_load(char const* name) {
  std::optional<LIBRARY_FILE> const library = file_of(name);
  if (!library) return nullptr;
  if (!is_regular_file(*library)) return fail("cannot find " + library->file + " in " + library->directory);
  void* handle = dlopen(library->path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return fail(system_error());
  return handle;
}

bool thr_drl_unload(THR_DRL_HANDLE handle) {
  if (!handle) return true;
  if (dlclose(handle) == 0) return true;
  fail(system_error());
  return false;
}

// RTLD_NOLOAD answers a handle only for a library already in the process, counting one
// more load of it, which is given back at once.
bool thr_drl_is_loaded(char const* name) {
  std::optional<LIBRARY_FILE> const library = file_of(name);
  if (!library || !is_regular_file(*library)) return false;
  void* const handle = dlopen(library->path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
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
