#pragma once
// The run-time loader: loads the suite's plug-in libraries by name from one search
// directory. A name is [A-Za-z0-9_]+ and names the file "lib<name>.so" in the search
// directory and nowhere else: no name reaches the system loader's own search (library
// path, run paths, working directory). Libraries are loaded with every symbol bound at
// once and kept to themselves (RTLD_NOW | RTLD_LOCAL), and stay loaded for the life of
// the process. Who sets the search directory is the caller's business.
#include <string>

using THR_DRL_HANDLE = void*;
using THR_DRL_FUNCTION = void (*)();

// The loaded library, or null with the reason for thr_drl_get_error().
THR_DRL_HANDLE thr_drl_load(char const* name);
// The library's function of that name, or null with the reason for thr_drl_get_error().
THR_DRL_FUNCTION thr_drl_find_function(THR_DRL_HANDLE handle, char const* name);
// The text of the calling thread's last failure ("" before any).
char const* thr_drl_get_error();

// An empty directory leaves the loader without one, and every load fails.
void thr_drl_set_search_directory(std::string directory);
std::string thr_drl_get_search_directory();
