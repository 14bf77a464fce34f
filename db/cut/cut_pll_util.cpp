/*
 * Gives PLL atoms typed access to settings held in the parameter store that cut_get_cga returns,
 * and answers questions about port widths, compensation mode, counters and features. Named
 * accessors bind a setting id to a typed getter or setter, which turns a refused read or write
 * into an internal error. Widths come from a value written in the store, or else from the WYS_INFO
 * port map; the mode is held in bits on the atom itself. Counter arithmetic works on a parameter
 * record passed in by the caller, so it needs no atom. Enumerated settings and most parameter
 * records have no storage here: their setters drop the value and their getters give fixed answers.
 */
#include "cut_pll_util_sys.h"

#include <iterator>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_cga_util_sys.h"
#include "dsym/dsym.h"
#include "ksym/ksym.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"
#include "wys/wys_info.h"

// The answer of get_pll_type_user_name for a PLL that does not support several types. These names
// are static strings, so callers must not free them.
char const* const CUT_PLL_TYPE_USER_NAME_NONE = "";
char const* const CUT_PLL_TYPE_USER_NAME_PELLOR_FAST = "Left/Right";
char const* const CUT_PLL_TYPE_USER_NAME_PELLOR_ENHANCED = "Top/Bottom";
char const* const CUT_PLL_CLOCK_TYPE_SCLKOUT0_NAME = "sclkout0";
char const* const CUT_PLL_CLOCK_TYPE_SCLKOUT1_NAME = "sclkout1";
char const* const CUT_PLL_CLOCK_TYPE_ENABLE0_NAME = "enable0";
char const* const CUT_PLL_CLOCK_TYPE_ENABLE1_NAME = "enable1";

namespace {

// Objects at namespace scope in one file are dynamically initialized from top to bottom, so this
// stays above the call below it and the records after it.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma operator runs the call for its effect during static initialization; the stored 0
// carries no result.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The records handed out for PLLs that hold none; nothing writes them.
CDB_ATOM_PLL_INTERNAL_PARAMETERS const l_empty_internal_parameters;
// Both records live as long as the program and are shared by all PLLs, so a returned pointer needs
// no release and its address says nothing about which PLL was asked.
CDB_ATOM_PLL_EXTERNAL_PARAMETERS const l_empty_external_parameters;

// The physical implementation whose port map gives a PLL's port widths.
constexpr int PORT_MAP_IMPLEMENTATION = 1;

// Reads through the pointer at once, so a null atom must be ruled out by the caller.
void check_pll(CDB_ATOM_NODE const* pll) {
  if (!pll->is_pll()) KINTERNAL_ERROR("The atom being passed to this function must be a PLL");
}

// Connected to a source, not merely tied to a constant.
bool is_live(CDB_ATOM_ITERM const* term) { return term && term->is_connected(false) && !term->is_vcc_or_gnd(); }

// An absent terminal counts as not live, because is_live tests for null before it asks about the
// connection.
bool input_is_live(CDB_ATOM_NODE const* pll, DB_INPUT_PORT_TYPE port, unsigned short index) {
  return is_live(pll->get_input_term_by_type(port, index));
}

// A width written on the atom, else the port map's: a PLL type's width parameter reads
// 0 until written.
int store_or_port_map_width(CDB_ATOM_NODE const* pll, CGA_INT_DATA_ENUM id, int port_map_width) {
  // With a port map width of 4, an unwritten parameter gives 4 and a written 2 gives 2. A written
  // 0 is also returned as 0, so zero in the store is a real width and not a request for the
  // fallback.
  int width = 0;
  CGA_INTERFACE const* store = cut_get_cga();
  // is_written has to be asked first: a read of an unwritten width can succeed with 0, which would
  // hide the port map's width.
  if (store->is_written(pll, CGA_KIND_INT, id) && store->get_int_data(pll, id, &width)) return width;
  // The sign check covers the fallback alone; a written width has already been returned unchanged.
  if (port_map_width < 0) KINTERNAL_ERROR("retval >= 0");
  return port_map_width;
}

// The loop and input counters count their total as high + low, split evenly.
bool is_loop_or_input_counter(CDB_PLL_COUNTER_TYPE_ENUM counter) {
  return counter == CDB_PLL_COUNTER_TYPE_M || counter == CDB_PLL_COUNTER_TYPE_N;
}

// Hands its argument back so that a caller can check and use a counter in one expression. The
// valid range is half open: BEGIN is a counter, END is one past the last.
CDB_PLL_COUNTER_TYPE_ENUM checked_counter(CDB_PLL_COUNTER_TYPE_ENUM counter) {
  KASSERT(counter != CDB_PLL_COUNTER_TYPE_INVALID);
  KASSERT(counter >= CDB_PLL_COUNTER_TYPE_BEGIN);
  KASSERT(counter < CDB_PLL_COUNTER_TYPE_END);
  return counter;
}

// Bits of the PLL modes 1 to 4, in the order get_pll_mode tests them.
constexpr CDB_ATOM_BITS_ENUM MODE_BITS[] = {CDB_ATOM_BITS_21, CDB_ATOM_BITS_18, CDB_ATOM_BITS_45, CDB_ATOM_BITS_20};

// The table's length is deduced from the array, so adding an entry widens the accepted range by
// itself. In a table of five, index 4 is read while 5 and -1 both give -1. A table may also hold
// -1 as an entry, so the result does not tell a missing parameter from a bad index.
template <std::size_t N>
int lookup(int const (&table)[N], int index) {
  return index >= 0 && index < static_cast<int>(N) ? table[index] : -1;
}
// The primitive parameters the PLL primitives do not have.
constexpr int NO_WYS_PARAMS[] = {-1, -1, -1, -1, -1};

// A record member that `read` fetches; a refused read is the internal error `refusal`.
template <class READ>
int member_or_error(READ const& read, char const* refusal) {
  // `read` takes the address of this local and reports success as a bool, which lets the four
  // record readers below share one failure path while keeping their own messages.
  int value = 0;
  if (!read(&value)) KINTERNAL_ERROR(refusal);
  return value;
}

// Resolves the name to a symbol in the atom type namespace, then to the enum value, and compares
// that with the atom's type.
bool atom_type_is(CDB_ATOM_NODE const* atom, char const* name) {
  KSYM const symbol = KSYM::use(ksym_namespace(CDB_ATOM_TYPE_NAMESPACE), name);
  CDB_ATOM_TYPE const type = dsym_symbol_to_enum<CDB_ATOM_TYPE>(symbol);
  // The enum's maximum marks a name that matched no atom type. It is reported as an error, since
  // an unknown name is a mistake in the call and not a plain "no".
  if (type == dsym_get_max_cdb_atom_type()) KINTERNAL_ERROR("this->is_initialized()");
  return atom->get_atom_type() == type;
}

}  // namespace

