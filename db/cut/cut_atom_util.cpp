/*
 * Finds atoms across netlist connections, from an input term back to its driver or from an output
 * term on to its fan-out, and reads port sizes and names from the WYS_INFO tables. The driver
 * lookups, apart from the table walk, funnel into get_atom_via_iterm_oterm, which rejects
 * unconnected and constant inputs. A search without a match yields nullptr, whereas a size asked
 * for a missing port, or a second match where one is allowed, raises KINTERNAL_ERROR.
 */
#include "cut_atom_util_sys.h"

#include <initializer_list>
#include <string>
#include <unordered_set>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_atom_util_symbols.h"
#include "cut_io_property_symbols.h"
#include "cut_lcell_util_sys.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"
#include "wys/wys_info.h"

namespace {
// Objects at this scope are initialised from top to bottom, so the memory initializer precedes the
// snaw set-up, and both precede the symbol objects below.
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
CUT_ATOM_UTIL_SYMBOLS const& l_register_symbols = cut_atom_util_symbols();
CUT_IO_PROPERTY_SYMBOLS const l_io_property_symbols;

// The one physical implementation (DEV_PHYS_IMPL_ENUM) the primitive tables hold.
constexpr int k_phys_impl = 1;

bool raw(CDB_TRAVERSE mode) { return mode == CDB_TRAVERSE::RAW; }

// Connected, and not tied to a constant without a driver.
bool is_usable(CDB_ATOM_ITERM const* iterm, CDB_TRAVERSE mode) {
  return iterm && iterm->is_connected(raw(mode)) && !iterm->is_vcc_or_gnd();
}

bool matches_output_type(CDB_ATOM_OTERM const* oterm, DB_OUTPUT_PORT_TYPE otype) {
  // The enumeration's bound is the wildcard for any output type; testing it first keeps is_used_as
  // from being asked about a value that is no port.
  return otype == dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>() || oterm->is_used_as(otype);
}

bool passes(CUT_ATOM_UTIL::ATOM_FILTER filter, CDB_ATOM_NODE* atom) { return !filter || filter(atom); }

bool is_of_element(CDB_ATOM_NODE const* atom, DEV_ELEMENT_ENUM element) {
  return atom->get_device_element().number == element;
}

// The wire or inverter cell's passed input.
CDB_ATOM_ITERM* lut_passed_iterm(CDB_ATOM_NODE const* atom) {
  // A null result doubles as the answer that the atom is neither a wire nor an inverter cell;
  // get_atom_via_atom_iterm_oterm tests it that way.
  CDB_ATOM_ITERM* iterm = CUT_LCELL_UTIL::get_wire_lut_iterm(atom);
  return iterm ? iterm : CUT_LCELL_UTIL::get_inverter_lut_iterm(atom);
}

// Visits the fan-out atoms that take the output term in the mode on a connected input
// used as the type and pass the filter, while the visitor answers true.
template <class VISIT>
void for_each_qualifying_fanout(CDB_ATOM_OTERM const* oterm, DB_INPUT_PORT_TYPE itype,
                                CUT_ATOM_UTIL::ATOM_FILTER filter, CDB_TRAVERSE mode, VISIT visit) {
  // Visits go by input term, not by atom, so an atom that takes the signal on two matching inputs
  // is visited twice and counts as two.
  for (CDB_ATOM_ITERM const* fanout : oterm->fanout(mode)) {
    if (!fanout->is_connected(raw(mode)) || !fanout->is_used_as(itype)) continue;
    if (!passes(filter, fanout->get_atom())) continue;
    if (!visit(fanout->get_atom())) return;
  }
}

CDB_ATOM_OTERM* first_oterm_with_fanout(CDB_ATOM_NODE const* atom, std::initializer_list<DB_OUTPUT_PORT_TYPE> ports) {
  for (DB_OUTPUT_PORT_TYPE port : ports) {
    CDB_ATOM_OTERM* oterm = atom->get_output_term_by_type(port, 0);
    if (oterm && oterm->has_fanout(CDB_TRAVERSE::FLATTEN)) return oterm;
  }
  return nullptr;
}

int current_family() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  return device ? device->get_basic_info()->get_family_enum() : 0;
}

