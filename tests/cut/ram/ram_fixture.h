#pragma once
// Fixture RAM atoms for the RAM access-layer tests, with direct access to the store
// so tests see which parameter an operation read or wrote.
#include <gtest/gtest.h>

#include <memory>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "cut_ram_util_sys.h"
#include "dev/dev_enums.h"

namespace ram_fixture {

inline CGA_INTERFACE& store() { return *cga_current_interface(); }

struct RamTest : testing::Test {
  std::unique_ptr<CDB_ATOM_NETLIST> netlist = std::make_unique<CDB_ATOM_NETLIST>();

  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type) { return netlist->create_node(type); }
  // A RAM atom implemented as the per-port element.
  CDB_ATOM_NODE* per_port_ram(CDB_ATOM_TYPE type = CDB_ATOM_KESTRAMO_RAM_ENUM) {
    CDB_ATOM_NODE* ram = atom(type);
    ram->set_device_element({DEV_ELEMENT_PER_PORT_EAB});
    return ram;
  }

  static unsigned stored_uint(CDB_ATOM_NODE const* node, CGA_UINT_DATA_ENUM id) {
    unsigned value = 0;
    EXPECT_TRUE(store().get_uint_data(node, id, &value)) << cga_get_param_name(CGA_KIND_UINT, id);
    return value;
  }
  static int stored_enum(CDB_ATOM_NODE const* node, CGA_ENUM_DATA_ENUM id) {
    int value = -1;
    EXPECT_TRUE(store().get_enum_data(node, id, &value)) << cga_get_param_name(CGA_KIND_ENUM, id);
    return value;
  }
  static CUT_RAM_MODE stored_flags(CDB_ATOM_NODE const* node, CGA_FLAG_DATA_ENUM id) {
    KTL_BOOL_VECTOR bits;
    EXPECT_TRUE(store().get_flag_data(node, id, &bits)) << cga_get_param_name(CGA_KIND_FLAG, id);
    return CUT_RAM_MODE(bits);
  }
};

}  // namespace ram_fixture