// --- Typed access to the parameter store.

int CUT_PLL_UTIL::get_int_data(CDB_ATOM_NODE const* pll, CGA_INT_DATA_ENUM id) {
  // Callers get the value directly and have no failure to test. Where a refused read is an
  // expected outcome, ask the store itself, as is_user_specified_as_advanced does.
  int value = 0;
  if (!cut_get_cga()->get_int_data(pll, id, &value)) KINTERNAL_ERROR("Failed getting CGA int data for PLL atom");
  return value;
}

unsigned CUT_PLL_UTIL::get_uint_data(CDB_ATOM_NODE const* pll, CGA_UINT_DATA_ENUM id) {
  unsigned value = 0;
  if (!cut_get_cga()->get_uint_data(pll, id, &value)) KINTERNAL_ERROR("Failed getting CGA uint data for PLL atom");
  return value;
}

// The result is true whenever the function returns normally; a refused write is raised as an
// internal error and not returned as false. The bool, string and vector setters work the same way.
bool CUT_PLL_UTIL::set_int_data(CDB_ATOM_NODE* pll, CGA_INT_DATA_ENUM id, int value) {
  if (!cut_get_cga()->set_int_data(pll, id, value)) KINTERNAL_ERROR("Failed setting CGA int data for PLL atom");
  return true;
}

bool CUT_PLL_UTIL::get_bool_data(CDB_ATOM_NODE const* pll, CGA_BOOL_DATA_ENUM id) {
  bool value = false;
  if (!cut_get_cga()->get_bool_data(pll, id, &value)) KINTERNAL_ERROR("Failed getting CGA bool data for PLL atom");
  return value;
}

bool CUT_PLL_UTIL::set_bool_data(CDB_ATOM_NODE* pll, CGA_BOOL_DATA_ENUM id, bool value) {
  if (!cut_get_cga()->set_bool_data(pll, id, value)) KINTERNAL_ERROR("Failed setting CGA bool data for PLL atom");
  return true;
}

bool CUT_PLL_UTIL::get_string_data(CDB_ATOM_NODE const* pll, CGA_STRING_DATA_ENUM id, std::string* value) {
  if (!cut_get_cga()->get_string_data(pll, id, value)) KINTERNAL_ERROR("Failed getting CGA string data for PLL atom");
  return true;
}

// The string is passed by pointer but dereferenced without a test, so it must not be null.
bool CUT_PLL_UTIL::set_string_data(CDB_ATOM_NODE* pll, CGA_STRING_DATA_ENUM id, std::string const* value) {
  if (!cut_get_cga()->set_string_data(pll, id, *value)) KINTERNAL_ERROR("Failed setting CGA string data for PLL atom");
  return true;
}

// Fetches the whole vector just to count it, so keep the result when looping over the elements.
int CUT_PLL_UTIL::get_int_vec_size(CDB_ATOM_NODE const* pll, CGA_INT_VEC_DATA_ENUM id) {
  std::vector<int> values;
  if (!cut_get_cga()->get_int_vec_data(pll, id, &values))
    KINTERNAL_ERROR("Failed getting CGA int_vec size for PLL atom");
  return static_cast<int>(values.size());
}

int CUT_PLL_UTIL::get_int_vec_data(CDB_ATOM_NODE const* pll, CGA_INT_VEC_DATA_ENUM id, int index) {
  int value = 0;
  if (!cut_get_cga()->get_int_vec_data(pll, id, index, &value))
    KINTERNAL_ERROR("Failed getting CGA int_vec data for PLL atom");
  return value;
}

// Changes one element by reading the whole vector, editing the copy and writing it back. Writing 7
// at index 3 of {10, 20} stores {10, 20, 0, 7}.
bool CUT_PLL_UTIL::set_int_vec_data(CDB_ATOM_NODE* pll, CGA_INT_VEC_DATA_ENUM id, int index, int value) {
  std::vector<int> values;
  // The index is tested before the store is read, so a negative one never reaches the unsigned
  // conversions below, where it would become a huge size.
  bool written = index >= 0 && cut_get_cga()->get_int_vec_data(pll, id, &values);
  if (written) {
    // Grows the vector when the index lies past its end, and the gap is filled with zeros. A
    // vector is never shortened here.
    if (static_cast<std::size_t>(index) >= values.size()) values.resize(static_cast<std::size_t>(index) + 1);
    values[static_cast<std::size_t>(index)] = value;
    // The edit so far touched a local copy; without this write the store would keep the old
    // elements.
    written = cut_get_cga()->set_int_vec_data(pll, id, values);
  }
  if (!written) KINTERNAL_ERROR("Failed setting CGA int_vec data for PLL atom");
  return true;
}

