#pragma once
// Fixture netlists of synthesized designs: pins with their buffers, logic cells,
// registers and connections between them, and a capture of what a statement prints.
#include <gtest/gtest.h>

#include <string>

#include "netlist_builder.h"

namespace post_syn_fixture {

class DESIGN : public NETLIST_BUILDER {
 public:
  using NETLIST_BUILDER::NETLIST_BUILDER;

  // An input pad whose output feeds an input buffer, named "<name>" with the name output
  // term "<name>~o".
  CDB_ATOM_NODE* input_pad(std::string const& name, CDB_ATOM_NETLIST* netlist = nullptr) {
    CDB_ATOM_NODE* pad = pin(name, CDB_ATOM_BITS_INPUT, netlist);
    CDB_ATOM_NODE* ibuf = atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, name + "~ibuf", netlist);
    connect(out(pad, DB_OPORT_PAD_DATAOUT), in(ibuf, DB_IPORT_IBUF_DATAIN));
    m_last_ibuf = ibuf;
    return pad;
  }
  // The input buffer of the last input pad made.
  CDB_ATOM_NODE* last_ibuf() const { return m_last_ibuf; }
  // A pad with the direction bit and a named output term.
  CDB_ATOM_NODE* pin(std::string const& name, CDB_ATOM_BITS_ENUM direction, CDB_ATOM_NETLIST* netlist = nullptr) {
    CDB_ATOM_NODE* pad = atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, name, netlist);
    pad->set_bit(direction);
    named(out(pad, DB_OPORT_PAD_DATAOUT), name + "~o");
    return pad;
  }
  CDB_ATOM_NODE* lcell(std::string const& name, CDB_ATOM_NETLIST* netlist = nullptr) {
    return atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, name, netlist);
  }
  CDB_ATOM_NODE* ff(std::string const& name, CDB_ATOM_NETLIST* netlist = nullptr) {
    return atom(CDB_ATOM_DUSKAVEL_FF_ENUM, name, netlist);
  }
  // The source atom's output drives the sink atom's input.
  static CDB_ATOM_ITERM* feed(CDB_ATOM_NODE* source, DB_OUTPUT_PORT_TYPE oport, CDB_ATOM_NODE* sink,
                              DB_INPUT_PORT_TYPE iport) {
    CDB_ATOM_ITERM* iterm = in(sink, iport);
    connect(out(source, oport), iterm);
    return iterm;
  }

 private:
  CDB_ATOM_NODE* m_last_ibuf = nullptr;
};

// What the statement writes on stdout.
template <class STATEMENT>
std::string stdout_of(STATEMENT statement) {
  testing::internal::CaptureStdout();
  statement();
  return testing::internal::GetCapturedStdout();
}

}  // namespace post_syn_fixture
