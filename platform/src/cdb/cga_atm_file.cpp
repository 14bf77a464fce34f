#include "cdb/cga_atm_file.h"

#include <type_traits>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_astr.h"
#include "cga/cga_interface.h"
#include "dev/dev_dstr.h"
#include "fio/fio_file.h"
#include "msg/msg_internal_error.h"
#include "ver/ver_version.h"

namespace {

template <class T>
constexpr bool is_plain_v = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;

template <class T>
std::string text_of(T const& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return '"' + value + '"';
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else {
    return std::to_string(value);
  }
}

// A value as one line's text: plain values and vectors of them as they are, other
// kinds by their kind's name only.
template <class T>
std::string value_text(T const& value, CGA_KIND kind) {
  if constexpr (is_plain_v<T>) {
    return text_of(value);
  } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
    if constexpr (is_plain_v<typename T::value_type>) {
      std::string text = "[";
      for (auto const& element : value) text += (text.size() > 1 ? ", " : "") + text_of(element);
      return text + "]";
    } else {
      return std::string("(") + cga_kind_name(kind) + ")";
    }
  } else {
    return std::string("(") + cga_kind_name(kind) + ")";
  }
}

// The parameter's value text; false when the store does not answer it.
bool param_text(CGA_INTERFACE const& store, CDB_ATOM_NODE const& atom, CGA_PARAM_DEF const& def, std::string& text) {
  switch (def.kind) {
#define X(name, enumeration, type)                                             \
  case CGA_KIND_OF<enumeration>: {                                             \
    type value{};                                                              \
    if (!store.get_##name##_data(&atom, enumeration(def.id), &value)) return false; \
    text = value_text(value, def.kind);                                        \
    return true;                                                               \
  }
    CGA_VALUE_KINDS(X)
#undef X
    case CGA_KIND_OF<CGA_ENUM_DATA_ENUM>: {
      int value = 0;
      if (!store.get_enum_data(&atom, CGA_ENUM_DATA_ENUM(def.id), &value)) return false;
      if (!astr_get_enum_data_debug_string(CGA_ENUM_DATA_ENUM(def.id), value, &text)) text = std::to_string(value);
      return true;
    }
    default: return false;  // addresses and element-count kinds are not written
  }
}

void write_atom(CGA_INTERFACE const& store, CDB_ATOM_NODE const& atom, std::string& out) {
  out += "atom " + std::to_string(atom.get_id()) + " " + atom.get_type_info().word + " " + atom.get_string_hpath() + "\n";
  std::string value;
  for (CGA_PARAM_DEF const& def : atom.get_type_info().params) {
    if (!atom.find_param_value_words(def) || !param_text(store, atom, def, value)) continue;
    char const* const name = def.name && *def.name ? def.name : "?";
    out += std::string("\t") + cga_kind_name(def.kind) + " " + name + " " + value + "\n";
  }
  out += "end\n";
}

}  // namespace

bool cga_write_atm_file(char const* path, std::vector<CDB_ATOM_HIERARCHY*> const* hierarchies, CDB_CHIP_DB_ENTRY const*,
                        DEV_FAMILY_ENUM family, HDB_NAMESPACE const*, CDB_ATOM_NETLIST const* netlist,
                        CGA_ATM_FILE_INTENDED_USE_ENUM intended_use, CGA_ATM_FILE_CONTENT_TYPE_ENUM content_type, bool,
                        bool, std::string* error) {
  KASSERT(path != nullptr && netlist != nullptr);
  KASSERT(hierarchies == nullptr);
  CGA_INTERFACE const* store = cga_current_interface();
  KASSERT(store != nullptr);
  std::string text = std::string("# ") + ver_get_full_version_for_reports(true) + ": atom parameters\n# family " +
                     dstr_get_debug_string(family) + ", intended use " + std::to_string(intended_use) +
                     ", content type " + std::to_string(content_type) + "\n";
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::LOCAL)) write_atom(*store, *atom, text);
  return fio_write_file_atomically(path, text, error);
}