// Delays are kept as plain int data, so they share the ids and the error handling of get_int_data.
int CUT_PLL_UTIL::get_delay_data(CDB_ATOM_NODE const* pll, CGA_INT_DATA_ENUM id) { return get_int_data(pll, id); }

bool CUT_PLL_UTIL::set_delay_data(CDB_ATOM_NODE* pll, CGA_INT_DATA_ENUM id, int value) {
  return set_int_data(pll, id, value);
}

// Returns the store's own answer, so false means the value was not taken. set_delay_data raises an
// internal error in the same case.
bool CUT_PLL_UTIL::set_delay_data_if_cga_variable_exists(CDB_ATOM_NODE* pll, CGA_INT_DATA_ENUM id, int value) {
  return cut_get_cga()->set_int_data(pll, id, value);
}

// --- Enumerated settings, which this system does not keep.

CDB_PLL_TYPE_ENUM CUT_PLL_UTIL::get_pll_type_data(CDB_ATOM_NODE const*, CGA_ENUM_DATA_ENUM) {
  // INVALID comes back whatever the atom or id, so callers have to be ready for it. The clock type
  // and switch-over getters behave alike.
  return CDB_PLL_TYPE_INVALID;
}
// The value is dropped, and a later get_pll_type_data still answers INVALID.
void CUT_PLL_UTIL::set_pll_type_data(CDB_ATOM_NODE*, CGA_ENUM_DATA_ENUM, CDB_PLL_TYPE_ENUM) {}
CDB_PLL_CLOCK_TYPE_ENUM CUT_PLL_UTIL::get_pll_clock_type_data(CDB_ATOM_NODE const*, CGA_ENUM_DATA_ENUM) {
  return CDB_PLL_CLOCK_TYPE_INVALID;
}
void CUT_PLL_UTIL::set_pll_clock_type_data(CDB_ATOM_NODE*, CGA_ENUM_DATA_ENUM, CDB_PLL_CLOCK_TYPE_ENUM) {}
CDB_PLL_SWITCH_OVER_TYPE_ENUM CUT_PLL_UTIL::get_pll_switch_over_type_data(CDB_ATOM_NODE const*, CGA_ENUM_DATA_ENUM) {
  return CDB_PLL_SWITCH_OVER_TYPE_INVALID;
}
void CUT_PLL_UTIL::set_pll_switch_over_type_data(CDB_ATOM_NODE*, CGA_ENUM_DATA_ENUM, CDB_PLL_SWITCH_OVER_TYPE_ENUM) {}
CDB_PLL_SCAN_CHAIN_ENUM CUT_PLL_UTIL::get_pll_scan_chain_data(CDB_ATOM_NODE const*, CGA_ENUM_DATA_ENUM) {
  // Scan chain settings differ from the other enumerated ones: both reading and writing are
  // reported as internal errors, so get_scan_chain and set_scan_chain must not be reached.
  KINTERNAL_ERROR("dead code");
  return CDB_PLL_SCAN_CHAIN_INVALID;
}
void CUT_PLL_UTIL::set_pll_scan_chain_data(CDB_ATOM_NODE*, CGA_ENUM_DATA_ENUM, CDB_PLL_SCAN_CHAIN_ENUM) {
  KINTERNAL_ERROR("dead code");
}

// --- Named settings.

#define CUT_PLL_GETTER(accessor, type, getter, id) \
  type CUT_PLL_UTIL::accessor(CDB_ATOM_NODE const* pll) { return getter(pll, id); }
// Both macros have to be defined before the include below, where an entry that uses one expands
// into a member function with its setting id fixed. A new setting of these kinds needs an entry
// there and a matching declaration in the class.
#define CUT_PLL_SETTER(accessor, type, setter, id) \
  bool CUT_PLL_UTIL::accessor(CDB_ATOM_NODE* pll, type value) { return setter(pll, id, value); }
#include "cut_pll_settings.def"

bool CUT_PLL_UTIL::is_user_specified_as_advanced(CDB_ATOM_NODE const* pll) {
  // Asks the store directly because a missing flag is not an error here. When the read is refused,
  // a positive M count in the user's internal parameters decides instead.
  bool advanced = false;
  if (cut_get_cga()->get_bool_data(pll, CGA_BOOL_USER_SPECIFIED_AS_ADVANCED, &advanced)) return advanced;
  return get_user_internal_parameters(pll)->get_m() > 0;
}

bool CUT_PLL_UTIL::get_scan_chain_mif_file(CDB_ATOM_NODE const* pll, std::string* file) {
  return get_string_data(pll, CGA_STRING_SCAN_CHAIN_MIF_FILE, file);
}
bool CUT_PLL_UTIL::set_scan_chain_mif_file(CDB_ATOM_NODE* pll, std::string const* file) {
  return set_string_data(pll, CGA_STRING_SCAN_CHAIN_MIF_FILE, file);
}
// The periods of all input clocks sit in one vector under one id, with the clock's index as the
// position.
int CUT_PLL_UTIL::get_inclk_input_period(CDB_ATOM_NODE const* pll, int index) {
  return get_int_vec_data(pll, CGA_INT_VEC_INCLK_INPUT_PERIOD, index);
}
// Indexes may be set in any order. Setting index 1 on an empty vector also creates index 0 with a
// period of 0, so a 0 can mean that no period was given.
bool CUT_PLL_UTIL::set_inclk_input_period(CDB_ATOM_NODE* pll, int index, int period) {
  return set_int_vec_data(pll, CGA_INT_VEC_INCLK_INPUT_PERIOD, index, period);
}

