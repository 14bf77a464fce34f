#include "wys/dbs_translator.h"

#include "dsym/dsym.h"
#include "wys/wys_catalogue.h"

char const* DBS_TRANSLATOR::get_debug_string_name(CDB_ATOM_TYPE type) { return dsym_enum_to_string(type); }

char const* DBS_TRANSLATOR::get_debug_string_name(CDB_ATOM_BASIC_TYPE type) { return dsym_enum_to_string(type); }

char const* DBS_TRANSLATOR::get_debug_string_name(DB_INPUT_PORT_TYPE port) { return dsym_enum_to_string(port); }

char const* DBS_TRANSLATOR::get_debug_string_name(DB_OUTPUT_PORT_TYPE port) { return dsym_enum_to_string(port); }

char const* DBS_TRANSLATOR::get_user_string_name(CDB_ATOM_TYPE type) {
  WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(type);
  return info.has_row ? info.word : dsym_enum_to_string(type);
}

CDB_ATOM_BASIC_TYPE DBS_TRANSLATOR::get_atom_basic_type_by_string(std::string_view name) {
  return dsym_string_to_enum<CDB_ATOM_BASIC_TYPE>(name).value_or(dsym_get_max_cdb_atom_basic_type());
}

CDB_ATOM_TYPE DBS_TRANSLATOR::get_atom_type_by_wysiwyg_type(CDB_WYSIWYG_TYPE type) {
  WYS_ATOM_TYPE_INFO const* info = wys_atom_type_info_by_wysiwyg(type);
  return info ? info->type : dsym_get_max_cdb_atom_type();
}
