#include "wys/wys_info.h"

#include <unordered_map>
#include <vector>

#include "dsym/dsym.h"

#define WYS_WORD(name, text) char const* const name = text;
#include "wys_words.def"
#define WYS_PLL_PARAM_NAME(name, text) char const* const name = text;
#include "wys_pll_param_names.def"

namespace {

struct PARAM_TYPE_ROW {
  int number;
  char const* name;
  bool has_store_key = false;
  CGA_KIND kind = CGA_KIND_COUNT;
  int id = -1;
};
#define STORE_KEY(kind, id) true, CGA_KIND_##kind, id
constexpr PARAM_TYPE_ROW PARAM_TYPE_ROWS[] = {
#define WYS_PARAM_TYPE_ROW(number, name, ...) {number, name __VA_OPT__(, STORE_KEY(__VA_ARGS__))},
#include "wys_param_type.def"
};
#undef STORE_KEY

struct SUPPORT_ROW {
  int wysiwyg;
  int param;
};
constexpr SUPPORT_ROW SUPPORT_ROWS[] = {
#define WYS_PARAM_SUPPORT_ROW(wysiwyg, param) {wysiwyg, param},
#include "wys_param_support.def"
};

class PARAM_TABLES {
 public:
  static PARAM_TABLES const& instance() {
    static PARAM_TABLES const* const tables = new PARAM_TABLES;  // never destroyed, as the catalogue
    return *tables;
  }
  PARAM_TYPE_ROW const* type(int number) const {
    auto found = m_types.find(number);
    return found == m_types.end() ? nullptr : found->second;
  }
  std::span<WYS_PARAM_TYPE const> support(int wysiwyg) const {
    auto found = m_support.find(wysiwyg);
    if (found == m_support.end()) return {};
    return found->second;
  }

 private:
  PARAM_TABLES() {
    for (PARAM_TYPE_ROW const& row : PARAM_TYPE_ROWS) m_types.emplace(row.number, &row);
    for (SUPPORT_ROW const& row : SUPPORT_ROWS) m_support[row.wysiwyg].push_back(static_cast<WYS_PARAM_TYPE>(row.param));
  }
  std::unordered_map<int, PARAM_TYPE_ROW const*> m_types;
  std::unordered_map<int, std::vector<WYS_PARAM_TYPE>> m_support;
};

WYS_ATOM_TYPE_INFO const* info_of(CDB_WYSIWYG_TYPE type) { return wys_atom_type_info_by_wysiwyg(type); }

}  // namespace

char const* WYS_INFO::get_string_name(CDB_WYSIWYG_TYPE type, int) { return dsym_enum_to_string(type); }

char const* WYS_INFO::get_wysiwyg_string_name(CDB_WYSIWYG_TYPE type, int) { return dsym_enum_to_string(type); }

CDB_WYSIWYG_PORT_MAP const* WYS_INFO::get_port_map(CDB_WYSIWYG_TYPE type, int) {
  WYS_ATOM_TYPE_INFO const* info = info_of(type);
  return info && info->has_port_map() ? info->port_map.data() : nullptr;
}

unsigned WYS_INFO::get_port_map_size(CDB_WYSIWYG_TYPE type, int) {
  WYS_ATOM_TYPE_INFO const* info = info_of(type);
  return info ? static_cast<unsigned>(info->port_map.size()) : 0;
}

unsigned WYS_INFO::get_maximum_input(CDB_WYSIWYG_TYPE type, int) {
  WYS_ATOM_TYPE_INFO const* info = info_of(type);
  return info ? info->num_input_ports : 0;
}

unsigned WYS_INFO::get_max_add_output(CDB_WYSIWYG_TYPE type, int) {
  WYS_ATOM_TYPE_INFO const* info = info_of(type);
  return info ? info->num_output_ports : 0;
}

CDB_WYSIWYG_PORT_MAP WYS_INFO::get_input_port_map_value(CDB_WYSIWYG_TYPE type, DB_INPUT_PORT_TYPE port, int) {
  WYS_ATOM_TYPE_INFO const* info = info_of(type);
  CDB_WYSIWYG_PORT_MAP const* row = info ? info->find_input_port(port) : nullptr;
  if (row) return *row;
  CDB_WYSIWYG_PORT_MAP none;
  none.port_type_index = dsym_get_max_enum<DB_INPUT_PORT_TYPE>();
  return none;
}

CDB_WYSIWYG_PORT_MAP WYS_INFO::get_output_port_map_value(CDB_WYSIWYG_TYPE type, DB_OUTPUT_PORT_TYPE port, int) {
  WYS_ATOM_TYPE_INFO const* info = info_of(type);
  CDB_WYSIWYG_PORT_MAP const* row = info ? info->find_output_port(port) : nullptr;
  if (row) return *row;
  CDB_WYSIWYG_PORT_MAP none;
  none.port_type_index = dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>();
  return none;
}

char const* WYS_INFO::get_string_for_param_type(CDB_WYSIWYG_TYPE, WYS_PARAM_TYPE param, int) {
  PARAM_TYPE_ROW const* row = PARAM_TABLES::instance().type(param);
  return row ? row->name : "";
}

bool WYS_INFO::is_param_defined(CDB_WYSIWYG_TYPE type, WYS_PARAM_TYPE param, int impl) {
  for (WYS_PARAM_TYPE supported : get_param_support_list(type, impl)) {
    if (supported == param) return true;
  }
  return false;
}

std::span<WYS_PARAM_TYPE const> WYS_INFO::get_param_support_list(CDB_WYSIWYG_TYPE type, int) {
  return PARAM_TABLES::instance().support(type);
}

unsigned WYS_INFO::get_atom_param_count(CDB_WYSIWYG_TYPE type, int impl) {
  return static_cast<unsigned>(get_param_support_list(type, impl).size());
}

bool WYS_INFO::get_param_store_key(WYS_PARAM_TYPE param, CGA_KIND* kind, int* id) {
  PARAM_TYPE_ROW const* row = PARAM_TABLES::instance().type(param);
  if (!row || !row->has_store_key) return false;
  *kind = row->kind;
  *id = row->id;
  return true;
}