// The row describes the port; the enumeration's bound, which the tables answer for a
// missing port, is no port.
template <class PORT>
bool is_port_of(CDB_WYSIWYG_PORT_MAP const& value, PORT port) {
  return value.port_type_index == port && port < dsym_get_max_enum<PORT>();
}

template <class PORT>
[[noreturn]] void missing_port(CDB_WYSIWYG_TYPE type, PORT port, char const* port_enum) {
  std::string const max_text = std::string("dsym_get_max_enum<") + port_enum + ">()";
  std::string const port_name = port < dsym_get_max_enum<PORT>() ? dsym_enum_to_string(port) : max_text;
  KINTERNAL_ERROR(std::string("Illegal input to get_port_size() -> WYSIWYG \"") +
                  WYS_INFO::get_wysiwyg_string_name(type, current_family()) + "\" does not have " + port_enum +
                  "=\"" + port_name + "\"");
  __builtin_unreachable();
}
}  // namespace

CUT_ATOM_UTIL_SYMBOLS const& cut_atom_util_symbols() {
  // A function-local static is built on the first call, so an initializer in another source file
  // can ask for the symbols before this file's own globals exist.
  static CUT_ATOM_UTIL_SYMBOLS const symbols = [] {
    KSYM const type_space = ksym_namespace(ATOM_REGISTER_TYPE_NAMESPACE);
    KSYM const mode_space = ksym_namespace(ATOM_REGISTER_MODE_NAMESPACE);
    return CUT_ATOM_UTIL_SYMBOLS{KSYM::use(type_space, "FF"),         KSYM::use(mode_space, "LAB"),
                                 KSYM::use(mode_space, "MLAB"),       KSYM::use(mode_space, "LUT_FF"),
                                 KSYM::use(mode_space, "HLE"),        KSYM::use(mode_space, "VLRG")};
  }();
  return symbols;
}

CDB_ATOM_NODE* CUT_ATOM_UTIL::get_atom_via_iterm_oterm(CDB_ATOM_ITERM const* iterm, DB_OUTPUT_PORT_TYPE otype,
                                                       CDB_TRAVERSE mode) {
  if (!is_usable(iterm, mode)) return nullptr;
  CDB_ATOM_OTERM const* driver = iterm->get_source(mode);
  if (!cdb_is_connected(driver, mode) || !matches_output_type(driver, otype)) return nullptr;
  return driver->get_atom();
}

CDB_ATOM_NODE* CUT_ATOM_UTIL::get_atom_via_iterm(CDB_ATOM_ITERM const* iterm, CDB_TRAVERSE mode) {
  return get_atom_via_iterm_oterm(iterm, dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>(), mode);
}

CDB_ATOM_NODE* CUT_ATOM_UTIL::get_atom_via_atom_iterm_oterm(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE itype,
                                                            DB_OUTPUT_PORT_TYPE otype, unsigned short index,
                                                            bool through_luts, ATOM_FILTER filter,
                                                            CDB_TRAVERSE mode) {
  if (!atom || !atom->implements(itype)) return nullptr;
  CDB_ATOM_NODE* driver = get_atom_via_iterm_oterm(atom->get_input_term_by_type(itype, index), otype, mode);
  // At most one cell is passed, in FLATTEN mode whatever mode the caller gave. With a register
  // behind a wire LUT behind an inverter LUT, the result is the wire LUT, not the register. otype
  // is matched against the first driver's output, the filter against the atom finally chosen.
  if (driver && through_luts && lut_passed_iterm(driver)) {
    CDB_ATOM_NODE* behind = get_atom_driving_wirelut_or_inverter_lut(driver, CDB_TRAVERSE::FLATTEN);
    // A cell whose passed input has no usable driver, for instance one tied to a constant, stays
    // the result itself.
    if (behind) driver = behind;
  }
  return driver && passes(filter, driver) ? driver : nullptr;
}

