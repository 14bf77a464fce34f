#include "cut_ram_util_sys.h"

#include "cdb/cdb_atom_node.h"
#include "cga/cga_kind.h"
#include "cut_cga_util_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

char const* const UNSUPPORTED_FAMILY = "CUT_RAM_UTIL does not support the target device family";
// The device element whose RAM atoms keep their widths per port.
constexpr int PER_PORT_RAM_ELEMENT = 25;

unsigned read_uint(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM id) {
  unsigned value = 0;
  if (!cut_get_cga()->get_uint_data(atom, id, &value)) KINTERNAL_ERROR(UNSUPPORTED_FAMILY);
  return value;
}

CGA_UINT_DATA_ENUM port_id(CGA_UINT_DATA_ENUM port_a_id, CGA_UINT_DATA_ENUM port_b_id, CDB_RAM_PORT_ENUM port) {
  return port == CDB_RAM_PORT_A ? port_a_id : port_b_id;
}

}  // namespace

unsigned CUT_RAM_UTIL::get_address_width(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port) {
  if (atom->get_device_element().number != PER_PORT_RAM_ELEMENT) return read_uint(atom, CGA_UINT_ADDRESS_WIDTH);
  return read_uint(atom, port_id(CGA_UINT_PORT_A_ADDRESS_WIDTH, CGA_UINT_PORT_B_ADDRESS_WIDTH, port));
}

unsigned CUT_RAM_UTIL::get_address2_width(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port) {
  return read_uint(atom, port_id(CGA_UINT_PORT_A_ADDRESS2_WIDTH, CGA_UINT_PORT_B_ADDRESS2_WIDTH, port));
}
