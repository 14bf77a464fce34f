#include "cut_library_directory.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "thr/thr_drl.h"

std::string cut_library_directory() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&cut_library_directory), &info) || !info.dli_fname) return std::string();
  std::error_code error;
  std::filesystem::path const file = std::filesystem::canonical(info.dli_fname, error);
  return (error ? std::filesystem::path(info.dli_fname) : file).parent_path().string();
}

void cut_default_loader_search_directory() {
  if (thr_drl_get_search_directory().empty()) thr_drl_set_search_directory(cut_library_directory());
}
