#pragma once
// The names legality-rule messages are filled with: ports, atoms, primitives, families.
#include <string>

#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;

// The primitive name of the atom in the family.
std::string cut_rule_primitive_name(CDB_ATOM_NODE const* atom, DEV_FAMILY_ENUM family);
// The primitive name of the family's atoms of a basic type: empty for the value meaning
// any and for a basic type without a primitive.
std::string cut_rule_required_primitive_name(CDB_ATOM_BASIC_TYPE basic_type, DEV_FAMILY_ENUM family);
// The primitive of the family's atoms of a basic type; none when it has none.
bool cut_rule_required_wysiwyg_type(CDB_ATOM_BASIC_TYPE basic_type, DEV_FAMILY_ENUM family, CDB_WYSIWYG_TYPE& type);
// The family's display name.
std::string cut_rule_family_name(DEV_FAMILY_ENUM family);
