#pragma once
// Versions of the software's database format: an index and a name per version; and
// the product's name, version and release state for the heads of reports.
#include <optional>
#include <string>

// The index of the version this software writes.
int ver_get_current_version_index_number();
// The name of a version ("2.0"); null for an index the software does not know.
char const* ver_get_version_name(int index);

// The program's name and the version of this software for the heads of reports and
// dumps; with `with_platform`, followed by the platform it was built for.
char const* ver_get_full_version_for_reports(bool with_platform);
// The product's name as reports head their version row ("Korvane").
char const* ver_get_brevant_product_name();
// Whether this software is a beta release (it is not).
bool ver_is_beta();

// Test hooks: fix the answer of ver_get_full_version_for_reports (both forms) and of
// ver_is_beta; none gives back the software's own. Fixing the version text again frees
// the text an earlier answer pointed to.
void ver_set_full_version_for_reports_for_test(std::optional<std::string> version);
void ver_set_beta_for_test(std::optional<bool> beta);
// The notice of whose work the software is, one line.
char const* ver_get_copyright_string();
