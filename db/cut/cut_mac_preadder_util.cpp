/*
 * Reads and writes, for one multiplier of a DSP block, where its operands come from, whether they
 * are signed and whether its pre-adder subtracts. A fill method must run first: it builds two
 * tables indexed by multiplier number, whose rows give the parameter ids for the atom's store or
 * for the gate. Writes serve atoms only and go through the parameter writer obtained from the
 * basic utility. For signedness, the multiplier's state is read first, a target is chosen from it
 * and the port, and the write follows that target. The width helpers work from the same sources
 * and scan flags but touch no node.
 */
#include "cut_mac_preadder_util_sys.h"

#include <cstdarg>
#include <tuple>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_sgate.h"
#include "cga/cga_interface.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_msg_util.h"
#include "msg/msg_internal_error.h"
#include "wys/dbs_translator.h"

namespace {

// An atom alone; a gate is not served.
void atom_only(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) {
  cut_mac_checked_node(atom, sgate);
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

char const* bool_name(std::uint32_t id) { return cga_get_param_name(CGA_KIND_BOOL, static_cast<int>(id)); }

}  // namespace

CUT_MAC_PREADDER_UTIL::CUT_MAC_PREADDER_UTIL(CUT_MAC_UTIL_CLASS_GEN const& gen)
    : m_basic_util(gen.get_basic_util_obj()), m_debug_dump(gen.is_debug_dump()) {
  if (!m_basic_util) KINTERNAL_ERROR("m_basic_util != 0");
  m_param_mod = m_basic_util->get_param_mod();
}

CUT_MAC_PREADDER_UTIL::~CUT_MAC_PREADDER_UTIL() = default;

void CUT_MAC_PREADDER_UTIL::fill_ab_rows() {
  // Both tables are emptied first, so filling again replaces the rows instead of doubling them and
  // row n stays multiplier n.
  m_atom_param_tbl.clear();
  m_sgate_param_tbl.clear();
#define CUT_MAC_PREADDER_ROW(ay, ax, asy, asx, asub, gy, gx, gsy, gsx, gsub) \
  m_atom_param_tbl.push_back({ay, ax, asy, asx, asub});                      \
  m_sgate_param_tbl.push_back({gy, gx, gsy, gsx, gsub});
#include "cut_mac_preadder_rows.def"
}

void CUT_MAC_PREADDER_UTIL::fill_ke_rows() {
  // Goes first because it clears the tables; the rows added below continue after those of
  // multipliers a and b.
  fill_ab_rows();
// An entry whose gy is WYS_MAX_PARAM_TYPE gets an atom row but no gate row, so the gate table can
// be shorter. The indexes of both tables agree only while such entries come after those that have
// a gate row.
#define CUT_MAC_PREADDER_KE_ROW(ay, ax, asy, asx, asub, gy, gx, gsy, gsx, gsub) \
  m_atom_param_tbl.push_back({ay, ax, asy, asx, asub});                         \
  if (gy != WYS_MAX_PARAM_TYPE) m_sgate_param_tbl.push_back({gy, gx, gsy, gsx, gsub});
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
  // Called only for its range check: a multiplier the block has but the table lacks is an internal
  // error too.
  atom_row(mul_elem);
}

// The member pointer picks the column, so one routine serves the sources and the subtraction for
// both kinds of node. is_bool matters only for atoms; a gate's parameter is read as an integer
// either way.
int CUT_MAC_PREADDER_UTIL::read_field(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate, unsigned mul_elem,
                                      std::uint32_t CUT_MAC_PREADDER_PARAM_ELEMENT::*field, bool is_bool) const {
  if (CDB_SGATE_WYSIWYG_GENERIC const* gate = cut_mac_checked_node(atom, sgate))
    return gate->get_param_int(static_cast<WYS_PARAM_TYPE>(sgate_row(mul_elem).*field));
  std::uint32_t const id = atom_row(mul_elem).*field;
  if (is_bool) return cut_cga_get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(id), true) ? 1 : 0;
  int value = 0;
  // A missing enumeration reads as 0 here, whereas get_operand_sources treats the same case as an
  // internal error.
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
  cut_mac_checked_node(atom, sgate);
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
  // The local copy shares ownership, so the writer lives until both writes are done.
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

// Common opening of a signedness read: it heads the dump, rejects gates and checks that the store
// exists before anything is read from it.
void CUT_MAC_PREADDER_UTIL::open_signedness_query(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) {
  dump_debug_file("\n\n--- is_signed_input_port() ---");
  require_atom(atom, sgate);
  dump_debug_file("\nATOM: %s ", DBS_TRANSLATOR::get_debug_string_name(atom->get_atom_type()));
  if (!cut_get_cga()) KINTERNAL_ERROR("cga != 0");
}

void CUT_MAC_PREADDER_UTIL::open_signedness_setter(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                   DB_INPUT_PORT_TYPE port, bool is_signed) {
  dump_debug_file("\n\n--- set_signed_input_port() ---");
  require_atom(atom, sgate);
  dump_debug_file("\nATOM: %s ", DBS_TRANSLATOR::get_debug_string_name(atom->get_atom_type()));
  dump_debug_file("\nSet via port %s with %d", DBS_TRANSLATOR::get_debug_string_name(port), is_signed ? 1 : 0);
  if (!cut_get_cga()) KINTERNAL_ERROR("cga != 0");
}

// Softer than check_atom_multiplier: a number past the block's count gives false and a dump line
// instead of an internal error. In a block of two, 1 answers true and 2 answers false.
bool CUT_MAC_PREADDER_UTIL::has_multiplier(CDB_ATOM_NODE const* atom, unsigned mul_elem) {
  if (mul_elem < m_basic_util->get_num_of_mult_elements(atom, nullptr)) return true;
  dump_debug_file("\nQuery for invalid mult elements. Always return false");
  return false;
}

// The pair is ordered y, then x, and read_multiplier_state unpacks it in that order; swapping them
// here would exchange the operands' signedness without a type error.
std::pair<bool, bool> CUT_MAC_PREADDER_UTIL::read_signed_flags(CDB_ATOM_NODE const* atom, unsigned mul_elem,
                                                              char const* prefix) {
  CUT_MAC_PREADDER_PARAM_ELEMENT const& row = atom_row(mul_elem);
  bool const signed_y = cut_cga_get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(row.signed_y), true);
  bool const signed_x = cut_cga_get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(row.signed_x), true);
  dump_debug_file("%sMult element-> %u| %s-> %d| %s-> %d ", prefix, mul_elem, bool_name(row.signed_y), signed_y,
                  bool_name(row.signed_x), signed_x);
  return {signed_y, signed_x};
}

