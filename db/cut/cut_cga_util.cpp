/*
 * Gives callers plain values for atom parameters held behind the current CGA interface, where each
 * read or write otherwise reports success separately. A getter asks the interface and, if refused,
 * goes through refused_read: that raises an internal error, or with allow_failure lets the getter
 * return its fallback, with an optional debug line. Setters have no such leniency, and
 * refused_write always raises. The is_defined functions make the same reads but return the success
 * report itself.
 */
#include "cut_cga_util_sys.h"

#include <string>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "wys/wys_info.h"

namespace {

// Failure texts are kept to the length of the report's text buffer.
constexpr std::size_t MAX_FAILURE_TEXT = 1023;

bool show_debug_setting() { return cfg_is_on("cut_cga_util_show_debug_msg", false); }

std::string failure_text(char const* format, CDB_ATOM_NODE const* atom) {
  std::string text = BREVANT::fmt_sprintf(format, WYS_INFO::get_string_name(atom->get_wysiwyg_type(), 1));
  // A text of 1100 characters is cut to 1023; shorter ones are left as they are.
  if (text.size() > MAX_FAILURE_TEXT) text.resize(MAX_FAILURE_TEXT);
  return text;
}

// What a getter does with a refused read: stop, or write a debug line when asked to.
void refused_read(char const* format, CDB_ATOM_NODE const* atom, bool allow_failure, bool show_debug) {
  // With allow_failure false the error comes before the debug setting is looked at, so show_debug
  // matters only to tolerated failures.
  if (!allow_failure) KINTERNAL_ERROR(failure_text(format, atom));
  if (show_debug) msg_vdebug_impl(2, "%s", failure_text(format, atom).c_str());
}

void refused_write(char const* format, CDB_ATOM_NODE const* atom) { KINTERNAL_ERROR(failure_text(format, atom)); }

char const* const INT_READ_FAILURE = "Failed getting CGA int data for %s atom";

}  // namespace

CGA_INTERFACE* cut_get_cga() { return cga_current_interface(); }

bool cut_cga_get_bool_data(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id, bool allow_failure) {
  // Read once, on the first call, and kept for this getter; each of the getters with this line
  // holds its own copy.
  static bool const show_debug = show_debug_setting();
  KASSERT(atom != NULL);
  bool value = false;
  if (cut_get_cga()->get_bool_data(atom, id, &value)) return value;
  refused_read("Failed getting CGA bool data for %s atom", atom, allow_failure, show_debug);
  // The caller cannot tell this from a stored false; cut_cga_bool_data_is_defined can.
  return false;
}

int cut_cga_get_int_data(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM id, bool allow_failure) {
  static bool const show_debug = show_debug_setting();
  KASSERT(atom != NULL);
  int value = -1;
  if (cut_get_cga()->get_int_data(atom, id, &value)) return value;
  refused_read(INT_READ_FAILURE, atom, allow_failure, show_debug);
  return -1;
}

int cut_cga_get_dword_data(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM id, bool allow_failure) {
  return cut_cga_get_int_data(atom, id, allow_failure);
}

unsigned cut_cga_get_uint_data(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM id, bool allow_failure) {
  static bool const show_debug = show_debug_setting();
  KASSERT(atom != NULL);
  unsigned value = 0xFFFFFFFFu;
  if (cut_get_cga()->get_uint_data(atom, id, &value)) return value;
  refused_read("Failed getting CGA unsigned int data for %s atom", atom, allow_failure, show_debug);
  // All ones, the unsigned counterpart of the -1 the int getters fall back to.
  return 0xFFFFFFFFu;
}

int cut_cga_get_int_vec_data(CDB_ATOM_NODE const* atom, CGA_INT_VEC_DATA_ENUM id, int index, bool allow_failure) {
  static bool const show_debug = show_debug_setting();
  KASSERT(atom != NULL);
  int value = -1;
  if (cut_get_cga()->get_int_vec_data(atom, id, index, &value)) return value;
  refused_read(INT_READ_FAILURE, atom, allow_failure, show_debug);
  return -1;
}

bool cut_cga_enum_data_equals(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id, int value, bool allow_failure) {
  KASSERT(atom != NULL);
  KTL_ENUM_BASE read(0);
  if (cut_get_cga()->get_enum_data(atom, id, &read)) return read.get_int_value() == value;
  // Passes true for the debug flag, so a tolerated failure here writes its line without the
  // setting that the other getters consult.
  refused_read("Failed getting CGA enum data for %s atom", atom, allow_failure, true);
  return false;
}

void cut_cga_set_bool_data(CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM id, bool value) {
  KASSERT(atom != NULL);
  if (!cut_get_cga()->set_bool_data(atom, id, value)) refused_write("Failed setting CGA bool data for %s atom", atom);
}

void cut_cga_set_int_data(CDB_ATOM_NODE* atom, CGA_INT_DATA_ENUM id, int value) {
  KASSERT(atom != NULL);
  if (!cut_get_cga()->set_int_data(atom, id, value)) refused_write("Failed setting CGA int data for %s atom", atom);
}

void cut_cga_set_dword_data(CDB_ATOM_NODE* atom, CGA_INT_DATA_ENUM id, unsigned value) {
  // The cast keeps the 32 bits: 0xFFFFFFFF is handed on as -1, and the matching getter returns it
  // as the int -1, which is also its fallback for a refused read.
  cut_cga_set_int_data(atom, id, static_cast<int>(value));
}

void cut_cga_set_uint_data(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM id, unsigned value) {
  KASSERT(atom != NULL);
  if (!cut_get_cga()->set_uint_data(atom, id, value)) {
    refused_write("Failed setting CGA unsigned int data for %s atom", atom);
  }
}

bool cut_cga_bool_data_is_defined(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id) {
  // The value read is dropped; a refusal is a normal answer here, with no error and no debug line.
  bool scratch = false;
  return cut_get_cga()->get_bool_data(atom, id, &scratch);
}

bool cut_cga_int_data_is_defined(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM id) {
  int scratch = -1;
  return cut_get_cga()->get_int_data(atom, id, &scratch);
}

bool cut_cga_dword_data_is_defined(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM id) {
  return cut_cga_int_data_is_defined(atom, id);
}

bool cut_cga_uint_data_is_defined(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM id) {
  unsigned scratch = 0xFFFFFFFFu;
  return cut_get_cga()->get_uint_data(atom, id, &scratch);
}

bool cut_cga_enum_data_is_defined(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id) {
  KTL_ENUM_BASE scratch(0);
  return cut_get_cga()->get_enum_data(atom, id, &scratch);
}
