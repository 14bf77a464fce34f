#pragma once
// Versions of the software's database format: an index and a name per version.

// The index of the version this software writes.
int ver_get_current_version_index_number();
// The name of a version ("2.0"); null for an index the software does not know.
char const* ver_get_version_name(int index);