CDB_ATOM_NODE* CUT_ATOM_UTIL::get_atom_via_atom_iterm(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE itype,
                                                      unsigned short index, bool through_luts, ATOM_FILTER filter,
                                                      CDB_TRAVERSE mode) {
  return get_atom_via_atom_iterm_oterm(atom, itype, dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>(), index,
                                       through_luts, filter, mode);
}

CDB_ATOM_NODE* CUT_ATOM_UTIL::get_atom_via_atom_iterm_skip_delay_chains(CDB_ATOM_NODE const* atom,
                                                                        DB_INPUT_PORT_TYPE itype,
                                                                        unsigned short index, bool through_luts,
                                                                        ATOM_FILTER filter, CDB_TRAVERSE mode) {
  CDB_ATOM_NODE* found = get_atom_via_atom_iterm(atom, itype, index, through_luts, filter, mode);
  std::unordered_set<CDB_ATOM_NODE const*> visited;
  // The filter also judges the delay chains on the way, so one that rejects them ends the search
  // with nullptr at the first. through_luts holds for the first step alone; from a delay chain the
  // walk follows DB_DATA_IN index 0 and does not step through LUTs.
  while (found && found->is_delay_chain()) {
    if (!visited.insert(found).second) return nullptr;  // a ring of delay chains
    found = get_atom_via_atom_iterm(found, DB_DATA_IN, 0, false, filter, mode);
  }
  return found;
}

CDB_ATOM_NODE* CUT_ATOM_UTIL::get_atom_driving_wirelut_or_inverter_lut(CDB_ATOM_NODE const* atom,
                                                                       CDB_TRAVERSE mode) {
  return get_atom_via_iterm(lut_passed_iterm(atom), mode);
}

CDB_ATOM_NODE* CUT_ATOM_UTIL::get_atom_via_driver_atom_oterm(CDB_ATOM_NODE const* atom, DEV_ELEMENT_ENUM element,
                                                             DB_OUTPUT_PORT_TYPE otype, CDB_TRAVERSE mode) {
  if (!atom) KINTERNAL_ERROR("atom");
  // Scans the inputs in table order, then by index, and returns the first driver that fits both
  // element and output type; a row of size 4 is tried at indexes 0 to 3 before the next row. otype
  // is compared with the port type itself, so the enumeration's bound is no wildcard here.
  CDB_WYSIWYG_PORT_MAP const* map = WYS_INFO::get_port_map(atom->get_wysiwyg_type(), k_phys_impl);
  unsigned const inputs = WYS_INFO::get_maximum_input(atom->get_wysiwyg_type(), k_phys_impl);
  for (unsigned row = 0; map && row < inputs; ++row) {
    auto const port = static_cast<DB_INPUT_PORT_TYPE>(map[row].port_type_index);
    if (!atom->implements(port)) continue;
    for (int index = 0; index < map[row].size; ++index) {
      CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(port, static_cast<unsigned short>(index));
      if (!is_usable(iterm, mode)) continue;
      CDB_ATOM_OTERM const* driver = iterm->get_source(mode);
      if (!driver) continue;
      CDB_ATOM_NODE* driving = driver->get_atom();
      if (!driving) KINTERNAL_ERROR("matched_atom != NULL");
      if (driver->get_port_type() == otype && is_of_element(driving, element)) return driving;
    }
  }
  return nullptr;
}

