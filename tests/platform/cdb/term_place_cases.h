#pragma once
// Test helper: input or output terms made and changed through their atom's interface, and
// the slot, port type and index each should answer.
#include <functional>
#include <initializer_list>
#include <type_traits>

#include "netlist_fixture.h"

template <class TERM>
struct TERM_PORT;
template <>
struct TERM_PORT<CDB_ATOM_ITERM> {
  using TYPE = DB_INPUT_PORT_TYPE;
};
template <>
struct TERM_PORT<CDB_ATOM_OTERM> {
  using TYPE = DB_OUTPUT_PORT_TYPE;
};

template <class TERM>
struct TERM_PLACE_CASE {
  char const* what;
  std::function<TERM*(NETLIST_FIXTURE&)> make;
  typename TERM_PORT<TERM>::TYPE port;
  unsigned index;
  std::function<unsigned(CDB_ATOM_NODE const*)> slot;
};

// The slot the atom type's port map gives (port, index).
template <class PORT>
unsigned map_slot(CDB_ATOM_NODE const* atom, PORT port, unsigned index = 0) {
  return CDB_ATOM_NODE::port_map_slot(atom->get_type_info(), std::is_same_v<PORT, DB_INPUT_PORT_TYPE>, port, index);
}

template <class TERM>
TERM* moved(TERM* term, typename TERM_PORT<TERM>::TYPE port, unsigned short index = 0) {
  if constexpr (std::is_same_v<TERM, CDB_ATOM_ITERM>)
    term->get_atom()->replace_input_term_by_type(term, port, index);
  else
    term->get_atom()->replace_output_term_by_type(term, port, index);
  return term;
}

template <class TERM>
TERM* reindexed(TERM* term, std::initializer_list<unsigned short> indexes) {
  for (unsigned short index : indexes) term->set_port_index(index);
  return term;
}
