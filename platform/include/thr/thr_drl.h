#pragma once
// The run-time loader: loads the suite's plug-in libraries by name from one search
// directory. A name is [A-Za-z0-9_]+, optionally followed by ".dll" (the suite's callers
// name some libraries by their file on other systems: "comp_ruvex.dll" is the library
// "comp_ruvex"), and names the file "lib<name>.so" in the search directory and nowhere
// else: no name reaches the system loader's own search (library path, run paths, working
// directory). Libraries are loaded with every symbol bound at once and kept to
// themselves (RTLD_NOW | RTLD_LOCAL). The system loader counts loads: a library stays
// until each load of it is given up (thr_drl_unload), and one never given up stays for
// the life of the process. Who sets the search directory is the caller's business.
#include <string>

using THR_DRL_HANDLE = void*;
using THR_DRL_FUNCTION = void (*)();

// The loaded library, or null with the reason for thr_drl_get_error().
THR_DRL_HANDLE thr_drl_load(char const* name);
// Gives up one load of the library (null: nothing); false, with the reason for
// thr_drl_get_error(), when the system loader refuses.
bool thr_drl_unload(THR_DRL_HANDLE handle);
// Whether the library of that name, from the search directory, is in the process;
// asked of the system loader without loading it. False for an illegal name.
bool thr_drl_is_loaded(char const* name);
// The library's function of that name, or null with the reason for thr_drl_get_error().
THR_DRL_FUNCTION thr_drl_find_function(THR_DRL_HANDLE handle, char const* name);
// The text of the calling thread's last failure ("" before any).
char const* thr_drl_get_error();

// An empty directory leaves the loader without one, and every load fails.
void thr_drl_set_search_directory(std::string directory);
std::string thr_drl_get_search_directory();