// Collects what the port rules depend on. The sources and signedness belong to mul_elem, while the
// two scan flags belong to the whole atom and are read whichever multiplier is asked for. A
// missing scan flag is an internal error.
CUT_MAC_PREADDER_UTIL::MULTIPLIER_STATE CUT_MAC_PREADDER_UTIL::read_multiplier_state(CDB_ATOM_NODE const* atom,
                                                                                    unsigned mul_elem,
                                                                                    char const* flags_prefix) {
  MULTIPLIER_STATE state;
  get_operand_sources(atom, nullptr, mul_elem, &state.x, &state.y);
  state.ay_use_scan_in = read_required_bool(atom, CGA_BOOL_AY_USE_SCAN_IN, "result");
  state.by_use_scan_in = read_required_bool(atom, CGA_BOOL_BY_USE_SCAN_IN, "result");
  dump_debug_file("\n%s-> %d| %s-> %d ", bool_name(CGA_BOOL_AY_USE_SCAN_IN), state.ay_use_scan_in,
                  bool_name(CGA_BOOL_BY_USE_SCAN_IN), state.by_use_scan_in);
  std::tie(state.signed_y, state.signed_x) = read_signed_flags(atom, mul_elem, flags_prefix);
  return state;
}

// Multiplier a's y operand takes the scan chain's signedness while it uses the chain.
CUT_MAC_PREADDER_UTIL::SIGNED_TARGET CUT_MAC_PREADDER_UTIL::ab_y_target(DB_INPUT_PORT_TYPE port,
                                                                       MULTIPLIER_STATE const& state) {
  // AY and SCANIN exclude each other: only the one now feeding multiplier a's y operand has a
  // target. That target is SCAN_CHAIN even for AY, because multiplier b may take its y operand
  // from the chain and then gets the same signedness. With ay_use_scan_in false, AY gives
  // SCAN_CHAIN and SCANIN gives NONE.
  switch (port) {
    case DB_IPORT_AY:
      return state.ay_use_scan_in ? SIGNED_TARGET::NONE : SIGNED_TARGET::SCAN_CHAIN;
    case DB_IPORT_SCANIN:
      return state.ay_use_scan_in ? SIGNED_TARGET::SCAN_CHAIN : SIGNED_TARGET::NONE;
    case DB_IPORT_BY:
      return state.by_use_scan_in ? SIGNED_TARGET::NONE : SIGNED_TARGET::Y;
    default:  // AZ, BZ
      // Catches every other port too, so x ports must be handled before this call; AX would be
      // answered as if it were AZ.
      return state.y == CDB_MAC_OP_SRC_PREADDER ? SIGNED_TARGET::Y : SIGNED_TARGET::NONE;
  }
}

