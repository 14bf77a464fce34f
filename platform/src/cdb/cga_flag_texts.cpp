// The names of the flags of flag parameters: the RAM flag sets take the RAM flag names.
#include "cdb/cdb_ram_enums.h"
#include "cga/cga_astr.h"

namespace {

bool is_ram_flag_set(CGA_FLAG_DATA_ENUM id) {
  return id == CGA_FLAG_RAM_FLAGS || id == CGA_FLAG_PORT_A_RAM_FLAGS || id == CGA_FLAG_PORT_B_RAM_FLAGS;
}

bool flag_text(CGA_FLAG_DATA_ENUM id, int index, bool user, std::string* text) {
  // Flag sets other than the RAM ones have no names here and give false, with `text` untouched.
  if (!is_ram_flag_set(id) || !text) return false;
  auto const& translator = ktl_get_translator<CDB_RAM_FLAG_ENUM>();
  auto const flag = static_cast<CDB_RAM_FLAG_ENUM>(index);
  char const* name = user ? translator.get_user_string(flag) : translator.get_debug_string(flag);
  // An index without a name must stop here, because assigning a null pointer to a string is
  // undefined.
  if (!name) return false;
  text->assign(name);
  return true;
}

}  // namespace

// Differs from the user variant only in which translator string it asks for.
bool astr_get_enum_index_debug_string(CGA_FLAG_DATA_ENUM id, int index, std::string* text) {
  return flag_text(id, index, false, text);
}

bool astr_get_enum_index_user_string(CGA_FLAG_DATA_ENUM id, int index, std::string* text) {
  return flag_text(id, index, true, text);
}
