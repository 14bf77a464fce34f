#pragma once
// General helpers: string comparison, number and date texts, and the suite's
// installation directories.
#include <optional>
#include <string>
#include <string_view>

int gen_strcmp(char const* a, char const* b);
// Compares ignoring case (ASCII).
int gen_stricmp(char const* a, char const* b);
// One-line text: a line feed is written "\n", and '\' and each of the extra
// characters are written after a '\'. Unescaping reads "\n" as a line feed and
// '\' followed by any other character as that character.
std::string gen_escape_line(std::string_view text, std::string_view extra = {});
std::string gen_unescape_line(std::string_view text);
// Upper-cases the ASCII letters of the text in place.
void gen_toupper(std::string& text);

// The value's digits in the base (2 to 36; lower-case letters above 9), with a leading
// '-' when negative: gen_itoa(-255, 16) is "-ff". Another base is an internal error.
std::string gen_itoa(long long value, int base);

// The local time now as "Sat Dec 27 17:31:00 2025": English day and month names, the
// day of the month padded with a blank to two places ("Dec  7"), then hours, minutes,
// seconds and the year.
std::string gen_get_current_date_and_time();
// Test hook: fixes the answer of gen_get_current_date_and_time; none gives the time again.
void gen_set_current_date_and_time_for_test(std::optional<std::string> text);

// The running program's own file (its absolute path) and the directory holding it;
// "" when the system does not tell.
std::string gen_get_module_filename();
std::string gen_get_module_path();
// Test hook: the module file answers this name in its own directory (a name with a
// '/' is taken as the whole path); empty gives the program's own file again.
void gen_set_module_filename_for_test(std::string name);

// The installation prefix: the directory above the running program's bin/.
std::string gen_get_install_prefix();
// The suite's internal Tcl scripts: <prefix>/share/korvane/common/tcl/internal.
std::string gen_get_tcl_internal_fullpath();
// The suite's Tcl applications: <prefix>/share/korvane/common/tcl/apps.
std::string gen_get_tcl_apps_fullpath();
