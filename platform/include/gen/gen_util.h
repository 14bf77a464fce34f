#pragma once
// General helpers: string comparison and the suite's installation directories.
#include <string>

int gen_strcmp(char const* a, char const* b);
// Compares ignoring case (ASCII).
int gen_stricmp(char const* a, char const* b);
// Upper-cases the ASCII letters of the text in place.
void gen_toupper(std::string& text);

// The installation prefix: the directory above the running program's bin/.
std::string gen_get_install_prefix();
// The suite's internal Tcl scripts: <prefix>/share/korvane/common/tcl/internal.
std::string gen_get_tcl_internal_fullpath();
// The suite's Tcl applications: <prefix>/share/korvane/common/tcl/apps.
std::string gen_get_tcl_apps_fullpath();
