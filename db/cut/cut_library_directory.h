#pragma once
// Where libatomkit's run-time loaded libraries are looked for by default.
#include <string>

// The directory of the file holding this library's code: libatomkit, or the program
// it is linked into; "" when the system loader cannot tell.
std::string cut_library_directory();
// Points the run-time loader at cut_library_directory() unless the host has given it a
// search directory.
void cut_default_loader_search_directory();
