#include "cga/cga_kind.h"

#include <string_view>

#include "ktl/ktl_table_index.h"
#include "msg/msg_internal_error.h"

namespace {

struct KIND_ROW {
  int count;
  char const* name;
};
constexpr KIND_ROW KIND_ROWS[] = {
#define CGA_KIND_ROW(kind, enumeration, count, text) {count, text},
#include "cga_kind.def"
};

struct NAME_ROW {
  CGA_KIND kind;
  int id;
  char const* name;
};
constexpr NAME_ROW NAME_ROWS[] = {
#define CGA_PARAM_NAME(kind, id, name) {CGA_KIND_##kind, id, name},
#include "cga_param_name.def"
};

class PARAM_NAMES {
 public:
  static PARAM_NAMES const& instance() {
    static PARAM_NAMES const names;
    return names;
  }
  char const* name(CGA_KIND kind, int id) const {
    NAME_ROW const* row = m_index[kind].row(id);
    return row ? row->name : "";
  }
  int id(CGA_KIND kind, std::string_view name) const {
    NAME_ROW const* row = m_index[kind].find(name);
    return row ? row->id : -1;
  }

 private:
  PARAM_NAMES() {
    for (NAME_ROW const& row : NAME_ROWS) m_index[row.kind].add(row, row.id, {row.name});
  }
  KTL_TABLE_INDEX<NAME_ROW> m_index[CGA_KIND_COUNT];
};

KIND_ROW const& kind_row(CGA_KIND kind) {
  if (kind >= CGA_KIND_COUNT) KINTERNAL_ERROR("kind < CGA_KIND_COUNT");
  return KIND_ROWS[kind];
}

}  // namespace

int cga_kind_id_count(CGA_KIND kind) { return kind_row(kind).count; }

char const* cga_kind_name(CGA_KIND kind) { return kind_row(kind).name; }

char const* cga_get_param_name(CGA_KIND kind, int id) { return PARAM_NAMES::instance().name(kind, id); }

int cga_find_param_id(CGA_KIND kind, char const* name) {
  return name ? PARAM_NAMES::instance().id(kind, name) : -1;
}
