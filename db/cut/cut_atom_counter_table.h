#pragma once
// The used-resource counter's element lists by WYSIWYG type, for its tests.
#include <vector>

#include "dev/dev_enums.h"

// The number of WYSIWYG types the table covers (0 up to it).
int cut_atom_counter_table_size();
// The element list atoms of the covered WYSIWYG type count on.
std::vector<DEV_ELEMENT_ENUM> const& cut_atom_counter_table_row(int wysiwyg_type);
