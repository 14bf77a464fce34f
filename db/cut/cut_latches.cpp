/*
 * Stores a latch descriptor on an atom as separate CGA parameters and rebuilds it from them. A
 * validity flag governs the rest: it is written and read first, and when it is false the other
 * parameters are neither written nor read. Ports travel as text, and one table of input ports
 * drives both directions, which keeps them in step. Deleting a descriptor means storing one marked
 * invalid. A failed write is an internal error, while a flag or enumeration that cannot be read
 * counts as false or 0. A separate function maps a LUT input port to its mask position.
 */
#include "cut_latches_sys.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "cut_latches.h"
#include "cut_lcell_util_sys.h"
#include "dsym/dsym.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma operator runs the call for its side effect while the file's statics are initialized;
// the stored 0 carries no information.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// A stored input port: its parameter, and the descriptor's getter and setter.
struct INPUT_PORT_PARAM {
  CGA_STRING_DATA_ENUM id;
  // The further ports are reached by an index, so their lambdas fix it at 0 or 1 to fit these two
  // signatures.
  DB_INPUT_PORT_TYPE (*get)(CDB_ATOM_LATCH_INFO const&);
  void (*set)(CDB_ATOM_LATCH_INFO&, DB_INPUT_PORT_TYPE);
};

// In the order they are written and read.
INPUT_PORT_PARAM const k_input_port_params[] = {
    {CGA_STRING_LATCH_FEEDBACK_PORT, [](CDB_ATOM_LATCH_INFO const& i) { return i.get_latch_feedback_port(); },
     [](CDB_ATOM_LATCH_INFO& i, DB_INPUT_PORT_TYPE p) { i.set_latch_feedback_port(p); }},
    {CGA_STRING_LATCH_CLEAR_PORT, [](CDB_ATOM_LATCH_INFO const& i) { return i.get_latch_clear_port(); },
     [](CDB_ATOM_LATCH_INFO& i, DB_INPUT_PORT_TYPE p) { i.set_latch_clear_port(p); }},
    {CGA_STRING_LATCH_PRESET_PORT, [](CDB_ATOM_LATCH_INFO const& i) { return i.get_latch_preset_port(); },
     [](CDB_ATOM_LATCH_INFO& i, DB_INPUT_PORT_TYPE p) { i.set_latch_preset_port(p); }},
    {CGA_STRING_LATCH_ENABLE_PORT, [](CDB_ATOM_LATCH_INFO const& i) { return i.get_latch_enable_port(); },
     [](CDB_ATOM_LATCH_INFO& i, DB_INPUT_PORT_TYPE p) { i.set_latch_enable_port(p); }},
    {CGA_STRING_LATCH_FURTHER_PORT_A, [](CDB_ATOM_LATCH_INFO const& i) { return i.get_latch_further_port(0); },
     [](CDB_ATOM_LATCH_INFO& i, DB_INPUT_PORT_TYPE p) { i.set_latch_further_port(0, p); }},
    {CGA_STRING_LATCH_TAIL_PORT, [](CDB_ATOM_LATCH_INFO const& i) { return i.get_latch_tail_port(); },
     [](CDB_ATOM_LATCH_INFO& i, DB_INPUT_PORT_TYPE p) { i.set_latch_tail_port(p); }},
    {CGA_STRING_LATCH_FURTHER_PORT_B, [](CDB_ATOM_LATCH_INFO const& i) { return i.get_latch_further_port(1); },
     [](CDB_ATOM_LATCH_INFO& i, DB_INPUT_PORT_TYPE p) { i.set_latch_further_port(1, p); }},
};

void check_written(bool success) {
  if (!success) KINTERNAL_ERROR("success");
}

// Stores the enumerator's text, not its number. The bound held by an unused port goes through here
// too, and read_port recognises its text.
template <class E>
void write_port(CGA_INTERFACE& store, CDB_ATOM_NODE* atom, CGA_STRING_DATA_ENUM id, E port) {
  check_written(store.set_string_data(atom, id, dsym_enum_to_string<E>(port, DSYM_NAME_REPRESENTATION)));
}

// An unused port holds the enumeration's bound, which names no value, so its text is
// read back as the bound itself.
template <class E>
E read_port(CGA_INTERFACE const& store, CDB_ATOM_NODE const* atom, CGA_STRING_DATA_ENUM id) {
  std::string text;
  store.get_string_data(atom, id, &text);
  E const none = dsym_get_max_enum<E>();
  // This comparison has to precede the conversion, which would otherwise turn an unused port into
  // the internal error below.
  if (text == dsym_enum_to_string<E>(none, DSYM_NAME_REPRESENTATION)) return none;
  std::optional<E> const port = dsym_string_to_enum<E>(text);
  if (!port) KINTERNAL_ERROR("this->is_initialized()");
  return *port;
}

