#include "cga/cga_kind.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ktl/ktl_ascii.h"
#include "ktl/ktl_table_index.h"
#include "msg/msg_internal_error.h"

namespace {

struct KIND_ROW {
  int count;
  char const* name;
  char const* symbol;  // the kind's part of its enumerators ("UINT")
};
constexpr KIND_ROW KIND_ROWS[] = {
#define CGA_KIND_ROW(kind, enumeration, count, text) {count, text, #kind},
#include "cga_kind.def"
};

struct NAME_ROW {
  CGA_KIND kind;
  int id;
  char const* name;
  char const* alias;  // the enumerator's own name, null when it is the name's
};
constexpr NAME_ROW NAME_ROWS[] = {
#define CGA_PARAM_NAME(kind, id, name) {CGA_KIND_##kind, id, name, nullptr},
#define CGA_PARAM_NAME_ALIAS(kind, id, name, alias) {CGA_KIND_##kind, id, name, #alias},
#include "cga_param_name.def"
};

class PARAM_NAMES {
 public:
  static PARAM_NAMES const& instance() {
    static PARAM_NAMES const names;
    return names;
  }
  NAME_ROW const* row(CGA_KIND kind, int id) const { return m_index[kind].row(id); }
  char const* name(CGA_KIND kind, int id) const {
    NAME_ROW const* found = row(kind, id);
    return found ? found->name : "";
  }
  int id(CGA_KIND kind, std::string_view name) const {
    NAME_ROW const* row = m_index[kind].find(name);
    return row ? row->id : -1;
  }
  std::span<int const> ids(CGA_KIND kind, std::string_view name) const {
    auto const [first, last] = std::equal_range(m_by_name.begin(), m_by_name.end(), NAMED_ID{kind, name, 0});
    if (first == last) return {};
    return {m_ids.data() + (first - m_by_name.begin()), static_cast<std::size_t>(last - first)};
  }

 private:
  struct NAMED_ID {
    CGA_KIND kind;
    std::string_view name;
    int id;
    friend bool operator<(NAMED_ID const& a, NAMED_ID const& b) {
      return a.kind != b.kind ? a.kind < b.kind : a.name < b.name;
    }
  };
  PARAM_NAMES() {
    for (NAME_ROW const& row : NAME_ROWS) {
      m_index[row.kind].add(row, row.id, {row.name});
      m_by_name.push_back({row.kind, row.name, row.id});
    }
    std::stable_sort(m_by_name.begin(), m_by_name.end());
    for (NAMED_ID const& named : m_by_name) m_ids.push_back(named.id);
  }
  KTL_TABLE_INDEX<NAME_ROW> m_index[CGA_KIND_COUNT];
  // Rows by (kind, name), and their ids in the same order.
  std::vector<NAMED_ID> m_by_name;
  std::vector<int> m_ids;
};

// The translator of a kind's ids, made on first use and never destroyed: names are
// read while the process's statics go.
template <class E>
KTL_ENUM_TRANSLATOR<E> const& param_id_translator() {
  using ROW = typename KTL_ENUM_TRANSLATOR<E>::ROW;
  struct HELD {
    std::vector<std::string> numbers;
    std::vector<ROW> rows;
    std::optional<KTL_ENUM_TRANSLATOR<E>> translator;
  };
  static HELD const* const held = [] {
    auto* made = new HELD;
    CGA_KIND const kind = CGA_KIND_OF<E>;
    auto const count = static_cast<std::size_t>(cga_kind_id_count(kind));
    made->numbers.reserve(count);  // so that the texts stay put
    made->rows.reserve(count);
    for (std::size_t id = 0; id < count; ++id) {
      char const* name = cga_get_param_name(kind, static_cast<int>(id));
      if (!*name) name = made->numbers.emplace_back(std::to_string(id)).c_str();
      made->rows.push_back({static_cast<E>(id), name, nullptr});
    }
    made->translator.emplace(made->rows);
    return made;
  }();
  return *held->translator;
}

KIND_ROW const& kind_row(CGA_KIND kind) {
  if (kind >= CGA_KIND_COUNT) KINTERNAL_ERROR("kind < CGA_KIND_COUNT");
  return KIND_ROWS[kind];
}

std::string upper_case(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = ktl_ascii_upper(c);
  return upper;
}

// The enumerator names of the named ids without "CGA_", by row, made on first use and
// never destroyed, as the translators.
class SYMBOLIC_NAMES {
 public:
  static SYMBOLIC_NAMES const& instance() {
    static SYMBOLIC_NAMES const* const names = new SYMBOLIC_NAMES;
    return *names;
  }
  char const* of(NAME_ROW const& row) const { return m_names[&row - NAME_ROWS].c_str(); }

 private:
  SYMBOLIC_NAMES() {
    m_names.reserve(std::size(NAME_ROWS));
    for (NAME_ROW const& row : NAME_ROWS)
      m_names.push_back(std::string(KIND_ROWS[row.kind].symbol) + "_" + (row.alias ? row.alias : upper_case(row.name)));
  }
  std::vector<std::string> m_names;
};

}  // namespace

int cga_kind_id_count(CGA_KIND kind) { return kind_row(kind).count; }

char const* cga_kind_name(CGA_KIND kind) { return kind_row(kind).name; }

char const* cga_get_param_name(CGA_KIND kind, int id) { return PARAM_NAMES::instance().name(kind, id); }

int cga_find_param_id(CGA_KIND kind, char const* name) {
  return name ? PARAM_NAMES::instance().id(kind, name) : -1;
}

std::span<int const> cga_find_param_ids(CGA_KIND kind, std::string_view name) {
  return PARAM_NAMES::instance().ids(kind, name);
}

char const* cga_get_param_symbolic_name(CGA_KIND kind, int id) {
  NAME_ROW const* row = kind < CGA_KIND_COUNT ? PARAM_NAMES::instance().row(kind, id) : nullptr;
  return row ? SYMBOLIC_NAMES::instance().of(*row) : nullptr;
}

#define CGA_KIND_ROW(kind, enumeration, count, text)                            \
  template <>                                                                  \
  KTL_ENUM_TRANSLATOR<enumeration> const& ktl_get_translator<enumeration>() { \
    return param_id_translator<enumeration>();                                 \
  }
#include "cga_kind.def"
