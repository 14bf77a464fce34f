// Which inversions and constants an atom's input ports absorb without a driver cell.
#include <algorithm>
#include <span>

#include "cdb/cdb_atom_node.h"
#include "dsym/dsym.h"

namespace {

// One row says what a given input port of a given atom type can absorb.
struct PORT_ABSORB {
  CDB_ATOM_BASIC_TYPE basic_type;
  DB_INPUT_PORT_TYPE port;
  bool programmable_invert;
  bool programmable_constant;
  bool unconnected_vcc;
};

// The trailing comma lets the rows of the .def file follow one another as array elements.
#define CDB_PORT_ABSORB_ROW(basic, port, invert, constant, vcc) {basic, port, invert, constant, vcc},
// The empty last element keeps the array valid even when the .def file gives no rows.
constexpr PORT_ABSORB PORT_ABSORB_ROWS[] = {
#include "cdb_port_absorb.def"
    {}};

// The table without its end marker.
constexpr std::span<PORT_ABSORB const> port_absorb_rows() { return {PORT_ABSORB_ROWS, std::size(PORT_ABSORB_ROWS) - 1}; }

PORT_ABSORB const* find_absorb(CDB_ATOM_BASIC_TYPE basic_type, DB_INPUT_PORT_TYPE port) {
  // The search must skip the end marker: its zeroed fields would match a type and port whose enum
  // values are both 0.
  auto const rows = port_absorb_rows();
  auto const found = std::find_if(rows.begin(), rows.end(), [&](PORT_ABSORB const& row) {
    return row.basic_type == basic_type && row.port == port;
  });
  return found == rows.end() ? nullptr : &*found;
}

DB_INPUT_PORT_TYPE input_port_of(KSYM symbol) { return dsym_symbol_to_enum<DB_INPUT_PORT_TYPE>(symbol); }

}  // namespace

bool CDB_ATOM_NODE::has_programmable_invert(KSYM port) const {
  // A port without a row has no programmable inversion.
  PORT_ABSORB const* row = find_absorb(get_basic_type(), input_port_of(port));
  return row && row->programmable_invert;
}

bool CDB_ATOM_NODE::has_unconnected_vcc(KSYM port) const {
  DB_INPUT_PORT_TYPE const type = input_port_of(port);
  PORT_ABSORB const* row = find_absorb(get_basic_type(), type);
  // A row wins even when it says false; the port type's general default counts only where the
  // table has no row.
  return row ? row->unconnected_vcc : port_defaults_to_vcc(type);
}

bool CDB_ATOM_NODE::has_programmable_constant(KSYM port) const {
  PORT_ABSORB const* row = find_absorb(get_basic_type(), input_port_of(port));
  return row && row->programmable_constant;
}