void CUT_MAC_PREADDER_UTIL::write_signedness(CDB_ATOM_NODE* atom, unsigned mul_elem, MULTIPLIER_STATE const& state,
                                             SIGNED_TARGET target, bool is_signed) {
  auto const write = [&](std::uint32_t id) {
    m_param_mod->set_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(id), is_signed);
  };
  switch (target) {
    case SIGNED_TARGET::NONE:
      dump_debug_file("No parameter is set");
      return;
    case SIGNED_TARGET::X:
      write(atom_row(mul_elem).signed_x);
      break;
    case SIGNED_TARGET::Y:
      write(atom_row(mul_elem).signed_y);
      break;
    case SIGNED_TARGET::SCAN_CHAIN:
      // Rows 0 and 1 are fixed here whatever mul_elem is. With by_use_scan_in true, a signed
      // request writes true to the signed_y of both multipliers; with it false only row 0 is
      // written.
      write(atom_row(0).signed_y);
      if (state.by_use_scan_in) write(atom_row(1).signed_y);
      break;
  }
  // Called for its dump line; the returned pair is dropped. It reads the store again, so the dump
  // shows mul_elem's flags as they are after the write, not as requested.
  read_signed_flags(atom, mul_elem, "\nAfter set:\n ");
}

void CUT_MAC_PREADDER_UTIL::log_signedness(DB_INPUT_PORT_TYPE port, bool is_signed) {
  dump_debug_file("\nPort %s is signed -> %d", DBS_TRANSLATOR::get_debug_string_name(port), is_signed);
}

unsigned CUT_MAC_PREADDER_UTIL::multiplier_of_port(DB_INPUT_PORT_TYPE port, unsigned multipliers) {
  switch (port) {
    case DB_IPORT_AX:
    case DB_IPORT_AY:
    case DB_IPORT_SCANIN:
    case DB_IPORT_AZ:
      return 0;
    case DB_IPORT_BX:
    case DB_IPORT_BY:
    case DB_IPORT_BZ:
      return 1;
    default:
      break;
  }
  // Ports c to f are accepted only for a block of exactly six multipliers: EY gives 4 there, but
  // with a count of two it ends in the internal error below.
  if (multipliers == 6) {
    switch (port) {
      case DB_IPORT_CX:
      case DB_IPORT_CY:
        return 2;
      case DB_IPORT_DX:
      case DB_IPORT_DY:
        return 3;
      case DB_IPORT_EX:
      case DB_IPORT_EY:
        return 4;
      case DB_IPORT_FX:
      case DB_IPORT_FY:
        return 5;
      default:
        break;
    }
  }
  KINTERNAL_ERROR("Port which is not valid for the signed query");
  return 0;
}

