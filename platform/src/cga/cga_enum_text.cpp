#include <string>
#include <unordered_map>

#include "cga/cga_astr.h"
#include "cga/cga_interface.h"
#include "dsym/cdb_dsp_enums.h"
#include "dsym/cdb_hssi_enums.h"
#include "dsym/cdb_ram_feed_through_enums.h"
#include "dsym/dsym.h"

namespace {

struct VALUE_ROW {
  int value;
  char const* text;
};
constexpr VALUE_ROW VALUE_ROWS[] = {
#define CGA_ENUM_VALUE_ROW(value, text) {value, text},
#include "cga_enum_value.def"
};

// The names of one enumeration's values as symbols of the value namespace.
struct ENUMERATION_NAMES {
  std::unordered_map<int, KSYM> debug;
  std::unordered_map<int, KSYM> user;
  bool (*value)(std::string_view text, int* value);
};

template <class E>
ENUMERATION_NAMES const& enumeration_names() {
  static ENUMERATION_NAMES const* const names = [] {
    auto* made = new ENUMERATION_NAMES;  // never destroyed: atoms are written while statics go
    KSYM const space = ksym_namespace(CGA_ENUM_DATA_VALUE_NAMESPACE);
    KTL_ENUM_TRANSLATOR<E> const& translator = ktl_get_translator<E>();
    for (auto const& row : translator.rows()) {
      made->debug.emplace(row.value, KSYM::use(space, translator.get_debug_string(row.value)));
      made->user.emplace(row.value, KSYM::use(space, translator.get_user_string(row.value)));
    }
    made->value = [](std::string_view text, int* value) {
      E found{};
      if (!ktl_get_translator<E>().get_value(text, &found)) return false;
      *value = found;
      return true;
    };
    return made;
  }();
  return *names;
}

struct PARAM_ROW {
  int id;
  ENUMERATION_NAMES const& (*names)();
};
constexpr PARAM_ROW PARAM_ROWS[] = {
#define CGA_ENUM_PARAM_TYPE_ROW(id, enumeration) {id, &enumeration_names<enumeration>},
#include "cga_enum_param_type.def"
};

KSYM find_symbol(std::unordered_map<int, KSYM> const& symbols, int value) {
  auto found = symbols.find(value);
  return found == symbols.end() ? KSYM() : found->second;
}

class ENUM_TEXTS {
 public:
  static ENUM_TEXTS const& instance() {
    static ENUM_TEXTS const texts;
    return texts;
  }
  KSYM symbol(int value) const { return find_symbol(m_by_value, value); }
  bool value(std::string_view text, int* value) const {
    KSYM const symbol = KSYM::get(m_namespace, text);
    auto found = m_by_symbol.find(symbol);
    if (symbol.is_null() || found == m_by_symbol.end()) return false;
    *value = found->second;
    return true;
  }
  // Null for a parameter whose values take the shared texts.
  ENUMERATION_NAMES const* enumeration_of(CGA_ENUM_DATA_ENUM id) const {
    auto found = m_by_param.find(id);
    return found == m_by_param.end() ? nullptr : &found->second();
  }

 private:
  ENUM_TEXTS() : m_namespace(ksym_namespace(CGA_ENUM_DATA_VALUE_NAMESPACE)) {
    for (VALUE_ROW const& row : VALUE_ROWS) {
      KSYM const symbol = KSYM::use(m_namespace, row.text);
      m_by_value.emplace(row.value, symbol);
      m_by_symbol.emplace(symbol, row.value);
    }
    for (PARAM_ROW const& row : PARAM_ROWS) m_by_param.emplace(row.id, row.names);
  }
  KSYM m_namespace;
  std::unordered_map<int, KSYM> m_by_value;
  std::unordered_map<KSYM, int> m_by_symbol;
  std::unordered_map<int, ENUMERATION_NAMES const& (*)()> m_by_param;
};

}  // namespace

bool cga_enum_value_to_string(CGA_ENUM_DATA_ENUM id, int value, std::string* text) {
  ENUMERATION_NAMES const* names = ENUM_TEXTS::instance().enumeration_of(id);
  KSYM const symbol = names ? find_symbol(names->user, value) : ENUM_TEXTS::instance().symbol(value);
  if (symbol.is_null() || !text) return false;
  text->assign(symbol.view());
  return true;
}

bool cga_string_to_enum_value(CGA_ENUM_DATA_ENUM id, std::string_view text, int* value) {
  if (!value) return false;
  ENUMERATION_NAMES const* names = ENUM_TEXTS::instance().enumeration_of(id);
  return (names && names->value(text, value)) || ENUM_TEXTS::instance().value(text, value);
}

KSYM cga_enum_value_to_symbol(int value) { return ENUM_TEXTS::instance().symbol(value); }

KSYM cga_enum_value_to_symbol(CGA_ENUM_DATA_ENUM id, int value) {
  ENUMERATION_NAMES const* names = ENUM_TEXTS::instance().enumeration_of(id);
  return names ? find_symbol(names->debug, value) : ENUM_TEXTS::instance().symbol(value);
}

namespace {

bool symbol_text(KSYM symbol, std::string* text) {
  if (symbol.is_null() || !text) return false;
  text->assign(symbol.view());
  return true;
}

}  // namespace

bool astr_get_enum_data_debug_string(CGA_ENUM_DATA_ENUM id, int value, std::string* text) {
  return symbol_text(cga_enum_value_to_symbol(id, value), text);
}

bool astr_get_enum_data_user_string(CGA_ENUM_DATA_ENUM id, int value, std::string* text) {
  return cga_enum_value_to_string(id, value, text);
}

int astr_get_enum_data_by_string(CGA_ENUM_DATA_ENUM id, std::string_view text) {
  int value = 0;
  return cga_string_to_enum_value(id, text, &value) ? value : -1;
}

int astr_get_param_setting_int_value_from_cga_enum(CDB_ATOM_TYPE, CGA_ENUM_DATA_ENUM, int value) { return value; }

bool astr_get_enum_data_debug_string(CGA_OBJECT_ENUM_DATA_ENUM, int value, std::string* text) {
  return symbol_text(cga_enum_value_to_symbol(value), text);
}

bool astr_get_enum_data_user_string(CGA_OBJECT_ENUM_DATA_ENUM, int value, std::string* text) {
  return symbol_text(cga_enum_value_to_symbol(value), text);
}

bool astr_get_enum_data_debug_string(CGA_ENUM_VEC_DATA_ENUM, int value, std::string* text) {
  return symbol_text(cga_enum_value_to_symbol(value), text);
}

bool astr_get_enum_data_user_string(CGA_ENUM_VEC_DATA_ENUM, int value, std::string* text) {
  return symbol_text(cga_enum_value_to_symbol(value), text);
}
