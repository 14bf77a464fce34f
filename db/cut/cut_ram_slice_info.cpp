// Slice information of RAM data outputs: block RAMs keep it per port in the parameter
// store, LUT-RAMs in a named parameter of the dynamic atom.
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cga/cga_interface.h"
#include "cga/cga_kind.h"
#include "ksym_sys.h"
#include "cut_ram_util_sys.h"
#include "msg/msg_internal_error.h"

namespace {

CGA_SLICE_INFO_DATA_ENUM vector_of(CDB_RAM_PORT_ENUM port) {
  return port == CDB_RAM_PORT_A ? CGA_SLICE_INFO_PORT_A_SLICE_INFO : CGA_SLICE_INFO_PORT_B_SLICE_INFO;
}

CGA_SLICE_INFO_DATA_ENUM vector_of(CDB_ATOM_OTERM const* oterm) {
  if (!oterm) KINTERNAL_ERROR("oterm != nullptr");
  return vector_of(oterm->is_used_as(DB_PORT_A_DATA_OUT) ? CDB_RAM_PORT_A : CDB_RAM_PORT_B);
}

void check(bool res) {
  if (!res) KINTERNAL_ERROR("res");
}

CDB_RAM_SLICE_INFO read(CDB_ATOM_NODE const* atom, CGA_SLICE_INFO_DATA_ENUM id, unsigned long index) {
  CDB_RAM_SLICE_INFO info;
  check(cga_current_interface()->get_slice_info_data(atom, id, index, &info));
  return info;
}

// The dynamic atom's slice-information parameter.
KSYM lutram_slice_parameter() {
  return KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(cga_get_param_name(CGA_KIND_SLICE_INFO, CGA_SLICE_INFO_SLICE_INFO))
      .get_symbol();
}

template <class NODE>
auto& dynamic_of(NODE& atom) {
  if (!atom.is_dynamic()) KINTERNAL_ERROR("atom.is_dynamic()");
  return *atom.as_dynamic();
}

}  // namespace

CDB_RAM_SLICE_INFO CUT_RAM_UTIL::get_slice_info(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm) {
  CGA_SLICE_INFO_DATA_ENUM const id = vector_of(oterm);
  return read(atom, id, oterm->get_port_index());
}

bool CUT_RAM_UTIL::find_slice_info(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm, CDB_RAM_SLICE_INFO* info) {
  return cga_current_interface()->get_slice_info_data(atom, vector_of(oterm), oterm->get_port_index(), info);
}

CDB_RAM_SLICE_INFO CUT_RAM_UTIL::get_slice_info(CDB_ATOM_NODE const& atom, CDB_RAM_PORT_ENUM port,
                                                unsigned long index) {
  return read(&atom, vector_of(port), index);
}

void CUT_RAM_UTIL::set_slice_info(CDB_ATOM_NODE* atom, CDB_ATOM_OTERM* oterm, CDB_RAM_SLICE_INFO const& info) {
  CGA_SLICE_INFO_DATA_ENUM const id = vector_of(oterm);
  unsigned long const index = oterm->get_port_index();
  CGA_INTERFACE& store = *cga_current_interface();
  unsigned long size = 0;
  check(store.size_of_slice_info_data(atom, id, &size));
  if (size <= index) check(store.resize_slice_info_data(atom, id, index + 1));
  check(store.set_slice_info_data(atom, id, index, info));
}

void CUT_RAM_UTIL::set_slice_info(CDB_ATOM_NODE& atom, CDB_RAM_PORT_ENUM port, unsigned long index,
                                  CDB_RAM_SLICE_INFO const& info) {
  check(cga_current_interface()->set_slice_info_data(&atom, vector_of(port), index, info));
}

unsigned long CUT_RAM_UTIL::size_of_slice_info(CDB_ATOM_NODE const& atom, CDB_RAM_PORT_ENUM port) {
  unsigned long size = 0;
  check(cga_current_interface()->size_of_slice_info_data(&atom, vector_of(port), &size));
  return size;
}

CDB_RAM_SLICE_INFO CUT_LUTRAM_UTIL::get_slice_info(CDB_ATOM_NODE const& atom, CDB_ATOM_OTERM const& oterm) {
  static KSYM const parameter = lutram_slice_parameter();
  return dynamic_of(atom).get_slice_info_parameter_value(parameter, oterm.get_port_index());
}

void CUT_LUTRAM_UTIL::set_slice_info(CDB_ATOM_NODE& atom, CDB_ATOM_OTERM const& oterm, CDB_RAM_SLICE_INFO const& info) {
  static KSYM const parameter = lutram_slice_parameter();
  check(dynamic_of(atom).set_slice_info_parameter_value(parameter, oterm.get_port_index(), info));
}
