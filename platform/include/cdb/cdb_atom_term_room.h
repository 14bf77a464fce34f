#pragma once
// Whether an atom has room for one more term: an atom counts its term slots a side in
// 16 bits, so a term its port map gives no slot of its own needs a slot below that.
#include <cstdint>
#include <limits>

#include "cdb/cdb_atom_node.h"

inline constexpr unsigned CDB_ATOM_MAX_TERM_SLOTS = std::numeric_limits<std::uint16_t>::max();

inline bool cdb_atom_has_slot_for_term(CDB_ATOM_NODE const& atom, bool input, int port, unsigned short index) {
  unsigned const slots = input ? atom.get_num_iterm_slots() : atom.get_num_oterm_slots();
  return slots < CDB_ATOM_MAX_TERM_SLOTS ||
         CDB_ATOM_NODE::port_map_slot(atom.get_type_info(), input, port, index) != CDB_ATOM_TERM_PLACE::FIND;
}
