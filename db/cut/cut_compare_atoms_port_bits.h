#pragma once
// The input bits the atom comparison looks at: every bit of each input port of an
// atom's port map that the atom implements, in map order, with its port text.
#include <string>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "dsym/dsym.h"
#include "wys/wys_info.h"

namespace cut_compare_atoms_port_bits {

inline constexpr int k_port_map_phys_impl = 1;

// "name" for a one-bit port, "name[bit]" for a wider one.
inline std::string port_text(DB_INPUT_PORT_TYPE port, int width, unsigned short bit) {
  char const* name = dsym_enum_to_string(port, 1);
  if (!name) name = "";
  return width == 1 ? std::string(name) : BREVANT::fmt_sprintf("%s[%d]", name, bit);
}

// visit(port, width) for each input entry of the atom's port map, in map order.
template <class VISIT>
void for_each_input_entry(CDB_ATOM_NODE const* atom, VISIT visit) {
  CDB_WYSIWYG_TYPE const wysiwyg = atom->get_wysiwyg_type();
  CDB_WYSIWYG_PORT_MAP const* map = WYS_INFO::get_port_map(wysiwyg, k_port_map_phys_impl);
  unsigned const inputs = WYS_INFO::get_maximum_input(wysiwyg, k_port_map_phys_impl);
  for (unsigned row = 0; map && row < inputs; ++row)
    visit(static_cast<DB_INPUT_PORT_TYPE>(map[row].port_type_index), map[row].size);
}

// visit(port, bit, width) for each compared input bit of the atom.
template <class VISIT>
void for_each_input_bit(CDB_ATOM_NODE const* atom, VISIT visit) {
  for_each_input_entry(atom, [&](DB_INPUT_PORT_TYPE port, int width) {
    if (!atom->implements(port)) return;
    for (int bit = 0; bit < width; ++bit) visit(port, static_cast<unsigned short>(bit), width);
  });
}

}  // namespace cut_compare_atoms_port_bits
