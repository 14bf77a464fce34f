#include "cut_mac_preadder_util.h"

#include <cstdarg>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_sgate.h"
#include "cga/cga_interface.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_msg_util.h"
#include "msg/msg_internal_error.h"
#include "wys/dbs_translator.h"

namespace {

// Exactly one node: the gate's parameters when it is a gate, null for an atom.
CDB_SGATE_WYSIWYG_GENERIC const* checked_node(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) {
  if ((atom == nullptr) == (sgate == nullptr))
    KINTERNAL_ERROR("(atom_mac == 0 && sgate_mac != 0) || (atom_mac != 0 && sgate_mac == 0)");
  if (!sgate) return nullptr;
  if (!sgate->is_wysiwyg()) KINTERNAL_ERROR("sgate_mac->is_wysiwyg()");
  return sgate->as_wysiwyg();
}

// An atom alone; a gate is not served.
void atom_only(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) {
  checked_node(atom, sgate);
  if (sgate) KINTERNAL_ERROR("Unhandled");
}

CUT_MAC_PREADDER_PARAM_ELEMENT const& checked_row(std::vector<CUT_MAC_PREADDER_PARAM_ELEMENT> const& table,
                                                  unsigned mul_elem, char const* condition) {
  if (mul_elem >= table.size()) KINTERNAL_ERROR(condition);
  return table[mul_elem];
}

char const* source_name(CDB_MAC_OP_SRC_ENUM source) {
  char const* name = ktl_get_translator<CDB_MAC_OP_SRC_ENUM>().get_debug_string(source);
  return name ? name : "";
}

}  // namespace

CUT_MAC_PREADDER_UTIL::CUT_MAC_PREADDER_UTIL(CUT_MAC_UTIL_CLASS_GEN const& gen)
    : m_basic_util(gen.get_basic_util_obj()), m_debug_dump(gen.is_debug_dump()) {
  if (!m_basic_util) KINTERNAL_ERROR("m_basic_util != 0");
  m_param_mod = m_basic_util->get_param_mod();
}

CUT_MAC_PREADDER_UTIL::~CUT_MAC_PREADDER_UTIL() = default;

void CUT_MAC_PREADDER_UTIL::fill_ab_rows() {
  m_atom_param_tbl.clear();
  m_sgate_param_tbl.clear();
#define CUT_MAC_PREADDER_ROW(ay, ax, asy, asx, asub, gy, gx, gsy, gsx, gsub) \
  m_atom_param_tbl.push_back({ay, ax, asy, asx, asub});                      \
  m_sgate_param_tbl.push_back({gy, gx, gsy, gsx, gsub});
#include "cut_mac_preadder_rows.def"
}

CUT_MAC_PREADDER_PARAM_ELEMENT const& CUT_MAC_PREADDER_UTIL::atom_row(unsigned mul_elem) const {
  return checked_row(m_atom_param_tbl, mul_elem, "mul_elem < m_atom_param_tbl.size()");
}

CUT_MAC_PREADDER_PARAM_ELEMENT const& CUT_MAC_PREADDER_UTIL::sgate_row(unsigned mul_elem) const {
  return checked_row(m_sgate_param_tbl, mul_elem, "mul_elem < m_sgate_param_tbl.size()");
}

void CUT_MAC_PREADDER_UTIL::require_atom(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) {
  atom_only(atom, sgate);
}

void CUT_MAC_PREADDER_UTIL::check_atom_multiplier(CDB_ATOM_NODE const* atom, unsigned mul_elem) const {
  if (atom->get_basic_type() != CDB_ATOM_MAC_ENUM) KINTERNAL_ERROR("atom_mac->is_mac()");
  if (mul_elem >= m_basic_util->get_num_of_mult_elements(atom, nullptr))
    KINTERNAL_ERROR("mul_elem < m_basic_util->get_num_of_mult_elements(atom_mac, 0)");
  atom_row(mul_elem);
}

int CUT_MAC_PREADDER_UTIL::read_field(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate, unsigned mul_elem,
                                      std::uint32_t CUT_MAC_PREADDER_PARAM_ELEMENT::*field, bool is_bool) const {
  if (CDB_SGATE_WYSIWYG_GENERIC const* gate = checked_node(atom, sgate))
    return gate->get_param_int(static_cast<WYS_PARAM_TYPE>(sgate_row(mul_elem).*field));
  std::uint32_t const id = atom_row(mul_elem).*field;
  if (is_bool) return cut_cga_get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(id), true) ? 1 : 0;
  int value = 0;
  if (!cut_get_cga()->get_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(id), &value)) return 0;
  return value;
}