CDB_PLL_TYPE_ENUM CUT_PLL_UTIL::get_pll_type(CDB_ATOM_NODE const* pll) {
  return get_pll_type_data(pll, CGA_ENUM_PLL_TYPE);
}
void CUT_PLL_UTIL::set_pll_type(CDB_ATOM_NODE* pll, CDB_PLL_TYPE_ENUM type) {
  set_pll_type_data(pll, CGA_ENUM_PLL_TYPE, type);
}
CDB_PLL_CLOCK_TYPE_ENUM CUT_PLL_UTIL::get_compensate_clock(CDB_ATOM_NODE const* pll) {
  return get_pll_clock_type_data(pll, CGA_ENUM_COMPENSATE_CLOCK);
}
void CUT_PLL_UTIL::set_compensate_clock(CDB_ATOM_NODE* pll, CDB_PLL_CLOCK_TYPE_ENUM clock) {
  set_pll_clock_type_data(pll, CGA_ENUM_COMPENSATE_CLOCK, clock);
}
CDB_PLL_CLOCK_TYPE_ENUM CUT_PLL_UTIL::get_rx_outclock_resource(CDB_ATOM_NODE const* pll) {
  return get_pll_clock_type_data(pll, CGA_ENUM_RX_OUTCLOCK_RESOURCE);
}
void CUT_PLL_UTIL::set_rx_outclock_resource(CDB_ATOM_NODE* pll, CDB_PLL_CLOCK_TYPE_ENUM clock) {
  set_pll_clock_type_data(pll, CGA_ENUM_RX_OUTCLOCK_RESOURCE, clock);
}
CDB_PLL_SCAN_CHAIN_ENUM CUT_PLL_UTIL::get_scan_chain(CDB_ATOM_NODE const* pll) {
  return get_pll_scan_chain_data(pll, CGA_ENUM_SCAN_CHAIN);
}
void CUT_PLL_UTIL::set_scan_chain(CDB_ATOM_NODE* pll, CDB_PLL_SCAN_CHAIN_ENUM value) {
  set_pll_scan_chain_data(pll, CGA_ENUM_SCAN_CHAIN, value);
}

// --- Parameter records.

CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* CUT_PLL_UTIL::get_user_external_parameters(CDB_ATOM_NODE const* pll) {
  // The atom is checked for null and otherwise ignored; all PLLs get the same empty record. The
  // next two getters do likewise.
  KASSERT(pll != 0);
  return &l_empty_external_parameters;
}
CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* CUT_PLL_UTIL::get_real_external_parameters(CDB_ATOM_NODE const* pll) {
  KASSERT(pll != 0);
  return &l_empty_external_parameters;
}
CDB_ATOM_PLL_INTERNAL_PARAMETERS const* CUT_PLL_UTIL::get_user_internal_parameters(CDB_ATOM_NODE const* pll) {
  KASSERT(pll != 0);
  return &l_empty_internal_parameters;
}

// Returns a copy read from the store, while the other three record getters return a pointer to a
// shared constant. The caller may change the copy without affecting the PLL.
CDB_ATOM_PLL_INTERNAL_PARAMETERS CUT_PLL_UTIL::get_real_internal_parameters(CDB_ATOM_NODE const* pll) {
  KASSERT(pll != 0);
  CDB_ATOM_PLL_INTERNAL_PARAMETERS record;
  // A refused read is not an error: it yields a freshly initialized record, and `record` is not
  // used, so nothing left in it by the failed read can get out.
  if (!cut_get_cga()->get_object_data(pll, CGA_OBJECT_INTERNAL_PARAMETERS, &record)) return {};
  return record;
}

// The record passed in is dropped after the null check on the atom, so
// get_user_external_parameters keeps returning the shared empty record.
void CUT_PLL_UTIL::set_user_external_parameters(CDB_ATOM_NODE* pll, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const&) {
  KASSERT(pll != 0);
}
void CUT_PLL_UTIL::set_real_external_parameters(CDB_ATOM_NODE* pll, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const&) {
  KASSERT(pll != 0);
}
void CUT_PLL_UTIL::set_user_internal_parameters(CDB_ATOM_NODE* pll, CDB_ATOM_PLL_INTERNAL_PARAMETERS const&) {
  KASSERT(pll != 0);
}
void CUT_PLL_UTIL::set_real_internal_parameters(CDB_ATOM_NODE* pll, CDB_ATOM_PLL_INTERNAL_PARAMETERS const&) {
  KASSERT(pll != 0);
}

// The lambda ties the record and id to the read, leaving member_or_error to supply the destination
// and raise the error. The record must not be null.
int CUT_PLL_UTIL::get_pll_external_parameters_int_data(CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* record,
                                                       CGA_OBJECT_INT_DATA_ENUM id) {
  return member_or_error([&](int* value) { return record->get_int_data(id, value); },
                         "Failed getting CGA int data from PLL external parameters object");
}
int CUT_PLL_UTIL::get_pll_internal_parameters_int_data(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record,
                                                       CGA_OBJECT_INT_DATA_ENUM id) {
  return member_or_error([&](int* value) { return record->get_int_data(id, value); },
                         "Failed getting CGA int data from PLL internal parameters object");
}
int CUT_PLL_UTIL::get_pll_external_parameters_int_vec_data(CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* record,
                                                           CGA_OBJECT_INT_VEC_DATA_ENUM id, int index) {
  return member_or_error([&](int* value) { return record->get_int_vec_data(id, index, value); },
                         "Failed getting CGA int vec data from PLL external parameters object");
}
int CUT_PLL_UTIL::get_pll_internal_parameters_int_vec_data(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record,
                                                           CGA_OBJECT_INT_VEC_DATA_ENUM id, int index) {
  return member_or_error([&](int* value) { return record->get_int_vec_data(id, index, value); },
                         "Failed getting CGA int vec data from PLL internal parameters object");
}