CDB_ATOM_NODE* CUT_ATOM_UTIL::get_atom_via_driver_atom_iterm(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE otype,
                                                             DEV_ELEMENT_ENUM element, DB_INPUT_PORT_TYPE itype,
                                                             CDB_TRAVERSE mode) {
  if (!atom) KINTERNAL_ERROR("atom");
  if (!atom->implements(otype)) return nullptr;
  CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(otype, 0);
  if (!cdb_is_connected(oterm, mode)) return nullptr;
  // Returns the first fitting sink in fan-out order and looks no further, so several matches raise
  // no error here, unlike in get_atom_via_oterm_iterm.
  for (CDB_ATOM_ITERM* fanout = oterm->get_first_fanout(mode); fanout; fanout = fanout->get_next_fanout(mode)) {
    CDB_ATOM_NODE* sink = fanout->get_atom();
    if (!sink) KINTERNAL_ERROR("dst_atom != NULL");
    if (is_usable(fanout, mode) && is_of_element(sink, element) && fanout->get_port_type() == itype) return sink;
  }
  return nullptr;
}

CDB_ATOM_NODE* CUT_ATOM_UTIL::get_atom_via_oterm_iterm(CDB_ATOM_OTERM const* oterm, DB_INPUT_PORT_TYPE itype,
                                                       ATOM_FILTER filter, CDB_TRAVERSE mode) {
  if (!cdb_is_connected(oterm, mode)) return nullptr;
  CDB_ATOM_NODE* matched_atom = nullptr;
  // The walk goes on after the first match, so a second one raises the internal error and callers
  // get the sole match or nullptr. check_legal_oterm, called beforehand with the same arguments
  // and a filter, tells whether that would happen.
  for_each_qualifying_fanout(oterm, itype, filter, mode, [&](CDB_ATOM_NODE* atom) {
    if (matched_atom) KINTERNAL_ERROR("matched_atom == 0");
    matched_atom = atom;
    return true;
  });
  return matched_atom;
}

bool CUT_ATOM_UTIL::check_legal_oterm(CDB_ATOM_OTERM const* oterm, DB_INPUT_PORT_TYPE itype, ATOM_FILTER filter,
                                      CDB_TRAVERSE mode) {
  // Without a filter the output counts as legal before its fan-out is looked at, so true then says
  // nothing about the number of matches.
  if (!filter || !cdb_is_connected(oterm, mode)) return true;
  unsigned counted = 0;
  // The visitor stops the walk at the second match: with three matching inputs counted goes 1, 2
  // and the result is false; with none or one it is true.
  for_each_qualifying_fanout(oterm, itype, filter, mode, [&](CDB_ATOM_NODE*) { return ++counted < 2; });
  return counted < 2;
}

CDB_ATOM_ITERM* CUT_ATOM_UTIL::get_input_term_by_type(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE itype) {
  if (!atom || !atom->implements(itype)) return nullptr;
  CDB_ATOM_ITERM* iterm = atom->get_input_term_by_type(itype, 0);
  // An input tied to a constant gives nullptr just as an unconnected one does. Connection is
  // judged in LOCAL mode here, but in FLATTEN mode by get_output_term_by_type.
  return is_usable(iterm, CDB_TRAVERSE::LOCAL) ? iterm : nullptr;
}

CDB_ATOM_OTERM* CUT_ATOM_UTIL::get_output_term_by_type(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE otype) {
  if (!atom || !atom->implements(otype)) return nullptr;
  CDB_ATOM_OTERM* oterm = atom->get_output_term_by_type(otype, 0);
  return cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN) ? oterm : nullptr;
}

void CUT_ATOM_UTIL::get_rx_pld_pcs_if_atom_oterms_with_fanout(CDB_ATOM_NODE const* atom,
                                                              std::vector<CDB_ATOM_OTERM*>* oterms) {
  // Appends at most one term, from the first of the three ports with fan-out, and keeps what the
  // vector already holds. The atom is dereferenced without a test, so it must not be null.
  if (CDB_ATOM_OTERM* found = first_oterm_with_fanout(atom, {DB_OPORT_17038, DB_OPORT_17039, DB_OPORT_17040}))
    oterms->push_back(found);
}

