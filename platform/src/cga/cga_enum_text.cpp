#include <string>
#include <unordered_map>

#include "cga/cga_interface.h"

namespace {

struct VALUE_ROW {
  int value;
  char const* text;
};
constexpr VALUE_ROW VALUE_ROWS[] = {
#define CGA_ENUM_VALUE_ROW(value, text) {value, text},
#include "cga_enum_value.def"
};

class ENUM_TEXTS {
 public:
  static ENUM_TEXTS const& instance() {
    static ENUM_TEXTS const texts;
    return texts;
  }
  KSYM symbol(int value) const {
    auto found = m_by_value.find(value);
    return found == m_by_value.end() ? KSYM() : found->second;
  }
  bool value(std::string_view text, int* value) const {
    KSYM const symbol = KSYM::get(m_namespace, text);
    auto found = m_by_symbol.find(symbol);
    if (symbol.is_null() || found == m_by_symbol.end()) return false;
    *value = found->second;
    return true;
  }

 private:
  ENUM_TEXTS() : m_namespace(ksym_namespace(CGA_ENUM_DATA_VALUE_NAMESPACE)) {
    for (VALUE_ROW const& row : VALUE_ROWS) {
      KSYM const symbol = KSYM::use(m_namespace, row.text);
      m_by_value.emplace(row.value, symbol);
      m_by_symbol.emplace(symbol, row.value);
    }
  }
  KSYM m_namespace;
  std::unordered_map<int, KSYM> m_by_value;
  std::unordered_map<KSYM, int> m_by_symbol;
};

}  // namespace

bool cga_enum_value_to_string(CGA_ENUM_DATA_ENUM, int value, std::string* text) {
  KSYM const symbol = ENUM_TEXTS::instance().symbol(value);
  if (symbol.is_null() || !text) return false;
  text->assign(symbol.view());
  return true;
}

bool cga_string_to_enum_value(CGA_ENUM_DATA_ENUM, std::string_view text, int* value) {
  return value && ENUM_TEXTS::instance().value(text, value);
}

KSYM cga_enum_value_to_symbol(int value) { return ENUM_TEXTS::instance().symbol(value); }