// --- Port widths.

int CUT_PLL_UTIL::get_input_port_size(CDB_ATOM_NODE const* pll, DB_INPUT_PORT_TYPE port) {
  CDB_WYSIWYG_PORT_MAP const entry =
      WYS_INFO::get_input_port_map_value(pll->get_wysiwyg_type(), port, PORT_MAP_IMPLEMENTATION);
  // The entry that comes back may describe another port, so its type is compared first. A mismatch
  // means that this PLL has no such port and gives width 0, which the feature queries below rely
  // on.
  return entry.port_type_index == port ? entry.size : 0;
}

int CUT_PLL_UTIL::get_output_port_size(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port) {
  CDB_WYSIWYG_PORT_MAP const entry =
      WYS_INFO::get_output_port_map_value(pll->get_wysiwyg_type(), port, PORT_MAP_IMPLEMENTATION);
  return entry.port_type_index == port ? entry.size : 0;
}

int CUT_PLL_UTIL::get_input_port_size_from_cga_or_wys_port_map(CDB_ATOM_NODE const* pll, DB_INPUT_PORT_TYPE port) {
  check_pll(pll);
  // DB_CLOCK is the one input port with a width parameter paired to it here; another port needs
  // its own id before it can be accepted.
  if (port != DB_CLOCK) KINTERNAL_ERROR("Illegal port_type. Add port_type to the list if you necessary.");
  // The port map is consulted before the call, even when a written width then replaces its answer.
  return store_or_port_map_width(pll, CGA_INT_NUM_OF_INCLK, get_input_port_size(pll, port));
}

int CUT_PLL_UTIL::get_output_port_size_from_cga_or_wys_port_map(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port) {
  check_pll(pll);
  CGA_INT_DATA_ENUM id;
  // Pairs the port with the parameter that holds its width. The default case returns at once, so
  // `id` is never read without a value.
  switch (port) {
    case DB_OPORT_PLL_IO_CLOCK0: id = CGA_INT_NUM_OF_CLK; break;
    case DB_OPORT_PLL_IO_CLOCK1: id = CGA_INT_NUM_OF_EXTCLK; break;
    case DB_OPORT_PLL_CLKBAD: id = CGA_INT_NUM_OF_CLKBAD; break;
    default: KINTERNAL_ERROR("Illegal port_type. Add port_type to the list if you necessary."); return 0;
  }
  return store_or_port_map_width(pll, id, get_output_port_size(pll, port));
}

int CUT_PLL_UTIL::get_num_of_inclk(CDB_ATOM_NODE const* pll) {
  check_pll(pll);
  return get_input_port_size_from_cga_or_wys_port_map(pll, DB_CLOCK);
}
int CUT_PLL_UTIL::get_num_of_clk(CDB_ATOM_NODE const* pll) {
  check_pll(pll);
  return get_output_port_size_from_cga_or_wys_port_map(pll, DB_OPORT_PLL_IO_CLOCK0);
}
int CUT_PLL_UTIL::get_num_of_extclk(CDB_ATOM_NODE const* pll) {
  check_pll(pll);
  return get_output_port_size_from_cga_or_wys_port_map(pll, DB_OPORT_PLL_IO_CLOCK1);
}
int CUT_PLL_UTIL::get_num_of_clkbad(CDB_ATOM_NODE const* pll) {
  check_pll(pll);
  return get_output_port_size_from_cga_or_wys_port_map(pll, DB_OPORT_PLL_CLKBAD);
}
int CUT_PLL_UTIL::get_num_of_clks_supported(CDB_ATOM_NODE const*) { return 0; }
bool CUT_PLL_UTIL::has_protocol_hint(CDB_ATOM_NODE const*) { return false; }

DB_OUTPUT_PORT_TYPE CUT_PLL_UTIL::get_extclk_port_type(CDB_ATOM_NODE const* pll) {
  // The port chosen here also decides the clock type: get_output_clock_type maps IO_CLOCK1 to the
  // EXTCLK types and IO_CLOCK0 to the CLK types.
  return is_separate_extclk_supported(pll) ? DB_OPORT_PLL_IO_CLOCK1 : DB_OPORT_PLL_IO_CLOCK0;
}

bool CUT_PLL_UTIL::is_compensatable_destination(CDB_ATOM_OTERM const* oterm) {
  return cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN);
}

// --- Mode.

CUT_PLL_MODE_ENUM CUT_PLL_UTIL::get_pll_mode(CDB_ATOM_NODE const* pll) {
  // The first bit that is both legal and set decides. Position i stands for mode i + 1, so
  // CDB_ATOM_BITS_45 at position 2 gives mode 3; reordering MODE_BITS would change the meaning of
  // atoms already marked. Legality is asked before the bit is tested, since not all atoms need
  // have all four bits.
  for (std::size_t i = 0; i < std::size(MODE_BITS); ++i)
    if (pll->bit_is_legal(MODE_BITS[i]) && pll->test_bit(MODE_BITS[i])) return static_cast<CUT_PLL_MODE_ENUM>(i + 1);
  // NORMAL has no bit of its own: it is the absence of the other four.
  return CUT_PLL_MODE_NORMAL;
}