bool CUT_MAC_PREADDER_UTIL::read_required_bool(CDB_ATOM_NODE const* atom, std::uint32_t id, char const* refused) {
  bool value = false;
  // No default stands in for a missing bool; refused is the text of the error.
  if (!cut_get_cga()->get_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(id), &value)) KINTERNAL_ERROR(refused);
  return value;
}

bool CUT_MAC_PREADDER_UTIL::is_preadder_coefficient_mode(CDB_ATOM_NODE const* atom,
                                                         CDB_SGATE_NODE const* sgate) const {
  // Modes not listed answer false, so a new mode that has both the pre-adder and the coefficients
  // must be added here.
  switch (m_basic_util->get_basic_mode(atom, sgate)) {
    case CDB_MAC_MODE_M18X18_FULL:
    case CDB_MAC_MODE_M18X18_SYSTOLIC:
    case CDB_MAC_MODE_M18X18_SUMOF2:
    case CDB_MAC_MODE_M27X27:
      return true;
    default:
      return false;
  }
}

// 27 bits wide on the input, 26 through the pre-adder.
unsigned CUT_MAC_PREADDER_UTIL::m27x27_natural_width(DB_INPUT_PORT_TYPE port, CDB_MAC_OP_SRC_ENUM x,
                                                     CDB_MAC_OP_SRC_ENUM y, bool ay_use_scan_in) {
  // Every source but the plain input gets 26, not just the pre-adder. With y from the pre-adder
  // and no scan-in, AY and AZ are 26 each and SCANIN is 0; with y from the input, AY is 27 and AZ
  // is 0.
  unsigned const y_width = y == CDB_MAC_OP_SRC_INPUT ? 27 : 26;
  switch (port) {
    case DB_IPORT_AX:
      return x == CDB_MAC_OP_SRC_INPUT ? 27 : 0;
    case DB_IPORT_AY:
      return ay_use_scan_in ? 0 : y_width;
    case DB_IPORT_SCANIN:
      return ay_use_scan_in ? y_width : 0;
    case DB_IPORT_AZ:
      return y == CDB_MAC_OP_SRC_PREADDER ? 26 : 0;
    default:
      return 0;
  }
}

unsigned CUT_MAC_PREADDER_UTIL::m18x18_natural_width(DB_INPUT_PORT_TYPE port, CDB_MAC_OP_SRC_ENUM x,
                                                     CDB_MAC_OP_SRC_ENUM y, bool ay_use_scan_in,
                                                     bool by_use_scan_in) {
  // x and y must be the sources of the multiplier the port belongs to, since the a and b ports
  // share cases; for SCANIN that is multiplier a. With y from the input and both scan flags true,
  // AY and BY are 0 and SCANIN is 19.
  unsigned const y_width = y == CDB_MAC_OP_SRC_INPUT ? 19 : 18;
  switch (port) {
    case DB_IPORT_AX:
    case DB_IPORT_BX:
      return x == CDB_MAC_OP_SRC_INPUT ? 18 : 0;
    case DB_IPORT_AY:
      return ay_use_scan_in ? 0 : y_width;
    case DB_IPORT_BY:
      return by_use_scan_in ? 0 : y_width;
    case DB_IPORT_SCANIN:
      return ay_use_scan_in ? y_width : 0;
    case DB_IPORT_AZ:
    case DB_IPORT_BZ:
      return y == CDB_MAC_OP_SRC_PREADDER ? 18 : 0;
    default:
      return 0;
  }
}
