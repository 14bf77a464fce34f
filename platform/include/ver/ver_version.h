#pragma once
// Versions of the software's database format: an index and a name per version.

// The index of the version this software writes.
int ver_get_current_version_index_number();
// The name of a version ("2.0"); null for an index the software does not know.
char const* ver_get_version_name(int index);

// The program's name and the version of this software for the heads of reports and
// dumps; with `with_platform`, followed by the platform it was built for.
char const* ver_get_full_version_for_reports(bool with_platform);
// The notice of whose work the software is, one line.
char const* ver_get_copyright_string();