void CUT_PLL_UTIL::set_pll_mode(CDB_ATOM_NODE* pll_atom, CUT_PLL_MODE_ENUM mode) {
  KASSERT(pll_atom != 0);
  // Old bits are cleared first so that one mode at most is marked. If mode 1 were left set while
  // changing to mode 3, get_pll_mode would still find position 0 first and answer 1.
  for (CDB_ATOM_BITS_ENUM bit : MODE_BITS)
    if (pll_atom->bit_is_legal(bit)) pll_atom->clear_bit(bit);
  // Modes outside this range, NORMAL among them, set nothing, and the cleared bits then read back
  // as NORMAL. The range check also keeps mode - 1 within the four entries.
  if (mode >= CUT_PLL_MODE_NO_COMPENSATION && mode <= CUT_PLL_MODE_EXTERNAL_FEEDBACK)
    pll_atom->set_bit(MODE_BITS[mode - 1]);
}

// --- Clock types and counters.

CDB_PLL_CLOCK_TYPE_ENUM CUT_PLL_UTIL::get_output_clock_type(CDB_ATOM_NODE const*, DB_OUTPUT_PORT_TYPE port,
                                                            unsigned short index) {
  if (port == DB_OPORT_PLL_IO_CLOCK0) {
    // The clock type is computed by adding the index to CLK0, so index 3 gives CLK0 + 3. This
    // needs the ten CLK enumerators to be consecutive; the limit keeps the sum from running into
    // other types.
    KASSERT(index < 10);
    return static_cast<CDB_PLL_CLOCK_TYPE_ENUM>(CDB_PLL_CLOCK_TYPE_CLK0 + index);
  }
  if (port == DB_OPORT_PLL_IO_CLOCK1) {
    // Same scheme with four external clocks, counted from EXTCLK0.
    KASSERT(index < 4);
    return static_cast<CDB_PLL_CLOCK_TYPE_ENUM>(CDB_PLL_CLOCK_TYPE_EXTCLK0 + index);
  }
  KINTERNAL_ERROR("Invalid output port type for output clock");
  return CDB_PLL_CLOCK_TYPE_INVALID;
}

CDB_PLL_COUNTER_TYPE_ENUM CUT_PLL_UTIL::get_next_casc_counter(CDB_PLL_COUNTER_TYPE_ENUM counter) {
  // Steps through the counters in enum order. The last one has no successor, so INVALID ends a
  // walk along the chain.
  if (checked_counter(counter) + 1 == CDB_PLL_COUNTER_TYPE_END) return CDB_PLL_COUNTER_TYPE_INVALID;
  return static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(counter + 1);
}

CDB_PLL_COUNTER_TYPE_ENUM CUT_PLL_UTIL::get_previous_casc_counter(CDB_PLL_COUNTER_TYPE_ENUM counter) {
  // The first counter has no predecessor. Testing for it before subtracting keeps the cast from
  // producing a value below BEGIN.
  if (checked_counter(counter) == CDB_PLL_COUNTER_TYPE_BEGIN) return CDB_PLL_COUNTER_TYPE_INVALID;
  return static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(counter - 1);
}

CDB_PLL_COUNTER_TYPE_ENUM CUT_PLL_UTIL::get_first_output_counter(CDB_ATOM_NODE const* pll) {
  KASSERT(pll != 0);
  // The same for all PLLs; the atom is merely checked for null.
  return CDB_PLL_COUNTER_TYPE_K2;
}

CDB_PLL_COUNTER_TYPE_ENUM CUT_PLL_UTIL::get_last_output_counter(CDB_ATOM_NODE const* pll) {
  KASSERT(pll != 0);
  // Uses the port map's width and not get_num_of_clk, so a clock count written in the store does
  // not move the last counter.
  int const max_number_of_counters = get_output_port_size(pll, DB_OPORT_PLL_IO_CLOCK0);
  KASSERT(max_number_of_counters > 0);
  // The result is inclusive, hence the - 1: a width of 5 gives K2 + 4, and a width of 1 gives the
  // first counter itself.
  int const last_counter = get_first_output_counter(pll) + max_number_of_counters - 1;
  // A port wider than the counters left in the enum would otherwise be cast to a value that names
  // no counter.
  KASSERT(last_counter >= CDB_PLL_COUNTER_TYPE_BEGIN && last_counter < CDB_PLL_COUNTER_TYPE_END);
  return static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(last_counter);
}

void CUT_PLL_UTIL::change_clkout(CDB_ATOM_NODE* pll, int, CDB_PLL_COUNTER_TYPE_ENUM) {
  KASSERT(pll != 0);
  KINTERNAL_ERROR("invalid PLL atom type");
}

int CUT_PLL_UTIL::get_counter_total_count(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record,
                                          CDB_PLL_COUNTER_TYPE_ENUM counter) {
  // M and N are stored as a single total. Other counters store their two halves, so high 3 and low
  // 2 count 5.
  if (counter == CDB_PLL_COUNTER_TYPE_M) return record->get_m();
  if (counter == CDB_PLL_COUNTER_TYPE_N) return record->get_n();
  return record->get_counter_high(counter) + record->get_counter_low(counter);
}

int CUT_PLL_UTIL::get_counter_low(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record, CDB_PLL_COUNTER_TYPE_ENUM counter) {
  if (!is_loop_or_input_counter(counter)) return record->get_counter_low(counter);
  int const total = get_counter_total_count(record, counter);
  // Halving rounds down, so a total of 5 has a low count of 2. A total below 2 cannot be split
  // into two non-zero parts and gives 0 for both halves.
  return total < 2 ? 0 : total / 2;
}

