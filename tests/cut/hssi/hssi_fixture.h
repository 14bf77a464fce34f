#pragma once
// Fixture netlists of the transceiver tests: a pin (pad and buffers of the Duskavel
// layout) with the atoms hung on it.
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "netlist_builder.h"

namespace hssi_fixture {

class PIN : public NETLIST_BUILDER {
 public:
  PIN() : pad(atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad")) {}

  // The pad as an input with its input buffer.
  CDB_ATOM_NODE* input() {
    pad->set_bit(CDB_ATOM_BITS_INPUT);
    ibuf = atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "ibuf");
    connect(out(pad, DB_OPORT_PAD_DATAOUT), in(ibuf, DB_IPORT_IBUF_DATAIN));
    return ibuf;
  }
  // The pad as an output with its output buffer.
  CDB_ATOM_NODE* output() {
    pad->set_bit(CDB_ATOM_BITS_OUTPUT);
    obuf = atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf");
    connect(out(obuf, DB_OPORT_BUF_DATAOUT), in(pad, DB_IPORT_PAD_DATAIN));
    return obuf;
  }
  // The input buffer's data output feeds the atom at the port.
  void feed(CDB_ATOM_NODE* sink, DB_INPUT_PORT_TYPE port = DB_DATA_A) {
    connect(out(ibuf, DB_OPORT_BUF_DATAOUT), in(sink, port));
  }
  // The atom's output drives the output buffer's input at the port.
  void drive_obuf(CDB_ATOM_NODE* source, DB_INPUT_PORT_TYPE port = DB_IPORT_OBUF_DATAIN,
                  DB_OUTPUT_PORT_TYPE from = DB_COMB_OUT) {
    connect(out(source, from), in(obuf, port));
  }
  // A logic cell of the element kind.
  CDB_ATOM_NODE* of_element(DEV_ELEMENT_ENUM element, std::string const& name) {
    CDB_ATOM_NODE* cell = atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, name);
    cell->set_device_element({element});
    return cell;
  }

  CDB_ATOM_NODE* pad;
  CDB_ATOM_NODE* ibuf = nullptr;
  CDB_ATOM_NODE* obuf = nullptr;
};

}  // namespace hssi_fixture
