/*
 * Converts between atom and port enumerators, their names and WYSIWYG numbers, leaning on the dsym
 * functions and the catalogue. The one state it keeps is a locked map of extra WYSIWYG types,
 * which is read after the catalogue has failed to answer.
 */
#include "wys/dbs_translator.h"

#include <map>
#include <mutex>
#include <shared_mutex>

#include "dsym/dsym.h"
#include "kerr/kerr_internal_error.h"
#include "wys/wys_catalogue.h"

namespace {
// The WYSIWYG types registered beyond the catalogue, asked only for types it has no row for.
struct REGISTERED_TYPES {
  std::shared_mutex lock;
  std::map<int, CDB_ATOM_TYPE> by_wysiwyg;
};

// Never destroyed: atoms may be translated at any point of the process's exit.
REGISTERED_TYPES& registered_types() {
  static REGISTERED_TYPES* const types = new REGISTERED_TYPES;
  return *types;
}
}  // namespace

char const* DBS_TRANSLATOR::get_debug_string_name(CDB_ATOM_TYPE type) { return dsym_enum_to_string(type); }

char const* DBS_TRANSLATOR::get_debug_string_name(CDB_ATOM_BASIC_TYPE type) { return dsym_enum_to_string(type); }

char const* DBS_TRANSLATOR::get_debug_string_name(DB_INPUT_PORT_TYPE port) { return dsym_enum_to_string(port); }

char const* DBS_TRANSLATOR::get_debug_string_name(DB_OUTPUT_PORT_TYPE port) { return dsym_enum_to_string(port); }

// A type without a catalogue row has no word of its own and falls back to its enumerator's name.
char const* DBS_TRANSLATOR::get_user_string_name(CDB_ATOM_TYPE type) {
  WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(type);
  return info.has_row ? info.word : dsym_enum_to_string(type);
}

CDB_ATOM_BASIC_TYPE DBS_TRANSLATOR::get_atom_basic_type_by_string(std::string_view name) {
  // An unknown name gives the maximum enumerator rather than an error, so callers compare against
  // it.
  return dsym_string_to_enum<CDB_ATOM_BASIC_TYPE>(name).value_or(dsym_get_max_cdb_atom_basic_type());
}

CDB_ATOM_TYPE DBS_TRANSLATOR::get_atom_type_by_wysiwyg_type(CDB_WYSIWYG_TYPE type) {
  if (WYS_ATOM_TYPE_INFO const* info = wys_atom_type_info_by_wysiwyg(type)) return info->type;
  REGISTERED_TYPES& registered = registered_types();
  // Taken after the catalogue misses, so catalogued types never touch this lock; shared, so that
  // lookups don't block one another.
  std::shared_lock const hold(registered.lock);
  auto const found = registered.by_wysiwyg.find(type);
  return found == registered.by_wysiwyg.end() ? dsym_get_max_cdb_atom_type() : found->second;
}

void DBS_TRANSLATOR::register_wysiwyg_type_for_test(CDB_WYSIWYG_TYPE wysiwyg, CDB_ATOM_TYPE type) {
  // The catalogue is asked first, so a registration under a number it knows would never be found.
  if (wys_atom_type_info_by_wysiwyg(wysiwyg)) KINTERNAL_ERROR("a registered WYSIWYG type has no catalogue row");
  REGISTERED_TYPES& registered = registered_types();
  std::unique_lock const hold(registered.lock);
  registered.by_wysiwyg.insert_or_assign(wysiwyg, type);
}
