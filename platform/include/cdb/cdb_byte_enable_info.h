#pragma once
// The byte-enable signals of a RAM, as the input terms that carry them on port A and on
// port B (not owned).
#include <vector>

class CDB_ATOM_ITERM;

struct CDB_BYTE_ENABLE_INFO {
  std::vector<CDB_ATOM_ITERM*> port_a_byte_enables;
  std::vector<CDB_ATOM_ITERM*> port_b_byte_enables;
};
