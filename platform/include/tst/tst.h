#pragma once
// Test variables: values by section and key that a regression run hands in and
// reads back. The INI switch "tst_regtest_mode" (default off) says whether the run
// is a regression test; the INI value "tst_variables_file" names the file that holds
// the variables, read on first use:
//   [General Section]
//   SCL_RESOURCE_USED = ON
// Sections and keys match ignoring case. Values set in the run are written back to
// that file at once, so the harness sees them when the run ends.
#include <string>

bool tst_is_regtest_mode();
// True with the value when the key is present in the section.
bool tst_get_value(std::string const& section, std::string const& key, std::string& value);
// Answers whether the value could be kept in the file (true without a file).
bool tst_set_value(std::string const& section, std::string const& key, std::string const& value);
// Forgets every variable; the next use reads the file again (tests).
void tst_reset();