void CUT_ATOM_UTIL::get_tx_pld_pcs_if_atom_oterms_with_fanout(CDB_ATOM_NODE const* atom,
                                                              std::vector<CDB_ATOM_OTERM*>* oterms) {
  if (CDB_ATOM_OTERM* found = first_oterm_with_fanout(atom, {DB_OPORT_17107, DB_OPORT_17108, DB_OPORT_17109}))
    oterms->push_back(found);
}

CDB_ATOM_NODE* CUT_ATOM_UTIL::get_cdrpll_atom_driven_by_refclk_mux(CDB_ATOM_NODE const* atom) {
  // The atom must not be null. A nullptr result stands both for a missing output term and for a
  // fan-out without an atom of the wanted type; among several such atoms the first in fan-out
  // order wins.
  CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(DB_OPORT_16765, 0);
  if (!oterm) return nullptr;
  for (CDB_ATOM_ITERM const* fanout : oterm->fanout(CDB_TRAVERSE::FLATTEN)) {
    if (fanout->get_atom()->get_atom_type() == CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM) return fanout->get_atom();
  }
  return nullptr;
}

unsigned CUT_ATOM_UTIL::get_port_size(CDB_WYSIWYG_TYPE type, DB_INPUT_PORT_TYPE port) {
  CDB_WYSIWYG_PORT_MAP const value = WYS_INFO::get_input_port_map_value(type, port, k_phys_impl);
  // A port the type lacks is an internal error rather than size 0, so this method cannot serve to
  // probe whether a port exists.
  if (!is_port_of(value, port)) missing_port(type, port, "DB_INPUT_PORT_TYPE");
  return static_cast<unsigned>(value.size);
}

unsigned CUT_ATOM_UTIL::get_port_size(CDB_WYSIWYG_TYPE type, DB_OUTPUT_PORT_TYPE port) {
  CDB_WYSIWYG_PORT_MAP const value = WYS_INFO::get_output_port_map_value(type, port, k_phys_impl);
  if (!is_port_of(value, port)) missing_port(type, port, "DB_OUTPUT_PORT_TYPE");
  return static_cast<unsigned>(value.size);
}

std::string CUT_ATOM_UTIL::get_port_name(CDB_WYSIWYG_TYPE type, DB_INPUT_PORT_TYPE port, unsigned index) {
  // The row is passed on without the is_port_of test that get_port_size makes, so the port must
  // belong to the type.
  return get_port_name(type, WYS_INFO::get_input_port_map_value(type, port, k_phys_impl), index, false);
}

std::string CUT_ATOM_UTIL::get_port_name(CDB_WYSIWYG_TYPE type, DB_OUTPUT_PORT_TYPE port, unsigned index) {
  return get_port_name(type, WYS_INFO::get_output_port_map_value(type, port, k_phys_impl), index, false);
}

std::string CUT_ATOM_UTIL::get_base_port_name(CDB_WYSIWYG_TYPE type, DB_INPUT_PORT_TYPE port) {
  return get_port_name(type, WYS_INFO::get_input_port_map_value(type, port, k_phys_impl), 0, true);
}

std::string CUT_ATOM_UTIL::get_base_port_name(CDB_WYSIWYG_TYPE type, DB_OUTPUT_PORT_TYPE port) {
  return get_port_name(type, WYS_INFO::get_output_port_map_value(type, port, k_phys_impl), 0, true);
}

std::string CUT_ATOM_UTIL::get_port_name(CDB_WYSIWYG_TYPE, CDB_WYSIWYG_PORT_MAP const& port, unsigned index,
                                         bool base_name) {
  std::string name = port.port_name;
  // A port of size 1 is no bus and carries no index, so index 0 is the one accepted. For a port
  // named d, size 1 gives d, while size 8 with index 3 gives d[3], or plain d when base_name is
  // set.
  if (port.size < 2) {
    if (index != 0) KINTERNAL_ERROR("cant get port-name for non-zero index port that's not a bus");
    return name;
  }
  if (base_name) return name;
  return name + "[" + std::to_string(index) + "]";
}
