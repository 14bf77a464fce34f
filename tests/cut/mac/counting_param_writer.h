#pragma once
// A DSP parameter writer that writes to the store and counts the writes.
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