int CUT_PLL_UTIL::get_counter_high(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record, CDB_PLL_COUNTER_TYPE_ENUM counter) {
  if (!is_loop_or_input_counter(counter)) return record->get_counter_high(counter);
  int const total = get_counter_total_count(record, counter);
  // Takes what the low count leaves, so the odd unit lands here: a total of 5 gives 3 high and 2
  // low. Computing it by subtraction keeps the two halves adding up to the total.
  return total < 2 ? 0 : total - get_counter_low(record, counter);
}

int CUT_PLL_UTIL::get_counter_mode(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record, CDB_PLL_COUNTER_TYPE_ENUM counter) {
  if (!is_loop_or_input_counter(counter)) return record->get_counter_mode(counter);
  // A total of 1 must be caught before the halves are compared: both are then 0 and would pass for
  // an even split.
  if (get_counter_total_count(record, counter) == 1) return 0;
  // Equal halves give 2 and unequal ones 1: a total of 4 splits into 2 and 2 for mode 2, a total
  // of 5 into 3 and 2 for mode 1.
  return get_counter_high(record, counter) == get_counter_low(record, counter) ? 2 : 1;
}

int CUT_PLL_UTIL::get_counter_spread_count(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record,
                                           CDB_PLL_COUNTER_TYPE_ENUM counter) {
  // The record has second counts, m2 and n2, for these two counters alone.
  if (!is_loop_or_input_counter(counter)) KINTERNAL_ERROR("spread_count not supported for given counter");
  // Unless ss is positive the spread count is 0, whatever m2 and n2 hold.
  if (record->get_ss() <= 0) return 0;
  return counter == CDB_PLL_COUNTER_TYPE_M ? record->get_m2() : record->get_n2();
}

// --- Feature queries.

#define CUT_PLL_UNSUPPORTED_FEATURE(query)          \
  bool CUT_PLL_UTIL::query(CDB_ATOM_NODE const* pll) { \
    KASSERT(pll != 0);                               \
    return false;                                    \
  }
#include "cut_pll_unsupported_features.def"

// The two int pointers are never written, so callers must not read values through them after the
// false result.
bool CUT_PLL_UTIL::uses_iqtxrxclk_compensation_path(CDB_ATOM_NODE const* pll, int*, int*) {
  KASSERT(pll != 0);
  return false;
}

bool CUT_PLL_UTIL::is_separate_sclkout_supported(CDB_ATOM_NODE const* pll) {
  KASSERT(pll != 0);
  // An absent port has width 0, so a positive width is the test for the port's existence.
  return get_output_port_size(pll, DB_OPORT_PLL_SCLKOUT) > 0;
}

bool CUT_PLL_UTIL::is_separate_enableout_supported(CDB_ATOM_NODE const* pll) {
  KASSERT(pll != 0);
  return get_output_port_size(pll, DB_OPORT_PLL_ENABLE0) > 0;
}

bool CUT_PLL_UTIL::is_using_switch_over(CDB_ATOM_NODE const* pll) {
  KASSERT(pll != 0);
  // Inputs tied to a constant are not counted: of three clock inputs with one tied to ground and
  // two driven, two are live and the answer is true.
  int const inputs = get_num_of_inclk(pll);
  int live = 0;
  // Counting stops at the second live input, as more would not change the answer.
  for (int index = 0; index < inputs && live < 2; ++index)
    if (input_is_live(pll, DB_CLOCK, static_cast<unsigned short>(index))) ++live;
  return live > 1;
}

bool CUT_PLL_UTIL::is_using_reconfig(CDB_ATOM_NODE const* pll) {
  KASSERT(pll != 0);
  // Support is tested first, so the terminal is not looked up on a PLL without scan
  // reconfiguration.
  return is_scan_reconfig_supported(pll) && input_is_live(pll, DB_IPORT_182, 0);
}

bool CUT_PLL_UTIL::is_using_scan_reconfig(CDB_ATOM_NODE const* pll) {
  KASSERT(pll != 0);
  return is_scan_reconfig_supported(pll) && input_is_live(pll, DB_IPORT_PLL_SCAN_RECONFIG, 0);
}

bool CUT_PLL_UTIL::is_using_phase_reconfig(CDB_ATOM_NODE const* pll) {
  KASSERT(pll != 0);
  // Connection is judged by cdb_is_connected here, not by input_is_live as in the two queries
  // above.
  return is_phase_reconfig_supported(pll) &&
         cdb_is_connected(pll->get_input_term_by_type(DB_IPORT_PLL_PHASE_RECONFIG, 0));
}

bool CUT_PLL_UTIL::is_used_as_egpp_pll(CDB_ATOM_NODE const* pll) {
  KASSERT(pll != 0);
  // A precondition: the question is allowed only for PLLs that separate the two kinds, so callers
  // must ask is_separate_gpp_egpp_supported first. The same holds for is_used_as_gpp_pll.
  KASSERT(CUT_PLL_UTIL::is_separate_gpp_egpp_supported(pll));
  return false;
}

bool CUT_PLL_UTIL::is_used_as_gpp_pll(CDB_ATOM_NODE const* pll) {
  KASSERT(pll != 0);
  KASSERT(CUT_PLL_UTIL::is_separate_gpp_egpp_supported(pll));
  return false;
}

bool CUT_PLL_UTIL::is_output_counter_in_hssi_clock_divider(CDB_ATOM_NODE const* pll) {
  if (!pll->is_pll()) KINTERNAL_ERROR("Bad atom type");
  return false;
}