bool CUT_MAC_PREADDER_UTIL::is_preadder_used(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                             unsigned mul_elem) const {
  return read_field(atom, sgate, mul_elem, &CUT_MAC_PREADDER_PARAM_ELEMENT::operand_source_y, false) ==
         CDB_MAC_OP_SRC_PREADDER;
}

bool CUT_MAC_PREADDER_UTIL::is_coefficient_used(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                unsigned mul_elem) const {
  return read_field(atom, sgate, mul_elem, &CUT_MAC_PREADDER_PARAM_ELEMENT::operand_source_x, false) ==
         CDB_MAC_OP_SRC_COEF;
}

bool CUT_MAC_PREADDER_UTIL::is_preadder_subtract(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                 unsigned mul_elem) const {
  return read_field(atom, sgate, mul_elem, &CUT_MAC_PREADDER_PARAM_ELEMENT::preadder_subtract, true) != 0;
}

void CUT_MAC_PREADDER_UTIL::get_operand_sources(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                unsigned mul_elem, CDB_MAC_OP_SRC_ENUM* x, CDB_MAC_OP_SRC_ENUM* y) {
  checked_node(atom, sgate);
  m_basic_util->dump_debug_file("\n\n--- get_operand_sources() ---");
  atom_only(atom, sgate);
  check_atom_multiplier(atom, mul_elem);
  CGA_INTERFACE const* store = cut_get_cga();
  if (!store) KINTERNAL_ERROR("cga != 0");
  m_basic_util->dump_debug_file("ATOM: %s ", DBS_TRANSLATOR::get_debug_string_name(atom->get_atom_type()));
  CUT_MAC_PREADDER_PARAM_ELEMENT const& row = atom_row(mul_elem);
  auto const read = [&](std::uint32_t id, CDB_MAC_OP_SRC_ENUM* out) {
    int value = 0;
    if (!store->get_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(id), &value)) KINTERNAL_ERROR("result");
    *out = static_cast<CDB_MAC_OP_SRC_ENUM>(value);
  };
  read(row.operand_source_x, x);
  read(row.operand_source_y, y);
  m_basic_util->dump_debug_file(
      "Mult element-> %u| %s-> %s| %s-> %s ", mul_elem,
      cga_get_param_name(CGA_KIND_ENUM, static_cast<int>(row.operand_source_y)), source_name(*y),
      cga_get_param_name(CGA_KIND_ENUM, static_cast<int>(row.operand_source_x)), source_name(*x));
}

void CUT_MAC_PREADDER_UTIL::set_operand_sources(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, unsigned mul_elem,
                                                CDB_MAC_OP_SRC_ENUM x, CDB_MAC_OP_SRC_ENUM y) {
  atom_only(atom, sgate);
  check_atom_multiplier(atom, mul_elem);
  CUT_MAC_PREADDER_PARAM_ELEMENT const& row = atom_row(mul_elem);
  std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> const param_mod = m_param_mod;
  if (!param_mod->set_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(row.operand_source_x), x))
    KINTERNAL_ERROR("result");
  if (!param_mod->set_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(row.operand_source_y), y))
    KINTERNAL_ERROR("result");
}

void CUT_MAC_PREADDER_UTIL::set_preadder_subtract(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate, unsigned mul_elem,
                                                  bool value) {
  atom_only(atom, sgate);
  std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE> const param_mod = m_param_mod;
  param_mod->set_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(atom_row(mul_elem).preadder_subtract), value);
}

bool CUT_MAC_PREADDER_UTIL::is_legal(CDB_ATOM_NODE*, CDB_SGATE_NODE* sgate) {
  if (sgate) KINTERNAL_ERROR("Unhandled");
  return true;
}

void CUT_MAC_PREADDER_UTIL::dump_debug_file(char const* format, ...) {
  va_list args;
  va_start(args, format);
  cut_mac_vdump_debug_file("mac_preadder_util.util_dump", m_debug_dump, &m_dump_started, format, args);
  va_end(args);
}
