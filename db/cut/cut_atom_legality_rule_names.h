#pragma once
// The names legality-rule messages are filled with: ports, atoms, primitives, families.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "cut_atom_util_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"
#include "msg/msg_internal_error.h"

class CDB_ATOM_NODE;

// The primitive name of the atom in the family.
std::string cut_rule_primitive_name(CDB_ATOM_NODE const* atom, DEV_FAMILY_ENUM family);
// The primitive name of the family's atoms of a basic type: empty for the value meaning
// any and for a basic type without a primitive.
std::string cut_rule_required_primitive_name(CDB_ATOM_BASIC_TYPE basic_type, DEV_FAMILY_ENUM family);
// The primitive of the family's atoms of a basic type; none when it has none.
bool cut_rule_required_wysiwyg_type(CDB_ATOM_BASIC_TYPE basic_type, DEV_FAMILY_ENUM family, CDB_WYSIWYG_TYPE& type);
// The name of a port of another primitive at a bit index of the rule's own port: that
// bit's name while the index is within the port, the port's name beyond it.
template <class PORT_TYPE>
std::string cut_rule_port_name_at(CDB_WYSIWYG_TYPE type, PORT_TYPE port, unsigned index) {
  if (index < CUT_ATOM_UTIL::get_port_size(type, port)) return CUT_ATOM_UTIL::get_port_name(type, port, index);
  return CUT_ATOM_UTIL::get_base_port_name(type, port);
}
// The bits of a rule's port to check, start in the low 16 bits and end in the high 16:
// the range with its end clipped to the port's last bit.
template <class PORT_TYPE>
std::uint32_t cut_rule_range_to_process(CDB_WYSIWYG_TYPE type, PORT_TYPE port,
                                        std::pair<unsigned short, unsigned short> range) {
  unsigned const port_size = CUT_ATOM_UTIL::get_port_size(type, port);
  KASSERT(port_size != 0);
  unsigned const start_port_idx = range.first;
  unsigned const end_port_idx = std::min<unsigned>(port_size - 1, range.second);
  KASSERT(start_port_idx <= end_port_idx);
  return start_port_idx | end_port_idx << 16;
}
// The family's display name.
std::string cut_rule_family_name(DEV_FAMILY_ENUM family);