char const* CUT_PLL_UTIL::get_pll_type_user_name(CDB_ATOM_NODE const* pll, CDB_PLL_TYPE_ENUM type) {
  KASSERT(pll != 0);
  // INVALID is how a caller asks for the PLL's own type; any other value is translated as given.
  if (type == CDB_PLL_TYPE_INVALID) type = get_pll_type(pll);
  if (!is_multiple_pll_types_supported(pll)) return CUT_PLL_TYPE_USER_NAME_NONE;
  return ktl_get_translator<CDB_PLL_TYPE_ENUM>().get_user_string(type);
}

bool CUT_PLL_UTIL::is_tennm_ph2_iopll(CDB_ATOM_NODE const* pll) {
  // The second name is looked up only if the first does not match. Both names have to be known
  // atom types, since atom_type_is treats an unknown one as an internal error.
  return atom_type_is(pll, "TENNM_PH2_IOPLL") || atom_type_is(pll, "TARNEXSIXTEEN_IOPLL");
}

// --- Enum mappers.

int CUT_PLL_UTIL::get_pll_clock_type_enum(int index) {
  // Covers indexes 0 to 4. Callers must test for -1 before casting the result to the enum, as
  // index 5 shows.
  static constexpr int table[] = {CDB_PLL_CLOCK_TYPE_CLK0, CDB_PLL_CLOCK_TYPE_CLK1, CDB_PLL_CLOCK_TYPE_CLK2,
                                  CDB_PLL_CLOCK_TYPE_CLK3, CDB_PLL_CLOCK_TYPE_CLK4};
  return lookup(table, index);
}
int CUT_PLL_UTIL::get_pll_counter_type_enum(int index) {
  static constexpr int table[] = {CDB_PLL_COUNTER_TYPE_C0, CDB_PLL_COUNTER_TYPE_C1, CDB_PLL_COUNTER_TYPE_C2,
                                  CDB_PLL_COUNTER_TYPE_C3, CDB_PLL_COUNTER_TYPE_C4};
  return lookup(table, index);
}
// Primitive parameter ids of the counters' high and low counts and cascade inputs.
int CUT_PLL_UTIL::get_pll_wys_param_counter_high_enum(int index) {
  static constexpr int table[] = {968, 990, 1035, 1078, 1098, 1114};
  return lookup(table, index);
}
int CUT_PLL_UTIL::get_pll_wys_param_counter_low_enum(int index) {
  static constexpr int table[] = {970, 992, 1037, 1080, 1100};
  return lookup(table, index);
}
int CUT_PLL_UTIL::get_pll_wys_param_counter_use_casc_in_enum(int index) {
  // Index 0 gives WYS_MAX_PARAM_TYPE while the others give -1, so a caller has to tell both values
  // from a usable id.
  static constexpr int table[] = {WYS_MAX_PARAM_TYPE, -1, -1, -1, -1};
  return lookup(table, index);
}
// This and the queries after it answer -1 for any index, inside the table or out.
int CUT_PLL_UTIL::get_pll_wys_param_clk_multiply_by_enum(int index) { return lookup(NO_WYS_PARAMS, index); }
int CUT_PLL_UTIL::get_pll_wys_param_clk_divide_by_enum(int index) { return lookup(NO_WYS_PARAMS, index); }
int CUT_PLL_UTIL::get_pll_wys_param_clk_phase_shift_enum(int index) { return lookup(NO_WYS_PARAMS, index); }
int CUT_PLL_UTIL::get_pll_wys_param_clk_duty_cycle_enum(int index) { return lookup(NO_WYS_PARAMS, index); }
int CUT_PLL_UTIL::get_pll_wys_param_clk_use_even_counter_mode_enum(int index) { return lookup(NO_WYS_PARAMS, index); }
int CUT_PLL_UTIL::get_pll_wys_param_clk_use_even_counter_value_enum(int index) { return lookup(NO_WYS_PARAMS, index); }
int CUT_PLL_UTIL::get_pll_wys_param_clk_counter_enum(int index) { return lookup(NO_WYS_PARAMS, index); }
int CUT_PLL_UTIL::get_pll_wys_param_counter_initial_enum(int index) { return lookup(NO_WYS_PARAMS, index); }
int CUT_PLL_UTIL::get_pll_wys_param_counter_ph_enum(int index) { return lookup(NO_WYS_PARAMS, index); }
int CUT_PLL_UTIL::get_pll_wys_param_counter_mode_enum(int index) { return lookup(NO_WYS_PARAMS, index); }
int CUT_PLL_UTIL::get_pll_wys_param_counter_test_source_enum(int index) { return lookup(NO_WYS_PARAMS, index); }

// --- LUT widths for scan remapping.

int CUT_PLL_UTIL::get_number_of_lcell_comb_input(CDB_WYSIWYG_TYPE type) {
  // The switch is on int because some types are given by number and not by an enumerator.
  switch (static_cast<int>(type)) {
    case CDB_FERMOLD_LCELL_COMB_ENUM:
    case 10328:
    case 10363: return 6;
    case 10441: return 4;
    default: KINTERNAL_ERROR("Bad wysiwyg type"); return 0;
  }
}

int CUT_PLL_UTIL::get_number_of_remap_lut_inputs(CDB_PLL_TYPE_ENUM type) {
  switch (type) {
    // A type without a listed width, INVALID included, is an internal error. get_pll_type answers
    // INVALID here, so its result cannot be passed on to this function.
    case CDB_PLL_TYPE_FAST:
    case CDB_PLL_TYPE_GPLL:
    case CDB_PLL_TYPE_MPLL: return 3;
    case CDB_PLL_TYPE_ENHANCED: return 4;
    default: KINTERNAL_ERROR("Unexpected PLL type"); return 0;
  }
}