bool read_bool(CGA_INTERFACE const& store, CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id) {
  bool value = false;
  // The result of the call is tested as well as the value, so an atom whose validity flag cannot
  // be read answers as one without a descriptor.
  return store.get_bool_data(atom, id, &value) && value;
}

int read_enum(CGA_INTERFACE const& store, CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id) {
  int value = 0;
  return store.get_enum_data(atom, id, &value) ? value : 0;
}

}  // namespace

void cut_set_atom_latch_info(CDB_ATOM_NODE* atom, CDB_ATOM_LATCH_INFO info) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  CGA_INTERFACE& store = *cga_current_interface();
  check_written(store.set_bool_data(atom, CGA_BOOL_LATCH_INFO_VALID, info.valid()));
  // Parameters left by an earlier valid descriptor stay on the atom; cut_get_atom_latch_info does
  // not look at them while the flag is false.
  if (!info.valid()) return;
  check_written(store.set_bool_data(atom, CGA_BOOL_IS_LATCH, info.is_latch()));
  check_written(store.set_bool_data(atom, CGA_BOOL_IS_LATCH_HEAD, info.is_latch_head()));
  check_written(store.set_bool_data(atom, CGA_BOOL_IS_LATCH_TAIL, info.is_latch_tail()));
  write_port(store, atom, CGA_STRING_LATCH_OUTPUT_PORT, info.get_latch_output_port());
  for (INPUT_PORT_PARAM const& param : k_input_port_params) write_port(store, atom, param.id, param.get(info));
  check_written(store.set_enum_data(atom, CGA_ENUM_LATCH_ENABLE_MODE, info.get_latch_enable_mode()));
  check_written(store.set_enum_data(atom, CGA_ENUM_RDB_WRB_MODE, info.get_latch_rdb_wrb_mode()));
}

std::optional<CDB_ATOM_LATCH_INFO> cut_get_atom_latch_info(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  CGA_INTERFACE const& store = *cga_current_interface();
  CDB_ATOM_LATCH_INFO info;
  if (!read_bool(store, atom, CGA_BOOL_LATCH_INFO_VALID)) return std::nullopt;
  info.set_is_latch(read_bool(store, atom, CGA_BOOL_IS_LATCH));
  info.set_is_latch_head(read_bool(store, atom, CGA_BOOL_IS_LATCH_HEAD));
  info.set_is_latch_tail(read_bool(store, atom, CGA_BOOL_IS_LATCH_TAIL));
  info.set_latch_output_port(read_port<DB_OUTPUT_PORT_TYPE>(store, atom, CGA_STRING_LATCH_OUTPUT_PORT));
  // A port added to the table is written and read without a change here, but a text that names no
  // port stops in read_port.
  for (INPUT_PORT_PARAM const& param : k_input_port_params) {
    param.set(info, read_port<DB_INPUT_PORT_TYPE>(store, atom, param.id));
  }
  info.set_latch_enable_mode(
      static_cast<CDB_LATCH_ENABLE_MODE_ENUM>(read_enum(store, atom, CGA_ENUM_LATCH_ENABLE_MODE)));
  info.set_latch_rdb_wrb_mode(read_enum(store, atom, CGA_ENUM_RDB_WRB_MODE));
  return info;
}

void cut_delete_atom_latch_info(CDB_ATOM_NODE* atom) {
  CDB_ATOM_LATCH_INFO cleared;
  cleared.set_valid(false);
  cut_set_atom_latch_info(atom, cleared);
}

// The answer is the index in CUT_LCELL_LUT_INPUT_PORT_TYPES, so the order of that array decides
// it: the port in its first entry gives 0 and the one in its third gives 2.
unsigned cut_get_lutmask_pos(DB_INPUT_PORT_TYPE port) {
  auto const* begin = std::begin(CUT_LCELL_LUT_INPUT_PORT_TYPES);
  auto const* end = std::end(CUT_LCELL_LUT_INPUT_PORT_TYPES);
  auto const* at = std::find(begin, end, port);
  if (at == end) KINTERNAL_ERROR("Unexpected input port type");
  return static_cast<unsigned>(at - begin);
}
