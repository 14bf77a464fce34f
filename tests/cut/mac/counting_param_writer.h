#pragma once
// A DSP parameter writer that writes to the store and counts the writes, and a Wyvrel
// DSP atom and gate sharing one such writer.
#include <memory>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_sgate.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_unified_util_sys.h"

class COUNTING_WRITER : public CUT_MAC_ATOM_PARAM_MOD_INTERFACE {
 public:
  bool set_bool_data(CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM id, bool value) override {
    ++writes;
    return cut_get_cga()->set_bool_data(atom, id, value);
  }
  bool set_enum_data(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) override {
    ++writes;
    return cut_get_cga()->set_enum_data(atom, id, value);
  }
  int writes = 0;
};

struct WYVREL_MAC_ATOM_AND_GATE {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_WYVREL_MAC_ENUM);
  CDB_SGATE_TEST_BUILDER build;
  CDB_SGATE_WYSIWYG_GENERIC* gate = build.add_wysiwyg(CDB_WYVREL_MAC_ENUM);
  std::shared_ptr<COUNTING_WRITER> writer = std::make_shared<COUNTING_WRITER>();
};
